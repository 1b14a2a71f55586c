#pragma once
// What the form runtime needs of a control: the events it raises on the keyboard and focus
// path, and whether it takes part in validation. The controls library implements it
// (ControlBase); the runtime finds a control from any widget with Control::containing.
class QWidget;

namespace platform::forms {

class Control {
public:
    virtual ~Control() = default;

    virtual QWidget *widget() = 0;
    virtual bool CausesValidation() const = 0;

    // Raised by the keyboard model, in this order, before the widget sees the key. Setting the
    // argument to 0 swallows the key (or refuses the character).
    virtual void raiseKeyDown(int &KeyCode, int Shift) = 0;
    virtual void raiseKeyUp(int &KeyCode, int Shift) = 0;
    virtual void raiseKeyPress(int &KeyAscii) = 0;
    // Raised when the focus is about to move to another control by Tab or by a click;
    // Cancel = true keeps the focus here.
    virtual void raiseValidate(bool &Cancel) = 0;
    // Raised by the keyboard model when the focus really moves between controls (not when the
    // user only goes to another window and back).
    virtual void raiseGotFocus() = 0;
    virtual void raiseLostFocus() = 0;
    // A value still being typed in the control is taken now, as leaving the control takes it.
    // A button pressed by its access key acts at once, before the control has done with the
    // focus it lost; the keyboard model calls this between the two.
    virtual void finishEdit() {}

    // A new element of a control array takes the properties of the element it is made from.
    virtual void copyFrom(const Control &model) { (void)model; }

    // Position in a control array; -1 for a control that is not in one.
    int Index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    static Control *of(QWidget *widget);
    // The widget itself when it is a control, else its nearest ancestor inside the same window
    // that is one (the inner editor of a composite control reports the control).
    static Control *containing(QWidget *widget);

private:
    int index_ = -1;
};

}  // namespace platform::forms
