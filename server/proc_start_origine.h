#pragma once
// The stored document a new trade document is made from (its origin), as Start numbers the new
// one: a delivery note taken into an invoice (operations 1 and 6), an order taken into an
// invoice, or a document reversed (operations 0 and 5 naming it in DocTransferat). The user
// picked the origin from a list read some time before; another computer may have taken it or
// changed it since. So the origin is read under its rows' locks in Start's own transaction,
// after the series row (the lock order of every numbering), and a new document is refused,
// before anything of it is written, unless the origin is still what the list showed:
//   12  taken by another document: the delivery note is already invoiced (class 7, 8, 57 or
//       58), the order was taken by an invoice not saved yet (ComenziPreluate);
//   13  no longer there: the note, the order or the document to reverse is not stored (an
//       order invoiced and saved is gone as well);
//   14  changed: the order's value is not the one the list read (SoldTotal), its lines were
//       changed since.
// An order that passes is taken in the same transaction, once the new header is written: its
// rows move to ComenziPreluate and LiniiComenziPreluate under the new key (server/blocare.h
// gives them back with the header), so two computers never both take it.
#include <QString>

namespace platform::db { class Legatura; }

namespace server {

class ApelProcedura;

inline constexpr int RaspunsOriginePreluata = 12;
inline constexpr int RaspunsOrigineLipsa = 13;
inline constexpr int RaspunsOrigineModificata = 14;

struct OrigineCeruta {
    enum Fel { Niciuna, Aviz, Comanda, Storno };
    Fel fel = Niciuna;
    QString cheie;
    bool client = true;
};

// What the call names as the new document's origin: a note for operations 1 and 6; for 0 and 5,
// DocTransferat names an order for an invoice (classes 9, 59) and the reversed document for a
// return (6, 10, 56, 60); none otherwise.
OrigineCeruta originea(const ApelProcedura &apel, int operatie, int ec);

// Reads the origin under its rows' locks: 0 when the document may be made from it, else the
// answer above. Writes nothing.
int verificaOriginea(platform::db::Legatura &legatura, const ApelProcedura &apel, const OrigineCeruta &origine);

// Takes what the new document `cheie` takes of its origin: an order's rows, kept for it.
void preiaOriginea(platform::db::Legatura &legatura, const OrigineCeruta &origine, const QString &cheie);

}  // namespace server
