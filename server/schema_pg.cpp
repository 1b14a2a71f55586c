#include "server/schema_pg.h"

#include "platform/db/legatura.h"
#include "platform/db/traducere.h"
#include "platform/os/eroare.h"

#include <QRegularExpression>

namespace server::schema {

namespace {

using platform::db::pg::traduce;

QString tradus(const QString &sql)
{
    return traduce(sql).text;
}

[[noreturn]] void definitieNecunoscuta(const QString &sql)
{
    throw platform::Eroare(platform::err::EroareSql,
                           QStringLiteral("Declansatorul nu poate fi definit pe PostgreSQL: ") + sql.left(200),
                           QStringLiteral("server"));
}

// One statement of a trigger's body as PL/pgSQL: SQLite's "SELECT RAISE(ABORT, 'text') [FROM
// ... WHERE ...]" refuses the change with that text; any other statement runs as written.
QString instructiunePlpgsql(const QString &sql)
{
    static const QRegularExpression ridica(
        QStringLiteral(R"(^SELECT\s+RAISE\s*\(\s*ABORT\s*,\s*('(?:[^']|'')*')\s*\)\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = ridica.match(sql);
    if (!m.hasMatch())
        return tradus(sql) + QLatin1Char(';');
    const QString refuz = QStringLiteral("RAISE EXCEPTION USING MESSAGE = %1;").arg(m.captured(1));
    const QString rest = m.captured(2).trimmed();
    if (rest.isEmpty())
        return refuz;
    return QStringLiteral("IF EXISTS (SELECT 1 %1) THEN %2 END IF;").arg(tradus(rest), refuz);
}

QStringList stergeDeclansator(const QString &nume)
{
    // A trigger is dropped by its table on PostgreSQL; the name alone finds it in this schema.
    const QString numePg = platform::db::pg::numePg(nume);
    return {QStringLiteral("DO $sterge$ DECLARE t text; BEGIN"
                           " SELECT c.relname INTO t FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid"
                           " WHERE g.tgname = '%1' AND c.relnamespace = current_schema()::regnamespace;"
                           " IF t IS NOT NULL THEN EXECUTE format('DROP TRIGGER %I ON %I', '%1', t); END IF;"
                           " END $sterge$")
                .arg(numePg),
            QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(numePg)};
}

// The trigger's function finds its tables in its own schema (then the catalogue and the shared
// functions), whoever's session fires it: the caller's search_path is not consulted, and a
// temporary table of the session cannot stand in for a real one (pg_temp is searched last).
QString cautareProprie(const QString &functie)
{
    return QStringLiteral("DO $cale$ BEGIN EXECUTE format('ALTER FUNCTION %I.%I() SET search_path = %I, %I, public, pg_temp',"
                          " current_schema(), '%1', current_schema(), '%2'); END $cale$")
        .arg(functie, QLatin1String(platform::db::pg::kSchemaCatalog));
}

}  // namespace

QStringList declansatorPostgres(const QString &sqlite)
{
    static const QRegularExpression sterge(QStringLiteral(R"(^\s*DROP\s+TRIGGER\s+(?:IF\s+EXISTS\s+)?(\w+)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression creeaza(
        QStringLiteral(R"(^\s*CREATE\s+TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+)\s+(BEFORE|AFTER)\s+)"
                       R"((INSERT|DELETE|UPDATE(?:\s+OF\s+.+?)?)\s+ON\s+(\[[^\]]+\]|\S+)\s+(?:FOR\s+EACH\s+ROW\s+)?)"
                       R"((?:WHEN\s+(.+?)\s+)?BEGIN\s+(.*)\bEND\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

    if (const QRegularExpressionMatch m = sterge.match(sqlite); m.hasMatch())
        return stergeDeclansator(m.captured(1));
    if (!sqlite.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
        return {};
    const QRegularExpressionMatch m = creeaza.match(sqlite);
    if (!m.hasMatch())
        definitieNecunoscuta(sqlite);

    const QString nume = platform::db::pg::numePg(m.captured(1));
    const QString moment = m.captured(2).toUpper();
    const QString eveniment = tradus(m.captured(3));
    const QString tabel = tradus(m.captured(4));
    const QString conditie = m.captured(5);
    // What the function gives back: an AFTER trigger's answer is ignored; a BEFORE trigger lets
    // the change through only with the row.
    QString rand = QStringLiteral("NULL");
    if (moment == QLatin1String("BEFORE"))
        rand = m.captured(3).startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ? QStringLiteral("OLD")
                                                                                        : QStringLiteral("NEW");

    QString corp;
    if (!conditie.isEmpty())
        corp += QStringLiteral(" IF NOT coalesce((%1), false) THEN RETURN %2; END IF;").arg(tradus(conditie), rand);
    for (const QString &instructiune : platform::db::pg::instructiuni(m.captured(6)))
        corp += QLatin1Char(' ') + instructiunePlpgsql(instructiune);
    corp += QStringLiteral(" RETURN %1;").arg(rand);

    QStringList sql = stergeDeclansator(nume);
    sql << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $corp$ BEGIN%2 END $corp$")
               .arg(nume, corp)
        << cautareProprie(nume)
        << QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %1()")
               .arg(nume, moment, eveniment, tabel);
    return sql;
}

void executaDefinitii(platform::db::Legatura &legatura, const QStringList &instructiuni)
{
    for (const QString &sql : instructiuni) {
        const QStringList declansator =
            legatura.motor() == platform::db::Motor::PostgreSQL ? declansatorPostgres(sql) : QStringList();
        for (const QString &instructiune : declansator.isEmpty() ? QStringList{sql} : declansator)
            legatura.Execute(instructiune);
    }
}

}  // namespace server::schema
