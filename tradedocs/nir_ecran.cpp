/*
 * Stores a factory under the screen name, so the form instance is requested only when that factory
 * runs; also registers the receipt report.
 */
#include "tradedocs/nir_ecran.h"

#include "platform/reports/raportreceptie.h"
#include "shell/ecrane.h"
#include "shell/numeecrane.h"
#include "tradedocs/nir.h"

namespace tradedocs {

void inregistreazaNIR()
{
    shell::inregistreazaEcran(shell::numeecrane::NIR, []() -> platform::forms::Forma & { return platform::forms::instance<NIR>(); });
    platform::reports::registerRaportReceptie();
}

}  // namespace tradedocs
