#include "platform/db/rowstore.h"

#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>

namespace platform::db {

namespace {

// Rows a thread frees as it goes: fewer cost less than handing them to a worker.
constexpr int FreedHereRows = 8192;
// ... or this many bytes of cells and texts.
constexpr std::size_t FreedHereBytes = 1 << 20;

// Below the allocator's mmap threshold, so a list read again reuses memory already touched.
constexpr std::size_t ChunkBytes = 64 * 1024;

inline std::uint64_t bitsOf(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double doubleOf(std::uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline const char *pointerOf(std::uint64_t u) { return reinterpret_cast<const char *>(std::uintptr_t(u)); }
inline std::uint64_t payloadOf(const char *p) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(p)); }

// Cell arrays of stores that went away, kept for the next store of the same shape: a list is
// mostly opened again as it was (another filter, another period), and memory the process
// already holds costs nothing to write into, where fresh memory costs a page fault a page.
// Bounded, so a closed list of a million rows leaves only a few megabytes behind.
class SpareCells {
public:
    // Never destroyed: stores held by other static objects may go away after it would.
    static SpareCells &instance() {
        static SpareCells *s = new SpareCells;
        return *s;
    }

    // Arrays for `cells` cells, when some are kept.
    bool take(std::size_t cells, std::unique_ptr<std::uint8_t[]> &kinds, std::unique_ptr<std::uint64_t[]> &data) {
        std::lock_guard lock(mutex_);
        for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
            if (it->cells == cells) {
                kinds = std::move(it->kinds);
                data = std::move(it->data);
                bytes_ -= cells * CellBytes;
                spare_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void give(CellBlock &b) {
        const std::size_t cells = std::size_t(b.capacity) * std::size_t(std::max(b.columns, 1));
        if (!b.kinds || !b.data)
            return;
        std::lock_guard lock(mutex_);
        if (bytes_ + cells * CellBytes > MaxBytes)
            return;
        spare_.push_back({cells, std::move(b.kinds), std::move(b.data)});
        bytes_ += cells * CellBytes;
    }

private:
    static constexpr std::size_t CellBytes = 1 + sizeof(std::uint64_t);
    static constexpr std::size_t MaxBytes = 24u << 20;
    struct Arrays {
        std::size_t cells;
        std::unique_ptr<std::uint8_t[]> kinds;
        std::unique_ptr<std::uint64_t[]> data;
    };
    std::mutex mutex_;
    std::vector<Arrays> spare_;
    std::size_t bytes_ = 0;
};

}  // namespace

// ---- TextArena --------------------------------------------------------------------------------

const char *TextArena::add(const char *bytes, std::size_t size) {
    unsigned char prefix[10];
    std::size_t prefixSize = 0;
    for (std::size_t n = size;; n >>= 7) {
        prefix[prefixSize++] = static_cast<unsigned char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80)
            break;
    }
    const std::size_t need = prefixSize + size;
    if (need > left_) {
        const std::size_t chunk = std::max(ChunkBytes, need);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
        next_ = chunks_.back().get();
        left_ = chunk;
    }
    char *entry = next_;
    std::memcpy(entry, prefix, prefixSize);
    if (size)
        std::memcpy(entry + prefixSize, bytes, size);
    next_ += need;
    left_ -= need;
    used_ += need;
    return entry;
}

std::string_view TextArena::read(const char *entry) {
    std::size_t size = 0;
    int shift = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(entry);
    for (;; shift += 7) {
        const unsigned char b = *p++;
        size |= std::size_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            break;
    }
    return {reinterpret_cast<const char *>(p), size};
}

// ---- CellBlock --------------------------------------------------------------------------------

CellBlock::CellBlock(int capacity_, int columns_) : capacity(capacity_), columns(columns_) {
    const std::size_t cells = std::size_t(capacity_) * std::size_t(std::max(columns_, 1));
    if (!SpareCells::instance().take(cells, kinds, data)) {
        kinds = std::make_unique_for_overwrite<std::uint8_t[]>(cells);
        data = std::make_unique_for_overwrite<std::uint64_t[]>(cells);
    }
}

// ---- CellPacker -------------------------------------------------------------------------------

// Texts already stored for one column, in a table of recent entries indexed by the text's hash:
// a lookup or a store touches one slot and allocates nothing, so the first block of a list
// (whose packing the user waits for) costs little more than copying its bytes. A slot taken by
// another text forgets the older one; it is stored again if it comes back, which only costs its
// bytes. The table starts small (a statement of one row and many columns makes one per text
// column) and is made large once the column has shown some texts. Once the column shows it
// rarely repeats (document numbers, say), it stops looking texts up, so unique texts cost no
// more than their bytes.
struct CellPacker::Column {
    static constexpr int SmallBits = 5;
    static constexpr int LargeBits = 10;
    std::unique_ptr<const char *[]> slots;
    int bits = 0;
    long lookups = 0;
    long hits = 0;
    bool on = true;

    // The slot of a text of this hash, the table made or enlarged as the column's texts ask.
    const char *&slot(std::uint64_t hash) {
        if (bits == 0 || (bits == SmallBits && lookups > (2 << SmallBits))) {
            bits = bits == 0 ? SmallBits : LargeBits;
            slots = std::make_unique<const char *[]>(std::size_t(1) << bits);
        }
        return slots[std::size_t(hash >> (64 - bits))];
    }
};

namespace {

// A quick hash of a short text, eight bytes at a time; its high bits pick the slot.
inline std::uint64_t textHash(const char *bytes, std::size_t size) {
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = size * K;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * K;
        h ^= h >> 29;
    }
    if (i < size) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes + i, size - i);
        h = (h ^ w) * K;
        h ^= h >> 29;
    }
    return h * K;
}

}  // namespace

CellPacker::CellPacker(TextArena &arena, int columns) : arena_(arena) {
    columns_.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i)
        columns_.push_back(std::make_unique<Column>());
}

CellPacker::~CellPacker() = default;

void CellPacker::putInteger(CellBlock &b, std::size_t cell, std::int64_t v) {
    b.kinds[cell] = std::uint8_t(CellKind::Integer);
    b.data[cell] = std::uint64_t(v);
}

void CellPacker::putReal(CellBlock &b, std::size_t cell, double v) {
    b.kinds[cell] = std::uint8_t(CellKind::Real);
    b.data[cell] = bitsOf(v);
}

void CellPacker::putText(CellBlock &b, std::size_t cell, int column, const char *bytes, std::size_t size) {
    b.kinds[cell] = std::uint8_t(CellKind::Text);
    Column &c = *columns_[std::size_t(column)];
    if (c.on && size <= 256) {
        ++c.lookups;
        const char *&slot = c.slot(textHash(bytes, size));
        if (slot) {
            const std::string_view known = TextArena::read(slot);
            if (known.size() == size && (size == 0 || std::memcmp(known.data(), bytes, size) == 0)) {
                ++c.hits;
                b.data[cell] = payloadOf(slot);
                return;
            }
        }
        slot = arena_.add(bytes, size);
        b.data[cell] = payloadOf(slot);
        if (c.lookups == 4096 && c.hits * 8 < c.lookups) {
            c.on = false;
            c.slots.reset();
        }
        return;
    }
    b.data[cell] = payloadOf(arena_.add(bytes, size));
}

void CellPacker::putBlob(CellBlock &b, std::size_t cell, const char *bytes, std::size_t size) {
    b.kinds[cell] = std::uint8_t(CellKind::Blob);
    b.data[cell] = payloadOf(arena_.add(bytes, size));
}

// ---- RowStore ---------------------------------------------------------------------------------

int orderHiddenLast(std::vector<ColumnInfo> &columns) {
    const auto shown = [](const ColumnInfo &c) { return !c.hidden; };
    // Mostly in order already (a reader's columns, passed on to the store it makes).
    const auto firstHidden = std::is_partitioned(columns.begin(), columns.end(), shown)
                                 ? std::partition_point(columns.begin(), columns.end(), shown)
                                 : std::stable_partition(columns.begin(), columns.end(), shown);
    return int(firstHidden - columns.begin());
}

RowStore::RowStore(std::vector<ColumnInfo> columns, int blockRows)
    : RowStore(std::move(columns), blockRows, blockRows) {}

RowStore::RowStore(std::vector<ColumnInfo> columns, int firstBlockRows, int blockRows)
    : columns_(std::move(columns)), firstBlockRows_(std::max(1, firstBlockRows)), blockRows_(std::max(1, blockRows)) {
    fieldCount_ = orderHiddenLast(columns_);
    arenas_.push_back(std::make_shared<TextArena>());
}

RowStore::~RowStore() {
    if (feed_ && feed_->cancel)
        feed_->cancel();
    for (auto &b : blocks_)
        SpareCells::instance().give(*b);
}

QVariant RowStore::value(int row, int column) const {
    const auto [b, cell] = locate(row, column);
    const std::uint64_t d = b->data[cell];
    switch (CellKind(b->kinds[cell])) {
    case CellKind::Integer:
        return QVariant(qlonglong(std::int64_t(d)));
    case CellKind::Real:
        return QVariant(doubleOf(d));
    case CellKind::Text: {
        const std::string_view t = TextArena::read(pointerOf(d));
        return QVariant(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    case CellKind::Blob: {
        const std::string_view t = TextArena::read(pointerOf(d));
        return QVariant(QByteArray(t.data(), qsizetype(t.size())));
    }
    case CellKind::Other:
        return others_[std::size_t(d)];
    default:
        return {};
    }
}

CellKind RowStore::kind(int row, int column) const {
    const auto [b, cell] = locate(row, column);
    return CellKind(b->kinds[cell]);
}

std::string_view RowStore::utf8(int row, int column) const {
    const auto [b, cell] = locate(row, column);
    if (CellKind(b->kinds[cell]) != CellKind::Text)
        return {};
    return TextArena::read(pointerOf(b->data[cell]));
}

bool RowStore::number(int row, int column, double *out) const {
    const auto [b, cell] = locate(row, column);
    switch (CellKind(b->kinds[cell])) {
    case CellKind::Integer:
        *out = double(std::int64_t(b->data[cell]));
        return true;
    case CellKind::Real:
        *out = doubleOf(b->data[cell]);
        return true;
    default:
        return false;
    }
}

void RowStore::setValue(int row, int column, const QVariant &v) {
    const auto [b, r] = blockOf(row);
    const std::size_t cell = b->cell(r, column);
    const auto put = [&](CellKind k, std::uint64_t d) {
        b->kinds[cell] = std::uint8_t(k);
        b->data[cell] = d;
    };
    if (!v.isValid() || v.isNull()) {
        put(CellKind::Null, 0);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        put(CellKind::Integer, std::uint64_t(v.toLongLong()));
        return;
    case QMetaType::Double:
        put(CellKind::Real, bitsOf(v.toDouble()));
        return;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        if (arenas_.size() < 2)
            arenas_.push_back(std::make_shared<TextArena>());
        const bool text = v.typeId() == QMetaType::QString;
        const QByteArray bytes = text ? v.toString().toUtf8() : v.toByteArray();
        put(text ? CellKind::Text : CellKind::Blob,
            payloadOf(arenas_[1]->add(bytes.constData(), std::size_t(bytes.size()))));
        return;
    }
    default:
        // Values kept as they were given (in-memory dates, booleans, ...).
        if (CellKind(b->kinds[cell]) == CellKind::Other) {
            others_[std::size_t(b->data[cell])] = v;
            return;
        }
        others_.push_back(v);
        put(CellKind::Other, others_.size() - 1);
    }
}

void RowStore::copyCell(int fromRow, int toRow) {
    const auto [from, fromAt] = blockOf(fromRow);
    const auto [to, toAt] = blockOf(toRow);
    const std::size_t a = from->cell(fromAt, 0);
    const std::size_t z = to->cell(toAt, 0);
    const std::size_t n = columns_.size();
    std::memcpy(&to->kinds[z], &from->kinds[a], n);
    std::memcpy(&to->data[z], &from->data[a], n * sizeof(std::uint64_t));
}

int RowStore::appendRow() {
    fetchAll();
    if (blocks_.empty() || blocks_.back()->rows == blocks_.back()->capacity)
        blocks_.push_back(std::make_unique<CellBlock>(blocks_.empty() ? firstBlockRows_ : blockRows_, columnCount()));
    CellBlock &b = *blocks_.back();
    const std::size_t first = b.cell(b.rows, 0);
    std::fill_n(&b.kinds[first], columns_.size(), std::uint8_t(CellKind::Null));
    ++b.rows;
    if (!changes_.empty())
        changes_.emplace_back();
    return rows_++;
}

void RowStore::removeRow(int row) {
    fetchAll();
    for (int r = row + 1; r < rows_; ++r)
        copyCell(r, r - 1);
    --rows_;
    if (--blocks_.back()->rows == 0)
        blocks_.pop_back();
    if (!changes_.empty())
        changes_.erase(changes_.begin() + row);
}

void RowStore::appendBlock(std::unique_ptr<CellBlock> block) {
    rows_ += block->rows;
    if (!changes_.empty())
        changes_.resize(std::size_t(rows_));
    blocks_.push_back(std::move(block));
}

void RowStore::attachFeed(std::shared_ptr<RowFeed> feed) { feed_ = std::move(feed); }

void RowStore::takeFinal(RowFeed &feed) {
    for (std::size_t c = 0; c < feed.finalTypes.size() && c < columns_.size(); ++c)
        if (columns_[c].type == 0)
            columns_[c].type = feed.finalTypes[c];
}

bool RowStore::absorb() {
    if (!feed_)
        return false;
    std::vector<std::unique_ptr<CellBlock>> blocks;
    bool finished = false;
    bool failed = false;
    {
        std::lock_guard lock(feed_->mutex);
        blocks.swap(feed_->ready);
        finished = feed_->finished;
        failed = feed_->failed;
        if (finished)
            takeFinal(*feed_);
    }
    const int before = rows_;
    if (failed) {
        feed_.reset();
        if (rows_ > FreedHereRows) {
            // Kept for the next list of the same shape, as a store's cells are when it goes.
            auto dropped = std::make_shared<std::vector<std::unique_ptr<CellBlock>>>(std::move(blocks_));
            QThreadPool::globalInstance()->start([dropped] {
                for (auto &b : *dropped)
                    SpareCells::instance().give(*b);
            });
        }
        blocks_.clear();
        rows_ = 0;
        changes_.clear();
        if (before > 0)
            notify(before, 0);
        return before > 0;
    }
    for (auto &b : blocks)
        appendBlock(std::move(b));
    if (finished)
        feed_.reset();
    if (rows_ != before)
        notify(before, rows_);
    return rows_ != before;
}

void RowStore::ensureRows(long rows) {
    while (feed_ && rows_ < rows) {
        {
            std::unique_lock lock(feed_->mutex);
            feed_->changed.wait(lock, [&] { return !feed_->ready.empty() || feed_->finished; });
        }
        absorb();
    }
}

void RowStore::fetchAll() { ensureRows(LONG_MAX); }

void RowStore::stopFilling() {
    if (!feed_)
        return;
    if (feed_->cancel)
        feed_->cancel();
    {
        std::lock_guard lock(feed_->mutex);
        feed_->failed = true;
    }
    absorb();
}

void releaseRows(std::shared_ptr<RowStore> store) {
    // A list cut short has dropped its rows but still holds the texts it read.
    if (store && store.use_count() == 1 && (store->rowCount() > FreedHereRows || store->bytesUsed() > FreedHereBytes) &&
        !store->filling()) {
        QThreadPool::globalInstance()->start([store = std::move(store)]() mutable { store.reset(); });
        return;
    }
    store.reset();
}

void RowStore::addListener(const void *owner, std::function<void(int, int)> listener) {
    listeners_.emplace_back(owner, std::move(listener));
}

void RowStore::removeListener(const void *owner) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [owner](const auto &l) { return l.first == owner; }),
                     listeners_.end());
}

void RowStore::notify(int from, int to) {
    const auto listeners = listeners_;
    for (const auto &l : listeners)
        l.second(from, to);
}

std::size_t RowStore::bytesUsed() const {
    std::size_t n = 0;
    for (const auto &b : blocks_)
        n += std::size_t(b->capacity) * std::size_t(std::max(b->columns, 1)) * (1 + sizeof(std::uint64_t));
    for (const auto &a : arenas_)
        n += a->bytesUsed();
    return n;
}

void RowStore::ensureChangeSlots() {
    if (changes_.empty())
        changes_.resize(std::size_t(rows_));
}

RowStore::RowChange &RowStore::beginChange(int row, bool added) {
    ensureChangeSlots();
    auto &slot = changes_[std::size_t(row)];
    if (!slot) {
        slot = std::make_unique<RowChange>();
        slot->added = added;
        if (!added) {
            slot->original.reserve(columns_.size());
            for (int c = 0; c < columnCount(); ++c)
                slot->original.push_back(value(row, c));
        }
    }
    return *slot;
}

void RowStore::forgetChange(int row) {
    if (!changes_.empty())
        changes_[std::size_t(row)].reset();
}

std::vector<int> RowStore::changedRows() const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (changes_[i])
            rows.push_back(int(i));
    return rows;
}

QVariant RowStore::originalValue(int row, int column) const {
    const RowChange *c = change(row);
    if (c && !c->added)
        return c->original[std::size_t(column)];
    if (c && c->added)
        return {};
    return value(row, column);
}

}  // namespace platform::db
