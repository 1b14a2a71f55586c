#pragma once
// The raw side of every comparison, on the engine the run chose: the sqlite3 API on a folder's
// database file, or libpq on the PostgreSQL server's database, running the statements a bench
// gives it with nothing of the program in between. A bench writes its raw statements once, in
// the form both engines take; on PostgreSQL they are translated once, when prepared (as the
// program's own statements are), so the raw side sends exactly the text the program sends.
// The engine is the tests' choice: VELMORA_TEST_ENGINE=postgresql and libpq's PG* variables.
// Any failure on the raw side ends the bench: a statement that failed would be timed as a fast one.
#include "platform/db/fakes/bazapostgresdetest.h"
#include "platform/db/sqlitebinding.h"
#include "platform/db/traducere.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace bench {

inline bool pePostgres() { return platform::db::fakes::testePePostgres(); }

// What the closing lines compare the program with.
inline const char *numeBrut() { return pePostgres() ? "raw postgresql" : "raw sqlite"; }

[[noreturn]] inline void esecBrut(const QString &ce, const char *mesaj)
{
    std::fprintf(stderr, "raw side: %s: %s\n", qPrintable(ce.left(200)), mesaj);
    std::exit(1);
}

// A PostgreSQL result that frees itself.
struct RezultatPg {
    PGresult *r = nullptr;
    explicit RezultatPg(PGresult *rez = nullptr) : r(rez) {}
    ~RezultatPg() { PQclear(r); }
    RezultatPg(const RezultatPg &) = delete;
    RezultatPg &operator=(const RezultatPg &) = delete;
    bool reusit() const
    {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_SINGLE_TUPLE || s == PGRES_COPY_IN;
    }
};

// One raw connection to a database, by its address as the server tool names it
// (fixtures::ServerDeTest::caleSocietate()): a file's path, or "<PostgreSQL server>#<schema>",
// the schema then first on the search path, with the catalogue and public after it as on the
// program's company connection.
class LegaturaBruta {
public:
    explicit LegaturaBruta(const QString &adresa, bool doarCitire = false)
    {
        const qsizetype diez = adresa.lastIndexOf(QLatin1Char('#'));
        if (bench::pePostgres() && diez > 0) {
            pg_ = PQconnectdb(adresa.left(diez).toUtf8().constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                esecBrut(adresa, PQerrorMessage(pg_));
            const QString schema = platform::db::pg::numePg(adresa.mid(diez + 1));
            executa(QStringLiteral("SET search_path TO %1, admtessel, public").arg(schema));
            // The settings the program's sessions have (no plan compiled before the first row).
            executa(QStringLiteral("SET jit = off"));
        } else {
            const int fel = doarCitire ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            if (sqlite3_open_v2(adresa.toUtf8().constData(), &sqlite_, fel, nullptr) != SQLITE_OK)
                esecBrut(adresa, sqlite3_errmsg(sqlite_));
            sqlite3_busy_timeout(sqlite_, 30000);
            // The functions and the collation the program's connection has: a statement that
            // calls GETUTCDATE() (the lock's heartbeat) runs the same code on both sides.
            platform::db::detail::registerFunctions(sqlite_);
            // The pragmas the program's connection has.
            if (!doarCitire)
                executa(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL"));
        }
    }
    ~LegaturaBruta()
    {
        if (pg_)
            PQfinish(pg_);
        if (sqlite_)
            sqlite3_close(sqlite_);
    }
    LegaturaBruta(const LegaturaBruta &) = delete;
    LegaturaBruta &operator=(const LegaturaBruta &) = delete;

    bool pePostgres() const { return pg_ != nullptr; }
    sqlite3 *sqlite() const { return sqlite_; }
    PGconn *pg() const { return pg_; }

    // Statements without values, one after another.
    void executa(const QString &sql)
    {
        if (pg_) {
            RezultatPg r(PQexec(pg_, platform::db::pg::traduce(sql).text.toUtf8().constData()));
            if (!r.reusit())
                esecBrut(sql, PQresultErrorMessage(r.r));
            return;
        }
        char *eroare = nullptr;
        if (sqlite3_exec(sqlite_, sql.toUtf8().constData(), nullptr, nullptr, &eroare) != SQLITE_OK)
            esecBrut(sql, eroare);
    }

    // A write transaction as the program opens one: SQLite's BEGIN IMMEDIATE takes the file's
    // writer lock; on PostgreSQL BEGIN and the lock wait's bound, the statements locking the
    // rows they decide on.
    void incepeScrierea()
    {
        if (!pg_)
            return executa(QStringLiteral("BEGIN IMMEDIATE"));
        // In one round trip, as the program asks for both.
        executa(QStringLiteral("BEGIN; SET LOCAL lock_timeout = 30000"));
    }

    // The rows of a save written in a run, as the program writes them: on PostgreSQL the
    // statements sent between incepeSeria and incheieSeria (InstructiuneBruta::trimiteInSerie)
    // go to the server together and are answered together; on SQLite each runs as it is sent.
    void incepeSeria()
    {
        if (pg_ && !PQenterPipelineMode(pg_))
            esecBrut(QStringLiteral("pipeline"), PQerrorMessage(pg_));
    }
    void incheieSeria()
    {
        if (!pg_)
            return;
        if (!PQpipelineSync(pg_))
            esecBrut(QStringLiteral("pipeline"), PQerrorMessage(pg_));
        for (;;) {
            PGresult *r = PQgetResult(pg_);
            if (!r && PQstatus(pg_) != CONNECTION_OK)
                esecBrut(QStringLiteral("pipeline"), PQerrorMessage(pg_));
            if (!r)
                continue;   // the end of one statement's results
            const ExecStatusType s = PQresultStatus(r);
            if (s == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
                esecBrut(QStringLiteral("pipeline"), PQresultErrorMessage(r));
            PQclear(r);
        }
        PQexitPipelineMode(pg_);
    }

private:
    sqlite3 *sqlite_ = nullptr;
    PGconn *pg_ = nullptr;
};

// One statement prepared on a raw connection; its "?" values bound by position (from 1), then
// stepped through its rows as sqlite3_step does. On PostgreSQL the first step sends it and
// reads its whole result, as the program's recordsets do.
class InstructiuneBruta {
public:
    InstructiuneBruta(LegaturaBruta &l, const QString &sql) : l_(l), sql_(sql)
    {
        if (l_.pePostgres()) {
            static int numar = 0;
            const platform::db::pg::Traducere t = platform::db::pg::traduce(sql);
            nume_ = "brut_" + QByteArray::number(++numar);
            RezultatPg r(PQprepare(l_.pg(), nume_.constData(), t.text.toUtf8().constData(), t.parametri, nullptr));
            if (!r.reusit())
                esecBrut(sql, PQresultErrorMessage(r.r));
            valori_.resize(t.parametri);
            return;
        }
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(l_.sqlite(), text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK)
            esecBrut(sql, sqlite3_errmsg(l_.sqlite()));
    }
    ~InstructiuneBruta()
    {
        if (st_)
            sqlite3_finalize(st_);
        if (!nume_.isEmpty())
            PQclear(PQexec(l_.pg(), "DEALLOCATE " + nume_));
        PQclear(rez_);
    }
    InstructiuneBruta(const InstructiuneBruta &) = delete;
    InstructiuneBruta &operator=(const InstructiuneBruta &) = delete;

    void lega(int i, const QByteArray &text)
    {
        if (st_)
            sqlite3_bind_text(st_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        else
            valori_.at(i - 1) = text;
    }
    void lega(int i, const QString &text) { lega(i, text.toUtf8()); }
    void lega(int i, const char *text) { lega(i, QByteArray(text)); }
    void lega(int i, const std::string &text) { lega(i, QByteArray::fromStdString(text)); }
    void lega(int i, int n) { lega(i, qlonglong(n)); }
    void lega(int i, qlonglong n)
    {
        if (st_)
            sqlite3_bind_int64(st_, i, n);
        else
            valori_.at(i - 1) = QByteArray::number(n);
    }
    void lega(int i, double x)
    {
        if (st_)
            sqlite3_bind_double(st_, i, x);
        else
            valori_.at(i - 1) = QByteArray::number(x, 'g', 17);
    }
    void legaNul(int i)
    {
        if (st_)
            sqlite3_bind_null(st_, i);
        else
            valori_.at(i - 1).reset();
    }
    // A value as the program binds it: integers and amounts as numbers, the rest as text.
    void lega(int i, const QVariant &v)
    {
        if (v.isNull())
            legaNul(i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            lega(i, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            lega(i, v.toDouble());
        else
            lega(i, v.toString());
    }
    void lega(const QVariantList &valori)
    {
        for (int i = 0; i < valori.size(); ++i)
            lega(i + 1, valori.at(i));
    }

    // The next row: true while there is one (a statement without rows runs and gives false).
    bool pas()
    {
        if (st_) {
            const int rc = sqlite3_step(st_);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                esecBrut(sql_, sqlite3_errmsg(l_.sqlite()));
            return rc == SQLITE_ROW;
        }
        if (!rez_) {
            std::vector<const char *> p;
            for (const auto &v : valori_)
                p.push_back(v ? v->constData() : nullptr);
            rez_ = PQexecPrepared(l_.pg(), nume_.constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
            if (PQresultStatus(rez_) != PGRES_COMMAND_OK && PQresultStatus(rez_) != PGRES_TUPLES_OK)
                esecBrut(sql_, PQresultErrorMessage(rez_));
            rand_ = -1;
        }
        return ++rand_ < PQntuples(rez_);
    }
    // Sends a statement without rows inside the connection's series (LegaturaBruta::incepeSeria);
    // on SQLite it runs now. The bound values stay for the next.
    void trimiteInSerie()
    {
        if (st_) {
            ruleaza();
            reseteaza();
            return;
        }
        std::vector<const char *> p;
        for (const auto &v : valori_)
            p.push_back(v ? v->constData() : nullptr);
        if (!PQsendQueryPrepared(l_.pg(), nume_.constData(), int(p.size()), p.data(), nullptr, nullptr, 0))
            esecBrut(sql_, PQerrorMessage(l_.pg()));
    }
    // Runs a statement without rows.
    void ruleaza()
    {
        while (pas()) {
        }
    }
    // Ready for the next values and run (the bound values stay, as on SQLite).
    void reseteaza()
    {
        if (st_) {
            sqlite3_reset(st_);
            return;
        }
        PQclear(rez_);
        rez_ = nullptr;
    }

    int coloane() const { return st_ ? sqlite3_column_count(st_) : PQnfields(rez_); }
    bool nul(int c) const { return st_ ? sqlite3_column_type(st_, c) == SQLITE_NULL : PQgetisnull(rez_, rand_, c); }
    const char *text(int c) const
    {
        if (st_)
            return reinterpret_cast<const char *>(sqlite3_column_text(st_, c));
        return PQgetvalue(rez_, rand_, c);
    }
    double numar(int c) const { return st_ ? sqlite3_column_double(st_, c) : std::atof(PQgetvalue(rez_, rand_, c)); }
    qlonglong intreg(int c) const { return st_ ? sqlite3_column_int64(st_, c) : std::atoll(PQgetvalue(rez_, rand_, c)); }

    // Reads every cell of the row as the program's row store would (a number as a number, a
    // text as its bytes); a sum, so nothing is optimised away.
    long long citesteRandul() const
    {
        long long suma = 0;
        const int n = coloane();
        for (int c = 0; c < n; ++c) {
            if (st_) {
                switch (sqlite3_column_type(st_, c)) {
                case SQLITE_INTEGER: suma += sqlite3_column_int64(st_, c); break;
                case SQLITE_FLOAT: suma += static_cast<long long>(sqlite3_column_double(st_, c)); break;
                case SQLITE_TEXT: suma += sqlite3_column_text(st_, c)[0] + sqlite3_column_bytes(st_, c); break;
                default: break;
                }
            } else if (!PQgetisnull(rez_, rand_, c)) {
                suma += PQgetvalue(rez_, rand_, c)[0] + PQgetlength(rez_, rand_, c);
            }
        }
        return suma;
    }

private:
    LegaturaBruta &l_;
    QString sql_;
    sqlite3_stmt *st_ = nullptr;
    QByteArray nume_;
    std::vector<std::optional<QByteArray>> valori_;
    PGresult *rez_ = nullptr;
    int rand_ = -1;
};

// Loads a fixture's rows into `tabel` in one transaction, fast on either engine: SQLite through
// one prepared INSERT, PostgreSQL through COPY. `rand(i, valori)` fills row i's values (one per
// column, in the columns' order; a null QByteArray is NULL).
inline void incarcaRanduri(LegaturaBruta &l, const QString &tabel, const QStringList &coloane, int randuri,
                           const std::function<void(int, std::vector<QByteArray> &)> &rand)
{
    std::vector<QByteArray> valori(coloane.size());
    if (!l.pePostgres()) {
        QStringList nume, semne;
        for (const QString &c : coloane) {
            nume << QLatin1Char('[') + c + QLatin1Char(']');
            semne << QStringLiteral("?");
        }
        l.executa(QStringLiteral("BEGIN"));
        // As on PostgreSQL below: the indexes made again after the rows, one sort each.
        QStringList indexuri;
        {
            InstructiuneBruta cauta(l, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'"
                                                      " AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
            cauta.lega(1, tabel);
            QStringList nume;
            while (cauta.pas()) {
                nume << QString::fromUtf8(cauta.text(0));
                indexuri << QString::fromUtf8(cauta.text(1));
            }
            for (const QString &n : nume)
                l.executa(QStringLiteral("DROP INDEX [%1]").arg(n));
        }
        {
            InstructiuneBruta ins(l, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                         .arg(tabel, nume.join(QStringLiteral(", ")), semne.join(QStringLiteral(", "))));
            for (int i = 0; i < randuri; ++i) {
                rand(i, valori);
                for (int c = 0; c < int(valori.size()); ++c) {
                    if (valori[c].isNull())
                        ins.legaNul(c + 1);
                    else
                        ins.lega(c + 1, valori[c]);
                }
                ins.ruleaza();
                ins.reseteaza();
            }
        }
        for (const QString &index : indexuri)
            l.executa(index);
        l.executa(QStringLiteral("COMMIT"));
        return;
    }
    QStringList nume;
    for (const QString &c : coloane)
        nume << platform::db::pg::numeCitat(c);
    const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN")
                             .arg(platform::db::pg::numeCitat(tabel), nume.join(QStringLiteral(", ")));
    const auto comanda = [&](const QByteArray &sql) {
        RezultatPg r(PQexec(l.pg(), sql.constData()));
        if (!r.reusit())
            esecBrut(QString::fromUtf8(sql), PQresultErrorMessage(r.r));
    };
    l.executa(QStringLiteral("BEGIN"));
    // The table's indexes other than its constraints' are dropped for the load and made again
    // after it, in the same transaction: one sort each, where a list's table (a score of sort
    // indexes) would otherwise take every row into every index one by one.
    std::vector<QByteArray> indexuri;
    {
        const QByteArray cauta =
            "SELECT pg_get_indexdef(x.indexrelid), x.indexrelid::regclass::text FROM pg_index x"
            " WHERE x.indrelid = to_regclass('" + platform::db::pg::numeCitat(tabel).toUtf8() + "')"
            " AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid)";
        RezultatPg r(PQexec(l.pg(), cauta.constData()));
        if (!r.reusit())
            esecBrut(QString::fromUtf8(cauta), PQresultErrorMessage(r.r));
        for (int i = 0; i < PQntuples(r.r); ++i) {
            indexuri.emplace_back(PQgetvalue(r.r, i, 0));
            comanda(QByteArray("DROP INDEX ") + PQgetvalue(r.r, i, 1));
        }
    }
    {
        RezultatPg r(PQexec(l.pg(), copy.toUtf8().constData()));
        if (PQresultStatus(r.r) != PGRES_COPY_IN)
            esecBrut(copy, PQresultErrorMessage(r.r));
    }
    QByteArray bucata;
    for (int i = 0; i < randuri; ++i) {
        rand(i, valori);
        for (int c = 0; c < int(valori.size()); ++c) {
            if (c)
                bucata += '\t';
            if (valori[c].isNull()) {
                bucata += "\\N";
                continue;
            }
            for (char ch : valori[c]) {
                if (ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r')
                    bucata += '\\';
                bucata += ch == '\t' ? 't' : ch == '\n' ? 'n' : ch == '\r' ? 'r' : ch;
            }
        }
        bucata += '\n';
        if (bucata.size() > (1 << 20) || i == randuri - 1) {
            if (PQputCopyData(l.pg(), bucata.constData(), int(bucata.size())) != 1)
                esecBrut(copy, PQerrorMessage(l.pg()));
            bucata.clear();
        }
    }
    if (PQputCopyEnd(l.pg(), nullptr) != 1)
        esecBrut(copy, PQerrorMessage(l.pg()));
    for (PGresult *r; (r = PQgetResult(l.pg())) != nullptr;) {
        RezultatPg rez(r);
        if (!rez.reusit())
            esecBrut(copy, PQresultErrorMessage(r));
    }
    comanda("SET LOCAL maintenance_work_mem = '256MB'");
    for (const QByteArray &index : indexuri)
        comanda(index);
    l.executa(QStringLiteral("COMMIT"));
}

// Brings the planner's statistics up to date after a fixture's load (ANALYZE on either engine).
inline void actualizeazaStatisticile(LegaturaBruta &l) { l.executa(QStringLiteral("ANALYZE")); }

}  // namespace bench
