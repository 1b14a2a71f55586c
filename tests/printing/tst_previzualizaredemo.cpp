// The demo company as a new user finds it: every stored document with lines previews from the
// document browser (view only), the report component of its kind receiving rows in its
// document's record sets, with no message (an invoice on the cash-desk series too: only the
// editor's print writes the receipt file); and every stored client document lies within a
// series row, so none of them previews as deleted.
#include "browser/adocgrid.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/screen.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "printing/tiparire.h"
#include "server/demo.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/shell/clienttestsupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using platform::components::CutieMesaj;
using platform::reports::RecordingReportFactory;

namespace {
constexpr int An = 2009;
}

class TestPrevizualizareDemo : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;

    static aDocGrid &browserul() { return platform::forms::instance<aDocGrid>(); }
    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

    // The browser of class `ec` over all periods, with the row holding `cheie` selected.
    bool selecteaza(int ec, const QString &cheie)
    {
        aDocGrid &f = browserul();
        if (f.isLoaded())
            f.Unload();
        aMdiAlba::instance().CeAsincron = 0;
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = quint8(ec);
        f.Load();
        f.cmbLuna->setListIndex(0);
        f.cmdFiltreaza_Click();
        legatura().deliverCompletions();
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            for (int c = 1; c <= f.Grid->Columns().Count(); ++c)
                if (f.Grid->ValueAt(r, c).toString().trimmed() == cheie) {
                    f.Grid->setRow(r);
                    return true;
                }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const server::DemoCreat demo = server::createDemo(dir_.path(), An);
        qputenv("VELMORA_RECEIPT_FILE", dir_.filePath(QStringLiteral("casa.bon")).toLocal8Bit());
        platform::os::ScreenMetrics m;
        m.widthTwips = 15360;
        m.heightTwips = 11520;
        platform::os::setScreenMetricsOverride(m);
        server::inregistreazaProceduri();
        clienttest::conecteazaDemo(dir_.path(), An, demo);
        mesaj_ = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
        ModulSubrutine::setObjMesaj(mesaj_);
        browser::inregistreazaEcranele();
        printing::inregistreazaTiparirile();
        aMdiAlba::instance().show();
        QApplication::setActiveWindow(&aMdiAlba::instance());
    }
    void cleanupTestCase()
    {
        if (browserul().isLoaded())
            browserul().Unload();
        aMdiAlba::instance().elibereazaLegatura();
        ModulSubrutine::setObjMesaj(nullptr);
        delete mesaj_;
        platform::os::setScreenMetricsOverride(std::nullopt);
    }

    // Every client document (trade, custody, currency) is numbered within a series row and names
    // it, as a document numbered by the program does: its key is the series, a blank and a
    // number between the row's first and last, and its IdSerie is that row's; and no series
    // offers a used number next.
    void clientDocumentsLieInASeries()
    {
        auto rs = legatura().Execute(QStringLiteral(
            "SELECT Document, IdSerie FROM CAP_IESIRI UNION ALL"
            " SELECT Document, IdSerie FROM CapDocIntE WHERE EC IN (13, 77, 78, 79)"));
        QStringList fara;
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            const QString d = rs->Fields(0).Value().toString();
            const qsizetype blanc = d.indexOf(u' ');
            auto serie = legatura().Execute(
                QStringLiteral("SELECT count(*) FROM SeriiDocumente WHERE trim(Serie) = ? AND FirstDoc <= ? AND LastDoc >= ?"
                               " AND IdSerie = ?"),
                {d.left(blanc), d.mid(blanc + 1).toInt(), d.mid(blanc + 1).toInt(), rs->Fields(1).Value()});
            if (blanc < 0 || serie->Fields(0).Value().toInt() == 0)
                fara << d;
        }
        QVERIFY(n >= 8);
        QCOMPARE(fara, QStringList());
        // Each series offers next a number no stored document holds.
        QStringList folosite;
        for (rs = legatura().Execute(QStringLiteral(
                 "SELECT trim(Serie) || ' ' || CASE WHEN CurrentDoc IS NULL THEN FirstDoc ELSE CurrentDoc + 1 END"
                 " FROM SeriiDocumente"));
             !rs->Eof(); rs->MoveNext()) {
            const QString urmatorul = rs->Fields(0).Value().toString();
            auto gasit = legatura().Execute(QStringLiteral("SELECT count(*) FROM (SELECT Document FROM CAP_IESIRI UNION ALL"
                                                           " SELECT Document FROM CapDocIntE) WHERE Document = ?"),
                                            {urmatorul});
            if (gasit->Fields(0).Value().toInt() > 0)
                folosite << urmatorul;
        }
        QCOMPARE(folosite, QStringList());
    }

    // The stored lei documents carry their payment date and term in the transport frame's
    // columns as a save writes them, so one reopened shows them (not the working date and a
    // term of one day) and a save keeps them.
    void leiDocumentsCarryTheirPaymentTerm()
    {
        QStringList gresite;
        int n = 0;
        for (const char *tabel : {"CAP_IESIRI", "CapDocInt"}) {
            auto rs = legatura().Execute(QStringLiteral("SELECT Document, [Data Documentului], [Data Platii], DinData, NrEx"
                                                        " FROM %1 WHERE [Data Platii] IS NOT NULL"
                                                        " AND EC NOT IN (74, 75, 84, 85)")
                                             .arg(QLatin1String(tabel)));
            for (; !rs->Eof(); rs->MoveNext(), ++n) {
                const auto data = [&rs](int i) { return rs->Fields(i).Value().toDate(); };
                if (data(3) != data(2) || rs->Fields(4).Value().toInt() != data(1).daysTo(data(2)))
                    gresite << rs->Fields(0).Value().toString();
            }
        }
        QVERIFY(n >= 10);
        QCOMPARE(gresite, QStringList());
    }

    // A stored total is what the document's save writes from its lines, so a list, a reopened
    // document and its print show one figure: stock documents their lines' value, a
    // stock-taking its book value, a technical sheet its materials and operations per unit.
    void storedTotalsAgreeWithTheirLines_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("other receipts and issues")
            << "SELECT IdBonConsum, Valoare, (SELECT coalesce(sum(l.Cantitatea * l.Pret), 0) FROM LiniiBonC l"
               " WHERE l.Document = IdBonConsum) FROM CapBonConsum";
        QTest::newRow("transfers")
            << "SELECT IdTransfer, Valoare, (SELECT coalesce(sum(l.Cantitatea * l.Pret), 0) FROM LiniiTransfer l"
               " WHERE l.Document = IdTransfer) FROM CapTransF";
        QTest::newRow("stock-takings")
            << "SELECT IdInventar, [Total Stoc], (SELECT coalesce(sum(l.[Stoc Scriptic] * l.Pret), 0) FROM LiniiInv l"
               " WHERE l.Document = IdInventar) FROM CapInventar";
        QTest::newRow("technical sheets")
            << "SELECT f.Cod, f.Pret * f.Cantitate, (SELECT coalesce(sum(l.Cantitate * l.Pret), 0) FROM pLFT l"
               " WHERE l.CodP = f.Cod AND upper(l.Tip) IN ('P', 'O', 'T')) FROM pFT f";
    }
    void storedTotalsAgreeWithTheirLines()
    {
        QFETCH(QString, sql);
        QStringList gresite;
        int n = 0;
        for (auto rs = legatura().Execute(sql); !rs->Eof(); rs->MoveNext(), ++n)
            if (qAbs(rs->Fields(1).Value().toDouble() - rs->Fields(2).Value().toDouble()) > 0.005)
                gresite << QStringLiteral("%1: %2 / %3").arg(rs->Fields(0).Value().toString(),
                                                             rs->Fields(1).Value().toString(),
                                                             rs->Fields(2).Value().toString());
        QVERIFY(n > 0);
        QCOMPARE(gresite, QStringList());
    }

    void preview_data()
    {
        QTest::addColumn<int>("ec");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("componenta");
        QTest::newRow("invoice with a text line") << 9 << "FC 2" << "RaportDocumentFiscal";
        QTest::newRow("invoice from a delivery note") << 9 << "FC 1" << "RaportDocumentFiscal";
        QTest::newRow("invoice a return is set against") << 9 << "FC 3" << "RaportDocumentFiscal";
        QTest::newRow("invoice on the cash-desk series") << 9 << "DMB 1" << "RaportDocumentFiscal";
        QTest::newRow("delivery note") << 5 << "AV 1" << "RaportInsotire";
        QTest::newRow("custody note") << 70 << "DMT 1" << "RaportInsotire";
        QTest::newRow("supplier invoice") << 59 << "F-100" << "RaportDocumentFiscal";
        QTest::newRow("receipt note") << 64 << "NIR 1" << "RaportReceptie";
        QTest::newRow("receipt note of a finished product") << 64 << "NIR 2" << "RaportReceptie";
        QTest::newRow("client order") << 161 << "COMANDA 0" << "RaportInsotire";
        QTest::newRow("supplier order") << 160 << "COMANDA 1" << "RaportInsotire";
        QTest::newRow("export invoice") << 13 << "VAL 1" << "RaportDocumentFiscal";
        QTest::newRow("client currency invoice") << 77 << "FEC 1" << "RaportDocumentFiscal";
        QTest::newRow("import invoice") << 63 << "IMP-1" << "RaportDocumentFiscal";
        QTest::newRow("other receipt, voucher") << 2 << "SOLD INITIAL 1" << "RaportEliberareMateriale";
        QTest::newRow("other issue, voucher") << 3 << "INTRARI/IESIRI 1" << "RaportEliberareMateriale";
        QTest::newRow("transfer, delivery note") << 4 << "TRANSFER 1" << "RaportInsotire";
        QTest::newRow("stock-taking") << 1 << "INVENTAR 0" << "RaportNumaratoare";
        QTest::newRow("production order") << 91 << "OP 1" << "RaportOrdinLucru";
        QTest::newRow("production note") << 90 << "PRODUCTIE 1" << "RaportBonFabricatie";
    }
    void preview()
    {
        QFETCH(int, ec);
        QFETCH(QString, cheie);
        QFETCH(QString, componenta);
        QVERIFY2(selecteaza(ec, cheie), qPrintable(cheie));
        RecordingReportFactory sink;
        mesaj_->clear();
        mesaj_->script(CutieMesaj::Da, QStringLiteral("Doriti doar vizualizarea documentului?"));
        mesaj_->setDefaultAnswer(CutieMesaj::Nu);   // lei, prices kept
        browserul().cmdAction_Click(1);
        for (const auto &m : mesaj_->calls())
            QVERIFY2(m.buttons == 4, qPrintable(m.title + QStringLiteral(": ") + m.text));
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, componenta);
        // The document's record sets come first (header, then lines where the component takes
        // two); a later one (an invoice's receipts) may rightly be empty.
        QList<int> pozitii = a.recordseturi.keys();
        std::sort(pozitii.begin(), pozitii.end());
        QVERIFY(!pozitii.isEmpty());
        for (int p : pozitii.mid(0, 2))
            QVERIFY2(!a.recordseturi.value(p).randuri.isEmpty(), qPrintable(QStringLiteral("argument %1").arg(p)));
        QVERIFY(aMdiAlba::instance().Enabled());
    }

};

QTEST_MAIN(TestPrevizualizareDemo)
#include "tst_previzualizaredemo.moc"
