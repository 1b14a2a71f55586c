// What the currency editor offers the screens of other folders: the first field of a new document.
#include "currencydocs/furnizoriefacturi.h"

#include "platform/controls/textbox.h"

void FurnizoriEFacturi::FocusPrimulCamp()
{
    if (isLoaded() && txtTert)
        txtTert->setFocus();
}
