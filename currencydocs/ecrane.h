#pragma once
// Registers the currency document editor by name ("FurnizoriEFacturi", as the document browser
// opens it) and the main window's lookup branches that fill it.
namespace currencydocs {

void inregistreazaEcranele();

}  // namespace currencydocs
