// The Ok button: the filters become one statement with bound values, opened asynchronously
// behind the wait frame; Filtreaza binds the rows and lays the columns out for the mode.
#include "treasury/pic.h"
#include "treasury/coloane.h"
#include "treasury/interogare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"

#include <QTableView>
#include <QTimer>

// Runs the list from filters to grid in three steps: the click gathers the controls into one
// Filtre, deschideLista builds and starts the statement, and Filtreaza binds the rows afterwards.
// filtreAfisate_ joins the halves, since Filtreaza takes the sort column and order from the
// filters that were opened, not from the controls.
void Pic::cmdFiltreaza_Click()
{
    try {
        treasury::Filtre f;
        f.tipGrid = tipGrid_;
        f.anLucru = ModulSubrutine::Sesiune().AnLucru;
        f.ziDeLa = (*cmb)(0)->Text();
        f.ziPinaLa = (*cmb)(1)->Text();
        // The month travels as its position in the list, while the other lists give their text.
        f.luna = (*cmb)(2)->ListIndex();
        f.denumire = (*txt)(0)->Text();
        f.numar = (*txt)(1)->Text();
        f.instrument = (*cmb)(3)->Text();
        deschideLista(f);
    } catch (const platform::Eroare &) {
        // The failure may come after the commands were disabled for the wait, so they are enabled
        // again before the message.
        ActiveazaComenzile();
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString(), 0, 0);
        Grid->hide();
        (*cmb)(0)->SetFocus();
    }
}

bool Pic::deschideLista(const treasury::Filtre &f)
{
    const treasury::Interogare q = treasury::interogareLista(f);
    if (q.sql.isEmpty())
        return false;
    if (!lista_.Deschide(q.sql, q.valori,
                         shell::PregatesteAsteptarea(frmAsteapta, cmdCAncelrs, Grid, [this] { DezactiveazaComenzile(); })))
        return false;
    // Set only once the open was accepted; a refused one leaves the earlier filters for Filtreaza.
    filtreAfisate_ = f;
    return true;
}

void Pic::cmdCAncelrs_Click()
{
    if (lista_.Anuleaza(cmdCAncelrs->Tag()))
        ActiveazaComenzile();
}

void Pic::Filtreaza()
{
    // The window can be closed while the statement runs.
    if (!isLoaded())
        return;
    if (!shell::LegaLista(lista_, *Grid, *frmAsteapta, [this] { ActiveazaComenzile(); }, (*txt)(0), true,
                          {filtreAfisate_.coloanaSortare, filtreAfisate_.ordineSortare}))
        return;
    treasury::aplicaColoanele(*Grid, tipGrid_);
    Grid->layOutPage();
    ActiveazaComenzile(Grid);
}
