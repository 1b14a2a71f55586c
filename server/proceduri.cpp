/*
 * Binds each procedure name that callers use to the C++ function that carries it out. Plain
 * procedures are added with a name, a body and, where the default does not fit, an access mode.
 * Table functions also declare their argument and column names, because their bodies take and
 * return bare positional value lists.
 */
#include "server/proceduri.h"

#include "platform/db/procedureregistry.h"
#include "server/fisatdetaliat.h"
#include "server/proc_altedoc.h"
#include "server/proc_consstore.h"
#include "server/proc_depozit.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "server/proc_retragerestoc.h"
#include "server/proc_salarii.h"
#include "server/proc_login.h"
#include "server/proc_productie.h"
#include "server/proc_notacontabila.h"
#include "server/proc_pornire.h"
#include "server/proc_start.h"
#include "server/proc_sterge.h"
#include "server/proc_trezorerie.h"
#include "server/proc_valuta.h"
#include "server/proc_vezi.h"
#include "server/validare.h"

namespace server {

// The names are plain strings, so the compiler cannot catch a misspelt one; renaming an entry
// means changing its callers too.
void inregistreazaProceduri(platform::db::ProcedureRegistry &registru)
{
    registru.add(QStringLiteral("Start"), Start);
    registru.add(QStringLiteral("AlteDoc"), AlteDoc);
    registru.add(QStringLiteral("PornesteCalculatorul"), PornesteCalculatorul);
    registru.add(QStringLiteral("ParasesteDocumentul"), ParasesteDocumentul);
    registru.add(QStringLiteral("RenuntaLaDocument"), RenuntaLaDocument);
    // Vezi runs nothing but SELECT statements, which is what this mode declares. A body that
    // starts to write needs its mode changed here as well.
    registru.add(QStringLiteral("Vezi"), Vezi, platform::db::ProcedureRegistry::Access::ReadsOnly);
    registru.add(QStringLiteral("VerificaUtilizator"), VerificaUtilizator,
                 platform::db::ProcedureRegistry::Access::ReadsOnly);
    registru.add(QStringLiteral("Sterge"), Sterge);
    registru.add(QStringLiteral("ConsStore"), ConsStore);
    registru.add(QStringLiteral("RetragereStoc"), RetragereStoc, platform::db::ProcedureRegistry::Access::ReadsOnly);
    // This is the one entry declared as WritesInParts; keep the mode when editing the line, or the
    // procedure falls back to the default.
    registru.add(QStringLiteral("RecalculeazaStocuri"), RecalculeazaStocuri,
                 platform::db::ProcedureRegistry::Access::WritesInParts);
    registru.add(QStringLiteral("AdaugaDepozit"), AdaugaDepozit);
    registru.add(QStringLiteral("StergeDepozit"), StergeDepozit);
    // This body alters a table as well as inserting a row, so it is left on the default mode, as
    // CorectiiDel is for its deletions.
    registru.add(QStringLiteral("AdaugaValuta"), AdaugaValuta);
    registru.add(QStringLiteral("sal_calc"), sal_calc);
    registru.add(QStringLiteral("sal_vali"), sal_vali);
    registru.add(QStringLiteral("sal_modi"), sal_modi);
    registru.addTableFunction(QStringLiteral("fisatdetaliat"), {QStringLiteral("Cod")},
                              {QStringLiteral("CodPF"), QStringLiteral("CodS"), QStringLiteral("TipS"),
                               QStringLiteral("CantS"), QStringLiteral("PretS")},
                              fisatdetaliat);
    registru.addTableFunction(QStringLiteral("OPStrFisaT"), {QStringLiteral("Cod")},
                              {QStringLiteral("CodS"), QStringLiteral("CodPF")}, OPStrFisaT);
    registru.add(QStringLiteral("LiniiFt"), LiniiFt);
    registru.add(QStringLiteral("StrFisaT"), StrFisaT, platform::db::ProcedureRegistry::Access::ReadsOnly);
    registru.add(QStringLiteral("CorectiiDel"), CorectiiDel);
    registru.add(QStringLiteral("NotaContabila"), NotaContabila);
    registru.add(QStringLiteral("Validare"), Validare);
    // The four open-document functions share this column list. Their rows carry values without
    // names, so the order here must match the order in which each body fills a row; swapping two
    // names would mislabel the data without any error.
    const QStringList deschise{QStringLiteral("Document"), QStringLiteral("Data Document"), QStringLiteral("Ec"),
                               QStringLiteral("Valoare"),  QStringLiteral("Curs"),          QStringLiteral("Sold"),
                               QStringLiteral("DataIso")};
    // Arguments are positional too: the third is the document whose own allocations are left out
    // of the balance.
    const QStringList tertAnDocument{QStringLiteral("Tert"), QStringLiteral("An"), QStringLiteral("Doc")};
    // DataIso orders the documents; the popup that lists them shows only the others.
    const QStringList deOrdonare{QStringLiteral("DataIso")};
    registru.addTableFunction(QStringLiteral("repRetSup"), tertAnDocument, deschise, repRetSup, deOrdonare);
    registru.addTableFunction(QStringLiteral("repRetCust"), tertAnDocument, deschise, repRetCust, deOrdonare);
    // The currency is appended after the shared three, so it reaches the body as the fourth
    // argument, at index 3, and the first three keep the same places as in the lei functions.
    registru.addTableFunction(QStringLiteral("PlatiValuta"), tertAnDocument + QStringList{QStringLiteral("Valuta")},
                              deschise, PlatiValuta, deOrdonare);
    registru.addTableFunction(QStringLiteral("IncasariValuta"), tertAnDocument + QStringList{QStringLiteral("Valuta")},
                              deschise, IncasariValuta, deOrdonare);
}

void inregistreazaProceduri()
{
    // Passing the standard registry to the overload above keeps a single list of procedures, so a
    // registry filled separately gets the same entries.
    inregistreazaProceduri(platform::db::ProcedureRegistry::standard());
}

}  // namespace server
