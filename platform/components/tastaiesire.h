#pragma once
// The outside windows are left by Escape as by their exit button: they are top-level windows
// that no window manager may close, so the keyboard alone must get back to the screen behind.
#include <QKeyEvent>

namespace platform::components {

// True (the key taken) when `event` is Escape alone; `iesire` has then run.
template <class Iesire> bool EscapeIese(QKeyEvent *event, Iesire &&iesire)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    iesire();
    return true;
}

}  // namespace platform::components
