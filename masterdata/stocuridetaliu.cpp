/*
 * Shows one product on a two-page card, with its editable fields on page 1 and monthly stock
 * figures per depot on page 2, and writes new or changed products back to CoduriProdus. ModFisa
 * steers the flow: it decides whether the code can be typed and whether page 2 can be reached, so
 * it has to be set before ArataPagina runs. Loading goes from the navigation row's code through
 * umple, which fills the fields, to IncarcaStatistica, which fills the grid. Saving goes through
 * valideaza and then one of the two save methods, which share the value list built by valori. The
 * DataChanged flag of the boxes ties these together: a text change raises it, umple lowers it, and
 * valideaza refuses a lookup box that still carries it.
 */
#include "masterdata/stocuridetaliu.h"

#include "masterdata/interogarelista.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"
#include "shell/amdialba.h"
#include "shell/fereastralista.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

#include <QLocale>
#include <optional>

using platform::controls::CasetaSuma;
using platform::controls::CheckBox;
using platform::controls::ComboBox;
using platform::controls::FlexGrid;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace {

// The product as the card reads it; the type, producer and subgroup rows must exist.
const QString CitireProdus = QStringLiteral(
    "SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], CoduriProdus.[Cod Bare Articol],"
    " CoduriProdus.[Cod Bare Carton], CoduriProdus.[Cod Bare Palet], CoduriProdus.[Tip Produs], CoduriProdus.AC,"
    " CoduriProdus.AD, CoduriProdus.TVA, CoduriProdus.P, CoduriProdus.[Subgrupa Produs], Subgrupeprodus.[Grupa Produs],"
    " CoduriProdus.[Pret Vanzare], CoduriProdus.[Bucati La Bax], CoduriProdus.[Unitate De Vanzare], CoduriProdus.Inactiv,"
    " CoduriProdus.[Cod Vamal], CPP.Denumire, TipuriProduse.Fel"
    " FROM CoduriProdus INNER JOIN Subgrupeprodus ON Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]"
    " INNER JOIN CPP ON CoduriProdus.P = CPP.P"
    " INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
    " WHERE CoduriProdus.[Cod Produs] = ?");

// Money as the statistics show it: two decimals, "." and "," between thousands.
QString bani(const QVariant &v)
{
    // A NULL stays an empty cell, so a missing figure can be told from a real 0.00.
    if (v.isNull())
        return QString();
    // The locale is fixed, so 1234567.5 reads "1,234,567.50" whatever the regional settings of the
    // machine are.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(v.toDouble(), 'f', 2);
}

// Gives a number the shortest text for an edit box: a stored 19.0 becomes "19" and 12.5 stays
// "12.5". Fifteen significant digits hide binary noise, so 0.30000000000000004 comes out as "0.3".
QString textNumar(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const double d = v.toDouble();
    return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
}

}  // namespace

StocuriDetaliu::StocuriDetaliu() : FisaMasterData(QStringLiteral("StocuriDetaliu"))
{
    setCaption(QStringLiteral("Detalii Produs"));
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    // Return in a lookup box (6 to 12) opens its lookup, but just when the text has changed since
    // the flag was last cleared. In the other cases the key is left untouched for the handlers
    // that move the focus.
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int) {
        if (k != vbKey::Return || i < 6 || i > 12 || !(*txt)(i)->DataChanged())
            return;
        // The key is used up here, so Return does not also count as a step to the next field.
        k = 0;
        cautare(i);
    });
    // Runs for texts set by code as well as for typing. That is why umple fills a box before the
    // boxes and labels that depend on it, and clears the flags at the end.
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*txt)(i)->setDataChanged(true);
        // The producer's name belongs to the code that was in box 6, so it goes as soon as that
        // code changes. The label is created after the boxes, hence the null test.
        if (i == 6 && lContM)
            lContM->setCaption(QString());
        // Box 9 is created before box 10, so the array is asked first whether the subgroup box
        // exists.
        if (i == 9 && txt->exists(10))
            (*txt)(10)->setText(QString());   // the subgroup must be picked again from the new group
    });
    // Remembered for focusAbandon, which puts the cursor back where the user was typing.
    txt->connectEach(&TextBox::GotFocus, [this](int i) { ultimulFocus_ = (*txt)(i); });
    // With two pages, PageUp and PageDown do the same thing: each turns to the page that is not
    // showing.
    cmdAction->connectEach(&platform::controls::CommandButton::KeyDown, [this](int, int &k, int) {
        if (k == vbKey::PageDown || k == vbKey::PageUp) {
            k = 0;
            const int pagina = fraInformatiiProdus->isVisible() ? 2 : 1;
            // The page number is captured by value, so the switch stays valid whenever
            // schimbaPagina calls it.
            schimbaPagina([this, pagina] { ArataPagina(pagina); });
        }
    });
}

// Builds both pages once. The statistics frame takes the same rectangle as fraInfGenerale, so the
// two lie on top of each other and ArataPagina decides which one is seen. The controls are owned
// by their Qt parents and need no delete here.
void StocuriDetaliu::construireCampuri(QWidget *host)
{
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime = 1900) {
        auto *l = new Label(text, parinte);
        l->setForeColor(0x00FF00);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    eticheta(QStringLiteral("Cod Produs :"), fraSus, 120, 150, 1200);
    txtCodProdus = new TextBox(fraSus);
    txtCodProdus->setObjectName(QStringLiteral("txtCodProdus"));
    txtCodProdus->setMaxLength(11);
    txtCodProdus->Move(1400, 120, 1600, 315);
    eticheta(QStringLiteral("Denumire Produs :"), fraSus, 3200, 150, 1600);
    txt->add(0, new TextBox(fraSus))->Move(4900, 120, 4100, 315);
    (*txt)(0)->setMaxLength(49);

    fraInformatiiProdus = new platform::controls::Frame(fraInfGenerale);
    fraInformatiiProdus->setObjectName(QStringLiteral("fraInformatiiProdus"));
    fraInformatiiProdus->Move(0, 0, 9200, 6200);
    // Four frames from the top: the bar codes, the outside names and producer, the groupings, the
    // selling terms; a frame's rows start under its caption.
    auto sus = [](int rand) { return 260.0 + rand * 360; };
    auto inaltime = [](int randuri) { return 300.0 + randuri * 360; };
    // The tops follow from the heights: three rows take 300 + 3 * 360 = 1380, so the first frame
    // ends at 1440 and the next starts 60 lower, at 1500. The third has four rows (1740) and ends
    // at 4680, which puts the last at 4740. A row added to one frame moves those below it.
    platform::controls::Frame *cadre[] = {
        grupCampuri(fraInformatiiProdus, QStringLiteral("Cod Bare"), 60, 60, 9080, inaltime(3)),
        grupCampuri(fraInformatiiProdus, QString(), 60, 1500, 9080, inaltime(3)),
        grupCampuri(fraInformatiiProdus, QString(), 60, 2940, 9080, inaltime(4)),
        grupCampuri(fraInformatiiProdus, QString(), 60, 4740, 9080, inaltime(3))};
    // This array and the two after it are read with the same index, the number of the box; entry 0
    // is a filler, as box 0 is already in the upper frame. Box 10, for instance, goes to frame 2,
    // row 3, at 260 + 3 * 360 = 1340. A new box needs an entry in each of the three.
    const char *etichete[] = {nullptr, "Articol :", "Carton:", "Palet :", "Cod Extern:", "Denumire Externa:",
                              "* Producator:", "* Tip Produs:", "* Cod vamal :", "* Grupa Produs :",
                              "* Subgrupa Produs :", "* Rata TVA :", "*Unitate Vanzare :", "Bucati La Bax:"};
    const int cadruCasetei[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    const int randCasetei[] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 0, 1, 2};
    for (int i = 1; i <= 13; ++i) {
        auto *cadru = cadre[cadruCasetei[i]];
        eticheta(QString::fromLatin1(etichete[i]), cadru, 120, sus(randCasetei[i]) + 30);
        auto *t = txt->add(i, new TextBox(cadru));
        t->setMaxLength(30);
        t->Move(2100, sus(randCasetei[i]), 2600, 315);
    }
    eticheta(QStringLiteral("Denumire Producator:"), cadre[1], 4900, sus(2) + 30);
    lContM = eticheta(QString(), cadre[1], 6900, sus(2) + 30, 2100);
    lContM->setObjectName(QStringLiteral("lContM"));
    eticheta(QStringLiteral("Pret Vanzare :"), cadre[3], 4900, sus(0) + 30);
    txtX = new CasetaSuma(cadre[3]);
    txtX->setObjectName(QStringLiteral("txtX"));
    txtX->setZecimale(2);
    txtX->setFormatare(QStringLiteral("Lei"));
    txtX->Move(6900, sus(0), 1800, 315);
    // The price box and the check box are not in the txt array, so the loop over legaTextBox does
    // not reach them and their keys are tied to pasCamp one by one.
    connect(txtX, &CasetaSuma::KeyDown, this, [this](int &k, int s) { pasCamp(txtX, k, s); });
    chkInactiv = new CheckBox(cadre[3]);
    chkInactiv->setObjectName(QStringLiteral("chkInactiv"));
    chkInactiv->setText(QStringLiteral("Inactiv "));
    chkInactiv->Move(4900, sus(1), 1500, 315);
    connect(chkInactiv, &CheckBox::KeyDown, this, [this](int &k, int s) { pasCamp(chkInactiv, k, s); });

    fraStatisticaProdus = new platform::controls::Frame(host);
    fraStatisticaProdus->setObjectName(QStringLiteral("fraStatisticaProdus"));
    fraStatisticaProdus->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(),
                              fraInfGenerale->Height());
    eticheta(QStringLiteral("Intrari / Iesiri lunare cantitative pentru depozitul :"), fraStatisticaProdus, 120, 150, 4500);
    cmbVanzari = new ComboBox(fraStatisticaProdus);
    cmbVanzari->setObjectName(QStringLiteral("cmbVanzari"));
    // A list without free typing: IncarcaStatistica takes the depot number out of the chosen text,
    // so that text must be one built by Form_Load.
    cmbVanzari->setListStyle(ComboBox::DropDownList);
    cmbVanzari->Move(4700, 120, 3000, 315);
    shell::ColoreazaFocusul(*cmbVanzari, this);
    // While no navigation recordset is attached there is no product to show, so filling the list
    // and selecting its first line runs no statistics query.
    connect(cmbVanzari, &ComboBox::Change, this, [this] {
        if (rsNavigare && cmbVanzari->ListIndex() >= 0)
            IncarcaStatistica(txtCodProdus->Text());
    });
    connect(cmbVanzari, &ComboBox::KeyDown, this, [this](int &k, int s) {
        if (k == vbKey::PageDown || k == vbKey::PageUp) {
            // Cleared so that the list does not also move to another depot, which would reload the
            // statistics.
            k = 0;
            schimbaPagina([this] { ArataPagina(1); });
        } else if (k == vbKey::Tab) {
            // The page's one control sits between Iesire and Accepta.
            k = 0;
            mutaFocus((s & platform::forms::ShiftMask) ? static_cast<QWidget *>(cmdRenunta) : cmdAccepta.data());
        }
    });
    GridVanzari = new FlexGrid(fraStatisticaProdus);
    GridVanzari->setObjectName(QStringLiteral("GridVanzari"));
    GridVanzari->Move(120, 600, 8900, 5400);

    // Placed in the host and not in one of the page frames, so it can be clicked from both pages.
    lblPagina = new Label(QStringLiteral("Pagina 2"), host);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setForeColor(0x00FF00);
    lblPagina->Move(300, 7500, 1200, 255);
    // The caption names the page the click leads to, not the one showing; ArataPagina keeps it so,
    // and changing that text means changing this test too.
    connect(lblPagina, &Label::Click, this,
            [this] { schimbaPagina([this] { ArataPagina(lblPagina->Caption() == QLatin1String("Pagina 1") ? 1 : 2); }); });

    connect(txtCodProdus, &TextBox::KeyPress, this, [](int &a) {
        // Setting the character to 0 drops the keystroke, so these four characters cannot be typed
        // into a product code.
        if (a == '\'' || a == ';' || a == ',' || a == ' ')
            a = 0;
    });
    connect(txtCodProdus, &TextBox::KeyDown, this, [this](int &k, int s) {
        // The code box is the first field, so the keys that go back are swallowed and the focus
        // stays. This test has to come before the next one, because Shift+Tab is also a Tab and
        // would otherwise move forward.
        if (k == vbKey::Left || k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask))) {
            k = 0;
            return;
        }
        if (k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down || k == vbKey::Right) {
            k = 0;
            mutaFocus((*txt)(0));
        }
    });
    connect(txtCodProdus, &TextBox::GotFocus, this, [this] { ultimulFocus_ = txtCodProdus; });
    // The code box shows the focus as every other box; its own keys above come first.
    legaTextBox(txtCodProdus);
    for (auto *t : txt->elements())
        legaTextBox(t);
}

void StocuriDetaliu::Form_Load()
{
    // The depot list: "Toate Depozitele", then "<number>-<name>" per depot.
    cmbVanzari->clear();
    // This entry must stay at index 0: IncarcaStatistica adds a depot condition just for an index
    // above 0.
    cmbVanzari->AddItem(QStringLiteral("Toate Depozitele"));
    // If the depots cannot be read, the card still opens, with "Toate Depozitele" and whatever
    // depots were added before the error.
    try {
        auto rs = aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT * FROM Depozite ORDER BY Depozit"));
        for (; !rs->Eof(); rs->MoveNext())
            cmbVanzari->AddItem(rs->Fields(0).Value().toString() + QLatin1Char('-') + rs->Fields(1).Value().toString());
    } catch (const platform::Eroare &) {
    }
    cmbVanzari->setListIndex(0);
    ArataPagina(1);
}

// The one place where the pages are switched: frames, link and headings change together.
void StocuriDetaliu::ArataPagina(int pagina)
{
    // A product not yet saved has no statistics, so page 1 is forced whatever was asked and the
    // link is hidden. citesteInregistrarea shows the link again when a stored product is loaded.
    if (ModFisa == masterdata::Mod::Nou) {
        lblPagina->hide();
        pagina = 1;
    }
    const bool unu = pagina == 1;
    fraInfGenerale->setVisible(unu);
    fraInformatiiProdus->setVisible(unu);
    fraStatisticaProdus->setVisible(!unu);
    lblPagina->setCaption(unu ? QStringLiteral("Pagina 2") : QStringLiteral("Pagina 1"));
    lblPaginaCurenta->setCaption(unu ? QStringLiteral("Informatii Generale") : QStringLiteral("Statistica Produs"));
    lblPaginaNumar->setCaption(unu ? QStringLiteral("Pagina 1") : QStringLiteral("Pagina 2"));
}

void StocuriDetaliu::dupaActivareCampuri(bool activ)
{
    // The code is the key in the WHERE of the UPDATE, so it can be typed for a new product but not
    // changed on a stored one.
    txtCodProdus->setLocked(ModFisa != masterdata::Mod::Nou);
    // A change is typed on page 1: the statistics page holds no field.
    if (activ && ModFisa == masterdata::Mod::Modificare)
        ArataPagina(1);
}

// The order of the fields, from the code to the two buttons. The txt boxes go by index, so their
// numbers are also their order; the price and the check box follow box 13, although they share a
// frame with boxes 11 to 13.
QList<QWidget *> StocuriDetaliu::ordineCampuri() const
{
    QList<QWidget *> c{txtCodProdus};
    for (int i = 0; i <= 13; ++i)
        c << (*txt)(i);
    c << txtX << chkInactiv << cmdAccepta << cmdRenunta;
    return c;
}

// On the statistics page (view mode) the fields are read only: the keys go round the depot
// list and the two buttons, so the depot can be chosen without a mouse.
QWidget *StocuriDetaliu::campDupaRenunta() const
{
    // isHidden looks at the frame's own state. isVisible would also be false while the window
    // itself is not yet shown, and would then give the wrong page.
    return fraStatisticaProdus->isHidden() ? static_cast<QWidget *>((*txt)(13)) : cmbVanzari.data();
}

QWidget *StocuriDetaliu::campInainteDeAccepta() const
{
    return fraStatisticaProdus->isHidden() ? nullptr : cmbVanzari.data();
}

void StocuriDetaliu::focusAbandon()
{
    // Just the code box and the txt boxes are remembered. If none of them has had the focus yet,
    // it goes to cmdRenunta.
    if (ultimulFocus_)
        ultimulFocus_->setFocus();
    else
        cmdRenunta->SetFocus();
}

void StocuriDetaliu::AdaugaProdus()
{
    // Set before ArataPagina, which reads it to hide the link to the statistics.
    ModFisa = masterdata::Mod::Nou;
    ArataPagina(1);
    AdaugaProdusFrame();
    txtCodProdus->SetFocus();
}

void StocuriDetaliu::golesteCampuri()
{
    ArataPagina(1);
    // The flag is raised by hand because a box that was already empty may report no change. With
    // it up, valideaza refuses the lookup boxes 6 to 12 until a value is confirmed in each.
    for (int i = 0; i <= 13; ++i) {
        (*txt)(i)->setText(QString());
        (*txt)(i)->setDataChanged(true);
    }
    (*txt)(7)->setTag(QString());
    txtCodProdus->setLocked(false);
    txtCodProdus->setText(QString());
    txtX->setValoare(0);
    chkInactiv->setValue(0);
}

void StocuriDetaliu::PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, const QString &Cod)
{
    // An empty code is passed on as a null QVariant, so "no code given" differs from a code that
    // is an empty text.
    PreiaCampuriFrame(std::move(pr), Cod.isEmpty() ? QVariant() : QVariant(Cod));
}

QString StocuriDetaliu::criteriuCautare(const QVariant &cheie) const
{
    return QStringLiteral("[Cod Produs] = '%1'").arg(cheie.toString());
}

QVariant StocuriDetaliu::cheieAfisata() const { return txtCodProdus->Text(); }

// Relies on the code being the first column of the navigation recordset, as it is in the product
// list of interogareLista.
QVariant StocuriDetaliu::cheieRand() const { return rsNavigare->Fields(0).Value(); }

// Reads the product afresh by its code and fills page 1. Returns false, after a message, when the
// query gives no row; database errors are left to the caller, and CopiazaArticol catches them.
bool StocuriDetaliu::umple(const QString &cod)
{
    auto rs = aMdiAlba::instance().Legatura().Execute(CitireProdus, {cod});
    if (rs->Eof()) {
        mesaj(QStringLiteral("Codul de produs %1 a fost deja sters").arg(cod), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        // Nothing has been written to the fields yet, so the card keeps what it showed before.
        return false;
    }
    // Fields are taken by their position in CitireProdus, for example 15 for Inactiv and 18 for
    // Fel. A new column belongs at the end of that select, or the numbers here shift.
    auto v = [&](int i) { return rs->Fields(i).Value(); };
    txtCodProdus->setText(v(0).toString());
    chkInactiv->setValue(v(15).toInt() != 0 ? 1 : 0);
    (*txt)(0)->setText(v(1).toString());
    (*txt)(1)->setText(v(2).toString());
    (*txt)(2)->setText(v(3).toString());
    (*txt)(3)->setText(v(4).toString());
    (*txt)(7)->setText(v(5).toString());
    (*txt)(7)->setTag(v(18).toString());
    (*txt)(11)->setText(textNumar(v(8)));
    (*txt)(8)->setText(v(16).toString());
    (*txt)(9)->setText(v(11).toString());    // empties the subgroup, filled next
    (*txt)(10)->setText(v(10).toString());
    (*txt)(12)->setText(v(14).toString());
    (*txt)(13)->setText(textNumar(v(13)));
    (*txt)(4)->setText(v(6).toString());
    (*txt)(5)->setText(v(7).toString());
    (*txt)(6)->setText(v(9).toString());     // empties the producer's name, filled next
    lContM->setCaption(v(17).toString());
    txtX->setValoare(v(12).toDouble());
    // Last, because each setText above may have raised a flag. Stored values count as confirmed;
    // without this a product could not be saved until each lookup was picked again.
    for (int i = 0; i <= 13; ++i)
        (*txt)(i)->setDataChanged(false);
    return true;
}

bool StocuriDetaliu::citesteInregistrarea()
{
    ArataPagina(1);
    const QString cod = cheieRand().toString();
    if (!umple(cod))
        return false;
    txtCodProdus->setLocked(true);
    lblPagina->show();
    // Going back to "Toate Depozitele" would fire Change and run the statistics query a first
    // time, just before the call below runs it. The signals are blocked so that it runs once.
    cmbVanzari->blockSignals(true);
    cmbVanzari->setListIndex(0);
    cmbVanzari->blockSignals(false);
    IncarcaStatistica(cod);
    return true;
}

// Sums the quantities and averages the prices of each month, for one depot or for the whole list.
// The last column multiplies the summed stock by the plain average of Pump, which counts rows and
// not pieces: 10 pieces at 2 and 30 at 4 show 40 * 3 = 120.
void StocuriDetaliu::IncarcaStatistica(const QString &codProdus)
{
    // Each month's row goes to the line of that month, whatever months are missing.
    QString sql = QStringLiteral(
        "SELECT Luna, Sum([SI Luna Cantitativ]), Sum([Stoc Cantitativ]), Avg(PretDescarcare), Avg(Pump),"
        " Sum([Stoc Cantitativ]) * Avg(Pump) FROM StatisticaProduse WHERE [Cod Produs] = ?");
    QVariantList valori{codProdus};
    if (cmbVanzari->ListIndex() > 0) {
        const QString element = cmbVanzari->List(cmbVanzari->ListIndex());
        sql += QStringLiteral(" AND IdDepozit = ?");
        // The number is what stands before the first "-", so "3-Nord-Est" gives 3 and a dash in
        // the name does no harm.
        valori << element.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    }
    sql += QStringLiteral(" GROUP BY Luna ORDER BY Luna");
    auto rs = aMdiAlba::instance().Legatura().Execute(sql, valori);
    GridVanzari->Clear();
    // One heading row, twelve months and the line "Alta Perioada" for month 13.
    GridVanzari->setRows(14);
    GridVanzari->setCols(6);
    // The part before ";" gives the column titles, where ">" aligns to the right, and the part
    // after it the row titles. The row titles start with a blank one for the heading row, so
    // January lands on row 1.
    GridVanzari->setFormatString(QStringLiteral(
        " |>Stoc Initial   |>Stoc        |>Pret Descarcare|>Pret Evaluare Stoc |>Stoc Valoric             ; |Ianuarie   "
        "|Februarie  |Martie     |Aprilie    |Mai        |Iunie      |Iulie      |August     |Septembrie |Octombrie  "
        "|Noiembrie  |Decembrie   |Alta Perioada "));
    for (; !rs->Eof(); rs->MoveNext()) {
        const int luna = rs->Fields(0).Value().toInt();
        // Month numbers serve directly as grid rows. A NULL month reads as 0 and would overwrite
        // the headings, so it is skipped like any number above 13.
        if (luna < 1 || luna > 13)
            continue;
        // Column 0 holds the row titles and field 0 the month, so field c goes to column c without
        // a shift.
        for (int c = 1; c <= 5; ++c)
            GridVanzari->setTextMatrix(luna, c, bani(rs->Fields(c).Value()));
    }
}

// Starts a new product from a stored one. umple leaves the flags down, so the copied lookup values
// pass valideaza as they are and the user has to give just a new code. If the source cannot be
// read, the card falls back to an empty new product.
void StocuriDetaliu::CopiazaArticol(const QString &strCodProdus)
{
    ModFisa = masterdata::Mod::Nou;
    ArataPagina(1);
    ActiveazaCampurile(true);
    try {
        if (!umple(strCodProdus)) {
            AdaugaProdus();
            return;
        }
    } catch (const platform::Eroare &) {
        mesaj(QStringLiteral("A aparut o eroare"), 48, 0, QStringLiteral("Eroare"));
        AdaugaProdus();
        return;
    }
    // Emptied after the fill, since umple has just written the source's code here.
    txtCodProdus->setText(QString());
    txtCodProdus->setLocked(false);
    txtCodProdus->SetFocus();
}

bool StocuriDetaliu::valideaza()
{
    // Checked for a new product alone; on a stored one the box is locked and holds the code that
    // was loaded.
    if (ModFisa == masterdata::Mod::Nou && txtCodProdus->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Cod produs invalid !!"), nullptr);
    if ((*txt)(0)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Numele produsului este obligatoriu !"), (*txt)(0));
    const char *lookup[][2] = {{"6", "Introduceti un producator valid !"},
                               {"7", "Introduceti un tip de produs valid !"},
                               {"8", "Introduceti un cod vamal valid !"},
                               {"9", "Introduceti o grupa de produs valida !"},
                               {"10", "Introduceti o subgrupa de produs valida !"},
                               {"11", "Introduceti o rata de tva valida!"},
                               {"12", "Introduceti o unitate de vanzare valida !"}};
    for (const auto &l : lookup) {
        const int i = QString::fromLatin1(l[0]).toInt();
        // The flag is tested, not the text: a value typed but not confirmed is refused even if it
        // happens to exist, and so is a box that was emptied.
        if ((*txt)(i)->DataChanged())
            return refuza(QString::fromLatin1(l[1]), (*txt)(i));
    }
    // Pieces per box: a whole number text, greater than 0 ("3abc" is not a number).
    const std::optional<double> bucati = platform::os::citesteNumar((*txt)(13)->Text());
    if (!bucati || *bucati <= 0)
        return refuza(QStringLiteral("Introduceti numarul de bucati la bax !"), (*txt)(13));
    return true;
}

// The fifteen values in the column order shared by the INSERT and the UPDATE. Both bind by
// position, so a column added or moved must change in the two statements and here together.
QVariantList StocuriDetaliu::valori() const
{
    // An empty bar code is stored as one space. Read back, the box holds that space and it is
    // saved again unchanged.
    auto bara = [this](int i) { return (*txt)(i)->Text().isEmpty() ? QStringLiteral(" ") : (*txt)(i)->Text(); };
    return {(*txt)(0)->Text(),
            bara(1),
            bara(2),
            bara(3),
            (*txt)(7)->Text(),
            (*txt)(4)->Text(),
            (*txt)(10)->Text(),
            platform::os::citesteNumar((*txt)(11)->Text()).value_or(0.0),
            (*txt)(5)->Text(),
            txtX->Valoare(),
            (*txt)(12)->Text(),
            platform::os::citesteNumar((*txt)(13)->Text()).value_or(0.0),
            (*txt)(8)->Text(),
            (*txt)(6)->Text(),
            chkInactiv->Value() ? 1 : 0};
}

bool StocuriDetaliu::salveazaNou()
{
    // scrieInTranzactie gives back the error text, or nothing on success. The code goes in front
    // of the shared values, which makes sixteen for the sixteen columns.
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Cod Bare Articol],"
                                 " [Cod Bare Carton], [Cod Bare Palet], [Tip Produs], AC, [Subgrupa Produs], TVA, Ad,"
                                 " [Pret Vanzare], [Unitate de Vanzare], [Bucati La Bax], [Cod Vamal], P, Inactiv)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{txtCodProdus->Text()} + valori());
    });
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare !!") + *eroare, 16, 0, titlu());
        txtCodProdus->SetFocus();
        return false;
    }
    return true;
}

bool StocuriDetaliu::salveazaModificat()
{
    // Filled by Execute with the number of rows the UPDATE touched.
    long randuri = 0;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("UPDATE CoduriProdus SET [Denumire Produs] = ?, [Cod Bare Articol] = ?,"
                                 " [Cod Bare Carton] = ?, [Cod Bare Palet] = ?, [Tip Produs] = ?, AC = ?,"
                                 " [Subgrupa Produs] = ?, TVA = ?, Ad = ?, [Pret Vanzare] = ?, [Unitate de Vanzare] = ?,"
                                 " [Bucati La Bax] = ?, [Cod Vamal] = ?, P = ?, Inactiv = ? WHERE [Cod Produs] = ?"),
                  valori() + QVariantList{txtCodProdus->Text()}, &randuri);
    });
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare : ") + *eroare, 16, 0, titlu());
        (*txt)(0)->SetFocus();
        return false;
    }
    // An UPDATE that finds no row is not a database error, so the count alone tells that the
    // product was deleted while the card was open. The save then counts as failed.
    if (randuri == 0) {
        mesaj(QStringLiteral("Codul de produs %1 a fost deja sters").arg(txtCodProdus->Text()), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    ArataPagina(1);
    return true;
}

// The lookups name their columns: a popup titles its columns as the statement spells them (a
// "*" would show them in PostgreSQL's lower case).
void StocuriDetaliu::cautare(int index)
{
    const QString text = (*txt)(index)->Text();
    const bool gol = text.trimmed().isEmpty();
    const QString model = shell::TiparFiltru(text);
    // Shared by the lookups that filter on one column. Column names come from the literals below
    // and are put into the statement, where one arg fills both "%1"; the user's text is bound. A
    // blank box drops the WHERE, so rows with a NULL in that column are listed too.
    auto simplu = [&](const QString &tabel, const QString &coloana, const QString &lista, const QString &select) {
        if (gol)
            deschideCautarea(select + QStringLiteral(" ORDER BY [%1]").arg(coloana), lista);
        else
            deschideCautarea(select + QStringLiteral(" WHERE [%1] LIKE ? ORDER BY [%1]").arg(coloana), lista, {model});
        (void)tabel;
    };
    switch (index) {
    case 6:
        simplu(QStringLiteral("CPP"), QStringLiteral("P"), QStringLiteral("Producatori"),
               QStringLiteral("SELECT P AS Cod, Denumire FROM CPP"));
        break;
    case 7: {
        QString sql = QStringLiteral(
            "SELECT [Tip Produs], CASE Fel WHEN 0 THEN 'Mat. Stocate cu NIR' WHEN 1 THEN 'Mat. Stocate fara NIR'"
            " WHEN 2 THEN 'Materiale Nestocate' WHEN 3 THEN 'Produse Finite' WHEN 4 THEN 'Prod. Fin. Consignatie'"
            " WHEN 5 THEN 'Servicii' WHEN 6 THEN 'Alte Cheltuieli' WHEN 7 THEN 'Mijloace Fixe'"
            " WHEN 8 THEN 'Produse Dravik' END AS [Categorie Produs], Cont AS Stoc, [Cont Cheltuiala] AS Cheltuiala,"
            " [Cont Venit] AS Venit FROM TipuriProduse WHERE [Tip Produs] LIKE ?");
        QVariantList v{model};
        // A stored product may move only to a type of the same kind.
        if (ModFisa == masterdata::Mod::Modificare) {
            sql += QStringLiteral(" AND Fel = ?");
            // The kind was kept in the tag of box 7 when umple loaded the product, so it stays
            // that of the stored type even after the text is changed.
            v << (*txt)(7)->Tag().toInt();
        }
        // The order is added last because the condition on Fel may or may not precede it.
        deschideCautarea(sql + QStringLiteral(" ORDER BY [Tip Produs]"), QStringLiteral("Tipuri de produse"), v);
        break;
    }
    case 8:
        simplu(QStringLiteral("Cod Vamal"), QStringLiteral("Cod Vamal"), QStringLiteral("Coduri vamale"),
               QStringLiteral("SELECT [Cod Vamal], Descriere FROM [Cod Vamal]"));
        break;
    case 9:
        simplu(QStringLiteral("GrupeProdus"), QStringLiteral("Grupa Produs"), QStringLiteral("Grupe de produse"),
               QStringLiteral("SELECT [Grupa Produs], Discount FROM GrupeProdus"));
        break;
    case 10:
        // Subgroups are looked up inside one group, so the group must be confirmed first.
        // Otherwise the focus goes back to it and no list opens.
        if ((*txt)(9)->DataChanged()) {
            mesaj(QStringLiteral("Introduceti o grupa de produs valabila!!"), 48, 0, QStringLiteral("Grupa Produse"));
            (*txt)(9)->SetFocus();
            return;
        }
        // The group is compared exactly, as a confirmed value, while the subgroup text is a
        // pattern.
        deschideCautarea(QStringLiteral("SELECT [Subgrupa Produs], [Grupa Produs] FROM Subgrupeprodus WHERE [Grupa Produs] = ? AND [Subgrupa Produs] LIKE ?"
                                        " ORDER BY [Subgrupa Produs]"),
                         QStringLiteral("Subgrupe de produse"), {(*txt)(9)->Text(), model});
        break;
    case 11:
        // Whatever was typed is ignored here: the rates are listed in full, in order of their
        // value.
        deschideCautarea(QStringLiteral("SELECT TVA AS [Rata Tva], DenumireTVA AS [Desciere TVA],"
                                        " [Cont Tva Deductibil] AS [Cont TVA] FROM TVA ORDER BY TVA"),
                         QStringLiteral("Rate TVA"));
        break;
    case 12:
        simplu(QStringLiteral("UnitateVanzare"), QStringLiteral("Unitate De Vanzare"), QStringLiteral("Unitati de vinzare"),
               QStringLiteral("SELECT [Unitate De Vanzare] FROM UnitateVanzare"));
        break;
    default:
        break;
    }
}
