// The lines collection on its own: numbering and removal, the totals every print and save
// reads, the rate factor of the currency documents and the copy the dialogs hand back.
#include "platform/linegrids/colectieranduri.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QtTest>

using platform::linegrids::ColectieRanduri;
using platform::linegrids::RandDocument;

class TestColectieRanduri : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elementOutOfRangeRaises9_data();
    void elementOutOfRangeRaises9();
    void removalMovesLaterItemsUp();
    void lineFoundAgainByItsMark();
    void totals_data();
    void totals();
    void rateFactorIsNotCumulative();
    void transportIsServicesAndExpenses();
    void copyIsDetached();
    void valueFollowsItsFormula_data();
    void valueFollowsItsFormula();
    void valueIsTheCentItsTextRoundsTo_data();
    void valueIsTheCentItsTextRoundsTo();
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

// A line held across changes of the lines is found where it went, and a removed one is found
// nowhere, also when a new line is made in its place (often in its very memory).
void TestColectieRanduri::lineFoundAgainByItsMark()
{
    ColectieRanduri c;
    for (const char *cod : {"A", "B", "C"})
        linie(c, cod, 1, 1, 0, 0, 0);
    const quint64 b = c.Element(2)->Marca();
    const quint64 a = c.Element(1)->Marca();
    c.Insereaza(1);
    QCOMPARE(c.Pozitia(b), 3);
    c.Elimina(3);
    c.Insereaza(3);
    QCOMPARE(c.Pozitia(b), 0);
    QCOMPARE(c.Pozitia(a), 2);
    c.Goleste();
    c.Insereaza(1);
    QCOMPARE(c.Pozitia(a), 0);
    // A copy keeps the marks, so a dialog's copy of the lines names the same lines.
    const quint64 nou = c.Element(1)->Marca();
    QCOMPARE(c.Copie()->Pozitia(nou), 1);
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
    QTest::newRow("all four at once") << "toate";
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
    else if (camp == QLatin1String("accize"))
        r->setAccize(5);
    else
        r->setValori(4, 20, 0, 5);
    QCOMPARE(r->Valoare(), r->Cantitate() * r->pretNeconvertit() * (1 - r->Discount() / 100) + r->Cantitate() * r->Accize());
}

// The value is the cent the product's 15-digit text rounds to, half a cent away from zero,
// however it is worked out: the cases sit on and beside half cents, where the double and its
// text fall on different sides, and at the sizes where the text runs out of decimals.
void TestColectieRanduri::valueIsTheCentItsTextRoundsTo_data()
{
    QTest::addColumn<double>("cantitate");
    QTest::addColumn<double>("pret");
    QTest::addColumn<double>("discount");
    QTest::newRow("half cent stored just under") << 1.0 << 77.90475 << 0.0;   // 77.90474999999999...
    QTest::newRow("half cent stored just over") << 1.0 << 1.005 << 0.0;
    QTest::newRow("half cent from the product") << 3.0 << 0.335 << 0.0;
    QTest::newRow("negative half cent") << -1.0 << 2.675 << 0.0;
    QTest::newRow("rounds to a negative zero") << -1.0 << 0.004 << 0.0;
    QTest::newRow("discount to a half cent") << 1.0 << 0.45 << 90.0;
    QTest::newRow("zero quantity") << 0.0 << 12.5 << 0.0;
    QTest::newRow("negative zero") << -0.0 << 12.5 << 0.0;
    QTest::newRow("large, cents kept") << 1.0 << 98765432109.125 << 0.0;
    QTest::newRow("past the text's cents") << 1.0 << 1234567890123.455 << 0.0;
    QTest::newRow("tiny") << 1e-300 << 1.0 << 0.0;
}

void TestColectieRanduri::valueIsTheCentItsTextRoundsTo()
{
    QFETCH(double, cantitate);
    QFETCH(double, pret);
    QFETCH(double, discount);
    const auto dinText = [](double q, double p, double d) {
        return platform::os::formatVB((1 - d / 100) * q * p, QStringLiteral("0.00")).toDouble();
    };
    const double asteptat = dinText(cantitate, pret, discount);
    const double valoare = ColectieRanduri::ValoareNeta(cantitate, pret, discount);
    QCOMPARE(valoare, asteptat);
    QCOMPARE(std::signbit(valoare), std::signbit(asteptat));
    // And the prices around this one, a thousandth of a cent apart, with a few quantities.
    for (int k = -600; k <= 600; ++k)
        for (const double q : {1.0, 3.0, 7.0, -2.0, 0.001}) {
            const double p = pret + k * 1e-5;
            if (ColectieRanduri::ValoareNeta(q, p, discount) != dinText(q, p, discount))
                QFAIL(qPrintable(QStringLiteral("%1 x %2 less %3%").arg(q, 0, 'g', 17).arg(p, 0, 'g', 17).arg(discount)));
        }
}

QTEST_GUILESS_MAIN(TestColectieRanduri)
#include "tst_colectieranduri.moc"
