#pragma once
// What the document report components share: the check of a call (method, number and kinds of
// arguments, optional trailing arguments) and the reading of the recordsets they are handed,
// by field position, from the first row whatever row the caller left them on.
#include "platform/reports/documentraport.h"
#include "platform/reports/reportcomponent.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace platform::db { class Recordset; }

namespace platform::reports {

class ComponentaDocument : public ReportComponent {
protected:
    // Raises 438 for a method other than `metoda`, 450 outside [minim, maxim] arguments.
    void verifica(const QString &method, const QString &metoda, const QVariantList &args, int minim, int maxim) const;
    // Argument `i` (from 0) as a recordset; raises 13 when it is none.
    std::shared_ptr<platform::db::Recordset> recordset(const QVariantList &args, int i) const;
    // Argument `i` as a flag / a number / a text; `implicit` when it is missing or left out.
    bool flag(const QVariantList &args, int i, bool implicit = false) const;
    int intreg(const QVariantList &args, int i, int implicit = 0) const;
    QString text(const QVariantList &args, int i, const QString &implicit = QString()) const;
    // The owner window when one is passed (a widget pointer); nullptr otherwise.
    static QWidget *proprietar(const QVariantList &args, int i);
    [[noreturn]] void tipNepotrivit(const QString &metoda) const;
};

// Reads a recordset by 1-based field position; a field the set does not have reads as null.
class CitireCamp {
public:
    explicit CitireCamp(platform::db::Recordset &rs) : rs_(rs) {}
    bool nul(int pozitie) const;
    QString text(int pozitie) const;                 // trimmed; null: ""
    double numar(int pozitie) const;                 // null or not a number: 0
    QString data(int pozitie) const;                 // a date as dd/mm/yyyy; a text as it is
    QVariant valoare(int pozitie) const;
    int campuri() const;

private:
    platform::db::Recordset &rs_;
};

// Runs `fa` on every row from the first; leaves the set on its first row. Nothing for an empty
// or missing set.
void pentruFiecareRand(platform::db::Recordset *rs, const std::function<void(const CitireCamp &)> &fa);

// Number texts of the components: grouped, `zecimale` decimals; right-aligned in the tables.
QString numarText(double x, int zecimale = 2);
// A unit price keeps the decimals it was entered with, up to four (4.125, not 4.13), and at
// least two, so that quantity times price reads as the line's value printed beside it.
QString pretText(double x);
// A value that already travels as text (an amount text) is printed as it is; a number is
// formatted.
QString sumaText(const CitireCamp &c, int pozitie, int zecimale = 2);

// One side of the two-party block from the positions of its name, address, county, fiscal code,
// register number, bank, account and authorisation (0: not handed); empty values are left out
// except the name.
ParteDocument parteDin(const CitireCamp &c, const QString &rol, const QList<int> &pozitii);
// The issuer (fields 1-8) and the receiver (9-16) as the delivery note and the invoice hand them.
ParteDocument emitentDocument(const CitireCamp &c, const QString &rol);
ParteDocument primitorDocument(const CitireCamp &c, const QString &rol);

// Adds the non-empty parts of a transport text (delegate, identity card series, number, issued
// by, means of transport, vehicle; joined by ":") to the header block.
void adaugaDelegat(DocumentRaport &doc, const QString &delegat);
// An amount read back for a sum: a number as it is, an amount text without its grouping.
double sumaDin(const CitireCamp &c, int pozitie);
// A filler row: nothing set but the line number and the document.
bool randDeUmplutura(const CitireCamp &c, int crt, int document);

}  // namespace platform::reports
