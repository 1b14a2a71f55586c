#pragma once
// The progress bar: Min, Max and Value, read back as written. A change of Value repaints the bar
// at once, so it moves inside a long loop that gives the event loop no turn. A Value outside
// Min..Max shows as the nearest end, and Max not above Min (a job of no lines) shows an empty
// bar rather than a busy one.
#include "platform/controls/controlbase.h"

#include <QProgressBar>

namespace platform::controls {

class ProgressBar : public QProgressBar, public ControlEvents<ProgressBar> {
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    double Min() const { return min_; }
    void setMin(double min);
    double Max() const { return max_; }
    void setMax(double max);
    double Value() const { return value_; }
    void setValue(double value);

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

private:
    void showProgress();

    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

}  // namespace platform::controls
