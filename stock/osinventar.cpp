// The stock-taking screen: its controls, their keys and the screen's life. The depot and the
// product filters are in osinventar_filtru.cpp, the save and the load in osinventar_salvare.cpp,
// the print in osinventar_tiparire.cpp.
#include "stock/osinventar.h"


#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"
#include "shell/salvare.h"
#include "shell/asteptareanulabila.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/stoc.h"
#include "stock/stocscriptic.h"

#include <QTimer>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListBox;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace stock {

namespace {

constexpr quint32 Negru = 0x000000;

// Handed out by reference, so the writes to InModificare in Form_Load and Form_Unload change the
// session's own context, which other screens read too.
ContextDocument &ctx() { return ModulSubrutine::Context(); }

// Forward keys for the buttons of the save frame. Return is left out on purpose of the test: on a
// button it matches neither this nor inapoi, so the key handler leaves it untouched for the button
// itself.
bool inainte(int k, int s)
{
    return k == vbKey::Down || (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Right;
}

// The mirror of inainte. Tab belongs to one or the other by the Shift bit alone, so no key can
// satisfy both, and Ctrl held with Tab does not change the direction.
bool inapoi(int k, int s)
{
    return k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask)) || k == vbKey::Left;
}

}  // namespace

// Sets up only what outlives a load: the three arrays and the form's own properties. The controls
// themselves are built by createControls at each load.
OSInventar::OSInventar() : Forma(QStringLiteral("OSInventar"))
{
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    setCaption(QStringLiteral("Inventar"));
    setBackColor(Negru);
    // With key preview on, the form's Form_KeyDown sees a key before the control that holds the
    // focus, which is what lets F2 work from any box, list or button.
    setKeyPreview(true);
}

// Builds the whole screen and joins its events. The three frames for the filter, the save and the
// wait lie over the grid and start hidden; later steps show them in turn. Widgets made without
// being kept in a member belong to their Qt parent, which deletes them. The index given to each
// array element matters, because the handlers below reach neighbours and matching labels by
// number.
void OSInventar::createControls(QWidget *host)
{
    // Arrays made anew with this load's controls: the handlers joined below would otherwise
    // pile up from one load to the next and run once more per load.
    platform::forms::makeAnew(txt, this);
    platform::forms::makeAnew(cmd, this);
    platform::forms::makeAnew(lbl, this);

    frmAntet = new Frame(QStringLiteral("Antet Document"), host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 11800, 800);
    (new Label(QStringLiteral("Depozit:"), frmAntet))->Move(120, 330, 900, 255);
    txtCod = new TextBox(frmAntet);
    txtCod->setObjectName(QStringLiteral("txtCod"));
    txtCod->Move(1050, 300, 4000, 315);
    (new Label(QStringLiteral("Data Document:"), frmAntet))->Move(5400, 330, 1400, 255);
    // A label rather than a picker: the date is shown here, and the user cannot type over it.
    DataInv = new Label(QString(), frmAntet);
    DataInv->setObjectName(QStringLiteral("DataInv"));
    DataInv->Move(6900, 330, 1500, 255);

    // The column captions stand above the grid, its columns lined up under them; the last one
    // ends short of the grid's right edge, where the vertical scroll bar of a long depot stands.
    const struct { const char *text; double stanga, latime; } coloane[] = {
        {"Crt", 120, 500}, {"Cod Produs", 620, 1275}, {"Denumire Produs", 1895, 2700},
        {"Stoc Scriptic", 4595, 1275}, {"Stoc Faptic", 5870, 1200}, {"Diferente", 7070, 1125},
        {"Pret Unitar", 8195, 1200}, {"Valoare  Stoc Scriptic", 9395, 2150}};
    QList<QWidget *> titluriColoane;
    // Each caption starts where the one before ends, for example 620 + 1275 = 1895. The last ends
    // at 9395 + 2150 = 11545, while the grid's right edge is 120 + 11800 = 11920, which leaves 375
    // for the scroll bar. Changing one width means moving every caption after it.
    for (const auto &c : coloane) {
        auto *t = new Label(QString::fromLatin1(c.text), host);
        t->Move(c.stanga, 900, c.latime, 255);
        titluriColoane.append(t);
    }
    LiniiInv = new platform::linegrids::GrilaLiniiNumarare(host);
    LiniiInv->setObjectName(QStringLiteral("LiniiInv"));
    LiniiInv->Move(120, 1170, 11800, 4690);
    LiniiInv->setTitluriDeasupra(titluriColoane);
    (new Label(QStringLiteral(" Pentru a cauta un produs apasati Alt + F"), host))->Move(120, 6000, 4000, 255);
    (new Label(QStringLiteral(" Pentru terminare apasati tasta ESC"), host))->Move(120, 6300, 4000, 255);
    const char *eticheteSub[] = {"Gestionar:", "Contabilitate:", "Comisie Inventariere:"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(eticheteSub[i]), host))->Move(4300, 6000 + i * 300, 1800, 255);
        // Kept in the array because label i repeats what is typed in txt(i) of the save frame,
        // through the Change handler below. The two arrays must keep the same indexes.
        lbl->add(i, new Label(QString(), host))->Move(6100, 6000 + i * 300, 2400, 255);
    }
    // Makes one caption with its amount beside it and returns the amount display, so that the
    // member can be filled later from the grid's totals. The caption ends at 8600 + 1700 = 10300,
    // exactly where the amount begins.
    auto suma = [host](const char *nume, const char *eticheta, double y) {
        (new Label(QString::fromLatin1(eticheta), host))->Move(8600, y, 1700, 255);
        auto *a = new platform::controls::AfisajSuma(host);
        a->setObjectName(QLatin1String(nume));
        a->setZecimale(2);
        a->setFormatare(QStringLiteral(" Lei"));
        a->Move(10300, y, 1600, 255);
        return a;
    };
    lblPlus = suma("lblPlus", "Plus :", 6000);
    lblMinus = suma("lblMinus", "Minus:", 6300);
    lblValStoc = suma("lblValStoc", "Valoare Totala Stoc:", 6600);

    frmFiltru = new Frame(QStringLiteral("Filtrari Produse"), host);
    frmFiltru->setObjectName(QStringLiteral("frmFiltru"));
    frmFiltru->Move(600, 1100, 10800, 4500);
    const char *titluri[] = {"Tip Produs", "Grupa Produs", "Subgrupa Produs"};
    // Addresses of the members, not copies of their values: the loop below writes through them, so
    // the members themselves point to the new lists. The three names, titles and addresses must
    // stay in the same order.
    ListBox **liste[] = {&lstTipProdus, &lstGrupa, &lstSubgrupa};
    const char *numeListe[] = {"lstTipProdus", "lstGrupa", "lstSubgrupa"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(titluri[i]), frmFiltru))->Move(200 + i * 3500, 300, 3200, 255);
        *liste[i] = new ListBox(frmFiltru);
        (*liste[i])->setObjectName(QLatin1String(numeListe[i]));
        (*liste[i])->setListStyle(ListBox::CheckBoxStyle);
        (*liste[i])->Move(200 + i * 3500, 600, 3200, 3100);
    }
    cmdOK = new CommandButton(QStringLiteral("Accepta"), frmFiltru);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->Move(3600, 3850, 1600, 420);
    cmdCancel = new CommandButton(QStringLiteral("Renunta"), frmFiltru);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->Move(5600, 3850, 1600, 420);
    frmFiltru->hide();

    frmTrans = new Frame(host);
    frmTrans->setObjectName(QStringLiteral("frmTrans"));
    frmTrans->Move(2500, 1500, 7000, 3300);
    const char *eticheteTxt[] = {"Nume Gestionar:", "Contabilitate:", "Comisie Inventariere"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(eticheteTxt[i]), frmTrans))->Move(200, 200 + i * 650, 3000, 255);
        txt->add(i, new TextBox(frmTrans))->Move(200, 450 + i * 650, 6600, 315);
    }
    // For button i, i / 2 picks the column and i % 2 the row: button 3 gets x = 200 + 3400 = 3600
    // and y = 2700. Counting up therefore runs down the left column first, then down the right
    // one.
    const char *butoane[] = {"    Salveaza si tipareste", "      Salveaza document", "Vizualizeaza document",
                             "       Revino la document"};
    // cmd(0) and cmd(2) on the upper row, cmd(1) and cmd(3) on the lower one.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(butoane[i]), frmTrans))
            ->Move(i % 2 == 0 ? 200 + (i / 2) * 3400 : 200 + (i / 2) * 3400, i % 2 == 0 ? 2200 : 2700, 3200, 420);
    frmTrans->hide();

    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->Move(4000, 2500, 4000, 1000);
    (new Label(QStringLiteral("Asteptati Va Rog !!"), frmAsteapta))->Move(300, 150, 3400, 255);
    // Sits inside the wait frame, so it can be seen only while arataAsteptarea has that frame
    // shown.
    Bar = new platform::controls::ProgressBar(frmAsteapta);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->Move(300, 500, 3400, 300);
    frmAsteapta->hide();
    // The black form writes its captions, boxes and lists green at load.

    // The depot: only a lookup pick sets it.
    connect(txtCod, &TextBox::KeyPress, this, [](int &a) {
        // The character comes by reference; writing 0 drops it before it reaches the box.
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    connect(txtCod, &TextBox::KeyDown, this, [this](int &k, int s) {
        if (k == vbKey::Escape) {
            k = 0;
            inchide();
        } else if (k == vbKey::Return || k == vbKey::Tab) {
            // Tab with or without Shift, as Enter: the box has no way back.
            (void)s;
            // Cleared before the lookup opens, so that Tab does not also move the focus on to the
            // next control.
            k = 0;
            cautaDepozit();
        }
    });
    // Dark grey while it holds the focus, black after and once the header closes.
    shell::ColoreazaFocusul(*txtCod, this);
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa})
        shell::ColoreazaFocusul(*l, this);

    // The filter lists: their check rules and keys.
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa})
        connect(l, &ListBox::ItemCheck, this, [this, l](int i) { bifa(l, i); });
    // The lists form a chain: product type, group, subgroup, then the accept button. Up and Down
    // are not touched here and stay with the list. A key that leaves the list is turned into
    // Return, not cleared, so whatever handles it afterwards no longer sees an arrow.
    connect(lstTipProdus, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right || k == vbKey::Return) {
            k = vbKey::Return;
            // No row stays current in the list being left; the boxes ticked in it are a separate
            // state.
            lstTipProdus->setListIndex(-1);
            focusLista(lstGrupa);
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    // The middle list is the one that can be left both ways, with Right or Return onward and Left
    // back.
    connect(lstGrupa, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right || k == vbKey::Return) {
            k = vbKey::Return;
            lstGrupa->setListIndex(-1);
            focusLista(lstSubgrupa);
        } else if (k == vbKey::Left) {
            k = vbKey::Return;
            lstGrupa->setListIndex(-1);
            focusLista(lstTipProdus);
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    // The end of the chain: Right has no list to go to and is left alone, and Return goes to the
    // accept button, this time with the key cleared so that it cannot act on the button as well.
    connect(lstSubgrupa, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Left) {
            k = vbKey::Return;
            lstSubgrupa->setListIndex(-1);
            focusLista(lstGrupa);
        } else if (k == vbKey::Return) {
            k = 0;
            cmdOK->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(cmdOK, &CommandButton::Click, this, [this] { Accepta(); });
    connect(cmdCancel, &CommandButton::Click, this, [this] { Renunta(); });
    // Return is not handled here, so it stays with the button; the arrows only go between the two
    // buttons.
    connect(cmdOK, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right) {
            k = 0;
            cmdCancel->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(cmdCancel, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Left) {
            k = 0;
            cmdOK->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });

    // The lines.
    using platform::linegrids::GrilaLiniiNumarare;
    // The grid does the sums and this screen only shows them. The signal gives stock, plus, minus,
    // while the screen lists plus, minus, stock; all three are doubles, so a swapped pair would
    // compile without a word.
    connect(LiniiInv, &GrilaLiniiNumarare::Totaluri, this, [this](double stoc, double plus, double minus) {
        lblValStoc->setValoare(stoc);
        lblPlus->setValoare(plus);
        lblMinus->setValoare(minus);
    });
    connect(LiniiInv, &GrilaLiniiNumarare::SfarsitLinii, this, [this](int v) {
        // The grid reports -1 when the filter left nothing to work on: the message is shown and
        // the save frame stays closed. Any other value leads on to the save.
        if (v == -1) {
            arata(QStringLiteral("Filtrare incorecta. Va rugam sa introduceti alte date"), 48, QStringLiteral("Filtrare"));
            return;
        }
        // The frame is shown and takes the focus before the grid is switched off. RevinoLaLinii
        // goes the other way round: the grid on first, then the frame hidden.
        frmTrans->show();
        (*txt)(0)->setFocus();
        LiniiInv->Activeaza(false);
    });

    // The save frame's fields and buttons.
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*lbl)(i)->setCaption((*txt)(i)->text());
        (*txt)(i)->setDataChanged(true);
    });
    shell::ColoreazaFocusul(*txt, this);
    txt->connectEach(&TextBox::KeyPress, [](int, int &a) {
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) {
        TextBox *t = (*txt)(i);
        // Left and Right leave the field only from its ends. With "abc", Right moves on when the
        // caret is at 3 but only steps through the text at 1. In an empty field both tests are
        // true, so either arrow counts as leaving.
        const bool laSfarsit = t->SelStart() >= t->text().size();
        const bool laInceput = t->SelStart() == 0;
        if (k == vbKey::Return || (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Down ||
            (k == vbKey::Right && laSfarsit)) {
            k = 0;
            if (i < 2)
                (*txt)(i + 1)->setFocus();
            else
                (*cmd)(0)->setFocus();
        } else if (k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask)) ||
                   (k == vbKey::Left && laInceput)) {
            k = 0;
            if (i == 2)
                (*txt)(1)->setFocus();
        } else if (k == vbKey::Escape) {
            // Escape here only steps back to the lines, unlike in the depot box and the filter,
            // where it closes the screen.
            k = 0;
            RevinoLaLinii();
        }
    });
    // Moves by index, not by position on the screen: Right or Down from cmd(0) goes to cmd(1)
    // below it, and from cmd(1) to cmd(2) at the top of the right column. Back from cmd(0) returns
    // to the last text field.
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) {
        if (inainte(k, s)) {
            // There is no cmd(4) to go to, so the handler leaves before the index is raised and
            // before the key is cleared.
            if (i == 3)
                return;
            k = 0;
            (*cmd)(i + 1)->setFocus();
        } else if (inapoi(k, s)) {
            k = 0;
            if (i == 0)
                (*txt)(2)->setFocus();
            else
                (*cmd)(i - 1)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            RevinoLaLinii();
        }
    });
    connect((*cmd)(0), &CommandButton::Click, this, [this] { SalveazaSiTipareste(); });
    connect((*cmd)(1), &CommandButton::Click, this, [this] { SalveazaDocument(); });
    connect((*cmd)(2), &CommandButton::Click, this, [this] { Vizualizeaza(); });
    connect((*cmd)(3), &CommandButton::Click, this, [this] { RevinoLaLinii(); });
}

// Relies on createControls having run, since it uses the buttons and the grid. The form object is
// kept from one load to the next, so the state of the last document has to be reset here.
void OSInventar::Form_Load()
{
    const auto &vizor = platform::forms::vizor();
    (*cmd)(1)->setPicture(vizor.ListImages(QStringLiteral("salveaza")));
    (*cmd)(0)->setPicture(vizor.ListImages(QStringLiteral("printeaza")));
    (*cmd)(3)->setPicture(vizor.ListImages(QStringLiteral("x")));
    (*cmd)(2)->setPicture(vizor.ListImages(QStringLiteral("vizualizeaza")));
    cmdCancel->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    cmdOK->setPicture(vizor.ListImages(QStringLiteral("accepta")));
    // The browser opens this screen from its own key handler: it is hidden now and unloaded
    // once that handler has returned, never under its own feet.
    shell::AscundeBrowserul(*this);
    ctx().InModificare = false;
    document_ = {};
    // Must follow the reset above, which would wipe it. The class is copied from the session once,
    // at load.
    document_.clasa = ctx().EcCurent;
    blocat_ = false;
    LiniiInv->setVizualizeaza(false);
    // Until the list is built the depot box is the only place to be: the depot comes from the
    // lookup's pick alone.
    LiniiInv->Activeaza(false);
}

// Only plain F2 opens the tools window; with Shift, Ctrl or Alt held the key passes on unchanged.
// It is cleared first, so the focused control does not get it too.
void OSInventar::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == vbKey::F2 && Shift == 0) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

void OSInventar::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Only an Unload called from the code gets through. Closing the window any other way is
    // cancelled, which leaves inchide as the way out.
    if (UnloadMode != platform::forms::UnloadMode::Code)
        Cancel = true;
}

// Undoes Form_Load: the session's document is emptied before the browser that was hidden at load
// comes back, so the browser does not open on a stock-taking that is already closed.
void OSInventar::Form_Unload(bool &)
{
    ctx().InModificare = false;
    blocat_ = false;
    ModulSubrutine::GolesteDocumentul();
    shell::DeschideBrowserul();
}

void OSInventar::inchide() { Unload(); }

// For notices only: it returns nothing, so a question whose answer matters cannot go through it.
void OSInventar::arata(const QString &text, int icon, const QString &titlu, int x, int y)
{
    ModulSubrutine::objMesaj().Arata(text, icon, 0, titlu, x, y);
}

void OSInventar::arataAsteptarea(bool da)
{
    frmAsteapta->setVisible(da);
    // repaint draws at once, where update would wait for the event loop. Long work started right
    // after this call on the same thread would otherwise leave the frame undrawn until it ended.
    if (da)
        frmAsteapta->repaint();
}

// Giving up the filter closes the whole screen; it does not go back to the depot box.
void OSInventar::Renunta() { inchide(); }

// Reached from Escape in the save frame and from cmd(3). The two checks run in this order, the
// second only when the first returns false; when either returns true, the grid and the frame are
// left as they are.
void OSInventar::RevinoLaLinii()
{
    // Back to a stock-taking another computer took over, or to a stored one whose changes the
    // user drops once its save was refused: out of it instead.
    if (shell::IesireDinDocumentPreluat(*this, blocat_) || shell::IesireDinModificare(*this, blocat_))
        return;
    LiniiInv->Activeaza(true);
    frmTrans->hide();
}

void inregistreazaEcranulInventar()
{
    // The shell gets a function, not a form: the instance is asked for when the screen is needed.
    shell::inregistreazaEcran(shell::numeecrane::OSInventar,
                              []() -> platform::forms::Forma & { return platform::forms::instance<OSInventar>(); });
    // "Depozite" may be another screen's list too: a pick goes to the stock-taking only when it
    // is in front, otherwise to whoever registered the list before.
    auto anterior = shell::ramuraCautare(QStringLiteral("Depozite"));
    // The earlier handler is read before this one takes its place and is copied into the lambda,
    // because the local variable is gone by the time a pick arrives. It may be empty when nobody
    // registered the list before; the pick is then dropped.
    shell::inregistreazaRamuraCautare(QStringLiteral("Depozite"), [anterior](const shell::RandAles &r) {
        auto &e = platform::forms::instance<OSInventar>();
        // Both tests are needed: the form object can exist while it is not loaded, and a loaded
        // one must not take a pick that another screen asked for.
        if (e.isLoaded() && r.ecran == &e)
            e.aleDepozitul(r.celule);
        else if (anterior)
            anterior(r);
    });
}

}  // namespace stock
