/*
 * Finds the control behind a widget by climbing its parents, testing the window itself last; a
 * null widget gives null.
 */
#include "platform/forms/control.h"

#include <QWidget>

namespace platform::forms {

Control *Control::of(QWidget *widget) { return dynamic_cast<Control *>(widget); }

Control *Control::containing(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (Control *c = of(w))
            return c;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace platform::forms
