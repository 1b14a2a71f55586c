#pragma once
// Setting up a server: the catalogue AdmTessel, one <Societate>_<Exercitiu> database per company
// and fiscal year, users (in the catalogue) and their rights (in the company-year). A folder
// keeps each in its .sqlite file, a PostgreSQL server each in a schema of its database (`dir`
// may name either; see server/conexiune.h).
// Used by velmora-server and the tests.
// Every function throws platform::Eroare with a description the tool can print.
#include "server/parole.h"
#include "server/validare.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace server {

// The catalogue's database: AdmTessel.sqlite in a folder, the schema admtessel on PostgreSQL.
inline constexpr char NumeCatalog[] = "AdmTessel";

QString caleCatalog(const QString &dir);
QString caleBazaSocietate(const QString &dir, const QString &societate, int exercitiu);

// The rule of Societati.Societate: letters, digits and "_" only, not empty. The short name
// becomes part of a file name, so nothing else may pass.
bool numeSocietateValid(const QString &societate);

// Company details printed on documents; all optional.
struct DateSocietate {
    QString DenumireS;
    QString Adresa;
    QString Orasul;
    QString Judetul;
    QString CodFiscal;
    QString J;
    QString Banca;
    QString ContBanca;
    QString Alcool;
    QString Cafea;
    QString Tigari;
};

// Keeps the server folder's business data and password hashes from other local users: the
// folder 2770 (its files take the folder's group), its database files and their WAL companions
// 0660 in the folder's group, so the members of that group can work in it (a reader of a WAL
// database writes its -shm file) and nobody else can read it.
void protejeazaFolderServer(const QString &dir);

// Creates the folder and the catalogue when missing; on an existing catalogue it adds what a
// newer version needs and refuses one made by a newer version. Safe to run again. On a
// PostgreSQL server the client roles already granted get their rights again (reaplicaRolurileClient).
void initServer(const QString &dir);

// Brings every company-year file the catalogue names up to this program's schema: tables that
// are missing are added and a table whose columns changed is rebuilt with its rows (see
// creeazaSchemaSocietate). A file missing on disk is skipped; one made by a newer program is
// refused. Returns the files it went through.
QStringList actualizeazaSocietatile(const QString &dir);

// A company for one fiscal year: its catalogue row and its database file with the full schema,
// both or neither. `method` is FIFO, LIFO or CUMP (any case). Refuses an invalid short name, a
// year outside 1900..9999, a company-year already in the catalogue and an existing file.
// Returns the new Societati.ID.
int addCompany(const QString &dir, const QString &shortName, int year, const QString &method = QStringLiteral("CUMP"),
               const DateSocietate &date = {});

// Maintenance of a server folder: the catalogue and every company-year file it lists are
// brought up to this version's schema (rows kept) and their planner statistics refreshed; on a
// PostgreSQL server the client roles already granted get their rights again, on what was added
// too. Returns the company-year files it went through.
QStringList maintainServer(const QString &dir);

// What add-user checks before it asks for the password: the name can be a user's
// (motivNumeRefuzat), the company exists, and none of its users has that name in any letters.
// Throws platform::Eroare saying which; addUser checks it all again as it writes.
void verificaUtilizatorNou(const QString &dir, int companyId, const QString &userName);

// A user of one company-year. The password (UTF-8 text) is stored only as its hash and is
// wiped. An administrator holds every right. Returns the new Useri.Id.
int addUser(const QString &dir, int companyId, const QString &userName, QByteArray &password,
            const QString &nume = {}, const QString &prenume = {}, const QString &cnp = {},
            bool administrator = false);

// Grants (permis true) or withholds a right of the user in the company-year the user belongs
// to: `cod` an option code prefix or "*", `tip` one of B, V, A, M, S or "*". The row goes into
// that company-year's Drepturi and replaces an earlier row for the same code and letter.
void grantRight(const QString &dir, int userId, const QString &cod, const QString &tip, bool permis = true);

// Closes a period of the company-year as the program's "validare" closes it (server/validare.h):
// `column` is a company's period (Plati, Incasari, JC, JV, OD) or a depot's (Clienti, Furnizori,
// Altele) of `depot`, whose last validation date moves forward to `date` (yyyy-mm-dd); the
// documents of that period dated up to it are marked validated. Documents of that family are
// then entered, changed or transferred only with a later date. A period already closed to that
// date or a later one is left as it is, nothing moved nor marked: its date is returned (else an
// invalid date).
QDate setValidationDate(const QString &dir, int companyId, const QString &column, const QString &date, int depot = 0);

// Copies the company's five validation dates from the catalogue into its company-year, where the
// server's triggers read them (nothing when the company-year does not exist).
void copiazaDateValidare(const QString &dir, const QSqlDatabase &catalog, int companyId);

}  // namespace server
