#include "shell/autentificare.h"

#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/os/eroare.h"

#include <algorithm>

void StergeParola(QByteArray &parola) {
    std::fill(parola.begin(), parola.end(), '\0');
    parola.clear();
}

std::optional<UtilizatorLogin> VerificaUtilizator(platform::db::Legatura &legatura, const QString &userName,
                                                  int idSocietate, QByteArray &parola) {
    using namespace platform::db;
    // A name longer than the login takes is no user's, and typing it again will not help: the
    // cause is said without asking the server. A password longer than the server's parameter
    // (bcrypt reads 72 bytes) is simply not the user's. Neither reaches the server's parameter
    // message.
    constexpr int MarimeNume = 50;
    constexpr int MarimeParola = 1024;
    if (userName.trimmed().size() > MarimeNume) {
        StergeParola(parola);
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Numele utilizatorului este prea lung (cel mult %1 caractere)").arg(MarimeNume),
                               QStringLiteral("Login"));
    }
    if (QString::fromUtf8(parola).size() > MarimeParola) {
        StergeParola(parola);
        return std::nullopt;
    }
    Comanda cmd(&legatura);
    cmd.setCommandText(QStringLiteral("VerificaUtilizator"));
    cmd.setCommandType(adCmdStoredProc);
    Parametri &p = cmd.Parameters();
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(cmd.CreateParameter(QStringLiteral("UserName"), adVarWChar, adParamInput, MarimeNume, userName.trimmed()));
    p.Append(cmd.CreateParameter(QStringLiteral("IdSocietate"), adInteger, adParamInput, 0, idSocietate));
    p.Append(cmd.CreateParameter(QStringLiteral("Parola"), adVarWChar, adParamInput, MarimeParola,
                                 QString::fromUtf8(parola)));
    StergeParola(parola);
    p.Append(cmd.CreateParameter(QStringLiteral("nume"), adVarWChar, adParamOutput, 100));
    p.Append(cmd.CreateParameter(QStringLiteral("prenume"), adVarWChar, adParamOutput, 100));
    p.Append(cmd.CreateParameter(QStringLiteral("cnp"), adVarWChar, adParamOutput, 100));
    cmd.Execute();
    const int id = p.Item(0).Value().toInt();
    // The typed password leaves the command's parameters as soon as the answer is in.
    p.Item(3).setValue(QString());
    if (id == 0)
        return std::nullopt;
    return UtilizatorLogin{id, p.Item(4).Value().toString(), p.Item(5).Value().toString(),
                           p.Item(6).Value().toString()};
}
