#include "platform/db/statementcache.h"

#include <sqlite3.h>

namespace platform::db::detail {

StatementCache::Key StatementCache::key(const QString &text, bool rowKeyed) {
    if (text.constData() != lastText_.constData() || text.size() != lastText_.size()) {
        lastText_ = text;
        lastHash_ = qHash(text);
    }
    return Key{text, rowKeyed, lastHash_ ^ size_t(rowKeyed)};
}

sqlite3_stmt *StatementCache::take(const QString &text, bool rowKeyed, bool *hasRowKey) {
    const auto found = index_.find(key(text, rowKeyed));
    if (found == index_.end())
        return nullptr;
    const auto entry = found.value();
    index_.erase(found);
    sqlite3_stmt *statement = entry->statement;
    *hasRowKey = entry->hasRowKey;
    entries_.erase(entry);
    return statement;
}

void StatementCache::give(const QString &text, bool rowKeyed, sqlite3_stmt *statement, bool hasRowKey) {
    // Reset at once: a statement left stepping keeps its read open, and a DROP TABLE on the
    // connection would then fail with "table is locked".
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (capacity_ <= 0) {
        sqlite3_finalize(statement);
        return;
    }
    // One lookup: the slot is made when the text has none (the size grows), else the
    // statement already kept for it stays.
    Key k = key(text, rowKeyed);
    const qsizetype kept = index_.size();
    auto &slot = index_[k];
    if (index_.size() == kept) {
        sqlite3_finalize(statement);
        return;
    }
    entries_.push_front(Entry{std::move(k), statement, hasRowKey});
    slot = entries_.begin();
    if (int(entries_.size()) > capacity_) {
        index_.remove(entries_.back().key);
        sqlite3_finalize(entries_.back().statement);
        entries_.pop_back();
    }
}

void StatementCache::clear() {
    for (const Entry &e : entries_)
        sqlite3_finalize(e.statement);
    entries_.clear();
    index_.clear();
}

}  // namespace platform::db::detail
