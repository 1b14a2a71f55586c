#pragma once
// Error numbers the controls raise beyond the platform's own (platform/os/eroare.h), as the
// system knows them.
namespace platform::controls::errControl {
inline constexpr int ValoareProprietateIncorecta = 380;   // a property set to a value it cannot take
}  // namespace platform::controls::errControl
