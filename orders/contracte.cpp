// What the order and price-list editors offer the screens of other folders: the first field of
// a new document, and the field a master-data card opened from one of their lookups gives the
// focus back to.
#include "orders/ko.h"
#include "orders/oslp.h"

#include "platform/controls/datepicker.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniitarif.h"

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

// The order: the partner box, the agent box, or the lines for a product.
bool KO::revineDinFisa(shell::FelFisa) const { return true; }

QWidget *KO::campDupaFisa(shell::FelFisa fel) const
{
    if (!isLoaded())
        return nullptr;
    switch (fel) {
    case shell::FelFisa::Tert: return txt ? txt->at(0) : nullptr;
    case shell::FelFisa::Agent: return txt ? txt->at(1) : nullptr;
    case shell::FelFisa::Produs: return LiniiCo;
    }
    return nullptr;
}

// The price list asks for products only.
bool OsLp::revineDinFisa(shell::FelFisa fel) const { return fel == shell::FelFisa::Produs; }

QWidget *OsLp::campDupaFisa(shell::FelFisa) const { return isLoaded() ? LiniiLp : nullptr; }

}  // namespace orders
