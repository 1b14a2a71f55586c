#include "platform/db/tranzactie.h"

#include "platform/db/legatura.h"

namespace platform::db {

Tranzactie::Tranzactie(Legatura &legatura, FelScriere fel) : legatura_(&legatura) {
    legatura.IncepeScriere(fel);
    open_ = true;
}

Tranzactie::~Tranzactie() {
    if (!open_)
        return;
    try {
        // The connection may have been closed (which rolled back) or SQLite may have ended the
        // transaction itself after a fatal error: roll back only what is still open.
        if (legatura_ && legatura_->inTransaction())
            legatura_->RollbackTrans();
    } catch (...) {
        // A destructor must not throw; the transaction ends with the connection anyway.
    }
}

void Tranzactie::commit() {
    if (!open_ || !legatura_)
        throw Eroare(err::FaraTranzactie, QStringLiteral("Nu exista o tranzactie deschisa."),
                     QStringLiteral("Tranzactie"));
    legatura_->CommitTrans();
    open_ = false;
}

void Tranzactie::rollback() {
    if (!open_ || !legatura_)
        throw Eroare(err::FaraTranzactie, QStringLiteral("Nu exista o tranzactie deschisa."),
                     QStringLiteral("Tranzactie"));
    open_ = false;
    if (legatura_->inTransaction())
        legatura_->RollbackTrans();
}

}  // namespace platform::db
