#pragma once
// The document lock and its heartbeat: the client side of the server's Start and AlteDoc.
//
// Several computers enter documents in one company-year at once; the server alone decides who
// may create, number, change or delete a document (Start) or settle a partner's payments
// (AlteDoc), and keeps one lock row per document, owned by the computer that took it. While
// this computer holds a lock, a heartbeat every 30 seconds tells the server it is still alive;
// a computer silent for longer than the server's limit is taken for dead and its locks are
// purged (Start then answers 1 once).
//
// Every routine runs on the main window's connection, between the user's events, on the one
// thread. A message is shown only when no transaction of the routine is open.
#include <QString>

namespace platform::db { class Legatura; }
namespace shell { struct DocumentDeschis; }

namespace ModulSubrutine {

// The heartbeat: one window timer of the main window, id 0, every 30 seconds; every few seconds
// while a beat that found the database held by another computer waits its turn.
inline constexpr int IdTimerSesiune = 0;
inline constexpr int PerioadaSesiuneMs = 30000;
inline constexpr int PerioadaReincercareMs = 3000;

// What Start is asked besides the document itself, by the system's names. Every field has its
// default, so a request names only the values it sets ({.Operatiune = 10}).
struct CerereStart {
    int Operatiune = 0;
    int IdTop = 0;
    QString Client = {};
    QString DenumireClient = {};
    int Agent = 0;
    QString DenumireAgent = {};
    double DebitMaxim = 0;
    double SoldTotal = 0;
    QString TipV = {};
    double CursV = 0;
    QString DocTransferat = {};
    QString DescriereDepozit = {};
    QString Primitor = {};
    int CatreDep = 0;
    QString DesDepozit = {};
    int TipBon = 0;
};

// Start's answers for a document made from another one whose origin is no longer what the list
// showed: another document took it, it is no longer there, it changed. Start shows nothing for
// them; the editor names the origin.
inline constexpr int RaspunsOriginePreluata = 12;
inline constexpr int RaspunsOrigineLipsa = 13;
inline constexpr int RaspunsOrigineModificata = 14;

// Asks Start for `document` (its key, depot, class and dates) with the request's values. Returns
// the answer: 0 accepted, and then the document's key and the session's DocumentCurent hold the
// returned key without the blanks around it and the heartbeat runs. Answers 1 to 9 and 11 show
// their message; any other answer (10 among them) shows nothing. After any answer but 0, both
// keys are cleared: the refused key is not this computer's. When the call fails, the error's
// description is shown under "Eroare" and the answer is 1; the keys and the heartbeat stay as
// they were.
int IncepeDocument(shell::DocumentDeschis &document, const CerereStart &cerere);
// The same for the document the session names now.
int IncepeDocument(const CerereStart &cerere);

// Locks the stored document `cheie` for the computer `calculator` through Start (operation 10) on
// `legatura`, inside the caller's transaction, leaving the session's current document and its
// heartbeat alone: a short lock held across a save (an attached service invoice). A lock whose
// owner is no longer live by its heartbeat is cleared on the way (Start answers 1 once) and the
// key locked. False: another live computer holds it. Raises when the call fails.
bool BlocheazaCheia(platform::db::Legatura &legatura, const QString &cheie, const QString &calculator);

// Locks the treasury document DocumentCurent and the partner `Tert` through AlteDoc. A new
// document (InModificare false) first gets a fresh identifier from the server, so two new
// documents never share a key. True when accepted (the heartbeat then runs); a refusal shows
// Start's answer-1 message under "Cerere respinsa!" and gives false; so does a failing call,
// after showing its description under "Eroare".
bool BlocheazaTertul(const QString &Tert);

// Stops the heartbeat, then deletes this computer's Crashed row and its own lock row of
// DocumentCurent, never another computer's, in one transaction, with the record of the stock
// the document's lines moved (a save's lines now explain it). DocumentCurent keeps the
// released key. False when the deletion failed: it was rolled back and the error's description
// shown under "Eroare". Called inside the caller's open transaction, the deletes join it and a
// failure is raised to the caller, whose guard rolls back.
bool ElibereazaDocument();
// The same for the lock of `cheie`: a save releases the key it wrote, whatever the session's
// current document names meanwhile.
bool ElibereazaDocument(const QString &cheie);
// The release of a lock whose document stays open in its editor (a lookup's Escape): the same,
// but the record of the stock its lines moved stays (MiscariDeschise), so a program that ends or
// dies before the document is saved or left still has that stock given back. While it stays,
// so do this computer's Crashed row and heartbeat: the other computers give that stock back once
// the heartbeat stops for longer than the server allows, as for a dead computer's lock.
bool ElibereazaDocumentDeschis();

// Leaves DocumentCurent without saving it (an editor's exit, a load stopped half-way): the stock
// its lines took or gave while it was entered goes back, as far as the server still records it as
// this computer's (ParasesteDocumentul): nothing when another computer took the document over
// after this one's heartbeat was lost, since the server gave it back then. Then the lock is
// released as by ElibereazaDocument, which a save uses instead: its lines explain the moves. The
// same transaction and failure rules as ElibereazaDocument; DocumentCurent keeps the key.
bool ParasesteDocumentul();

// Abandons DocumentCurent, a new document whose number Start reserved for this computer and which
// was never saved: as ParasesteDocumentul, and in the same transaction its header goes, its number
// back to its series when it is still the last one given (RenuntaLaDocument on the server).
// Nothing of a document another computer took over is touched: that computer ended it.
// `blocareOrigine`: the key of the origin this computer locked for the document at its Start (a
// delivery note an invoice is made from), whose lock goes in the same transaction.
bool RenuntaLaDocument(const QString &blocareOrigine = QString());

// Starts the heartbeat again for the lock DocumentCurent still holds: a caller whose own
// transaction released the lock (ElibereazaDocument inside it) and then rolled back.
void ReiaSesiunea();

// The heartbeat's callback: refreshes this computer's Crashed row with the server's time. It
// never interrupts the user: it waits for nobody and shows nothing. A beat that finds the
// database held by another computer (or the connection inside a transaction) tries again every
// few seconds until it goes through; one that fails otherwise is skipped (the server allows
// several missed beats). A beat only refreshes the row this computer still has: the server's
// judgement of a silent computer stands, and a save checks that it still holds its document.
// One that falls due while a statement of the connection waits for another computer's lock runs
// after that statement (Legatura::candEsteLibera).
void ReimprospateazaSesiunea();

// Whether the heartbeat runs.
bool SesiuneActiva();

// At the start of work in a company-year: the server gives back the stock moves of the
// documents this computer left open when it last ended without releasing them, and deletes its
// old locks (PornesteCalculatorul), so no other computer waits for them; the heartbeat stops. A
// program terminated with a document open ends the same way. A failure is shown
// under "Eroare" and the user works on; false then, but for a header left unsaved that the
// server cannot delete (its message names the document and the computer): the rows stay, and
// the answer is true, so the login is not refused for them.
bool CurataLocurileRamase();

}  // namespace ModulSubrutine

namespace shell {

// A screen that starts documents says whether it holds one now (Start or AlteDoc accepted, not
// yet saved or left). The lookup's Escape releases the lock only when the screen in front holds
// none: a document keeps its lock and heartbeat until its own save or exit.
class EcranDocument {
public:
    virtual ~EcranDocument() = default;
    virtual bool DocumentPornit() const = 0;
};

}  // namespace shell
