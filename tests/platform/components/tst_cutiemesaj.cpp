// The real message box, driven like a user would: the answer of each button and of Escape,
// and the text laid out verbatim.
#include "platform/components/cutiemesaj.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::components::CutieMesaj;

namespace {
// Runs `act` on the box once it is up, then returns what Arata returned.
int answerWith(const QString &text, int buttons, std::function<void(QWidget *)> act,
               QString *shownText = nullptr) {
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        if (shownText)
            *shownText = box->findChild<QLabel *>(QStringLiteral("text"))->text();
        act(box);
    });
    CutieMesaj mesaj;
    return mesaj.Arata(text, 32, buttons, QStringLiteral("Titlu"), 0, 0);
}
void click(QWidget *box, const char *name) {
    box->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}
}  // namespace

class TstCutieMesaj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers() {
        QCOMPARE(answerWith("Sigur?", 4, [](QWidget *b) { click(b, "btnDa"); }), 6);
        QCOMPARE(answerWith("Sigur?", 4, [](QWidget *b) { click(b, "btnNu"); }), 7);
        QCOMPARE(answerWith("Sigur?", 4, [](QWidget *b) { QTest::keyClick(b, Qt::Key_Escape); }), 7);
        QCOMPARE(answerWith("Gata", 0, [](QWidget *b) { click(b, "btnOK"); }), 1);
        QCOMPARE(answerWith("Gata", 0, [](QWidget *b) { QTest::keyClick(b, Qt::Key_Escape); }), 1);
    }

    void textShownVerbatim() {
        QString shown;
        answerWith("Pentru produsul P1\r\n Nu Exista Marfa In Stoc !", 0,
                   [](QWidget *b) { click(b, "btnOK"); }, &shown);
        QCOMPARE(shown.split('\n'), QStringList({"Pentru produsul P1", " Nu Exista Marfa In Stoc !"}));
        answerWith("  <b>doua  blancuri</b>  ", 0, [](QWidget *b) { click(b, "btnOK"); }, &shown);
        QCOMPARE(shown, QString("  <b>doua  blancuri</b>  "));
    }

    void noCloseButtonOnTheBox() {
        answerWith("Sigur?", 4, [](QWidget *b) {
            QVERIFY(!(b->windowFlags() & Qt::WindowCloseButtonHint));
            click(b, "btnNu");
        });
    }
};

QTEST_MAIN(TstCutieMesaj)
#include "tst_cutiemesaj.moc"
