// The browser window: its controls, the set-up each class gives it at load, its keys and focus
// moves, the busy state, and the ways out to the menu.
#include "browser/adocgrid.h"

#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/listbox.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/forms/twips.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/listaluni.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QTimer>

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;

namespace {

using namespace shell::CuloareLista;

// The title is the label's caption and also how a click recognises the current state. The tag goes
// on the label's Tag, is matched against the saved filters when a list is reread, and doubles as
// the picture's key, except for "%", which shows picture "A".
struct StareGestiune {
    const char *titlu;
    const char *tag;
};
// The stock-transfer toggle's rows, in click order.
const StareGestiune StariGestiune[] = {
    {"Toate Documentele", "%"},
    {"Documente netransferate in gestiune", "N"},
    {"Documente transferate in gestiune", "T"},
    {"Facturi Servicii", "S"},
    {"Facturi Servicii Repartizate", "R"},
    {"Alte Facturi", "F"},
};

// There is no tag here: the title itself is the state, compared with the label's caption on a
// click and with the saved stareFactura on a reread. Rewording a title therefore changes the value
// that is matched, not just the text on screen.
struct StareFactura {
    const char *titlu;
    const char *imagine;
};
// The order is the click order. Row 0 is also the starting caption given in createControls and the
// row used when a text matches none of them.
const StareFactura StariFactura[] = {
    {"Documente transferate/nu in factura", "vazut"},
    {"Documente transferate in factura", "transferate"},
    {"Documente netransferate in factura", "ics"},
};

QPixmap imagine(const QString &cheie)
{
    return platform::forms::vizor().ListImages(cheie).pixmap(22, 22);
}

}  // namespace

// The two lifetimes matter here. The control arrays are made once, with the window object, and
// must exist before their events are connected at the end; the single controls are made later, by
// createControls. The list helper gets Filtreaza as a callback, so it can run the window's filter
// itself.
aDocGrid::aDocGrid()
    : Forma(QStringLiteral("aDocGrid")),
      lista_(shell::ListaAsincrona::aDocGrid, *this, [this] { Filtreaza(); })
{
    setBackColor(0);
    // Lets Form_KeyDown see a key before the focused control does, which is what allows it to
    // swallow Escape while the window is busy.
    setKeyPreview(true);
    // This caption stands until aplicaClasa puts the class's title in its place, so it remains on
    // screen only when the class is not found.
    setCaption(QStringLiteral("EROARE"));
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmdAction = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    conecteazaEvenimentele();
}

void aDocGrid::createControls(QWidget *host)
{
    host->setFont(QFont(QStringLiteral("Arial"), 10));
    z0 = shell::EtichetaFiltru(QStringLiteral("Luna"), host);
    z0->setObjectName(QStringLiteral("z"));
    z0->Move(330, 330);
    cmbLuna = new ComboBox(host);
    cmbLuna->setObjectName(QStringLiteral("cmbLuna"));
    cmbLuna->Move(240, 638, 2175, 405);
    // Green on black like the filter boxes; the focus colour only changes its background.
    cmbLuna->setBackColor(0);
    cmbLuna->setForeColor(Verde);

    // Each caption as wide as its box: the classes' own captions ("Denumire Furnizor", "Denumire
    // Depozit") are longer than the design's and would wrap into a second, hidden line.
    lbl->add(0, shell::EtichetaFiltru(QStringLiteral("Document:"), host))->Move(2640, 330, 1545, 300);
    lbl->add(1, shell::EtichetaFiltru(QStringLiteral("Denumire Client"), host))->Move(4440, 330, 2385, 300);
    txt->add(0, new TextBox(host))->Move(2610, 660, 1545, 360);
    txt->add(1, new TextBox(host))->Move(4410, 660, 2385, 360);
    // Green on black like the rest of the window; the focus colour is set by GotFocus.
    for (int i = 0; i < 2; ++i) {
        (*txt)(i)->setBackColor(0);
        (*txt)(i)->setForeColor(Verde);
    }
    cmdFiltreaza = new CommandButton(QStringLiteral("&Ok"), host);
    cmdFiltreaza->setObjectName(QStringLiteral("cmdFiltreaza"));
    cmdFiltreaza->Move(6900, 630, 465, 375);

    lblTransfGestiune = shell::EtichetaFiltru(QStringLiteral("Toate Documentele"), host);
    lblTransfGestiune->setObjectName(QStringLiteral("lblTransfGestiune"));
    // As wide as the room before its toggle's picture, so the longest state shows on one line.
    lblTransfGestiune->Move(7770, 270, 3345, 300);
    // Both toggles start hidden, label and picture alike; Form_Load shows them only for the
    // classes whose description asks for them.
    lblTransfGestiune->hide();
    imgTransfGestiune = new Image(host);
    imgTransfGestiune->setObjectName(QStringLiteral("imgTransfGestiune"));
    imgTransfGestiune->Move(11175, 210, 330, 330);
    imgTransfGestiune->hide();
    lblTRansferaFactura = shell::EtichetaFiltru(StariFactura[0].titlu, host);
    lblTRansferaFactura->setObjectName(QStringLiteral("lblTRansferaFactura"));
    lblTRansferaFactura->Move(7770, 690, 3345, 300);
    lblTRansferaFactura->hide();
    imgTransfFactura = new Image(host);
    imgTransfFactura->setObjectName(QStringLiteral("imgTransfFactura"));
    imgTransfFactura->Move(11175, 645, 330, 330);
    imgTransfFactura->hide();

    Grid = new ListGrid(host);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setAlternatingRowColors(true);
    Grid->setGroupByBoxVisible(true);
    QFont antet(QStringLiteral("Times New Roman"), 9);
    antet.setBold(true);
    Grid->setHeaderFont(antet);
    LinieGrid = new Line(host);
    LinieGrid->setObjectName(QStringLiteral("LinieGrid"));
    LinieGrid->setForeColor(VerdeInchis);
    LinieGrid->hide();
    LinieButoane = new Line(host);
    LinieButoane->setObjectName(QStringLiteral("LinieButoane"));
    LinieButoane->setForeColor(VerdeInchis);

    // A row's position is the button's index in cmdAction, and the rest of the window relies on
    // it: the visibility bits and captions in aplicaClasa, the pictures in Form_Load, the arrow
    // keys' walk from 0 to 5. Reordering the rows means changing all of those. Positions are in
    // twips.
    const struct {
        const char *text;
        double stanga, sus, latime;
    } butoane[] = {{"  Document &Nou", 180, 8235, 2400},       {"  &Modifica Document", 2640, 8235, 2400},
                   {"  &Sterge Document", 5100, 8235, 2400},   {"Storneaza &Document", 7560, 8235, 2400},
                   {"&Transfera in factura", 10020, 8235, 2400}, {"  I&esire", 12480, 8220, 1290}};
    // Wider than drawn at first: the captions and their pictures take more room at our font.
    for (int i = 0; i < 6; ++i)
        cmdAction->add(i, new CommandButton(QString::fromLatin1(butoane[i].text), host))
            ->Move(butoane[i].stanga, butoane[i].sus, butoane[i].latime, 375);

    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::InMijloc, QStringLiteral("&Renunta"));
    frmAsteapta = asteptare.cadru;
    Label5 = asteptare.eticheta;
    cmdCAncelrs = asteptare.renunta;

    // A panel over the grid for choosing between the two kinds of document. It stays hidden here,
    // and ActiveazaComenzile hides it again whenever the window comes back to its normal state.
    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->Move(3405, 1365, 4995, 6045);
    frmTip->hide();
    lstLp = new ListBox(frmTip);
    lstLp->setObjectName(QStringLiteral("lstLp"));
    lstLp->hide();
    lblDOc = new Label(QStringLiteral("Alegeti tipul de document"), frmTip);
    lblDOc->setObjectName(QStringLiteral("lblDOc"));
    lblDOc->setForeColor(Verde);
    lblDOc->setTextAlignment(2);
    lblDOc->Move(720, 4740, 3555, 270);
    Line1 = new Line(frmTip);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setX1(450);
    Line1->setX2(4560);
    Line1->setY1(5010);
    Line1->setY2(5010);
    cmdFActura = new CommandButton(QStringLiteral("&Factura"), frmTip);
    cmdFActura->setObjectName(QStringLiteral("cmdFActura"));
    cmdFActura->Move(420, 5280, 1575, 405);
    cmdREtur = new CommandButton(QStringLiteral("&Retur"), frmTip);
    cmdREtur->setObjectName(QStringLiteral("cmdREtur"));
    cmdREtur->Move(3030, 5280, 1575, 405);

    // Single controls are made at every load, so their events are wired here.
    connect(cmbLuna, &ComboBox::KeyDown, this, [this](int &k, int s) { cmbLuna_KeyDown(k, s); });
    shell::ColoreazaFocusul(*cmbLuna, this);
    connect(cmbLuna, &ComboBox::GotFocus, this, [this] { cmbLuna->setSelLength(int(cmbLuna->Text().size())); });
    connect(cmdFiltreaza, &CommandButton::Click, this, [this] { cmdFiltreaza_Click(); });
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });
    connect(imgTransfGestiune, &Image::MouseDown, this, [this] { imgTransfGestiune_MouseDown(); });
    connect(imgTransfFactura, &Image::MouseDown, this, [this] { imgTransfFactura_MouseDown(); });
    connect(Grid, &ListGrid::ColumnHeaderClick, this, [this](int c) { Grid_ColumnHeaderClick(c); });
    connect(Grid, &ListGrid::GroupByBoxHeaderClick, this, [this](int g) { Grid_GroupByBoxHeaderClick(g); });
    connect(Grid, &ListGrid::DblClick, this, [this] { DeschideDocumentul(); });
    connect(Grid, &ListGrid::KeyDown, this, [this](int &k, int s) { Grid_KeyDown(k, s); });
    connect(Grid, &ListGrid::SelectionChanged, this, [this] { Grid->refresh(); });
    connect(cmdFActura, &CommandButton::Click, this, [this] { cmdFActura_Click(); });
    connect(cmdREtur, &CommandButton::Click, this, [this] { cmdREtur_Click(); });
    // The two buttons share one key handler; the flag tells it which of them has the focus, true
    // for cmdFActura.
    connect(cmdFActura, &CommandButton::KeyDown, this, [this](int &k, int s) { alegere_KeyDown(true, k, s); });
    connect(cmdREtur, &CommandButton::KeyDown, this, [this](int &k, int s) { alegere_KeyDown(false, k, s); });
    for (CommandButton *b : {cmdFActura.data(), cmdREtur.data()}) {
        // Their green or red ink is read on a black face, as on the journal browser's chooser.
        b->setBackColor(Negru);
        b->setForeColor(Verde);
        // The button is captured by value and is also the sender, so the connection disappears
        // together with it when the controls are destroyed, and the pointer is not used
        // afterwards.
        connect(b, &CommandButton::GotFocus, this, [b] { b->setForeColor(Rosu); });
        connect(b, &CommandButton::LostFocus, this, [b] { b->setForeColor(Verde); });
    }
}

// The control arrays live as long as the window object; their events are wired once.
void aDocGrid::conecteazaEvenimentele()
{
    // The connection is to the array, not to its buttons: the index arrives with the signal, so
    // buttons added at a later load need no wiring of their own. Calling this method a second time
    // would run each handler twice.
    connect(cmdAction, &platform::forms::ControlArrayBase::Click, this, [this](int i) { cmdAction_Click(i); });
    connect(cmdAction, &platform::forms::ControlArrayBase::KeyDown, this,
            [this](int i, int &k, int s) { cmdAction_KeyDown(i, k, s); });
    connect(txt, &platform::forms::ControlArrayBase::KeyDown, this,
            [this](int i, int &k, int s) { txt_KeyDown(i, k, s); });
    shell::RefuzaSeparatorii(*txt, this);
    shell::ColoreazaFocusul(*txt, this);
}

void aDocGrid::Form_Load()
{
    // The class is read from the shared context once and kept, because the rest of the window's
    // life depends on it: RecitesteLista compares it with the class of the last list before
    // reopening that one.
    clasaBrowser_ = ModulSubrutine::Context().EcCurent;
    const double latimeEcran = platform::os::screenWidthTwips();
    // The width comes from the screen but the height from the main window. The grid gets that
    // height less 2500 twips for the filters and buttons, and at least 1000: a height of 12000
    // gives 9500, one of 3000 gives 1000 rather than 500.
    const double inaltime = aMdiAlba::instance().Height();

    // The grid spans the screen under the filters.
    Grid->Move(0, 1440, latimeEcran, std::max(1000.0, inaltime - 2500));
    frmAsteapta->setLeft(latimeEcran / 2 - frmAsteapta->Width() / 2);

    (*cmdAction)(0)->setPicture(platform::forms::vizor().ListImages(QStringLiteral("adauga")));
    (*cmdAction)(1)->setPicture(platform::forms::vizor().ListImages(QStringLiteral("modifica")));
    (*cmdAction)(2)->setPicture(platform::forms::vizor().ListImages(QStringLiteral("sterge")));
    (*cmdAction)(5)->setPicture(platform::forms::vizor().ListImages(QStringLiteral("renunta")));
    imgTransfGestiune->setPicture(imagine(QStringLiteral("vazut")));
    // The picture of row 0 of StariFactura, to agree with the caption createControls gave the
    // label.
    imgTransfFactura->setPicture(imagine(QStringLiteral("vazut")));

    // The result can be empty for an unknown class, hence the guards on the next two lines. The
    // case is reported further down, once the window is on screen.
    const auto clasa = browser::clasaDocument(clasaBrowser_);
    const bool gestiune = clasa && clasa->comutatorGestiune;
    const bool factura = clasa && clasa->comutatorFactura;
    lblTransfGestiune->setVisible(gestiune);
    imgTransfGestiune->setVisible(gestiune);
    lblTRansferaFactura->setVisible(factura);
    imgTransfFactura->setVisible(factura);

    shell::UmpleLuni(*cmbLuna);
    const DateSesiune &sesiune = ModulSubrutine::Sesiune();
    // Without a valid work date the year falls back to the working year, so the two are equal and
    // index 1 is chosen. With a work date of 15 May 2009, working year 2009 selects index 5, the
    // month; 2008 selects 12, and 2010 selects 13.
    const int anData = sesiune.DataLucru.isValid() ? sesiune.DataLucru.year() : sesiune.AnLucru;
    if (sesiune.AnLucru < anData)
        cmbLuna->setListIndex(12);
    else if (sesiune.AnLucru > anData)
        cmbLuna->setListIndex(13);
    else
        cmbLuna->setListIndex(sesiune.DataLucru.isValid() ? sesiune.DataLucru.month() : 1);

    setWindowState(2);
    // No list has been read yet. While the grid is hidden gridVizibil is false, and the arrow keys
    // go to the month or the buttons instead.
    Grid->hide();
    Show();

    // Measured after the window is maximised and shown, since the host has its final width only
    // then; the buttons and lines are laid out from it. The screen's width stands in when there is
    // no host.
    const double latimeFereastra = host() ? platform::forms::pixelsToTwipsX(host()->width()) : latimeEcran;
    shell::AsazaSubGrila(*cmdAction, 5, *Grid, latimeFereastra, *LinieButoane, *LinieGrid);

    if (!clasa) {
        // The menu never opens a class the browser does not list; if one arrives, the program
        // state is not to be trusted.
        platform::forms::MsgBox(QStringLiteral("Sistemul a detectat o erorare! Restartati aplicatia!"), 16,
                                QStringLiteral("Eroare"));
        platform::forms::End();
        // The return is needed even after End: the next line dereferences the class, which is
        // empty here.
        return;
    }
    aplicaClasa(*clasa);

    // The toggle starts from "all documents" at each load: caption, tag and picture are set
    // together, as puneStareGestiune does for row 0, because each of them is read or shown
    // separately.
    imgTransfGestiune->setPicture(imagine(QStringLiteral("A")));
    lblTransfGestiune->setCaption(QStringLiteral("Toate Documentele"));
    lblTransfGestiune->setTag(QStringLiteral("%"));
}

void aDocGrid::aplicaClasa(const browser::ClasaDocument &clasa)
{
    // Bit i of the mask shows button i. A mask of 39 (1 + 2 + 4 + 32) shows buttons 0, 1, 2 and 5
    // and hides 3 and 4.
    for (int i = 0; i < 6; ++i)
        (*cmdAction)(i)->setVisible(clasa.butoane & (1 << i));
    if (clasa.ec == 9 || clasa.ec == 59)
        (*cmdAction)(3)->setCaption(QStringLiteral("Storneaza &Document"));
    // Only the captions change: the buttons keep indexes 3 and 4, so the click handler receives
    // the same numbers as for other classes and has to tell the meaning from the class.
    if (clasa.ec == 160 || clasa.ec == 161) {
        (*cmdAction)(3)->setCaption(QStringLiteral("&Transfera in factura"));
        (*cmdAction)(4)->setCaption(QStringLiteral("Sterge Comenzi &Exp."));
    }
    // The order of the two moves counts. Button 2 takes button 1's place first, then button 1
    // takes button 0's; from lefts of 180, 2640 and 5100 they end at 2640 and 180. The other way
    // round both would land on 180.
    if (clasa.ec == 64) {
        // Modify and Delete close up to the left edge.
        (*cmdAction)(2)->setLeft((*cmdAction)(1)->Left());
        (*cmdAction)(1)->setLeft((*cmdAction)(0)->Left());
    }
    setCaption(clasa.titlu);
    // An empty text in the class keeps the caption from createControls.
    if (!clasa.lbl0.isEmpty())
        (*lbl)(0)->setCaption(clasa.lbl0);
    if (!clasa.lbl1.isEmpty())
        (*lbl)(1)->setCaption(clasa.lbl1);
}

QString aDocGrid::titlu() const
{
    return Caption();
}

bool aDocGrid::gridVizibil() const
{
    // Asks whether the grid itself is hidden within its host, whatever the state of the window
    // around it. The pointer is tested first because the grid exists only once the controls have
    // been made.
    return Grid && Grid->isVisibleTo(host());
}

QVariant aDocGrid::celula(int coloana) const
{
    return Grid ? Grid->Value(coloana) : QVariant();
}

// ---- busy state ---------------------------------------------------------------------------

void aDocGrid::DezactiveazaComenzile()
{
    // The wait frame's cancel button is left out, so a running list can still be stopped. The
    // disabled Document box also serves as the busy mark that Form_KeyDown tests, so it must be
    // disabled here and enabled again in ActiveazaComenzile.
    for (int i = 0; i < 6; ++i)
        (*cmdAction)(i)->setEnabled(false);
    cmdFiltreaza->setEnabled(false);
    (*txt)(1)->setEnabled(false);
    (*txt)(0)->setEnabled(false);
    cmbLuna->setEnabled(false);
    Grid->setEnabled(false);
}

void aDocGrid::ActiveazaComenzile(QWidget *foc)
{
    // Work that was started earlier can end after the window has been unloaded, when its controls
    // are no longer there to enable.
    if (!isLoaded())
        return;
    // All six are enabled, hidden ones included; visibility belongs to the class and is not
    // touched. This comes before the focus is set, because Qt does not give the focus to a
    // disabled control.
    for (int i = 0; i < 6; ++i)
        (*cmdAction)(i)->setEnabled(true);
    cmdFiltreaza->setEnabled(true);
    (*txt)(1)->setEnabled(true);
    (*txt)(0)->setEnabled(true);
    cmbLuna->setEnabled(true);
    Grid->setEnabled(true);
    // The focus goes straight where it ends: a button crossed on the way turns red and green
    // again, each a paint of its own.
    if (foc)
        foc->setFocus();
    else
        focusPrimulButon();
    // The frames are hidden after the focus has left them. Hiding a frame that holds the focus
    // makes Qt pass it on to another control, which would undo the choice made above.
    frmTip->hide();
    frmAsteapta->hide();
}

void aDocGrid::arataAsteptarea()
{
    // Emptied before each wait, so that nothing stored in the Tag during an earlier one carries
    // over.
    cmdCAncelrs->setTag(QString());
    frmAsteapta->show();
    // Paints the frame at once instead of at the next turn of the event loop, so it is seen even
    // if the caller goes straight on to long work.
    frmAsteapta->repaint();
    cmdCAncelrs->SetFocus();
}

// After a deletion the list is dropped: the user filters again to see it.
void aDocGrid::ascundeLista()
{
    Grid->hide();
    // Hiding alone would leave the grid bound to the old rows; this detaches it from them.
    Grid->setDataSource(nullptr);
}

void aDocGrid::focusPrimulButon()
{
    // Only buttons 0 and 1 are considered, so a class that leaves out bit 0 of its mask needs bit
    // 1 set for the focus to have somewhere to go.
    if ((*cmdAction)(0)->isVisibleTo(host()))
        (*cmdAction)(0)->SetFocus();
    else
        (*cmdAction)(1)->SetFocus();
}

void aDocGrid::focusGridSauLuna()
{
    if (gridVizibil())
        Grid->SetFocus();
    else
        cmbLuna->SetFocus();
}

// ---- keys -----------------------------------------------------------------------------------

void aDocGrid::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    if (KeyCode == vbKey::Escape) {
        // The document-kind choice closes on its buttons' own Escape: left to them.
        if (frmTip->isVisibleTo(host()))
            return;
        // Busy otherwise (a delete, a document opening): Escape does nothing.
        if (!(*txt)(0)->isEnabled()) {
            // Zero marks the key as used, so the focused control does not act on it either, and
            // the return keeps it from the window's general keys, which could leave the screen in
            // the middle of the work.
            KeyCode = 0;
            return;
        }
    }
    shell::TasteleFerestrei(KeyCode, [this] { paraseste(); }, [this] { (*txt)(0)->SetFocus(); });
}

void aDocGrid::cmdAction_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    // Return, Escape and F2 leave with their code intact, for the button or the window to act on.
    // Every other key reaches the end of the method and is zeroed, including those that move
    // nothing.
    switch (KeyCode) {
    case vbKey::Return:
    case vbKey::Escape:
    case vbKey::F2:
        return;
    case vbKey::Up:
        focusGridSauLuna();
        break;
    case vbKey::Left: {
        // Skips the buttons the class hides: from button 5 with 3 and 4 hidden, the focus goes to
        // 2. When nothing visible is left on that side, i reaches -1 and the focus goes up to the
        // grid, or to the month if there is no grid.
        int i = Index - 1;
        while (i >= 0 && !(*cmdAction)(i)->isVisibleTo(host()))
            --i;
        if (i >= 0)
            (*cmdAction)(i)->SetFocus();
        else
            focusGridSauLuna();
        break;
    }
    case vbKey::Right:
    case vbKey::Tab:
        // From the last button the focus goes round to the first filter. From the others it goes
        // to the next visible button, and stays put if there is none.
        if (Index == 5) {
            cmbLuna->SetFocus();
        } else {
            for (int i = Index + 1; i <= 5; ++i)
                if ((*cmdAction)(i)->isVisibleTo(host())) {
                    (*cmdAction)(i)->SetFocus();
                    break;
                }
        }
        break;
    default:
        break;
    }
    KeyCode = 0;
}

void aDocGrid::cmbLuna_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    shell::TastaListaLuni(*cmbLuna, KeyCode, (*txt)(0));
}

void aDocGrid::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    TextBox *caseta = (*txt)(Index);
    switch (KeyCode) {
    case vbKey::Right:
        // Right leaves the box only with the caret at the end and nothing selected. In "FB 12" (5
        // characters) a caret at 3 just moves on, as the key code is returned unchanged; at 5 the
        // key falls through and acts like Tab.
        if (caseta->SelStart() < caseta->Text().size() || caseta->SelLength() > 0)
            return;
        [[fallthrough]];
    case vbKey::Tab:
    case vbKey::Return:
        KeyCode = 0;
        if (Index == 0)
            (*txt)(1)->SetFocus();
        else
            cmdFiltreaza->SetFocus();
        return;
    case vbKey::Left:
        // The mirror of Right: the box keeps the key until the caret is at 0 with nothing
        // selected. Then box 1 goes back to box 0, and box 0 to the month.
        if (caseta->SelStart() > 0 || caseta->SelLength() > 0)
            return;
        KeyCode = 0;
        if (Index == 1)
            (*txt)(0)->SetFocus();
        else
            cmbLuna->SetFocus();
        return;
    case vbKey::Down:
        KeyCode = 0;
        if (gridVizibil())
            Grid->SetFocus();
        else
            focusPrimulButon();
        return;
    default:
        return;
    }
}

// ---- toggles --------------------------------------------------------------------------------

namespace {

// Finds the row that matches a text, with the comparison passed in, so that one search serves both
// tables and can go by title or by tag. N is deduced from the array, so adding a row needs no
// change here.
template <class Stare, std::size_t N> int stareCurenta(const Stare (&stari)[N], bool (*este)(const Stare &, const QString &),
                                                       const QString &valoare)
{
    for (std::size_t i = 0; i < N; ++i)
        if (este(stari[i], valoare))
            return int(i);
    // No match counts as row 0, the unfiltered state in both tables, so the result can be used as
    // an index without a check.
    return 0;
}

bool gestiuneCuTitlu(const StareGestiune &s, const QString &t) { return t == QLatin1String(s.titlu); }
// Used when a saved list is restored, since its filters hold the tag; the click goes by the title
// on the label.
bool gestiuneCuTag(const StareGestiune &s, const QString &t) { return t == QLatin1String(s.tag); }
bool facturaCuTitlu(const StareFactura &s, const QString &t) { return t == QLatin1String(s.titlu); }

}  // namespace

// The index must be a valid row. Both callers ensure it, one with a remainder by the table's size,
// the other with stareCurenta, which returns a row or 0.
void aDocGrid::puneStareGestiune(int i)
{
    const StareGestiune &s = StariGestiune[i];
    lblTransfGestiune->setCaption(QString::fromLatin1(s.titlu));
    lblTransfGestiune->setTag(QString::fromLatin1(s.tag));
    // Comparing with a QLatin1String compares the characters; two plain char pointers would
    // compare addresses.
    imgTransfGestiune->setPicture(imagine(QString::fromLatin1(s.tag == QLatin1String("%") ? "A" : s.tag)));
}

void aDocGrid::puneStareFactura(int i)
{
    const StareFactura &s = StariFactura[i];
    lblTRansferaFactura->setCaption(QString::fromLatin1(s.titlu));
    imgTransfFactura->setPicture(imagine(QString::fromLatin1(s.imagine)));
}

void aDocGrid::imgTransfGestiune_MouseDown()
{
    // The state is not kept in a member: it is read back from the caption. Any code that sets the
    // caption must therefore use a title from the table, or the next click starts again from row
    // 0.
    const int curent = stareCurenta(StariGestiune, gestiuneCuTitlu, lblTransfGestiune->Caption());
    // The remainder closes the circle: after the last of the six rows, (5 + 1) % 6 is 0. The click
    // changes only the label and its picture; nothing here rereads the list.
    puneStareGestiune((curent + 1) % int(std::size(StariGestiune)));
}

void aDocGrid::imgTransfFactura_MouseDown()
{
    const int curent = stareCurenta(StariFactura, facturaCuTitlu, lblTRansferaFactura->Caption());
    puneStareFactura((curent + 1) % int(std::size(StariFactura)));
}

void aDocGrid::RecitesteLista()
{
    // Only the list this window last showed for its class and year, with the filters it had.
    const browser::FiltreLista f = filtreLista_;
    // Stops if the window is not loaded, or if the saved filters belong to another class or to a
    // year other than the one now in use: the rows would not be those the window stands for.
    if (!isLoaded() || f.ec != clasaBrowser_ || f.anLucru != ModulSubrutine::Sesiune().AnLucru)
        return;
    (*txt)(0)->setText(f.txt0);
    (*txt)(1)->setText(f.txt1);
    // The controls are put back to the saved filters before the list is reopened, so the screen
    // agrees with the rows. Anything typed since without filtering is replaced.
    cmbLuna->setListIndex(f.luna);
    puneStareGestiune(stareCurenta(StariGestiune, gestiuneCuTag, f.stareTransfer));
    puneStareFactura(stareCurenta(StariFactura, facturaCuTitlu, f.stareFactura));
    // Opened from the local copy of the filters, not from the controls, so it stays the same
    // request even if the member changes during the opening.
    deschideLista(f);
}

// ---- leaving --------------------------------------------------------------------------------

void aDocGrid::paraseste()
{
    shell::InapoiLaMeniu(*this);
}

void aDocGrid::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (shell::InchidereaPrincipalei(UnloadMode)) {
        // The program goes on: closing the frame while the browser shows brings the menu back.
        Cancel = true;
        // Leaving is put off until the close request has been dealt with, because unloading the
        // window inside its own query would pull it from under the caller. The timer is dropped if
        // the window object goes first, and isLoaded covers an unload that happened in between.
        QTimer::singleShot(0, this, [this] {
            if (isLoaded())
                paraseste();
        });
    }
}

namespace browser {

void inregistreazaEcranele()
{
    // Only the function is stored: the window's instance is asked for when the screen is opened,
    // not at registration. This has to run before anything opens the screen by its name.
    shell::inregistreazaEcran(shell::numeecrane::aDocGrid,
                              []() -> platform::forms::Forma & { return platform::forms::instance<aDocGrid>(); });
}

}  // namespace browser
