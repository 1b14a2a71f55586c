#pragma once
// Settings of the client that are not data: where the server folders live, and the password of
// the server login.
#include <QString>
#include <QStringList>

namespace Setari {

// The folder under which a server named without a path is looked for:
// $XDG_DATA_HOME/velmora/servers (or ~/.local/share/velmora/servers when XDG_DATA_HOME is not set
// or not an absolute path).
QString FolderServere();

// The password of the one server login every user of the system works through. The embedded
// store has no logins and never uses it; it is kept as a setting for a server engine that has
// them. It must never be shown, logged or put into a connection text: a connection to such an
// engine passes it to the driver apart from the connection text.
QString ParolaConexiuneServer();

// The fiscal receipt file handed to the cash-register program: $VELMORA_RECEIPT_FILE, else
// "casa.bon" under the user's data folder ($XDG_DATA_HOME/velmora, as FolderServere), which is
// made when missing. A folder named by the variable is taken as it is.
QString FisierBon();

// The cash-register programs the client may start (full paths), from $VELMORA_CASH_PROGRAMS
// (separated by ":"); none by default, so no program is started until the installation names it.
QStringList ProgrameCasaPermise();

}  // namespace Setari
