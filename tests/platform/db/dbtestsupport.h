#pragma once
// A throw-away server for the data-layer tests: SQLite files made with the schema a test needs,
// and connection strings to them. Files (not :memory:) wherever a second connection, a worker or
// another process must see the same database.
//
// VELMORA_TEST_ENGINE=postgresql runs the same tests on PostgreSQL: the server is then a fresh
// database velmora_t_<pid>_<n> on the server libpq's PG* variables name (dropped at the end),
// with the system's functions, and each database of the test a schema in it.
#include "platform/db/legatura.h"
#include "platform/db/traducere.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace dbtest {

inline bool onPostgres() {
    return qEnvironmentVariable("VELMORA_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

// Runs `sql` on a new session to `conninfo`; empty when it went well, else the server's words.
inline QString runOnServer(const QByteArray &conninfo, const QList<QByteArray> &sql) {
    PGconn *c = PQconnectdb(conninfo.constData());
    QString failure;
    if (PQstatus(c) != CONNECTION_OK)
        failure = QString::fromUtf8(PQerrorMessage(c));
    for (const QByteArray &s : sql) {
        if (!failure.isEmpty())
            break;
        PGresult *r = PQexec(c, s.constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            failure = QString::fromUtf8(PQresultErrorMessage(r)) + QStringLiteral(" in ") + QString::fromUtf8(s);
        PQclear(r);
    }
    PQfinish(c);
    return failure;
}

class TempServer {
public:
    TempServer() {
        if (!onPostgres()) {
            QVERIFY(dir_.isValid());
            return;
        }
        static int counter = 0;
        database_ = QStringLiteral("velmora_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter).toUtf8();
        const QString failure = runOnServer("dbname=postgres", {"DROP DATABASE IF EXISTS " + database_,
                                                                "CREATE DATABASE " + database_});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QList<QByteArray> functions;
        for (const char *f : platform::db::pg::functiiSistem())
            functions << QByteArray(f);
        const QString setup = runOnServer("dbname=" + database_, functions);
        QVERIFY2(setup.isEmpty(), qPrintable(setup));
    }

    ~TempServer() {
        if (!database_.isEmpty())
            runOnServer("dbname=postgres", {"DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)"});
    }

    // The Data Source: the folder, or the PostgreSQL database as a URI.
    QString folder() const {
        return database_.isEmpty() ? dir_.path() : QStringLiteral("postgresql:///") + QString::fromUtf8(database_);
    }
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".sqlite")); }

    // Creates an empty <name>.sqlite (on PostgreSQL: the schema), then runs `statements` in it
    // through a connection (which knows the collation and functions a schema may name).
    void create(const QString &name, const QStringList &statements = {}) const {
        if (!database_.isEmpty()) {
            const QString failure = runOnServer(
                "dbname=" + database_,
                {"CREATE SCHEMA \"" + platform::db::pg::numePg(name).toUtf8() + "\""});
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            platform::db::Legatura legatura;
            legatura.Open(connectionString(name));
            for (const QString &s : statements)
                legatura.Execute(s);
            return;
        }
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(path(name).toUtf8().constData(), &db), SQLITE_OK);
        run(db, "PRAGMA journal_mode=WAL");
        sqlite3_close(db);
        platform::db::Legatura legatura;
        legatura.Open(connectionString(name));
        for (const QString &s : statements)
            legatura.Execute(s);
    }

    QString connectionString(const QString &name) const {
        return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;"
                              "Data Source=%1;Initial Catalog=%2")
            .arg(folder(), name);
    }

    // A connection to <name>, open.
    std::unique_ptr<platform::db::Legatura> open(const QString &name) const {
        auto legatura = std::make_unique<platform::db::Legatura>();
        legatura->Open(connectionString(name));
        return legatura;
    }

private:
    static void run(sqlite3 *db, const char *sql) {
        char *message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const QByteArray text = QByteArray("fixture statement failed: ") + message + " in " + sql;
            sqlite3_free(message);
            QFAIL(text.constData());
        }
    }

    QTemporaryDir dir_;
    QByteArray database_;   // on PostgreSQL
};

// A test of something only an SQLite folder has (a file's header, WAL) skips on PostgreSQL.
#define DBTEST_SQLITE_ONLY(reason)                                                                  \
    do {                                                                                            \
        if (dbtest::onPostgres())                                                                   \
            QSKIP("SQLite only: " reason);                                                          \
    } while (false)

// Runs `action` and returns the number of the platform::Eroare it raised (0 when none).
template <typename Action>
int errorNumberOf(Action &&action) {
    try {
        action();
    } catch (const platform::Eroare &e) {
        return e.Numar;
    }
    return 0;
}

}  // namespace dbtest
