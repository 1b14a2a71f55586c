// Demo rows of the stock documents: kinds of every print form for the three classes (voucher,
// delivery note on the 'A' series, accounting note), a monthly statistics row for every stock
// product in every depot and period of the year (the stock documents' product lookup and the
// stock-taking list need the month's row), the opening stock as other receipts, and a stored
// issue, transfer and stock-taking. The live stock moves as the documents would have moved it:
// the receipts justify the opening quantities already in [n], the issue and the transfer took
// from depot 1 at entry, and the transfer's destination and the stock-taking's differences
// follow from their stored lines through the per-depot triggers. Rows already there are kept.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server::demo {

void stock(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) { return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0')); };
    const bool existau = valoareScalara(db, QStringLiteral("SELECT count(*) FROM CapBonConsum WHERE IdBonConsum = 'SOLD INITIAL 1'"))
                             .toInt() > 0;
    executaToate(db, {
        QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec) VALUES"
                       " (11, 'Bon de intrare', 'Bon Consum', '371', 2),"
                       " (12, 'Bon de consum', 'Bon Consum', '602', 3),"
                       " (13, 'Bon de transfer', 'Bon Consum', '371', 4),"
                       " (14, 'Aviz de iesire', 'Aviz', '371', 3),"
                       " (15, 'Aviz de transfer', 'Aviz', '371', 4),"
                       " (16, 'Nota de consum', 'Nota contabila', '602', 3) ON CONFLICT DO NOTHING"),
        // The issue price of a month is January's, else the product's list price. The products'
        // trigger made every row with zeros: those get the prices, rows with figures are kept.
        QStringLiteral("WITH RECURSIVE luni(l) AS (SELECT 1 UNION ALL SELECT l + 1 FROM luni WHERE l < 13)"
                       " INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ],"
                       " [Stoc Cantitativ], PretDescarcare, Pump)"
                       " SELECT p.[Cod Produs], luni.l, d.Depozit, 0, 0,"
                       " coalesce(nullif((SELECT s.PretDescarcare FROM StatisticaProduse s WHERE s.[Cod Produs] = p.[Cod Produs]"
                       " AND s.IdDepozit = d.Depozit AND s.Luna = 1), 0), p.[Pret Vanzare], 0),"
                       " coalesce(nullif((SELECT s.Pump FROM StatisticaProduse s WHERE s.[Cod Produs] = p.[Cod Produs]"
                       " AND s.IdDepozit = d.Depozit AND s.Luna = 1), 0), p.[Pret Vanzare], 0)"
                       " FROM CoduriProdus p INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                       " CROSS JOIN Depozite d CROSS JOIN luni WHERE t.Fel IN (0, 1, 3, 4, 7, 8) AND d.Custodie = 0"
                       " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET PretDescarcare = excluded.PretDescarcare,"
                       " Pump = excluded.Pump WHERE coalesce(StatisticaProduse.PretDescarcare, 0) = 0"
                       " AND coalesce(StatisticaProduse.Pump, 0) = 0"),
    });
    if (existau)
        return;
    // The opening stock that demo_shell put in depots 1 and 2, as the receipts that brought it.
    executa(db, QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Descriere Depozit], [Tip Bon Consum],"
                               " Primitor, Ec, Valoare, Validat) VALUES"
                               " ('SOLD INITIAL 1', ?, 1, 'Central', 11, 'Sold initial', 2, 0, 1),"
                               " ('SOLD INITIAL 2', ?, 2, 'Magazin', 11, 'Sold initial', 2, 0, 1),"
                               " ('INTRARI/IESIRI 1', ?, 1, 'Central', 12, 'Atelier', 3, 12, 0)"),
            {zi(1, 1), zi(1, 1), zi(2, 5)});
    executaToate(db, {
        // The quantities demo_shell opens depots 1 and 2 with.
        QStringLiteral("WITH o(d, cod, q, c) AS (VALUES ('SOLD INITIAL 1', 'P1', 1000, 1), ('SOLD INITIAL 1', 'P2', 1000, 2),"
                       " ('SOLD INITIAL 1', 'M1', 50, 3), ('SOLD INITIAL 1', 'AB1', 40, 4),"
                       " ('SOLD INITIAL 1', 'AB2', 300, 5), ('SOLD INITIAL 2', 'P1', 100, 1))"
                       " INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                       " SELECT o.d, p.[Cod Produs], p.[Denumire Produs], o.q, coalesce(p.[Pret Vanzare], 0), o.c"
                       " FROM o INNER JOIN CoduriProdus p ON p.[Cod Produs] = o.cod"),
        // An issue of 4 M1 from depot 1, taken at entry.
        QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                       " SELECT 'INTRARI/IESIRI 1', [Cod Produs], [Denumire Produs], 4, 3, 1 FROM CoduriProdus"
                       " WHERE [Cod Produs] = 'M1'"),
        QStringLiteral("UPDATE %1 SET Stoc = Stoc - 4 WHERE COD = 'M1'").arg(numeTabelStocDepozit(1)),
    });
    // A transfer of 10 P1 from depot 1 to depot 2: taken from 1 at entry, given to 2 by the
    // stored line. Its kind prints as a delivery note (stored "AVIZ"), the as a voucher.
    executa(db, QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, [Descriere Depozit], TipTransfer,"
                               " CatreDepozit, DesDepozitPrimit, Valoare) VALUES"
                               " ('TRANSFER 1', ?, 1, 'Central', 3, 2, 'Magazin', 0)"),
            {zi(2, 10)});
    executaToate(db, {
        QStringLiteral("INSERT INTO LiniiTransfer (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                       " SELECT 'TRANSFER 1', [Cod Produs], [Denumire Produs], 10, 0, 1 FROM CoduriProdus"
                       " WHERE [Cod Produs] = 'P1'"),
        QStringLiteral("UPDATE %1 SET Stoc = Stoc - 10 WHERE COD = 'P1'").arg(numeTabelStocDepozit(1)),
    });
    // A stock-taking of depot 2 at the end of January: one P1 short.
    executa(db, QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                               " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                               " [Diferente Minus]) VALUES ('INVENTAR 0', ?, 1, 2, 'Magazin', 'Popescu Ana',"
                               " 'Ionescu Maria', 'Comisia de inventariere', 0, 0, 0)"),
            {zi(2, 1)});
    executa(db, QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret, [Stoc Scriptic], Crt,"
                               " Diferente) SELECT 'INVENTAR 0', p.[Cod Produs], p.[Denumire Produs],"
                               " coalesce(p.[Pret Vanzare], 0), s.Stoc, row_number() OVER (ORDER BY p.[Cod Produs]),"
                               " CASE p.[Cod Produs] WHEN 'P1' THEN -1 ELSE 0 END"
                               " FROM CoduriProdus p INNER JOIN %1 s ON s.COD = p.[Cod Produs] WHERE s.Stoc > 0")
                    .arg(numeTabelStocDepozit(2)));
    executa(db, QStringLiteral("UPDATE CapInventar SET [Total Stoc] = (SELECT sum(l.[Stoc Scriptic] * l.Pret)"
                               " FROM LiniiInv l WHERE l.Document = 'INVENTAR 0'),"
                               " [Diferente Minus] = (SELECT -sum(l.Diferente * l.Pret) FROM LiniiInv l"
                               " WHERE l.Document = 'INVENTAR 0' AND l.Diferente < 0) WHERE IdInventar = 'INVENTAR 0'"));
}

}  // namespace server::demo
