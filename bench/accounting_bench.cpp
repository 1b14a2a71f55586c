// The accounting notes against raw SQLite doing the same work on the same file:
//  - "journal first page": the journal browser's list query for one month of "JC" over
//    1,000,000 note headers, its first 60 rows read into a recordset page as the grid paints
//    them, against sqlite3 stepping the same statement with the same values to its 60th row;
//  - "note save 200 lines": a note of 200 lines and 200 centre rows (400 YCR rows) saved
//    through the note save (NotaContabila, lines, yC3, YCR, one transaction), against sqlite3
//    running the same statements in one BEGIN IMMEDIATE transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>[, <n> ms]".
#include "accounting/interogarejurnal.h"
#include "accounting/notacontabila.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>
#include <string>

namespace {

constexpr int kNote = 1000000;
constexpr int kLinii = 200;
constexpr int kPagina = 60;

std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<platform::db::Legatura> legatura;
sqlite3 *brut = nullptr;

void construiesteServerul()
{
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    server::inregistreazaProceduri();
    legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    legatura->BeginTrans();
    legatura->Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                                     " INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument,"
                                     " ExplicatieDoc, TipValuta, RataCurs, Storno, Validat)"
                                     " SELECT 'B ' || x, CASE x % 3 WHEN 0 THEN 'JC' WHEN 1 THEN 'JV' ELSE 'OD' END, 'F' || x,"
                                     " date('2009-01-01', '+' || (x % 365) || ' days'), 'Partener ' || (x % 700) || '*RO' || x,"
                                     " 'ROL', 1, 0, 0 FROM n"),
                      {kNote - 1});
    legatura->CommitTrans();
    sqlite3_open_v2(legatura->databasePath().toUtf8().constData(), &brut, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(brut, 30000);
}

void legaValori(sqlite3_stmt *st, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori[i];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
}

accounting::InterogareJurnal interogare()
{
    accounting::FiltreJurnal f;
    f.mod = accounting::TipInregistrari::JC;
    f.anLucru = 2009;
    f.luna = 3;
    return accounting::construiesteInterogarea(f);
}

void BM_PrimaPagina(benchmark::State &state)
{
    const auto q = interogare();
    for (auto _ : state) {
        auto rs = std::make_shared<platform::db::Recordset>();
        rs->setCacheSize(kPagina);
        rs->Open(q.sql, q.valori, legatura.get(), platform::db::adOpenForwardOnly, platform::db::adLockReadOnly);
        for (int i = 0; i < kPagina && !rs->Eof(); ++i, rs->MoveNext())
            for (int c = 0; c < rs->Fields().Count(); ++c)
                benchmark::DoNotOptimize(rs->Fields(c).Value());
        rs->Close();
    }
}
BENCHMARK(BM_PrimaPagina)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrimaPaginaSqliteBrut(benchmark::State &state)
{
    const auto q = interogare();
    const QByteArray sql = q.sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(brut, sql.constData(), -1, &st, nullptr);
        legaValori(st, q.valori);
        const int coloane = sqlite3_column_count(st);
        for (int i = 0; i < kPagina && sqlite3_step(st) == SQLITE_ROW; ++i)
            for (int c = 0; c < coloane; ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st, c));
        sqlite3_finalize(st);
    }
}
BENCHMARK(BM_PrimaPaginaSqliteBrut)->Unit(benchmark::kMillisecond)->Iterations(5);

accounting::NotaDeSalvat nota()
{
    accounting::NotaDeSalvat n;
    n.jurnal = QStringLiteral("OD");
    n.numar = QStringLiteral("BENCH");
    n.explicatie = n.denumire = QStringLiteral("Nota de test");
    n.data = QDate(2009, 6, 1);
    for (int i = 1; i <= kLinii; ++i) {
        n.linii << accounting::LinieNota{i, QStringLiteral("6%1").arg(i % 90 + 10), QStringLiteral("Linia %1").arg(i),
                                         i % 2 ? 10.0 : 0.0, i % 2 ? 0.0 : 10.0};
        n.centre << accounting::RandCentru{i, 1, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 10};
    }
    return n;
}

void BM_SalvareNota(benchmark::State &state)
{
    const accounting::NotaDeSalvat n = nota();
    for (auto _ : state) {
        const QString cheie = accounting::SalveazaNota(*legatura, n);
        state.PauseTiming();
        legatura->Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = ?"), {cheie});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SalvareNota)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SalvareNotaSqliteBrut(benchmark::State &state)
{
    const accounting::NotaDeSalvat n = nota();
    const std::string cheie = "RAW 1";
    for (auto _ : state) {
        sqlite3_exec(brut, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(brut, "SELECT IdDocument FROM zConta_CapInregistrari WHERE IdDocument LIKE 'NOTA CONTABILA %'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(brut, "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument,"
                                 " ExplicatieDoc, TipValuta, RataCurs, Storno, Validat)"
                                 " VALUES (?, 'OD', 'BENCH', '2009-06-01', 'Nota de test', 'ROL', 1, 0, 0)",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(brut, "INSERT INTO zContaLinii_I (Crt, Cont, TitluCont, Debit, Credit, Document)"
                                 " VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (const auto &l : n.linii) {
            const QByteArray cont = l.cont.toUtf8(), expl = l.explicatie.toUtf8();
            sqlite3_bind_int(st, 1, l.crt);
            sqlite3_bind_text(st, 2, cont.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, expl.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, l.debit);
            sqlite3_bind_double(st, 5, l.credit);
            sqlite3_bind_text(st, 6, cheie.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(brut, "INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES ('RAW 1', '2009-06-01', 'OD',"
                           " 'Nota de test', 150, '611')", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(brut, "INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Cont, Tip)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (const auto &r : n.centre) {
            const auto &l = n.linii.at(r.linie - 1);
            const QByteArray cont = l.cont.toUtf8(), expl = l.explicatie.toUtf8(), c0 = r.cod.toUtf8(), c1 = r.centru.toUtf8();
            for (int tip = 0; tip < 2; ++tip) {
                sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 2, r.linie);
                sqlite3_bind_text(st, 3, cont.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 4, expl.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 5, r.pozitie);
                sqlite3_bind_text(st, 6, (tip ? c1 : c0).constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 7, r.suma);
                sqlite3_bind_text(st, 8, cont.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 9, tip);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(st);
        sqlite3_exec(brut, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(brut, "DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'RAW 1'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SalvareNotaSqliteBrut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    construiesteServerul();
    benchmark::Initialize(&argc, argv);
    RaportFataDeSqlite raport;
    raport.ruleaza({{"journal first page", "BM_PrimaPagina", "BM_PrimaPaginaSqliteBrut"},
                    {"note save 200 lines", "BM_SalvareNota", "BM_SalvareNotaSqliteBrut", true}});
    sqlite3_close(brut);
    legatura.reset();
    serverBench.reset();
    return 0;
}
