#include "platform/db/structura.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/traducere.h"

namespace platform::db {

namespace structura {

InterogareStructura tabel(Motor motor, const QString &nume)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT table_name FROM information_schema.tables"
                               " WHERE table_schema = current_schema() AND table_name = ?"),
                {pg::numePg(nume)}};
    return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {nume}};
}

InterogareStructura tabelTemporar(Motor motor, const QString &nume)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c"
                               " WHERE c.relname = ? AND c.relpersistence = 't' AND pg_catalog.pg_table_is_visible(c.oid)"),
                {pg::numePg(nume)}};
    return {QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {nume}};
}

InterogareStructura coloana(Motor motor, const QString &tabel, const QString &coloana)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT column_name FROM information_schema.columns"
                               " WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
                {pg::numePg(tabel), pg::numePg(coloana)}};
    return {QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabel, coloana}};
}

InterogareStructura coloane(Motor motor, const QString &tabel)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT column_name FROM information_schema.columns"
                               " WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
                {pg::numePg(tabel)}};
    return {QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabel}};
}

InterogareStructura triggere(Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT trigger_name FROM information_schema.triggers"
                               " WHERE trigger_schema = current_schema() GROUP BY trigger_name"),
                {}};
    return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {}};
}

InterogareStructura index(Motor motor, const QString &nume)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
                {pg::numePg(nume)}};
    return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"), {nume}};
}

InterogareStructura integritate(Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return {QStringLiteral("SELECT CASE WHEN COALESCE(checksum_failures, 0) = 0 THEN 'ok'"
                               " ELSE checksum_failures || ' pagini cu suma de control gresita' END"
                               " FROM pg_stat_database WHERE datname = current_database()"),
                {}};
    return {QStringLiteral("PRAGMA integrity_check"), {}};
}

}  // namespace structura

namespace {

bool areRanduri(Legatura &l, const InterogareStructura &q)
{
    return !l.Execute(q.sql, q.valori)->Eof();
}

}  // namespace

bool tabelExista(Legatura &l, const QString &tabel)
{
    return areRanduri(l, structura::tabel(l.motor(), tabel));
}

bool tabelTemporarExista(Legatura &l, const QString &tabel)
{
    return areRanduri(l, structura::tabelTemporar(l.motor(), tabel));
}

bool coloanaExista(Legatura &l, const QString &tabel, const QString &coloana)
{
    return areRanduri(l, structura::coloana(l.motor(), tabel, coloana));
}

QStringList coloaneTabel(Legatura &l, const QString &tabel)
{
    const InterogareStructura q = structura::coloane(l.motor(), tabel);
    QStringList nume;
    for (auto rs = l.Execute(q.sql, q.valori); !rs->Eof(); rs->MoveNext())
        nume << rs->Fields(0).Value().toString();
    return nume;
}

QString verificaIntegritatea(Legatura &l)
{
    const InterogareStructura q = structura::integritate(l.motor());
    return l.Execute(q.sql, q.valori)->Fields(0).Value().toString();
}

}  // namespace platform::db
