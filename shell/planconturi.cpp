/*
 * Looks an account code up in zConta_Plan and turns a missing row into refusal text instead of an
 * exception.
 */
#include "shell/planconturi.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

namespace shell {

using namespace platform;

QString contInafaraPlanului(platform::db::Legatura &legatura, const QString &cont)
{
    // Trimmed once, so the refusal quotes exactly the code that was looked up.
    const QString c = cont.trimmed();
    if (legatura.Execute(QStringLiteral("SELECT 1 FROM zConta_Plan WHERE Cont = ?"), {c})->Eof())
        return QStringLiteral("Contul %1 nu exista in planul de conturi.").arg(c);
    return {};
}

}  // namespace shell
