#pragma once
// Registers the fixed-asset card by name (the list window opens it as "MF") and its branches of
// the main window's lookup handlers: the picks that fill the card and the new-entry requests of
// its lists.
namespace fixedassets {

void inregistreazaEcranele();

}  // namespace fixedassets
