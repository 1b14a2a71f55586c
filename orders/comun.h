#pragma once
// What the order and price-list screens share of the main window: its connection, the current
// document's values, its enabled state, and the colours of a box that has the focus.
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace orders {

// A box that takes the focus turns dark grey, black again when left; it writes green, so its
// text stays readable on either.
constexpr quint32 GriFocus = 0x404040;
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
