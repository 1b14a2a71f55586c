// The depreciation plan: the worked plans of every method as runs of equal months with their
// first and last dates, the lives the methods refuse, a degressive plan over an entry value of
// 0, and the demo's plans against what the card would write for the same assets.
#include "fixedassets/planamortizare.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/demo.h"
#include "server/proceduri.h"
#include "shell/asteptareanulabila.h"
#include "tests/fixtures/fixtures.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using fixedassets::RandPlan;
namespace Metoda = fixedassets::Metoda;

namespace {

// "12x400 12x240": the plan as runs of equal amounts.
QString rulaje(const std::vector<RandPlan> &plan)
{
    // Runs are found by exact equality of neighbouring amounts, so a difference in the last bit
    // splits a run and shows in the text. An empty plan gives an empty string.
    QStringList out;
    for (size_t i = 0; i < plan.size();) {
        // j starts at i, so the inner loop passes at least the row at i itself, and the jump to j
        // always moves forward.
        size_t j = i;
        while (j < plan.size() && plan[j].ValoareA == plan[i].ValoareA)
            ++j;
        // Fifteen significant digits print 400 and 112.5 plainly and keep 1000/36 as
        // 27.7777777777778, so an amount rounded to cents would not match.
        out << QStringLiteral("%1x%2").arg(j - i).arg(plan[i].ValoareA, 0, 'g', 15);
        i = j;
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name ending in
// _data. A failed QCOMPARE or QVERIFY leaves the current function at once, so later checks may
// rely on earlier ones.
class TestPlanAmortizare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void planuri_data();
    void planuri();
    void aflaDataMutaDataCurenta();
    void durate_data();
    void durate();
    void planInCalendar_data();
    void planInCalendar();
    void degresivaFaraValoare();
    void planurileDemoului();
    void scriereaOprita_data();
    void scriereaOprita();
};

void TestPlanAmortizare::planuri_data()
{
    QTest::addColumn<int>("metoda");
    QTest::addColumn<double>("vi");
    QTest::addColumn<double>("ani");
    QTest::addColumn<double>("uzura");
    QTest::addColumn<QDate>("dataInt");
    QTest::addColumn<QString>("asteptat");
    QTest::addColumn<QDate>("prima");
    QTest::addColumn<QDate>("ultima");

    // The month of entry into service carries no amount: an asset of 15 March starts on 30 April,
    // and its 60th row is 31 March five years later.
    QTest::newRow("linear 12000/60 from mid-March") << Metoda::Liniara << 12000.0 << 60.0 << 0.0 << QDate(2005, 3, 15)
                                                   << "60x200" << QDate(2005, 4, 30) << QDate(2010, 3, 31);
    // Five years give a linear rate of 20%, doubled to 40%. Year one takes 4800 (12x400), year two
    // 40% of the remaining 7200, which is 2880 (12x240), year three 1728 (12x144). Of the 2592
    // left, 40% would be 1036.8, less than the 1296 an even split over two years gives, so the
    // rest goes evenly as 24x108.
    QTest::newRow("degressive without wear 12000/60")
        << Metoda::DegresivaFaraUzura << 12000.0 << 60.0 << 0.0 << QDate(2005, 3, 15) << "12x400 12x240 12x144 24x108"
        << QDate(2005, 4, 30) << QDate(2010, 3, 31);
    // Eight years at a doubled rate make 25%: 2400, then 1800. The wear of 24 months cuts the plan
    // to 96 - 24 = 72 rows, so the remaining 5400 is spread over 48 months at 112.5.
    QTest::newRow("degressive with wear 9600/96 F24")
        << Metoda::DegresivaCuUzura << 9600.0 << 96.0 << 24.0 << QDate(2005, 3, 15) << "12x200 12x150 48x112.5"
        << QDate(2005, 4, 30) << QDate(2011, 3, 31);
    // Four years: the wear does not shorten the plan, coefficient 1.5.
    QTest::newRow("degressive with wear 4800/48 F12")
        << Metoda::DegresivaCuUzura << 4800.0 << 48.0 << 12.0 << QDate(2005, 3, 15) << "12x150 12x93.75 24x78.125"
        << QDate(2005, 4, 30) << QDate(2009, 3, 31);
    // Half the value falls in the first 12 months (600, or 50 a month) and the other half evenly
    // over the remaining 24.
    QTest::newRow("accelerated 1200/36") << Metoda::Accelerata << 1200.0 << 36.0 << 0.0 << QDate(2005, 3, 15)
                                         << "12x50 24x25" << QDate(2005, 4, 30) << QDate(2008, 3, 31);
    QTest::newRow("linear 1000/36 unrounded") << Metoda::Liniara << 1000.0 << 36.0 << 0.0 << QDate(2005, 3, 15)
                                              << "36x27.7777777777778" << QDate(2005, 4, 30) << QDate(2008, 3, 31);
    // The first row has to cross into the next year: December 2008 leads to January 2009.
    QTest::newRow("in service in December") << Metoda::Liniara << 1200.0 << 12.0 << 0.0 << QDate(2008, 12, 5)
                                            << "12x100" << QDate(2009, 1, 31) << QDate(2009, 12, 31);
    // The asset enters service on the 31st and the next month has only 29 days, so the row must
    // land on 29 February, not spill into March.
    QTest::newRow("in service in January of a leap year") << Metoda::Liniara << 1200.0 << 12.0 << 0.0
                                                          << QDate(2008, 1, 31) << "12x100" << QDate(2008, 2, 29)
                                                          << QDate(2009, 1, 31);
}

void TestPlanAmortizare::planuri()
{
    QFETCH(int, metoda);
    QFETCH(double, vi);
    QFETCH(double, ani);
    QFETCH(double, uzura);
    QFETCH(QDate, dataInt);
    QFETCH(QString, asteptat);
    QFETCH(QDate, prima);
    QFETCH(QDate, ultima);
    const auto plan = fixedassets::CalculeazaPlan(metoda, vi, ani, uzura, dataInt);
    // This comparison stands before front() and back() because an empty plan fails here and never
    // reaches them.
    QCOMPARE(rulaje(plan), asteptat);
    QCOMPARE(plan.front().Data, prima);
    QCOMPARE(plan.back().Data, ultima);
    // Every row the last day of the month after the one before; the rows sum to VI to the cent.
    double suma = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        QCOMPARE(plan[i].Data.day(), plan[i].Data.daysInMonth());
        if (i > 0) {
            // The day after a month's end is the first of the next month, which supplies the year,
            // month and length of the expected date: 31 January gives 1 February, hence 28 or 29
            // February.
            const QDate urmatoarea = plan[i - 1].Data.addDays(1);
            QCOMPARE(plan[i].Data, QDate(urmatoarea.year(), urmatoarea.month(), urmatoarea.daysInMonth()));
        }
        suma += plan[i].ValoareA;
    }
    // Amounts are unrounded doubles, so 36 times 1000/36 need not add up to exactly 1000. Half a
    // cent is the tolerance.
    QVERIFY2(std::fabs(suma - vi) < 0.005, qPrintable(QString::number(suma, 'f', 6)));
}

void TestPlanAmortizare::aflaDataMutaDataCurenta()
{
    // AflaData changes its argument as well as returning the date, so each call continues from the
    // previous one. From 31 January it must give 28 February, without skipping the short month.
    QDate d(2009, 12, 15);
    QCOMPARE(fixedassets::AflaData(d), QDate(2010, 1, 31));
    QCOMPARE(d, QDate(2010, 1, 31));
    QCOMPARE(fixedassets::AflaData(d), QDate(2010, 2, 28));
    QCOMPARE(fixedassets::AflaData(d), QDate(2010, 3, 31));
}

void TestPlanAmortizare::durate_data()
{
    QTest::addColumn<int>("metoda");
    QTest::addColumn<double>("ani");
    QTest::addColumn<double>("uzura");
    QTest::addColumn<bool>("potrivita");
    // A linear life may be any whole number of months, not only whole years; the next row shows
    // that a fraction of a month is refused.
    QTest::newRow("linear 7 months") << Metoda::Liniara << 7.0 << 0.0 << true;
    QTest::newRow("linear 60.5 months") << Metoda::Liniara << 60.5 << 0.0 << false;
    // The accelerated plan spreads its second half over the months after the twelfth. With 12 or
    // fewer there are none, so 13 is the shortest life accepted here.
    QTest::newRow("accelerated 12") << Metoda::Accelerata << 12.0 << 0.0 << false;
    QTest::newRow("accelerated 6") << Metoda::Accelerata << 6.0 << 0.0 << false;
    QTest::newRow("accelerated 13") << Metoda::Accelerata << 13.0 << 0.0 << true;
    // A degressive plan works in whole years and needs more than one: 12 is refused although it is
    // a whole year, and 24 passes.
    QTest::newRow("degressive 12") << Metoda::DegresivaFaraUzura << 12.0 << 0.0 << false;
    QTest::newRow("degressive 18 (not whole years)") << Metoda::DegresivaFaraUzura << 18.0 << 0.0 << false;
    QTest::newRow("degressive 24") << Metoda::DegresivaFaraUzura << 24.0 << 0.0 << true;
    QTest::newRow("degressive 30") << Metoda::DegresivaCuUzura << 30.0 << 0.0 << false;
    // What counts is the life left after wear: 96 - 18 = 78 months is six and a half years and is
    // refused, while 96 - 24 = 72 is six years. At 48 months the wear is not subtracted, so the
    // same 18 does no harm.
    QTest::newRow("wear leaves half a year") << Metoda::DegresivaCuUzura << 96.0 << 18.0 << false;
    QTest::newRow("wear of whole years") << Metoda::DegresivaCuUzura << 96.0 << 24.0 << true;
    QTest::newRow("short life: wear ignored") << Metoda::DegresivaCuUzura << 48.0 << 18.0 << true;
}

void TestPlanAmortizare::durate()
{
    QFETCH(int, metoda);
    QFETCH(double, ani);
    QFETCH(double, uzura);
    QFETCH(bool, potrivita);
    QCOMPARE(fixedassets::DurataPotrivita(metoda, ani, uzura), potrivita);
}

// A life the card accepts whose plan runs past December 9999 could never be saved: its last
// months are no dates the store keeps, and the save failed after writing every row before them.
void TestPlanAmortizare::planInCalendar_data()
{
    QTest::addColumn<int>("metoda");
    QTest::addColumn<double>("ani");
    QTest::addColumn<double>("uzura");
    QTest::addColumn<QDate>("dataInt");
    QTest::addColumn<bool>("incape");
    const QDate martie2005(2005, 3, 15);
    // April to December 2005 is 9 months, and 2006 to 9999 is 7994 years or 95928 months. Together
    // they make 95937, the longest life that fits from this start.
    QTest::newRow("linear ending in December 9999") << Metoda::Liniara << 95937.0 << 0.0 << martie2005 << true;
    QTest::newRow("linear one month longer") << Metoda::Liniara << 95938.0 << 0.0 << martie2005 << false;
    QTest::newRow("degressive life past 9999") << Metoda::DegresivaFaraUzura << 95952.0 << 0.0 << martie2005 << false;
    // 95952 months is 7996 whole years and overshoots the limit of 95937 by 15. Less 24 months of
    // wear it is 95928 and fits, so the check must use the shortened length.
    QTest::newRow("the same life shortened by wear") << Metoda::DegresivaCuUzura << 95952.0 << 24.0 << martie2005
                                                     << true;
    // The first row is January 9999, twelve rows fill that year and the thirteenth falls in
    // January 10000.
    QTest::newRow("accelerated 13 from December 9998") << Metoda::Accelerata << 13.0 << 0.0 << QDate(9998, 12, 1)
                                                       << false;
    QTest::newRow("life of a billion months") << Metoda::Liniara << 1e9 << 0.0 << martie2005 << false;
}

void TestPlanAmortizare::planInCalendar()
{
    QFETCH(int, metoda);
    QFETCH(double, ani);
    QFETCH(double, uzura);
    QFETCH(QDate, dataInt);
    QFETCH(bool, incape);
    QCOMPARE(fixedassets::PlanInCalendar(metoda, ani, uzura, dataInt), incape);
    // For the billion-month life only the count is checked; building its plan would mean a billion
    // rows in memory.
    if (ani > 1e6)
        return;
    // The count agrees with the plan itself.
    const auto plan = fixedassets::CalculeazaPlan(metoda, 1000, ani, uzura, dataInt);
    // QDate holds dates beyond 9999, so the plan can be built past the limit and its last date
    // compared.
    QCOMPARE(plan.back().Data <= QDate(9999, 12, 31), incape);
}

void TestPlanAmortizare::degresivaFaraValoare()
{
    // C++ would give infinities; the plan fails as the formulas' division does.
    for (int metoda : {Metoda::DegresivaFaraUzura, Metoda::DegresivaCuUzura}) {
        // Set only when the error carries the division-by-zero number; a plan returned normally or
        // an Eroare with another number leaves it false. The 60-month life is one both methods
        // accept, so the entry value of 0 is what fails.
        bool aruncat = false;
        try {
            fixedassets::CalculeazaPlan(metoda, 0, 60, 0, QDate(2009, 1, 1));
        } catch (const platform::Eroare &e) {
            aruncat = e.Numar == platform::err::ImpartireLaZero;
        }
        QVERIFY(aruncat);
    }
}

void TestPlanAmortizare::planurileDemoului()
{
    // Declared before the connection and the queries, so it is destroyed after them and the folder
    // is removed once the database is closed.
    QTemporaryDir dir;
    const server::DemoCreat creat = server::createDemo(dir.path(), 2009);
    server::ConexiuneFisier c(creat.caleBaza);
    QSqlQuery active(c.db());
    QVERIFY(active.exec(QStringLiteral("SELECT Cod, TipAmo, VI, Ani, Functionare, DataInt FROM mf_Coduri ORDER BY Cod")));
    // The position of each name is passed as the method number, so this order must follow the
    // values of the Metoda constants.
    const QStringList metode{QStringLiteral("Liniara"), QStringLiteral("Degresiva fara uzura"),
                             QStringLiteral("Degresiva cu uzura"), QStringLiteral("Accelerata")};
    int numar = 0;
    while (active.next()) {
        ++numar;
        const QString cod = active.value(0).toString();
        const auto asteptat = fixedassets::CalculeazaPlan(int(metode.indexOf(active.value(1).toString())),
                                                          active.value(2).toDouble(), active.value(3).toDouble(),
                                                          active.value(4).toDouble(),
                                                          QDate::fromString(active.value(5).toString(), Qt::ISODate));
        QSqlQuery plan(c.db());
        plan.prepare(QStringLiteral("SELECT Data, ValoareA FROM mf_amortizari WHERE Cod = ? ORDER BY Data"));
        plan.addBindValue(cod);
        QVERIFY(plan.exec());
        size_t i = 0;
        for (; plan.next(); ++i) {
            // Guards the indexing below when more rows are stored than computed; the size
            // comparison after the loop catches the opposite case.
            QVERIFY2(i < asteptat.size(), qPrintable(cod));
            QCOMPARE(plan.value(0).toString(), asteptat[i].Data.toString(Qt::ISODate));
            // QCOMPARE on doubles is approximate, so a tiny relative difference from storage does
            // not fail the row.
            QCOMPARE(plan.value(1).toDouble(), asteptat[i].ValoareA);
        }
        QCOMPARE(i, asteptat.size());
    }
    // Without this an empty asset table would pass, since the loop would compare nothing.
    QVERIFY(numar >= 4);
}

void TestPlanAmortizare::scriereaOprita_data()
{
    QTest::addColumn<int>("opritLa");   // the rows written when the writing is stopped; 0: never
    QTest::addColumn<QString>("pasi");
    QTest::addColumn<int>("randuri");   // plan rows stored afterwards
    // The 700 rows are written in steps of 300, so progress is reported at 300, 600 and at the
    // shorter last step, 700.
    QTest::newRow("not stopped") << 0 << "300/700 600/700 700/700" << 700;
    QTest::newRow("stopped after the first insert") << 300 << "300/700" << 0;
    // The callback is asked even after the last step, and a refusal there must still undo all 700
    // rows.
    QTest::newRow("stopped after the last insert") << 700 << "300/700 600/700 700/700" << 0;
}

void TestPlanAmortizare::scriereaOprita()
{
    QFETCH(int, opritLa);
    QFETCH(QString, pasi);
    QFETCH(int, randuri);
    fixtures::ServerDeTest server;
    server::inregistreazaProceduri();
    platform::db::Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server.dir()));
    QStringList vazute;
    bool oprita = false;
    try {
        // The transaction lives inside the try block: an exception destroys it before commit, and
        // the connection is free of it when the counts are read below.
        platform::db::Tranzactie t(l);
        // The asset goes in under the same transaction as its plan, so stopping the plan must take
        // the asset away too.
        l.Execute(QStringLiteral("INSERT INTO mf_Coduri (Cod, Descriere, TipMF, TipAmo, Ani, VI, VA, DataInt, DataA, Functionare)"
                                 " VALUES ('A1', 'Activ', 'Mijloc Fix', 'Liniara', 700, 7000, 7000, '2009-03-15',"
                                 " '2009-03-15', 0)"));
        fixedassets::ScriePlan(l, QStringLiteral("A1"),
                               fixedassets::CalculeazaPlan(Metoda::Liniara, 7000, 700, 0, QDate(2009, 3, 15)),
                               [&](int scrise, int total) {
                                   vazute << QStringLiteral("%1/%2").arg(scrise).arg(total);
                                   // Returning false asks ScriePlan to stop, which it does by
                                   // throwing the cancellation error recognised in the catch. With
                                   // opritLa 0 no count matches, so the answer is always true.
                                   return scrise != opritLa;
                               });
        t.commit();
    } catch (const platform::Eroare &e) {
        oprita = shell::AsteptareAnulabila::esteAnulare(e);
    }
    QCOMPARE(vazute.join(QLatin1Char(' ')), pasi);
    QCOMPARE(oprita, opritLa != 0);
    // Stopped: neither the asset nor any of its rows stays.
    QCOMPARE(l.Execute(QStringLiteral("SELECT count(*) FROM mf_amortizari"))->Fields(0).Value().toInt(), randuri);
    QCOMPARE(l.Execute(QStringLiteral("SELECT count(*) FROM mf_Coduri"))->Fields(0).Value().toInt(), opritLa ? 0 : 1);
}

// No widgets are needed, so the program runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestPlanAmortizare)
#include "tst_planamortizare.moc"
