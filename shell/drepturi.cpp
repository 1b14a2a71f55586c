/*
 * Puts the rights question to the stored procedure Vezi on the main window's connection and turns
 * its integer return value into a bool. AreDrept runs the same query through VerificaDreptul and
 * differs only in turning a thrown platform::Eroare into a shown error and a refusal.
 */
#include "shell/drepturi.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/comanda.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace ModulSubrutine {

bool VerificaDreptul(const QString &nr, const QString &tip)
{
    using namespace platform::db;
    Comanda cmd(&aMdiAlba::instance().Legatura());
    cmd.setCommandText(QStringLiteral("Vezi"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    // The return value is appended first because the answer is read back by position, as Item(0),
    // once Execute has run. A parameter put ahead of it would be read as the answer.
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(cmd.CreateParameter(QStringLiteral("nr"), adVarWChar, adParamInput, 50, nr));
    p.Append(cmd.CreateParameter(QStringLiteral("tip"), adVarWChar, adParamInput, 1, tip));
    p.Append(cmd.CreateParameter(QStringLiteral("user"), adBigInt, adParamInput, 0,
                                 qint64(Sesiune().IdUtilizator)));
    p.Append(cmd.CreateParameter(QStringLiteral("IdSoc"), adBigInt, adParamInput, 0,
                                 qint64(Sesiune().IdSocietate)));
    cmd.Execute();
    if (p.Item(0).Value().toInt() == 1) {
        objMesaj().Arata(QStringLiteral("Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !"),
                         64, 0, QStringLiteral("Cerere respinsa!"), 3000, 4500);
        return false;
    }
    return true;
}

bool AreDrept(const QString &nr, const QString &tip)
{
    try {
        return VerificaDreptul(nr, tip);
    } catch (const platform::Eroare &e) {
        ArataEroarea(e);
        return false;
    }
}

}  // namespace ModulSubrutine
