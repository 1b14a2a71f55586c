#pragma once
// velmora-server's commands, kept here so the program's main() only hands over its arguments.
#include <QStringList>

namespace server {

// Runs one command (the arguments after the program name). Returns the exit status: 0 done,
// 1 refused or failed (the reason on standard error), 2 wrong usage (the usage text follows).
int executaLinieComanda(const QStringList &argumente);

}  // namespace server
