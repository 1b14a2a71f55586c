// The outside components as windows: Escape closes them, Tab walks them as the eye reads, Enter
// presses the button, a refused row shows its field, texts show whole, and each opens over the
// main window and the screen that asks.
#include "componenteexternetestsupport.h"

class TestComponenteExterneFerestre : public QObject, private FixturaComponente {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void outsideWindowsCloseOnEscape();
    void tabWalksEachWindowAsItReads();
    void enterPressesTheButtonAndMovesOnFromAField();
    void aRefusedRowPutsTheFocusOnItsField_data();
    void aRefusedRowPutsTheFocusOnItsField();
    void accountTitleShowsWhole();
    void utilitiesWindowHintShowsWhole();
    void outsideWindowsOpenOverTheMainWindow();
    void outsideWindowsOpenOverTheScreenThatAsks();
    void settingsListShowsRowsAndTextsWhole();
};

// Escape leaves the outside windows of the menu from wherever the focus is in them, once, as
// their exit button does: with no window manager there is no other way back by keys.
void TestComponenteExterneFerestre::outsideWindowsCloseOnEscape()
{
    for (const char *unde : {"calendar", "calculator"}) {
        FereastraInstrumente f;
        QSignalSpy iesire(&f, &FereastraInstrumente::Iesire);
        f.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
        QWidget *focus = qstrcmp(unde, "calendar") == 0 ? static_cast<QWidget *>(f.calendar) : f.txtExpresie;
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY2(f.isHidden(), unde);
        QCOMPARE(iesire.count(), 1);
    }
    for (const bool dinGrila : {true, false}) {
        EditorSetari e;
        QSignalSpy iesire(&e, &EditorSetari::Iesire);
        e.Deschide(*l_, QStringLiteral("Casierii"), 1, 1);
        e.show();
        QTest::keyClick(dinGrila ? static_cast<QWidget *>(e.grila) : e.campuri.first(), Qt::Key_Escape);
        QVERIFY(e.isHidden());
        QCOMPARE(iesire.count(), 1);
    }
    EditorSabloane s;
    QSignalSpy sabloaneInchise(&s, &EditorSabloane::FaUnload);
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    s.show();
    QTest::keyClick(&s, Qt::Key_Escape);
    QVERIFY(s.isHidden());
    QCOMPARE(sabloaneInchise.count(), 1);
    ExecutorProceduri x;
    QSignalSpy executorInchis(&x, &ExecutorProceduri::Iesire);
    x.Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 2, 15), 1);
    x.show();
    QTest::keyClick(&x, Qt::Key_Escape);
    QVERIFY(x.isHidden());
    QCOMPARE(executorInchis.count(), 1);
    accounting::EditorPlanGeneral p;
    QSignalSpy faUnload(&p, &accounting::EditorPlanGeneral::FaUnload);
    p.Deschide(*l_, QDate(2009, 2, 15), false, 1, 1, QString(), QString(), QString(), QString(), QString(), false,
               QDate());
    p.show();
    p.txtTitlu->setText(QStringLiteral("Nescris"));
    QTest::keyClick(p.txtTitlu, Qt::Key_Escape);
    QVERIFY(p.isHidden());
    QCOMPARE(faUnload.count(), 1);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM zConta_Plan WHERE [Titlu Cont] = 'Nescris'")).toInt(), 0);
}

namespace {

QRect loc(QWidget *w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The widgets Tab visits in a shown window, from the one drawn first in reading order (top to
// bottom, left to right) around the whole chain.
QList<QWidget *> ordineaTab(QWidget &fereastra)
{
    const auto vizitat = [&](QWidget *w) {
        return w != &fereastra && w->window() == &fereastra && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
               && w->isEnabled() && !w->focusProxy();
    };
    QList<QWidget *> toate;
    for (QWidget *w = fereastra.nextInFocusChain(); w != &fereastra; w = w->nextInFocusChain())
        if (vizitat(w))
            toate << w;
    if (toate.isEmpty())
        return toate;
    const auto inainte = [&](QWidget *a, QWidget *b) {
        const QRect ra = loc(a), rb = loc(b);
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    };
    const auto primul = std::min_element(toate.begin(), toate.end(), inainte) - toate.begin();
    std::rotate(toate.begin(), toate.begin() + primul, toate.end());
    return toate;
}

QString descrie(QWidget *w)
{
    const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
    return QStringLiteral("%1 %2 (%3,%4 %5x%6)")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName())
        .arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
}

}  // namespace

// Tab walks every outside window as the eye reads it: each next field lies below the one left,
// or beside it to the right; never back up the window (the order the widgets were made in
// is not the order they are laid out in).
void TestComponenteExterneFerestre::tabWalksEachWindowAsItReads()
{
    std::vector<std::pair<const char *, std::unique_ptr<QWidget>>> ferestre;
    auto instrumente = std::make_unique<FereastraInstrumente>();
    instrumente->Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    ferestre.emplace_back("FereastraInstrumente", std::move(instrumente));
    auto executor = std::make_unique<ExecutorProceduri>();
    executor->Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 2, 15), 1);
    ferestre.emplace_back("ExecutorProceduri", std::move(executor));
    auto setari = std::make_unique<EditorSetari>();
    setari->Deschide(*l_, QStringLiteral("Casierii"), 1, 1);
    ferestre.emplace_back("EditorSetari", std::move(setari));
    auto sabloane = std::make_unique<EditorSabloane>();
    sabloane->Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    ferestre.emplace_back("EditorSabloane", std::move(sabloane));
    auto plan = std::make_unique<accounting::EditorPlanGeneral>();
    plan->Deschide(*l_, QDate(2009, 2, 15), false, 1, 1, QString(), QString(), QString(), QString(), QString(), false,
                   QDate());
    ferestre.emplace_back("EditorPlanGeneral", std::move(plan));
    ferestre.emplace_back("EditorAjustari", std::make_unique<EditorAjustari>());
    ferestre.emplace_back("EditorAbsente", std::make_unique<EditorAbsente>());
    ferestre.emplace_back("EditorDecontariDiverse", std::make_unique<EditorDecontariDiverse>());
    ferestre.emplace_back("EditorLucruBucata", std::make_unique<EditorLucruBucata>());
    ferestre.emplace_back("EditorOrdinLucru", std::make_unique<EditorOrdinLucru>());
    ferestre.emplace_back("EditorEtape", std::make_unique<EditorEtape>());
    ferestre.emplace_back("DialogCentre", std::make_unique<DialogCentre>());
    ferestre.emplace_back("SelectorCotatie", std::make_unique<SelectorCotatie>());
    for (auto &[nume, f] : ferestre) {
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const QList<QWidget *> ordine = ordineaTab(*f);
        QVERIFY2(!ordine.isEmpty(), nume);
        for (qsizetype i = 1; i < ordine.size(); ++i) {
            const QRect a = loc(ordine.at(i - 1)), b = loc(ordine.at(i));
            const bool dedesubt = b.top() >= a.bottom() - 2;
            const bool alaturi = b.top() < a.bottom() && b.bottom() > a.top() && b.left() >= a.right() - 2;
            QVERIFY2(dedesubt || alaturi, qPrintable(QStringLiteral("%1: %2 before %3").arg(QLatin1String(nume),
                                                     descrie(ordine.at(i - 1)), descrie(ordine.at(i)))));
        }
    }
    // The fields of the settings editor are made at each opening, after its buttons.
    auto *editorSetari = static_cast<EditorSetari *>(ferestre.at(2).second.get());
    QCOMPARE(ordineaTab(*editorSetari).indexOf(editorSetari->campuri.first()), 1);
}

// Enter works in the outside windows as in every screen: on a button it presses it (a button of
// a plain window took only the space bar, so Enter on the exit button left no window), in a
// field it moves on; Tab leaves the settings editor's grid for the fields below it.
void TestComponenteExterneFerestre::enterPressesTheButtonAndMovesOnFromAField()
{
    auto instrumente = std::make_unique<FereastraInstrumente>();
    instrumente->Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    auto executor = std::make_unique<ExecutorProceduri>();
    executor->Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 2, 15), 1);
    auto setari = std::make_unique<EditorSetari>();
    setari->Deschide(*l_, QStringLiteral("Casierii"), 1, 1);
    auto plan = std::make_unique<accounting::EditorPlanGeneral>();
    plan->Deschide(*l_, QDate(2009, 2, 15), false, 1, 1, QString(), QString(), QString(), QString(), QString(), false,
                   QDate());
    auto absente = std::make_unique<EditorAbsente>();
    auto decontari = std::make_unique<EditorDecontariDiverse>();
    struct Caz {
        const char *nume;
        QWidget *fereastra;
        QPushButton *iesire;
    };
    const Caz cazuri[] = {
        {"FereastraInstrumente", instrumente.get(), instrumente->cmdInchide},
        {"ExecutorProceduri", executor.get(), executor->cmdIesire},
        {"EditorSetari", setari.get(), setari->cmdIesire},
        {"EditorPlanGeneral", plan.get(), plan->cmdRenunta},
        {"EditorAbsente", absente.get(), absente->cmdIesire},
        {"EditorDecontariDiverse", decontari.get(), decontari->cmdIesire},
    };
    for (const Caz &c : cazuri) {
        c.fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.fereastra));
        c.iesire->setFocus();
        QTest::keyClick(c.iesire, Qt::Key_Return);
        QVERIFY2(c.fereastra->isHidden(), c.nume);
    }

    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Casierii"), 1, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.grila->setFocus();
    QTest::keyClick(e.grila, Qt::Key_Tab);
    QCOMPARE(e.focusWidget(), e.campuri.at(0));
    QTest::keyClick(e.campuri.at(0), Qt::Key_Return);
    QCOMPARE(e.focusWidget(), e.campuri.at(1));
    e.grila->setFocus();
    QTest::keyClick(e.grila, Qt::Key_Return);
    QCOMPARE(e.focusWidget(), e.campuri.at(0));
    QVERIFY(e.isVisible());

    // The calculator answers Enter itself and keeps the expression to be corrected.
    FereastraInstrumente f;
    f.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.txtExpresie->setFocus();
    QTest::keyClicks(f.txtExpresie, QStringLiteral("2*3"));
    QTest::keyClick(f.txtExpresie, Qt::Key_Return);
    QCOMPARE(f.lblRezultat->text(), QStringLiteral("= 6.00"));
    QCOMPARE(f.focusWidget(), f.txtExpresie);
}

// Adauga pressed by its Alt key with a field the row cannot hold: the field named by the
// message takes the focus with its text selected, so what the user types next replaces it.
void TestComponenteExterneFerestre::aRefusedRowPutsTheFocusOnItsField_data()
{
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<int>("camp");
    QTest::newRow("a key already listed") << QStringList{"19", "Dubla", ""} << 0;
    QTest::newRow("a rate not numeric") << QStringList{"x", "Text", ""} << 0;
    QTest::newRow("an account longer than its column") << QStringList{"5", "Redusa", QString(60, QLatin1Char('4'))} << 2;
}

void TestComponenteExterneFerestre::aRefusedRowPutsTheFocusOnItsField()
{
    QFETCH(QStringList, valori);
    QFETCH(int, camp);
    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    QVERIFY(e.Adauga({QStringLiteral("19"), QStringLiteral("Normala"), QString()}));
    QVERIFY(QTest::qWaitForWindowActive(&e));
    for (int i = 0; i < valori.size(); ++i)
        e.campuri.at(i)->setText(valori.at(i));
    e.grila->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!e.mesaj().isEmpty());
    QCOMPARE(QApplication::focusWidget(), e.campuri.at(camp));
    QCOMPARE(e.campuri.at(camp)->selectedText(), valori.at(camp));
    QCOMPARE(e.NumarRanduri(), 1);
}

// The chart-of-accounts editor opens wide enough to show a long account title whole.
void TestComponenteExterneFerestre::accountTitleShowsWhole()
{
    const QString titlu = QStringLiteral("Cheltuieli de exploatare privind amortizarea imobilizarilor");
    accounting::EditorPlanGeneral p;
    p.Deschide(*l_, QDate(2009, 2, 15), true, 1, 1, QStringLiteral("6"), QStringLiteral("68"), QStringLiteral("6811"),
               titlu, QString(), false, QDate(2009, 1, 1));
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY2(p.txtTitlu->contentsRect().width() > p.txtTitlu->fontMetrics().horizontalAdvance(titlu),
             qPrintable(QString::number(p.txtTitlu->width())));
}

// The new currency's box shows its whole hint of what to type.
void TestComponenteExterneFerestre::utilitiesWindowHintShowsWhole()
{
    FereastraInstrumente f;
    f.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int hint = f.txtValuta->fontMetrics().horizontalAdvance(f.txtValuta->placeholderText());
    QVERIFY2(f.txtValuta->contentsRect().width() > hint, qPrintable(QString::number(f.txtValuta->width())));
}

// An outside window opens over the middle of the main window, whole on the screen, not where a
// window manager would put it (a corner of the screen, over the fields of the screen that asked).
void TestComponenteExterneFerestre::outsideWindowsOpenOverTheMainWindow()
{
    platform::forms::FereastraMdi cadru;
    cadru.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cadru));
    // A frame off the screen's middle, with room around its own middle for every window.
    const QRect ecran = cadru.screen()->availableGeometry();
    cadru.setGeometry(QRect(ecran.topLeft() + QPoint(ecran.width() / 8, ecran.height() / 6), ecran.size() * 3 / 4));
    const auto verifica = [&](QWidget &fereastra) {
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QRect loc = fereastra.frameGeometry();
        QVERIFY2(ecran.contains(loc), qPrintable(fereastra.objectName()));
        // Centred on the frame, give or take the window's own frame (unknown before it shows).
        const QPoint abatere = loc.center() - cadru.frameGeometry().center();
        QVERIFY2(abatere.manhattanLength() <= 12,
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(fereastra.objectName()).arg(loc.x()).arg(loc.y())));
    };
    FereastraInstrumente instrumente;
    instrumente.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    verifica(instrumente);
    EditorSetari setari;
    setari.Deschide(*l_, QStringLiteral("Banci"), 1, 1);
    verifica(setari);
    ExecutorProceduri executor;
    executor.Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 2, 15), 1);
    verifica(executor);
}

namespace {
// A screen laid out for a small screen: on a large main window its fields take the top left part.
class EcranMic : public platform::forms::Forma {
public:
    EcranMic() : Forma(QStringLiteral("EcranMic")) {}

protected:
    void createControls(QWidget *host) override {
        auto *camp = new QLineEdit(host);
        camp->setObjectName(QStringLiteral("txtCamp"));
        camp->setGeometry(40, 40, 480, 420);
    }
};
}  // namespace

// On a main window larger than the screen in front needs, an outside window and a message box
// open over that screen's fields, not over the empty middle of the main window far from them.
void TestComponenteExterneFerestre::outsideWindowsOpenOverTheScreenThatAsks()
{
    platform::forms::FereastraMdi cadru;
    const QRect ecran = cadru.screen()->availableGeometry();
    cadru.setGeometry(ecran);
    cadru.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cadru));
    EcranMic mic;
    mic.Show();
    QWidget *camp = mic.host()->findChild<QWidget *>(QStringLiteral("txtCamp"));
    QVERIFY(camp && camp->isVisible());
    const QPoint mijloc = QRect(camp->mapToGlobal(QPoint()), camp->size()).center();
    QVERIFY((mijloc - cadru.frameGeometry().center()).manhattanLength() > 100);
    const auto abatere = [&](const QWidget &fereastra) {
        return QStringLiteral("%1 centred at %2,%3, the fields at %4,%5")
            .arg(fereastra.objectName()).arg(fereastra.frameGeometry().center().x())
            .arg(fereastra.frameGeometry().center().y()).arg(mijloc.x()).arg(mijloc.y());
    };

    SelectorCotatie selector;
    selector.setObjectName(QStringLiteral("SelectorCotatie"));
    selector.Deschide(*l_, QStringLiteral("EUR"), QDate(2009, 2, 15));
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QVERIFY2(ecran.contains(selector.frameGeometry()), qPrintable(abatere(selector)));
    QVERIFY2((selector.frameGeometry().center() - mijloc).manhattanLength() <= 12, qPrintable(abatere(selector)));
    selector.close();

    QRect cutie;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        cutie = box->frameGeometry();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    CutieMesaj mesaj;
    mesaj.setFrame(&cadru);
    mesaj.Arata(QStringLiteral("Doriti doar vizualizarea documentului?"), 32, 4, QStringLiteral("Vizualizare"), 0, 0);
    QVERIFY2((cutie.center() - mijloc).manhattanLength() <= 12,
             qPrintable(QStringLiteral("box at %1,%2").arg(cutie.center().x()).arg(cutie.center().y())));
    mic.Unload();
}

// The settings editor of a list of many columns keeps room for several rows above its fields,
// and each column shows its texts whole.
void TestComponenteExterneFerestre::settingsListShowsRowsAndTextsWhole()
{
    const QString descriere = QStringLiteral("Facturi fiscale cu chitanta pentru magazin");
    {
        EditorSetari adauga;
        adauga.Deschide(*l_, QStringLiteral("Documente de iesire"), 1, 1);
        QVERIFY2(adauga.Adauga({QString(), descriere, QStringLiteral("ZZ"), QStringLiteral("F"), 1, 999,
                                QStringLiteral("A4"), QStringLiteral("Normal"), 0, 2}),
                 qPrintable(adauga.mesaj()));
    }
    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Documente de iesire"), 1, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    const int rand = e.grila->verticalHeader()->defaultSectionSize();
    QVERIFY2(e.grila->viewport()->height() >= 6 * rand, qPrintable(QString::number(e.grila->viewport()->height())));
    const int r = e.IndexRand(e.Rand(e.NumarRanduri() - 1).value(0));
    QCOMPARE(e.grila->item(r, 1)->text(), descriere);
    QVERIFY(e.grila->columnWidth(1) > e.grila->fontMetrics().horizontalAdvance(descriere));
}

QTEST_MAIN(TestComponenteExterneFerestre)
#include "tst_componenteexterne_ferestre.moc"
