#pragma once
// The platform's standard message box (the system's MsgBox, OK only) and End. The screens'
// own messages go through CutieMesaj; MsgBox serves the few cases the system shows with it
// (connection failure at login, grid sort errors, the fatal error before End).
#include <QString>
#include <functional>

namespace platform::forms {

// Styles: 0 no icon, 16 stop, 32 question, 48 exclamation, 64 information. Returns 1 (OK).
int MsgBox(const QString &text, int style = 0, const QString &title = QString());
// The application title (the default title of MsgBox).
QString appTitle();

// Test seam: answers MsgBox instead of showing it; an empty function shows it again.
using MsgBoxHandler = std::function<int(const QString &text, int style, const QString &title)>;
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

// Ends the program at once (platform::os::endProgram).
void End();

}  // namespace platform::forms
