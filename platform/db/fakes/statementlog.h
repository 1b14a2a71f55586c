#pragma once
// Test double: records every statement a connection runs (text, bound values, rows affected,
// and the error when it failed), transactions and stored-procedure calls ("exec Name")
// included. Use it sparingly: a test that reads the resulting rows says more. Detaches when
// destroyed.
#include "platform/db/legatura.h"

#include <QList>
#include <QPointer>
#include <optional>

namespace platform::db {

class StatementLog : public StatementObserver {
public:
    struct Entry {
        QString sql;
        QVariantList values;
        long recordsAffected = -1;
        std::optional<Eroare> error;
    };

    explicit StatementLog(Legatura &legatura);
    ~StatementLog() override;
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    const QList<Entry> &entries() const { return entries_; }
    QStringList texts() const;
    void clear() { entries_.clear(); }

    void afterStatement(const QString &sql, const QVariantList &values, long recordsAffected,
                        const Eroare *error) override;

private:
    QPointer<Legatura> legatura_;
    QList<Entry> entries_;
};

}  // namespace platform::db
