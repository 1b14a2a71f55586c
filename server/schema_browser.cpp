// Group 4, the document browser: the company-year tables it lists and deletes from, where no
// earlier group made them yet. Each table keeps the column order of
// the documents' own editors, which insert by position; the groups that bring those editors
// only add what they need beyond these columns.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

QString cheie(const char *coloana)
{
    return QStringLiteral(" %1 TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ").arg(QLatin1String(coloana)) +
           checkCheieDocument(QLatin1String(coloana));
}

// Supplier documents (55-62, 80-86) and their lines; the browser lists them by date and class.
void documenteFurnizori(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS CapDocInt (") + cheie("Document") +
            QStringLiteral(","
                           " EC INTEGER NOT NULL,"
                           " Depozit INTEGER NOT NULL,"
                           " [Data Documentului] TEXT NOT NULL ") + checkData("[Data Documentului]") +
            QStringLiteral(","
                           " [Data Platii] TEXT ") + checkData("[Data Platii]") +
            QStringLiteral(","
                           " Agent INTEGER,"
                           " Furnizor TEXT COLLATE NOCASE ") + checkCod("Furnizor", 12) +
            QStringLiteral(","
                           " [Denumire Furnizor] TEXT,"
                           " [Denumire Agent] TEXT,"
                           " [Debit Maxim] REAL,"
                           " [Valoare Neta] REAL,"
                           " [Valoare TVA] REAL,"
                           " Accize REAL,"
                           " DateFactura TEXT NOT NULL DEFAULT '',"
                           " DinData TEXT ") + checkData("DinData") +
            QStringLiteral(","
                           " NrEx INTEGER NOT NULL DEFAULT 1,"
                           // Never NULL: the browser's state filter would hide such a header.
                           " Transferat TEXT NOT NULL COLLATE NOCASE DEFAULT 'N'"
                           "  CHECK (Transferat IN ('S', 'N', 'T', 'F', 'R')),"
                           " NC INTEGER NOT NULL DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0"
                           ")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapDocInt_EC_Data ON CapDocInt (EC, [Data Documentului])"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapDocInt_Data_Furnizor ON CapDocInt ([Data Documentului], Furnizor, Document)"),

        QStringLiteral("CREATE TABLE IF NOT EXISTS [Linii DocInt] ("
                       " Document TEXT NOT NULL COLLATE NOCASE REFERENCES CapDocInt (Document) ON DELETE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                       " [Denumire Produs] TEXT,"
                       " Cantitatea REAL,"
                       " Pret REAL,"
                       " Discount REAL,"
                       " TVA REAL,"
                       " Accize REAL,"
                       " UNIQUE (Document, Crt))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Linii DocIntE] ("
                       " Document TEXT NOT NULL COLLATE NOCASE REFERENCES CapDocIntE (Document) ON DELETE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                       " [Denumire Produs] TEXT,"
                       " Cantitatea REAL,"
                       " Pret REAL,"
                       " Discount REAL,"
                       " TVA REAL,"
                       " [Codul Marfurilor] TEXT,"
                       " ValoareTaxe REAL,"
                       " UNIQUE (Document, Crt))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Linii_IESIRI ("
                       " Document TEXT NOT NULL COLLATE NOCASE REFERENCES CAP_IESIRI (Document) ON DELETE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                       " [Denumire Produs] TEXT,"
                       " Cantitatea REAL,"
                       " Pret REAL,"
                       " Discount REAL,"
                       " TVA REAL,"
                       " Accize REAL,"
                       " PretAchizitie REAL,"
                       " UNIQUE (Document, Crt))"),
        // A delivery note (DocP) taken into an invoice (DocT).
        QStringLiteral("CREATE TABLE IF NOT EXISTS RelatedF ("
                       " DocP TEXT NOT NULL COLLATE NOCASE,"
                       " DocT TEXT NOT NULL COLLATE NOCASE,"
                       " PRIMARY KEY (DocP, DocT))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS RelatedF_DocT ON RelatedF (DocT)"),
    });
    // The document browser's header-click sorts of supplier documents.
    executaToate(db, indexuriSortare(QStringLiteral("CapDocInt"), QStringLiteral("CapDocInt"), {}, QStringLiteral("Document"),
                                     {{"Data", "[Data Documentului]", true},
                                      {"EC", "EC", true},
                                      {"Furnizor", "Furnizor"},
                                      {"DenumireFurnizor", "[Denumire Furnizor]"},
                                      {"Depozit", "Depozit", true},
                                      {"ValoareTotala", "([Valoare Neta] + [Valoare TVA])"},
                                      {"ValoareNeta", "[Valoare Neta]"},
                                      {"Validat", "Validat", true},
                                      {"Transferat", "Transferat", true}}));
}

// Goods receipt notes (one per source document) and stock-taking.
void receptiiSiInventare(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Cap INTRARI] ("
                       " [Tip Document] TEXT COLLATE NOCASE CHECK ([Tip Document] IN ('A', 'F', 'FE')),") +
            cheie("IdDocument") +
            QStringLiteral(","
                           " Document TEXT NOT NULL COLLATE NOCASE,"
                           " EC INTEGER NOT NULL DEFAULT 64,"
                           " [Data Documentului] TEXT ") + checkData("[Data Documentului]") +
            QStringLiteral(","
                           " Depozit INTEGER NOT NULL,"
                           " Furnizor TEXT COLLATE NOCASE,"
                           " [Denumire Furnizor] TEXT,"
                           " Gestionar TEXT,"
                           " Delegat TEXT,"
                           " [Nr Masina Transport] TEXT,"
                           " [Document Transport] TEXT,"
                           " [Valoare Neta] REAL,"
                           " [Valoare TVA] REAL,"
                           " [Valoare Transport] REAL,"
                           " [Data Intrare Gestiune] TEXT NOT NULL ") + checkData("[Data Intrare Gestiune]") +
            QStringLiteral(","
                           " Printat INTEGER NOT NULL DEFAULT 0,"
                           " [Valoare Taxe Vamale] REAL NOT NULL DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " UNIQUE (Depozit, Document))"),
        // The list's order index starts with the date, so it serves a range of dates too; an
        // index on the date alone only cost every save one more write.
        QStringLiteral("DROP INDEX IF EXISTS CapIntrari_Data"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapIntrari_Data_Furnizor ON [Cap INTRARI] ([Data Intrare Gestiune], Furnizor, IdDocument)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Linii Intrari] ("
                       " IdDocument TEXT NOT NULL COLLATE NOCASE"
                       "  REFERENCES [Cap INTRARI] (IdDocument) ON DELETE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                       " [Denumire Produs] TEXT,"
                       " [Pret Achizitie] REAL,"
                       " Cantitatea REAL,"
                       " PretV REAL NOT NULL DEFAULT 0,"
                       " TVA REAL,"
                       " UNIQUE (IdDocument, Crt))"),
    });
    // The document browser's header-click sorts of receipt notes.
    executaToate(db, indexuriSortare(QStringLiteral("[Cap INTRARI]"), QStringLiteral("CapIntrari"), {}, QStringLiteral("IdDocument"),
                                     {{"Data", "[Data Intrare Gestiune]", true},
                                      {"Document", "Document"},
                                      {"Tip", "[Tip Document]", true},
                                      {"EC", "EC", true},
                                      {"Furnizor", "Furnizor"},
                                      {"DenumireFurnizor", "[Denumire Furnizor]"},
                                      {"Depozit", "Depozit", true},
                                      {"ValoareNeta", "[Valoare Neta]"},
                                      {"Printat", "Printat", true},
                                      {"Validat", "Validat", true}}));
}

// Client and supplier orders, production orders and production notes.
void comenziSiProductie(const QSqlDatabase &db)
{
    executaToate(db, {
        tabelCC(QStringLiteral("CC")),
        // CC_Ec_Ordine below starts with (Ec, Data) and serves every reading an index on those two
        // alone served, which only cost every save one more write.
        QStringLiteral("DROP INDEX IF EXISTS CC_Ec_Data"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Ec_Data2 ON CC (Ec, Data2)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Data_Depozit ON CC (Data, Depozit, Document)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Ec_Ordine ON CC (Ec, Data, Depozit, Document)"),
        // A new order's number: the greatest "COMANDA n" is the first key by length and key,
        // descending (orders/numerotare.cpp), read here without walking every order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS CC_Numar ON CC (length(Document), Document)"),
        tabelCL(QStringLiteral("CL")),
        // An order an invoice took at the reservation of its number, its rows deleted from CC and
        // CL then, kept as it was (DocumentNou the invoice's key) until the invoice is saved: an
        // invoice given up, or cleared with its computer, puts the order back
        // (server/blocare.h). The currency stays referenced meanwhile, so the order can return.
        QStringLiteral("CREATE TABLE IF NOT EXISTS ComenziPreluate (") + cheie("Document") +
            QStringLiteral(","
                           " DocumentNou TEXT NOT NULL COLLATE NOCASE,"
                           " Depozit INTEGER,"
                           " Data TEXT NOT NULL,"
                           " Tert TEXT COLLATE NOCASE,"
                           " Denumire TEXT,"
                           " Ec INTEGER NOT NULL,"
                           " Valoare REAL NOT NULL DEFAULT 0,"
                           " Agent INTEGER,"
                           " DenumireA TEXT,"
                           " Sold REAL NOT NULL DEFAULT 0,"
                           " LP TEXT COLLATE NOCASE,"
                           " Data2 TEXT,"
                           " Valuta TEXT NOT NULL COLLATE NOCASE REFERENCES LpVal (Valuta))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ComenziPreluate_DocumentNou ON ComenziPreluate (DocumentNou)"),
        tabelCL(QStringLiteral("LiniiComenziPreluate"), QStringLiteral("ComenziPreluate")),

        QStringLiteral("CREATE TABLE IF NOT EXISTS pC (") + cheie("Id") +
            QStringLiteral(","
                           " DataDoc TEXT ") + checkData("DataDoc") +
            QStringLiteral(","
                           " DataLimita TEXT ") + checkData("DataLimita") +
            QStringLiteral(","
                           " Cod TEXT COLLATE NOCASE,"
                           " Denumire TEXT,"
                           " Cantitate REAL,"
                           " Intocmit TEXT,"
                           " IdSup TEXT COLLATE NOCASE)"),
        // The document browser's orders of production orders and notes (date, product, key).
        QStringLiteral("CREATE INDEX IF NOT EXISTS pC_DataDoc_Cod ON pC (DataDoc, Cod, Id)"),
        // A production order that a note uses cannot be deleted: the browser relies on the refusal.
        QStringLiteral("CREATE TABLE IF NOT EXISTS pNp (") + cheie("Id") +
            QStringLiteral(","
                           " Data TEXT NOT NULL ") + checkData("Data") +
            QStringLiteral(","
                           " Cod TEXT COLLATE NOCASE,"
                           " Denumire TEXT,"
                           " Dep INTEGER,"
                           " Cantitate REAL,"
                           " Intocmit TEXT,"
                           " pc TEXT COLLATE NOCASE REFERENCES pC (Id) ON DELETE RESTRICT,"
                           " V INTEGER NOT NULL DEFAULT 0,"
                           " Ec INTEGER NOT NULL DEFAULT 90)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pNp_Data_Cod ON pNp (Data, Cod, Id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pNpL ("
                       " Id TEXT NOT NULL COLLATE NOCASE REFERENCES pNp (Id) ON DELETE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " Tip TEXT,"
                       " Cod TEXT COLLATE NOCASE,"
                       " Cantitate REAL,"
                       " Denumire TEXT,"
                       " Pret REAL,"
                       " Scriptic REAL,"
                       " PretScriptic REAL,"
                       " UNIQUE (Id, Crt))"),
    });
    // The document browser's header-click sorts of orders, production orders and notes.
    executaToate(db, indexuriSortare(QStringLiteral("CC"), QStringLiteral("CC"), {}, QStringLiteral("Document"),
                                     {{"Data", "Data", true},
                                      {"Data2", "Data2", true},
                                      {"Depozit", "Depozit", true},
                                      {"Tert", "Tert"},
                                      {"Denumire", "Denumire"},
                                      {"DenumireA", "DenumireA", true},
                                      {"Valoare", "Valoare"},
                                      {"Valuta", "Valuta", true}}));
    executaToate(db, indexuriSortare(QStringLiteral("pC"), QStringLiteral("pC"), {}, QStringLiteral("Id"),
                                     {{"DataDoc", "DataDoc", true},
                                      {"DataLimita", "DataLimita", true},
                                      {"Cod", "Cod"},
                                      {"Denumire", "Denumire"},
                                      {"Cantitate", "Cantitate"},
                                      {"Intocmit", "Intocmit", true}}));
    executaToate(db, indexuriSortare(QStringLiteral("pNp"), QStringLiteral("pNp"), {}, QStringLiteral("Id"),
                                     {{"Data", "Data", true},
                                      {"Cod", "Cod"},
                                      {"Denumire", "Denumire"},
                                      {"Dep", "Dep", true},
                                      {"Cantitate", "Cantitate"},
                                      {"Intocmit", "Intocmit", true},
                                      {"pc", "pc", true},   // mostly empty: a note made without an order
                                      {"V", "V", true}}));
}

}  // namespace

// Order lines, in the order form's columns: Pret in the order's currency, C the line's flag.
QString tabelCC(const QString &nume)
{
    // Columns in the order form's order. An order "Fara Dep." has no depot (NULL); the currency
    // must be one the rates table knows, since an invoice made from the order converts by it.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (").arg(nume) + cheie("Document") +
           QStringLiteral(","
                          " Depozit INTEGER,"
                          " Data TEXT NOT NULL ") + checkData("Data") +
           QStringLiteral(","
                          " Tert TEXT COLLATE NOCASE,"
                          " Denumire TEXT,"
                          " Ec INTEGER NOT NULL CHECK (Ec IN (160, 161)),"
                          " Valoare REAL NOT NULL DEFAULT 0,"
                          " Agent INTEGER,"
                          " DenumireA TEXT,"
                          " Sold REAL NOT NULL DEFAULT 0,"
                          " LP TEXT COLLATE NOCASE,"
                          " Data2 TEXT ") + checkData("Data2") +
           QStringLiteral(","
                          " Valuta TEXT NOT NULL COLLATE NOCASE DEFAULT 'ROL' REFERENCES LpVal (Valuta))");
}

QString tabelCL(const QString &nume, const QString &antet)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " Document TEXT NOT NULL COLLATE NOCASE REFERENCES %2 (Document) ON DELETE CASCADE,"
                          " Crt INTEGER NOT NULL,"
                          " Cod TEXT NOT NULL COLLATE NOCASE,"
                          " Denumire TEXT,"
                          " Pret REAL NOT NULL DEFAULT 0,"
                          " Cantitate REAL NOT NULL DEFAULT 0,"
                          " C INTEGER NOT NULL DEFAULT 0,"
                          " UNIQUE (Document, Crt))")
        .arg(nume, antet);
}

void browser(const QSqlDatabase &db)
{
    tabelLpVal(db);
    documenteFurnizori(db);
    receptiiSiInventare(db);
    comenziSiProductie(db);
}

}  // namespace server::schema
