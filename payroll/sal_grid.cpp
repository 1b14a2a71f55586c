// The payroll window: layout, month list, keys, the filter with its totals, the commands and
// the checks around editing.
#include "payroll/sal_grid.h"

#include "payroll/interogaresalarii.h"
#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/conturigrila.h"
#include "shell/drepturi.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/listaluni.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/sortaregrila.h"

#include <QFont>
#include <optional>
#include <utility>

using platform::controls::AfisajSuma;
using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::ListGridColumn;
using platform::controls::TextBox;
using platform::forms::ControlArray;
namespace vbKey = platform::forms::vbKey;

namespace {

using namespace shell::CuloareLista;

// The grid's 48 columns: caption, width (twips), format, alignment, edit type, length.
struct Coloana {
    const char *titlu;
    int latime;
    const char *format;
    int aliniere;
    // One of N, T_ or L below. The columns marked T_ or L are the same thirteen that
    // coloaneEditabile() lists for writing back, so a change in one place needs the other.
    int editare;
    int lungime;
};
constexpr int N = ListGridColumn::EditNone, T_ = ListGridColumn::EditTextBox, L = ListGridColumn::EditDropDown;
constexpr int St = ListGridColumn::AlignLeft, Dr = ListGridColumn::AlignRight;
// Entry i - 1 describes result column i, so the order must stay that of coloaneLista() in the
// query code. A column inserted there shifts this table and also the numbers used further down: 2
// to 5 for month and employee, 38 and 40 for the accounts, 47 and 48 for the work group and T.
const Coloana Coloane[48] = {
    {"", 0, "", St, N, 0},                                   // 1 IdSal, hidden
    {"Luna", 1000, "", St, N, 0},
    {"Marca", 1500, "", St, N, 0},
    {"Nume", 1500, "", St, N, 0},
    {"Prenume", 1500, "", St, N, 0},
    {"Ore Lucrate", 1000, "", Dr, T_, 14},
    {"Ore Sup", 1000, "", Dr, T_, 14},
    {"Ore Noapte", 1000, "", Dr, T_, 14},
    {"Zile CO", 1200, "", Dr, T_, 16},
    {"Zile CM", 1200, "", Dr, N, 16},
    {"ZileCIC", 1200, "", Dr, N, 16},
    {"Absente M", 1200, "", Dr, T_, 16},
    {"Absente N", 1200, "", Dr, T_, 16},
    {"Salariu Incadrare", 1900, "#,##0.00", Dr, N, 16},
    {"Salariu Realizat", 1900, "#,##0.00", Dr, N, 16},
    {"Spor Noapte", 1900, "#,##0.00", Dr, N, 16},
    {"Spor Ore Sup.", 1900, "#,##0.00", Dr, N, 16},
    {"Spor Vechime", 1900, "#,##0.00", Dr, N, 16},
    {"Alte Sporuri", 1900, "#,##0.00", Dr, T_, 16},
    {"Stimulente", 1900, "#,##0.00", Dr, T_, 16},
    {"Indemnizatie CO", 1900, "#,##0.00", Dr, N, 16},
    {"CM Firma", 1900, "#,##0.00", Dr, N, 16},
    {"CM Stat", 1900, "#,##0.00", Dr, N, 16},
    {"CIC", 1900, "#,##0.00", Dr, N, 16},
    {"Salariu Brut", 1900, "#,##0.00", Dr, N, 16},
    {"Sanatate", 1900, "#,##0.00", Dr, N, 16},
    {"Somaj", 1900, "#,##0.00", Dr, N, 16},
    {"Pensie", 1900, "#,##0.00", Dr, N, 16},
    {"Alte Taxe", 1900, "#,##0.00", Dr, N, 16},
    {"Deducere pers de baza", 1900, "#,##0.00", Dr, N, 16},
    {"Cheltuieli Profesionale", 1900, "#,##0.00", Dr, N, 16},
    {"Deduceri suplimentare", 1900, "#,##0.00", Dr, N, 16},
    {"Impozit", 1900, "#,##0.00", Dr, N, 16},
    {"Salariu Net", 1900, "#,##0.00", Dr, N, 16},
    {"Avans", 1900, "#,##0.00", Dr, N, 16},
    {"Rest Plata", 1900, "#,##0.00", Dr, N, 16},
    {"Retineri", 1900, "#,##0.00", Dr, T_, 16},
    {"Cont Retineri", 1900, "", St, L, 50},
    {"Garantii", 1900, "#,##0.00", Dr, T_, 16},
    {"Cont Garantii", 1900, "", St, L, 50},
    {"Observatii", 3000, "", St, T_, 1111},
    {"Tip Contract", 1900, "", St, N, 50},
    {"Localitatea", 1900, "", St, N, 50},
    {"Functie", 1900, "", St, N, 50},
    {"Meserie", 1900, "", St, N, 50},
    {"Departament", 1900, "", St, N, 50},
    {"Grupa Munca", 1900, "", St, N, 50},
    {"", 0, "", St, N, 0},                                   // 48 T, hidden
};

}  // namespace

namespace payroll {

// The payroll's month list has no "Alta Perioada".
QString numeLuna(int index) { return index <= 12 ? shell::NumeLuna(index) : QString(); }

// Picks the month selected when the window opens. With a work date of 15 March 2024, work year
// 2023 gives 12, as that year is already over, and work year 2024 gives 3. An invalid date gives
// 12 too.
int lunaImplicita(int anLucru, const QDate &dataLucru)
{
    if (!dataLucru.isValid())
        return 12;
    return anLucru < dataLucru.year() ? 12 : dataLucru.month();
}

}  // namespace payroll

sal_Grid::sal_Grid()
    // A failed list is said by Filtreaza itself (esecFiltru), in the window's own words.
    : Forma(QStringLiteral("sal_Grid")), lista_(shell::ListaAsincrona::Salarii, *this, [this] { Filtreaza(); }, false)
{
    setCaption(QStringLiteral("Salarii"));
    setBackColor(Negru);
    setKeyPreview(true);
    // The arrays start empty and are filled in createControls by index. A handler is attached once
    // per array and receives that index, so the numbers given there are what the click and key
    // handlers switch on.
    txt = new ControlArray<TextBox>(QStringLiteral("txt"), this);
    lbl = new ControlArray<Label>(QStringLiteral("lbl"), this);
    cmdAction = new ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    lblX = new ControlArray<AfisajSuma>(QStringLiteral("lblX"), this);
    shell::ColoreazaFocusul(*txt, this);
    shell::RefuzaSeparatorii(*txt, this);
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) { txt_KeyDown(i, k, s); });
    cmdAction->connectEach(&CommandButton::Click, [this](int i) { cmdAction_Click(i); });
    cmdAction->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) { cmdAction_KeyDown(i, k, s); });
}

void sal_Grid::createControls(QWidget *host)
{
    QFont font(QStringLiteral("Arial"), 9);
    host->setFont(font);
    auto eticheta = [host](const QString &text, double stanga, double sus, double latime) {
        auto *l = new Label(text, host);
        l->setForeColor(Verde);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    auto *z = eticheta(QStringLiteral("Luna"), 120, 120, 1800);
    z->setObjectName(QStringLiteral("z"));
    cmbLuna = new ComboBox(host);
    cmbLuna->setObjectName(QStringLiteral("cmbLuna"));
    cmbLuna->setListStyle(2);
    cmbLuna->setForeColor(Verde);
    cmbLuna->Move(120, 400, 1800, 315);
    // The order is a contract: box i becomes casete[i] in cmdFiltreaza_Click, and the query pairs
    // it with the i-th filtered column name.
    const char *etichete[] = {"Marca:",      "Nume:",    "Prenume:", "Tip Contract:", "Localitate:",
                              "Functie:",    "Meserie:", "Departament:", "Grupa Munca:"};
    for (int i = 0; i < 9; ++i) {
        const bool primulRand = i < 4;
        // Four boxes stand to the right of the month list and five in a second row that starts at
        // the left edge. Box 2 lands at 2040 + 2 * 2100 = 6240, box 6 at 120 + 2 * 2100 = 4320.
        const double stanga = primulRand ? 2040 + i * 2100 : 120 + (i - 4) * 2100;
        const double sus = primulRand ? 120 : 840;
        lbl->add(i, eticheta(QString::fromLatin1(etichete[i]), stanga, sus, 2000));
        auto *t = txt->add(i, new TextBox(host));
        t->Move(stanga, sus + 280, 2000, 315);
        t->setBackColor(Negru);
        t->setForeColor(Verde);
    }
    // Alt+O filters, as in the other list windows.
    cmdFiltreaza = new CommandButton(QStringLiteral("&Ok"), host);
    cmdFiltreaza->setObjectName(QStringLiteral("cmdFiltreaza"));
    cmdFiltreaza->Move(10560, 360, 1000, 375);
    connect(cmdFiltreaza, &CommandButton::Click, this, [this] { cmdFiltreaza_Click(); });
    connect(cmdFiltreaza, &CommandButton::KeyDown, this, [this](int &k, int s) {
        (void)s;
        // The way back from the button to the last filter box; zeroing the key keeps it from being
        // handled further.
        if (k == vbKey::Left) {
            k = 0;
            (*txt)(8)->SetFocus();
        }
    });

    Grid = new ListGrid(host);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->Move(0, 1800, 12000, 4000);
    // A year's list runs to a million rows: a header click asks them of SQL again in that order,
    // behind the wait frame, with the filters of the list shown (a list still being read stops).
    shell::ConecteazaAntetul(*Grid, this, [this](int coloana, int ordine) {
        // Starts from the filter of the list last opened, not from what the boxes hold now, so
        // text typed but not yet applied does not slip into a sort. totaluriCerute_ is left alone,
        // which is why the totals are not asked again.
        payroll::FiltruSalarii f = filtruCerut_;
        editabilDupaSortare_ = Grid->AllowEdit();
        f.coloanaSortare = coloana;
        f.ordineSortare = ordine;
        deschideLista(f);
    });
    connect(Grid, &ListGrid::BeforeColEdit, this, [this](int c, bool &cancel) { Grid_BeforeColEdit(c, cancel); });
    connect(Grid, &ListGrid::BeforeUpdate, this, [this](bool &cancel) { Grid_BeforeUpdate(cancel); });
    // Runs for a row that Grid_BeforeUpdate let through; that handler has stored the employee and
    // month which the recomputation needs.
    Grid->setRowWriter([this](platform::db::Recordset &rs) { scrieRandul(rs); });
    // A write refused shows its reason in the program's box, titled as every failed save.
    connect(Grid, &ListGrid::Error, this, [this](int, bool &arata) {
        // Turns off the grid's own display of the error, so the user sees a single message, with
        // the text scrieRandul kept.
        arata = false;
        mesaj(eroareScriere_, 16, 0, QStringLiteral("Eroare"));
    });
    // The grid's selection notification is answered with a repaint, as in the other lists.
    connect(Grid, &ListGrid::SelectionChanged, this, [this] {
        if (Grid)
            Grid->refresh();
    });

    frm = new Frame(host);
    frm->setObjectName(QStringLiteral("frm"));
    frm->Move(120, 6000, 12000, 825);
    // The array position, not y, ties a caption to its sum: it follows the select order of
    // totaluriSalarii, which totaluriGata reads by position. The y numbers go into the labels'
    // object names and nothing else here.
    const struct {
        int y;
        const char *text;
    } totaluri[] = {{11, "Total Salarii Incadrare:"}, {10, "Total Salarii Brute:"}, {9, "Total Net Salarii"}, {7, "Avans"},
                    {8, "Rest Plata"}};
    for (int i = 0; i < 5; ++i) {
        auto *l = new Label(QString::fromLatin1(totaluri[i].text), frm);
        l->setObjectName(QStringLiteral("y%1").arg(totaluri[i].y));
        l->setForeColor(Verde);
        l->Move(120 + i * 2350, 90, 2250, 255);
        auto *s = lblX->add(i, new AfisajSuma(frm));
        s->setZecimale(2);
        s->setForeColor(Verde);
        s->Move(120 + i * 2350, 400, 2250, 315);
    }

    // The position is the Index that cmdAction_Click switches on, so a reordered caption needs its
    // case moved as well.
    const char *captiuni[] = {"Calculeaza Salarii", "Modifica Salarii", "Concedii Medicale", "Valideaza Perioada",
                              "Sterge Salarii", "  Iesire"};
    const double stanga[] = {210, 2214, 4218, 6222, 8220, 10500};
    // The tops given here are provisional; Form_Load moves the row once the height of the window
    // is known, and shifts the last button to the right edge.
    for (int i = 0; i < 6; ++i)
        cmdAction->add(i, new CommandButton(QString::fromLatin1(captiuni[i]), host))
            ->Move(stanga[i], 7000, i == 5 ? 1290 : 1935, 375);

    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::InMijloc, QStringLiteral("&Renunta"));
    frmAsteapta = asteptare.cadru;
    Label5 = asteptare.eticheta;
    cmdCAncelrs = asteptare.renunta;
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });

    connect(cmbLuna, &ComboBox::KeyDown, this, [this](int &k, int s) { cmbLuna_KeyDown(k, s); });
    shell::ColoreazaFocusul(*cmbLuna, this);
}

void sal_Grid::Form_Load()
{
    auto &legatura = aMdiAlba::instance().Legatura();
    // The window and lista_ share one recordset: its State tells the methods here whether the list
    // is running, open or failed.
    rsSalarii = lista_.recordset();
    rsSalarii->setActiveConnection(&legatura);
    // The signal is raised by the shared connection, so it also reports statements that are not
    // the totals; totaluriGata sorts them out by recordset. The connection handle is kept for
    // Form_Unload to cut.
    totaluriConectate_ = connect(&legatura, &platform::db::Legatura::ExecuteComplete, this,
                                 [this](long, const platform::Eroare *, int adStatus, platform::db::Comanda *,
                                        platform::db::Recordset *rs, platform::db::Legatura *) {
                                     totaluriGata(adStatus, rs);
                                 });
    Grid->setLeft(0);
    auto &vizor = platform::forms::vizor();
    (*cmdAction)(0)->setPicture(vizor.ListImages(QStringLiteral("adauga")));
    (*cmdAction)(5)->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    (*cmdAction)(1)->setPicture(vizor.ListImages(QStringLiteral("modifica")));
    (*cmdAction)(4)->setPicture(vizor.ListImages(QStringLiteral("sterge")));
    (*cmdAction)(3)->setPicture(vizor.ListImages(QStringLiteral("vazut")));
    const double latimeEcran = platform::os::screenWidthTwips();
    Grid->setWidth(latimeEcran);
    frmAsteapta->setLeft(latimeEcran / 2 - frmAsteapta->Width() / 2);

    cmbLuna->Clear();
    shell::UmpleLuni(*cmbLuna, false);
    const auto &s = ModulSubrutine::Sesiune();
    // The list index doubles as the month number, 1 to 12, with 0 for every month. The filter and
    // the commands read it back that way.
    cmbLuna->setListIndex(payroll::lunaImplicita(s.AnLucru, s.DataLucru));

    setWindowState(2);
    // Stays hidden until a list has been bound; gridAratat() relies on this to tell whether there
    // is a list to work on.
    Grid->hide();
    // The buttons sit 500 above the bottom, the totals 150 above them, the grid down to 150
    // above the totals.
    const double inaltime = host() ? platform::forms::pixelsToTwipsY(host()->height()) : Height();
    const double latime = host() ? platform::forms::pixelsToTwipsX(host()->width()) : Width();
    // With a height of 9000 and buttons of 375, the buttons go to 8125, the totals to 8125 - 825 -
    // 150 = 7150, and the grid gets 7150 - 1800 - 150 = 5200. The floors matter in a low window:
    // with the buttons at 3000 the grid would be left with 75, so it keeps 600.
    const double susButoane = std::max(3000.0, inaltime - (*cmdAction)(0)->Height() - 500);
    for (int i = 0; i < 6; ++i)
        (*cmdAction)(i)->setTop(susButoane);
    (*cmdAction)(5)->setLeft(std::max(0.0, latime - (*cmdAction)(5)->Width() - 300));
    frm->setTop(susButoane - frm->Height() - 150);
    Grid->setHeight(std::max(600.0, frm->Top() - Grid->Top() - 150));
}

void sal_Grid::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    CM.reset();
    // Cut before the totals are cancelled, so that no completion reaches a window that is going
    // away.
    disconnect(totaluriConectate_);
    opresteTotalurile();
    // A list still being read stops: nobody will see the rest.
    if (rsSalarii && rsSalarii->State() == platform::db::adStateExecuting)
        lista_.Anuleaza(QStringLiteral("rssql"));
    // The grid lets go of the recordset before it is closed and released below, otherwise it would
    // still be bound to rows that are gone.
    if (Grid)
        Grid->setDataSource(nullptr);
    if (rsSalarii && rsSalarii->State() == platform::db::adStateOpen)
        rsSalarii->Close();
    rsSalarii.reset();
    // Cleared so that a later load does not inherit the focus request of a calculation made before
    // it.
    focusPeCalcul_ = false;
}

// The result is the button pressed; the questions in this window go on when it equals
// CutieMesaj::Da and stop on anything else.
int sal_Grid::mesaj(const QString &text, int icon, int butoane, const QString &titlu)
{
    return ModulSubrutine::objMesaj().Arata(text, icon, butoane, titlu, 0, 0);
}

// Asks whether the grid itself was hidden, not whether it can be seen, so the answer does not
// change while the whole window is out of sight.
bool sal_Grid::gridAratat() const { return Grid && !Grid->isHidden(); }

// ---- controls around a query ----------------------------------------------------------------

void sal_Grid::DezactiveazaControalele() { activeaza(false); }

void sal_Grid::ActiveazaControalele(QWidget *foc)
{
    // Has to come before the focus calls: a disabled control cannot take the focus.
    activeaza(true);
    // The focus goes straight where it ends: a button crossed on the way turns red and green
    // again, each a paint of its own.
    if (foc)
        foc->setFocus();
    else
        (*cmdAction)(0)->SetFocus();
    frmAsteapta->hide();
}

// For the stored procedures, which run synchronously and offer nothing to cancel, hence no button.
// Refresh paints the frame now, because the call that follows keeps the event loop from doing it.
void sal_Grid::arataAsteptarea()
{
    cmdCAncelrs->hide();
    frmAsteapta->show();
    frmAsteapta->raise();
    frmAsteapta->Refresh();
}

// Leaves the wait frame and its cancel button out, so a list can still be stopped while the rest
// is disabled.
void sal_Grid::activeaza(bool activ)
{
    for (int i = 0; i < 6; ++i)
        (*cmdAction)(i)->setEnabled(activ);
    cmdFiltreaza->setEnabled(activ);
    for (int i = 0; i < 9; ++i)
        (*txt)(i)->setEnabled(activ);
    cmbLuna->setEnabled(activ);
    Grid->setEnabled(activ);
}

// ---- the filter -------------------------------------------------------------------------------

void sal_Grid::cmdFiltreaza_Click()
{
    payroll::FiltruSalarii filtru;
    for (int i = 0; i < 9; ++i)
        filtru.casete << (*txt)(i)->Text();
    // With nothing selected the index is -1; it is raised to 0, which the query takes as every
    // month.
    filtru.luna = std::max(0, cmbLuna->ListIndex());

    // While a list is still being read, no second one is started: the controls come back and the
    // new filter is not applied.
    if (rsSalarii->State() == platform::db::adStateExecuting) {
        frmAsteapta->hide();
        ActiveazaControalele();
        return;
    }
    // Only a new filter asks for new totals and takes editing away. A header click goes straight
    // to deschideLista and keeps both.
    totaluriCerute_ = false;
    editabilDupaSortare_ = false;
    deschideLista(filtru);
}

// Common path of the filter button and the header click. It starts the list and returns; binding,
// column layout and totals follow in Filtreaza when the statement completes. An error thrown while
// starting goes to esecFiltru.
void sal_Grid::deschideLista(const payroll::FiltruSalarii &filtru)
{
    const auto lista = payroll::listaSalarii(filtru);
    try {
        // The list with optimistic locking: the grid writes its edits back through it.
        if (!lista_.Deschide(lista.sql, lista.valori, shell::PregatesteAsteptarea(frmAsteapta, cmdCAncelrs, Grid, [this] {
                                 cmdCAncelrs->show();
                                 DezactiveazaControalele();
                             }),
                             true))
            return;
        // Remembered once the opening succeeded, so a refused one leaves the earlier filter in
        // place. Filtreaza takes the sort mark from it, pornesteTotalurile the conditions, and the
        // next header click its starting point.
        filtruCerut_ = filtru;
    } catch (const platform::Eroare &) {
        esecFiltru();
    }
}

void sal_Grid::cmdCAncelrs_Click()
{
    // False means nothing was cancelled, so the window is left as it stands.
    if (!lista_.Anuleaza(cmdCAncelrs->Tag()))
        return;
    opresteTotalurile();
    focusPeCalcul_ = false;
    // The grid's rows were the previous list's, already closed: nothing left to edit.
    Grid->hide();
    ActiveazaControalele();
}

void sal_Grid::Filtreaza()
{
    // The completion may arrive after the window was unloaded, when the recordset is already
    // released.
    if (!isLoaded())
        return;
    // Closed at its completion: the statement failed (a cancelled one never comes here).
    if (rsSalarii->State() == platform::db::adStateClosed) {
        esecFiltru();
        return;
    }
    const bool cuRanduri = lista_.AreRanduri();
    if (cuRanduri)
        Grid->prepareBinding();
    // A false result ends the work here: there are no columns to arrange and nothing to write
    // back, but the totals are still started.
    if (!shell::LegaLista(lista_, *Grid, *frmAsteapta, [this] { ActiveazaControalele(); }, cmbLuna, true,
                          {filtruCerut_.coloanaSortare, filtruCerut_.ordineSortare})) {
        // After a calculation the focus goes back to its button, also when the month lists
        // nothing.
        if (std::exchange(focusPeCalcul_, false))
            (*cmdAction)(0)->SetFocus();
        // A list without rows needs its totals too: COALESCE turns the empty sums into 0, which
        // replaces the figures of the previous list.
        pornesteTotalurile();
        return;
    }
    // Bound, the list is written back through the window's connection.
    rsSalarii->setActiveConnection(&aMdiAlba::instance().Legatura());
    // Maps each editable result column to the table column of the same name. The computed sums and
    // the fixed columns stay out, so an update names none of them; IdSal finds the row.
    QHash<QString, QString> scrise;
    for (const QString &c : payroll::coloaneEditabile())
        scrise.insert(c, c);
    rsSalarii->setUpdateTarget(QStringLiteral("sal_sal"), {QStringLiteral("IdSal")}, scrise);
    aranjeazaColoanele();
    // A sort keeps the grid as editable as it was; a filter leaves it read-only.
    const bool editabil = std::exchange(editabilDupaSortare_, false);
    // The earlier list's setting does not carry over by itself: both switches are set for each
    // bound list, using the flag the header click saved.
    Grid->setAllowEdit(editabil);
    Grid->setEditMode(editabil ? 1 : 0);
    try {
        listeConturi();
    } catch (const platform::Eroare &) {
        esecFiltru();
        return;
    }
    Grid->layOutPage();
    // After a calculation the focus goes back to its button, else to the list.
    ActiveazaControalele(std::exchange(focusPeCalcul_, false) ? nullptr : Grid);
    pornesteTotalurile();
}

// Single end for a failed list, failed account lists and failed totals. The controls are enabled
// before the message, the grid is hidden after it, and the focus is placed last. The server's own
// error text is not shown.
void sal_Grid::esecFiltru()
{
    opresteTotalurile();
    const bool dupaCalcul = std::exchange(focusPeCalcul_, false);
    ActiveazaControalele();
    mesaj(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString());
    Grid->hide();
    if (dupaCalcul)
        (*cmdAction)(0)->SetFocus();
    else
        cmbLuna->SetFocus();
}

void sal_Grid::pornesteTotalurile()
{
    using namespace platform::db;
    // A header click's list has the totals of its filter already (or on their way).
    if (std::exchange(totaluriCerute_, true))
        return;
    opresteTotalurile();
    // Built from the filter of the list just opened, so the sums cover the same rows even if the
    // boxes have been changed since.
    const auto totaluri = payroll::totaluriSalarii(filtruCerut_);
    try {
        totaluri_ = std::make_shared<Recordset>();
        totaluri_->setCursorLocation(adUseClient);
        // Wholly on the worker: the sums of a year's list take the server hundreds of
        // milliseconds, which the window would otherwise spend waiting for them, its first
        // page not yet painted.
        totaluri_->Open(totaluri.sql, totaluri.valori, &aMdiAlba::instance().Legatura(), adOpenStatic, adLockReadOnly,
                        adCmdText | adAsyncExecute | adAsyncFetchNonBlocking);
    } catch (const platform::Eroare &) {
        esecFiltru();
    }
}

void sal_Grid::opresteTotalurile()
{
    // The member is emptied before Cancel, so a completion raised by the cancelling finds no
    // current totals in totaluriGata and is ignored.
    if (auto t = std::exchange(totaluri_, nullptr)) {
        t->Cancel();
        if (t->State() == platform::db::adStateOpen)
            t->Close();
    }
}

void sal_Grid::totaluriGata(int adStatus, platform::db::Recordset *rs)
{
    // Lets through the completion of the current totals and no other: those of other statements on
    // this connection, or of totals already replaced, carry another recordset.
    if (!totaluri_ || rs != totaluri_.get() || totaluri_->State() == platform::db::adStateExecuting)
        return;
    // The local pointer keeps the recordset alive to the end of the method, while the empty member
    // shows that no totals are pending. A sum without grouping returns exactly one row, so an
    // empty result below counts as a failure just as a closed recordset does.
    const auto t = std::exchange(totaluri_, nullptr);
    if (adStatus == platform::db::adStatusCancelled)
        return;
    // The totals refused: the filter failed.
    if (t->State() != platform::db::adStateOpen || t->Eof()) {
        // A list still running would show its grid after the message; one shown stays open.
        if (rsSalarii->State() == platform::db::adStateExecuting)
            lista_.Anuleaza(QStringLiteral("rssql"));
        esecFiltru();
        return;
    }
    // Read by position: the fourth sum has no name in the statement.
    for (int i = 0; i < 5; ++i)
        (*lblX)(i)->setValoare(t->Fields(i).Value().toDouble());
    t->Close();
}

void sal_Grid::aranjeazaColoanele()
{
    // Bounded by the columns the grid really has, so a shorter result does not run past them.
    for (int i = 1; i <= 48 && i <= Grid->Columns().Count(); ++i) {
        const Coloana &c = Coloane[i - 1];
        auto &col = Grid->Columns(i);
        // Hidden, not removed: column 48 still supplies the month number to the sick-leave editor.
        if (i == 1 || i == 48) {
            col.setVisible(false);
            continue;
        }
        col.setCaption(QString::fromLatin1(c.titlu));
        col.setWidth(c.latime);
        col.setFormat(QString::fromLatin1(c.format));
        col.setTextAlignment(c.aliniere);
        // Before they become drop-downs the account columns are text boxes of 50.
        col.setEditType(c.editare == L ? T_ : c.editare);
        col.setMaxLength(c.lungime);
    }
}

// Runs after aranjeazaColoanele, which has set up columns 38 and 40, the accounts of the
// deductions and of the guarantees, as text boxes. The alignment is set once more so that it holds
// whatever the helper did to them.
void sal_Grid::listeConturi()
{
    shell::ListaConturi(*Grid, {38, 40});
    for (int coloana : {38, 40})
        Grid->Columns(coloana).setTextAlignment(ListGridColumn::AlignLeft);
}

// ---- commands ---------------------------------------------------------------------------------

void sal_Grid::cmdAction_Click(int Index)
{
    // The commands that work on data first ask for a right under the same code: A to calculate, M
    // to edit, enter sick leave or validate, S to delete. Leaving asks for none.
    switch (Index) {
    case 0:
        if (ModulSubrutine::AreDrept(QStringLiteral("762"), QStringLiteral("A")))
            CalculeazaSalarii();
        break;
    case 1:
        if (ModulSubrutine::AreDrept(QStringLiteral("762"), QStringLiteral("M"))) {
            // Opens the grid as a whole; Grid_BeforeColEdit still refuses single rows whose month
            // and work group are validated. It lasts through sorts and ends with the next filter.
            Grid->setAllowEdit(true);
            Grid->setEditMode(1);
        }
        break;
    case 2:
        if (ModulSubrutine::AreDrept(QStringLiteral("762"), QStringLiteral("M")))
            ConcediiMedicale();
        break;
    case 3:
        if (ModulSubrutine::AreDrept(QStringLiteral("762"), QStringLiteral("M")))
            ValideazaPerioada();
        break;
    case 4:
        if (ModulSubrutine::AreDrept(QStringLiteral("762"), QStringLiteral("S")) && gridAratat())
            StergeSalarii();
        break;
    case 5:
        IntoarceLaMeniu();
        break;
    default:
        break;
    }
}

// Checks the month, asks, runs sal_calc behind the wait frame, reports its answer and then lists
// the month through the filter button's path. The early returns all come before the frame is
// shown, except the one after an error.
void sal_Grid::CalculeazaSalarii()
{
    using namespace platform::db;
    const int luna = cmbLuna->ListIndex();
    if (luna <= 0) {
        mesaj(QStringLiteral("Alegeti o luna valida!"), 64, 0, QStringLiteral("Atentie!"));
        cmbLuna->SetFocus();
        return;
    }
    auto &main = aMdiAlba::instance();
    auto &l = main.Legatura();
    std::optional<int> raspuns;
    try {
        // One existing row is enough to stop. The procedure can still answer 1 for the same
        // reason, so its result is checked as well.
        if (l.Execute(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = ?"), {luna})->Fields(0).Value().toLongLong() > 0) {
            mesaj(QStringLiteral("Salarii deja calculate!"), 64, 0, QStringLiteral("Luna inchisa"));
            return;
        }
        // An empty table only brings an extra notice: the chosen month becomes the first one
        // calculated, and the question below still has to be answered.
        if (l.Execute(QStringLiteral("SELECT COUNT(*) FROM sal_sal"))->Fields(0).Value().toLongLong() == 0)
            mesaj(QStringLiteral("Acesta este primul calcul al salariilor din aceasta societate \r\n"
                                 "Luna de redeschidere a salariilor este data de casuta de filtrare din forma!"),
                  48, 0, QStringLiteral("Redeschidere Salarii"));
        if (mesaj(QStringLiteral("Doriti calcularea  salariilor pentru luna ") + cmbLuna->Text() + QStringLiteral("?"), 32,
                  4, QStringLiteral("Calcul Salarii")) != platform::components::CutieMesaj::Da)
            return;
        arataAsteptarea();
        main.setEnabled(false);
        Comanda c(&l);
        c.setCommandText(QStringLiteral("sal_calc"));
        c.setCommandType(adCmdStoredProc);
        auto &p = c.Parameters();
        // The return value is appended first, so it is the item 0 read after the call.
        p.Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue, 0, QVariant()));
        p.Append(c.CreateParameter(QStringLiteral("t"), adInteger, adParamInput, 0, luna));
        p.Append(c.CreateParameter(QStringLiteral("Luna"), adVarWChar, adParamInput, 50, cmbLuna->Text()));
        p.Append(c.CreateParameter(QStringLiteral("IdSoc"), adInteger, adParamInput, 0,
                                   ModulSubrutine::Sesiune().IdSocietate));
        c.Execute();
        raspuns = p.Item(0).Value().toInt();
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    // Enabled again before the messages and the new list, which need a working main window.
    main.setEnabled(true);
    // 1 and 2 are the procedure's refusals, and any other number is reported as success. In each
    // case the list is read again below.
    if (*raspuns == 1)
        mesaj(QStringLiteral("Salariile deja sunt calculate pentru aceasta luna"), 16, 0, QStringLiteral("Salarii Calculate"));
    else if (*raspuns == 2)
        mesaj(QStringLiteral("Salarii in acord nevalidate pana la sfarsitul lunii "), 16, 0, QStringLiteral("Date Nevalidate"));
    else
        mesaj(QStringLiteral("Operatiune executata cu succes"), 64, 0, QStringLiteral("Operatiune Reusita"));
    // The month's list again; its completion hides the wait frame.
    focusPeCalcul_ = true;
    // The flag above must be set before this call, since whichever way the list ends consumes it:
    // Filtreaza, esecFiltru or the cancel button.
    cmdFiltreaza_Click();
    // No list is running, so no completion will come to hide the wait frame; it is done here.
    if (!rsSalarii || rsSalarii->State() != platform::db::adStateExecuting) {
        focusPeCalcul_ = false;
        frmAsteapta->hide();
        (*cmdAction)(0)->SetFocus();
    }
}

// True as soon as one work group of the month is validated, unlike editareRefuzata, which looks at
// a single group. A database error passes through to the caller, so both callers ask inside their
// try block.
bool sal_Grid::lunaValidata(int luna)
{
    return !aMdiAlba::instance()
                .Legatura()
                .Execute(QStringLiteral("SELECT 1 FROM sal_para WHERE T = ? AND V <> 0 LIMIT 1"), {luna})
                ->Eof();
}

bool sal_Grid::lunaAleasa(int luna)
{
    // Refuses both 0, every month, and -1, nothing selected: validating and deleting need one
    // definite month.
    if (luna > 0)
        return true;
    mesaj(QStringLiteral("Alegeti o luna valida in casuta de filtrare din forma ! "), 16, 0, QStringLiteral("Luna Gresita"));
    return false;
}

void sal_Grid::ValideazaPerioada()
{
    using namespace platform::db;
    const int luna = cmbLuna->ListIndex();
    if (!lunaAleasa(luna))
        return;
    auto &main = aMdiAlba::instance();
    try {
        // Asked before the question, so the user does not confirm something already done.
        if (lunaValidata(luna)) {
            mesaj(QStringLiteral("Perioada deja validata ! "), 64, 0, QStringLiteral("Perioada Validata"));
            return;
        }
        if (mesaj(QStringLiteral("Sunteti sigura ca validati luna ! "), 32, 4, QStringLiteral("Validare Date")) !=
            platform::components::CutieMesaj::Da)
            return;
        arataAsteptarea();
        main.setEnabled(false);
        Comanda c(&main.Legatura());
        c.setCommandText(QStringLiteral("sal_vali"));
        c.setCommandType(adCmdStoredProc);
        c.Parameters().Append(c.CreateParameter(QStringLiteral("t"), adInteger, adParamInput, 0, luna));
        c.Execute();
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    main.setEnabled(true);
    mesaj(QStringLiteral("Operatiune executata cu succes"), 64, 0, QStringLiteral("Operatiune Reusita"));
    // The frame stays up behind the success message. The list is not read again: the edit checks
    // query the validation each time, so rows already on screen are refused from now on.
    frmAsteapta->hide();
    (*cmdAction)(0)->SetFocus();
}

void sal_Grid::StergeSalarii()
{
    // The month comes from the selection box, and the deletion takes all of its rows, not just
    // those that the other filters let into the grid.
    const int luna = cmbLuna->ListIndex();
    if (!lunaAleasa(luna))
        return;
    auto &l = aMdiAlba::instance().Legatura();
    // The error and the late validation are carried out of the block and shown after it, so the
    // transaction has ended before a message waits for the user.
    std::optional<QString> eroare;
    bool validata = false;
    try {
        if (lunaValidata(luna)) {
            mesaj(QStringLiteral("Perioada Validata !!"), 64, 0, QStringLiteral("Luna inchisa"));
            return;
        }
        if (mesaj(QStringLiteral("Sunteti sigur ca doriti stergerea salariilor pentru luna ") + cmbLuna->Text() +
                      QStringLiteral(" ! "),
                  32, 4, QStringLiteral("Validare Date")) != platform::components::CutieMesaj::Da)
            return;
        // The check again inside the write: a validation from another computer since the
        // question wins.
        platform::db::Tranzactie t(l);
        validata = lunaValidata(luna);
        // When the month was validated meanwhile nothing is deleted, and the transaction ends
        // without a commit.
        if (!validata) {
            l.Execute(QStringLiteral("DELETE FROM sal_sal WHERE T = ?"), {luna});
            t.commit();
        }
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    if (eroare) {
        mesaj(*eroare, 16, 0, QStringLiteral("Eroare"));
        return;
    }
    if (validata) {
        mesaj(QStringLiteral("Perioada Validata !!"), 64, 0, QStringLiteral("Luna inchisa"));
        return;
    }
    // The rows on display may no longer exist. Hiding the grid also blocks a second deletion and
    // the sick-leave editor until a new list is shown.
    Grid->hide();
    cmbLuna->SetFocus();
}

void sal_Grid::ConcediiMedicale()
{
    // Needs a real row: row 0 is no selection and a group row stands for no single employee.
    if (!gridAratat() || Grid->Row() == 0 || Grid->IsGroupRow(Grid->Row()))
        return;
    auto &main = aMdiAlba::instance();
    try {
        // The name must match the one registered in inregistreazaEcranele; a failure to create the
        // editor is shown before anything has been disabled.
        CM = platform::components::ComponentFactory::instance().create<payroll::EditorAbsente>(
            QStringLiteral("EditorAbsente"));
    } catch (const platform::Eroare &e) {
        mesaj(e.Descriere, 16, 0, QStringLiteral("Eroare"));
        return;
    }
    connect(CM.get(), &payroll::EditorAbsente::FaUnload, this, [this] { CM_FaUnload(); });
    // Stays disabled until the editor raises FaUnload, which makes the editor the one window to
    // work in; Form_KeyDown also ignores keys meanwhile.
    main.setEnabled(false);
    // The columns go in the order Deschide expects: name 4, first name 5, employee code 3, month
    // 48, work group 47. The hidden column 48 is used because column 2 holds the month's name, not
    // its number.
    CM->Deschide(main.Legatura(), Grid->Value(4).toString(), Grid->Value(5).toString(), Grid->Value(3).toString(),
                 Grid->Value(48).toInt(), Grid->Value(47).toString());
}

void sal_Grid::CM_FaUnload()
{
    // Enabled first, because a disabled main window could not take back the focus given at the
    // end.
    aMdiAlba::instance().setEnabled(true);
    CM.reset();
    if (QWidget *activ = ActiveControl())
        activ->setFocus();
}

// ---- edit checks ------------------------------------------------------------------------------

void sal_Grid::Grid_BeforeColEdit(int column, bool &Cancel)
{
    (void)column;
    // Asked before typing starts, with the month's name and the work group of the current row, and
    // for whichever column is opened.
    if (editareRefuzata(Grid->Value(2), Grid->Value(47)))
        Cancel = true;
}

void sal_Grid::Grid_BeforeUpdate(bool &Cancel)
{
    // The recordset stands on the row being written.
    codEditat_ = rsSalarii->Fields(QStringLiteral("Cod")).Value().toString();
    // Kept together with the code above for scrieRandul, which passes both to sal_modi after the
    // update.
    lunaEditata_ = rsSalarii->Fields(QStringLiteral("T")).Value().toInt();
    // Asked again as the row is written: another computer may have validated the month while
    // the row was being typed, and a validated month takes no change.
    if (editareRefuzata(rsSalarii->Fields(QStringLiteral("Luna")).Value(),
                        rsSalarii->Fields(QStringLiteral("GrupaMunca")).Value()))
        Cancel = true;
}

// Returns true when the edit must not go on. An answer that could not be obtained counts as a
// refusal, so a database error never lets a change into a month that may be validated.
bool sal_Grid::editareRefuzata(const QVariant &luna, const QVariant &grupa)
{
    try {
        auto rs = aMdiAlba::instance().Legatura().Execute(
            QStringLiteral("SELECT 1 FROM sal_para WHERE Luna = ? AND Grupa = ? AND V <> 0 LIMIT 1"), {luna, grupa});
        if (rs->Eof())
            return false;
        mesaj(QStringLiteral("Perioada validata nu se pot face modificari !"), 64, 0, QStringLiteral("Perioada Validata"));
    } catch (const platform::Eroare &e) {
        mesaj(e.Descriere, 16, 0, QStringLiteral("Eroare"));
    }
    return true;
}

void sal_Grid::scrieRandul(platform::db::Recordset &rs)
{
    // A failure reaches the grid, which drops the row's changes and shows it once the
    // transaction has ended.
    eroareScriere_.clear();
    try {
        auto &l = aMdiAlba::instance().Legatura();
        platform::db::Tranzactie t(l);
        rs.Update();
        // In the same transaction as the update: the edited hours or amounts and the figures
        // derived from them are kept together or not at all.
        payroll::RecalculeazaSalariul(l, codEditat_, lunaEditata_);
        t.commit();
    } catch (const platform::Eroare &e) {
        // Saved for the grid's Error handler, which shows it; the rethrow is what tells the grid
        // that the write failed.
        eroareScriere_ = e.Descriere;
        throw;
    }
}

// ---- keys and exits ---------------------------------------------------------------------------

void sal_Grid::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // The main window is disabled while a stored procedure runs or the sick-leave editor is open;
    // keys must not start anything here then.
    if (!aMdiAlba::instance().Enabled())
        return;
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    shell::TasteleFerestrei(KeyCode, [this] { IntoarceLaMeniu(); }, [this] {
        if (isLoaded())
            (*txt)(0)->SetFocus();
    });
}

void sal_Grid::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // For such a closing the unload is cancelled and the window leaves by the same route as its
    // exit button.
    if (shell::InchidereaPrincipalei(UnloadMode)) {
        Cancel = true;
        IntoarceLaMeniu();
    }
}

void sal_Grid::IntoarceLaMeniu()
{
    shell::InapoiLaMeniu(*this);
}

void sal_Grid::cmbLuna_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // The first filter box is handed over as the place to go on to from the month list.
    shell::TastaListaLuni(*cmbLuna, KeyCode, (*txt)(0));
}

void sal_Grid::txt_KeyDown(int Index, int &KeyCode, int Shift)
{
    auto *t = (*txt)(Index);
    // Right leaves the box when the caret is behind the last character, and Left when it is at 0.
    // In "Pop" with the caret at 1, both still move within the text.
    const bool laSfarsit = t->SelStart() == t->Text().size();
    // Tab moves on with or without Shift, as Enter does: the filters have no way back by Tab.
    (void)Shift;
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Tab || (KeyCode == vbKey::Right && laSfarsit)) {
        KeyCode = 0;
        // Box 8 is the last filter, so the path goes on to the button that applies them.
        if (Index < 8)
            (*txt)(Index + 1)->SetFocus();
        else
            cmdFiltreaza->SetFocus();
    } else if (KeyCode == vbKey::Left && t->SelStart() == 0) {
        KeyCode = 0;
        if (Index > 0)
            (*txt)(Index - 1)->SetFocus();
        else
            cmbLuna->SetFocus();
    } else if (KeyCode == vbKey::Down) {
        KeyCode = 0;
        // Down skips the remaining filters and goes to the list, or to the first command when no
        // list is shown.
        if (gridAratat())
            Grid->SetFocus();
        else
            (*cmdAction)(0)->SetFocus();
    }
}

void sal_Grid::cmdAction_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    // Return, Escape and F2 pass with their code unchanged, so the button and the window's own key
    // handling can still act on them.
    if (KeyCode == vbKey::Return || KeyCode == vbKey::Escape || KeyCode == vbKey::F2)
        return;
    // The place above the button row: the list when one is shown, else the month box, because a
    // hidden grid cannot take the focus.
    auto gridSauLuna = [this] {
        if (gridAratat())
            Grid->SetFocus();
        else
            cmbLuna->SetFocus();
    };
    if (KeyCode == vbKey::Right || KeyCode == vbKey::Tab) {
        // After the last button the round starts again at the month box; Shift is not looked at,
        // so Shift+Tab goes forward too.
        if (Index < 5)
            (*cmdAction)(Index + 1)->SetFocus();
        else
            cmbLuna->SetFocus();
    } else if (KeyCode == vbKey::Left) {
        // From buttons 2 to 5 Left goes one button back, for example from 3 to 2; from 0 and 1 it
        // leaves the row upwards.
        if (Index >= 2)
            (*cmdAction)(Index - 1)->SetFocus();
        else
            gridSauLuna();
    } else if (KeyCode == vbKey::Up) {
        gridSauLuna();
    }
    // Reached by handled and unhandled keys alike, so Down, for instance, has no effect on a
    // button.
    KeyCode = 0;
}
