// The catalogue AdmTessel: one row per company and fiscal year and the users of each. The
// system reads it and moves a company's validation dates forward; velmora-server writes the
// rest. The rights of the users live in each company-year's own Drepturi (schema_shell.cpp).
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

void catalog(const QSqlDatabase &db)
{
    executaToate(db, {
        // Societate becomes the first part of a file name, so it holds only letters, digits
        // and "_". The last five columns are validation dates, NULL before the first one.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Societati ("
                       " ID INTEGER PRIMARY KEY,"
                       " Societate TEXT NOT NULL COLLATE NOCASE"
                       " CHECK (Societate = trim(Societate) AND Societate <> ''"
                       " AND Societate NOT GLOB '*[^A-Za-z0-9_]*'),"
                       " Exercitiu INTEGER NOT NULL,"
                       " ModalitateCalcul TEXT NOT NULL COLLATE NOCASE"
                       " CHECK (ModalitateCalcul IN ('FIFO', 'LIFO', 'CUMP')),"
                       " DenumireS TEXT,"
                       " Adresa TEXT,"
                       " Orasul TEXT,"
                       " Judetul TEXT,"
                       " CodFiscal TEXT,"
                       " J TEXT,"
                       " Banca TEXT,"
                       " ContBanca TEXT,"
                       " Alcool TEXT,"
                       " Cafea TEXT,"
                       " Tigari TEXT,"
                       " Plati TEXT ") + checkData("Plati") +
            QStringLiteral(", Incasari TEXT ") + checkData("Incasari") +
            QStringLiteral(", JC TEXT ") + checkData("JC") +
            QStringLiteral(", JV TEXT ") + checkData("JV") +
            QStringLiteral(", OD TEXT ") + checkData("OD") +
            QStringLiteral(", UNIQUE (Societate, Exercitiu)"
                           ")"),

        // Password holds a hash string, never the password: Argon2id made by libsodium, or on
        // PostgreSQL bcrypt made by velmora-server (server/parole_pg.h).
        QStringLiteral(R"(CREATE TABLE IF NOT EXISTS Useri (
            Id INTEGER PRIMARY KEY,
            UserName TEXT NOT NULL COLLATE NOCASE CHECK (UserName = trim(UserName)),
            Password TEXT NOT NULL,
            IdSocietate INTEGER NOT NULL REFERENCES Societati(ID),
            nume TEXT,
            prenume TEXT,
            cnp TEXT,
            Administrator INTEGER NOT NULL DEFAULT 0,
            UNIQUE (UserName, IdSocietate)
        ))"),
    });
    if (estePostgres(db))
        executaToate(db, redeschidereSocietati());
}

}  // namespace server::schema
