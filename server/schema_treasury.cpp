// Group 10, the treasury: other payments and receipts and the exchange-rate table. Payments and
// receipts with their allocations are the shell group's, balance corrections and the price
// lists' currencies the trade documents' (several subsystems write them). Every statement is
// IF NOT EXISTS: a group built later that needs the same table finds it made.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

void treasury(const QSqlDatabase &db)
{
    executaToate(db, {
        // Other payments (101-105) and receipts (111-115): money that settles no partner
        // document. Tert is the party's name as typed; Banca the cash desk or bank code.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CapApi ("
                       " Document TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCheieDocument("Document") +
            QStringLiteral(","
                           " DocumentTert TEXT NOT NULL COLLATE NOCASE,"
                           " DataDoc TEXT NOT NULL ") + checkData("DataDoc") +
            QStringLiteral(","
                           " EC INTEGER NOT NULL CHECK (EC BETWEEN 101 AND 105 OR EC BETWEEN 111 AND 115),"
                           " Banca INTEGER,"
                           " DenumireBanca TEXT,"
                           " Tert TEXT,"
                           " Valoare REAL NOT NULL DEFAULT 0,"
                           " DinCAreTVA REAL NOT NULL DEFAULT 0,"
                           " TipValuta TEXT NOT NULL COLLATE NOCASE DEFAULT 'ROL',"
                           " CursValutar REAL NOT NULL DEFAULT 1 CHECK (CursValutar > 0),"
                           " ContOp TEXT,"
                           " Validat INTEGER NOT NULL DEFAULT 0"
                           ")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapApi_EC_DataDoc ON CapApi (EC, DataDoc)"),
        // The treasury list's order of these documents, read in order, with every column the
        // list shows and filters on: its first page comes from the index alone (see the
        // payments' list indexes). It replaces the index of the order alone.
        QStringLiteral("DROP INDEX IF EXISTS CapApi_DataDoc_Banca"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CapApi_Lista ON CapApi (DataDoc, DenumireBanca, Document, Banca,"
                       " DocumentTert, Tert, Valoare, DinCAreTVA, TipValuta, CursValutar, EC, ContOp, Validat)"),
        // A validated document is shown, never deleted: the list's plain DELETE is refused by
        // the database when the row was validated after the list was read.
        QStringLiteral("DROP TRIGGER IF EXISTS trg_CapApi_valid_bd"),
        QStringLiteral("CREATE TRIGGER trg_CapApi_valid_bd BEFORE DELETE ON CapApi WHEN old.Validat <> 0"
                       " BEGIN SELECT RAISE(ABORT, 'Document validat, stergere imposibila !'); END"),

        // One row per day; one column per currency from the third on (readers take the
        // currencies from the column names).
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Curs Valutar] ("
                       " Data TEXT NOT NULL PRIMARY KEY ") + checkData("Data") +
            QStringLiteral(","
                           " Sursa TEXT,"
                           " EUR REAL CHECK (EUR IS NULL OR EUR > 0),"
                           " USD REAL CHECK (USD IS NULL OR USD > 0)"
                           ")"),
    });
}

}  // namespace server::schema
