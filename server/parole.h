#pragma once
// User passwords: only a salted Argon2id hash (libsodium's crypto_pwhash_str string) is ever
// stored, and the login compares in C++. A typed password lives in a QByteArray (its UTF-8
// text) that these functions wipe before they return; the caller should hold the only
// reference to it, since wiping a shared QByteArray would only wipe a copy.
#include <QByteArray>
#include <QSqlDatabase>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace server {

// Overwrites the bytes with zeros and empties the array.
void stergeParola(QByteArray &parola);

// The longest password, in bytes: bcrypt, which a server's hashes are made with, reads no
// further, so a longer one would log in by its first 72 bytes alone. Folders keep the same limit,
// so a password good on one is good on the other.
constexpr qsizetype LungimeMaximaParola = 72;

// Throws platform::Eroare (ArgumentGresit), the password wiped, when a new password cannot be
// kept whole: empty, longer than LungimeMaximaParola bytes, or holding a NUL byte (where the
// hash's C string would end it).
void verificaParolaNoua(QByteArray &parola);

// The most a login may cost: bcrypt's cost 14 (four times the cost written now) and Argon2id's
// top libsodium level (4 passes over 1 GiB). A stored hash or setting beyond them (edited by hand
// or damaged) would hold the login for hours or years: it is refused at once, with a message
// that says so (platform::Eroare, EroareSql). Anything not a bcrypt or Argon2id string passes
// (verificaParolaStocata judges its form).
void verificaCostul(const QString &hashSauSetare);

// What the login reads of a stored password: on a folder the whole hash (libsodium's Argon2id
// string), on a server the setting it hands out (bcrypt's "$2b$NN$" and 22 salt characters, or
// an Argon2id hash without its last part).
enum class FormaStocata { HashComplet, Setare };

// The settings the login makes a hash from: bcrypt's, and libsodium's Argon2id (one lane, a
// 16-byte salt; captures memory in KiB, passes, salt).
const QRegularExpression &formaSetareBcrypt();
const QRegularExpression &formaSetareArgon2id();

// Throws platform::Eroare (EroareSql) at once, with a message that names the cause and
// velmora-server reset-password, when the login cannot use the stored value: a cost out of
// range (verificaCostul), or any form it cannot read (empty, damaged, another algorithm, a key
// cut short). Left to the hash, such a value would refuse every password as a wrong one.
void verificaParolaStocata(const QString &valoare, FormaStocata forma);

// Wipes the password whatever way the function that holds it ends.
class StergereLaIesire {
public:
    explicit StergereLaIesire(QByteArray &p) : p_(p) {}
    ~StergereLaIesire() { stergeParola(p_); }
    StergereLaIesire(const StergereLaIesire &) = delete;
    StergereLaIesire &operator=(const StergereLaIesire &) = delete;

private:
    QByteArray &p_;
};

// The "$argon2id$..." string for the password (OPSLIMIT/MEMLIMIT_INTERACTIVE). Wipes `parola`.
QString hashPassword(QByteArray &parola);

// True when the password matches the stored hash string. Wipes `parola`.
bool verifyPassword(const QString &hash, QByteArray &parola);

struct UtilizatorAutentificat {
    int Id = 0;
    QString nume;
    QString prenume;
    QString cnp;
};

// One user row of the catalogue as the login reads it.
struct RandUtilizator {
    int Id = 0;
    QString hash;
    QString nume;
    QString prenume;
    QString cnp;
    QString userName;
};

// Of the company's user rows, those named `userName` (server/numeutilizator.h), the one whose
// hash the password verifies; nothing when none or more than one does, or at once when the name
// is one add-user refuses (motivNumeRefuzat). With no row of that name a fixed hash is verified
// anyway, so the time taken does not tell whether the user exists. A row's hash the login cannot
// use throws (verificaParolaStocata). Wipes `parola`.
std::optional<UtilizatorAutentificat> alegeUtilizator(const QList<RandUtilizator> &randuri, const QString &userName,
                                                      QByteArray &parola);

// The login's user check against the catalogue: the user row of that company by name
// (server/numeutilizator.h) and company id, then the password verified in C++. When no row
// exists a fixed hash is verified anyway, so the time taken does not tell whether the user
// exists. On PostgreSQL the server checks a proof of the password instead
// (server/dovada_login.h). Returns nothing for an unknown user, another company's user or a
// wrong password; throws, naming the cause, for a stored value the login cannot use.
// Wipes `parola`. A failing statement throws platform::Eroare.
std::optional<UtilizatorAutentificat> verifyLogin(const QSqlDatabase &catalog, const QString &userName,
                                                  int companyId, QByteArray &parola);

}  // namespace server
