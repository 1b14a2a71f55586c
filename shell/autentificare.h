#pragma once
// The login's user check. The catalogue keeps only a salted hash of each password, so the check
// is the server's procedure VerificaUtilizator, given the user name, the company-year id and the
// typed password as bound parameters; exactly one verified row logs the user in. Nothing typed
// is ever put into a statement text.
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
// Wipes `parola` (its UTF-8 bytes) before returning. A failing statement, a stored password the
// server cannot use, or a name longer than the login takes (ArgumentGresit, said without asking
// the server) raises platform::Eroare naming the cause.
std::optional<UtilizatorLogin> VerificaUtilizator(platform::db::Legatura &legatura, const QString &userName,
                                                  int idSocietate, QByteArray &parola);

// Overwrites the bytes with zeros and empties the array.
void StergeParola(QByteArray &parola);
