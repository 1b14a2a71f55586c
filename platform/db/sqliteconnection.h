#pragma once
// One open SQLite file reached through Qt's QSQLITE driver, set up the way every connection of
// the system must be: WAL, foreign keys enforced, our functions, collation and table functions
// registered on the native handle, the catalogue attached, and a progress handler that stops a
// statement at its deadline or when it is cancelled. Legatura owns one; an asynchronous query
// opens its own, read-only, on the worker thread. What it does as Legatura's engine is in
// sqlitemotor.cpp. Private to platform/db.
#include "platform/db/motorlegatura.h"
#include "platform/db/runlimits.h"
#include "platform/db/statementcache.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

struct sqlite3;

namespace platform::db {

class ProcedureRegistry;

namespace detail {

class SqliteConnection : public MotorLegatura {
public:
    struct OpenRequest {
        QString path;              // the file, or ":memory:"
        QString cataloguePath;     // attached read-only as AdmTessel when not empty
        bool readOnly = false;
        int busyTimeoutMs = 15000;
        std::function<bool(int, bool)> waitHook;   // see Legatura::setAsteptareBlocare
        const ProcedureRegistry *registry = nullptr;  // table functions to install
        QString connectionPrefix = QStringLiteral("velmora_db");
    };

    SqliteConnection() = default;
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Throws platform::Eroare (-2147467259) when the file cannot be opened or set up.
    void open(const OpenRequest &request);
    void close();
    bool isOpen() const override { return handle_ != nullptr; }

    sqlite3 *handle() const { return handle_; }
    QSqlDatabase &database() { return db_; }
    const QString &path() const { return path_; }
    const QString &cataloguePath() const { return cataloguePath_; }
    RunLimits &limits() { return limits_; }
    StatementCache &statements() { return statements_; }

    // Runs a statement that returns nothing, outside the statement runner (set-up only).
    void execSetup(const char *sql);

    // As Legatura's engine (sqlitemotor.cpp): a file of a folder's, named <Initial Catalog>.sqlite.
    static const Dialect &dialectul();
    const Dialect &dialect() const override { return dialectul(); }
    void deschide(const Deschidere &deschidere) override;
    void inchide() override;
    bool schimbaCatalogul(const QString &catalog) override;
    void pregatesteListele(const ProcedureRegistry *registry) override;
    void setWaitHook(std::function<bool(int, bool)> hook) override;
    bool inTransaction() const override;
    StatementOutcome incepeScriere(const RunOptions &options) override;
    bool inceputReluabil(const Eroare &e) const override;
    StatementOutcome run(const QString &sql, const QVariantList &values, const RunOptions &options) override;
    bool runSeries(const QString &sql, const QList<QVariantList> &rows, const RunOptions &options,
                   const std::function<void(qsizetype)> &before,
                   const std::function<void(qsizetype, long)> &after) override;
    QString descriereBaza() const override;
    QString descriereCatalog() const override;
    QStringList cheiaPrimara(const QString &database, const QString &table, const RunOptions &options) override;
    QString cuCheiaNoua(const QString &insert, const QString &cheie) const override;
    QVariant cheiaRanduluiNou(const StatementOutcome &outcome, bool cheieRand) const override;
    void pregatesteAsincron(AsyncQuery &query) const override;
    void verificaAsincron() const override;

    // Runs statements that may end a write, and tells the connections waiting for the file's
    // lock when they did (semnalscriere.h).
    StatementOutcome ruleazaAnuntand(const std::function<StatementOutcome()> &ruleaza);
    void semnalDeEliberare();

private:
    QString name_;
    QString path_;
    QString cataloguePath_;
    QSqlDatabase db_;
    sqlite3 *handle_ = nullptr;
    RunLimits limits_;
    SemnalScriere *semnal_ = nullptr;
    StatementCache statements_;
};

}  // namespace detail
}  // namespace platform::db
