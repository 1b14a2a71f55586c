#pragma once
// The image: a picture shown at its own size or stretched to the control. Click is raised by
// any mouse button released over it (screens use images as toggles), DblClick by a left
// double click. It takes no focus.
#include "platform/controls/controlbase.h"

#include <QLabel>
#include <QPixmap>

namespace platform::controls {

class Image : public QLabel, public ControlEvents<Image> {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit Image(QWidget *parent = nullptr);

    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap &picture);
    bool Stretch() const { return hasScaledContents(); }
    void setStretch(bool on) { setScaledContents(on); }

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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap picture_;
    Qt::MouseButtons pressed_;
};

}  // namespace platform::controls
