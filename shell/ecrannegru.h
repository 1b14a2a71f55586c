#pragma once
// The document screens' colours: black, with green captions, boxes and lists.

#include "platform/forms/controlarray.h"

class QObject;
class QWidget;

namespace platform::controls {
class TextBox;
}

namespace shell {

// Every label, amount, frame, text box and list under `host` green on black (line grids keep
// their own colours). The form's own colour is the form's.
void InnegresteControalele(QWidget *host);
// Header boxes dark grey while they hold the focus, their text selected whole; black after.
void GriLaFocus(platform::forms::ControlArray<platform::controls::TextBox> &casete, QObject *context);

}  // namespace shell
