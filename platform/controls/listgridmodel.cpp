/*
 * Presents the store's rows to a Qt view as a flat table, going from line to record through order_
 * and from record to cell through the store. show() and adopt() set the store, keys and order
 * inside one reset, and storeChanged() later follows the store as it grows or is emptied.
 * Throughout, rowCount() must match what the view has been told, so it leaves out the waiting_
 * lines until announceWaiting() or a reset takes them in. Lines and records count from 0, the
 * grid's columns from 1, and Qt's columns and the store's fields from 0.
 */
#include "platform/controls/listgridmodel.h"

#include "platform/controls/listgridcolumns.h"
#include "platform/controls/listgridformat.h"
#include "platform/db/rowstore.h"

namespace platform::controls {

namespace {
Qt::Alignment qtAlignment(int code) {
    switch (code) {
    case ListGridColumn::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ListGridColumn::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    // Any other code, the left one included, aligns left.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

ListGridModel::ListGridModel(const ListGridColumns &columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(columns) {}

// The listener given to the store captures this model, and the store is shared and may outlive it.
ListGridModel::~ListGridModel() {
    if (store_)
        store_->removeListener(this);
}

void ListGridModel::storeChanged(int from, int to) {
    // Only an unkeyed order that is continued exactly where it ended can be appended to. Keys,
    // dropped rows or a gap go to the full rebuild below.
    if (to > from && !order_.keyed() && from == orderedRows_) {
        // Lines behind waiting ones wait too: the view knows a prefix of the lines.
        if (waiting_ > 0 || (mayWait && mayWait(from))) {
            // The order and waiting_ grow by the same amount, so rowCount() stays put: from 100 to
            // 150 rows, it is 150 - 50 = 100.
            order_.extend(to);
            orderedRows_ = to;
            waiting_ += to - from;
            Q_EMIT linesWaiting(to - from);
            return;
        }
        // Qt needs the announcement before the row count changes, and its last row is inclusive:
        // 100 to 150 inserts rows 100 to 149.
        beginInsertRows({}, from, to - 1);
        order_.extend(to);
        orderedRows_ = to;
        endInsertRows();
        return;
    }
    // Rebuilds with the keys kept from the last show() or adopt(). The reset makes the view read
    // the count afresh, so no line is left waiting.
    beginResetModel();
    order_.build(store_.get(), groupKeys_, sortKeys_);
    orderedRows_ = store_ ? store_->rowCount() : 0;
    waiting_ = 0;
    endResetModel();
}

void ListGridModel::announceWaiting() {
    // Views react to the insertion while it is going on; the flag stops a call made from there
    // from starting a second one.
    if (waiting_ == 0 || announcing_)
        return;
    const int known = rowCount();
    announcing_ = true;
    beginInsertRows({}, known, known + waiting_ - 1);
    // Zeroed between begin and end, because this is what raises rowCount() by the announced lines.
    waiting_ = 0;
    endInsertRows();
    announcing_ = false;
}

void ListGridModel::show(std::shared_ptr<db::RowStore> store, const std::vector<ListGridOrderKey> &groupKeys,
                         const std::vector<ListGridOrderKey> &sortKeys, const std::function<void()> &whileReset) {
    // Ordering a list still being read needs all of it (taken in before the reset begins).
    if (store && (!groupKeys.empty() || !sortKeys.empty()))
        store->fetchAll();
    // The columns change inside the reset as well, so the view does not meet new columns with the
    // old rows.
    beginResetModel();
    if (whileReset)
        whileReset();
    // Showing the same store again, as after a change of keys, must not register a second
    // listener, or each growth would be handled twice.
    if (store_ != store) {
        if (store_)
            store_->removeListener(this);
        if (store)
            store->addListener(this, [this](int from, int to) { storeChanged(from, to); });
    }
    store_ = std::move(store);
    // Kept because storeChanged() has to order the store again without the caller.
    groupKeys_ = groupKeys;
    sortKeys_ = sortKeys;
    groupColumns_.clear();
    for (const ListGridOrderKey &k : groupKeys)
        groupColumns_.push_back(k.field + 1);   // column n shows field n - 1
    // Reads store_, as the parameter has been moved from by now.
    order_.build(store_.get(), groupKeys, sortKeys);
    orderedRows_ = store_ ? store_->rowCount() : 0;
    waiting_ = 0;
    endResetModel();
}

// The order must have been built from the store now shown, with these same keys: its record
// numbers are used as they stand, and group levels are matched to groupColumns_ by position.
void ListGridModel::adopt(ListGridOrder order, const std::vector<ListGridOrderKey> &groupKeys,
                          const std::vector<ListGridOrderKey> &sortKeys) {
    beginResetModel();
    groupKeys_ = groupKeys;
    sortKeys_ = sortKeys;
    groupColumns_.clear();
    for (const ListGridOrderKey &k : groupKeys)
        groupColumns_.push_back(k.field + 1);
    order_ = std::move(order);
    orderedRows_ = store_ ? store_->rowCount() : 0;
    waiting_ = 0;
    endResetModel();
}

void ListGridModel::setExpanded(int group, bool expanded) {
    if (group < 0 || group >= order_.groupCount() || order_.group(group).expanded == expanded)
        return;
    // Opening or closing a group shifts the lines below it, so the whole model is reset rather
    // than single rows inserted or removed.
    beginResetModel();
    order_.setExpanded(group, expanded);
    waiting_ = 0;
    endResetModel();
}

void ListGridModel::columnChanged(int index) {
    const int lines = rowCount();
    // An empty table has no valid first or last index to send.
    if (lines > 0)
        Q_EMIT dataChanged(this->index(0, index - 1), this->index(lines - 1, index - 1));
}

void ListGridModel::headerChanged(int index) { Q_EMIT headerDataChanged(Qt::Horizontal, index - 1, index - 1); }

QVariant ListGridModel::recordValue(int record, int column) const {
    if (!store_ || record < 0 || record >= store_->rowCount() || column < 1 || column > columns_.Count())
        return {};
    const int field = column - 1;
    // There may be more columns than the store has fields; the extra ones read as null.
    if (field >= store_->fieldCount())
        return {};
    return store_->value(record, field);
}

// A group line gives record -1, which recordValue() turns into null.
QVariant ListGridModel::value(int line, int column) const { return recordValue(order_.recordAt(line), column); }

QString ListGridModel::groupText(int group) const {
    if (group < 0 || group >= order_.groupCount())
        return {};
    const ListGridOrder::Group &g = order_.group(group);
    // Levels count from 0, outermost first, the order in which groupColumns_ was filled.
    const int column = g.level < int(groupColumns_.size()) ? groupColumns_[std::size_t(g.level)] : 0;
    if (column < 1 || column > columns_.Count())
        return {};
    const ListGridColumn &c = columns_.Item(column);
    // The records of a group share its value, so the first one can speak for all.
    const QString shown = listGridCellText(recordValue(order_.firstRecordOf(group), column), c.Format(), c.fieldType());
    // Counts records, not lines, so nested groups and collapsing do not alter it: first 4 and last
    // 7 give "(3)".
    return QStringLiteral("%1: %2 (%3)").arg(c.Caption(), shown).arg(g.last - g.first);
}

QString ListGridModel::text(int line, int column) const {
    const int group = order_.groupAt(line);
    if (group >= 0)
        return groupText(group);
    if (column < 1 || column > columns_.Count() || order_.recordAt(line) < 0)
        return {};
    const ListGridColumn &c = columns_.Item(column);
    const QVariant v = value(line, column);
    if (c.HasValueList()) {
        const QString shown = c.ValueList().textOf(v);
        // Only a null text falls back to the column's format; an empty one that is not null is
        // shown as empty.
        if (!shown.isNull())
            return shown;
    }
    return listGridCellText(v, c.Format(), c.fieldType());
}

int ListGridModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: a valid parent has no rows below it.
    return parent.isValid() ? 0 : order_.lineCount() - waiting_;
}

int ListGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_.Count(); }

QVariant ListGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int line = index.row();
    const int column = index.column() + 1;
    const int group = order_.groupAt(line);
    if (group >= 0) {
        // Group lines answer just these roles, whatever the column. Display, check and edit roles
        // stay empty, so cell contents do not show through the group's text.
        switch (role) {
        case GroupTextRole: return groupText(group);
        case GroupLevelRole: return order_.group(group).level;
        case GroupExpandedRole: return order_.group(group).expanded;
        default: return {};
        }
    }
    if (column > columns_.Count())
        return {};
    const ListGridColumn &c = columns_.Item(column);
    const bool check = c.ShowsCheckBox();
    switch (role) {
    case Qt::DisplayRole:
        // A check column gives no text, or its number would appear beside the box.
        return check ? QVariant() : QVariant(text(line, column));
    case Qt::CheckStateRole: {
        if (!check)
            return {};
        const QVariant v = value(line, column);
        // A missing value has no check state at all, which differs from an unchecked 0.
        if (!v.isValid())
            return {};
        // Any number but 0 is checked, so both 1 and -1 count as true.
        return v.toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        return int(qtAlignment(c.TextAlignment()));
    case Qt::EditRole:
        // Editing starts from the stored value, not from its formatted text.
        return value(line, column);
    default:
        return {};
    }
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columns_.Count())
        return {};
    const ListGridColumn &c = columns_.Item(section + 1);
    switch (role) {
    case Qt::DisplayRole: return c.Caption();
    case Qt::TextAlignmentRole: return int(qtAlignment(c.HeaderAlignment()));
    default: return {};
    }
}

Qt::ItemFlags ListGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Without the grid's callback no cell can be edited.
    if (editable && editable(index.row(), index.column() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !edit)
        return false;
    // The model stores nothing: the callback makes the change, and the view is told only when it
    // was accepted.
    if (!edit(index.row(), index.column() + 1, value))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

}  // namespace platform::controls
