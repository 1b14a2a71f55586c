/*
 * Connects once more to a server that could not be reached or that refused, works out why, and
 * turns the cause into a text for the user. diagnosticConectare makes one libpq attempt through
 * incearca; cauza then reads the stage, SQLSTATE and options that attempt left behind, and
 * cauzaTls may make further attempts with other TLS settings. The cause is not stored in the
 * error: texte() gives its text, and cauzaConectare finds the cause again by matching that text,
 * so texts and matching must change together. The remaining functions open no connection: they
 * find or hide a password in a server's name and build the application name of a session.
 */
#include "platform/db/pgdiagnostic.h"

#include "platform/os/computer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <libpq-fe.h>
#include <netdb.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <vector>

namespace platform::db {

namespace {

// Marks the errors made here; cauzaConectare compares it again before it trusts an error's text to
// name a cause.
const QString kSursa = QStringLiteral("PostgreSQL");

// What one attempt left behind, copied out of the libpq connection before that is closed. cauza
// judges by these fields alone, so a new sign of failure must be recorded here while the
// connection still exists.
struct Incercare {
    bool reusita = false;
    bool esuataLaInceput = false;   // failed before any contact: the name's own options
    bool tls = false;               // failed in the TLS handshake
    bool contactat = false;         // the server answered at all
    bool ceraParola = false;
    QString sqlstate;
    QString text;
    QHash<QString, QString> optiuni;   // the connection's options as libpq resolved them
};

// One connection attempt with libpq, driven step by step so its stage is known when it fails,
// with the server's errors written with their SQLSTATE (verbose). With `panaLaTls` it stops once
// the TLS handshake is through, before the server's authentication request is answered: an
// attempt that asks less of TLS than the user's settings may be talking to a false server, which
// must not be handed a password from the password file.
Incercare incearca(const QString &server, const QHash<QString, QString> &schimbate, int timeoutSecunde,
                   bool panaLaTls = false)
{
    // The name goes in as "dbname", which libpq expands when it is a URI or keyword string. The
    // changed options follow it because libpq takes the last non-empty value of a repeated
    // keyword: "sslmode=verify-full" in the name gives way to a later sslmode of "require".
    std::vector<QByteArray> chei{"dbname"};
    std::vector<QByteArray> valori{server.toUtf8()};
    for (auto it = schimbate.cbegin(); it != schimbate.cend(); ++it) {
        chei.push_back(it.key().toUtf8());
        valori.push_back(it.value().toUtf8());
    }
    // These are bare pointers into the byte arrays above, which own the bytes and must stay alive
    // and unchanged until PQconnectStartParams returns.
    std::vector<const char *> k;
    std::vector<const char *> v;
    for (std::size_t i = 0; i < chei.size(); ++i) {
        k.push_back(chei[i].constData());
        v.push_back(valori[i].constData());
    }
    // libpq finds the end of both lists by a null keyword, not by a count.
    k.push_back(nullptr);
    v.push_back(nullptr);

    Incercare r;
    PGconn *c = PQconnectStartParams(k.data(), v.data(), 1);
    // libpq returns null only when it cannot allocate the connection. The attempt then keeps its
    // defaults, which cauza reads as Inaccesibil.
    if (!c)
        return r;
    // Must run before PQfinish, since it asks the live connection. PQconninfo also reports values
    // that came from defaults, the environment or a service, so later checks see what was really
    // used. Options without a value are left out and read back as empty strings.
    const auto citesteOptiunile = [&r, c] {
        if (PQconninfoOption *o = PQconninfo(c)) {
            for (PQconninfoOption *i = o; i->keyword; ++i)
                if (i->val)
                    r.optiuni.insert(QString::fromUtf8(i->keyword), QString::fromUtf8(i->val));
            PQconninfoFree(o);
        }
    };
    // Bad already, before the first poll: there is no stage to follow, so cauza looks for the
    // reason in the name and its options instead.
    if (PQstatus(c) == CONNECTION_BAD) {
        r.esuataLaInceput = true;
        r.text = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        citesteOptiunile();
        PQfinish(c);
        return r;
    }
    // Set before polling starts, because the server's errors arrive during the loop and only the
    // verbose form carries the SQLSTATE that is searched for below.
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    // One deadline covers the whole loop, however many steps or hosts it goes through; each wait
    // gets only the time that is left.
    const auto termen = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSecunde);
    // libpq asks that the first wait be made as if the last poll had answered "writing".
    PostgresPollingStatusType stare = PGRES_POLLING_WRITING;
    ConnStatusType etapa = PQstatus(c);
    bool expirat = false;
    while (stare != PGRES_POLLING_OK && stare != PGRES_POLLING_FAILED) {
        // The cast drops fractions, so 0.6 ms left counts as 0 and ends the attempt instead of
        // polling with no wait over and over.
        const auto ramas = std::chrono::duration_cast<std::chrono::milliseconds>(termen - std::chrono::steady_clock::now());
        if (ramas.count() <= 0) {
            expirat = true;
            break;
        }
        // The socket is asked for on each pass because libpq may open another one between steps,
        // for the next address for instance.
        pollfd p{PQsocket(c), short(stare == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // A poll that runs out of time goes back to the deadline check, which then ends the loop
        // as expired.
        if (p.fd >= 0 && ::poll(&p, 1, int(ramas.count())) == 0)
            continue;
        // Read before PQconnectPoll, so that after a failure it still names the step that failed;
        // the connection itself would then only say CONNECTION_BAD.
        etapa = PQstatus(c);
        // These stages follow the startup message, so reaching one counts as contact. The TLS
        // stage is not among them, which is why cauza asks about `tls` before `contactat`.
        if (etapa == CONNECTION_AWAITING_RESPONSE || etapa == CONNECTION_AUTH_OK || etapa == CONNECTION_SETENV ||
            etapa == CONNECTION_CHECK_WRITABLE || etapa == CONNECTION_CONSUME || etapa == CONNECTION_CHECK_TARGET)
            r.contactat = true;
        // The startup message went over the finished handshake; the next step would answer the
        // server's authentication request.
        if (panaLaTls && etapa == CONNECTION_AWAITING_RESPONSE)
            break;
        stare = PQconnectPoll(c);
    }
    r.reusita = stare == PGRES_POLLING_OK;
    // Only a failure in the handshake itself counts, not a deadline that ran out during it. An
    // attempt stopped by `panaLaTls` has both `reusita` and `tls` false, so callers that pass it
    // must look at `tls` alone.
    r.tls = !r.reusita && !expirat && etapa == CONNECTION_SSL_STARTUP;
    // True when the server asked for a password and libpq had none to give; a wrong password shows
    // as 28P01 instead.
    r.ceraParola = PQconnectionNeedsPassword(c) != 0;
    r.text = expirat ? QStringLiteral("timeout expired") : QString::fromUtf8(PQerrorMessage(c)).trimmed();
    // Verbose errors read like "FATAL:  28P01: password authentication failed", from which this
    // takes "28P01". Text that libpq writes itself has no such code and leaves `sqlstate` empty.
    static const QRegularExpression cod(QStringLiteral("\\b(?:FATAL|ERROR|PANIC):\\s+([0-9A-Z]{5}):"));
    if (const auto m = cod.match(r.text); m.hasMatch()) {
        r.sqlstate = m.captured(1);
        // An SQLSTATE can only have come from the server, whatever stage was seen.
        r.contactat = true;
    }
    citesteOptiunile();
    PQfinish(c);
    return r;
}

// A host name of the connection that the network does not know. libpq resolves the names as
// the connection starts, so such a failure comes before any contact, as a misspelt name does.
bool numeNecunoscut(const QHash<QString, QString> &optiuni)
{
    // With hostaddr given, libpq connects to that address and does not look the host name up.
    if (!optiuni.value(QStringLiteral("hostaddr")).isEmpty())
        return false;
    // The host option may be a list such as "db1,db2"; one unknown name in it is enough for a yes.
    // An empty option gives a no.
    for (const QString &gazda : optiuni.value(QStringLiteral("host")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nume = gazda.trimmed();
        if (nume.startsWith(QLatin1Char('/')) || nume.startsWith(QLatin1Char('@')))
            continue;   // a socket's folder
        addrinfo cerere{};
        cerere.ai_socktype = SOCK_STREAM;
        addrinfo *gasite = nullptr;
        const int rezultat = ::getaddrinfo(nume.toUtf8().constData(), nullptr, &cerere, &gasite);
        if (gasite)
            ::freeaddrinfo(gasite);
        // Only answers that mean the name does not exist count. A passing failure such as
        // EAI_AGAIN does not make the name unknown.
        if (rezultat == EAI_NONAME || rezultat == EAI_FAIL || rezultat == EAI_NODATA)
            return true;
    }
    return false;
}

// libpq reads no password file that other users may read or that is not a plain file: it
// warns on standard error, and the server's request for a password goes unanswered.
bool fisierParoleIgnorat(const QHash<QString, QString> &optiuni)
{
    const QString fisier = optiuni.value(QStringLiteral("passfile"));
    struct stat st {};
    // Without a file there is nothing to ignore, so cauza reports FaraParola rather than
    // ParolaFisierDeschis.
    if (fisier.isEmpty() || ::stat(QFile::encodeName(fisier).constData(), &st) != 0)
        return false;
    // Any right for the group or for others is enough: 0640 leaves 0040 and gives true, 0600
    // leaves 0 and gives false.
    return !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// Where libpq looks for the authority's certificate when the name does not say.
QString certificatRadacina(const QHash<QString, QString> &optiuni)
{
    const QString dat = optiuni.value(QStringLiteral("sslrootcert"));
    if (!dat.isEmpty())
        return dat;
    return QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
}

// Narrows a handshake failure by repeating it with fewer checks and seeing which one makes it
// pass. With verify-full and a certificate for another name, the unchecked attempt passes the
// handshake, verify-ca passes too, and what remains is NumeCertificat. Each attempt has its own
// timeout, so at 5 seconds the two can add about 10 to the wait.
CauzaConectare cauzaTls(const QString &server, const Incercare &prima, int timeoutSecunde)
{
    const QString mod = prima.optiuni.value(QStringLiteral("sslmode"));
    const bool verifica = mod == QLatin1String("verify-ca") || mod == QLatin1String("verify-full");
    const QString radacina = certificatRadacina(prima.optiuni);
    // Checked first because it needs no connection. "system" is a special value that stands for
    // the system's own store, not a path, so no file is looked for.
    if (verifica && radacina != QLatin1String("system") && !QFileInfo::exists(radacina))
        return CauzaConectare::CertificatRadacinaLipsa;
    // TLS without any check (an authority file that cannot exist, else "require" checks against
    // it): refused in the handshake only when the server offers none.
    const QString faraAutoritate = QStringLiteral("/dev/null/velmora-fara-autoritate.crt");
    if (incearca(server, {{QStringLiteral("sslmode"), QStringLiteral("require")}, {QStringLiteral("sslrootcert"), faraAutoritate}},
                 timeoutSecunde, true)
            .tls)
        return CauzaConectare::TlsNeoferit;
    // Without verify-ca or verify-full in the settings, neither the authority nor the name can be
    // blamed for the failure.
    if (!verifica)
        return CauzaConectare::Alta;
    // The user's own authority file applies again here, but not the check of the name; a failure
    // now is about who signed the certificate.
    if (incearca(server, {{QStringLiteral("sslmode"), QStringLiteral("verify-ca")}}, timeoutSecunde, true).tls)
        return CauzaConectare::AutoritateNecunoscuta;
    return CauzaConectare::NumeCertificat;
}

// A refusal for want of a free connection slot (53300), by the limit it names; libpq's text of
// the first attempt counts too: a slot freed meanwhile lets the second attempt through.
std::optional<CauzaConectare> cauzaLocuri(const QString &sqlstate, const QString &text)
{
    // The text is searched as well because the caller may have no SQLSTATE: diagnosticConectare
    // passes an empty one with the first attempt's text.
    const bool locuri = sqlstate == QLatin1String("53300") || text.contains(QLatin1String("too many clients")) ||
                        text.contains(QLatin1String("remaining connection slots are reserved")) ||
                        text.contains(QLatin1String("too many connections for"));
    if (!locuri)
        return std::nullopt;
    // The limits of a role and of a database are told apart by wording alone; 53300 with any other
    // text is taken as the server's own limit.
    if (text.contains(QLatin1String("too many connections for role")))
        return CauzaConectare::LocuriRol;
    if (text.contains(QLatin1String("too many connections for database")))
        return CauzaConectare::LocuriBaza;
    return CauzaConectare::LocuriServer;
}

// The order of the tests matters: failures before contact have no SQLSTATE, the server's own codes
// are more exact than the stage reached, and a TLS failure would look like Inaccesibil if
// `contactat` were asked first.
CauzaConectare cauza(const QString &server, const Incercare &r, int timeoutSecunde)
{
    if (r.esuataLaInceput) {
        char *eroare = nullptr;
        // Parses the name without connecting. A null result means its syntax is wrong; the error
        // text is freed unread, as only that fact is used.
        PQconninfoOption *o = PQconninfoParse(server.toUtf8().constData(), &eroare);
        PQfreemem(eroare);
        bool serviciu = false;
        for (PQconninfoOption *i = o; i && i->keyword; ++i)
            serviciu = serviciu || (qstrcmp(i->keyword, "service") == 0 && i->val && *i->val);
        PQconninfoFree(o);
        if (!o)
            return CauzaConectare::NumeGresit;
        if (numeNecunoscut(r.optiuni))
            return CauzaConectare::NumeNegasit;
        // The parser reports only what the name itself says, so a service chosen through PGSERVICE
        // is asked for separately. Without a service, a readable name with a bad option, such as
        // sslmode=abc, ends as NumeGresit.
        return serviciu || !qEnvironmentVariableIsEmpty("PGSERVICE") ? CauzaConectare::ServiciuNecunoscut
                                                                     : CauzaConectare::NumeGresit;
    }
    if (r.sqlstate == QLatin1String("28P01"))
        return CauzaConectare::ParolaRefuzata;
    if (r.sqlstate == QLatin1String("28000"))
        return CauzaConectare::Hba;
    if (r.sqlstate == QLatin1String("3D000"))
        return CauzaConectare::BazaLipsa;
    if (const auto locuri = cauzaLocuri(r.sqlstate, r.text))
        return *locuri;
    // libpq stays silent about a password file it ignores, so the file's rights are looked at here
    // to tell that case from a missing entry.
    if (r.ceraParola)
        return fisierParoleIgnorat(r.optiuni) ? CauzaConectare::ParolaFisierDeschis : CauzaConectare::FaraParola;
    if (r.tls)
        return cauzaTls(server, r, timeoutSecunde);
    if (!r.contactat)
        return CauzaConectare::Inaccesibil;
    return CauzaConectare::Alta;
}

// The text of each cause; %1 is the server's name.
const QHash<CauzaConectare, QString> &texte()
{
    // These texts are also the key by which cauzaConectare finds the cause. Each must hold %1
    // exactly once, and no two may fit the same message, since the order in which a QHash is
    // walked is not fixed.
    static const QHash<CauzaConectare, QString> t{
        {CauzaConectare::Inaccesibil,
         QStringLiteral("Serverul %1 nu poate fi contactat. Verificati ca serverul PostgreSQL este pornit si ca "
                        "reteaua il ajunge.")},
        {CauzaConectare::BazaLipsa,
         QStringLiteral("Baza de date de pe serverul %1 nu exista. Verificati numele bazei de date din setarile "
                        "serverului.")},
        {CauzaConectare::ParolaRefuzata,
         QStringLiteral("Serverul %1 a refuzat parola. Verificati utilizatorul si parola din fisierul de parole "
                        "(.pgpass) sau din serviciul de conectare.")},
        {CauzaConectare::FaraParola,
         QStringLiteral("Serverul %1 cere o parola pe care fisierul de parole (.pgpass) nu o are pentru acest "
                        "utilizator.")},
        {CauzaConectare::ParolaFisierDeschis,
         QStringLiteral("Serverul %1 cere o parola, iar fisierul de parole (.pgpass) nu este folosit: il pot citi "
                        "si alti utilizatori ai calculatorului. Lasati-l citibil doar de dumneavoastra (chmod 600).")},
        {CauzaConectare::Hba,
         QStringLiteral("Serverul %1 nu primeste acest calculator, acest utilizator sau aceasta baza de date "
                        "(pg_hba.conf). Cereti administratorului serverului accesul.")},
        {CauzaConectare::TlsNeoferit,
         QStringLiteral("Serverul %1 nu ofera o legatura criptata (TLS), iar setarile cer una (sslmode). Cereti "
                        "administratorului setarile de conectare.")},
        {CauzaConectare::AutoritateNecunoscuta,
         QStringLiteral("Certificatul serverului %1 nu este emis de o autoritate de incredere pentru acest "
                        "calculator (root.crt sau sslrootcert).")},
        {CauzaConectare::CertificatRadacinaLipsa,
         QStringLiteral("Certificatul autoritatii care verifica serverul %1 lipseste de pe acest calculator "
                        "(~/.postgresql/root.crt sau sslrootcert).")},
        {CauzaConectare::NumeCertificat,
         QStringLiteral("Certificatul serverului %1 este pentru alt nume decat cel folosit. Folositi numele "
                        "serverului din certificat.")},
        {CauzaConectare::ServiciuNecunoscut,
         QStringLiteral("Serviciul de conectare %1 nu este definit (pg_service.conf).")},
        {CauzaConectare::NumeGresit, QStringLiteral("Numele serverului %1 nu este scris corect.")},
        {CauzaConectare::NumeNegasit,
         QStringLiteral("Calculatorul numit in %1 nu poate fi gasit in retea: numele lui nu este cunoscut (DNS sau "
                        "/etc/hosts). Verificati numele serverului.")},
        {CauzaConectare::LocuriServer,
         QStringLiteral("Serverul %1 nu mai primeste conexiuni: toate locurile de conectare (max_connections) sunt "
                        "ocupate. Anuntati administratorul serverului sa mareasca max_connections (ALTER SYSTEM SET "
                        "max_connections = ..., apoi pg_ctlcluster 15 main restart).")},
        {CauzaConectare::LocuriRol,
         QStringLiteral("Serverul %1 nu mai primeste conexiuni pentru acest rol: rolul are deja toate conexiunile "
                        "permise (CONNECTION LIMIT). Anuntati administratorul serverului sa mareasca limita rolului "
                        "(ALTER ROLE ... CONNECTION LIMIT ...).")},
        {CauzaConectare::LocuriBaza,
         QStringLiteral("Serverul %1 nu mai primeste conexiuni la aceasta baza de date: baza are deja toate "
                        "conexiunile permise (CONNECTION LIMIT). Anuntati administratorul serverului sa mareasca "
                        "limita bazei (ALTER DATABASE ... CONNECTION LIMIT ...).")},
        {CauzaConectare::Alta,
         QStringLiteral("Conectarea la serverul %1 nu a reusit. Anuntati administratorul serverului.")},
    };
    return t;
}

}  // namespace

// Blocks the caller while it connects, and longer when a TLS failure needs further attempts. A
// timeout below 1 is raised to 1, since 0 would expire before the first step.
Eroare diagnosticConectare(const QString &server, const QString &textLibpq, int timeoutSecunde)
{
    const Incercare r = incearca(server, {}, std::max(1, timeoutSecunde));
    // Refused the first time, through this time: what the first attempt said stands.
    const CauzaConectare c = r.reusita ? cauzaLocuri(QString(), textLibpq).value_or(CauzaConectare::Alta)
                                       : cauza(server, r, std::max(1, timeoutSecunde));
    Eroare e(err::EroareConectare, texte().value(c).arg(server), kSursa);
    // The user's error keeps the words of the first attempt, the one that really failed; the log
    // prefers the new attempt's text, which carries the SQLSTATE.
    e.Detaliu = textLibpq.isEmpty() ? r.text : textLibpq;
    qWarning("PostgreSQL %s: %s", qPrintable(server), qPrintable(r.text.isEmpty() ? textLibpq : r.text));
    return e;
}

// Splits each text at %1 and checks that the message starts with the first part and ends with the
// second, so whatever stands between them is taken as the server's name. Errors from elsewhere
// also give Alta, so that answer does not prove the error was made here.
CauzaConectare cauzaConectare(const Eroare &e)
{
    for (auto it = texte().cbegin(); it != texte().cend(); ++it) {
        const QStringList parti = it.value().split(QStringLiteral("%1"));
        if (e.Numar == err::EroareConectare && e.Sursa == kSursa && parti.size() == 2 &&
            e.Descriere.startsWith(parti[0]) && e.Descriere.endsWith(parti[1]))
            return it.key();
    }
    return CauzaConectare::Alta;
}

namespace {

// The password as libpq's own parser reads it, already percent-decoded for a URI: "p%40ss" comes
// back as "p@ss". Empty when there is none or when the name cannot be parsed.
QString parolaDin(const QString &server)
{
    char *eroare = nullptr;
    PQconninfoOption *o = PQconninfoParse(server.toUtf8().constData(), &eroare);
    PQfreemem(eroare);
    QString parola;
    for (PQconninfoOption *i = o; i && i->keyword; ++i)
        if (qstrcmp(i->keyword, "password") == 0 && i->val)
            parola = QString::fromUtf8(i->val);
    PQconninfoFree(o);
    return parola;
}

}  // namespace

QString numeAplicatie()
{
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty())
        program = QStringLiteral("velmora");
    QString nume = program + QLatin1Char(' ') + os::computerName();
    // Backslashes are doubled before quotes are escaped. The other way round, A'B would become
    // A\'B and then A\\'B, whose quote would end the value early.
    nume.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("application_name='%1'").arg(nume.left(63));
}

bool numeCuParola(const QString &server)
{
    // The plain search catches names the parser cannot read and a password keyword with an empty
    // value. It also matches sslpassword=, which ends in the same letters.
    return !parolaDin(server).isEmpty() || server.contains(QLatin1String("password="), Qt::CaseInsensitive);
}

QString numeFaraParola(const QString &server)
{
    const QString parola = parolaDin(server);
    // No password was parsed, yet the text may still mention one; without knowing which part to
    // hide, nothing is shown.
    if (parola.isEmpty())
        return server.contains(QLatin1String("password="), Qt::CaseInsensitive) ? QString() : server;
    QString ascuns = server;
    for (const QString &forma : {parola, QString::fromLatin1(QUrl::toPercentEncoding(parola))})
        ascuns.replace(forma, QStringLiteral("***"));
    // A password that is itself "*" is still found in "***"; the name is then withheld.
    return ascuns.contains(parola) ? QString() : ascuns;
}

QString mesajNumeCuParola(const QString &server)
{
    const QString nume = numeFaraParola(server);
    // No blank stands before %1, because it comes with the name; when the name cannot be shown,
    // the sentence closes up without a gap.
    return QStringLiteral("Numele serverului%1 contine o parola, de aceea este refuzat: parola se pune in fisierul de "
                          "parole (~/.pgpass) sau in serviciul de conectare, nu in nume.")
        .arg(nume.isEmpty() ? QString() : QLatin1Char(' ') + nume);
}

bool serverInaccesibil(const Eroare &e)
{
    return cauzaConectare(e) == CauzaConectare::Inaccesibil;
}

bool faraLocuriDeConectare(const Eroare &e)
{
    const CauzaConectare c = cauzaConectare(e);
    return c == CauzaConectare::LocuriServer || c == CauzaConectare::LocuriRol || c == CauzaConectare::LocuriBaza;
}

}  // namespace platform::db
