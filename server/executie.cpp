#include "server/executie.h"

#include "platform/db/dialect.h"

#include "platform/db/traducere.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/schema_pg.h"

#include <QRegularExpression>
#include <QSqlError>

#include <QHash>

#include <utility>
#include <vector>

namespace server {

namespace {

// SQLite's primary result codes that the platform maps to its own numbers.
constexpr int SqliteBusy = 5;
constexpr int SqliteConstraint = 19;

int numarSqlite(const QString &cod)
{
    // The driver reports SQLite's result code as text; extended codes keep the primary code
    // in their low byte.
    bool ok = false;
    const int primar = cod.toInt(&ok) & 0xff;
    if (ok && primar == SqliteConstraint)
        return platform::err::IncalcareIntegritate;
    if (ok && primar == SqliteBusy)
        return platform::err::TimpExpirat;
    return platform::err::EroareSql;
}

// PostgreSQL's SQLSTATE: class 23 a broken constraint, P0001 a trigger's own refusal (SQLite's
// RAISE(ABORT) is a constraint failure too), lock and statement time-outs and deadlocks a wait
// that ran out.
int numarPostgres(const QString &sqlstate)
{
    if (sqlstate.startsWith(QLatin1String("23")) || sqlstate == QLatin1String("P0001"))
        return platform::err::IncalcareIntegritate;
    if (sqlstate == QLatin1String("55P03") || sqlstate == QLatin1String("57014") ||
        sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("40001"))
        return platform::err::TimpExpirat;
    return platform::err::EroareSql;
}

// The server's own message: PostgreSQL's text starts with its severity and goes on with the
// statement's line and the SQLSTATE, where a trigger's refusal is only its message.
QString mesajPostgres(const QString &text)
{
    QString mesaj = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severitate(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    mesaj.remove(severitate);
    return mesaj;
}

platform::Eroare eroareDin(const QSqlDatabase &db, const QSqlError &e)
{
    const bool postgres = estePostgres(db);
    const int numar = postgres ? numarPostgres(e.nativeErrorCode()) : numarSqlite(e.nativeErrorCode());
    QString text = postgres ? mesajPostgres(e.databaseText()) : e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text();
    return platform::Eroare(numar, text, QStringLiteral("server"));
}

// PostgreSQL keeps every name in lower case: how a table definition spelled its names goes to
// the server's list of spellings, where every client reads it, so a reading that names no
// column of its own ("SELECT *") titles its columns as the definition did, as SQLite does.
void tineMinteNumele(const QSqlDatabase &db, const QHash<QString, QString> &nume)
{
    if (nume.isEmpty())
        return;
    // A server made before the list existed gains it with its system functions; until then
    // there is nowhere to keep them (a failed write would end the open transaction).
    QSqlQuery exista = executaNetradus(db, QStringLiteral("SELECT 1 WHERE to_regclass('public.velmora_nume_scrise') IS NOT NULL"));
    if (!exista.next())
        return;
    QStringList randuri;
    QVariantList valori;
    for (auto it = nume.cbegin(); it != nume.cend(); ++it) {
        randuri << QStringLiteral("(?, ?)");
        valori << it.key() << it.value();
    }
    executaNetradus(db,
                    QStringLiteral("INSERT INTO public.velmora_nume_scrise (nume, scris) VALUES ") +
                        randuri.join(QStringLiteral(", ")) + QStringLiteral(" ON CONFLICT (nume) DO NOTHING"),
                    valori);
}

// Qt's PostgreSQL driver frees a prepared statement (DEALLOCATE) when its query goes. Once a
// statement failed inside a transaction the server refuses every command but the transaction's
// end, and the driver printed "Unable to free statement: ... current transaction is aborted"
// before the tool's own refusal: a query that failed inside a TranzactieScriere is kept until
// that transaction has ended. Both are kept by connection name.
struct Pastrate {
    QHash<QString, int> tranzactiiDeschise;
    std::vector<std::pair<QString, QSqlQuery>> interogari;
};

Pastrate &pastrate()
{
    static Pastrate p;
    return p;
}

void pastreazaDacaEInTranzactie(const QSqlDatabase &db, QSqlQuery &q)
{
    if (estePostgres(db) && pastrate().tranzactiiDeschise.value(db.connectionName()) > 0)
        pastrate().interogari.emplace_back(db.connectionName(), std::move(q));
}

// After the transaction's end: the kept queries can free their statements.
void elibereazaPastrate(const QSqlDatabase &db)
{
    std::erase_if(pastrate().interogari, [&db](const auto &p) { return p.first == db.connectionName(); });
}

}  // namespace

QString textPentru(const QSqlDatabase &db, const QString &sql)
{
    return estePostgres(db) ? platform::db::pg::traduce(sql).text : sql;
}

QSqlQuery executaNetradus(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Qt's PostgreSQL driver prepares with PREPARE, which takes no definition or setting: a
    // statement without values runs as it is.
    if (valori.isEmpty() && estePostgres(db)) {
        if (!q.exec(sql))
            throw eroareDin(db, q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        throw eroareDin(db, q.lastError());
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec()) {
        const platform::Eroare eroare = eroareDin(db, q.lastError());
        pastreazaDacaEInTranzactie(db, q);
        throw eroare;
    }
    return q;
}

QSqlQuery executa(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    if (estePostgres(db)) {
        // A trigger's definition becomes PostgreSQL's function and trigger.
        const QStringList declansator = schema::declansatorPostgres(sql);
        if (!declansator.isEmpty()) {
            QSqlQuery q;
            for (const QString &instructiune : declansator)
                q = executaNetradus(db, instructiune);
            return q;
        }
    }
    if (!estePostgres(db))
        return executaNetradus(db, sql, valori);
    const platform::db::pg::Traducere traducere = platform::db::pg::traduce(sql);
    QSqlQuery q = executaNetradus(db, traducere.text, valori);
    tineMinteNumele(db, platform::db::pg::numeDeclarate(traducere));
    return q;
}

void executaToate(const QSqlDatabase &db, const QStringList &instructiuni)
{
    for (const QString &sql : instructiuni)
        executa(db, sql);
}

QVariant valoareScalara(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q = executa(db, sql, valori);
    return q.next() ? q.value(0) : QVariant();
}

namespace {

const platform::db::Dialect &dialectul(const QSqlDatabase &db)
{
    return platform::db::dialect(estePostgres(db) ? platform::db::Motor::PostgreSQL : platform::db::Motor::SQLite);
}

QSqlQuery executaStructura(const QSqlDatabase &db, const platform::db::InterogareStructura &q)
{
    return executa(db, q.sql, q.valori);
}

}  // namespace

bool tabelExista(const QSqlDatabase &db, const QString &tabel)
{
    return executaStructura(db, dialectul(db).tabel(tabel)).next();
}

bool coloanaExista(const QSqlDatabase &db, const QString &tabel, const QString &coloana)
{
    return executaStructura(db, dialectul(db).coloana(tabel, coloana)).next();
}

QStringList coloaneTabel(const QSqlDatabase &db, const QString &tabel)
{
    QSqlQuery q = executaStructura(db, dialectul(db).coloane(tabel));
    QStringList coloane;
    while (q.next())
        coloane << q.value(0).toString();
    return coloane;
}

bool indexExista(const QSqlDatabase &db, const QString &index)
{
    return executaStructura(db, dialectul(db).index(index)).next();
}

QString verificaIntegritatea(const QSqlDatabase &db)
{
    QSqlQuery q = executaStructura(db, dialectul(db).integritate());
    return q.next() ? q.value(0).toString() : QString();
}

TranzactieScriere::TranzactieScriere(const QSqlDatabase &db) : db_(db)
{
    if (estePostgres(db_)) {
        // Nothing locked at the start on a server (platform/db/scriere.h): the statements lock
        // the rows and tables they change, and wait for them at most this long.
        executa(db_, QStringLiteral("BEGIN"));
        deschisa_ = true;
        ++pastrate().tranzactiiDeschise[db_.connectionName()];
        executa(db_, QStringLiteral("SET LOCAL lock_timeout = '30s'"));
        return;
    }
    executa(db_, QStringLiteral("BEGIN IMMEDIATE"));
    deschisa_ = true;
}

TranzactieScriere::~TranzactieScriere()
{
    if (!deschisa_)
        return;
    {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    inchide();
}

void TranzactieScriere::inchide()
{
    if (!estePostgres(db_))
        return;
    elibereazaPastrate(db_);
    if (--pastrate().tranzactiiDeschise[db_.connectionName()] <= 0)
        pastrate().tranzactiiDeschise.remove(db_.connectionName());
}

void TranzactieScriere::commit()
{
    executa(db_, QStringLiteral("COMMIT"));
    deschisa_ = false;
    inchide();
}

}  // namespace server
