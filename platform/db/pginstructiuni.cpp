// Statements: translated, prepared once per text and kept, their tables looked up, run, their rows read.
#include "platform/db/pgconnection.h"

#include "platform/db/adoconstants.h"
#include "platform/db/erorimotor.h"
#include "platform/db/legatura.h"
#include "platform/db/pgintern.h"
#include "platform/db/pgtipuri.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/rowreader.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <libpq-fe.h>
#include <poll.h>
#include <utility>

namespace platform::db::detail {

namespace {

constexpr int kPreparedKept = 96;

// The names as the table definitions spelled them, when the server keeps them.
const char *const kSpellings =
    "SELECT nume, scris FROM public.velmora_nume_scrise WHERE to_regclass('public.velmora_nume_scrise') IS NOT NULL";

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

// Statements the server keeps prepared; the rest (definitions, transaction control, SET) run
// once as they come.
bool preparable(const QString &word) {
    return word == QLatin1String("SELECT") || word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") ||
           word == QLatin1String("DELETE") || word == QLatin1String("WITH") || word == QLatin1String("VALUES");
}

bool controlsTransaction(const QString &word) {
    return word == QLatin1String("COMMIT") || word == QLatin1String("ROLLBACK") || word == QLatin1String("END") ||
           word == QLatin1String("BEGIN") || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE") ||
           word == QLatin1String("ABORT");
}

// Statements that change rows, and wait for another session's hold on them even outside a
// transaction.
bool writes(const QString &word) {
    return word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE");
}

bool changesSchema(const QString &word) {
    return word == QLatin1String("CREATE") || word == QLatin1String("ALTER") || word == QLatin1String("DROP");
}

}  // namespace

// Read by hand, not by a pattern: every statement asks it, some more than once.
QString firstWord(const QString &statement) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const qsizetype n = statement.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && blank(statement.at(i)))
            ++i;
        if (QStringView(statement).sliced(i).startsWith(u"--")) {
            const qsizetype end = statement.indexOf(u'\n', i);
            if (end < 0)
                return {};
            i = end + 1;
        } else if (QStringView(statement).sliced(i).startsWith(u"/*")) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return {};
            i = end + 2;
        } else {
            break;
        }
    }
    const auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    qsizetype end = i;
    while (end < n && letter(statement.at(end)))
        ++end;
    return statement.mid(i, end - i).toUpper();
}

bool columnsFollowTheTable(const QString &statement) {
    static const QRegularExpression star(
        QStringLiteral("\\b(SELECT\\s+(DISTINCT\\s+)?|RETURNING\\s+)\\*|\\.\\s*\\*|,\\s*\\*"),
        QRegularExpression::CaseInsensitiveOption);
    return star.match(statement).hasMatch();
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
        std::vector<Result> answers = inOneTripHere([&] {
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
    std::vector<Result> answers = inOneTripHere([&] {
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
        if (options.withoutWaiting && !wasInTransaction)
            return runWithoutWaiting(sql, values, options);
        return runOnSession(sql, values, options);
    } catch (...) {
        if (wasInTransaction && sessionLost())
            lostInTransaction_ = true;
        throw;
    }
}

StatementOutcome PgConnection::runOnSession(const QString &sql, const QVariantList &values, const RunOptions &options) {
    LimitScope scope(limits_, options.timeoutSeconds, options.cancel);
    if (options.cancel && options.cancel->load())
        throw erori::anulata(kSursa);
    QVariantList bound = values;
    const QString text = registry_ ? placeTableFunctions(sql, bound) : sql;
    if (!controlsTransaction(firstWord(text)))
        keepLockWaitWithinAction();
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
    // A statement kept on the server was looked at when it was first kept.
    const bool viaPrepared = preparable(word) && (preparedIndex_.contains(Key(statement, rowKeyWanted)) ||
                                                  !columnsFollowTheTable(statement));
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
        once.traducere = translated(statement);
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
    const bool transactionOpen = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    if (transactionOpen && (word == QLatin1String("COMMIT") || word == QLatin1String("END")) && count == 0) {
        // A time-out asked for the commit is not sent: the session keeps the one it has, which
        // the next statement sets again if it wants another.
        timeoutDeferred_ = -1;
        return commit(outcome);
    }
    const int timeoutSent = guarded ? std::exchange(timeoutDeferred_, -1) : -1;
    sendDeferredTimeout();
    if (throughCursor)
        return readThroughCursor(statement, word, p, valori.pointeri.data(), options, outcome);
    // Every wait of a transaction, its own start and end included, is drawn and may be given up;
    // a write outside one too. Inside a transaction (or starting or ending one) nothing given up
    // can stay written: a server that does not answer the cancel has its session let go.
    const bool inOne = transactionOpen || PQtransactionStatus(conn_) == PQTRANS_INERROR || controlsTransaction(word);
    AnswerWait wait = answerWait(!rowByRow && (inOne || writes(word)),
                                 inOne ? AnswerWait::Kind::Droppable : AnswerWait::Kind::Cancellable);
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
        awaitAnswer(wait);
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
        awaitAnswer(wait);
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
    awaitAnswer(wait);
    if (wait.dropped && (word == QLatin1String("ROLLBACK") || word == QLatin1String("ABORT"))) {
        // Given up and let go: the server undoes the transaction when it sees the session gone,
        // which is what the rollback asked; the next statement opens a new session.
        lostInTransaction_ = false;
        return count;
    }
    int taken = 0;
    if (!guarded) {
        taken = readResults(statement, word, p, options, outcome, count, rowByRow, 0);
    } else {
        try {
            taken = readResults(statement, word, p, options, outcome, count, rowByRow, 0);
        } catch (...) {
            endPipeline(false);
            throw;
        }
        endPipeline(true);
    }
    // Answered before the cancel reached it: inside a transaction, given up all the same (its
    // owner rolls it back); a write of its own stays written, and is said so.
    if (wait.givenUp && PQtransactionStatus(conn_) == PQTRANS_INTRANS)
        throw erori::anulata(kSursa);
    return taken;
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

}  // namespace platform::db::detail
