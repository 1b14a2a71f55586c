#include "shell/tiparire.h"

#include <QHash>

namespace shell {

namespace {
QHash<QString, RutinaTiparire> &registru() {
    static QHash<QString, RutinaTiparire> rutine;
    return rutine;
}
}  // namespace

void inregistreazaTiparire(const QString &nume, RutinaTiparire rutina) {
    registru().insert(nume, std::move(rutina));
}

bool existaTiparire(const QString &nume) {
    return registru().contains(nume);
}

bool Tipareste(const QString &nume, const QVariantList &argumente, QVariant *rezultat) {
    auto it = registru().constFind(nume);
    if (it == registru().constEnd())
        return false;
    // Copy first: a routine may register others while it runs.
    const RutinaTiparire rutina = *it;
    const QVariant r = rutina(argumente);
    if (rezultat)
        *rezultat = r;
    return true;
}

}  // namespace shell
