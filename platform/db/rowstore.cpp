#include "platform/db/rowstore.h"

#include <algorithm>

namespace platform::db {

RowStore::RowStore(std::vector<ColumnInfo> columns) : columns_(std::move(columns)) {
    // Hidden columns go last, so field i is column i.
    std::stable_partition(columns_.begin(), columns_.end(),
                          [](const ColumnInfo &c) { return !c.hidden; });
    fieldCount_ = int(std::count_if(columns_.begin(), columns_.end(),
                                    [](const ColumnInfo &c) { return !c.hidden; }));
}

int RowStore::appendRow() {
    cells_.resize(cells_.size() + columns_.size());
    if (!changes_.empty())
        changes_.emplace_back();
    return rows_++;
}

void RowStore::removeRow(int row) {
    const auto first = cells_.begin() + std::ptrdiff_t(std::size_t(row) * columns_.size());
    cells_.erase(first, first + std::ptrdiff_t(columns_.size()));
    if (!changes_.empty())
        changes_.erase(changes_.begin() + row);
    --rows_;
}

void RowStore::reserveRows(std::size_t rows) {
    cells_.reserve(rows * columns_.size());
}

void RowStore::rowFilled() {
    if (!changes_.empty())
        changes_.emplace_back();
    ++rows_;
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
            const auto first = cells_.begin() + std::ptrdiff_t(std::size_t(row) * columns_.size());
            slot->original.assign(first, first + std::ptrdiff_t(columns_.size()));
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
