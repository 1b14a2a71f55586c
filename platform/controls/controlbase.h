#pragma once
// What every control offers beyond its Qt widget: Tag, geometry in twips, colours as &HBBGGRR,
// CausesValidation, TabStop, SetFocus/ZOrder/Refresh, and the common events.
//
// A control is a Qt widget class that also derives from ControlEvents<itself>:
//
//     class TextBox : public QLineEdit, public ControlEvents<TextBox> {
//         Q_OBJECT
//     public:
//         explicit TextBox(QWidget *parent = nullptr);
//     Q_SIGNALS:
//         void GotFocus(); ... (the common signals, written out; see TextBox)
//     };
//
// and constructs it with `ControlEvents<TextBox>(this)`. The signals must be declared by each
// class (a widget cannot inherit a second QObject); ControlEvents raises them for the form
// runtime (keys, Validate) and for the mouse and focus events, so a missing signal is a compile
// error rather than a silent gap.
//
// Visible, Enabled, Font and ToolTipText are the widget's own (setVisible, setEnabled, ...).
#include "platform/forms/control.h"

#include <QPointer>
#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace platform::controls {

class ControlBase : public forms::Control {
public:
    // How Click is raised: by a mouse click on the widget (labels, frames, text boxes), or by
    // the control class itself (buttons, on their own click).
    enum class ClickSource { Mouse, Own };

    explicit ControlBase(QWidget *self, ClickSource click = ClickSource::Mouse);
    ~ControlBase() override;
    ControlBase(const ControlBase &) = delete;
    ControlBase &operator=(const ControlBase &) = delete;

    QWidget *widget() override { return self_; }
    QString Name() const;

    QString Tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }

    // Twips, relative to the container; what was written is read back (no snapping to pixels).
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, double top = -1, double width = -1, double height = -1);

    quint32 BackColor() const;
    void setBackColor(quint32 bbggrr);
    quint32 ForeColor() const;
    void setForeColor(quint32 bbggrr);

    bool CausesValidation() const override { return causesValidation_; }
    void setCausesValidation(bool on) { causesValidation_ = on; }
    bool TabStop() const;
    void setTabStop(bool on);

    void SetFocus();
    void ZOrder(int position = 0);   // 0 to the front, 1 to the back
    void Refresh();

    void copyFrom(const forms::Control &model) override;

    // Raised by the event hook; each control class emits its signals.
    virtual void raiseClick() = 0;
    virtual void raiseDblClick() = 0;
    virtual void raiseMouseDown(int Button, int Shift, double X, double Y) = 0;
    virtual void raiseMouseUp(int Button, int Shift, double X, double Y) = 0;
    virtual void raiseMouseMove(int Button, int Shift, double X, double Y) = 0;

    // The mouse events of the widget, turned into the control's events (focus events are the
    // keyboard model's).
    void handleWidgetEvent(QEvent *event);

protected:
    // Colour roles follow the widget (Base/Text for edits, Button/ButtonText for buttons,
    // Window/WindowText for labels and frames).
    virtual void applyBackColor(quint32 bbggrr);

private:
    void applyGeometry();
    bool geometryInSync() const;

    QWidget *self_;
    QPointer<QObject> hook_;
    ClickSource click_;
    QString tag_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool causesValidation_ = true;
    bool tabStop_ = true;
    bool pressed_ = false;
};

// Raises the common signals of the control class Self (see the top of this file).
template <class Self> class ControlEvents : public ControlBase {
public:
    void raiseKeyDown(int &KeyCode, int Shift) override { Q_EMIT self()->KeyDown(KeyCode, Shift); }
    void raiseKeyUp(int &KeyCode, int Shift) override { Q_EMIT self()->KeyUp(KeyCode, Shift); }
    void raiseKeyPress(int &KeyAscii) override { Q_EMIT self()->KeyPress(KeyAscii); }
    void raiseValidate(bool &Cancel) override { Q_EMIT self()->Validate(Cancel); }
    void raiseGotFocus() override { Q_EMIT self()->GotFocus(); }
    void raiseLostFocus() override { Q_EMIT self()->LostFocus(); }
    void raiseClick() override { Q_EMIT self()->Click(); }
    void raiseDblClick() override { Q_EMIT self()->DblClick(); }
    void raiseMouseDown(int b, int s, double x, double y) override { Q_EMIT self()->MouseDown(b, s, x, y); }
    void raiseMouseUp(int b, int s, double x, double y) override { Q_EMIT self()->MouseUp(b, s, x, y); }
    void raiseMouseMove(int b, int s, double x, double y) override { Q_EMIT self()->MouseMove(b, s, x, y); }

protected:
    explicit ControlEvents(Self *self, ClickSource click = ClickSource::Mouse) : ControlBase(self, click) {}

private:
    Self *self() { return static_cast<Self *>(this); }
};

}  // namespace platform::controls
