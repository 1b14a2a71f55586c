#pragma once
// A statement of the form "exec Name arg, arg" (or "execute"), which the system sends for a
// stored procedure: it is not SQL for SQLite but a call into the procedure registry. This is
// the only rewriting of statement text the data layer does. Private to platform/db.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db::detail {

struct ExecArgument {
    QString name;              // "@Tip = 1" gives "Tip"; empty for a positional argument
    bool placeholder = false;  // "?": takes the next bound value
    QVariant value;            // the literal: text, number or null
};

struct ExecCall {
    QString name;  // without "dbo." and brackets
    QList<ExecArgument> arguments;
};

// The call, or nothing when the text is not an exec statement. Malformed arguments (an
// unterminated text) raise -2147217900.
std::optional<ExecCall> parseExecCall(const QString &sql);

}  // namespace platform::db::detail
