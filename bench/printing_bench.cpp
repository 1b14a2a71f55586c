// What the report engine costs over drawing the same texts by hand: a 600-line invoice (20 pages)
// made to PDF through RaportDocumentFiscal (its lines read from the database through the
// program's connection, the record set read by position, layout, column headers on every page,
// page foots), beside the raw engine (sqlite3, or libpq on PostgreSQL) reading the same lines
// and a bare QPainter loop drawing their cell texts on as many pages of a PDF, same run. The
// lines come from the server the run chose: a folder's database, or PostgreSQL's. Prints
// "invoice of 600 lines to PDF : raw sqlite = <ratio>, <n> ms" ("raw postgresql").
#include "bench/faraecran.h"
#include "bench/legaturabruta.h"
#include "bench/raportbrut.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"
#include "platform/reports/reportfactory.h"
#include "printing/recordseturi.h"
#include "tests/fixtures/fixtures.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kLinii = 600;
QTemporaryDir *folder = nullptr;
std::unique_ptr<fixtures::ServerDeTest> serverBench;
std::unique_ptr<platform::db::Legatura> legatura;

// The invoice's lines in the fields of the report's line record set, by position.
const QString kSqlLinii = QStringLiteral(
    "SELECT CRT, TipProdus, CodProdus, DenumireProdus, UnitV, Cantitatea, Pret, ValNet, ValTVA, Text, Accize, Document"
    " FROM LiniiTiparite ORDER BY CRT");

void populeaza()
{
    bench::LegaturaBruta brut(serverBench->caleSocietate());
    brut.executa(QStringLiteral("CREATE TABLE LiniiTiparite (CRT INTEGER PRIMARY KEY, TipProdus TEXT, CodProdus TEXT,"
                                " DenumireProdus TEXT, UnitV TEXT, Cantitatea REAL, Pret TEXT, ValNet TEXT, ValTVA TEXT,"
                                " Text TEXT, Accize TEXT, Document TEXT)"));
    bench::incarcaRanduri(brut, QStringLiteral("LiniiTiparite"),
                          {QStringLiteral("CRT"), QStringLiteral("TipProdus"), QStringLiteral("CodProdus"),
                           QStringLiteral("DenumireProdus"), QStringLiteral("UnitV"), QStringLiteral("Cantitatea"),
                           QStringLiteral("Pret"), QStringLiteral("ValNet"), QStringLiteral("ValTVA"), QStringLiteral("Text"),
                           QStringLiteral("Accize"), QStringLiteral("Document")},
                          kLinii, [](int n, std::vector<QByteArray> &v) {
                              const int i = n + 1;
                              v = {QByteArray::number(i), "P", "P" + QByteArray::number(i),
                                   "Produs de test numarul " + QByteArray::number(i), "buc", "2", "1,234", "2,468", "469", "",
                                   "", "FC 1"};
                          });
    bench::actualizeazaStatisticile(brut);
}

void BM_FacturaPrinRaport(benchmark::State &state)
{
    platform::reports::ReportFactory registru;
    platform::reports::registerRaportDocumente(registru);
    for (auto _ : state) {
        auto antet = printing::antetFactura();
        printing::adaugaRand(*antet, {"Velmora Demo SRL", "Str. Lunga 1", "Cluj", "RO111", "J12/1/2000", "Banca Alfa",
                                      "RO01", "", "Client Beta SA", "J40/2", "RO222", "Bd. Larg 2", "Bucuresti", "RO02",
                                      "Banca Beta", "", "FC 1", "15/03/2009", "::::::", "", "25/03/2009", "281,000",
                                      "ROL", "1,480,800", "", "1,761,800", 0, "demo", ""});
        printing::Set linii = legatura->Execute(kSqlLinii);
        QVariantList args{false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, true, 1, "/tmp",
                          QVariant::fromValue(printing::chitantaGoala()), false};
        registru.createAndCall(QStringLiteral("RaportDocumentFiscal"), QStringLiteral("AvizView"), args);
    }
}
BENCHMARK(BM_FacturaPrinRaport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same lines read raw, their texts drawn by hand: 30 rows a page, fixed columns, as many
// pages.
void BM_FacturaBruta(benchmark::State &state)
{
    bench::LegaturaBruta db(serverBench->caleSocietate(), true);
    for (auto _ : state) {
        QPdfWriter pdf(folder->filePath(QStringLiteral("brut.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("Helvetica"), 9));
        const int latime = p.viewport().width(), h = p.viewport().height() / 40;
        constexpr int kColoane = 9;
        bench::InstructiuneBruta st(db, kSqlLinii);
        for (int i = 1; st.pas(); ++i) {
            const int rand = (i - 1) % 30;
            if (i > 1 && rand == 0)
                pdf.newPage();
            const QString celule[kColoane] = {
                QString::fromUtf8(st.text(0)),         QString::fromUtf8(st.text(2)), QString::fromUtf8(st.text(3)),
                QString::fromUtf8(st.text(4)),         QString::number(st.numar(5), 'f', 2),
                QString::fromUtf8(st.text(6)),         QString::fromUtf8(st.text(7)), QString::fromUtf8(st.text(8)),
                QString::fromUtf8(st.text(9))};
            for (int k = 0; k < kColoane; ++k)
                p.drawText(QRect(k * latime / kColoane, (rand + 5) * h, latime / kColoane, h), Qt::AlignLeft | Qt::AlignVCenter,
                           celule[k]);
        }
        p.end();
    }
}
BENCHMARK(BM_FacturaBruta)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    serverBench = std::make_unique<fixtures::ServerDeTest>();
    legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverBench->dir()));
    populeaza();
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::Pdf);
    platform::reports::Randare::setFolderIesire(dir.path());
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"invoice of 600 lines to PDF", "BM_FacturaPrinRaport", "BM_FacturaBruta", true}});
    legatura.reset();
    serverBench.reset();
    return 0;
}
