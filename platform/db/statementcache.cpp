#include "platform/db/statementcache.h"

#include <sqlite3.h>

namespace platform::db::detail {

sqlite3_stmt *StatementCache::take(const QString &text, bool rowKeyed, bool *hasRowKey) {
    const auto found = index_.find(Key(text, rowKeyed));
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
    Key key(text, rowKeyed);
    if (capacity_ <= 0 || index_.contains(key)) {
        sqlite3_finalize(statement);
        return;
    }
    entries_.push_front(Entry{key, statement, hasRowKey});
    index_.insert(std::move(key), entries_.begin());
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
