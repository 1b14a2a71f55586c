#include "platform/db/motorlegatura.h"

#include "platform/db/pgconnection.h"
#include "platform/db/sqliteconnection.h"

namespace platform::db {

QString numeCitat(const QString &nume) {
    QString n = nume;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The one place an engine is chosen: from the server's name, or from the engine named.
const Dialect &dialect(Motor motor) {
    return motor == Motor::PostgreSQL ? detail::PgConnection::dialectul() : detail::SqliteConnection::dialectul();
}

namespace detail {

std::unique_ptr<MotorLegatura> motorNou(const QString &sursa) {
    if (esteServerPostgres(sursa))
        return std::make_unique<PgConnection>();
    return std::make_unique<SqliteConnection>();
}

}  // namespace detail
}  // namespace platform::db
