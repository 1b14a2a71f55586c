#include "platform/db/motor.h"

namespace platform::db {

bool esteServerPostgres(const QString &server) {
    return server.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           server.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
           server.contains(QLatin1Char('='));
}

}  // namespace platform::db
