#include "accounting/ferestreconta.h"

#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/forms/controlarray.h"

#include <QFont>

namespace accounting {

namespace {
constexpr quint32 Verde = 65280;
constexpr quint32 GriFocus = 0x404040;
constexpr quint32 Negru = 0x000000;
}  // namespace

platform::controls::Label *EtichetaConta(QWidget *parinte, const QString &text, double stanga, double sus,
                                         double latime)
{
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    auto *l = new platform::controls::Label(text, parinte);
    l->setFont(bold);
    l->setForeColor(Verde);
    l->Move(stanga, sus, latime, 255);
    return l;
}

void GriLaFocus(platform::forms::ControlArray<platform::controls::TextBox> &txt)
{
    using platform::controls::TextBox;
    txt.connectEach(&TextBox::GotFocus, [&txt](int i) {
        txt(i)->setBackColor(GriFocus);
        txt(i)->setSelStart(0);
        txt(i)->setSelLength(999);
    });
    txt.connectEach(&TextBox::LostFocus, [&txt](int i) { txt(i)->setBackColor(Negru); });
}

}  // namespace accounting
