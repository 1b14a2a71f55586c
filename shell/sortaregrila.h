#pragma once
// The header rules every list window applies to its grid: a click on a column header sorts by
// that column alone (ascending, or descending when it was ascending); a click on a grouped
// column, or on a group in the group-by box, reverses that group's order under the hourglass.
// An error on the way is shown in the platform's message box and the grid keeps what it had.
namespace platform::controls { class ListGrid; }

namespace shell {

void SorteazaDupaAntet(platform::controls::ListGrid &grid, int coloana);
void InverseazaGrupul(platform::controls::ListGrid &grid, int grup);

}  // namespace shell
