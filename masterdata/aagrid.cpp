// The list window: layout per kind, keys and focus, the filter boxes, the inactive toggle and
// the window's side of the asynchronous list query. The actions on the rows are in
// aagrid_actiuni.cpp.
#include "masterdata/aagrid.h"

#include "masterdata/coloanelista.h"
#include "masterdata/interogarelista.h"
#include "masterdata/tipnomenclator.h"
#include "platform/components/cutiemesaj.h"
#include "platform/components/editorplangeneral.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/sortaregrila.h"

#include <QFont>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::TextBox;
using platform::forms::ControlArray;
namespace vbKey = platform::forms::vbKey;

namespace {

using namespace shell::CuloareLista;

platform::components::CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

}  // namespace

// The arrays and their handlers are made once here, while createControls fills the arrays with
// controls later. lista_ gets Filtreaza as its completion callback, so the second half of every
// list query runs there.
aaGrid::aaGrid()
    : Forma(QStringLiteral("aaGrid")), lista_(shell::ListaAsincrona::aaGrid, *this, [this] { Filtreaza(); })
{
    setBackColor(Negru);
    // Lets Form_KeyDown see a key before the focused control does, which the blocking in
    // cheieBlocata relies on.
    setKeyPreview(true);
    lbl = new ControlArray<Label>(QStringLiteral("lbl"), this);
    txt = new ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmdAction = new ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);

    shell::ColoreazaFocusul(*txt, this);
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) { txt_KeyDown(i, k, s); });
    txt->connectEach(&TextBox::KeyPress, [this](int i, int &a) { txt_KeyPress(i, a); });
    cmdAction->connectEach(&CommandButton::Click, [this](int i) { cmdAction_Click(i); });
    cmdAction->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) { cmdAction_KeyDown(i, k, s); });
}

platform::components::EditorPlanGeneral *aaGrid::editorConturi() const { return Contite.get(); }

void aaGrid::createControls(QWidget *host)
{
    const double stangaTxt[] = {450, 1800, 4620};
    const double latimeTxt[] = {1230, 2700, 2700};
    for (int i = 0; i < 3; ++i) {
        // The captions stay empty until Form_Load takes them from the description of the list
        // kind.
        lbl->add(i, shell::EtichetaFiltru(QString(), host))->Move(stangaTxt[i], 240, latimeTxt[i], 255);
        auto *t = txt->add(i, new TextBox(host));
        t->Move(stangaTxt[i], 525, latimeTxt[i], 315);
        // Green on black like the rest of the window; the focus colour is set by GotFocus.
        t->setBackColor(Negru);
        t->setForeColor(Verde);
    }
    cmdInactiv = new CommandButton(host);
    cmdInactiv->setObjectName(QStringLiteral("cmdInactiv"));
    // Wide enough for the longest of the lists' captions beside its picture at our font.
    cmdInactiv->Move(7440, 450, 4200, 450);
    // The toggle's state is its green or red ink, read on a black face.
    cmdInactiv->setBackColor(Negru);
    connect(cmdInactiv, &CommandButton::Click, this, [this] { cmdInactiv_Click(); });
    // Alt+O filters, as in the other list windows.
    cmdFiltreaza = new CommandButton(QStringLiteral("&Ok"), host);
    cmdFiltreaza->setObjectName(QStringLiteral("cmdFiltreaza"));
    cmdFiltreaza->Move(11760, 450, 1000, 450);
    connect(cmdFiltreaza, &CommandButton::Click, this, [this] { cmdFiltreaza_Click(); });

    Grid = new ListGrid(host);
    Grid->setObjectName(QStringLiteral("Grid"));
    connect(Grid, &ListGrid::KeyDown, this, [this](int &k, int s) { Grid_KeyDown(k, s); });
    // A double click does not pass through Form_KeyDown, so it has to ask for the block itself.
    connect(Grid, &ListGrid::DblClick, this, [this] {
        if (!cheieBlocataSimplu())
            DeschideInregistrarea();
    });
    // A header click asks the rows of SQL again in that order, behind the wait frame (ties by
    // the record's key), with the filters of the list shown.
    shell::ConecteazaAntetul(*Grid, this, [this](int coloana, int ordine) {
        // The boxes may have been edited since the list was opened; sorting by the remembered
        // filters reorders the same list instead of quietly filtering anew.
        const FiltreAfisate &f = filtreAfisate_;
        deschideLista(f.txt[0], f.txt[1], f.txt[2], f.inactive, coloana, ordine);
    });
    connect(Grid, &ListGrid::SelectionChanged, this, [this] {
        if (Grid)
            Grid->refresh();
    });

    // The order is fixed by the index: cmdAction_Click, the pictures in Form_Load and the loops
    // that skip the exit button all count on it.
    const char *captiuni[] = {"Introduce Nou", "  Vizualizeaza", "  Sterge Inregistrare", "  Iesire"};
    for (int i = 0; i < 4; ++i)
        cmdAction->add(i, new CommandButton(QString::fromLatin1(captiuni[i]), host))->Move(450 + i * 2500, 0, 2300, 600);

    // The frame, its label and its cancel button are made together; the members only keep hold of
    // them for the query methods.
    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::Sus, QStringLiteral("Renunta"));
    frmAsteapta = asteptare.cadru;
    Label5 = asteptare.eticheta;
    cmdCAncelrs = asteptare.renunta;
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });
}

void aaGrid::Form_Load()
{
    auto &main = aMdiAlba::instance();
    const double latimeEcran = platform::os::screenWidthTwips();
    // The height follows the main window but never drops under 1000, so a small main window still
    // leaves a usable grid.
    Grid->Move(0, 1440, latimeEcran, std::max(1000.0, main.Height() - 2500));
    auto &vizor = platform::forms::vizor();
    (*cmdAction)(0)->setPicture(vizor.ListImages(QStringLiteral("adauga")));
    (*cmdAction)(1)->setPicture(vizor.ListImages(QStringLiteral("modifica")));
    (*cmdAction)(3)->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    (*cmdAction)(2)->setPicture(vizor.ListImages(QStringLiteral("sterge")));
    cmdInactiv->setPicture(vizor.ListImages(QStringLiteral("vazutico")));
    setWindowState(2);
    // Hidden until a query brings rows. gridAratat reads this state, and the row actions and the
    // key handlers depend on it.
    Grid->hide();

    // The buttons were created at the top of the window; their final place is known only now that
    // the grid has its height.
    const double susButoane = Grid->Top() + Grid->Height() + 150;
    for (int i = 0; i < 4; ++i)
        (*cmdAction)(i)->setTop(susButoane);
    (*cmdAction)(3)->setLeft(std::max(0.0, latimeEcran - 300 - (*cmdAction)(3)->Width()));

    // Green stands for a list without the inactive records, so the window starts that way whatever
    // its kind.
    cmdInactiv->setForeColor(Verde);
    // A kind without a description gets the message and keeps its empty labels; the window still
    // loads.
    if (const auto *d = masterdata::descriere(TipGrid)) {
        setCaption(QString::fromLatin1(d->caption));
        cmdInactiv->setCaption(QString::fromLatin1(d->captionInactiv));
        for (int i = 0; i < 3; ++i)
            (*lbl)(i)->setCaption(QString::fromLatin1(d->etichete[i]));
    } else {
        platform::forms::MsgBox(QStringLiteral("ce eroare??"));
    }
    centreazaMereu(frmAsteapta);
}

// The colour is the only place the toggle's state is kept, so recolouring the button anywhere else
// would change the filter.
bool aaGrid::inactiveIncluse() const { return cmdInactiv && cmdInactiv->ForeColor() != Verde; }

// isHidden asks for the grid's own flag; isVisible would also turn false whenever the window
// around it is hidden.
bool aaGrid::gridAratat() const { return Grid && !Grid->isHidden(); }

// ---- busy and ready ---------------------------------------------------------------------

void aaGrid::DezactiveazaLista()
{
    // The loop stops before button 3, so the exit stays usable while the query runs, as does the
    // cancel button of the wait frame.
    for (int i = 0; i < 3; ++i)
        (*cmdAction)(i)->setEnabled(false);
    cmdFiltreaza->setEnabled(false);
    cmdInactiv->setEnabled(false);
    for (int i = 0; i < 3; ++i)
        (*txt)(i)->setEnabled(false);
    Grid->setEnabled(false);
}

void aaGrid::ActiveazaLista(QWidget *foc)
{
    // Enabling comes before the focus, because a disabled widget cannot take it.
    for (int i = 0; i < 3; ++i)
        (*cmdAction)(i)->setEnabled(true);
    cmdFiltreaza->setEnabled(true);
    cmdInactiv->setEnabled(true);
    for (int i = 0; i < 3; ++i)
        (*txt)(i)->setEnabled(true);
    Grid->setEnabled(true);
    // The focus goes straight where it ends: a button crossed on the way turns red and green
    // again, each a paint of its own.
    if (foc)
        foc->setFocus();
    else
        (*cmdAction)(0)->SetFocus();
    // Hidden last: if the cancel button held the focus, hiding its frame first would make Qt pass
    // the focus to some other control on the way.
    frmAsteapta->hide();
}

// ---- the query ------------------------------------------------------------------------

void aaGrid::cmdFiltreaza_Click()
{
    try {
        // Column 0 with order 1 drops any header sort, so a new filter starts in the list's own
        // order.
        deschideLista((*txt)(0)->Text(), (*txt)(1)->Text(), (*txt)(2)->Text(), inactiveIncluse(), 0, 1);
    } catch (const platform::Eroare &) {
        // Deschide may fail after the controls were disabled, so they are opened again before the
        // message. The focus this gives to the first button is moved to the first box at the end.
        ActiveazaLista();
        mesaj().Arata(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString(), 0, 0);
        Grid->hide();
        (*txt)(0)->SetFocus();
    }
}

void aaGrid::deschideLista(const QString &t0, const QString &t1, const QString &t2, bool inactive, int coloana,
                           int ordine)
{
    // The one way to start a list query, used by the filter button and by the header sort. An
    // empty statement raises before the wait frame or the controls are touched.
    const auto q = masterdata::interogareLista(TipGrid, t0, t1, t2, inactive, coloana, ordine);
    if (q.sql.isEmpty())
        throw platform::Eroare(3709, QStringLiteral("Interogare goala"), QStringLiteral("aaGrid"));
    // The filters are remembered only when Deschide accepts the query, so a refused one leaves
    // them matching the list still shown. On a header sort t0 to t2 refer to filtreAfisate_
    // itself; the braces copy them into a temporary before the assignment overwrites it.
    if (lista_.Deschide(q.sql, q.valori,
                        shell::PregatesteAsteptarea(frmAsteapta, cmdCAncelrs, Grid, [this] { DezactiveazaLista(); })))
        filtreAfisate_ = {{t0, t1, t2}, inactive, coloana, ordine};
}

void aaGrid::Filtreaza()
{
    // The query ends on its own time, perhaps after the window was unloaded and its controls are
    // gone.
    if (!isLoaded())
        return;
    // When LegaLista returns false, the column layout and the move of the focus to the grid are
    // skipped. The remembered column and order go along with the rows.
    if (!shell::LegaLista(lista_, *Grid, *frmAsteapta, [this] { ActiveazaLista(); }, (*txt)(0), true,
                          {filtreAfisate_.coloana, filtreAfisate_.ordine}))
        return;
    // The columns are arranged and laid out before the grid gets the focus, so it is first used in
    // its final form.
    masterdata::aranjeazaColoanele(*Grid, TipGrid, Grid->Width());
    Grid->layOutPage();
    ActiveazaLista(Grid);
}

void aaGrid::cmdCAncelrs_Click()
{
    // The button's Tag tells Anuleaza which query is meant; the controls open again only if it
    // reports a cancel.
    if (lista_.Anuleaza(cmdCAncelrs->Tag()))
        ActiveazaLista();
}

void aaGrid::cmdInactiv_Click()
{
    // Only the ink changes. The rows follow at the next filtering, and until then a header sort
    // keeps the old setting.
    cmdInactiv->setForeColor(cmdInactiv->ForeColor() == Verde ? Rosu : Verde);
}

// ---- keys -----------------------------------------------------------------------------

bool aaGrid::cheieBlocata(int &KeyCode)
{
    if (aMdiAlba::instance().Enabled())
        return false;
    shell::ReactiveazaCautarea();
    // A zero code tells the handlers after this one that the key is used up.
    KeyCode = 0;
    return true;
}

bool aaGrid::cheieBlocataSimplu()
{
    // The double click has no key code to clear, so a throwaway one stands in for it.
    int k = 1;
    return cheieBlocata(k);
}

void aaGrid::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // The order matters. A blocked key must do nothing else, and Escape has to reach the wait
    // frame before TasteleFerestrei, where it would leave for the menu.
    if (cheieBlocata(KeyCode))
        return;
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    shell::TasteleFerestrei(KeyCode, [this] { IntoarceLaMeniu(); }, [this] {
        if (isLoaded())
            (*txt)(0)->SetFocus();
    });
}

void aaGrid::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (shell::InchidereaPrincipalei(UnloadMode)) {
        // Closing the main window with a list shown brings back the menu instead.
        Cancel = true;
        IntoarceLaMeniu();
    }
}

void aaGrid::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    auto *t = (*txt)(Index);
    // Right leaves the box only from the end of the text and Left only from its start; elsewhere
    // the arrows keep moving the caret.
    const bool laSfarsit = t->SelStart() == t->Text().size();
    // Tab moves on with or without Shift, as Enter does: the boxes have no way back by Tab.
    (void)Shift;
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Tab || (KeyCode == vbKey::Right && laSfarsit)) {
        KeyCode = 0;
        if (Index < 2)
            (*txt)(Index + 1)->SetFocus();
        else
            cmdInactiv->SetFocus();
    } else if (KeyCode == vbKey::Left && t->SelStart() == 0) {
        KeyCode = 0;
        // Left from the first box goes to the grid, or to the second box when no list is shown.
        if (Index > 0)
            (*txt)(Index - 1)->SetFocus();
        else if (gridAratat())
            Grid->SetFocus();
        else
            (*txt)(1)->SetFocus();
    } else if (KeyCode == vbKey::Down) {
        KeyCode = 0;
        if (gridAratat())
            Grid->SetFocus();
        else
            (*cmdAction)(0)->SetFocus();
    }
}

void aaGrid::txt_KeyPress(int Index, int &KeyAscii)
{
    if (Index == 0 && TipGrid == masterdata::TipNomenclator::Agenti) {
        // The agent code is a number: digits and control characters only.
        if (KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
        return;
    }
    // In the other boxes, and for the other kinds, these two characters are dropped as they are
    // typed.
    if (KeyAscii == '\'' || KeyAscii == ';')
        KeyAscii = 0;
}

void aaGrid::cmdAction_KeyDown(int Index, int &KeyCode, int Shift)
{
    // These three keep their code, so Return can still press the button and the form's own keys
    // still work.
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Escape || KeyCode == vbKey::F2)
        return;
    // Tab walks the buttons forward with or without Shift, as Right arrow does; Left goes back.
    (void)Shift;
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        if (Index < 3)
            (*cmdAction)(Index + 1)->SetFocus();
        else
            (*txt)(0)->SetFocus();
    } else if (KeyCode == vbKey::Left) {
        if (Index > 0)
            (*cmdAction)(Index - 1)->SetFocus();
        else if (gridAratat())
            Grid->SetFocus();
        else
            (*txt)(0)->SetFocus();
    } else if (KeyCode == vbKey::Up) {
        if (gridAratat())
            Grid->SetFocus();
        else
            (*txt)(0)->SetFocus();
    }
    // Every other key ends here, even one that no branch used, so the button does not act on it as
    // well.
    KeyCode = 0;
}

void aaGrid::Grid_KeyDown(int &KeyCode, int Shift)
{
    // Shift+Tab has to be tested first, since the next branch takes Tab whatever the Shift state.
    if ((KeyCode == vbKey::Tab && (Shift & platform::forms::ShiftMask)) || KeyCode == vbKey::Left) {
        KeyCode = 0;
        (*txt)(0)->SetFocus();
    } else if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        KeyCode = 0;
        (*cmdAction)(0)->SetFocus();
    } else if (KeyCode == vbKey::Return) {
        KeyCode = 0;
        DeschideInregistrarea();
    }
}

void aaGrid::IntoarceLaMeniu()
{
    shell::InapoiLaMeniu(*this, true);
}
