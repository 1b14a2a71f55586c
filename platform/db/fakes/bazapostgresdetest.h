#pragma once
// The PostgreSQL side of a test's throw-away server, for every test fixture: with
// VELMORA_TEST_ENGINE=postgresql a test works on a fresh database of its own on the server that
// libpq's PG* variables name (what Debian's pg_virtualenv sets), dropped at the end.
#include <QString>

namespace platform::db::fakes {

// True when VELMORA_TEST_ENGINE says postgresql (any case).
bool testePePostgres();

// Runs `sql` on a new session to database `baza` of the PG* server (empty: PGDATABASE, else
// postgres). Throws platform::Eroare with the server's words and, in Detaliu, the SQLSTATE.
void executaPePostgres(const QString &baza, const QString &sql);

// A fresh database velmora_t_<pid>_<n> with the system's functions (pg::functiiSistem), dropped
// with the object even while sessions on it are still open. A name already taken (left by a
// crashed process of the same id, or made by another fixture of this one) is passed over, never
// dropped. The constructor throws platform::Eroare when the database cannot be made.
class BazaPostgresDeTest {
public:
    BazaPostgresDeTest();
    // A fresh database holding what the database `model` holds now (made with it as its
    // template: no session may be open on `model` meanwhile).
    explicit BazaPostgresDeTest(const QString &model);
    // A fresh database made from template0 with the locale `clauze` names (e.g. LOCALE_PROVIDER
    // icu ICU_LOCALE 'ro' LOCALE 'C.UTF-8'), as an office's server may be made, with the system's
    // functions.
    struct CuLocalizare {
        QString clauze;
    };
    explicit BazaPostgresDeTest(const CuLocalizare &localizare);
    ~BazaPostgresDeTest();
    BazaPostgresDeTest(const BazaPostgresDeTest &) = delete;
    BazaPostgresDeTest &operator=(const BazaPostgresDeTest &) = delete;

    const QString &nume() const { return nume_; }
    // The database as a server name: "postgresql:///velmora_t_..." (host, port, user from PG*).
    QString uri() const { return QStringLiteral("postgresql:///") + nume_; }

private:
    // Makes velmora_t_<pid>_<n> by `creare` (its %1 the name), passing over a name already taken.
    void creeaza(const QString &creare);

    QString nume_;
};

}  // namespace platform::db::fakes
