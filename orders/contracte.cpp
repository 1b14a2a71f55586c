// What the order and price-list editors offer the screens of other folders: the first field of
// a new document.
#include "orders/ko.h"
#include "orders/oslp.h"

#include "platform/controls/datepicker.h"

namespace orders {

void KO::FocusPrimulCamp()
{
    if (isLoaded() && Data)
        (*Data)(0)->setFocus();
}

void OsLp::FocusPrimulCamp()
{
    if (isLoaded() && dta)
        (*dta)(0)->setFocus();
}

}  // namespace orders
