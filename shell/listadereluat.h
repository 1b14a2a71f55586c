#pragma once
// A list window that an editor or a card takes the place of (the window unloads, or an outside
// editor covers it) comes back, once that screen closes, with the list the user left: the same
// filters and order asked again, the cursor on the row the user stood on. Leaving the window
// for the menu forgets the list, so the menu still opens it empty.
//
// Each list window holds one for as long as the program runs, beside its list query:
//     Form_Unload:  reluare_.laDescarcare(*this, Grid, mod, filtreAfisate_);
//     Form_Load:    if (auto f = reluare_.deReluat(mod)) { ...filter controls from *f...; deschideLista(*f); }
//     Filtreaza:    after the rows are bound, reluare_.pozitioneaza(*Grid);
// and, where an outside editor covers the window without unloading it, before asking again:
//     reluare_.retineRandul(*Grid); deschideLista(filtreAfisate_);
#include <optional>

namespace platform::controls { class ListGrid; }
namespace platform::forms { class Forma; }

namespace shell {

// Whether `fereastra` is being unloaded on its way back to the menu (InapoiLaMeniu).
bool PleacaLaMeniu(const platform::forms::Forma &fereastra);
namespace detaliu {
// InapoiLaMeniu names the window it unloads, and nullptr once it is done.
void PleacaLaMeniu(const platform::forms::Forma *fereastra);
}  // namespace detaliu

class ReluareLista {
public:
    // The window unloads in mode `mod`: a list shown in `grid` is kept to be asked again, unless
    // the window leaves for the menu.
    void laDescarcare(const platform::forms::Forma &fereastra, const platform::controls::ListGrid *grid, int mod);
    // At load, once: whether the window comes back, in the mode it left, to a list it showed.
    bool deReluat(int mod);
    // The row to stand on again once the list asked anew is bound.
    void retineRandul(const platform::controls::ListGrid &grid);
    // After a list is bound: the row kept, once (the last row when the list is now shorter).
    void pozitioneaza(platform::controls::ListGrid &grid);

private:
    bool reia_ = false;
    int mod_ = 0;
    int rand_ = 0;
};

template <class Filtre>
class ListaDeReluat : public ReluareLista {
public:
    void laDescarcare(const platform::forms::Forma &fereastra, const platform::controls::ListGrid *grid, int mod,
                      const Filtre &filtre)
    {
        filtre_ = filtre;
        ReluareLista::laDescarcare(fereastra, grid, mod);
    }
    std::optional<Filtre> deReluat(int mod)
    {
        if (!ReluareLista::deReluat(mod))
            return std::nullopt;
        return filtre_;
    }

private:
    Filtre filtre_{};
};

}  // namespace shell
