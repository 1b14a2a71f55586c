/*
 * Gives a PostgreSQL role the client's rights on the catalogue and the company-years, then asks
 * the server whether they took. acordaRolClient checks that the role exists and that the
 * connection owns the catalogue, reads the owner's schemas, gathers the statements into one list
 * and runs them in a single transaction; verificaDrepturile then reads the result back. The
 * statements depend on their order: wide grants come first and narrower revokes and column grants
 * cut them down. reaplicaRolurileClient finds the roles by the right on the catalogue's schema
 * that an earlier grant left, and sends each through the same path.
 */
#include "server/roluri.h"

#include "platform/db/traducere.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/parole_pg.h"
#include "server/provisioning.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace server {

namespace {

// Quotes schema, table and database names as well as roles. GRANT and REVOKE take no bound values,
// so names go into the statement's text; unquoted, PostgreSQL would fold a role Agent to agent and
// miss it. Comparisons with pg_roles.rolname need the raw name instead.
QString numeRol(const QSqlDatabase &db, const QString &rol)
{
    return db.driver()->escapeIdentifier(rol, QSqlDriver::TableName);
}

// The users' rights are velmora-server's to write; the company's validation dates are moved
// forward by the program's validation, never back (their triggers), and never lose their row.
constexpr std::pair<const char *, const char *> TabeleDoarCitite[] = {{"drepturi", "INSERT, UPDATE, DELETE, TRUNCATE"},
                                                                      {"perioadevalidate", "INSERT, DELETE, TRUNCATE"}};

// What the role can do now, read back from the server: a GRANT that did not take only warns,
// so the command would otherwise report success for rights nobody got.
void verificaDrepturile(const QSqlDatabase &db, const QString &rol, const QString &catalog, const QStringList &societati,
                        const QString &server)
{
    // Collects problems of both kinds: rights the role should have and lacks, and rights it should
    // not have but holds. One entry is enough to throw at the end, after everything has been
    // checked, so the message names them all.
    QStringList lipsa;
    // The server's has_..._privilege functions count rights that come through PUBLIC or an
    // inherited role too, so this sees what the role can really do, not just what was granted
    // here.
    const auto are = [&](const QString &intrebare, const QString &obiect, const QString &drept) {
        return valoareScalara(db, QStringLiteral("SELECT %1(?, ?, ?)").arg(intrebare), {rol, obiect, drept}).toBool();
    };
    // The table functions parse their argument as an identifier, so each part is quoted separately
    // and joined with a dot. has_schema_privilege below takes the name literally, which is why it
    // gets the plain one.
    const auto numeTabel = [&db](const QString &schema, const QString &tabel) {
        return numeRol(db, schema) + QLatin1Char('.') + numeRol(db, tabel);
    };
    if (!are(QStringLiteral("has_table_privilege"), numeTabel(catalog, QStringLiteral("societati")), QStringLiteral("SELECT")))
        lipsa << QStringLiteral("citirea catalogului");
    // Here true is the failure. The column form answers true for a SELECT on the whole table as
    // well as on the column, so either leak is caught. A superuser holds every right and is
    // therefore reported here.
    if (valoareScalara(db, QStringLiteral("SELECT has_column_privilege(?, ?, 'password', 'SELECT')"),
                       {rol, numeTabel(catalog, QStringLiteral("useri"))})
            .toBool())
        lipsa << QStringLiteral("ascunderea parolelor");
    // No to_regclass guard here: has_table_privilege raises an error for an unknown table, so both
    // must already exist in the catalogue.
    for (const char *tabel : {"velmora_secret_login", "velmora_provocari_login"})
        if (are(QStringLiteral("has_table_privilege"), numeTabel(catalog, QLatin1String(tabel)), QStringLiteral("SELECT")))
            lipsa << QStringLiteral("ascunderea parolelor");
    // The else-if chain lists a company-year at most once, under its first problem. INSERT on
    // cap_iesiri stands for the wide grant having taken, DELETE on drepturi for the revoke. A
    // schema without one of these tables skips that test.
    for (const QString &s : societati) {
        if (!are(QStringLiteral("has_schema_privilege"), s, QStringLiteral("USAGE")))
            lipsa << s;
        else if (valoareScalara(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {numeTabel(s, QStringLiteral("cap_iesiri"))})
                     .toBool() &&
                 !are(QStringLiteral("has_table_privilege"), numeTabel(s, QStringLiteral("cap_iesiri")), QStringLiteral("INSERT")))
            lipsa << s;
        else if (valoareScalara(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {numeTabel(s, QStringLiteral("drepturi"))})
                     .toBool() &&
                 are(QStringLiteral("has_table_privilege"), numeTabel(s, QStringLiteral("drepturi")), QStringLiteral("DELETE")))
            lipsa << s + QStringLiteral(" (drepturi)");
    }
    if (!lipsa.isEmpty())
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Drepturile rolului %1 pe serverul %2 nu au fost date: %3.")
                                   .arg(rol, server, lipsa.join(QStringLiteral(", "))));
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
    // Only the owner can give rights on what it owns; another role's GRANT would only warn.
    if (!valoareScalara(db, QStringLiteral("SELECT n.nspowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"
                                           " FROM pg_namespace n WHERE n.nspname = ?"),
                        {catalogul})
             .toBool())
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Rolul %1 nu este proprietarul schemelor de pe serverul %2: rulati grant-role "
                                              "ca rolul care a facut init.")
                                   .arg(valoareScalara(db, QStringLiteral("SELECT current_user")).toString(), server));

    // The company-years are the owner's other schemas.
    QStringList societati;
    for (QSqlQuery q = executaNetradus(db, QStringLiteral("SELECT nspname FROM pg_namespace "
                                                          "WHERE nspowner = (SELECT oid FROM pg_roles WHERE rolname = current_user) "
                                                          "AND nspname NOT LIKE 'pg\\_%' AND nspname <> 'information_schema' "
                                                          "AND nspname <> $1 ORDER BY nspname"),
                                       {catalogul});
         q.next();)
        societati << q.value(0).toString();

    // Only gathered here and run later in this order, so a statement added to the list must come
    // after any wider one it corrects.
    QStringList instructiuni;
    const QString baza = numeRol(db, valoareScalara(db, QStringLiteral("SELECT current_database()")).toString());
    instructiuni << QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(baza, r);
    for (const QString &s : societati) {
        const QString schema = numeRol(db, s);
        instructiuni << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, r)
                     << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, r)
                     << QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, r);
        // Cuts down the schema-wide grant above: drepturi ends with SELECT alone, perioadevalidate
        // with SELECT and UPDATE. The to_regclass test matters because a REVOKE on a missing table
        // would fail and undo the whole transaction.
        for (const auto &[tabel, drepturi] : TabeleDoarCitite)
            if (valoareScalara(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                               {schema + QLatin1Char('.') + QLatin1String(tabel)})
                    .toBool())
                instructiuni << QStringLiteral("REVOKE %1 ON %2.%3 FROM %4")
                                    .arg(QLatin1String(drepturi), schema, QLatin1String(tabel), r);
    }
    // The catalogue is read: the login checks a user's password hash there; velmora-server
    // alone writes it, but for the company's validation dates, which the program's validation
    // moves forward (never back: their trigger).
    const QString cat = numeRol(db, catalogul);
    // A table-level REVOKE also removes the column rights of that kind, so both column grants must
    // follow their REVOKE. Revoking just the password column would not hide it while SELECT on the
    // whole table stood.
    instructiuni << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(cat, r)
                 << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(cat, r)
                 << QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %1 FROM %2").arg(cat, r)
                 << QStringLiteral("GRANT UPDATE (plati, incasari, jc, jv, od) ON %1.societati TO %2").arg(cat, r)
                 // No password hash is readable: the login proves the password to the server's
                 // functions instead, and the stored hash is what the proof is keyed with.
                 << QStringLiteral("REVOKE SELECT ON %1.useri FROM %2").arg(cat, r)
                 << QStringLiteral("GRANT SELECT (id, username, idsocietate, nume, prenume, cnp, administrator) ON %1.useri TO %2")
                        .arg(cat, r);
    instructiuni << drepturiLoginPostgres(r);
    // Default privileges reach objects the current role creates later in any schema, the catalogue
    // included. Tables added there need this function run again to become read-only to the client.
    instructiuni
                 // The shared functions, and the spellings a temporary table's definition leaves.
                 << QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(r)
                 << QStringLiteral("GRANT SELECT, INSERT ON public.velmora_nume_scrise TO %1").arg(r)
                 // What the owner makes later: a company-year added, a table a newer version adds.
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO %1").arg(r)
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1").arg(r)
                 << QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %1").arg(r);
    // PostgreSQL's GRANT and REVOKE are transactional, so other sessions never see the wide grants
    // before the revokes, and a failed statement leaves the earlier rights as they were.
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
    // Runs after the commit: a failure here is reported, but what was granted stays.
    verificaDrepturile(db, rol, catalogul, societati, server);
}

void reaplicaRolurileClient(const QString &server)
{
    if (!esteServerPostgres(server))
        return;
    QStringList roluri;
    {
        ConexiuneFisier catalog(caleCatalog(server));
        // A schema with no grants has a null nspacl and yields no rows. PUBLIC has no row in
        // pg_roles, so the join drops it; the owner appears in the list with its own rights and is
        // excluded.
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
    // Each role has its own transaction. The first failure stops the loop, and roles already done
    // keep their renewed rights.
    for (const QString &rol : roluri)
        acordaRolClient(server, rol);
}

}  // namespace server
