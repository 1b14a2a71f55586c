#pragma once
// The errors a statement can end with, in the words the user reads, the same whatever engine
// ran it: each engine's runner decides which failure it was, and takes the text from here. The
// engine's own words go into Detaliu (for the log, and for code that tells failures apart).
// Private to platform/db.
#include "platform/os/eroare.h"

#include <QString>

namespace platform::db::detail::erori {

enum class Incalcare { Unicitate, CheieStraina, Nul, Alta };

Eroare anulata(const QString &sursa);
Eroare timpExpirat(const QString &sursa);
// Another computer holds the lock the statement waited for.
Eroare ocupat(const QString &motor, const QString &sursa);
// Whether a failure is the one ocupat() makes.
bool esteOcupat(const Eroare &e);
Eroare incalcare(Incalcare tip, const QString &motor, const QString &sursa);
Eroare discPlin(const QString &motor, const QString &sursa);
Eroare preaLung(const QString &motor, const QString &sursa);
// Not a failure the user caused or can mend.
Eroare generala(const QString &motor, const QString &sursa);

}  // namespace platform::db::detail::erori
