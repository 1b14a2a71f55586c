/*
 * Drives the screen on which a price list is written or changed: a header with two dates and a
 * description, a grid of product lines, and a window that fills the grid from ticked product
 * types, groups and subgroups. A load builds the controls and resets the state for a new list;
 * Incarca then replaces that state when a stored list is opened. From the description Return leads
 * into the lines, and the end of the lines leads to the closing frame, which saves or leaves.
 * Saving chooses between insert and update by document_, while the header and the predefined
 * window look at the shared InModificare flag. Unloading clears the shared document and opens the
 * browser screen again.
 */
#include "orders/oslp.h"

#include "orders/comun.h"
#include "orders/numerotare.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniitarif.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/cursvalutar.h"
#include "shell/conditieprodus.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"

#include <QTimer>

using platform::controls::CommandButton;
using platform::controls::DatePicker;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListBox;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace orders {

namespace {

// Row 0 of each of the three filter lists. The code below counts on it being there: real entries
// start at row 1 and number ListCount() - 1.
const QString Tot = QStringLiteral("SELECTEAZA TOT");
// The blank at the end belongs to the prefix: the number is read right after it and appended right
// after it, so after "LP 12" the next key is "LP 13".
const QString PrefixLista = QStringLiteral("LP ");
platform::components::CutieMesaj &mesaj() { return ModulSubrutine::objMesaj(); }

// The checked entries after "SELECTEAZA TOT".
QStringList bifate(const ListBox *l)
{
    // Row 0 is skipped even when ticked, so its text never reaches a query as if it were a type or
    // a group.
    QStringList r;
    for (int i = 1; i < l->ListCount(); ++i)
        if (l->Selected(i))
            r << l->List(i);
    return r;
}

// Placeholders for an SQL IN list: 3 gives "?, ?, ?". The values themselves are bound separately
// and must be as many as the marks. For 0 the text is empty and the list would be "IN ()", which
// is why Accepta turns back an empty choice before calling this.
QString semne(qsizetype n)
{
    QStringList s;
    for (qsizetype i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QStringLiteral(", "));
}

}  // namespace

OsLp::OsLp() : Forma(QStringLiteral("OsLp"))
{
    dta = new platform::forms::ControlArray<DatePicker>(QStringLiteral("dta"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    // The form sees keys before the focused control does, so that F2 in Form_KeyDown works from
    // anywhere on the screen.
    setKeyPreview(true);
}

void OsLp::createControls(QWidget *host)
{
    // Arrays made anew with this load's controls: the handlers joined below would otherwise
    // pile up from one load to the next and run once more per load.
    platform::forms::makeAnew(dta, this);
    platform::forms::makeAnew(cmd, this);

    frmAntet = new Frame(QStringLiteral("Antet Document"), host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 14800, 1000);
    (new Label(QStringLiteral("Valabila De La :"), frmAntet))->Move(120, 350, 1400, 255);
    (new Label(QStringLiteral("Valabila Pana La :"), frmAntet))->Move(3200, 350, 1500, 255);
    for (int i = 0; i < 2; ++i) {
        // The index is the meaning: 0 is the start of validity and 1 its end, and save and load
        // both use them so. The fields stand 3200 apart, at 1550 and 4750.
        auto *d = dta->add(i, new DatePicker(frmAntet));
        d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        d->Move(1550 + i * 3200, 320, 1500, 315);
    }
    (new Label(QStringLiteral("Descriere Lista:"), frmAntet))->Move(6500, 350, 1400, 255);
    txt = new TextBox(frmAntet);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setMaxLength(50);
    txt->Move(7950, 320, 4200, 315);
    cmpL = new CommandButton(QStringLiteral("Liste Predefinite"), frmAntet);
    cmpL->setObjectName(QStringLiteral("cmpL"));
    cmpL->Move(12400, 280, 2200, 400);

    LiniiLp = new platform::linegrids::GrilaLiniiTarif(host);
    LiniiLp->setObjectName(QStringLiteral("LiniiLp"));
    LiniiLp->Move(120, 1200, 14800, 5300);
    (new Label(QStringLiteral(" Pentru a cauta un produs apasati Alt + F"), host))->Move(120, 6600, 4500, 255);
    (new Label(QStringLiteral(" Pentru terminare apasati tasta ESC"), host))->Move(120, 6900, 4500, 255);

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->Move(5000, 2500, 4000, 1300);
    // The indexes 2 and 3 are the ones the handlers below use: 2 saves, 3 leaves without saving.
    cmd->add(2, new CommandButton(QStringLiteral(" Salveaza Inregistrare"), frmTip))->Move(200, 200, 3600, 420);
    cmd->add(3, new CommandButton(QStringLiteral("Iesire Fara Salvare"), frmTip))->Move(200, 700, 3600, 420);
    frmTip->hide();
    const auto asteapta = shell::FaAsteptarea(host, QRectF(5200, 3000, 3500, 700), QRectF(300, 250, 3000, 255));
    frmAsteapta = asteapta.cadru;
    asteapta.eticheta->setForeColor(0x0000FF);

    frmFiltru = new Frame(QStringLiteral("Filtrari Produse"), host);
    frmFiltru->setObjectName(QStringLiteral("frmFiltru"));
    frmFiltru->Move(1500, 1300, 11000, 4800);
    const char *titluri[] = {"Tip Produs", "Grupa Produs", "Subgrupa Produs"};
    // Addresses of the members, so that the loop can assign them. The three arrays go by the same
    // index and must keep the same order, or a list would get the title or name of another.
    // Columns start at 200, 3800 and 7400; with a width of 3300 the last ends at 10700, inside the
    // frame's 11000.
    ListBox **liste[] = {&lstTipProdus, &lstGrupa, &lstSubgrupa};
    const char *nume[] = {"lstTipProdus", "lstGrupa", "lstSubgrupa"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(titluri[i]), frmFiltru))->Move(200 + i * 3600, 300, 3300, 255);
        auto *l = new ListBox(frmFiltru);
        l->setObjectName(QString::fromLatin1(nume[i]));
        l->setListStyle(ListBox::CheckBoxStyle);
        l->Move(200 + i * 3600, 600, 3300, 3300);
        *liste[i] = l;
        connect(l, &ListBox::ItemCheck, this, [this, l](int item) { bifa(l, item); });
        l->setBackColor(Negru);
        l->setForeColor(Verde);
        shell::ColoreazaFocusul(*l, this);
    }
    cmdOK = new CommandButton(QStringLiteral("Accepta"), frmFiltru);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->Move(6000, 4100, 2000, 450);
    cmdCancel = new CommandButton(QStringLiteral("Renunta"), frmFiltru);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->Move(8300, 4100, 2000, 450);
    frmFiltru->hide();

    // ---- header keys ----
    dta->connectEach(&DatePicker::KeyDown, [this](int i, int &k, int) {
        // Return walks from the first date to the second and then to the description. Escape
        // closes the screen at once, without a question and without saving. Setting k to 0 keeps
        // the picker from acting on the key as well.
        if (k == vbKey::Return) {
            k = 0;
            if (i == 0)
                (*dta)(1)->setFocus();
            else
                txt->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    txt->setBackColor(Negru);
    txt->setForeColor(Verde);
    shell::ColoreazaFocusul(*txt, this);
    connect(txt, &TextBox::KeyPress, this, [](int &a) {
        // A zero drops the typed character, so quotes, semicolons and colons do not enter the
        // description from the keyboard.
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    connect(txt, &TextBox::KeyDown, this, [this](int &k, int s) {
        const bool shift = s & platform::forms::ShiftMask;
        // The side arrows leave the field only at its ends, otherwise they move the cursor: in
        // "ABC" Right goes on to the button only with the cursor at 3, Left goes back to the date
        // only at 0.
        const bool inainte = (k == vbKey::Tab && !shift) || k == vbKey::Down ||
                             (k == vbKey::Right && txt->cursorPosition() >= txt->text().size());
        const bool inapoi = (k == vbKey::Tab && shift) || k == vbKey::Up || (k == vbKey::Left && txt->cursorPosition() == 0);
        if (k == vbKey::Return)
            laLinii();
        else if (k == vbKey::Escape)
            inchide();
        else if (inainte)
            cmpL->setFocus();
        else if (inapoi)
            (*dta)(1)->setFocus();
        else
            return;
        // Reached only by the keys handled above; the others have returned with k untouched, so
        // the text box still gets them for ordinary typing. The handlers below follow the same
        // pattern.
        k = 0;
    });
    connect(cmpL, &CommandButton::KeyDown, this, [this](int &k, int s) {
        const bool shift = s & platform::forms::ShiftMask;
        // Backward keys return to the description. Forward keys are swallowed without moving the
        // focus: the button is the last stop of the header, and the lines are reached by Return in
        // the description or through the predefined window.
        if ((k == vbKey::Tab && shift) || k == vbKey::Left || k == vbKey::Up)
            txt->setFocus();
        else if (!(k == vbKey::Tab || k == vbKey::Right || k == vbKey::Down))
            return;
        k = 0;
    });
    connect(cmpL, &CommandButton::Click, this, [this] { ListePredefinite(); });

    // ---- lines ----
    using platform::linegrids::GrilaLiniiTarif;
    connect(LiniiLp, &GrilaLiniiTarif::CautaProdus, this, [this](const QString &c) { cautaProdusul(c); });
    connect(LiniiLp, &GrilaLiniiTarif::SfarsitLinii, this, [this](int v) { sfarsitLinii(v); });

    // ---- closing frame ----
    connect((*cmd)(2), &CommandButton::Click, this, [this] {
        // A save that failed keeps the list on the screen, in the closing frame, to be saved
        // again or left; a list deleted elsewhere is gone, and the screen closes.
        SalveazaListaPreturi();
        if (esecLaSalvare_)
            (*cmd)(2)->setFocus();
        else
            inchide();
    });
    connect((*cmd)(3), &CommandButton::Click, this, [this] { inchide(); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int) {
        // Escape is the way back from the closing frame to the lines, which sfarsitLinii made
        // inactive when it showed the frame. With only two buttons, Up, Down and Tab all mean the
        // other one.
        if (k == vbKey::Escape) {
            frmTip->hide();
            LiniiLp->ReiaEditarea(true);
        } else if (k == vbKey::Down || k == vbKey::Tab || k == vbKey::Up) {
            (*cmd)(i == 2 ? 3 : 2)->setFocus();
        } else {
            return;
        }
        k = 0;
    });

    // ---- predefined-list window ----
    auto tastaLista = [this](ListBox *l, int &k) {
        // Escape in a list closes the whole screen, while on the two buttons it only closes the
        // window through Renunta.
        if (k == vbKey::Escape) {
            k = 0;
            inchide();
            return;
        }
        // Return counts as a step to the right, from types to groups to subgroups. From the last
        // list only Return goes on, to the accept button; Right finds no branch there and is left
        // to the list.
        const bool dreapta = k == vbKey::Right || k == vbKey::Return;
        const bool stanga = k == vbKey::Left;
        if (l == lstTipProdus && dreapta)
            mutaIntreListe(l, lstGrupa);
        else if (l == lstGrupa && dreapta)
            mutaIntreListe(l, lstSubgrupa);
        else if (l == lstGrupa && stanga)
            mutaIntreListe(l, lstTipProdus);
        else if (l == lstSubgrupa && stanga)
            mutaIntreListe(l, lstGrupa);
        else if (l == lstSubgrupa && k == vbKey::Return)
            mutaIntreListe(l, cmdOK);
        else
            return;
        k = 0;
    };
    // The lambda is copied into each connection, since the local one is gone when createControls
    // returns; it holds only the form's pointer, and l is passed along to tell which list has the
    // key.
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa})
        connect(l, &ListBox::KeyDown, this, [l, tastaLista](int &k, int) { tastaLista(l, k); });
    connect(cmdOK, &CommandButton::Click, this, [this] { Accepta(); });
    connect(cmdCancel, &CommandButton::Click, this, [this] { Renunta(); });
    connect(cmdOK, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right)
            cmdCancel->setFocus();
        else if (k == vbKey::Escape)
            Renunta();
        else
            return;
        k = 0;
    });
    connect(cmdCancel, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Left)
            cmdOK->setFocus();
        else if (k == vbKey::Escape)
            Renunta();
        else
            return;
        k = 0;
    });
}

void OsLp::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

// Puts the screen in the state of a new list: no current document, both dates on the session's
// working day. It has to run before Incarca, which overwrites these values; run after it, it would
// lose the identity of the opened list and the save would not find its key.
void OsLp::Form_Load()
{
    setCaption(QStringLiteral("Lista Preturi"));
    // The predefined window's buttons carry the pictures every accept and cancel of the program
    // shows.
    auto &vizor = platform::forms::vizor();
    cmdCancel->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    cmdOK->setPicture(vizor.ListImages(QStringLiteral("accepta")));
    ctx().InModificare = false;
    // ROL is put first by hand and the currencies read from the database follow it.
    QStringList valute{QStringLiteral("ROL")};
    valute << shell::ValuteTabel(legatura());
    LiniiLp->PuneValute(valute);
    ctx().DocumentCurent.clear();
    ctx().InModificare = false;
    document_ = {};
    document_.clasa = ctx().EcCurent;
    const QDate zi = ModulSubrutine::Sesiune().DataLucru;
    (*dta)(0)->setValue(zi);
    (*dta)(1)->setValue(zi);
    frmAntet->setEnabled(true);
    frmAntet->setCaption(QStringLiteral("Antet Document"));
    frmTip->hide();
    frmAsteapta->hide();
    frmFiltru->hide();
}

void OsLp::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    // The main window is not closed while a price list is open.
    if (UnloadMode == TaskManager || UnloadMode == MdiFrameClosing || UnloadMode == OwnerClosing)
        Cancel = true;
}

// Runs on each way out, after a save as well as after leaving without one. The shared document and
// its flag are cleared before the browser screen opens, so that it does not start with this list
// still marked as being changed.
void OsLp::Form_Unload(bool &)
{
    ModulSubrutine::GolesteDocumentul();
    ctx().InModificare = false;
    activeazaFereastra(true);
    shell::DeschideEcran(shell::numeecrane::zInregistrari, {{shell::numeecrane::TipGrid, 4}});
}

void OsLp::inchide() { Unload(); }


// Passes from the header to the lines. A new list gets a blank line to type in; an opened one
// already has its lines from Incarca. The focus moves to the grid before the header is disabled,
// because Qt would otherwise move it away from the disabled field by its own choice.
void OsLp::laLinii()
{
    if (!ctx().InModificare)
        LiniiLp->PuneLinie(QString(), QString(), 0, true, QString());
    LiniiLp->Foc(0);
    frmAntet->setEnabled(false);
}

void OsLp::cautaProdusul(const QString &conditie)
{
    // Nothing opens when ReactiveazaCautarea answers true or while the main window is disabled.
    if (shell::ReactiveazaCautarea() || !aMdiAlba::instance().isEnabled())
        return;
    // The column comes from a fixed list; the pattern is bound.
    QString coloana, tipar;
    if (!shell::ConditieProdus(conditie, coloana, tipar))
        return;
    // A column name cannot be a bound parameter, so it is joined into the text. The order of the
    // selected columns matters: code, name and price are what aleProdusul reads at positions 1, 2
    // and 3.
    shell::DeschideCautarea(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs],"
                                           " CoduriProdus.[Pret Vanzare] FROM CoduriProdus WHERE CoduriProdus.") +
                                coloana +
                                QStringLiteral(" LIKE ? AND CoduriProdus.Inactiv = 0 ORDER BY CoduriProdus.[Denumire Produs]"),
                            QStringLiteral("Liste Preturi"), {tipar});
}

// Takes the chosen product, its fields counted from 1. A field missing from the list comes out as
// an empty text from value(), not as an access outside the list. After the line is placed the
// focus goes to position 2 of the grid.
void OsLp::aleProdusul(const QStringList &c)
{
    LiniiLp->PuneLinie(c.value(1), c.value(2), aMdiAlba::TextInNumar(c.value(3)), false, QString());
    LiniiLp->Foc(2);
}

// Decides what follows when the grid reports the end of the lines. The value -1 only shows the
// filter message and changes nothing. With no product entered the user may give up the list;
// otherwise the grid is made inactive and the closing frame offers to save or leave.
void OsLp::sfarsitLinii(int v)
{
    if (v == -1) {
        mesaj().Arata(QStringLiteral("Filtrare incorecta. Va rugam sa introduceti alte date"), 48, 0,
                      QStringLiteral("Filtrare"), 3000, 3000);
        return;
    }
    // The grid drops the blank lines left at the end: only blank lines leave none.
    auto linii = LiniiLp->Linii();
    if (linii->NumarElemente() == 0 || (linii->NumarElemente() == 1 && linii->Element(1)->CodProdus().isEmpty())) {
        if (mesaj().Arata(QStringLiteral("Doriti anularea operatiiei?"), 32,
                          platform::components::CutieMesaj::DaNuImplicitNu, Caption(), 3000,
                          3000) == platform::components::CutieMesaj::Da) {
            inchide();
            return;
        }
        // Answering no returns to editing, and an emptied grid needs a line for that. When a
        // single blank line is still there, none is added.
        if (linii->NumarElemente() == 0)
            LiniiLp->PuneLinie(QString(), QString(), 0, true, QString());
        LiniiLp->Foc(0);
        return;
    }
    LiniiLp->Activeaza(false);
    frmTip->show();
    frmTip->raise();
    (*cmd)(2)->setFocus();
}

// ---- save and load ------------------------------------------------------------------------

bool OsLp::SalveazaListaPreturi()
{
    shell::SalvareDocument salvare(frmAsteapta);
    auto linii = LiniiLp->Linii();
    const bool nou = !document_.inModificare;
    const QString vdl = (*dta)(0)->Value().date().toString(Qt::ISODate);
    const QString vpl = (*dta)(1)->Value().date().toString(Qt::ISODate);
    QString numar;
    bool sters = false;
    // Number, header and lines together: a failure leaves neither a header without lines nor a
    // half-written list.
    const bool scris = salvare.scrie(nou ? QString() : document_.cheie, [&](shell::ScriereDocument &s) {
        numar = s.cheie;
        if (nou) {
            // The number is taken inside the write, as numarUrmator needs: its hold on the
            // numbering lasts until the transaction ends, so reading it earlier would let two
            // computers arrive at the same one.
            numar = PrefixLista + QString::number(numarListaNoua(s.legatura, PrefixLista));
            s.legatura.Execute(QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES (?, ?, ?, ?)"),
                               {numar, txt->text(), vdl, vpl});
        } else {
            long atinse = 0;
            s.legatura.Execute(QStringLiteral("UPDATE LP SET Denumire = ?, VDL = ?, VPL = ? WHERE Lp = ?"),
                               {txt->text(), vdl, vpl, numar}, &atinse);
            // The update itself tells whether the list still exists: no row touched means another
            // user deleted it. The check and the write are thus one step, with no gap between a
            // separate read and the update.
            sters = atinse == 0;
            // The old lines are all removed and the grid's lines inserted again, so that changed,
            // moved and dropped lines need no matching. For a deleted list this also clears any
            // lines left under its key, and the return after it keeps new lines from being stored
            // without a header.
            s.legatura.Execute(QStringLiteral("DELETE FROM LPL WHERE Lp = ?"), {numar});
            if (sters)
                return;
        }
        // Elements are counted from 1, up to and including NumarElemente(). Crt is stored with
        // each line because Incarca sorts by it to bring the lines back in order.
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const auto *r = linii->Element(i);
            // A line with no currency yet has none stored (not an unknown code).
            const QVariant valuta = r->Text().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r->Text());
            s.legatura.Execute(QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt)"
                                              " VALUES (?, ?, ?, ?, ?, ?)"),
                               {numar, r->CodProdus(), r->DenumireProdus(), ModulSubrutine::NumarStocat(r->pretNeconvertit()), valuta,
                                r->Crt()});
        }
    });
    esecLaSalvare_ = !scris;
    if (!scris)
        return false;
    salvare.incheie();
    if (sters) {
        mesaj().Arata(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"), 3000,
                      3000);
        return false;
    }
    // The key is kept only after the write has succeeded; after a failure document_ still
    // describes the list as it was, so a second try takes the same branch and a new list gets a
    // fresh number.
    document_.cheie = numar;
    ctx().DocumentCurent = numar;
    return true;
}

// Fills an already loaded screen with a stored list. A missing header, a list without lines or a
// database error each show a message and close the screen, so a half-read list is never left open
// for editing.
void OsLp::Incarca(const shell::DocumentDeschis &document)
{
    if (!isLoaded())
        return;
    document_ = document;
    document.activeaza();
    frmAsteapta->show();
    const QString numar = document_.cheie;
    auto iesire = [this](const QString &text) {
        frmAsteapta->hide();
        mesaj().Arata(text, 16, 0, QStringLiteral("Inregistrare Stearsa"), 3000, 3000);
        inchide();
    };
    try {
        auto cap = legatura().Execute(QStringLiteral("SELECT Denumire, VDL, VPL FROM LP WHERE Lp = ?"), {numar});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"));
            return;
        }
        // The header frame names the list being changed.
        frmAntet->setCaption(numar);
        txt->setText(cap->Fields(0).Value().toString());
        for (int i = 0; i < 2; ++i) {
            // The first ten characters are the ISO date, whatever follows: "2024-03-05T00:00:00"
            // is read as "2024-03-05". A value that is not a date leaves the picker on the working
            // day set by Form_Load.
            const QDate d = QDate::fromString(cap->Fields(i + 1).Value().toString().left(10), Qt::ISODate);
            if (d.isValid())
                (*dta)(i)->setValue(d);
        }
        auto linii = legatura().Execute(QStringLiteral("SELECT Cod, Denumire, Pret, Valuta FROM LPL WHERE Lp = ? ORDER BY Crt"),
                                        {numar});
        if (linii->Eof()) {
            iesire(QStringLiteral("Acest document este invalid !!"));
            return;
        }
        {
            // The inner braces matter: the block fill ends with them, before IncheieIncarcarea is
            // called, and it also ends if reading a row throws.
            const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiLp);
            for (; !linii->Eof(); linii->MoveNext())
                LiniiLp->PuneLinie(linii->Fields(0).Value().toString(), linii->Fields(1).Value().toString(),
                                   linii->Fields(2).Value().toDouble(), true, linii->Fields(3).Value().toString());
        }
        LiniiLp->IncheieIncarcarea();
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        inchide();
        return;
    }
    frmAsteapta->hide();
    (*dta)(0)->setFocus();
    // The browser waited hidden while the list was read; closing this screen loads it again.
    if (platform::forms::Forma *browser = shell::ecran(shell::numeecrane::zInregistrari); browser && browser->isLoaded())
        browser->Unload();
}

// ---- predefined lists ---------------------------------------------------------------------

void OsLp::ListePredefinite()
{
    if (ctx().InModificare) {
        mesaj().Arata(QStringLiteral("Aceasta optiune este valabila doar pentru listele noi de preturi!"), 64, 0,
                      QStringLiteral(" "), 3000, 3000);
        return;
    }
    // Ticks set by code must not pass through bifa: each one in the group list would otherwise
    // reload the subgroups from the database.
    bifare_ = true;
    auto umple = [](ListBox *l, const QString &sql) {
        l->Clear();
        l->AddItem(Tot);
        auto rs = legatura().Execute(sql);
        for (; !rs->Eof(); rs->MoveNext())
            l->AddItem(rs->Fields(0).Value().toString());
        for (int i = 0; i < l->ListCount(); ++i)
            l->setSelected(i, true);
        l->setListIndex(0);
    };
    try {
        umple(lstTipProdus, QStringLiteral("SELECT [Tip Produs] FROM TipuriProduse ORDER BY [Tip Produs]"));
        umple(lstGrupa, QStringLiteral("SELECT [Grupa Produs] FROM GrupeProdus ORDER BY [Grupa Produs]"));
        umple(lstSubgrupa, QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus ORDER BY [Subgrupa Produs]"));
    } catch (const platform::Eroare &e) {
        // The flag has to be cleared on this path too, or bifa would ignore the user's ticks from
        // then on.
        bifare_ = false;
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    bifare_ = false;
    frmFiltru->show();
    frmFiltru->raise();
    lstTipProdus->setFocus();
    frmAntet->setEnabled(false);
}

// Keeps row 0 in step with the rows under it. With three entries under it, ticking the third makes
// bifate() give 3 = ListCount() - 1 and row 0 is ticked too; unticking one of them clears row 0.
// Unticking row 0 itself leaves the entries as they are. The flag keeps the ticks set here from
// calling the method again.
void OsLp::bifa(ListBox *l, int item)
{
    if (bifare_)
        return;
    bifare_ = true;
    const bool bifat = l->Selected(item);
    if (item == 0) {
        if (bifat && l == lstSubgrupa && !(lstGrupa->Selected(0) && bifate(lstGrupa).size() == lstGrupa->ListCount() - 1)) {
            // Every subgroup only while every group is chosen.
            l->setSelected(0, false);
        } else if (bifat) {
            for (int i = 1; i < l->ListCount(); ++i)
                l->setSelected(i, true);
        }
    } else if (!bifat) {
        l->setSelected(0, false);
    } else if (bifate(l).size() == l->ListCount() - 1) {
        l->setSelected(0, true);
    }
    bifare_ = false;
    // Called only after the flag is down, since the reload raises and lowers it itself. Any change
    // among the groups rebuilds the subgroups, with all their entries ticked again.
    if (l == lstGrupa)
        IncarcaSubgrupe();
}

// The choice of groups reaches the product query only through this list. While not all groups are
// chosen row 0 stays unticked, even with every row under it ticked, so Accepta filters by the
// subgroup names. With no group ticked the list keeps only row 0, which Accepta takes as a missing
// choice.
void OsLp::IncarcaSubgrupe()
{
    bifare_ = true;
    lstSubgrupa->Clear();
    lstSubgrupa->AddItem(Tot);
    try {
        if (lstGrupa->Selected(0)) {
            lstSubgrupa->setSelected(0, true);
            auto rs = legatura().Execute(QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus ORDER BY [Subgrupa Produs]"));
            for (; !rs->Eof(); rs->MoveNext())
                lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
        } else {
            for (const QString &g : bifate(lstGrupa)) {
                auto rs = legatura().Execute(QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus WHERE [Grupa Produs] = ? ORDER BY [Subgrupa Produs]"),
                                             {g});
                for (; !rs->Eof(); rs->MoveNext())
                    lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
            }
        }
    } catch (const platform::Eroare &e) {
        bifare_ = false;
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    for (int i = 1; i < lstSubgrupa->ListCount(); ++i)
        lstSubgrupa->setSelected(i, true);
    lstSubgrupa->setListIndex(0);
    bifare_ = false;
}

void OsLp::mutaIntreListe(ListBox *din, QWidget *in)
{
    // The highlight leaves the old list, so that only the list with the focus shows a current row;
    // the ticks stay. An empty target gets -1, and a button gets only the focus.
    din->setCurrentRow(-1);
    if (auto *l = qobject_cast<ListBox *>(in))
        l->setListIndex(l->ListCount() > 0 ? 0 : -1);
    in->setFocus();
}

void OsLp::Renunta()
{
    // The header is enabled first, because a disabled widget does not accept the focus in Qt, and
    // the window is hidden last, when the focus is already out of it.
    frmAntet->setEnabled(true);
    cmpL->setFocus();
    frmFiltru->hide();
}

// Turns the ticks into one query and adds the products found to the grid. Each message for an
// unusable choice leaves the window open, with the focus on the list to correct. The header stays
// disabled after success, as it does after laLinii.
void OsLp::Accepta()
{
    const QString titlu = Caption();
    if (lstSubgrupa->ListCount() <= 1) {
        mesaj().Arata(QStringLiteral("Trebuie sa alegeti cel putin o grupa de produse !"), 16, 0, titlu, 0, 0);
        lstGrupa->setFocus();
        return;
    }
    frmAsteapta->show();
    QString conditie;
    QVariantList valori;
    // A ticked row 0 adds no condition at all. Otherwise the marks go into conditie and the values
    // into valori in the same order, types before subgroups: 2 types and 3 subgroups give five
    // marks and five values.
    if (!lstTipProdus->Selected(0)) {
        const QStringList tipuri = bifate(lstTipProdus);
        if (tipuri.isEmpty()) {
            frmAsteapta->hide();
            mesaj().Arata(QStringLiteral("Trebuie sa alegeti cel putin un tip de produse !"), 16, 0, titlu, 0, 0);
            lstTipProdus->setFocus();
            lstTipProdus->setListIndex(0);
            return;
        }
        conditie += QStringLiteral(" AND CoduriProdus.[Tip Produs] IN (%1)").arg(semne(tipuri.size()));
        for (const QString &t : tipuri)
            valori << t;
    }
    if (!lstSubgrupa->Selected(0)) {
        const QStringList subgrupe = bifate(lstSubgrupa);
        if (subgrupe.isEmpty()) {
            frmAsteapta->hide();
            mesaj().Arata(QStringLiteral("Trebuie sa alegeti cel putin o subgrupa de produse !"), 16, 0, titlu, 0, 0);
            lstSubgrupa->setFocus();
            lstSubgrupa->setListIndex(0);
            return;
        }
        conditie += QStringLiteral(" AND Subgrupeprodus.[Subgrupa Produs] IN (%1)").arg(semne(subgrupe.size()));
        for (const QString &s : subgrupe)
            valori << s;
    }
    QList<QPair<QString, QString>> produse;
    try {
        // The inner joins filter as well: a product whose type, subgroup or group is not in its
        // table is left out even when everything is ticked.
        auto rs = legatura().Execute(
            QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] FROM CoduriProdus"
                           " INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
                           " INNER JOIN Subgrupeprodus ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs]"
                           " INNER JOIN GrupeProdus ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs]"
                           " WHERE CoduriProdus.Inactiv = 0") +
                conditie + QStringLiteral(" ORDER BY CoduriProdus.[Cod Produs]"),
            valori);
        for (; !rs->Eof(); rs->MoveNext())
            produse.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString()});
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    if (produse.isEmpty()) {
        frmAsteapta->hide();
        mesaj().Arata(QStringLiteral("In selectia facuta nu exista coduri de produs !!!! "), 16, 0, titlu, 3000, 3000);
        lstTipProdus->setFocus();
        lstTipProdus->setListIndex(0);
        return;
    }
    // The blank first line, if the user left one, gives its place to the products.
    auto linii = LiniiLp->Linii();
    // Only blank lines at the end are removed, from the last one back; lines already filled in
    // stay, and the products are added after them.
    while (linii->NumarElemente() > 0 && linii->Element(linii->NumarElemente())->esteGol())
        linii->Elimina(linii->NumarElemente());
    {
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiLp);
        // The products come in with price 0 and no currency, to be filled in by the user in the
        // grid.
        for (const auto &[cod, denumire] : produse)
            LiniiLp->PuneLinie(cod, denumire, 0, true, QString());
    }
    frmAsteapta->hide();
    LiniiLp->Foc(0);
    frmFiltru->hide();
}

}  // namespace orders
