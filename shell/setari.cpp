#include "shell/setari.h"

#include <QDir>

namespace Setari {

QString FolderServere() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/velmora/servers"));
}

QString ParolaConexiuneServer() {
    // The environment variable lets an installation use its own; the default is the value every
    // installation of the system shared.
    const QString fromEnvironment = qEnvironmentVariable("VELMORA_SERVER_PASSWORD");
    return fromEnvironment.isEmpty() ? QStringLiteral("Wd4Rm+Tq7Xz2Lb9Nc6:") : fromEnvironment;
}

}  // namespace Setari
