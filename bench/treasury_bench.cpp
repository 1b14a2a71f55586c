// The treasury against raw SQLite doing the same work on the same file:
//  - "lista plati": the supplier payments' list (blank filters, one month; and every period)
//    over 1,000,000 CapPlati rows, opened as the list window opens it (asynchronously, the
//    completion once the first block of 1,000 rows is read), against sqlite3 stepping the same
//    statement with the same values to its 1,000th row on a read-only connection of its own;
//  - a header click's sorted first page of the payments' list, every column and direction;
//  - "plata 500 facturi": a payment allocated over 500 open invoices saved through the
//    treasury's save (number, header, balance check, 500 rows, one transaction), against
//    sqlite3 running the same statements in one BEGIN IMMEDIATE transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>, <n> ms". The fixture is
// built with no command time-out, so a loaded machine only makes it slower.
#include "bench/comparatiebruta.h"
#include "platform/components/listaalocari.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/conexiune.h"
#include "server/proceduri.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"
#include "treasury/interogare.h"
#include "treasury/salvare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// VELMORA_BENCH_PLATI sets a smaller list on a shared machine.
const int kPlati = qEnvironmentVariableIsSet("VELMORA_BENCH_PLATI") ? qMax(10000, qEnvironmentVariableIntValue("VELMORA_BENCH_PLATI"))
                                                                      : 1000000;
constexpr int kFacturi = 500;
constexpr int kRepetari = 5;
constexpr int kPrimulBloc = 1000;   // the rows the list's completion waits for
constexpr int kColoaneLista = 10;   // the payments' list's columns

double medianaMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    fixtures::ServerDeTest server;
    server::inregistreazaProceduri();
    platform::db::Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server.dir()));
    l.setCommandTimeout(0);
    l.BeginTrans();
    l.Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                             " INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Valoare, DenumireTert, Tert,"
                             " TipValuta, CursValutar, DataPreviziune, ValIni, ValutaIni)"
                             " SELECT 'B ' || x, 'OP ' || x, date('2009-01-01', '+' || (x % 365) || ' days'), 101 + x % 5,"
                             " x % 1000, 'Furnizor ' || (x % 700), 'F' || (x % 700), 'ROL', 1,"
                             " date('2009-01-01', '+' || (x % 365) || ' days'), x % 1000, 'ROL' FROM n"),
              {kPlati - 1});
    l.Execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
                             " INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                             " [Valoare TVA]) SELECT 'FB ' || x, 59, 1, '2009-02-01', 'FB', 10, 0 FROM n"),
              {kFacturi});
    l.CommitTrans();
    {
        server::ConexiuneFisier soc(server.caleSocietate());
        server::optimizeaza(soc.db());
    }
    const QString cale = l.databasePath();

    sqlite3 *raw = nullptr;
    sqlite3_open(cale.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 30000);

    // ---- the lists ----
    bench::RezultateFataDeBrut rezultate;
    const auto primaPagina = [&](const QString &caz, const treasury::Filtre &f) {
        const treasury::Interogare q = treasury::interogareLista(f);
        std::vector<double> noi, brute;
        for (int i = 0; i < kRepetari; ++i) {
            brute.push_back(bench::brutPanaLa(cale, q.sql, q.valori, kPrimulBloc));
            auto rs = std::make_shared<platform::db::Recordset>();
            QElapsedTimer t;
            t.start();
            rs->Open(q.sql, q.valori, &l, platform::db::adOpenStatic, platform::db::adLockReadOnly,
                     platform::db::adAsyncExecute);
            while (rs->State() == platform::db::adStateExecuting)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            noi.push_back(bench::msDe(t));
            if (rs->State() != platform::db::adStateOpen || rs->Eof()) {
                std::fprintf(stderr, "%s: no rows (state %d)\n", qPrintable(caz), rs->State());
                std::exit(1);
            }
            rs->Close();
        }
        rezultate.noteaza(caz, noi, brute, true);
    };
    treasury::Filtre f;
    f.tipGrid = 2;
    f.anLucru = 2009;
    f.luna = 3;
    primaPagina(QStringLiteral("lista plati"), f);
    f.luna = 0;
    primaPagina(QStringLiteral("lista plati, every period"), f);
    for (int c = 1; c <= kColoaneLista; ++c) {
        for (int sens : {1, -1}) {
            f.coloanaSortare = c;
            f.ordineSortare = sens;
            primaPagina(QStringLiteral("lista plati sorted by column %1 %2").arg(c).arg(sens > 0 ? "ascending" : "descending"),
                        f);
        }
    }

    // ---- the save ----
    std::vector<double> noi, brut;
    for (int i = 0; i < kRepetari; ++i) {
        platform::components::ListaAlocari alocari;
        for (int k = 1; k <= kFacturi; ++k)
            alocari.Adauga(k, QStringLiteral("FB %1").arg(k), 10, 1, 10, QDate(2009, 2, 1), 59, QString());
        treasury::DocumentPanou d;
        d.tipGrid = 2;
        d.numar = QStringLiteral("BENCH %1").arg(i);
        d.data = QDate(2009, 6, 1);
        d.clasa = 102;
        d.tert = QStringLiteral("FB");
        d.denumireTert = QStringLiteral("Bench");
        d.valoare = d.valoareInitiala = 10.0 * kFacturi;
        QElapsedTimer t;
        t.start();
        const treasury::Rezultat r = treasury::SalveazaDocumentul(l, d, alocari, {});
        noi.push_back(t.nsecsElapsed() / 1e6);
        if (r.stare != treasury::Rezultat::Reusit) {
            out << "save failed: " << r.descriere << '\n';
            return 1;
        }
        // Undo, so every round pays the same open invoices.
        l.Execute(QStringLiteral("DELETE FROM CapPlati WHERE Document = ?"), {r.cheie});

        t.restart();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT M FROM NR WHERE NOT EXISTS (SELECT 1 FROM CapPlati c WHERE c.Document = ? || NR.M)"
                                " ORDER BY CAST(M AS INTEGER) LIMIT 1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "PLATA 0601", -1, SQLITE_STATIC);
        sqlite3_step(st);
        const std::string cheie = std::string("PLATA 0601") + reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(raw, "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Agent, DenumireAgent, Valoare,"
                                " Banca, DenumireBanca, Validat, DenumireTert, Tert, TipValuta, CursValutar, DataPreviziune,"
                                " Contat, ValIni, ValutaIni) VALUES (?, 'RAW', '2009-06-01', 102, 0, '', 5000, 0, '', 0,"
                                " 'Bench', 'FB', 'ROL', 1, '2009-06-01', 0, 5000, 'ROL')", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(raw, "SELECT d.Document, IFNULL(d.[Valoare Neta], 0) + IFNULL(d.[Valoare TVA], 0) + IFNULL(d.Accize, 0),"
                                " (SELECT IFNULL(SUM(a.Suma), 0) FROM PlatiDefalcate a WHERE a.NrDocumentPlatit = d.Document"
                                " AND a.NrDocumentPlata <> ?) FROM CapDocInt d WHERE d.Furnizor = 'FB' AND d.EC IN (59, 82, 84, 85)",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c)
                sqlite3_column_value(st, c);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(raw, "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, DataP, EcP, ValIniP, CursP,"
                                " NrDocumentPlatit, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                                " VALUES ('FB', ?, '2009-06-01', 102, 5000, 1, ?, '2009-02-01', 59, 10, 1, 10, 'ROL')",
                           -1, &st, nullptr);
        for (int k = 1; k <= kFacturi; ++k) {
            const std::string nr = "FB " + std::to_string(k);
            sqlite3_bind_text(st, 1, cheie.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, nr.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        brut.push_back(t.nsecsElapsed() / 1e6);
        sqlite3_exec(raw, "DELETE FROM CapPlati WHERE DocumentTert = 'RAW'", nullptr, nullptr, nullptr);
    }
    const double plataNoi = medianaMs(noi);
    const double plataBrut = medianaMs(brut);
    sqlite3_close(raw);

    out.flush();
    rezultate.tipareste();
    out << "plata 500 facturi : raw sqlite = " << QString::number(plataNoi / plataBrut, 'f', 2) << ", "
        << QString::number(plataNoi, 'f', 1) << " ms\n";
    return 0;
}
