#include "server/schema.h"

#include "platform/db/motor.h"

#include "platform/db/traducere.h"

#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/depozite.h"
#include "server/executie.h"
#include "server/parole_pg.h"
#include "server/schema_pg.h"

namespace server {

namespace {

// The order lines take the order form's columns. SQLite cannot rename several
// columns and add defaults in place, so the table is built anew beside the old one, the rows are
// copied (an old line has no C flag: 0), and the new table takes the old one's name.
void migreazaLaLiniiComanda(const QSqlDatabase &db)
{
    if (!coloanaExista(db, QStringLiteral("CL"), QStringLiteral("Cod Produs")))
        return;
    executaToate(db, {
        QStringLiteral("DROP TABLE IF EXISTS CL_nou"),
        schema::tabelCL(QStringLiteral("CL_nou")),
        QStringLiteral("INSERT INTO CL_nou (Document, Crt, Cod, Denumire, Pret, Cantitate, C)"
                       " SELECT Document, Crt, [Cod Produs], [Denumire Produs], coalesce(Pret, 0), coalesce(Cantitatea, 0), 0"
                       " FROM CL"),
        QStringLiteral("DROP TABLE CL"),
        QStringLiteral("ALTER TABLE CL_nou RENAME TO CL"),
    });
}

// The order headers take the order form's columns (no depot for "Fara Dep.", the balance, the
// currency one of the rates table). The lines hang on the headers with a cascading key, so they
// are kept aside while the headers are rebuilt and put back after. Runs after the groups, so
// the rates table exists; a currency an older file used that the rates table lacks is added
// with rate 1, an empty one becomes "ROL", so no order is lost.
void migreazaLaAntetComanda(const QSqlDatabase &db)
{
    if (coloanaExista(db, QStringLiteral("CC"), QStringLiteral("Sold")))
        return;
    executaToate(db, {
        QStringLiteral("DROP TABLE IF EXISTS temp.CL_pastrat"),
        QStringLiteral("CREATE TEMP TABLE CL_pastrat AS SELECT Document, Crt, Cod, Denumire, Pret, Cantitate, C FROM CL"),
        QStringLiteral("DROP TABLE CL"),
        QStringLiteral("INSERT INTO LpVal (Valuta, Curs) SELECT DISTINCT trim(Valuta), 1 FROM CC"
                       " WHERE trim(coalesce(Valuta, '')) <> '' ON CONFLICT DO NOTHING"),
        QStringLiteral("DROP TABLE IF EXISTS CC_nou"),
        schema::tabelCC(QStringLiteral("CC_nou")),
        QStringLiteral("INSERT INTO CC_nou (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold,"
                       " LP, Data2, Valuta)"
                       " SELECT Document, Depozit, Data, Tert, Denumire, Ec, coalesce(Valoare, 0), Agent, DenumireA, 0,"
                       " Lp, Data2, coalesce(nullif(trim(Valuta), ''), 'ROL') FROM CC"),
        QStringLiteral("DROP TABLE CC"),
        QStringLiteral("ALTER TABLE CC_nou RENAME TO CC"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Ec_Data2 ON CC (Ec, Data2)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Data_Depozit ON CC (Data, Depozit, Document)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Ec_Ordine ON CC (Ec, Data, Depozit, Document)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Numar ON CC (length(Document), Document)"),
        schema::tabelCL(QStringLiteral("CL")),
        QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C)"
                       " SELECT Document, Crt, Cod, Denumire, Pret, Cantitate, C FROM temp.CL_pastrat"
                       " WHERE Document IN (SELECT Document FROM CC)"),
        QStringLiteral("DROP TABLE temp.CL_pastrat"),
    });
}

// A PostgreSQL schema made before its text columns were declared in the characters' code order
// (COLLATE "C", see platform/db/traducere.h) keeps the database's collation, under which a
// language collation numbers documents wrongly (it skips blanks and signs, or sorts ":" before
// the digits). Each such column of the current schema takes the code order, its indexes rebuilt
// with it. What names such a column and blocks the change is dropped first and made again by its
// group after this: the views that read them, the triggers that watch them ("UPDATE OF").
void ordoneazaTextulDupaCoduri(const QSqlDatabase &db)
{
    if (!estePostgres(db))
        return;
    const QString deSchimbat = QStringLiteral(
        "a.attnum > 0 AND NOT a.attisdropped AND a.attcollation <> 0"
        " AND a.attcollation <> 'pg_catalog.\"C\"'::regcollation"
        " AND format_type(a.atttypid, a.atttypmod) IN ('text', 'citext')");
    QSqlQuery q = executaNetradus(
        db, QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
                           " JOIN pg_class c ON c.oid = a.attrelid"
                           " WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' AND ") +
                deSchimbat);
    QStringList modificari;
    while (q.next())
        modificari << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 COLLATE \"C\"")
                          .arg(platform::db::pg::numeCitat(q.value(0).toString()),
                               platform::db::pg::numeCitat(q.value(1).toString()), q.value(2).toString());
    if (modificari.isEmpty())
        return;
    QStringList stergeri;
    for (const char *vedere : {"LastPrice", "Custodie", "Consign"})
        stergeri << QStringLiteral("DROP VIEW IF EXISTS %1").arg(platform::db::pg::numeCitat(QLatin1String(vedere)));
    QSqlQuery t = executaNetradus(
        db, QStringLiteral("SELECT DISTINCT g.tgname, c.relname FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid"
                           " JOIN pg_depend d ON d.classid = 'pg_trigger'::regclass AND d.objid = g.oid"
                           " JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid"
                           " WHERE NOT g.tgisinternal AND c.relnamespace = current_schema()::regnamespace AND ") +
                deSchimbat);
    while (t.next())
        stergeri << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2")
                        .arg(platform::db::pg::numeCitat(t.value(0).toString()),
                             platform::db::pg::numeCitat(t.value(1).toString()));
    for (const QString &s : stergeri + modificari)
        executaNetradus(db, s);
}

}  // namespace

int versiuneSchema(const QSqlDatabase &db)
{
    if (estePostgres(db))
        return valoareScalara(db, QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace"
                                                 " WHERE nspname = current_schema()"))
            .toInt();
    return valoareScalara(db, QStringLiteral("PRAGMA user_version")).toInt();
}

void puneVersiuneSchema(const QSqlDatabase &db, int versiune)
{
    // Neither PRAGMA nor COMMENT takes a bound value; the number is a compile-time constant.
    if (estePostgres(db)) {
        const QString schema = valoareScalara(db, QStringLiteral("SELECT current_schema()")).toString();
        executa(db, QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(platform::db::pg::numeCitat(schema)).arg(versiune));
        return;
    }
    executa(db, QStringLiteral("PRAGMA user_version = %1").arg(versiune));
}

void creeazaSchemaCatalog(const QSqlDatabase &db)
{
    TranzactieScriere t(db);
    // The functions every company's statements call live once per server, beside the catalogue.
    if (estePostgres(db))
        {
            QStringList functii;
            for (const char *f : platform::db::pg::functiiSistem())
                functii << QString::fromUtf8(f);
            executaToate(db, functii);
        }
    ordoneazaTextulDupaCoduri(db);
    schema::catalog(db);
    if (estePostgres(db))
        for (const QString &sql : definitiiParolePostgres())
            executaNetradus(db, sql);
    puneVersiuneSchema(db, VersiuneSchemaCatalog);
    t.commit();
}

void creeazaSchemaSocietate(const QSqlDatabase &db, const std::function<void()> &apoi)
{
    TranzactieScriere t(db);
    if (versiuneSchema(db) > VersiuneSchemaSocietate)
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Baza de date a fost creata de o versiune mai noua a programului"),
                               QStringLiteral("server"));
    migreazaLaLiniiComanda(db);
    ordoneazaTextulDupaCoduri(db);
    // Group order matters: a later group's tables and triggers may refer to earlier ones, and
    // PostgreSQL wants a referenced table made first (the settings lists of group 2 are).
    schema::meniu(db);
    schema::shell(db);
    schema::masterdata(db);
    schema::browser(db);
    schema::setari(db);
    schema::tradedocs(db);
    schema::treasury(db);
    schema::fixedassets(db);
    schema::salarii(db);
    schema::stock(db);
    schema::accounting(db);
    schema::production(db);
    schema::anteteNesalvate(db);
    migreazaLaAntetComanda(db);
    schema::printing(db);
    schema::perioadeValidate(db);
    // Last, once every group's tables exist: each depot's triggers, also for older depots.
    creeazaDeclansatoareDepozite(db);
    puneVersiuneSchema(db, VersiuneSchemaSocietate);
    if (apoi)
        apoi();
    t.commit();
}

namespace {

// Rows written with their keys (the demo's, a company's first series and settings) leave a
// PostgreSQL identity key's sequence where it was, and the next row a card adds without a key
// would get a key already taken ("codul exista deja"). Each sequence is moved on to its table's
// highest key, never back. SQLite's keys go on from the highest one by themselves.
void continuaCheileGenerate(const QSqlDatabase &db)
{
    QSqlQuery q = executaNetradus(
        db, QStringLiteral("SELECT table_name, column_name FROM information_schema.columns"
                           " WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    QList<QPair<QString, QString>> chei;
    while (q.next())
        chei << qMakePair(platform::db::pg::numeCitat(q.value(0).toString()),
                          platform::db::pg::numeCitat(q.value(1).toString()));
    for (const auto &[tabel, coloana] : chei)
        executaNetradus(db, QStringLiteral("SELECT setval(s.secventa, m.cheie) FROM"
                                           " (SELECT pg_get_serial_sequence('%1', '%2')::regclass AS secventa) s,"
                                           " (SELECT MAX(%3) AS cheie FROM %1) m"
                                           " WHERE m.cheie > COALESCE(pg_sequence_last_value(s.secventa), 0)")
                                .arg(tabel, QString(coloana).remove(QLatin1Char('"')), coloana));
}

}  // namespace

void optimizeaza(const QSqlDatabase &db)
{
    if (estePostgres(db)) {
        continuaCheileGenerate(db);
        // Only the schema's tables that hold rows. The planner takes a table analysed while
        // empty as staying empty: it scans it instead of using an index, and a session keeps
        // such a plan (a foreign key's lookup of its parent row, say) however many rows the
        // table gets meanwhile, so writing many rows into young tables in one transaction grows
        // with the square of their count. A table never analysed is taken as one that grows.
        QStringList tabele;
        QSqlQuery q = executaNetradus(db, QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"));
        while (q.next())
            tabele << platform::db::pg::numeCitat(q.value(0).toString());
        for (const QString &tabel : tabele)
            if (valoareScalara(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(tabel)).toBool())
                executaNetradus(db, QStringLiteral("ANALYZE %1").arg(tabel));
        return;
    }
    // A bounded sample per index keeps this quick on a large file.
    executa(db, QStringLiteral("PRAGMA analysis_limit = 1000"));
    // Only the connection's own file: an attached catalogue is read-only there.
    executa(db, QStringLiteral("ANALYZE main"));
    executa(db, QStringLiteral("PRAGMA main.optimize"));
}

}  // namespace server
