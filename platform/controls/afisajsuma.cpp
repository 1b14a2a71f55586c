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
    // The ink the screen chose comes back when the reversal ends, in every state of the label:
    // one colour read back would be the disabled grey of a label on a frame that is never
    // enabled (the note's totals), and an inherited palette is inherited again.
    if (storno) {
        inainte_ = palette();
        paletaProprie_ = testAttribute(Qt::WA_SetPalette);
    }
    storno_ = storno;
    if (storno) {
        QPalette p = palette();
        p.setColor(foregroundRole(), forms::fromVbColor(0xFF));
        setPalette(p);
    } else {
        setPalette(paletaProprie_ ? inainte_ : QPalette());
    }
}

void AfisajSuma::showValoare() { setText(sumaText(valoare_, zecimale_, formatare_)); }

}  // namespace platform::controls
