#pragma once
// A connection to one database of a server, under a name of its own so that several can be open
// at once in one process (the tool, the tests, the client's own connections).
//
// A server is a folder or a PostgreSQL server (a libpq URI "postgresql://..." / "postgres://..."
// or a keyword string "service=NAME", "host=... dbname=..."). A folder keeps each database in
// its own file; a PostgreSQL server keeps them as schemas of one database. A database is named
// by its address (see adresaBaza): the file's path on a folder, "<server>#<schema>" on
// PostgreSQL.
#include "platform/db/motor.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

// Which engine a server name stands for is platform/db's to say.
using platform::db::esteServerPostgres;

// The address of database `nume` ("AdmTessel", "ALFA_2009") on the server.
QString adresaBaza(const QString &server, const QString &nume);

// Whether the database at the address exists (a file, or a schema on the PostgreSQL server).
bool bazaExista(const QString &cale);

// Removes the database at the address with everything in it (a file with its WAL companions, or
// the schema); nothing when missing.
void stergeBaza(const QString &cale);

// True when the connection runs on PostgreSQL.
bool estePostgres(const QSqlDatabase &db);

class ConexiuneFisier {
public:
    enum class Mod { Existent, Creeaza };

    // Opens the database at `cale` (an address as adresaBaza gives). Mod::Existent refuses a
    // missing database instead of creating an empty one. On a folder, foreign keys are enforced
    // and a busy file is waited for, as on every connection; on PostgreSQL the schema comes
    // first in the search path, then the catalogue's and the shared functions' (public).
    explicit ConexiuneFisier(const QString &cale, Mod mod = Mod::Existent);
    ~ConexiuneFisier();
    ConexiuneFisier(const ConexiuneFisier &) = delete;
    ConexiuneFisier &operator=(const ConexiuneFisier &) = delete;

    QSqlDatabase &db() { return db_; }
    const QString &cale() const { return cale_; }

private:
    void deschideFisier(Mod mod);
    void deschidePostgres(Mod mod);
    [[noreturn]] void renunta(const QString &text);

    QString nume_;
    QString cale_;
    QSqlDatabase db_;
};

}  // namespace server
