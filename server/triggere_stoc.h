#pragma once
// Per-depot triggers of the stock documents and stock-takings. The client moves live stock only
// on a document's own depot, at line entry; what lands in another depot is moved here, by the
// lines themselves, so that with no document open [n].Stoc equals the book stock of depot n:
//   trg_trf_n_ai / _ad   a transfer line stored / deleted adds to / takes back from the
//                        receiving depot n (the transfer's CatreDepozit);
//   trg_inv_n_ai / _ad   a stock-taking line stored / deleted adds / takes back its difference
//                        (counted less book stock) on the stock-taking's depot n.
// A re-save deletes and stores the lines again, so it moves only the difference. The headers'
// BEFORE DELETE triggers (server/schema_stock.cpp) delete the lines while the header that these
// triggers read still exists.
#include <QStringList>

namespace server {

// DROP and CREATE statements for depot n (a valid depot number; throws otherwise).
QStringList triggereStocDepozit(int depozit);
// DROP statements for depot n.
QStringList stergeTriggereStocDepozit(int depozit);

}  // namespace server
