#include "platform/controls/listgridorder.h"

#include "platform/db/rowstore.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace platform::controls {

// The sort keys of one field, read once from the store so the comparisons of the sort touch
// plain numbers and pre-folded texts rather than variants. Nulls come first, then numbers
// (dates as day numbers), then texts compared without regard to case.
struct ListGridOrder::Column {
    enum Kind : std::uint8_t { Null, Number, Text };
    int order = 1;
    std::vector<std::uint8_t> kind;
    std::vector<double> number;
    std::vector<QString> text;   // filled only when the field holds texts

    Column(const db::RowStore &store, const ListGridOrderKey &key) : order(key.order < 0 ? -1 : 1) {
        const int rows = store.rowCount();
        kind.resize(std::size_t(rows));
        number.resize(std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const QVariant &v = store.value(r, key.field);
            std::uint8_t k = Null;
            double n = 0;
            switch (v.typeId()) {
            case QMetaType::UnknownType:
            case QMetaType::Nullptr:
                break;
            case QMetaType::QString:
                if (text.empty())
                    text.resize(std::size_t(rows));
                text[std::size_t(r)] = v.toString().toCaseFolded();
                k = Text;
                break;
            case QMetaType::QDate:
                k = Number;
                n = double(v.toDate().toJulianDay());
                break;
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                k = Number;
                n = double(dt.date().toJulianDay()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
                break;
            }
            case QMetaType::Bool:
                k = Number;
                n = v.toBool() ? 1 : 0;
                break;
            default: {
                bool ok = false;
                n = v.toDouble(&ok);
                k = ok ? Number : Null;
                break;
            }
            }
            if (v.isNull())
                k = Null;
            kind[std::size_t(r)] = k;
            number[std::size_t(r)] = n;
        }
    }

    // <0, 0, >0 as row a comes before, with or after row b in this key's direction.
    int compare(int a, int b) const {
        const auto ka = kind[std::size_t(a)], kb = kind[std::size_t(b)];
        int c = 0;
        if (ka != kb) {
            c = ka < kb ? -1 : 1;
        } else if (ka == Number) {
            const double na = number[std::size_t(a)], nb = number[std::size_t(b)];
            c = na < nb ? -1 : (nb < na ? 1 : 0);
        } else if (ka == Text) {
            c = text[std::size_t(a)].compare(text[std::size_t(b)]);
        }
        return order * c;
    }
};

void ListGridOrder::clear() {
    ordered_.clear();
    groups_.clear();
    lines_.clear();
    levels_ = 0;
}

void ListGridOrder::build(const db::RowStore *store, const std::vector<ListGridOrderKey> &groupKeys,
                          const std::vector<ListGridOrderKey> &sortKeys) {
    clear();
    if (!store)
        return;
    ordered_.resize(std::size_t(store->rowCount()));
    std::iota(ordered_.begin(), ordered_.end(), 0);

    std::vector<Column> keys;
    keys.reserve(groupKeys.size() + sortKeys.size());
    for (const ListGridOrderKey &k : groupKeys)
        keys.emplace_back(*store, k);
    for (const ListGridOrderKey &k : sortKeys)
        keys.emplace_back(*store, k);
    if (!keys.empty()) {
        std::sort(ordered_.begin(), ordered_.end(), [&keys](int a, int b) {
            for (const Column &k : keys) {
                if (const int c = k.compare(a, b))
                    return c < 0;
            }
            return a < b;   // equal keys keep the store's order
        });
    }

    levels_ = int(groupKeys.size());
    if (levels_ > 0) {
        buildGroups(keys, 0, 0, recordCount());
        buildLines();
    }
}

void ListGridOrder::buildGroups(const std::vector<Column> &keys, int level, int first, int last) {
    const Column &key = keys[std::size_t(level)];
    for (int start = first; start < last;) {
        int end = start + 1;
        while (end < last && key.compare(ordered_[std::size_t(end)], ordered_[std::size_t(start)]) == 0)
            ++end;
        const std::size_t id = groups_.size();
        groups_.push_back(Group{level, start, end, 1, true});
        if (level + 1 < levels_)
            buildGroups(keys, level + 1, start, end);
        groups_[id].subtree = int(groups_.size() - id);
        start = end;
    }
}

void ListGridOrder::buildLines() {
    lines_.clear();
    lines_.reserve(ordered_.size() + groups_.size());
    for (std::size_t g = 0; g < groups_.size();) {
        const Group &group = groups_[g];
        lines_.push_back(-int(g) - 1);
        if (!group.expanded) {
            g += std::size_t(group.subtree);
            continue;
        }
        if (group.level == levels_ - 1)
            lines_.insert(lines_.end(), ordered_.begin() + group.first, ordered_.begin() + group.last);
        ++g;
    }
}

int ListGridOrder::recordAt(int line) const {
    if (line < 0 || line >= lineCount())
        return -1;
    if (levels_ == 0)
        return ordered_[std::size_t(line)];
    const int entry = lines_[std::size_t(line)];
    return entry < 0 ? -1 : entry;
}

int ListGridOrder::groupAt(int line) const {
    if (levels_ == 0 || line < 0 || line >= lineCount())
        return -1;
    const int entry = lines_[std::size_t(line)];
    return entry < 0 ? -entry - 1 : -1;
}

int ListGridOrder::lineOfRecord(int record) const {
    const std::vector<int> &lines = levels_ == 0 ? ordered_ : lines_;
    const auto it = std::find(lines.begin(), lines.end(), record);
    return it == lines.end() ? -1 : int(it - lines.begin());
}

int ListGridOrder::lineOfGroup(int g) const {
    const auto it = std::find(lines_.begin(), lines_.end(), -g - 1);
    return it == lines_.end() ? -1 : int(it - lines_.begin());
}

void ListGridOrder::setExpanded(int g, bool expanded) {
    if (g < 0 || g >= groupCount() || groups_[std::size_t(g)].expanded == expanded)
        return;
    groups_[std::size_t(g)].expanded = expanded;
    buildLines();
}

}  // namespace platform::controls
