#include "platform/db/asyncquery.h"

#include "platform/db/asyncpool.h"
#include "platform/db/pgdiagnostic.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/sqlstatement.h"

#include <QCoreApplication>
#include <QHash>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace platform::db::detail {

namespace {

// How long a list past its first block is given to stop by itself before the server is asked to
// stop it (see AsyncQuery::cancel).
constexpr std::chrono::milliseconds kCancelGrace{500};

// How long a worker's list waits for a connection being opened ahead rather than opening one.
constexpr std::chrono::milliseconds kWaitForOpeningFile{1000};

// The GUI thread takes in a list's blocks at most this often: every intake grows the grid under
// the rows shown, and a block at a time would keep the GUI thread busy while a long list fills.
constexpr int kAbsorbEveryMs = 100;
// Past the first pages every intake only grows the scroll range, while the view's per-intake
// work stays: a long list is taken in less often.
constexpr int kAbsorbLongEveryMs = 250;
constexpr int kLongListRows = 50000;

// Takes in the blocks on the GUI thread, or, when the last intake was too recent, again once
// the interval is over (the request stays posted meanwhile, so the worker posts no more).
void absorbOnGui(const std::shared_ptr<AsyncQuery> &query, const std::weak_ptr<RowStore> &store) {
    auto s = store.lock();
    if (!s)
        return;
    const int every = s->rowCount() >= kLongListRows ? kAbsorbLongEveryMs : kAbsorbEveryMs;
    const qint64 since = query->lastAbsorb.isValid() ? query->lastAbsorb.elapsed() : every;
    if (since < every) {
        QTimer::singleShot(int(every - since), QCoreApplication::instance(),
                           [query, store] { absorbOnGui(query, store); });
        return;
    }
    query->lastAbsorb.start();
    query->absorbPosted = false;
    s->absorb();
}

// Asks the GUI thread to take in the blocks the worker has finished (once per batch).
void postAbsorb(const std::shared_ptr<AsyncQuery> &q, const std::weak_ptr<RowStore> &store) {
    if (!QCoreApplication::instance() || q->absorbPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [query = q, store] { absorbOnGui(query, store); }, Qt::QueuedConnection);
}

// The options every reading of a list runs with: the first block goes out as the completion
// (`complete`), the later ones reach the GUI thread as they fill.
RunOptions listOptions(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &complete) {
    AsyncQuery &q = *query;
    RunOptions options;
    options.timeoutSeconds = q.timeoutSeconds;
    options.cancel = &q.cancelled;
    options.addRowKey = q.addRowKey;
    options.feed = q.feed;
    options.blockRows = q.blockRows;
    options.firstBlockRows = q.firstBlockRows;
    options.firstBlock = [&q, complete](std::shared_ptr<RowStore> store) {
        q.shown = store;
        q.firstBlockIn = true;
        q.rows = std::move(store);
        complete();
    };
    options.blockReady = [&q] { postAbsorb(q.shared_from_this(), q.shown); };
    return options;
}

// Runs the reading as every asynchronous list reads.
void readList(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &completeOnce, const bool &completed,
              const std::function<StatementOutcome(const RunOptions &)> &reading) {
    AsyncQuery &q = *query;
    StatementOutcome outcome = reading(listOptions(query, completeOnce));
    if (!completed) {
        q.rows = std::move(outcome.rows);
        q.recordsAffected = outcome.recordsAffected;
    }
}

// The reading on PostgreSQL: a session of the worker's own, kept from an earlier list or opened
// for this one (same server, same search_path), the rows read through a cursor.
// `lostBefore`: the loss a kept session the list was started on met (see StartedHere::lost).
void runOnServer(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &completeOnce, bool &completed,
                 std::optional<Eroare> lostBefore = std::nullopt) {
    AsyncQuery &q = *query;
    bool spareWanted = false;
    std::unique_ptr<PgConnection> kept = takeSession(q, spareWanted);
    // A kept session is taken without a word to the server: one the server ended while it was
    // idle fails at the first statement, and the reading starts again on a new one.
    bool mayRetry = bool(kept);
    if (!kept)
        kept = std::make_unique<PgConnection>();
    PgConnection &connection = *kept;
    // The kept session's loss: when no new session opens either (a server restarting), the loss
    // is what the list reports, as the user's own connection reports it.
    std::optional<Eroare> lost = std::move(lostBefore);
    for (;;) {
        try {
            if (!connection.isOpen()) {
                ++sessionsOpenedForLists;
                connection.open(sessionRequest(q));
            }
            {
                std::lock_guard lock(q.handleMutex);
                q.pgCancel = PQgetCancel(connection.handle());
            }
            // The spare is opened once the first block is out: its server process started
            // meanwhile would slow this list's first rows.
            readList(
                query,
                [&] {
                    completeOnce();
                    if (std::exchange(spareWanted, false))
                        openSpare(q);
                },
                completed, [&](const RunOptions &options) { return connection.run(q.sql, q.values, options); });
        } catch (const Eroare &e) {
            // A server with no free slot for the new session says so, whatever became of the old.
            if (!completed)
                q.error = lost && lost->Numar == err::EroareConectare && !connection.isOpen() && !faraLocuriDeConectare(e)
                              ? *lost
                              : e;
        }
        {
            std::lock_guard lock(q.handleMutex);
            if (q.pgCancel)
                PQfreeCancel(q.pgCancel);
            q.pgCancel = nullptr;
        }
        q.handleReleased.notify_all();
        // The server's last words may come before libpq has seen the socket close: the error
        // says the session is lost either way.
        const bool lostWhileIdle = mayRetry && !completed && q.error && !q.cancelled &&
                                   (q.error->Numar == err::EroareConectare || !connection.handle() ||
                                    PQstatus(connection.handle()) != CONNECTION_OK);
        if (!lostWhileIdle)
            break;
        mayRetry = false;
        lost = std::exchange(q.error, std::nullopt);
        connection.close();   // a new session in place of the lost one
    }
    // A reading cancelled or failed leaves nothing behind on its session (its cursor went with
    // its transaction); the session is kept unless the server is gone.
    bool stopping = false;
    {
        std::lock_guard lock(q.handleMutex);   // no cancel counts it any more: its handle is gone
        stopping = q.sessionStopping;
    }
    giveBackSession(q, std::move(kept), stopping);
}

// ---- a list's first block read where the list is started ----
// A list on a kept session (on a folder: an idle read connection) is started by the thread that
// opens it (the GUI thread), which waits this long for its first block and reads it itself: the
// completion then waits for no thread to wake up (a worker to start the list, the GUI thread to
// hear of its first block: 0.1-1.5 ms each on a quiet machine, up to 18 ms on a loaded one, where
// a first page takes the engine 2-4 ms). A slower list goes to a worker: on a server from where it
// was left, on a folder read anew (a step given up cannot go on).
// On a folder the starting thread steps the statement itself and a list given up is read again
// from its start, so its wait is short. On a server it only waits for the answer (no work, nothing
// read twice), while a list handed over pays the two wake-ups the wait saves: on a loaded machine
// a sorted first page the server answered in 9-20 ms went to the worker at 8 ms and showed after
// 12-50 ms. A server's list is waited for one display frame.
constexpr int kFirstBlockOnFileMs = 8;
constexpr int kFirstBlockOnServerMs = 16;
std::atomic<int> firstBlockOnFileMs{kFirstBlockOnFileMs};
std::atomic<int> firstBlockOnServerMs{kFirstBlockOnServerMs};

// ---- the rest of a list read after its first page ----
// A list's rest waits for the window's turn with its first block: read at once, the worker's
// packing (a core) and the server's next batches came during the binding and the first page's
// paint, which on a loaded machine then took 3-15 ms instead of 1.5-2. A GUI thread busy
// elsewhere (or one waiting for these very rows) holds the rest back no longer than this.
constexpr int kFirstPageTurnMs = 50;
std::atomic<int> firstPageTurnMs{kFirstPageTurnMs};

constexpr QEvent::Type kFirstPageTurnEvent = QEvent::Type(QEvent::User + 731);

struct FirstPageTurn : QEvent {
    explicit FirstPageTurn(std::weak_ptr<AsyncQuery> q) : QEvent(kFirstPageTurnEvent), query(std::move(q)) {}
    std::weak_ptr<AsyncQuery> query;
};

// Lives on the GUI thread; takes the turn's event after those posted before it.
class FirstPageTurnReceiver : public QObject {
public:
    bool event(QEvent *e) override {
        if (e->type() != kFirstPageTurnEvent)
            return QObject::event(e);
        if (auto q = static_cast<FirstPageTurn *>(e)->query.lock())
            q->firstPageTurn = true;
        return true;
    }
};

// Bounded by the clock, not by a count of naps: on a loaded machine each nap of a millisecond
// lasts several, and fifty of them held the rest back for hundreds of milliseconds.
void awaitFirstPageTurn(const AsyncQuery &q) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(firstPageTurnMs.load());
    while (!q.firstPageTurn.load() && !q.cancelled.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// What the starting thread hands the worker.
struct StartedHere {
    std::unique_ptr<PgConnection> session;   // the list's session; null: the worker does it all
    // On a folder: the list's read connection and its statement, past its first block.
    std::unique_ptr<SqliteConnection> file;
    std::unique_ptr<ListInSteps> list;
    qsizetype tableFunctions = 0;
    bool completed = false;                  // the completion went out (the first block, a failure)
    bool spareWanted = false;                // no other session was idle (see openSpare)
    std::optional<Eroare> lost;              // the kept session taken was lost while idle
    bool handedOver() const { return session || file; }
};

// A statement naming a table function runs its body as it reads: never on the starting thread.
bool namesTableFunction(const AsyncQuery &q) { return q.registry && q.registry->namesTableFunction(q.sql); }

// The session's end of a list: its cancel handle let go, the session kept unless it is lost.
void releaseSession(AsyncQuery &q, std::unique_ptr<PgConnection> session) {
    bool stopping = false;
    {
        std::lock_guard lock(q.handleMutex);
        if (q.pgCancel)
            PQfreeCancel(q.pgCancel);
        q.pgCancel = nullptr;
        stopping = q.sessionStopping;
    }
    q.handleReleased.notify_all();
    giveBackSession(q, std::move(session), stopping);
}

// The starting thread's part. Only a session idle at once is taken: the wait for one (a dropped
// list's) and the opening of a new one are the worker's.
StartedHere startOnServerHere(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &complete) {
    AsyncQuery &q = *query;
    StartedHere here;
    if (q.server.isEmpty() || q.cancelled)
        return here;
    std::unique_ptr<PgConnection> session = takeSession(q, here.spareWanted, std::chrono::milliseconds(0));
    if (!session)
        return here;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(firstBlockOnServerMs.load());
    const RunOptions options = listOptions(query, [&] {
        here.completed = true;
        complete();
    });
    if (!session->sendList(q.sql, q.values, options)) {
        giveBackSession(q, std::move(session), false);
        return here;
    }
    if (session->listAnswered(until)) {
        try {
            session->readListFirstBlock(options);
        } catch (const Eroare &e) {
            // A session the server ended while it was idle: the worker reads the list on another.
            if (!session->handle() || PQstatus(session->handle()) != CONNECTION_OK) {
                here.spareWanted = false;
                here.lost = e;
                return here;
            }
            q.error = e;
            here.completed = true;
            complete();
            giveBackSession(q, std::move(session), false);
            return here;
        }
        if (here.completed && std::exchange(here.spareWanted, false))
            openSpare(q);
    }
    {
        std::lock_guard lock(q.handleMutex);
        q.pgCancel = PQgetCancel(session->handle());
    }
    here.session = std::move(session);
    return here;
}

// The statements (per file) whose first block the starting thread gave up on: read by the
// worker from the start next time, not stepped for the bound and read anew (at a million rows a
// sorted list's first row takes the folder 10-30 ms). One the worker then reads well within the
// bound was slow only at a busy moment of the machine (a 2 ms page given up once under load): the
// starting thread reads it again, or a fifth of a loaded day's header clicks paid the worker's
// two wake-ups for good. On a loaded machine the worker's own reading, which includes its wake-up
// and the machine's other work, seldom comes in that well within the bound: so a statement kept
// slow is also tried here again every few openings, and read here from then on if it fits.
struct SlowOnFile {
    std::mutex mutex;
    QHash<QString, int> statements;   // the openings left to the worker since it was given up
};
SlowOnFile &slowOnFile() {
    static auto *slow = new SlowOnFile;   // never destroyed, as readConnections()
    return *slow;
}
constexpr qsizetype kSlowKept = 256;
// Every this many openings a statement kept slow is tried here again (a list slow indeed then
// costs the bound once in so many openings of a list that takes far longer).
constexpr int kSlowRetriedEvery = 4;

QString slowKey(const AsyncQuery &q) { return q.databasePath + QLatin1Char('\n') + q.sql; }

// Whether this opening leaves the statement to the worker.
bool isSlowOnFile(const QString &key) {
    SlowOnFile &s = slowOnFile();
    std::lock_guard lock(s.mutex);
    const auto it = s.statements.find(key);
    if (it == s.statements.end())
        return false;
    return ++*it % kSlowRetriedEvery != 0;
}

void markSlowOnFile(const QString &key, bool slow) {
    SlowOnFile &s = slowOnFile();
    std::lock_guard lock(s.mutex);
    if (!slow) {
        s.statements.remove(key);
        return;
    }
    if (s.statements.size() >= kSlowKept)
        s.statements.clear();
    s.statements.insert(key, 0);
}

// The starting thread's part on a folder: the first block stepped on an idle read connection
// of the file under the same bound (a list slower than it is read anew by the worker).
StartedHere startOnFileHere(const std::shared_ptr<AsyncQuery> &query, const std::function<void()> &complete) {
    AsyncQuery &q = *query;
    StartedHere here;
    const QString key = slowKey(q);
    if (!q.server.isEmpty() || q.cancelled || namesTableFunction(q) || isSlowOnFile(key))
        return here;
    const qsizetype tableFunctions = tableFunctionsOf(q.registry);
    bool noneLeft = false;
    std::unique_ptr<SqliteConnection> connection = takeConnection(q, tableFunctions, &noneLeft);
    if (!connection)
        return here;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(firstBlockOnFileMs.load());
    const RunOptions options = listOptions(query, [&] {
        here.completed = true;
        complete();
    });
    auto list = std::make_unique<ListInSteps>();
    bool read = false;
    try {
        read = list->prepare(*connection, q.sql, q.values, options) && list->readFirstBlock(*connection, options, until);
    } catch (const Eroare &e) {
        q.error = e;
    } catch (const std::exception &) {
        read = false;   // the worker reads it anew and reports it
    }
    if (q.error) {
        here.completed = true;
        complete();
    }
    if (!q.error)
        markSlowOnFile(key, !read);
    if (!read || q.error) {
        list.reset();
        giveBack(q, std::move(connection), tableFunctions);
        return here;
    }
    // Opened once the first block is out: the opening would slow it.
    if (noneLeft)
        openSpareAfter(q);
    {
        std::lock_guard lock(q.handleMutex);
        q.handle = connection->handle();
    }
    here.file = std::move(connection);
    here.list = std::move(list);
    here.tableFunctions = tableFunctions;
    return here;
}

// The worker's part of a list the starting thread read the first block of, on a folder.
void continueOnFile(const std::shared_ptr<AsyncQuery> &query, StartedHere &here) {
    AsyncQuery &q = *query;
    try {
        awaitFirstPageTurn(q);
        // A failure past the first block reaches the list through its feed.
        here.list->readRest(*here.file, listOptions(query, [] {}));
    } catch (const Eroare &) {
    } catch (const std::exception &) {
    }
    if (here.file->isOpen())
        here.list->keepStatement(*here.file);
    here.list.reset();
    {
        std::lock_guard lock(q.handleMutex);
        q.handle = nullptr;
    }
    if (here.file->isOpen())
        giveBack(q, std::move(here.file), here.tableFunctions);
}

// The worker's part of a list the starting thread sent: its first block when it was not read
// there, then the rest.
void continueOnServer(const std::shared_ptr<AsyncQuery> &query, StartedHere &here,
                      const std::function<void()> &completeOnce, bool &completed) {
    AsyncQuery &q = *query;
    PgConnection &connection = *here.session;
    const RunOptions options = listOptions(query, [&] {
        completeOnce();
        if (std::exchange(here.spareWanted, false))
            openSpare(q);
    });
    std::optional<Eroare> lost;
    try {
        if (!completed)
            connection.readListFirstBlock(options);
        if (completed)
            awaitFirstPageTurn(q);
        connection.readListRest(options);
    } catch (const Eroare &e) {
        if (!completed && !q.cancelled && (!connection.handle() || PQstatus(connection.handle()) != CONNECTION_OK))
            lost = e;
        else if (!completed)
            q.error = e;
    }
    releaseSession(q, std::move(here.session));
    if (lost)
        runOnServer(query, completeOnce, completed, lost);   // the session was lost while idle
}

// Runs the statement; `complete` is called exactly once, when the completion may go out.
void run(const std::shared_ptr<AsyncQuery> &query, StartedHere &here, const std::function<void()> &complete) {
    AsyncQuery &q = *query;
    bool completed = here.completed;
    const auto completeOnce = [&] {
        if (!completed) {
            completed = true;
            complete();
        }
    };
    // A list the starting thread sent is finished on its session even once cancelled (it stops
    // at its next row): the session is kept for the next list only then.
    if (here.file) {
        continueOnFile(query, here);
        return;
    }
    if (!here.session && q.cancelled) {
        q.error = Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                         QStringLiteral("SQLite"));
        completeOnce();
        return;
    }
    if (!q.server.isEmpty()) {
        if (here.session)
            continueOnServer(query, here, completeOnce, completed);
        else
            runOnServer(query, completeOnce, completed, here.lost);
        if (!completed && q.cancelled && !q.error)
            q.error = Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                             QStringLiteral("PostgreSQL"));
        completeOnce();
        return;
    }
    const qsizetype tableFunctions = tableFunctionsOf(q.registry);
    bool spareWanted = false;
    std::unique_ptr<SqliteConnection> pooled = takeConnection(q, tableFunctions, &spareWanted, kWaitForOpeningFile);
    try {
        if (!pooled) {
            ++sessionsOpenedForLists;
            pooled = openReadConnection(q.databasePath, q.cataloguePath, q.registry);
        }
        SqliteConnection &connection = *pooled;
        {
            std::lock_guard lock(q.handleMutex);
            q.handle = connection.handle();
        }
        // The connection for the next list is opened once this one's first block is out.
        const auto completeThenSpare = [&] {
            completeOnce();
            if (std::exchange(spareWanted, false))
                openSpareAfter(q);
        };
        readList(query, completeThenSpare, completed, [&](const RunOptions &options) {
            // The command time-out stops a list nobody sees yet. Once its first block is shown
            // the list is the user's, who stops it by closing the window or filtering again: the
            // rest is read for as long as it takes (a year's payroll on a loaded machine takes
            // more than the time-out, and a list cut short would be dropped from the screen).
            RunOptions citire = options;
            QElapsedTimer reading;
            qint64 firstBlockMs = -1;
            citire.firstBlock = [&](std::shared_ptr<RowStore> store) {
                firstBlockMs = reading.elapsed();
                connection.limits().hasDeadline = false;
                options.firstBlock(std::move(store));
            };
            reading.start();
            StatementOutcome outcome = runStatements(connection, q.sql, q.values, citire);
            if (firstBlockMs < 0)
                firstBlockMs = reading.elapsed();   // the whole list came within a block
            // Well within the wait only: a list near it would be given up and read again at every
            // other opening.
            if (firstBlockMs < firstBlockOnFileMs.load() / 2 && !namesTableFunction(q))
                markSlowOnFile(slowKey(q), false);
            return outcome;
        });
    } catch (const Eroare &e) {
        if (!completed)
            q.error = e;
    } catch (const std::exception &e) {
        if (!completed) {
            q.error = Eroare(err::EroareSql,
                             QStringLiteral("Lista nu a putut fi citita din baza de date. Incercati din nou; daca se "
                                            "repeta, anuntati administratorul."),
                             QStringLiteral("SQLite"));
            q.error->Detaliu = QString::fromUtf8(e.what());
        }
    }
    {
        std::lock_guard lock(q.handleMutex);
        q.handle = nullptr;
    }
    if (pooled && pooled->isOpen())
        giveBack(q, std::move(pooled), tableFunctions);
    if (!completed && q.cancelled && !q.error)
        q.error = Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                         QStringLiteral("SQLite"));
    completeOnce();
}

}  // namespace

void AsyncQuery::cancel() {
    cancelled = true;
    if (pgCancelSent)
        return;
    std::lock_guard lock(handleMutex);
    if (handle)
        sqlite3_interrupt(handle);
    if (!pgCancel || pgCancelSent.exchange(true))
        return;
    sessionStopping = true;
    countStopping(*this);
    // A cancel request is a connection of its own to the server, answered once the server has
    // started a process for it: tens of milliseconds the caller (the window, closing a list that
    // still fills) does not wait for. The request holds the handle's lock until it is answered,
    // so the worker gives its session back only after it: a late request cannot stop the next
    // list read on the same session.
    // Past its first block a list is read in bounded batches and its worker stops at the next
    // row by itself, its session free again within milliseconds: the request goes only when the
    // worker has not let go of the session by then. A request sent at once cost a server process
    // started while the next list ran, and kept the session from it for 100-200 ms.
    const auto send = [](AsyncQuery &q) {
        std::unique_lock sending(q.handleMutex);
        if (q.firstBlockIn)
            q.handleReleased.wait_for(sending, kCancelGrace, [&] { return !q.pgCancel; });
        if (q.pgCancel)
            requestCancel(q.pgCancel);
    };
    if (auto self = weak_from_this().lock()) {
        std::thread([self, send] { send(*self); }).detach();
        return;
    }
    requestCancel(pgCancel);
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

void setFirstBlockWait(int ms) {
    firstBlockOnFileMs = ms < 0 ? kFirstBlockOnFileMs : ms;
    firstBlockOnServerMs = ms < 0 ? kFirstBlockOnServerMs : ms;
}

void setFirstPageTurnWait(int ms) { firstPageTurnMs = ms < 0 ? kFirstPageTurnMs : ms; }

void afterFirstPage(const std::shared_ptr<AsyncQuery> &query) {
    // Low priority, as the paint's own request: after it, whatever the window posted first.
    if (!QCoreApplication::instance()) {
        query->firstPageTurn = true;
        return;
    }
    static auto *receiver = [] {
        auto *r = new FirstPageTurnReceiver;   // never destroyed, as readConnections()
        r->moveToThread(QCoreApplication::instance()->thread());   // where windows paint
        return r;
    }();
    QCoreApplication::postEvent(receiver, new FirstPageTurn(query), Qt::LowEventPriority);
}

void startAsyncQuery(const std::shared_ptr<AsyncQuery> &query, std::function<void()> finished) {
    query->poolGeneration = generationOf(query->databasePath);
    track(query, true);
    const auto complete = [query, finished] {
        finished();
        query->markDone();
    };
    auto here = std::make_shared<StartedHere>(!query->readWhereOpened   ? StartedHere()
                                              : query->server.isEmpty() ? startOnFileHere(query, complete)
                                                                        : startOnServerHere(query, complete));
    if (here->completed && !here->handedOver()) {
        track(query, false);   // failed here, its session given back: nothing left to read
        return;
    }
    pool().start([query, here, complete] {
        run(query, *here, complete);
        track(query, false);
    });
}

}  // namespace platform::db::detail
