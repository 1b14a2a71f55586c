#pragma once
// The recordset: the rows of a query (or rows built in memory) with a current position, read
// and written field by field as the screens' code does.
//
// Every row is fetched when the query completes and kept in a RowStore shared with whatever
// shows the rows (rows()), so a grid bound to the recordset keeps them after Close(). Kinds of
// use, all one class:
//  - client-side static read-only: Open(sql, &legatura) or Legatura::Execute;
//  - a table by name: Open("GrupeProdus", &legatura, -1, -1, adCmdTable);
//  - detached: setActiveConnection(nullptr) keeps the rows; Open() re-runs Source on the
//    connection last used;
//  - in memory: Fields().Append(...) then Open() with neither source nor connection, then
//    AddNew / set fields / Update;
//  - asynchronous: Open(..., adAsyncExecute) returns at once with State() adStateExecuting;
//    the connection's ExecuteComplete names this recordset when the rows are in;
//  - updatable (lock adLockOptimistic: Update writes the row; adLockBatchOptimistic:
//    UpdateBatch writes every changed row in one transaction). Rows are found again by the
//    table's primary key when the query selects it, else by the rowid the platform adds to a
//    single-table SELECT, else by what setUpdateTarget declares. Writes are optimistic: a row
//    changed by someone else since it was read raises -2147217864.
// BOF/EOF and the errors of moves and field reads follow the system's recordset exactly.
#include "platform/db/adoconstants.h"
#include "platform/db/field.h"
#include "platform/db/rowstore.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Legatura;
class WriteBack;
struct WritePlan;
namespace detail {
struct AsyncQuery;
}

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Kept for the callers that set them; read-only unless LockType is 3 or 4.
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    int CursorType() const { return cursorType_; }
    void setCursorType(int type) { cursorType_ = type; }
    int LockType() const { return lockType_; }
    void setLockType(int type) { lockType_ = type; }
    int CacheSize() const { return cacheSize_; }
    void setCacheSize(int rows) { cacheSize_ = rows; }

    Legatura *ActiveConnection() const;
    // nullptr detaches: the rows stay, nothing is written back any more.
    void setActiveConnection(Legatura *connection);
    // The statement (or table name) the recordset was opened with, kept for the re-open.
    QString Source() const { return source_; }
    void setSource(const QString &source) { source_ = source; }
    QVariantList SourceValues() const { return sourceValues_; }

    // adStateClosed, adStateOpen or adStateExecuting (exactly those values).
    int State() const { return state_; }

    // See the kinds above. -1 keeps the current cursor and lock types; `options` carries
    // adCmdText / adCmdTable and adAsyncExecute. A failing query raises platform::Eroare
    // (asynchronously: completes with the recordset closed and adStatusErrorsOccurred).
    void Open(const QString &source = {}, Legatura *connection = nullptr, int cursorType = -1,
              int lockType = -1, int options = -1);
    // The same with values bound to the statement's "?" (kept with Source for the re-open).
    void Open(const QString &source, const QVariantList &values, Legatura *connection,
              int cursorType = -1, int lockType = -1, int options = -1);
    // Ends this recordset's use of its rows (a grid holding rows() keeps them).
    void Close();
    // Stops a running asynchronous open: State() becomes adStateClosed at once and the
    // completion that follows carries adStatusCancelled. Does nothing otherwise.
    void Cancel();

    bool Bof() const;
    bool Eof() const;
    // Errors as the system's recordset: a move with no row to move from raises 3021.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);
    // While an asynchronous list is still being read (see filling()), RecordCount, MoveLast and
    // a Find that finds nothing among the rows read wait for the rest; moves wait for the rows
    // they reach.
    long RecordCount() const;
    // Whether the worker is still adding rows, and whether there is at least one row (without
    // waiting for the rest).
    bool filling() const;
    bool hasRows() const;
    // An asynchronous opening whose answer (its first block, or its failure) is in, its
    // ExecuteComplete coming on the event loop's next turn: most lists' first block is read
    // before Open returns. (Completions a test delivers by hand are never pending so.)
    bool answerPending() const;
    // 1-based; adPosBOF / adPosEOF with no current row, adPosUnknown when empty.
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);

    // Criterion "[Col] = 'text'" or "[Col] = number" (also <>, <, >, <=, >= and LIKE with * or
    // % at the ends). Text compares without regard to case and trailing blanks. A hit becomes
    // the current row; no hit leaves Eof() (Bof() when searching backwards).
    void Find(const QString &criteria, long skip = 0, int direction = adSearchForward,
              int start = adBookmarkFirst);

    platform::db::Fields &Fields() { return fields_; }
    const platform::db::Fields &Fields() const { return fields_; }
    Field &Fields(int index) { return fields_.Item(index); }
    Field &Fields(const QString &name) { return fields_.Item(name); }

    // AddNew appends a row and makes it current; Update saves it (and, with adLockOptimistic
    // on a connection, writes it); the recordset stays on that row. CancelUpdate drops the
    // changes of the current row (a new row disappears). Delete removes the current row
    // (written at once with adLockOptimistic, at UpdateBatch with adLockBatchOptimistic); it
    // stays current, without fields, until the next move.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    // Writes every pending change, in row order, inside the caller's open transaction or else
    // one of its own. A refused row rolls back its own transaction and keeps every change
    // pending.
    void UpdateBatch();
    int EditMode() const { return editMode_; }

    // For a result that does not show one table's key (a join, a GROUP BY): the table to write,
    // the result columns that identify its row, and which result column is which base column
    // (a result column not named in `columns` is not written).
    void setUpdateTarget(const QString &table, const QStringList &keyColumns,
                         const QHash<QString, QString> &columns);

    // The rows, shared with whoever shows them; null while closed.
    std::shared_ptr<RowStore> rows() const { return rows_; }

private:
    friend class Field;
    friend class Fields;
    friend class Legatura;
    friend class WriteBack;

    struct UpdateTarget {
        QString table;
        QStringList keyColumns;
        QHash<QString, QString> columns;
    };
    // A row deleted in batch mode, as it was read, until UpdateBatch deletes it.
    using PendingDelete = std::vector<QVariant>;

    void openWith(const QString &source, const QVariantList &values, Legatura *connection,
                  int cursorType, int lockType, int options);
    void adoptRows(std::shared_ptr<RowStore> rows, bool fromDatabase);
    void checkOpen() const;
    void need(long rows) const;
    void checkCurrentRow() const;
    void checkWritable() const;
    bool writesBack() const;
    void finishEdit();
    QVariant cellValue(int field) const;
    void setCellValue(int field, const QVariant &value);
    QVariant originalCellValue(int field) const;
    void asyncCompleted(std::shared_ptr<RowStore> rows, bool failed);

    int cursorLocation_ = adUseServer;
    int cursorType_ = adOpenForwardOnly;
    int lockType_ = adLockReadOnly;
    int cacheSize_ = 1;
    QPointer<Legatura> active_;
    QPointer<Legatura> last_;
    QString source_;
    QVariantList sourceValues_;
    int sourceOptions_ = adCmdText;
    int state_ = adStateClosed;
    bool fromDatabase_ = false;
    std::shared_ptr<RowStore> rows_;
    long position_ = 0;
    bool currentDeleted_ = false;
    int editMode_ = adEditNone;
    platform::db::Fields fields_;
    std::shared_ptr<detail::AsyncQuery> job_;
    std::vector<std::weak_ptr<detail::AsyncQuery>> outstanding_;
    std::optional<UpdateTarget> updateTarget_;
    std::shared_ptr<const WritePlan> plan_;
    std::vector<PendingDelete> pendingDeletes_;
};

}  // namespace platform::db
