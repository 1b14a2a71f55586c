/*
 * Dispatches one request about a document to the code that numbers, locks, deletes or starts it,
 * and returns that code's answer. Start checks the asking computer's name, opens a savepoint and
 * chooses a handler by Operatiune. Locking is done here through blocheaza; the other operations go
 * to functions from the included headers. Handlers report refusals as numbers, while calls that
 * cannot be served raise an error and never reach the release of the savepoint.
 */
#include "server/proc_start.h"

#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/proc_productie.h"
#include "server/proc_start_numerotare.h"
#include "server/proc_start_sterge.h"
#include "server/proc_start_stoc.h"

namespace server {

namespace {

const QString NumeProcedura = QStringLiteral("Start");

// Parameters are matched by position, so an entry added or moved here must change together with
// the caller. The final true marks the one output.
std::vector<ParametruDeclarat> declaratie()
{
    using T = TipParametru;
    return {
        {QStringLiteral("Name"), T::Text, 50},
        {QStringLiteral("Document"), T::Text, 50},
        {QStringLiteral("Dep"), T::Intreg},
        {QStringLiteral("Operatiune"), T::Intreg},
        {QStringLiteral("ec"), T::Octet},
        {QStringLiteral("IdTop"), T::Intreg},
        {QStringLiteral("DataDoc"), T::DataOra},
        {QStringLiteral("DataPlatii"), T::DataOra},
        {QStringLiteral("Agent"), T::Intreg},
        {QStringLiteral("DenumireAgent"), T::Text, 50},
        {QStringLiteral("Client"), T::Text, 12},
        {QStringLiteral("DenumireClient"), T::Text, 50},
        {QStringLiteral("DebitMaxim"), T::Real},
        {QStringLiteral("SoldTotal"), T::Real},
        {QStringLiteral("TipV"), T::Text, 50},
        {QStringLiteral("CursV"), T::Real},
        {QStringLiteral("DocTransferat"), T::Text, 50},
        {QStringLiteral("TipBon"), T::Intreg},
        {QStringLiteral("DescriereDepozit"), T::Text, 50},
        {QStringLiteral("CatreDep"), T::Intreg},
        {QStringLiteral("DesDepozit"), T::Text, 50},
        {QStringLiteral("Primitor"), T::Text, 50},
        {QStringLiteral("IntoarceDocument"), T::Text, 50, true},
    };
}

QString cheieObligatorie(const ApelProcedura &apel, const QString &nume)
{
    const QString cheie = apel.cheie(nume);
    if (cheie.isEmpty())
        refuzaCheieLipsa(NumeProcedura, nume);
    return cheie;
}

// Operation 10: the stored document is locked for change.
int blocheazaDocumentul(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator)
{
    const QString document = cheieObligatorie(apel, QStringLiteral("Document"));
    switch (blocheaza(legatura, document, apel.intreg(QStringLiteral("Dep")), apel.cheie(QStringLiteral("Client")),
                      calculator)) {
    // The output key is set only when the lock is granted; the other two results leave it
    // untouched.
    case RezultatBlocare::Acordata:
        apel.puneIesire(QStringLiteral("IntoarceDocument"), document);
        return 0;
    case RezultatBlocare::Ocupata:
        return 2;
    case RezultatBlocare::Expirata:
        return 1;
    }
    // A result outside the three cases counts as busy, so an unknown outcome never grants the
    // lock.
    return 2;
}

// Accepts the currency classes of both sides. Whether the class suits the operation is decided in
// numeroteazaDocument: class 63 with operation 4 passes here and is refused there, since 4 numbers
// client classes only.
bool clasaValuta(int ec)
{
    return ec == 13 || ec == 63 || (ec >= 77 && ec <= 79) || (ec >= 87 && ec <= 89);
}

}  // namespace

void Start(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(NumeProcedura, declaratie(), parametri);
    // Checked before the savepoint opens, so a call without a name is refused with nothing to
    // undo.
    const QString calculator = cheieObligatorie(apel, QStringLiteral("Name"));
    const int operatie = apel.intreg(QStringLiteral("Operatiune"));

    // Every end of Start but a raised failure gives the savepoint back (below).
    PunctSalvare punct(legatura, PunctSalvare::DoarPentruApelant);
    int raspuns = 0;
    switch (operatie) {
    case 10:
        raspuns = blocheazaDocumentul(legatura, apel, calculator);
        break;
    case 11:
    case 12:
        raspuns = stergeDocumentStocat(legatura, apel, calculator, operatie);
        break;
    case 0:
    case 1:
    case 5:
    case 6:
        raspuns = numeroteazaDocument(legatura, apel, calculator, operatie);
        break;
    case 20:
        raspuns = pornesteNotaProductie(legatura, apel, calculator);
        break;
    case 4:
    case 9:
        // The currency documents: 4 from a client series, 9 a supplier's typed number. The
        // stock screens never use these two operations.
        if (clasaValuta(apel.intreg(QStringLiteral("ec")))) {
            raspuns = numeroteazaDocument(legatura, apel, calculator, operatie);
            break;
        }
        // Operations 4 and 9 with any other class are handled as stock documents, like 2, 3, 7 and
        // 8.
        [[fallthrough]];
    case 2: case 3: case 7: case 8:
        // The return value tells whether the operation was taken on; the answer itself comes back
        // through raspuns. False leads to the error below.
        if (pornesteDocumentStoc(legatura, apel, calculator, operatie, raspuns))
            break;
        throw platform::Eroare(EroareOperatieIndisponibila,
                               QStringLiteral("Operatiunea %1 a procedurii Start nu este disponibila pe acest server")
                                   .arg(operatie),
                               NumeProcedura);
    default:
        throw platform::Eroare(EroareOperatieNecunoscuta, QStringLiteral("Operatiune necunoscuta"), NumeProcedura);
    }
    // Refusals pass here too, so what they wrote is kept, such as the purge of a dead computer's
    // locks behind answer 1. Raising an error for them instead would undo it.
    punct.elibereaza();
    apel.puneRaspuns(raspuns);
}

}  // namespace server
