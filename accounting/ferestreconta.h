#pragma once
// What the accounting windows build alike: their bold green captions.
#include <QString>

class QWidget;

namespace platform::controls {
class Label;
}  // namespace platform::controls

namespace accounting {

// A bold green caption (Arial 9) placed in twips, one line high.
platform::controls::Label *EtichetaConta(QWidget *parinte, const QString &text, double stanga, double sus,
                                         double latime);

}  // namespace accounting
