/*
 * Translates between Qt key events and the key codes, shift masks and character codes that the
 * screens' handlers receive. The keyboard filter uses vbKeyCode and vbShift for key-down and
 * key-up, and vbKeyAscii for key-press; qtKeyStroke goes the other way, from a code and mask to a
 * Qt key, modifiers and text. The only state is a constant table built on first use.
 */
#include "platform/forms/keycodes.h"

#include <QHash>
#include <QKeyEvent>

namespace platform::forms {

namespace {

// Keys whose code does not follow from Qt's own value. Shifted punctuation keeps the code of
// its key (a US layout), as the system reports the key, not the character.
const QHash<int, int> &specialKeys() {
    // Shift+1 arrives as Key_Exclam and maps to 49, the value of Qt::Key_1, so handlers see one
    // code with or without Shift.
    static const QHash<int, int> map{
        {Qt::Key_Backspace, vbKey::Back}, {Qt::Key_Tab, vbKey::Tab}, {Qt::Key_Backtab, vbKey::Tab},
        {Qt::Key_Return, vbKey::Return}, {Qt::Key_Enter, vbKey::Return},
        {Qt::Key_Shift, vbKey::Shift}, {Qt::Key_Control, vbKey::Control}, {Qt::Key_Alt, vbKey::Menu},
        {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, vbKey::Escape},
        {Qt::Key_Space, vbKey::Space}, {Qt::Key_PageUp, vbKey::PageUp}, {Qt::Key_PageDown, vbKey::PageDown},
        {Qt::Key_End, vbKey::End}, {Qt::Key_Home, vbKey::Home}, {Qt::Key_Left, vbKey::Left},
        {Qt::Key_Up, vbKey::Up}, {Qt::Key_Right, vbKey::Right}, {Qt::Key_Down, vbKey::Down},
        {Qt::Key_Print, 44}, {Qt::Key_Insert, vbKey::Insert}, {Qt::Key_Delete, vbKey::Delete},
        {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
        {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
        {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    return map;
}

// Keys of the numeric keypad have codes of their own.
int keypadCode(int key) {
    // Keypad 5 gives 96 + 5 = 101, while 5 on the main row stays 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    // Zero sends vbKeyCode on to its common rules, so the keypad's Enter gets the code of Return.
    default: return 0;
    }
}

}  // namespace

// Returns 0 for a key without a code, such as an accented letter; the filter then skips KeyDown
// and KeyUp, but the character can still reach KeyPress.
int vbKeyCode(const QKeyEvent *event) {
    const int key = event->key();
    // Must precede the digit test, which would give keypad digits the main row's codes.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(key))
            return code;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;   // Qt's codes of digits and letters are the system's
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKey::F1 + (key - Qt::Key_F1);
    return specialKeys().value(key, 0);
}

// Combines one mask per modifier; Meta and the keypad flag are dropped.
int vbShift(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

// The result is a UTF-16 code, not only ASCII: ș gives 537. Shift needs no handling, as the
// event's text already holds the capital.
int vbKeyAscii(const QKeyEvent *event) {
    // Zero makes the filter skip KeyPress, so Ctrl+C raises none.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    // Enter, Escape and Backspace are named because the range test below would drop their control
    // characters.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    // A character that takes two UTF-16 units does not fit one code and gives 0.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
        return 0;
    return text[0].unicode();
}

// A code that matches no case still returns its modifiers, with key and text as QtKeyStroke starts
// them.
QtKeyStroke qtKeyStroke(int KeyCode, int Shift) {
    QtKeyStroke s;
    if (Shift & ShiftMask)
        s.modifiers |= Qt::ShiftModifier;
    if (Shift & CtrlMask)
        s.modifiers |= Qt::ControlModifier;
    if (Shift & AltMask)
        s.modifiers |= Qt::AltModifier;
    // With Ctrl or Alt held, letters, digits and space carry no text.
    const bool plain = !(Shift & (CtrlMask | AltMask));
    // Letter codes equal Qt's and stand for the capital: 65 gives "a" without Shift, "A" with it.
    if (KeyCode >= vbKey::A && KeyCode <= vbKey::A + 25) {
        s.key = Qt::Key(KeyCode);
        if (plain)
            s.text = (Shift & ShiftMask) ? QString(QChar(KeyCode)) : QString(QChar(KeyCode)).toLower();
        return s;
    }
    if (KeyCode >= vbKey::Key0 && KeyCode <= vbKey::Key0 + 9) {
        s.key = Qt::Key(KeyCode);
        if (plain)
            s.text = QString(QChar(KeyCode));
        return s;
    }
    if (KeyCode >= vbKey::F1 && KeyCode <= vbKey::F1 + 23) {
        s.key = Qt::Key(Qt::Key_F1 + (KeyCode - vbKey::F1));
        return s;
    }
    switch (KeyCode) {
    case vbKey::Back: s.key = Qt::Key_Backspace; s.text = QStringLiteral("\b"); break;
    // Qt reports Shift+Tab as Key_Backtab, so the key changes here while Shift stays among the
    // modifiers.
    case vbKey::Tab: s.key = (Shift & ShiftMask) ? Qt::Key_Backtab : Qt::Key_Tab; s.text = QStringLiteral("\t"); break;
    case vbKey::Return: s.key = Qt::Key_Return; s.text = QStringLiteral("\r"); break;
    case vbKey::Escape: s.key = Qt::Key_Escape; s.text = QStringLiteral("\x1b"); break;
    case vbKey::Space: s.key = Qt::Key_Space; if (plain) s.text = QStringLiteral(" "); break;
    case vbKey::PageUp: s.key = Qt::Key_PageUp; break;
    case vbKey::PageDown: s.key = Qt::Key_PageDown; break;
    case vbKey::End: s.key = Qt::Key_End; break;
    case vbKey::Home: s.key = Qt::Key_Home; break;
    case vbKey::Left: s.key = Qt::Key_Left; break;
    case vbKey::Up: s.key = Qt::Key_Up; break;
    case vbKey::Right: s.key = Qt::Key_Right; break;
    case vbKey::Down: s.key = Qt::Key_Down; break;
    case vbKey::Insert: s.key = Qt::Key_Insert; break;
    case vbKey::Delete: s.key = Qt::Key_Delete; s.text = QStringLiteral("\x7f"); break;
    case vbKey::Shift: s.key = Qt::Key_Shift; break;
    case vbKey::Control: s.key = Qt::Key_Control; break;
    case vbKey::Menu: s.key = Qt::Key_Alt; break;
    default: break;
    }
    return s;
}

}  // namespace platform::forms
