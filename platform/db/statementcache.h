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

    // A text with its hash, reckoned once: a save runs the same text once per line, and hashing
    // a statement's few hundred characters on every take and give cost more than the lookup.
    struct Key {
        QString text;
        bool rowKeyed = false;
        size_t hash = 0;
        bool operator==(const Key &o) const { return hash == o.hash && rowKeyed == o.rowKeyed && text == o.text; }
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept { return k.hash ^ seed; }

private:
    Key key(const QString &text, bool rowKeyed);

    struct Entry {
        Key key;
        sqlite3_stmt *statement;
        bool hasRowKey;
    };
    int capacity_;
    std::list<Entry> entries_;   // most recently used first
    QHash<Key, std::list<Entry>::iterator> index_;
    // The last text hashed, kept so its buffer stays the same while it is the same text: the
    // same buffer again is the same text, and its hash is not reckoned again.
    QString lastText_;
    size_t lastHash_ = 0;
};

}  // namespace platform::db::detail
