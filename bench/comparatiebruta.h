#pragma once
// For the benchmarks that time each round themselves (a list measured as the user meets it,
// through the event loop): raw SQLite stepping a statement on the same file, the median of the
// rounds, and the closing lines "<case> : raw sqlite = <ratio>[, <n> ms]", the ratio being of
// the medians and the time the program's median where the case has a limit.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace bench {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

inline void legaValori(sqlite3_stmt *st, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori.at(i);
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    }
}

// Raw SQLite on a read-only connection of its own to `cale`, as a list's worker reads (the
// connection is opened before the time starts): prepare, bind, step to the `randuri`th row
// reading every cell. Milliseconds.
inline double brutPanaLa(const QString &cale, const QString &sql, const QVariantList &valori, int randuri)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(cale.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
    legaValori(st, valori);
    long long suma = 0;
    const int coloane = sqlite3_column_count(st);
    for (int n = 0; n < randuri && sqlite3_step(st) == SQLITE_ROW; ++n)
        for (int c = 0; c < coloane; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                suma += reinterpret_cast<const char *>(sqlite3_column_text(st, c))[0];
            else
                suma += sqlite3_column_int64(st, c);
        }
    const double ms = msDe(t);
    sqlite3_finalize(st);
    sqlite3_close(db);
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

// The user's pause between two actions: the event loop runs, and the windows closed meanwhile
// are deleted, as in the program (a bench that never returns to the loop keeps them all).
inline void pauzaUtilizator()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class RezultateFataDeSqlite {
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
                std::printf("%s : raw sqlite = %.2f, %.0f ms\n", qPrintable(r.caz), r.raport, r.ms);
            else
                std::printf("%s : raw sqlite = %.2f\n", qPrintable(r.caz), r.raport);
        }
        std::fflush(stdout);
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
