// A document made from another one (a delivery note, an order, a document reversed) whose origin
// Start refused with the number: another computer took it, changed it or deleted it after the
// browser's list was read. Nothing of the new document was written; the user is told which
// origin and why, and goes back to the list, read again.
#include "tradedocs/facturi.h"

#include "platform/components/cutiemesaj.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"

namespace {

QString textRefuz(int esteStorno, int raspuns, const QString &origine)
{
    // The origin as its kind is named, and the agreement of the words that follow it.
    const bool comanda = esteStorno == 3;
    const QString nume = (esteStorno == 1   ? QStringLiteral("Avizul %1")
                          : comanda         ? QStringLiteral("Comanda %1")
                                            : QStringLiteral("Documentul %1"))
                             .arg(origine);
    const QString a = comanda ? QStringLiteral("a") : QString();
    switch (raspuns) {
    case ModulSubrutine::RaspunsOriginePreluata:
        return QStringLiteral("%1 a fost preluat%2 de alt document.").arg(nume, a);
    case ModulSubrutine::RaspunsOrigineModificata:
        return QStringLiteral("%1 a fost modificat%2 intre timp.").arg(nume, a);
    default:
        return QStringLiteral("%1 nu mai exista.").arg(nume);
    }
}

}  // namespace

bool Facturi::origineRefuzata(int raspuns)
{
    if (raspuns != ModulSubrutine::RaspunsOriginePreluata && raspuns != ModulSubrutine::RaspunsOrigineLipsa &&
        raspuns != ModulSubrutine::RaspunsOrigineModificata)
        return false;
    // Start wrote nothing and holds nothing of it: the editor has nothing to give back.
    ModulSubrutine::objMesaj().Arata(textRefuz(EsteStorno, raspuns, DinAviz), 16, 0,
                                     QStringLiteral("Cerere Respinsa!"), 3000, 4500);
    recitesteLista_ = true;
    // Back to the list the row came from: an order's, not the invoices' list a saved one goes to.
    if (EsteStorno == 3)
        ModulSubrutine::Context().EcCurent = tradedocs::clasaClient(ModulSubrutine::Context().EcCurent) ? 161 : 160;
    Unload();
    return true;
}
