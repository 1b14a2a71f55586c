#pragma once
// What a report prints, independent of where it goes: a title with the document's number and
// date, the two parties side by side (who issues, who receives), a header block of label/value
// pairs, a table of lines with its column headers (repeated on every page) and a totals block
// that stands whole on the last page. The layout engine (randare.h) lays it out on pages with
// "Pagina X din Y" at the foot.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <Qt>

namespace platform::reports {

// One side of the two-party block: its caption ("Furnizor", "Cumparator", ...) and its
// label/value rows (name, address, fiscal code, register, bank, account, ...).
struct ParteDocument {
    QString rol;
    QList<QPair<QString, QString>> randuri;
    bool goala() const { return rol.isEmpty() && randuri.isEmpty(); }
};

struct DocumentRaport {
    QString unitatea;                         // the company the paper belongs to, first of all
    QString titlu;
    QString numar;                            // printed under the title: "Nr. <numar>"
    QString data;                             // printed under the title: "Data <data>"
    ParteDocument emitent;                    // left of the two-party block
    ParteDocument primitor;                   // right of it
    QList<QPair<QString, QString>> antet;     // header block, in order
    QStringList coloane;                      // column headers of the lines table
    // Relative widths of the columns (missing or 0: 1 each) and their alignment (missing: left).
    QList<int> latimi;
    QList<Qt::Alignment> aliniere;
    QList<QStringList> linii;                 // one text per column
    QList<QPair<QString, QString>> totaluri;  // totals block, kept whole on the last page
    QStringList subsol;                       // free lines under the totals (signatures, notes)
    bool a5 = false;                          // A5 paper instead of A4
    bool peLatime = false;                    // the page turned landscape (a table of many columns)
    int copii = 1;                            // printed copies (below 1: one)

    // Appends a column: header, relative width, alignment.
    void coloana(const QString &titlu, int latime = 1, Qt::Alignment aliniere = Qt::AlignLeft)
    {
        coloane.append(titlu);
        latimi.append(latime);
        this->aliniere.append(aliniere);
    }
};

}  // namespace platform::reports
