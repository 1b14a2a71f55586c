#include "platform/forms/textintrodus.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace platform::forms {

namespace {

bool esteControl(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
}

const char *const kCuratat = "velmora_text_curatat";

// A line edit is hooked when it is first polished, which happens before it is first shown, so
// the ones made by item delegates and combo boxes are covered as well as the screens' own.
class FiltruText : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                curataTextulIntrodus(edit);
        return false;
    }
};

}  // namespace

QString faraCaractereDeControl(const QString &text) {
    QString curat;
    curat.reserve(text.size());
    for (QChar c : text)
        if (!esteControl(c))
            curat += c;
    return curat;
}

void curataTextulIntrodus(QLineEdit *edit) {
    if (edit->property(kCuratat).toBool())
        return;
    edit->setProperty(kCuratat, true);
    // textEdited comes only from the user's typing, pasting or dropping; the caret stays after
    // what was kept of the text before it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (std::none_of(text.cbegin(), text.cend(), esteControl))
            return;
        const int caret = int(faraCaractereDeControl(text.left(edit->cursorPosition())).size());
        edit->setText(faraCaractereDeControl(text));
        edit->setCursorPosition(caret);
    });
}

void curataTextulIntrodusPeste(QApplication *app) {
    static QPointer<FiltruText> instalat;
    if (!app || instalat)
        return;
    instalat = new FiltruText(app);   // dies with the application
    app->installEventFilter(instalat);
}

}  // namespace platform::forms
