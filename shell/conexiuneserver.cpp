#include "shell/conexiuneserver.h"

#include "shell/setari.h"

#include <QDir>

namespace ConexiuneServer {

QString FolderServer(const QString &numeServer) {
    const QString name = numeServer.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(';')))
        return {};
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(Setari::FolderServere() + QLatin1Char('/') + name);
}

QString SirConexiuneCatalog(const QString &folder) {
    return QStringLiteral("Data Source=") + folder + QStringLiteral(";Initial Catalog=") +
           QLatin1String(NumeCatalog);
}

QString NumeBazaSocietate(const QString &societate, int exercitiu) {
    return societate + QLatin1Char('_') + QString::number(exercitiu);
}

QString SirConexiuneSocietate(const QString &folder, const QString &societate, int exercitiu) {
    return QStringLiteral("Data Source=") + folder + QStringLiteral(";Initial Catalog=") +
           NumeBazaSocietate(societate, exercitiu);
}

}  // namespace ConexiuneServer
