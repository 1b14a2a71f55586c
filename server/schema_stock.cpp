// Group 8, stock documents: the lines of other receipts and issues (LiniiBonC) and of transfers
// (LiniiTransfer), and the text lines the stock and trade documents share ([Linii_Text]).
// Product lines and text lines of one document share one Crt numbering; a line leaves with its
// header.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

QString liniiStoc(const char *tabel, const char *antet, const char *cheie)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " Document TEXT NOT NULL COLLATE NOCASE REFERENCES %2 (%3) ON DELETE CASCADE,"
                          " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                          " [Denumire Produs] TEXT,"
                          " Cantitatea REAL NOT NULL DEFAULT 0,"
                          " Pret REAL NOT NULL DEFAULT 0,"
                          " Crt INTEGER NOT NULL)")
        .arg(QLatin1String(tabel), QLatin1String(antet), QLatin1String(cheie));
}

}  // namespace

void stock(const QSqlDatabase &db)
{
    executaToate(db, {
        liniiStoc("LiniiBonC", "CapBonConsum", "IdBonConsum"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LiniiBonC_Document ON LiniiBonC (Document, Crt)"),
        liniiStoc("LiniiTransfer", "CapTransF", "IdTransfer"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS LiniiTransfer_Document ON LiniiTransfer (Document, Crt)"),
        // Shared with the trade documents, whose headers live in several tables: no foreign key;
        // each document's save deletes its own text lines first.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Linii_Text] ("
                       " Document TEXT NOT NULL COLLATE NOCASE,"
                       " Crt INTEGER NOT NULL,"
                       " [Text] TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Linii_Text_Document ON [Linii_Text] (Document, Crt)"),
    });
}

}  // namespace server::schema
