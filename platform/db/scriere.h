#pragma once
// The kinds of write transaction the program opens, and the rerun of a short one that the
// server gave up on.
//
// Every write transaction starts with Legatura::IncepeScriere naming its kind. On a folder it
// is BEGIN IMMEDIATE, which takes the file's write lock at once, as always. On a PostgreSQL
// server nothing is locked at the start: each statement locks the rows it decides on (read
// "FOR UPDATE", or changed by an UPDATE that checks in the same statement), and the transaction
// waits for another computer's rows in the server's own queue, first come first served, at most
// the command time-out (lock_timeout); a wait that runs out gives the busy message.
//
// Rows are locked in one order, so that two saves cannot wait on each other: a series' row
// (numbering), the document's lock row, then the depots' stock rows by depot and product code.
// Should the server still find a deadlock, or a serialization failure, it ends one of the
// transactions; a short one of a kind that may run again (repetaScrierea) then runs again,
// whole, after a short random pause, without the user seeing it.
#include "platform/os/eroare.h"

#include <functional>

namespace platform::db {

class Legatura;

enum class FelScriere {
    Salvare,        // a document's save (header, lines, what it releases)
    MiscareStoc,    // a line's stock move as a quantity is typed
    Blocare,        // taking or giving back a document's lock row
    Administrare,   // long work (a stock rebuild, creating a database): never run again on its own
};

// Whether a transaction of this kind is short and may simply be run again.
bool sePoateRepeta(FelScriere fel);

// Whether the error is the server ending the transaction to break a deadlock or a
// serialization conflict (the work done again would go through).
bool esteConflictDeBlocare(const Eroare &e);

// Inside a write transaction: holds the numbering named `numerotare` (the keys of one table
// with one prefix, numbered as the largest one + 1, where no series row exists to lock) until
// the transaction ends, so that two computers cannot take the same next key. On PostgreSQL a
// lock on that numbering alone, taken first, before any row; on a folder the write
// transaction already holds the file.
void blocheazaNumerotarea(Legatura &legatura, const QString &numerotare);

// Inside a write transaction: holds what `nume` names (a partner's balances, say: something a
// save decides from rows it reads but does not change) until the transaction ends, so that a
// second computer deciding on the same thing waits for the first one's end, then reads what
// it wrote. On PostgreSQL a lock on that name alone; on a folder the write transaction already
// holds the file.
void blocheazaNumele(Legatura &legatura, const QString &nume);

// Runs `scriere` - which opens its own write transaction of kind `fel` on `legatura`, and
// commits it - and, when the server ended that transaction for a deadlock or a serialization
// conflict, runs it again, a few times, after a short random pause. Any other failure, a
// conflict after the last try, or one met while an outer transaction stays open (which only
// its owner can run again) reaches the caller.
void repetaScrierea(Legatura &legatura, FelScriere fel, const std::function<void()> &scriere);

}  // namespace platform::db
