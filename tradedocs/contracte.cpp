// What the invoice editor offers the screens of other folders: the first field of a new
// document, the partner block of an invoice the browser makes from another document, the open
// document to print, and the field a master-data card it opened gives the focus back to.
#include "tradedocs/facturi.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniifactura.h"

void Facturi::FocusPrimulCamp()
{
    if (isLoaded() && txtTert)
        txtTert->setFocus();
}

void Facturi::PunePartenerul(const shell::PartenerPredat &p)
{
    if (!isLoaded())
        return;
    txtTert->setText(p.cod);
    txtClient->setCaption(p.denumire);
    auto *cmb = (*cmbDepozit)(0);
    cmb->AddItem(p.depozit);
    cmb->setListIndex(cmb->ListCount() - 1);
    if (p.depozitBlocat)
        cmb->setLocked(true);
    txtCodFiscal->setCaption(p.codFiscal);
    txtCredit->setValoare(p.credit);
    txtAgent->setTag(p.agent);
    txtAgent->setText(p.numeAgent);
    txtAgent->setDataChanged(false);
    txtAgent->SetFocus();
}

shell::DocumentTiparit Facturi::documentTiparit() const
{
    shell::DocumentTiparit d = shell::comert::DocumentTiparitComun(*this);
    d.dinAviz = DinAviz;
    d.idCasierie = strCasierieId;
    d.serie = txtSerie ? txtSerie->Text() : QString();
    d.codFiscal = txtCodFiscal ? txtCodFiscal->Caption() : QString();
    for (int i = 0; i < 6; ++i)
        d.eticheteTransport << (lbl->exists(i) ? (*lbl)(i)->Caption() : QString());
    d.tva = txtX ? txtX->Valoare() : 0.0;
    d.total = txtVAlTOT ? txtVAlTOT->Valoare() : 0.0;
    d.numarChitanta = txtNumar ? txtNumar->Text() : QString();
    d.valoareChitanta = txtValoare ? txtValoare->Valoare() : 0.0;
    d.casierie = txtCasierie ? txtCasierie->Text() : QString();
    return d;
}

QWidget *Facturi::cadruAsteptare() const { return frmAsteapta; }

bool Facturi::revineDinFisa(shell::FelFisa) const { return true; }

QWidget *Facturi::campDupaFisa(shell::FelFisa fel) const { return shell::comert::CampDupaFisa(*this, fel); }
