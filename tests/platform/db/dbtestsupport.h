#pragma once
// A throw-away server folder for the data-layer tests: SQLite files made with the schema a test
// needs, and connection strings to them. Files (not :memory:) wherever a second connection, a
// worker or another process must see the same database.
#include "platform/db/legatura.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace dbtest {

class TempServer {
public:
    TempServer() { QVERIFY(dir_.isValid()); }

    QString folder() const { return dir_.path(); }
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name + QStringLiteral(".sqlite")); }

    // Creates an empty <name>.sqlite, then runs `statements` in it through a connection (which
    // knows the collation and functions a schema may name).
    void create(const QString &name, const QStringList &statements = {}) const {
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
};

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
