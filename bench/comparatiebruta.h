#pragma once
// For the benchmarks that time each round themselves (a list measured as the user meets it,
// through the event loop): the raw engine (legaturabruta.h) stepping a statement on the same
// database, the median of the rounds, and the closing lines
// "<case> : raw sqlite = <ratio>[, <n> ms]" ("raw postgresql" on PostgreSQL), the ratio being of
// the medians and the time the program's median where the case has a limit.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QString>
#include <QVariantList>

#include "bench/legaturabruta.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace bench {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A bench's size: the variable `nume` when set (never under `minim`, so a typo cannot make the
// case meaningless), else the size the case is meant for.
inline int marimeDinMediu(const char *nume, int minim, int implicit)
{
    return qEnvironmentVariableIsSet(nume) ? std::max(minim, qEnvironmentVariableIntValue(nume)) : implicit;
}

inline double msDe(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Milliseconds one run of `pas` takes; a run that fails ends the program (a failed save would
// be timed as a fast one).
template <class Pas> double msReusit(Pas pas, const char *eroare)
{
    QElapsedTimer t;
    t.start();
    if (!pas()) {
        std::fprintf(stderr, "%s\n", eroare);
        std::exit(1);
    }
    return msDe(t);
}

// The raw session on the PostgreSQL database at `adresa` that every list comparison of the run
// reads on, kept as the program keeps its list sessions (see brutPanaLa); `noua` opens it anew
// (the server ended it).
inline PGconn *sesiuneBrutaTinuta(const QString &adresa, bool noua = false)
{
    static std::map<QString, std::unique_ptr<LegaturaBruta>> tinute;
    std::unique_ptr<LegaturaBruta> &l = tinute[adresa];
    if (!l || noua || PQstatus(l->pg()) != CONNECTION_OK)
        l = std::make_unique<LegaturaBruta>(adresa, true);
    return l->pg();
}

// The raw read connection to the file at `cale` that every list comparison of the run reads on,
// kept as the program keeps its lists' read connections: its schema read once, when opened,
// outside the time. (A connection opened for each reading read the whole schema again at its
// first prepare: on a company-year file two thirds of a sorted first page's raw time, which made
// the raw side look three times slower than the engine is.) A file made anew at the same path
// (another case's database) gets a connection of its own.
inline LegaturaBruta &fisierBrutTinut(const QString &cale)
{
    struct Tinut {
        std::unique_ptr<LegaturaBruta> legatura;
        dev_t dispozitiv = 0;
        ino_t nod = 0;
    };
    static std::map<QString, Tinut> tinute;
    struct stat acum {};
    const bool exista = ::stat(cale.toUtf8().constData(), &acum) == 0;
    Tinut &t = tinute[cale];
    if (!t.legatura || !exista || acum.st_dev != t.dispozitiv || acum.st_ino != t.nod) {
        t.legatura = std::make_unique<LegaturaBruta>(cale, true);
        t.legatura->executa(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        t.dispozitiv = acum.st_dev;
        t.nod = acum.st_ino;
    }
    return *t.legatura;
}

// The raw side stepping a statement on the database at `adresa` (connected before the time
// starts), as a list's worker reads: prepare, bind, step to the `randuri`th row reading every
// cell.
// Milliseconds.
inline double brutPanaLa(const QString &adresa, const QString &sql, const QVariantList &valori, int randuri)
{
    if (!pePostgres()) {
        LegaturaBruta &l = fisierBrutTinut(adresa);
        QElapsedTimer t;
        t.start();
        InstructiuneBruta st(l, sql);
        st.lega(valori);
        long long suma = 0;
        for (int n = 0; n < randuri && st.pas(); ++n)
            suma += st.citesteRandul();
        const double ms = msDe(t);
        if (suma == 42)
            std::puts("");
        return ms;
    }
    // The rows as the program's list reads them on PostgreSQL: through a cursor, in a read-only
    // transaction, the first batch the first block, on a session in the state the program's list
    // finds its own in. The program reads its lists on sessions it keeps for the run, which have
    // read the same list before, a user's pause ago: so does the raw session, kept for the run
    // and reading each statement once a round. (A new session's first reading of a large table
    // costs its server process several hundred milliseconds of first touches; an immediate
    // repeat of a reading on the same process, which no user ever makes, measured 2x faster than
    // the same reading 300 ms later on a loaded machine: 5.5 against 12 ms, its memory caches
    // still holding what it has just read.)
    PGconn *c = sesiuneBrutaTinuta(adresa);
    const QByteArray declare = "DECLARE brut NO SCROLL CURSOR FOR " + platform::db::pg::traduce(sql).text.toUtf8();
    std::vector<QByteArray> texte;
    std::vector<const char *> p;
    for (const QVariant &v : valori)
        texte.push_back(v.toString().toUtf8());
    for (const QByteArray &b : texte)
        p.push_back(b.constData());
    const auto executa = [&](const char *instructiune) {
        RezultatPg r(PQexec(c, instructiune));
        if (!r.reusit())
            esecBrut(QString::fromLatin1(instructiune), PQresultErrorMessage(r.r));
    };
    QElapsedTimer t;
    t.start();
    if (RezultatPg inceput(PQexec(c, "BEGIN")); !inceput.reusit()) {
        // Taken without a word to the server, as the program takes its own: one it ended is
        // replaced, and the time starts again.
        c = sesiuneBrutaTinuta(adresa, true);
        t.start();
        executa("BEGIN");
    }
    long long suma = 0;
    {
        RezultatPg d(PQexecParams(c, declare.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0));
        if (!d.reusit())
            esecBrut(sql, PQresultErrorMessage(d.r));
    }
    {
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(randuri) + " FROM brut";
        RezultatPg r(PQexec(c, fetch.constData()));
        if (!r.reusit())
            esecBrut(sql, PQresultErrorMessage(r.r));
        for (int n = 0; n < PQntuples(r.r); ++n)
            for (int col = 0; col < PQnfields(r.r); ++col)
                suma += PQgetvalue(r.r, n, col)[0] + PQgetlength(r.r, n, col);
    }
    const double ms = msDe(t);
    executa("COMMIT");
    if (suma == 42)
        std::puts("");
    return ms;
}

// Raw SQLite's own connection to `cale` for writing, with the pragmas the program's connection
// has (write-ahead log, foreign keys, full sync).
inline sqlite3 *deschideScriere(const QString &cale)
{
    sqlite3 *db = nullptr;
    sqlite3_open(cale.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// Runs the event loop until `gata()` holds (or `limitaMs` has passed), sleeping between events as
// the program's own loop does: a loop that spins takes a core from the list's reader thread and
// from the server, and times a machine no user has.
template <class Conditie> void asteaptaPanaCand(Conditie gata, qint64 limitaMs = 600000)
{
    QElapsedTimer limita;
    limita.start();
    QTimer garda;   // wakes the loop now and then, so the limit is seen without an event
    garda.start(1000);
    while (!gata() && limita.elapsed() < limitaMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The user's pause between two actions: the event loop runs, and the windows closed meanwhile
// are deleted, as in the program (a bench that never returns to the loop keeps them all).
inline void pauzaUtilizator()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A user's pause of `ms` milliseconds between two clicks (no one clicks again before seeing the
// page): the event loop sleeps between events meanwhile, while a list still fills.
inline void pauzaUtilizator(int ms)
{
    QElapsedTimer pauza;
    pauza.start();
    QTimer::singleShot(ms, QCoreApplication::instance(), [] {});
    asteaptaPanaCand([&] { return pauza.elapsed() >= ms; });
    pauzaUtilizator();
}

class RezultateFataDeBrut {
public:
    void noteaza(const QString &caz, const std::vector<double> &noi, const std::vector<double> &brute, bool cuLimita)
    {
        const double m = mediana(noi);
        // VELMORA_BENCH_RUNDE=1 shows every round, so a median's spread can be judged.
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_RUNDE")) {
            std::printf("%s rounds:", qPrintable(caz));
            for (std::size_t i = 0; i < std::max(noi.size(), brute.size()); ++i)
                std::printf(" %.2f/%.2f", i < noi.size() ? noi[i] : -1.0, i < brute.size() ? brute[i] : -1.0);
            std::printf(" (program/%s ms)\n", numeBrut());
        }
        rezultate_.push_back({caz, m / std::max(mediana(brute), 1e-6), cuLimita ? m : -1});
    }

    // The closing lines, one per case.
    void tipareste() const
    {
        for (const Rezultat &r : rezultate_) {
            if (r.ms >= 0)
                std::printf("%s : %s = %.2f, %.0f ms\n", qPrintable(r.caz), numeBrut(), r.raport, r.ms);
            else
                std::printf("%s : %s = %.2f\n", qPrintable(r.caz), numeBrut(), r.raport);
        }
        std::fflush(stdout);
    }

    // A save timed on both sides in turns, `runde` times (`program` and `brut` each return one
    // save's milliseconds), so a slow moment of the disk or the server falls on both alike;
    // prints the two medians and notes the case, with its time limit.
    template <class Program, class Brut>
    void alternativ(const QString &caz, int runde, Program program, Brut brut)
    {
        std::vector<double> noi, brute;
        for (int runda = 0; runda < runde; ++runda) {
            noi.push_back(program());
            brute.push_back(brut());
        }
        std::printf("%s: program %.2f ms, %s %.2f ms (medians of %d rounds)\n", qPrintable(caz), mediana(noi), numeBrut(),
                    mediana(brute), runde);
        noteaza(caz, noi, brute, true);
    }

private:
    struct Rezultat {
        QString caz;
        double raport;
        double ms;   // < 0: the case has no time limit
    };
    std::vector<Rezultat> rezultate_;
};

}  // namespace bench
