#include "server/proc_recalculeaza_stocuri.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/depozite.h"
#include "server/schema.h"

#include <QDate>

namespace server {

namespace {

// Classes by the stock sign of their lines and the product kinds they move ("" every kind).
struct SemnClase {
    const char *clase;
    int semn;
    const char *feluri;
};

constexpr SemnClase SemneClase[] = {
    {"5,7,9,70,72,74", -1, "0,1,3,4,7,8"},
    {"6,8,10,71", 1, "0,1,3,4,7,8"},   // a custody return (73) books against the custody alone
    {"56,58,60,81", -1, "0,1,3,4,7"},
    {"55,57,59,80,84", 1, "1"},
    {"13,77,79,88", -1, "0,1,3,4,7,8"},
    {"78", 1, "0,1,3,4,7,8"},
};

// Document headers with their lines table; each holds a disjoint set of classes.
struct SursaDocumente {
    const char *antet;
    const char *linii;
};

constexpr SursaDocumente SurseDocumente[] = {
    {"CAP_IESIRI", "Linii_IESIRI"},
    {"CapDocInt", "Linii DocInt"},
    {"CapDocIntE", "Linii DocIntE"},
};

using platform::db::tabelExista;

// "AND the product's kind is one of `feluri`", when the product tables exist.
QString filtruFel(bool tabeleProdus, const QString &feluri)
{
    if (!tabeleProdus || feluri.isEmpty())
        return {};
    return QStringLiteral(" AND l.[Cod Produs] NOT IN (SELECT p.[Cod Produs] FROM CoduriProdus p"
                          " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                          " WHERE t.Fel NOT IN (%1))")
        .arg(feluri);
}

}  // namespace

// The date a move counts on is its document's; for a receipt note the day the goods entered the
// depot.
QString miscariDepozit(platform::db::Legatura &legatura, int depozit, QVariantList &valori)
{
    const bool tabeleProdus = tabelExista(legatura, QStringLiteral("CoduriProdus")) &&
                              tabelExista(legatura, QStringLiteral("TipuriProduse"));
    QStringList parti;
    for (const SursaDocumente &s : SurseDocumente) {
        if (!tabelExista(legatura, QLatin1String(s.antet)) || !tabelExista(legatura, QLatin1String(s.linii)))
            continue;
        for (const SemnClase &c : SemneClase) {
            parti << QStringLiteral("SELECT l.[Cod Produs] AS COD, (%1) * coalesce(l.Cantitatea, 0) AS Q,"
                                    " h.[Data Documentului] AS D FROM [%2] h INNER JOIN [%3] l ON l.Document = h.Document"
                                    " WHERE h.Depozit = ? AND h.EC IN (%4)%5")
                         .arg(c.semn)
                         .arg(QLatin1String(s.antet), QLatin1String(s.linii), QLatin1String(c.clase),
                              filtruFel(tabeleProdus, QLatin1String(c.feluri)));
            valori << depozit;
        }
    }
    // Receipt notes give the goods of the invoices they take over (kinds other than 1, which
    // the supplier invoice itself moves).
    if (tabelExista(legatura, QStringLiteral("Cap INTRARI")) && tabelExista(legatura, QStringLiteral("Linii Intrari"))) {
        parti << QStringLiteral("SELECT l.[Cod Produs], coalesce(l.Cantitatea, 0), h.[Data Intrare Gestiune]"
                                " FROM [Cap INTRARI] h INNER JOIN [Linii Intrari] l ON l.IdDocument = h.IdDocument"
                                " WHERE h.Depozit = ?%1")
                     .arg(filtruFel(tabeleProdus, QStringLiteral("0,3,4,7")));
        valori << depozit;
    }
    // Custody notes (70) put their goods into the custody depot they name, their returns (71)
    // take them out of it; the notes' own depot moves by the signs above.
    if (tabelExista(legatura, QStringLiteral("CAP_IESIRI")) && tabelExista(legatura, QStringLiteral("Linii_IESIRI"))) {
        parti << QStringLiteral("SELECT l.[Cod Produs], CASE h.EC WHEN 70 THEN 1 ELSE -1 END * coalesce(l.Cantitatea, 0),"
                                " h.[Data Documentului]"
                                " FROM CAP_IESIRI h INNER JOIN Linii_IESIRI l ON l.Document = h.Document"
                                " WHERE h.DepCust = ? AND h.EC IN (70, 71)%1")
                     .arg(filtruFel(tabeleProdus, QStringLiteral("0,1,3,4,7,8")));
        valori << depozit;
    }
    // Other receipts (Ec 2) give, other issues (Ec 3) take; every product kind.
    if (tabelExista(legatura, QStringLiteral("CapBonConsum")) && tabelExista(legatura, QStringLiteral("LiniiBonC"))) {
        parti << QStringLiteral("SELECT l.[Cod Produs], CASE h.Ec WHEN 2 THEN 1 ELSE -1 END * coalesce(l.Cantitatea, 0), h.Data"
                                " FROM CapBonConsum h INNER JOIN LiniiBonC l ON l.Document = h.IdBonConsum"
                                " WHERE h.Depozit = ?");
        valori << depozit;
    }
    // Transfers take from their depot and give to the receiving one.
    if (tabelExista(legatura, QStringLiteral("CapTransF")) && tabelExista(legatura, QStringLiteral("LiniiTransfer"))) {
        parti << QStringLiteral("SELECT l.[Cod Produs], CASE WHEN h.Depozit = ? THEN -1 ELSE 1 END * coalesce(l.Cantitatea, 0), h.Data"
                                " FROM CapTransF h INNER JOIN LiniiTransfer l ON l.Document = h.IdTransfer"
                                " WHERE h.Depozit = ? OR h.CatreDepozit = ?");
        valori << depozit << depozit << depozit;
    }
    // Stock-takings add their differences (counted less book stock) to their depot.
    if (tabelExista(legatura, QStringLiteral("CapInventar")) && tabelExista(legatura, QStringLiteral("LiniiInv"))) {
        parti << QStringLiteral("SELECT l.[Cod Produs], coalesce(l.Diferente, 0), h.[Data Inventar]"
                                " FROM CapInventar h INNER JOIN LiniiInv l ON l.Document = h.IdInventar"
                                " WHERE h.Depozit = ?");
        valori << depozit;
    }
    // Production notes: the product made enters the note's depot when the note starts, its
    // materials (lines P) leave that depot and its residues (lines R) come into it; operations
    // (O) hold no stock. Every product kind, as the note's own moves and its triggers.
    if (tabelExista(legatura, QStringLiteral("pNp")) && tabelExista(legatura, QStringLiteral("pNpL"))) {
        parti << QStringLiteral("SELECT h.Cod, coalesce(h.Cantitate, 0), h.Data FROM pNp h"
                                " WHERE h.Dep = ? AND coalesce(h.Cod, '') <> ''")
              << QStringLiteral("SELECT l.Cod, CASE upper(l.Tip) WHEN 'P' THEN -1 ELSE 1 END * coalesce(l.Cantitate, 0), h.Data"
                                " FROM pNp h INNER JOIN pNpL l ON l.Id = h.Id"
                                " WHERE h.Dep = ? AND upper(l.Tip) IN ('P', 'R') AND coalesce(l.Cod, '') <> ''");
        valori << depozit << depozit;
    }
    if (parti.isEmpty())
        return {};
    return parti.join(QStringLiteral(" UNION ALL "));
}

namespace {

// Refuses while another live computer has a document open (locked, or its lock given back while
// its lines still hold the stock they moved); the leftovers of the dead ones are cleared, and
// only when nothing refuses, so a refusal writes nothing. With `depozit` (0 for none), only the
// moves open documents have made on that depot's live stock count: those a rebuild of it would
// undo.
void refuzaDacaSuntDocumenteDeschise(platform::db::Legatura &legatura, int depozit = 0)
{
    const QString calculatorul = platform::os::computerName();
    const auto calculatoare =
        depozit == 0 ? calculatoareJudecate(legatura,
                                            QStringLiteral("SELECT ComputerName FROM Lockup WHERE ComputerName <> ?"
                                                           " UNION SELECT ComputerName FROM MiscariDeschise WHERE ComputerName <> ?"),
                                            {calculatorul, calculatorul})
                     : calculatoareJudecate(legatura,
                                            QStringLiteral("SELECT ComputerName FROM MiscariDeschise WHERE ComputerName <> ?"
                                                           " AND Depozit = ?"),
                                            {calculatorul, depozit});
    for (const auto &[calculator, activ] : calculatoare)
        if (activ)
            throw platform::Eroare(EroareDocumenteDeschise,
                                   QStringLiteral("Exista documente deschise pe alte calculatoare. Reveniti dupa inchiderea lor!"),
                                   QStringLiteral("RecalculeazaStocuri"));
    for (const auto &[calculator, activ] : calculatoare)
        curataCalculatorul(legatura, calculator);
}

// The depot's moves, summed per product and statistics period into a table of the session, once
// per depot: its live stock, the rows it lacks and its monthly quantities all read them. A code
// the depot table cannot hold (none, or blanks around it) matches no row and is left out. Codes
// group as the depot's key compares them, so a code typed in another case joins its product.
constexpr const char *Miscari = "MiscariRecalculate";

void pregatesteMiscari(platform::db::Legatura &legatura)
{
    // One left by a run whose failure its caller did not roll back.
    if (platform::db::tabelTemporarExista(legatura, QLatin1String(Miscari)))
        legatura.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(Miscari)));
    legatura.Execute(QStringLiteral("CREATE TEMP TABLE %1 (COD TEXT NOT NULL COLLATE NOCASE, Perioada INTEGER NOT NULL,"
                                    " Q REAL NOT NULL, PRIMARY KEY (COD, Perioada))")
                         .arg(QLatin1String(Miscari)));
}

// The statistics period of a move dated `D` in the fiscal year `?` (four digits, given twice): 1
// to 12 its months, 13 whatever comes after December, 0 what comes before the year (the stock
// January opens with) or has no date.
QString perioadaStatistica()
{
    return QStringLiteral("CASE WHEN m.D IS NULL OR substr(m.D, 1, 4) < ? THEN 0 WHEN substr(m.D, 1, 4) > ? THEN 13"
                          " ELSE CAST(substr(m.D, 6, 2) AS INTEGER) END");
}

void adunaMiscarile(platform::db::Legatura &legatura, int depozit, int an)
{
    legatura.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Miscari)));
    QVariantList valori;
    const QString miscari = miscariDepozit(legatura, depozit, valori);
    if (miscari.isEmpty())
        return;
    const QString anul = QStringLiteral("%1").arg(an, 4, 10, QLatin1Char('0'));
    legatura.Execute(QStringLiteral("INSERT INTO %1 (COD, Perioada, Q) SELECT x.COD, x.P, sum(x.Q) FROM"
                                    " (SELECT m.COD AS COD, %2 AS P, m.Q AS Q FROM (%3) m"
                                    "  WHERE m.COD IS NOT NULL AND m.COD = trim(m.COD)) x"
                                    " GROUP BY x.COD COLLATE NOCASE, x.P")
                         .arg(QLatin1String(Miscari), perioadaStatistica(), miscari),
                     QVariantList{anul, anul} + valori);
    // The statements that read them join by the row counts: PostgreSQL gathers none by itself
    // for a table of the session.
    legatura.Execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(Miscari)));
}

// Holds the depot's live stock against every writer until the transaction ends, before its
// open moves are checked and its moves read: a line's move, a save's trigger, a product's first
// row. On a server the table is locked (rows cannot be: a product without a row yet has none to
// lock); the lock waits for those already writing there to end, plain reads go on, and saves on
// the other depots too. On a folder the write transaction already holds the whole file.
void blocheazaStoculDepozitului(platform::db::Legatura &legatura, int depozit)
{
    if (legatura.motor() != platform::db::Motor::PostgreSQL)
        return;
    legatura.Execute(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(numeTabelStocDepozit(depozit)));
}

// [n].Stoc from the summed moves, [n].C from the supplier orders still to come. Each figure is
// one grouped sum per product joined to its row; a row whose figure stands is not written.
void recalculeazaDepozitul(platform::db::Legatura &legatura, int depozit)
{
    const QString stoc = numeTabelStocDepozit(depozit);
    // Products that have moves but no row yet get one first.
    legatura.Execute(QStringLiteral("INSERT INTO %1 (COD) SELECT DISTINCT m.COD FROM %2 m WHERE true ON CONFLICT DO NOTHING")
                         .arg(stoc, QLatin1String(Miscari)));
    legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = g.Stoc FROM (SELECT s.COD AS COD, coalesce(sum(m.Q), 0) AS Stoc"
                                    " FROM %1 s LEFT JOIN %2 m ON m.COD = s.COD GROUP BY s.COD) g"
                                    " WHERE g.COD = %1.COD AND %1.Stoc <> g.Stoc")
                         .arg(stoc, QLatin1String(Miscari)));
    if (tabelExista(legatura, QStringLiteral("CC")) && tabelExista(legatura, QStringLiteral("CL"))) {
        legatura.Execute(QStringLiteral("UPDATE %1 SET C = g.C FROM (SELECT s.COD AS COD, coalesce(sum(o.Cantitate), 0) AS C"
                                        " FROM %1 s LEFT JOIN (SELECT l.Cod AS Cod, l.Cantitate AS Cantitate FROM CC h"
                                        "  INNER JOIN CL l ON l.Document = h.Document"
                                        "  WHERE h.Ec = 160 AND h.Depozit = ? AND h.Data2 >= ?) o ON o.Cod = s.COD"
                                        " GROUP BY s.COD) g"
                                        " WHERE g.COD = %1.COD AND %1.C <> g.C")
                             .arg(stoc),
                         {depozit, QDate::currentDate().toString(Qt::ISODate)});
    }
}

// The monthly quantities of depot `depozit` in StatisticaProduse, from the summed moves: a period
// opens with the stock the previous one closed with (January with the moves dated before the
// year) and closes with its own moves added. Every product with moves gets all 13 periods, so
// the card labels its months by position; one without moves reads 0 throughout. The figures
// keep six decimals (sums of decimal quantities in binary carry noise in the last places). The
// prices (PretDescarcare, Pump) come from the valuation, not from here: they are kept. A row
// whose figures stand is not written.
void recalculeazaStatistica(platform::db::Legatura &legatura, int depozit)
{
    const QString miscari = QLatin1String(Miscari);
    legatura.Execute(QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = 0, [Stoc Cantitativ] = 0"
                                    " WHERE IdDepozit = ?"
                                    " AND (coalesce([SI Luna Cantitativ], 1) <> 0 OR coalesce([Stoc Cantitativ], 1) <> 0)"
                                    " AND NOT EXISTS (SELECT 1 FROM %1 m WHERE m.COD = StatisticaProduse.[Cod Produs])")
                         .arg(miscari),
                     {depozit});
    // The periods a product with moves has no row for yet, then every period's figures.
    legatura.Execute(QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ],"
                                    " [Stoc Cantitativ], PretDescarcare, Pump)"
                                    " SELECT p.COD, l.column1, CAST(? AS INTEGER), 0, 0, 0, 0"
                                    " FROM (SELECT DISTINCT m.COD AS COD FROM %1 m) p CROSS JOIN (%2) l"
                                    " WHERE NOT EXISTS (SELECT 1 FROM StatisticaProduse s"
                                    "  WHERE s.[Cod Produs] = p.COD AND s.IdDepozit = ? AND s.Luna = l.column1)"
                                    " ON CONFLICT DO NOTHING")
                         .arg(miscari, schema::perioadeStatistica()),
                     {depozit, depozit});
    legatura.Execute(
        QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = g.SI, [Stoc Cantitativ] = g.SF FROM"
                       " (SELECT m.COD AS COD, l.column1 AS Luna,"
                       "  round(sum(CASE WHEN m.Perioada < l.column1 THEN m.Q ELSE 0 END), 6) + 0 AS SI,"
                       "  round(sum(CASE WHEN m.Perioada <= l.column1 THEN m.Q ELSE 0 END), 6) + 0 AS SF"
                       "  FROM %1 m CROSS JOIN (%2) l GROUP BY m.COD, l.column1) g"
                       " WHERE StatisticaProduse.IdDepozit = ? AND StatisticaProduse.[Cod Produs] = g.COD"
                       " AND StatisticaProduse.Luna = g.Luna"
                       " AND (StatisticaProduse.[SI Luna Cantitativ] IS DISTINCT FROM g.SI"
                       "  OR StatisticaProduse.[Stoc Cantitativ] IS DISTINCT FROM g.SF)")
            .arg(miscari, schema::perioadeStatistica()),
        {depozit});
}

}  // namespace

void recalculeazaStocurile(platform::db::Legatura &legatura, int tip)
{
    if (tip != 0 && tip != 1)
        refuzaParametri(QStringLiteral("RecalculeazaStocuri"), QStringLiteral("Tip %1").arg(tip));
    // Without a caller's transaction the check and each depot are a transaction of their own:
    // a depot's stock rows are locked only while that depot is rebuilt, so the saves on a depot
    // already done go on while the next ones are. A rebuild stopped half-way leaves the depots
    // done rebuilt, each whole, and the others as they were.
    const bool inParti = !legatura.inTransaction();
    auto parte = [&](const std::function<void()> &fa) {
        if (!inParti) {
            fa();
            return;
        }
        platform::db::Tranzactie t(legatura, platform::db::FelScriere::Administrare);
        fa();
        t.commit();
    };
    parte([&] { refuzaDacaSuntDocumenteDeschise(legatura); });
    QList<int> depozite;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT Depozit FROM Depozite ORDER BY Depozit")); !rs->Eof();
         rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    const bool statistica = tip == 1 && tabelExista(legatura, QStringLiteral("StatisticaProduse"));
    const int an = anulBazei(legatura);
    pregatesteMiscari(legatura);
    for (int depozit : depozite) {
        if (!depozitValid(depozit))
            continue;
        const bool areTabel = tabelExista(legatura, QString::number(depozit));
        if (!areTabel && !statistica)
            continue;
        if (inainteDeDepozit())
            inainteDeDepozit()(depozit);
        parte([&] {
            // Checked again here, under the hold: a document opened since the first check may
            // have moved this depot, and its move would be undone by the sum of the stored ones.
            if (areTabel) {
                blocheazaStoculDepozitului(legatura, depozit);
                refuzaDacaSuntDocumenteDeschise(legatura, depozit);
            }
            adunaMiscarile(legatura, depozit, an);
            if (areTabel)
                recalculeazaDepozitul(legatura, depozit);
            if (statistica)
                recalculeazaStatistica(legatura, depozit);
            if (dupaDepozit())
                dupaDepozit()(depozit);
        });
    }
    legatura.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(Miscari)));
}

std::function<void(int)> &dupaDepozit()
{
    static std::function<void(int)> pas;
    return pas;
}

std::function<void(int)> &inainteDeDepozit()
{
    static std::function<void(int)> pas;
    return pas;
}

void RecalculeazaStocuri(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("RecalculeazaStocuri"), {{QStringLiteral("Tip"), TipParametru::Intreg}},
                       parametri);
    recalculeazaStocurile(legatura, apel.intreg(QStringLiteral("Tip")));
}

}  // namespace server
