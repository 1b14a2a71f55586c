/*
 * Repaints the controls already under a widget by walking its children one control class at a time
 * and giving them the same two list colours.
 */
#include "shell/ecrannegru.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/textbox.h"
#include "shell/fereastralista.h"

namespace shell {

void InnegresteControalele(QWidget *host)
{
    auto verde = [](auto *c) {
        c->setBackColor(CuloareLista::Negru);
        c->setForeColor(CuloareLista::Verde);
    };
    // findChildren searches the whole subtree, so a label nested inside a frame is reached too.
    // Controls created after this call keep their own colours.
    for (auto *c : host->findChildren<platform::controls::Label *>())
        verde(c);
    for (auto *c : host->findChildren<platform::controls::AfisajSuma *>())
        verde(c);
    for (auto *c : host->findChildren<platform::controls::Frame *>())
        verde(c);
    for (auto *c : host->findChildren<platform::controls::TextBox *>())
        verde(c);
    for (auto *c : host->findChildren<platform::controls::ListBox *>())
        verde(c);
}

}  // namespace shell
