/*
 * Creates a label as a child of the given widget, which therefore owns it, and fixes its height at
 * 255, so callers give just the text, place and width.
 */
#include "accounting/ferestreconta.h"

#include "platform/controls/label.h"

#include <QFont>

namespace accounting {

namespace {
constexpr quint32 Verde = 65280;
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

}  // namespace accounting
