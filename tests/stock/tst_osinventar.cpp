// The stock-taking screen on a fixture server: the date from the depot's validation dates, the
// book stock at that date, the save (numbering, differences, the live stock following them) and
// the load, the refusals, and the print's record set.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "stock/stocscriptic.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using platform::linegrids::LineGridDriver;
using stock::OSInventar;
using platform::controls::Frame;
using platform::controls::ListBox;
using platform::controls::TextBox;

class TestOSInventar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void dataInventarului_data();
    void dataInventarului();
    void depotBoxOpensItsListByTab();
    void stocScriptic_data();
    void stocScriptic();
    void refuzuriFiltru();
    void listeleFiltruluiInOrdineaCheii();
    void salvareSiIncarcare();
    void totaluri_data();
    void totaluri();
    void numerotare();
    void incarcare_data();
    void incarcare();
    void tiparire();
    void ecranNegruCuTextVerde();
    void antetInchisNegru();
    void coloaneleIncapInGrila();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    OSInventar &ecran() { return platform::forms::instance<OSInventar>(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int blocari() { return valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(); }
    // The receipts a case wrote go, their period open again (each case sets the dates it needs).
    void stergeBonurile()
    {
        legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = NULL"));
        legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum"));
    }
    // The screen loaded for a new stock-taking, depot 1 validated up to 28 February 2009.
    OSInventar &incarcat();
    // A new stock-taking of depot 1 dated 1 March 2009, its list built.
    OSInventar &listaNoua();

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestOSInventar::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    stock::inregistreazaEcranele();
    legatura().Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                                      " VALUES (1, 'Intrare', 'Bon Consum', '371', 2)"));
    for (const char *cod : {"P1", "P2", "K1"})
        for (int dep : {1, 2})
            for (int luna : {1, 3})
                legatura().Execute(QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, Pump)"
                                                  " VALUES (?, ?, ?, ?)"
                                                  " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET Pump = excluded.Pump,"
                                                  " [SI Luna Cantitativ] = NULL, [Stoc Cantitativ] = NULL, PretDescarcare = NULL"),
                                   {QString::fromLatin1(cod), luna, dep, luna == 1 ? 1.5 : 2.0});
}

void TestOSInventar::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    ModulSubrutine::ElibereazaDocument();
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = NULL, Furnizori = NULL, Altele = NULL"));
    legatura().Execute(QStringLiteral("DELETE FROM Lockup"));
    legatura().Execute(QStringLiteral("DELETE FROM CapInventar"));
}

OSInventar &TestOSInventar::incarcat()
{
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-02-28', Furnizori = '2009-03-10',"
                                      " Altele = '2009-03-31' WHERE Depozit = 1"));
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 1;
    OSInventar &e = ecran();
    e.Load();
    return e;
}

OSInventar &TestOSInventar::listaNoua()
{
    OSInventar &e = incarcat();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.Accepta();
    return e;
}

// Tab in the depot box opens the depots' list with or without Shift, as Enter does.
void TestOSInventar::depotBoxOpensItsListByTab()
{
    for (const int shift : {0, int(platform::forms::ShiftMask)}) {
        OSInventar &e = ecran();
        e.Load();
        QVERIFY(platform::forms::focusOn(e.txtCod));
        platform::forms::sendKey(e.txtCod, platform::forms::vbKey::Tab, shift);
        QVERIFY2(aMdiAlba::instance().GridFiltru, qPrintable(QString::number(shift)));
        // Escape on the list, as the user leaves it: the screen has the keyboard again.
        aMdiAlba::instance().GridFiltru_ApasaEscape();
        cleanup();
    }
}

void TestOSInventar::dataInventarului_data()
{
    QTest::addColumn<QVariant>("clienti");
    QTest::addColumn<QVariant>("furnizori");
    QTest::addColumn<QVariant>("altele");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("titlu");
    const QVariant nul;
    QTest::newRow("never validated") << nul << nul << nul << "01/01/2009" << "Documente nevalidate";
    QTest::newRow("earliest wins") << QVariant("2009-03-15") << QVariant("2009-01-31") << QVariant("2009-02-28")
                                   << "01/02/2009" << "";
    QTest::newRow("last year") << QVariant("2008-12-31") << QVariant("2009-05-01") << QVariant("2009-05-01")
                               << "01/01/2009" << "Documente nevalidate";
    QTest::newRow("year closed") << QVariant("2009-12-31") << QVariant("2009-12-31") << QVariant("2009-12-31") << ""
                                 << "Documente validate";
}

void TestOSInventar::dataInventarului()
{
    QFETCH(QVariant, clienti);
    QFETCH(QVariant, furnizori);
    QFETCH(QVariant, altele);
    QFETCH(QString, data);
    QFETCH(QString, titlu);
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = ?, Furnizori = ?, Altele = ? WHERE Depozit = 1"),
                       {clienti, furnizori, altele});
    OSInventar &e = ecran();
    e.Load();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    QCOMPARE(e.DataInv->text(), data);
    QCOMPARE(mesaj().calls().isEmpty() ? QString() : mesaj().last().title, titlu);
    if (titlu == QLatin1String("Documente nevalidate"))
        QCOMPARE(mesaj().last().text, QStringLiteral("Nu aveti nici o perioada validata pentru depozitul ales !! \r\n"
                                                     " Acest Inventar este considerat inventar de redeschidere."));
    if (data.isEmpty()) {
        // The year is closed: the depot box is empty again and another depot may be picked.
        QCOMPARE(e.txtCod->text(), QString());
        QVERIFY(e.frmAntet->isEnabled());
        QVERIFY(e.frmFiltru->isHidden());
        e.aleDepozitul({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
        QCOMPARE(e.DataInv->text(), QStringLiteral("01/01/2009"));
    } else {
        QVERIFY(!e.frmAntet->isEnabled());
        QCOMPARE(e.lstTipProdus->List(0), QStringLiteral("SELECTEAZA TOT"));
        QCOMPARE(e.lstTipProdus->ListCount(), 2);   // MARFA; SERV (kind 5) is no stock kind
        QCOMPARE(e.lstSubgrupa->ListCount(), 3);
    }
}

// One fixture of every kind of movement that matters here; D = 1 March 2009.
void TestOSInventar::stocScriptic_data()
{
    QTest::addColumn<int>("depozit");
    QTest::addColumn<bool>("redeschidere");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QVariant>("stoc");
    QTest::addColumn<double>("pret");
    // P1: receipt 5, issue 2, transfer 1 to depot 2, a receipt dated D not counted.
    QTest::newRow("receipts, issues, transfers out") << 1 << false << "P1" << QVariant(2.0) << 2.0;
    QTest::newRow("transfer in") << 2 << false << "P1" << QVariant(1.0) << 2.0;
    // P2: an earlier stock-taking's difference -3 and a delivery note of 1.
    QTest::newRow("earlier difference, sale") << 1 << false << "P2" << QVariant(-4.0) << 2.0;
    QTest::newRow("inactive not listed") << 1 << false << "K1" << QVariant() << 0.0;
    QTest::newRow("reopening") << 1 << true << "P1" << QVariant(0.0) << 1.5;
}

void TestOSInventar::stocScriptic()
{
    QFETCH(int, depozit);
    QFETCH(bool, redeschidere);
    QFETCH(QString, cod);
    QFETCH(QVariant, stoc);
    QFETCH(double, pret);
    for (const char *sql : {
             "INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES"
             " ('B1', '2009-02-01', 1, 1, 2), ('B2', '2009-02-10', 1, 1, 3), ('B3', '2009-03-01', 1, 1, 2)",
             "INSERT INTO LiniiBonC VALUES ('B1', 'P1', 'Lapte', 5, 1, 1), ('B2', 'P1', 'Lapte', 2, 1, 1),"
             " ('B3', 'P1', 'Lapte', 9, 1, 1), ('B1', 'K1', 'Vechi', 4, 1, 2)",
             "INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit) VALUES ('T1', '2009-02-15', 1, 1, 2)",
             "INSERT INTO LiniiTransfer VALUES ('T1', 'P1', 'Lapte', 1, 1, 1)",
             "INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES ('INVENTAR 0', '2009-02-20', 1)",
             "INSERT INTO LiniiInv (Document, [Cod Produs], [Stoc Scriptic], Crt, Diferente) VALUES ('INVENTAR 0', 'P2', 5, 1, -3)",
             "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES ('FC 1', 1, 'P2', 1)",
         })
        legatura().Execute(QString::fromLatin1(sql));
    const auto curata = qScopeGuard([this] {
        for (const char *sql : {"DELETE FROM CapBonConsum", "DELETE FROM CapTransF", "DELETE FROM CapInventar",
                                "DELETE FROM Linii_IESIRI"})
            legatura().Execute(QString::fromLatin1(sql));
    });
    stock::StocScriptic s(legatura());
    const auto linii =
        s.listeaza(depozit, redeschidere ? QDate(2009, 1, 1) : QDate(2009, 3, 1), redeschidere, stock::FiltruProduse{});
    QVariant gasit;
    double pretGasit = 0;
    for (const auto &l : linii)
        if (l.cod == cod) {
            gasit = l.stoc;
            pretGasit = l.pret;
        }
    QCOMPARE(gasit, stoc);
    QCOMPARE(pretGasit, pret);
    // Gone afterwards, so the next build can make it again.
    QVERIFY(!platform::db::tabelTemporarExista(legatura(), QStringLiteral("InvTemp")));
}

// The filter's lists come in the order of their codes whatever the order the rows were added or
// last changed in: a row added last and a first row just updated (which a PostgreSQL server then
// reads last) take their places by code.
void TestOSInventar::listeleFiltruluiInOrdineaCheii()
{
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-02-28', Furnizori = '2009-02-28',"
                                      " Altele = '2009-02-28' WHERE Depozit = 1"));
    legatura().Execute(QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('ALIM', 1)"));
    legatura().Execute(QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G0')"));
    legatura().Execute(QStringLiteral("INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG0', 'G1'), ('SG3', 'G1')"));
    const auto curata = qScopeGuard([this] {
        legatura().Execute(QStringLiteral("DELETE FROM Subgrupeprodus WHERE [Subgrupa Produs] IN ('SG0', 'SG3')"));
        legatura().Execute(QStringLiteral("DELETE FROM GrupeProdus WHERE [Grupa Produs] = 'G0'"));
        legatura().Execute(QStringLiteral("DELETE FROM TipuriProduse WHERE [Tip Produs] = 'ALIM'"));
    });
    legatura().Execute(QStringLiteral("UPDATE TipuriProduse SET Fel = 0 WHERE [Tip Produs] = 'MARFA'"));
    legatura().Execute(QStringLiteral("UPDATE GrupeProdus SET Discount = 0 WHERE [Grupa Produs] = 'G1'"));
    legatura().Execute(QStringLiteral("UPDATE Subgrupeprodus SET [Grupa Produs] = 'G1' WHERE [Subgrupa Produs] = 'SG1'"));
    const auto lista = [](const ListBox *l) {
        QStringList r;
        for (int i = 1; i < l->ListCount(); ++i)
            r << l->List(i);
        return r;
    };
    OSInventar &e = ecran();
    e.Load();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    QCOMPARE(lista(e.lstTipProdus), QStringList({QStringLiteral("ALIM"), QStringLiteral("MARFA")}));
    QCOMPARE(lista(e.lstGrupa), QStringList({QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(lista(e.lstSubgrupa),
             QStringList({QStringLiteral("SG0"), QStringLiteral("SG1"), QStringLiteral("SG2"), QStringLiteral("SG3")}));
    // One group chosen: its own subgroups, in the same order.
    e.lstGrupa->setSelected(0, false);
    e.lstGrupa->setSelected(1, false);
    e.lstGrupa->setSelected(3, false);
    QCOMPARE(lista(e.lstSubgrupa), QStringList({QStringLiteral("SG0"), QStringLiteral("SG1"), QStringLiteral("SG3")}));
}

void TestOSInventar::refuzuriFiltru()
{
    // A receipt of the period closed since gives P1 a book stock; it goes while the period is
    // open again.
    legatura().Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec)"
                                      " VALUES ('B1', '2009-02-01', 1, 1, 2)"));
    legatura().Execute(QStringLiteral("INSERT INTO LiniiBonC VALUES ('B1', 'P1', 'Lapte', 5, 1, 1)"));
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-02-28', Furnizori = '2009-02-28',"
                                      " Altele = '2009-02-28' WHERE Depozit = 1"));
    const auto curata = qScopeGuard([this] { stergeBonurile(); });
    OSInventar &e = ecran();
    e.Load();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    // No group checked: no subgroup offered, refused before the wait frame shows.
    e.lstGrupa->setSelected(0, false);
    e.lstGrupa->setSelected(1, false);
    e.lstGrupa->setSelected(2, false);
    QCOMPARE(e.lstSubgrupa->ListCount(), 1);
    e.Accepta();
    QCOMPARE(mesaj().last().text, QStringLiteral("Trebuie sa alegeti cel putin o grupa de produse !"));
    QVERIFY(e.frmAsteapta->isHidden());
    // One group back: its subgroups, all checked, "SELECTEAZA TOT" not; checking it is undone.
    e.lstGrupa->setSelected(1, true);
    QCOMPARE(e.lstSubgrupa->ListCount(), 2);
    QVERIFY(e.lstSubgrupa->Selected(1));
    e.lstSubgrupa->setSelected(0, true);
    QVERIFY(!e.lstSubgrupa->Selected(0));
    // Every type unchecked.
    e.lstTipProdus->setSelected(1, false);
    QVERIFY(!e.lstTipProdus->Selected(0));
    e.Accepta();
    QCOMPARE(mesaj().last().text, QStringLiteral("Trebuie sa alegeti cel putin un tip de produse !"));
    QVERIFY(e.frmAsteapta->isHidden());
    // Accepta works after a refusal; the search that finds nothing is refused in the grid.
    e.lstTipProdus->setSelected(1, true);
    QVERIFY(e.lstTipProdus->Selected(0));
    e.Accepta();
    QVERIFY(e.frmFiltru->isHidden());
    QCOMPARE(e.LiniiInv->Linii()->NumarElemente(), 2);
    // Each new line shows its book value, book stock x unit price, before any count.
    double carte = 0;
    for (int i = 1; i <= 2; ++i) {
        const auto *r = e.LiniiInv->Linii()->Element(i);
        carte += r->Cantitate() * r->Accize();
        QCOMPARE(r->Valoare(), r->Cantitate() * r->Accize());
    }
    QCOMPARE(carte, 5 * 2.0);
    e.LiniiInv->setTextEditor(QStringLiteral("zz"));
    LineGridDriver(*e.LiniiInv).altKey('F');
    QCOMPARE(mesaj().last().text, QStringLiteral("Filtrare incorecta. Va rugam sa introduceti alte date"));
    e.LiniiInv->setTextEditor(QStringLiteral("pa/e"));
    LineGridDriver(*e.LiniiInv).altKey('F');
    QCOMPARE(e.LiniiInv->randCurent()->CodProdus(), QStringLiteral("P2"));
}

void TestOSInventar::salvareSiIncarcare()
{
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 0 WHERE COD IN ('P1', 'P2')"));
    OSInventar &e = listaNoua();
    LineGridDriver d(*e.LiniiInv);
    QCOMPARE(d.lines().size(), 2);   // P1, P2 (K1 is inactive)
    d.setPrice(1, 2.5);              // P1: book 0, counted 2.5
    d.escape();
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    (*e.txt)(2)->setText(QStringLiteral("Comisia 'A'"));
    QCOMPARE((*e.lbl)(2)->text(), QStringLiteral("Comisia 'A'"));
    // Escape in the middle of the save: nothing stored, nothing said, the counts stay on the
    // screen for another try.
    const int mesaje = mesaj().calls().size();
    QCoreApplication::postEvent(&aMdiAlba::instance(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCOMPARE(e.SalveazaInventarul(), OSInventar::Salvare::Esuata);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar")).toInt(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiInv")).toInt(), 0);
    QCOMPARE(blocari(), 0);
    QCOMPARE(mesaj().calls().size(), mesaje);
    QVERIFY(!e.frmAsteapta->isVisible());
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(e.LiniiInv->Linii()->Element(1)->Pret(), 2.5);
    e.SalveazaDocument();
    QVERIFY(!e.isLoaded());
    QCOMPARE(blocari(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT IdInventar FROM CapInventar")).toString(), QStringLiteral("INVENTAR 0"));
    QCOMPARE(valoare(QStringLiteral("SELECT [Denumire Depozit] FROM CapInventar")).toString(), QStringLiteral("Central"));
    QCOMPARE(valoare(QStringLiteral("SELECT [Comisie Inventariere] FROM CapInventar")).toString(),
             QStringLiteral("Comisia 'A'"));
    QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv WHERE [Cod Produs] = 'P1'")).toDouble(), 2.5);
    QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv WHERE [Cod Produs] = 'P2'")).toDouble(), 0.0);
    // The difference reaches the live stock through the server, not the screen.
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 2.5);

    // Reopened: the counts come back; a shortage of 2.5 is stored as -2.5 and moves the stock.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("INVENTAR 0");
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.LiniiInv->Linii()->Element(1)->Pret(), 2.5);
    QCOMPARE((*e.txt)(2)->text(), QStringLiteral("Comisia 'A'"));
    LineGridDriver(*e.LiniiInv).setPrice(1, -2.5);
    e.SalveazaDocument();
    QCOMPARE(blocari(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv WHERE [Cod Produs] = 'P1'")).toDouble(), -2.5);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), -2.5);
    // With no document open the live stock is the book stock: a rebuild changes nothing.
    server::recalculeazaStocurile(legatura(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), -2.5);

    // Opened and left unchanged: only the lock goes.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("INVENTAR 0");
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.SalveazaInventarul(), OSInventar::Salvare::NimicDeScris);
    QCOMPARE(blocari(), 0);
    e.Unload();
    // The browser's delete takes the difference back.
    legatura().Execute(QStringLiteral("DELETE FROM CapInventar"));
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 0.0);
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10 WHERE COD = 'P1'"));
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 2 WHERE COD = 'P2'"));
}

// The stock value is the book value whatever is counted, on a reopening too (book stock 0):
// what is counted over or under it shows as surpluses and shortages, at the unit price.
void TestOSInventar::totaluri_data()
{
    QTest::addColumn<bool>("redeschidere");
    QTest::addColumn<double>("faptic");   // P1's count; P2 (book 0) is counted 1
    QTest::addColumn<double>("valoare");
    QTest::addColumn<double>("plus");
    QTest::addColumn<double>("minus");
    // P1 book 5 at 2.00 (March's price), P2 book 0 at 2.00.
    QTest::newRow("as booked") << false << 5.0 << 10.0 << 2.0 << 0.0;
    QTest::newRow("short") << false << 3.0 << 10.0 << 2.0 << 4.0;
    QTest::newRow("over") << false << 8.0 << 10.0 << 8.0 << 0.0;
    // Reopening: every book stock 0 at January's price 1.50; the whole count is surplus.
    QTest::newRow("reopening") << true << 4.0 << 0.0 << 7.5 << 0.0;
}

void TestOSInventar::totaluri()
{
    QFETCH(bool, redeschidere);
    QFETCH(double, faptic);
    QFETCH(double, valoare);
    QFETCH(double, plus);
    QFETCH(double, minus);
    legatura().Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec)"
                                      " VALUES ('B1', '2009-02-01', 1, 1, 2)"));
    legatura().Execute(QStringLiteral("INSERT INTO LiniiBonC VALUES ('B1', 'P1', 'Lapte', 5, 1, 1)"));
    const auto curata = qScopeGuard([this] { stergeBonurile(); });
    OSInventar &e = redeschidere ? ecran() : incarcat();
    if (redeschidere)
        e.Load();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    // The whole list is summed once, not once a line (a depot of 100,000 products).
    QSignalSpy sume(e.LiniiInv, &platform::linegrids::GrilaLiniiNumarare::Totaluri);
    e.Accepta();
    QCOMPARE(sume.count(), 1);
    QCOMPARE(e.DataInv->text(), redeschidere ? QStringLiteral("01/01/2009") : QStringLiteral("01/03/2009"));
    LineGridDriver d(*e.LiniiInv);
    d.setPrice(1, faptic);
    d.setPrice(2, 1);
    QCOMPARE(e.lblValStoc->Valoare(), valoare);
    QCOMPARE(e.lblPlus->Valoare(), plus);
    QCOMPARE(e.lblMinus->Valoare(), minus);
    // The stock value is the total of the book-value column above it.
    double coloana = 0;
    for (int i = 1; i <= e.LiniiInv->Linii()->NumarElemente(); ++i)
        coloana += e.LiniiInv->Linii()->Element(i)->Valoare();
    QCOMPARE(coloana, valoare);
    e.SalveazaDocument();
    QCOMPARE(this->valoare(QStringLiteral("SELECT [Total Stoc] FROM CapInventar")).toDouble(), valoare);
    QCOMPARE(this->valoare(QStringLiteral("SELECT [Diferente Plus] FROM CapInventar")).toDouble(), plus);
    QCOMPARE(this->valoare(QStringLiteral("SELECT [Diferente Minus] FROM CapInventar")).toDouble(), minus);
}

void TestOSInventar::numerotare()
{
    // Compared as numbers: after 0 to 10 comes 11 (as text, 9 would be the largest).
    for (int i = 0; i <= 10; ++i)
        legatura().Execute(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES (?, '2009-01-01', 2)"),
                           {QStringLiteral("INVENTAR %1").arg(i)});
    OSInventar &e = listaNoua();
    e.SalveazaDocument();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiInv WHERE Document = 'INVENTAR 11'")).toInt(), 2);
    // A stored key held by another computer: the save is refused, nothing stored, the counts stay.
    legatura().Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName, Depozit) VALUES ('INVENTAR 12', 'ALTUL', 1)"));
    legatura().Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('ALTUL', ?)"),
                       {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    OSInventar &f = listaNoua();
    QCOMPARE(f.SalveazaInventarul(), OSInventar::Salvare::Esuata);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar WHERE IdInventar = 'INVENTAR 12'")).toInt(), 0);
    QVERIFY(f.isLoaded());
    QVERIFY(!mesaj().calls().isEmpty());
    QVERIFY(aMdiAlba::instance().isEnabled());
    legatura().Execute(QStringLiteral("DELETE FROM Crashed"));
}

void TestOSInventar::incarcare_data()
{
    QTest::addColumn<bool>("linii");
    QTest::addColumn<bool>("validat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("antetRamane");
    QTest::newRow("deleted") << false << false << "Acest document a fost sters!!" << false;
    QTest::newRow("no lines") << false << false << "Acest document este invalid !!" << false;
    QTest::newRow("validated, no lines") << false << true << "Acest document este invalid !!" << true;
    QTest::newRow("validated") << true << true << "Acest Document nu poate fi modificat !" << true;
}

void TestOSInventar::incarcare()
{
    QFETCH(bool, linii);
    QFETCH(bool, validat);
    QFETCH(QString, text);
    QFETCH(bool, antetRamane);
    if (QTest::currentDataTag() != QLatin1String("deleted"))
        legatura().Execute(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit],"
                                          " Validat) VALUES ('INVENTAR 5', '2009-02-01', 1, 'Central', ?)"),
                           {validat ? 1 : 0});
    if (linii)
        legatura().Execute(QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Stoc Scriptic], Crt, Diferente, Pret)"
                                          " VALUES ('INVENTAR 5', 'P1', 10, 1, -3, 2)"));
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("INVENTAR 5");
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    OSInventar &e = ecran();
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(mesaj().last().text, text);
    QCOMPARE(blocari(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar")).toInt(), antetRamane ? 1 : 0);
    if (linii) {
        QVERIFY(e.isLoaded());
        QVERIFY(e.LiniiInv->vizualizeaza());
        QCOMPARE(e.txtCod->text(), QStringLiteral("1-Central"));
        QCOMPARE(e.LiniiInv->Linii()->Element(1)->Pret(), 7.0);
        // The book value shows before any count is typed: 10 x 2.
        QCOMPARE(e.LiniiInv->Linii()->Element(1)->Valoare(), 20.0);
        e.SalveazaDocument();
        QVERIFY(!e.isLoaded());
        QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv")).toDouble(), -3.0);
    } else {
        QVERIFY(!e.isLoaded());
    }
}

namespace {

class Numaratoare : public platform::reports::ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportNumaratoare"); }
    QVariant call(const QString &, QVariantList &) override { return {}; }
};

}  // namespace

void TestOSInventar::tiparire()
{
    platform::reports::ReportFactory reala;
    reala.setCreator(QStringLiteral("RaportNumaratoare"), [] { return std::make_unique<Numaratoare>(); });
    platform::reports::RecordingReportFactory inregistrare(reala);
    OSInventar &e = listaNoua();
    LineGridDriver d(*e.LiniiInv);
    e.LiniiInv->Linii()->Element(1)->setCantitate(10);
    d.setPrice(1, 7);
    d.setPrice(2, 12);
    (*e.txt)(0)->setText(QStringLiteral("Gestionar"));
    e.Vizualizeaza();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar")).toInt(), 0);
    QCOMPARE(inregistrare.apeluri.size(), 1);
    const auto &apel = inregistrare.apeluri.first();
    QCOMPARE(apel.metoda, QStringLiteral("Apel"));
    QCOMPARE(apel.argumente.value(1).toString(), QStringLiteral("Plin"));
    QCOMPARE(apel.argumente.value(2).toBool(), false);
    const auto &rs = apel.recordseturi.value(0);
    QCOMPARE(rs.campuri, (QStringList{"Unitatea", "DataDocument", "DenDepozit", "DenProdus", "CodProdus", "UM",
                                      "StocFaptic", "StocScriptic", "DifPlus", "DifMinus", "Pret", "Comisia", "Gestionar",
                                      "Contabilitate"}));
    QCOMPARE(rs.randuri.size(), 2);
    const QVariantList &r1 = rs.randuri.at(0);
    QCOMPARE(r1.at(1).toString().trimmed(), QStringLiteral("01/03/2009"));
    QCOMPARE(r1.at(2).toString().trimmed(), QStringLiteral("1-Central"));
    QCOMPARE(r1.at(5).toString().trimmed(), QStringLiteral("BUC"));
    QCOMPARE(r1.at(6).toDouble(), 7.0);
    QCOMPARE(r1.at(7).toDouble(), 10.0);
    QCOMPARE(r1.at(8).toDouble(), 0.0);
    QCOMPARE(r1.at(9).toDouble(), -3.0);
    QCOMPARE(r1.at(12).toString().trimmed(), QStringLiteral("Gestionar"));
    QCOMPARE(rs.randuri.at(1).at(8).toDouble(), 12.0);   // P2: book 0, counted 12
    // Saved and printed: printed mark set.
    inregistrare.goleste();
    e.SalveazaSiTipareste();
    QCOMPARE(inregistrare.apeluri.size(), 1);
    QCOMPARE(inregistrare.apeluri.first().argumente.value(2).toBool(), true);
    QCOMPARE(valoare(QStringLiteral("SELECT Printat FROM CapInventar")).toInt(), 1);
}

// Black like every document screen, its captions, boxes and lists green: nothing black on black.
void TestOSInventar::ecranNegruCuTextVerde()
{
    OSInventar &e = platform::forms::instance<OSInventar>();
    e.Load();
    const QWidget *h = e.host();
    QCOMPARE(h->palette().color(h->backgroundRole()), QColor(Qt::black));
    QList<const QWidget *> controale;
    for (const QWidget *w : h->findChildren<QWidget *>())
        if (qobject_cast<const QLabel *>(w) || qobject_cast<const Frame *>(w) || qobject_cast<const TextBox *>(w) ||
            qobject_cast<const ListBox *>(w))
            controale << w;
    QVERIFY(controale.size() > 20);
    for (const QWidget *w : controale) {
        const QPalette p = w->palette();
        const QColor fond = w->hasFocus() ? QColor(0x40, 0x40, 0x40) : QColor(Qt::black);
        QVERIFY2(p.color(w->foregroundRole()) == QColor(Qt::green) && p.color(w->backgroundRole()) == fond,
                 qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    }
    // The filter lists paint their rows black, the texts green (they were white with black texts).
    for (const ListBox *l : h->findChildren<ListBox *>()) {
        const QWidget *randuri = l->viewport();
        QVERIFY2(randuri->palette().color(randuri->backgroundRole()) == QColor(Qt::black), qPrintable(l->objectName()));
        QVERIFY2(l->palette().color(QPalette::Text) == QColor(Qt::green), qPrintable(l->objectName()));
    }
    e.Unload();
}

// The depot box held the focus while its lookup was open over the window; the pick closes the
// header and the box hears no LostFocus: it is black again all the same (it stayed dark grey).
void TestOSInventar::antetInchisNegru()
{
    OSInventar &e = incarcat();
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    const auto fond = [](const QWidget *c) { return c->palette().color(c->backgroundRole()); };
    e.txtCod->SetFocus();
    QTRY_COMPARE(fond(e.txtCod), QColor(0x40, 0x40, 0x40));
    aMdiAlba::instance().setEnabled(false);
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    aMdiAlba::instance().setEnabled(true);
    QVERIFY(!e.frmAntet->isEnabled());
    QCOMPARE(fond(e.txtCod), QColor(Qt::black));
}

// A depot's whole stock is many lines: with the list's vertical scroll bar every column stands in
// the grid, the last ("Valoare  Stoc Scriptic") included, and each heading shows whole above its column.
void TestOSInventar::coloaneleIncapInGrila()
{
    OSInventar &e = ecran();
    e.Load();
    for (int i = 0; i < 60; ++i)
        e.LiniiInv->PuneLinie(QStringLiteral("P%1").arg(i), QStringLiteral("Produs %1").arg(i), 1, 1, 1);
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.host()->window()));
    auto *vedere = e.LiniiInv->findChild<QTableView *>();
    QVERIFY(vedere);
    QCoreApplication::processEvents();
    QVERIFY(vedere->verticalScrollBar()->isVisible());
    const QHeaderView *antet = vedere->horizontalHeader();
    QVERIFY2(antet->length() <= vedere->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(antet->length()).arg(vedere->viewport()->width())));
    for (int c = 0; c < antet->count(); ++c) {
        const QString titlu = vedere->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(QFontMetrics(antet->font()).horizontalAdvance(titlu) + 8 <= antet->sectionSize(c), qPrintable(titlu));
    }
    // The headings are the captions above the grid, each over its column.
    LineGridDriver linii(*e.LiniiInv);
    QVERIFY(!linii.ownHeading());
    QCOMPARE(linii.captionsAbove(),
             (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"), QStringLiteral("Stoc Scriptic"),
                          QStringLiteral("Stoc Faptic"), QStringLiteral("Diferente"), QStringLiteral("Pret Unitar"),
                          QStringLiteral("Valoare  Stoc Scriptic")}));
}

QTEST_MAIN(TestOSInventar)
#include "tst_osinventar.moc"
