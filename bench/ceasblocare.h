#pragma once
// Where a folder's writers spend the file's write lock (bench/incarcare.cpp, with
// VELMORA_INCARCARE_BLOCARE=1 in its environment): each computer notes, for every write
// transaction, when it asked for the lock (its first BEGIN IMMEDIATE), when it got it (BEGIN
// answered) and when it let it go (COMMIT or ROLLBACK answered), on the machine's monotonic
// clock, which every process reads alike. The run then says how long a transaction held the
// lock (on the program's side also how much of that passed between its statements, the client's
// own work), how long a transaction waited for it, and how long the lock stood free between one
// holder's release and the next holder's start while that one was already waiting: the
// hand-over, which a waiter's retry pace decides; and how long a transaction held it after one
// of the same computer against after another's, which had written the pages it reads (SQLite
// drops a connection's cached pages when another connection wrote). The program's side is
// watched through its connection's statements; the raw side notes its own. The notes are kept
// and printed when the computer is done. Statements written outside a transaction
// (a lone write) are not counted. On a server BEGIN and COMMIT lock no file: the times are the
// transactions' own, their waits for rows inside them included.
#include "platform/db/legatura.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

inline bool masoaraBlocarea() { return qEnvironmentVariableIntValue("VELMORA_INCARCARE_BLOCARE") != 0; }

inline qint64 acumNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One computer's notes, printed as "blocare <asked> <got> <released> <statements> <ns in
// statements>" lines for the run to read when the computer is done: printed as they come, they
// would fill the pipe the run reads only at the end, and stop the computer in mid-run.
class CeasBlocare {
public:
    CeasBlocare() { note_.reserve(1 << 16); }
    CeasBlocare(const CeasBlocare &) = delete;
    CeasBlocare &operator=(const CeasBlocare &) = delete;
    ~CeasBlocare()
    {
        for (const Nota &n : note_)
            std::printf("blocare %lld %lld %lld %d %lld\n", n.cerut, n.primit, n.eliberat, n.instructiuni, n.inInstructiuni);
        std::fflush(stdout);
    }

    void cere()
    {
        if (cerut_ == 0)
            cerut_ = acumNs();
    }
    void primeste()
    {
        primit_ = acumNs();
        instructiuni_ = 0;
        inInstructiuni_ = 0;
    }
    // One statement run (`numara`: one of the transaction's own, a procedure's call is not) and
    // the nanoseconds it added to the time spent in statements.
    void instructiune(qint64 ns = 0, bool numara = true)
    {
        instructiuni_ += numara ? 1 : 0;
        inInstructiuni_ += ns;
    }
    // A statement outside a transaction: a start that was given up holds nothing.
    void inAfara()
    {
        if (primit_ == 0)
            cerut_ = 0;
    }
    void elibereaza()
    {
        if (primit_ != 0)
            note_.push_back({cerut_, primit_, acumNs(), instructiuni_, inInstructiuni_});
        cerut_ = primit_ = 0;
    }

private:
    struct Nota {
        qint64 cerut, primit, eliberat;
        int instructiuni;
        qint64 inInstructiuni;
    };
    std::vector<Nota> note_;
    qint64 cerut_ = 0;
    qint64 primit_ = 0;
    int instructiuni_ = 0;
    qint64 inInstructiuni_ = 0;   // of the hold, the time the engine ran statements (program side)
};

// The program's side: its connection's statements say when a write transaction starts and ends.
class CeasBlocareProgram : public platform::db::StatementObserver {
public:
    explicit CeasBlocareProgram(platform::db::Legatura &l) : l_(l) { l_.addStatementObserver(this); }
    ~CeasBlocareProgram() override { l_.removeStatementObserver(this); }
    CeasBlocareProgram(const CeasBlocareProgram &) = delete;
    CeasBlocareProgram &operator=(const CeasBlocareProgram &) = delete;

    void beforeStatement(const QString &sql, const QVariantList &) override
    {
        if (sql == QLatin1String("BEGIN IMMEDIATE"))
            ceas_.cere();
        else
            ceas_.inAfara();
        // Statements nest (a procedure's own) or overlap (a server's rows sent together): the
        // time counted is while any is running.
        if (deschise_++ == 0)
            inceput_ = acumNs();
    }
    void afterStatement(const QString &sql, const QVariantList &, long, const platform::Eroare *eroare) override
    {
        const qint64 ns = deschise_ > 0 && --deschise_ == 0 ? acumNs() - inceput_ : 0;
        if (sql == QLatin1String("BEGIN IMMEDIATE")) {
            if (!eroare)
                ceas_.primeste();
        } else if (sql == QLatin1String("COMMIT") || sql == QLatin1String("ROLLBACK")) {
            ceas_.instructiune(ns);
            ceas_.elibereaza();
        } else {
            ceas_.instructiune(ns, !sql.startsWith(QLatin1String("exec ")));
        }
    }

private:
    platform::db::Legatura &l_;
    CeasBlocare ceas_;
    int deschise_ = 0;
    qint64 inceput_ = 0;
};

// Every computer's notes of one run, and what they say.
class NoteBlocare {
public:
    // A computer's output line; false when it is not one of these notes.
    bool citeste(const QByteArray &linie, int calculator)
    {
        if (!linie.startsWith("blocare "))
            return false;
        const QList<QByteArray> p = linie.mid(8).trimmed().split(' ');
        if (p.size() == 5)
            note_.push_back({p.at(0).toLongLong(), p.at(1).toLongLong(), p.at(2).toLongLong(), p.at(3).toInt(),
                             p.at(4).toLongLong(), calculator});
        return true;
    }

    // "lock held median a ms, p99 b ms, busy c% of the run; hand-over to a waiter median d ms,
    // mean e ms, p99 f ms (n hand-overs)", or empty without notes.
    QString rezumat() const
    {
        if (note_.empty())
            return {};
        std::vector<Nota> n = note_;
        std::sort(n.begin(), n.end(), [](const Nota &a, const Nota &b) { return a.primit < b.primit; });
        // The save is the transaction of the most statements; the others number and move stock.
        int celMaiMare = 0;
        for (const Nota &x : n)
            celMaiMare = std::max(celMaiMare, x.instructiuni);
        std::vector<double> tinute, salvari, predari, asteptari;
        double ocupat = 0, ocupatSalvari = 0, client = 0, clientSalvari = 0;
        // A transaction after another computer's reads again the pages that one wrote (SQLite
        // drops a connection's cached pages when another has written to the file).
        double dupaAltul = 0, dupaSine = 0;
        int catDupaAltul = 0;
        for (std::size_t i = 0; i < n.size(); ++i) {
            tinute.push_back(double(n[i].eliberat - n[i].primit) / 1e6);
            if (i > 0 && n[i].calculator != n[i - 1].calculator) {
                dupaAltul += tinute.back();
                ++catDupaAltul;
            } else if (i > 0) {
                dupaSine += tinute.back();
            }
            ocupat += tinute.back();
            asteptari.push_back(double(n[i].primit - n[i].cerut) / 1e6);
            // Outside the engine's statements (the program side only notes them).
            const double inafara = n[i].inInstructiuni > 0 ? tinute.back() - double(n[i].inInstructiuni) / 1e6 : 0;
            client += inafara;
            if (n[i].instructiuni * 2 > celMaiMare) {
                salvari.push_back(tinute.back());
                ocupatSalvari += tinute.back();
                clientSalvari += inafara;
            }
            // The holder before this one, and whether this one was waiting when it let go.
            if (i > 0 && n[i].cerut < n[i - 1].eliberat && n[i].primit >= n[i - 1].eliberat)
                predari.push_back(double(n[i].primit - n[i - 1].eliberat) / 1e6);
        }
        const double durata = double(n.back().eliberat - n.front().primit) / 1e6;
        double suma = 0;
        for (double p : predari)
            suma += p;
        const int catDupaSine = int(n.size()) - 1 - catDupaAltul;
        return QStringLiteral("lock held median %1 ms, mean %9 ms, p99 %2 ms, held %3% of the run (the save's "
                              "transaction of %10 statements: median %11 ms, mean %12 ms); between statements mean %13 ms, in the save's %14 ms; lock waited for p99 %15 ms, p99.9 %16 ms; hand-over to a waiter "
                              "median %4 ms, mean %5 ms, p99 %6 ms (%7 of %8 transactions); held after the same "
                              "computer's transaction mean %17 ms, after another's %18 ms (%19 of them)")
            .arg(cuanta(tinute, 50), 0, 'f', 3)
            .arg(cuanta(tinute, 99), 0, 'f', 2)
            .arg(durata > 0 ? 100 * ocupat / durata : 0, 0, 'f', 0)
            .arg(cuanta(predari, 50), 0, 'f', 2)
            .arg(predari.empty() ? 0 : suma / double(predari.size()), 0, 'f', 2)
            .arg(cuanta(predari, 99), 0, 'f', 2)
            .arg(predari.size())
            .arg(n.size())
            .arg(ocupat / double(n.size()), 0, 'f', 3)
            .arg(celMaiMare)
            .arg(cuanta(salvari, 50), 0, 'f', 3)
            .arg(salvari.empty() ? 0 : ocupatSalvari / double(salvari.size()), 0, 'f', 3)
            .arg(client / double(n.size()), 0, 'f', 3)
            .arg(salvari.empty() ? 0 : clientSalvari / double(salvari.size()), 0, 'f', 3)
            .arg(cuanta(asteptari, 99), 0, 'f', 2)
            .arg(cuanta(asteptari, 999), 0, 'f', 2)
            .arg(catDupaSine > 0 ? dupaSine / catDupaSine : 0, 0, 'f', 3)
            .arg(catDupaAltul > 0 ? dupaAltul / catDupaAltul : 0, 0, 'f', 3)
            .arg(catDupaAltul);
    }

private:
    struct Nota {
        qint64 cerut, primit, eliberat;
        int instructiuni;
        qint64 inInstructiuni;
        int calculator;
    };
    static double cuanta(std::vector<double> v, int procent)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        // Per hundred, or per thousand above 100.
        const std::size_t din = procent > 100 ? 1000 : 100;
        return v[std::min(v.size() - 1, v.size() * std::size_t(procent) / din)];
    }
    std::vector<Nota> note_;
};

}  // namespace bench
