#include "server/roluri.h"

#include "platform/db/traducere.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/provisioning.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace server {

namespace {

QString numeRol(const QSqlDatabase &db, const QString &rol)
{
    return db.driver()->escapeIdentifier(rol, QSqlDriver::TableName);
}

}  // namespace

void acordaRolClient(const QString &server, const QString &rol)
{
    if (!esteServerPostgres(server))
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Rolurile sunt ale unui server PostgreSQL; %1 este un director, ale carui "
                                              "drepturi sunt cele ale fisierelor lui.")
                                   .arg(server));
    ConexiuneFisier catalog(caleCatalog(server));
    QSqlDatabase &db = catalog.db();
    if (!valoareScalara(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {rol}).isValid())
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Rolul %1 nu exista pe serverul %2.").arg(rol, server));
    const QString r = numeRol(db, rol);
    const QString catalogul = QString::fromLatin1(platform::db::pg::kSchemaCatalog);

    // The company-years are the owner's other schemas.
    QStringList societati;
    for (QSqlQuery q = executaNetradus(db, QStringLiteral("SELECT nspname FROM pg_namespace "
                                                          "WHERE nspowner = (SELECT oid FROM pg_roles WHERE rolname = current_user) "
                                                          "AND nspname NOT LIKE 'pg\\_%' AND nspname <> 'information_schema' "
                                                          "AND nspname <> $1 ORDER BY nspname"),
                                       {catalogul});
         q.next();)
        societati << q.value(0).toString();

    QStringList instructiuni;
    const QString baza = numeRol(db, valoareScalara(db, QStringLiteral("SELECT current_database()")).toString());
    instructiuni << QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(baza, r);
    for (const QString &s : societati) {
        const QString schema = numeRol(db, s);
        instructiuni << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, r)
                     << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, r)
                     << QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, r);
    }
    // The catalogue is read: the login checks a user's password hash there; velmora-server
    // alone writes it.
    const QString cat = numeRol(db, catalogul);
    instructiuni << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(cat, r)
                 << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(cat, r)
                 << QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %1 FROM %2").arg(cat, r)
                 // The shared functions, and the spellings a temporary table's definition leaves.
                 << QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(r)
                 << QStringLiteral("GRANT SELECT, INSERT ON public.velmora_nume_scrise TO %1").arg(r)
                 // What the owner makes later: a company-year added, a table a newer version adds.
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO %1").arg(r)
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1").arg(r)
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %1").arg(r);
    if (!db.transaction())
        throw platform::Eroare(platform::err::EroareConectare, db.lastError().text());
    try {
        for (const QString &i : instructiuni)
            executaNetradus(db, i);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw platform::Eroare(platform::err::EroareConectare, db.lastError().text());
}

void reaplicaRolurileClient(const QString &server)
{
    if (!esteServerPostgres(server))
        return;
    QStringList roluri;
    {
        ConexiuneFisier catalog(caleCatalog(server));
        for (QSqlQuery q = executaNetradus(catalog.db(),
                                           QStringLiteral("SELECT r.rolname FROM pg_namespace n"
                                                          " CROSS JOIN LATERAL aclexplode(n.nspacl) a"
                                                          " JOIN pg_roles r ON r.oid = a.grantee"
                                                          " WHERE n.nspname = $1 AND a.privilege_type = 'USAGE'"
                                                          " AND a.grantee <> n.nspowner ORDER BY r.rolname"),
                                           {QString::fromLatin1(platform::db::pg::kSchemaCatalog)});
             q.next();)
            roluri << q.value(0).toString();
    }
    for (const QString &rol : roluri)
        acordaRolClient(server, rol);
}

}  // namespace server
