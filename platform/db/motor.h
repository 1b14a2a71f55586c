#pragma once
// The two engines a server can be: a folder of SQLite files, or a PostgreSQL server. The server
// name says which (the Data Source of a connection string, velmora-server's DIR, tessel.ini).
#include <QString>

namespace platform::db {

// True when `server` names a PostgreSQL server in libpq's own forms (a postgresql:// or
// postgres:// URI, or a "key=value" string such as "service=velmora") rather than a folder.
bool esteServerPostgres(const QString &server);

}  // namespace platform::db
