// The screens of orders and price lists by name, and the lookup branches of their lists.
#include "orders/ko.h"
#include "orders/oslp.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/numeecrane.h"

namespace orders {

namespace {

// Gives the screen when it is loaded and nullptr otherwise, so a row picked in a lookup whose
// screen has closed meanwhile is dropped instead of being written into controls that are gone.
template <class T> T *incarcat()
{
    auto &e = platform::forms::instance<T>();
    return e.isLoaded() ? &e : nullptr;
}

}  // namespace

// Joins each screen name to a function that returns its instance, so no screen is created until
// one is asked for. Each lookup name must equal the one its screen passes to DeschideCautarea, or
// the picked row would not come back.
void inregistreazaEcranele()
{
    shell::inregistreazaEcran(shell::numeecrane::KO, []() -> platform::forms::Forma & { return platform::forms::instance<KO>(); });
    shell::inregistreazaEcran(shell::numeecrane::OsLp,
                              []() -> platform::forms::Forma & { return platform::forms::instance<OsLp>(); });
    shell::inregistreazaRamuraCautare(QStringLiteral("Tert Comanda"), [](const shell::RandAles &r) {
        if (auto *e = incarcat<KO>())
            e->aleTertul(r.celule);
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Agenti C"), [](const shell::RandAles &r) {
        if (auto *e = incarcat<KO>())
            e->aleAgentul(r.celule);
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Coduri Produse - Comenzi"), [](const shell::RandAles &r) {
        if (auto *e = incarcat<KO>())
            e->aleProdusul(r.celule);
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Liste Preturi"), [](const shell::RandAles &r) {
        if (auto *e = incarcat<OsLp>())
            e->aleProdusul(r.celule);
    });
}

}  // namespace orders
