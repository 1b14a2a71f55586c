// Waiting on the server: the wait hook while an answer is due (drawn, cancellable on the
// server, told whether another session holds what the statement waits for), the cancel
// requests, and tries that wait for no other session's locks.
#include "platform/db/pgconnection.h"

#include "platform/db/asyncpool.h"
#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"
#include "platform/db/pgintern.h"
#include "platform/db/renuntare.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace platform::db::detail {

StatementOutcome PgConnection::runWithoutWaiting(const QString &sql, const QVariantList &values,
                                                 const RunOptions &options) {
    const auto setLockTimeout = [this](int ms) {
        return Result(exec(("SET lock_timeout = " + QByteArray::number(ms)).constData()));
    };
    const auto check = [this](const Result &r) {
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw serverError(r.get());
    };
    // lock_timeout has no "do not wait" (0 is no limit): a millisecond is as near as it goes.
    check(setLockTimeout(1));
    StatementOutcome outcome;
    try {
        outcome = runOnSession(sql, values, options);
    } catch (...) {
        // Said or not: a session lost meanwhile gets the open's setting back with the new one.
        setLockTimeout(lockTimeoutMs(kDefaultCommandTimeout));
        throw;
    }
    check(setLockTimeout(lockTimeoutMs(kDefaultCommandTimeout)));
    return outcome;
}

namespace {

// Asked only of a wait that has lasted: with many computers saving in one series, waits of a few
// hundred milliseconds on its row are common, and a side session opened for each loaded the
// server with sessions and slowed every save (the load tool, 50 computers: a sixth of the saves a
// second, at 100 ms as at 300 ms). Until then the wait window says the server is working.
constexpr std::chrono::milliseconds kAskWhoHoldsAfter{2000};
// While the wait lasts the question is asked again this often: what the statement waits for may
// be let go, or taken, meanwhile.
constexpr std::chrono::milliseconds kAskWhoHoldsEvery{500};

// How long a wait given up waits for the server to answer its cancel before the session is let
// go (where that is safe: see AnswerWait::droppable). A server that is working answers a cancel
// at once; one that does not has stopped answering at all.
constexpr std::chrono::milliseconds kCancelAnswered{500};

thread_local bool waitMayBeGivenUp = true;

// Whether another session holds what a statement waits for, asked of the server (pg_blocking_pids)
// on the session this computer keeps idle for its lists, lent for the wait, or, when none is
// idle, on a session of its own, opened when the answer is late and closed with the wait: a
// computer needs no server connection slot more for it. Nothing in it blocks the waiting thread:
// a session is opened and asked without waiting on its socket (on the address the waiting session
// reached, so no name is looked up), and the question takes no lock another session could hold.
// Until the server has answered, and when the question cannot be asked at all, nobody is said to
// hold anything.
class HolderQuestion {
public:
    HolderQuestion(PGconn *waiting, const QString &server) : waiting_(waiting), server_(server) {}
    ~HolderQuestion() {
        if (lent_.connection) {
            giveBack();
            return;
        }
        if (conn_)
            PQfinish(conn_);
    }
    HolderQuestion(const HolderQuestion &) = delete;
    HolderQuestion &operator=(const HolderQuestion &) = delete;

    // Takes the question a step further; answers the server's last word.
    bool step() {
        switch (stage_) {
        case Stage::None:
            start();
            break;
        case Stage::Connecting:
            connect();
            break;
        case Stage::Idle:
            if (std::chrono::steady_clock::now() >= nextAsk_)
                ask();
            break;
        case Stage::Asking:
            read();
            break;
        case Stage::Failed:
            break;
        }
        return held_;
    }

private:
    enum class Stage { None, Connecting, Idle, Asking, Failed };

    void start() {
        stage_ = Stage::Failed;
        lent_ = lendIdleSession(server_);
        if (lent_.connection) {
            conn_ = lent_.connection->handle();
            if (PQsetnonblocking(conn_, 1) != 0)
                return;
            stage_ = Stage::Idle;
            nextAsk_ = std::chrono::steady_clock::now();
            ask();
            return;
        }
        PQconninfoOption *options = PQconninfo(waiting_);
        if (!options)
            return;
        const char *address = PQhostaddr(waiting_);
        const char *host = PQhost(waiting_);
        const bool bySocket = host && host[0] == '/';
        std::vector<const char *> keywords;
        std::vector<const char *> values;
        for (PQconninfoOption *o = options; o->keyword; ++o) {
            if (!o->val || qstrcmp(o->keyword, "hostaddr") == 0 || qstrcmp(o->keyword, "host") == 0 ||
                qstrcmp(o->keyword, "port") == 0)
                continue;
            keywords.push_back(o->keyword);
            values.push_back(o->val);
        }
        // The one host the waiting session reached, not the list it was given.
        keywords.push_back("host");
        values.push_back(host ? host : "");
        if (!bySocket && address && *address) {
            keywords.push_back("hostaddr");
            values.push_back(address);
        }
        keywords.push_back("port");
        values.push_back(PQport(waiting_));
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        conn_ = PQconnectStartParams(keywords.data(), values.data(), 0);
        PQconninfoFree(options);
        if (!conn_ || PQstatus(conn_) == CONNECTION_BAD)
            return;
        stage_ = Stage::Connecting;
        polling_ = PGRES_POLLING_WRITING;
        connect();
    }

    void connect() {
        pollfd socket{PQsocket(conn_), short(polling_ == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (socket.fd < 0 || ::poll(&socket, 1, 0) <= 0)
            return;
        polling_ = PQconnectPoll(conn_);
        if (polling_ == PGRES_POLLING_FAILED) {
            stage_ = Stage::Failed;
        } else if (polling_ == PGRES_POLLING_OK) {
            stage_ = PQsetnonblocking(conn_, 1) == 0 ? Stage::Idle : Stage::Failed;
            nextAsk_ = std::chrono::steady_clock::now();
            if (stage_ == Stage::Idle)
                ask();
        }
    }

    void ask() {
        const QByteArray pid = QByteArray::number(PQbackendPID(waiting_));
        const char *value = pid.constData();
        if (!PQsendQueryParams(conn_, "SELECT cardinality(pg_blocking_pids($1::int))", 1, nullptr, &value, nullptr,
                               nullptr, 0)) {
            stage_ = Stage::Failed;
            return;
        }
        stage_ = Stage::Asking;
        read();
    }

    void read() {
        if (PQflush(conn_) < 0 || !PQconsumeInput(conn_)) {
            stage_ = Stage::Failed;
            return;
        }
        while (!PQisBusy(conn_)) {
            PGresult *r = PQgetResult(conn_);
            if (!r) {
                stage_ = Stage::Idle;
                nextAsk_ = std::chrono::steady_clock::now() + kAskWhoHoldsEvery;
                return;
            }
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                held_ = std::atoi(PQgetvalue(r, 0, 0)) > 0;
            PQclear(r);
        }
    }

    // The lent session goes back as it was lent: its answer read, blocking again. An answer the
    // server has not sent within a moment is not waited for: the session is let go instead.
    void giveBack() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (stage_ == Stage::Asking && std::chrono::steady_clock::now() < until) {
            pollfd socket{PQsocket(conn_), POLLIN, 0};
            ::poll(&socket, 1, 10);
            read();
        }
        if (stage_ == Stage::Asking) {
            ::shutdown(PQsocket(conn_), SHUT_RDWR);
            PQconsumeInput(conn_);   // the session is lost, and is closed as such
        } else {
            PQsetnonblocking(conn_, 0);
        }
        giveBackLent(std::move(lent_));
    }

    PGconn *waiting_;
    QString server_;
    LentSession lent_;
    PGconn *conn_ = nullptr;
    Stage stage_ = Stage::None;
    PostgresPollingStatusType polling_ = PGRES_POLLING_WRITING;
    std::chrono::steady_clock::time_point nextAsk_;
    bool held_ = false;
};

}  // namespace

PgConnection::AnswerWait PgConnection::answerWait(bool mayWaitForRows, AnswerWait::Kind kind) const {
    AnswerWait wait;
    wait.hooked = mayWaitForRows && conn_ && limits_.waitHook;
    wait.since = std::chrono::steady_clock::now();
    wait.kind = kind;
    return wait;
}

void PgConnection::awaitAnswer(AnswerWait &wait) {
    if (!wait.hooked || wait.dropped)
        return;
    HolderQuestion holders(conn_, server_);
    while (PQisBusy(conn_)) {
        pollfd socket{PQsocket(conn_), POLLIN, 0};
        if (socket.fd < 0)
            return;
        ::poll(&socket, 1, 10);
        if (!PQconsumeInput(conn_))
            return;   // the session is gone: reading the answer says so
        if (!PQisBusy(conn_))
            continue;
        if (wait.givenUp) {
            // A server that does not answer the cancel either has stopped answering: where
            // nothing can be left written (a transaction's start, a statement of a transaction,
            // its rollback), the session is let go, and the server undoes its transaction when it
            // sees it gone. The statement fails as given up; the next one opens a new session.
            if (wait.kind == AnswerWait::Kind::Droppable &&
                std::chrono::steady_clock::now() - wait.givenUpAt >= kCancelAnswered) {
                ::shutdown(PQsocket(conn_), SHUT_RDWR);
                PQconsumeInput(conn_);
                wait.dropped = true;
                letGo_ = true;
                return;
            }
            continue;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wait.since).count();
        const bool held = waited >= kAskWhoHoldsAfter.count() && holders.step();
        const bool mayGiveUp = wait.kind != AnswerWait::Kind::Committing;
        waitMayBeGivenUp = mayGiveUp;
        const bool goOn = limits_.waitHook(int(std::min<long long>(waited, INT_MAX)), held);
        waitMayBeGivenUp = true;
        if (!goOn && mayGiveUp) {
            wait.givenUp = true;
            wait.givenUpAt = std::chrono::steady_clock::now();
            if (PGcancel *c = PQgetCancel(conn_)) {
                requestCancel(c);
                PQfreeCancel(c);
            }
        }
    }
}

void PgConnection::failIfDropped(const AnswerWait &wait) {
    if (wait.dropped)
        throw erori::anulata(kSursa);
}

namespace {
std::atomic<int> cancelRequests{0};
}

void requestCancel(PGcancel *cancel) {
    ++cancelRequests;
    char buffer[256];
    PQcancel(cancel, buffer, sizeof buffer);
}

int cancelRequestsSent() { return cancelRequests.load(); }

}  // namespace platform::db::detail

bool platform::db::asteptareaPoateFiAbandonata() { return detail::waitMayBeGivenUp; }
