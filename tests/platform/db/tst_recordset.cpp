// Reading recordsets as the screens do: positions and BOF/EOF after every kind of move, fields
// by position and by name, Find, the kinds of opening (table, LIMIT 0, detached and re-opened,
// in memory), and rows that outlive Close() for whoever holds them.
#include "dbtestsupport.h"
#include "platform/db/legatura.h"

#include <QTest>
#include <ctime>

using namespace platform::db;
using dbtest::errorNumberOf;
namespace err = platform::err;

// Runs a Recordset through navigation, field access, searching, opening and closing, and in-memory
// editing, checking positions, values and error numbers. Qt Test calls init() before each test
// function and again before each row of its _data table, so a case starts from freshly filled
// Produse and Numere tables and may change them freely. Most cases read through produse() or a
// query on the shared connection, while the in-memory ones build their own fields and need no
// database rows. Failures are observed through errorNumberOf, which gives 0 when nothing was
// raised.
class TestRecordset : public QObject {
    Q_OBJECT

    // PostgreSQL only (SQLite reads in memory): one database for the whole test, its schema made
    // anew for each case; a database of its own per case took seconds apiece on a busy server.
    std::unique_ptr<dbtest::TempServer> server;
    // Declared after the server, so it is destroyed first: members go in reverse order, and the
    // connection must not outlast the database it points to.
    std::unique_ptr<Legatura> legatura;

    // Fixes the order and the columns the expected values rely on: A01, B02, C03 at positions 1,
    // 2, 3, and Cod, Denumire, Pret, Stoc at indexes 0 to 3. Ordine sorts the rows but is not
    // selected, hence a field count of 4.
    std::shared_ptr<Recordset> produse() {
        return legatura->Execute(QStringLiteral("SELECT Cod, Denumire, Pret, Stoc FROM Produse ORDER BY Ordine"));
    }

private Q_SLOTS:
    void init() {
        // Assigning here destroys the previous case's connection before its schema is dropped
        // below, so that object no longer stands on the tables being removed.
        legatura = std::make_unique<Legatura>();
        if (dbtest::onPostgres()) {
            // The first case finds a new database with nothing to drop; later ones reuse the
            // server and must clear the schema the case before them left.
            if (!server) {
                server = std::make_unique<dbtest::TempServer>();
            } else {
                // The drop must come before create() is called with the same name. CASCADE is
                // needed because the schema still holds the tables of the previous case.
                const QString failure = dbtest::runOnServer(
                    server->databaseName(),
                    QStringLiteral("DROP SCHEMA %1 CASCADE").arg(platform::db::pg::numeCitat(QStringLiteral("ALFA_2024"))));
                // An empty text means the drop succeeded. A failed check in init() makes Qt Test
                // skip the test function, so a case does not run on leftover tables.
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            }
            server->create(QStringLiteral("ALFA_2024"));
            legatura = server->open(QStringLiteral("ALFA_2024"));
        } else {
            // An in-memory SQLite database belongs to its connection, so the new object made above
            // starts with no tables and nothing has to be dropped.
            legatura->Open(QStringLiteral("Data Source=:memory:"));
        }
        legatura->Execute(QStringLiteral(
            "CREATE TABLE Produse (Cod VARCHAR(10) PRIMARY KEY, Denumire VARCHAR(50), Pret REAL, Stoc INTEGER, "
            "Ordine INTEGER)"));
        // The details of these rows matter to other cases: the trailing blank in 'A01 ' tests
        // comparison and reading, the two rows with Stoc 5 give Find a first and a last match, and
        // only the prices of rows 1 and 3 exceed 1.
        legatura->Execute(QStringLiteral("INSERT INTO Produse VALUES ('A01 ', 'Surub', 1.5, 100, 1), "
                                         "('B02', 'Piulita', 0.75, 5, 2), ('C03', 'Saiba', 12, 5, 3)"));
        legatura->Execute(QStringLiteral("CREATE TABLE Numere (x INTEGER)"));
        // Consecutive values from 1 let bofEofAfterMoves choose its row count with "x <= ?": 0
        // gives an empty result, 3 gives the whole table.
        legatura->Execute(QStringLiteral("INSERT INTO Numere VALUES (1), (2), (3)"));
    }

    // Qt Test feeds these rows to bofEofAfterMoves. The values of a row must follow the order and
    // types of the columns added here, since QFETCH reads them by name and type.
    void bofEofAfterMoves_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("error");  // of the last move
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<long>("position");

        // An empty result is at BOF and EOF at once and has no position. The three rows below
        // expect a move on it to raise 3021 and change nothing.
        QTest::newRow("empty") << 0 << "" << 0 << true << true << adPosUnknown;
        QTest::newRow("empty first") << 0 << "first" << 3021 << true << true << adPosUnknown;
        QTest::newRow("empty last") << 0 << "last" << 3021 << true << true << adPosUnknown;
        QTest::newRow("empty next") << 0 << "next" << 3021 << true << true << adPosUnknown;
        QTest::newRow("one") << 1 << "" << 0 << false << false << 1L;
        QTest::newRow("one next") << 1 << "next" << 0 << false << true << adPosEOF;
        // The first step beyond the last row is allowed and lands on EOF; the second raises 3021
        // and leaves the position at EOF. The rows below expect the same at the other end, with
        // BOF.
        QTest::newRow("one next next") << 1 << "next next" << 3021 << false << true << adPosEOF;
        QTest::newRow("one previous") << 1 << "previous" << 0 << true << false << adPosBOF;
        QTest::newRow("one previous previous") << 1 << "previous previous" << 3021 << true << false << adPosBOF;
        QTest::newRow("one previous next") << 1 << "previous next" << 0 << false << false << 1L;
        QTest::newRow("three last") << 3 << "last" << 0 << false << false << 3L;
        QTest::newRow("three past the end") << 3 << "next next next" << 0 << false << true << adPosEOF;
        // Stepping back from EOF returns to the last row, not the one before it: last is 3, next
        // is EOF, previous is 3 again.
        QTest::newRow("three back from EOF") << 3 << "last next previous" << 0 << false << false << 3L;
        QTest::newRow("three first from EOF") << 3 << "last next first" << 0 << false << false << 1L;
        QTest::newRow("three last from BOF") << 3 << "previous last" << 0 << false << false << 3L;
        QTest::newRow("three move 2") << 3 << "move2" << 0 << false << false << 3L;
        // A move beyond the rows stops at EOF without an error: from row 1, five steps would reach
        // 6, but there are just 3 rows.
        QTest::newRow("three move past") << 3 << "move5" << 0 << false << true << adPosEOF;
    }

    void bofEofAfterMoves() {
        QFETCH(int, rows);
        QFETCH(QString, moves);
        QFETCH(int, error);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        QFETCH(long, position);

        auto rs = legatura->Execute(QStringLiteral("SELECT x FROM Numere WHERE x <= ? ORDER BY x"), {rows});
        QCOMPARE(rs->RecordCount(), long(rows));
        const QStringList steps = moves.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int lastError = 0;
        for (const QString &step : steps) {
            // Overwritten at each step, so it ends as the result of the last one, and stays 0 when
            // there are no moves. A word that is not one of the four named moves is read as "move"
            // and a count: mid(4) turns "move5" into Move(5).
            lastError = errorNumberOf([&] {
                if (step == QLatin1String("first"))
                    rs->MoveFirst();
                else if (step == QLatin1String("last"))
                    rs->MoveLast();
                else if (step == QLatin1String("next"))
                    rs->MoveNext();
                else if (step == QLatin1String("previous"))
                    rs->MovePrevious();
                else
                    rs->Move(step.mid(4).toLong());
            });
        }
        QCOMPARE(lastError, error);
        QCOMPARE(rs->Bof(), bof);
        QCOMPARE(rs->Eof(), eof);
        QCOMPARE(rs->AbsolutePosition(), position);
    }

    void fieldReadWithoutCurrentRowRaises3021() {
        auto rs = produse();
        rs->MoveLast();
        rs->MoveNext();
        QVERIFY(rs->Eof());
        // The error comes from reading the value, not from finding the field: the same Fields(0)
        // call still gives its name on the empty result further down.
        QCOMPARE(errorNumberOf([&] { rs->Fields(0).Value(); }), err::FaraInregistrareCurenta);
        QCOMPARE(errorNumberOf([&] { rs->Fields(QStringLiteral("Cod")).IsNull(); }), err::FaraInregistrareCurenta);
        rs->MoveFirst();
        rs->MovePrevious();
        // The position before the first row is refused just like the one after the last.
        QCOMPARE(errorNumberOf([&] { rs->Fields(0).Value(); }), err::FaraInregistrareCurenta);

        auto empty = legatura->Execute(QStringLiteral("SELECT Cod FROM Produse WHERE Cod = ?"), {QStringLiteral("X")});
        QCOMPARE(errorNumberOf([&] { empty->Fields(0).Value(); }), err::FaraInregistrareCurenta);
        // The name and type stay readable without a row.
        QCOMPARE(empty->Fields(0).Name(), QStringLiteral("Cod"));

        rs->Close();
        // Once closed, the recordset reports that it is closed rather than that it has no current
        // row, so callers can tell the two apart.
        QCOMPARE(errorNumberOf([&] { rs->Fields(0).Value(); }), err::ObiectInchis);
    }

    void fieldsByIndexAndName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");  // -1: raises 3265
        QTest::newRow("exact") << "Denumire" << 1;
        QTest::newRow("lower case") << "denumire" << 1;
        QTest::newRow("upper case") << "PRET" << 2;
        QTest::newRow("brackets") << "[Stoc]" << 3;
        QTest::newRow("brackets and case") << "[cod]" << 0;
        QTest::newRow("unknown") << "Furnizor" << -1;
    }

    void fieldsByIndexAndName() {
        QFETCH(QString, name);
        QFETCH(int, index);
        auto rs = produse();
        QCOMPARE(rs->Fields().Count(), 4);
        if (index < 0) {
            // The lookup itself raises for an unknown name; no value has to be read. The return
            // keeps the -1 from being used as an index below.
            QCOMPARE(errorNumberOf([&] { rs->Fields(name); }), err::CampNecunoscut);
            return;
        }
        QCOMPARE(rs->Fields(name).index(), index);
        // Both ways of reaching the field must read the same column of the current row, not merely
        // agree on its index.
        QCOMPARE(rs->Fields(name).Value(), rs->Fields(index).Value());
    }

    void fieldValuesAndTypes() {
        auto rs = produse();
        // The trailing blank comes back as stored. Blanks are ignored when Find compares, not
        // removed when a value is read.
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("A01 "));
        QCOMPARE(rs->Fields(2).Value().toDouble(), 1.5);
        QCOMPARE(rs->Fields(3).Value().toInt(), 100);
        // Type and size come from the column's declaration: VARCHAR(50) gives adVarWChar with size
        // 50, although the longest text stored there has 7 characters.
        QCOMPARE(rs->Fields(1).Type(), adVarWChar);
        QCOMPARE(rs->Fields(1).DefinedSize(), 50L);
        QCOMPARE(rs->Fields(2).Type(), adDouble);
        // Indexes run from 0 to 3, so 4 is the first one out of range and raises the same error as
        // an unknown name.
        QCOMPARE(errorNumberOf([&] { rs->Fields(4); }), err::CampNecunoscut);
        auto nulls = legatura->Execute(QStringLiteral("SELECT NULL AS Nimic, 1 + 1 AS Doi"));
        QVERIFY(nulls->Fields(0).IsNull());
        // A database NULL reads as an invalid QVariant, not as an empty text or a zero.
        QVERIFY(!nulls->Fields(0).Value().isValid());
        QCOMPARE(nulls->Fields(QStringLiteral("Doi")).Value().toInt(), 2);
    }

    void find_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("start");
        QTest::addColumn<long>("position");  // adPosEOF / adPosBOF when no match
        QTest::newRow("text") << "[Cod] = 'B02'" << adSearchForward << adBookmarkFirst << 2L;
        QTest::newRow("text without brackets") << "Cod = 'C03'" << adSearchForward << adBookmarkFirst << 3L;
        QTest::newRow("other case") << "[Cod] = 'b02'" << adSearchForward << adBookmarkFirst << 2L;
        QTest::newRow("trailing blanks of the value") << "[Cod] = 'B02   '" << adSearchForward << adBookmarkFirst << 2L;
        QTest::newRow("trailing blanks of the field") << "[Cod] = 'a01'" << adSearchForward << adBookmarkFirst << 1L;
        // Rows 2 and 3 both have Stoc 5, so the direction and the starting end decide the result:
        // forward from the first row stops at 2, backward from the last stops at 3.
        QTest::newRow("number, first of two matches") << "[Stoc] = 5" << adSearchForward << adBookmarkFirst << 2L;
        QTest::newRow("number backwards, last match") << "[Stoc] = 5" << adSearchBackward << adBookmarkLast << 3L;
        // The starting row is itself examined: row 1 has Pret 1.5 and matches at once.
        QTest::newRow("greater than") << "[Pret] > 1" << adSearchForward << adBookmarkFirst << 1L;
        // The asterisk stands for any run of characters and case is ignored, so 'sai*' matches
        // 'Saiba'.
        QTest::newRow("like") << "[Denumire] LIKE 'sai*'" << adSearchForward << adBookmarkFirst << 3L;
        // A failed search raises nothing. It leaves the recordset past the end it was heading for,
        // EOF going forward and BOF going backward, so callers must check the position before
        // reading fields.
        QTest::newRow("no match") << "[Cod] = 'Z99'" << adSearchForward << adBookmarkFirst << adPosEOF;
        QTest::newRow("no match backwards") << "[Cod] = 'Z99'" << adSearchBackward << adBookmarkLast << adPosBOF;
    }

    void find() {
        QFETCH(QString, criteria);
        QFETCH(int, direction);
        QFETCH(int, start);
        QFETCH(long, position);
        auto rs = produse();
        rs->MoveLast();  // the search starts from `start`, not from here
        rs->Find(criteria, 0, direction, start);
        QCOMPARE(rs->AbsolutePosition(), position);
    }

    void findFromCurrentRowAndBadCriteria() {
        auto rs = produse();
        // The recordset has just been opened on row 1, whose Stoc is 100, so the first match is
        // row 2.
        rs->Find(QStringLiteral("[Stoc] = 5"));
        QCOMPARE(rs->AbsolutePosition(), 2L);
        // Skipping one row is what makes a repeated search advance: from row 2 it begins at row 3,
        // which matches. With a skip of 0 it would examine row 2 first and stay there.
        rs->Find(QStringLiteral("[Stoc] = 5"), 1, adSearchForward, adBookmarkCurrent);
        QCOMPARE(rs->AbsolutePosition(), 3L);
        // Two distinct errors: a well-formed criterion on a field that does not exist, and, below,
        // a text whose operator is not understood.
        QCOMPARE(errorNumberOf([&] { rs->Find(QStringLiteral("[Furnizor] = 'X'")); }), err::CampNecunoscut);
        QCOMPARE(errorNumberOf([&] { rs->Find(QStringLiteral("Cod ~ 3")); }), err::ArgumentGresit);
    }

    void emptyResultGivesFieldNames() {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Produse LIMIT 0"), legatura.get(), adOpenStatic, adLockReadOnly);
        QCOMPARE(rs.State(), adStateOpen);
        // No rows does not mean closed: the recordset is open, with BOF and EOF both true, and its
        // fields can still be listed.
        QVERIFY(rs.Bof() && rs.Eof());
        QCOMPARE(rs.RecordCount(), 0L);
        QStringList names;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            names << rs.Fields(i).Name();
        QCOMPARE(names, QStringList({"Cod", "Denumire", "Pret", "Stoc", "Ordine"}));
    }

    // A column's title is as the statement writes it, on either engine: its name, the name the
    // statement gives it, or for a computed column it does not name, its text (PostgreSQL would
    // name that one after a function, the column a CASE ends on, or "?column?").
    void columnTitlesAsWritten_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("lock");
        QTest::addColumn<QStringList>("titles");
        // A computed column's title is its exact text from the statement, while a plain column in
        // parentheses keeps its bare name, so (Denumire) gives Denumire.
        QTest::newRow("computed, not named")
            << "SELECT Cod, CASE WHEN Stoc > 10 THEN 0 ELSE Stoc END, COALESCE(Pret, 0), Pret * 2, 'Lei', (Denumire),"
               " NULL FROM Produse"
            << int(adLockReadOnly)
            << QStringList{"Cod", "CASE WHEN Stoc > 10 THEN 0 ELSE Stoc END", "COALESCE(Pret, 0)", "Pret * 2", "'Lei'",
                           "Denumire", "NULL"};
        // Covers four ways of naming a column: AS, a name in brackets, one in double quotes and a
        // bare word. Brackets and quotes are not part of the title.
        QTest::newRow("named") << "SELECT Pret * 2 AS Dublu, CASE WHEN Stoc > 10 THEN 0 ELSE Stoc END [Stoc Minim],"
                                  " count(*) OVER () \"Numar\", Denumire Nume FROM Produse"
                               << int(adLockReadOnly) << QStringList{"Dublu", "Stoc Minim", "Numar", "Nume"};
        // The star stands for two columns, Cod and Pret, so the title of upper(Cod) must land on
        // the third field, not the second. In a union the first SELECT gives the titles.
        QTest::newRow("after a star, the first of a union")
            << "WITH p AS (SELECT Cod, Pret FROM Produse) SELECT *, upper(Cod) FROM p"
               " UNION ALL SELECT Cod, Pret, Cod FROM Produse"
            << int(adLockReadOnly) << QStringList{"Cod", "Pret", "upper(Cod)"};
        // Opening with a lock that allows writing must not alter the titles or show additional
        // fields.
        QTest::newRow("read to write back") << "SELECT Cod, Stoc + 1 FROM Produse" << int(adLockOptimistic)
                                            << QStringList{"Cod", "Stoc + 1"};
    }
    void columnTitlesAsWritten() {
        QFETCH(QString, sql);
        QFETCH(int, lock);
        QFETCH(QStringList, titles);
        Recordset rs;
        rs.Open(sql, legatura.get(), adOpenStatic, lock);
        QStringList names;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            names << rs.Fields(i).Name();
        QCOMPARE(names, titles);
    }

    void openByTableNameDetachAndReopen() {
        Recordset rs;
        rs.Open(QStringLiteral("Produse"), legatura.get(), adOpenStatic, adLockReadOnly, adCmdTable);
        QCOMPARE(rs.RecordCount(), 3L);
        // Source keeps the bare table name as it was given, not a SELECT built from it.
        QCOMPARE(rs.Source(), QStringLiteral("Produse"));

        rs.setActiveConnection(nullptr);
        // Runs after the detach, so the new row can appear only if the recordset queries the
        // database again.
        legatura->Execute(QStringLiteral("INSERT INTO Produse (Cod, Ordine) VALUES ('D04', 4)"));
        QCOMPARE(rs.RecordCount(), 3L);  // detached: the rows as read
        QVERIFY(!rs.ActiveConnection());

        rs.Close();
        // Detaching cleared ActiveConnection, yet the last connection is still remembered: the
        // argument-free Open() uses it and finds 4 rows, the 3 original ones and D04.
        rs.Open();  // its own Source, on the connection it last used
        QCOMPARE(rs.RecordCount(), 4L);
        QCOMPARE(rs.ActiveConnection(), legatura.get());
    }

    void stateValuesAndMisuse() {
        Recordset rs;
        QCOMPARE(rs.State(), adStateClosed);
        // Closing a recordset that is not open is an error, not a silent no-op, so cleanup code
        // must look at State() first.
        QCOMPARE(errorNumberOf([&] { rs.Close(); }), err::ObiectInchis);
        QCOMPARE(errorNumberOf([&] { rs.MoveNext(); }), err::ObiectInchis);
        rs.Open(QStringLiteral("SELECT * FROM Produse"), legatura.get());
        QCOMPARE(rs.State(), adStateOpen);
        // Opening does not implicitly close what is already open; Close() has to come first.
        QCOMPARE(errorNumberOf([&] { rs.Open(QStringLiteral("SELECT 1"), legatura.get()); }), err::ObiectDejaDeschis);
        rs.Close();
        QCOMPARE(rs.State(), adStateClosed);
        // A statement that yields no rows leaves the recordset closed.
        rs.Open(QStringLiteral("UPDATE Produse SET Stoc = Stoc"), legatura.get());
        QCOMPARE(rs.State(), adStateClosed);
        // Execute still returns a recordset object for a statement without rows, so its State()
        // can be asked directly.
        QCOMPARE(legatura->Execute(QStringLiteral("DELETE FROM Numere WHERE x > 5"))->State(), adStateClosed);
    }

    void rowsOutliveCloseForTheirHolder() {
        auto rs = produse();
        // The copied shared_ptr makes this test a co-owner of the rows, so Close() drops the
        // recordset's share without destroying them.
        const std::shared_ptr<RowStore> shown = rs->rows();
        rs->Close();
        QVERIFY(!rs->rows());
        QCOMPARE(shown->rowCount(), 3);
        // RowStore counts rows and columns from 0, unlike AbsolutePosition: (1, 0) is the Cod of
        // the second row.
        QCOMPARE(shown->value(1, 0).toString(), QStringLiteral("B02"));
        // Re-opening gives the recordset new rows; the holder keeps what it shows.
        rs->Open();
        // Comparing addresses is sound because the old store is still held here, so its memory
        // cannot have been reused for the new one.
        QVERIFY(rs->rows() != shown);
        QCOMPARE(shown->rowCount(), 3);
    }

    // Repeated texts of a column are stored once while it is read; more distinct texts than the
    // reader remembers, repeating out of order, of every length (empty, a few bytes, past eight,
    // sharing long prefixes, past the length it remembers), must each read back as they were.
    void repeatedTextsReadBackAsWritten() {
        // Appended to a prefix such as "L3", it gives texts of over 300 characters that differ
        // only near their start.
        const QString lung(300, QLatin1Char('z'));
        // Even x gives up to 850 different "T" texts and odd x up to 1150 long ones, repeating at
        // a distance; x = 2 gives T538 (15838 % 1700) and x = 3 gives 'Partener cu nume lung 93
        // RO'. The third column adds 2000 distinct long texts between repeated 'X' values. The
        // modulo signs are followed by a blank, so arg() replaces just the %1.
        const auto rs = legatura->Execute(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 6000) "
                           "SELECT x, CASE WHEN x % 11 = 0 THEN '' "
                           "WHEN x % 2 = 0 THEN 'T' || (x * 7919 % 1700) "
                           "ELSE 'Partener cu nume lung ' || (x * 31 % 2300) || ' RO' END, "
                           "CASE WHEN x % 3 = 0 THEN 'L' || x || '%1' ELSE 'X' END "
                           "FROM n ORDER BY x")
                .arg(lung));
        const std::shared_ptr<RowStore> rows = rs->rows();
        QCOMPARE(rows->rowCount(), 6000);
        for (int r = 0; r < rows->rowCount(); ++r) {
            const qlonglong x = rows->value(r, 0).toLongLong();
            // Must test the cases in the order of the SQL CASE: x = 22 is even but also a multiple
            // of 11, so it is empty. A null QString compares equal to an empty one.
            const QString expected = x % 11 == 0  ? QString()
                                     : x % 2 == 0 ? QStringLiteral("T%1").arg(x * 7919 % 1700)
                                                  : QStringLiteral("Partener cu nume lung %1 RO").arg(x * 31 % 2300);
            QCOMPARE(rows->value(r, 1).toString(), expected);
            QCOMPARE(rows->value(r, 2).toString(),
                     x % 3 == 0 ? QStringLiteral("L%1").arg(x) + lung : QStringLiteral("X"));
        }
    }

    void inMemoryRecordsetTakesRows() {
        Recordset rs;
        // Fields are defined while the recordset is closed; Open() without a source or connection
        // then turns them into an empty, writable set of rows.
        rs.Fields().Append(QStringLiteral("Cod"), adChar, 5);
        rs.Fields().Append(QStringLiteral("Nume"), adVarWChar, 10);
        rs.Fields().Append(QStringLiteral("Data"), adDate);
        rs.Fields().Append(QStringLiteral("Suma"), adDouble);
        rs.Open();
        QCOMPARE(rs.State(), adStateOpen);
        QVERIFY(rs.Bof() && rs.Eof());

        rs.AddNew();
        rs.Fields(QStringLiteral("Cod")).setValue(QStringLiteral("AB"));
        rs.Fields(QStringLiteral("nume")).setValue(QStringLiteral("Primul"));
        // Text is converted to the field's type on assignment. The day comes first, so this is 5
        // March, not 3 May.
        rs.Fields(QStringLiteral("Data")).setValue(QStringLiteral("05/03/2024"));
        rs.Update();
        rs.AddNew();
        rs.Fields(QStringLiteral("Cod")).setValue(QStringLiteral("CD"));
        // Data is left unset in this row, as Suma was in the first; an unset field stays null
        // after Update().
        rs.Fields(QStringLiteral("Suma")).setValue(QStringLiteral("12.5"));
        rs.Update();

        QCOMPARE(rs.RecordCount(), 2L);
        QCOMPARE(rs.AbsolutePosition(), 2L);  // stays on the last added row
        QCOMPARE(rs.Fields(3).Value().toDouble(), 12.5);
        rs.MoveFirst();
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("AB   "));  // adChar: padded
        QCOMPARE(rs.Fields(2).Value().toDate(), QDate(2024, 3, 5));
        QVERIFY(rs.Fields(3).IsNull());  // never set

        // Too long: refused, and the field keeps its value.
        QCOMPARE(errorNumberOf([&] { rs.Fields(1).setValue(QStringLiteral("Mult prea lung")); }),
                 err::ValoarePreaLunga);
        QCOMPARE(rs.Fields(1).Value().toString(), QStringLiteral("Primul"));
        // Six characters do not fit the five of an adChar field. The text is refused, not cut, and
        // the padded value stays.
        QCOMPARE(errorNumberOf([&] { rs.Fields(0).setValue(QStringLiteral("ABCDEF")); }), err::ValoarePreaLunga);
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("AB   "));
    }

    void inMemoryDateText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");  // invalid: refused
        QTest::newRow("iso date") << "2024-03-05" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("iso date-time") << "2024-03-05 14:30:00"
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC));
        // Read as written, on a computer whose clocks go forward that night (run in Bucharest's zone).
        QTest::newRow("time in the hour the clocks skip")
            << "2009-03-29 03:30:00" << QVariant(QDateTime(QDate(2009, 3, 29), QTime(3, 30), Qt::UTC));
        QTest::newRow("short date") << "05/03/2024" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("not a date") << "a doua zi" << QVariant();
        // The shape is right but February has no day 31: it must be refused, not rolled over into
        // March.
        QTest::newRow("impossible date") << "31/02/2024" << QVariant();
    }

    void inMemoryDateText() {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        Recordset rs;
        rs.Fields().Append(QStringLiteral("Data"), adDate);
        rs.Open();
        rs.AddNew();
        // qgetenv gives a null array when the variable is not set, which differs from an empty
        // one. The restore below relies on that to choose between unsetting it and putting it
        // back.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Bucharest");
        // The C library keeps the zone it has read, so tzset() is needed after the change here and
        // again after the restore.
        tzset();
        // The result is stored and checked later because a failing QCOMPARE returns at once, which
        // would leave the remaining cases running in the changed zone.
        const int error = errorNumberOf([&] { rs.Fields(0).setValue(text); });
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        if (!expected.isValid()) {
            // An unreadable date raises the same error number as a text that is too long, and the
            // field stays null.
            QCOMPARE(error, err::ValoarePreaLunga);
            QVERIFY(rs.Fields(0).IsNull());
        } else {
            QCOMPARE(error, 0);
            QCOMPARE(rs.Fields(0).Value(), expected);
        }
    }

    void deleteAndCancelUpdateInMemory() {
        Recordset rs;
        rs.Fields().Append(QStringLiteral("N"), adInteger);
        rs.Open();
        for (int i = 1; i <= 3; ++i) {
            rs.AddNew();
            rs.Fields(0).setValue(i);
            rs.Update();
        }
        rs.AddNew();
        // Without an Update() the added row was still pending, so cancelling removes the whole row
        // rather than just its values.
        rs.CancelUpdate();  // the new row goes away
        QCOMPARE(rs.RecordCount(), 3L);

        // The deleted row stays current (no fields) until the next move, which reaches the row
        // after it, as the loops "Delete then MoveNext" expect.
        rs.MoveFirst();
        rs.Delete();
        // Even with its row deleted the recordset is not at EOF, so a loop testing Eof() carries
        // on; reading a field before moving raises 3021.
        QVERIFY(!rs.Eof());
        QCOMPARE(errorNumberOf([&] { rs.Fields(0).Value(); }), err::FaraInregistrareCurenta);
        rs.MoveNext();
        QCOMPARE(rs.Fields(0).Value().toInt(), 2);
        rs.MoveLast();
        rs.Delete();
        // The deleted row was the last one, so the move reaches EOF. Of 1, 2, 3 only the row with
        // 2 remains.
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(rs.RecordCount(), 1L);

        // A changed field goes back to what it was.
        rs.MoveFirst();
        rs.Fields(0).setValue(20);
        // On an existing row CancelUpdate() undoes the edit and keeps the row: 20 becomes 2 again,
        // in contrast to the added row above.
        rs.CancelUpdate();
        QCOMPARE(rs.Fields(0).Value().toInt(), 2);
    }

    void readOnlyRecordsetRefusesWritesUntilDetached() {
        auto rs = produse();
        // While connected, this query result refuses both changing a field and adding a row.
        QCOMPARE(errorNumberOf([&] { rs->Fields(1).setValue(QStringLiteral("X")); }), adErrFeatureNotAvailable);
        QCOMPARE(errorNumberOf([&] { rs->AddNew(); }), adErrFeatureNotAvailable);
        // Detached, a query's rows may be extended in memory; the database is not touched.
        rs->setActiveConnection(nullptr);
        rs->AddNew();
        rs->Fields(0).setValue(QStringLiteral("Z"));
        rs->Update();
        QCOMPARE(rs->RecordCount(), 4L);
        // Counted by a new query on the connection, so it shows the table itself: 3 rows there
        // against 4 in the detached recordset.
        QCOMPARE(legatura->Execute(QStringLiteral("SELECT COUNT(*) FROM Produse"))->Fields(0).Value().toInt(), 3);
    }
};

// Generates a main() with a QCoreApplication, so the test needs no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
