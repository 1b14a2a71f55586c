#include "server/dovada_login.h"

#include "platform/os/eroare.h"
#include "server/executie.h"
#include "server/parole_pg.h"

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

// crypt_r answers a setting it cannot use with a string that starts with '*'.
std::optional<QByteArray> bcrypt(const QByteArray &setare, const QByteArray &parola)
{
    ZonaCrypt zona;
    const char *hash = crypt_r(parola.constData(), setare.constData(), zona.date.get());
    if (!hash || hash[0] != '$')
        return std::nullopt;
    return QByteArray(hash);
}

// "$argon2id$v=19$m=M,t=T,p=1$SALT": libsodium keeps only p=1, a 16-byte salt, memory in KiB.
std::optional<QByteArray> argon2id(const QString &setare, const QByteArray &parola)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1\\$([A-Za-z0-9+/]{22})$"));
    const QRegularExpressionMatch m = forma.match(setare);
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

}  // namespace

QString hashBcrypt(QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    char setare[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", CostBcrypt, nullptr, 0, setare, sizeof setare))
        throw platform::Eroare(platform::err::EroareSql, QStringLiteral("Parola nu poate fi criptata (fara sare)"),
                               QStringLiteral("server"));
    const auto hash = bcrypt(QByteArray(setare), parola);
    if (!hash)
        throw platform::Eroare(platform::err::EroareSql, QStringLiteral("Parola nu poate fi criptata"),
                               QStringLiteral("server"));
    return QString::fromLatin1(*hash);
}

std::optional<QByteArray> hashDupaSetare(const QString &setare, const QByteArray &parola)
{
    static const QRegularExpression formaBcrypt(QStringLiteral("^\\$2[aby]\\$[0-9]{2}\\$[./A-Za-z0-9]{22}$"));
    if (formaBcrypt.match(setare).hasMatch())
        return bcrypt(setare.toLatin1(), parola);
    if (setare.startsWith(QLatin1String("$argon2id$"))) {
        if (sodium_init() < 0)
            return std::nullopt;
        return argon2id(setare, parola);
    }
    return std::nullopt;
}

QString dovadaLogin(const QByteArray &hash, const QByteArray &provocare)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(provocare, hash, QCryptographicHash::Sha256).toHex());
}

RandUnic randUnicPe(const QSqlDatabase &db)
{
    return [db](const QString &sql, const QVariantList &valori) {
        QSqlQuery r = executaNetradus(db, sql, valori);
        QVariantList rand;
        if (r.next())
            for (int i = 0; i < r.record().count(); ++i)
                rand << r.value(i);
        return rand;
    };
}

std::optional<UtilizatorAutentificat> autentificaPrinProvocare(const RandUnic &rand, const QString &userName,
                                                               int companyId, QByteArray &parola)
{
    StergereLaIesire stergere(parola);
    const QString nume = userName.trimmed();
    const QVariantList provocare = rand(interogareProvocareLogin(), {nume, companyId});
    if (provocare.size() < 2)
        return std::nullopt;
    const QByteArray valoare = QByteArray::fromHex(provocare.at(0).toString().toLatin1());
    std::optional<QByteArray> hash = hashDupaSetare(provocare.at(1).toString(), parola);
    if (!hash || valoare.isEmpty())
        return std::nullopt;
    const QString dovada = dovadaLogin(*hash, valoare);
    sodium_memzero(hash->data(), static_cast<size_t>(hash->size()));
    const QVariantList r = rand(interogareRaspunsLogin(), {nume, companyId, provocare.at(0).toString(), dovada});
    if (r.size() < 4)
        return std::nullopt;
    return UtilizatorAutentificat{r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()};
}

}  // namespace server
