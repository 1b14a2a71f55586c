#include "shell/listadereluat.h"

#include "platform/controls/listgrid.h"
#include "platform/forms/forma.h"

#include <algorithm>

namespace shell {

namespace {
// The window InapoiLaMeniu is unloading, while it does.
const platform::forms::Forma *spreMeniu = nullptr;
}  // namespace

namespace detaliu {
void PleacaLaMeniu(const platform::forms::Forma *fereastra) { spreMeniu = fereastra; }
}  // namespace detaliu

bool PleacaLaMeniu(const platform::forms::Forma &fereastra) { return spreMeniu == &fereastra; }

namespace {
// Another screen of the frame is loaded beside the window while it unloads: the editor or card
// whose load takes the window's place (a window unloaded for itself has none beside it).
bool altEcranIncarcat(const platform::forms::Forma &fereastra)
{
    const auto forme = platform::forms::Forma::loadedForms();
    return std::any_of(forme.begin(), forme.end(),
                       [&fereastra](const platform::forms::Forma *f) { return f != &fereastra && f->isMdiChild(); });
}
}  // namespace

void ReluareLista::laDescarcare(const platform::forms::Forma &fereastra, const platform::controls::ListGrid *grid,
                                int mod)
{
    reia_ = !PleacaLaMeniu(fereastra) && grid && !grid->isHidden() && altEcranIncarcat(fereastra);
    mod_ = mod;
    rand_ = reia_ ? grid->Row() : 0;
}

bool ReluareLista::deReluat(int mod)
{
    const bool reia = reia_ && mod == mod_;
    reia_ = false;
    if (!reia)
        rand_ = 0;
    return reia;
}

void ReluareLista::retineRandul(const platform::controls::ListGrid &grid) { rand_ = grid.Row(); }

void ReluareLista::pozitioneaza(platform::controls::ListGrid &grid)
{
    const int rand = std::min(rand_, grid.RowCount());
    rand_ = 0;
    if (rand > 0)
        grid.setRow(rand);
}

}  // namespace shell
