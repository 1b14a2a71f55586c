#include "stock/stocscriptic.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "shell/asteptareanulabila.h"

#include <QScopeGuard>
#include <iterator>

namespace stock {

namespace {

// One movement source: its lines joined to their header, the product column, the signed
// quantity, the header's date and depot columns, further conditions and the kinds counted.
struct Sursa {
    const char *din;          // FROM ... (lines l, header h)
    const char *cod;          // the product code column
    const char *cantitate;    // the signed quantity summed
    const char *data;         // the date column
    const char *depozit;      // the depot column
    const char *conditie;     // further condition, "" for none
    const char *feluri;       // kinds counted, "" for all
};

constexpr Sursa Surse[] = {
    // Client documents leaving the depot, their returns coming back.
    {"Linii_IESIRI l INNER JOIN CAP_IESIRI h ON h.Document = l.Document", "l.[Cod Produs]",
     "CASE WHEN h.EC IN (6,8,10,73,71) THEN l.Cantitatea ELSE l.Cantitatea * (-1) END", "h.[Data Documentului]",
     "h.Depozit", "h.EC IN (5,6,7,8,9,10,70,71,72,73,74)", "0,1,3,4,7,8"},
    // Custody notes into their custody depot, their returns out of it.
    {"Linii_IESIRI l INNER JOIN CAP_IESIRI h ON h.Document = l.Document", "l.[Cod Produs]",
     "CASE WHEN h.EC = 70 THEN l.Cantitatea WHEN h.EC = 71 THEN l.Cantitatea * (-1) END", "h.[Data Documentului]",
     "h.DepCust", "h.EC IN (70,71)", "0,1,3,4,7,8"},
    // Earlier stock-takings' differences.
    {"LiniiInv l INNER JOIN CapInventar h ON h.IdInventar = l.Document", "l.[Cod Produs]", "l.Diferente",
     "h.[Data Inventar]", "h.Depozit", "", ""},
    // Other receipts add, other issues take.
    {"LiniiBonC l INNER JOIN CapBonConsum h ON h.IdBonConsum = l.Document", "l.[Cod Produs]",
     "CASE WHEN h.Ec = 2 THEN l.Cantitatea WHEN h.Ec = 3 THEN l.Cantitatea * (-1) END", "h.Data", "h.Depozit", "", ""},
    // Supplier returns take; supplier notes and invoices add only kind 1 (the others come in
    // through their receipt note).
    {"[Linii DocInt] l INNER JOIN CapDocInt h ON h.Document = l.Document", "l.[Cod Produs]",
     "CASE WHEN h.EC IN (56,58,60,81) THEN (-1) * l.Cantitatea ELSE l.Cantitatea END", "h.[Data Documentului]",
     "h.Depozit", "(h.EC IN (56,58,60,81) OR (h.EC IN (55,57,80,59,84) AND t.Fel = 1))", "0,1,3,4,7"},
    // Currency documents: exports and returns to suppliers take, client returns add.
    {"[Linii DocIntE] l INNER JOIN CapDocIntE h ON h.Document = l.Document", "l.[Cod Produs]",
     "CASE WHEN h.EC = 78 THEN l.Cantitatea ELSE l.Cantitatea * (-1) END", "h.[Data Documentului]", "h.Depozit",
     "h.EC IN (13,77,78,79,88)", "0,1,3,4,7,8"},
    // Receipt notes.
    {"[Linii Intrari] l INNER JOIN [Cap INTRARI] h ON h.IdDocument = l.IdDocument", "l.[Cod Produs]", "l.Cantitatea",
     "h.[Data Intrare Gestiune]", "h.Depozit", "", "0,1,3,4,7,8"},
    // Transfers out of the depot, and into it.
    {"LiniiTransfer l INNER JOIN CapTransF h ON h.IdTransfer = l.Document", "l.[Cod Produs]", "(-1) * l.Cantitatea",
     "h.Data", "h.Depozit", "", ""},
    {"LiniiTransfer l INNER JOIN CapTransF h ON h.IdTransfer = l.Document", "l.[Cod Produs]", "l.Cantitatea", "h.Data",
     "h.CatreDepozit", "", ""},
    // Production notes: the product made, then their materials taken and residues returned.
    {"pNp h", "h.Cod", "h.Cantitate", "h.Data", "h.Dep", "", ""},
    {"pNpL l INNER JOIN pNp h ON h.Id = l.Id", "l.Cod",
     "CASE WHEN l.Tip = 'R' THEN l.Cantitate ELSE l.Cantitate * (-1) END", "h.Data", "h.Dep", "l.Tip IN ('P','R')", ""},
};

const QString JoinProduse = QStringLiteral(" INNER JOIN CoduriProdus p ON p.[Cod Produs] = %1"
                                           " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                                           " INNER JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]");

QString semneIntrebare(int n)
{
    QStringList semne;
    for (int i = 0; i < n; ++i)
        semne << QStringLiteral("?");
    return semne.join(QStringLiteral(", "));
}

// The filter's conditions, each followed by " AND ", with their values appended to `valori`.
QString conditieFiltru(const FiltruProduse &f, QVariantList &valori)
{
    QString c;
    if (!f.toateTipurile) {
        c += QStringLiteral("p.[Tip Produs] IN (%1) AND ").arg(semneIntrebare(f.tipuri.size()));
        for (const QString &t : f.tipuri)
            valori << t;
    }
    if (!f.toateSubgrupele) {
        c += QStringLiteral("s.[Subgrupa Produs] IN (%1) AND ").arg(semneIntrebare(f.subgrupe.size()));
        for (const QString &s : f.subgrupe)
            valori << s;
    }
    return c;
}

}  // namespace

int StocScriptic::numaraProduse(const FiltruProduse &filtru)
{
    QVariantList valori;
    const QString sql = QStringLiteral("SELECT count(*) FROM CoduriProdus p"
                                       " INNER JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
                                       " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] WHERE ") +
                        conditieFiltru(filtru, valori) +
                        QStringLiteral("t.Fel IN (0,1,3,4,7,8) AND p.Inactiv = 0");
    return legatura_.Execute(sql, valori)->Fields(0).Value().toInt();
}

QList<LinieStocScriptic> StocScriptic::listeaza(int depozit, const QDate &data, bool redeschidere,
                                                const FiltruProduse &filtru, const Continuare &continua)
{
    // A table left behind by a failed build would make the create fail.
    legatura_.Execute(QStringLiteral("DROP TABLE IF EXISTS InvTemp"));
    const auto sterge = qScopeGuard([this] {
        try {
            legatura_.Execute(QStringLiteral("DROP TABLE IF EXISTS InvTemp"));
        } catch (...) {
        }
    });
    legatura_.Execute(QStringLiteral("CREATE TEMP TABLE InvTemp ([Cod Produs] TEXT COLLATE NOCASE, Stoc REAL)"));

    const QString ziua = data.toString(Qt::ISODate);
    QVariantList valori;
    QString lista;
    if (!redeschidere) {
        // One statement per source, so a long build shows its progress and can stop between them.
        const int surse = int(std::size(Surse));
        for (int i = 0; i < surse; ++i) {
            const Sursa &s = Surse[i];
            QString where = conditieFiltru(filtru, valori);
            where += QStringLiteral("%1 < ? AND p.Inactiv = 0").arg(QLatin1String(s.data));
            valori << ziua;
            if (*s.feluri)
                where += QStringLiteral(" AND t.Fel IN (%1)").arg(QLatin1String(s.feluri));
            if (*s.conditie)
                where += QStringLiteral(" AND ") + QLatin1String(s.conditie);
            where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(s.depozit));
            valori << depozit;
            legatura_.Execute(QStringLiteral("INSERT INTO InvTemp ([Cod Produs], Stoc) SELECT %1, SUM(%2) FROM %3%4"
                                             " WHERE %5 GROUP BY %1")
                                  .arg(QLatin1String(s.cod), QLatin1String(s.cantitate), QLatin1String(s.din),
                                       JoinProduse.arg(QLatin1String(s.cod)), where),
                              valori);
            valori.clear();
            if (continua && !continua(i + 1, surse + 1))
                throw shell::AsteptareAnulabila::Anulare();
        }
        // The list looks every product up in the gathered sums: without an index each product
        // read the whole table (a depot of 100,000 products never finished on a folder).
        legatura_.Execute(QStringLiteral("CREATE INDEX InvTemp_Cod ON InvTemp ([Cod Produs])"));
        lista = QStringLiteral("SELECT p.[Cod Produs], p.[Denumire Produs], coalesce(SUM(i.Stoc), 0), avg(st.Pump)"
                               " FROM CoduriProdus p"
                               " INNER JOIN StatisticaProduse st ON st.[Cod Produs] = p.[Cod Produs]"
                               " INNER JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
                               " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                               " LEFT OUTER JOIN InvTemp i ON i.[Cod Produs] = st.[Cod Produs] WHERE ") +
                conditieFiltru(filtru, valori) +
                QStringLiteral("st.IdDepozit = ? AND t.Fel IN (0,1,3,4,7,8) AND p.Inactiv = 0 AND st.Luna = ?"
                               " GROUP BY p.[Cod Produs], p.[Denumire Produs] ORDER BY p.[Cod Produs]");
    } else {
        lista = QStringLiteral("SELECT p.[Cod Produs], p.[Denumire Produs], 0, st.Pump"
                               " FROM CoduriProdus p"
                               " INNER JOIN StatisticaProduse st ON st.[Cod Produs] = p.[Cod Produs]"
                               " INNER JOIN Subgrupeprodus s ON s.[Subgrupa Produs] = p.[Subgrupa Produs]"
                               " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs] WHERE ") +
                conditieFiltru(filtru, valori) +
                QStringLiteral("st.IdDepozit = ? AND t.Fel IN (0,1,3,4,7,8) AND p.Inactiv = 0 AND st.Luna = ?"
                               " ORDER BY p.[Cod Produs]");
    }
    valori << depozit << data.month();
    QList<LinieStocScriptic> linii;
    for (auto rs = legatura_.Execute(lista, valori); !rs->Eof(); rs->MoveNext()) {
        // A statistics row without a price counts as price 0.
        linii.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                      rs->Fields(2).Value().toDouble(), rs->Fields(3).Value().toDouble()});
    }
    return linii;
}

}  // namespace stock
