#pragma once
// Value conversions the data layer needs in more than one place: how dates and booleans travel
// into SQLite (ISO text, 1/0), how a text is read as a date with the pinned regional settings,
// how amounts are written in the lists' money style, and how codes compare (without regard to
// case and trailing blanks). Private to platform/db: the
// program-wide conversions of the VB runtime live in platform/os.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db::detail {

// "yyyy-MM-dd", and "yyyy-MM-dd HH:mm:ss" for a date-time: the stored date forms.
QString isoDate(const QDate &d);
QString isoDateTime(const QDateTime &dt);

// A text read as a date: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" (also with a "T"), "dd/MM/yyyy"
// and "dd/MM/yyyy HH:mm:ss" (the pinned short date). Leading and trailing blanks are ignored.
// `hasTime` tells whether the text carried a time of day. The result is the date and time as
// written, held as UTC (no zone, so no hour of the year is missing).
std::optional<QDateTime> parseDateText(const QString &text, bool *hasTime = nullptr);

// The date part of a stored value (ISO text, QDate, QDateTime or an OLE serial day number).
std::optional<QDate> dateOf(const QVariant &v);

// Day 0 = 1899-12-30, as a date passed as a double counts.
QDate fromOleDate(double serial);

// Whether the value is a whole number of any width (a bool is not).
bool isWholeNumber(const QVariant &v);

// The value as SQLite should receive it: dates as ISO text, booleans as 1/0, the rest unchanged.
QVariant toStorageValue(const QVariant &v);

// `x` with `decimals` decimals, halves rounded away from zero on the value's 15 significant
// digits (how a format rounds), "." as decimal sign, no grouping; "-" only for a non-zero result.
QString roundedText(double x, int decimals);

// "1,234.50": two decimals, "," between thousands.
QString moneyText(double x);

// Text without its trailing blanks.
QString rightTrimmed(const QString &s);

// Codes and names compare without regard to case and trailing blanks.
bool sameCode(const QString &a, const QString &b);

}  // namespace platform::db::detail
