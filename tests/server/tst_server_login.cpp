// The login on a PostgreSQL server by challenge: the computer makes the stored hash from the
// typed password with the setting the server hands out, exactly as the hash was made (bcrypt
// by libxcrypt or pgcrypto, Argon2id by libsodium); the server takes each one-time value's
// answer once and keeps nothing that makes a proof; a guess costs its hash and nothing else, so
// there is no waiting to dodge by cancelling or rolling back, and one user's failures do not
// slow another's login.
#include "server/conexiune.h"
#include "server/dovada_login.h"
#include "server/executie.h"
#include "server/parole.h"
#include "server/parole_pg.h"
#include "server/provisioning.h"
#include "server/roluri.h"
#include "tests/fixtures/fixtures.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <sodium.h>

namespace {

// The setting of a full hash string: bcrypt's first 29 characters, Argon2id without its hash.
QString setareaLui(const QString &hash)
{
    return hash.startsWith(QLatin1String("$2")) ? hash.left(29) : hash.left(hash.lastIndexOf(QLatin1Char('$')));
}

// A guess's time is its hash: far below the seconds a server-side wait of any kind would add.
constexpr qint64 LimitaLoginMs = 5000;

}  // namespace

class TestServerLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theHashIsMadeAsTheStoredOne_data();
    void theHashIsMadeAsTheStoredOne();
    void aMalformedSettingMakesNoHash_data();
    void aMalformedSettingMakesNoHash();
    void aPgcryptoHashIsMadeAlike();
    void onlyTheProofOfTheStoredHashLogsIn_data();
    void onlyTheProofOfTheStoredHashLogsIn();
    void aNameNobodyHasGetsASteadySettingLikeAUsers();
    void whatTheServerKeepsLogsNobodyIn();
    void olderUsersGiveNothingAwayAndTakeTheCurrentKey();
    void cancelledOrRolledBackGuessesLeaveNothingToDodge();
    void anotherUsersFailuresDoNotSlowALogin();
    void maintainReplacesTheLoginThatTookThePassword();
    void aNameTheLoginCannotTakeIsAnsweredButNotKept_data();
    void aNameTheLoginCannotTakeIsAnsweredButNotKept();
    void whatOneComputerKeepsIsBounded();

private:
    // The catalogue's connection as a client role of its own, given its rights by grant-role,
    // as the office's computers connect: `fa` runs in it.
    void caRolulClient(const std::function<void(const QSqlDatabase &)> &fa);
    qint64 provocariPastrate(const QString &conditie = QStringLiteral("true"), const QVariantList &valori = {}) const
    {
        auto cat = server_->deschideCatalog();
        return server::valoareScalara(cat->db(),
                                      QStringLiteral("SELECT count(*) FROM admtessel.velmora_provocari_login WHERE ") +
                                          conditie,
                                      valori)
            .toLongLong();
    }

    bool pePostgres() const { return server_->estePostgres(); }
    // One statement's first row (empty when none).
    using RandUnic = std::function<QVariantList(const QString &, const QVariantList &)>;
    RandUnic randPe(const QSqlDatabase &db) const
    {
        return [randuri = server::randuriPe(db)](const QString &sql, const QVariantList &valori) {
            return randuri(sql, valori).value(0);
        };
    }
    // An answer to the one-time value without a new key.
    static QVariantList raspuns(const QString &nume, int societate, const QVariant &provocare, const QString &dovada)
    {
        return {nume, societate, provocare, dovada, QString(), QString()};
    }

    std::unique_ptr<fixtures::ServerDeTest> server_;
};

void TestServerLogin::initTestCase()
{
    QVERIFY(sodium_init() >= 0);
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestServerLogin::theHashIsMadeAsTheStoredOne_data()
{
    QTest::addColumn<QString>("tip");
    QTest::newRow("bcrypt by velmora-server") << QStringLiteral("bcrypt");
    QTest::newRow("Argon2id by libsodium") << QStringLiteral("argon2id");
}

void TestServerLogin::theHashIsMadeAsTheStoredOne()
{
    QFETCH(QString, tip);
    QByteArray parola("Parola-77 ăî");
    QByteArray copie = parola;
    const QString hash = tip == QLatin1String("bcrypt") ? server::hashBcrypt(copie) : server::hashPassword(copie);
    QVERIFY(copie.isEmpty());
    if (tip == QLatin1String("bcrypt"))
        QVERIFY2(hash.startsWith(QStringLiteral("$2b$%1$").arg(server::CostBcrypt)), qPrintable(hash));

    const auto facut = server::hashDupaSetare(setareaLui(hash), parola);
    QVERIFY(facut);
    QCOMPARE(QString::fromLatin1(*facut), hash);
    // libsodium itself takes the string the setting gave back.
    if (tip == QLatin1String("argon2id"))
        QCOMPARE(crypto_pwhash_str_verify(facut->constData(), parola.constData(),
                                          static_cast<unsigned long long>(parola.size())),
                 0);
    const auto alta = server::hashDupaSetare(setareaLui(hash), QByteArray("parola-77 ăî"));
    QVERIFY(alta);
    QVERIFY(*alta != *facut);
}

void TestServerLogin::aMalformedSettingMakesNoHash_data()
{
    QTest::addColumn<QString>("setare");
    QTest::newRow("empty") << QString();
    QTest::newRow("bcrypt salt too short") << QStringLiteral("$2b$12$abcdefghijklmnopqrstu");
    QTest::newRow("bcrypt with its hash") << QStringLiteral("$2b$04$abcdefghijklmnopqrstuu/abcdefghijklmnopqrstuvwxyz12");
    QTest::newRow("Argon2id with lanes") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=4$Pe1kJaP7CbEN0jkaZ3s+fA");
    QTest::newRow("Argon2i") << QStringLiteral("$argon2i$v=19$m=65536,t=2,p=1$Pe1kJaP7CbEN0jkaZ3s+fA");
    QTest::newRow("plain text") << QStringLiteral("parola");
}

void TestServerLogin::aMalformedSettingMakesNoHash()
{
    QFETCH(QString, setare);
    QVERIFY(!server::hashDupaSetare(setare, QByteArray("x")));
}

// Users whose hash pgcrypto made (the server's hashes before velmora-server made them) still
// log in: the computer's bcrypt gives the very same string.
void TestServerLogin::aPgcryptoHashIsMadeAlike()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only: pgcrypto is the server's");
    auto cat = server_->deschideCatalog();
    for (const char *p : {"p1", "Parola-77 ăî", ""}) {
        const QByteArray parola(p);
        const QString hash =
            server::valoareScalara(cat->db(), QStringLiteral("SELECT public.crypt(?, public.gen_salt('bf', 6))"),
                                   {QString::fromUtf8(parola)})
                .toString();
        const auto facut = server::hashDupaSetare(setareaLui(hash), parola);
        QVERIFY(facut);
        QCOMPARE(QString::fromLatin1(*facut), hash);
    }
}

void TestServerLogin::onlyTheProofOfTheStoredHashLogsIn_data()
{
    QTest::addColumn<QString>("cheie");   // what the proof is keyed with
    QTest::addColumn<QString>("nume");    // the name the answer gives
    QTest::addColumn<int>("raspunsuri");  // answers given with one one-time value
    QTest::addColumn<bool>("intra");
    QTest::newRow("the hash of the right password") << "hash" << "ion" << 1 << true;
    QTest::newRow("a one-time value answers once") << "hash" << "ion" << 2 << false;
    QTest::newRow("the hash of a wrong password") << "gresit" << "ion" << 1 << false;
    QTest::newRow("the setting, without the hash") << "setare" << "ion" << 1 << false;
    QTest::newRow("the password itself") << "parola" << "ion" << 1 << false;
    QTest::newRow("another user's one-time value") << "hash" << "ana" << 1 << false;
}

void TestServerLogin::onlyTheProofOfTheStoredHashLogsIn()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only: a folder's login compares the hash itself");
    QFETCH(QString, cheie);
    QFETCH(QString, nume);
    QFETCH(int, raspunsuri);
    QFETCH(bool, intra);
    auto cat = server_->deschideCatalog();
    const RandUnic rand = randPe(cat->db());
    const int societate = server_->IdSocietate;
    const QVariantList provocare = rand(server::interogareProvocareLogin(), {QStringLiteral("ion"), societate});
    QCOMPARE(provocare.size(), 2);
    const QByteArray valoare = QByteArray::fromHex(provocare.at(0).toString().toLatin1());
    QCOMPARE(valoare.size(), 32);
    const QString setare = provocare.at(1).toString();
    QByteArray k;
    if (cheie == QLatin1String("hash") || cheie == QLatin1String("gresit"))
        k = *server::hashDupaSetare(setare, cheie == QLatin1String("hash") ? QByteArray("p1") : QByteArray("p2"));
    else
        k = cheie == QLatin1String("setare") ? setare.toLatin1() : QByteArray("p1");
    const QString dovada = server::dovadaLogin(k, valoare);
    bool intrat = false;
    for (int i = 0; i < raspunsuri; ++i)
        intrat = !rand(server::interogareRaspunsLogin(), raspuns(nume, societate, provocare.at(0), dovada)).isEmpty();
    QCOMPARE(intrat, intra);
}

void TestServerLogin::aNameNobodyHasGetsASteadySettingLikeAUsers()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only");
    auto cat = server_->deschideCatalog();
    const RandUnic rand = randPe(cat->db());
    const auto setare = [&](const QString &nume) {
        return rand(server::interogareProvocareLogin(), {nume, server_->IdSocietate}).value(1).toString();
    };
    // A 16-byte salt in bcrypt's alphabet ends in one of four characters.
    const QRegularExpression forma(QStringLiteral("^\\$2b\\$%1\\$[./A-Za-z0-9]{21}[.Oeu]$").arg(server::CostBcrypt));
    for (const QString &nume : {QStringLiteral("ion"), QStringLiteral("nimeni"), QStringLiteral("altcineva")})
        QVERIFY2(forma.match(setare(nume)).hasMatch(), qPrintable(nume + QLatin1Char(' ') + setare(nume)));
    // The computer asks for a name nobody has by its folded form: one setting in any letters.
    QCOMPARE(setare(QStringLiteral("nimeni")),
             setare(server::numePentruLogin(server::randuriPe(cat->db()), QStringLiteral(" NIMENI "), server_->IdSocietate)));
    QVERIFY(setare(QStringLiteral("nimeni")) != setare(QStringLiteral("altcineva")));
    QVERIFY(setare(QStringLiteral("nimeni")) != setare(QStringLiteral("ion")));
    QByteArray parola("p1");
    QVERIFY(!server::verifyLogin(cat->db(), QStringLiteral("nimeni"), server_->IdSocietate, parola));
}

// What a dump holds of a user (the owner's read of Useri.Password) makes no proof, whichever way
// it is used: as the hash the computer proves, or as the key it would take from that hash.
void TestServerLogin::whatTheServerKeepsLogsNobodyIn()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only: a folder's hashes are behind its files' rights");
    auto cat = server_->deschideCatalog();
    const RandUnic rand = randPe(cat->db());
    const int societate = server_->IdSocietate;
    const QByteArray pastrat =
        server::valoareScalara(cat->db(), QStringLiteral("SELECT password FROM admtessel.useri WHERE username = 'ion'"))
            .toString()
            .toLatin1();
    QVERIFY(!pastrat.isEmpty());
    const auto incearca = [&](const std::function<QString(const QByteArray &)> &dovadaPentru) {
        const QVariantList provocare = rand(server::interogareProvocareLogin(), {QStringLiteral("ion"), societate});
        const QByteArray valoare = QByteArray::fromHex(provocare.value(0).toString().toLatin1());
        return !rand(server::interogareRaspunsLogin(),
                     raspuns(QStringLiteral("ion"), societate, provocare.value(0), dovadaPentru(valoare)))
                    .isEmpty();
    };
    const auto caCheieClient = [](const QByteArray &cheie, const QByteArray &valoare) {
        const QByteArray semnatura = QMessageAuthenticationCode::hash(valoare, cheie, QCryptographicHash::Sha256);
        QByteArray dovada(semnatura.size(), '\0');
        for (qsizetype i = 0; i < dovada.size(); ++i)
            dovada[i] = static_cast<char>(semnatura.at(i) ^ (i < cheie.size() ? cheie.at(i) : char(0)));
        return QString::fromLatin1(dovada.toHex());
    };
    const QByteArray cheie = QByteArray::fromHex(pastrat.right(64));
    QVERIFY(!incearca([&](const QByteArray &v) { return server::dovadaLogin(pastrat, v); }));
    QVERIFY(!incearca([&](const QByteArray &v) { return caCheieClient(cheie, v); }));
    QVERIFY(!incearca([&](const QByteArray &v) {
        return QString::fromLatin1(QMessageAuthenticationCode::hash(v, pastrat, QCryptographicHash::Sha256).toHex());
    }));
    // The password does, and leaves the kept value as it was.
    QByteArray parola("p1");
    QVERIFY(server::verifyLogin(cat->db(), QStringLiteral("ion"), societate, parola));
    QCOMPARE(server::valoareScalara(cat->db(), QStringLiteral("SELECT password FROM admtessel.useri WHERE username = 'ion'"))
                 .toString()
                 .toLatin1(),
             pastrat);
}

// A server brought up by maintain from users of an earlier version, one company for each kind of
// older user: a name nobody has is handed a setting of the same form and cost as the company's
// user, a wrong password changes nothing, and the right one gives the user the current key, with
// which it logs in again.
void TestServerLogin::olderUsersGiveNothingAwayAndTakeTheCurrentKey()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only");
    struct Caz {
        QString tip;
        QString formaNimeni;  // the setting a name nobody has must have
        int societate = 0;
    };
    QList<Caz> cazuri{
        {QStringLiteral("bcrypt"), QStringLiteral("^\\$2a\\$10\\$[./A-Za-z0-9]{21}[.Oeu]$")},
        {QStringLiteral("argon2id"), QStringLiteral("^\\$argon2id\\$v=19\\$m=65536,t=2,p=1\\$[A-Za-z0-9+/]{21}[AQgw]$")},
    };
    {
        auto cat = server_->deschideCatalog();
        for (Caz &caz : cazuri) {
            caz.societate = server::valoareScalara(cat->db(),
                                                   QStringLiteral("INSERT INTO admtessel.societati (societate, exercitiu,"
                                                                  " modalitatecalcul) VALUES (?, 2011, 'FIFO') RETURNING id"),
                                                   {QStringLiteral("V") + caz.tip.toUpper()})
                                .toInt();
            // As the earlier versions wrote them: pgcrypto's bcrypt at cost 10, the program's Argon2id.
            QByteArray parola("veche-77");
            const QString hash =
                caz.tip == QLatin1String("bcrypt")
                    ? server::valoareScalara(cat->db(), QStringLiteral("SELECT public.crypt(?, public.gen_salt('bf', 10))"),
                                             {QString::fromLatin1(parola)})
                          .toString()
                    : server::hashPassword(parola);
            server::valoareScalara(cat->db(),
                                   QStringLiteral("INSERT INTO admtessel.useri (username, password, idsocietate)"
                                                  " VALUES ('vechi', ?, ?) RETURNING id"),
                                   {hash, caz.societate});
        }
    }
    server::maintainServer(server_->dir());

    auto cat = server_->deschideCatalog();
    const RandUnic rand = randPe(cat->db());
    const QString curent = QStringLiteral("$2b$%1$").arg(server::CostBcrypt);
    for (const Caz &caz : std::as_const(cazuri)) {
        const auto setare = [&](const QString &nume) {
            return rand(server::interogareProvocareLogin(), {nume, caz.societate}).value(1).toString();
        };
        const auto pastrat = [&] {
            return server::valoareScalara(cat->db(), QStringLiteral("SELECT password FROM admtessel.useri WHERE idsocietate = ?"),
                                          {caz.societate})
                .toString();
        };
        const QRegularExpression forma(caz.formaNimeni);
        for (const QString &nume : {QStringLiteral("vechi"), QStringLiteral("nimeni"), QStringLiteral("altcineva")})
            QVERIFY2(forma.match(setare(nume)).hasMatch(), qPrintable(caz.tip + QLatin1Char(' ') + nume + QLatin1Char(' ') + setare(nume)));

        const QString inainte = pastrat();
        QByteArray gresita("veche-78");
        QVERIFY(!server::verifyLogin(cat->db(), QStringLiteral("vechi"), caz.societate, gresita));
        QCOMPARE(pastrat(), inainte);

        for (int i = 0; i < 2; ++i) {
            QByteArray parola("veche-77");
            QVERIFY2(server::verifyLogin(cat->db(), QStringLiteral("vechi"), caz.societate, parola),
                     qPrintable(caz.tip + QLatin1Char(' ') + QString::number(i)));
            QVERIFY2(setare(QStringLiteral("vechi")).startsWith(curent), qPrintable(setare(QStringLiteral("vechi"))));
        }
        QVERIFY2(QRegularExpression(QStringLiteral("^\\$2b\\$%1\\$[./A-Za-z0-9]{22}\\$sk=[0-9a-f]{64}$").arg(server::CostBcrypt))
                     .match(pastrat())
                     .hasMatch(),
                 qPrintable(pastrat()));
        QVERIFY2(setare(QStringLiteral("nimeni")).startsWith(curent), qPrintable(setare(QStringLiteral("nimeni"))));
    }
}

// A wrong guess is answered at once, whatever time-out the session sets, and a rolled-back one
// leaves no count behind: the right password then logs in without delay. What a guess costs is
// the hash made on the guesser's side at the stored cost.
void TestServerLogin::cancelledOrRolledBackGuessesLeaveNothingToDodge()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only");
    auto cat = server_->deschideCatalog();
    QSqlDatabase db = cat->db();
    server::executaNetradus(db, QStringLiteral("SET statement_timeout = '300ms'"));
    const auto fara = qScopeGuard([&db] { server::executaNetradus(db, QStringLiteral("RESET statement_timeout")); });
    for (int i = 0; i < 6; ++i) {
        QByteArray gresita("gresita");
        const bool inTranzactie = i % 2 == 1;
        if (inTranzactie)
            QVERIFY(db.transaction());
        // Not cancelled by the time-out: nothing on the server waits.
        QVERIFY(!server::verifyLogin(db, QStringLiteral("ion"), server_->IdSocietate, gresita));
        if (inTranzactie)
            QVERIFY(db.rollback());
    }
    QByteArray parola("p1");
    QElapsedTimer ceas;
    ceas.start();
    QVERIFY(server::verifyLogin(db, QStringLiteral("ion"), server_->IdSocietate, parola));
    QVERIFY2(ceas.elapsed() < LimitaLoginMs, qPrintable(QString::number(ceas.elapsed())));

    // Each guess needed its hash: the hash of the stored cost takes its time on this side.
    const QString setare = randPe(db)(server::interogareProvocareLogin(), {QStringLiteral("ion"), server_->IdSocietate})
                               .value(1)
                               .toString();
    QVERIFY2(setare.startsWith(QStringLiteral("$2b$%1$").arg(server::CostBcrypt)), qPrintable(setare));
}

void TestServerLogin::anotherUsersFailuresDoNotSlowALogin()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only");
    auto cat = server_->deschideCatalog();
    for (int i = 0; i < 12; ++i) {
        QByteArray gresita("gresita");
        QVERIFY(!server::verifyLogin(cat->db(), QStringLiteral("ana"), server_->IdSocietateBeta, gresita));
    }
    QByteArray parola("p1");
    QElapsedTimer ceas;
    ceas.start();
    QVERIFY(server::verifyLogin(cat->db(), QStringLiteral("ion"), server_->IdSocietate, parola));
    QVERIFY2(ceas.elapsed() < LimitaLoginMs, qPrintable(QString::number(ceas.elapsed())));
    // Nor its own: a right password after failures in the same name is answered at once too.
    QByteArray aNa("p2");
    ceas.restart();
    QVERIFY(server::verifyLogin(cat->db(), QStringLiteral("ana"), server_->IdSocietateBeta, aNa));
    QVERIFY2(ceas.elapsed() < LimitaLoginMs, qPrintable(QString::number(ceas.elapsed())));
}

// A server set up by an earlier version has the function that took the typed password and its
// failure counts: maintain drops both, and the users log in by the challenge.
void TestServerLogin::maintainReplacesTheLoginThatTookThePassword()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only");
    {
        auto cat = server_->deschideCatalog();
        server::executaNetradus(cat->db(), QStringLiteral("CREATE TABLE admtessel.velmora_esecuri_login (username text)"));
        server::executaNetradus(cat->db(),
                                QStringLiteral("CREATE FUNCTION admtessel.velmora_verifica_utilizator(p_user text,"
                                               " p_societate integer, p_parola text) RETURNS integer LANGUAGE sql"
                                               " AS 'SELECT 1'"));
    }
    server::maintainServer(server_->dir());
    auto cat = server_->deschideCatalog();
    QVERIFY(server::valoareScalara(cat->db(),
                                   QStringLiteral("SELECT to_regclass('admtessel.velmora_esecuri_login') IS NULL AND"
                                                  " to_regprocedure('admtessel.velmora_verifica_utilizator(text, integer, text)')"
                                                  " IS NULL"))
                .toBool());
    QByteArray parola("p1");
    QVERIFY(server::verifyLogin(cat->db(), QStringLiteral("ion"), server_->IdSocietate, parola));
}

void TestServerLogin::caRolulClient(const std::function<void(const QSqlDatabase &)> &fa)
{
    const QString rol = QStringLiteral("velmora_t_birou_%1").arg(QCoreApplication::applicationPid());
    fixtures::executaPeServerPostgres(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rol));
    const auto fara = qScopeGuard([&] {
        const QString baza = server_->dir().section(QLatin1Char('/'), -1);
        fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rol), baza);
        fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rol));
    });
    server::acordaRolClient(server_->dir(), rol);
    auto cat = server_->deschideCatalog();
    server::executaNetradus(cat->db(), QStringLiteral("SET ROLE %1").arg(rol));
    const auto inapoi = qScopeGuard([&] { server::executaNetradus(cat->db(), QStringLiteral("RESET ROLE")); });
    fa(cat->db());
}

// A name the login could never send (longer than it takes, counted as the computer counts, or
// holding a character add-user refuses) is answered by the login's first step as a name nobody
// has, and nothing of it stays on the server.
void TestServerLogin::aNameTheLoginCannotTakeIsAnsweredButNotKept_data()
{
    QTest::addColumn<QString>("nume");
    QTest::newRow("5,000,000 characters") << QString(5000000, QLatin1Char('n'));
    QTest::newRow("51 characters") << QString(51, QLatin1Char('n'));
    QTest::newRow("26 letters beyond the basic plane") << QString::fromUcs4(U"\U0001D400").repeated(26);
    QTest::newRow("a control character") << QStringLiteral("ion\u0007");
    QTest::newRow("a right-to-left override") << QStringLiteral("bidi\u202Eomed");
    QTest::newRow("a language tag") << QStringLiteral("ion") + QString::fromUcs4(U"\U000E0001");
}

void TestServerLogin::aNameTheLoginCannotTakeIsAnsweredButNotKept()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only: a folder keeps no one-time values");
    QFETCH(QString, nume);
    caRolulClient([&](const QSqlDatabase &db) {
        const QVariantList raspuns = randPe(db)(server::interogareProvocareLogin(), {nume, server_->IdSocietate});
        QCOMPARE(raspuns.size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(raspuns.at(0).toString()).hasMatch());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\$2b\\$%1\\$[./A-Za-z0-9]{21}[.Oeu]$").arg(server::CostBcrypt))
                     .match(raspuns.at(1).toString())
                     .hasMatch(),
                 qPrintable(raspuns.at(1).toString()));
    });
    QCOMPARE(provocariPastrate(QStringLiteral("username = ?"), {nume}), 0);
}

// However many one-time values a computer asks for, the server keeps a bounded number, the
// newest: a computer asking on and on still logs in.
void TestServerLogin::whatOneComputerKeepsIsBounded()
{
    if (!pePostgres())
        QSKIP("PostgreSQL only: a folder keeps no one-time values");
    caRolulClient([&](const QSqlDatabase &db) {
        for (int i = 0; i < server::ProvocariPeCalculator + 30; ++i)
            QCOMPARE(randPe(db)(server::interogareProvocareLogin(), {QStringLiteral("nume%1").arg(i), server_->IdSocietate})
                         .size(),
                     2);
        QVERIFY(provocariPastrate() <= server::ProvocariPeCalculator);
        QByteArray parola("p1");
        QVERIFY(server::verifyLogin(db, QStringLiteral("ion"), server_->IdSocietate, parola));
    });
    QVERIFY(provocariPastrate() <= server::ProvocariPeCalculator);
}

QTEST_GUILESS_MAIN(TestServerLogin)
#include "tst_server_login.moc"
