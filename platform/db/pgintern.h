#pragma once
// What the files of PgConnection share: the values as libpq takes them, a statement's first word.
// Private to platform/db.
#include "platform/db/dbvalues.h"
#include "platform/db/pgconnection.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <atomic>
#include <cmath>
#include <vector>

namespace platform::db::detail {

inline const QString kSursa = QStringLiteral("PostgreSQL");
// Raised by every definition (CREATE, ALTER, DROP) a session of this program runs: a kept
// session that was idle meanwhile forgets its statements and the tables it looked up.
inline std::atomic<unsigned long> schemaGeneration{0};

using Result = PgResult;

// ---- values ----

// A text value as libpq sends it: up to its first NUL, which PostgreSQL's text cannot hold. One
// with a NUL is refused, never stored shorter than it was saved.
inline QByteArray textFaraNul(const QString &text) {
    if (text.contains(QChar(0)))
        throw Eroare(err::EroareSql,
                     QStringLiteral("Textul \"%1\" contine un caracter nul, pe care serverul nu il poate pastra. "
                                    "Stergeti caracterul si incercati din nou.")
                         .arg(QString(text).replace(QChar(0), QChar(0x2400)).left(60)),
                     kSursa);
    return text.toUtf8();
}

// The values of one statement as libpq takes them: text, type left to the server.
struct Valori {
    std::vector<QByteArray> texte;
    std::vector<const char *> pointeri;

    Valori(const QVariantList &values, qsizetype first, int count) {
        texte.resize(std::size_t(count));
        pointeri.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            bool nul = false;
            texte[std::size_t(i)] = text(values.at(first + i), &nul);
            pointeri[std::size_t(i)] = nul ? nullptr : texte[std::size_t(i)].constData();
        }
    }

    // Dates go as "yyyy-MM-dd" (and " HH:mm:ss"), booleans as 1 / 0, as on SQLite.
    static QByteArray text(const QVariant &value, bool *nul) {
        const QVariant v = toStorageValue(value);
        if (!v.isValid() || v.isNull()) {
            *nul = true;
            return {};
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            return textFaraNul(v.toString());
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // Whole amounts (quantities, rates, most prices) are most of a save's values: their
            // digits as an integer are the text the general form gives, at a fraction of its cost.
            if (d == std::trunc(d) && std::abs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d)))
                return QByteArray::number(qint64(d));
            return QByteArray::number(d, 'g', 17);
        }
        case QMetaType::Bool:
            return v.toBool() ? "1" : "0";
        case QMetaType::QByteArray:
            return "\\x" + v.toByteArray().toHex();
        default:
            return textFaraNul(v.toString());
        }
    }
};

// ---- statements ----

// The statement's first word in upper case, past the comments before it.
QString firstWord(const QString &statement);

// A statement whose columns are the table's as they are now ("SELECT *", "t.*", "RETURNING *"):
// the server would refuse a kept one once a column is added, so it is planned anew each time.
bool columnsFollowTheTable(const QString &statement);

}  // namespace platform::db::detail
