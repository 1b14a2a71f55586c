/*
 * Turns the configured server name into a data source and then into connection texts, and explains
 * a source that would not open. An empty source stands for a refused name, and the explanation
 * handles that case first. For a folder, the checks go from the outside in, folder before
 * catalogue and existence before content, so the first one that fails names the cause nearest the
 * root.
 */
#include "shell/conexiuneserver.h"

#include "shell/setari.h"

#include "platform/db/legatura.h"
#include "platform/db/motor.h"
#include "platform/db/pgdiagnostic.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace ConexiuneServer {

QString FolderServer(const QString &numeServer) {
    const QString name = numeServer.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(';')))
        return {};
    // An absolute path is taken before the ".." test, so "/srv/a/../b" is accepted and becomes
    // "/srv/b".
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    // A name under the servers folder stays under it.
    const QStringList parti = QDir::fromNativeSeparators(name).split(QLatin1Char('/'));
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would resolve
    // inside the folder.
    if (parti.contains(QStringLiteral("..")))
        return {};
    return QDir::cleanPath(Setari::FolderServere() + QLatin1Char('/') + name);
}


QString SursaDate(const QString &numeServer) {
    const QString name = numeServer.trimmed();
    if (!platform::db::esteServerPostgres(name))
        return FolderServer(name);
    // A name with a password is refused whole, not stripped of it, so the password does not reach
    // the connection text.
    if (name.contains(QLatin1Char(';')) || platform::db::numeCuParola(name))
        return {};
    return name;
}

QString MotivServerIndisponibil(const QString &sursa, const QString &eroare) {
    if (sursa.isEmpty())
        return QStringLiteral("Numele serverului nu este valid.");
    // The prefix is added only when the error does not already name the server, which would
    // otherwise appear twice.
    if (platform::db::esteServerPostgres(sursa))
        return eroare.contains(sursa) ? eroare : QStringLiteral("Serverul PostgreSQL %1: %2").arg(sursa, eroare);
    const QString &folder = sursa;
    const QFileInfo dir(folder);
    if (!dir.exists())
        return QStringLiteral("Folderul serverului %1 nu exista.").arg(folder);
    if (!dir.isDir())
        return QStringLiteral("%1 nu este un folder.").arg(folder);
    // On Unix a folder needs the execute permission too: without it the files inside cannot be
    // reached, even if their names can be listed.
    if (!dir.isReadable() || !dir.isExecutable())
        return QStringLiteral("Folderul serverului %1 nu poate fi citit: apartine utilizatorului %2, grupul %3.")
            .arg(folder, dir.owner(), dir.group());
    const QFileInfo catalog(QDir(folder).filePath(QLatin1String(NumeCatalog) + QStringLiteral(".sqlite")));
    if (!catalog.exists())
        return QStringLiteral("Folderul serverului %1 nu contine catalogul %2.").arg(folder, catalog.fileName());
    if (!catalog.isReadable())
        return QStringLiteral("Catalogul %1 nu poate fi citit: apartine utilizatorului %2, grupul %3.")
            .arg(catalog.filePath(), catalog.owner(), catalog.group());
    // SQLite takes a zero-length file for a valid empty database, so this case gets its own
    // message ahead of the format check.
    if (catalog.size() == 0)
        return QStringLiteral("Catalogul %1 este gol.").arg(catalog.filePath());
    if (!platform::db::esteBazaDeDate(catalog.filePath()))
        return QStringLiteral("Catalogul %1 nu este o baza de date (fisier deteriorat).").arg(catalog.filePath());
    // The folder must be writable as well as the file, because SQLite creates its journal beside
    // the database.
    if (!dir.isWritable() || !catalog.isWritable())
        return QStringLiteral("Folderul serverului %1 nu poate fi scris: apartine utilizatorului %2, grupul %3.")
            .arg(folder, dir.owner(), dir.group());
    const QStorageInfo disc(folder);
    // The error text is tested as well as the free space, since space may have been freed after
    // the failure. A negative count means that the size is unknown and is not taken for a full
    // disk; the threshold is 65536 bytes.
    if (eroare.contains(QLatin1String("disk is full"), Qt::CaseInsensitive) ||
        (disc.isValid() && disc.bytesAvailable() >= 0 && disc.bytesAvailable() < 64 * 1024))
        return QStringLiteral("Discul serverului este plin.");
    return eroare;
}

QString SirConexiuneCatalog(const QString &sursa) {
    return QStringLiteral("Data Source=") + sursa + QStringLiteral(";Initial Catalog=") +
           QLatin1String(NumeCatalog);
}

QString NumeBazaSocietate(const QString &societate, int exercitiu) {
    return societate + QLatin1Char('_') + QString::number(exercitiu);
}

QString SirConexiuneSocietate(const QString &sursa, const QString &societate, int exercitiu) {
    // For "/srv/date", "Alfa" and 2024 this gives "Data Source=/srv/date;Initial
    // Catalog=Alfa_2024".
    return QStringLiteral("Data Source=") + sursa + QStringLiteral(";Initial Catalog=") +
           NumeBazaSocietate(societate, exercitiu);
}

}  // namespace ConexiuneServer
