/*
 * Maps the alignment codes 0, 1 and 2 to Qt flags and back, on a QLabel set to plain, word-wrapped
 * text at the top.
 */
#include "platform/controls/label.h"

namespace platform::controls {

Label::Label(QWidget *parent) : Label(QString(), parent) {}

Label::Label(const QString &caption, QWidget *parent) : QLabel(parent), ControlEvents<Label>(this) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(caption);
}

int Label::Alignment() const {
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

// Any code but 1 or 2 means left, so 7 reads back as 0.
void Label::setTextAlignment(int alignment) {
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

}  // namespace platform::controls
