#pragma once
// The list grids' header clicks, the same in every list window: a click sorts by that column
// alone (ascending, or descending when it was ascending); on a grouped column it reverses that
// group instead; a group's header in the group box reverses the group, under the hourglass. An
// error while sorting shows in the platform's standard message box, the list left as it was.
namespace platform::controls { class ListGrid; }

namespace shell {

void SorteazaDupaColoana(platform::controls::ListGrid &grid, int coloana);
void InverseazaGrupul(platform::controls::ListGrid &grid, int grup);

}  // namespace shell
