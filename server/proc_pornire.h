#pragma once
// PornesteCalculatorul: a client that opens a company-year clears what its computer left there
// when it last ended without releasing its documents (killed, power lost).
//
// Parameters, by position, no return value: Name text 50 (the starting computer). A call that
// does not fit is refused with error 50010; an empty Name with 50013.
//
// One client runs per computer (platform/os's single instance), so whatever that computer still
// holds at its start belongs to a run that is over: its open documents' stock moves are given
// back, its lock rows and its Crashed row deleted (server/blocare.h, curataCalculatorul). Other
// computers' rows are never touched. Runs in the caller's transaction under a savepoint.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void PornesteCalculatorul(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
