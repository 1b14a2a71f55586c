/*
 * Answers one rights question by reading the user's row, then scanning the user's grants in a
 * single pass that keeps the best match so far. Matching and ranking are separate: seAplica drops
 * the rows that do not fit the question, and specificitate orders those that remain.
 */
#include "server/proc_vezi.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"

#include <optional>

namespace server {

namespace {

struct Drept {
    QString cod;
    QString tip;
    bool permis = false;
};

// How specific a row is for the question: a longer code first, then an exact letter.
std::pair<int, int> specificitate(const Drept &d)
{
    // Pairs compare left to right, so code length outweighs the letter: Cod "14" with Tip "*"
    // gives {2, 0} and beats Cod "1" with Tip "M", which gives {1, 1}.
    const int lungime = d.cod == QLatin1String("*") ? 0 : int(d.cod.size());
    return {lungime, d.tip == QLatin1String("*") ? 0 : 1};
}

bool seAplica(const Drept &d, const QString &nr, const QString &tip)
{
    // The stored code must be the prefix of the one asked for, not the reverse: a grant on "141"
    // does not cover "14".
    const bool cod = d.cod == QLatin1String("*") || nr.startsWith(d.cod, Qt::CaseInsensitive);
    const bool litera = d.tip == QLatin1String("*") || d.tip.compare(tip, Qt::CaseInsensitive) == 0;
    return cod && litera;
}

// 0 allowed, 1 refused.
int raspuns(platform::db::Legatura &legatura, const QString &nr, const QString &tip, qint64 utilizator,
            qint64 societate)
{
    auto user = legatura.Execute(QStringLiteral("SELECT Administrator FROM AdmTessel.Useri WHERE Id = ? AND IdSocietate = ?"),
                                 {utilizator, societate});
    if (user->State() != platform::db::adStateOpen || user->Eof())
        return 1;
    // Administrators leave before Drepturi is read, so a deny row cannot restrict them.
    if (user->Fields(0).Value().toInt() != 0)
        return 0;

    auto rs = legatura.Execute(QStringLiteral("SELECT Cod, Tip, Permis FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ?"),
                               {utilizator, societate});
    std::optional<Drept> decide;
    if (rs->State() == platform::db::adStateOpen) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const Drept d{rs->Fields(0).Value().toString().trimmed(), rs->Fields(1).Value().toString().trimmed(),
                          rs->Fields(2).Value().toInt() != 0};
            if (!seAplica(d, nr, tip))
                continue;
            // On a tie the kept row gives way only to a deny, so the outcome does not depend on
            // row order and the query needs no ORDER BY.
            if (!decide || specificitate(d) > specificitate(*decide) ||
                (specificitate(d) == specificitate(*decide) && !d.permis))
                decide = d;
        }
    }
    // With no matching row, decide is still empty and the answer is 1.
    return decide && decide->permis ? 0 : 1;
}

}  // namespace

void Vezi(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("Vezi"),
                       {
                           {QStringLiteral("nr"), TipParametru::Text, 50},
                           {QStringLiteral("tip"), TipParametru::Text, 1},
                           {QStringLiteral("user"), TipParametru::Intreg64},
                           {QStringLiteral("IdSoc"), TipParametru::Intreg64},
                       },
                       parametri);
    apel.puneRaspuns(raspuns(legatura, apel.cheie(QStringLiteral("nr")), apel.cheie(QStringLiteral("tip")),
                             apel.intreg64(QStringLiteral("user")), apel.intreg64(QStringLiteral("IdSoc"))));
}

}  // namespace server
