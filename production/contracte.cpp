// What the production editor offers the screens of other folders: the first field of a new
// note or technical sheet, the order field once the production-order editor has closed, and the
// way back from a product card opened from its lookups.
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

bool OsProductie::revineDinFisa(shell::FelFisa fel) const { return fel == shell::FelFisa::Produs; }

// The field that had the focus keeps it.
QWidget *OsProductie::campDupaFisa(shell::FelFisa) const { return nullptr; }

}  // namespace production
