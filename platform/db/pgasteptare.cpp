// Waiting on the server: the wait hook while an answer is due (drawn, cancellable on the
// server), the cancel requests, and tries that wait for no other session's locks.
#include "platform/db/pgconnection.h"

#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"
#include "platform/db/pgintern.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <libpq-fe.h>
#include <poll.h>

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

PgConnection::AnswerWait PgConnection::answerWait(bool mayWaitForRows) const {
    AnswerWait wait;
    wait.hooked = mayWaitForRows && conn_ && limits_.waitHook;
    wait.since = std::chrono::steady_clock::now();
    return wait;
}

void PgConnection::awaitAnswer(AnswerWait &wait) {
    if (!wait.hooked)
        return;
    while (PQisBusy(conn_)) {
        pollfd socket{PQsocket(conn_), POLLIN, 0};
        if (socket.fd < 0)
            return;
        ::poll(&socket, 1, 10);
        if (!PQconsumeInput(conn_))
            return;   // the session is gone: reading the answer says so
        if (wait.givenUp || !PQisBusy(conn_))
            continue;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wait.since).count();
        if (!limits_.waitHook(int(std::min<long long>(waited, INT_MAX)))) {
            wait.givenUp = true;
            if (PGcancel *c = PQgetCancel(conn_)) {
                requestCancel(c);
                PQfreeCancel(c);
            }
        }
    }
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
