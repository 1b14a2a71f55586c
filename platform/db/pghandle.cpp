#include "platform/db/pghandle.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace platform::db {

pg_conn *conexiuneLibpq(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type by its struct ("pg_conn*") or by libpq's typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.constData());
}

}  // namespace platform::db
