#pragma once
// What the list grid shows: the rows of a row store (shared with the recordset, never copied),
// in the grid's order, as lines of a flat table: group lines and record lines. Cells are read
// from the store and formatted only when a line is painted, so a million rows cost nothing
// until they are scrolled into view.
//
// A store still being filled by an asynchronous list grows under the model: without sort keys
// or groups the new rows are appended as they come; ordering them waits for every row. Rows
// appended below a full page may wait before the view hears of them (mayWait): the view keeps
// per-row storage for every row it knows, and taking in a million rows a block at a time would
// have it grow that storage at every block while nothing on the page changes. The view only
// grows its scroll range for them (linesWaiting), and announceWaiting() tells it of them all at
// once when it needs them (a scroll, a key, a row made current).
//
// Editing: the grid decides which cells are editable and takes the typed value (the model only
// passes them on); a cell of a column with a value list shows the text of its value.
#include "platform/controls/listgridorder.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

namespace platform::db {
class RowStore;
}

namespace platform::controls {

class ListGridColumns;

class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles a group line answers (on any column), for the view that paints it across the row.
    enum Role { GroupTextRole = Qt::UserRole + 1, GroupLevelRole, GroupExpandedRole };

    ListGridModel(const ListGridColumns &columns, QObject *parent = nullptr);
    ~ListGridModel() override;

    const std::shared_ptr<db::RowStore> &store() const { return store_; }
    const ListGridOrder &order() const { return order_; }
    // Rows the store had when it was last ordered (a recordset sharing the store may have
    // added or removed rows since).
    int orderedRows() const { return orderedRows_; }
    // Every line of the order, the waiting ones included (rowCount() is what the view knows).
    int lineCount() const { return order_.lineCount(); }
    // Lines appended that the view has not heard of yet.
    int waitingLines() const { return waiting_; }
    // Tells the view of the waiting lines (rows inserted); true while it does.
    void announceWaiting();
    bool announcing() const { return announcing_; }

    // Shows `store` (null: nothing) in the order of the keys; a reset of the model, during
    // which `whileReset` may change the columns.
    void show(std::shared_ptr<db::RowStore> store, const std::vector<ListGridOrderKey> &groupKeys,
              const std::vector<ListGridOrderKey> &sortKeys, const std::function<void()> &whileReset = {});
    // Shows the same store in an order already built for these keys (on a worker); a reset.
    void adopt(ListGridOrder order, const std::vector<ListGridOrderKey> &groupKeys,
               const std::vector<ListGridOrderKey> &sortKeys);
    void setExpanded(int group, bool expanded);
    void columnChanged(int index);   // 1-based
    void headerChanged(int index);

    // The store row on a line (-1 for a group line or out of range).
    int recordAt(int line) const { return order_.recordAt(line); }
    // The cell of column `column` (1-based) on a line: null for a group line, a missing row or
    // field.
    QVariant value(int line, int column) const;
    QVariant recordValue(int record, int column) const;
    // What the cell shows: the formatted value, or the group's text on a group line.
    QString text(int line, int column) const;
    QString groupText(int group) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Set by the grid: whether a cell (line, 1-based column) takes an edit, and the edit itself
    // (false: refused, nothing changes).
    std::function<bool(int, int)> editable;
    std::function<bool(int, int, const QVariant &)> edit;
    // Set by the view: whether lines appended from this line on may wait (they fall below a
    // full page). Unset, every line is announced as it comes.
    std::function<bool(int)> mayWait;

Q_SIGNALS:
    // Lines were appended without the view hearing of them: only its scroll range grows.
    void linesWaiting(int count);

private:
    // The store grew (a list still being read) or dropped its rows.
    void storeChanged(int from, int to);

    const ListGridColumns &columns_;
    std::vector<ListGridOrderKey> groupKeys_;
    std::vector<ListGridOrderKey> sortKeys_;
    std::shared_ptr<db::RowStore> store_;
    ListGridOrder order_;
    std::vector<int> groupColumns_;   // the grouped column of each level, as last ordered
    int orderedRows_ = 0;
    int waiting_ = 0;   // the last lines of the order, not yet announced to the view
    bool announcing_ = false;
};

}  // namespace platform::controls
