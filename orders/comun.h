#pragma once
// What the order and price-list screens share of the main window: its connection, the current
// document's values, its enabled state, and the screens' colours (the focus is coloured by
// shell::ColoreazaFocusul).
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace orders {

// Black windows; the boxes write green, so their text stays readable on black and on the dark
// grey of the focus.
constexpr quint32 Negru = 0x000000;
constexpr quint32 Verde = 0x00FF00;

inline platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
inline ContextDocument &ctx() { return ModulSubrutine::Context(); }

inline void activeazaFereastra(bool on)
{
    if (aMdiAlba::exists())
        aMdiAlba::instance().setEnabled(on);
}

}  // namespace orders
