// The write transaction on a PostgreSQL session (see platform/db/scriere.h): no lock at its
// start, the server's own wait for the rows its statements lock, bounded by lock_timeout; a
// save's rows written by one statement in one round trip.
#include "platform/db/pgconnection.h"

#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"
#include "platform/db/pgintern.h"
#include "platform/db/procedureregistry.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace platform::db::detail {

namespace {

// The shorter of two limits in milliseconds, 0 standing for none.
int shorter(int a, int b) {
    if (a <= 0)
        return std::max(b, 0);
    return b > 0 ? std::min(a, b) : a;
}

// A little under the statement's own bound, so that a statement that spent its time waiting
// for another computer's rows says the database is busy, not that the command ran too long.
int lockUnder(int statementMs) {
    return statementMs > 0 ? std::max(1, statementMs - std::min(250, statementMs / 10)) : 0;
}

}  // namespace

void PgConnection::readAdministratorLimits() {
    // Read before the program sets either: what the role and the database give the session.
    Result r(PQexec(conn_, "SELECT current_setting('statement_timeout'), current_setting('lock_timeout'),"
                           " (SELECT setting FROM pg_settings WHERE name = 'statement_timeout'),"
                           " (SELECT setting FROM pg_settings WHERE name = 'lock_timeout'),"
                           " current_setting('default_transaction_read_only')"));
    adminStatementMs_ = 0;
    adminLockMs_ = 0;
    adminReadOnly_ = false;
    adminLimitsRead_ = false;
    lockTimeoutIsAdmins_ = false;
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
        throw serverError(r.get());
    // pg_settings gives them in milliseconds, whatever unit the administrator wrote.
    adminStatementMs_ = std::max(0, std::atoi(PQgetvalue(r.get(), 0, 2)));
    adminLockMs_ = std::max(0, std::atoi(PQgetvalue(r.get(), 0, 3)));
    adminReadOnly_ = qstrcmp(PQgetvalue(r.get(), 0, 4), "on") == 0;
    adminLimitsRead_ = true;
}

Eroare PgConnection::serverError(const PGresult *res) const {
    Eroare e = pgEroare(res, conn_, server_, false);
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QByteArray sqlstate(state ? state : "");
    const QByteArray message(primary ? primary : "");
    const auto ms = [](int value) { return value > 0 ? QStringLiteral(" (%1 ms)").arg(value) : QString(); };
    // The program never asks for a read-only transaction: a refused write is the default.
    if (sqlstate == "25006" && (adminReadOnly_ || !adminLimitsRead_)) {
        e.Numar = err::EroareSql;
        e.Descriere = QStringLiteral("Serverul %1 nu lasa rolul cu care lucreaza programul sa scrie: setarea "
                                     "default_transaction_read_only a rolului sau a bazei de date este pornita. Cereti "
                                     "administratorului serverului sa o scoata (ALTER ROLE ... RESET "
                                     "default_transaction_read_only).")
                          .arg(server_);
    } else if (sqlstate == "57014" && message.contains("statement timeout") &&
               (!adminLimitsRead_ || (adminStatementMs_ > 0 && (timeoutSet_ == adminStatementMs_ || timeoutSet_ < 0)))) {
        // Before the limits are read the program has set none: the one in force is the server's.
        e.Descriere += QStringLiteral(" Serverul %1 opreste comenzile mai devreme decat programul: setarea "
                                      "statement_timeout%2 a rolului sau a bazei de date. Cereti administratorului "
                                      "serverului sa o scoata sau sa o mareasca.")
                           .arg(server_, ms(adminStatementMs_));
    } else if (sqlstate == "55P03" && message.contains("lock timeout") &&
               (inTransaction() ? lockTimeoutIsAdmins_
                                : !adminLimitsRead_ ||
                                      (adminLockMs_ > 0 && adminLockMs_ < lockUnder(timeoutMs(kDefaultCommandTimeout))))) {
        e.Descriere += QStringLiteral(" Serverul %1 asteapta alt calculator mai putin decat programul: setarea "
                                      "lock_timeout%2 a rolului sau a bazei de date. Cereti administratorului "
                                      "serverului sa o scoata sau sa o mareasca.")
                           .arg(server_, ms(adminLockMs_));
    }
    return e;
}

int PgConnection::timeoutMs(int timeoutSeconds) const {
    return shorter(timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0, adminStatementMs_);
}

int PgConnection::lockTimeoutMs(int timeoutSeconds) const {
    return shorter(lockUnder(timeoutMs(timeoutSeconds)), adminLockMs_);
}

void PgConnection::begin(int timeoutSeconds, int lockWaitSeconds,
                         std::optional<std::chrono::steady_clock::time_point> actionStarted, bool withoutWaiting) {
    // A session lost inside a transaction stays so until its owner rolls back; one lost while
    // idle is opened again first, as for any statement.
    if (lostInTransaction_)
        throw lostError();
    reconnectIfLost();
    const int waitSeconds = lockWaitSeconds < 0 ? timeoutSeconds : shorter(timeoutSeconds, lockWaitSeconds);
    int lockMs = lockTimeoutMs(waitSeconds);
    lockWaitEnds_.reset();
    const auto now = std::chrono::steady_clock::now();
    if (actionStarted && lockMs > 0) {
        // A run again after a deadlock, or the action's next transaction, waits only for what
        // the action has left (at least a moment: 0 would be no limit at all).
        lockWaitEnds_ = *actionStarted + std::chrono::milliseconds(lockMs);
        lockMs = int(std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(*lockWaitEnds_ - now).count(), 1, lockMs));
    }
    if (withoutWaiting) {
        lockMs = 1;   // 0 would be no limit at all
        lockWaitEnds_.reset();
    }
    lockTimeoutSent_ = lockMs;
    const QByteArray setLock = "SET LOCAL lock_timeout = " + QByteArray::number(lockMs);
    const int programs = lockUnder(timeoutMs(waitSeconds));
    lockTimeoutIsAdmins_ = adminLockMs_ > 0 && (programs == 0 || adminLockMs_ < programs);
    // BEGIN and the transaction's lock wait go in one round trip. A server that does not answer
    // them is waited for as for any statement: drawn, and given up (nothing is written yet).
    AnswerWait wait = answerWait(true, AnswerWait::Kind::Droppable);
    const std::vector<Result> answers = inOneTrip(
        conn_,
        [&] {
            return PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                   PQsendQueryParams(conn_, setLock.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        },
        [&] { awaitAnswer(wait); });
    failIfDropped(wait);
    const PGresult *begun = !answers.empty() ? answers[0].get() : nullptr;
    const PGresult *set = answers.size() > 1 ? answers[1].get() : nullptr;
    const PGresult *failed = PQresultStatus(begun) != PGRES_COMMAND_OK ? begun
                             : PQresultStatus(set) != PGRES_COMMAND_OK   ? set
                                                                         : nullptr;
    if (!failed && begun && set)
        return;
    if (!begun)
        PQconsumeInput(conn_);   // a session already gone says so here
    const Eroare e = serverError(failed);
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
        rollbackQuietly();
    throw e;
}

int PgConnection::commit(StatementOutcome &outcome) {
    // The transaction's id goes out first, flushed on its own: a session lost before the
    // commit's answer leaves the server's word on it to be read back by that id.
    PQenterPipelineMode(conn_);
    const bool sent =
        PQsendQueryParams(conn_, "SELECT pg_current_xact_id_if_assigned()::text", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQsendFlushRequest(conn_) && PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQpipelineSync(conn_);
    // Drawn, never given up: a commit cancelled half-way may still have been made.
    AnswerWait wait = answerWait(true, AnswerWait::Kind::Committing);
    bool xidKnown = false;
    QByteArray xid;
    Result committed;
    if (sent) {
        awaitAnswer(wait);
        if (Result id{PQgetResult(conn_)}; PQresultStatus(id.get()) == PGRES_TUPLES_OK && PQntuples(id.get()) == 1) {
            xidKnown = true;
            xid = PQgetisnull(id.get(), 0, 0) ? QByteArray() : QByteArray(PQgetvalue(id.get(), 0, 0));
            PQgetResult(conn_);   // the end of its results
            awaitAnswer(wait);
            committed.reset(PQgetResult(conn_));
        } else {
            committed = std::move(id);
        }
    }
    endPipeline(true);   // the rest of the answer
    if (PQresultStatus(committed.get()) == PGRES_COMMAND_OK) {
        outcome.recordsAffected = outcome.recordsAffected < 0 ? 0 : outcome.recordsAffected;
        return 0;
    }
    // The server's own refusal (of the commit, or of the statement before it, when the commit
    // never ran): the transaction is not made, whether or not the session goes with it.
    const bool serverSaid = committed && PQresultErrorField(committed.get(), PG_DIAG_SQLSTATE);
    if (!sessionLost() || serverSaid)
        fail(committed.release());
    // No answer at all: the commit may or may not have been made.
    readBackCommit(xidKnown, xid);
    return 0;
}

void PgConnection::readBackCommit(bool xidKnown, const QByteArray &xid) {
    const QString detail = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    // The lost session's transaction is over either way: the server made it or undid it.
    lostInTransaction_ = false;
    const auto told = [&](const QString &text) {
        Eroare e(err::EroareConectare, text.arg(server_), kSursa);
        e.Detaliu = detail;
        return e;
    };
    const Eroare notWritten = told(QStringLiteral(
        "Legatura cu serverul %1 s-a pierdut la incheierea operatiei; serverul nu a pastrat-o: nimic nu s-a "
        "scris. Verificati reteaua si incercati din nou."));
    if (xidKnown && xid.isEmpty())
        throw notWritten;   // the transaction had written nothing
    const Eroare unknown = told(QStringLiteral(
        "Legatura cu serverul %1 s-a pierdut chiar la incheierea operatiei, iar serverul nu a putut spune daca "
        "a pastrat-o. Verificati daca s-a scris (redeschideti documentul sau lista) inainte de a o face din nou."));
    if (!xidKnown)
        throw unknown;
    // Asked on a new session for a moment: a server that had the commit still ends it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        QByteArray status;
        try {
            reconnectIfLost();
            const char *values[] = {xid.constData()};
            Result r(PQexecParams(conn_, "SELECT pg_xact_status($1::xid8)", 1, nullptr, values, nullptr, nullptr, 0));
            if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
                status = PQgetvalue(r.get(), 0, 0);
        } catch (const Eroare &) {
        }
        if (status == "committed")
            return;
        if (status == "aborted")
            throw notWritten;
        if (std::chrono::steady_clock::now() >= until)
            throw unknown;
        QThread::msleep(100);
    }
}

void PgConnection::keepLockWaitWithinAction() {
    if (!lockWaitEnds_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        return;
    // Each lock a statement sent now waits for may take the whole lock_timeout in force. Within
    // a short overrun of the action's end it stays (a fast transaction never sends a change, a
    // slow one at most one per overrun); past it the statement gets what the action has left.
    // The overrun is about the margin lockUnder keeps below the command time-out, so the busy
    // message still comes at it.
    constexpr auto Overrun = std::chrono::milliseconds(200);
    const auto now = std::chrono::steady_clock::now();
    if (now + std::chrono::milliseconds(lockTimeoutSent_) <= *lockWaitEnds_ + Overrun)
        return;
    const int left = int(std::clamp<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(*lockWaitEnds_ - now).count(), 1, lockTimeoutSent_));
    Result r(exec(("SET LOCAL lock_timeout = " + QByteArray::number(left)).constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(r.release());
    lockTimeoutSent_ = left;
}

bool PgConnection::runSeries(const QString &sql, const QList<QVariantList> &rows, const RunOptions &options,
                             const std::function<void(qsizetype)> &before,
                             const std::function<void(qsizetype, long)> &after) {
    if (lostInTransaction_ || !conn_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS || rows.isEmpty())
        return false;
    const QString word = firstWord(sql);
    if ((word != QLatin1String("INSERT") && word != QLatin1String("UPDATE") && word != QLatin1String("DELETE")) ||
        columnsFollowTheTable(sql) || sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive) ||
        pg::instructiuni(sql).size() != 1)
        return false;
    if (registry_)
        for (const auto &fn : registry_->tableFunctions())
            if (sql.contains(fn->name, Qt::CaseInsensitive))
                return false;
    try {
        LimitScope scope(limits_, options.timeoutSeconds, options.cancel);
        if (options.cancel && options.cancel->load())
            throw erori::anulata(kSursa);
        deferTimeout(options.timeoutSeconds);
        sendDeferredTimeout();
        keepLockWaitWithinAction();
        const Prepared *p = prepare(sql, false);
        const int count = p->traducere.parametri;
        PQenterPipelineMode(conn_);
        // Whatever stops the sending (a row's values, an observer, the session gone) is thrown
        // once the rows already sent are answered and the session is out of the pipeline.
        std::optional<Eroare> stopped;
        qsizetype sent = 0;
        try {
            for (; sent < rows.size(); ++sent) {
                const QVariantList &row = rows.at(sent);
                if (row.size() != count)
                    throw Eroare(err::EroareSql,
                                 QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.").arg(count).arg(row.size()),
                                 kSursa);
                before(sent);
                const Valori valori(row, 0, count);
                if (!PQsendQueryPrepared(conn_, p->name.constData(), count, valori.pointeri.data(), nullptr, nullptr, 0)) {
                    PQconsumeInput(conn_);   // a session already gone says so here
                    throw pgEroare(nullptr, conn_, server_, false);
                }
            }
        } catch (const Eroare &e) {
            stopped = e;
        }
        PQpipelineSync(conn_);
        AnswerWait wait = answerWait(true, AnswerWait::Kind::Droppable);
        // Each row's answer (the first refused one, then the rest only reported aborted), a
        // null after each, and the end of the pipeline.
        std::vector<long> changed;
        changed.reserve(std::size_t(sent));
        PGresult *failed = nullptr;
        bool ended = false;
        for (int idle = 0; idle < 4 && PQstatus(conn_) == CONNECTION_OK;) {
            awaitAnswer(wait);
            PGresult *r = PQgetResult(conn_);
            if (!r) {
                ++idle;
                continue;
            }
            idle = 0;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                ended = true;
                break;
            }
            if (status == PGRES_COMMAND_OK && !failed) {
                changed.push_back(std::atol(PQcmdTuples(r)));
                PQclear(r);
            } else if (!failed && status != PGRES_PIPELINE_ABORTED) {
                failed = r;
            } else {
                PQclear(r);
            }
        }
        PQexitPipelineMode(conn_);
        for (std::size_t i = 0; i < changed.size(); ++i)
            after(qsizetype(i), changed[i]);
        if (failed || !ended)
            fail(failed);
        if (stopped)
            throw *stopped;
        if (wait.givenUp)   // answered before the cancel reached it: given up all the same
            throw erori::anulata(kSursa);
        if (qsizetype(changed.size()) != sent)
            fail(nullptr);
    } catch (...) {
        if (sessionLost())
            lostInTransaction_ = true;
        throw;
    }
    return true;
}

}  // namespace platform::db::detail
