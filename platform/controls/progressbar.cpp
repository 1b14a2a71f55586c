#include "platform/controls/progressbar.h"

#include <algorithm>
#include <cmath>

namespace platform::controls {

namespace {
// The bar is drawn in steps of this many parts of its length, whatever Min and Max are.
constexpr int Steps = 10000;
}  // namespace

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent), ControlEvents<ProgressBar>(this) {
    setTextVisible(false);
    setFocusPolicy(Qt::NoFocus);
    QProgressBar::setRange(0, Steps);
    showProgress();
}

void ProgressBar::setMin(double min) {
    min_ = min;
    showProgress();
}

void ProgressBar::setMax(double max) {
    max_ = max;
    showProgress();
}

void ProgressBar::setValue(double value) {
    value_ = value;
    showProgress();
}

void ProgressBar::showProgress() {
    const double span = max_ - min_;
    const double part = span > 0 ? std::clamp((value_ - min_) / span, 0.0, 1.0) : 0.0;
    const int step = int(std::lround(part * Steps));
    if (step == QProgressBar::value())
        return;
    QProgressBar::setValue(step);
    if (isVisible())
        repaint();
}

}  // namespace platform::controls
