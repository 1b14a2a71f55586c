#pragma once
// AdaugaDepozit and StergeDepozit: the settings editor's only way to add or remove a depot,
// since a depot is a Depozite row together with its live stock table [n].
//
// AdaugaDepozit, parameters by position: Depozit int (1..255), Denumire text 50, Custodie int
// (0 or 1). Writes the Depozite row and creates [n] (COD, Stoc, R, C), in the caller's
// transaction. A number outside 1..255: error 3001; a number already used: error 50051
// "Depozitul exista deja!"; an empty name: error 50010.
//
// StergeDepozit, parameters: Depozit int. Refused with error 50050 "Depozitul este folosit si
// nu poate fi sters!" while any stored document, lock, supplier order or a stock row with
// Stoc <> 0 uses it; otherwise [n] is dropped and the row deleted. A depot that does not exist:
// nothing to do.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

inline constexpr int EroareDepozitFolosit = 50050;
inline constexpr int EroareDepozitExistent = 50051;

void AdaugaDepozit(platform::db::Legatura &legatura, platform::db::Parametri &parametri);
void StergeDepozit(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
