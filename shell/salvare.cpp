#include "shell/salvare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "platform/os/windowtimer.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

#include <QWidget>

#include <utility>

namespace shell {

SalvareDocument::SalvareDocument(QWidget *cadruAsteptare) : cadru_(cadruAsteptare)
{
    // The wait frame is drawn before the main window is turned off, as the print's is: drawn
    // after, it would draw the whole window again in its disabled colours first, at every save.
    if (cadru_) {
        cadru_->show();
        cadru_->raise();
        cadru_->repaint();
    }
    aMdiAlba::instance().setEnabled(false);
}

SalvareDocument::~SalvareDocument()
{
    incheie();
}

void IncheieAsteptarea(QWidget *cadruAsteptare)
{
    if (cadruAsteptare)
        cadruAsteptare->hide();
    if (aMdiAlba::exists())
        aMdiAlba::instance().setEnabled(true);
}

void EsecInAsteptare(QWidget *cadruAsteptare, const QString &text, int icon, const QString &titlu)
{
    IncheieAsteptarea(cadruAsteptare);
    ModulSubrutine::objMesaj().Arata(text, icon, 0, titlu, 0, 0);
}

void SalvareDocument::incheie()
{
    if (incheiata_)
        return;
    incheiata_ = true;
    if (laIncheiere_)
        std::exchange(laIncheiere_, {})();
    IncheieAsteptarea(cadru_);
}

void SalvareDocument::esueaza(const QString &text, int icon, const QString &titlu)
{
    incheie();
    EsecInAsteptare(nullptr, text, icon, titlu);
}

void IncarcareOprita(QWidget *cadruAsteptare, const QString &text, int icon, const QString &titlu)
{
    ModulSubrutine::ParasesteDocumentul();
    if (cadruAsteptare)
        cadruAsteptare->hide();
    ModulSubrutine::objMesaj().Arata(text, icon, 0, titlu, 3000, 3000);
}

namespace {

enum class CitireBlocare { Simpla, PanaLaSfarsit };

// What this computer is told when a document it held was taken from it: whoever took it (another
// computer that asked for it once this one's heartbeat was too old, a stock rebuild that found
// this computer dead, an administrator clearing its locks), the save writes nothing.
const QString TextDocumentPreluat =
    QStringLiteral("Documentul a fost preluat: serverul nu il mai tine blocat pentru acest calculator.\r\n"
                   "Nu s-a salvat nimic. Iesiti din document si reluati-l.");

// Whether the document `cheie` this computer locked (its heartbeat runs) was taken from it. A
// computer the server judges dead loses everything at once: its lock rows, its heartbeat row,
// the headers it numbered and never saved and the stock its open documents moved. So the
// document is another's when its lock row names another computer, and, where no lock row is
// left (or the save names no key: a new treasury document), when this computer's heartbeat row
// is gone too. A lock row given back on purpose while the document stays open (a lookup's
// Escape) keeps that row and its heartbeat. Read `PanaLaSfarsit` inside a write transaction,
// the rows read stay held until it ends: a takeover asked meanwhile waits for the save, then
// finds what it wrote.
bool preluat(platform::db::Legatura &legatura, const QString &cheie, CitireBlocare citire)
{
    const QString pastrat = citire == CitireBlocare::PanaLaSfarsit ? QStringLiteral(" FOR UPDATE") : QString();
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    if (!cheie.trimmed().isEmpty()) {
        const auto rs =
            legatura.Execute(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ?") + pastrat, {cheie.trimmed()});
        if (rs->State() == platform::db::adStateOpen && !rs->Eof())
            return rs->Fields(0).Value().toString().trimmed().compare(calculator, Qt::CaseInsensitive) != 0;
    }
    const auto puls = legatura.Execute(QStringLiteral("SELECT ComputerName FROM Crashed WHERE ComputerName = ?") + pastrat,
                                       {calculator});
    return puls->State() != platform::db::adStateOpen || puls->Eof();
}

// The save of a document whose lock this computer held (`cuBlocare`: its heartbeat ran when the
// save began) is refused, nothing written, once the document is no longer this computer's:
// rather than two computers writing one document, or lines written under a header the takeover
// deleted.
void verificaBlocarea(platform::db::Legatura &legatura, const QString &cheie, bool cuBlocare)
{
    // Only a computer that holds a lock could have lost it: documents opened without one save
    // as before.
    if (!cuBlocare)
        return;
    // Read and later deleted (the release) at the transaction's own level, as one writer: a lock
    // taken inside a statement's savepoint and deleted in another's leaves the server a shared
    // owner record on the row, which every later scan of the lock table has to resolve. A
    // failure here ends the save, so no statement needs undoing on its own.
    const platform::db::Legatura::ScriereInSerie faraPuncte(legatura);
    if (preluat(legatura, cheie, CitireBlocare::PanaLaSfarsit))
        throw RefuzSalvare{TextDocumentPreluat};
}

// The question of the way back from a new document's frames (IesireDinDocument).
const QString IntrebareRenuntare =
    QStringLiteral("Renuntati la document?\r\nStocul miscat de liniile lui, blocarea si numarul lui"
                   " (daca este ultimul dat in serie) vor fi eliberate.");

// The same for a stored document in change whose save was refused (IesireDinModificare), and for
// one whose change holds neither stock nor lock (IesireDupaSalvareRefuzata).
const QString IntrebareRenuntareModificari =
    QStringLiteral("Renuntati la modificari?\r\nDocumentul ramane cum a fost salvat; stocul miscat de modificare"
                   " si blocarea lui vor fi eliberate.");
const QString IntrebareRenuntareModificariFaraStoc =
    QStringLiteral("Renuntati la modificari?\r\nDocumentul ramane cum a fost salvat.");

// The document (DocumentCurent) whose save the server's rules refused; empty once a save went
// through or the editor was left. Kept by key, so that a refusal met by one document never asks
// on the way back of the next.
QString salvareRefuzata;

QString documentDeschis()
{
    return ModulSubrutine::Context().DocumentCurent.trimmed();
}

}  // namespace

void ParasesteEditorul(platform::forms::Forma &editor, bool &documentPornit)
{
    // Left unsaved: what its lines moved goes back with the lock (nothing that another
    // computer's takeover already gave back).
    if (documentPornit || ModulSubrutine::Context().InModificare)
        ModulSubrutine::ParasesteDocumentul();
    documentPornit = false;
    salvareRefuzata.clear();
    editor.Unload();
}

namespace {

// The document this computer locked and has open, empty when it holds none: only a computer that
// holds a lock could have lost it; a document shown for viewing while another computer changes
// it is not this computer's to leave.
QString documentBlocat()
{
    const QString cheie = ModulSubrutine::Context().DocumentCurent.trimmed();
    return ModulSubrutine::SesiuneActiva() ? cheie : QString();
}

}  // namespace

QString MesajDocumentPreluat()
{
    return TextDocumentPreluat;
}

bool DocumentPreluat(platform::db::Legatura &legatura)
{
    const QString cheie = documentBlocat();
    return !cheie.isEmpty() && preluat(legatura, cheie, CitireBlocare::PanaLaSfarsit);
}

bool DocumentPreluat()
{
    const QString cheie = documentBlocat();
    if (cheie.isEmpty())
        return false;
    try {
        return preluat(aMdiAlba::instance().Legatura(), cheie, CitireBlocare::Simpla);
    } catch (const platform::Eroare &e) {
        // Unreadable now: the document is taken as still this computer's, and the frame goes
        // back to it as usual.
        qWarning("Lock owner not read: %s", qPrintable(e.Descriere));
        return false;
    }
}

bool IesireDinDocumentPreluat(platform::forms::Forma &editor, bool &documentPornit)
{
    if (!DocumentPreluat())
        return false;
    ParasesteEditorul(editor, documentPornit);
    return true;
}

bool IesireDinDocument(platform::forms::Forma &editor, bool &documentPornit, const OrigineDocument &origine)
{
    if (IesireDinDocumentPreluat(editor, documentPornit))
        return true;
    if (ModulSubrutine::Context().InModificare)
        return IesireDinModificare(editor, documentPornit);
    if (!documentPornit)
        return false;
    const QString intrebare =
        origine.descriere.isEmpty() ? IntrebareRenuntare : IntrebareRenuntare + QStringLiteral("\r\n") + origine.descriere;
    // Yes throws the typed lines away: the default is No, so a Return meant for the lines keeps them.
    if (ModulSubrutine::objMesaj().Arata(intrebare, 32, platform::components::CutieMesaj::DaNuImplicitNu,
                                         editor.Caption(), 0, 0) != platform::components::CutieMesaj::Da)
        return false;
    if (!ModulSubrutine::RenuntaLaDocument(origine.blocare)) {
        // Rolled back and said: the document is still this computer's, and so is its heartbeat.
        ModulSubrutine::ReiaSesiunea();
        return false;
    }
    documentPornit = false;
    editor.Unload();
    return true;
}

bool IesireDinModificare(platform::forms::Forma &editor, bool &documentPornit)
{
    if (!ModulSubrutine::Context().InModificare || salvareRefuzata.isEmpty() || salvareRefuzata != documentDeschis())
        return false;
    // Yes throws the typed changes away: the default is No, so a Return meant for the lines keeps them.
    if (ModulSubrutine::objMesaj().Arata(IntrebareRenuntareModificari, 32,
                                         platform::components::CutieMesaj::DaNuImplicitNu, editor.Caption(), 0,
                                         0) != platform::components::CutieMesaj::Da)
        return false;
    // The release stops the heartbeat; rolled back, the lock is still this computer's and beats again.
    const bool cuSesiune = ModulSubrutine::SesiuneActiva();
    if (!ModulSubrutine::ParasesteDocumentul()) {
        if (cuSesiune)
            ModulSubrutine::ReiaSesiunea();
        return false;
    }
    documentPornit = false;
    salvareRefuzata.clear();
    editor.Unload();
    return true;
}

bool IesireDupaSalvareRefuzata(platform::forms::Forma &editor)
{
    if (salvareRefuzata.isEmpty() || salvareRefuzata != documentDeschis())
        return false;
    // Yes throws the typed changes away: the default is No, so a Return meant for the lines keeps them.
    if (ModulSubrutine::objMesaj().Arata(IntrebareRenuntareModificariFaraStoc, 32,
                                         platform::components::CutieMesaj::DaNuImplicitNu, editor.Caption(), 0,
                                         0) != platform::components::CutieMesaj::Da)
        return false;
    salvareRefuzata.clear();
    editor.Unload();
    return true;
}

bool SalvareDocument::scrie(const QString &cheie, const std::function<void(ScriereDocument &)> &scrie)
{
    // The failure is caught here and shown only after the guard has rolled back.
    QString text;
    int icon = 16;
    QString titlu = QStringLiteral("Eroare");
    // A save releases its document's lock inside its transaction (ElibereazaDocument), which
    // stops the heartbeat; rolled back, the lock is still this computer's and beats again. A lock
    // taken inside the save (a new stock-taking's) goes with the rollback, and so does its
    // heartbeat: left running, it would stand for a lock this computer no longer holds.
    const bool cuSesiune = ModulSubrutine::SesiuneActiva();
    const auto reiaSesiunea = [cuSesiune] {
        if (cuSesiune && !ModulSubrutine::SesiuneActiva())
            ModulSubrutine::ReiaSesiunea();
        else if (!cuSesiune && ModulSubrutine::SesiuneActiva())
            platform::os::WindowTimer::stop(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune);
    };
    try {
        // The whole save runs again when the server ended it for a deadlock (nothing of it kept).
        platform::db::Legatura &legatura = aMdiAlba::instance().Legatura();
        platform::db::repetaScrierea(legatura, platform::db::FelScriere::Salvare, [&] {
            TranzactieStoc tranzactie(legatura, platform::db::FelScriere::Salvare);
            ScriereDocument s{tranzactie, tranzactie.legatura(), cheie};
            verificaBlocarea(s.legatura, cheie, cuSesiune);
            scrie(s);
            tranzactie.commit();
        });
        salvareRefuzata.clear();
        return true;
    } catch (const RefuzSalvare &r) {
        text = r.text;
        icon = r.icon;
        titlu = r.titlu;
    } catch (const platform::Eroare &e) {
        if (AsteptareAnulabila::esteAnulare(e)) {
            reiaSesiunea();
            incheie();   // stopped by the user: nothing stored, nothing to say
            return false;
        }
        text = e.Descriere;
        // Refused by the server's own rules (a period closed meanwhile, the document validated):
        // nothing typed in the editor changes that, so from now on its way back may drop the
        // changes. A refusal of the editor's own (stock missing for a line) the lines can mend.
        if (e.Numar == platform::err::IncalcareIntegritate)
            salvareRefuzata = documentDeschis();
    }
    reiaSesiunea();
    esueaza(text, icon, titlu);
    return false;
}

void DocumentSalvat(platform::db::Legatura &legatura, const QString &cheie)
{
    legatura.Execute(QStringLiteral("DELETE FROM AnteteNesalvate WHERE Document = ?"), {cheie});
}

bool SalvareDocument::ruleaza(const std::function<void()> &lucru)
{
    QString text;
    try {
        lucru();
        return true;
    } catch (const RefuzSalvare &r) {
        esueaza(r.text, r.icon, r.titlu);
        return false;
    } catch (const platform::Eroare &e) {
        text = e.Descriere;
    }
    esueaza(text);
    return false;
}

bool SalvareDocument::dupaSalvare(const std::function<void()> &lucru)
{
    QString text;
    try {
        lucru();
        return true;
    } catch (const platform::Eroare &e) {
        text = e.Descriere;
    }
    qWarning("After a committed save: %s", qPrintable(text));
    esueaza(text + QStringLiteral("\r\nDocumentul a fost salvat."));
    return false;
}

}  // namespace shell
