#pragma once
// The shape: a rectangle, square, oval, circle or rounded rectangle drawn on the form, with a
// border colour and, when opaque, a fill in BackColor. It is decoration only: it takes neither
// focus nor mouse events (a click goes to what lies under it).
#include "platform/controls/controlbase.h"

#include <QWidget>

namespace platform::controls {

class Shape : public QWidget, public ControlEvents<Shape> {
    Q_OBJECT
    Q_PROPERTY(int Shape READ ShapeKind WRITE setShape)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    // Shape values, as the system numbers them.
    enum TipForma { Dreptunghi = 0, Patrat = 1, Oval = 2, Cerc = 3, DreptunghiRotunjit = 4, PatratRotunjit = 5 };

    explicit Shape(QWidget *parent = nullptr);

    int ShapeKind() const { return shape_; }
    void setShape(int shape);
    // 0 transparent (only the border is drawn), 1 opaque (filled with BackColor).
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int style);
    quint32 BorderColor() const { return borderColor_; }
    void setBorderColor(quint32 bbggrr);
    // Pixels; 0 draws no border.
    int BorderWidth() const { return borderWidth_; }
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
    void applyBackColor(quint32 bbggrr) override;

private:
    int shape_ = Dreptunghi;
    int backStyle_ = 0;
    quint32 borderColor_ = 0;
    int borderWidth_ = 1;
};

}  // namespace platform::controls
