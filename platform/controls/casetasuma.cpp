#include "platform/controls/casetasuma.h"

#include "platform/controls/sumatext.h"
#include "platform/os/numar.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolTip>
#include <QHash>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace platform::controls {

CasetaSuma::CasetaSuma(QWidget *parent) : QLineEdit(parent), ControlEvents<CasetaSuma>(this) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    // Only the user's edits: the texts the box writes itself are no change of the value.
    connect(this, &QLineEdit::textEdited, this, &CasetaSuma::typed);
    showValoare();
}

void CasetaSuma::setValoare(double valoare) {
    if (!std::isfinite(valoare))
        valoare = 0;   // no box shows or passes on NaN or infinity
    const bool changed = valoare != valoare_;
    valoare_ = valoare;
    showValoare();
    if (changed)
        Q_EMIT Change();
}

void CasetaSuma::setZecimale(int zecimale) {
    zecimale_ = std::clamp(zecimale, 0, 10);
    updateValidator();
    showValoare();
}

void CasetaSuma::setFormatare(const QString &formatare) {
    formatare_ = formatare;
    showValoare();
}

void CasetaSuma::updateValidator() {
    // Every text the user may arrive at: a leading "-", at most as many digits as the number
    // reader keeps exactly, one decimal sign and at most Zecimale digits after it; or the
    // thousands grouped with "," as the box shows them ("1,234,567.89"). Typing or pasting
    // anything else (an over-long number among them) is refused by the line edit.
    // One compiled expression per number of decimals, shared by every box (compiling it again
    // for each box made every screen with amounts slower to open).
    static QHash<int, QRegularExpression> forme;
    auto forma = forme.find(zecimale_);
    if (forma == forme.end()) {
        const QString decimale = QStringLiteral("\\d{0,%1}").arg(zecimale_);
        const QString simplu = QStringLiteral("\\d{0,%1}").arg(os::CifreIntregi) +
                               (zecimale_ > 0 ? QStringLiteral("(?:[.,]%1)?").arg(decimale) : QString());
        const QString grupat = QStringLiteral("\\d{1,3}(?:,\\d{3}){1,%1}").arg((os::CifreIntregi - 3) / 3) +
                               (zecimale_ > 0 ? QStringLiteral("(?:\\.%1)?").arg(decimale) : QString());
        forma = forme.insert(zecimale_, QRegularExpression(QStringLiteral("-?(?:%1|%2)").arg(simplu, grupat)));
    }
    auto *validator = new QRegularExpressionValidator(*forma, this);
    QValidator *previous = const_cast<QValidator *>(this->validator());
    setValidator(validator);
    delete previous;
}

void CasetaSuma::showValoare() {
    setText(hasFocus() ? sumaEditText(valoare_, zecimale_) : sumaText(valoare_, zecimale_, formatare_));
}

void CasetaSuma::typed(const QString &text) {
    const double valoare = sumaFromTyped(text, zecimale_);
    if (valoare == valoare_)
        return;
    valoare_ = valoare;
    Q_EMIT Change();
}

void CasetaSuma::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // What the text would become; the line edit itself would drop it without a word.
        QString dupa = text();
        const int inceput = hasSelectedText() ? selectionStart() : cursorPosition();
        dupa.replace(inceput, int(selectedText().size()), QGuiApplication::clipboard()->text().trimmed());
        int pozitie = 0;
        if (validator() && validator()->validate(dupa, pozitie) == QValidator::Invalid) {
            const QString mesaj = os::mesajNumarNecitit(zecimale_);
            QApplication::beep();
            QToolTip::showText(mapToGlobal(QPoint(0, height())), mesaj, this);
            Q_EMIT NumarRefuzat(mesaj);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CasetaSuma::focusInEvent(QFocusEvent *event) {
    // The bare number first, so that the line edit's own focus handling (select all on Tab)
    // applies to it.
    setText(sumaEditText(valoare_, zecimale_));
    QLineEdit::focusInEvent(event);
    // The line edit selects only when reached by Tab or a shortcut; a box that a screen moves
    // to (Enter on the previous field, a message box closing) must be just as ready for a new
    // number, or the first digit typed lands after "0.00" and is refused. A click keeps the
    // caret where it fell.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void CasetaSuma::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        setText(sumaText(valoare_, zecimale_, formatare_));
}

}  // namespace platform::controls
