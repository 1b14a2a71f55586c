#pragma once
// The treasury's server side: the deletion of a partner balance correction and the four table
// functions that list a partner's documents still open for a payment or a receipt.
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

// CorectiiDel(Document, ec, Tert): deletes the lines of one balance correction. Answers 1 while
// the correction is held by a live computer's document lock (someone has it open; a dead
// computer's lock is cleared as Start clears it, server/blocare.h), 2 while an allocation row
// names it (as the paying or the paid document), 0 when its lines were deleted. A validated
// correction is refused by the table's own trigger.
void CorectiiDel(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

// The open documents of a partner, for the allocation popup. Columns: Document,
// "Data Document" (dd/mm/yyyy), Ec, Valoare (the document's value, in its currency), Curs,
// Sold (the value less what every other paying document allocated to it, the document given
// as third argument excepted, so a re-save sees its own allocation as still open) and DataIso
// (yyyy-mm-dd, to order by). Only documents with something left (Sold above half a ban) and
// dated in or before the year given; never the document given as third argument, and never a
// return.
//   repRetSup(Tert, An, Document)              supplier invoices in lei
//   repRetCust(Tert, An, Document)             client invoices in lei
//   PlatiValuta(Tert, An, Document, Valuta)    supplier invoices in that currency
//   IncasariValuta(Tert, An, Document, Valuta) client invoices in that currency
QList<QVariantList> repRetSup(QSqlDatabase &db, const QVariantList &argumente);
QList<QVariantList> repRetCust(QSqlDatabase &db, const QVariantList &argumente);
QList<QVariantList> PlatiValuta(QSqlDatabase &db, const QVariantList &argumente);
QList<QVariantList> IncasariValuta(QSqlDatabase &db, const QVariantList &argumente);

}  // namespace server
