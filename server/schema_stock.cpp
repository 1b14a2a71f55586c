// Group 8, stock documents: the lines of other receipts and issues (LiniiBonC) and of transfers
// (LiniiTransfer), the text lines the stock and trade documents share ([Linii_Text]), and the
// stock-takings (CapInventar, LiniiInv). Product lines and text lines of one document share one
// Crt numbering; a line leaves with its header, before it, so that the per-depot triggers on the
// lines still find the header they read (server/triggere_stoc.cpp). A new product gets its
// statistics rows here.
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

// The stock-taking header. The load reads its date, depot and depot name as the second, fourth
// and fifth column of a "SELECT *", so the first five columns keep this order.
QString capInventar(const QString &nume)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " IdInventar TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ").arg(nume) +
           checkCheieDocument(QStringLiteral("IdInventar")) +
           QStringLiteral(","
                          " [Data Inventar] TEXT NOT NULL ") + checkData(QStringLiteral("[Data Inventar]")) +
           QStringLiteral(","
                          " EC INTEGER NOT NULL DEFAULT 1,"
                          " Depozit INTEGER NOT NULL,"
                          " [Denumire Depozit] TEXT,"
                          " Gestionar TEXT,"
                          " Contabilitate TEXT,"
                          " [Comisie Inventariere] TEXT,"
                          " [Total Stoc] REAL,"
                          " [Diferente Plus] REAL,"
                          " [Diferente Minus] REAL,"
                          " Validat INTEGER NOT NULL DEFAULT 0,"
                          " Printat INTEGER NOT NULL DEFAULT 0)");
}

QString liniiInv(const QString &nume, const QString &antet)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " Document TEXT NOT NULL COLLATE NOCASE REFERENCES %2 (IdInventar) ON DELETE CASCADE,"
                          " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                          " [Denumire Produs] TEXT,"
                          " Pret REAL,"
                          " [Stoc Scriptic] REAL,"
                          " Crt INTEGER NOT NULL,"
                          " Diferente REAL,"
                          " UNIQUE (Document, Crt))")
        .arg(nume, antet);
}

// Files made before the stock-taking screen existed have a short CapInventar (no Contabilitate)
// and lines with Scriptic/Faptic. They are rebuilt in the full shape, rows kept: the difference
// is what was counted less the book stock.
void migreazaInventarul(const QSqlDatabase &db)
{
    if (!tabelExista(db, QStringLiteral("CapInventar")) ||
        coloanaExista(db, QStringLiteral("CapInventar"), QStringLiteral("Contabilitate")))
        return;
    executaToate(db, {
        QStringLiteral("DROP TABLE IF EXISTS LiniiInv_nou"),
        QStringLiteral("DROP TABLE IF EXISTS CapInventar_nou"),
        capInventar(QStringLiteral("CapInventar_nou")),
        QStringLiteral("INSERT INTO CapInventar_nou (IdInventar, [Data Inventar], Depozit, [Denumire Depozit], Gestionar,"
                       " [Total Stoc], Validat, Printat)"
                       " SELECT IdInventar, [Data Inventar], Depozit, [Denumire Depozit], Gestionar, [Total Stoc], Validat, Printat"
                       " FROM CapInventar"),
        liniiInv(QStringLiteral("LiniiInv_nou"), QStringLiteral("CapInventar_nou")),
        QStringLiteral("INSERT INTO LiniiInv_nou (Document, [Cod Produs], [Stoc Scriptic], Crt, Diferente)"
                       " SELECT Document, [Cod Produs], Scriptic, Crt, coalesce(Diferente, coalesce(Faptic, 0) - coalesce(Scriptic, 0))"
                       " FROM LiniiInv"),
        QStringLiteral("DROP TABLE LiniiInv"),
        QStringLiteral("DROP TABLE CapInventar"),
        QStringLiteral("ALTER TABLE CapInventar_nou RENAME TO CapInventar"),
        QStringLiteral("ALTER TABLE LiniiInv_nou RENAME TO LiniiInv"),
    });
}

// A header's lines go before the header itself: the per-depot triggers on the lines read the
// header (destination depot, stock-taking depot) to know which live stock to move back.
QStringList liniiInainteaAntetului(const char *antet, const char *cheie, const char *linii)
{
    const QString nume = QStringLiteral("trg_%1_bd").arg(QLatin1String(antet));
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nume),
            QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN"
                           " DELETE FROM %3 WHERE Document = old.%4; END")
                .arg(nume, QLatin1String(antet), QLatin1String(linii), QLatin1String(cheie))};
}

}  // namespace

QString perioadeStatistica()
{
    return QStringLiteral("VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13)");
}

void stock(const QSqlDatabase &db)
{
    migreazaInventarul(db);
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
        capInventar(QStringLiteral("CapInventar")),
        // The document browser's order of the stock takes (date, depot, key), read in order; it
        // serves the readings by date and depot too, which an index without the key only made
        // every save write twice.
        QStringLiteral("DROP INDEX IF EXISTS CapInventar_Data"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapInventar_Data_Depozit ON CapInventar ([Data Inventar], Depozit, IdInventar)"),
        liniiInv(QStringLiteral("LiniiInv"), QStringLiteral("CapInventar")),
    });
    // The document browser's header-click sorts of stock takes.
    executaToate(db, indexuriSortare(QStringLiteral("CapInventar"), QStringLiteral("CapInventar"), {}, QStringLiteral("IdInventar"),
                                     {{"Data", "[Data Inventar]", true},
                                      {"Depozit", "Depozit", true},
                                      {"DenumireDepozit", "[Denumire Depozit]", true},
                                      {"Gestionar", "Gestionar", true},
                                      {"TotalStoc", "[Total Stoc]"},
                                      {"Validat", "Validat", true},
                                      {"Printat", "Printat", true}}));
    executaToate(db, liniiInainteaAntetului("CapBonConsum", "IdBonConsum", "LiniiBonC"));
    executaToate(db, liniiInainteaAntetului("CapTransF", "IdTransfer", "LiniiTransfer"));
    executaToate(db, liniiInainteaAntetului("CapInventar", "IdInventar", "LiniiInv"));
    // A new product is offered at once by the stock documents' lookup and the stock-taking's
    // list, which read the period's statistics row: it gets a zero row for every depot and
    // period. Its live stock rows come from each depot's own trigger (server/depozite.cpp).
    executaToate(db, {
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CoduriProdus_ai"),
        QStringLiteral("CREATE TRIGGER trg_CoduriProdus_ai AFTER INSERT ON CoduriProdus BEGIN"
                       " INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ],"
                       " [Stoc Cantitativ], PretDescarcare, Pump)"
                       " SELECT new.[Cod Produs], l.column1, d.Depozit, 0, 0, 0, 0 FROM Depozite d CROSS JOIN (%1) l"
                       " WHERE true ON CONFLICT DO NOTHING; END")
            .arg(perioadeStatistica()),
    });
}

}  // namespace server::schema
