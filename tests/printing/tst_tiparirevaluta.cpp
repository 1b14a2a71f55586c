// The currency editor's print, seen through the recording sink of report components: its
// preview command asks the mode, then the invoice component receives the header and the lines
// as the screen shows them, in the document's currency or in lei at its rate, issued by the
// company or by the supplier by side, with the return flag of the returns, and the screen is
// given back.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "printing/tiparire.h"
#include "tests/currencydocs/currencydocstestsupport.h"

#include <QApplication>
#include <QtTest>

using namespace currencytest;
using platform::reports::RecordingReportFactory;

class TestTiparireValuta : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MediuValuta> m;

private Q_SLOTS:
    void initTestCase()
    {
        m = std::make_unique<MediuValuta>();
        printing::inregistreazaTiparirile();
    }
    void init() { m->inainte(); }
    void cleanup()
    {
        if (MediuValuta::editor().isLoaded())
            MediuValuta::editor().Unload();
        m->dupa();
    }
    void cleanupTestCase() { m.reset(); }

    void preview_data()
    {
        QTest::addColumn<int>("ec");
        QTest::addColumn<bool>("inValuta");
        QTest::addColumn<bool>("retur");
        QTest::addColumn<QStringList>("sume");    // VAT, currency, net, total, line price, line excise
        QTest::addColumn<int>("randuri");         // lines with the filler rows
        const QStringList valuta{"7.22 EUR", "EUR", "38.00 EUR", "45.22 EUR", "10.00 EUR"};
        const QStringList lei{"29", "ROL", "152", "181", "40"};
        QTest::newRow("client return 78, in the currency") << 78 << true << true << (valuta + QStringList{"0.00"}) << 3;
        QTest::newRow("supplier return 88, in lei") << 88 << false << true << (lei + QStringList{""}) << 31;
        QTest::newRow("client invoice 77, in lei") << 77 << false << false << (lei + QStringList{""}) << 3;
        QTest::newRow("supplier invoice 87, in the currency")
            << 87 << true << false << (valuta + QStringList{"0.00 EUR"}) << 31;
    }
    // Rate 4; lines 2 x 10 and 1.5 x 12 (net 38 in the currency) and a text line; VAT 28.88 lei.
    // A client document is numbered on the fixture's "FC" series (A4, no lines-per-page: no
    // filler); a supplier's own number has no series row (31 lines a page, one copy, A4).
    void preview()
    {
        QFETCH(int, ec);
        QFETCH(bool, inValuta);
        QFETCH(bool, retur);
        QFETCH(QStringList, sume);
        QFETCH(int, randuri);
        const bool client = ec == 77 || ec == 78;
        FurnizoriEFacturi &f = m->document(ec, QStringLiteral("RF %1").arg(ec), 4);
        const QString numar = f.txtDocument->Text();
        QVERIFY(!numar.isEmpty());
        auto linii = f.LiniiFacturi->LiniiDocument();
        while (linii->NumarElemente() > 0)
            linii->Elimina(1);
        linii->Adauga(1, {}, QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 19, 0, 0, {});
        linii->Adauga(2, {}, QStringLiteral("P2"), QStringLiteral("Paine"), 1.5, 12, 0, 19, 0, 0, {});
        linii->Adauga(3, QStringLiteral("Multumim"), {}, {}, 0, 0, 0, 0, 0, 0, {});
        f.txtVAlNet->setValoare(38);
        f.txtXtva->setValoare(28.88);
        f.txtAccize->setValoare(7);   // the last VAT value typed for one line: no excise
        f.lblDataPlata->setCaption(QStringLiteral("30/03/2009"));
        const QString firma = m->valoare(QStringLiteral("SELECT DenumireS FROM AdmTessel.Societati WHERE Id = ?"),
                                         {ModulSubrutine::Sesiune().IdSocietate}).toString();

        // Asked from its button, as the keys reach it: the focus stays there for the next key.
        f.frmTrans->show();
        (*f.cmd)(2)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*f.cmd)(2)));

        RecordingReportFactory sink;
        m->mesaj().script(inValuta ? platform::components::CutieMesaj::Da : platform::components::CutieMesaj::Nu,
                          QStringLiteral("Preturile in valuta?"));
        f.cmd_Click(2);
        QCOMPARE(m->mesaj().calls().size(), 1);
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Modalitate tiparire"));
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportDocumentFiscal"));
        QCOMPARE(a.argumente.size(), 7);
        QCOMPARE(a.argumente.at(0).toBool(), false);   // preview
        QCOMPARE(a.argumente.at(3).toBool(), retur);
        QCOMPARE(a.argumente.at(4).toBool(), true);    // A4
        QCOMPARE(a.argumente.at(5).toInt(), 1);

        const auto &antet = a.recordseturi.value(1).randuri;
        QCOMPARE(antet.size(), 1);
        const QVariantList h = antet.first();
        QCOMPARE(h.value(0).toString(), client ? firma : QStringLiteral("Beta SA"));
        QCOMPARE(h.value(8).toString(), client ? QStringLiteral("Alfa SRL") : firma);
        QCOMPARE(h.value(client ? 10 : 3).toString(), QStringLiteral(" "));
        QCOMPARE(h.value(16).toString(), numar);
        QCOMPARE(h.value(17).toString(), QStringLiteral("15/03/2009"));
        QCOMPARE(h.value(18).toString(), QStringLiteral(":::::"));
        QCOMPARE(h.value(19).toString(), QString());
        QCOMPARE(h.value(20).toString(), QStringLiteral("30/03/2009"));
        QCOMPARE(h.value(21).toString(), sume.at(0));
        QCOMPARE(h.value(22).toString(), sume.at(1));
        QCOMPARE(h.value(23).toString(), sume.at(2));
        QCOMPARE(h.value(24).toString(), inValuta ? QStringLiteral("0.00 EUR") : QString());
        QCOMPARE(h.value(25).toString(), sume.at(3));
        QCOMPARE(h.value(26).toInt(), retur ? 1 : 0);
        QCOMPARE(h.value(28).toString(), QStringLiteral("1 EUR = 4 ROL"));

        const auto &l = a.recordseturi.value(2).randuri;
        QCOMPARE(l.size(), randuri);
        QCOMPARE(l.at(0).value(1).toString(), QStringLiteral("P"));
        QCOMPARE(l.at(0).value(2).toString(), QStringLiteral("P1"));
        QCOMPARE(l.at(0).value(5).toDouble(), 2.0);
        QCOMPARE(l.at(0).value(6).toString(), sume.at(4));
        QCOMPARE(l.at(0).value(10).toString(), sume.at(5));
        QCOMPARE(l.at(0).value(11).toString(), numar);
        QCOMPARE(l.at(2).value(1).toString(), QStringLiteral("T"));
        QCOMPARE(l.at(2).value(9).toString(), QStringLiteral("Multumim"));
        QCOMPARE(l.last().value(0).toInt(), randuri);
        QCOMPARE(l.last().value(11).toString(), numar);

        QVERIFY(aMdiAlba::instance().Enabled());
        QVERIFY(f.Enabled());
        QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*f.cmd)(2)));
    }
};

QTEST_MAIN(TestTiparireValuta)
#include "tst_tiparirevaluta.moc"
