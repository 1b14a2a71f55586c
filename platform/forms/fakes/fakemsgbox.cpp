/*
 * The constructor installs a handler that captures this object; the destructor clears it before
 * the list goes away.
 */
#include "platform/forms/fakes/fakemsgbox.h"

#include "platform/forms/msgbox.h"

namespace platform::forms {

FakeMsgBox::FakeMsgBox() {
    setMsgBoxHandler([this](const QString &text, int style, const QString &title) {
        calls_.append({text, style, title});
        return 1;
    });
}

FakeMsgBox::~FakeMsgBox() { setMsgBoxHandler({}); }

}  // namespace platform::forms
