#include "server/proc_start_sterge.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/depozite.h"
#include "server/perioade.h"
#include "server/proc_start_numerotare.h"
#include "server/proc_retragerestoc.h"

namespace server {

namespace {

// Where a class's header and lines live, and how its lines moved the stock of its own depot
// when they were entered: -1 taken, +1 given, 0 no move. Deleting the document undoes that move.
struct ClasaStearsa {
    QString antet;
    QString cheie;       // key column of the header
    QString linii;       // lines table ("" when the class's lines table is not in this schema)
    QString cheieLinii;  // its column naming the header
    QString cantitate;   // its quantity column
    QString produs;      // its product column
    int semn = 0;
    QString feluri;      // product kinds moved, "" for every kind
};

ClasaStearsa tabele(const char *antet, const char *cheie, const char *linii, const char *cheieLinii)
{
    ClasaStearsa c;
    c.antet = QLatin1String(antet);
    c.cheie = QLatin1String(cheie);
    c.linii = QLatin1String(linii);
    c.cheieLinii = QLatin1String(cheieLinii);
    c.cantitate = QStringLiteral("Cantitatea");
    c.produs = QStringLiteral("[Cod Produs]");
    return c;
}

const QString TotiStocabilii = QStringLiteral("0,1,3,4,7,8");

bool intre(int ec, int de, int pana) { return ec >= de && ec <= pana; }

// The sign table of stock entry, per class, as the line grids apply it.
void puneSemnul(ClasaStearsa &c, int ec)
{
    switch (ec) {
    case 5: case 7: case 9: case 70: case 72: case 74:
        c.semn = -1; c.feluri = TotiStocabilii; break;
    // A custody return books against the custody alone: its lines gave the depot nothing.
    case 6: case 8: case 10: case 71:
        c.semn = 1; c.feluri = TotiStocabilii; break;
    case 56: case 58: case 60: case 81:
        c.semn = -1; c.feluri = QStringLiteral("0,1,3,4,7"); break;
    case 55: case 57: case 59: case 80: case 84:
        c.semn = 1; c.feluri = QStringLiteral("1"); break;
    case 13: case 77: case 79: case 88:
        c.semn = -1; c.feluri = TotiStocabilii; break;
    case 78:
        c.semn = 1; c.feluri = TotiStocabilii; break;
    case 2:
        c.semn = 1; break;
    case 3: case 4:
        c.semn = -1; break;
    default:
        c.semn = 0; break;
    }
}

using platform::db::tabelExista;

// The class's tables for the operation; a class the operation does not delete is refused.
ClasaStearsa clasa(int operatie, int ec)
{
    ClasaStearsa c;
    const bool furnizor = operatie == 11;
    if (ec == 2 || ec == 3) {
        c = tabele("CapBonConsum", "IdBonConsum", "LiniiBonC", "Document");
    } else if (ec == 4) {
        c = tabele("CapTransF", "IdTransfer", "LiniiTransfer", "Document");
    } else if (ec == 13 || ec == 63 || intre(ec, 77, 79) || intre(ec, 87, 89)) {
        c = tabele("CapDocIntE", "Document", "[Linii DocIntE]", "Document");
    } else if (furnizor && (intre(ec, 55, 62) || intre(ec, 80, 86))) {
        c = tabele("CapDocInt", "Document", "[Linii DocInt]", "Document");
    } else if (!furnizor && (intre(ec, 5, 12) || intre(ec, 70, 76))) {
        c = tabele("CAP_IESIRI", "Document", "Linii_IESIRI", "Document");
    } else {
        // Not a deletion this operation runs (a client class sent as supplier-side, or a
        // class without stored headers here).
        throw platform::Eroare(EroareOperatieIndisponibila,
                               QStringLiteral("Operatiunea %1 a procedurii Start nu este disponibila pentru clasa %2")
                                   .arg(operatie)
                                   .arg(ec),
                               QStringLiteral("Start"));
    }
    puneSemnul(c, ec);
    return c;
}

QString faraParanteze(QString nume) { return nume.remove(u'[').remove(u']'); }

// A product's kind (TipuriProduse.Fel through its type) decides whether its lines moved
// stock; a product whose kind is not known counts, as the line grids moved it.
QString filtruFeluri(platform::db::Legatura &legatura, const ClasaStearsa &c)
{
    if (c.feluri.isEmpty() || !tabelExista(legatura, QStringLiteral("CoduriProdus")) ||
        !tabelExista(legatura, QStringLiteral("TipuriProduse")))
        return QString();
    return QStringLiteral(" AND l.%1 NOT IN (SELECT p.[Cod Produs] FROM CoduriProdus p"
                          " INNER JOIN TipuriProduse t ON t.[Tip Produs] = p.[Tip Produs]"
                          " WHERE t.Fel NOT IN (%2))")
        .arg(c.produs, c.feluri);
}

// True when the depot no longer holds, free, what the document's lines put into it: the goods
// have been issued since, and taking them back would leave the depot below nothing.
bool lipsesteDinDepozit(platform::db::Legatura &legatura, const ClasaStearsa &c, const QString &document,
                        int depozit, const QString &filtruFel)
{
    if (!depozitValid(depozit) || !tabelExista(legatura, faraParanteze(numeTabelStocDepozit(depozit))))
        return false;
    // By product code, as every save locks the depot's stock rows (see platform/db/scriere.h).
    auto rs = legatura.Execute(QStringLiteral("SELECT l.%1, sum(l.%2) FROM %3 l WHERE l.%4 = ?%5 GROUP BY l.%1"
                                              " ORDER BY l.%1 COLLATE NOCASE")
                                   .arg(c.produs, c.cantitate, c.linii, c.cheieLinii, filtruFel),
                               {document});
    for (; !rs->Eof(); rs->MoveNext())
        if (retragereNeacoperita(legatura, depozit, rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble()))
            return true;
    return false;
}

// Whether deleting would take back stock already used: what a receipt or a return gave its own
// depot, and what a transfer or a custody note gave the depot it went to (its lines' delete
// takes it from there).
bool stoculAFostFolosit(platform::db::Legatura &legatura, const ClasaStearsa &c, const QString &document,
                        int depozit)
{
    if (c.linii.isEmpty() || !tabelExista(legatura, faraParanteze(c.linii)))
        return false;
    if (c.semn > 0 && lipsesteDinDepozit(legatura, c, document, depozit, filtruFeluri(legatura, c)))
        return true;
    if (c.antet == QLatin1String("CapTransF")) {
        auto rs = legatura.Execute(QStringLiteral("SELECT CatreDepozit FROM CapTransF WHERE IdTransfer = ?"), {document});
        const int destinatie = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
        rs->Close();
        if (lipsesteDinDepozit(legatura, c, document, destinatie, QString()))
            return true;
    }
    // A custody note put its goods into the custody depot as well (server/depozite.h); its
    // lines' delete takes them back from there.
    if (c.antet == QLatin1String("CAP_IESIRI")) {
        auto rs = legatura.Execute(QStringLiteral("SELECT DepCust FROM CAP_IESIRI WHERE Document = ? AND EC = 70"), {document});
        const int custodie = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
        rs->Close();
        if (lipsesteDinDepozit(legatura, c, document, custodie, filtruFeluri(legatura, c)))
            return true;
    }
    return false;
}

// Gives back what the document's lines took from its depot, or takes back what they gave.
void anuleazaMiscarileDeStoc(platform::db::Legatura &legatura, const ClasaStearsa &c, const QString &document,
                             int depozit)
{
    if (c.semn == 0 || c.linii.isEmpty() || !depozitValid(depozit) || !tabelExista(legatura, faraParanteze(c.linii)))
        return;
    const QString stoc = numeTabelStocDepozit(depozit);
    if (!tabelExista(legatura, faraParanteze(stoc)))
        return;
    const QString filtruFel = filtruFeluri(legatura, c);
    // Deleting undoes the entry move: what was taken (-1) comes back, what was given (+1) goes.
    const int inapoi = -c.semn;
    legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = Stoc + (%2) * (SELECT coalesce(sum(l.%3), 0) FROM %4 l"
                                    " WHERE l.%5 = ? AND l.%6 = %1.COD%7)"
                                    " WHERE COD IN (SELECT l.%6 FROM %4 l WHERE l.%5 = ?)")
                         .arg(stoc)
                         .arg(inapoi)
                         .arg(c.cantitate, c.linii, c.cheieLinii, c.produs, filtruFel),
                     {document, document});
}

bool refuzatDeStare(platform::db::Legatura &legatura, const ClasaStearsa &c, const QString &document)
{
    const bool areTransfer = c.antet == QLatin1String("CapDocInt") || c.antet == QLatin1String("CapDocIntE");
    const bool areEc = c.antet != QLatin1String("CapTransF");
    const QString sql =
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND (coalesce(Validat, 0) <> 0%3%4)")
            .arg(c.antet, c.cheie,
                 areTransfer ? QStringLiteral(" OR upper(Transferat) IN ('T', 'R')") : QString(),
                 areEc ? QStringLiteral(" OR EC IN (7, 8, 57, 58)") : QString());
    return legatura.Execute(sql, {document})->Fields(0).Value().toInt() > 0;
}

// Another document pays this one (its own cash receipt aside).
bool platitDeAltul(platform::db::Legatura &legatura, const ClasaStearsa &c, const QString &document)
{
    if (c.antet == QLatin1String("CAP_IESIRI")) {
        auto rs = legatura.Execute(QStringLiteral("SELECT count(*) FROM IncasariDefalcate WHERE NrDocumentIncasat = ?"
                                                  " AND NrDocumentIncasare IS DISTINCT FROM (SELECT ChitantaId FROM CAP_IESIRI"
                                                  " WHERE Document = ?)"),
                                   {document, document});
        return rs->Fields(0).Value().toInt() > 0;
    }
    if (c.antet == QLatin1String("CapDocInt") || c.antet == QLatin1String("CapDocIntE")) {
        auto rs = legatura.Execute(QStringLiteral("SELECT (SELECT count(*) FROM PlatiDefalcate WHERE NrDocumentPlatit = ?)"
                                                  " + (SELECT count(*) FROM IncasariDefalcate WHERE NrDocumentIncasat = ?)"),
                                   {document, document});
        return rs->Fields(0).Value().toInt() > 0;
    }
    return false;
}

}  // namespace

int stergeDocumentStocat(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                         int operatie)
{
    const QString document = apel.cheie(QStringLiteral("Document"));
    if (document.isEmpty())
        refuzaCheieLipsa(QStringLiteral("Start"), QStringLiteral("Document"));
    const int ec = apel.intreg(QStringLiteral("ec"));

    // A key in use on another computer is not touched, whatever it names.
    switch (blocheaza(legatura, document, apel.intreg(QStringLiteral("Dep")), QString(), calculator)) {
    case RezultatBlocare::Ocupata:
        return 7;
    case RezultatBlocare::Expirata:
        return 1;
    case RezultatBlocare::Acordata:
        break;
    }
    // An error from here on rolls the call back, the lock just taken included.
    const ClasaStearsa c = clasa(operatie, ec);
    // What the deletion writes is dated in its header's period, and its own cash receipt's in
    // the receipts': those first, before the series row and the stock rows (server/perioade.h).
    schema::blocheazaPerioadaDocumentuluiStocat(legatura, c.antet, document);
    if (c.antet == QLatin1String("CAP_IESIRI") && tabelExista(legatura, QStringLiteral("CapIncasari")))
        schema::blocheazaPerioadaDocumentuluiStocat(
            legatura, QStringLiteral("CapIncasari"),
            legatura.Execute(QStringLiteral("SELECT (SELECT ChitantaId FROM CAP_IESIRI WHERE Document = ?)"), {document})
                ->Fields(0).Value().toString().trimmed());

    // A refusal leaves no lock of ours behind; the computer's Crashed row stays for the caller's
    // release.
    auto elibereaza = [&] {
        legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                         {document, calculator});
    };
    auto antet = legatura.Execute(QStringLiteral("SELECT Depozit FROM %1 WHERE %2 = ?").arg(c.antet, c.cheie), {document});
    if (antet->Eof()) {
        elibereaza();
        return 0;   // already gone: nothing to do
    }
    const int depozit = antet->Fields(0).Value().toInt();
    antet->Close();

    if (refuzatDeStare(legatura, c, document)) {
        elibereaza();
        return 7;
    }
    if (platitDeAltul(legatura, c, document)) {
        elibereaza();
        return 11;
    }
    // A client-side document numbered from a series: only the series' last number may go, so
    // the series never has a gap; the series then steps back to the number before it. Both are
    // decided under the series row's lock (serieaDocumentului), taken before the stock rows.
    NumarDinSerie serie;
    if (operatie == 12 && c.antet != QLatin1String("CapDocInt")) {
        serie = serieaDocumentului(legatura, c.antet, c.cheie, document);
        if (serie.idSerie != 0 && serie.numar != serie.curent) {
            elibereaza();
            return 9;
        }
    }

    // Goods the document brought in that have gone out since cannot be taken back: the delete
    // is refused rather than leave that depot's stock below zero.
    if (stoculAFostFolosit(legatura, c, document, depozit)) {
        elibereaza();
        return 7;
    }

    anuleazaMiscarileDeStoc(legatura, c, document, depozit);

    // An invoice made from delivery notes gives the notes back their "not invoiced" class.
    if (c.antet == QLatin1String("CapDocInt") && (ec == 61 || ec == 62))
        legatura.Execute(QStringLiteral("UPDATE CapDocInt SET EC = EC - 2 WHERE EC IN (57, 58)"
                                        " AND Document IN (SELECT DocP FROM RelatedF WHERE DocT = ?)"),
                         {document});
    if (c.antet == QLatin1String("CAP_IESIRI") && (ec == 11 || ec == 12))
        legatura.Execute(QStringLiteral("UPDATE CAP_IESIRI SET EC = EC - 2 WHERE EC IN (7, 8)"
                                        " AND Document IN (SELECT DocP FROM RelatedF WHERE DocT = ?)"),
                         {document});
    if (c.antet == QLatin1String("CapDocInt") || c.antet == QLatin1String("CAP_IESIRI"))
        legatura.Execute(QStringLiteral("DELETE FROM RelatedF WHERE DocT = ?"), {document});

    // A client document's own cash receipt goes with it, with its allocation rows.
    if (c.antet == QLatin1String("CAP_IESIRI") && tabelExista(legatura, QStringLiteral("CapIncasari"))) {
        auto rs = legatura.Execute(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = ?"), {document});
        const QString chitanta = rs->Eof() ? QString() : rs->Fields(0).Value().toString().trimmed();
        rs->Close();
        if (!chitanta.isEmpty()) {
            legatura.Execute(QStringLiteral("DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = ?"), {chitanta});
            legatura.Execute(QStringLiteral("DELETE FROM CapIncasari WHERE Document = ?"), {chitanta});
        }
    }

    legatura.Execute(QStringLiteral("DELETE FROM Prod WHERE Document = ?"), {document});
    if (tabelExista(legatura, faraParanteze(c.linii)))
        legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.linii, c.cheieLinii), {document});
    legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.antet, c.cheie), {document});
    if (serie.idSerie != 0)
        daSeriaInapoi(legatura, serie);

    // The computer's heartbeat row stays (the caller's release deletes it); the key's lock goes.
    elibereaza();
    inregistreazaCalculatorul(legatura, calculator);
    apel.puneIesire(QStringLiteral("IntoarceDocument"), document);
    return 0;
}

}  // namespace server
