/*
 * Runs registered functions as SQLite virtual tables. Registration hands SQLite one ModuleData per
 * function; xConnect declares the columns from it, and xBestIndex tells SQLite which argument
 * values to pass and records them in a bit mask. xFilter reads that mask, runs the body once to
 * its end and keeps the rows in the cursor, which xNext, xEof and xColumn then walk. An Eroare
 * from a body is also kept per thread, because SQLite's callbacks can return only a code and a
 * message; takePendingBodyError must be called on the thread that ran the statement.
 */
#include "platform/db/tablefunctions.h"

#include "platform/db/dbvalues.h"
#include "platform/db/procedureregistry.h"
#include "platform/db/sqliteconnection.h"
#include "platform/os/eroare.h"

#include <QDateTime>
#include <optional>
#include <sqlite3.h>

namespace platform::db::detail {

namespace {

thread_local std::optional<Eroare> pendingError;

// Owned by SQLite once registered and freed by destroyModuleData. The shared pointer keeps the
// function alive meanwhile; the connection is borrowed and must outlive the module.
struct ModuleData {
    std::shared_ptr<const TableFunction> function;
    SqliteConnection *connection;
};

// Derives from SQLite's own struct so that the base pointer the callbacks receive can be cast
// back. The data is borrowed from the module.
struct Table : sqlite3_vtab {
    ModuleData *data;
};

// Holds the body's whole result, and the arguments it ran with, since xColumn must give those back
// as hidden columns.
struct Cursor : sqlite3_vtab_cursor {
    QList<QVariantList> rows;
    QVariantList arguments;
    qsizetype position = 0;
};

// The table's columns: the shown results, then the arguments, then the hidden results, which
// are the last result columns. SQLite binds name(a, b) to the hidden columns in their order, so
// the arguments come first among them.
int shownResults(const TableFunction &fn) {
    // Only the number of hidden results counts here, so they must stand last in resultColumns: 3
    // results with 1 hidden give 2 shown.
    return int(fn.resultColumns.size() - fn.hiddenResultColumns.size());
}

// Doubles inner quotes, so a"b becomes "a""b" and stays one name in the declaration.
QByteArray quoted(const QString &name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + n.toUtf8() + '"';
}

// With results a, b, h (h hidden) and argument p, this declares x("a", "b", "p" HIDDEN, "h"
// HIDDEN). xBestIndex and xColumn work out column numbers from this order, so the three must
// change together.
int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **) {
    auto *data = static_cast<ModuleData *>(aux);
    QByteArray ddl = "CREATE TABLE x(";
    bool first = true;
    const TableFunction &fn = *data->function;
    for (int c = 0; c < shownResults(fn); ++c) {
        ddl += (first ? "" : ", ") + quoted(fn.resultColumns.at(c));
        first = false;
    }
    for (const QString &a : fn.argumentColumns) {
        ddl += (first ? "" : ", ") + quoted(a) + " HIDDEN";
        first = false;
    }
    for (qsizetype c = shownResults(fn); c < fn.resultColumns.size(); ++c) {
        ddl += (first ? "" : ", ") + quoted(fn.resultColumns.at(c)) + " HIDDEN";
        first = false;
    }
    ddl += ")";
    const int rc = sqlite3_declare_vtab(db, ddl.constData());
    if (rc != SQLITE_OK)
        return rc;
    // The braces zero the base struct; setError frees zErrMsg before writing it, so it must start
    // null.
    auto *table = new Table{};
    table->data = data;
    *out = table;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *vtab) {
    delete static_cast<Table *>(vtab);
    return SQLITE_OK;
}

// Every argument given as "= value" (which is how name(a, b) reaches a virtual table) is asked
// for; idxNum records which ones, in argument order.
int xBestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info) {
    const auto *data = static_cast<Table *>(vtab)->data;
    const int results = shownResults(*data->function);
    const int arguments = int(data->function->argumentColumns.size());
    std::vector<int> constraintOf(std::size_t(arguments), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int arg = c.iColumn - results;
        if (arg < 0 || arg >= arguments || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The value comes from a table that this join order reads later. Accepting the plan would
        // run the body with that argument null.
        if (!c.usable)
            return SQLITE_CONSTRAINT;  // another plan will supply the value
        // The first equality on an argument supplies its value. A second one is not marked omit,
        // so SQLite still tests it against what xColumn returns.
        if (constraintOf[std::size_t(arg)] < 0)
            constraintOf[std::size_t(arg)] = i;
    }
    int mask = 0;
    int next = 1;
    for (int arg = 0; arg < arguments; ++arg) {
        const int i = constraintOf[std::size_t(arg)];
        if (i < 0)
            continue;
        // argvIndex counts from 1 without gaps. With 2 shown results and 3 arguments, equalities
        // on columns 2 and 4 get indexes 1 and 2, and the mask is 1 + 4 = 5.
        info->aConstraintUsage[i].argvIndex = next++;
        info->aConstraintUsage[i].omit = 1;
        mask |= 1 << arg;
    }
    info->idxNum = mask;
    info->estimatedCost = 1000;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out) {
    *out = new Cursor{};
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *cursor) {
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

QVariant valueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

// SQLite frees zErrMsg itself, so the text must come from its own allocator. The "%s" keeps a
// percent sign in the message from being read as a format.
void setError(sqlite3_vtab *vtab, const QString &text) {
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", text.toUtf8().constData());
}

int xFilter(sqlite3_vtab_cursor *base, int mask, const char *, int argc, sqlite3_value **argv) {
    auto *cursor = static_cast<Cursor *>(base);
    auto *table = static_cast<Table *>(base->pVtab);
    const TableFunction &fn = *table->data->function;
    // Arguments the statement did not give stay invalid QVariants, which is how the body sees
    // them.
    cursor->arguments = QVariantList(fn.argumentColumns.size());
    int given = 0;
    for (int arg = 0; arg < fn.argumentColumns.size() && given < argc; ++arg)
        if (mask & (1 << arg))
            cursor->arguments[arg] = valueOf(argv[given++]);
    // SQLite may filter the same cursor again, as for each outer row of a join, so the walk
    // restarts here.
    cursor->position = 0;
    // Exceptions must not pass through SQLite's C code, so they become an error code here.
    try {
        cursor->rows = fn.body(table->data->connection->database(), cursor->arguments);
    } catch (const Eroare &e) {
        pendingError = e;
        setError(base->pVtab, e.Descriere);
        return SQLITE_ERROR;
    } catch (const std::exception &e) {
        setError(base->pVtab, QString::fromUtf8(e.what()));
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor *base) {
    ++static_cast<Cursor *>(base)->position;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *base) {
    auto *cursor = static_cast<Cursor *>(base);
    return cursor->position >= cursor->rows.size();
}

void resultValue(sqlite3_context *ctx, const QVariant &v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isWholeNumber(v)) {
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with the local array.
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_result_text(ctx, v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(),
                            -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        // Written to the second; milliseconds are dropped.
        sqlite3_result_text(
            ctx, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
            SQLITE_TRANSIENT);
        break;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

int xColumn(sqlite3_vtab_cursor *base, sqlite3_context *ctx, int column) {
    auto *cursor = static_cast<Cursor *>(base);
    const TableFunction &fn = *static_cast<Table *>(base->pVtab)->data->function;
    const int results = shownResults(fn);
    const int arguments = int(fn.argumentColumns.size());
    if (column >= results && column < results + arguments) {
        resultValue(ctx, cursor->arguments.value(column - results));
        return SQLITE_OK;
    }
    // Hidden results lie after the arguments: with 2 shown and 3 arguments, columns 2 to 4 are
    // arguments and column 5 is field 2 of the row.
    const int field = column < results ? column : column - arguments;
    const QVariantList &row = cursor->rows.at(cursor->position);
    // A row shorter than the declared columns reads as null in the rest.
    resultValue(ctx, field < row.size() ? row.at(field) : QVariant());
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *base, sqlite3_int64 *rowid) {
    *rowid = static_cast<Cursor *>(base)->position + 1;
    return SQLITE_OK;
}

// Eponymous only: no xCreate, so the table exists under the function's name in every schema
// without a CREATE VIRTUAL TABLE.
const sqlite3_module tableFunctionModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr,
    /* xConnect */ xConnect,
    /* xBestIndex */ xBestIndex,
    /* xDisconnect */ xDisconnect,
    /* xDestroy */ xDisconnect,
    /* xOpen */ xOpen,
    /* xClose */ xClose,
    /* xFilter */ xFilter,
    /* xNext */ xNext,
    /* xEof */ xEof,
    /* xColumn */ xColumn,
    /* xRowid */ xRowid,
    /* xUpdate */ nullptr,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

// SQLite calls this when the module goes or the connection closes, and also when registration
// fails, so the caller must not delete the data.
void destroyModuleData(void *p) {
    delete static_cast<ModuleData *>(p);
}

}  // namespace

void registerTableFunctions(SqliteConnection &connection,
                            const QList<std::shared_ptr<const TableFunction>> &functions) {
    for (const auto &fn : functions) {
        auto *data = new ModuleData{fn, &connection};
        sqlite3_create_module_v2(connection.handle(), fn->name.toUtf8().constData(), &tableFunctionModule,
                                 data, destroyModuleData);
    }
}

// Taking the error empties the slot, so it is reported once. With none pending, the outputs are
// left untouched.
bool takePendingBodyError(int *numar, QString *descriere) {
    if (!pendingError)
        return false;
    *numar = pendingError->Numar;
    *descriere = pendingError->Descriere;
    pendingError.reset();
    return true;
}

// Drops an error nobody took, which would otherwise be credited to a later statement on this
// thread.
void clearPendingBodyError() {
    pendingError.reset();
}

}  // namespace platform::db::detail
