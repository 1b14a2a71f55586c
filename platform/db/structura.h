#pragma once
// What a database holds: whether a table, a temporary table or a column exists, a table's
// columns, and a check of the database's soundness. The two engines keep this in their own
// catalogues (sqlite_master and pragma_table_info on a folder's file, information_schema and
// pg_class on PostgreSQL), so these are the one place that asks either; the rest of the program
// names tables and columns as its statements write them.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform::db {

class Legatura;

// A statement about the database's structure and its bound values. Each engine's Dialect
// (dialect.h) makes them: the server tool runs them on its own connection, the program through
// a Legatura (below).
struct InterogareStructura {
    QString sql;
    QVariantList valori;
};

bool tabelExista(Legatura &l, const QString &tabel);
bool tabelTemporarExista(Legatura &l, const QString &tabel);
bool coloanaExista(Legatura &l, const QString &tabel, const QString &coloana);
QStringList coloaneTabel(Legatura &l, const QString &tabel);

// "ok" when the database is sound, else the engine's first complaint. A folder's file is read
// whole by SQLite's integrity check; a PostgreSQL server checks its own pages, and reports here
// the data checksum failures it has counted on this database.
QString verificaIntegritatea(Legatura &l);

}  // namespace platform::db
