// The treasury against raw SQLite doing the same work on the same file:
//  - "lista plati": the supplier payments' list query (blank filters, one month) over
//    1,000,000 CapPlati rows, fetched whole as the list's client-side recordset takes it,
//    against sqlite3 stepping the same statement with the same values and reading every column;
//  - "plata 500 facturi": a payment allocated over 500 open invoices saved through the
//    treasury's save (number, header, balance check, 500 rows, one transaction), against
//    sqlite3 running the same statements in one BEGIN IMMEDIATE transaction.
// It prints, last, one line per case: "<case> : raw sqlite = <ratio>, <n> ms".
#include "platform/components/listaalocari.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"
#include "treasury/interogare.h"
#include "treasury/salvare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPlati = 1000000;
constexpr int kFacturi = 500;
constexpr int kRepetari = 5;

double medianaMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    fixtures::ServerDeTest server;
    server::inregistreazaProceduri();
    platform::db::Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server.dir()));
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
    const QString cale = l.databasePath();

    sqlite3 *raw = nullptr;
    sqlite3_open(cale.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 30000);

    // ---- the list ----
    treasury::Filtre f;
    f.tipGrid = 2;
    f.anLucru = 2009;
    f.luna = 3;
    const treasury::Interogare q = treasury::interogareLista(f);
    std::vector<double> noi, brut;
    int randuri = 0;
    for (int i = 0; i < kRepetari; ++i) {
        QElapsedTimer t;
        t.start();
        auto rs = l.Execute(q.sql, q.valori);
        randuri = rs->RecordCount();
        noi.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, q.sql.toUtf8().constData(), -1, &st, nullptr);
        legaValori(st, q.valori);
        const int coloane = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < coloane; ++c)
                sqlite3_column_value(st, c);
        sqlite3_finalize(st);
        brut.push_back(t.nsecsElapsed() / 1e6);
    }
    const double listaNoi = medianaMs(noi);
    const double listaBrut = medianaMs(brut);

    // ---- the save ----
    noi.clear();
    brut.clear();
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

    out << "rows listed: " << randuri << '\n';
    out << "lista plati : raw sqlite = " << QString::number(listaNoi / listaBrut, 'f', 2) << ", "
        << QString::number(listaNoi, 'f', 1) << " ms\n";
    out << "plata 500 facturi : raw sqlite = " << QString::number(plataNoi / plataBrut, 'f', 2) << ", "
        << QString::number(plataNoi, 'f', 1) << " ms\n";
    return 0;
}
