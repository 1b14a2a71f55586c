#pragma once
// The server's stored procedures, registered by name into the registry the client's commands
// call. The program registers them once at start-up, before the first connection opens; a test
// may register them into a registry of its own.
namespace platform::db { class ProcedureRegistry; }

namespace server {

// Start, AlteDoc, Vezi, Sterge and ConsStore, and the table function fisatdetaliat (each file proc_<name>.h states its rules). Registering again
// replaces the earlier bodies, so calling it twice is harmless.
void inregistreazaProceduri(platform::db::ProcedureRegistry &registru);
// The same, into the standard registry every connection uses.
void inregistreazaProceduri();

}  // namespace server
