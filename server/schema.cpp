#include "server/schema.h"

#include "server/executie.h"

namespace server {

namespace {

void puneVersiunea(const QSqlDatabase &db, int versiune)
{
    // PRAGMA takes no bound value; the number is a compile-time constant.
    executa(db, QStringLiteral("PRAGMA user_version = %1").arg(versiune));
}

}  // namespace

void creeazaSchemaCatalog(const QSqlDatabase &db)
{
    TranzactieScriere t(db);
    schema::catalog(db);
    puneVersiunea(db, VersiuneSchemaCatalog);
    t.commit();
}

void creeazaSchemaSocietate(const QSqlDatabase &db)
{
    TranzactieScriere t(db);
    // Group order matters: a later group's tables and triggers may refer to earlier ones.
    schema::shell(db);
    schema::meniu(db);
    schema::masterdata(db);
    schema::browser(db);
    schema::setari(db);
    schema::fixedassets(db);
    schema::accounting(db);
    puneVersiunea(db, VersiuneSchemaSocietate);
    t.commit();
}

}  // namespace server
