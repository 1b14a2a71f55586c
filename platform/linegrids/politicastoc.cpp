#include "platform/linegrids/politicastoc.h"

namespace platform::linegrids {

namespace {
bool in(quint8 v, std::initializer_list<int> set)
{
    for (int x : set)
        if (v == x)
            return true;
    return false;
}
}  // namespace

bool EsteFelDeStoc(quint8 fel) { return in(fel, {0, 1, 3, 4, 7, 8}); }
bool EsteClasaCustodie(quint8 clasa) { return in(clasa, {72, 73, 82, 83}); }
bool EsteClasaValuta(quint8 clasa) { return in(clasa, {13, 63, 77, 78, 79, 87, 88, 89}); }
bool EsteClasaRetur(quint8 clasa) { return clasa == 10 || clasa == 12; }

int SemnMiscareStoc(quint8 clasa, quint8 fel)
{
    // Transfers and consumption vouchers move whatever the user may pick.
    if (clasa == 2)
        return +1;
    if (clasa == 3 || clasa == 4)
        return -1;
    if (in(clasa, {5, 7, 9, 70, 72, 74, 13, 77, 79, 88}))
        return EsteFelDeStoc(fel) ? -1 : 0;
    if (in(clasa, {6, 8, 10, 71, 73, 78}))
        return EsteFelDeStoc(fel) ? +1 : 0;
    if (in(clasa, {56, 58, 60, 81}))
        return in(fel, {0, 1, 3, 4, 7}) ? -1 : 0;
    // Supplier goods enter through the receipt note; only kind 1 enters at line entry.
    if (in(clasa, {55, 57, 59, 80, 84}))
        return fel == 1 ? +1 : 0;
    return 0;
}

}  // namespace platform::linegrids
