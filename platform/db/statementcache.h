#pragma once
// The prepared statements a connection keeps between runs of the same text. A save runs the
// same few INSERT and UPDATE texts once per line; preparing each again costs more than running
// it. Private to platform/db.
//
// A kept statement is idle: reset, its values cleared. Taking one removes it from the cache, so
// a run of the same text that starts while the first is still going (a procedure's, a table
// function's) finds none and prepares its own. The least recently used statement goes once the
// cache is full.
#include <QHash>
#include <QString>
#include <list>
#include <utility>

struct sqlite3_stmt;

namespace platform::db::detail {

class StatementCache {
public:
    explicit StatementCache(int capacity = 96) : capacity_(capacity) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement kept for `text` (the variant with the added row key when `rowKeyed`), or
    // null. `*hasRowKey` tells whether the key column was in fact added to it.
    sqlite3_stmt *take(const QString &text, bool rowKeyed, bool *hasRowKey);
    // Keeps `statement` (reset and cleared here); when the text has one already, or the cache
    // has no room for it, a statement is finalized instead.
    void give(const QString &text, bool rowKeyed, sqlite3_stmt *statement, bool hasRowKey);
    // Finalizes every kept statement: before the connection closes.
    void clear();
    int size() const { return int(entries_.size()); }

private:
    using Key = std::pair<QString, bool>;
    struct Entry {
        Key key;
        sqlite3_stmt *statement;
        bool hasRowKey;
    };
    int capacity_;
    std::list<Entry> entries_;   // most recently used first
    QHash<Key, std::list<Entry>::iterator> index_;
};

}  // namespace platform::db::detail
