/*
 * A line edit that puts a length limit on what the user enters, while text set by code goes round
 * it. Keys, pastes and composed text arrive through separate event handlers, and each measures
 * itself against room(). Pastes and composed text also send their characters one by one through
 * KeyboardModel::passCharacter before the length is checked, and report a refusal through
 * refuzaPreaLung. Whatever is accepted reaches QLineEdit, whose textChanged signal sets the
 * changed flag and raises Change.
 */
#include "platform/controls/textbox.h"

#include "platform/forms/keyboardmodel.h"

#include <QAction>
#include <QApplication>
#include <QToolTip>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <limits>

namespace platform::controls {

namespace {
// Shows the password character the screen asked for instead of the style's own dot.
class PasswordStyle : public QProxyStyle {
public:
    // setStyle takes no ownership, so the box is made parent and the style dies with it.
    PasswordStyle(QChar character, QObject *owner) : character_(character) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return character_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar character_;
};
}  // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent), ControlEvents<TextBox>(this) {
    // The box's own limit stays off: code may write longer texts, the user may not type them.
    QLineEdit::setMaxLength(32767);
    // The flag goes up before Change is raised, so a handler that clears DataChanged finds it
    // still cleared afterwards.
    connect(this, &QLineEdit::textChanged, this, [this] {
        dataChanged_ = true;
        Q_EMIT Change();
    });
}

void TextBox::setPasswordChar(const QString &character) {
    passwordChar_ = character.left(1);
    // The old style must outlive setStyle, which still has it in use; it is released only once the
    // new one is in place.
    QPointer<QStyle> previous = passwordStyle_;
    passwordStyle_ = passwordChar_.isEmpty() ? nullptr : new PasswordStyle(passwordChar_[0], this);
    setStyle(passwordStyle_);   // nullptr: back to the application's style
    setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    if (previous)
        previous->deleteLater();
}

int TextBox::Alignment() const {
    const Qt::Alignment a = alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

void TextBox::setTextAlignment(int alignment) {
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignVCenter);
}

// The caret may stand at either end of a selection, so the selection's own start is reported when
// there is one.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start) {
    const int clamped = std::clamp(start, 0, int(text().size()));
    deselect();
    setCursorPosition(clamped);
}

int TextBox::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TextBox::setSelLength(int length) {
    const int start = SelStart();
    // With 10 characters and the start at 4, a length of 9999 becomes 6; a negative one becomes 0
    // and only drops the selection.
    const int clamped = std::clamp(length, 0, int(text().size()) - start);
    if (clamped == 0) {
        setSelStart(start);
        return;
    }
    setSelection(start, clamped);
}

int TextBox::room() const {
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    // Selected text counts as free because the insertion replaces it: limit 10, 10 characters, 3
    // selected leaves 3. Text written by code may exceed the limit, and then the result stops at
    // 0.
    return std::max(0, maxLength_ - int(text().size()) + int(selectedText().size()));
}

void TextBox::keyPressEvent(QKeyEvent *event) {
    // Caught before the base class, which would insert the clipboard without the character and
    // length checks.
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteFiltered();
        event->accept();
        return;
    }
    // A typed character that would go past MaxLength is refused.
    const QString typed = event->text();
    // Backspace (8), Delete (127) and shortcuts go past this test, otherwise a full box could not
    // be edited.
    if (!isReadOnly() && !typed.isEmpty() && typed[0].unicode() >= 32 && typed[0].unicode() != 127 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && room() < int(typed.size())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button pastes the selection on X11: the same refusal applies.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            // Moving the caret to the click also drops the selection, so room() counts no selected
            // text here.
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteFiltered(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // The standard paste is detached first; left connected, it would insert the text a
            // second time, unchecked.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteFiltered(); });
        }
    }
    menu->popup(event->globalPos());
}

void TextBox::inputMethodEvent(QInputMethodEvent *event) {
    // Composed characters (dead keys, input methods) are typed characters too.
    const QString commit = event->commitString();
    // An event without committed text only updates the composition on display, so it needs no
    // check.
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString accepted;
    for (QChar c : commit) {
        int KeyAscii = c.unicode();
        // The character is built from KeyAscii after the call, not from c.
        if (forms::KeyboardModel::passCharacter(this, KeyAscii))
            accepted += QChar(KeyAscii);
    }
    if (accepted.size() > room()) {
        refuzaPreaLung();
        accepted.clear();
    }
    // The event goes on even when its text was refused: the base class still needs the composition
    // text and its attributes to update what it shows.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TextBox::pasteFiltered(QClipboard::Mode mode) {
    const QString clip = QGuiApplication::clipboard()->text(mode);
    QString accepted;
    for (QChar c : clip) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue;   // a pasted line break is not an Enter
        int KeyAscii = c.unicode();
        if (forms::KeyboardModel::passCharacter(this, KeyAscii))
            accepted += QChar(KeyAscii);
    }
    // Measured after filtering, so dropped characters take no room: two lines of 2 characters need
    // 4.
    if (accepted.size() > room()) {
        refuzaPreaLung();   // refused whole: a pasted code or name is never cut silently
        return;
    }
    // With nothing accepted but a selection present, inserting the empty text deletes the
    // selection, as a replacement would.
    if (!accepted.isEmpty() || hasSelectedText())
        insert(accepted);
}

QString TextBox::mesajPreaLung() const {
    return QStringLiteral("Textul este prea lung: caseta primeste cel mult %1 caractere.").arg(maxLength_);
}

// Reached only with a limit above 0, since room() is otherwise the largest int; the message
// therefore always names a real limit.
void TextBox::refuzaPreaLung() {
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), mesajPreaLung(), this);
    Q_EMIT TextRefuzat(mesajPreaLung());
}

void TextBox::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    if (!hasFrame())
        return;
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    // One less in width and height, because drawRect's right and bottom lines fall one pixel
    // beyond the rectangle's size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace platform::controls
