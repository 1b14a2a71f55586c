#pragma once
// The outside windows are left by Escape as by their exit button: they are top-level windows
// that no window manager may close, so the keyboard alone must get back to the screen behind.
// Enter works in them as in every screen of the program: it presses the button that has the
// focus, and in a field it moves on as Tab does.
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <type_traits>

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

// True (the key taken) when `event` is Enter alone in `fereastra` and it was used: on a push
// button it presses it (a button of a plain window takes only the space bar, so Enter on
// "Iesire" did nothing); anywhere else, a field having handed the key up unused, `avanseaza`
// moves the focus on. A window whose fields act on Enter themselves passes no `avanseaza`.
// Check boxes are left out: Enter moves on from them, it does not tick them.
template <class Avans> bool EnterApasaSauAvanseaza(QWidget *fereastra, QKeyEvent *event, Avans &&avanseaza)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (auto *buton = qobject_cast<QPushButton *>(fereastra->focusWidget())) {
        event->accept();
        if (buton->isEnabled())
            buton->click();
        return true;
    }
    if constexpr (std::is_same_v<std::decay_t<Avans>, std::nullptr_t>) {
        return false;
    } else {
        event->accept();
        avanseaza();
        return true;
    }
}

inline bool EnterApasa(QWidget *fereastra, QKeyEvent *event)
{
    return EnterApasaSauAvanseaza(fereastra, event, nullptr);
}

}  // namespace platform::components
