#pragma once
// The list query of the browser: one statement per family of document classes, with the two
// filter boxes, the period and the two transfer states as bound values. The columns each
// statement returns, in order, are what the grid's layout and the actions read by position.
#include <QString>
#include <QVariantList>

namespace browser {

// The invoice-transfer toggle's captions, which are also its states.
inline const QString FacturaToate = QStringLiteral("Documente transferate/nu in factura");
inline const QString FacturaTransferate = QStringLiteral("Documente transferate in factura");
inline const QString FacturaNetransferate = QStringLiteral("Documente netransferate in factura");

struct FiltreLista {
    int ec = 0;
    int anLucru = 0;
    QString txt0;                 // as typed
    QString txt1;
    int luna = 0;                 // FiltruLuna: 0 all, 1-12 a month of anLucru, 13 the next year
    QString stareTransfer = QStringLiteral("%");   // the stock toggle's Tag
    QString stareFactura = FacturaToate;           // the invoice toggle's caption
    // A header click's sort, asked of SQL: the column (1-based, in select order; 0 = the list's
    // own order) and its direction (1 or -1). Ties then follow the document's key.
    int coloanaSortare = 0;
    int ordineSortare = 1;
};

struct InterogareLista {
    QString sql;                  // empty: a class the browser does not list
    QVariantList valori;
};


InterogareLista construiesteInterogarea(const FiltreLista &filtre);

}  // namespace browser
