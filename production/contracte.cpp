// What the production editor offers the screens of other folders: the first field of a new
// note or technical sheet.
#include "production/osproductie.h"

#include "platform/controls/textbox.h"

namespace production {

void OsProductie::FocusPrimulCamp()
{
    if (isLoaded() && txt)
        (*txt)(0)->setFocus();
}

}  // namespace production
