#pragma once
// The connection: the one object every screen, component and report receives to reach the
// database. Over an SQLite file: "Data Source" names the server folder, "Initial Catalog" the
// database in it (<folder>/<name>.sqlite); a company-year database sees the catalogue attached as AdmTessel.
//
// All synchronous work runs on the GUI thread on this one connection: statements, transactions
// (one level, opened by their kind: see platform/db/scriere.h), stored-procedure calls
// into the registry. Asynchronous list queries run on a worker with their own read connection
// and report back through ExecuteComplete on the GUI thread (see Recordset::Open).
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/motor.h"
#include "platform/db/randcitit.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"
#include "platform/os/eroare.h"

#include <QObject>
#include <functional>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform::db {

class Dialect;
class ProcedureRegistry;
class Tranzactie;
class WriteBack;

namespace detail {
class MotorLegatura;
struct AsyncQuery;
struct RunOptions;
struct StatementOutcome;
}  // namespace detail

// Sees every statement a connection runs (the test doubles' fault injection and statement log
// are built on it; see platform/db/fakes).
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    // Before the statement reaches SQLite; throwing platform::Eroare makes it fail with that error.
    virtual void beforeStatement(const QString &sql, const QVariantList &values) {}
    // After it ran (`error` null) or failed.
    virtual void afterStatement(const QString &sql, const QVariantList &values, long recordsAffected,
                                const Eroare *error) {}
};

// When asynchronous completions reach the GUI: on the next turn of the event loop (the
// program), or only when a test calls deliverCompletions().
enum class AsyncMode { Deferred, Manual };

// True when the file starts as an SQLite database does (a file that cannot be read counts as
// one: the open itself reports it). An empty file is no database.
bool esteBazaDeDate(const QString &path);

// A command's time-out (s) when nobody set one, as the access layer gives it.
inline constexpr int kDefaultCommandTimeout = 30;

class Legatura : public QObject {
    Q_OBJECT
public:
    explicit Legatura(QObject *parent = nullptr);
    ~Legatura() override;

    QString ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString &text) { connectionString_ = text; }
    // adUseClient or adUseServer; every cursor is client-side whatever is set.
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    // Seconds allowed to open the file and get its first lock (0 = wait as long as it takes).
    // A value above the command time-out also raises that, unless a caller set it.
    int ConnectionTimeout() const { return connectionTimeout_; }
    void setConnectionTimeout(int seconds);
    // Seconds a statement may take, waiting for locks included (0 = no limit); default 30.
    int CommandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);
    // While a statement waits for another connection's write lock, `asteptare` is called every
    // few milliseconds with the milliseconds waited so far; it may let the window live (pump
    // events, show a wait frame) and answers false to give up the wait, which ends the statement
    // with "Operatia a fost anulata." and writes nothing. The time-outs above still apply.
    // On a server, where the program cannot see a lock wait as such, it is called while a
    // statement of a write transaction (or a write outside one) has not been answered yet, and
    // giving up cancels the statement on the server.
    // `altCalculator`: another connection holds what the statement waits for. On a folder the
    // hook is called only then; on a server only once the server has said so (asked on a
    // session of its own while the answer is late), false while it is merely working.
    // Empty: the wait blocks, as SQLite's own busy time-out.
    void setAsteptareBlocare(std::function<bool(int msAsteptate, bool altCalculator)> asteptare);
    // Whether a statement of this connection is waiting right now for a lock another connection
    // holds, with that hook running. Whatever the hook lets run meanwhile (a window timer, a
    // queued call, a list's completion) runs inside the waiting statement, where nothing may use
    // this connection (SQLite's busy handler is not reentrant): a statement, a transaction or a
    // close asked of it there fails with err::InstructiuneInCurs and runs nothing.
    bool asteaptaBlocarea() const { return asteptari_ > 0; }
    // Runs `lucru` now, unless a statement of this connection waits for a lock (asteaptaBlocarea):
    // then once that statement has ended, on the event loop's next turn after it. Work of one
    // `fel` (when not null) waits once: asked again while it waits, it is not queued twice.
    // `lucru` must not throw.
    void candEsteLibera(std::function<void()> lucru, const void *fel = nullptr);

    // Opens <Data Source>/<Initial Catalog>.sqlite (which must exist), or, when the Data Source
    // names a PostgreSQL server (esteServerPostgres), a session on it with the Initial
    // Catalog's schema first on its search_path; failure raises -2147467259. `connectionString`
    // replaces ConnectionString when given.
    void Open(const QString &connectionString = {});
    // Rolls back an open transaction and closes; recordsets keep the rows they hold.
    void Close();
    int State() const;  // adStateClosed or adStateOpen
    // The engine of the server the connection is open on (or was last open on), for logs,
    // messages and tests: what differs between engines is the engine's own to do.
    Motor motor() const;
    // How that engine spells its statements and is asked about its catalogue.
    const Dialect &dialect() const;

    // The database the connection is on. Setting another name closes the file and opens that
    // one in the same folder (used to step back to the catalogue before a change of company).
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString &name);

    // One level: BeginTrans inside a transaction raises -2147168237, CommitTrans and
    // RollbackTrans without one -2147168242. Prefer the Tranzactie guard.
    // BeginTrans opens a save's write transaction; IncepeScriere one of the kind given
    // (platform/db/scriere.h: what a write transaction locks on each engine).
    void BeginTrans();
    void IncepeScriere(FelScriere fel);
    // The kind of the write transaction last opened.
    FelScriere felScriere() const { return felScriere_; }
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const;
    // Whether the procedure running now is alone in a transaction the command layer opened for
    // it (committed after it, rolled back whole on its failure); false for one called inside
    // a caller's transaction, and for the procedures it calls in turn.
    bool procedureHasOwnTransaction() const { return procedureOwnsTransaction_; }

    // The rows of a save written in a run (its lines): the save's guard undoes the whole
    // transaction when any of them fails, so no row needs to leave the transaction usable after
    // its own failure. On PostgreSQL every statement in a transaction otherwise runs inside a
    // savepoint of its own (a subtransaction on the server for each row written), which a
    // 200-line document pays for 400 times over. After a failure inside the run the transaction
    // takes nothing but its rollback. Nests; outside a transaction it changes nothing.
    class ScriereInSerie {
    public:
        explicit ScriereInSerie(Legatura &legatura);
        ~ScriereInSerie();
        ScriereInSerie(const ScriereInSerie &) = delete;
        ScriereInSerie &operator=(const ScriereInSerie &) = delete;

    private:
        Legatura &legatura_;
    };

    // A try that waits for nobody, for background work (the heartbeat) that would rather come
    // back a little later than hold the screen: while it lives, a statement that finds what it
    // needs held by another connection (a folder's file; a server's rows, outside a transaction
    // or inside a write transaction begun under it) fails at once with the busy error (ocupata),
    // nothing written, where it would wait, through setAsteptareBlocare's hook, for the other's
    // end. The wait hook is never called meanwhile: nothing is shown, no input taken. Nests.
    class FaraAsteptare {
    public:
        explicit FaraAsteptare(Legatura &legatura);
        ~FaraAsteptare();
        FaraAsteptare(const FaraAsteptare &) = delete;
        FaraAsteptare &operator=(const FaraAsteptare &) = delete;

        // Whether a statement failed so: another connection held what it needed.
        static bool ocupata(const Eroare &e);

    private:
        Legatura &legatura_;
    };

    // Runs statement text synchronously. Returns a client-side static read-only recordset,
    // open on its first row, when the statement yields columns, and a closed one otherwise.
    // `recordsAffected` receives the rows changed (-1 for a query). "exec Name args" calls the
    // procedure registry. adCmdTable in `options` reads the whole table named by `sql`.
    std::shared_ptr<Recordset> Execute(const QString &sql, long *recordsAffected = nullptr,
                                       int options = adCmdText);
    // The same with values bound to the statement's "?" in order: a QDate binds as
    // "yyyy-MM-dd", a QDateTime as "yyyy-MM-dd HH:mm:ss", a bool as 1 or 0.
    std::shared_ptr<Recordset> Execute(const QString &sql, const QVariantList &values,
                                       long *recordsAffected = nullptr);

    // Runs the statement `sql` once for each row of `randuri` (its values bound as Execute
    // binds them), for the rows of a save written in a run (ScriereInSerie): on PostgreSQL
    // they go to the server together and are answered together, one round trip where each row
    // paid one; elsewhere, or for a statement that cannot go so, one Execute a row. Observers
    // and completions per row as Execute. Answers the rows changed, in all. The first row
    // refused raises its error and the rows after it are not written.
    long ExecuteRanduri(const QString &sql, const QList<QVariantList> &randuri);

    // Runs a reading and hands each row to `rand` as SQLite steps it, keeping none: for work
    // that needs every row of a large reading once (a server procedure walking a whole table),
    // where a recordset would hold them all. Observers, time-out and errors as Execute; no
    // ExecuteComplete, as no recordset is filled.
    void Parcurge(const QString &sql, const QVariantList &values, const std::function<void(const RandCitit &)> &rand);

    // The database file (":memory:" for an in-memory one) and the attached catalogue; empty
    // when closed or not attached. On PostgreSQL: "<server>#<schema>", and the catalogue's.
    QString databasePath() const;
    QString cataloguePath() const;

    // The procedures and table functions this connection calls (the standard registry unless
    // set). Table functions are installed when the connection opens.
    ProcedureRegistry &procedureRegistry() const;
    void setProcedureRegistry(ProcedureRegistry *registry) { registry_ = registry; }

    // Asynchronous completions; see AsyncMode. deliverCompletions() waits for every query
    // started so far and delivers their completions, in the order they were started.
    void setAsyncMode(AsyncMode mode) { asyncMode_ = mode; }
    AsyncMode asyncMode() const { return asyncMode_; }
    void deliverCompletions();
    // Rows per block of an asynchronous list: the completion goes out once the first block is
    // read, and the rest follows while the list is shown (tests make it small).
    void setAsyncBlockRows(int rows) { asyncBlockRows_ = rows > 0 ? rows : 1000; }
    int asyncBlockRows() const { return asyncBlockRows_; }

    // Test seam: observers of every statement (not owned; remove before destroying them).
    void addStatementObserver(StatementObserver *observer);
    void removeStatementObserver(StatementObserver *observer);

Q_SIGNALS:
    // After every statement that completes on this connection (commands and recordset opens,
    // asynchronous ones included, never while their Open is still running). adStatus:
    // adStatusOK, adStatusErrorsOccurred (pError set) or adStatusCancelled. pRecordset names
    // the recordset the statement filled, or is null; pCommand the command that ran it.
    void ExecuteComplete(long RecordsAffected, const platform::Eroare *pError, int adStatus,
                         platform::db::Comanda *pCommand, platform::db::Recordset *pRecordset,
                         platform::db::Legatura *pConnection);

private:
    friend class Recordset;
    friend class Comanda;
    friend class Tranzactie;
    friend class WriteBack;

    bool isOpen() const;
    void ensureOpen() const;
    // ensureOpen, and refused from inside this connection's own lock wait (asteaptaBlocarea).
    void ensureFree() const;
    // The wait hook the engine calls: setAsteptareBlocare's, marking the wait while it runs.
    std::function<bool(int, bool)> asteptareInMotor();
    // The work candEsteLibera put off, once no statement of this connection waits.
    void ruleazaAmanate();
    // Opens a new connection of the engine `source` names (a folder or a server).
    void openOn(const QString &source, const QString &catalog);
    // Rolls back an open transaction and closes whichever connection is open.
    void closeConnection();
    // The time-out a statement gets: its command's own, else the running procedure's, else the
    // connection's.
    int effectiveTimeout(int commandTimeout) const;
    // Every statement goes through here: observers, SQLite, errors.
    detail::StatementOutcome runStatement(const QString &sql, const QVariantList &values,
                                          int timeoutSeconds, bool addRowKey = false,
                                          const std::function<void(const RandCitit &)> *eachRow = nullptr);
    // Runs `run` between the observers' calls for the statement `sql`.
    detail::StatementOutcome observed(const QString &sql, const QVariantList &values,
                                      const std::function<detail::StatementOutcome()> &run);
    // The options a statement of this connection runs with: its time-out, and no savepoint of
    // its own inside a ScriereInSerie.
    detail::RunOptions runOptions(int timeoutSeconds) const;
    // The longest a write transaction given `timeoutSeconds` waits for another session's locks.
    int lockWait(int timeoutSeconds) const;
    // Reads a statement for the platform's own use (no observers).
    detail::StatementOutcome runQuiet(const QString &sql, const QVariantList &values = {});
    void runProcedure(const QString &name, Parametri &parameters, int timeoutSeconds);
    std::shared_ptr<Recordset> executeText(const QString &sql, const QVariantList &values,
                                           long *recordsAffected, int options, Comanda *command,
                                           Parametri *commandParameters, int timeoutSeconds);
    void emitComplete(long recordsAffected, const Eroare *error, int status, Comanda *command,
                      Recordset *recordset);

    // Asynchronous opens (Recordset::Open with adAsyncExecute).
    // `readWhereOpened`: the calling thread may read the first block itself (not with
    // adAsyncFetchNonBlocking).
    std::shared_ptr<detail::AsyncQuery> startAsync(Recordset *recordset, const QString &sql,
                                                   const QVariantList &values, bool addRowKey,
                                                   bool readWhereOpened = true);
    void asyncFinished(const std::shared_ptr<detail::AsyncQuery> &query);
    void deliver(const std::shared_ptr<detail::AsyncQuery> &query);
    // A session (on a server) or a read connection (on a folder) made ready, off this thread,
    // for the lists of the connection's company-year.
    void warmListSession();

    std::unique_ptr<detail::MotorLegatura> motor_;   // made at each open, of the engine named
    int scrieriInSerie_ = 0;   // ScriereInSerie guards open
    int faraAsteptare_ = 0;    // FaraAsteptare guards open
    FelScriere felScriere_ = FelScriere::Salvare;
    QString connectionString_;
    QString folder_;
    QString catalog_;
    int cursorLocation_ = adUseServer;
    int connectionTimeout_ = 15;
    int commandTimeout_ = kDefaultCommandTimeout;
    bool commandTimeoutSet_ = false;
    int procedureTimeout_ = -1;
    bool procedureOwnsTransaction_ = false;
    std::function<bool(int, bool)> asteptareBlocare_;
    int asteptari_ = 0;   // wait hooks of this connection's statements running now
    struct LucruAmanat {
        const void *fel;
        std::function<void()> lucru;
    };
    std::vector<LucruAmanat> amanate_;   // candEsteLibera's, in the order asked
    bool amanatePostate_ = false;         // their run is queued on the event loop
    ProcedureRegistry *registry_ = nullptr;
    AsyncMode asyncMode_ = AsyncMode::Deferred;
    int asyncBlockRows_ = 1000;
    std::vector<std::shared_ptr<detail::AsyncQuery>> pending_;
    std::vector<StatementObserver *> observers_;
};

}  // namespace platform::db
