#pragma once
// What the accounting windows build alike: their bold green captions and the header boxes that
// turn dark grey with their text selected while they have the focus.
#include <QString>

class QWidget;

namespace platform::controls {
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::forms { template <class T> class ControlArray; }

namespace accounting {

// A bold green caption (Arial 9) placed in twips, one line high.
platform::controls::Label *EtichetaConta(QWidget *parinte, const QString &text, double stanga, double sus,
                                         double latime);

// Each box of `txt`: dark grey with its first 999 characters selected when it takes the focus,
// black when it leaves.
void GriLaFocus(platform::forms::ControlArray<platform::controls::TextBox> &txt);

}  // namespace accounting
