#pragma once
// What screens ask of each other. A screen of one folder reaches a screen of another through the
// registry (shell/ecrane.h) and then through one of these interfaces, which the target screen
// implements: a call that the target does not offer fails to compile, or finds no interface and
// does nothing, instead of going out by name and vanishing. ecranCu<> joins the two steps.
#include "shell/documentdeschis.h"
#include "shell/ecrane.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class QWidget;
namespace platform::db { class Recordset; }
namespace platform::forms { class Forma; }
namespace platform::linegrids { class ColectieRanduri; }

namespace shell {

// The registered screen `nume` as the interface I, or nullptr when it is not registered or does
// not offer I.
template <class I> I *ecranCu(const QString &nume)
{
    return dynamic_cast<I *>(ecran(nume));
}

// An editor that opens for change the stored document `document`, made by the window that opened
// it; the editor writes the session's current document from it.
class IncarcaDocument {
public:
    virtual ~IncarcaDocument() = default;
    virtual void Incarca(const DocumentDeschis &document) = 0;
};

// A trade or stock editor that opens the stored document `document` (a delivery note, an invoice,
// a consumption note), made by the window that opened it; the editor keeps it and writes the
// session's current document from it.
class IncarcaAvizul {
public:
    virtual ~IncarcaAvizul() = default;
    virtual void IncarcaAviz(const DocumentDeschis &document) = 0;
};

// The receipt note opening the stored note `document`.
class IncarcaNotaReceptie {
public:
    virtual ~IncarcaNotaReceptie() = default;
    virtual void IncarcaNIR(const DocumentDeschis &document) = 0;
};

// An editor opened on a new document: the field typing starts in takes the focus.
class DocumentNou {
public:
    virtual ~DocumentNou() = default;
    virtual void FocusPrimulCamp() = 0;
};

// The accounting note, once the account window it opened has closed: its line grid takes the
// focus again, on the first column. False when the grid is not there (the note not loaded).
class RevenireLaLinii {
public:
    virtual ~RevenireLaLinii() = default;
    virtual bool RevinoLaLinii() = 0;
};

// The production note, once the production-order editor it opened has closed: the order field
// that takes the focus back (nullptr while the note is not loaded).
class CampComanda {
public:
    virtual ~CampComanda() = default;
    virtual QWidget *CampComandaProductie() const = 0;
};

// The partner block the browser writes into an invoice made from another document.
struct PartenerPredat {
    QString cod;
    QString denumire;
    QString depozit;              // the depot box's item, "<n>-<label>"
    bool depozitBlocat = true;
    QString codFiscal;
    double credit = 0;
    QString agent;                // the agent's id (kept in the agent box's tag)
    QString numeAgent;
};

// The invoice editor taking an order, delivery notes or a stored document to reverse from the
// browser, once it is loaded.
class FacturaPredata {
public:
    virtual ~FacturaPredata() = default;
    // The lines of the origin document (ContextDocument::DocumentCurent).
    virtual void IncarcaLiniiFactura() = 0;
    // 1 plain or from delivery notes, 2 reversal, 3 from an order.
    virtual void setEsteStorno(int esteStorno) = 0;
    virtual void setDinAviz(const QString &document) = 0;
    // The value of the order as the list read it: a change since refuses the order.
    virtual void setValoareOrigine(double valoare) = 0;
    virtual void setAvizTransferat(bool transferat) = 0;
    // The partner block filled, the depot added to its box; the focus ends on the agent.
    virtual void PunePartenerul(const PartenerPredat &partener) = 0;
};

// A record card opened from its list: empty for a new record, or on the list's record `Cod`.
class FisaInregistrare {
public:
    virtual ~FisaInregistrare() = default;
    virtual void AdaugaProdus() = 0;
    virtual void PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, QString Cod) = 0;
};

// A screen a master-data card was opened over (a new partner, agent or product asked from one of
// its lookups), which the user is taken back to when the card closes.
enum class FelFisa { Tert, Agent, Produs };
class RevenireDinFisa {
public:
    virtual ~RevenireDinFisa() = default;
    // True when the screen takes the user back from the card `fel`; false: the card goes back
    // to its own list instead.
    virtual bool revineDinFisa(FelFisa fel) const = 0;
    // The field that asked, which takes the focus back (asked once the screen is shown again);
    // nullptr: the control that had the focus keeps it.
    virtual QWidget *campDupaFisa(FelFisa fel) const = 0;
    // Whether the screen comes back maximised (the editors); a card over a card keeps its size.
    virtual bool maximizatDupaFisa() const { return true; }
};

// The wait frame a print shows on its screen while it reads and renders (nullptr when the screen
// is not loaded).
class AsteptareTiparire {
public:
    virtual ~AsteptareTiparire() = default;
    virtual QWidget *cadruAsteptare() const = 0;
};

// The open trade document as its editor hands it to the print routines: the header as the
// editor shows it, its totals and its lines. Texts are the boxes' texts as typed; "" and 0 for
// what the editor does not have.
struct DocumentTiparit {
    QString document;             // the document's number box (a client's "SERIE NUMAR")
    QString serie;                // a supplier document's series box
    QString tert;                 // the partner's code
    QString numeTert;             // the partner's name as shown
    QString codFiscal;            // the partner's fiscal code as shown
    QString dataDocument;         // dd/mm/yyyy as shown
    QString dataPlata;
    QStringList eticheteTransport;   // the six transport captions under the lines (lbl(0) to lbl(5))
    QStringList caseteTransport;     // the six transport boxes (txt(2) to txt(7))
    QString dinAviz;              // the delivery notes the invoice was made from
    double tva = 0;               // the VAT total
    double net = 0;               // the net total
    double total = 0;             // the total with VAT
    QString moneda;               // the currency box's text
    double curs = 0;              // the document's exchange rate
    // the cash receipt frame
    QString numarChitanta;
    double valoareChitanta = 0;
    QString casierie;
    QString idCasierie;
    std::shared_ptr<platform::linegrids::ColectieRanduri> linii;   // nullptr when the grid has none
};

// A trade editor whose document the print routines print.
class DocumentDeTiparit : public AsteptareTiparire {
public:
    virtual DocumentTiparit documentTiparit() const = 0;
};

// The document browser as its previews use it: the wait frame, and the list a receipt note's
// preview is placed over.
class ListaDocumente : public AsteptareTiparire {
public:
    virtual QWidget *grilaDocumente() const = 0;
    // Back from an editor that refused the row it was handed (taken, changed or gone since the
    // list was read): the list is read again with the filters it was read with.
    virtual void RecitesteLista() = 0;
};

// The main menu: the company's stock valuation method, known from the login on.
class MeniuPrincipal {
public:
    virtual ~MeniuPrincipal() = default;
    virtual void setTipGestiune(const QString &tipGestiune) = 0;
};

// Sets the modes, loads the registered screen `nume` on a new document and gives its first field
// the focus; false, and nothing happens, when the screen is not registered.
bool DeschideDocumentNou(const QString &nume, const QVariantMap &moduri = {});

// The list window `lista` goes while `editor` is up. Lists open editors from their own key
// handlers, so the list is hidden now and unloaded once that handler has returned, never under
// its own feet; by then an editor already gone or a list shown again keeps the list as it is.
void AscundeLista(platform::forms::Forma &editor, const QString &lista);
// The same for the document browser, the list of every document editor.
void AscundeBrowserul(platform::forms::Forma &editor);
// Back to the document browser once an editor it opened has closed.
void DeschideBrowserul();

}  // namespace shell
