// What the stock editors offer the screens of other folders: the first field of a new document.
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"

#include "platform/controls/textbox.h"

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

}  // namespace stock
