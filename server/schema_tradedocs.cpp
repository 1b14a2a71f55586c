// Group 5, the trade documents: the text lines every document kind shares, the cost-centre rows
// of a document, partner balance corrections, price lists with their currencies, and the views
// the trade editor's product lists read (last purchase date, custody and consignment still to
// invoice). It also gives the header tables their full delete triggers, now that every child
// they name exists.
#include "server/depozite.h"
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

// Currencies of price lists and orders with their rate in lei. The order and price-list queries
// join it, so it always holds the lei themselves.
void tabelLpVal(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS LpVal ("
                       " Valuta TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Valuta")) +
            QStringLiteral(","
                           " Curs REAL NOT NULL CHECK (Curs > 0))"),
        QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('ROL', 1) ON CONFLICT DO NOTHING"),
    });
}

namespace {

void tabele(const QSqlDatabase &db)
{
    tabelLpVal(db);
    executaToate(db, {
        // Free-text lines of any document (trade, currency, stock). Goods lines and text lines
        // share one numbering, so Crt is unique per document across both. No foreign key: the
        // header may be in any of several tables; their delete triggers remove these rows.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Linii_Text] ("
                       " Document TEXT NOT NULL COLLATE NOCASE ") + checkCheieDocument(QStringLiteral("Document")) +
            QStringLiteral(","
                           " Crt INTEGER NOT NULL,"
                           " [Text] TEXT,"
                           " UNIQUE (Document, Crt))"),

        // One row per document that has cost-centre rows (trade documents, accounting notes,
        // production notes: no foreign key for the same reason as above).
        QStringLiteral("CREATE TABLE IF NOT EXISTS yC3 ("
                       " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") +
            checkCheieDocument(QStringLiteral("Document")) +
            QStringLiteral(","
                           " Data TEXT ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(","
                           " Cod TEXT COLLATE NOCASE,"
                           " Denumire TEXT,"
                           " Ec INTEGER,"
                           " Cont TEXT COLLATE NOCASE)"),
        // The centre amounts belong to their yC3 row: a save that deletes that row to rewrite
        // the document counts on them going with it. The same centre row twice for one line is
        // refused rather than counted twice.
        QStringLiteral("CREATE TABLE IF NOT EXISTS YCR ("
                       " Document TEXT NOT NULL COLLATE NOCASE REFERENCES yC3 (Document) ON DELETE CASCADE,"
                       " CrtD INTEGER,"
                       " CodD TEXT COLLATE NOCASE,"
                       " DenumireD TEXT,"
                       " Crt INTEGER,"
                       " CodC TEXT COLLATE NOCASE,"
                       " Valoare REAL NOT NULL DEFAULT 0,"
                       " Tip INTEGER NOT NULL DEFAULT 0 CHECK (Tip IN (0, 1)),"
                       " Cont TEXT COLLATE NOCASE,"
                       " UNIQUE (Document, CrtD, Crt, Tip))"),

        // Partner balance corrections (classes 200-203), several lines per key.
        QStringLiteral("CREATE TABLE IF NOT EXISTS LiniiCorectii ("
                       " Id INTEGER PRIMARY KEY,"
                       " Document TEXT NOT NULL COLLATE NOCASE ") + checkCheieDocument(QStringLiteral("Document")) +
            QStringLiteral(","
                           " Crt INTEGER,"
                           " Data TEXT ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(","
                           " [Cod Tert] TEXT COLLATE NOCASE,"
                           " DenumireTert TEXT,"
                           " Valoare REAL NOT NULL DEFAULT 0,"
                           " [Curs Valutar] REAL NOT NULL DEFAULT 1 CHECK ([Curs Valutar] > 0),"
                           " [Tip Valuta] TEXT COLLATE NOCASE,"
                           " EC INTEGER CHECK (EC BETWEEN 200 AND 203),"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " Cont TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LiniiCorectii_Document ON LiniiCorectii (Document)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LiniiCorectii_EC_Data ON LiniiCorectii (EC, Data)"),
        // The treasury list's order of the corrections (lines equal in date and partner by their
        // key), read in order, with every column the list shows and filters on: its first page
        // comes from the index alone (see the payments' list indexes). It replaces the indexes
        // of the order alone.
        QStringLiteral("DROP INDEX IF EXISTS LiniiCorectii_Data_Tert"),
        QStringLiteral("DROP INDEX IF EXISTS LiniiCorectii_Data_Tert_Id"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LiniiCorectii_Lista ON LiniiCorectii (Data, [Cod Tert], Id, Document,"
                       " DenumireTert, Valoare, [Curs Valutar], [Tip Valuta], EC, Validat)"),
        // Validated rows are shown, never removed.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_LiniiCorectii_valid_bd"),
        QStringLiteral("CREATE TRIGGER trg_LiniiCorectii_valid_bd BEFORE DELETE ON LiniiCorectii"
                       " WHEN old.Validat <> 0 BEGIN"
                       " SELECT RAISE(ABORT, 'Document validat, stergere imposibila !'); END"),

        // Price lists ("LP n"); the first four columns are read by position.
        QStringLiteral("CREATE TABLE IF NOT EXISTS LP ("
                       " Lp TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument(QStringLiteral("Lp")) +
            QStringLiteral(","
                           " Denumire TEXT,"
                           " VDL TEXT ") + checkData(QStringLiteral("VDL")) +
            QStringLiteral(","
                           " VPL TEXT ") + checkData(QStringLiteral("VPL")) +
            QStringLiteral(")"),
        // The price lists' browser lists them by end of validity, start, number: read in that
        // order, its first page comes without sorting every list first.
        QStringLiteral("CREATE INDEX IF NOT EXISTS LP_Lista ON LP (VPL, VDL, Lp)"),
        // A list's lines go with it: a new list may take a deleted list's number, and the old
        // lines must not join it.
        QStringLiteral("CREATE TABLE IF NOT EXISTS LPL ("
                       " Lp TEXT NOT NULL COLLATE NOCASE REFERENCES LP (Lp) ON DELETE CASCADE,"
                       " Cod TEXT COLLATE NOCASE,"
                       " Denumire TEXT,"
                       " Pret REAL NOT NULL DEFAULT 0,"
                       " Valuta TEXT COLLATE NOCASE REFERENCES LpVal (Valuta),"
                       " Crt INTEGER NOT NULL,"
                       " UNIQUE (Lp, Crt))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LPL_Cod ON LPL (Cod)"),
        // A line stored without a currency found no rate in LpVal, so every order and invoice
        // reading its list priced the product 0; its price was typed in lei, the list's first
        // currency, which the screen now gives such a line.
        QStringLiteral("UPDATE LPL SET Valuta = 'ROL' WHERE Valuta IS NULL"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Linii_IESIRI_Cod ON Linii_IESIRI ([Cod Produs])"),
    });
    // The price lists' browser's header-click sorts (the number's own is the key's index).
    executaToate(db, indexuriSortare(QStringLiteral("LP"), QStringLiteral("LP"), {}, QStringLiteral("Lp"),
                                     {{"Denumire", "Denumire"}, {"VDL", "VDL", true}, {"VPL", "VPL", true}}));
}

// Deleting a header removes every row that hangs on its key. The lines of a client document go
// first, so that anything reacting to them still sees the header. Each trigger is made again
// whenever the schema is applied, so a later group naming more children replaces it whole.
void declansatoareAntete(const QSqlDatabase &db)
{
    const QString comune = QStringLiteral(" DELETE FROM [Linii_Text] WHERE Document = old.%1;"
                                          " DELETE FROM yC3 WHERE Document = old.%1;");
    const QString document = QStringLiteral("Document");
    executaToate(db, {
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CAP_IESIRI_bd"),
        QStringLiteral("CREATE TRIGGER trg_CAP_IESIRI_bd BEFORE DELETE ON CAP_IESIRI BEGIN"
                       " DELETE FROM Linii_IESIRI WHERE Document = old.Document;") +
            comune.arg(document) +
            QStringLiteral(" DELETE FROM Prod WHERE Document = old.Document;"
                           " DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = old.Document;"
                           " DELETE FROM RelatedF WHERE DocT = old.Document;"
                           " END"),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapDocInt_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapDocInt_bd BEFORE DELETE ON CapDocInt BEGIN") + comune.arg(document) +
            QStringLiteral(" DELETE FROM Prod WHERE Document = old.Document;"
                           " DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = old.Document;"
                           " DELETE FROM RelatedF WHERE DocT = old.Document;"
                           " END"),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapDocIntE_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapDocIntE_bd BEFORE DELETE ON CapDocIntE BEGIN") + comune.arg(document) +
            QStringLiteral(" DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = old.Document;"
                           " DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = old.Document;"
                           " END"),
        // A note's lines go before it, so the depot's stock triggers still find its depot.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapIntrari_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapIntrari_bd BEFORE DELETE ON [Cap INTRARI] BEGIN"
                       " DELETE FROM [Linii Intrari] WHERE IdDocument = old.IdDocument; END"),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapBonConsum_text_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapBonConsum_text_bd BEFORE DELETE ON CapBonConsum BEGIN"
                       " DELETE FROM [Linii_Text] WHERE Document = old.IdBonConsum; END"),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapTransF_text_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapTransF_text_bd BEFORE DELETE ON CapTransF BEGIN"
                       " DELETE FROM [Linii_Text] WHERE Document = old.IdTransfer; END"),
    });
}

// What is left to invoice of goods given in custody (per client, custody depot and product) and
// of goods received on consignment (per supplier and product). The lines being entered live in
// Prod until their document is saved; a document with Prod rows is counted by them alone, so
// a stored document being changed is not counted twice.
void vederi(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("DROP VIEW IF EXISTS LastPrice"),
        QStringLiteral("CREATE VIEW LastPrice AS"
                       " SELECT l.[Cod Produs] AS [Cod Produs], max(c.[Data Documentului]) AS DataMax"
                       " FROM [Linii DocInt] l JOIN CapDocInt c ON c.Document = l.Document"
                       " WHERE c.EC IN (55, 57, 59, 61, 80, 82, 84)"
                       " GROUP BY l.[Cod Produs]"),

        QStringLiteral("DROP VIEW IF EXISTS Custodie"),
        QStringLiteral(
            "CREATE VIEW Custodie AS"
            " WITH salvate AS ("
            "  SELECT h.EC AS Ec, h.Client AS Tert, CASE WHEN h.EC IN (70, 71) THEN h.DepCust ELSE h.Depozit END AS Dep,"
            "   l.[Cod Produs] AS Cod, l.Cantitatea AS Q"
            "  FROM Linii_IESIRI l JOIN CAP_IESIRI h ON h.Document = l.Document"
            "  WHERE h.EC IN (70, 71, 72, 73) AND NOT EXISTS (SELECT 1 FROM Prod p WHERE p.Document = h.Document)"
            "  UNION ALL"
            "  SELECT p.Ec, p.Tert, p.Dep, p.[Cod Produs], p.Cantitate FROM Prod p"
            "  WHERE p.Ec IN (72, 73) AND coalesce(p.TipC, 0) = 0),"
            " sume AS ("
            "  SELECT Tert, Dep, Cod,"
            "   sum(CASE Ec WHEN 70 THEN Q WHEN 71 THEN -Q ELSE 0 END) AS Livrat,"
            "   sum(CASE Ec WHEN 72 THEN Q ELSE 0 END) AS Facturat,"
            "   sum(CASE Ec WHEN 73 THEN Q ELSE 0 END) AS Stornat"
            "  FROM salvate GROUP BY Tert, Dep, Cod),"
            " ultima AS ("
            "  SELECT h.Client AS Tert, h.DepCust AS Dep, l.[Cod Produs] AS Cod, l.TVA, l.Pret, l.Discount,"
            "   row_number() OVER (PARTITION BY h.Client, h.DepCust, l.[Cod Produs]"
            "    ORDER BY h.[Data Documentului] DESC, h.Document DESC, l.Crt DESC) AS n"
            "  FROM Linii_IESIRI l JOIN CAP_IESIRI h ON h.Document = l.Document WHERE h.EC = 70)"
            " SELECT s.Cod AS [Cod Produs], cp.[Denumire Produs] AS [Denumire Produs],"
            "  s.Facturat - s.Stornat AS [Ramas De Facturat],"
            "  s.Livrat - s.Facturat + s.Stornat AS [Ramas de facturat1],"
            "  u.TVA AS Tva, u.Pret AS Pret, t.Fel AS Tip, u.Discount AS Discount, s.Tert AS Client, s.Dep AS DepCust"
            " FROM sume s"
            " LEFT JOIN CoduriProdus cp ON cp.[Cod Produs] = s.Cod"
            " LEFT JOIN TipuriProduse t ON t.[Tip Produs] = cp.[Tip Produs]"
            " LEFT JOIN ultima u ON u.n = 1 AND u.Tert = s.Tert AND u.Dep = s.Dep AND u.Cod = s.Cod"),

        QStringLiteral("DROP VIEW IF EXISTS Consign"),
        QStringLiteral(
            "CREATE VIEW Consign AS"
            " WITH salvate AS ("
            "  SELECT h.EC AS Ec, h.Furnizor AS Tert, l.[Cod Produs] AS Cod, l.Cantitatea AS Q"
            "  FROM [Linii DocInt] l JOIN CapDocInt h ON h.Document = l.Document"
            "  WHERE h.EC IN (80, 81, 82, 83) AND NOT EXISTS (SELECT 1 FROM Prod p WHERE p.Document = h.Document)"
            "  UNION ALL"
            "  SELECT p.Ec, p.Tert, p.[Cod Produs], p.Cantitate FROM Prod p"
            "  WHERE p.Ec IN (82, 83) AND coalesce(p.TipC, 0) = 1),"
            " sume AS ("
            "  SELECT Tert, Cod,"
            "   sum(CASE Ec WHEN 80 THEN Q WHEN 81 THEN -Q ELSE 0 END) AS Primit,"
            "   sum(CASE Ec WHEN 82 THEN Q ELSE 0 END) AS Facturat,"
            "   sum(CASE Ec WHEN 83 THEN Q ELSE 0 END) AS Stornat"
            "  FROM salvate GROUP BY Tert, Cod),"
            " ultima AS ("
            "  SELECT h.Furnizor AS Tert, l.[Cod Produs] AS Cod, l.TVA, l.Pret, l.Discount,"
            "   row_number() OVER (PARTITION BY h.Furnizor, l.[Cod Produs]"
            "    ORDER BY h.[Data Documentului] DESC, h.Document DESC, l.Crt DESC) AS n"
            "  FROM [Linii DocInt] l JOIN CapDocInt h ON h.Document = l.Document WHERE h.EC = 80)"
            " SELECT s.Cod AS [Cod Produs], cp.[Denumire Produs] AS [Denumire Produs],"
            "  s.Facturat - s.Stornat AS [Ramas De Facturat],"
            "  s.Primit - s.Facturat + s.Stornat AS [Ramas de facturat1],"
            "  u.TVA AS Tva, u.Pret AS Pret, t.Fel AS tip, u.Discount AS Discount, s.Tert AS Furnizor"
            " FROM sume s"
            " LEFT JOIN CoduriProdus cp ON cp.[Cod Produs] = s.Cod"
            " LEFT JOIN TipuriProduse t ON t.[Tip Produs] = cp.[Tip Produs]"
            " LEFT JOIN ultima u ON u.n = 1 AND u.Tert = s.Tert AND u.Cod = s.Cod"),
    });
}

}  // namespace

void tradedocs(const QSqlDatabase &db)
{
    tabele(db);
    declansatoareAntete(db);
    vederi(db);
    // Depots made before their receipt-note and custody triggers existed get them now.
    creeazaDeclansatoareDepozite(db);
}

}  // namespace server::schema
