#pragma once
// Passwords on a PostgreSQL server. The computers log in with the office's client role, which
// must not read what the server keeps of the users' passwords, and no typed password may reach
// the server (its log would keep it): velmora-server (the owner) writes the setting of a bcrypt
// hash it makes itself and a stored key derived from that hash, and the login proves the
// password by a challenge (server/dovada_login.h) through two server functions (SECURITY
// DEFINER, the owner's rights, their own search_path): velmora_provocare_login hands out a
// one-time value and the setting, velmora_raspuns_login checks the proof and answers with the
// user's row or nothing. The stored key checks a proof but cannot make one; with a proof from
// the server's log it would give the key that makes them, so it stays readable by the owner
// alone and out of the log. A user made before with an older cost, or with the Argon2id hash the
// program made, is proved the same way and takes a current bcrypt key at its next login. A
// folder keeps libsodium's Argon2id hashes behind its files' rights.
// The server counts no failed logins and makes no login wait: each guess already costs the
// guesser a hash on their own computer, a wait on the server could be skipped by cancelling the
// statement or rolling back, and it would slow the real user whose name is being guessed.
#include <QByteArray>
#include <QSqlDatabase>
#include <QVariant>
#include <QString>
#include <QStringList>

namespace server {

// The most one-time values the server keeps for the computers of one address, and in all; past
// them the oldest go.
constexpr int ProvocariPeCalculator = 20;
constexpr int ProvocariPastrate = 5000;

// The statements that make the login's tables and functions in the catalogue schema and drop
// what earlier versions had; safe to run again.
QStringList definitiiParolePostgres();

// What a client role (its quoted name) is given and refused of the login's objects.
QStringList drepturiLoginPostgres(const QString &rol);

// The user names of a company (bound id), by Id, as the client role reads them.
QString interogareNumeLogin();

// "SELECT ... FROM velmora_provocare_login(?, ?)": bound user name and company id; one row
// (the one-time value as hex, the setting).
QString interogareProvocareLogin();

// "SELECT ... FROM velmora_raspuns_login(?, ?, ?, ?)": bound user name, company id, the one-time
// value and the proof, both hex; one row (Id, nume, prenume, cnp) when the proof stands.
QString interogareRaspunsLogin();

// The value written to Useri.Password: libsodium's Argon2id hash on a folder, the setting and
// stored key of a bcrypt hash on PostgreSQL; the password itself never reaches the server.
// Wipes `parola`.
QString hashDeScris(bool postgres, QByteArray &parola);

// How a statement that writes Useri.Password takes the value: the SQL expression in its place and
// the one value bound for it. On a folder the value itself ("?"); on PostgreSQL it is first
// copied into a temporary table of the open transaction (COPY's data stays out of the server's
// log, where a parameter would be written) and the expression reads it from there.
struct HashInInstructiune {
    QString expresie;
    QVariant valoare;
};
HashInInstructiune hashInInstructiune(const QSqlDatabase &db, const QString &hash);

}  // namespace server
