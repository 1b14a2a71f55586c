#pragma once
// The grid's columns of each kind of master data, laid out after the rows are bound: caption,
// width in twips, display format, alignment, hidden columns. Widths that share out the grid
// use W, the grid's width in twips, and are rounded to a whole twip.
namespace platform::controls { class ListGrid; }

namespace masterdata {

// The width of one column: fixed, or `procent` per cent of what W leaves after `fix` twips.
double latimeColoana(double W, double fix, int procent);

void aranjeazaColoanele(platform::controls::ListGrid &grid, int tipGrid, double W);

}  // namespace masterdata
