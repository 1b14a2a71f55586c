/*
 * Keeps a constant table keyed by document class and looks classes up in it; two predicates beside
 * it tell how a class's list is queried. The key is the browser's class, not a row's own: the list
 * of 5 also holds 6, 7 and 8, which have no entry here.
 */
#include "browser/clasedocument.h"

#include <initializer_list>

namespace browser {

namespace {

// Sets one bit per index, so {0, 1, 2, 5} gives 1 + 2 + 4 + 32 = 39. A repeated index changes
// nothing; indexes must stay within 0 to 30 to fit a positive int.
constexpr int B(std::initializer_list<int> indecsi)
{
    int m = 0;
    for (int i : indecsi)
        m |= 1 << i;
    return m;
}

const int Obisnuite = B({0, 1, 2, 5});
const int Toate = B({0, 1, 2, 3, 4, 5});
const int CuStornare = B({0, 1, 2, 3, 5});

// Values go by position, in the field order of ClasaDocument; a field inserted in the middle there
// shifts them in each row.
const ClasaDocument Clase[] = {
    {1, "Inventare", false, false, Obisnuite, "Gestionar", "Denumire Depozit", "151"},
    {2, "Alte Intrari", false, false, Obisnuite, "Denumire Depozit", "Tert", "153"},
    {3, "Alte Iesiri", false, false, Obisnuite, "Denumire Depozit", "Tert", "154"},
    {4, "Transfer intra depozite", false, false, Obisnuite, "Depozit Plecare", "Depozit Sosire", "152"},
    {5, "Avize Clienti", false, true, Toate, "", "", "1421"},
    {9, "Facturi Clienti", false, false, CuStornare, "", "", "1431"},
    {13, "Facturi Export", false, false, Obisnuite, "", "", "1436"},
    {55, "Avize Furnizori", true, true, Toate, "", "Denumire Furnizor", "1321"},
    {59, "Facturi Furnizori", true, false, CuStornare, "", "Denumire Furnizor", "1331"},
    {63, "Facturi Import", true, false, Obisnuite, "", "Denumire Furnizor", "1336"},
    {64, "N.I.R.-uri", false, false, B({1, 2, 5}), "", "", "134"},
    {70, "Avize Custodie", false, false, Obisnuite, "", "", "1422"},
    {72, "Facturi Custodie", false, false, Obisnuite, "", "", "1433"},
    {74, "Facturi cu Incasare in Rate", false, false, Obisnuite, "", "", "1434"},
    {75, "Facturi Venituri Avans", false, false, Obisnuite, "", "", "1435"},
    {77, "Facturi Valuta Clienti", false, false, Obisnuite, "", "", "1432"},
    {79, "Facturi Export Temporar", false, false, Obisnuite, "", "", "1437"},
    {80, "Avize Consignatie", false, false, Obisnuite, "", "", "1322"},
    {82, "Facturi Consignatie", false, false, Obisnuite, "", "Denumire Furnizor", "1333"},
    {84, "Facturi cu Plata in Rate", true, false, Obisnuite, "", "Denumire Furnizor", "1334"},
    {85, "Facturi cu Cheltuieli in Avans", false, false, Obisnuite, "", "Denumire Furnizor", "1335"},
    {87, "Facturi Valuta Furnizori", true, false, Obisnuite, "", "Denumire Furnizor", "1332"},
    {89, "Facturi Import Temporar", true, false, Obisnuite, "", "Denumire Furnizor", "1337"},
    {90, "Note De Productie", false, false, Obisnuite, "Cod Produs", "Intocmit", "156"},
    {91, "Comenzi Productie", false, false, Obisnuite, "Cod Produs", "Intocmit", "155"},
    // "Furnziori" is the system's own spelling of this title.
    {160, "Comenzi Furnziori", false, false, Toate, "Cod Tert", "Denumire Tert", "131"},
    {161, "Comenzi Clienti", false, false, Toate, "Cod Tert", "Denumire Tert", "141"},
};

}  // namespace

// Returns a copy of the first match, so a second row with the same ec would never be reached.
std::optional<ClasaDocument> clasaDocument(int ec)
{
    for (const ClasaDocument &c : Clase)
        if (c.ec == ec)
            return c;
    return std::nullopt;
}

// The same six classes that familieValuta queries; 78 and 88, listed under 77 and 87, give false.
bool esteClasaValuta(int ec)
{
    return ec == 13 || ec == 63 || ec == 77 || ec == 79 || ec == 87 || ec == 89;
}

// Must agree with the IN lists in interogarelista.cpp: 77 reads "77,78" and is here, while 74 and
// 84 read one class each.
bool listaCuMaiMulteClase(int ec)
{
    switch (ec) {
    case 5: case 9: case 55: case 59: case 70: case 72: case 75: case 77: case 80: case 82: case 85: case 87:
        return true;
    default:
        return false;
    }
}

}  // namespace browser
