#pragma once
// The rows of a recordset, held apart from the recordset so that whoever shows them (a list
// grid bound to the recordset) keeps them after the recordset is closed or re-opened: both hold
// the same std::shared_ptr, and Close() only drops the recordset's own reference.
//
// Cells are packed: a kind byte and an 8-byte payload each (a whole number, a real, or a pointer
// to UTF-8 bytes kept in a text arena, where equal texts of a column are stored once). A cell
// becomes a QVariant only when it is read, so a list of a million rows costs about what its
// bytes cost. Rows sit in blocks of a fixed number of rows, every block full but the last; an
// asynchronous list's first block may be smaller than the others (its first page, shown as soon
// as it is read).
//
// An asynchronous query fills its store while the list already shows it: the worker hands over
// whole blocks through a RowFeed, and the GUI thread takes them in (absorb) when it is told,
// or when a reader needs rows not yet taken in (ensureRows / fetchAll wait for the worker).
// Whoever shows the rows hears of the growth through a listener.
//
// Alongside, each row may carry what the write-back needs: the values it had when it was read,
// and whether it was added in memory.
#include <QString>
#include <QVariant>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform::db {

// One column: what the field shows, and where its value came from in the database.
struct ColumnInfo {
    QString name;
    int type = 0;             // ad* type (adoconstants.h)
    long definedSize = 0;     // declared size of a text column, 0 when none
    int attributes = -1;      // ad* field attributes, -1 = unspecified
    QString baseDatabase;     // "main", "AdmTessel", "temp"; empty for a computed column
    QString baseTable;
    QString baseColumn;
    bool hidden = false;      // added by the platform (the row's key); never shown as a field
};

// Puts the hidden columns after the shown ones, each keeping its order: the order of a store's
// columns, so field i is column i. Whoever builds a store's cells (the readers) lays them out
// in the order this gives. Returns the number of shown columns.
int orderHiddenLast(std::vector<ColumnInfo> &columns);

// What a packed cell holds.
enum class CellKind : std::uint8_t { Null = 0, Integer, Real, Text, Blob, Other };

// Texts and blobs, stored once and never moved: each entry is its length (a varint) followed by
// its bytes, and cells point at the entry.
class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;
    const char *add(const char *bytes, std::size_t size);
    static std::string_view read(const char *entry);
    std::size_t bytesUsed() const { return used_; }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t left_ = 0;
    char *next_ = nullptr;
    std::size_t used_ = 0;
};

// A block of rows: `capacity` rows of `columns` cells, row after row.
struct CellBlock {
    CellBlock(int capacity, int columns);
    int capacity;
    int columns;
    int rows = 0;
    std::unique_ptr<std::uint8_t[]> kinds;
    std::unique_ptr<std::uint64_t[]> data;
    std::size_t cell(int row, int column) const { return std::size_t(row) * std::size_t(columns) + std::size_t(column); }
};

// The worker's side of a store being filled: finished blocks wait here for the GUI thread.
struct RowFeed {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<CellBlock>> ready;
    int readyRows = 0;        // rows in `ready` plus rows already absorbed
    bool finished = false;    // no block will follow
    bool failed = false;      // the reading stopped early (cancel, error): the rows are incomplete
    std::vector<int> finalTypes;  // types of columns still untyped when the first block went out
    std::function<void()> cancel;  // stops the worker (GUI thread)
};

class RowStore {
public:
    // Changes made to a row since it was read (or last written back).
    struct RowChange {
        bool added = false;                // AddNew'ed, not yet in the database
        std::vector<QVariant> original;    // values as read; empty for an added row
    };

    explicit RowStore(std::vector<ColumnInfo> columns, int blockRows = 1024);
    // The first block holds `firstBlockRows` rows, every later one `blockRows`.
    RowStore(std::vector<ColumnInfo> columns, int firstBlockRows, int blockRows);
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    const std::vector<ColumnInfo> &columns() const { return columns_; }
    const ColumnInfo &column(int c) const { return columns_[std::size_t(c)]; }
    void setColumnType(int c, int type) { columns_[std::size_t(c)].type = type; }
    int columnCount() const { return int(columns_.size()); }
    // Columns shown as fields: hidden columns always come after them.
    int fieldCount() const { return fieldCount_; }
    // Rows taken in so far (all of them once the store is complete).
    int rowCount() const { return rows_; }

    // The cell as a QVariant: whole numbers as qlonglong, reals as double, texts as QString,
    // blobs as QByteArray, null as an invalid QVariant.
    QVariant value(int row, int column) const;
    CellKind kind(int row, int column) const;
    // A text cell's UTF-8 bytes (empty for any other kind).
    std::string_view utf8(int row, int column) const;
    // A number cell as a double (false for any other kind).
    bool number(int row, int column, double *out) const;
    void setValue(int row, int column, const QVariant &v);

    // A new row of nulls at the end; returns its index.
    int appendRow();
    void removeRow(int row);
    void reserveRows(std::size_t) {}

    // ---- filling ----
    // The column order the blocks are built in (hidden columns last), for the reader.
    int blockRows() const { return blockRows_; }
    int firstBlockRows() const { return firstBlockRows_; }
    // The reader's arena: texts of the blocks it fills. Kept alive by the store.
    TextArena &arena() { return *arenas_.front(); }
    std::shared_ptr<TextArena> sharedArena() const { return arenas_.front(); }
    // Appends a filled block (GUI thread, or the reader before the store is handed over).
    void appendBlock(std::unique_ptr<CellBlock> block);
    // Fed by a worker: blocks arrive through `feed`.
    void attachFeed(std::shared_ptr<RowFeed> feed);
    // Whether a worker may still add rows.
    bool filling() const { return feed_ != nullptr; }
    // Takes in the blocks the worker has finished (without waiting); true when rows were added
    // or the store changed.
    bool absorb();
    // Waits until at least `rows` rows are in (or the worker is done).
    void ensureRows(long rows);
    // Waits for every row.
    void fetchAll();
    // Stops the worker; the rows read so far are dropped (a list cut short is never shown as
    // if it were whole).
    void stopFilling();
    // Told after rows were added (from, to: row counts before and after) or, with to < from,
    // after the rows were dropped. `owner` identifies the listener for removal.
    void addListener(const void *owner, std::function<void(int from, int to)> listener);
    void removeListener(const void *owner);

    // Change tracking (write-back and CancelUpdate).
    RowChange *change(int row) { return changes_.empty() ? nullptr : changes_[std::size_t(row)].get(); }
    const RowChange *change(int row) const {
        return changes_.empty() ? nullptr : changes_[std::size_t(row)].get();
    }
    // The row's change record, made on the first change (remembering the values as read).
    RowChange &beginChange(int row, bool added = false);
    void forgetChange(int row);
    // Rows holding changes, in row order.
    std::vector<int> changedRows() const;
    QVariant originalValue(int row, int column) const;

    // Bytes held by the cells and texts (for the benches).
    std::size_t bytesUsed() const;

private:
    void ensureChangeSlots();
    void notify(int from, int to);
    void takeFinal(RowFeed &feed);
    // The block holding `row` and the row's place in it.
    std::pair<CellBlock *, int> blockOf(int row) const {
        if (row < firstBlockRows_)
            return {blocks_.front().get(), row};
        const int after = row - firstBlockRows_;
        return {blocks_[std::size_t(1 + after / blockRows_)].get(), after % blockRows_};
    }
    std::pair<const CellBlock *, std::size_t> locate(int row, int column) const {
        const auto [b, r] = blockOf(row);
        return {b, b->cell(r, column)};
    }
    void copyCell(int fromRow, int toRow);

    std::vector<ColumnInfo> columns_;
    int fieldCount_ = 0;
    int firstBlockRows_;
    int blockRows_;
    int rows_ = 0;
    std::vector<std::unique_ptr<CellBlock>> blocks_;
    std::vector<std::shared_ptr<TextArena>> arenas_;   // [0]: the reader's; [1]: the GUI's edits
    std::vector<QVariant> others_;                     // values of kind Other (in-memory types)
    std::shared_ptr<RowFeed> feed_;
    std::vector<std::pair<const void *, std::function<void(int, int)>>> listeners_;
    std::vector<std::unique_ptr<RowChange>> changes_;  // empty until the first change
};

// Lets go of a list's rows. A store of many rows whose last holder this is goes away on a worker
// thread: freeing a million rows, or the part of them read before the user filtered again, held
// the GUI thread for milliseconds just as the next list was asked for.
void releaseRows(std::shared_ptr<RowStore> store);

// Writes a row of SQLite values into a block, packing texts through the arena with a per-column
// memory of recent texts (so repeated names and codes are stored once).
class CellPacker {
public:
    CellPacker(TextArena &arena, int columns);
    ~CellPacker();
    void putNull(CellBlock &b, std::size_t cell) { b.kinds[cell] = std::uint8_t(CellKind::Null); }
    void putInteger(CellBlock &b, std::size_t cell, std::int64_t v);
    void putReal(CellBlock &b, std::size_t cell, double v);
    void putText(CellBlock &b, std::size_t cell, int column, const char *bytes, std::size_t size);
    void putBlob(CellBlock &b, std::size_t cell, const char *bytes, std::size_t size);

private:
    struct Column;
    TextArena &arena_;
    std::vector<std::unique_ptr<Column>> columns_;
};

}  // namespace platform::db
