#pragma once
// The eight kinds of master data the list window shows (`TipGrid`), with what each kind brings
// to the window: captions, the menu option whose rights guard it, and the kind of record the
// server's Sterge deletes.
#include <QString>

namespace masterdata {

namespace TipNomenclator {
inline constexpr int Agenti = 1;
inline constexpr int Produse = 2;
inline constexpr int Clienti = 3;
inline constexpr int Furnizori = 4;
inline constexpr int Conturi = 5;
inline constexpr int FiseTehnologice = 6;
inline constexpr int MijloaceFixe = 7;
inline constexpr int Angajati = 8;
}  // namespace TipNomenclator

struct DescriereLista {
    const char *caption;          // the window's caption
    const char *captionInactiv;   // the inactive toggle's caption
    const char *etichete[3];      // lbl(0) .. lbl(2)
    const char *codDrept;         // the option code of AreDrept
    int tipStergere;              // Sterge's `what`
    int coloanaCod;               // the grid column holding the record's code (from 1)
};

// The kind's description, or nullptr outside 1 to 8.
const DescriereLista *descriere(int tipGrid);

}  // namespace masterdata
