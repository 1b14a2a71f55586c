#pragma once
// Depots and their live stock tables. Each depot n has a table named [n] (COD, Stoc, R, C).
// Its name is built from data, so it is only ever built here, from an integer checked to be a
// depot number; text never becomes a table name.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// The per-depot triggers of every subsystem for depot n (DROP and CREATE statements), which move
// the live stock that lands in a depot other than the document's own (server/triggere_stoc.h).
// Made with each new depot, and for the depots already there whenever the schema is brought up
// to date, so a file made before a trigger existed gets it too.
QStringList triggereDepozit(int depozit);
QStringList stergeTriggereDepozit(int depozit);
void creeazaTriggereDepozite(const QSqlDatabase &db);

}  // namespace server
