// What the accounting note offers the screens that open it: the first field of a new note, and
// the line grid again once the account window it opened has closed.
#include "accounting/znoteconta.h"

#include "platform/controls/datepicker.h"
#include "platform/linegrids/grilaliniiinregistrari.h"

void zNoteConta::FocusPrimulCamp()
{
    if (isLoaded() && Data)
        Data->setFocus();
}

bool zNoteConta::RevinoLaLinii()
{
    if (!LiniiConta)
        return false;
    LiniiConta->window()->activateWindow();
    LiniiConta->Foc(0);
    return true;
}
