/*
 * Joins a table view, its model and a group box into one grid. The sort keys and groups state the
 * wanted order; orderChanged marks it pending and queues one application, while readers such as
 * RowCount go through settled() to apply it sooner. Long lists can be ordered on a pool thread and
 * taken in by takeWorkerOrder. When the lines are re-ordered, place() notes the current and
 * selected records and restore() finds them again, with quiet_ raised so that SelectionChanged
 * stays silent. Rows and columns count from 1 in the grid's own calls and from 0 in the view and
 * model.
 */
#include "platform/controls/listgrid.h"

#include "platform/controls/listgridgroupbox.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/listgridview.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace platform::controls {

namespace {

// Above this many rows a re-ordering shows the hourglass.
constexpr int BusyRows = 50000;

// Qt stacks override cursors, so each one set needs exactly one restore. Tying the pair to a scope
// gives the restore even when the ordering throws, and a copy is forbidden because it would
// restore a second time.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : on_(on) {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (on_)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool on_;
};

}  // namespace

// An order computed on a worker: what it orders, and the order once done. The job keeps the
// rows alive; the grid takes the order in only if it still shows those rows in that order's keys.
struct ListGrid::OrderJob {
    std::shared_ptr<db::RowStore> store;
    std::vector<ListGridOrderKey> groupKeys;
    std::vector<ListGridOrderKey> sortKeys;
    ListGridOrder order;
    // Guards done. The worker finishes order before it sets done under this mutex, and the grid
    // reads order only after wait() has seen done, so order needs no lock of its own.
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;

    // The predicate covers both a worker that finished before the wait began, whose notification
    // is long past, and a spurious wake-up.
    void wait() {
        std::unique_lock lock(mutex);
        doneChanged.wait(lock, [this] { return done; });
    }
};

ListGrid::ListGrid(QWidget *parent)
    : QFrame(parent), ControlEvents<ListGrid>(this), columns_(this), sortKeys_(this), groups_(this) {
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    // The grid's address marks its own drags: startHeaderDrag puts the same number into the drag
    // data.
    box_ = new ListGridGroupBox(quintptr(this), this);
    view_ = new ListGridView(this);
    view_->cellsEditable = [this] { return allowEdit_; };
    model_ = new ListGridModel(columns_, this);
    // The view gets its selection model here, so the connection to selectionModel() below has to
    // come after this line.
    view_->setModel(model_);
    layout->addWidget(box_);
    layout->addWidget(view_, 1);

    // The table takes the focus for the grid; the keyboard model still reports its keys as the
    // grid's (KeyDown, swallowing, Validate).
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(view_);

    QHeaderView *header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        Q_EMIT ColumnHeaderClick(section + 1);
        syncSortIndicator();   // the header flips its own arrow on a click; ours is the keys'
    });
    header->viewport()->installEventFilter(this);
    view_->viewport()->installEventFilter(this);

    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (quiet_ == 0)
            Q_EMIT SelectionChanged();
    });
    connect(view_, &ListGridView::recordDoubleClicked, this, [this](int line) {
        if (!view_->isGroupLine(line))
            raiseDblClick();
    });
    connect(view_, &ListGridView::groupToggled, this, &ListGrid::toggleGroup);
    connect(view_, &ListGridView::focusEntered, this, [this](Qt::FocusReason reason) {
        // Activating another window or opening a popup moves Qt's focus for a while without the
        // user leaving the control. Both focus handlers leave out the same two reasons, so that
        // GotFocus and LostFocus stay paired.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            raiseGotFocus();
    });
    connect(view_, &ListGridView::focusLeft, this, [this](Qt::FocusReason reason) {
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            raiseLostFocus();
    });

    connect(box_, &ListGridGroupBox::chipClicked, this, [this](int i) { Q_EMIT GroupByBoxHeaderClick(i + 1); });
    connect(box_, &ListGridGroupBox::columnDropped, this, [this](int column) {
        if (column <= columns_.Count())
            groups_.Add(column, 1);
    });
    connect(box_, &ListGridGroupBox::chipDraggedOut, this, [this](int i) {
        if (i < groups_.Count())
            groups_.Remove(i + 1);
    });
    syncGroupBox();
    setupEditing();
}

ListGrid::~ListGrid() {
    // The view reads the model, which reads the columns: both go before the members do, and
    // the view's last events (focus, hiding) no longer reach this half-destroyed grid.
    view_->horizontalHeader()->viewport()->removeEventFilter(this);
    view_->viewport()->removeEventFilter(this);
    disconnect(view_, nullptr, this, nullptr);
    disconnect(view_->selectionModel(), nullptr, this, nullptr);
    delete view_;
    delete model_;
}

QTableView *ListGrid::view() const { return view_; }

// ---- binding --------------------------------------------------------------------------------------

void ListGrid::setDataSource(std::shared_ptr<db::Recordset> recordset) { bind(std::move(recordset), false); }

void ListGrid::bindAnew(std::shared_ptr<db::Recordset> recordset) { bind(std::move(recordset), true); }

// Both kinds of binding end here. With anew set, the keys, groups and old columns all go;
// otherwise keys and groups are trimmed to the new field count and rebuildColumns carries column
// layouts over by field name. A null recordset is allowed: it shows no rows, and the columns stay
// unless anew is set. pending_ is cleared because show() below already receives the current keys.
void ListGrid::bind(std::shared_ptr<db::Recordset> recordset, bool anew) {
    abandonEdit();
    source_ = std::move(recordset);
    std::shared_ptr<db::RowStore> store = source_ ? source_->rows() : nullptr;
    pending_ = false;
    if (anew) {
        sortKeys_.keys_.clear();
        groups_.groups_.clear();
    } else {
        // Sort keys and groups of columns that the new binding keeps stay in force.
        const int columns = store ? store->fieldCount() : columns_.Count();
        sortKeys_.keepColumns(columns);
        groups_.keepColumns(columns);
    }
    // quiet_ is a depth rather than a flag: each section adds one and the rollback puts the former
    // value back, so a nested quiet section does not end the outer one early.
    QScopedValueRollback quiet(quiet_, quiet_ + 1);
    {
        BusyCursor busy((store ? store->rowCount() : 0) > BusyRows && (sortKeys_.Count() || groups_.Count()));
        model_->show(store, groupKeys(), sortKeys(), [&] {
            if (anew)
                columns_.clear();
            if (store)
                rebuildColumns(store.get());
        });
    }
    applyColumnLayout();
    syncSortIndicator();
    syncGroupBox();
    view_->beginFreshPage();
    // The first line becomes current while quiet_ is still raised, so binding raises no
    // SelectionChanged; an empty list passes -1, which clears the selection.
    makeCurrent(RowCount() > 0 ? 0 : -1, true);
    view_->endFreshPage();
}

void ListGrid::rebuildColumns(const db::RowStore *store) {
    // Columns of fields that are still there keep their layout; the rest are made afresh.
    const std::deque<ListGridColumn> previous = columns_.columns_;
    // Each old column serves once, so two fields of the same name take two old columns in turn.
    // With old columns b, a, a and new fields A, B, field A takes the first a, B takes b, and the
    // second a is dropped. The result is in the order of the store's fields.
    std::vector<bool> used(previous.size(), false);
    columns_.clear();
    for (int f = 0; f < store->fieldCount(); ++f) {
        const db::ColumnInfo &info = store->column(f);
        bool kept = false;
        for (std::size_t p = 0; p < previous.size(); ++p) {
            if (!used[p] && previous[p].DataMember().compare(info.name, Qt::CaseInsensitive) == 0) {
                used[p] = true;
                columns_.appendLike(previous[p], info.type);
                kept = true;
                break;
            }
        }
        if (!kept)
            columns_.appendField(info.name, info.type);
    }
}

void ListGrid::clearColumns() {
    pending_ = false;
    // A grid that never showed a list (a window's first) has nothing to let go: a reset would
    // only lay the view out empty before its first list.
    if (!model_->store() && columns_.Count() == 0 && sortKeys_.Count() == 0 && groups_.Count() == 0 && !worker_)
        return;
    QScopedValueRollback quiet(quiet_, quiet_ + 1);
    // The rows go with the columns (a binding follows): the view is not laid out again over a
    // list of a million rows only to be laid out over the next one.
    model_->show(nullptr, {}, {}, [this] {
        columns_.clear();
        sortKeys_.keys_.clear();
        groups_.groups_.clear();
    });
    syncSortIndicator();
    syncGroupBox();
}

// Drops the sort keys and groups but keeps the rows and columns, shown in the store's own order. A
// call queued earlier by orderChanged may still arrive; with pending_ false it finds nothing to
// do.
void ListGrid::prepareBinding() {
    pending_ = false;
    QScopedValueRollback quiet(quiet_, quiet_ + 1);
    sortKeys_.keys_.clear();
    groups_.groups_.clear();
    model_->show(model_->store(), {}, {});
    view_->clearSelection();
    applyColumnLayout();
    syncSortIndicator();
    syncGroupBox();
}

// Delivers the postponed update events of the grid and its child widgets now instead of on a later
// turn of the event loop. The layout comes first, so that any such events it posts are delivered
// as well.
void ListGrid::layOutPage() {
    view_->layOutNow();
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
    for (QWidget *w : findChildren<QWidget *>())
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateLater);
}

// ---- columns ----------------------------------------------------------------------------------

void ListGrid::columnChanged(int index, ColumnChange what) {
    // index counts from 1, as the column collection does, while the view's sections count from 0.
    // Each kind of change refreshes just what depends on it: a caption reaches the group box only
    // when the column is grouped, since its chip carries that text.
    const ListGridColumn &column = columns_.Item(index);
    switch (what) {
    case ColumnChange::Caption:
        model_->headerChanged(index);
        if (column.IsGrouped())
            syncGroupBox();
        break;
    case ColumnChange::HeaderAlignment:
        model_->headerChanged(index);
        break;
    case ColumnChange::Format:
    case ColumnChange::TextAlignment:
    case ColumnChange::ValueList:
    case ColumnChange::ColumnType:
        model_->columnChanged(index);
        view_->viewport()->update();   // group lines show the format too
        break;
    case ColumnChange::Width:
        layOutColumnsFrom(index);
        break;
    case ColumnChange::Visible: {
        view_->setColumnHidden(index - 1, !column.visible_);
        layOutColumnsFrom(index);
        // The current cell never stays in a hidden column: the arrow keys would find no cell
        // to move to and the grid would seem dead (a screen hides its key columns right after
        // binding, when the first row is already current on the first column).
        QItemSelectionModel *sm = view_->selectionModel();
        const QModelIndex current = sm->currentIndex();
        if (!column.visible_ && current.isValid() && current.column() == index - 1) {
            QScopedValueRollback quiet(quiet_, quiet_ + 1);
            // NoUpdate moves the current cell along its own row and leaves the selected rows as
            // they are.
            sm->setCurrentIndex(model_->index(current.row(), firstShownColumn()), QItemSelectionModel::NoUpdate);
        }
        break;
    }
    }
}

// Puts the hidden flags and widths back on the view after the model has been shown anew. A -1 in
// laid_ means that code has not sized the column yet, and passing all makes widths dragged by the
// user give way to the columns' own.
void ListGrid::applyColumnLayout() {
    for (const ListGridColumn &column : columns_)
        view_->setColumnHidden(column.Index() - 1, !column.visible_);
    laid_.assign(std::size_t(columns_.Count()), -1);
    layOutColumnsFrom(1, true);
}

// Rounded a column at a time, the widths of a layout that fills the grid overran it by a pixel
// or two, and the list showed a horizontal scroll bar for them.
void ListGrid::layOutColumnsFrom(int index, bool all) {
    laid_.resize(std::size_t(columns_.Count()), -1);
    const QHeaderView *header = view_->horizontalHeader();
    double start = 0;   // twips: the shown columns left of this one
    for (int i = 1; i <= columns_.Count(); ++i) {
        const ListGridColumn &column = columns_.Item(i);
        if (!column.visible_)
            continue;   // sized when shown
        int &laid = laid_[std::size_t(i - 1)];
        // A section whose size differs from the one last laid out was dragged by the user, and a
        // change to a column on its left does not undo that. The changed column itself is always
        // sized, since i > index excludes it.
        const bool dragged = !all && i > index && laid >= 0 && header->sectionSize(i - 1) != laid;
        if (i >= index && !dragged) {
            // A width is the distance between two rounded edges, so rounding errors do not add up.
            // Three equal columns with edges at 6.67, 13.33 and 20 pixels, rounded to nearest, get
            // 7, 6 and 7, which makes 20; rounding each 6.67 alone would give 21.
            laid = forms::twipsToPixelsX(start + column.width_) - forms::twipsToPixelsX(start);
            view_->resizeColumnFromCode(i - 1, laid);
        }
        start += column.width_;
    }
}

// The width left for the rows, in twips, once frames, margins and row headers are taken off. The
// scroll bar's extent is subtracted whether or not the bar is showing, so columns laid out to this
// width still fit when it appears. A grid narrower than its frame gives 0.
double ListGrid::RowsWidth() const {
    const QMargins margini = layout()->contentsMargins();
    int rama = 2 * frameWidth() + margini.left() + margini.right() + 2 * view_->frameWidth();
    rama += view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_->verticalScrollBar());
    if (!view_->verticalHeader()->isHidden())
        rama += view_->verticalHeader()->width();
    return std::max(0.0, Width() - forms::pixelsToTwipsX(rama));
}

// Reports a width only when it differs from what code laid out, which means that the user dragged
// it. A column laid at 80 pixels and dragged to 95 gives 95; left alone it gives -1, as do a
// hidden column and an index out of range. A column not laid yet is compared with its own width
// converted to pixels.
int ListGrid::columnPixels(int index) const {
    const QHeaderView *header = view_->horizontalHeader();
    if (index < 1 || index > header->count() || index > columns_.Count() || header->isSectionHidden(index - 1))
        return -1;
    const int shown = header->sectionSize(index - 1);
    const int laid = std::size_t(index) <= laid_.size() ? laid_[std::size_t(index - 1)] : -1;
    const int written = laid >= 0 ? laid : forms::twipsToPixelsX(columns_.Item(index).width_);
    return shown == written ? -1 : shown;
}

// A sort key wins over a group on the same column; 0 means that the column is in neither.
int ListGrid::columnSortOrder(int index) const {
    for (const ListGridSortKey &k : sortKeys_) {
        if (k.ColumnIndex == index)
            return k.SortOrder;
    }
    if (const ListGridGroup *g = groups_.ofColumn(index))
        return g->SortOrder();
    return 0;
}

bool ListGrid::columnGrouped(int index) const { return groups_.ofColumn(index) != nullptr; }

// Counts from 0, for the view. With no column shown it still answers 0, so callers get a usable
// index only if the model has columns; makeCurrent and selectRows test that themselves.
int ListGrid::firstShownColumn() const {
    for (const ListGridColumn &c : columns_) {
        if (c.visible_)
            return c.Index() - 1;
    }
    return 0;
}

// ---- order ------------------------------------------------------------------------------------

std::vector<ListGridOrderKey> ListGrid::groupKeys() const {
    std::vector<ListGridOrderKey> keys;
    for (const ListGridGroup &g : groups_)
        keys.push_back({g.ColumnIndex() - 1, g.SortOrder()});
    return keys;
}

void ListGrid::setSortedBySource(bool on) {
    if (sortedBySource_ == on)
        return;
    sortedBySource_ = on;
    orderChanged();
}

std::vector<ListGridOrderKey> ListGrid::sortKeys() const {
    std::vector<ListGridOrderKey> keys;
    // When the source delivers its rows sorted, the keys stay in sortKeys_ and still drive the
    // header arrow, but no sorting is done here. Groups are not affected.
    if (sortedBySource_)
        return keys;
    for (const ListGridSortKey &k : sortKeys_)
        keys.push_back({k.ColumnIndex - 1, k.SortOrder});
    return keys;
}

// Several changes in one turn of the event loop cost one ordering: the first queues the call, the
// later ones just leave pending_ set. If settled() applies the order before then, the queued call
// finds pending_ false. The grid is the call's context object, so Qt drops the call when the grid
// is destroyed.
void ListGrid::orderChanged() {
    pending_ = true;
    syncSortIndicator();
    syncGroupBox();
    if (applyQueued_)
        return;
    applyQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            applyQueued_ = false;
            // Rows shown in their source's order and asked in it again (a header click on a
            // list the server sorts only marks the column): the view is not laid out again
            // over the same lines.
            if (pending_ && !worker_ && !model_->order().keyed() && groupKeys().empty() && sortKeys().empty()) {
                pending_ = false;
                return;
            }
            applyPendingOrder();
        },
        Qt::QueuedConnection);
}

void ListGrid::applyOrderNow() {
    pending_ = true;
    applyPendingOrder();
}

void ListGrid::regroup() { applyOrderNow(); }

void ListGrid::applyPendingOrder() {
    if (!pending_)
        return;
    // Cleared before the work, so a change of keys made while reorder() runs sets it again and is
    // not lost.
    pending_ = false;
    reorder();
}

// Readers call this before they look at the lines. It takes in a worker's order, blocking until
// the worker is done, and then applies a pending one. A const read can therefore rebuild the
// lines, so line numbers and model indexes obtained before the call must not be used after it.
const ListGrid *ListGrid::settled() const {
    auto *self = const_cast<ListGrid *>(this);
    if (worker_)
        self->takeWorkerOrder();
    self->applyPendingOrder();
    return this;
}

// True means that a worker is busy and the caller must not order the rows itself; false means that
// the caller orders them now. A new worker needs sortInBackground_, a store that is no longer
// filling, at least one key and more than BusyRows rows: 50000 rows are ordered at once, 50001 go
// to a worker.
bool ListGrid::reorderOnWorker() {
    if (!sortInBackground_)
        return false;
    // One worker at a time: when it ends, the grid orders again if the keys changed meanwhile.
    if (worker_)
        return true;
    const std::shared_ptr<db::RowStore> &store = model_->store();
    std::vector<ListGridOrderKey> groups = groupKeys(), keys = sortKeys();
    if (!store || store->filling() || store->rowCount() <= BusyRows || (groups.empty() && keys.empty()))
        return false;
    auto job = std::make_shared<OrderJob>();
    job->store = store;
    job->groupKeys = std::move(groups);
    job->sortKeys = std::move(keys);
    worker_ = job;
    // Made here, on the grid's thread; the worker only posts it back to the application's.
    std::function<void()> ready = [grid = QPointer<ListGrid>(this), job] {
        // settled() may have taken this job in already, and a newer job may even be running by
        // now; comparing the job itself makes such a late call do nothing.
        if (grid && grid->worker_ == job)
            grid->takeWorkerOrder();
    };
    QObject *application = QCoreApplication::instance();
    // The task works on the job, which keeps the rows alive, and not on the grid, so the grid may
    // be destroyed while it runs; ready then finds an empty QPointer. Posting to the application
    // object means that this thread needs no pointer to the grid.
    QThreadPool::globalInstance()->start([job, ready, application] {
        job->order.build(job->store.get(), job->groupKeys, job->sortKeys);
        {
            std::lock_guard lock(job->mutex);
            job->done = true;
        }
        job->doneChanged.notify_all();
        QMetaObject::invokeMethod(application, ready, Qt::QueuedConnection);
    });
    return true;
}

void ListGrid::takeWorkerOrder() {
    // Emptied before the checks below, so that a reorder() from here can start a new worker
    // instead of being told that one is still running.
    const std::shared_ptr<OrderJob> job = std::move(worker_);
    worker_.reset();
    job->wait();
    // Bound again meanwhile: the new rows were ordered when bound.
    if (job->store != model_->store())
        return;
    // Another order asked for, or rows added or removed, while this one was computed.
    if (job->groupKeys != groupKeys() || job->sortKeys != sortKeys() || job->store->rowCount() != job->order.recordCount()) {
        reorder();
        return;
    }
    // Taken while the model still has the old order: after adopt() the view's old line numbers no
    // longer tell which records were current and selected.
    const Place was = place();
    {
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        model_->adopt(std::move(job->order), job->groupKeys, job->sortKeys);
        applyColumnLayout();
        restore(was);
    }
    syncSortIndicator();
    syncGroupBox();
}

// Waits for the result without taking it in: worker_ stays set, and the posted call or the next
// settled() adopts the order.
void ListGrid::waitForWorker() const {
    if (worker_)
        worker_->wait();
}

// When a worker takes the job, the old lines stay on screen and just the header arrow and the
// group chips change now; takeWorkerOrder does the rest. Otherwise the rows are ordered here,
// under the hourglass if there are many.
void ListGrid::reorder() {
    if (reorderOnWorker()) {
        syncSortIndicator();
        syncGroupBox();
        return;
    }
    const Place was = place();
    {
        BusyCursor busy(model_->orderedRows() > BusyRows);
        QScopedValueRollback quiet(quiet_, quiet_ + 1);
        model_->show(model_->store(), groupKeys(), sortKeys());
        applyColumnLayout();
        restore(was);
    }
    syncSortIndicator();
    syncGroupBox();
}

// Notes records instead of lines, because a re-ordering changes the lines. Selected group lines
// have no record and are left out.
ListGrid::Place ListGrid::place() const {
    Place p;
    const ListGridOrder &order = model_->order();
    p.currentRecord = order.recordAt(view_->currentIndex().row());
    for (const QItemSelectionRange &range : view_->selectionModel()->selection()) {
        for (int line = range.top(); line <= range.bottom(); ++line) {
            const int record = order.recordAt(line);
            if (record >= 0)
                p.selectedRecords.push_back(record);
        }
    }
    return p;
}

void ListGrid::restore(const Place &was) {
    const ListGridOrder &order = model_->order();
    // A record shown before is found again; a group line (or nothing) gives the first line.
    const int current = was.currentRecord >= 0 ? order.lineOfRecord(was.currentRecord) : -1;
    // With at most one record selected, or in single selection, making the line current also
    // selects it, so no ranges have to be built.
    if (was.selectedRecords.size() <= 1 || !MultiSelect()) {
        makeCurrent(current >= 0 ? current : (RowCount() > 0 ? 0 : -1), true);
        return;
    }
    // Many selected records: one pass over the lines finds them all.
    std::vector<char> wanted(std::size_t(order.recordCount()), 0);
    for (int record : was.selectedRecords) {
        // Records past the present count are skipped, since rows may have been removed since
        // place() ran.
        if (record < int(wanted.size()))
            wanted[std::size_t(record)] = 1;
    }
    QItemSelection selection;
    const int columnsShown = model_->columnCount() - 1;
    int runStart = -1;
    for (int line = 0; line <= order.lineCount(); ++line) {
        const int record = line < order.lineCount() ? order.recordAt(line) : -1;
        const bool selected = record >= 0 && record < int(wanted.size()) && wanted[std::size_t(record)];
        if (selected && runStart < 0)
            runStart = line;
        if (!selected && runStart >= 0) {
            selection.select(model_->index(runStart, 0), model_->index(line - 1, std::max(0, columnsShown)));
            runStart = -1;
        }
    }
    QItemSelectionModel *sm = view_->selectionModel();
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current >= 0)
        sm->setCurrentIndex(model_->index(current, firstShownColumn()), QItemSelectionModel::NoUpdate);
}

// line counts from 0, and a value outside the rows, such as -1, clears both the current cell and
// the selection. With select false just the current cell moves, which lets setRow keep a multiple
// selection.
void ListGrid::makeCurrent(int line, bool select) {
    model_->announceWaiting();   // the line may be one the table has not heard of yet
    QItemSelectionModel *sm = view_->selectionModel();
    if (line < 0 || line >= model_->rowCount() || model_->columnCount() == 0) {
        sm->clear();
        return;
    }
    const QModelIndex index = model_->index(line, firstShownColumn());
    sm->setCurrentIndex(index, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                      : QItemSelectionModel::NoUpdate);
    view_->scrollTo(index);
}

void ListGrid::toggleGroup(int line) {
    const int group = model_->order().groupAt(line);
    if (group < 0)
        return;
    setGroupExpanded(line + 1, !model_->order().group(group).expanded);
}

void ListGrid::setGroupExpanded(int row, bool expanded) {
    // Has to come first, because row is looked up in the order that settled() leaves behind.
    settled();
    const int group = model_->order().groupAt(row - 1);
    if (group < 0)
        return;
    QScopedValueRollback quiet(quiet_, quiet_ + 1);
    const Place was = place();
    model_->setExpanded(group, expanded);
    // The group's line stays current when it was.
    if (was.currentRecord < 0)
        makeCurrent(model_->order().lineOfGroup(group), true);
    else
        restore(was);
}

// Shows the first sort key alone, however many there are. Section -1 takes the arrow off, and a
// SortOrder below 0 counts as descending.
void ListGrid::syncSortIndicator() {
    QHeaderView *header = view_->horizontalHeader();
    if (sortKeys_.Count() == 0) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    const ListGridSortKey key = sortKeys_.Item(1);
    header->setSortIndicator(key.ColumnIndex - 1, key.SortOrder < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListGrid::syncGroupBox() {
    QList<ListGridGroupBox::Chip> chips;
    for (const ListGridGroup &g : groups_) {
        // A group can name a column beyond the present ones; its chip then gets an empty caption,
        // and Item() is not asked for a column that does not exist.
        const QString caption =
            g.ColumnIndex() <= columns_.Count() ? columns_.Item(g.ColumnIndex()).Caption() : QString();
        chips.append({caption, g.SortOrder()});
    }
    box_->setChips(chips);
}

// ---- rows -------------------------------------------------------------------------------------

int ListGrid::RowCount() const { return settled()->model_->lineCount(); }

long ListGrid::RecordCount() const { return settled()->model_->order().recordCount(); }

int ListGrid::Row() const {
    const QModelIndex current = settled()->view_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void ListGrid::setRow(int row) {
    settled();
    // Rows out of range are ignored without an error, while 0 is valid and clears the current row.
    if (row < 0 || row > RowCount())
        return;
    if (row == 0) {
        makeCurrent(-1, true);
        return;
    }
    // A row already in a multiple selection becomes current without losing the others.
    const bool keep = MultiSelect() && view_->selectionModel()->isRowSelected(row - 1, QModelIndex());
    makeCurrent(row - 1, !keep);
}

bool ListGrid::IsGroupRow(int row) const { return settled()->model_->order().groupAt(row - 1) >= 0; }

QVariant ListGrid::Value(int column) const { return ValueAt(Row(), column); }

QVariant ListGrid::ValueAt(int row, int column) const {
    settled();
    // Just the column is checked here. The row goes to the model as it is, so Value() with no
    // current row asks for line -1.
    if (column < 1 || column > columns_.Count())
        throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("Coloana inexistenta: %1").arg(column),
                     QStringLiteral("ListGrid"));
    return model_->value(row - 1, column);
}

QString ListGrid::CellText(int row, int column) const { return settled()->model_->text(row - 1, column); }

// The current record's number in the store, from 1, whatever line it is shown on: record 7 on the
// first line gives 8. A group line or no current row gives 0.
long ListGrid::AbsolutePosition() const {
    const int record = settled()->model_->recordAt(Row() - 1);
    return record >= 0 ? record + 1 : 0;
}

bool ListGrid::MultiSelect() const { return view_->selectionMode() == QAbstractItemView::ExtendedSelection; }

void ListGrid::setMultiSelect(bool on) {
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Back in single selection, the current row alone stays selected; with none, Row() is 0 and
    // the selection is cleared.
    if (!on)
        makeCurrent(Row() - 1, true);
}

QList<int> ListGrid::SelectedItems() const {
    settled();
    QList<int> rows;
    for (const QItemSelectionRange &range : view_->selectionModel()->selection()) {
        for (int line = range.top(); line <= range.bottom(); ++line) {
            if (model_->recordAt(line) >= 0)
                rows.append(line + 1);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Rows out of range are skipped, and the first valid one in the caller's order becomes current: 9,
// 3 makes row 9 current, not row 3. Single selection stops after that first one, and a list
// without a valid row clears the selection.
void ListGrid::selectRows(const QList<int> &rows) {
    settled();
    model_->announceWaiting();
    QItemSelection selection;
    int first = -1;
    const int last = model_->columnCount() - 1;
    for (int row : rows) {
        if (row < 1 || row > RowCount() || last < 0)
            continue;
        if (first < 0)
            first = row - 1;
        selection.select(model_->index(row - 1, 0), model_->index(row - 1, last));
        if (!MultiSelect())
            break;
    }
    QItemSelectionModel *sm = view_->selectionModel();
    if (first < 0) {
        sm->clear();
        return;
    }
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    sm->setCurrentIndex(model_->index(first, firstShownColumn()), QItemSelectionModel::NoUpdate);
    view_->scrollTo(model_->index(first, firstShownColumn()));
}

void ListGrid::refresh() {
    const std::shared_ptr<db::RowStore> &store = model_->store();
    // A different row count means that the order no longer matches the store, so the lines are
    // built again. With the same count the cells are just repainted, and a changed value does not
    // move its row to a new place.
    if (store && store->rowCount() != model_->orderedRows()) {
        pending_ = true;
        applyPendingOrder();
        return;
    }
    view_->viewport()->update();
    view_->horizontalHeader()->viewport()->update();
}

// ---- settings ---------------------------------------------------------------------------------

bool ListGrid::AlternatingRowColors() const { return view_->alternatingRowColors(); }
void ListGrid::setAlternatingRowColors(bool on) { view_->setAlternatingRowColors(on); }
QFont ListGrid::HeaderFont() const { return view_->horizontalHeader()->font(); }
void ListGrid::setHeaderFont(const QFont &font) { view_->horizontalHeader()->setFont(font); }
// isHidden() tells whether the box itself was hidden; isVisible() would also be false while the
// window around it is not shown yet.
bool ListGrid::GroupByBoxVisible() const { return !box_->isHidden(); }
void ListGrid::setGroupByBoxVisible(bool visible) { box_->setVisible(visible); }
QString ListGrid::GroupByBoxPrompt() const { return ListGridGroupBox::prompt(); }
bool ListGrid::RowHeaders() const { return !view_->verticalHeader()->isHidden(); }
void ListGrid::setRowHeaders(bool on) { view_->verticalHeader()->setVisible(on); }

// ---- mouse ------------------------------------------------------------------------------------

bool ListGrid::eventFilter(QObject *watched, QEvent *event) {
    // Watches the viewports of the header and of the rows. Mouse events are passed on by returning
    // false, so the views still act on them; the exception is a header move that started a drag.
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseMove;
    if (!mouse)
        return QFrame::eventFilter(watched, event);
    auto *e = static_cast<QMouseEvent *>(event);
    QHeaderView *header = view_->horizontalHeader();

    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
            dragStart_ = e->position().toPoint();
            const int section = header->logicalIndexAt(dragStart_);
            // A press on the border between two headers resizes, it never drags.
            const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
            const int left = header->sectionViewportPosition(section);
            const int right = left + header->sectionSize(section);
            // With a grip margin of 4 and a header from x = 100 to 180, a press up to 104 or from
            // 176 on counts as the border.
            const bool onBorder = dragStart_.x() - left <= grip || right - dragStart_.x() <= grip;
            dragSection_ = section >= 0 && !onBorder ? section : -1;
        } else if (event->type() == QEvent::MouseMove && dragSection_ >= 0 && (e->buttons() & Qt::LeftButton)) {
            // A shorter movement still counts as part of a click, so a slightly unsteady hand does
            // not start a drag.
            if ((e->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance())
                return startHeaderDrag(e->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            dragSection_ = -1;
        }
        return false;
    }

    if (watched == view_->viewport()) {
        // The rows' mouse events are the grid's MouseDown/MouseUp/MouseMove/Click, in the grid's
        // coordinates; DblClick comes from the view, for record lines only.
        QMouseEvent mapped(e->type(), view_->viewport()->mapTo(this, e->position()), e->globalPosition(), e->button(),
                           e->buttons(), e->modifiers(), e->pointingDevice());
        handleWidgetEvent(&mapped);
        // A click on a tick box cell turns it, as Space does.
        if (event->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && allowEdit_ &&
            !view_->editing()) {
            const QModelIndex index = view_->indexAt(e->position().toPoint());
            if (index.isValid() && index == view_->currentIndex() && columns_.Item(index.column() + 1).ShowsCheckBox())
                toggleCheck(index.row(), index.column() + 1);
        }
    }
    return false;
}

bool ListGrid::startHeaderDrag(const QPoint &pos) {
    (void)pos;
    const int column = dragSection_ + 1;
    // Cleared before exec(), which runs its own event loop and takes over the mouse, so the filter
    // may never see the release that normally clears it.
    dragSection_ = -1;
    // There is nowhere to drop a column while the group box is hidden, and a grouped column is not
    // offered again. False hands the move back to the header.
    if (box_->isHidden() || column < 1 || column > columns_.Count() || columns_.Item(column).IsGrouped())
        return false;
    QHeaderView *header = view_->horizontalHeader();
    auto *drag = new QDrag(header);
    drag->setMimeData(ListGridGroupBox::columnDrag(quintptr(this), column));
    const QRect section(header->sectionViewportPosition(column - 1), 0, header->sectionSize(column - 1), header->height());
    drag->setPixmap(header->viewport()->grab(section));
    // Returns only when the drag has ended, by which time columnDropped may already have added the
    // group. Qt deletes the QDrag itself.
    drag->exec(Qt::CopyAction);
    header->viewport()->update();
    return true;
}

}  // namespace platform::controls
