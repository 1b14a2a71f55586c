// The connection: opening a company database with the catalogue attached, transactions and
// their guard, statements with bound values, the completion event, error numbers, time-outs,
// the SQL functions every connection registers, and the test doubles' hooks.
#include "dbtestsupport.h"
#include "platform/db/asyncquery.h"
#include "platform/db/fakes/faultinjection.h"
#include "platform/db/fakes/statementlog.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/computer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace platform::db;
using dbtest::errorNumberOf;
namespace err = platform::err;


class TestLegatura : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server;
    std::unique_ptr<Legatura> legatura;

    int count(const QString &table) {
        return legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM ") + table)->Fields(0).Value().toInt();
    }

    // The PostgreSQL server's log file, when the test's role may read it: the collector's, or
    // the one Debian's cluster tools write (/var/log/postgresql/postgresql-<cluster>.log).
    // "" on a folder or when there is none to read.
    QString serverLog() {
        if (!dbtest::onPostgres())
            return {};
        try {
            return legatura
                ->Execute(QStringLiteral(
                    "SELECT COALESCE(pg_current_logfile(), CASE WHEN (pg_stat_file(f, true)).size IS NOT NULL"
                    " THEN f END) FROM (SELECT '/var/log/postgresql/postgresql-' ||"
                    " replace(current_setting('cluster_name'), '/', '-') || '.log' AS f) AS debian"))
                ->Fields(0).Value().toString();
        } catch (const platform::Eroare &) {
            return {};   // not a superuser: the log is not ours to read
        }
    }
    qint64 logSize(const QString &log) {
        return legatura->Execute(QStringLiteral("SELECT (pg_stat_file(?)).size"), {log})->Fields(0).Value().toLongLong();
    }
    // This database's refusals written to the log since `from`.
    QStringList refusedSince(const QString &log, qint64 from) {
        const QString written = legatura->Execute(QStringLiteral("SELECT pg_read_file(?, ?, ?)"),
                                                  {log, from, logSize(log) - from})
                                    ->Fields(0).Value().toString();
        QStringList refused;
        for (const QString &line : written.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('@') + server->databaseName() + QLatin1Char(' ')) &&
                line.contains(QLatin1String("ERROR:")))
                refused << line;
        return refused;
    }

private Q_SLOTS:
    void init() {
        server = std::make_unique<dbtest::TempServer>();
        server->create(QStringLiteral("AdmTessel"),
                       {QStringLiteral("CREATE TABLE Societati (IdSoc INTEGER PRIMARY KEY, Nume TEXT)"),
                        QStringLiteral("INSERT INTO Societati VALUES (1, 'ALFA SRL')")});
        server->create(QStringLiteral("ALFA_2024"),
                       {QStringLiteral("CREATE TABLE Parteneri (Cod TEXT PRIMARY KEY COLLATE NOCASE_RTRIM, Nume TEXT)"),
                        QStringLiteral("CREATE TABLE Linii (Id INTEGER PRIMARY KEY, "
                                       "Cod TEXT NOT NULL COLLATE NOCASE_RTRIM REFERENCES Parteneri(Cod))")});
        legatura = server->open(QStringLiteral("ALFA_2024"));
    }

    void cleanup() {
        legatura.reset();
        server.reset();
    }

    void companyDatabaseSeesTheCatalogueReadOnly() {
        QCOMPARE(legatura->State(), adStateOpen);
        QCOMPARE(legatura->DefaultDatabase(), QStringLiteral("ALFA_2024"));
        QVERIFY(legatura->ConnectionString().contains(QStringLiteral("Provider")));  // read back as set
        auto rs = legatura->Execute(QStringLiteral("SELECT Nume FROM AdmTessel.Societati WHERE IdSoc = ?"), {1});
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("ALFA SRL"));
        // Attached read-only on SQLite; on PostgreSQL the catalogue is a schema of the same database.
        if (!dbtest::onPostgres())
            QCOMPARE(errorNumberOf([&] {
                         legatura->Execute(QStringLiteral("INSERT INTO AdmTessel.Societati VALUES (2, 'BETA')"));
                     }),
                     err::EroareSql);

        // Stepping back to the catalogue: the same folder, the catalogue's file, nothing attached.
        legatura->setDefaultDatabase(QStringLiteral("AdmTessel"));
        QCOMPARE(legatura->DefaultDatabase(), QStringLiteral("AdmTessel"));
        QVERIFY(legatura->cataloguePath().isEmpty());
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Societati"))->Fields(0).Value().toInt(), 1);
    }

    void openFailures_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("missing database") << "Data Source=%1;Initial Catalog=BETA_2024";
        QTest::newRow("missing folder") << "Data Source=%1/nu-exista;Initial Catalog=ALFA_2024";
        QTest::newRow("no catalog") << "Data Source=%1";
    }

    void openFailures() {
        QFETCH(QString, connectionString);
        Legatura l;
        QCOMPARE(errorNumberOf([&] { l.Open(connectionString.arg(server->folder())); }), err::EroareConectare);
        QCOMPARE(l.State(), adStateClosed);
        QVERIFY(!QFileInfo::exists(server->path(QStringLiteral("BETA_2024"))));  // never created
    }

    void transactionMisuse_data() {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("error");
        QTest::newRow("nested begin") << "begin begin" << err::TranzactieDejaDeschisa;
        QTest::newRow("commit without") << "commit" << err::FaraTranzactie;
        QTest::newRow("rollback without") << "rollback" << err::FaraTranzactie;
        QTest::newRow("commit twice") << "begin commit commit" << err::FaraTranzactie;
    }

    void transactionMisuse() {
        QFETCH(QString, calls);
        QFETCH(int, error);
        int last = 0;
        for (const QString &call : calls.split(QLatin1Char(' '))) {
            last = errorNumberOf([&] {
                if (call == QLatin1String("begin"))
                    legatura->BeginTrans();
                else if (call == QLatin1String("commit"))
                    legatura->CommitTrans();
                else
                    legatura->RollbackTrans();
            });
        }
        QCOMPARE(last, error);
    }

    // The Data Source decides the engine: libpq's URI and keyword forms name a PostgreSQL
    // server, anything else a folder.
    void serverKind_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("postgres");
        QTest::newRow("folder") << "/srv/velmora" << false;
        QTest::newRow("windows folder") << "C:\\Velmora\\Date" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("uri") << "postgresql://srv:5432/velmora" << true;
        QTest::newRow("short uri") << "postgres:///velmora" << true;
        QTest::newRow("service") << "service=velmora" << true;
        QTest::newRow("keywords") << "host=srv dbname=velmora" << true;
    }

    void serverKind() {
        QFETCH(QString, server);
        QFETCH(bool, postgres);
        QCOMPARE(esteServerPostgres(server), postgres);
        QCOMPARE(motorPentru(server), postgres ? Motor::PostgreSQL : Motor::SQLite);
    }

    // A server nobody answers on: the message names it, and the connection stays closed.
    void unreachableServerIsNamed() {
        const QString server = QStringLiteral("postgresql://127.0.0.1:1/velmora");
        Legatura l;
        try {
            l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2024").arg(server));
            QFAIL("opened a server that does not answer");
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, err::EroareConectare);
            QVERIFY2(e.Descriere.contains(server) && e.Descriere.contains(QLatin1String("nu poate fi contactat")),
                     qPrintable(e.Descriere));
        }
        QCOMPARE(l.State(), adStateClosed);
    }

    // The server ends the session (restarted, or the network gone): the statement says which
    // server was lost, and nothing more runs on it.
    void lostServerIsNamed() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        const int pid = legatura->Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt();
        server->open(QStringLiteral("ALFA_2024"))->Execute(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid});
        try {
            legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Parteneri"));
            QFAIL("a statement ran on a lost session");
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, err::EroareConectare);
            QVERIFY2(e.Descriere.contains(server->folder()), qPrintable(e.Descriere));
        }
        // The statement after it runs on a new session (tst_sesiunepierduta).
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT 1"))->Fields(0).Value().toInt(), 1);
    }

    // Each session names the program and the computer, so the administrator tells them apart in
    // pg_stat_activity.
    void sessionNamesProgramAndComputer() {
        if (!dbtest::onPostgres())
            QSKIP("a session on a server only");
        const QString nume = legatura->Execute(QStringLiteral("SELECT application_name FROM pg_stat_activity"
                                                              " WHERE pid = pg_backend_pid()"))
                                 ->Fields(0)
                                 .Value()
                                 .toString();
        QCOMPARE(nume, (QCoreApplication::applicationName() + QLatin1Char(' ') + platform::os::computerName()).left(63));
    }

    // A second writer waits for the first one's write lock: the wait hook hears of the wait,
    // may give it up, and the time-out ends it; once the first commits, the second gets it. On
    // a PostgreSQL server nothing is locked at the start: the second begins at once, and waits
    // (in the server's queue, up to the command time-out) only for the row the first holds.
    void secondWriterWaitsThroughTheHook() {
        auto second = server->open(QStringLiteral("ALFA_2024"));
        second->setCommandTimeout(1);
        if (legatura->motor() == Motor::PostgreSQL) {
            legatura->BeginTrans();
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
            second->BeginTrans();
            second->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P2', 'Doi')"));
            QElapsedTimer timer;
            timer.start();
            const int numar = errorNumberOf([&] { second->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Alt')")); });
            QCOMPARE(numar, err::TimpExpirat);
            QVERIFY(timer.elapsed() >= 900);
            second->CommitTrans();
            legatura->CommitTrans();
            QCOMPARE(count(QStringLiteral("Parteneri")), 2);
            return;
        }
        int calls = 0;
        bool keepWaiting = true;
        second->setAsteptareBlocare([&](int, bool) {
            ++calls;
            return keepWaiting;
        });
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorNumberOf([&] { second->BeginTrans(); }), err::TimpExpirat);
        QVERIFY(timer.elapsed() >= 900);
        QVERIFY(calls > 0);
        QVERIFY(!second->inTransaction());

        keepWaiting = false;
        calls = 0;
        QCOMPARE(errorNumberOf([&] { second->BeginTrans(); }), err::OperatieAnulata);
        QCOMPARE(calls, 1);
        QVERIFY(!second->inTransaction());

        legatura->CommitTrans();
        second->BeginTrans();
        second->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P2', 'Doi')"));
        second->CommitTrans();
        QCOMPARE(count(QStringLiteral("Parteneri")), 2);
    }

    // Work told not to wait (a background refresh that tries again later) meets the other
    // writer's lock busy at once, without the hook hearing of it, and writes nothing; the same
    // connection waits as ever afterwards.
    void aWriterToldNotToWaitIsBusyAtOnce() {
        auto second = server->open(QStringLiteral("ALFA_2024"));
        second->setCommandTimeout(5);
        int calls = 0;
        second->setAsteptareBlocare([&](int, bool) {
            ++calls;
            return true;
        });
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        QElapsedTimer timer;
        timer.start();
        const int numar = errorNumberOf([&] {
            const Legatura::FaraAsteptare faraAsteptare(*second);
            Tranzactie scriere(*second);
            second->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Alt')"));
            scriere.commit();
        });
        QCOMPARE(numar, err::TimpExpirat);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(calls, 0);
        QVERIFY(!second->inTransaction());
        legatura->CommitTrans();
        QCOMPARE(count(QStringLiteral("Parteneri")), 1);
    }

    // What the wait hook lets run while a statement waits for another writer's lock runs inside
    // that statement: the connection refuses it every statement, transaction and close; work put
    // off for the statement's end (asked twice, of one kind) and a list's completion that falls
    // due meanwhile run once, on the event loop's first turn after the statement.
    void nothingRunsOnAConnectionInsideItsOwnWait() {
        if (legatura->motor() == Motor::PostgreSQL)
            QSKIP("a server takes no lock at BEGIN: its waits are in tst_asteptareblocare");
        auto second = server->open(QStringLiteral("ALFA_2024"));
        second->setCommandTimeout(5);
        QStringList ordine;
        Recordset lista;
        int listaGata = 0;
        connect(second.get(), &Legatura::ExecuteComplete, this,
                [&](long, const platform::Eroare *, int, Comanda *, Recordset *rs) { listaGata += rs == &lista; });
        lista.Open(QStringLiteral("SELECT Cod FROM Parteneri"), second.get(), adOpenStatic, adLockReadOnly,
                   adAsyncExecute);
        QElapsedTimer ceas;
        ceas.start();
        while (detail::runningAsyncQueries() > 0 && ceas.elapsed() < 5000)
            QThread::msleep(1);   // read, and its completion queued: not yet delivered

        const std::vector<std::pair<const char *, std::function<void()>>> inAsteptare{
            {"Execute", [&] { second->Execute(QStringLiteral("SELECT COUNT(*) FROM Parteneri")); }},
            {"BeginTrans", [&] { second->BeginTrans(); }},
            {"CommitTrans", [&] { second->CommitTrans(); }},
            {"Close", [&] { second->Close(); }},
            {"Open", [&] {
                 Recordset rs;
                 rs.Open(QStringLiteral("SELECT Cod FROM Parteneri"), second.get());
             }},
        };
        static const char fel = 0;
        int apeluri = 0;
        second->setAsteptareBlocare([&](int, bool) {
            if (++apeluri == 1) {
                for (const auto &[nume, incercare] : inAsteptare)
                    if (errorNumberOf(incercare) != err::InstructiuneInCurs)
                        ordine << QStringLiteral("rulat in asteptare: ") + QLatin1String(nume);
                for (int i = 0; i < 2; ++i)
                    second->candEsteLibera([&] { ordine << QStringLiteral("amanat"); }, &fel);
            }
            QCoreApplication::processEvents();   // the pump: the put-off run is queued, and waits on
            if (listaGata > 0)
                ordine << QStringLiteral("lista in asteptare");
            if (apeluri == 3)
                legatura->CommitTrans();   // the other writer ends: the statement goes on
            return true;
        });
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        second->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P2', 'Doi')"));
        ordine << QStringLiteral("instructiunea");
        QVERIFY(apeluri >= 3);
        QCOMPARE(listaGata, 0);
        QCoreApplication::processEvents();
        QCOMPARE(ordine, (QStringList{"instructiunea", "amanat"}));
        QCOMPARE(listaGata, 1);
        QVERIFY(!second->asteaptaBlocarea());
        QCOMPARE(second->State(), int(adStateOpen));
        QCOMPARE(count(QStringLiteral("Parteneri")), 2);
        // Outside a wait the work runs at once.
        second->candEsteLibera([&] { ordine << QStringLiteral("imediat"); }, &fel);
        QCOMPARE(ordine.last(), QStringLiteral("imediat"));
    }

    // A refused statement inside a transaction refuses only itself: what was written before it
    // stays, and the transaction goes on.
    void failedStatementLeavesTheTransactionUsable() {
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Dublu')")); }),
                 err::IncalcareIntegritate);
        // Refused as written (an unknown table, an unknown column) as well as when run.
        for (const QString &refused : {QStringLiteral("SELECT * FROM Nimic"), QStringLiteral("SELECT Cod FROM Nimic"),
                                       QStringLiteral("INSERT INTO Nimic VALUES (1)"),
                                       QStringLiteral("UPDATE Parteneri SET Nimic = 1 WHERE Cod = 'P1'")})
            QCOMPARE(errorNumberOf([&] { legatura->Execute(refused); }), err::EroareSql);
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P2', 'Doi')"));
        QVERIFY(legatura->inTransaction());
        legatura->CommitTrans();
        QCOMPARE(count(QStringLiteral("Parteneri")), 2);
    }

    // A save's rows written in a series: they are kept with the transaction; once the series
    // ends a refused statement again refuses only itself; a row refused inside a series is
    // undone with the whole transaction by the save's guard, and the connection goes on.
    void rowsWrittenInSeries() {
        legatura->BeginTrans();
        {
            const Legatura::ScriereInSerie serie(*legatura);
            for (const char *cod : {"P1", "P2", "P3"})
                legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES (?, 'Serie')"), {QString::fromLatin1(cod)});
        }
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Dublu')")); }),
                 err::IncalcareIntegritate);
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P4', 'Dupa')"));
        legatura->CommitTrans();
        QCOMPARE(count(QStringLiteral("Parteneri")), 4);

        {
            Tranzactie tranzactie(*legatura);
            const Legatura::ScriereInSerie serie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P5', 'Serie')"));
            QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P5', 'Dublu')")); }),
                     err::IncalcareIntegritate);
        }
        QVERIFY(!legatura->inTransaction());
        QCOMPARE(count(QStringLiteral("Parteneri")), 4);
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P5', 'Din nou')"));
        legatura->CommitTrans();
        QCOMPARE(count(QStringLiteral("Parteneri")), 5);
    }

    // The rows of one statement written together in a series: each row is written, counted and
    // seen by the observers in its order; a refused row raises its own error with its values,
    // the rows after it are not written, and the save's guard undoes the whole transaction.
    // Outside a series (and outside a transaction) the rows go one by one, the same.
    void rowsOfOneStatementWrittenTogether() {
        struct Martor : StatementObserver {
            QStringList inainte, dupa;   // the rows' first values (the transaction's own statements have none)
            void beforeStatement(const QString &, const QVariantList &v) override {
                if (!v.isEmpty())
                    inainte << v.first().toString();
            }
            void afterStatement(const QString &, const QVariantList &v, long n, const platform::Eroare *e) override {
                if (!v.isEmpty())
                    dupa << v.first().toString() + (e ? QStringLiteral(" refuzat") : QStringLiteral(" %1").arg(n));
            }
        } martor;
        const QString insert = QStringLiteral("INSERT INTO Parteneri VALUES (?, ?)");
        const auto randuri = [](std::initializer_list<const char *> coduri) {
            QList<QVariantList> r;
            for (const char *cod : coduri)
                r.append({QString::fromLatin1(cod), QStringLiteral("Serie")});
            return r;
        };
        legatura->addStatementObserver(&martor);
        {
            Tranzactie tranzactie(*legatura);
            const Legatura::ScriereInSerie serie(*legatura);
            QCOMPARE(legatura->ExecuteRanduri(insert, randuri({"P1", "P2", "P3"})), 3L);
            QCOMPARE(legatura->ExecuteRanduri(QStringLiteral("UPDATE Parteneri SET Nume = ? WHERE Cod = ?"),
                                              {{QStringLiteral("Unu"), QStringLiteral("P1")},
                                               {QStringLiteral("Nimeni"), QStringLiteral("P9")}}),
                     1L);
            tranzactie.commit();
        }
        QCOMPARE(count(QStringLiteral("Parteneri")), 3);
        QCOMPARE(martor.inainte, (QStringList{"P1", "P2", "P3", "Unu", "Nimeni"}));
        QCOMPARE(martor.dupa, (QStringList{"P1 1", "P2 1", "P3 1", "Unu 1", "Nimeni 0"}));

        martor.inainte.clear();
        martor.dupa.clear();
        {
            Tranzactie tranzactie(*legatura);
            const Legatura::ScriereInSerie serie(*legatura);
            QCOMPARE(errorNumberOf([&] { legatura->ExecuteRanduri(insert, randuri({"P4", "P2", "P5"})); }),
                     err::IncalcareIntegritate);
        }
        QVERIFY(!legatura->inTransaction());
        QCOMPARE(count(QStringLiteral("Parteneri")), 3);
        QCOMPARE(martor.dupa.mid(0, 2), (QStringList{"P4 1", "P2 refuzat"}));
        QVERIFY(!martor.dupa.join(QLatin1Char(' ')).contains(QLatin1String("P5")));

        // One by one: outside a transaction each row is its own.
        QCOMPARE(errorNumberOf([&] { legatura->ExecuteRanduri(insert, randuri({"P6", "P1", "P7"})); }),
                 err::IncalcareIntegritate);
        legatura->removeStatementObserver(&martor);
        QCOMPARE(count(QStringLiteral("Parteneri")), 4);
    }

    // A statement refused inside a transaction, then the rollback: the server refuses nothing
    // else on the way (the command time-out is not set in a transaction the server has given
    // up on), and the next statement runs under the time-out asked for.
    void failedStatementThenRollbackRefusesNothingElse() {
        const QString log = serverLog();
        const qint64 from = log.isEmpty() ? 0 : logSize(log);
        legatura->setCommandTimeout(30);
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("INSERT INTO Nimic VALUES (1)")); }),
                 err::EroareSql);
        legatura->RollbackTrans();
        QVERIFY(!legatura->inTransaction());
        legatura->setCommandTimeout(7);
        if (dbtest::onPostgres())
            QCOMPARE(legatura->Execute(QStringLiteral("SELECT current_setting('statement_timeout')"))
                         ->Fields(0).Value().toString(),
                     QStringLiteral("7s"));
        QCOMPARE(count(QStringLiteral("Parteneri")), 0);
        if (!dbtest::onPostgres())
            return;
        if (log.isEmpty())
            QSKIP("the server's log cannot be read here");
        // This database's lines of the log written since: one refusal, the statement's own.
        const QStringList refused = refusedSince(log, from);
        QVERIFY2(refused.size() == 1, qPrintable(refused.join(QLatin1Char('\n'))));
        QVERIFY2(refused.first().contains(QLatin1String("nimic")), qPrintable(refused.first()));
    }

    // A reading that writes back over two tables: it reads and writes its rows through their
    // own keys, and the server is sent nothing it refuses (a row key asked of a join is
    // ambiguous there).
    void joinedWritableReadingRefusesNothing_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("JOIN") << QStringLiteral("SELECT Linii.Id, Linii.Cod, Parteneri.Nume FROM Linii "
                                                "INNER JOIN Parteneri ON Linii.Cod = Parteneri.Cod ORDER BY Linii.Id");
        QTest::newRow("two tables") << QStringLiteral("SELECT Linii.Id, Linii.Cod, Parteneri.Nume FROM Linii, Parteneri "
                                                      "WHERE Linii.Cod = Parteneri.Cod ORDER BY Linii.Id");
    }
    void joinedWritableReadingRefusesNothing() {
        QFETCH(QString, sql);
        const QString log = serverLog();
        if (!dbtest::onPostgres() || log.isEmpty())
            QSKIP("PostgreSQL with a readable server log only");
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        legatura->Execute(QStringLiteral("INSERT INTO Linii VALUES (1, 'P1')"));
        const qint64 from = logSize(log);
        Recordset rs;
        rs.setCursorLocation(adUseClient);
        rs.Open(sql, legatura.get(), adOpenDynamic, adLockOptimistic);
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(2).Value().toString(), QStringLiteral("Unu"));
        const QStringList refused = refusedSince(log, from);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    }

    // The code walking a reading may run statements of its own on the connection between rows.
    void walkerRunsStatementsBetweenRows() {
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('A', 'x'), ('B', 'x'), ('C', 'x')"));
        QStringList seen;
        legatura->Parcurge(QStringLiteral("SELECT Cod, 7 FROM Parteneri ORDER BY Cod"), {}, [&](const RandCitit &rand) {
            const QString cod = QString::fromUtf8(rand.text(0).toByteArray());
            seen << cod + QString::number(rand.intreg(1));
            legatura->Execute(QStringLiteral("UPDATE Parteneri SET Nume = ? WHERE Cod = ?"), {cod.toLower(), cod});
        });
        QCOMPARE(seen, QStringList({"A7", "B7", "C7"}));
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Parteneri WHERE Nume = LOWER(Cod)"))
                     ->Fields(0).Value().toInt(),
                 3);
    }

    void guardWithoutCommitRollsBack() {
        {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES (?, ?)"), {"P1", "Unu"});
            QVERIFY(legatura->inTransaction());
        }
        QVERIFY(!legatura->inTransaction());
        QCOMPARE(count(QStringLiteral("Parteneri")), 0);

        // A failure inside the guarded block: the exception leaves, the writes go.
        const int error = errorNumberOf([&] {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P2', 'Doi')"));
            legatura->Execute(QStringLiteral("INSERT INTO Linii (Cod) VALUES ('NIMENI')"));  // foreign key
            tranzactie.commit();
        });
        QCOMPARE(error, err::IncalcareIntegritate);
        QCOMPARE(count(QStringLiteral("Parteneri")), 0);

        {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P3', 'Trei')"));
            tranzactie.commit();
        }
        QCOMPARE(count(QStringLiteral("Parteneri")), 1);

        // Close rolls back what is open.
        legatura->BeginTrans();
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P4', 'Patru')"));
        legatura->Close();
        legatura->Open();
        QCOMPARE(count(QStringLiteral("Parteneri")), 1);
    }

    void executeResultsAndBoundValues() {
        long affected = 0;
        auto closed = legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES (?, ?), (?, ?)"),
                                        {"A", "O'Brien; DROP TABLE Linii", "B", QVariant()}, &affected);
        QCOMPARE(closed->State(), adStateClosed);
        QCOMPARE(affected, 2L);
        legatura->Execute(QStringLiteral("UPDATE Parteneri SET Nume = 'x' WHERE Cod = 'nimeni'"), &affected);
        QCOMPARE(affected, 0L);

        auto rs = legatura->Execute(QStringLiteral("SELECT Nume FROM Parteneri ORDER BY Cod"), &affected);
        QCOMPARE(affected, -1L);
        QCOMPARE(rs->State(), adStateOpen);
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("O'Brien; DROP TABLE Linii"));
        rs->MoveNext();
        QVERIFY(rs->Fields(0).IsNull());
        // The code column compares like the server's codes: case and trailing blanks ignored (a
        // citext column on PostgreSQL ignores case only).
        const QString otherSpelling = dbtest::onPostgres() ? QStringLiteral("a") : QStringLiteral("a  ");
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Parteneri WHERE Cod = ?"), {otherSpelling})
                     ->Fields(0).Value().toInt(),
                 1);
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("SELECT ?"), {1, 2}); }), err::EroareSql);
        // A table by name.
        QCOMPARE(legatura->Execute(QStringLiteral("Parteneri"), nullptr, adCmdTable)->RecordCount(), 2L);
    }

    void errorNumbers_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::newRow("duplicate key") << (dbtest::onPostgres() ? "INSERT INTO Parteneri VALUES ('A', '1'), ('a', '2')"
                                                                : "INSERT INTO Parteneri VALUES ('A', '1'), ('a ', '2')")
                                       << err::IncalcareIntegritate;
        QTest::newRow("syntax") << "SELEC 1" << err::EroareSql;
        QTest::newRow("missing table") << "SELECT * FROM Nimic" << err::EroareSql;
    }

    void errorNumbers() {
        QFETCH(QString, sql);
        QFETCH(int, error);
        QCOMPARE(errorNumberOf([&] { legatura->Execute(sql); }), error);
    }

    void closedConnectionRefuses() {
        legatura->Close();
        QCOMPARE(legatura->State(), adStateClosed);
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("SELECT 1")); }), err::ObiectInchis);
        QCOMPARE(errorNumberOf([&] { legatura->BeginTrans(); }), err::ObiectInchis);
    }

    void executeCompleteOncePerStatement() {
        QSignalSpy spy(legatura.get(), &Legatura::ExecuteComplete);
        auto rs = legatura->Execute(QStringLiteral("SELECT 1"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(2).toInt(), adStatusOK);
        QCOMPARE(spy.at(0).at(4).value<Recordset *>(), rs.get());
        QCOMPARE(spy.at(0).at(5).value<Legatura *>(), legatura.get());

        Recordset own;
        own.Open(QStringLiteral("SELECT 2"), legatura.get());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(4).value<Recordset *>(), &own);

        int seen = 0;
        connect(legatura.get(), &Legatura::ExecuteComplete, this,
                [&](long, const platform::Eroare *e, int status, Comanda *, Recordset *, Legatura *) {
                    QCOMPARE(status, adStatusErrorsOccurred);
                    QVERIFY(e);
                    seen = e->Numar;
                });
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("SELECT * FROM Nimic")); }), err::EroareSql);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(seen, err::EroareSql);
    }

    void commandTimeoutStopsALongStatement() {
        legatura->setCommandTimeout(1);
        QElapsedTimer timer;
        timer.start();
        const int error = errorNumberOf([&] {
            legatura->Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                             "SELECT COUNT(*) FROM n"));
        });
        QCOMPARE(error, err::TimpExpirat);
        QVERIFY2(timer.elapsed() < 10000, "the statement was not stopped at its deadline");
        // The connection is usable afterwards.
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT 7"))->Fields(0).Value().toInt(), 7);
    }

    void connectionTimeoutRaisesTheCommandTimeout() {
        Legatura l;
        QCOMPARE(l.CommandTimeout(), 30);
        l.setConnectionTimeout(300);
        QCOMPARE(l.CommandTimeout(), 300);
        Legatura set;
        set.setCommandTimeout(0);
        set.setConnectionTimeout(300);
        QCOMPARE(set.CommandTimeout(), 0);
    }

    void sqlFunctions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LEN ignores trailing blanks") << "LEN('ab  ')" << "2";
        QTest::newRow("LEN of null") << "COALESCE(CAST(LEN(NULL) AS TEXT), 'null')" << "null";
        QTest::newRow("YEAR") << "YEAR('2024-03-05')" << "2024";
        QTest::newRow("MONTH of a date-time") << "MONTH('2024-03-05 10:11:12')" << "3";
        QTest::newRow("DAY") << "DAY('2024-03-05')" << "5";
        QTest::newRow("fmt_date103") << "fmt_date103('2024-03-05 10:11:12')" << "05/03/2024";
        QTest::newRow("fmt_money1") << "fmt_money1(1234.5)" << "1,234.50";
        QTest::newRow("fmt_money1 negative, half away from zero") << "fmt_money1(-1234567.125)" << "-1,234,567.13";
        QTest::newRow("fmt_money1 small") << "fmt_money1(0.005)" << "0.01";
        QTest::newRow("fmt_money1 zero") << "fmt_money1(0)" << "0.00";
        QTest::newRow("STR") << "STR(12.6)" << "        13";
        QTest::newRow("STR with decimals") << "STR(3.14159, 6, 2)" << "  3.14";
        QTest::newRow("STR too long") << "STR(123456, 3)" << "***";
        QTest::newRow("NOCASE_RTRIM") << "'abc  ' = 'ABC' COLLATE NOCASE_RTRIM" << "1";
        QTest::newRow("NOCASE_RTRIM differs") << "'abd' = 'ABC' COLLATE NOCASE_RTRIM" << "0";
        QTest::newRow("NEWID") << "CAST(LENGTH(NEWID()) AS TEXT) || CASE WHEN NEWID() = UPPER(NEWID()) THEN 1 ELSE 0 END"
                               << "360";
        QTest::newRow("NEWID upper case") << "(SELECT g = UPPER(g) FROM (SELECT NEWID() AS g) AS n)" << "1";
        QTest::newRow("GETDATE") << "GETDATE() GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"
                                 << "1";
    }

    void sqlFunctions() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        if (expression.contains(QLatin1String("NOCASE_RTRIM")))
            DBTEST_SQLITE_ONLY("codes compare without case as citext columns, not by a collation");
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT ") + expression)->Fields(0).Value().toString(), expected);
    }

    void faultInjectionAndStatementLog() {
        FaultInjection faults(*legatura);
        StatementLog log(*legatura);
        faults.failWhenContains(QStringLiteral("INSERT INTO Linii"), 3021, QStringLiteral("injectat"), 1);
        const int error = errorNumberOf([&] {
            Tranzactie tranzactie(*legatura);
            legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
            legatura->Execute(QStringLiteral("INSERT INTO Linii (Cod) VALUES (?)"), {"P1"});
            tranzactie.commit();
        });
        QCOMPARE(error, 3021);
        QCOMPARE(count(QStringLiteral("Parteneri")), 0);
        QCOMPARE(faults.failuresRaised(), 1);
        QCOMPARE(log.entries().at(2).sql, QStringLiteral("INSERT INTO Linii (Cod) VALUES (?)"));
        QCOMPARE(log.entries().at(2).values, QVariantList({"P1"}));
        QCOMPARE(log.entries().at(2).error->Numar, 3021);
        QCOMPARE(log.entries().at(3).sql, QStringLiteral("ROLLBACK"));
        // Used up: the next one runs.
        legatura->Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('P1', 'Unu')"));
        legatura->Execute(QStringLiteral("INSERT INTO Linii (Cod) VALUES ('P1')"));
        QCOMPARE(log.entries().last().recordsAffected, 1L);
    }
};

QTEST_GUILESS_MAIN(TestLegatura)
#include "tst_legatura.moc"
