#include "currencydocs/furnizoriefacturi.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/components/editorajustari.h"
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
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"

#include <QFont>

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using platform::linegrids::ColectieRanduri;

namespace currencydocs {

bool clasaClientValuta(int ec) { return ec == 13 || ec == 77 || ec == 78 || ec == 79; }
bool clasaFurnizorValuta(int ec) { return ec == 63 || ec == 87 || ec == 88 || ec == 89; }
bool clasaValuta(int ec) { return clasaClientValuta(ec) || clasaFurnizorValuta(ec); }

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
const QString TitluProiectat = QStringLiteral("Facturi Externe Furnizori");

using shell::comert::Eticheta;

using shell::comert::Numit;

TextBox *caseta(QWidget *parinte, const char *nume = nullptr)
{
    auto *t = new TextBox(parinte);
    if (nume)
        t->setObjectName(QString::fromLatin1(nume));
    t->setBackColor(0);
    t->setForeColor(Verde);
    return t;
}

}  // namespace

FurnizoriEFacturi::FurnizoriEFacturi() : Forma(QStringLiteral("FurnizoriEFacturi"))
{
    setBackColor(0);
    setKeyPreview(true);
    setCaption(TitluProiectat);
    y = new platform::forms::ControlArray<Label>(QStringLiteral("y"), this);
    z = new platform::forms::ControlArray<Label>(QStringLiteral("z"), this);
    yb = new platform::forms::ControlArray<Frame>(QStringLiteral("yb"), this);
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    LiniiCentre = std::make_unique<ColectieRanduri>();
}

FurnizoriEFacturi::~FurnizoriEFacturi() = default;

void FurnizoriEFacturi::createControls(QWidget *host)
{
    host->setFont(QFont(QStringLiteral("Arial"), 9));
    const double latime = std::max(12000.0, platform::os::screenWidthTwips() - 100);

    // ---- header ----
    frmAntet = Numit(new Frame(host), "frmAntet");
    frmAntet->setBackColor(0);
    frmAntet->Move(60, 0, latime - 120, 2760);
    // The partner's labels are wider than drawn at first, so "Denumire Furnizor" shows whole
    // at our font; their values start after them.
    constexpr double LatimeEticheta = 1600, ColoanaValori = 1740;
    y->add(13, Eticheta(QStringLiteral("Cod Client"), frmAntet, 120, 240, LatimeEticheta));
    txtTert = caseta(frmAntet, "txtTert");
    txtTert->Move(ColoanaValori, 210, 1500, 315);
    y->add(22, Eticheta(QStringLiteral("Denumire Client"), frmAntet, 120, 660, LatimeEticheta));
    txtClient = Numit(Eticheta(QString(), frmAntet, ColoanaValori, 660, 3600), "txtClient");
    y->add(14, Eticheta(QStringLiteral("Credit Maxim"), frmAntet, 120, 1080, LatimeEticheta));
    txtCredit = Numit(new AfisajSuma(frmAntet), "txtCredit");
    txtCredit->Move(ColoanaValori, 1050, 1500, 315);
    y->add(10, Eticheta(QStringLiteral(" Agent:"), frmAntet, 120, 1500, LatimeEticheta));
    txtAgent = caseta(frmAntet, "txtAgent");
    txtAgent->Move(ColoanaValori, 1470, 2800, 315);
    y->add(27, Eticheta(QStringLiteral("Tip Valuta:"), frmAntet, 120, 1920, 1300));
    cmbValuta = Numit(new ComboBox(frmAntet), "cmbValuta");
    cmbValuta->setListStyle(2);
    cmbValuta->Move(1440, 1890, 1200, 315);
    y->add(17, Eticheta(QStringLiteral("Curs Valutar"), frmAntet, 2800, 1920, 1100));
    txtX = Numit(new CasetaSuma(frmAntet), "txtX");
    txtX->setZecimale(2);
    txtX->setFormatare(QStringLiteral("Lei"));
    txtX->Move(3900, 1890, 1500, 315);

    Calendar = Numit(new MonthView(frmAntet), "Calendar");
    Calendar->Move(5700, 150, 3600, 2460);
    y->add(18, Eticheta(QStringLiteral("Data Documentului:"), frmAntet, 9500, 240, 1800));
    ShDataD = Numit(new Shape(frmAntet), "ShDataD");
    ShDataD->Move(9500, 510, 1800, 360);
    lblDataDocument = Numit(Eticheta(QString(), frmAntet, 9560, 560, 1680), "lblDataDocument");
    y->add(19, Eticheta(QStringLiteral("Data Platii:"), frmAntet, 9500, 960, 1800));
    ShDataF = Numit(new Shape(frmAntet), "ShDataF");
    ShDataF->Move(9500, 1230, 1800, 360);
    lblDataPlata = Numit(Eticheta(QString(), frmAntet, 9560, 1280, 1680), "lblDataPlata");
    y->add(23, Eticheta(QStringLiteral("Depozit:"), frmAntet, 120, 2340, 1300));
    cmbDepozit = Numit(new ComboBox(frmAntet), "cmbDepozit");
    cmbDepozit->setListStyle(2);
    cmbDepozit->Move(1440, 2310, 2865, 315);
    y->add(34, Eticheta(QStringLiteral("Seria - Numar Document"), frmAntet, 9500, 1700, 2200));
    txtDocument = caseta(frmAntet, "txtDocument");
    txtDocument->Move(9500, 1980, 2625, 315);
    // The partner's code, the agent's name and the document's key go to the header's columns of
    // 12 and 50 characters: a longer text is refused as typed, never at the start.
    txtTert->setMaxLength(12);
    txtAgent->setMaxLength(50);
    txtDocument->setMaxLength(50);

    // ---- lines ----
    const struct { int i; const char *t; double x; } coloane[] = {
        {16, "Crt", 120}, {15, "Cod Produs", 600}, {21, "Denumire Produs", 2100}, {12, "Cantitate", 6300},
        {33, "Pret", 7500}, {31, "%", 8700}, {26, "Valoare Neta", 9300}, {29, "TVA", 10800}};
    for (const auto &c : coloane)
        y->add(c.i, Eticheta(QString::fromLatin1(c.t), host, c.x, 2820, 1200));
    LiniiFacturi = Numit(new platform::linegrids::GrilaLiniiFactura(host), "LiniiFacturi");
    LiniiFacturi->Move(60, 3090, latime - 120, 4200);
    Dvi = Numit(new platform::linegrids::GrilaVamala(host), "Dvi");
    Dvi->Move(2000, 3300, 8000, 3000);
    Dvi->hide();

    // ---- totals ----
    zFRmJos = Numit(new Frame(host), "zFRmJos");
    zFRmJos->setBackColor(0);
    zFRmJos->Move(60, 7380, latime - 120, 420);
    zFRmJos->setEnabled(false);
    y->add(28, Eticheta(QStringLiteral("Valoare Neta:"), zFRmJos, 180, 90, 1200));
    txtVAlNet = Numit(new AfisajSuma(zFRmJos), "txtVAlNet");
    txtVAlNet->setZecimale(2);
    txtVAlNet->Move(1440, 60, 2400, 300);

    // ---- key hints ----
    const struct { int i; const char *t; double x; } indicii[] = {
        {8, "Linii  text  Alt+T", 120}, {30, "Centre Cost/Venit Alt+C", 1900}, {2, "Cod Vamal Alt+D", 4000},
        {5, "Corectii Terti Alt+Z", 5700}, {23, "Valoare TVA  Alt+M", 9200}};
    for (const auto &h : indicii)
        z->add(h.i, Eticheta(QString::fromLatin1(h.t), host, h.x, 7880, 2000));
    Eticheta(QStringLiteral("Cautare Curs Valutar Alt + V "), host, 7400, 7880, 1800)->setObjectName(QStringLiteral("zT1"));
    y->add(30, Eticheta(QStringLiteral(" Pentru terminare ESC"), host, 10900, 7880, 1800));

    // ---- line pop-ups ----
    frmAccize = Numit(new Frame(host), "frmAccize");
    frmAccize->setBackColor(0);
    frmAccize->Move(3500, 4000, 5000, 1400);
    z->add(6, Eticheta(QStringLiteral("Cod Vamal:"), frmAccize, 120, 240, 1400));
    txtCod = caseta(frmAccize, "txtCod");
    txtCod->Move(1600, 210, 3000, 315);
    txtCod->setMaxLength(50);   // the line's customs code column
    cmdAcA = Numit(new CommandButton(QStringLiteral("Accepta"), frmAccize), "cmdAcA");
    cmdAcA->Move(600, 780, 1600, 450);
    cmdRac = Numit(new CommandButton(QStringLiteral("Renunta"), frmAccize), "cmdRac");
    cmdRac->Move(2700, 780, 1600, 450);
    frmAccize->hide();

    shell::comert::CadruSuma(host, {frmAccize1, lblAccize, txtAccize, cmdAcc, cmdRenac},
                             {"frmAccize1", "cmdAcc", "cmdRenac"}, QStringLiteral("Valoare TVA:"), *z, 9, 7);

    // ---- transport frame ----
    frmTrans = Numit(new Frame(host), "frmTrans");
    frmTrans->setBackColor(0);
    frmTrans->Move(2000, 2500, 8400, 6120);
    z->add(28, Eticheta(QStringLiteral("TVA exigibil din :"), frmTrans, 120, 240, 1800));
    DataInv = Numit(new DatePicker(frmTrans), "DataInv");
    DataInv->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    DataInv->Move(2000, 210, 1500, 315);
    chk = Numit(new CheckBox(QStringLiteral("Tva Neexigibil"), frmTrans), "chk");
    chk->Move(3700, 210, 1800, 315);
    z->add(31, Eticheta(QStringLiteral("Valoare Tva:"), frmTrans, 120, 660, 1800));
    txtXtva = Numit(new CasetaSuma(frmTrans), "txtXtva");
    txtXtva->setFormatare(QStringLiteral(" Lei"));
    txtXtva->Move(2000, 630, 1800, 315);
    z->add(18, Eticheta(QStringLiteral("Nume Delegat:"), frmTrans, 120, 1080, 1800));
    txt->add(2, caseta(frmTrans))->Move(2000, 1050, 3000, 315);
    yb->add(0, new Frame(QStringLiteral("BI"), frmTrans))->Move(120, 1440, 8100, 700);
    (*yb)(0)->setBackColor(0);
    const struct { int z; const char *t; } bi[] = {{0, "Seria"}, {3, "Nr"}, {4, "Eliberat"}};
    for (int i = 0; i < 3; ++i) {
        z->add(bi[i].z, Eticheta(QString::fromLatin1(bi[i].t), (*yb)(0), 120 + i * 2700, 300, 600));
        txt->add(3 + i, caseta((*yb)(0)))->Move(750 + i * 2700, 270, 1800, 315);
    }
    z->add(11, Eticheta(QStringLiteral("Mijloc Transport:"), frmTrans, 120, 2280, 1800));
    txt->add(6, caseta(frmTrans))->Move(2000, 2250, 2400, 315);
    z->add(22, Eticheta(QStringLiteral("Nr Mijloc Trans:"), frmTrans, 4500, 2280, 1500));
    txt->add(7, caseta(frmTrans))->Move(6100, 2250, 2100, 315);
    z->add(27, Eticheta(QStringLiteral("Nume Gestionar:"), frmTrans, 120, 2700, 1800));
    txt->add(8, caseta(frmTrans))->Move(2000, 2670, 3000, 315);
    z->add(26, Eticheta(QStringLiteral("Factura  Servicii:"), frmTrans, 120, 3120, 1800));
    txt->add(9, caseta(frmTrans))->Move(2000, 3090, 2400, 315);
    ValServ = Numit(new AfisajSuma(frmTrans), "ValServ");
    ValServ->Move(4500, 3090, 1800, 315);
    z->add(1, Eticheta(QStringLiteral("Factura Servicii Ex:"), frmTrans, 120, 3540, 1800));
    txt->add(10, caseta(frmTrans))->Move(2000, 3510, 2400, 315);
    // The service invoices are named by their keys, of 50 characters.
    (*txt)(9)->setMaxLength(50);
    (*txt)(10)->setMaxLength(50);
    lblExtern = Numit(new AfisajSuma(frmTrans), "lblExtern");
    lblExtern->setZecimale(2);
    lblExtern->Move(4500, 3510, 1800, 315);
    const char *comenzi[] = {"    Salveaza si tipareste", "      Salveaza document", "Vizualizeaza document",
                             "       Revino la document"};
    // cmd(0) and cmd(2) on the upper row, cmd(1) and cmd(3) under them.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(comenzi[i]), frmTrans))
            ->Move(120 + (i / 2) * 4100, 4635 + (i % 2) * 735, 4000, 600);
    frmTrans->hide();

    y->add(6, shell::comert::FereastraAsteptare(host, frmAsteapta));
}

int FurnizoriEFacturi::mesaj(const QString &text, int icon, const QString &titlu, int buttons)
{
    return shell::comert::Mesaj(text, icon, titlu, buttons);
}

void FurnizoriEFacturi::focusGri(QWidget *w, bool primit)
{
    if (shell::comert::FocusGri(w, primit))
        return;
    if (auto *s = qobject_cast<CasetaSuma *>(w))
        s->setBackColor(primit ? GriInchis : 0);
}

void FurnizoriEFacturi::Form_Load()
{
    // The browser goes while the editor is up; the editor's unload brings it back.
    shell::comert::InchideBrowserul();
    shell::comert::PregatesteNota();

    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    LiniiCentre = std::make_unique<ColectieRanduri>();
    AlocariRetur.reset();
    TvaServicii = 0;
    documentPornit_ = false;
    c.InModificare = false;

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
    if (s.DataLucru.isValid())
        Calendar->setValue(std::clamp(s.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));
    txtAgent->setTag(QString());
    txtTert->setTag(QString());
    lblExtern->setTag(QStringLiteral("0"));
    (*txt)(10)->setTag(QStringLiteral("0"));
    DataInv->setMinDate(QDate(s.AnLucru, 1, 1));
    DataInv->setMaxDate(QDate(s.AnLucru + 1, 12, 31));
    if (s.DataLucru.isValid())
        DataInv->setValue(QDateTime(std::clamp(s.DataLucru, DataInv->MinDate(), DataInv->MaxDate()), QTime()));
    // Only the user's changes count as edited transport data.
    DataInv->setDataChanged(false);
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
    for (TextBox *t : {txtTert.data(), txtAgent.data(), txtDocument.data()}) {
        connect(t, &TextBox::Validate, this, refuza);
        connect(t, &TextBox::GotFocus, this, [this, t] { focusGri(t, true); });
        connect(t, &TextBox::LostFocus, this, [this, t] { focusGri(t, false); });
    }
    for (ComboBox *cb : {cmbValuta.data(), cmbDepozit.data()}) {
        connect(cb, &ComboBox::Validate, this, refuza);
        connect(cb, &ComboBox::GotFocus, this, [this, cb] { focusGri(cb, true); });
        connect(cb, &ComboBox::LostFocus, this, [this, cb] { focusGri(cb, false); });
    }
    connect(txtX, &CasetaSuma::Validate, this, refuza);
    connect(txtX, &CasetaSuma::GotFocus, this, [this] { focusGri(txtX, true); });
    connect(txtX, &CasetaSuma::LostFocus, this, [this] { focusGri(txtX, false); });
    connect(Calendar, &MonthView::Validate, this, refuza);

    connect(DataInv, &DatePicker::Change, this, [this] { DataInv->setDataChanged(true); });
    connect(DataInv, &DatePicker::KeyDown, this, [this](int &k, int sh) { pasTransport(0, k, sh); });
    connect(txtXtva, &CasetaSuma::KeyDown, this, [this](int &k, int sh) { pasTransport(1, k, sh); });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int sh) { txt_KeyDown(i, k, sh); });
    shell::comert::LeagaCasetele(*txt);
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*txt)(i)->setDataChanged(true);
        // A typed number carries no value until it is picked again.
        if (i == 9) {
            ValServ->setValoare(0);
            TvaServicii = 0;
        } else if (i == 10) {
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
    auto tasteCamp = [this](QWidget *camp, CommandButton *acc, CommandButton *ren) {
        return [camp, acc, ren](int &k, int) {
            (void)camp;
            if (k == vbKey::Escape) { k = 0; ren->click(); }
            else if (k == vbKey::Return || k == vbKey::Down) { k = 0; acc->SetFocus(); }
        };
    };
    connect(txtCod, &TextBox::KeyDown, this, tasteCamp(txtCod, cmdAcA, cmdRac));
    connect(txtAccize, &CasetaSuma::KeyDown, this, tasteCamp(txtAccize, cmdAcc, cmdRenac));
    auto tasteAccepta = [](QWidget *camp, CommandButton *acc, CommandButton *ren) {
        return [camp, acc, ren](int &k, int) {
            if (k == vbKey::Return || k == vbKey::Space) { k = 0; acc->click(); }
            else if (k == vbKey::Escape) { k = 0; ren->click(); }
            else if (k == vbKey::Up) { k = 0; camp->setFocus(); }
            else if (k == vbKey::Right) { k = 0; ren->SetFocus(); }
        };
    };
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
        txtCod->setSelection(0, 60);
    });
    connect(txtCod, &TextBox::LostFocus, this, [this] { txtCod->setBackColor(0); });

    using platform::linegrids::GrilaLiniiFactura;
    connect(LiniiFacturi, &GrilaLiniiFactura::CereMesaj, this, &FurnizoriEFacturi::CerereMesaj);
    connect(LiniiFacturi, &GrilaLiniiFactura::SchimbaCantitatea, this, &FurnizoriEFacturi::SchimbareCantitate);
    connect(LiniiFacturi, &GrilaLiniiFactura::CereTaxe, this, &FurnizoriEFacturi::EditareTaxe);
    connect(LiniiFacturi, &GrilaLiniiFactura::Totaluri, this, &FurnizoriEFacturi::TotalLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::SfarsitLinii, this, &FurnizoriEFacturi::SfarsitLinii);
    connect(LiniiFacturi, &GrilaLiniiFactura::CautaProdus, this, &FurnizoriEFacturi::CautareCod);
    connect(LiniiFacturi, &GrilaLiniiFactura::ModificaLinii, this, &FurnizoriEFacturi::ModificareLinii);
    connect(Dvi, &platform::linegrids::GrilaVamala::TaxeConfirmate, this, &FurnizoriEFacturi::Dvi_TaxeConfirmate);
    connect(Dvi, &platform::linegrids::GrilaVamala::Renuntat, this, [this] { LiniiFacturi->Activeaza(true); });

    setWindowState(2);
    Show();
    txtTert->SetFocus();
}

// Only depots without custody take currency documents.
void FurnizoriEFacturi::umpleDepozitele()
{
    cmbDepozit->Clear();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Depozit, [Denumire Depozit] FROM Depozite WHERE Custodie = 0 ORDER BY Depozit"));
    for (; !rs->Eof(); rs->MoveNext())
        cmbDepozit->AddItem(rs->Fields(0).Value().toString() + QLatin1Char('-') + rs->Fields(1).Value().toString());
    rs->Close();
    if (cmbDepozit->ListCount() == 0)
        cmbDepozit->AddItem(QStringLiteral("Fara Dep."));
    cmbDepozit->setListIndex(0);
}

// One item per currency column of [Curs Valutar]: every column after the first two.
void FurnizoriEFacturi::umpleValutele()
{
    cmbValuta->Clear();
    auto rs = aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT * FROM [Curs Valutar] LIMIT 0"));
    for (int i = 2; i < rs->Fields().Count(); ++i)
        cmbValuta->AddItem(rs->Fields(i).Name());
    rs->Close();
    if (cmbValuta->ListCount() > 0)
        cmbValuta->setListIndex(0);
}

void FurnizoriEFacturi::AranjeazaTipDocument()
{
    const int ec = ModulSubrutine::Context().EcCurent;
    const QString titlu = titluClasaValuta(ec);
    setCaption(titlu.isEmpty() ? TitluProiectat : titlu);
    const bool tva63 = ec == 63;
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
    (*cmd)(0)->setTop(complet ? 4635 : 3300);
    (*cmd)(2)->setTop(complet ? 4635 : 3300);
    (*cmd)(1)->setTop(complet ? 5370 : 4050);
    (*cmd)(3)->setTop(complet ? 5370 : 4050);
    frmTrans->setHeight(complet ? 6120 : 4950);
    const bool retur = ec == 78 || ec == 88;
    (*y)(28)->setForeColor(retur ? RosuCuloare : Verde);
    txtVAlNet->setStorno(retur);
    DataInv->setEnabled(!(ec == 13 || ec == 79 || ec == 89));
}

void FurnizoriEFacturi::SetRepart(std::shared_ptr<platform::components::ListaAlocari> f) { AlocariRetur = std::move(f); }

void FurnizoriEFacturi::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (shell::comert::InchidereRefuzata(UnloadMode))
        Cancel = true;
}

void FurnizoriEFacturi::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    ContextDocument &c = ModulSubrutine::Context();
    c.InModificare = false;
    LiniiCentre = std::make_unique<ColectieRanduri>();
    documentPornit_ = false;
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
    shell::comert::TasteEditor(*this, ingeriiLuiCharlie, KeyCode, Shift, clasaClientValuta(ec), clasaFurnizorValuta(ec));
}
