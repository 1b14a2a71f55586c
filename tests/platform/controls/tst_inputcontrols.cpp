// The numeric box and label (what the user may type, what is shown) and the list and
// choice controls (their change events, raised by the user and by code alike).
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/monthview.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/stilaplicatie.h"
#include "platform/os/eroare.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QWindow>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace platform;
using namespace platform::controls;
using namespace platform::forms;

// A click at a point of the widget, through its window as a user's would come.
void clickAt(QWidget *widget, const QPoint &pos) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), pos));
}

// A screen with a list that hears its keys first (key preview) and through the list's KeyDown.
class EcranCuLista : public Forma {
public:
    EcranCuLista() : Forma(QStringLiteral("EcranCuLista")) {}
    QPointer<ComboBox> lista;
    QList<int> auzite;

protected:
    void createControls(QWidget *host) override {
        host->resize(300, 200);
        lista = new ComboBox(host);
        lista->setListStyle(ComboBox::DropDownList);
        for (const char *item : {"Numerar", "Ordin de Plata", "Fila CEC"})
            lista->AddItem(QString::fromLatin1(item));
        lista->setListIndex(0);
        lista->Move(100, 100, 2000, 315);
        QObject::connect(lista, &ComboBox::KeyDown, lista, [this](int &KeyCode, int) { auzite << KeyCode; });
        setKeyPreview(true);
    }
    void Form_KeyDown(int &KeyCode, int) override { auzite << KeyCode; }
};

class TstInputControls : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    // The program's own style, as the client runs with it.
    void initTestCase() { QApplication::setStyle(new StilAplicatie(QStyleFactory::create(QStringLiteral("Fusion")))); }
    void cleanup() { window.reset(); }

    // The focus is the screens' to colour: a control reached by Tab shows none of the
    // platform's blue (a frame round an amount box, a list, a date, a check box or a button).
    void noPlatformFocusColour_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"amount box", "text box", "typed list", "drop-down list", "date picker", "check box",
                                 "option button", "command button", "default button"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void noPlatformFocusColour() {
        QFETCH(QString, kind);
        window = std::make_unique<QWidget>();
        QWidget *control = nullptr;
        if (kind == QLatin1String("amount box")) {
            control = new CasetaSuma(window.get());
        } else if (kind == QLatin1String("text box")) {
            control = new TextBox(window.get());
        } else if (kind.endsWith(QLatin1String("list"))) {
            auto *list = new ComboBox(window.get());
            list->setListStyle(kind == QLatin1String("typed list") ? ComboBox::DropDownCombo : ComboBox::DropDownList);
            list->AddItem(QStringLiteral("1-Central"));
            list->setListIndex(0);
            control = list;
        } else if (kind == QLatin1String("date picker")) {
            control = new DatePicker(window.get());
        } else if (kind == QLatin1String("check box")) {
            control = new CheckBox(QStringLiteral("Inactiv"), window.get());
        } else if (kind == QLatin1String("option button")) {
            control = new OptionButton(QStringLiteral("Lei"), window.get());
        } else {
            auto *button = new CommandButton(QStringLiteral("Salveaza"), window.get());
            button->setDefault(kind == QLatin1String("default button"));
            control = button;
        }
        control->setGeometry(10, 10, 160, 28);
        QVERIFY(showActive(window.get()));
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        window->setAttribute(Qt::WA_KeyboardFocusChange);   // the keys have moved the focus
        // The selection of a box's text is the system's own highlight: not looked at here.
        QList<QLineEdit *> edits = control->findChildren<QLineEdit *>();
        edits << qobject_cast<QLineEdit *>(control);
        for (QLineEdit *edit : edits)
            if (edit)
                edit->deselect();
        const QImage image = control->grab().toImage();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                blue += c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
            }
        QCOMPARE(blue, 0);
    }

    // The screens move the focus by code on their own keys: a button given the focus so still
    // shows it (a dotted frame in its ink), and only the button that has it.
    void buttonWithFocusShowsItsFrame() {
        window = std::make_unique<QWidget>();
        auto *cuFocus = new CommandButton(QStringLiteral("Accepta"), window.get());
        auto *fara = new CommandButton(QStringLiteral("Renunta"), window.get());
        cuFocus->setGeometry(10, 10, 160, 32);
        fara->setGeometry(10, 50, 160, 32);
        QVERIFY(showActive(window.get()));
        cuFocus->SetFocus();
        QTRY_VERIFY(cuFocus->hasFocus());
        QVERIFY(!window->testAttribute(Qt::WA_KeyboardFocusChange));
        // Dark dots along the frame's top edge, inside the face.
        const auto punctePeMargine = [](QWidget *buton) {
            const QImage image = buton->grab().toImage();
            int puncte = 0;
            for (int y = 2; y <= 4; ++y)
                for (int x = 10; x < image.width() - 10; ++x)
                    puncte += image.pixelColor(x, y).lightness() < 100;
            return puncte;
        };
        QVERIFY(punctePeMargine(cuFocus) > 20);
        QCOMPARE(punctePeMargine(fara), 0);
    }

    // What takes Enter or Space still shows it has the focus: a button or a choice draws a
    // dotted frame in its own ink, which the same control without the focus lacks.
    void buttonShowsItsFocus_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"command button", "check box", "option button"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void buttonShowsItsFocus() {
        QFETCH(QString, kind);
        window = std::make_unique<QWidget>();
        QWidget *control = nullptr;
        if (kind == QLatin1String("check box"))
            control = new CheckBox(QStringLiteral("Inactiv"), window.get());
        else if (kind == QLatin1String("option button"))
            control = new OptionButton(QStringLiteral("Lei"), window.get());
        else
            control = new CommandButton(QStringLiteral("Salveaza"), window.get());
        auto *other = new TextBox(window.get());
        control->setGeometry(10, 10, 160, 28);
        other->setGeometry(10, 60, 160, 28);
        QVERIFY(showActive(window.get()));
        auto inkPixels = [control] {
            const QImage image = control->grab().toImage();
            const QColor ink = control->palette().color(control->foregroundRole());
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == ink;
            return n;
        };
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const int without = inkPixels();
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY2(inkPixels() > without + 20, qPrintable(kind));
    }

    void casetaSumaTyping_data() {
        QTest::addColumn<int>("zecimale");
        QTest::addColumn<QString>("formatare");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("valoare");
        QTest::addColumn<QString>("shown");   // after the focus left
        QTest::newRow("comma as decimal sign") << 2 << " Lei" << "1234,5" << 1234.5 << "1,234.50 Lei";
        QTest::newRow("point as decimal sign") << 2 << "" << "1234.5" << 1234.5 << "1,234.50";
        QTest::newRow("decimals past Zecimale refused") << 2 << "" << "1.239" << 1.23 << "1.23";
        QTest::newRow("four decimals") << 4 << "" << "0.12345" << 0.1234 << "0.1234";
        QTest::newRow("no decimal sign without decimals") << 0 << "%" << "12.5" << 125.0 << "125 %";
        QTest::newRow("leading minus") << 2 << "" << "-12" << -12.0 << "-12.00";
        QTest::newRow("minus only in front") << 2 << "" << "1-2" << 12.0 << "12.00";
        QTest::newRow("letters refused") << 2 << "" << "a1b 2" << 12.0 << "12.00";
        QTest::newRow("one decimal sign") << 2 << "Zile" << "1.2,3" << 1.23 << "1.23 Zile";
        // Thousands typed as the box shows them: "," between groups of three before the ".",
        // or a "," followed by more digits than the box keeps decimals.
        QTest::newRow("thousands and decimals") << 2 << " Lei" << "1,234.56" << 1234.56 << "1,234.56 Lei";
        QTest::newRow("millions") << 2 << "" << "1,234,567.8" << 1234567.8 << "1,234,567.80";
        QTest::newRow("thousands without decimals") << 2 << "" << "12,345" << 12345.0 << "12,345.00";
        QTest::newRow("at most 15 whole digits") << 0 << "" << QString(20, QLatin1Char('9'))
                                                 << 999999999999999.0 << "999,999,999,999,999";
    }

    // A pasted number the box cannot read is refused with a message, and the value stays.
    void casetaSumaRefusesAPastedNumberItCannotRead() {
        window = std::make_unique<QWidget>();
        auto *box = new CasetaSuma(window.get());
        box->setValoare(12);
        QSignalSpy refuzuri(box, &CasetaSuma::NumarRefuzat);
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(box));
        box->selectAll();
        for (const QString &lipit : {QString(400, QLatin1Char('9')), QStringLiteral("1e400"), QStringLiteral("nan"),
                                     QStringLiteral("inf")}) {
            pasteText(box, lipit);
            QCOMPARE(box->Valoare(), 12.0);
        }
        QCOMPARE(refuzuri.count(), 4);
        QVERIFY(refuzuri.first().first().toString().contains(QLatin1String("cel mult 15 cifre")));
        box->selectAll();
        pasteText(box, QStringLiteral("19.5"));
        QCOMPARE(box->Valoare(), 19.5);
    }
    void casetaSumaTyping() {
        QFETCH(int, zecimale);
        QFETCH(QString, formatare);
        QFETCH(QString, typed);
        QFETCH(double, valoare);
        QFETCH(QString, shown);
        window = std::make_unique<QWidget>();
        auto *box = new CasetaSuma(window.get());
        auto *next = new TextBox(window.get());
        next->move(0, 40);
        box->setZecimale(zecimale);
        box->setFormatare(formatare);
        QSignalSpy changes(box, &CasetaSuma::Change);
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(box));
        QCOMPARE(box->displayText(), zecimale ? "0." + QString(zecimale, '0') : QString("0"));   // bare while editing
        box->selectAll();
        typeText(box, typed);
        QCOMPARE(box->Valoare(), valoare);
        QVERIFY(changes.count() >= 1);
        QVERIFY(focusOn(next));
        QCOMPARE(box->displayText(), shown);
        QCOMPARE(box->Valoare(), valoare);
    }

    // However the box gets the focus but by a click, its number is selected: the first digit
    // typed replaces "0.00" instead of landing after it and being refused.
    void casetaSumaFocusedSelectsItsNumber_data() {
        QTest::addColumn<int>("reason");
        QTest::newRow("from code (SetFocus, Enter on the field before)") << int(Qt::OtherFocusReason);
        QTest::newRow("by Tab") << int(Qt::TabFocusReason);
        QTest::newRow("window active again (message box closed)") << int(Qt::ActiveWindowFocusReason);
    }
    void casetaSumaFocusedSelectsItsNumber() {
        QFETCH(int, reason);
        window = std::make_unique<QWidget>();
        auto *before = new TextBox(window.get());
        auto *box = new CasetaSuma(window.get());
        box->move(0, 40);
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(before));
        box->setFocus(Qt::FocusReason(reason));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QStringLiteral("0.00"));
        typeText(box, QStringLiteral("25"));
        QCOMPARE(box->Valoare(), 25.0);
    }

    void casetaSumaWrittenByCodeAndBlocat() {
        window = std::make_unique<QWidget>();
        auto *box = new CasetaSuma(window.get());
        box->setFormatare(QStringLiteral(" Lei"));
        QSignalSpy changes(box, &CasetaSuma::Change);
        box->setValoare(1234.567);
        QCOMPARE(box->displayText(), QString("1,234.57 Lei"));
        QCOMPARE(changes.count(), 1);
        box->setValoare(1234.567);   // the same value: no change
        QCOMPARE(changes.count(), 1);
        box->setZecimale(0);
        QCOMPARE(box->displayText(), QString("1,235 Lei"));
        QCOMPARE(box->Valoare(), 1234.567);   // the value is kept as written
        QVERIFY(box->setProperty("Valoare", 5.0));   // found by name, as the rate picker writes it
        QCOMPARE(box->Valoare(), 5.0);

        box->setBlocat(true);
        QVERIFY(box->Locked());
        QList<int> keys;
        QObject::connect(box, &CasetaSuma::KeyDown, box, [&](int &KeyCode, int) { keys << KeyCode; });
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(box));
        box->selectAll();
        typeText(box, "7");
        QCOMPARE(box->Valoare(), 5.0);
        QCOMPARE(keys, QList<int>{vbKey::Key0 + 7});
    }

    void afisajSuma_data() {
        QTest::addColumn<double>("valoare");
        QTest::addColumn<int>("zecimale");
        QTest::addColumn<QString>("formatare");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lei") << 1234.5 << 2 << " Lei" << "1,234.50 Lei";
        QTest::newRow("half away from zero") << -0.005 << 2 << "" << "-0.01";
        QTest::newRow("whole") << 1234567.0 << 0 << " Eur" << "1,234,567 Eur";
        QTest::newRow("currency code one blank off") << 0.0 << 2 << "EUR" << "0.00 EUR";
        QTest::newRow("months one blank off") << 12.0 << 0 << "Luni" << "12 Luni";
        QTest::newRow("per cent one blank off") << 12.5 << 2 << "%" << "12.50 %";
    }
    void afisajSuma() {
        QFETCH(double, valoare);
        QFETCH(int, zecimale);
        QFETCH(QString, formatare);
        QFETCH(QString, shown);
        AfisajSuma lbl;
        lbl.setForeColor(0x808080);
        lbl.setZecimale(zecimale);
        lbl.setFormatare(formatare);
        lbl.setValoare(valoare);
        QCOMPARE(lbl.text(), shown);
        lbl.setStorno(true);
        QCOMPARE(lbl.ForeColor(), 0xFFu);
        lbl.setStorno(false);
        QCOMPARE(lbl.ForeColor(), 0x808080u);
    }

    // A label that takes its ink from the screen, on a frame that is never enabled (the
    // accounting note's totals), turned to a reversal while the screen is being built: when the
    // reversal ends it shows the screen's green again, not the grey it had before the screen was
    // coloured.
    void afisajSumaTakesItsScreensInkAgainAfterAReversal() {
        QWidget ecran;
        QWidget cadru(&ecran);
        cadru.setEnabled(false);
        AfisajSuma lbl(&cadru);
        lbl.setStorno(true);
        QPalette verde = ecran.palette();
        verde.setColor(QPalette::WindowText, QColor(0, 255, 0));
        ecran.setPalette(verde);
        QCOMPARE(lbl.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(255, 0, 0));
        lbl.setStorno(false);
        for (auto grup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(lbl.palette().color(grup, QPalette::WindowText), QColor(0, 255, 0));
    }

    // The keys of an open list are the list's: Escape closes it, Enter takes the item under the
    // cursor; neither reaches the box's KeyDown, where a screen would act on them as well (an
    // Escape asked to leave the whole entry). The open list is the box's own: the box keeps the
    // focus for the screen (no LostFocus, so it keeps its focus colour).
    void comboBoxOpenListKeepsItsKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("index");
        QTest::newRow("Escape closes") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << 0;
        QTest::newRow("Enter takes") << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1;
    }
    void comboBoxOpenListKeepsItsKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, index);
        EcranCuLista ecran;
        ecran.Load();
        ecran.Show();
        ComboBox *combo = ecran.lista;
        QVERIFY(showActive(combo));
        QVERIFY(focusOn(combo));
        QSignalSpy lost(combo, &ComboBox::LostFocus);
        QTest::keyClick(combo, Qt::Key_F4);
        QTRY_VERIFY(combo->view()->isVisible());
        ecran.auzite.clear();
        for (int key : keys)
            QTest::keyClick(combo->view(), Qt::Key(key));
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(ecran.auzite, QList<int>());
        QCOMPARE(combo->ListIndex(), index);
        QCOMPARE(lost.count(), 0);
        QVERIFY(combo->hasFocus());
    }

    // Change follows every change of the text, made by code or by the user; writing the text
    // it already has raises nothing, and a handler may move it on to another value.
    void comboBoxChange() {
        window = std::make_unique<QWidget>();
        auto *cmb = new ComboBox(window.get());
        cmb->setListStyle(ComboBox::DropDownList);
        QStringList seen;
        QObject::connect(cmb, &ComboBox::Change, cmb, [&] { seen << cmb->Text(); });
        for (const char *luna : {"Ianuarie", "Februarie", "Martie"})
            cmb->AddItem(QString::fromLatin1(luna));
        QCOMPARE(cmb->ListIndex(), -1);   // adding selects nothing
        QCOMPARE(cmb->ListCount(), 3);
        QVERIFY(seen.isEmpty());

        cmb->setListIndex(1);
        cmb->setListIndex(1);
        cmb->setText(QStringLiteral("Martie"));
        QCOMPARE(cmb->ListIndex(), 2);
        cmb->setText(QStringLiteral("Rata"));   // not in the list: shown, nothing selected
        QCOMPARE(cmb->ListIndex(), -1);
        QCOMPARE(cmb->Text(), QString("Rata"));
        QCOMPARE(seen, (QStringList{"Februarie", "Martie", "Rata"}));
        QCOMPARE(cmb->List(0), QString("Ianuarie"));
        QCOMPARE(cmb->List(7), QString());
        int error = 0;
        try {
            cmb->setListIndex(3);
        } catch (const Eroare &e) {
            error = e.Numar;
        }
        QCOMPARE(error, 380);

        seen.clear();
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(cmb));
        sendKey(cmb, vbKey::Down);          // from nothing to the first item
        typeText(cmb, "m");                 // the first item starting with the letter
        QCOMPARE(seen, (QStringList{"Ianuarie", "Martie"}));
        sendKey(cmb, vbKey::Down);          // already on the last item: nothing changes
        QCOMPARE(cmb->ListIndex(), 2);

        // A handler that moves the value on raises one more Change, not an endless chain.
        seen.clear();
        QObject::connect(cmb, &ComboBox::Change, cmb, [cmb] {
            if (cmb->Text() == QLatin1String("Februarie"))
                cmb->setText(QStringLiteral("Ianuarie"));
            else
                cmb->setText(cmb->Text());
        });
        cmb->setListIndex(1);
        QCOMPARE(seen, (QStringList{"Februarie", "Ianuarie"}));
        QCOMPARE(cmb->ListIndex(), 0);

        cmb->setLocked(true);
        sendKey(cmb, vbKey::Down);
        QCOMPARE(cmb->ListIndex(), 0);
    }

    void comboBoxEditable() {
        window = std::make_unique<QWidget>();
        auto *cmb = new ComboBox(window.get());
        cmb->AddItem(QStringLiteral("Rata"));
        QSignalSpy changes(cmb, &ComboBox::Change);
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(cmb));
        typeText(cmb, "ab");
        QCOMPARE(cmb->Text(), QString("ab"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(cmb->ListIndex(), -1);
        cmb->setText(QStringLiteral("Rata"));
        QCOMPARE(cmb->ListIndex(), 0);
        QCOMPARE(changes.count(), 3);
    }

    // BackColor and ForeColor show on the box in either style, also when given before the
    // style: a drop-down list's face (dark grey while focused on the list windows) and a typed
    // box's text part. The face's middle is read from the painted box.
    void comboBoxColoursShow_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("colourFirst");
        QTest::newRow("drop-down list") << int(ComboBox::DropDownList) << false;
        QTest::newRow("drop-down list, coloured first") << int(ComboBox::DropDownList) << true;
        QTest::newRow("typed") << int(ComboBox::DropDownCombo) << false;
    }
    void comboBoxColoursShow() {
        QFETCH(int, style);
        QFETCH(bool, colourFirst);
        window = std::make_unique<QWidget>();
        auto *cmb = new ComboBox(window.get());
        cmb->setGeometry(0, 0, 160, 24);
        const auto colour = [cmb] {
            cmb->setBackColor(0x404040);
            cmb->setForeColor(0x00FF00);
        };
        if (colourFirst)
            colour();
        cmb->setListStyle(style);
        if (!colourFirst)
            colour();
        QCOMPARE(cmb->BackColor(), 0x404040u);
        QCOMPARE(cmb->ForeColor(), 0x00FF00u);
        // A text that is no item is written in the same ink.
        QCOMPARE(cmb->palette().color(QPalette::PlaceholderText), QColor(0, 0xFF, 0));
        QVERIFY(showActive(window.get()));
        // The style shades a list's face a little: near the colour, far from the default.
        const QColor face = cmb->grab().toImage().pixelColor(40, 12);
        for (const int canal : {face.red(), face.green(), face.blue()})
            QVERIFY2(std::abs(canal - 0x40) <= 0x18, qPrintable(face.name()));
    }

    // In check style ItemCheck follows every change of a check, the program's included.
    void listBoxItemCheck() {
        window = std::make_unique<QWidget>();
        auto *lst = new ListBox(window.get());
        lst->setListStyle(ListBox::CheckBoxStyle);
        for (const char *item : {"Depozit 1", "Depozit 2", "Depozit 3"})
            lst->AddItem(QString::fromLatin1(item));
        QList<int> checks;
        QObject::connect(lst, &ListBox::ItemCheck, lst, [&](int Item) { checks << Item; });
        lst->setSelected(1, true);
        lst->setSelected(1, true);    // no change
        lst->setList(1, QStringLiteral("Depozit B"));   // the text is no check
        lst->setSelected(1, false);
        QCOMPARE(checks, (QList<int>{1, 1}));
        QVERIFY(!lst->Selected(1));

        QSignalSpy clicks(lst, &ListBox::Click);
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(lst));
        lst->setListIndex(2);
        QCOMPARE(clicks.count(), 1);
        sendKey(lst, vbKey::Space);
        QCOMPARE(checks, (QList<int>{1, 1, 2}));
        QVERIFY(lst->Selected(2));
    }

    void checkBoxAndOptionButtons() {
        window = std::make_unique<QWidget>();
        auto *chk = new CheckBox(QStringLiteral("Inactiv"), window.get());
        QSignalSpy chkClicks(chk, &CheckBox::Click);
        chk->setValue(1);
        chk->setValue(1);
        QCOMPARE(chk->Value(), 1);
        QCOMPARE(chkClicks.count(), 1);   // raised by code too, once per change
        chk->setLocked(true);
        QVERIFY(showActive(window.get()));
        clickOn(chk);
        QCOMPARE(chk->Value(), 1);

        auto *a = new OptionButton(QStringLiteral("Lunar"), window.get());
        auto *b = new OptionButton(QStringLiteral("Anual"), window.get());
        QSignalSpy aClicks(a, &OptionButton::Click), bClicks(b, &OptionButton::Click);
        b->setValue(true);
        a->setValue(true);
        QVERIFY(a->Value() && !b->Value());
        QCOMPARE(aClicks.count(), 1);
        QCOMPARE(bClicks.count(), 1);
        a->setValue(false);
        QVERIFY(!a->Value());
    }

    void monthViewAndProgressBar() {
        window = std::make_unique<QWidget>();
        auto *calendar = new MonthView(window.get());
        calendar->resize(calendar->sizeHint());
        calendar->setMinDate(QDate(2024, 1, 1));
        calendar->setMaxDate(QDate(2025, 1, 31));
        calendar->setValue(QDate(2024, 3, 15));
        int error = 0;
        try {
            calendar->setValue(QDate(2025, 2, 1));
        } catch (const Eroare &e) {
            error = e.Numar;
        }
        QCOMPARE(error, int(err::ArgumentGresit));
        QCOMPARE(calendar->Value(), QDate(2024, 3, 15));
        QSignalSpy clicked(calendar, &MonthView::DateClick);
        QVERIFY(showActive(window.get()));
        clickAt(calendar, calendar->dateRect(QDate(2024, 3, 15)).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toDate(), QDate(2024, 3, 15));

        ProgressBar bar;
        bar.setMax(0);   // a job with nothing to do shows an empty bar, not a busy one
        bar.setValue(0);
        QVERIFY(bar.maximum() > bar.minimum());
        QCOMPARE(bar.value(), 0);
        bar.setMax(200);
        bar.setValue(50);
        QCOMPARE(bar.Value(), 50.0);
        QCOMPARE(bar.value() * 4, bar.maximum());
    }

    void monthViewKeys_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        // The bounds are 2024-01-01 .. 2025-01-31.
        QTest::newRow("left a day") << QDate(2024, 3, 15) << vbKey::Left << QDate(2024, 3, 14);
        QTest::newRow("right a day") << QDate(2024, 3, 15) << vbKey::Right << QDate(2024, 3, 16);
        QTest::newRow("up a week") << QDate(2024, 3, 15) << vbKey::Up << QDate(2024, 3, 8);
        QTest::newRow("down a week") << QDate(2024, 3, 15) << vbKey::Down << QDate(2024, 3, 22);
        QTest::newRow("page up a month") << QDate(2024, 3, 15) << vbKey::PageUp << QDate(2024, 2, 15);
        QTest::newRow("page down a month") << QDate(2024, 3, 15) << vbKey::PageDown << QDate(2024, 4, 15);
        QTest::newRow("page down onto a shorter month") << QDate(2024, 1, 31) << vbKey::PageDown << QDate(2024, 2, 29);
        QTest::newRow("home the first day") << QDate(2024, 3, 15) << vbKey::Home << QDate(2024, 3, 1);
        QTest::newRow("end the last day") << QDate(2024, 2, 10) << vbKey::End << QDate(2024, 2, 29);
        QTest::newRow("right into the next month") << QDate(2024, 3, 31) << vbKey::Right << QDate(2024, 4, 1);
        QTest::newRow("down across the year") << QDate(2024, 12, 28) << vbKey::Down << QDate(2025, 1, 4);
        QTest::newRow("left stops on MinDate") << QDate(2024, 1, 1) << vbKey::Left << QDate(2024, 1, 1);
        QTest::newRow("up stops on MinDate") << QDate(2024, 1, 5) << vbKey::Up << QDate(2024, 1, 1);
        QTest::newRow("page up stops on MinDate") << QDate(2024, 1, 20) << vbKey::PageUp << QDate(2024, 1, 1);
        QTest::newRow("down stops on MaxDate") << QDate(2025, 1, 28) << vbKey::Down << QDate(2025, 1, 31);
        QTest::newRow("page down stops on MaxDate") << QDate(2025, 1, 15) << vbKey::PageDown << QDate(2025, 1, 31);
    }

    // The keys go through the keyboard model as a user's would: KeyDown first, then the move;
    // the month shown follows the selection.
    void monthViewKeys() {
        QFETCH(QDate, from);
        QFETCH(int, key);
        QFETCH(QDate, to);
        window = std::make_unique<QWidget>();
        auto *calendar = new MonthView(window.get());
        calendar->resize(240, 170);
        calendar->setDateRange(QDate(2024, 1, 1), QDate(2025, 1, 31));
        calendar->setValue(from);
        QList<int> seen;
        connect(calendar, &MonthView::KeyDown, calendar, [&](int &k, int) { seen << k; });
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(calendar));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(calendar));
        sendKey(calendar, key);
        QCOMPARE(seen, QList<int>{key});
        QCOMPARE(calendar->Value(), to);
        QCOMPARE(calendar->yearShown(), to.year());
        QCOMPARE(calendar->monthShown(), to.month());
    }

    // An editor's reset sets the calendar's bounds again: the same bounds draw nothing, new ones
    // draw it anew.
    void monthViewRedrawsOnlyForNewBounds() {
        window = std::make_unique<QWidget>();
        auto *calendar = new MonthView(window.get());
        calendar->resize(240, 170);
        calendar->setMinDate(QDate(2024, 1, 1));
        calendar->setMaxDate(QDate(2025, 1, 31));
        calendar->setValue(QDate(2024, 3, 15));
        QVERIFY(showActive(window.get()));
        int desenari = 0;
        struct Numara : QObject {
            int *n;
            explicit Numara(int *contor) : n(contor) {}
            bool eventFilter(QObject *, QEvent *e) override {
                *n += e->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } numara(&desenari);
        QCoreApplication::processEvents();
        calendar->installEventFilter(&numara);
        calendar->setMinDate(QDate(2024, 1, 1));
        calendar->setMaxDate(QDate(2025, 1, 31));
        calendar->setValue(QDate(2024, 3, 15));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(desenari, 0);
        calendar->setMaxDate(QDate(2024, 12, 31));
        QTRY_VERIFY(desenari > 0);
        desenari = 0;
        calendar->setMinDate(QDate(2024, 2, 1));
        QTRY_VERIFY(desenari > 0);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 15));
        calendar->removeEventFilter(&numara);
    }

    // A screen that takes the key in KeyDown leaves the date alone; Enter moves nothing; the
    // other key events and Validate come from the calendar like from any control.
    void monthViewKeyTakenByTheScreen() {
        window = std::make_unique<QWidget>();
        auto *calendar = new MonthView(window.get());
        auto *other = new TextBox(window.get());
        other->move(0, 200);
        calendar->resize(240, 170);
        calendar->setValue(QDate(2024, 3, 15));
        connect(calendar, &MonthView::KeyDown, calendar, [](int &k, int) {
            if (k == vbKey::Down)
                k = 0;
        });
        QSignalSpy got(calendar, &MonthView::GotFocus), lost(calendar, &MonthView::LostFocus);
        QSignalSpy selection(calendar, &MonthView::selectionChanged);
        QList<int> keyUps, typed;
        connect(calendar, &MonthView::KeyUp, calendar, [&](int &k, int) { keyUps << k; });
        connect(calendar, &MonthView::KeyPress, calendar, [&](int &a) { typed << a; });
        bool refuse = true;
        connect(calendar, &MonthView::Validate, calendar, [&](bool &Cancel) { Cancel = refuse; });
        QVERIFY(showActive(window.get()));
        QVERIFY(focusOn(calendar));
        QCOMPARE(got.count(), 1);
        sendKey(calendar, vbKey::Down);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 15));
        sendKey(calendar, vbKey::Return);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 15));
        QCOMPARE(selection.count(), 0);
        sendKey(calendar, vbKey::Up);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 8));
        QCOMPARE(selection.count(), 1);
        QCOMPARE(keyUps, (QList<int>{vbKey::Down, vbKey::Return, vbKey::Up}));
        typeText(calendar, QStringLiteral("a"));
        QCOMPARE(typed, (QList<int>{13, int('a')}));
        QCOMPARE(calendar->Value(), QDate(2024, 3, 8));
        sendKey(calendar, vbKey::Tab);   // Validate refuses: the focus stays
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(calendar));
        QCOMPARE(lost.count(), 0);
        refuse = false;
        sendKey(calendar, vbKey::Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(other));
        QCOMPARE(got.count(), 1);
        QCOMPARE(lost.count(), 1);
    }

    // A click on a day selects it and raises DateClick with it; a day past the bounds is greyed
    // and takes no click; a day of the next month shown in the grid goes to that month; the
    // arrows change the month shown and leave the selection alone.
    void monthViewMouse() {
        window = std::make_unique<QWidget>();
        auto *calendar = new MonthView(window.get());
        calendar->resize(240, 170);
        calendar->setDateRange(QDate(2024, 3, 10), QDate(2024, 4, 20));
        calendar->setValue(QDate(2024, 3, 15));
        QSignalSpy clicked(calendar, &MonthView::DateClick);
        QSignalSpy got(calendar, &MonthView::GotFocus);
        QVERIFY(showActive(window.get()));

        clickAt(calendar, calendar->dateRect(QDate(2024, 3, 12)).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.takeFirst().at(0).toDate(), QDate(2024, 3, 12));
        QCOMPARE(calendar->Value(), QDate(2024, 3, 12));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(calendar));
        QCOMPARE(got.count(), 1);

        QVERIFY(!calendar->dateRect(QDate(2024, 3, 5)).isEmpty());
        clickAt(calendar, calendar->dateRect(QDate(2024, 3, 5)).center());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 12));

        const QDate nextMonth(2024, 4, 2);
        QVERIFY(!calendar->dateRect(nextMonth).isEmpty());
        clickAt(calendar, calendar->dateRect(nextMonth).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(calendar->Value(), nextMonth);
        QCOMPARE(calendar->monthShown(), 4);

        // The arrows sit at the ends of the title; past the bounds they do nothing.
        const QPoint previousArrow(6, 6), nextArrow(calendar->width() - 7, 6);
        clickAt(calendar, nextArrow);
        QCOMPARE(calendar->monthShown(), 4);
        clickAt(calendar, previousArrow);
        QCOMPARE(calendar->monthShown(), 3);
        QCOMPARE(calendar->Value(), nextMonth);
        clickAt(calendar, previousArrow);
        QCOMPARE(calendar->monthShown(), 3);
        // The keys move from the same day of the month shown: March 2 and a day, before
        // MinDate, lands on it.
        sendKey(calendar, vbKey::Right);
        QCOMPARE(calendar->Value(), QDate(2024, 3, 10));
        QCOMPARE(calendar->monthShown(), 3);
        QCOMPARE(clicked.count(), 1);
    }

    // The calendar names months and days in Romanian, without diacritics, the week from Monday,
    // whatever the machine's language.
    void monthViewNamesInRomanian_data() {
        QTest::addColumn<QString>("machine");
        QTest::newRow("English") << "en_US";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Romanian") << "ro_RO";
    }
    void monthViewNamesInRomanian() {
        QFETCH(QString, machine);
        const QLocale before;
        QLocale::setDefault(QLocale(machine));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        MonthView calendar;
        calendar.setValue(QDate(2024, 3, 15));
        QCOMPARE(calendar.title(), QStringLiteral("martie 2024"));
        QCOMPARE(calendar.dayNames(), QStringList({"lun", "mar", "mie", "joi", "vin", "sam", "dum"}));
        calendar.setValue(QDate(2024, 12, 2));
        QCOMPARE(calendar.title(), QStringLiteral("decembrie 2024"));
        // 1 December 2024 is a Sunday: the page starts on Monday 25 November.
        QCOMPARE(calendar.dateAt(calendar.dateRect(QDate(2024, 11, 25)).center()), QDate(2024, 11, 25));
        QCOMPARE(calendar.dateRect(QDate(2024, 11, 25)).left(), calendar.dateRect(QDate(2024, 12, 2)).left());
    }

    // The names Qt's calendar had keep its rules: invalid dates are ignored, dates past the
    // bounds land on them, a bound moves the selection onto it.
    void monthViewQtNamedMembers() {
        MonthView calendar;
        QSignalSpy selection(&calendar, &MonthView::selectionChanged);
        calendar.setSelectedDate(QDate(2024, 3, 15));
        calendar.setSelectedDate(QDate());
        QCOMPARE(calendar.selectedDate(), QDate(2024, 3, 15));
        calendar.setMinimumDate(QDate(2024, 4, 1));
        QCOMPARE(calendar.selectedDate(), QDate(2024, 4, 1));
        QCOMPARE(calendar.monthShown(), 4);
        calendar.setMaximumDate(QDate(2024, 3, 1));   // before the minimum: both become it
        QCOMPARE(calendar.minimumDate(), QDate(2024, 3, 1));
        QCOMPARE(calendar.maximumDate(), QDate(2024, 3, 1));
        QCOMPARE(calendar.selectedDate(), QDate(2024, 3, 1));
        calendar.setDateRange(QDate(2024, 12, 31), QDate(2024, 1, 1));
        calendar.setSelectedDate(QDate(2030, 1, 1));
        QCOMPARE(calendar.selectedDate(), QDate(2024, 12, 31));
        QCOMPARE(calendar.MinDate(), QDate(2024, 1, 1));
        QCOMPARE(selection.count(), 4);
    }

    // A grid header drawn by the program's style shows the base style's very pixels, whatever
    // its colours, each window's palette resolved anew or not: the sections kept by their look
    // never lend one window's colours to another.
    void headerSectionsLookAsTheBaseStyleDrawsThem() {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QStandardItemModel model(0, 4);
        model.setHorizontalHeaderLabels({"Data Document", "Numar", "Denumire Client", "Valoare"});
        const auto shot = [&](QStyle *style, const QColor &button) {
            QHeaderView header(Qt::Horizontal);
            if (style)
                header.setStyle(style);
            QPalette palette = header.palette();
            palette.setColor(QPalette::Button, button);
            header.setPalette(palette);
            header.setModel(&model);
            header.setSortIndicatorShown(true);
            header.setSortIndicator(1, Qt::DescendingOrder);
            for (int c = 0; c < 4; ++c)
                header.resizeSection(c, 70 + 40 * c);
            header.resize(header.length() + 30, 24);
            return header.grab().toImage();
        };
        for (const QColor &button : {QColor(Qt::lightGray), QColor(0x30, 0x60, 0xC0), QColor(Qt::lightGray)})
            QVERIFY2(shot(nullptr, button) == shot(fusion.get(), button), qPrintable(button.name()));
    }

    // A scroll bar drawn by the program's style shows the base style's very pixels, drawn one
    // look after another through the same style: a look kept from before (the same slider place
    // over another range, another state or palette, a list of another colour) is never shown for
    // a bar that looks otherwise.
    void scrollBarsLookAsTheBaseStyleDrawsThem() {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        struct Bara {
            const char *what;
            Qt::Orientation orientation;
            int maximum, value;
            bool enabled = true;
            QColor button = Qt::lightGray;
            QColor base = Qt::white;   // the list's, which the slider's fill depends on
        };
        const Bara bars[] = {
            {"vertical, at the top", Qt::Vertical, 100, 0},
            {"vertical, half way", Qt::Vertical, 100, 50},
            {"vertical, a long list", Qt::Vertical, 100000, 0},
            {"vertical, a longer list, the slider as short", Qt::Vertical, 200000, 0},
            {"vertical, disabled", Qt::Vertical, 100000, 0, false},
            {"vertical, other colours", Qt::Vertical, 100000, 0, true, QColor(0x30, 0x60, 0xC0)},
            {"vertical, on a black list", Qt::Vertical, 100000, 0, true, Qt::lightGray, Qt::black},
            {"horizontal", Qt::Horizontal, 13, 0},
            {"horizontal, at the end", Qt::Horizontal, 13, 13},
        };
        const auto shot = [&](QStyle *style, const Bara &b) {
            QAbstractScrollArea list;   // the bars' range is the test's alone
            QPalette palette = list.palette();
            palette.setColor(QPalette::Base, b.base);
            list.setPalette(palette);
            list.resize(300, 300);
            QScrollBar *bar = b.orientation == Qt::Vertical ? list.verticalScrollBar() : list.horizontalScrollBar();
            QPalette own = QApplication::palette();   // the bar's own colours: the list's base only from the list
            own.setColor(QPalette::Button, b.button);
            own.setColor(QPalette::Base, Qt::white);
            bar->setPalette(own);
            if (style)
                bar->setStyle(style);
            bar->setEnabled(b.enabled);
            bar->setRange(0, b.maximum);
            bar->setPageStep(20);
            bar->setValue(b.value);
            bar->resize(b.orientation == Qt::Vertical ? QSize(16, 280) : QSize(280, 16));
            return bar->grab().toImage();
        };
        // Drawn as it is when first met, kept when met again, shown from what was kept after.
        for (int round = 0; round < 3; ++round)
            for (const Bara &b : bars)
                QVERIFY2(shot(nullptr, b) == shot(fusion.get(), b), b.what);
    }
};

QTEST_MAIN(TstInputControls)
#include "tst_inputcontrols.moc"
