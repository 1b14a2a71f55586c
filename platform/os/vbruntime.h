#pragma once
// The number and date conversions the system relies on, with the regional settings pinned:
// "." decimal sign, "," grouping, "/" date separator and Romanian month abbreviations, whatever
// the machine's locale, so every computer (and every test run) writes the same texts.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::os {

namespace regional {
inline constexpr QChar DecimalSign = u'.';
inline constexpr QChar GroupSeparator = u',';
inline constexpr QChar DateSeparator = u'/';
inline constexpr QChar TimeSeparator = u':';
inline constexpr const char *ShortDate = "dd/mm/yyyy";
// "ian" ... "dec", for the "mmm" of date patterns.
const QStringList &monthAbbreviations();
const QStringList &monthNames();
// The days of the week from Monday, the first day of a Romanian week: "lun" ... "dum",
// without diacritics as every text of the system.
const QStringList &dayAbbreviations();
// The same settings for Qt's own widgets and QLocale(): a locale that writes "." and groups
// with ",". The program makes it the default at start (platform/forms/application.h).
QLocale numberLocale();
// The language of the calendars Qt draws (month and day names, a week from Monday).
QLocale calendarLocale();
}  // namespace regional

// Round: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, 0.125 -> 0.12 at 2 decimals).
double roundVB(double x, int decimals = 0);

// Format with a numeric pattern made of "#", "0", "," and "." ("##,##0", "##,##0.00", "##,##",
// "#,##0.00", "#,#00.00") or "Standard" (grouped, two decimals). The pattern rounds halves away
// from zero on the number as written with 15 significant digits; a pattern without "0" gives
// the empty text for a value that rounds to zero. Any other pattern raises Eroare 3001.
QString formatVB(double x, const QString &pattern);

// Format a date with d, dd, m, mm, mmm, mmmm, yy, yyyy (M and m alike; "mm" after an hour means
// minutes), h, hh, n, nn, s, ss; "/" is the pinned date separator, other characters are kept.
// An invalid date gives the empty text.
QString formatDate(const QDate &date, const QString &pattern);
QString formatDate(const QDateTime &dateTime, const QString &pattern);

// CStr of a double: 15 significant digits, "." decimal sign, no grouping. Values from 1E-05 to
// below 1E+15 are written without an exponent; outside that range the exponent form is used,
// written so that it reads back as the very same number.
QString cstrVB(double x);

// Val: blanks skipped at the start, then the longest numeric prefix ("12abc" -> 12,
// " 7.5 lei" -> 7.5, "x" -> 0).
double valVB(const QString &text);

// CDbl, CInt (16-bit), CLng (32-bit), CByte: numbers, booleans (True = -1), dates (OLE serial)
// and texts read with the pinned settings (blanks around, "," grouping allowed). A Null raises
// Eroare 94, a text that is not a number 13, a value out of the type's range 6. The integer
// conversions round halves to even.
double cdblVB(const QVariant &value);
int cintVB(const QVariant &value);
int clngVB(const QVariant &value);
quint8 cbyteVB(const QVariant &value);

// OLE serial dates: day 0 is 1899-12-30; the fraction is the time of day.
QDate fromOleDate(double serial);
double toOleDate(const QDate &date);
QDateTime fromOleDateTime(double serial);
double toOleDateTime(const QDateTime &dateTime);
// The day nearest to a moment, noon going to the even serial day.
QDate nearestDay(const QDateTime &dateTime);

// DateAdd("m"): the day is kept, or clamped to the end of a shorter month (31 January + 1 month
// = 28 or 29 February).
QDate addMonthsClamped(const QDate &date, int months);
QDate lastDayOfMonth(const QDate &date);

}  // namespace platform::os
