// Filtreaza (the completion of the list query) with the class's column layout, and the grid's
// own events: sorting by one column, reversing a group, and its keys.
#include "browser/adocgrid.h"
#include "browser/asezarecoloane.h"

#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/sortaregrila.h"

#include <QTableView>
#include <QTimer>

namespace vbKey = platform::forms::vbKey;

void aDocGrid::Filtreaza()
{
    if (!isLoaded())
        return;
    if (!shell::LegaLista(lista_, *Grid, *frmAsteapta, [this] { ActiveazaComenzile(); }, cmbLuna, true,
                          {filtreLista_.coloanaSortare, filtreLista_.ordineSortare}))
        return;
    browser::aplicaAsezarea(*Grid, browser::asezareColoane(clasaBrowser_, (*lbl)(0)->Caption(), (*lbl)(1)->Caption()));
    Grid->layOutPage();
    ActiveazaComenzile(Grid);
}

// A header click sorts by that one column, ascending first, then alternating; on a grouped
// column it reverses the group instead. The order is asked of SQL (ties by the document's key);
// the grid only marks the column.
void aDocGrid::Grid_ColumnHeaderClick(int coloana)
{
    shell::SorteazaDupaAntet(*Grid, coloana, [this](int c, int ordine) {
        browser::FiltreLista f = filtreLista_;
        f.coloanaSortare = c;
        f.ordineSortare = ordine;
        deschideLista(f);
    });
}

void aDocGrid::Grid_GroupByBoxHeaderClick(int grup)
{
    shell::InverseazaGrupul(*Grid, grup);
}

void aDocGrid::Grid_KeyDown(int &KeyCode, int Shift)
{
    if ((KeyCode == vbKey::Tab && Shift == 1) || KeyCode == vbKey::Left) {
        (*txt)(1)->SetFocus();
    } else if (KeyCode == vbKey::Return) {
        DeschideDocumentul();
    } else if (KeyCode == vbKey::Delete && Shift == 1) {
        StergeDocumentul();
    } else if (KeyCode == vbKey::Escape || KeyCode == vbKey::F2) {
        Form_KeyDown(KeyCode, Shift);
    } else if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        focusPrimulButon();
    }
}
