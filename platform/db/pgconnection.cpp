// The session: opened, put on a company-year's schema, its time-outs, opened again once lost.
#include "platform/db/pgconnection.h"

#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"
#include "platform/db/pgdiagnostic.h"
#include "platform/db/pghandle.h"
#include "platform/db/pgintern.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <limits>
#include <libpq-fe.h>
#include <utility>

namespace platform::db::detail {

namespace {

std::atomic<int> connectionCounter{0};

QString quotedIdent(const QString &name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString catalogueSchema() { return QString::fromLatin1(pg::kSchemaCatalog); }

// A failed connection, its cause found out again with libpq (platform/db/pgdiagnostic.h).
Eroare openError(const QString &server, const QString &libpq) {
    return diagnosticConectare(server, libpq);
}

Eroare faraDrepturi(const QString &server, const QString &rol, const QString &baza) {
    return Eroare(err::EroareConectare,
                  QStringLiteral("Rolul %1 nu are acces la baza de date %2 de pe serverul %3. Cereti "
                                 "administratorului serverului sa ii dea acces (velmora-server grant-role).")
                      .arg(rol, baza, server),
                  kSursa);
}

Eroare legaturaPierduta(const QString &server, const QString &detail) {
    Eroare e(err::EroareConectare,
             QStringLiteral("Legatura cu serverul %1 s-a pierdut. Ce nu a fost salvat nu s-a scris; verificati "
                            "reteaua si incercati din nou.")
                 .arg(server),
             kSursa);
    e.Detaliu = detail;
    return e;
}

}  // namespace

Eroare pgEroare(const PGresult *res, const PGconn *conn, const QString &server, bool timedOut) {
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlstate = QString::fromLatin1(state ? state : "");
    const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    using erori::Incalcare;
    // 57P01..57P03: the server is shutting down or restarting and ended the session.
    if ((conn && PQstatus(conn) == CONNECTION_BAD) || sqlstate.startsWith(QLatin1String("08")) ||
        sqlstate.startsWith(QLatin1String("57P0")))
        return legaturaPierduta(server, message);
    if (sqlstate == QLatin1String("23505"))
        return erori::incalcare(Incalcare::Unicitate, message, kSursa);
    if (sqlstate == QLatin1String("23503"))
        return erori::incalcare(Incalcare::CheieStraina, message, kSursa);
    if (sqlstate == QLatin1String("23502"))
        return erori::incalcare(Incalcare::Nul, message, kSursa);
    if (sqlstate.startsWith(QLatin1String("23")))
        return erori::incalcare(Incalcare::Alta, message, kSursa);
    if (sqlstate == QLatin1String("P0001"))   // the server's own rules already speak to the user
        return Eroare(err::IncalcareIntegritate, message, kSursa);
    if (sqlstate == QLatin1String("57014")) {
        if (timedOut || message.contains(QLatin1String("statement timeout")))
            return erori::timpExpirat(kSursa);
        return erori::anulata(kSursa);
    }
    // A deadlock or a serialization failure keeps its SQLSTATE first in the detail: a short
    // transaction ended so is run again (esteConflictDeBlocare).
    if (sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("40001"))
        return erori::ocupat(sqlstate + QStringLiteral(": ") + message, kSursa);
    if (sqlstate == QLatin1String("55P03"))
        return erori::ocupat(message, kSursa);
    // 42501: the role may not do this; "Incercati din nou" would not help the user.
    if (sqlstate == QLatin1String("42501")) {
        Eroare e(err::EroareSql,
                 QStringLiteral("Serverul %1 a refuzat operatia: rolul cu care lucreaza programul nu are acest "
                                "drept. Cereti administratorului serverului drepturile (velmora-server grant-role).")
                     .arg(server),
                 kSursa);
        e.Detaliu = message;
        return e;
    }
    if (sqlstate == QLatin1String("22001"))
        return erori::preaLung(message, kSursa);
    if (sqlstate == QLatin1String("53100"))
        return erori::discPlin(message, kSursa);
    qWarning("PostgreSQL: %s %s", qPrintable(sqlstate), qPrintable(message));
    return erori::generala(message, kSursa);
}

PgConnection::~PgConnection() {
    close();
}

void PgConnection::open(const OpenRequest &request) {
    close();
    request_ = request;
    name_ = QStringLiteral("%1_%2").arg(request.connectionPrefix).arg(++connectionCounter);
    server_ = request.server.trimmed();
    registry_ = request.registry;
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(server_.toUtf8().constData(), &parseError);
    if (!options) {
        const Eroare e = openError(server_, QString::fromUtf8(parseError ? parseError : ""));
        PQfreemem(parseError);
        Eroare scris(err::EroareConectare,
                     QStringLiteral("Numele serverului %1 nu este scris corect.").arg(server_), kSursa);
        scris.Detaliu = e.Detaliu;
        throw scris;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    // QPSQL builds its own connection string from these; the rest of the conninfo follows as
    // its options. No password is ever written here: libpq's password file and service do it.
    QStringList extra;
    bool timeoutGiven = false;
    for (const PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host"))
            db_.setHostName(value);
        else if (key == QLatin1String("port"))
            db_.setPort(value.toInt());
        else if (key == QLatin1String("dbname"))
            db_.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            db_.setUserName(value);
        else if (key == QLatin1String("password"))
            db_.setPassword(value);
        else {
            QString v = value;
            v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
            extra << QStringLiteral("%1='%2'").arg(key, v);
            timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
        }
    }
    PQconninfoFree(options);
    if (!extra.join(QLatin1Char(' ')).contains(QLatin1String("application_name=")))
        extra << numeAplicatie();
    if (!timeoutGiven && request.connectTimeoutSeconds > 0)
        extra << QStringLiteral("connect_timeout=%1").arg(std::max(2, request.connectTimeoutSeconds));
    db_.setConnectOptions(extra.join(QLatin1Char(';')));
    try {
        if (!db_.open())
            throw openError(server_, db_.lastError().databaseText().isEmpty() ? db_.lastError().text()
                                                                             : db_.lastError().databaseText());
        conn_ = conexiuneLibpq(db_);
        letGo_ = false;
        if (!conn_)
            throw Eroare(err::EroareConectare, QStringLiteral("Driverul QPSQL nu ofera conexiunea PostgreSQL."),
                         kSursa);
        cachesGeneration_ = schemaGeneration.load();
        limits_ = RunLimits{};
        limits_.waitHook = request.waitHook;
        timeoutSet_ = -1;
        timeoutSetInTransaction_ = false;
        adminLimitsRead_ = false;
        readAdministratorLimits();
        // The program's statements are short, and a list wants its first page: compiling a
        // plan (the server does it above a cost any list over a large table reaches) costs tens
        // of milliseconds before the first row, and pays only over minutes of work. A statement
        // outside a write transaction (the heartbeat, a list's read) waits for another
        // session's lock no longer than a save does at the default command time-out; a write
        // transaction sets its own (begin).
        const QByteArray settings =
            "SET jit = off; SET lock_timeout = " + QByteArray::number(lockTimeoutMs(kDefaultCommandTimeout));
        Result set(exec(settings.constData()));
        if (PQresultStatus(set.get()) != PGRES_COMMAND_OK)
            throw serverError(set.get());
        loadSpellings();
        useCatalog(request.catalog);
    } catch (...) {
        close();
        throw;
    }
}

void PgConnection::useCatalog(const QString &catalog) {
    if (sessionLost() && !lostInTransaction_) {
        catalog_ = catalog;   // the new session opens on it
        reconnectIfLost();
        return;
    }
    const QString schema = catalog.isEmpty() ? catalogueSchema() : pg::numePg(catalog);
    const QByteArray name = schema.toUtf8();
    const char *values[] = {name.constData()};
    Result r(PQexecParams(conn_,
                          "SELECT has_schema_privilege(oid, 'USAGE'), current_user FROM pg_namespace WHERE nspname = $1",
                          1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw serverError(r.get());
    if (PQntuples(r.get()) == 0)
        throw Eroare(err::EroareConectare,
                     QStringLiteral("Baza de date %1 nu exista pe serverul %2.").arg(catalog, server_), kSursa);
    // A role the administrator has not yet been given its rights would find none of the tables
    // (the server skips a schema it may not use), and the user would read of a table that is
    // not there: say whose rights are missing, and who gives them.
    if (*PQgetvalue(r.get(), 0, 0) != 't')
        throw faraDrepturi(server_, QString::fromUtf8(PQgetvalue(r.get(), 0, 1)),
                           catalog.isEmpty() ? schema : catalog);
    schema_ = schema;
    catalog_ = catalog;
    setSearchPath();
}

void PgConnection::setSearchPath() {
    QString path = quotedIdent(schema_);
    if (schema_ != catalogueSchema())
        path += QStringLiteral(", ") + catalogueSchema();
    path += QStringLiteral(", public");
    Result r(exec(QStringLiteral("SET search_path TO %1").arg(path).toUtf8().constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw serverError(r.get());
    // Names in the kept statements were resolved on the former path.
    forgetPrepared();
    tables_.clear();
}

bool PgConnection::sessionLost() const {
    return awaitingServer_ || (conn_ && PQstatus(conn_) == CONNECTION_BAD);
}

Eroare PgConnection::lostError() const {
    return legaturaPierduta(server_, conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QString());
}

void PgConnection::reconnectIfLost() {
    if (!sessionLost())
        return;
    OpenRequest request = request_;
    request.catalog = catalog_;
    request.waitHook = limits_.waitHook;
    try {
        open(request);   // the former session's statements, settings and temporary tables went with it
    } catch (const Eroare &e) {
        awaitingServer_ = true;
        request_ = request;
        // A server with no free connection slot is there, and full: the administrator must raise
        // the limit its words name, which no waiting on this side mends.
        if (faraLocuriDeConectare(e))
            throw;
        // Still away: the same words as the loss itself, libpq's reason kept.
        throw legaturaPierduta(request.server, e.Detaliu.isEmpty() ? e.Descriere : e.Detaliu);
    }
}

void PgConnection::close() {
    awaitingServer_ = false;
    lostInTransaction_ = false;
    tableFunctionTypes_.clear();
    if (name_.isEmpty())
        return;
    clearList();
    if (conn_) {
        // A session closed in the middle of a list's pipeline ends its transaction by going.
        if (inTransaction() && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF)
            rollbackQuietly();
    }
    prepared_.clear();
    preparedIndex_.clear();
    tables_.clear();
    translations_.clear();
    conn_ = nullptr;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
}

PGresult *PgConnection::exec(const char *sql) {
    // Inside a transaction the answer is awaited as a statement's (drawn, given up); outside one
    // these are settings and the session's own housekeeping, as quick as a reading.
    if (!conn_ || !limits_.waitHook || PQtransactionStatus(conn_) != PQTRANS_INTRANS ||
        PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        return PQexec(conn_, sql);
    if (!PQsendQuery(conn_, sql))
        return PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
    AnswerWait wait = answerWait(true, AnswerWait::Kind::Droppable);
    awaitAnswer(wait);
    // The last result, as PQexec gives it.
    PGresult *last = nullptr;
    while (PGresult *r = PQgetResult(conn_)) {
        PQclear(last);
        last = r;
    }
    return last ? last : PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
}

std::vector<PgResult> PgConnection::inOneTripHere(const std::function<bool()> &send) {
    if (!limits_.waitHook || PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        return inOneTrip(conn_, send);
    AnswerWait wait = answerWait(true, AnswerWait::Kind::Droppable);
    return inOneTrip(conn_, send, [&] { awaitAnswer(wait); });
}

bool PgConnection::inTransaction() const {
    if (lostInTransaction_)
        return true;
    if (!conn_)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void PgConnection::rollbackQuietly() {
    if (lostInTransaction_) {
        lostInTransaction_ = false;   // the server undid it when the session ended
        return;
    }
    PQclear(exec("ROLLBACK"));
    forgetTimeoutSetInTransaction();
}

void PgConnection::setTimeout(int timeoutSeconds) {
    const int wanted = timeoutMs(timeoutSeconds);
    if (wanted == timeoutSet_)
        return;
    // A transaction the server has given up on refuses every SET; what may still run there (the
    // rollback) needs no time-out, and the statement after it sets the one it asks for.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        return;
    Result r(exec(QStringLiteral("SET statement_timeout = %1").arg(wanted).toUtf8().constData()));
    timeoutSet_ = PQresultStatus(r.get()) == PGRES_COMMAND_OK ? wanted : -1;
    timeoutSetInTransaction_ = inTransaction();
}

void PgConnection::deferTimeout(int timeoutSeconds) {
    const int wanted = timeoutMs(timeoutSeconds);
    timeoutDeferred_ = -1;
    if (wanted == timeoutSet_)
        return;
    if (PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        return setTimeout(timeoutSeconds);
    timeoutDeferred_ = timeoutSeconds > 0 ? timeoutSeconds : 0;
}

void PgConnection::sendDeferredTimeout() {
    if (timeoutDeferred_ >= 0)
        setTimeout(std::exchange(timeoutDeferred_, -1));
}

void PgConnection::forgetTimeoutSetInTransaction() {
    // A rollback takes back a SET made in its transaction, and only that one: a list's reading
    // rolled back (closed early) leaves the session's time-out as it was, with no SET again.
    if (timeoutSetInTransaction_)
        timeoutSet_ = -1;
    timeoutSetInTransaction_ = false;
    // A rollback to a savepoint may take back a lock_timeout shortened since: the next statement
    // of the transaction sets it again.
    lockTimeoutSent_ = std::numeric_limits<int>::max() / 2;
}

bool PgConnection::readyForReuse() {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return false;
    // Nothing is asked of the server while the program's definitions stay as they were: a list
    // waits for every round trip before its first row.
    const unsigned long now = schemaGeneration.load();
    if (now == cachesGeneration_)
        return true;
    cachesGeneration_ = now;
    tables_.clear();
    tableFunctionTypes_.clear();
    translations_.clear();
    if (prepared_.empty())
        return true;
    Result r(exec("DEALLOCATE ALL"));
    prepared_.clear();
    preparedIndex_.clear();
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK;
}

[[noreturn]] void PgConnection::fail(PGresult *res) {
    // A failure the server gave no reason for (no result, or a pipeline cut short): the session
    // may be gone with its last words unread; reading them tells the loss apart.
    if (!res || !PQresultErrorField(res, PG_DIAG_SQLSTATE))
        PQconsumeInput(conn_);
    const Eroare e = letGo_ ? erori::anulata(kSursa) : serverError(res);
    PQclear(res);
    if (inTransaction())
        forgetTimeoutSetInTransaction();   // a failed transaction ends in a rollback
    throw e;
}

void PgResultDeleter::operator()(pg_result *r) const { PQclear(r); }

std::vector<PgResult> inOneTrip(PGconn *conn, const std::function<bool()> &send, const std::function<void()> &await) {
    std::vector<Result> results;
    while (PGresult *r = PQgetResult(conn))
        PQclear(r);
    PQenterPipelineMode(conn);
    const bool sent = send() && PQpipelineSync(conn);
    // Each statement's result, a null after each, and the end of the pipeline.
    for (int idle = 0; sent && idle < 4 && PQstatus(conn) == CONNECTION_OK;) {
        if (await)
            await();
        PGresult *r = PQgetResult(conn);
        if (!r) {
            ++idle;
            continue;
        }
        idle = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        results.emplace_back(r);
    }
    PQexitPipelineMode(conn);
    return results;
}

}  // namespace platform::db::detail
