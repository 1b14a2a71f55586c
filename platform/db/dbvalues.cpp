#include "platform/db/dbvalues.h"

#include <cmath>

namespace platform::db::detail {

QString isoDate(const QDate &d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime &dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A stored date and time is read as written, as a time of no zone (held as UTC): read in local
// time, a time in the hour skipped when the clocks go forward (2009-03-29 03:30 in Bucharest) was
// no time at all and the text was refused, and every read went through the C library's zone.
// The date and the time of day are read apart for the same reason: a whole date-time pattern is
// read in local time.
std::optional<QDateTime> parseDateText(const QString &text, bool *hasTime) {
    const QString t = text.trimmed();
    struct Form {
        const char *date;
        char separator;  // 0: a date alone
        const char *time;
    };
    static const Form forms[] = {
        {"yyyy-MM-dd", 0, nullptr},          {"yyyy-MM-dd", ' ', "HH:mm:ss"},
        {"yyyy-MM-dd", 'T', "HH:mm:ss"},     {"yyyy-MM-dd", ' ', "HH:mm"},
        {"dd/MM/yyyy", 0, nullptr},          {"dd/MM/yyyy", ' ', "HH:mm:ss"},
        {"d/M/yyyy", 0, nullptr},            {"yyyy-MM-dd", ' ', "HH:mm:ss.zzz"},
    };
    for (const Form &f : forms) {
        const QString datePattern = QString::fromLatin1(f.date);
        QDate d;
        QTime time(0, 0);
        if (f.separator == 0) {
            d = QDate::fromString(t, datePattern);
        } else {
            const qsizetype cut = t.indexOf(QLatin1Char(f.separator));
            if (cut < 0)
                continue;
            d = QDate::fromString(t.left(cut), datePattern);
            time = QTime::fromString(t.mid(cut + 1), QString::fromLatin1(f.time));
        }
        if (d.isValid() && time.isValid()) {
            if (hasTime)
                *hasTime = f.separator != 0;
            return QDateTime(d, time, Qt::UTC);
        }
    }
    return std::nullopt;
}

QDate fromOleDate(double serial) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial)));
}

std::optional<QDate> dateOf(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return fromOleDate(v.toDouble());
    default:
        if (auto dt = parseDateText(v.toString()))
            return dt->date();
        return std::nullopt;
    }
}

bool isWholeNumber(const QVariant &v) {
    switch (v.typeId()) {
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
        return true;
    default:
        return false;
    }
}

QVariant toStorageValue(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return isoDate(v.toDate());
    case QMetaType::QDateTime:
        return isoDateTime(v.toDateTime());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QString roundedText(double x, int decimals) {
    if (!std::isfinite(x))
        return QString::number(x);
    // The 15 significant digits VB keeps, as a digit string with the decimal point's place.
    const QByteArray e = QByteArray::number(std::fabs(x), 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf('e');
    QByteArray digits = e.left(ePos);
    digits.remove(1, 1);                     // drop the "."
    int pointAfter = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    // Pad so that every wanted decimal exists, then round at that place half away from zero.
    if (pointAfter < 0) {
        digits.prepend(QByteArray(-pointAfter, '0'));
        pointAfter = 0;
    }
    const int keep = pointAfter + decimals;
    if (digits.size() < keep + 1)
        digits.append(QByteArray(keep + 1 - digits.size(), '0'));
    const bool up = digits.at(keep) >= '5';
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i] = char(digits[i] + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend('1');
            ++pointAfter;
        }
    }
    QByteArray intPart = digits.left(pointAfter);
    const QByteArray fracPart = digits.mid(pointAfter);
    while (intPart.size() > 1 && intPart.startsWith('0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = "0";
    QByteArray out = intPart;
    if (decimals > 0)
        out += '.' + fracPart;
    const bool zero = out.count('0') + out.count('.') == out.size();
    if (x < 0 && !zero)
        out.prepend('-');
    return QString::fromLatin1(out);
}

QString moneyText(double x) {
    QString s = roundedText(x, 2);
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    int point = s.indexOf(QLatin1Char('.'));
    for (int i = point - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + s : s;
}

QString rightTrimmed(const QString &s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

bool sameCode(const QString &a, const QString &b) {
    return rightTrimmed(a).compare(rightTrimmed(b), Qt::CaseInsensitive) == 0;
}

}  // namespace platform::db::detail
