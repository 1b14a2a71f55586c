// Saving a technical sheet of 200 lines, each with two phase rows, while 10,000 sheets are
// stored: the sheet save's statements (the header, LiniiFt per line with its phase rows, and
// StrFisaT) in one transaction through platform/db and the server's procedures, beside raw
// SQLite doing the same inserts and reading the same sheets on the same file: the saved sheet
// and every sheet its materials reach, which is what StrFisaT reads once the connection has
// made its first check. Each iteration's sheet is deleted again outside the timing.
// That first check on a connection walks every sheet: it is timed on its own, each time on a
// new connection, beside raw SQLite reading every sheet and its material lines.
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "production/productie_comun.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>
#include <string>

namespace {

constexpr int kFise = 10000;
constexpr int kLinii = 200;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<platform::db::Legatura> legatura;
platform::linegrids::ColectieRanduri linii, etape;

// The statements a circular check reads: the sheets and their material lines.
constexpr const char *kSqlFise = "SELECT Cod, Cantitate FROM pFT";
constexpr const char *kSqlMuchii = "SELECT CodP, Cod FROM pLFT WHERE Tip = 'P'";

QString cod(int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); }

// 10,000 sheets of three lines, the first a material that is the next sheet's product.
void populeaza()
{
    sqlite3 *db = nullptr;
    sqlite3_open(legatura->databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *f = nullptr, *l = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep) VALUES (?, 'Fisa', 1, 1, 1)", -1, &f, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip) VALUES (?, ?, ?, 'x', 1, 1, 1, ?)",
                       -1, &l, nullptr);
    for (int i = 0; i < kFise; ++i) {
        const QByteArray c = cod(i).toUtf8(), urm = cod(i + 1).toUtf8();
        sqlite3_bind_text(f, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(f);
        sqlite3_reset(f);
        const char *tipuri[] = {"P", "P", "O"};
        const QByteArray coduri[] = {urm, QByteArray("P1"), QByteArray("OP")};
        for (int k = 0; k < 3; ++k) {
            sqlite3_bind_text(l, 1, c.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(l, 2, k + 1);
            sqlite3_bind_text(l, 3, coduri[k].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(l, 4, tipuri[k], -1, SQLITE_STATIC);
            sqlite3_step(l);
            sqlite3_reset(l);
        }
    }
    sqlite3_finalize(f);
    sqlite3_finalize(l);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (int i = 1; i <= kLinii; ++i) {
        linii.Adauga(i, i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("P"), QStringLiteral("M%1").arg(i), QStringLiteral("Linie"),
                     2, 3, 0, 0, 1, 1, QString());
        for (int k = 1; k <= 2; ++k)
            production::adaugaEtapa(etape, i, QStringLiteral("M%1").arg(i), QStringLiteral("A0%1").arg(k), k, k, 10);
    }
}

void stergeFisa() { legatura->Execute(QStringLiteral("DELETE FROM pFT WHERE Cod = 'NOU'")); }

void BM_SalvareFisa(benchmark::State &state)
{
    for (auto _ : state) {
        platform::db::Tranzactie t(*legatura);
        legatura->Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("NOU"), QStringLiteral("Fisa noua"), 1.0, 1.0, 1, QString(), 0});
        for (int i = 1; i <= linii.NumarElemente(); ++i)
            production::stocheazaLiniaFisei(*legatura, *linii.Element(i), QStringLiteral("NOU"), false, etape);
        if (production::fiseCirculare(*legatura))
            state.SkipWithError("circular");
        t.commit();
        state.PauseTiming();
        stergeFisa();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SalvareFisa)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SalvareFisaSqliteDirect(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(legatura->databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 30000);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv)"
                         " VALUES ('NOU', 'Fisa noua', 1, 1, 1, '', 0)", nullptr, nullptr, nullptr);
        sqlite3_stmt *l = nullptr, *e = nullptr, *f = nullptr, *m = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                               " VALUES ('NOU', ?, ?, ?, ?, ?, ?, ?)", -1, &l, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO sal_liniiFT (IdL, Cod, Minu, Faza, Crt, CrtL) VALUES (?, ?, ?, ?, ?, ?)", -1, &e,
                           nullptr);
        for (int i = 1; i <= linii.NumarElemente(); ++i) {
            const auto *r = linii.Element(i);
            const QByteArray c = r->Cod().toUtf8(), d = r->Denumire().toUtf8(), t = r->Text().toUtf8();
            sqlite3_bind_int(l, 1, i);
            sqlite3_bind_text(l, 2, c.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(l, 3, d.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(l, 4, r->Cantitate());
            sqlite3_bind_double(l, 5, r->pretNeconvertit());
            sqlite3_bind_int(l, 6, 1);
            sqlite3_bind_text(l, 7, t.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(l);
            sqlite3_reset(l);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (int k = 1; k <= 2; ++k) {
                sqlite3_bind_int64(e, 1, id);
                sqlite3_bind_text(e, 2, k == 1 ? "A01" : "A02", -1, SQLITE_STATIC);
                sqlite3_bind_double(e, 3, 10);
                sqlite3_bind_double(e, 4, k);
                sqlite3_bind_double(e, 5, k);
                sqlite3_bind_double(e, 6, i);
                sqlite3_step(e);
                sqlite3_reset(e);
            }
        }
        // What the circular check reads: the saved sheet and the sheets its materials reach,
        // and their material lines.
        const std::string atinse = "(WITH RECURSIVE r(cod) AS (SELECT 'NOU' UNION SELECT upper(l.Cod) FROM r"
                                   " JOIN pLFT l ON l.CodP = r.cod WHERE l.Tip = 'P' AND l.Cod <> '') SELECT cod FROM r)";
        sqlite3_prepare_v2(db, (std::string(kSqlFise) + " WHERE Cod IN " + atinse).c_str(), -1, &f, nullptr);
        while (sqlite3_step(f) == SQLITE_ROW) {
        }
        sqlite3_prepare_v2(db, (std::string(kSqlMuchii) + " AND CodP IN " + atinse).c_str(), -1, &m, nullptr);
        while (sqlite3_step(m) == SQLITE_ROW) {
        }
        for (sqlite3_stmt *s : {l, e, f, m})
            sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM pFT WHERE Cod = 'NOU'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SalvareFisaSqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PrimaVerificare(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto alta = std::make_unique<platform::db::Legatura>();
        alta->Open(legatura->ConnectionString());
        state.ResumeTiming();
        if (production::fiseCirculare(*alta))
            state.SkipWithError("circular");
        state.PauseTiming();
        alta.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimaVerificare)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PrimaVerificareSqliteDirect(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = nullptr;
        sqlite3_open(legatura->databasePath().toUtf8().constData(), &db);
        state.ResumeTiming();
        sqlite3_stmt *f = nullptr, *m = nullptr;
        sqlite3_prepare_v2(db, kSqlFise, -1, &f, nullptr);
        while (sqlite3_step(f) == SQLITE_ROW) {
        }
        sqlite3_prepare_v2(db, kSqlMuchii, -1, &m, nullptr);
        while (sqlite3_step(m) == SQLITE_ROW) {
        }
        sqlite3_finalize(f);
        sqlite3_finalize(m);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimaVerificareSqliteDirect)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    QApplication app(argc, argv);
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    populeaza();
    // The saves are timed as every save after a connection's first check is.
    production::fiseCirculare(*legatura);
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"sheet of 200 lines saved among 10,000 sheets", "BM_SalvareFisa", "BM_SalvareFisaSqliteDirect", true},
                    {"first circular check on a connection among 10,000 sheets", "BM_PrimaVerificare",
                     "BM_PrimaVerificareSqliteDirect", true}});
    legatura.reset();
    serverBench.reset();
    return 0;
}
