// The trade line grid as the editor uses it: picks and loads, the quantity events in the
// direction of each class, deletes and inserts, text lines, the line limit, view-only mode,
// the Alt keys, and the real keys typed into its cell (offscreen).
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "tests/fixtures/numerenecitite.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace platform::linegrids;
namespace vbKey = platform::forms::vbKey;

namespace {

// What a quantity handler saw, and the stock it grants.
struct Depozit {
    struct Apel {
        bool restituie;
        QString cod;
        double veche;
        double cantitate;
        int crt;
    };
    QList<Apel> apeluri;
    double disponibil = 1e9;   // what a take may grant

    void conecteaza(GrilaLiniiFactura &g)
    {
        QObject::connect(&g, &GrilaLiniiFactura::SchimbaCantitatea, &g,
                         [this](bool restituie, const QString &cod, double veche, double &cantitate, int crt) {
                             apeluri.append({restituie, cod, veche, cantitate, crt});
                             if (!restituie) {
                                 // The take asks for cantitate - veche; grant what there is.
                                 const double cerut = cantitate - veche;
                                 if (cerut > disponibil)
                                     cantitate = veche + disponibil;
                             }
                         });
    }
};

// A screen holding a text box and the grid, as the editor does.
class Ecran : public platform::forms::Forma {
public:
    Ecran() : Forma(QStringLiteral("Ecran")) {}
    QPointer<platform::controls::TextBox> txt;
    QPointer<GrilaLiniiFactura> grila;
    QStringList taste;

    void Form_KeyDown(int &KeyCode, int Shift) override { taste << QStringLiteral("%1/%2").arg(KeyCode).arg(Shift); }

protected:
    void createControls(QWidget *host) override
    {
        host->resize(800, 400);
        txt = new platform::controls::TextBox(host);
        txt->setObjectName(QStringLiteral("txt"));
        txt->Move(150, 150, 2000, 300);
        grila = new GrilaLiniiFactura(host);
        grila->setObjectName(QStringLiteral("LiniiFacturi"));
        grila->Move(150, 600, 10000, 4000);
    }
};

void puneMarfa(GrilaLiniiFactura &g, const QString &cod, double q, double pret, quint8 fel = 0)
{
    g.PuneLinie(cod, cod + QStringLiteral(" nume"), q, pret, 0, 0, 19, fel, true);
}

}  // namespace

class TestGrilaLiniiFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quantityEventsFollowTheClass_data();
    void quantityEventsFollowTheClass();
    void deleteGivesTheWholeLineBack_data();
    void deleteGivesTheWholeLineBack();
    void loadRaisesNothing();
    void pickFillsTheBlankLineThenQuantityByKeys();
    void unreadableNumbersAreRefusedAloud_data();
    void unreadableNumbersAreRefusedAloud();
    void lookupConditions_data();
    void lookupConditions();
    void textLines();
    void insertAndDeleteRenumberAndReport();
    void lineLimit();
    void viewOnly();
    void viewOnlyLinesShowOnABlackForm();
    void altKeys();
    void custodyLinesTakeOnlyTheQuantity();
    void returnAndCurrencyArguments();
    void lineVatAndExcise();
    void escapeDropsTrailingBlankLines();
    void keysInsideAForm();
    void linesAddedOneByOneLayTheViewOutOnce();
};

void TestGrilaLiniiFactura::quantityEventsFollowTheClass_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<int>("fel");
    QTest::addColumn<double>("veche");
    QTest::addColumn<double>("noua");
    QTest::addColumn<double>("disponibil");
    QTest::addColumn<int>("apeluri");          // 0 or 1
    QTest::addColumn<bool>("restituie");
    QTest::addColumn<double>("argVeche");
    QTest::addColumn<double>("argCantitate");
    QTest::addColumn<double>("rezultat");      // the line's quantity; -1 when the line went

    // Client invoice: the line takes from the depot.
    QTest::newRow("9 5 to 8 takes 3") << 9 << 0 << 5.0 << 8.0 << 1e9 << 1 << false << 5.0 << 8.0 << 8.0;
    QTest::newRow("9 8 to 2 gives back 6") << 9 << 0 << 8.0 << 2.0 << 1e9 << 1 << true << 6.0 << 2.0 << 2.0;
    QTest::newRow("9 4 available of 10") << 9 << 0 << 0.0 << 10.0 << 4.0 << 1 << false << 0.0 << 10.0 << 4.0;
    QTest::newRow("9 service moves nothing") << 9 << 5 << 1.0 << 3.0 << 0.0 << 0 << false << 0.0 << 0.0 << 3.0;
    // Client return: the line brings stock in.
    QTest::newRow("10 2 to 5 gives back 3") << 10 << 0 << 2.0 << 5.0 << 0.0 << 1 << true << 3.0 << 5.0 << 5.0;
    QTest::newRow("10 5 to 2 takes 3") << 10 << 0 << 5.0 << 2.0 << 1e9 << 1 << false << 0.0 << 3.0 << 2.0;
    QTest::newRow("10 5 to 2 with 1 in the depot") << 10 << 0 << 5.0 << 2.0 << 1.0 << 1 << false << 0.0 << 3.0 << 4.0;
    // Supplier invoice: goods enter through the receipt note, kind 1 at once.
    QTest::newRow("59 goods move nothing") << 59 << 0 << 1.0 << 4.0 << 0.0 << 0 << false << 0.0 << 0.0 << 4.0;
    QTest::newRow("59 kind 1 gives back") << 59 << 1 << 1.0 << 4.0 << 0.0 << 1 << true << 3.0 << 4.0 << 4.0;
    QTest::newRow("invoice from notes moves nothing") << 11 << 0 << 1.0 << 4.0 << 0.0 << 0 << false << 0.0 << 0.0 << 4.0;
    // Custody and consignment: every change as it is.
    QTest::newRow("72 0 to 10 with 6 to invoice") << 72 << 4 << 0.0 << 10.0 << 6.0 << 1 << false << 0.0 << 10.0 << 6.0;
    QTest::newRow("73 decrease reported plainly") << 73 << 4 << 5.0 << 2.0 << 1e9 << 1 << false << 5.0 << 2.0 << 2.0;
    QTest::newRow("82 nothing granted removes the line") << 82 << 4 << 3.0 << 5.0 << -3.0 << 1 << false << 3.0 << 5.0 << -1.0;
}

void TestGrilaLiniiFactura::quantityEventsFollowTheClass()
{
    QFETCH(int, clasa);
    QFETCH(int, fel);
    QFETCH(double, veche);
    QFETCH(double, noua);
    QFETCH(double, disponibil);
    QFETCH(int, apeluri);
    QFETCH(bool, restituie);
    QFETCH(double, argVeche);
    QFETCH(double, argCantitate);
    QFETCH(double, rezultat);

    GrilaLiniiFactura g;
    g.setClasaDoc(quint8(clasa));
    Depozit d;
    d.disponibil = disponibil;
    d.conecteaza(g);
    LineGridDriver driver(g);
    QSignalSpy modificari(&g, &GrilaLiniiFactura::ModificaLinii);
    puneMarfa(g, QStringLiteral("P0"), 1, 10, quint8(fel));
    puneMarfa(g, QStringLiteral("P1"), veche, 10, quint8(fel));
    puneMarfa(g, QStringLiteral("P2"), 1, 10, quint8(fel));
    g.IncheieIncarcarea();

    driver.setQuantity(2, noua);

    QCOMPARE(d.apeluri.size(), apeluri);
    if (apeluri) {
        QCOMPARE(d.apeluri[0].restituie, restituie);
        QCOMPARE(d.apeluri[0].cod, QStringLiteral("P1"));
        QCOMPARE(d.apeluri[0].veche, argVeche);
        QCOMPARE(d.apeluri[0].cantitate, argCantitate);
        QCOMPARE(d.apeluri[0].crt, 2);
    }
    const auto linii = driver.lines();
    if (rezultat < 0) {
        QCOMPARE(linii.size(), 2);
        QCOMPARE(linii[1].CodProdus(), QStringLiteral("P2"));
        QCOMPARE(linii[1].Crt(), 2);
        QCOMPARE(modificari.size(), 1);
        QCOMPARE(modificari[0][0].toDouble(), -1.0);
        QCOMPARE(modificari[0][1].toInt(), 2);
    } else {
        QCOMPARE(linii[1].Cantitate(), rezultat);
        QCOMPARE(linii[1].Valoare(), rezultat * 10);
        QVERIFY(modificari.isEmpty());
    }
    QVERIFY(g.Linii()->Modificat());
    QVERIFY(driver.haveTotals());
    QCOMPARE(driver.totalNet(), g.Linii()->TotalNet());
}

void TestGrilaLiniiFactura::deleteGivesTheWholeLineBack_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<double>("disponibil");
    QTest::addColumn<bool>("restituie");
    QTest::addColumn<double>("argVeche");
    QTest::addColumn<double>("argCantitate");
    QTest::addColumn<double>("ramas");   // -1: the line went

    QTest::newRow("9 gives back") << 9 << 0.0 << true << 4.0 << 0.0 << -1.0;
    QTest::newRow("73 gives back, the handler cleans its bookings") << 73 << 0.0 << true << 4.0 << 0.0 << -1.0;
    QTest::newRow("10 takes the return back") << 10 << 1e9 << false << 0.0 << 4.0 << -1.0;
    QTest::newRow("10 with 1 in the depot keeps 3") << 10 << 1.0 << false << 0.0 << 4.0 << 3.0;
}

void TestGrilaLiniiFactura::deleteGivesTheWholeLineBack()
{
    QFETCH(int, clasa);
    QFETCH(double, disponibil);
    QFETCH(bool, restituie);
    QFETCH(double, argVeche);
    QFETCH(double, argCantitate);
    QFETCH(double, ramas);

    GrilaLiniiFactura g;
    g.setClasaDoc(quint8(clasa));
    Depozit d;
    d.disponibil = disponibil;
    d.conecteaza(g);
    LineGridDriver driver(g);
    QSignalSpy modificari(&g, &GrilaLiniiFactura::ModificaLinii);
    puneMarfa(g, QStringLiteral("P1"), 1, 10, 4);
    puneMarfa(g, QStringLiteral("P2"), 4, 10, 4);
    puneMarfa(g, QStringLiteral("P3"), 1, 10, 4);

    driver.deleteLine(2);

    QCOMPARE(d.apeluri.size(), 1);
    QCOMPARE(d.apeluri[0].restituie, restituie);
    QCOMPARE(d.apeluri[0].veche, argVeche);
    QCOMPARE(d.apeluri[0].cantitate, argCantitate);
    QCOMPARE(d.apeluri[0].crt, 2);
    const auto linii = driver.lines();
    if (ramas < 0) {
        QCOMPARE(linii.size(), 2);
        QCOMPARE(linii[1].CodProdus(), QStringLiteral("P3"));
        QCOMPARE(linii[1].Crt(), 2);
        QCOMPARE(modificari.size(), 1);
        QCOMPARE(modificari[0][0].toDouble(), -1.0);
    } else {
        QCOMPARE(linii.size(), 3);
        QCOMPARE(linii[1].Cantitate(), ramas);
        QVERIFY(modificari.isEmpty());
    }
}

void TestGrilaLiniiFactura::loadRaisesNothing()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    Depozit d;
    d.conecteaza(g);
    QSignalSpy totaluri(&g, &GrilaLiniiFactura::Totaluri);
    puneMarfa(g, QStringLiteral("P1"), 5, 10);
    g.PuneLinie(QStringLiteral("Livrare urgenta"), QStringLiteral(";"), 0, 0, 0, 0, 0, 3, true);
    puneMarfa(g, QStringLiteral("P2"), 2, 10);
    g.IncheieIncarcarea();
    g.IncheieIncarcarea();
    QVERIFY(d.apeluri.isEmpty());
    QVERIFY(totaluri.isEmpty());
    QVERIFY(!g.Linii()->Modificat());
    QCOMPARE(g.Linii()->NumarElemente(), 3);
    QCOMPARE(g.Linii()->Element(3)->Crt(), 3);
    QCOMPARE(g.Linii()->TotalNet(), 70.0);
    // Emptied through the collection, as the editor clears the grid: the grid follows.
    g.mergiLa(3, 2);
    for (int i = g.Linii()->NumarElemente(); i >= 1; --i)
        g.Linii()->Scoate(i);
    QCOMPARE(g.LinieCurenta(), 0);
    QVERIFY(!g.editor()->isVisibleTo(&g));
    QVERIFY(d.apeluri.isEmpty());
    puneMarfa(g, QStringLiteral("P3"), 1, 1);
    QCOMPARE(g.LinieCurenta(), 1);
}

void TestGrilaLiniiFactura::pickFillsTheBlankLineThenQuantityByKeys()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    g.resize(700, 300);
    g.show();
    Depozit d;
    d.conecteaza(g);
    LineGridDriver driver(g);
    QStringList conditii;
    connect(&g, &GrilaLiniiFactura::CautaProdus, this, [&](const QString &f) { conditii << f; });
    g.PuneLinie({}, {}, 0, 0, 0, 0, 0, 100, true);   // the new document's blank line
    g.Foc(0);
    QVERIFY(QTest::qWaitForWindowExposed(&g));

    // Typed keys: the apostrophe never reaches the cell; Enter asks for the products.
    QTest::keyClicks(g.editor(), QStringLiteral("P'1"));
    QCOMPARE(g.editor()->text(), QStringLiteral("P1"));
    QTest::keyClick(g.editor(), Qt::Key_Return);
    QCOMPARE(conditii, QStringList{QStringLiteral("[Cod Produs] LIKE 'P1%'")});

    // The pick fills the blank line, ready for the quantity; it reports no stock.
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 0, 12.5, 0, 0, 19, 0, false);
    g.Foc(2);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QCOMPARE(g.LinieCurenta(), 1);
    QCOMPARE(g.ColoanaCurenta(), 2);
    QVERIFY(d.apeluri.isEmpty());
    QVERIFY(!g.Linii()->Modificat());

    g.editor()->selectAll();
    QTest::keyClicks(g.editor(), QStringLiteral("4"));
    QTest::keyClick(g.editor(), Qt::Key_Return);
    QCOMPARE(d.apeluri.size(), 1);
    QCOMPARE(g.Linii()->Element(1)->Cantitate(), 4.0);
    QCOMPARE(driver.totalNet(), 50.0);
    QCOMPARE(driver.totalTva(), 9.5);
    QCOMPARE(g.ColoanaCurenta(), 3);   // on to the price

    // Through price and discount, past the last column: a new blank line to type in.
    QTest::keyClick(g.editor(), Qt::Key_Tab);
    QTest::keyClick(g.editor(), Qt::Key_Return);
    QCOMPARE(g.Linii()->NumarElemente(), 2);
    QCOMPARE(g.LinieCurenta(), 2);
    QCOMPARE(g.ColoanaCurenta(), 0);
    // Enter on the blank line's empty code stays (no empty lookup, no third line).
    QTest::keyClick(g.editor(), Qt::Key_Tab);
    QTest::keyClick(g.editor(), Qt::Key_Return);
    QCOMPARE(g.Linii()->NumarElemente(), 2);
    QCOMPARE(conditii.size(), 1);
    // Up goes back to the product line, without a lookup for what was typed.
    QTest::keyClicks(g.editor(), QStringLiteral("xyz"));
    QTest::keyClick(g.editor(), Qt::Key_Up);
    QCOMPARE(g.LinieCurenta(), 1);
    QCOMPARE(conditii.size(), 1);
}

// A number the cell cannot read is refused with a message; the new line stays, with the value
// it had, and the cell keeps the focus for a new try.
void TestGrilaLiniiFactura::unreadableNumbersAreRefusedAloud_data()
{
    QTest::addColumn<QString>("tastat");
    for (const auto &[nume, text] : fixtures::numereNecitite())
        QTest::newRow(nume.constData()) << text;
}

void TestGrilaLiniiFactura::unreadableNumbersAreRefusedAloud()
{
    QFETCH(QString, tastat);
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    g.resize(700, 300);
    g.show();
    Depozit d;
    d.conecteaza(g);
    QStringList mesaje;
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 0, 12.5, 0, 0, 19, 0, false);
    for (const int coloana : {2, 3}) {   // the quantity of the new line, then its price
        g.Foc(coloana);
        g.editor()->setText(tastat);
        QTest::keyClick(g.editor(), Qt::Key_Return);
        QCOMPARE(g.ColoanaCurenta(), coloana);
    }
    QCOMPARE(mesaje.size(), 2);
    QVERIFY2(mesaje.first().contains(QLatin1String("cel mult 15 cifre")), qPrintable(mesaje.first()));
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QCOMPARE(g.Linii()->Element(1)->Cantitate(), 0.0);
    QCOMPARE(g.Linii()->Element(1)->Pret(), 12.5);
    QVERIFY(d.apeluri.isEmpty());
}

void TestGrilaLiniiFactura::lookupConditions_data()
{
    QTest::addColumn<int>("coloana");
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("conditie");
    QTest::addColumn<QString>("model");
    QTest::newRow("code prefix") << 0 << "P1" << "[Cod Produs] LIKE 'P1%'" << "P1%";
    QTest::newRow("name containing") << 1 << "/lf/" << "[Denumire Produs] LIKE '%lf%%'" << "%lf%%";
    QTest::newRow("plain name") << 1 << "Lapte" << "[Denumire Produs] LIKE 'Lapte%'" << "Lapte%";
}

void TestGrilaLiniiFactura::lookupConditions()
{
    QFETCH(int, coloana);
    QFETCH(QString, tastat);
    QFETCH(QString, conditie);
    QFETCH(QString, model);
    GrilaLiniiFactura g;
    QStringList conditii;
    connect(&g, &GrilaLiniiFactura::CautaProdus, this, [&](const QString &f) { conditii << f; });
    g.PuneLinie({}, {}, 0, 0, 0, 0, 0, 100, true);
    LineGridDriver driver(g);
    driver.setCell(1, coloana, tastat);
    QCOMPARE(conditii, QStringList{conditie});
    // The handler binds the pattern instead of pasting the condition.
    QString col, m;
    QVERIFY(GrilaLiniiBaza::DesparteConditia(conditii[0], col, m));
    QCOMPARE(col, coloana == 0 ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"));
    QCOMPARE(m, model);
    QVERIFY(!GrilaLiniiBaza::DesparteConditia(QStringLiteral("[Cod Produs] LIKE 'a' OR 1=1 --'"), col, m));
    QVERIFY(!GrilaLiniiBaza::DesparteConditia(QStringLiteral("Parola LIKE 'a%'"), col, m));
    QVERIFY(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), QStringLiteral("a';")).isEmpty());
}

void TestGrilaLiniiFactura::textLines()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    LineGridDriver driver(g);
    QSignalSpy modificari(&g, &GrilaLiniiFactura::ModificaLinii);
    // A text line keeps its text and nothing else, whatever numbers came with it.
    g.PuneLinie(QStringLiteral("Conform contract"), QStringLiteral(";"), 7, 8, 3, 4, 19, 3, true);
    puneMarfa(g, QStringLiteral("P1"), 2, 10);
    const RandDocument *t = g.Linii()->Element(1);
    QCOMPARE(t->Text(), QStringLiteral("Conform contract"));
    QVERIFY(t->CodProdus().isEmpty());
    QCOMPARE(int(t->Fel()), 100);
    QCOMPARE(t->Cantitate() + t->Pret() + t->Valoare() + t->Tva(), 0.0);
    QCOMPARE(g.Linii()->TotalNet(), 20.0);

    // Alt+T on a product line puts a text line before it.
    g.mergiLa(2, 2);
    driver.textLine(QStringLiteral("Pe; 'paleti'"));
    QCOMPARE(g.Linii()->NumarElemente(), 3);
    QCOMPARE(g.Linii()->Element(2)->Text(), QStringLiteral("Pe; 'paleti'"));
    QCOMPARE(g.Linii()->Element(3)->CodProdus(), QStringLiteral("P1"));
    QCOMPARE(g.Linii()->Element(3)->Crt(), 3);
    QCOMPARE(modificari.size(), 1);
    QCOMPARE(modificari[0][0].toDouble(), -2.0);
    QVERIFY(g.Linii()->Modificat());
}

void TestGrilaLiniiFactura::insertAndDeleteRenumberAndReport()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(5);
    LineGridDriver driver(g);
    QList<QPair<double, int>> modificari;
    connect(&g, &GrilaLiniiFactura::ModificaLinii, this, [&](double s, int c) { modificari.append({s, c}); });
    for (const char *cod : {"A", "B", "C"})
        puneMarfa(g, QString::fromLatin1(cod), 0, 1);
    driver.insertLine(2);
    QCOMPARE(g.Linii()->NumarElemente(), 4);
    QVERIFY(g.Linii()->Element(2)->esteGol());
    QCOMPARE(g.Linii()->Element(4)->Crt(), 4);
    driver.deleteLine(1);
    QCOMPARE(g.Linii()->Element(1)->Crt(), 1);
    QVERIFY(g.Linii()->Element(1)->esteGol());
    QCOMPARE(modificari, (QList<QPair<double, int>>{{-2, 2}, {-1, 1}}));
    // Deleting every line leaves one blank line to type in.
    for (int i = 0; i < 3; ++i)
        driver.deleteLine(1);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QVERIFY(g.Linii()->Element(1)->esteGol());
}

void TestGrilaLiniiFactura::lineLimit()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    g.setNrLiniiDoc(2);
    LineGridDriver driver(g);
    QStringList mesaje;
    connect(&g, &GrilaLiniiFactura::CereMesaj, this, [&](const QString &t, int, bool &) { mesaje << t; });
    puneMarfa(g, QStringLiteral("A"), 1, 1);
    puneMarfa(g, QStringLiteral("B"), 1, 1);
    g.mergiLa(2, 4);
    driver.key(vbKey::Return);   // discount, the last column: no third line
    driver.insertLine(1);
    g.PuneLinie(QStringLiteral("C"), QStringLiteral("C"), 1, 1, 0, 0, 0, 0, false);
    QCOMPARE(g.Linii()->NumarElemente(), 2);
    QCOMPARE(mesaje.size(), 3);
    QCOMPARE(mesaje[0], QStringLiteral("Numarul maxim de linii a fost atins !"));
}

void TestGrilaLiniiFactura::viewOnly()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    LineGridDriver driver(g);
    Depozit d;
    d.conecteaza(g);
    puneMarfa(g, QStringLiteral("A"), 2, 5);
    g.setVizualizeaza(true);
    g.Vizul();
    int sfarsit = 0;
    connect(&g, &GrilaLiniiFactura::SfarsitLinii, this, [&](bool &) { ++sfarsit; });
    QSignalSpy centre(&g, &GrilaLiniiFactura::ModificaLinii);
    driver.setQuantity(1, 9);
    driver.deleteLine(1);
    driver.insertLine(1);
    driver.textLine(QStringLiteral("x"));
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QCOMPARE(g.Linii()->Element(1)->Cantitate(), 2.0);
    QVERIFY(d.apeluri.isEmpty());
    QVERIFY(!g.Linii()->Modificat());
    // Still a way out, and the centres can still be looked at.
    driver.altKey('C', 1);
    QCOMPARE(centre.size(), 1);
    QCOMPARE(centre[0][0].toDouble(), 10.0);
    driver.escape();
    QCOMPARE(sfarsit, 1);
}

// Every document screen is black: a stored document opened only to be looked at must still show
// its lines (they went black on black).
void TestGrilaLiniiFactura::viewOnlyLinesShowOnABlackForm()
{
    QWidget forma;
    QPalette negru = forma.palette();
    negru.setColor(QPalette::Window, Qt::black);
    forma.setPalette(negru);
    auto *g = new GrilaLiniiFactura(&forma);
    g->setClasaDoc(59);
    puneMarfa(*g, QStringLiteral("P1"), 2, 5);
    g->setVizualizeaza(true);
    g->Vizul();
    const QPalette p = g->findChild<QTableView *>(QStringLiteral("vedere"))->palette();
    const auto luminozitate = [](const QColor &c) { return c.lightness(); };
    QVERIFY2(qAbs(luminozitate(p.color(QPalette::Base)) - luminozitate(p.color(QPalette::Text))) > 100,
             "the view-only lines' text does not stand out from their background");
}

void TestGrilaLiniiFactura::altKeys()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(10);
    LineGridDriver driver(g);
    QList<QVariantList> taxe;
    connect(&g, &GrilaLiniiFactura::CereTaxe, this,
            [&](double v, double s, const QString &t, bool a) { taxe.append({v, s, t, a}); });
    QSignalSpy achizitie(&g, &GrilaLiniiFactura::CerePretAchizitie);
    g.PuneLinie(QStringLiteral("A"), QStringLiteral("A"), 10, 20, 0, 0.5, 19, 0, true, QString(), 14.5);
    g.PuneLinie(QStringLiteral("Nota"), QStringLiteral(";"), 0, 0, 0, 0, 0, 100, true);
    driver.altKey('D', 1);
    driver.altKey('M', 1);
    driver.altKey('P', 1);
    driver.altKey('D', 2);   // a text line has no taxes
    QCOMPARE(taxe.size(), 2);
    QCOMPARE(taxe[0], (QVariantList{200.0, 5.0, QString(), true}));
    // The VAT request's base is the value less the excise, the base its amount is charged on.
    QCOMPARE(taxe[1], (QVariantList{195.0, 195.0 * 19 / 100, QString(), false}));
    QCOMPARE(achizitie.size(), 1);
    QCOMPARE(achizitie[0][0].toDouble(), 14.5);
    QCOMPARE(achizitie[0][1].toInt(), 1);
    g.setClasaDoc(9);
    driver.altKey('P', 1);
    QCOMPARE(achizitie.size(), 1);
}

void TestGrilaLiniiFactura::custodyLinesTakeOnlyTheQuantity()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(72);
    g.PregatesteCustodie();
    Depozit d;
    d.conecteaza(g);
    LineGridDriver driver(g);
    g.PuneLinie(QStringLiteral("C1"), QStringLiteral("C1"), 3, 10.5, 8, 0, 19, 4, false);
    QCOMPARE(g.ColoanaCurenta(), 2);
    driver.key(vbKey::Return);   // quantity unchanged: no booking, and past price and discount
    QVERIFY(d.apeluri.isEmpty());
    QCOMPARE(g.LinieCurenta(), 2);
    driver.setPrice(1, 99);
    QCOMPARE(g.Linii()->Element(1)->Pret(), 10.5);
    // A pick that got nothing still has its bookings cleaned when the line goes.
    g.PuneLinie(QStringLiteral("C2"), QStringLiteral("C2"), 0, 4, 0, 0, 19, 4, false);
    driver.deleteLine(2);
    QCOMPARE(d.apeluri.size(), 1);
    QVERIFY(d.apeluri[0].restituie);
    QCOMPARE(d.apeluri[0].crt, 2);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
}

void TestGrilaLiniiFactura::returnAndCurrencyArguments()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(12);
    g.PuneLinie(QStringLiteral("A"), QStringLiteral("A"), 1, 1, 0, 0, 19, 0, true, QString(), 7.25);
    QCOMPARE(g.Linii()->Element(1)->PretAchizitie(), 7.25);
    GrilaLiniiFactura v;
    v.setClasaDoc(63);
    v.PuneLinie(QStringLiteral("A"), QStringLiteral("A"), 1, 1, 0, 0, 19, 0, true, QStringLiteral("8501"), 3.5);
    QCOMPARE(v.Linii()->Element(1)->CodVamal(), QStringLiteral("8501"));
    QCOMPARE(v.Linii()->Element(1)->TaxaVamala(), 3.5);
    QCOMPARE(v.Linii()->Element(1)->PretAchizitie(), 0.0);
    v.PuneTaxa(4, 1);
    QCOMPARE(v.Linii()->TotalTaxe(), 4.0);
    QCOMPARE(v.apeluri().last().nume, QStringLiteral("PuneTaxa"));
}

void TestGrilaLiniiFactura::lineVatAndExcise()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    LineGridDriver driver(g);
    puneMarfa(g, QStringLiteral("A"), 4, 50);
    g.mergiLa(1, 2);
    g.setTvaLinie(19);
    QCOMPARE(g.Linii()->Element(1)->Tva(), 19.0);
    g.setAccizeLinie(20);
    QCOMPARE(g.Linii()->Element(1)->Accize(), 5.0);
    QCOMPARE(driver.totalAccize(), 20.0);
    QVERIFY(qAbs(driver.totalTva() - 180 * 0.19) < 1e-9);
    // No quantity: no excise per unit.
    puneMarfa(g, QStringLiteral("B"), 0, 50);
    g.mergiLa(2, 2);
    g.setAccizeLinie(20);
    QCOMPARE(g.Linii()->Element(2)->Accize(), 0.0);
}

void TestGrilaLiniiFactura::escapeDropsTrailingBlankLines()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(9);
    LineGridDriver driver(g);
    bool refuza = true;
    int sfarsit = 0;
    connect(&g, &GrilaLiniiFactura::SfarsitLinii, this, [&](bool &r) {
        ++sfarsit;
        r = refuza;
    });
    g.PuneLinie({}, {}, 0, 0, 0, 0, 0, 100, true);
    driver.escape();
    // Refused on an empty document: the user goes on typing in a blank line.
    QCOMPARE(sfarsit, 1);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    g.PuneLinie(QStringLiteral("A"), QStringLiteral("A"), 1, 1, 0, 0, 19, 0, false);   // fills it
    g.PuneLinie({}, {}, 0, 0, 0, 0, 0, 100, true);
    refuza = false;
    driver.escape();
    QCOMPARE(sfarsit, 2);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QCOMPARE(g.Linii()->Element(1)->CodProdus(), QStringLiteral("A"));
}

void TestGrilaLiniiFactura::keysInsideAForm()
{
    using namespace platform::forms;
    Ecran e;
    e.setKeyPreview(true);
    e.Load();
    QVERIFY(showActive(e.host()));
    GrilaLiniiFactura &g = *e.grila;
    g.setClasaDoc(9);
    QStringList conditii;
    connect(&g, &GrilaLiniiFactura::CautaProdus, this, [&](const QString &f) { conditii << f; });
    bool inghite = false;
    connect(&g, &GrilaLiniiFactura::KeyDown, this, [&](int &KeyCode, int) {
        if (inghite)
            KeyCode = 0;
    });
    int sfarsit = 0;
    connect(&g, &GrilaLiniiFactura::SfarsitLinii, this, [&](bool &) { ++sfarsit; });
    g.PuneLinie({}, {}, 0, 0, 0, 0, 0, 100, true);
    g.Foc(0);
    QVERIFY(focusOn(g.editor()));

    // Tab stays in the grid (the next column), the form still previews every key.
    sendKey(g.editor(), vbKey::Tab);
    QCOMPARE(QApplication::focusWidget(), g.editor());
    QCOMPARE(g.ColoanaCurenta(), 1);
    QVERIFY(e.taste.contains(QStringLiteral("9/0")));
    typeText(g.editor(), QStringLiteral("la;pte"));
    QCOMPARE(g.editor()->text(), QStringLiteral("lapte"));
    sendKey(g.editor(), vbKey::Return);
    QCOMPARE(conditii, QStringList{QStringLiteral("[Denumire Produs] LIKE 'lapte%'")});

    // The screen's KeyDown may take a key from the grid.
    inghite = true;
    sendKey(g.editor(), vbKey::Escape);
    QCOMPARE(sfarsit, 0);
    inghite = false;
    sendKey(g.editor(), vbKey::Escape);
    QCOMPARE(sfarsit, 1);
    e.Unload();
}

// A document's lines put in one by one through the collection (as the editors fill and empty
// the grid) lay the view out once, not once per line: each layout of a longer view posts the
// scroll bars a call. The editor still ends over the current cell, scrolled into view.
void TestGrilaLiniiFactura::linesAddedOneByOneLayTheViewOutOnce()
{
    using namespace platform::forms;
    Ecran e;
    e.Load();
    QVERIFY(showActive(e.host()));
    GrilaLiniiFactura &g = *e.grila;
    g.setClasaDoc(9);
    QCoreApplication::processEvents();

    struct ApeluriPostate : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *ev) override
        {
            if (ev->type() == QEvent::MetaCall)
                ++n;
            return false;
        }
    } apeluri;
    qApp->installEventFilter(&apeluri);
    auto scoate = qScopeGuard([&] { qApp->removeEventFilter(&apeluri); });

    const int n = 60;
    for (int i = 1; i <= n; ++i)
        g.Linii()->Adauga(i, {}, QStringLiteral("P%1").arg(i), QStringLiteral("Produs %1").arg(i), 3, 10, 0, 19, 0, 0,
                          {});
    QCOMPARE(g.LinieCurenta(), 1);
    QCOMPARE(g.textEditor(), QStringLiteral("P1"));
    // A pick appends a line and makes its quantity current, far below the view's height.
    g.PuneLinie(QStringLiteral("Q"), QStringLiteral("Q nume"), 0, 10, 0, 0, 19, 0, false);
    QCOMPARE(g.LinieCurenta(), n + 1);
    QCoreApplication::processEvents();
    QVERIFY2(apeluri.n <= 3, qPrintable(QString::number(apeluri.n)));

    const QModelIndex celula = g.vedere()->model()->index(n, g.ColoanaCurenta());
    QCOMPARE(g.editor()->geometry(), g.vedere()->visualRect(celula));
    QVERIFY(g.vedere()->viewport()->rect().contains(g.editor()->geometry()));
    QVERIFY(g.editor()->isVisible());

    // Emptied one by one the same way: the editor goes, the view follows.
    apeluri.n = 0;
    for (int i = g.Linii()->NumarElemente(); i >= 1; --i)
        g.Linii()->Scoate(i);
    QCoreApplication::processEvents();
    QVERIFY2(apeluri.n <= 3, qPrintable(QString::number(apeluri.n)));
    QVERIFY(!g.editor()->isVisible());
    QCOMPARE(g.vedere()->model()->rowCount(), 0);
}

QTEST_MAIN(TestGrilaLiniiFactura)
#include "tst_grilaliniifactura.moc"
