/*
 * Keeps two tables of branches, one for picked rows and one for new-entry requests, and opens the
 * lookup popup that feeds them. Screens register their branches here; the two finders ask for the
 * screen's own branch first and then for that of the bare list name. Both opening functions get
 * their popup from one helper, which holds it in the main window and connects its events before
 * the popup is told to open, so an error raised while opening already has a handler. The disabled
 * main window is the shared state by which the last two functions know that the user is held
 * elsewhere.
 */
#include "shell/cautare.h"

#include "platform/components/fereastracautare.h"
#include "platform/components/listaalocari.h"
#include "platform/db/legatura.h"
#include "platform/forms/forma.h"
#include "shell/amdialba.h"
#include "shell/editoareexterne.h"

#include <QHash>

namespace shell {

namespace {

// The table is built on the first call, so a registration made while other files' static objects
// are still being constructed finds it ready.
QHash<QString, RamuraCautare> &ramuriCautare()
{
    static QHash<QString, RamuraCautare> ramuri;
    return ramuri;
}

QHash<QString, RamuraCevaNou> &ramuriCevaNou()
{
    static QHash<QString, RamuraCevaNou> ramuri;
    return ramuri;
}

// A new popup held by the main window, its events going to the main window's handlers.
platform::components::FereastraCautare *popupNou()
{
    using platform::components::FereastraCautare;
    aMdiAlba &principala = aMdiAlba::instance();
    FereastraCautare *popup = FereastraCautare::create();
    principala.GridFiltru = popup;
    QObject::connect(popup, &FereastraCautare::ApasaGrid, &principala, &aMdiAlba::GridFiltru_ApasaGrid);
    QObject::connect(popup, &FereastraCautare::CevaNou, &principala, &aMdiAlba::GridFiltru_CevaNou);
    QObject::connect(popup, &FereastraCautare::ApasaEscape, &principala, &aMdiAlba::GridFiltru_ApasaEscape);
    QObject::connect(popup, &FereastraCautare::MesajDeEroare, &principala, &aMdiAlba::GridFiltru_MesajDeEroare);
    principala.setEnabled(false);
    return popup;
}

}  // namespace

void inregistreazaRamuraCautare(const QString &numeLista, RamuraCautare ramura)
{
    // Only non-empty functions are stored, so an empty result from a finder means that no branch
    // is registered.
    if (ramura)
        ramuriCautare().insert(numeLista, std::move(ramura));
    else
        ramuriCautare().remove(numeLista);
}

void inregistreazaRamuraCevaNou(const QString &numeLista, RamuraCevaNou ramura)
{
    if (ramura)
        ramuriCevaNou().insert(numeLista, std::move(ramura));
    else
        ramuriCevaNou().remove(numeLista);
}

namespace {
// A screen's own branches are kept under "screen" + NUL + "list", a key no list name spells.
QString cheieEcran(const QString &numeEcran, const QString &numeLista)
{
    // The separator keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise both give
    // "abc".
    return numeEcran + QChar(0) + numeLista;
}
}  // namespace

void inregistreazaRamuraCautare(const QString &numeEcran, const QString &numeLista, RamuraCautare ramura)
{
    // An empty function removes the screen's branch only; the finder then falls back to the one
    // registered for the bare list name.
    inregistreazaRamuraCautare(cheieEcran(numeEcran, numeLista), std::move(ramura));
}

void inregistreazaRamuraCevaNou(const QString &numeEcran, const QString &numeLista, RamuraCevaNou ramura)
{
    inregistreazaRamuraCevaNou(cheieEcran(numeEcran, numeLista), std::move(ramura));
}

RamuraCautare ramuraCautare(const QString &numeLista, const platform::forms::Forma *ecran)
{
    // An absent key yields an empty function, which fails the test and lets the search go on. The
    // caller gets a copy, so a branch may replace or remove its own registration while it runs.
    if (ecran)
        if (RamuraCautare r = ramuriCautare().value(cheieEcran(ecran->Name(), numeLista)))
            return r;
    return ramuriCautare().value(numeLista);
}

RamuraCevaNou ramuraCevaNou(const QString &numeLista, const platform::forms::Forma *ecran)
{
    if (ecran)
        if (RamuraCevaNou r = ramuriCevaNou().value(cheieEcran(ecran->Name(), numeLista)))
            return r;
    if (RamuraCevaNou r = ramuriCevaNou().value(numeLista))
        return r;
    // New-entry requests have a third step that picked rows lack: the common branch for this list
    // name.
    return ramuraCevaNouComuna(numeLista);
}

void DeschideCautarea(const QString &sql, const QString &numeLista, const QVariantList &valori)
{
    aMdiAlba &principala = aMdiAlba::instance();
    platform::db::Legatura &legatura = principala.Legatura();
    // A list offers a new entry only where the main window knows what to create for it.
    const bool nou = bool(ramuraCevaNou(numeLista, principala.ActiveForm()));
    platform::components::FereastraCautare *popup = popupNou();
    // Set before the popup opens, so that it knows from the start whether to offer a new entry.
    popup->setNewEntryOffered(nou);
    popup->Deschide(sql, numeLista, &legatura, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0, valori);
}

void DeschideAlocarea(const QString &sql, const QString &numeLista, const QString &valuta,
                      std::shared_ptr<platform::components::ListaAlocari> alocari, double suma, double curs,
                      const QDate &data, int clasa, const QVariantList &valori)
{
    platform::db::Legatura &legatura = aMdiAlba::instance().Legatura();
    popupNou()->Deschide(sql, numeLista, &legatura, 0, 0, valuta, std::move(alocari), suma, curs, data, clasa, valori);
}

bool ReactiveazaCautarea()
{
    aMdiAlba &principala = aMdiAlba::instance();
    // Both conditions count: an enabled main window means that nothing holds the user, even if a
    // popup pointer is set, and a disabled one without a popup means that another window does.
    if (principala.Enabled() || !principala.GridFiltru)
        return false;
    principala.GridFiltru->Reactiveaza();
    return true;
}

bool FereastraExternaDeschisa()
{
    if (aMdiAlba::instance().Enabled())
        return false;
    // The result is ignored on purpose: with an outside window there is no popup to bring back,
    // yet the caller must still stop.
    ReactiveazaCautarea();
    return true;
}

}  // namespace shell
