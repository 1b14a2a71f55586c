/*
 * Builds the column layout for a treasury list grid and applies it. The layout is chosen by grid
 * type and sized from the grid's current width, so it has to be applied again after a resize.
 * Fixed columns take set widths and the remaining space is shared by percentage.
 */
#include "treasury/coloane.h"

#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/os/vbruntime.h"

namespace treasury {

namespace {

constexpr int S = 0;
constexpr int C = 1;
constexpr int D = 2;
const QString Data = QStringLiteral("dd-mm-yyyy");
const QString Suma = QStringLiteral("#,##0.00");

// Takes a percentage of what is left of the width after k: 20650 with k 7650 and 53 percent gives
// 13000 * 0.53 = 6890.
double parte(double latime, double k, int procent)
{
    return platform::os::roundVB((latime - k) * procent / 100.0);
}

}  // namespace

QList<Coloana> coloane(int tipGrid, double W)
{
    // Types 1, 2 and 5 get supplier captions, 3, 4 and 6 client ones; 7 and 8 use neither.
    const bool furnizor = tipGrid == 1 || tipGrid == 2 || tipGrid == 5;
    const QString cod = furnizor ? QStringLiteral("Cod Furnzizor") : QStringLiteral("Cod Client");
    const QString denumire = furnizor ? QStringLiteral("Denumire Furnzizor") : QStringLiteral("Denumire Client");
    if (tipGrid >= 1 && tipGrid <= 4)
        return {{1, QStringLiteral("Data Document"), C, Data, 1400},
                {2, QStringLiteral("Nr. Document"), S, {}, 2000},
                {3, cod, S, {}, 1700},
                {4, denumire, S, {}, parte(W, 7650, 53)},
                {5, QStringLiteral("Valoare Document"), D, Suma, parte(W, 10650, 46)},
                {6, QStringLiteral("Valuta"), C, {}, 1200},
                {7, QStringLiteral("Tip"), C, {}, 650},
                {8, QStringLiteral("V"), C, {}, 450},
                {9, {}, S, {}, -1}};
    if (tipGrid == 5 || tipGrid == 6)
        return {{1, QStringLiteral("Data Document"), C, Data, 1400},
                {2, QStringLiteral("Nr. Document"), S, {}, 2000},
                {3, cod, S, {}, 1700},
                {4, denumire, S, {}, parte(W, 7050, 53)},
                {5, QStringLiteral("Valoare Document"), D, Suma, parte(W, 10050, 46)},
                {6, QStringLiteral("Valuta"), C, {}, 800},
                {7, QStringLiteral("D/C"), C, {}, 450},
                {8, QStringLiteral("V"), C, {}, 450}};
    // Both text columns share one base here: a width of 19850 leaves 10000, split into 5300 and
    // 4600.
    if (tipGrid == 7 || tipGrid == 8)
        return {{1, QStringLiteral("Data Document"), C, Data, 1400},
                {2, QStringLiteral("B/C"), C, {}, 700},
                {3, QStringLiteral("Document Tert"), S, {}, parte(W, 9850, 53)},
                {4, QStringLiteral("Denumire Tert"), S, {}, parte(W, 9850, 46)},
                {5, QStringLiteral("Valoare Document"), D, Suma, 1750},
                {6, QStringLiteral("Din Care Tva"), D, Suma, 1500},
                {7, QStringLiteral("Valuta"), C, {}, 800},
                {8, QStringLiteral("Tip"), C, {}, 800},
                {9, QStringLiteral("Cont"), C, {}, 800},
                {10, QStringLiteral("V"), C, {}, 600},
                {11, {}, S, {}, -1}};
    // An unknown type gives an empty list, so applying it leaves the grid untouched.
    return {};
}

void aplicaColoanele(platform::controls::ListGrid &grid, int tipGrid)
{
    for (const Coloana &c : coloane(tipGrid, grid.Width())) {
        // Positions count from 1; those beyond the grid's own columns are skipped.
        if (c.pozitie > grid.Columns().Count())
            continue;
        auto &col = grid.Columns(c.pozitie);
        // A negative width marks a column to hide, and its caption and format stay as they were.
        if (c.latime < 0) {
            col.setVisible(false);
            continue;
        }
        col.setCaption(c.titlu);
        col.setTextAlignment(c.aliniere);
        if (!c.format.isEmpty())
            col.setFormat(c.format);
        col.setWidth(std::max(0.0, c.latime));
        // The check box depends on this exact caption, so renaming it in the layouts means
        // changing it here too.
        if (c.titlu == QLatin1String("V"))
            col.setColumnType(platform::controls::ListGridColumn::ColumnCheckBox);   // validated: yes/no
    }
}

}  // namespace treasury
