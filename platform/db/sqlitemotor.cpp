// The SQLite connection as Legatura's engine: a folder of files, one per database, the
// catalogue attached to a company-year's file; the file's write lock taken at the start of a
// write transaction.
#include "platform/db/sqliteconnection.h"

#include "platform/db/asyncquery.h"
#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"

#include <QDir>
#include <QFileInfo>
#include <climits>
#include <sqlite3.h>

namespace platform::db::detail {

namespace {

const QString kSource = QStringLiteral("Legatura");
const QString kCatalogue = QStringLiteral("AdmTessel");
const QString kInMemory = QStringLiteral(":memory:");

class DialectSqlite final : public Dialect {
public:
    Motor motor() const override { return Motor::SQLite; }

    InterogareStructura tabel(const QString &nume) const override {
        return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {nume}};
    }
    InterogareStructura tabelTemporar(const QString &nume) const override {
        return {QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {nume}};
    }
    InterogareStructura coloana(const QString &tabel, const QString &coloana) const override {
        return {QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabel, coloana}};
    }
    InterogareStructura coloane(const QString &tabel) const override {
        return {QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabel}};
    }
    InterogareStructura triggere() const override {
        return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {}};
    }
    InterogareStructura index(const QString &nume) const override {
        return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"), {nume}};
    }
    InterogareStructura integritate() const override { return {QStringLiteral("PRAGMA integrity_check"), {}}; }

    // The write transaction already holds the whole file.
    void blocheazaNumele(Legatura &, const QString &) const override {}

    QString tabelScris(const QString &database, const QString &table) const override {
        return numeCitat(database) + QLatin1Char('.') + numeCitat(table);
    }
    // SQLite's IS takes a value.
    QString aceeasiValoare() const override { return QStringLiteral(" IS ?"); }
    // The rowid stays with its row.
    QString cheieAscunsaSchimbatoare() const override { return {}; }
};

}  // namespace

const Dialect &SqliteConnection::dialectul() {
    static const DialectSqlite dialect;
    return dialect;
}

void SqliteConnection::deschide(const Deschidere &d) {
    const bool inMemory = d.sursa == kInMemory;
    const QString path = inMemory ? d.sursa : QDir(d.sursa).filePath(d.catalog + QStringLiteral(".sqlite"));
    if (!inMemory && !QFileInfo::exists(path))
        throw Eroare(err::EroareConectare, QStringLiteral("Baza de date %1 nu exista.").arg(path), kSource);
    // SQLite would take an empty or foreign file for a new database and write into it: such a
    // file is left untouched.
    if (!inMemory && !esteBazaDeDate(path))
        throw Eroare(err::EroareConectare,
                     QStringLiteral("Fisierul %1 nu este o baza de date (gol sau deteriorat).").arg(path), kSource);
    OpenRequest request;
    request.path = path;
    if (!inMemory && d.catalog.compare(kCatalogue, Qt::CaseInsensitive) != 0) {
        const QString catalogue = QDir(d.sursa).filePath(kCatalogue + QStringLiteral(".sqlite"));
        if (QFileInfo::exists(catalogue))
            request.cataloguePath = catalogue;
    }
    request.busyTimeoutMs = d.connectionTimeoutSeconds > 0 ? d.connectionTimeoutSeconds * 1000 : INT_MAX;
    request.registry = d.registry;
    request.connectionPrefix = QStringLiteral("velmora_legatura");
    request.waitHook = d.waitHook;
    open(request);
}

void SqliteConnection::inchide() {
    closeReadConnections(path());
    if (inTransaction()) {
        sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        semnalDeEliberare();
    }
    close();
}

// Another file of the folder: closed and opened again.
bool SqliteConnection::schimbaCatalogul(const QString &) {
    return false;
}

void SqliteConnection::pregatesteListele(const ProcedureRegistry *registry) {
    if (isOpen() && path() != kInMemory)
        warmReadConnection(path(), cataloguePath(), registry);
}

void SqliteConnection::setWaitHook(std::function<bool(int, bool)> hook) {
    limits().waitHook = std::move(hook);
}

bool SqliteConnection::inTransaction() const {
    return isOpen() && !sqlite3_get_autocommit(handle());
}

StatementOutcome SqliteConnection::incepeScriere(const RunOptions &options) {
    return ruleazaAnuntand([&] { return runStatements(*this, QStringLiteral("BEGIN IMMEDIATE"), {}, options); });
}

// With several writers on one folder SQLite sometimes answers BEGIN IMMEDIATE "busy" long
// before the wait's time-out (its busy handler had waited a few ms): the user would be told to
// try again while the other computer's save was about to end. A failed BEGIN holds nothing, so
// it is asked again, until the same time-out.
bool SqliteConnection::inceputReluabil(const Eroare &e) const {
    return erori::esteOcupat(e);
}

StatementOutcome SqliteConnection::run(const QString &sql, const QVariantList &values, const RunOptions &options) {
    return ruleazaAnuntand([&] { return runStatements(*this, sql, values, options); });
}

// Each row is a statement of its own on a file: nothing to gain from sending them together.
bool SqliteConnection::runSeries(const QString &, const QList<QVariantList> &, const RunOptions &,
                                 const std::function<void(qsizetype)> &, const std::function<void(qsizetype, long)> &) {
    return false;
}

QString SqliteConnection::descriereBaza() const {
    return isOpen() ? path() : QString();
}

QString SqliteConnection::descriereCatalog() const {
    return isOpen() ? cataloguePath() : QString();
}

QStringList SqliteConnection::cheiaPrimara(const QString &database, const QString &table, const RunOptions &options) {
    QStringList key;
    auto outcome = runStatements(
        *this, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) WHERE pk > 0 ORDER BY pk"), {table, database},
        options);
    if (outcome.rows)
        for (int r = 0; r < outcome.rows->rowCount(); ++r)
            key.append(outcome.rows->value(r, 0).toString());
    return key;
}

// The new row's number is read after the insert (cheiaRanduluiNou).
QString SqliteConnection::cuCheiaNoua(const QString &insert, const QString &) const {
    return insert;
}

QVariant SqliteConnection::cheiaRanduluiNou(const StatementOutcome &, bool cheieRand) const {
    if (!cheieRand)
        return {};
    return qlonglong(isOpen() ? sqlite3_last_insert_rowid(handle()) : 0);
}

void SqliteConnection::pregatesteAsincron(AsyncQuery &query) const {
    query.databasePath = path();
    query.cataloguePath = cataloguePath();
}

void SqliteConnection::verificaAsincron() const {
    if (path() == kInMemory)
        throw Eroare(err::EroareSql, QStringLiteral("O interogare asincrona cere o baza de date intr-un fisier."),
                     kSource);
}

}  // namespace platform::db::detail
