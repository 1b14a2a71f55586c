// A connection keeps the statements it prepared and runs them again for the same text: the
// answers must stay those of a statement prepared anew, whatever ran in between (other values,
// a run of the same text inside the first, a schema change by this or another connection, a
// failure).
#include "dbtestsupport.h"
#include "platform/db/legatura.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/randcitit.h"
#include "platform/db/recordset.h"

#include <QFileInfo>
#include <QTest>

using namespace platform::db;
using dbtest::errorNumberOf;
namespace err = platform::err;

namespace {

QVariantList column(Recordset &rs, int index) {
    QVariantList values;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
        values.append(rs.Fields(index).Value());
    return values;
}

QStringList names(Recordset &rs) {
    QStringList n;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        n.append(rs.Fields(i).Name());
    return n;
}

const QString kInsert = QStringLiteral("INSERT INTO Stoc (Cod, Cant) VALUES (?, ?)");
const QString kAdd = QStringLiteral("UPDATE Stoc SET Cant = Cant + ? WHERE Cod = ?");
const QString kFrom = QStringLiteral("SELECT Cod, Cant FROM Stoc WHERE Cant >= ? ORDER BY Cod");

}  // namespace

class TestStatementCache : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server;
    std::unique_ptr<ProcedureRegistry> registry;
    std::unique_ptr<Legatura> legatura;
    int calls = 0;   // of the table function

private Q_SLOTS:
    void init() {
        server = std::make_unique<dbtest::TempServer>();
        server->create(QStringLiteral("ALFA_2024"),
                       {QStringLiteral("CREATE TABLE Stoc (Cod TEXT PRIMARY KEY, Cant REAL NOT NULL)")});
        registry = std::make_unique<ProcedureRegistry>();
        // Each level reads the level below through the very text it is called from.
        registry->addTableFunction(QStringLiteral("trepte"), {QStringLiteral("n")}, {QStringLiteral("x")},
                                   [this](QSqlDatabase &, const QVariantList &args) {
                                       ++calls;
                                       QList<QVariantList> rows{{args.at(0).toInt()}};
                                       if (args.at(0).toInt() > 0) {
                                           auto below = legatura->Execute(QStringLiteral("SELECT x FROM trepte(?)"),
                                                                          {args.at(0).toInt() - 1});
                                           for (const QVariant &v : column(*below, 0))
                                               rows.append({v});
                                       }
                                       return rows;
                                   });
        legatura = std::make_unique<Legatura>();
        legatura->setProcedureRegistry(registry.get());
        legatura->Open(server->connectionString(QStringLiteral("ALFA_2024")));
    }

    void cleanup() {
        legatura.reset();
        registry.reset();
        server.reset();
    }

    void sameTextOtherValues() {
        const QList<std::pair<QString, double>> rows{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2.5},
                                                     {QStringLiteral("C"), 4}};
        for (const auto &[cod, cant] : rows)
            legatura->Execute(kInsert, {cod, cant});
        long changed = -1;
        legatura->Execute(kAdd, {10, QStringLiteral("B")}, &changed);
        QCOMPARE(changed, 1L);
        legatura->Execute(kAdd, {10, QStringLiteral("nu exista")}, &changed);
        QCOMPARE(changed, 0L);
        // A value left out is an error, not the last run's value.
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kAdd, {1}); }), err::EroareSql);

        QCOMPARE(column(*legatura->Execute(kFrom, {2}), 0), QVariantList({QStringLiteral("B"), QStringLiteral("C")}));
        QCOMPARE(column(*legatura->Execute(kFrom, {5}), 1), QVariantList({12.5}));
        QCOMPARE(column(*legatura->Execute(kFrom, QVariantList{0}), 0).size(), 3);
        // The text with a null where a number was: no row, the null is bound anew.
        QCOMPARE(legatura->Execute(kFrom, {QVariant()})->RecordCount(), 0L);
    }

    void failuresLeaveTheTextUsable() {
        legatura->Execute(kInsert, {QStringLiteral("A"), 1});
        // The same key again, a null where none may be, too few values: each refused, and the
        // next run of the same text goes through.
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kInsert, {QStringLiteral("A"), 2}); }), err::IncalcareIntegritate);
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kInsert, {QStringLiteral("B"), QVariant()}); }),
                 err::IncalcareIntegritate);
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kInsert, {QStringLiteral("B")}); }), err::EroareSql);
        legatura->Execute(kInsert, {QStringLiteral("B"), 2});
        // Inside a transaction rolled back after a failure.
        legatura->BeginTrans();
        legatura->Execute(kInsert, {QStringLiteral("C"), 3});
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kInsert, {QStringLiteral("C"), 3}); }), err::IncalcareIntegritate);
        legatura->RollbackTrans();
        legatura->Execute(kInsert, {QStringLiteral("D"), 4});
        QCOMPARE(column(*legatura->Execute(kFrom, QVariantList{0}), 0),
                 QVariantList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
    }

    void recordsetKeepsItsRowsWhileTheTextRunsAgain() {
        for (int i = 1; i <= 5; ++i)
            legatura->Execute(kInsert, {QStringLiteral("P%1").arg(i), i});
        Recordset first;
        first.Open(kFrom, {2}, legatura.get());
        first.MoveNext();
        Recordset second;
        second.Open(kFrom, {5}, legatura.get());
        QCOMPARE(first.Fields(0).Value().toString(), QStringLiteral("P3"));
        QCOMPARE(column(first, 1), QVariantList({2.0, 3.0, 4.0, 5.0}));
        QCOMPARE(column(second, 0), QVariantList({QStringLiteral("P5")}));

        // An updatable one writes its row back while the same text has run again.
        Recordset edit;
        edit.Open(kFrom, {4}, legatura.get(), adOpenDynamic, adLockOptimistic);
        Recordset again;
        again.Open(kFrom, {4}, legatura.get(), adOpenDynamic, adLockOptimistic);
        edit.Fields(1).setValue(40.0);
        edit.Update();
        QCOMPARE(column(*legatura->Execute(kFrom, {5}), 1), QVariantList({40.0, 5.0}));
        QCOMPARE(column(again, 1), QVariantList({4.0, 5.0}));
    }

    void sameTextRunInsideItself() {
        for (int run = 0; run < 2; ++run)
            QCOMPARE(column(*legatura->Execute(QStringLiteral("SELECT x FROM trepte(?)"), {3}), 0),
                     QVariantList({3, 2, 1, 0}));
    }

    // SQLite plans a LIKE on a text column by its pattern, so it prepares the kept statement
    // again whenever a pattern is bound: the reading still runs once per call (the table
    // function counts the runs; one row of Stoc joins it once).
    void patternReadingRunsOnce() {
        legatura->Execute(kInsert, {QStringLiteral("ABC"), 1});
        const QString text = QStringLiteral("SELECT Cod, x FROM Stoc, trepte(0) WHERE Cod LIKE ?");
        const QList<std::pair<QString, int>> cases{
            {QStringLiteral("%"), 1}, {QStringLiteral("A%"), 1}, {QStringLiteral("Z%"), 0}, {QStringLiteral("%"), 1}};
        for (const auto &[pattern, rows] : cases) {
            const int before = calls;
            QCOMPARE(legatura->Execute(text, {pattern})->RecordCount(), long(rows));
            QVERIFY2(calls - before <= 1, qPrintable(pattern));
        }
    }

    // A walked reading (the rows handed over as they are read) kept for its next run: the same
    // rows each time, a column another connection added shows at once with nothing handed over
    // twice, and the walker may run the same text inside itself.
    void walkedReadingKeptAndRunAgain() {
        legatura->Execute(kInsert, {QStringLiteral("A"), 1});
        legatura->Execute(kInsert, {QStringLiteral("B"), 2});
        const QString all = QStringLiteral("SELECT * FROM Stoc ORDER BY Cod");
        const auto walk = [&] {
            QStringList rows;
            legatura->Parcurge(all, {}, [&](const RandCitit &r) {
                QStringList cells;
                for (int i = 0; i < r.coloane(); ++i)
                    cells << (i == 1 ? QString::number(r.real(i)) : QString::fromUtf8(r.text(i).toByteArray()));
                rows << cells.join(QLatin1Char('|'));
            });
            return rows;
        };
        QCOMPARE(walk(), QStringList({QStringLiteral("A|1"), QStringLiteral("B|2")}));
        QCOMPARE(walk(), QStringList({QStringLiteral("A|1"), QStringLiteral("B|2")}));
        {
            auto other = server->open(QStringLiteral("ALFA_2024"));
            other->Execute(QStringLiteral("ALTER TABLE Stoc ADD COLUMN Lot TEXT DEFAULT 'L1'"));
        }
        QCOMPARE(walk(), QStringList({QStringLiteral("A|1|L1"), QStringLiteral("B|2|L1")}));

        int inner = 0;
        legatura->Parcurge(kFrom, {2}, [&](const RandCitit &) {
            legatura->Parcurge(kFrom, {0}, [&](const RandCitit &) { ++inner; });
        });
        QCOMPARE(inner, 2);
        QCOMPARE(legatura->Execute(kFrom, QVariantList{0})->RecordCount(), 2L);
    }

    void schemaChangesBetweenRuns() {
        const QString all = QStringLiteral("SELECT * FROM Stoc ORDER BY Cod");
        legatura->Execute(kInsert, {QStringLiteral("A"), 1});
        QCOMPARE(names(*legatura->Execute(all)), QStringList({QStringLiteral("Cod"), QStringLiteral("Cant")}));

        // A column added by this connection, then by another one.
        legatura->Execute(QStringLiteral("ALTER TABLE Stoc ADD COLUMN Pret REAL DEFAULT 7"));
        auto rs = legatura->Execute(all);
        QCOMPARE(names(*rs), QStringList({QStringLiteral("Cod"), QStringLiteral("Cant"), QStringLiteral("Pret")}));
        QCOMPARE(rs->Fields(2).Value().toDouble(), 7.0);
        {
            auto other = server->open(QStringLiteral("ALFA_2024"));
            other->Execute(QStringLiteral("ALTER TABLE Stoc ADD COLUMN Lot TEXT DEFAULT 'L1'"));
        }
        rs = legatura->Execute(all);
        QCOMPARE(names(*rs).last(), QStringLiteral("Lot"));
        QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("L1"));
        QCOMPARE(legatura->Execute(all)->Fields().Count(), 4);

        // A kept write that returns rows, whose columns another connection changed meanwhile,
        // writes once.
        const QString returning = QStringLiteral("INSERT INTO Stoc (Cod, Cant) VALUES (?, 1) RETURNING *");
        legatura->Execute(returning, {QStringLiteral("R1")});
        {
            auto other = server->open(QStringLiteral("ALFA_2024"));
            other->Execute(QStringLiteral("ALTER TABLE Stoc ADD COLUMN Loc TEXT DEFAULT 'L2'"));
        }
        QCOMPARE(legatura->Execute(returning, {QStringLiteral("R2")})->Fields(0).Value().toString(), QStringLiteral("R2"));
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT count(*) FROM Stoc WHERE Cod = 'R2'"))->Fields(0).Value().toInt(), 1);
        legatura->Execute(returning, {QStringLiteral("R3")});
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT count(*) FROM Stoc WHERE Cod LIKE 'R%'"))->Fields(0).Value().toInt(), 3);

        // Dropped (no kept statement holds it) and made anew with other columns.
        legatura->Execute(QStringLiteral("DROP TABLE Stoc"));
        QCOMPARE(errorNumberOf([&] { legatura->Execute(kInsert, {QStringLiteral("A"), 1}); }), err::EroareSql);
        legatura->Execute(QStringLiteral("CREATE TABLE Stoc (Cod TEXT PRIMARY KEY, Cant INTEGER, Den TEXT)"));
        legatura->Execute(kInsert, {QStringLiteral("B"), 2});
        rs = legatura->Execute(all);
        QCOMPARE(names(*rs), QStringList({QStringLiteral("Cod"), QStringLiteral("Cant"), QStringLiteral("Den")}));
        QCOMPARE(column(*rs, 0), QVariantList({QStringLiteral("B")}));
        QCOMPARE(rs->Fields(1).Type(), adInteger);

        // Closing lets go of the file: the last connection out removes the write-ahead log.
        legatura->Close();
        if (dbtest::onPostgres())
            return;   // no file
        QVERIFY(!QFileInfo::exists(server->path(QStringLiteral("ALFA_2024")) + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(TestStatementCache)
#include "tst_statementcache.moc"
