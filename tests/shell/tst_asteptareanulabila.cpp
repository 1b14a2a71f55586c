// The cancellable wait of a long work: the progress it shows, and the user's Escape or click on
// "Renunta" arriving while the work runs (queued before the work's next block), which stops it;
// any other key is held back meanwhile.
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/progressbar.h"
#include "shell/asteptareanulabila.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ProgressBar;

// Each test plays the part of the long work: it builds a window, opens a wait on its frame in an
// inner block, and calls continua() after each block of work. Leaving the inner block destroys the
// wait, so the checks after it see what the wait leaves behind.
class TestAsteptareAnulabila : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opritaDeUtilizator_data();
    void opritaDeUtilizator();
    void progresulInCaptie();
};

void TestAsteptareAnulabila::opritaDeUtilizator_data()
{
    QTest::addColumn<QString>("actiune");
    QTest::addColumn<int>("pasiFacuti");
    // The number counts blocks begun, including the one the stop arrives in: Escape posted during
    // block 1 makes continua(1, 5) return false, so 1; with no stop all 5 run.
    QTest::newRow("nobody stops it") << "" << 5;
    QTest::newRow("Escape") << "escape" << 1;
    QTest::newRow("a click on Renunta while the window is disabled") << "click" << 1;
    QTest::newRow("another key is held back") << "tasta" << 5;
}

void TestAsteptareAnulabila::opritaDeUtilizator()
{
    QFETCH(QString, actiune);
    QFETCH(int, pasiFacuti);
    QWidget ecran;
    auto *camp = new QLineEdit(&ecran);
    auto *cadru = new Frame(&ecran);
    cadru->setGeometry(10, 10, 200, 60);
    auto *bara = new ProgressBar(cadru);
    ecran.show();
    camp->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&ecran));

    int facuti = 0;
    {
        shell::AsteptareAnulabila asteptare(cadru, bara);
        QVERIFY(asteptare.butonRenunta() && asteptare.butonRenunta()->isVisible());
        // Disabling the window disables its children too, camp included, and Qt widgets ignore key
        // and mouse input while disabled, so the stop cannot rely on their ordinary handling.
        ecran.setEnabled(false);   // as the main window is while a work runs
        for (int pas = 1; pas <= 5; ++pas) {
            ++facuti;
            if (pas == 1) {
                // What the user does while the first block runs reaches the window afterwards.
                if (actiune == QLatin1String("escape"))
                    QCoreApplication::postEvent(camp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                // postEvent only queues the event and takes ownership of it, so it must be on the
                // heap; nothing in this loop but continua() can deliver it.
                if (actiune == QLatin1String("tasta"))
                    QCoreApplication::postEvent(camp, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                                    QStringLiteral("a")));
                // Only a press is posted, with no release, so the stop has to come from the press
                // and not from the button's clicked signal.
                if (actiune == QLatin1String("click")) {
                    QPushButton *b = asteptare.butonRenunta();
                    const QPointF p = QPointF(b->rect().center());
                    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, p, b->mapToGlobal(p),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                }
            }
            if (!asteptare.continua(pas, 5))
                break;
            QCOMPARE(bara->Value(), double(pas));
            QCOMPARE(bara->Max(), 5.0);
        }
        ecran.setEnabled(true);
    }
    QCOMPARE(facuti, pasiFacuti);
    QVERIFY(camp->text().isEmpty());
    // No event loop runs between the end of the block and this check, so a button merely left for
    // deleteLater() under ecran would still be found.
    QVERIFY(!ecran.findChild<QPushButton *>(QStringLiteral("cmdRenuntaAsteptarea")));
}

void TestAsteptareAnulabila::progresulInCaptie()
{
    QWidget ecran;
    auto *cadru = new Frame(&ecran);
    auto *eticheta = new Label(QStringLiteral("Asteptati Va Rog !!"), cadru);
    {
        // With no bar, the progress goes after the label's own text, and the caption returns to
        // that text when the wait ends.
        shell::AsteptareAnulabila asteptare(cadru, nullptr, eticheta);
        QVERIFY(asteptare.continua(300, 700));
        QCOMPARE(eticheta->Caption(), QStringLiteral("Asteptati Va Rog !! 300 / 700"));
    }
    QCOMPARE(eticheta->Caption(), QStringLiteral("Asteptati Va Rog !!"));
}

QTEST_MAIN(TestAsteptareAnulabila)
#include "tst_asteptareanulabila.moc"
