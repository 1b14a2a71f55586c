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
#include <array>
#include <functional>
#include <memory>

namespace platform::components {
class ListaAlocari;
}  // namespace platform::components
namespace shell {
class DialogCentre;
class EditorAjustari;
}  // namespace shell
namespace platform::controls {
class AfisajSuma;
class CasetaSuma;
class CommandButton;
class ControlBase;
class Frame;
class Label;
class TextBox;
}  // namespace platform::controls
namespace platform::db { class Legatura; }
namespace platform::forms {
class Forma;
template <class T> class ControlArray;
}  // namespace platform::forms
namespace platform::linegrids {
class ColectieRanduri;
class GrilaLiniiFactura;
class RandDocument;
}  // namespace platform::linegrids

#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/controaleeditor.h"
#include "shell/salvaredocument.h"

namespace shell::comert {

// The editors' colours (&HBBGGRR) and the line break of their messages.
inline constexpr quint32 Verde = 0x00FF00;
inline constexpr quint32 RosuCuloare = 0x0000FF;
inline constexpr quint32 GriInchis = 0x404040;
inline const QString CRLF = QStringLiteral("\r\n");

// ---- the editor's window ---------------------------------------------------------------------

// A green caption on black, placed in twips (the editors' labels).
platform::controls::Label *Eticheta(const QString &text, QWidget *parinte, double x, double y, double w,
                                    double h = 255);
// A control given its name (its objectName), as the editors build their forms.
template <class T> T *Numit(T *w, const char *nume)
{
    w->setObjectName(QString::fromLatin1(nume));
    return w;
}
// The hidden frame of a line's net value (`neta`) and the one amount typed against it (`suma`:
// the excise of a lei line, the VAT of a currency one), with "Accepta" and "Renunta". Its two
// captions go into the editor's label array `z` at `zNeta` and `zSuma`; the controls are named
// `nume` (the frame, the two buttons), "lblAccize" and "txtAccize".
struct CadruSumaLinie {
    QPointer<platform::controls::Frame> &cadru;
    QPointer<platform::controls::AfisajSuma> &neta;
    QPointer<platform::controls::CasetaSuma> &suma;
    QPointer<platform::controls::CommandButton> &accepta;
    QPointer<platform::controls::CommandButton> &renunta;
};
void CadruSuma(QWidget *host, const CadruSumaLinie &c, const std::array<const char *, 3> &nume, const QString &eticheta,
               platform::forms::ControlArray<platform::controls::Label> &z, int zNeta, int zSuma);
// The hidden "Asteptati Va Rog !!" frame shown while a document loads or saves; its caption is
// given back for an editor that keeps it in a control array.
platform::controls::Label *FaAsteptareaEditorului(QWidget *host, QPointer<platform::controls::Frame> &frmAsteapta);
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
// An editor's form keys: F2 the tools window, Alt+Z the partner corrections of its side
// (DeschideCorectiile: clients when `client`, suppliers when `furnizor`).
void TasteEditor(platform::forms::Forma &ecran, QPointer<shell::EditorAjustari> &corectii, int &KeyCode,
                 int Shift, bool client, bool furnizor);
// An editor is never closed by the task manager, the main window's close or its owner's: it is
// left by its own keys, which give its lock back.
bool InchidereRefuzata(int UnloadMode);
// After an editor's unload: the session's document is emptied and the document browser opens
// once the unload is through (never for an editor already gone, nor for one loaded again since),
// with its list read again when `recitesteLista` (the row it handed over was refused).
void RevinoLaBrowser(QObject &editor, bool recitesteLista = false);

// ---- the lookups' branches -------------------------------------------------------------------

// The allocation the lookup popup ends with (null when none is open), the popup closed.
std::shared_ptr<platform::components::ListaAlocari> PreiaAlocarea();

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
// An expense invoice picked in "Facturi Cheltuieli": its key into txt(9), its net value and its
// VAT (`tvaServicii`), not a change.
void PuneFacturaCheltuieli(ControaleEditor &editor, double &tvaServicii, const RandAles &rand);
// The series id of a client series picked in "Documente de iesire".
int IdSerie(const RandAles &rand);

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

// The branches both editors take alike: a partner picked in "Tert Document", a client series in
// "Documente de iesire" (Start reserves its next number).
template <class E> void RamuraTert(const RandAles &rand)
{
    if (E *f = Tinta<E>(rand))
        PuneTertul(*f, rand.celule);
}
template <class E> void RamuraSerie(const RandAles &rand)
{
    if (E *f = Tinta<E>(rand))
        f->SerieAleasa(IdSerie(rand), Celula(rand, 6));
}

// Start's refusal of a client series' next number: 1, 4 and 5 clear the number for another
// series; 3 (the date is refused) also clears both dates and goes back to the calendar. False,
// nothing done, for any other answer.
bool NumarSerieRefuzat(int raspuns, platform::controls::TextBox &txtDocument, platform::controls::Label &lblDataDocument,
                       platform::controls::Label &lblDataPlata, platform::controls::ControlBase &Calendar);

// The end of a stored document's load: the grid's paper size, then a document only shown has
// its header disabled and the grid's view, any other the focus on the partner.
void IncheieIncarcarea(platform::linegrids::GrilaLiniiFactura &linii, platform::controls::Frame &frmAntet,
                       platform::controls::TextBox &txtTert, platform::controls::Frame &frmAsteapta, int nrLinii,
                       bool vizualizare);

// The product lookup may open: the main window is enabled (else the lookup in front is only
// brought back) and the grid's condition names a column and pattern (ConditieProdus).
bool CautareProdusPermisa(const QString &filtru, QString &coloana, QString &model);

// A typed number or series that names another kind of document ("NIR", "AVIZ", ...).
bool NumarRezervat(const QString &text);

// Alt+Z in an editor: the partner corrections editor for a new correction of the side's
// partners (kind 2 clients, 1 suppliers), held in `editor`, over the disabled main window; its
// close gives the focus back to the screen's active control.
void DeschideCorectiile(platform::forms::Forma &ecran, QPointer<shell::EditorAjustari> &editor,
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

// The cost-centre dialog of line `crt` over the disabled main window, with the line's rows of
// `centre` (read only for a document only shown); `leaga` notes the line and connects its
// FaUnload before it opens.
// A dialog still held is let go first. Null when no dialog is registered.
QPointer<shell::DialogCentre> DeschideCentrele(
    QPointer<shell::DialogCentre> &dialog, const platform::linegrids::ColectieRanduri &centre, int crt,
    double suma, bool doarCitire, const std::function<void(shell::DialogCentre &)> &leaga);
// Its FaUnload: the dialog goes, the main window is enabled again, the focus goes back to the
// screen's active control and the line's rows take the dialog's.
void InchideCentrele(platform::forms::Forma &ecran, QPointer<shell::DialogCentre> &dialog,
                     platform::linegrids::ColectieRanduri &centre, int crt,
                     const std::shared_ptr<platform::linegrids::ColectieRanduri> &randuri);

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
// The goods lines of the document's lines (shell::scrieLiniiComerciale): every line with a
// product, in grid order; `alte` gives a line's values for the family's own columns.
QList<LinieComerciala> LiniiComerciale(
    const platform::linegrids::ColectieRanduri &linii,
    const std::function<QVariantList(const platform::linegrids::RandDocument &)> &alte);
// The text lines of the document's lines (shell::scrieLiniiText); a blank line is none.
QList<LinieText> LiniiText(const platform::linegrids::ColectieRanduri &linii);
// The stored rows of the document into `centre`, amounts divided by `curs`.
void IncarcaCentre(platform::db::Legatura &l, const QString &document, platform::linegrids::ColectieRanduri &centre,
                   double curs);

// ---- a return's allocation -------------------------------------------------------------------

// Before a return's allocation opens, its lock row names the partner (this computer's row only),
// in a short write of its own. False, the error shown, when it failed.
bool TertInBlocare(const QString &document, const QString &tert);
// The allocation stored for a return of the client (IncasariDefalcate) or supplier side
// (PlatiDefalcate) with `tert`, in list order; without rows, one "NEREPARTIZAT" row of the whole
// `total` at rate `curs`. Null, the error shown, when the read failed.
std::shared_ptr<platform::components::ListaAlocari> AlocareStocata(bool client, const QString &document,
                                                                   const QString &tert, double total, double curs,
                                                                   const QDate &data, int ec);
// The attached service invoice's lock of this computer, given back after a save that failed;
// a failing delete is left to the end of the session, which drops this computer's rows.
void ElibereazaServiciile(const QString &cheie);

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
