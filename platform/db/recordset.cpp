/*
 * Runs a statement, or takes appended fields, and lets the caller walk, search and edit the
 * resulting rows through a cursor. The open calls end in openWith(), which fills the RowStore
 * through adoptRows() at once or, for an asynchronous query, when asyncCompleted() is called.
 * position_ is a zero-based index where -1 means BOF and the row count means EOF, while
 * currentDeleted_ marks a cursor standing where a row was just removed. Edits are made in the
 * store first; the lock type and the connection then decide whether Update() writes them, keeps
 * them for UpdateBatch() or simply makes them final.
 */
#include "platform/db/recordset.h"

#include "platform/db/asyncquery.h"
#include "platform/db/dbvalues.h"
#include "platform/db/fieldconversion.h"
#include "platform/db/findcriteria.h"
#include "platform/db/legatura.h"
#include "platform/db/sqlstatement.h"
#include "platform/db/writeback.h"

#include <algorithm>

namespace platform::db {

namespace {

const QString kSource = QStringLiteral("Recordset");

[[noreturn]] void noCurrentRow() {
    throw Eroare(err::FaraInregistrareCurenta,
                 QStringLiteral("BOF sau EOF este adevarat, sau inregistrarea curenta a fost stearsa. "
                                "Operatia ceruta necesita o inregistrare curenta."),
                 kSource);
}

}  // namespace

Recordset::Recordset() : fields_(this) {}

Recordset::~Recordset() {
    // A query still running for this recordset is stopped, and its completion will name nobody.
    for (const auto &weak : outstanding_) {
        // A job already delivered is left alone. For the others the back pointer is cleared before
        // cancel(), so the completion cannot reach a destroyed recordset.
        if (auto q = weak.lock(); q && !q->delivered) {
            q->recordset = nullptr;
            q->recordsetGone = true;
            q->cancel();
        }
    }
}

Legatura *Recordset::ActiveConnection() const {
    return active_.data();
}

void Recordset::setActiveConnection(Legatura *connection) {
    // A null connection disconnects the recordset but leaves last_ as it was, so a later Open
    // without a connection can still find one. plan_ is dropped because it belonged to the earlier
    // connection.
    active_ = connection;
    if (connection)
        last_ = connection;
    plan_.reset();
}

void Recordset::Open(const QString &source, Legatura *connection, int cursorType, int lockType, int options) {
    // With neither a source nor a connection this is a reopen: the remembered statement, values
    // and options are used again. If no statement was remembered, source_ is empty and openWith()
    // builds the rows in memory.
    if (source.isEmpty() && !connection)
        openWith(source_, sourceValues_, nullptr, cursorType, lockType, options == -1 ? sourceOptions_ : options);
    else
        openWith(source, {}, connection, cursorType, lockType, options);
}

void Recordset::Open(const QString &source, const QVariantList &values, Legatura *connection, int cursorType,
                     int lockType, int options) {
    openWith(source, values, connection, cursorType, lockType, options);
}

void Recordset::openWith(const QString &source, const QVariantList &values, Legatura *connection,
                         int cursorType, int lockType, int options) {
    if (state_ != adStateClosed)
        throw Eroare(err::ObiectDejaDeschis, QStringLiteral("Recordsetul este deja deschis."), kSource);
    if (cursorType != -1)
        cursorType_ = cursorType;
    if (lockType != -1)
        lockType_ = lockType;
    plan_.reset();
    pendingDeletes_.clear();

    if (source.isEmpty()) {
        if (connection)
            throw Eroare(err::ArgumentGresit, QStringLiteral("Recordsetul nu are o instructiune de deschis."),
                         kSource);
        // Built in memory, from the appended fields.
        if (fields_.Count() == 0)
            throw Eroare(err::ArgumentGresit, QStringLiteral("Recordsetul nu are campuri."), kSource);
        // Rows that did not come from a database are never written back, and their edits are final
        // at Update().
        fromDatabase_ = false;
        adoptRows(std::make_shared<RowStore>(fields_.columns()), false);
        return;
    }

    // The connection passed in wins, then the active one, then the last one used before a
    // disconnect.
    Legatura *c = connection ? connection : active_ ? active_.data() : last_.data();
    if (!c)
        throw Eroare(err::ArgumentGresit, QStringLiteral("Recordsetul nu are o conexiune."), kSource);
    c->ensureOpen();
    const int opts = options == -1 ? adCmdText : options;
    const bool table = opts & (adCmdTable | adCmdTableDirect);
    const QString sql = table ? detail::selectAllFrom(source) : source;
    source_ = source;
    sourceValues_ = values;
    // The asynchronous flags are left out of what is remembered, so a reopen with default options
    // runs synchronously even if the first Open did not.
    sourceOptions_ = opts & ~(adAsyncExecute | adAsyncFetchNonBlocking);
    active_ = c;
    last_ = c;
    // The row key is requested only for the two lock types that can write rows back.
    const bool rowKey = lockType_ == adLockOptimistic || lockType_ == adLockBatchOptimistic;

    if (opts & adAsyncExecute) {
        job_ = c->startAsync(this, sql, values, rowKey, !(opts & adAsyncFetchNonBlocking));
        // Handles of finished jobs are pruned here. The list is kept besides job_ because Cancel()
        // lets go of job_ while its query may still be winding down, and the destructor must still
        // be able to detach it.
        outstanding_.erase(std::remove_if(outstanding_.begin(), outstanding_.end(),
                                          [](const auto &w) { return w.expired(); }),
                           outstanding_.end());
        outstanding_.push_back(job_);
        state_ = adStateExecuting;
        return;
    }
    detail::StatementOutcome outcome;
    try {
        outcome = c->runStatement(sql, values, c->effectiveTimeout(-1), rowKey);
    } catch (const Eroare &e) {
        // Listeners hear of the failure before the caller gets the exception; state_ is still
        // closed, so Open can be tried again.
        c->emitComplete(-1, &e, adStatusErrorsOccurred, nullptr, this);
        throw;
    }
    // A statement that returns no rows leaves the recordset closed, and only the completion event
    // reports its affected count.
    if (outcome.rows)
        adoptRows(std::move(outcome.rows), true);
    c->emitComplete(outcome.recordsAffected, nullptr, adStatusOK, nullptr, this);
}

void Recordset::adoptRows(std::shared_ptr<RowStore> rows, bool fromDatabase) {
    rows_ = std::move(rows);
    fromDatabase_ = fromDatabase;
    state_ = adStateOpen;
    // Position 0 is right for an empty result too: with a row count of 0, Bof() and Eof() are both
    // true.
    position_ = 0;
    currentDeleted_ = false;
    editMode_ = adEditNone;
    fields_.reset(*rows_);
}

void Recordset::asyncCompleted(std::shared_ptr<RowStore> rows, bool failed) {
    job_.reset();
    if (failed || !rows) {
        state_ = adStateClosed;
        return;
    }
    adoptRows(std::move(rows), true);
}

void Recordset::Close() {
    if (state_ == adStateClosed)
        throw Eroare(err::ObiectInchis, QStringLiteral("Recordsetul este inchis."), kSource);
    // Cancel() already sets the state to closed; the rest still runs, to clear the cursor, the
    // pending deletes and the plan.
    if (state_ == adStateExecuting)
        Cancel();
    // A list still being read is cut short: the worker stops, and the rows read so far are
    // dropped rather than shown as if they were the whole list.
    if (rows_ && rows_->filling())
        rows_->stopFilling();
    releaseRows(std::move(rows_));
    rows_ = nullptr;
    state_ = adStateClosed;
    position_ = 0;
    currentDeleted_ = false;
    editMode_ = adEditNone;
    pendingDeletes_.clear();
    plan_.reset();
}

void Recordset::Cancel() {
    if (state_ != adStateExecuting || !job_)
        return;
    // The flag is set before cancel(), so the job already carries it when it stops. The recordset
    // is closed at once, without waiting for the worker.
    job_->cancelledByRecordset = true;
    job_->cancel();
    job_.reset();
    state_ = adStateClosed;
}

void Recordset::checkOpen() const {
    if (state_ != adStateOpen)
        throw Eroare(err::ObiectInchis,
                     state_ == adStateExecuting
                         ? QStringLiteral("Operatia nu este permisa cat timp interogarea ruleaza.")
                         : QStringLiteral("Operatia nu este permisa cand recordsetul este inchis."),
                     kSource);
}

bool Recordset::Bof() const {
    checkOpen();
    if (currentDeleted_)
        return false;
    // At least one row must be asked for first, or a list still being read could pass for an empty
    // one.
    need(1);
    return rows_->rowCount() == 0 || position_ < 0;
}

bool Recordset::Eof() const {
    checkOpen();
    if (currentDeleted_)
        return false;
    // The row under the cursor must have been read before EOF can be judged: at position 4 this
    // asks for 5 rows, and a count of 5 then means the cursor is on a row.
    need(position_ + 1);
    return rows_->rowCount() == 0 || position_ >= rows_->rowCount();
}

void Recordset::checkCurrentRow() const {
    checkOpen();
    if (currentDeleted_ || Bof() || Eof())
        noCurrentRow();
}

void Recordset::finishEdit() {
    // Leaving an edited row saves it. If the save throws, the callers have not moved yet, so the
    // cursor stays on the row with its edit.
    if (editMode_ != adEditNone)
        Update();
}

void Recordset::MoveFirst() {
    checkOpen();
    finishEdit();
    if (rows_->rowCount() == 0)
        noCurrentRow();
    position_ = 0;
    currentDeleted_ = false;
}

void Recordset::MoveLast() {
    checkOpen();
    finishEdit();
    rows_->fetchAll();
    if (rows_->rowCount() == 0)
        noCurrentRow();
    position_ = rows_->rowCount() - 1;
    currentDeleted_ = false;
}

void Recordset::MoveNext() {
    checkOpen();
    finishEdit();
    if (currentDeleted_) {
        // The row after the deleted one has taken its place.
        currentDeleted_ = false;
        return;
    }
    if (Eof())
        noCurrentRow();
    ++position_;
}

void Recordset::MovePrevious() {
    checkOpen();
    finishEdit();
    if (currentDeleted_) {
        currentDeleted_ = false;
        // Deleting index 0 and moving back gives -1, which is BOF.
        --position_;
        return;
    }
    if (Bof())
        noCurrentRow();
    --position_;
}

void Recordset::Move(long rows) {
    checkOpen();
    // Move(0) only checks that there is a current row; unlike a real move it does not save an edit
    // in progress.
    if (rows == 0) {
        checkCurrentRow();
        return;
    }
    finishEdit();
    // Asks for just enough rows to reach the target: from position 2, Move(3) needs index 5, so 6
    // rows. A backward move needs no more than the current row.
    need(std::max(position_, 0L) + std::max(rows, 0L) + 1);
    const long count = rows_->rowCount();
    if (count == 0 || (!currentDeleted_ && ((rows < 0 && Bof()) || (rows > 0 && Eof()))))
        noCurrentRow();
    // After a delete the next row already sits at position_, so a forward move counts from one
    // place earlier. With index 3 deleted, Move(1) goes 2 + 1 = 3, the row that followed; Move(-1)
    // goes to 2 without adjustment.
    long base = position_;
    if (currentDeleted_ && rows > 0)
        base = position_ - 1;
    currentDeleted_ = false;
    // Overshooting is no error: the cursor stops at BOF (-1) or EOF (count).
    position_ = std::clamp(base + rows, -1L, count);
}

long Recordset::RecordCount() const {
    checkOpen();
    // Counting waits for the whole list, so on one still being read this is far dearer than
    // hasRows().
    rows_->fetchAll();
    return rows_->rowCount();
}

long Recordset::AbsolutePosition() const {
    checkOpen();
    need(position_ + 1);
    if (rows_->rowCount() == 0 || currentDeleted_)
        return adPosUnknown;
    if (position_ < 0)
        return adPosBOF;
    if (position_ >= rows_->rowCount())
        return adPosEOF;
    return position_ + 1;
}

void Recordset::setAbsolutePosition(long position) {
    checkOpen();
    // Positions here start at 1, so position is also the number of rows that must have been read.
    need(position);
    if (position < 1 || position > rows_->rowCount())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Pozitia %1 nu exista.").arg(position), kSource);
    finishEdit();
    position_ = position - 1;
    currentDeleted_ = false;
}

void Recordset::Find(const QString &criteria, long skip, int direction, int start) {
    checkOpen();
    const detail::FindCriterion criterion = detail::parseFindCriterion(criteria);
    const int column = fields_.indexOf(criterion.column);
    if (column < 0)
        fields_.Item(criterion.column);  // raises 3265
    finishEdit();
    const long step = direction == adSearchBackward ? -1 : 1;
    // Searching forward from the start looks at the rows read first, and waits for the rest only
    // when they hold no match; any other search needs the whole list at once.
    if (step < 0 || start == adBookmarkLast)
        rows_->fetchAll();
    long count = rows_->rowCount();
    long from = 0;
    if (start == adBookmarkLast)
        from = count - 1;
    else if (start == adBookmarkCurrent && count > 0)
        from = std::clamp(currentDeleted_ && step < 0 ? position_ - 1 : position_, 0L, count - 1);
    currentDeleted_ = false;
    // skip moves the starting point in the search direction: from index 2 with skip 1, a forward
    // search first tests index 3 and a backward one index 1.
    for (long p = from + step * skip; p >= 0; p += step) {
        if (p >= count) {
            if (!rows_->filling())
                break;
            rows_->ensureRows(p + 1);
            count = rows_->rowCount();
            if (p >= count)
                break;
        }
        if (criterion.matches(rows_->value(int(p), column))) {
            position_ = p;
            return;
        }
    }
    // A miss leaves the cursor at EOF after a forward search and at BOF after a backward one,
    // which is how a caller can tell it failed.
    position_ = step > 0 ? count : -1;
}

QVariant Recordset::cellValue(int field) const {
    checkCurrentRow();
    return rows_->value(int(position_), field);
}

QVariant Recordset::originalCellValue(int field) const {
    checkCurrentRow();
    return rows_->originalValue(int(position_), field);
}

void Recordset::need(long rows) const {
    if (rows_ && rows_->filling())
        rows_->ensureRows(rows);
}

bool Recordset::filling() const {
    return rows_ && rows_->filling();
}

// True when the query has finished but its rows have yet to be handed over, which is why state_
// still says executing.
bool Recordset::answerPending() const {
    return state_ == adStateExecuting && job_ && job_->deliveredNextTurn && job_->isDone();
}

bool Recordset::hasRows() const {
    checkOpen();
    need(1);
    return rows_->rowCount() > 0;
}

bool Recordset::writesBack() const {
    return fromDatabase_ && active_ && (lockType_ == adLockOptimistic || lockType_ == adLockBatchOptimistic);
}

void Recordset::checkWritable() const {
    // Only a connected recordset is held to its lock type; rows built in memory, or disconnected
    // from their connection, can be edited under any lock.
    if (fromDatabase_ && active_ && lockType_ != adLockOptimistic && lockType_ != adLockBatchOptimistic)
        throw Eroare(adErrFeatureNotAvailable,
                     QStringLiteral("Recordsetul este deschis doar pentru citire."), kSource);
}

void Recordset::setCellValue(int field, const QVariant &value) {
    checkCurrentRow();
    checkWritable();
    const QVariant stored = fromDatabase_ ? detail::toStorageValue(value)
                                          : detail::memoryFieldValue(rows_->column(field), value);
    const int row = int(position_);
    // Must come before setValue(): it records the row's values as they were, which CancelUpdate()
    // puts back.
    rows_->beginChange(row);
    rows_->setValue(row, field, stored);
    if (editMode_ == adEditNone)
        editMode_ = adEditInProgress;
}

void Recordset::AddNew() {
    checkOpen();
    checkWritable();
    // An edit in progress is saved first, because Update() works on the row at position_, which is
    // about to change.
    finishEdit();
    const int row = rows_->appendRow();
    // Marking the row as added lets CancelUpdate() remove it whole and lets Delete() skip the
    // database.
    rows_->beginChange(row, true);
    position_ = row;
    currentDeleted_ = false;
    editMode_ = adEditAdd;
}

void Recordset::Update() {
    checkOpen();
    if (editMode_ == adEditNone)
        return;
    const int row = int(position_);
    // With optimistic locking the row is written now. With batch locking its change stays recorded
    // for UpdateBatch(), also while disconnected, so the batch can be sent once a connection is
    // set again.
    if (writesBack()) {
        if (lockType_ == adLockOptimistic) {
            WriteBack::writeRow(*this, row);  // a refusal keeps the edit, as it was
            rows_->forgetChange(row);
        }
    } else if (!fromDatabase_ || lockType_ != adLockBatchOptimistic) {
        // Nothing will ever write this row: the change is final.
        rows_->forgetChange(row);
    }
    editMode_ = adEditNone;
}

void Recordset::CancelUpdate() {
    checkOpen();
    if (editMode_ == adEditNone)
        return;
    const int row = int(position_);
    if (const RowStore::RowChange *change = rows_->change(row)) {
        // A new row has no earlier values to return to, so it is removed and the cursor goes to
        // the last row, or to 0 when none is left.
        if (change->added) {
            rows_->removeRow(row);
            position_ = rows_->rowCount() - 1;
            if (position_ < 0)
                position_ = 0;
        } else {
            for (int c = 0; c < rows_->columnCount(); ++c)
                rows_->setValue(row, c, change->original[std::size_t(c)]);
            rows_->forgetChange(row);
        }
    }
    editMode_ = adEditNone;
}

void Recordset::Delete() {
    checkCurrentRow();
    checkWritable();
    const int row = int(position_);
    const RowStore::RowChange *change = rows_->change(row);
    // A row added here and not yet written does not exist in the database, so removing it from the
    // store is enough.
    const bool neverWritten = change && change->added;
    if (!neverWritten && fromDatabase_ && (lockType_ == adLockOptimistic || lockType_ == adLockBatchOptimistic)) {
        std::vector<QVariant> asRead;
        // The row is described by its values as read, not as edited, since those are what the
        // database knows it by.
        for (int c = 0; c < rows_->columnCount(); ++c)
            asRead.push_back(rows_->originalValue(row, c));
        // The database goes first: if deleteRow() throws, the row stays in the store. Under batch
        // locking, or without a connection, the delete waits in pendingDeletes_.
        if (lockType_ == adLockOptimistic && active_)
            WriteBack::deleteRow(*this, asRead);
        else
            pendingDeletes_.push_back(std::move(asRead));
    }
    rows_->removeRow(row);
    // position_ does not move, so it now points at the following row; this flag makes the cell
    // accessors refuse until the cursor is moved.
    currentDeleted_ = true;
    editMode_ = adEditNone;
}

void Recordset::UpdateBatch() {
    checkOpen();
    // An edit still in progress needs no Update() first, as its change is already recorded in the
    // store.
    editMode_ = adEditNone;
    if (!fromDatabase_) {
        for (int row : rows_->changedRows())
            rows_->forgetChange(row);
        return;
    }
    if (!active_)
        throw Eroare(err::ObiectInchis, QStringLiteral("Recordsetul nu are o conexiune activa."), kSource);
    if (!writesBack())
        throw Eroare(adErrFeatureNotAvailable, QStringLiteral("Recordsetul este deschis doar pentru citire."),
                     kSource);
    WriteBack::writeBatch(*this);
}

void Recordset::setUpdateTarget(const QString &table, const QStringList &keyColumns,
                                const QHash<QString, QString> &columns) {
    updateTarget_ = UpdateTarget{table, keyColumns, columns};
    // A plan made for the previous target must not be used for the new one.
    plan_.reset();
}

}  // namespace platform::db
