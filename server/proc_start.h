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
//   7  operations 11 and 12: another live computer holds the key.
// The other answers of the client's table (3-6, 8, 9, 11) belong to the numbering and deletion
// bodies; they are added with the document windows that use them. This server never answers
// any number outside that table (10 included).
//
// Operations:
//   10      lock a stored document for change (Dep is the lock's depot, Client its partner; the
//           header need not exist);
//   11, 12  delete a stored supplier-side / client-side document: the lock is checked (7 or 1);
//           the deletion itself is not run by this server yet and is refused with error 50015,
//           leaving nothing changed;
//   0-9, 20 numbering operations: refused with error 50015 until their document windows bring
//           them;
//   other   error 50011 "Operatiune necunoscuta".
//
// Rows written: Lockup (one row per key, owned by Name) and Crashed (Name's heartbeat time), or
// the purge of answer 1. It runs inside the caller's transaction (a savepoint of its own), so a
// failure leaves nothing of it behind.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void Start(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
