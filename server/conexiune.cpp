/*
 * Opens databases by address and refuses with a platform::Eroare when one cannot be reached. An
 * address that esteServerPostgres accepts is split at its last '#' into server and schema; any
 * other is a file path. The constructor branches on that once, and a failure after the connection
 * is registered goes through renunta, which unregisters it before throwing. bazaExista and
 * stergeBaza work without the target schema by connecting through public.
 */
#include "server/conexiune.h"

#include "platform/db/pgdiagnostic.h"

#include "platform/db/traducere.h"
#include "platform/os/eroare.h"
#include "server/executie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <libpq-fe.h>

namespace server {

namespace {

// Compared with numePg's result and put unquoted into the search path, so it must stay a plain
// lower-case identifier.
constexpr char SchemaCatalog[] = "admtessel";

[[noreturn]] void refuzaConectarea(const QString &text)
{
    throw platform::Eroare(platform::err::EroareConectare, text, QStringLiteral("server"));
}

// libpq's own reading of the server text (URI or keywords), written back as keywords, the one
// form Qt's driver passes on whole. No password is added: libpq's environment, password file and
// service file supply what the administrator set.
QString parametriConectare(const QString &server)
{
    // On failure the message is libpq's to allocate and ours to free, and it can be null when
    // memory runs out. It is copied before PQfreemem because refuzaConectarea does not return.
    char *eroare = nullptr;
    PQconninfoOption *optiuni = PQconninfoParse(server.toUtf8().constData(), &eroare);
    if (!optiuni) {
        const QString motiv = eroare ? QString::fromUtf8(eroare).trimmed() : QString();
        PQfreemem(eroare);
        refuzaConectarea(QStringLiteral("Adresa serverului PostgreSQL %1 nu este corecta (%2)").arg(server, motiv));
    }
    QStringList perechi;
    for (const PQconninfoOption *o = optiuni; o->keyword; ++o) {
        // A null value marks an option the text did not give; leaving it out lets libpq apply its
        // own defaults.
        if (!o->val)
            continue;
        QString valoare = QString::fromUtf8(o->val);
        // Backslashes must be doubled before quotes are escaped: a'b becomes a\'b. In the other
        // order the new backslash would be doubled too, giving a\\'b, and the quote would end the
        // value early.
        valoare.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
        perechi << QStringLiteral("%1='%2'").arg(QString::fromLatin1(o->keyword), valoare);
    }
    PQconninfoFree(optiuni);
    if (!server.contains(QLatin1String("application_name")))
        perechi << platform::db::numeAplicatie();
    return perechi.join(QLatin1Char(' '));
}

}  // namespace

QString adresaBaza(const QString &server, const QString &nume)
{
    // With server "/srv", ALFA_2009 gives "/srv/ALFA_2009.sqlite"; on PostgreSQL the name is
    // passed through numePg and follows a '#'.
    if (esteServerPostgres(server))
        return server + QLatin1Char('#') + platform::db::pg::numePg(nume);
    return QDir(server).filePath(nume + QStringLiteral(".sqlite"));
}

namespace {

// The server's address and the schema of a database's address on PostgreSQL.
std::pair<QString, QString> serverSiSchema(const QString &cale)
{
    // The last '#' separates the schema, so an earlier one stays in the server text. An address
    // from adresaBaza has its name passed through numePg a second time here, so numePg must leave
    // its own result unchanged.
    const qsizetype diez = cale.lastIndexOf(QLatin1Char('#'));
    if (diez < 0)
        refuzaConectarea(QStringLiteral("Adresa nu numeste baza de date de pe serverul PostgreSQL: ") + cale);
    return {cale.left(diez), platform::db::pg::numePg(cale.mid(diez + 1))};
}

}  // namespace

bool bazaExista(const QString &cale)
{
    if (!esteServerPostgres(cale))
        return QFileInfo(cale).isFile();
    const auto [server, schema] = serverSiSchema(cale);
    // Opening the address itself would throw for a missing schema. Through public, a missing
    // schema gives false, while an unreachable server still throws.
    ConexiuneFisier c(adresaBaza(server, QStringLiteral("public")));
    return valoareScalara(c.db(), QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = ?"), {schema})
               .toInt() > 0;
}

void stergeBaza(const QString &cale)
{
    if (!esteServerPostgres(cale)) {
        // WAL mode leaves its two companion files beside the database.
        QFile::remove(cale);
        QFile::remove(cale + QStringLiteral("-wal"));
        QFile::remove(cale + QStringLiteral("-shm"));
        return;
    }
    const auto [server, schema] = serverSiSchema(cale);
    ConexiuneFisier c(adresaBaza(server, QStringLiteral("public")));
    // An identifier cannot be a bound parameter, so the schema name goes in quoted by numeCitat.
    executa(c.db(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(platform::db::pg::numeCitat(schema)));
}

bool estePostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

ConexiuneFisier::ConexiuneFisier(const QString &cale, Mod mod)
    : nume_(QStringLiteral("velmora-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      cale_(cale)
{
    if (esteServerPostgres(cale))
        deschidePostgres(mod);
    else
        deschideFisier(mod);
}

// The destructor does not run when the constructor throws, so the cleanup is done here.
void ConexiuneFisier::renunta(const QString &text)
{
    db_.close();
    // Qt wants no QSqlDatabase handle left when a connection is removed, so the member is emptied
    // first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nume_);
    refuzaConectarea(text);
}

void ConexiuneFisier::deschideFisier(Mod mod)
{
    // Checked before opening because SQLite would create the missing file. Nothing is registered
    // yet, so there is nothing to undo.
    if (mod == Mod::Existent && !QFileInfo(cale_).isFile())
        refuzaConectarea(QStringLiteral("Fisierul nu exista: ") + cale_);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume_);
    db_.setDatabaseName(cale_);
    // Lets ATTACH take a "file:...?mode=ro" URI, as the company connection attaches the
    // catalogue read-only; a plain path still reads as a path.
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db_.open())
        renunta(QStringLiteral("Fisierul nu poate fi deschis: ") + cale_ + QStringLiteral(" (") +
                db_.lastError().text() + QStringLiteral(")"));
    try {
        // SQLite keeps both settings per connection, so they are set at each opening; the wait is
        // in milliseconds, 30 seconds.
        executa(db_, QStringLiteral("PRAGMA foreign_keys = ON"));
        executa(db_, QStringLiteral("PRAGMA busy_timeout = 30000"));
    } catch (const platform::Eroare &e) {
        renunta(e.Descriere);
    }
}

void ConexiuneFisier::deschidePostgres(Mod mod)
{
    const auto [server, schema] = serverSiSchema(cale_);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nume_);
    db_.setConnectOptions(parametriConectare(server));
    if (!db_.open())
        renunta(QStringLiteral("Serverul PostgreSQL %1 nu poate fi accesat (%2)")
                    .arg(server, db_.lastError().databaseText().trimmed()));
    try {
        // "already exists, skipping" and the like would only clutter the tool's output.
        executa(db_, QStringLiteral("SET client_min_messages = warning"));
        const bool exista =
            valoareScalara(db_, QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = ?"), {schema}).toInt() > 0;
        // This throws inside the try, so the catch below calls renunta again; the connection is
        // already gone by then and the second call only throws.
        if (!exista && mod == Mod::Existent)
            renunta(QStringLiteral("Baza de date %1 nu exista pe serverul PostgreSQL %2").arg(schema, server));
        const QString citat = platform::db::pg::numeCitat(schema);
        // IF NOT EXISTS covers a schema that another connection created after the count.
        if (!exista)
            executa(db_, QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + citat);
        // A company-year reads the catalogue in the same statement, as one server's databases do.
        QString cale = citat;
        // Unqualified names resolve to the first schema that has them, and new tables go into the
        // first one. The catalogue's own connection gets just admtessel and public.
        if (schema != QLatin1String(SchemaCatalog))
            cale += QStringLiteral(", ") + QLatin1String(SchemaCatalog);
        executa(db_, QStringLiteral("SET search_path TO ") + cale + QStringLiteral(", public"));
    } catch (const platform::Eroare &e) {
        renunta(e.Descriere);
    }
}

ConexiuneFisier::~ConexiuneFisier()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nume_);
}

}  // namespace server
