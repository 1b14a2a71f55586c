// The journal browser: layout per mode, keys and focus, the family combo and the window's side
// of the asynchronous list query. The actions on the rows are in zinregistrari_actiuni.cpp.
#include "accounting/zinregistrari.h"

#include "accounting/interogarejurnal.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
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
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/listaluni.h"
#include "shell/numeecrane.h"
#include "shell/sortaregrila.h"
#include "shell/modulsubrutine.h"

#include <QFont>
#include <QTableView>

using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::ListGridColumn;
using platform::controls::TextBox;
using platform::forms::ControlArray;
namespace vbKey = platform::forms::vbKey;
namespace Tip = accounting::TipInregistrari;

namespace {

using namespace shell::CuloareLista;

// The places of the first three entries are the numbers indexJurnal returns, and cmb_Change finds
// an entry by its text. Reordering or rewording them means changing those two as well.
const char *const Familii[] = {"JV", "JC", "OD", "Alte Incasari", "Alte Plati", "Incasari", "Plati",
                               "Prev. incasari", "Prev. plati"};

// The combo's entry of each journal mode.
int indexJurnal(int mod)
{
    switch (mod) {
    case Tip::JC: return 1;
    case Tip::JV: return 0;
    case Tip::OD: return 2;
    // No entry for this mode; ComboInapoi takes the negative value as the sign to hide the combo.
    default: return -1;
    }
}

platform::components::CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

// One column of a list's layout. A null caption hides the column. With procent 0 the width is fix
// itself; otherwise fix is first taken off the grid's width and the percentage applies to the
// rest: at a width of 18950, fix 8950 and 45 percent give 10000 * 0.45 = 4500.
struct Coloana {
    const char *caption;
    double fix;
    int procent;
    const char *format;
    int aliniere;
};

// Layout entries are matched to grid columns by position, counted from 1. Missing grid columns end
// the loop quietly, and columns beyond the layout are left as they are: the journal statement
// returns eight, the layout names seven, so RataCurs is not touched here.
void aplica(ListGrid &grid, double W, std::initializer_list<Coloana> coloane)
{
    int pozitie = 1;
    for (const Coloana &c : coloane) {
        if (pozitie > grid.Columns().Count())
            break;
        ListGridColumn &col = grid.Columns(pozitie++);
        if (c.caption)
            col.setCaption(QString::fromLatin1(c.caption));
        else
            col.setVisible(false);
        col.setWidth(c.procent ? platform::os::roundVB((W - c.fix) * c.procent / 100.0) : c.fix);
        if (c.format)
            col.setFormat(QString::fromLatin1(c.format));
        col.setTextAlignment(c.aliniere);
    }
}

}  // namespace

zInregistrari::zInregistrari()
    : Forma(QStringLiteral("zInregistrari")),
      lista_(shell::ListaAsincrona::zInregistrari, *this, [this] { Filtreaza(); })
{
    setBackColor(Negru);
    // Lets the form see a key before the control with the focus, so Form_KeyDown can handle Escape
    // from any box or button.
    setKeyPreview(true);
    // The arrays are still empty here. createControls adds their members by index, and the
    // handlers connected below receive that index.
    cmb = new ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    Label1 = new ControlArray<Label>(QStringLiteral("Label1"), this);
    cmdAction = new ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    cmb->connectEach(&ComboBox::Change, [this](int i) { cmb_Change(i); });
    cmb->connectEach(&ComboBox::KeyDown, [this](int i, int &k, int s) { cmb_KeyDown(i, k, s); });
    shell::ColoreazaFocusul(*cmb, this);
    // Selects the whole text: 999 is longer than any family name.
    cmb->connectEach(&ComboBox::GotFocus, [this](int i) {
        (*cmb)(i)->setSelStart(0);
        (*cmb)(i)->setSelLength(999);
    });
    cmdAction->connectEach(&CommandButton::Click, [this](int i) { cmdAction_Click(i); });
    cmdAction->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) { cmdAction_KeyDown(i, k, s); });
}

void zInregistrari::createControls(QWidget *host)
{
    auto eticheta = [&](int index, const char *text, double stanga) {
        Label1->add(index, shell::EtichetaFiltru(QString::fromLatin1(text), host))->Move(stanga, 240, 2000, 255);
    };
    eticheta(1, "De La", 450);
    eticheta(0, "Pina La", 1500);
    eticheta(4, "Luna", 2550);
    eticheta(2, "Explicatie", 4800);
    // Place 0 is unused, so the tables are read with the combo's own number: 1 first day, 2 last
    // day, 3 month, 4 journal family.
    const double stangaCmb[] = {0, 450, 1500, 2550, 11900};
    const double latimeCmb[] = {0, 900, 900, 2100, 2400};
    for (int i = 1; i <= 4; ++i) {
        auto *c = cmb->add(i, new ComboBox(host));
        c->setListStyle(ComboBox::DropDownList);
        c->Move(stangaCmb[i], 525, latimeCmb[i], 315);
        c->setBackColor(Negru);
        c->setForeColor(Verde);
    }
    y10 = shell::EtichetaFiltru(QStringLiteral("Jurnal"), host);
    y10->setObjectName(QStringLiteral("y10"));
    y10->Move(11900, 240, 2000, 255);

    txt = new TextBox(host);
    txt->setObjectName(QStringLiteral("txt"));
    txt->Move(4800, 525, 5500, 315);
    txt->setBackColor(Negru);
    txt->setForeColor(Verde);
    shell::ColoreazaFocusul(*txt, this);
    connect(txt, &TextBox::KeyDown, this, [this](int &k, int s) { txt_KeyDown(k, s); });
    connect(txt, &TextBox::KeyPress, this, [this](int &a) { txt_KeyPress(a); });

    cmdFiltreaza = new CommandButton(QStringLiteral("&Ok"), host);
    cmdFiltreaza->setObjectName(QStringLiteral("cmdFiltreaza"));
    cmdFiltreaza->Move(10500, 450, 1000, 450);
    connect(cmdFiltreaza, &CommandButton::Click, this, [this] { cmdFiltreaza_Click(); });
    connect(cmdFiltreaza, &CommandButton::KeyDown, this, [this](int &k, int s) { cmdFiltreaza_KeyDown(k, s); });

    Grid = new ListGrid(host);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMultiSelect(true);
    Grid->setGroupByBoxVisible(true);
    connect(Grid, &ListGrid::KeyDown, this, [this](int &k, int s) { Grid_KeyDown(k, s); });
    connect(Grid, &ListGrid::DblClick, this, [this] { DeschideDocumentul(); });
    // A header click asks the rows of SQL again in that order, behind the wait frame (ties by
    // the record's key), with the filters of the list shown.
    shell::ConecteazaAntetul(*Grid, this, [this](int coloana, int ordine) {
        // Starts from a copy of the filters behind the rows shown, so values changed in the boxes
        // but not yet confirmed with Ok do not slip into a mere re-sort.
        accounting::FiltreJurnal f = filtreAfisate_;
        f.coloanaSortare = coloana;
        f.ordineSortare = ordine;
        deschideLista(f);
    });
    connect(Grid, &ListGrid::SelectionChanged, this, [this] {
        if (Grid)
            Grid->refresh();
    });

    // Left to right 0, 1, 2, 4, 3; the exit button is put at the right edge at load.
    const char *captiuni[] = {"  Document &Nou", "  &Modifica Document", "  &Sterge Document", "  I&esire",
                              "Curs Valutar"};
    const double stanga[] = {450, 3050, 5650, 0, 8250};
    for (int i = 0; i < 5; ++i)
        cmdAction->add(i, new CommandButton(QString::fromLatin1(captiuni[i]), host))->Move(stanga[i], 0, 2500, 600);

    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::Sus, QStringLiteral("&Renunta"));
    frmAsteapta = asteptare.cadru;
    Label5 = asteptare.eticheta;
    cmdCAncelrs = asteptare.renunta;
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->Move(5000, 3000, 4800, 1500);
    frmTip->setBackColor(Negru);
    frmTip->hide();
    lblTip = new Label(QStringLiteral("Alegeti tipul de document"), frmTip);
    lblTip->setForeColor(Verde);
    lblTip->Move(240, 200, 4300, 300);
    cmdFActura = new CommandButton(QStringLiteral("&Nota "), frmTip);
    cmdFActura->setObjectName(QStringLiteral("cmdFActura"));
    cmdFActura->Move(240, 700, 2000, 500);
    cmdREtur = new CommandButton(QStringLiteral("Sto&rno"), frmTip);
    cmdREtur->setObjectName(QStringLiteral("cmdREtur"));
    cmdREtur->Move(2500, 700, 2000, 500);
    for (CommandButton *b : {cmdFActura.data(), cmdREtur.data()}) {
        // Their green or red ink is read on a black face.
        b->setBackColor(Negru);
        b->setForeColor(Verde);
        // The button is also the context object of its own connections, so they end with it.
        connect(b, &CommandButton::GotFocus, b, [b] { b->setForeColor(Rosu); });
        connect(b, &CommandButton::LostFocus, b, [b] { b->setForeColor(Verde); });
    }
    connect(cmdFActura, &CommandButton::Click, this, [this] { cmdFActura_Click(); });
    connect(cmdREtur, &CommandButton::Click, this, [this] { cmdREtur_Click(); });
    // Both buttons share one key handler; the flag tells it which of them has the focus, true for
    // cmdFActura.
    connect(cmdFActura, &CommandButton::KeyDown, this, [this](int &k, int s) { alegere_KeyDown(true, k, s); });
    connect(cmdREtur, &CommandButton::KeyDown, this, [this](int &k, int s) { alegere_KeyDown(false, k, s); });
}

// Fills and places what createControls built. The grid is sized first because the buttons are
// placed from its bottom edge, and the combos are filled before AranjeazaModul selects the family
// in them.
void zInregistrari::Form_Load()
{
    auto &main = aMdiAlba::instance();
    setCaption(QStringLiteral("Inregistrari Contabile"));
    const double latimeEcran = platform::os::screenWidthTwips();
    // The height never falls below 1000: a main window of 12000 gives 9200, one of 3000 would give
    // 200 and gets 1000.
    Grid->Move(0, 1440, latimeEcran, std::max(1000.0, main.Height() - 2800));
    auto &vizor = platform::forms::vizor();
    const char *imagini[] = {"adauga", "modifica", "sterge", "renunta"};
    for (int i = 0; i < 4; ++i)
        (*cmdAction)(i)->setPicture(vizor.ListImages(QString::fromLatin1(imagini[i])));

    ComboBox *familie = (*cmb)(4);
    {
        // Filling the combos raises no family switch: the mode is applied below.
        const QSignalBlocker b(familie);
        familie->Clear();
        for (const char *f : Familii)
            familie->AddItem(QString::fromLatin1(f));
        // No family is chosen yet; AranjeazaModul picks one for a journal mode and hides the combo
        // for the other two.
        familie->setListIndex(-1);
    }
    // The place of a month in this combo goes unchanged into the query as its month number, so the
    // order of the entries carries meaning.
    shell::UmpleLuni(*(*cmb)(3));
    shell::UmpleZilele(*(*cmb)(1));
    shell::UmpleZilele(*(*cmb)(2));
    // A Change raised by these three is ignored, as cmb_Change acts on combo 4 alone.
    for (int i = 1; i <= 3; ++i)
        (*cmb)(i)->setListIndex(0);

    const double susButoane = Grid->Top() + Grid->Height() + 150;
    for (int i = 0; i < 5; ++i)
        (*cmdAction)(i)->setTop(susButoane);
    (*cmdAction)(3)->setLeft(std::max(0.0, latimeEcran - 300 - (*cmdAction)(3)->Width()));
    centreazaMereu(frmAsteapta);

    AranjeazaModul();
    setWindowState(2);
    // Until the grid is shown, gridAratat() is false and focusDupaFiltre sends the focus to the
    // first button.
    Grid->hide();
}

bool zInregistrari::gridAratat() const { return Grid && !Grid->isHidden(); }

// ---- the mode ------------------------------------------------------------------------

void zInregistrari::AranjeazaModul()
{
    // Changes captions and visibility only; no query is started. After a journal switch the grid
    // still holds the old journal's rows until Ok is pressed, which is why the list's mode is kept
    // apart from TipGrid.
    switch (TipGrid) {
    case Tip::JC:
    case Tip::JV:
    case Tip::OD:
        (*cmb)(4)->setListIndex(indexJurnal(TipGrid));
        setCaption(TipGrid == Tip::JC ? QStringLiteral("Facturi Furnizori")
                   : TipGrid == Tip::JV ? QStringLiteral("Facturi Clienti")
                                        : QStringLiteral("Note Contabile"));
        (*cmdAction)(4)->hide();
        break;
    // In this mode the month filters the VPL column instead of a document date, hence the other
    // caption over the same combo. The family combo means nothing here and is hidden with its
    // label.
    case Tip::ListePreturi:
        (*Label1)(4)->setCaption(QStringLiteral("Valabila pana in luna:"));
        (*Label1)(4)->setLeft((*cmb)(3)->Left());
        (*Label1)(2)->setCaption(QStringLiteral("Denumire"));
        setCaption(QStringLiteral("Liste Preturi"));
        (*cmdAction)(4)->show();
        (*cmb)(4)->hide();
        y10->hide();
        break;
    case Tip::Acord:
        (*cmb)(4)->hide();
        y10->hide();
        setCaption(QStringLiteral("Plata In Acord"));
        (*cmdAction)(4)->hide();
        break;
    default:
        break;
    }
}

void zInregistrari::cmb_Change(int Index)
{
    ComboBox *familie = (*cmb)(4);
    // The day and month combos wait for Ok. A hidden family combo belongs to a mode without
    // journals, so its changes must not switch the mode.
    if (Index != 4 || !familie->isVisibleTo(host()))
        return;
    // A nonzero jurnal is a mode of this window; with 0 the entry leads to the treasury window and
    // trezorerie is the kind passed to it.
    struct Intrare {
        const char *text, *drept;
        int jurnal, trezorerie;
    };
    // The rights codes of the three journals are the ones codOptiune returns; keep the two in
    // step.
    static const Intrare intrari[] = {
        {"JV", "731", Tip::JV, 0},           {"JC", "721", Tip::JC, 0},       {"OD", "74", Tip::OD, 0},
        {"Incasari", "145", 0, 4},           {"Alte Incasari", "732", 0, 8},  {"Plati", "136", 0, 2},
        {"Alte Plati", "722", 0, 7},         {"Prev. incasari", "144", 0, 3}, {"Prev. plati", "135", 0, 1},
    };
    const QString text = familie->Text();
    for (const Intrare &i : intrari) {
        if (text != QLatin1String(i.text))
            continue;
        // Asked before TipGrid changes, so after a refusal the window still has its old mode and
        // only the combo must be put back.
        if (!ModulSubrutine::AreDrept(QString::fromLatin1(i.drept), QStringLiteral("B"))) {
            ComboInapoi();
            return;
        }
        if (i.jurnal) {
            TipGrid = i.jurnal;
            AranjeazaModul();
        } else {
            // This may unload the window, so none of its members are used afterwards.
            DeschideTrezoreria(i.trezorerie);
        }
        return;
    }
    // Reached when the text matches no entry, for example with nothing selected: the current mode
    // is applied again.
    AranjeazaModul();
}

// Puts the combo back on the current mode after a choice that was not carried out.
void zInregistrari::ComboInapoi()
{
    ComboBox *familie = (*cmb)(4);
    const int index = indexJurnal(TipGrid);
    if (index >= 0) {
        familie->setListIndex(index);
    } else {
        familie->setListIndex(0);
        familie->hide();
        y10->hide();
    }
}

void zInregistrari::DeschideTrezoreria(int tip)
{
    // The treasury window is another subsystem's: while it is not built the browser stays.
    if (!shell::ecran(shell::numeecrane::Pic)) {
        // The user has already picked the treasury entry, so the combo would otherwise name a
        // family the window does not show.
        ComboInapoi();
        return;
    }
    // This window goes before the other opens; tip is a copy and outlives it.
    Unload();
    shell::DeschideEcran(shell::numeecrane::Pic, {{shell::numeecrane::TipGrid, tip}});
}

// ---- busy and ready ---------------------------------------------------------------------

void zInregistrari::DezactiveazaComenzile()
{
    // The family combo is not in these loops, so the mode can change while a list is being read.
    // The state of cmdFiltreaza set here also tells Form_KeyDown that the window is busy.
    for (int i = 0; i < 5; ++i)
        (*cmdAction)(i)->setEnabled(false);
    for (int i = 1; i <= 3; ++i)
        (*cmb)(i)->setEnabled(false);
    cmdFiltreaza->setEnabled(false);
    txt->setEnabled(false);
    // The rows shown are the old list's until the new one comes: they are not painted again
    // (greyed, or emptied as the old reading stops) only to be painted over by the new page.
    Grid->setUpdatesEnabled(false);
    Grid->setEnabled(false);
}

void zInregistrari::ActiveazaComenzile(QWidget *foc)
{
    // Enabling comes before the focus, since Qt gives no focus to a disabled widget.
    for (int i = 0; i < 5; ++i)
        (*cmdAction)(i)->setEnabled(true);
    for (int i = 1; i <= 3; ++i)
        (*cmb)(i)->setEnabled(true);
    cmdFiltreaza->setEnabled(true);
    txt->setEnabled(true);
    Grid->setEnabled(true);
    Grid->setUpdatesEnabled(true);
    // The focus goes straight where it ends: a button crossed on the way turns red and green
    // again, each a paint of its own.
    if (foc)
        foc->setFocus();
    else
        (*cmdAction)(0)->SetFocus();
    // Hidden last: the focus has already left its cancel button, so Qt does not have to pick
    // another widget for it.
    frmAsteapta->hide();
}

// ---- the query ------------------------------------------------------------------------

void zInregistrari::cmdFiltreaza_Click()
{
    // A fresh filter has no sort column, so Ok returns to the mode's own order even after a header
    // click.
    accounting::FiltreJurnal f;
    f.mod = TipGrid;
    f.anLucru = ModulSubrutine::Sesiune().AnLucru;
    f.text = txt->Text();
    f.deLa = (*cmb)(1)->Text();
    f.panaLa = (*cmb)(2)->Text();
    // With no month selected the index is -1, which becomes 0, all months.
    f.luna = std::max(0, (*cmb)(3)->ListIndex());
    try {
        deschideLista(f);
    } catch (const platform::Eroare &e) {
        // A lost connection while starting the query: the wait ends, the list stays as it was.
        aMdiAlba::instance().CeAsincron = 0;
        ActiveazaComenzile();
        mesaj().Arata(e.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
    }
}

// Common path of the Ok button and of a header click. False means that no query was started,
// either because the mode has no statement or because the list refused to open.
bool zInregistrari::deschideLista(const accounting::FiltreJurnal &f)
{
    const auto q = accounting::construiesteInterogarea(f);
    if (q.sql.isEmpty())
        return false;
    if (!lista_.Deschide(q.sql, q.valori,
                         shell::PregatesteAsteptarea(frmAsteapta, cmdCAncelrs, Grid, [this] { DezactiveazaComenzile(); })))
        return false;
    // Stored only once the query has started; after a refusal it still describes the rows in the
    // grid. Filtreaza takes the mode and the sort mark from it.
    filtreAfisate_ = f;
    return true;
}

// Called back by lista_. It binds the rows to the grid, lays out the columns for the mode they
// were read in, and only then frees the controls.
void zInregistrari::Filtreaza()
{
    // The list works asynchronously, so its call may come when the window is no longer loaded.
    if (!isLoaded())
        return;
    if (!shell::LegaLista(lista_, *Grid, *frmAsteapta, [this] { ActiveazaComenzile(); }, (*cmb)(1), true,
                          {filtreAfisate_.coloanaSortare, filtreAfisate_.ordineSortare}))
        return;
    const double W = Grid->Width();
    // The layout is the list's own mode: a header click after a journal switch re-asks the
    // rows shown, not the new journal's.
    const int modLista = filtreAfisate_.mod;
    // Set here, with the rows already bound, whereas filtreAfisate_ changes as soon as the next
    // query starts.
    modLista_ = modLista;
    switch (modLista) {
    case Tip::JC:
    case Tip::JV:
    case Tip::OD: {
        const int L = ListGridColumn::AlignLeft, C = ListGridColumn::AlignCenter;
        const char *explicatie = modLista == Tip::JC   ? "Denumire Furnizor"
                                 : modLista == Tip::JV ? "Denumire Client"
                                                      : "Explicatie";
        // The entries follow the select list of the journal statement in construiesteInterogarea.
        // A column added there in the middle shifts the captions here, and also the numbers by
        // which a header click sorts.
        aplica(*Grid, W,
               {{"Jurnal", 800, 0, nullptr, C},
                {"Data Document", 1400, 0, "dd-mm-yyyy", C},
                {"Id ", 1500, 0, nullptr, L},
                {"Numar Document", 8950, 45, nullptr, L},
                {explicatie, 4550, 54, nullptr, L},
                {"Tip Valuta", 800, 0, nullptr, L},
                {"V", 400, 0, nullptr, C}});
        if (Grid->Columns().Count() >= 7)
            Grid->Columns(7).setColumnType(ListGridColumn::ColumnCheckBox);   // validated: yes/no
        break;
    }
    case Tip::ListePreturi:
        // The statement is SELECT * FROM LP, so these captions depend on the order of the table's
        // own columns, with the key first.
        aplica(*Grid, W,
               {{"Nr Lista", 1500, 0, nullptr, ListGridColumn::AlignLeft},
                {"Descriere ", 4050, 54, nullptr, ListGridColumn::AlignLeft},
                {"Valabila De La", 2000, 0, "dd-mm-yyyy", ListGridColumn::AlignCenter},
                {"Valabila Pana La", 2000, 0, "dd-mm-yyyy", ListGridColumn::AlignCenter}});
        break;
    case Tip::Acord:
        // The first column is the record's key: it has no caption and is hidden, but keeps its
        // place so that the positions still match the select list.
        aplica(*Grid, W,
               {{nullptr, 1500, 0, nullptr, ListGridColumn::AlignLeft},
                {"Data ", 1800, 0, "dd-mm-yyyy", ListGridColumn::AlignCenter},
                {"Articol", 4000, 32, nullptr, ListGridColumn::AlignLeft},
                {"Cantitate", 1500, 0, "#,##0.00", ListGridColumn::AlignRight},
                {"Marca", 4000, 32, nullptr, ListGridColumn::AlignLeft},
                {"Cod", 4000, 32, nullptr, ListGridColumn::AlignLeft},
                {"V", 800, 0, nullptr, ListGridColumn::AlignCenter}});
        if (Grid->Columns().Count() >= 7)
            Grid->Columns(7).setColumnType(ListGridColumn::ColumnCheckBox);   // validated: yes/no
        break;
    default:
        break;
    }
    Grid->layOutPage();
    // Turns the grid's painting on again, so it comes after the layout; earlier, the columns would
    // show for a moment with their old widths and captions.
    ActiveazaComenzile(Grid);
}

void zInregistrari::cmdCAncelrs_Click()
{
    // The button's Tag tells the list which reading to cancel. If nothing was cancelled the
    // controls stay as they are.
    if (lista_.Anuleaza(cmdCAncelrs->Tag()))
        ActiveazaComenzile();
}

// ---- keys -----------------------------------------------------------------------------

void zInregistrari::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    if (KeyCode == vbKey::Escape) {
        // The document-kind choice and the rates' frame close on their own Escape.
        if ((frmTip && frmTip->isVisibleTo(host())) || (frmC && frmC->isVisibleTo(host())))
            return;
        // Busy otherwise: Escape does nothing.
        if (!cmdFiltreaza->isEnabled()) {
            // Ok is disabled while a list is being read, so its state serves as the busy mark.
            // Zeroing the code swallows the key.
            KeyCode = 0;
            return;
        }
    }
    // Escape from any box or button asks to leave, as in every other list window.
    shell::TasteleFerestrei(KeyCode, [this] { IntoarceLaMeniu(); }, [this] { focusDupaFiltre(); });
}

void zInregistrari::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Any other kind of unload passes with Cancel as it came.
    if (shell::InchidereaPrincipalei(UnloadMode)) {
        // Closing the main window with the browser shown brings back the menu instead.
        Cancel = true;
        IntoarceLaMeniu();
    }
}

// The way down from the filter row: to the grid, or to the first button while the grid is hidden
// and cannot take the focus.
void zInregistrari::focusDupaFiltre()
{
    if (gridAratat())
        Grid->SetFocus();
    else
        (*cmdAction)(0)->SetFocus();
}

void zInregistrari::cmb_KeyDown(int Index, int &KeyCode, int Shift)
{
    ComboBox *c = (*cmb)(Index);
    // Tab moves on with or without Shift, as Enter and Right do; Left is the way back.
    (void)Shift;
    const bool inainte = KeyCode == vbKey::Return || KeyCode == vbKey::Right || KeyCode == vbKey::Tab;
    // The two ends of the list are tested first, for all four combos. Up on the first entry is
    // swallowed; Down on the last, index 8 of 9, leaves for the grid. Between them the keys are
    // left to the combo, which changes its entry.
    if (KeyCode == vbKey::Up && c->ListIndex() <= 0) {
        KeyCode = 0;
    } else if (KeyCode == vbKey::Down && c->ListIndex() >= c->ListCount() - 1) {
        KeyCode = 0;
        focusDupaFiltre();
    } else if (Index == 4) {
        // The family combo is the last stop of the row, so forward goes to the grid and Left back
        // to Ok.
        if (inainte) {
            KeyCode = 0;
            focusDupaFiltre();
        } else if (KeyCode == vbKey::Left) {
            KeyCode = 0;
            cmdFiltreaza->SetFocus();
        }
    } else if (inainte) {
        KeyCode = 0;
        // The forward path is 1, 2, 3, text, Ok, 4, grid: the text box and Ok stand between combos
        // 3 and 4 on the screen, so 3 does not lead to 4.
        if (Index < 3)
            (*cmb)(Index + 1)->SetFocus();
        else
            txt->SetFocus();
    } else if (KeyCode == vbKey::Left && Index > 1) {
        // Combos 2 and 3 step back by one. On combo 1 Left is not taken and the key passes on
        // unchanged.
        KeyCode = 0;
        (*cmb)(Index - 1)->SetFocus();
    }
}

void zInregistrari::txt_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;   // Tab with or without Shift moves on, as in the combos
    // Left and Right move between the boxes here, so they do not move the caret within the text.
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Right || KeyCode == vbKey::Tab) {
        KeyCode = 0;
        cmdFiltreaza->SetFocus();
    } else if (KeyCode == vbKey::Left) {
        KeyCode = 0;
        (*cmb)(3)->SetFocus();
    } else if (KeyCode == vbKey::Up) {
        KeyCode = 0;
    } else if (KeyCode == vbKey::Down) {
        KeyCode = 0;
        focusDupaFiltre();
    }
}

void zInregistrari::txt_KeyPress(int &KeyAscii)
{
    // The code is passed by reference, so the helper can change or drop a character before it
    // reaches the box.
    shell::RefuzaSeparatorii(KeyAscii);
}

void zInregistrari::cmdFiltreaza_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;   // Tab with or without Shift moves on, as in the combos
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        KeyCode = 0;
        // In the price list and piecework modes the family combo is hidden, so Tab or Right on Ok
        // runs the filter at once.
        if ((*cmb)(4)->isVisibleTo(host()))
            (*cmb)(4)->SetFocus();
        else
            cmdFiltreaza_Click();
    } else if (KeyCode == vbKey::Return || KeyCode == vbKey::Space) {
        // The handler runs the click itself; the key is zeroed so that the button does not press a
        // second time on it.
        KeyCode = 0;
        cmdFiltreaza_Click();
    } else if (KeyCode == vbKey::Left) {
        KeyCode = 0;
        txt->SetFocus();
    } else if (KeyCode == vbKey::Up) {
        KeyCode = 0;
    } else if (KeyCode == vbKey::Down) {
        KeyCode = 0;
        focusDupaFiltre();
    }
}

void zInregistrari::Grid_KeyDown(int &KeyCode, int Shift)
{
    const bool shift = Shift & platform::forms::ShiftMask;
    // Shift+Tab has to be tested before plain Tab, because the next branch takes Tab without
    // looking at Shift.
    if ((KeyCode == vbKey::Tab && shift) || KeyCode == vbKey::Left) {
        KeyCode = 0;
        (*cmb)(1)->SetFocus();
    } else if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        KeyCode = 0;
        (*cmdAction)(0)->SetFocus();
    } else if (KeyCode == vbKey::Return) {
        KeyCode = 0;
        DeschideDocumentul();
    } else if (KeyCode == vbKey::Delete && shift) {
        // Deleting needs Shift; Delete alone is not handled here.
        KeyCode = 0;
        StergeDocumentele();
    }
}

// The one way out, used both by Escape and by closing the main window.
void zInregistrari::IntoarceLaMeniu()
{
    shell::InapoiLaMeniu(*this, true);
}
