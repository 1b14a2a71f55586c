#include "platform/controls/sumatext.h"

#include "platform/forms/msgbox.h"
#include "platform/os/numar.h"
#include "platform/os/vbruntime.h"


namespace platform::controls {

namespace {
QString decimalsPattern(int zecimale) {
    return zecimale > 0 ? QStringLiteral(".") + QString(zecimale, QLatin1Char('0')) : QString();
}
}  // namespace

QString sumaText(double valoare, int zecimale, const QString &formatare) {
    const QString suma = os::formatVB(valoare, QStringLiteral("#,##0") + decimalsPattern(zecimale));
    // Screens give the unit as "Lei" or " Lei", side by side on one screen: both stand one
    // blank off the number, so no amount reads "0.00Lei".
    if (formatare.isEmpty() || formatare.front().isSpace())
        return suma + formatare;
    return suma + QLatin1Char(' ') + formatare;
}

QString sumaEditText(double valoare, int zecimale) {
    return os::formatVB(valoare, QStringLiteral("0") + decimalsPattern(zecimale));
}

double sumaFromTyped(const QString &text, int zecimale) {
    const qsizetype virgula = text.indexOf(QLatin1Char(','));
    const bool grupat = virgula >= 0 && (text.contains(QLatin1Char('.')) || text.count(QLatin1Char(',')) > 1 ||
                                         text.size() - virgula - 1 > zecimale);
    if (!grupat)
        return os::citesteNumar(text).value_or(0.0);
    QString cifre = text;
    return os::citesteNumar(cifre.remove(QLatin1Char(','))).value_or(0.0);
}

void spuneNumarNecitit(int zecimale) {
    forms::MsgBox(os::mesajNumarNecitit(zecimale), 48, QStringLiteral("Valoare Gresita"));
}

}  // namespace platform::controls
