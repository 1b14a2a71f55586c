#pragma once
// Stock moves at once, line by line, while a document is entered: each time a stock line's
// quantity changes, the screen takes the difference from the current depot's live stock (the
// table [n] of depot n = DepozitCurent) or gives the old quantity back. Saving a document never
// moves stock. MiscaStocul is the client's only writer of those tables.
//
// Each move is also recorded for the open document (DocumentCurent) in MiscariDeschise, in the
// same transaction: the release of the document's lock clears it, and a computer that dies
// before that has its moves given back by the server (server/blocare.h).
//
// A screen runs its line change through shell::MiscaLinia (around the call and whatever else it
// writes for the line), so the read of the available quantity and the write that follows are
// one step for every other computer, a failure anywhere undoes the whole line change, and a
// change the server ended for a deadlock runs again, whole:
//     shell::MiscaLinia([&] {
//         cantitate = ceruta;   // each run starts from what the user asked
//         ModulSubrutine::MiscaStocul(false, cod, vechi, cantitate);
//         ... write the line ...
//     });   // committed; the shortage message, if any, shows now
// A save moves stock inside its own TranzactieStoc, which its own rerun covers.
#include "platform/db/scriere.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform { struct Eroare; }
namespace platform::db { class Legatura; }

namespace ModulSubrutine {

// Give back (Restituie true): CantitateVeche returns to the product's stock (a product without
// a row in the depot's table gets one); Cantitate is not changed.
// Take (Restituie false): available = Stoc - R + CantitateVeche (what the line already holds
// counts as available to it; R, the reserved quantity, is never taken). Cantitate comes back
// as the quantity the line now holds:
//   - nothing available (a product without a row counts as 0): the shortage message
//     "Pentru produsul <Cod>" CR LF " Nu Exista Marfa In Stoc !", 0 granted, and what the line
//     held is given back, so nothing is lost;
//   - the request takes all there is or more: Stoc becomes R and all that was available is
//     granted;
//   - otherwise the difference to the old quantity is taken (given back when it is negative).
// The shortage message is shown once the caller's TranzactieStoc has ended. Without one, the
// move runs in a transaction of its own and the message follows it. A depot outside 1..255
// raises Eroare 3001; a failing statement raises its error into the caller's transaction.
void MiscaStocul(bool Restituie, const QString &Cod, double CantitateVeche, double &Cantitate);

// A line-entry grid's quantity change on a screen whose stock move is MiscaStocul alone: the move
// in a transaction of its own; a failure moves nothing, a new quantity falls back to the old one
// (a given-back line keeps its figure) and the error's description is returned for the screen to
// show ("" when it went through, or when it was refused for a document taken from this computer,
// which the refusal has said).
QString SchimbaCantitatea(bool Restituie, const QString &Cod, double CantitateVeche, double &Cantitate);

}  // namespace ModulSubrutine

namespace shell {

// The live stock table of depot number `depozit`, as a statement names it: "[n]".
QString tabelStoc(int depozit);

// Locks, on a server, depot `depozit`'s stock rows of the products `coduri` in product-code
// order, the order every save takes them in: called before a transaction moves several of them
// in another order (its lines'), so that two such transactions wait for each other instead of
// each holding a row the other needs. On a folder the write transaction already holds the file.
void BlocheazaStocul(platform::db::Legatura &legatura, int depozit, const QStringList &coduri);

// Taking stock back out of a depot: a stored document deleted, or one of its lines lowered at a
// re-save, takes back what it had brought into depot `depozit`. What the depot has issued since
// cannot come back (the server's RetragereStoc states the rule). `retras` lists, line by line,
// a product code and the quantity taken back (negative where a re-save puts more in); they are
// summed per product, codes compared without case and surrounding blanks. Returns the first
// product the depot no longer holds free, spelled as its first line has it, "" when it holds
// them all (and for a number that names no depot: nothing of it can be taken back). Runs on
// `legatura` inside the caller's transaction, before the take-back, so the caller refuses and
// rolls back in its own words; a failing statement reaches the caller.
struct CantitateRetrasa {
    QString cod;
    double cantitate = 0;
};
QString RetragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QList<CantitateRetrasa> &retras);
// The same, the lines read by the statement `linii` (rows of product code, quantity).
QString RetragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QString &linii,
                             const QVariantList &parametri);

// The write transaction of a line change that moves stock (a write of kind MiscareStoc, or the
// kind given, on the main window's connection, rolled back unless committed). The messages the moves made inside it
// are held until it ends: SQLite locks the whole file for every other computer while a write
// transaction is open, so no message box may wait for the user in the middle of one. After a
// commit they are shown in order; after a rollback the caller reports the failure and they
// are dropped with the changes they spoke of.
class TranzactieStoc {
public:
    TranzactieStoc();
    explicit TranzactieStoc(platform::db::Legatura &legatura,
                            platform::db::FelScriere fel = platform::db::FelScriere::MiscareStoc);
    ~TranzactieStoc();
    TranzactieStoc(const TranzactieStoc &) = delete;
    TranzactieStoc &operator=(const TranzactieStoc &) = delete;

    void commit();
    platform::db::Legatura &legatura() const { return *legatura_; }

    struct Mesaj {
        QString text;
        int icon = 0;
        QString titlu;
        int x = 0;
        int y = 0;
    };
    void amanaMesaj(const Mesaj &mesaj) { mesaje_.append(mesaj); }
    const QList<Mesaj> &mesajeAmanate() const { return mesaje_; }

    // The innermost one open on this thread, or nullptr.
    static TranzactieStoc *curenta();

private:
    void deschide(platform::db::Legatura &legatura, platform::db::FelScriere fel);

    platform::db::Legatura *legatura_ = nullptr;
    bool deschisa_ = false;
    QList<Mesaj> mesaje_;
    TranzactieStoc *exterioara_ = nullptr;
};

// Runs `schimbare` - a line change that moves stock, as a quantity is typed or lines are taken
// in - in a write transaction of its own on the main window's connection (a TranzactieStoc of
// kind MiscareStoc), and commits it; the messages it held show then. When the server ends the
// transaction for a deadlock or a serialization conflict, it is rolled back with the messages
// it held and `schimbare` runs again, whole, after a short pause (platform::db::repetaScrierea),
// so each run must start from the values the user gave, not from what a failed run left. Any
// other failure, or the last conflict, reaches the caller with everything rolled back.
//
// The document this computer holds by its lock may have been taken from it meanwhile (its
// heartbeat lost: another computer gave back what its lines moved, deleted its unsaved header and
// holds it now). Each change therefore first reads, in its own transaction and as the save does
// (DocumentPreluat), whether the document is still this computer's; when it is not, nothing of
// the change is written and it ends with the failure LiniePreluata recognises, after the
// takeover has been said - once per document: the editor can only be left, and the user is not
// told again at each line tried meanwhile.
//
// A failed statement undoes the whole change and nothing inside one catches it and goes on, so
// on a server its statements run without a savepoint each (Legatura::ScriereInSerie); a server
// procedure called inside keeps the savepoint of its own that undoes what it wrote.
void MiscaLinia(const std::function<void()> &schimbare);

// Whether `e` is the failure of a line change refused because its document was taken from this
// computer: already said, so the screen keeps the line as it was and shows nothing more.
bool LiniePreluata(const platform::Eroare &e);

// The shortage message of a stock move, for the product as the user wrote its code: "Pentru
// produsul <cod>" CR LF " Nu Exista Marfa In Stoc !", icon 48, title "Lipsa Marfa". A save refused
// by RetragereNeacoperita tells the user the same way.
TranzactieStoc::Mesaj MesajLipsaMarfa(const QString &cod);

}  // namespace shell
