#pragma once
// What the wait hook (Legatura::setAsteptareBlocare) may offer while it is told of a wait on a
// server.
namespace platform::db {

// False while the hook is told of a wait that must not be given up: the server ending a write
// transaction (a commit cancelled half-way would leave unknown whether it was written). The
// wait window then shows without its cancel, and a give-up is not taken. True at any other time.
bool asteptareaPoateFiAbandonata();

}  // namespace platform::db
