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
#include <vector>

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

// The raw side stepping a statement on a connection of its own to the database at `adresa`
// (opened before the time starts), as a list's worker reads: prepare, bind, step to the
// `randuri`th row reading every cell.
// Milliseconds.
inline double brutPanaLa(const QString &adresa, const QString &sql, const QVariantList &valori, int randuri)
{
    LegaturaBruta l(adresa, true);
    if (!l.pePostgres()) {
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
    // transaction, the first batch the first block. The program reads its lists on sessions it
    // keeps, their catalogue caches warm; a new session's first reading of a large table with
    // its indexes costs several hundred milliseconds more, so the raw session reads the
    // statement once untimed, and the second reading is timed.
    PGconn *c = l.pg();
    const QByteArray declare = "DECLARE brut NO SCROLL CURSOR FOR " + platform::db::pg::traduce(sql).text.toUtf8();
    std::vector<QByteArray> texte;
    std::vector<const char *> p;
    for (const QVariant &v : valori)
        texte.push_back(v.toString().toUtf8());
    for (const QByteArray &b : texte)
        p.push_back(b.constData());
    const auto citeste = [&] {
        l.executa(QStringLiteral("BEGIN"));
        {
            RezultatPg d(PQexecParams(c, declare.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0));
            if (!d.reusit())
                esecBrut(sql, PQresultErrorMessage(d.r));
        }
        long long suma = 0;
        {
            const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(randuri) + " FROM brut";
            RezultatPg r(PQexec(c, fetch.constData()));
            if (!r.reusit())
                esecBrut(sql, PQresultErrorMessage(r.r));
            for (int n = 0; n < PQntuples(r.r); ++n)
                for (int col = 0; col < PQnfields(r.r); ++col)
                    suma += PQgetvalue(r.r, n, col)[0] + PQgetlength(r.r, n, col);
        }
        return suma;
    };
    citeste();
    l.executa(QStringLiteral("COMMIT"));
    QElapsedTimer t;
    t.start();
    const long long suma = citeste();
    const double ms = msDe(t);
    l.executa(QStringLiteral("COMMIT"));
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

class RezultateFataDeBrut {
public:
    void noteaza(const QString &caz, const std::vector<double> &noi, const std::vector<double> &brute, bool cuLimita)
    {
        const double m = mediana(noi);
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
