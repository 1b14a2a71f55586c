#include "server/blocare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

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
    auto rs = legatura.Execute(QStringLiteral("SELECT COUNT(*) FROM Crashed"
                                              " WHERE ComputerName = ? AND Data >= datetime('now', ?)"),
                               {calculator, QStringLiteral("-%1 seconds").arg(pragBlocareSecunde())});
    return rs->Fields(0).Value().toInt() > 0;
}

void curataCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {calculator});
    legatura.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {calculator});
}

void inregistreazaCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    legatura.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, datetime('now'))"
                                    " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data"),
                     {calculator});
}

RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator)
{
    const QString detinator = proprietar(legatura, document);
    if (detinator.isEmpty()) {
        legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, Tert, ComputerName)"
                                        " VALUES (?, ?, ?, ?)"),
                         {document, depozit, textSauNul(tert), calculator});
    } else if (detinator.compare(calculator, Qt::CaseInsensitive) == 0) {
        legatura.Execute(QStringLiteral("UPDATE Lockup SET DataBlocare = datetime('now'), Tert = COALESCE(?, Tert)"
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
