#pragma once
// The system's key codes (KeyCode of KeyDown/KeyUp, KeyAscii of KeyPress) and the Shift mask,
// translated from Qt's key events, and back for the test drivers.
#include <QString>
#include <Qt>

class QKeyEvent;

namespace platform::forms {

namespace vbKey {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;   // Alt
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Key0 = 48;   // 48-57 digits
inline constexpr int A = 65;      // 65-90 letters, upper-case code
inline constexpr int F1 = 112;    // 112-123 F1-F12
inline constexpr int F2 = 113;
}  // namespace vbKey

// Shift argument of the key and mouse events: sums of these.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// KeyCode of a key event; 0 when the key has no code (it then raises no KeyDown).
int vbKeyCode(const QKeyEvent *event);
int vbShift(Qt::KeyboardModifiers modifiers);
// KeyAscii of a key event; 0 when the key types no character (arrows, F keys, Tab, Delete, and
// Ctrl or Alt combinations, which stay shortcuts).
int vbKeyAscii(const QKeyEvent *event);

// The Qt key, modifiers and typed text that a KeyCode with a Shift mask stands for (test drivers).
struct QtKeyStroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
QtKeyStroke qtKeyStroke(int KeyCode, int Shift);

}  // namespace platform::forms
