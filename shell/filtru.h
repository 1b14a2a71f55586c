#pragma once
// The filter boxes of every list: the user's "/" stands for the SQL wildcard, and a blank box
// means all. The pattern is always a bound value, never part of the statement text.
#include <QDate>
#include <QString>

namespace shell {

// "%" when the text is blank once trimmed; otherwise the text as typed, blanks kept, with every
// "/" standing for any run of characters ("%"). Nothing is appended, so a text without "/"
// matches the whole value only.
QString TiparFiltru(const QString &text);

// The month filter of the lists (FiltruLuna): index 1-12 a month of `anLucru`, 13 the next
// year, as the range [de, panaLa) of dates; false for 0 (every period) and anything else. A
// range rather than YEAR()/MONTH() lets the date index serve a long list.
bool IntervalLuna(int luna, int anLucru, QDate &de, QDate &panaLa);

}  // namespace shell
