#pragma once
// The account columns of an editable grid (the fixed-asset transactions, the payroll's
// deduction and guarantee accounts) are drop-downs of the chart of accounts, each entry the
// account's code shown as code, " - " and title. The chart is read once per call from the
// main window's connection; an error reading it is the caller's.
#include <initializer_list>

namespace platform::controls { class ListGrid; }

namespace shell {

void ListaConturi(platform::controls::ListGrid &grid, std::initializer_list<int> coloane);

}  // namespace shell
