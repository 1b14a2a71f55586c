// The lines collection on its own: numbering and removal, the totals every print and save
// reads, the rate factor of the currency documents and the copy the dialogs hand back.
#include "platform/linegrids/colectieranduri.h"
#include "platform/os/eroare.h"

#include <QtTest>

using platform::linegrids::ColectieRanduri;
using platform::linegrids::RandDocument;

class TestColectieRanduri : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elementOutOfRangeRaises9_data();
    void elementOutOfRangeRaises9();
    void removalMovesLaterItemsUp();
    void totals_data();
    void totals();
    void rateFactorIsNotCumulative();
    void transportIsServicesAndExpenses();
    void copyIsDetached();
    void valueFollowsItsFormula_data();
    void valueFollowsItsFormula();
};

namespace {
RandDocument *linie(ColectieRanduri &c, const QString &cod, double q, double p, double d, double tva, quint8 fel,
                    double accize = 0)
{
    return c.Adauga(c.NumarElemente() + 1, {}, cod, cod, q, p, d, tva, fel, accize, {});
}
}  // namespace

void TestColectieRanduri::elementOutOfRangeRaises9_data()
{
    QTest::addColumn<int>("indice");
    QTest::newRow("zero") << 0;
    QTest::newRow("past the end") << 3;
    QTest::newRow("negative") << -1;
}

void TestColectieRanduri::elementOutOfRangeRaises9()
{
    QFETCH(int, indice);
    ColectieRanduri c;
    linie(c, "A", 1, 1, 0, 0, 0);
    linie(c, "B", 1, 1, 0, 0, 0);
    try {
        c.Element(indice);
        QFAIL("no error");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 9);
    }
    try {
        c.Elimina(indice);
        QFAIL("no error");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 9);
    }
    QCOMPARE(c.NumarElemente(), 2);
}

void TestColectieRanduri::removalMovesLaterItemsUp()
{
    ColectieRanduri c;
    for (const char *cod : {"A", "B", "C", "D"})
        linie(c, cod, 1, 1, 0, 0, 0);
    c.Scoate(2);
    QCOMPARE(c.NumarElemente(), 3);
    QCOMPARE(c.Element(2)->CodProdus(), QStringLiteral("C"));
    // The collection does not renumber: the owner does.
    QCOMPARE(c.Element(2)->Crt(), 3);
    QVERIFY(!c.Modificat());
    // Argument 7 is the discount, 8 the VAT rate; the last text is the customs code.
    RandDocument *r = c.Adauga(9, {}, "X", "Y", 2, 10, 5, 19, 1, 0, "8501");
    QCOMPARE(r->Discount(), 5.0);
    QCOMPARE(r->Tva(), 19.0);
    QCOMPARE(r->CodVamal(), QStringLiteral("8501"));
    QCOMPARE(r->Cod(), r->CodProdus());
    QCOMPARE(r->Denumire(), QStringLiteral("Y"));
    r->setNirGenerat(true);
    QVERIFY(r->MarcajNIR());
}

void TestColectieRanduri::totals_data()
{
    QTest::addColumn<QList<QList<double>>>("linii");   // quantity, price, discount, VAT, excise per unit
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("accize");
    QTest::addColumn<double>("tva");
    QTest::newRow("empty") << QList<QList<double>>{} << 0.0 << 0.0 << 0.0;
    QTest::newRow("discount off the value") << QList<QList<double>>{{10, 100, 10, 19, 0}} << 900.0 << 0.0 << 171.0;
    QTest::newRow("VAT without the excise")
        << QList<QList<double>>{{10, 100, 0, 19, 5}, {1, 50, 0, 9, 0}} << 1050.0 << 50.0 << 180.5 + 4.5;
    QTest::newRow("negative line lowers the totals")
        << QList<QList<double>>{{2, 10, 0, 19, 0}, {-1, 10, 0, 19, 0}} << 10.0 << 0.0 << 1.9;
    // Prices of an order in euro at 4.97: each line is the cent its cell shows (4.97497 is 4.97,
    // 27.335 is 27.34), and the total is what the lines add up to, not 73.26.
    QTest::newRow("lines to the cent")
        << QList<QList<double>>{{5, 6.200075, 0, 9, 0}, {1, 27.335, 0, 9, 0}, {1, 4.97497, 0, 9, 0},
                                {1, 4.97497, 0, 9, 0}, {1, 4.97497, 0, 9, 0}}
        << 73.25 << 0.0 << 73.25 * 0.09;
    QTest::newRow("discounted line to the cent") << QList<QList<double>>{{3, 3.3333, 5, 19, 0}} << 9.50 << 0.0 << 9.5 * 0.19;
    QTest::newRow("negative half cent away from zero") << QList<QList<double>>{{-1, 0.125, 0, 0, 0}} << -0.13 << 0.0 << 0.0;
}

void TestColectieRanduri::totals()
{
    QFETCH(QList<QList<double>>, linii);
    QFETCH(double, net);
    QFETCH(double, accize);
    QFETCH(double, tva);
    ColectieRanduri c;
    for (const auto &l : linii)
        linie(c, "P", l[0], l[1], l[2], l[3], 0, l[4]);
    QCOMPARE(c.TotalNet(), net);
    QCOMPARE(c.TotalAccize(), accize);
    QVERIFY(qAbs(c.TotalTva() - tva) < 1e-9);
}

void TestColectieRanduri::rateFactorIsNotCumulative()
{
    ColectieRanduri c;
    RandDocument *r = linie(c, "P", 3, 10, 0, 19, 0);
    r->setTaxaVamala(2);
    c.SeteazaCurs(4.5);
    c.SeteazaCurs(4.5);
    QCOMPARE(r->Pret(), 45.0);
    QCOMPARE(r->Valoare(), 135.0);
    QCOMPARE(r->TaxaVamala(), 9.0);
    QCOMPARE(r->Cantitate(), 3.0);
    QCOMPARE(c.TotalNet(), 135.0);
    QCOMPARE(c.TotalTaxe(), 9.0);
    c.SeteazaCurs(1);
    QCOMPARE(r->Pret(), 10.0);
}

void TestColectieRanduri::transportIsServicesAndExpenses()
{
    ColectieRanduri c;
    linie(c, "M", 1, 100, 0, 19, 0);
    linie(c, "S", 1, 30, 0, 19, 5);
    linie(c, "E", 2, 10, 0, 19, 6);
    QCOMPARE(c.CalculeazaTransport(1000), 50.0);
    QCOMPARE(c.TotalNet(), 150.0);
}

void TestColectieRanduri::copyIsDetached()
{
    ColectieRanduri c;
    linie(c, "A", 1, 5, 0, 0, 1);
    auto copie = c.Copie();
    copie->Element(1)->setPret(7);
    copie->Elimina(1);
    QCOMPARE(c.NumarElemente(), 1);
    QCOMPARE(c.Element(1)->Pret(), 5.0);
}

// A formula may read any of the line's numbers (the stock-taking prices by the excise column):
// whichever of them is set, the value follows at once.
void TestColectieRanduri::valueFollowsItsFormula_data()
{
    QTest::addColumn<QString>("camp");
    QTest::newRow("quantity") << "cantitate";
    QTest::newRow("price") << "pret";
    QTest::newRow("discount") << "discount";
    QTest::newRow("unit price in the excise column") << "accize";
}

void TestColectieRanduri::valueFollowsItsFormula()
{
    QFETCH(QString, camp);
    ColectieRanduri c;
    c.setFormulaValoare([](const RandDocument &r) {
        return r.Cantitate() * r.pretNeconvertit() * (1 - r.Discount() / 100) + r.Cantitate() * r.Accize();
    });
    RandDocument *r = linie(c, "P", 2, 10, 50, 0, 0, 3);
    QCOMPARE(r->Valoare(), 10.0 + 6.0);
    if (camp == QLatin1String("cantitate"))
        r->setCantitate(4);
    else if (camp == QLatin1String("pret"))
        r->setPret(20);
    else if (camp == QLatin1String("discount"))
        r->setDiscount(0);
    else
        r->setAccize(5);
    QCOMPARE(r->Valoare(), r->Cantitate() * r->pretNeconvertit() * (1 - r->Discount() / 100) + r->Cantitate() * r->Accize());
}

QTEST_GUILESS_MAIN(TestColectieRanduri)
#include "tst_colectieranduri.moc"
