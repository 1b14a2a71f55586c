#pragma once
// The header rules every list window applies to its grid: a click on a column header sorts by
// that column alone (ascending, or descending when it was ascending); a click on a grouped
// column, or on a group in the group-by box, reverses that group's order under the hourglass.
// An error on the way is shown in the platform's message box and the grid keeps what it had.
//
// A window whose list can be long asks the rows of SQL again in the clicked order
// (`reintreaba`, with the column and 1 / -1; the grid is then `setSortedBySource` and only marks
// the column), so the window never sorts a large list on its own thread.
#include <functional>

class QObject;
namespace platform::controls { class ListGrid; }

namespace shell {

using ReintreabaSortat = std::function<void(int coloana, int ordine)>;

void SorteazaDupaAntet(platform::controls::ListGrid &grid, int coloana, const ReintreabaSortat &reintreaba = {});
void InverseazaGrupul(platform::controls::ListGrid &grid, int grup);

// The grid's header and group-by box clicks wired to the two rules above.
void ConecteazaAntetul(platform::controls::ListGrid &grid, QObject *context, ReintreabaSortat reintreaba = {});

}  // namespace shell
