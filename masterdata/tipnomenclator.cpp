#include "masterdata/tipnomenclator.h"

namespace masterdata {

namespace {

// Employees go through the server's Sterge like the other kinds (11), so the rows that belong
// to an employee leave in the same unit. Clients and suppliers show their type before the code;
// an account shows its group and subgroup before it.
const DescriereLista Liste[] = {
    {"Agenti", "Adauga Agenti Inactivi in Lista", {"Cod Agent", "Denumire Agent", "Oras"}, "113", 0, 1},
    {"Produse", "Adauga Stocuri Inactivi in Lista", {"Cod Produs", "Denumire Produs", "Tip Produs"}, "121", 3, 1},
    {"Clienti", "Adauga Clienti Inactivi in Lista", {"Cod Client", "Denumire Client", "Tip Client"}, "112", 2, 2},
    {"Furnizori", "Adauga Furnizori Inactivi in Lista", {"Cod Furnizor", "Denumire Furnizor", "Tip Furnizor"}, "111", 1, 2},
    {"Conturi", "Adauga Conturi Inactive in Lista", {"Cont", "Titlu Cont", "Observatii"}, "71", 4, 3},
    {"Fise Tehnologice", "Adauga Fise Inactive in Lista", {"Cod Produs", "Denumire Produs", "Intocmit"}, "123", 8, 1},
    {"Mijloace Fixe", "Adauga MF Casate in Lista", {"Cod:", "Descriere MF", "Sectie:"}, "75", 10, 1},
    {"Angajati Firma", "Adauga Angajati Inactivi in Lista", {"Marca:", "Nume:", "Prenume:"}, "761", 11, 1},
};

}  // namespace

const DescriereLista *descriere(int tipGrid)
{
    if (tipGrid < 1 || tipGrid > 8)
        return nullptr;
    return &Liste[tipGrid - 1];
}

}  // namespace masterdata
