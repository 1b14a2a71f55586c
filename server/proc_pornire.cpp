#include "server/proc_pornire.h"

#include "platform/db/legatura.h"
#include "platform/os/computer.h"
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
    // Another program beating under this name is alive: its locks and open moves are its own.
    if (conectatDinAltProgram(legatura, calculator))
        throw eroareCalculatorConectat(calculator, numeProcedura);
    PunctSalvare punct(legatura);
    curataCalculatorul(legatura, calculator);
    punct.elibereaza();
}

namespace {

// Leaves the document `Document` of the computer `Name` (ParasesteDocumentul), and with
// `renunta` deletes its header first when it was never saved (RenuntaLaDocument).
void lasaDocumentul(platform::db::Legatura &legatura, platform::db::Parametri &parametri, const QString &numeProcedura,
                    bool renunta)
{
    ApelProcedura apel(numeProcedura,
                       {{QStringLiteral("Name"), TipParametru::Text, 50}, {QStringLiteral("Document"), TipParametru::Text, 50}},
                       parametri);
    const QString calculator = apel.cheie(QStringLiteral("Name"));
    const QString document = apel.cheie(QStringLiteral("Document"));
    if (calculator.isEmpty() || document.isEmpty())
        throw platform::Eroare(EroareCheieLipsa, QStringLiteral("%1: Name sau Document lipseste").arg(numeProcedura),
                               numeProcedura);
    PunctSalvare punct(legatura);
    // Only a header the computer still holds: one taken over was ended by whoever took it.
    if (renunta)
        stergeAnteteleNesalvate(legatura, calculator, document);
    restituieMiscarileDeschise(legatura, calculator, document);
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"), {document, calculator});
    legatura.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ? AND (Instanta IS NULL OR Instanta = ?)"),
                     {calculator, platform::os::programInstance()});
    punct.elibereaza();
}

}  // namespace

void ParasesteDocumentul(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    lasaDocumentul(legatura, parametri, QStringLiteral("ParasesteDocumentul"), false);
}

void RenuntaLaDocument(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    lasaDocumentul(legatura, parametri, QStringLiteral("RenuntaLaDocument"), true);
}

}  // namespace server
