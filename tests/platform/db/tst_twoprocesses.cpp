// Two processes on one server folder, as two workstations on one computer: while one holds a
// write transaction, the other's write waits for it (BEGIN IMMEDIATE and the busy time-out)
// and then succeeds; nothing is lost. On a PostgreSQL server the wait is for the row both
// change (a shared counter), in the server's queue. The second process is this same program started with
// "--second-writer". On a folder, a writer that sleeps waiting for the file's lock is woken by
// the other's release (the child "--sleeps-on-release").
#include "dbtestsupport.h"
#include "platform/db/legatura.h"
#include "platform/db/semnalscriere.h"
#include "platform/db/tranzactie.h"
#include "tests/fixtures/copil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <stdexcept>

using namespace platform::db;

namespace {

// The second process: announces itself, then writes in a transaction of its own and reports
// how long it waited.
int secondWriter(const QString &connectionString) {
    Legatura legatura;
    legatura.Open(connectionString);
    legatura.setCommandTimeout(30);
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    Tranzactie tranzactie(legatura);
    legatura.Execute(QStringLiteral("INSERT INTO Miscari (Cine) VALUES (?)"), {QStringLiteral("second")});
    legatura.Execute(QStringLiteral("UPDATE Contor SET N = N + 1 WHERE Id = 1"));
    tranzactie.commit();
    std::printf("waited %lld\n", static_cast<long long>(timer.elapsed()));
    return 0;
}

// A waiter for the file's lock, in another process: reads the count of ended writes, says it is
// ready, sleeps on the release signal for up to 30 s, and says how long it slept.
int sleepsOnRelease(const QString &path) {
    detail::SemnalScriere *semnal = detail::SemnalScriere::pentruFisier(path);
    if (!semnal)
        throw std::runtime_error("no release signal on this machine");
    const std::uint32_t vazut = semnal->numar();
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    semnal->asteapta(vazut, std::chrono::seconds(30));
    std::printf("slept %lld\n", static_cast<long long>(timer.elapsed()));
    return 0;
}

}  // namespace

class TestTwoProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondWriterWaitsForTheFirstAndSucceeds() {
        dbtest::TempServer server;
        server.create(QStringLiteral("ALFA_2024"),
                      {QStringLiteral("CREATE TABLE Miscari (Id INTEGER PRIMARY KEY, Cine TEXT)"),
                       QStringLiteral("CREATE TABLE Contor (Id INTEGER PRIMARY KEY, N INTEGER NOT NULL)"),
                       QStringLiteral("INSERT INTO Contor (Id, N) VALUES (1, 0)")});
        auto legatura = server.open(QStringLiteral("ALFA_2024"));

        QProcess second;
        {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Miscari (Cine) VALUES ('first')"));
            legatura->Execute(QStringLiteral("UPDATE Contor SET N = N + 1 WHERE Id = 1"));
            fixtures::pornesteCopil(second, {QStringLiteral("--second-writer"),
                                             server.connectionString(QStringLiteral("ALFA_2024"))});
            QVERIFY(second.waitForStarted());
            QVERIFY2(second.waitForReadyRead(10000), qPrintable(fixtures::despreCopil(second)));
            QCOMPARE(second.readLine().trimmed(), QByteArray("ready"));
            // Hold the write lock for a while: the other process must still be waiting.
            QVERIFY(!second.waitForFinished(800));
            tranzactie.commit();
        }
        QVERIFY2(fixtures::aIncheiatBine(second, 30000), qPrintable(fixtures::despreCopil(second)));
        const QByteArray report = second.readAll().trimmed();
        QVERIFY2(report.startsWith("waited "), report.constData());
        QVERIFY2(report.mid(7).toLongLong() >= 500, report.constData());

        auto rs = legatura->Execute(QStringLiteral("SELECT Cine FROM Miscari ORDER BY Id"));
        QCOMPARE(rs->RecordCount(), 2L);
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("first"));
        rs->MoveNext();
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("second"));
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT N FROM Contor"))->Fields(0).Value().toInt(), 2);
    }

    void aReleaseWakesTheWriterWaitingForIt_data() {
        QTest::addColumn<QString>("release");
        QTest::addColumn<bool>("wakes");
        QTest::newRow("a commit") << QStringLiteral("commit") << true;
        QTest::newRow("a rollback") << QStringLiteral("rollback") << true;
        QTest::newRow("a write of its own") << QStringLiteral("lone write") << true;
        QTest::newRow("a connection closed while writing") << QStringLiteral("close") << true;
        QTest::newRow("a read") << QStringLiteral("read") << false;
    }

    // A computer waiting for a folder's lock sleeps between its asks; every end of a write wakes
    // one sleeper at once, so a long wait ends at the next release rather than at the next pace.
    // A read holds no lock and wakes nobody.
    void aReleaseWakesTheWriterWaitingForIt() {
        if (platform::db::fakes::testePePostgres())
            QSKIP("a folder's lock; a server queues its sessions itself");
        QFETCH(QString, release);
        QFETCH(bool, wakes);
        dbtest::TempServer server;
        server.create(QStringLiteral("ALFA_2024"), {QStringLiteral("CREATE TABLE Miscari (Id INTEGER PRIMARY KEY, Cine TEXT)")});
        auto legatura = server.open(QStringLiteral("ALFA_2024"));

        QProcess sleeper;
        fixtures::pornesteCopil(sleeper, {QStringLiteral("--sleeps-on-release"), server.path(QStringLiteral("ALFA_2024"))});
        QVERIFY2(sleeper.waitForReadyRead(30000), qPrintable(fixtures::despreCopil(sleeper)));
        QCOMPARE(sleeper.readLine().trimmed(), QByteArray("ready"));
        const QString insert = QStringLiteral("INSERT INTO Miscari (Cine) VALUES ('first')");
        if (release == QLatin1String("commit") || release == QLatin1String("rollback")) {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(insert);
            if (release == QLatin1String("commit"))
                tranzactie.commit();
        } else if (release == QLatin1String("lone write")) {
            legatura->Execute(insert);
        } else if (release == QLatin1String("close")) {
            legatura->BeginTrans();
            legatura->Execute(insert);
            legatura->Close();
        } else {
            legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Miscari"));
        }
        // Asleep for up to 30 s: woken, it ends long before; not woken, it is still asleep a
        // moment later, and a write then wakes it.
        if (!wakes) {
            QVERIFY(!sleeper.waitForFinished(700));
            legatura->Execute(insert);
        }
        QVERIFY2(fixtures::aIncheiatBine(sleeper, 20000), qPrintable(fixtures::despreCopil(sleeper)));
        const QByteArray report = sleeper.readAll().trimmed();
        QVERIFY2(report.startsWith("slept ") && report.mid(6).toLongLong() < 20000, report.constData());
    }
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--second-writer") == 0)
        return fixtures::caCopil([&] { return secondWriter(QString::fromLocal8Bit(argv[2])); });
    if (argc == 3 && qstrcmp(argv[1], "--sleeps-on-release") == 0)
        return fixtures::caCopil([&] { return sleepsOnRelease(QString::fromLocal8Bit(argv[2])); });
    TestTwoProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoprocesses.moc"
