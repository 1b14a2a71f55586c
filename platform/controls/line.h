#pragma once
// The line: from (X1, Y1) to (X2, Y2), in twips relative to its container, in BorderColor.
// Decoration only: no focus, no mouse events. Its widget covers the line's bounding box (at
// least one pixel thick), so Left/Top/Width/Height follow the ends.
#include "platform/controls/controlbase.h"

#include <QWidget>

namespace platform::controls {

class Line : public QWidget, public ControlEvents<Line> {
    Q_OBJECT
    Q_PROPERTY(double X1 READ X1 WRITE setX1)
    Q_PROPERTY(double Y1 READ Y1 WRITE setY1)
    Q_PROPERTY(double X2 READ X2 WRITE setX2)
    Q_PROPERTY(double Y2 READ Y2 WRITE setY2)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    explicit Line(QWidget *parent = nullptr);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double twips) { setEnds(twips, y1_, x2_, y2_); }
    void setY1(double twips) { setEnds(x1_, twips, x2_, y2_); }
    void setX2(double twips) { setEnds(x1_, y1_, twips, y2_); }
    void setY2(double twips) { setEnds(x1_, y1_, x2_, twips); }
    void setEnds(double x1, double y1, double x2, double y2);

    quint32 BorderColor() const { return borderColor_; }
    void setBorderColor(quint32 bbggrr);
    int BorderWidth() const { return borderWidth_; }   // pixels
    void setBorderWidth(int width);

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
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    quint32 borderColor_ = 0;
    int borderWidth_ = 1;
};

}  // namespace platform::controls
