/*
 * Reads the data source and catalog out of a semicolon-separated string, and rewrites such a
 * string to name another catalog. Both paths recognise a catalog key through keyOf and isCatalog,
 * so what the parser reads is what gets replaced. A key that is absent leaves its part empty.
 */
#include "platform/db/connectionstring.h"

#include <QStringList>

namespace platform::db::detail {

namespace {

QString keyOf(const QString &item) {
    return item.section(QLatin1Char('='), 0, 0).simplified().toLower();
}

QString valueOf(const QString &item) {
    // Takes all that follows the first "=", so "a=b=c" gives "b=c".
    QString v = item.section(QLatin1Char('='), 1).trimmed();
    // The length test keeps a lone quote from counting as a pair.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool isDataSource(const QString &key) {
    return key == QLatin1String("data source") || key == QLatin1String("server");
}

bool isCatalog(const QString &key) {
    return key == QLatin1String("initial catalog") || key == QLatin1String("database");
}

}  // namespace

ConnectionStringParts parseConnectionString(const QString &text) {
    ConnectionStringParts parts;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = keyOf(item);
        // When a key is repeated, the last one wins.
        if (isDataSource(key))
            parts.dataSource = valueOf(item);
        else if (isCatalog(key))
            parts.initialCatalog = valueOf(item);
    }
    return parts;
}

QString withInitialCatalog(const QString &text, const QString &catalog) {
    QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool replaced = false;
    for (QString &item : items) {
        // Rewrites every match, since a later duplicate left alone would win when parsed.
        if (isCatalog(keyOf(item))) {
            item = QStringLiteral("Initial Catalog=") + catalog;
            replaced = true;
        }
    }
    if (!replaced)
        items.append(QStringLiteral("Initial Catalog=") + catalog);
    return items.join(QLatin1Char(';'));
}

}  // namespace platform::db::detail
