#pragma once
// Document locks as the server keeps them, shared by Start, AlteDoc and whatever else locks a
// key.
//
// Lockup holds one row per key in use, naming the computer that took it; Crashed holds one
// row per computer holding a lock, with the time of its last heartbeat. A computer is live
// while that time is at most pragBlocareSecunde() old (the client beats every 30 seconds, so
// the default of 120 seconds allows three missed beats and fails on the fourth). A lock whose
// owner is not live belongs to a client that died without releasing it.
//
// Time is the server's GETUTCDATE() inside the statements: one clock for every computer, whatever
// each computer's own clock and time zone say (UTC, as the lock rows' default DataBlocare).
#include <QList>
#include <QString>
#include <QVariantList>

#include <utility>

namespace platform { class Eroare; }
namespace platform::db { class Legatura; }

namespace server {

inline constexpr int PragBlocareImplicit = 120;

// The seconds after which a computer without a heartbeat is no longer live. Process-wide; a
// test that runs two computers for a few seconds lowers it.
int pragBlocareSecunde();
void setPragBlocareSecunde(int secunde);

enum class RezultatBlocare {
    Acordata,   // the key is locked for the asking computer (it was free, or already its own)
    Ocupata,    // another live computer holds it
    Expirata,   // its owner was not live: that computer's rows were purged, the next try succeeds
};

// Locks `document` for `calculator`, after clearing the computers found dead by their orphaned
// stock moves (curataMiscarileOrfane):
// - no lock row: one is written (key, depot, partner, computer, now);
// - a row of the same computer: its time is refreshed, and its partner when one is given;
// - a row of a live computer: Ocupata, nothing written;
// - a row of a computer that is not live: that computer's leftovers are cleared
//   (curataCalculatorul: its open documents' stock moves given back, every lock row and its
//   Crashed row deleted), and the answer is Expirata: the caller refuses once, telling the user
//   that someone left the program improperly, and the next try is granted.
// When granted, the computer's Crashed row is written or refreshed.
// Another running program beating under the same name (conectatDinAltProgram) is refused with
// eroareCalculatorConectat, whatever the key: the locks and the heartbeat row go by the
// computer's name, so a grant would hand it the other program's documents.
RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator);

// What blocheaza asks about the computer itself, whatever the key, asked apart: the computers
// other than `calculator` that hold orphaned stock moves, each with whether it is live (read
// here; those not live are cleared by blocheaza), and another program beating under the name
// (refused here with eroareCalculatorConectat). Only reads: a caller that locks a busy row
// before the key (Start's numbering, a series) asks first, so that row is held only for what
// the key needs.
struct CalculatorVerificat {
    QList<std::pair<QString, bool>> cuMiscariOrfane;   // judged as calculatoareJudecate judges them
};
CalculatorVerificat verificaCalculatorul(platform::db::Legatura &legatura, const QString &calculator);
// blocheaza once the computer has been asked about.
RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator, const CalculatorVerificat &verificat);

bool calculatorActiv(platform::db::Legatura &legatura, const QString &calculator);

// The computers the statement `calculatoare` names (one ComputerName column; `valori` its
// values), each once, with whether it is live, all read in one statement. A computer's rows
// and its heartbeat must be read together: on a server each statement sees what was committed
// when it began, and a live computer that saved its document between two reads (its lock row
// and heartbeat gone, both in one commit) and started the next would be judged dead by the
// second read and its new document cleared.
QList<std::pair<QString, bool>> calculatoareJudecate(platform::db::Legatura &legatura, const QString &calculatoare,
                                                     const QVariantList &valori);

// Whether another running program beats under the computer's name: its heartbeat is live and
// names a program other than this one (platform::os::programInstance) that is not known to have
// ended. The server runs in the program's own process, so "this program" is the session's. A
// heartbeat naming no program (written before they were named) never counts.
//
// The rule for the same computer starting again after it crashed: its new run is another
// program, told from the crashed one by the machine's own answer (programEnded: that process is
// gone on this machine) and, for a crashed run of another machine of the same name, only by
// age: once its heartbeat is older than pragBlocareSecunde() it is dead as for its locks.
bool conectatDinAltProgram(platform::db::Legatura &legatura, const QString &calculator);

// Error 50020, naming the computer: another running program beats under its name.
platform::Eroare eroareCalculatorConectat(const QString &calculator, const QString &sursa);

// Whether `document` is locked by a live computer. A lock whose owner is no longer live is
// not: that computer's leftovers are cleared (curataCalculatorul) and the answer is false.
bool blocatDeUnCalculatorActiv(platform::db::Legatura &legatura, const QString &document);

// Gives the computer's open documents' stock moves back to the depots' live stock (MiscariDeschise
// holds what each document added, negative for what it took) and deletes those rows: a document
// never saved leaves no line to explain them. With `document` given, only that document's moves
// (the computer leaving it without saving); its other open documents keep theirs.
void restituieMiscarileDeschise(platform::db::Legatura &legatura, const QString &calculator,
                                const QString &document = QString());

// Deletes the headers the computer numbered and never saved (a key it holds by a lock row or by
// moves recorded for it, whose header still carries the mark Start gave it: antetNesalvat); with
// `document` given, only that one. A saved header is never deleted here, whatever it holds (a
// client invoice saved with every line deleted, a production note saved with none): its lock
// goes with the caller's purge, its number stays its own. A number still the last its series or
// numbering gave goes back to it, as when the user deletes a stored document's last number; one
// with later numbers after it is kept as used in CheiRetrase, so no number is given twice or out
// of order. An order such a header took at the reservation of its number (ComenziPreluate) goes
// back to CC and CL as it was.
// A header the server refuses to delete stops it with error EroareAntetNesalvat, naming the
// document and the computer (and the order, when one written meanwhile under the taken order's
// number keeps it from going back).
void stergeAnteteleNesalvate(platform::db::Legatura &legatura, const QString &calculator,
                             const QString &document = QString());

inline constexpr int EroareAntetNesalvat = 50024;

// The condition, on the row `rand` ("OLD", "h", or the table's own name in an UPDATE) of the
// header table `antet`, under which it is a header Start numbered that no save has written: its
// key is marked in AnteteNesalvate. Start writes the mark with the header
// (marcheazaAntetNesalvat); every family's save deletes it in its own transaction (whatever the
// document then holds: a saved invoice may hold no line); the header's delete takes it along.
// These are the headers the purge and the give-up delete (stergeAnteteleNesalvate). Such a
// header is no document of any period: the closed periods' triggers let it go whatever its date,
// and a validation leaves it unmarked. No mark can be given to a header that exists (the marks'
// trigger refuses it), so a saved document cannot be made to look unsaved. Empty for a table
// Start does not number.
QString antetNesalvat(const QString &antet, const QString &rand);

// Marks the key `cheie` of the header table `antet` as a header Start numbers and no save wrote
// yet. Called by Start before it inserts the header, in the same transaction.
void marcheazaAntetNesalvat(platform::db::Legatura &legatura, const QString &antet, const QString &cheie);

// Ends what a computer that is no longer live (or that starts again) left behind: the headers
// it numbered and never saved (stergeAnteteleNesalvate), its open documents' stock moves given
// back, then every lock row and the Crashed row of it deleted.
void curataCalculatorul(platform::db::Legatura &legatura, const QString &calculator);

// A computer may keep the record of the stock an open document's lines moved after giving its
// lock back (a lookup's Escape while the document stays in its editor); it keeps its Crashed row
// and heartbeat meanwhile. No lock row leads another computer to it, so every computer other
// than `calculator` that holds such a record (moves of a document it has no lock row of) and is
// no longer live is cleared here (curataCalculatorul), as a dead computer's lock is when met:
// its stock comes back after the same limit.
void curataMiscarileOrfane(platform::db::Legatura &legatura, const QString &calculator);

// Writes or refreshes the computer's Crashed row with the current time and this program's id.
void inregistreazaCalculatorul(platform::db::Legatura &legatura, const QString &calculator);

}  // namespace server
