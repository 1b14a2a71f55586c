// The desktop client: the main window, which refuses a second instance and shows the login.
#include "browser/adocgrid.h"
#include "fixedassets/ecrane.h"
#include "stock/osbonconsum.h"
#include "accounting/zinregistrari.h"
#include "masterdata/aagrid.h"
#include "menu/frmbackground.h"
#include "menu/optiuniactiuni.h"
#include "payroll/sal_grid.h"
#include "platform/components/cutiemesaj.h"
#include "platform/forms/application.h"
#include "platform/forms/fereastramdi.h"
#include "printing/tiparire.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tradedocs/ecrane.h"
#include "treasury/pic.h"
#include "tradedocs/nir_ecran.h"

int main(int argc, char **argv) {
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    platform::forms::Application::useFormFonts();

    // The embedded server's procedures answer the client's commands on every connection.
    server::inregistreazaProceduri();
    // The screens of other folders, which shell/ opens by name.
    menu::inregistreazaEcranele();
    // The menu options that act over it: components, server operations, reports.
    menu::inregistreazaActiunileOptiunilor();
    browser::inregistreazaEcranele();
    masterdata::inregistreazaEcranele();
    tradedocs::inregistreazaEcranele();
    // After the screens that share its lookup names, so its branches hand theirs on.
    treasury::inregistreazaEcranele();
    fixedassets::inregistreazaEcranele();
    payroll::inregistreazaEcranele();
    stock::inregistreazaEcranele();
    accounting::inregistreazaEcranele();
    tradedocs::inregistreazaNIR();
    // The print routines the editors and the browser call by name, and their report components.
    printing::inregistreazaTiparirile();

    // An error no screen handled is shown as the system shows errors, and the program goes on.
    platform::forms::Application::setErrorReporter([](const platform::Eroare &error) {
        ModulSubrutine::objMesaj().Arata(platform::forms::errorText(error), 16, 0, QStringLiteral("Eroare"), 0, 0);
    });
    platform::forms::FereastraMdi::handleTerminationSignal();

    aMdiAlba &main = aMdiAlba::instance();
    main.Form_Load();
    return app.exec();
}
