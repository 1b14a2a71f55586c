#pragma once
// Table functions of the registry made visible to SQL as eponymous virtual tables, so a
// statement can say SELECT * FROM repRetCust(?, ?, ?) and join or filter the rows like a table.
// Each function's arguments are hidden columns of its table; SQLite hands their values to the
// body when the statement runs. Private to platform/db.
#include <QList>
#include <QString>
#include <memory>

namespace platform::db {
struct TableFunction;
namespace detail {

class SqliteConnection;

void registerTableFunctions(SqliteConnection &connection,
                            const QList<std::shared_ptr<const TableFunction>> &functions);

// A platform::Eroare thrown by a table function body, kept so the statement that called the
// function fails with the body's own number and text instead of a generic SQLite error.
bool takePendingBodyError(int *numar, QString *descriere);
void clearPendingBodyError();

}  // namespace detail
}  // namespace platform::db
