#pragma once
// The column rules every group's DDL repeats, written once so the tables read as their lists
// of columns. Arguments are column names from the DDL itself, never data.
#include "server/conexiune.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace server::schema {

// 'yyyy-MM-dd' and nothing else (no time part), or NULL; the client's zero date is NULL.
// date() alone passes 30 February through unchanged; the '+0 days' modifier makes SQLite
// normalise the date, so a day that does not exist no longer equals itself. A text SQLite reads
// as no date at all (month 13, day 00) gives NULL there, and a check that comes out NULL lets
// the row in: that NULL is made a refusal.
inline QString checkData(const QString &coloana)
{
    return QStringLiteral("CHECK (%1 IS NULL OR (length(%1) = 10 AND COALESCE(date(%1, '+0 days'), '') = %1))").arg(coloana);
}

// 'yyyy-MM-dd HH:mm:ss' (UTC), or NULL.
inline QString checkDataOra(const QString &coloana)
{
    return QStringLiteral("CHECK (%1 IS NULL OR COALESCE(datetime(%1, '+0 days'), '') = %1)").arg(coloana);
}

// A column's default of now, in UTC, as checkDataOra takes it.
inline QString acumUtc(const QSqlDatabase &db)
{
    return estePostgres(db) ? QStringLiteral("(to_char(timezone('UTC', now()), 'YYYY-MM-DD HH24:MI:SS'))")
                            : QStringLiteral("(datetime('now'))");
}

// Keys and codes are stored trimmed: the old server ignored trailing blanks when comparing,
// SQLite does not, so an untrimmed key would never match.
inline QString checkCod(const QString &coloana)
{
    return QStringLiteral("CHECK (%1 = trim(%1))").arg(coloana);
}

inline QString checkCod(const QString &coloana, int lungimeMaxima)
{
    return QStringLiteral("CHECK (%1 = trim(%1) AND length(%1) <= %2)").arg(coloana).arg(lungimeMaxima);
}

// Document keys share one namespace and travel in 50-character parameters.
inline QString checkCheieDocument(const QString &coloana)
{
    return checkCod(coloana, 50);
}

// A column a list sorts by on a header click: the index's name part and what the list orders by
// (a column, or the same expression the list's select computes). Ties follow the list's key,
// ascending in either direction.
struct ColoanaSortata {
    const char *nume;
    const char *valori;
    // Few distinct values (classes, depots, flags, days): the rows of one value are many, so a
    // descending sort gets its own index. The ascending one read backwards gives the ties
    // descending too, and putting them back in the key's order sorts a value's rows first.
    bool putineValori = false;
};

// The indexes that give a list's sorted first page without sorting the whole list first: per
// column (values, key), and (values DESC, key) for a column of few values. `prefix` is the
// column the list always filters by equality (empty for none), so the order is read within it.
inline QStringList indexuriSortare(const QString &tabel, const QString &numeTabel, const QString &prefix,
                                   const QString &cheie, std::initializer_list<ColoanaSortata> coloane)
{
    QStringList s;
    const QString inainte = prefix.isEmpty() ? QString() : prefix + QStringLiteral(", ");
    for (const ColoanaSortata &c : coloane) {
        const QString valori = QLatin1String(c.valori);
        const QString nume = numeTabel + QStringLiteral("_Sort_") + QLatin1String(c.nume);
        s << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3%4, %5)").arg(nume, tabel, inainte, valori, cheie);
        if (c.putineValori)
            s << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Desc ON %2 (%3%4 DESC, %5)")
                     .arg(nume, tabel, inainte, valori, cheie);
    }
    return s;
}

}  // namespace server::schema
