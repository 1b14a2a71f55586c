#pragma once
// The month list of the list windows (the browser's and the payroll window's): the month is
// chosen with the arrows or the mouse only. Up and Down move within the list and stop at its
// ends; Enter, Tab and Right go on to the next field; Escape and F2 are left to the window;
// every other key is swallowed, so the list cannot be typed into.
#include <QString>

class QWidget;
namespace platform::controls { class ComboBox; }

namespace shell {

void TastaListaLuni(platform::controls::ComboBox &lista, int &KeyCode, QWidget *urmator);

// The month list's entries: "Toate Perioadele" (0), the twelve months (1-12) and, where the
// window lets the user give his own period, "Alta Perioada" (13).
void UmpleLuni(platform::controls::ComboBox &lista, bool altaPerioada = true);
// The entry's text; empty outside 0..13.
QString NumeLuna(int index);

// A day bound of the filter row: an empty first entry (no bound), then "01" to "31".
void UmpleZilele(platform::controls::ComboBox &lista);

}  // namespace shell
