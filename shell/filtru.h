#pragma once
// The filter boxes of every list: the user's "/" stands for the SQL wildcard, and a blank box
// means all. The pattern is always a bound value, never part of the statement text.
#include <QDate>
#include <QString>
#include <QVariantList>

namespace shell {

// "%" when the text is blank once trimmed; otherwise the text as typed, blanks kept, with every
// "/" standing for any run of characters ("%"). Nothing is appended, so a text without "/"
// matches the whole value only.
QString TiparFiltru(const QString &text);

// A list's filter box as a condition on `coloana`: "coloana LIKE ?" with the box's pattern added
// to `valori`, or, for a blank box, "coloana IS NOT NULL", which keeps the rows LIKE '%' keeps
// without a pattern. SQLite compiles a statement whose LIKE takes a bound pattern again at every
// binding of it, so each opening of an unfiltered list, the usual one, would pay a compilation.
QString ConditieFiltru(const QString &coloana, const QString &text, QVariantList &valori);

// The month filter of the lists (FiltruLuna): index 1-12 a month of `anLucru`, 13 the next
// year, as the range [de, panaLa) of dates; false for 0 (every period) and anything else. A
// range rather than YEAR()/MONTH() lets the date index serve a long list.
bool IntervalLuna(int luna, int anLucru, QDate &de, QDate &panaLa);

}  // namespace shell
