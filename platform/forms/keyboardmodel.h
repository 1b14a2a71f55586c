#pragma once
// The keyboard and focus model of the screens, as one application event filter that sees every
// key before Qt's focus chain:
//   1. Form_KeyDown(KeyCode, Shift) of the form, when its KeyPreview is on;
//   2. the control's KeyDown(KeyCode, Shift);
//   3. Form_KeyPress / the control's KeyPress(KeyAscii) for a key that types a character;
//   4. the control's own handling (caret, typing, button press) or the runtime's: Tab and
//      Shift+Tab move the focus in tab order, Alt+letter presses the button with that
//      accelerator; an Alt key that presses no button types nothing (AltGr characters type).
// Setting KeyCode (or KeyAscii) to 0 at any step swallows the key: the later steps never see
// it and neither the control nor the runtime acts on it. A KeyPress handler may also change
// KeyAscii to another character, which is then typed instead.
//
// Validate: when the focus is about to move by Tab, by a click or by an accelerator from a
// control whose CausesValidation is on to another control that also has it, the control's
// Validate(Cancel) is raised; Cancel keeps the focus where it is (the Tab or the click does
// nothing). A focus moved by code (SetFocus) never validates.
//
// GotFocus / LostFocus follow the focus between controls, not between windows: going to another
// window (an outside window, another program) and back raises nothing, as does disabling the
// frame and enabling it again; the first focus in a window, or a move made while the
// window was inactive, raises LostFocus on the old control and GotFocus on the new one.
//
// Only widgets inside a loaded form or inside a control are handled; any other widget gets its
// keys as Qt delivers them, save that an Alt key no button took types nothing there either.
class QWidget;

namespace platform::forms {

class KeyboardModel {
public:
    // Installs the filter and the focus tracking once per application (idempotent).
    static void ensureInstalled();

    // Runs a character through the same refusal as a typed key (the form's KeyPress when its
    // KeyPreview is on, then the control's). False when refused; KeyAscii may be changed.
    // Used for pasted text, character by character.
    static bool passCharacter(QWidget *widget, int &KeyAscii);

    // True when the focus may move from `from` to `to` (raises Validate on `from` when due).
    static bool mayMoveFocus(QWidget *from, QWidget *to);

    // The first control of `root` in its tab order that takes the focus by Tab, or nullptr.
    static QWidget *firstTabStop(QWidget *root);

    // While a window is frozen (the frame disabled), a focus move in it is none of the screens'
    // business, as SetFocus on a control of a disabled window does nothing: no LostFocus or
    // GotFocus is raised and ActiveControl stays. Thawing puts the focus back on the control that
    // had it when it froze, if that control is still shown and enabled inside `area` (the screen
    // in front); otherwise the window is left without focus, and the next control given it by
    // code takes it from that control (LostFocus on it, GotFocus on the new one).
    static void freezeFocus(QWidget *window);
    static void thawFocus(QWidget *window, QWidget *area);

    // A window of its own keys (a message box placed on a screen): its keys are Qt's and its
    // own, never the screen's key preview, KeyDown or accelerators, even when it is a child
    // window of a screen.
    static void keepKeysOwn(QWidget *window);
};

}  // namespace platform::forms
