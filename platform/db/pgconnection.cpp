#include "platform/db/pgconnection.h"

#include "platform/db/adoconstants.h"
#include "platform/db/dbvalues.h"
#include "platform/db/erorimotor.h"
#include "platform/db/pgdiagnostic.h"
#include "platform/db/pgtipuri.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/rowreader.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <thread>
#include <utility>

namespace platform::db::detail {

namespace {

const QString kSursa = QStringLiteral("PostgreSQL");
constexpr int kPreparedKept = 96;
std::atomic<int> connectionCounter{0};
// Raised by every definition (CREATE, ALTER, DROP) a session of this program runs: a kept
// session that was idle meanwhile forgets its statements and the tables it looked up.
std::atomic<unsigned long> schemaGeneration{0};

using Result = PgResult;

// The names as the table definitions spelled them, when the server keeps them.
const char *const kSpellings =
    "SELECT nume, scris FROM public.velmora_nume_scrise WHERE to_regclass('public.velmora_nume_scrise') IS NOT NULL";

// ---- values ----

// A text value as libpq sends it: up to its first NUL, which PostgreSQL's text cannot hold. One
// with a NUL is refused, never stored shorter than it was saved.
QByteArray textFaraNul(const QString &text) {
    if (text.contains(QChar(0)))
        throw Eroare(err::EroareSql,
                     QStringLiteral("Textul \"%1\" contine un caracter nul, pe care serverul nu il poate pastra. "
                                    "Stergeti caracterul si incercati din nou.")
                         .arg(QString(text).replace(QChar(0), QChar(0x2400)).left(60)),
                     kSursa);
    return text.toUtf8();
}

// The values of one statement as libpq takes them: text, type left to the server.
struct Valori {
    std::vector<QByteArray> texte;
    std::vector<const char *> pointeri;

    Valori(const QVariantList &values, qsizetype first, int count) {
        texte.resize(std::size_t(count));
        pointeri.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            bool nul = false;
            texte[std::size_t(i)] = text(values.at(first + i), &nul);
            pointeri[std::size_t(i)] = nul ? nullptr : texte[std::size_t(i)].constData();
        }
    }

    // Dates go as "yyyy-MM-dd" (and " HH:mm:ss"), booleans as 1 / 0, as on SQLite.
    static QByteArray text(const QVariant &value, bool *nul) {
        const QVariant v = toStorageValue(value);
        if (!v.isValid() || v.isNull()) {
            *nul = true;
            return {};
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            return textFaraNul(v.toString());
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(v.toDouble(), 'g', 17);
        case QMetaType::Bool:
            return v.toBool() ? "1" : "0";
        case QMetaType::QByteArray:
            return "\\x" + v.toByteArray().toHex();
        default:
            return textFaraNul(v.toString());
        }
    }
};

// ---- result columns ----

enum class Fel : char { Intreg, Boolean, Real, Binar, Text };

Fel felDupaTip(unsigned oid) {
    switch (oid) {
    case pgoid::Int2:
    case pgoid::Int4:
    case pgoid::Int8:
    case pgoid::Oid:
        return Fel::Intreg;
    case pgoid::Bool:
        return Fel::Boolean;
    case pgoid::Float4:
    case pgoid::Float8:
    case pgoid::Numeric:
        return Fel::Real;
    case pgoid::Bytea:
        return Fel::Binar;
    default:
        return Fel::Text;
    }
}

// The ad* type of a result column, and the declared size of a text column.
int adTip(unsigned oid, int modificator, long *definedSize) {
    *definedSize = 0;
    switch (oid) {
    case pgoid::Bool:
        return adBoolean;
    case pgoid::Int2:
        return adSmallInt;
    case pgoid::Int4:
        return adInteger;
    case pgoid::Int8:
    case pgoid::Oid:
        return adBigInt;
    case pgoid::Float4:
    case pgoid::Float8:
        return adDouble;
    case pgoid::Numeric:
        return adNumeric;
    case pgoid::Bytea:
        return adLongVarBinary;
    case pgoid::Date:
    case pgoid::Time:
    case pgoid::Timestamp:
    case pgoid::Timestamptz:
        return adDBTimeStamp;
    case pgoid::Bpchar:
    case pgoid::Varchar:
        if (modificator > 4)
            *definedSize = modificator - 4;
        return oid == pgoid::Bpchar ? adWChar : adVarWChar;
    default:
        return adVarWChar;   // text, citext and every other type read as text
    }
}

// Copies row `r` of `res` into row `row` of the block, the columns in `source` order.
void packRow(const PGresult *res, int r, CellBlock &b, int row, CellPacker &packer, const std::vector<int> &source,
             const std::vector<Fel> &feluri) {
    const int n = int(source.size());
    for (int i = 0; i < n; ++i) {
        const int c = source[std::size_t(i)];
        const std::size_t cell = b.cell(row, i);
        if (PQgetisnull(res, r, c)) {
            packer.putNull(b, cell);
            continue;
        }
        const char *v = PQgetvalue(res, r, c);
        switch (feluri[std::size_t(c)]) {
        case Fel::Intreg:
            packer.putInteger(b, cell, std::strtoll(v, nullptr, 10));
            break;
        case Fel::Boolean:
            packer.putInteger(b, cell, *v == 't' ? 1 : 0);
            break;
        case Fel::Real:
            packer.putReal(b, cell, std::strtod(v, nullptr));
            break;
        case Fel::Binar: {
            std::size_t size = 0;
            unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &size);
            packer.putBlob(b, cell, reinterpret_cast<const char *>(bytes), size);
            PQfreemem(bytes);
            break;
        }
        case Fel::Text:
            packer.putText(b, cell, i, v, std::size_t(PQgetlength(res, r, c)));
            break;
        }
    }
}

// ---- statements ----

QString firstWord(const QString &statement) {
    static const QRegularExpression word(QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*|/\\*.*?\\*/\\s*)*([A-Za-z]+)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = word.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Statements the server keeps prepared; the rest (definitions, transaction control, SET) run
// once as they come.
bool preparable(const QString &word) {
    return word == QLatin1String("SELECT") || word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") ||
           word == QLatin1String("DELETE") || word == QLatin1String("WITH") || word == QLatin1String("VALUES");
}

// A statement whose columns are the table's as they are now ("SELECT *", "t.*", "RETURNING *"):
// the server would refuse a kept one once a column is added, so it is planned anew each time.
bool columnsFollowTheTable(const QString &statement) {
    static const QRegularExpression star(
        QStringLiteral("\\b(SELECT\\s+(DISTINCT\\s+)?|RETURNING\\s+)\\*|\\.\\s*\\*|,\\s*\\*"),
        QRegularExpression::CaseInsensitiveOption);
    return star.match(statement).hasMatch();
}

bool controlsTransaction(const QString &word) {
    return word == QLatin1String("COMMIT") || word == QLatin1String("ROLLBACK") || word == QLatin1String("END") ||
           word == QLatin1String("BEGIN") || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE") ||
           word == QLatin1String("ABORT");
}

bool changesSchema(const QString &word) {
    return word == QLatin1String("CREATE") || word == QLatin1String("ALTER") || word == QLatin1String("DROP");
}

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
        const QVariant v = db_.driver() ? db_.driver()->handle() : QVariant();
        // The driver names the type by its struct ("pg_conn*") or by libpq's typedef.
        const bool pgconn = v.isValid() && (qstrcmp(v.typeName(), "pg_conn*") == 0 || qstrcmp(v.typeName(), "PGconn*") == 0);
        if (!pgconn || !*static_cast<PGconn *const *>(v.constData()))
            throw Eroare(err::EroareConectare, QStringLiteral("Driverul QPSQL nu ofera conexiunea PostgreSQL."),
                         kSursa);
        conn_ = *static_cast<PGconn *const *>(v.constData());
        cachesGeneration_ = schemaGeneration.load();
        limits_ = RunLimits{};
        limits_.waitHook = request.waitHook;
        timeoutSet_ = -1;
        timeoutSetInTransaction_ = false;
        // The program's statements are short, and a list wants its first page: compiling a
        // plan (the server does it above a cost any list over a large table reaches) costs tens
        // of milliseconds before the first row, and pays only over minutes of work.
        Result jit(exec("SET jit = off"));
        if (PQresultStatus(jit.get()) != PGRES_COMMAND_OK)
            throw pgEroare(jit.get(), conn_, server_, false);
        readAdministratorLimits();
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
        throw pgEroare(r.get(), conn_, server_, false);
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
        throw pgEroare(r.get(), conn_, server_, false);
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
    return PQexec(conn_, sql);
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

void PgConnection::planAhead(const QString &sql, const QVariantList &values) {
    if (!conn_ || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return;
    const QString word = firstWord(sql);
    if (word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
        return;
    if (registry_ && registry_->namesTableFunction(sql))
        return;
    const pg::Traducere &t = translated(sql);
    if (t.parametri != values.size())
        return;
    const Valori valori(values, 0, t.parametri);
    // Declared as the list declares it, so the plan is the one the list gets; never fetched.
    const QByteArray declare = "DECLARE velmora_lista NO SCROLL CURSOR FOR " + t.text.toUtf8();
    PQclear(exec("BEGIN"));
    Result declared(PQexecParams(conn_, declare.constData(), t.parametri, nullptr, valori.pointeri.data(), nullptr,
                                 nullptr, 0));
    if (PQresultStatus(declared.get()) == PGRES_COMMAND_OK) {
        // The tables its columns come from are looked up too: the first list on this session
        // otherwise asks for them (and for the names' spellings) between its first batch and
        // its first page, two round trips more before the user sees a row.
        Result d(PQdescribePortal(conn_, "velmora_lista"));
        for (int c = 0; PQresultStatus(d.get()) == PGRES_COMMAND_OK && c < PQnfields(d.get()); ++c)
            table(PQftable(d.get(), c), true, PQftablecol(d.get(), c));
    }
    rollbackQuietly();
}

void PgConnection::forgetPrepared() {
    if (prepared_.empty())
        return;
    // In a failed transaction the server refuses even this; the names are never used again.
    PQclear(exec("DEALLOCATE ALL"));
    prepared_.clear();
    preparedIndex_.clear();
}

[[noreturn]] void PgConnection::fail(PGresult *res) {
    // A failure the server gave no reason for (no result, or a pipeline cut short): the session
    // may be gone with its last words unread; reading them tells the loss apart.
    if (!res || !PQresultErrorField(res, PG_DIAG_SQLSTATE))
        PQconsumeInput(conn_);
    const Eroare e = pgEroare(res, conn_, server_, false);
    PQclear(res);
    if (inTransaction())
        forgetTimeoutSetInTransaction();   // a failed transaction ends in a rollback
    throw e;
}

PgConnection::Prepared *PgConnection::prepare(const QString &text, bool rowKeyWanted) {
    const Key key(text, rowKeyWanted);
    if (const auto found = preparedIndex_.find(key); found != preparedIndex_.end()) {
        prepared_.splice(prepared_.begin(), prepared_, found.value());
        return &prepared_.front().second;
    }
    Prepared p;
    p.traducere = pg::traduce(text);
    const int parametri = p.traducere.parametri;
    const bool guard = inTransaction();
    // The statement prepared and described in one round trip. Inside a transaction it has a
    // savepoint of its own, sent with it: a statement refused as written (an unknown table or
    // column) must leave the caller's transaction as one refused when run does. Answers the
    // description, or the failure with the savepoint rolled back.
    const auto tryPrepare = [&](const QString &statement, const QByteArray &savepoint, bool describe) {
        p.name = "velmora_" + QByteArray::number(++nextStatement_);
        const QByteArray sql = statement.toUtf8();
        const QByteArray open = "SAVEPOINT " + savepoint;
        const QByteArray release = "RELEASE SAVEPOINT " + savepoint;
        std::vector<Result> answers = inOneTrip(conn_, [&] {
            return (!guard || PQsendQueryParams(conn_, open.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) &&
                   PQsendPrepare(conn_, p.name.constData(), sql.constData(), parametri, nullptr) &&
                   (!describe || PQsendDescribePrepared(conn_, p.name.constData())) &&
                   (!guard || PQsendQueryParams(conn_, release.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        });
        const std::size_t expected = (guard ? 3 : 1) + (describe ? 1 : 0);
        for (Result &answer : answers)
            if (PQresultStatus(answer.get()) != PGRES_COMMAND_OK) {
                if (guard && PQtransactionStatus(conn_) == PQTRANS_INERROR)
                    PQclear(exec(("ROLLBACK TO SAVEPOINT " + savepoint + "; " + release).constData()));
                return std::pair(false, std::move(answer));
            }
        if (answers.size() != expected)
            return std::pair(false, Result());   // the session failed on the way
        return std::pair(true, describe ? std::move(answers[guard ? 2 : 1]) : Result());
    };
    const bool describes = firstWord(p.traducere.text) != QLatin1String("INSERT");
    Result description;
    if (rowKeyWanted && mayAddRowKey(p.traducere.text)) {
        // A reading that writes back gets the row's ctid as its first column, when that names one
        // row of one table; a failed try must not spoil the caller's transaction.
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString keyed = p.traducere.text;
        keyed.insert(select.match(keyed).capturedEnd(), QStringLiteral("ctid, "));
        auto [ok, d] = tryPrepare(keyed, "velmora_cheie", true);
        if (ok) {
            const unsigned table = PQftable(d.get(), 0);
            ok = table != 0;
            for (int c = 1; ok && c < PQnfields(d.get()); ++c)
                ok = PQftable(d.get(), c) == 0 || PQftable(d.get(), c) == table;
            if (!ok)
                PQclear(exec(("DEALLOCATE " + p.name).constData()));
        }
        if (ok) {
            p.rowKey = true;
            p.sent = keyed;
            description = std::move(d);
        }
    }
    if (!p.rowKey) {
        p.sent = p.traducere.text;
        auto [ok, d] = tryPrepare(p.traducere.text, "velmora_pregatire", describes);
        if (!ok)
            fail(d.release());
        description = std::move(d);
    }
    // The tables its columns come from are looked up now (all in one round trip): while rows
    // stream in, the session can run nothing else.
    if (description) {
        QList<unsigned> origins;
        for (int c = 0; c < PQnfields(description.get()); ++c)
            origins << PQftable(description.get(), c);
        lookUp(origins);
    }
    prepared_.emplace_front(key, std::move(p));
    preparedIndex_.insert(key, prepared_.begin());
    if (int(prepared_.size()) > kPreparedKept) {
        PQclear(exec(("DEALLOCATE " + prepared_.back().second.name).constData()));
        preparedIndex_.remove(prepared_.back().first);
        prepared_.pop_back();
    }
    return &prepared_.front().second;
}

const pg::Traducere &PgConnection::translated(const QString &text) {
    if (const auto found = translations_.constFind(text); found != translations_.cend())
        return found.value();
    if (translations_.size() >= kPreparedKept)
        translations_.clear();
    return translations_.insert(text, pg::traduce(text)).value();
}

void PgConnection::loadSpellings() {
    takeSpellings(Result(exec(kSpellings)).get());
}

void PgConnection::takeSpellings(const PGresult *r) {
    spellings_.clear();
    spellingsKept_ = PQresultStatus(r) == PGRES_TUPLES_OK;
    for (int i = 0; spellingsKept_ && i < PQntuples(r); ++i)
        spellings_.insert(QString::fromUtf8(PQgetvalue(r, i, 0)), QString::fromUtf8(PQgetvalue(r, i, 1)));
}

void PgConnection::keepSpellings(const pg::Traducere &definition) {
    if (!spellingsKept_)
        return;
    QStringList names;
    QStringList written;
    const QHash<QString, QString> declared = pg::numeDeclarate(definition);
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        names << it.key();
        written << it.value();
        spellings_.insert(it.key(), it.value());
    }
    if (names.isEmpty())
        return;
    // Two text arrays: one statement whatever the number of names.
    const auto array = [](const QStringList &l) {
        QStringList q;
        for (QString v : l)
            q << QLatin1Char('"') + v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                     QLatin1Char('"');
        return (QLatin1Char('{') + q.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
    };
    const QByteArray a = array(names);
    const QByteArray b = array(written);
    const char *values[] = {a.constData(), b.constData()};
    PQclear(PQexecParams(conn_,
                         "INSERT INTO public.velmora_nume_scrise (nume, scris) "
                         "SELECT * FROM unnest($1::text[], $2::text[]) ON CONFLICT (nume) DO NOTHING",
                         2, nullptr, values, nullptr, nullptr, 0));
}

void PgResultDeleter::operator()(pg_result *r) const { PQclear(r); }

std::vector<PgResult> inOneTrip(PGconn *conn, const std::function<bool()> &send) {
    std::vector<Result> results;
    while (PGresult *r = PQgetResult(conn))
        PQclear(r);
    PQenterPipelineMode(conn);
    const bool sent = send() && PQpipelineSync(conn);
    // Each statement's result, a null after each, and the end of the pipeline.
    for (int idle = 0; sent && idle < 4 && PQstatus(conn) == CONNECTION_OK;) {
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

namespace {
std::atomic<int> listLookups{0};
}

int lookupsBeforeFirstPage() { return listLookups.load(); }

const PgConnection::Table *PgConnection::table(unsigned oid, bool lookUp, int column) {
    if (oid == 0)
        return nullptr;
    const auto found = tables_.constFind(oid);
    if (found != tables_.cend() && (column <= 0 || found->columns.contains(column) || !lookUp))
        return &found.value();
    if (!lookUp || PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        return nullptr;
    tables_.remove(oid);   // known without that column: another connection has changed it
    this->lookUp({oid});
    const auto looked = tables_.constFind(oid);
    return looked != tables_.cend() ? &looked.value() : nullptr;
}

void PgConnection::lookUp(const QList<unsigned> &oids) {
    QList<unsigned> unknown;
    for (const unsigned oid : oids)
        if (oid != 0 && !tables_.contains(oid) && !unknown.contains(oid))
            unknown << oid;
    // Not while a pipeline is open (a statement's answer being read): the statement's
    // preparing looked its tables up.
    if (unknown.isEmpty() || PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        return;
    lookups_ += int(unknown.size());
    QByteArray array = "{";
    for (qsizetype i = 0; i < unknown.size(); ++i)
        array += (i > 0 ? "," : "") + QByteArray::number(unknown.at(i));
    array += '}';
    // Tables not seen yet, or changed by another connection since: their columns anew, and the
    // spellings their definitions left, in one round trip whatever their number.
    const char *values[] = {array.constData()};
    std::vector<Result> answers = inOneTrip(conn_, [&] {
        return PQsendQueryParams(conn_, kSpellings, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
               PQsendQueryParams(conn_,
                                 "SELECT c.oid, n.nspname, c.relname, a.attnum, a.attname FROM pg_class c "
                                 "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                 "WHERE c.oid = ANY ($1::oid[])",
                                 1, nullptr, values, nullptr, nullptr, 0);
    });
    if (answers.size() != 2)
        return;
    takeSpellings(answers[0].get());
    const PGresult *r = answers[1].get();
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i) {
        Table &t = tables_[unsigned(std::strtoul(PQgetvalue(r, i, 0), nullptr, 10))];
        t.schema = QString::fromUtf8(PQgetvalue(r, i, 1));
        t.name = QString::fromUtf8(PQgetvalue(r, i, 2));
        t.columns.insert(std::atoi(PQgetvalue(r, i, 3)), QString::fromUtf8(PQgetvalue(r, i, 4)));
    }
}

std::vector<ColumnInfo> PgConnection::describe(const PGresult *res, const pg::Traducere &t, bool rowKey, bool lookUp) {
    const int n = PQnfields(res);
    std::vector<ColumnInfo> columns(static_cast<std::size_t>(n));
    if (lookUp) {
        QList<unsigned> origins;
        for (int c = 0; c < n; ++c)
            origins << PQftable(res, c);
        this->lookUp(origins);
    }
    for (int c = 0; c < n; ++c) {
        ColumnInfo &info = columns[std::size_t(c)];
        info.type = adTip(PQftype(res, c), PQfmod(res, c), &info.definedSize);
        if (const Table *origin = table(PQftable(res, c), lookUp, PQftablecol(res, c))) {
            const QString column = origin->columns.value(PQftablecol(res, c));
            if (!column.isEmpty()) {
                info.baseDatabase = origin->schema;
                info.baseTable = origin->name;
                info.baseColumn = column;
            }
        }
        // After the origin: looking a table up brings the spellings its definition left. A
        // column the statement computes without naming it takes its text, as on SQLite.
        const QString reported = QString::fromUtf8(PQfname(res, c));
        const QString computed = t.titluCalculat(rowKey ? c - 1 : c, rowKey ? n - 1 : n);
        info.name = !computed.isEmpty() ? computed : t.numeScrise.value(reported, spellings_.value(reported, reported));
    }
    if (rowKey && n > 0) {
        ColumnInfo &key = columns.front();
        key.hidden = true;
        key.name = QStringLiteral("ctid");
        if (const Table *origin = table(PQftable(res, 0), lookUp)) {
            key.baseDatabase = origin->schema;
            key.baseTable = origin->name;
        }
        key.baseColumn = QStringLiteral("ctid");
        key.type = adVarWChar;
        // The store keeps hidden columns last.
        std::rotate(columns.begin(), columns.begin() + 1, columns.end());
    }
    return columns;
}

StatementOutcome PgConnection::run(const QString &sql, const QVariantList &values, const RunOptions &options) {
    if (lostInTransaction_) {
        if (firstWord(sql) != QLatin1String("ROLLBACK"))
            throw lostError();
        lostInTransaction_ = false;   // the server undid it when the session ended
        return {};
    }
    reconnectIfLost();
    const bool wasInTransaction = inTransaction();
    try {
        return runOnSession(sql, values, options);
    } catch (...) {
        if (wasInTransaction && sessionLost())
            lostInTransaction_ = true;
        throw;
    }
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
        // Each row's answer (the first refused one, then the rest only reported aborted), a
        // null after each, and the end of the pipeline.
        std::vector<long> changed;
        changed.reserve(std::size_t(sent));
        PGresult *failed = nullptr;
        bool ended = false;
        for (int idle = 0; idle < 4 && PQstatus(conn_) == CONNECTION_OK;) {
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
        if (qsizetype(changed.size()) != sent)
            fail(nullptr);
    } catch (...) {
        if (sessionLost())
            lostInTransaction_ = true;
        throw;
    }
    return true;
}

StatementOutcome PgConnection::runOnSession(const QString &sql, const QVariantList &values, const RunOptions &options) {
    LimitScope scope(limits_, options.timeoutSeconds, options.cancel);
    if (options.cancel && options.cancel->load())
        throw erori::anulata(kSursa);
    QVariantList bound = values;
    const QString text = registry_ ? placeTableFunctions(sql, bound) : sql;
    deferTimeout(options.timeoutSeconds);
    StatementOutcome outcome;
    qsizetype next = 0;
    if (preparedIndex_.contains(Key(text, options.addRowKey))) {
        next = runOne(text, options.addRowKey, bound, next, options, outcome);   // kept: one statement
    } else {
        for (const QString &statement : pg::instructiuni(text))
            next += runOne(statement, options.addRowKey && !outcome.rows, bound, next, options, outcome);
    }
    if (next != bound.size())
        throw Eroare(err::EroareSql,
                     QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.").arg(next).arg(bound.size()),
                     kSursa);
    return outcome;
}

int PgConnection::runOne(const QString &statement, bool rowKeyWanted, const QVariantList &values, qsizetype first,
                         const RunOptions &options, StatementOutcome &outcome) {
    const QString word = firstWord(statement);
    const bool viaPrepared = preparable(word) && !columnsFollowTheTable(statement);
    // A progressive reading goes row by row (single-row mode); any other whole. A walked one
    // too: the walker may run statements of its own on this session between rows.
    const bool rowByRow = bool(options.feed);
    // A list read progressively on a session with no transaction open goes through a cursor: the
    // planner then takes the plan that gives the first rows soonest (the index in the list's
    // order), where a plain statement gets the one that gives all rows soonest (the whole table
    // read and sorted before the first row goes out). A "SELECT *" list too: its cursor plans
    // the text anew each time, as such a statement must be; only one that adds the row key goes
    // through a statement kept on the server, which a "SELECT *" cannot be.
    const bool throughCursor = rowByRow && !options.eachRow && (viaPrepared || !rowKeyWanted) &&
                               (word == QLatin1String("SELECT") || word == QLatin1String("WITH")) &&
                               PQtransactionStatus(conn_) == PQTRANS_IDLE;
    Prepared once;
    Prepared *p = nullptr;
    if (throughCursor && !rowKeyWanted) {
        // The cursor's DECLARE plans the text itself, and its rows name their tables: a
        // statement kept on the server would only cost round trips before the first row.
        once.traducere = translated(statement);
        once.sent = once.traducere.text;
        p = &once;
    } else if (viaPrepared) {
        p = prepare(statement, rowKeyWanted);
    } else {
        once.traducere = pg::traduce(statement);
        p = &once;
    }
    const int count = p->traducere.parametri;
    if (first + count > values.size())
        throw Eroare(err::EroareSql,
                     QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.")
                         .arg(first + count)
                         .arg(values.size()),
                     kSursa);
    const Valori valori(values, first, count);
    const QByteArray translated = viaPrepared ? QByteArray() : p->traducere.text.toUtf8();
    const auto send = [&] {
        return viaPrepared
                   ? PQsendQueryPrepared(conn_, p->name.constData(), count, valori.pointeri.data(), nullptr, nullptr, 0)
                   : PQsendQueryParams(conn_, translated.constData(), count, nullptr, valori.pointeri.data(), nullptr,
                                       nullptr, 0);
    };
    // Inside a transaction a failed statement must leave the transaction as it was (as on
    // SQLite), where PostgreSQL would refuse everything up to the rollback: the statement runs
    // inside a savepoint, sent with it in one round trip, and a time-out change goes before.
    // A save's row needs no savepoint (see Legatura::ScriereInSerie), unless its time-out
    // changes: the change then rides in the savepoint's round trip rather than in one of its own.
    const bool guarded = !throughCursor && !rowByRow && !options.eachRow &&
                         PQtransactionStatus(conn_) == PQTRANS_INTRANS && !controlsTransaction(word) &&
                         (!options.withoutSavepoint || timeoutDeferred_ >= 0);
    const int timeoutSent = guarded ? std::exchange(timeoutDeferred_, -1) : -1;
    sendDeferredTimeout();
    if (throughCursor)
        return readThroughCursor(statement, word, p, valori.pointeri.data(), options, outcome);
    if (guarded) {
        PQenterPipelineMode(conn_);
        if (timeoutSent >= 0) {
            const QByteArray set = "SET statement_timeout = " + QByteArray::number(timeoutMs(timeoutSent));
            PQsendQueryParams(conn_, set.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            timeoutSet_ = -1;   // known again once the server has answered
        }
        PQsendQueryParams(conn_, "SAVEPOINT velmora_instructiune", 0, nullptr, nullptr, nullptr, nullptr, 0);
    }
    if (!send()) {
        PQconsumeInput(conn_);   // a session already gone says so here
        const Eroare e = pgEroare(nullptr, conn_, server_, false);
        if (guarded)
            endPipeline(false);
        throw e;
    }
    if (guarded) {
        PQsendQueryParams(conn_, "RELEASE SAVEPOINT velmora_instructiune", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn_);
        if (timeoutSent >= 0) {
            PGresult *set = PQgetResult(conn_);
            PQgetResult(conn_);   // the end of the SET's results
            if (PQresultStatus(set) != PGRES_COMMAND_OK) {
                endPipeline(false);
                fail(set);
            }
            PQclear(set);
            timeoutSet_ = timeoutMs(timeoutSent);
            timeoutSetInTransaction_ = true;
        }
        PGresult *savepoint = PQgetResult(conn_);
        PQgetResult(conn_);   // the end of the savepoint's results
        if (PQresultStatus(savepoint) == PGRES_FATAL_ERROR) {
            // The session failed before the statement ran (the server ended it): the statement
            // is only reported aborted, the savepoint's error says why.
            endPipeline(false);
            fail(savepoint);
        }
        PQclear(savepoint);
    }
    if (rowByRow)
        PQsetSingleRowMode(conn_);
    if (!guarded)
        return readResults(statement, word, p, options, outcome, count, rowByRow, 0);
    try {
        const int taken = readResults(statement, word, p, options, outcome, count, rowByRow, 0);
        endPipeline(true);
        return taken;
    } catch (...) {
        endPipeline(false);
        throw;
    }
}

int PgConnection::readThroughCursor(const QString &statement, const QString &word, Prepared *p, const char *const *values,
                                    const RunOptions &options, StatementOutcome &outcome) {
    // A cursor lives in a transaction; this one only reads, and ends with the reading. BEGIN,
    // DECLARE and the first FETCH go in one round trip: the first block waits for no other.
    const int count = p->traducere.parametri;
    const QByteArray declare = "DECLARE velmora_lista NO SCROLL CURSOR FOR " + p->sent.toUtf8();
    const int firstRows = options.firstBlockSize();
    const QByteArray fetch = fetchFrom(firstRows);
    PQenterPipelineMode(conn_);
    const bool sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                      PQsendQueryParams(conn_, declare.constData(), count, nullptr, values, nullptr, nullptr, 0) &&
                      PQsendQueryParams(conn_, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                      PQpipelineSync(conn_);
    PGresult *failed = nullptr;
    PGresult *rows = nullptr;
    if (sent) {
        // Each statement's result, a null after each, and the end of the pipeline.
        for (int idle = 0; idle < 4 && PQstatus(conn_) == CONNECTION_OK;) {
            PGresult *r = PQgetResult(conn_);
            if (!r) {
                ++idle;
                continue;
            }
            idle = 0;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (!failed && (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE))
                failed = r;
            else if (!failed && !rows && status == PGRES_TUPLES_OK)
                rows = r;
            else
                PQclear(r);
        }
    } else {
        PQconsumeInput(conn_);   // a session already gone says so here
    }
    PQexitPipelineMode(conn_);
    if (failed || !rows) {
        PQclear(rows);
        rollbackQuietly();
        fail(failed);
    }
    try {
        readResults(statement, word, p, options, outcome, count, true, firstRows, rows);
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    Result ended(exec("COMMIT"));
    return count;
}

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

void PgConnection::endPipeline(bool succeeded) {
    // The release's result (refused when the statement failed), then the end of the pipeline.
    for (int idle = 0; idle < 4 && PQstatus(conn_) == CONNECTION_OK;) {
        PGresult *r = PQgetResult(conn_);
        if (!r) {
            ++idle;   // between the results of two statements; never more than a few in a row
            continue;
        }
        idle = 0;
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end)
            break;
    }
    PQexitPipelineMode(conn_);
    if (!succeeded && PQtransactionStatus(conn_) == PQTRANS_INERROR)
        PQclear(exec("ROLLBACK TO SAVEPOINT velmora_instructiune; RELEASE SAVEPOINT velmora_instructiune"));
}

int PgConnection::readResults(const QString &statement, const QString &word, Prepared *p, const RunOptions &options,
                              StatementOutcome &outcome, int count, bool rowByRow, int cursorRows, PGresult *first) {
    PGresult *current = first ? first : PQgetResult(conn_);
    const auto drain = [&] {
        while (PGresult *r = PQgetResult(conn_))
            PQclear(r);
    };
    const auto failCurrent = [&] {
        PGresult *failed = current;
        current = nullptr;
        drain();
        fail(failed);
    };
    ExecStatusType status = PQresultStatus(current);
    if (word == QLatin1String("ROLLBACK"))
        forgetTimeoutSetInTransaction();
    if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_PIPELINE_ABORTED || !current)
        failCurrent();
    if (changesSchema(word)) {
        PQclear(current);
        drain();
        keepSpellings(p->traducere);
        // The kept statements may read the changed tables as they were; the origins too, here
        // and on the sessions kept for lists.
        forgetPrepared();
        tables_.clear();
        translations_.clear();
        cachesGeneration_ = ++schemaGeneration;
        outcome.recordsAffected = outcome.recordsAffected < 0 ? 0 : outcome.recordsAffected;
        return count;
    }
    if (status == PGRES_COMMAND_OK) {
        const long changed = std::atol(PQcmdTuples(current));
        PQclear(current);
        drain();
        outcome.recordsAffected = outcome.recordsAffected < 0 ? changed : outcome.recordsAffected + changed;
        return count;
    }
    // A reading: PGRES_TUPLES_OK (whole), or PGRES_SINGLE_TUPLE rows then an empty TUPLES_OK.
    if (options.eachRow || outcome.rows) {
        // The whole result first: the session is free again before the walker sees a row.
        Result whole(current);
        current = nullptr;
        drain();
        if (options.eachRow && !outcome.rows)
            for (int r = 0; r < PQntuples(whole.get()); ++r)
                options.eachRow(RandCitit(whole.get(), r));
        return count;
    }
    const int n = PQnfields(current);
    std::vector<Fel> feluri(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        feluri[std::size_t(c)] = felDupaTip(PQftype(current, c));
    // A cursor's first batch came whole: the session is free to look its tables up.
    const int lookupsBefore = lookups_;
    std::vector<ColumnInfo> columns = describe(current, p->traducere, p->rowKey, !rowByRow || first);
    if (cursorRows > 0 && first)
        listLookups += lookups_ - lookupsBefore;
    std::vector<int> source(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        source[std::size_t(i)] = p->rowKey ? (i == n - 1 ? 0 : i + 1) : i;
    int row = 0;   // the next row of `current` (a whole result)
    // A cursor's batch that came full: the next (larger: fewer round trips) is asked for at once,
    // so the server reads it while this one is packed. True when it was.
    bool nextAsked = false;
    const auto askNextBatch = [&] {
        if (cursorRows <= 0 || PQntuples(current) != cursorRows)
            return false;
        while (PGresult *end = PQgetResult(conn_))   // this batch's end: the session is idle
            PQclear(end);
        // A cancel that came between two batches found the session idle.
        if (options.cancel && options.cancel->load())
            throw erori::anulata(kSursa);
        cursorRows = kCursorRows;
        if (!PQsendQueryParams(conn_, fetchFrom(cursorRows).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            throw pgEroare(nullptr, conn_, server_, false);
        return true;
    };
    try {
        outcome.rows = fillStore(
            std::move(columns), options,
            [&](CellBlock &block, int at, CellPacker &packer) {
                // A list dropped while it is read stops at the next row: a cursor's batch is
                // bounded, so no cancel request (a connection of its own, and a server process
                // started for it) is needed to stop it.
                if (cursorRows > 0 && options.cancel && options.cancel->load(std::memory_order_relaxed))
                    throw erori::anulata(kSursa);
                for (;;) {
                    if (!current)
                        return false;
                    status = PQresultStatus(current);
                    if (status == PGRES_SINGLE_TUPLE) {
                        packRow(current, 0, block, at, packer, source, feluri);
                        PQclear(current);
                        current = PQgetResult(conn_);
                        return true;
                    }
                    if (status == PGRES_TUPLES_OK) {
                        if (row == 0 && !nextAsked)
                            nextAsked = askNextBatch();
                        if (row < PQntuples(current)) {
                            packRow(current, row++, block, at, packer, source, feluri);
                            return true;
                        }
                        PQclear(current);
                        row = 0;
                        current = PQgetResult(conn_);   // the next batch when asked for, else the end
                        if (nextAsked) {
                            nextAsked = false;
                            if (PQresultStatus(current) != PGRES_TUPLES_OK)
                                failCurrent();
                        }
                        continue;
                    }
                    failCurrent();
                }
            },
            kSursa);
        if (options.firstBlockOnly && current) {
            // Stopped once its first block was handed over, the next batch asked for: the
            // reading that continues this one takes it in.
            PQclear(current);
            current = nullptr;
            list_.more = true;
        }
    } catch (...) {
        if (current && cursorRows > 0) {
            // A cursor's batch asked for is read to its end (a few thousand rows at most); the
            // cursor goes with the transaction's rollback.
            PQclear(current);
            drain();
        } else if (current) {
            // Stopped before the end (the list was dropped): the server stops sending.
            if (PGcancel *c = PQgetCancel(conn_)) {
                requestCancel(c);
                PQfreeCancel(c);
            }
            PQclear(current);
            drain();
        }
        throw;
    }
    return count;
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

QStringList PgConnection::primaryKey(const QString &schema, const QString &table) {
    const QByteArray s = schema.toUtf8();
    const QByteArray t = table.toUtf8();
    const char *values[] = {s.constData(), t.constData()};
    Result r(PQexecParams(conn_,
                          "SELECT a.attname FROM pg_index i "
                          "JOIN pg_class c ON c.oid = i.indrelid "
                          "JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (i.indkey) "
                          "WHERE i.indisprimary AND n.nspname = $1 AND c.relname = $2 "
                          "ORDER BY array_position(i.indkey::int2[], a.attnum)",
                          2, nullptr, values, nullptr, nullptr, 0));
    QStringList key;
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r.get()); ++i)
            key.append(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    return key;
}

namespace {

// The end of the quoted text, name or comment starting at `i` (one past it), or `i` when none
// starts there.
qsizetype skipQuoted(const QString &s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (s.at(j) != close)
                continue;
            if (close != QLatin1Char(']') && j + 1 < n && s.at(j + 1) == close) {
                ++j;   // a doubled quote stands for itself
                continue;
            }
            return j + 1;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// The column type of a temporary table holding `values`: whole numbers, reals, bytes or text.
QString typeFor(const QVariantList &values) {
    QString type;
    for (const QVariant &v : values) {
        if (!v.isValid() || v.isNull())
            continue;
        QString t = QStringLiteral("text");
        if (isWholeNumber(v) || v.typeId() == QMetaType::Bool)
            t = QStringLiteral("bigint");
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            t = QStringLiteral("double precision");
        else if (v.typeId() == QMetaType::QByteArray)
            t = QStringLiteral("bytea");
        if (type.isEmpty() || type == t)
            type = t;
        else if ((type == QLatin1String("bigint") && t == QLatin1String("double precision")) ||
                 (t == QLatin1String("bigint") && type == QLatin1String("double precision")))
            type = QStringLiteral("double precision");
        else
            return QStringLiteral("text");
    }
    return type;
}

// One argument of a table function call as written: a literal, NULL, or "?" (`*placeholder`).
QVariant argumentValue(const QString &text, bool *placeholder) {
    const QString a = text.trimmed();
    *placeholder = a == QLatin1String("?");
    if (*placeholder || a.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (a.size() >= 2 && a.startsWith(QLatin1Char('\'')) && a.endsWith(QLatin1Char('\''))) {
        QString t = a.mid(1, a.size() - 2);
        return t.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    bool ok = false;
    const qlonglong whole = a.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = a.toDouble(&ok);
    if (ok)
        return real;
    throw Eroare(err::EroareSql,
                 QStringLiteral("Argumentul %1 al unei functii tabel trebuie sa fie o valoare sau ?.").arg(a), kSursa);
}

}  // namespace

QString PgConnection::placeTableFunctions(const QString &sql, QVariantList &values) {
    QList<std::shared_ptr<const TableFunction>> named;
    for (const auto &fn : registry_->tableFunctions())
        if (sql.contains(fn->name, Qt::CaseInsensitive))
            named << fn;
    if (named.isEmpty())
        return sql;
    QString out;
    QVariantList kept;
    QList<std::shared_ptr<const TableFunction>> placed;
    qsizetype placeholder = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        if (const qsizetype end = skipQuoted(sql, i); end != i) {
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('?')) {
            kept << values.value(placeholder++);
            out += c;
            ++i;
            continue;
        }
        if (!(c.isLetter() || c == QLatin1Char('_')) || (i > 0 && (isWordChar(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char('.')))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isWordChar(sql.at(j)))
            ++j;
        const QString word = sql.mid(i, j - i);
        qsizetype open = j;
        while (open < n && sql.at(open).isSpace())
            ++open;
        std::shared_ptr<const TableFunction> fn;
        for (const auto &f : named)
            if (f->name.compare(word, Qt::CaseInsensitive) == 0)
                fn = f;
        if (!fn || open >= n || sql.at(open) != QLatin1Char('(')) {
            out += word;
            i = j;
            continue;
        }
        // The arguments, split at the commas outside quotes and parentheses.
        QStringList texts;
        qsizetype k = open + 1;
        qsizetype start = k;
        int depth = 0;
        for (; k < n; ++k) {
            if (const qsizetype end = skipQuoted(sql, k); end != k) {
                k = end - 1;
                continue;
            }
            const QChar a = sql.at(k);
            if (a == QLatin1Char('('))
                ++depth;
            else if (a == QLatin1Char(')') && depth-- == 0)
                break;
            else if (a == QLatin1Char(',') && depth == 0) {
                texts << sql.mid(start, k - start);
                start = k + 1;
            }
        }
        if (!sql.mid(start, k - start).trimmed().isEmpty() || !texts.isEmpty())
            texts << sql.mid(start, k - start);
        QVariantList arguments(fn->argumentColumns.size());
        for (qsizetype a = 0; a < texts.size(); ++a) {
            bool isPlaceholder = false;
            QVariant v = argumentValue(texts.at(a), &isPlaceholder);
            if (isPlaceholder)
                v = values.value(placeholder++);
            if (a < arguments.size())
                arguments[a] = v;
        }
        out += fillTableFunction(*fn, arguments);
        placed << fn;
        i = k + 1;
    }
    values = kept;
    // SQLite's SELECT * leaves out a table function's arguments and hidden results, which a
    // table here shows: a reading of one function alone names the shown columns instead.
    static const QRegularExpression selectAll(
        QStringLiteral("\\A(\\s*SELECT\\s+)\\*(\\s+FROM\\s+pg_temp\\.\\w+(?:\\s+(?:WHERE|ORDER|LIMIT)\\b.*|\\s*))\\z"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (placed.size() == 1) {
        if (const QRegularExpressionMatch m = selectAll.match(out); m.hasMatch()) {
            const TableFunction &fn = *placed.front();
            QStringList shown;
            for (qsizetype c = 0; c < fn.resultColumns.size() - fn.hiddenResultColumns.size(); ++c)
                shown << QLatin1Char('[') + fn.resultColumns.at(c) + QLatin1Char(']');   // titled as written
            out = m.captured(1) + shown.join(QStringLiteral(", ")) + m.captured(2);
        }
    }
    return out;
}

QString PgConnection::fillTableFunction(const TableFunction &fn, const QVariantList &arguments) {
    QList<QVariantList> rows;
    try {
        rows = fn.body(db_, arguments);
    } catch (const Eroare &) {
        throw;
    } catch (const std::exception &e) {
        throw erori::generala(QString::fromUtf8(e.what()), kSursa);
    }
    // The columns as SQLite shows the function's table: its results, its arguments, then the
    // hidden results.
    const qsizetype shown = fn.resultColumns.size() - fn.hiddenResultColumns.size();
    QStringList names;
    std::vector<QVariantList> columns;
    const auto resultColumn = [&](qsizetype c) {
        QVariantList v;
        v.reserve(rows.size());
        for (const QVariantList &row : rows)
            v << row.value(c);
        return v;
    };
    for (qsizetype c = 0; c < shown; ++c) {
        names << fn.resultColumns.at(c);
        columns.push_back(resultColumn(c));
    }
    for (qsizetype a = 0; a < fn.argumentColumns.size(); ++a) {
        names << fn.argumentColumns.at(a);
        columns.push_back(QVariantList(rows.size(), arguments.value(a)));
    }
    for (qsizetype c = shown; c < fn.resultColumns.size(); ++c) {
        names << fn.resultColumns.at(c);
        columns.push_back(resultColumn(c));
    }
    // A column keeps the type it was first given on this session: a kept statement reading the
    // table must find the columns it was prepared with.
    const QString table = pg::numePg(fn.name);
    QStringList &types = tableFunctionTypes_[table];
    QStringList definition;
    QStringList now;   // the types alone: a column's name may hold blanks ("Data Document")
    for (qsizetype c = 0; c < names.size(); ++c) {
        QString type = typeFor(columns[std::size_t(c)]);
        if (c < types.size() && (type.isEmpty() || type == QLatin1String("bigint")) &&
            types.at(c) == QLatin1String("double precision"))
            type = types.at(c);
        if (c < types.size() && type.isEmpty())
            type = types.at(c);
        if (type.isEmpty())
            type = QStringLiteral("text");
        definition << pg::numeCitat(names.at(c)) + QLatin1Char(' ') + type;
        now << type;
    }
    if (now != types) {
        types = now;
        forgetPrepared();
    }
    const QString create = QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1; CREATE TEMP TABLE %1 (%2)")
                               .arg(table, definition.join(QStringLiteral(", ")));
    Result r(exec(create.toUtf8().constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(r.release());
    // The rows, many to a statement.
    const int perRow = int(names.size());
    const int rowsPerInsert = perRow > 0 ? std::max(1, 30000 / perRow) : 1;
    for (qsizetype first = 0; perRow > 0 && first < rows.size(); first += rowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(rowsPerInsert, rows.size() - first);
        QVariantList flat;
        QStringList tuples;
        int p = 0;
        for (qsizetype r0 = first; r0 < first + count; ++r0) {
            QStringList one;
            for (int c = 0; c < perRow; ++c) {
                flat << columns[std::size_t(c)].at(r0);
                one << QStringLiteral("$%1").arg(++p);
            }
            tuples << QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        const Valori valori(flat, 0, int(flat.size()));
        const QByteArray insert =
            QStringLiteral("INSERT INTO pg_temp.%1 VALUES %2").arg(table, tuples.join(QStringLiteral(", "))).toUtf8();
        Result ins(PQexecParams(conn_, insert.constData(), int(flat.size()), nullptr, valori.pointeri.data(), nullptr,
                                nullptr, 0));
        if (PQresultStatus(ins.get()) != PGRES_COMMAND_OK)
            fail(ins.release());
    }
    return QStringLiteral("pg_temp.") + table;
}

}  // namespace platform::db::detail
