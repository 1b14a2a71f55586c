#pragma once
// The criterion of Recordset::Find: "[Column] = 'text'", "[Column] = 5", other comparisons and
// LIKE with a "*" or "%" wildcard. Text compares as the server compared codes: without regard
// to case and trailing blanks. Private to platform/db.
#include <QString>
#include <QVariant>

namespace platform::db::detail {

struct FindCriterion {
    QString column;
    QString op;  // "=", "<>", "<", ">", "<=", ">=", "LIKE"
    QVariant value;
    bool isText = false;

    bool matches(const QVariant &fieldValue) const;
};

// Raises 3001 for a criterion of another form.
FindCriterion parseFindCriterion(const QString &criteria);

}  // namespace platform::db::detail
