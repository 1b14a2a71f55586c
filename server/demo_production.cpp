// Demo rows of production: a dough sheet (a sub-sheet) and a cake sheet that uses it, with a
// material, a residue and an operation line whose phases are piece-work codes; the production
// operations, the overhead of every month, month-13 statistics in depot 1 (the sheet line
// lookup offers only products that have them), the stock the cake's first note takes, and one
// stored note of the cake, its stock moved as its entry moves it. The open order "OP 1" for the
// cake comes with the browser's demo rows.
#include "server/demo.h"
#include "server/depozite.h"
#include "server/executie.h"

namespace server::demo {

namespace {

// "PRODUCTIE 1": two cakes made in depot 1 in February (its overhead is that month's row), as
// the screen stores it: the header as Start 20 writes it, with the cakes into the depot; the
// sheet's lines at the planned quantities (1.6 dough and 1 milk taken, 0.2 bran given back,
// 1.5 oven hours), each with its sheet quantity and price; the dough it takes received
// first, on the materials' receipt ("INTRARI/IESIRI 2").
void notaCozonac(const QSqlDatabase &db, int an)
{
    const QString data = QStringLiteral("%1-02-16").arg(an);
    executaToate(db, {
        QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                       " VALUES ('INTRARI/IESIRI 2', 'SF1', 'Aluat cozonac', 1.6, 2.5, 2)"),
        QStringLiteral("UPDATE [1] SET Stoc = Stoc + 1.6 WHERE COD = 'SF1'"),
    });
    executa(db, QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Denumire, Cantitate, Dep, Intocmit, pc, V, Ec)"
                               " VALUES ('PRODUCTIE 1', ?, 'PF1', 'Cozonac', 2, 1, 'Demo', NULL, 0, 90)"),
            {data});
    executaToate(db, {
        QStringLiteral("INSERT INTO [1] (COD) VALUES ('PF1') ON CONFLICT DO NOTHING"),
        QStringLiteral("UPDATE [1] SET Stoc = Stoc + 2 WHERE COD = 'PF1'"),
        QStringLiteral("INSERT INTO pNpL (Crt, Cod, Denumire, Cantitate, Pret, Scriptic, PretScriptic, Tip, Id)"
                       " SELECT l.Crt, l.Cod, l.Denumire, 2 * l.Cantitate, l.Pret, 2 * l.Cantitate, l.Pret, l.Tip,"
                       " 'PRODUCTIE 1' FROM pLFT l WHERE l.CodP = 'PF1'"),
        QStringLiteral("UPDATE [1] SET Stoc = Stoc + coalesce((SELECT sum(CASE upper(l.Tip) WHEN 'P' THEN -l.Cantitate"
                       " WHEN 'R' THEN l.Cantitate ELSE 0 END) FROM pNpL l WHERE l.Id = 'PRODUCTIE 1' AND l.Cod = [1].COD), 0)"
                       " WHERE COD IN (SELECT Cod FROM pNpL WHERE Id = 'PRODUCTIE 1')"),
    });
}

}  // namespace

void production(const QSqlDatabase &db, int an)
{
    // The material the dough's first note takes, brought to 200 in depot 1, and the dough the
    // stored cake note below takes, come by a stock receipt of their own, so the live stock stays
    // what the documents add up to.
    executa(db, QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Descriere Depozit], [Tip Bon Consum],"
                               " Primitor, Ec, Valoare, Validat) VALUES ('INTRARI/IESIRI 2', ?, 1, 'Central', 11,"
                               " 'Materii prime', 2, 0, 0)"),
            {QStringLiteral("%1-01-02").arg(an)});
    const double lipsa = 200 - valoareScalara(db, QStringLiteral("SELECT coalesce(max(Stoc), 0) FROM [1] WHERE COD = 'M1'")).toDouble();
    if (lipsa > 0) {
        executa(db, QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                                   " SELECT 'INTRARI/IESIRI 2', [Cod Produs], [Denumire Produs], ?, 3, 1 FROM CoduriProdus"
                                   " WHERE [Cod Produs] = 'M1'"),
                {lipsa});
        executa(db, QStringLiteral("UPDATE [1] SET Stoc = Stoc + ? WHERE COD = 'M1'"), {lipsa});
    }
    executaToate(db, {
        QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Cod Bare Articol],"
                       " [Cod Bare Carton], [Cod Bare Palet], [Tip Produs], AC, [Subgrupa Produs], TVA, Ad, [Pret Vanzare],"
                       " [Unitate de Vanzare], [Bucati La Bax], [Cod Vamal], P, Inactiv) VALUES"
                       " ('SF1', 'Aluat cozonac', ' ', ' ', ' ', 'PRODUS FINIT', '', 'PANIFICATIE', 9, '', 8, 'KG', 1,"
                       " '19059090', 'CASA', 0),"
                       " ('R1', 'Tarate', ' ', ' ', ' ', 'MATERII', '', 'PANIFICATIE', 9, '', 1, 'KG', 1, '19059090',"
                       " 'CASA', 0) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO [1] (COD, Stoc) VALUES ('SF1', 0), ('R1', 0) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO [2] (COD, Stoc) VALUES ('SF1', 0), ('R1', 0) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO pOFT (Cod, Denumire, nru) VALUES ('CUPT', 'Coacere cuptor', 1)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO Sal_AcordCod (Cod, Descriere) VALUES ('A01', 'Framantare'),"
                       " ('A02', 'Coacere'), ('A03', NULL) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO pRegie (T, regie, luna) VALUES (1, 10, 'Ianuarie'), (2, 10, 'Februarie'),"
                       " (3, 10, 'Martie'), (4, 10, 'Aprilie'), (5, 10, 'Mai'), (6, 10, 'Iunie'), (7, 10, 'Iulie'),"
                       " (8, 10, 'August'), (9, 10, 'Septembrie'), (10, 10, 'Octombrie'), (11, 10, 'Noiembrie'),"
                       " (12, 10, 'Decembrie') ON CONFLICT (T) DO UPDATE SET regie = excluded.regie, luna = excluded.luna"),
        // Month 13 (the year's figures) in depot 1, priced at the first month's Pump, on the rows
        // the products' trigger left at zero (the two products above).
        QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ],"
                       " [Stoc Cantitativ], PretDescarcare, Pump)"
                       " SELECT p.[Cod Produs], 13, 1, 0, 0, p.[Pret Vanzare],"
                       " coalesce(nullif((SELECT s.Pump FROM StatisticaProduse s WHERE s.[Cod Produs] = p.[Cod Produs]"
                       " AND s.IdDepozit = 1 AND s.Luna = 1), 0), p.[Pret Vanzare], 0)"
                       " FROM CoduriProdus p INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                       " WHERE t.Fel IN (0, 1, 3, 4, 8)"
                       " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET PretDescarcare = excluded.PretDescarcare,"
                       " Pump = excluded.Pump WHERE coalesce(StatisticaProduse.PretDescarcare, 0) = 0"
                       " AND coalesce(StatisticaProduse.Pump, 0) = 0"),
        // A sheet's price is its lines' total (materials and operations, residues apart) per unit,
        // as the sheet's save writes it: SF1 (10 + 15) / 10, PF1 2 + 2.5 + 15.
        QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv) VALUES"
                       " ('SF1', 'Aluat cozonac', 10, 2.5, 1, 'Demo', 0),"
                       " ('PF1', 'Cozonac', 1, 19.5, 1, 'Demo', 0) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip) VALUES"
                       " ('SF1', 1, 'M1', 'Faina 50kg', 0.5, 20, 1, 'P'),"
                       " ('SF1', 2, 'P1', 'Lapte 1L', 3, 5, 1, 'P'),"
                       " ('PF1', 1, 'SF1', 'Aluat cozonac', 0.8, 2.5, 1, 'P'),"
                       " ('PF1', 2, 'P1', 'Lapte 1L', 0.5, 5, 1, 'P'),"
                       " ('PF1', 3, 'R1', 'Tarate', 0.1, 1, 1, 'R'),"
                       " ('PF1', 4, 'CUPT', 'Coacere cuptor', 0.75, 20, 2, 'O')"),
        QStringLiteral("INSERT INTO sal_liniiFT (IdL, Cod, Minu, Faza, Crt, CrtL)"
                       " SELECT IdL, 'A01', 10, 1, 1, 4 FROM pLFT WHERE CodP = 'PF1' AND Crt = 4"),
        QStringLiteral("INSERT INTO sal_liniiFT (IdL, Cod, Minu, Faza, Crt, CrtL)"
                       " SELECT IdL, 'A02', 35, 2, 2, 4 FROM pLFT WHERE CodP = 'PF1' AND Crt = 4"),
    });
    notaCozonac(db, an);
    // The stock documents' value is their lines' total, as their save writes it (the opening
    // receipts and the materials' receipt were stored with 0 while their lines have prices).
    executaToate(db, {
        QStringLiteral("UPDATE CapBonConsum SET Valoare = coalesce((SELECT sum(l.Cantitatea * l.Pret) FROM LiniiBonC l"
                       " WHERE l.Document = CapBonConsum.IdBonConsum), 0)"),
        QStringLiteral("UPDATE CapTransF SET Valoare = coalesce((SELECT sum(l.Cantitatea * l.Pret) FROM LiniiTransfer l"
                       " WHERE l.Document = CapTransF.IdTransfer), 0)"),
    });
}

}  // namespace server::demo
