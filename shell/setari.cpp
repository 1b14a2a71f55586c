#include "shell/setari.h"

#include <QDir>

namespace Setari {

namespace {
QString folderDate() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/velmora"));
}
}  // namespace

QString FolderServere() {
    return folderDate() + QStringLiteral("/servers");
}

QString FisierBon() {
    const QString dinMediu = qEnvironmentVariable("VELMORA_RECEIPT_FILE");
    if (!dinMediu.isEmpty())
        return dinMediu;
    // The program's own folder: a computer that works on a PostgreSQL server has no server
    // folder of its own that would have made it, and every receipt was refused there.
    QDir().mkpath(folderDate());
    return folderDate() + QStringLiteral("/casa.bon");
}

QStringList ProgrameCasaPermise() {
    return qEnvironmentVariable("VELMORA_CASH_PROGRAMS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

}  // namespace Setari
