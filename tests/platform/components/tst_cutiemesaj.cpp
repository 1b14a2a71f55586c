// The real message box, driven like a user would: the answer of each button and of Escape,
// and the text laid out verbatim.
#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

using platform::components::CutieMesaj;
using platform::controls::CommandButton;
using platform::forms::Forma;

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

// A screen with its key preview on and a command that asks a question placed on the screen,
// every key the screen hears written to a log.
class Ecran : public Forma {
public:
    Ecran() : Forma(QStringLiteral("Ecran")) {}
    QPointer<CommandButton> cmd;
    QStringList log;
    QList<int> answers;
    void Form_KeyDown(int &KeyCode, int Shift) override { log << QStringLiteral("Down %1 %2").arg(KeyCode).arg(Shift); }
    void Form_KeyUp(int &KeyCode, int Shift) override { log << QStringLiteral("Up %1 %2").arg(KeyCode).arg(Shift); }

protected:
    void createControls(QWidget *host) override {
        host->resize(400, 200);
        setKeyPreview(true);
        cmd = new CommandButton(QStringLiteral("Vizualizeaza document"), host);
        cmd->Move(150, 150, 2500, 400);
        QObject::connect(cmd, &CommandButton::Click, this, [this, host] {
            CutieMesaj mesaj;
            mesaj.setFrame(host);
            answers << mesaj.Arata(QStringLiteral("Preturi 0 la tiparire ? "), 32, 4, QStringLiteral("Tiparire"), 0, 0);
        });
    }
};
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

    // Return answers the default button, which is also the one with the focus: Yes on a plain
    // question, No on one whose Yes throws work away (ImplicitNu), as Escape does.
    void returnAnswersTheDefaultButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("answer");
        QTest::newRow("question") << int(CutieMesaj::DaNu) << "btnDa" << int(CutieMesaj::Da);
        QTest::newRow("question whose Yes throws work away")
            << int(CutieMesaj::DaNuImplicitNu) << "btnNu" << int(CutieMesaj::Nu);
        QTest::newRow("message") << int(CutieMesaj::DoarOK) << "btnOK" << int(CutieMesaj::OK);
    }
    void returnAnswersTheDefaultButton() {
        QFETCH(int, buttons);
        QFETCH(QString, focused);
        QFETCH(int, answer);
        QString focus;
        QCOMPARE(answerWith("Sigur?", buttons,
                            [&](QWidget *b) {
                                if (QWidget *f = b->focusWidget())
                                    focus = f->objectName();
                                QTest::keyClick(b, Qt::Key_Return);
                            }),
                 answer);
        QCOMPARE(focus, focused);
        QCOMPARE(answerWith("Sigur?", buttons, [](QWidget *b) { QTest::keyClick(b, Qt::Key_Escape); }),
                 buttons == CutieMesaj::DoarOK ? int(CutieMesaj::OK) : int(CutieMesaj::Nu));
    }

    void textShownVerbatim() {
        QString shown;
        answerWith("Pentru produsul P1\r\n Nu Exista Marfa In Stoc !", 0,
                   [](QWidget *b) { click(b, "btnOK"); }, &shown);
        QCOMPARE(shown.split('\n'), QStringList({"Pentru produsul P1", " Nu Exista Marfa In Stoc !"}));
        answerWith("  <b>doua  blancuri</b>  ", 0, [](QWidget *b) { click(b, "btnOK"); }, &shown);
        QCOMPARE(shown, QString("  <b>doua  blancuri</b>  "));
    }

    // Answered by keys, the box keeps them: the screen below hears neither the keys pressed in the
    // box nor the releases of those still held when it closed (a key up there would act on the
    // command that asked).
    void answeredByKeysLeavesNoKeyToTheScreenBelow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");   // pressed before the key, released after it
        QTest::addColumn<int>("answer");
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << 7;
        QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << 6;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 7;
    }
    void answeredByKeysLeavesNoKeyToTheScreenBelow() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, answer);
        Ecran e;
        e.Load();
        QVERIFY(platform::forms::showActive(e.host()));
        QVERIFY(platform::forms::focusOn(e.cmd));
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box && box->focusWidget());
            QTest::keyPress(box->focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        });
        QTest::keyPress(e.cmd, Qt::Key_Return);
        QCOMPARE(e.answers, QList<int>{answer});
        // Released where the keys now land: on the screen's focused command.
        QTest::keyRelease(e.cmd, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyRelease(e.cmd, Qt::Key_Return);
        QCOMPARE(e.log, QStringList({"Down 13 0", "Up 13 0"}));
        QCOMPARE(e.answers.size(), 1);
        e.Unload();
    }

    // The box belongs to the window that asks: an editor open over the frame, else the frame. A
    // window manager raises the window a dialog belongs to with it, so a box of the frame would
    // hide the editor that asked behind the frame until the answer.
    void boxBelongsToTheWindowThatAsks() {
        QWidget frame;
        frame.resize(800, 600);
        QWidget editor(nullptr, Qt::Window);
        editor.resize(300, 200);
        struct Caz { QWidget *active; QWidget *owner; };
        for (const Caz &caz : {Caz{&frame, &frame}, Caz{&editor, &editor}}) {
            frame.show();
            if (caz.active == &editor)
                editor.show();
            QVERIFY(platform::forms::showActive(caz.active));
            QWidget *owner = nullptr;
            QWindow *transient = nullptr;
            QTimer::singleShot(0, [&] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box);
                owner = box->parentWidget();
                transient = box->windowHandle()->transientParent();
                click(box, "btnNu");
            });
            CutieMesaj mesaj;
            mesaj.setFrame(&frame);
            QCOMPARE(mesaj.Arata(QStringLiteral("Doriti sa iesiti fara salvare ?"), 32, 4, QStringLiteral("T"), 0, 0), 7);
            QCOMPARE(owner, caz.owner);
            QCOMPARE(transient, caz.owner->windowHandle());
            QTRY_COMPARE(QApplication::activeWindow(), caz.active);
            editor.hide();
        }
    }

    // A window that goes while its box is up takes the box with it; the call still returns.
    void boxOfAWindowThatClosesMeanwhile() {
        auto *editor = new QWidget(nullptr, Qt::Window);
        QVERIFY(platform::forms::showActive(editor));
        QTimer::singleShot(0, [&] { delete editor; });
        CutieMesaj mesaj;
        QCOMPARE(mesaj.Arata(QStringLiteral("Sigur?"), 32, 4, QStringLiteral("T"), 0, 0), 7);
    }

    // A short question under a long title: the title bar that a window manager draws across the
    // box (its own icon and buttons beside the title) shows the whole title, not "Vizualizar...".
    void boxWideEnoughForItsTitle() {
        for (const QString &title : {QStringLiteral("Vizualizare-Modificare"), QStringLiteral("Parametrii societate"),
                                    QStringLiteral("Doriti sa iesiti fara salvare din aceasta forma ?")}) {
            int width = 0;
            int needed = 0;
            QTimer::singleShot(0, [&] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box);
                QFont bold = box->font();
                bold.setBold(true);
                const QFontMetrics metrics(bold);
                // The title and, at the least, an icon, three buttons and their gaps, a line's height each.
                needed = metrics.horizontalAdvance(title) + 6 * metrics.height();
                width = box->width();
                click(box, "btnNu");
            });
            CutieMesaj mesaj;
            mesaj.Arata(QStringLiteral("Da?"), 32, 4, title, 0, 0);
            QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1: %2 < %3").arg(title).arg(width).arg(needed)));
        }
    }

    // A server's refusal with its remedy on one long line: the box stays within the screen and
    // the text wraps at its blanks, every word of it shown.
    void longLineWrappedWithinTheScreen() {
        const QString text = QStringLiteral(
            "Serverul birou.example.local nu lasa rolul cu care lucreaza programul sa scrie: setarea "
            "default_transaction_read_only a rolului sau a bazei de date este pornita. Cereti administratorului "
            "serverului sa o scoata (ALTER ROLE ... RESET default_transaction_read_only).");
        int width = 0, screenWidth = 0, labelWidth = 0, labelHeight = 0, needed = 0;
        answerWith(text, 0, [&](QWidget *b) {
            const auto *label = b->findChild<QLabel *>(QStringLiteral("text"));
            width = b->frameGeometry().width();
            screenWidth = b->screen()->availableGeometry().width();
            labelWidth = label->width();
            labelHeight = label->height();
            needed = label->heightForWidth(label->width());
            click(b, "btnOK");
        });
        QVERIFY2(width <= screenWidth, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(screenWidth)));
        QVERIFY(labelWidth > 0);
        QVERIFY2(labelHeight >= needed, qPrintable(QStringLiteral("%1 < %2").arg(labelHeight).arg(needed)));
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
