// The treasury window: its controls, the load, how a mode is applied, the family combo, the
// keys of the list, and the ways out to the menu or the journal browser.
#include "treasury/pic.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/cursvalutar.h"
#include "shell/cautare.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/listaluni.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/sortaregrila.h"
#include "treasury/moduri.h"

#include <QTimer>

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;

namespace {

using namespace shell::CuloareLista;

}  // namespace

// Makes the control arrays empty; createControls adds their elements. The arrays must exist before
// conecteazaEvenimentele, which connects to them through their pointers, and the handlers then get
// the element's index.
Pic::Pic()
    : Forma(QStringLiteral("Pic")),
      lista_(shell::ListaAsincrona::Pic, *this, [this] { Filtreaza(); })
{
    setBackColor(0);
    setKeyPreview(true);
    cmb = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    y = new platform::forms::ControlArray<Label>(QStringLiteral("y"), this);
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmdAction = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    dtaP = new platform::forms::ControlArray<DatePicker>(QStringLiteral("dtaP"), this);
    cmbP = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmbP"), this);
    txtPI = new platform::forms::ControlArray<TextBox>(QStringLiteral("txtPI"), this);
    txtXPI = new platform::forms::ControlArray<CasetaSuma>(QStringLiteral("txtXPI"), this);
    lblP = new platform::forms::ControlArray<Label>(QStringLiteral("lblP"), this);
    cmdPI = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmdPI"), this);
    cmdT = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmdT"), this);
    conecteazaEvenimentele();
    // The save reads the panel's mode and instrument through the main window's IaECPI.
    aMdiAlba::instance().setSursaSelectiePic([this] {
        aMdiAlba::SelectiePic s;
        s.TipGrid = tipGrid_;
        // Asked at the moment of the save, so it gives the current mode and instrument and not a
        // copy. The combo is read only while the window is loaded; otherwise the index is -1.
        s.IndexInstrument = isLoaded() ? (*cmbP)(0)->ListIndex() : -1;
        return s;
    });
}

bool Pic::revineDinFisa(shell::FelFisa fel) const { return fel != shell::FelFisa::Produs; }

// The box a card's result belongs to: 2 for a partner, 3 for any other kind. It is null while the
// window is not loaded, so callers must test it.
QWidget *Pic::campDupaFisa(shell::FelFisa fel) const
{
    if (!isLoaded() || !txtPI)
        return nullptr;
    return txtPI->at(fel == shell::FelFisa::Tert ? 2 : 3);
}

void Pic::createControls(QWidget *host)
{
    host->setFont(QFont(QStringLiteral("Arial"), 10));
    // The filter row, left to right, each control under its label.
    const struct {
        // The index is shared by the label and its combo, and the handlers tell the controls apart
        // by it: 0 and 1 are the day bounds, 2 the month.
        int index;
        const char *text;
        double stanga, latime;
    } filtre[] = {{0, "De La", 240, 900}, {1, "Pina La", 1230, 900}, {2, "Luna", 2220, 2175}};
    // Each caption as wide as the box under it, on one line: left to its own size it wraps
    // into a second, hidden line.
    for (const auto &f : filtre) {
        y->add(f.index, shell::EtichetaFiltru(QString::fromLatin1(f.text), host))->Move(f.stanga, 330, f.latime, 300);
        cmb->add(f.index, new ComboBox(host))->Move(f.stanga, 638, f.latime, 405);
    }
    y->add(3, shell::EtichetaFiltru(QStringLiteral("Denumire Tert"), host))->Move(4500, 330, 2800, 300);
    txt->add(0, new TextBox(host))->Move(4500, 660, 2800, 360);
    y->add(4, shell::EtichetaFiltru(QStringLiteral("Numar Document"), host))->Move(7400, 330, 1800, 300);
    txt->add(1, new TextBox(host))->Move(7400, 660, 1800, 360);
    y->add(26, shell::EtichetaFiltru(QStringLiteral("Tip Document"), host))->Move(9300, 330, 1650, 300);   // over the Ok button's column, above it
    cmb->add(3, new ComboBox(host))->Move(9300, 638, 1000, 405);
    cmdFiltreaza = new CommandButton(QStringLiteral("&Ok"), host);
    cmdFiltreaza->setObjectName(QStringLiteral("cmdFiltreaza"));
    cmdFiltreaza->Move(10400, 630, 465, 375);
    y->add(10, shell::EtichetaFiltru(QStringLiteral("Modul RC"), host))->Move(11000, 330, 1900, 300);
    cmb->add(4, new ComboBox(host))->Move(11000, 638, 1900, 405);
    // Green like the filter boxes: the focus colouring turns a combo black when it is left.
    for (ComboBox *c : cmb->elements()) {
        c->setListStyle(ComboBox::DropDownList);
        c->setBackColor(0);
        c->setForeColor(Verde);
    }
    for (int i = 0; i < 2; ++i) {
        (*txt)(i)->setBackColor(0);
        (*txt)(i)->setForeColor(Verde);
    }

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
    LinieButoane = new Line(host);
    LinieButoane->setObjectName(QStringLiteral("LinieButoane"));
    LinieButoane->setForeColor(VerdeInchis);

    // The position here is the button's index, which the pictures in Form_Load, the visibility in
    // AranjeazaModul and the cases of cmdAction_Click and cmdAction_KeyDown go by. A new button in
    // the middle would shift them all.
    const struct {
        const char *text;
        double stanga, latime;
    } butoane[] = {{"Introduce &Nou", 180, 2400},      {"  &Vizualizeaza", 2640, 2400},
                   {"  &Sterge Document", 5100, 2400}, {"&Transfera", 7560, 1695},
                   {"  I&esire", 10230, 1290}};
    for (int i = 0; i < 5; ++i)
        cmdAction->add(i, new CommandButton(QString::fromLatin1(butoane[i].text), host))
            ->Move(butoane[i].stanga, 8235, butoane[i].latime, 375);

    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::InMijloc, QStringLiteral("&Renunta"));
    frmAsteapta = asteptare.cadru;
    Label5 = asteptare.eticheta;
    cmdCAncelrs = asteptare.renunta;

    faceCampurilePanoului(host);

    // The calendar and its two buttons are children of this frame, so hiding or showing the frame
    // is enough for the whole date choice.
    fraData = new Frame(host);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setBackColor(0);
    fraData->Move(0, 0, 3900, 3600);
    fraData->hide();
    lblData = shell::EtichetaFiltru(QStringLiteral("Alegeti o data pentru document"), fraData);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->Move(180, 120, 3540, 300);
    dtaTrans = new MonthView(fraData);
    dtaTrans->setObjectName(QStringLiteral("dtaTrans"));
    dtaTrans->Move(180, 420, 3540, 2400);
    cmdT->add(0, new CommandButton(QStringLiteral("&Accepta"), fraData))->Move(300, 3000, 1500, 405);
    cmdT->add(1, new CommandButton(QStringLiteral("&Renunta"), fraData))->Move(2100, 3000, 1500, 405);

    connect(cmdFiltreaza, &CommandButton::Click, this, [this] { cmdFiltreaza_Click(); });
    connect(cmdFiltreaza, &CommandButton::KeyDown, this, [this](int &k, int s) {
        (void)s;
        // Setting the key to 0 swallows it, here and in the other key handlers. In modes 5 and 6
        // the family and instrument combos are hidden, so the focus goes past them to the first
        // day box or back to the number box.
        if (k == vbKey::Tab || k == vbKey::Right) {
            k = 0;
            if (vizibil((*cmb)(4)))
                (*cmb)(4)->SetFocus();
            else
                (*cmb)(0)->SetFocus();
        } else if (k == vbKey::Left) {
            k = 0;
            if (vizibil((*cmb)(3)))
                (*cmb)(3)->SetFocus();
            else
                (*txt)(1)->SetFocus();
        } else if (k == vbKey::Down) {
            k = 0;
            focusGridSauButon();
        }
    });
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });
    connect(Grid, &ListGrid::DblClick, this, [this] { ModificaDocumentul(); });
    // A header click asks the rows of SQL again in that order, behind the wait frame (ties by
    // the document's key), with the filters of the list shown.
    shell::ConecteazaAntetul(*Grid, this, [this](int coloana, int ordine) {
        // Starts from the filters of the last listing and not from the boxes, so text typed since
        // does not slip in with a sort. In mode 2, column 2 with order -1 makes interogareLista
        // end in "ORDER BY 2 DESC, CapPlati.Document".
        treasury::Filtre f = filtreAfisate_;
        f.coloanaSortare = coloana;
        f.ordineSortare = ordine;
        deschideLista(f);
    });
    connect(Grid, &ListGrid::KeyDown, this, [this](int &k, int s) { Grid_KeyDown(k, s); });
    connect(Grid, &ListGrid::SelectionChanged, this, [this] { Grid->refresh(); });
    // Picking a day only moves the focus to the accept button; the date is not taken until that
    // button is used.
    connect(dtaTrans, &MonthView::DateClick, this, [this](const QDate &) { (*cmdT)(0)->SetFocus(); });
    connect(dtaTrans, &MonthView::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Return || k == vbKey::Tab) {
            k = 0;
            (*cmdT)(0)->SetFocus();
        }
    });
}

// The control arrays live as long as the window object; their events are wired once.
void Pic::conecteazaEvenimentele()
{
    using platform::forms::ControlArrayBase;
    connect(cmdAction, &ControlArrayBase::Click, this, [this](int i) { cmdAction_Click(i); });
    connect(cmdAction, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int s) { cmdAction_KeyDown(i, k, s); });
    // Change also comes when code sets the list index, and pozitioneazaFamilia and the refusal
    // branch of cmb_Click count on that to run the pick handling.
    connect(cmb, &ControlArrayBase::Change, this, [this](int i) { cmb_Click(i); });
    connect(cmb, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int s) { cmb_KeyDown(i, k, s); });
    connect(txt, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int s) { txt_KeyDown(i, k, s); });
    shell::RefuzaSeparatorii(*txt, this);
    shell::RefuzaSeparatorii(*txtPI, this);
    shell::ColoreazaFocusul(*txt, this);
    shell::ColoreazaFocusul(*cmb, this);
    connect(cmdT, &ControlArrayBase::Click, this, [this](int i) { cmdT_Click(i); });
    connect(cmdT, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int) {
        // The focus goes round in a ring: calendar, accept, cancel and back to the calendar, with
        // Up and Down doing the same as Left and Right.
        if (k == vbKey::Tab || k == vbKey::Right || k == vbKey::Down) {
            k = 0;
            if (i == 0)
                (*cmdT)(1)->SetFocus();
            else
                dtaTrans->setFocus();
        } else if (k == vbKey::Left || k == vbKey::Up) {
            k = 0;
            if (i == 0)
                dtaTrans->setFocus();
            else
                (*cmdT)(0)->SetFocus();
        } else if (k != vbKey::Return && k != vbKey::Space && k != vbKey::Escape && k != vbKey::F2) {
            k = 0;
        }
    });
    connect(cmdPI, &ControlArrayBase::Click, this, [this](int i) { cmdPI_Click(i); });
    connect(cmdPI, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int) {
        // The two panel buttons and the amount box 2 form a ring. Keys other than Tab and the
        // arrows pass through untouched, unlike on the date choice's buttons.
        if (k == vbKey::Tab || k == vbKey::Right || k == vbKey::Down) {
            k = 0;
            if (i == 0)
                (*cmdPI)(1)->SetFocus();
            else
                (*txtXPI)(2)->SetFocus();
        } else if (k == vbKey::Left || k == vbKey::Up) {
            k = 0;
            if (i == 0)
                (*txtXPI)(2)->SetFocus();
            else
                (*cmdPI)(0)->SetFocus();
        }
    });
    connect(cmbP, &ControlArrayBase::Change, this, [this](int i) { cmbP_Change(i); });
    connect(cmbP, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int) { cmbP_KeyDown(i, k); });
    connect(txtPI, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int s) { txtPI_KeyDown(i, k, s); });
    connect(txtXPI, &ControlArrayBase::KeyDown, this, [this](int i, int &k, int s) { txtXPI_KeyDown(i, k, s); });
    // Each validation of amount 1 overwrites amount 2, including a value typed there earlier. The
    // flag that could refuse the value is left alone, so this handler never holds the focus in the
    // box.
    connect(txtXPI, &ControlArrayBase::Validate, this, [this](int i, bool &) {
        if (i == 1)
            (*txtXPI)(2)->setValoare((*txtXPI)(1)->Valoare());
    });
    shell::ColoreazaFocusul(*txtPI, this);
    shell::ColoreazaFocusul(*cmbP, this);
}

// Sets sizes, date limits and combo contents first, then shows the window and applies the mode
// last. The mode, tipGrid_, must therefore be set before the load.
void Pic::Form_Load()
{
    const DateSesiune &s = ModulSubrutine::Sesiune();
    aMdiAlba &main = aMdiAlba::instance();
    const double latimeEcran = platform::os::screenWidthTwips();
    const double inaltime = main.Height();
    setHeight(inaltime);
    setWidth(inaltime);
    Grid->Move(0, 1440, latimeEcran, std::max(1000.0, inaltime - 2500));
    frmAsteapta->Move(latimeEcran / 2 - frmAsteapta->Width() / 2, (inaltime - frmAsteapta->Height()) / 2);
    // The lower bound of 0 keeps the panel's top edge in view when the panel is taller than the
    // window; the plain difference would be negative.
    frmPI->Move(latimeEcran / 2 - frmPI->Width() / 2, std::max(0.0, (inaltime - frmPI->Height()) / 2));
    fraData->Move(std::max(0.0, (main.Width() - fraData->Width()) / 2), std::max(0.0, (inaltime - fraData->Height()) / 2));

    // Document dates may run through January of the year after the fiscal one: for 2020, from 1
    // January 2020 to 31 January 2021. Without a valid working date the first day of the fiscal
    // year is taken.
    const QDate minim(s.AnLucru, 1, 1);
    const QDate maxim(s.AnLucru + 1, 1, 31);
    const QDate lucru = s.DataLucru.isValid() ? s.DataLucru : minim;
    (*dtaP)(0)->setMinDate(minim);
    (*dtaP)(0)->setMaxDate(maxim);
    (*dtaP)(0)->setValue(lucru);
    dtaTrans->setMinDate(minim);
    dtaTrans->setMaxDate(maxim);
    dtaTrans->setValue(lucru);

    const auto poza = [](const char *cheie) { return platform::forms::vizor().ListImages(QLatin1String(cheie)); };
    const char *const poze[] = {"adauga", "modifica", "sterge", "vazutico", "renunta"};
    for (int i = 0; i < 5; ++i)
        (*cmdAction)(i)->setPicture(poza(poze[i]));
    (*cmdPI)(0)->setPicture(poza("accepta"));
    (*cmdPI)(1)->setPicture(poza("renunta"));

    // The currencies are the exchange-rate table's columns from the third on.
    for (int i = 1; i <= 2; ++i)
        (*cmbP)(i)->AddItem(QStringLiteral("ROL"));
    // Added after "ROL", so position 0 is lei in both combos whatever the table holds. The resets
    // to index 0, here and in GolesteCampurile, depend on that.
    for (const QString &valuta : shell::ValuteTabel(main.Legatura()))
        for (int i = 1; i <= 2; ++i)
            (*cmbP)(i)->AddItem(valuta);
    (*cmbP)(1)->setListIndex(0);
    (*cmbP)(2)->setListIndex(0);

    // The position in this combo is the month number of the filter. With fiscal year 2020, a
    // working date in March 2020 selects 3 and one in January 2021 selects 13, which
    // interogareLista reads as the whole of 2021.
    shell::UmpleLuni(*(*cmb)(2));
    (*cmb)(2)->setListIndex(s.AnLucru < lucru.year() ? 13 : lucru.month());
    for (int i = 0; i < 2; ++i) {
        shell::UmpleZilele(*(*cmb)(i));
        (*cmb)(i)->setListIndex(0);
    }
    // These spellings must match those in pozitieInstrument, capitals included. A text not found
    // there, such as "OP" for "Op", gives -1 and so lists the mode without an instrument filter.
    // The empty entry uses that on purpose.
    for (const QString &t : {QString(), QStringLiteral("Cash"), QStringLiteral("Op"), QStringLiteral("CEC"),
                             QStringLiteral("BO"), QStringLiteral("OC")})
        (*cmb)(3)->AddItem(t);
    (*cmb)(3)->setListIndex(0);
    // The order is that of the classes, so a position in this combo is also the instrument's
    // offset within its block of five.
    for (const QString &t : treasury::instrumente())
        (*cmbP)(0)->AddItem(t);
    (*cmbP)(0)->setListIndex(0);

    setWindowState(2);
    Grid->hide();
    Show();

    // Measured after Show(), when the host has its real width; the screen's width stands in only
    // if there is no host.
    const double latimeFereastra = host() ? platform::forms::pixelsToTwipsX(host()->width()) : latimeEcran;
    shell::AsazaSubGrila(*cmdAction, 4, *Grid, latimeFereastra, *LinieButoane, *LinieGrid);

    // The family combo goes through the pick handling, which asks the mode's right once more
    // and applies the mode; in the correction modes it is hidden first and switches nothing.
    for (const treasury::Familie &f : treasury::familii())
        (*cmb)(4)->AddItem(f.text);
    // Hiding comes before the index is set because cmb_Click ignores a hidden combo. Were it still
    // visible, entry 0 would switch the window to mode 4, customer receipts.
    if (tipGrid_ == 5 || tipGrid_ == 6) {
        (*cmb)(4)->hide();
        (*y)(10)->hide();
        (*cmb)(4)->setListIndex(0);
    }
    // In modes 5 and 6 this returns at once, as they have no family entry, so the call to
    // AranjeazaModul after it is what sets up the window there.
    pozitioneazaFamilia();
    AranjeazaModul();
}

// The family combo set to the entry of the current mode (which runs the pick handling).
void Pic::pozitioneazaFamilia()
{
    const auto m = treasury::mod(tipGrid_);
    if (!m || m->pozitieFamilie < 0)
        return;
    // If the entry is already the selected one, setting it again would change nothing, so the pick
    // handling is called directly and the right is still checked.
    if ((*cmb)(4)->ListIndex() == m->pozitieFamilie)
        cmb_Click(4);
    else
        (*cmb)(4)->setListIndex(m->pozitieFamilie);
}

// Fits the window to tipGrid_, which must be set beforehand. It can be run again for the same
// mode, and an unknown mode leaves the window as it was.
void Pic::AranjeazaModul()
{
    const auto m = treasury::mod(tipGrid_);
    if (!m)
        return;
    setCaption(m->titlu);
    const bool instrument = tipGrid_ != 5 && tipGrid_ != 6;
    (*cmb)(3)->setVisible(instrument);
    (*y)(26)->setVisible(instrument);
    (*cmdAction)(3)->setVisible(treasury::estePrevizionare(tipGrid_));
    if (treasury::arePanou(tipGrid_))
        frmPI->setCaption(m->titlu);
    // The rows shown belong to the former mode and its columns, so they must not stay open to
    // commands that now act by the new mode.
    ascundeLista();
}

// Only the family combo acts on a pick; the other filters wait for the Ok button. The entry is
// found by its text, its right is checked, and then either the mode changes in place or the window
// gives way to the journal browser.
void Pic::cmb_Click(int Index)
{
    if (Index != 4 || !isLoaded() || !vizibil((*cmb)(4)))
        return;
    const QString text = (*cmb)(4)->Text();
    const auto &familii = treasury::familii();
    for (const treasury::Familie &f : familii) {
        if (f.text != text)
            continue;
        if (!ModulSubrutine::AreDrept(f.cod, QStringLiteral("B"))) {
            // Back to the current mode's entry, which asks its right again and hides the list.
            const auto m = treasury::mod(tipGrid_);
            // Setting the index runs this handler again for the current mode's entry. If that is
            // refused too, the index already matches and only AranjeazaModul runs, which ends the
            // recursion. From mode 2, a refused "JV" goes from entry 4 back to entry 2 and stops
            // there at the latest.
            if (m && m->pozitieFamilie >= 0) {
                if ((*cmb)(4)->ListIndex() == m->pozitieFamilie)
                    AranjeazaModul();
                else
                    (*cmb)(4)->setListIndex(m->pozitieFamilie);
            }
            return;
        }
        if (f.modTrezorerie) {
            tipGrid_ = f.modTrezorerie;
            AranjeazaModul();
        } else {
            // The journal browser opens by name once it is built; until then the window stays.
            if (!shell::ecran(shell::numeecrane::zInregistrari))
                return;
            // The entry f lives in the static list of familii(), so its journal number can still
            // be read after the window is unloaded.
            Unload();
            shell::DeschideEcran(shell::numeecrane::zInregistrari, {{shell::numeecrane::TipGrid, f.tipJurnal}});
        }
        return;
    }
    AranjeazaModul();
}

bool Pic::vizibil(QWidget *w) const
{
    // Asks whether the control would show with its host shown, so the answer does not depend on
    // the window itself being on screen. It is false for a null control and while there is no
    // host.
    return w && host() && w->isVisibleTo(host());
}

bool Pic::gridVizibil() const
{
    return vizibil(Grid);
}

QVariant Pic::celula(int coloana) const
{
    return Grid ? Grid->Value(coloana) : QVariant();
}

void Pic::ascundeLista()
{
    if (!Grid)
        return;
    // The rows are not cleared, only hidden. Visibility is the sign that there is a list to work
    // on, which the buttons under the grid test through gridVizibil before they touch a row.
    Grid->hide();
}

void Pic::focusGridSauButon()
{
    if (gridVizibil())
        Grid->SetFocus();
    else
        (*cmdAction)(0)->SetFocus();
}

// ---- shared routines --------------------------------------------------------------------------

void Pic::GolesteCampurile()
{
    // The state flags and the panel's keys are reset even when the window is not loaded; what
    // follows needs the controls. InModificare is held in the shared context and not in this
    // window, so it has to be cleared explicitly.
    ModulSubrutine::Context().InModificare = false;
    DoarVizualizare = false;
    DoarRepartitii = false;
    cheiePanou_.clear();
    if (!isLoaded())
        return;
    for (TextBox *t : txt->elements()) {
        t->setText(QString());
        t->setLocked(false);
    }
    // The tag goes together with the text, so that nothing stored with the former document's entry
    // stays behind an empty box.
    for (TextBox *t : txtPI->elements()) {
        t->setText(QString());
        t->setTag(QString());
    }
    blocheazaPanoul(false);
    // An instalment class shown for a stored forecast is not offered for new documents.
    if ((*cmbP)(0)->ListCount() > 5)
        (*cmbP)(0)->RemoveItem(5);
    // The instrument and the currencies stay valid choices: cash and lei, as at the load.
    (*cmbP)(0)->setListIndex(-1);
    (*cmbP)(0)->setListIndex(0);
    (*cmbP)(1)->setListIndex(-1);
    (*cmbP)(1)->setListIndex(0);
    (*cmbP)(2)->setListIndex(0);
    for (int i = 0; i < 3; ++i)
        (*txtXPI)(i)->setValoare(1);
    // Emptied boxes are not typed ones: Enter in an empty partner box moves on without a
    // lookup (the save still refuses it empty). The cash desk or bank keeps the mark the
    // instrument's change gave it: it must be picked again.
    for (int i : {0, 2, 3})
        (*txtPI)(i)->setDataChanged(false);
}

// A document opened for viewing only has its panel locked, not disabled: the panel's keys still
// lead from the date to "Salveaza " and "Renunta".
void Pic::blocheazaPanoul(bool blocat)
{
    for (TextBox *t : txtPI->elements())
        t->setLocked(blocat);
    for (CasetaSuma *c : txtXPI->elements())
        c->setLocked(blocat);
    for (ComboBox *c : cmbP->elements())
        c->setLocked(blocat);
    (*dtaP)(0)->setLocked(blocat);
}

// Shuts the filter row, the list and the buttons under it while another operation has the user.
// ActiveazaComenzile opens the same set again; a control added to one must be added to the other.
// The family combo, index 4, is in neither.
void Pic::DezactiveazaComenzile()
{
    for (CommandButton *b : cmdAction->elements())
        b->setEnabled(false);
    cmdFiltreaza->setEnabled(false);
    (*txt)(1)->setEnabled(false);
    (*txt)(0)->setEnabled(false);
    for (int i = 0; i <= 3; ++i)
        (*cmb)(i)->setEnabled(false);
    Grid->setEnabled(false);
}

void Pic::ActiveazaComenzile(QWidget *foc)
{
    if (!isLoaded())
        return;
    // Everything is enabled before the focus is moved, because Qt does not give the focus to a
    // disabled widget.
    for (CommandButton *b : cmdAction->elements())
        b->setEnabled(true);
    cmdFiltreaza->setEnabled(true);
    (*txt)(1)->setEnabled(true);
    (*txt)(0)->setEnabled(true);
    for (int i = 0; i <= 3; ++i)
        (*cmb)(i)->setEnabled(true);
    Grid->setEnabled(true);
    // The focus goes straight where it ends: a button crossed on the way turns red and green
    // again, each a paint of its own.
    if (foc)
        foc->setFocus();
    else
        (*cmdAction)(0)->SetFocus();
    // Hidden only after the focus has moved: hiding a frame that holds the focus would make Qt
    // choose the next widget by itself.
    frmAsteapta->hide();
}

// ---- keys -------------------------------------------------------------------------------------

void Pic::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // While an outside window holds the user, a key only brings the popup back.
    if (shell::FereastraExternaDeschisa()) {
        KeyCode = 0;
        return;
    }
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    // Reached only when no outside window is open and no list is being waited for, so one Escape
    // never answers two things at once.
    if (KeyCode == vbKey::Escape && (vizibil(frmPI) || vizibil(fraData))) {
        // The panel or the date choice open: Escape offers to drop the operation instead.
        KeyCode = 0;
        // Remembered before the question is shown, since the message takes the focus; unless the
        // answer is yes, the user goes back to the same field.
        QWidget *focus = ActiveControl();
        const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti anularea operatie curente ?"), 32,
                                                       platform::components::CutieMesaj::DaNuImplicitNu,
                                                       QStringLiteral("Iesire"), 0, 0);
        if (r == platform::components::CutieMesaj::Da) {
            // The commands are enabled first, which puts the focus on the first button, so the
            // frames hidden below no longer hold it. The fields are emptied here as well, so the
            // dropped document leaves no keys or flags for the next one.
            ActiveazaComenzile();
            GolesteCampurile();
            fraData->hide();
            frmPI->hide();
        } else if (focus) {
            focus->setFocus();
        }
        return;
    }
    shell::TasteleFerestrei(
        KeyCode,
        [this] {
            // The document in progress and the edit flag are dropped before leaving, as both are
            // kept outside this window and would otherwise outlast it.
            ModulSubrutine::GolesteDocumentul();
            ModulSubrutine::Context().InModificare = false;
            paraseste();
        },
        [this] { (*cmb)(0)->SetFocus(); });
}

// Moves the focus along the filter row: the two days, the month, the two text boxes, the
// instrument, Ok and the family combo, then down to the list or the first button. Left walks the
// same way back.
void Pic::cmb_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    ComboBox *c = (*cmb)(Index);
    switch (KeyCode) {
    case vbKey::Tab:
    case vbKey::Return:
    case vbKey::Right:
        KeyCode = 0;
        if (Index == 0)
            (*cmb)(1)->SetFocus();
        else if (Index == 1)
            (*cmb)(2)->SetFocus();
        else if (Index == 2)
            (*txt)(0)->SetFocus();
        else if (Index == 3)
            cmdFiltreaza->SetFocus();
        else
            focusGridSauButon();
        return;
    case vbKey::Left:
        KeyCode = 0;
        if (Index == 0) {
            if (vizibil((*cmb)(4)))
                (*cmb)(4)->SetFocus();
            else
                cmdFiltreaza->SetFocus();
        } else if (Index == 1 || Index == 2) {
            (*cmb)(Index - 1)->SetFocus();
        } else if (Index == 3) {
            (*txt)(1)->SetFocus();
        } else {
            cmdFiltreaza->SetFocus();
        }
        return;
    case vbKey::Down:
        // At the last entry the key is swallowed; before it, the key is left to the combo, which
        // moves the selection itself.
        if (c->ListIndex() >= c->ListCount() - 1)
            KeyCode = 0;
        return;
    case vbKey::Up:
        // Also covers an index of -1, when nothing is selected.
        if (c->ListIndex() <= 0)
            KeyCode = 0;
        return;
    default:
        return;
    }
}

void Pic::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    TextBox *caseta = (*txt)(Index);
    switch (KeyCode) {
    case vbKey::Right:
        // Right leaves the box only from the end of the text and with nothing selected. In "ABC"
        // with the caret after "A" it moves the caret as usual; after "C" it falls through and
        // acts like Tab.
        if (caseta->SelStart() < caseta->Text().size() || caseta->SelLength() > 0)
            return;
        [[fallthrough]];
    case vbKey::Tab:
    case vbKey::Return:
        KeyCode = 0;
        if (Index == 0)
            (*txt)(1)->SetFocus();
        else if (vizibil((*cmb)(3)))
            (*cmb)(3)->SetFocus();
        else
            cmdFiltreaza->SetFocus();
        return;
    case vbKey::Left:
        // The mirror of Right: only a caret at the very start, with no selection, lets the focus
        // go back.
        if (caseta->SelStart() > 0 || caseta->SelLength() > 0)
            return;
        KeyCode = 0;
        if (Index == 1)
            (*txt)(0)->SetFocus();
        else
            (*cmb)(2)->SetFocus();
        return;
    case vbKey::Down:
        KeyCode = 0;
        focusGridSauButon();
        return;
    default:
        return;
    }
}

void Pic::cmdAction_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    switch (KeyCode) {
    case vbKey::Return:
    // Left alone so that Return can press the button and Escape and F2 can keep their meaning for
    // the window.
    case vbKey::Escape:
    case vbKey::F2:
        return;
    case vbKey::Up:
        KeyCode = 0;
        if (gridVizibil())
            Grid->SetFocus();
        else
            (*cmb)(0)->SetFocus();
        return;
    case vbKey::Left: {
        KeyCode = 0;
        if (Index == 0) {
            if (gridVizibil())
                Grid->SetFocus();
            else
                (*cmb)(0)->SetFocus();
            return;
        }
        // Steps over the transfer button, which AranjeazaModul hides outside the forecast modes:
        // from button 4 the focus goes to 2 when 3 is hidden. One extra step is enough because no
        // two neighbours are hidden there.
        const int i = vizibil((*cmdAction)(Index - 1)) ? Index - 1 : Index - 2;
        (*cmdAction)(i)->SetFocus();
        return;
    }
    case vbKey::Right:
    case vbKey::Tab: {
        KeyCode = 0;
        if (Index == 4) {
            (*cmb)(0)->SetFocus();
            return;
        }
        // The same step forward: from button 2 it goes to 4 when 3 is hidden. Button 4 has
        // returned above, so the index stays within the array.
        const int i = vizibil((*cmdAction)(Index + 1)) ? Index + 1 : Index + 2;
        (*cmdAction)(i)->SetFocus();
        return;
    }
    default:
        // Other keys end here, Space included, so a button in this row is pressed from the
        // keyboard with Return.
        KeyCode = 0;
        return;
    }
}

void Pic::Grid_KeyDown(int &KeyCode, int Shift)
{
    // Shift+Tab must be tested first, as the next branch takes Tab with any modifier and would
    // send the focus forward.
    if (KeyCode == vbKey::Left || (KeyCode == vbKey::Tab && Shift == 1)) {
        (*cmb)(0)->SetFocus();
    } else if (KeyCode == vbKey::Tab || KeyCode == vbKey::Right) {
        (*cmdAction)(0)->SetFocus();
    } else if (KeyCode == vbKey::Return) {
        ModificaDocumentul();
    } else if (KeyCode == vbKey::Delete && Shift == 1) {
        // Deleting asks for Shift together with Delete, so a bare Delete in the list does nothing.
        stergeDinLista();
    } else if (KeyCode == vbKey::Escape || KeyCode == vbKey::F2) {
        // The grid hands these two keys to the form's own handler, so they follow the same order
        // of checks as elsewhere in the window.
        Form_KeyDown(KeyCode, Shift);
    }
}

void Pic::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0:
        IntroduceNou();
        return;
    case 1:
        // Viewing, deleting and transferring act on the grid's current row, so they do nothing
        // while the list is hidden, even though its old rows may still be there.
        if (gridVizibil())
            ModificaDocumentul();
        return;
    case 2:
        if (gridVizibil())
            stergeDinLista();
        return;
    case 3:
        if (gridVizibil())
            incepeTransferul();
        return;
    case 4:
        paraseste();
        return;
    default:
        return;
    }
}

// ---- leaving ----------------------------------------------------------------------------------

void Pic::paraseste()
{
    shell::InapoiLaMeniu(*this);
}

void Pic::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (shell::InchidereaPrincipalei(UnloadMode)) {
        Cancel = true;
        // The close is refused and the way back to the menu is taken from the event loop, once the
        // current close has finished. The window may have been unloaded by then, hence the second
        // check; with this as the timer's context, Qt drops the call if the object is gone.
        QTimer::singleShot(0, this, [this] {
            if (isLoaded())
                paraseste();
        });
    }
}
