#pragma once
// The month list of the list windows (the browser's and the payroll window's): the month is
// chosen with the arrows or the mouse only. Up and Down move within the list and stop at its
// ends; Enter, Tab and Right go on to the next field; Escape and F2 are left to the window;
// every other key is swallowed, so the list cannot be typed into.
class QWidget;
namespace platform::controls { class ComboBox; }

namespace shell {

void TastaListaLuni(platform::controls::ComboBox &lista, int &KeyCode, QWidget *urmator);

}  // namespace shell
