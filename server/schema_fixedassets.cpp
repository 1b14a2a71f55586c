// Group 13, fixed assets: the monthly depreciation plan written when an asset is created, and
// the revaluations and transactions entered on its card. Every row belongs to one asset of
// mf_Coduri and leaves with it; the plan is read by asset and date.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

QString codActiv()
{
    return QStringLiteral(" Cod TEXT NOT NULL COLLATE NOCASE REFERENCES mf_Coduri (Cod) ON DELETE CASCADE ON UPDATE CASCADE,");
}

}  // namespace

void fixedassets(const QSqlDatabase &db)
{
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_amortizari ("
                       " id INTEGER PRIMARY KEY,") + codActiv() +
            QStringLiteral(" Data TEXT NOT NULL ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(", ValoareA REAL NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS mf_amortizari_Cod_Data ON mf_amortizari (Cod, Data)"),
        // A value never typed reaches the table as NULL and is refused: the card reports the
        // row as incomplete.
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_reevaluari ("
                       " id INTEGER PRIMARY KEY,") + codActiv() +
            QStringLiteral(" Data TEXT NOT NULL ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(", Coef REAL NOT NULL, Aj REAL NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS mf_reevaluari_Cod ON mf_reevaluari (Cod, Data)"),
        // Keyed by its rowid; a document is entered once for all assets.
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_tranzactii (") + codActiv() +
            QStringLiteral(" Document TEXT NOT NULL COLLATE NOCASE,"
                           " Data TEXT NOT NULL ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(", ContD TEXT COLLATE NOCASE, ContC TEXT COLLATE NOCASE, Valoare REAL NOT NULL,"
                           " Tip INTEGER NOT NULL DEFAULT 1, Observatii TEXT, UNIQUE (Document))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS mf_tranzactii_Cod ON mf_tranzactii (Cod, Data)"),
    });
}

}  // namespace server::schema
