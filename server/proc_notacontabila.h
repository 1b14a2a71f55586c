#pragma once
// NotaContabila: the header row of one accounting note. The note window calls it inside its
// save's transaction, then writes the lines and centre rows under the key it answers.
//
// Parameters, by position (no return value): Jurnal text 50 ("JC", "JV" or "OD"); Doc text 50
// (the document number); Explicatie text 50; Data date; TipValuta text 50; CursValutar double
// (above 0); Storno integer (non-zero: a reversal); DocX text 50, output: the new key.
//
// The key is "NOTA CONTABILA n", n one more than the largest number among the keys of that form
// (1 when none), taken inside the caller's write transaction, so two computers saving at once
// get distinct keys. The row is written unvalidated. A call that does not fit (a text longer
// than 50, an unknown journal, a missing date, a rate of 0 or less) is refused with 50010 and
// writes nothing.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void NotaContabila(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
