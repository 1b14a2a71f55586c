#pragma once
// The closed periods' locks as a document's writer takes them (see server/schema_perioade.cpp).
// On a server a header's trigger takes its period's lock, shared, when the header is written;
// a writer that first locks a series row, a numbering or stock rows would hold them while a
// validation of that period makes it wait, and keep every other depot's document of that series
// waiting as long. So a writer takes its document's period first, in the one order: the period,
// then the series or numbering, then the stock rows by product. On a folder the write
// transaction already holds the whole file, and these do nothing.
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace platform::db {
class Legatura;
}

namespace server::schema {

// The period of a document about to be written in the header table `tabel` (as its trigger
// names it: "CAP_IESIRI", "CapBonConsum", "pNp", ...) with the columns that place it (Depozit
// or Dep, EC, Jurnal; integers as integers).
void blocheazaPerioadaDocumentului(platform::db::Legatura &legatura, const char *tabel,
                                   const QList<std::pair<QString, QVariant>> &coloane);

// The period of the stored document `cheie` of the header table `tabel`; none when it is not
// there.
void blocheazaPerioadaDocumentuluiStocat(platform::db::Legatura &legatura, const QString &tabel, const QString &cheie);

}  // namespace server::schema
