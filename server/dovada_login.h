#pragma once
// The login on a PostgreSQL server without sending the password. The server hands out a
// one-time value and the stored hash's setting (algorithm, cost, salt); this computer makes the
// full hash from the typed password with that setting and answers with
// HMAC-SHA256(key = that hash, message = the one-time value). The server, which alone can read
// the stored hash, makes the same digest and compares. So neither the password nor its hash
// ever travels, nothing of them reaches the server's log, and each guess costs the guesser one
// hash at the stored cost, whatever becomes of the statement that carries it.
//
// Hashes are bcrypt ("$2b$" from libxcrypt, made by velmora-server) or, for a user made before
// the server kept bcrypt hashes, libsodium's Argon2id string.
#include "server/parole.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace server {

// The bcrypt cost velmora-server writes (about a quarter of a second on an office computer);
// the made-up setting of a name nobody has carries the same.
constexpr int CostBcrypt = 12;

// A new bcrypt hash of the password at CostBcrypt, salted from the system's random source.
// Wipes `parola`. Throws platform::Eroare when no hash can be made.
QString hashBcrypt(QByteArray &parola);

// The full hash string the setting gives for the password: bcrypt ("$2a$"/"$2b$"/"$2y$", cost
// and 22 salt characters) or Argon2id ("$argon2id$v=19$m=..,t=..,p=1$salt", encoded as
// libsodium's crypto_pwhash_str encodes it). Nothing when the setting is neither or malformed.
// Does not wipe `parola`.
std::optional<QByteArray> hashDupaSetare(const QString &setare, const QByteArray &parola);

// HMAC-SHA256 of the one-time value keyed with the full hash string, as lower-case hex.
QString dovadaLogin(const QByteArray &hash, const QByteArray &provocare);

// One statement with bound values and the first row it returns (empty when none): the login
// runs through a Legatura in the program and through a QSqlDatabase in velmora-server's tests.
using RandUnic = std::function<QVariantList(const QString &sql, const QVariantList &valori)>;

// RandUnic on a server connection of velmora-server's (statements run as written).
RandUnic randUnicPe(const QSqlDatabase &db);

// The whole exchange: asks for a one-time value for the user (trimmed) of that company, proves
// the password and returns the user the server accepted, or nothing. Wipes `parola`.
std::optional<UtilizatorAutentificat> autentificaPrinProvocare(const RandUnic &rand, const QString &userName,
                                                               int companyId, QByteArray &parola);

}  // namespace server
