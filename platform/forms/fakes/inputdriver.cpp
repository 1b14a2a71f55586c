/*
 * Turns test steps into Qt Test events; showActive and focusOn wait for the window system and
 * return false when the state does not come in time.
 */
#include "platform/forms/fakes/inputdriver.h"

#include "platform/forms/keycodes.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace platform::forms {

bool showActive(QWidget *widget) {
    QWidget *window = widget->window();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool focusOn(QWidget *widget) {
    widget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 1000);
}

void sendKey(QWidget *widget, int KeyCode, int Shift) {
    const QtKeyStroke stroke = qtKeyStroke(KeyCode, Shift);
    QTest::sendKeyEvent(QTest::Press, widget, stroke.key, stroke.text, stroke.modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, stroke.key, stroke.text, stroke.modifiers);
}

void typeText(QWidget *widget, const QString &text) {
    for (QChar c : text) {
        // Qt's codes for Latin letter keys equal the uppercase characters, so 'a' (0x61) becomes
        // 0x41, Qt::Key_A, while the text sent stays 'a'.
        Qt::Key key = Qt::Key(c.toUpper().unicode());
        if (c == u' ')
            key = Qt::Key_Space;
        // Only uppercase letters carry Shift; a '!' goes out with no modifier.
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), modifiers);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), modifiers);
    }
}

void pasteText(QWidget *widget, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void clickOn(QWidget *widget, Qt::MouseButton button) {
    QWindow *window = widget->window()->windowHandle();
    if (!window) {
        QTest::mouseClick(widget, button);
        return;
    }
    // The window delivers a click by position, so the widget's centre is translated to window
    // coordinates, and whatever lies on top at that point receives it.
    const QPoint inWindow = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, button, Qt::NoModifier, inWindow);
}

}  // namespace platform::forms
