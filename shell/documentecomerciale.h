#pragma once
// What the two trade document editors (lei and currency) do alike, kept here so neither links
// the other: the partner and agent lookups, the depot's last validation date, the transport
// text of the header (DateFactura), the view-only rule of a stored supplier document, the
// cost-centre rows of a document's lines (yC3 / YCR), the attached expense invoice's lock and
// check, the goods receipt note's number and the hand-over of a note to the receipt-note
// screen. Every value reaches the database bound.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

namespace platform::components {
class EditorAjustari;
class ListaAlocari;
}  // namespace platform::components
namespace platform::controls {
class AfisajSuma;
class Frame;
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::db { class Legatura; }
namespace platform::forms {
class Forma;
template <class T> class ControlArray;
}  // namespace platform::forms
namespace platform::linegrids { class ColectieRanduri; }

#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/salvaredocument.h"

namespace shell::comert {

// ---- the editor's window ---------------------------------------------------------------------

// A green caption on black, placed in twips (the editors' labels).
platform::controls::Label *Eticheta(const QString &text, QWidget *parinte, double x, double y, double w,
                                    double h = 255);
// The hidden "Asteptati Va Rog !!" frame shown while a document loads or saves; its caption is
// given back for an editor that keeps it in a control array.
platform::controls::Label *FereastraAsteptare(QWidget *host, QPointer<platform::controls::Frame> &frmAsteapta);
// The editors' message box, centred at the same place.
int Mesaj(const QString &text, int icon, const QString &titlu, int buttons = 0);
// The dark grey of a text or list control that has the focus, black once it leaves; false for any
// other kind of control (the caller colours its own kinds).
bool FocusGri(QWidget *w, bool primit);
// The header's text boxes: ' ; : never typed (the save joins some of them with ":" into one
// column), the focus greys and selects the box, black again when it leaves.
void LeagaCasetele(platform::forms::ControlArray<platform::controls::TextBox> &txt);
// A document number or series box: ' ; % , " and the blank are never typed. The number is the
// document's key as typed, so a blank would make "INV 5" a second document beside "INV5".
void RefuzaInNumar(int &KeyAscii);
// The document browser goes while an editor is up; the editor's unload brings it back.
void InchideBrowserul();
// An editor's save may open the receipt note: its screen is built ahead, while the user types.
void PregatesteNota();
// Leaves the editor: the lock of a document it holds goes back first.
void InchideEditorul(platform::forms::Forma &editor, bool &documentPornit);
// F2 in an editor opens the tools window; true when the key was taken.
bool TastaInstrumente(int &KeyCode);

// ---- the lookups' branches -------------------------------------------------------------------

// A branch writes only into the editor the pick was asked from (with no screen in front, into
// the loaded editor).
template <class E> E *Tinta(const RandAles &rand)
{
    E &f = platform::forms::instance<E>();
    return f.isLoaded() && (rand.ecran == &f || !rand.ecran) ? &f : nullptr;
}
inline QString Celula(const RandAles &rand, int k) { return rand.celule.value(k); }
double Numar(const RandAles &rand, int k);
// An agent picked in "Agenti": its id in the tag, its name as the text, not a change.
void PuneAgentul(platform::controls::TextBox &txtAgent, const RandAles &rand);

// ---- header ----------------------------------------------------------------------------------

// The partner lookup "Tert Document": active clients (client true) or suppliers with their agent,
// searched by name, or by code while a stored document is open (dupaCod); the pattern is the
// user's text with "/" for any run of characters, "%" when empty.
void CautaTert(bool client, bool dupaCod, const QString &text);
// The agent lookup "Agenti": active agents by name, the same pattern.
void CautaAgent(const QString &text);

// A partner picked in "Tert Document" written into the editor in front, by control name: code,
// fiscal code (where the editor shows one), name, discount, limit, payment term, agent, price list.
void PuneTertul(platform::forms::Forma &editor, const QStringList &celule);

// A typed number or series that names another kind of document ("NIR", "AVIZ", ...).
bool NumarRezervat(const QString &text);

// The product lookup's column and pattern from the grid's condition: only the product's code or
// name is taken as the column. False when the condition is none the grid makes.
bool ConditieProdus(const QString &filtru, QString &coloana, QString &model);

// Alt+Z in an editor: the partner corrections editor for a new correction of the side's
// partners (kind 2 clients, 1 suppliers), held in `editor`, over the disabled main window; its
// close gives the focus back to the screen's active control.
void DeschideCorectiile(platform::forms::Forma &ecran, QPointer<platform::components::EditorAjustari> &editor,
                        quint8 tip);

// The depot's last validation of the client side (Depozite.Clienti) or the supplier side
// (Depozite.Furnizori); 1 January 1900 when never validated or the depot is unknown.
QDate DataUltimeiValidari(bool client, int depozit);
// The refusal shown when a document date is not after that validation.
QString MesajUltimaValidare(const QDate &validare, const QDate &aleasa);

// ---- lines ---------------------------------------------------------------------------------

// The checks at the end of the lines: the cost-centre split of each line adds up to its value and
// no stocked product carries a negative price; false (the refusal shown) when one fails.
bool LiniiCorecte(const platform::linegrids::ColectieRanduri &centre,
                  const platform::linegrids::ColectieRanduri &linii);

// ---- stored header ---------------------------------------------------------------------------

// The transport pieces of DateFactura, each written followed by ":"; the text after the last
// ":" is never a piece.
QStringList PieseDateFactura(const QString &dateFactura);
QString CompuneDateFactura(const QStringList &piese);
// A supplier document validated, or taken into stock by its own receipt note ('T'), or an
// expense invoice whose value went into another one's note ('R'), is only shown.
bool DoarVizualizare(bool validat, const QString &transferat);

// The attached expense invoice (txtServicii) read again: its net value into `valServ`, its VAT
// into `tvaServicii`; one that no longer exists is cleared silently.
void CitesteServiciile(platform::db::Legatura &l, platform::controls::TextBox &txtServicii,
                       platform::controls::AfisajSuma &valServ, double &tvaServicii);

// ---- cost-centre rows ------------------------------------------------------------------------
// The rows a screen keeps beside its lines (platform/linegrids/randuricentre.h), stored.

// The centre rows as the save writes them (shell::scrieCentre), amounts multiplied by `curs`
// (1 in lei); the line's code and name come from the document's lines.
QList<RandCentru> RanduriCentre(const platform::linegrids::ColectieRanduri &centre,
                                const platform::linegrids::ColectieRanduri &linii, double curs);
// The text lines of the document's lines (shell::scrieLiniiText); a blank line is none.
QList<LinieText> LiniiText(const platform::linegrids::ColectieRanduri &linii);
// The stored rows of the document into `centre`, amounts divided by `curs`.
void IncarcaCentre(platform::db::Legatura &l, const QString &document, platform::linegrids::ColectieRanduri &centre,
                   double curs);

// ---- goods receipt note ----------------------------------------------------------------------

// What the receipt-note screen shows of a note a save has just written.
struct PredareNIR {
    QString ecranSursa;          // the saving screen's name (the note returns by it)
    QString client;              // partner name
    QString dataDocument;        // the invoice date, "dd/mm/yyyy"
    QString numar;               // the note's number
    int depozit = 0;
    QString tipDocument;         // the caption before the invoice key
    QString document;            // the invoice key
    double valori[5] = {};       // net, customs, expense invoices, total net, deductible VAT
    QString transport[4];        // transport document, delegate, vehicle, storekeeper
    quint8 clasa = 0;            // the invoice's class, given back when the note closes
    QString codFiscal;
};
// Loads the "NIR" screen, fills its labels by name, hands it the note's lines and sets EcCurent
// to 64. False (and nothing shown) when no receipt-note screen is registered.
bool PredaNIR(const PredareNIR &nir, std::shared_ptr<platform::linegrids::ColectieRanduri> linii);

// The screen that takes a note's lines: the receipt-note screen implements it.
class PrimesteNIR {
public:
    virtual ~PrimesteNIR() = default;
    virtual void PrimesteLiniile(std::shared_ptr<platform::linegrids::ColectieRanduri> linii, quint8 clasa,
                                 const QString &codFiscal) = 0;
};

}  // namespace shell::comert
