#pragma once
// The frame: a container with a caption and a border. Disabling it disables every control in
// it; Refresh repaints it at once (a wait frame shown before a long synchronous job).
// Controls placed in it take their twips geometry relative to it.
#include "platform/controls/controlbase.h"

#include <QFrame>

namespace platform::controls {

class Frame : public QFrame, public ControlEvents<Frame> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    explicit Frame(QWidget *parent = nullptr);
    explicit Frame(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    // 0 none (neither border nor caption drawn), 1 single.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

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

private:
    QString caption_;
    int borderStyle_ = 1;
};

}  // namespace platform::controls
