#pragma once
// Texts shown whole: the screens' geometry was drawn for another font, so a label or command
// button whose text is wider than it at ours grows to its text where the room beside it is
// free. A label grows away from its alignment (a right-aligned one to the left, a centred one
// both ways), a button both ways; nothing that grows covers another control or leaves its
// container.
#include <QWidget>

namespace platform::forms {

// The room the control gives its text, in pixels, and whether its text fits in it (a wrapped
// label fits when its lines are no taller than the label).
int locPentruText(const QWidget *w);
bool textulIncape(const QWidget *w);

// Grows the labels and command buttons under `host` whose texts do not fit, where it can.
void lasaTexteleIntregi(QWidget *host);

}  // namespace platform::forms
