// The Ok button: the filters become one statement with bound values, opened asynchronously on
// the main window's connection behind the wait frame; and the wait frame's cancel button.
#include "browser/adocgrid.h"
#include "browser/interogarelista.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/os/eroare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"

// Gathers the filter controls into one record, builds a statement from it and starts the query,
// leaving Filtreaza to lay out the rows. The record is kept in filtreLista_ once the opening is
// accepted, since Filtreaza takes its sort from there and a header click reopens the list from a
// copy with another sort. A failure while opening ends in the handler here, which turns the
// commands back on.
void aDocGrid::cmdFiltreaza_Click()
{
    try {
        browser::FiltreLista f;
        f.ec = clasaBrowser_;
        f.anLucru = ModulSubrutine::Sesiune().AnLucru;
        f.txt0 = (*txt)(0)->Text();
        f.txt1 = (*txt)(1)->Text();
        f.luna = cmbLuna->ListIndex();
        // An empty tag is passed as "%", so this filter is never blank.
        f.stareTransfer = lblTransfGestiune->Tag().isEmpty() ? QStringLiteral("%") : lblTransfGestiune->Tag();
        f.stareFactura = lblTRansferaFactura->Caption();
        deschideLista(f);
    } catch (const platform::Eroare &) {
        ActiveazaComenzile();
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString(), 0, 0);
        Grid->hide();
        cmbLuna->SetFocus();
    }
}

void aDocGrid::deschideLista(const browser::FiltreLista &f)
{
    const browser::InterogareLista interogare = browser::construiesteInterogarea(f);
    if (interogare.sql.isEmpty())
        return;
    // The argument is evaluated before Deschide runs, so the wait is prepared before the query
    // starts.
    if (lista_.Deschide(interogare.sql, interogare.valori,
                        shell::PregatesteAsteptarea(frmAsteapta, cmdCAncelrs, Grid, [this] { DezactiveazaComenzile(); })))
        filtreLista_ = f;
}

void aDocGrid::cmdCAncelrs_Click()
{
    if (lista_.Anuleaza(cmdCAncelrs->Tag()))
        ActiveazaComenzile();
}
