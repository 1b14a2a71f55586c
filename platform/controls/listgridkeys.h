#pragma once
// The sort keys and the groups of the list grid. Both address columns by their 1-based index.
//
// Sort keys: Clear() and Add(column, order, 0) (order 1 ascending, -1 descending; the third
// argument is the grid's and is always 0). Groups: Add(column, order) groups the rows by that
// column (outermost first), Clear() and Remove(i) ungroup; a group's SortOrder may be changed
// in place and takes effect at regroup(). Changes through Add, Clear and Remove take effect by
// themselves, before the grid is next read or painted.
#include <deque>

namespace platform::controls {

class ListGridHost;

struct ListGridSortKey {
    int ColumnIndex = 0;
    int SortOrder = 1;
};

class ListGridSortKeys {
public:
    explicit ListGridSortKeys(ListGridHost *host) : host_(host) {}

    int Count() const { return int(keys_.size()); }
    // 1-based; out of range raises Eroare 9.
    ListGridSortKey Item(int index) const;
    void Clear();
    // A column already among the keys keeps its place and takes the new order. An unknown
    // column raises Eroare 9, an order other than 1 or -1 Eroare 3001.
    void Add(int columnIndex, int order, int mergeMode = 0);
    void Remove(int index);

    auto begin() const { return keys_.begin(); }
    auto end() const { return keys_.end(); }

private:
    friend class ListGrid;
    // Drops the keys of columns that no longer exist.
    void keepColumns(int count);

    ListGridHost *host_;
    std::deque<ListGridSortKey> keys_;
};

class ListGridGroup {
public:
    int ColumnIndex() const { return columnIndex_; }
    int SortOrder() const { return sortOrder_; }
    // 1 or -1 (anything else raises Eroare 3001); shown at the next regroup().
    void setSortOrder(int order);
    // 1-based position among the groups.
    int Index() const { return index_; }

private:
    friend class ListGridGroups;
    ListGridGroup(int columnIndex, int order, int index) : columnIndex_(columnIndex), sortOrder_(order), index_(index) {}

    int columnIndex_;
    int sortOrder_;
    int index_;
};

class ListGridGroups {
public:
    explicit ListGridGroups(ListGridHost *host) : host_(host) {}

    int Count() const { return int(groups_.size()); }
    // 1-based; out of range raises Eroare 9.
    ListGridGroup &Item(int index);
    const ListGridGroup &Item(int index) const;
    ListGridGroup &operator()(int index) { return Item(index); }
    // The group of a column that is already grouped is returned as it is. An unknown column
    // raises Eroare 9, an order other than 1 or -1 Eroare 3001.
    ListGridGroup &Add(int columnIndex, int order = 1);
    void Remove(int index);
    void Clear();
    // Re-applies the grouping at once (after a group's SortOrder changed).
    void regroup();

    // The group of a column, or nullptr.
    const ListGridGroup *ofColumn(int columnIndex) const;

    auto begin() { return groups_.begin(); }
    auto end() { return groups_.end(); }
    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }

private:
    friend class ListGrid;
    void keepColumns(int count);
    void renumber();

    ListGridHost *host_;
    std::deque<ListGridGroup> groups_;
};

}  // namespace platform::controls
