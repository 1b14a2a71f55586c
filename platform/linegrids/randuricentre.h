#pragma once
// The cost-centre rows a document screen keeps beside its lines, in one ColectieRanduri: per
// row the line it belongs to (Accize = the line's Crt), its position in that line's spread
// (Cantitate), the two centre codes (Cod = the group, Denumire = the centre) and its amount
// (Pret). A line's rows lie together, because they are only ever replaced as one block
// appended at the end. What every screen with a cost-centre dialog does with them is here.
#include "platform/linegrids/colectieranduri.h"

#include <functional>
#include <memory>

namespace platform::linegrids {

// The grid's report of a deleted (-1) or inserted (-2) line `crt`: the deleted line's rows go,
// the later lines' rows follow their lines' new numbers. True when `suma` was such a report.
bool UrmeazaLiniile(ColectieRanduri &centre, double suma, int crt);

// The rows of line `crt` as the cost-centre dialog takes them (Crt = position, Pret = amount),
// or none when the line has no rows.
std::shared_ptr<ColectieRanduri> RanduriLiniei(const ColectieRanduri &centre, int crt);

// The dialog's answer for line `crt`: its old rows go, the dialog's rows (none: no rows) are
// appended as one block.
void InlocuiesteRanduriLiniei(ColectieRanduri &centre, int crt, const std::shared_ptr<ColectieRanduri> &dinDialog);

// The spread's difference over the whole document: the rows' amounts less the amount of each
// line that has rows (`sumaLiniei` of its Crt, taken once per block of rows).
double DiferentaCentre(const ColectieRanduri &centre, const std::function<double(int crt)> &sumaLiniei);

// A trade document's check at the end of its lines: the rows against the values of the lines
// they spread (`Valoare`), the difference rounded to a whole unit, halves to even, so half a
// unit off still passes. No rows: true.
bool CentreCorecte(const ColectieRanduri &centre, const ColectieRanduri &linii);

}  // namespace platform::linegrids
