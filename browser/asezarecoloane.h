#pragma once
// The grid's column layout per class after a list query: caption, alignment, display format
// and width of each column by its position in the statement's select list. A width is fixed,
// or a share of what the grid's width leaves after the layout's constant K (the fixed widths
// and a margin), rounded to a whole twip, half to even.
#include <QList>
#include <QString>

namespace platform::controls { class ListGrid; }

namespace browser {

struct Coloana {
    int pozitie = 0;         // 1-based
    QString titlu;
    int aliniere = 0;        // 0 left, 1 centre, 2 right
    QString format;
    double latimeFixa = 0;   // twips, when procent is 0
    int procent = 0;
    bool bifa = false;       // a yes/no flag (printed, validated): shown as a tick box
};

struct Asezare {
    double k = 0;
    QList<Coloana> coloane;
};

// `lbl0` and `lbl1`: the captions over the filter boxes, which the general trade layout copies
// over the partner columns (the code's heading names the partner when `lbl0` names the number box).
Asezare asezareColoane(int ec, const QString &lbl0, const QString &lbl1);

// The width of a column on a grid `latimeGrid` twips wide.
double latimeColoana(const Asezare &asezare, const Coloana &coloana, double latimeGrid);

// Lays the bound grid's columns out; columns the layout does not name keep what binding gave,
// narrowed to the room the grid has left.
void aplicaAsezarea(platform::controls::ListGrid &grid, const Asezare &asezare);

}  // namespace browser
