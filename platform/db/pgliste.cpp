// Lists read in steps: sent from one thread, their first block and their rest read from another.
#include "platform/db/pgconnection.h"

#include "platform/db/pgintern.h"
#include "platform/db/procedureregistry.h"

#include <chrono>
#include <libpq-fe.h>
#include <poll.h>
#include <utility>

namespace platform::db::detail {

bool PgConnection::sendList(const QString &sql, const QVariantList &values, const RunOptions &options) {
    if (!conn_ || lostInTransaction_ || !options.feed || options.eachRow || PQstatus(conn_) != CONNECTION_OK ||
        PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return false;
    const QString word = firstWord(sql);
    if (word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
        return false;
    if (registry_ && registry_->namesTableFunction(sql))
        return false;
    const QStringList statements = pg::instructiuni(sql);
    if (statements.size() != 1 || firstWord(statements.front()) != word)
        return false;
    const pg::Traducere &t = translated(statements.front());
    if (t.parametri != values.size())
        return false;   // run() says what is wrong
    // A list that writes its edits back reads each row's ctid too, where the statement names one
    // row of one table, which the server tells when the statement is prepared: a session that has
    // prepared it starts it here in one round trip; on another the worker prepares it first (four
    // round trips and two thread wake-ups more, a third of a payroll month's first page).
    const Prepared *keyed = nullptr;
    if (options.addRowKey) {
        auto found = preparedIndex_.constFind(Key(sql, true));
        if (found == preparedIndex_.cend())
            found = preparedIndex_.constFind(Key(statements.front(), true));
        if (found == preparedIndex_.cend())
            return false;
        keyed = &found.value()->second;
    }
    clearList();
    list_.statement = statements.front();
    list_.word = word;
    list_.p.traducere = t;
    list_.p.sent = keyed ? keyed->sent : t.text;
    list_.p.rowKey = keyed && keyed->rowKey;
    const int wanted = timeoutMs(options.timeoutSeconds);
    list_.timeoutSent = wanted == timeoutSet_ ? -1 : wanted;
    // As readThroughCursor sends it, the time-out before it when it changes: one round trip.
    const Valori valori(values, 0, t.parametri);
    const QByteArray declare = "DECLARE velmora_lista NO SCROLL CURSOR FOR " + list_.p.sent.toUtf8();
    const QByteArray fetch = fetchFrom(options.firstBlockSize());
    const QByteArray set = "SET statement_timeout = " + QByteArray::number(wanted);
    PQenterPipelineMode(conn_);
    const bool sent =
        (list_.timeoutSent < 0 || PQsendQueryParams(conn_, set.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) &&
        PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQsendQueryParams(conn_, declare.constData(), t.parametri, nullptr, valori.pointeri.data(), nullptr, nullptr,
                          0) &&
        PQsendQueryParams(conn_, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQpipelineSync(conn_);
    if (!sent) {
        PQconsumeInput(conn_);   // a session already gone says so here
        list_.answered = true;   // readListFirstBlock reports it
    }
    return true;
}

void PgConnection::takeListResult(PGresult *r) {
    if (!r) {
        // Between the results of two statements; never more than a few in a row on a live session.
        if (++list_.idle >= 4 || PQstatus(conn_) != CONNECTION_OK)
            list_.answered = true;
        return;
    }
    list_.idle = 0;
    const ExecStatusType status = PQresultStatus(r);
    const bool set = std::exchange(list_.first, false) && list_.timeoutSent >= 0;
    if (status == PGRES_PIPELINE_SYNC) {
        list_.answered = true;
        PQclear(r);
    } else if (!list_.failed && (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE)) {
        list_.failed = r;
    } else if (!list_.failed && !list_.rows && status == PGRES_TUPLES_OK) {
        list_.rows = r;
    } else {
        if (set && status == PGRES_COMMAND_OK) {
            timeoutSet_ = list_.timeoutSent;
            timeoutSetInTransaction_ = false;
        }
        PQclear(r);
    }
}

bool PgConnection::listAnswered(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    while (!list_.answered) {
        if (!PQconsumeInput(conn_)) {
            list_.answered = true;   // the session failed: readListFirstBlock says how
            break;
        }
        while (!list_.answered && !PQisBusy(conn_))
            takeListResult(PQgetResult(conn_));
        if (list_.answered)
            break;
        int waitMs = -1;
        if (until != steady_clock::time_point::max()) {
            const auto left = until - steady_clock::now();
            if (left <= nanoseconds::zero())
                return false;
            waitMs = int(ceil<milliseconds>(left).count());
        }
        pollfd socket{PQsocket(conn_), POLLIN, 0};
        if (poll(&socket, 1, waitMs) == 0 && waitMs >= 0 && steady_clock::now() >= until)
            return false;
    }
    return true;
}

bool PgConnection::readListFirstBlock(const RunOptions &options) {
    listAnswered(std::chrono::steady_clock::time_point::max());
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(conn_);
    PGresult *failed = std::exchange(list_.failed, nullptr);
    PGresult *rows = std::exchange(list_.rows, nullptr);
    if (list_.timeoutSent >= 0 && (failed || !rows))
        timeoutSet_ = -1;
    if (failed || !rows) {
        PQclear(rows);
        rollbackQuietly();
        fail(failed);
    }
    RunOptions first = options;
    first.firstBlockOnly = true;
    first.firstBlock = [&](std::shared_ptr<RowStore> store) {
        list_.shown = store;
        list_.arena = store->sharedArena();
        options.firstBlock(std::move(store));
    };
    list_.more = false;
    StatementOutcome outcome;
    try {
        readResults(list_.statement, list_.word, &list_.p, first, outcome, list_.p.traducere.parametri, true,
                    options.firstBlockSize(), rows);
    } catch (...) {
        rollbackQuietly();
        clearList();
        throw;
    }
    return list_.more;
}

void PgConnection::readListRest(const RunOptions &options) {
    if (list_.more) {
        RunOptions rest = options;
        rest.continuesArena = list_.arena;
        rest.continues = list_.shown;
        StatementOutcome outcome;
        try {
            readResults(list_.statement, list_.word, &list_.p, rest, outcome, list_.p.traducere.parametri, true,
                        kCursorRows);
        } catch (...) {
            rollbackQuietly();
            clearList();
            throw;
        }
    }
    clearList();
    Result ended(exec("COMMIT"));
}

void PgConnection::clearList() {
    PQclear(std::exchange(list_.failed, nullptr));
    PQclear(std::exchange(list_.rows, nullptr));
    list_ = ListInSteps();
}

QByteArray PgConnection::fetchFrom(int rows) {
    return "FETCH FORWARD " + QByteArray::number(rows) + " FROM velmora_lista";
}

}  // namespace platform::db::detail
