// The receipt note's line grid: lines put in with their mark-up, the selling price typed (and
// the net selling value after it), the totals, the lines fixed by the caller (no key adds or removes one), view-only mode and the
// end of the lines (offscreen).
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireceptie.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace platform::linegrids;
namespace vbKey = platform::forms::vbKey;

class TestGrilaLiniiReceptie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adaos_data();
    void adaos();
    void liniiSiTotaluri();
    void umplereInBloc();
    void pretulDeVanzareTastat();
    void tasteleNuSchimbaLiniile();
    void vizualizareSiSfarsit();
};

void TestGrilaLiniiReceptie::adaos_data()
{
    QTest::addColumn<double>("achizitie");
    QTest::addColumn<double>("vanzare");
    QTest::addColumn<double>("procent");
    QTest::newRow("a quarter over") << 4.0 << 5.0 << 25.0;
    QTest::newRow("sold at cost") << 2.0 << 2.0 << 0.0;
    QTest::newRow("no selling price yet") << 2.0 << 0.0 << -100.0;
    QTest::newRow("no purchase price") << 0.0 << 7.0 << 100.0;
}

void TestGrilaLiniiReceptie::adaos()
{
    QFETCH(double, achizitie);
    QFETCH(double, vanzare);
    QFETCH(double, procent);
    QCOMPARE(GrilaLiniiReceptie::Adaos(achizitie, vanzare), procent);
}

void TestGrilaLiniiReceptie::liniiSiTotaluri()
{
    GrilaLiniiReceptie g;
    QSignalSpy totaluri(&g, &GrilaLiniiReceptie::Totaluri);
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 5);
    g.PuneLinie(QStringLiteral("P2"), QStringLiteral("Paine"), 3, 2, 0);
    LineGridDriver d(g);
    const auto linii = d.lines();
    QCOMPARE(linii.size(), 2);
    QCOMPARE(linii[1].Crt(), 2);
    QCOMPARE(linii[0].Pret(), 4.0);
    QCOMPARE(linii[0].Accize(), 5.0);
    QCOMPARE(linii[0].Discount(), 25.0);
    QCOMPARE(linii[0].Valoare(), 50.0);   // the net selling value: 10 x 5
    QCOMPARE(linii[1].Accize(), 0.0);
    QVERIFY(!g.Linii()->Modificat());
    QCOMPARE(totaluri.size(), 2);
    QCOMPARE(totaluri.last().at(0).toDouble(), 46.0);       // 10 x 4 + 3 x 2
    QCOMPARE(totaluri.last().at(1).toDouble(), 10.0 - 6.0);  // 10 x (5 - 4) + 3 x (0 - 2)
}

void TestGrilaLiniiReceptie::umplereInBloc()
{
    // The same lines put in one by one and inside a (nested) fill: the fill raises the totals
    // once, at its end, with the same sums, and the view shows every line then.
    GrilaLiniiReceptie unulCateUnul, inBloc;
    QSignalSpy totaluri(&inBloc, &GrilaLiniiReceptie::Totaluri);
    const auto pune = [](GrilaLiniiReceptie &g) {
        g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 5);
        g.PuneLinie(QStringLiteral("P2"), QStringLiteral("Paine"), 3, 2, 0);
        g.PuneLinie(QStringLiteral("P3"), QStringLiteral("Unt"), 1, 8, 10);
    };
    pune(unulCateUnul);
    {
        const GrilaLiniiBaza::UmplereInBloc umplere(&inBloc);
        {
            const GrilaLiniiBaza::UmplereInBloc interioara(&inBloc);
            pune(inBloc);
        }
        QCOMPARE(totaluri.size(), 0);
        QVERIFY(inBloc.inUmplere());
    }
    QVERIFY(!inBloc.inUmplere());
    QCOMPARE(totaluri.size(), 1);
    QCOMPARE(totaluri.last().at(0).toDouble(), 54.0);                 // 10 x 4 + 3 x 2 + 1 x 8
    QCOMPARE(totaluri.last().at(1).toDouble(), 10.0 - 6.0 + 2.0);
    QCOMPARE(inBloc.vedere()->model()->rowCount(), 3);
    QCOMPARE(inBloc.LinieCurenta(), unulCateUnul.LinieCurenta());
    LineGridDriver a(unulCateUnul), b(inBloc);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.lines()[i].Crt(), a.lines()[i].Crt());
        QCOMPARE(b.lines()[i].Discount(), a.lines()[i].Discount());
        QCOMPARE(b.lines()[i].Valoare(), a.lines()[i].Valoare());
    }
    QCOMPARE(inBloc.editor()->text(), unulCateUnul.editor()->text());
    // A fill with nothing put in raises nothing.
    { const GrilaLiniiBaza::UmplereInBloc gol(&inBloc); }
    QCOMPARE(totaluri.size(), 1);
}

void TestGrilaLiniiReceptie::pretulDeVanzareTastat()
{
    GrilaLiniiReceptie g;
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 5);
    QSignalSpy totaluri(&g, &GrilaLiniiReceptie::Totaluri);
    LineGridDriver d(g);
    g.Porneste();
    QCOMPARE(g.coloana(g.ColoanaCurenta()).camp, GrilaLiniiBaza::Camp::Accize);
    d.setCell(1, g.ColoanaCurenta(), QStringLiteral("6"));
    QCOMPARE(d.lines()[0].Accize(), 6.0);
    QCOMPARE(d.lines()[0].Discount(), 50.0);
    // The net selling value column follows the typed price.
    int valoare = -1;
    for (int c = 0; c < g.NumarColoane(); ++c)
        if (g.coloana(c).camp == GrilaLiniiBaza::Camp::Valoare)
            valoare = c;
    QVERIFY(valoare >= 0);
    QCOMPARE(g.coloana(valoare).titlu, QStringLiteral("Valoare Neta Vanzare"));
    QVERIFY(!g.coloana(valoare).editabila);
    QCOMPARE(g.vedere()->model()->index(0, valoare).data().toString(),
             QStringLiteral("60.00"));
    QCOMPARE(totaluri.size(), 1);
    QCOMPARE(totaluri.last().at(1).toDouble(), 20.0);
    QVERIFY(g.Linii()->Modificat());
    // Quantity and purchase price come from the document: typing into them changes nothing.
    d.setQuantity(1, 99);
    d.setPrice(1, 1);
    QCOMPARE(d.lines()[0].Cantitate(), 10.0);
    QCOMPARE(d.lines()[0].Pret(), 4.0);
}

void TestGrilaLiniiReceptie::tasteleNuSchimbaLiniile()
{
    GrilaLiniiReceptie g;
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 5);
    g.PuneLinie(QStringLiteral("P2"), QStringLiteral("Paine"), 3, 2, 3);
    LineGridDriver d(g);
    g.Porneste();
    d.deleteLine(1);
    d.insertLine(1);
    d.key(vbKey::A + 19, platform::forms::AltMask);   // Alt+T
    // Enter on the last line's selling price: no new blank line after it.
    d.setCell(2, g.ColoanaCurenta(), QStringLiteral("3.5"));
    d.key(vbKey::Return);
    const auto linii = d.lines();
    QCOMPARE(linii.size(), 2);
    QCOMPARE(linii[0].CodProdus(), QStringLiteral("P1"));
    QCOMPARE(linii[1].Accize(), 3.5);
}

void TestGrilaLiniiReceptie::vizualizareSiSfarsit()
{
    GrilaLiniiReceptie g;
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 4, 5);
    QSignalSpy sfarsit(&g, &GrilaLiniiReceptie::SfarsitLinii);
    LineGridDriver d(g);
    g.setVizualizeaza(true);
    g.Vizul();
    g.Porneste();
    d.setCell(1, g.ColoanaCurenta(), QStringLiteral("9"));
    QCOMPARE(d.lines()[0].Accize(), 5.0);
    d.escape();
    QCOMPARE(sfarsit.size(), 1);
    // Suspended while the command frame is up: no key reaches the lines.
    g.Activeaza(false);
    d.escape();
    QCOMPARE(sfarsit.size(), 1);
}

QTEST_MAIN(TestGrilaLiniiReceptie)
#include "tst_grilaliniireceptie.moc"
