#include "platform/db/asyncpool.h"

#include "platform/db/procedureregistry.h"
#include "platform/db/sqlstatement.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace platform::db::detail {

std::atomic<int> sessionsOpenedForLists{0};

namespace {

// ---- idle read connections ----

struct IdleConnection {
    std::unique_ptr<SqliteConnection> connection;
    const ProcedureRegistry *registry;
    qsizetype tableFunctions;   // as many as the registry had when the connection was opened
    bool spare = false;         // opened ahead, no list read on it yet (see openSpareConnection)
};

struct IdleConnections {
    unsigned long generation = 0;   // raised each time the file's connections are closed
    std::vector<IdleConnection> idle;
    bool openingSpare = false;      // a connection is being opened ahead for the next list
};

struct ReadConnections {
    std::mutex mutex;
    std::map<QString, IdleConnections> byFile;
    // Told when a connection opened ahead is kept or dropped.
    std::condition_variable spareDone;
};

// Never destroyed: a connection held by a static object may close after it would.
ReadConnections &readConnections() {
    static ReadConnections *r = new ReadConnections;
    return *r;
}

// Idle connections kept per file: a list and a lookup open at once, and one spare.
constexpr std::size_t kIdlePerFile = 3;

bool fitsQuery(const IdleConnection &c, const AsyncQuery &q, qsizetype functions) {
    return c.connection->cataloguePath() == q.cataloguePath && c.registry == q.registry && c.tableFunctions == functions;
}

// Only a connection left as it was opened is kept: no transaction, no temporary objects a
// statement of the batch may have made.
bool leftAsOpened(SqliteConnection &connection) {
    sqlite3 *h = connection.handle();
    if (!sqlite3_get_autocommit(h))
        return false;
    sqlite3_stmt *st = nullptr;
    bool clean = false;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM temp.sqlite_master", -1, &st, nullptr) == SQLITE_OK)
        clean = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return clean;
}

// ---- idle sessions on a PostgreSQL server ----
// A list's first block waits for its session: a new one costs a server process started and
// warmed, and a dozen round trips. Sessions are kept, as the files' connections are.

struct IdleSession {
    std::unique_ptr<PgConnection> connection;
    const ProcedureRegistry *registry;
    bool spare = false;   // opened ahead, no list read on it yet (see openSpare)
};

struct IdleSessions {
    std::mutex mutex;
    std::map<QString, std::vector<IdleSession>> byDatabase;   // "<server>\n<catalog>"
    // Sessions held by lists that were dropped and stop at their next row (see takeSession).
    std::map<QString, int> stopping;
    std::condition_variable givenBack;
    // Databases whose spare session is being opened (see openSpare).
    std::set<QString> openingSpare;
    // Those of them whose session is made ready as a connection opens (warmListSession).
    std::set<QString> warming;
};

IdleSessions &idleSessions() {
    static IdleSessions *s = new IdleSessions;   // never destroyed, as readConnections()
    return *s;
}

QString sessionKey(const AsyncQuery &q) { return q.server + QLatin1Char('\n') + q.catalog; }

// How long a list waits at most for a session being opened ahead (see openSpare).
constexpr std::chrono::milliseconds kWaitForOpening{5000};

// Sessions kept idle per database. Every session holds one of the server's connection slots
// (max_connections) whether it works or not, and an office's computers share them: a computer
// keeps the one its next list reads on, and opens another only while a list still fills (the
// next list, a header click, finds it ready) or while two lists read at once.
constexpr std::size_t kIdleSessions = 1;
// A list that took the last idle session and still holds it this long after its first block
// fills on: only then is a spare opened for the next list. A shorter one gives its session back
// within it, and a spare opened for it would only be closed again.
constexpr std::chrono::milliseconds kSpareAfter{100};

// Closes the idle connections of `file` (of every file when null); those in use are not kept.
void closeIdle(const QString *file) {
    std::vector<IdleConnection> closing;
    ReadConnections &r = readConnections();
    std::unique_lock lock(r.mutex);
    for (auto &[path, connections] : r.byFile) {
        if (file && path != *file)
            continue;
        ++connections.generation;
        std::move(connections.idle.begin(), connections.idle.end(), std::back_inserter(closing));
        connections.idle.clear();
    }
    // A connection being opened ahead is dropped as it comes (its generation is gone): the
    // file is left with no connection of the workers open once this returns.
    r.spareDone.wait(lock, [&] {
        return std::none_of(r.byFile.begin(), r.byFile.end(), [&](const auto &f) {
            return (!file || f.first == *file) && f.second.openingSpare;
        });
    });
    if (!file) {
        std::vector<IdleSession> sessions;
        IdleSessions &s = idleSessions();
        std::lock_guard sessionsLock(s.mutex);
        for (auto &[key, idle] : s.byDatabase)
            std::move(idle.begin(), idle.end(), std::back_inserter(sessions));
        s.byDatabase.clear();
    }
}

// The worker pool, with the queries it is running. When the application object goes away the
// running queries are cancelled and waited for, so no worker outlives Qt's SQL machinery.
struct Workers {
    QMutex mutex;
    QThreadPool *pool = nullptr;
    std::vector<std::weak_ptr<AsyncQuery>> running;
};

Workers &workers() {
    static Workers w;
    return w;
}

void stopAll() {
    Workers &w = workers();
    QThreadPool *pool = nullptr;
    {
        QMutexLocker lock(&w.mutex);
        for (const auto &weak : w.running)
            if (auto q = weak.lock())
                q->cancel();
        pool = w.pool;
        w.pool = nullptr;
    }
    if (pool) {
        pool->waitForDone();
        delete pool;
    }
    closeIdle(nullptr);
}

// Opens a read connection to `path` on a worker and keeps it idle for the next list, with the
// schema read (the first statement on a new connection reads it): opening one and reading the
// schema costs a list that finds no idle connection 35-40 ms, on the first list after the file
// is opened and whenever the last list's connection is not back yet (a window closed while its
// list fills, opened again). One at a time per file; the kept ones stay bounded (giveBack).
// `sql`, when given, is prepared ahead on it and kept there (the next list is most often the same
// one).
void openSpareConnection(const QString &path, const QString &cataloguePath, const ProcedureRegistry *registry,
                         unsigned long generation, const QString &sql = {}) {
    {
        ReadConnections &r = readConnections();
        std::lock_guard lock(r.mutex);
        auto &file = r.byFile[path];
        if (file.generation != generation || file.openingSpare || !QCoreApplication::instance())
            return;
        file.openingSpare = true;
    }
    pool().start([path, cataloguePath, registry, generation, sql] {
        const qsizetype functions = tableFunctionsOf(registry);
        std::unique_ptr<SqliteConnection> connection;
        try {
            connection = openReadConnection(path, cataloguePath, registry);
            if (sql.isEmpty()) {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(connection->handle(), "SELECT 1 FROM sqlite_master", -1, &st, nullptr);
                sqlite3_finalize(st);
            } else {
                keepListStatement(*connection, sql);
            }
        } catch (const std::exception &) {
            connection.reset();   // the next list opens its own and reports the failure
        }
        ReadConnections &r = readConnections();
        std::unique_lock lock(r.mutex);
        auto &file = r.byFile[path];
        if (connection && file.generation == generation && file.idle.size() < kIdlePerFile &&
            QCoreApplication::instance()) {
            file.idle.push_back({std::move(connection), registry, functions, true});
        } else if (connection) {
            // Closed before the flag goes down: closeIdle waits for it so, and leaves no file open.
            lock.unlock();
            connection.reset();
            lock.lock();
        }
        file.openingSpare = false;
        r.spareDone.notify_all();
    });
}

}  // namespace

qsizetype tableFunctionsOf(const ProcedureRegistry *registry) {
    return registry ? registry->tableFunctions().size() : 0;
}

unsigned long generationOf(const QString &path) {
    ReadConnections &r = readConnections();
    std::lock_guard lock(r.mutex);
    return r.byFile[path].generation;
}

// An idle connection to the query's file, opened as the query would open one, or none. One
// that has read a list already is taken before the one opened ahead (its pages are in its
// cache). `noneLeft`: no other fitting connection is idle or being opened ahead, so one should
// be (see openSpareConnection). `wait`: how long to wait for one being opened ahead when none is
// idle (its opening has gone on for a while: opening another costs longer).
std::unique_ptr<SqliteConnection> takeConnection(const AsyncQuery &q, qsizetype functions, bool *noneLeft,
                                                 std::chrono::milliseconds wait) {
    if (noneLeft)
        *noneLeft = true;
    ReadConnections &r = readConnections();
    std::unique_lock lock(r.mutex);
    auto &file = r.byFile[q.databasePath];
    if (file.generation != q.poolGeneration)
        return {};
    const auto fits = [&](const IdleConnection &c) { return fitsQuery(c, q, functions); };
    if (wait.count() > 0 && file.openingSpare)
        r.spareDone.wait_for(lock, wait, [&] {
            return !file.openingSpare || std::any_of(file.idle.begin(), file.idle.end(), fits);
        });
    if (file.generation != q.poolGeneration)
        return {};
    auto &idle = file.idle;
    auto c = std::find_if(idle.begin(), idle.end(), [&](const IdleConnection &i) { return fits(i) && !i.spare; });
    if (c == idle.end())
        c = std::find_if(idle.begin(), idle.end(), fits);
    if (c == idle.end()) {
        if (noneLeft)
            *noneLeft = !file.openingSpare;
        return {};
    }
    auto connection = std::move(c->connection);
    idle.erase(c);
    if (noneLeft)
        *noneLeft = !file.openingSpare && std::none_of(idle.begin(), idle.end(), fits);
    return connection;
}

void giveBack(const AsyncQuery &q, std::unique_ptr<SqliteConnection> connection, qsizetype tableFunctions) {
    if (!leftAsOpened(*connection))
        return;
    ReadConnections &r = readConnections();
    std::unique_lock lock(r.mutex);
    const auto it = r.byFile.find(q.databasePath);
    if (it != r.byFile.end() && it->second.generation == q.poolGeneration &&
        it->second.idle.size() < kIdlePerFile && QCoreApplication::instance())
        it->second.idle.push_back({std::move(connection), q.registry, tableFunctions});
    lock.unlock();   // a connection not kept closes outside the lock
}

// A kept session on the query's database that still answers, or none. When every kept one is
// in use but some belong to lists being dropped (a header click, a new Ok while the last list
// fills), the first of those to come back is taken. `noneLeft`: no other kept session is idle.
std::unique_ptr<PgConnection> takeSession(const AsyncQuery &q, bool &noneLeft, std::chrono::milliseconds wait) {
    noneLeft = true;
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    const auto openedBy = std::chrono::steady_clock::now() + kWaitForOpening;
    const QString key = sessionKey(q);
    for (;;) {
        std::unique_ptr<PgConnection> found;
        {
            IdleSessions &s = idleSessions();
            std::unique_lock lock(s.mutex);
            auto &idle = s.byDatabase[key];
            const auto fits = [&](const IdleSession &i) { return i.registry == q.registry; };
            // A session being opened ahead (a spare, the one made ready at login) is waited for
            // to the end of its opening: opening another would cost as long.
            const bool opening = wait.count() > 0 && s.openingSpare.count(key) > 0;
            s.givenBack.wait_until(lock, opening ? std::max(giveUp, openedBy) : giveUp, [&] {
                return (s.stopping[key] == 0 && !(opening && s.openingSpare.count(key))) ||
                       std::any_of(idle.begin(), idle.end(), fits);
            });
            // The one given back last: its server process has mapped more of the server's
            // shared buffers (each first touch of a page costs it a fault) and ran last. A spare
            // has read no table yet: only when no other is idle.
            auto it = std::find_if(idle.rbegin(), idle.rend(), [&](const IdleSession &i) { return fits(i) && !i.spare; });
            if (it == idle.rend())
                it = std::find_if(idle.rbegin(), idle.rend(), fits);
            if (it == idle.rend())
                return {};
            found = std::move(it->connection);
            idle.erase(std::next(it).base());
            noneLeft = std::none_of(idle.begin(), idle.end(), fits);
        }
        if (found->readyForReuse())
            return found;
    }
}

// `stopping`: the session was counted as coming back from a dropped list.
void giveBackSession(const AsyncQuery &q, std::unique_ptr<PgConnection> connection, bool stopping) {
    const bool fit = connection->isOpen() && PQstatus(connection->handle()) == CONNECTION_OK &&
                     PQtransactionStatus(connection->handle()) == PQTRANS_IDLE;
    IdleSessions &s = idleSessions();
    std::unique_lock lock(s.mutex);
    if (stopping) {
        --s.stopping[sessionKey(q)];
        s.givenBack.notify_all();
    }
    if (!fit)
        return;
    auto &idle = s.byDatabase[sessionKey(q)];
    std::unique_ptr<PgConnection> closing;
    if (idle.size() >= kIdleSessions) {
        // One that has read lists rather than the spare opened while this one filled: its server
        // process has the tables' pages mapped.
        const auto spare = std::find_if(idle.begin(), idle.end(), [](const IdleSession &i) { return i.spare; });
        if (spare != idle.end()) {
            closing = std::move(spare->connection);
            idle.erase(spare);
        }
    }
    if (idle.size() < kIdleSessions && QCoreApplication::instance()) {
        idle.push_back({std::move(connection), q.registry});
        s.givenBack.notify_all();
    }
    lock.unlock();   // a session not kept closes outside the lock
}

// The session of a list dropped while its worker reads comes back soon (see takeSession).
void countStopping(const AsyncQuery &q) {
    IdleSessions &s = idleSessions();
    std::lock_guard lock(s.mutex);
    ++s.stopping[sessionKey(q)];
}

PgConnection::OpenRequest sessionRequest(const AsyncQuery &q) {
    PgConnection::OpenRequest request;
    request.server = q.server;
    request.catalog = q.catalog;
    request.registry = q.registry;
    request.connectionPrefix = QStringLiteral("velmora_async_pg");
    return request;
}

// Opens a session for the next list, on another worker, when a list took the last one kept: a
// header click drops this list while it fills, and the next one then finds a session idle
// instead of waiting for this one's to stop or opening its own. One at a time per database;
// the kept ones stay bounded (giveBackSession).
void openSpare(const AsyncQuery &q, bool afterList) {
    IdleSessions &s = idleSessions();
    const QString key = sessionKey(q);
    {
        std::lock_guard lock(s.mutex);
        if (!s.openingSpare.insert(key).second)
            return;
        if (!afterList)
            s.warming.insert(key);
    }
    pool().start([request = sessionRequest(q), key, sql = q.sql, values = q.values, afterList] {
        if (afterList) {
            IdleSessions &s = idleSessions();
            std::unique_lock lock(s.mutex);
            if (s.givenBack.wait_for(lock, kSpareAfter, [&] { return !s.byDatabase[key].empty(); })) {
                s.openingSpare.erase(key);
                s.givenBack.notify_all();
                return;
            }
        }
        auto connection = std::make_unique<PgConnection>();
        try {
            connection->open(request);
            // The next list is most often this one in another order (a header click).
            connection->planAhead(sql, values);
        } catch (const Eroare &) {
            connection.reset();   // the next list meets the failure and reports it
        }
        IdleSessions &s = idleSessions();
        std::unique_lock lock(s.mutex);
        s.openingSpare.erase(key);
        s.warming.erase(key);
        auto &idle = s.byDatabase[key];
        if (connection && idle.size() < kIdleSessions && QCoreApplication::instance())
            idle.push_back({std::move(connection), request.registry, true});
        s.givenBack.notify_all();   // a list waiting for it goes on either way
        lock.unlock();   // a session not kept closes outside the lock
    });
}

// A read connection of the workers to `path`, set up as every list's.
std::unique_ptr<SqliteConnection> openReadConnection(const QString &path, const QString &cataloguePath,
                                                     const ProcedureRegistry *registry) {
    auto connection = std::make_unique<SqliteConnection>();
    SqliteConnection::OpenRequest request;
    request.path = path;
    request.cataloguePath = cataloguePath;
    request.readOnly = true;
    request.busyTimeoutMs = INT_MAX;   // each statement sets its own limit
    request.registry = registry;
    request.connectionPrefix = QStringLiteral("velmora_async");
    connection->open(request);
    return connection;
}

// Opens a connection ahead when the list took the last idle one (or found none).
void openSpareAfter(const AsyncQuery &q) {
    openSpareConnection(q.databasePath, q.cataloguePath, q.registry, q.poolGeneration, q.sql);
}

void warmReadConnection(const QString &path, const QString &cataloguePath, const ProcedureRegistry *registry) {
    const unsigned long generation = generationOf(path);
    {
        ReadConnections &r = readConnections();
        std::lock_guard lock(r.mutex);
        const auto &idle = r.byFile[path].idle;
        if (std::any_of(idle.begin(), idle.end(), [&](const IdleConnection &c) {
                return c.registry == registry && c.connection->cataloguePath() == cataloguePath;
            }))
            return;
    }
    openSpareConnection(path, cataloguePath, registry, generation);
}

void warmListSession(const QString &server, const QString &catalog, const ProcedureRegistry *registry) {
    AsyncQuery q;
    q.server = server;
    q.catalog = catalog;
    q.registry = registry;
    {
        IdleSessions &s = idleSessions();
        std::lock_guard lock(s.mutex);
        const auto &idle = s.byDatabase[sessionKey(q)];
        if (std::any_of(idle.begin(), idle.end(), [&](const IdleSession &i) { return i.registry == registry; }))
            return;
    }
    openSpare(q, false);
}

LentSession lendIdleSession(const QString &server) {
    LentSession lent;
    IdleSessions &s = idleSessions();
    std::lock_guard lock(s.mutex);
    const QString prefix = server + QLatin1Char('\n');
    for (auto &[key, idle] : s.byDatabase) {
        if (!key.startsWith(prefix))
            continue;
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            PGconn *c = it->connection->handle();
            if (!c || PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE)
                continue;
            lent = {std::move(it->connection), key, it->registry, it->spare};
            idle.erase(it);
            return lent;
        }
    }
    return lent;
}

void giveBackLent(LentSession lent) {
    if (!lent.connection)
        return;
    PGconn *c = lent.connection->handle();
    if (!c || PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE || PQisBusy(c))
        return;   // closed here
    IdleSessions &s = idleSessions();
    std::unique_lock lock(s.mutex);
    auto &idle = s.byDatabase[lent.key];
    if (idle.size() < kIdleSessions && QCoreApplication::instance()) {
        idle.push_back({std::move(lent.connection), lent.registry, lent.spare});
        s.givenBack.notify_all();
    }
    lock.unlock();   // a session not kept closes outside the lock
}

QThreadPool &pool() {
    Workers &w = workers();
    QMutexLocker lock(&w.mutex);
    if (!w.pool) {
        w.pool = new QThreadPool;
        w.pool->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        qAddPostRoutine(stopAll);
    }
    return *w.pool;
}

void track(const std::shared_ptr<AsyncQuery> &q, bool add) {
    Workers &w = workers();
    QMutexLocker lock(&w.mutex);
    auto &r = w.running;
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const std::weak_ptr<AsyncQuery> &x) {
                               auto p = x.lock();
                               return !p || p == q;
                           }),
            r.end());
    if (add)
        r.push_back(q);
}

int sessionsOpenedByLists() { return sessionsOpenedForLists.load(); }

int runningAsyncQueries() {
    int opening = 0;
    {
        ReadConnections &r = readConnections();
        std::lock_guard lock(r.mutex);
        opening = int(std::count_if(r.byFile.begin(), r.byFile.end(), [](const auto &f) { return f.second.openingSpare; }));
    }
    {
        IdleSessions &s = idleSessions();
        std::lock_guard lock(s.mutex);
        opening += int(s.warming.size());
    }
    Workers &w = workers();
    QMutexLocker lock(&w.mutex);
    return opening + int(std::count_if(w.running.begin(), w.running.end(), [](const auto &q) { return !q.expired(); }));
}

void closeReadConnections(const QString &databasePath) { closeIdle(&databasePath); }

}  // namespace platform::db::detail
