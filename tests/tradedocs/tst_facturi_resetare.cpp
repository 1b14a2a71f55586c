// The trade editor after a reset looks as it does freshly opened: the next document is entered on
// the same screen a newcomer sees first. Each row walks the editor of one class through a way out
// of a document (a save, an Escape in the header, a stored document left) and compares every
// control the user sees with the same editor freshly opened.
#include "tradedocstestsupport.h"

#include "tests/fixtures/starecontroale.h"

#include <QApplication>
#include <QTableView>

using namespace tradedocstest;
using platform::components::FakeFereastraCautare;
using fixtures::stareaControalelor;
using fixtures::culoare;
using fixtures::deosebiri;
using fixtures::focus;

class TestFacturiResetare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m = std::make_unique<Mediu>(); }
    void init() { m->inainte(); }
    void cleanup() { m->dupa(); }
    void cleanupTestCase() { m.reset(); }

    void caProaspat_data();
    void caProaspat();
    void resetareEsuataDupaSalvare();

private:
    // A new document of class `ec` numbered and given one line, as the keys bring it there.
    void incepe(Facturi &f, int ec, int numar);
    std::unique_ptr<Mediu> m;
};

void TestFacturiResetare::incepe(Facturi &f, int ec, int numar)
{
    incepeDocumentul(f, ec, numar);
    QVERIFY(f.DocumentPornit());
    f.LiniiFacturi->Linii()->Adauga(2, QString(), QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 10, 0, 19, 3, 0,
                                    QString());
    f.LiniiFacturi->Linii()->setModificat(true);
    f.txtVAlNet->setValoare(10);
    f.txtTVA1->setValoare(1.9);
    f.txtVAlTOT->setValoare(11.9);
    f.txtAccizeJos->setValoare(3);
    f.txtCodFiscal->setCaption(QStringLiteral("RO1"));
    f.txtCredit->setValoare(1000);
    // The closing data typed in the transport frame, which the foot labels repeat, and a line's
    // cost-centre split.
    for (int i = 1; i <= 8; ++i)
        (*f.txt)(i)->setText(QStringLiteral("camp %1").arg(i));
    f.liniiCentre().Adauga(1, QString(), QStringLiteral("CC1"), QStringLiteral("Centru"), 1, 10, 0, 0, 1, 1, QString());
}

void TestFacturiResetare::caProaspat_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("iesire");
    QTest::newRow("client invoice saved") << 9 << "save";
    QTest::newRow("client delivery note saved") << 5 << "save";
    QTest::newRow("supplier invoice saved") << 59 << "save";
    // The kinds that lay the editor out their own way: instalments, advances, consignment.
    QTest::newRow("instalment sale saved") << 74 << "save";
    QTest::newRow("advance income invoice saved") << 75 << "save";
    QTest::newRow("instalment purchase saved") << 84 << "save";
    QTest::newRow("advance expense invoice saved") << 85 << "save";
    QTest::newRow("consignment note saved") << 80 << "save";
    QTest::newRow("consignment invoice saved") << 82 << "save";
    QTest::newRow("instalment sale dropped by Escape on its number") << 74 << "escape";
    QTest::newRow("advance expense invoice dropped by Escape on its number") << 85 << "escape";
    // An invoice made from delivery notes shows its lines view-only until it is saved.
    QTest::newRow("client invoice with view-only lines saved") << 9 << "save view-only";
    QTest::newRow("client invoice dropped by Escape on its number") << 9 << "escape";
    QTest::newRow("supplier invoice dropped by Escape on its number") << 59 << "escape";
    QTest::newRow("stored view-only invoice left, editor opened again") << 9 << "stored";
    // The header of a view-only document is closed: the user leaves it by the transport frame.
    QTest::newRow("stored view-only invoice left by its save command, editor opened again") << 9 << "stored save";
}

void TestFacturiResetare::caProaspat()
{
    QFETCH(int, ec);
    QFETCH(QString, iesire);
    m->mesaj().setDefaultAnswer(platform::components::CutieMesaj::Nu);
    Facturi &f = m->deschide(ec);
    const QMap<QString, QString> proaspat = stareaControalelor(f.host(), true);
    const QString focusProaspat = focus();
    QVERIFY(!focusProaspat.isEmpty());
    const QString fondLinii = culoare(f.LiniiFacturi->vedere()->viewport(), QPalette::Base);

    static int numar = 40;
    if (iesire.startsWith(QLatin1String("stored"))) {
        const QString cheie = QStringLiteral("FC %1").arg(90 + ++numar);
        m->executa(QStringLiteral(
            "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent, Client,"
            " [Denumire Client], [Denumire Agent], [Debit Maxim], [Valoare Neta], [Valoare TVA], Accize, DateFactura,"
            " NrEx, Validat) VALUES (?, 9, 1, '2009-03-02', '2009-04-01', 5, 'C1', 'Alfa SRL', 'Mihai', 1000,"
            " 100, 19, 0, '', 30, 1)"), {cheie});
        m->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea,"
                                  " Pret, Discount, TVA, Accize, PretAchizitie)"
                                  " VALUES (?, 1, 'P1', 'Lapte', 1, 100, 0, 19, 0, 7)"), {cheie});
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = cheie;
        c.DepozitCurent = 1;
        QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
                 0);
        f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
        QVERIFY(f.LiniiFacturi->vizualizeaza());
        if (iesire == QLatin1String("stored save")) {
            bool refuz = false;
            f.SfarsitLinii(refuz);
            QVERIFY(!refuz);
            f.cmd_Click(1);
        } else {
            // Escape on the partner leaves a stored document: the browser comes back, the
            // editor goes, and the next document opens it again.
            f.txtTert->SetFocus();
            apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        }
        QVERIFY(!f.isLoaded());
        m->deschide(ec);
    } else {
        incepe(f, ec, ++numar);
        if (QTest::currentTestFailed())
            return;
        if (iesire == QLatin1String("save view-only")) {
            f.LiniiFacturi->setVizualizeaza(true);
            f.LiniiFacturi->Vizul();
        }
        if (iesire.startsWith(QLatin1String("save"))) {
            // As the lines end: the grid gives up its work for the transport frame's buttons.
            f.LiniiFacturi->Activeaza(false);
            QVERIFY(f.SalveazaTOT());
        } else {
            f.txtDocument->SetFocus();
            apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Escape);
        }
    }
    QVERIFY(f.isLoaded());
    QCOMPARE(focus(), focusProaspat);
    QCOMPARE(culoare(f.LiniiFacturi->vedere()->viewport(), QPalette::Base), fondLinii);
    QVERIFY(!f.LiniiFacturi->vizualizeaza());
    QCOMPARE(f.liniiCentre().NumarElemente(), 0);
    const QString d = deosebiri(proaspat, stareaControalelor(f.host(), true));
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

// The reset for the next document fails after the save committed (the server lost while the
// editor was filled, its depot list left empty): the save stays done and says so, the failure is
// said in a message, nothing is thrown and the main window is usable again.
void TestFacturiResetare::resetareEsuataDupaSalvare()
{
    m->mesaj().setDefaultAnswer(platform::components::CutieMesaj::Nu);
    Facturi &f = m->deschide(9);
    incepe(f, 9, 0);
    if (QTest::currentTestFailed())
        return;
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    (*f.cmbDepozit)(0)->clear();
    f.LiniiFacturi->Activeaza(false);
    m->mesaj().clear();
    bool salvat = false;
    try {
        salvat = f.SalveazaTOT();
    } catch (const platform::Eroare &e) {
        QFAIL(qPrintable(QStringLiteral("thrown after the save: ") + e.Descriere));
    }
    QVERIFY(salvat);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = ?"), {cheie}).toInt(), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(m->mesaj().calls().size(), qsizetype(1));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY2(m->mesaj().last().text.startsWith(QLatin1String("Valoare de proprietate incorecta: 0")),
             qPrintable(m->ultimulMesaj()));
    QVERIFY(m->ultimulMesaj().endsWith(QLatin1String("Documentul a fost salvat.")));
    QVERIFY(aMdiAlba::instance().Enabled());
}

QTEST_MAIN(TestFacturiResetare)
#include "tst_facturi_resetare.moc"
