// The desktop client: the main window, which refuses a second instance and shows the login.
#include "app/ecraneprogram.h"
#include "platform/components/cutiemesaj.h"
#include "platform/forms/application.h"
#include "platform/forms/fereastramdi.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

int main(int argc, char **argv) {
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    platform::forms::Application::useFormFonts();

    inregistreazaProgramul();

    // An error no screen handled is shown as the screens show theirs, and the program goes on.
    platform::forms::Application::setErrorReporter(&ModulSubrutine::ArataEroarea);
    platform::forms::FereastraMdi::handleTerminationSignal();

    aMdiAlba &main = aMdiAlba::instance();
    main.Form_Load();
    return app.exec();
}
