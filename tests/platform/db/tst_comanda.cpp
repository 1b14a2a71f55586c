// Commands and the procedure registry: a stored procedure with input, output and return
// parameters round-trips through its registered body; "exec Name args" text reaches the same
// registry; bodies run inside the caller's transaction (or one of their own); the registry's
// test double answers from a script; a table function reads like a table in a FROM clause.
#include "dbtestsupport.h"
#include "platform/db/fakes/fakeprocedureregistry.h"
#include "platform/db/legatura.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/tranzactie.h"

#include <QSqlQuery>
#include <QTest>

using namespace platform::db;
using dbtest::errorNumberOf;
namespace err = platform::err;

// Drives stored procedures and table functions end to end over an in-memory SQLite database,
// checking what the body received, what the caller gets back and what stays in the table. Before
// each test, init registers a fresh set of bodies and opens a new connection holding one table,
// Lock. A call goes from a Comanda or an exec text through the connection to a body, which leaves
// its inputs in seen and its writes in Lock for the test to inspect. Two tests build their own
// setup instead: one needs two connections to the same database, the other a scripted registry.
class TestComanda : public QObject {
    Q_OBJECT

    std::unique_ptr<ProcedureRegistry> registry;
    // Declared after the registry so that it is destroyed first: the connection is given only a
    // raw pointer to it.
    std::unique_ptr<Legatura> legatura;
    // Cleared at the end of init, so an empty list after a call proves that no recording body ran.
    QVariantList seen;  // what the last body received

    int count(const QString &table) {
        return legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM ") + table)->Fields(0).Value().toInt();
    }

    // Dep and DataDoc come in as plain variants so that a test can pass a value of the wrong type;
    // the other parameters are fixed.
    Comanda startCommand(const QString &name, const QVariant &dep, const QVariant &date) {
        Comanda cmd(legatura.get());
        cmd.setCommandText(name);
        cmd.setCommandType(adCmdStoredProc);
        Parametri &p = cmd.Parameters();
        // Appended first because the tests read the return value back as Item(0).
        p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
        p.Append(cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, QStringLiteral("PC1")));
        p.Append(cmd.CreateParameter(QStringLiteral("Dep"), adInteger, adParamInput, 0, dep));
        p.Append(cmd.CreateParameter(QStringLiteral("ec"), adUnsignedTinyInt, adParamInput, 0, 9));
        p.Append(cmd.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, date));
        p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
        return cmd;
    }

private Q_SLOTS:
    void init() {
        registry = std::make_unique<ProcedureRegistry>();
        registry->add(QStringLiteral("Start"), [this](Legatura &l, Parametri &p) {
            // This order fixes the indexes the tests use: 0 is Dep, 1 is DataDoc, 2 is ec. It is
            // also the body's first step, so a call refused before the body leaves seen empty.
            seen = {p.Item(QStringLiteral("Dep")).Value(), p.Item(QStringLiteral("DataDoc")).Value(),
                    p.Item(QStringLiteral("ec")).Value()};
            // The number is padded with zeros to five digits: Dep 7 is stored as "AB 00007".
            l.Execute(QStringLiteral("INSERT INTO Lock (Document) VALUES (?)"),
                      {QStringLiteral("AB %1").arg(p.Item(QStringLiteral("Dep")).Value().toInt(), 5, 10, QLatin1Char('0'))});
            p.Item(QStringLiteral("IntoarceDocument")).setValue(QStringLiteral("AB 00012"));
            p.setReturnValue(0);
        });
        registry->add(QStringLiteral("Sterge"), [](Legatura &l, Parametri &) {
            // Written before the throw so that there is something to undo; without this row the
            // rollback check would prove nothing.
            l.Execute(QStringLiteral("INSERT INTO Lock (Document) VALUES ('partial')"));
            throw platform::Eroare(50000, QStringLiteral("Documentul are miscari ulterioare."));
        });
        registry->add(QStringLiteral("RecalculeazaStocuri"), [this](Legatura &, Parametri &p) {
            seen = p.values();
        });
        // Yields n rows of x and its square, with pas as the step: serie(3, 2) over an empty Lock
        // gives (2, 4), (4, 16), (6, 36). An n of 0 gives no rows.
        registry->addTableFunction(
            QStringLiteral("serie"), {QStringLiteral("n"), QStringLiteral("pas")},
            {QStringLiteral("x"), QStringLiteral("Patrat x")}, [](QSqlDatabase &db, const QVariantList &args) {
                QList<QVariantList> rows;
                // An argument left out of the call, as in serie(4), is expected here as an invalid
                // variant, not as a shorter list, and the step is then 1.
                const int step = args.at(1).isValid() ? args.at(1).toInt() : 1;
                if (args.at(0).toInt() < 0)
                    throw platform::Eroare(err::ArgumentGresit, QStringLiteral("n negativ"));
                // A body may read the database it is called from.
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT COUNT(*) FROM Lock"));
                q.next();
                // Added to x only, not to the square, so a test can tell from x how many Lock rows
                // the body saw.
                const int offset = q.value(0).toInt();
                for (int i = 1; i <= args.at(0).toInt(); ++i)
                    rows.append({i * step + offset, i * step * i * step});
                return rows;
            });
        legatura = std::make_unique<Legatura>();
        legatura->setProcedureRegistry(registry.get());
        legatura->Open(QStringLiteral("Data Source=:memory:"));
        // The bodies insert into this table and the table function counts it, so it has to exist
        // before any test calls them.
        legatura->Execute(QStringLiteral("CREATE TABLE Lock (Document TEXT)"));
        seen.clear();
    }

    void cleanup() {
        // The connection goes before the registry it points to.
        legatura.reset();
        registry.reset();
    }

    void storedProcedureRoundTrip() {
        // The lower-case name must still find "Start", and the text "7" must arrive as an integer.
        Comanda cmd = startCommand(QStringLiteral("start"), QStringLiteral("7"), QDate(2024, 3, 5));
        auto rs = cmd.Execute();
        // The body returns no rows, so the caller gets a closed recordset, not an empty open one.
        QCOMPARE(rs->State(), adStateClosed);
        QCOMPARE(cmd.Parameters().Item(0).Value().toInt(), 0);
        QCOMPARE(cmd.Parameters().Item(QStringLiteral("IntoarceDocument")).Value().toString(), QStringLiteral("AB 00012"));
        // Inputs reached the body converted to their declared types.
        QCOMPARE(seen.at(0).typeId(), QMetaType::Int);
        QCOMPARE(seen.at(0).toInt(), 7);
        // A date-time variant would print a time after the day, so this also pins that a plain
        // date gains no time part from its adDBTimeStamp parameter.
        QCOMPARE(seen.at(1).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(seen.at(2).toInt(), 9);
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT Document FROM Lock"))->Fields(0).Value().toString(),
                 QStringLiteral("AB 00007"));
    }

    void inputsThatDoNotConvertAreRefused_data() {
        QTest::addColumn<QVariant>("dep");
        QTest::addColumn<QVariant>("date");
        // Each row spoils one input and keeps the other valid, so the refusal can only come from
        // the spoiled one.
        QTest::newRow("not a number") << QVariant(QStringLiteral("sapte")) << QVariant(QDate(2024, 3, 5));
        QTest::newRow("not a date") << QVariant(7) << QVariant(QStringLiteral("ieri"));
    }

    void inputsThatDoNotConvertAreRefused() {
        QFETCH(QVariant, dep);
        QFETCH(QVariant, date);
        Comanda cmd = startCommand(QStringLiteral("Start"), dep, date);
        QCOMPARE(errorNumberOf([&] { cmd.Execute(); }), err::ArgumentGresit);
        // The refusal comes while the inputs are converted, before the body is entered.
        QVERIFY(seen.isEmpty());
    }

    void unknownProcedureAndRefusals() {
        // The parameters are all valid, so the name alone causes the error.
        Comanda unknown = startCommand(QStringLiteral("Nimic"), 1, QDate(2024, 1, 1));
        QCOMPARE(errorNumberOf([&] { unknown.Execute(); }), err::EroareSql);

        // A body's refusal reaches the caller as thrown, and its writes are undone.
        Comanda sterge(legatura.get());
        sterge.setCommandText(QStringLiteral("Sterge"));
        sterge.setCommandType(adCmdStoredProc);
        try {
            sterge.Execute();
            QFAIL("no refusal");
        } catch (const platform::Eroare &e) {
            QCOMPARE(e.Numar, 50000);
            QCOMPARE(e.Descriere, QStringLiteral("Documentul are miscari ulterioare."));
        }
        // No transaction was open here, so the call had to run the body in one of its own and roll
        // it back for the 'partial' row to be gone.
        QCOMPARE(count(QStringLiteral("Lock")), 0);
        QVERIFY(!legatura->inTransaction());
    }

    void bodyRunsInsideTheCallersTransaction() {
        {
            Tranzactie tranzactie(*legatura);
            startCommand(QStringLiteral("Start"), 1, QDate(2024, 1, 1)).Execute();
            // The body's end must not commit or close a transaction that the caller began.
            QVERIFY(legatura->inTransaction());
            QCOMPARE(count(QStringLiteral("Lock")), 1);
        }  // not committed
        // The guard's rollback takes the body's row with it, which shows that the call committed
        // nothing by itself.
        QCOMPARE(count(QStringLiteral("Lock")), 0);
    }

    // A procedure that only reads answers while another connection holds the write lock; one
    // that writes waits for it (here: gives up after its time-out).
    void readOnlyProcedureTakesNoWriteLock() {
        // An in-memory database is private to its connection, so two connections competing for a
        // lock need a database they can both open.
        dbtest::TempServer server;
        server.create(QStringLiteral("B"), {QStringLiteral("CREATE TABLE Lock (Document TEXT)")});
        ProcedureRegistry local;
        // One body registered under both names: it only reads, so any difference in locking comes
        // from the declared access. Left out, the access counts as writing.
        const auto numara = [](Legatura &l, Parametri &p) {
            p.setReturnValue(l.Execute(QStringLiteral("SELECT COUNT(*) FROM Lock"))->Fields(0).Value().toInt());
        };
        local.add(QStringLiteral("Citeste"), numara, ProcedureRegistry::Access::ReadsOnly);
        local.add(QStringLiteral("Scrie"), numara);
        auto scriitor = server.open(QStringLiteral("B"));
        auto cititor = server.open(QStringLiteral("B"));
        cititor->setProcedureRegistry(&local);
        // Keeps the wait for the lock short, since the "Scrie" call on SQLite is meant to run into
        // it.
        cititor->setCommandTimeout(1);
        scriitor->BeginTrans();
        scriitor->Execute(QStringLiteral("INSERT INTO Lock (Document) VALUES ('X')"));
        // Builds a new command for each call, so a return value left by an earlier call cannot
        // pass for this one's.
        const auto apel = [&](const QString &nume) {
            Comanda cmd(cititor.get());
            cmd.setCommandText(nume);
            cmd.setCommandType(adCmdStoredProc);
            cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
            cmd.Execute();
            return cmd.Parameters().Item(0).Value().toInt();
        };
        QCOMPARE(apel(QStringLiteral("Citeste")), 0);   // the uncommitted row is not seen
        // A writing one waits for the file's write lock on a folder; on a PostgreSQL server
        // nothing is locked at a write's start, only the rows its statements change.
        if (cititor->motor() == Motor::SQLite)
            QVERIFY_THROWS_EXCEPTION(platform::Eroare, apel(QStringLiteral("Scrie")));
        else
            QCOMPARE(apel(QStringLiteral("Scrie")), 0);
        scriitor->CommitTrans();
        // The same call that answered 0 now answers 1, since the other connection's row is
        // committed.
        QCOMPARE(apel(QStringLiteral("Citeste")), 1);
    }

    void execTextReachesTheRegistry_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("expected");
        QTest::newRow("number") << "exec RecalculeazaStocuri 1" << QVariantList() << QVariantList({1});
        // The schema prefix, the brackets, the N before a text and the closing semicolon are all
        // dropped; the doubled quote becomes one, and NULL arrives as an invalid variant.
        QTest::newRow("prefix, brackets, texts, null")
            << "EXEC dbo.[RecalculeazaStocuri] 'O''Brien', N'x', NULL, 2.5;" << QVariantList()
            << QVariantList({"O'Brien", "x", QVariant(), 2.5});
        // The semicolon inside a bound value must not end the statement, and the name @Tip is not
        // passed on as a value.
        QTest::newRow("bound value") << "execute RecalculeazaStocuri @Tip = ?" << QVariantList({"a;b"})
                                     << QVariantList({"a;b"});
        QTest::newRow("blanks before") << "\r\n\t Exec RecalculeazaStocuri 3" << QVariantList() << QVariantList({3});
    }

    void execTextReachesTheRegistry() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, expected);
        legatura->Execute(sql, values);
        QCOMPARE(seen, expected);
    }

    void textCommandBindsItsParameters() {
        Comanda cmd(legatura.get());
        cmd.setCommandText(QStringLiteral("INSERT INTO Lock (Document) VALUES (?), (?)"));
        // The names a and b appear nowhere in the SQL: values are bound to the question marks in
        // the order of appending.
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("a"), adVarWChar, adParamInput, 50, "X1"));
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("b"), adVarWChar, adParamInput, 50, "X2"));
        long affected = 0;
        cmd.Execute(&affected);
        QCOMPARE(affected, 2L);
        // A command given no time-out of its own reports the connection's.
        QCOMPARE(cmd.CommandTimeout(), legatura->CommandTimeout());
    }

    void fakeRegistryAnswersFromItsScript() {
        // Declared before the connection so that it outlives it; no setProcedureRegistry call is
        // needed below.
        FakeProcedureRegistry fake;  // takes the standard registry's place
        Legatura l;
        l.Open(QStringLiteral("Data Source=:memory:"));
        fake.scriptReturn(QStringLiteral("Start"), 4);
        fake.scriptOutput(QStringLiteral("Start"), QStringLiteral("IntoarceDocument"), QStringLiteral("AB 00012"));
        fake.scriptThrow(QStringLiteral("Sterge"), 7, QStringLiteral("refuzat"));

        Comanda cmd(&l);
        cmd.setCommandText(QStringLiteral("Start"));
        cmd.setCommandType(adCmdStoredProc);
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, "PC1"));
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
        cmd.Execute();
        QCOMPARE(cmd.Parameters().Item(0).Value().toInt(), 4);
        QCOMPARE(cmd.Parameters().Item(2).Value().toString(), QStringLiteral("AB 00012"));
        // The scripted error must also be raised when the procedure is called as text.
        QCOMPARE(errorNumberOf([&] { l.Execute(QStringLiteral("exec Sterge 'ALFA', 1")); }), 7);
        // A call that ends in a scripted error is recorded too.
        QCOMPARE(fake.callNames(), QStringList({"Start", "Sterge"}));
        // The return value holds position 0 in a command's recorded values, so Name is at 1. A
        // call made as text has no such slot, and its arguments start at 0.
        QCOMPARE(fake.calls().at(0).values.at(1), QVariant("PC1"));
        QCOMPARE(fake.calls().at(1).values, QVariantList({"ALFA", 1}));
    }

    void tableFunctionReadsLikeATable() {
        auto rs = legatura->Execute(QStringLiteral("SELECT * FROM serie(?, 2)"), {3});
        QCOMPARE(rs->RecordCount(), 3L);
        QCOMPARE(rs->Fields().Count(), 2);
        // The column is found although its name is asked for in brackets.
        QCOMPARE(rs->Fields(QStringLiteral("[Patrat x]")).Value().toInt(), 4);
        rs->MoveLast();
        QCOMPARE(rs->Fields(0).Value().toInt(), 6);

        legatura->Execute(QStringLiteral("INSERT INTO Lock VALUES ('a')"));
        // With one row in Lock, serie(4) gives (2, 1), (3, 4), (4, 9), (5, 16). The filter keeps
        // the squares 9 and 16, and the descending order puts x = 5 first.
        auto filtered = legatura->Execute(QStringLiteral("SELECT x FROM serie(4) WHERE \"Patrat x\" > 4 ORDER BY x DESC"));
        QCOMPARE(filtered->RecordCount(), 2L);
        QCOMPARE(filtered->Fields(0).Value().toInt(), 5);  // 4 + the one row the body counted

        // The body's own error reaches the caller with its number.
        QCOMPARE(errorNumberOf([&] { legatura->Execute(QStringLiteral("SELECT * FROM serie(-1)")); }),
                 err::ArgumentGresit);
    }
};

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestComanda)
#include "tst_comanda.moc"
