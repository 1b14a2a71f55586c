/*
 * Looks up a command's parameters by position or by name and turns their input values into the
 * types they were declared with. Lookups by name go through indexOf, which compares names stripped
 * by plainName; a failed lookup through Item ends in noSuchParameter. convertInputs passes the
 * input values through converted and writes the results back into the same list, so values() and
 * Item show the converted form from then on. setReturnValue and returnValue work on the first
 * parameter declared as a return value.
 */
#include "platform/db/parametru.h"

#include "platform/db/dbvalues.h"
#include "platform/os/eroare.h"

#include <climits>
#include <cmath>

namespace platform::db {

namespace {

[[noreturn]] void noSuchParameter(const QString &what) {
    throw Eroare(err::CampNecunoscut,
                 QStringLiteral("Parametrul %1 nu exista in colectie.").arg(what),
                 QStringLiteral("Parametri"));
}

// Drops one "@" after trimming, so " @Cod" and "Cod" compare equal, while "@@Cod" keeps its second
// "@".
QString plainName(const QString &name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('@')))
        n.remove(0, 1);
    return n;
}

[[noreturn]] void cannotConvert(const Parametru &p) {
    throw Eroare(err::ArgumentGresit,
                 QStringLiteral("Valoarea '%1' a parametrului %2 nu are tipul cerut.")
                     .arg(p.Value().toString(), p.Name()),
                 QStringLiteral("Parametri"));
}

// A null or invalid value comes back as an invalid QVariant whatever the declared type, so null
// never raises an error here.
QVariant converted(const Parametru &p) {
    const QVariant v = p.Value();
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = true;
    switch (p.Type()) {
    case adInteger:
    case adSmallInt:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt: {
        const qlonglong n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok)
                                                            : v.toLongLong(&ok);
        if (!ok) {
            // "12.0" or a double: accept an exact whole number.
            const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok)
                                                              : v.toDouble(&ok);
            if (!ok || d != qlonglong(d))
                cannotConvert(p);
            // Text "12.0" fails as an integer, reads as the double 12, and goes round once more as
            // the integer 12, so the range check below still applies to it. Text "12.5" differs
            // from its whole part and is refused.
            return converted(Parametru(p.Name(), p.Type(), p.Direction(), p.Size(), qlonglong(d)));
        }
        // Only adUnsignedTinyInt is held to 0..255; the other types of this branch share the range
        // of int, so 40000 passes for adSmallInt.
        const bool byte = p.Type() == adUnsignedTinyInt;
        if ((byte && (n < 0 || n > 255)) || (!byte && (n < INT_MIN || n > INT_MAX)))
            cannotConvert(p);
        return int(n);
    }
    // No second try through a double here: the text "12.0" is refused, unlike for the smaller
    // integer types.
    case adBigInt: {
        const qlonglong n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok)
                                                            : v.toLongLong(&ok);
        if (!ok)
            cannotConvert(p);
        return n;
    }
    case adDouble:
    case adSingle:
    case adCurrency:
    case adNumeric:
    case adDecimal: {
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok)
                                                          : v.toDouble(&ok);
        if (!ok)
            cannotConvert(p);
        return d;
    }
    case adBoolean:
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed().toLower();
            if (t == QLatin1String("true"))
                return true;
            if (t == QLatin1String("false"))
                return false;
            // Text other than true or false counts as a number: "0" gives false, "-1" gives true,
            // and text that is no number raises.
            const double d = t.toDouble(&ok);
            if (!ok)
                cannotConvert(p);
            return d != 0;
        }
        return v.toBool();
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
        // Stored dates are text: a date alone as yyyy-MM-dd, a date with a time of day with it.
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate) {
            dt = QDateTime(v.toDate(), QTime(0, 0));
        } else if (v.typeId() == QMetaType::QDateTime) {
            dt = v.toDateTime();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                   v.typeId() == QMetaType::LongLong) {
            // The serial's fraction becomes seconds since midnight, rounded by the added 0.5:
            // 45000.75 gives 64800 seconds, 18:00. A fraction that rounds up to 86400 carries into
            // the next day through addSecs.
            const double serial = v.toDouble();
            dt = QDateTime(detail::fromOleDate(serial), QTime(0, 0))
                     .addSecs(qint64((serial - std::floor(serial)) * 86400.0 + 0.5));
        } else if (auto parsed = detail::parseDateText(v.toString())) {
            dt = *parsed;
        } else {
            cannotConvert(p);
        }
        // A time of exactly midnight can't be told from no time, so such a value is written as a
        // date alone.
        return dt.time() == QTime(0, 0) ? detail::isoDate(dt.date()) : detail::isoDateTime(dt);
    }
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adBSTR:
    case adLongVarChar:
    case adLongVarWChar:
        return v.toString();
    default:
        return v;
    }
}

}  // namespace

// The reference points into the list's storage: don't keep it across Append or Delete.
Parametru &Parametri::Item(int index) {
    if (index < 0 || index >= items_.size())
        noSuchParameter(QString::number(index));
    return items_[index];
}

const Parametru &Parametri::Item(int index) const {
    if (index < 0 || index >= items_.size())
        noSuchParameter(QString::number(index));
    return items_[index];
}

// With duplicate names the lowest position wins.
int Parametri::indexOf(const QString &name) const {
    const QString wanted = plainName(name);
    for (int i = 0; i < items_.size(); ++i)
        if (plainName(items_[i].Name()).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Parametru &Parametri::Item(const QString &name) {
    const int i = indexOf(name);
    if (i < 0)
        noSuchParameter(name);
    return items_[i];
}

const Parametru &Parametri::Item(const QString &name) const {
    const int i = indexOf(name);
    if (i < 0)
        noSuchParameter(name);
    return items_[i];
}

void Parametri::Delete(int index) {
    // Called only for its range check, which raises before removeAt sees a bad index.
    Item(index);
    items_.removeAt(index);
}

void Parametri::setReturnValue(const QVariant &value) {
    for (Parametru &p : items_)
        if (p.Direction() == adParamReturnValue) {
            p.setValue(value);
            return;
        }
}

QVariant Parametri::returnValue() const {
    for (const Parametru &p : items_)
        if (p.Direction() == adParamReturnValue)
            return p.Value();
    // The same invalid value comes back when no return parameter was declared and when one was
    // never set.
    return {};
}

QVariantList Parametri::values() const {
    QVariantList out;
    for (const Parametru &p : items_)
        out.append(p.Value());
    return out;
}

// Converts in place and in order: when one value raises, the inputs before it stay converted and
// the rest keep their old values.
void Parametri::convertInputs() {
    for (Parametru &p : items_)
        if (p.isInput())
            p.setValue(converted(p));
}

}  // namespace platform::db
