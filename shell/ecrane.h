#pragma once
// Screens reached by name. Each subsystem registers its screens at start-up; a screen opens
// another (the menu a list window, a list window the menu, the login the menu) through this
// registry, so no subsystem library links another. A mode is a public property of the target
// (Q_PROPERTY, e.g. "TipGrid"), set before the screen loads, as the system sets it.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace platform::forms { class Forma; }

namespace shell {

// Returns the screen's default instance (created on first use, never destroyed).
using InstantaEcran = std::function<platform::forms::Forma &()>;

void inregistreazaEcran(const QString &nume, InstantaEcran instanta);

// The names of every registered screen, sorted.
QStringList ecraneInregistrate();

// The default instance of a registered screen, or nullptr when no such screen is built.
platform::forms::Forma *ecran(const QString &nume);

// Sets the given properties on the screen (loaded or not) and loads it, which shows it.
// Returns false when the screen is not registered (nothing happens then). A list that an
// editor hid as it opened (AscundeLista) and that is still loaded, its unload not come yet,
// is unloaded first: it comes back fresh and in front, as after any editor.
bool DeschideEcran(const QString &nume, const QVariantMap &proprietati = {});

// The mark AscundeLista leaves on the list it hid, until the list is unloaded or opened again.
inline constexpr char ListaAscunsaDeEditor[] = "listaAscunsaDeEditor";

// Shows the main menu with the company's stock valuation method.
void ArataMeniul(const QString &tipGestiune);

}  // namespace shell
