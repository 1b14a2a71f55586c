/*
 * Sets up the columns of a list grid for one kind of master data. aranjeazaColoanele picks the
 * column table by tipGrid and aplica writes it to the grid from left to right, asking
 * latimeColoana for the widths that depend on W. In each table the percentages add up to 98 or 99
 * and the amount taken off W covers the fixed columns with some room to spare, so the columns fit
 * when W is larger than that amount.
 */
#include "masterdata/coloanelista.h"

#include "masterdata/tipnomenclator.h"
#include "platform/controls/listgrid.h"
#include "platform/os/vbruntime.h"

namespace masterdata {

namespace {

using platform::controls::ListGridColumn;

constexpr int Stanga = ListGridColumn::AlignLeft;
constexpr int Centru = ListGridColumn::AlignCenter;
constexpr int Dreapta = ListGridColumn::AlignRight;

// One column: a fixed width when procent is 0, else procent of (W - fix).
struct Coloana {
    const char *caption;
    double fix;
    int procent;
    // Null leaves the column's format as it was.
    const char *format;
    int aliniere;
};

void aplica(platform::controls::ListGrid &grid, double W, std::initializer_list<Coloana> coloane)
{
    // Grid columns count from 1, while the table is a plain list.
    int pozitie = 1;
    for (const Coloana &c : coloane) {
        // A grid with fewer columns than the table takes only the first ones; the check must come
        // before the column is fetched.
        if (pozitie > grid.Columns().Count())
            break;
        ListGridColumn &col = grid.Columns(pozitie++);
        col.setCaption(QString::fromLatin1(c.caption));
        // A percentage of 0 selects the fixed width.
        col.setWidth(c.procent ? latimeColoana(W, c.fix, c.procent) : c.fix);
        if (c.format)
            col.setFormat(QString::fromLatin1(c.format));
        col.setTextAlignment(c.aliniere);
    }
}

}  // namespace

double latimeColoana(double W, double fix, int procent)
{
    // For the agents' name column with W = 13250: (13250 - 3250) * 44 / 100 = 4400. W must exceed
    // fix, or the width comes out zero or negative.
    return platform::os::roundVB((W - fix) * procent / 100.0);
}

void aranjeazaColoanele(platform::controls::ListGrid &grid, int tipGrid, double W)
{
    switch (tipGrid) {
    case TipNomenclator::Agenti:
        // The 3250 repeated in the shared columns is the two fixed widths, 1500 + 1500, plus 250
        // left free. Changing a fixed width means changing it in each shared column too.
        aplica(grid, W,
               {{"Cod Agent", 1500, 0, nullptr, Dreapta},
                {"Denumire Agent", 3250, 44, nullptr, Stanga},
                {"Telefon Acasa", 3250, 15, nullptr, Dreapta},
                {"Telefon Serviciu", 3250, 15, nullptr, Dreapta},
                {"De la", 1500, 0, "dd-mm-yyyy", Centru},
                {"Oras", 3250, 25, nullptr, Stanga}});
        break;
    case TipNomenclator::Produse:
        aplica(grid, W,
               {{"Cod Produs", 1800, 0, nullptr, Stanga},
                {"Denumire Produs", 4050, 74, nullptr, Stanga},
                {"Tip Produs", 4050, 25, nullptr, Stanga},
                {"Pret Vanzare", 2000, 0, "#,##0.00 Lei", Dreapta}});
        break;
    case TipNomenclator::Clienti:
    case TipNomenclator::Furnizori: {
        // Clients and suppliers share one layout; only the first three captions differ.
        const bool clienti = tipGrid == TipNomenclator::Clienti;
        aplica(grid, W,
               {{clienti ? "Tip Client" : "Tip Furnizor", 1500, 0, nullptr, Stanga},
                {clienti ? "Cod Client" : "Cod Furnizor", 1500, 0, nullptr, Stanga},
                {clienti ? "Denumire Client" : "Denumire Furnizor", 6250, 65, nullptr, Stanga},
                {"Cod Fiscal", 1200, 0, nullptr, Stanga},
                {"Persoana Contact", 6250, 34, nullptr, Stanga},
                {"Telefon", 1800, 0, nullptr, Stanga}});
        break;
    }
    case TipNomenclator::Conturi:
        aplica(grid, W,
               {{"C", 250, 0, nullptr, Centru},
                {"SC", 500, 0, nullptr, Centru},
                {"Cont", 1500, 0, nullptr, Stanga},
                {"Titlu Cont", 2500, 74, nullptr, Stanga},
                {"Observatii", 2500, 25, nullptr, Stanga}});
        // The table describes five columns, so columns 6 and 7 are hidden here, each only if the
        // grid has it.
        for (int i = 6; i <= 7 && i <= grid.Columns().Count(); ++i)
            grid.Columns(i).setVisible(false);
        break;
    case TipNomenclator::FiseTehnologice:
        aplica(grid, W,
               {{"Cod Produs", 1800, 0, nullptr, Stanga},
                {"Denumire Produs", 7050, 49, nullptr, Stanga},
                {"Cantitate", 1000, 0, "#,##0.00", Dreapta},
                {"Pret", 1500, 0, "#,##0.00 Lei", Dreapta},
                {"Valoare", 2500, 0, "#,##0.00 Lei", Dreapta},
                {"Intocmit", 7050, 49, nullptr, Stanga}});
        break;
    case TipNomenclator::MijloaceFixe:
        aplica(grid, W,
               {{"Cod ", 1800, 0, nullptr, Stanga},
                {"Denumire MF", 7650, 49, nullptr, Stanga},
                {"Valoare Achizitie", 2000, 0, "#,##0.00 Lei", Dreapta},
                {"Sectie", 7650, 49, nullptr, Stanga},
                {"Tip:", 1800, 0, nullptr, Stanga},
                {"Stare:", 1800, 0, nullptr, Stanga}});
        break;
    case TipNomenclator::Angajati:
        // Five fixed columns of 1500 make 7500, so 7650 leaves 150 free; the two names split the
        // rest equally at 49 per cent each.
        aplica(grid, W,
               {{"Cod ", 1500, 0, nullptr, Stanga},
                {"Nume", 7650, 49, nullptr, Stanga},
                {"Prenume", 7650, 49, nullptr, Stanga},
                {"Telefon", 1500, 0, nullptr, Stanga},
                {"Localitate:", 1500, 0, nullptr, Stanga},
                {"Departament", 1500, 0, nullptr, Stanga},
                {"Functie", 1500, 0, nullptr, Stanga}});
        break;
    // A kind without a table leaves the grid's columns untouched.
    default:
        break;
    }
}

}  // namespace masterdata
