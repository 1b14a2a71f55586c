#pragma once
// Running statements on a server file: one statement at a time, every outside value bound, and
// every failure turned into the platform's error so callers handle one kind of failure.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace server {

// Prepares and runs one statement with its bound values; throws platform::Eroare on failure.
// The returned query is positioned before the first row.
QSqlQuery executa(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// Runs several statements in order (Qt's SQLite driver takes one statement per call).
void executaToate(const QSqlDatabase &db, const QStringList &instructiuni);

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant valoareScalara(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {});

// A write transaction opened with BEGIN IMMEDIATE, so the write lock is taken at the start and a
// concurrent writer waits instead of failing midway. Rolled back unless committed.
class TranzactieScriere {
public:
    explicit TranzactieScriere(const QSqlDatabase &db);
    ~TranzactieScriere();
    TranzactieScriere(const TranzactieScriere &) = delete;
    TranzactieScriere &operator=(const TranzactieScriere &) = delete;

    void commit();

private:
    QSqlDatabase db_;
    bool deschisa_ = false;
};

}  // namespace server
