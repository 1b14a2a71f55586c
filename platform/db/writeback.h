#pragma once
// Writing a recordset's changed rows back to the tables they were read from. Each result
// column knows its base table and column (from SQLite's column metadata); a table's rows are
// found again by its primary key when the result holds it, else by the rowid added to a
// single-table SELECT, else by the key declared with setUpdateTarget. Every UPDATE and DELETE
// is optimistic: it also requires the changed columns to still hold the values read, so a row
// someone else changed meanwhile is refused (-2147217864) instead of overwritten.
// Private to platform/db.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace platform::db {

class Legatura;
class Recordset;

struct WritePlan {
    struct Table {
        QString database;  // "main", "temp", "AdmTessel"
        QString table;
        std::vector<std::pair<int, QString>> keys;  // store column -> base column
    };
    std::vector<Table> tables;
    std::vector<int> tableOf;          // per store column: index into tables, -1 = not written
    std::vector<QString> baseColumn;   // per store column
};

class WriteBack {
public:
    // Writes one row's pending change (UPDATE, or INSERT for an added row).
    static void writeRow(Recordset &recordset, int row);
    // Deletes the row that was read with these values.
    static void deleteRow(Recordset &recordset, const std::vector<QVariant> &asRead);
    // Every pending delete and change, in one transaction (the caller's when open).
    static void writeBatch(Recordset &recordset);

private:
    static const WritePlan &plan(Recordset &recordset);
    static WritePlan makePlan(Recordset &recordset);
    static QStringList primaryKey(Legatura &legatura, const QString &database, const QString &table);
};

}  // namespace platform::db
