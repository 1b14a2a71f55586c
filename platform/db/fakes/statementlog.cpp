/*
 * Appends an entry after each statement the observed connection reports, so entries stand in the
 * order of the reports.
 */
#include "platform/db/fakes/statementlog.h"

namespace platform::db {

StatementLog::StatementLog(Legatura &legatura) : legatura_(&legatura) {
    legatura.addStatementObserver(this);
}

StatementLog::~StatementLog() {
    if (legatura_)
        legatura_->removeStatementObserver(this);
}

QStringList StatementLog::texts() const {
    QStringList out;
    for (const Entry &e : entries_)
        out.append(e.sql);
    return out;
}

void StatementLog::afterStatement(const QString &sql, const QVariantList &values, long recordsAffected,
                                  const Eroare *error) {
    Entry e;
    e.sql = sql;
    e.values = values;
    e.recordsAffected = recordsAffected;
    // The error comes as a pointer, null on success; the entry keeps its own copy, to be read
    // after the statement is over.
    if (error)
        e.error = *error;
    entries_.append(e);
}

}  // namespace platform::db
