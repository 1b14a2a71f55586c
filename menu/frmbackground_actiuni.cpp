// Running a leaf option: the rights check with the option's own code and its section's letter,
// then the one action the code stands for. A screen option replaces the menu by its target;
// every other action closes the open options first and runs over the menu.
//
// An option whose action is not part of the program yet (a screen not registered, an action
// nobody plugged in) does nothing at all, as a code the menu does not know: no rights check,
// no message, the menu as it was.
#include "menu/actiuni.h"
#include "menu/frmbackground.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/forms/application.h"
#include "shell/amdialba.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

void frmBackground::ExecutaOptiunea(const QString &cod) {
    bool meniulDescarcat = false;
    QString ecranTinta;
    try {
        const std::optional<menu::FelOptiune> fel = menu::felOptiune(cod);
        if (!fel)
            return;
        std::optional<menu::EcranOptiune> ecran;
        menu::ActiuneOptiune actiune;
        switch (*fel) {
        case menu::FelOptiune::Ecran:
            ecran = menu::ecranOptiune(cod);
            if (!ecran || !shell::ecran(ecran->ecran))
                return;
            break;
        case menu::FelOptiune::DoarDrept:
        case menu::FelOptiune::FaraActiune:
            break;
        default:
            actiune = menu::actiuneOptiune(cod);
            if (!actiune)
                return;
            break;
        }

        const QString litera = menu::literaDrept(cod);
        // A refusal is shown by the check and leaves the open options as they are; a check that
        // cannot be asked (the server lost) is a failure like any other of the run.
        if (!litera.isEmpty() && !ModulSubrutine::VerificaDreptul(cod, litera))
            return;

        switch (*fel) {
        case menu::FelOptiune::Ecran: {
            // The menu goes first (its options with it); the target's mode is set after that
            // and before it loads, so a mode left from an earlier visit never counts. The menu
            // comes back when the target closes.
            ecranTinta = ecran->ecran;
            meniulDescarcat = true;
            Unload();
            QVariantMap mod;
            if (ecran->mod == menu::EcranOptiune::Mod::TipGrid)
                mod.insert(shell::numeecrane::TipGrid, ecran->valoare);
            else if (ecran->mod == menu::EcranOptiune::Mod::EcCurent)
                ModulSubrutine::Context().EcCurent = quint8(ecran->valoare);
            shell::DeschideEcran(ecran->ecran, mod);
            return;
        }
        case menu::FelOptiune::DoarDrept:
            return;
        case menu::FelOptiune::FaraActiune:
            DistrugeToateOptiunile();
            return;
        default:
            DistrugeToateOptiunile();
            actiune(*this, cod);
            return;
        }
    } catch (const platform::Eroare &e) {
        if (!ecranTinta.isEmpty()) {
            // A target that failed halfway through its load goes again, so the menu is the
            // screen in front; a failure on that way changes nothing of what follows.
            try {
                if (platform::forms::Forma *tinta = shell::ecran(ecranTinta); tinta && tinta->isLoaded())
                    tinta->Unload();
            } catch (const platform::Eroare &) {
            }
        }
        arataEroarea(e, meniulDescarcat);
    }
}

// The failure path: back at the menu with its options closed, the error shown as the system
// shows errors, the main window usable and the focus on the first section.
void frmBackground::arataEroarea(const platform::Eroare &e, bool meniulDescarcat) {
    if (meniulDescarcat && !isLoaded())
        Load();
    DistrugeToateOptiunile();
    // Here alone the number follows the description.
    ModulSubrutine::objMesaj().Arata(platform::forms::errorText(e), 16, 0, QStringLiteral("Eroare"), 0, 0);
    aMdiAlba::instance().setEnabled(true);
    if (isLoaded())
        (*cmd)(0)->SetFocus();
}
