#pragma once
// User passwords: only a salted Argon2id hash (libsodium's crypto_pwhash_str string) is ever
// stored, and the login compares in C++. A typed password lives in a QByteArray (its UTF-8
// text) that these functions wipe before they return; the caller should hold the only
// reference to it, since wiping a shared QByteArray would only wipe a copy.
#include <QByteArray>
#include <QSqlDatabase>
#include <QList>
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
// (it verifies nothing).
void verificaCostul(const QString &hashSauSetare);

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
// hash the password verifies; nothing when none or more than one does. With no row of that name
// a fixed hash is verified anyway, so the time taken does not tell whether the user exists.
// Wipes `parola`.
std::optional<UtilizatorAutentificat> alegeUtilizator(const QList<RandUtilizator> &randuri, const QString &userName,
                                                      QByteArray &parola);

// The login's user check against the catalogue: the user row of that company by name
// (server/numeutilizator.h) and company id, then the password verified in C++. When no row
// exists a fixed hash is verified anyway, so the time taken does not tell whether the user
// exists. On PostgreSQL the server checks a proof of the password instead
// (server/dovada_login.h). Returns nothing for an unknown user, another company's user or a
// wrong password.
// Wipes `parola`. A failing statement throws platform::Eroare.
std::optional<UtilizatorAutentificat> verifyLogin(const QSqlDatabase &catalog, const QString &userName,
                                                  int companyId, QByteArray &parola);

}  // namespace server
