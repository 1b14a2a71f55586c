#pragma once
// A throw-away server for the data-layer tests: SQLite files made with the schema a test needs,
// and connection strings to them. Files (not :memory:) wherever a second connection, a worker or
// another process must see the same database.
//
// VELMORA_TEST_ENGINE=postgresql runs the same tests on PostgreSQL: the server is then a fresh
// database velmora_t_<pid>_<n> on the server libpq's PG* variables name (dropped at the end),
// with the system's functions, and each database of the test a schema in it.
#include "platform/db/fakes/bazapostgresdetest.h"
#include "platform/db/legatura.h"
#include "platform/db/traducere.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sqlite3.h>

namespace dbtest {

inline bool onPostgres() { return platform::db::fakes::testePePostgres(); }

// Runs `sql` in the test's PostgreSQL database; empty when it went well, else the server's words.
inline QString runOnServer(const QString &database, const QString &sql) {
    try {
        platform::db::fakes::executaPePostgres(database, sql);
    } catch (const platform::Eroare &e) {
        return e.Descriere;
    }
    return {};
}

class TempServer {
public:
    TempServer() {
        if (onPostgres())
            database_.emplace();
        else
            QVERIFY(dir_.isValid());
    }

    // The Data Source: the folder, or the PostgreSQL database as a URI.
    QString folder() const {
        return database_ ? database_->uri() : dir_.path();
    }
    // The PostgreSQL database the server is ("" on a folder).
    QString databaseName() const { return database_ ? database_->nume() : QString(); }
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".sqlite")); }

    // Creates an empty <name>.sqlite (on PostgreSQL: the schema), then runs `statements` in it
    // through a connection (which knows the collation and functions a schema may name).
    void create(const QString &name, const QStringList &statements = {}) const {
        if (database_) {
            const QString failure =
                runOnServer(database_->nume(), QStringLiteral("CREATE SCHEMA ") + platform::db::pg::numeCitat(name));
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
    std::optional<platform::db::fakes::BazaPostgresDeTest> database_;   // on PostgreSQL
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
