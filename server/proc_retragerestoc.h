#pragma once
// Taking stock back out of a depot. A stored document's lines moved the live stock of a depot
// when they were entered (a receipt or a client return into its own depot, a transfer into the
// depot it went to, a stock-taking's surplus, a production note's product and residues).
// Deleting the document, or lowering such a line at a re-save, takes that quantity back out.
// What the depot has issued since cannot come back: taking it would leave the depot's stock
// below what it holds reserved, and below nothing. Every path that takes stock back asks this
// one check first, inside its own transaction, and refuses in its own words.
//
// RetragereStoc, parameters by position: RETURN_VALUE int; Dep int (1..255); Cod text 50;
// Cantitate double (what is taken back, the sum over the document's lines of that product).
// Answer 0: the depot holds Cantitate free (Stoc less R); 1: it does not. A product the
// depot's table does not list holds nothing there, as for a take (the stock move counts it 0).
// A quantity of 0 or less takes nothing back and is always answered 0. It only reads, in the
// caller's transaction; a depot number outside 1..255 is error 3001.
#include <QString>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

// The check itself, for the server's own deletes: true when depot `depozit` does not hold
// `cantitate` of `cod` free.
bool retragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QString &cod, double cantitate);

void RetragereStoc(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
