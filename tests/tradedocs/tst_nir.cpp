// The goods receipt note on a fixture server: the lines of a note just generated at the
// products' selling prices, the entry date checks, the price save with and without the
// products, a stored note loaded (kinds, validated, deleted), the way back by caller, and the
// print's record set through the recording report registry.
#include "tests/shell/clienttestsupport.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportreceptie.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/controls/commandbutton.h"

#include <QApplication>
#include "tradedocs/nir.h"

using platform::components::CutieMesaj;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::LineGridDriver;

namespace {

// Statements run one at a time in list order, and a failure is not caught here, so a broken
// fixture stops the test instead of leaving half of the rows in place.
void executa(platform::db::Legatura &l, const QStringList &sql)
{
    for (const QString &s : sql)
        l.Execute(s);
}

// Products P1 (price 5, unit "buc", VAT 9), P2 (price 0, "kg", 19), P3 (no price, "l", 5); a note
// "NIR 7" of document "F 10" of 10 March 2009 in depot 1 with the three lines.
void date(platform::db::Legatura &l)
{
    // The lines are stored with PretV 0, so a price written later stands out from an untouched
    // one. The header's net value of 100 differs on purpose from the lines' own total (10 x 4 + 3
    // x 2 + 1 x 8 = 54): a test that reads 100 knows it came from the header, one that reads 54
    // knows it was summed.
    executa(l, {
        QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0)"),
        QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G1')"),
        QStringLiteral("INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG1', 'G1')"),
        QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA,"
                       " [Pret Vanzare], [Unitate de Vanzare]) VALUES ('P1', 'Lapte', 'MARFA', 'SG1', 9, 5, 'buc'),"
                       " ('P2', 'Paine', 'MARFA', 'SG1', 19, 0, 'kg'), ('P3', 'Ulei', 'MARFA', 'SG1', 5, NULL, 'l')"),
        QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC, [Data Documentului], Depozit,"
                       " Furnizor, [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Data Intrare Gestiune])"
                       " VALUES ('F', 'F 10', 'NIR 7', 64, '2009-03-10', 1, 'F1', 'Lacta SA', 100, 9, '2009-03-10')"),
        QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs], [Pret Achizitie],"
                       " Cantitatea, PretV, TVA) VALUES ('F 10', 1, 'P1', 'Lapte', 4, 10, 0, 9),"
                       " ('F 10', 2, 'P2', 'Paine', 2, 3, 0, 19), ('F 10', 3, 'P3', 'Ulei', 8, 1, 0, 5)"),
    });
}

std::shared_ptr<ColectieRanduri> liniiNota()
{
    // The same three lines as the stored ones, with the quantity before the buying price (10 at 4
    // for P1). The remaining amounts are 0, so a selling price of 5 seen on P1 afterwards can only
    // have come from the product.
    auto c = std::make_shared<ColectieRanduri>();
    c->Adauga(1, {}, QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 0, 9, 0, 0, {});
    c->Adauga(2, {}, QStringLiteral("P2"), QStringLiteral("Paine"), 3, 2, 0, 19, 0, 0, {});
    c->Adauga(3, {}, QStringLiteral("P3"), QStringLiteral("Ulei"), 1, 8, 0, 5, 0, 0, {});
    return c;
}

QVariant unu(platform::db::Legatura &l, const QString &sql)
{
    auto rs = l.Execute(sql);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

}  // namespace

// QtTest calls init() and cleanup() around each test function, and around each row of a
// data-driven one. The note is one shared instance and the session and context are global, so
// whatever a test leaves in them has to be set again by init() or undone by cleanup().
class TestNIR : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void notaNoua();
    void preturiDupaCodulProdusului();
    void preturiDupaCheiaNotei_data();
    void preturiDupaCheiaNotei();
    void dataIntrarii_data();
    void dataIntrarii();
    void salvarePreturi_data();
    void salvarePreturi();
    void liniiSchimbateIntreTimp();
    void notaStocata_data();
    void notaStocata();
    void validataSeInchideFaraScriere();
    void esecLaIncarcare();
    void inapoiLaEditor();
    void tiparire();
    void doarTastatura();

private:
    // A note just generated, as the saving editor opens it.
    NIR &deschideNoua();
    // Made in init() and dropped in cleanup(). The date() helper inserts the same keys for each
    // row, so the rows cannot share one of these.
    std::unique_ptr<clienttest::Client> client_;
};

void TestNIR::init()
{
    // The client comes first because date() needs its connection. The session values after it are
    // what the tests count on: 20 March 2009 is the date the calendar proposes in notaNoua(), and
    // class 64 is the one in the stored header.
    client_ = std::make_unique<clienttest::Client>();
    date(client_->legatura());
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 20);
    ModulSubrutine::Context().EcCurent = 64;
    platform::reports::registerRaportReceptie();
}

void TestNIR::cleanup()
{
    // A failed check leaves its test function early with the note still loaded, so the note is
    // closed here, while client_ still exists. The tag is emptied first so that it closes as a
    // note no editor is waiting for.
    NIR &n = platform::forms::instance<NIR>();
    if (n.isLoaded()) {
        n.setTag(QString());
        n.Unload();
    }
    client_.reset();
}

NIR &TestNIR::deschideNoua()
{
    NIR &n = platform::forms::instance<NIR>();
    // The main window is disabled by hand because opening the note is expected to enable it again;
    // notaNoua() checks that.
    aMdiAlba::instance().setEnabled(false);
    n.Load();
    // The tag names the caller. Together with EcV = 59 below it decides the way back: closing this
    // note puts class 59 in the context, where a note without the tag goes back to 64.
    n.setTag(QStringLiteral("Facturi"));
    n.lblClient->setCaption(QStringLiteral("Lacta SA"));
    n.lblDataDocument->setCaption(QStringLiteral("10/03/2009"));
    n.lblNIR->setCaption(QStringLiteral("NIR 7"));
    n.lblNIR->setTag(QStringLiteral("1"));
    n.lblTipDoc->setCaption(QStringLiteral("Factura"));
    n.lblDocument->setCaption(QStringLiteral("F 10"));
    // Dark grey marks an entry date still to be chosen; doarTastatura() expects the box to turn
    // black once the date is accepted.
    n.lblDataNIR->setBackColor(0x404040);
    n.PuneNIR(liniiNota());
    n.CFTert = QStringLiteral("RO123");
    n.EcV = 59;
    return n;
}

void TestNIR::notaNoua()
{
    // The collection is kept in a variable because PuneNIR() shares it: the proposed prices must
    // show both in the grid's lines and in the caller's own elements, which are counted from 1.
    auto colectie = liniiNota();
    NIR &n = platform::forms::instance<NIR>();
    aMdiAlba::instance().setEnabled(false);
    n.Load();
    n.PuneNIR(colectie);
    LineGridDriver d(*n.LiniiNir);
    // The captions above the lines are the only column heading, each over its own column.
    QVERIFY(!d.ownHeading());
    QCOMPARE(d.captionsAbove(),
             (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"), QStringLiteral("Cantitate"),
                          QStringLiteral("Pret  Achizitie"), QStringLiteral("Pret Vanzare"), QStringLiteral(" % "),
                          QStringLiteral("Valoare Neta Vanzare")}));
    const auto linii = d.lines();
    QCOMPARE(linii.size(), 3);
    const double vanzare[] = {5, 0, 0};   // P2's price is 0, P3 has none
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(linii[i].Crt(), i + 1);
        QCOMPARE(linii[i].Accize(), vanzare[i]);
        QCOMPARE(colectie->Element(i + 1)->Accize(), vanzare[i]);
    }
    QCOMPARE(linii[0].Pret(), 4.0);
    // The proposed entry date is the session's working date set in init(), not the 10 March of the
    // stored document.
    QCOMPARE(n.Calendar->Value(), QDate(2009, 3, 20));
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(n.txtValNet->Valoare(), 54.0);   // 10 x 4 + 3 x 2 + 1 x 8
    QVERIFY(n.frmAsteapta->isHidden());
}

// Each line proposes its product's price, the code compared as the product's key compares it
// (without regard to case), in the lines' order; a product twice proposes its price twice.
void TestNIR::preturiDupaCodulProdusului()
{
    auto colectie = std::make_shared<ColectieRanduri>();
    // "p1" finds P1 despite its case and gets 5, P2 has price 0, P9 is not among the fixture's
    // products and gets 0 without losing its line, and the second P1 gets 5 again.
    const QStringList coduri{QStringLiteral("p1"), QStringLiteral("P2"), QStringLiteral("P9"), QStringLiteral("P1")};
    for (int i = 0; i < coduri.size(); ++i)
        colectie->Adauga(i + 1, {}, coduri[i], QStringLiteral("Produs"), 1, 1, 0, 19, 0, 0, {});
    NIR &n = platform::forms::instance<NIR>();
    n.Load();
    n.PuneNIR(colectie);
    const auto linii = LineGridDriver(*n.LiniiNir).lines();
    QCOMPARE(linii.size(), 4);
    const double vanzare[] = {5, 0, 0, 5};
    for (int i = 0; i < 4; ++i) {
        // The line keeps its code as it was given: "p1" stays "p1" although the price came from
        // the product P1.
        QCOMPARE(linii[i].CodProdus(), coduri[i]);
        QCOMPARE(linii[i].Accize(), vanzare[i]);
    }
}

// A note whose lines the save has just stored (the fixture's "F 10": P1, P2, P3) reads its
// prices by its key, one value however many lines; lines that are not the stored ones, one for
// one and in order, are priced by their codes, as a note not stored.
void TestNIR::preturiDupaCheiaNotei_data()
{
    QTest::addColumn<QStringList>("coduri");
    QTest::addColumn<QList<double>>("vanzare");
    QTest::addColumn<bool>("doarCheia");   // every reading binds the note's key alone
    QTest::newRow("the stored lines") << QStringList{"P1", "P2", "P3"} << QList<double>{5, 0, 0} << true;
    // Matches the first two stored lines, but two lines against three stored is already a
    // different note.
    QTest::newRow("fewer lines") << QStringList{"P1", "P2"} << QList<double>{5, 0} << false;
    // Tells the two ways of pricing apart: the stored order would give 5, 0, 0, while pricing by
    // code gives 0 for P3, 5 for P1 and 0 for P2.
    QTest::newRow("another order") << QStringList{"P3", "P1", "P2"} << QList<double>{0, 5, 0} << false;
    // The count and the first two codes agree with the stored note, and only the third differs.
    // Prices taken by the note's key would leave 0 there, as for P3; by code the second P1 gets 5.
    QTest::newRow("another code") << QStringList{"P1", "P2", "P1"} << QList<double>{5, 0, 5} << false;
}

void TestNIR::preturiDupaCheiaNotei()
{
    QFETCH(QStringList, coduri);
    QFETCH(QList<double>, vanzare);
    QFETCH(bool, doarCheia);
    // Keeps the values bound to each statement, so the test can tell how the prices were looked up
    // and not just what they were.
    struct Valori : platform::db::StatementObserver {
        QList<QVariantList> legate;
        void beforeStatement(const QString &, const QVariantList &values) override { legate << values; }
    } valori;
    auto colectie = std::make_shared<ColectieRanduri>();
    for (int i = 0; i < coduri.size(); ++i)
        colectie->Adauga(i + 1, {}, coduri[i], QStringLiteral("Produs"), 1, 1, 0, 19, 0, 0, {});
    NIR &n = platform::forms::instance<NIR>();
    n.Load();
    // Observed only around PuneNIR(), so that statements run by Load() are not counted. The
    // connection is given a pointer to a local object, hence the removal straight after the call,
    // before any check can leave the function.
    client_->legatura().addStatementObserver(&valori);
    n.PuneNIR(colectie, QStringLiteral("F 10"));
    client_->legatura().removeStatementObserver(&valori);
    const auto linii = LineGridDriver(*n.LiniiNir).lines();
    QCOMPARE(linii.size(), coduri.size());
    for (int i = 0; i < coduri.size(); ++i) {
        QCOMPARE(linii[i].CodProdus(), coduri[i]);
        QCOMPARE(linii[i].Accize(), vanzare[i]);
    }
    if (doarCheia) {
        // Without this check the loop below would pass on an empty list. A single statement with
        // other values, such as product codes, or with no values at all, fails the comparison. The
        // rows with doarCheia false have only their prices checked.
        QVERIFY(!valori.legate.isEmpty());
        for (const QVariantList &v : valori.legate)
            QCOMPARE(v, QVariantList{QStringLiteral("F 10")});
    }
}

void TestNIR::dataIntrarii_data()
{
    QTest::addColumn<QString>("validare");      // Depozite.Furnizori of depot 1, "" = never validated
    QTest::addColumn<QString>("dataDocument");  // the supplier document's caption
    QTest::addColumn<QDate>("intrare");
    QTest::addColumn<QString>("titlu");         // "" = accepted
    QTest::newRow("never validated") << "" << "10/03/2009" << QDate(2009, 3, 25) << "";
    // The entry date has to be later than the last validation: with 12 March validated, the 12th
    // is refused and the 13th, in the next row, is accepted.
    QTest::newRow("on the validation day") << "2009-03-12" << "10/03/2009" << QDate(2009, 3, 12) << "DATA GRESITA";
    QTest::newRow("the day after") << "2009-03-12" << "10/03/2009" << QDate(2009, 3, 13) << "";
    // The document's own date is still allowed; the limit lies between 10 March, accepted here,
    // and 9 March, refused in the next row.
    QTest::newRow("on the document date") << "" << "10/03/2009" << QDate(2009, 3, 10) << "";
    QTest::newRow("before the document") << "" << "10/03/2009" << QDate(2009, 3, 9) << "Note Intrare Receptie";
    QTest::newRow("another month") << "" << "10/03/2009" << QDate(2009, 4, 2) << "Note Intrare Receptie";
    QTest::newRow("January, next year") << "" << "10/01/2009" << QDate(2010, 1, 15) << "";
}

void TestNIR::dataIntrarii()
{
    QFETCH(QString, validare);
    QFETCH(QString, dataDocument);
    QFETCH(QDate, intrare);
    QFETCH(QString, titlu);
    auto &l = client_->legatura();
    // An empty string in the data table becomes NULL in the column, which is how a depot never
    // validated is stored.
    l.Execute(QStringLiteral("UPDATE Depozite SET Furnizori = ? WHERE Depozit = 1"),
              {validare.isEmpty() ? QVariant() : QVariant(validare)});
    NIR &n = deschideNoua();
    n.lblDataDocument->setCaption(dataDocument);
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 10);
    // Drops whatever was shown while the note opened, so the counts below concern the date check
    // alone.
    client_->mesaj().clear();
    n.Calendar->setSelectedDate(intrare);
    n.VerificaDataIntrarii();
    // No WHERE is needed: the fixture holds a single header.
    const QString scris = unu(l, QStringLiteral("SELECT [Data Intrare Gestiune] FROM [Cap INTRARI]")).toString();
    if (titlu.isEmpty()) {
        QVERIFY(client_->mesaj().calls().isEmpty());
        QCOMPARE(scris, intrare.toString(Qt::ISODate));
        QCOMPARE(n.lblDataNIR->Caption(), intrare.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(ModulSubrutine::Context().DataDocCurent, intrare);
        // The context's earlier document date moves to the payment date and the entry date takes
        // its place: for 25 March, DataDocCurent goes from 10 to 25 March and DataPlatiiCurenta
        // becomes 10 March. The January row expects 10 March too, although its caption says
        // 10/01/2009, so the value does not come from the caption.
        QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, QDate(2009, 3, 10));
        QVERIFY(!(*n.y)(0)->isEnabled());
        // The lines are open for typing prices only after a date has been accepted, which is why
        // the other tests call VerificaDataIntrarii() before they edit a cell.
        QVERIFY(!n.LiniiNir->vizualizeaza());
    } else {
        QCOMPARE(client_->mesaj().calls().size(), 1);
        QCOMPARE(client_->mesaj().last().title, titlu);
        if (titlu == QLatin1String("DATA GRESITA"))
            QVERIFY(client_->mesaj().last().text.contains(QStringLiteral("Data ultimei validari : 12/03/2009")));
        else
            QCOMPARE(client_->mesaj().last().text, QStringLiteral("Data invalida !"));
        // A refused date writes nothing: the header keeps the date inserted by the fixture.
        QCOMPARE(scris, QStringLiteral("2009-03-10"));
        QVERIFY((*n.y)(0)->isEnabled());
    }
}

void TestNIR::salvarePreturi_data()
{
    QTest::addColumn<int>("raspuns");
    QTest::addColumn<QVariant>("pretProdus");   // P1's [Pret Vanzare] afterwards
    // The typed price is 2.125. The note's line keeps it whole, while the product gets two
    // decimals with the half going to the even digit, so 2.12 and not 2.13.
    QTest::newRow("prices of the products too") << int(CutieMesaj::Da) << QVariant(2.12);
    // With No as the answer, P1 keeps the 5 of the fixture; the note's line is saved all the same.
    QTest::newRow("only the note's lines") << int(CutieMesaj::Nu) << QVariant(5.0);
}

void TestNIR::salvarePreturi()
{
    QFETCH(int, raspuns);
    QFETCH(QVariant, pretProdus);
    auto &l = client_->legatura();
    NIR &n = deschideNoua();
    n.Calendar->setSelectedDate(QDate(2009, 3, 15));
    n.VerificaDataIntrarii();
    LineGridDriver d(*n.LiniiNir);
    // Lines are counted from 1 here, so this is P1's selling price, the row read back below as Crt
    // = 1.
    d.setCell(1, n.LiniiNir->ColoanaCurenta(), QStringLiteral("2.125"));
    // Escape ends the editing of the lines and brings up frmTip.
    d.escape();
    QVERIFY(n.frmTip->isVisibleTo(n.host()));
    // The answer is set before the click because the question is asked inside cmd_Click().
    client_->mesaj().script(raspuns, QStringLiteral("Doriti actualizarea preturilor ?"));
    n.cmd_Click(0);
    QVERIFY(!n.isLoaded());
    QCOMPARE(unu(l, QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 1")).toDouble(), 2.125);
    QCOMPARE(unu(l, QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 2")).toDouble(), 0.0);
    QCOMPARE(unu(l, QStringLiteral("SELECT [Pret Vanzare] FROM CoduriProdus WHERE [Cod Produs] = 'P1'")).toDouble(),
             pretProdus.toDouble());
    // Back to the editor's class, the context cleared.
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(59));
    // The save clears the current document, unlike the plain closing of a stored note in
    // notaStocata(), which keeps "F 10".
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QString());
}

void TestNIR::liniiSchimbateIntreTimp()
{
    auto &l = client_->legatura();
    NIR &n = deschideNoua();
    n.Calendar->setSelectedDate(QDate(2009, 3, 15));
    n.VerificaDataIntrarii();
    // Removes a stored line while the note is open: three lines on the screen now face two in the
    // table.
    l.Execute(QStringLiteral("DELETE FROM [Linii Intrari] WHERE Crt = 2"));
    // Any question gets Yes, so if nothing is saved it is because of the changed lines and not
    // because of an answer.
    client_->mesaj().setDefaultAnswer(CutieMesaj::Da);
    n.cmd_Click(0);
    QVERIFY(n.isLoaded());
    QVERIFY(client_->mesaj().last().text.startsWith(QStringLiteral("Liniile acestui NIR au fost modificate")));
    QCOMPARE(unu(l, QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 1")).toDouble(), 0.0);
    QCOMPARE(unu(l, QStringLiteral("SELECT [Pret Vanzare] FROM CoduriProdus WHERE [Cod Produs] = 'P1'")).toDouble(), 5.0);
}

void TestNIR::notaStocata_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("eticheta");
    QTest::newRow("delivery note") << "A" << "Aviz Nr:";
    QTest::newRow("invoice") << "F" << "Factura Nr:";
    QTest::newRow("foreign invoice") << "FE" << "Factura Externa Nr:";
}

void TestNIR::notaStocata()
{
    QFETCH(QString, tip);
    QFETCH(QString, eticheta);
    client_->legatura().Execute(QStringLiteral("UPDATE [Cap INTRARI] SET [Tip Document] = ?, [Document Transport] = 'CMR 5'"),
                                {tip});
    // The key has to be in the context before dinSesiune() builds from it the document that
    // IncarcaNIR() loads.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("F 10");
    NIR &n = platform::forms::instance<NIR>();
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(n.lblTipDoc->Caption(), eticheta);
    QCOMPARE(n.lblNIR->Caption(), QStringLiteral("NIR 7"));
    QCOMPARE(n.lblDataDocument->Caption(), QStringLiteral("10/03/2009"));
    QCOMPARE((*n.lbl)(0)->Caption(), QStringLiteral("CMR 5"));
    // The stored total of the header; a sum of the lines would give 54.
    QCOMPARE((*n.txt)(3)->Valoare(), 100.0);
    QVERIFY(!(*n.y)(0)->isEnabled());
    QCOMPARE(LineGridDriver(*n.LiniiNir).lines().size(), 3);
    QVERIFY(client_->mesaj().calls().isEmpty());
    // Closing a note opened from the browser goes back to the receipt notes.
    ModulSubrutine::Context().EcCurent = 9;
    // The class was set to 9 just before because init() had already put 64 there, and the check
    // below would otherwise pass even if closing did nothing.
    n.Unload();
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(64));
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("F 10"));
}

void TestNIR::validataSeInchideFaraScriere()
{
    auto &l = client_->legatura();
    l.Execute(QStringLiteral("UPDATE [Cap INTRARI] SET Validat = 1"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("F 10");
    NIR &n = platform::forms::instance<NIR>();
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest Document nu poate fi modificat !!"));
    QVERIFY(n.LiniiNir->vizualizeaza());
    LineGridDriver d(*n.LiniiNir);
    d.escape();   // view-only still ends the lines
    QVERIFY(n.frmTip->isVisibleTo(n.host()));
    // "Salveaza si Tipareste " prints it, marks it printed and closes it: no question, no price.
    client_->mesaj().clear();
    {
        // The recording factory lives only in this block. The second print further down must run
        // without it, so that it meets the missing printer set through Randare.
        platform::reports::RecordingReportFactory inregistrare;
        n.cmd_Click(1);
        QCOMPARE(inregistrare.apeluri.size(), 1);
        // True for a print; the preview button in tiparire() passes false in the same place.
        QCOMPARE(inregistrare.apeluri.at(0).argumente.at(0).toBool(), true);
    }
    QVERIFY(!n.isLoaded());
    QVERIFY(client_->mesaj().calls().isEmpty());
    QCOMPARE(unu(l, QStringLiteral("SELECT Printat FROM [Cap INTRARI]")).toInt(), 1);
    // The proposed price of 5 was on the screen, so the stored 0 shows that printing a validated
    // note saves no price.
    QCOMPARE(unu(l, QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 1")).toDouble(), 0.0);
    // A print no printer took marks the note printed all the same.
    l.Execute(QStringLiteral("UPDATE [Cap INTRARI] SET Printat = 0"));
    // The print closed the note, so it has to be loaded and filled again.
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    LineGridDriver(*n.LiniiNir).escape();
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::FaraImprimanta);
    n.cmd_Click(1);
    // The destination is a global setting. It is put back before the checks, because a failing
    // check leaves the function and would pass the setting on to the tests after it.
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::Automat);
    QVERIFY(!n.isLoaded());
    QCOMPARE(unu(l, QStringLiteral("SELECT Printat FROM [Cap INTRARI]")).toInt(), 1);

    // A note whose lines were deleted is reported deleted and closes.
    l.Execute(QStringLiteral("DELETE FROM [Linii Intrari]"));
    // The header is still there: having no lines is enough for the note to count as deleted.
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document a fost sters!!"));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    QVERIFY(!n.isLoaded());
}

// A note whose lines cannot be read: the failure shows as every screen shows one, its
// description alone under "Eroare" (no number after it), and the note closes.
void TestNIR::esecLaIncarcare()
{
    // Renaming the table makes the reading itself fail. An empty table would lead to the message
    // for a deleted note instead.
    client_->legatura().Execute(QStringLiteral("ALTER TABLE [Linii Intrari] RENAME TO LiniiIntrariMutate"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("F 10");
    NIR &n = platform::forms::instance<NIR>();
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    QVERIFY(!n.isLoaded());
    const auto &m = client_->mesaj().last();
    QCOMPARE(m.title, QStringLiteral("Eroare"));
    QCOMPARE(m.icon, 16);
    QVERIFY2(!m.text.isEmpty() && !m.text.contains(QStringLiteral("   --   ")), qPrintable(m.text));
}

void TestNIR::inapoiLaEditor()
{
    NIR &n = deschideNoua();
    // While an editor waits for the note, neither the Task Manager nor the closing frame may take
    // it away; only a close from code is let through.
    for (int mod : {platform::forms::UnloadMode::TaskManager, platform::forms::UnloadMode::MdiFrameClosing})
        QVERIFY(!n.queryUnload(mod));
    QVERIFY(n.queryUnload(platform::forms::UnloadMode::Code));
    n.Unload();
    // The 59 comes from EcV, set in deschideNoua(); init() had left 64 in the context.
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(59));
}

void TestNIR::tiparire()
{
    // In place before the first preview, so that both clicks are recorded instead of shown.
    platform::reports::RecordingReportFactory inregistrare;
    NIR &n = deschideNoua();
    n.Calendar->setSelectedDate(QDate(2009, 3, 15));
    n.VerificaDataIntrarii();
    LineGridDriver d(*n.LiniiNir);
    d.setCell(2, n.LiniiNir->ColoanaCurenta(), QStringLiteral("2.5"));   // typed, not saved: printed
    n.cmd_Click(2);
    // A preview leaves the note open and can be repeated; the checks below read the second call.
    n.cmd_Click(2);
    QCOMPARE(inregistrare.apeluri.size(), 2);
    const auto &apel = inregistrare.apeluri.last();
    QCOMPARE(apel.clasa, QStringLiteral("RaportReceptie"));
    QCOMPARE(apel.metoda, QStringLiteral("NrView"));
    QCOMPARE(apel.argumente.at(0).toBool(), false);
    const auto &rs = apel.recordseturi.value(1);
    QCOMPARE(rs.campuri.size(), 24);
    QCOMPARE(rs.campuri.at(23), QStringLiteral("Max"));
    QCOMPARE(rs.randuri.size(), 3);
    const char *unitati[] = {"buc", "kg", "l"};
    const double tva[] = {9, 19, 5};
    const double valNet[] = {40, 6, 8};
    // Each row carries its line number, unit, VAT rate, net buying value and, in the last field,
    // the number of lines. The net value is quantity times buying price: 10 x 4 = 40, 3 x 2 = 6, 1
    // x 8 = 8. The units were not in the lines handed to the note; they match those of the
    // products. Texts are compared trimmed, so padding does not matter.
    for (int i = 0; i < 3; ++i) {
        const QVariantList &r = rs.randuri.at(i);
        QCOMPARE(r.at(13).toInt(), i + 1);
        QCOMPARE(r.at(16).toString().trimmed(), QString::fromLatin1(unitati[i]));
        QCOMPARE(r.at(20).toDouble(), tva[i]);
        QCOMPARE(r.at(22).toDouble(), valNet[i]);
        QCOMPARE(r.at(23).toInt(), 3);
        QCOMPARE(r.at(7).toString().trimmed(), QStringLiteral("RO123"));
        QCOMPARE(r.at(12).toString().trimmed(), QStringLiteral("NIR 7"));
    }
    // Row 1, counted from 0, is the second line, where 2.5 was typed.
    QCOMPARE(rs.randuri.at(1).at(21).toDouble(), 2.5);
    // Nothing was saved by the previews.
    QCOMPARE(unu(client_->legatura(), QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 2")).toDouble(), 0.0);

    // A stored note opened from the browser prints no partner fiscal code.
    n.setTag(QString());
    n.Unload();
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("F 10");
    n.Load();
    n.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    n.cmd_Click(2);
    // The same instance held "RO123" from the earlier note, so this also shows that the code does
    // not carry over to the next one.
    QCOMPARE(inregistrare.apeluri.last().recordseturi.value(1).randuri.at(0).at(7).toString().trimmed(), QString());
}

void TestNIR::doarTastatura()
{
    namespace vbKey = platform::forms::vbKey;
    auto &l = client_->legatura();
    NIR &n = deschideNoua();
    // The keys below go to whichever widget has the focus, which works only in a shown and active
    // window.
    QVERIFY(platform::forms::showActive(n.host()));
    n.Calendar->setSelectedDate(QDate(2009, 3, 15));
    QVERIFY(platform::forms::focusOn(n.Calendar));
    // The entry date still to choose shows its box dark grey, black once chosen.
    QCOMPARE(clienttest::culoareaCasetei(n.lblDataNIR), QColor(0x40, 0x40, 0x40));
    // Return on the calendar accepts the selected date, just as the other tests do by calling
    // VerificaDataIntrarii(), and moves the focus to the lines.
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
    QCOMPARE(n.lblDataNIR->Caption(), QStringLiteral("15/03/2009"));
    QCOMPARE(clienttest::culoareaCasetei(n.lblDataNIR), QColor(Qt::black));
    // The first line's selling price has the focus.
    platform::forms::typeText(QApplication::focusWidget(), QStringLiteral("6"));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
    QCOMPARE(LineGridDriver(*n.LiniiNir).lines().at(0).Accize(), 6.0);
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Escape);
    QVERIFY(n.frmTip->isVisibleTo(n.host()));
    // The focus lands on the first button. Up then walks through 0, 1, 2 and Down goes back 2, 1,
    // 0.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.cmd)(0)));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.cmd)(1)));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.cmd)(2)));
    {
        // The preview disables the note while it runs; the keys go on from its button after.
        platform::reports::RecordingReportFactory inregistrare;
        platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
        QCOMPARE(inregistrare.apeluri.size(), 1);
    }
    // Disabling a widget takes the focus from it, so the note has to give it back to the button
    // that started the preview, or the next keys would go astray.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.cmd)(2)));
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Down);
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.cmd)(0)));
    client_->mesaj().setDefaultAnswer(CutieMesaj::Nu);
    platform::forms::sendKey(QApplication::focusWidget(), vbKey::Return);
    QVERIFY(!n.isLoaded());
    // No only spares the products: the 6 typed from the keyboard is saved in the note's line.
    QCOMPARE(unu(l, QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE Crt = 1")).toDouble(), 6.0);
}

QTEST_MAIN(TestNIR)
#include "tst_nir.moc"
