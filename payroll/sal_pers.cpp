/*
 * Presents, edits and stores one employee, with the shared card base class behind the overrides.
 * construireCampuri adds the controls to indexed arrays, and those indexes tie together
 * citesteInregistrarea, which spreads a table row over the controls, valori, which gathers them
 * again, and ordineCampuri, which gives the keyboard order. Both save methods pair what valori
 * returns with ColoanePersonal by position, while dateGoale_ carries empty dates from load to
 * save. The dependants' grid has its own recordset; the default value of its hidden Cod column
 * tells whether the employee is stored, and Grid_BeforeUpdate saves the employee first when it is
 * empty.
 */
#include "payroll/sal_pers.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cursvalutar.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"

#include <QFont>

using platform::controls::CasetaSuma;
using platform::controls::CheckBox;
using platform::controls::ComboBox;
using platform::controls::DatePicker;
using platform::controls::Image;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::ListGridColumn;
using platform::controls::OptionButton;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr quint32 Verde = 0x00FF00;
constexpr quint32 Rosu = 0x0000FF;

// The pickers' value as designed; "Data Angajarii:" and "Data Contract:" show it until an
// employee is loaded.
const QDate DataProiectare(2001, 12, 13);

// The contract type is stored as this text, not as a position: rewording an entry leaves stored
// rows with the old wording, while reordering only changes which one Form_Load preselects (the
// first).
const char *const TipuriContract[] = {"Salariu Fix",  "Plata In Acord", "CM partial",   "Demintar", "Administrator",
                                      "Membru AGA",   "Tripartite",     "Asociat Unic", "Altele"};
// Stored as a position, 0 to 2, both for the employee and for the dependants in the grid, so
// reordering these entries changes the meaning of stored rows.
const char *const Invaliditati[] = {"Fara Handicap", "Invaliditate Gr I", "Invaliditate Gr II"};

// An invalid date becomes a null QVariant, which is written as NULL; a valid one is written as ISO
// text such as 2001-12-13.
QVariant dataSql(const DatePicker *d)
{
    const QDate data = d->Value().date();
    return data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant();
}

// Only the first ten characters count, so a time part is dropped: "2001-12-13T00:00:00" gives 13
// December 2001. A NULL or empty column gives an invalid date, which callers must test for.
QDate dataDin(const QVariant &v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

}  // namespace

// The control arrays have to exist before construireCampuri runs, as it adds every field to them
// by index. The caption set here also serves as the title of the error messages, through titlu().
Sal_pers::Sal_pers() : FisaMasterData(QStringLiteral("Sal_pers"))
{
    setCaption(QStringLiteral("Date Personale Angajat"));
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    txtX = new platform::forms::ControlArray<CasetaSuma>(QStringLiteral("txtX"), this);
    cmb = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    Data = new platform::forms::ControlArray<DatePicker>(QStringLiteral("Data"), this);
    opt = new platform::forms::ControlArray<OptionButton>(QStringLiteral("opt"), this);

    // The work group counts only once picked: Enter while it is typed opens the lookup.
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) {
        (void)s;
        // DataChanged on box 20 means "typed but not picked". valideaza refuses to save while it
        // is set, and citesteInregistrarea clears it after filling the box, so a loaded group
        // needs no new pick.
        if (i == 20 && k == vbKey::Return && (*txt)(20)->DataChanged()) {
            k = 0;
            deschideCautarea(QStringLiteral("SELECT Grupe , 'GRupe De Munca' FROM sal_grupe ORDER BY Grupe"), QStringLiteral("Grupe De Munca"));
        }
    });
}

// Builds both pages on top of each other, then wires the keys. The index given to each control is
// its identity in citesteInregistrarea, valori and ordineCampuri, so renumbering a field here
// means changing all three.
void Sal_pers::construireCampuri(QWidget *host)
{
    // Returns the label so that a caller can still alter it, as the "CNP:" line does with its
    // colour.
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime = 1900) {
        auto *l = new Label(text, parinte);
        l->setForeColor(Verde);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    auto caseta = [this](int i, QWidget *parinte, double stanga, double sus, double latime = 2400) {
        auto *t = txt->add(i, new TextBox(parinte));
        t->setMaxLength(50);
        t->Move(stanga, sus, latime, 315);
        return t;
    };
    // The picker starts on the design date; Form_Load then replaces it for indexes 0 to 2 only, so
    // 3 and 4 keep it.
    auto data = [this](int i, QWidget *parinte, double stanga, double sus) {
        auto *d = Data->add(i, new DatePicker(parinte));
        d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        d->setValue(DataProiectare);
        d->Move(stanga, sus, 1600, 315);
        return d;
    };
    // `unitate` is the text passed as the box's format, such as " luni" or " h/zi"; the salary
    // passes none because its currency has a list of its own.
    auto suma = [this](int i, QWidget *parinte, double stanga, double sus, const QString &unitate) {
        auto *c = txtX->add(i, new CasetaSuma(parinte));
        c->setZecimale(2);
        c->setFormatare(unitate);
        c->Move(stanga, sus, 1800, 315);
        return c;
    };

    // The top strip: the code and "Inactiv".
    eticheta(QStringLiteral("Marca:"), fraSus, 120, 150, 900);
    txtCodProdus = new TextBox(fraSus);
    txtCodProdus->setObjectName(QStringLiteral("txtCodProdus"));
    txtCodProdus->setMaxLength(50);
    txtCodProdus->Move(1100, 120, 2000, 315);
    chk = new CheckBox(fraSus);
    chk->setObjectName(QStringLiteral("chk"));
    // "Inactiv" stands outside the field flow, which goes from the code to "Nume:": Alt+T
    // ticks it from any field (an employee who leaves is marked from the keyboard too), and the
    // focus stays where it was, so the flow is unchanged.
    chk->setText(QStringLiteral("Inac&tiv"));
    // With click focus only, Qt's own Tab order skips the box; ordineCampuri leaves it out as
    // well.
    chk->setFocusPolicy(Qt::ClickFocus);
    chk->Move(3600, 120, 1500, 315);

    // Page 1: personal data. Two columns.
    const double c1 = 120, v1 = 1900, c2 = 4600, v2 = 6400;
    eticheta(QStringLiteral("Nume:"), fraInfGenerale, c1, 150);
    caseta(0, fraInfGenerale, v1, 120);
    eticheta(QStringLiteral("Prenume:"), fraInfGenerale, c1, 550);
    caseta(1, fraInfGenerale, v1, 520);
    eticheta(QStringLiteral("Sex:"), fraInfGenerale, c1, 950);
    opt->add(0, new OptionButton(fraInfGenerale))->Move(v1, 920, 1200, 315);
    opt->add(1, new OptionButton(fraInfGenerale))->Move(v1 + 1200, 920, 1200, 315);
    (*opt)(0)->setCaption(QStringLiteral("Masculin"));
    (*opt)(1)->setCaption(QStringLiteral("Feminin"));
    eticheta(QStringLiteral("Data Nasterii:"), fraInfGenerale, c1, 1350);
    data(0, fraInfGenerale, v1, 1320);
    eticheta(QStringLiteral("Serie BI:"), fraInfGenerale, c1, 1750);
    caseta(2, fraInfGenerale, v1, 1720, 900);
    eticheta(QStringLiteral("Numar BI:"), fraInfGenerale, c1, 2150);
    caseta(3, fraInfGenerale, v1, 2120);
    eticheta(QStringLiteral("CNP:"), fraInfGenerale, c1, 2550)->setForeColor(Rosu);
    caseta(4, fraInfGenerale, v1, 2520);
    eticheta(QStringLiteral("Eliberat:"), fraInfGenerale, c1, 2950);
    caseta(5, fraInfGenerale, v1, 2920);
    eticheta(QStringLiteral("La Data:"), fraInfGenerale, c1, 3350);
    data(1, fraInfGenerale, v1, 3320);
    const char *adresa[] = {"Strada:", "Nr:", "Bloc:", "Scara:", "Etaj:", "Apartament:", "Sector:", "Localitate:", "Telefon:"};
    // The address boxes take consecutive indexes from 6: i = 7, "Localitate:", becomes txt(13) at
    // height 120 + 7 * 400 = 2920. citesteInregistrarea, valori and ordineCampuri rely on this run
    // of 6 to 14.
    for (int i = 0; i < 9; ++i) {
        eticheta(QString::fromLatin1(adresa[i]), fraInfGenerale, c2, 150 + i * 400);
        caseta(6 + i, fraInfGenerale, v2, 120 + i * 400);
    }
    eticheta(QStringLiteral("Data Primei Angajarii:"), fraInfGenerale, c1, 3750);
    data(2, fraInfGenerale, v1, 3720);
    eticheta(QStringLiteral("Data Angajarii:"), fraInfGenerale, c1, 4150);
    data(3, fraInfGenerale, v1, 4120);
    eticheta(QStringLiteral("Functie:"), fraInfGenerale, c2, 3750);
    caseta(15, fraInfGenerale, v2, 3720);
    eticheta(QStringLiteral("Studii:"), fraInfGenerale, c2, 4150);
    caseta(16, fraInfGenerale, v2, 4120);
    eticheta(QStringLiteral("Meserie:"), fraInfGenerale, c2, 4550);
    caseta(17, fraInfGenerale, v2, 4520);
    eticheta(QStringLiteral("Departament:"), fraInfGenerale, c2, 4950);
    caseta(18, fraInfGenerale, v2, 4920);

    // Page 2: contract, pay, bank and the dependants.
    fraGruparari = new platform::controls::Frame(host);
    fraGruparari->setObjectName(QStringLiteral("fraGruparari"));
    fraGruparari->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    eticheta(QStringLiteral("Nr Contract Munca:"), fraGruparari, c1, 150);
    caseta(19, fraGruparari, v1, 120);
    eticheta(QStringLiteral("Data Contract:"), fraGruparari, c1, 550);
    data(4, fraGruparari, v1, 520);
    eticheta(QStringLiteral("Durata:"), fraGruparari, c1, 950);
    suma(0, fraGruparari, v1, 920, QStringLiteral(" luni"));
    eticheta(QStringLiteral("Contract de munca:"), fraGruparari, c1, 1350);
    cmb->add(0, new ComboBox(fraGruparari))->Move(v1, 1320, 2400, 315);
    eticheta(QStringLiteral("Grupa de munca:"), fraGruparari, c1, 1750);
    caseta(20, fraGruparari, v1, 1720);
    eticheta(QStringLiteral("Grad Invaliditate:"), fraGruparari, c1, 2150);
    cmb->add(1, new ComboBox(fraGruparari))->Move(v1, 2120, 2400, 315);
    eticheta(QStringLiteral("Observatii:"), fraGruparari, c1, 2550);
    caseta(21, fraGruparari, v1, 2520);
    eticheta(QStringLiteral("Salariu Incadrare:"), fraGruparari, c2, 150);
    suma(1, fraGruparari, v2, 120, QString());
    eticheta(QStringLiteral("Valuta:"), fraGruparari, c2, 550);
    cmb->add(2, new ComboBox(fraGruparari))->Move(v2, 520, 1800, 315);
    eticheta(QStringLiteral("Timp Lucru:"), fraGruparari, c2, 950);
    suma(2, fraGruparari, v2, 920, QStringLiteral(" h/zi"));
    const char *banca[] = {"Banca:", "Sucursala:", "Cod Card:", "Cont Card:"};
    // The bank boxes are txt(22) to txt(25) in this order, which matches the four neighbouring
    // columns Banca, Sucursala, CodCard and Cont when a row is loaded or saved.
    for (int i = 0; i < 4; ++i) {
        eticheta(QString::fromLatin1(banca[i]), fraGruparari, c2, 1350 + i * 400);
        caseta(22 + i, fraGruparari, v2, 1320 + i * 400);
    }
    for (auto *c : cmb->elements())
        c->setListStyle(2);
    eticheta(QStringLiteral("Persoane in intretinere:"), fraGruparari, c1, 3000, 3000);
    Grid = new ListGrid(fraGruparari);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->Move(c1, 3300, 9000, 2700);
    Grid->setRowHeaders(true);
    Grid->setAlternatingRowColors(true);
    QFont antet(QStringLiteral("Times New Roman"), 9);
    antet.setBold(true);
    Grid->setHeaderFont(antet);
    Grid->setGroupByBoxVisible(false);
    Grid->setAllowAddNew(true);
    Grid->setAllowDelete(true);
    // Runs before a grid row is written, the one moment at which an employee not stored yet can
    // still be saved ahead of the dependant.
    connect(Grid, &ListGrid::BeforeUpdate, this, [this](bool &cancel) { Grid_BeforeUpdate(cancel); });
    // A stored dependant goes at once with its row: Delete asks first, as every delete does.
    connect(Grid, &ListGrid::BeforeDelete, this,
            [](bool &cancel) { cancel = !platform::components::confirmaStergerea(ModulSubrutine::objMesaj()); });
    // The grid keeps its arrows and Enter for its rows; Tab and Shift+Tab leave it.
    connect(Grid, &ListGrid::KeyDown, this, [this](int &k, int s) {
        if (k == vbKey::Tab)
            pasCamp(Grid, k, s);
    });

    // The page switch under the button column: its arrow points to the other page, which its
    // label names; a click on either shows that page.
    imgPaginaInapoi = new Image(host);
    imgPaginaInapoi->setObjectName(QStringLiteral("imgPaginaInapoi"));
    imgPaginaInapoi->Move(480, 7350, 480, 480);
    lblPaginaInapoi = new Label(QStringLiteral("Pagina 2"), host);
    lblPaginaInapoi->setObjectName(QStringLiteral("lblPaginaInapoi"));
    lblPaginaInapoi->setForeColor(Verde);
    lblPaginaInapoi->Move(300, 7860, 1200, 255);
    // The label's caption doubles as the state of the switch: it names the page to go to, so
    // "Pagina 1" leads to page 0 and any other text to page 1. Changing the captions in
    // ArataPagina without changing this test breaks the switch.
    const auto comuta = [this] {
        schimbaPagina([this] { ArataPagina(lblPaginaInapoi->Caption() == QLatin1String("Pagina 1") ? 0 : 1); });
    };
    connect(lblPaginaInapoi, &Label::Click, this, comuta);
    connect(imgPaginaInapoi, &Image::Click, this, comuta);

    // The code box: no apostrophe, semicolon, comma or blank; it never moves back.
    connect(txtCodProdus, &TextBox::KeyPress, this, [](int &a) {
        if (a == '\'' || a == ';' || a == ',' || a == ' ')
            a = 0;
    });
    shell::ColoreazaFocusul(*txtCodProdus, this);
    connect(txtCodProdus, &TextBox::KeyDown, this, [this](int &k, int s) {
        const bool shift = s & platform::forms::ShiftMask;
        // Setting k to 0 swallows the key, so neither the box nor a later handler acts on it.
        if (k == vbKey::Left || k == vbKey::Up || (k == vbKey::Tab && shift)) {
            k = 0;
            return;
        }
        // Right leaves the box only when the caret stands after the last character; before that it
        // keeps moving through the text. With 5 characters typed, it leaves at SelStart 5.
        if (k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down ||
            (k == vbKey::Right && txtCodProdus->SelStart() == txtCodProdus->Text().size())) {
            k = 0;
            // The target depends on the page in view: "Nume:" on page 1, the contract type list on
            // page 2. The casts give both branches of the conditional one common type.
            mutaFocus(paginaAratata() == 0 ? static_cast<QWidget *>((*txt)(0)) : static_cast<QWidget *>((*cmb)(0)));
        }
    });
    // The wiring comes last because these loops reach only the controls already in the arrays; a
    // field added further down would get no key handling.
    for (auto *t : txt->elements())
        legaTextBox(t);
    for (auto *c : cmb->elements())
        legaCamp(c, true, false);
    for (auto *d : Data->elements())
        legaCamp(d, false, true);
    for (auto *c : txtX->elements())
        legaCamp(c, false, false);
    for (auto *o : opt->elements())
        legaCamp(o, false, false);
    connect(chk, &CheckBox::KeyDown, this, [this](int &k, int s) { pasCamp(chk, k, s); });
}

// The field flow of the lists, pickers, numeric boxes and option buttons: lists take Up and
// Down for their entries, pickers move only on Enter and Tab.
void Sal_pers::legaCamp(QWidget *camp, bool lista, bool data)
{
    // One handler serves all four kinds of control. Returning without touching k leaves the key to
    // the control itself, while setting k to 0 consumes it.
    auto pas = [this, camp, lista, data](int &k, int s) {
        if ((lista || data) && (k == vbKey::Up || k == vbKey::Down))
            return;
        // Left and Right stay with the picker too, so only Enter and Tab get past this point for a
        // date.
        if (data && (k == vbKey::Left || k == vbKey::Right))
            return;
        // The option buttons and "Data Nasterii:" keep their own neighbours.
        const bool inapoi = k == vbKey::Up || k == vbKey::Left || (k == vbKey::Tab && (s & platform::forms::ShiftMask));
        // Both buttons act as one stop: from either, backwards leads to "Prenume:" and forwards to
        // "Data Nasterii:". They need this branch because ordineCampuri lists only the first
        // button, so the second has no place in the general order.
        if (camp == (*opt)(0) || camp == (*opt)(1)) {
            if (k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down || k == vbKey::Right || inapoi) {
                k = 0;
                mutaFocus(inapoi ? static_cast<QWidget *>((*txt)(1)) : static_cast<QWidget *>((*Data)(0)));
            }
            return;
        }
        // Pickers have already returned for the arrow keys, so in practice only Shift+Tab arrives
        // here as a backward step. It goes to the second option button, which the general order
        // does not contain.
        if (camp == (*Data)(0) && inapoi) {
            k = 0;
            mutaFocus((*opt)(1));
            return;
        }
        pasCamp(camp, k, s);
    };
    // KeyDown is a separate signal of each control class, not of QWidget, so the concrete type has
    // to be found before connecting. A widget of any other type would be left unconnected without
    // notice.
    if (auto *c = qobject_cast<ComboBox *>(camp)) {
        connect(c, &ComboBox::KeyDown, this, pas);
        shell::ColoreazaFocusul(*c, this);
    } else if (auto *d = qobject_cast<DatePicker *>(camp)) {
        connect(d, &DatePicker::KeyDown, this, pas);
    } else if (auto *x = qobject_cast<CasetaSuma *>(camp)) {
        connect(x, &CasetaSuma::KeyDown, this, pas);
    } else if (auto *o = qobject_cast<OptionButton *>(camp)) {
        connect(o, &OptionButton::KeyDown, this, pas);
    }
}

// Fills the lists and sets the starting values. The lists are cleared first so that a repeated
// load does not double their entries.
void Sal_pers::Form_Load()
{
    for (auto *c : cmb->elements())
        c->Clear();
    for (const char *t : TipuriContract)
        (*cmb)(0)->AddItem(QString::fromLatin1(t));
    for (const char *t : Invaliditati)
        (*cmb)(1)->AddItem(QString::fromLatin1(t));
    (*cmb)(2)->AddItem(QStringLiteral("ROL"));
    for (const QString &valuta : shell::ValuteTabel(aMdiAlba::instance().Legatura()))
        (*cmb)(2)->AddItem(valuta);
    // Selecting comes after filling, since index 0 needs an entry to point to. The starting
    // choices are "Salariu Fix", "Fara Handicap" and "ROL".
    for (auto *c : cmb->elements())
        c->setListIndex(0);
    // Birth date, identity card date and first employment date start on the session's working
    // date.
    const QDate lucru = ModulSubrutine::Sesiune().DataLucru;
    for (int i = 0; i < 3; ++i)
        (*Data)(i)->setValue(lucru);
    (*opt)(0)->setValue(true);
    // An empty code leaves the grid's default code empty too, which marks the employee as not
    // stored.
    IncarcaIntretinuti(QString());
    ArataPagina(0);
}

void Sal_pers::Form_Unload(bool &Cancel)
{
    ModulSubrutine::GolesteDocumentul();
    // The grid lets go of the dependants' recordset before the form drops its own reference, so it
    // is not left bound to data the form has given up. The base class unloads last.
    if (Grid)
        Grid->setDataSource(nullptr);
    rsIntretinuti.reset();
    FisaMasterData::Form_Unload(Cancel);
}

// The single place where the visible frame, the page number, the switch label and its picture
// change, so they stay in step. The switch label must name the other page, as the click handler
// reads its target from it.
void Sal_pers::ArataPagina(int pagina)
{
    if (pagina != 0 && pagina != 1)
        return;
    const bool unu = pagina == 0;
    fraInfGenerale->setVisible(unu);
    fraGruparari->setVisible(!unu);
    lblPaginaNumar->setCaption(unu ? QStringLiteral("Pagina 1") : QStringLiteral("Pagina 2"));
    lblPaginaInapoi->setCaption(unu ? QStringLiteral("Pagina 2") : QStringLiteral("Pagina 1"));
    imgPaginaInapoi->setPicture(
        platform::forms::vizor().ListImages(unu ? QStringLiteral("paginainainte") : QStringLiteral("paginainapoi")).pixmap(32, 32));
}

// isHidden reports the explicit hide state, unlike isVisible, which is also false while the window
// itself is not shown. The answer therefore holds even before the form appears. Without a second
// frame the result is 0.
int Sal_pers::paginaAratata() const { return fraGruparari && !fraGruparari->isHidden() ? 1 : 0; }

void Sal_pers::Form_KeyDown(int &KeyCode, int Shift)
{
    // Both keys are consumed even when there is no page further on, such as PageDown on page 2.
    // While the main window is disabled they go to the base class like any other key.
    if (aMdiAlba::instance().Enabled() && (KeyCode == vbKey::PageDown || KeyCode == vbKey::PageUp)) {
        if (KeyCode == vbKey::PageDown && paginaAratata() == 0)
            schimbaPagina([this] { ArataPagina(1); });
        else if (KeyCode == vbKey::PageUp && paginaAratata() == 1)
            schimbaPagina([this] { ArataPagina(0); });
        KeyCode = 0;
        return;
    }
    FisaMasterData::Form_KeyDown(KeyCode, Shift);
}

// Turns to the page that holds the field, because a control in a hidden frame cannot take the
// keyboard. This is what lets the order run from txt(18), the last field of page 1, to txt(19) on
// page 2. A field on neither page, such as the code box, changes nothing.
void Sal_pers::inainteDeFocus(QWidget *camp)
{
    if (fraGruparari->isAncestorOf(camp) && paginaAratata() == 0)
        ArataPagina(1);
    else if (fraInfGenerale->isAncestorOf(camp) && paginaAratata() == 1)
        ArataPagina(0);
}

void Sal_pers::dupaActivareCampuri(bool activ)
{
    fraGruparari->setEnabled(activ);
    // The code can be typed only for a new employee. Afterwards it is the key in the WHERE clause
    // of the update and the link to the dependants, so it has to stay as loaded.
    txtCodProdus->setLocked(ModFisa != masterdata::Mod::Nou);
    if (activ && ModFisa == masterdata::Mod::Modificare)
        ArataPagina(0);
}

// Gives the order in which the keyboard walks the fields, across both pages. A new field has to be
// placed here as well as in construireCampuri. Only the first option button appears, standing for
// the pair.
QList<QWidget *> Sal_pers::ordineCampuri() const
{
    QList<QWidget *> c;
    // In modify mode the code stays locked: the flow starts at "Nume:".
    if (ModFisa != masterdata::Mod::Modificare)
        c << txtCodProdus;
    c << (*txt)(0) << (*txt)(1) << (*opt)(0) << (*Data)(0) << (*txt)(2) << (*txt)(3) << (*txt)(4) << (*txt)(5)
      << (*Data)(1);
    for (int i = 6; i <= 14; ++i)
        c << (*txt)(i);
    // Page 1 ends with txt(18) and page 2 begins with txt(19); the indexes after that follow the
    // layout on screen and not their numbers.
    c << (*Data)(2) << (*Data)(3) << (*txt)(15) << (*txt)(16) << (*txt)(17) << (*txt)(18) << (*txt)(19) << (*Data)(4)
      << (*txtX)(0) << (*cmb)(0) << (*txt)(20) << (*cmb)(1) << (*txt)(21) << (*txtX)(1) << (*cmb)(2) << (*txtX)(2);
    for (int i = 22; i <= 25; ++i)
        c << (*txt)(i);
    // The dependants after the last field, so the keyboard reaches them (Insert adds a row).
    c << Grid << cmdAccepta << cmdRenunta;
    return c;
}

// Gives the last text box of the page in view, or null when that page's frame is disabled.
// campInainteDeAccepta in the header returns the same field, so a change here affects both.
QWidget *Sal_pers::campDupaRenunta() const
{
    if (paginaAratata() == 0)
        return fraInfGenerale->isEnabled() ? (*txt)(18) : nullptr;
    return fraGruparari->isEnabled() ? (*txt)(25) : nullptr;
}

void Sal_pers::AdaugaProdus()
{
    ArataPagina(0);
    AdaugaProdusFrame();
    txtCodProdus->SetFocus();
}

void Sal_pers::golesteCampuri()
{
    ArataPagina(0);
    // Marking the boxes as changed after emptying them matters for txt(20): a new employee cannot
    // be saved until a work group has been picked.
    for (auto *t : txt->elements()) {
        t->setText(QString());
        t->setDataChanged(true);
    }
    // Reloading with an empty code also empties the default code of new grid rows, so the first
    // dependant typed makes Grid_BeforeUpdate save the employee.
    IncarcaIntretinuti(QString());
    // No row is loaded any more, so every date on show counts as entered and valori writes it
    // instead of NULL.
    dateGoale_.fill(false);
    txtCodProdus->setText(QString());
    for (auto *c : txtX->elements())
        c->setValoare(0);
    txtCodProdus->setLocked(false);
}

void Sal_pers::PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, QString Cod)
{
    ArataPagina(0);
    PreiaCampuriFrame(std::move(pr), Cod.isEmpty() ? QVariant() : QVariant(Cod));
}

QString Sal_pers::criteriuCautare(const QVariant &cheie) const
{
    return QStringLiteral("[Cod] = '%1'").arg(cheie.toString());
}

QVariant Sal_pers::cheieAfisata() const { return txtCodProdus->Text(); }

// Relies on the code being the first column of the navigation recordset. Any query assigned to
// rsNavigare must keep Cod first, as the one in Grid_BeforeUpdate does.
QVariant Sal_pers::cheieRand() const { return rsNavigare->Fields(0).Value(); }

// Takes only the code from the navigation row and reads the full row again from the table, so the
// card shows current values. If the row is gone it reports that and returns false before any field
// has been changed.
bool Sal_pers::citesteInregistrarea()
{
    // Every load shows page 1: from the list, from Anterior and Urmator, and when a change is
    // given up on page 2.
    ArataPagina(0);
    const QString cod = rsNavigare->Fields(QStringLiteral("Cod")).Value().toString();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Cod, Nume, Prenume, DataNasterii, CNP, BIS, BINumar, Eliberat, LaData, Strada, Nr, Bloc,"
                       " Scara, Etaj, Ap, Sector, Localitate, Telefon, Observatii, Departament, Functie, GrupaMunca, Meserie,"
                       " Studii, Tip, DataAngajarii, Salariu, Valuta, Timp, Invaliditate, DataPrimeiAngajari, NrContract,"
                       " DataC, Durata, Inactiv, Sex, Banca, Sucursala, CodCard, Cont FROM sal_pers WHERE Cod = ?"),
        {cod});
    if (rs->Eof()) {
        mesaj(QStringLiteral("Codul %1 a fost deja sters").arg(cheieRand().toString()), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    // Positions follow the SELECT above, which is not the order of ColoanePersonal: Inactiv is 34
    // here but 30 there, and Sex is 35 here but 39 there.
    auto v = [&](int i) { return rs->Fields(i).Value(); };
    auto s = [&](int i) { return v(i).toString(); };
    txtCodProdus->setLocked(true);
    txtCodProdus->setText(s(0));
    // Text columns, in the order of the statement, into their boxes.
    const int casete[] = {0, 1, -1, 4, 2, 3, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 18, 15, 20, 17, 16};
    // Entry i - 1 names the box for column i: column 4, CNP, goes to txt(4), and column 5, BIS, to
    // txt(2). The -1 entries are columns 3 and 8, the dates, which puneData handles below.
    for (int i = 1; i <= 23; ++i)
        if (casete[i - 1] >= 0)
            (*txt)(casete[i - 1])->setText(s(i));
    // A picker always shows a date: one the row leaves empty keeps the date shown before, and
    // stays empty in the row unless the user sets it (see valori).
    auto puneData = [&](int camp, int coloana) {
        const QDate d = dataDin(v(coloana));
        if (d.isValid())
            (*Data)(camp)->setValue(d);
        // The change mark is cleared after the value is set, so that from here on it stands for an
        // edit by the user. Together with dateGoale_ it lets valori tell an untouched empty date
        // from a chosen one.
        dateGoale_[camp] = !d.isValid();
        (*Data)(camp)->setDataChanged(false);
    };
    puneData(0, 3);
    puneData(1, 8);
    puneData(3, 25);
    puneData(2, 30);
    puneData(4, 32);
    (*cmb)(0)->setText(s(24));
    (*txtX)(1)->setValoare(v(26).toDouble());
    (*cmb)(2)->setText(s(27));
    (*txtX)(2)->setValoare(v(28).toDouble());
    (*cmb)(1)->setListIndex(std::clamp(v(29).toInt(), 0, 2));
    (*txt)(19)->setText(s(31));
    (*txtX)(0)->setValoare(v(33).toDouble());
    chk->setValue(v(34).toInt() != 0 ? 1 : 0);
    // 0 selects "Masculin" and any other number "Feminin"; a NULL reads as 0. valori writes the
    // same 0 and 1 back.
    if (v(35).toInt() == 0)
        (*opt)(0)->setValue(true);
    else
        (*opt)(1)->setValue(true);
    for (int i = 36; i <= 39; ++i)
        (*txt)(22 + i - 36)->setText(s(i));
    (*txt)(20)->setDataChanged(false);
    // Must come after the code box is filled, because IncarcaIntretinuti takes the default code
    // for new dependants from that box.
    IncarcaIntretinuti(s(0));
    return true;
}

// Stops at the first failed check, so one message appears at a time. The code is checked only for
// a new employee, since it is locked otherwise; the work group must be picked and the salary above
// zero in both modes.
bool Sal_pers::valideaza()
{
    if (ModFisa == masterdata::Mod::Nou && txtCodProdus->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Codul  este obligatoriu!!"), txtCodProdus);
    if ((*txt)(20)->DataChanged())
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txt)(20));
    if ((*txtX)(1)->Valoare() <= 0)
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(1));
    return true;
}

// The 40 values in the order of the table's columns (the code first).
QVariantList Sal_pers::valori() const
{
    auto t = [this](int i) { return QVariant((*txt)(i)->Text().trimmed()); };
    // Hides the function of the same name, hence the `::` in the call below. A date the row left
    // empty is written back as NULL unless the user changed the picker, even though the picker
    // shows some date left from before.
    auto dataSql = [this](int camp) {
        const DatePicker *d = (*Data)(camp);
        return dateGoale_[camp] && !d->DataChanged() ? QVariant() : ::dataSql(d);
    };
    // The order must match ColoanePersonal exactly, as values are bound by position: counting from
    // 0, position 4 is CNP from txt(4) and position 5 is BIS from txt(2). With no selection,
    // ListIndex is negative and max stores 0, "Fara Handicap".
    return {txtCodProdus->Text().trimmed(), t(0), t(1), dataSql(0), t(4), t(2), t(3), t(5), dataSql(1),
            t(6), t(7), t(8), t(9), t(10), t(11), t(12), t(13), t(14), t(21), t(18), t(15), t(20), t(17), t(16),
            (*cmb)(0)->Text(), dataSql(3), (*txtX)(1)->Valoare(), (*cmb)(2)->Text(), (*txtX)(2)->Valoare(),
            std::max(0, (*cmb)(1)->ListIndex()), chk->Value() ? 1 : 0, dataSql(2), t(19), dataSql(4),
            (*txtX)(0)->Valoare(), t(22), t(23), t(24), t(25), (*opt)(0)->Value() ? 0 : 1};
}

namespace {
// Shared by insert and update. Cod has to stay first, because the update drops the first column
// and the first value together. A new column also needs a value at the same place in valori and
// one more placeholder in salveazaNou.
const char *const ColoanePersonal = "Cod, Nume, Prenume, DataNasterii, CNP, BIS, BINumar, Eliberat, LaData, Strada, Nr, Bloc,"
                                    " Scara, Etaj, Ap, Sector, Localitate, Telefon, Observatii, Departament, Functie,"
                                    " GrupaMunca, Meserie, Studii, Tip, DataAngajarii, Salariu, Valuta, Timp, Invaliditate,"
                                    " Inactiv, DataPrimeiAngajari, NrContract, DataC, Durata, Banca, Sucursala, CodCard,"
                                    " Cont, Sex";
}

// Inserts the row inside a transaction; an empty optional means success, otherwise it holds the
// error text to show. On failure the card keeps what was typed, and Grid_BeforeUpdate relies on
// the false result to hold back the dependant.
bool Sal_pers::salveazaNou()
{
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        QStringList semne;
        for (int i = 0; i < 40; ++i)
            semne << QStringLiteral("?");
        l.Execute(QStringLiteral("INSERT INTO sal_pers (%1) VALUES (%2)")
                      .arg(QLatin1String(ColoanePersonal), semne.join(QStringLiteral(", "))),
                  valori());
    });
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare !!") + *eroare, 16, 0, titlu());
        txtCodProdus->SetFocus();
        return false;
    }
    return true;
}

bool Sal_pers::salveazaModificat()
{
    // Deleted by another user meanwhile: the message, and the card stays in modify mode.
    const bool scris = scrieModificarea(
        [&](platform::db::Legatura &l, long &randuri) {
            const QStringList coloane = QString::fromLatin1(ColoanePersonal).split(QStringLiteral(", "));
            QStringList seturi;
            // Starting at 1 leaves the code out of the SET list, which gives 39 assignments.
            for (int i = 1; i < coloane.size(); ++i)
                seturi << coloane[i].trimmed() + QStringLiteral(" = ?");
            // mid(1) drops the code in the same way, leaving 39 values; the code is then appended
            // as the 40th parameter, for the WHERE clause.
            QVariantList v = valori().mid(1);
            v << txtCodProdus->Text();
            l.Execute(QStringLiteral("UPDATE sal_pers SET %1 WHERE Cod = ?").arg(seturi.join(QStringLiteral(", "))), v,
                      &randuri);
        },
        nullptr, QStringLiteral("Codul %1 a fost deja sters").arg(txtCodProdus->Text()));
    if (scris)
        ArataPagina(0);
    return scris;
}

// ---- dependants -------------------------------------------------------------------------------

void Sal_pers::IncarcaIntretinuti(const QString &Cod)
{
    if (!Grid)
        return;
    try {
        auto rs = std::make_shared<platform::db::Recordset>();
        // The query keeps idPers and Cod although both are hidden: Cod is the field that links a
        // new row to its employee. The column numbers used below depend on the order of this list.
        rs->Open(QStringLiteral("SELECT idPers, Nume, Prenume, CNP, Calitate, Invaliditate, Cod FROM sal_intretinere"
                                " WHERE Cod = ? ORDER BY idPers"),
                 {Cod}, &aMdiAlba::instance().Legatura(), platform::db::adOpenStatic, platform::db::adLockOptimistic);
        rsIntretinuti = rs;
        Grid->clearColumns();
        Grid->setDataSource(rs);
    } catch (const platform::Eroare &e) {
        // Without data there are no columns to set up, so the method drops the source and returns
        // before touching any of them.
        rsIntretinuti.reset();
        Grid->setDataSource(nullptr);
        mesaj(e.Descriere, 16, 0, titlu());
        return;
    }
    Grid->Columns(1).setVisible(false);
    const struct {
        const char *titlu;
        int latime;
        int editare;
    } coloane[] = {{"Nume", 2100, ListGridColumn::EditTextBox},
                   {"Prenume", 2100, ListGridColumn::EditTextBox},
                   {"CNP", 1500, ListGridColumn::EditTextBox},
                   {"Calitate", 1500, ListGridColumn::EditDropDown},
                   {"Invaliditate", 1500, ListGridColumn::EditDropDown}};
    for (int i = 0; i < 5; ++i) {
        auto &c = Grid->Columns(i + 2);
        c.setCaption(QString::fromLatin1(coloane[i].titlu));
        c.setWidth(coloane[i].latime);
        c.setEditType(coloane[i].editare);
        c.setMaxLength(50);
    }
    auto &calitate = Grid->Columns(5);
    calitate.ValueList().Clear();
    calitate.ValueList().Add(QStringLiteral("Sot/Sotie"), QStringLiteral("Sot/Sotie"));
    calitate.ValueList().Add(QStringLiteral("Copii <=2"), QStringLiteral("Copii <=2"));
    calitate.ValueList().Add(QStringLiteral("Copii > 2"), QStringLiteral("Copii >2"));
    calitate.ValueList().Add(QStringLiteral("Alte Persoane"), QStringLiteral("Alte Persoane"));
    calitate.setHasValueList(true);
    // Stores the position and shows the text, as the employee's own list does. New rows start at
    // 0, "Fara Handicap".
    auto &invaliditate = Grid->Columns(6);
    invaliditate.ValueList().Clear();
    for (int i = 0; i < 3; ++i)
        invaliditate.ValueList().Add(i, QString::fromLatin1(Invaliditati[i]));
    invaliditate.setHasValueList(true);
    invaliditate.setDefaultValue(0);
    auto &cod = Grid->Columns(7);
    cod.setVisible(false);
    // The parameter only decides between empty and filled; the value itself comes from the code
    // box, which must therefore already hold this employee's code. Grid_BeforeUpdate takes an
    // empty default as "employee not stored yet".
    cod.setDefaultValue(Cod.isEmpty() ? QString() : txtCodProdus->Text());
    Grid->setAllowEdit(true);
}

// Lets the row through at once when the employee is stored. Otherwise it asks, validates and
// inserts the employee, then turns the card from new to modify mode so that the row can follow.
void Sal_pers::Grid_BeforeUpdate(bool &Cancel)
{
    if (!Grid->Columns(7).DefaultValue().toString().isEmpty())
        return;
    // Refusing is the starting point, so each early return below (answer other than yes, failed
    // validation, failed insert) keeps the dependant from being written without an employee.
    Cancel = true;
    if (mesaj(QStringLiteral("Inregistrare nesalvata ! Doriti Inregistrarea ? "), 32, 4, QStringLiteral("Date Nesalvate")) !=
        platform::components::CutieMesaj::Da)
        return;
    if (!valideaza() || !salveazaNou())
        return;
    // The employee is stored: the row goes with its code, and from now on the card changes it.
    const QString cod = txtCodProdus->Text().trimmed();
    // Two separate needs: the default serves later rows and marks the employee as stored, while
    // the row being written was created with an empty code and has to receive it directly.
    Grid->Columns(7).setDefaultValue(cod);
    rsIntretinuti->Fields(QStringLiteral("Cod")).setValue(cod);
    // From now on saving the card must update the row; staying in new mode would insert the same
    // employee a second time.
    ModFisa = masterdata::Mod::Modificare;
    // The insert stored the trimmed code, while the update compares with the box as it stands, so
    // the box has to show the trimmed form too.
    txtCodProdus->setText(cod);
    txtCodProdus->setLocked(true);
    // Giving up a change, and browsing, now walk this one employee.
    try {
        rsNavigare = aMdiAlba::instance().Legatura().Execute(
            QStringLiteral("SELECT Cod, Nume, Prenume, Telefon, Localitate, Departament, Functie FROM sal_pers WHERE Cod = ?"),
            {cod});
    } catch (const platform::Eroare &) {
        // A failed query costs only the navigation recordset: the employee is already stored, so
        // the dependant's row still goes ahead.
        rsNavigare.reset();
    }
    Cancel = false;
}
