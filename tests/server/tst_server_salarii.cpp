// The payroll procedures: sal_calc makes one row per active employee with our simple rule and
// guards a month already calculated or with unvalidated piece-work; sal_vali validates a month;
// sal_modi recomputes an edited row unless its month and group are validated. Two computers
// calculating the same month at once end with one row per employee.
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/proc_salarii.h"
#include "server/proceduri.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/fixtures.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace platform::db;

namespace {

// Calls sal_calc over the given connection and hands back its answer. t is the month's number and
// luna its Romanian name; the callers keep the two in step by hand (1 with Ianuarie, 3 with
// Martie). The company id is fixed at 1. The tests read 0 as calculated, 1 as a month that already
// has rows and 2 as piece-work still to be validated.
int calc(Legatura &l, int t, const QString &luna)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("sal_calc"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    // The return value has to be appended first, because it is read back below as Item(0) once
    // Execute has run. A parameter put before it would be returned in its place.
    p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue, 0, QVariant()));
    p.Append(c.CreateParameter(QStringLiteral("t"), adInteger, adParamInput, 0, t));
    p.Append(c.CreateParameter(QStringLiteral("Luna"), adVarWChar, adParamInput, 50, luna));
    p.Append(c.CreateParameter(QStringLiteral("IdSoc"), adInteger, adParamInput, 0, 1));
    c.Execute();
    return p.Item(0).Value().toInt();
}

// Runs a procedure for its effect and reads no answer back. The arguments go in the order of
// valori and without names, so a caller must list them in the procedure's own order, as {"A1", 1}
// for sal_modi.
void apel(Legatura &l, const QString &procedura, const QVariantList &valori)
{
    Comanda c(&l);
    c.setCommandText(procedura);
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    // The type comes from the QVariant: a QString goes as text of size 50, anything else as an
    // integer. A double or a date put in valori would therefore be declared as adInteger.
    for (const QVariant &v : valori)
        p.Append(c.CreateParameter(QString(), v.typeId() == QMetaType::QString ? adVarWChar : adInteger, adParamInput,
                                   v.typeId() == QMetaType::QString ? 50 : 0, v));
    c.Execute();
}

QVariant scalar(Legatura &l, const QString &sql, const QVariantList &valori = {})
{
    auto rs = l.Execute(sql, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// The rows' fields joined by ':', the rows by ',' (in the statement's order).
QString randuri(Legatura &l, const QString &sql)
{
    // Two rows (PROD, 0) and (TESA, 0) come out as "PROD:0,TESA:0", and a statement without rows
    // as an empty string. The text depends on row order, so the statements compared this way carry
    // an ORDER BY.
    QStringList r;
    for (auto rs = l.Execute(sql); !rs->Eof(); rs->MoveNext()) {
        QStringList campuri;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            campuri << rs->Fields(i).Value().toString();
        r << campuri.join(QLatin1Char(':'));
    }
    return r.join(QLatin1Char(','));
}

// Runs the shared delete procedure. what selects the kind of thing deleted: the tests pass 11 with
// an employee's code and 4 with an account. The key travels in varString, while varInt is sent as
// 0.
void sterge(Legatura &l, int what, const QString &cheie)
{
    Comanda c(&l);
    c.setCommandText(QStringLiteral("Sterge"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("NumeSoc"), adVarWChar, adParamInput, 50, QStringLiteral("ALFA_2009")));
    p.Append(c.CreateParameter(QStringLiteral("what"), adInteger, adParamInput, 0, what));
    p.Append(c.CreateParameter(QStringLiteral("varInt"), adInteger, adParamInput, 0, 0));
    p.Append(c.CreateParameter(QStringLiteral("varString"), adVarWChar, adParamInput, 50, cheie));
    c.Execute();
}

// The rates and the four employees the expected figures rest on. A1 and A2 are active and hired by
// the end of January 2009. A3 is inactive. A4 starts on 1 February, so January has two rows to
// calculate and March three.
void angajati(Legatura &l)
{
    // The rates are written as an upsert because init() does not empty sal_parametri and the row
    // with Id 1 may be there from the test before. The employees are a plain insert, which counts
    // on sal_pers having been emptied.
    for (const QString &sql : {
             QStringLiteral("INSERT INTO sal_parametri (Id, CotaCASS, CotaSomaj, CotaPensie, CotaImpozit,"
                            " DeducerePersonala, SporNoapte, SporOreSup) VALUES (1, 10, 0.5, 25, 10, 0, 25, 75)"
                            " ON CONFLICT (Id) DO UPDATE SET CotaCASS = excluded.CotaCASS, CotaSomaj = excluded.CotaSomaj,"
                            " CotaPensie = excluded.CotaPensie, CotaImpozit = excluded.CotaImpozit,"
                            " DeducerePersonala = excluded.DeducerePersonala, SporNoapte = excluded.SporNoapte,"
                            " SporOreSup = excluded.SporOreSup"),
             QStringLiteral("INSERT INTO sal_pers (Cod, Nume, Prenume, GrupaMunca, Tip, Localitate, Functie, Meserie,"
                            " Departament, DataAngajarii, Salariu, Timp, Inactiv) VALUES"
                            " ('A1', 'Pop', 'Ion', 'TESA', 'Salariu Fix', 'Brasov', 'Sef', 'Ing', 'Adm', '2008-01-01', 4000, 8, 0),"
                            " ('A2', 'Dan', 'Ana', 'PROD', 'Salariu Fix', 'Brasov', 'Op', 'Lac', 'Fab', '2009-01-31', 2205, 4, 0),"
                            " ('A3', 'Vechi', 'Gelu', 'PROD', 'Salariu Fix', 'Brasov', 'Op', 'Lac', 'Fab', '2008-01-01', 3000, 8, 1),"
                            " ('A4', 'Nou', 'Radu', 'PROD', 'Salariu Fix', 'Brasov', 'Op', 'Lac', 'Fab', '2009-02-01', 3000, 8, 0)"),
         })
        l.Execute(sql);
}

}  // namespace

// server_ lives through the whole run, while l_ is opened by init() and closed by cleanup() around
// each test. Since the database outlives a test, separation between tests comes from init()
// deleting and refilling the payroll rows, not from a rollback.
class TestSalarii : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row too, so every row of calcGuards
    // starts with no payroll rows of the row before it.
    void init();
    void cleanup();
    void cleanupTestCase();

    void roundingAndWorkingDays_data();
    void roundingAndWorkingDays();
    void calculatesOneRowPerActiveEmployee();
    void fiscalYearIsTheDatabasesOwn();
    void calcGuards_data();
    void calcGuards();
    void validates();
    void recomputesAnEditedRow();
    void employeeDeletionTakesDependants();
    void accountUsedInPayrollIsKept();
    void twoComputersCalculateOnce();

private:
    // Declared before l_, so it is destroyed after it: members go in reverse order, and the
    // connection must not outlive the server it points to.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

// One server for the whole program (a PostgreSQL database takes long to make); each test starts
// from the same payroll rows, everything an earlier test wrote emptied first.
void TestSalarii::initTestCase()
{
    // Done before the first connection, since the tests call the procedures by name. The
    // registration belongs to this process; a child started by twoComputersCalculateOnce makes its
    // own in calculator().
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestSalarii::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    // The order runs from rows that refer to others towards the ones referred to: dependants
    // before employees, and accounts before their subgroups and groups. A table that a new test
    // writes to has to be added here, or its rows stay for the next test.
    for (const char *tabel : {"sal_intretinere", "sal_sal", "sal_para", "sal_acord", "sal_pers", "zConta_Plan",
                              "zContaSubGrupa", "zContaGrupa"})
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabel)));
    angajati(*l_);
}

void TestSalarii::cleanup() { l_.reset(); }

void TestSalarii::cleanupTestCase() { server_.reset(); }

// The two halves differ from rounding to the even neighbour, which would give 2 and -2 for them.
// The third row shows that a value below the half goes down.
void TestSalarii::roundingAndWorkingDays_data()
{
    QTest::addColumn<double>("suma");
    QTest::addColumn<double>("rotunjit");
    QTest::newRow("half up") << 2.5 << 3.0;
    QTest::newRow("half away from zero") << -2.5 << -3.0;
    QTest::newRow("below half") << 10.49 << 10.0;
}

void TestSalarii::roundingAndWorkingDays()
{
    QFETCH(double, suma);
    QFETCH(double, rotunjit);
    // The working days do not depend on the data row and are simply checked again with each one.
    // January 2009 starts on a Thursday and has 22 weekdays; the expected 22 means that 1 January
    // is counted although it is a public holiday. February has four full weeks, so 20.
    QCOMPARE(server::salarii::rotunjeste(suma), rotunjit);
    QCOMPARE(server::salarii::zileLucratoare(2009, 1), 22);
    QCOMPARE(server::salarii::zileLucratoare(2009, 2), 20);
}

void TestSalarii::calculatesOneRowPerActiveEmployee()
{
    QCOMPARE(calc(*l_, 1, QStringLiteral("Ianuarie")), 0);
    // The inactive one and the one hired after January are left out.
    QCOMPARE(randuri(*l_, QStringLiteral("SELECT Cod FROM sal_sal WHERE T = 1 ORDER BY Cod")), QStringLiteral("A1,A2"));
    auto rs = l_->Execute(QStringLiteral("SELECT Luna, SI, SalariuRealizat, OreLucrate, CASS, SOM, PENS, Impozit, TipContract,"
                                         " Localitatea, GrupaMunca FROM sal_sal WHERE Cod = 'A1'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("Ianuarie"));
    QCOMPARE(rs->Fields(1).Value().toDouble(), 4000.0);
    QCOMPARE(rs->Fields(2).Value().toDouble(), 4000.0);
    // The norm is the daily working time on the card times the working days of the month: 8 x 22 =
    // 176 hours. The figures for an edited row further down use the same 176.
    QCOMPARE(rs->Fields(3).Value().toDouble(), 8.0 * 22);
    // Contributions are percentages of the 4000 earned: 10 % is 400, 0.5 % is 20 and 25 % is 1000.
    // Together they make the 1420 taken off before the tax; the personal deduction is 0 in these
    // rates.
    QCOMPARE(rs->Fields(4).Value().toDouble(), 400.0);
    QCOMPARE(rs->Fields(5).Value().toDouble(), 20.0);
    QCOMPARE(rs->Fields(6).Value().toDouble(), 1000.0);
    QCOMPARE(rs->Fields(7).Value().toDouble(), 258.0);   // (4000 - 1420) x 10 %
    QCOMPARE(rs->Fields(8).Value().toString(), QStringLiteral("Salariu Fix"));
    QCOMPARE(rs->Fields(10).Value().toString(), QStringLiteral("TESA"));
    // 2205 x 0.5 % = 11.025 rounds to 11; the pension 551.25 to 551.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT SOM FROM sal_sal WHERE Cod = 'A2'")).toDouble(), 11.0);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT PENS FROM sal_sal WHERE Cod = 'A2'")).toDouble(), 551.0);
    // The calculation also leaves one validation row per work group among the employees it took,
    // not yet validated (V = 0). sal_vali and sal_modi work from these rows later.
    QCOMPARE(randuri(*l_, QStringLiteral("SELECT Grupa, V FROM sal_para WHERE T = 1 ORDER BY Grupa")),
             QStringLiteral("PROD:0,TESA:0"));
}

// The fiscal year ends the database's name (ALFA_2009), whatever the server's name holds: on
// PostgreSQL a server named with a dotted parameter. A4, hired on 2009-02-01, is left out of
// January only when the year is 2009.
void TestSalarii::fiscalYearIsTheDatabasesOwn()
{
    // On PostgreSQL the server string gets a connection parameter whose value contains a dot, so
    // cutting the string at a dot or at its end would give a wrong year. On a folder the test is
    // the plain calculation again.
    const QString server = server_->estePostgres() ? server_->dir() + QStringLiteral("?application_name=velmora.salarii")
                                                   : server_->dir();
    Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server));
    QCOMPARE(calc(l, 1, QStringLiteral("Ianuarie")), 0);
    QCOMPARE(randuri(l, QStringLiteral("SELECT Cod FROM sal_sal WHERE T = 1 ORDER BY Cod")), QStringLiteral("A1,A2"));
}

void TestSalarii::calcGuards_data()
{
    // inainte is the statement run before the calculation and raspuns the answer expected from it.
    // The piece-work rows differ in their date and in V, which shows that a row blocks the month
    // when it is dated inside it and not validated.
    QTest::addColumn<QString>("inainte");
    QTest::addColumn<int>("raspuns");
    QTest::newRow("month calculated") << QStringLiteral("INSERT INTO sal_sal (Cod, T) VALUES ('X', 1)") << 1;
    QTest::newRow("piece-work not validated") << QStringLiteral("INSERT INTO sal_acord (Data, V) VALUES ('2009-01-15', 0)") << 2;
    QTest::newRow("piece-work validated") << QStringLiteral("INSERT INTO sal_acord (Data, V) VALUES ('2009-01-15', 1)") << 0;
    QTest::newRow("piece-work of another month") << QStringLiteral("INSERT INTO sal_acord (Data, V) VALUES ('2009-02-01', 0)")
                                               << 0;
}

void TestSalarii::calcGuards()
{
    QFETCH(QString, inainte);
    QFETCH(int, raspuns);
    l_->Execute(inainte);
    // Counted after the preparing statement, so the first row starts from 1 and the others from 0.
    // The variable hides the helper function of the same name within this test.
    const QVariant randuri = scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_sal"));
    QCOMPARE(calc(*l_, 1, QStringLiteral("Ianuarie")), raspuns);
    // A refusal must leave the table as it was: an answer of 1 or 2 with new rows beside it would
    // mean that the guard ran too late.
    if (raspuns != 0)
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_sal")), randuri);
}

void TestSalarii::validates()
{
    calc(*l_, 1, QStringLiteral("Ianuarie"));
    // January has rows for two groups, PROD and TESA, and validating the month by its number marks
    // both, hence the 2.
    apel(*l_, QStringLiteral("sal_vali"), {1});
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_para WHERE T = 1 AND V = 1")).toInt(), 2);
    // A month with rows but no validation rows gets one per work group.
    l_->Execute(QStringLiteral("INSERT INTO sal_sal (Cod, Luna, GrupaMunca, T) VALUES ('A1', 'Martie', 'TESA', 3)"));
    apel(*l_, QStringLiteral("sal_vali"), {3});
    // Month, group and flag are joined into one text so that a single comparison covers all three:
    // Martie, TESA and 1. The month's name can only come from the sal_sal row, since sal_vali is
    // given just the number 3.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Luna || Grupa || V FROM sal_para WHERE T = 3")).toString(),
             QStringLiteral("MartieTESA1"));
}

void TestSalarii::recomputesAnEditedRow()
{
    // sal_modi works on a row that exists, so the month is calculated first. The edit below goes
    // straight into the table, as a screen would store it, and the procedure then derives the
    // other amounts from it.
    calc(*l_, 1, QStringLiteral("Ianuarie"));
    // Half the hours, 8 night hours, 2 days of leave, other bonuses 100.
    l_->Execute(QStringLiteral("UPDATE sal_sal SET OreLucrate = 88, OreN = 8, ZileCO = 2, AlteSporuri = 100 WHERE Cod = 'A1'"));
    apel(*l_, QStringLiteral("sal_modi"), {QStringLiteral("A1"), 1});
    auto rs = l_->Execute(QStringLiteral("SELECT SalariuRealizat, SN, IndCO, CASS, Impozit FROM sal_sal WHERE Cod = 'A1'"));
    // h = 4000 / 176; 88 h = 2000; night 8 x h x 25 % = 45.45 -> 45; leave 2 x 4000 / 22 = 363.6 -> 364.
    QCOMPARE(rs->Fields(0).Value().toDouble(), 2000.0);
    QCOMPARE(rs->Fields(1).Value().toDouble(), 45.0);
    QCOMPARE(rs->Fields(2).Value().toDouble(), 364.0);
    // The base is everything earned: 2000 for the hours, 45 for the night, 364 for the leave and
    // 100 of other bonuses, which makes 2509. The parts are already rounded when they are added.
    QCOMPARE(rs->Fields(3).Value().toDouble(), 251.0);   // 2509 x 10 % = 250.9
    // Without norm hours (working time 0 on the card, or the employee gone from the list) an
    // edit of the incentives keeps the salary earned the calculation gave.
    for (const char *sql : {"UPDATE sal_pers SET Timp = 0 WHERE Cod = 'A2'", "DELETE FROM sal_pers WHERE Cod = 'A2'"}) {
        // The order of the two statements matters: the card must exist for its working time to be
        // set to 0, and the second round then deletes it. The delete goes directly to the table,
        // so the payroll row of A2 stays and can still be edited.
        l_->Execute(QString::fromLatin1(sql));
        l_->Execute(QStringLiteral("UPDATE sal_sal SET Stimulente = 50 WHERE Cod = 'A2'"));
        apel(*l_, QStringLiteral("sal_modi"), {QStringLiteral("A2"), 1});
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT SalariuRealizat FROM sal_sal WHERE Cod = 'A2'")).toDouble(), 2205.0);
    }
    // A validated month and group is left alone.
    apel(*l_, QStringLiteral("sal_vali"), {1});
    // 176 hours would give the full 4000 if the row were recomputed. Finding 2000 still there
    // proves that sal_modi left it alone after the validation.
    l_->Execute(QStringLiteral("UPDATE sal_sal SET OreLucrate = 176 WHERE Cod = 'A1'"));
    apel(*l_, QStringLiteral("sal_modi"), {QStringLiteral("A1"), 1});
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT SalariuRealizat FROM sal_sal WHERE Cod = 'A1'")).toDouble(), 2000.0);
    // No row: nothing, no error.
    apel(*l_, QStringLiteral("sal_modi"), {QStringLiteral("NIMENI"), 1});
    // A1 exists, so the error comes from the month number and not from a missing row, which the
    // call before shows to pass in silence. The error's number is checked as well, so that another
    // failure does not count as this refusal.
    try {
        apel(*l_, QStringLiteral("sal_modi"), {QStringLiteral("A1"), 13});
        QFAIL("month 13 is no month");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, 50010);
    }
}

void TestSalarii::employeeDeletionTakesDependants()
{
    // One dependant tied to A1 by its code. The table was emptied by init(), so counting it whole
    // at the end is enough to see that the row went with the employee.
    l_->Execute(QStringLiteral("INSERT INTO sal_intretinere (Nume, Calitate, Cod) VALUES ('Copil', 'Copii > 2', 'A1')"));
    sterge(*l_, 11, QStringLiteral("A1"));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_pers WHERE Cod = 'A1'")).toInt(), 0);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_intretinere")).toInt(), 0);
}

void TestSalarii::accountUsedInPayrollIsKept()
{
    // The account needs its chain, built from the top: group 4, subgroup 42, account 427. The
    // payroll row then names the account in ContG, and that use is what must stop the deletion.
    l_->Execute(QStringLiteral("INSERT INTO zContaGrupa (Grupa) VALUES ('4')"));
    l_->Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('42', '4')"));
    l_->Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('427', 'Retineri', '42')"));
    l_->Execute(QStringLiteral("INSERT INTO sal_sal (Cod, T, ContG) VALUES ('A1', 1, '427')"));
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, sterge(*l_, 4, QStringLiteral("427")));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM zConta_Plan WHERE Cont = '427'")).toInt(), 1);
}

void TestSalarii::twoComputersCalculateOnce()
{
    l_.reset();   // the children write; this process only reads afterwards
    std::vector<std::unique_ptr<QProcess>> calculatoare;
    // Both processes are started before either is waited for, so that their calculations can
    // overlap. Waiting inside this loop would run them one after the other and test nothing about
    // two computers at once.
    for (const char *nume : {"PC-A", "PC-B"}) {
        auto p = std::make_unique<QProcess>();
        // The two arguments are the ones main() looks for; with the program's name they make argc
        // 3. The child then calculates March instead of running the tests.
        fixtures::pornesteCopil(*p, {QStringLiteral("--calc"), server_->dir()}, QString::fromLatin1(nume));
        QVERIFY(p->waitForStarted());
        calculatoare.push_back(std::move(p));
    }
    QList<int> raspunsuri;
    for (auto &p : calculatoare) {
        // The child's end is checked before its answer is read, because toInt() gives 0 for
        // missing or unreadable output and a crashed child would look like a successful
        // calculation.
        QVERIFY2(fixtures::aIncheiatBine(*p, 60000), qPrintable(fixtures::despreCopil(*p)));
        raspunsuri << p->readAllStandardOutput().trimmed().toInt();
    }
    // Which process comes first is not fixed, so the answers are sorted. {0, 1} means that one
    // calculated and the other found the month done; {0, 0} would mean that both wrote rows.
    std::sort(raspunsuri.begin(), raspunsuri.end());
    QCOMPARE(raspunsuri, (QList<int>{0, 1}));
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    // March takes A1, A2 and A4, who has started by then, but not the inactive A3. Three rows with
    // three distinct codes below mean no employee was written twice.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 3")).toInt(), 3);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT COUNT(DISTINCT Cod) FROM sal_sal WHERE T = 3")).toInt(), 3);
}

namespace {

// A second computer: calculates March and prints sal_calc's answer.
int calculator(const QString &folder)
{
    // The child is a process of its own and shares nothing registered by the parent, so it sets up
    // the procedures again before opening its connection.
    server::inregistreazaProceduri();
    Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder));
    // The parent reads standard output whole and converts it to a number. Anything else printed
    // here would make that conversion fail and give 0.
    std::printf("%d\n", calc(l, 3, QStringLiteral("Martie")));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same program is both the test and the second computer. With exactly --calc and a folder
    // it acts as the child and returns before the test object is made; any other arguments go on
    // to Qt Test.
    if (argc == 3 && QByteArray(argv[1]) == "--calc")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2])); });
    TestSalarii test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_salarii.moc"
