/*
 * Runs a record card as a small state machine on ModFisa, where each mode decides whether the
 * fields or the action buttons are enabled. View mode shows the row rsNavigare stands on, so
 * walking the list means moving that shared recordset and loading the card again. Accepting a new
 * or changed record runs the box rules, then the card's own validation, then the write. Keys move
 * the focus along the one order the card gives in ordineCampuri, and unloading hands the user back
 * to the opener or to the list.
 */
#include "shell/fisa.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/roundedregion.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QApplication>
#include <QFont>
#include <cmath>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace masterdata {

namespace {
// Red sits in the low byte of these colours, so 0x0000FF is red and not blue.
constexpr quint32 Verde = 0x00FF00;
constexpr quint32 Rosu = 0x0000FF;
constexpr quint32 Negru = 0x000000;
}  // namespace

// Blank text is not turned into NULL here; it goes on as it was typed.
QVariant textSauNull(const QString &text) { return text; }

FisaMasterData::FisaMasterData(const QString &name) : Forma(name)
{
    setBackColor(Negru);
    setKeyPreview(true);
    setWidth(11400);
    setHeight(8400);
    setKeepsOwnGeometry(true);   // a card sits over the frame at its own place
    // The array is empty until createControls adds indexes 0 to 3. The index is what
    // cmdAction_Click switches on, so it must keep matching the order of the captions there.
    cmdAction = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    cmdAction->connectEach(&CommandButton::Click, [this](int i) { cmdAction_Click(i); });
}

Frame *FisaMasterData::grupCampuri(QWidget *pagina, const QString &titlu, double stanga, double sus, double latime,
                                   double inaltime)
{
    auto *cadru = new Frame(titlu, pagina);
    cadru->setForeColor(Verde);
    cadru->Move(stanga, sus, latime, inaltime);
    return cadru;
}

int FisaMasterData::mesaj(const QString &text, int icon, int butoane, const QString &titlu)
{
    return ModulSubrutine::objMesaj().Arata(text, icon, butoane, titlu, 0, 0);
}

void FisaMasterData::createControls(QWidget *host)
{
    QFont font(QStringLiteral("Arial"), 9);
    host->setFont(font);
    fraButoane = new Frame(host);
    fraButoane->setObjectName(QStringLiteral("fraButoane"));
    fraButoane->Move(120, 120, 1800, 7200);
    lblPaginaNumar = new Label(QStringLiteral("Pagina 1"), fraButoane);
    lblPaginaNumar->setObjectName(QStringLiteral("lblPaginaNumar"));
    lblPaginaNumar->setForeColor(Rosu);
    lblPaginaNumar->Move(120, 120, 1560, 255);
    lblPaginaCurenta = new Label(QStringLiteral("Informatii Generale"), fraButoane);
    lblPaginaCurenta->setObjectName(QStringLiteral("lblPaginaCurenta"));
    lblPaginaCurenta->setForeColor(Verde);
    lblPaginaCurenta->Move(120, 420, 1560, 255);
    // The underlined letters: Alt+A, Alt+M, Alt+N and Alt+U.
    const char *captiuni[] = {" &Adauga", " &Modifica", "A&nterior", "&Urmator"};
    const char *imagini[] = {"newmare", "modificamare", "inapoi", "inainte"};
    // The tops are 900, 2100, 3300 and 4500; a height of 1080 leaves 120 between buttons, and the
    // last one ends at 5580, inside the 7200 of fraButoane.
    for (int i = 0; i < 4; ++i) {
        auto *b = cmdAction->add(i, new CommandButton(QString::fromLatin1(captiuni[i]), fraButoane));
        b->Move(120, 900 + i * 1200, 1560, 1080);
        b->setPicture(platform::forms::vizor().ListImages(QString::fromLatin1(imagini[i])));
    }
    fraSus = new Frame(host);
    fraSus->setObjectName(QStringLiteral("fraSus"));
    fraSus->Move(2040, 120, 9200, 900);
    fraInfGenerale = new Frame(host);
    fraInfGenerale->setObjectName(QStringLiteral("fraInfGenerale"));
    fraInfGenerale->Move(2040, 1080, 9200, 6200);

    cmdAccepta = new CommandButton(QStringLiteral("A&ccepta"), host);
    cmdAccepta->setObjectName(QStringLiteral("cmdAccepta"));
    cmdAccepta->setPicture(platform::forms::vizor().ListImages(QStringLiteral("accepta")));
    cmdAccepta->Move(7800, 7440, 1600, 600);
    cmdRenunta = new CommandButton(QStringLiteral("&Iesire"), host);
    cmdRenunta->setObjectName(QStringLiteral("cmdRenunta"));
    cmdRenunta->setPicture(platform::forms::vizor().ListImages(QStringLiteral("renunta")));
    cmdRenunta->Move(9600, 7440, 1600, 600);
    connect(cmdAccepta, &CommandButton::Click, this, [this] { cmdAccepta_Click(); });
    connect(cmdRenunta, &CommandButton::Click, this, [this] { cmdRenunta_Click(); });
    // The two buttons take part in the field flow as well. They have no caret, so the default
    // textLaMargine lets Left and Right move on at once.
    connect(cmdAccepta, &CommandButton::KeyDown, this, [this](int &k, int s) { pasCamp(cmdAccepta, k, s); });
    connect(cmdRenunta, &CommandButton::KeyDown, this, [this](int &k, int s) { pasCamp(cmdRenunta, k, s); });

    // The card's fields come after the shared frames and buttons, which they may use as parents or
    // neighbours, and before the wait frame, which as a later sibling stacks above them.
    construireCampuri(host);

    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->Move(3600, 3000, 4200, 900);
    auto *asteptati = new Label(QStringLiteral("Asteptati Va Rog !!"), frmAsteapta);
    asteptati->setForeColor(Rosu);
    asteptati->Move(240, 300, 3700, 300);
    frmAsteapta->hide();
}

void FisaMasterData::Form_Activate()
{
    // A rounded window, at a tenth of the free screen from the top left.
    platform::os::setRoundedRegion(host(), int(std::lround(Width() / platform::os::twipsPerPixelX())),
                                   int(std::lround(Height() / platform::os::twipsPerPixelY())), 20, 20);
    // On a screen 19200 twips wide, a card of 11400 leaves 7800 free and is placed at 780.
    setLeft((platform::os::screenWidthTwips() - Width()) * 10 / 100);
    setTop((platform::os::screenHeightTwips() - Height()) * 10 / 100);
}

std::optional<QString> FisaMasterData::scrieInTranzactie(const std::function<void(platform::db::Legatura &)> &scrie)
{
    std::optional<QString> eroare;
    arataAsteptare(true);
    // The writer reports failure by throwing platform::Eroare; returning normally commits. The
    // transaction object lives inside the try block, so it is already destroyed when the handler
    // stores the description.
    try {
        auto &l = aMdiAlba::instance().Legatura();
        platform::db::Tranzactie t(l);
        scrie(l);
        t.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    // Reached after success and after a caught error alike, so the main window is enabled again
    // before the caller shows a message.
    arataAsteptare(false);
    return eroare;
}

void FisaMasterData::arataAsteptare(bool arata)
{
    if (frmAsteapta) {
        frmAsteapta->setVisible(arata);
        if (arata) {
            frmAsteapta->raise();
            // The work that follows runs on this same thread, so the frame has to be painted now
            // to be seen during it.
            frmAsteapta->Refresh();
        }
    }
    // Form_KeyDown tests this same flag, so keys that reach the card during the wait are swallowed
    // too.
    aMdiAlba::instance().setEnabled(!arata);
}

void FisaMasterData::ActiveazaCampurile(bool activ)
{
    fraSus->setEnabled(activ);
    fraInfGenerale->setEnabled(activ);
    // The action buttons are the opposite of the fields: nobody can walk the list or start another
    // record while one is being typed.
    fraButoane->setEnabled(!activ);
    dupaActivareCampuri(activ);
}

void FisaMasterData::AdaugaProdusFrame()
{
    // The mode is set first, so hooks called from the next two steps already see Nou. The fields
    // are enabled before the focus is given because Qt does not focus a disabled widget.
    ModFisa = Mod::Nou;
    ActiveazaCampurile(true);
    golesteCampuri();
    const auto campuri = ordineCampuri();
    if (!campuri.isEmpty())
        campuri.first()->setFocus();
}

void FisaMasterData::PreiaCampuriFrame(std::shared_ptr<platform::db::Recordset> rp, const QVariant &cod)
{
    ModFisa = Mod::Vizualizare;
    arataAsteptare(true);
    // rp is this method's own copy of the pointer, so Anterior, Urmator and Abandoneaza can pass
    // rsNavigare itself.
    rsNavigare = std::move(rp);
    bool gasit = false;
    try {
        // A missing or closed list takes the same way out as a failed read: the handler below
        // shows a general message and leaves the card in new mode.
        if (!rsNavigare || rsNavigare->State() == platform::db::adStateClosed)
            throw platform::Eroare(3704, QStringLiteral("Lista nu mai este deschisa"), Name());
        // The search starts from the first row, so the position the list was left on does not
        // matter. Without a key the current row is read as it stands.
        if (cod.isValid())
            rsNavigare->Find(criteriuCautare(cod), 0, platform::db::adSearchForward, platform::db::adBookmarkFirst);
        ActiveazaCampurile(false);
        gasit = citesteInregistrarea();
    } catch (const platform::Eroare &) {
        // The wait frame goes before the message, because the main window stays disabled as long
        // as it is shown.
        arataAsteptare(false);
        mesaj(QStringLiteral("A aparut o eroare"), 48, 0, QStringLiteral("Eroare"));
        AdaugaProdusFrame();
        return;
    }
    arataAsteptare(false);
    // citesteInregistrarea has already told the user that the record is gone, so no second message
    // is shown before the empty card.
    if (!gasit) {
        AdaugaProdusFrame();
        return;
    }
    (*cmdAction)(0)->SetFocus();
}

void FisaMasterData::cmdAccepta_Click()
{
    switch (ModFisa) {
    case Mod::Nou: {
        // The box rules go first, so valideaza can count on each box having passed its own. Either
        // one has shown its message when it returns false.
        if (!verificaCampurile() || !valideaza())
            return;
        const bool salvat = salveazaNou();
        // After a failed insert the card normally stays open with the typed values. A card whose
        // intreabaDupaEsec returns true goes on to the question below, where both answers drop
        // them.
        if (!salvat && !intreabaDupaEsec())
            return;
        if (mesaj(intrebareAlta(), 32, 4, titlu()) == platform::components::CutieMesaj::Da)
            AdaugaProdusFrame();
        else
            Unload();
        break;
    }
    case Mod::Vizualizare:
        // There is nothing to save in view mode, so Accepta only offers to leave.
        if (mesaj(QStringLiteral("Doriti sa parasiti forma?"), 32, 4, QStringLiteral("Iesire")) ==
            platform::components::CutieMesaj::Da)
            Unload();
        else
            cmdRenunta->SetFocus();
        break;
    case Mod::Modificare:
        if (!verificaCampurile() || !valideaza())
            return;
        if (salveazaModificat()) {
            // ModFisa still reads Modificare while dupaActivareCampuri runs here, whereas
            // PreiaCampuriFrame sets Vizualizare before calling it. After a failed save neither
            // line runs and editing goes on.
            ActiveazaCampurile(false);
            ModFisa = Mod::Vizualizare;
        }
        break;
    default:
        break;
    }
}

void FisaMasterData::focusAbandon() { cmdRenunta->SetFocus(); }

void FisaMasterData::Abandoneaza()
{
    using platform::components::CutieMesaj;
    // Yes throws away what was typed in a record being changed or a new one: No is the default,
    // so Return keeps the typing. A card only looked at loses nothing and keeps Yes.
    if (ModFisa == Mod::Modificare) {
        if (mesaj(QStringLiteral("Doriti sa renuntati la modificari?"), 32, CutieMesaj::DaNuImplicitNu,
                  QStringLiteral("Iesire")) == CutieMesaj::Da) {
            // Reading the current row again puts the stored values back over the typed ones and
            // returns the card to view mode instead of closing it.
            PreiaCampuriFrame(rsNavigare, QVariant());
            return;
        }
    } else if (mesaj(QStringLiteral("Doriti sa parasiti forma?"), 32,
                     ModFisa == Mod::Nou ? CutieMesaj::DaNuImplicitNu : CutieMesaj::DaNu,
                     QStringLiteral("Iesire")) == CutieMesaj::Da) {
        Unload();
        return;
    }
    // Reached when the answer was not Yes; the card and its mode stay unchanged.
    focusAbandon();
}

void FisaMasterData::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0:
        // The right is asked before anything changes, so a refusal leaves the shown record and the
        // mode as they were.
        if (!ModulSubrutine::AreDrept(codDrept(), QStringLiteral("A")))
            return;
        // From here on the card no longer walks the list.
        rsNavigare.reset();
        AdaugaProdusFrame();
        break;
    case 1: {
        if (!ModulSubrutine::AreDrept(codDrept(), QStringLiteral("M")))
            return;
        ModFisa = Mod::Modificare;
        ActiveazaCampurile(true);
        // The first field that can be changed: a stored record keeps its code, whose box stays
        // locked, so the product and partner cards start on the name.
        for (QWidget *camp : ordineCampuri()) {
            const auto *text = qobject_cast<platform::controls::TextBox *>(camp);
            // A control that is not a text box counts as changeable and ends the search.
            if (!text || !text->Locked()) {
                camp->setFocus();
                break;
            }
        }
        break;
    }
    case 2: Anterior(); break;
    case 3: Urmator(); break;
    default: break;
    }
}

// Puts the recordset back on the record the card shows before a step is taken. The list is held
// through a shared pointer, so another holder may have moved it since.
void FisaMasterData::sincronizeaza()
{
    auto &rs = *rsNavigare;
    const QVariant afisat = cheieAfisata();
    // Past either end there is no row to read a key from; the test below then searches without
    // calling cheieRand.
    const bool laRand = !rs.Eof() && !rs.Bof();
    // Keys are compared trimmed and without regard to case, so "ab1 " and "AB1" are the same
    // record and cause no search.
    if (!laRand || cheieRand().toString().trimmed().compare(afisat.toString().trimmed(), Qt::CaseInsensitive) != 0)
        rs.Find(criteriuCautare(afisat), 0, platform::db::adSearchForward, platform::db::adBookmarkFirst);
}

void FisaMasterData::Anterior()
{
    if (!rsNavigare || rsNavigare->State() == platform::db::adStateClosed)
        return;
    auto &rs = *rsNavigare;
    sincronizeaza();
    if (rs.Eof())
        rs.MovePrevious();
    if (!rs.Bof())
        rs.MovePrevious();
    // Stepping back from the first row leaves the recordset before it. MoveFirst gives it a real
    // row again, the card keeps what it shows, and the focus goes to the button for the other
    // direction.
    if (rs.Bof()) {
        rs.MoveFirst();
        mesaj(QStringLiteral("Sunteti deja pe prima inregistrare !"), 16, 0, titlu());
        (*cmdAction)(3)->SetFocus();
        return;
    }
    PreiaCampuriFrame(rsNavigare, QVariant());
    // PreiaCampuriFrame leaves the focus on the first action button, so it is brought back here to
    // let the same key repeat the step. If the load fell back to new mode, the focus stays in the
    // fields.
    if (ModFisa == Mod::Vizualizare)
        (*cmdAction)(2)->SetFocus();
}

// The mirror of Anterior: synchronise, step, and at the far end return to the last row without
// reloading the card.
void FisaMasterData::Urmator()
{
    if (!rsNavigare || rsNavigare->State() == platform::db::adStateClosed)
        return;
    auto &rs = *rsNavigare;
    sincronizeaza();
    if (rs.Bof())
        rs.MoveNext();
    if (!rs.Eof())
        rs.MoveNext();
    if (rs.Eof()) {
        rs.MoveLast();
        mesaj(QStringLiteral("Sunteti deja pe ultima inregistrare !"), 16, 0, titlu());
        (*cmdAction)(2)->SetFocus();
        return;
    }
    PreiaCampuriFrame(rsNavigare, QVariant());
    if (ModFisa == Mod::Vizualizare)
        (*cmdAction)(3)->SetFocus();
}

bool FisaMasterData::cheieBlocata(int &KeyCode)
{
    // While the main window is disabled the key is used up to bring the search popup forward. Zero
    // in KeyCode marks it as handled, and true tells the caller to do nothing more with it.
    if (aMdiAlba::instance().Enabled())
        return false;
    shell::ReactiveazaCautarea();
    KeyCode = 0;
    return true;
}

void FisaMasterData::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (!aMdiAlba::instance().Enabled()) {
        // A key only brings the open popup back.
        cheieBlocata(KeyCode);
        return;
    }
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        Abandoneaza();
    }
}

void FisaMasterData::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    // Other unload modes pass untouched. For these three the close under way is cancelled first,
    // and the card then starts an unload of its own.
    if (UnloadMode == TaskManager || UnloadMode == MdiFrameClosing || UnloadMode == OwnerClosing) {
        // Closing the main window closes only the card and returns to its opener.
        Cancel = true;
        Unload();
    }
}

void FisaMasterData::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    // The tag is read and cleared before anything is shown, so a later opening that sets none goes
    // to the list and not to an old opener.
    const QString tag = Tag();
    setTag(QString());
    const std::optional<shell::FelFisa> fel = felFisa();
    // Null when the card was opened without a tag, when it has no kind, or when no suitable screen
    // answers to that name; all of these end at the list below.
    auto *solicitant = tag.isEmpty() || !fel ? nullptr : shell::ecranCu<shell::RevenireDinFisa>(tag);
    if (solicitant && solicitant->revineDinFisa(*fel)) {
        platform::forms::Forma *forma = shell::ecran(tag);
        forma->Show();
        if (solicitant->maximizatDupaFisa())
            forma->setWindowState(2);
        // The opener names the field to continue in; failing that, its own active control takes
        // the focus.
        QWidget *camp = solicitant->campDupaFisa(*fel);
        if (!camp)
            camp = forma->ActiveControl();
        if (camp)
            camp->setFocus();
        return;
    }
    shell::DeschideEcran(shell::numeecrane::aaGrid, {{shell::numeecrane::TipGrid, tipLista()}});
}

void FisaMasterData::pasCamp(QWidget *camp, int &KeyCode, int Shift, bool textLaMargine)
{
    const bool shift = Shift & platform::forms::ShiftMask;
    const auto campuri = ordineCampuri();
    const int i = int(campuri.indexOf(camp));
    // A control outside the field order keeps its key untouched.
    if (i < 0)
        return;
    bool inainte = false, inapoi = false;
    // Return on a button is left alone so that it can press the button; in a field it moves
    // forward.
    const bool buton = camp == cmdAccepta || camp == cmdRenunta;
    if (KeyCode == vbKey::Tab)
        (shift ? inapoi : inainte) = true;
    else if (KeyCode == vbKey::Down || (KeyCode == vbKey::Right && textLaMargine))
        inainte = true;
    else if (KeyCode == vbKey::Up || (KeyCode == vbKey::Left && textLaMargine))
        inapoi = true;
    else if (KeyCode == vbKey::Return && !buton)
        inainte = true;
    // A refused value blocks both directions. verificaCamp has already shown the message and set
    // the focus, so the key is only used up here.
    if ((inainte || inapoi) && !verificaCamp(camp)) {
        KeyCode = 0;   // the focus stays in the box
        return;
    }
    if (inainte) {
        KeyCode = 0;
        // Iesire is the last stop, and from there the flow wraps to the field the card names.
        QWidget *urmator = camp == cmdRenunta ? campDupaRenunta() : nullptr;
        for (int j = i + 1; !urmator && j < campuri.size(); ++j)
            if (campuri[j]->isEnabledTo(campuri[j]->window()))
                urmator = campuri[j];
        mutaFocus(urmator);
    } else if (inapoi) {
        KeyCode = 0;
        // Going back from the first field finds nothing: the key is used up and mutaFocus leaves
        // the focus where it is.
        QWidget *anterior = camp == cmdAccepta ? campInainteDeAccepta() : nullptr;
        for (int j = i - 1; !anterior && j >= 0; --j)
            if (campuri[j]->isEnabledTo(campuri[j]->window()))
                anterior = campuri[j];
        mutaFocus(anterior);
    }
}

void FisaMasterData::mutaFocus(QWidget *camp)
{
    if (!camp)
        return;
    // The card gets its chance to show the right page first, since a hidden widget cannot take the
    // focus at once.
    inainteDeFocus(camp);
    camp->setFocus();
}

void FisaMasterData::schimbaPagina(const std::function<void()> &arata)
{
    // Both the focus and the hidden fields are noted before the switch, because Qt moves the focus
    // away from a widget being hidden and afterwards new and old fields look alike.
    QWidget *focus = QApplication::focusWidget();
    const auto campuri = ordineCampuri();
    QList<QWidget *> ascunse;
    for (QWidget *c : campuri)
        if (c && !c->isVisibleTo(c->window()))
            ascunse << c;
    arata();
    if (!focus || focus->isVisibleTo(focus->window()))
        return;
    // With fields A and B on the page left and C and D on the page shown, the noted ones are C and
    // D, and C takes the focus if it is enabled.
    for (QWidget *c : campuri)
        if (ascunse.contains(c) && c->isVisibleTo(c->window()) && c->isEnabledTo(c->window())) {
            c->setFocus();
            return;
        }
    // While a record is being edited the action buttons are disabled, so the choice then falls to
    // Iesire.
    for (QWidget *b : {static_cast<QWidget *>(cmdAction->exists(0) ? (*cmdAction)(0) : nullptr),
                       static_cast<QWidget *>(cmdRenunta)})
        if (b && b->isVisibleTo(b->window()) && b->isEnabledTo(b->window())) {
            b->setFocus();
            return;
        }
}

bool FisaMasterData::deschideCautarea(const QString &sql, const QString &numeLista, const QVariantList &valori)
{
    shell::DeschideCautarea(sql, numeLista, valori);
    return true;
}

void FisaMasterData::legaTextBox(QWidget *camp)
{
    // Fields of other kinds are passed over without effect.
    auto *t = qobject_cast<TextBox *>(camp);
    if (!t)
        return;
    t->setForeColor(Verde);
    shell::ColoreazaFocusul(*t, this);
    connect(t, &TextBox::KeyPress, this, [](int &a) { shell::RefuzaSeparatorii(a); });
    connect(t, &TextBox::KeyDown, this, [this, t](int &k, int s) {
        // Right leaves the box only with the caret at the end and Left only at the start: in
        // "abc", Right at position 3 moves on and at position 1 moves the caret. Other keys pass
        // true, as pasCamp looks at the flag only for these two.
        const bool margine = (k == vbKey::Right && t->SelStart() == t->Text().size()) ||
                             (k == vbKey::Left && t->SelStart() == 0) || (k != vbKey::Right && k != vbKey::Left);
        pasCamp(t, k, s, margine);
    });
}

bool FisaMasterData::scrieModificarea(const std::function<void(platform::db::Legatura &, long &)> &scrie,
                                      QWidget *campEroare, const QString &mesajSters)
{
    // The writer must fill this in; left at zero, it is taken to mean that the record no longer
    // exists.
    long randuri = 0;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) { scrie(l, randuri); });
    // The error is tested before the row count, because a failed write can leave the count at zero
    // too and would be reported as a deleted record.
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare : ") + *eroare, 16, 0, titlu());
        if (campEroare)
            campEroare->setFocus();
        return false;
    }
    if (randuri == 0) {
        mesaj(mesajSters, 48, 0, QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    return true;
}

void FisaMasterData::regulaCamp(QWidget *camp, std::function<QString()> regula)
{
    // A box may have several rules, which run in the order they were added. The guarded pointer
    // turns null when its box is destroyed, so a leftover rule matches no living box.
    reguli_.append({QPointer<QWidget>(camp), std::move(regula)});
}

bool FisaMasterData::verificaCamp(QWidget *camp)
{
    for (const auto &r : reguli_) {
        if (r.first != camp)
            continue;
        const QString refuz = r.second();
        if (refuz.isEmpty())
            continue;
        // The first refusal ends the check, so the user sees one message at a time. A box without
        // rules passes.
        return refuza(refuz, camp);
    }
    return true;
}

bool FisaMasterData::refuza(const QString &text, QWidget *camp)
{
    // The message comes before the focus, so the box at fault holds the focus once the message has
    // been closed.
    mesaj(text, 16, 0, titlu());
    mutaFocus(camp);
    return false;
}

bool FisaMasterData::verificaCampurile()
{
    const auto campuri = ordineCampuri();
    for (QWidget *camp : campuri)
        if (!verificaCamp(camp))
            return false;
    // Lengths are checked in a second pass, after the rules of all fields have passed. A MaxLength
    // of 0 means no limit; with 10, a text of 12 characters is refused and stays in the box.
    for (QWidget *camp : campuri) {
        auto *t = qobject_cast<TextBox *>(camp);
        if (t && t->MaxLength() > 0 && t->Text().size() > t->MaxLength()) {
            mesaj(QStringLiteral("Textul are mai mult de %1 caractere !").arg(t->MaxLength()), 16, 0, titlu());
            mutaFocus(t);
            return false;
        }
    }
    return true;
}

void FisaMasterData::legaCodul(QWidget *cod, QWidget *urmator)
{
    auto *t = qobject_cast<TextBox *>(cod);
    if (!t)
        return;
    connect(t, &TextBox::KeyPress, this, [](int &a) {
        // Zero drops the typed character.
        if (a == '\'' || a == ';' || a == ',' || a == ' ')
            a = 0;
    });
    connect(t, &TextBox::KeyDown, this, [this, urmator](int &k, int s) {
        // Left and Right are taken wherever the caret stands, unlike in legaTextBox. Shift+Tab has
        // to be caught here, before the test below would treat it as a plain Tab and move forward.
        if (k == vbKey::Left || k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask))) {
            k = 0;
            return;
        }
        if (k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down || k == vbKey::Right) {
            k = 0;
            mutaFocus(urmator);
        }
    });
}

}  // namespace masterdata
