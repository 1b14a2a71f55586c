// Group 1, the shell: document locks and the computers holding them, the headers that Start
// makes for the lookups of the main window, custody and consignment bookings, payments and
// receipts with their allocations, and the users' rights. Column order is kept as declared: several readers take
// columns by position and the treasury inserts its headers without a column list.
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

void tabeleBlocari(const QSqlDatabase &db)
{
    executaToate(db, {
        // One row per document in use (or treasury partner lock). The owner is the computer that
        // took it, so a release deletes only that computer's rows; the primary key refuses a
        // second lock on the same key.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Lockup ("
                       " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("Document") +
            QStringLiteral(","
                           " Depozit INTEGER NOT NULL DEFAULT 0,"
                           " Tert TEXT COLLATE NOCASE ") + checkCod("Tert") +
            QStringLiteral(","
                           " ComputerName TEXT NOT NULL COLLATE NOCASE ") + checkCod("ComputerName") +
            QStringLiteral(","
                           " DataBlocare TEXT NOT NULL DEFAULT ") + acumUtc(db) + QStringLiteral(" ") + checkDataOra("DataBlocare") +
            QStringLiteral(")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Lockup_ComputerName ON Lockup (ComputerName)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Lockup_Tert ON Lockup (Tert)"),

        // One row per computer holding a lock; Data is its last heartbeat, in UTC, and Instanta
        // the running program that beats (platform::os::programInstance), so that a second
        // program under the same computer name is told from this one (server/blocare.h).
        QStringLiteral("CREATE TABLE IF NOT EXISTS Crashed ("
                       " ComputerName TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod("ComputerName") +
            QStringLiteral(","
                           " Data TEXT NOT NULL ") + checkDataOra("Data") +
            QStringLiteral(","
                           " Instanta TEXT)"),

        // The live stock each open document has moved so far, per depot and product (Cantitate
        // added to [n].Stoc, negative for what was taken). A save explains those moves by its
        // lines and releases the lock, which clears the rows; a computer that died before its
        // save has them given back (server/blocare.h).
        QStringLiteral("CREATE TABLE IF NOT EXISTS MiscariDeschise ("
                       " ComputerName TEXT NOT NULL COLLATE NOCASE ") + checkCod("ComputerName") +
            QStringLiteral(","
                           " Document TEXT NOT NULL COLLATE NOCASE,"
                           " Depozit INTEGER NOT NULL,"
                           " Cod TEXT NOT NULL COLLATE NOCASE,"
                           " Cantitate REAL NOT NULL DEFAULT 0,"
                           " PRIMARY KEY (ComputerName, Document, Depozit, Cod))"),
        // Keys Start gave to documents that were never saved, whose empty headers went with
        // their dead computer (server/blocare.h): a number taken stays used.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CheiRetrase ("
                       " Tabel TEXT NOT NULL COLLATE NOCASE,"
                       " Cheie TEXT NOT NULL COLLATE NOCASE,"
                       " PRIMARY KEY (Tabel, Cheie))"),
        // Every release of a lock (the save's, a leave's, a refusal's) ends what was recorded
        // for the document under that computer.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Lockup_ad AFTER DELETE ON Lockup BEGIN"
                       " DELETE FROM MiscariDeschise WHERE ComputerName = old.ComputerName AND Document = old.Document;"
                       " END"),
    });
}

void tabeleAntete(const QSqlDatabase &db)
{
    executaToate(db, {
        // Client trade documents, classes 5-12 and 70-76. Client and its name are read as the
        // 7th and 8th columns.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CAP_IESIRI ("
                       " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("Document") +
            QStringLiteral(","
                           " EC INTEGER NOT NULL,"
                           " Depozit INTEGER NOT NULL,"
                           " [Data Documentului] TEXT NOT NULL ") + checkData("[Data Documentului]") +
            QStringLiteral(","
                           " [Data Platii] TEXT ") + checkData("[Data Platii]") +
            QStringLiteral(","
                           " Agent INTEGER,"
                           " Client TEXT COLLATE NOCASE ") + checkCod("Client", 12) +
            QStringLiteral(","
                           " [Denumire Client] TEXT,"
                           " [Denumire Agent] TEXT,"
                           " [Debit Maxim] REAL,"
                           " [Valoare Neta] REAL,"
                           " [Valoare TVA] REAL,"
                           " Accize REAL,"
                           " DateFactura TEXT NOT NULL DEFAULT '',"
                           " DinData TEXT ") + checkData("DinData") +
            QStringLiteral(","
                           " NrEx INTEGER NOT NULL DEFAULT 1,"
                           " DepCust INTEGER NOT NULL DEFAULT 0,"
                           " ChitantaId TEXT COLLATE NOCASE ") + checkCod("ChitantaId") +
            QStringLiteral(","
                           " Printat INTEGER NOT NULL DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " IdSerie INTEGER"
                           ")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CAP_IESIRI_EC_Data ON CAP_IESIRI (EC, [Data Documentului])"),
        // A partner's documents are found through the partner column's sort index (partner, key):
        // an index on the partner alone only cost every save one more write.
        QStringLiteral("DROP INDEX IF EXISTS CAP_IESIRI_Client"),
        // The document browser's order (date, partner, key): its rows stream in that order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS CAP_IESIRI_Data_Client ON CAP_IESIRI ([Data Documentului], Client, Document)"),

        // Foreign-currency documents 13, 63, 77-79, 87-89. The partner column is Furnizor for
        // client classes too; amounts are in lei.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CapDocIntE ("
                       " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("Document") +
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
                           " [Valoare Taxe] REAL,"
                           " [Valoare TVA] REAL,"
                           " DateFactura TEXT NOT NULL DEFAULT '',"
                           " DinData TEXT ") + checkData("DinData") +
            QStringLiteral(","
                           " NrEx INTEGER NOT NULL DEFAULT 1,"
                           " [Tip Valuta] TEXT NOT NULL COLLATE NOCASE,"
                           " [Curs Valutar] REAL NOT NULL CHECK ([Curs Valutar] > 0),"
                           " Transferat TEXT NOT NULL COLLATE NOCASE DEFAULT '',"
                           " NC INTEGER NOT NULL DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " IdSerie INTEGER"
                           ")"),

        // Other receipts (2) and issues (3); the first six columns are read by position.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CapBonConsum ("
                       " IdBonConsum TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("IdBonConsum") +
            QStringLiteral(","
                           " Data TEXT NOT NULL ") + checkData("Data") +
            QStringLiteral(","
                           " Depozit INTEGER NOT NULL,"
                           " [Descriere Depozit] TEXT,"
                           " [Tip Bon Consum] INTEGER NOT NULL REFERENCES TipuriBonConsum (NumarBonConsum),"
                           " Primitor TEXT,"
                           " Valoare REAL,"
                           " Printat INTEGER DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " Ec INTEGER NOT NULL CHECK (Ec IN (2, 3)),"
                           " IdSerie INTEGER"
                           ")"),

        // Transfers (4), no class column; the first seven columns are read by position.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CapTransF ("
                       " IdTransfer TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("IdTransfer") +
            QStringLiteral(","
                           " Data TEXT NOT NULL ") + checkData("Data") +
            QStringLiteral(","
                           " Depozit INTEGER NOT NULL,"
                           " [Descriere Depozit] TEXT,"
                           " TipTransfer INTEGER NOT NULL REFERENCES TipuriBonConsum (NumarBonConsum),"
                           " CatreDepozit INTEGER NOT NULL CHECK (CatreDepozit <> Depozit),"
                           " DesDepozitPrimit TEXT,"
                           " Valoare REAL,"
                           " Printat INTEGER DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0,"
                           " IdSerie INTEGER"
                           ")"),

        // Custody and consignment bookings of lines still being entered. Crt is renumbered with
        // one UPDATE when a line is removed, and SQLite checks uniqueness row by row, so Crt
        // carries no UNIQUE constraint.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Prod ("
                       " Id INTEGER PRIMARY KEY,"
                       " Document TEXT NOT NULL COLLATE NOCASE ") + checkCheieDocument("Document") +
            QStringLiteral(","
                           " Crt INTEGER NOT NULL,"
                           " Tert TEXT COLLATE NOCASE ") + checkCod("Tert") +
            QStringLiteral(","
                           " [Cod Produs] TEXT COLLATE NOCASE ") + checkCod("[Cod Produs]") +
            QStringLiteral(","
                           " Denumire TEXT,"
                           " Ec INTEGER,"
                           " Dep INTEGER,"
                           " TipC INTEGER,"
                           " Cantitate REAL,"
                           " Pret REAL,"
                           " Discount REAL,"
                           " Tva REAL"
                           ")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Prod_Document_Crt ON Prod (Document, Crt)"),
        // The document browser's orders (date, then depot or partner, then the key).
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapDocIntE_Data_Furnizor ON CapDocIntE ([Data Documentului], Furnizor, Document)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapBonConsum_Data_Depozit ON CapBonConsum (Data, Depozit, IdBonConsum)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapTransF_Data_Depozit ON CapTransF (Data, Depozit, IdTransfer)"),
    });
    // The document browser's header-click sorts of client documents (the key and the list's
    // own order have their indexes above).
    executaToate(db, indexuriSortare(QStringLiteral("CAP_IESIRI"), QStringLiteral("CAP_IESIRI"), {}, QStringLiteral("Document"),
                                     {{"Data", "[Data Documentului]", true},
                                      {"EC", "EC", true},
                                      {"Client", "Client"},
                                      {"DenumireClient", "[Denumire Client]"},
                                      {"Depozit", "Depozit", true},
                                      {"ValoareTotala", "([Valoare Neta] + [Valoare TVA])"},
                                      {"ValoareNeta", "[Valoare Neta]"},
                                      {"Validat", "Validat", true},
                                      {"Printat", "Printat", true}}));
    // ... and of the foreign-currency documents, the other receipts and issues, and the
    // transfers.
    executaToate(db, indexuriSortare(QStringLiteral("CapDocIntE"), QStringLiteral("CapDocIntE"), {}, QStringLiteral("Document"),
                                     {{"Data", "[Data Documentului]", true},
                                      {"EC", "EC", true},
                                      {"Furnizor", "Furnizor"},
                                      {"DenumireFurnizor", "[Denumire Furnizor]"},
                                      {"Depozit", "Depozit", true},
                                      {"ValoareTotala", "(([Valoare TVA] + [Valoare Neta]) / [Curs Valutar])"},
                                      {"ValoareNeta", "([Valoare Neta] / [Curs Valutar])"},
                                      {"TipValuta", "[Tip Valuta]", true},
                                      {"Validat", "Validat", true},
                                      {"Transferat", "Transferat", true},
                                      {"CursValutar", "[Curs Valutar]", true}}));
    executaToate(db, indexuriSortare(QStringLiteral("CapBonConsum"), QStringLiteral("CapBonConsum"), {}, QStringLiteral("IdBonConsum"),
                                     {{"Data", "Data", true},
                                      {"Depozit", "Depozit", true},
                                      {"DescriereDepozit", "[Descriere Depozit]", true},
                                      {"Tip", "[Tip Bon Consum]", true},
                                      {"Primitor", "Primitor", true},
                                      {"Valoare", "Valoare"},
                                      {"Printat", "Printat", true},
                                      {"Validat", "Validat", true}}));
    executaToate(db, indexuriSortare(QStringLiteral("CapTransF"), QStringLiteral("CapTransF"), {}, QStringLiteral("IdTransfer"),
                                     {{"Data", "Data", true},
                                      {"Depozit", "Depozit", true},
                                      {"DescriereDepozit", "[Descriere Depozit]", true},
                                      {"CatreDepozit", "CatreDepozit", true},
                                      {"DepozitPrimit", "DesDepozitPrimit", true},
                                      {"Valoare", "Valoare"},
                                      {"Printat", "Printat", true},
                                      {"Validat", "Validat", true}}));
}

// CapPlati and CapIncasari have the same 18 columns, inserted by position. The unnamed 10th
// and 16th columns are Validat and Contat. One partner cannot have two
// documents with the same number on the same day.
QString tabelTrezorerie(const QString &tabel)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ").arg(tabel) +
           checkCheieDocument("Document") +
           QStringLiteral(","
                          " DocumentTert TEXT NOT NULL COLLATE NOCASE ") + checkCod("DocumentTert") +
           QStringLiteral(","
                          " DataDoc TEXT NOT NULL ") + checkData("DataDoc") +
           QStringLiteral(","
                          " EC INTEGER NOT NULL,"
                          " Agent INTEGER,"
                          " DenumireAgent TEXT,"
                          " Valoare REAL,"
                          " Banca INTEGER,"
                          " DenumireBanca TEXT,"
                          " Validat INTEGER NOT NULL DEFAULT 0,"
                          " DenumireTert TEXT,"
                          " Tert TEXT NOT NULL COLLATE NOCASE ") + checkCod("Tert", 12) +
           QStringLiteral(","
                          " TipValuta TEXT NOT NULL COLLATE NOCASE,"
                          " CursValutar REAL NOT NULL,"
                          " DataPreviziune TEXT ") + checkData("DataPreviziune") +
           QStringLiteral(","
                          " Contat INTEGER NOT NULL DEFAULT 0,"
                          " ValIni REAL,"
                          " ValutaIni TEXT COLLATE NOCASE,"
                          " UNIQUE (Tert, DataDoc, DocumentTert)"
                          ")");
}

// Allocation of a paying document (payment, receipt, return, correction) to the documents it
// pays. Read with SELECT * by position, so the order is fixed. The names differ per side:
// Furnizor/Magazin, ...Plata/...Incasare, DataP/DataI, EcP/EcI, ValIniP/ValIniI, CursP/CursI.
QString tabelRepartizare(const QString &tabel, const QString &partener, const QString &platitor,
                         const QString &platit, const QString &s)
{
    const QString dataPlatitor = QStringLiteral("Data") + s;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " Id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " %2 TEXT NOT NULL COLLATE NOCASE ").arg(tabel, partener) + checkCod(partener) +
           QStringLiteral(","
                          " %1 TEXT NOT NULL COLLATE NOCASE ").arg(platitor) + checkCod(platitor) +
           QStringLiteral(","
                          " %1 TEXT ").arg(dataPlatitor) + checkData(dataPlatitor) +
           QStringLiteral(","
                          " Ec%1 INTEGER,"
                          " ValIni%1 REAL,"
                          " Curs%1 REAL,").arg(s) +
           QStringLiteral(" %1 TEXT NOT NULL COLLATE NOCASE ").arg(platit) + checkCod(platit) +
           QStringLiteral(","
                          " DataF TEXT ") + checkData("DataF") +
           QStringLiteral(","
                          " EcF INTEGER,"
                          " ValIniF REAL,"
                          " CursF REAL,"
                          " Suma REAL,"
                          " TipV TEXT COLLATE NOCASE,"
                          " DifCurs REAL NOT NULL DEFAULT 0"
                          ")");
}

// Triggers of one allocation table, with its paying-document header table.
QStringList declansatoareRepartizare(const QString &tabel, const QString &scurt, const QString &antet,
                                     const QString &platitor, const QString &platit, const QString &s)
{
    // The exchange difference of an allocation row: nothing in lei or for money not yet
    // allocated, else the amount times the difference between the payer's and the paid
    // document's rates. An update that sets Suma to itself recomputes it.
    const QString difCurs =
        QStringLiteral("UPDATE %1 SET DifCurs = CASE"
                       " WHEN new.TipV COLLATE NOCASE = 'ROL' OR new.%2 COLLATE NOCASE = 'NEREPARTIZAT' THEN 0"
                       " ELSE COALESCE(round(new.Suma * (new.Curs%3 - new.CursF), 2), 0) END"
                       " WHERE Id = new.Id;")
            .arg(tabel, platit, s);
    return {
        QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_dif_ai").arg(scurt),
        QStringLiteral("CREATE TRIGGER trg_%1_dif_ai AFTER INSERT ON %2 BEGIN %3 END").arg(scurt, tabel, difCurs),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_dif_au").arg(scurt),
        QStringLiteral("CREATE TRIGGER trg_%1_dif_au AFTER UPDATE OF Suma, Curs%2, CursF, TipV ON %3 BEGIN %4 END")
            .arg(scurt, s, tabel, difCurs),

        // The allocations of a validated payment or receipt stay as they are, except while the
        // treasury save re-writes them with an.camp = 1.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_guard").arg(scurt),
        QStringLiteral("CREATE TRIGGER trg_%1_guard BEFORE DELETE ON %2"
                       " WHEN COALESCE((SELECT camp FROM an), 0) = 0"
                       " AND EXISTS (SELECT 1 FROM %3 WHERE Document = old.%4 AND Validat <> 0)"
                       " BEGIN SELECT RAISE(ABORT, 'Document validat: repartizarile nu se pot modifica!'); END")
            .arg(scurt, tabel, antet, platitor),

        // Deleting a payment or receipt removes its allocation rows.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_ad").arg(antet),
        QStringLiteral("CREATE TRIGGER trg_%1_ad AFTER DELETE ON %1"
                       " BEGIN DELETE FROM %2 WHERE %3 = old.Document; END")
            .arg(antet, tabel, platitor),

        // A validated document is shown, never deleted.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_valid_bd").arg(antet),
        QStringLiteral("CREATE TRIGGER trg_%1_valid_bd BEFORE DELETE ON %1 WHEN old.Validat <> 0"
                       " BEGIN SELECT RAISE(ABORT, 'Document validat, stergere imposibila !'); END")
            .arg(antet),
    };
}

// The instrument's name the treasury list computes from a payment's or receipt's class (a
// forecast's class is its instrument's plus 5), as an index expression: the same text as the
// list's column, so both engines read a header click's order on it from the index.
QByteArray numeInstrument(int primaClasa, int rata)
{
    QByteArray s = "(CASE";
    const char *const texte[] = {"Cash", "OP", "CEC", "BO", "OC"};
    for (int i = 0; i < 5; ++i)
        s += " WHEN EC IN (" + QByteArray::number(primaClasa + i) + ", " + QByteArray::number(primaClasa + 5 + i) +
             ") THEN '" + texte[i] + "'";
    return s + " WHEN EC = " + QByteArray::number(rata) + " THEN 'RATE' END)";
}

void tabeleTrezorerie(const QSqlDatabase &db)
{
    executaToate(db, {
        tabelTrezorerie(QStringLiteral("CapPlati")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapPlati_EC_DataDoc ON CapPlati (EC, DataDoc)"),
        tabelTrezorerie(QStringLiteral("CapIncasari")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapIncasari_EC_DataDoc ON CapIncasari (EC, DataDoc)"),

        tabelRepartizare(QStringLiteral("PlatiDefalcate"), QStringLiteral("Furnizor"),
                         QStringLiteral("NrDocumentPlata"), QStringLiteral("NrDocumentPlatit"), QStringLiteral("P")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PlatiDefalcate_Plata ON PlatiDefalcate (NrDocumentPlata)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PlatiDefalcate_Platit ON PlatiDefalcate (NrDocumentPlatit)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PlatiDefalcate_Furnizor ON PlatiDefalcate (Furnizor)"),
        tabelRepartizare(QStringLiteral("IncasariDefalcate"), QStringLiteral("Magazin"),
                         QStringLiteral("NrDocumentIncasare"), QStringLiteral("NrDocumentIncasat"),
                         QStringLiteral("I")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IncasariDefalcate_Incasare ON IncasariDefalcate (NrDocumentIncasare)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IncasariDefalcate_Incasat ON IncasariDefalcate (NrDocumentIncasat)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IncasariDefalcate_Magazin ON IncasariDefalcate (Magazin)"),

        // Candidate day numbers of payments and receipts, joined to their keys as text. Readers
        // take the first free one in numeric order (CAST(M AS INTEGER)), not text order.
        QStringLiteral("CREATE TABLE IF NOT EXISTS NR ("
                       " M TEXT NOT NULL PRIMARY KEY"
                       " CHECK (M <> '' AND M NOT GLOB '*[^0-9]*' AND M NOT GLOB '0*')"
                       ")"),

    });
    // One row: 1 while the treasury save re-writes the allocations of a validated payment. A
    // second row is refused by the row key on a folder's file, by a unique index on a constant
    // on PostgreSQL (it has no row key).
    if (estePostgres(db))
        executaToate(db, {QStringLiteral("CREATE TABLE IF NOT EXISTS an (camp INTEGER NOT NULL DEFAULT 0)"),
                          QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS an_un_rand ON an ((1))")});
    else
        executa(db, QStringLiteral("CREATE TABLE IF NOT EXISTS an ("
                                   " camp INTEGER NOT NULL DEFAULT 0,"
                                   " CHECK (rowid = 1)"
                                   ")"));

    // The treasury list's own orders (the date of the mode, then the partner) read from an index,
    // and its header-click sorts: the rows of a list stream in order instead of being sorted
    // whole before the first one. The own orders' indexes hold every column the list shows and
    // filters on, so its first page is read from the index alone: a thousand rows from a dozen
    // index pages, where the table's rows of one period lie on a thousand pages (a server
    // process that has not read them yet pays a fault on each, 50-180 ms against 6-11 ms on a
    // million payments). They replace the indexes of the order alone.
    for (const QString &tabel : {QStringLiteral("CapPlati"), QStringLiteral("CapIncasari")}) {
        const QByteArray instrument = numeInstrument(tabel == QLatin1String("CapPlati") ? 101 : 111,
                                                     tabel == QLatin1String("CapPlati") ? 121 : 122);
        const QString coloaneLista = QStringLiteral("Tert, Document, DocumentTert, DenumireTert, ValIni, ValutaIni, EC,"
                                                    " Validat, CursValutar");
        executaToate(db, {QStringLiteral("DROP INDEX IF EXISTS %1_DataDoc_Tert").arg(tabel),
                          QStringLiteral("DROP INDEX IF EXISTS %1_DataPreviziune_Tert").arg(tabel),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Lista_DataDoc ON %1 (DataDoc, %2)").arg(tabel, coloaneLista),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Lista_DataPreviziune ON %1 (DataPreviziune, %2)")
                              .arg(tabel, coloaneLista)});
        executaToate(db, indexuriSortare(tabel, tabel, {}, QStringLiteral("Document"),
                                         {{"DataDoc", "DataDoc", true},
                                          {"DataPreviziune", "DataPreviziune", true},
                                          {"DocumentTert", "DocumentTert"},
                                          {"Tert", "Tert"},
                                          {"DenumireTert", "DenumireTert"},
                                          {"ValIni", "ValIni"},
                                          {"ValutaIni", "ValutaIni", true},
                                          {"Validat", "Validat", true},
                                          {"CursValutar", "CursValutar", true},
                                          {"Tip", instrument.constData(), true}}));
    }
    executaToate(db, declansatoareRepartizare(QStringLiteral("PlatiDefalcate"), QStringLiteral("PlatiDef"),
                                              QStringLiteral("CapPlati"), QStringLiteral("NrDocumentPlata"),
                                              QStringLiteral("NrDocumentPlatit"), QStringLiteral("P")));
    executaToate(db, declansatoareRepartizare(QStringLiteral("IncasariDefalcate"), QStringLiteral("IncasariDef"),
                                              QStringLiteral("CapIncasari"), QStringLiteral("NrDocumentIncasare"),
                                              QStringLiteral("NrDocumentIncasat"), QStringLiteral("I")));
}

// Deleting a header removes the rows that hang on its key. Only the children that exist in this
// group are named; the groups that add lines, text lines, cost centres and links extend these
// triggers (they are dropped and made again each time the schema is applied).
void declansatoareAntete(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CAP_IESIRI_bd"),
        QStringLiteral("CREATE TRIGGER trg_CAP_IESIRI_bd BEFORE DELETE ON CAP_IESIRI BEGIN"
                       " DELETE FROM Prod WHERE Document = old.Document;"
                       " DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = old.Document;"
                       " END"),
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapDocIntE_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapDocIntE_bd BEFORE DELETE ON CapDocIntE BEGIN"
                       " DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = old.Document;"
                       " DELETE FROM IncasariDefalcate WHERE NrDocumentIncasare = old.Document;"
                       " END"),
    });
}

// The rights Vezi reads, kept with the company-year they are for. The users live in the
// catalogue, another file, so IdUtilizator cannot be a foreign key here; velmora-server checks
// the user when it writes a row. A grant on an option code covers every code that starts with
// it; "*" stands for every code or every kind of access.
void tabelDrepturi(const QSqlDatabase &db)
{
    executa(db, QStringLiteral(R"(CREATE TABLE IF NOT EXISTS Drepturi (
            IdUtilizator INTEGER NOT NULL,
            IdSocietate INTEGER NOT NULL,
            Cod TEXT NOT NULL COLLATE NOCASE CHECK (Cod = trim(Cod) AND Cod <> ''),
            Tip TEXT NOT NULL COLLATE NOCASE CHECK (Tip IN ('B', 'V', 'A', 'M', 'S', '*')),
            Permis INTEGER NOT NULL CHECK (Permis IN (0, 1)),
            PRIMARY KEY (IdUtilizator, IdSocietate, Cod, Tip)
        ))"));
}

// Rows these tables must always hold.
void randuriFixe(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 999)"
                       " INSERT INTO NR (M) SELECT CAST(x AS TEXT) FROM n WHERE true ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO an (camp) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM an)"),
    });
}

}  // namespace

void shell(const QSqlDatabase &db)
{
    tabeleBlocari(db);
    // A company-year made before the heartbeat named its program.
    if (!coloanaExista(db, QStringLiteral("Crashed"), QStringLiteral("Instanta")))
        executa(db, QStringLiteral("ALTER TABLE Crashed ADD COLUMN Instanta TEXT"));
    tabeleAntete(db);
    tabeleTrezorerie(db);
    declansatoareAntete(db);
    tabelDrepturi(db);
    randuriFixe(db);
}

}  // namespace server::schema
