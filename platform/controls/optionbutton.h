#pragma once
// The option button: one of the option buttons of the same container is on. Value true turns
// this one on and the others off. Click is raised when a button is turned on, by the user or by
// code, as the system's option button does; turning it off raises nothing.
#include "platform/controls/controlbase.h"

#include <QRadioButton>

namespace platform::controls {

class OptionButton : public QRadioButton, public ControlEvents<OptionButton> {
    Q_OBJECT
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    explicit OptionButton(QWidget *parent = nullptr);
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool on);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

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
