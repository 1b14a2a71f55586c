// Asynchronous opens: the query runs on a worker with its own connection, the completion
// reaches the GUI thread after Open has returned (or only when a test delivers it), Cancel
// interrupts the running statement, and a recordset may go away while its query runs.
#include "dbtestsupport.h"
#include "platform/db/asyncquery.h"
#include "platform/db/legatura.h"
#include "platform/db/pgconnection.h"
#include "platform/db/tranzactie.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <functional>

using namespace platform::db;
namespace err = platform::err;


namespace {
// Never ends by itself: only an interrupt (or the time-out) stops it.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT COUNT(*) FROM n");
// ? rows (x, 'r' || x), each made slow on purpose, so a list is still being read well after its
// first block.
const QString kSlowRows = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
    " SELECT x, 'r' || x AS Nume, (WITH RECURSIVE m(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM m WHERE y < 3000)"
    " SELECT count(*) FROM m) AS Greu FROM n");
// The same with every row computed anew (the inner count depends on the row): about a
// millisecond a row, so ? rows take about ? milliseconds to read.
const QString kSlowEachRow = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
    " SELECT x, 'r' || x AS Nume, (WITH RECURSIVE m(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM m"
    " WHERE y < 3000 + 0 * x) SELECT count(*) FROM m) AS Greu FROM n");
}

// Descriptors this process holds on files of `folder` (databases, their journals).
static int openFilesIn(const QString &folder) {
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    int n = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget().startsWith(prefix))
            ++n;
    return n;
}

class TestAsync : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server;
    std::unique_ptr<Legatura> legatura;

    struct Completion {
        int status;
        Recordset *recordset;
        int error;
    };
    QList<Completion> completions;

private Q_SLOTS:
    void init() {
        server = std::make_unique<dbtest::TempServer>();
        server->create(QStringLiteral("AdmTessel"), {QStringLiteral("CREATE TABLE Societati (Nume TEXT)"),
                                                     QStringLiteral("INSERT INTO Societati VALUES ('ALFA')")});
        server->create(QStringLiteral("ALFA_2024"), {QStringLiteral("CREATE TABLE Documente (Nr INTEGER, Tip TEXT)"),
                                                     QStringLiteral("INSERT INTO Documente VALUES (1, 'F'), (2, 'F'), (3, 'A')")});
        legatura = server->open(QStringLiteral("ALFA_2024"));
        legatura->setCommandTimeout(20);  // a backstop: the tests cancel long before
        completions.clear();
        connect(legatura.get(), &Legatura::ExecuteComplete, this,
                [this](long, const platform::Eroare *e, int status, Comanda *, Recordset *rs, Legatura *) {
                    completions.append({status, rs, e ? e->Numar : 0});
                });
    }

    void cleanup() {
        detail::setFirstBlockWait(-1);
        detail::setFirstPageTurnWait(-1);
        legatura.reset();
        server.reset();
    }

    void completesAfterOpenReturns() {
        auto rs = std::make_shared<Recordset>();
        rs->Open(QStringLiteral("SELECT d.Nr, s.Nume FROM Documente d, AdmTessel.Societati s WHERE d.Tip = ? ORDER BY d.Nr"),
                 {QStringLiteral("F")}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QCOMPARE(rs->State(), adStateExecuting);
        QVERIFY(completions.isEmpty());  // never inside Open, however fast the worker is
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.at(0).status, adStatusOK);
        QCOMPARE(completions.at(0).recordset, rs.get());
        QCOMPARE(rs->State(), adStateOpen);
        QCOMPARE(rs->RecordCount(), 2L);
        QCOMPARE(rs->Fields(QStringLiteral("Nume")).Value().toString(), QStringLiteral("ALFA"));
    }

    void manualModeWaitsForDelivery() {
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset first;
        Recordset second;
        first.Open(QStringLiteral("SELECT Nr FROM Documente"), legatura.get(), adOpenStatic, adLockReadOnly,
                   adAsyncExecute);
        second.Open(QStringLiteral("SELECT Nr FROM Documente WHERE Nr > 1"), legatura.get(), adOpenStatic,
                    adLockReadOnly, adAsyncExecute);
        QTest::qWait(100);
        QCOMPARE(first.State(), adStateExecuting);  // "Executie in progres" stays testable
        QVERIFY(completions.isEmpty());
        legatura->deliverCompletions();
        QCOMPARE(completions.size(), 2);
        QCOMPARE(completions.at(0).recordset, &first);
        QCOMPARE(completions.at(1).recordset, &second);
        QCOMPARE(first.RecordCount(), 3L);
        QCOMPARE(second.RecordCount(), 2L);
    }

    void cancelInterruptsTheRunningQuery() {
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset rs;
        rs.Open(kEndless, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTest::qWait(100);  // let it start stepping
        rs.Cancel();
        QCOMPARE(rs.State(), adStateClosed);
        QElapsedTimer timer;
        timer.start();
        legatura->deliverCompletions();
        QVERIFY2(timer.elapsed() < 5000, "the worker was not interrupted");
        QCOMPARE(completions.size(), 1);
        QCOMPARE(completions.at(0).status, adStatusCancelled);
        QCOMPARE(completions.at(0).recordset, &rs);
        QCOMPARE(rs.State(), adStateClosed);
        // The recordset can be opened again at once.
        rs.Open(QStringLiteral("SELECT Nr FROM Documente"), legatura.get(), adOpenStatic, adLockReadOnly,
                adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(rs.State(), adStateOpen);
    }

    void failedQueryCompletesClosed() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Nimic"), legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QCOMPARE(rs.State(), adStateExecuting);
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.at(0).status, adStatusErrorsOccurred);
        QCOMPARE(completions.at(0).error, err::EroareSql);
        QCOMPARE(rs.State(), adStateClosed);
    }

    void workerReadsOnlyCommittedRows() {
        legatura->setAsyncMode(AsyncMode::Manual);
        Tranzactie tranzactie(*legatura);
        legatura->Execute(QStringLiteral("INSERT INTO Documente VALUES (4, 'F')"));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Nr FROM Documente"), legatura.get(), adOpenStatic, adLockReadOnly,
                adAsyncExecute);
        legatura->deliverCompletions();  // the write lock held here does not stop the reader
        QCOMPARE(rs.RecordCount(), 3L);
    }

    void recordsetDestroyedWhileItsQueryRuns() {
        auto rs = std::make_shared<Recordset>();
        rs->Open(kEndless, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTest::qWait(50);
        rs.reset();
        // Its query is stopped; nobody is told about a recordset that no longer exists.
        QElapsedTimer timer;
        timer.start();
        legatura->deliverCompletions();
        QVERIFY(timer.elapsed() < 5000);
        QTest::qWait(50);
        QVERIFY(completions.isEmpty());
        // A connection destroyed while a query runs waits for its worker.
        Recordset running;
        running.Open(kEndless, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura.reset();
        QCOMPARE(running.State(), adStateClosed);
    }

    // ---- lists that show before they are whole ----

    void completionBeforeTheLastBlockStillEndsWithEveryRow() {
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset rs;
        rs.Open(kSlowRows, {3000}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();  // the first block, not the whole list
        QCOMPARE(completions.size(), 1);
        QCOMPARE(completions.at(0).status, adStatusOK);
        QCOMPARE(rs.State(), adStateOpen);
        QVERIFY(rs.filling());
        QVERIFY(rs.hasRows());
        QCOMPARE(rs.Fields(0).Value().toLongLong(), 1LL);
        QVERIFY(rs.rows()->rowCount() < 3000);
        // The whole set's answers, waited for.
        QCOMPARE(rs.RecordCount(), 3000L);
        QVERIFY(!rs.filling());
        rs.MoveLast();
        QCOMPARE(rs.Fields(0).Value().toLongLong(), 3000LL);
        QCOMPARE(rs.Fields(1).Value().toString(), QStringLiteral("r3000"));
        QCOMPARE(completions.size(), 1);  // one completion, whatever the number of blocks
    }

    void aPageFirstThenWholeBlocksKeepEveryRowInPlace() {
        // The first block holds a screenful, the later ones many more rows each: every row reads
        // back where the statement put it across both kinds of boundary, and rows taken out or
        // added in memory move across them.
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset rs;
        rs.Open(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                               " SELECT x, 'r' || x AS Nume FROM n"),
                {2345}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(rs.State(), adStateOpen);
        const std::shared_ptr<RowStore> rows = rs.rows();
        QVERIFY(rows->firstBlockRows() < rows->blockRows());
        QCOMPARE(rs.RecordCount(), 2345L);
        const auto expect = [&](int count, const std::function<qlonglong(int)> &at) {
            QCOMPARE(rows->rowCount(), count);
            for (int r = 0; r < count; ++r)
                if (rows->value(r, 0).toLongLong() != at(r) || rows->value(r, 1).toString() != QStringLiteral("r%1").arg(at(r)))
                    QFAIL(qPrintable(QStringLiteral("row %1 reads %2").arg(r).arg(rows->value(r, 0).toLongLong())));
        };
        expect(2345, [](int r) { return qlonglong(r + 1); });
        rows->removeRow(10);
        expect(2344, [](int r) { return qlonglong(r < 10 ? r + 1 : r + 2); });
        const int added = rows->appendRow();
        rows->setValue(added, 0, qlonglong(9999));
        rows->setValue(added, 1, QStringLiteral("r9999"));
        expect(2345, [](int r) { return r == 2344 ? 9999LL : qlonglong(r < 10 ? r + 1 : r + 2); });
    }

    void readingPastTheTimeOutAfterTheFirstBlockKeepsEveryRow() {
        // The time-out bounds the wait for the first block only: a list shown goes on to its end.
        if (dbtest::onPostgres())
            QSKIP("on PostgreSQL the time-out bounds each batch the cursor fetches, never the whole reading");
        legatura->setCommandTimeout(1);
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset rs;
        QElapsedTimer t;
        t.start();
        rs.Open(kSlowEachRow, {3000}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(rs.State(), adStateOpen);
        QCOMPARE(rs.RecordCount(), 3000L);
        QVERIFY2(t.elapsed() > 1000, "the reading should outlast the time-out");
    }

    void movesAndFindWaitForTheRowsTheyReach() {
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        QFETCH(QString, how);
        Recordset rs;
        rs.Open(kSlowRows, {2000}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QVERIFY(rs.filling());
        if (how == QLatin1String("find")) {
            rs.Find(QStringLiteral("[Nume] = 'R1999'"));
            QVERIFY(!rs.Eof());
            QCOMPARE(rs.Fields(0).Value().toLongLong(), 1999LL);
            rs.Find(QStringLiteral("[Nume] = 'nimic'"));
            QVERIFY(rs.Eof());
        } else if (how == QLatin1String("walk")) {
            long n = 0;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                ++n;
            QCOMPARE(n, 2000L);
        } else {
            rs.setAbsolutePosition(1500);
            QCOMPARE(rs.Fields(0).Value().toLongLong(), 1500LL);
            rs.Move(400);
            QCOMPARE(rs.AbsolutePosition(), 1900L);
        }
    }
    void movesAndFindWaitForTheRowsTheyReach_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Find past the rows read") << QStringLiteral("find");
        QTest::newRow("MoveNext to EOF") << QStringLiteral("walk");
        QTest::newRow("AbsolutePosition and Move") << QStringLiteral("position");
    }

    // A list's first block comes as soon as its first rows can be read in the list's order (an
    // index gives them), never after the whole table was read and sorted: the row that makes
    // the statement fail sorts last, so only a reading of the whole table meets it before the
    // first block.
    void firstBlockComesBeforeTheWholeTableIsRead() {
        legatura->Execute(QStringLiteral("CREATE TABLE Liste (K INTEGER PRIMARY KEY, D INTEGER NOT NULL)"));
        legatura->Execute(QStringLiteral("CREATE INDEX Liste_D ON Liste (D)"));
        legatura->Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000)"
                                         " INSERT INTO Liste (K, D) SELECT x, CASE WHEN x = 1 THEN 99999 ELSE (x * 7919) % 20000 END FROM n"));
        legatura->Execute(QStringLiteral("ANALYZE Liste"));
        completions.clear();
        auto rs = std::make_shared<Recordset>();
        rs->Open(QStringLiteral("SELECT K, D FROM Liste WHERE 1 / (CASE WHEN D = 99999 THEN 0 ELSE 1 END) = 1 ORDER BY D"),
                 legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 20000);
        QCOMPARE(completions.first().error, 0);
        QCOMPARE(rs->State(), adStateOpen);
        QVERIFY(rs->rows()->rowCount() > 0);
        QCOMPARE(rs->Fields(QStringLiteral("D")).Value().toInt(), 0);
        rs->Close();
        QTRY_COMPARE_WITH_TIMEOUT(detail::runningAsyncQueries(), 0, 5000);
    }

    void closingWhileFillingStopsTheWorkerAndShowsNothingHalf() {
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        auto rs = std::make_shared<Recordset>();
        // Endless rows: only the cut can end the reading.
        rs->Open(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n"),
                 legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(rs->State(), adStateOpen);
        const std::shared_ptr<RowStore> shown = rs->rows();   // what a grid would hold
        int heard = -1;
        shown->addListener(this, [&](int, int to) { heard = to; });
        QVERIFY(shown->rowCount() > 0);
        rs->Close();
        QCOMPARE(shown->rowCount(), 0);
        QCOMPARE(heard, 0);
        QVERIFY(!shown->filling());
        QTRY_COMPARE_WITH_TIMEOUT(detail::runningAsyncQueries(), 0, 5000);
        shown->removeListener(this);
    }

    // A list let go without Close (a popup or grid destroyed while its rows still come in)
    // stops its worker too: nobody is left to see the rest.
    void droppedWhileFillingStopsTheWorker() {
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        {
            Recordset rs;
            rs.Open(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n"),
                    legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            legatura->deliverCompletions();
            QCOMPARE(rs.State(), adStateOpen);
            QVERIFY(rs.rows()->filling());
        }
        QTRY_COMPARE_WITH_TIMEOUT(detail::runningAsyncQueries(), 0, 5000);
    }

    // A list dropped past its first block is read in bounded batches: its worker stops at the
    // next row by itself and gives its session back, with no cancel request (a connection and a
    // server process of its own, started while the user's next list runs). A batch that is slow
    // to come is still cut by the server, after a short grace.
    void droppedListStopsWithoutACancelRequestUnlessItsBatchIsSlow_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("requests");
        QTest::newRow("fast rows") << QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n") << 0;
        // Read through a cursor as any other list (a list of a whole table's columns was read
        // as one plain statement: the planner's plan for every row, and a cancel to stop it).
        QTest::newRow("every column") << QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT * FROM n") << 0;
        // About a millisecond a row: the next batch would take seconds.
        QTest::newRow("slow rows") << QString(kSlowEachRow).replace(QLatin1String("x < ?"), QLatin1String("x < 1000000")) << 1;
    }
    void droppedListStopsWithoutACancelRequestUnlessItsBatchIsSlow() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        QFETCH(QString, sql);
        QFETCH(int, requests);
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        const int before = detail::cancelRequestsSent();
        {
            Recordset rs;
            rs.Open(sql, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            legatura->deliverCompletions();
            QCOMPARE(rs.State(), adStateOpen);
            QVERIFY(rs.rows()->filling());
        }
        QTRY_COMPARE_WITH_TIMEOUT(detail::runningAsyncQueries(), 0, 5000);
        QCOMPARE(detail::cancelRequestsSent() - before, requests);
    }

    // A list started while the last one is dropped (a header click, a new Ok while it fills)
    // never waits for a session to be opened: a new one costs a server process started and its
    // caches filled, several times the few rows the dropped list reads before it stops.
    void listAfterADroppedOneOpensNoSession() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        // Ten rows at once, then twenty of a millisecond or more each: the batch asked for after
        // the first block holds the session for a while after the list is dropped.
        Recordset dropped;
        dropped.Open(QStringLiteral("SELECT x, pg_backend_pid() AS Proces, (SELECT 1 FROM pg_sleep(CASE WHEN x > 10"
                                    " THEN 0.001 ELSE 0 END)) AS Pauza FROM generate_series(1, 30) AS g(x)"),
                     legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(dropped.State(), adStateOpen);
        QVERIFY(dropped.rows()->filling());
        const int opened = detail::sessionsOpenedByLists();
        dropped.Close();
        Recordset next;
        next.Open(QStringLiteral("SELECT pg_backend_pid() AS Proces"), legatura.get(), adOpenStatic, adLockReadOnly,
                  adAsyncExecute);
        legatura->deliverCompletions();
        QCOMPARE(next.State(), adStateOpen);
        QCOMPARE(detail::sessionsOpenedByLists(), opened);
    }

    // The session opened for the next list while the last one kept still reads a list has
    // looked up the tables of that list's columns as it opened: the next list on it waits for
    // no lookup between its first batch and its first page, where the first list's did.
    void sessionOpenedAheadHasLookedUpTheListsTables() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        legatura->setAsyncBlockRows(2);
        // All rows but the first three 3 ms each, far more of them than the test lasts: the first
        // list's session stays busy while the second list opens, however slow the machine.
        const QString sql = QStringLiteral(
            "SELECT d.Nr, d.Tip, (SELECT 1 FROM pg_sleep(CASE WHEN g.x > 1 THEN 0.003 ELSE 0 END)) AS Pauza"
            " FROM generate_series(1, 100000) AS g(x), Documente d");
        const int before = detail::lookupsBeforeFirstPage();
        Recordset first;
        first.Open(sql, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 1);
        QVERIFY(first.rows()->filling());
        Recordset second;
        second.Open(sql, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 2);
        QCOMPARE(completions.at(1).error, 0);
        QVERIFY(first.rows()->filling());   // so the second list was read on another session
        QCOMPARE(second.State(), adStateOpen);
        QCOMPARE(detail::lookupsBeforeFirstPage() - before, 1);
    }

    // On a kept session (on a folder: a kept read connection) the thread that opens a list reads
    // its first block itself when the engine gives it within a few milliseconds: the completion
    // is there at the event loop's next turn, no worker waited for. A worker reads the rest, and
    // takes over a list slower than that wait: either way every row, in order.
    void firstBlockReadWhereTheListIsOpened_data() {
        QTest::addColumn<int>("waitMs");
        QTest::newRow("answered within the wait") << 60000;
        QTest::newRow("slower than the wait") << 0;
    }
    void firstBlockReadWhereTheListIsOpened() {
        QFETCH(int, waitMs);
        legatura->setAsyncBlockRows(10);
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x, 'r' || x AS Nume"
            " FROM n ORDER BY x");
        {
            Recordset warm;   // leaves a kept session
            warm.Open(sql, {5}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            QTRY_COMPARE(completions.size(), 1);
        }
        QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        completions.clear();
        detail::setFirstBlockWait(waitMs);
        Recordset rs;
        rs.Open(sql, {2500}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QVERIFY(completions.isEmpty());
        QCoreApplication::processEvents();
        if (waitMs > 0)
            QCOMPARE(completions.size(), 1);
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.first().error, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rs.rows()->filling(), 20000);
        QCOMPARE(rs.RecordCount(), 2500L);
        for (int x = 1; x <= 2500; ++x, rs.MoveNext())
            QCOMPARE(rs.Fields(QStringLiteral("Nume")).Value().toString(), QStringLiteral("r%1").arg(x));
        QVERIFY(rs.Eof());
    }

    // A list opened again reads on the connection the last reading gave back, where its statement
    // may be kept: a table that changed shape meanwhile still gives its rows under its new columns.
    void listOpenedAgainAfterItsTableChangedShape_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("a column added") << QStringLiteral("ALTER TABLE Documente ADD COLUMN Nota TEXT DEFAULT 'x'")
                                        << QStringList{QStringLiteral("Nr"), QStringLiteral("Tip"), QStringLiteral("Nota")};
        QTest::newRow("a column dropped") << QStringLiteral("ALTER TABLE Documente DROP COLUMN Tip")
                                          << QStringList{QStringLiteral("Nr")};
    }
    void listOpenedAgainAfterItsTableChangedShape() {
        QFETCH(QString, change);
        QFETCH(QStringList, columns);
        const QString sql = QStringLiteral("SELECT * FROM Documente WHERE Nr > ? ORDER BY Nr");
        detail::setFirstBlockWait(60000);
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                legatura->Execute(change);
            QTRY_COMPARE(detail::runningAsyncQueries(), 0);
            completions.clear();
            Recordset rs;
            rs.Open(sql, {1}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            QTRY_COMPARE(completions.size(), 1);
            QCOMPARE(completions.first().error, 0);
            QTRY_VERIFY(!rs.rows()->filling());
            QStringList names;
            for (int c = 0; c < rs.Fields().Count(); ++c)
                names << rs.Fields(c).Name();
            const QStringList before{QStringLiteral("Nr"), QStringLiteral("Tip")};
            QCOMPARE(names, round == 0 ? before : columns);
            QCOMPARE(rs.RecordCount(), 2L);
            QCOMPARE(rs.Fields(0).Value().toInt(), 2);
            if (columns.size() == 3 && round == 1)
                QCOMPARE(rs.Fields(QStringLiteral("Nota")).Value().toString(), QStringLiteral("x"));
        }
    }

    // A list that writes its edits back, read again on its kept session, starts where it is
    // opened as a read-only list does (its statement, row key included, is known there by then),
    // and an edit still reaches its own row, whichever way the list was read.
    void writeBackListReadAgainWhereOpenedKeepsItsRows() {
        const QString sql = QStringLiteral("SELECT Nr, Tip FROM Documente WHERE Tip = ? ORDER BY Nr");
        detail::setFirstBlockWait(60000);
        for (int round = 0; round < 2; ++round) {
            QTRY_COMPARE(detail::runningAsyncQueries(), 0);
            completions.clear();
            auto rs = std::make_shared<Recordset>();
            rs->Open(sql, {QStringLiteral("F")}, legatura.get(), adOpenDynamic, adLockOptimistic, adAsyncExecute);
            QVERIFY(completions.isEmpty());
            QCoreApplication::processEvents();
            if (round == 1 && dbtest::onPostgres())
                QCOMPARE(completions.size(), 1);   // read on the opening thread
            QTRY_COMPARE(completions.size(), 1);
            QCOMPARE(completions.first().error, 0);
            QCOMPARE(rs->RecordCount(), 2L);
            rs->MoveLast();
            rs->Fields(QStringLiteral("Nr")).setValue(20 + round);
            rs->Update();
            rs->Close();
            Recordset check;
            check.Open(QStringLiteral("SELECT Nr || Tip FROM Documente ORDER BY Nr"), legatura.get(), adOpenStatic,
                       adLockReadOnly);
            QStringList rows;
            for (; !check.Eof(); check.MoveNext())
                rows << check.Fields(0).Value().toString();
            QCOMPARE(rows, (QStringList{QStringLiteral("1F"), QStringLiteral("3A"), QStringLiteral("%1F").arg(20 + round)}));
        }
    }

    // A reading opened not to block (the totals beside a list) leaves the opening thread at once,
    // whatever the wait a list would get there and however long its first rows take.
    void nonBlockingFetchNeverWaitsWhereOpened() {
        {
            Recordset warm;   // leaves a kept session / read connection
            warm.Open(QStringLiteral("SELECT Nr FROM Documente"), legatura.get(), adOpenStatic, adLockReadOnly,
                      adAsyncExecute);
            QTRY_COMPARE(completions.size(), 1);
        }
        QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        completions.clear();
        detail::setFirstBlockWait(60000);
        Recordset rs;
        QElapsedTimer opening;
        opening.start();
        rs.Open(kEndless, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute | adAsyncFetchNonBlocking);
        QVERIFY2(opening.elapsed() < 5000, "the opening thread waited for the rows");
        QCOMPARE(rs.State(), adStateExecuting);
        rs.Cancel();
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.first().status, adStatusCancelled);
    }

    // The rest of a list is read once the window has had its turn with the first block (its
    // binding, its first page's paint): a worker reading meanwhile slowed that page down. A
    // window busy longer than the worker waits does not hold the rest back for good. The wait is
    // set far from any binding's length either way, so no moment of the machine decides.
    void restIsReadAfterTheWindowsTurn_data() {
        QTest::addColumn<bool>("withinTheWait");
        QTest::newRow("binding within the wait") << true;
        QTest::newRow("binding longer than the wait") << false;
    }
    void restIsReadAfterTheWindowsTurn() {
        QFETCH(bool, withinTheWait);
        legatura->setAsyncBlockRows(10);
        detail::setFirstBlockWait(60000);   // the first block read where the list is opened
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x FROM n ORDER BY x");
        {
            Recordset warm;   // leaves a kept session / read connection
            warm.Open(sql, {5}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            QTRY_COMPARE(completions.size(), 1);
        }
        QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        completions.clear();
        // Within the wait: only the window's turn lets the worker go on within this test's time.
        detail::setFirstPageTurnWait(withinTheWait ? 60000 : 50);
        int readingAfterBinding = -1;
        const QMetaObject::Connection c = connect(
            legatura.get(), &Legatura::ExecuteComplete, this,
            [&](long, const platform::Eroare *, int, Comanda *, Recordset *, Legatura *) {
                // The window binding, no event taken meanwhile: briefly, or until the worker has
                // read the rest (never, were it held back for the window's turn).
                if (withinTheWait) {
                    QThread::msleep(20);
                } else {
                    const QDeadlineTimer busy(20000);
                    while (detail::runningAsyncQueries() != 0 && !busy.hasExpired())
                        QThread::msleep(1);
                }
                readingAfterBinding = detail::runningAsyncQueries();
            });
        Recordset rs;
        rs.Open(sql, {500}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 1);
        disconnect(c);
        QCOMPARE(completions.first().error, 0);
        QCOMPARE(readingAfterBinding, withinTheWait ? 1 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rs.rows()->filling(), 20000);
        QCOMPARE(rs.RecordCount(), 500L);
    }

    // A list the opening thread gave up on (a busy moment of the machine) is read by the worker
    // from its start next time; once the worker has read its first block well within the wait,
    // or at the latest at every few openings, the opening thread reads it again.
    void aListGivenUpOnceIsReadWhereOpenedAgain() {
        if (dbtest::onPostgres())
            QSKIP("a folder's lists only: a server's list is taken over where it was left");
        legatura->setAsyncBlockRows(10);
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x FROM n ORDER BY x");
        // 1: the completion was there at the event loop's next turn (read where opened); 0: not
        // yet (a worker read it); -1: the list never ended.
        const auto open = [&](int waitMs) {
            detail::setFirstBlockWait(waitMs);
            completions.clear();
            Recordset rs;
            rs.Open(sql, {500}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            QCoreApplication::processEvents();
            const bool here = completions.size() == 1;
            const bool ended = QTest::qWaitFor(
                [&] { return completions.size() == 1 && !rs.rows()->filling() && detail::runningAsyncQueries() == 0; },
                20000);
            return !ended ? -1 : here ? 1 : 0;
        };
        QVERIFY(open(60000) >= 0);   // leaves a kept read connection
        QCOMPARE(open(60000), 1);
        // Given up at once: a worker reads it anew (its completion may still be in by the next
        // turn on a quiet machine, so only the ending is certain here).
        QVERIFY(open(0) >= 0);
        QVERIFY(open(60000) >= 0);   // a worker again, from its start, well within the wait
        QCOMPARE(open(60000), 1);
        // A worker that never reads it well within the wait (a loaded machine: its wake-up and
        // the machine's other work count too) keeps it given up, yet every few openings the
        // opening thread tries it again, and reads it if it fits.
        QVERIFY(open(0) >= 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(open(1) >= 0);   // half of a 1 ms wait: no worker comes within it
        QCOMPARE(open(60000), 1);
    }

    // A connection to a company-year on a server has a session made ready for its lists as it
    // opens: its first list waits for no session of its own to be opened (40-60 ms).
    // The first list after the open, and a list opened while the last one still fills (a
    // window closed and opened again), find a session (a read connection) made ready for them.
    void listsFindAConnectionMadeReadyForThem() {
        const int opened = detail::sessionsOpenedByLists();
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Nr FROM Documente ORDER BY Nr"), legatura.get(), adOpenStatic, adLockReadOnly,
                adAsyncExecute);
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.first().error, 0);
        QCOMPARE(rs.RecordCount(), 3L);
        QCOMPARE(detail::sessionsOpenedByLists(), opened);
        if (dbtest::onPostgres())
            return;   // a dropped list's session: listAfterADroppedOneOpensNoSession
        legatura->setAsyncBlockRows(10);
        QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        Recordset filling;   // holds its connection until it is dropped, however fast the machine
        filling.Open(kSlowEachRow, {1000000}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 2);
        QVERIFY(filling.rows()->filling());
        QTRY_COMPARE(detail::runningAsyncQueries(), 1);   // the one made ready for the next is open
        Recordset next;
        next.Open(QStringLiteral("SELECT Nr FROM Documente WHERE Nr > ?"), {1}, legatura.get(), adOpenStatic,
                  adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 3);
        QCOMPARE(completions.at(2).error, 0);
        QCOMPARE(next.RecordCount(), 2L);
        QCOMPARE(detail::sessionsOpenedByLists(), opened);
    }

    // The sessions kept for lists are taken without a word to the server: one the server ended
    // while it was idle (a restart, an administrator) costs the next list nothing but a new
    // session, never an error.
    void listAfterItsKeptSessionWasEndedStillReads() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        const auto list = [&](long expected) {
            completions.clear();
            Recordset rs;
            rs.Open(QStringLiteral("SELECT Nr, Tip FROM Documente WHERE Nr >= ? ORDER BY Nr"), {2}, legatura.get(),
                    adOpenStatic, adLockReadOnly, adAsyncExecute);
            QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 20000);
            QCOMPARE(completions.first().error, 0);
            QCOMPARE(rs.State(), adStateOpen);
            QCOMPARE(rs.RecordCount(), expected);
            QCOMPARE(rs.Fields(QStringLiteral("Nr")).Value().toInt(), 2);
        };
        list(2);
        QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        const auto ended = legatura->Execute(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT pg_terminate_backend(pid, 10000) AS t FROM pg_stat_activity"
            " WHERE datname = current_database() AND pid <> pg_backend_pid()) AS s WHERE s.t"));
        QVERIFY(ended->Fields(0).Value().toInt() > 0);
        list(2);
    }

    void emptyResultIsKnownAtTheCompletion() {
        legatura->setAsyncBlockRows(10);
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Nr FROM Documente WHERE Nr > 100"), legatura.get(), adOpenStatic,
                adLockReadOnly, adAsyncExecute);
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(rs.State(), adStateOpen);
        QVERIFY(!rs.hasRows());
        QVERIFY(rs.Eof());
        QCOMPARE(rs.RecordCount(), 0L);
    }

    void twoListsInARowNeverMixTheirBlocks() {
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        Recordset rs;
        rs.Open(kSlowRows, {3000}, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        const std::shared_ptr<RowStore> first = rs.rows();
        rs.Close();
        rs.Open(QStringLiteral("SELECT x, 'B' AS Nume FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL"
                               " SELECT x + 1 FROM n WHERE x < 55) SELECT x FROM n) AS lista"),
                legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        QTest::qWait(50);   // blocks of the first list still in flight are dropped with it
        QCOMPARE(rs.RecordCount(), 55L);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            QCOMPARE(rs.Fields(1).Value().toString(), QStringLiteral("B"));
        QCOMPARE(first->rowCount(), 0);
        QCOMPARE(completions.size(), 2);
    }

    // The worker keeps its read connection for the next list, and gives it up with the user's
    // connection: lists in a row reuse it (no descriptor more per list) and a closed connection
    // leaves no file of the folder open.
    void workerConnectionsLiveAsLongAsTheUsersConnection() {
        DBTEST_SQLITE_ONLY("counts the open files of the server folder");
        legatura->setAsyncMode(AsyncMode::Manual);
        const auto list = [&](const QString &sql, long expected) {
            Recordset rs;
            rs.Open(sql, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
            legatura->deliverCompletions();
            QCOMPARE(rs.State(), adStateOpen);
            QCOMPARE(rs.RecordCount(), expected);
            QTRY_COMPARE(detail::runningAsyncQueries(), 0);
        };
        list(QStringLiteral("SELECT Nr FROM Documente"), 3);
        const int open = openFilesIn(server->folder());
        list(QStringLiteral("SELECT Nr, Tip FROM Documente WHERE Tip = 'F'"), 2);
        list(QStringLiteral("SELECT s.Nume FROM AdmTessel.Societati s"), 1);
        QCOMPARE(openFilesIn(server->folder()), open);
        Recordset cut;   // an interrupted statement leaves the connection fit for the next list
        cut.Open(kEndless, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        QTest::qWait(50);
        cut.Cancel();
        legatura->deliverCompletions();
        list(QStringLiteral("SELECT Nr FROM Documente WHERE Nr > 1"), 2);
        legatura->Close();
        QCOMPARE(openFilesIn(server->folder()), 0);
    }
};

QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
