// What the report engine costs over drawing the same texts by hand: a 600-line invoice (20 pages)
// made to PDF through RaportDocumentFiscal (record sets read by position, layout, column headers
// on every page, page foots), beside a bare QPainter loop drawing the same cell texts on as many
// pages of a PDF, same run. Prints "invoice of 600 lines to PDF : raw sqlite = <ratio>, <n> ms"
// (the comparison here is the bare QPainter loop; the line keeps the benchmarks' one format).
#include "bench/faraecran.h"
#include "bench/raportbrut.h"
#include "platform/db/recordset.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"
#include "platform/reports/reportfactory.h"
#include "printing/recordseturi.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int kLinii = 600;
QTemporaryDir *folder = nullptr;

QStringList celule(int i)
{
    return {QString::number(i), QStringLiteral("P%1").arg(i), QStringLiteral("Produs de test numarul %1").arg(i),
            QStringLiteral("buc"), QStringLiteral("2.00"), QStringLiteral("1,234"), QStringLiteral("2,468"),
            QStringLiteral("469"), QString()};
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
        auto linii = printing::liniiFactura();
        for (int i = 1; i <= kLinii; ++i) {
            const QStringList c = celule(i);
            printing::adaugaRand(*linii, {i, "P", c.at(1), c.at(2), c.at(3), 2.0, c.at(5), c.at(6), c.at(7), "", "", "FC 1"});
        }
        QVariantList args{false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, true, 1, "/tmp",
                          QVariant::fromValue(printing::chitantaGoala()), false};
        registru.createAndCall(QStringLiteral("RaportDocumentFiscal"), QStringLiteral("AvizView"), args);
    }
}
BENCHMARK(BM_FacturaPrinRaport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same texts by hand: 30 rows a page, fixed columns, as many pages.
void BM_FacturaQPainterBrut(benchmark::State &state)
{
    for (auto _ : state) {
        QPdfWriter pdf(folder->filePath(QStringLiteral("brut.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("Helvetica"), 9));
        const int latime = p.viewport().width(), h = p.viewport().height() / 40;
        const int coloane = 9;
        for (int i = 1; i <= kLinii; ++i) {
            const int rand = (i - 1) % 30;
            if (i > 1 && rand == 0)
                pdf.newPage();
            const QStringList c = celule(i);
            for (int k = 0; k < coloane; ++k)
                p.drawText(QRect(k * latime / coloane, (rand + 5) * h, latime / coloane, h), Qt::AlignLeft | Qt::AlignVCenter,
                           c.at(k));
        }
        p.end();
    }
}
BENCHMARK(BM_FacturaQPainterBrut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::Pdf);
    platform::reports::Randare::setFolderIesire(dir.path());
    benchmark::Initialize(&argc, argv);
    RaportFataDeBrut raport;
    raport.ruleaza({{"invoice of 600 lines to PDF", "BM_FacturaPrinRaport", "BM_FacturaQPainterBrut", true}});
    return 0;
}
