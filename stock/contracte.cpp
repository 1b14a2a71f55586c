// What the stock editors offer the screens of other folders: the first field of a new document,
// and the field a product card opened from the consumption note's lines gives the focus back to.
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"

#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniimiscare.h"

namespace stock {

void OsBonConsum::FocusPrimulCamp()
{
    if (isLoaded() && txt)
        (*txt)(0)->setFocus();
}

void OSInventar::FocusPrimulCamp()
{
    if (isLoaded() && txtCod)
        txtCod->setFocus();
}

bool OsBonConsum::revineDinFisa(shell::FelFisa fel) const { return fel == shell::FelFisa::Produs; }

QWidget *OsBonConsum::campDupaFisa(shell::FelFisa) const { return isLoaded() ? LiniiBon : nullptr; }

}  // namespace stock
