/*
 * Gives each test object a PostgreSQL database of its own and drops it when the object goes. Every
 * statement runs through executaPePostgres on a short session of its own, so no connection is held
 * between calls. The constructors differ in the CREATE DATABASE text they hand to creeaza, which
 * finds a free name and stores it in nume_; the system functions are added afterwards, except for
 * a copy of a model.
 */
#include "platform/db/fakes/bazapostgresdetest.h"

#include "platform/db/motor.h"
#include "platform/os/eroare.h"

#include <QCoreApplication>
#include <atomic>
#include <libpq-fe.h>

namespace platform::db::fakes {

void executaPePostgres(const QString &baza, const QString &sql) {
    const QString nume = !baza.isEmpty() ? baza : qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    const QByteArray conninfo = "dbname='" + nume.toUtf8() + "'";
    PGconn *c = PQconnectdb(conninfo.constData());
    // Failures are gathered here and thrown at the end, so that the result and the connection are
    // released first on every path.
    QString eroare, stare;
    // A failed connection leaves `stare` empty, so creeaza does not mistake it for a taken name
    // and try again. libpq wants PQfinish even then.
    if (PQstatus(c) != CONNECTION_OK) {
        eroare = QStringLiteral("Serverul PostgreSQL al testelor nu poate fi contactat: ") + QString::fromUtf8(PQerrorMessage(c));
    } else {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        // Success has two forms: a command without rows, and a statement that returns rows, as a
        // SELECT does.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            eroare = sql.left(80) + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(r));
            stare = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        }
        PQclear(r);
    }
    PQfinish(c);
    if (!eroare.isEmpty()) {
        Eroare e(err::EroareConectare, eroare);
        e.Detaliu = stare;
        throw e;
    }
}

bool testePePostgres() {
    return qEnvironmentVariable("VELMORA_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

BazaPostgresDeTest::BazaPostgresDeTest() {
    creeaza(QStringLiteral("CREATE DATABASE %1"));
    // Functions belong to one database, so they are created in the new one, not where CREATE
    // DATABASE ran.
    for (const char *f : pg::functiiSistem())
        executaPePostgres(nume_, QString::fromUtf8(f));
}

BazaPostgresDeTest::BazaPostgresDeTest(const CuLocalizare &localizare) {
    // PostgreSQL accepts a locale other than the template's only when copying template0.
    creeaza(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ") + localizare.clauze);
    for (const char *f : pg::functiiSistem())
        executaPePostgres(nume_, QString::fromUtf8(f));
}

BazaPostgresDeTest::BazaPostgresDeTest(const QString &model) {
    // The template's system functions come with the copy.
    creeaza(QStringLiteral("CREATE DATABASE %1 TEMPLATE ") + model);
}

void BazaPostgresDeTest::creeaza(const QString &creare) {
    // The process id keeps parallel test processes apart; the counter, the databases of one.
    static std::atomic<int> numar{0};
    // nume_ stays empty until a creation succeeds, which ends the loop. Each try takes the next
    // counter value, so a taken name is followed by a new one; any other error leaves at once, and
    // so does the 101st taken name.
    for (int incercare = 0; nume_.isEmpty(); ++incercare) {
        const QString baza = QStringLiteral("velmora_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numar);
        try {
            executaPePostgres({}, creare.arg(baza));
            nume_ = baza;
        } catch (const Eroare &e) {
            if (e.Detaliu != QLatin1String("42P04") || incercare >= 100)   // duplicate_database
                throw;
        }
    }
}

// An exception leaving a destructor would end the test process, so a failed drop is only logged.
// The empty database name matters: PostgreSQL refuses to drop the database the session itself is
// on.
BazaPostgresDeTest::~BazaPostgresDeTest() {
    try {
        // FORCE ends the sessions still open on it: a list's worker, a connection a test kept.
        executaPePostgres({}, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nume_));
    } catch (const Eroare &e) {
        qWarning("%s", e.what());
    }
}

}  // namespace platform::db::fakes
