#pragma once
// ConsStore: books goods given in custody (classes 72, 73) or received on consignment (82, 83)
// while a document's lines are entered, so that two documents being entered at once can never
// invoice more than is left, and the custody and consignment lists show what is still free.
//
// Parameters, by position (no return value): Tip int (non-zero: a quantity change of line
// Crt; zero: a pick, appending a line); Document text 50; Tert text 50 (the client of custody,
// the supplier of consignment); CodProdus text 50; TipC int (zero custody, non-zero
// consignment); Crt int (the grid's line number); ec int (72, 73, 82 or 83); Denumire text 50;
// Discount, Tva, Pret double; Dep int (the custody depot; unused for consignment); ocx double
// (the new quantity); dll double (the old one, informative); Stocul double, output: the quantity
// granted.
//
// Body, on Prod (the bookings) and the views Custodie / Consign (what is left, every booking
// already subtracted):
//   1. the source figure R for (Tert, CodProdus, and for custody Dep): an invoice (72, 82)
//      takes "Ramas de facturat1" (still to invoice), a return (73, 83) "Ramas De Facturat"
//      (invoiced and not yet returned); no row counts 0;
//   2. the first call for a stored document (saved lines, no bookings yet) copies its saved
//      custody or consignment lines into Prod under their line numbers, so the views count the
//      document once, by its bookings; a row of line 0 (no product, no class, 0 booked) marks
//      the taking over, so a document whose lines were all removed is not taken over again;
//   3. a pick grants g = max(R, 0) and appends a booking under Crt = 1 + the document's largest
//      booked line (also when g is 0, so the bookings keep the grid's numbering);
//   4. a quantity change grants g = min(max(ocx, 0), R + b), b being what line Crt had booked,
//      and books g on that line;
//   5. Stocul := g.
// A class other than 72, 73, 82, 83 or an empty Document, Tert or CodProdus is error 50010 /
// 50013. It runs inside the caller's transaction (a savepoint of its own).
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void ConsStore(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
