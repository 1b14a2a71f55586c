#pragma once
// Depots and their live stock tables. Each depot n has a table named [n] (COD, Stoc, R, C).
// Its name is built from data, so it is only ever built here, from an integer checked to be a
// depot number; text never becomes a table name.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace server {

inline constexpr int DepozitMinim = 1;
inline constexpr int DepozitMaxim = 255;   // depot numbers fit one byte

bool depozitValid(int depozit);

// "[n]" for a valid depot number; throws platform::Eroare (ArgumentGresit) otherwise.
QString numeTabelStocDepozit(int depozit);

// Creates [n] when it is missing. Throws for a number outside 1..255.
void creeazaTabelStocDepozit(const QSqlDatabase &db, int depozit);

// A new depot: its Depozite row and its stock table, in the caller's transaction. Groups that
// add products and monthly statistics give the new depot its rows for them here.
void adaugaDepozit(const QSqlDatabase &db, int depozit, const QString &denumire, bool custodie = false);


}  // namespace server

namespace server {

// The depot's own triggers, which move its live stock for what no line entry moves there, so that
// with no document open [n].Stoc equals the book stock. One list for every subsystem:
// - receipt-note lines of a note in depot n (in on insert, out on delete), and the lines of
//   custody notes 70 (in) and their returns 71 (out) whose custody depot (DepCust) is n, also
//   when a header's DepCust or class changes after its lines were written;
// - transfer lines received by depot n and stock-taking differences (server/triggere_stoc.h);
// - production notes of depot n deleted (their materials, residues and product move back).
// Only the triggers whose tables exist are made (the schema's pass over the depots, after every
// group, makes the rest). `sterge` gives the statements that drop them all.
QStringList declansatoareDepozit(int depozit, const std::function<bool(const QString &tabel)> &tabelExista);
QStringList stergeDeclansatoareDepozit(int depozit);

// Makes the stock table and the triggers of every depot in Depozite (at schema application, for
// depots made before a trigger existed).
void creeazaDeclansatoareDepozite(const QSqlDatabase &db);

}  // namespace server
