#pragma once
// The command button. The caption keeps its leading blanks and may carry an accelerator
// ("&Salveaza": Alt+S presses it, after the form's key preview). Enter or Space on the focused
// button presses it. A Locked button still takes the focus but raises no Click.
#include "platform/controls/controlbase.h"

#include <QIcon>
#include <QPushButton>

namespace platform::controls {

class CommandButton : public QPushButton, public ControlEvents<CommandButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QIcon Picture READ Picture WRITE setPicture)

public:
    explicit CommandButton(QWidget *parent = nullptr);
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    // Usually a picture of the image list: setPicture(vizor().ListImages("salveaza")).
    QIcon Picture() const { return icon(); }
    void setPicture(const QIcon &picture) { setIcon(picture); }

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

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool locked_ = false;
};

}  // namespace platform::controls
