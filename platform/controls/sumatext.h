#pragma once
// How the numeric box and the numeric label write an amount: thousands grouped with ",", the
// box's number of decimals after "." (halves rounded away from zero, as the system's formats
// do), then the unit text the screen gave ("Lei", " Lei", "%", a currency code), one blank off
// the number: a unit given without a leading blank gets one ("0.00 Lei" either way).
#include "platform/os/numar.h"

#include <QString>

namespace platform::controls {

QString sumaText(double valoare, int zecimale, const QString &formatare);
// What the numeric box shows while it is being edited: no grouping, no unit.
QString sumaEditText(double valoare, int zecimale);
// An amount as typed into a box keeping `zecimale` decimals, read by the one number reader
// (platform/os/numar.h): "." or "," is the decimal sign; "," stands between thousands when a
// "." follows, when there are several, or when more digits follow it than the box keeps
// decimals ("1,234.5", "1,234,567", "12,345" in a box of 2 decimals); "", "-" and "." read as 0.
double sumaFromTyped(const QString &text, int zecimale);
// Tells the user that the number typed into a cell was not taken, and what a number may hold
// (message box, exclamation, "Valoare Gresita"): no cell puts its old value back in silence.
void spuneNumarNecitit(int zecimale = os::CifreZecimale);

}  // namespace platform::controls
