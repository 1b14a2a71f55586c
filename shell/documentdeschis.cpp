/*
 * Copies the session's current document into a value and writes such a value back, field by field.
 */
#include "shell/documentdeschis.h"

namespace shell {

DocumentDeschis DocumentDeschis::dinSesiune()
{
    const ContextDocument &c = ModulSubrutine::Context();
    return {c.DocumentCurent, int(c.EcCurent), int(c.DepozitCurent), c.DataDocCurent, c.DataPlatiiCurenta, c.InModificare};
}

void DocumentDeschis::activeaza() const
{
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    // Class and depot are narrowed to quint8, so both must lie in 0 to 255.
    c.EcCurent = quint8(clasa);
    c.DepozitCurent = quint8(depozit);
    c.DataDocCurent = data;
    c.DataPlatiiCurenta = dataPlatii;
    c.InModificare = inModificare;
}

}  // namespace shell
