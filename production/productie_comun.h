#pragma once
// The production screen's logic that needs no widget: the sheet scaled to a note, the stock
// moves of a note's start, the line lookups' statements (every outside value bound), the
// phase rows of a line, the price proposal's divisor guards. The screen and the tests share it.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "shell/conditieprodus.h"

namespace platform::db { class Legatura; }
namespace platform::linegrids { class ColectieRanduri; class RandDocument; }

namespace production {

inline const QString CRLF = QStringLiteral("\r\n");

platform::db::Legatura &legatura();

// A box's text as a LIKE pattern: empty (trimmed) means everything; otherwise the text as
// typed with every "/" standing for any run of characters, nothing added around it.
QString modelCautare(const QString &text);
// "12-Central" -> 12; a text without a number before its first "-" ("Fara Dep.") -> 0.
int numarDepozit(const QString &text);
// A number as the popup's cells carry it: empty is 0, "," dropped, "." the decimal point.
double numarDinCelula(const QString &text);

// One line of a sheet scaled to the quantity of a note.
struct LiniePlanificata {
    QString tip, cod, denumire;
    double pret = 0;
    double planificata = 0;   // quantity x line quantity / sheet quantity
    double cantitate = 0;     // what the note holds: the stock granted for a material
};
// The lines of the sheet of `produs` for `cantitate`; empty when the product has no sheet,
// the sheet has no lines, or its base quantity is 0 (nothing can be planned from it).
QList<LiniePlanificata> citesteFisaPlanificata(platform::db::Legatura &legatura, const QString &produs,
                                               double cantitate);
// In the caller's stock transaction: each material takes its planned quantity from the
// current depot (`cantitate` := what was granted), each residue is given to it (`cantitate`
// := planned), operations move nothing.
void miscaStoculLaPornire(QList<LiniePlanificata> &linii);

struct Interogare {
    QString sql;
    QVariantList valori;
};
// Products for a material or residue line, with the proposed price (their sheet's unit cost
// over its materials and its operations with nru 1; else their month-13 depot-1 Pump; else the
// average price of their receipts; a zero divisor gives 0): not the sheet's own product, no
// product whose sheet uses it, none already on the sheet (`pePagina`).
Interogare interogareProduseLinie(const shell::CautareProdus &c, const QString &tip, const QString &produsFisa,
                                  const QVariantList &pePagina);
// Production operations for an operation line, less those already on the sheet.
Interogare interogareOperatiiLinie(const shell::CautareProdus &c, const QString &tip, const QVariantList &pePagina);

// The phases editor closed on sheet line `crt`: every phase row of that line goes, and the
// rows it handed back (none: the line keeps no phases) are added at the end with the line's
// current code.
void inlocuiesteEtapele(platform::linegrids::ColectieRanduri &etape, const platform::linegrids::ColectieRanduri &linii,
                        int crt, const platform::linegrids::ColectieRanduri *intoarse);
// A sheet's phase rows by the line they belong to (a row's Tva holds the line's number, its
// Denumire the line's code), each line's in their order: read once per save, so a line finds
// its own rows without reading every line's.
class EtapeFisei {
public:
    explicit EtapeFisei(const platform::linegrids::ColectieRanduri &etape);
    QList<const platform::linegrids::RandDocument *> aleLiniei(int crt, const QString &cod) const;

private:
    QHash<QPair<double, QString>, QList<const platform::linegrids::RandDocument *>> randuri_;
};
// One sheet line through the server's LiniiFt, and its phase rows, in the caller's transaction,
// which the caller rolls back whole when the line fails (the line's statements go as a save's
// rows: see Legatura::ScriereInSerie).
void stocheazaLiniaFisei(platform::db::Legatura &legatura, const platform::linegrids::RandDocument &linie,
                         const QString &fisa, bool da, const EtapeFisei &etape);
// The server's StrFisaT: true when a sheet holds itself through its materials.
bool fiseCirculare(platform::db::Legatura &legatura);

// A stored phase row of sheet line (crt, cod), as the load and the editor's return add it.
void adaugaEtapa(platform::linegrids::ColectieRanduri &etape, int crt, const QString &codLinie, const QString &codOperatie,
                 double ordine, double faza, double minute);

}  // namespace production
