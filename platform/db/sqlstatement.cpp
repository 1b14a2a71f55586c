#include "platform/db/sqlstatement.h"

#include <utility>

#include "platform/db/adoconstants.h"
#include "platform/db/dbvalues.h"
#include "platform/db/erorimotor.h"
#include "platform/db/rowreader.h"
#include "platform/db/sqliteconnection.h"
#include "platform/db/tablefunctions.h"
#include "platform/os/eroare.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cstring>
#include <sqlite3.h>

namespace platform::db::detail {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

[[noreturn]] void throwError(SqliteConnection &c, int rc) {
    int numar = 0;
    QString descriere;
    const QString sursa = QStringLiteral("SQLite");
    if (takePendingBodyError(&numar, &descriere))
        throw Eroare(numar, descriere, sursa);
    const QString message = QString::fromUtf8(sqlite3_errmsg(c.handle()));
    const RunLimits &limits = c.limits();
    switch (rc & 0xff) {
    case SQLITE_INTERRUPT:
        if (limits.timedOut && !limits.cancelled)
            throw erori::timpExpirat(sursa);
        throw erori::anulata(sursa);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (limits.cancelled)   // the user gave up waiting for the other computer
            throw erori::anulata(sursa);
        throw erori::ocupat(message, sursa);
    case SQLITE_CONSTRAINT: {
        using erori::Incalcare;
        switch (sqlite3_extended_errcode(c.handle())) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            throw erori::incalcare(Incalcare::Unicitate, message, sursa);
        case SQLITE_CONSTRAINT_TRIGGER:
            // The server's own rules (its triggers) already speak to the user.
            throw Eroare(err::IncalcareIntegritate, message, sursa);
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            throw erori::incalcare(Incalcare::CheieStraina, message, sursa);
        case SQLITE_CONSTRAINT_NOTNULL:
            throw erori::incalcare(Incalcare::Nul, message, sursa);
        default:
            throw erori::incalcare(Incalcare::Alta, message, sursa);
        }
    }
    case SQLITE_FULL:
        throw erori::discPlin(message, sursa);
    case SQLITE_TOOBIG:
        throw erori::preaLung(message, sursa);
    default:
        // Not a failure the user caused or can mend: the engine's words go to the log as well.
        qWarning("SQLite: %s", qPrintable(message));
        throw erori::generala(message, sursa);
    }
}

void bindValue(sqlite3_stmt *st, int index, const QVariant &value) {
    // The values a save binds by the hundred (texts, whole numbers, amounts) go in without the
    // copies the general conversion below makes; they are stored as they are.
    if (value.isValid() && !value.isNull()) {
        switch (value.typeId()) {
        case QMetaType::QString: {
            const QByteArray t = static_cast<const QString *>(value.constData())->toUtf8();
            sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::Int:
            sqlite3_bind_int64(st, index, *static_cast<const int *>(value.constData()));
            return;
        case QMetaType::LongLong:
            sqlite3_bind_int64(st, index, *static_cast<const qlonglong *>(value.constData()));
            return;
        case QMetaType::Double:
            sqlite3_bind_double(st, index, *static_cast<const double *>(value.constData()));
            return;
        default:
            break;
        }
    }
    const QVariant v = toStorageValue(value);
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    if (isWholeNumber(v)) {
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

bool onlyBlanks(const char *p, const char *end) {
    for (; p < end; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
            return false;
    return true;
}

// Prepares `statement` with "rowid" as its first column when that names one row of one table.
Statement prepareWithRowKey(sqlite3 *h, const QByteArray &statement) {
    const QString text = QString::fromUtf8(statement);
    if (!mayAddRowKey(text))
        return {};
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString withKey = text;
    const auto m = select.match(withKey);
    withKey.insert(m.capturedEnd(), QStringLiteral("rowid, "));
    const QByteArray utf8 = withKey.toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return {};
    }
    Statement st(raw);
    const char *table = sqlite3_column_table_name(raw, 0);
    const char *database = sqlite3_column_database_name(raw, 0);
    if (!table || !database)
        return {};
    for (int c = 1; c < sqlite3_column_count(raw); ++c) {
        const char *t = sqlite3_column_table_name(raw, c);
        const char *d = sqlite3_column_database_name(raw, c);
        if (t && (std::strcmp(t, table) != 0 || !d || std::strcmp(d, database) != 0))
            return {};
    }
    return st;
}

ColumnInfo describeColumn(sqlite3_stmt *st, int c) {
    ColumnInfo info;
    info.name = QString::fromUtf8(sqlite3_column_name(st, c));
    info.type = typeFromDeclaration(sqlite3_column_decltype(st, c), &info.definedSize);
    if (const char *table = sqlite3_column_table_name(st, c)) {
        info.baseTable = QString::fromUtf8(table);
        info.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(st, c));
        info.baseDatabase = QString::fromUtf8(sqlite3_column_database_name(st, c));
    }
    return info;
}

int typeOfKind(CellKind k) {
    switch (k) {
    case CellKind::Integer:
        return adBigInt;
    case CellKind::Real:
        return adDouble;
    case CellKind::Blob:
        return adLongVarBinary;
    default:
        return adVarWChar;
    }
}

// Copies the current row of the statement into row `row` of the block.
inline void packRow(sqlite3_stmt *st, CellBlock &b, int row, CellPacker &packer, const std::vector<int> &source) {
    const int n = int(source.size());
    for (int i = 0; i < n; ++i) {
        const int c = source[std::size_t(i)];
        const std::size_t cell = b.cell(row, i);
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            packer.putInteger(b, cell, sqlite3_column_int64(st, c));
            break;
        case SQLITE_FLOAT:
            packer.putReal(b, cell, sqlite3_column_double(st, c));
            break;
        case SQLITE_TEXT: {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            packer.putText(b, cell, i, p, std::size_t(sqlite3_column_bytes(st, c)));
            break;
        }
        case SQLITE_BLOB: {
            const auto *p = static_cast<const char *>(sqlite3_column_blob(st, c));
            packer.putBlob(b, cell, p, std::size_t(sqlite3_column_bytes(st, c)));
            break;
        }
        default:
            packer.putNull(b, cell);
        }
    }
}

// Thrown by readRows when a statement kept from an earlier run comes out of its first step with
// another number of columns than it was described with: the schema changed meanwhile (the engine
// prepared it again on that step), and the rows would not fit the columns.
struct StaleColumns {};

// Reads every row of a prepared statement into a new store (see fillStore); `checkColumns`: the
// statement was kept from an earlier run (see StaleColumns).
std::shared_ptr<RowStore> readRows(SqliteConnection &c, sqlite3_stmt *st, bool firstIsRowKey, const RunOptions &options,
                                   bool checkColumns = false) {
    const int n = sqlite3_column_count(st);
    std::vector<ColumnInfo> columns;
    columns.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        columns.push_back(describeColumn(st, i));
    // The store keeps hidden columns last: the added key (statement column 0) is read last.
    std::vector<int> source(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        source[std::size_t(i)] = firstIsRowKey ? (i == n - 1 ? 0 : i + 1) : i;
    if (firstIsRowKey) {
        columns[0].hidden = true;
        columns[0].type = adBigInt;
    }
    return fillStore(
        std::move(columns), options,
        [&](CellBlock &block, int row, CellPacker &packer) {
            const int rc = sqlite3_step(st);
            if (std::exchange(checkColumns, false) && sqlite3_column_count(st) != n)
                throw StaleColumns{};
            if (rc == SQLITE_ROW) {
                packRow(st, block, row, packer, source);
                return true;
            }
            if (rc != SQLITE_DONE)
                throwError(c, rc);
            return false;
        },
        QStringLiteral("SQLite"));
}

}  // namespace

// Computed columns have no declared type: take it from the first value they hold in `b`.
void typeUntyped(std::vector<int> &types, const CellBlock &b) {
    for (std::size_t col = 0; col < types.size(); ++col) {
        if (types[col] != 0)
            continue;
        for (int row = 0; row < b.rows; ++row) {
            const auto k = CellKind(b.kinds[b.cell(row, int(col))]);
            if (k != CellKind::Null) {
                types[col] = typeOfKind(k);
                break;
            }
        }
    }
}

// A SELECT whose rows each stand for one row of one table: one table, no grouping, no
// aggregate, no DISTINCT, no compound. Anything else keeps its text.
bool mayAddRowKey(const QString &statement) {
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockers(
        QStringLiteral("\\b(GROUP\\s+BY|DISTINCT|UNION|INTERSECT|EXCEPT|HAVING)\\b|"
                       "\\b(count|sum|avg|min|max|total|group_concat)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // Rows of two tables (a join, or a list of tables after FROM) have no one row key: a key
    // column added there names no table or two, and the server refuses the statement.
    static const QRegularExpression severalTables(
        QStringLiteral("\\bJOIN\\b|\\bFROM\\b(?:(?!\\b(?:WHERE|ORDER|GROUP|LIMIT|HAVING)\\b)[^()])*,"),
        QRegularExpression::CaseInsensitiveOption);
    return select.match(statement).hasMatch() && !blockers.match(statement).hasMatch() &&
           !severalTables.match(statement).hasMatch();
}

QString selectAllFrom(const QString &table) {
    QString name = table.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    name.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QStringLiteral("SELECT * FROM [%1]").arg(name);
}

int typeFromDeclaration(const char *declaration, long *definedSize) {
    *definedSize = 0;
    if (!declaration || !*declaration)
        return 0;
    const QString decl = QString::fromUtf8(declaration).toUpper();
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = size.match(decl);
    if (m.hasMatch())
        *definedSize = m.captured(1).toLong();
    const auto has = [&](const char *word) { return decl.contains(QLatin1String(word)); };
    if (has("BIT") || has("BOOL"))
        return adBoolean;
    if (has("CHAR") || has("TEXT") || has("CLOB")) {
        const bool fixed = decl.startsWith(QLatin1String("CHAR")) || decl.startsWith(QLatin1String("NCHAR"));
        return fixed ? adWChar : adVarWChar;
    }
    if (has("DATE") || has("TIME"))
        return adDBTimeStamp;
    if (has("BIGINT"))
        return adBigInt;
    if (has("TINYINT"))
        return adUnsignedTinyInt;
    if (has("SMALLINT"))
        return adSmallInt;
    if (has("INT"))
        return adInteger;
    if (has("MONEY"))
        return adCurrency;
    if (has("DEC") || has("NUMERIC"))
        return adNumeric;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return adDouble;
    if (has("BLOB") || has("BINARY"))
        return adLongVarBinary;
    return 0;
}

LimitScope::LimitScope(RunLimits &limits, int timeoutSeconds, const std::atomic<bool> *cancel,
                       std::optional<std::chrono::steady_clock::time_point> lockWaitEnds)
    : limits_(limits) {
    RunLimits &l = limits;
    savedBusy_ = l.busyTimeoutMs;
    savedBusyEnds_ = l.busyEnds;
    savedHasDeadline_ = l.hasDeadline;
    savedDeadline_ = l.deadline;
    savedCancel_ = l.cancel;
    if (timeoutSeconds > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        if (!l.hasDeadline || deadline < l.deadline) {
            l.deadline = deadline;
            l.hasDeadline = true;
        }
    }
    if (cancel)
        l.cancel = cancel;
    l.timedOut = false;
    l.cancelled = false;
    l.busyTimeoutMs = timeoutSeconds > 0 ? timeoutSeconds * 1000 : INT_MAX;   // read by the busy handler
    l.busyEnds = lockWaitEnds;
}

LimitScope::~LimitScope() {
    RunLimits &l = limits_;
    l.busyTimeoutMs = savedBusy_;
    l.busyEnds = savedBusyEnds_;
    l.hasDeadline = savedHasDeadline_;
    l.deadline = savedDeadline_;
    l.cancel = savedCancel_;
}

namespace {

// Binds the statement's share of `values` (from `*nextValue` on) and runs it into `outcome`.
void runOne(SqliteConnection &c, sqlite3_stmt *st, bool rowKey, bool last, const QVariantList &values,
            qsizetype *nextValue, const RunOptions &options, StatementOutcome &outcome) {
    const int parameters = sqlite3_bind_parameter_count(st);
    if (*nextValue + parameters > values.size() || (last && *nextValue + parameters != values.size()))
        throw Eroare(err::EroareSql,
                     QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.")
                         .arg(*nextValue + parameters)
                         .arg(values.size()),
                     QStringLiteral("SQLite"));
    for (int p = 1; p <= parameters; ++p)
        bindValue(st, p, values.at((*nextValue)++));

    int rc;
    if (sqlite3_column_count(st) > 0) {
        if (options.eachRow) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                options.eachRow(RandCitit(st));
            if (rc != SQLITE_DONE)
                throwError(c, rc);
        } else if (!outcome.rows) {
            outcome.rows = readRows(c, st, rowKey, options);
        } else {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                throwError(c, rc);
        }
        return;
    }
    sqlite3 *h = c.handle();
    const sqlite3_int64 before = sqlite3_total_changes64(h);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwError(c, rc);
    const long changed = sqlite3_total_changes64(h) != before ? long(sqlite3_changes64(h)) : 0;
    outcome.recordsAffected = outcome.recordsAffected < 0 ? changed : outcome.recordsAffected + changed;
}

// What a reading tells of its columns (names, declared types, where they come from), as a
// reading reads it before its first row; empty for a statement that returns no rows.
QByteArray columnsRead(sqlite3_stmt *st) {
    QByteArray text;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        for (const char *part : {sqlite3_column_name(st, c), sqlite3_column_decltype(st, c),
                                 sqlite3_column_database_name(st, c), sqlite3_column_table_name(st, c),
                                 sqlite3_column_origin_name(st, c)}) {
            if (part)
                text += part;
            text += '\x1f';
        }
    }
    return text;
}

// Every statement is worth keeping for the next run of its text, a write that returns rows
// (INSERT ... RETURNING, once per line of a save) too: a kept reading whose columns turn out
// stale is run again; a write never is (see runStatements).

}  // namespace

std::optional<std::chrono::steady_clock::time_point> lockWaitEnds(const RunOptions &options) {
    const auto now = std::chrono::steady_clock::now();
    if (options.withoutWaiting)
        return now;
    // 0 stands for no limit in both.
    const int timeout = std::max(options.timeoutSeconds, 0);
    const int lockWait = options.lockWaitSeconds < 0 ? timeout : options.lockWaitSeconds;
    const int seconds = timeout > 0 && lockWait > 0 ? std::min(timeout, lockWait) : std::max(timeout, lockWait);
    if (seconds <= 0)
        return std::nullopt;
    return options.actionStarted.value_or(now) + std::chrono::seconds(seconds);
}

QString withoutRowLock(const QString &sql) {
    if (!sql.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive))
        return sql;
    static const QRegularExpression forUpdate(QStringLiteral("\\s+FOR\\s+UPDATE\\s*(;\\s*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    return text.remove(forUpdate);
}

StatementOutcome runStatements(SqliteConnection &c, const QString &sql, const QVariantList &values,
                               const RunOptions &options) {
    sqlite3 *h = c.handle();
    clearPendingBodyError();
    LimitScope limits(c.limits(), options.timeoutSeconds, options.cancel, lockWaitEnds(options));
    // A progressive reading hands its rows over while it goes, so it could not be run again.
    StatementCache *cache = options.feed ? nullptr : &c.statements();
    if (cache) {
        bool rowKey = false;
        if (Statement st{cache->take(sql, options.addRowKey, &rowKey)}) {
            StatementOutcome outcome;
            qsizetype nextValue = 0;
            const int prepared = sqlite3_stmt_status(st.get(), SQLITE_STMTSTATUS_REPREPARE, 0);
            const QByteArray columns = columnsRead(st.get());
            if (options.eachRow && !sqlite3_stmt_readonly(st.get())) {
                st.reset();   // a walked write is not kept: it is prepared below, as it always was
            } else if (options.eachRow) {
                // A walked reading (a save's numbering, once a save) hands its rows over as it
                // steps: a kept statement whose columns changed is found at its first row, which
                // SQLite's new preparing comes before, and none is handed over; the reading then
                // runs from a statement prepared now.
                struct ColoaneSchimbate {};
                bool primul = true;
                RunOptions parcurs = options;
                parcurs.eachRow = [&](const RandCitit &rand) {
                    if (std::exchange(primul, false) &&
                        sqlite3_stmt_status(st.get(), SQLITE_STMTSTATUS_REPREPARE, 0) != prepared &&
                        columnsRead(st.get()) != columns)
                        throw ColoaneSchimbate{};
                    options.eachRow(rand);
                };
                bool schimbate = false;
                try {
                    runOne(c, st.get(), rowKey, true, values, &nextValue, parcurs, outcome);
                } catch (const ColoaneSchimbate &) {
                    schimbate = true;
                }
                if (!schimbate) {
                    cache->give(sql, options.addRowKey, st.release(), rowKey);
                    return outcome;
                }
                clearPendingBodyError();
                st.reset();
                outcome = StatementOutcome{};
            } else {
                runOne(c, st.get(), rowKey, true, values, &nextValue, options, outcome);
                // SQLite prepares a statement again when the schema changed since (a column added,
                // a table made anew), but only once it steps: the columns above were read before
                // that. Such a reading runs again from a statement prepared now. It also prepares
                // again, for a new plan, whenever a value it plans by is bound anew (a LIKE pattern):
                // the columns are then the same and the rows already read are the right ones.
                if (sqlite3_column_count(st.get()) == 0 ||
                    sqlite3_stmt_status(st.get(), SQLITE_STMTSTATUS_REPREPARE, 0) == prepared ||
                    columnsRead(st.get()) == columns) {
                    cache->give(sql, options.addRowKey, st.release(), rowKey);
                    return outcome;
                }
                // A write has happened and is not made twice: its returned rows stand as read, and
                // the statement is prepared anew next time.
                if (!sqlite3_stmt_readonly(st.get()))
                    return outcome;
                clearPendingBodyError();
            }
        }
    }
    StatementOutcome outcome;
    const QByteArray text = withoutRowLock(sql).toUtf8();
    const char *tail = text.constData();
    const char *const end = tail + text.size();
    qsizetype nextValue = 0;
    while (tail < end && !onlyBlanks(tail, end)) {
        sqlite3_stmt *raw = nullptr;
        const char *next = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, int(end - tail), &raw, &next);
        Statement st(raw);
        if (rc != SQLITE_OK)
            throwError(c, rc);
        const char *statementStart = tail;
        tail = next;
        if (!st)
            continue;  // only a comment
        bool rowKey = false;
        if (options.addRowKey && !outcome.rows && sqlite3_column_count(st.get()) > 0) {
            if (Statement keyed = prepareWithRowKey(h, QByteArray(statementStart, int(next - statementStart)))) {
                st = std::move(keyed);
                rowKey = true;
            }
        }
        const bool last = onlyBlanks(tail, end);
        runOne(c, st.get(), rowKey, last, values, &nextValue, options, outcome);
        // Only a text that is one statement is kept: the cache finds it by the whole text.
        if (cache && last && statementStart == text.constData() && (!options.eachRow || sqlite3_stmt_readonly(st.get())))
            cache->give(sql, options.addRowKey, st.release(), rowKey);
    }
    if (nextValue != values.size())
        throw Eroare(err::EroareSql,
                     QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.").arg(nextValue).arg(values.size()),
                     QStringLiteral("SQLite"));
    return outcome;
}

namespace {

// `sql` prepared as a list reads it (one reading statement; the table's row key added when
// `addRowKey` and the statement allows it, `*rowKey` saying so), or null.
Statement prepareList(SqliteConnection &c, const QString &sql, bool addRowKey, bool *rowKey) {
    const QByteArray text = sql.toUtf8();
    const char *end = text.constData() + text.size();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    Statement st;
    if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &raw, &tail) == SQLITE_OK)
        st.reset(raw);
    else
        sqlite3_finalize(raw);
    *rowKey = false;
    if (!st || !onlyBlanks(tail, end) || sqlite3_column_count(st.get()) == 0 || !sqlite3_stmt_readonly(st.get()))
        return {};
    if (addRowKey) {
        Statement keyed = prepareWithRowKey(c.handle(), text);
        *rowKey = bool(keyed);
        if (keyed)
            st = std::move(keyed);
    }
    return st;
}

}  // namespace

ListInSteps::~ListInSteps() { sqlite3_finalize(st_); }

bool ListInSteps::prepare(SqliteConnection &c, const QString &sql, const QVariantList &values,
                          const RunOptions &options) {
    if (!options.feed || options.eachRow)
        return false;
    // A list opened again (the same window, the same kind of filter) finds its statement kept on
    // the read connection by the last reading of it: preparing costs as much as stepping a
    // screenful of rows.
    bool rowKey = false;
    Statement st{c.statements().take(sql, options.addRowKey, &rowKey)};
    const bool kept = bool(st);
    if (!st) {
        st = prepareList(c, sql, options.addRowKey, &rowKey);
        if (!st)
            return false;
    }
    if (sqlite3_bind_parameter_count(st.get()) != values.size()) {
        if (kept)
            c.statements().give(sql, options.addRowKey, st.release(), rowKey);
        return false;
    }
    for (int p = 1; p <= values.size(); ++p)
        bindValue(st.get(), p, values.at(p - 1));
    sqlite3_finalize(st_);
    st_ = st.release();
    rowKey_ = rowKey;
    kept_ = kept;
    sql_ = sql;
    values_ = values;
    rowKeyed_ = options.addRowKey;
    return true;
}

void keepListStatement(SqliteConnection &c, const QString &sql) {
    bool rowKey = false;
    if (Statement st = prepareList(c, sql, false, &rowKey))
        c.statements().give(sql, false, st.release(), rowKey);
}

void ListInSteps::keepStatement(SqliteConnection &c) {
    if (st_)
        c.statements().give(sql_, rowKeyed_, std::exchange(st_, nullptr), rowKey_);
}

bool ListInSteps::readFirstBlock(SqliteConnection &c, const RunOptions &options,
                                 std::chrono::steady_clock::time_point until) {
    clearPendingBodyError();
    LimitScope scope(c.limits(), options.timeoutSeconds, options.cancel);
    RunLimits &limits = c.limits();
    // The bound goes in as a deadline: the progress handler interrupts the step that passes it.
    const bool bounded = !limits.hasDeadline || until < limits.deadline;
    if (bounded) {
        limits.hasDeadline = true;
        limits.deadline = until;
        // A lock is not waited for past the bound either.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        limits.busyTimeoutMs = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }
    RunOptions first = options;
    first.firstBlockOnly = true;
    bool handed = false;
    first.firstBlock = [&](std::shared_ptr<RowStore> store) {
        handed = true;
        shown_ = store;
        arena_ = store->sharedArena();
        // The command time-out stops a list nobody sees yet: once shown it is the user's.
        limits.hasDeadline = false;
        options.firstBlock(std::move(store));
    };
    try {
        try {
            more_ = !readRows(c, st_, rowKey_, first, std::exchange(kept_, false));
        } catch (const StaleColumns &) {
            // Nothing was handed over yet: the statement is prepared anew and read from the start.
            sqlite3_finalize(std::exchange(st_, nullptr));
            bool rowKey = false;
            Statement fresh = prepareList(c, sql_, rowKeyed_, &rowKey);
            if (!fresh || sqlite3_bind_parameter_count(fresh.get()) != values_.size())
                throw Eroare(err::EroareSql, QStringLiteral("Structura bazei de date s-a schimbat; redeschideti lista."),
                             QStringLiteral("SQLite"));
            for (int p = 1; p <= values_.size(); ++p)
                bindValue(fresh.get(), p, values_.at(p - 1));
            st_ = fresh.release();
            rowKey_ = rowKey;
            more_ = !readRows(c, st_, rowKey_, first);
        }
    } catch (const Eroare &) {
        // Past the bound nothing is reported from here (a lock that waited, the bound itself):
        // the worker reads the list anew and reports what it meets.
        if (handed || !bounded || limits.cancelled || std::chrono::steady_clock::now() < until)
            throw;
        sqlite3_finalize(std::exchange(st_, nullptr));   // given up: a worker reads it anew
        clearPendingBodyError();
        return false;
    }
    return true;
}

void ListInSteps::readRest(SqliteConnection &c, const RunOptions &options) {
    LimitScope scope(c.limits(), 0, options.cancel);
    if (more_) {
        RunOptions rest = options;
        rest.continuesArena = arena_;
        rest.continues = shown_;
        try {
            readRows(c, st_, rowKey_, rest);
        } catch (...) {
            keepStatement(c);   // stopped (mostly its window closed): the next opening takes it
            throw;
        }
    }
    keepStatement(c);
}

}  // namespace platform::db::detail
