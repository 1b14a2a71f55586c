/*
 * Tells whether a withdrawal asks for more of a product than a depot has free, and answers the
 * caller with 1 or 0; the stock figures are read, not changed.
 */
#include "server/proc_retragerestoc.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/depozite.h"

namespace server {

namespace {

// Quantities are stored as the system writes them; a difference below this is rounding.
constexpr double Toleranta = 0.0000001;

}  // namespace

bool retragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QString &cod, double cantitate)
{
    // Checked first: the number becomes a table name.
    const QString stoc = numeTabelStocDepozit(depozit);
    // A zero or negative quantity counts as covered even when the free stock is below zero, and no
    // row is read or locked for it.
    if (cantitate <= Toleranta)
        return false;
    // On PostgreSQL the row stays locked until the transaction ends, so a withdrawal written in
    // that same transaction still meets the figure judged here.
    auto rs = legatura.Execute(QStringLiteral("SELECT coalesce(Stoc, 0) - coalesce(R, 0) FROM %1 WHERE COD = ? FOR UPDATE").arg(stoc),
                               {cod.trimmed()});
    const double liber = rs->Eof() ? 0.0 : rs->Fields(0).Value().toDouble();
    // With Stoc 10 and R 4, 6 are free: asking 6 gives false, 6.5 gives true.
    return cantitate - liber > Toleranta;
}

void RetragereStoc(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("RetragereStoc"),
                       {{QStringLiteral("Dep"), TipParametru::Intreg},
                        {QStringLiteral("Cod"), TipParametru::Text, 50},
                        {QStringLiteral("Cantitate"), TipParametru::Real}},
                       parametri);
    apel.puneRaspuns(retragereNeacoperita(legatura, apel.intreg(QStringLiteral("Dep")), apel.cheie(QStringLiteral("Cod")),
                                          apel.real(QStringLiteral("Cantitate")))
                         ? 1
                         : 0);
}

}  // namespace server
