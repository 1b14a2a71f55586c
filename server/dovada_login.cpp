#include "server/dovada_login.h"

#include "platform/os/eroare.h"
#include "server/executie.h"
#include "server/numeutilizator.h"
#include "server/parole_pg.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <crypt.h>
#include <sodium.h>

#include <cstring>
#include <memory>

namespace server {

namespace {

// crypt_r's working area holds state derived from the password: wiped before it is freed.
struct ZonaCrypt {
    std::unique_ptr<crypt_data> date = std::make_unique<crypt_data>();
    ZonaCrypt() { std::memset(date.get(), 0, sizeof(crypt_data)); }
    ~ZonaCrypt() { sodium_memzero(date.get(), sizeof(crypt_data)); }
    ZonaCrypt(const ZonaCrypt &) = delete;
    ZonaCrypt &operator=(const ZonaCrypt &) = delete;
};

// crypt_r answers a setting it cannot use with a string that starts with '*'. It reads the
// password as a C string, and bcrypt no further than 72 bytes: a password it would not read
// whole is no user's (velmora-server keeps none), and gives no hash.
std::optional<QByteArray> bcrypt(const QByteArray &setare, const QByteArray &parola)
{
    if (parola.size() > LungimeMaximaParola || parola.contains('\0'))
        return std::nullopt;
    ZonaCrypt zona;
    const char *hash = crypt_r(parola.constData(), setare.constData(), zona.date.get());
    if (!hash || hash[0] != '$')
        return std::nullopt;
    return QByteArray(hash);
}

// "$argon2id$v=19$m=M,t=T,p=1$SALT": libsodium keeps only p=1, a 16-byte salt, memory in KiB.
std::optional<QByteArray> argon2id(const QString &setare, const QByteArray &parola)
{
    const QRegularExpressionMatch m = formaSetareArgon2id().match(setare);
    if (!m.hasMatch())
        return std::nullopt;
    const unsigned long long memorieKib = m.captured(1).toULongLong();
    const unsigned long long treceri = m.captured(2).toULongLong();
    const QByteArray sare64 = m.captured(3).toLatin1();
    unsigned char sare[crypto_pwhash_SALTBYTES];
    size_t lungime = 0;
    if (sodium_base642bin(sare, sizeof sare, sare64.constData(), static_cast<size_t>(sare64.size()), nullptr, &lungime,
                          nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        lungime != sizeof sare)
        return std::nullopt;
    // libsodium's strings carry a 32-byte hash.
    unsigned char hash[32];
    if (crypto_pwhash(hash, sizeof hash, parola.constData(), static_cast<unsigned long long>(parola.size()), sare,
                      treceri, static_cast<size_t>(memorieKib * 1024U), crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    char hash64[sodium_base64_ENCODED_LEN(sizeof hash, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(hash64, sizeof hash64, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    sodium_memzero(hash, sizeof hash);
    QByteArray rezultat = setare.toLatin1() + '$' + QByteArray(hash64);
    sodium_memzero(hash64, sizeof hash64);
    return rezultat;
}

// A new bcrypt setting at CostBcrypt, salted from the system's random source.
std::optional<QByteArray> setareBcryptNoua()
{
    char setare[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", CostBcrypt, nullptr, 0, setare, sizeof setare))
        return std::nullopt;
    return QByteArray(setare);
}

QByteArray cheieClient(const QByteArray &hash)
{
    return QMessageAuthenticationCode::hash(QByteArrayLiteral("Client Key"), hash, QCryptographicHash::Sha256);
}

QByteArray cheieStocata(const QByteArray &cheieClient)
{
    return QCryptographicHash::hash(cheieClient, QCryptographicHash::Sha256);
}

// Byte by byte; both are SHA-256 digests, of the same length.
QByteArray xorOcteti(const QByteArray &a, const QByteArray &b)
{
    QByteArray r(a.size(), '\0');
    for (qsizetype i = 0; i < a.size(); ++i)
        r[i] = static_cast<char>(a.at(i) ^ b.at(i));
    return r;
}

// The ClientKey is as good as the hash for logging in: wiped once used.
struct CheieClientTemporara {
    QByteArray cheie;
    explicit CheieClientTemporara(const QByteArray &hash) : cheie(cheieClient(hash)) {}
    ~CheieClientTemporara() { sodium_memzero(cheie.data(), static_cast<size_t>(cheie.size())); }
    CheieClientTemporara(const CheieClientTemporara &) = delete;
    CheieClientTemporara &operator=(const CheieClientTemporara &) = delete;
};

}  // namespace

QString prefixSetareCurenta()
{
    return QStringLiteral("$2b$%1$").arg(CostBcrypt);
}

QString hashBcrypt(QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    const auto setare = setareBcryptNoua();
    if (!setare)
        throw platform::Eroare(platform::err::EroareSql, QStringLiteral("Parola nu poate fi criptata (fara sare)"),
                               QStringLiteral("server"));
    const auto hash = bcrypt(*setare, parola);
    if (!hash)
        throw platform::Eroare(platform::err::EroareSql, QStringLiteral("Parola nu poate fi criptata"),
                               QStringLiteral("server"));
    return QString::fromLatin1(*hash);
}

std::optional<QByteArray> hashDupaSetare(const QString &setare, const QByteArray &parola)
{
    verificaCostul(setare);
    if (formaSetareBcrypt().match(setare).hasMatch())
        return bcrypt(setare.toLatin1(), parola);
    if (setare.startsWith(QLatin1String("$argon2id$"))) {
        if (sodium_init() < 0)
            return std::nullopt;
        return argon2id(setare, parola);
    }
    return std::nullopt;
}

QString valoareStocata(const QString &setare, const QByteArray &hash)
{
    const CheieClientTemporara client(hash);
    return setare + QStringLiteral("$sk=") + QString::fromLatin1(cheieStocata(client.cheie).toHex());
}

QString valoareDeScris(QByteArray &parola)
{
    QByteArray hash = hashBcrypt(parola).toLatin1();
    // A bcrypt string is its 29-character setting and the hash proper.
    const QString valoare = valoareStocata(QString::fromLatin1(hash.left(29)), hash);
    sodium_memzero(hash.data(), static_cast<size_t>(hash.size()));
    return valoare;
}

QString dovadaLogin(const QByteArray &hash, const QByteArray &provocare)
{
    const CheieClientTemporara client(hash);
    const QByteArray semnatura =
        QMessageAuthenticationCode::hash(provocare, cheieStocata(client.cheie), QCryptographicHash::Sha256);
    return QString::fromLatin1(xorOcteti(client.cheie, semnatura).toHex());
}

std::optional<CheieNoua> cheieNoua(const QByteArray &hash, const QByteArray &provocare, const QByteArray &parola)
{
    const auto setare = setareBcryptNoua();
    if (!setare)
        return std::nullopt;
    std::optional<QByteArray> hashNou = bcrypt(*setare, parola);
    if (!hashNou)
        return std::nullopt;
    const CheieClientTemporara noua(*hashNou);
    sodium_memzero(hashNou->data(), static_cast<size_t>(hashNou->size()));
    const CheieClientTemporara client(hash);
    const QByteArray masca = QMessageAuthenticationCode::hash(QByteArrayLiteral("Stored Key") + provocare,
                                                              client.cheie, QCryptographicHash::Sha256);
    return CheieNoua{QString::fromLatin1(*setare), QString::fromLatin1(xorOcteti(cheieStocata(noua.cheie), masca).toHex())};
}

Randuri randuriPe(const QSqlDatabase &db)
{
    return [db](const QString &sql, const QVariantList &valori) {
        QSqlQuery r = executaNetradus(db, sql, valori);
        QList<QVariantList> randuri;
        while (r.next()) {
            QVariantList rand;
            for (int i = 0; i < r.record().count(); ++i)
                rand << r.value(i);
            randuri << rand;
        }
        return randuri;
    };
}

QString numePentruLogin(const Randuri &randuri, const QString &userName, int companyId)
{
    QStringList stocate;
    for (const QVariantList &rand : randuri(interogareNumeLogin(), {companyId}))
        stocate << rand.value(0).toString();
    return numeStocat(stocate, userName).value_or(formaNumelui(userName));
}

std::optional<UtilizatorAutentificat> autentificaPrinProvocare(const Randuri &randuri, const QString &userName,
                                                               int companyId, QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    if (motivNumeRefuzat(userName))
        return std::nullopt;
    const QString nume = numePentruLogin(randuri, userName, companyId);
    const QVariantList provocare = randuri(interogareProvocareLogin(), {nume, companyId}).value(0);
    if (provocare.size() < 2)
        return std::nullopt;
    // The server hands out no setting for a stored value it cannot read: the cause is said at
    // once, as for one the setting shows this side cannot read.
    verificaParolaStocata(provocare.at(1).toString(), FormaStocata::Setare);
    const QByteArray valoare = QByteArray::fromHex(provocare.at(0).toString().toLatin1());
    std::optional<QByteArray> hash = hashDupaSetare(provocare.at(1).toString(), parola);
    if (!hash || valoare.isEmpty())
        return std::nullopt;
    const QString dovada = dovadaLogin(*hash, valoare);
    // Decided by the setting alone, so a name nobody has, handed an older setting as a real user
    // is, costs this computer the same second hash.
    std::optional<CheieNoua> noua;
    if (!provocare.at(1).toString().startsWith(prefixSetareCurenta()))
        noua = cheieNoua(*hash, valoare, parola);
    sodium_memzero(hash->data(), static_cast<size_t>(hash->size()));
    const QVariantList r = randuri(interogareRaspunsLogin(), {nume, companyId, provocare.at(0).toString(), dovada,
                                                              noua ? noua->setare : QString(),
                                                              noua ? noua->cheieMascata : QString()})
                               .value(0);
    if (r.size() < 4)
        return std::nullopt;
    return UtilizatorAutentificat{r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()};
}

}  // namespace server
