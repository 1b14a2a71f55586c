// What the accounting note offers the screens that open it: the first field of a new note.
#include "accounting/znoteconta.h"

#include "platform/controls/datepicker.h"

void zNoteConta::FocusPrimulCamp()
{
    if (isLoaded() && Data)
        Data->setFocus();
}
