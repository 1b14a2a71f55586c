#pragma once
// RecalculeazaStocuri: rebuild the live stock of every depot from the stored documents.
//
// Parameters, by position, no return value: Tip int (0 the temporary stock, 1 the stock).
// The client reads nothing back and gives the call no time limit.
//
// Our server's rule, inside the caller's transaction, or, when it has none, the check and each
// depot in a transaction of its own (a depot's stock rows are locked only while it is rebuilt):
//   - refused with error 50040 "Exista documente deschise pe alte calculatoare. Reveniti dupa
//     inchiderea lor!" while another live computer holds a Lockup row: lines entered at that
//     moment move the live stock themselves, and a rebuild under them would undo their moves.
//     A lock is judged by its owner's heartbeat, as Start judges it (server/blocare.h): the
//     locks of a computer that is no longer live are cleared first, their documents' stock
//     moves given back, and do not stop the rebuild;
//   - for every depot n of Depozite whose table [n] exists, in its transaction, [n] held against
//     every writer first (on a server the table locked, on a folder the file): refused as above
//     when another live computer's open document has moved [n] (MiscariDeschise) meanwhile, the
//     depots done staying rebuilt; a rebuild never undoes an open document's move;
//       [n].Stoc := the sum over the stored documents of depot n of their lines' quantities,
//                   each taken with its class's stock sign (the same signs the line grids
//                   apply when the lines are entered: sales and other issues take, purchases,
//                   returns and other receipts give), counting only products of a kind that
//                   moves stock (a product whose kind is unknown counts). A custody note (70)
//                   gives its goods to the custody depot DepCust, its return (71) takes them
//                   back from there. Receipt notes give
//                   the goods of kinds 0, 3, 4 and 7; transfers take from their depot and give
//                   to the receiving one; stock-takings add their differences. Production
//                   notes join when their tables come with their subsystem. A product with a row in [n] but
//                   no line gets 0; a product with lines but no row gets a row;
//       [n].C    := the quantity on supplier orders (class 160) of depot n whose delivery date
//                   Data2 is today or later;
//       [n].R    is left as it is (reservations are not documents);
//   - Tip 1 runs the same rebuild and then the monthly quantities of StatisticaProduse, for
//     every depot and product, from the same moves: the fiscal year is the database's
//     ("<Societate>_<Exercitiu>"), Luna 1 to 12 its months by the moves' dates, 13 whatever is
//     dated after December;
//       [SI Luna Cantitativ] := the stock the previous period closed with (January: the moves
//                               dated before the year),
//       [Stoc Cantitativ]    := that stock plus the period's own moves.
//     A product without moves in the depot reads 0; one with moves gets a row for each of the 13
//     periods. PretDescarcare and Pump are left as they are (the valuation is not ours).
//   - any other Tip: error 50010.
// Line tables that a later subsystem brings and that do not exist yet hold no lines, so they
// are skipped.
#include <QString>
#include <functional>
#include <QVariantList>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

inline constexpr int EroareDocumenteDeschise = 50040;

void RecalculeazaStocuri(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

// The rebuild itself, for a caller that already holds the connection (tests, tools). In the
// caller's transaction when it has one; else the check and each depot in one of their own.
void recalculeazaStocurile(platform::db::Legatura &legatura, int tip);

// Test seams: called with each depot's number once it is rebuilt, before its transaction ends,
// and before its transaction begins.
std::function<void(int)> &dupaDepozit();
std::function<void(int)> &inainteDeDepozit();

// The moves of depot `depozit` that the rebuild sums, as one SELECT of (COD, Q, D) rows: the
// product, its signed quantity and the date the move counts on. `valori` gets the values its
// "?" take, in order. Empty when no document table exists yet.
QString miscariDepozit(platform::db::Legatura &legatura, int depozit, QVariantList &valori);

}  // namespace server
