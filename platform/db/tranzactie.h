#pragma once
// The guard of a write transaction: opened when made (Legatura::IncepeScriere, a save's unless
// another kind is named), ROLLBACK when it goes out of scope without commit(). Every save holds one, so a failure anywhere between (an exception)
// leaves nothing half-written:
//     Tranzactie tranzactie(legatura);
//     legatura.Execute(...);
//     tranzactie.commit();
// Never show a message while it is open: SQLite locks the whole database for its duration.
#include "platform/db/scriere.h"

#include <QPointer>

namespace platform::db {

class Legatura;

class Tranzactie {
public:
    explicit Tranzactie(Legatura &legatura, FelScriere fel = FelScriere::Salvare);
    ~Tranzactie();
    Tranzactie(const Tranzactie &) = delete;
    Tranzactie &operator=(const Tranzactie &) = delete;

    void commit();
    // Rolls back now (the destructor then has nothing to do).
    void rollback();
    bool isOpen() const { return open_; }

private:
    QPointer<Legatura> legatura_;
    bool open_ = false;
};

}  // namespace platform::db
