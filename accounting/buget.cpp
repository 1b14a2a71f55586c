/*
 * Turns the filter boxes into SQL conditions, runs the list query asynchronously and adds up four
 * totals once it has ended. The first button calls cmdAction_Click(), which gives the statement to
 * lista_ and shows the wait frame; lista_ calls Filtreaza() on completion, which binds the
 * recordset to the grid and ends with Totaluri(). The list and the totals share filtre() and the
 * joins in Din, so both count the same rows. The wait frame goes away on completion, on cancel or
 * when the query can't be started.
 */
#include "accounting/buget.h"

#include "accounting/ferestreconta.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/filtru.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/sortaregrila.h"

#include <QFont>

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

using shell::CuloareLista::Negru;
using shell::CuloareLista::Verde;

const char *const Luni[] = {"Toate Perioadele", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                            "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

// In the order of the lblTotal indexes that Totaluri() fills: expenses before revenue, the
// filtered pair before the pair for the whole category.
const char *const Etichete[] = {"Buget Cheltuieli Filtrat:", "Buget Venituri Filtrat:", "Total Buget Cheltuieli:",
                                "Total Buget Venituri:"};

// A filter box as a LIKE pattern: "%" when blank, else as typed with "/" for any text.
QString model(const QString &text) { return shell::TiparFiltru(text); }

// Starts with a space because it is appended straight after a select list. The inner joins drop a
// budget row whose centre or group is missing, from the list and from the totals alike.
const QString Din = QStringLiteral(" FROM yC1 INNER JOIN yC2 ON yC1.Cod = yC2.Cod INNER JOIN yCB ON yC2.CodC = yCB.CodC");

}  // namespace

Buget::Buget() : Forma(QStringLiteral("Buget")), lista_(shell::ListaAsincrona::Buget, *this, [this] { Filtreaza(); })
{
    setBackColor(Negru);
    setKeyPreview(true);
    // The arrays start empty and createControls() adds to them, so they have to exist before it
    // runs. Handlers are attached to a whole array, and the index passed on tells its members
    // apart.
    cmb = new ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    txt = new ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmdAction = new ControlArray<CommandButton>(QStringLiteral("cmdAction"), this);
    lblTotal = new ControlArray<AfisajSuma>(QStringLiteral("lblTotal"), this);
    shell::ColoreazaFocusul(*cmb, this);
    shell::ColoreazaFocusul(*txt, this);
    cmdAction->connectEach(&CommandButton::Click, [this](int i) { cmdAction_Click(i); });
}

void Buget::createControls(QWidget *host)
{
    auto *eticheta = &accounting::EtichetaConta;
    eticheta(host, QStringLiteral("Categorie"), 450, 240, 1500);
    eticheta(host, QStringLiteral("Luna"), 2100, 240, 2000);
    eticheta(host, QStringLiteral("Grupa Centru"), 4350, 240, 2000);
    eticheta(host, QStringLiteral("Subgrupa Centru"), 6600, 240, 2000);
    const double stanga[] = {450, 2100};
    const double latime[] = {1500, 2100};
    for (int i = 0; i < 2; ++i) {
        auto *c = cmb->add(i, new ComboBox(host));
        // Only the list's entries: the statements assume one of them is chosen.
        c->setListStyle(ComboBox::DropDownList);
        c->Move(stanga[i], 525, latime[i], 315);
        c->setBackColor(Negru);
        c->setForeColor(Verde);
    }
    // The boxes line up with their captions above: box 0 at 4350 under "Grupa Centru", box 1 at
    // 4350 + 2250 = 6600 under "Subgrupa Centru". filtre() reads them by the same indexes.
    for (int i = 0; i < 2; ++i) {
        auto *t = txt->add(i, new TextBox(host));
        t->Move(4350 + i * 2250, 525, 2100, 315);
        t->setBackColor(Negru);
        t->setForeColor(Verde);
    }
    cmdAction->add(0, new CommandButton(QStringLiteral(" &Actualizeaza"), host))->Move(9000, 450, 2000, 450);

    // Tab follows the screen: the filters, " Actualizeaza", the budgets under them, then "  Iesire"
    // beside the totals at the bottom.
    jBuget = new ListGrid(host);
    jBuget->setObjectName(QStringLiteral("jBuget"));
    jBuget->setGroupByBoxVisible(true);
    jBuget->hide();
    connect(jBuget, &ListGrid::ColumnHeaderClick, this, [this](int c) { shell::SorteazaDupaAntet(*jBuget, c); });
    connect(jBuget, &ListGrid::GroupByBoxHeaderClick, this, [this](int g) { shell::InverseazaGrupul(*jBuget, g); });
    // Index 1 is the one cmdAction_Click() takes as leaving. The position here is provisional:
    // Form_Load() places the button beside the totals frame once the window's height is known.
    cmdAction->add(1, new CommandButton(QStringLiteral("  I&esire"), host))->Move(0, 0, 2000, 600);

    x = new Frame(host);
    x->setObjectName(QStringLiteral("x"));
    x->setCaption(QStringLiteral("Statistica Buget"));
    x->setBackColor(Negru);
    x->setForeColor(Verde);
    x->Move(0, 0, 11000, 1200);
    for (int i = 0; i < 4; ++i) {
        // Two columns by two rows: the remainder picks the column, the quotient the row. For i =
        // 3, st = 5400 + 120 = 5520 and sus = 420 + 300 = 720; the amount then runs from 8370 to
        // 10770, inside the frame's width of 11000.
        const double st = (i % 2) * 5400 + 120, sus = (i / 2) * 420 + 300;
        eticheta(x, QString::fromLatin1(Etichete[i]), st, sus, 2800);
        auto *s = lblTotal->add(i, new AfisajSuma(x));
        s->setZecimale(2);
        s->setFormatare(QStringLiteral(" Eur"));
        s->setForeColor(Verde);
        s->Move(st + 2850, sus, 2400, 315);
    }

    const auto asteptare = shell::FaAsteptarea(host, shell::AsezareAsteptare::Sus, QStringLiteral("&Renunta"));
    frmAsteapta = asteptare.cadru;
    cmdCAncelrs = asteptare.renunta;
    connect(cmdCAncelrs, &CommandButton::Click, this, [this] { cmdCAncelrs_Click(); });
}

void Buget::Form_Load()
{
    setCaption(QStringLiteral("Configurare Bugete"));
    (*cmb)(0)->AddItem(QStringLiteral("Cat I"));
    (*cmb)(0)->AddItem(QStringLiteral("Cat II"));
    for (const char *l : Luni)
        (*cmb)(1)->AddItem(QString::fromLatin1(l));
    (*cmb)(0)->setListIndex(0);
    (*cmb)(1)->setListIndex(0);
    // The layout is worked out from the bottom up, so x is moved first and the button and the grid
    // take their places from it. With a main window 10000 high, inaltime is 9300, x starts at 7350
    // and the grid, 6200 high from 1100, ends at 7300, just above it. The lower limits keep a
    // small main window from giving the grid a negative height.
    auto &main = aMdiAlba::instance();
    const double latime = platform::os::screenWidthTwips();
    const double inaltime = std::max(4000.0, main.Height() - 700);
    x->Move(120, inaltime - 750 - x->Height());
    (*cmdAction)(1)->Move(x->Left() + x->Width() + 300, x->Top() + 150);
    jBuget->Move(0, 1100, latime, std::max(1000.0, x->Top() - 1650 + 500));
    centreazaMereu(frmAsteapta);
    setWindowState(2);
}

// Builds the conditions and the values bound to them. The "?" marks are matched by position, so
// each condition and its value must be added in the same order. "Martie" with "Cat II" gives LI =
// 3, then Tip = 1, then the two patterns.
Buget::Filtre Buget::filtre() const
{
    Filtre f;
    QStringList conditii;
    // A combo with nothing chosen reports -1, which is raised to 0 and so means all months.
    const int luna = std::max(0, (*cmb)(1)->ListIndex());
    if (luna > 0) {
        conditii << QStringLiteral("yCB.LI = ?");
        f.valori << luna;
    }
    // The list index is the stored Tip itself: 0 for "Cat I", 1 for "Cat II". With any other index
    // no category condition is added and f.categorie stays empty, so the last two totals would
    // cover both categories.
    const int categorie = (*cmb)(0)->ListIndex();
    if (categorie == 0 || categorie == 1) {
        conditii << QStringLiteral("yC1.Tip = ?");
        f.valori << categorie;
        f.categorie = QStringLiteral(" WHERE yC1.Tip = ?");
        f.valoriCategorie << categorie;
    }
    // These two conditions are added every time, so conditie is never a bare WHERE. A blank box
    // filters nothing out: both codes are join keys, hence never null here, and "%" matches them
    // all.
    conditii << QStringLiteral("yC1.Cod LIKE ?") << QStringLiteral("yC2.CodC LIKE ?");
    f.valori << model((*txt)(0)->Text()) << model((*txt)(1)->Text());
    f.conditie = QStringLiteral(" WHERE ") + conditii.join(QStringLiteral(" AND "));
    return f;
}

void Buget::cmdAction_Click(int Index)
{
    if (Index == 1) {
        IntoarceLaMeniu();
        return;
    }
    const Filtre f = filtre();
    // The column order is a contract with Filtreaza(), which titles, hides and unlocks the grid
    // columns by position. Idcb has to stay in the list, since it is the key by which an edited
    // row finds its yCB record.
    const QString sql = QStringLiteral("SELECT yCB.Idcb AS Idcb, CASE WHEN yC1.Tip = 0 THEN 'I' ELSE 'II' END AS Categorie,"
                                       " yC1.Cod AS Cod, yC2.CodC AS CodC, yC2.Denumire AS Denumire, yCB.L AS L,"
                                       " yCB.V AS V, yCB.C AS C") +
                        Din + f.conditie + QStringLiteral(" ORDER BY yC1.Tip, yC1.Cod, yC2.CodC, yCB.LI");
    try {
        // Only the two budget columns go back, to the yCB row of the listed key.
        lista_.recordset()->setUpdateTarget(QStringLiteral("yCB"), {QStringLiteral("Idcb")},
                                            {{QStringLiteral("V"), QStringLiteral("V")}, {QStringLiteral("C"), QStringLiteral("C")}});
        lista_.Deschide(sql, f.valori, [this] {
            // The tag names the running query; cmdCAncelrs_Click() passes it to lista_.Anuleaza().
            cmdCAncelrs->setTag(QStringLiteral("rssql"));
            frmAsteapta->show();
            frmAsteapta->raise();
            cmdCAncelrs->SetFocus();
            frmAsteapta->Refresh();
        }, true);
    } catch (const platform::Eroare &) {
        // The query did not start, so no completion will come to undo the waiting state: the mark
        // of the awaited list and the frame are cleared here, before the message is shown.
        aMdiAlba::instance().CeAsincron = 0;
        frmAsteapta->hide();
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString(), 0, 0);
        ascundeLista();
    }
}

// Focus moves to the category filter because a hidden grid can't keep it.
void Buget::ascundeLista()
{
    jBuget->hide();
    (*cmb)(0)->SetFocus();
}

// Runs when the query has ended, with or without a usable result. The grid is bound only after the
// checks for an unloaded window, a closed recordset and an empty one.
void Buget::Filtreaza()
{
    // The window may have been unloaded while the query was still running.
    if (!isLoaded())
        return;
    frmAsteapta->hide();
    auto rs = lista_.recordset();
    if (!rs || rs->State() == platform::db::adStateClosed) {
        jBuget->hide();
        return;
    }
    if (!lista_.AreRanduri()) {
        ascundeLista();
        for (int i = 0; i < 4; ++i)
            (*lblTotal)(i)->setValoare(0);
        return;
    }
    // The totals' statements run on the same connection: their completion is no list's.
    aMdiAlba::instance().CeAsincron = 0;
    // The old columns go before the new recordset is bound, so captions, formats and the extra
    // width below aren't applied on top of those of an earlier list.
    jBuget->clearColumns();
    jBuget->show();
    jBuget->setAllowEdit(true);
    jBuget->setDataSource(rs);
    // Entry c - 1 describes grid column c, in the order of the SELECT. A null title hides the
    // column (Idcb and Categorie); the two editable ones are V and C, the same pair that
    // setUpdateTarget() allows to be written.
    const struct {
        const char *titlu;
        bool editabila;
    } coloane[] = {{nullptr, false},          {nullptr, false},        {"Grupa Centru", false},  {"Subgrupa Centru", false},
                   {"Denumire Centru", false}, {"Luna", false},         {"Buget Vanzari", true},  {"Buget Cheltuieli", true}};
    for (int c = 1; c <= 8 && c <= jBuget->Columns().Count(); ++c) {
        ListGridColumn &col = jBuget->Columns(c);
        const auto &d = coloane[c - 1];
        if (!d.titlu) {
            col.setVisible(false);
            continue;
        }
        col.setCaption(QString::fromLatin1(d.titlu));
        if (c >= 2)
            col.setHeaderAlignment(ListGridColumn::AlignCenter);
        if (c == 5)
            col.setWidth(col.Width() + 1500);
        if (d.editabila) {
            col.setEditType(ListGridColumn::EditTextBox);
            col.setFormat(QStringLiteral("Standard"));
            col.setMaxLength(14);
        } else {
            col.setEditType(ListGridColumn::EditNone);
        }
    }
    // Groups by centre group (column 3), then by subgroup (column 4) inside it. Earlier groups are
    // cleared first, or each new listing would add two more levels.
    jBuget->Groups().Clear();
    jBuget->Groups().Add(3, 1);
    jBuget->Groups().Add(4, 1);
    jBuget->regroup();
    jBuget->setRow(1);
    Totaluri();
}

void Buget::Totaluri()
{
    auto &l = aMdiAlba::instance().Legatura();
    const Filtre f = filtre();
    // Each sum catches its own error, so a statement that fails shows 0 and the remaining totals
    // are still computed. SUM over no rows yields NULL, which also converts to 0.
    auto suma = [&l](const QString &sql, const QVariantList &valori) {
        try {
            return l.Execute(sql, valori)->Fields(0).Value().toDouble();
        } catch (const platform::Eroare &) {
            return 0.0;
        }
    };
    (*lblTotal)(0)->setValoare(suma(QStringLiteral("SELECT SUM(C)") + Din + f.conditie, f.valori));
    (*lblTotal)(1)->setValoare(suma(QStringLiteral("SELECT SUM(V)") + Din + f.conditie, f.valori));
    (*lblTotal)(2)->setValoare(suma(QStringLiteral("SELECT SUM(C)") + Din + f.categorie, f.valoriCategorie));
    (*lblTotal)(3)->setValoare(suma(QStringLiteral("SELECT SUM(V)") + Din + f.categorie, f.valoriCategorie));
}

void Buget::cmdCAncelrs_Click()
{
    lista_.Anuleaza(cmdCAncelrs->Tag());
    // The wait ends with the cancel, not with the next result.
    frmAsteapta->hide();
    (*cmb)(0)->SetFocus();
}

void Buget::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Escape on a list's wait frame cancels the list, as its button does.
    if (shell::EscapeAnuleazaLista(KeyCode, cmdCAncelrs))
        return;
    // Reached only when Escape was not used up by the wait frame, so one key press can't both
    // cancel the list and leave the window.
    shell::TasteleFerestrei(KeyCode, [this] { IntoarceLaMeniu(); }, [this] { (*cmb)(0)->SetFocus(); });
}

void Buget::IntoarceLaMeniu()
{
    // Unload() comes last: the menu is already open by then, and nothing here touches the window
    // after it.
    Hide();
    shell::DeschideEcran(shell::numeecrane::frmBackground);
    Unload();
}

namespace accounting {

void inregistreazaBuget()
{
    // What is registered is a function, so the window is obtained when the shell calls it and not
    // at registration.
    shell::inregistreazaEcran(shell::numeecrane::Buget, []() -> platform::forms::Forma & { return platform::forms::instance<Buget>(); });
}

}  // namespace accounting
