#pragma once
// The menu option control: one line of a cascading menu column. It shows its caption on its
// back colour in its fore colour, with a small arrow at the right when the option opens a
// submenu (AreSubMeniu), and a dotted mark while it has the focus. The menu screen reads the
// highlight back from ForeColor, so the colours are plain state, never changed by the control.
// The height is the design's 360 twips; the menu never sets it.
#include "platform/controls/controlbase.h"

#include <QWidget>

namespace platform::controls {

class ButonNavigare : public QWidget, public ControlEvents<ButonNavigare> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AreSubMeniu READ AreSubMeniu WRITE setAreSubMeniu)

public:
    static constexpr double InaltimeOptiune = 360;   // twips

    explicit ButonNavigare(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    bool AreSubMeniu() const { return areSubMeniu_; }
    void setAreSubMeniu(bool on);

    void copyFrom(const forms::Control &model) override;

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
    void paintEvent(QPaintEvent *event) override;
    // A press on an option is the option's own: it never reaches the screen beneath, which
    // closes the options on a press of its own.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString caption_;
    bool areSubMeniu_ = false;
};

}  // namespace platform::controls
