#pragma once
// The label: a caption (which may itself be the state a screen reads back), alignment, a
// transparent or opaque background. It takes no focus; Click and DblClick come from the mouse.
#include "platform/controls/controlbase.h"

#include <QLabel>

namespace platform::controls {

class Label : public QLabel, public ControlEvents<Label> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Alignment READ Alignment WRITE setTextAlignment)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)

public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &caption, QWidget *parent = nullptr);

    // Shown as written: blanks kept, no markup, no accelerator.
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    // 0 left, 1 right, 2 centre (the text sits at the top, as in the system).
    int Alignment() const;
    void setTextAlignment(int alignment);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return autoFillBackground() ? 1 : 0; }
    void setBackStyle(int style) { setAutoFillBackground(style != 0); }

Q_SIGNALS:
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
};

}  // namespace platform::controls
