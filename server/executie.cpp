#include "server/executie.h"

#include "platform/os/eroare.h"

#include <QSqlError>

namespace server {

namespace {

// SQLite's primary result codes that the platform maps to its own numbers.
constexpr int SqliteBusy = 5;
constexpr int SqliteConstraint = 19;

platform::Eroare eroareDin(const QSqlError &e)
{
    // The driver reports SQLite's result code as text; extended codes keep the primary code
    // in their low byte.
    bool ok = false;
    const int cod = e.nativeErrorCode().toInt(&ok) & 0xff;
    int numar = platform::err::EroareSql;
    if (ok && cod == SqliteConstraint)
        numar = platform::err::IncalcareIntegritate;
    else if (ok && cod == SqliteBusy)
        numar = platform::err::TimpExpirat;
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return platform::Eroare(numar, text, QStringLiteral("server"));
}

}  // namespace

QSqlQuery executa(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw eroareDin(q.lastError());
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec())
        throw eroareDin(q.lastError());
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

TranzactieScriere::TranzactieScriere(const QSqlDatabase &db) : db_(db)
{
    executa(db_, QStringLiteral("BEGIN IMMEDIATE"));
    deschisa_ = true;
}

TranzactieScriere::~TranzactieScriere()
{
    if (!deschisa_)
        return;
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
}

void TranzactieScriere::commit()
{
    executa(db_, QStringLiteral("COMMIT"));
    deschisa_ = false;
}

}  // namespace server
