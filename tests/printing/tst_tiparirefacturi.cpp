// The trade editor's prints on a fixture server, seen through the recording sink of report
// components: the invoice's record sets by position (parties by side, return flags, paper and
// copies, the receipt set), the delivery note's (prices suppressed on Yes, paper code), and a
// series bound to a cash desk writing the receipt file instead, with the screen given back on
// every path.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/os/program.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/raportdocumente.h"
#include "printing/tiparire.h"
#include "shell/tiparire.h"
#include "tests/tradedocs/tradedocstestsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace tradedocstest;
using platform::reports::RecordingReportFactory;

class TestTiparireFacturi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Mediu> m;
    QTemporaryDir dir_;
    Facturi &f() { return Mediu::editor(); }

    // The editor of class `ec` holding a document: number, partner, two product lines and a text line.
    void document(int ec, const QString &numar, const QString &tert = QStringLiteral("C1"))
    {
        m->deschide(ec);
        f().txtDocument->setText(numar);
        f().txtTert->setText(tert);
        f().control<platform::controls::Label>(QStringLiteral("txtClient"))->setCaption(QStringLiteral("Alfa SRL"));
        f().control<platform::controls::Label>(QStringLiteral("lblDataDocument"))->setCaption(QStringLiteral("15/03/2009"));
        auto linii = f().LiniiFacturi->LiniiDocument();
        linii->Adauga(1, {}, QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 19, 0, 0, {});
        linii->Adauga(2, {}, QStringLiteral("P2"), QStringLiteral("Paine"), 1.5, 12.5, 10, 19, 0, 0, {});
        linii->Adauga(3, QStringLiteral("Multumim"), {}, {}, 0, 0, 0, 0, 0, 0, {});
        ModulSubrutine::Context().DocumentCurent = numar;
    }

    QVariantList rand(const platform::reports::ApelInregistrat &a, int argument, int rand = 0)
    {
        return a.recordseturi.value(argument).randuri.value(rand);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m = std::make_unique<Mediu>();
        printing::inregistreazaTiparirile();
        {
            auto catalog = m->client->server().deschideCatalog();
            QSqlQuery q(catalog->db());
            QVERIFY(q.exec(QStringLiteral("UPDATE Societati SET DenumireS = 'Velmora Demo SRL', CodFiscal = 'RO100',"
                                          " Tigari = 'T-77'")));
        }
        m->executa(QStringLiteral("UPDATE Magazine SET [Adresa Facturare] = 'Str. Mica 3', [Aut Tigari] = 'AT-1'"
                                  " WHERE Magazin = 'C1'"));
        m->executa(QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, TipHartie,"
                                  " TipFactura, NumarCopii, nrlinfactura) VALUES"
                                  " (10, 'Tigari', 'FT', 'F', 1, 100, 'a4', 'Tigari', 2, 31),"
                                  " (11, 'Casa', 'FB', 'F', 1, 100, 'A4', 'Normal', 1, 0)"));
        m->executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie], Casier) VALUES"
                                  " (1, 'Casa 1', 'Ioana') ON CONFLICT DO NOTHING"));
        m->executa(QStringLiteral("UPDATE SeriiDocumente SET Casierie = 1 WHERE IdSerie = 11"));
        m->executa(QStringLiteral("UPDATE CoduriProdus SET Ad = 'LAPTE 1.5% UHT 1L' WHERE [Cod Produs] = 'P1'"));
        qputenv("VELMORA_RECEIPT_FILE", dir_.filePath(QStringLiteral("casa.bon")).toLocal8Bit());
    }
    void init() { m->inainte(); }
    void cleanup() { m->dupa(); }
    void cleanupTestCase() { m.reset(); }

    // Client invoice on a "Tigari" series: company issues with its authorisation, client
    // receives with its own; paper "a4" is not A4; copies from the series; 31 lines a page.
    void clientInvoice()
    {
        RecordingReportFactory sink;
        document(9, QStringLiteral("FT 7"));
        QVERIFY(shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {false}));
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportDocumentFiscal"));
        QCOMPARE(a.argumente.size(), 9);
        const QVariantList h = rand(a, 1);
        QCOMPARE(h.value(0).toString(), QStringLiteral("Velmora Demo SRL"));
        QCOMPARE(h.value(7).toString(), QStringLiteral("T-77"));
        QCOMPARE(h.value(8).toString(), QStringLiteral("Alfa SRL"));
        QCOMPARE(h.value(11).toString(), QStringLiteral("Str. Mica 3"));
        QCOMPARE(h.value(15).toString(), QStringLiteral("AT-1"));
        QCOMPARE(h.value(16).toString(), QStringLiteral("FT 7"));
        QCOMPARE(h.value(18).toString(), QStringLiteral("::::::"));
        QCOMPARE(h.value(22).toString(), QStringLiteral("ROL"));
        QCOMPARE(h.value(26).toInt(), 0);
        const auto &l = a.recordseturi.value(2).randuri;
        QCOMPARE(l.size(), 31);
        QCOMPARE(l.at(0).value(6).toString(), QStringLiteral("10"));     // 10, no discount
        QCOMPARE(l.at(1).value(6).toString(), QStringLiteral("11"));     // 12.5 less 10 % = 11.25
        QCOMPARE(l.at(2).value(1).toString(), QStringLiteral("T"));
        QCOMPARE(l.at(2).value(9).toString(), QStringLiteral("Multumim"));
        QCOMPARE(l.at(30).value(0).toInt(), 31);
        QVERIFY(l.at(30).value(1).isNull());
        QCOMPARE(l.at(30).value(11).toString(), QStringLiteral("FT 7"));
        QCOMPARE(a.argumente.at(3).toBool(), false);   // return
        QCOMPARE(a.argumente.at(4).toBool(), false);   // "a4" is not A4
        QCOMPARE(a.argumente.at(5).toInt(), 2);
        QCOMPARE(a.recordseturi.value(7).campuri, QStringList{"a"});
        QCOMPARE(a.argumente.at(8).toBool(), false);
        QVERIFY(aMdiAlba::instance().Enabled());
        QVERIFY(m->mesaj().calls().isEmpty());
    }

    // The header's excise is the lines' excise (2 x 0.5), not the amount box, which keeps the
    // last amount typed for one line: a VAT value of 4.6 printed "din care accize 5".
    void exciseTotalIsTheLines()
    {
        RecordingReportFactory sink;
        document(9, QStringLiteral("FT 7"));
        f().LiniiFacturi->LiniiDocument()->Element(1)->setAccize(0.5);
        f().txtAccize->setValoare(4.6);
        QVERIFY(shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {false}));
        QCOMPARE(sink.apeluri.size(), 1);
        QCOMPARE(rand(sink.apeluri.first(), 1).value(24).toString(), QStringLiteral("1"));
    }

    // The return flag of the call marks client returns only; the header marks supplier ones too.
    void returns_data()
    {
        QTest::addColumn<int>("ec");
        QTest::addColumn<int>("retur");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("emitent");
        QTest::newRow("client return 10") << 10 << 1 << true << "Velmora Demo SRL";
        QTest::newRow("supplier return 60") << 60 << 1 << false << "Alfa SRL";
        QTest::newRow("supplier invoice 59") << 59 << 0 << false << "Alfa SRL";
    }
    void returns()
    {
        QFETCH(int, ec);
        QFETCH(int, retur);
        QFETCH(bool, flag);
        QFETCH(QString, emitent);
        RecordingReportFactory sink;
        document(ec, QStringLiteral("FC 5"), ec >= 59 ? QStringLiteral("F1") : QStringLiteral("C1"));
        shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {true});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(rand(a, 1).value(26).toInt(), retur);
        QCOMPARE(a.argumente.at(3).toBool(), flag);
        QCOMPARE(rand(a, 1).value(0).toString(), emitent);
        QCOMPARE(rand(a, 1).value(7).toString(), QString());   // no authorisation on a "Normal" series
    }

    // A series bound to a cash desk without a program: the receipt file, no report, no message.
    void cashDeskSeriesWritesReceipt()
    {
        RecordingReportFactory sink;
        QStringList pornite;
        auto anterior = platform::os::setStartProgramHook([&](const QString &p, const QString &) { pornite << p; });
        document(9, QStringLiteral("FB 3"));
        shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {false});
        platform::os::setStartProgramHook(anterior);
        QVERIFY(sink.apeluri.isEmpty());
        QVERIFY(pornite.isEmpty());
        QVERIFY(m->mesaj().calls().isEmpty());
        QFile fisier(dir_.filePath(QStringLiteral("casa.bon")));
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        // 10 x 1.19 = 11.9 -> 12, x 2 = 24; 11.25 x 1.19 = 13.3875 -> 13, x 1.5 = 19.5 -> 24 + 19.5 = 43.5 -> 44.
        QCOMPARE(fisier.readAll(), QByteArray("1\r\nS;LAPTE 1.5% U_;12;2;01;\r\nS;_;13;1.5;01;\r\nT;44;CASH;;;;;;;;;;;\r\n"));
        QVERIFY(aMdiAlba::instance().Enabled());
    }

    // An unwritable receipt file: a clear message after the screen is given back, nothing started.
    void unwritableReceipt()
    {
        qputenv("VELMORA_RECEIPT_FILE", dir_.filePath(QStringLiteral("lipsa/casa.bon")).toLocal8Bit());
        bool activaLaMesaj = false;
        document(9, QStringLiteral("FB 4"));
        QFrame *asteptare = f().control<QFrame>(QStringLiteral("frmAsteapta"));
        shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {false});
        qputenv("VELMORA_RECEIPT_FILE", dir_.filePath(QStringLiteral("casa.bon")).toLocal8Bit());
        activaLaMesaj = aMdiAlba::instance().Enabled();
        QCOMPARE(m->mesaj().calls().size(), 1);
        QCOMPARE(m->mesaj().calls().first().title, QStringLiteral("Eroare"));
        QVERIFY(m->mesaj().calls().first().text.contains(QStringLiteral("nu poate fi scris")));
        QVERIFY(activaLaMesaj);
        if (asteptare)
            QVERIFY(!asteptare->isVisible());
    }

    // Without a file named by the installation the receipt goes into the user's data folder,
    // made when missing (a computer working on a PostgreSQL server has no server folder there).
    void receiptInTheDataFolderMadeWhenMissing()
    {
        const QByteArray fisier = qgetenv("VELMORA_RECEIPT_FILE"), date = qgetenv("XDG_DATA_HOME");
        qunsetenv("VELMORA_RECEIPT_FILE");
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("date")).toLocal8Bit());
        document(9, QStringLiteral("FB 5"));
        shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaFactura, {false});
        qputenv("VELMORA_RECEIPT_FILE", fisier);
        if (date.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", date);
        QVERIFY(m->mesaj().calls().isEmpty());
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("date/velmora/casa.bon"))));
    }

    // Delivery note: Yes to the price question gives 0 prices and keeps quantities; "A5" paper 8.
    void deliveryNote()
    {
        RecordingReportFactory sink;
        m->mesaj().script(platform::components::CutieMesaj::Da, QStringLiteral("Preturi 0"));
        document(5, QStringLiteral("AV 9"));
        shell::Tipareste(shell::IdTiparire::Facturi_PrinteazaAviz, {false});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportInsotire"));
        // No currency, and the note's total: 0 with the prices left out.
        QCOMPARE(a.argumente.size(), 9);
        QCOMPARE(a.argumente.at(8).toDouble(), 0.0);
        QCOMPARE(rand(a, 1).value(18).toString(), QStringLiteral(":::::"));
        QCOMPARE(a.argumente.at(3).toInt(), 5);
        QCOMPARE(a.argumente.at(4).toInt(), 8);
        const auto &l = a.recordseturi.value(2).randuri;
        QCOMPARE(l.size(), 3);
        QCOMPARE(l.at(0).value(3).toDouble(), 2.0);
        QCOMPARE(l.at(0).value(4).toString(), QStringLiteral("0"));
        QCOMPARE(l.at(0).value(5).toString(), QStringLiteral("0"));
        QVERIFY(aMdiAlba::instance().Enabled());
    }
};

QTEST_MAIN(TestTiparireFacturi)
#include "tst_tiparirefacturi.moc"
