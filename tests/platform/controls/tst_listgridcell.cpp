// The list grid paints its plain-text cells itself, laying their texts out once: every kind of
// cell must come out as the style's own item painting draws it, pixel for pixel
// (a centred text may stand a pixel apart: the style rounds its half of the space its own way).
#include "platform/controls/listgridcell.h"
#include "platform/forms/stilaplicatie.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <functional>

using platform::controls::paintTextCell;

class TestListGridCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsPaintAsTheStyleDoes_data();
    void cellsPaintAsTheStyleDoes();
    void panelsPaintAsTheBaseStyleDoes();
};

void TestListGridCell::cellsPaintAsTheStyleDoes_data()
{
    QTest::addColumn<std::function<void(QStyleOptionViewItem &)>>("cell");
    QTest::addColumn<int>("pixelsApart");
    using Cell = std::function<void(QStyleOptionViewItem &)>;
    QTest::newRow("text") << Cell([](QStyleOptionViewItem &) {}) << 0;
    QTest::newRow("number on the right") << Cell([](QStyleOptionViewItem &o) {
        o.text = QStringLiteral("1.234,50");
        o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }) << 0;
    QTest::newRow("centred") << Cell([](QStyleOptionViewItem &o) { o.displayAlignment = Qt::AlignCenter; }) << 1;
    QTest::newRow("selected row") << Cell([](QStyleOptionViewItem &o) { o.state |= QStyle::State_Selected; }) << 0;
    QTest::newRow("current cell") << Cell([](QStyleOptionViewItem &o) {
        o.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    }) << 0;
    QTest::newRow("inactive window") << Cell([](QStyleOptionViewItem &o) {
        o.state &= ~QStyle::State_Active;
        o.state |= QStyle::State_Selected;
    }) << 0;
    QTest::newRow("disabled grid") << Cell([](QStyleOptionViewItem &o) { o.state &= ~QStyle::State_Enabled; }) << 0;
    QTest::newRow("own background")
        << Cell([](QStyleOptionViewItem &o) { o.backgroundBrush = QColor(255, 255, 192); }) << 0;
    QTest::newRow("elided") << Cell([](QStyleOptionViewItem &o) {
        o.text = QStringLiteral("SOCIETATEA COMERCIALA DE DISTRIBUTIE SI TRANSPORT");
    }) << 0;
    QTest::newRow("empty") << Cell([](QStyleOptionViewItem &o) { o.text.clear(); }) << 0;
}

void TestListGridCell::cellsPaintAsTheStyleDoes()
{
    QFETCH(std::function<void(QStyleOptionViewItem &)>, cell);
    QFETCH(int, pixelsApart);
    QTableView view;   // the cells' widget, as in a grid
    view.resize(400, 200);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.state |= QStyle::State_Enabled | QStyle::State_Active;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.text = QStringLiteral("FACTURA FISCALA");
    option.rect = QRect(3, 2, 150, option.fontMetrics.height() + 6);
    cell(option);

    QImage own(160, option.rect.bottom() + 4, QImage::Format_ARGB32_Premultiplied);
    QImage style = own;
    own.fill(Qt::white);
    style.fill(Qt::white);
    {
        QPainter p(&own);
        QVERIFY(paintTextCell(&p, option));
    }
    {
        QPainter p(&style);
        view.style()->drawControl(QStyle::CE_ItemViewItem, &option, &p, &view);
    }
    bool same = false;
    for (int dx = -pixelsApart; dx <= pixelsApart && !same; ++dx) {
        QImage moved(own.size(), own.format());
        moved.fill(Qt::white);
        QPainter(&moved).drawImage(dx, 0, own);
        same = moved == style;
    }
    QVERIFY(same);
}

// The program's style leaves out the row and cell panels its base style would draw nothing on:
// what it draws under a plain, an alternate, a selected row and a cell with its own background
// is the base style's.
void TestListGridCell::panelsPaintAsTheBaseStyleDoes()
{
    QTableView view;
    platform::forms::StilAplicatie stil(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle *baza = stil.baseStyle();
    for (const QStyle::PrimitiveElement panou : {QStyle::PE_PanelItemViewRow, QStyle::PE_PanelItemViewItem})
        for (const bool alternate : {false, true})
            for (const bool selected : {false, true})
                for (const bool background : {false, true}) {
                    QStyleOptionViewItem option;
                    option.initFrom(&view);
                    option.rect = QRect(0, 0, 60, 20);
                    option.state |= QStyle::State_Enabled | QStyle::State_Active;
                    if (selected)
                        option.state |= QStyle::State_Selected;
                    if (alternate)
                        option.features |= QStyleOptionViewItem::Alternate;
                    if (background)
                        option.backgroundBrush = QColor(255, 255, 192);
                    QImage own(60, 20, QImage::Format_ARGB32_Premultiplied);
                    QImage base = own;
                    own.fill(Qt::white);
                    base.fill(Qt::white);
                    {
                        QPainter p(&own);
                        stil.drawPrimitive(panou, &option, &p, &view);
                    }
                    {
                        QPainter p(&base);
                        baza->drawPrimitive(panou, &option, &p, &view);
                    }
                    QVERIFY2(own == base, qPrintable(QStringLiteral("panel %1, alternate %2, selected %3, background %4")
                                                         .arg(panou).arg(alternate).arg(selected).arg(background)));
                    // The cases are not empty: the alternate row's and the cell's own colours are there.
                    if (panou == QStyle::PE_PanelItemViewRow ? alternate && !selected : background && !selected)
                        QVERIFY(own.pixelColor(30, 10) != QColor(Qt::white));
                }
}

QTEST_MAIN(TestListGridCell)
#include "tst_listgridcell.moc"
