/*
 * One table of fourteen labels serves both the filling of the month box and the lookup of a label,
 * so a row of a box filled from empty is also the index NumeLuna takes. The key handler answers
 * through KeyCode: zero swallows the key, an unchanged value leaves it to act.
 */
#include "shell/listaluni.h"

#include "platform/controls/combobox.h"
#include "platform/forms/keycodes.h"

namespace shell {

namespace {
const char *const Luni[] = {"Toate Perioadele", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                            "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie", "Alta Perioada"};
}  // namespace

void UmpleLuni(platform::controls::ComboBox &lista, bool altaPerioada)
{
    for (int i = 0; i <= (altaPerioada ? 13 : 12); ++i)
        lista.AddItem(QString::fromLatin1(Luni[i]));
}

QString NumeLuna(int index)
{
    return index >= 0 && index <= 13 ? QString::fromLatin1(Luni[index]) : QString();
}

void UmpleZilele(platform::controls::ComboBox &lista)
{
    lista.AddItem(QString());
    // Padded to two digits, so 7 gives "07"; after the blank row 0, the row number is the day.
    for (int zi = 1; zi <= 31; ++zi)
        lista.AddItem(QStringLiteral("%1").arg(zi, 2, 10, QLatin1Char('0')));
}

void TastaListaLuni(platform::controls::ComboBox &lista, int &KeyCode, QWidget *urmator)
{
    namespace vbKey = platform::forms::vbKey;
    switch (KeyCode) {
    case vbKey::Up:
        if (lista.ListIndex() == 0)
            KeyCode = 0;
        return;
    case vbKey::Down:
        if (lista.ListIndex() == lista.ListCount() - 1)
            KeyCode = 0;
        return;
    case vbKey::Escape:
    case vbKey::F2:
        return;
    case vbKey::Right:
    case vbKey::Tab:
    case vbKey::Return:
        // Without a next field the key is still swallowed and the focus stays.
        if (urmator)
            urmator->setFocus();
        KeyCode = 0;
        return;
    default:
        KeyCode = 0;
        return;
    }
}

}  // namespace shell
