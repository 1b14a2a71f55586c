#pragma once
// The record sets handed to the report components, built in memory (fields appended, opened
// with neither source nor connection, rows added one at a time) and handed over on their last
// row. The field layouts are the components' contract: by position.
//
//   antetFactura   29 fields: seller 1-8, buyer 9-16, Document, DataDoc, Delegat, DocX, DataP,
//                  TotTVA, Valuta, TotValNet, TotAccize, TotTot, Retur, Utilizator, CursValutar
//   liniiFactura   12 fields: CRT, TipProdus, CodProdus, DenumireProdus, UnitV, Cantitatea, Pret,
//                  ValNet, ValTVA, Text, Accize, Document
//   chitantaGoala  one field `a`, no rows: an invoice without a cash receipt
//   antetAviz      the first 19 fields of antetFactura
//   liniiAviz      8 fields: CRT, DenumireProdus, UnitV, Cantitatea, Pret, ValNet, Text, Document
#include <QString>
#include <QVariantList>
#include <memory>

namespace platform::db { class Recordset; }

namespace printing {

using Set = std::shared_ptr<platform::db::Recordset>;

// `sumeNumerice`: the amounts (TotTVA, TotValNet, TotAccize, TotTot; Pret, ValNet, ValTVA,
// Accize) travel as numbers, as a stored local-currency invoice reads them from the database;
// otherwise as the texts the editors and the currency prints format.
Set antetFactura(bool sumeNumerice = false);
Set liniiFactura(bool sumeNumerice = false);
Set chitantaGoala();
Set antetAviz();
Set liniiAviz();

// Adds a row with `valori` by position (an invalid QVariant leaves the field null). A value the
// field refuses (too long, wrong kind) leaves that field null and the row goes on.
void adaugaRand(platform::db::Recordset &rs, const QVariantList &valori);

// Filler rows up to a whole number of pages of `liniiPePagina` rows: each has only `CRT` (its
// position) and `Document` (at `pozitieDocument`, 1-based). No rows, or 0 lines a page: none.
void adaugaUmplutura(platform::db::Recordset &rs, int liniiPePagina, const QString &document, int pozitieDocument);

// Six transport texts joined: the delivery note's way (":" between, five) or the invoice's
// (":" after each, six).
QString delegatAviz(const QStringList &sase);
QString delegatFactura(const QStringList &sase);

}  // namespace printing
