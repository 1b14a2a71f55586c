#pragma once
// What a database holds: whether a table, a temporary table or a column exists, a table's
// columns, and a check of the database's soundness. The two engines keep this in their own
// catalogues (sqlite_master and pragma_table_info on a folder's file, information_schema and
// pg_class on PostgreSQL), so these are the one place that asks either; the rest of the program
// names tables and columns as its statements write them.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/motor.h"

namespace platform::db {

class Legatura;

// A statement about the database's structure and its bound values, for the engine given. The
// server tool runs it on its own connection; the program through a Legatura (below).
struct InterogareStructura {
    QString sql;
    QVariantList valori;
};
namespace structura {
// One row per table of that name in the company's database (names compare without regard to
// case, as both engines resolve them).
InterogareStructura tabel(Motor motor, const QString &tabel);
// One row per temporary table of that name visible to the session.
InterogareStructura tabelTemporar(Motor motor, const QString &tabel);
// One row per column of that name in the table.
InterogareStructura coloana(Motor motor, const QString &tabel, const QString &coloana);
// The table's column names, one per row, in their declared order (lower case on PostgreSQL).
InterogareStructura coloane(Motor motor, const QString &tabel);
// One row per trigger of the company's database, its name in the first column.
InterogareStructura triggere(Motor motor);
// One row per index of that name in the company's database.
InterogareStructura index(Motor motor, const QString &index);
// One row whose first column is "ok" when the database is sound, else the engine's complaint
// (see verificaIntegritatea below).
InterogareStructura integritate(Motor motor);
}  // namespace structura

bool tabelExista(Legatura &l, const QString &tabel);
bool tabelTemporarExista(Legatura &l, const QString &tabel);
bool coloanaExista(Legatura &l, const QString &tabel, const QString &coloana);
QStringList coloaneTabel(Legatura &l, const QString &tabel);

// "ok" when the database is sound, else the engine's first complaint. A folder's file is read
// whole by SQLite's integrity check; a PostgreSQL server checks its own pages, and reports here
// the data checksum failures it has counted on this database.
QString verificaIntegritatea(Legatura &l);

}  // namespace platform::db
