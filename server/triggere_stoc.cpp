#include "server/triggere_stoc.h"

#include "server/depozite.h"

namespace server {

namespace {

struct TriggerLinie {
    const char *nume;      // trg_<nume>_<n>_ai / _ad
    const char *linii;     // the lines table
    const char *conditie;  // the header's depot column that must be n, as a scalar subquery
    const char *cantitate; // what the line adds to the depot's stock
};

constexpr TriggerLinie Triggere[] = {
    {"trf", "LiniiTransfer", "(SELECT CatreDepozit FROM CapTransF WHERE IdTransfer = %1.Document)",
     "coalesce(%1.Cantitatea, 0)"},
    {"inv", "LiniiInv", "(SELECT Depozit FROM CapInventar WHERE IdInventar = %1.Document)",
     "coalesce(%1.Diferente, 0)"},
};

}  // namespace

QStringList triggereStocDepozit(int depozit)
{
    const QString stoc = numeTabelStocDepozit(depozit);
    QStringList instructiuni = stergeTriggereStocDepozit(depozit);
    for (const TriggerLinie &t : Triggere) {
        for (const bool adauga : {true, false}) {
            const QString rand = adauga ? QStringLiteral("new") : QStringLiteral("old");
            const QString nume = QStringLiteral("trg_%1_%2_%3")
                                     .arg(QLatin1String(t.nume)).arg(depozit)
                                     .arg(adauga ? QStringLiteral("ai") : QStringLiteral("ad"));
            // The row is made when missing, so a product added after the depot still moves.
            instructiuni << QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 = %5 BEGIN"
                                           " INSERT INTO %6 (COD) VALUES (%7.[Cod Produs]) ON CONFLICT DO NOTHING;"
                                           " UPDATE %6 SET Stoc = Stoc %8 %9 WHERE COD = %7.[Cod Produs]; END")
                                .arg(nume, adauga ? QStringLiteral("INSERT") : QStringLiteral("DELETE"),
                                     QLatin1String(t.linii), QString::fromLatin1(t.conditie).arg(rand))
                                .arg(depozit)
                                .arg(stoc, rand, adauga ? QStringLiteral("+") : QStringLiteral("-"),
                                     QString::fromLatin1(t.cantitate).arg(rand));
        }
    }
    return instructiuni;
}

QStringList stergeTriggereStocDepozit(int depozit)
{
    numeTabelStocDepozit(depozit);  // the number becomes part of a name: checked first
    QStringList instructiuni;
    for (const TriggerLinie &t : Triggere)
        for (const char *cand : {"ai", "ad"})
            instructiuni << QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_%2_%3")
                                .arg(QLatin1String(t.nume)).arg(depozit).arg(QLatin1String(cand));
    return instructiuni;
}

}  // namespace server
