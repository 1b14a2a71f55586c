#pragma once
// How the numeric box and the numeric label write an amount: thousands grouped with ",", the
// box's number of decimals after "." (halves rounded away from zero, as the system's formats
// do), then the unit text exactly as the screen gave it ("Lei", " Lei", "%", a currency code).
#include "platform/os/numar.h"

#include <QString>

namespace platform::controls {

QString sumaText(double valoare, int zecimale, const QString &formatare);
// What the numeric box shows while it is being edited: no grouping, no unit.
QString sumaEditText(double valoare, int zecimale);
// An amount as typed, read by the one number reader (platform/os/numar.h): "." or "," is the
// decimal sign; "", "-" and "." read as 0.
double sumaFromTyped(const QString &text);
// Tells the user that the number typed into a cell was not taken, and what a number may hold
// (message box, exclamation, "Valoare Gresita"): no cell puts its old value back in silence.
void spuneNumarNecitit(int zecimale = os::CifreZecimale);

}  // namespace platform::controls
