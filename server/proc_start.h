#pragma once
// Start: create, number, lock or delete a document. Every document window asks it before a
// document is created, numbered, changed or deleted; it is the only coordination between the
// computers that enter documents in one company-year.
//
// Parameters, by position (the client's IncepeDocument sends them in this order):
//   RETURN_VALUE int (the answer); Name text 50 (the asking computer); Document text 50; Dep int;
//   Operatiune int; ec tinyint; IdTop int; DataDoc date; DataPlatii date; Agent int;
//   DenumireAgent text 50; Client text 12; DenumireClient text 50; DebitMaxim double;
//   SoldTotal double; TipV text 50; CursV double; DocTransferat text 50; TipBon int;
//   DescriereDepozit text 50; CatreDep int; DesDepozit text 50; Primitor text 50;
//   IntoarceDocument text 50, output: the key, when the answer is 0.
// A call with another count, a value of another type or a longer text is refused with error
// 50010; an empty Name or key with 50013. Keys are compared trimmed and without case.
//
// Answers:
//   0  accepted: the key is locked for Name and IntoarceDocument holds it;
//   1  the key is held by a computer that is no longer live (no heartbeat for
//      pragBlocareSecunde(), 120 s unless set: four missed beats of 30 s). Every lock row and
//      the Crashed row of that computer are deleted and kept deleted, so the next attempt is
//      accepted; the client shows that a user left the application improperly;
//   2  operation 10: another live computer holds the key;
//   7  operations 11 and 12: another live computer holds the key, or the document is validated,
//      taken into stock ('T') or distributed into notes ('R'), or is a delivery note already
//      taken into an invoice (class 7, 8, 57, 58);
//   11 operations 11 and 12: an allocation row names the document as the one paid (other than
//      the rows of a client document's own cash receipt).
// The other answers of the client's table (3-6, 8, 9) belong to the numbering bodies; they are
// added with the document windows that use them. This server never answers any number outside
// that table (10 included).
//
// Operations:
//   10      lock a stored document for change (Dep is the lock's depot, Client its partner; the
//           header need not exist);
//   11, 12  delete a stored supplier-side (11: classes 2, 3, 4, 55-62, 63, 80-86, 87-89) or
//           client-side (12: classes 2, 3, 4, 5-12, 13, 70-76, 77-79) document, found by ec and
//           Document in CapDocInt, CapDocIntE, CAP_IESIRI, CapBonConsum or CapTransF. The key
//           is locked first (7 or 1 as above: a key in use elsewhere is never touched); then a
//           class the operation does not delete is refused with error 50015 (the call is rolled
//           back); a header that is not there answers 0 and leaves no lock of the key; the
//           refusals 7 and 11 are checked (a refusal leaves no lock row of the key); and then,
//           in this order:
//             - the stock its lines moved on the header's depot at entry is moved back: classes
//               5, 7, 9, 70, 72, 74, 13, 77, 79, 88 and 3, 4 had taken (it is given back);
//               6, 8, 10, 71, 73, 78 and 2 had given (it is taken back); 56, 58, 60, 81 had
//               taken kinds 0, 1, 3, 4, 7; 55, 57, 59, 80, 84 had given kind 1 only; the other
//               classes moved nothing. A product's kind is the Fel of its TipuriProduse row;
//               a product of unknown kind counts;
//             - an invoice 61/62 (op 11) or 11/12 (op 12) gives the delivery notes it names in
//               RelatedF their class 55/56 or 5/6 back, and its RelatedF rows go;
//             - a client document's own cash receipt (ChitantaId) goes with its allocations;
//             - its Prod rows, its lines and its header are deleted (text lines, centre rows and
//               allocations by the header's delete triggers);
//           the key's lock row is deleted, the computer's Crashed row written, and
//           IntoarceDocument holds the key. The series of op 12 (answer 9) comes with the
//           numbering bodies;
//   0-9, 20 numbering operations: refused with error 50015 until their document windows bring
//           them;
//   other   error 50011 "Operatiune necunoscuta".
//
// Rows written: Lockup (one row per key, owned by Name) and Crashed (Name's heartbeat time), or
// the purge of answer 1; for 11 and 12 also the deletions above. It runs inside the caller's
// transaction (a savepoint of its own), so a
// failure leaves nothing of it behind.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void Start(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
