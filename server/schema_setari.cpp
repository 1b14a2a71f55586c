// Group 2b, the settings lists edited from the menu (EditorSetari, EditorSabloane) that no
// earlier group holds yet: company parameters, banks, cash desks, document series, cost and
// production centres, the fixed-asset and payroll settings, the predefined accounting entries,
// and the accounting note headers that the exchange-difference recomputation reads.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

const QString SerieRefuzata = QStringLiteral(
    "(NEW.Serie LIKE '% %' OR upper(NEW.Serie) IN ('NIR', 'CORECTIE', 'PLATA', 'INCASARE', 'API',"
    " 'INTRARI/IESIRI', 'TRANSFER', 'INVENTAR', 'COMANDA', 'PRODUCTIE', 'LP'))");
const QString MesajSerieRefuzata = QStringLiteral(
    "'Seria nu poate contine spatii si nu poate fi NIR, CORECTIE, PLATA, INCASARE, API, INTRARI/IESIRI,"
    " TRANSFER, INVENTAR, COMANDA, PRODUCTIE sau LP !'");

}  // namespace

void setari(const QSqlDatabase &db)
{
    executaToate(db, {
        // Free-form company parameters, one value per name.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Parametri ("
                       " Nume TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Nume")) +
            QStringLiteral(", Valoare TEXT)"),
        // Monthly overhead; a month without a row means no overhead for the prints.
        QStringLiteral("CREATE TABLE IF NOT EXISTS pRegie ("
                       " T INTEGER PRIMARY KEY CHECK (T BETWEEN 1 AND 12),"
                       " regie REAL,"
                       " luna TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_Grupe ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Descriere TEXT, Amortizare REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_SECTII ("
                       " Sectie TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Sectie")) +
            QStringLiteral(", Descriere TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_grupe ("
                       " Grupe TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Grupe")) +
            QStringLiteral(")"),
        // One row of payroll rates, kept by its Id 1.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_parametri ("
                       " Id INTEGER PRIMARY KEY CHECK (Id = 1),"
                       " CotaCASS REAL, CotaSomaj REAL, CotaPensie REAL, CotaImpozit REAL,"
                       " DeducerePersonala REAL, SporNoapte REAL, SporOreSup REAL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Sal_AcordCod ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Descriere TEXT)"),
        // Bank and cash-desk codes travel as 16-bit integers.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Banci ("
                       " [Cod Banca] INTEGER PRIMARY KEY CHECK ([Cod Banca] BETWEEN 1 AND 32767),"
                       " Descriere TEXT NOT NULL,"
                       " Cont TEXT)"),
        // CaleProgram and NumeProgram are only a key into the local list of allowed cash
        // register programs, never a command line.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Casierii ("
                       " [Cod Casierie] INTEGER PRIMARY KEY CHECK ([Cod Casierie] BETWEEN 1 AND 32767),"
                       " [Denumire Casierie] TEXT NOT NULL,"
                       " Casier TEXT,"
                       " CaleProgram TEXT,"
                       " NumeProgram TEXT)"),
        // The delegates the trade editors pick as "Angajati": read by position 1-7.
        QStringLiteral("CREATE TABLE IF NOT EXISTS pTerti ("
                       " Nume TEXT, Prenume TEXT, SerieBI TEXT, NumarBI TEXT, EliberatDe TEXT,"
                       " MijlocTransport TEXT, NrAuto TEXT,"
                       " Id INTEGER PRIMARY KEY)"),
        // Document series. CurrentDoc is the last number given, DataDoc the date of that
        // document; Start writes both.
        QStringLiteral("CREATE TABLE IF NOT EXISTS SeriiDocumente ("
                       " IdSerie INTEGER PRIMARY KEY,"
                       " Descriere TEXT,"
                       " Serie TEXT NOT NULL COLLATE NOCASE ") + checkCod(QStringLiteral("Serie")) +
            QStringLiteral(","
                           " Tip TEXT COLLATE NOCASE CHECK (Tip IN ('F', 'A')),"
                           " FirstDoc INTEGER NOT NULL,"
                           " LastDoc INTEGER NOT NULL CHECK (LastDoc >= FirstDoc),"
                           " CurrentDoc INTEGER CHECK (CurrentDoc IS NULL OR CurrentDoc BETWEEN FirstDoc AND LastDoc),"
                           " DataDoc TEXT ") + checkData(QStringLiteral("DataDoc")) +
            QStringLiteral(","
                           " TipHartie TEXT,"
                           " TipFactura TEXT,"
                           " Casierie INTEGER NOT NULL DEFAULT 0,"
                           " NumarCopii INTEGER NOT NULL DEFAULT 1,"
                           " nrlinfactura INTEGER NOT NULL DEFAULT 0)"),
        // Two ranges of one series may not overlap, or one number would be given twice.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Serii_chk_i BEFORE INSERT ON SeriiDocumente"
                       " WHEN EXISTS (SELECT 1 FROM SeriiDocumente s WHERE s.Serie = NEW.Serie"
                       "  AND s.FirstDoc <= NEW.LastDoc AND NEW.FirstDoc <= s.LastDoc)"
                       " BEGIN SELECT RAISE(ABORT, 'Intervalul seriei se suprapune cu altul'); END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Serii_chk_u BEFORE UPDATE ON SeriiDocumente"
                       " WHEN EXISTS (SELECT 1 FROM SeriiDocumente s WHERE s.Serie = NEW.Serie AND s.IdSerie <> OLD.IdSerie"
                       "  AND s.FirstDoc <= NEW.LastDoc AND NEW.FirstDoc <= s.LastDoc)"
                       " BEGIN SELECT RAISE(ABORT, 'Intervalul seriei se suprapune cu altul'); END"),
        // A document's key is its series, one blank and its number, and is read back by splitting
        // it at its first blank; every kind of document shares that one namespace of keys (and
        // of locks). So a series may hold no blank, and may not be one of the words the other
        // documents number with (receipt notes, corrections, treasury documents and other
        // payments, stock documents and transfers, stock-takings, orders, production notes,
        // price lists): "NIR 12" would be a receipt note's key. The series' own numbering
        // (CurrentDoc) still writes to a row stored before this rule.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Serii_nume_i BEFORE INSERT ON SeriiDocumente"
                       " WHEN ") + SerieRefuzata + QStringLiteral(" BEGIN SELECT RAISE(ABORT, ") + MesajSerieRefuzata +
            QStringLiteral("); END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Serii_nume_u BEFORE UPDATE OF Serie ON SeriiDocumente"
                       " WHEN ") + SerieRefuzata + QStringLiteral(" BEGIN SELECT RAISE(ABORT, ") + MesajSerieRefuzata +
            QStringLiteral("); END"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ConturiAmbalaje ("
                       " IdSeriiD INTEGER NOT NULL REFERENCES SeriiDocumente (IdSerie) ON DELETE CASCADE,"
                       " Cont TEXT NOT NULL COLLATE NOCASE,"
                       " PRIMARY KEY (IdSeriiD, Cont))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TipuriCorectii ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Descriere TEXT, Cont TEXT)"),
        // The kinds of other receipts and other payments (money that settles no partner
        // document), each with the account it is booked against.
        QStringLiteral("CREATE TABLE IF NOT EXISTS AlteIncasari ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Descriere TEXT NOT NULL, Cont TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS AltePlati ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Descriere TEXT NOT NULL, Cont TEXT COLLATE NOCASE)"),
        // Revenue and cost centres: groups (Tip 0 Cat I, 1 Cat II), centres, and the twelve
        // monthly budget rows every centre gets.
        QStringLiteral("CREATE TABLE IF NOT EXISTS yC1 ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Tip INTEGER NOT NULL DEFAULT 0 CHECK (Tip IN (0, 1)), Denumire TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS yC2 ("
                       " CodC TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("CodC")) +
            QStringLiteral(", Cod TEXT NOT NULL COLLATE NOCASE REFERENCES yC1 (Cod), Denumire TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS yCB ("
                       " Idcb INTEGER PRIMARY KEY,"
                       " CodC TEXT NOT NULL COLLATE NOCASE REFERENCES yC2 (CodC) ON DELETE CASCADE,"
                       " L TEXT,"
                       " LI INTEGER CHECK (LI BETWEEN 1 AND 12),"
                       " V REAL NOT NULL DEFAULT 0,"
                       " C REAL NOT NULL DEFAULT 0,"
                       " UNIQUE (CodC, LI))"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_yC2_ai AFTER INSERT ON yC2 BEGIN"
                       " INSERT INTO yCB (CodC, L, LI) VALUES"
                       " (NEW.CodC, 'Ianuarie', 1), (NEW.CodC, 'Februarie', 2), (NEW.CodC, 'Martie', 3),"
                       " (NEW.CodC, 'Aprilie', 4), (NEW.CodC, 'Mai', 5), (NEW.CodC, 'Iunie', 6),"
                       " (NEW.CodC, 'Iulie', 7), (NEW.CodC, 'August', 8), (NEW.CodC, 'Septembrie', 9),"
                       " (NEW.CodC, 'Octombrie', 10), (NEW.CodC, 'Noiembrie', 11), (NEW.CodC, 'Decembrie', 12);"
                       " END"),
        // Production centres (operations): nru 0 is an operation, anything else a machine.
        QStringLiteral("CREATE TABLE IF NOT EXISTS pOFT ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod")) +
            QStringLiteral(", Denumire TEXT, nru INTEGER NOT NULL DEFAULT 0)"),
        // Predefined accounting entries and their account lines, in order.
        QStringLiteral("CREATE TABLE IF NOT EXISTS zConta_IDef ("
                       " IdInregistrare INTEGER PRIMARY KEY,"
                       " Descriere TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZConta_LiniiDef ("
                       " CrtInreg INTEGER NOT NULL REFERENCES zConta_IDef (IdInregistrare) ON DELETE CASCADE,"
                       " Cont TEXT COLLATE NOCASE,"
                       " DEnum TEXT,"
                       " Ordine INTEGER)"),
        // Accounting note headers; the validated notes of the generated journals bound the
        // open periods of the exchange-difference recomputation.
        QStringLiteral("CREATE TABLE IF NOT EXISTS zConta_CapInregistrari ("
                       " IdDocument TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument(QStringLiteral("IdDocument")) +
            QStringLiteral(","
                           " Jurnal TEXT NOT NULL COLLATE NOCASE,"
                           " NumarDocument TEXT,"
                           " DataDocument TEXT NOT NULL ") + checkData(QStringLiteral("DataDocument")) +
            QStringLiteral(","
                           " ExplicatieDoc TEXT,"
                           " TipValuta TEXT COLLATE NOCASE,"
                           " RataCurs REAL CHECK (RataCurs > 0),"
                           " Storno INTEGER NOT NULL DEFAULT 0,"
                           " Validat INTEGER NOT NULL DEFAULT 0)"),
        // A journal's notes by date are read through the journal list's order index (journal,
        // date, number, key), made with the accounting tables; an index on the first two alone
        // only cost every note's save one more write.
        QStringLiteral("DROP INDEX IF EXISTS zConta_CapInregistrari_Jurnal"),
    });
}

}  // namespace server::schema
