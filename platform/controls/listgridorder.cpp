#include "platform/controls/listgridorder.h"

#include "platform/db/rowstore.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace platform::controls {

namespace {

// A character without regard to case; the letters of plain ASCII without a library call.
inline char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

// The rank of every row of the store in one field: equal values share a rank, and ranks follow
// the values' order (nulls first, then numbers and dates, then texts without regard to case).
// Ranks turn every later comparison into one of integers, and let the rows be ordered by
// counting sorts instead of comparing cells again and again.
struct Ranking {
    std::vector<int> rank;
    int ranks = 0;   // ranks are 0 .. ranks - 1
};

// Texts are ranked by sorting their rows on a few characters at a time (packed in one 64-bit
// word, so each pass sorts plain integers), then only the runs that still tie on the next few.
class TextRanker {
public:
    TextRanker(std::vector<QStringView> texts, bool latin) : texts_(std::move(texts)), latin_(latin) {}

    void rank(std::vector<int> &rows, std::vector<int> &rankOfRow, int &next) {
        entries_.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            entries_[i].row = rows[i];
        rankRange(0, entries_.size(), 0, rankOfRow, next);
    }

private:
    struct Entry {
        quint64 key = 0;
        int row = 0;
    };

    // Characters [depth * per, (depth + 1) * per) of a text, folded, each as its code + 1 so that
    // the end of the text (0) sorts before any character.
    quint64 pack(int row, int depth) const {
        const QStringView text = texts_[std::size_t(row)];
        const int per = latin_ ? 8 : 4;
        const int bits = latin_ ? 8 : 16;
        quint64 key = 0;
        for (int i = 0; i < per; ++i) {
            const qsizetype at = qsizetype(depth) * per + i;
            quint64 c = 0;
            if (at < text.size())
                c = std::min<quint64>(folded(text[at]), latin_ ? 0xFE : 0xFFFE) + 1;
            key = (key << bits) | c;
        }
        return key;
    }

    bool ended(quint64 key) const { return (key & (latin_ ? 0xFFu : 0xFFFFu)) == 0; }

    void rankRange(std::size_t first, std::size_t last, int depth, std::vector<int> &rankOfRow, int &next) {
        bool allEqual = true;
        for (std::size_t i = first; i < last; ++i) {
            entries_[i].key = pack(entries_[i].row, depth);
            allEqual = allEqual && entries_[i].key == entries_[first].key;
        }
        // Texts that share a long beginning ("SC ... SRL") tie on whole passes: nothing to sort.
        if (!allEqual) {
            std::sort(entries_.begin() + std::ptrdiff_t(first), entries_.begin() + std::ptrdiff_t(last),
                      [](const Entry &a, const Entry &b) { return a.key < b.key; });
        }
        for (std::size_t start = first; start < last;) {
            std::size_t end = start + 1;
            while (end < last && entries_[end].key == entries_[start].key)
                ++end;
            if (end - start > 1 && !ended(entries_[start].key)) {
                rankRange(start, end, depth + 1, rankOfRow, next);   // tied so far: the next characters
            } else {
                const int r = next++;
                for (std::size_t k = start; k < end; ++k)
                    rankOfRow[std::size_t(entries_[k].row)] = r;
            }
            start = end;
        }
    }

    std::vector<QStringView> texts_;
    bool latin_;
    std::vector<Entry> entries_;
};

double numberOf(const QVariant &v, bool *ok) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        *ok = true;
        return double(v.toDate().toJulianDay());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        *ok = dt.isValid();
        return double(dt.date().toJulianDay()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    case QMetaType::Bool:
        *ok = true;
        return v.toBool() ? 1 : 0;
    default:
        return v.toDouble(ok);
    }
}

Ranking rankField(const db::RowStore &store, int field) {
    const int rows = store.rowCount();
    Ranking r;
    r.rank.assign(std::size_t(rows), 0);

    std::vector<std::pair<double, int>> numbers;
    // The store keeps texts as UTF-8: each is converted once here, for the time of the ranking.
    // Texts are ranked by their number in `held`; `textRows` gives each text row its text.
    std::vector<QString> held;
    std::vector<std::pair<int, int>> textRows;   // (row, text)
    bool latin = true;
    const auto keep = [&](QString text) {
        if (latin) {
            for (QChar c : text) {
                if (folded(c) > 0xFE) {
                    latin = false;
                    break;
                }
            }
        }
        held.push_back(std::move(text));
        return int(held.size()) - 1;
    };
    // A column's texts that repeat (months, names, places, groups) are converted and ranked
    // once; a column of texts that hardly repeat (codes) is not worth the lookups, which stop
    // once the first many texts have proved nearly all different.
    constexpr std::size_t Judged = 65536;
    std::unordered_map<std::string_view, int> textOf;
    bool repeats = true;
    std::size_t textsSeen = 0;
    for (int row = 0; row < rows; ++row) {
        const db::CellKind kind = store.kind(row, field);
        if (kind == db::CellKind::Null)
            continue;
        if (kind == db::CellKind::Integer || kind == db::CellKind::Real) {
            double n = 0;
            store.number(row, field, &n);
            numbers.emplace_back(n, row);
            continue;
        }
        if (kind == db::CellKind::Text) {
            const std::string_view bytes = store.utf8(row, field);
            const auto convert = [&] { return keep(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))); };
            if (!repeats) {
                textRows.emplace_back(row, convert());
                continue;
            }
            const auto [seen, added] = textOf.try_emplace(bytes, 0);
            if (added)
                seen->second = convert();
            textRows.emplace_back(row, seen->second);
            if (++textsSeen == Judged && textOf.size() * 8 > Judged * 7) {
                repeats = false;
                textOf = {};
            }
            continue;
        }
        const QVariant v = store.value(row, field);
        if (!v.isValid() || v.isNull())
            continue;
        if (v.typeId() == QMetaType::QString) {
            textRows.emplace_back(row, keep(v.toString()));
            continue;
        }
        bool ok = false;
        const double n = numberOf(v, &ok);
        if (ok)
            numbers.emplace_back(n, row);
    }

    int next = 1;   // rank 0: null
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && numbers[i].first != numbers[i - 1].first)
            ++next;
        r.rank[std::size_t(numbers[i].second)] = next;
    }
    if (!numbers.empty())
        ++next;
    if (!held.empty()) {
        std::vector<QStringView> texts(held.begin(), held.end());
        std::vector<int> ids(held.size());
        std::iota(ids.begin(), ids.end(), 0);
        std::vector<int> rankOfText(held.size(), 0);
        TextRanker(std::move(texts), latin).rank(ids, rankOfText, next);
        for (const auto &[row, text] : textRows)
            r.rank[std::size_t(row)] = rankOfText[std::size_t(text)];
    }
    r.ranks = next;
    return r;
}

// Orders `rows` stably by one ranking (ascending, or descending with order -1).
void countingSort(std::vector<int> &rows, const Ranking &key, int order) {
    std::vector<int> start(std::size_t(key.ranks) + 1, 0);
    const auto slot = [&](int row) {
        const int r = key.rank[std::size_t(row)];
        return std::size_t(order < 0 ? key.ranks - 1 - r : r);
    };
    for (int row : rows)
        ++start[slot(row) + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> sorted(rows.size());
    for (int row : rows)
        sorted[std::size_t(start[slot(row)]++)] = row;
    rows.swap(sorted);
}

}  // namespace

struct ListGridOrder::Column {
    Ranking ranking;
    int order = 1;

    Column(const db::RowStore &store, const ListGridOrderKey &key)
        : ranking(rankField(store, key.field)), order(key.order < 0 ? -1 : 1) {}

    bool same(int a, int b) const { return ranking.rank[std::size_t(a)] == ranking.rank[std::size_t(b)]; }
};

void ListGridOrder::clear() {
    ordered_.clear();
    groups_.clear();
    lines_.clear();
    levels_ = 0;
    keyed_ = false;
}

void ListGridOrder::extend(int rows) {
    const int from = recordCount();
    if (rows <= from)
        return;
    ordered_.resize(std::size_t(rows));
    std::iota(ordered_.begin() + from, ordered_.end(), from);
}

void ListGridOrder::build(const db::RowStore *store, const std::vector<ListGridOrderKey> &groupKeys,
                          const std::vector<ListGridOrderKey> &sortKeys) {
    clear();
    if (!store)
        return;
    ordered_.resize(std::size_t(store->rowCount()));
    std::iota(ordered_.begin(), ordered_.end(), 0);
    keyed_ = !groupKeys.empty() || !sortKeys.empty();

    std::vector<Column> keys;
    keys.reserve(groupKeys.size() + sortKeys.size());
    for (const ListGridOrderKey &k : groupKeys)
        keys.emplace_back(*store, k);
    for (const ListGridOrderKey &k : sortKeys)
        keys.emplace_back(*store, k);
    // Least significant key first: each counting sort is stable, so the earlier keys decide and
    // equal keys keep the store's order.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        countingSort(ordered_, k->ranking, k->order);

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
        while (end < last && key.same(ordered_[std::size_t(end)], ordered_[std::size_t(start)]))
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
