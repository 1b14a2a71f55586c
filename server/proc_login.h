#pragma once
// VerificaUtilizator: the login's user check. The catalogue keeps only a salted hash of each
// password, so the check runs here, on the server side, the way a database server checks a
// login: the client sends the user name, the company-year id and the typed password as bound
// parameters and gets back the user's id, or 0.
//
// Parameters, by position: RETURN_VALUE int (the user's Id, 0 when refused); UserName text 50;
// IdSocietate int; Parola text 1024; nume, prenume, cnp text 100, outputs.
// Refused (0): no user of that name in that company-year, a name add-user would refuse (which
// is nobody's), a wrong password, or more than one row that the password verifies (the user must
// be exactly one). A stored password the login cannot use is an error naming its cause. Reads Useri of the connection's
// catalogue (the connection is the catalogue's during the login). Writes nothing on a folder.
// On PostgreSQL the typed password stays on this computer: the procedure asks the server for a
// one-time value (which the server keeps for a minute, in a statement of its own) and answers
// with a proof of the password (server/dovada_login.h).
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void VerificaUtilizator(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
