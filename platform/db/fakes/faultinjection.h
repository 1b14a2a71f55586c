#pragma once
// Test double: makes chosen statements of a connection fail, so failure paths (rollback, the
// "Eroare" message, a 3021 branch) run without breaking the database. A statement whose text
// the predicate accepts fails with the given number and description before it reaches SQLite.
// Stored-procedure calls are seen as "exec Name". Detaches when destroyed.
#include "platform/db/legatura.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace platform::db {

class FaultInjection : public StatementObserver {
public:
    explicit FaultInjection(Legatura &legatura);
    ~FaultInjection() override;
    FaultInjection(const FaultInjection &) = delete;
    FaultInjection &operator=(const FaultInjection &) = delete;

    // `times` = how many matching statements fail (-1: all of them).
    void failWhen(std::function<bool(const QString &sql)> predicate, int numar, const QString &descriere,
                  int times = -1);
    // Shorthand: statements containing `text` (without regard to case).
    void failWhenContains(const QString &text, int numar, const QString &descriere, int times = -1);
    void clear() { faults_.clear(); }
    int failuresRaised() const { return raised_; }

    void beforeStatement(const QString &sql, const QVariantList &values) override;

private:
    struct Fault {
        std::function<bool(const QString &)> predicate;
        int numar;
        QString descriere;
        int remaining;
    };
    QPointer<Legatura> legatura_;
    std::vector<Fault> faults_;
    int raised_ = 0;
};

}  // namespace platform::db
