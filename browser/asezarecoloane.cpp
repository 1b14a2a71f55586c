#include "browser/asezarecoloane.h"

#include "browser/clasedocument.h"
#include "platform/controls/listgrid.h"
#include "platform/os/vbruntime.h"

#include <algorithm>

namespace browser {

namespace {

const QString Data = QStringLiteral("dd-mm-yyyy");
const QString Lei = QStringLiteral("#,##0.00 Lei");
const QString Suma = QStringLiteral("#,##0.00");
constexpr int S = 0, C = 1, D = 2;   // left, centre, right

Coloana fixa(int p, const QString &titlu, int aliniere, double latime, const QString &format = {})
{
    return {p, titlu, aliniere, format, latime, 0};
}

// The printed and validated flags are kept as 1 or 0; the list shows them as tick boxes, as the
// other lists show their yes/no columns. The transfer state is a letter and stays text.
Coloana bifa(int p, const QString &titlu, double latime, int aliniere = C)
{
    return {p, titlu, aliniere, {}, latime, 0, true};
}

Coloana procent(int p, const QString &titlu, int aliniere, int procentul, const QString &format = {})
{
    return {p, titlu, aliniere, format, 0, procentul};
}

// The heading of the partner's code. The caption over the number box ("Document:") would stand
// over client or supplier codes, so the code takes the partner's word from the name's caption
// ("Denumire Client" gives "Cod Client"), as the currency lists head it.
QString titluCodTert(const QString &lbl0, const QString &lbl1)
{
    const QString denumire = QStringLiteral("Denumire ");
    if (lbl0 == QLatin1String("Document:") && lbl1.startsWith(denumire) && lbl1.size() > denumire.size())
        return QStringLiteral("Cod ") + lbl1.mid(denumire.size());
    return lbl0;
}

Asezare generala(int ec, const QString &lbl0, const QString &lbl1)
{
    const bool valuta = ec == 79 || ec == 89;
    QString titlu9;
    if (valuta)
        titlu9 = QStringLiteral("V");
    else if (ec == 55 || ec == 59 || ec == 80 || ec == 82 || ec == 84 || ec == 85)
        titlu9 = QStringLiteral("T");
    else
        titlu9 = QStringLiteral("P");
    Asezare a{valuta ? 8150.0 : 7150.0,
              {fixa(1, QStringLiteral("Data Document"), C, 1500, Data), fixa(2, QStringLiteral("Nr. Document"), S, 2000),
               fixa(3, QStringLiteral("EC"), C, 400), fixa(4, titluCodTert(lbl0, lbl1), S, 1500), procent(5, lbl1, S, 56),
               fixa(6, QStringLiteral("Dep"), C, 500),
               procent(7, QStringLiteral("Valoare Document"), D, 43, valuta ? Suma : Lei),
               valuta ? fixa(8, QStringLiteral("Moneda"), S, 1000) : bifa(8, QStringLiteral("V"), 500),
               titlu9 == QLatin1String("T") ? fixa(9, titlu9, C, 500) : bifa(9, titlu9, 500)}};
    if (valuta)
        a.coloane << fixa(10, ec == 89 ? QStringLiteral("T") : QStringLiteral("P"), C, 500);
    return a;
}

}  // namespace

Asezare asezareColoane(int ec, const QString &lbl0, const QString &lbl1)
{
    switch (ec) {
    case 64:
        return {8100,
                {fixa(1, QStringLiteral("Data Document"), C, 1400, Data), fixa(2, QStringLiteral("Numar NIR"), S, 1300),
                 fixa(3, QStringLiteral("Tip"), C, 400), fixa(4, QStringLiteral("Nr. Document"), S, 1800),
                 fixa(5, QStringLiteral("EC"), C, 400), fixa(6, QStringLiteral("Cod Furnizor"), S, 1300),
                 procent(7, QStringLiteral("Denumire Furnizor"), S, 53), fixa(8, QStringLiteral("Dep"), C, 450),
                 procent(9, QStringLiteral("Valoare Document"), D, 46, Lei), bifa(10, QStringLiteral("P"), 400),
                 bifa(11, QStringLiteral("V"), 400)}};
    case 1:
        return {7450,
                {fixa(1, QStringLiteral("Data Document"), C, 1400, Data), fixa(2, QStringLiteral("Numar Inventar"), S, 1600),
                 fixa(3, QStringLiteral("Dep"), C, 800), fixa(4, QStringLiteral("Denumire Depozit"), S, 2200),
                 procent(5, QStringLiteral("Gestionar"), S, 49), procent(6, QStringLiteral("Total Stoc"), D, 50, Lei),
                 bifa(7, QStringLiteral("V"), 600), bifa(8, QStringLiteral("P"), 600)}};
    case 2:
    case 3:
        return {8050,
                {fixa(1, QStringLiteral("Data Document"), C, 1600, Data), fixa(2, QStringLiteral("Numar Document"), S, 2500),
                 fixa(3, QStringLiteral("Dep"), C, 450), fixa(4, QStringLiteral("Denumire Depozit"), S, 2000),
                 fixa(5, QStringLiteral("Tip"), C, 450), procent(6, QStringLiteral("Primitor"), S, 46),
                 procent(7, QStringLiteral("Valoare Document"), D, 53, Lei), bifa(8, QStringLiteral("P"), 400),
                 bifa(9, QStringLiteral("V"), 400)}};
    case 4:
        return {6050,
                {fixa(1, QStringLiteral("Data Document"), C, 1600, Data), fixa(2, QStringLiteral("Numar Document"), S, 2500),
                 fixa(3, QStringLiteral("Dep"), C, 450), procent(4, QStringLiteral("Depozit Plecare"), S, 35),
                 fixa(5, QStringLiteral("Dep"), C, 450), procent(6, QStringLiteral("Depozit Sosire"), S, 35),
                 procent(7, QStringLiteral("Valoare Document"), D, 29, Lei), bifa(8, QStringLiteral("P"), 400),
                 bifa(9, QStringLiteral("V"), 400)}};
    case 160:
    case 161:
        return {7200,
                {fixa(1, QStringLiteral("Data Document"), C, 1600, Data), fixa(2, QStringLiteral("Data Livrarii"), C, 1600, Data),
                 fixa(3, QStringLiteral("Numar Document"), S, 2500), fixa(4, QStringLiteral("Dep"), C, 450),
                 procent(5, QStringLiteral("Cod"), S, 13),
                 procent(6, ec == 160 ? QStringLiteral("Denumire Furnizor") : QStringLiteral("Denumire Client"), S, 33),
                 procent(7, QStringLiteral("Denumire Agent"), S, 33), procent(8, QStringLiteral("Valoare Document"), D, 20, Suma),
                 fixa(9, QStringLiteral("Valuta"), S, 700)}};
    case 90:
        return {7450,
                {fixa(1, QStringLiteral("Data Document"), C, 1600, Data), fixa(2, QStringLiteral("Numar Document"), S, 2000),
                 fixa(3, QStringLiteral("Cod Produs"), S, 1500), procent(4, QStringLiteral("Denumire Produs"), S, 32),
                 fixa(5, QStringLiteral("Dep"), C, 450), fixa(6, QStringLiteral("Cantitate"), D, 1200),
                 procent(7, QStringLiteral("Intocmit"), S, 33), procent(8, QStringLiteral("Comanda"), S, 33),
                 bifa(9, QStringLiteral("V"), 450, D)}};
    case 91:
        return {8150,
                {fixa(1, QStringLiteral("Data Document"), C, 1600, Data), fixa(2, QStringLiteral("Data Limita"), C, 1600, Data),
                 fixa(3, QStringLiteral("Numar Document"), S, 2000), fixa(4, QStringLiteral("Cod Produs"), S, 1500),
                 procent(5, QStringLiteral("Denumire Produs"), S, 50), fixa(6, QStringLiteral("Cantitate"), D, 1200),
                 procent(7, QStringLiteral("Intocmit"), S, 49)}};
    case 13:
    case 63:
    case 77:
    case 87: {
        const bool client = ec == 13 || ec == 77;
        return {0,
                {fixa(1, QStringLiteral("Data Document"), C, 1500, Data), fixa(2, QStringLiteral("Nr. Document"), S, 1900),
                 fixa(3, QStringLiteral("EC"), C, 400),
                 fixa(4, client ? QStringLiteral("Cod Client") : QStringLiteral("Cod Furnizor"), S, 1300),
                 fixa(5, client ? QStringLiteral("Denumire Client") : QStringLiteral("Denumire Furnizor"), S, 4000),
                 fixa(6, QStringLiteral("Dep"), C, 500), fixa(7, QStringLiteral("Valoare Document"), D, 2150, Suma),
                 fixa(8, QStringLiteral("Moneda"), S, 1000), bifa(9, QStringLiteral("V"), 500),
                 fixa(10, client ? QStringLiteral("P") : QStringLiteral("T"), C, 500)}};
    }
    default:
        return generala(ec, lbl0, lbl1);
    }
}

double latimeColoana(const Asezare &asezare, const Coloana &coloana, double latimeGrid)
{
    if (coloana.procent == 0)
        return coloana.latimeFixa;
    // On a grid narrower than K the shared columns would be negative; they get no width then.
    const double rest = std::max(0.0, latimeGrid - asezare.k);
    return platform::os::roundVB(rest * coloana.procent / 100.0);
}

void aplicaAsezarea(platform::controls::ListGrid &grid, const Asezare &asezare)
{
    const double latime = grid.Width();
    QList<bool> asezata(grid.Columns().Count() + 1, false);
    for (const Coloana &c : asezare.coloane) {
        if (c.pozitie > grid.Columns().Count())
            continue;
        auto &col = grid.Columns(c.pozitie);
        col.setCaption(c.titlu);
        col.setTextAlignment(c.aliniere);
        if (!c.format.isEmpty())
            col.setFormat(c.format);
        col.setWidth(latimeColoana(asezare, c, latime));
        if (c.bifa)
            col.setColumnType(platform::controls::ListGridColumn::ColumnCheckBox);
        asezata[c.pozitie] = true;
    }
    // A column the layout leaves to binding (the currency lists' rate) keeps binding's width as
    // far as the grid has room for it: the row ends short of the vertical scroll bar, as the
    // laid-out lists end. At binding's width the rate ran past a 1024-pixel screen and the list
    // scrolled sideways. It stays wide enough to read a rate, though: where the laid-out columns
    // leave less room than that, the list scrolls sideways to it rather than hide it.
    constexpr double LatimeCitibila = 900;
    double loc = grid.RowsWidth();
    for (int i = 1; i <= grid.Columns().Count(); ++i)
        if (asezata[i] && grid.Columns(i).Visible())
            loc -= grid.Columns(i).Width();
    for (int i = 1; i <= grid.Columns().Count(); ++i) {
        auto &col = grid.Columns(i);
        if (asezata[i] || !col.Visible())
            continue;
        const double w = std::clamp(loc, std::min(col.Width(), LatimeCitibila), col.Width());
        if (w != col.Width())
            col.setWidth(w);
        loc -= w;
    }
}

}  // namespace browser
