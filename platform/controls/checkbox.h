#pragma once
// The check box: Value 0 (unchecked) or 1 (checked). Click is raised whenever Value changes, by
// the user or by code, as the system's check box does. A Locked box takes the focus and its keys
// reach KeyDown, but neither a click nor Space changes it.
#include "platform/controls/controlbase.h"

#include <QCheckBox>

namespace platform::controls {

class CheckBox : public QCheckBox, public ControlEvents<CheckBox> {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY Click)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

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
    void nextCheckState() override;

private:
    bool locked_ = false;
};

}  // namespace platform::controls
