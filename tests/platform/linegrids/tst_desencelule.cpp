// A line grid's cells look as the base style draws them: the kept-glyph drawing changes only
// how fast they are drawn.
#include "platform/linegrids/desencelule.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using platform::linegrids::DesenCelule;

class TstDesenCelule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theGridLooksAsTheBaseStyleDrawsIt_data();
    void theGridLooksAsTheBaseStyleDrawsIt();
};

void TstDesenCelule::theGridLooksAsTheBaseStyleDrawsIt_data()
{
    QTest::addColumn<bool>("intunecat");   // a dark form's grid: its own colours
    QTest::addColumn<bool>("dezactivat");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("disabled") << false << true;
}

// One grid with texts to the left and numbers to the right, one cell too narrow for its text,
// empty cells and a coloured one, drawn once by the base style and once by the grid's drawing.
void TstDesenCelule::theGridLooksAsTheBaseStyleDrawsIt()
{
    QFETCH(bool, intunecat);
    QFETCH(bool, dezactivat);
    QStandardItemModel model(4, 3);
    const QStringList texte{QStringLiteral("L0001"), QStringLiteral("Produs cu o denumire mult prea lunga pentru celula"),
                            QStringLiteral("1,234.50"), QStringLiteral("ăîșțâ"), QString(), QStringLiteral("19")};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem(texte.at((r * 3 + c) % texte.size()));
            item->setTextAlignment(Qt::AlignVCenter | (c == 2 ? Qt::AlignRight : Qt::AlignLeft));
            model.setItem(r, c, item);
        }
    model.item(3, 0)->setBackground(QColor(0xff, 0xff, 0xc0));

    const auto deseneaza = [&](QAbstractItemDelegate *desen) {
        QTableView vedere;
        vedere.setModel(&model);
        vedere.setSelectionMode(QAbstractItemView::NoSelection);
        vedere.setFocusPolicy(Qt::NoFocus);
        if (desen)
            vedere.setItemDelegate(desen);
        if (intunecat) {
            QPalette p = vedere.palette();
            p.setColor(QPalette::Base, Qt::black);
            p.setColor(QPalette::Text, QColor(0, 0xff, 0));
            vedere.setPalette(p);
        }
        vedere.setEnabled(!dezactivat);
        vedere.resize(420, 160);
        vedere.setColumnWidth(1, 120);
        return vedere.grab().toImage();
    };
    const QImage stil = deseneaza(nullptr);
    const QImage grila = deseneaza(new DesenCelule);
    QCOMPARE(grila.size(), stil.size());
    int diferite = 0;
    for (int y = 0; y < stil.height(); ++y)
        for (int x = 0; x < stil.width(); ++x)
            diferite += stil.pixel(x, y) != grila.pixel(x, y);
    QCOMPARE(diferite, 0);
}

QTEST_MAIN(TstDesenCelule)
#include "tst_desencelule.moc"
