#include "server/schema.h"

#include "platform/os/eroare.h"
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
    puneVersiunea(db, VersiuneSchemaSocietate);
    t.commit();
}

int migreazaSchemaSocietate(const QSqlDatabase &db)
{
    const int versiune = valoareScalara(db, QStringLiteral("PRAGMA user_version")).toInt();
    if (versiune > VersiuneSchemaSocietate)
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Baza %1 a fost creata de o versiune mai noua a programului")
                                   .arg(db.databaseName()),
                               QStringLiteral("server"));
    if (versiune < VersiuneSchemaSocietate)
        creeazaSchemaSocietate(db);
    return versiune;
}

void optimizeaza(const QSqlDatabase &db)
{
    // A bounded sample per index keeps this quick on a large file.
    executa(db, QStringLiteral("PRAGMA analysis_limit = 1000"));
    // Only the connection's own file: an attached catalogue is read-only there.
    executa(db, QStringLiteral("ANALYZE main"));
    executa(db, QStringLiteral("PRAGMA main.optimize"));
}

}  // namespace server
