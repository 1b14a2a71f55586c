// What the journal browser does with its rows: the new-document chooser (note or reversal),
// open for view or change, the delete of the selected rows, leaving; the screens it opens
// (note window, price-list editor) belong to other libraries and are reached by name.
#include "accounting/buget.h"
#include "accounting/interogarejurnal.h"
#include "accounting/notacontabila.h"
#include "accounting/znoteconta.h"
#include "accounting/zinregistrari.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "accounting/editorlucrubucata.h"
#include "accounting/editorplangeneral.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <algorithm>

namespace Tip = accounting::TipInregistrari;
namespace vbKey = platform::forms::vbKey;
using platform::components::CutieMesaj;

namespace {

const QString TitluStergere = QStringLiteral("STERGERE DOCUMENTE");

platform::components::CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

bool esteJurnal(int mod) { return mod >= Tip::JC && mod <= Tip::OD; }

// The key column of the list by mode: IdDocument for the notes, Lp, IDA.
int coloanaCheie(int mod) { return esteJurnal(mod) ? 3 : 1; }

}  // namespace

void zInregistrari::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0: ArataAlegerea(); break;
    case 1:
        if (gridAratat())
            DeschideDocumentul();
        break;
    case 2:
        if (gridAratat())
            StergeDocumentele();
        break;
    case 3: IntoarceLaMeniu(); break;
    case 4: ArataCursurile(); break;
    default: break;
    }
}

// ---- new -----------------------------------------------------------------------------

void zInregistrari::ArataAlegerea()
{
    const QString drept = accounting::codOptiune(TipGrid);
    if (drept.isEmpty() || !ModulSubrutine::AreDrept(drept, QStringLiteral("A")))
        return;
    if (TipGrid == Tip::ListePreturi) {
        if (shell::DeschideDocumentNou(shell::numeecrane::OsLp))
            Unload();
        return;
    }
    if (TipGrid == Tip::Acord) {
        DeschideLucrul(0, QString());
        return;
    }
    if (!esteJurnal(TipGrid))
        return;
    cmdFActura->setCaption(TipGrid == Tip::OD ? QStringLiteral("&Nota ") : QStringLiteral("Factura"));
    frmTip->show();
    frmTip->raise();
    cmdFActura->SetFocus();
    DezactiveazaComenzile();
}

void zInregistrari::InchideAlegerea()
{
    ActiveazaComenzile();
    frmTip->hide();
}

void zInregistrari::cmdFActura_Click() { NotaNoua(false); }
void zInregistrari::cmdREtur_Click() { NotaNoua(true); }

void zInregistrari::NotaNoua(bool storno)
{
    // The note window is reached by name; until it is built the chooser only closes.
    if (!shell::ecran(shell::numeecrane::zNoteConta)) {
        InchideAlegerea();
        return;
    }
    ModulSubrutine::GolesteDocumentul();
    ModulSubrutine::Context().InModificare = false;
    Hide();
    shell::DeschideDocumentNou(shell::numeecrane::zNoteConta,
                               {{shell::numeecrane::StorneazaDocument, storno},
                                {shell::numeecrane::TipNotabil, accounting::codJurnal(TipGrid)}});
    Unload();
}

void zInregistrari::alegere_KeyDown(bool factura, int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        InchideAlegerea();
    } else if (KeyCode == vbKey::Tab || (factura && KeyCode == vbKey::Right) || (!factura && KeyCode == vbKey::Left)) {
        KeyCode = 0;
        (factura ? cmdREtur : cmdFActura)->SetFocus();
    }
}

// ---- price-list exchange rates ---------------------------------------------------------

void zInregistrari::ArataCursurile()
{
    using namespace platform::controls;
    if (!frmC) {
        frmC = new Frame(host());
        frmC->setObjectName(QStringLiteral("frmC"));
        frmC->setBackColor(0);
        // Across the middle of the screen, a little above its centre.
        const double latime = 4200, inaltime = 3600;
        frmC->Move(std::max(0.0, (platform::os::screenWidthTwips() - latime) / 2),
                   std::max(0.0, (platform::os::screenHeightTwips() - inaltime) / 2 - 2000), latime, inaltime);
        GridEX1 = new ListGrid(frmC);
        GridEX1->setObjectName(QStringLiteral("GridEX1"));
        GridEX1->Move(120, 120, 3960, 2700);
        cmdC = new CommandButton(QStringLiteral("&Iesire"), frmC);
        cmdC->setObjectName(QStringLiteral("cmdC"));
        cmdC->Move(1100, 2950, 2000, 450);
        cmdC->setPicture(platform::forms::vizor().ListImages(QStringLiteral("renunta")));
        connect(cmdC, &CommandButton::Click, this, [this] { InchideCursurile(); });
        connect(GridEX1, &ListGrid::KeyDown, this, [this](int &k, int) {
            if (k == vbKey::Escape) {
                k = 0;
                InchideCursurile();
            }
        });
    }
    try {
        // Written back row by row, optimistically, when the grid commits an edited rate. The
        // columns are named: the grid titles them as the statement spells them.
        cursuri_ = std::make_shared<platform::db::Recordset>();
        cursuri_->setCursorLocation(platform::db::adUseClient);
        cursuri_->Open(QStringLiteral("SELECT Valuta, Curs FROM LpVal WHERE Valuta <> 'ROL' ORDER BY Valuta"), &aMdiAlba::instance().Legatura(),
                       platform::db::adOpenDynamic, platform::db::adLockOptimistic);
    } catch (const platform::Eroare &e) {
        mesaj().Arata(e.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
        return;
    }
    GridEX1->clearColumns();
    GridEX1->setAllowEdit(true);
    GridEX1->setDataSource(cursuri_);
    for (int c = 1; c <= GridEX1->Columns().Count() && c <= 2; ++c) {
        ListGridColumn &col = GridEX1->Columns(c);
        col.setWidth(1700);
        col.setHeaderAlignment(ListGridColumn::AlignCenter);
        if (c == 1) {
            col.setEditType(ListGridColumn::EditNone);
        } else {
            col.setEditType(ListGridColumn::EditTextBox);
            col.setMaxLength(14);
            col.setFormat(QStringLiteral("#,##0.00"));
        }
    }
    frmC->show();
    frmC->raise();
    DezactiveazaComenzile();
    GridEX1->setEnabled(true);
    GridEX1->SetFocus();
}

void zInregistrari::InchideCursurile()
{
    ActiveazaComenzile();
    if (frmC)
        frmC->hide();
}

// ---- piece work ------------------------------------------------------------------------

void zInregistrari::DeschideLucrul(int editare, const QString &cheie)
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    if (!fabrica.has(QStringLiteral("EditorLucruBucata")))
        return;
    aMdiAlba &main = aMdiAlba::instance();
    main.setEnabled(false);
    auto *editor = fabrica.create<accounting::EditorLucruBucata>(QStringLiteral("EditorLucruBucata"));
    TeArzi = editor;
    connect(editor, &accounting::EditorLucruBucata::FaUnload, this, [this] { TeArzi_FaUnload(); });
    const DateSesiune &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), s.AnLucru, s.DataLucru, editare, cheie, s.IdSocietate);
}

void zInregistrari::TeArzi_FaUnload()
{
    aMdiAlba::instance().setEnabled(true);
    if (TeArzi)
        TeArzi->deleteLater();
    TeArzi.clear();
    if (!isLoaded())
        return;
    // The list no longer shows what the editor wrote: it waits for the next filter.
    frmAsteapta->hide();
    AscundeLista();
    ActiveazaComenzile();
    (*cmb)(1)->SetFocus();
}

// ---- open ----------------------------------------------------------------------------

void zInregistrari::DeschideDocumentul()
{
    const QList<int> selectate = Grid->SelectedItems();
    if (!gridAratat() || selectate.isEmpty())
        return;
    Grid->setRow(selectate.first());
    const QString drept = accounting::codOptiune(TipGrid);
    if (drept.isEmpty())
        return;
    if (esteJurnal(TipGrid)) {
        if (mesaj().Arata(QStringLiteral("Doriti doar vizualizarea documentului?"), 32, 4,
                          QStringLiteral("Vizualizare NC"), 0, 0) == CutieMesaj::Da) {
            if (ModulSubrutine::AreDrept(drept, QStringLiteral("V")))
                VizualizeazaNota(false);
            return;
        }
    }
    if (!ModulSubrutine::AreDrept(drept, QStringLiteral("M")))
        return;
    if (TipGrid == Tip::Acord) {
        DeschideLucrul(-1, Grid->Value(coloanaCheie(TipGrid)).toString());
        return;
    }
    const QString ecranNume = esteJurnal(TipGrid) ? shell::numeecrane::zNoteConta
                              : TipGrid == Tip::ListePreturi ? shell::numeecrane::OsLp
                                                             : QString();
    auto *editor = ecranNume.isEmpty() ? nullptr : shell::ecranCu<shell::IncarcaDocument>(ecranNume);
    if (!editor)
        return;   // the editor is not built yet: the browser stays as it is
    const QString cheie = Grid->Value(coloanaCheie(TipGrid)).toString();
    Hide();
    QVariantMap proprietati;
    if (esteJurnal(TipGrid))
        proprietati.insert(shell::numeecrane::TipNotabil, accounting::codJurnal(TipGrid));
    shell::DeschideEcran(ecranNume, proprietati);
    // The editor's load clears the document context; the note it opens is handed to it after.
    shell::DocumentDeschis nota = shell::DocumentDeschis::dinSesiune();
    nota.cheie = cheie;
    nota.inModificare = true;
    editor->Incarca(nota);
}

// The preview of the stored note of the current row, its entries read from the database; the
// window waits meanwhile. The argument is not used: a note is always previewed from here.
void zInregistrari::VizualizeazaNota(bool)
{
    const QString cheie = Grid->Value(3).toString();
    setEnabled(false);
    frmAsteapta->show();
    frmAsteapta->raise();
    frmAsteapta->Refresh();
    try {
        accounting::VizualizeazaNota(aMdiAlba::instance().Legatura(), cheie);
    } catch (const platform::Eroare &e) {
        mesaj().Arata(e.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
    }
    setEnabled(true);
    frmAsteapta->hide();
    frmAsteapta->Refresh();
}

// ---- delete --------------------------------------------------------------------------

void zInregistrari::StergeDocumentele()
{
    if (!gridAratat())
        return;
    const QString drept = accounting::codOptiune(TipGrid);
    if (drept.isEmpty() || !ModulSubrutine::AreDrept(drept, QStringLiteral("S")))
        return;
    const QList<int> randuri = Grid->SelectedItems();
    if (randuri.isEmpty())
        return;
    const int coloana = coloanaCheie(TipGrid);
    QVariantList chei;
    for (int r : randuri) {
        // Every selected note is tested: one validated note refuses the whole delete.
        if (esteJurnal(TipGrid) && Grid->ValueAt(r, 7).toInt() != 0) {
            mesaj().Arata(QStringLiteral("Document validat stergere imposibila! "), 48, 0, TitluStergere, 0, 0);
            Grid->SetFocus();
            return;
        }
        chei << Grid->ValueAt(r, coloana);
    }
    const QString intrebare = QStringLiteral("Doriti sa stergeti ") +
                              (chei.size() > 1 ? QStringLiteral("documentelor selectate? ")
                                               : QStringLiteral("documentului selectat? "));
    if (mesaj().Arata(intrebare, 32, 4, TitluStergere, 0, 0) != CutieMesaj::Da) {
        Grid->SetFocus();
        return;
    }
    // One statement with every key bound; a note validated meanwhile stays (the server's
    // trigger refuses it, and the statement asks for unvalidated notes only).
    QStringList semne;
    for (int i = 0; i < chei.size(); ++i)
        semne << QStringLiteral("?");
    QString sql;
    switch (TipGrid) {
    case Tip::Acord: sql = QStringLiteral("DELETE FROM sal_acord WHERE IDA IN (%1)"); break;
    case Tip::ListePreturi: sql = QStringLiteral("DELETE FROM LP WHERE Lp IN (%1)"); break;
    default: sql = QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE Validat = 0 AND IdDocument IN (%1)"); break;
    }
    try {
        auto &legatura = aMdiAlba::instance().Legatura();
        platform::db::Tranzactie t(legatura);
        legatura.Execute(sql.arg(semne.join(QStringLiteral(", "))), chei);
        t.commit();
    } catch (const platform::Eroare &e) {
        mesaj().Arata(e.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
        Grid->SetFocus();
        return;
    }
    AscundeLista();
}

void zInregistrari::AscundeLista()
{
    if (auto rs = lista_.recordset(); rs && rs->State() == platform::db::adStateOpen)
        rs->Close();
    Grid->hide();
    Grid->setDataSource(nullptr);
    (*cmb)(1)->SetFocus();
}

// ---- keys on the buttons ---------------------------------------------------------------

void zInregistrari::cmdAction_KeyDown(int Index, int &KeyCode, int Shift)
{
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Escape || KeyCode == vbKey::F2)
        return;
    const bool pretur = TipGrid == Tip::ListePreturi;
    // Tab walks the buttons forward with or without Shift, as Right arrow does (as on the
    // chooser's two): the row ends at the exit button and goes on to the first filter.
    (void)Shift;
    const bool inainte = KeyCode == vbKey::Right || KeyCode == vbKey::Tab;
    auto sus = [this] {
        if (gridAratat())
            Grid->SetFocus();
        else
            (*cmb)(1)->SetFocus();
    };
    if (KeyCode == vbKey::Up || (KeyCode == vbKey::Left && Index == 0)) {
        sus();
    } else if (KeyCode == vbKey::Left) {
        if (Index == 1 || Index == 2)
            (*cmdAction)(Index - 1)->SetFocus();
        else if (Index == 3)
            (*cmdAction)(pretur ? 4 : 2)->SetFocus();
        else
            (*cmdAction)(2)->SetFocus();
    } else if (inainte) {
        if (Index == 0 || Index == 1)
            (*cmdAction)(Index + 1)->SetFocus();
        else if (Index == 2)
            (*cmdAction)(pretur ? 4 : 3)->SetFocus();
        else if (Index == 4)
            (*cmdAction)(3)->SetFocus();
        else
            (*cmb)(1)->SetFocus();
    }
    KeyCode = 0;
}

namespace accounting {

void inregistreazaEcranele()
{
    // The accounting editors other screens open by class name.
    auto &fabrica = platform::components::ComponentFactory::instance();
    fabrica.setCreator(QStringLiteral("EditorPlanGeneral"), [] { return new EditorPlanGeneral; });
    fabrica.setCreator(QStringLiteral("EditorLucruBucata"), [] { return new EditorLucruBucata; });
    shell::inregistreazaEcran(shell::numeecrane::zInregistrari,
                              [] () -> platform::forms::Forma & { return platform::forms::instance<zInregistrari>(); });
    inregistreazaNoteConta();
    inregistreazaBuget();
}

}  // namespace accounting
