/*
 * Drives one form in two modes chosen by fisaTehnologica_: a technical sheet edited in LiniiFt, or
 * a production note filled in LiniiNp from the product's stored sheet. Focus runs from the header
 * fields to the quantity, whose Return goes through IntroduCantitatea into the lines, and the end
 * of the lines opens the choice frame frmTip. Lookups are opened by the cauta methods, and the ale
 * methods take the picked row, where item 1 is the query's first column. The header is disabled
 * while lines or choices are in use; pornit_ and document_ record a started note, and the session
 * context is shared with the other screens.
 */
#include "production/osproductie.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "production/editoareproductie.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/os/eroare.h"
#include "production/productie_comun.h"
#include "shell/fereastralista.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"
#include "shell/stoc.h"

#include <QRegularExpression>
#include <QTimer>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::TextBox;
using platform::linegrids::ColectieRanduri;
namespace vbKey = platform::forms::vbKey;

namespace production {

// Only the two arrays are made here, because the controls need the host that createControls
// receives.
OsProductie::OsProductie() : Forma(QStringLiteral("OsProductie"))
{
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    setBackColor(0);
    // F2 opens the utilities window from any field.
    setKeyPreview(true);
}

// Builds the controls first and joins their handlers afterwards. Key handlers get the code by
// reference and set it to 0 once they have used it; a code left as it was has not been handled
// here.
void OsProductie::createControls(QWidget *host)
{
    // Arrays made anew with this load's controls: the handlers joined below would otherwise
    // pile up from one load to the next and run once more per load.
    platform::forms::makeAnew(txt, this);
    platform::forms::makeAnew(cmd, this);

    frmAntet = new Frame(host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 11800, 1700);
    // Hands the label back so that the two captions which depend on the mode can be given a name;
    // Form_Load finds them by it.
    auto eticheta = [](const QString &text, QWidget *p, double x, double y, double w) {
        auto *l = new Label(text, p);
        l->Move(x, y, w, 255);
        return l;
    };
    eticheta(QStringLiteral("Cod Produs:"), frmAntet, 120, 200, 1500);
    txt->add(0, new TextBox(frmAntet))->Move(1700, 170, 2200, 315);
    eticheta(QStringLiteral("Denumire Produs:"), frmAntet, 4100, 200, 1500);
    txt->add(1, new TextBox(frmAntet))->Move(5700, 170, 5800, 315);
    eticheta(QStringLiteral("Intocmit:"), frmAntet, 120, 600, 1500);
    txt->add(2, new TextBox(frmAntet))->Move(1700, 570, 3600, 315);
    auto *lComanda = eticheta(QStringLiteral("Comanda:"), frmAntet, 5500, 600, 1000);
    lComanda->setObjectName(QStringLiteral("lblComanda"));
    txt->add(3, new TextBox(frmAntet))->Move(6600, 570, 2200, 315);
    // The product name, the author and the order go to header columns of 50 characters: a
    // longer text is refused as typed, never at the start.
    for (int i = 1; i <= 3; ++i)
        (*txt)(i)->setMaxLength(50);
    // Takes the same place as the order caption and field. Form_Load shows one or the other, so
    // the two sets must keep opposite visibility.
    chkInactiv = new platform::controls::CheckBox(QStringLiteral("Inactiva :      "), frmAntet);
    chkInactiv->setObjectName(QStringLiteral("chkInactiv"));
    chkInactiv->Move(5500, 570, 1800, 315);
    auto *lData = eticheta(QStringLiteral("Data Document:"), frmAntet, 120, 1000, 1500);
    lData->setObjectName(QStringLiteral("lblData"));
    Data = new platform::controls::DatePicker(frmAntet);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    Data->Move(1700, 970, 1600, 315);
    eticheta(QStringLiteral("Depozit:"), frmAntet, 3500, 1000, 900);
    cmb = new platform::controls::ComboBox(frmAntet);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->Move(4400, 970, 3000, 315);
    eticheta(QStringLiteral("Cantiate:"), frmAntet, 7600, 1000, 900);
    txtX = new platform::controls::CasetaSuma(frmAntet);
    txtX->setObjectName(QStringLiteral("txtX"));
    txtX->setZecimale(2);
    txtX->Move(8500, 970, 1800, 315);

    // Both grids fill the same rectangle and only the one of the current mode is shown, so a
    // change of position has to be made to both.
    LiniiFt = new platform::linegrids::GrilaLiniiReteta(host);
    LiniiFt->setObjectName(QStringLiteral("LiniiFt"));
    LiniiFt->Move(120, 1850, 11800, 4300);
    LiniiNp = new platform::linegrids::GrilaLiniiFabricatie(host);
    LiniiNp->setObjectName(QStringLiteral("LiniiNp"));
    LiniiNp->Move(120, 1850, 11800, 4300);

    zfrmTotal = new Frame(host);
    zfrmTotal->setObjectName(QStringLiteral("zfrmTotal"));
    zfrmTotal->Move(120, 6250, 11800, 450);
    // The totals are for reading only; with the frame disabled none of them can take the focus.
    zfrmTotal->setEnabled(false);
    // A block is a caption at x and a figure from x + 1350, 1400 wide, so it ends at x + 2750.
    // Starts 2900 apart leave a gap of 150, and the last block ends at 8800 + 2750 = 11550, inside
    // the frame's 11800.
    auto total = [&](const char *nume, const QString &text, double x) {
        eticheta(text, zfrmTotal, x, 120, 1300);
        auto *a = new platform::controls::AfisajSuma(zfrmTotal);
        a->setObjectName(QLatin1String(nume));
        a->setZecimale(2);
        a->Move(x + 1350, 100, 1400, 285);
        return a;
    };
    lblProd = total("lblProd", QStringLiteral("Total Produse:"), 100);
    lblOp = total("lblOp", QStringLiteral("Cost Operatii:"), 3000);
    lblRez = total("lblRez", QStringLiteral("Total Reziduri:"), 5900);
    lblTot = total("lblTot", QStringLiteral("Total"), 8800);
    eticheta(QStringLiteral(" Pentru terminare apasati tasta ESC"), host, 120, 6800, 4000);

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->Move(4500, 2600, 2400, 2100);
    // The position in this list is the index given to ApasaButon and used for focus, so reordering
    // the captions changes what each button does. Form_Load sets the caption of index 3 again by
    // mode.
    const char *titluri[] = {"Salveaza si tipareste", " Vizualizeaza", " Salveaza Inregistrare", "Iesire Fara Salvarea"};
    // Tops fall at 210, 680, 1150 and 1620; the last button ends at 1995, within the frame's
    // height of 2100.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(titluri[i]), frmTip))->Move(120, 210 + i * 470, 2145, 375);
    frmTip->hide();

    frmCAuta = new Frame(QStringLiteral("Cauta Denumire Produs"), host);
    frmCAuta->setObjectName(QStringLiteral("frmCAuta"));
    frmCAuta->Move(3500, 2600, 4500, 900);
    txtCautare = new TextBox(frmCAuta);
    txtCautare->setObjectName(QStringLiteral("txtCautare"));
    txtCautare->setMaxLength(20);
    txtCautare->Move(200, 350, 4100, 315);
    frmCAuta->hide();

    // A header field or the depot list is dark grey while it holds the focus (the black form writes
    // its captions and fields green at load); the depot list also has its text selected then.
    shell::ColoreazaFocusul(*txt, this);
    shell::ColoreazaFocusul(*cmb, this);
    shell::ColoreazaFocusul(*txtCautare, this);
    connect(cmb, &platform::controls::ComboBox::GotFocus, this, [this] {
        cmb->setSelStart(0);
        cmb->setSelLength(int(cmb->Text().size()));
    });

    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->Move(4000, 3000, 3500, 700);
    eticheta(QStringLiteral("Asteptati Va Rog !!"), frmAsteapta, 300, 250, 3000);
    frmAsteapta->hide();

    // ---- header keys ----
    // The header and the sheet search give up the focus only to their own keys: Tab or a click
    // would leave a product or an order typed but never picked from its list.
    const auto refuza = [](bool &Cancel) { Cancel = true; };
    txt->connectEach(&TextBox::Validate, [](int, bool &Cancel) { Cancel = true; });
    connect(chkInactiv, &platform::controls::CheckBox::Validate, this, refuza);
    connect(cmb, &platform::controls::ComboBox::Validate, this, refuza);
    connect(txtX, &platform::controls::CasetaSuma::Validate, this, refuza);
    connect(Data, &platform::controls::DatePicker::Validate, this, refuza);
    connect(txtCautare, &TextBox::Validate, this, refuza);
    // Zeroing the character drops it. This holds for all four header fields, while txtCautare
    // below refuses only the apostrophe and the semicolon.
    txt->connectEach(&TextBox::KeyPress, [](int, int &a) {
        if (a == '\'' || a == ';' || a == '%' || a == ',' || a == '"')
            a = 0;
    });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) { tastaText(i, k, s); });
    // The box is shown in sheet mode only, where it stands between the author and the depot list
    // in the key order.
    connect(chkInactiv, &platform::controls::CheckBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right || k == vbKey::Return || k == vbKey::Down) {
            k = 0;
            cmb->setFocus();
        } else if (k == vbKey::Up || k == vbKey::Left) {
            k = 0;
            (*txt)(2)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            escapeAntet();
        }
    });
    connect(Data, &platform::controls::DatePicker::KeyDown, this, [this](int &k, int s) {
        if (shell::ReactiveazaCautarea()) {
            k = 0;
            return;
        }
        // Tab is tested before the Shift mask, so Shift with Tab moves forward here too, as in the
        // text fields.
        if (k == vbKey::Return || k == vbKey::Tab) {
            k = 0;
            cmb->setFocus();
        } else if (s == platform::forms::ShiftMask) {
            k = 0;
            (*txt)(3)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(cmb, &platform::controls::ComboBox::KeyDown, this, [this](int &k, int) {
        if (shell::ReactiveazaCautarea()) {
            k = 0;
            return;
        }
        // The code field is flagged as changed from Form_Load until aleProdusul clears it. Until a
        // product is picked, a key pressed in the depot list therefore returns to the code, Escape
        // included, so the quantity is not reached without a product.
        if ((*txt)(0)->DataChanged()) {
            k = 0;
            (*txt)(0)->setFocus();
        } else if (k == vbKey::Right || k == vbKey::Return) {
            k = 0;
            txtX->setFocus();
        } else if (k == vbKey::Left) {
            k = 0;
            // The way back follows the field that the mode shows: the check box for a sheet, the
            // date for a note.
            if (fisaTehnologica_)
                chkInactiv->setFocus();
            else
                Data->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            escapeAntet();
        }
    });
    connect(txtX, &platform::controls::CasetaSuma::KeyDown, this, [this](int &k, int) {
        if (shell::ReactiveazaCautarea()) {
            k = 0;
            return;
        }
        if (k == vbKey::Return) {
            k = 0;
            IntroduCantitatea();
        } else if (k == vbKey::Left) {
            k = 0;
            cmb->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            escapeAntet();
        }
    });

    // ---- search of a sheet to copy ----
    connect(txtCautare, &TextBox::KeyDown, this, [this](int &k, int) {
        if (shell::ReactiveazaCautarea()) {
            k = 0;
            return;
        }
        if (k == vbKey::Escape) {
            k = 0;
            // IntroduCantitatea disabled the header before showing this search. It has to be
            // enabled again before the focus moves, since a disabled field cannot take it.
            frmAntet->setEnabled(true);
            frmCAuta->hide();
            txtX->setFocus();
        } else if (k == vbKey::Return) {
            k = 0;
            cautaFisa();
        }
    });
    connect(txtCautare, &TextBox::KeyPress, this, [](int &a) {
        if (a == '\'' || a == ';')
            a = 0;
    });

    // ---- the grids ----
    using platform::linegrids::GrilaLiniiFabricatie;
    using platform::linegrids::GrilaLiniiReteta;
    // Both grids report to the same slot, so the totals row works alike in the two modes.
    connect(LiniiFt, &GrilaLiniiReteta::Totaluri, this, &OsProductie::arataTotaluri);
    connect(LiniiNp, &GrilaLiniiFabricatie::Totaluri, this, &OsProductie::arataTotaluri);
    connect(LiniiFt, &GrilaLiniiReteta::SfarsitLinii, this, &OsProductie::sfarsitLiniiFisa);
    connect(LiniiNp, &GrilaLiniiFabricatie::SfarsitLinii, this, &OsProductie::sfarsitLiniiNota);
    connect(LiniiFt, &GrilaLiniiReteta::CautaProdus, this, &OsProductie::cautaLinie);
    connect(LiniiFt, &GrilaLiniiReteta::CereEtape, this, &OsProductie::cereEtape);
    // The new quantity travels by reference, so whatever the method leaves in c is what the grid
    // finds after the signal. This needs a direct connection; a queued one could not carry the
    // reference.
    connect(LiniiNp, &GrilaLiniiFabricatie::SchimbaCantitatea, this,
            [this](bool r, const QString &cod, double veche, double &c) { schimbaCantitatea(r, cod, veche, c); });

    // ---- the choice frame ----
    for (int i = 0; i < 4; ++i)
        connect((*cmd)(i), &CommandButton::Click, this, [this, i] { ApasaButon(i); });
    // Moves the focus between the choices without wrapping: Down on button 3 stays on 3 and Up on
    // button 0 stays on 0. Keys outside this set return early with their code intact, so the
    // button still receives Return.
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) {
        const bool inainte = (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Down;
        const bool inapoi = (k == vbKey::Tab && (s & platform::forms::ShiftMask)) || k == vbKey::Up;
        if (inainte)
            (*cmd)(qMin(i + 1, 3))->setFocus();
        else if (inapoi)
            (*cmd)(qMax(i - 1, 0))->setFocus();
        else if (k == vbKey::Escape)
            revinoLaLinii();
        else
            return;
        k = 0;
    });
}

// Puts the screen in its empty starting state. fisaTehnologica_ must already hold the mode, and
// InModificare is cleared here, so whoever opens a stored document has to set that flag after the
// load.
void OsProductie::Form_Load()
{
    // The browser opens a note from its own key handler: it is hidden now and unloaded once
    // that handler has returned.
    shell::AscundeBrowserul(*this);
    LiniiNp->setVizualizeaza(false);
    const bool fisa = fisaTehnologica_;
    (*txt)(3)->setVisible(!fisa);
    Data->setVisible(!fisa);
    if (auto *l = host()->findChild<QWidget *>(QStringLiteral("lblComanda")))
        l->setVisible(!fisa);
    if (auto *l = host()->findChild<QWidget *>(QStringLiteral("lblData")))
        l->setVisible(!fisa);
    chkInactiv->setVisible(fisa);
    LiniiFt->setVisible(fisa);
    LiniiNp->setVisible(!fisa);
    setCaption(fisa ? QStringLiteral("Fisa Tehnologica") : QStringLiteral("Nota De Productie"));
    (*cmd)(3)->setCaption(fisa ? QStringLiteral("Iesire Fara Salvarea") : QStringLiteral("Revino la document"));
    frmAntet->setEnabled(true);
    const auto &s = ModulSubrutine::Sesiune();
    // The date may run from 1 January of the working year to 31 January of the next: for a working
    // year of 2024, from 2024-01-01 to 2025-01-31.
    Data->setMinDate(QDate(s.AnLucru, 1, 1));
    Data->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    Data->setValue(s.DataLucru);
    ModulSubrutine::Context().InModificare = false;
    document_ = {};
    document_.clasa = ModulSubrutine::Context().EcCurent;
    pornit_ = false;
    cmb->Clear();
    try {
        // Each entry is the depot number, a dash and the name. depozitAles takes the number back
        // out of this text, so the number must stay in front.
        auto rs = legatura().Execute(QStringLiteral("SELECT Depozit, [Denumire Depozit] FROM Depozite ORDER BY Depozit"));
        for (; !rs->Eof(); rs->MoveNext())
            cmb->AddItem(rs->Fields(0).Value().toString() + u'-' + rs->Fields(1).Value().toString());
    } catch (const platform::Eroare &) {
    }
    // Covers an empty table and a query that failed before the first row alike. The list is never
    // without an entry, and IntroduCantitatea refuses this one because it gives no depot number in
    // range.
    if (cmb->ListCount() == 0)
        cmb->AddItem(QStringLiteral("Fara Dep."));
    cmb->setListIndex(0);
    // Marked as changed, the code, name and order fields open their lookup on a forward key
    // instead of letting the user walk past. Field 2, the author, has no lookup.
    for (int i : {0, 1, 3})
        (*txt)(i)->setDataChanged(true);
    // Holds the phases of all operation lines of the sheet together; cereEtape and
    // LaMisto_FaUnload pick out those of one line.
    LiniiEtape = std::make_shared<ColectieRanduri>();
}

void OsProductie::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

// Lets through an unload asked for by code or by the end of the session and cancels the other
// kinds. A note simply stays open, to be left by its own keys; for a sheet the user is asked.
void OsProductie::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    if (UnloadMode == Code || UnloadMode == SessionEnding)
        return;
    Cancel = true;
    if (!fisaTehnologica_)
        return;
    const int r =
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti sa iesiti fara salvare ?"), 32,
                                         platform::components::CutieMesaj::DaNuImplicitNu, Caption(), 3000, 3000);
    // The current unload has just been cancelled and must finish first, so the real one starts
    // from the event loop.
    if (r == platform::components::CutieMesaj::Da)
        QTimer::singleShot(0, this, [this] { inchide(); });
}

// Empties the session's document and then opens the next screen: the list for a sheet, the
// document browser for a note. LiniiEtape becomes null, which is how LaMisto_FaUnload knows that
// the sheet is gone.
void OsProductie::Form_Unload(bool &)
{
    pornit_ = false;
    ModulSubrutine::GolesteDocumentul();
    ModulSubrutine::Context().InModificare = false;
    LiniiEtape.reset();
    if (LaMisto)
        LaMisto->deleteLater();
    if (fisaTehnologica_) {
        shell::DeschideEcran(shell::numeecrane::aaGrid, {{shell::numeecrane::TipGrid, 6}});
    } else {
        ModulSubrutine::Context().EcCurent = 90;
        shell::DeschideBrowserul();
    }
}

// An unload started by code passes Form_QueryUnload without a question, so a caller that needs the
// user's consent must ask before calling this.
void OsProductie::inchide() { Unload(); }

// ---- header ----

void OsProductie::tastaText(int i, int &k, int shift)
{
    // A true result swallows the key before anything else is looked at, so this path cannot open a
    // second lookup.
    if (shell::ReactiveazaCautarea()) {
        k = 0;
        return;
    }
    TextBox *t = (*txt)(i);
    const bool laSfarsit = t->SelStart() >= t->text().size();
    const bool laInceput = t->SelStart() == 0;
    // Tab moves on with or without Shift, by the forward rules below (a typed code or order
    // opens its lookup); Up and Left are the way back.
    (void)shift;
    // The arrows leave the field only from the ends of its text. With AB12 and the caret after B,
    // Right stays in the field; with the caret after 2 it moves on. In an empty field both ends
    // hold at once.
    const bool inainte = k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down || (k == vbKey::Right && laSfarsit);
    const bool inapoi = k == vbKey::Up || (k == vbKey::Left && laInceput);
    if (inainte) {
        k = 0;
        const bool gol = t->text().trimmed().isEmpty();
        // The order of these tests matters. With code and name both empty and still flagged,
        // forward keys go from one to the other, so the author is not reached without a pick. A
        // flagged field with text opens its lookup, and the order field does so even when empty.
        // After a pick the flags are off and the focus moves to the next visible field; in a sheet
        // the hidden order field is passed over for the check box.
        if (i == 0 && t->DataChanged() && gol)
            (*txt)(1)->setFocus();
        else if (i == 1 && t->DataChanged() && gol)
            (*txt)(0)->setFocus();
        else if (i == 0 && t->DataChanged())
            cautaProdusAntet(true);
        else if (i == 1 && t->DataChanged())
            cautaProdusAntet(false);
        else if (i == 3 && t->DataChanged())
            cautaComanda();
        else if (i < 3 && (*txt)(i + 1)->isVisibleTo(frmAntet))
            (*txt)(i + 1)->setFocus();
        else if (fisaTehnologica_)
            chkInactiv->setFocus();
        else
            Data->setFocus();
    } else if (inapoi) {
        k = 0;
        // On field 0 the key is used up but the focus stays, as there is nothing before it.
        if (i > 0)
            (*txt)(i - 1)->setFocus();
    } else if (k == vbKey::Escape) {
        k = 0;
        escapeAntet();
    }
}

void OsProductie::escapeAntet()
{
    // A document being changed is not dropped on Escape: the choice frame opens with the focus on
    // saving. Otherwise the screen closes at once, with no question.
    if (ModulSubrutine::Context().InModificare) {
        if (fisaTehnologica_)
            LiniiFt->OpresteEditarea();
        frmTip->show();
        (*cmd)(2)->setFocus();
        // Disabled only after the focus has gone to the button, because Qt moves the focus by
        // itself when the widget that holds it is disabled.
        frmAntet->setEnabled(false);
        return;
    }
    inchide();
}

void OsProductie::cautaProdusAntet(bool dupaCod)
{
    // The column name is one of two fixed texts and so may be joined into the SQL; what the user
    // typed is passed as a bound value.
    const QString coloana = dupaCod ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]");
    // Sheet mode offers the products without a sheet; note mode those with one.
    shell::DeschideCautarea(
        QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] FROM CoduriProdus"
                       " INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
                       " WHERE CoduriProdus.[Cod Produs] ") +
            (fisaTehnologica_ ? QStringLiteral("NOT IN") : QStringLiteral("IN")) +
            QStringLiteral(" (SELECT Cod FROM pFT) AND TipuriProduse.Fel IN (0,3,4,8) AND CoduriProdus.") + coloana +
            QStringLiteral(" LIKE ? ORDER BY CoduriProdus.[Cod Produs]"),
        QStringLiteral("Coduri Produs - Productie"), {modelCautare((*txt)(dupaCod ? 0 : 1)->text())});
}

void OsProductie::cautaComanda()
{
    // The orders of the product and of every product whose sheet contains it, with something
    // left to make for this product.
    const QString produs = (*txt)(0)->text();
    // The join repeats an order once for each of its notes, so avg restores the ordered quantity
    // where sum would multiply it. An order of 100 with notes of 60 and 30 gives 100 - 90 = 10 and
    // is listed; with another note of 10 it gives 0 and drops out. An order without notes counts
    // as 0 made through coalesce.
    shell::DeschideCautarea(
        QStringLiteral("SELECT fmt_date103(pC.DataDoc) AS Data, pC.Id AS Document, pC.Cod, pC.Denumire"
                       " FROM pC LEFT OUTER JOIN pNp ON pC.Id = pNp.pc AND pC.Cod = pNp.Cod"
                       " WHERE pC.Id LIKE ? AND (pC.Cod = ? OR pC.Cod IN (SELECT CodPF FROM OPStrFisaT('') WHERE CodS = ?))"
                       " GROUP BY pC.Id, pC.DataDoc, pC.Cod, pC.Denumire"
                       " HAVING avg(pC.Cantitate) - coalesce(sum(pNp.Cantitate), 0) > 0"
                       " ORDER BY pC.Denumire, pC.DataDoc, pC.Id"),
        QStringLiteral("Comenzi"), {modelCautare((*txt)(3)->text()), produs, produs});
}

// Clearing both flags after the texts are in is what lets tastaText move past the two fields and
// the depot list accept its keys.
void OsProductie::aleProdusul(const QStringList &c)
{
    (*txt)(0)->setText(c.value(1));
    (*txt)(1)->setText(c.value(2));
    (*txt)(0)->setDataChanged(false);
    (*txt)(1)->setDataChanged(false);
    (*txt)(2)->setFocus();
}

// Item 2 is the order's key; item 1 is its date, which is only shown in the list and not copied to
// the note.
void OsProductie::aleComanda(const QStringList &c)
{
    (*txt)(3)->setText(c.value(2));
    (*txt)(3)->setDataChanged(false);
    Data->setFocus();
}

int OsProductie::depozitAles() const { return numarDepozit(cmb->Text()); }

// True when the note's date is later than the chosen depot's last validation date, kept in the
// first ten characters of Altele as an ISO date. With 2024-03-31 stored, 31 March is refused and 1
// April is accepted. No row, or text that is not a date, means no limit; a failed query refuses
// the date.
bool OsProductie::verificaDataValidarii()
{
    QDate validare;
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Altele FROM Depozite WHERE Depozit = ?"), {depozitAles()});
        if (!rs->Eof())
            validare = QDate::fromString(rs->Fields(0).Value().toString().left(10), Qt::ISODate);
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
        return false;
    }
    const QDate data = Data->Value().date();
    if (!validare.isValid() || data > validare)
        return true;
    ModulSubrutine::objMesaj().Arata(
        QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari ") + CRLF +
            QStringLiteral("Data ultimei validari : ") + validare.toString(QStringLiteral("dd/MM/yyyy")) + CRLF +
            QStringLiteral("Data document introdus : ") + data.toString(QStringLiteral("dd/MM/yyyy")) + CRLF +
            QStringLiteral("Alegeti alta data !"),
        48, 0, QStringLiteral("DATA GRESITA"), 3000, 3000);
    Data->setFocus();
    return false;
}

// The gate between header and lines. Quantity and depot are checked for both modes; after that a
// sheet goes to its lines, at once or through a copy, while a note must also pass the date check
// before pornesteNota writes anything.
void OsProductie::IntroduCantitatea()
{
    auto &ctx = ModulSubrutine::Context();
    if (txtX->Valoare() == 0) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Valoare Gresita!!"), 48, 0, QStringLiteral("Date Eroante"), 0, 0);
        txtX->setFocus();
        return;
    }
    const int depozit = depozitAles();
    if (depozit < 1 || depozit > 255) {
        // "Fara Dep.": nothing can be made or stored without a depot.
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Nu exista niciun depozit definit! Adaugati mai intai un depozit."),
                                         48, 0, QStringLiteral("Date Eroante"), 3000, 3000);
        txtX->setFocus();
        return;
    }
    // The range test above keeps this narrowing exact; without it 256 would turn into 0.
    ctx.DepozitCurent = quint8(depozit);
    document_.depozit = depozit;
    if (fisaTehnologica_) {
        if (!ctx.InModificare) {
            const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Din fisa tehnologica existenta ?"), 32, 4,
                                                           QStringLiteral("Creere Fisa Tehnologica"), 3000, 3000);
            // Done for either answer, as both leave the header. Escape in the sheet search enables
            // it again.
            frmAntet->setEnabled(false);
            // The copy goes on by itself from here: cautaFisa opens the list and aleFisa fills the
            // lines and starts the editing.
            if (r == platform::components::CutieMesaj::Da) {
                frmCAuta->show();
                txtCautare->setFocus();
                return;
            }
            // An empty grid gets one blank material line to type in; lines already there, as after
            // coming back from the header, are kept.
            if (LiniiFt->Linii()->NumarElemente() == 0)
                LiniiFt->PuneLinie(QStringLiteral("P"), QString(), QString(), 0, 0, 0, true);
            LiniiFt->ReiaEditarea();
            LiniiFt->Foc(0);
            return;
        }
        frmAntet->setEnabled(false);
        LiniiFt->ReiaEditarea();
        LiniiFt->Foc(0);
        return;
    }
    if (!verificaDataValidarii())
        return;
    pornesteNota();
}

// Works in a fixed order: plan from the sheet, start of the document, stock movement, filling of
// the grid. A failure in the first two leaves no note open here; a failure in the third still
// fills the grid, because the note exists by then.
void OsProductie::pornesteNota()
{
    auto &ctx = ModulSubrutine::Context();
    const QString produs = (*txt)(0)->text();
    const double cantitate = txtX->Valoare();
    // The sheet is read before the note exists: a sheet that cannot make anything leaves no
    // locked, empty note behind.
    QList<LiniePlanificata> planificate;
    try {
        planificate = citesteFisaPlanificata(legatura(), produs, cantitate);
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
        return;
    }
    if (planificate.isEmpty()) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Fisa Tehnologica Gresita!!"), 16, 0, QStringLiteral("EROARE"), 0, 0);
        txtX->setFocus();
        return;
    }
    // The session must hold this note's date and no earlier document number before IncepeDocument
    // is called.
    ctx.DataDocCurent = Data->Value().date();
    ctx.DataPlatiiCurenta = ctx.DataDocCurent;
    ctx.DocumentCurent.clear();
    // The note uses the general document header under its field names: Client is the product code,
    // DenumireClient its name, SoldTotal the quantity to make, DescriereDepozit the order and
    // Primitor the author.
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = 20, .Client = produs,
        .DenumireClient = (*txt)(1)->text(), .SoldTotal = cantitate, .DescriereDepozit = (*txt)(3)->text(),
        .Primitor = (*txt)(2)->text()});
    // Nothing was started, so pornit_ stays false and the user is back at the quantity.
    if (r != 0) {
        txtX->setFocus();
        return;
    }
    // Start took the header as the session holds it: from here on the note is the editor's.
    document_ = shell::DocumentDeschis::dinSesiune();
    pornit_ = true;
    // Materials taken and residues given in one transaction: the depot's live stock and its
    // book stock move together (run again whole after a deadlock). Shortage messages come after
    // the commit, in line order.
    try {
        // The step may be run more than once and works on planificate by reference, so whatever is
        // put in it must bear being repeated from the start.
        shell::MiscaLinia([&] { miscaStoculLaPornire(planificate); });
    } catch (const platform::Eroare &e) {
        // An attempt that failed may have left changed quantities in the list, so they are set
        // again. A P line planned at 12 enters the grid with 0 taken and 12 planned; lines of
        // other types get their planned figure.
        for (auto &l : planificate)
            l.cantitate = l.tip == QLatin1String("P") ? 0 : l.planificata;
        // Nothing more is shown for an error that LiniePreluata recognises; the others are
        // reported.
        if (!shell::LiniePreluata(e))
            eroare(e.Descriere);
    }
    double sume[3] = {0, 0, 0};   // P, O, R at the planned quantities
    {
        // The guard lives only within these braces, so the block filling has ended before
        // IncheieIncarcarea is called.
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiNp);
        for (const auto &l : planificate) {
            LiniiNp->PuneLinie(l.tip, l.cod, l.denumire, l.cantitate, l.pret, l.pret, l.planificata);
            // The place of the type's first letter in POR is its place in sume. indexOf finds an
            // empty text at 0, which would count a line without type as material, hence the
            // isEmpty test below.
            const int k = QStringLiteral("POR").indexOf(l.tip.left(1));
            if (!l.tip.isEmpty() && k >= 0)
                sume[k] += l.pret * l.planificata;
        }
    }
    LiniiNp->IncheieIncarcarea();
    // These sums use planned quantities, not those taken from stock: a material planned at 12 with
    // a price of 5 adds 60 even when less was available.
    arataTotaluri(sume[0], sume[1], sume[2]);
    frmAntet->setEnabled(false);
    LiniiNp->ReiaEditarea();
    LiniiNp->Foc(0);
}

void OsProductie::arataTotaluri(double materiale, double operatii, double reziduri)
{
    lblProd->setValoare(materiale);
    lblOp->setValoare(operatii);
    lblRez->setValoare(reziduri);
    // Residues are shown but take no part in the total: materials 60, operations 12 and residues 2
    // give 72.
    lblTot->setValoare(materiale + operatii);
}

// ---- lines ----

void OsProductie::cautaFisa()
{
    shell::DeschideCautarea(QStringLiteral("SELECT Cod, Denumire FROM pFT WHERE Denumire LIKE ? ORDER BY Cod"),
                            QStringLiteral("Cautare Fise Tehnologice"), {modelCautare(txtCautare->text())});
}

// Copies the lines of the picked sheet into the one being made, in their stored order. Only lines
// are read here, not the phases of the operations. On an error the lines already placed remain and
// the editing starts all the same.
void OsProductie::aleFisa(const QStringList &c)
{
    try {
        auto rs = legatura().Execute(
            QStringLiteral("SELECT Cod, Denumire, Cantitate, Pret, Faza, Tip FROM pLFT WHERE CodP = ? ORDER BY Crt"),
            {c.value(1)});
        bool una = false;
        // Declared inside the try so that the block filling ends before ReiaEditarea, also when a
        // read throws.
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiFt);
        for (; !rs->Eof(); rs->MoveNext()) {
            una = true;
            LiniiFt->PuneLinie(rs->Fields(5).Value().toString(), rs->Fields(0).Value().toString(),
                               rs->Fields(1).Value().toString(), rs->Fields(2).Value().toDouble(),
                               rs->Fields(3).Value().toDouble(), rs->Fields(4).Value().toDouble(), true);
        }
        // A sheet without lines still has to leave one blank line to type in.
        if (!una)
            LiniiFt->PuneLinie(QStringLiteral("P"), QString(), QString(), 0, 0, 0, true);
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
    }
    frmCAuta->hide();
    LiniiFt->ReiaEditarea();
    LiniiFt->Foc(0);
}

// Turns what was typed in a line into a lookup of products or operations, depending on the line's
// type. Without a usable condition no list is opened.
void OsProductie::cautaLinie(const QString &conditie, const QString &tip)
{
    if (shell::ReactiveazaCautarea())
        return;
    // The operations' grid names the operations' own columns.
    const auto c = shell::ConditieProdus(conditie, shell::ColoaneCautare::ProduseSiOperatii);
    if (!c)
        return;
    const bool produs = tip == QLatin1String("P") || tip == QLatin1String("R");
    // The codes already on the sheet's other lines of the same family.
    QVariantList pePagina;
    auto linii = LiniiFt->Linii();
    // Elements count from 1 and the loop stops before the last one: with four lines the codes of 1
    // to 3 are collected. Blank codes are left out.
    for (int i = 1; i < linii->NumarElemente(); ++i) {
        const auto *r = linii->Element(i);
        const QString t = r->Text().toUpper();
        // Materials and residues both hold product codes and so form one family; an operation is
        // compared only with other operations.
        const bool familie = produs ? (t == QLatin1String("P") || t == QLatin1String("R")) : t == QLatin1String("O");
        if (familie && !r->Cod().isEmpty())
            pePagina << r->Cod();
    }
    const Interogare q = produs ? interogareProduseLinie(*c, tip, (*txt)(0)->text(), pePagina)
                                : interogareOperatiiLinie(*c, tip, pePagina);
    shell::DeschideCautarea(q.sql,
                            produs ? QStringLiteral("Coduri Produs - Productie Linii")
                                   : QStringLiteral("Centre De Productie - Productie Linii"),
                            q.valori);
}

void OsProductie::aleLinia(const QStringList &c)
{
    // Items 1 to 4 are code, name, type and price. The price comes as the text of a list cell and
    // is turned into a number; the quantity starts at 0.
    LiniiFt->PuneLinie(c.value(3), c.value(1), c.value(2), 0, numarDinCelula(c.value(4)), 0, false);
    LiniiFt->Foc(2);
}

// Opens the phase editor for operation line crt. In LiniiEtape, Tva holds the line number a phase
// belongs to, Cod the operation, pretNeconvertit the phase and Accize the minutes. With Tva values
// 2, 3, 2 and crt 2, the first and third entries are handed over, numbered 1 and 2; a line without
// phases hands over a null pointer.
void OsProductie::cereEtape(int crt)
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    if (!fabrica.has(QStringLiteral("EditorEtape")))
        return;
    // Kept for LaMisto_FaUnload, as the editor's signal does not say which line it worked on.
    linieEtape_ = crt;
    std::shared_ptr<ColectieRanduri> randuri;
    for (int i = 1; i <= LiniiEtape->NumarElemente(); ++i) {
        const auto *r = LiniiEtape->Element(i);
        if (r->Tva() != double(crt))
            continue;
        if (!randuri)
            randuri = std::make_shared<ColectieRanduri>();
        randuri->Adauga(randuri->NumarElemente() + 1, QString(), r->Cod(), QString(), 0, r->pretNeconvertit(), 0, 0, 1,
                        r->Accize(), QString());
    }
    // The main window takes no input while the phases are edited; LaMisto_FaUnload enables it
    // again.
    aMdiAlba::instance().setEnabled(false);
    if (LaMisto)
        LaMisto->deleteLater();
    production::EditorEtape *editor = nullptr;
    try {
        editor = fabrica.create<production::EditorEtape>(QStringLiteral("EditorEtape"));
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
        return;
    }
    LaMisto = editor;
    // Joined before Deschide, so that a FaUnload raised during the opening would not be lost.
    connect(editor, &production::EditorEtape::FaUnload, this, &OsProductie::LaMisto_FaUnload);
    const auto &s = ModulSubrutine::Sesiune();
    editor->Deschide(aMdiAlba::instance().Legatura(), randuri, s.IdUtilizator, s.IdSocietate);
}

// Takes back the phases of line linieEtape_ and replaces the old ones with them. A null LiniiCV
// means that the line has no phases left.
void OsProductie::LaMisto_FaUnload(std::shared_ptr<ColectieRanduri> LiniiCV)
{
    // The editor is still inside its own signal here, so it is deleted later and not on the spot.
    if (LaMisto)
        LaMisto->deleteLater();
    LaMisto = nullptr;
    // The signal may also come while the application is closing, when the main window no longer
    // exists.
    if (aMdiAlba::exists())
        aMdiAlba::instance().setEnabled(true);
    if (!LiniiEtape)
        return;
    inlocuiesteEtapele(*LiniiEtape, *LiniiFt->Linii(), linieEtape_, LiniiCV.get());
    LiniiFt->Linii()->setModificat(true);
    LiniiFt->Foc(0);
}

void OsProductie::sfarsitLiniiFisa()
{
    auto linii = LiniiFt->Linii();
    // A sheet counts as not begun when it has no line, or a single one without code or with
    // quantity 0; the user is then asked whether to give it up. The count is tested first so that
    // Element(1) is not asked of an empty collection. From two lines on there is no question.
    if (fisaTehnologica_ && linii->NumarElemente() <= 1 &&
        (linii->NumarElemente() == 0 || linii->Element(1)->Cod().isEmpty() || linii->Element(1)->Cantitate() == 0)) {
        const int r =
            ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti Anularea Operatiunii Curente ?"), 32,
                                             platform::components::CutieMesaj::DaNuImplicitNu, Caption(), 3000, 3000);
        if (r == platform::components::CutieMesaj::Da) {
            // The call comes from the grid's own signal, so the form is unloaded only after the
            // grid has returned from it.
            QTimer::singleShot(0, this, [this] { inchide(); });
            return;
        }
        LiniiFt->Foc(0);
        return;
    }
    LiniiFt->OpresteEditarea();
    frmTip->show();
    (*cmd)(2)->setFocus();
}

void OsProductie::sfarsitLiniiNota()
{
    // Unlike a sheet, a note has no test for empty lines here: its lines came from the plan, which
    // pornesteNota requires not to be empty.
    LiniiNp->Activeaza(false);
    frmTip->show();
    (*cmd)(2)->setFocus();
}

void OsProductie::revinoLaLinii()
{
    // Back to a note another computer took over, to a new one the user abandons, or to a stored
    // one whose changes the user drops once its save was refused: out of it instead.
    if (!fisaTehnologica_ && shell::IesireDinDocument(*this, pornit_))
        return;
    reiaLiniile();
}

// Makes the lines editable again after the choice frame, in the grid of the current mode. The
// frame is hidden last, once the focus is back in the grid, so that Qt does not choose another
// place for it.
void OsProductie::reiaLiniile()
{
    if (fisaTehnologica_) {
        LiniiFt->ReiaEditarea();
        LiniiFt->Foc(0);
    } else {
        LiniiNp->ReiaEditarea();
        LiniiNp->Foc(0);
    }
    frmTip->hide();
}

void OsProductie::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate)
{
    // An empty text means that there is nothing to report. The quantity is passed on by reference,
    // so the grid sees whatever value the call settles on.
    const QString text = ModulSubrutine::SchimbaCantitatea(restituie, cod, veche, cantitate);
    if (!text.isEmpty())
        eroare(text);
}

void OsProductie::eroare(const QString &text)
{
    // The print disables the screen itself as well.
    setEnabled(true);
    shell::EsecInAsteptare(frmAsteapta, text);
}

}  // namespace production
