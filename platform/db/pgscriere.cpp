// The write transaction on a PostgreSQL session (see platform/db/scriere.h): no lock at its
// start, the server's own wait for the rows its statements lock, bounded by lock_timeout.
#include "platform/db/pgconnection.h"

#include <algorithm>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>

namespace platform::db::detail {

namespace {

using Result = PgResult;

// The shorter of two limits in milliseconds, 0 standing for none.
int shorter(int a, int b) {
    if (a <= 0)
        return std::max(b, 0);
    return b > 0 ? std::min(a, b) : a;
}

}  // namespace

void PgConnection::readAdministratorLimits() {
    // Read before the program sets either: what the role and the database give the session.
    Result r(PQexec(conn_, "SELECT current_setting('statement_timeout'), current_setting('lock_timeout'),"
                           " (SELECT setting FROM pg_settings WHERE name = 'statement_timeout'),"
                           " (SELECT setting FROM pg_settings WHERE name = 'lock_timeout')"));
    adminStatementMs_ = 0;
    adminLockMs_ = 0;
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
        throw pgEroare(r.get(), conn_, server_, false);
    // pg_settings gives them in milliseconds, whatever unit the administrator wrote.
    adminStatementMs_ = std::max(0, std::atoi(PQgetvalue(r.get(), 0, 2)));
    adminLockMs_ = std::max(0, std::atoi(PQgetvalue(r.get(), 0, 3)));
}

int PgConnection::timeoutMs(int timeoutSeconds) const {
    return shorter(timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0, adminStatementMs_);
}

int PgConnection::lockTimeoutMs(int timeoutSeconds) const {
    // A little under the statement's own bound, so that a statement that spent its time waiting
    // for another computer's rows says the database is busy, not that the command ran too long.
    const int statement = timeoutMs(timeoutSeconds);
    const int lock = statement > 0 ? std::max(1, statement - std::min(250, statement / 10)) : 0;
    return shorter(lock, adminLockMs_);
}

void PgConnection::begin(int timeoutSeconds) {
    // A session lost inside a transaction stays so until its owner rolls back; one lost while
    // idle is opened again first, as for any statement.
    if (lostInTransaction_)
        throw lostError();
    reconnectIfLost();
    const QByteArray setLock = "SET LOCAL lock_timeout = " + QByteArray::number(lockTimeoutMs(timeoutSeconds));
    // BEGIN and the transaction's lock wait go in one round trip.
    const std::vector<Result> answers = inOneTrip(conn_, [&] {
        return PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
               PQsendQueryParams(conn_, setLock.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    });
    const PGresult *begun = !answers.empty() ? answers[0].get() : nullptr;
    const PGresult *set = answers.size() > 1 ? answers[1].get() : nullptr;
    const PGresult *failed = PQresultStatus(begun) != PGRES_COMMAND_OK ? begun
                             : PQresultStatus(set) != PGRES_COMMAND_OK   ? set
                                                                         : nullptr;
    if (!failed && begun && set)
        return;
    if (!begun)
        PQconsumeInput(conn_);   // a session already gone says so here
    const Eroare e = pgEroare(failed, conn_, server_, false);
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
        rollbackQuietly();
    throw e;
}

}  // namespace platform::db::detail
