#pragma once
// Drives real widgets like a user would, under QT_QPA_PLATFORM=offscreen: keys go through the
// same application filter as real input (so swallowing, key preview and Validate are
// exercised), clicks go through the window (so a Validate refusal can keep the focus).
#include <QString>
#include <Qt>

class QWidget;

namespace platform::forms {

// Shows the widget's window and waits until it is the active window (focus works only there).
bool showActive(QWidget *widget);

// Gives the focus to the widget, as code would (no Validate).
bool focusOn(QWidget *widget);

// Presses and releases a key with the system's code on the widget (normally the focused one).
void sendKey(QWidget *widget, int KeyCode, int Shift = 0);

// Types each character of the text, each one going through KeyDown/KeyPress like a key.
void typeText(QWidget *widget, const QString &text);

// Puts the text on the clipboard and pastes it with Ctrl+V.
void pasteText(QWidget *widget, const QString &text);

// Clicks the middle of the widget through its window.
void clickOn(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);

}  // namespace platform::forms
