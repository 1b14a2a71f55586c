/*
 * Gives a QWidget a second face measured in twips and packed colour numbers. Calls from code go
 * through ControlBase to the widget's geometry, palette and focus policy, while an event filter
 * carries mouse events the other way, to the raise functions. The position is held twice, as exact
 * twips here and as pixels in the widget, and the getters decide which of the two to believe. The
 * filter points back at the control, so it must go before the control does.
 */
#include "platform/controls/controlbase.h"

#include "platform/forms/keyboardmodel.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform::controls {

namespace {

// Watches the control's own widget for the mouse and focus events.
class ControlHook : public QObject {
public:
    // The widget is the parent, so Qt deletes the hook with it if nothing did so earlier.
    ControlHook(QWidget *widget, ControlBase *control) : QObject(widget), control_(control) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent())
            control_->handleWidgetEvent(event);
        // False lets the event continue to the widget, so the control hears of it first but never
        // consumes it.
        return false;
    }

private:
    // Not owned; valid until ~ControlBase deletes the hook.
    ControlBase *control_;
};

int vbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Held buttons add up: left and right together give 3.
int vbButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

// The widget must already be constructed, since its geometry is read here; the controls therefore
// list their Qt base before ControlEvents.
ControlBase::ControlBase(QWidget *self, ClickSource click) : self_(self), click_(click) {
    forms::KeyboardModel::ensureInstalled();
    hook_ = new ControlHook(self, this);
    self->setMouseTracking(true);   // MouseMove is raised without a button held, too
    const QRect g = self->geometry();
    left_ = forms::pixelsToTwipsX(g.x());
    top_ = forms::pixelsToTwipsY(g.y());
    width_ = forms::pixelsToTwipsX(g.width());
    height_ = forms::pixelsToTwipsY(g.height());
}

ControlBase::~ControlBase() {
    // The widget outlives this part of the object by a moment; its last events must not reach it.
    delete hook_.data();
}

QString ControlBase::Name() const { return self_->objectName(); }

// Compares the entire rectangle, so a change of width alone also makes Left and Top come from the
// pixels.
bool ControlBase::geometryInSync() const {
    return self_->geometry() == forms::twipsToPixels(left_, top_, width_, height_);
}

// The stored twips survive rounding: at 15 twips a pixel, a Left of 100 falls between pixels 6 and
// 7, and reading it back would give 90 or 105. Once something else has moved the widget, its
// pixels are the truth.
double ControlBase::Left() const { return geometryInSync() ? left_ : forms::pixelsToTwipsX(self_->x()); }
double ControlBase::Top() const { return geometryInSync() ? top_ : forms::pixelsToTwipsY(self_->y()); }
double ControlBase::Width() const { return geometryInSync() ? width_ : forms::pixelsToTwipsX(self_->width()); }
double ControlBase::Height() const { return geometryInSync() ? height_ : forms::pixelsToTwipsY(self_->height()); }

void ControlBase::setLeft(double twips) { Move(twips); }
void ControlBase::setTop(double twips) { Move(Left(), twips); }
void ControlBase::setWidth(double twips) { Move(Left(), Top(), twips); }
void ControlBase::setHeight(double twips) { Move(Left(), Top(), Width(), twips); }

// A negative top, width or height counts as not given, so 0 is a real value; left is taken as it
// comes.
void ControlBase::Move(double left, double top, double width, double height) {
    // Values not given keep what the control shows now.
    const double t = top >= 0 ? top : Top();
    const double w = width >= 0 ? width : Width();
    const double h = height >= 0 ? height : Height();
    // The fields are written after all the getters have run. With a new left_ already stored,
    // geometryInSync would fail and Top, Width and Height would return rounded pixels.
    left_ = left;
    top_ = t;
    width_ = w;
    height_ = h;
    applyGeometry();
}

void ControlBase::applyGeometry() { self_->setGeometry(forms::twipsToPixels(left_, top_, width_, height_)); }

quint32 ControlBase::BackColor() const {
    return forms::toVbColor(self_->palette().color(self_->backgroundRole()));
}

void ControlBase::setBackColor(quint32 bbggrr) { applyBackColor(bbggrr); }

void ControlBase::applyBackColor(quint32 bbggrr) {
    const QColor color = forms::fromVbColor(bbggrr);
    // The role is asked for at each call because a control may change it, as ComboBox does in
    // setListStyle.
    const QPalette::ColorRole role = self_->backgroundRole();
    // The screens set a box's colour again whenever it may have changed (every box of a list
    // window turns black as the window waits for its list): a colour the box already has, set
    // as its own, changes nothing, and a palette built and resolved for it cost as much as
    // painting the box.
    const QPalette &current = self_->palette();
    // A matching colour that is merely inherited does not count, since it would follow the
    // parent's next change.
    bool same = self_->testAttribute(Qt::WA_SetPalette);
    // setColor below writes all three groups, so each must match already; a gradient or texture
    // brush also has a colour, hence the style test.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && current.isBrushSet(group, role) && current.brush(group, role).style() == Qt::SolidPattern &&
               current.color(group, role) == color;
    if (same)
        return;
    QPalette palette = current;
    palette.setColor(role, color);
    self_->setPalette(palette);
}

quint32 ControlBase::ForeColor() const {
    return forms::toVbColor(self_->palette().color(self_->foregroundRole()));
}

void ControlBase::setForeColor(quint32 bbggrr) {
    QPalette palette = self_->palette();
    palette.setColor(self_->foregroundRole(), forms::fromVbColor(bbggrr));
    self_->setPalette(palette);
}

bool ControlBase::TabStop() const { return tabStop_; }

void ControlBase::setTabStop(bool on) {
    tabStop_ = on;
    const int policy = self_->focusPolicy();
    // Just the Tab bit changes: StrongFocus (11) becomes 10 when switched off and still takes
    // focus by a click.
    self_->setFocusPolicy(Qt::FocusPolicy(on ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus)));
}

// This reason is neither mouse nor popup, so CasetaSuma selects its whole number when reached this
// way.
void ControlBase::SetFocus() { self_->setFocus(Qt::OtherFocusReason); }

void ControlBase::ZOrder(int position) {
    if (position == 0)
        self_->raise();
    else
        self_->lower();
}

// Unlike update(), repaint() draws before returning, so the change shows even if the caller stays
// busy afterwards.
void ControlBase::Refresh() { self_->repaint(); }

void ControlBase::copyFrom(const forms::Control &model) {
    // A model that is no ControlBase leaves this control untouched.
    const auto *m = dynamic_cast<const ControlBase *>(&model);
    if (!m)
        return;
    tag_ = m->tag_;
    causesValidation_ = m->causesValidation_;
    setTabStop(m->tabStop_);
    self_->setFont(m->self_->font());
    self_->setPalette(m->self_->palette());
    self_->setAutoFillBackground(m->self_->autoFillBackground());
    self_->setToolTip(m->self_->toolTip());
    self_->setEnabled(m->self_->isEnabled());
    // Passing twips, not pixels, keeps the model's exact size in the copy.
    Move(m->Left(), m->Top(), m->Width(), m->Height());
}

void ControlBase::handleWidgetEvent(QEvent *event) {
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
    // The filter runs before QWidget discards mouse events for a disabled widget, so they have to
    // be stopped here.
    if (mouse && !self_->isEnabled())
        return;   // a disabled control raises no mouse events
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Pressing another button while the left one is held cancels the pending click.
        pressed_ = e->button() == Qt::LeftButton;
        raiseMouseDown(vbButton(e->button()), forms::vbShift(e->modifiers()),
                       forms::pixelsToTwipsX(int(e->position().x())), forms::pixelsToTwipsY(int(e->position().y())));
        return;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        raiseMouseUp(vbButton(e->button()), forms::vbShift(e->modifiers()),
                     forms::pixelsToTwipsX(int(e->position().x())), forms::pixelsToTwipsY(int(e->position().y())));
        // A click needs the left press and its release both on this control; dragging off before
        // letting go raises MouseUp alone.
        const bool click = pressed_ && e->button() == Qt::LeftButton && self_->rect().contains(e->position().toPoint());
        pressed_ = false;
        // Controls with ClickSource::Own, such as CheckBox and CommandButton, emit Click from
        // their Qt signal; raising it here too would report it twice.
        if (click && click_ == ClickSource::Mouse)
            raiseClick();
        return;
    }
    // Qt sends this in place of the second press. pressed_ stays false, so the release that
    // follows raises MouseUp without a second Click.
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        raiseMouseDown(vbButton(e->button()), forms::vbShift(e->modifiers()),
                       forms::pixelsToTwipsX(int(e->position().x())), forms::pixelsToTwipsY(int(e->position().y())));
        if (e->button() == Qt::LeftButton)
            raiseDblClick();
        return;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // A move has no button of its own, so the held ones are reported: 0 for none, 5 for left
        // and middle.
        raiseMouseMove(vbButtons(e->buttons()), forms::vbShift(e->modifiers()),
                       forms::pixelsToTwipsX(int(e->position().x())), forms::pixelsToTwipsY(int(e->position().y())));
        return;
    }
    default:
        return;
    }
}

}  // namespace platform::controls
