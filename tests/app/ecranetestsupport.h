#pragma once
// What the tests of the whole program share: every screen let go between cases, as the user
// leaves them, the lookup first.
#include "platform/components/fereastracautare.h"
#include "platform/forms/forma.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QCoreApplication>

namespace ecranetest {

// Unloads every screen but `pastrat` (nullptr: none), the main window usable again, the
// document context empty.
inline void descarcaTot(const platform::forms::Forma *pastrat = nullptr)
{
    aMdiAlba &principala = aMdiAlba::instance();
    if (principala.GridFiltru)
        principala.GridFiltru->Inchide();
    principala.GridFiltru.reset();
    // An editor brings its list back once it is gone, which goes too.
    for (int runda = 0; runda < 3; ++runda) {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            if (f != pastrat && !f->Unload())
                f->completeUnload();
        QCoreApplication::processEvents();
    }
    principala.setEnabled(true);
    ModulSubrutine::Context() = ContextDocument{};
}

}  // namespace ecranetest
