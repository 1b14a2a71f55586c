#include "platform/linegrids/grilaliniimiscare.h"

namespace platform::linegrids {

GrilaLiniiMiscare::GrilaLiniiMiscare(QWidget *parent) : GrilaLiniiBaza(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cod Produs"), 110, true, 0},
        {Camp::Denumire, QStringLiteral("Denumire Produs"), 300, true, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 90, true, 3},
        {Camp::Pret, QStringLiteral("Pret "), 90, true, 4},
        {Camp::Valoare, QStringLiteral("Valoare Neta"), 110, false, 2},
    });
    setTitluNumere(QStringLiteral("Crt"));
    // Stock documents carry no discount: a line's value is quantity x price.
    Linii()->setFormulaValoare([](const RandDocument &r) { return ColectieRanduri::ValoareNeta(r.Cantitate(), r.pretNeconvertit(), 0); });
}

void GrilaLiniiMiscare::PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate,
                                  double Pret, bool flag)
{
    inregistreaza(QStringLiteral("PuneLinie"), {CodProdus, DenumireProdus, Cantitate, Pret, flag});
    // Kind 1 is a goods line; a stock document moves any product it may pick.
    const bool pus = puneLinie(CodProdus, DenumireProdus, Cantitate, Pret, 0, 0, 0, 1, flag);
    // A pick is the user's change of the lines, quantity typed or not: the save writes only
    // changed lines, and would otherwise leave the document an empty header without a word.
    if (!flag && pus)
        Linii()->setModificat(true);
}

void GrilaLiniiMiscare::Revino(bool activ)
{
    inregistreaza(QStringLiteral("Revino"), {activ});
    Activeaza(activ);
}

void GrilaLiniiMiscare::cereMesaj(const QString &text, int butoane, bool &nu) { Q_EMIT CereMesaj(text, butoane, nu); }

void GrilaLiniiMiscare::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int)
{
    Q_EMIT SchimbaCantitatea(restituie, cod, veche, cantitate);
}

void GrilaLiniiMiscare::cautaProdus(const QString &filtru) { Q_EMIT CautaProdus(filtru); }

void GrilaLiniiMiscare::totaluri() { Q_EMIT Total(Linii()->TotalNet()); }

void GrilaLiniiMiscare::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii();
}

QString GrilaLiniiMiscare::refuzNegativ(Camp camp) const { return refuzNegativPeStoc(camp); }

}  // namespace platform::linegrids
