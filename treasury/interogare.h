#pragma once
// The treasury list's statement for a mode and the filter row: one SELECT whose columns come
// in the order the window's other operations read by position, with every filter a bound value.
#include <QString>
#include <QVariantList>

namespace treasury {

struct Filtre {
    int tipGrid = 0;
    int anLucru = 0;
    QString ziDeLa;        // cmb(0): "" or "01".."31"
    QString ziPinaLa;      // cmb(1)
    int luna = 0;          // cmb(2): 0 every period, 1..12 a month of the fiscal year, 13 the next year
    QString denumire;      // txt(0)
    QString numar;         // txt(1)
    QString instrument;    // cmb(3): "", "Cash", "Op", "CEC", "BO", "OC"
    // A header click's order: the column's number in the select list (0: the mode's own
    // order) and 1 ascending / -1 descending; ties by the document's key.
    int coloanaSortare = 0;
    int ordineSortare = 1;
};

struct Interogare {
    QString sql;
    QVariantList valori;
};

// The statement; an empty sql for a mode outside 1..8.
Interogare interogareLista(const Filtre &f);

}  // namespace treasury
