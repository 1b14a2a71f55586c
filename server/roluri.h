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

// The client roles already given their rights (those that may use the catalogue's schema,
// its owner aside) get them again: init and maintain run it after they have made tables, so a
// table they add is the client's to use as the others, and a catalogue table stays read-only
// to it. Nothing on a server folder.
void reaplicaRolurileClient(const QString &server);

}  // namespace server
