#pragma once
// The login on a PostgreSQL server without sending the password, and without the server keeping
// anything that would let its holder log in. The server keeps, per user, the hash's setting
// (algorithm, cost, salt) and a stored key: StoredKey = SHA-256(ClientKey), where
// ClientKey = HMAC-SHA256(key = the full hash string, "Client Key"). At the login it hands out a
// one-time value and the setting; this computer makes the full hash from the typed password and
// answers with the proof ClientKey XOR HMAC-SHA256(key = StoredKey, the one-time value). The
// server takes the HMAC off again, and the proof stands when the SHA-256 of what is left is the
// stored key. So neither the password nor its hash ever travels, the stored key alone cannot
// make a proof (it would take the ClientKey behind it, which only the hash gives), and each
// guess costs the guesser one hash at the stored cost. It is SCRAM's StoredKey and ClientProof
// (RFC 5802, as PostgreSQL keeps role passwords) over the bcrypt hash in place of SCRAM's salted
// password, the one-time value standing for SCRAM's exchanged nonces.
//
// Hashes are bcrypt ("$2b$" from libxcrypt, made by velmora-server) or, for a user made before
// the server kept bcrypt hashes, libsodium's Argon2id string. A login whose setting is not the
// one velmora-server writes now (an older cost or Argon2id) sends with its proof a new setting
// and the stored key of its new hash, masked with HMAC-SHA256(key = ClientKey, "Stored Key" and
// the one-time value), which only the server that checked the proof can take off.
#include "server/parole.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace server {

// The bcrypt cost velmora-server writes (about a quarter of a second on an office computer);
// the made-up setting of a name nobody has carries the same.
constexpr int CostBcrypt = 12;

// The start of the setting velmora-server writes now ("$2b$12$"); a login whose setting starts
// otherwise takes a new key of this form.
QString prefixSetareCurenta();

// A new bcrypt hash of the password at CostBcrypt, salted from the system's random source.
// Wipes `parola`. Throws platform::Eroare when no hash can be made.
QString hashBcrypt(QByteArray &parola);

// What the server keeps for a user whose full hash string is `hash`, made with `setare`: the
// setting, "$sk=" and the stored key as lower-case hex.
QString valoareStocata(const QString &setare, const QByteArray &hash);

// The value velmora-server writes to Useri.Password on a server: the stored value of a new
// bcrypt hash of the password. Wipes `parola`. Throws platform::Eroare as hashBcrypt.
QString valoareDeScris(QByteArray &parola);

// The full hash string the setting gives for the password: bcrypt ("$2a$"/"$2b$"/"$2y$", cost
// and 22 salt characters) or Argon2id ("$argon2id$v=19$m=..,t=..,p=1$salt", encoded as
// libsodium's crypto_pwhash_str encodes it). Nothing when the setting is neither or malformed,
// or when bcrypt would not read the whole password (longer than LungimeMaximaParola bytes, or
// with a NUL). Throws when its cost is out of range (verificaCostul). Does not wipe `parola`.
std::optional<QByteArray> hashDupaSetare(const QString &setare, const QByteArray &parola);

// The proof for a one-time value made from the full hash string, as lower-case hex.
QString dovadaLogin(const QByteArray &hash, const QByteArray &provocare);

// A new key sent with a proof: its setting and its stored key masked for that one-time value.
struct CheieNoua {
    QString setare;
    QString cheieMascata;  // hex
};
// The new key for the password at the current cost, masked with the ClientKey of `hash` (the
// full hash the proof is made from) for that one-time value. Nothing when no hash can be made.
std::optional<CheieNoua> cheieNoua(const QByteArray &hash, const QByteArray &provocare, const QByteArray &parola);

// One statement with bound values and the rows it returns: the login runs through a Legatura in
// the program and through a QSqlDatabase in velmora-server's tests.
using Randuri = std::function<QList<QVariantList>(const QString &sql, const QVariantList &valori)>;

// Randuri on a server connection of velmora-server's (statements run as written).
Randuri randuriPe(const QSqlDatabase &db);

// The name the login asks the server for: the company's stored name that the typed one names
// (server/numeutilizator.h; the names are read as the client role may read them), else the
// typed name's folded form, so that a name nobody has is one name in any letters too.
QString numePentruLogin(const Randuri &randuri, const QString &userName, int companyId);

// The whole exchange: asks for a one-time value for the user of that company (numePentruLogin),
// proves the password (with a new key when the setting is not the current one) and returns the
// user the server accepted, or nothing (at once for a name add-user refuses: motivNumeRefuzat).
// A stored value the login cannot use (a cost out of range, a form it cannot read, which the
// server answers with an empty setting) throws (verificaParolaStocata). Wipes `parola`.
std::optional<UtilizatorAutentificat> autentificaPrinProvocare(const Randuri &randuri, const QString &userName,
                                                               int companyId, QByteArray &parola);

}  // namespace server
