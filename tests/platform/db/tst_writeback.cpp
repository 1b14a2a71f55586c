// Updatable recordsets writing their rows back: row by row (adLockOptimistic) and in one batch
// (adLockBatchOptimistic), rows found by the selected key, by the rowid added to a single-table
// SELECT, or by a declared target; and the optimistic refusal when another connection changed
// the row after it was read.
#include "dbtestsupport.h"
#include "platform/db/fakes/statementlog.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"

#include <QTest>

using namespace platform::db;
using dbtest::errorNumberOf;
namespace err = platform::err;

// Opens recordsets on one connection, edits them and checks through a second connection what
// reached the tables, so a change counts once it is committed. The tests go through immediate
// updates, batches, inserts, deletes and a declared target table, with conflicts provoked by
// writing through the second connection between the read and the update. Each test gets a fresh
// database from init(), whose starting rows the expected numbers rely on: prices 10, 20 and 30 for
// Crt 1 to 3.
class TestWriteBack : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server;
    std::unique_ptr<Legatura> legatura;
    std::unique_ptr<Legatura> other;  // another user on the same database

    // Gives the first column of the first row, or an invalid QVariant when no row matches. Such a
    // QVariant converts to 0 or an empty text, so a missing row can look like a zero in a
    // comparison.
    QVariant read(const QString &sql, const QVariantList &values = {}) {
        auto rs = other->Execute(sql, values);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

private Q_SLOTS:
    void init() {
        server = std::make_unique<dbtest::TempServer>();
        // Linii's ids are left to the database. In Pontaj the employee 7 has two rows, which gives
        // the grouped test something to add up.
        server->create(QStringLiteral("ALFA_2024"),
                       {QStringLiteral("CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Crt INTEGER, PretV REAL, Den TEXT)"),
                        QStringLiteral("INSERT INTO Linii (Crt, PretV, Den) VALUES (1, 10.0, 'unu'), (2, 20.0, 'doi'), "
                                       "(3, 30.0, 'trei')"),
                        QStringLiteral("CREATE TABLE sal_sal (IdSal INTEGER PRIMARY KEY, Marca TEXT, Brut REAL)"),
                        QStringLiteral("CREATE TABLE Pontaj (IdSal INTEGER, Ore REAL)"),
                        QStringLiteral("INSERT INTO sal_sal VALUES (7, 'M1', 1000), (8, 'M2', 2000)"),
                        QStringLiteral("INSERT INTO Pontaj VALUES (7, 8), (7, 4), (8, 6)")});
        legatura = server->open(QStringLiteral("ALFA_2024"));
        other = server->open(QStringLiteral("ALFA_2024"));
    }

    // Both connections go before the server whose database they have open. QTest runs this after a
    // failed test too, so the next one starts clean.
    void cleanup() {
        legatura.reset();
        other.reset();
        server.reset();
    }

    void updateWritesTheRowByItsKey() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Id, PretV, Den FROM Linii ORDER BY Crt"), legatura.get(), adOpenDynamic,
                adLockOptimistic);
        // From the first row to the one with Crt = 2, which the checks below read back.
        rs.MoveNext();
        rs.Fields(QStringLiteral("PretV")).setValue(25.5);
        QCOMPARE(rs.EditMode(), adEditInProgress);
        rs.Update();
        QCOMPARE(rs.EditMode(), adEditNone);
        QCOMPARE(read(QStringLiteral("SELECT PretV FROM Linii WHERE Crt = 2")).toDouble(), 25.5);
        // A move ends the edit the same way.
        rs.Fields(QStringLiteral("Den")).setValue(QStringLiteral("doi bis"));
        // No Update() is called for this edit; leaving the row is what writes it.
        rs.MoveNext();
        QCOMPARE(read(QStringLiteral("SELECT Den FROM Linii WHERE Crt = 2")).toString(), QStringLiteral("doi bis"));
    }

    void optimisticConflictIsRefused() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Id, PretV, Den FROM Linii ORDER BY Crt"), legatura.get(), adOpenDynamic,
                adLockOptimistic);
        // The recordset has already read 10.0 for this row, so its copy is now out of date.
        other->Execute(QStringLiteral("UPDATE Linii SET PretV = 11 WHERE Crt = 1"));

        rs.Fields(QStringLiteral("PretV")).setValue(12.0);
        // The value read, 10.0, no longer matches the 11 in the table, so the write is refused and
        // the other user's price stays.
        QCOMPARE(errorNumberOf([&] { rs.Update(); }), err::RandModificat);
        QCOMPARE(read(QStringLiteral("SELECT PretV FROM Linii WHERE Crt = 1")).toDouble(), 11.0);
        // Cancelling goes back to the value this recordset read, 10.0, and does not fetch the
        // newer 11.
        rs.CancelUpdate();
        QCOMPARE(rs.Fields(QStringLiteral("PretV")).Value().toDouble(), 10.0);

        // Only the columns this recordset changed are compared: another column is still free.
        rs.Fields(QStringLiteral("Den")).setValue(QStringLiteral("UNU"));
        rs.Update();
        QCOMPARE(read(QStringLiteral("SELECT Den FROM Linii WHERE Crt = 1")).toString(), QStringLiteral("UNU"));
        QCOMPARE(read(QStringLiteral("SELECT PretV FROM Linii WHERE Crt = 1")).toDouble(), 11.0);

        // A row deleted by someone else cannot be updated either.
        rs.MoveNext();
        other->Execute(QStringLiteral("DELETE FROM Linii WHERE Crt = 2"));
        rs.Fields(QStringLiteral("Den")).setValue(QStringLiteral("x"));
        // A vanished row gives the same error number as a changed one, so a caller cannot tell the
        // two apart by the number.
        QCOMPARE(errorNumberOf([&] { rs.Update(); }), err::RandModificat);
    }

    void batchUpdateWritesChangedRowsInOneTransaction() {
        StatementLog log(*legatura);
        Recordset rs;
        // No key selected: the platform finds the rows by the rowid it adds (a hidden column).
        rs.Open(QStringLiteral("SELECT PretV FROM Linii ORDER BY Crt"), legatura.get(), adOpenStatic,
                adLockBatchOptimistic);
        // The added rowid must not show up in the column count, or code that walks the fields
        // would meet a column it did not select.
        QCOMPARE(rs.Fields().Count(), 1);
        rs.Fields(0).setValue(100.0);
        rs.MoveNext();
        rs.MoveNext();
        rs.Fields(0).setValue(300.0);
        // Steps past the last row. In batch mode leaving an edited row keeps the edit pending, so
        // the sum read next is still 10 + 20 + 30 = 60.
        rs.MoveNext();
        QCOMPARE(read(QStringLiteral("SELECT SUM(PretV) FROM Linii")).toDouble(), 60.0);  // nothing yet
        // Forgets what was logged up to here, so that the list below holds the statements of
        // UpdateBatch alone. The checks made through the other connection are not in this log.
        log.clear();
        rs.UpdateBatch();

        QList<double> prices;
        for (auto all = other->Execute(QStringLiteral("SELECT PretV FROM Linii ORDER BY Crt")); !all->Eof();
             all->MoveNext())
            prices << all->Fields(0).Value().toDouble();
        QCOMPARE(prices, QList<double>({100.0, 20.0, 300.0}));
        QStringList kinds;
        for (const QString &sql : log.texts())
            kinds << sql.section(QLatin1Char(' '), 0, 0);
        // Two rows changed, so two UPDATEs; the middle row, still at 20, gets none. One BEGIN and
        // one COMMIT surround them both.
        QCOMPARE(kinds, QStringList({"BEGIN", "UPDATE", "UPDATE", "COMMIT"}));
        // Written: a second UpdateBatch has nothing to do.
        log.clear();
        rs.UpdateBatch();
        QVERIFY(log.texts().isEmpty());
    }

    void batchConflictWritesNothing() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Id, PretV FROM Linii ORDER BY Crt"), legatura.get(), adOpenStatic,
                adLockBatchOptimistic);
        rs.Fields(1).setValue(1.0);
        rs.MoveLast();
        rs.Fields(1).setValue(3.0);
        // Changes the second of the two edited rows, so the first has no conflict of its own and
        // shows whether the batch is undone as a whole.
        other->Execute(QStringLiteral("UPDATE Linii SET PretV = 33 WHERE Crt = 3"));
        QCOMPARE(errorNumberOf([&] { rs.UpdateBatch(); }), err::RandModificat);
        // Row 1 keeps 10.0 although its own edit was valid, and the transaction the batch opened
        // is closed again. The edits stay in the recordset, so the caller can decide what to do
        // with them.
        QCOMPARE(read(QStringLiteral("SELECT PretV FROM Linii WHERE Crt = 1")).toDouble(), 10.0);
        QVERIFY(!legatura->inTransaction());
        QCOMPARE(rs.Fields(1).Value().toDouble(), 3.0);  // still pending
    }

    void batchInsideRolledBackTransactionLeavesNothing() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Id, PretV FROM Linii"), legatura.get(), adOpenStatic, adLockBatchOptimistic);
        rs.Fields(1).setValue(99.0);
        {
            // Goes out of scope without commit(), which rolls back. UpdateBatch has to join this
            // transaction: had it committed on its own, the 99 would survive and the count below
            // would be 1.
            Tranzactie tranzactie(*legatura);
            rs.UpdateBatch();  // in the caller's transaction
            QVERIFY(legatura->inTransaction());
        }
        QCOMPARE(read(QStringLiteral("SELECT COUNT(*) FROM Linii WHERE PretV = 99")).toInt(), 0);
    }

    void addNewInsertsAndDeleteRemoves() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Id, Crt, PretV, Den FROM Linii ORDER BY Crt"), legatura.get(), adOpenDynamic,
                adLockOptimistic);
        rs.AddNew();
        rs.Fields(QStringLiteral("Crt")).setValue(4);
        rs.Fields(QStringLiteral("Den")).setValue(QStringLiteral("patru"));
        rs.Update();
        // Id was not set before the insert, so a valid value here means Update() brought the
        // generated key back into the current row. The later change and delete find the row by it.
        const QVariant id = rs.Fields(QStringLiteral("Id")).Value();
        QVERIFY(id.isValid());  // the key the database gave the row
        QCOMPARE(read(QStringLiteral("SELECT Den FROM Linii WHERE Id = ?"), {id}).toString(), QStringLiteral("patru"));

        // The new row can be changed again, then deleted.
        rs.Fields(QStringLiteral("PretV")).setValue(40.0);
        rs.Update();
        QCOMPARE(read(QStringLiteral("SELECT PretV FROM Linii WHERE Id = ?"), {id}).toDouble(), 40.0);
        rs.Delete();
        QCOMPARE(read(QStringLiteral("SELECT COUNT(*) FROM Linii WHERE Id = ?"), {id}).toInt(), 0);
        rs.MoveFirst();
        // Delete acts at once, with no Update() after it. Three starting rows plus the added one,
        // less two deletions, leave 2.
        rs.Delete();
        QCOMPARE(read(QStringLiteral("SELECT COUNT(*) FROM Linii")).toInt(), 2);
    }

    void declaredTargetForAGroupedResult() {
        Recordset rs;
        // The key is given by its name in the result, and the pairs lead from result names to
        // table columns: Cheie to IdSal, Salariu to Brut. Ore has no pair, which is why writing it
        // is refused at the end.
        rs.setUpdateTarget(QStringLiteral("sal_sal"), {QStringLiteral("Cheie")},
                           {{QStringLiteral("Cheie"), QStringLiteral("IdSal")},
                            {QStringLiteral("Salariu"), QStringLiteral("Brut")}});
        rs.Open(QStringLiteral("SELECT s.IdSal AS Cheie, s.Brut AS Salariu, SUM(p.Ore) AS Ore FROM sal_sal s "
                               "JOIN Pontaj p ON p.IdSal = s.IdSal GROUP BY s.IdSal ORDER BY s.IdSal"),
                legatura.get(), adOpenDynamic, adLockOptimistic);
        // Employee 7 comes first by IdSal, with 8 + 4 = 12 hours.
        QCOMPARE(rs.Fields(QStringLiteral("Ore")).Value().toDouble(), 12.0);
        rs.Fields(QStringLiteral("Salariu")).setValue(1500.0);
        rs.Update();
        QCOMPARE(read(QStringLiteral("SELECT Brut FROM sal_sal WHERE IdSal = 7")).toDouble(), 1500.0);
        // A computed column has nowhere to go: refused rather than silently dropped.
        rs.Fields(QStringLiteral("Ore")).setValue(1.0);
        QCOMPARE(errorNumberOf([&] { rs.Update(); }), adErrFeatureNotAvailable);
    }
};

QTEST_GUILESS_MAIN(TestWriteBack)
#include "tst_writeback.moc"
