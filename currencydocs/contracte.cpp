// What the currency editor offers the screens of other folders: the first field of a new
// document, the open document to print, and the field a master-data card it opened gives the
// focus back to.
#include "currencydocs/furnizoriefacturi.h"

#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniifactura.h"

void FurnizoriEFacturi::FocusPrimulCamp()
{
    if (isLoaded() && txtTert)
        txtTert->setFocus();
}

shell::DocumentTiparit FurnizoriEFacturi::documentTiparit() const
{
    shell::DocumentTiparit d = shell::comert::DocumentTiparitComun(*this);
    d.moneda = cmbValuta ? cmbValuta->Text() : QString();
    d.curs = txtX ? txtX->Valoare() : 0.0;
    d.tva = txtXtva ? txtXtva->Valoare() : 0.0;
    return d;
}

QWidget *FurnizoriEFacturi::cadruAsteptare() const { return frmAsteapta; }

bool FurnizoriEFacturi::revineDinFisa(shell::FelFisa) const { return true; }

QWidget *FurnizoriEFacturi::campDupaFisa(shell::FelFisa fel) const { return shell::comert::CampDupaFisa(*this, fel); }
