#pragma once
// The column rules every group's DDL repeats, written once so the tables read as their lists
// of columns. Arguments are column names from the DDL itself, never data.
#include <QString>

namespace server::schema {

// 'yyyy-MM-dd' and nothing else (no time part), or NULL; the client's zero date is NULL.
// date() alone passes 30 February through unchanged; the '+0 days' modifier makes SQLite
// normalise the date, so a day that does not exist no longer equals itself.
inline QString checkData(const QString &coloana)
{
    return QStringLiteral("CHECK (%1 IS NULL OR (length(%1) = 10 AND date(%1, '+0 days') = %1))").arg(coloana);
}

// 'yyyy-MM-dd HH:mm:ss' (UTC), or NULL.
inline QString checkDataOra(const QString &coloana)
{
    return QStringLiteral("CHECK (%1 IS NULL OR datetime(%1, '+0 days') = %1)").arg(coloana);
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

}  // namespace server::schema
