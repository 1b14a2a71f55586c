#include "platform/controls/listgridformat.h"

#include "platform/db/adoconstants.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace platform::controls {

namespace {

using namespace platform::db;

// A format split into what it asks for: a number pattern with the text that follows it, or a
// date pattern.
struct CellFormat {
    enum Kind { None, Number, Date, Unknown } kind = None;
    QString pattern;
    QString suffix;
};

bool isDateLetter(QChar c) {
    switch (c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's':
        return true;
    default:
        return false;
    }
}

// The literal text after a number pattern: quotes and backslashes only mark literals.
QString literal(const QString &text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            continue;
        if (text[i] == u'\\' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

CellFormat parseFormat(const QString &format) {
    CellFormat f;
    if (format.isEmpty())
        return f;
    if (format.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
        f.kind = CellFormat::Number;
        f.pattern = QStringLiteral("#,##0.00");
        return f;
    }
    int end = 0;
    while (end < format.size() && QStringView(u"#0,.").contains(format[end]))
        ++end;
    const QStringView head = QStringView(format).left(end);
    if (head.contains(u'#') || head.contains(u'0')) {
        f.kind = CellFormat::Number;
        f.pattern = format.left(end);
        f.suffix = literal(format.mid(end));
        return f;
    }
    bool letters = false;
    for (QChar c : format) {
        if (isDateLetter(c))
            letters = true;
        else if (c.isLetterOrNumber())
            return CellFormat{CellFormat::Unknown, {}, {}};
    }
    f.kind = letters ? CellFormat::Date : CellFormat::Unknown;
    f.pattern = format;
    return f;
}

bool toNumber(const QVariant &value, double *number) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *number = value.toDouble();
        return true;
    case QMetaType::Bool:
        *number = value.toBool() ? -1 : 0;   // the system's True
        return true;
    case QMetaType::QString: {
        bool ok = false;
        *number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        return ok;
    }
    default:
        return false;
    }
}

// Dates come from the store as ISO text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss"), or as dates
// when the recordset was built in memory. A stored date and time is shown as written, so it is
// held as a time of no zone: in local time every cell went through the C library's time zone
// (a look at the zone file at each conversion, there and back: a tenth of a page's paint), and a
// time in the hour skipped when the clocks go forward was shown an hour later.
bool toDateTime(const QVariant &value, QDateTime *dateTime) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        *dateTime = QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
        return dateTime->isValid();
    case QMetaType::QDateTime:
        *dateTime = value.toDateTime();
        return dateTime->isValid();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.size() == 10) {
            *dateTime = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
        } else {
            QString iso = text.left(19);
            iso.replace(10, 1, QLatin1Char('T'));
            *dateTime = QDateTime::fromString(iso + QLatin1Char('Z'), Qt::ISODate);
        }
        return dateTime->isValid();
    }
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        *dateTime = os::fromOleDateTime(value.toDouble());   // a date kept as its serial day
        return dateTime->isValid();
    default:
        return false;
    }
}

bool isDateType(int fieldType) {
    return fieldType == adDate || fieldType == adDBDate || fieldType == adDBTimeStamp;
}

QString shortDate(const QDateTime &dateTime) {
    const bool withTime = dateTime.time() != QTime(0, 0);
    return os::formatDate(dateTime, withTime ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : QStringLiteral("dd/mm/yyyy"));
}

QString plainText(const QVariant &value, int fieldType) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return os::cstrVB(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        QDateTime dt;
        return toDateTime(value, &dt) ? shortDate(dt) : QString();
    }
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QString:
        if (isDateType(fieldType)) {
            QDateTime dt;
            if (toDateTime(value, &dt))
                return shortDate(dt);
        }
        return value.toString();
    default:
        return value.toString();
    }
}

}  // namespace

QString listGridCellText(const QVariant &value, const QString &format, int fieldType) {
    if (!value.isValid() || value.isNull())
        return {};
    const CellFormat f = parseFormat(format);
    if (f.kind == CellFormat::Number) {
        double number = 0;
        if (toNumber(value, &number)) {
            try {
                return os::formatVB(number, f.pattern) + f.suffix;
            } catch (const Eroare &) {
                // a pattern the runtime does not know: the value as it is
            }
        }
    } else if (f.kind == CellFormat::Date) {
        QDateTime dt;
        if (toDateTime(value, &dt))
            return os::formatDate(dt, f.pattern);
    }
    return plainText(value, fieldType);
}

bool isListGridCheckType(int fieldType) { return fieldType == adBoolean; }

bool isListGridNumericType(int fieldType) {
    switch (fieldType) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency: case adDecimal:
    case adTinyInt: case adUnsignedTinyInt: case adUnsignedSmallInt: case adUnsignedInt: case adBigInt:
    case adNumeric:
        return true;
    default:
        return false;
    }
}

}  // namespace platform::controls
