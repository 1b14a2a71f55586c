#pragma once
// One asynchronous list query: the statement runs on a worker thread over a read-only connection
// of its own to the same file (WAL lets it read committed data while the user's connection
// writes), or a session of its own on the same PostgreSQL server, and the rows come back to the
// GUI thread block by block. The object is shared by the worker,
// the connection that delivers the completion and the recordset that waits for it, so any of
// them may go away first. Private to platform/db.
#include "platform/db/rowstore.h"
#include "platform/os/eroare.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct pg_cancel;

namespace platform::db {

class Recordset;
class ProcedureRegistry;

namespace detail {

struct AsyncQuery : std::enable_shared_from_this<AsyncQuery> {
    // What to run (set before the start, read-only afterwards). On PostgreSQL the worker opens
    // its own session to `server` on `catalog`'s schema; on SQLite it reads `databasePath`.
    QString server;
    QString catalog;
    QString databasePath;
    QString cataloguePath;
    QString sql;
    QVariantList values;
    int timeoutSeconds = 30;
    bool addRowKey = false;
    // The starting thread may wait a moment for the first block and read it itself (see
    // startAsyncQuery); otherwise everything is the worker's.
    bool readWhereOpened = true;
    // The completion reaches the GUI on the event loop's next turn once done (not when a test
    // delivers it).
    bool deliveredNextTurn = true;
    int blockRows = 1000;
    // The list completes (and its window shows the first page) once this many rows are read:
    // more than a screenful, a tenth of what a whole block costs to read.
    int firstBlockRows = 100;
    const ProcedureRegistry *registry = nullptr;
    // The generation of the file's idle read connections when the query started: a connection
    // goes back to the pool only if the file's connections were not closed meanwhile.
    unsigned long poolGeneration = 0;
    // The rows after the first block reach the store through this.
    std::shared_ptr<RowFeed> feed = std::make_shared<RowFeed>();

    // Stops the query from any thread: the flag covers the moments before and between steps,
    // the interrupt a step in progress.
    void cancel();
    std::atomic<bool> cancelled{false};

    // Filled by the worker before it reports done (the completion: the first block of rows is
    // in, or the statement ended); never touched by the worker afterwards.
    std::shared_ptr<RowStore> rows;
    long recordsAffected = -1;
    std::optional<Eroare> error;

    void markDone();
    void waitUntilDone();
    bool isDone();
    // Set once the GUI thread has had its turn with the first block (the window's binding and
    // the first page's paint it asked for): the worker reads the rest after it (see
    // afterFirstPage).
    std::atomic<bool> firstPageTurn{false};
    // A GUI turn that takes in the blocks is already asked for.
    std::atomic<bool> absorbPosted{false};
    QElapsedTimer lastAbsorb;   // GUI thread only: when the blocks were last taken in

    // GUI thread only.
    Recordset *recordset = nullptr;     // the recordset waiting; null once it is gone
    bool recordsetGone = false;         // destroyed while waiting: nobody to tell
    bool cancelledByRecordset = false;  // Cancel() on the recordset: it is already closed
    bool delivered = false;

    // Worker side: the handle to interrupt while the statement runs.
    std::mutex handleMutex;
    sqlite3 *handle = nullptr;
    pg_cancel *pgCancel = nullptr;
    // The server has been asked to stop the statement (once is enough).
    std::atomic<bool> pgCancelSent{false};
    // Cancelled while its worker held a session (under handleMutex): the session is counted as
    // coming back soon, so the next list waits for it rather than opening one.
    bool sessionStopping = false;
    // Told when the worker lets go of its handle (under handleMutex).
    std::condition_variable handleReleased;
    // The first block is in: the rest is read in bounded batches, and the worker stops at the
    // next row once cancelled.
    std::atomic<bool> firstBlockIn{false};
    // The store handed over with the first block, which the later blocks reach.
    std::weak_ptr<RowStore> shown;

private:
    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
};

// Runs the query on the shared worker pool. `finished` is called once the outcome is filled in
// (the first block of rows, or the end), before the query reports done; the reading of the later
// blocks goes on after it. On PostgreSQL a list is sent from the calling thread and its first
// block may be read there, `finished` then called before this returns.
void startAsyncQuery(const std::shared_ptr<AsyncQuery> &query, std::function<void()> finished);
// Called on the GUI thread once the completion has gone out: marks the query's first page turn
// (AsyncQuery::firstPageTurn) after the events the completion's handlers posted, the page's
// paint among them.
void afterFirstPage(const std::shared_ptr<AsyncQuery> &query);

// The worker's read connections are kept open between queries, a few per file (opening one and
// reading the schema costs more than a short list). Closing the user's connection to a file
// closes the idle ones and keeps those in use from going back.
void closeReadConnections(const QString &databasePath);

// Opens, on a worker, a read connection for the lists of the file `path` (attached to the
// catalogue `cataloguePath` when not empty), unless one is idle already: the first list then
// finds it open with the schema read.
void warmReadConnection(const QString &path, const QString &cataloguePath, const ProcedureRegistry *registry);

// Opens, on a worker, a session for the lists a connection to `catalog` on the PostgreSQL server
// `server` will read, unless one is kept already: the first list then finds its server process
// started (a new session costs 40-60 ms before its first statement).
void warmListSession(const QString &server, const QString &catalog, const ProcedureRegistry *registry);

// Queries whose worker has not ended yet (a list still being read counts), read connections
// being opened ahead on a folder and sessions made ready as a connection to a server opens, for
// the tests.
int runningAsyncQueries();
// The sessions on PostgreSQL servers (the read connections on folders) that lists waited for
// while they were opened, for the tests.
int sessionsOpenedByLists();
// How long the thread that starts a list waits for its first block before a worker reads it, on
// a folder and on a server alike (a test's setting); a negative value restores the program's
// own (8 ms on a folder, 16 on a server).
void setFirstBlockWait(int ms);
// How long the worker waits for the window's turn with a list's first block before it reads the
// rest (a test's setting); a negative value restores the program's own (50 ms).
void setFirstPageTurnWait(int ms);

}  // namespace detail
}  // namespace platform::db
