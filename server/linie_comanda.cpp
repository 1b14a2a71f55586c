/*
 * Turns the words typed after velmora-server into one administrative action and an exit status.
 * executaLinieComanda picks the command by its first word, imparte splits the rest into positional
 * arguments and the options that command allows, and a command function checks their count,
 * converts the numbers and calls the function that does the work. Results go to standard output
 * while prompts and refusals go to standard error, so a script can capture an id or a path by
 * itself. Wrong usage travels as UtilizareGresita and ends with status 2, a refusal as
 * platform::Eroare and ends with 1.
 */
#include "server/linie_comanda.h"

#include "platform/os/eroare.h"
#include "platform/db/motor.h"
#include "platform/db/pgdiagnostic.h"
#include "server/administrare.h"
#include "server/demo.h"
#include "server/provisioning.h"
#include "server/roluri.h"

#include <QHash>
#include <QSet>
#include <QTextStream>
#include <sys/stat.h>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace server {

namespace {

// Goes to standard output when help is asked for, and to standard error when the command is absent
// or wrongly used. Nothing ties this text to the code: a command's name, argument count or options
// changed below must be changed here too.
constexpr char Utilizare[] =
    "Usage:\n"
    "  DIR is a server folder, or a PostgreSQL server in libpq's forms: a URI\n"
    "  postgresql://HOST[:PORT]/DATABASE or a keyword string such as service=NAME. On\n"
    "  PostgreSQL the database must exist; the catalogue and each company-year become its\n"
    "  schemas (admtessel, shortname_year), and the files named below are those schemas.\n"
    "  No password is ever given here: libpq's password file, service file or environment\n"
    "  supply it.\n"
    "  velmora-server init DIR\n"
    "      Create the server folder DIR (if missing) and its catalogue AdmTessel.sqlite. On an\n"
    "      existing folder, bring the catalogue and every company-year file up to this\n"
    "      program's version, keeping their rows. Prints the files.\n"
    "  velmora-server add-company DIR SHORTNAME YEAR [--method FIFO|LIFO|CUMP]\n"
    "      Add a company-year: a catalogue row and DIR/SHORTNAME_YEAR.sqlite. SHORTNAME holds\n"
    "      letters, digits and '_' only; the method defaults to CUMP. Prints the company id.\n"
    "  velmora-server add-user DIR COMPANY-ID USERNAME [--nume TEXT] [--prenume TEXT] [--cnp TEXT] [--admin]\n"
    "      Add a user of that company-year. The password is read from standard input (first line),\n"
    "      or asked for without echo on a terminal; never give it on the command line. Only its\n"
    "      hash reaches the server (bcrypt on PostgreSQL, Argon2id on a folder).\n"
    "      --admin gives every right. Prints the user id.\n"
    "  velmora-server grant DIR USER-ID CODE TYPE [--deny]\n"
    "      Grant (or with --deny withhold) the right TYPE (B, V, A, M, S or *) on the option\n"
    "      code CODE and every code that starts with it (* for all codes).\n"
    "  velmora-server validate DIR COMPANY-ID COLUMN YYYY-MM-DD [DEPOT]\n"
    "      Close a period as the program's \"validare\" does: the last validation date of\n"
    "      COLUMN, the company's (Plati, Incasari, JC, JV or OD) or depot DEPOT's (Clienti,\n"
    "      Furnizori or Altele: sales, purchases, other stock documents), becomes the date,\n"
    "      and the period's documents dated up to it are marked validated; its documents then\n"
    "      take later dates only. A date only moves forward: a period already closed to a\n"
    "      later date is said so and left as it is.\n"
    "  velmora-server demo DIR\n"
    "      Make a demo server folder: company DEMO of the current year, user \"demo\" with\n"
    "      password \"demo\" (demo data only). Prints the company-year file.\n"
    "  velmora-server grant-role DIR ROLE\n"
    "      PostgreSQL only, run as the owner role: let the existing role ROLE, the one the\n"
    "      program's users connect as, read and write the company-years' rows, read the\n"
    "      catalogue and make temporary tables, but create, alter or drop nothing. Covers\n"
    "      company-years added later too; init and maintain give it again what they add.\n"
    "  velmora-server list-companies DIR\n"
    "      Print the company-years: id, short name, year, stock method (tab-separated).\n"
    "  velmora-server list-users DIR\n"
    "      Print the users: id, company id, user name, administrator 0/1 (tab-separated).\n"
    "  velmora-server reset-password DIR USER-ID\n"
    "      Give the user a new password, read as add-user reads it.\n"
    "  velmora-server remove-user DIR USER-ID\n"
    "      Remove the user and its rights.\n"
    "  velmora-server clear-locks DIR COMPUTER\n"
    "      Free what a computer that died left: its documents' locks, the stock its open\n"
    "      documents had taken, its heartbeat. Prints the company-years it was found in. Only\n"
    "      for a computer that is really off: its documents free by themselves 120 s after its\n"
    "      last heartbeat.\n"
    "  velmora-server maintain DIR\n"
    "      Bring the catalogue and every company-year file of DIR up to this version (rows are\n"
    "      kept) and refresh the statistics the lists' indexes are chosen by. Prints each file.\n";

// Arguments split into positional ones and --options (with their value, or empty for a flag).
struct Argumente {
    // The command's own name is not among them, so in the commands below index 0 is DIR.
    QStringList pozitionale;
    // Keys keep their leading dashes, as in "--admin". A flag is stored with an empty value, so
    // test it with contains(), not by its value.
    QHash<QString, QString> optiuni;
};

// Thrown for a command line that cannot be understood. It is kept apart from platform::Eroare
// because executaLinieComanda answers it with the usage text and status 2 instead of 1.
struct UtilizareGresita {
    QString motiv;
};

// Options may stand before, between or after the positional arguments. cuValoare names the options
// that take a value, fanioane the plain flags; an option in neither set is refused. Only two
// dashes make an option, so "-5" stays positional.
Argumente imparte(const QStringList &args, const QSet<QString> &cuValoare, const QSet<QString> &fanioane)
{
    Argumente a;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            a.pozitionale << arg;
            continue;
        }
        QString nume = arg;
        QString valoare;
        // The split is at the first '=', so "--nume=A=B" gives the name "--nume" and the value
        // "A=B", and "--nume=" gives an empty value.
        const qsizetype egal = arg.indexOf(QLatin1Char('='));
        const bool areEgal = egal > 0;
        if (areEgal) {
            nume = arg.left(egal);
            valoare = arg.mid(egal + 1);
        }
        if (cuValoare.contains(nume)) {
            // Without '=' the next argument is the value, whatever it looks like: "--nume --admin"
            // sets the name to "--admin" and leaves the flag unset.
            if (!areEgal) {
                if (i + 1 >= args.size())
                    throw UtilizareGresita{nume + QStringLiteral(" needs a value")};
                // Moving i on here keeps the value from being read again as a positional argument.
                valoare = args[++i];
            }
        } else if (!fanioane.contains(nume) || areEgal) {
            // A flag written with a value lands here too, so "--admin=0" is refused rather than
            // taken as --admin.
            throw UtilizareGresita{QStringLiteral("unknown option ") + arg};
        }
        // insert() replaces an earlier entry, so the last of a repeated option wins.
        a.optiuni.insert(nume, valoare);
    }
    return a;
}

// Must run before a command indexes pozitionale, since operator[] does not tolerate an index past
// the end. Surplus arguments are refused as well as absent ones.
void cerePozitionale(const Argumente &a, int numar)
{
    if (a.pozitionale.size() != numar)
        throw UtilizareGresita{QStringLiteral("wrong number of arguments")};
}

// Accepts decimal digits with an optional sign, within the range of int; "12a", an empty text or
// an overflowing number is wrong usage. It judges only the form: whether the id or year makes
// sense is left to the function that receives it. ce is the argument's name as the usage text
// spells it.
int intreg(const QString &text, const char *ce)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        throw UtilizareGresita{QStringLiteral("%1 must be a whole number: '%2'").arg(QLatin1String(ce), text)};
    return n;
}

// Turns terminal echo off while the password is typed, and back on whatever happens.
class FaraEcou {
public:
    // If either terminal call fails, activ_ stays false and the destructor leaves the terminal
    // alone.
    FaraEcou()
    {
        if (tcgetattr(STDIN_FILENO, &vechi_) != 0)
            return;
        termios nou = vechi_;
        // Only ECHO is cleared. The terminal still works by lines, so backspace corrects a
        // password as it is typed.
        nou.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH throws away input typed but not yet read, so keys pressed before echo went off
        // do not become part of the password.
        activ_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &nou) == 0;
    }
    ~FaraEcou()
    {
        if (activ_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &vechi_);
    }
    // A copy would restore the terminal a second time, possibly while the other object still needs
    // echo off.
    FaraEcou(const FaraEcou &) = delete;
    FaraEcou &operator=(const FaraEcou &) = delete;

private:
    // The settings as they were found, put back whole by the destructor.
    termios vechi_{};
    bool activ_ = false;
};

// One line of standard input (at most the longest password), read byte by byte straight from the descriptor so no buffer of
// ours or of stdio keeps a copy; the array is sized once so growing it leaves no copy behind.
QByteArray citesteLinie()
{
    QByteArray linie;
    linie.reserve(LungimeMaximaParola + 1);
    bool preaLunga = false;
    char c = 0;
    // End of input and a read error end the line just as '\n' does, so a piped password needs no
    // newline and empty input gives an empty array.
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        // Past the limit the bytes are dropped but still read up to the newline, so the tail of an
        // overlong line is not left behind as the next line's input.
        if (linie.size() < LungimeMaximaParola)
            linie.append(c);
        else
            preaLunga = true;
    }
    // The last byte read may be a password character, when input ended without a newline.
    c = 0;
    // A line ending in CR LF would otherwise leave the CR as part of the password.
    if (linie.endsWith('\r'))
        linie.chop(1);
    if (preaLunga) {
        stergeParola(linie);
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Parola este prea lunga (cel mult %1 octeti)").arg(LungimeMaximaParola));
    }
    return linie;
}

// Piped input is read once, without prompt or repetition; a terminal is asked twice, because a
// slip cannot be seen with echo off. The prompts go to standard error so that add-user's standard
// output holds only the id. An empty password is not refused here.
QByteArray citesteParola()
{
    if (!isatty(STDIN_FILENO))
        return citesteLinie();
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    QByteArray parola;
    QByteArray repetata;
    {
        // The inner block bounds the time echo is off: it comes back at the closing brace, or
        // while an exception from citesteLinie leaves the block.
        FaraEcou faraEcou;
        parola = citesteLinie();
        std::fputs("\nRepeat password: ", stderr);
        std::fflush(stderr);
        repetata = citesteLinie();
    }
    std::fputs("\n", stderr);
    // The comparison is kept in a flag so the repeated copy can be wiped before either way out,
    // and the first one too when they differ.
    const bool aceeasi = parola == repetata;
    stergeParola(repetata);
    if (!aceeasi) {
        stergeParola(parola);
        throw platform::Eroare(platform::err::ArgumentGresit, QStringLiteral("Parolele nu coincid"));
    }
    return parola;
}

// Prints the catalogue first, then whatever actualizeazaSocietatile lists. A failure in initServer
// leaves nothing printed.
int comandaInit(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 1);
    initServer(a.pozitionale[0]);
    out << caleCatalog(a.pozitionale[0]) << '\n';
    for (const QString &fisier : actualizeazaSocietatile(a.pozitionale[0]))
        out << fisier << '\n';
    protejeazaFolderServer(a.pozitionale[0]);
    return 0;
}

int comandaAddCompany(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 3);
    const int an = intreg(a.pozitionale[2], "YEAR");
    // The method's text is handed on as typed; only its default is decided here.
    const QString metoda = a.optiuni.value(QStringLiteral("--method"), QStringLiteral("CUMP"));
    out << addCompany(a.pozitionale[0], a.pozitionale[1], an, metoda) << '\n';
    protejeazaFolderServer(a.pozitionale[0]);
    return 0;
}

int comandaAddUser(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 3);
    // Converted before the password is asked for, so a mistyped id costs no typing.
    const int societate = intreg(a.pozitionale[1], "COMPANY-ID");
    // A name that cannot be the user's is said before the password is typed, twice, for nothing.
    verificaUtilizatorNou(a.pozitionale[0], societate, a.pozitionale[2]);
    QByteArray parola = citesteParola();
    // The texts not given on the command line are passed as empty strings, and administrator
    // rights depend only on --admin being present.
    out << addUser(a.pozitionale[0], societate, a.pozitionale[2], parola, a.optiuni.value(QStringLiteral("--nume")),
                   a.optiuni.value(QStringLiteral("--prenume")), a.optiuni.value(QStringLiteral("--cnp")),
                   a.optiuni.contains(QStringLiteral("--admin")))
        << '\n';
    protejeazaFolderServer(a.pozitionale[0]);
    return 0;
}

// Prints nothing on success. The last argument of grantRight is true for a plain grant and false
// with --deny.
int comandaGrant(const Argumente &a, QTextStream &)
{
    cerePozitionale(a, 4);
    const int utilizator = intreg(a.pozitionale[1], "USER-ID");
    grantRight(a.pozitionale[0], utilizator, a.pozitionale[2], a.pozitionale[3],
               !a.optiuni.contains(QStringLiteral("--deny")));
    protejeazaFolderServer(a.pozitionale[0]);
    return 0;
}

// A period already closed to the date asked for, or to a later one, is not an error: it is
// closed up to that date, as the command wants; it is said, since nothing moved.
int comandaValidate(const Argumente &a, QTextStream &out)
{
    // Five arguments mean a depot was named; any other count must be exactly four, so three or six
    // are refused here.
    if (a.pozitionale.size() != 5)
        cerePozitionale(a, 4);
    // Depot 0 stands for no depot, so typing 0 is the same as leaving the argument out.
    const int depozit = a.pozitionale.size() == 5 ? intreg(a.pozitionale[4], "DEPOT") : 0;
    // A valid date in return is the one the period was already closed to, and nothing moved. An
    // invalid date means there is nothing to report, and the command stays silent.
    const QDate deja = setValidationDate(a.pozitionale[0], intreg(a.pozitionale[1], "COMPANY-ID"), a.pozitionale[2],
                                         a.pozitionale[3], depozit);
    if (deja.isValid())
        out << QStringLiteral("Perioada %1%2 este deja validata pana la %3: nu s-a schimbat nimic.\n")
                   .arg(a.pozitionale[2],
                        depozit ? QStringLiteral(" a depozitului %1").arg(depozit) : QString(),
                        deja.toString(Qt::ISODate));
    return 0;
}

// Only caleBaza is printed out of what createDemo returns, so the output can be used directly as a
// path.
int comandaDemo(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 1);
    out << createDemo(a.pozitionale[0]).caleBaza << '\n';
    protejeazaFolderServer(a.pozitionale[0]);
    return 0;
}

int comandaGrantRole(const Argumente &a, QTextStream &)
{
    cerePozitionale(a, 2);
    acordaRolClient(a.pozitionale[0], a.pozitionale[1]);
    return 0;
}

// Serves both list-companies and list-users. The function passed in returns finished lines, tabs
// included, and they are printed in its order.
int comandaLista(const Argumente &a, QTextStream &out, QStringList (*lista)(const QString &))
{
    cerePozitionale(a, 1);
    for (const QString &linie : lista(a.pozitionale[0]))
        out << linie << '\n';
    return 0;
}

int comandaResetPassword(const Argumente &a, QTextStream &)
{
    cerePozitionale(a, 2);
    const int utilizator = intreg(a.pozitionale[1], "USER-ID");
    // Done before the prompt, so an id that is refused is refused before a password is typed
    // twice.
    verificaUtilizatorExista(a.pozitionale[0], utilizator);
    QByteArray parola = citesteParola();
    resetPassword(a.pozitionale[0], utilizator, parola);
    return 0;
}

int comandaRemoveUser(const Argumente &a, QTextStream &)
{
    cerePozitionale(a, 2);
    // The id is converted before removeUser is entered, so a malformed number changes nothing.
    removeUser(a.pozitionale[0], intreg(a.pozitionale[1], "USER-ID"));
    return 0;
}

// An empty result is turned into an error with status 1, so a script sees that nothing was freed.
int comandaClearLocks(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 2);
    const QStringList baze = clearLocks(a.pozitionale[0], a.pozitionale[1]);
    // A computer's name mistyped would otherwise look like a computer freed.
    if (baze.isEmpty())
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Calculatorul %1 nu are documente blocate, sesiune sau miscari deschise "
                                              "pe %2: nu a fost nimic de eliberat. Verificati numele calculatorului.")
                                   .arg(a.pozitionale[1].trimmed(), a.pozitionale[0]));
    for (const QString &baza : baze)
        out << baza << '\n';
    return 0;
}

int comandaMaintain(const Argumente &a, QTextStream &out)
{
    cerePozitionale(a, 1);
    for (const QString &cale : maintainServer(a.pozitionale[0]))
        out << cale << '\n';
    return 0;
}

}  // namespace

// Arguments are screened and the umask set before any command runs, so a new command needs only
// its own branch in the chain below.
int executaLinieComanda(const QStringList &argumente)
{
    // Both streams buffer and are written out when they go out of scope at return, except where
    // flush() is called.
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argumente.isEmpty()) {
        err << Utilizare;
        return 2;
    }
    const QString comanda = argumente.first();
    const QStringList rest = argumente.mid(1);
    // A server named with its password is refused before anything uses (or prints) the name.
    for (const QString &arg : rest)
        if (platform::db::esteServerPostgres(arg) && platform::db::numeCuParola(arg)) {
            // Status 2 as for wrong usage, but without the usage text, so the message is not
            // buried under it.
            err << "velmora-server: " << platform::db::mesajNumeCuParola(arg) << '\n';
            return 2;
        }
    // Files made from here on are never readable by other users, not even for a moment.
    ::umask(0007);
    // The option parsing, the command and the unknown-command case all sit inside this block, so
    // both kinds of failure become a status in one place.
    try {
        if (comanda == QLatin1String("help") || comanda == QLatin1String("--help") || comanda == QLatin1String("-h")) {
            out << Utilizare;
            return 0;
        }
        // Empty option sets make imparte refuse whatever starts with two dashes. Giving the sets
        // per command keeps an option of one, such as --deny, from being silently ignored by
        // another.
        if (comanda == QLatin1String("init"))
            return comandaInit(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("add-company"))
            return comandaAddCompany(imparte(rest, {QStringLiteral("--method")}, {}), out);
        if (comanda == QLatin1String("add-user"))
            return comandaAddUser(imparte(rest,
                                          {QStringLiteral("--nume"), QStringLiteral("--prenume"), QStringLiteral("--cnp")},
                                          {QStringLiteral("--admin")}),
                                  out);
        if (comanda == QLatin1String("grant"))
            return comandaGrant(imparte(rest, {}, {QStringLiteral("--deny")}), out);
        if (comanda == QLatin1String("validate"))
            return comandaValidate(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("demo"))
            return comandaDemo(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("grant-role"))
            return comandaGrantRole(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("list-companies"))
            return comandaLista(imparte(rest, {}, {}), out, listCompanies);
        if (comanda == QLatin1String("list-users"))
            return comandaLista(imparte(rest, {}, {}), out, listUsers);
        if (comanda == QLatin1String("reset-password"))
            return comandaResetPassword(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("remove-user"))
            return comandaRemoveUser(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("clear-locks"))
            return comandaClearLocks(imparte(rest, {}, {}), out);
        if (comanda == QLatin1String("maintain"))
            return comandaMaintain(imparte(rest, {}, {}), out);
        // Reached only when no branch above returned; the handler just below catches it.
        throw UtilizareGresita{QStringLiteral("unknown command ") + comanda};
    } catch (const UtilizareGresita &u) {
        err << "velmora-server: " << u.motiv << "\n\n" << Utilizare;
        return 2;
    } catch (const platform::Eroare &e) {
        // out may hold results printed before the failure. Flushing puts them ahead of the reason
        // when both streams show on one terminal.
        out.flush();
        err << "velmora-server: " << e.Descriere << '\n';
        return 1;
    }
}

}  // namespace server
