#include "shell/listaluni.h"

#include "platform/controls/combobox.h"
#include "platform/forms/keycodes.h"

namespace shell {

void TastaListaLuni(platform::controls::ComboBox &lista, int &KeyCode, QWidget *urmator)
{
    namespace vbKey = platform::forms::vbKey;
    switch (KeyCode) {
    case vbKey::Up:
        if (lista.ListIndex() == 0)
            KeyCode = 0;
        return;
    case vbKey::Down:
        if (lista.ListIndex() == lista.ListCount() - 1)
            KeyCode = 0;
        return;
    case vbKey::Escape:
    case vbKey::F2:
        return;
    case vbKey::Right:
    case vbKey::Tab:
    case vbKey::Return:
        if (urmator)
            urmator->setFocus();
        KeyCode = 0;
        return;
    default:
        KeyCode = 0;
        return;
    }
}

}  // namespace shell
