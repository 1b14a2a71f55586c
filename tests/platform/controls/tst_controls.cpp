// The basic controls: DataChanged and Change on every change of the text, the user's limits
// (MaxLength, Locked) that code is not held to, caret and selection, geometry in twips kept as
// written, colours, and frames that disable what they hold.
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/os/fakes/fakeos.h"

#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace platform::controls;
using namespace platform::forms;

class TstControls : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    TextBox *shownTextBox() {
        window = std::make_unique<QWidget>();
        auto *box = new TextBox(window.get());
        [&] { QVERIFY(showActive(window.get())); }();
        [&] { QVERIFY(focusOn(box)); }();
        return box;
    }

private Q_SLOTS:
    void cleanup() { window.reset(); }

    // Typed, pasted and programmatic changes all raise Change and set DataChanged; only code
    // clears it, and writing the flag never changes the text.
    void dataChangedSetByEveryChangeClearedByCode_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed") << "typed";
        QTest::newRow("pasted") << "pasted";
        QTest::newRow("programmatic") << "programmatic";
        QTest::newRow("deleted") << "deleted";
    }
    void dataChangedSetByEveryChangeClearedByCode() {
        QFETCH(QString, how);
        TextBox *box = shownTextBox();
        box->setText("ab");
        box->setDataChanged(false);
        QSignalSpy changes(box, &TextBox::Change);

        if (how == "typed")
            typeText(box, "c");
        else if (how == "pasted")
            pasteText(box, "c");
        else if (how == "programmatic")
            box->setText("abc");
        else
            sendKey(box, vbKey::Back, 0);

        QCOMPARE(changes.count(), 1);
        QVERIFY(box->DataChanged());
        sendKey(box, vbKey::Left, 0);     // moving the caret is no change
        box->setText(box->Text());         // neither is writing the same text
        QCOMPARE(changes.count(), 1);
        QVERIFY(box->DataChanged());
        const QString text = box->Text();
        box->setDataChanged(false);
        QVERIFY(!box->DataChanged());
        QCOMPARE(box->Text(), text);
    }

    // A lookup pick: writing the text raises Change (the card's handler sees DataChanged set and
    // clears dependent fields), then the handler clears the flag, which stays cleared.
    void pickOrder() {
        TextBox tert, denumire;
        denumire.setText("vechi");
        bool seenInChange = false;
        QObject::connect(&tert, &TextBox::Change, [&] {
            seenInChange = tert.DataChanged();
            denumire.setText(QString());
        });
        tert.setText("T001");
        QVERIFY(seenInChange);
        QCOMPARE(denumire.Text(), QString());
        tert.setDataChanged(false);
        denumire.setText("Firma SRL");
        QVERIFY(!tert.DataChanged());
    }

    void maxLengthHoldsTheUserNotTheCode() {
        TextBox *box = shownTextBox();
        box->setMaxLength(5);
        typeText(box, "abcdefg");
        QCOMPARE(box->Text(), QString("abcde"));
        box->setText("");
        // A pasted text that does not fit is refused whole, with a message, never cut.
        QSignalSpy refuzat(box, &TextBox::TextRefuzat);
        pasteText(box, "1234567");
        QCOMPARE(box->Text(), QString());
        QCOMPARE(refuzat.size(), 1);
        QVERIFY(refuzat.first().first().toString().contains(QLatin1String("cel mult 5 caractere")));
        pasteText(box, "12345");
        QCOMPARE(box->Text(), QString("12345"));
        box->setText("");
        box->setText("a longer text from the database");
        QCOMPARE(box->Text(), QString("a longer text from the database"));
        box->setSelStart(0);
        box->setSelLength(9999);
        typeText(box, "z");   // typing over a selection is within the limit
        QCOMPARE(box->Text(), QString("z"));
    }

    void lockedTakesKeysButKeepsText() {
        TextBox *box = shownTextBox();
        box->setText("fix");
        box->setLocked(true);
        QList<int> keys;
        QObject::connect(box, &TextBox::KeyDown, [&](int &KeyCode, int) { keys << KeyCode; });
        typeText(box, "x");
        pasteText(box, "y");
        QCOMPARE(box->Text(), QString("fix"));
        QCOMPARE(keys.first(), vbKey::A + ('X' - 'A'));
        QVERIFY(box->hasFocus());
    }

    // SelStart is clamped to the text; SelLength selects from it, 9999 meaning "to the end".
    void caretAndSelection_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("selected");
        QTest::newRow("select all") << 0 << 9999 << 0 << "abcdef";
        QTest::newRow("middle") << 2 << 3 << 2 << "cde";
        QTest::newRow("after the last character") << 99 << 0 << 6 << "";
        QTest::newRow("negative start") << -4 << 2 << 0 << "ab";
        QTest::newRow("length past the end") << 4 << 999 << 4 << "ef";
    }
    void caretAndSelection() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, selStart);
        QFETCH(QString, selected);
        TextBox box;
        box.setText("abcdef");
        box.setSelStart(start);
        box.setSelLength(length);
        QCOMPARE(box.SelStart(), selStart);
        QCOMPARE(box.SelText(), selected);
        QCOMPARE(box.SelLength(), int(selected.size()));
    }

    // What a GotFocus handler sets stays: the box takes the focus first (Tab selects all).
    void gotFocusHandlerHasTheLastWord() {
        window = std::make_unique<QWidget>();
        auto *a = new TextBox(window.get());
        auto *b = new TextBox(window.get());
        b->setText("0123456789");
        QObject::connect(b, &TextBox::GotFocus, b, [b] { b->setSelStart(int(b->Text().size())); });
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(a));
        sendKey(a, vbKey::Tab, 0);
        QVERIFY(b->hasFocus());
        QCOMPARE(b->SelStart(), 10);
        QCOMPARE(b->SelLength(), 0);
    }

    void passwordChar() {
        TextBox box;
        box.setPasswordChar("*");
        box.setText("secret");
        QCOMPARE(box.echoMode(), QLineEdit::Password);
        QCOMPARE(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), int('*'));
        QCOMPARE(box.Text(), QString("secret"));
        box.setPasswordChar("");
        QCOMPARE(box.echoMode(), QLineEdit::Normal);
    }

    // Twips written are read back as written; the widget gets the rounded pixels.
    void geometryInTwips() {
        platform::os::FakeOs os;
        os.setScreenMetrics({28800, 16200, 15, 15});
        QWidget host;
        CommandButton cmd(&host);
        cmd.Move(614, 3058, 1830, 2340);
        QCOMPARE(cmd.Left(), 614.0);
        QCOMPARE(cmd.Top(), 3058.0);
        QCOMPARE(cmd.Width(), 1830.0);
        QCOMPARE(cmd.Height(), 2340.0);
        QCOMPARE(cmd.geometry(), QRect(41, 204, 122, 156));
        cmd.setGeometry(10, 10, 20, 20);   // moved by Qt: the twips follow the pixels
        QCOMPARE(cmd.Left(), 150.0);
        QCOMPARE(cmd.Width(), 300.0);
    }

    void coloursAndCaptions() {
        Label lbl(QStringLiteral("  Total:  "));
        QCOMPARE(lbl.Caption(), QString("  Total:  "));
        lbl.setForeColor(0xFF);
        QCOMPARE(lbl.ForeColor(), 0xFFu);
        QCOMPARE(lbl.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(lbl.BackStyle(), 0);
        lbl.setBackStyle(1);
        lbl.setBackColor(0x404040);
        QCOMPARE(lbl.palette().color(lbl.backgroundRole()), QColor(64, 64, 64));
        lbl.setTextAlignment(1);
        QCOMPARE(lbl.Alignment(), 1);

        TextBox txt;
        txt.setBackColor(0x404040);
        QCOMPARE(txt.palette().color(QPalette::Base), QColor(64, 64, 64));

        // A colour is the box's own even where its window shows the same one, and stays so when
        // set again: the window's later colour does not reach it.
        QWidget window;
        QPalette black = window.palette();
        black.setColor(QPalette::Base, Qt::black);
        window.setPalette(black);
        auto *box = new TextBox(&window);
        for (int again = 0; again < 2; ++again)
            box->setBackColor(0x000000);
        QPalette white = window.palette();
        white.setColor(QPalette::Base, Qt::white);
        window.setPalette(white);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::black));
        box->setBackColor(0x404040);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(64, 64, 64));
        QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(64, 64, 64));
        CommandButton cmd(QStringLiteral("   Iesire"));
        QCOMPARE(cmd.text(), QString("   Iesire"));
    }

    void frameDisablesWhatItHolds() {
        Frame frame(QStringLiteral("Asteptati..."));
        auto *inner = new TextBox(&frame);
        auto *button = new CommandButton(QStringLiteral("OK"), &frame);
        frame.setEnabled(false);
        QVERIFY(!inner->isEnabled());
        QVERIFY(!button->isEnabled());
        frame.setEnabled(true);
        QVERIFY(inner->isEnabled());
        QCOMPARE(frame.Caption(), QString("Asteptati..."));
    }

    // GotFocus and LostFocus follow the focus between controls, not between windows: the first
    // control of a new window gets GotFocus; going to another window and back raises nothing; a
    // move made while the window was away shows on return.
    void focusEvents() {
        window = std::make_unique<QWidget>();
        auto *a = new TextBox(window.get());
        auto *b = new TextBox(window.get());
        QStringList log;
        for (auto [box, name] : {std::pair{a, QString("a")}, std::pair{b, QString("b")}}) {
            QObject::connect(box, &TextBox::GotFocus, [&log, name] { log << name + ".GotFocus"; });
            QObject::connect(box, &TextBox::LostFocus, [&log, name] { log << name + ".LostFocus"; });
        }
        QVERIFY(showActive(window.get()));
        QTRY_VERIFY(a->hasFocus());
        QVERIFY(focusOn(b));
        QCOMPARE(log, (QStringList{"a.GotFocus", "a.LostFocus", "b.GotFocus"}));

        QWidget other;
        QVERIFY(showActive(&other));
        QVERIFY(showActive(window.get()));
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(log.size(), 3);

        QVERIFY(showActive(&other));
        a->setFocus();                     // moved by code while the window is away
        QVERIFY(showActive(window.get()));
        QTRY_VERIFY(a->hasFocus());
        QCOMPARE(log.mid(3), (QStringList{"b.LostFocus", "a.GotFocus"}));
    }
};

QTEST_MAIN(TstControls)
#include "tst_controls.moc"
