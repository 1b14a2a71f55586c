/*
 * Gives access by position or by name to the columns of a recordset's current row. A Field holds
 * no data, just the recordset and a position: metadata comes from the column list, and values go
 * through the recordset's cell methods, so one Field serves row after row. Lookup by name uses a
 * map that is built on the first search and dropped whenever the columns change.
 */
#include "platform/db/field.h"

#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

namespace platform::db {

namespace {

QString lookupKey(const QString &name) {
    QString n = name.trimmed();
    // Blanks go first, so " [Cod] " still loses its brackets; blanks inside the brackets stay part
    // of the name.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n.toLower();
}

[[noreturn]] void noSuchField(const QString &what) {
    throw Eroare(err::CampNecunoscut,
                 QStringLiteral("Elementul %1 nu a fost gasit in colectie.").arg(what),
                 QStringLiteral("Recordset"));
}

}  // namespace

QString Field::Name() const {
    return recordset_->fields_.info(index_).name;
}

int Field::Type() const {
    return recordset_->fields_.info(index_).type;
}

long Field::DefinedSize() const {
    return recordset_->fields_.info(index_).definedSize;
}

int Field::Attributes() const {
    return recordset_->fields_.info(index_).attributes;
}

QVariant Field::Value() const {
    return recordset_->cellValue(index_);
}

void Field::setValue(const QVariant &value) {
    recordset_->setCellValue(index_, value);
}

// Goes through Value(), so it needs a current row just as reading does.
bool Field::IsNull() const {
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QVariant Field::OriginalValue() const {
    return recordset_->originalCellValue(index_);
}

Field &Fields::Item(int index) {
    if (index < 0 || index >= Count())
        noSuchField(QString::number(index));
    return items_[std::size_t(index)];
}

int Fields::indexOf(const QString &name) const {
    if (byName_.isEmpty()) {
        // The first of several fields with one name wins, as with a join selecting both keys.
        for (int i = int(columns_.size()) - 1; i >= 0; --i)
            byName_.insert(columns_[std::size_t(i)].name.toLower(), i);
    }
    return byName_.value(lookupKey(name), -1);
}

Field &Fields::Item(const QString &name) {
    const int i = indexOf(name);
    if (i < 0)
        noSuchField(name);
    return items_[std::size_t(i)];
}

void Fields::Append(const QString &name, int type, long definedSize, int attributes) {
    if (recordset_->State() != adStateClosed || recordset_->fromDatabase_)
        throw Eroare(err::ObiectDejaDeschis,
                     QStringLiteral("Campurile se pot adauga doar unui recordset inchis, construit in memorie."),
                     QStringLiteral("Recordset"));
    ColumnInfo c;
    c.name = name;
    c.type = type;
    c.definedSize = definedSize;
    c.attributes = attributes;
    columns_.push_back(c);
    // The column is pushed first, so its position is size minus one. A deque keeps references to
    // earlier Fields valid as it grows at the end.
    items_.push_back(Field(recordset_, int(columns_.size()) - 1));
    byName_.clear();
}

void Fields::reset(const RowStore &store) {
    // Takes just the first fieldCount() columns; any the store holds beyond them can't be reached
    // as fields. References obtained from Item() before this call are dead after it.
    columns_.assign(store.columns().begin(), store.columns().begin() + store.fieldCount());
    items_.clear();
    for (int i = 0; i < int(columns_.size()); ++i)
        items_.push_back(Field(recordset_, i));
    byName_.clear();
}

}  // namespace platform::db
