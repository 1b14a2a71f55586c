#include "server/blocare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/depozite.h"

#include <QDateTime>
#include <QStringList>

#include <atomic>

namespace server {

namespace {

std::atomic<int> prag{PragBlocareImplicit};

// The owner of a lock row, or an empty text when the key is free.
QString proprietar(platform::db::Legatura &legatura, const QString &document)
{
    auto rs = legatura.Execute(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ?"), {document});
    if (rs->State() != platform::db::adStateOpen || rs->Eof())
        return {};
    return rs->Fields(0).Value().toString();
}

QVariant textSauNul(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

int pragBlocareSecunde()
{
    return prag.load();
}

void setPragBlocareSecunde(int secunde)
{
    prag.store(secunde > 0 ? secunde : PragBlocareImplicit);
}

bool calculatorActiv(platform::db::Legatura &legatura, const QString &calculator)
{
    // The oldest heartbeat that still counts, from the server's clock: the computers' own
    // clocks may disagree with it and with each other.
    const QString acum = legatura.Execute(QStringLiteral("SELECT GETUTCDATE()"))->Fields(0).Value().toString();
    // Read as the UTC time it is: read in local time, a reading in the hour the clocks skip in
    // spring was no time at all, and every lock check failed for that hour.
    QString iso = acum.trimmed();
    if (iso.size() > 10)
        iso[10] = QLatin1Char('T');
    const QDateTime ceasServer = QDateTime::fromString(iso + QLatin1Char('Z'), Qt::ISODate);
    if (!ceasServer.isValid())
        throw platform::Eroare(platform::err::TipNepotrivit,
                               QStringLiteral("Ora serverului nu se poate citi: %1").arg(acum), QStringLiteral("Blocare"));
    auto rs = legatura.Execute(QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = ? AND Data >= ?"),
                               {calculator, ceasServer.addSecs(-pragBlocareSecunde())});
    return rs->Fields(0).Value().toInt() > 0;
}

bool blocatDeUnCalculatorActiv(platform::db::Legatura &legatura, const QString &document)
{
    const QString detinator = proprietar(legatura, document);
    if (detinator.isEmpty())
        return false;
    if (calculatorActiv(legatura, detinator))
        return true;
    curataCalculatorul(legatura, detinator);
    return false;
}

void restituieMiscarileDeschise(platform::db::Legatura &legatura, const QString &calculator, const QString &document)
{
    // The rows of the computer, or of its one document: the same condition and values in every
    // statement below.
    const QString alDocumentului = document.isEmpty() ? QString() : QStringLiteral(" AND m.Document = ?");
    QVariantList ale{calculator};
    if (!document.isEmpty())
        ale << document;
    QList<int> depozite;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT DISTINCT m.Depozit FROM MiscariDeschise m"
                                                   " WHERE m.ComputerName = ?") + alDocumentului,
                                    ale);
         !rs->Eof(); rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    for (int depozit : depozite) {
        if (!depozitValid(depozit))
            continue;
        const QString stoc = numeTabelStocDepozit(depozit);
        QVariantList valori = ale;
        valori << depozit;
        valori += valori;
        // The moves made the rows, so every product recorded has one.
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = Stoc - (SELECT sum(m.Cantitate) FROM MiscariDeschise m"
                                        " WHERE m.ComputerName = ?%2 AND m.Depozit = ? AND m.Cod = %1.COD)"
                                        " WHERE COD IN (SELECT m.Cod FROM MiscariDeschise m"
                                        " WHERE m.ComputerName = ?%2 AND m.Depozit = ?)")
                             .arg(stoc, alDocumentului),
                         valori);
    }
    legatura.Execute(QStringLiteral("DELETE FROM MiscariDeschise WHERE ComputerName = ?") +
                         QString(alDocumentului).replace(QStringLiteral("m."), QString()),
                     ale);
}

void curataCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    restituieMiscarileDeschise(legatura, calculator);
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {calculator});
    legatura.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {calculator});
}

void curataMiscarileOrfane(platform::db::Legatura &legatura, const QString &calculator)
{
    QStringList calculatoare;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT DISTINCT m.ComputerName FROM MiscariDeschise m"
                                                   " WHERE m.ComputerName <> ? AND NOT EXISTS (SELECT 1 FROM Lockup k"
                                                   " WHERE k.Document = m.Document AND k.ComputerName = m.ComputerName)"),
                                    {calculator});
         !rs->Eof(); rs->MoveNext())
        calculatoare << rs->Fields(0).Value().toString();
    for (const QString &c : calculatoare)
        if (!calculatorActiv(legatura, c))
            curataCalculatorul(legatura, c);
}

void inregistreazaCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    legatura.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, GETUTCDATE())"
                                    " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data"),
                     {calculator});
}

RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator)
{
    curataMiscarileOrfane(legatura, calculator);
    const QString detinator = proprietar(legatura, document);
    if (detinator.isEmpty()) {
        legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, Tert, ComputerName)"
                                        " VALUES (?, ?, ?, ?)"),
                         {document, depozit, textSauNul(tert), calculator});
    } else if (detinator.compare(calculator, Qt::CaseInsensitive) == 0) {
        legatura.Execute(QStringLiteral("UPDATE Lockup SET DataBlocare = GETUTCDATE(), Tert = COALESCE(?, Tert)"
                                        " WHERE Document = ?"),
                         {textSauNul(tert), document});
    } else if (calculatorActiv(legatura, detinator)) {
        return RezultatBlocare::Ocupata;
    } else {
        curataCalculatorul(legatura, detinator);
        return RezultatBlocare::Expirata;
    }
    inregistreazaCalculatorul(legatura, calculator);
    return RezultatBlocare::Acordata;
}

}  // namespace server
