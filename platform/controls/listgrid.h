#pragma once
// The list grid of every list window: a recordset's rows under a group-by box, sorted and
// grouped by the screens.
//
// Binding: setDataSource(recordset) shows the recordset's rows by sharing its row store (no
// copy), so they stay shown after the recordset is closed, detached or re-opened for the next
// query; clearColumns() before binding gives one column per field in the order of the select
// list (a binding without it keeps the layout of the columns whose field is still there).
//
// Sorting and grouping never touch the rows: the grid orders row numbers (a permutation over
// the store) and groups runs of that order, so a million rows bind at once and sort in well
// under a second. SortKeys() and Groups() are the screens' operations; a header click or a
// click on a group in the box only raises ColumnHeaderClick / GroupByBoxHeaderClick, and the
// screen decides (single-key sort, reversing a group). Dragging a header into the box groups by
// that column; dragging a group out of the box ungroups it.
//
// Rows are addressed as shown, 1-based: Row() is the current line (group lines count), Value(n)
// the cell of column n on it (null on a group line or with no current row, never an error).
//
// Editing (AllowEdit on, and the column's EditType not none): BeforeColEdit may refuse an edit
// before it starts; a typed value goes into the bound recordset's row at once, and the row is
// written (the recordset's Update) when the user leaves it: BeforeUpdate may refuse it (the
// row's changes are dropped), a refusal of the write raises Error (the changes are dropped
// too), a written row raises AfterUpdate. With AllowAddNew, Insert adds a row holding the
// columns' DefaultValue; with AllowDelete, Delete removes the current row (BeforeDelete may
// refuse, AfterDelete follows). editCell and leaveRow do the same from code. A row being edited
// belongs to its binding: binding again (another recordset, or none) gives up its unwritten
// changes, so a later leave never writes the row the new recordset happens to stand on.
#include "platform/controls/controlbase.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/controls/listgridkeys.h"
#include "platform/controls/listgridorder.h"

#include <QFrame>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace platform::db {
class Recordset;
class RowStore;
}  // namespace platform::db

namespace platform::controls {

class ListGridGroupBox;
class ListGridModel;
class ListGridView;

class ListGrid : public QFrame, public ControlEvents<ListGrid>, private ListGridHost {
    Q_OBJECT
    Q_PROPERTY(int Row READ Row WRITE setRow STORED false)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE setMultiSelect)
    Q_PROPERTY(bool AlternatingRowColors READ AlternatingRowColors WRITE setAlternatingRowColors)
    Q_PROPERTY(bool GroupByBoxVisible READ GroupByBoxVisible WRITE setGroupByBoxVisible)
    Q_PROPERTY(bool RowHeaders READ RowHeaders WRITE setRowHeaders)
    Q_PROPERTY(QFont HeaderFont READ HeaderFont WRITE setHeaderFont)

public:
    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    // ---- binding ----
    // nullptr unbinds: no rows (the columns stay). A closed recordset shows no rows.
    void setDataSource(std::shared_ptr<db::Recordset> recordset);
    std::shared_ptr<db::Recordset> DataSource() const { return source_; }
    // Discards every column (and with them the sort keys, the groups and the rows shown).
    void clearColumns();
    // clearColumns() and setDataSource(recordset) in one: the view is reset once, not emptied
    // and then filled (each reset lays the view and its header out again).
    void bindAnew(std::shared_ptr<db::Recordset> recordset);
    // Before binding again: clears the sort keys, the groups and the selection.
    void prepareBinding();
    // Called by a window once it has bound a list and laid its columns out: the table is laid
    // out now (scroll bars, the rows' places), and the paint requests of the parts just shown
    // (the grid itself at its first list, a scroll bar the rows bring) join the frame already
    // due, so the page is painted once, in that frame. (Left to themselves, the layout runs
    // while the page is being painted and each shown part's request is queued behind that
    // frame: the page was painted again, whole, in a frame of its own.)
    void layOutPage();

    ListGridColumns &Columns() { return columns_; }
    const ListGridColumns &Columns() const { return columns_; }
    ListGridColumn &Columns(int index) { return columns_.Item(index); }
    ListGridSortKeys &SortKeys() { return sortKeys_; }
    ListGridGroups &Groups() { return groups_; }
    // Re-applies the sort keys and groups at once (after a group's SortOrder changed).
    void regroup();
    // With this on, the sort keys only mark the headers (and give the columns' SortOrder): the
    // rows are already in that order, asked of SQL by the window, and are never sorted here.
    // Groups are still made by the grid.
    void setSortedBySource(bool on);
    bool SortedBySource() const { return sortedBySource_; }
    // With this on, a list of more than a few tens of thousands of rows is put in a new order
    // on a worker thread: the window has control back at once, the rows keep their old order
    // (the header already marked) until the new one is ready, and whatever reads the grid by row
    // (Value, Row, RecordCount, ...) meanwhile waits for it. An edit waits for the worker too,
    // since the worker reads the rows an edit would change.
    void setSortInBackground(bool on) { sortInBackground_ = on; }
    // Whether a new order is being computed on the worker.
    bool Sorting() const { return worker_ != nullptr; }

    // Twips the columns have across once a page of rows shows the vertical scroll bar: the
    // grid's width less its frame and the bar. A layout that ends within it never scrolls sideways.
    double RowsWidth() const;

    // ---- rows, as shown (1-based) ----
    int RowCount() const;
    long RecordCount() const;
    int Row() const;             // 0: no current row
    void setRow(int row);        // a row out of range changes nothing
    bool IsGroupRow(int row) const;
    // Column n (1-based) of the current row; an unknown column raises Eroare 9.
    QVariant Value(int column) const;
    QVariant ValueAt(int row, int column) const;
    // What a cell shows (formatted), or a group row's text.
    QString CellText(int row, int column) const;
    // The current record's position in the bound recordset (1-based, as the recordset's own
    // AbsolutePosition), 0 when the current row is no record.
    long AbsolutePosition() const;

    bool MultiSelect() const;
    void setMultiSelect(bool on);
    // The selected record rows, in the grid's order.
    QList<int> SelectedItems() const;
    // Selects these rows (only the first without MultiSelect) and makes the first current.
    void selectRows(const QList<int> &rows);
    void setGroupExpanded(int row, bool expanded);

    // ---- settings ----
    bool AlternatingRowColors() const;
    void setAlternatingRowColors(bool on);
    QFont HeaderFont() const;
    void setHeaderFont(const QFont &font);
    bool GroupByBoxVisible() const;
    void setGroupByBoxVisible(bool visible);
    QString GroupByBoxPrompt() const;
    bool RowHeaders() const;
    void setRowHeaders(bool on);

    // ---- editing ----
    bool AllowEdit() const { return allowEdit_; }
    // Whether something typed is not written yet: a cell's editor still open, or a row changed
    // and not yet left.
    bool hasUnwrittenEdit() const;
    void setAllowEdit(bool on) { allowEdit_ = on; }
    // The "second editing setting": kept for the screens that set it (0 or 1).
    int EditMode() const { return editMode_; }
    void setEditMode(int mode) { editMode_ = mode; }
    bool AllowAddNew() const { return allowAddNew_; }
    void setAllowAddNew(bool on) { allowAddNew_ = on; }
    bool AllowDelete() const { return allowDelete_; }
    void setAllowDelete(bool on) { allowDelete_ = on; }
    // Edits the cell (row as shown, 1-based column) as the user would; false when refused.
    bool editCell(int row, int column, const QVariant &value);
    // Ends the edit of the current row: writes it (see above). False when it was refused.
    bool leaveRow();
    // How a row left is written: the recordset's Update unless a screen gives its own writer,
    // which writes the row with what must change along with it in one transaction. A writer
    // that throws refuses the write as a refused Update does (Error, the changes dropped).
    using RowWriter = std::function<void(db::Recordset &)>;
    void setRowWriter(RowWriter writer) { rowWriter_ = std::move(writer); }
    // The focus has gone to another control of the window: a row still being edited is left
    // now rather than after the focus change has settled (see forms::Control).
    void finishEdit() override;
    // A new row holding the default values, made current (AllowAddNew); false when refused.
    bool addNewRow();
    // Deletes the current row (AllowDelete); false when refused.
    bool deleteRow();
    // Brings a refused new row back for correction: a new row holding these values (1-based
    // column, value; a null leaves the column's default), made current; a focus that had left
    // the grid for another control of the window comes back to it. Unchanged, it is sent
    // again only when the user leaves it for another row (or leaveRow); losing the focus alone
    // does not repeat the refusal.
    bool restoreRow(const QList<QPair<int, QVariant>> &values);

    // Re-reads what is shown: rows a recordset sharing the store added or removed since the
    // binding are taken in (sorted and grouped as the grid is); otherwise only a repaint.
    void refresh();

    // For drivers: the inner widgets, and applying a pending sort or grouping at once.
    QTableView *view() const;
    ListGridGroupBox *groupByBox() const { return box_; }
    void applyPendingOrder();

Q_SIGNALS:
    void ColumnHeaderClick(int column);
    void GroupByBoxHeaderClick(int group);
    // The current row or the selection changed, by the user or through setRow / selectRows (not
    // when the grid keeps the same rows selected across a sort or grouping); the windows answer
    // refresh().
    void SelectionChanged();

    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

    void BeforeColEdit(int column, bool &Cancel);
    void BeforeUpdate(bool &Cancel);
    void AfterUpdate();
    void BeforeDelete(bool &Cancel);
    void AfterDelete();
    void Error(int errorNumber, bool &DisplayErrorMessage);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ListGridHost
    void columnChanged(int index, ColumnChange what) override;
    int columnPixels(int index) const override;
    int columnSortOrder(int index) const override;
    bool columnGrouped(int index) const override;
    int columnCount() const override { return columns_.Count(); }
    void orderChanged() override;
    void applyOrderNow() override;

    // Where the user was, kept across a re-ordering of the lines.
    struct Place {
        int currentRecord = -1;
        std::vector<int> selectedRecords;
    };
    Place place() const;
    void restore(const Place &place);
    void reorder();
    // The order asked for, put in hand to a worker when the grid sorts in the background
    // and the list is large; false when it is to be ordered here and now.
    bool reorderOnWorker();
    // The worker's order taken in (or dropped, when the rows changed under it).
    void takeWorkerOrder();
    // Waits until no worker reads the rows (before they change).
    void waitForWorker() const;
    void bind(std::shared_ptr<db::Recordset> recordset, bool anew);
    void rebuildColumns(const db::RowStore *store);
    void applyColumnLayout();
    // Sizes the shown columns' sections from column `index` on (1-based) from their widths in
    // twips: a column's edges are rounded from the twips the shown columns before it add up to.
    // Only `index` itself, or every column with `all`: a column after it that the user has
    // dragged to another width keeps it.
    void layOutColumnsFrom(int index, bool all = false);
    void syncSortIndicator();
    void syncGroupBox();
    void makeCurrent(int line, bool select);
    int firstShownColumn() const;
    const ListGrid *settled() const;
    std::vector<ListGridOrderKey> groupKeys() const;
    std::vector<ListGridOrderKey> sortKeys() const;
    void toggleGroup(int line);
    bool startHeaderDrag(const QPoint &pos);
    bool cellEditable(int line, int column) const;
    bool writeCell(int line, int column, const QVariant &value);
    // A value refused keeps the user on the grid: a focus that had left it for another control of
    // the window (a Tab, a button's access key) comes back.
    void takeFocusBack();
    bool toggleCheck(int line, int column);
    void setupEditing();
    void abandonEdit();

    std::shared_ptr<db::Recordset> source_;
    RowWriter rowWriter_;
    ListGridColumns columns_;
    ListGridSortKeys sortKeys_;
    ListGridGroups groups_;
    ListGridModel *model_ = nullptr;
    ListGridView *view_ = nullptr;
    ListGridGroupBox *box_ = nullptr;
    bool pending_ = false;
    bool sortedBySource_ = false;
    bool sortInBackground_ = false;
    struct OrderJob;
    std::shared_ptr<OrderJob> worker_;   // the order being computed on a worker, if any
    bool applyQueued_ = false;
    int quiet_ = 0;              // >0: selection changes are the grid's own, not the user's
    int dragSection_ = -1;       // header section pressed, a drag candidate
    QPoint dragStart_;
    bool allowEdit_ = false;
    int editMode_ = 0;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    std::vector<int> laid_;       // per column, the pixels the grid last gave its section (-1 none)
    int editedRecord_ = -1;       // the store row with unwritten changes, -1 none
    bool heldBack_ = false;       // the edited row came back after a refusal and is unchanged since
    bool leaving_ = false;
};

}  // namespace platform::controls
