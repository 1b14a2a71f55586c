#include "server/conexiune.h"

#include "platform/os/eroare.h"
#include "server/executie.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace server {

ConexiuneFisier::ConexiuneFisier(const QString &cale, Mod mod)
    : nume_(QStringLiteral("velmora-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      cale_(cale)
{
    if (mod == Mod::Existent && !QFileInfo(cale).isFile())
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Fisierul nu exista: ") + cale, QStringLiteral("server"));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume_);
    db_.setDatabaseName(cale);
    // Lets ATTACH take a "file:...?mode=ro" URI, as the company connection attaches the
    // catalogue read-only; a plain path still reads as a path.
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db_.open()) {
        const QString text = db_.lastError().text();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nume_);
        throw platform::Eroare(platform::err::EroareConectare,
                               QStringLiteral("Fisierul nu poate fi deschis: ") + cale + QStringLiteral(" (") + text +
                                   QStringLiteral(")"),
                               QStringLiteral("server"));
    }
    try {
        executa(db_, QStringLiteral("PRAGMA foreign_keys = ON"));
        executa(db_, QStringLiteral("PRAGMA busy_timeout = 30000"));
    } catch (...) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nume_);
        throw;
    }
}

ConexiuneFisier::~ConexiuneFisier()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nume_);
}

}  // namespace server
