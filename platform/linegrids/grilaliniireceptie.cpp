/*
 * Shows the rows of a goods receipt and keeps mark-up and totals in step with the selling price.
 * PuneLinie works out the mark-up and hands the row to the base, which appends it and then reports
 * the totals. That report recomputes the mark-up of every line from its two prices, so the
 * percentage held in a line is derived.
 */
#include "platform/linegrids/grilaliniireceptie.h"

namespace platform::linegrids {

GrilaLiniiReceptie::GrilaLiniiReceptie(QWidget *parent) : GrilaLiniiIncarcate(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cod Produs"), 87, false, 0},
        {Camp::Denumire, QStringLiteral("Denumire Produs"), 220, false, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 80, false, 3},
        {Camp::Pret, QStringLiteral("Pret  Achizitie"), 87, false, 4},
        {Camp::Accize, QStringLiteral("Pret Vanzare"), 87, true, 4},
        {Camp::Discount, QStringLiteral(" % "), 60, false, 2},
        {Camp::Valoare, QStringLiteral("Valoare Neta Vanzare"), 120, false, 2},
    });
    setTitluNumere(QStringLiteral("Crt"));
    // A receipt line's value is what it sells for (quantity x selling price): the mark-up % is
    // no discount, and the purchase value is already the note's net total.
    Linii()->setFormulaValoare([](const RandDocument &r) { return ColectieRanduri::ValoareNeta(r.Cantitate(), r.Accize(), 0); });
}

double GrilaLiniiReceptie::Adaos(double pretAchizitie, double pretVanzare)
{
    // Bought at 8 and sold at 10 gives 25; sold at 6 it gives -25. The zero case avoids a division
    // by zero.
    return pretAchizitie == 0 ? 100 : (pretVanzare / pretAchizitie - 1) * 100;
}

void GrilaLiniiReceptie::PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate,
                                   double PretAchizitie, double PretVanzare)
{
    inregistreaza(QStringLiteral("PuneLinie"), {CodProdus, DenumireProdus, Cantitate, PretAchizitie, PretVanzare});
    // The mark-up travels in the discount argument and the selling price in the excise one, hence
    // the changed order.
    puneRandIncarcat(CodProdus, DenumireProdus, Cantitate, PretAchizitie, Adaos(PretAchizitie, PretVanzare), PretVanzare);
}

void GrilaLiniiReceptie::Porneste()
{
    inregistreaza(QStringLiteral("Porneste"), {});
    // Without lines there is no cell to go to, but the grid is still activated.
    if (Linii()->NumarElemente() > 0)
        mergiLa(qMax(1, LinieCurenta()), coloanaCampului(Camp::Accize));
    Activeaza(true);
}

void GrilaLiniiReceptie::totaluri()
{
    // The percentage follows the selling price the user just typed.
    double net = 0, adaos = 0;
    for (int i = 1; i <= Linii()->NumarElemente(); ++i) {
        RandDocument *r = Linii()->Element(i);
        const double procent = Adaos(r->pretNeconvertit(), r->Accize());
        if (r->Discount() != procent)
            r->setDiscount(procent);
        net += r->Cantitate() * r->pretNeconvertit();
        // Quantity 3, bought at 8 and sold at 10, adds 24 to net and 6 here, unrounded.
        adaos += r->Cantitate() * (r->Accize() - r->pretNeconvertit());
    }
    reafiseaza();
    Q_EMIT Totaluri(net, adaos);
}

void GrilaLiniiReceptie::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii();
}

}  // namespace platform::linegrids
