#pragma once
// The pieces of a trade document's save that the local-currency editor and the currency editor
// share: the cash receipt taken with an invoice, the goods receipt note made from a supplier
// document, the allocation of a return, the attached service (expense) invoice, the cost-centre
// rows and the free-text lines.
//
// Each routine runs on the connection of the caller's open write transaction (a
// platform::db::Tranzactie or shell::TranzactieStoc around the whole save), binds every value
// (amounts as ModulSubrutine::NumarStocat gives them: the number the system writes, whatever
// digits the computed double carries past the fifteenth), shows nothing and raises platform::Eroare when a statement fails, so the caller's guard rolls
// the whole document back. The one exception is blocheazaFacturaServicii, which runs before the
// save's transaction and opens short ones of its own.
//
// They take plain values only, never an editor: each editor gathers its values from its own
// controls and line collection and hands them over.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/salvare.h"

namespace platform::db { class Legatura; }
namespace platform::components { class ListaAlocari; }

namespace shell {

// Inserts rows into one table: `inceput` is the statement up to VALUES ("INSERT INTO T (a, b, c)
// VALUES "), each row a list of as many values as columns, all bound. One statement, prepared
// once, runs per row: with row triggers on the table (the stock moves) SQLite copies a
// many-row VALUES list into a temporary table first, which made it slower than single rows.
// The rows are a save's: a failed one fails the save, whose guard rolls back the transaction
// (on PostgreSQL they run without a savepoint each and go to the server together; see
// Legatura::ScriereInSerie and Legatura::ExecuteRanduri).
void insereazaRanduri(platform::db::Legatura &legatura, const QString &inceput, const QList<QVariantList> &randuri);

// ---- header and lines of a trade document ------------------------------------------------------

// Where one family of trade documents keeps its header and lines.
struct TabeleComerciale {
    QString antet;               // CAP_IESIRI, CapDocInt, CapDocIntE
    QString linii;               // Linii_IESIRI, [Linii DocInt], [Linii DocIntE]
    QString coloanaTert;         // Client or Furnizor (its name column is "[Denumire <it>]")
    QString coloanaTaxe;         // Accize, or [Valoare Taxe] in foreign currency
    QStringList alteColoaneLinii;   // the family's own line columns, after the common ones
};

// A goods line as saved; `alte` holds the values of TabeleComerciale::alteColoaneLinii.
struct LinieComerciala {
    QString cod;
    QString denumire;
    double cantitate = 0;
    double pret = 0;
    int crt = 0;
    double tva = 0;
    double discount = 0;
    QVariantList alte;
};

// The goods lines of `document`: the stored ones deleted first when `rescrie`; a supplier side
// (`stare` not empty) marks its receipt-note state on the header before them.
void scrieLiniiComerciale(platform::db::Legatura &legatura, const TabeleComerciale &tabele, const QString &document,
                          bool rescrie, const QString &stare, const QList<LinieComerciala> &linii);

// The header values every trade document takes at its save (amounts in lei).
struct AntetComercial {
    double valoareNeta = 0;
    double taxe = 0;             // excise, or customs duties
    double valoareTva = 0;
    QString dateFactura;         // the transport pieces, each followed by ":"
    QDate dinData;               // the VAT date; NULL when not set
    int nrEx = 0;
    QVariant agent;              // NULL for none
    QString denumireAgent;
    QString tert;
    QString denumireTert;
    QList<QPair<QString, QVariant>> alteColoane;   // the family's own header columns
};

void scrieAntetComercial(platform::db::Legatura &legatura, const TabeleComerciale &tabele, const QString &document,
                         const AntetComercial &antet);

// ---- cash receipt ------------------------------------------------------------------------------

// "INCASARE " + MM + DD of `data`: the part every receipt key of that day begins with.
QString prefixIncasare(const QDate &data);

// The key of a new receipt dated `data`: the prefix followed by the first NR.M, in numeric
// order, that no receipt of that date uses after its first 13 characters (for a date in January
// also none of the same day one year later, whose keys look the same) and that no receipt key
// holds at all. Empty when NR has no free number left. Call it inside the write transaction that
// inserts the receipt, so no other computer can take the same number meanwhile.
QString cheieIncasareLibera(platform::db::Legatura &legatura, const QDate &data);

// A receipt paid in cash with an invoice, and the invoice it pays.
struct IncasareFactura {
    QString cheieVeche;          // the receipt stored with the invoice; empty for none
    QString numar;               // the receipt's own number, as typed
    QDate data;                  // the invoice's date, also the receipt's
    int agent = 0;
    QString denumireAgent;
    double valoare = 0;          // the receipt's value
    int casierie = 0;            // cash desk code
    QString denumireCasierie;
    QString tert;                // partner code and name
    QString denumireTert;
    QString factura;             // the invoice's key and class
    int ecFactura = 0;
    double totalFactura = 0;     // the invoice's total with VAT
};

// Replaces the invoice's receipt: deletes the stored one (its allocation rows go with it, by the
// receipt table's trigger), inserts the new receipt (class 111, in lei) under the first free key
// of its day and allocates its whole value to the invoice. Returns the new key; empty when no
// number is free, and then nothing of the receipt is written (the caller rolls back).
QString scrieIncasarea(platform::db::Legatura &legatura, const IncasareFactura &incasare);

// ---- goods receipt note ------------------------------------------------------------------------

// "NIR " + one more than the highest "NIR n" of the depot's notes ("NIR 1" for a depot without
// one). Reads the depot's note numbers inside the caller's write transaction, so two computers
// saving notes of one depot get consecutive numbers.
QString numarNirUrmator(platform::db::Legatura &legatura, int depozit);

struct AntetNir {
    QString tipDocument;         // "A" from a delivery note, "F" from an invoice, "FE" from foreign currency
    QString idDocument;          // the source document's key, also the note's
    QString numar;               // "NIR n"
    QDate dataDocument;          // the source document's date, also the first entry date
    int depozit = 0;
    QString furnizor;
    QString denumireFurnizor;
    QString gestionar;
    QString delegat;
    QString nrMasina;
    QString documentTransport;   // key of the attached service invoice, or empty
    double valoareNeta = 0;
    double valoareTva = 0;
    double valoareTransport = 0;
    double taxeVamale = 0;
};

struct LinieNir {
    QString cod;
    QString denumire;
    double pretAchizitie = 0;
    double cantitate = 0;
    double tva = 0;
};

// The note's header (class 64, not printed, entry date = document date) and its lines numbered
// 1, 2, 3 ... in list order with a selling price of 0. The depot's stock takes the lines by the
// server's receipt-note trigger.
void scrieNir(platform::db::Legatura &legatura, const AntetNir &antet, const QList<LinieNir> &linii);

// ---- return allocation -------------------------------------------------------------------------

struct Retur {
    bool client = true;          // IncasariDefalcate (client) or PlatiDefalcate (supplier)
    QString tert;
    QString document;            // the return's key, date, class and total
    QDate data;
    int clasa = 0;
    double total = 0;
    QString valuta = QStringLiteral("ROL");
    double curs = 1;             // the return's rate; every rate column of a lei return is 1
};
// A currency return's list rows keep the settled document's own rate (CursF); a lei return
// writes its rate (1) everywhere.

// Rewrites the return's allocation rows: deletes those stored for it and this partner, then one
// row per list row in list order (rates written as `curs`), or, for an empty or absent list, one
// "NEREPARTIZAT" row carrying the whole total. A list that takes a document past what is left on
// it (another computer settled it meanwhile) refuses the save (refuzPesteSold).
void scrieAlocareRetur(platform::db::Legatura &legatura, const Retur &retur,
                       const platform::components::ListaAlocari *alocari);

// ---- balances of the documents an allocation settles ------------------------------------------

// One amount of a payment, receipt or return set against a document.
struct SumaAlocata {
    QString document;
    double suma = 0;
};

// Inside the save's transaction, once the payer's own old rows are gone: the first document that
// the amounts (summed per document) would take past what is left on it, as the allocation
// popup's source gives it (repRetCust or repRetSup in lei, IncasariValuta or PlatiValuta in a
// currency, for the partner, the year and the payer `platitor`); "" when all fit. "NEREPARTIZAT"
// and zero amounts settle nothing. Read in the write transaction, so two computers settling the
// same invoice cannot both spend its balance.
QString documentPesteSold(platform::db::Legatura &legatura, bool client, const QString &tert, int an,
                          const QString &platitor, const QString &valuta, const QList<SumaAlocata> &sume);

// What the user is told of a save refused so.
RefuzSalvare refuzPesteSold(const QString &document);

// ---- attached service invoice ------------------------------------------------------------------

enum class FacturaServicii {
    Blocata,      // locked by this computer, still free and unchanged: the save may go on
    Ocupata,      // another computer holds it: nothing locked
    Modificata,   // attached elsewhere or changed since it was picked: our lock removed again
};

// Before the save's transaction: locks the service invoice `cheie` for this computer
// (`calculator`) in a short transaction of its own, then checks that it is still free ("S") with
// the net value and VAT it had when picked, both compared rounded to 2 decimals. Raises when a
// statement fails (no lock of ours is left then either).
FacturaServicii blocheazaFacturaServicii(platform::db::Legatura &legatura, const QString &cheie, double valoareNeta,
                                         double tva, const QString &calculator);

// Inside the save's transaction: marks the invoice "R" (its value went into the note) when the
// note was made, and removes this computer's lock on it (never another computer's).
void elibereazaFacturaServicii(platform::db::Legatura &legatura, const QString &cheie, bool inNir,
                               const QString &calculator);

// The same for an imported expense invoice (CapDocIntE) attached to a currency document: still
// free ("S") at the rate it had when picked, with its net value in the currency as the list
// showed it (to the cent).
FacturaServicii blocheazaFacturaServiciiValuta(platform::db::Legatura &legatura, const QString &cheie,
                                               double valoareValuta, double curs, const QString &calculator);
void elibereazaFacturaServiciiValuta(platform::db::Legatura &legatura, const QString &cheie, bool inNir,
                                     const QString &calculator);

// ---- cost centres and text lines ---------------------------------------------------------------

// The account of the partner's category ([Categorie Client] or [Categorie Furnizor]); empty when
// the partner has no category row.
QString contCategoriePartener(platform::db::Legatura &legatura, bool client, const QString &tert);

struct AntetCentre {
    QString document;
    QDate data;
    QString cod;                 // partner code, name and category account
    QString denumire;
    int ec = 0;
    QString cont;
};

// One centre row of a document line: two YCR rows (Tip 0 with the first centre code, Tip 1 with
// the second), same numbers and amount.
struct RandCentru {
    int crtLinie = 0;            // the document line it belongs to
    QString codLinie;
    QString denumireLinie;
    int crt = 0;                 // the centre row's own number
    QString codCentru;           // Tip 0
    QString codCentru2;          // Tip 1
    double valoare = 0;
};

// Deletes the document's yC3 row (its YCR rows go with it) when `rescrie` is set, then, when
// there are rows, writes the yC3 row and the YCR rows, one prepared insert per row.
void scrieCentre(platform::db::Legatura &legatura, bool rescrie, const AntetCentre &antet,
                 const QList<RandCentru> &randuri);

struct LinieText {
    int crt = 0;                 // the line's place in the document's grid
    QString text;
};

// Replaces the document's free-text lines by these.
void scrieLiniiText(platform::db::Legatura &legatura, const QString &document, const QList<LinieText> &linii);

}  // namespace shell
