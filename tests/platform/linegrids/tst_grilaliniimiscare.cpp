// The stock documents' line grid: what a typed quantity or price does to a line of each class.
#include "platform/linegrids/grilaliniimiscare.h"

#include <QLineEdit>
#include <QtTest>

using namespace platform::linegrids;

class TestGrilaLiniiMiscare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void negativeLinesAreRefused_data();
    void negativeLinesAreRefused();
    void aPickedLineIsAChangeToSave();
};

// Receipts, issues and transfers have no return or correction lines: a negative quantity or
// price is refused with the grid's message, moves no stock, and the line keeps its values.
void TestGrilaLiniiMiscare::negativeLinesAreRefused_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<int>("coloana");   // 2 quantity, 3 price
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<bool>("refuzat");
    for (const int clasa : {2, 3, 4}) {
        const QByteArray c = QByteArray::number(clasa);
        QTest::newRow("class " + c + ", quantity -5") << clasa << 2 << "-5" << true;
        QTest::newRow("class " + c + ", price -5") << clasa << 3 << "-5" << true;
    }
    QTest::newRow("class 3, quantity 5") << 3 << 2 << "5" << false;
    QTest::newRow("class 3, price 0") << 3 << 3 << "0" << false;
}

void TestGrilaLiniiMiscare::negativeLinesAreRefused()
{
    QFETCH(int, clasa);
    QFETCH(int, coloana);
    QFETCH(QString, tastat);
    QFETCH(bool, refuzat);
    GrilaLiniiMiscare g;
    g.setClasaDoc(quint8(clasa));
    g.resize(700, 300);
    g.show();
    QStringList mesaje;
    int miscari = 0;
    connect(&g, &GrilaLiniiMiscare::CereMesaj, this, [&](const QString &text, int, bool &) { mesaje << text; });
    connect(&g, &GrilaLiniiMiscare::SchimbaCantitatea, this, [&](bool, const QString &, double, double &) { ++miscari; });
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Produs 1"), 0, 12.5, false);
    g.Foc(coloana);
    QLineEdit *editor = g.editor();
    editor->setText(tastat);
    QTest::keyClick(editor, Qt::Key_Return);
    const RandDocument *r = g.Linii()->Element(1);
    if (refuzat) {
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(g.ColoanaCurenta(), coloana);
        QCOMPARE(r->Cantitate(), 0.0);
        QCOMPARE(r->Pret(), 12.5);
        QCOMPARE(miscari, 0);
    } else {
        QVERIFY(mesaje.isEmpty());
        QCOMPARE(coloana == 2 ? r->Cantitate() : r->Pret(), tastat.toDouble());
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

QTEST_MAIN(TestGrilaLiniiMiscare)
#include "tst_grilaliniimiscare.moc"
