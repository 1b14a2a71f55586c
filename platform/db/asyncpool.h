#pragma once
// What the asynchronous lists read on: the worker threads, the read connections kept open per
// file between lists and the sessions kept per PostgreSQL database, with those opened ahead for
// the next list. Private to the asynchronous list queries (asyncquery.cpp).
#include "platform/db/asyncquery.h"
#include "platform/db/pgconnection.h"
#include "platform/db/sqliteconnection.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>

class QThreadPool;

namespace platform::db::detail {

// The worker pool; cancelled and waited for when the application object goes away.
QThreadPool &pool();
// Adds the query to the running ones (or takes it out): they are cancelled at the end.
void track(const std::shared_ptr<AsyncQuery> &q, bool add);

// ---- read connections on a folder ----
qsizetype tableFunctionsOf(const ProcedureRegistry *registry);
unsigned long generationOf(const QString &path);
std::unique_ptr<SqliteConnection> takeConnection(const AsyncQuery &q, qsizetype functions, bool *noneLeft = nullptr,
                                                 std::chrono::milliseconds wait = std::chrono::milliseconds(0));
void giveBack(const AsyncQuery &q, std::unique_ptr<SqliteConnection> connection, qsizetype tableFunctions);
std::unique_ptr<SqliteConnection> openReadConnection(const QString &path, const QString &cataloguePath,
                                                     const ProcedureRegistry *registry);
void openSpareAfter(const AsyncQuery &q);

// ---- sessions on a PostgreSQL server ----
// How long a list waits for the session of a dropped list to come back before it opens one.
// A new session costs its server process started and its caches filled (40-60 ms to open, and
// its first reading of a large table 15-50 ms more than on a kept one), where a dropped list
// stops within its batch: a few milliseconds, tens on a loaded machine.
constexpr std::chrono::milliseconds kWaitForStopping{100};
std::unique_ptr<PgConnection> takeSession(const AsyncQuery &q, bool &noneLeft,
                                          std::chrono::milliseconds wait = kWaitForStopping);
void giveBackSession(const AsyncQuery &q, std::unique_ptr<PgConnection> connection, bool stopping);
void countStopping(const AsyncQuery &q);
PgConnection::OpenRequest sessionRequest(const AsyncQuery &q);
// `afterList`: a list took the last idle session; the spare is opened only if that list still
// holds it a moment later (see openSpare).
void openSpare(const AsyncQuery &q, bool afterList = true);

// A session kept idle for lists on `server` (any of its databases), lent for a moment to ask the
// server something that takes no lock (who holds what a statement waits for), so that question
// needs no session of its own; none when no list's session is idle. Given back as it was, or
// closed when it is not (an answer still due).
struct LentSession {
    std::unique_ptr<PgConnection> connection;
    QString key;
    const ProcedureRegistry *registry = nullptr;
    bool spare = false;
};
LentSession lendIdleSession(const QString &server);
void giveBackLent(LentSession lent);

// The sessions (the read connections on folders) that lists waited for while they were opened.
extern std::atomic<int> sessionsOpenedForLists;

}  // namespace platform::db::detail
