// The accounting note window: its controls, the header with its keys and checks, the
// predefined-entry search, the window's keys and its closing. The lines and cost centres are in
// znoteconta_linii.cpp, the save, load and print in znoteconta_salvare.cpp.
#include "accounting/znoteconta.h"

#include "accounting/ferestreconta.h"
#include "platform/components/cutiemesaj.h"
#include "shell/dialogcentre.h"
#include "shell/editordecontaridiverse.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/cursvalutar.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"
#include "shell/validare.h"

#include <QFont>

using platform::components::CutieMesaj;
using platform::controls::AfisajSuma;
using platform::controls::CasetaSuma;
using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::DatePicker;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::Shape;
using platform::controls::TextBox;
using platform::forms::ControlArray;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::GrilaLiniiInregistrari;
namespace vbKey = platform::forms::vbKey;

namespace {

// Carries an accounting note from its header to its lines: the controls are built in code, fitted
// to the journal in TipNotabil, and the key handlers walk the focus through the header until
// VerificaAntetul hands over to the grid. Handlers that act on a key set its code to 0, so it goes
// no further. The session flag InModificare decides whether the header leads to lines already
// there and whether Escape offers the choice frame or starts afresh. The header frame is disabled
// once the header is left, so a way back has to enable it before giving it the focus.
constexpr quint32 Verde = 65280;
constexpr quint32 RosuCuloare = 255;
constexpr quint32 Negru = 0x000000;

CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

// True for the two journals whose notes name a partner. Case is ignored, so "jc" counts as "JC",
// while the default "OD" gives false.
bool jurnalCuTert(const QString &jurnal)
{
    return jurnal.compare(QLatin1String("JC"), Qt::CaseInsensitive) == 0 ||
           jurnal.compare(QLatin1String("JV"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The control arrays start empty and get their handlers once, for the whole array; createControls
// adds the elements later. The index given there is the one the handlers receive, so renumbering
// an element changes what its keys do.
zNoteConta::zNoteConta() : Forma(QStringLiteral("zNoteConta"))
{
    setBackColor(Negru);
    // Form_KeyDown depends on this: F2 and Alt+D have to reach the window while a control has the
    // focus.
    setKeyPreview(true);
    txt = new ControlArray<TextBox>(QStringLiteral("txt"), this);
    lblTipDocument = new ControlArray<Label>(QStringLiteral("lblTipDocument"), this);
    y = new ControlArray<Label>(QStringLiteral("y"), this);
    z = new ControlArray<Label>(QStringLiteral("z"), this);
    zT = new ControlArray<Label>(QStringLiteral("zT"), this);
    cmd = new ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) { txt_KeyDown(i, k, s); });
    txt->connectEach(&TextBox::KeyPress, [this](int i, int &a) { txt_KeyPress(i, a); });
    shell::ColoreazaFocusul(*txt, this);
    cmd->connectEach(&CommandButton::Click, [this](int i) { cmd_Click(i); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) { cmd_KeyDown(i, k, s); });
}

void zNoteConta::createControls(QWidget *host)
{
    auto *eticheta = &accounting::EtichetaConta;
    // Puts an input control in the window's colours. The cast is checked, so a widget that is not
    // a ControlBase is left as it is.
    auto camp = [&](QWidget *w) {
        if (auto *c = dynamic_cast<platform::controls::ControlBase *>(w)) {
            c->setBackColor(Negru);
            c->setForeColor(Verde);
        }
    };

    frmAntet = new Frame(host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->setBackColor(Negru);
    frmAntet->Move(120, 60, 14900, 1500);
    eticheta(frmAntet, QStringLiteral("Data :"), 120, 120, 1500);
    Data = new DatePicker(frmAntet);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    Data->Move(120, 420, 1600, 315);
    // The key code travels by reference through the lambda, so that the handler's zero gets back
    // to the control.
    connect(Data, &DatePicker::KeyDown, this, [this](int &k, int s) { Data_KeyDown(k, s); });
    eticheta(frmAntet, QStringLiteral("Numar Document:"), 1900, 120, 2000);
    txt->add(0, new TextBox(frmAntet))->Move(1900, 420, 2000, 315);
    lblTipDocument->add(0, eticheta(frmAntet, QStringLiteral("Explicatie Document :"), 4100, 120, 3000));
    txt->add(1, new TextBox(frmAntet))->Move(4100, 420, 4600, 315);
    lblTipDocument->add(1, eticheta(frmAntet, QStringLiteral("Cod Fiscal:"), 8900, 120, 1800));
    txt->add(2, new TextBox(frmAntet))->Move(8900, 420, 1800, 315);
    (*txt)(0)->setMaxLength(50);
    (*txt)(2)->setMaxLength(15);
    for (int i = 0; i <= 2; ++i)
        camp((*txt)(i));
    eticheta(frmAntet, QStringLiteral("Tip Valuta:"), 10900, 120, 1300);
    cmb = new ComboBox(frmAntet);
    cmb->setObjectName(QStringLiteral("cmb"));
    // Only listed currencies can be chosen, which lets cmb_Change compare the text with "ROL"
    // exactly.
    cmb->setListStyle(ComboBox::DropDownList);
    cmb->Move(10900, 420, 1300, 315);
    camp(cmb);
    connect(cmb, &ComboBox::Change, this, [this] { cmb_Change(); });
    connect(cmb, &ComboBox::KeyDown, this, [this](int &k, int s) { cmb_KeyDown(k, s); });
    shell::ColoreazaFocusul(*cmb, this);
    connect(cmb, &ComboBox::GotFocus, this, [this] {
        cmb->setSelStart(0);
        cmb->setSelLength(999);
    });
    // cmb_Change shows and hides this caption by its index 13, together with the rate box and the
    // search button.
    y->add(13, eticheta(frmAntet, QStringLiteral("Rata Curs Valutar"), 12400, 120, 2300));
    txtX = new CasetaSuma(frmAntet);
    txtX->setObjectName(QStringLiteral("txtX"));
    txtX->setZecimale(2);
    txtX->setFormatare(QStringLiteral("Lei"));
    txtX->Move(12400, 420, 2300, 315);
    connect(txtX, &CasetaSuma::KeyDown, this, [this](int &k, int s) { txtX_KeyDown(k, s); });
    cmdAlege = new CommandButton(QStringLiteral("Cauta Curs Valutar"), frmAntet);
    cmdAlege->setObjectName(QStringLiteral("cmdAlege"));
    cmdAlege->Move(12400, 840, 2300, 400);
    connect(cmdAlege, &CommandButton::Click, this, [this] { cmdAlege_Click(); });
    // Tab, Right and Down are swallowed, so the focus stays on the button; Left returns to the
    // rate. Other keys, Enter among them, pass through to the button itself.
    connect(cmdAlege, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Tab || k == vbKey::Right || k == vbKey::Down) {
            k = 0;
        } else if (k == vbKey::Left) {
            k = 0;
            txtX->SetFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            regulaEscape();
        }
    });

    // The column captions stand above the grid in the window's own green, the grid's columns
    // lined up under them.
    const struct { const char *text; double stanga, latime; } coloane[] = {
        {"Crt", 120, 600}, {"Cont ", 720, 1700}, {"Explicatie Cont ", 2420, 6300},
        {"Suma Debitoare", 8720, 2600}, {"Suma Creditoare", 11320, 2600}};
    // Each caption starts where the one before ends: 120 + 600 = 720, 720 + 1700 = 2420, and so on
    // to 11320 + 2600 = 13920, inside the grid's right edge at 120 + 14900 = 15020. A changed
    // width therefore moves every start after it.
    QList<QWidget *> titluri;
    for (const auto &c : coloane)
        titluri.append(eticheta(host, QString::fromLatin1(c.text), c.stanga, 1680, c.latime));
    LiniiConta = new GrilaLiniiInregistrari(host);
    LiniiConta->setObjectName(QStringLiteral("LiniiConta"));
    LiniiConta->Move(120, 1960, 14900, 4940);
    LiniiConta->setTitluriDeasupra(titluri);
    connect(LiniiConta, &GrilaLiniiInregistrari::CereMesaj, this, &zNoteConta::LiniiConta_CereMesaj);
    connect(LiniiConta, &GrilaLiniiInregistrari::Totaluri, this, &zNoteConta::LiniiConta_Totaluri);
    connect(LiniiConta, &GrilaLiniiInregistrari::ModificaLinii, this, &zNoteConta::LiniiConta_ModificaLinii);
    connect(LiniiConta, &GrilaLiniiInregistrari::SfarsitLinii, this, &zNoteConta::LiniiConta_SfarsitLinii);
    connect(LiniiConta, &GrilaLiniiInregistrari::CautaCont, this, &zNoteConta::LiniiConta_CautaCont);

    // The red border surrounds the totals frame with 100 units to spare at the sides and 60 above
    // and below; aspectStorno shows it for reversals only. Moving or resizing one of the two means
    // adjusting the other.
    Rosu = new Shape(host);
    Rosu->setObjectName(QStringLiteral("Rosu"));
    Rosu->setBorderColor(RosuCuloare);
    Rosu->setBorderWidth(3);
    Rosu->Move(7400, 7000, 7700, 1300);
    zfrmTotal = new Frame(host);
    zfrmTotal->setObjectName(QStringLiteral("zfrmTotal"));
    zfrmTotal->setBackColor(Negru);
    // The frame only displays figures; disabled, neither it nor its children can take the focus.
    zfrmTotal->setEnabled(false);
    zfrmTotal->Move(7500, 7060, 7500, 1180);
    y->add(4, eticheta(zfrmTotal, QStringLiteral("Total Sume:"), 120, 180, 1500));
    y->add(3, eticheta(zfrmTotal, QStringLiteral("Diferenta :"), 120, 660, 1500));
    auto suma = [&](const char *nume, double stanga, double sus) {
        auto *s = new AfisajSuma(zfrmTotal);
        s->setObjectName(QString::fromLatin1(nume));
        s->setZecimale(2);
        s->Move(stanga, sus, 2600, 315);
        return s;
    };
    lblDEbit = suma("lblDEbit", 1700, 140);
    lblCredit = suma("lblCredit", 4500, 140);
    lblDIferenta = suma("lblDIferenta", 4500, 620);

    z->add(0, eticheta(host, QStringLiteral("Centre Cost/Venit Alt+C"), 120, 7060, 3500));
    z->add(30, eticheta(host, QStringLiteral("Pentru Plati Diverse Alt+D"), 120, 7360, 3500));
    zT->add(1, eticheta(host, QStringLiteral("Soldare inregistrarea Alt + S"), 3700, 7060, 3600));
    zT->add(0, eticheta(host, QStringLiteral(" Pentru terminare apasati tasta ESC"), 3700, 7360, 3600));

    frmCAuta = new Frame(host);
    frmCAuta->setObjectName(QStringLiteral("frmCAuta"));
    frmCAuta->setBackColor(Negru);
    frmCAuta->Move(4000, 2800, 6000, 1200);
    // Stays hidden until VerificaAntetul offers the search. It overlaps the grid's area, so it is
    // raised as well as shown.
    frmCAuta->hide();
    eticheta(frmCAuta, QStringLiteral("Cauta Inregistrare Predefinita"), 240, 120, 5000);
    txtCautare = new TextBox(frmCAuta);
    txtCautare->setObjectName(QStringLiteral("txtCautare"));
    txtCautare->setMaxLength(20);
    txtCautare->Move(240, 500, 5400, 315);
    camp(txtCautare);
    connect(txtCautare, &TextBox::KeyDown, this, [this](int &k, int s) { txtCautare_KeyDown(k, s); });
    shell::ColoreazaFocusul(*txtCautare, this);

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->setBackColor(Negru);
    frmTip->Move(5000, 2400, 3600, 2300);
    frmTip->hide();
    // The position of a caption is the index cmd_Click gets. Index 2, saving without printing, is
    // the button that receives the focus whenever the frame appears, so the order matters beyond
    // the looks.
    const char *captiuni[] = {"Salveaza si tipareste", " Vizualizeaza", " Salveaza Inregistrare", "Iesire Fara Salvare"};
    // Buttons are 450 high at steps of 520, leaving 70 between them; the last ends at 120 + 1560 +
    // 450 = 2130, within the frame's 2300.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(captiuni[i]), frmTip))->Move(120, 120 + i * 520, 3360, 450);

    // Over the middle of the choice frame, which stays up while a note prints.
    const auto asteapta = shell::FaAsteptarea(host, QRectF(4437, 3100, 4725, 900), QRectF(240, 300, 4200, 300));
    frmAsteapta = asteapta.cadru;
    asteapta.eticheta->setForeColor(RosuCuloare);
}

// Prepares the window for a new note of the journal the opener has set. TipNotabil and
// StorneazaDocument are read here, so setting them after loading would not change the captions,
// the partner fields or the reversal look.
void zNoteConta::Form_Load()
{
    const DateSesiune &s = ModulSubrutine::Sesiune();
    aspectStorno(StorneazaDocument);
    frmAntet->setEnabled(true);
    // The range reaches one day before the working year and one month after it: for 2024, from 31
    // December 2023 to 31 January 2025. It is set before the value, so that the working date is
    // judged against it.
    Data->setMinDate(QDate(s.AnLucru - 1, 12, 31));
    Data->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    try {
        Data->setValue(s.DataLucru);
    } catch (const platform::Eroare &) {
        // A working date outside the fiscal year: the picker keeps its own.
    }
    RanduriCentre = std::make_shared<ColectieRanduri>();
    LiniiConta->setDoarVizualizare(false);
    // The flag belongs to the session and not to this window, so a value left by another screen
    // must not decide what Escape and the header check do here.
    ModulSubrutine::Context().InModificare = false;
    // Everything starts at its default value except the class, taken from the session's current
    // screen at this moment.
    document_ = {};
    document_.clasa = ModulSubrutine::Context().EcCurent;

    // "ROL" is added first, so index 0 below selects it whatever currencies the table yields, even
    // none.
    cmb->AddItem(QStringLiteral("ROL"));
    for (const QString &valuta : shell::ValuteTabel(aMdiAlba::instance().Legatura()))
        cmb->AddItem(valuta);
    cmb->setListIndex(0);
    // Called directly so that the rate is 1 and its controls are hidden from the start, whether or
    // not setting the index raises Change.
    cmb_Change();

    // Decides the partner layout for the whole window. Hiding the fiscal code box also takes it
    // out of the key path, since txt_KeyDown and cmb_KeyDown ask whether it is hidden. The length
    // limits below belong together: 34 for the name, 1 for the "*" and 15 for the fiscal code make
    // 50.
    const bool cuTert = jurnalCuTert(TipNotabil);
    lblTipDocument->at(1)->setVisible(cuTert);
    (*txt)(2)->setVisible(cuTert);
    (*lblTipDocument)(0)->setCaption(cuTert ? QStringLiteral("Denumire Tert:") : QStringLiteral("Explicatie Document :"));
    // "name*fiscal code" must fit the stored explanation's 50 characters.
    (*txt)(1)->setMaxLength(cuTert ? 34 : 50);
    const QString jurnal = TipNotabil.toUpper();
    setCaption(jurnal == QLatin1String("JC")   ? QStringLiteral("Facturi Furnizori")
               : jurnal == QLatin1String("JV") ? QStringLiteral("Facturi Clienti")
                                               : QStringLiteral("Note Contabile"));
    (*z)(30)->setVisible(cuTert);
    // The same Alt+D shortcut deals with receipts in this journal and with payments in the other,
    // so only the wording changes.
    if (jurnal == QLatin1String("JV"))
        (*z)(30)->setCaption(QStringLiteral("Pentru Incasari Diverse Alt+D "));
    (*z)(0)->setCaption(cuTert ? QStringLiteral("Centre Cost/Venit Alt+C") : QStringLiteral("Centre De Cost Alt/C"));
    setWindowState(2);
}

// Changes the look of the totals only. StorneazaDocument is not touched, so a caller has to keep
// the flag and this argument in step.
void zNoteConta::aspectStorno(bool storno)
{
    Rosu->setVisible(storno);
    for (int i : {3, 4})
        (*y)(i)->setForeColor(storno ? RosuCuloare : Verde);
    for (AfisajSuma *s : {lblDIferenta.data(), lblDEbit.data(), lblCredit.data()})
        s->setStorno(storno);
}

// Locks the values but, unlike disabling frmAntet, leaves the text boxes able to take the focus,
// so the user can still walk through them. The date picker is disabled instead, which is why
// txt_KeyDown checks it before going back to it.
void zNoteConta::blocheazaAntetul(bool blocat)
{
    cmb->setLocked(blocat);
    for (int i = 0; i <= 2; ++i)
        (*txt)(i)->setLocked(blocat);
    txtX->setBlocat(blocat);
    Data->setEnabled(!blocat);
}

// Turns the loaded window into an empty new note without running Form_Load again. The journal
// stays, and the date, currency and rate values are not reset here. Whatever was entered is
// dropped without a question, so a caller that wants one must ask first.
void zNoteConta::PregatesteNotaNoua()
{
    // A new collection instead of an emptied one: anybody still holding the old pointer keeps its
    // rows unchanged.
    RanduriCentre = std::make_shared<ColectieRanduri>();
    ModulSubrutine::Context().InModificare = false;
    document_.inModificare = false;
    LiniiConta->setDoarVizualizare(false);
    LiniiConta->Vizul();
    StorneazaDocument = false;
    ModulSubrutine::GolesteDocumentul();
    LiniiConta->GolesteLiniile(false);
    LiniiConta->ReiaLiniile();
    // Brings both totals and the difference to zero explicitly, whatever the grid reported while
    // it was being emptied.
    LiniiConta_Totaluri(0, 0);

    frmTip->hide();
    frmCAuta->hide();
    frmAsteapta->hide();
    frmAntet->setEnabled(true);
    for (int i = 0; i <= 2; ++i)
        (*txt)(i)->setText(QString());
    aspectStorno(false);
    blocheazaAntetul(false);
    cmdAlege->hide();
    // Has to come last: a disabled widget cannot take the focus, and both the frame and the picker
    // are enabled only by the lines above.
    Data->SetFocus();
}

// ---- header keys -------------------------------------------------------------------------

QWidget *zNoteConta::dupaValuta() const
{
    // The last header field in use: the rate for a foreign currency, otherwise the currency.
    // isHidden tells whether the box itself was hidden, so the answer holds even while the window
    // is not on screen, where isVisible would be false.
    return !txtX->isHidden() ? static_cast<QWidget *>(txtX) : static_cast<QWidget *>(cmb);
}

// The common Escape rule for the header controls after the date. A note being modified gets the
// choice frame, so the user can still save it; a new one is cleared at once and the window is
// ready again.
void zNoteConta::regulaEscape()
{
    if (ModulSubrutine::Context().InModificare) {
        LiniiConta->SuspendaLiniile();
        frmTip->show();
        frmTip->raise();
        (*cmd)(2)->SetFocus();
        // Disabled after the focus has moved to the button. The other way round, Qt would pick a
        // new place for the focus by itself.
        frmAntet->setEnabled(false);
    } else {
        PregatesteNotaNoua();
    }
}

// Escape on the date, the first field, leaves the window, whereas on the later header fields it
// goes through regulaEscape.
void zNoteConta::Data_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Tab) {
        KeyCode = 0;
        (*txt)(0)->SetFocus();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        Inchide();
    }
}

// Moves the focus between the header boxes: number, explanation or name, fiscal code if shown,
// then currency. Keys outside these rules keep their code and edit the text as usual.
void zNoteConta::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    TextBox *t = (*txt)(Index);
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        regulaEscape();
        return;
    }
    // Right leaves the box only from the end of the text and Left only from its start with nothing
    // selected. In "123" Right leaves at position 3 but moves the cursor at position 1; in an
    // empty box both conditions hold, so either arrow leaves.
    const bool laSfarsit = t->SelStart() >= t->Text().size();
    const bool laInceput = t->SelStart() == 0 && t->SelLength() == 0;
    // Tab moves on with or without Shift, as Enter does; Up and Left are the way back.
    (void)Shift;
    const bool inainte = KeyCode == vbKey::Return || KeyCode == vbKey::Tab || KeyCode == vbKey::Down ||
                         (KeyCode == vbKey::Right && laSfarsit);
    const bool inapoi = KeyCode == vbKey::Up || (KeyCode == vbKey::Left && laInceput);
    if (inainte) {
        KeyCode = 0;
        if (Index == 0)
            (*txt)(1)->SetFocus();
        else if (Index == 1 && !(*txt)(2)->isHidden())
            (*txt)(2)->SetFocus();
        else
            cmb->SetFocus();
    } else if (inapoi) {
        KeyCode = 0;
        if (Index == 0) {
            // With a locked header the date is disabled, and Up on the first box then leaves the
            // focus where it is.
            if (Data->isEnabled())
                Data->SetFocus();
        } else {
            (*txt)(Index - 1)->SetFocus();
        }
    }
}

// Filters typed characters only; text set by code does not pass through here. The number box,
// index 0, accepts "*" because its value is not part of the joined text.
void zNoteConta::txt_KeyPress(int Index, int &KeyAscii)
{
    // Refused as keys (the values are bound anyway): "*" joins name and fiscal code.
    static const QString refuzate = QStringLiteral("';%,\"");
    const QChar c(KeyAscii);
    if (refuzate.contains(c) || (Index > 0 && c == QLatin1Char('*')))
        KeyAscii = 0;
}

// Up and Down are left alone so that they keep changing the selection in the list. Enter and Tab
// go to the rate if it is shown; for "ROL" there is none, and they start the header check
// directly.
void zNoteConta::cmb_KeyDown(int &KeyCode, int Shift)
{
    const bool txtXAratat = !txtX->isHidden();
    (void)Shift;   // Tab with or without Shift moves on, as Enter does
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Tab) {
        KeyCode = 0;
        if (txtXAratat)
            txtX->SetFocus();
        else
            VerificaAntetul();
    } else if (KeyCode == vbKey::Right) {
        KeyCode = 0;
        if (txtXAratat)
            txtX->SetFocus();
    } else if (KeyCode == vbKey::Left) {
        KeyCode = 0;
        ((*txt)(2)->isHidden() ? (*txt)(1) : (*txt)(2))->SetFocus();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        regulaEscape();
    }
}

// Each change of currency puts the rate back to 1, so a rate never carries over from the previous
// currency, and "ROL" keeps 1 behind its hidden box. Code that sets both must therefore set the
// currency first and the rate after it.
void zNoteConta::cmb_Change()
{
    txtX->setValoare(1);
    const bool lei = cmb->Text() == QLatin1String("ROL");
    txtX->setVisible(!lei);
    cmdAlege->setVisible(!lei);
    (*y)(13)->setVisible(!lei);
}

// Refuses a zero rate with its own message, then leaves the verdict on any other value to
// AcceptaCursul. Both refusals return the focus to the rate, so a caller only has to drop its key.
bool zNoteConta::VerificaCursul(int KeyCode)
{
    (void)KeyCode;
    if (txtX->Valoare() == 0) {
        mesaj().Arata(QStringLiteral("Valoarea cursului valutar incorecta!!"), 48, 0, Caption(), 3000, 3000);
        txtX->SetFocus();
        return false;
    }
    if (!shell::AcceptaCursul(aMdiAlba::instance().Legatura(), cmb->Text(), txtX->Valoare())) {
        txtX->SetFocus();
        return false;
    }
    return true;
}

void zNoteConta::txtX_KeyDown(int &KeyCode, int Shift)
{
    // V is swallowed whatever the modifiers: no paste into the rate.
    if (KeyCode == 86) {
        KeyCode = 0;
        return;
    }
    // Navigation keys are the ones acted on here; any other key that passes the check goes on to
    // the box with its code intact.
    const bool folosita = KeyCode == vbKey::Right || KeyCode == vbKey::Tab || KeyCode == vbKey::Return ||
                          KeyCode == vbKey::Left || KeyCode == vbKey::Escape;
    if (!VerificaCursul(KeyCode)) {
        KeyCode = 0;
        return;
    }
    if (!folosita)
        return;
    // Copied because the code is cleared before the focus moves, while the choice below still
    // needs to know which key it was.
    const int tasta = KeyCode;
    KeyCode = 0;
    if ((tasta == vbKey::Right || tasta == vbKey::Tab) && !cmdAlege->isHidden())
        cmdAlege->SetFocus();
    else if (tasta == vbKey::Return)
        VerificaAntetul();
    else if (tasta == vbKey::Left)
        cmb->SetFocus();
    else if (tasta == vbKey::Escape)
        regulaEscape();
    (void)Shift;
}

// The rate box takes the focus before the selector opens, so it, and not the button, is the active
// control behind it. The selector receives the note's own date, not the working date.
void zNoteConta::cmdAlege_Click()
{
    txtX->SetFocus();
    shell::DeschideSelectorulDeCurs(cmb->Text(), Data->Value().date());
}

bool zNoteConta::DataDupaValidare()
{
    try {
        return shell::VerificaDataValidare(aMdiAlba::instance().Legatura(), ModulSubrutine::Sesiune().IdSocietate,
                                           TipNotabil.toUpper(), Data->Value().date());
    } catch (const platform::Eroare &e) {
        // A failed check counts as a refusal: the error is shown and the header is not left, since
        // the date could not be confirmed.
        shell::EsecInAsteptare(nullptr, e.Descriere);
        return false;
    }
}

// The gate between the header and the lines. A refused date returns early with the header still
// enabled. Past it there are three ways on: to the existing lines of a note being modified, to the
// search for a predefined entry, or to a first empty line.
void zNoteConta::VerificaAntetul()
{
    // A note opened only for viewing skips the date check, so it can be read even when its date is
    // already covered by a validation.
    if (!LiniiConta->DoarVizualizare() && !DataDupaValidare()) {
        Data->SetFocus();
        return;
    }
    if (ModulSubrutine::Context().InModificare) {
        LiniiConta->Foc(0);
    } else if (mesaj().Arata(QStringLiteral("Doriti sa cautati inregistrari predefinite ?"), 32, 4,
                             QStringLiteral("Inregistrari COntabile"), 3000, 3000) == CutieMesaj::Da) {
        frmCAuta->show();
        frmCAuta->raise();
        txtCautare->SetFocus();
    } else {
        LiniiConta->PuneLinie(QString(), QString(), 0, 0, true);
        LiniiConta->Foc(0);
    }
    // Comes after the focus has gone to the grid or the search box, for the same reason as in
    // regulaEscape.
    frmAntet->setEnabled(false);
}

void zNoteConta::txtCautare_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // While an external window is open every key is swallowed, so a repeated Enter cannot start a
    // second search.
    if (shell::FereastraExternaDeschisa()) {
        KeyCode = 0;
        return;
    }
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        // The header was disabled when the search appeared; it must be enabled again before its
        // last field can take the focus.
        frmAntet->setEnabled(true);
        frmCAuta->hide();
        dupaValuta()->setFocus();
    } else if (KeyCode == vbKey::Return) {
        KeyCode = 0;
        const QString text = txtCautare->Text();
        QString model = text;
        // A slash stands for any run of characters: "chirie/mai" becomes "chirie%mai". Nothing is
        // added at the ends, so "chirie" alone does not find "chirie mai", while "chirie/" does.
        // Blank text becomes "%", which lists every entry that has a description.
        model.replace(QLatin1Char('/'), QLatin1Char('%'));
        if (text.trimmed().isEmpty())
            model = QStringLiteral("%");
        shell::DeschideCautarea(QStringLiteral("SELECT zConta_IDef.Descriere, zConta_IDef.IdInregistrare FROM zConta_IDef"
                                               " WHERE (zConta_IDef.Descriere LIKE ?) ORDER BY zConta_IDef.IdInregistrare"),
                                QStringLiteral("Inregistrari Predefinite"), {model});
    }
}

// ---- window keys and closing ----------------------------------------------------------------

void zNoteConta::Form_KeyDown(int &KeyCode, int Shift)
{
    aMdiAlba &main = aMdiAlba::instance();
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        main.DeschideFereastraInstrumente();
        return;
    }
    // 68 is the D key, and the comparison asks for Alt alone, so Ctrl+Alt+D does nothing here. The
    // main window is disabled while the cost-centre dialog is open, and the last condition then
    // keeps the editor from opening on top of it.
    if (KeyCode == 68 && Shift == platform::forms::AltMask && jurnalCuTert(TipNotabil) && main.Enabled()) {
        // Only two journals get past the condition above, so whatever is not "JC" here is "JV" and
        // gets 2.
        const quint8 fel = TipNotabil.compare(QLatin1String("JC"), Qt::CaseInsensitive) == 0 ? 1 : 2;
        Metallica = qobject_cast<shell::EditorDecontariDiverse *>(shell::DeschideEditorDocument(
            QStringLiteral("EditorDecontariDiverse"), fel, 0.0, 0, QString(), this, [this] { Metallica_FaUnload(); }));
    }
}

// Runs from the editor's own closing callback, hence deleteLater: the object must outlive the call
// it is making. The main window is enabled first so that the focus can return to the control that
// had it.
void zNoteConta::Metallica_FaUnload()
{
    aMdiAlba::instance().setEnabled(true);
    if (QWidget *w = ActiveControl())
        w->setFocus();
    if (Metallica)
        Metallica->deleteLater();
    Metallica.clear();
}

// Asks only when the user, the system or the owner closes the window; other modes return with
// Cancel untouched. Cancel is set before the question, so the original request is dropped in
// either case, and a confirmed exit goes through Inchide, which also opens the browser.
void zNoteConta::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    if (UnloadMode != TaskManager && UnloadMode != MdiFrameClosing && UnloadMode != OwnerClosing)
        return;
    Cancel = true;
    if (mesaj().Arata(QStringLiteral("Doriti sa iesiti fara salvare ?"), 32, CutieMesaj::DaNuImplicitNu, Caption(),
                      3000, 3000) == CutieMesaj::Nu) {
        if (QWidget *w = ActiveControl())
            w->setFocus();
        return;
    }
    // The main window stays, with the journal browser.
    Inchide();
}

void zNoteConta::Inchide()
{
    // A second call finds the window already unloaded and does not open the browser twice.
    if (!isLoaded())
        return;
    const QString jurnal = TipNotabil.toUpper();
    // Selects the browser's grid: 2 for "JV", 1 for "JC", 3 for anything else, such as "OD". It is
    // worked out before the window unloads and used after.
    const int mod = jurnal == QLatin1String("JV") ? 2 : jurnal == QLatin1String("JC") ? 1 : 3;
    Hide();
    Unload();
    shell::DeschideEcran(shell::numeecrane::zInregistrari, {{shell::numeecrane::TipGrid, mod}});
}

// The document and the flag live in the session and would outlast the window, so they are reset
// here; otherwise the next screen could find a note that is no longer open.
void zNoteConta::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    if (LaMisto)
        LaMisto->deleteLater();
    RanduriCentre.reset();
    ModulSubrutine::GolesteDocumentul();
    ModulSubrutine::Context().InModificare = false;
}

// Accepts null, so a control that no longer exists simply counts as not focused.
bool zNoteConta::esteFocusat(QWidget *w) const { return w && w->hasFocus(); }
