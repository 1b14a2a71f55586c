#pragma once
// Settings of the client that are not data: where the server folders live and where the fiscal
// receipt goes. No database password is among them: a PostgreSQL server's is libpq's own
// (password file, service file, peer or certificate).
#include <QString>
#include <QStringList>

namespace Setari {

// The folder under which a server named without a path is looked for:
// $XDG_DATA_HOME/velmora/servers (or ~/.local/share/velmora/servers when XDG_DATA_HOME is not set
// or not an absolute path).
QString FolderServere();

// The fiscal receipt file handed to the cash-register program: $VELMORA_RECEIPT_FILE, else
// "casa.bon" under the user's data folder ($XDG_DATA_HOME/velmora, as FolderServere), which is
// made when missing. A folder named by the variable is taken as it is.
QString FisierBon();

// The cash-register programs the client may start (full paths), from $VELMORA_CASH_PROGRAMS
// (separated by ":"); none by default, so no program is started until the installation names it.
QStringList ProgrameCasaPermise();

}  // namespace Setari
