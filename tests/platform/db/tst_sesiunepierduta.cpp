// A connection whose server session ends under it (the server restarted, the session was
// terminated), as a PostgreSQL client meets it: the statement that meets the loss reports it
// naming the server, a transaction open at that moment leaves nothing written and refuses to go
// on without its owner's rollback, and the next statement opens a new session by itself, with
// its search path, kept statements and time-out as before.
#include "dbtestsupport.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"

#include <QTest>

using namespace platform::db;
namespace err = platform::err;

class TestSesiunePierduta : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server;
    std::unique_ptr<Legatura> legatura;

    // Ends the connection's server session from another one, as a restart does, and waits until
    // it is gone.
    void terminaSesiunea() {
        const int pid = legatura->Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt();
        const QString failure = dbtest::runOnServer(
            server->databaseName(), QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The error `action` raised, checked to be the lost-session report naming the server.
    void cerePierdere(const std::function<void()> &action) {
        try {
            action();
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, err::EroareConectare);
            QVERIFY2(e.Descriere.startsWith(QStringLiteral("Legatura cu serverul %1 s-a pierdut.").arg(server->folder())),
                     qPrintable(e.Descriere));
            return;
        }
        QFAIL("the lost session went unreported");
    }

    int randuri() {
        return legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Miscari"))->Fields(0).Value().toInt();
    }

private Q_SLOTS:
    void init() {
        if (!dbtest::onPostgres())
            QSKIP("PostgreSQL only: a server session that ends under the client");
        server = std::make_unique<dbtest::TempServer>();
        server->create(QStringLiteral("AdmTessel"), {QStringLiteral("CREATE TABLE Societati (IdSoc INTEGER PRIMARY KEY, Nume TEXT)"),
                                                     QStringLiteral("INSERT INTO Societati VALUES (1, 'ALFA SRL')")});
        server->create(QStringLiteral("ALFA_2024"), {QStringLiteral("CREATE TABLE Miscari (Id INTEGER PRIMARY KEY, Cine TEXT)")});
        legatura = server->open(QStringLiteral("ALFA_2024"));
    }

    void cleanup() {
        legatura.reset();
        server.reset();
    }

    // Reported once, then the same statements run on a new session: the kept statement is
    // prepared again, the company's and the catalogue's tables are found unqualified, and the
    // command time-out is in force again.
    void theNextStatementOpensANewSession() {
        legatura->setCommandTimeout(7);
        const QString citire = QStringLiteral("SELECT Cine FROM Miscari WHERE Id = ?");
        legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (1, 'inainte')"));
        QCOMPARE(legatura->Execute(citire, {1})->Fields(0).Value().toString(), QStringLiteral("inainte"));
        const int inainte = legatura->Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt();

        terminaSesiunea();
        cerePierdere([&] { legatura->Execute(citire, {1}); });

        QCOMPARE(legatura->State(), adStateOpen);
        QCOMPARE(legatura->Execute(citire, {1})->Fields(0).Value().toString(), QStringLiteral("inainte"));
        QVERIFY(legatura->Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt() != inainte);
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT Nume FROM Societati"))->Fields(0).Value().toString(),
                 QStringLiteral("ALFA SRL"));
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT current_setting('statement_timeout')"))->Fields(0).Value().toString(),
                 QStringLiteral("7s"));
        legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (2, 'dupa')"));
        QCOMPARE(randuri(), 2);
    }

    // A transaction open when the session ends: whether a statement or the commit meets the
    // loss, what it wrote is gone, later statements of the same save are refused (never run on
    // their own on a new session), and after its rollback the next save works.
    void aTransactionCutShortWritesNothing_data() {
        QTest::addColumn<bool>("laCommit");
        QTest::newRow("a statement meets it") << false;
        QTest::newRow("the commit meets it") << true;
    }
    void aTransactionCutShortWritesNothing() {
        QFETCH(bool, laCommit);
        {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (1, 'jumatate')"));
            terminaSesiunea();
            if (laCommit) {
                cerePierdere([&] { tranzactie.commit(); });
            } else {
                cerePierdere([&] { legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (2, 'x')")); });
                QVERIFY(legatura->inTransaction());
                cerePierdere([&] { legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (3, 'x')")); });
            }
        }
        QVERIFY(!legatura->inTransaction());
        QCOMPARE(randuri(), 0);
        {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Miscari (Id, Cine) VALUES (4, 'intreg')"));
            tranzactie.commit();
        }
        QCOMPARE(randuri(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSesiunePierduta)
#include "tst_sesiunepierduta.moc"
