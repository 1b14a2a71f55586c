#include "platform/controls/afisajsuma.h"

#include "platform/controls/sumatext.h"
#include "platform/forms/twips.h"

#include <algorithm>

namespace platform::controls {

AfisajSuma::AfisajSuma(QWidget *parent) : QLabel(parent), ControlEvents<AfisajSuma>(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValoare();
}

void AfisajSuma::setValoare(double valoare) {
    valoare_ = valoare;
    showValoare();
}

void AfisajSuma::setZecimale(int zecimale) {
    zecimale_ = std::clamp(zecimale, 0, 10);
    showValoare();
}

void AfisajSuma::setFormatare(const QString &formatare) {
    formatare_ = formatare;
    showValoare();
}

void AfisajSuma::setStorno(bool storno) {
    if (storno == storno_)
        return;
    // The ink the screen chose comes back when the reversal ends.
    if (storno)
        normalInk_ = palette().color(foregroundRole());
    storno_ = storno;
    QPalette p = palette();
    p.setColor(foregroundRole(), storno ? forms::fromVbColor(0xFF) : normalInk_);
    setPalette(p);
}

void AfisajSuma::showValoare() { setText(sumaText(valoare_, zecimale_, formatare_)); }

}  // namespace platform::controls
