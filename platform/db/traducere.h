#pragma once
// The one place where a statement written for both engines becomes PostgreSQL's text. The
// program writes every statement once, in the form SQLite and PostgreSQL both accept; what still
// differs is mended here, and only here:
//   - the "?" placeholders become $1, $2, ...;
//   - names: PostgreSQL folds unquoted names to lower case and keeps quoted ones, so every name
//     is lower case there. "[Cod Produs]" and "\"Cod Produs\"" become "cod produs" (quoted, for
//     the blanks); unquoted names fold by themselves. The spelling the statement wrote is kept,
//     so a result column shows its title as written (`Traducere::numeColoana`); a column the
//     statement computes without naming it is titled by its text, as SQLite titles it
//     (`Traducere::titluCalculat`);
//   - "X.dbo.Y" names the schema X;
//   - LIKE ignores the case of letters on SQLite: it becomes ILIKE; and it has no escape
//     character there, so "ESCAPE ''" follows its pattern (unless the statement writes an ESCAPE
//     of its own): a "\" in a pattern means itself on both engines;
//   - "a IS b" / "a IS NOT b" with a value other than NULL, TRUE, FALSE: IS [NOT] DISTINCT FROM;
//   - COLLATE NOCASE / NOCASE_RTRIM: in CREATE TABLE / ALTER TABLE a TEXT column with it becomes
//     citext; in a reading, "x COLLATE NOCASE" becomes "x::citext" and "x COLLATE BINARY"
//     "x::text COLLATE "C"" (a citext column stays itself);
//   - in CREATE TABLE / ALTER TABLE every text column orders as SQLite's do, by the characters'
//     codes (COLLATE "C"), whatever collation the database was made with: key ranges, numbering
//     and sorted reads then give the same rows on both engines;
//   - GLOB 'pattern' becomes a regular expression match (~ or !~);
//   - REAL as a type (a column's, a CAST's) becomes double precision; a name spelt Real is quoted;
//   - in table definitions the storage types: BLOB bytea, INTEGER PRIMARY KEY [AUTOINCREMENT] an identity key,
//     WITHOUT ROWID goes.
// What it cannot write for PostgreSQL it refuses, with an Eroare naming the form, rather than
// pass it to fail there or mean something else: a GLOB whose pattern is bound, a LIKE whose
// pattern is no plain expression, COLLATE RTRIM / NOCASE_RTRIM outside a table definition.
// Double-quoted words are names on both engines (the SQLite connection takes no double-quoted
// text for a string).
// The functions the system registers on SQLite (GETDATE, NEWID, YEAR, ...) exist on PostgreSQL
// under the same names (the server tool creates them), so they pass unchanged.
#include "platform/db/motor.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::db {

namespace pg {

struct Traducere {
    QString text;            // the statement for PostgreSQL
    int parametri = 0;       // how many $n it takes
    // Lower-case name -> the spelling the statement wrote (only names that differ).
    QHash<QString, QString> numeScrise;
    // The result columns the statement computes without naming them, by their place in its
    // select list (from its start; after a "*", from its end as -1, -2, ...): their title is
    // their text as written, as SQLite gives it ("CASE WHEN ... END", "COALESCE(Sold, 0)").
    // PostgreSQL names them its own way: after a function, after the column a CASE ends on,
    // or "?column?".
    QHash<int, QString> titluriCalculate;

    // The title of a result column PostgreSQL reports as `numePg`: the statement's own spelling
    // of that name when it wrote one, else the name as reported.
    QString numeColoana(const QString &numePg) const;
    // The title of the computed, unnamed result column `pozitie` (from 0) of `numar`, or an
    // empty string when that column is a column of a table or named by the statement.
    QString titluCalculat(int pozitie, int numar) const;
};

// Translates one statement (or several separated by ";": the placeholders number on through
// the whole text, as the values bind in order).
Traducere traduce(const QString &sql);

// The statements of a text, split at the ";" that end them (not at one inside a literal, a
// quoted name or a comment); blank statements are dropped.
QStringList instructiuni(const QString &sql);

// The names a table definition (CREATE TABLE / ALTER TABLE) spells, lower case -> as written,
// without the words of the definition's own language; empty for any other statement. The
// server keeps them (public.velmora_nume_scrise), so a reading that names no column of its
// own ("SELECT *") shows the columns as their table spells them, as SQLite does.
QHash<QString, QString> numeDeclarate(const Traducere &definitie);

// A name as PostgreSQL keeps it: ASCII letters in lower case (as its own folding does), the rest
// unchanged. Schemas of company-years ("ALFA_2026" -> "alfa_2026") and the catalogue use it.
QString numePg(const QString &nume);

// A name quoted for PostgreSQL ("cod produs"), lower case.
QString numeCitat(const QString &nume);

}  // namespace pg
}  // namespace platform::db
