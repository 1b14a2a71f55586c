// The master-data list window: its set-up per kind, the filters (every one a bound value), the
// asynchronous query with its wait frame and cancel, the column layout, and the delete through
// the server's Sterge.
#include "masterdatatestsupport.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"


#include <QApplication>
#include <QScreen>
#include <QTest>

using platform::components::CutieMesaj;
using platform::controls::ListGridDriver;

class TestAaGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void loadsEmptyWithItsCaptions_data();
    void loadsEmptyWithItsCaptions();
    void blankFiltersAndTheToggle_data();
    void blankFiltersAndTheToggle();
    void agentCodeBoxAndRefusedKeys();
    void keysMoveTheFocus_data();
    void keysMoveTheFocus();
    void altOFilters_data();
    void altOFilters();
    void toggleInkIsItsStateOnly_data();
    void toggleInkIsItsStateOnly();
    void chartOfAccountsAndWidths();
    void noRowsAndCancel();
    void anEmptyListLeavesNoOldRowsOnScreen();
    void deleteThroughSterge();
    void sortingAndLeaving();
    void chartOfAccountsEditor();

private:
    aaGrid &deschide(int tip);
    QStringList filtreaza(int coloana);
    aaGrid &grid() { return platform::forms::instance<aaGrid>(); }
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestAaGrid::initTestCase() { mediu_ = std::make_unique<masterdatatest::Mediu>(); }

void TestAaGrid::cleanup()
{
    mediu_->client->legatura().deliverCompletions();
    grid().Unload();
    mesaj().clear();
    aMdiAlba::instance().CeAsincron = 0;
}

aaGrid &TestAaGrid::deschide(int tip)
{
    shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), tip}});
    return grid();
}

// Presses Ok, lets the query complete, and gives one column as shown.
QStringList TestAaGrid::filtreaza(int coloana)
{
    grid().cmdFiltreaza_Click();
    mediu_->client->legatura().deliverCompletions();
    if (grid().Grid->isHidden())
        return {};
    return ListGridDriver(*grid().Grid).columnAsShown(coloana);
}

void TestAaGrid::loadsEmptyWithItsCaptions_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("label0");
    QTest::newRow("1") << 1 << "Agenti" << "Adauga Agenti Inactivi in Lista" << "Cod Agent";
    QTest::newRow("2") << 2 << "Produse" << "Adauga Stocuri Inactivi in Lista" << "Cod Produs";
    QTest::newRow("5") << 5 << "Conturi" << "Adauga Conturi Inactive in Lista" << "Cont";
    QTest::newRow("7") << 7 << "Mijloace Fixe" << "Adauga MF Casate in Lista" << "Cod:";
    QTest::newRow("8") << 8 << "Angajati Firma" << "Adauga Angajati Inactivi in Lista" << "Marca:";
}

void TestAaGrid::loadsEmptyWithItsCaptions()
{
    QFETCH(int, tip);
    QFETCH(QString, caption);
    QFETCH(QString, toggle);
    QFETCH(QString, label0);
    aaGrid &g = deschide(tip);
    QCOMPARE(g.Caption(), caption);
    QCOMPARE(g.cmdInactiv->Caption(), toggle);
    QCOMPARE((*g.lbl)(0)->Caption(), label0);
    QVERIFY(g.Grid->isHidden());
    QCOMPARE(g.cmdInactiv->ForeColor(), 65280u);
    // No query at load.
    QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
    QCOMPARE(g.lista()->State(), platform::db::adStateClosed);
    QVERIFY(mesaj().calls().isEmpty());
}

// Blank filters list every active record in the kind's order, NULL columns included; the
// toggle adds the inactive ones.
void TestAaGrid::blankFiltersAndTheToggle_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<QStringList>("activi");
    QTest::addColumn<QStringList>("toti");
    QTest::newRow("agents by name") << 1 << 2 << QStringList{"Ana", "Mihai", "Zeta"}
                                    << QStringList{"Ana", "Beta", "Mihai", "Zeta"};
    QTest::newRow("products by code") << 2 << 1 << QStringList{"P1", "P2"} << QStringList{"K1", "P1", "P2"};
}

void TestAaGrid::blankFiltersAndTheToggle()
{
    QFETCH(int, tip);
    QFETCH(int, coloana);
    QFETCH(QStringList, activi);
    QFETCH(QStringList, toti);
    deschide(tip);
    QCOMPARE(filtreaza(coloana), activi);
    grid().cmdInactiv_Click();
    QCOMPARE(grid().cmdInactiv->ForeColor(), 255u);
    QCOMPARE(filtreaza(coloana), toti);
}

// The agent code box takes digits only and is an exact number; the other boxes refuse "'" and
// ";" keystrokes, and an apostrophe that gets in anyway is only a value.
void TestAaGrid::agentCodeBoxAndRefusedKeys()
{
    aaGrid &g = deschide(1);
    auto *cod = (*g.txt)(0);
    platform::forms::focusOn(cod);
    platform::forms::typeText(cod, QStringLiteral("1a/ 2"));
    QCOMPARE(cod->Text(), QStringLiteral("12"));
    QCOMPARE(filtreaza(1), QStringList{"12"});   // not 120

    auto *nume = (*g.txt)(1);
    platform::forms::focusOn(nume);
    platform::forms::typeText(nume, QStringLiteral("A'n;a"));
    QCOMPARE(nume->Text(), QStringLiteral("Ana"));
    platform::forms::pasteText(nume, QStringLiteral("'"));
    QCOMPARE(nume->Text(), QStringLiteral("Ana"));

    cod->setText(QString());
    nume->setText(QStringLiteral("x' OR '1'='1"));
    QCOMPARE(filtreaza(1), QStringList{});
    QVERIFY(mesaj().calls().isEmpty());
    // "/" stands for any run of characters.
    nume->setText(QStringLiteral("/a"));
    QCOMPARE(filtreaza(2), (QStringList{"Ana", "Zeta"}));
}

// The keys of the filter boxes, the action buttons and the list: Tab moves on with or without
// Shift, as Enter (boxes) and Right (at the end of a box's text; on a button) do; Left goes back,
// to the list when it shows rows, else to the first box; only the list takes Shift+Tab back.
void TestAaGrid::keysMoveTheFocus_data()
{
    using platform::forms::ShiftMask;
    namespace vbKey = platform::forms::vbKey;
    QTest::addColumn<bool>("lista");
    QTest::addColumn<QString>("pornire");
    QTest::addColumn<int>("caret");   // in a box holding "ab"; -1 leaves the box empty
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("focus");
    struct Rand {
        const char *nume;
        bool lista;
        const char *pornire;
        int caret, tasta, shift;
        const char *focus;
    };
    const Rand randuri[] = {
        {"txt0 Tab", false, "txt0", -1, vbKey::Tab, 0, "txt1"},
        {"txt0 Shift+Tab", false, "txt0", -1, vbKey::Tab, ShiftMask, "txt1"},
        {"txt1 Shift+Tab", true, "txt1", 1, vbKey::Tab, ShiftMask, "txt2"},
        {"txt1 Enter", false, "txt1", -1, vbKey::Return, 0, "txt2"},
        {"txt1 Right at the end", false, "txt1", 2, vbKey::Right, 0, "txt2"},
        {"txt1 Right inside", false, "txt1", 1, vbKey::Right, 0, "txt1"},
        {"txt2 Tab", false, "txt2", -1, vbKey::Tab, 0, "cmdInactiv"},
        {"txt2 Shift+Tab", false, "txt2", -1, vbKey::Tab, ShiftMask, "cmdInactiv"},
        {"txt1 Left at the start", false, "txt1", 0, vbKey::Left, 0, "txt0"},
        {"cmdAction0 Tab", false, "cmdAction0", -1, vbKey::Tab, 0, "cmdAction1"},
        {"cmdAction0 Shift+Tab", false, "cmdAction0", -1, vbKey::Tab, ShiftMask, "cmdAction1"},
        {"cmdAction1 Right", false, "cmdAction1", -1, vbKey::Right, 0, "cmdAction2"},
        {"cmdAction2 Shift+Tab", true, "cmdAction2", -1, vbKey::Tab, ShiftMask, "cmdAction3"},
        {"cmdAction3 Tab", false, "cmdAction3", -1, vbKey::Tab, 0, "txt0"},
        {"cmdAction3 Shift+Tab", true, "cmdAction3", -1, vbKey::Tab, ShiftMask, "txt0"},
        {"cmdAction3 Right", false, "cmdAction3", -1, vbKey::Right, 0, "txt0"},
        {"cmdAction2 Left", false, "cmdAction2", -1, vbKey::Left, 0, "cmdAction1"},
        {"cmdAction0 Left, no list", false, "cmdAction0", -1, vbKey::Left, 0, "txt0"},
        {"cmdAction0 Left, list", true, "cmdAction0", -1, vbKey::Left, 0, "Grid"},
        {"cmdAction1 Down swallowed", false, "cmdAction1", -1, vbKey::Down, 0, "cmdAction1"},
        {"Grid Tab", true, "Grid", -1, vbKey::Tab, 0, "cmdAction0"},
        {"Grid Shift+Tab", true, "Grid", -1, vbKey::Tab, ShiftMask, "txt0"},
        {"Grid Left", true, "Grid", -1, vbKey::Left, 0, "txt0"},
    };
    for (const Rand &r : randuri)
        QTest::newRow(r.nume) << r.lista << QString::fromLatin1(r.pornire) << r.caret << r.tasta << r.shift
                              << QString::fromLatin1(r.focus);
}

void TestAaGrid::keysMoveTheFocus()
{
    QFETCH(bool, lista);
    QFETCH(QString, pornire);
    QFETCH(int, caret);
    QFETCH(int, tasta);
    QFETCH(int, shift);
    QFETCH(QString, focus);
    aaGrid &g = deschide(1);
    if (lista)
        QVERIFY(!filtreaza(1).isEmpty());
    auto control = [&g](const QString &nume) -> QWidget * {
        const int i = nume.back().digitValue();
        if (nume.startsWith(QLatin1String("txt")))
            return (*g.txt)(i);
        if (nume.startsWith(QLatin1String("cmdAction")))
            return (*g.cmdAction)(i);
        if (nume == QLatin1String("cmdInactiv"))
            return g.cmdInactiv;
        return g.Grid;
    };
    QWidget *start = control(pornire);
    QVERIFY(platform::forms::focusOn(start));
    if (caret >= 0) {
        auto *t = static_cast<platform::controls::TextBox *>(start);
        t->setText(QStringLiteral("ab"));
        t->setSelStart(caret);
    }
    platform::forms::sendKey(start, tasta, shift);
    QWidget *acum = QApplication::focusWidget();
    QWidget *asteptat = control(focus);
    QVERIFY2(acum == asteptat || asteptat->isAncestorOf(acum),
             qPrintable(QStringLiteral("focus on %1").arg(acum ? acum->objectName() : QStringLiteral("nothing"))));
}

// Alt+O presses Ok in every kind of list, wherever the focus is, as in the other list windows.
void TestAaGrid::altOFilters_data()
{
    QTest::addColumn<int>("tip");
    for (int tip = 1; tip <= 8; ++tip)
        QTest::addRow("%d", tip) << tip;
}

void TestAaGrid::altOFilters()
{
    QFETCH(int, tip);
    aaGrid &g = deschide(tip);
    QWidget *unde[] = {(*g.txt)(0), (*g.txt)(2), g.cmdInactiv, (*g.cmdAction)(0)};
    for (QWidget *w : unde) {
        platform::forms::focusOn(w);
        QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QVERIFY2(aMdiAlba::instance().CeAsincron != 0, qPrintable(w->objectName()));
        mediu_->client->legatura().deliverCompletions();
        QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
        QVERIFY(g.lista()->State() == platform::db::adStateOpen || g.Grid->isHidden());
    }
}

// The toggle's ink is its state (red: inactive records listed), never a focus colour: walking
// onto it with Enter and off it again leaves it green, and only a press turns it red.
void TestAaGrid::toggleInkIsItsStateOnly_data()
{
    QTest::addColumn<int>("tip");
    QTest::newRow("fixed assets") << 7;
    QTest::newRow("employees") << 8;
}

void TestAaGrid::toggleInkIsItsStateOnly()
{
    namespace vbKey = platform::forms::vbKey;
    QFETCH(int, tip);
    aaGrid &g = deschide(tip);
    platform::forms::focusOn((*g.txt)(2));
    platform::forms::sendKey((*g.txt)(2), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g.cmdInactiv));
    QCOMPARE(g.cmdInactiv->ForeColor(), 65280u);
    platform::forms::focusOn((*g.txt)(0));
    QCOMPARE(g.cmdInactiv->ForeColor(), 65280u);

    platform::forms::focusOn(g.cmdInactiv);
    QTest::keyClick(g.cmdInactiv, Qt::Key_Space);
    QCOMPARE(g.cmdInactiv->ForeColor(), 255u);
    platform::forms::focusOn((*g.txt)(0));
    QCOMPARE(g.cmdInactiv->ForeColor(), 255u);
    platform::forms::focusOn(g.cmdInactiv);
    QTest::keyClick(g.cmdInactiv, Qt::Key_Return);
    platform::forms::focusOn((*g.txt)(1));
    QCOMPARE(g.cmdInactiv->ForeColor(), 65280u);
}

void TestAaGrid::chartOfAccountsAndWidths()
{
    deschide(5);
    QCOMPARE(grid().Grid->Width(), 15360.0);
    // 401's subgroup has no group, 999 has no subgroup: neither is listed.
    QCOMPARE(filtreaza(3), QStringList{"4111"});
    QVERIFY(!grid().Grid->Columns(6).Visible());
    QVERIFY(!grid().Grid->Columns(7).Visible());
    grid().Unload();

    deschide(1);
    filtreaza(1);
    QCOMPARE(grid().Grid->Columns(2).Width(), 5328.0);
    QCOMPARE(grid().Grid->Columns(5).Format(), QStringLiteral("dd-mm-yyyy"));
    grid().Unload();

    deschide(2);
    filtreaza(1);
    QCOMPARE(grid().Grid->Columns(2).Width(), 8369.0);
    QCOMPARE(grid().Grid->Columns(4).Format(), QStringLiteral("#,##0.00 Lei"));
}

// Nothing found: the grid hides, the focus goes to the first box, no message. Cancel: the
// focus goes to "Introduce Nou" and the late completion changes nothing.
void TestAaGrid::noRowsAndCancel()
{
    aaGrid &g = deschide(1);
    (*g.txt)(1)->setText(QStringLiteral("Nimeni"));
    QCOMPARE(filtreaza(1), QStringList{});
    QVERIFY(g.Grid->isHidden());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.txt)(0)));
    QVERIFY(mesaj().calls().isEmpty());

    (*g.txt)(1)->setText(QString());
    filtreaza(1);
    QVERIFY(!g.Grid->isHidden());
    g.cmdFiltreaza_Click();
    QVERIFY(!g.frmAsteapta->isHidden());
    QVERIFY(clienttest::ramaneCentrata(g.frmAsteapta, g.host()));
    QVERIFY(!(*g.cmdAction)(0)->isEnabled());
    QVERIFY((*g.cmdAction)(3)->isEnabled());
    g.cmdCAncelrs_Click();
    QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
    QVERIFY(g.frmAsteapta->isHidden());
    QVERIFY((*g.cmdAction)(0)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.cmdAction)(0)));
    const bool aratat = !g.Grid->isHidden();
    mediu_->client->legatura().deliverCompletions();
    QCOMPARE(!g.Grid->isHidden(), aratat);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.cmdAction)(0)));
}

// A list shown, then a filter that matches nothing: the grid goes and the window shows its own
// black face where the rows were (they stayed drawn: the waiting grid painted nothing, so its
// place was never given back to the window).
void TestAaGrid::anEmptyListLeavesNoOldRowsOnScreen()
{
    aaGrid &g = deschide(1);
    QVERIFY(!filtreaza(1).isEmpty());
    QWidget *fereastra = g.Grid->window();
    QVERIFY(QTest::qWaitForWindowExposed(fereastra));
    const QPoint mijloc = g.Grid->mapTo(fereastra, g.Grid->rect().center());
    const auto culoare = [&] {
        QApplication::processEvents();
        QTest::qWait(50);
        return fereastra->screen()->grabWindow(fereastra->winId()).toImage().pixelColor(mijloc);
    };
    QVERIFY(culoare() != QColor(Qt::black));

    (*g.txt)(1)->setText(QStringLiteral("Nimeni"));
    QCOMPARE(filtreaza(1), QStringList{});
    QVERIFY(g.Grid->isHidden());
    QCOMPARE(culoare(), QColor(Qt::black));
}

// Agent 7 goes through Sterge with its code in varInt and a blank in varString; a client in
// use is refused with the server's text and the list stays; success hides the grid; an account
// goes by its own code.
void TestAaGrid::deleteThroughSterge()
{
    auto &apeluri = mediu_->registru.apeluri;
    aaGrid &g = deschide(1);
    (*g.txt)(0)->setText(QStringLiteral("7"));
    QCOMPARE(filtreaza(1), QStringList{"7"});
    g.Grid->setRow(1);
    apeluri.clear();
    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti Stergerea"));
    g.cmdAction_Click(2);
    QStringList nume;
    for (const auto &a : apeluri)
        nume << a.nume;
    QCOMPARE(nume.last(), QStringLiteral("Sterge"));
    QCOMPARE(apeluri.last().valori, (QVariantList{QStringLiteral("ALFA_2009"), 0, 7, QStringLiteral(" ")}));
    QVERIFY(g.Grid->isHidden());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.txt)(0)));
    QVERIFY(mediu_->client->legatura().Execute(QStringLiteral("SELECT 1 FROM Agenti WHERE Agent = 7"))->Eof());
    g.Unload();

    aaGrid &c = deschide(3);
    QCOMPARE(filtreaza(2), (QStringList{"C200", "C100"}));
    mesaj().clear();
    c.Grid->setRow(2);
    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti Stergerea"));
    c.cmdAction_Click(2);
    QCOMPARE(mesaj().last().text, QStringLiteral("Clientul are documente si nu poate fi sters!"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Stergere Date"));
    QCOMPARE(mesaj().last().icon, 48);
    QVERIFY(!c.Grid->isHidden());
    QCOMPARE(ListGridDriver(*c.Grid).columnAsShown(2), (QStringList{"C200", "C100"}));
    c.Unload();

    // An account row starts with its group and subgroup: the account itself goes, not an
    // account that happens to be coded as the group.
    auto &l = mediu_->client->legatura();
    l.Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, SubGrupa) VALUES"
                             " ('4', 'Cont grupa', '', '41'), ('4119', 'De sters', '', '41')"));
    aaGrid &a = deschide(5);
    (*a.txt)(0)->setText(QStringLiteral("4119"));
    QCOMPARE(filtreaza(3), QStringList{"4119"});
    a.Grid->setRow(1);
    apeluri.clear();
    mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti Stergerea"));
    a.cmdAction_Click(2);
    QCOMPARE(apeluri.last().valori, (QVariantList{QStringLiteral("ALFA_2009"), 4, 0, QStringLiteral("4119")}));
    QVERIFY(a.Grid->isHidden());
    QVERIFY(l.Execute(QStringLiteral("SELECT 1 FROM zConta_Plan WHERE Cont = '4119'"))->Eof());
    QVERIFY(!l.Execute(QStringLiteral("SELECT 1 FROM zConta_Plan WHERE Cont = '4'"))->Eof());
    l.Execute(QStringLiteral("DELETE FROM zConta_Plan WHERE Cont = '4'"));
}

// A header click sorts by that column alone: ascending, descending, ascending. Escape asks
// before leaving: No keeps the list with the focus in the first box.
void TestAaGrid::sortingAndLeaving()
{
    aaGrid &g = deschide(1);
    g.cmdInactiv_Click();   // agent 7 went in the delete test; Beta (120) is inactive
    QCOMPARE(filtreaza(2), (QStringList{"Beta", "Mihai", "Zeta"}));
    // Each click asks SQL for the order (the rows come with the completion); the mark cycles
    // ascending, descending, ascending.
    auto clic = [&](int coloana) {
        ListGridDriver(*g.Grid).clickHeader(coloana);
        mediu_->client->legatura().deliverCompletions();
        return ListGridDriver(*g.Grid).columnAsShown(coloana);
    };
    QCOMPARE(clic(1), (QStringList{"5", "12", "120"}));
    QCOMPARE(g.Grid->Columns(1).SortOrder(), 1);
    QCOMPARE(clic(1), (QStringList{"120", "12", "5"}));
    QCOMPARE(g.Grid->Columns(1).SortOrder(), -1);
    QCOMPARE(clic(1), (QStringList{"5", "12", "120"}));
    QCOMPARE(g.Grid->SortKeys().Count(), 1);
    QCOMPARE(g.Grid->Columns(1).SortOrder(), 1);
    // The filters of the list shown stay: the inactive agent is still listed.
    QCOMPARE(g.Grid->RecordCount(), 3L);
    // A town left empty (Zeta's) comes first ascending and last descending.
    QCOMPARE(clic(6), (QStringList{"", "Cluj", "Cluj"}));
    QCOMPARE(clic(6), (QStringList{"Cluj", "Cluj", ""}));

    mesaj().script(CutieMesaj::Nu, QStringLiteral("Parasiti aceasta forma ?"));
    platform::forms::sendKey(g.Grid, platform::forms::vbKey::Escape);
    QCOMPARE(mesaj().last().title, QStringLiteral("Iesire"));
    QVERIFY(g.isLoaded());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.txt)(0)));
    mesaj().script(CutieMesaj::Da, QStringLiteral("Parasiti aceasta forma ?"));
    platform::forms::sendKey((*g.txt)(0), platform::forms::vbKey::Escape);
    QVERIFY(!g.isLoaded());
}

// An account opens in the chart-of-accounts editor over the list; its save writes the row,
// and when the editor closes the grid is empty until the next filter.
void TestAaGrid::chartOfAccountsEditor()
{
    aaGrid &g = deschide(5);
    QCOMPARE(filtreaza(3), QStringList{"4111"});
    g.Grid->setRow(1);
    ListGridDriver(*g.Grid).key(platform::forms::vbKey::Return);
    auto *editor = qobject_cast<accounting::EditorPlanGeneral *>(g.editorConturi());
    QVERIFY(editor);
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(editor->txtCont->text(), QStringLiteral("4111"));
    QVERIFY(editor->txtCont->isReadOnly());
    QCOMPARE(editor->txtSubGrupa->text(), QStringLiteral("41"));
    editor->txtTitlu->setText(QStringLiteral("Clienti interni"));
    QVERIFY(editor->Salveaza());
    QCoreApplication::processEvents();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(g.Grid->isHidden());
    QVERIFY(!g.editorConturi());
    auto rs = mediu_->client->legatura().Execute(QStringLiteral("SELECT [Titlu Cont] FROM zConta_Plan WHERE Cont = '4111'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("Clienti interni"));

    // A new account whose code exists, or whose subgroup does not, is refused in the editor.
    g.cmdAction_Click(0);
    editor = qobject_cast<accounting::EditorPlanGeneral *>(g.editorConturi());
    QVERIFY(editor);
    editor->txtCont->setText(QStringLiteral("4111"));
    editor->txtTitlu->setText(QStringLiteral("Alt cont"));
    editor->txtSubGrupa->setText(QStringLiteral("41"));
    QVERIFY(!editor->Salveaza());
    QCOMPARE(editor->mesaj(), QStringLiteral("Contul exista deja !"));
    editor->txtCont->setText(QStringLiteral("4112"));
    editor->txtSubGrupa->setText(QStringLiteral("99"));
    QVERIFY(!editor->Salveaza());
    QCOMPARE(editor->mesaj(), QStringLiteral("Subgrupa nu exista !"));
    editor->txtSubGrupa->setText(QStringLiteral("41"));
    QVERIFY(editor->Salveaza());
    rs = mediu_->client->legatura().Execute(QStringLiteral("SELECT Data FROM zConta_Plan WHERE Cont = '4112'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("2009-03-15"));
    QCoreApplication::processEvents();
    QVERIFY(aMdiAlba::instance().Enabled());
}

PLATFORM_APPLICATION_TEST_MAIN(TestAaGrid)
#include "tst_aagrid.moc"
