/*
 * Carries out administration commands on the server's catalogue and on the company-year databases
 * it lists. Each command opens its own connections, and catalog refuses a server that was not
 * initialized. Changes run in transactions that take effect at commit, so a refusal thrown before
 * it leaves that database as it was. clearLocks walks the text lines of listCompanies, so their
 * column order matters to it as well as to the reader.
 */
#include "server/administrare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/blocare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/parole_pg.h"
#include "server/provisioning.h"

#include <QSqlQuery>

namespace server {

namespace {

[[noreturn]] void refuza(const QString &descriere)
{
    throw platform::Eroare(platform::err::ArgumentGresit, descriere, QStringLiteral("server"));
}

[[noreturn]] void refuzaUtilizatorNecunoscut(int userId)
{
    refuza(QStringLiteral("Utilizatorul cu Id %1 nu exista").arg(userId));
}

std::unique_ptr<ConexiuneFisier> catalog(const QString &dir)
{
    if (!bazaExista(caleCatalog(dir)))
        refuza(QStringLiteral("Serverul nu este initializat; rulati mai intai: velmora-server init DIR"));
    return std::make_unique<ConexiuneFisier>(caleCatalog(dir));
}

QStringList linii(const QSqlDatabase &db, const QString &sql, int coloane)
{
    QStringList rezultat;
    for (QSqlQuery q = executa(db, sql); q.next();) {
        QStringList campuri;
        for (int i = 0; i < coloane; ++i)
            campuri << q.value(i).toString();
        rezultat << campuri.join(QLatin1Char('\t'));
    }
    return rezultat;
}

}  // namespace

QStringList listCompanies(const QString &dir)
{
    // The temporary connection lives until the end of the full expression, so it stays open while
    // linii reads the rows. clearLocks takes the name and the year from columns 1 and 2.
    return linii(catalog(dir)->db(), QStringLiteral("SELECT ID, Societate, Exercitiu, ModalitateCalcul FROM Societati ORDER BY ID"), 4);
}

QStringList listUsers(const QString &dir)
{
    return linii(catalog(dir)->db(),
                 QStringLiteral("SELECT Id, IdSocietate, UserName, Administrator FROM Useri ORDER BY Id"), 4);
}

void verificaUtilizatorExista(const QString &dir, int userId)
{
    if (!valoareScalara(catalog(dir)->db(), QStringLiteral("SELECT Id FROM Useri WHERE Id = ?"), {userId}).isValid())
        refuzaUtilizatorNecunoscut(userId);
}

void resetPassword(const QString &dir, int userId, QByteArray &password)
{
    // The password is checked before the catalogue is opened, so an unacceptable one costs no
    // write transaction.
    verificaParolaNoua(password);
    const QString hash = hashDeScris(esteServerPostgres(dir), password);
    auto cat = catalog(dir);
    TranzactieScriere t(cat->db());
    // The hash comes as an SQL expression and the value bound into it. The expression stands
    // before the WHERE, so its value is bound ahead of the user id.
    const HashInInstructiune h = hashInInstructiune(cat->db(), hash);
    QSqlQuery q = executa(cat->db(), QStringLiteral("UPDATE Useri SET Password = %1 WHERE Id = ?").arg(h.expresie),
                          {h.valoare, userId});
    if (q.numRowsAffected() != 1)
        refuzaUtilizatorNecunoscut(userId);
    t.commit();
}

void removeUser(const QString &dir, int userId)
{
    auto cat = catalog(dir);
    // The inner join also refuses a user whose company row is gone, with the same message as for
    // an unknown id.
    QSqlQuery q = executa(cat->db(),
                          QStringLiteral("SELECT u.IdSocietate, s.Societate, s.Exercitiu FROM Useri u"
                                         " JOIN Societati s ON s.ID = u.IdSocietate WHERE u.Id = ?"),
                          {userId});
    if (!q.next())
        refuzaUtilizatorNecunoscut(userId);
    const QString cale = caleBazaSocietate(dir, q.value(1).toString(), q.value(2).toInt());
    // A company-year without its database has no rights to delete; the user still leaves the
    // catalogue.
    if (bazaExista(cale)) {
        ConexiuneFisier soc(cale);
        TranzactieScriere t(soc.db());
        executa(soc.db(), QStringLiteral("DELETE FROM Drepturi WHERE IdUtilizator = ?"), {userId});
        // The two databases commit separately, rights first. If the second step fails, the user is
        // still listed and the command can be run again to finish.
        t.commit();
    }
    TranzactieScriere t(cat->db());
    executa(cat->db(), QStringLiteral("DELETE FROM Useri WHERE Id = ?"), {userId});
    t.commit();
}

QStringList clearLocks(const QString &dir, const QString &computer)
{
    const QString calculator = computer.trimmed();
    if (calculator.isEmpty())
        refuza(QStringLiteral("Numele calculatorului nu poate fi gol"));
    QStringList baze;
    for (const QString &linie : listCompanies(dir)) {
        const QStringList c = linie.split(QLatin1Char('\t'));
        // The database name is company and year, as in "Demo_2024"; anulBazei reads the year back
        // from that ending.
        const QString nume = c.at(1) + QLatin1Char('_') + c.at(2);
        if (!bazaExista(caleBazaSocietate(dir, c.at(1), c.at(2).toInt())))
            continue;
        platform::db::Legatura legatura;
        legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=%2").arg(dir, nume));
        platform::db::Tranzactie t(legatura);
        // Counted before the clearing, which removes the rows that tell whether the computer was
        // here. The name is bound once for each of the three tables.
        const bool are =
            legatura.Execute(QStringLiteral("SELECT (SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?)"
                                            " + (SELECT COUNT(*) FROM Crashed WHERE ComputerName = ?)"
                                            " + (SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?)"),
                             {calculator, calculator, calculator})
                ->Fields(0)
                .Value()
                .toInt() > 0;
        if (are)
            curataCalculatorul(legatura, calculator);
        t.commit();
        // Reported only once its commit succeeded. Each company-year has its own transaction, so a
        // failure in a later one does not undo those already done.
        if (are)
            baze << nume;
    }
    return baze;
}

}  // namespace server
