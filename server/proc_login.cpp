#include "server/proc_login.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/parole.h"
#include "server/parole_pg.h"
#include "platform/db/motor.h"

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
    if (legatura.motor() == platform::db::Motor::PostgreSQL) {
        // The client role reads no password hash: the server answers whether the password matched,
        // or hands back the Argon2id hash of a user made before it hashed passwords itself.
        QString parola = apel.text(QStringLiteral("Parola"));
        auto r = legatura.Execute(interogareVerificaUtilizator(),
                                  {apel.cheie(QStringLiteral("UserName")), apel.intreg(QStringLiteral("IdSocietate")), parola});
        QByteArray octeti = parola.toUtf8();
        parola.fill(QLatin1Char(' '));
        const bool gasit = r->State() == platform::db::adStateOpen && !r->Eof() &&
                           raspunsServerAcceptat(r->Fields(4).Value().toString(), octeti);
        stergeParola(octeti);
        apel.puneRaspuns(gasit ? r->Fields(0).Value().toInt() : 0);
        for (int i = 1; i <= 3; ++i)
            apel.puneIesire(QStringList{QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")}[i - 1],
                            gasit ? r->Fields(i).Value().toString() : QString());
        return;
    }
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
