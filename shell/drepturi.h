#pragma once
// The rights check. No rule about who may do what lives in the client: the server's Vezi
// decides, for the logged-in user and company-year, whether an operation code (a menu option's
// code, or the code of the option of the same family) may be used with a kind of access:
// "B" open or run, "V" view or print, "A" add, "M" modify, "S" delete.
#include <QString>

namespace ModulSubrutine {

// True when allowed. Only the answer 1 refuses: it shows the refusal message once and gives
// false, and the caller shows nothing more. A call that fails is a refusal too: its
// description is shown under "Eroare" and the answer is false, so nothing runs unchecked.
bool AreDrept(const QString &nr, const QString &tip);

// The same question for a caller with a failure path of its own (the menu's dispatcher): the
// refusal is shown and answered false as above, but a call that fails reaches the caller as
// the error, so it is shown the way that caller shows its failures.
bool VerificaDreptul(const QString &nr, const QString &tip);

}  // namespace ModulSubrutine
