#include "server/provisioning.h"

#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/parole_pg.h"
#include "server/numeutilizator.h"
#include "server/roluri.h"
#include "server/schema.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

[[noreturn]] void refuza(const QString &descriere, int numar = platform::err::ArgumentGresit)
{
    throw platform::Eroare(numar, descriere, QStringLiteral("server"));
}

void verificaNumeSocietate(const QString &societate)
{
    if (!numeSocietateValid(societate))
        refuza(QStringLiteral("Numele scurt al societatii poate contine doar litere, cifre si \"_\": '%1'")
                   .arg(societate));
}

// The catalogue of an initialised folder; a clear answer when the folder was never set up.
std::unique_ptr<ConexiuneFisier> deschideCatalog(const QString &dir)
{
    const QString cale = caleCatalog(dir);
    if (!bazaExista(cale))
        refuza(QStringLiteral("Serverul nu este initializat (lipseste %1); rulati mai intai: velmora-server init %2")
                   .arg(cale, dir),
               platform::err::EroareConectare);
    return std::make_unique<ConexiuneFisier>(cale);
}

// `apoi` runs last in the schema's transaction, on the new database's connection.
void creeazaFisierSocietate(const QString &cale, const std::function<void(const QSqlDatabase &)> &apoi = {})
{
    ConexiuneFisier soc(cale, ConexiuneFisier::Mod::Creeaza);
    // Several processes share the file: readers do not wait for the writer in WAL mode. The
    // setting is kept in the file.
    if (!estePostgres(soc.db()))
        executa(soc.db(), QStringLiteral("PRAGMA journal_mode = WAL"));
    creeazaSchemaSocietate(soc.db(), apoi ? std::function<void()>([&] { apoi(soc.db()); }) : std::function<void()>());
    optimizeaza(soc.db());
}

// A validation's statements, on the company-year's connection and in its transaction.
void executaValidarea(const QSqlDatabase &societate, const QList<InstructiuneValidare> &instructiuni)
{
    for (const InstructiuneValidare &i : instructiuni)
        executa(societate, i.sql, i.valori);
}

// A period's stored date when it is `data` or after it: the period is closed that far already,
// and a validation never moves it back.
QDate dataAjunsa(const QVariant &stocata, const QDate &data)
{
    const QDate d = QDate::fromString(stocata.toString().left(10), Qt::ISODate);
    return d.isValid() && d >= data ? d : QDate();
}

}  // namespace

QString caleCatalog(const QString &dir)
{
    return adresaBaza(dir, QLatin1String(NumeCatalog));
}

QString caleBazaSocietate(const QString &dir, const QString &societate, int exercitiu)
{
    verificaNumeSocietate(societate);
    return adresaBaza(dir, QStringLiteral("%1_%2").arg(societate).arg(exercitiu));
}

bool numeSocietateValid(const QString &societate)
{
    // Anchored on the whole text: a plain "$" would also match before a final newline.
    static const QRegularExpression regula(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+")));
    return regula.match(societate).hasMatch();
}

void protejeazaFolderServer(const QString &dir)
{
    // A PostgreSQL server's own roles and pg_hba decide who reads it.
    if (esteServerPostgres(dir))
        return;
    const QByteArray folder = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        refuza(QStringLiteral("Directorul serverului nu exista: %1").arg(dir), platform::err::EroareConectare);
    if (::chmod(folder.constData(), S_ISGID | 0770) != 0)
        refuza(QStringLiteral("Drepturile directorului serverului nu pot fi schimbate: %1").arg(dir),
               platform::err::EroareConectare);
    const QStringList fisiere = QDir(dir).entryList(
        {QStringLiteral("*.sqlite"), QStringLiteral("*.sqlite-wal"), QStringLiteral("*.sqlite-shm")}, QDir::Files);
    for (const QString &nume : fisiere) {
        const QByteArray cale = QFile::encodeName(QDir(dir).filePath(nume));
        // The group may fail to change for a user outside it; the mode alone still shuts others out.
        [[maybe_unused]] const int grup = ::chown(cale.constData(), uid_t(-1), st.st_gid);
        if (::chmod(cale.constData(), 0660) != 0)
            refuza(QStringLiteral("Drepturile fisierului %1 nu pot fi schimbate").arg(QString::fromLocal8Bit(cale)),
                   platform::err::EroareConectare);
    }
}

namespace {

// init without giving the client roles their rights again.
void initCatalog(const QString &dir)
{
    if (!esteServerPostgres(dir) && !QDir().mkpath(dir))
        refuza(QStringLiteral("Directorul serverului nu poate fi creat: %1").arg(dir), platform::err::EroareConectare);
    ConexiuneFisier cat(caleCatalog(dir), ConexiuneFisier::Mod::Creeaza);
    if (versiuneSchema(cat.db()) > VersiuneSchemaCatalog)
        refuza(QStringLiteral("Catalogul %1 a fost creat de o versiune mai noua a programului").arg(cat.cale()),
               platform::err::EroareConectare);
    // In WAL mode the tool can write the catalogue while clients, which attach it read-only,
    // are inside their own transactions.
    if (!estePostgres(cat.db()))
        executa(cat.db(), QStringLiteral("PRAGMA journal_mode = WAL"));
    creeazaSchemaCatalog(cat.db());
}

}  // namespace

void initServer(const QString &dir)
{
    initCatalog(dir);
    // A table a newer version adds is the client roles' as the others are.
    reaplicaRolurileClient(dir);
}

QStringList actualizeazaSocietatile(const QString &dir)
{
    struct Societate {
        QString nume;
        int exercitiu;
        int id;
    };
    QList<Societate> societati;
    auto cat = deschideCatalog(dir);
    {
        QSqlQuery q = executa(cat->db(), QStringLiteral("SELECT Societate, Exercitiu, ID FROM Societati ORDER BY ID"));
        while (q.next())
            societati.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
    }
    QStringList fisiere;
    for (const Societate &s : societati) {
        const QString cale = caleBazaSocietate(dir, s.nume, s.exercitiu);
        if (!bazaExista(cale))
            continue;
        {
            ConexiuneFisier soc(cale);
            creeazaSchemaSocietate(soc.db());
        }
        // A company-year made before its closed periods were kept in it learns them here.
        copiazaDateValidare(dir, cat->db(), s.id);
        fisiere << cale;
    }
    return fisiere;
}

int addCompany(const QString &dir, const QString &shortName, int year, const QString &method,
               const DateSocietate &date)
{
    const QString metoda = method.trimmed().toUpper();
    verificaNumeSocietate(shortName);
    if (year < 1900 || year > 9999)
        refuza(QStringLiteral("Exercitiu invalid: %1").arg(year));
    if (metoda != QLatin1String("FIFO") && metoda != QLatin1String("LIFO") && metoda != QLatin1String("CUMP"))
        refuza(QStringLiteral("Modalitatea de calcul trebuie sa fie FIFO, LIFO sau CUMP: '%1'").arg(method));

    initCatalog(dir);
    auto cat = deschideCatalog(dir);
    const QString cauta = QStringLiteral("SELECT ID FROM %1Societati WHERE Societate = ? AND Exercitiu = ?");
    const auto refuzaExistenta = [&] {
        refuza(QStringLiteral("Societatea %1 are deja exercitiul %2").arg(shortName).arg(year),
               platform::err::IncalcareIntegritate);
    };
    if (valoareScalara(cat->db(), cauta.arg(QString()), {shortName, year}).isValid())
        refuzaExistenta();

    // A database without a catalogue row is left over from elsewhere; it may hold data, so it is
    // never overwritten.
    const QString cale = caleBazaSocietate(dir, shortName, year);
    if (bazaExista(cale))
        refuza(QStringLiteral("Fisierul %1 exista deja").arg(cale), platform::err::IncalcareIntegritate);

    // The catalogue row and the database come together: a failure on either side undoes both. No
    // transaction stays open on one connection while another writes: on a server the row is
    // written on the new schema's connection, in its transaction; a folder's catalogue, a file of
    // its own, takes the row once the new file is made.
    const auto scrieRandul = [&](const QSqlDatabase &db, const QString &catalog) {
        if (valoareScalara(db, cauta.arg(catalog), {shortName, year}).isValid())
            refuzaExistenta();
        return valoareScalara(db,
                              QStringLiteral("INSERT INTO %1Societati (Societate, Exercitiu, ModalitateCalcul, DenumireS,"
                                             " Adresa, Orasul, Judetul, CodFiscal, J, Banca, ContBanca, Alcool, Cafea,"
                                             " Tigari) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID")
                                  .arg(catalog),
                              {shortName, year, metoda, date.DenumireS, date.Adresa, date.Orasul, date.Judetul,
                               date.CodFiscal, date.J, date.Banca, date.ContBanca, date.Alcool, date.Cafea, date.Tigari})
            .toInt();
    };
    int id = 0;
    try {
        if (esteServerPostgres(dir)) {
            creeazaFisierSocietate(cale, [&](const QSqlDatabase &soc) {
                id = scrieRandul(soc, QLatin1String(platform::db::pg::kSchemaCatalog) + QLatin1Char('.'));
            });
        } else {
            creeazaFisierSocietate(cale);
            TranzactieScriere t(cat->db());
            id = scrieRandul(cat->db(), QString());
            t.commit();
        }
    } catch (...) {
        // The database goes unless the catalogue names it: then it is another run's, made for the
        // same company-year at the same moment, whose row was written first.
        bool alAltuia = true;
        try {
            alAltuia = valoareScalara(cat->db(), cauta.arg(QString()), {shortName, year}).isValid();
        } catch (...) {
        }
        if (!alAltuia)
            stergeBaza(cale);
        throw;
    }
    // The client roles' default rights cover the new tables; what they may only read is taken
    // back here.
    reaplicaRolurileClient(dir);
    return id;
}

QStringList maintainServer(const QString &dir)
{
    initCatalog(dir);
    const QStringList fisiere = actualizeazaSocietatile(dir);
    for (const QString &cale : fisiere) {
        ConexiuneFisier soc(cale);
        optimizeaza(soc.db());
    }
    optimizeaza(deschideCatalog(dir)->db());
    reaplicaRolurileClient(dir);
    return fisiere;
}

namespace {

// The company exists and has no user of that name in any letters: the login compares names so,
// in every alphabet.
void verificaLoculUtilizatorului(const QSqlDatabase &catalog, int companyId, const QString &utilizator)
{
    if (!valoareScalara(catalog, QStringLiteral("SELECT ID FROM Societati WHERE ID = ?"), {companyId}).isValid())
        refuza(QStringLiteral("Societatea cu Id %1 nu exista").arg(companyId));
    QStringList existenti;
    QSqlQuery numeExistente = executa(catalog, QStringLiteral("SELECT UserName FROM Useri WHERE IdSocietate = ?"), {companyId});
    while (numeExistente.next())
        existenti << numeExistente.value(0).toString();
    if (numeStocat(existenti, utilizator))
        refuza(QStringLiteral("Utilizatorul %1 exista deja la societatea %2").arg(utilizator).arg(companyId),
               platform::err::IncalcareIntegritate);
}

}  // namespace

void verificaUtilizatorNou(const QString &dir, int companyId, const QString &userName)
{
    const QString utilizator = userName.trimmed();
    verificaNumeNou(utilizator);
    verificaLoculUtilizatorului(deschideCatalog(dir)->db(), companyId, utilizator);
}

int addUser(const QString &dir, int companyId, const QString &userName, QByteArray &password, const QString &nume,
            const QString &prenume, const QString &cnp, bool administrator)
{
    const QString utilizator = userName.trimmed();
    try {
        verificaNumeNou(utilizator);
    } catch (...) {
        stergeParola(password);
        throw;
    }
    verificaParolaNoua(password);

    // Hashing takes a noticeable moment; it is done before the catalogue is locked.
    const QString hash = hashDeScris(esteServerPostgres(dir), password);

    auto cat = deschideCatalog(dir);
    TranzactieScriere t(cat->db());
    // Checked again under the catalogue's lock: another add-user may have taken the name meanwhile.
    verificaLoculUtilizatorului(cat->db(), companyId, utilizator);
    const HashInInstructiune h = hashInInstructiune(cat->db(), hash);
    const int id = valoareScalara(cat->db(),
                            QStringLiteral("INSERT INTO Useri (UserName, Password, IdSocietate, nume, prenume, cnp,"
                                           " Administrator) VALUES (?, %1, ?, ?, ?, ?, ?) RETURNING Id")
                                .arg(h.expresie),
                            {utilizator, h.valoare, companyId, nume, prenume, cnp, administrator ? 1 : 0})
                       .toInt();
    t.commit();
    return id;
}

void grantRight(const QString &dir, int userId, const QString &cod, const QString &tip, bool permis)
{
    const QString codOptiune = cod.trimmed();
    const QString litera = tip.trimmed().toUpper();
    if (codOptiune.isEmpty())
        refuza(QStringLiteral("Codul optiunii lipseste"));
    static const QStringList litere{QStringLiteral("B"), QStringLiteral("V"), QStringLiteral("A"),
                                    QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("*")};
    if (!litere.contains(litera))
        refuza(QStringLiteral("Tipul dreptului trebuie sa fie B, V, A, M, S sau *: '%1'").arg(tip));

    // The user and its company-year come from the catalogue; the right is kept in that
    // company-year's own file, where Vezi reads it.
    QVariant societate;
    QString caleBaza;
    {
        auto cat = deschideCatalog(dir);
        QSqlQuery q = executa(cat->db(),
                              QStringLiteral("SELECT u.IdSocietate, s.Societate, s.Exercitiu FROM Useri u"
                                             " JOIN Societati s ON s.ID = u.IdSocietate WHERE u.Id = ?"),
                              {userId});
        if (!q.next())
            refuza(QStringLiteral("Utilizatorul cu Id %1 nu exista").arg(userId));
        societate = q.value(0);
        caleBaza = caleBazaSocietate(dir, q.value(1).toString(), q.value(2).toInt());
    }
    ConexiuneFisier soc(caleBaza);
    TranzactieScriere t(soc.db());
    const QVariantList cheie{userId, societate, codOptiune, litera};
    executa(soc.db(),
            QStringLiteral("DELETE FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ? AND Cod = ? AND Tip = ?"),
            cheie);
    executa(soc.db(),
            QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis) VALUES (?, ?, ?, ?, ?)"),
            cheie + QVariantList{permis ? 1 : 0});
    t.commit();
}

QDate setValidationDate(const QString &dir, int companyId, const QString &column, const QString &date, int depot)
{
    const bool societate = estePerioadaSocietate(column);
    if (!societate && !estePerioadaDepozit(column))
        refuza(QStringLiteral("Coloana trebuie sa fie Plati, Incasari, JC, JV, OD, Clienti, Furnizori sau Altele: '%1'")
                   .arg(column));
    if (!societate && depot <= 0)
        refuza(QStringLiteral("Coloana %1 cere numarul depozitului").arg(column));
    if (societate && depot != 0)
        refuza(QStringLiteral("Coloana %1 nu are depozit").arg(column));
    const QDate data = QDate::fromString(date, Qt::ISODate);
    if (!data.isValid() || date.size() != 10)
        refuza(QStringLiteral("Data trebuie scrisa yyyy-mm-dd: '%1'").arg(date));
    const QList<InstructiuneValidare> inchidere = inchiderePerioada(column, data, depot);

    // The catalogue is only read here, in no transaction: the writes below take the company-year's
    // rows first and the catalogue's row last, in the order the program's "validare" takes them,
    // so the two never wait on each other.
    auto cat = deschideCatalog(dir);
    QString cale;
    QVariant stocata;
    {
        // The column is one of the eight names above, never the argument's text.
        QSqlQuery q = executa(cat->db(), QStringLiteral("SELECT Societate, Exercitiu%1 FROM Societati WHERE ID = ?")
                                             .arg(societate ? QStringLiteral(", ") + column : QString()),
                              {companyId});
        if (!q.next())
            refuza(QStringLiteral("Societatea cu Id %1 nu exista").arg(companyId));
        cale = caleBazaSocietate(dir, q.value(0).toString(), q.value(1).toInt());
        if (societate)
            stocata = q.value(2);
    }
    if (!societate) {
        // A depot's date lives in the company-year alone.
        if (!bazaExista(cale))
            refuza(QStringLiteral("Societatea cu Id %1 nu exista").arg(companyId));
        ConexiuneFisier soc(cale);
        TranzactieScriere t(soc.db());
        QSqlQuery d = executa(soc.db(), QStringLiteral("SELECT %1 FROM Depozite WHERE Depozit = ?").arg(column), {depot});
        if (!d.next())
            refuza(QStringLiteral("Depozitul %1 nu exista").arg(depot));
        const QDate deja = dataAjunsa(d.value(0), data);
        if (deja.isValid())
            return deja;
        executaValidarea(soc.db(), inchidere);
        t.commit();
        return {};
    }
    if (const QDate deja = dataAjunsa(stocata, data); deja.isValid())
        return deja;
    const QString mutaCatalogul = QStringLiteral("UPDATE %1Societati SET %2 = ? WHERE ID = ? AND (%2 IS NULL OR %2 < ?)");
    const QVariantList valori{data.toString(Qt::ISODate), companyId, data.toString(Qt::ISODate)};
    if (esteServerPostgres(dir)) {
        // One server database: the catalogue's row is written on the company-year's connection,
        // in its transaction, after its rows, and read again under its lock for the decision.
        if (!bazaExista(cale)) {
            TranzactieScriere t(cat->db());
            executa(cat->db(), mutaCatalogul.arg(QString(), column), valori);
            t.commit();
            return {};
        }
        ConexiuneFisier soc(cale);
        TranzactieScriere t(soc.db());
        executaValidarea(soc.db(), inchidere);
        const QString catalog = QLatin1String(platform::db::pg::kSchemaCatalog) + QLatin1Char('.');
        QSqlQuery s = executa(soc.db(), QStringLiteral("SELECT %1 FROM %2Societati WHERE ID = ? FOR UPDATE").arg(column, catalog),
                              {companyId});
        if (!s.next())
            refuza(QStringLiteral("Societatea cu Id %1 nu exista").arg(companyId));
        if (const QDate deja = dataAjunsa(s.value(0), data); deja.isValid())
            return deja;
        executa(soc.db(), mutaCatalogul.arg(catalog, column), valori);
        t.commit();
        return {};
    }
    // A folder's catalogue is a file of its own: the company-year's transaction ends before the
    // catalogue's begins, so the tool never holds one file while it waits for the other. Both
    // dates move forward only; a run stopped between the two is completed by running it again.
    if (bazaExista(cale)) {
        ConexiuneFisier soc(cale);
        TranzactieScriere t(soc.db());
        executaValidarea(soc.db(), inchidere);
        t.commit();
    }
    TranzactieScriere t(cat->db());
    executa(cat->db(), mutaCatalogul.arg(QString(), column), valori);
    t.commit();
    return {};
}

void copiazaDateValidare(const QString &dir, const QSqlDatabase &catalog, int companyId)
{
    QSqlQuery q = executa(catalog,
                          QStringLiteral("SELECT Societate, Exercitiu, Plati, Incasari, JC, JV, OD FROM Societati WHERE ID = ?"),
                          {companyId});
    if (!q.next())
        return;
    const QString cale = caleBazaSocietate(dir, q.value(0).toString(), q.value(1).toInt());
    if (!bazaExista(cale))
        return;
    QVariantList date;
    for (int i = 2; i < 7; ++i)
        date << (q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toString().left(10)));
    ConexiuneFisier soc(cale);
    TranzactieScriere t(soc.db());
    schema::scrieDateValidare(soc.db(), date);
    t.commit();
}

}  // namespace server
