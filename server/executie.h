#pragma once
// Running statements on a server's database: one statement at a time, every outside value bound,
// and every failure turned into the platform's error so callers handle one kind of failure. On
// PostgreSQL every statement is first translated (platform/db/traducere.h), so the text is the
// one written for both engines.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace server {

// Prepares and runs one statement with its bound values; throws platform::Eroare on failure.
// The returned query is positioned before the first row.
QSqlQuery executa(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// The statement as the connection's engine runs it.
QString textPentru(const QSqlDatabase &db, const QString &sql);

// Runs a text the engine takes as it is (PostgreSQL's own definitions of functions and triggers).
QSqlQuery executaNetradus(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// Runs several statements in order (Qt's SQLite driver takes one statement per call).
void executaToate(const QSqlDatabase &db, const QStringList &instructiuni);

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant valoareScalara(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// Whether the connection's database has the table / the table has the column (names as the
// statements write them).
bool tabelExista(const QSqlDatabase &db, const QString &tabel);
bool coloanaExista(const QSqlDatabase &db, const QString &tabel, const QString &coloana);
// The table's columns in their declared order, named as the engine keeps them (lower case on
// PostgreSQL).
QStringList coloaneTabel(const QSqlDatabase &db, const QString &tabel);
bool indexExista(const QSqlDatabase &db, const QString &index);
// "ok" when the database is sound, else the engine's first complaint
// (platform::db::verificaIntegritatea).
QString verificaIntegritatea(const QSqlDatabase &db);

// A write transaction of the server tool (creating a database, loading the demo): BEGIN
// IMMEDIATE on a folder's file, which takes its write lock at the start so a concurrent writer
// waits instead of failing midway; on PostgreSQL a plain BEGIN, its statements waiting for the
// rows and tables they change at most 30 s. Rolled back unless committed.
class TranzactieScriere {
public:
    explicit TranzactieScriere(const QSqlDatabase &db);
    ~TranzactieScriere();
    TranzactieScriere(const TranzactieScriere &) = delete;
    TranzactieScriere &operator=(const TranzactieScriere &) = delete;

    void commit();

private:
    // The transaction has ended: what was kept for it goes (server/executie.cpp).
    void inchide();

    QSqlDatabase db_;
    bool deschisa_ = false;
};

}  // namespace server
