// Group 11, accounting notes, journals and budgets: the lines of the accounting notes, the
// cost-centre rows they share with the other documents (yC3, YCR), the price lists the journal
// browser lists (LP, LPL, LpVal) and the piece-work records (sal_acord). The shared tables carry
// the same definitions as in the groups that also use them, so whichever group runs first
// creates them alike.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

void accounting(const QSqlDatabase &db)
{
    executaToate(db, {
        // A note's lines go with its header: a re-save deletes the header and writes all again.
        QStringLiteral("CREATE TABLE IF NOT EXISTS zContaLinii_I ("
                       " Document TEXT NOT NULL COLLATE NOCASE REFERENCES zConta_CapInregistrari (IdDocument)"
                       " ON DELETE CASCADE ON UPDATE CASCADE,"
                       " Crt INTEGER NOT NULL,"
                       " Cont TEXT COLLATE NOCASE,"
                       " TitluCont TEXT,"
                       " Debit REAL NOT NULL DEFAULT 0,"
                       " Credit REAL NOT NULL DEFAULT 0,"
                       " PRIMARY KEY (Document, Crt))"),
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
        // A validated note stays: the journal browser's delete is refused by the server too,
        // whatever the client checked before.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS zConta_CapInregistrari_Validat BEFORE DELETE ON zConta_CapInregistrari"
                       " WHEN OLD.Validat <> 0"
                       " BEGIN SELECT RAISE(ABORT, 'Document validat stergere imposibila! '); END"),
        // The centre rows of a deleted note go with it (yC3 takes its YCR rows).
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS zConta_CapInregistrari_Centre AFTER DELETE ON zConta_CapInregistrari"
                       " BEGIN DELETE FROM yC3 WHERE Document = OLD.IdDocument; END"),

        QStringLiteral("CREATE TABLE IF NOT EXISTS LpVal ("
                       " Valuta TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Valuta")) +
            QStringLiteral(","
                           " Curs REAL NOT NULL CHECK (Curs > 0))"),
        QStringLiteral("INSERT OR IGNORE INTO LpVal (Valuta, Curs) VALUES ('ROL', 1)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS LP ("
                       " Lp TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument(QStringLiteral("Lp")) +
            QStringLiteral(","
                           " Denumire TEXT,"
                           " VDL TEXT ") + checkData(QStringLiteral("VDL")) +
            QStringLiteral(","
                           " VPL TEXT ") + checkData(QStringLiteral("VPL")) +
            QStringLiteral(")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS LPL ("
                       " Lp TEXT NOT NULL COLLATE NOCASE REFERENCES LP (Lp) ON DELETE CASCADE,"
                       " Cod TEXT COLLATE NOCASE,"
                       " Denumire TEXT,"
                       " Pret REAL NOT NULL DEFAULT 0,"
                       " Valuta TEXT COLLATE NOCASE REFERENCES LpVal (Valuta),"
                       " Crt INTEGER NOT NULL,"
                       " UNIQUE (Lp, Crt))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LPL_Cod ON LPL (Cod)"),

        // Piece-work records: an unvalidated one in a month stops its payroll calculation.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_acord ("
                       " IDA INTEGER PRIMARY KEY, Data TEXT ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(", Comanda TEXT COLLATE NOCASE, Cant REAL, Marca TEXT COLLATE NOCASE,"
                           " Cod TEXT COLLATE NOCASE, V INTEGER NOT NULL DEFAULT 0)"),
    });
}

}  // namespace server::schema
