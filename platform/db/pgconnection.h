#pragma once
// One session on a PostgreSQL server, set up the way every connection of the system must be:
// opened through Qt's QPSQL driver (so code that works on a QSqlDatabase - a table function's
// body - runs on this very session, in its transaction), the company's schema first on the
// search_path, and statements run directly with libpq on the driver's PGconn: translated once
// (pg::traduce), prepared once per text, their rows read straight into a RowStore. Legatura owns
// one; an asynchronous query opens its own on the worker thread. What it does as Legatura's
// engine is in pgmotor.cpp. Private to platform/db.
#include "platform/db/motorlegatura.h"
#include "platform/db/runlimits.h"
#include "platform/db/sqlstatement.h"
#include "platform/db/traducere.h"
#include "platform/os/eroare.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace platform::db {

class ProcedureRegistry;
struct TableFunction;

namespace detail {

struct PgResultDeleter {
    void operator()(pg_result *r) const;
};
using PgResult = std::unique_ptr<pg_result, PgResultDeleter>;

// Sends what `send` sends as one pipeline and answers each statement's result in order (one the
// server skipped after a refused one answers PGRES_PIPELINE_ABORTED): one round trip for all.
// Fewer results than were sent when the session failed on the way. What is left of the answer
// before (a reading's end, once its rows are taken) is set aside first, as PQexec does.
// `await`, when given, runs before each result is read (PgConnection::awaitAnswer).
std::vector<PgResult> inOneTrip(pg_conn *conn, const std::function<bool()> &send,
                                const std::function<void()> &await = {});

class PgConnection : public MotorLegatura {
public:
    struct OpenRequest {
        QString server;            // libpq's conninfo: a URI or a keyword string
        QString catalog;           // the database: "AdmTessel" or "<Societate>_<Exercitiu>"
        int connectTimeoutSeconds = 15;
        std::function<bool(int, bool)> waitHook;   // see Legatura::setAsteptareBlocare
        const ProcedureRegistry *registry = nullptr;  // table functions a statement may name
        QString connectionPrefix = QStringLiteral("velmora_pg");
    };

    PgConnection() = default;
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Throws platform::Eroare (-2147467259) naming the server when it cannot be reached, the
    // database or the schema does not exist, or the server refuses the login.
    void open(const OpenRequest &request);
    void close();
    // Open, or lost and waiting to be reopened by the next statement (see run).
    bool isOpen() const override { return conn_ != nullptr || awaitingServer_; }

    pg_conn *handle() const { return conn_; }
    QSqlDatabase &database() { return db_; }
    const QString &server() const { return server_; }
    const QString &catalog() const { return catalog_; }
    // The schema of the database the connection is on (lower case).
    const QString &schema() const { return schema_; }
    RunLimits &limits() { return limits_; }
    void setWaitHook(std::function<bool(int, bool)> hook) override { limits_.waitHook = std::move(hook); }

    // Readies a kept session for another reading, without a round trip: the statements it
    // prepared and the tables it looked up are forgotten only when a session of this program has
    // changed a definition since. False when the session is known to be lost or inside a
    // transaction (a session the server ended while idle fails at its next statement).
    bool readyForReuse();

    // Plans the list statement `sql` without reading a row: a new session's server process
    // loads the descriptions of the tables and indexes it names at its first statement on them
    // (tens of milliseconds on a large table's list), which this spends before a list waits for
    // it; the tables its columns come from are looked up on this side as well, as a list's
    // first batch would look them up. Statements naming a table function are left alone (their
    // body would run). Never throws.
    void planAhead(const QString &sql, const QVariantList &values);

    // Puts the connection on another database of the same server: another search_path.
    void useCatalog(const QString &catalog);

    // True while a transaction is open, and also after the session was lost inside one until
    // its owner rolls it back: the server has already undone it, but the owner must not take
    // its next statements for a fresh start.
    bool inTransaction() const override;
    // A write transaction (platform/db/scriere.h): BEGIN, and the longest a statement of it may
    // wait for another session's rows (lock_timeout), in one round trip. Nothing is locked
    // here: the statements lock the rows they decide on.
    // `lockWaitSeconds` (-1: as `timeoutSeconds`) bounds the wait apart, when shorter.
    // With `actionStarted` the waits of the action end together: its transactions' statements
    // wait at most until `lockWaitSeconds` after that moment, whatever they waited before.
    // `withoutWaiting`: a row another session holds makes a statement busy at once.
    void begin(int timeoutSeconds, int lockWaitSeconds = -1,
               std::optional<std::chrono::steady_clock::time_point> actionStarted = std::nullopt,
               bool withoutWaiting = false);
    // The milliseconds of a time-out of `timeoutSeconds` (0: none), no longer than the
    // administrator's own statement_timeout or lock_timeout on the role or the database.
    int timeoutMs(int timeoutSeconds) const;
    int lockTimeoutMs(int timeoutSeconds) const;
    // ROLLBACK outside the statement runner (closing, a failed begin); never throws.
    void rollbackQuietly();

    // Runs every statement of `sql` in order, as runStatements does on SQLite.
    //
    // A session the server ended (a restart, a terminated backend) fails the statement that
    // meets it with the lost-connection error naming the server. The next statement opens a
    // new session with the same request (search_path, statement cache and time-out anew),
    // unless the loss happened inside a transaction: then everything but ROLLBACK fails the
    // same way until the owner rolls back, so the rest of a half-done save never runs on its
    // own. While the server cannot be reached each statement tries again.
    StatementOutcome run(const QString &sql, const QVariantList &values, const RunOptions &options) override;

    // The rows of a save written by one statement, once for each row of `rows`, inside a
    // transaction and with no savepoint (see Legatura::ScriereInSerie): the rows go to the
    // server together and their answers are read after the last one is sent, one round trip
    // where each row paid one. `before(i)` runs as row i is sent and may throw to stop the
    // series there (the rows sent are still answered first); `after(i, changed)` as its answer
    // is read. The first row refused is thrown, the rows after it are not run and the
    // transaction then takes nothing but its rollback. False, with nothing run, for what does
    // not run this way (not one INSERT, UPDATE or DELETE, rows read back, a table function
    // named, no transaction open): the caller runs the rows one by one.
    bool runSeries(const QString &sql, const QList<QVariantList> &rows, const RunOptions &options,
                   const std::function<void(qsizetype)> &before,
                   const std::function<void(qsizetype, long)> &after) override;

    // A list read as an asynchronous list reads one, in steps that two threads may take in turn
    // (never at once): the thread that starts it (the GUI thread) sends it and waits a bounded
    // time for its first batch; whichever thread has it then reads the first block (handed to
    // `options.firstBlock`), and a worker reads the rest. The same cursor, in the same read-only
    // transaction, as run() reads a list through.
    //
    // sendList sends the list and answers true, or sends nothing and answers false for what is
    // not read this way (several statements, a table function, a row key added, a session not
    // idle or not open): run() reads those.
    bool sendList(const QString &sql, const QVariantList &values, const RunOptions &options);
    // Takes in what has come of the list's first batch; waits on the socket until `until` at most
    // (never blocks past it). True once all of it is in.
    bool listAnswered(std::chrono::steady_clock::time_point until);
    // Reads the first block (waiting for its batch if needed). Throws on a failure, the session
    // left idle. Answers whether rows may follow (readListRest reads them).
    bool readListFirstBlock(const RunOptions &options);
    // Reads the rest into `options.feed` and ends the list's transaction.
    void readListRest(const RunOptions &options);

    // The primary key of a table (schema, table as PostgreSQL names them), in key order.
    QStringList primaryKey(const QString &schema, const QString &table);

    // As Legatura's engine (pgmotor.cpp): a session on the server the Data Source names, on the
    // Initial Catalog's schema.
    static const Dialect &dialectul();
    const Dialect &dialect() const override { return dialectul(); }
    void deschide(const Deschidere &deschidere) override;
    void inchide() override;
    bool schimbaCatalogul(const QString &catalog) override;
    void pregatesteListele(const ProcedureRegistry *registry) override;
    StatementOutcome incepeScriere(const RunOptions &options) override;
    bool inceputReluabil(const Eroare &e) const override;
    QString descriereBaza() const override;
    QString descriereCatalog() const override;
    QStringList cheiaPrimara(const QString &database, const QString &table, const RunOptions &options) override;
    QString cuCheiaNoua(const QString &insert, const QString &cheie) const override;
    QVariant cheiaRanduluiNou(const StatementOutcome &outcome, bool cheieRand) const override;
    void pregatesteAsincron(AsyncQuery &query) const override;
    void verificaAsincron() const override;

    // The number of statements kept prepared (for the tests).
    int preparedCount() const { return int(prepared_.size()); }

private:
    struct Prepared {
        QByteArray name;          // the server-side prepared statement
        pg::Traducere traducere;
        QString sent;             // the text the server prepared (with the ctid when rowKey)
        bool rowKey = false;      // ctid was added as the first column
    };
    using Key = std::pair<QString, bool>;
    struct Table {
        QString schema;
        QString name;
        QHash<int, QString> columns;   // attnum -> name
    };

    void setSearchPath();
    // Reads the role's and database's own statement_timeout and lock_timeout (before the
    // program sets any), which the program's time-outs never exceed.
    void readAdministratorLimits();
    // The error of a failed result (pgEroare), naming the role's or database's own setting
    // (default_transaction_read_only, a statement_timeout or lock_timeout shorter than the
    // program's) when that setting is what made the statement fail: no retry would help, and
    // only the server's administrator can take it back.
    Eroare serverError(const pg_result *res) const;
    bool sessionLost() const;
    StatementOutcome runOnSession(const QString &sql, const QVariantList &values, const RunOptions &options);
    // runOnSession for a try that waits for nobody (RunOptions::withoutWaiting), outside a
    // transaction: the session's lock_timeout (set at the open) goes down to a moment for the
    // statement, and back after it.
    StatementOutcome runWithoutWaiting(const QString &sql, const QVariantList &values, const RunOptions &options);
    // Opens a new session in place of a lost one; throws (and stays lost) when it cannot.
    void reconnectIfLost();
    Eroare lostError() const;
    void setTimeout(int timeoutSeconds);
    // Inside a transaction whose waits end together (begin's `actionStarted`): shortens its
    // lock_timeout, before a statement, to what is left of the action's, once the one in force
    // would let the statement wait past that end.
    void keepLockWaitWithinAction();
    // Inside a transaction a change of time-out waits for the next statement, whose round trip
    // then carries it (a save alternating a procedure's time-out with the connection's would
    // otherwise pay a round trip per change); sent on its own when that statement cannot.
    void deferTimeout(int timeoutSeconds);
    void sendDeferredTimeout();
    // After a rollback: the time-out is unknown if it was set inside the transaction.
    void forgetTimeoutSetInTransaction();
    void forgetPrepared();
    // The statement kept for `text`, prepared now when there is none.
    Prepared *prepare(const QString &text, bool rowKeyWanted);
    pg_result *exec(const char *sql);
    // The table `oid` names, looked up on the server the first time unless `lookUp` is false
    // (while a result streams in).
    // A `column` the table is not known to have makes it looked up again.
    const Table *table(unsigned oid, bool lookUp = true, int column = 0);
    // Looks up on the server, in one round trip, those of the tables `oids` names (0: none) that
    // are not known yet.
    void lookUp(const QList<unsigned> &oids);
    // The translation of `text`, kept for the next time.
    const pg::Traducere &translated(const QString &text);
    std::vector<ColumnInfo> describe(const pg_result *res, const pg::Traducere &t, bool rowKey, bool lookUp);
    // Runs one statement with its share of `values` (from `first` on); returns how many it took.
    int runOne(const QString &statement, bool rowKeyWanted, const QVariantList &values, qsizetype first,
               const RunOptions &options, StatementOutcome &outcome);
    // Reads what the statement sent gave: its rows, or the rows it changed; returns `count`.
    // `cursorRows` > 0: the rows come from the cursor velmora_lista, fetched that many at first.
    // `first`: the result already read (a cursor's first batch), else the next one is read.
    int readResults(const QString &statement, const QString &word, Prepared *p, const RunOptions &options,
                    StatementOutcome &outcome, int count, bool rowByRow, int cursorRows, pg_result *first = nullptr);
    // A progressive reading outside a transaction: through a cursor, in a read-only transaction
    // of its own; returns how many values the statement took.
    int readThroughCursor(const QString &statement, const QString &word, Prepared *p, const char *const *values,
                          const RunOptions &options, StatementOutcome &outcome);
    static QByteArray fetchFrom(int rows);
    // The rows a cursor's later batches fetch at once. A list dropped while it fills (a header
    // click, a new Ok) reads the batch already asked for to its end before its session is free
    // for the next list: 10,000 rows of a sorted list held it 30-110 ms on a loaded machine. The
    // next batch is asked for as soon as one comes, so a smaller one costs no wait.
    static constexpr int kCursorRows = 2000;
    // The wait for the server's answer to a statement just sent (awaitAnswer).
    struct AnswerWait {
        enum class Kind {
            // Given up, the statement is cancelled on the server and its answer awaited (a write
            // outside a transaction: written or not, its answer says which).
            Cancellable,
            // As Cancellable; a server that does not answer the cancel within a moment has its
            // session let go: nothing of it can stay written (a transaction's start, a statement
            // inside a transaction, a rollback).
            Droppable,
            // The transaction's commit: drawn, never given up (asteptareaPoateFiAbandonata).
            Committing,
        };
        bool hooked = false;   // the wait hook hears of it
        std::chrono::steady_clock::time_point since;
        Kind kind = Kind::Cancellable;
        bool givenUp = false;  // the hook gave it up: the statement was cancelled on the server
        std::chrono::steady_clock::time_point givenUpAt;
        bool dropped = false;  // the session was let go (Droppable): the statement is given up
    };
    // The wait of a statement sent now; hooked when it `mayWaitForRows` (one of a transaction,
    // the transaction's own start and end, or a write outside one: readings outside a
    // transaction never wait for rows on a server) and a wait hook is set.
    AnswerWait answerWait(bool mayWaitForRows, AnswerWait::Kind kind = AnswerWait::Kind::Cancellable) const;
    // Before reading the answer: while the server has not answered and the wait is hooked, waits
    // on the socket a few milliseconds at a time, telling the wait hook how long the statement
    // has waited, so the window is drawn and the wait can be given up; once the hook gives it up
    // the statement is cancelled on the server, whose answer is then its cancellation, or, when
    // that answer does not come and the wait is Droppable, the session is let go. Never blocks
    // longer than the statement would: the answer comes either way.
    void awaitAnswer(AnswerWait &wait);
    // Throws "given up" for a wait whose session was let go, the session then lost (inside a
    // transaction, until its owner rolls back).
    void failIfDropped(const AnswerWait &wait);
    // Ends the pipeline of a statement run inside its savepoint; a failed one is rolled back to it.
    void endPipeline(bool succeeded);
    [[noreturn]] void fail(pg_result *res);
    // The transaction's commit, with what it wrote read back when the session is lost before
    // its answer (readBackCommit).
    int commit(StatementOutcome &outcome);
    // A commit whose answer the lost session never gave: on a new session, whether the server
    // made it (by its transaction id, `xid`, when it had one); returns when it did, else throws
    // what the user is told: not written, or not known.
    void readBackCommit(bool xidKnown, const QByteArray &xid);
    // `inOneTrip` on this session, its answers awaited as a statement's (awaitAnswer) when
    // inside a transaction.
    std::vector<PgResult> inOneTripHere(const std::function<bool()> &send);
    // Replaces a table function named in the statement's FROM by a temporary table holding the
    // rows its body gives (the body runs now, on this session); the arguments bound to "?" are
    // taken out of `values`.
    QString placeTableFunctions(const QString &sql, QVariantList &values);
    // Runs the body and puts its rows into the temporary table named after the function;
    // returns that table's name.
    QString fillTableFunction(const TableFunction &fn, const QVariantList &arguments);

    // The list read in steps (sendList .. readListRest).
    struct ListInSteps {
        QString statement;
        QString word;
        Prepared p;
        int timeoutSent = -1;        // statement_timeout (ms) sent before it, -1 none
        bool answered = false;       // the first batch's answer is all in (or the session failed)
        int idle = 0;                // empty results in a row while taking it in
        bool first = true;           // the next result is the first of the pipeline
        pg_result *failed = nullptr;
        pg_result *rows = nullptr;
        bool more = false;           // the first block came full: the next batch is asked for
        std::weak_ptr<RowStore> shown;
        std::shared_ptr<TextArena> arena;
    };
    void takeListResult(pg_result *r);
    void clearList();
    ListInSteps list_;

    OpenRequest request_;          // what open() was given: a lost session is reopened with it
    bool awaitingServer_ = false;  // lost, and reopening it has failed so far
    bool lostInTransaction_ = false;
    // The session was let go after a give-up the server did not answer (AnswerWait::Droppable):
    // what fails on it now was given up.
    bool letGo_ = false;
    QString name_;
    QString server_;
    QString catalog_;
    QString schema_;
    QSqlDatabase db_;
    pg_conn *conn_ = nullptr;
    RunLimits limits_;
    int timeoutSet_ = -1;        // statement_timeout in force (ms), -1 unknown
    int adminStatementMs_ = 0;   // the administrator's statement_timeout (ms), 0 none
    int adminLockMs_ = 0;        // and lock_timeout
    bool adminReadOnly_ = false; // the role's or database's default_transaction_read_only
    bool adminLimitsRead_ = false;   // false until read: a failure before is the session's defaults'
    bool lockTimeoutIsAdmins_ = false;   // the transaction's lock_timeout is the administrator's
    // The end of the action's waits (begin's `actionStarted`), none when each wait has its own;
    // the transaction's lock_timeout in force (ms).
    std::optional<std::chrono::steady_clock::time_point> lockWaitEnds_;
    int lockTimeoutSent_ = 0;
    bool timeoutSetInTransaction_ = false;   // the last SET of it ran inside a transaction
    int timeoutDeferred_ = -1;   // the time-out (s) the next statement's round trip sets, -1 none
    const ProcedureRegistry *registry_ = nullptr;
    // The texts seen to name no table function, while the registry holds the functions it held
    // then: most statements name none, and looking for every function's name in each is dear.
    QList<std::shared_ptr<const TableFunction>> functionsSeen_;
    QSet<QString> namingNoFunction_;
    int nextStatement_ = 0;
    std::list<std::pair<Key, Prepared>> prepared_;   // most recently used first
    QHash<Key, std::list<std::pair<Key, Prepared>>::iterator> preparedIndex_;
    QHash<unsigned, Table> tables_;
    int lookups_ = 0;   // the tables looked up on the server by this session
    QHash<QString, pg::Traducere> translations_;   // statements not kept on the server, translated
    unsigned long cachesGeneration_ = 0;   // the definitions' generation the caches above hold
    QHash<QString, QStringList> tableFunctionTypes_;   // temporary table -> its column types
    // The names as the table definitions spelled them (lower case -> written), when the server
    // keeps them (pg::functiiSistem).
    void loadSpellings();
    void takeSpellings(const pg_result *answer);
    void keepSpellings(const pg::Traducere &definition);
    bool spellingsKept_ = false;
    QHash<QString, QString> spellings_;
};

// Asks the server to stop the statement `cancel` names: a connection of its own, answered once
// the server has started a process for it.
void requestCancel(pg_cancel *cancel);
// How many such requests this process has sent (for the tests).
int cancelRequestsSent();
// How many times a list's first batch, read, waited for the server to tell a table's columns
// before it could be handed over (for the tests).
int lookupsBeforeFirstPage();

// The error a failed result stands for, in the words the SQLite runner uses for the same
// failure; `server` names the server when the connection is lost.
Eroare pgEroare(const pg_result *res, const pg_conn *conn, const QString &server, bool timedOut);

}  // namespace detail
}  // namespace platform::db
