#pragma once
// Creating the tables of a server folder's two kinds of file: the catalogue (companies, users,
// rights) and a company-year database. Each subsystem group keeps its DDL in its own
// schema_<group>.cpp; the creators below apply the groups in build order.
#include <QSqlDatabase>

namespace server {

// Stored in PRAGMA user_version. Raise the number when a group adds or changes a table, so a
// file made by an older version can be recognised.
inline constexpr int VersiuneSchemaCatalog = 1;
inline constexpr int VersiuneSchemaSocietate = 3;

// Create what is missing (every statement is IF NOT EXISTS, so an older file gains the new
// tables) and set user_version. Each runs in its own write transaction.
void creeazaSchemaCatalog(const QSqlDatabase &db);
void creeazaSchemaSocietate(const QSqlDatabase &db);

namespace schema {
// One function per subsystem group, in build order. Each creates its tables, indexes and
// triggers, and fills the rows its tables must always hold. They run inside the creator's
// transaction.
void catalog(const QSqlDatabase &db);
void shell(const QSqlDatabase &db);   // group 1: locks, live stock, headers, treasury
void meniu(const QSqlDatabase &db);   // group 2: settings lists
void masterdata(const QSqlDatabase &db);   // group 3: agents, products, partners, accounts
void browser(const QSqlDatabase &db);      // group 4: document headers and orders the browser lists
void setari(const QSqlDatabase &db);       // group 2b: the other settings lists of the menu
void fixedassets(const QSqlDatabase &db);  // group 13: depreciation plans, revaluations, transactions
void accounting(const QSqlDatabase &db);   // group 11: note lines, centre rows, price lists, piece-work
}  // namespace schema

}  // namespace server
