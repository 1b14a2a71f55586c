// Demo rows of the stock documents: a voucher-form kind for each of the three classes (so a
// document starts at the kind's pick), and a monthly statistics row for every stock product in
// every depot and month of the year, without which the stock documents' product lookup (priced
// at the month's issue price) offers nothing. Rows already there are kept.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void stock(const QSqlDatabase &db, int /*an*/)
{
    executaToate(db, {
        QStringLiteral("INSERT OR IGNORE INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec) VALUES"
                       " (11, 'Bon de intrare', 'Bon Consum', '371', 2),"
                       " (12, 'Bon de consum', 'Bon Consum', '602', 3),"
                       " (13, 'Bon de transfer', 'Bon Consum', '371', 4),"
                       " (14, 'Aviz de iesire', 'Aviz', '371', 3)"),
        // The issue price of a month falls back on the product's list price.
        QStringLiteral("WITH RECURSIVE luni(l) AS (SELECT 1 UNION ALL SELECT l + 1 FROM luni WHERE l < 12)"
                       " INSERT OR IGNORE INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ],"
                       " [Stoc Cantitativ], PretDescarcare, Pump)"
                       " SELECT p.[Cod Produs], luni.l, d.Depozit, 0, 0,"
                       " coalesce((SELECT s.PretDescarcare FROM StatisticaProduse s WHERE s.[Cod Produs] = p.[Cod Produs]"
                       " AND s.IdDepozit = d.Depozit AND s.Luna = 1), p.[Pret Vanzare], 0),"
                       " coalesce((SELECT s.Pump FROM StatisticaProduse s WHERE s.[Cod Produs] = p.[Cod Produs]"
                       " AND s.IdDepozit = d.Depozit AND s.Luna = 1), p.[Pret Vanzare], 0)"
                       " FROM CoduriProdus p INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                       " CROSS JOIN Depozite d CROSS JOIN luni WHERE t.Fel IN (0, 1, 3, 4, 7, 8) AND d.Custodie = 0"),
    });
}

}  // namespace server::demo
