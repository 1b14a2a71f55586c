/*
 * Splits a grid's filter text into a column and a pattern, and hands the column on only as one of
 * two fixed names.
 */
#include "shell/conditieprodus.h"

#include "platform/linegrids/grilaliniibaza.h"

namespace shell {

QString CautareProdus::coloana() const
{
    return dupaCod ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]");
}

std::optional<CautareProdus> ConditieProdus(const QString &filtru, ColoaneCautare coloane)
{
    QString coloana;
    CautareProdus c;
    if (!platform::linegrids::GrilaLiniiBaza::DesparteConditia(filtru, coloana, c.model))
        return std::nullopt;
    const bool produs = coloana == QLatin1String("[Cod Produs]") || coloana == QLatin1String("[Denumire Produs]");
    if (!produs && coloane != ColoaneCautare::ProduseSiOperatii)
        return std::nullopt;
    // "[Cod]" and "[Cod Produs]" both select the code, and other accepted columns the name, so
    // "[Denumire]" comes back from coloana() as "[Denumire Produs]".
    c.dupaCod = coloana.startsWith(QLatin1String("[Cod"));
    return c;
}

bool ConditieProdus(const QString &filtru, QString &coloana, QString &model)
{
    const auto c = ConditieProdus(filtru);
    if (!c)
        return false;
    // Written only on success: a refused condition leaves the caller's variables untouched.
    coloana = c->coloana();
    model = c->model;
    return true;
}

}  // namespace shell
