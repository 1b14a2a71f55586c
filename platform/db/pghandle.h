#pragma once
// libpq's connection under an open QSqlDatabase of Qt's PostgreSQL driver, for what Qt does not
// offer (COPY, the transaction's state, libpq's own messages).
#include <QSqlDatabase>

struct pg_conn;

namespace platform::db {

// nullptr when the connection is not PostgreSQL's, not open, or its driver gives no handle.
pg_conn *conexiuneLibpq(const QSqlDatabase &db);

}  // namespace platform::db
