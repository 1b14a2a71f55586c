#pragma once
// What every connection adds to SQLite so the system's statements run as they did on the
// original server: GETDATE(), GETUTCDATE(), NEWID(), YEAR/MONTH/DAY, LEN (without trailing blanks), STR, the
// two display formats the lists use (fmt_date103, fmt_money1) and the collation NOCASE_RTRIM
// (codes compare without regard to case and trailing blanks). Also the checks that the native
// handle Qt hands out belongs to the very sqlite3 library this code calls.
#include <QSqlDatabase>

struct sqlite3;

namespace platform::db {

// For a connection platform/db did not open (the server tool's own provisioning connections):
// installs the same functions and the NOCASE_RTRIM collation, so a schema that names the
// collation can be created and read there. Throws platform::Eroare (-2147467259) when the
// driver's SQLite is not the one this program calls.
void installSqlFunctions(const QSqlDatabase &db);

}  // namespace platform::db

// Private to platform/db.
namespace platform::db::detail {

// Once per process: the library version this code links must be the one the Qt driver runs,
// otherwise calls on the driver's handle would go into another copy of SQLite. Throws
// platform::Eroare (-2147467259) when they differ.
void checkSqliteLibrary(const QSqlDatabase &db);

// The sqlite3* behind an open QSQLITE connection; throws when the driver offers none.
sqlite3 *nativeHandle(const QSqlDatabase &db);

// Scalar functions and the collation, on one connection.
void registerFunctions(sqlite3 *handle);

}  // namespace platform::db::detail
