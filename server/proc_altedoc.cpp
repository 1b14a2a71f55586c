/*
 * Answers whether a computer may lock a document together with its partner. The parameters are
 * read first, then the other holders are looked up, and the lock is requested only when that
 * lookup finds nobody. Purge, lock and answer share one savepoint.
 */
#include "server/proc_altedoc.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"

namespace server {

namespace {

const QString NumeProcedura = QStringLiteral("AlteDoc");

QString cheieObligatorie(const ApelProcedura &apel, const QString &nume)
{
    const QString cheie = apel.cheie(nume);
    if (cheie.isEmpty())
        refuzaCheieLipsa(NumeProcedura, nume);
    return cheie;
}

// The other computers holding the key or a lock on the partner, each with whether it is live.
QList<std::pair<QString, bool>> altiDetinatori(platform::db::Legatura &legatura, const QString &document,
                                               const QString &tert, const QString &calculator)
{
    // The partner is bound twice: the first guards against an empty code, which would otherwise
    // match every lock row with an empty partner. The caller's own rows are left out, so they
    // never refuse it.
    return calculatoareJudecate(legatura,
                                QStringLiteral("SELECT ComputerName FROM Lockup"
                                               " WHERE (Document = ? OR (? <> '' AND Tert = ?)) AND ComputerName <> ?"),
                                {document, tert, tert, calculator});
}

}  // namespace

void AlteDoc(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(NumeProcedura,
                       {
                           {QStringLiteral("Name"), TipParametru::Text, 50},
                           {QStringLiteral("Document"), TipParametru::Text, 50},
                           {QStringLiteral("Tert"), TipParametru::Text, 12},
                       },
                       parametri);
    const QString calculator = cheieObligatorie(apel, QStringLiteral("Name"));
    const QString document = cheieObligatorie(apel, QStringLiteral("Document"));
    // Unlike the two keys above, this may be empty; then only the document is compared.
    const QString tert = apel.cheie(QStringLiteral("Tert"));

    PunctSalvare punct(legatura);
    bool refuzat = false;
    // No early exit: with one dead and one live holder, the dead one is purged wherever it comes,
    // and the answer is 1.
    for (const auto &[detinator, activ] : altiDetinatori(legatura, document, tert, calculator)) {
        refuzat = true;
        if (!activ)
            curataCalculatorul(legatura, detinator);
    }
    if (!refuzat)
        refuzat = blocheaza(legatura, document, 0, tert, calculator) != RezultatBlocare::Acordata;
    // Reached on refusal too, so the purge is kept with answer 1.
    punct.elibereaza();
    apel.puneRaspuns(refuzat ? 1 : 0);
}

}  // namespace server
