// What the production editor offers the screens of other folders: the first field of a new
// note or technical sheet, and the order field once the production-order editor has closed.
#include "production/osproductie.h"

#include "platform/controls/textbox.h"

namespace production {

void OsProductie::FocusPrimulCamp()
{
    if (isLoaded() && txt)
        (*txt)(0)->setFocus();
}

QWidget *OsProductie::CampComandaProductie() const
{
    return txt ? txt->at(3) : nullptr;
}

}  // namespace production
