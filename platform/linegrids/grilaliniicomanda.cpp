#include "platform/linegrids/grilaliniicomanda.h"

namespace platform::linegrids {

GrilaLiniiComanda::GrilaLiniiComanda(QWidget *parent) : GrilaLiniiBaza(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cod Produs"), 110, true, 0},
        {Camp::Denumire, QStringLiteral("Denumire Produs"), 280, true, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 90, true, 3},
        {Camp::Pret, QStringLiteral("Pret"), 90, true, 4},
        // No discount column: an order line stores no discount, so one typed here would price
        // the order on screen and be gone once it is saved.
        {Camp::Valoare, QStringLiteral("Valoare"), 110, false, 2},
        {Camp::FlagC, QStringLiteral("R"), 40, true, 0},
    });
    setTitluNumere(QStringLiteral("Crt"));
    // The collection's default formula is the order's: quantity x price less the discount.
}

void GrilaLiniiComanda::PuneLinie(const QString &cod, const QString &denumire, double pret, bool adauga,
                                  double cantitate, bool C)
{
    inregistreaza(QStringLiteral("PuneLinie"), {cod, denumire, pret, adauga, cantitate, C});
    // Kind 1 marks a goods line (an empty line stays blank until a product is picked).
    puneLinie(cod, denumire, cantitate, pret, 0, 0, 0, 1, adauga, [C](RandDocument &r) { r.setFlagC(C ? 1 : 0); });
}

void GrilaLiniiComanda::GolesteLiniile(bool toate)
{
    inregistreaza(QStringLiteral("GolesteLiniile"), {toate});
    Linii()->Goleste();
    Linii()->setModificat(false);
    mergiLa(0, 0);
    reafiseaza();
    semnaleazaTotaluri();
}

void GrilaLiniiComanda::OpresteEditarea()
{
    inregistreaza(QStringLiteral("OpresteEditarea"), {});
    Activeaza(false);
}

void GrilaLiniiComanda::ReiaEditarea()
{
    inregistreaza(QStringLiteral("ReiaEditarea"), {});
    Activeaza(true);
}

void GrilaLiniiComanda::cautaProdus(const QString &filtru) { Q_EMIT CautaProdus(filtru); }

void GrilaLiniiComanda::totaluri() { Q_EMIT SchimbaTotal(Linii()->TotalNet()); }

void GrilaLiniiComanda::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii();
}

}  // namespace platform::linegrids
