#include "platform/db/sqliteconnection.h"
#include "platform/db/semnalscriere.h"

#include "platform/db/procedureregistry.h"
#include "platform/db/sqlitebinding.h"
#include "platform/db/tablefunctions.h"
#include "platform/os/eroare.h"

#include <QFileInfo>
#include <QSqlError>
#include <QScopeGuard>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>
#include <climits>
#include <thread>

namespace platform::db::detail {

namespace {

std::atomic<int> connectionCounter{0};

// Called by SQLite every few hundred virtual-machine steps: a non-zero answer interrupts.
int progressHandler(void *context) {
    auto *limits = static_cast<RunLimits *>(context);
    if (limits->cancel && limits->cancel->load(std::memory_order_relaxed)) {
        limits->cancelled = true;
        return 1;
    }
    if (limits->hasDeadline && std::chrono::steady_clock::now() >= limits->deadline) {
        limits->timedOut = true;
        return 1;
    }
    return 0;
}

// A wait for the file's lock, in milliseconds, past which the waiter is woken by the next write
// that ends on the file rather than by its pace alone: no computer then waits long while others
// keep writing (8 computers saving at once, the slowest saves waited 258 ms without it, 56-64 ms
// with it). A shorter wait sleeps its pace whatever happens, as SQLite's own waiter does: the
// computer that let the lock go mostly takes it again for its next statement, its pages still
// fresh, where a new holder first reads again the pages the last one wrote (about 1 ms); woken
// from 10 ms on, the folder lost a fifth of its saves.
constexpr long long AsteptareLungaMs = 50;

// Called by SQLite while another connection holds the lock this statement needs: waits a
// little and asks again, up to the statement's busy time-out (RunLimits::busyTimeoutMs, set per
// statement) and the end of its action's waits (RunLimits::busyEnds), unless the statement is
// cancelled or the wait hook gives up. Replaces sqlite3_busy_timeout so the waiting window can
// stay alive and let the user cancel. Nothing the hook lets run may use this connection
// (SQLite's busy handler is not reentrant): Legatura refuses it while its hook runs.
int busyHandler(void *context, int count) {
    auto *limits = static_cast<RunLimits *>(context);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        limits->busySince = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - limits->busySince).count();
    if (waited >= limits->busyTimeoutMs || (limits->busyEnds && now >= *limits->busyEnds))
        return 0;
    if (limits->cancel && limits->cancel->load(std::memory_order_relaxed)) {
        limits->cancelled = true;
        return 0;
    }
    if (limits->waitHook && !limits->waitHook(int(std::min<qint64>(waited, INT_MAX)), true)) {
        limits->cancelled = true;
        return 0;
    }
    // The retries keep their pace whatever the hook took (drawing the wait window). A wait that
    // lasts is woken by the next write that ends on the file (AsteptareLungaMs).
    const auto pace = std::chrono::milliseconds(count < 10 ? 1 : 10);
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        pace - (std::chrono::steady_clock::now() - now));
    if (limits->semnal && waited >= AsteptareLungaMs)
        limits->semnal->asteapta(limits->scrieriVazute, left);
    else if (left.count() > 0)
        std::this_thread::sleep_for(left);
    // Read before the next ask: a release after it then cuts the next sleep short.
    if (limits->semnal)
        limits->scrieriVazute = limits->semnal->numar();
    return 1;
}

// A file name SQLite reads as a URI, so query options such as mode=ro can follow it.
QByteArray readOnlyUri(const QString &path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=ro";
}

}  // namespace

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::open(const OpenRequest &request) {
    close();
    name_ = QStringLiteral("%1_%2").arg(request.connectionPrefix).arg(++connectionCounter);
    path_ = request.path;
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(request.path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(request.busyTimeoutMs);
    if (request.readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
    try {
        if (!db_.open()) {
            // The engine's words stay in the detail; the user reads which file and what to check.
            Eroare e(err::EroareConectare,
                     QStringLiteral("Nu se poate deschide baza de date %1. Verificati ca fisierul exista si ca aveti "
                                    "drept de scriere in dosarul lui.")
                         .arg(request.path),
                     QStringLiteral("SQLite"));
            e.Detaliu = db_.lastError().text();
            throw e;
        }
        checkSqliteLibrary(db_);
        handle_ = nativeHandle(db_);
        limits_ = RunLimits{};
        limits_.busyTimeoutMs = request.busyTimeoutMs;
        limits_.waitHook = request.waitHook;
        semnal_ = request.readOnly || request.path == QLatin1String(":memory:") ? nullptr
                                                                                : SemnalScriere::pentruFisier(request.path);
        limits_.semnal = semnal_;
        sqlite3_busy_handler(handle_, &busyHandler, &limits_);
        const bool inMemory = request.path == QLatin1String(":memory:");
        if (!request.readOnly && !inMemory)
            execSetup("PRAGMA journal_mode=WAL");
        if (!request.readOnly)
            execSetup("PRAGMA foreign_keys=ON");
        registerFunctions(handle_);
        if (request.registry)
            registerTableFunctions(*this, request.registry->tableFunctions());
        sqlite3_progress_handler(handle_, 500, &progressHandler, &limits_);
        if (!request.cataloguePath.isEmpty()) {
            sqlite3_stmt *st = nullptr;
            int rc = sqlite3_prepare_v2(handle_, "ATTACH DATABASE ?1 AS AdmTessel", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                const QByteArray uri = readOnlyUri(request.cataloguePath);
                sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
                rc = sqlite3_step(st);
            }
            const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw Eroare(err::EroareConectare,
                             QStringLiteral("Nu se poate atasa catalogul %1: %2")
                                 .arg(request.cataloguePath, message),
                             QStringLiteral("SQLite"));
            cataloguePath_ = request.cataloguePath;
        }
    } catch (...) {
        close();
        throw;
    }
}

void SqliteConnection::execSetup(const char *sql) {
    char *message = nullptr;
    const int rc = sqlite3_exec(handle_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw Eroare(err::EroareConectare,
                     QStringLiteral("Nu se poate pregati baza de date %1: %2").arg(path_, text),
                     QStringLiteral("SQLite"));
    }
}

void SqliteConnection::close() {
    if (name_.isEmpty())
        return;
    statements_.clear();   // a statement left unfinalized keeps the file open
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    const bool scria = handle_ && !sqlite3_get_autocommit(handle_);
    handle_ = nullptr;
    db_.close();   // rolls an open write back
    if (scria)
        semnalDeEliberare();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    cataloguePath_.clear();
}

void SqliteConnection::semnalDeEliberare() {
    if (semnal_)
        semnal_->anunta();
}

StatementOutcome SqliteConnection::ruleazaAnuntand(const std::function<StatementOutcome()> &ruleaza) {
    if (!semnal_)
        return ruleaza();
    // A write transaction's end, or a lone write, lets the file's lock go.
    const bool inScriere = !sqlite3_get_autocommit(handle_);
    const sqlite3_int64 schimbari = sqlite3_total_changes64(handle_);
    limits_.scrieriVazute = semnal_->numar();
    const auto anunta = qScopeGuard([&] {
        if (handle_ && (inScriere ? sqlite3_get_autocommit(handle_) != 0 : sqlite3_total_changes64(handle_) != schimbari))
            semnal_->anunta();
    });
    return ruleaza();
}

}  // namespace platform::db::detail
