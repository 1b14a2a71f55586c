#pragma once
// The production side of the server: Start's operation 20 (a production note started from a
// technical sheet) and LiniiFt (one technical-sheet line stored by the sheet save).
//
// Start 20: key "PRODUCTIE n" (n = 1 + the largest number used). Writes the pNp header (Id,
// Data = DataDoc, Cod = Client, Denumire = DenumireClient, Cantitate = SoldTotal, Dep,
// Intocmit = Primitor, pC = DescriereDepozit or NULL when empty, V 0, Ec 90), adds the
// quantity made to the depot's live stock of the product (the book stock counts the note's
// product from its start), and locks the key. Answers 0, or 1 / 2 from the lock. An unknown
// order is a foreign-key error; a depot outside 1..255 an argument error.
//
// LiniiFt: Key (line number), CodProdus, Denumire, Cantiate, Pret, Accize (the phase), tText
// (the kind), CodP (the sheet), Da, NrLinie (output: the new pLFT IdL). Inserts one pLFT row.
// With Da the notes of that product not yet validated take the line's price as their planned
// price and the sheet's planned quantity for their own quantity, on their lines of the same
// code and kind; the caller's header statement has already run, so the sheet's quantity is
// the new one.
#include <QString>

namespace platform::db { class Legatura; class Parametri; }

namespace server {

class ApelProcedura;

int pornesteNotaProductie(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator);

void LiniiFt(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
