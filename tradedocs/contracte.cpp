// What the invoice editor offers the screens of other folders: the first field of a new
// document, and the partner block of an invoice the browser makes from another document.
#include "tradedocs/facturi.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"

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
