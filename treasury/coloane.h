#pragma once
// The treasury list's columns per mode: caption, alignment, format and width by position in
// the statement's select list; computed widths follow the grid's width (twips, rounded half to
// even), hidden columns stay in the rows for the window's other operations.
#include <QList>
#include <QString>

namespace platform::controls { class ListGrid; }

namespace treasury {

struct Coloana {
    int pozitie = 0;     // 1-based
    QString titlu;
    int aliniere = 0;    // 0 left, 1 centre, 2 right
    QString format;
    double latime = 0;   // twips; -1 hidden; 0 as bound
};

QList<Coloana> coloane(int tipGrid, double latimeGrid);
void aplicaColoanele(platform::controls::ListGrid &grid, int tipGrid);

}  // namespace treasury
