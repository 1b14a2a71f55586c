#pragma once
// From the server name kept in tessel.ini to the connection texts of the login. A server is a
// folder: the name is its absolute path, or a name looked for under Setari::FolderServere().
// The catalogue is AdmTessel.sqlite in it, each company-year <Societate>_<Exercitiu>.sqlite.
#include <QString>

namespace ConexiuneServer {

inline constexpr char NumeCatalog[] = "AdmTessel";

// The folder a server name stands for (surrounding blanks ignored), or "" when the name cannot
// name one: empty, holding ";", which would end the connection text, or a relative name with a
// ".." part, which would leave the servers folder.
QString FolderServer(const QString &numeServer);

// Why the catalogue of the server folder `folder` could not be opened, in the user's words: the
// folder missing, unreadable or not writable (with its owner), the catalogue missing, empty or
// not a database, the disk full; else `eroare`, the connection's own description.
QString MotivServerIndisponibil(const QString &folder, const QString &eroare);

// "Data Source=<folder>;Initial Catalog=AdmTessel"
QString SirConexiuneCatalog(const QString &folder);
// "Data Source=<folder>;Initial Catalog=<societate>_<exercitiu>"
QString SirConexiuneSocietate(const QString &folder, const QString &societate, int exercitiu);
// "<societate>_<exercitiu>", the company-year database.
QString NumeBazaSocietate(const QString &societate, int exercitiu);

}  // namespace ConexiuneServer
