#pragma once
// Passwords on a PostgreSQL server. The computers log in with the office's client role, which
// must not read the users' password hashes; so the hash never leaves the server: velmora-server
// (the owner) stores a bcrypt hash made by pgcrypto's crypt(), and the login asks the server
// function velmora_verifica_utilizator (SECURITY DEFINER, the owner's rights, its own
// search_path) whether a password matches. The function answers with the user's row or
// nothing, never a bcrypt hash, and slows down after repeated failures for the same user. A
// user made before keeps the Argon2id hash the program made until reset-password replaces it:
// for that one user the function hands the hash back and the program verifies it
// (server/parole.h). A folder keeps libsodium's Argon2id hashes behind its files' rights.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace server {

// The statements that make the check in the catalogue schema (pgcrypto, the failures table,
// the function); safe to run again.
QStringList definitiiParolePostgres();

// "SELECT ... FROM the function (?, ?, ?)": bound user name, company id, password; one row
// (Id, nume, prenume, cnp, hash) when the password matches exactly one user of that company
// (hash NULL), or when the name is one user whose hash is Argon2id (that hash, for
// raspunsServerAcceptat to check).
QString interogareVerificaUtilizator();

// How Useri.Password is written: the SQL expression that takes one bound value, and that value.
// On a folder the value is libsodium's Argon2id hash (made here) and the expression "?"; on
// PostgreSQL the value is the password itself and the server hashes it. Wipes `parola`.
struct ParolaDeScris {
    QString expresie;
    QString valoare;
};
ParolaDeScris parolaDeScris(bool postgres, QByteArray &parola);

}  // namespace server
