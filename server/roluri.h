#pragma once
// The rights of the program's users on a PostgreSQL server. Two roles: the owner, that
// velmora-server runs as, creates and changes the schemas, tables, triggers and functions; the
// client role, that the program's users connect as, reads and writes the company-years' rows,
// reads the catalogue and may make temporary tables, and can create, alter or drop nothing.
#include <QString>

namespace server {

// Gives the existing role `rol` the client's rights on the server's database, run as the owner:
// on every company-year schema the owner has made, and through default privileges on those it
// makes later. Safe to run again (after init or maintain of a newer version, too). A server
// folder is refused: its rights are those of its files (protejeazaFolderServer).
void acordaRolClient(const QString &server, const QString &rol);

}  // namespace server
