#pragma once
// Creating the tables of a server folder's two kinds of file: the catalogue (companies, users,
// rights) and a company-year database. Each subsystem group keeps its DDL in its own
// schema_<group>.cpp; the creators below apply the groups in build order.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace server {

// Stored in PRAGMA user_version on a folder's file, as the schema's comment on PostgreSQL. Raise the number when a group adds or changes a table, so a
// file made by an older version can be recognised.
inline constexpr int VersiuneSchemaCatalog = 1;
inline constexpr int VersiuneSchemaSocietate = 20;

// Create what is missing (every statement is IF NOT EXISTS, so an older file gains the new
// tables) and set user_version. Each runs in its own write transaction. A company-year file of
// an older version first has the tables whose columns changed rebuilt, rows kept; a file of a
// newer version is refused.
//
// Versions of the company-year file: 1 the first; 2 the fixed-asset tables; 3 the trade document
// tables, and the order lines CL take the order form's columns (Cod, Denumire, Pret, Cantitate,
// C); 4 the payroll tables; 5 the indexes that serve the lists' orders; 6 the stock document
// lines; 7 the treasury tables; 8 the accounting-note lines; 9 the order headers CC take the order
// form's columns (Depozit may be NULL, Sold, the currency a known one), the production phase rows,
// note-line prices and the per-depot triggers of every subsystem; 10 the stock-taking tables in
// their full shape, the header delete triggers of the stock documents and the packaging accounts
// of the series; 11 the index of the journal browser's list; 12 the
// stock moves of open documents (MiscariDeschise); 13 the indexes of the lists' header-click
// sorts, of the treasury list's orders and of the browser's orders of stock takes and
// production; 18 the keys of never-saved documents kept as used (CheiRetrase); 19 the orders
// an unsaved invoice took, kept until its save (ComenziPreluate, LiniiComenziPreluate); 20 the marks of the headers no save wrote yet
// (AnteteNesalvate), given at the upgrade to the headers the earlier rule took for never saved. A rebuild is recognised by the
// table's columns, not by the number, so it runs whatever version the file says it has.
void creeazaSchemaCatalog(const QSqlDatabase &db);
// The schema version the connection's database holds (0 for a new one), and setting it.
int versiuneSchema(const QSqlDatabase &db);
void puneVersiuneSchema(const QSqlDatabase &db, int versiune);
// `apoi`, when given, runs last in the schema's transaction, on the same connection (on a server
// whose databases are schemas of one database, a new company's catalogue row comes with its
// schema).
void creeazaSchemaSocietate(const QSqlDatabase &db, const std::function<void()> &apoi = {});
// Gathers the statistics the query planner chooses its indexes by (ANALYZE, then PRAGMA
// optimize). Outside any transaction.
void optimizeaza(const QSqlDatabase &db);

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
void tradedocs(const QSqlDatabase &db);    // group 5: text lines, cost centres, price lists, custody views
// The currencies' table, which the order headers (group 4) refer to: made by whichever group
// comes first.
void tabelLpVal(const QSqlDatabase &db);

// The CREATE statements of the order headers and lines under the given name (a migration builds
// the new table beside the old one); the lines hang on `antet` (CC, or the orders an unsaved
// invoice keeps, ComenziPreluate).
QString tabelCC(const QString &nume);
QString tabelCL(const QString &nume, const QString &antet = QStringLiteral("CC"));
void treasury(const QSqlDatabase &db);     // group 10: corrections, other payments, exchange rates
void fixedassets(const QSqlDatabase &db);  // group 13: depreciation plans, revaluations, transactions
void stock(const QSqlDatabase &db);        // group 8: stock-document lines and shared text lines
// The 13 periods of the monthly statistics (the 12 months and the year's own) as a one-column
// VALUES list, read as column1; a trigger's body cannot use a WITH clause.
QString perioadeStatistica();
void salarii(const QSqlDatabase &db);      // group 14: employees, dependants, payroll
void accounting(const QSqlDatabase &db);   // group 11: accounting-note lines
void printing(const QSqlDatabase &db);     // group 6: packaging accounts of the series
void production(const QSqlDatabase &db);   // group 9: phase rows, note lines, note triggers
// The marks of the headers Start numbered and no save wrote yet, and their triggers; made once
// every header table exists. A file that had no marks gets them for the headers its version took
// for never saved.
void anteteNesalvate(const QSqlDatabase &db);
// What is said of a mark written for a key that is already a header.
inline constexpr char MesajAntetSalvat[] = "Un document existent nu poate fi marcat ca nesalvat.";
// The closed periods' dates and the triggers that keep their documents as they were.
void perioadeValidate(const QSqlDatabase &db);
// The five validation dates (Plati, Incasari, JC, JV, OD; NULL for none) into the company-year.
void scrieDateValidare(const QSqlDatabase &societate, const QVariantList &date);
// On a server, the catalogue's triggers that keep a client role from moving a company's
// validation dates back (it moves them forward, as the program's validation does).
QStringList redeschidereSocietati();
// What the program says of a document dated in a closed period.
inline constexpr char MesajPerioadaValidata[] = "Data documentului introdus nu poate fi mai mica decit data ultimei validari";
// What the program says of a change of a validated document, or of what hangs on it.
inline constexpr char MesajDocumentValidat[] = "Acest document este validat. Modificare imposibila!";
// What a client role of a server is told when it would reopen a closed period: move a depot's
// validation date back or clear it, renumber or delete a depot that has documents, or clear a
// validated mark. Only the schema's owner (velmora-server) may.
inline constexpr char MesajRedeschidere[] =
    "Numai administratorul serverului (velmora-server) poate redeschide o perioada validata.";
// What a client role of a server is told when it would mark a payment or receipt forecast
// validated: the validation marks the real document the forecast becomes.
inline constexpr char MesajPrevizioneMarcata[] =
    "O previziune nu se valideaza: se valideaza plata sau incasarea in care este transferata.";
// The CREATE statement of the technical-sheet lines under the given name (group 3 makes pLFT
// with it; group 9 rebuilds an older one beside it).
QString tabelLiniiFisa(const QString &nume);
// The per-depot triggers of production notes for depot n (dropped first, so they can be made
// again for an existing depot), and the statements that drop them.
QStringList triggeriDepozitProductie(int depozit);
QStringList stergeTriggeriDepozitProductie(int depozit);
}  // namespace schema

}  // namespace server
