/*
 * Turns doubles, dates and variants into text and back with fixed separators. A number to format
 * is first spelled out as decimal digits, rounded and padded as digits, and then grouped and
 * signed. Variant conversions meet in cdblVB, and the integer ones add one shared rounding and
 * range check. Dates become day counts from a common day 0. Two rounding rules coexist: formatVB
 * sends halves away from zero, while roundVB and the integer conversions send them to even.
 */
#include "platform/os/vbruntime.h"

#include "platform/os/eroare.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::os {

namespace regional {
const QStringList &monthAbbreviations() {
    static const QStringList names{
        QStringLiteral("ian"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("mai"), QStringLiteral("iun"), QStringLiteral("iul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("noi"), QStringLiteral("dec")};
    return names;
}
const QStringList &monthNames() {
    static const QStringList names{
        QStringLiteral("ianuarie"), QStringLiteral("februarie"), QStringLiteral("martie"),
        QStringLiteral("aprilie"),  QStringLiteral("mai"),       QStringLiteral("iunie"),
        QStringLiteral("iulie"),    QStringLiteral("august"),    QStringLiteral("septembrie"),
        QStringLiteral("octombrie"), QStringLiteral("noiembrie"), QStringLiteral("decembrie")};
    return names;
}
const QStringList &dayAbbreviations() {
    static const QStringList names{QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mie"),
                                   QStringLiteral("joi"), QStringLiteral("vin"), QStringLiteral("sam"),
                                   QStringLiteral("dum")};
    return names;
}
QLocale numberLocale() {
    // C writes "." and has "," for its thousands; numbers are grouped only where a format asks.
    return QLocale::c();
}
QLocale calendarLocale() { return QLocale(QLocale::Romanian, QLocale::Romania); }
}  // namespace regional

namespace {

// ---- numbers as decimal digits ---------------------------------------------------------------

// |x| written with 15 significant digits, as the system's runtime sees a double before it
// formats it: integer digits and fraction digits (no sign, no leading or trailing zeros kept
// beyond what is needed).
struct Decimal {
    bool negative = false;
    QString integer;    // "" for values below 1
    QString fraction;   // digits after the point
};

Decimal toDecimal15(double x) {
    Decimal d;
    // Negative zero has its sign bit set; the second test keeps it from counting as negative.
    d.negative = std::signbit(x) && x != 0;
    const QString e = QString::number(std::fabs(x), 'e', 14);   // d.dddddddddddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        if (digits.size() <= integerDigits) {
            d.integer = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
        } else {
            d.integer = digits.left(integerDigits);
            d.fraction = digits.mid(integerDigits);
        }
    } else {
        // Puts back the zeros after the point: 0.05 has exponent -2, so one zero goes before "5".
        d.fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    if (d.integer == QLatin1String("0"))
        d.integer.clear();
    return d;
}

// Adds one unit to the last digit of a digit string ("199" -> "200", "99" -> "100").
QString incremented(QString digits) {
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached when every digit was a nine, or when there were none: rounding 0.7 to no decimals
    // passes an empty string and gets "1".
    return QLatin1Char('1') + digits;
}

// Keeps `decimals` fraction digits, a half or more going away from zero.
void roundHalfAwayFromZero(Decimal &d, int decimals) {
    // Nothing to drop; past this test the digit read next is sure to exist.
    if (d.fraction.size() <= decimals)
        return;
    const bool up = d.fraction[decimals] >= QLatin1Char('5');
    d.fraction.truncate(decimals);
    if (!up)
        return;
    // Both parts are joined so a carry can cross the point: 9.996 at two decimals gives "999",
    // then "1000", split again into "10" and "00".
    QString all = incremented(d.integer + d.fraction);
    d.integer = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
}

// Expects bare digits, since a minus would be counted as one; formatVB adds the sign afterwards.
// "1234567" gets a separator where six and three digits remain: "1,234,567".
QString grouped(const QString &integer) {
    QString out;
    for (int i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += regional::GroupSeparator;
        out += integer[i];
    }
    return out;
}

struct NumberPattern {
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Reduces the pattern to counts; where "#" and "0" stand within a part does not matter. "#,#00.00"
// gives grouping, at least two integer digits and exactly two decimals, while "0.##" gives at
// least one integer digit and up to two decimals.
NumberPattern parsePattern(const QString &pattern) {
    QString p = pattern;
    if (p.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        p = QStringLiteral("#,##0.00");
    static const QRegularExpression valid(QStringLiteral("^[#0,]*(\\.[#0]*)?$"));
    // The expression also matches an empty text, so that case needs its own test.
    if (p.isEmpty() || !valid.match(p).hasMatch())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Format numeric necunoscut: ") + pattern,
                     QStringLiteral("formatVB"));
    NumberPattern n;
    const int point = p.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? p : p.left(point);
    const QString fractionPart = point < 0 ? QString() : p.mid(point + 1);
    n.grouping = integerPart.contains(QLatin1Char(','));
    n.minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    n.maxDecimals = int(fractionPart.size());
    n.minDecimals = int(fractionPart.count(QLatin1Char('0')));
    return n;
}

// ---- dates --------------------------------------------------------------------------------------

const QDate &oleDay0() {
    static const QDate day0(1899, 12, 30);
    return day0;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// ---- conversions -------------------------------------------------------------------------------

[[noreturn]] void typeMismatch(const QString &what) {
    throw Eroare(err::TipNepotrivit, QStringLiteral("Tip nepotrivit: ") + what, QStringLiteral("VB"));
}
[[noreturn]] void overflow(double value) {
    throw Eroare(err::Depasire, QStringLiteral("Depasire: ") + cstrVB(value), QStringLiteral("VB"));
}

// For "1,234.50" the part before the point loses its comma and the test sees "1234.50". A comma
// after the point stays and fails the test, so such a text raises a type mismatch.
double textToDouble(const QString &text) {
    QString t = text.trimmed();
    const int point = t.indexOf(regional::DecimalSign);
    // Grouping separators are allowed (and ignored) in the integer part only.
    QString integer = point < 0 ? t : t.left(point);
    integer.remove(regional::GroupSeparator);
    t = point < 0 ? integer : integer + t.mid(point);
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        typeMismatch(QLatin1Char('"') + text + QLatin1Char('"'));
    return t.toDouble();
}

double roundedInRange(const QVariant &value, double lowest, double highest) {
    const double rounded = std::nearbyint(cdblVB(value));   // the default mode: halves to even
    // Written as a negated range test so that NaN, which fails both comparisons, also raises. The
    // check follows the rounding: for cintVB 32767.4 passes as 32767, but 32767.5 becomes 32768
    // and is refused.
    if (!(rounded >= lowest && rounded <= highest))
        overflow(rounded);
    return rounded;
}

}  // namespace

// Rounds the scaled binary value, where formatVB rounds decimal digits, so the two can differ:
// 0.125 at two decimals gives 0.12 here and "0.13" there.
double roundVB(double x, int decimals) {
    if (!std::isfinite(x))
        return x;
    decimals = std::max(decimals, 0);
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(x * scale) / scale;
}

// With "#,##0.00", -1234.5 splits into "1234" and "5", is padded to "50", grouped to "1,234",
// joined as "1,234.50" and gets its minus last. The pattern is parsed before the finite test, so
// an unknown one raises even for an infinity.
QString formatVB(double x, const QString &pattern) {
    const NumberPattern p = parsePattern(pattern);
    if (!std::isfinite(x))
        return QString::number(x);
    Decimal d = toDecimal15(x);
    roundHalfAwayFromZero(d, p.maxDecimals);
    while (d.fraction.size() > p.minDecimals && d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    while (d.fraction.size() < p.minDecimals)
        d.fraction += QLatin1Char('0');
    while (d.integer.startsWith(QLatin1Char('0')))
        d.integer.remove(0, 1);
    // Judged after rounding, so -0.001 at two decimals prints "0.00" without a minus.
    const bool zero = d.integer.isEmpty() &&
                      std::none_of(d.fraction.cbegin(), d.fraction.cend(), [](QChar c) { return c != QLatin1Char('0'); });
    if (d.integer.size() < p.minIntegerDigits)
        d.integer = QString(p.minIntegerDigits - d.integer.size(), QLatin1Char('0')) + d.integer;
    // Grouping follows the zero padding, so padded zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    QString text = p.grouping ? grouped(d.integer) : d.integer;
    if (!d.fraction.isEmpty())
        text += regional::DecimalSign + d.fraction;
    if (d.negative && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatDate(const QDate &date, const QString &pattern) {
    if (!date.isValid())
        return {};
    return formatDate(QDateTime(date, QTime(0, 0)), pattern);
}

QString formatDate(const QDateTime &dateTime, const QString &pattern) {
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    bool afterHour = false;   // "m" right after an hour field means minutes
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        switch (c.unicode()) {
        case 'd':
            // Capping the run also limits how far i moves, so letters beyond two are read as a
            // further field.
            run = std::min(run, 2);
            out += run == 1 ? QString::number(date.day()) : twoDigits(date.day());
            afterHour = false;
            break;
        case 'm':
            // Hour fields set the flag and separators leave it alone, so in "hh:mm" the second
            // field is minutes; "mmm" and longer remain month names even there.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (run <= 2) {
                out += run == 1 ? QString::number(date.month()) : twoDigits(date.month());
            } else if (run == 3) {
                out += regional::monthAbbreviations().at(date.month() - 1);
            } else {
                out += regional::monthNames().at(date.month() - 1);
            }
            afterHour = false;
            break;
        case 'y':
            out += run <= 2 ? twoDigits(date.year() % 100)
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            afterHour = false;
            break;
        case 'h':
            run = std::min(run, 2);
            out += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            afterHour = true;
            break;
        case 'n':
            run = std::min(run, 2);
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            afterHour = false;
            break;
        case 's':
            run = std::min(run, 2);
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            afterHour = false;
            break;
        case '/':
            run = 1;
            out += regional::DateSeparator;
            break;
        case ':':
            run = 1;
            out += regional::TimeSeparator;
            break;
        default:
            run = 1;
            out += pattern[i];
            break;
        }
        i += run;
    }
    return out;
}

// Fifteen digits hide binary noise: 0.1 + 0.2 is written "0.3", which no longer reads back as the
// same double.
QString cstrVB(double x) {
    if (x == 0)
        return QStringLiteral("0");
    if (!std::isfinite(x))
        return QString::number(x);
    const QString fixed = QString::number(x, 'g', 15);
    if (!fixed.contains(QLatin1Char('e')))
        return fixed;
    // Far from the everyday magnitudes the shortest text that reads back as the same double is
    // written, so SQL and files never change such a value.
    QString exact = QString::number(x, 'g', QLocale::FloatingPointShortest);
    exact.replace(QLatin1Char('e'), QLatin1Char('E'));
    return exact;
}

// Moves i over the sign, digits and point, then converts just that stretch. Grouping is not
// understood: "1,234" stops at the comma and gives 1, so callers must remove separators first.
double valVB(const QString &text) {
    int i = 0;
    const int n = int(text.size());
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (i < n && isBlank(text[i]))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    // isDigit accepts digits of other scripts too; the second test keeps to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == regional::DecimalSign) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    // The exponent counts only when a digit follows it: "2e3x" gives 2000, while "5euro" ends
    // before the "e" and gives 5.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const int expStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expStart)
            end = j;
    }
    return text.mid(start, end - start).toDouble();
}

// Null is refused before the type is looked at. Texts go through the strict textToDouble, not
// valVB, so trailing words raise an error instead of being ignored.
double cdblVB(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        throw Eroare(err::UtilizareNull, QStringLiteral("Utilizare incorecta a valorii Null"), QStringLiteral("VB"));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return textToDouble(value.toString());
    case QMetaType::QDate:
        return toOleDate(value.toDate());
    case QMetaType::QDateTime:
        return toOleDateTime(value.toDateTime());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        typeMismatch(QString::fromLatin1(value.typeName()));
    }
}

int cintVB(const QVariant &value) { return int(roundedInRange(value, -32768, 32767)); }

int clngVB(const QVariant &value) {
    return int(roundedInRange(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

quint8 cbyteVB(const QVariant &value) { return quint8(roundedInRange(value, 0, 255)); }

QDate fromOleDate(double serial) {
    if (!std::isfinite(serial))
        return {};
    // Truncation goes towards zero because the fraction is only a time of day: -1.25 belongs to
    // day -1, 29/12/1899, where rounding down would give the 28th.
    return oleDay0().addDays(qint64(std::trunc(serial)));
}

// An invalid date gives 0, the same as day 0 itself, so a caller that must tell them apart checks
// first.
double toOleDate(const QDate &date) { return date.isValid() ? double(oleDay0().daysTo(date)) : 0; }

QDateTime fromOleDateTime(double serial) {
    if (!std::isfinite(serial))
        return {};
    const double day = std::trunc(serial);
    // The size of the fraction counts forward from midnight on either side of day 0. Rounding to
    // whole milliseconds can reach a full day, which addMSecs carries into the next date.
    const qint64 ms = std::llround(std::fabs(serial - day) * 86400000.0);
    return QDateTime(fromOleDate(day), QTime(0, 0)).addMSecs(ms);
}

double toOleDateTime(const QDateTime &dateTime) {
    if (!dateTime.isValid())
        return 0;
    const double days = double(oleDay0().daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight: -1.25 is 29/12/1899 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

// Serial 45000.5 goes to 45000 and 45001.5 to 45002. An invalid moment counts as serial 0 and
// comes back as day 0, not as an invalid date.
QDate nearestDay(const QDateTime &dateTime) {
    return fromOleDate(std::nearbyint(toOleDateTime(dateTime)));
}

// The original day is not remembered: from 31 January, two steps of one month end on 28 or 29
// March, one step of two months on 31 March.
QDate addMonthsClamped(const QDate &date, int months) { return date.addMonths(months); }

QDate lastDayOfMonth(const QDate &date) {
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

}  // namespace platform::os
