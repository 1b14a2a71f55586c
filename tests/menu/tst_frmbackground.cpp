// The menu screen on a screen 15360 twips wide: the row of sections and the columns of options
// placed in twips, the keyboard walk through the columns, the mouse on sections and options,
// the quit question on Escape, the stock calculation caption, and F2's utilities window.
#include "menutestsupport.h"

#include "platform/components/componentfactory.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"

#include <QLineEdit>
#include <QPointer>

using namespace menutest;
namespace vbKey = platform::forms::vbKey;

namespace {

// Stands in for the utilities window: records its opening and leaves when the test says.
class FereastraInstrumenteFalsa : public QObject {
    Q_OBJECT
public:
    static inline QList<QVariantList> deschideri;
    Q_INVOKABLE void Deschide(platform::db::Legatura *conn, const QDate &data, int an, int idSocietate) {
        deschideri.append({QVariant::fromValue<void *>(conn), data, an, idSocietate});
    }
Q_SIGNALS:
    void Iesire();
};

QList<double> lefts() {
    QList<double> out;
    for (int i = 0; i < 6; ++i)
        out << (*meniu().cmd)(i)->Left();
    return out;
}

}  // namespace

class TstFrmBackground : public QObject {
    Q_OBJECT

    std::unique_ptr<Mediu> mediu;

    // Column of options from index `de` to `la`: their Tops, and their common Left and Width.
    QList<double> tops(int de, int la) {
        QList<double> out;
        for (int i = de; i <= la; ++i)
            out << optiune(i)->Top();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { mediu = std::make_unique<Mediu>(); }
    void cleanupTestCase() { mediu.reset(); }
    void init() { mediu->arataMeniul(); }

    // Seven equal gaps of 614 twips on a form 80 twips narrower than the screen; the labels
    // centred under their buttons with the two-line label's bottom on the buttons' bottom edge;
    // the main window black while the menu is loaded and dark grey after.
    void sectionRowLayout() {
        QCOMPARE(meniu().Width(), 15280.0);
        QCOMPARE(meniu().Height(), 11520 - 2340 / 1.7);
        QCOMPARE(lefts(), (QList<double>{614, 3058, 5502, 7946, 10390, 12834}));
        for (int i = 0; i < 6; ++i) {
            auto *e = meniu().eticheta(i);
            QCOMPARE(e->Left(), (*meniu().cmd)(i)->Left() + (1830 - e->Width()) / 2);
            QCOMPARE(e->Top(), 315 + 2340 - 615.0);
        }
        QCOMPARE(meniu().eticheta(3)->Caption(), QStringLiteral("Operatiuni Speciale"));
        QCOMPARE(main().BackColor(), 0x000000u);
        QVERIFY(!meniu().frmAsteapta->isVisibleTo(meniu().host()));
        QCOMPARE(meniu().Label5->Caption(), QStringLiteral("Recalculez Stocurile. Asteptati Va Rog ..."));
        QCOMPARE(coduriIncarcate(), QStringList{"-"});
        meniu().Unload();
        QCOMPARE(main().BackColor(), 0x404040u);
    }

    // The first level under its button with rows overlapping ever more; a submenu 5 twips below
    // its parent, right of it; the third levels of "Gestiune" at their fixed anchors; the
    // utilities 1500 twips left of their button; "Operatiuni Speciale" opening to the left.
    void columnPlacement() {
        deschideSectiunea(1);
        QCOMPARE(tops(1, 6), (QList<double>{2655, 3005, 3345, 3675, 3995, 4305}));
        QCOMPARE(optiune(1)->Left(), 3058.0);
        QCOMPARE(optiune(6)->Left(), 3058.0);
        QCOMPARE(optiune(1)->Width(), 3500.0);
        QCOMPARE(optiune(1)->Height(), 360.0);

        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Return);   // 13
        QCOMPARE(tops(7, 12), (QList<double>{3350, 3700, 4040, 4370, 4690, 5000}));
        QCOMPARE(optiune(7)->Left(), 3058.0 + 3500);
        QCOMPARE(optiune(7)->Width(), 2000.0);

        apasa(vbKey::Down);
        apasa(vbKey::Return);   // 132
        QCOMPARE(optiune(13)->Tag(), QStringLiteral("1321"));
        QCOMPARE(optiune(13)->Top(), 3675.0);                       // the Top of element 4
        QCOMPARE(optiune(13)->Top(), optiune(8)->Top() - 25);
        QCOMPARE(optiune(13)->Left(), (*meniu().cmd)(1)->Left() + 5500);

        apasa(vbKey::Escape);
        apasa(vbKey::Escape);
        apasa(vbKey::Escape);
        QCOMPARE(focus(), QStringLiteral("cmd(1)"));
        apasa(vbKey::Right);
        apasa(vbKey::Right);
        apasa(vbKey::Right);
        apasa(vbKey::Right);
        QCOMPARE(focus(), QStringLiteral("cmd(5)"));
        apasa(vbKey::Down);
        QCOMPARE(coduriIncarcate(), (QStringList{"51", "52"}));
        QCOMPARE(optiune(1)->Left(), 12834.0 - 1500);
        QCOMPARE(optiune(1)->Width(), 3400.0);

        apasa(vbKey::Escape);
        apasa(vbKey::Left);
        apasa(vbKey::Left);
        apasa(vbKey::Down);     // section 3
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Right);    // 33, left of its parent
        QCOMPARE(optiune(6)->Tag(), QStringLiteral("331"));
        QCOMPARE(optiune(6)->Left(), 7946.0 - 3400);
        QCOMPARE(optiune(6)->Top(), optiune(3)->Top() + 5);
    }

    // Every section button shows its picture when the menu comes up, and again when it comes
    // back after a screen opened from any section took its place.
    void sectionPicturesComeBack() {
        const auto fara = [] {
            QList<int> out;
            for (int i = 0; i < 6; ++i)
                if ((*meniu().cmd)(i)->Picture().isNull())
                    out << i;
            return out;
        };
        QCOMPARE(fara(), QList<int>{});
        for (int sectiune = 0; sectiune < 6; ++sectiune) {
            deschideSectiunea(sectiune);
            meniu().Unload();   // as an option opening a screen does
            // The screen has the focus while the menu comes back behind it, before it goes.
            QLineEdit ecran;
            ecran.show();
            ecran.activateWindow();
            ecran.setFocus();
            QTRY_VERIFY(ecran.hasFocus());
            meniu().Load();
            QVERIFY2(fara().isEmpty(), qPrintable(QStringLiteral("after section %1").arg(sectiune)));
            ecran.hide();
            QVERIFY(platform::forms::showActive(&main()));
        }
    }

    // Keys on the options, from section 1 opened with Down on its button (focus on 11).
    void keyboardWalk_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("highlighted");
        const QStringList prim{"11", "12", "13", "14", "15", "16"};
        const int D = vbKey::Down, U = vbKey::Up, R = vbKey::Right, L = vbKey::Left, E = vbKey::Return,
                  X = vbKey::Escape;
        QTest::newRow("down steps") << QList<int>{D} << prim << "12" << QStringList{"12"};
        QTest::newRow("up on the first selects the last") << QList<int>{U} << prim << "16" << QStringList{"16"};
        QTest::newRow("down on the last selects the first") << QList<int>{U, D} << prim << "11" << QStringList{"11"};
        QTest::newRow("right on a leaf does nothing")
            << QList<int>{R, R} << prim + QStringList{"111", "112", "113"} << "111" << QStringList{"11", "111"};
        QTest::newRow("enter opens a submenu on its first option")
            << QList<int>{D, D, E} << prim + QStringList{"131", "132", "133", "134", "135", "136"} << "131"
            << QStringList{"13", "131"};
        QTest::newRow("down wraps in a column of seven")
            << QList<int>{D, D, R, D, D, R, U, D} << prim + QStringList{"131", "132", "133", "134", "135", "136"} +
                                                        QStringList{"1331", "1332", "1333", "1334", "1335", "1336", "1337"}
            << "1331" << QStringList{"13", "133", "1331"};
        QTest::newRow("escape on 1321 closes only the column of 132")
            << QList<int>{D, D, R, D, R, X} << prim + QStringList{"131", "132", "133", "134", "135", "136"} << "132"
            << QStringList{"13", "132"};
        QTest::newRow("left closes one level too")
            << QList<int>{D, D, R, L} << prim << "13" << QStringList{"13"};
        QTest::newRow("escape on the first level closes everything")
            << QList<int>{D, X} << QStringList{"-"} << "cmd(1)" << QStringList{};
    }
    void keyboardWalk() {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, loaded);
        QFETCH(QString, focused);
        QFETCH(QStringList, highlighted);
        deschideSectiunea(1);
        QCOMPARE(focus(), QStringLiteral("11"));
        QCOMPARE(evidentiate(), QStringList{"11"});
        for (int k : keys)
            apasa(k);
        QCOMPARE(coduriIncarcate(), loaded);
        QCOMPARE(focus(), focused);
        QCOMPARE(evidentiate(), highlighted);
        QCOMPARE(meniu().eticheta(1)->ForeColor(), 0xFFu);   // the section stays highlighted
    }

    // A click opens 13's column and keeps the focus on 13; Down moves to 14 leaving that column;
    // Right on 14 replaces it with 14's, which takes the indices 7 to 11. A click on the section
    // row rebuilds another section; a press on the free area closes the options.
    void mouseOnOptionsAndSections() {
        deschideSectiunea(1);
        platform::forms::clickOn(optiune(3));
        QCOMPARE(focus(), QStringLiteral("13"));
        QCOMPARE(coduriIncarcate().mid(6), (QStringList{"131", "132", "133", "134", "135", "136"}));
        apasa(vbKey::Down);
        QCOMPARE(coduriIncarcate().size(), 12);
        apasa(vbKey::Right);
        QCOMPARE(coduriIncarcate().mid(6), (QStringList{"141", "142", "143", "144", "145"}));
        QCOMPARE(meniu().IndexOptiune("141"), 7);
        QCOMPARE(meniu().IndexOptiune("145"), 11);
        QCOMPARE(focus(), QStringLiteral("141"));

        // A leaf clicked is run, and forgotten by the pointer.
        meniu().UltimaOptiuneMouse = 4;
        platform::forms::clickOn(optiune(8));   // 142 opens a submenu
        QCOMPARE(meniu().UltimaOptiuneMouse, 8);
        QCOMPARE(coduriIncarcate().mid(11), (QStringList{"1421", "1422"}));

        platform::forms::clickOn((*meniu().cmd)(4));
        QCOMPARE(coduriIncarcate(), (QStringList{"41", "42", "43", "44", "45"}));
        QCOMPARE(evidentiate(), QStringList{"41"});
        QCOMPARE(meniu().eticheta(4)->ForeColor(), 0xFFu);
        QCOMPARE(meniu().eticheta(1)->ForeColor(), 0xC000u);
        QCOMPARE(focus(), QStringLiteral("cmd(4)"));

        QTest::mouseClick(meniu().host(), Qt::LeftButton, {}, QPoint(5, meniu().host()->height() - 5));
        QCOMPARE(coduriIncarcate(), QStringList{"-"});
        QCOMPARE(meniu().eticheta(4)->ForeColor(), 0xFFu);
    }

    // The pointer selects and never opens: over another option of a level it closes a submenu
    // opened from that level; over the option it last handled it does nothing, even after the
    // menu was closed and opened again. Over the sections it moves highlight and focus only
    // while no options are shown.
    void pointerMoves() {
        auto peste = [](int i) { Q_EMIT meniu().mnuOptiune->MouseMove(i, 0, 0, 0, 0); };
        deschideSectiunea(1);
        platform::forms::clickOn(optiune(3));
        QCOMPARE(coduriIncarcate().size(), 12);
        peste(3);
        QCOMPARE(coduriIncarcate().size(), 12);
        peste(4);
        QCOMPARE(coduriIncarcate(), (QStringList{"11", "12", "13", "14", "15", "16"}));
        QCOMPARE(evidentiate(), QStringList{"14"});
        QCOMPARE(focus(), QStringLiteral("14"));
        QCOMPARE(meniu().UltimaOptiuneMouse, 4);

        apasa(vbKey::Escape);
        Q_EMIT meniu().cmd->MouseMove(3, 0, 0, 0, 0);
        QCOMPARE(focus(), QStringLiteral("cmd(3)"));
        QCOMPARE(meniu().eticheta(3)->ForeColor(), 0xFFu);
        deschideSectiunea(1);
        Q_EMIT meniu().cmd->MouseMove(3, 0, 0, 0, 0);
        QCOMPARE(focus(), QStringLiteral("11"));
        QCOMPARE(meniu().eticheta(1)->ForeColor(), 0xFFu);
        peste(4);
        QCOMPARE(evidentiate(), QStringList{"11"});
        peste(5);
        QCOMPARE(evidentiate(), QStringList{"15"});
        QCOMPARE(focus(), QStringLiteral("15"));
    }

    // Left on the first button and Right on the last only park the pointer.
    void sectionArrowsAtTheEnds() {
        (*meniu().cmd)(0)->SetFocus();
        QTRY_COMPARE(focus(), QStringLiteral("cmd(0)"));
        const auto inainte = mediu->os->cursorPositions().size();
        apasa(vbKey::Left);
        QCOMPARE(focus(), QStringLiteral("cmd(0)"));
        QCOMPARE(mediu->os->cursorPositions().size(), inainte + 1);
        QCOMPARE(mediu->os->cursorPositions().last(), QPoint(0, 100));
        QCOMPARE(meniu().eticheta(0)->ForeColor(), 0xFFu);
        (*meniu().cmd)(4)->SetFocus();
        apasa(vbKey::Right);
        QCOMPARE(focus(), QStringLiteral("cmd(5)"));
        apasa(vbKey::Right);
        QCOMPARE(focus(), QStringLiteral("cmd(5)"));
        QCOMPARE(meniu().eticheta(5)->ForeColor(), 0xFFu);
        QCOMPARE(meniu().eticheta(4)->ForeColor(), 0xC000u);
    }

    // Escape on a section with no options asks; No goes back to the highlighted section, Yes
    // ends the program. With options open (the focus still on the button) Escape asks nothing.
    void quitQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << 7;
        QTest::newRow("Yes") << 6;
    }
    void quitQuestion() {
        QFETCH(int, answer);
        (*meniu().cmd)(2)->SetFocus();
        QTRY_COMPARE(focus(), QStringLiteral("cmd(2)"));
        mediu->mesaj->script(answer);
        apasa(vbKey::Escape);
        QCOMPARE(mediu->mesaj->calls().size(), 1);
        const auto m = mediu->mesaj->last();
        QCOMPARE(m.text, QStringLiteral("Sunteti sigur(a) ca vreti sa parasiti aplicatia ?"));
        QCOMPARE(m.icon, 32);
        QCOMPARE(m.buttons, 4);
        QCOMPARE(m.title, QStringLiteral("ALFA"));
        QCOMPARE(m.x, 0);
        QCOMPARE(m.y, 0);
        QCOMPARE(mediu->sfarsituri, answer == 6 ? 1 : 0);
        if (answer == 7) {
            QVERIFY(meniu().isLoaded());
            QCOMPARE(focus(), QStringLiteral("cmd(2)"));
        }
    }
    void escapeWithOptionsOpenAsksNothing() {
        platform::forms::clickOn((*meniu().cmd)(2));
        QCOMPARE(focus(), QStringLiteral("cmd(2)"));
        QCOMPARE(coduriIncarcate().size(), 9);
        apasa(vbKey::Escape);
        apasa(vbKey::Return);
        QCOMPARE(mediu->mesaj->calls().size(), 0);
        QCOMPARE(mediu->sfarsituri, 0);
        QCOMPARE(coduriIncarcate().size(), 9);
        QCOMPARE(focus(), QStringLiteral("cmd(2)"));
    }

    // The stock calculation option takes its caption from TipGestiune each time its column is
    // built, and runs whatever it reads.
    void stockCalculationCaption_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("text");
        QTest::newRow("CUMP") << "CUMP" << "Calcul C.M.P";
        QTest::newRow("fifo") << "fifo" << "";
        QTest::newRow("empty") << "" << "";
    }
    void stockCalculationCaption() {
        QFETCH(QString, tip);
        QFETCH(QString, text);
        mediu->arataMeniul(tip);
        deschideSectiunea(3);
        apasa(vbKey::Down);
        apasa(vbKey::Down);
        apasa(vbKey::Return);   // 33
        apasa(vbKey::Return);   // 331
        QCOMPARE(focus(), QStringLiteral("3311"));
        QCOMPARE(optiune(meniu().IndexOptiune("3311"))->Caption(), text);

        meniu().TipGestiune = QStringLiteral("LIFO");
        apasa(vbKey::Left);
        apasa(vbKey::Return);
        QCOMPARE(optiune(meniu().IndexOptiune("3311"))->Caption(), QStringLiteral("Calcul LIFO"));
    }

    // F2 with nothing to open does nothing; with the component at hand it opens it with the
    // connection and the session values, leaves the options as they are, and replaces the one
    // held at the next F2; its exit releases it.
    void utilitiesWindow() {
        auto &fabrica = platform::components::ComponentFactory::instance();
        const auto creatorulProgramului = fabrica.setCreator("FereastraInstrumente", {});
        deschideSectiunea(2);
        apasa(vbKey::F2);
        QVERIFY(main().fh.isNull());

        ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 31);
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().IdSocietate = 7;
        FereastraInstrumenteFalsa::deschideri.clear();
        fabrica.setCreator("FereastraInstrumente", [] { return new FereastraInstrumenteFalsa; });
        (*meniu().cmd)(2)->SetFocus();
        apasa(vbKey::F2);
        QCOMPARE(FereastraInstrumenteFalsa::deschideri.size(), 1);
        const QVariantList args = FereastraInstrumenteFalsa::deschideri[0];
        QCOMPARE(args[0].value<void *>(), static_cast<void *>(&main().Legatura()));
        QCOMPARE(args[1].toDate(), QDate(2009, 3, 31));
        QCOMPARE(args[2].toInt(), 2009);
        QCOMPARE(args[3].toInt(), 7);
        QCOMPARE(coduriIncarcate().size(), 9);
        QVERIFY(main().Enabled());

        QPointer<QObject> primul = main().fh.get();
        apasa(vbKey::F2);
        QCOMPARE(FereastraInstrumenteFalsa::deschideri.size(), 2);
        QVERIFY(main().fh.get() != primul.data());
        QTRY_VERIFY(primul.isNull());

        QPointer<QObject> alDoilea = main().fh.get();
        Q_EMIT static_cast<FereastraInstrumenteFalsa *>(alDoilea.data())->Iesire();
        QVERIFY(main().fh.isNull());
        QTRY_VERIFY(alDoilea.isNull());
        fabrica.setCreator("FereastraInstrumente", creatorulProgramului);
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstFrmBackground)
#include "tst_frmbackground.moc"
