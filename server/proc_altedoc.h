#pragma once
// AlteDoc: lock a treasury document and its partner. The treasury window asks it before a
// payment or receipt is entered or changed; a new document comes with a fresh identifier of
// its own (the client's SELECT NEWID()), a stored one with its key.
//
// Parameters, by position: RETURN_VALUE int (the answer); Name text 50 (the asking computer);
// Document text 50; Tert text 12 (the partner code). A call that does not fit is refused with
// error 50010; an empty Name or Document with 50013.
//
// Answers (only these two):
//   1  refused: another live computer holds the key, or holds any lock on the same partner
//      (a partner's payments, receipts and open return allocations are settled by one computer
//      at a time). Lock rows of a computer that is no longer live (see server/blocare.h), met
//      on the way, are purged first, and the answer is still 1, so the next attempt passes;
//   0  accepted: the key is locked for Name with the partner written into the lock row, and
//      Name's Crashed row is written or refreshed.
//
// Rows written: Lockup, Crashed, or the purge. Runs in the caller's transaction under a
// savepoint of its own.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void AlteDoc(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
