#pragma once
// The order in which the list grid shows the rows of its row store, and the groups over that
// order. The rows themselves are never copied or moved: the order is a permutation of row
// numbers. Each key field is first ranked (equal values share a rank, in the values' order),
// then the permutation is put in order by stable counting sorts over the ranks, so a million
// rows sort in a fraction of a second and binding costs only the identity permutation.
//
// Records are ordered by the group keys (outermost first), then by the sort keys, then by
// their place in the store, so equal keys keep the recordset's order. Values order as: null
// first, then numbers and dates, then texts without regard to case; descending reverses that.
// Each group is a run of equal group keys in that order; nested groups split their parent's
// run. The lines shown are the group lines and, under expanded groups, the records; without
// groups, the records alone. Without keys the order is the store's own and is not stored: a
// list still filling then grows by a count, not by a permutation rewritten at every block.
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::db {
class RowStore;
}

namespace platform::controls {

// One level of ordering: a field of the store (0-based) and its direction (1 or -1).
struct ListGridOrderKey {
    int field = 0;
    int order = 1;
    friend bool operator==(const ListGridOrderKey &, const ListGridOrderKey &) = default;
};

class ListGridOrder {
public:
    struct Group {
        int level = 0;        // 0 for the outermost grouping
        int first = 0;        // its records: positions [first, last) of ordered()
        int last = 0;
        int subtree = 1;      // this group and those nested in it; groups are kept in preorder
        bool expanded = true;
    };

    // Orders every row of `store` (null: none) and builds the groups, all expanded.
    void build(const db::RowStore *store, const std::vector<ListGridOrderKey> &groupKeys,
               const std::vector<ListGridOrderKey> &sortKeys);
    void clear();
    // Rows a still-filling store added, shown after the others (only without keys).
    bool keyed() const { return keyed_; }
    void extend(int rows);

    // Store rows in the order shown, once ordered by keys (empty while the store's order holds).
    const std::vector<int> &ordered() const { return ordered_; }
    int recordCount() const { return records_; }
    int groupLevels() const { return levels_; }
    int groupCount() const { return int(groups_.size()); }
    const Group &group(int g) const { return groups_[std::size_t(g)]; }
    // The store row of a group's first record (what its line shows).
    int firstRecordOf(int g) const { return ordered_[std::size_t(group(g).first)]; }

    int lineCount() const { return levels_ == 0 ? recordCount() : int(lines_.size()); }
    bool isGroupLine(int line) const { return levels_ > 0 && lines_[std::size_t(line)] < 0; }
    // The store row shown on a line, -1 for a group line.
    int recordAt(int line) const;
    // The group shown on a line, -1 for a record line.
    int groupAt(int line) const;
    // -1 when the record is inside a collapsed group (or not ordered).
    int lineOfRecord(int record) const;
    int lineOfGroup(int g) const;

    void setExpanded(int g, bool expanded);

private:
    struct Column;
    void buildGroups(const std::vector<Column> &keys, int level, int first, int last);
    void buildLines();

    int records_ = 0;
    std::vector<int> ordered_;   // only while keyed
    std::vector<Group> groups_;
    // Group lines as -(group + 1), record lines as the store row; only while grouped.
    std::vector<int> lines_;
    int levels_ = 0;
    bool keyed_ = false;
};

}  // namespace platform::controls
