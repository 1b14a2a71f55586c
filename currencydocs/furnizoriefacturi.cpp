/*
 * Runs the entry form for documents in foreign currency, customer and supplier alike. The class
 * number in the shared context, EcCurent, decides the title, the captions, the fields shown and
 * the colours, so it has to be set before the form loads. On a load, createControls builds the
 * controls and Form_Load clears the state left by the previous document, fills the lists and
 * connects the events. On the way out, Form_Unload turns the class into the one the browser lists
 * and goes back there. Much of the layout, key handling and closing is passed to shell::comert
 * helpers, which receive the form itself and work on its members.
 */
#include "currencydocs/furnizoriefacturi.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/editorajustari.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilavamala.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/controaleeditor.h"
#include "shell/cursvalutar.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"


using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using platform::linegrids::ColectieRanduri;

namespace currencydocs {

// Customer side. The same test picks the customer captions in AranjeazaTipDocument and tells the
// shared key handler which side the document is on.
bool clasaClientValuta(int ec) { return ec == 13 || ec == 77 || ec == 78 || ec == 79; }
// Supplier side. It shares no number with the customer side, so a class is on one side at most. 63
// belongs here although titluClasaValuta has no title for it.
bool clasaFurnizorValuta(int ec) { return ec == 63 || ec == 87 || ec == 88 || ec == 89; }
bool clasaValuta(int ec) { return clasaClientValuta(ec) || clasaFurnizorValuta(ec); }

// Gives an empty string for 63 and for any number not listed; AranjeazaTipDocument then falls back
// to TitluProiectat.
QString titluClasaValuta(int ec)
{
    switch (ec) {
    case 13: return QStringLiteral("Facturi Export Clienti");
    case 77: return QStringLiteral("Facturi In Valuta Clienti");
    case 78: return QStringLiteral("Retururi In Valuta Clienti");
    case 79: return QStringLiteral("Export Temporar");
    case 87: return QStringLiteral("Facturi In Valuta Furnizori");
    case 88: return QStringLiteral("Retururi In Valuta Furnizori");
    case 89: return QStringLiteral("Import Temporar");
    default: return QString();
    }
}

// Returns are listed together with the invoices of their side, so 88 becomes 87 and 78 becomes 77.
// Any other number comes back unchanged: 63 stays 63, and 64 stays 64, which Form_Unload tests for
// right after this mapping.
int clasaBrowserValuta(int ec)
{
    if (ec == 88)
        return 87;
    if (ec == 78)
        return 77;
    return ec;
}

}  // namespace currencydocs

using namespace currencydocs;

namespace {

using shell::comert::Verde;
using shell::comert::RosuCuloare;
using shell::comert::GriInchis;
// The caption before a class is known, and the one kept for a class without a title of its own,
// such as 63.
const QString TitluProiectat = QStringLiteral("Facturi Externe Furnizori");

using shell::comert::Eticheta;

using shell::comert::Numit;

using shell::comert::Caseta;

}  // namespace

// Makes only what must exist before the first load: the control arrays and an empty LiniiCentre.
// The controls themselves come with createControls.
FurnizoriEFacturi::FurnizoriEFacturi() : Forma(QStringLiteral("FurnizoriEFacturi"))
{
    setBackColor(0);
    // The editor's shortcuts work from whichever field has the focus, so the form asks to see keys
    // itself, in Form_KeyDown.
    setKeyPreview(true);
    setCaption(TitluProiectat);
    y = new platform::forms::ControlArray<Label>(QStringLiteral("y"), this);
    shell::comert::CreeazaMatricele(this, *this);
    yb = new platform::forms::ControlArray<Frame>(QStringLiteral("yb"), this);
    LiniiCentre = std::make_unique<ColectieRanduri>();
}

// Defined here, where ColectieRanduri is a complete type: the unique_ptr in LiniiCentre needs that
// to delete its object.
FurnizoriEFacturi::~FurnizoriEFacturi() = default;

// Positions and sizes are in twips. The shared helpers run in between the controls made by hand
// because those use what the helpers leave behind: frmAntet and frmTrans, for example, must exist
// before anything is placed in them. Nothing is connected here, and what depends on the class is
// set later by AranjeazaTipDocument.
void FurnizoriEFacturi::createControls(QWidget *host)
{
    const double latime = shell::comert::FereastraEditorului(host);
    // Fresh arrays for this load's controls: Form_Load connects them.
    shell::comert::CreeazaMatricele(this, *this);

    // ---- header ----
    shell::comert::ControaleTert(host, *this, latime, 1500, *y,
                                 {{13, "Cod Client"}, {22, "Denumire Client"}, {14, "Credit Maxim"}, {10, " Agent:"}});
    shell::comert::Etichete(*y, frmAntet,
                            {{27, "Tip Valuta:", 120, 1920, 1300},
                             {17, "Curs Valutar", 2800, 1920, 1100}});
    cmbValuta = Numit(new ComboBox(frmAntet), "cmbValuta");
    cmbValuta->setListStyle(2);
    cmbValuta->Move(1440, 1890, 1200, 315);
    txtX = Numit(new CasetaSuma(frmAntet), "txtX");
    txtX->setZecimale(2);
    txtX->setFormatare(QStringLiteral("Lei"));
    txtX->Move(3900, 1890, 1500, 315);

    shell::comert::ControaleDate(*this);
    shell::comert::Etichete(*y, frmAntet,
                            {{18, "Data Documentului:", 9500, 240, 1800},
                             {19, "Data Platii:", 9500, 960, 1800},
                             {23, "Depozit:", 120, 2340, 1300},
                             {34, "Seria - Numar Document", 9500, 1700, 2200}});
    cmbDepozit = Numit(new ComboBox(frmAntet), "cmbDepozit");
    cmbDepozit->setListStyle(2);
    cmbDepozit->Move(1440, 2310, 2865, 315);
    txtDocument = Caseta(frmAntet, "txtDocument");
    txtDocument->Move(9500, 1980, 2625, 315);
    // The document's key goes to the header's column of 50 characters.
    txtDocument->setMaxLength(50);

    // ---- lines ----
    shell::comert::GrilaLiniilor(host, *this, latime, *y, {16, 15, 21, 12, 33, 31, 26, 29});
    // Starts hidden. Its two ways out, confirming and giving up, are both connected in Form_Load.
    Dvi = Numit(new platform::linegrids::GrilaVamala(host), "Dvi");
    Dvi->Move(2000, 3300, 8000, 3000);
    Dvi->hide();

    // ---- totals ----
    zFRmJos = Numit(new Frame(host), "zFRmJos");
    zFRmJos->setBackColor(0);
    // The frame keeps 60 twips free on each side: in an editor 12000 wide it starts at 60 and is
    // 11880 wide.
    zFRmJos->Move(60, 7380, latime - 120, 420);
    // The totals are only displayed. Disabling the frame disables what is inside it too, so none
    // of it can take the focus.
    zFRmJos->setEnabled(false);
    y->add(28, Eticheta(QStringLiteral("Valoare Neta:"), zFRmJos, 180, 90, 1200));
    txtVAlNet = Numit(new AfisajSuma(zFRmJos), "txtVAlNet");
    txtVAlNet->setZecimale(2);
    txtVAlNet->Move(1440, 60, 2400, 300);

    // ---- key hints ----
    // Side by side, each as wide as its text: a hint's black background hides its left neighbour.
    shell::comert::Etichete(*z, host,
                            {{8, "Linii  text  Alt+T", 120, 7880, 1380},
                             {30, "Centre Cost/Venit Alt+C", 1500, 7880, 2040},
                             {2, "Cod Vamal Alt+D", 3540, 7880, 1515},
                             {5, "Corectii Terti Alt+Z", 5055, 7880, 1605},
                             {23, "Valoare TVA  Alt+M", 9060, 7880, 1680}});
    Eticheta(QStringLiteral("Cautare Curs Valutar Alt + V "), host, 6660, 7880, 2400)->setObjectName(QStringLiteral("zT1"));
    y->add(30, Eticheta(QStringLiteral(" Pentru terminare ESC"), host, 10740, 7880, 1905));

    // ---- line pop-ups ----
    frmAccize = Numit(new Frame(host), "frmAccize");
    frmAccize->setBackColor(0);
    frmAccize->Move(3500, 4000, 5000, 1400);
    z->add(6, Eticheta(QStringLiteral("Cod Vamal:"), frmAccize, 120, 240, 1400));
    txtCod = Caseta(frmAccize, "txtCod");
    txtCod->Move(1600, 210, 3000, 315);
    txtCod->setMaxLength(50);   // the line's customs code column
    cmdAcA = Numit(new CommandButton(QStringLiteral("Accepta"), frmAccize), "cmdAcA");
    cmdAcA->Move(600, 780, 1600, 450);
    cmdRac = Numit(new CommandButton(QStringLiteral("Renunta"), frmAccize), "cmdRac");
    cmdRac->Move(2700, 780, 1600, 450);
    frmAccize->hide();

    // The helper fills the member pointers passed to it. They must be set by the time Form_Load
    // connects the two buttons and the amount box.
    shell::comert::CadruSuma(host, {frmAccize1, lblAccize, txtAccize, cmdAcc, cmdRenac},
                             {"frmAccize1", "cmdAcc", "cmdRenac"}, QStringLiteral("Valoare TVA:"), *z, 9, 7);

    // ---- transport frame ----
    // Below the header (2760 twips high), as in the local-currency editor: higher up it covered
    // the depot of the header it completes.
    shell::comert::CadruTransport(host, *this, 3100, 6120, QStringLiteral("TVA exigibil din :"));
    // Can be changed only for class 63, like txtXtva below; AranjeazaTipDocument locks both for
    // the other classes.
    chk = Numit(new CheckBox(QStringLiteral("Tva Neexigibil"), frmTrans), "chk");
    chk->Move(3700, 210, 1800, 315);
    z->add(31, Eticheta(QStringLiteral("Valoare Tva:"), frmTrans, 120, 660, 1800));
    txtXtva = Numit(new CasetaSuma(frmTrans), "txtXtva");
    txtXtva->setFormatare(QStringLiteral(" Lei"));
    txtXtva->Move(2000, 630, 1800, 315);
    shell::comert::RanduriTransport(*this, *yb, true, 1800);
    z->add(1, Eticheta(QStringLiteral("Factura Servicii Ex:"), frmTrans, 120, 3540, 1800));
    txt->add(10, Caseta(frmTrans))->Move(2000, 3510, 2400, 315);
    // The foreign service invoice is named by its key, of 50 characters.
    (*txt)(10)->setMaxLength(50);
    // Shows the value of the invoice named in txt(10). The picked invoice's other figures travel
    // in the tags: its VAT in lei in txt(10).Tag and column 6 of the pick in lblExtern.Tag.
    lblExtern = Numit(new AfisajSuma(frmTrans), "lblExtern");
    lblExtern->setZecimale(2);
    lblExtern->Move(4500, 3510, 1800, 315);
    // cmd(0) and cmd(2) on the upper row, cmd(1) and cmd(3) under them.
    shell::comert::ComenziTransport(*this, 4635, 4440);
    frmTrans->hide();

    y->add(6, shell::comert::FaAsteptareaEditorului(host, frmAsteapta));
}

int FurnizoriEFacturi::mesaj(const QString &text, int icon, const QString &titlu, int buttons)
{
    return shell::comert::Mesaj(text, icon, titlu, buttons);
}

// The shared helper returns true for the controls it has coloured itself. What it declines is
// coloured here only if it is an amount box, grey with the focus and black without; any other
// widget is left as it is.
void FurnizoriEFacturi::focusGri(QWidget *w, bool primit)
{
    if (shell::comert::FocusGri(w, primit))
        return;
    if (auto *s = qobject_cast<CasetaSuma *>(w))
        s->setBackColor(primit ? GriInchis : 0);
}

// The order matters: the state is cleared first, then the lists and dates get their defaults, then
// the layout follows the class, and only then are the events connected. The window is shown last,
// with everything in place.
void FurnizoriEFacturi::Form_Load()
{
    // The browser goes while the editor is up; the editor's unload brings it back.
    shell::comert::InchideBrowserul();
    shell::comert::PregatesteNota();

    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    // The same form object can be loaded again, so whatever the previous document left is dropped
    // here: cost centre lines, return allocation, service VAT and the started mark.
    LiniiCentre = std::make_unique<ColectieRanduri>();
    AlocariRetur.reset();
    TvaServicii = 0;
    documentPornit_ = false;
    c.InModificare = false;
    // Emptied but for the class, which a new document needs as well. An existing document must
    // therefore be handed to PreiaDocumentul after the load, or it would be lost here.
    document_ = {};
    document_.clasa = c.EcCurent;

    // Document dates run from the first day of the working year to the end of the following
    // January: for 2024, from 1 January 2024 to 31 January 2025.
    Calendar->setMinDate(QDate(s.AnLucru, 1, 1));
    Calendar->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    LiniiFacturi->setVizualizeaza(false);
    LiniiFacturi->setClasa(c.EcCurent);

    const auto &vizor = platform::forms::vizor();
    (*cmd)(1)->setPicture(vizor.ListImages(QStringLiteral("salveaza")));
    (*cmd)(0)->setPicture(vizor.ListImages(QStringLiteral("printeaza")));
    (*cmd)(3)->setPicture(vizor.ListImages(QStringLiteral("x")));
    (*cmd)(2)->setPicture(vizor.ListImages(QStringLiteral("vizualizeaza")));

    umpleDepozitele();
    umpleValutele();
    // A working date outside the range moves to its nearest end. With working year 2024, 15
    // February 2025 becomes 31 January 2025. An invalid date is skipped and the calendar keeps its
    // own value.
    if (s.DataLucru.isValid())
        Calendar->setValue(std::clamp(s.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));
    txtAgent->setTag(QString());
    txtTert->setTag(QString());
    // Both tags hold numbers kept as text, so they start as "0" and not empty.
    lblExtern->setTag(QStringLiteral("0"));
    (*txt)(10)->setTag(QStringLiteral("0"));
    DataInv->setMinDate(QDate(s.AnLucru, 1, 1));
    // Wider than the document calendar: it runs to the end of the next year, so a date the
    // calendar cuts to 31 January can stand unchanged here.
    DataInv->setMaxDate(QDate(s.AnLucru + 1, 12, 31));
    if (s.DataLucru.isValid())
        DataInv->setValue(QDateTime(std::clamp(s.DataLucru, DataInv->MinDate(), DataInv->MaxDate()), QTime()));
    // Only the user's changes count as edited transport data.
    DataInv->setDataChanged(false);
    // Needs the controls of createControls and the class in the context. It runs before the
    // handlers are connected, so the layout changes set none of them off.
    AranjeazaTipDocument();
    Lp = QStringLiteral("LP");

    // ---- events of this load's controls ----
    connect(txtTert, &TextBox::KeyDown, this, &FurnizoriEFacturi::txtTert_KeyDown);
    connect(txtAgent, &TextBox::KeyDown, this, &FurnizoriEFacturi::txtAgent_KeyDown);
    connect(cmbValuta, &ComboBox::KeyDown, this, &FurnizoriEFacturi::cmbValuta_KeyDown);
    connect(txtX, &CasetaSuma::KeyDown, this, &FurnizoriEFacturi::txtX_KeyDown);
    connect(Calendar, &MonthView::KeyDown, this, &FurnizoriEFacturi::Calendar_KeyDown);
    connect(Calendar, &MonthView::DateClick, this, &FurnizoriEFacturi::Calendar_DateClick);
    connect(cmbDepozit, &ComboBox::KeyDown, this, &FurnizoriEFacturi::cmbDepozit_KeyDown);
    connect(txtDocument, &TextBox::KeyDown, this, &FurnizoriEFacturi::txtDocument_KeyDown);
    connect(txtDocument, &TextBox::KeyPress, this, &shell::comert::RefuzaInNumar);
    // The header fields refuse to give up the focus: it moves only by their own keys.
    const auto refuza = [](bool &Cancel) { Cancel = true; };
    // The header boxes take the shared focus colouring: dark grey while they hold the focus, black
    // after, and black again when the header closes while a list open over the window had it.
    for (TextBox *t : {txtTert.data(), txtAgent.data(), txtDocument.data()}) {
        connect(t, &TextBox::Validate, this, refuza);
        shell::ColoreazaFocusul(*t, this);
    }
    for (ComboBox *cb : {cmbValuta.data(), cmbDepozit.data()}) {
        connect(cb, &ComboBox::Validate, this, refuza);
        shell::ColoreazaFocusul(*cb, this);
    }
    connect(txtX, &CasetaSuma::Validate, this, refuza);
    // Does by hand for the rate box what ColoreazaFocusul does for the text and list boxes: grey
    // with the focus, black without it, and black again when it closes.
    connect(txtX, &CasetaSuma::GotFocus, this, [this] { focusGri(txtX, true); });
    connect(txtX, &CasetaSuma::LostFocus, this, [this] { focusGri(txtX, false); });
    shell::NegruLaInchidere(txtX, [this] { focusGri(txtX, false); });
    connect(Calendar, &MonthView::Validate, this, refuza);

    connect(DataInv, &DatePicker::Change, this, [this] { DataInv->setDataChanged(true); });
    // The first argument of pasTransport is the place in the frame: 0 for the date, 1 for the VAT
    // amount and 20 plus the index for the buttons, so cmd(3) arrives as 23. The text boxes go
    // through txt_KeyDown instead.
    connect(DataInv, &DatePicker::KeyDown, this, [this](int &k, int sh) { pasTransport(0, k, sh); });
    connect(txtXtva, &CasetaSuma::KeyDown, this, [this](int &k, int sh) { pasTransport(1, k, sh); });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int sh) { txt_KeyDown(i, k, sh); });
    shell::comert::LeagaCasetele(*txt);
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*txt)(i)->setDataChanged(true);
        // A typed number carries no value until it is picked again.
        if (i == 9) {
            // The VAT goes together with the value, so a number typed over a picked one cannot
            // keep the earlier invoice's VAT.
            ValServ->setValoare(0);
            TvaServicii = 0;
        } else if (i == 10) {
            // facturaCheltuieliExterna depends on this: it writes the number first and the value
            // and tags after it. In the reverse order, the change of text would wipe the amounts
            // just picked.
            lblExtern->setValoare(0);
            lblExtern->setTag(QStringLiteral("0"));
            (*txt)(10)->setTag(QString());
        }
    });
    cmd->connectEach(&CommandButton::Click, [this](int i) { cmd_Click(i); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int sh) { pasTransport(20 + i, k, sh); });

    // The pop-ups: Escape gives up, Enter or Down moves to Accept, the buttons move sideways.
    struct PopUp { TextBox *t; CasetaSuma *s; CommandButton *acc; CommandButton *ren; };
    connect(cmdAcA, &CommandButton::Click, this, &FurnizoriEFacturi::cmdAcA_Click);
    connect(cmdRac, &CommandButton::Click, this, &FurnizoriEFacturi::cmdRac_Click);
    connect(cmdAcc, &CommandButton::Click, this, &FurnizoriEFacturi::cmdAcc_Click);
    connect(cmdRenac, &CommandButton::Click, this, &FurnizoriEFacturi::cmdRenac_Click);
    // Builds the key handler of a pop-up's field. Enter only moves to Accept, so a second Enter is
    // what confirms. The key is set to 0 once used, so that it does nothing further. The pointers
    // are captured by value because the handler outlives this method.
    auto tasteCamp = [this](QWidget *camp, CommandButton *acc, CommandButton *ren) {
        return [camp, acc, ren](int &k, int) {
            (void)camp;
            if (k == vbKey::Escape) { k = 0; ren->click(); }
            else if (k == vbKey::Return || k == vbKey::Down) { k = 0; acc->SetFocus(); }
        };
    };
    connect(txtCod, &TextBox::KeyDown, this, tasteCamp(txtCod, cmdAcA, cmdRac));
    connect(txtAccize, &CasetaSuma::KeyDown, this, tasteCamp(txtAccize, cmdAcc, cmdRenac));
    // Accept's keys: Enter or Space confirms, Escape cancels through the other button's click, Up
    // returns to the field and Right goes to that other button.
    auto tasteAccepta = [](QWidget *camp, CommandButton *acc, CommandButton *ren) {
        return [camp, acc, ren](int &k, int) {
            if (k == vbKey::Return || k == vbKey::Space) { k = 0; acc->click(); }
            else if (k == vbKey::Escape) { k = 0; ren->click(); }
            else if (k == vbKey::Up) { k = 0; camp->setFocus(); }
            else if (k == vbKey::Right) { k = 0; ren->SetFocus(); }
        };
    };
    // Here Enter and Space cancel just as Escape does, since the focus is on the button that gives
    // up. Left goes back to Accept.
    auto tasteRenunta = [](QWidget *camp, CommandButton *acc, CommandButton *ren) {
        return [camp, acc, ren](int &k, int) {
            if (k == vbKey::Return || k == vbKey::Space || k == vbKey::Escape) { k = 0; ren->click(); }
            else if (k == vbKey::Up) { k = 0; camp->setFocus(); }
            else if (k == vbKey::Left) { k = 0; acc->SetFocus(); }
        };
    };
    connect(cmdAcA, &CommandButton::KeyDown, this, tasteAccepta(txtCod, cmdAcA, cmdRac));
    connect(cmdRac, &CommandButton::KeyDown, this, tasteRenunta(txtCod, cmdAcA, cmdRac));
    connect(cmdAcc, &CommandButton::KeyDown, this, tasteAccepta(txtAccize, cmdAcc, cmdRenac));
    connect(cmdRenac, &CommandButton::KeyDown, this, tasteRenunta(txtAccize, cmdAcc, cmdRenac));
    connect(txtCod, &TextBox::GotFocus, this, [this] {
        txtCod->setBackColor(GriInchis);
        // 60 is more than the 50 characters the field accepts, so the whole code is selected and
        // typing replaces it.
        txtCod->setSelection(0, 60);
    });
    connect(txtCod, &TextBox::LostFocus, this, [this] { txtCod->setBackColor(0); });

    using platform::linegrids::GrilaLiniiFactura;
    // The grid reports what it needs by signals and this form answers them: messages, product
    // lookup, taxes, totals and the end of the lines.
    connect(LiniiFacturi, &GrilaLiniiFactura::CereMesaj, this, &FurnizoriEFacturi::CerereMesaj);
    connect(LiniiFacturi, &GrilaLiniiFactura::SchimbaCantitatea, this, &FurnizoriEFacturi::SchimbareCantitate);
    connect(LiniiFacturi, &GrilaLiniiFactura::CereTaxe, this, &FurnizoriEFacturi::EditareTaxe);
    connect(LiniiFacturi, &GrilaLiniiFactura::Totaluri, this, &FurnizoriEFacturi::TotalLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::SfarsitLinii, this, &FurnizoriEFacturi::SfarsitLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::CautaProdus, this, &FurnizoriEFacturi::CautareCod);
    connect(LiniiFacturi, &GrilaLiniiFactura::ModificaLinii, this, &FurnizoriEFacturi::ModificareLinii);
    connect(Dvi, &platform::linegrids::GrilaVamala::TaxeConfirmate, this, &FurnizoriEFacturi::Dvi_TaxeConfirmate);
    // Giving up the customs grid stores nothing here; it only makes the lines active again.
    // Confirming goes through Dvi_TaxeConfirmate.
    connect(Dvi, &platform::linegrids::GrilaVamala::Renuntat, this, [this] { LiniiFacturi->Activeaza(true); });

    setWindowState(2);
    Show();
    // Comes after Show, since a control can hold the focus only in a visible window. Entry starts
    // with the partner.
    txtTert->SetFocus();
}

// Only depots without custody take currency documents.
void FurnizoriEFacturi::umpleDepozitele()
{
    // Each item is the depot's code, a hyphen and its name: code 3 named Central reads
    // "3-Central". The list is in code order.
    cmbDepozit->Clear();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Depozit, [Denumire Depozit] FROM Depozite WHERE Custodie = 0 ORDER BY Depozit"));
    for (; !rs->Eof(); rs->MoveNext())
        cmbDepozit->AddItem(rs->Fields(0).Value().toString() + QLatin1Char('-') + rs->Fields(1).Value().toString());
    rs->Close();
    // With no depot found, a placeholder item keeps the list from being empty, so the selection of
    // the first item below is always valid.
    if (cmbDepozit->ListCount() == 0)
        cmbDepozit->AddItem(QStringLiteral("Fara Dep."));
    cmbDepozit->setListIndex(0);
}

// One item per currency column of [Curs Valutar]: every column after the first two.
void FurnizoriEFacturi::umpleValutele()
{
    cmbValuta->Clear();
    for (const QString &valuta : shell::ValuteTabel(aMdiAlba::instance().Legatura()))
        cmbValuta->AddItem(valuta);
    // Unlike the depots there is no placeholder here: with no currency columns the list stays
    // empty and nothing is selected.
    if (cmbValuta->ListCount() > 0)
        cmbValuta->setListIndex(0);
}

// Fits captions, locks, visible fields and positions to the class in the context. Both states of
// each property are set, not only the exception, so the result does not depend on how the form
// looked before.
void FurnizoriEFacturi::AranjeazaTipDocument()
{
    const int ec = ModulSubrutine::Context().EcCurent;
    const QString titlu = titluClasaValuta(ec);
    setCaption(titlu.isEmpty() ? TitluProiectat : titlu);
    const bool tva63 = ec == 63;
    // The VAT amount and the not-yet-due tick can be entered for class 63 alone.
    txtXtva->setBlocat(!tva63);
    chk->setLocked(!tva63);
    const bool client = clasaClientValuta(ec);
    (*y)(13)->setCaption(client ? QStringLiteral("Cod Client") : QStringLiteral("Cod Furnizor"));
    (*y)(22)->setCaption(client ? QStringLiteral("Denumire Client") : QStringLiteral("Denumire Furnizor"));
    (*y)(14)->setCaption(client ? QStringLiteral("Credit Maxim") : QStringLiteral("Debit Maxim"));
    // Only the import and currency supplier invoices take a storekeeper and expense invoices.
    const bool complet = ec == 63 || ec == 87;
    for (QWidget *w : std::initializer_list<QWidget *>{(*z)(27), (*z)(1), (*z)(26), (*txt)(8), (*txt)(9), (*txt)(10),
                                                       lblExtern, ValServ})
        w->setVisible(complet);
    // Without the storekeeper and expense rows the rest moves up: the buttons go from 4635 and
    // 5370 to 3300 and 4050, and the frame shrinks from 6120 to 4950. The larger figures are those
    // createControls builds with.
    shell::comert::LiniaTransport(*this, complet ? 4440 : 3165);
    (*cmd)(0)->setTop(complet ? 4635 : 3300);
    (*cmd)(2)->setTop(complet ? 4635 : 3300);
    (*cmd)(1)->setTop(complet ? 5370 : 4050);
    (*cmd)(3)->setTop(complet ? 5370 : 4050);
    frmTrans->setHeight(complet ? 6120 : 4950);
    const bool retur = ec == 78 || ec == 88;
    (*y)(28)->setForeColor(retur ? RosuCuloare : Verde);
    // For a return the net total is marked as a reversal and its label turns red, so it cannot be
    // taken for an invoice.
    txtVAlNet->setStorno(retur);
    // The transport date cannot be changed for export invoices (13) or for temporary exports and
    // imports (79 and 89).
    DataInv->setEnabled(!(ec == 13 || ec == 79 || ec == 89));
}

// Takes the finished allocation of a return. It has to arrive after the load, which clears
// AlocariRetur, and before the save: alocareTerminata calls this and then SalveazaTOT.
void FurnizoriEFacturi::SetRepart(std::shared_ptr<platform::components::ListaAlocari> f) { AlocariRetur = std::move(f); }

void FurnizoriEFacturi::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Cancel is only ever set, never cleared, so a refusal already made by the caller stands.
    if (shell::comert::InchidereRefuzata(UnloadMode))
        Cancel = true;
}

// Keeps its own copy and activates that one, so the caller's object need not outlive the call.
void FurnizoriEFacturi::PreiaDocumentul(const shell::DocumentDeschis &document)
{
    document_ = document;
    document_.activeaza();
}

void FurnizoriEFacturi::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    ContextDocument &c = ModulSubrutine::Context();
    c.InModificare = false;
    // Replaced by an empty collection and not by null, so LiniiCentre can still be used between
    // two loads.
    LiniiCentre = std::make_unique<ColectieRanduri>();
    documentPornit_ = false;
    // Must come before the test and the return below: the browser then finds a class it lists, so
    // closing a return of class 88 leads to the invoices of class 87.
    c.EcCurent = quint8(clasaBrowserValuta(c.EcCurent));
    // A receipt note made by the save is in front: it returns to the browser itself.
    if (c.EcCurent == 64)
        return;
    shell::comert::RevinoLaBrowser(*this);
}

// Leaves the editor; the lock of a document it holds goes back first.
void FurnizoriEFacturi::inchideEditorul()
{
    shell::comert::InchideEditorul(*this, documentPornit_);
}

void FurnizoriEFacturi::Form_KeyDown(int &KeyCode, int Shift)
{
    const int ec = ModulSubrutine::Context().EcCurent;
    // The class is read again at each key press, so the handler gets the current side. KeyCode is
    // handed on as the reference received.
    shell::comert::TasteEditor(*this, ingeriiLuiCharlie, KeyCode, Shift, clasaClientValuta(ec), clasaFurnizorValuta(ec));
}
