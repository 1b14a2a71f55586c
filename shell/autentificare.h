#pragma once
// The login's user check. The catalogue keeps only a salted hash of each password (libsodium's
// Argon2id string), so the user rows are read by bound user name and company, and the typed
// password is verified against each row's hash here, in the client; exactly one match logs the
// user in. Nothing typed is ever put into the statement text.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::db { class Legatura; }

struct UtilizatorLogin {
    int Id = 0;
    QString nume;
    QString prenume;
    QString cnp;
};

// The user `userName` (surrounding blanks ignored, case ignored as the catalogue compares names)
// of the company-year row `idSocietate`, when `parola` verifies against exactly one such row.
// When no row is found a fixed hash is verified all the same, so the time taken does not tell
// whether the user exists. Wipes `parola` (its UTF-8 bytes) before returning. A failing
// statement raises platform::Eroare.
std::optional<UtilizatorLogin> VerificaUtilizator(platform::db::Legatura &legatura, const QString &userName,
                                                  int idSocietate, QByteArray &parola);

// Overwrites the bytes with zeros and empties the array.
void StergeParola(QByteArray &parola);
