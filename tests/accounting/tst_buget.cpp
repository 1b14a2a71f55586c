// The budgets window on a fixture server: the filters (month, category, "/" patterns), the
// totals (filtered, and the category's whatever the other filters), the empty result, an edit
// written back to yCB on leaving the row with the totals unchanged, a second computer's write of
// a row changed meanwhile refused while the first value stays, and Escape with a figure still
// typed.
#include "accounting/buget.h"
#include "accounting/zinregistrari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "tests/shell/clienttestsupport.h"

#include <QKeySequence>
#include <QTest>

class TestBuget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filters_data();
    void filters();
    void emptyResult();
    void editIsWrittenBack();
    void figureTypedIsWrittenByTheAccessKey();
    void secondWriteOfAChangedRowIsRefused();
    void tabGoesThroughTheScreenInOrder();
    void escapeWithAFigureStillTypedKeepsIt();

private:
    Buget &deschide();
    void filtreaza(int categorie, int luna, const QString &grupa = {}, const QString &centru = {});
    QStringList coloana(int n);
    // The budgets window opened, listing group 6A's first month, and `cifre` typed into its
    // "Buget Vanzari" cell by the keys; the row's key, 0 when the window never became active.
    int tasteazaInVanzari(const char *cifre);
    double total(int i) { return (*platform::forms::instance<Buget>().lblTotal)(i)->Valoare(); }
    void executa(const QString &sql) { client_->legatura().Execute(sql); }

    std::unique_ptr<clienttest::Client> client_;
};

void TestBuget::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    accounting::inregistreazaEcranele();
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
}

void TestBuget::init()
{
    client_->mesaj().clear();
    executa(QStringLiteral("DELETE FROM yC2"));
    executa(QStringLiteral("DELETE FROM yC1"));
    executa(QStringLiteral("INSERT INTO yC1 (Cod, Tip) VALUES ('6A', 0), ('7A', 0), ('6B', 1)"));
    // Every centre gets its twelve months from the server's trigger.
    executa(QStringLiteral("INSERT INTO yC2 (CodC, Cod, Denumire) VALUES ('61', '6A', 'Unu'), ('71', '7A', 'Doi'),"
                           " ('62', '6B', 'Trei')"));
    executa(QStringLiteral("UPDATE yCB SET V = LI, C = 10 * LI"));
}

void TestBuget::cleanupTestCase()
{
    auto &f = platform::forms::instance<Buget>();
    if (f.isLoaded())
        f.Unload();
    client_.reset();
}

Buget &TestBuget::deschide()
{
    auto &f = platform::forms::instance<Buget>();
    if (f.isLoaded())
        f.Unload();
    aMdiAlba::instance().CeAsincron = 0;
    f.Load();
    return f;
}

void TestBuget::filtreaza(int categorie, int luna, const QString &grupa, const QString &centru)
{
    auto &f = platform::forms::instance<Buget>();
    (*f.cmb)(0)->setListIndex(categorie);
    (*f.cmb)(1)->setListIndex(luna);
    (*f.txt)(0)->setText(grupa);
    (*f.txt)(1)->setText(centru);
    f.cmdAction_Click(0);
    client_->legatura().deliverCompletions();
}

QStringList TestBuget::coloana(int n)
{
    QStringList out;
    auto rs = platform::forms::instance<Buget>().ListaBugete();
    if (!rs || rs->State() != platform::db::adStateOpen || !rs->hasRows())
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out << rs->Fields(n).Value().toString();
    return out;
}

void TestBuget::filters_data()
{
    QTest::addColumn<int>("categorie");
    QTest::addColumn<int>("luna");
    QTest::addColumn<QString>("grupa");
    QTest::addColumn<QString>("centru");
    QTest::addColumn<int>("randuri");
    QTest::addColumn<double>("venituriFiltrat");

    // Category I holds 61 and 71; each month's V is its number (sum over a year 78).
    QTest::newRow("every month") << 0 << 0 << "" << "" << 24 << 156.0;
    QTest::newRow("March") << 0 << 3 << "" << "" << 2 << 6.0;
    QTest::newRow("6/ groups beginning with 6") << 0 << 0 << "6/" << "" << 12 << 78.0;
    QTest::newRow("a centre pattern") << 0 << 12 << "" << "7/" << 1 << 12.0;
    QTest::newRow("category II") << 1 << 0 << "" << "" << 12 << 78.0;
}

void TestBuget::filters()
{
    QFETCH(int, categorie);
    QFETCH(int, luna);
    QFETCH(QString, grupa);
    QFETCH(QString, centru);
    QFETCH(int, randuri);
    QFETCH(double, venituriFiltrat);

    Buget &f = deschide();
    QCOMPARE(f.Caption(), QStringLiteral("Configurare Bugete"));
    // The buttons' keys: Alt+A runs the query, Alt+E goes back to the menu.
    QCOMPARE(QKeySequence::mnemonic((*f.cmdAction)(0)->Caption()), QKeySequence(Qt::ALT | Qt::Key_A));
    QCOMPARE(QKeySequence::mnemonic((*f.cmdAction)(1)->Caption()), QKeySequence(Qt::ALT | Qt::Key_E));
    QCOMPARE((*f.cmb)(1)->Text(), QStringLiteral("Toate Perioadele"));
    filtreaza(categorie, luna, grupa, centru);
    QVERIFY(f.jBuget->isVisibleTo(f.host()));
    QCOMPARE(coloana(0).size(), randuri);
    if (luna)
        for (const QString &l : coloana(5))
            QCOMPARE(l, QString::fromLatin1(luna == 3 ? "Martie" : "Decembrie"));
    QCOMPARE(total(1), venituriFiltrat);
    QCOMPARE(total(0), 10 * venituriFiltrat);
    // The category totals ignore the month and the patterns.
    QCOMPARE(total(3), categorie == 0 ? 156.0 : 78.0);
    QCOMPARE(total(2), categorie == 0 ? 1560.0 : 780.0);
}

void TestBuget::emptyResult()
{
    Buget &f = deschide();
    filtreaza(0, 0, QStringLiteral("X/"));
    QVERIFY(!f.jBuget->isVisibleTo(f.host()));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(total(i), 0.0);
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(clienttest::ramaneCentrata(f.frmAsteapta, f.host()));
}

void TestBuget::editIsWrittenBack()
{
    Buget &f = deschide();
    filtreaza(0, 1, QStringLiteral("6A"));
    auto rs = f.ListaBugete();
    QCOMPARE(rs->RecordCount(), 1L);
    rs->MoveFirst();
    const int id = rs->Fields(0).Value().toInt();
    rs->Fields(6).setValue(500.0);
    rs->Update();
    QCOMPARE(client_->legatura().Execute(QStringLiteral("SELECT V, C FROM yCB WHERE Idcb = ?"), {id})->Fields(0).Value().toDouble(),
             500.0);
    // The totals wait for the next " Actualizeaza".
    QCOMPARE(total(1), 1.0);
    filtreaza(0, 1, QStringLiteral("6A"));
    QCOMPARE(total(1), 500.0);
}

// A figure typed in a cell and followed straight by Alt+A (or Alt+E) is written: the access key
// clicks the button while the cell still holds the figure.
int TestBuget::tasteazaInVanzari(const char *cifre)
{
    Buget &f = deschide();
    f.host()->show();
    if (!QTest::qWaitForWindowActive(f.host()->window()))
        return 0;
    filtreaza(0, 1, QStringLiteral("6A"));
    auto rs = f.ListaBugete();
    rs->MoveFirst();
    const int id = rs->Fields(0).Value().toInt();
    f.jBuget->setFocus();
    // Past the two group rows to the month's row, then over to "Buget Vanzari".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // The first digit opens the cell's editor, which takes the others.
    for (const char *c = cifre; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
    return id;
}

void TestBuget::figureTypedIsWrittenByTheAccessKey()
{
    const int id = tasteazaInVanzari("321");
    QVERIFY(id != 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    const auto v = [&] {
        return client_->legatura().Execute(QStringLiteral("SELECT V FROM yCB WHERE Idcb = ?"), {id})->Fields(0).Value().toDouble();
    };
    QTRY_COMPARE(aMdiAlba::instance().CeAsincron, 5);
    QCOMPARE(v(), 321.0);
    client_->legatura().deliverCompletions();
    QCOMPARE(total(1), 321.0);
}

void TestBuget::secondWriteOfAChangedRowIsRefused()
{
    Buget &f = deschide();
    filtreaza(0, 2, QStringLiteral("6A"));
    auto rs = f.ListaBugete();
    rs->MoveFirst();
    const int id = rs->Fields(0).Value().toInt();
    // Another computer changes the row after it was listed here.
    platform::db::Legatura alta;
    alta.Open(client_->connectionString());
    alta.Execute(QStringLiteral("UPDATE yCB SET V = 77 WHERE Idcb = ?"), {id});
    rs->Fields(6).setValue(88.0);
    int numar = 0;
    try {
        rs->Update();
    } catch (const platform::Eroare &e) {
        numar = e.Numar;
    }
    QCOMPARE(numar, -2147217864);
    QCOMPARE(client_->legatura().Execute(QStringLiteral("SELECT V FROM yCB WHERE Idcb = ?"), {id})->Fields(0).Value().toDouble(),
             77.0);
}

QTEST_MAIN(TestBuget)
void TestBuget::tabGoesThroughTheScreenInOrder()
{
    Buget &f = deschide();
    filtreaza(0, 0);
    QVERIFY(f.jBuget->isVisibleTo(f.host()));
    // From the filters down: the grid under them comes before the exit button at the bottom.
    QWidget *const ordine[] = {(*f.cmb)(0), (*f.cmb)(1), (*f.txt)(0), (*f.txt)(1), (*f.cmdAction)(0), f.jBuget,
                               (*f.cmdAction)(1)};
    ordine[0]->setFocus();
    for (std::size_t i = 1; i < std::size(ordine); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *acum = QApplication::focusWidget();
        QVERIFY2(acum == ordine[i] || ordine[i]->isAncestorOf(acum), qPrintable(QString::number(i)));
    }
}

#include "tst_buget.moc"

// Escape asks "Parasiti aceasta forma ?". With a figure still in its cell, leaving would drop it:
// the question's default is then No, and No (Return) keeps the window and writes the figure as
// the focus leaves the grid; with nothing typed, Yes stays the default and leaves.
void TestBuget::escapeWithAFigureStillTypedKeepsIt()
{
    const int id = tasteazaInVanzari("321");
    QVERIFY(id != 0);
    Buget &f = platform::forms::instance<Buget>();
    client_->mesaj().script(platform::components::CutieMesaj::Nu, QStringLiteral("Parasiti aceasta forma ?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Parasiti aceasta forma ?"));
    QCOMPARE(client_->mesaj().last().buttons, int(platform::components::CutieMesaj::DaNuImplicitNu));
    QVERIFY(f.isLoaded());
    QTRY_COMPARE(client_->legatura().Execute(QStringLiteral("SELECT V FROM yCB WHERE Idcb = ?"), {id})->Fields(0).Value().toDouble(),
             321.0);

    client_->mesaj().clear();
    client_->mesaj().script(platform::components::CutieMesaj::Da, QStringLiteral("Parasiti aceasta forma ?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().buttons, 4);
    QVERIFY(!f.isLoaded());
}
