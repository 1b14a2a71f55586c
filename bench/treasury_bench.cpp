// The treasury against the raw engine (sqlite3 on a folder, libpq on PostgreSQL) doing the same
// work on the same database:
//  - "lista plati": the supplier payments' list (blank filters, one month; and every period)
//    over 1,000,000 CapPlati rows, opened as the list window opens it (asynchronously, the
//    completion once the first block of 1,000 rows is read), against the raw engine reading the
//    same statement with the same values to its 1,000th row on a read-only connection of its own;
//  - a header click's sorted first page of the payments' list, every column and direction;
//  - the first page of the corrections' and the other payments' and receipts' lists, every
//    period, each over its half of 1,000,000 rows of its table;
//  - "plata 500 facturi": a payment allocated over 500 open invoices saved through the
//    treasury's save (number, header, balance check, 500 rows, one transaction), against the raw
//    engine running the same statements in one write transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>, <n> ms" ("raw postgresql"
// on PostgreSQL). The fixture is loaded on a raw connection (COPY on PostgreSQL) in one
// transaction per table, then analysed (and vacuumed on PostgreSQL), so a loaded machine only
// makes it slower.
#include "bench/comparatiebruta.h"
#include "bench/legaturabruta.h"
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
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// VELMORA_BENCH_PLATI sets smaller tables on a shared machine.
const int kPlati = bench::marimeDinMediu("VELMORA_BENCH_PLATI", 10000, 1000000);
constexpr int kFacturi = 500;
constexpr int kRepetari = 5;
// A list's first page takes a few milliseconds on either side, which a loaded machine's
// scheduling easily triples in one round (rounds of 16 and 37 ms beside 3 and 4): its median is
// of more rounds than a save's.
constexpr int kRepetariLista = 11;
constexpr int kPrimulBloc = 1000;   // the rows the list's completion waits for
constexpr int kColoaneLista = 10;   // the payments' list's columns

QByteArray zi(int x) { return QDate(2009, 1, 1).addDays(x % 365).toString(Qt::ISODate).toLatin1(); }
QByteArray nr(qlonglong x) { return QByteArray::number(x); }

// The tables the lists read, and the invoices the save pays.
void incarcaFixtura(const QString &adresa)
{
    bench::LegaturaBruta brut(adresa);
    bench::incarcaRanduri(brut, QStringLiteral("CapPlati"),
                          {QStringLiteral("Document"), QStringLiteral("DocumentTert"), QStringLiteral("DataDoc"),
                           QStringLiteral("EC"), QStringLiteral("Valoare"), QStringLiteral("DenumireTert"),
                           QStringLiteral("Tert"), QStringLiteral("TipValuta"), QStringLiteral("CursValutar"),
                           QStringLiteral("DataPreviziune"), QStringLiteral("ValIni"), QStringLiteral("ValutaIni")},
                          kPlati, [](int x, std::vector<QByteArray> &v) {
                              v[0] = "B " + nr(x);
                              v[1] = "OP " + nr(x);
                              v[2] = zi(x);
                              v[3] = nr(101 + x % 5);
                              v[4] = nr(x % 1000);
                              v[5] = "Furnizor " + nr(x % 700);
                              v[6] = "F" + nr(x % 700);
                              v[7] = "ROL";
                              v[8] = "1";
                              v[9] = zi(x);
                              v[10] = nr(x % 1000);
                              v[11] = "ROL";
                          });
    // Supplier (202, 203) and client (200, 201) corrections, two lines a document.
    bench::incarcaRanduri(brut, QStringLiteral("LiniiCorectii"),
                          {QStringLiteral("Document"), QStringLiteral("Crt"), QStringLiteral("Data"),
                           QStringLiteral("Cod Tert"), QStringLiteral("DenumireTert"), QStringLiteral("Valoare"),
                           QStringLiteral("Curs Valutar"), QStringLiteral("Tip Valuta"), QStringLiteral("EC"),
                           QStringLiteral("Validat")},
                          kPlati, [](int x, std::vector<QByteArray> &v) {
                              v[0] = "CR " + nr(x / 2);
                              v[1] = nr(1 + x % 2);
                              v[2] = zi(x / 2);
                              v[3] = "T" + nr(x % 700);
                              v[4] = "Partener " + nr(x % 700);
                              v[5] = nr(x % 1000);
                              v[6] = "1";
                              v[7] = "ROL";
                              v[8] = nr(200 + (x / 2) % 4);
                              v[9] = nr(x % 2);
                          });
    // Other payments (101-105) and receipts (111-115).
    bench::incarcaRanduri(brut, QStringLiteral("CapApi"),
                          {QStringLiteral("Document"), QStringLiteral("DocumentTert"), QStringLiteral("DataDoc"),
                           QStringLiteral("EC"), QStringLiteral("Banca"), QStringLiteral("DenumireBanca"),
                           QStringLiteral("Tert"), QStringLiteral("Valoare"), QStringLiteral("DinCAreTVA"),
                           QStringLiteral("TipValuta"), QStringLiteral("CursValutar"), QStringLiteral("ContOp"),
                           QStringLiteral("Validat")},
                          kPlati, [](int x, std::vector<QByteArray> &v) {
                              v[0] = "AP " + nr(x);
                              v[1] = "CH " + nr(x);
                              v[2] = zi(x);
                              v[3] = nr((x % 2 ? 111 : 101) + (x / 2) % 5);
                              v[4] = nr(1 + x % 3);
                              v[5] = "Banca " + nr(x % 3);
                              v[6] = "Beneficiar " + nr(x % 700);
                              v[7] = nr(x % 1000);
                              v[8] = nr(x % 190);
                              v[9] = "ROL";
                              v[10] = "1";
                              v[11] = "628";
                              v[12] = nr(x % 2);
                          });
    bench::incarcaRanduri(brut, QStringLiteral("CapDocInt"),
                          {QStringLiteral("Document"), QStringLiteral("EC"), QStringLiteral("Depozit"),
                           QStringLiteral("Data Documentului"), QStringLiteral("Furnizor"),
                           QStringLiteral("Valoare Neta"), QStringLiteral("Valoare TVA")},
                          kFacturi, [](int x, std::vector<QByteArray> &v) {
                              v[0] = "FB " + nr(x + 1);
                              v[1] = "59";
                              v[2] = "1";
                              v[3] = "2009-02-01";
                              v[4] = "FB";
                              v[5] = "10";
                              v[6] = "0";
                          });
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    fixtures::ServerDeTest server;
    server::inregistreazaProceduri();
    const QString cale = server.caleSocietate();
    incarcaFixtura(cale);
    {
        server::ConexiuneFisier soc(cale);
        server::optimizeaza(soc.db());
    }
    // On PostgreSQL the tables as the server's autovacuum leaves them a minute after a load
    // (their pages marked all-visible), for both sides alike, not as they are the instant the
    // load ends: a list read from an index alone reads it so only then.
    if (bench::pePostgres()) {
        bench::LegaturaBruta brut(cale);
        for (const char *tabel : {"CapPlati", "LiniiCorectii", "CapApi"})
            brut.executa(QStringLiteral("VACUUM %1").arg(QLatin1String(tabel)));
    }
    platform::db::Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server.dir()));
    l.setCommandTimeout(0);

    // ---- the lists ----
    bench::RezultateFataDeBrut rezultate;
    const auto primaPagina = [&](const QString &caz, const treasury::Filtre &f) {
        const treasury::Interogare q = treasury::interogareLista(f);
        std::vector<double> noi, brute;
        for (int i = 0; i < kRepetariLista; ++i) {
            brute.push_back(bench::brutPanaLa(cale, q.sql, q.valori, kPrimulBloc));
            auto rs = std::make_shared<platform::db::Recordset>();
            QElapsedTimer t;
            t.start();
            rs->Open(q.sql, q.valori, &l, platform::db::adOpenStatic, platform::db::adLockReadOnly,
                     platform::db::adAsyncExecute);
            bench::asteaptaPanaCand([&] { return rs->State() != platform::db::adStateExecuting; });
            noi.push_back(bench::msDe(t));
            if (rs->State() != platform::db::adStateOpen || rs->Eof()) {
                std::fprintf(stderr, "%s: no rows (state %d)\n", qPrintable(caz), rs->State());
                std::exit(1);
            }
            rs->Close();
            // A user's pause before the next list: the one just closed stops at its next batch
            // and gives its session back meanwhile, as it does while the user looks at the page
            // (opened at once, the next list waited for that session, or opened one).
            bench::pauzaUtilizator(300);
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

    // The other modes' own orders, every period.
    const std::pair<int, const char *> moduri[] = {{5, "lista corectii furnizori"}, {6, "lista corectii clienti"},
                                                   {7, "lista alte plati"}, {8, "lista alte incasari"}};
    for (const auto &[tipGrid, caz] : moduri) {
        treasury::Filtre m;
        m.tipGrid = tipGrid;
        m.anLucru = 2009;
        primaPagina(QString::fromLatin1(caz), m);
    }

    // ---- the save ----
    bench::LegaturaBruta brut(cale);
    std::vector<double> noi, brute;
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
        brut.incepeScrierea();
        QByteArray cheie;
        {
            bench::InstructiuneBruta st(brut, QStringLiteral("SELECT M FROM NR WHERE NOT EXISTS (SELECT 1 FROM CapPlati c"
                                                             " WHERE c.Document = CAST(? || NR.M AS CITEXT)) ORDER BY CAST(M AS INTEGER) LIMIT 1"));
            st.lega(1, "PLATA 0601");
            if (!st.pas())
                bench::esecBrut(QStringLiteral("NR"), "no free number");
            cheie = QByteArray("PLATA 0601") + st.text(0);
        }
        {
            bench::InstructiuneBruta st(brut, QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Agent,"
                                                             " DenumireAgent, Valoare, Banca, DenumireBanca, Validat, DenumireTert,"
                                                             " Tert, TipValuta, CursValutar, DataPreviziune, Contat, ValIni, ValutaIni)"
                                                             " VALUES (?, 'RAW', '2009-06-01', 102, 0, '', 5000, 0, '', 0, 'Bench',"
                                                             " 'FB', 'ROL', 1, '2009-06-01', 0, 5000, 'ROL')"));
            st.lega(1, cheie);
            st.ruleaza();
        }
        {
            bench::InstructiuneBruta st(brut, QStringLiteral("SELECT d.Document, COALESCE(d.[Valoare Neta], 0) + COALESCE(d.[Valoare TVA], 0)"
                                                             " + COALESCE(d.Accize, 0), (SELECT COALESCE(SUM(a.Suma), 0)"
                                                             " FROM PlatiDefalcate a WHERE a.NrDocumentPlatit = d.Document"
                                                             " AND a.NrDocumentPlata <> ?) FROM CapDocInt d"
                                                             " WHERE d.Furnizor = 'FB' AND d.EC IN (59, 61, 82, 84, 85)"));
            st.lega(1, cheie);
            long long suma = 0;
            while (st.pas())
                suma += st.citesteRandul();
            if (suma == 42)
                std::puts("");
        }
        {
            bench::InstructiuneBruta st(brut, QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, DataP, EcP,"
                                                             " ValIniP, CursP, NrDocumentPlatit, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                                                             " VALUES ('FB', ?, '2009-06-01', 102, 5000, 1, ?, '2009-02-01', 59, 10,"
                                                             " 1, 10, 'ROL')"));
            st.lega(1, cheie);
            for (int k = 1; k <= kFacturi; ++k) {
                st.lega(2, "FB " + nr(k));
                st.ruleaza();
                st.reseteaza();
            }
        }
        brut.executa(QStringLiteral("COMMIT"));
        brute.push_back(bench::msDe(t));
        brut.executa(QStringLiteral("DELETE FROM CapPlati WHERE DocumentTert = 'RAW'"));
    }
    const double plataNoi = bench::mediana(noi);
    const double plataBrut = bench::mediana(brute);

    out.flush();
    rezultate.tipareste();
    out << "plata 500 facturi : " << bench::numeBrut() << " = " << QString::number(plataNoi / plataBrut, 'f', 2) << ", "
        << QString::number(plataNoi, 'f', 1) << " ms\n";
    return 0;
}
