#include "server/proc_login.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/parole.h"

namespace server {

void VerificaUtilizator(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("VerificaUtilizator"),
                       {
                           {QStringLiteral("UserName"), TipParametru::Text, 50},
                           {QStringLiteral("IdSocietate"), TipParametru::Intreg},
                           {QStringLiteral("Parola"), TipParametru::Text, 1024},
                           {QStringLiteral("nume"), TipParametru::Text, 100, true},
                           {QStringLiteral("prenume"), TipParametru::Text, 100, true},
                           {QStringLiteral("cnp"), TipParametru::Text, 100, true},
                       },
                       parametri);
    auto rs = legatura.Execute(QStringLiteral("SELECT Id, Password, nume, prenume, cnp FROM Useri"
                                              " WHERE UserName = ? AND IdSocietate = ?"),
                               {apel.cheie(QStringLiteral("UserName")), apel.intreg(QStringLiteral("IdSocietate"))});
    QList<RandUtilizator> randuri;
    if (rs->State() == platform::db::adStateOpen) {
        for (; !rs->Eof(); rs->MoveNext())
            randuri.append({rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString(),
                            rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString(),
                            rs->Fields(4).Value().toString()});
    }
    QByteArray parola = apel.text(QStringLiteral("Parola")).toUtf8();
    const auto utilizator = alegeUtilizator(randuri, parola);
    apel.puneRaspuns(utilizator ? utilizator->Id : 0);
    apel.puneIesire(QStringLiteral("nume"), utilizator ? utilizator->nume : QString());
    apel.puneIesire(QStringLiteral("prenume"), utilizator ? utilizator->prenume : QString());
    apel.puneIesire(QStringLiteral("cnp"), utilizator ? utilizator->cnp : QString());
}

}  // namespace server
