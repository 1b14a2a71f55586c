#pragma once
// What a value becomes when it is written into a field. A field of an in-memory recordset has
// the type and size it was appended with, and a write is checked against them (too long or not
// convertible raises -2147217887 and leaves the field as it was; adChar is padded to its size).
// A field of a query's recordset keeps the value in the form SQLite stores (dates as ISO text,
// booleans as 1/0), so what is written back is what would have been read. Private to platform/db.
#include "platform/db/rowstore.h"

#include <QVariant>

namespace platform::db::detail {

QVariant memoryFieldValue(const ColumnInfo &column, const QVariant &value);

}  // namespace platform::db::detail
