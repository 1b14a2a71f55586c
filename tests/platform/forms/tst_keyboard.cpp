// The keyboard and focus model on real widgets: the order in which a key reaches the form and
// the control, swallowing with KeyCode = 0, KeyPress refusal (typed and pasted), accelerators,
// and Validate refusals against Tab and against a click.
#include "platform/controls/commandbutton.h"
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace platform::forms;
using platform::controls::CommandButton;
using platform::controls::TextBox;

namespace {

// A small screen: two text boxes and a button, every event written to a log.
class Ecran : public Forma {
public:
    Ecran() : Forma(QStringLiteral("Ecran")) {}

    QPointer<TextBox> txt1, txt2;
    QPointer<CommandButton> cmd;
    QStringList log;
    bool formSwallows = false;        // Form_KeyDown sets KeyCode = 0
    bool controlSwallows = false;     // txt1/cmd KeyDown sets KeyCode = 0
    bool refuseValidate = false;      // txt1 Validate sets Cancel
    bool tabToCmd = false;            // txt1 KeyDown puts the focus on cmd for Tab, not swallowing it
    QString refusedCharacters;        // txt1 KeyPress refuses these
    int clicks = 0;

    void Form_KeyDown(int &KeyCode, int Shift) override {
        log << QStringLiteral("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift);
        if (formSwallows)
            KeyCode = 0;
    }
    void Form_KeyPress(int &KeyAscii) override { log << QStringLiteral("Form_KeyPress %1").arg(KeyAscii); }

protected:
    void createControls(QWidget *host) override {
        host->resize(400, 200);
        txt1 = new TextBox(host);
        txt1->setObjectName(QStringLiteral("txt1"));
        txt1->Move(150, 150, 2000, 300);
        txt2 = new TextBox(host);
        txt2->setObjectName(QStringLiteral("txt2"));
        txt2->Move(150, 600, 2000, 300);
        cmd = new CommandButton(QStringLiteral("  &Zero"), host);
        cmd->setObjectName(QStringLiteral("cmd"));
        cmd->Move(150, 1050, 1500, 400);

        QObject::connect(txt1, &TextBox::KeyDown, this, [this](int &KeyCode, int Shift) {
            log << QStringLiteral("txt1.KeyDown %1 %2").arg(KeyCode).arg(Shift);
            if (tabToCmd && KeyCode == vbKey::Tab)
                cmd->SetFocus();
            if (controlSwallows)
                KeyCode = 0;
        });
        QObject::connect(txt1, &TextBox::KeyPress, this, [this](int &KeyAscii) {
            log << QStringLiteral("txt1.KeyPress %1").arg(KeyAscii);
            if (refusedCharacters.contains(QChar(KeyAscii)))
                KeyAscii = 0;
        });
        QObject::connect(txt1, &TextBox::Validate, this, [this](bool &Cancel) {
            log << QStringLiteral("txt1.Validate");
            Cancel = refuseValidate;
        });
        QObject::connect(cmd, &CommandButton::KeyDown, this, [this](int &KeyCode, int) {
            if (controlSwallows)
                KeyCode = 0;
        });
        QObject::connect(cmd, &CommandButton::Click, this, [this] { ++clicks; });
    }
};

}  // namespace

class TstKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<Ecran> ecran;

    // A loaded screen, active, with the focus in txt1.
    Ecran &open() {
        ecran = std::make_unique<Ecran>();
        ecran->Load();
        [&] { QVERIFY(showActive(ecran->host())); }();
        [&] { QVERIFY(focusOn(ecran->txt1)); }();
        ecran->log.clear();
        return *ecran;
    }

private Q_SLOTS:
    void cleanup() {
        if (ecran)
            ecran->Unload();
        ecran.reset();
    }

    void keyPreviewSeesKeyBeforeControl() {
        Ecran &e = open();
        e.setKeyPreview(true);
        sendKey(e.txt1, vbKey::A, 0);
        QCOMPARE(e.log, (QStringList{"Form_KeyDown 65 0", "txt1.KeyDown 65 0", "Form_KeyPress 97",
                                     "txt1.KeyPress 97"}));
        QCOMPARE(e.txt1->Text(), QString("a"));

        // Without key preview the form hears nothing.
        e.setKeyPreview(false);
        e.log.clear();
        sendKey(e.txt1, vbKey::Return, 0);
        QCOMPARE(e.log, (QStringList{"txt1.KeyDown 13 0", "txt1.KeyPress 13"}));
    }

    // KeyCode = 0 at the form or at the control: the key is gone for every later step.
    void swallowedKeyDoesNothing_data() {
        QTest::addColumn<bool>("atForm");
        QTest::addRow("form handler") << true;
        QTest::addRow("control handler") << false;
    }
    void swallowedKeyDoesNothing() {
        QFETCH(bool, atForm);
        Ecran &e = open();
        e.setKeyPreview(true);
        e.formSwallows = atForm;
        e.controlSwallows = !atForm;

        sendKey(e.txt1, vbKey::Tab, 0);
        QVERIFY2(e.txt1->hasFocus(), "a swallowed Tab must not move the focus");
        QCOMPARE(e.log.contains("txt1.KeyDown 9 0"), !atForm);

        sendKey(e.txt1, vbKey::A, 0);
        QCOMPARE(e.txt1->Text(), QString());
        QVERIFY(!e.log.join(',').contains("KeyPress"));

        QVERIFY(focusOn(e.cmd));
        sendKey(e.cmd, vbKey::Return, 0);
        sendKey(e.cmd, vbKey::Space, 0);
        QCOMPARE(e.clicks, 0);
    }

    // Tab reaches KeyDown (Shift+Tab as 9 with Shift 1) and, not swallowed, moves in tab order.
    void tabReachesKeyDownThenMovesFocus() {
        Ecran &e = open();
        sendKey(e.txt1, vbKey::Tab, 0);
        QCOMPARE(e.log.value(0), QString("txt1.KeyDown 9 0"));
        QVERIFY(e.txt2->hasFocus());
        sendKey(e.txt2, vbKey::Tab, 0);
        QVERIFY(e.cmd->hasFocus());
        sendKey(e.cmd, vbKey::Tab, ShiftMask);
        QVERIFY(e.txt2->hasFocus());
        QVERIFY(focusOn(e.txt1));
        e.log.clear();
        sendKey(e.txt1, vbKey::Tab, ShiftMask);
        QVERIFY(e.log.contains("txt1.KeyDown 9 1"));
        QVERIFY(e.cmd->hasFocus());   // backwards from the first wraps to the last
    }

    // A handler that moves the focus on Tab without swallowing it has done Tab's move: the
    // focus stays where it put it, one Tab never goes two steps.
    void tabMovedByTheHandlerGoesNoFurther() {
        Ecran &e = open();
        e.tabToCmd = true;
        for (const int shift : {0, ShiftMask}) {
            QVERIFY(focusOn(e.txt1));
            sendKey(e.txt1, vbKey::Tab, shift);
            QVERIFY2(e.cmd->hasFocus(), qPrintable(QString::number(shift)));
        }
    }

    void keyPressRefusesTypedAndPastedCharacters() {
        Ecran &e = open();
        e.refusedCharacters = QStringLiteral("';");
        typeText(e.txt1, QStringLiteral("a'b;c"));
        QCOMPARE(e.txt1->Text(), QString("abc"));

        pasteText(e.txt1, QStringLiteral("x';y\r\nz"));
        QCOMPARE(e.txt1->Text(), QString("abcxyz"));
    }

    void keyPressMayChangeTheCharacter() {
        Ecran &e = open();
        QObject::connect(e.txt2, &TextBox::KeyPress, &e, [](int &KeyAscii) {
            KeyAscii = QChar(KeyAscii).toUpper().unicode();
        });
        QVERIFY(focusOn(e.txt2));
        typeText(e.txt2, QStringLiteral("ab1"));
        QCOMPARE(e.txt2->Text(), QString("AB1"));
    }

    // Validate: Cancel keeps the focus against Tab and against a click; without Cancel, or
    // toward a control that does not cause validation, the focus moves.
    void validate_data() {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("targetValidates");
        QTest::addColumn<bool>("focusStays");
        QTest::addColumn<int>("validations");
        QTest::addRow("Tab, refused") << false << true << true << true << 1;
        QTest::addRow("Tab, accepted") << false << false << true << false << 1;
        QTest::addRow("Tab, target without validation") << false << true << false << false << 0;
        QTest::addRow("click, refused") << true << true << true << true << 1;
        QTest::addRow("click, accepted") << true << false << true << false << 1;
        QTest::addRow("click, target without validation") << true << true << false << false << 0;
    }
    void validate() {
        QFETCH(bool, byClick);
        QFETCH(bool, refuse);
        QFETCH(bool, targetValidates);
        QFETCH(bool, focusStays);
        QFETCH(int, validations);
        Ecran &e = open();
        e.refuseValidate = refuse;
        e.txt2->setCausesValidation(targetValidates);
        int txt2Clicks = 0;
        QObject::connect(e.txt2, &TextBox::MouseDown, &e, [&](int, int, double, double) { ++txt2Clicks; });

        if (byClick)
            clickOn(e.txt2);
        else
            sendKey(e.txt1, vbKey::Tab, 0);

        QCOMPARE(e.log.count("txt1.Validate"), validations);
        QCOMPARE(e.txt1->hasFocus(), focusStays);
        QCOMPARE(e.txt2->hasFocus(), !focusStays);
        if (byClick)
            QCOMPARE(txt2Clicks, focusStays ? 0 : 1);   // a refused click never reaches the target
    }

    void validateRefusalAlsoStopsAccelerator() {
        Ecran &e = open();
        e.refuseValidate = true;
        sendKey(e.txt1, vbKey::A + 25, AltMask);   // Alt+Z, the button's accelerator
        QCOMPARE(e.clicks, 0);
        QVERIFY(e.txt1->hasFocus());
    }

    // Alt+letter: the form's key preview sees it first (Alt+Z = 90 with Shift 4); unswallowed,
    // it presses the button with that accelerator and moves the focus to it.
    void acceleratorAfterKeyPreview() {
        Ecran &e = open();
        e.setKeyPreview(true);
        e.formSwallows = true;
        sendKey(e.txt1, vbKey::A + 25, AltMask);
        QVERIFY(e.log.contains("Form_KeyDown 90 4"));
        QCOMPARE(e.clicks, 0);

        e.formSwallows = false;
        sendKey(e.txt1, vbKey::A + 25, AltMask);
        QCOMPARE(e.clicks, 1);
        QVERIFY(e.cmd->hasFocus());
    }

    // An Alt key that presses no button types nothing, past the KeyPress refusal or not, while
    // the form's key preview and the control's KeyDown still hear it (screens act on Alt+letter
    // in code). AltGr characters type: X11 gives them no Alt, other systems Ctrl+Alt.
    void altKeyTypesNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("heard");   // the KeyDown the control must hear, if any
        const int alt = Qt::AltModifier;
        QTest::addRow("unused Alt+letter") << int(Qt::Key_X) << "x" << alt << "" << 0 << "txt1.KeyDown 88 4";
        QTest::addRow("Alt+'") << int(Qt::Key_Apostrophe) << "'" << alt << "" << 0 << "";
        QTest::addRow("Alt+;") << int(Qt::Key_Semicolon) << ";" << alt << "" << 0 << "";
        QTest::addRow("accelerator") << int(Qt::Key_Z) << "z" << alt << "" << 1 << "txt1.KeyDown 90 4";
        QTest::addRow("AltGr letter") << int(0x218) << QString(QChar(0x219)) << int(Qt::GroupSwitchModifier)
                                      << QString(QChar(0x219)) << 0 << "";
        QTest::addRow("AltGr as Ctrl+Alt") << int(Qt::Key_Acircumflex) << QString(QChar(0xe2))
                                           << int(Qt::ControlModifier | Qt::AltModifier) << QString(QChar(0xe2))
                                           << 0 << "";
    }
    void altKeyTypesNothing() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(int, clicks);
        QFETCH(QString, heard);
        Ecran &e = open();
        e.setKeyPreview(true);
        e.refusedCharacters = QStringLiteral("';");
        typeText(e.txt1, QStringLiteral("Ion"));
        e.log.clear();
        QTest::sendKeyEvent(QTest::Press, e.txt1, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, e.txt1, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(e.txt1->Text(), QStringLiteral("Ion") + typed);
        QCOMPARE(e.clicks, clicks);
        if (!heard.isEmpty()) {
            QVERIFY(e.log.contains(QStringLiteral("Form_KeyDown") + heard.mid(heard.indexOf(' '))));
            QVERIFY(e.log.contains(heard));
        }
    }

    // A control whose KeyDown swallows every key it has no use for (a month list, a command
    // button) still lets the form's accelerators work from it.
    void acceleratorFromAControlThatSwallowsKeys_data() {
        QTest::addColumn<bool>("fromButton");
        QTest::addRow("text box") << false;
        QTest::addRow("the button itself") << true;
    }
    void acceleratorFromAControlThatSwallowsKeys() {
        QFETCH(bool, fromButton);
        Ecran &e = open();
        e.controlSwallows = true;
        QWidget *from = fromButton ? static_cast<QWidget *>(e.cmd) : e.txt1;
        QVERIFY(focusOn(from));
        sendKey(from, vbKey::A + 25, AltMask);
        QCOMPARE(e.clicks, 1);
        QVERIFY(e.cmd->hasFocus());
        sendKey(e.cmd, vbKey::A, 0);   // other keys stay swallowed
        sendKey(e.cmd, vbKey::Space, 0);
        QCOMPARE(e.clicks, 1);
    }

    // Two buttons with one letter (an exit and another command both on E): each press moves
    // the focus to the next of them without pressing it, so both stay reachable by the key.
    void sharedAcceleratorCyclesTheFocus() {
        Ecran &e = open();
        auto *other = new CommandButton(QStringLiteral("  &Zap"), e.cmd->parentWidget());
        other->Move(1800, 1050, 1500, 400);
        other->show();
        int otherClicks = 0;
        QObject::connect(other, &CommandButton::Click, &e, [&] { ++otherClicks; });
        sendKey(e.txt1, vbKey::A + 25, AltMask);
        QVERIFY(e.cmd->hasFocus());
        sendKey(e.cmd, vbKey::A + 25, AltMask);
        QVERIFY(other->hasFocus());
        sendKey(other, vbKey::A + 25, AltMask);
        QVERIFY(e.cmd->hasFocus());
        QCOMPARE(e.clicks + otherClicks, 0);
        sendKey(e.cmd, vbKey::A + 25, AltMask);
        sendKey(other, vbKey::Return, 0);
        QCOMPARE(otherClicks, 1);
        QCOMPARE(e.clicks, 0);
    }

    void buttonPressedByEnterAndSpaceUnlessLocked() {
        Ecran &e = open();
        QVERIFY(focusOn(e.cmd));
        sendKey(e.cmd, vbKey::Return, 0);
        sendKey(e.cmd, vbKey::Space, 0);
        QCOMPARE(e.clicks, 2);
        QCOMPARE(e.cmd->Caption(), QString("  &Zero"));

        e.cmd->setLocked(true);
        sendKey(e.cmd, vbKey::Return, 0);
        clickOn(e.cmd);
        QCOMPARE(e.clicks, 2);
        QVERIFY(e.cmd->hasFocus());   // locked, yet it takes the focus
    }

    // A handler that runs while a key is being delivered (a Click raised by Enter) may drive
    // other controls: their keys go through the model too.
    void keysDuringAHandlerAreHandled() {
        Ecran &e = open();
        QWidget outside;
        auto *box = new TextBox(&outside);
        QObject::connect(box, &TextBox::KeyDown, box, [](int &KeyCode, int) { KeyCode = 0; });
        QObject::connect(e.cmd, &CommandButton::Click, &e, [&] {
            QVERIFY(showActive(&outside));
            QVERIFY(focusOn(box));
            sendKey(box, vbKey::A, 0);
        });
        QVERIFY(focusOn(e.cmd));
        sendKey(e.cmd, vbKey::Return, 0);
        QCOMPARE(e.clicks, 1);
        QCOMPARE(box->Text(), QString());
    }

    // A window of plain widgets keeps Qt's Alt keys (its buttons' underlined letters), but an
    // unused Alt key types nothing there either.
    void altKeyTypesNothingInPlainWindows() {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        auto *button = new QPushButton(QStringLiteral("&Go"), &window);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
        QVERIFY(showActive(&window));
        QVERIFY(focusOn(edit));
        QTest::keyClick(edit, 'x', Qt::AltModifier);
        QTest::keyClick(edit, '\'', Qt::AltModifier);
        QTest::keyClick(edit, 'g', Qt::AltModifier);
        QCOMPARE(edit->text(), QString());
        QTRY_COMPARE(clicks, 1);   // Qt presses a button by its letter after a short delay
    }

    // A plain window's push button (an outside editor's Salveaza or Inchide) is pressed by Enter
    // as by Space, once each; Ctrl+Enter and a disabled button press nothing.
    void plainButtonPressedByEnter() {
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Inchide"), &window);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
        QVERIFY(showActive(&window));
        QVERIFY(focusOn(button));
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 3);
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks, 3);
    }

    // Keys of widgets outside any form or control are Qt's business.
    void plainWidgetsAreLeftAlone() {
        QWidget window;
        auto *a = new QLineEdit(&window);
        auto *b = new QLineEdit(&window);
        QVERIFY(showActive(&window));
        QVERIFY(focusOn(a));
        QTest::keyClick(a, Qt::Key_Tab);
        QVERIFY(b->hasFocus());
    }
};

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
