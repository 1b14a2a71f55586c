#include "server/proc_pornire.h"

#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"

namespace server {

void PornesteCalculatorul(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    const QString numeProcedura = QStringLiteral("PornesteCalculatorul");
    ApelProcedura apel(numeProcedura, {{QStringLiteral("Name"), TipParametru::Text, 50}}, parametri);
    const QString calculator = apel.cheie(QStringLiteral("Name"));
    if (calculator.isEmpty())
        throw platform::Eroare(EroareCheieLipsa, QStringLiteral("%1: Name lipseste").arg(numeProcedura), numeProcedura);
    PunctSalvare punct(legatura);
    curataCalculatorul(legatura, calculator);
    punct.elibereaza();
}

}  // namespace server
