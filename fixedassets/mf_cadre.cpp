// The card's layout: the header's code and name, page 1's two columns of fields, the plan and
// revaluation grids of page 2, the transaction grid of page 3, the page arrows, and the key
// flow through the fields.
#include "fixedassets/mf.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/controls/textbox.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/screen.h"
#include "shell/fereastralista.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

using platform::controls::AfisajSuma;
using platform::controls::CasetaSuma;
using platform::controls::ComboBox;
using platform::controls::DatePicker;
using platform::controls::Frame;
using platform::controls::Image;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr quint32 Verde = 0x00FF00;

}  // namespace

void MF::construireCampuri(QWidget *host)
{
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime) {
        auto *l = new Label(text, parinte);
        l->setForeColor(Verde);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    eticheta(QStringLiteral("Cod  :"), fraSus, 120, 150, 700);
    txtCodProdus = new TextBox(fraSus);
    txtCodProdus->setObjectName(QStringLiteral("txtCodProdus"));
    txtCodProdus->setMaxLength(11);
    txtCodProdus->Move(900, 120, 1700, 315);
    eticheta(QStringLiteral("Denumire Mijloc Fix :"), fraSus, 2800, 150, 1900);
    txt->add(0, new TextBox(fraSus))->Move(4800, 120, 4200, 315);
    (*txt)(0)->setMaxLength(30);

    // Page 1: the left column the acquisition, the right one depreciation, accounts, location.
    // The right column's boxes are narrower than the left's, so its longest label ("Durata Normala
    // De Functionare:") fits on one line; both columns end where the header's name box ends.
    const double stE = 120, stC = 2700, drE = 4650, drC = 7250, capat = 9000;
    auto rand = [](int r) { return 150.0 + r * 430; };
    auto latime = [&](double xc) { return xc == drC ? capat - drC : 1900.0; };
    auto text = [&](int i, const char *eticheta_, double xe, double xc, int r, int lungime) {
        auto *l = eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *t = txt->add(i, new TextBox(fraInfGenerale));
        t->setMaxLength(lungime);
        t->Move(xc, rand(r), latime(xc), 315);
        return l;
    };
    auto lista = [&](int i, const char *eticheta_, double xe, double xc, int r) {
        eticheteListe_[std::size_t(i)] = eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *c = cmb->add(i, new ComboBox(fraInfGenerale));
        c->setListStyle(ComboBox::DropDownList);
        c->Move(xc, rand(r), latime(xc), 315);
    };
    auto suma = [&](int i, const char *eticheta_, const char *unitate, double xe, double xc, int r, int zecimale) {
        eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *s = txtX->add(i, new CasetaSuma(fraInfGenerale));
        s->setZecimale(zecimale);
        s->setFormatare(QString::fromLatin1(unitate));
        s->Move(xc, rand(r), latime(xc), 315);
    };
    auto data = [&](int i, const char *eticheta_, double xe, double xc, int r) {
        eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *d = Data->add(i, new DatePicker(fraInfGenerale));
        d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        d->Move(xc, rand(r), latime(xc), 315);
    };
    text(1, "Numar Inv.", stE, stC, 0, 30);
    lista(0, "Tip:", stE, stC, 1);
    lista(1, "Tip Amortizare:", stE, stC, 2);
    data(0, "Data Achizitie:", stE, stC, 3);
    suma(0, "Valoare Achizitie:", "Lei", stE, stC, 4, 2);
    text(2, "Document:", stE, stC, 5, 30);
    text(3, "Furnizor:", stE, stC, 6, 30);
    data(1, "Data Intrarii In Functiune:", stE, stC, 7);
    suma(1, "Valoarea Intrarii In Gestiune:", "Lei", stE, stC, 8, 2);
    text(4, "Grupa:", drE, drC, 0, 30);
    suma(2, "Durata Normala De Functionare:", "Luni", drE, drC, 1, 0);
    suma(3, "Durata Uzura Morala:", "Luni", drE, drC, 2, 0);
    lista(2, "Stare:", drE, drC, 3);
    text(5, "Cont Imobilizare:", drE, drC, 4, 30);
    lbl->add(6, text(6, "Cont Amortizare:", drE, drC, 5, 30));
    lbl->add(7, text(7, "Cont Cheltuiala:", drE, drC, 6, 30));
    lbl->add(8, text(8, "Cont Reevaluare:", drE, drC, 7, 30));
    text(9, "Locatie:", drE, drC, 8, 30);

    // Page 2: the plan on the left, the revaluations on the right, the residual value and the
    // last closed month under them.
    fraGruparari = new Frame(host);
    fraGruparari->setObjectName(QStringLiteral("fraGruparari"));
    fraGruparari->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    eticheta(QStringLiteral("Amortizari:"), fraGruparari, 120, 120, 2000);
    GridA = new ListGrid(fraGruparari);
    GridA->setObjectName(QStringLiteral("GridA"));
    GridA->setGroupByBoxVisible(false);
    GridA->Move(120, 420, 4140, 5600);
    eticheta(QStringLiteral("Reevaluari:"), fraGruparari, 4320, 120, 2000);
    GridR = new ListGrid(fraGruparari);
    GridR->setObjectName(QStringLiteral("GridR"));
    GridR->setGroupByBoxVisible(false);
    GridR->setRowHeaders(true);
    // Its three columns (4500) and its row numbers, whole, up to the frame's right edge; with a
    // vertical scroll bar too, its date column narrows (latimeDataReevaluari).
    GridR->Move(4320, 420, 4780, 3800);
    eticheta(QStringLiteral("Valoare Reziduala:"), fraGruparari, 4320, 4800, 2000);
    lblX = new AfisajSuma(fraGruparari);
    lblX->setObjectName(QStringLiteral("lblX"));
    lblX->Move(6600, 4800, 2400, 255);
    eticheta(QStringLiteral("Ultima Luna Inchisa:"), fraGruparari, 4320, 5200, 2000);
    lblLuna = eticheta(QString(), fraGruparari, 6600, 5200, 2400);
    lblLuna->setObjectName(QStringLiteral("lblLuna"));

    // Page 3: the transactions.
    fraTranzactii = new Frame(host);
    fraTranzactii->setObjectName(QStringLiteral("fraTranzactii"));
    fraTranzactii->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    eticheta(QStringLiteral("Tranzactii Mijloc Fix:"), fraTranzactii, 120, 120, 3000);
    GridT = new ListGrid(fraTranzactii);
    GridT->setObjectName(QStringLiteral("GridT"));
    GridT->setGroupByBoxVisible(false);
    GridT->setRowHeaders(true);
    GridT->Move(120, 420, 8950, 4800);
    eticheta(QStringLiteral("*  Prin bifarea coloanei Vi+ se intelege cresterea valorii de intrare a mijlocului fix"),
             fraTranzactii, 120, 5750, 8900);
    legaEditareaIstoricului();

    // The page arrows under the button column, each with the page it leads to.
    imgPaginaInapoi = new Image(host);
    imgPaginaInapoi->setObjectName(QStringLiteral("imgPaginaInapoi"));
    imgPaginaInapoi->setPicture(platform::forms::vizor().ListImages(QStringLiteral("paginainapoi")).pixmap(32, 32));
    imgPaginaInapoi->Move(120, 7440, 480, 480);
    lblPaginaInapoi = eticheta(QStringLiteral("Pagina 1"), host, 120, 7950, 900);
    lblPaginaInapoi->setObjectName(QStringLiteral("lblPaginaInapoi"));
    imgPaginaInainte = new Image(host);
    imgPaginaInainte->setObjectName(QStringLiteral("imgPaginaInainte"));
    imgPaginaInainte->setPicture(platform::forms::vizor().ListImages(QStringLiteral("paginainainte")).pixmap(32, 32));
    imgPaginaInainte->Move(1200, 7440, 480, 480);
    lblPaginaInainte = eticheta(QStringLiteral("Pagina 2"), host, 1200, 7950, 900);
    lblPaginaInainte->setObjectName(QStringLiteral("lblPaginaInainte"));
    connect(imgPaginaInapoi, &Image::Click, this, [this] { imgPaginaInapoi_Click(); });
    connect(lblPaginaInapoi, &Label::Click, this, [this] { imgPaginaInapoi_Click(); });
    connect(imgPaginaInainte, &Image::Click, this, [this] { imgPaginaInainte_Click(); });
    connect(lblPaginaInainte, &Label::Click, this, [this] { imgPaginaInainte_Click(); });

    legaCodul(txtCodProdus, (*txt)(0));
    legaTextBox(txtCodProdus);
    for (auto *t : txt->elements())
        legaTextBox(t);
    for (auto *c : cmb->elements())
        legaNavigare(c, true, false);
    for (auto *d : Data->elements())
        legaNavigare(d, false, true);
    for (auto *s : txtX->elements())
        connect(s, &CasetaSuma::KeyDown, this, [this, s](int &k, int sh) { pasCamp(s, k, sh); });
    connect((*cmb)(0), &ComboBox::Change, this, [this] { schimbaTipul(); });
    latimeTranzactii();
}

// The transactions' columns (four of the grid's default width, then 2000, 700 and 4500 twips)
// need more room than the pages leave: the card widens, as far as the screen allows, so the grid
// shows them whole beside its row numbers and its vertical scroll bar, with no scrolling across.
// The header and pages 1 and 2 keep their layout, centred in the wider frames; the
// buttons under the pages follow the right edge.
void MF::latimeTranzactii()
{
    const double coloane = 4 * platform::controls::ListGridColumns::DefaultWidth + 2000 + 700 + 4500;
    QTableView *v = GridT->view();
    const QStyle *stil = v->style();
    const int bara = stil->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int numere = v->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("999")) +
                       2 * stil->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v->verticalHeader()) + 2;
    const int margini = 2 * v->frameWidth() + 2 * GridT->frameWidth() + 4;
    const double necesar = coloane + platform::forms::pixelsToTwipsX(bara + numere + margini);
    // The frames are made anew at every load, the window's width is the form's and stays: the
    // widening starts from the design width each time, or each load widened the window again
    // and left the frames short of it.
    const double loc = platform::os::screenWidthTwips() - latimeProiect_;
    const double plus = std::clamp(necesar - GridT->Width(), 0.0, std::max(0.0, loc));
    setWidth(latimeProiect_ + plus);
    if (plus <= 0)
        return;
    for (Frame *f : {fraSus.data(), fraInfGenerale.data(), fraGruparari.data(), fraTranzactii.data()})
        f->setWidth(f->Width() + plus);
    GridT->setWidth(GridT->Width() + plus);
    for (auto *b : {cmdAccepta.data(), cmdRenunta.data()})
        b->setLeft(b->Left() + plus);
    const int deplasare = platform::forms::twipsToPixelsX(plus / 2);
    for (Frame *f : {fraSus.data(), fraInfGenerale.data(), fraGruparari.data()})
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            w->move(w->x() + deplasare, w->y());
}

// A list as wide as its longest item ("In curs de amortizare" would show cut in the column's
// width): it grows to the left, into what its caption leaves free, keeping the column's right edge.
void MF::latimeListelor()
{
    for (int i = 0; i < int(eticheteListe_.size()); ++i) {
        ComboBox *c = (*cmb)(i);
        Label *l = eticheteListe_[std::size_t(i)];
        if (!l)
            continue;
        int text = 0;
        for (int k = 0; k < c->count(); ++k)
            text = std::max(text, c->fontMetrics().horizontalAdvance(c->itemText(k)));
        QStyleOptionComboBox optiuni;
        optiuni.initFrom(c);
        const QSize loc = c->style()->sizeFromContents(QStyle::CT_ComboBox, &optiuni,
                                                       QSize(text, c->fontMetrics().height()), c);
        const double necesar = platform::forms::pixelsToTwipsX(loc.width() + 4);
        if (necesar <= c->Width())
            continue;
        const double dreapta = c->Left() + c->Width();
        const double captiune = platform::forms::pixelsToTwipsX(l->fontMetrics().horizontalAdvance(l->Caption()));
        const double stanga = std::max(dreapta - necesar, l->Left() + captiune + 60);
        c->Move(stanga, c->Top(), dreapta - stanga, c->Height());
        l->setWidth(stanga - l->Left() - 60);
    }
}

void MF::legaNavigare(QWidget *camp, bool lista, bool data)
{
    auto pas = [this, camp, lista, data](int &k, int s) {
        // Up and Down choose in a list and change a date's part; Left and Right move a date's
        // caret. Those keys stay with the control.
        if (lista && (k == vbKey::Up || k == vbKey::Down))
            return;
        if (data && k != vbKey::Tab && k != vbKey::Return)
            return;
        pasCamp(camp, k, s);
    };
    if (auto *c = qobject_cast<ComboBox *>(camp)) {
        connect(c, &ComboBox::KeyDown, this, pas);
        shell::ColoreazaFocusul(*c, this);
    } else if (auto *d = qobject_cast<DatePicker *>(camp)) {
        connect(d, &DatePicker::KeyDown, this, pas);
    }
}
