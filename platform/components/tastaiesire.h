#pragma once
// The outside windows are left by Escape as by their exit button: they are top-level windows
// that no window manager may close, so the keyboard alone must get back to the screen behind.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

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

// True (the key taken) when `event` is Enter alone in a form window: the button holding the
// focus `focus` is pressed, or else `urmatorul` moves on as Tab does. The fields hand Enter up
// unused, and a button of a plain window takes only the space bar, so without this a keyboard
// user could neither go from field to field nor save.
template <class Urmatorul> bool EnterAvanseaza(QKeyEvent *event, QWidget *focus, Urmatorul &&urmatorul)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    event->accept();
    if (auto *buton = qobject_cast<QAbstractButton *>(focus)) {
        if (buton->isEnabled())
            buton->click();
    } else {
        urmatorul();
    }
    return true;
}

}  // namespace platform::components
