/*
 * Routes each message either to one replaceable handler held for the whole process or to a modal
 * box that blocks until closed.
 */
#include "platform/forms/msgbox.h"

#include "platform/os/program.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::forms {

namespace {
MsgBoxHandler &handler() {
    static MsgBoxHandler h;
    return h;
}
}  // namespace

QString appTitle() { return QCoreApplication::applicationName(); }

int MsgBox(const QString &text, int style, const QString &title) {
    // Only a null title gets the default; an empty but non-null one stays empty.
    const QString shownTitle = title.isNull() ? appTitle() : title;
    if (handler())
        return handler()(text, style, shownTitle);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Other bits are ignored: 52 (0x34) masks to 48, a warning.
    switch (style & 0x70) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox box(icon, shownTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    // Otherwise Qt could render text resembling HTML as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 1;
}

// Hands back the previous handler, so the caller can restore it.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler h) { return std::exchange(handler(), std::move(h)); }

void End() { os::endProgram(); }

}  // namespace platform::forms
