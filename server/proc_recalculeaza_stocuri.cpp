#include "server/proc_recalculeaza_stocuri.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/depozite.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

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

// One SELECT of (COD, Q, D) rows for depot `?`: the product, its signed quantity and the date
// the move counts on (the document's; for a receipt note the day the goods entered the depot).
// The values list gets the depot once per "?" in order.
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

// Refuses while another live computer has a document open (locked, or its lock given back while
// its lines still hold the stock they moved); the leftovers of the dead ones are cleared, and
// only when nothing refuses, so a refusal writes nothing.
void refuzaDacaSuntDocumenteDeschise(platform::db::Legatura &legatura)
{
    QStringList morti;
    const QString calculatorul = platform::os::computerName();
    for (auto rs = legatura.Execute(QStringLiteral("SELECT ComputerName FROM Lockup WHERE ComputerName <> ?"
                                                   " UNION SELECT ComputerName FROM MiscariDeschise WHERE ComputerName <> ?"),
                                    {calculatorul, calculatorul});
         !rs->Eof(); rs->MoveNext()) {
        const QString calculator = rs->Fields(0).Value().toString();
        if (calculatorActiv(legatura, calculator))
            throw platform::Eroare(EroareDocumenteDeschise,
                                   QStringLiteral("Exista documente deschise pe alte calculatoare. Reveniti dupa inchiderea lor!"),
                                   QStringLiteral("RecalculeazaStocuri"));
        morti << calculator;
    }
    for (const QString &calculator : morti)
        curataCalculatorul(legatura, calculator);
}

void recalculeazaDepozitul(platform::db::Legatura &legatura, int depozit)
{
    const QString stoc = numeTabelStocDepozit(depozit);
    QVariantList valori;
    const QString miscari = miscariDepozit(legatura, depozit, valori);
    if (!miscari.isEmpty()) {
        // Products that have lines but no row yet get one first; a code the depot table cannot
        // hold (none, or blanks around it) gets no row and is not counted.
        legatura.Execute(QStringLiteral("INSERT INTO %1 (COD) SELECT DISTINCT m.COD FROM (%2) m"
                                        " WHERE m.COD IS NOT NULL AND m.COD = trim(m.COD) ON CONFLICT DO NOTHING")
                             .arg(stoc, miscari),
                         valori);
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = coalesce((SELECT sum(m.Q) FROM (%2) m WHERE m.COD = %1.COD), 0)")
                             .arg(stoc, miscari),
                         valori);
    } else {
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = 0").arg(stoc));
    }
    if (tabelExista(legatura, QStringLiteral("CC")) && tabelExista(legatura, QStringLiteral("CL"))) {
        legatura.Execute(QStringLiteral("UPDATE %1 SET C = coalesce((SELECT sum(l.Cantitate) FROM CC h"
                                        " INNER JOIN CL l ON l.Document = h.Document"
                                        " WHERE h.Ec = 160 AND h.Depozit = ? AND h.Data2 >= ? AND l.Cod = %1.COD), 0)")
                             .arg(stoc),
                         {depozit, QDate::currentDate().toString(Qt::ISODate)});
    }
}

// The statistics period of a month "yyyy-MM" in the fiscal year `an`: 1 to 12 its months, 13
// whatever comes after December. A move dated before the year is part of the stock January
// opens with: period 0.
int perioadaStatistica(const QString &luna, int an)
{
    const int anul = luna.left(4).toInt();
    if (luna.size() < 7 || anul < an)
        return 0;
    if (anul > an)
        return 13;
    return std::clamp(luna.mid(5, 2).toInt(), 1, 12);
}

// The monthly quantities of depot `depozit` in StatisticaProduse, from the same moves as its live
// stock: a period opens with the stock the previous one closed with (January with the moves
// dated before the year) and closes with its own moves added. Every product with moves gets all
// 13 periods, so the card labels its months by position; one without moves reads 0 throughout.
// The prices (PretDescarcare, Pump) come from the valuation, not from here: they are kept.
void recalculeazaStatistica(platform::db::Legatura &legatura, int depozit, int an)
{
    legatura.Execute(QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = 0, [Stoc Cantitativ] = 0"
                                    " WHERE IdDepozit = ?"),
                     {depozit});
    QVariantList valori;
    const QString miscari = miscariDepozit(legatura, depozit, valori);
    if (miscari.isEmpty())
        return;
    struct Produs {
        QString cod;
        std::array<double, 14> net{};   // by period, 0 the moves before the year
    };
    // Codes compare without regard to case, as the tables compare them.
    QHash<QString, Produs> produse;
    QStringList ordine;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT m.COD, substr(m.D, 1, 7), sum(m.Q) FROM (%1) m"
                                                   " WHERE m.COD IS NOT NULL AND m.COD = trim(m.COD)"
                                                   " GROUP BY m.COD, substr(m.D, 1, 7)")
                                        .arg(miscari),
                                    valori);
         !rs->Eof(); rs->MoveNext()) {
        const QString cod = rs->Fields(0).Value().toString();
        const QString cheie = cod.toUpper();
        if (!produse.contains(cheie)) {
            produse.insert(cheie, Produs{cod, {}});
            ordine << cheie;
        }
        produse[cheie].net[perioadaStatistica(rs->Fields(1).Value().toString(), an)] += rs->Fields(2).Value().toDouble();
    }
    // Sums of decimal quantities in binary carry noise in the last places; the figures keep six.
    auto curat = [](double x) { return std::round(x * 1e6) / 1e6 + 0.0; };
    const QString scrie = QStringLiteral(
        "INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ], [Stoc Cantitativ],"
        " PretDescarcare, Pump) VALUES (?, ?, ?, ?, ?, 0, 0)"
        " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET"
        " [SI Luna Cantitativ] = excluded.[SI Luna Cantitativ], [Stoc Cantitativ] = excluded.[Stoc Cantitativ]");
    for (const QString &cheie : ordine) {
        const Produs &p = produse[cheie];
        double stoc = p.net[0];
        for (int luna = 1; luna <= 13; ++luna) {
            const double initial = stoc;
            stoc += p.net[luna];
            legatura.Execute(scrie, {p.cod, luna, depozit, curat(initial), curat(stoc)});
        }
    }
}

}  // namespace

void recalculeazaStocurile(platform::db::Legatura &legatura, int tip)
{
    if (tip != 0 && tip != 1)
        refuzaParametri(QStringLiteral("RecalculeazaStocuri"), QStringLiteral("Tip %1").arg(tip));
    refuzaDacaSuntDocumenteDeschise(legatura);
    QList<int> depozite;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT Depozit FROM Depozite ORDER BY Depozit")); !rs->Eof();
         rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    const bool statistica = tip == 1 && tabelExista(legatura, QStringLiteral("StatisticaProduse"));
    const int an = anulBazei(legatura);
    for (int depozit : depozite) {
        if (!depozitValid(depozit))
            continue;
        if (tabelExista(legatura, QString::number(depozit)))
            recalculeazaDepozitul(legatura, depozit);
        if (statistica)
            recalculeazaStatistica(legatura, depozit, an);
    }
}

void RecalculeazaStocuri(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("RecalculeazaStocuri"), {{QStringLiteral("Tip"), TipParametru::Intreg}},
                       parametri);
    recalculeazaStocurile(legatura, apel.intreg(QStringLiteral("Tip")));
}

}  // namespace server
