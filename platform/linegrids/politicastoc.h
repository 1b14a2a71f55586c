#pragma once
// Which way a line's quantity moves the depot's live stock while a document is typed, per
// document class and product kind: the one sign table the line grids, the server's deletes of
// stored documents and the per-depot triggers share, so that the live stock of a depot stays
// the book stock of its documents.
//   -1  the line takes from the depot (an increase takes, a decrease gives back)
//   +1  the line brings into the depot (an increase gives back, a decrease takes)
//    0  no move at line entry (the receipt note, the transfer's destination or the server does it)
// Custody and consignment invoices (72, 73, 82, 83) are apart: their quantity is booked against
// what the partner still has to be invoiced, so the grid reports every change as it is
// (old and new quantity) and a removed line as a give-back of its whole quantity.
#include <QtGlobal>

namespace platform::linegrids {

// The answer of a grid's stock direction for custody and consignment lines: report as it is.
inline constexpr int MiscareSimpla = 2;

int SemnMiscareStoc(quint8 clasa, quint8 fel);
bool EsteFelDeStoc(quint8 fel);          // kinds 0, 1, 3, 4, 7, 8
bool EsteClasaCustodie(quint8 clasa);    // 72, 73, 82, 83
bool EsteClasaValuta(quint8 clasa);      // 13, 63, 77, 78, 79, 87, 88, 89
bool EsteClasaRetur(quint8 clasa);       // 10, 12: lines carry their purchase price

}  // namespace platform::linegrids
