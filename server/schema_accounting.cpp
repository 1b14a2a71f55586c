// Group 11, accounting notes, journals and budgets: the lines of the accounting notes, the
// journal list's index, and what a note's delete does to them and to its cost-centre rows (yC3
// and YCR, of the trade-document group, which runs before this one).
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
        // The journal browser's list (one journal, a month or all, by date then document number,
        // notes equal in both by their key) is read in its order from this index, so its first
        // rows come without sorting the journal's notes first, also when a day holds many of
        // them. It replaces the index without the key, which left equal notes unordered.
        QStringLiteral("DROP INDEX IF EXISTS zConta_CapInregistrari_Lista"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS zConta_CapInregistrari_Ordine ON zConta_CapInregistrari"
                       " (Jurnal, DataDocument, NumarDocument, IdDocument)"),
        // The piece-work list joins the production orders as PC: table names are not case-sensitive,
        // so that is the document browser's pC (group 4), made before this group.

        // A validated note stays: the journal browser's delete is refused by the server too,
        // whatever the client checked before.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS zConta_CapInregistrari_Validat BEFORE DELETE ON zConta_CapInregistrari"
                       " WHEN OLD.Validat <> 0"
                       " BEGIN SELECT RAISE(ABORT, 'Document validat stergere imposibila! '); END"),
        // The centre rows of a deleted note go with it (yC3 takes its YCR rows).
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS zConta_CapInregistrari_Centre AFTER DELETE ON zConta_CapInregistrari"
                       " BEGIN DELETE FROM yC3 WHERE Document = OLD.IdDocument; END"),
    });
    // The journal browser's header-click sorts, read within the journal listed. The journal's
    // own column is one value there: its sort is the key's order.
    executaToate(db, indexuriSortare(QStringLiteral("zConta_CapInregistrari"), QStringLiteral("zConta_CapInregistrari"),
                                     QStringLiteral("Jurnal"), QStringLiteral("IdDocument"),
                                     {{"DataDocument", "DataDocument", true},
                                      {"NumarDocument", "NumarDocument"},
                                      {"ExplicatieDoc", "ExplicatieDoc"},
                                      {"TipValuta", "TipValuta", true},
                                      {"Validat", "Validat", true},
                                      {"RataCurs", "RataCurs", true}}));
    executaToate(db, {QStringLiteral("CREATE INDEX IF NOT EXISTS zConta_CapInregistrari_Sort_Jurnal ON zConta_CapInregistrari"
                                     " (Jurnal, IdDocument)")});
}

}  // namespace server::schema
