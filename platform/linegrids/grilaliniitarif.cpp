#include "platform/linegrids/grilaliniitarif.h"

namespace platform::linegrids {

GrilaLiniiTarif::GrilaLiniiTarif(QWidget *parent) : GrilaLiniiBaza(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cod Produs"), 110, true, 0},
        {Camp::Denumire, QStringLiteral("Denumire Produs"), 320, true, 0},
        {Camp::Pret, QStringLiteral("Pret"), 100, true, 4},
        {Camp::Valuta, QStringLiteral("Valuta"), 70, true, 0},
    });
    setTitluNumere(QStringLiteral("Crt"));
}

void GrilaLiniiTarif::PuneLinie(const QString &cod, const QString &denumire, double pret, bool adauga,
                                const QString &valuta)
{
    inregistreaza(QStringLiteral("PuneLinie"), {cod, denumire, pret, adauga, valuta});
    // Kind 1 marks a goods line; a price list has a quantity of nothing.
    // A product that comes without a currency (a pick) is priced in the first currency offered,
    // lei: a line stored with none would find no rate and price the product 0 on every order
    // and invoice that reads the list.
    const QString text = valuta.isEmpty() && !cod.isEmpty() ? valute_.value(0) : valuta;
    if (puneLinie(cod, denumire, 0, pret, 0, 0, 0, 1, adauga, [&text](RandDocument &r) { r.setText(text); }) &&
        !adauga) {
        // A pick, now the current line: the price is typed next.
        mergiLa(LinieCurenta(), 2);
    }
}

void GrilaLiniiTarif::PuneValute(const QStringList &valute)
{
    inregistreaza(QStringLiteral("PuneValute"), {valute});
    valute_ = valute;
}

void GrilaLiniiTarif::ReiaEditarea(bool activ)
{
    inregistreaza(QStringLiteral("ReiaEditarea"), {activ});
    Activeaza(activ);
}

bool GrilaLiniiTarif::acceptaValuta(QString &valuta) const
{
    // A currency erased goes back to the first one offered rather than leave the price
    // without a rate.
    if (valuta.isEmpty()) {
        valuta = valute_.value(0);
        return true;
    }
    for (const QString &v : valute_)
        if (v.compare(valuta, Qt::CaseInsensitive) == 0) {
            valuta = v;
            return true;
        }
    return false;
}

bool GrilaLiniiTarif::tastaAlt(QChar litera)
{
    if (litera.toUpper() != QLatin1Char('F'))
        return false;
    // The text typed into a code or name cell narrows the search; an empty cell, or a price or
    // currency being typed, asks for every product, as an empty search box lists them all.
    const int col = ColoanaCurenta();
    const bool cautare = col < NumarColoane() &&
                         (coloana(col).camp == Camp::Cod || coloana(col).camp == Camp::Denumire);
    const QString tastat = cautare ? textEditor().trimmed() : QString();
    const bool dupaCod = cautare && coloana(col).camp == Camp::Cod;
    const QString conditie =
        conditieProdus(dupaCod ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"), tastat);
    if (conditie.isEmpty()) {
        Q_EMIT SfarsitLinii(-1);
        return true;
    }
    cautaProdus(conditie);
    return true;
}

void GrilaLiniiTarif::cautaProdus(const QString &filtru) { Q_EMIT CautaProdus(filtru); }

void GrilaLiniiTarif::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii(0);
}

}  // namespace platform::linegrids
