/*
 * Converts a value to the type of an in-memory column, or throws before anything is returned, so
 * the caller still has its old value. Null is settled first, then the text types, then dates,
 * booleans and numbers by column type. A type without a case of its own passes the value through
 * unchanged.
 */
#include "platform/db/fieldconversion.h"

#include "platform/db/adoconstants.h"
#include "platform/db/dbvalues.h"
#include "platform/os/eroare.h"

#include <climits>
#include <cmath>

namespace platform::db::detail {

namespace {

[[noreturn]] void refuse(const ColumnInfo &column, const QString &why) {
    throw Eroare(err::ValoarePreaLunga, QStringLiteral("Campul %1: %2").arg(column.name, why),
                 QStringLiteral("Recordset"));
}

bool isText(int type) {
    switch (type) {
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
    case adBSTR:
        return true;
    default:
        return false;
    }
}

double numberOf(const ColumnInfo &column, const QVariant &value) {
    bool ok = false;
    const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                          : value.toDouble(&ok);
    if (!ok)
        refuse(column, QStringLiteral("valoarea '%1' nu este un numar.").arg(value.toString()));
    return d;
}

}  // namespace

QVariant memoryFieldValue(const ColumnInfo &column, const QVariant &value) {
    // Null is accepted for every column type and comes out as an invalid QVariant, so the code
    // below can count on having a value.
    if (!value.isValid() || value.isNull())
        return {};
    const int type = column.type;
    if (isText(type)) {
        QString text;
        if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            text = value.toString();
        // Measured before padding, and trailing blanks count. A defined size of 0 means no limit
        // and no padding. With size 5, "ABCDEF" is refused, while "AB" in an adChar field gets
        // three blanks.
        if (column.definedSize > 0 && text.size() > column.definedSize)
            refuse(column, QStringLiteral("textul are %1 caractere, campul %2.")
                               .arg(text.size())
                               .arg(column.definedSize));
        if ((type == adChar || type == adWChar) && column.definedSize > 0)
            text = text.leftJustified(int(column.definedSize), QLatin1Char(' '));
        return text;
    }
    switch (type) {
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
        QDateTime dt;
        bool hasTime = false;
        if (value.typeId() == QMetaType::QDate) {
            return value.toDate();
        } else if (value.typeId() == QMetaType::QDateTime) {
            dt = value.toDateTime();
            hasTime = dt.time() != QTime(0, 0);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                   value.typeId() == QMetaType::LongLong) {
            // The whole part gives the day and the fraction the time: 2.75 leaves 0.75, times
            // 86400 is 64800 seconds, so 18:00. Rounding to whole seconds absorbs the binary error
            // of the fraction.
            const double serial = value.toDouble();
            dt = QDateTime(fromOleDate(serial), QTime(0, 0))
                     .addSecs(qint64(std::llround((serial - std::floor(serial)) * 86400.0)));
            hasTime = dt.time() != QTime(0, 0);
        } else if (auto parsed = parseDateText(value.toString(), &hasTime)) {
            dt = *parsed;
        } else {
            refuse(column, QStringLiteral("valoarea '%1' nu este o data.").arg(value.toString()));
        }
        // Without a time part the result is a QDate, not a QDateTime at midnight, so readers of a
        // date field can meet either type.
        return hasTime ? QVariant(dt) : QVariant(dt.date());
    }
    case adBoolean:
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("true"))
                return true;
            if (t == QLatin1String("false"))
                return false;
        }
        // Other texts must be numbers: "2" gives true, "0" false, and "da" is refused.
        return numberOf(column, value) != 0;
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt: {
        const double d = numberOf(column, value);
        // Whole-number fields take the nearest whole number, halves to even, as VB's CInt.
        const double r = std::nearbyint(d);
        // Tested on the rounded value and before the cast, as converting a double outside int's
        // range is undefined: 2147483647.4 rounds to 2147483647 and is kept, 2147483648 is
        // refused.
        if (r < INT_MIN || r > INT_MAX)
            refuse(column, QStringLiteral("valoarea %1 depaseste domeniul campului.").arg(d));
        return int(r);
    }
    case adBigInt:
        // Integers skip the double, which is exact just up to 2^53: 9007199254740993 would come
        // back as 9007199254740992.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return value.toLongLong();
        return qlonglong(std::nearbyint(numberOf(column, value)));
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric:
        return numberOf(column, value);
    default:
        return value;
    }
}

}  // namespace platform::db::detail
