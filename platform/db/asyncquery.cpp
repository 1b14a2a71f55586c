#include "platform/db/asyncquery.h"

#include "platform/db/sqliteconnection.h"
#include "platform/db/sqlstatement.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <sqlite3.h>
#include <vector>

namespace platform::db::detail {

namespace {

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

// Asks the GUI thread to take in the blocks the worker has finished (once per batch).
void postAbsorb(const std::shared_ptr<AsyncQuery> &q, const std::weak_ptr<RowStore> &store) {
    if (!QCoreApplication::instance() || q->absorbPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [query = q, store] {
            if (auto s = store.lock()) {
                query->absorbPosted = false;
                s->absorb();
            }
        },
        Qt::QueuedConnection);
}

// Runs the statement; `complete` is called exactly once, when the completion may go out.
void run(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &complete) {
    AsyncQuery &q = *query;
    bool completed = false;
    const auto completeOnce = [&] {
        if (!completed) {
            completed = true;
            complete();
        }
    };
    if (q.cancelled) {
        q.error = Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                         QStringLiteral("SQLite"));
        completeOnce();
        return;
    }
    SqliteConnection connection;
    std::weak_ptr<RowStore> handed;
    try {
        SqliteConnection::OpenRequest request;
        request.path = q.databasePath;
        request.cataloguePath = q.cataloguePath;
        request.readOnly = true;
        request.busyTimeoutMs = q.timeoutSeconds > 0 ? q.timeoutSeconds * 1000 : INT_MAX;
        request.registry = q.registry;
        request.connectionPrefix = QStringLiteral("velmora_async");
        connection.open(request);
        {
            std::lock_guard lock(q.handleMutex);
            q.handle = connection.handle();
        }
        RunOptions options;
        options.timeoutSeconds = q.timeoutSeconds;
        options.cancel = &q.cancelled;
        options.addRowKey = q.addRowKey;
        options.feed = q.feed;
        options.blockRows = q.blockRows;
        options.firstBlock = [&](std::shared_ptr<RowStore> store) {
            handed = store;
            q.rows = std::move(store);
            completeOnce();
        };
        options.blockReady = [&] { postAbsorb(query, handed); };
        StatementOutcome outcome = runStatements(connection, q.sql, q.values, options);
        if (!completed) {
            q.rows = std::move(outcome.rows);
            q.recordsAffected = outcome.recordsAffected;
        }
    } catch (const Eroare &e) {
        if (!completed)
            q.error = e;
    } catch (const std::exception &e) {
        if (!completed)
            q.error = Eroare(err::EroareSql, QString::fromUtf8(e.what()), QStringLiteral("SQLite"));
    }
    {
        std::lock_guard lock(q.handleMutex);
        q.handle = nullptr;
    }
    if (!completed && q.cancelled && !q.error)
        q.error = Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                         QStringLiteral("SQLite"));
    completeOnce();
}

}  // namespace

void AsyncQuery::cancel() {
    cancelled = true;
    std::lock_guard lock(handleMutex);
    if (handle)
        sqlite3_interrupt(handle);
}

void AsyncQuery::markDone() {
    {
        std::lock_guard lock(doneMutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
}

void AsyncQuery::waitUntilDone() {
    std::unique_lock lock(doneMutex_);
    doneChanged_.wait(lock, [this] { return done_; });
}

bool AsyncQuery::isDone() {
    std::lock_guard lock(doneMutex_);
    return done_;
}

int runningAsyncQueries() {
    Workers &w = workers();
    QMutexLocker lock(&w.mutex);
    return int(std::count_if(w.running.begin(), w.running.end(), [](const auto &q) { return !q.expired(); }));
}

void startAsyncQuery(const std::shared_ptr<AsyncQuery> &query, std::function<void()> finished) {
    track(query, true);
    pool().start([query, finished = std::move(finished)] {
        run(query, [&] {
            finished();
            query->markDone();
        });
        track(query, false);
    });
}

}  // namespace platform::db::detail
