// What the user pastes or types into any text input (a screen's box, a combo box's text, a grid
// cell's editor, an outside window's field) reaches the program without control characters but
// tab and line ends: a NUL pasted from elsewhere never gets to be saved.
#include "platform/controls/combobox.h"
#include "platform/controls/textbox.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/textintrodus.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace platform::controls;

namespace {

const QString Lipit = QStringLiteral("nu") + QChar(0) + QStringLiteral("l") + QChar(0x1B) + QChar(0x85) + QChar(0x7F);

bool showActive(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

}  // namespace

class TstTextIntrodus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { platform::forms::KeyboardModel::ensureInstalled(); }
    void cleanup() { window_.reset(); }

    void cleaned() {
        QCOMPARE(platform::forms::faraCaractereDeControl(QStringLiteral("a\tb\r\nc") + QChar(0) + QChar(0x9F) +
                                                         QStringLiteral("\u0103")),
                 QStringLiteral("a\tb\r\nc\u0103"));
    }

    // Each input as the user reaches it: the line edit that takes the text.
    void pastedTextHasNoControlCharacters_data() {
        QTest::addColumn<int>("fel");
        QTest::newRow("text box") << 0;
        QTest::newRow("combo box text") << 1;
        QTest::newRow("outside window's field") << 2;
        QTest::newRow("grid cell editor") << 3;
    }
    void pastedTextHasNoControlCharacters() {
        QFETCH(int, fel);
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 200);
        QLineEdit *edit = nullptr;
        QTableWidget *grila = nullptr;
        switch (fel) {
        case 0: edit = new TextBox(window_.get()); break;
        case 1: edit = (new ComboBox(window_.get()))->lineEdit(); break;
        case 2: edit = new QLineEdit(window_.get()); break;
        default:
            grila = new QTableWidget(1, 1, window_.get());
            grila->resize(300, 150);
            break;
        }
        QVERIFY(showActive(window_.get()));
        if (grila) {
            grila->setFocus();
            grila->editItem(grila->item(0, 0) ? grila->item(0, 0) : (grila->setItem(0, 0, new QTableWidgetItem), grila->item(0, 0)));
            edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(edit);
        } else {
            edit->setFocus();
        }
        QApplication::clipboard()->setText(Lipit);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("nul"));
        QCOMPARE(edit->cursorPosition(), 3);
        // Composed text (an input method's) is typed text too.
        edit->setCursorPosition(2);
        QInputMethodEvent compus;
        compus.setCommitString(QString(QChar(0)) + QStringLiteral("x"));
        QApplication::sendEvent(edit, &compus);
        QCOMPARE(edit->text(), QStringLiteral("nuxl"));
        QCOMPARE(edit->cursorPosition(), 3);
    }

private:
    std::unique_ptr<QWidget> window_;
};

QTEST_MAIN(TstTextIntrodus)
#include "tst_textintrodus.moc"
