#pragma once
// The two engines a server can be: a folder of SQLite files, or a PostgreSQL server. The server
// name says which (the Data Source of a connection string, velmora-server's DIR, tessel.ini):
// libpq's own forms (a postgresql:// or postgres:// URI, or a "key=value ..." string such as
// "service=velmora" or "host=srv dbname=velmora") name a PostgreSQL server, anything else a
// folder. On PostgreSQL the whole server is one database: the catalogue is the schema admtessel
// and each company-year database a schema of its own (pg::numePg of its name).
#include <QString>
#include <vector>

namespace platform::db {

// The engine a connection runs on.
enum class Motor { SQLite, PostgreSQL };

// True when `server` names a PostgreSQL server rather than a folder.
bool esteServerPostgres(const QString &server);

inline Motor motorPentru(const QString &server) {
    return esteServerPostgres(server) ? Motor::PostgreSQL : Motor::SQLite;
}

namespace pg {

// The schema the catalogue lives in.
inline constexpr const char *kSchemaCatalog = "admtessel";

// The statements that put on a PostgreSQL database what every statement of the program may
// use: citext, and the functions the SQLite connection registers in C++ (GETDATE, NEWID, YEAR,
// MONTH, DAY, LEN, STR, fmt_date103, fmt_money1), with the same results. Each may run again on
// a database that has them already. The server tool and the tests run them on a new database.
const std::vector<const char *> &functiiSistem();

}  // namespace pg
}  // namespace platform::db
