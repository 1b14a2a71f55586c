// The form runtime: default instances that survive unload with their members while their
// widgets go, the life-cycle events, ActiveControl, the frame (ActiveForm, closing, the logical
// Enabled), holders, control arrays, the image list, MsgBox and End.
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/forma.h"
#include "platform/forms/holder.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "platform/os/fakes/fakeos.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>

using namespace platform::forms;
using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::DatePicker;
using platform::controls::MonthView;
using platform::controls::TextBox;

namespace {

// A card with a form-level value, a text box and a control array; its events are logged.
class Fisa : public Forma {
public:
    explicit Fisa(const QString &name = QStringLiteral("Fisa")) : Forma(name) {}

    QString CodCurent;   // a form-level value: must survive Unload
    QPointer<TextBox> txtCod;
    ControlArray<TextBox> txt{QStringLiteral("txt"), this};
    QStringList log;
    bool refuseQuery = false;
    bool refuseUnload = false;
    int lastUnloadMode = -1;

    void Form_Initialize() override { log << "Initialize"; }
    void Form_Load() override { log << "Load"; }
    void Form_Activate() override { log << "Activate"; }
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override {
        log << QStringLiteral("QueryUnload %1").arg(UnloadMode);
        lastUnloadMode = UnloadMode;
        Cancel = refuseQuery;
    }
    void Form_Unload(bool &Cancel) override {
        log << "Unload";
        Cancel = refuseUnload;
    }

protected:
    void createControls(QWidget *host) override {
        host->resize(300, 200);
        txtCod = new TextBox(host);
        txtCod->setObjectName(QStringLiteral("txtCod"));
        for (int i = 0; i < 3; ++i) {
            auto *t = txt.add(i, new TextBox(host));
            t->Move(100, 400.0 * (i + 1), 1500, 300);
        }
    }
};

class Implicita : public Fisa {
public:
    Implicita() : Fisa(QStringLiteral("Implicita")) {}
};

// A card that, while loading, hides or disables its first control, or has a closed list in
// front of its boxes.
class Deschisa : public Fisa {
public:
    Deschisa() : Fisa(QStringLiteral("Deschisa")) {}
    QString inLoad;   // "hide", "disable", "list" or "SetFocus"
    // A black screen that greys a box while it has the focus, as the list screens do.
    bool neagra = false;
    ComboBox *cmb = nullptr;
    void Form_Load() override {
        if (neagra) {
            setBackColor(0);
            for (int i = 0; i < 3; ++i)
                coloreaza(txt(i));
            coloreaza(txtCod.data());
        }
        if (inLoad == QLatin1String("SetFocus")) {
            Show();
            txt(1)->SetFocus();
        } else if (inLoad == QLatin1String("hide"))
            txtCod->hide();
        else if (inLoad == QLatin1String("disable"))
            txtCod->setEnabled(false);
        else if (inLoad == QLatin1String("list")) {
            cmb = new ComboBox(host());
            cmb->setListStyle(ComboBox::DropDownList);
            if (neagra)
                coloreaza(cmb);
            txtCod->hide();
            for (int i = 0; i < 3; ++i)
                txt(i)->hide();
        }
    }
    template <class C>
    static void coloreaza(C *c) {
        QObject::connect(c, &C::GotFocus, c, [c] { c->setBackColor(0x404040); });
        QObject::connect(c, &C::LostFocus, c, [c] { c->setBackColor(0); });
    }
};

// A black card with a date picker and a month calendar it leaves in their default colours,
// open or closed to edits.
class CuData : public Forma {
public:
    CuData() : Forma(QStringLiteral("CuData")) {}
    bool inchisa = false;
    QPointer<DatePicker> data;
    QPointer<MonthView> calendar;

protected:
    void createControls(QWidget *host) override {
        host->resize(300, 260);
        data = new DatePicker(host);
        data->Move(100, 100, 1500, 315);
        calendar = new MonthView(host);
        calendar->Move(1700, 100, 2700, 2400);
    }
    void Form_Load() override {
        setBackColor(0);
        data->setEnabled(!inchisa);
    }
};

// An outside window: a plain top-level widget kept above the frame.
class Fereastra : public QWidget {
public:
    explicit Fereastra(QWidget *frame) : QWidget(frame, Qt::Window) {}
};

// Counts the input events that reach a widget, whatever its handlers do with them.
class InputSeen : public QObject {
public:
    explicit InputSeen(QWidget *widget) { widget->installEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

void processDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(1);
}

// A card whose Form_Load fails once (the server lost while it fills its lists).
class Esuata : public Fisa {
public:
    Esuata() : Fisa(QStringLiteral("Esuata")) {}
    int esecuri = 1;
    void Form_Load() override {
        log << "Load";
        if (esecuri > 0) {
            --esecuri;
            throw platform::Eroare(-2147467259, QStringLiteral("s-a pierdut legatura"), QStringLiteral("Esuata"));
        }
    }
};

}  // namespace

class TstForma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default instance is made once, is not loaded by being made, and keeps its members
    // across Unload while its widgets are destroyed.
    void defaultInstanceSurvivesUnload() {
        Implicita &f = instance<Implicita>();
        QCOMPARE(&f, &instance<Implicita>());
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.log, QStringList{"Initialize"});

        f.Load();
        QVERIFY(f.isLoaded());
        QVERIFY(f.Visible());   // an MDI child shows itself on load
        f.CodCurent = QStringLiteral("P-17");
        f.setTag(QStringLiteral("Facturi"));
        QPointer<TextBox> widget = f.txtCod;
        QPointer<QWidget> host = f.host();
        QCOMPARE(f.txt.Count(), 3);

        QVERIFY(f.Unload());
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.Visible());
        QVERIFY(!f.host());
        QCOMPARE(f.control("txtCod"), nullptr);
        processDeletes();
        QVERIFY(widget.isNull());
        QVERIFY(host.isNull());
        QCOMPARE(f.txt.Count(), 0);

        QCOMPARE(&instance<Implicita>(), &f);
        QCOMPARE(f.CodCurent, QString("P-17"));
        QCOMPARE(f.Tag(), QString("Facturi"));

        f.Load();   // a new window, new controls, the same object
        QVERIFY(f.txtCod && f.txtCod != widget);
        QCOMPARE(f.txt.Count(), 3);
        QCOMPARE(f.log.count("Initialize"), 1);
        QCOMPARE(f.log.count("Load"), 2);
        f.Unload();
    }

    // A window built ahead is taken by the next Load: new controls, nothing raised before it,
    // never built while loaded, asked again from Form_Unload it is built once the window is gone.
    void windowBuiltAheadIsTakenByTheNextLoad() {
        Fisa f;
        f.PregatesteLaRepaus();
        QVERIFY(!f.txtCod);   // not before the event loop
        QTest::qWait(1);
        QPointer<TextBox> ahead = f.txtCod;
        QVERIFY(ahead);
        QVERIFY(!f.isLoaded() && !f.host() && !ahead->isVisible());
        QCOMPARE(Forma::containing(ahead), nullptr);
        QCOMPARE(f.log, QStringList{});

        f.Load();
        QCOMPARE(f.txtCod.data(), ahead.data());
        QCOMPARE(f.txt.Count(), 3);
        QCOMPARE(Forma::containing(ahead), &f);
        QCOMPARE(f.log.count("Load"), 1);

        f.PregatesteLaRepaus();   // loaded: nothing is built
        QTest::qWait(1);
        QCOMPARE(f.txtCod.data(), ahead.data());

        f.PregatesteLaRepaus();   // as from Form_Unload: built after the unload
        QVERIFY(f.Unload());
        processDeletes();
        QVERIFY(ahead.isNull());
        QVERIFY(f.txtCod);
        QCOMPARE(f.txt.Count(), 3);
        f.Load();
        QCOMPARE(f.log.count("Load"), 2);
        QVERIFY(f.Unload());

        // A form that goes away takes its window built ahead with it.
        auto *g = new Fisa(QStringLiteral("Alta"));
        g->PregatesteLaRepaus();
        QTest::qWait(1);
        QPointer<TextBox> lui = g->txtCod;
        QVERIFY(lui);
        delete g;
        QVERIFY(lui.isNull());
    }

    // A load that fails leaves the form unloaded, its window gone, and the error with the caller;
    // the next Load builds it again and raises Form_Load again.
    void failedLoadLeavesTheFormUnloaded() {
        Esuata f;
        QPointer<TextBox> first;
        bool raised = false;
        try {
            f.Load();
        } catch (const platform::Eroare &e) {
            raised = e.Descriere.contains(QLatin1String("s-a pierdut"));
            first = f.txtCod;
        }
        QVERIFY(raised);
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.Visible());
        QVERIFY(!f.host());
        QVERIFY(!Forma::loadedForms().contains(&f));
        QVERIFY(!f.log.contains("Unload"));   // it never finished loading
        processDeletes();
        QVERIFY(first.isNull());

        f.Load();
        QVERIFY(f.isLoaded());
        QVERIFY(f.txtCod);
        QCOMPARE(f.txt.Count(), 3);
        QCOMPARE(f.log.count("Load"), 2);
        QVERIFY(f.Unload());
    }

    void unloadCanBeRefused_data() {
        QTest::addColumn<bool>("atQuery");
        QTest::addRow("QueryUnload") << true;
        QTest::addRow("Unload") << false;
    }
    void unloadCanBeRefused() {
        QFETCH(bool, atQuery);
        Fisa f;
        f.Load();
        f.refuseQuery = atQuery;
        f.refuseUnload = !atQuery;
        QVERIFY(!f.Unload());
        QVERIFY(f.isLoaded());
        QCOMPARE(f.lastUnloadMode, UnloadMode::Code);
        f.refuseQuery = f.refuseUnload = false;
        QVERIFY(f.Unload());
    }

    // The active control is kept while the focus is in another window.
    void activeControlKeptWhileFocusElsewhere() {
        Fisa f;
        f.Load();
        QVERIFY(showActive(f.host()));
        QVERIFY(focusOn(f.txt(1)));
        QCOMPARE(f.ActiveControl(), f.txt(1));

        QWidget other;
        auto *edit = new QLineEdit(&other);
        QVERIFY(showActive(&other));
        QVERIFY(focusOn(edit));
        QCOMPARE(f.ActiveControl(), f.txt(1));
        f.Unload();
    }

    void controlsByNameAndIndex() {
        Fisa f;
        f.Load();
        QCOMPARE(f.control("txtCod"), f.txtCod.data());
        QCOMPARE(f.control("txt", 2), f.txt(2));
        QCOMPARE(f.control("txt"), nullptr);     // an array element needs its index
        QCOMPARE(f.Controls().size(), 4);
        int withLocked = 0;
        for (QWidget *w : f.Controls())
            withLocked += w->setProperty("Locked", true) ? 1 : 0;
        QCOMPARE(withLocked, 4);
        QVERIFY(f.txt(0)->Locked());
        f.Unload();
    }

    // Element events come with the index first; run-time Load copies the model, hidden;
    // Unload refuses design-time elements; a missing index raises 340.
    void controlArray() {
        Fisa f;
        f.Load();
        QSignalSpy changes(&f.txt, &ControlArrayBase::Change);
        QList<int> keyIndexes;
        QObject::connect(&f.txt, &ControlArrayBase::KeyDown, &f, [&](int Index, int &KeyCode, int) {
            keyIndexes << Index;
            KeyCode = 0;
        });
        f.txt(2)->setText("x");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 2);

        f.txt(0)->setTag("T0");
        f.txt(0)->setMaxLength(11);
        TextBox *added = f.txt.Load(7);
        QCOMPARE(added->Index(), 7);
        QVERIFY(added->isHidden());
        QCOMPARE(added->Tag(), QString("T0"));
        QCOMPARE(added->MaxLength(), 11);
        QCOMPARE(added->Left(), f.txt(0)->Left());
        QCOMPARE(f.txt.UBound(), 7);
        added->setText("y");
        QCOMPARE(changes.last().at(0).toInt(), 7);

        QVERIFY(showActive(f.host()));
        QVERIFY(focusOn(f.txt(1)));
        sendKey(f.txt(1), vbKey::Return, 0);
        QCOMPARE(keyIndexes, QList<int>{1});

        auto number = [](auto &&call) {
            try {
                call();
            } catch (const platform::Eroare &e) {
                return e.Numar;
            }
            return 0;
        };
        QCOMPARE(number([&] { f.txt.Load(7); }), 360);
        QCOMPARE(number([&] { f.txt.Unload(1); }), 362);
        QCOMPARE(number([&] { f.txt(5); }), 340);
        f.txt.Unload(7);
        QVERIFY(!f.txt.exists(7));
        f.Unload();
    }

    void holderReleasesDisconnectedAndLater() {
        Holder<QObject> held;
        auto *first = new QObject;
        int events = 0;
        QObject::connect(first, &QObject::objectNameChanged, [&] { ++events; });
        QPointer<QObject> watch = first;
        held = first;
        held = new QObject;                    // releases the first
        QVERIFY(watch);                        // still alive until the event loop runs
        first->setObjectName("late");          // ... but nobody hears it any more
        QCOMPARE(events, 0);
        processDeletes();
        QVERIFY(watch.isNull());
        held.reset();
        QVERIFY(!held);
    }

    // The frame: ActiveForm is the front visible child; closing asks every loaded child with
    // mode 4 and one refusal keeps everything open.
    void frameActiveFormAndClosing() {
        FereastraMdi frame;
        frame.setCaption("Velmora");
        frame.resize(800, 600);
        frame.show();
        Fisa lista(QStringLiteral("Lista")), card(QStringLiteral("Card"));
        lista.Load();
        QCOMPARE(frame.ActiveForm(), &lista);
        QVERIFY(lista.log.contains("Activate"));
        card.Show();
        QCOMPARE(frame.ActiveForm(), &card);
        QVERIFY(card.host()->window() == &frame);
        card.Hide();
        QCOMPARE(frame.ActiveForm(), &lista);   // a hidden child never counts
        QCOMPARE(lista.log.count("Activate"), 2);
        card.Show();

        // Keys inside the frame follow the same model: Tab moves within the screen.
        QVERIFY(showActive(&frame));
        QVERIFY(focusOn(card.txtCod));
        sendKey(card.txtCod, vbKey::Tab, 0);
        QVERIFY(card.txt(0)->hasFocus());

        lista.refuseQuery = true;
        QVERIFY(!frame.close());
        QCOMPARE(lista.lastUnloadMode, UnloadMode::MdiFrameClosing);
        QVERIFY(card.isLoaded());
        QVERIFY(!card.log.contains("Unload"));   // nobody unloads before everyone agreed

        lista.refuseQuery = false;
        QVERIFY(frame.close());
        QVERIFY(!lista.isLoaded());
        QVERIFY(!card.isLoaded());
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 0);
    }

    // The frame opens over the whole screen and maximised; restored by the window manager it
    // comes back whole on the screen, borders and title bar included (back at the screen's own
    // size the title bar sat above the screen's top), with its screen filling it, and it can be
    // maximised again. A frame the user moves later is left where put.
    void frameRestoredStaysWholeOnTheScreen() {
        FereastraMdi frame;
        const QRect zona = frame.screen()->availableGeometry();
        frame.setGeometry(zona);
        frame.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        Fisa lista(QStringLiteral("Lista"));
        lista.Show();

        // The restored size comes after the state: both are let in before looking.
        frame.showNormal();
        QTest::qWait(300);
        QVERIFY(frame.frameGeometry() != frame.geometry());   // the borders are there to fit
        QVERIFY(zona.contains(frame.frameGeometry()));
        QTRY_COMPARE(lista.host()->size(), frame.mdiArea()->size());

        frame.showMaximized();
        QTRY_VERIFY(frame.isMaximized());
        QTRY_COMPARE(lista.host()->size(), frame.mdiArea()->size());

        frame.showNormal();
        QTest::qWait(1100);
        QVERIFY(zona.contains(frame.frameGeometry()));
        frame.move(frame.pos() + QPoint(40, 40));
        QTRY_COMPARE(frame.pos(), zona.topLeft() + QPoint(40, 40));
        QTest::qWait(50);
        QVERIFY(!zona.contains(frame.frameGeometry()));
        lista.Unload();
    }

    // The disabled frame is a logical block: its controls keep isEnabled() and the focus, yet
    // no click, key, wheel or shortcut on them reaches them (a click or a key brings the outside
    // window back), the outside window still takes typing, and enabled again the same input
    // reaches the control, which had the focus all along (no LostFocus/GotFocus).
    void frameEnabledIsLogical_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("bringsOutside");
        QTest::newRow("click") << "click" << true;
        QTest::newRow("double click") << "double click" << true;
        QTest::newRow("key typed on the control") << "key" << true;
        QTest::newRow("key through the window") << "window key" << true;
        QTest::newRow("wheel") << "wheel" << false;
        QTest::newRow("shortcut") << "shortcut" << true;
    }
    void frameEnabledIsLogical() {
        QFETCH(QString, input);
        QFETCH(bool, bringsOutside);
        FereastraMdi frame;
        frame.resize(800, 600);
        Fisa f;
        f.Load();
        QVERIFY(showActive(&frame));
        Fereastra outside(&frame);
        auto *edit = new QLineEdit(&outside);
        QVERIFY(showActive(&outside));
        QVERIFY(focusOn(edit));
        QVERIFY(showActive(&frame));
        QVERIFY(focusOn(f.txtCod));

        int reached = 0, focusEvents = 0;
        QObject::connect(f.txtCod, &TextBox::MouseDown, &f, [&](int, int, double, double) { ++reached; });
        QObject::connect(f.txtCod, &TextBox::KeyDown, &f, [&](int &, int) { ++reached; });
        QObject::connect(f.txtCod, &TextBox::KeyPress, &f, [&](int &) { ++reached; });
        QObject::connect(f.txtCod, &TextBox::LostFocus, &f, [&] { ++focusEvents; });
        QObject::connect(f.txtCod, &TextBox::GotFocus, &f, [&] { ++focusEvents; });
        InputSeen seen(f.txtCod);
        QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), f.host());
        QObject::connect(&shortcut, &QShortcut::activated, &f, [&] { ++reached; });
        QWindow *window = frame.windowHandle();
        const QPoint at = f.txtCod->mapTo(&frame, f.txtCod->rect().center());
        const auto send = [&] {
            if (input == "click")
                clickOn(f.txtCod);
            else if (input == "double click")
                QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
            else if (input == "key")
                typeText(f.txtCod, "x");
            else if (input == "window key")
                QTest::keyClick(window, Qt::Key_X);
            else if (input == "shortcut")
                QTest::keyClick(window, Qt::Key_F12, Qt::ControlModifier);
            else if (input == "wheel") {
                QWheelEvent wheel(at, frame.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window, &wheel);
            }
        };

        frame.setEnabled(false);
        QVERIFY(!frame.Enabled());
        QVERIFY(frame.isEnabled() && frame.mdiArea()->isEnabled() && f.txtCod->isEnabled());
        QVERIFY(f.txtCod->hasFocus());
        send();
        QCOMPARE(reached, 0);
        QCOMPARE(seen.events, 0);
        QCOMPARE(f.txtCod->Text(), QString());
        if (bringsOutside)
            QTRY_COMPARE(QApplication::activeWindow(), &outside);
        QVERIFY(showActive(&outside));
        typeText(edit, "abc");
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        frame.setEnabled(true);
        QCOMPARE(f.ActiveControl(), f.txtCod.data());
        QVERIFY(showActive(&frame));
        QTRY_VERIFY(f.txtCod->hasFocus());
        send();
        QVERIFY(reached > 0 || seen.events > 0);
        QCOMPARE(focusEvents, 0);
        f.Unload();
    }

    // A lookup's pick may ask something in a message box and close the lookup at once: the box
    // hands the activation back to the lookup, which goes before that activation is heard. The
    // frame is active afterwards all the same; on a bare X server no window was, and the screen's
    // controls heard no GotFocus (no focus colour) until the next outside window came and went.
    void activationBackAfterBoxAndOutsideWindowClosing() {
        FereastraMdi frame;
        frame.resize(800, 600);
        Fisa f;
        f.Load();
        QVERIFY(showActive(&frame));
        Fereastra outside(&frame);
        QVERIFY(showActive(&outside));
        {
            QDialog box(&frame);
            QTimer::singleShot(0, &box, [&box] {
                (void)QTest::qWaitForWindowActive(&box);
                box.accept();
            });
            box.exec();
        }
        outside.activateWindow();
        outside.close();
        QTRY_COMPARE(QApplication::activeWindow(), &frame);
        int got = 0;
        QObject::connect(f.txt(1), &TextBox::GotFocus, &frame, [&got] { ++got; });
        f.txt(1)->SetFocus();
        QTRY_COMPARE(got, 1);
        f.Unload();
    }

    // A focus given by code while the frame is disabled is undone, as on a disabled control: no
    // LostFocus/GotFocus, and enabled again the focus is where it was. When that control's
    // screen is no longer in front, no control has the focus until code gives it one, which
    // takes it from the old control.
    void focusByCodeWhileFrameDisabled() {
        FereastraMdi frame;
        frame.resize(800, 600);
        Fisa f;
        f.Load();
        QVERIFY(showActive(&frame));
        QVERIFY(focusOn(f.txtCod));
        QStringList events;
        Fisa g(QStringLiteral("Alta"));
        const auto log = [&](TextBox *box, const QString &name) {
            QObject::connect(box, &TextBox::GotFocus, &frame, [&events, name] { events << "Got " + name; });
            QObject::connect(box, &TextBox::LostFocus, &frame, [&events, name] { events << "Lost " + name; });
        };
        log(f.txtCod, "f");
        log(f.txt(1), "f1");

        frame.setEnabled(false);
        f.txt(1)->SetFocus();
        frame.setEnabled(true);
        QVERIFY(f.txtCod->hasFocus());
        QCOMPARE(f.ActiveControl(), f.txtCod.data());
        QCOMPARE(events, QStringList());

        frame.setEnabled(false);
        f.Hide();
        g.Load();   // in front, its area giving the focus to its first control
        log(g.txtCod, "g");
        frame.setEnabled(true);
        QCOMPARE(frame.focusWidget(), nullptr);
        QCOMPARE(events, QStringList());
        g.txtCod->SetFocus();
        QTRY_VERIFY(g.txtCod->hasFocus());
        QCOMPARE(events, QStringList({"Lost f", "Got g"}));
        g.Unload();
        f.Unload();
    }

    // A screen opens with a control focused: its first control in tab order that can take the
    // focus, also when the screen hid or disabled the first one while loading.
    void opensWithAControlFocused_data() {
        QTest::addColumn<QString>("inLoad");
        QTest::addColumn<int>("focused");   // -2 cmb, -1 txtCod, else the index in txt
        QTest::addRow("first control") << "" << -1;
        QTest::addRow("first control hidden") << "hide" << 0;
        QTest::addRow("first control disabled") << "disable" << 0;
        QTest::addRow("closed list") << "list" << -2;
        // On a black screen the control focused at load shows the screen's focus colour, as if
        // the user had tabbed there; the light boxes the screen left take the form's black.
        QTest::addRow("black, first control") << "" << -1;
        QTest::addRow("black, closed list") << "list" << -2;
        QTest::addRow("black, SetFocus while loading") << "SetFocus" << 1;
    }
    void opensWithAControlFocused() {
        QFETCH(QString, inLoad);
        QFETCH(int, focused);
        const bool neagra = QByteArray(QTest::currentDataTag()).startsWith("black");
        FereastraMdi frame;
        frame.resize(800, 600);
        QVERIFY(showActive(&frame));
        Deschisa f;
        f.inLoad = inLoad;
        f.neagra = neagra;
        f.Load();
        // What the controls' making left to delete later goes before the user types.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *expected = focused == -2 ? static_cast<QWidget *>(f.cmb)
                            : focused < 0 ? static_cast<QWidget *>(f.txtCod)
                                          : f.txt(focused);
        QCOMPARE(QApplication::focusWidget(), expected);
        if (neagra) {
            const quint32 fundal = focused == -2 ? f.cmb->BackColor() : static_cast<TextBox *>(expected)->BackColor();
            QCOMPARE(fundal, 0x404040u);
            QCOMPARE(f.txt(2)->BackColor(), 0u);
        }
        f.Unload();
    }

    // A date picker on a black screen is a box like the others: black with its date in green,
    // also while a card keeps it closed to edits (it was white, its date grey when closed).
    void blackScreenWritesItsDatesGreenOnBlack_data() {
        QTest::addColumn<bool>("inchisa");
        QTest::addRow("open") << false;
        QTest::addRow("closed") << true;
    }
    void blackScreenWritesItsDatesGreenOnBlack() {
        QFETCH(bool, inchisa);
        CuData f;
        f.inchisa = inchisa;
        f.Load();
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(f.host()));
        const QPalette::ColorGroup grup = inchisa ? QPalette::Disabled : QPalette::Active;
        QCOMPARE(f.data->palette().color(grup, QPalette::Base), QColor(Qt::black));
        QCOMPARE(f.data->palette().color(grup, QPalette::Text), QColor(0, 255, 0));
        // What the screen shows: the box's ground, left of its date.
        const QImage imagine = f.data->grab().toImage();
        QVERIFY(imagine.pixelColor(3, imagine.height() / 2).lightnessF() < 0.3);
        // A month calendar paints its own light face: its days keep a dark ink on it, where the
        // form's green on that white could hardly be read.
        const QPalette calendar = f.calendar->palette();
        QVERIFY(calendar.color(QPalette::Base).lightnessF() > 0.7);
        QVERIFY2(calendar.color(QPalette::Text).lightnessF() < 0.5,
                 qPrintable(calendar.color(QPalette::Text).name()));
        f.Unload();
    }

    void formsOfADestroyedFrameAreUnloaded() {
        Fisa f;
        {
            FereastraMdi frame;
            f.Load();
            QVERIFY(f.host()->window() == &frame);
        }
        QVERIFY(!f.isLoaded());
        QVERIFY(Forma::loadedForms().isEmpty());
    }

    void vizorHoldsEveryKey() {
        const QStringList keys = vizor().keys();
        QCOMPARE(keys.size(), 41);
        QCOMPARE(keys.first(), QString("printeaza"));
        for (const QString &key : keys)
            QVERIFY2(!vizor().ListImages(key).isNull(), qPrintable(key));
        QTest::ignoreMessage(QtWarningMsg, "vizor: no picture with the key \"Printeaza\"");
        QVERIFY(vizor().ListImages("Printeaza").isNull());   // keys are exact
    }

    void msgBoxAndEnd() {
        QCoreApplication::setApplicationName("Velmora");
        FakeMsgBox box;
        QCOMPARE(MsgBox("Sistemul a detectat o erorare! Restartati aplicatia!", 16, "Eroare"), 1);
        QCOMPARE(MsgBox("ce eroare??"), 1);
        QCOMPARE(box.calls().size(), 2);
        QCOMPARE(box.calls()[0].style, 16);
        QCOMPARE(box.last().title, QString("Velmora"));

        platform::os::FakeOs os;
        QVERIFY_THROWS_EXCEPTION(platform::os::ProgramEnded, End());
        QCOMPARE(os.endProgramCalls(), 1);
    }

    void twipsAndColours() {
        platform::os::FakeOs os;
        os.setScreenMetrics({28800, 16200, 15, 15});
        QCOMPARE(twipsToPixelsX(1440), 96);
        QCOMPARE(twipsToPixels(614, 3058, 1830, 2340), QRect(41, 204, 122, 156));
        QCOMPARE(fromVbColor(0xFF), QColor(255, 0, 0));
        QCOMPARE(fromVbColor(0xC000), QColor(0, 192, 0));
        QCOMPARE(fromVbColor(0x404040), QColor(64, 64, 64));
        QCOMPARE(toVbColor(QColor(0, 255, 0)), 65280u);
        QCOMPARE(RGB(64, 64, 64), 0x404040u);
    }
};

QTEST_MAIN(TstForma)
#include "tst_forma.moc"
