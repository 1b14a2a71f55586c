/*
 * Answers lookups about modes, families, instruments and classes from constant tables, each built
 * once on first use and never changed after. The mode number ties them together: a mode's row
 * holds its position in the family list, and that family's row leads back to the mode. Class
 * numbers are converted by arithmetic that relies on the instruments' order.
 */
#include "treasury/moduri.h"

namespace treasury {

std::optional<Mod> mod(int tipGrid)
{
    // Rows stand in mode order, since the lookup indexes by mode minus one. The last number must
    // follow the order in familii(): mode 4 has 0, "Incasari", whose own mode is 4.
    static const Mod moduri[] = {
        {1, QStringLiteral("Previziuni Plati Furnizor"), QStringLiteral("135"), 8},
        {2, QStringLiteral("Plati Furnizori"), QStringLiteral("136"), 2},
        {3, QStringLiteral("Previziuni Incasari Clienti"), QStringLiteral("144"), 7},
        {4, QStringLiteral("Incasari Clienti"), QStringLiteral("145"), 0},
        {5, QStringLiteral("Corectii Furnizori"), QStringLiteral("162"), -1},
        {6, QStringLiteral("Corectii Clienti"), QStringLiteral("161"), -1},
        {7, QStringLiteral("Alte Plati"), QStringLiteral("722"), 3},
        {8, QStringLiteral("Alte Incasari"), QStringLiteral("732"), 1},
    };
    if (tipGrid < 1 || tipGrid > 8)
        return std::nullopt;
    return moduri[tipGrid - 1];
}

const QList<Familie> &familii()
{
    static const QList<Familie> f{
        {QStringLiteral("Incasari"), QStringLiteral("145"), 4, 0},
        {QStringLiteral("Alte Incasari"), QStringLiteral("732"), 8, 0},
        {QStringLiteral("Plati"), QStringLiteral("136"), 2, 0},
        {QStringLiteral("Alte Plati"), QStringLiteral("722"), 7, 0},
        {QStringLiteral("JV"), QStringLiteral("731"), 0, 2},
        {QStringLiteral("JC"), QStringLiteral("721"), 0, 1},
        {QStringLiteral("OD"), QStringLiteral("74"), 0, 3},
        {QStringLiteral("Prev. Incasari"), QStringLiteral("144"), 3, 0},
        {QStringLiteral("Prev. Plati"), QStringLiteral("135"), 1, 0},
    };
    return f;
}

const QStringList &instrumente()
{
    static const QStringList i{QStringLiteral("Numerar"), QStringLiteral("Ordin de Plata"), QStringLiteral("Fila CEC"),
                               QStringLiteral("Bilet La Ordin"), QStringLiteral("Ordin Compensare")};
    return i;
}

QString DenumireInstrument(int clasa)
{
    // Each block of five classes repeats the instruments' order: 113 gives (113 - 101) % 5 = 2,
    // "Fila CEC". Classes outside 101..120 read "Rata".
    if (clasa >= 101 && clasa <= 120)
        return instrumente().at((clasa - 101) % 5);
    return QStringLiteral("Rata");
}

std::optional<int> ClasaReala(int clasa)
{
    if ((clasa >= 106 && clasa <= 110) || (clasa >= 116 && clasa <= 120))
        return clasa - 5;
    return std::nullopt;
}

QString listaAlocare(int tipGrid)
{
    switch (tipGrid) {
    case 1: return QStringLiteral("Alocare Previziune Plata");
    case 2: return QStringLiteral("Alocare Plata Furnizor");
    case 3: return QStringLiteral("Alocare Previziune Incasare");
    case 4: return QStringLiteral("Alocare Incasare Client");
    default: return {};
    }
}

int modAlocare(const QString &numeLista)
{
    // Searching through listaAlocare keeps both directions on one set of texts. Stopping at 4
    // keeps an empty name from matching the empty text of the other modes.
    for (int m = 1; m <= 4; ++m)
        if (listaAlocare(m) == numeLista)
            return m;
    return 0;
}

QString coloanaValidare(int tipGrid)
{
    return esePlata(tipGrid) ? QStringLiteral("Plati") : QStringLiteral("Incasari");
}

}  // namespace treasury
