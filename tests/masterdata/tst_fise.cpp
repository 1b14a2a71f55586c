// The agent, client and product cards: their checks and messages, saving and walking the
// list, the product's statistics and copy, and a card opened from an editor's lookup that
// returns to it.
#include "fisetestsupport.h"

namespace {

// Calls back when the widget it watches is hidden.
class CandSeAscunde : public QObject {
public:
    explicit CandSeAscunde(std::function<void()> f) : f_(std::move(f)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

}  // namespace

class TestFise : public QObject, private FixturaFise {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void cleanup() { dupaCaz(); }

    void agentChecks();
    void agentWalksTheListAndMeetsDeletedRows();
    void modifyStartsOnTheName();
    void clientChecks();
    void productChecksAndSave();
    void productCopy();
    void productStatistics();
    void newSupplierFromAnEditor();
    void aCardTheAskingScreenDoesNotTakeBackOpensItsList();
    void givingUpAChangeOnPageTwoShowsPageOne();
    void returnOnTheGiveUpQuestionKeepsTheTyping_data();
    void returnOnTheGiveUpQuestionKeepsTheTyping();
    void pageSwitchKeepsTheKeyboardOnThePageShown();
    void saveWaitingForAnotherComputerCanBeCancelled();
};

void TestFise::agentChecks()
{
    auto &a = platform::forms::instance<Agenti>();
    a.Load();
    a.AdaugaProdus();
    auto *comision = (*a.txtX)(0);
    platform::forms::focusOn(comision);
    comision->setValoare(100);
    platform::forms::sendKey(comision, vbKey::Return);
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(focus(), static_cast<QWidget *>((*a.txtX)(1)));

    platform::forms::focusOn(comision);
    comision->setValoare(100.01);
    platform::forms::sendKey(comision, vbKey::Return);
    QCOMPARE(mesaj().last().text, QStringLiteral("Comisionul trebuie sa fie <=100%"));
    QCOMPARE(focus(), static_cast<QWidget *>(comision));

    (*a.txt)(0)->setText(QStringLiteral("   "));
    comision->setValoare(100);   // a refused commission would be refused again on accept first
    a.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Numele agentului este obligatoriu !"));
    QVERIFY(legatura().Execute(QStringLiteral("SELECT 1 FROM Agenti WHERE [Denumire Agent] = '   '"))->Eof());

    // A name with an apostrophe is saved as typed: every value is bound.
    (*a.txt)(0)->setText(QStringLiteral(" O'Neil"));
    comision->setValoare(100);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alti agenti"));
    a.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT [De La], [Comision Vanzari] FROM Agenti WHERE [Denumire Agent] = ?"),
                                 {QStringLiteral(" O'Neil")});
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("2009-03-15"));
    QCOMPARE(rs->Fields(1).Value().toDouble(), 100.0);
    QVERIFY(!a.isLoaded());   // No: the card closed and the agent list came back
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 1);
    legatura().Execute(QStringLiteral("DELETE FROM Agenti WHERE [Denumire Agent] = ?"), {QStringLiteral(" O'Neil")});
}

void TestFise::agentWalksTheListAndMeetsDeletedRows()
{
    deschideRand(1, 1);   // Ana, Mihai, Zeta
    auto &a = platform::forms::instance<Agenti>();
    QVERIFY(a.isLoaded());
    QCOMPARE(a.lblCod->Caption(), QStringLiteral("7"));
    QCOMPARE(a.lblCreareC->Caption(), QStringLiteral("02/01/2009"));
    a.cmdAction_Click(2);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe prima inregistrare !"));
    QCOMPARE(a.lblCod->Caption(), QStringLiteral("7"));
    a.cmdAction_Click(3);
    a.cmdAction_Click(3);
    QCOMPARE(a.lblCod->Caption(), QStringLiteral("12"));
    QCOMPARE(a.lblCreareC->Caption(), QStringLiteral("15/03/2009"));   // no date: the working date
    mesaj().clear();
    a.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe ultima inregistrare !"));
    QCOMPARE(a.lblCod->Caption(), QStringLiteral("12"));

    // A save over a record deleted meanwhile says so and stays in modify mode.
    a.cmdAction_Click(1);
    QCOMPARE(a.ModFisa, masterdata::Mod::Modificare);
    legatura().Execute(QStringLiteral("DELETE FROM Agenti WHERE Agent = 12"));
    a.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Agentul 12 a fost deja sters"));
    QCOMPARE(a.ModFisa, masterdata::Mod::Modificare);

    // Giving up the changes reads the shown row again: it is gone, so the message and new mode.
    mesaj().clear();
    mesaj().script(CutieMesaj::Da, QStringLiteral("renuntati"));
    a.cmdRenunta_Click();
    legatura().Execute(QStringLiteral("INSERT INTO Agenti (Agent, [Denumire Agent], Inactiv) VALUES (12, 'Zeta', 0)"));
    QCOMPARE(mesaj().last().text, QStringLiteral("Agentul 12 a fost deja sters"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    QCOMPARE(a.ModFisa, masterdata::Mod::Nou);
}

// " Modifica" puts the focus on the first field that can change: a stored code stays locked,
// so the product and partner cards start on the name, as the agent card does.
// " Modifica" starts on the name, on the first page, also when the record was looked at on its
// second page (the product card stayed on its statistics, so the user typed into hidden boxes).
void TestFise::modifyStartsOnTheName()
{
    for (const int tip : {1, 2, 3}) {
        deschideRand(tip, 1);
        platform::forms::Forma *card = nullptr;
        QWidget *nume = nullptr;
        if (tip == 1) {
            auto &a = platform::forms::instance<Agenti>();
            a.cmdAction_Click(1);
            card = &a;
            nume = (*a.txt)(0);
        } else if (tip == 2) {
            auto &p = platform::forms::instance<StocuriDetaliu>();
            p.ArataPagina(2);
            p.cmdAction_Click(1);
            QVERIFY(p.txtCodProdus->Locked());
            QVERIFY(p.fraInformatiiProdus->isVisible());
            card = &p;
            nume = (*p.txt)(0);
        } else {
            auto &t = platform::forms::instance<Terti>();
            t.ArataPagina(2);
            t.cmdAction_Click(1);
            QVERIFY(t.txtCodProdus->Locked());
            QCOMPARE(t.paginaAratata(), 1);
            card = &t;
            nume = (*t.txt)(0);
        }
        QVERIFY2(card->isLoaded(), qPrintable(QString::number(tip)));
        QCOMPARE(static_cast<masterdata::FisaMasterData *>(card)->lblPaginaNumar->Caption(), QStringLiteral("Pagina 1"));
        QVERIFY2(focus() == nume, qPrintable(QString::number(tip)));
        cleanup();
    }
}

void TestFise::clientChecks()
{
    auto &t = platform::forms::instance<Terti>();
    t.TipForma = 0;
    t.Load();
    t.AdaugaProdus();
    QCOMPARE(t.Caption(), QStringLiteral("Clienti"));
    QCOMPARE((*t.txt)(18)->Text(), QStringLiteral("LP - Normal"));
    t.txtCodProdus->setText(QStringLiteral("C100"));
    (*t.txt)(0)->setText(QStringLiteral("Client Nou"));
    t.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Codul fiscal este obligatoriu !"));
    QCOMPARE(t.paginaAratata(), 1);

    (*t.txt)(2)->setText(QStringLiteral("RO9"));
    (*t.txt)(14)->setText(QStringLiteral("EN"));   // the stored value, typed, not picked
    t.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Introduceti un tip de tert valid !"));
    QCOMPARE(t.paginaAratata(), 2);

    // Enter in the typed box opens its lookup with the text as a bound pattern; the pick
    // confirms it and moves on.
    platform::forms::focusOn((*t.txt)(14));
    platform::forms::sendKey((*t.txt)(14), vbKey::Return);
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Tipuri de clienti"));
    QCOMPARE(popup->openings().last().valori, QVariantList{QStringLiteral("EN")});
    QVERIFY(!aMdiAlba::instance().Enabled());
    QVERIFY(popup->pickWhere(QStringLiteral("Tip Client"), QStringLiteral("EN")));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!(*t.txt)(14)->DataChanged());
    QCOMPARE(focus(), static_cast<QWidget *>((*t.txt)(15)));
    pick(QStringLiteral("Categorii de clienti"), {QStringLiteral("1"), QStringLiteral("CAT1")});
    pick(QStringLiteral("Agenti Terti"), {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("Ana")});
    QCOMPARE((*t.z)(28)->Caption(), QStringLiteral("Ana"));

    // The price-list box offers "LP - Normal" first, then the stored lists by code, whatever
    // their codes sort against it and on either engine; a pick writes the list's key.
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES"
                                      " ('LP 3', 'Lista de iarna', '2009-01-01', '2009-12-31'),"
                                      " ('A1', 'Lista de vara', '2009-01-01', '2009-12-31'),"
                                      " ('LP 0', 'Lista standard', '2009-01-01', '2009-12-31')"));
    (*t.txt)(18)->setText(QString());
    platform::forms::focusOn((*t.txt)(18));
    platform::forms::sendKey((*t.txt)(18), vbKey::Return);
    popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Liste Pret"));
    {
        auto liste = legatura().Execute(popup->openings().last().sql, popup->openings().last().valori);
        QStringList coduri;
        for (; !liste->Eof(); liste->MoveNext())
            coduri << liste->Fields(0).Value().toString();
        QCOMPARE(coduri, (QStringList{"LP - Normal", "A1", "LP 0", "LP 3"}));
    }
    QVERIFY(popup->pickWhere(QStringLiteral("Lista"), QStringLiteral("LP 3")));
    QCOMPARE((*t.txt)(18)->Text(), QStringLiteral("LP 3"));
    (*t.txt)(18)->setText(QStringLiteral("LP - Normal"));
    (*t.txt)(18)->setDataChanged(false);
    legatura().Execute(QStringLiteral("DELETE FROM LP"));

    auto *discount = (*t.txtX)(0);
    for (const auto &[valoare, refuzat] : {std::pair{99.99, false}, std::pair{100.0, true}}) {
        mesaj().clear();
        platform::forms::focusOn(discount);
        discount->setValoare(valoare);
        platform::forms::sendKey(discount, vbKey::Return);
        QCOMPARE(mesaj().calls().isEmpty(), !refuzat);
        QCOMPARE(focus() == discount, refuzat);
    }
    QCOMPARE(mesaj().last().text, QStringLiteral("Discount-ul nu poate fi > 99.99% !"));
    discount->setValoare(5);

    // Back from "Accepta": the last field of the page shown.
    for (int pagina : {2, 1}) {
        t.ArataPagina(pagina);
        platform::forms::focusOn(t.cmdAccepta);
        platform::forms::sendKey(t.cmdAccepta, vbKey::Up);
        QCOMPARE(focus(), static_cast<QWidget *>((*t.txt)(pagina == 1 ? 13 : 20)));
    }

    // A code that exists: the database's refusal, and the typed card stays.
    t.cmdAccepta_Click();
    // The key's refusal in the user's words, not the engine's table and column.
    QCOMPARE(mesaj().last().text, QStringLiteral("Au aparut erori la salvare !!codul exista deja"));
    QCOMPARE(t.ModFisa, masterdata::Mod::Nou);
    QCOMPARE(t.txtCodProdus->Text(), QStringLiteral("C100"));
    QCOMPARE((*t.txt)(0)->Text(), QStringLiteral("Client Nou"));

    t.txtCodProdus->setText(QStringLiteral("C300"));
    mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    t.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT [Tip Client], Agent, Discount, Lp FROM Magazine WHERE Magazin = 'C300'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("EN"));
    QCOMPARE(rs->Fields(1).Value().toInt(), 7);
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("LP - Normal"));
    QCOMPARE(t.ModFisa, masterdata::Mod::Nou);   // Yes: the next new partner
    legatura().Execute(QStringLiteral("DELETE FROM Magazine WHERE Magazin = 'C300'"));
}

void TestFise::productChecksAndSave()
{
    auto &p = platform::forms::instance<StocuriDetaliu>();
    p.Load();
    p.AdaugaProdus();
    const QStringList asteptate{
        "Cod produs invalid !!",
        "Numele produsului este obligatoriu !",
        "Introduceti un producator valid !",
        "Introduceti un tip de produs valid !",
        "Introduceti un cod vamal valid !",
        "Introduceti o grupa de produs valida !",
        "Introduceti o subgrupa de produs valida !",
        "Introduceti o rata de tva valida!",
        "Introduceti o unitate de vanzare valida !",
        "Introduceti numarul de bucati la bax !",
    };
    // After each refusal, the field it names is filled (lookups by a pick) and Accepta pressed again.
    const QList<std::function<void()>> completeaza{
        [&] { p.txtCodProdus->setText(QStringLiteral("P5")); },
        [&] { (*p.txt)(0)->setText(QStringLiteral("Produs nou")); },
        [&] { pick(QStringLiteral("Producatori"), {"1", "PR", "Producator"}); },
        [&] { pick(QStringLiteral("Tipuri de produse"), {"1", "MARFA"}); },
        [&] { pick(QStringLiteral("Coduri vamale"), {"1", "CV1"}); },
        [&] { pick(QStringLiteral("Grupe de produse"), {"1", "G1"}); },
        [&] { pick(QStringLiteral("Subgrupe de produse"), {"1", "SG1", "G1"}); },
        [&] { pick(QStringLiteral("Rate TVA"), {"1", "19"}); },
        [&] { pick(QStringLiteral("Unitati de vinzare"), {"1", "BUC"}); },
        [&] { (*p.txt)(13)->setText(QStringLiteral("3abc")); },
    };
    for (int i = 0; i < asteptate.size(); ++i) {
        mesaj().clear();
        p.cmdAccepta_Click();
        QCOMPARE(mesaj().last().text, asteptate[i]);
        completeaza[i]();
    }
    QCOMPARE(p.lContM->Caption(), QStringLiteral("Producator"));
    mesaj().clear();
    p.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Introduceti numarul de bucati la bax !"));   // "3abc" is not a number
    (*p.txt)(13)->setText(QStringLiteral("3"));
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte produse"));
    p.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT [Cod Bare Articol], [Cod Bare Carton], [Cod Bare Palet], [Bucati La Bax],"
                                                " TVA FROM CoduriProdus WHERE [Cod Produs] = 'P5'"));
    QVERIFY(!rs->Eof());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rs->Fields(i).Value().toString(), QStringLiteral(" "));
    QCOMPARE(rs->Fields(3).Value().toDouble(), 3.0);
    QCOMPARE(rs->Fields(4).Value().toDouble(), 19.0);
    QVERIFY(!p.isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 2);
    legatura().Execute(QStringLiteral("DELETE FROM CoduriProdus WHERE [Cod Produs] = 'P5'"));
}

void TestFise::productCopy()
{
    shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), 2}});
    auto &g = platform::forms::instance<aaGrid>();
    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti copierea unui articol existent?"));
    g.cmdAction_Click(0);
    QCOMPARE(mesaj().last().title, QStringLiteral("Adaugare articol"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Articol existent"));
    QVERIFY(g.Visible());
    QVERIFY(popup->pickWhere(QStringLiteral("Cod Produs"), QStringLiteral("P2")));

    auto &p = platform::forms::instance<StocuriDetaliu>();
    QVERIFY(p.isLoaded());
    QVERIFY(!g.isLoaded());
    QCOMPARE(p.ModFisa, masterdata::Mod::Nou);
    QCOMPARE(p.txtCodProdus->Text(), QString());
    QCOMPARE((*p.txt)(0)->Text(), QStringLiteral("Paine"));
    QCOMPARE((*p.txt)(1)->Text(), QStringLiteral("123"));
    QCOMPARE((*p.txt)(10)->Text(), QStringLiteral("SG1"));
    QVERIFY(!(*p.txt)(7)->DataChanged());
    p.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Cod produs invalid !!"));
}

// "Toate Depozitele": stock is the sum over the depots, the valuation price their plain
// average, the stock value the product of the two; each month on its own line. One depot,
// chosen by keys, shows its own rows.
void TestFise::productStatistics()
{
    // Only these rows, months missing: the product's trigger made zero rows for every month.
    legatura().Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = 'P1'"));
    legatura().Execute(QStringLiteral(
        "INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ], [Stoc Cantitativ],"
        " PretDescarcare, Pump) VALUES ('P1', 1, 1, 10, 1000, 4, 5), ('P1', 1, 2, 0, 234.5, 4, 6),"
        " ('P1', 3, 1, 1000, 1234.5, 2, 2)"));
    deschideRand(2, 1);   // P1
    auto &p = platform::forms::instance<StocuriDetaliu>();
    QVERIFY(p.isLoaded());
    QCOMPARE(p.txtCodProdus->Text(), QStringLiteral("P1"));
    auto *g = p.GridVanzari.data();
    QCOMPARE(g->TextMatrix(1, 0).trimmed(), QStringLiteral("Ianuarie"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("1,234.50"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("5.50"));
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("6,789.75"));
    QCOMPARE(g->TextMatrix(2, 2), QString());   // no February rows
    QCOMPARE(g->TextMatrix(3, 0).trimmed(), QStringLiteral("Martie"));
    QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("1,234.50"));

    // The depot is chosen by keys: the list stands between Iesire and Accepta on this page and
    // shows when it holds the focus.
    QVERIFY(platform::forms::focusOn((*p.cmdAction)(0)));
    platform::forms::sendKey((*p.cmdAction)(0), vbKey::PageDown);
    QVERIFY(platform::forms::focusOn(p.cmdRenunta));
    platform::forms::sendKey(p.cmdRenunta, vbKey::Tab);
    QCOMPARE(focus(), static_cast<QWidget *>(p.cmbVanzari));
    QCOMPARE(p.cmbVanzari->BackColor(), 0x404040u);
    platform::forms::sendKey(p.cmbVanzari, vbKey::Down);
    platform::forms::sendKey(p.cmbVanzari, vbKey::Down);
    QCOMPARE(p.cmbVanzari->Text(), QStringLiteral("2-Magazin"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("234.50"));
    QCOMPARE(g->TextMatrix(3, 2), QString());
    platform::forms::sendKey(p.cmbVanzari, vbKey::Tab);
    QCOMPARE(focus(), static_cast<QWidget *>(p.cmdAccepta));
    QCOMPARE(p.cmbVanzari->BackColor(), 0u);
    platform::forms::sendKey(p.cmdAccepta, vbKey::Tab, platform::forms::ShiftMask);
    QCOMPARE(focus(), static_cast<QWidget *>(p.cmbVanzari));
    platform::forms::sendKey(p.cmbVanzari, vbKey::Tab, platform::forms::ShiftMask);
    QCOMPARE(focus(), static_cast<QWidget *>(p.cmdRenunta));
    legatura().Execute(QStringLiteral("DELETE FROM StatisticaProduse"));
}

// A new supplier asked from an invoice's partner lookup (class 57): the card opens over the
// invoice, and closing it shows the invoice again, maximised, with the focus in txtTert.
void TestFise::newSupplierFromAnEditor()
{
    auto &f = platform::forms::instance<Facturi>();
    f.Load();
    f.Show();
    ModulSubrutine::Context().EcCurent = 57;
    QCOMPARE(aMdiAlba::instance().ActiveForm(), static_cast<platform::forms::Forma *>(&f));
    aMdiAlba::instance().GridFiltru_CevaNou(QStringLiteral("Tert Document"));
    auto &t = platform::forms::instance<Terti>();
    QVERIFY(t.isLoaded());
    QCOMPARE(t.TipForma, 1);
    QCOMPARE(t.Tag(), QStringLiteral("Facturi"));
    QCOMPARE(t.ModFisa, masterdata::Mod::Nou);
    QVERIFY(!f.Visible());
    QVERIFY(!(*t.txt)(18)->isEnabled());

    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti sa parasiti forma?"));
    t.cmdRenunta_Click();
    QVERIFY(!t.isLoaded());
    QVERIFY(f.Visible());
    QCOMPARE(f.WindowState(), 2);
    QCOMPARE(focus(), static_cast<QWidget *>(f.txtTert));
    QVERIFY(!platform::forms::instance<aaGrid>().isLoaded());
}

// The editor above takes the user back from a partner card only: an agent card opened over it
// goes back to the agents' list when it closes, and the editor stays hidden.
void TestFise::aCardTheAskingScreenDoesNotTakeBackOpensItsList()
{
    auto &f = platform::forms::instance<Facturi>();
    f.Load();
    f.Show();
    aMdiAlba::instance().GridFiltru_CevaNou(QStringLiteral("Agenti"));
    auto &a = platform::forms::instance<Agenti>();
    QVERIFY(a.isLoaded());
    QCOMPARE(a.Tag(), QStringLiteral("Facturi"));
    QVERIFY(!f.Visible());

    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti sa parasiti forma?"));
    a.cmdRenunta_Click();
    QVERIFY(!a.isLoaded());
    QVERIFY(!f.Visible());
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 1);
}

// The client card reads its row again onto page 1 whatever page the change was given up on.
void TestFise::givingUpAChangeOnPageTwoShowsPageOne()
{
    deschideRand(3, 1);
    auto &t = platform::forms::instance<Terti>();
    QVERIFY(t.isLoaded());
    t.cmdAction_Click(1);
    QCOMPARE(t.ModFisa, masterdata::Mod::Modificare);
    t.ArataPagina(2);
    mesaj().script(CutieMesaj::Da, QStringLiteral("renuntati"));
    t.cmdRenunta_Click();
    QCOMPARE(t.ModFisa, masterdata::Mod::Vizualizare);
    QCOMPARE(t.paginaAratata(), 1);
}

// " Renunta" on a card with typing in it (a new record, a stored one in change) asks before it
// throws the typing away; Return on the program's own box answers No: the card stays, in its
// mode, with what was typed.
void TestFise::returnOnTheGiveUpQuestionKeepsTheTyping_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("nou");
    QTest::addColumn<QString>("intrebare");
    const QString parasiti = QStringLiteral("Doriti sa parasiti forma?");
    const QString renuntati = QStringLiteral("Doriti sa renuntati la modificari?");
    QTest::newRow("new agent") << 1 << true << parasiti;
    QTest::newRow("new product") << 2 << true << parasiti;
    QTest::newRow("new client") << 3 << true << parasiti;
    QTest::newRow("new supplier") << 4 << true << parasiti;
    QTest::newRow("agent in change") << 1 << false << renuntati;
    QTest::newRow("product in change") << 2 << false << renuntati;
    QTest::newRow("client in change") << 3 << false << renuntati;
}

void TestFise::returnOnTheGiveUpQuestionKeepsTheTyping()
{
    QFETCH(int, tip);
    QFETCH(bool, nou);
    QFETCH(QString, intrebare);
    if (nou) {
        shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), tip}});
        mesaj().script(CutieMesaj::Nu, QStringLiteral("copierea"));   // a product: not a copy
        platform::forms::instance<aaGrid>().cmdAction_Click(0);
    } else {
        deschideRand(tip, 1);
    }
    masterdata::FisaMasterData *card = nullptr;
    platform::controls::TextBox *nume = nullptr;
    if (tip == 1) {
        card = &platform::forms::instance<Agenti>();
        nume = (*platform::forms::instance<Agenti>().txt)(0);
    } else if (tip == 2) {
        card = &platform::forms::instance<StocuriDetaliu>();
        nume = (*platform::forms::instance<StocuriDetaliu>().txt)(0);
    } else {
        card = &platform::forms::instance<Terti>();
        nume = (*platform::forms::instance<Terti>().txt)(0);
    }
    QVERIFY(card->isLoaded());
    if (!nou)
        card->cmdAction_Click(1);
    const int mod = nou ? masterdata::Mod::Nou : masterdata::Mod::Modificare;
    QCOMPARE(card->ModFisa, mod);
    nume->setText(QStringLiteral("Scris de mana"));

    CutieMesaj cutie;
    ModulSubrutine::setObjMesaj(&cutie);
    const auto fals = qScopeGuard([this] { ModulSubrutine::setObjMesaj(&mesaj()); });
    QString intrebat;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        intrebat = box->findChild<QLabel *>(QStringLiteral("text"))->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    card->cmdRenunta_Click();
    QCOMPARE(intrebat, intrebare);
    QVERIFY(card->isLoaded());
    QCOMPARE(card->ModFisa, mod);
    QCOMPARE(nume->Text(), QStringLiteral("Scris de mana"));
}

// PageDown/PageUp while a field of the page being hidden has the focus: the keyboard goes to
// the page shown, and Tab walks that page's fields (it went to a button past the hidden page).
void TestFise::pageSwitchKeepsTheKeyboardOnThePageShown()
{
    auto &t = platform::forms::instance<Terti>();
    t.TipForma = 0;
    t.Load();
    t.AdaugaProdus();
    const auto peAratata = [&t](QWidget *w) {
        return w && !qobject_cast<platform::controls::CommandButton *>(w) && w->isVisibleTo(w->window()) &&
               (t.paginaAratata() == 1 ? t.fraInfGenerale : t.fraGruparari)->isAncestorOf(w);
    };
    QVERIFY(platform::forms::focusOn((*t.txt)(3)));
    platform::forms::sendKey((*t.txt)(3), vbKey::PageDown);
    QCOMPARE(t.paginaAratata(), 2);
    QCOMPARE(focus(), static_cast<QWidget *>((*t.txt)(14)));
    platform::forms::sendKey(focus(), vbKey::Tab);
    QCOMPARE(focus(), static_cast<QWidget *>((*t.txt)(15)));
    platform::forms::sendKey(focus(), vbKey::PageUp);
    QCOMPARE(t.paginaAratata(), 1);
    QVERIFY(peAratata(focus()));
    platform::forms::sendKey(focus(), vbKey::Tab);
    QCOMPARE(t.paginaAratata(), 1);
    QVERIFY(peAratata(focus()));

    // The product's statistics page goes back to page 1 from its depot list: the keyboard
    // stays on the card's buttons, the fields being read only in view mode.
    deschideRand(2, 1);
    auto &p = platform::forms::instance<StocuriDetaliu>();
    QVERIFY(p.isLoaded());
    QVERIFY(platform::forms::focusOn((*p.cmdAction)(0)));
    platform::forms::sendKey((*p.cmdAction)(0), vbKey::PageDown);
    QVERIFY(p.fraStatisticaProdus->isVisibleTo(p.fraStatisticaProdus->window()));
    QVERIFY(platform::forms::focusOn(p.cmbVanzari));
    platform::forms::sendKey(p.cmbVanzari, vbKey::PageUp);
    QVERIFY(!p.fraStatisticaProdus->isVisibleTo(p.fraStatisticaProdus->window()));
    QVERIFY(focus() && focus()->isVisibleTo(focus()->window()));
}

// Another connection holds the write lock: the save waits with the program alive, the wait
// window says why, Escape ends the wait at once and nothing is written.
void TestFise::saveWaitingForAnotherComputerCanBeCancelled()
{
    // A server's write locks only the rows it decides on, and waits for them in the server's
    // queue (bounded by the command time-out) with no window shown: a folder's file lock is the
    // wait this window is for.
    if (legatura().motor() == platform::db::Motor::PostgreSQL)
        QSKIP("a PostgreSQL server's other computer holds no lock on the whole company");
    auto &a = platform::forms::instance<Agenti>();
    a.Load();
    a.AdaugaProdus();
    (*a.txt)(0)->setText(QStringLiteral("Asteapta"));
    const QString numara = QStringLiteral("SELECT COUNT(*) FROM Agenti");
    const int inainte = legatura().Execute(numara)->Fields(0).Value().toInt();

    platform::db::Legatura alta;
    alta.Open(mediu_->client->connectionString());
    alta.BeginTrans();   // BEGIN IMMEDIATE: the other computer's write lock

    QElapsedTimer ceas;
    int batai = 0;
    QTimer puls;
    puls.setInterval(50);
    connect(&puls, &QTimer::timeout, this, [&] { ++batai; });
    QString textAsteptare;
    qint64 escape = -1;
    int bataiLaEscape = 0;
    qint64 ascunsa = -1;   // when the wait window went away: the wait is over
    CandSeAscunde ascundere([&] { ascunsa = ceas.elapsed(); });
    QTimer::singleShot(800, this, [&] {
        if (QWidget *w = shell::AsteptareBlocare::instance().fereastra()) {
            textAsteptare = w->findChild<QLabel *>()->text();
            w->installEventFilter(&ascundere);
            bataiLaEscape = batai;
            escape = ceas.elapsed();
            QTest::keyClick(w, Qt::Key_Escape);
        }
    });
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alti agenti"));
    ceas.start();
    puls.start();
    a.cmdAccepta_Click();
    const qint64 gata = ceas.elapsed();
    puls.stop();
    alta.RollbackTrans();

    QVERIFY2(textAsteptare.contains(QLatin1String("alt calculator")), qPrintable(textAsteptare));
    QVERIFY(escape > 0);
    QVERIFY(ascunsa >= escape);
    QVERIFY2(ascunsa - escape < 1000, qPrintable(QString::number(ascunsa - escape)));
    QVERIFY(gata >= ascunsa);
    QVERIFY2(bataiLaEscape >= 5, qPrintable(QString::number(bataiLaEscape)));   // the window lived
    QVERIFY(!shell::AsteptareBlocare::instance().fereastra());
    QVERIFY(!mesaj().calls().isEmpty());
    QVERIFY2(mesaj().calls().first().text.contains(QLatin1String("Operatia a fost anulata.")),
             qPrintable(mesaj().calls().first().text));
    QCOMPARE(legatura().Execute(numara)->Fields(0).Value().toInt(), inainte);
    QVERIFY(aMdiAlba::instance().Enabled());
}

PLATFORM_APPLICATION_TEST_MAIN(TestFise)
#include "tst_fise.moc"
