#pragma once
// The rows of a recordset, held apart from the recordset so that whoever shows them (a list
// grid bound to the recordset) keeps them after the recordset is closed or re-opened: both hold
// the same std::shared_ptr, and Close() only drops the recordset's own reference.
//
// Cells are kept row after row in one vector (a query of 100,000 rows is one allocation, not
// 100,000). Alongside, each row may carry what the write-back needs: the values it had when it
// was read, and whether it was added in memory.
#include <QString>
#include <QVariant>
#include <memory>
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

class RowStore {
public:
    // Changes made to a row since it was read (or last written back).
    struct RowChange {
        bool added = false;                // AddNew'ed, not yet in the database
        std::vector<QVariant> original;    // values as read; empty for an added row
    };

    explicit RowStore(std::vector<ColumnInfo> columns);

    const std::vector<ColumnInfo> &columns() const { return columns_; }
    const ColumnInfo &column(int c) const { return columns_[std::size_t(c)]; }
    void setColumnType(int c, int type) { columns_[std::size_t(c)].type = type; }
    int columnCount() const { return int(columns_.size()); }
    // Columns shown as fields: hidden columns always come after them.
    int fieldCount() const { return fieldCount_; }
    int rowCount() const { return rows_; }

    const QVariant &value(int row, int column) const {
        return cells_[std::size_t(row) * columns_.size() + std::size_t(column)];
    }
    void setValue(int row, int column, QVariant v) {
        cells_[std::size_t(row) * columns_.size() + std::size_t(column)] = std::move(v);
    }

    // A new row of nulls at the end; returns its index.
    int appendRow();
    void removeRow(int row);
    // For the query reader, which appends a row's cells one after the other (in column order)
    // straight into the store, then counts the row.
    void reserveRows(std::size_t rows);
    std::vector<QVariant> &cellsForFill() { return cells_; }
    void rowFilled();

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

private:
    void ensureChangeSlots();

    std::vector<ColumnInfo> columns_;
    int fieldCount_ = 0;
    int rows_ = 0;
    std::vector<QVariant> cells_;
    std::vector<std::unique_ptr<RowChange>> changes_;  // empty until the first change
};

}  // namespace platform::db
