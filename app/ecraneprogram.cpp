#include "app/ecraneprogram.h"

#include "accounting/zinregistrari.h"
#include "browser/adocgrid.h"
#include "currencydocs/ecrane.h"
#include "fixedassets/ecrane.h"
#include "masterdata/aagrid.h"
#include "menu/frmbackground.h"
#include "menu/optiuniactiuni.h"
#include "orders/ko.h"
#include "payroll/sal_grid.h"
#include "printing/tiparire.h"
#include "production/osproductie.h"
#include "server/proceduri.h"
#include "shell/editoareexterne.h"
#include "stock/osbonconsum.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/nir_ecran.h"
#include "treasury/pic.h"

void inregistreazaProgramul() {
    // The embedded server's procedures answer the client's commands on every connection.
    server::inregistreazaProceduri();
    // The outside editors the main window and several folders open by class name.
    shell::inregistreazaComponentele();
    // The screens of other folders, which shell/ opens by name.
    menu::inregistreazaEcranele();
    // The menu options that act over it: components, server operations, reports.
    menu::inregistreazaActiunileOptiunilor();
    browser::inregistreazaEcranele();
    masterdata::inregistreazaEcranele();
    tradedocs::inregistreazaEcranele();
    currencydocs::inregistreazaEcranele();
    // After the screens that share its lookup names, so its branches hand theirs on.
    treasury::inregistreazaEcranele();
    fixedassets::inregistreazaEcranele();
    payroll::inregistreazaEcranele();
    stock::inregistreazaEcranele();
    production::inregistreazaEcranele();
    accounting::inregistreazaEcranele();
    orders::inregistreazaEcranele();
    tradedocs::inregistreazaNIR();
    // The print routines the editors and the browser call by name, and their report components.
    printing::inregistreazaTiparirile();
}
