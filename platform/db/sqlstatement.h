#pragma once
// Runs statement text on a connection's native handle: prepare, bind the values, step, and read
// the rows straight into a RowStore (no intermediate query object, so a large result costs little
// more than SQLite's own stepping). It also reads, for every result column, the table and column
// the value came from, which the write-back of updatable recordsets needs. Private to platform/db.
#include "platform/db/randcitit.h"
#include "platform/db/rowstore.h"
#include "platform/db/runlimits.h"

#include <QString>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace platform::db::detail {

class SqliteConnection;

struct RunOptions {
    int timeoutSeconds = 30;                   // 0 = no limit
    const std::atomic<bool> *cancel = nullptr;  // set from another thread to stop the statement
    // For a recordset that writes back: a single-table SELECT without grouping gets the table's
    // rowid as a hidden column, so its rows can be found again without a selected key.
    bool addRowKey = false;
    // Progressive reading (asynchronous lists): rows go in blocks of `blockRows`; the store is
    // handed to `firstBlock` once its first block is full (or the reading ended), and the later
    // blocks go through `feed`, `blockReady` being called after each.
    std::shared_ptr<RowFeed> feed;
    int blockRows = 1000;
    // The first block's rows, when fewer than `blockRows` (0: as many): the list's first page,
    // shown while the rest is read, needs only a screenful.
    int firstBlockRows = 0;
    int firstBlockSize() const {
        const int all = blockRows > 0 ? blockRows : 1;
        return firstBlockRows > 0 && firstBlockRows < all ? firstBlockRows : all;
    }
    std::function<void(std::shared_ptr<RowStore>)> firstBlock;
    std::function<void()> blockReady;
    // A progressive reading in two parts, on two threads in turn (see PgConnection::sendList):
    // the first stops once its first block is handed over, the feed left open; the second goes on
    // with the store handed over (`continues`), every block through the feed, its texts in that
    // store's arena (`continuesArena`).
    bool firstBlockOnly = false;
    std::shared_ptr<TextArena> continuesArena;
    std::weak_ptr<RowStore> continues;
    // A walked reading: each row goes to `eachRow` while the statement steps and none is kept
    // (the outcome has no rows).
    std::function<void(const RandCitit &)> eachRow;
    // Inside a transaction on PostgreSQL: the statement runs without a savepoint of its own (the
    // caller undoes the whole transaction on any failure; see Legatura::ScriereInSerie).
    bool withoutSavepoint = false;
    // A write transaction on a server: the longest its statements wait for another session's
    // locks (s, 0 = no limit; -1 = as long as `timeoutSeconds`).
    int lockWaitSeconds = -1;
    // A write transaction of a short action (Legatura::Actiune): when the action began. Its
    // waits for other sessions' locks, in this transaction and the ones before it, end together
    // `lockWaitSeconds` after it; none: each wait may take that long.
    std::optional<std::chrono::steady_clock::time_point> actionStarted;
    // Not to wait for another connection's lock at all (Legatura::FaraAsteptare): a lock held
    // elsewhere makes the statement busy at once.
    bool withoutWaiting = false;
};

// When the waits for other connections' locks of a statement run with `options` end: the lock
// wait (or its time-out) after its action began, else after now; now for one that may not wait;
// none where neither bounds them.
std::optional<std::chrono::steady_clock::time_point> lockWaitEnds(const RunOptions &options);

struct StatementOutcome {
    std::shared_ptr<RowStore> rows;  // rows of the first statement that returns columns, or null
    long recordsAffected = -1;       // rows changed by the statements that change rows
};

// Runs every statement of `sql` in order; the values bind to the "?" of the statements in
// order. Throws platform::Eroare with the number that matches the failure (constraint,
// time-out, cancelled, any other).
// A reading that locks the rows it reads on a server ("SELECT ... FOR UPDATE", the clause last)
// needs nothing more on a folder, whose write transaction holds the whole file: the clause goes.
QString withoutRowLock(const QString &sql);

StatementOutcome runStatements(SqliteConnection &connection, const QString &sql,
                               const QVariantList &values, const RunOptions &options);

// A list read in steps, as an asynchronous list reads one (see PgConnection::sendList): the
// thread that opens it (the GUI thread) steps it until its first block is handed over, giving up
// at a bound; a worker steps the rest on the same connection. Never two threads at once.
class ListInSteps {
public:
    ListInSteps() = default;
    ~ListInSteps();
    ListInSteps(const ListInSteps &) = delete;
    ListInSteps &operator=(const ListInSteps &) = delete;

    // Prepares `sql` (or takes the statement the connection keeps for it) and binds `values`;
    // false, nothing kept, for what is not one reading statement with as many values
    // (runStatements runs those, and says what is wrong).
    bool prepare(SqliteConnection &c, const QString &sql, const QVariantList &values, const RunOptions &options);
    // Steps until the first block is handed to `options.firstBlock` (true), or until `until` has
    // passed with nothing handed over (false: the statement is dropped, the connection left as
    // it was). Throws on a failure.
    bool readFirstBlock(SqliteConnection &c, const RunOptions &options, std::chrono::steady_clock::time_point until);
    // Steps the rest into `options.feed`, then keeps the statement (keepStatement).
    void readRest(SqliteConnection &c, const RunOptions &options);
    // Gives the statement, reset, to `c`'s cache for the next opening of the same list: a list
    // is mostly opened again with other filter values, and a large one is mostly stopped before
    // its end. Nothing is left to read afterwards.
    void keepStatement(SqliteConnection &c);

private:

    sqlite3_stmt *st_ = nullptr;
    bool rowKey_ = false;
    bool kept_ = false;        // taken from the cache: its columns are checked at its first step
    bool rowKeyed_ = false;    // the cache's key: the text and whether a row key was asked for
    QString sql_;
    QVariantList values_;
    bool more_ = false;   // the first block came full: rows may follow
    std::weak_ptr<RowStore> shown_;
    std::shared_ptr<TextArena> arena_;
};

// Prepares `sql` on `c` ahead of the list that will read it there, and keeps it in the
// connection's cache for that list (see ListInSteps::prepare).
void keepListStatement(SqliteConnection &c, const QString &sql);

// A SELECT whose rows each stand for one row of one table (no join, grouping, aggregate, DISTINCT
// or compound): the only kind a recordset that writes back gets the table's row key added to.
bool mayAddRowKey(const QString &statement);

// "SELECT * FROM [name]" for a table opened by name (adCmdTable).
QString selectAllFrom(const QString &table);

// The ad* type for a declared column type ("VARCHAR(50)" -> adVarWChar, size 50).
int typeFromDeclaration(const char *declaration, long *definedSize);

}  // namespace platform::db::detail
