// Group 6, printing: the accounts whose products a series prints as packaging (a "Cu ambalaje"
// series marks those invoice lines).
#include "server/executie.h"
#include "server/schema.h"

namespace server::schema {

void printing(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS conturiambalaje ("
                       " idseriid INTEGER NOT NULL REFERENCES SeriiDocumente (IdSerie) ON DELETE CASCADE,"
                       " cont TEXT NOT NULL,"
                       " PRIMARY KEY (idseriid, cont))"),
    });
}

}  // namespace server::schema
