#pragma once
// The filter boxes of every list: the user's "/" stands for the SQL wildcard, and a blank box
// means all. The pattern is always a bound value, never part of the statement text.
#include <QString>

namespace shell {

// "%" when the text is blank once trimmed; otherwise the text as typed, blanks kept, with every
// "/" standing for any run of characters ("%"). Nothing is appended, so a text without "/"
// matches the whole value only.
QString TiparFiltru(const QString &text);

}  // namespace shell
