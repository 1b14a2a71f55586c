#include "platform/components/cutiemesaj.h"
#include "platform/reports/raportdocumente.h"
#include "printing/ecraneditor.h"
#include "printing/tiparire.h"
#include "shell/modulsubrutine.h"
#include "shell/tiparire.h"

namespace printing {

QString PrinteazaBon(EcranEditor &ed);

void inregistreazaTiparirileStocate();
void inregistreazaTiparirileComerciale();

void inregistreazaTiparirile()
{
    inregistreazaTiparirileStocate();
    inregistreazaTiparirileComerciale();
    platform::reports::registerRaportDocumente();
    shell::inregistreazaTiparire(QStringLiteral("Facturi.PrinteazaFactura"), [](const QVariantList &a) {
        PrinteazaFacturaEditor(!a.isEmpty() && a.at(0).toBool());
        return QVariant();
    });
    shell::inregistreazaTiparire(QStringLiteral("Facturi.PrinteazaAviz"), [](const QVariantList &a) {
        PrinteazaAvizEditor(!a.isEmpty() && a.at(0).toBool());
        return QVariant();
    });
    shell::inregistreazaTiparire(QStringLiteral("Facturi.PrinteazaBon"), [](const QVariantList &) {
        EcranEditor ed(QStringLiteral("Facturi"));
        if (ed.exista()) {
            const QString mesaj = PrinteazaBon(ed);
            if (!mesaj.isEmpty())
                ModulSubrutine::objMesaj().Arata(mesaj, 16, 0, QStringLiteral("Eroare"), 0, 0);
        }
        return QVariant();
    });
}

}  // namespace printing
