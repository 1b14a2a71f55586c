#include "server/parole.h"

#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/dovada_login.h"
#include "server/executie.h"
#include "server/numeutilizator.h"

#include <QRegularExpression>

#include <sodium.h>

#include <cstring>

namespace server {

namespace {

void asiguraSodium()
{
    // sodium_init is safe to call more than once, but once is enough; a failure means the
    // library cannot give random salts, and nothing may be hashed then.
    static const int rezultat = sodium_init();
    if (rezultat < 0)
        throw platform::Eroare(platform::err::EroareSql, QStringLiteral("Biblioteca libsodium nu poate fi initializata"),
                               QStringLiteral("server"));
}

// The hash of a random password nobody knows, made with the same parameters as real hashes,
// verified when the user does not exist so that both answers take the same time.
constexpr char HashFictiv[] =
    "$argon2id$v=19$m=65536,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA$rok4EDm2moLbwiPmLEkW5DY/ZNVF+PAwtcUTpOYyJUA";

bool verificaHash(const QByteArray &hash, const QByteArray &parola)
{
    verificaParolaStocata(QString::fromLatin1(hash), FormaStocata::HashComplet);
    // libsodium reads the hash as a C string of at most crypto_pwhash_STRBYTES bytes; anything
    // longer is not one of ours.
    char sir[crypto_pwhash_STRBYTES] = {};
    if (hash.size() >= static_cast<qsizetype>(sizeof sir))
        return false;
    std::memcpy(sir, hash.constData(), static_cast<size_t>(hash.size()));
    return crypto_pwhash_str_verify(sir, parola.constData(), static_cast<unsigned long long>(parola.size())) == 0;
}

// A stored value the login cannot use: the user is told why, and how it is mended.
[[noreturn]] void refuzaParolaStocata(const QString &cauza)
{
    throw platform::Eroare(platform::err::EroareSql,
                           QStringLiteral("Parola utilizatorului este pastrata pe server %1. Administratorul serverului "
                                          "trebuie sa o schimbe: velmora-server reset-password.")
                               .arg(cauza),
                           QStringLiteral("server"));
}

}  // namespace

void stergeParola(QByteArray &parola)
{
    if (!parola.isEmpty())
        sodium_memzero(parola.data(), static_cast<size_t>(parola.size()));
    parola.clear();
}

void verificaParolaNoua(QByteArray &parola)
{
    const auto refuza = [&parola](const QString &text) {
        stergeParola(parola);
        throw platform::Eroare(platform::err::ArgumentGresit, text, QStringLiteral("server"));
    };
    if (parola.isEmpty())
        refuza(QStringLiteral("Parola nu poate fi goala"));
    if (parola.size() > LungimeMaximaParola)
        refuza(QStringLiteral("Parola este prea lunga (cel mult %1 octeti)").arg(LungimeMaximaParola));
    if (parola.contains('\0'))
        refuza(QStringLiteral("Parola nu poate contine caracterul NUL"));
}

void verificaCostul(const QString &hashSauSetare)
{
    static const QRegularExpression bcrypt(QStringLiteral("^\\$2[aby]\\$([0-9]{2})\\$"));
    static const QRegularExpression argon2id(QStringLiteral("^\\$argon2id\\$v=[0-9]+\\$m=([0-9]+),t=([0-9]+),p=[0-9]+\\$"));
    constexpr int CostBcryptMaxim = 14;
    constexpr quint64 TreceriMaxime = 4;
    constexpr quint64 MemorieMaximaKib = 1024 * 1024;
    bool inLimite = true;
    QString forma;   // what the message names: the setting's algorithm and cost
    if (const QRegularExpressionMatch m = bcrypt.match(hashSauSetare); m.hasMatch()) {
        const int cost = m.captured(1).toInt();
        inLimite = cost >= 4 && cost <= CostBcryptMaxim;
        forma = m.captured(0).chopped(1);
    } else if (const QRegularExpressionMatch a = argon2id.match(hashSauSetare); a.hasMatch()) {
        forma = a.captured(0).chopped(1);
        bool ok1 = false, ok2 = false;
        const quint64 memorie = a.captured(1).toULongLong(&ok1);
        const quint64 treceri = a.captured(2).toULongLong(&ok2);
        inLimite = ok1 && ok2 && treceri >= 1 && treceri <= TreceriMaxime && memorie >= 8 &&
                   memorie <= MemorieMaximaKib;
    }
    if (!inLimite)
        refuzaParolaStocata(QStringLiteral("cu un cost pe care programul nu il accepta (%1)").arg(forma));
}

const QRegularExpression &formaSetareBcrypt()
{
    static const QRegularExpression forma(QStringLiteral("^\\$2[aby]\\$[0-9]{2}\\$[./A-Za-z0-9]{22}$"));
    return forma;
}

const QRegularExpression &formaSetareArgon2id()
{
    static const QRegularExpression forma(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1\\$([A-Za-z0-9+/]{22})$"));
    return forma;
}

void verificaParolaStocata(const QString &valoare, FormaStocata forma)
{
    verificaCostul(valoare);
    bool citibila = false;
    if (forma == FormaStocata::Setare) {
        citibila = formaSetareBcrypt().match(valoare).hasMatch() || formaSetareArgon2id().match(valoare).hasMatch();
    } else {
        // libsodium's string: the setting, '$' and the 32-byte hash in 43 base64 characters.
        const qsizetype dolar = valoare.lastIndexOf(QLatin1Char('$'));
        static const QRegularExpression hash(QStringLiteral("^[A-Za-z0-9+/]{43}$"));
        citibila = dolar > 0 && formaSetareArgon2id().match(valoare.left(dolar)).hasMatch() &&
                   hash.match(valoare.mid(dolar + 1)).hasMatch();
    }
    // Nothing of the value itself is shown. A server hands out an empty setting for any value it
    // cannot read itself, so the message is one for every such value.
    if (!citibila)
        refuzaParolaStocata(QStringLiteral("intr-o forma pe care programul nu o poate citi"));
}

QString hashPassword(QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    asiguraSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, parola.constData(), static_cast<unsigned long long>(parola.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw platform::Eroare(platform::err::EroareSql,
                               QStringLiteral("Parola nu poate fi criptata (memorie insuficienta)"),
                               QStringLiteral("server"));
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &hash, QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    asiguraSodium();
    return verificaHash(hash.toLatin1(), parola);
}

std::optional<UtilizatorAutentificat> alegeUtilizator(const QList<RandUtilizator> &toate, const QString &userName,
                                                      QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    asiguraSodium();
    // A name add-user would refuse is nobody's.
    if (motivNumeRefuzat(userName))
        return std::nullopt;
    QList<RandUtilizator> randuri;
    for (const RandUtilizator &rand : toate)
        if (acelasiNume(rand.userName, userName))
            randuri.append(rand);
    if (randuri.isEmpty()) {
        verificaHash(QByteArray(HashFictiv), parola);
        return std::nullopt;
    }
    std::optional<UtilizatorAutentificat> gasit;
    int potriviri = 0;
    for (const RandUtilizator &rand : randuri) {
        if (!verificaHash(rand.hash.toLatin1(), parola))
            continue;
        ++potriviri;
        gasit = UtilizatorAutentificat{rand.Id, rand.nume, rand.prenume, rand.cnp};
    }
    if (potriviri != 1)
        return std::nullopt;
    return gasit;
}

std::optional<UtilizatorAutentificat> verifyLogin(const QSqlDatabase &catalog, const QString &userName,
                                                  int companyId, QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    if (estePostgres(catalog)) {
        // The server checks a proof made here; the password itself never leaves this computer.
        return autentificaPrinProvocare(randuriPe(catalog), userName, companyId, parola);
    }
    QSqlQuery q = executa(catalog,
                          QStringLiteral("SELECT Id, Password, nume, prenume, cnp, UserName FROM Useri"
                                         " WHERE IdSocietate = ?"),
                          {companyId});
    QList<RandUtilizator> randuri;
    while (q.next())
        randuri.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return alegeUtilizator(randuri, userName, parola);
}

}  // namespace server
