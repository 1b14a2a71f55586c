// The price-list screen on a fixture server: going to the lines, ending them, the save of a
// new and of a stored list (numbering, currencies, a list deleted elsewhere), the load and its
// refusals, the close refused, and the predefined selection of products.
#include "tests/orders/orderstestsupport.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/listbox.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniitarif.h"
#include "shell/ecrane.h"

#include "tests/fixtures/refuzserver.h"

#include <QScopeGuard>

#include <QtTest>

using platform::components::FakeFereastraCautare;
using platform::linegrids::GrilaLiniiBaza;
using platform::linegrids::LineGridDriver;
using orders::OsLp;
namespace vbKey = platform::forms::vbKey;

namespace {

// The journal browser as the price-list screen sees it: a screen of that name, its mode the
// value the screen gives it by name.
class JurnalDeTest : public platform::forms::Forma {
public:
    JurnalDeTest() : Forma(QStringLiteral("zInregistrari")) {}
};

JurnalDeTest &jurnal() { return platform::forms::instance<JurnalDeTest>(); }

}  // namespace

class TestOsLp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sfarsitulLiniilor_data();
    void sfarsitulLiniilor();
    void cautareaCuAltF_data();
    void cautareaCuAltF();
    void listaNouaSalvata();
    void numarulUneiListeNumiteInca_data();
    void numarulUneiListeNumiteInca();
    void listaStocata();
    void listaStearsaInAltaParte();
    void salvareaEsuataPastreazaLista();
    void incarcareRefuzata_data();
    void incarcareRefuzata();
    void inchidereRefuzata();
    void predefinitePeListaStocata();
    void predefiniteToate();
    void predefiniteFaraGrupa();
    void subgrupeleNuSeBifeazaToate();
    void escapeInListaTipurilor();
    void tasteleFerestreiDeFiltrare();
    void boxesStayReadable();
    void antetInchisNegru();
    void backToTheJournalBrowser_data();
    void backToTheJournalBrowser();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    OsLp &ecran() { return platform::forms::instance<OsLp>(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int numar(const QString &sql, const QVariantList &v = {}) { return valoare(sql, v).toInt(); }
    OsLp &nou();
    OsLp &stocata(const QString &numar);
    void alegeProdus(OsLp &e, const QString &cod);

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestOsLp::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    orders::inregistreazaEcranele();
    shell::inregistreazaEcran(QStringLiteral("zInregistrari"), []() -> platform::forms::Forma & { return jurnal(); });
    orderstest::adaugaRanduri(legatura());
    legatura().Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.9)"));
}

void TestOsLp::init()
{
    legatura().Execute(QStringLiteral("DELETE FROM LP"));
}

void TestOsLp::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
}

OsLp &TestOsLp::nou()
{
    ModulSubrutine::Context() = ContextDocument{};
    OsLp &e = ecran();
    e.Load();
    return e;
}

OsLp &TestOsLp::stocata(const QString &numar)
{
    OsLp &e = nou();
    ModulSubrutine::Context().DocumentCurent = numar;
    ModulSubrutine::Context().InModificare = true;
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    return e;
}

void TestOsLp::alegeProdus(OsLp &e, const QString &cod)
{
    e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), cod));
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Liste Preturi"));
    QVERIFY(popup->pickWhere(QStringLiteral("Cod Produs"), cod));
}

void TestOsLp::sfarsitulLiniilor_data()
{
    QTest::addColumn<int>("linii");
    QTest::addColumn<bool>("produs");
    QTest::addColumn<bool>("intrebare");
    QTest::newRow("one empty line asks") << 1 << false << true;
    // Blank lines at the end are no lines of the list.
    QTest::newRow("only blank lines ask") << 2 << false << true;
    QTest::newRow("a product and a blank line close") << 2 << true << false;
}

void TestOsLp::sfarsitulLiniilor()
{
    QFETCH(int, linii);
    QFETCH(bool, produs);
    QFETCH(bool, intrebare);
    OsLp &e = nou();
    platform::forms::sendKey(e.txt, vbKey::Return);
    QVERIFY(!e.frmAntet->isEnabled());
    if (produs)
        alegeProdus(e, QStringLiteral("P3"));
    for (int i = 1; i < linii; ++i)
        e.LiniiLp->PuneLinie(QString(), QString(), 0, true, QString());
    mesaj().script(platform::components::CutieMesaj::Nu);
    LineGridDriver(*e.LiniiLp).escape();
    QCOMPARE(mesaj().calls().size(), intrebare ? 1 : 0);
    if (intrebare)
        QCOMPARE(mesaj().calls().first().text, QStringLiteral("Doriti anularea operatiiei?"));
    QCOMPARE(e.frmTip->isVisible(), !intrebare);
    QVERIFY(e.isLoaded());
    if (intrebare) {
        // No: back to the first column of a line the user can type into.
        QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 1);
        QCOMPARE(e.LiniiLp->ColoanaCurenta(), 0);
    }
}

// Alt+F looks up the products the current cell's text names: a code typed in the code column,
// a name in the name column, every product from an empty cell or from a price being typed.
// Only a text that cannot be searched is refused.
void TestOsLp::cautareaCuAltF_data()
{
    QTest::addColumn<bool>("produs");     // the line holds P3 first
    QTest::addColumn<int>("coloana");
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("gasite");  // the active products the lookup must list
    QTest::newRow("empty code cell") << false << 0 << QString() << QStringLiteral("1 = 1");
    QTest::newRow("code fragment") << false << 0 << QStringLiteral("p") << QStringLiteral("[Cod Produs] LIKE 'P%'");
    QTest::newRow("name with a wildcard") << false << 1 << QStringLiteral("s/b")
                                          << QStringLiteral("[Denumire Produs] LIKE 'S%b%'");
    QTest::newRow("price being typed") << true << 2 << QStringLiteral("12") << QStringLiteral("1 = 1");
    // No lookup: the grid's message instead.
    QTest::newRow("a quote") << false << 1 << QStringLiteral("O'Neil") << QString();
}

void TestOsLp::cautareaCuAltF()
{
    QFETCH(bool, produs);
    QFETCH(int, coloana);
    QFETCH(QString, tastat);
    QFETCH(QString, gasite);
    OsLp &e = nou();
    platform::forms::sendKey(e.txt, vbKey::Return);
    if (produs) {
        alegeProdus(e, QStringLiteral("P3"));
        aMdiAlba::instance().GridFiltru.reset();
    }
    const int inainte = FakeFereastraCautare::created();
    e.LiniiLp->mergiLa(1, coloana);
    e.LiniiLp->setTextEditor(tastat);
    LineGridDriver(*e.LiniiLp).altKey('F');
    if (gasite.isEmpty()) {
        QCOMPARE(FakeFereastraCautare::created(), inainte);
        QCOMPARE(mesaj().calls().size(), 1);
        QCOMPARE(mesaj().calls().first().text, QStringLiteral("Filtrare incorecta. Va rugam sa introduceti alte date"));
        return;
    }
    QVERIFY2(mesaj().calls().isEmpty(), qPrintable(mesaj().calls().value(0).text));
    QCOMPARE(FakeFereastraCautare::created(), inainte + 1);
    auto *popup = FakeFereastraCautare::last();
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Liste Preturi"));
    const int asteptate = numar(QStringLiteral("SELECT count(*) FROM CoduriProdus WHERE Inactiv = 0 AND ") + gasite);
    QVERIFY(asteptate > 0);
    QCOMPARE(popup->rowCount(), asteptate);
}

void TestOsLp::listaNouaSalvata()
{
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire) VALUES ('LP 9', 'Veche')"));
    OsLp &e = nou();
    (*e.dta)(0)->setValue(QDate(2009, 5, 1));
    (*e.dta)(1)->setValue(QDate(2009, 4, 1));   // before the start: saved as entered
    e.txt->setText(QStringLiteral("Vara"));
    platform::forms::sendKey(e.txt, vbKey::Return);
    alegeProdus(e, QStringLiteral("P3"));
    QCOMPARE(e.LiniiLp->ColoanaCurenta(), 2);
    QCOMPARE(e.LiniiLp->Linii()->Element(1)->Pret(), 10.0);
    LineGridDriver d(*e.LiniiLp);
    d.setCell(1, 2, QStringLiteral("12.5"));
    d.setCell(1, 3, QStringLiteral("eur"));
    QStringList mesaje;
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    d.setCell(1, 3, QStringLiteral("XYZ"));   // not a currency of the list: refused, with a word
    QCOMPARE(mesaje, QStringList{QStringLiteral("Cod valuta incorect!")});
    e.LiniiLp->PuneLinie(QString(), QString(), 0, true, QString());
    e.LiniiLp->mergiLa(2, 0);
    alegeProdus(e, QStringLiteral("S1"));   // its currency never typed
    d.setCell(2, 2, QStringLiteral("7"));
    QVERIFY(e.SalveazaListaPreturi());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("LP 10"));
    QCOMPARE(valoare(QStringLiteral("SELECT Denumire || ' ' || VDL || ' ' || VPL FROM LP WHERE Lp = 'LP 10'")).toString(),
             QStringLiteral("Vara 2009-05-01 2009-04-01"));
    auto rs = legatura().Execute(QStringLiteral("SELECT Cod, Pret, Valuta, Crt FROM LPL WHERE Lp = 'LP 10' ORDER BY Crt"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("P3"));
    QCOMPARE(rs->Fields(1).Value().toDouble(), 12.5);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("EUR"));
    rs->MoveNext();
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("S1"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("ROL"));
    QCOMPARE(rs->Fields(3).Value().toInt(), 2);
    // Orders and invoices price a listed product through its currency's rate: a line stored
    // without a currency was priced 0 there.
    QCOMPARE(valoare(QStringLiteral("SELECT LPL.Pret * LpVal.Curs FROM LPL INNER JOIN LpVal ON LPL.Valuta = LpVal.Valuta"
                                    " WHERE LPL.Lp = 'LP 10' AND LPL.Cod = 'S1'"))
                 .toDouble(),
             7.0);
}

// A deleted list's number is taken again by a new list only while nothing names it any more: an
// order or a partner card that still names it would take the new list for the one it chose.
void TestOsLp::numarulUneiListeNumiteInca_data()
{
    QTest::addColumn<QString>("numire");   // what still names "LP 7", whose list was deleted
    QTest::addColumn<QString>("cheie");
    QTest::newRow("named by nobody") << QString() << "LP 3";
    QTest::newRow("an order") << "INSERT INTO CC (Document, Ec, Data, Tert, LP, Valuta) VALUES"
                                 " ('COMANDA 1', 161, '2009-03-01', 'C100', 'LP 7', 'EUR')"
                              << "LP 8";
    QTest::newRow("a client's list") << "UPDATE Magazine SET Lp = 'LP 7' WHERE Magazin = 'C100'" << "LP 8";
    QTest::newRow("a client's special list") << "UPDATE Magazine SET LPS = 'LP 7' WHERE Magazin = 'C100'" << "LP 8";
    QTest::newRow("a supplier's list") << "UPDATE Furnizori SET LP = 'LP 7' WHERE Furnizor = 'F1'" << "LP 8";
    QTest::newRow("a supplier's special list") << "UPDATE Furnizori SET LPS = 'LP 7' WHERE Furnizor = 'F1'" << "LP 8";
}

void TestOsLp::numarulUneiListeNumiteInca()
{
    QFETCH(QString, numire);
    QFETCH(QString, cheie);
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire) VALUES ('LP 2', 'Ramasa')"));
    const QVariant lp = valoare(QStringLiteral("SELECT Lp FROM Magazine WHERE Magazin = 'C100'"));
    const QVariant lpF = valoare(QStringLiteral("SELECT LP FROM Furnizori WHERE Furnizor = 'F1'"));
    const auto inapoi = qScopeGuard([&] {
        legatura().Execute(QStringLiteral("DELETE FROM CC WHERE Document = 'COMANDA 1'"));
        legatura().Execute(QStringLiteral("UPDATE Magazine SET Lp = ?, LPS = NULL WHERE Magazin = 'C100'"), {lp});
        legatura().Execute(QStringLiteral("UPDATE Furnizori SET LP = ?, LPS = NULL WHERE Furnizor = 'F1'"), {lpF});
    });
    if (!numire.isEmpty())
        legatura().Execute(numire);
    OsLp &e = nou();
    e.txt->setText(QStringLiteral("Noua"));
    platform::forms::sendKey(e.txt, vbKey::Return);
    alegeProdus(e, QStringLiteral("P3"));
    QVERIFY(e.SalveazaListaPreturi());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LPL WHERE Lp = ?"), {cheie}), 1);
}

void TestOsLp::listaStocata()
{
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 4', 'Iarna', '2009-01-01', '2009-02-28')"));
    legatura().Execute(QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES"
                                      " ('LP 4', 'P4', 'Piulita', 2, 'ROL', 2), ('LP 4', 'P3', 'Surub', 3, 'EUR', 1)"));
    OsLp &e = stocata(QStringLiteral("LP 4"));
    QCOMPARE(e.txt->text(), QStringLiteral("Iarna"));
    QCOMPARE((*e.dta)(1)->Value().date(), QDate(2009, 2, 28));
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 2);
    QCOMPARE(e.LiniiLp->Linii()->Element(1)->CodProdus(), QStringLiteral("P3"));
    QCOMPARE(e.LiniiLp->Linii()->Element(1)->Text(), QStringLiteral("EUR"));
    // Enter in the description of a stored list adds no line.
    platform::forms::sendKey(e.txt, vbKey::Return);
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 2);
    LineGridDriver(*e.LiniiLp).deleteLine(2);
    QVERIFY(e.SalveazaListaPreturi());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LPL WHERE Lp = 'LP 4'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LP")), 1);
}

void TestOsLp::listaStearsaInAltaParte()
{
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 5', 'X', '2009-01-01', '2009-02-28')"));
    legatura().Execute(QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES ('LP 5', 'P3', 'Surub', 3, 'ROL', 1)"));
    OsLp &e = stocata(QStringLiteral("LP 5"));
    // The lines go with the list, so a later list of the same number starts with none.
    legatura().Execute(QStringLiteral("DELETE FROM LP WHERE Lp = 'LP 5'"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LPL")), 0);
    QVERIFY(!e.SalveazaListaPreturi());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LP")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LPL")), 0);
    QCOMPARE(mesaj().calls().last().text, QStringLiteral("Acest document a fost sters!!"));
}

// A save the server refuses writes nothing and leaves the list on the screen, in its closing
// frame, to be saved again: closing after it threw away every line typed.
void TestOsLp::salvareaEsuataPastreazaLista()
{
    const fixtures::RefuzServer refuz = fixtures::refuzPrinTriger(
        legatura().motor(), QStringLiteral("INSERT"), QStringLiteral("LPL"), QStringLiteral("new.Crt = 2"),
        QStringLiteral("linie refuzata"));
    fixtures::executaToate(legatura(), refuz.pune);
    auto scoate = qScopeGuard([&] { fixtures::executaToate(legatura(), refuz.scoate); });
    OsLp &e = nou();
    e.txt->setText(QStringLiteral("Toamna"));
    platform::forms::sendKey(e.txt, vbKey::Return);
    alegeProdus(e, QStringLiteral("P3"));
    e.LiniiLp->PuneLinie(QString(), QString(), 0, true, QString());
    e.LiniiLp->mergiLa(2, 0);
    alegeProdus(e, QStringLiteral("S1"));
    LineGridDriver(*e.LiniiLp).escape();
    QVERIFY(e.frmTip->isVisible());
    (*e.cmd)(2)->Click();
    QVERIFY(e.isLoaded());
    QVERIFY(e.frmTip->isVisible());
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 2);
    QVERIFY(mesaj().calls().last().text.contains(QStringLiteral("linie refuzata")));
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LP")), 0);
    // Once the server takes it, the same frame saves it and closes the screen.
    fixtures::executaToate(legatura(), refuz.scoate);
    scoate.dismiss();
    (*e.cmd)(2)->Click();
    QVERIFY(!e.isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LPL")), 2);
}

void TestOsLp::incarcareRefuzata_data()
{
    QTest::addColumn<bool>("antet");
    QTest::addColumn<QString>("text");
    QTest::newRow("no LP row") << false << "Acest document a fost sters!!";
    QTest::newRow("no lines") << true << "Acest document este invalid !!";
}

void TestOsLp::incarcareRefuzata()
{
    QFETCH(bool, antet);
    QFETCH(QString, text);
    if (antet)
        legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire) VALUES ('LP 7', 'Goala')"));
    OsLp &e = stocata(QStringLiteral("LP 7"));
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().calls().first().text, text);
    QCOMPARE(mesaj().calls().first().title, QStringLiteral("Inregistrare Stearsa"));
    QVERIFY(!e.isLoaded());
}

void TestOsLp::inchidereRefuzata()
{
    OsLp &e = nou();
    bool cancel = false;
    e.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
    QVERIFY(cancel);
    QVERIFY(e.isLoaded());
}

void TestOsLp::predefinitePeListaStocata()
{
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire) VALUES ('LP 2', 'Y')"));
    legatura().Execute(QStringLiteral("INSERT INTO LPL (Lp, Cod, Pret, Crt) VALUES ('LP 2', 'P3', 1, 1)"));
    OsLp &e = stocata(QStringLiteral("LP 2"));
    e.ListePredefinite();
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().calls().first().text, QStringLiteral("Aceasta optiune este valabila doar pentru listele noi de preturi!"));
    QCOMPARE(mesaj().calls().first().icon, 64);
    QCOMPARE(mesaj().calls().first().title, QStringLiteral(" "));
    QVERIFY(!e.frmFiltru->isVisible());
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 1);
}

void TestOsLp::predefiniteToate()
{
    OsLp &e = nou();
    e.ListePredefinite();
    QVERIFY(e.frmFiltru->isVisible());
    QVERIFY(!e.frmAntet->isEnabled());
    QCOMPARE(e.lstGrupa->List(0), QStringLiteral("SELECTEAZA TOT"));
    for (auto *l : {e.lstTipProdus, e.lstGrupa, e.lstSubgrupa})
        for (int i = 0; i < l->ListCount(); ++i)
            QVERIFY(l->Selected(i));
    QVERIFY(!e.cmdOK->Picture().isNull());
    QVERIFY(!e.cmdCancel->Picture().isNull());
    // Reopened after "Renunta": each entry once, all checked again.
    e.lstTipProdus->setSelected(1, false);
    QVERIFY(!e.lstTipProdus->Selected(0));
    e.Renunta();
    QVERIFY(!e.frmFiltru->isVisible());
    const int tipuri = e.lstTipProdus->ListCount();
    e.ListePredefinite();
    QCOMPARE(e.lstTipProdus->ListCount(), tipuri);
    QVERIFY(e.lstTipProdus->Selected(0) && e.lstTipProdus->Selected(1));
    e.Accepta();
    QVERIFY(!e.frmFiltru->isVisible());
    QStringList coduri;
    for (int i = 1; i <= e.LiniiLp->Linii()->NumarElemente(); ++i) {
        const auto *r = e.LiniiLp->Linii()->Element(i);
        coduri << r->CodProdus();
        QCOMPARE(r->Pret(), 0.0);
        // Handed over without a currency, priced in lei until the user chooses another.
        QCOMPARE(r->Text(), QStringLiteral("ROL"));
    }
    QCOMPARE(coduri, (QStringList{"P1", "P2", "P3", "P4", "S1"}));
}

void TestOsLp::predefiniteFaraGrupa()
{
    OsLp &e = nou();
    e.ListePredefinite();
    e.lstGrupa->setSelected(0, false);
    for (int i = 1; i < e.lstGrupa->ListCount(); ++i)
        e.lstGrupa->setSelected(i, false);
    QCOMPARE(e.lstSubgrupa->ListCount(), 1);
    e.Accepta();
    QCOMPARE(mesaj().calls().last().text, QStringLiteral("Trebuie sa alegeti cel putin o grupa de produse !"));
    QVERIFY(e.frmFiltru->isVisible());
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 0);
}

void TestOsLp::subgrupeleNuSeBifeazaToate()
{
    OsLp &e = nou();
    e.ListePredefinite();
    // Only G2 chosen: its subgroup alone, and "SELECTEAZA TOT" of the subgroups stays unchecked.
    e.lstGrupa->setSelected(1, false);
    QCOMPARE(e.lstSubgrupa->ListCount(), 2);
    QCOMPARE(e.lstSubgrupa->List(1), QStringLiteral("SG2"));
    e.lstSubgrupa->setSelected(0, true);
    QVERIFY(!e.lstSubgrupa->Selected(0));
    e.Accepta();
    QCOMPARE(e.LiniiLp->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiLp->Linii()->Element(1)->CodProdus(), QStringLiteral("P4"));
}

void TestOsLp::escapeInListaTipurilor()
{
    OsLp &e = nou();
    e.ListePredefinite();
    platform::forms::sendKey(e.lstTipProdus, vbKey::Escape);
    QVERIFY(!e.isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM LP")), 0);
}

void TestOsLp::tasteleFerestreiDeFiltrare()
{
    OsLp &e = nou();
    e.ListePredefinite();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.lstTipProdus));
    platform::forms::sendKey(e.lstTipProdus, vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.lstGrupa));
    QCOMPARE(e.lstGrupa->ListIndex(), 0);
    platform::forms::sendKey(e.lstGrupa, vbKey::Left);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.lstTipProdus));
    platform::forms::sendKey(e.lstTipProdus, vbKey::Right);
    platform::forms::sendKey(e.lstGrupa, vbKey::Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.lstSubgrupa));
    platform::forms::sendKey(e.lstSubgrupa, vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.cmdOK));
    platform::forms::sendKey(e.cmdOK, vbKey::Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.cmdCancel));
    // Escape on a button closes the window only: back to the header, on "Liste Predefinite".
    platform::forms::sendKey(e.cmdCancel, vbKey::Escape);
    QVERIFY(!e.frmFiltru->isVisible());
    QVERIFY(e.frmAntet->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.cmpL));
    QVERIFY(e.isLoaded());
}

// The description box and the filter lists write green: readable on their dark grey while
// they have the focus and on black once left.
void TestOsLp::boxesStayReadable()
{
    OsLp &e = nou();
    Q_EMIT e.txt->GotFocus();
    QVERIFY(e.txt->ForeColor() != e.txt->BackColor());
    Q_EMIT e.txt->LostFocus();
    QVERIFY(e.txt->ForeColor() != e.txt->BackColor());
    for (auto *l : {e.lstTipProdus, e.lstGrupa, e.lstSubgrupa}) {
        Q_EMIT l->GotFocus();
        QVERIFY2(l->ForeColor() != l->BackColor(), qPrintable(l->Name()));
        Q_EMIT l->LostFocus();
        QVERIFY2(l->ForeColor() != l->BackColor(), qPrintable(l->Name()));
    }
}

// The description box held the focus while a list was open over the window: the header closes
// and the box hears no LostFocus; it is black again all the same (it stayed dark grey).
void TestOsLp::antetInchisNegru()
{
    OsLp &e = nou();
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    const auto fond = [](const QWidget *c) { return c->palette().color(c->backgroundRole()); };
    e.txt->setFocus();
    QTRY_COMPARE(fond(e.txt), QColor(0x40, 0x40, 0x40));
    aMdiAlba::instance().setEnabled(false);
    e.frmAntet->setEnabled(false);
    aMdiAlba::instance().setEnabled(true);
    QCOMPARE(fond(e.txt), QColor(Qt::black));
    e.Unload();
}

void TestOsLp::backToTheJournalBrowser_data()
{
    QTest::addColumn<bool>("citita");
    QTest::newRow("stored list, left by Escape") << true;
    QTest::newRow("list deleted meanwhile") << false;
}

// A stored list is opened from the browser, which waits hidden while it is read. Read, the
// browser goes (it stayed loaded and hidden, so the screen's close left an empty window); not
// read, the browser is shown again. Either way the user ends at the browser in price-list mode.
void TestOsLp::backToTheJournalBrowser()
{
    QFETCH(bool, citita);
    legatura().Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 4', 'Iarna', '2009-01-01', '2009-02-28')"));
    legatura().Execute(QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES ('LP 4', 'P4', 'Piulita', 2, 'ROL', 1)"));
    jurnal().setProperty("TipGrid", QVariant());
    jurnal().Load();
    jurnal().Hide();
    OsLp &e = stocata(citita ? QStringLiteral("LP 4") : QStringLiteral("LP 9"));
    if (citita) {
        QVERIFY(!jurnal().isLoaded());
        QVERIFY(e.isLoaded());
        platform::forms::sendKey((*e.dta)(0), vbKey::Escape);
    }
    QVERIFY(!e.isLoaded());
    QVERIFY(jurnal().isLoaded());
    QVERIFY(jurnal().Visible());
    QCOMPARE(jurnal().property("TipGrid").toInt(), 4);
}

QTEST_MAIN(TestOsLp)
#include "tst_oslp.moc"
