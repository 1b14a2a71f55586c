/*
 * Turns header clicks into changes of the grid's sort keys or group order. ConecteazaAntetul wires
 * both signals; a click on a grouped column passes from SorteazaDupaAntet to InverseazaGrupul,
 * which a group-box click reaches directly.
 */
#include "shell/sortaregrila.h"

#include "platform/controls/listgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"

namespace shell {

void SorteazaDupaAntet(platform::controls::ListGrid &grid, int coloana, const ReintreabaSortat &reintreaba)
{
    try {
        if (const auto *grup = grid.Groups().ofColumn(coloana)) {
            InverseazaGrupul(grid, grup->Index());
            return;
        }
        // Read before the keys are cleared: 1 turns into -1, anything else into 1.
        const int ordine = grid.Columns(coloana).SortOrder() == 1 ? -1 : 1;
        grid.SortKeys().Clear();
        grid.SortKeys().Add(coloana, ordine);
        // Called once the grid holds the new key; an empty function is skipped.
        if (reintreaba)
            reintreaba(coloana, ordine);
    } catch (const platform::Eroare &e) {
        platform::forms::MsgBox(e.Descriere, 48);
    }
}

void InverseazaGrupul(platform::controls::ListGrid &grid, int grup)
{
    try {
        platform::os::WaitCursor clepsidra;
        auto &g = grid.Groups().Item(grup);
        g.setSortOrder(g.SortOrder() == 1 ? -1 : 1);
        grid.regroup();
    } catch (const platform::Eroare &e) {
        platform::forms::MsgBox(e.Descriere, 48);
    }
}

void ConecteazaAntetul(platform::controls::ListGrid &grid, QObject *context, ReintreabaSortat reintreaba)
{
    auto *g = &grid;
    // The callback is captured by value because clicks come after this call returns; the
    // connection ends with the grid or the context.
    QObject::connect(g, &platform::controls::ListGrid::ColumnHeaderClick, context,
                     [g, reintreaba](int c) { SorteazaDupaAntet(*g, c, reintreaba); });
    QObject::connect(g, &platform::controls::ListGrid::GroupByBoxHeaderClick, context,
                     [g](int i) { InverseazaGrupul(*g, i); });
}

}  // namespace shell
