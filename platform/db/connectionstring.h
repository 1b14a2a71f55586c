#pragma once
// Our connection string: "Data Source=<server folder>;Initial Catalog=<database name>". The
// other keys a connection string may carry (Provider, User ID, Password, Persist Security
// Info) are accepted and ignored: the embedded store has no logins, and no
// password is ever needed or kept. Private to platform/db.
#include <QString>

namespace platform::db::detail {

struct ConnectionStringParts {
    QString dataSource;      // the server folder, or ":memory:"
    QString initialCatalog;  // the database: <dataSource>/<initialCatalog>.sqlite
};

ConnectionStringParts parseConnectionString(const QString &text);

// The same string naming another database (the other keys kept as written).
QString withInitialCatalog(const QString &text, const QString &catalog);

}  // namespace platform::db::detail
