#pragma once
// What a report prints, independent of where it goes: a title, a header block of label/value
// pairs, a table of lines with its column headers (repeated on every page) and a totals block.
// The layout engine (randare.h) lays it out on pages with "Pagina X din Y" at the foot.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform::reports {

struct DocumentRaport {
    QString titlu;
    QList<QPair<QString, QString>> antet;     // header block, in order
    QStringList coloane;                      // column headers of the lines table
    QList<QStringList> linii;                 // one text per column
    QList<QPair<QString, QString>> totaluri;  // totals block under the table
};

}  // namespace platform::reports
