// Two processes on one server folder, as two workstations on one computer: while one holds a
// write transaction, the other's write waits for it (BEGIN IMMEDIATE and the busy time-out)
// and then succeeds; nothing is lost. On a PostgreSQL server the wait is for the row both
// change (a shared counter), in the server's queue. The second process is this same program started with
// "--second-writer".
#include "dbtestsupport.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "tests/fixtures/copil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>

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
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--second-writer") == 0)
        return fixtures::caCopil([&] { return secondWriter(QString::fromLocal8Bit(argv[2])); });
    TestTwoProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoprocesses.moc"
