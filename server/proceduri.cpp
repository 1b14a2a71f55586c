#include "server/proceduri.h"

#include "platform/db/procedureregistry.h"
#include "server/proc_altedoc.h"
#include "server/proc_start.h"
#include "server/proc_vezi.h"

namespace server {

void inregistreazaProceduri(platform::db::ProcedureRegistry &registru)
{
    registru.add(QStringLiteral("Start"), Start);
    registru.add(QStringLiteral("AlteDoc"), AlteDoc);
    registru.add(QStringLiteral("Vezi"), Vezi);
}

void inregistreazaProceduri()
{
    inregistreazaProceduri(platform::db::ProcedureRegistry::standard());
}

}  // namespace server
