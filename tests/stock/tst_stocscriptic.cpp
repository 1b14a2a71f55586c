// The book stock build, block by block: it tells its progress after each movement source and
// stops when asked, leaving no working table behind; its list finds each product's sums by index.
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/field.h"
#include "platform/db/structura.h"
#include "server/proceduri.h"
#include "shell/asteptareanulabila.h"
#include "stock/stocscriptic.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/planinterogare.h"

#include <QtTest>
#include <memory>

// Runs StocScriptic::listeaza on a fixture server with a product that has one receipt and one
// issue. initTestCase fills the tables once, and both tests read them through the same connection.
// pePasi repeats for each data row, recording the progress reports and stopping the build at the
// chosen block. listaCautaSumeleDupaCod watches the statements sent and inspects the query plan of
// the one that joins the sums.
class TestStocScriptic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pePasi_data();
    void pePasi();
    void listaCautaSumeleDupaCod();

private:
    std::unique_ptr<fixtures::ServerDeTest> server_;
    // Declared after server_, so it is destroyed first and the connection goes before the server
    // it was opened on.
    std::unique_ptr<platform::db::Legatura> l_;
};

void TestStocScriptic::initTestCase()
{
    server_ = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    l_ = std::make_unique<platform::db::Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    // Parents go in before the rows that name them: group, subgroup, product, then slips and their
    // lines. Both slips fall in February, before the 1 March asked for by the tests, and give 5 -
    // 2 = 3. The conflict clause on StatisticaProduse forces Pump to 2.5 and empties the stored
    // stock and price even if the row already exists.
    for (const char *sql : {
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('T', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
             " VALUES (1, 'Bon', 'Bon Consum', '371', 2) ON CONFLICT DO NOTHING",
             "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G') ON CONFLICT DO NOTHING",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G') ON CONFLICT DO NOTHING",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA, Inactiv)"
             " VALUES ('X1', 'Produs', 'T', 'S', 19, 0)",
             "INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, Pump) VALUES ('X1', 3, 1, 2.5)"
             " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET Pump = excluded.Pump,"
             " [SI Luna Cantitativ] = NULL, [Stoc Cantitativ] = NULL, PretDescarcare = NULL",
             "INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES"
             " ('B1', '2009-02-01', 1, 1, 2), ('B2', '2009-02-10', 1, 1, 3)",
             "INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt) VALUES"
             " ('B1', 'X1', 'Produs', 5, 1, 1), ('B2', 'X1', 'Produs', 2, 1, 1)",
         }) {
        try {
            l_->Execute(QString::fromLatin1(sql));
        } catch (const platform::Eroare &e) {
            // QFAIL returns from initTestCase, and Qt Test then runs none of the test functions,
            // so they never work on half-filled tables.
            QFAIL(qPrintable(e.Descriere + QLatin1Char(' ') + e.Detaliu + QLatin1Char(' ') + QLatin1String(sql)));
        }
    }
}

void TestStocScriptic::pePasi_data()
{
    QTest::addColumn<int>("opritLa");   // the block after which the build is stopped; 0: never
    QTest::addColumn<QString>("pasi");
    QTest::newRow("not stopped") << 0 << "1/12 2/12 3/12 4/12 5/12 6/12 7/12 8/12 9/12 10/12 11/12";
    QTest::newRow("stopped after the third source") << 3 << "1/12 2/12 3/12";
    // Gives the same reports as the row that is not stopped, since 11/12 is the last one; only the
    // cancellation tells the two apart.
    QTest::newRow("stopped after the last source") << 11 << "1/12 2/12 3/12 4/12 5/12 6/12 7/12 8/12 9/12 10/12 11/12";
}

void TestStocScriptic::pePasi()
{
    QFETCH(int, opritLa);
    QFETCH(QString, pasi);
    stock::StocScriptic s(*l_);
    QStringList vazute;
    bool oprita = false;
    QList<stock::LinieStocScriptic> linii;
    try {
        linii = s.listeaza(1, QDate(2009, 3, 1), false, {}, [&](int facute, int total) {
            vazute << QStringLiteral("%1/%2").arg(facute).arg(total);
            // Returning false asks for the stop. With opritLa 3, reports 1 and 2 return true and 3
            // returns false; with 0 no report matches, as they start at 1.
            return facute != opritLa;
        });
    } catch (const platform::Eroare &e) {
        // A stop arrives as an exception of the same type as a real failure. A real failure leaves
        // oprita false, so the stopped rows fail on the comparison below, and the row that is not
        // stopped fails on its empty list.
        oprita = shell::AsteptareAnulabila::esteAnulare(e);
    }
    QCOMPARE(vazute.join(QLatin1Char(' ')), pasi);
    QCOMPARE(oprita, opritLa != 0);
    if (!oprita) {
        QCOMPARE(linii.size(), 1);
        QCOMPARE(linii.first().stoc, 3.0);   // 5 received, 2 issued
        QCOMPARE(linii.first().pret, 2.5);
    }
    // Checked after both endings, on the connection that the next data row will use again.
    QVERIFY(!platform::db::tabelTemporarExista(*l_, QStringLiteral("InvTemp")));
}

// The list joins every product to the gathered sums. On a folder whose statistics were taken
// while it held few products (a new company, grown since its last maintenance), the engine read
// the sums whole for each product: a depot of 100,000 products never finished.
void TestStocScriptic::listaCautaSumeleDupaCod()
{
    if (l_->motor() != platform::db::Motor::SQLite)
        QSKIP("PostgreSQL plans the join by hash");
    // Takes the statistics while the fixture is still small, which reproduces the misleading row
    // counts described above.
    l_->Execute(QStringLiteral("ANALYZE main"));
    struct PlanulListei : platform::db::StatementObserver {
        platform::db::Legatura &l;
        QString plan;
        bool inPlan = false;
        explicit PlanulListei(platform::db::Legatura &l_) : l(l_) {}
        void beforeStatement(const QString &sql, const QVariantList &valori) override
        {
            // planul receives this same connection, so a statement it runs there with the same
            // join would come back here; inPlan stops that recursion.
            if (inPlan || !sql.contains(QLatin1String("JOIN InvTemp")))
                return;
            inPlan = true;
            plan = fixtures::planul(l, sql, valori);
            inPlan = false;
        }
    } observator(*l_);
    l_->addStatementObserver(&observator);
    // Created after observator, so it runs first on every way out, including a failed check, and
    // the connection never keeps a pointer to a destroyed observer.
    const auto scoate = qScopeGuard([&] { l_->removeStatementObserver(&observator); });
    const auto linii = stock::StocScriptic(*l_).listeaza(1, QDate(2009, 3, 1), false, {}, {});
    QCOMPARE(linii.size(), 1);
    // In SQLite's plan text SEARCH means a lookup through an index or key, while SCAN means
    // reading the whole table. If no statement held the join, the plan stays empty and this fails
    // too.
    QVERIFY2(observator.plan.contains(QLatin1String("SEARCH i USING")), qPrintable(observator.plan));
}

QTEST_GUILESS_MAIN(TestStocScriptic)
#include "tst_stocscriptic.moc"
