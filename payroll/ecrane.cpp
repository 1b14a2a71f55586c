// This library's screens by name, and its branches of the main window's lookup dispatch: the
// work group picked for the employee card, and a new work group asked from that lookup.
#include "payroll/editorabsente.h"
#include "payroll/sal_grid.h"
#include "platform/components/componentfactory.h"
#include "payroll/sal_pers.h"
#include "platform/controls/combobox.h"
#include "platform/controls/textbox.h"
#include "shell/cautare.h"
#include "shell/editoareexterne.h"
#include "shell/ecrane.h"
#include "shell/numeecrane.h"

namespace payroll {

void inregistreazaEcranele()
{
    platform::components::ComponentFactory::instance().setCreator(QStringLiteral("EditorAbsente"),
                                                                  [] { return new EditorAbsente; });
    shell::inregistreazaEcran(shell::numeecrane::Sal_pers, [] () -> platform::forms::Forma & {
        return platform::forms::instance<Sal_pers>();
    });
    shell::inregistreazaEcran(shell::numeecrane::sal_Grid, [] () -> platform::forms::Forma & {
        return platform::forms::instance<sal_Grid>();
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Grupe De Munca"), [](const shell::RandAles &rand) {
        auto &card = platform::forms::instance<Sal_pers>();
        if (!card.isLoaded())
            return;
        auto *grupa = (*card.txt)(20);
        grupa->setText(rand.celule.value(1));
        grupa->setDataChanged(false);
        (*card.cmb)(1)->setFocus();
    });
}

}  // namespace payroll
