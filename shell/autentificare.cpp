#include "shell/autentificare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

#include <sodium.h>

#include <cstring>

namespace {

// The hash of a random password nobody knows, with the same parameters as the stored ones.
constexpr char HashFictiv[] =
    "$argon2id$v=19$m=65536,t=2,p=1$6tKJoFYRR2yecFrmhnurSw$MuolmVYA42FKe6FfWp4ADe6rmOd+Ds2V5NaE9dtrOnM";

void asiguraSodium() {
    static const int rezultat = sodium_init();
    if (rezultat < 0)
        throw platform::Eroare(platform::err::EroareSql,
                               QStringLiteral("Biblioteca libsodium nu poate fi initializata"),
                               QStringLiteral("Login"));
}

bool verificaHash(const QByteArray &hash, const QByteArray &parola) {
    // libsodium reads the hash as a C string of at most crypto_pwhash_STRBYTES bytes; anything
    // longer is not a hash of ours.
    char sir[crypto_pwhash_STRBYTES] = {};
    if (hash.size() >= qsizetype(sizeof sir))
        return false;
    std::memcpy(sir, hash.constData(), size_t(hash.size()));
    return crypto_pwhash_str_verify(sir, parola.constData(), static_cast<unsigned long long>(parola.size())) == 0;
}

class StergereLaIesire {
public:
    explicit StergereLaIesire(QByteArray &p) : p_(p) {}
    ~StergereLaIesire() { StergeParola(p_); }
    StergereLaIesire(const StergereLaIesire &) = delete;
    StergereLaIesire &operator=(const StergereLaIesire &) = delete;

private:
    QByteArray &p_;
};

}  // namespace

void StergeParola(QByteArray &parola) {
    if (!parola.isEmpty())
        sodium_memzero(parola.data(), size_t(parola.size()));
    parola.clear();
}

std::optional<UtilizatorLogin> VerificaUtilizator(platform::db::Legatura &legatura, const QString &userName,
                                                  int idSocietate, QByteArray &parola) {
    StergereLaIesire stergere(parola);
    asiguraSodium();
    const auto rs = legatura.Execute(
        QStringLiteral("SELECT Useri.Id, Useri.Password, Useri.nume, Useri.prenume, Useri.cnp"
                       " FROM Useri JOIN Societati ON Societati.ID = Useri.IdSocietate"
                       " WHERE Useri.UserName = ? AND Societati.ID = ?"),
        QVariantList{userName.trimmed(), idSocietate});
    std::optional<UtilizatorLogin> gasit;
    int potriviri = 0;
    bool vreunRand = false;
    while (rs->State() == platform::db::adStateOpen && !rs->Eof()) {
        vreunRand = true;
        if (verificaHash(rs->Fields(QStringLiteral("Password")).Value().toString().toLatin1(), parola)) {
            ++potriviri;
            gasit = UtilizatorLogin{rs->Fields(QStringLiteral("Id")).Value().toInt(),
                                    rs->Fields(QStringLiteral("nume")).Value().toString(),
                                    rs->Fields(QStringLiteral("prenume")).Value().toString(),
                                    rs->Fields(QStringLiteral("cnp")).Value().toString()};
        }
        rs->MoveNext();
    }
    if (!vreunRand)
        verificaHash(QByteArray(HashFictiv), parola);
    if (potriviri != 1)
        return std::nullopt;
    return gasit;
}
