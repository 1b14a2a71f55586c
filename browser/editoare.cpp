/*
 * Passes the browser's editor requests by name to the shell's screen registry, keeping no state
 * itself.
 */
#include "browser/editoare.h"

#include "shell/ecrane.h"

namespace browser::editoare {

bool exista(const QString &nume)
{
    return shell::ecran(nume) != nullptr;
}

bool incarca(const QString &nume, const QVariantMap &moduriInainte)
{
    return shell::DeschideEcran(nume, moduriInainte);
}

}  // namespace browser::editoare
