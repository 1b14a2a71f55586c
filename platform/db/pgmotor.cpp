// The PostgreSQL session as Legatura's engine: one database on the server, each company-year
// a schema of it; nothing locked at the start of a write transaction (platform/db/scriere.h).
#include "platform/db/pgconnection.h"

#include "platform/db/asyncquery.h"
#include "platform/db/legatura.h"

namespace platform::db::detail {

namespace {

class DialectPostgres final : public Dialect {
public:
    Motor motor() const override { return Motor::PostgreSQL; }

    InterogareStructura tabel(const QString &nume) const override {
        return {QStringLiteral("SELECT table_name FROM information_schema.tables"
                               " WHERE table_schema = current_schema() AND table_name = ?"),
                {pg::numePg(nume)}};
    }
    InterogareStructura tabelTemporar(const QString &nume) const override {
        return {QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c"
                               " WHERE c.relname = ? AND c.relpersistence = 't' AND pg_catalog.pg_table_is_visible(c.oid)"),
                {pg::numePg(nume)}};
    }
    InterogareStructura coloana(const QString &tabel, const QString &coloana) const override {
        return {QStringLiteral("SELECT column_name FROM information_schema.columns"
                               " WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
                {pg::numePg(tabel), pg::numePg(coloana)}};
    }
    InterogareStructura coloane(const QString &tabel) const override {
        return {QStringLiteral("SELECT column_name FROM information_schema.columns"
                               " WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
                {pg::numePg(tabel)}};
    }
    InterogareStructura triggere() const override {
        return {QStringLiteral("SELECT trigger_name FROM information_schema.triggers"
                               " WHERE trigger_schema = current_schema() GROUP BY trigger_name"),
                {}};
    }
    InterogareStructura index(const QString &nume) const override {
        return {QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
                {pg::numePg(nume)}};
    }
    InterogareStructura integritate() const override {
        return {QStringLiteral("SELECT CASE WHEN COALESCE(checksum_failures, 0) = 0 THEN 'ok'"
                               " ELSE checksum_failures || ' pagini cu suma de control gresita' END"
                               " FROM pg_stat_database WHERE datname = current_database()"),
                {}};
    }

    // A lock on that name alone, taken before any row. The company-year's schema is part of the
    // key: one company's work never waits for another's.
    void blocheazaNumele(Legatura &legatura, const QString &nume) const override {
        legatura.Execute(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(? || current_schema()))) n"),
                         {QStringLiteral("velmora ") + nume});
    }

    // A table declared without its schema is the one the search_path finds.
    QString tabelScris(const QString &database, const QString &table) const override {
        if (database.isEmpty() || database == QLatin1String("main"))
            return numeCitat(table);
        return numeCitat(database) + QLatin1Char('.') + numeCitat(table);
    }
    // PostgreSQL's IS takes only NULL.
    QString aceeasiValoare() const override { return QStringLiteral(" IS NOT DISTINCT FROM ?"); }
    // A row gets a new ctid with every update.
    QString cheieAscunsaSchimbatoare() const override { return QStringLiteral("ctid"); }
};

}  // namespace

const Dialect &PgConnection::dialectul() {
    static const DialectPostgres dialect;
    return dialect;
}

void PgConnection::deschide(const Deschidere &d) {
    OpenRequest request;
    request.server = d.sursa;
    request.catalog = d.catalog;
    request.connectTimeoutSeconds = d.connectionTimeoutSeconds;
    request.waitHook = d.waitHook;
    request.registry = d.registry;
    request.connectionPrefix = QStringLiteral("velmora_legatura_pg");
    open(request);
}

void PgConnection::inchide() {
    close();
}

// The same session, another schema first on its path.
bool PgConnection::schimbaCatalogul(const QString &catalog) {
    if (inTransaction())
        rollbackQuietly();
    useCatalog(catalog);
    return true;
}

void PgConnection::pregatesteListele(const ProcedureRegistry *registry) {
    warmListSession(server(), catalog(), registry);
}

// Nothing locked yet (platform/db/scriere.h).
StatementOutcome PgConnection::incepeScriere(const RunOptions &options) {
    begin(options.timeoutSeconds, options.lockWaitSeconds, options.actionStarted, options.withoutWaiting);
    return {};
}

bool PgConnection::inceputReluabil(const Eroare &) const {
    return false;
}

QString PgConnection::descriereBaza() const {
    return isOpen() ? server() + QLatin1Char('#') + schema() : QString();
}

QString PgConnection::descriereCatalog() const {
    return isOpen() && schema() != QLatin1String(pg::kSchemaCatalog)
               ? server() + QLatin1Char('#') + QLatin1String(pg::kSchemaCatalog)
               : QString();
}

QStringList PgConnection::cheiaPrimara(const QString &database, const QString &table, const RunOptions &) {
    return primaryKey(database, table);
}

// The insert gives the new row's key back.
QString PgConnection::cuCheiaNoua(const QString &insert, const QString &cheie) const {
    return insert + QStringLiteral(" RETURNING ") + numeCitat(cheie);
}

QVariant PgConnection::cheiaRanduluiNou(const StatementOutcome &outcome, bool) const {
    if (outcome.rows && outcome.rows->rowCount() == 1)
        return outcome.rows->value(0, 0);
    return {};
}

// The worker opens a session of its own on the same schema.
void PgConnection::pregatesteAsincron(AsyncQuery &query) const {
    query.server = server();
    query.catalog = catalog();
}

void PgConnection::verificaAsincron() const {}

}  // namespace platform::db::detail
