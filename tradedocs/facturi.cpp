/*
 * Builds and runs the editor for client and supplier delivery notes, invoices and their returns,
 * all told apart by one numeric class held in the session's EcCurent. The free functions at the
 * top turn that number into a family, a title, the class of the next document and the class the
 * browser lists. On each load createControls makes the widgets, then Form_Load resets the state,
 * fills the depot lists, arranges the form for the class and connects the events. DocumentNou
 * brings the same widgets back to an empty document without a reload, so state added to one of
 * these two resets usually belongs in the other as well. On unload the class is mapped to the
 * browser's and the browser comes back.
 */
#include "tradedocs/facturi.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/editorajustari.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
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
#include "shell/fereastralista.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/controaleeditor.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"


using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using platform::linegrids::ColectieRanduri;

namespace tradedocs {

// The two families mirror each other: a client class from 5 to 12 has its supplier twin 50 higher,
// and one from 70 to 76 has it 10 higher. So 9 pairs with 59 as an invoice, and 71 with 81 as a
// delivery note return.
bool clasaClient(int ec) { return (ec >= 5 && ec <= 12) || (ec >= 70 && ec <= 76); }
bool clasaFurnizor(int ec) { return (ec >= 55 && ec <= 62) || (ec >= 80 && ec <= 86); }
// False for class 64, which Form_QueryUnload meets while a receipt note is open over the editor.
bool clasaServita(int ec) { return clasaClient(ec) || clasaFurnizor(ec); }

// The classes listed are exactly those titluClasa names with "Retur"; a new return class has to go
// into both switches, and into clasaDupaResetare, or it is shown and reset as an ordinary
// document.
bool clasaRetur(int ec)
{
    switch (ec) {
    case 6: case 8: case 71: case 10: case 12: case 73: case 76:
    case 56: case 58: case 81: case 60: case 62: case 83: case 86:
        return true;
    default:
        return false;
    }
}

// Covers each class that clasaClient and clasaFurnizor accept; the empty string is for numbers
// outside both families, which AranjeazaTipDocument filters out before it asks for a title.
QString titluClasa(int ec)
{
    switch (ec) {
    case 5: case 7: case 70: return QStringLiteral("Aviz Clienti");
    case 6: case 8: case 71: return QStringLiteral("Retur Aviz Clienti");
    case 9: case 11: case 72: case 74: case 75: return QStringLiteral("Factura Clienti");
    case 10: case 12: case 73: case 76: return QStringLiteral("Retur Clienti");
    case 55: case 57: case 80: return QStringLiteral("Aviz Furnizori");
    case 56: case 58: case 81: return QStringLiteral("Retur Aviz Furnizori");
    case 59: case 61: case 82: case 84: case 85: return QStringLiteral("Factura Furnizori");
    case 60: case 62: case 83: case 86: return QStringLiteral("Retur Furnizori");
    default: return QString();
    }
}

// Gives the class the editor goes on with after a document is finished. A return falls back to its
// ordinary class, so 12 becomes 9 and 83 becomes 82, and the result is never a return. Ordinary
// classes stay as they are: 11 remains 11, unlike in clasaBrowser.
int clasaDupaResetare(int ec)
{
    switch (ec) {
    case 6: case 8: return 5;
    case 71: return 70;
    case 10: case 12: return 9;
    case 73: return 72;
    case 76: return 75;
    case 56: case 58: return 55;
    case 81: return 80;
    case 60: case 62: return 59;
    case 83: return 82;
    case 86: return 85;
    default: return ec;
    }
}

// Folds the editor's class into the one the browser lists. Besides the returns, it also folds
// ordinary variants such as 7 into 5 and 57 into 55, which clasaDupaResetare leaves alone. Classes
// without a case, 74 for example, are listed as themselves.
int clasaBrowser(int ec, const QString &dinAviz)
{
    // Has to stand before the next test, which takes 11 and 12 too. With dinAviz filled, class 11
    // goes back to the delivery notes, 5; with it empty, the same 11 goes to the invoices, 9.
    if ((ec == 11 || ec == 12) && !dinAviz.isEmpty())
        return 5;
    if (ec == 10 || ec == 11 || ec == 12)
        return 9;
    // The supplier twin of the first test: 61 with dinAviz filled gives 55, while an empty one
    // lets it fall to the switch, which gives 59.
    if ((ec == 61 || ec == 62) && !dinAviz.isEmpty())
        return 55;
    switch (ec) {
    case 71: return 70;
    case 73: return 72;
    case 76: return 75;
    case 6: case 7: case 8: return 5;
    case 60: case 61: case 62: return 59;
    case 81: return 80;
    case 83: return 82;
    case 86: return 85;
    case 56: case 57: case 58: return 55;
    default: return ec;
    }
}

}  // namespace tradedocs

using namespace tradedocs;

namespace {

using shell::comert::Verde;
using shell::comert::RosuCuloare;
using shell::comert::GriInchis;

using shell::comert::Eticheta;

using shell::comert::Numit;

}  // namespace

Facturi::Facturi() : Forma(QStringLiteral("Facturi"))
{
    setBackColor(0);
    // As in VB, key preview lets the form see a key before the focused control does, which is what
    // Form_KeyDown relies on.
    setKeyPreview(true);
    cmbDepozit = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmbDepozit"), this);
    shell::comert::CreeazaMatricele(this, *this);
    y = new platform::forms::ControlArray<Frame>(QStringLiteral("y"), this);
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    LiniiCentre = std::make_unique<ColectieRanduri>();
    conecteazaEvenimentele();
}

// Defined here, where colectieranduri.h makes ColectieRanduri a complete type: destroying the
// object LiniiCentre owns needs the full type.
Facturi::~Facturi() = default;

void Facturi::createControls(QWidget *host)
{
    // The full-width parts below take their size from this width: they start at 60 and are latime
    // - 120 wide, which leaves a margin of 60 on each side.
    const double latime = shell::comert::FereastraEditorului(host);
    // Fresh arrays for this load's controls: Form_Load connects them.
    delete cmbDepozit;
    cmbDepozit = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmbDepozit"), this);
    shell::comert::CreeazaMatricele(this, *this);

    // ---- header ----
    shell::comert::ControaleTert(host, *this, latime, 1300, *z,
                                 {{12, "Cod Client:"}, {24, "Denumire Client:"}, {14, "Credit Maxim:"}, {15, "Agent:"}});
    // Each row holds the label's index in z, its text, left, top and width. AranjeazaTipDocument
    // finds labels by these indices to change their captions, so renumbering one here means
    // renumbering it there.
    shell::comert::Etichete(*z, frmAntet, {{13, "Cod Fiscal:", 3060, 240, 1000}, {17, "Depozit:", 120, 1920, 1300}});
    txtCodFiscal = Numit(Eticheta(QString(), frmAntet, 4080, 240, 1500), "txtCodFiscal");
    cmbDepozit->add(0, new ComboBox(frmAntet))->Move(1440, 1890, 2865, 315);
    z->add(25, Eticheta(QStringLiteral("Dep Custodie:"), frmAntet, 2250, 1920, 1100));
    // The second list lies over the end of the first, which runs from 1440 to 4305.
    // AranjeazaTipDocument shows it for classes 70 and 71 and then cuts the first list to 705, so
    // that it ends at 2145, before label 25 at 2250.
    cmbDepozit->add(1, new ComboBox(frmAntet))->Move(3360, 1890, 1500, 315);
    for (ComboBox *c : cmbDepozit->elements())
        c->setListStyle(2);

    shell::comert::ControaleDate(*this);
    shell::comert::Etichete(*z, frmAntet,
                            {{10, "Data Document:", 9500, 240, 1500},
                             {16, "Data Platii:", 9500, 960, 1800},
                             {20, "Document:", 9500, 1700, 1500}});
    txtSerie = shell::comert::Caseta(frmAntet, "txtSerie");
    txtSerie->Move(9500 + 0, 1980, 600, 315);
    txtDocument = shell::comert::Caseta(frmAntet, "txtDocument");
    txtDocument->Move(9500 + 625, 1980, 2005, 315);
    // The document's key ("series number") goes to the header's column of 50 characters: series
    // and number each leave room for the blank and at least one character.
    txtSerie->setMaxLength(48);
    txtDocument->setMaxLength(48);

    // ---- lines ----
    shell::comert::GrilaLiniilor(host, *this, latime, *z, {40, 41, 42, 43, 44, 45, 46, 47});

    // ---- totals ----
    Rosu = Numit(new Shape(host), "Rosu");
    Rosu->setBorderColor(RosuCuloare);
    Rosu->setBorderWidth(2);
    // Drawn around the sums, which stand from 7440 to 7740, inside a band from 7380 to 7800.
    // AranjeazaTipDocument shows it for returns.
    Rosu->Move(60, 7380, latime - 120, 420);
    // The rows hold references to the QPointer members themselves, so the assignments in the loop
    // fill lblValnet, txtVAlNet and the others; with copies here the members would stay null.
    const struct {
        QPointer<Label> &eticheta;
        const char *numeEticheta, *text;
        double xText, wText;
        QPointer<AfisajSuma> &suma;
        const char *numeSuma;
        double x, w;
    } totaluri[] = {{lblValnet, "lblValnet", "Valoare Neta:", 240, 1200, txtVAlNet, "txtVAlNet", 1500, 1800},
                    {lblTva, "lblTva", "TVA:", 3500, 600, txtTVA1, "txtTVA1", 4150, 1600},
                    {lblAccizeJos, "lblAccizeJos", "Accize:", 5950, 800, txtAccizeJos, "txtAccizeJos", 6800, 1600},
                    {lblValTOT, "lblValTOT", "ValoareTotala:", 8600, 1300, txtVAlTOT, "txtVAlTOT", 9950, 1800}};
    for (const auto &t : totaluri) {
        t.eticheta = Numit(Eticheta(QString::fromLatin1(t.text), host, t.xText, 7470, t.wText), t.numeEticheta);
        t.suma = Numit(new AfisajSuma(host), t.numeSuma);
        t.suma->Move(t.x, 7440, t.w, 300);
        // Green from the start: a return's red gives way to the ink the sum had before it.
        t.suma->setForeColor(Verde);
    }

    // ---- key hints ----
    shell::comert::Etichete(*z, host,
                            {{8, "Linii  text  Alt+T", 120, 7880, 2000},
                             {9, "Accize Alt+D", 1900, 7880, 2000},
                             {30, "Centre Cost/Venit Alt+C", 3300, 7880, 2000},
                             {33, "Corectii Terti Alt+Z", 5500, 7880, 2000},
                             {23, "Valoare TVA  Alt+M", 7500, 7880, 2000},
                             {34, "Pret achizitie  retururi Alt+P", 9300, 7880, 2400}});

    // ---- delegate labels at the foot, always disabled ----
    y->add(1, new Frame(host))->Move(60, 8200, latime - 120, 450);
    (*y)(1)->setBackColor(0);
    (*y)(1)->setEnabled(false);
    // These six labels repeat the transport boxes txt(2) to txt(7); the Change handler in
    // Form_Load copies the text over with the index shifted by 2. documentTiparit reads their
    // captions for printing, so they are more than decoration.
    for (int i = 0; i <= 5; ++i)
        lbl->add(i, Eticheta(QString(), (*y)(1), 120 + i * 1900, 120, 1850));

    // ---- transport frame ----
    // Tall enough for the lowest commands, under the storekeeper's rows (top 5160, 600 high).
    shell::comert::CadruTransport(host, *this, 3100, 5910, QStringLiteral("Venit din data:"));
    z->add(29, Eticheta(QStringLiteral("Nr Zile Transfer"), frmTrans, 3700, 240, 1500));
    txt->add(1, shell::comert::Caseta(frmTrans))->Move(5300, 210, 800, 315);
    z->add(31, Eticheta(QStringLiteral("Valoare Tva:"), frmTrans, 120, 660, 1800));
    txtX = Numit(new CasetaSuma(frmTrans), "txtX");
    txtX->Move(2000, 630, 1500, 315);
    shell::comert::RanduriTransport(*this, *y, false, 1500);
    z->add(19, Eticheta(QStringLiteral("Pentru Lista Soferi Apasati \"/ &  Enter\""), frmTrans, 5100, 1080, 3200));
    // These are the positions for the full frame, with the storekeeper's rows.
    // AranjeazaTipDocument uses 4425 and 4290 again when it shows those rows, so a change here
    // must be made there too.
    shell::comert::ComenziTransport(*this, 4425, 4290);
    frmTrans->hide();

    // ---- amount frame ----
    shell::comert::CadruSuma(host, {frmAccize, lblAccize, txtAccize, cmdAcA, cmdRac}, {"frmAccize", "cmdAcA", "cmdRac"},
                             QStringLiteral("din care accize :"), *z, 2, 1);

    // ---- cash receipt frame ----
    fmeChitante = Numit(new Frame(host), "fmeChitante");
    fmeChitante->setBackColor(0);
    fmeChitante->Move(3000, 3600, 6000, 2400);
    // The captions in this frame are kept in no member: they live and die with the frame, their
    // parent, and their text stays the same for each class.
    Eticheta(QStringLiteral("Informatii despre chitanta:"), fmeChitante, 120, 120, 4000);
    Eticheta(QStringLiteral("Numar chitanta:"), fmeChitante, 120, 540, 1800);
    txtNumar = shell::comert::Caseta(fmeChitante, "txtNumar");
    txtNumar->Move(2000, 510, 2000, 315);
    Eticheta(QStringLiteral("Valoare chitanta:"), fmeChitante, 120, 960, 1800);
    txtValoare = Numit(new CasetaSuma(fmeChitante), "txtValoare");
    txtValoare->Move(2000, 930, 2000, 315);
    Eticheta(QStringLiteral("Casierie:"), fmeChitante, 120, 1380, 1800);
    txtCasierie = shell::comert::Caseta(fmeChitante, "txtCasierie");
    txtCasierie->Move(2000, 1350, 3500, 315);
    cmdOk = Numit(new CommandButton(QStringLiteral("OK"), fmeChitante), "cmdOk");
    cmdOk->Move(2000, 1800, 1500, 450);
    fmeChitante->hide();

    shell::comert::FaAsteptareaEditorului(host, frmAsteapta);
}

void Facturi::conecteazaEvenimentele()
{
    // Controls are made at each load; the connections follow them in Form_Load.
}

int Facturi::mesaj(const QString &text, int icon, const QString &titlu, int buttons)
{
    return shell::comert::Mesaj(text, icon, titlu, buttons);
}

// primit is true when the control gains the focus and false when it loses it. Form_Load also calls
// this with false when a header or receipt box closes its list, since the focus may have gone by
// then.
void Facturi::focusGri(QWidget *w, bool primit)
{
    shell::comert::FocusGri(w, primit);
}

// The order matters: state, depot lists and captions are set before the signals are connected, so
// the values put in here do not run the Change handlers and do not mark a field as edited by the
// user.
void Facturi::Form_Load()
{
    // The browser goes while the editor is up; the editor's unload brings it back.
    shell::comert::InchideBrowserul();
    shell::comert::PregatesteNota();

    // A reference to the shared session context, not a copy: what is written through c is seen by
    // the other screens at once.
    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    LiniiCentre = std::make_unique<ColectieRanduri>();
    c.InModificare = false;
    document_ = {};
    // The class picked before the editor opened is noted in the editor's own document. DocumentNou
    // starts from this value and not from the session's.
    document_.clasa = c.EcCurent;
    DinAviz.clear();
    ValoareOrigine = 0;
    origine_ = {};
    bolAvizTransferat = false;
    CuChitanta = false;
    strChitantaId.clear();
    strNumarChitanta.clear();
    strDenumireCasierie.clear();
    documentPornit_ = false;

    Calendar->setMinDate(QDate(s.AnLucru, 1, 1));
    // The calendar runs through January of the year after the working year, while DataInv below
    // runs to the end of that following year.
    Calendar->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    // A working date outside the range is moved to the nearer bound, so one in February of the
    // next year shows as 31 January. The bounds are set first because the clamp reads them;
    // without a valid working date the control keeps its own value.
    if (s.DataLucru.isValid())
        Calendar->setValue(std::clamp(s.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));
    DataInv->setMinDate(QDate(s.AnLucru, 1, 1));
    DataInv->setMaxDate(QDate(s.AnLucru + 1, 12, 31));
    if (s.DataLucru.isValid())
        DataInv->setValue(std::clamp(s.DataLucru, DataInv->MinDate(), DataInv->MaxDate()));

    const auto &vizor = platform::forms::vizor();
    cmdAcA->setPicture(vizor.ListImages(QStringLiteral("accepta")));
    cmdRac->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    (*cmd)(1)->setPicture(vizor.ListImages(QStringLiteral("salveaza")));
    (*cmd)(0)->setPicture(vizor.ListImages(QStringLiteral("printeaza")));
    (*cmd)(3)->setPicture(vizor.ListImages(QStringLiteral("x")));
    (*cmd)(2)->setPicture(vizor.ListImages(QStringLiteral("vizualizeaza")));

    txtTert->setTag(QStringLiteral("0"));
    txtAgent->setTag(QString());
    umpleDepozitele();
    EsteStorno = 1;
    LiniiFacturi->setVizualizeaza(false);
    // The grid learns the class before AranjeazaTipDocument, which may put it in custody mode;
    // DocumentNou keeps the same order.
    LiniiFacturi->setClasaDoc(c.EcCurent);
    AranjeazaTipDocument();

    // ---- events of this load's controls ----
    connect(txtTert, &TextBox::KeyDown, this, &Facturi::txtTert_KeyDown);
    connect(txtAgent, &TextBox::KeyDown, this, &Facturi::txtAgent_KeyDown);
    // Fires for text set by code as well as for typing. Code that fills in an agent by itself
    // therefore clears the flag after setText, as PunePartenerul does; clearing it before would
    // have no effect.
    connect(txtAgent, &TextBox::Change, this, [this] { txtAgent->setDataChanged(true); });
    cmbDepozit->connectEach(&ComboBox::KeyDown, [this](int i, int &k, int sh) { cmbDepozit_KeyDown(i, k, sh); });
    // The tooltip gives the full "code-name" text, which a custody note's first list, only 705
    // wide, has no room for.
    cmbDepozit->connectEach(&ComboBox::Change, [this](int i) { (*cmbDepozit)(i)->setToolTip((*cmbDepozit)(i)->Text()); });
    connect(Calendar, &MonthView::KeyDown, this, &Facturi::Calendar_KeyDown);
    connect(Calendar, &MonthView::DateClick, this, &Facturi::Calendar_DateClick);
    connect(txtSerie, &TextBox::KeyPress, this, &Facturi::txtSerie_KeyPress);
    connect(txtSerie, &TextBox::KeyDown, this, &Facturi::txtSerie_KeyDown);
    connect(txtDocument, &TextBox::KeyPress, this, &Facturi::txtDocument_KeyPress);
    connect(txtDocument, &TextBox::KeyDown, this, &Facturi::txtDocument_KeyDown);
    // The header fields refuse to give up the focus: it moves only by their own keys.
    const auto refuza = [](bool &Cancel) { Cancel = true; };
    for (QWidget *w : std::initializer_list<QWidget *>{txtTert, txtAgent, txtSerie, txtDocument}) {
        // Valid because the four widgets in the list are text boxes; a control of another type
        // added to the list would make this cast undefined behaviour. The depot lists are
        // connected apart for that reason.
        auto *t = static_cast<TextBox *>(w);
        connect(t, &TextBox::Validate, this, refuza);
        connect(t, &TextBox::GotFocus, this, [this, t] { focusGri(t, true); });
        connect(t, &TextBox::LostFocus, this, [this, t] { focusGri(t, false); });
    }
    cmbDepozit->connectEach(&ComboBox::Validate, [](int, bool &Cancel) { Cancel = true; });
    cmbDepozit->connectEach(&ComboBox::GotFocus, [this](int i) { focusGri((*cmbDepozit)(i), true); });
    cmbDepozit->connectEach(&ComboBox::LostFocus, [this](int i) { focusGri((*cmbDepozit)(i), false); });
    connect(Calendar, &MonthView::Validate, this, refuza);
    // The receipt boxes get the focus colours but no Validate refusal, so the focus may leave them
    // freely, unlike the header fields.
    for (QWidget *w : std::initializer_list<QWidget *>{txtNumar, txtCasierie}) {
        auto *t = static_cast<TextBox *>(w);
        connect(t, &TextBox::GotFocus, this, [this, t] { focusGri(t, true); });
        connect(t, &TextBox::LostFocus, this, [this, t] { focusGri(t, false); });
    }
    // A closed header box is black again, though the focus left it while a list was open.
    QList<QWidget *> antet{txtTert, txtAgent, txtSerie, txtDocument, txtNumar, txtCasierie};
    for (ComboBox *c : cmbDepozit->elements())
        antet << c;
    for (QWidget *w : antet)
        shell::NegruLaInchidere(w, [this, w] { focusGri(w, false); });
    connect(DataInv, &DatePicker::Change, this, [this] { DataInv->setDataChanged(true); });
    connect(DataInv, &DatePicker::Validate, this, &Facturi::DataInv_Validate);
    // The first argument tells pasTransport where the key came from: 0 is the date, 10 is txtX and
    // 20 + i is command i, so a key on cmd(3) arrives as 23.
    connect(DataInv, &DatePicker::KeyDown, this, [this](int &k, int sh) { pasTransport(0, k, sh); });
    connect(txtX, &CasetaSuma::KeyDown, this, [this](int &k, int sh) { pasTransport(10, k, sh); });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int sh) { txt_KeyDown(i, k, sh); });
    shell::comert::LeagaCasetele(*txt);
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*txt)(i)->setDataChanged(true);
        // Boxes 1, 8 and 9 have no label at the foot. For the others the index drops by 2: txt(2)
        // writes lbl(0) and txt(7) writes lbl(5), the last one; without the test the index would
        // leave the array.
        if (i >= 2 && i <= 7)
            (*lbl)(i - 2)->setCaption((*txt)(i)->Text());
    });
    cmd->connectEach(&CommandButton::Click, [this](int i) { cmd_Click(i); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int sh) { pasTransport(20 + i, k, sh); });
    connect(cmdAcA, &CommandButton::Click, this, &Facturi::cmdAcA_Click);
    connect(cmdRac, &CommandButton::Click, this, &Facturi::cmdRac_Click);
    // The amount and its two buttons are walked by keys alone: Return or Down leads from the
    // amount to cmdAcA, Up leads back from either button, and Escape cancels from all three.
    connect(txtAccize, &CasetaSuma::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Escape) {
            k = 0;
            cmdRac_Click();
        } else if (k == vbKey::Return || k == vbKey::Down) {
            k = 0;
            cmdAcA->SetFocus();
        }
    });
    // k is a reference, and setting it to 0 marks the key as used, in the VB manner. It is cleared
    // before the action, so the same Return or Space is not left for the button to act on again.
    connect(cmdAcA, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Return || k == vbKey::Space) { k = 0; cmdAcA_Click(); }
        else if (k == vbKey::Escape) { k = 0; cmdRac_Click(); }
        else if (k == vbKey::Up) { k = 0; txtAccize->SetFocus(); }
        else if (k == vbKey::Right) { k = 0; cmdRac->SetFocus(); }
    });
    connect(cmdRac, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Return || k == vbKey::Space || k == vbKey::Escape) { k = 0; cmdRac_Click(); }
        else if (k == vbKey::Up) { k = 0; txtAccize->SetFocus(); }
        else if (k == vbKey::Left) { k = 0; cmdAcA->SetFocus(); }
    });
    connect(txtNumar, &TextBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Escape) { k = 0; inchideCadrul(fmeChitante); }
    });
    // Return passes on to the cash desk box. When a cash desk is picked from the lookup, the
    // casierie branch fills that box and moves the focus to cmdOk, which ends the entry.
    connect(txtValoare, &CasetaSuma::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Escape) { k = 0; inchideCadrul(fmeChitante); }
        else if (k == vbKey::Return) { k = 0; txtCasierie->SetFocus(); }
    });
    connect(txtCasierie, &TextBox::KeyDown, this, &Facturi::txtCasierie_KeyDown);
    connect(cmdOk, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Escape) { k = 0; inchideCadrul(fmeChitante); }
    });
    connect(cmdOk, &CommandButton::Click, this, &Facturi::cmdOk_Click);

    using platform::linegrids::GrilaLiniiFactura;
    // The grid knows its lines but not the document, so it raises signals and the form answers
    // them. The grid belongs to this load, so the connections are made again each time.
    connect(LiniiFacturi, &GrilaLiniiFactura::CereMesaj, this, &Facturi::CereMesaj);
    connect(LiniiFacturi, &GrilaLiniiFactura::SchimbaCantitatea, this, &Facturi::SchimbareCantitate);
    connect(LiniiFacturi, &GrilaLiniiFactura::CereTaxe, this, &Facturi::CereTaxe);
    connect(LiniiFacturi, &GrilaLiniiFactura::Totaluri, this, &Facturi::Totaluri);
    connect(LiniiFacturi, &GrilaLiniiFactura::SfarsitLinii, this, &Facturi::SfarsitLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::CautaProdus, this, &Facturi::CautareProdus);
    connect(LiniiFacturi, &GrilaLiniiFactura::ModificaLinii, this, &Facturi::ModificaLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::CerePretAchizitie, this, &Facturi::CerePretAchizitie);

    setWindowState(2);
    Show();
    // Comes after Show because a hidden control cannot take the focus; DocumentNou tests Visible
    // for the same reason.
    txtTert->SetFocus();
}

// The depot lists, once per load: ordinary depots for the document, custody depots for a
// custody note's second list; custody invoices take both kinds in the first.
void Facturi::umpleDepozitele()
{
    // Filling once per load is enough although DocumentNou may change the class: clasaDupaResetare
    // turns 71 into 70 and 73 into 72, and both members of each pair get the same depots here.
    const int ec = ModulSubrutine::Context().EcCurent;
    for (ComboBox *c : cmbDepozit->elements())
        c->Clear();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Depozit, [Denumire Depozit], Custodie FROM Depozite ORDER BY Depozit"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant flag = rs->Fields(2).Value();
        if (flag.isNull())
            continue;   // neither an ordinary nor a custody depot
        const bool custodie = flag.toInt() != 0;
        // Depot 3 with the name Central is listed as "3-Central".
        const QString item = rs->Fields(0).Value().toString() + QLatin1Char('-') + rs->Fields(1).Value().toString();
        // For classes other than 70 to 73 a custody depot matches none of the three branches and
        // is left out of both lists.
        if (ec == 72 || ec == 73)
            (*cmbDepozit)(0)->AddItem(item);
        else if (!custodie)
            (*cmbDepozit)(0)->AddItem(item);
        else if (ec == 70 || ec == 71)
            (*cmbDepozit)(1)->AddItem(item);
    }
    rs->Close();
    // Each list ends up with at least one entry, so index 0 exists here and when DocumentNou
    // selects it again. The second list gets the filler for classes that load no custody depots.
    for (ComboBox *c : cmbDepozit->elements()) {
        if (c->ListCount() == 0)
            c->AddItem(QStringLiteral("Fara Dep."));
        c->setListIndex(0);
    }
}

// Takes the class from the session, so EcCurent must be set before the call. It runs again on the
// same controls when DocumentNou turns a return into an ordinary document, so what a return
// switches on has to be switched off here explicitly; the red totals of class 6 must go when 5
// follows.
void Facturi::AranjeazaTipDocument()
{
    const int ec = ModulSubrutine::Context().EcCurent;
    // 1. caption, partner labels and number fields
    if (clasaClient(ec)) {
        setCaption(titluClasa(ec));
        txtSerie->hide();
        // Without the series, the number box takes its place and is 2625 wide. Supplier classes
        // put it back 625 to the right, past the series' 600 and a gap of 25, at a width of 2005,
        // as createControls laid it out.
        txtDocument->setLeft(txtSerie->Left());
        txtDocument->setWidth(2625);
        (*z)(12)->setCaption(QStringLiteral("Cod Client:"));
        (*z)(24)->setCaption(QStringLiteral("Denumire Client:"));
        (*z)(14)->setCaption(QStringLiteral("Credit Maxim:"));
        txtX->setBlocat(true);
    } else if (clasaFurnizor(ec)) {
        setCaption(titluClasa(ec));
        txtSerie->show();
        txtDocument->setLeft(txtSerie->Left() + 625);
        txtDocument->setWidth(2005);
        (*z)(12)->setCaption(QStringLiteral("Cod Furnizor:"));
        (*z)(24)->setCaption(QStringLiteral("Denumire Furnizor:"));
        (*z)(14)->setCaption(QStringLiteral("Debit Maxim:"));
        txtX->setBlocat(true);
    }
    // 2. second date, transport date and count
    const bool aviz = (ec >= 5 && ec <= 8) || ec == 70 || ec == 71 || (ec >= 55 && ec <= 58) || ec == 80 || ec == 81;
    // The second date can be edited for 74, 75, 84 and 85, and the count in txt(1) for 75 and 85
    // alone. Those last two leave label 16 as it stands, while the other groups set its caption.
    if (aviz) {
        (*z)(16)->setCaption(QStringLiteral("Data Transfer :"));
        (*z)(28)->setCaption(QStringLiteral("Data Transfer :"));
        (*z)(29)->setCaption(QStringLiteral("Nr Zile Transfer:"));
        DataInv->setEnabled(false);
        (*txt)(1)->setLocked(true);
    } else if (ec == 74 || ec == 84) {
        (*z)(16)->setCaption(QStringLiteral("Data Ultimei Rate:"));
        (*z)(28)->setCaption(QStringLiteral("Data Primei Rate:"));
        (*z)(29)->setCaption(QStringLiteral("Nr. Rate:"));
        DataInv->setEnabled(true);
        (*txt)(1)->setLocked(true);
    } else if (ec == 75 || ec == 85) {
        (*z)(28)->setCaption(ec == 75 ? QStringLiteral("Venit din data:") : QStringLiteral("Cheltuiala din data:"));
        (*z)(29)->setCaption(QStringLiteral("Nr. Exercitii:"));
        DataInv->setEnabled(true);
        (*txt)(1)->setLocked(false);
    } else {
        (*z)(16)->setCaption(QStringLiteral("Data Platii:"));
        (*z)(28)->setCaption(QStringLiteral("Data Platii:"));
        (*z)(29)->setCaption(QStringLiteral("Termen Plata:"));
        DataInv->setEnabled(false);
        (*txt)(1)->setLocked(true);
    }
    // 3. totals in the reversal style for returns
    const bool retur = clasaRetur(ec);
    Rosu->setVisible(retur);
    for (Label *l : {lblValnet.data(), lblTva.data(), lblValTOT.data(), lblAccizeJos.data()})
        l->setForeColor(retur ? RosuCuloare : Verde);
    for (AfisajSuma *a : {txtVAlNet.data(), txtTVA1.data(), txtVAlTOT.data(), txtAccizeJos.data()})
        a->setStorno(retur);
    // 4. storekeeper and attached service invoice: supplier receipts only
    const bool faraGestionar = clasaClient(ec) || ec == 56 || ec == 58 || ec == 81 || ec == 60 || ec == 61 ||
                               ec == 62 || ec == 82 || ec == 83 || ec == 86;
    // Of the supplier classes, 55, 57, 59, 80, 84 and 85 keep these rows. The delegate lookup in
    // ecrane.cpp tests whether txt(8) is visible to choose the next focus, so hiding the box also
    // changes the path of the keyboard.
    for (QWidget *w : std::initializer_list<QWidget *>{(*z)(27), (*z)(26), (*txt)(8), (*txt)(9), ValServ})
        w->setVisible(!faraGestionar);
    // cmd(0) and cmd(2) side by side, cmd(1) and cmd(3) under them; the frame ends under them.
    shell::comert::LiniaTransport(*this, faraGestionar ? 3210 : 4290);
    // Commands 0 and 2 take the upper row, and 1 and 3 stand 735 lower, at 4080 or 5160. The line,
    // the commands and the frame's height all move by the same 1080, the room of the storekeeper's
    // rows; changing one figure alone breaks the layout.
    for (int i = 0; i < 4; ++i)
        (*cmd)(i)->setTop((faraGestionar ? 3345 : 4425) + (i % 2) * 735);
    frmTrans->setHeight(faraGestionar ? 4830 : 5910);
    // 5. custody depot
    const bool custodie = ec == 70 || ec == 71;
    (*cmbDepozit)(0)->setWidth(custodie ? 705 : 2865);
    (*cmbDepozit)(1)->setVisible(custodie);
    (*z)(25)->setVisible(custodie);
    // 6. the grid's custody mode
    if (ec == 72 || ec == 73 || ec == 82 || ec == 83)
        LiniiFacturi->PregatesteCustodie();
}

void Facturi::DocumentNou()
{
    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    LiniiCentre = std::make_unique<ColectieRanduri>();
    ProdCuratat = 0;
    // Read before document_ is emptied further down, since the class of the next document is
    // worked out from it.
    const int clasa = document_.clasa;
    TvaServicii = 0;
    ModulSubrutine::GolesteDocumentul();
    AlocareRetur.reset();
    CuChitanta = false;
    strChitantaId.clear();
    strNumarChitanta.clear();
    strDenumireCasierie.clear();
    // No document is held from here on; inchideEditorul passes this flag along when it leaves the
    // editor.
    documentPornit_ = false;
    origine_ = {};

    txtTert->setTag(QStringLiteral("0"));
    txtAgent->setTag(QString());
    txtTert->setText(QString());
    txtAgent->setText(QString());
    for (ComboBox *cb : cmbDepozit->elements())
        cb->setListIndex(0);
    for (Label *l : {lblDataDocument.data(), lblDataPlata.data()}) {
        l->setCaption(QString());
        l->setBackColor(0);
    }
    ShDataF->setBackColor(0);
    ShDataD->setBackColor(0);
    // The lower bound is set again before the value because the clamp reads it; the upper bound is
    // not touched here.
    Calendar->setMinDate(QDate(s.AnLucru, 1, 1));
    if (s.DataLucru.isValid())
        Calendar->setValue(std::clamp(s.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));
    txtDocument->setText(QString());
    txtSerie->setText(QString());
    txtClient->setCaption(QString());
    txtCodFiscal->setCaption(QString());
    txtCredit->setValoare(0);
    c.InModificare = false;
    Lp = QStringLiteral("LP");
    // The next document starts on an empty grid: the saved one's lines must not come back
    // above its first line.
    StergeLinii();
    LiniiFacturi->Activeaza(false);
    // An invoice made from delivery notes shows its lines view-only; the next document is
    // entered again, on lines that look as in a freshly opened editor.
    LiniiFacturi->setVizualizeaza(false);
    LiniiFacturi->Vizul();
    for (AfisajSuma *a : {txtAccizeJos.data(), txtVAlNet.data(), txtTVA1.data(), txtVAlTOT.data()})
        a->setValoare(0);
    // Emptying boxes 2 to 7 also empties the labels at the foot, through the Change handler
    // connected in Form_Load.
    for (int i = 1; i <= 9; ++i)
        (*txt)(i)->setText(QString());
    frmTrans->hide();
    // The next document starts here: the session takes it from the editor's value.
    document_ = {};
    document_.clasa = clasaDupaResetare(clasa);
    // AranjeazaTipDocument reads the class from the session and not from document_, so this has to
    // be written before it is called. After a return of class 10, for example, both now hold 9.
    c.EcCurent = quint8(document_.clasa);
    LiniiFacturi->setClasaDoc(c.EcCurent);
    AranjeazaTipDocument();
    // The agent lookup disables the header once the document has lines. It must be enabled again
    // before txtTert is given the focus, which a control in a disabled frame cannot take.
    frmAntet->setEnabled(true);
    if (Visible())
        txtTert->SetFocus();
}

// The editor keeps its own copy and activates that one, not the caller's object. What was open
// before is replaced, so the call belongs before work on the new document.
void Facturi::PreiaDocumentul(const shell::DocumentDeschis &document)
{
    document_ = document;
    document_.activeaza();
}

// Replaces an earlier allocation. The return popup's branch hands over an empty list, not a null
// one, when nothing was allocated, and then saves; DocumentNou and Form_Unload drop the list so it
// cannot reach another document.
void Facturi::SetRepart(std::shared_ptr<platform::components::ListaAlocari> f) { AlocareRetur = std::move(f); }

// Cancel is set to true or left alone, never to false, so a refusal made before this handler still
// stands.
void Facturi::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Behind the receipt note its save opened, the editor waits for the note to close.
    if (ModulSubrutine::Context().EcCurent == 64 || shell::comert::InchidereRefuzata(UnloadMode))
        Cancel = true;
}

void Facturi::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    ContextDocument &c = ModulSubrutine::Context();
    AlocareRetur.reset();
    // Must come before RevinoLaBrowser, which works with the new class, and needs DinAviz still
    // filled: an invoice of class 11 made from a delivery note returns to list 5, otherwise to 9.
    // The request to reread the list is taken and cleared in one step below, so it counts for a
    // single unload.
    c.EcCurent = quint8(clasaBrowser(c.EcCurent, DinAviz));
    c.InModificare = false;
    EsteStorno = 1;
    LiniiCentre = std::make_unique<ColectieRanduri>();
    documentPornit_ = false;
    // The browser lists the class now in EcCurent.
    shell::comert::RevinoLaBrowser(*this, std::exchange(recitesteLista_, false));
}

// Leaves the editor: the lock of a document it holds goes back first (a document reserved and
// not saved keeps its header row on the server; nothing of it is deleted here).
void Facturi::inchideEditorul()
{
    shell::comert::InchideEditorul(*this, documentPornit_);
}

void Facturi::Form_KeyDown(int &KeyCode, int Shift)
{
    // Looked up at each key press, since DocumentNou may change the class while the editor stays
    // open.
    const int ec = ModulSubrutine::Context().EcCurent;
    // KeyCode goes on by reference, so the shared handler can use up a key before the focused
    // control sees it. The two family flags are never both true, because the class ranges do not
    // overlap; for class 64 both are false.
    shell::comert::TasteEditor(*this, ingeriiLuiCharlie, KeyCode, Shift, clasaClient(ec), clasaFurnizor(ec));
}
