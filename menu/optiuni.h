#pragma once
// The menu's option tree: every option's code (`CodOptiune`), caption and submenu flag, and the
// column each parent opens (its width and where it stands). The tree is data: one table of
// options and one of parents; the menu screen builds each column from them when it opens.
//
// A code is the section digit followed by the 1-based position at each level, so the parent of
// a code is the code less its last digit and the k-th option of parent P is P followed by k.
#include <QList>
#include <QString>

namespace menu {

struct Optiune {
    QString cod;
    QString text;       // empty for 3311, whose caption follows the stock valuation method
    bool areSubMeniu = false;
};

// Where a column stands.
enum class LocColoana {
    SubButon,     // a section's first level, under its section button (shifted left by Deplasare)
    Dreapta,      // right of the option it opens from
    Stanga,       // left of it
    Ancora,       // right of the open second-level column, its first row on a first-level option
};

struct Coloana {
    QString parinte;         // a section code or the code of an option that opens a submenu
    int latime = 0;          // twips, the same for every option of the column
    LocColoana loc = LocColoana::Dreapta;
    int butonSectiune = 0;   // SubButon: the section button's index
    int deplasare = 0;       // SubButon: twips to the left of the button
    int randAncora = 0;      // Ancora: index of the first-level option whose Top the column takes
};

// Every option, in tree order (199).
const QList<Optiune> &toateOptiunile();
// Every parent with its column (the six sections and the 37 options that open a submenu).
const QList<Coloana> &toateColoanele();

// The column of a parent; nullptr when the code opens none.
const Coloana *coloana(const QString &parinte);
// The options of a parent, in order; empty when it has none.
QList<Optiune> optiuniNivel(const QString &parinte);

// The number of options at the level of an option: those of its parent (0 when none).
int NumarOptiuniNivel(const QString &cod);

// The caption of 3311 for a stock valuation method, compared exactly: "FIFO", "LIFO", "CUMP";
// any other value gives an empty caption (the option still runs).
QString textCalculStocuri(const QString &tipGestiune);

}  // namespace menu
