/*
 * Checks a typed user name and password against the users of one company-year and answers with the
 * user's id and names. The database engine decides the path: on PostgreSQL
 * autentificaPrinProvocare runs the exchange with the server through a small query callback,
 * elsewhere the users' rows are read here and alegeUtilizator picks among them. Both paths end in
 * puneUtilizator, so callers see one form of answer.
 */
#include "server/proc_login.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/parole.h"
#include "server/dovada_login.h"
#include "platform/db/motor.h"

namespace server {

namespace {

// Fills every output on a refusal too, with 0 and empty strings, so no earlier value stays in the
// caller's parameters. The answer doesn't say why the login was refused.
void puneUtilizator(ApelProcedura &apel, const std::optional<UtilizatorAutentificat> &utilizator)
{
    apel.puneRaspuns(utilizator ? utilizator->Id : 0);
    apel.puneIesire(QStringLiteral("nume"), utilizator ? utilizator->nume : QString());
    apel.puneIesire(QStringLiteral("prenume"), utilizator ? utilizator->prenume : QString());
    apel.puneIesire(QStringLiteral("cnp"), utilizator ? utilizator->cnp : QString());
}

}  // namespace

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
        // The client role reads no password hash and the password is never sent: the server
        // hands out a one-time value and checks the proof made here from the typed password.
        const Randuri rand = [&legatura](const QString &sql, const QVariantList &valori) {
            auto r = legatura.Execute(sql, valori);
            QList<QVariantList> randuri;
            // A statement that opens no result set gives an empty list here instead of being read
            // as rows.
            if (r->State() == platform::db::adStateOpen)
                for (; !r->Eof(); r->MoveNext()) {
                    // Values keep the order of the query's columns, since the receiver gets a
                    // plain list without names.
                    QVariantList rand;
                    for (int i = 0; i < r->Fields().Count(); ++i)
                        rand << r->Fields(i).Value();
                    randuri << rand;
                }
            return randuri;
        };
        QByteArray parola = apel.text(QStringLiteral("Parola")).toUtf8();
        const auto utilizator = autentificaPrinProvocare(rand, apel.cheie(QStringLiteral("UserName")),
                                                         apel.intreg(QStringLiteral("IdSocietate")), parola);
        puneUtilizator(apel, utilizator);
        // Leaving here matters: the query below selects the Password column, which the client role
        // can't read on PostgreSQL.
        return;
    }
    // Every user of the company: the names are compared in C++, for every alphabet.
    auto rs = legatura.Execute(QStringLiteral("SELECT Id, Password, nume, prenume, cnp, UserName FROM Useri"
                                              " WHERE IdSocietate = ?"),
                               {apel.intreg(QStringLiteral("IdSocietate"))});
    QList<RandUtilizator> randuri;
    if (rs->State() == platform::db::adStateOpen) {
        // Fields are read by position, so this list, the SELECT above and the member order of
        // RandUtilizator must change together. UserName comes last in all of them.
        for (; !rs->Eof(); rs->MoveNext())
            randuri.append({rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString(),
                            rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString(),
                            rs->Fields(4).Value().toString(), rs->Fields(5).Value().toString()});
    }
    QByteArray parola = apel.text(QStringLiteral("Parola")).toUtf8();
    // The whole list is handed over rather than the first match, because the choice must also
    // notice when more than one row fits.
    puneUtilizator(apel, alegeUtilizator(randuri, apel.cheie(QStringLiteral("UserName")), parola));
}

}  // namespace server
