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
//   3  operations 0, 1: DataDoc is before the series' DataDoc (the date of its last document);
//   4  operations 0, 1: the series' range is used up (the next number would pass LastDoc);
//   5  operations 1, 6: another live computer holds the delivery note DocTransferat;
//   6  operations 0, 1, 5, 6: the key is already a document (in any header table: keys share
//      one namespace), or another live computer holds a lock on it;
//   7  operations 11 and 12: another live computer holds the key, or the document is validated,
//      taken into stock ('T') or distributed into notes ('R'), or is a delivery note already
//      taken into an invoice (class 7, 8, 57, 58), or the goods its lines brought into a depot
//      (a receipt or a return into its own depot, a transfer or a custody note into the depot
//      it went to) are no longer there, free, to take back (server/proc_retragerestoc.h);
//   11 operations 11 and 12: an allocation row names the document as the one paid (other than
//      the rows of a client document's own cash receipt).
//   8  operations 0, 1: no SeriiDocumente row IdTop;
//   9  operation 12: the document is numbered from a series and its number is not the series'
//      last (CurrentDoc): deleting it would leave a gap.
//   12, 13, 14 operations 0, 1, 5, 6: the origin DocTransferat (a delivery note, an order, a
//      document reversed) is not what the list showed: 12 another document took it, 13 it is no
//      longer there, 14 it changed (server/proc_start_origine.h); a note's lock taken by the call
//      is given back.
// This server never answers any number outside that table (10 included).
//
// Operations:
//   0, 1    number a client document (classes 5-12, 70-76) from series IdTop: the number is
//           CurrentDoc + 1, or FirstDoc for a series not used yet, the key "<Serie> <number>".
//           The header row of CAP_IESIRI (Document, EC = ec, Depozit = Dep, the two dates,
//           Agent, its name, Client, its name, Debit Maxim, DepCust = CatreDep for 70 and 71,
//           IdSerie), its mark of a header no save wrote yet (AnteteNesalvate, server/blocare.h:
//           the document's save deletes it), the series' CurrentDoc and DataDoc and the key's
//           lock are written in the call's one write transaction: two computers never get one
//           number, and no number is skipped. An invoice (9) naming an order in DocTransferat,
//           its value as the list read it in SoldTotal, takes the order in that transaction
//           (ComenziPreluate); a return (6, 10) naming the document it reverses needs it stored.
//           A class of the other side (here, or for 5 and 6 a client class) is error
//           50010. Operation 1 (an invoice from a delivery note) first locks DocTransferat;
//           a refusal after that gives the note's new lock back. A DataDoc of none is error
//           50014;
//   5, 6    the same for a supplier document (CapDocInt, Furnizor = Client, Transferat 'N')
//           under the typed key Document (empty: 50013), without a series; 6 locks
//           DocTransferat first, as 1; 5 takes an order (59) or needs the reversed document
//           (56, 60) as 0 does;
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
//           IntoarceDocument holds the key. Operation 12 on a document numbered from a series
//           (its IdSerie, or a series whose text and range its key fits) deletes only the
//           series' last number (else 9, checked with 7 and 11), and the series steps back:
//           CurrentDoc one less (none when it was FirstDoc), DataDoc the latest date of the
//           series' remaining documents, those stored without IdSerie whose key fits the series'
//           text and range included (none when none is left);
//   2-4, 7-9, 20 numbering operations of the stock and currency documents: refused with error
//           50015 until their document windows bring them;
//   other   error 50011 "Operatiune necunoscuta".
//
// Every operation that locks a key first clears the other computers found dead by the stock
// moves they recorded for documents they hold no lock of (server/blocare.h,
// curataMiscarileOrfane); no answer changes for it.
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
