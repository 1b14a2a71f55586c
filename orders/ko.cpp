/*
 * Edits one client or supplier order, from the header through the lines to a closing menu. The
 * header is walked field by field under one key handler; partner, agent and product come from
 * lookups whose picked rows return through the ale... methods. Leaving the last header box locks
 * the header and opens the grid, and ending the lines opens the menu that saves, prints, views or
 * leaves. The context's current screen decides between client and supplier, and so which queries
 * and price lists apply. Closing goes through an unload that clears the shared document and brings
 * the browser back.
 */
#include "orders/ko.h"

#include "orders/comun.h"
#include "orders/numerotare.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/os/eroare.h"
#include "shell/contracte.h"
#include "shell/cursvalutar.h"
#include "shell/filtru.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/conditieprodus.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"

#include <QTimer>

using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::DatePicker;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace orders {

namespace {

// Stands in when the depot list comes back empty, so the box has an entry and index 0 can be
// selected.
const QString FaraDepozit = QStringLiteral("Fara Dep.");
// The part before " - " is used as a code: cautaProdusul compares it with "LP" to choose the
// product's own sale price. A change to this text must keep that part.
const QString ListaNormala = QStringLiteral("LP - Normal");

// What a header box looks up: no wildcard is added, so a bare fragment finds only the name
// equal to it.
QString model(const QString &text) { return shell::TiparFiltru(text); }

}  // namespace

// The control arrays exist from construction and are renewed on each load. Key preview lets the
// form see a key before the focused control, which Form_KeyDown needs for F2.
KO::KO() : Forma(QStringLiteral("KO"))
{
    Data = new platform::forms::ControlArray<DatePicker>(QStringLiteral("Data"), this);
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmb = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    setKeyPreview(true);
}

// Read from the context at each call, not remembered from the load. Value 161 is the client order;
// any other value is treated as a supplier order.
bool KO::client() const { return ctx().EcCurent == 161; }

void KO::createControls(QWidget *host)
{
    // Arrays made anew with this load's controls: the handlers joined below would otherwise
    // pile up from one load to the next and run once more per load.
    platform::forms::makeAnew(Data, this);
    platform::forms::makeAnew(txt, this);
    platform::forms::makeAnew(cmb, this);
    platform::forms::makeAnew(cmd, this);

    frmAntet = new Frame(host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 14800, 1100);
    auto eticheta = [this](const QString &text, double x, double y, double w) {
        (new Label(text, frmAntet))->Move(x, y, w, 255);
    };
    eticheta(QStringLiteral("Data Comenzii:"), 120, 200, 1300);
    eticheta(QStringLiteral("Data Livrarii:"), 3000, 200, 1300);
    eticheta(QStringLiteral("Cod Tert:"), 5900, 200, 900);
    eticheta(QStringLiteral("Denumire Client:"), 8700, 200, 1500);
    for (int i = 0; i < 2; ++i) {
        // The second picker stands 2900 twips to the right of the first: 1450, then 4350. Index 0
        // is the order date and index 1 the delivery date, and the rest of the code relies on
        // these positions.
        auto *d = Data->add(i, new DatePicker(frmAntet));
        d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        d->Move(1450 + i * 2900, 170, 1400, 315);
    }
    txt->add(0, new TextBox(frmAntet))->Move(6800, 170, 1800, 315);
    lbl = new Label(QString(), frmAntet);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setFrameShape(QFrame::Box);
    QFont gras = lbl->font();
    gras.setBold(true);
    lbl->setFont(gras);
    lbl->Move(10250, 170, 4400, 315);
    eticheta(QStringLiteral(" Agent:"), 120, 650, 700);
    txt->add(1, new TextBox(frmAntet))->Move(850, 620, 3000, 315);
    // The partner's code and the agent's name go to the order's columns of 12 and 50
    // characters: a longer text is refused as typed.
    (*txt)(0)->setMaxLength(12);
    (*txt)(1)->setMaxLength(50);
    eticheta(QStringLiteral("Depozit:"), 4000, 650, 800);
    cmb->add(0, new ComboBox(frmAntet))->Move(4850, 620, 2800, 315);
    eticheta(QStringLiteral("LP:"), 7800, 650, 400);
    cmb->add(1, new ComboBox(frmAntet))->Move(8250, 620, 3600, 315);
    eticheta(QStringLiteral("Valuta:"), 12000, 650, 700);
    cmb->add(2, new ComboBox(frmAntet))->Move(12750, 620, 1200, 315);
    for (int i = 0; i < 3; ++i)
        (*cmb)(i)->setListStyle(ComboBox::DropDownList);

    // The column captions stand above the grid, each over its own column; the grid then draws
    // no heading of its own and sizes its columns to them.
    const struct { const char *text; double x; } coloane[] = {
        {"Crt", 180}, {"Cod Produs", 840}, {"Denumire Produs", 2700}, {"Cantitate", 8400},
        {"Pret", 9900}, {"Valoare", 11400}, {"R", 13300}};
    QList<QWidget *> titluriColoane;
    for (const auto &c : coloane) {
        auto *t = new Label(QString::fromLatin1(c.text), host);
        t->Move(c.x, 1200, 1400, 255);
        titluriColoane.append(t);
    }
    LiniiCo = new platform::linegrids::GrilaLiniiComanda(host);
    LiniiCo->setObjectName(QStringLiteral("LiniiCo"));
    LiniiCo->Move(120, 1470, 14800, 5050);
    LiniiCo->setTitluriDeasupra(titluriColoane);
    (new Label(QStringLiteral(" Pentru terminare apasati tasta ESC"), host))->Move(120, 6900, 4000, 255);
    (new Label(QStringLiteral("Total"), host))->Move(10400, 6600, 700, 255);
    lblTot = new platform::controls::AfisajSuma(host);
    lblTot->setObjectName(QStringLiteral("lblTot"));
    lblTot->setZecimale(2);
    lblTot->Move(11200, 6600, 2600, 285);
    lblValuta = new Label(QString(), host);
    lblValuta->setObjectName(QStringLiteral("lblValuta"));
    lblValuta->Move(13900, 6600, 900, 285);

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->Move(5520, 2895, 4000, 2200);   // centred over the grid
    const char *titluri[] = {"Salveaza si tipareste", " Vizualizeaza", " Salveaza Inregistrare", "Iesire Fara Salvare"};
    // The position in the list is the index Comanda receives: 0 saves and prints, 1 views, 2
    // saves, 3 leaves. The tops run 200, 680, 1160, 1640, so the last button ends at 2060, inside
    // the frame's 2200. Reordering the captions alone would give buttons the wrong action.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(titluri[i]), frmTip))->Move(200, 200 + i * 480, 3600, 420);
    frmTip->hide();
    // A black window with green captions; the boxes write green on their black or grey.
    setBackColor(Negru);
    // Reaches the labels that exist at this point, those inside the frames included. A label
    // created further down has to be coloured by itself, as the wait label is.
    for (Label *l : host->findChildren<Label *>())
        l->setForeColor(Verde);
    lblTot->setForeColor(Verde);
    for (TextBox *t : txt->elements()) {
        t->setBackColor(Negru);
        t->setForeColor(Verde);
    }
    const auto asteapta = shell::FaAsteptarea(host, QRectF(5770, 3645, 3500, 700), QRectF(300, 250, 3000, 255));
    frmAsteapta = asteapta.cadru;
    asteapta.eticheta->setForeColor(0x0000FF);

    // A box that takes the focus turns dark grey with its text selected, black when left or
    // closed with the header.
    shell::ColoreazaFocusul(*txt, this);
    // The lists turn black too, so they write green.
    for (ComboBox *c : cmb->elements()) {
        c->setBackColor(Negru);
        c->setForeColor(Verde);
    }
    shell::ColoreazaFocusul(*cmb, this);
    // Setting the code to 0 drops the character, so these five signs are not entered when typed
    // into the partner or agent box.
    txt->connectEach(&TextBox::KeyPress, [](int, int &a) {
        if (a == '\'' || a == ';' || a == '%' || a == ',' || a == '"')
            a = 0;
    });
    // The header is entered only in its order, by the keys below: Tab or a click never leaves a
    // field, so a partner or agent typed but never picked from its list cannot be passed by.
    txt->connectEach(&TextBox::Validate, [](int, bool &Cancel) { Cancel = true; });
    cmb->connectEach(&ComboBox::Validate, [](int, bool &Cancel) { Cancel = true; });
    Data->connectEach(&DatePicker::Validate, [](int, bool &Cancel) { Cancel = true; });
    // The three arrays share one handler, which receives the control itself and works out the
    // field by comparing pointers. The key is passed by reference so that the handler can consume
    // it.
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) { tastaAntet((*txt)(i), k, s); });
    cmb->connectEach(&ComboBox::KeyDown, [this](int i, int &k, int s) { tastaAntet((*cmb)(i), k, s); });
    Data->connectEach(&DatePicker::KeyDown, [this](int i, int &k, int s) { tastaAntet((*Data)(i), k, s); });

    using platform::linegrids::GrilaLiniiComanda;
    // The grid asks for a product with the text typed in it; the row picked later comes back
    // through aleProdusul, not through this call.
    connect(LiniiCo, &GrilaLiniiComanda::CautaProdus, this, [this](const QString &f) { cautaProdusul(f); });
    connect(LiniiCo, &GrilaLiniiComanda::SchimbaTotal, this, [this](double t) { lblTot->setValoare(t); });
    connect(LiniiCo, &GrilaLiniiComanda::SfarsitLinii, this, [this] { sfarsitLinii(); });

    cmd->connectEach(&CommandButton::Click, [this](int i) { Comanda(i); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) {
        // Tab and Down go forward, Shift+Tab and Up go back, and the index is held between 0 and
        // 3, so Tab on the last button stays there.
        const bool inainte = (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Down;
        const bool inapoi = (k == vbKey::Tab && (s & platform::forms::ShiftMask)) || k == vbKey::Up;
        if (inainte) {
            (*cmd)(qMin(i + 1, 3))->setFocus();
        } else if (inapoi) {
            (*cmd)(qMax(i - 1, 0))->setFocus();
        } else if (k == vbKey::Escape) {
            // Back to the lines, not to the header.
            frmTip->hide();
            // Showing the menu stopped the grid's editing, so it has to be resumed before the
            // focus is given back to the lines.
            LiniiCo->ReiaEditarea();
            LiniiCo->Foc(0);
        } else {
            // Leaves before the key is cleared, so Return and the other keys still reach the
            // button.
            return;
        }
        k = 0;
    });
}

// Moves through the header in its fixed order: order date, delivery date, partner, agent, depot,
// price list, currency, then the lines. Keys that move are consumed; the others are left to the
// control, so typing and choosing in a list work as usual.
void KO::tastaAntet(QWidget *camp, int &k, int s)
{
    (void)s;
    if (!aMdiAlba::instance().isEnabled()) {
        // A lookup is open: a key in a box brings it back; nothing else happens meanwhile.
        if (camp == (*txt)(0) || camp == (*txt)(1))
            shell::ReactiveazaCautarea();
        k = 0;
        return;
    }
    auto *text = qobject_cast<TextBox *>(camp);
    const bool combo = qobject_cast<ComboBox *>(camp) != nullptr;
    const bool data = qobject_cast<DatePicker *>(camp) != nullptr;
    bool inainte = k == vbKey::Return || k == vbKey::Tab;
    bool inapoi = false;
    if (text) {
        // An arrow leaves a text box only from its edge. In "ANA", Right goes on with the cursor
        // at position 3 but moves inside the text at position 1, and Left goes back only from
        // position 0. In a list Up and Down are left alone, because they change the selection; in
        // a date the arrows do not move the focus at all.
        inainte = inainte || k == vbKey::Down || (k == vbKey::Right && text->cursorPosition() >= text->text().size());
        inapoi = k == vbKey::Up || (k == vbKey::Left && text->cursorPosition() == 0);
    } else if (combo) {
        inainte = inainte || k == vbKey::Right;
        inapoi = k == vbKey::Left;
    }
    if (k == vbKey::Escape) {
        k = 0;
        // Escape depends on where it is pressed: in a date it closes the screen, elsewhere it
        // opens the closing menu for an order being modified, or empties the form for a new one.
        if (data) {
            inchide();
        } else if (ctx().InModificare) {
            aratameniul();
        } else {
            PregatesteComandaNoua();
        }
        return;
    }
    if (!inainte && !inapoi)
        return;
    // Consumed before the focus moves, so that Tab or Return is not handled a second time by the
    // control or the window.
    k = 0;
    if (camp == (*Data)(0)) {
        if (inainte)
            (*Data)(1)->setFocus();
    } else if (camp == (*Data)(1)) {
        if (inainte)
            (*txt)(0)->setFocus();
    } else if (camp == (*txt)(0)) {
        // Going on requires a text that is not blank and has not changed since it was picked;
        // otherwise the lookup opens. aleTertul clears the changed mark, while loading and
        // emptying the form set it.
        if (inapoi)
            (*Data)(1)->setFocus();
        else if (!text->text().trimmed().isEmpty() && !text->DataChanged())
            (*txt)(1)->setFocus();
        else
            cautaTertul();
    } else if (camp == (*txt)(1)) {
        // A picked partner brings its agent with the mark already cleared, so Return passes
        // straight to the depot. Typing another name makes the lookup open first.
        if (inapoi)
            (*txt)(0)->setFocus();
        else if (!text->text().trimmed().isEmpty() && !text->DataChanged())
            (*cmb)(0)->setFocus();
        else
            cautaAgentul();
    } else if (camp == (*cmb)(0)) {
        if (inapoi) {
            (*txt)(1)->setFocus();
        } else {
            // Refilled on each way forward, because the order date may have changed since the last
            // time. This also returns the choice to the normal list. For a supplier the box keeps
            // its single entry and is locked.
            if (client())
                umpleListaPreturi();
            (*cmb)(1)->setFocus();
        }
    } else if (camp == (*cmb)(1)) {
        (inapoi ? static_cast<QWidget *>((*cmb)(0)) : (*cmb)(2))->setFocus();
    } else if (camp == (*cmb)(2)) {
        if (inapoi)
            (*cmb)(1)->setFocus();
        else
            incepeLiniile();
    }
}

void KO::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

void KO::Form_Load()
{
    // The browser opens this screen from its own key handler: it is hidden now and unloaded
    // once that handler has returned.
    shell::AscundeBrowserul(*this);
    frmAntet->setEnabled(true);
    // The limits follow the working year. For 2024 the order date runs from 2024-01-01 to
    // 2025-01-31, and the delivery date may go on to 2025-12-31. They are set before the values
    // below.
    const auto &s = ModulSubrutine::Sesiune();
    (*Data)(0)->setMinDate(QDate(s.AnLucru, 1, 1));
    (*Data)(0)->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    (*Data)(1)->setMinDate(QDate(s.AnLucru, 1, 1));
    (*Data)(1)->setMaxDate(QDate(s.AnLucru + 1, 12, 31));
    for (int i = 0; i < 2; ++i)
        (*Data)(i)->setValue(s.DataLucru);
    ctx().InModificare = false;
    document_ = {};
    document_.clasa = ctx().EcCurent;

    (*cmb)(0)->Clear();
    (*cmb)(1)->Clear();
    (*cmb)(2)->Clear();
    (*cmb)(2)->AddItem(QStringLiteral("ROL"));
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Depozit, [Denumire Depozit] FROM Depozite ORDER BY Depozit"));
        for (; !rs->Eof(); rs->MoveNext())
            (*cmb)(0)->AddItem(rs->Fields(0).Value().toString() + u'-' + rs->Fields(1).Value().toString());
        // The currencies are the rate table's columns from the third on.
        for (const QString &valuta : shell::ValuteTabel(legatura()))
            (*cmb)(2)->AddItem(valuta);
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
    if ((*cmb)(0)->ListCount() == 0)
        (*cmb)(0)->AddItem(FaraDepozit);
    (*cmb)(0)->setListIndex(0);
    (*cmb)(1)->AddItem(ListaNormala);
    (*cmb)(1)->setListIndex(0);
    (*cmb)(1)->setLocked(!client());
    setCaption(client() ? QStringLiteral("Comenzi Clienti") : QStringLiteral("Comenzi Furnizori"));
    (*cmb)(2)->setListIndex(0);
    (*txt)(0)->setDataChanged(true);
    (*txt)(1)->setDataChanged(true);
    frmTip->hide();
    frmAsteapta->hide();
}

// Returns the form to an empty new order without reloading it, after a new order is saved or when
// Escape abandons one. The currency box is not touched, so the next order starts with the currency
// used last.
void KO::PregatesteComandaNoua()
{
    // Enabled first, because starting the lines or opening the menu had disabled it, and the date
    // box at the end could not take the focus inside a disabled frame.
    frmAntet->setEnabled(true);
    ctx().InModificare = false;
    ModulSubrutine::GolesteDocumentul();
    document_.cheie.clear();
    // Comanda reads this mark to tell a new order from an opened one, so it is reset together with
    // the key and the shared document.
    document_.inModificare = false;
    LiniiCo->GolesteLiniile(false);
    // Editing may have been stopped by the closing menu; without this the grid would stay closed
    // to the next order.
    LiniiCo->ReiaEditarea();
    frmTip->hide();
    frmAsteapta->hide();
    const QDate zi = ModulSubrutine::Sesiune().DataLucru;
    (*Data)(0)->setValue(zi);
    (*Data)(1)->setValue(zi);
    (*txt)(0)->setText(QString());
    (*txt)(1)->setText(QString());
    (*txt)(1)->setTag(QString());
    (*txt)(0)->setDataChanged(true);
    (*txt)(1)->setDataChanged(true);
    lblTot->setValoare(0);
    lbl->setCaption(QString());
    (*cmb)(0)->setListIndex(0);
    (*cmb)(1)->setListIndex(0);
    (*Data)(0)->setFocus();
}

void KO::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    // An unload asked for by the code itself, as inchide does, passes without a question. Any
    // other reason is refused first and perhaps allowed later.
    if (UnloadMode == Code)
        return;
    // Closing the main window never closes it while an order is open; the order may be left.
    Cancel = true;
    if (UnloadMode != TaskManager && UnloadMode != MdiFrameClosing && UnloadMode != OwnerClosing)
        return;
    if (ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti sa iesiti fara salvare ?"), 32,
                                         platform::components::CutieMesaj::DaNuImplicitNu, Caption(), 3000,
                                         3000) == platform::components::CutieMesaj::Nu) {
        if (QWidget *w = ActiveControl())
            w->setFocus();
        return;
    }
    // This close has already been refused, so leaving is done by a fresh unload once the handler
    // has returned; that one comes from code and passes the first test above. The form may have
    // been unloaded in the meantime, hence the check.
    QTimer::singleShot(0, this, [this] {
        if (isLoaded())
            inchide();
    });
}

// The ways out of the screen meet here, so the shared document is emptied in one place. The main
// window is enabled before the browser opens, and nothing is enabled if the main window no longer
// exists.
void KO::Form_Unload(bool &)
{
    ModulSubrutine::GolesteDocumentul();
    ctx().InModificare = false;
    activeazaFereastra(true);
    shell::DeschideBrowserul();
}

void KO::inchide() { Unload(); }


// ---- lookups ------------------------------------------------------------------------------

void KO::cautaTertul()
{
    // The two queries differ in table but return the same five columns in the same order: code,
    // fiscal code, name, agent code, agent name. aleTertul reads them by position, so a change in
    // one query must be made in both. The join leaves out partners whose agent has no row in
    // Agenti.
    const QString tipar = model((*txt)(0)->text());
    if (client())
        shell::DeschideCautarea(
            QStringLiteral("SELECT Magazine.Magazin AS [Cod Client], Magazine.[Cod Fiscal], Magazine.[Denumire Magazin]"
                           " AS [Denumire Client], Agenti.Agent, Agenti.[Denumire Agent] FROM Magazine, Agenti"
                           " WHERE Magazine.Agent = Agenti.Agent AND Magazine.Inactiv = 0"
                           " AND Magazine.[Denumire Magazin] LIKE ? ORDER BY Magazine.[Denumire Magazin]"),
            QStringLiteral("Tert Comanda"), {tipar});
    else
        shell::DeschideCautarea(
            QStringLiteral("SELECT Furnizori.Furnizor AS [Cod Furnizor], Furnizori.[Cod Fiscal], Furnizori.[Denumire Furnizor]"
                           " AS [Denumire Furnizor], Agenti.Agent, Agenti.[Denumire Agent] FROM Furnizori, Agenti"
                           " WHERE Furnizori.Agent = Agenti.Agent AND Furnizori.Inactiv = 0"
                           " AND Furnizori.[Denumire Furnizor] LIKE ? ORDER BY Furnizori.[Denumire Furnizor]"),
            QStringLiteral("Tert Comanda"), {tipar});
}

// Returns the code and then the name, the order in which aleAgentul reads them. The name goes to
// the box and the code to its tag.
void KO::cautaAgentul()
{
    shell::DeschideCautarea(QStringLiteral("SELECT Agenti.Agent AS [Cod Agent], Agenti.[Denumire Agent] FROM Agenti"
                                           " WHERE Agenti.[Denumire Agent] LIKE ? AND Agenti.InActiv = 0"
                                           " ORDER BY Agenti.[Denumire Agent]"),
                            QStringLiteral("Agenti C"), {model((*txt)(1)->text())});
}

// Opens the product lookup with one of three queries: supplier order, client order at the normal
// price, client order on a price list. Each returns code, name and price in this order, which
// aleProdusul depends on.
void KO::cautaProdusul(const QString &filtru)
{
    // A lookup already open is brought back instead of a second one being opened. With the main
    // window disabled for another reason the request is ignored.
    if (shell::ReactiveazaCautarea() || !aMdiAlba::instance().isEnabled())
        return;
    // The column comes from a fixed list; the pattern is bound.
    QString coloana, tipar;
    if (!shell::ConditieProdus(filtru, coloana, tipar))
        return;
    const QString lista = QStringLiteral("Coduri Produse - Comenzi");
    // A column name cannot be bound as a parameter, so it is joined into the text, while the
    // pattern keeps its placeholder.
    const QString cond = QStringLiteral(" WHERE CoduriProdus.") + coloana + QStringLiteral(" LIKE ?");
    if (!client()) {
        // The highest price on the product's lines dated on its last purchase date; 0 never bought.
        shell::DeschideCautarea(
            QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs],"
                           " COALESCE(MAX(l.Pret), 0) AS Pret FROM CoduriProdus"
                           " LEFT JOIN LastPrice ON LastPrice.[Cod Produs] = CoduriProdus.[Cod Produs]"
                           " LEFT JOIN ([Linii DocInt] l INNER JOIN CapDocInt c ON c.Document = l.Document)"
                           " ON l.[Cod Produs] = LastPrice.[Cod Produs] AND c.[Data Documentului] = LastPrice.DataMax") +
                cond +
                QStringLiteral(" AND CoduriProdus.Inactiv = 0"
                               " GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"
                               " ORDER BY CoduriProdus.[Denumire Produs]"),
            lista, {tipar});
        return;
    }
    const QString feluri = QStringLiteral(" AND TipuriProduse.Fel IN (3, 4, 5, 7) AND CoduriProdus.Inactiv = 0"
                                          " ORDER BY CoduriProdus.[Denumire Produs]");
    // "LP - Normal" gives "LP" and takes the product's own sale price. An entry such as "P1 -
    // Export" gives "P1", which is bound as the list's code in the last query.
    const QString cod = inainteDeLiniuta((*cmb)(1)->Text(), QStringLiteral(" - "));
    if (cod.compare(QStringLiteral("LP"), Qt::CaseInsensitive) == 0) {
        shell::DeschideCautarea(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs],"
                                               " CoduriProdus.[Pret Vanzare] FROM CoduriProdus INNER JOIN TipuriProduse"
                                               " ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]") +
                                    cond + feluri,
                                lista, {tipar});
        return;
    }
    // The list's price in lei, when the list is valid on the delivery date; 0 otherwise.
    shell::DeschideCautarea(
        QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], COALESCE(t.Pret, 0) AS Pret"
                       " FROM CoduriProdus INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
                       " LEFT JOIN (SELECT LPL.Cod AS Cod, LPL.Pret * LpVal.Curs AS Pret FROM LPL"
                       " INNER JOIN LP ON LPL.Lp = LP.Lp INNER JOIN LpVal ON LPL.Valuta = LpVal.Valuta"
                       " WHERE LP.Lp = ? AND ? BETWEEN LP.VDL AND LP.VPL) t ON CoduriProdus.[Cod Produs] = t.Cod") +
            cond + feluri,
        lista, {cod, (*Data)(1)->Value().date().toString(Qt::ISODate), tipar});
}

// Cells are read from position 1, in the column order of cautaTertul; a missing cell gives an
// empty text. The agent's code is kept in the tag, as the box shows only the name. The changed
// marks are cleared after the texts are set, and this is what lets tastaAntet pass both boxes.
void KO::aleTertul(const QStringList &c)
{
    (*txt)(0)->setText(c.value(1));
    lbl->setCaption(c.value(3));
    (*txt)(1)->setText(c.value(5));
    (*txt)(1)->setTag(c.value(4));
    (*txt)(1)->setDataChanged(false);
    (*txt)(0)->setDataChanged(false);
    (*txt)(1)->setFocus();
}

void KO::aleAgentul(const QStringList &c)
{
    (*txt)(1)->setText(c.value(2));
    (*txt)(1)->setTag(c.value(1));
    (*txt)(1)->setDataChanged(false);
    (*cmb)(0)->setFocus();
}

// Puts the picked product on the line at its price in the order's currency. The lookup's price
// counts as lei, so for another currency it is divided by the rate: 497 at a rate of 4.97 becomes
// 100. On ROL no rate is read.
void KO::aleProdusul(const QStringList &c)
{
    double pret = aMdiAlba::TextInNumar(c.value(3));
    const QString valuta = (*cmb)(2)->Text();
    if (valuta != QStringLiteral("ROL")) {
        // Stays 0 when the currency has no row, so a missing rate and a zero rate meet in the same
        // test below, which also keeps the division from running with 0.
        double curs = 0;
        try {
            auto rs = legatura().Execute(QStringLiteral("SELECT Curs FROM LpVal WHERE Valuta = ?"), {valuta});
            if (!rs->Eof())
                curs = rs->Fields(0).Value().toDouble();
        } catch (const platform::Eroare &e) {
            shell::EsecInAsteptare(frmAsteapta, e.Descriere);
            return;
        }
        if (curs <= 0) {
            // No rate, no price: the line is left as it was rather than priced wrongly.
            ModulSubrutine::objMesaj().Arata(QStringLiteral("Nu exista curs pentru valuta ") + valuta +
                                                 QStringLiteral(" ! Produsul nu a fost adaugat."),
                                             48, 0, Caption(), 3000, 3000);
            LiniiCo->Foc(0);
            return;
        }
        // The price the order will store: a division's last digits (27.335 / 4.97 is
        // 5.500000000000001) would otherwise make the line's value and its print differ from
        // the saved order's.
        pret = ModulSubrutine::NumarStocat(pret / curs);
    }
    LiniiCo->PuneLinie(c.value(1), c.value(2), pret, false, 0, false);
    LiniiCo->Foc(2);
}

// ---- header to lines to menu --------------------------------------------------------------

void KO::umpleListaPreturi()
{
    (*cmb)(1)->Clear();
    (*cmb)(1)->AddItem(ListaNormala);
    // The normal list is added before the query and selected after it, so a failed read still
    // leaves a usable choice. BETWEEN includes both ends: a list whose VPL is the order date is
    // still offered.
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Lp, Denumire FROM LP WHERE ? BETWEEN VDL AND VPL ORDER BY Lp"),
                                     {(*Data)(0)->Value().date().toString(Qt::ISODate)});
        for (; !rs->Eof(); rs->MoveNext())
            (*cmb)(1)->AddItem(rs->Fields(0).Value().toString() + QStringLiteral(" - ") + rs->Fields(1).Value().toString());
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
    (*cmb)(1)->setListIndex(0);
}

void KO::incepeLiniile()
{
    lblValuta->setCaption((*cmb)(2)->Text());
    // A new order needs a blank line to type in; an order being modified gets none added here.
    if (!ctx().InModificare)
        LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
    LiniiCo->ReiaEditarea();
    LiniiCo->Foc(0);
    // Locked after the focus has moved to the grid. From here on the currency and price list
    // cannot change under lines already priced with them.
    frmAntet->setEnabled(false);
}

void KO::sfarsitLinii()
{
    // The grid drops the blank lines left at the end: only blank lines leave none.
    auto linii = LiniiCo->Linii();
    const int n = linii->NumarElemente();
    // Elements count from 1, and the test for n == 0 stands first so that Element(1) is not read
    // from an empty list. A single line with a product but quantity 0 counts as empty, so the user
    // is asked whether to abandon the order; with two or more lines the menu opens without this
    // question.
    const bool goala = n == 0 || linii->Element(1)->CodProdus().isEmpty() || linii->Element(1)->Cantitate() == 0;
    if (n <= 1 && goala) {
        if (ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti Anularea Operatiunii Curente ?"), 32,
                                             platform::components::CutieMesaj::DaNuImplicitNu, Caption(), 3000,
                                             3000) == platform::components::CutieMesaj::Da) {
            inchide();
            return;
        }
        // With no line left the grid gets a blank one, so that answering no returns the user to
        // something that can be filled in.
        if (n == 0)
            LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
        LiniiCo->Foc(0);
        return;
    }
    aratameniul();
}

// Opens the closing menu over the grid, either from the end of the lines or from Escape in the
// header of an order being modified. Header and grid stop taking input while it is up, and the
// focus starts on saving without printing.
void KO::aratameniul()
{
    LiniiCo->OpresteEditarea();
    frmAntet->setEnabled(false);
    frmTip->show();
    frmTip->raise();
    (*cmd)(2)->setFocus();
}

void KO::Comanda(int index)
{
    switch (index) {
    case 3:
        inchide();
        return;
    // Viewing saves nothing and leaves the menu open, so the user can still save or leave
    // afterwards.
    case 1:
        PrinteazaComanda(false);
        return;
    default:
        break;
    }
    // Read before saving, so the choice at the end does not depend on what saving does to the
    // document's state.
    const bool nou = !document_.inModificare;
    const Rezultat r = salveaza();
    if (r == Rezultat::Eroare)
        return;   // the form keeps its input; the menu stays
    if (r == Rezultat::Sters) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Acest document a fost sters!!"), 16, 0,
                                         QStringLiteral("Inregistrare Stearsa"), 3000, 3000);
        inchide();
        return;
    }
    // Printing comes after a successful save and before the form is emptied or closed, while the
    // order's key and lines are still in place.
    if (index == 0)
        PrinteazaComanda(true);
    // A new order is followed by an empty form ready for the next one; an order opened for
    // modification closes the screen and returns to the browser.
    if (nou)
        PregatesteComandaNoua();
    else
        inchide();
}

}  // namespace orders
