#pragma once
// The fields of a recordset: the columns of its current row. A Field reads and writes the
// recordset's current row, so a field read with no current row (BOF or EOF) raises 3021, as the
// screens expect (some branch on exactly that number). Names match without regard to case and
// square brackets ("[Cod Produs]" finds "Cod Produs"); an unknown name raises 3265.
#include "platform/db/adoconstants.h"
#include "platform/db/rowstore.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <deque>
#include <vector>

namespace platform::db {

class Recordset;

class Field {
public:
    QString Name() const;
    int Type() const;
    long DefinedSize() const;
    int Attributes() const;
    // The value in the current row; null is an invalid QVariant. A query's values come as
    // SQLite holds them: whole numbers as qlonglong, REAL as double, texts as QString, dates as
    // their ISO text (QVariant::toDate() reads it). In memory, as converted by setValue.
    QVariant Value() const;
    // Writes the current row. In memory the value is converted to the field's type: a text
    // longer than the defined size raises -2147217887 and leaves the field as it was, adChar
    // texts are padded with blanks to the size, a text for a date field is read as a date
    // ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "dd/MM/yyyy").
    void setValue(const QVariant &value);
    bool IsNull() const;
    // The value as read from the database, before this row's pending changes.
    QVariant OriginalValue() const;

    int index() const { return index_; }

private:
    friend class Fields;
    Field(Recordset *recordset, int index) : recordset_(recordset), index_(index) {}

    Recordset *recordset_;
    int index_;
};

class Fields {
public:
    int Count() const { return int(columns_.size()); }
    // 0-based; out of range raises 3265.
    Field &Item(int index);
    Field &Item(const QString &name);
    Field &operator[](int index) { return Item(index); }
    Field &operator[](const QString &name) { return Item(name); }
    // The position of a field, or -1.
    int indexOf(const QString &name) const;
    // Defines a field of an in-memory recordset, before Open() without source or connection.
    void Append(const QString &name, int type, long definedSize = 0, int attributes = adFldUnspecified);

private:
    friend class Field;
    friend class Recordset;
    explicit Fields(Recordset *recordset) : recordset_(recordset) {}
    void reset(const RowStore &store);
    const ColumnInfo &info(int index) const { return columns_[std::size_t(index)]; }
    const std::vector<ColumnInfo> &columns() const { return columns_; }

    Recordset *recordset_;
    std::vector<ColumnInfo> columns_;
    std::deque<Field> items_;
    mutable QHash<QString, int> byName_;
};

}  // namespace platform::db
