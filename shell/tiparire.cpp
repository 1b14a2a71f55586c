/*
 * Maps print ids to callable routines in one hash shared by the whole process, filled and emptied
 * at run time, beside a constant table that gives each id its name. A call looks its id up in the
 * hash and runs what it finds; the names serve only for messages and listings. The hash has no
 * lock, so registrations and calls must not overlap across threads.
 */
#include "shell/tiparire.h"

#include <QHash>
#include <QtGlobal>

namespace shell {

namespace {

struct Tiparire {
    IdTiparire id;
    const char *nume;
};

// The one place the ids meet their names.
constexpr Tiparire tipariri[] = {
    {IdTiparire::Facturi_PrinteazaFactura, "Facturi.PrinteazaFactura"},
    {IdTiparire::Facturi_PrinteazaAviz, "Facturi.PrinteazaAviz"},
    {IdTiparire::Facturi_PrinteazaBon, "Facturi.PrinteazaBon"},
    {IdTiparire::FurnizoriEFacturi_PrinteazaFactura, "FurnizoriEFacturi.PrinteazaFactura"},
    {IdTiparire::aDocGrid_VizualizeazaFactura, "aDocGrid.VizualizeazaFactura"},
    {IdTiparire::aDocGrid_VizualizeazaAviz, "aDocGrid.VizualizeazaAviz"},
    {IdTiparire::aDocGrid_VizualizeazaComanda, "aDocGrid.VizualizeazaComanda"},
    {IdTiparire::aDocGrid_VizualizeazaTransferBon, "aDocGrid.VizualizeazaTransferBon"},
    {IdTiparire::aDocGrid_VizualizeazaBonConsum, "aDocGrid.VizualizeazaBonConsum"},
    {IdTiparire::aDocGrid_VizualizeazaTransferAviz, "aDocGrid.VizualizeazaTransferAviz"},
    {IdTiparire::aDocGrid_VizualizeazaBonConsumAviz, "aDocGrid.VizualizeazaBonConsumAviz"},
    {IdTiparire::aDocGrid_VizualizeazaInventar, "aDocGrid.VizualizeazaInventar"},
    {IdTiparire::aDocGrid_VizualizeazaNotaProductie, "aDocGrid.VizualizeazaNotaProductie"},
    {IdTiparire::aDocGrid_VizualizeazaComandaProductie, "aDocGrid.VizualizeazaComandaProductie"},
    {IdTiparire::aDocGrid_VizualizeazaNIR, "aDocGrid.VizualizeazaNIR"},
};

// Built on first use, so a registration made during another file's static initialisation already
// finds it constructed.
QHash<int, RutinaTiparire> &registru() {
    static QHash<int, RutinaTiparire> rutine;
    return rutine;
}

}  // namespace

QList<IdTiparire> toateTiparirile() {
    QList<IdTiparire> r;
    for (const Tiparire &t : tipariri)
        r << t.id;
    return r;
}

// An id missing from the table still gets a printable name: value 15, one past the last entry,
// gives "tiparirea 15".
QString numeTiparire(IdTiparire id) {
    for (const Tiparire &t : tipariri)
        if (t.id == id)
            return QString::fromLatin1(t.nume);
    return QStringLiteral("tiparirea %1").arg(int(id));
}

void inregistreazaTiparire(IdTiparire id, RutinaTiparire rutina) {
    // An empty std::function throws when called, so none is ever stored and finding an entry means
    // it can be run.
    if (rutina)
        registru().insert(int(id), std::move(rutina));
    else
        registru().remove(int(id));
}

bool existaTiparire(IdTiparire id) {
    return registru().contains(int(id));
}

bool Tipareste(IdTiparire id, const QVariantList &argumente, QVariant *rezultat) {
    auto it = registru().constFind(int(id));
    if (it == registru().constEnd()) {
        qCritical("print routine %s is not registered: nothing printed", qPrintable(numeTiparire(id)));
        return false;
    }
    // Copy first: a routine may register others while it runs.
    const RutinaTiparire rutina = *it;
    const QVariant r = rutina(argumente);
    // Without a routine, or when one throws, the caller's variable keeps its old value.
    if (rezultat)
        *rezultat = r;
    return true;
}

}  // namespace shell
