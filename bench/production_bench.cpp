// Saving a technical sheet of 200 lines, each with two phase rows, while 10,000 sheets are
// stored: the sheet save's statements (the header, LiniiFt per line with its phase rows, and
// StrFisaT) in one transaction through platform/db and the server's procedures, beside the raw
// engine (sqlite3, or libpq on PostgreSQL) doing the same inserts and reading the same sheets on
// the same database: the saved sheet and every sheet its materials reach, which is what StrFisaT
// reads once the connection has made its first check, with the check's mark on the connection
// read and moved on as StrFisaT keeps it. The two sides take turns, save after save
// (the ratio of the medians); each saved sheet is deleted again outside the timing.
// That first check on a connection walks every sheet: it is timed on its own, each time on a
// new connection, beside the raw engine reading every sheet and its material lines.
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "production/productie_comun.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFise = 10000;
constexpr int kLinii = 200;
constexpr int kRunde = 21;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<platform::db::Legatura> legatura;
platform::linegrids::ColectieRanduri linii, etape;

// The statements a circular check reads: the sheets and their material lines.
const QString kSqlFise = QStringLiteral("SELECT Cod, Cantitate FROM pFT");
const QString kSqlMuchii = QStringLiteral("SELECT CodP, Cod FROM pLFT WHERE Tip = 'P'");

QByteArray cod(int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1(); }

// 10,000 sheets of three lines, the first a material that is the next sheet's product.
void populeaza()
{
    {
        bench::LegaturaBruta brut(serverBench->caleSocietate());
        bench::incarcaRanduri(brut, QStringLiteral("pFT"),
                              {QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Cantitate"),
                               QStringLiteral("Pret"), QStringLiteral("Dep")},
                              kFise, [](int i, std::vector<QByteArray> &v) { v = {cod(i), "Fisa", "1", "1", "1"}; });
        bench::incarcaRanduri(brut, QStringLiteral("pLFT"),
                              {QStringLiteral("CodP"), QStringLiteral("Crt"), QStringLiteral("Cod"), QStringLiteral("Denumire"),
                               QStringLiteral("Cantitate"), QStringLiteral("Pret"), QStringLiteral("Faza"),
                               QStringLiteral("Tip")},
                              3 * kFise, [](int n, std::vector<QByteArray> &v) {
                                  const int i = n / 3, k = n % 3;
                                  const QByteArray coduri[] = {cod(i + 1), "P1", "OP"};
                                  v = {cod(i), QByteArray::number(k + 1), coduri[k], "x", "1", "1", "1", k < 2 ? "P" : "O"};
                              });
        bench::actualizeazaStatisticile(brut);
    }
    for (int i = 1; i <= kLinii; ++i) {
        linii.Adauga(i, i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("P"), QStringLiteral("M%1").arg(i), QStringLiteral("Linie"),
                     2, 3, 0, 0, 1, 1, QString());
        for (int k = 1; k <= 2; ++k)
            production::adaugaEtapa(etape, i, QStringLiteral("M%1").arg(i), QStringLiteral("A0%1").arg(k), k, k, 10);
    }
}

void stergeFisa() { legatura->Execute(QStringLiteral("DELETE FROM pFT WHERE Cod = 'NOU'")); }

// One save of the sheet through the program, in milliseconds; the sheet is deleted again
// outside the timing.
double salveazaFisa()
{
    QElapsedTimer t;
    t.start();
    {
        platform::db::Tranzactie tr(*legatura);
        legatura->Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("NOU"), QStringLiteral("Fisa noua"), 1.0, 1.0, 1, QString(), 0});
        const production::EtapeFisei etapeFisei(etape);
        for (int i = 1; i <= linii.NumarElemente(); ++i)
            production::stocheazaLiniaFisei(*legatura, *linii.Element(i), QStringLiteral("NOU"), false, etapeFisei);
        if (production::fiseCirculare(*legatura)) {
            std::fprintf(stderr, "circular\n");
            std::exit(1);
        }
        tr.commit();
    }
    const double ms = bench::msDe(t);
    stergeFisa();
    return ms;
}

// The same save on the raw engine, its statements prepared once and bound per line.
class SalvareFisaBruta {
public:
    SalvareFisaBruta()
        : db(serverBench->caleSocietate()),
          reperFacut(facReperul(db)),
          antet(db, QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep, Intocmit, Inactiv)"
                                   " VALUES ('NOU', 'Fisa noua', 1, 1, 1, '', 0)")),
          linie(db, QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                   " VALUES ('NOU', ?, ?, ?, ?, ?, ?, ?) RETURNING IdL")),
          etapa(db, QStringLiteral("INSERT INTO sal_liniiFT (IdL, Cod, Minu, Faza, Crt, CrtL)"
                                   " VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)")),
          // What the circular check reads: the saved sheet, the sheets its materials reach, and
          // their material lines.
          atinse(db, QStringLiteral("WITH RECURSIVE r(fisa, cantitate, material) AS (SELECT f.Cod, f.Cantitate,"
                                    " CASE WHEN l.Tip = 'P' THEN l.Cod END FROM pFT f JOIN pLFT l ON l.CodP = f.Cod"
                                    " WHERE f.Cod IN (?) UNION SELECT f.Cod, f.Cantitate, CASE WHEN l.Tip = 'P' THEN l.Cod END"
                                    " FROM r JOIN pFT f ON f.Cod = r.material JOIN pLFT l ON l.CodP = f.Cod)"
                                    " SELECT fisa, cantitate, material FROM r")),
          reper(db, QStringLiteral("SELECT IdL FROM ReperFise")),
          ultima(db, QStringLiteral("SELECT coalesce(max(IdL), 0) FROM pLFT")),
          scrise(db, QStringLiteral("SELECT CodP FROM pLFT WHERE IdL > ?")),
          marcheaza(db, QStringLiteral("UPDATE ReperFise SET IdL = ?"))
    {
    }

    double salveaza()
    {
        QElapsedTimer t;
        t.start();
        db.incepeScrierea();
        antet.ruleaza();
        antet.reseteaza();
        for (int i = 1; i <= linii.NumarElemente(); ++i) {
            const auto *r = linii.Element(i);
            linie.lega(1, i);
            linie.lega(2, r->Cod());
            linie.lega(3, r->Denumire());
            linie.lega(4, r->Cantitate());
            linie.lega(5, r->pretNeconvertit());
            linie.lega(6, 1);
            linie.lega(7, r->Text());
            linie.pas();
            const qlonglong id = linie.intreg(0);
            linie.reseteaza();
            for (int k = 0; k < 2; ++k) {
                etapa.lega(6 * k + 1, id);
                etapa.lega(6 * k + 2, k == 0 ? "A01" : "A02");
                etapa.lega(6 * k + 3, 10.0);
                etapa.lega(6 * k + 4, double(k + 1));
                etapa.lega(6 * k + 5, double(k + 1));
                etapa.lega(6 * k + 6, i);
            }
            etapa.ruleaza();
            etapa.reseteaza();
        }
        // The check's own mark: where the previous check stopped, the lines written since, and
        // the mark moved on, as the program's check keeps it on its connection.
        if (db.pePostgres()) {
            bench::InstructiuneBruta lipseste(db, QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.reperfise') IS NULL"
                                                                 " THEN 1 ELSE 0 END"));
            lipseste.pas();
        } else {
            db.executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ReperFise (IdL INTEGER NOT NULL)"));
        }
        const qlonglong dela = reper.pas() ? reper.intreg(0) : 0;
        reper.reseteaza();
        ultima.pas();
        const qlonglong panaLa = ultima.intreg(0);
        ultima.reseteaza();
        scrise.lega(1, dela);
        while (scrise.pas())
            benchmark::DoNotOptimize(scrise.citesteRandul());
        scrise.reseteaza();
        atinse.lega(1, "NOU");
        while (atinse.pas())
            benchmark::DoNotOptimize(atinse.citesteRandul());
        atinse.reseteaza();
        marcheaza.lega(1, panaLa);
        marcheaza.ruleaza();
        marcheaza.reseteaza();
        db.executa(QStringLiteral("COMMIT"));
        const double ms = bench::msDe(t);
        db.executa(QStringLiteral("DELETE FROM pFT WHERE Cod = 'NOU'"));
        return ms;
    }

private:
    // The check's mark on this connection, at the lines stored now (the program's connection
    // has made its first check before the saves are timed); made before the statements that
    // read and move it are prepared.
    static bool facReperul(bench::LegaturaBruta &db)
    {
        db.executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ReperFise (IdL INTEGER NOT NULL)"));
        db.executa(QStringLiteral("INSERT INTO ReperFise (IdL) SELECT coalesce(max(IdL), 0) FROM pLFT"));
        return true;
    }

    bench::LegaturaBruta db;
    bool reperFacut;
    bench::InstructiuneBruta antet, linie, etapa, atinse, reper, ultima, scrise, marcheaza;
};

void salvareaFisei(bench::RezultateFataDeBrut &rezultate)
{
    SalvareFisaBruta bruta;
    rezultate.alternativ(QStringLiteral("sheet of 200 lines saved among 10,000 sheets"), kRunde, salveazaFisa,
                         [&bruta] { return bruta.salveaza(); });
}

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
BENCHMARK(BM_PrimaVerificare)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_PrimaVerificareBruta(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<bench::LegaturaBruta>(serverBench->caleSocietate(), true);
        state.ResumeTiming();
        for (const QString &sql : {kSqlFise, kSqlMuchii}) {
            bench::InstructiuneBruta st(*db, sql);
            while (st.pas())
                benchmark::DoNotOptimize(st.citesteRandul());
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimaVerificareBruta)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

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
    bench::RezultateFataDeBrut salvari;
    salvareaFisei(salvari);
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"first circular check on a connection among 10,000 sheets", "BM_PrimaVerificare",
                     "BM_PrimaVerificareBruta", true}});
    salvari.tipareste();
    legatura.reset();
    serverBench.reset();
    return 0;
}
