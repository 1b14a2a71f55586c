#pragma once
// The trade document library's screens by name (Facturi) and its branches of the main
// window's lookup dispatch; called once at start-up.
namespace tradedocs {

void inregistreazaEcranele();

}  // namespace tradedocs
