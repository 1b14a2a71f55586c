#pragma once
// The one reading of a number typed by a user, for every numeric box and editor: an optional
// sign, digits, at most one decimal sign ("." or ","), nothing else. Exponents, "nan", "inf",
// grouping and blanks inside are not numbers here; neither is a number longer than the store
// keeps exactly (more than CifreIntregi digits before the decimal sign or CifreZecimale after
// it), so a value is never silently turned into 0, infinity or a rounded neighbour.
#include <QString>
#include <optional>

namespace platform::os {

inline constexpr int CifreIntregi = 15;
inline constexpr int CifreZecimale = 10;

// The value, finite, or nothing when the text is empty or not such a number. With `grupat`, a
// text that holds "." may also hold "," between thousands ("1,234.50"), as a grid shows amounts.
std::optional<double> citesteNumar(const QString &text, bool grupat = false);
// What the user is told when a typed number is refused: what a number may hold, with the
// decimals the box or cell keeps.
QString mesajNumarNecitit(int zecimale = CifreZecimale);
// The same for a whole number (no decimal sign).
std::optional<qint64> citesteIntreg(const QString &text);

}  // namespace platform::os
