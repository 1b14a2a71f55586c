// The statement translation for PostgreSQL: what changes, and what must be left exactly alone
// (literals, comments, names inside quotes).
#include "platform/db/pgintern.h"
#include "platform/db/traducere.h"
#include "platform/os/eroare.h"

#include <QTest>

using namespace platform::db;

// Runs statements written the SQLite way, with bracketed names and "?" placeholders, through
// pg::traduce and compares the PostgreSQL text exactly, so a changed space or letter case fails a
// row. One table pairs statements with their translation; a second lists forms that must throw
// platform::Eroare instead. The other tests cover what else is read from a statement's text: the
// spelling of column titles, the text of unnamed computed columns, the split at semicolons and the
// first word. No database is opened and the tests share no state, so a row can be added or removed
// without touching the others.
class TstTraducere : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void traduce_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("pg");
        // Numbers follow reading order, so the bound values can keep the order they were given in.
        // The count also runs on past a semicolon: in the pattern row further down, the second
        // statement's placeholder is $3.
        QTest::newRow("placeholders number on") << "SELECT a FROM t WHERE b = ? AND c IN (?, ?)"
                                                << "SELECT a FROM t WHERE b = $1 AND c IN ($2, $3)";
        // PostgreSQL folds bare names to lower case but takes quoted ones as written. Lowering the
        // quoted names lets [Cod] and a bare Cod reach the same column.
        QTest::newRow("bracketed and quoted names") << "SELECT [Cod Produs], \"Pret\" FROM [Cap INTRARI]"
                                                     << "SELECT \"cod produs\", \"pret\" FROM \"cap intrari\"";
        // The "?" in the literal and the one in the comment use up no number, so the real
        // placeholder is still $1. The comment ends at the line break, and translation resumes
        // with FROM.
        QTest::newRow("literals and comments untouched")
            << "SELECT '[x] ? it''s LIKE' -- ? [y]\nFROM t WHERE a LIKE 'A%' AND b NOT LIKE ?"
            << "SELECT '[x] ? it''s LIKE' -- ? [y]\nFROM t WHERE a ILIKE 'A%' ESCAPE '' AND b NOT ILIKE $1 ESCAPE ''";
        // With dbo dropped, the database's name stands where PostgreSQL expects a schema.
        QTest::newRow("dbo schema") << "SELECT * FROM ALFA_2009.dbo.Facturi" << "SELECT * FROM ALFA_2009.Facturi";
        // The cast goes on both sides of the comparison, and after the closing parenthesis when
        // the collated value is an expression in parentheses. BINARY becomes a text cast with the
        // "C" collation, which orders by codes.
        QTest::newRow("collate in a query: the type that compares so")
            << "SELECT a FROM t WHERE a = ? COLLATE NOCASE GROUP BY x.Cod COLLATE NOCASE ORDER BY (Cod || b) COLLATE BINARY, b"
            << "SELECT a FROM t WHERE a::citext = $1::citext GROUP BY x.Cod::citext ORDER BY (Cod || b)::text COLLATE \"C\", b";
        // SQLite compares both sides by a collation written on either.
        QTest::newRow("nocase compares both sides")
            << "SELECT 1 FROM t WHERE t.[Cod Produs] = ? COLLATE NOCASE AND Cod COLLATE NOCASE <> lower(?) AND"
               " upper(a) >= b COLLATE NOCASE AND ? COLLATE NOCASE = [X]"
            << "SELECT 1 FROM t WHERE t.\"cod produs\"::citext = $1::citext AND Cod::citext <> lower($2)::citext AND"
               " upper(a)::citext >= b::citext AND $3::citext = \"x\"::citext";
        // date() and datetime() give texts on both; 'now' is UTC's, as SQLite reads it.
        QTest::newRow("date and datetime as texts")
            << "SELECT date('now'), datetime('NOW', '-5 minutes'), date(d), date(?, '+1 day'), datetime(d, ?), x.date(d)"
            << "SELECT public.date(to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), '+0 days'),"
               " public.datetime(to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), '-5 minutes'),"
               " public.date(d, '+0 days'), public.date($1, '+1 day'), public.datetime(d, $2), x.date(d)";
        // ILIKE's escape character is "\" unless told otherwise; LIKE has none on SQLite.
        QTest::newRow("like: no escape character, after the whole pattern")
            << "SELECT 1 FROM t WHERE a LIKE '%' || upper(?) || '%' AND b LIKE ?||'%' OR (c NOT LIKE t.[Cod Produs]);"
               " SELECT 2 WHERE CASE WHEN x LIKE -1 THEN 1 END AND y LIKE (? || 'a') * 2"
            << "SELECT 1 FROM t WHERE a ILIKE '%' || upper($1) || '%' ESCAPE '' AND b ILIKE $2||'%' ESCAPE '' OR (c NOT ILIKE t.\"cod produs\" ESCAPE '');"
               " SELECT 2 WHERE CASE WHEN x ILIKE -1 ESCAPE '' THEN 1 END AND y ILIKE ($3 || 'a') * 2 ESCAPE ''";
        // Adding ESCAPE '' here as well would leave two ESCAPE clauses on one pattern, which
        // PostgreSQL rejects.
        QTest::newRow("like: its own escape kept") << "SELECT 1 WHERE a LIKE ? ESCAPE '!'"
                                                   << "SELECT 1 WHERE a ILIKE $1 ESCAPE '!'";
        // PostgreSQL's IS does not take an arbitrary value, so the test is spelled out, and the
        // NOT changes sides: IS becomes IS NOT DISTINCT FROM, IS NOT becomes IS DISTINCT FROM. The
        // NULL tests stay, and a form already spelled out must not be rewritten a second time.
        QTest::newRow("is a value: null-safe comparison")
            << "SELECT 1 WHERE a IS ? AND b IS NOT t.c AND c IS NULL AND d IS NOT NULL AND e IS NOT DISTINCT FROM ?"
            << "SELECT 1 WHERE a IS NOT DISTINCT FROM $1 AND b IS DISTINCT FROM t.c AND c IS NULL AND d IS NOT NULL"
               " AND e IS NOT DISTINCT FROM $2";
        // This IS is followed by a value too, but it introduces the comment's text. It comes after
        // a SELECT, so looking at the start of the whole text is not enough to recognise it.
        QTest::newRow("a comment's IS left alone") << "SELECT 1; COMMENT ON SCHEMA a IS '1'"
                                                   << "SELECT 1; COMMENT ON SCHEMA a IS '1'";
        // The word is a type after the AS inside a CAST and a name elsewhere, including the alias
        // just after the CAST closes. The parentheses around a must not be taken for the end of
        // the CAST. The type becomes double precision because PostgreSQL's own real holds four
        // bytes and SQLite's eight.
        QTest::newRow("real: a type, or a name")
            << "SELECT Real, CAST(x AS REAL) AS Real, CAST((a) AS REAL) FROM t WHERE Real > 0"
            << "SELECT \"real\", CAST(x AS double precision) AS \"real\", CAST((a) AS double precision) FROM t WHERE \"real\" > 0";
        // In a column definition the first Real is the name and the second the type, while inside
        // the CHECK both are names.
        QTest::newRow("real: in a table definition")
            << "CREATE TABLE t (Real REAL NOT NULL, Suma REAL, CHECK (Real > 0 AND Real < Suma))"
            << "CREATE TABLE t (\"real\" double precision NOT NULL, Suma double precision, CHECK (\"real\" > 0 AND \"real\" < Suma))";
        // GLOB matches the whole value but "~" finds a match anywhere, hence the ^ and $: without
        // them 'xNIR 5' would pass the second test. Each "*" becomes ".*", and the bracketed sets
        // are copied as they are.
        QTest::newRow("glob") << "SELECT 1 WHERE M NOT GLOB '*[^0-9]*' AND D GLOB 'NIR [0-9]*'"
                              << "SELECT 1 WHERE M !~ '^.*[^0-9].*$' AND D ~ '^NIR [0-9].*$'";
        // NOCASE, written after NOT NULL, moves up into the column's type as citext, and plain
        // TEXT gets the "C" collation. BY DEFAULT keeps the identity column open to explicit ids,
        // as SQLite's key is.
        QTest::newRow("table definition")
            << "CREATE TABLE IF NOT EXISTS [Cap X] (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " Cod TEXT NOT NULL COLLATE NOCASE REFERENCES P (Cod), Nume TEXT, Suma REAL DEFAULT 0,"
               " Poza BLOB, CHECK (length(Cod) < 20))"
            << "CREATE TABLE IF NOT EXISTS \"cap x\" (Id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
               " Cod citext COLLATE \"C\" NOT NULL REFERENCES P (Cod), Nume text COLLATE \"C\", Suma double precision DEFAULT 0,"
               " Poza bytea, CHECK (length(Cod) < 20))";
        // Two TEXT words follow ADD COLUMN: the one after the column's name takes the collation,
        // while the one in the CAST turns into plain text without it.
        QTest::newRow("added column ordered by codes, a cast's type left alone")
            << "ALTER TABLE t ADD COLUMN [Nr Doc] TEXT COLLATE NOCASE CHECK (CAST(x AS TEXT) <> '')"
            << "ALTER TABLE t ADD COLUMN \"nr doc\" citext COLLATE \"C\" CHECK (CAST(x AS text) <> '')";
        // Translating the body would turn "X" into "x", a different name. The parameter's type
        // outside the body is no column definition, so it takes no collation.
        QTest::newRow("dollar-quoted body untouched")
            << "CREATE FUNCTION f(t text) RETURNS int AS $f$ SELECT CASE WHEN t ~ '(a)?' THEN \"X\" END $f$ LANGUAGE sql"
            << "CREATE FUNCTION f(t text) RETURNS int AS $f$ SELECT CASE WHEN t ~ '(a)?' THEN \"X\" END $f$ LANGUAGE sql";
        QTest::newRow("cast to real") << "SELECT CAST(x AS REAL) FROM t" << "SELECT CAST(x AS double precision) FROM t";
    }
    void traduce() {
        QFETCH(QString, sql);
        QFETCH(QString, pg);
        QCOMPARE(pg::traduce(sql).text, pg);
    }

    // What has no PostgreSQL spelling here is refused, naming the form, never passed on.
    void refusesWhatItCannotWrite_data() {
        QTest::addColumn<QString>("sql");
        // A fragment looked for in the error's description, not the whole message; two of them
        // stop just after the word that the message quotes.
        QTest::addColumn<QString>("forma");
        // A bound pattern is known when the statement runs, too late to be rewritten here as a
        // regular expression.
        QTest::newRow("bound glob") << "SELECT 1 FROM t WHERE a GLOB ?" << "GLOB";
        QTest::newRow("bound not glob") << "SELECT 1 FROM t WHERE a NOT GLOB ? || '*'" << "GLOB";
        // ESCAPE '' has to follow the complete pattern, so the translator must find where the
        // pattern ends. One that opens with CASE is refused, with that word quoted.
        QTest::newRow("like with a case") << "SELECT 1 FROM t WHERE a LIKE CASE WHEN ? THEN 'x' END" << "LIKE cu tiparul \"CASE";
        QTest::newRow("like any") << "SELECT 1 FROM t WHERE a LIKE ANY (?)" << "LIKE cu tiparul \"ANY";
        QTest::newRow("like at the end") << "SELECT 1 FROM t WHERE a LIKE" << "LIKE cu tiparul";
        QTest::newRow("rtrim collation") << "SELECT 1 FROM t WHERE a = ? COLLATE RTRIM" << "COLLATE RTRIM";
        // The collation's full name counts: this one begins with NOCASE but must not be handled as
        // NOCASE.
        QTest::newRow("nocase_rtrim collation") << "SELECT a FROM t ORDER BY a COLLATE NOCASE_RTRIM" << "COLLATE NOCASE_RTRIM";
        // A cast binds tighter than "||", so adding ::citext after b would convert b alone and not
        // the joined text.
        QTest::newRow("nocase against an expression") << "SELECT 1 FROM t WHERE a || b = ? COLLATE NOCASE"
                                                      << "COLLATE NOCASE comparat cu o expresie";
        // The mirror case: the collation sits on the last operand, and a cast there would cover $1
        // but not the whole value compared with a.
        QTest::newRow("nocase on part of a compared value") << "SELECT 1 FROM t WHERE a = b || ? COLLATE NOCASE"
                                                            << "COLLATE NOCASE pe o parte a unei valori comparate";
        // '-5 minutes' is an amount of time and goes through; 'start of month' is not. A literal
        // can be judged here, whereas a bound modifier, as in datetime(d, ?), is passed on.
        QTest::newRow("date modifier with no interval") << "SELECT date('now', 'start of month')"
                                                        << "date cu modificatorul 'start of month'";
        // The count includes the value itself: d and its two modifiers make 3.
        QTest::newRow("datetime with two modifiers") << "SELECT datetime(d, '+1 day', 'localtime') FROM t"
                                                     << "datetime cu 3 argumente";
    }
    void refusesWhatItCannotWrite() {
        QFETCH(QString, sql);
        QFETCH(QString, forma);
        try {
            const QString tradus = pg::traduce(sql).text;
            // Reached when nothing was thrown; the failure then shows the text that was wrongly
            // accepted.
            QFAIL(qPrintable(QStringLiteral("translated: ") + tradus));
        } catch (const platform::Eroare &e) {
            QVERIFY2(e.Descriere.contains(forma), qPrintable(e.Descriere));
            QVERIFY(e.Descriere.contains(QLatin1String("PostgreSQL")));
        }
    }

    void columnTitlesKeepTheirSpelling() {
        // PostgreSQL reports bare names in lower case, so numeColoana maps them back to the
        // spelling in the SELECT list, or to the alias where there is one. A name not listed, such
        // as "count", comes back unchanged.
        const auto t = pg::traduce(QStringLiteral("SELECT Cod, [Denumire Produs], Pret AS PretVanzare FROM Produse"));
        QCOMPARE(t.numeColoana(QStringLiteral("cod")), QStringLiteral("Cod"));
        QCOMPARE(t.numeColoana(QStringLiteral("denumire produs")), QStringLiteral("Denumire Produs"));
        QCOMPARE(t.numeColoana(QStringLiteral("pretvanzare")), QStringLiteral("PretVanzare"));
        QCOMPARE(t.numeColoana(QStringLiteral("count")), QStringLiteral("count"));
        // A filter spelling the listed name otherwise leaves the title as listed.
        const auto f = pg::traduce(QStringLiteral("SELECT [Ramas De Facturat] FROM Custodie WHERE [Ramas de facturat] > 0"
                                                  " ORDER BY [ramas DE facturat]"));
        QCOMPARE(f.numeColoana(QStringLiteral("ramas de facturat")), QStringLiteral("Ramas De Facturat"));
    }

    // Which result columns the statement computes without naming them, and their text: bare
    // names after END or a value are names, a "*" leaves the columns after it counted from the end.
    void computedColumnTitles() {
        const auto t = pg::traduce(QStringLiteral(
            "WITH w AS (SELECT 1 AS x) SELECT a, b + 1, CASE WHEN x THEN 1 END Tip, (SELECT max(c) FROM t2),"
            " f(a, (b)) AS g, 'Lei' v, (t.[Cod]), t.*, -a /* minus */ FROM t UNION SELECT 1, 2, 3, 4, 5, 6, 7, 8"));
        QStringList titluri;
        // The list has nine items and the result ten columns, so t.* stands for columns 7 and 8
        // and -a, counted from the end, is column 9. An empty title marks a column that has a name
        // or comes from the "*". The SELECT inside WITH and the one after UNION add nothing.
        for (int i = 0; i < 10; ++i)
            titluri << t.titluCalculat(i, 10);
        QCOMPARE(titluri, (QStringList{"", "b + 1", "", "(SELECT max(c) FROM t2)", "", "", "", "", "", "-a"}));
    }

    void statementsSplitOutsideLiterals() {
        // Of the six semicolons, those in the literal, the comment and the brackets split nothing.
        // The piece holding just the comment is dropped, which leaves two statements without their
        // closing semicolons.
        QCOMPARE(pg::instructiuni(QStringLiteral("INSERT INTO t VALUES ('a;b'); -- x;\n ; UPDATE [a;b] SET c = 1;")),
                 QStringList({QStringLiteral("INSERT INTO t VALUES ('a;b')"), QStringLiteral("UPDATE [a;b] SET c = 1")}));
        // A name as it was quoted: "a]b" holds a "]" that brackets cannot.
        QCOMPARE(pg::instructiuni(QStringLiteral("UPDATE \"a]b\" SET c = 1; SELECT [x y] FROM \"q\"\"r\"")),
                 QStringList({QStringLiteral("UPDATE \"a]b\" SET c = 1"), QStringLiteral("SELECT [x y] FROM \"q\"\"r\"")}));
    }

    // The word that says what a statement does, past the comments before it.
    void aStatementsFirstWord() {
        // The word comes back in upper case and stops before a semicolon. The result is empty when
        // the text opens with something other than a word, as "(" does, or when an unclosed
        // comment runs to the end.
        const QList<std::pair<const char *, const char *>> cazuri{
            {"select 1", "SELECT"},
            {" \t\r\n  Insert INTO t VALUES (1)", "INSERT"},
            {"-- a note; DELETE\n  -- another\nupdate t SET a = 1", "UPDATE"},
            {"/* a\n note */ /**/with w AS (SELECT 1) SELECT * FROM w", "WITH"},
            {"BEGIN;", "BEGIN"},
            {"-- a note with no end", ""},
            {"/* a note with no end SELECT", ""},
            {"(SELECT 1)", ""},
            {"", ""},
        };
        for (const auto &[sql, cuvant] : cazuri)
            QCOMPARE(platform::db::detail::firstWord(QString::fromUtf8(sql)), QString::fromUtf8(cuvant));
    }
};

QTEST_GUILESS_MAIN(TstTraducere)
#include "tst_traducere.moc"
