// The line grids whose lines move stock as they are typed (stock documents, production notes):
// what a typed quantity or price does to a line.
#include "platform/forms/msgbox.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniireteta.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <memory>
#include <QtTest>

using namespace platform::linegrids;

class TestGrilaLiniiMiscare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void negativeLinesAreRefused_data();
    void negativeLinesAreRefused();
    void aPickedLineIsAChangeToSave();
    void linesAreWorthTheCentTheyShow();
};

// Receipts, issues, transfers and production notes have no return or correction lines: a
// negative quantity or price is refused with a message, moves no stock, and the line keeps its
// values.
void TestGrilaLiniiMiscare::negativeLinesAreRefused_data()
{
    QTest::addColumn<int>("clasa");     // 90: a production note's material line ("P")
    QTest::addColumn<int>("coloana");   // the quantity or the price column
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<bool>("refuzat");
    for (const int clasa : {2, 3, 4}) {
        const QByteArray c = QByteArray::number(clasa);
        QTest::newRow("class " + c + ", quantity -5") << clasa << 2 << "-5" << true;
        QTest::newRow("class " + c + ", price -5") << clasa << 3 << "-5" << true;
    }
    QTest::newRow("class 3, quantity 5") << 3 << 2 << "5" << false;
    QTest::newRow("class 3, price 0") << 3 << 3 << "0" << false;
    QTest::newRow("production note, quantity -5") << 90 << 3 << "-5" << true;
    QTest::newRow("production note, price -5") << 90 << 4 << "-5" << true;
    QTest::newRow("production note, quantity 5") << 90 << 3 << "5" << false;
}

void TestGrilaLiniiMiscare::negativeLinesAreRefused()
{
    QFETCH(int, clasa);
    QFETCH(int, coloana);
    QFETCH(QString, tastat);
    QFETCH(bool, refuzat);
    QStringList mesaje;
    int miscari = 0;
    auto miscare = [&](bool, const QString &, double, double &) { ++miscari; };
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    std::unique_ptr<GrilaLiniiBaza> g;
    if (clasa == 90) {
        auto *nota = new GrilaLiniiFabricatie;
        g.reset(nota);
        connect(nota, &GrilaLiniiFabricatie::SchimbaCantitatea, this, miscare);
        nota->PuneLinie(QStringLiteral("P"), QStringLiteral("P1"), QStringLiteral("Produs 1"), 0, 12.5, 0, 0);
    } else {
        auto *bon = new GrilaLiniiMiscare;
        g.reset(bon);
        bon->setClasaDoc(quint8(clasa));
        connect(bon, &GrilaLiniiMiscare::CereMesaj, this, [&](const QString &text, int, bool &) { mesaje << text; });
        connect(bon, &GrilaLiniiMiscare::SchimbaCantitatea, this, miscare);
        bon->PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 0, 12.5, false);
    }
    g->resize(700, 300);
    g->show();
    g->Foc(coloana);
    QLineEdit *editor = g->editor();
    editor->setText(tastat);
    QTest::keyClick(editor, Qt::Key_Return);
    const RandDocument *r = g->Linii()->Element(1);
    const bool cantitate = g->coloana(coloana).camp == GrilaLiniiBaza::Camp::Cantitate;
    if (refuzat) {
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(g->ColoanaCurenta(), coloana);
        QCOMPARE(r->Cantitate(), 0.0);
        QCOMPARE(r->Pret(), 12.5);
        QCOMPARE(miscari, 0);
    } else {
        QVERIFY(mesaje.isEmpty());
        QCOMPARE(cantitate ? r->Cantitate() : r->Pret(), tastat.toDouble());
    }
}

// The save writes the lines only when they changed: a product picked and left without a
// quantity (or with one refused) is still a line of the document; a load is no change.
void TestGrilaLiniiMiscare::aPickedLineIsAChangeToSave()
{
    GrilaLiniiMiscare g;
    g.setClasaDoc(3);
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 2, 12.5, true);
    g.IncheieUmplerea();
    QVERIFY(!g.Linii()->Modificat());
    g.PuneLinie(QStringLiteral("P2"), QStringLiteral("Produs 2"), 0, 7, false);
    QCOMPARE(g.Linii()->NumarElemente(), 2);
    QVERIFY(g.Linii()->Modificat());
}

// A price with four decimals: each line is worth the 1.33 its cell shows, and the document's
// total is the 3.99 the lines add up to (not the 4.00 of 3 x 1.3333).
void TestGrilaLiniiMiscare::linesAreWorthTheCentTheyShow()
{
    GrilaLiniiMiscare g;
    g.setClasaDoc(3);
    for (int i = 0; i < 3; ++i)
        g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 1, 1.3333, true);
    g.IncheieUmplerea();
    QCOMPARE(g.Linii()->Element(1)->Valoare(), 1.33);
    QCOMPARE(g.Linii()->TotalNet(), 3.99);
}

QTEST_MAIN(TestGrilaLiniiMiscare)
#include "tst_grilaliniimiscare.moc"
