// Texts wider than their label or button at our font: the control grows where the room beside
// it is free, and never over a neighbour or out of its container.
#include "platform/forms/textintreg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Each row puts one text in a 60-pixel-wide label or button, lets the platform code resize the
// window's children, then checks that the text fits and that the control stayed off its neighbour
// and inside the window.
class TestTextIntreg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grows_data()
    {
        QTest::addColumn<bool>("buton");
        QTest::addColumn<int>("aliniere");
        QTest::addColumn<QRect>("vecin");
        QTest::addColumn<bool>("intreg");
        // Down in the window's bottom-left corner, clear of the tested control's row, so this
        // neighbour blocks neither side.
        const QRect niciunul(0, 380, 10, 10);
        QTest::newRow("label, room on the right") << false << int(Qt::AlignLeft) << niciunul << true;
        // The control covers x 500 to 559, so a neighbour at 562 leaves two free pixels on the
        // right and the room must come from elsewhere.
        QTest::newRow("label, neighbour on the right") << false << int(Qt::AlignLeft) << QRect(562, 100, 80, 30) << true;
        QTest::newRow("right-aligned label") << false << int(Qt::AlignRight) << niciunul << true;
        QTest::newRow("button") << true << 0 << niciunul << true;
        QTest::newRow("button, neighbour on the right") << true << 0 << QRect(562, 100, 80, 30) << true;
    }

    void grows()
    {
        QFETCH(bool, buton);
        QFETCH(int, aliniere);
        QFETCH(QRect, vecin);
        QFETCH(bool, intreg);
        QWidget fereastra;
        fereastra.resize(1000, 400);
        const QString text = QStringLiteral("Durata Normala De Functionare:");
        QWidget *w = buton ? static_cast<QWidget *>(new QPushButton(text, &fereastra)) : new QLabel(text, &fereastra);
        // Buttons fail this cast, so their alignment value of 0 is never used.
        if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setAlignment(Qt::Alignment(aliniere) | Qt::AlignTop);
            l->setWordWrap(true);
            l->setTextFormat(Qt::PlainText);
        }
        w->setGeometry(500, 100, 60, 30);
        auto *alt = new QWidget(&fereastra);
        alt->setGeometry(vecin);
        // Without this precondition, a text that already fitted would let the row pass with
        // nothing resized.
        QVERIFY(!platform::forms::textulIncape(w));
        platform::forms::lasaTexteleIntregi(&fereastra);
        QCOMPARE(platform::forms::textulIncape(w), intreg);
        // Both are children of the same window, so their geometries share coordinates and compare
        // directly.
        QVERIFY(!w->geometry().intersects(alt->geometry()));
        QVERIFY(fereastra.rect().contains(w->geometry()));
    }
};

QTEST_MAIN(TestTextIntreg)
#include "tst_textintreg.moc"
