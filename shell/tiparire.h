#pragma once
// Print routines reached by id. The printing subsystem registers its routines at start-up; an
// editor or the browser calls them through this registry, so neither links the printing library
// and the printing library links no editor (an editor hands it its open document through
// DocumentDeTiparit, shell/contracte.h). The ids are a closed list: a print cannot be misspelt,
// and the program's test checks that each of them is registered.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace shell {

// Screen_Method of the routine, as the screens call it.
enum class IdTiparire {
    Facturi_PrinteazaFactura,            // (print) the trade editor's invoice, or its fiscal receipt
    Facturi_PrinteazaAviz,               // (print) the trade editor's delivery note
    Facturi_PrinteazaBon,                // () the fiscal receipt file of the editor's invoice
    FurnizoriEFacturi_PrinteazaFactura,  // (print, in currency) the currency editor's invoice
    // the browser's previews of a stored document: (key, class)
    aDocGrid_VizualizeazaFactura,
    aDocGrid_VizualizeazaAviz,
    aDocGrid_VizualizeazaComanda,
    aDocGrid_VizualizeazaTransferBon,
    aDocGrid_VizualizeazaBonConsum,
    aDocGrid_VizualizeazaTransferAviz,
    aDocGrid_VizualizeazaBonConsumAviz,
    aDocGrid_VizualizeazaInventar,
    aDocGrid_VizualizeazaNotaProductie,
    aDocGrid_VizualizeazaComandaProductie,
    aDocGrid_VizualizeazaNIR,
};

// Every id above, and its "Screen.Method" name (for messages and for the tests' records).
QList<IdTiparire> toateTiparirile();
QString numeTiparire(IdTiparire id);

// A routine takes its arguments by position (e.g. the print flag first) and may hand values back
// through its result (a by-reference argument of the system's routines; invalid when none).
using RutinaTiparire = std::function<QVariant(const QVariantList &argumente)>;

// Registers (or replaces) the routine of `id`; an empty routine takes it out again.
void inregistreazaTiparire(IdTiparire id, RutinaTiparire rutina);

// True when a routine is registered for `id`.
bool existaTiparire(IdTiparire id);

// Runs the routine; `rezultat`, when given, receives its result. A print with no routine (the
// printing library left out of the program) is reported on the log, naming it, and returns
// false: the caller goes on as if nothing was printed (the document stays unmarked).
bool Tipareste(IdTiparire id, const QVariantList &argumente = {}, QVariant *rezultat = nullptr);

}  // namespace shell
