#pragma once
// From the server name kept in tessel.ini to the connection texts of the login. A server is a
// folder: the name is its absolute path, or a name looked for under Setari::FolderServere();
// the catalogue is AdmTessel.sqlite in it, each company-year <Societate>_<Exercitiu>.sqlite.
// Or it is a PostgreSQL server, named in libpq's own forms (platform::db::esteServerPostgres):
// "postgresql://host[:port]/database[?sslmode=...]" or "service=NAME"; the catalogue and the
// company-years are schemas of that one database. The name never carries a password: libpq's
// password file, service file, peer or certificate authentication supply it.
#include <QString>

namespace ConexiuneServer {

inline constexpr char NumeCatalog[] = "AdmTessel";

// The folder a server name stands for (surrounding blanks ignored), or "" when the name cannot
// name one: empty, holding ";", which would end the connection text, or a relative name with a
// ".." part, which would leave the servers folder.
QString FolderServer(const QString &numeServer);

// The Data Source a server name stands for: its folder (FolderServer), or the PostgreSQL
// server's text with the surrounding blanks taken off; "" when the name cannot name a server: a
// folder name FolderServer refuses, a text holding ";", or a PostgreSQL name that carries a
// password (tessel.ini is readable beside the program).
QString SursaDate(const QString &numeServer);

// Why the catalogue of the server `sursa` (a SursaDate) could not be opened, in the user's
// words. A folder: the folder missing, unreadable or not writable (with its owner), the
// catalogue missing, empty or not a database, the disk full; else `eroare`, the connection's own
// description. A PostgreSQL server: `eroare` (unreachable, no such database, authentication
// refused, TLS required), which names the server; when it does not, the server is named first.
QString MotivServerIndisponibil(const QString &sursa, const QString &eroare);

// "Data Source=<sursa>;Initial Catalog=AdmTessel"
QString SirConexiuneCatalog(const QString &sursa);
// "Data Source=<sursa>;Initial Catalog=<societate>_<exercitiu>"
QString SirConexiuneSocietate(const QString &sursa, const QString &societate, int exercitiu);
// "<societate>_<exercitiu>", the company-year database.
QString NumeBazaSocietate(const QString &societate, int exercitiu);

}  // namespace ConexiuneServer
