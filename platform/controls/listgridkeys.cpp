/*
 * Keeps the ordered lists of sort keys and groups, and tells the host when a change calls for a
 * new order. Arguments are checked before anything is touched, so a call that raises an Eroare
 * leaves the list as it was. Changes are reported with orderChanged() after the list is complete,
 * while regroup() asks the host to apply the order at once. The two keepColumns() are the
 * exception: they trim without telling the host, which is left to their caller.
 */
#include "platform/controls/listgridkeys.h"

#include "platform/controls/listgridcolumns.h"
#include "platform/os/eroare.h"

#include <algorithm>

namespace platform::controls {

namespace {

[[noreturn]] void outOfRange(const QString &what, int index) {
    throw Eroare(err::IndiceInAfaraDomeniului, QStringLiteral("%1 inexistent: %2").arg(what).arg(index),
                 QStringLiteral("ListGrid"));
}

void checkColumn(const ListGridHost *host, int columnIndex) {
    if (columnIndex < 1 || columnIndex > host->columnCount())
        outOfRange(QStringLiteral("Coloana"), columnIndex);
}

void checkOrder(int order) {
    if (order != 1 && order != -1)
        throw Eroare(err::ArgumentGresit, QStringLiteral("Ordine de sortare incorecta: %1").arg(order),
                     QStringLiteral("ListGrid"));
}

}  // namespace

// ---- sort keys ----------------------------------------------------------------------------------

ListGridSortKey ListGridSortKeys::Item(int index) const {
    if (index < 1 || index > Count())
        outOfRange(QStringLiteral("Cheia de sortare"), index);
    return keys_[std::size_t(index - 1)];
}

void ListGridSortKeys::Clear() {
    if (keys_.empty())
        return;
    // Reached only when there are keys, so clearing an empty list does not ask for a new order.
    keys_.clear();
    host_->orderChanged();
}

void ListGridSortKeys::Add(int columnIndex, int order, int mergeMode) {
    (void)mergeMode;
    checkColumn(host_, columnIndex);
    checkOrder(order);
    // A column appears at most once, and its place decides its weight. Adding 3, then 5, then 3
    // with order -1 leaves 3 descending first and 5 second.
    const auto it = std::find_if(keys_.begin(), keys_.end(),
                                 [columnIndex](const ListGridSortKey &k) { return k.ColumnIndex == columnIndex; });
    if (it != keys_.end())
        it->SortOrder = order;
    else
        keys_.push_back(ListGridSortKey{columnIndex, order});
    host_->orderChanged();
}

void ListGridSortKeys::Remove(int index) {
    if (index < 1 || index > Count())
        outOfRange(QStringLiteral("Cheia de sortare"), index);
    keys_.erase(keys_.begin() + (index - 1));
    host_->orderChanged();
}

void ListGridSortKeys::keepColumns(int count) {
    std::erase_if(keys_, [count](const ListGridSortKey &k) { return k.ColumnIndex > count; });
}

// ---- groups -------------------------------------------------------------------------------------

void ListGridGroup::setSortOrder(int order) {
    checkOrder(order);
    // A group holds no link to the host, so nothing is reordered here; regroup() has to follow.
    sortOrder_ = order;
}

ListGridGroup &ListGridGroups::Item(int index) {
    if (index < 1 || index > Count())
        outOfRange(QStringLiteral("Grupul"), index);
    return groups_[std::size_t(index - 1)];
}

// Borrows the range check of the other overload, which changes nothing itself.
const ListGridGroup &ListGridGroups::Item(int index) const { return const_cast<ListGridGroups *>(this)->Item(index); }

ListGridGroup &ListGridGroups::Add(int columnIndex, int order) {
    checkColumn(host_, columnIndex);
    checkOrder(order);
    for (ListGridGroup &g : groups_) {
        // For a column already grouped the order passed in is checked but not applied, and the
        // host is not told. Use setSortOrder() and regroup() to turn such a group round.
        if (g.columnIndex_ == columnIndex)
            return g;
    }
    // The new group becomes the innermost one. Appending to a deque leaves references to the
    // earlier groups valid, so a caller may keep them across Add(), but not across Remove() or
    // Clear().
    groups_.push_back(ListGridGroup(columnIndex, order, Count() + 1));
    host_->orderChanged();
    return groups_.back();
}

void ListGridGroups::Remove(int index) {
    if (index < 1 || index > Count())
        outOfRange(QStringLiteral("Grupul"), index);
    groups_.erase(groups_.begin() + (index - 1));
    // Done before the host hears of it, so that Index() matches the position again: after removing
    // group 2 of 3, the former third answers 2.
    renumber();
    host_->orderChanged();
}

void ListGridGroups::Clear() {
    if (groups_.empty())
        return;
    groups_.clear();
    host_->orderChanged();
}

void ListGridGroups::regroup() { host_->applyOrderNow(); }

const ListGridGroup *ListGridGroups::ofColumn(int columnIndex) const {
    for (const ListGridGroup &g : groups_) {
        if (g.columnIndex_ == columnIndex)
            return &g;
    }
    return nullptr;
}

void ListGridGroups::keepColumns(int count) {
    std::erase_if(groups_, [count](const ListGridGroup &g) { return g.columnIndex_ > count; });
    renumber();
}

void ListGridGroups::renumber() {
    int i = 0;
    for (ListGridGroup &g : groups_)
        g.index_ = ++i;
}

}  // namespace platform::controls
