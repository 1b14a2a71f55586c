#pragma once
// Counts the paint events a widget receives while installed on it: a test's way to see that a
// control was (or was not) painted again.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::forms::fakes {

class NumaratorPicturi : public QObject {
public:
    explicit NumaratorPicturi(QWidget *w) : widget_(w) { w->installEventFilter(this); }
    ~NumaratorPicturi() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int picturi() const { return n_; }

    bool eventFilter(QObject *, QEvent *e) override
    {
        n_ += e->type() == QEvent::Paint;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int n_ = 0;
};

}  // namespace platform::forms::fakes
