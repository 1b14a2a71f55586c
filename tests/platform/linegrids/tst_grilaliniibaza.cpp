// What every line grid shares: the line-number column and its heading.
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/linegrids/grilaliniitarif.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace platform::linegrids;

using FacereGrila = std::function<GrilaLiniiBaza *()>;
Q_DECLARE_METATYPE(FacereGrila)

class TestGrilaLiniiBaza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLineNumbersHaveTheirHeading_data();
    void theLineNumbersHaveTheirHeading();
};

// The documents' line grids head their line-number column "Crt", in the corner above the
// numbers and wide enough for it, before the first column's heading.
void TestGrilaLiniiBaza::theLineNumbersHaveTheirHeading_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::newRow("accounting note") << FacereGrila([] { return new GrilaLiniiInregistrari; });
    QTest::newRow("invoice") << FacereGrila([] { return new GrilaLiniiFactura; });
    QTest::newRow("receipt") << FacereGrila([] { return new GrilaLiniiReceptie; });
    QTest::newRow("stock document") << FacereGrila([] { return new GrilaLiniiMiscare; });
    QTest::newRow("stock-taking") << FacereGrila([] { return new GrilaLiniiNumarare; });
    QTest::newRow("order") << FacereGrila([] { return new GrilaLiniiComanda; });
    QTest::newRow("price list") << FacereGrila([] { return new GrilaLiniiTarif; });
}

void TestGrilaLiniiBaza::theLineNumbersHaveTheirHeading()
{
    QFETCH(FacereGrila, fa);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->resize(900, 300);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    QTableView *view = g->vedere();
    auto *colt = view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(colt && colt->isVisible());
    QCOMPARE(colt->text(), QStringLiteral("Crt"));
    QVERIFY(view->verticalHeader()->width() >= view->fontMetrics().horizontalAdvance(QStringLiteral("Crt")));
    QCOMPARE(colt->width(), view->verticalHeader()->width());
}

QTEST_MAIN(TestGrilaLiniiBaza)
#include "tst_grilaliniibaza.moc"
