#pragma once
// The text box. Text changes raise Change and set DataChanged, whether typed, pasted or
// written by code; DataChanged is cleared only by code (a lookup pick writes the text, which
// raises Change, then clears the flag). Typed and pasted characters pass the KeyPress refusal;
// MaxLength limits what the user types or pastes, not what code writes: a typed character past
// it is dropped, a pasted text that would not fit is refused whole with a message beside the
// box (TextRefuzat), never cut. Locked makes the box
// read-only while it still takes the focus and its keys still reach the handlers.
#include "platform/controls/controlbase.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <algorithm>

namespace platform::controls {

class TextBox : public QLineEdit, public ControlEvents<TextBox> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(int Alignment READ Alignment WRITE setTextAlignment)
    Q_PROPERTY(bool DataChanged READ DataChanged WRITE setDataChanged)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart STORED false)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength STORED false)

public:
    explicit TextBox(QWidget *parent = nullptr);

    // Writing the text (QLineEdit::setText) raises Change when it differs.
    QString Text() const { return text(); }

    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    // 0 = no limit. Replaces QLineEdit's limit, which would also cut texts written by code.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = std::max(0, length); }

    // "" shows the text; any character hides it behind that character.
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString &character);

    // 0 left, 1 right, 2 centre.
    int Alignment() const;
    void setTextAlignment(int alignment);

    // Caret and selection: SelStart is clamped to the text; SelLength selects from SelStart
    // (9999 selects to the end).
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    // A paste or composed text refused for its length, with the message shown.
    void TextRefuzat(const QString &mesaj);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A plain one-pixel border over the style's frame: the screens colour their boxes black on
    // black windows, where the style's own frame would vanish.
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Inserts clipboard text as if typed: each character through the KeyPress refusal,
    // control characters (line breaks) dropped, cut to MaxLength.
    void pasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);
    int room() const;
    QString mesajPreaLung() const;
    void refuzaPreaLung();

    bool dataChanged_ = false;
    int maxLength_ = 0;
    QString passwordChar_;
    QPointer<QStyle> passwordStyle_;
    int selStart_ = 0;
};

}  // namespace platform::controls
