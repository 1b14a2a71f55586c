// A listed document: opening it in the panel (or for viewing only), deleting it, and turning a
// forecast into the real document on a chosen day.
#include "treasury/pic.h"

#include "platform/components/cutiemesaj.h"
#include "shell/editordocumentsimplu.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/parametru.h"
#include "platform/db/comanda.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/validare.h"
#include "treasury/moduri.h"
#include "treasury/salvare.h"

using namespace platform::controls;

namespace {

// Shows one of this file's refusals through the shared message box. The position stays 0, 0 except
// for the two CorectiiDel refusals, which pass 3000, 4500.
void mesajStop(const QString &text, const QString &titlu, double x = 0, double y = 0)
{
    ModulSubrutine::objMesaj().Arata(text, 16, 0, titlu, x, y);
}

// Shared by ModificaDocumentul and randDisparut, so a row that vanished is reported in the same
// words whether it was being opened, deleted or transferred.
const QString Sters = QStringLiteral("Acest document a fost sters!!");
const QString TitluSters = QStringLiteral("Inregistrare Stearsa");

// The header table of a payment or a receipt. These two fixed names are all that is put into the
// SQL text through %1, as a table name cannot be a bound parameter; the document key is always
// bound with "?".
QString antet(int tipGrid)
{
    return treasury::esePlata(tipGrid) ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
}

}  // namespace

// The columns of the list row by mode: key, validated flag, number.
static int coloanaCheie(int tipGrid) { return tipGrid <= 4 ? 9 : tipGrid <= 6 ? 2 : 11; }
// These positions must follow the column order of the list query. In mode 5 the key and the number
// are both column 2 and the flag is column 8; in mode 7 the key is 11, the flag 10 and the number
// 3.
static int coloanaValidat(int tipGrid) { return tipGrid >= 7 ? 10 : 8; }
static int coloanaNumar(int tipGrid) { return tipGrid >= 7 ? 3 : 2; }

// Opens the listed row. The validated flag first settles whether it may be changed or only viewed;
// modes 5 to 8 then go to their outside editors, and the modes with a panel have the header reread
// from the database and spread over the panel's fields.
void Pic::ModificaDocumentul()
{
    const auto m = treasury::mod(tipGrid_);
    if (!m || !gridVizibil() || !ModulSubrutine::AreDrept(m->cod, QStringLiteral("M")))
        return;
    GolesteCampurile();
    ContextDocument &ctx = ModulSubrutine::Context();
    ctx.InModificare = true;
    const QString cheie = celula(coloanaCheie(tipGrid_)).toString();
    const bool validat = celula(coloanaValidat(tipGrid_)).toInt() != 0;
    aMdiAlba &main = aMdiAlba::instance();
    if (validat) {
        if (tipGrid_ >= 7) {
            mesajStop(QStringLiteral("Acest document este validat.Modificare imposibila!"), QStringLiteral("Modificare Document"));
            DoarVizualizare = true;
        } else {
            DoarRepartitii = false;
            if (tipGrid_ == 2) {
                // Only a validated payment in mode 2 can still have its allocations changed, and
                // only when both currencies are ROL: ROL with EUR, or a row no longer there,
                // leaves DoarRepartitii false and gives the stricter message.
                auto rs = main.Legatura().Execute(QStringLiteral("SELECT TipValuta, ValutaIni FROM CapPlati WHERE Document = ?"),
                                                  {cheie});
                DoarRepartitii = !rs->Eof() && rs->Fields(0).Value().toString() == QLatin1String("ROL") &&
                                 rs->Fields(1).Value().toString() == QLatin1String("ROL");
            }
            mesajStop(DoarRepartitii ? QStringLiteral("Acest document este validat. Este posibila doar modificarea repartitiilor!")
                                     : QStringLiteral("Acest document este validat. Modificare imposibila!"),
                      QStringLiteral("Modificare Document"));
            // Set even when the allocations may be changed, so the panel's own fields are locked
            // below in both cases.
            DoarVizualizare = true;
        }
    }
    if (tipGrid_ == 5 || tipGrid_ == 6) {
        deschideCorectia(DoarVizualizare ? -1 : 0, -1, cheie);
        return;
    }
    if (tipGrid_ == 7 || tipGrid_ == 8) {
        deschideDecontarea(DoarVizualizare ? -1 : 0, -1, cheie);
        return;
    }
    if (!treasury::arePanou(tipGrid_))
        return;
    auto rs = main.Legatura().Execute(QStringLiteral("SELECT * FROM %1 WHERE Document = ?").arg(antet(tipGrid_)), {cheie});
    // The list is a snapshot, so the document may have been deleted since it was read. The session
    // and the panel take its key only after this test.
    if (rs->Eof()) {
        mesajStop(Sters, TitluSters);
        ActiveazaComenzile();
        GolesteCampurile();
        Grid->SetFocus();
        return;
    }
    const auto v = [&](const char *c) { return rs->Fields(QLatin1String(c)).Value(); };
    ctx.DocumentCurent = v("Document").toString();
    cheiePanou_ = ctx.DocumentCurent;
    const QDate data = QDate::fromString(v("DataDoc").toString(), Qt::ISODate);
    ctx.DataDocCurent = data;
    const int clasa = v("EC").toInt();
    ctx.EcCurent = quint8(clasa);
    (*txtPI)(0)->setText(v("DocumentTert").toString());
    (*dtaP)(0)->setValue(data);
    const QString instrument = treasury::DenumireInstrument(clasa);
    // "Rata" is not among the five usual entries and is added only when a document needs it. The
    // count then becomes six, so the next such document finds it there and does not add it twice.
    if (instrument == QLatin1String("Rata") && (*cmbP)(0)->ListCount() == 5)
        (*cmbP)(0)->AddItem(instrument);
    (*cmbP)(0)->setText(instrument);
    (*txtPI)(1)->setTag(v("Banca").toString());
    (*txtPI)(1)->setText(v("DenumireBanca").toString());
    (*txtPI)(2)->setTag(v("Tert").toString());
    (*txtPI)(2)->setText(v("DenumireTert").toString());
    (*txtPI)(3)->setTag(v("Agent").toString());
    (*txtPI)(3)->setText(v("DenumireAgent").toString());
    (*cmbP)(1)->setText(v("TipValuta").toString());
    // The panel shows the amount before conversion: a Valoare of 500 at a rate of 5 gives 100. A
    // zero or null rate gives 0 instead of dividing by zero.
    const double curs = v("CursValutar").toDouble();
    (*txtXPI)(0)->setValoare(curs);
    (*txtXPI)(1)->setValoare(curs != 0 ? v("Valoare").toDouble() / curs : 0);
    (*cmbP)(2)->setText(v("ValutaIni").toString());
    (*txtXPI)(2)->setValoare(v("ValIni").toDouble());
    // Filling the boxes is not an edit by the user, so the changed flags are cleared, and this has
    // to come after the last setText above.
    for (TextBox *t : txtPI->elements())
        t->setDataChanged(false);
    if (DoarVizualizare)
        blocheazaPanoul(true);
    frmPI->show();
    frmPI->raise();
    (*dtaP)(0)->SetFocus();
}

// Balance corrections live in their outside editor; its closing drops the list.
void Pic::deschideCorectia(double vizualizare, int editare, const QString &cheie)
{
    // Viewing is passed as -1 and changing as 0; the second -1 marks an existing document, named
    // by its key. The pointer is kept so that the closing callback can dispose of the editor.
    ingeriiLuiCharlie = shell::DeschideEditorDocument(QStringLiteral("EditorAjustari"), quint8(tipGrid_ == 5 ? 1 : 2),
                                                      vizualizare, editare, cheie, this,
                                                      [this] { ingeriiLuiCharlie_FaUnload(); });
}

// Other payments and receipts likewise, in their own outside editor.
void Pic::deschideDecontarea(double vizualizare, int editare, const QString &cheie)
{
    CApDEPluta = shell::DeschideEditorDocument(QStringLiteral("EditorDecontariDiverse"), quint8(tipGrid_ == 7 ? 1 : 2),
                                               vizualizare, editare, cheie, this, [this] { CApDEPluta_FaUnload(); });
}

void Pic::CApDEPluta_FaUnload() { inchideEditorul(CApDEPluta); }

void Pic::ingeriiLuiCharlie_FaUnload() { inchideEditorul(ingeriiLuiCharlie); }

// Either outside editor closed: the list it changed is stale, so it is dropped until reread.
void Pic::inchideEditorul(QPointer<QWidget> &editor)
{
    // The window may have been unloaded while the editor was open. The controls are then left
    // alone, but the main window must still be enabled again and the editor released.
    if (isLoaded()) {
        Grid->hide();
        Grid->setDataSource(nullptr);
    }
    aMdiAlba::instance().setEnabled(true);
    // The editor's own closing leads here, so it may still be running code; deleteLater waits for
    // the event loop, where a plain delete would pull the object from under it.
    if (editor)
        editor->deleteLater();
    // Cleared at once, since the QPointer would otherwise go on naming the editor until the
    // delayed deletion happens.
    editor.clear();
    if (!isLoaded())
        return;
    blocheazaPanoul(false);
    if (QWidget *w = ActiveControl())
        w->setFocus();
}

// Shift+Delete and "  Sterge Document": a validated row is refused, the others asked about.
void Pic::stergeDinLista()
{
    if (celula(coloanaValidat(tipGrid_)).toInt() != 0) {
        mesajStop(QStringLiteral("Acest document este validat.Stergere imposibila"), QStringLiteral("Stergere Document"));
        return;
    }
    // Any answer but Da, including closing the box, leaves the document alone.
    const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti sa stergeti documentulul : ") +
                                                        celula(coloanaNumar(tipGrid_)).toString(),
                                                    32, 4, QStringLiteral("Stergere Document"), 0, 0);
    if (r != platform::components::CutieMesaj::Da)
        return;
    // StergeDocumentul has many ways out, and each one turns the commands on again, directly or
    // through randDisparut or blocheazaTertul. A new early return there must do the same.
    DezactiveazaComenzile();
    StergeDocumentul();
}

// Deletes the listed row by the route of its family: a stored procedure for corrections, a direct
// DELETE for modes 7 and 8, and a header deletion under the partner's lock for the rest. Success
// drops the list; refusals and errors keep it.
void Pic::StergeDocumentul()
{
    const auto m = treasury::mod(tipGrid_);
    if (!m || !ModulSubrutine::AreDrept(m->cod, QStringLiteral("S"))) {
        ActiveazaComenzile();
        return;
    }
    aMdiAlba &main = aMdiAlba::instance();
    ContextDocument &ctx = ModulSubrutine::Context();
    const QString cheie = celula(coloanaCheie(tipGrid_)).toString();
    QString eroare;
    try {
        if (tipGrid_ == 5 || tipGrid_ == 6) {
            // The procedure also wants the class and the partner, which are read from the stored
            // lines; finding none means the document is already gone.
            auto rs = main.Legatura().Execute(QStringLiteral("SELECT EC, [Cod Tert] FROM LiniiCorectii WHERE Document = ?"),
                                              {cheie});
            if (rs->Eof()) {
                randDisparut();
                return;
            }
            ctx.InModificare = true;
            ctx.DocumentCurent = cheie;
            platform::db::Comanda cmd;
            cmd.setActiveConnection(&main.Legatura());
            cmd.setCommandText(QStringLiteral("CorectiiDel"));
            cmd.setCommandType(platform::db::adCmdStoredProc);
            // The return value is appended first because it is read back as Parameters()[0] after
            // Execute.
            cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), platform::db::adInteger,
                                                        platform::db::adParamReturnValue));
            cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Document"), platform::db::adVarWChar,
                                                        platform::db::adParamInput, 50, cheie));
            cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("ec"), platform::db::adInteger,
                                                        platform::db::adParamInput, 0, rs->Fields(0).Value().toInt()));
            cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Tert"), platform::db::adVarWChar,
                                                        platform::db::adParamInput, 50, rs->Fields(1).Value().toString()));
            cmd.Execute();
            const int raspuns = cmd.Parameters()[0].Value().toInt();
            // Only an answer of 0 means deleted and falls through to the shared ending. 1 and 2
            // are refusals with their own text: busy for now, or already having allocations.
            if (raspuns == 1 || raspuns == 2) {
                mesajStop(raspuns == 1 ? QStringLiteral("Momentan acest document nu poate fi modificat ! Reveniti mai tarziu!")
                                       : QStringLiteral("Acest document nu se poate sterge deoarece are incasari/plati/retururi repartizate !"),
                          QStringLiteral("Document Introdus"), 3000, 4500);
                ActiveazaComenzile();
                return;
            }
            if (raspuns != 0) {
                ActiveazaComenzile();
                return;
            }
        } else if (tipGrid_ == 7 || tipGrid_ == 8) {
            // A row gone meanwhile deletes nothing and the list goes as after a deletion; a row
            // validated meanwhile is refused by the database.
            main.Legatura().Execute(QStringLiteral("DELETE FROM CapApi WHERE Document = ?"), {cheie});
        } else {
            // The lock is taken on the partner, not on the document, so the partner is read from
            // the header first.
            auto rs = main.Legatura().Execute(QStringLiteral("SELECT Tert FROM %1 WHERE Document = ?").arg(antet(tipGrid_)),
                                              {cheie});
            if (rs->Eof()) {
                randDisparut();
                return;
            }
            // Nothing to undo here: blocheazaTertul has already given the commands and the focus
            // back.
            if (!blocheazaTertul(cheie, rs->Fields(0).Value().toString()))
                return;
            const treasury::Rezultat r = treasury::StergeAntetul(main.Legatura(), tipGrid_, cheie);
            // Released before the result is looked at, so none of the returns below leaves the
            // partner locked.
            ModulSubrutine::ElibereazaDocument();
            // With false the focus stays where ActiveazaComenzile puts it, on the first action
            // button, instead of moving to the list.
            if (r.stare == treasury::Rezultat::Disparut) {
                randDisparut(false);
                return;
            }
            if (r.stare != treasury::Rezultat::Reusit)
                eroare = r.descriere;
        }
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    // A thrown database error and an unsuccessful result both arrive here as text. The list is
    // kept, since the document was not deleted.
    if (!eroare.isEmpty()) {
        shell::EsecInAsteptare(nullptr, eroare);
        ActiveazaComenzile();
        return;
    }
    // The deleted key must not remain the session's current document.
    ctx.InModificare = false;
    ctx.DocumentCurent.clear();
    ActiveazaComenzile();
    renuntaLaLista();
}

// ---- forecast transfer ------------------------------------------------------------------------

void Pic::incepeTransferul()
{
    // The right asked for depends on the direction: 136 in mode 1, 145 otherwise. Without it the
    // date frame is not shown.
    if (!ModulSubrutine::AreDrept(tipGrid_ == 1 ? QStringLiteral("136") : QStringLiteral("145"), QStringLiteral("A")))
        return;
    // The date cell may hold a date or text. For text such as "2024-03-05T00:00:00" the first ten
    // characters, "2024-03-05", are parsed.
    const QDate data = celula(1).toDate().isValid() ? celula(1).toDate()
                                                    : QDate::fromString(celula(1).toString().left(10), Qt::ISODate);
    // An unreadable date leaves the calendar on the day it already had.
    if (data.isValid())
        dtaTrans->setValue(data);
    fraData->show();
    fraData->raise();
    dtaTrans->setFocus();
    // The list's commands stay off while the date frame is open, so the row to be transferred
    // cannot be changed through them; cancelling or finishing turns them on again.
    DezactiveazaComenzile();
}

// Button 1 cancels without touching the database; any other button accepts the chosen day.
void Pic::cmdT_Click(int Index)
{
    if (Index == 1) {
        ActiveazaComenzile();
        fraData->hide();
        return;
    }
    acceptaTransferul();
}

// Transfers the forecast in steps that go from cheap to binding: the day is checked, the user
// confirms, the header is reread, its class is tested, and only then is the partner locked. A
// refused day, confirmation or class returns to the calendar with the frame still open.
void Pic::acceptaTransferul()
{
    aMdiAlba &main = aMdiAlba::instance();
    const QDate data = dtaTrans->Value();
    if (!shell::VerificaDataValidare(main.Legatura(), ModulSubrutine::Sesiune().IdSocietate,
                                     treasury::coloanaValidare(tipGrid_), data)) {
        dtaTrans->setFocus();
        return;
    }
    const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti  transformarea previziunii  \r\n La data de : ") +
                                                        data.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("?"),
                                                    32, 4, QStringLiteral("Transferari "), 0, 0);
    if (r != platform::components::CutieMesaj::Da) {
        dtaTrans->setFocus();
        return;
    }
    // Column 9 is the key for modes up to 4, as coloanaCheie gives it.
    const QString cheie = celula(9).toString();
    auto rs = main.Legatura().Execute(QStringLiteral("SELECT Tert, EC FROM %1 WHERE Document = ?").arg(antet(tipGrid_)),
                                      {cheie});
    if (rs->Eof()) {
        randDisparut();
        return;
    }
    // Instalment forecasts have no real class to become. The test stands before the lock, so this
    // return has nothing to release.
    if (!treasury::ClasaReala(rs->Fields(1).Value().toInt())) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Previziunile de tip RATE nu se pot transfera !"), 48, 0,
                                         QStringLiteral("Transferari "), 0, 0);
        dtaTrans->setFocus();
        return;
    }
    if (!blocheazaTertul(cheie, rs->Fields(0).Value().toString()))
        return;
    const treasury::Rezultat rez = treasury::TransferaPrevizionarea(main.Legatura(), tipGrid_, cheie, data);
    // As in a deletion, the lock goes before the result is examined, and every outcome below
    // leaves without it.
    ModulSubrutine::ElibereazaDocument();
    if (rez.stare == treasury::Rezultat::Disparut) {
        randDisparut();
        return;
    }
    if (rez.stare != treasury::Rezultat::Reusit) {
        ModulSubrutine::objMesaj().Arata(rez.descriere, 48, 0, QStringLiteral("Transferari "), 0, 0);
        ActiveazaComenzile();
        return;
    }
    ActiveazaComenzile();
    fraData->hide();
    // The row is no longer the forecast the list shows, so the list is dropped as after a
    // deletion.
    renuntaLaLista();
}

// ---- shared endings ---------------------------------------------------------------------------

// The listed document is gone (deleted on another computer): said, and the list's commands back.
void Pic::randDisparut(bool focusLista)
{
    mesajStop(Sters, TitluSters);
    ActiveazaComenzile();
    // This must follow ActiveazaComenzile, which moves the focus to the first action button and
    // would otherwise take it from the list.
    if (focusLista)
        Grid->SetFocus();
}

// The listed document's partner locked for the change of `cheie`; false, with the commands back
// and the focus on the list, when another computer holds it.
bool Pic::blocheazaTertul(const QString &cheie, const QString &tert)
{
    // BlocheazaTertul is given only the partner, so the session is told beforehand which document
    // is being changed.
    ContextDocument &ctx = ModulSubrutine::Context();
    ctx.InModificare = true;
    ctx.DocumentCurent = cheie;
    // On true the caller holds the lock and must end it with ElibereazaDocument, as both the
    // deletion and the transfer do right after their database call.
    if (ModulSubrutine::BlocheazaTertul(tert))
        return true;
    ActiveazaComenzile();
    Grid->SetFocus();
    return false;
}

// After a change the list is stale: it is dropped until the user asks for it again.
void Pic::renuntaLaLista()
{
    // Besides hiding and detaching the grid, as inchideEditorul does, this closes the query's
    // recordset.
    lista_.recordset()->Close();
    Grid->hide();
    Grid->setDataSource(nullptr);
}
