#pragma once
// What the user types or pastes into a text box (a screen's box, a combo box's text, a grid
// cell's editor, an outside window's field) reaches the program without control characters other
// than tab and line ends: a NUL or an escape pasted from elsewhere is nothing the user meant to
// store, and one server would keep the text only up to a NUL. Every line edit of the application
// is cleaned as it is edited by the user (what code writes is left alone); the filter is
// installed with the keyboard model.
#include <QString>

class QApplication;
class QLineEdit;

namespace platform::forms {

// `text` without its control characters (U+0000..U+001F and U+007F..U+009F), save tab, line
// feed and carriage return.
QString faraCaractereDeControl(const QString &text);

// Cleans what the user types or pastes into `edit` from now on (idempotent).
void curataTextulIntrodus(QLineEdit *edit);

// Cleans every line edit of `app` as it is first shown (idempotent).
void curataTextulIntrodusPeste(QApplication *app);

}  // namespace platform::forms
