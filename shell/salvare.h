#pragma once
// The one way a document editor saves. Every editor (trade, currency, stock, production, orders
// and price lists, accounting notes, treasury) hands its writing to a SalvareDocument, which owns
// what every save shares:
//   - while it runs, the main window is disabled and the editor's wait frame shows;
//   - the writing runs in one write transaction on the main window's connection (a
//     TranzactieStoc, so the messages of stock moves wait for its end), given the document's key
//     as a parameter;
//   - a refusal (RefuzSalvare) or an engine error (platform::Eroare) rolls the whole document
//     back, hides the wait frame, enables the main window again and shows the text (title
//     "Eroare" unless the refusal gives another); the save then reports failure;
//   - a commit leaves the wait frame up until the editor ends the save (incheie), so the editor
//     may reset its screen behind it;
//   - an editor whose document holds a lock releases it inside the writing
//     (ModulSubrutine::ElibereazaDocument), so the document and its release commit together: a
//     program that dies right after the commit leaves no record of stock moves its saved lines
//     already explain. Rolled back, the lock stays this computer's and its heartbeat goes on.
// Nothing is shown while the transaction is open.
//
//     shell::SalvareDocument salvare(frmAsteapta);
//     if (!salvare.scrie(cheie, [&](shell::ScriereDocument &s) { ... s.legatura.Execute(...) ... }))
//         return false;
//     ... reset the screen ...
//     salvare.incheie();
#include <QString>

#include <functional>

class QWidget;

namespace platform::db { class Legatura; }
namespace platform::forms { class Forma; }

namespace shell {

class TranzactieStoc;

// A screen's long run outside a document save (a stored procedure over a month) disables the
// main window and shows its wait frame as a save does. Its end: the frame (may be null) hides and
// the main window takes the keys again.
void IncheieAsteptarea(QWidget *cadruAsteptare);
// Its end on a failure: that, then the text shows (title "Eroare" unless given).
void EsecInAsteptare(QWidget *cadruAsteptare, const QString &text, int icon = 16,
                     const QString &titlu = QStringLiteral("Eroare"));

// A save refused on purpose inside its transaction (no free number left, a line changed under
// it): everything is rolled back, then the text is shown.
struct RefuzSalvare {
    QString text;
    int icon = 16;
    QString titlu = QStringLiteral("Eroare");
};

// What the editor's writing gets: the open transaction, its connection and the document's key.
struct ScriereDocument {
    TranzactieStoc &tranzactie;
    platform::db::Legatura &legatura;
    const QString &cheie;
};

// Inside a family's save of a document Start numbered (trade, currency, stock, production): the
// document is saved, whatever it holds now (an invoice whose lines were all deleted, a note with
// none), so the server's mark of a header no save wrote goes in the save's transaction. A purge or
// a give-up then never deletes it nor gives its number back (server/blocare.h, antetNesalvat).
void DocumentSalvat(platform::db::Legatura &legatura, const QString &cheie);

class SalvareDocument {
public:
    // `cadruAsteptare` is the editor's wait frame (may be null); the main window is disabled and
    // the frame shown at once.
    explicit SalvareDocument(QWidget *cadruAsteptare);
    // Ends the save if the editor has not (the main window is never left disabled).
    ~SalvareDocument();
    SalvareDocument(const SalvareDocument &) = delete;
    SalvareDocument &operator=(const SalvareDocument &) = delete;

    // Runs `scrie` in one write transaction and commits it. False, with the failure ended and its
    // message shown, when `scrie` refused or a statement failed (nothing of it is kept).
    bool scrie(const QString &cheie, const std::function<void(ScriereDocument &)> &scrie);

    // The same for work that needs no transaction of this save's (a check before it, a lock in a
    // short transaction of its own): false, with the failure ended and shown, when it raised.
    bool ruleaza(const std::function<void()> &lucru);

    // What the editor does once `scrie` committed (the screen reset for a new document, the
    // receipt note opened): a failure there (the server lost meanwhile) cannot undo the save, so
    // it ends the save and is said, the error's text followed by "Documentul a fost salvat.",
    // instead of leaving the editor's save as if unsaved or ending the program; false then.
    bool dupaSalvare(const std::function<void()> &lucru);

    // A failure met outside `scrie` (a refused check): ends the save and shows the text.
    void esueaza(const QString &text, int icon = 16, const QString &titlu = QStringLiteral("Eroare"));

    // Hides the wait frame and enables the main window again; a second call does nothing.
    void incheie();

    // What the save holds outside its transaction (a partner's lock, an open popup) is let go
    // by `f` when the save ends, before any message of its failure is shown.
    void laIncheiere(std::function<void()> f) { laIncheiere_ = std::move(f); }

    bool incheiata() const { return incheiata_; }

private:
    QWidget *cadru_ = nullptr;
    bool incheiata_ = false;
    std::function<void()> laIncheiere_;
};


// Leaves the editor's document without saving it (ModulSubrutine::ParasesteDocumentul) when it
// holds one (`documentPornit`, or a stored document open for change), then unloads the editor:
// the one way the document editors let a document they hold go unsaved.
void ParasesteEditorul(platform::forms::Forma &editor, bool &documentPornit);

// Whether the document this computer locked and still has open (DocumentCurent, its heartbeat
// running) was taken from it: another computer holds its lock now, or the server cleared this
// computer's locks (judged dead for a heartbeat that did not reach it for a while, by another
// computer's request or a stock rebuild, or cleared by the administrator). It can no longer be
// saved from here; a save tries and is refused with one message, nothing written.
bool DocumentPreluat();

// The same read inside the caller's write transaction on `legatura` (a line change's), as the
// save reads it: the rows read stay held until that transaction ends, so a takeover asked
// meanwhile waits for it and then gives back what it wrote. A failing read reaches the caller.
bool DocumentPreluat(platform::db::Legatura &legatura);

// What this computer is told when it acts on a document taken from it.
QString MesajDocumentPreluat();

// The save frame's way back to a document that another computer took over leads out of it
// instead: there is nothing left to go back to, since no save of it can succeed here. The
// document is left as by ParasesteEditorul and true returned; false, and nothing done, while the
// document is still this computer's.
bool IesireDinDocumentPreluat(platform::forms::Forma &editor, bool &documentPornit);

// What a document made from another (an invoice from an order or a delivery note, a reversal)
// took of that origin at the reservation of its number, which giving the document up gives back:
// named in the question (`descriere`, one line), and the origin's key locked for this computer
// then (`blocare`: a delivery note's lock), released with the document. An order the document
// took comes back through the server with the document's header (server/blocare.h).
struct OrigineDocument {
    QString descriere;
    QString blocare;
};

// The way back from the frame that follows the lines (the save's commands, a cash receipt) to the
// lines. Once a new document's number is reserved the editor offers no other way out of it but
// its save, so a save that cannot succeed (refused, its wait given up) would hold the user there:
// the way back asks whether to abandon the document. Yes gives it back whole in one transaction
// (ModulSubrutine::RenuntaLaDocument: its lines' stock, its header, its lock, its number when
// still the last given, what it took of its origin) and unloads the editor; No goes back to the lines, as does a failure
// (said). A document another computer took over is left as by IesireDinDocumentPreluat, with no
// question: nothing of it is this computer's to give back. A stored document open for change is
// asked about as IesireDinModificare asks. The question's default is No: Return, as Escape, keeps
// the document. A document made from another names its origin (`origine`) in the question, and
// Yes gives back what it took of it in the same transaction. True when the editor was left.
bool IesireDinDocument(platform::forms::Forma &editor, bool &documentPornit, const OrigineDocument &origine = {});

// The same way back for a stored document open for change (InModificare), which its editor too
// lets go only by its save. Once the server's rules refused a save of it (its period closed by a
// validation meanwhile, the document validated: nothing typed in the editor changes them) no
// save of it may ever succeed from here, so the way back asks whether to drop the changes; a
// refusal of the editor's own (stock missing for a line), which the lines mend, asks nothing.
// (A document another computer took over is left with no question: IesireDinDocumentPreluat.)
// Yes leaves the stored document as it was stored and gives back what the change took
// (ModulSubrutine::ParasesteDocumentul: the stock its lines moved, its lock) and unloads the
// editor; No goes back to the lines, as does a failure (said). Before such a refusal (the way
// back to the lines as it always was), after a save that went through, and for a new document,
// nothing is asked and false returned. Default No. True when the editor was left.
bool IesireDinModificare(platform::forms::Forma &editor, bool &documentPornit);

// The way back of an editor that changes a stored document with neither a lock nor a stock move
// of its own (a receipt note's selling prices): once the server's rules refused its save, asks
// whether to drop the changes, default No; Yes unloads the editor, the document as stored.
// Before such a refusal, and after a save that went through, nothing is asked and false returned.
bool IesireDupaSalvareRefuzata(platform::forms::Forma &editor);

// A stored document its editor cannot go on opening (deleted meanwhile, left without lines,
// validated): the document is left as by an editor's exit (ModulSubrutine::ParasesteDocumentul),
// the wait frame hidden and the text shown.
void IncarcareOprita(QWidget *cadruAsteptare, const QString &text, int icon = 16,
                     const QString &titlu = QStringLiteral("Inregistrare Stearsa"));

}  // namespace shell
