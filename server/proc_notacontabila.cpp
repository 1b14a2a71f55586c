/*
 * Creates the header row of an accounting note and hands its new key back to the caller.
 * NotaContabila first checks the journal, date and rate, then under a savepoint locks the
 * journal's period, takes the next number and inserts the row. The checks come first so that a
 * refused call takes no lock and uses no number.
 */
#include "server/proc_notacontabila.h"

#include "platform/db/legatura.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/perioade.h"
#include "server/proc_start_stoc.h"

namespace server {

void NotaContabila(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    const QString nume = QStringLiteral("NotaContabila");
    ApelProcedura apel(nume,
                       {
                           {QStringLiteral("Jurnal"), TipParametru::Text, 50},
                           {QStringLiteral("Doc"), TipParametru::Text, 50},
                           {QStringLiteral("Explicatie"), TipParametru::Text, 50},
                           {QStringLiteral("Data"), TipParametru::DataOra, 0},
                           {QStringLiteral("TipValuta"), TipParametru::Text, 50},
                           {QStringLiteral("CursValutar"), TipParametru::Real, 0},
                           {QStringLiteral("Storno"), TipParametru::Intreg, 0},
                           {QStringLiteral("DocX"), TipParametru::Text, 50, true},
                       },
                       parametri);
    // Upper case before it is compared, locked on and stored, so "jc" is accepted and written as
    // "JC".
    const QString jurnal = apel.cheie(QStringLiteral("Jurnal")).toUpper();
    const QVariant data = apel.data(QStringLiteral("Data"));
    const double curs = apel.real(QStringLiteral("CursValutar"));
    auto refuza = [&nume](const QString &motiv) {
        refuzaParametri(nume, motiv);
    };
    if (jurnal != QLatin1String("JC") && jurnal != QLatin1String("JV") && jurnal != QLatin1String("OD"))
        refuza(QStringLiteral("jurnal necunoscut"));
    if (data.isNull())
        refuza(QStringLiteral("data lipseste"));
    // Written as a negation so that a rate that is not a number is refused too: NaN > 0 is false,
    // but NaN <= 0 would be false as well.
    if (!(curs > 0))
        refuza(QStringLiteral("curs incorect"));

    PunctSalvare punct(legatura);
    // The journal's period before the numbering every journal shares (server/perioade.h).
    schema::blocheazaPerioadaDocumentului(legatura, "zConta_CapInregistrari", {{QStringLiteral("Jurnal"), jurnal}});
    // The space at the end belongs to the key. The same prefix is used to search for the largest
    // number and to build the key, so with 41 as the largest the new key is "NOTA CONTABILA 42".
    const QString prefix = QStringLiteral("NOTA CONTABILA ");
    const QString cheie =
        prefix + QString::number(urmatorul(legatura, QStringLiteral("zConta_CapInregistrari"), QStringLiteral("IdDocument"), prefix));
    // Storno is stored as 0 or 1, so a caller's -1 becomes 1. Validat is a fixed 0, not something
    // the caller chooses.
    legatura.Execute(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument,"
                                    " ExplicatieDoc, TipValuta, RataCurs, Storno, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     {cheie, jurnal, apel.text(QStringLiteral("Doc")), data, apel.text(QStringLiteral("Explicatie")),
                      apel.cheie(QStringLiteral("TipValuta")), curs, apel.intreg(QStringLiteral("Storno")) != 0 ? 1 : 0});
    punct.elibereaza();
    // Given out after the release, so the caller gets a key whose header row is already in place
    // for its lines.
    apel.puneIesire(QStringLiteral("DocX"), cheie);
}

}  // namespace server
