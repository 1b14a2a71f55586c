#pragma once
// The payroll window's two statements over one filter: the list of payroll rows with their
// gross, net and remaining pay computed per row, and the five totals over the same rows.
//
// The nine filter boxes and the month are bound values (the boxes through the list filter
// rule: blank is "%", "/" stands for any run of characters, a typed "%" or "_" is a wildcard,
// an apostrophe only a character). The sums are the stored amounts' plain arithmetic, not
// rounded: a NULL amount makes the row's computed cell empty and adds nothing to its total.
// "Total Salarii Brute" includes the child-care indemnity, the row's gross does not.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace payroll {

struct FiltruSalarii {
    QStringList casete;   // the nine boxes: Marca, Nume, Prenume, Tip Contract, Localitate, Functie,
                          // Meserie, Departament, Grupa Munca
    int luna = 0;         // 0 every month, 1 to 12 the month T
    // A header click's order: the grid's column (1-based, in select order; 0 the list's own
    // order by month, name and first name) and 1 ascending / -1 descending.
    int coloanaSortare = 0;
    int ordineSortare = 1;
};

struct Instructiune {
    QString sql;
    QVariantList valori;
};

// The list, in the list's own order or in a header click's (see listaSalarii's body).
Instructiune listaSalarii(const FiltruSalarii &filtru);
Instructiune totaluriSalarii(const FiltruSalarii &filtru);

// The result columns the grid edits, written back to sal_sal by IdSal.
QStringList coloaneEditabile();

}  // namespace payroll
