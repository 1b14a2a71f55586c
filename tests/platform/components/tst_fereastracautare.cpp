// The lookup popup: what a pick hands over, the filter box, the keys, a failing statement, the
// rows read on a worker, and the titles and cells shown whole.
#include "fereastracautaretestsupport.h"

using namespace platform::components;
using platform::db::Legatura;
using namespace cautaretest;

class TestFereastraCautare : public QObject, private FixturaCautare {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    void aPickHandsOverTheCells();
    void valuesAreBoundNotPasted();
    void computedFractionsShowWithoutNoise();
    void filter_data();
    void filter();
    void filterBoxRefusesApostropheAndSemicolon();
    void keys();
    void textTypedInTheRowsNarrowsThem();
    void failingStatement();
    void theNextPopupIsMadeReadyWhileIdle();
    void onAFileTheStatementRunsOnTheWorker();
    void enterBeforeTheRowsActsOnThem();
    void keysAfterAnEarlyEnterActOnTheScreen();
    void columnTitles_data();
    void columnTitles();
    void columnTitlesOnTheServer();
    void theCountFollowsTheRowsStillComing();
    void everyCodeShowsWhole_data();
    void everyCodeShowsWhole();
    void shortCellsShowWhole();
    void accessibility();
};

// Cell 0 is the row's number; then every column in the statement's order, NULL as "", numbers
// as the handlers read them back; a ";" inside a value does not shift the cells.
void TestFereastraCautare::aPickHandsOverTheCells()
{
    QSignalSpy spy(popup_.get(), &FereastraCautare::ApasaGrid);
    popup_->Deschide(Parteneri, QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1,
                     0, 0);
    QCOMPARE(popup_->columnNames(), (QStringList{"Cod", "Denumire", "Agent", "Sold"}));
    QCOMPARE(popup_->rowCount(), 4);
    QVERIFY(popup_->isVisible());

    const QStringList randuri[] = {{"1", "C001", "Alfa; SRL", "5", "1234.5"},
                                   {"2", "C002", "Beta SRL", "", "0.1"},
                                   {"3", "F001", "O'Brien SA", "7", "-3"},
                                   {"4", "F002", "Gama SRL", "8", "1000000"}};
    for (int r = 0; r < 4; ++r)
        popup_->pick(r);
    QCOMPARE(spy.count(), 4);
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(spy[r][0].toString(), QStringLiteral("Tert Document"));
        QCOMPARE(spy[r][2].toStringList(), randuri[r]);
        QCOMPARE(spy[r][1].toString().split(QLatin1Char(';')).size(), 5);
    }
    QCOMPARE(spy[0][1].toString(), QStringLiteral("1;C001;Alfa, SRL;5;1234.5"));
    QCOMPARE(spy[1][1].toString(), QStringLiteral("2;C002;Beta SRL;;0.1"));
}

// A price computed by the statement carries the last bits' noise of its arithmetic: the popup
// shows it, and hands it over, as the number the user expects.
void TestFereastraCautare::computedFractionsShowWithoutNoise()
{
    QSignalSpy spy(popup_.get(), &FereastraCautare::ApasaGrid);
    popup_->Deschide(QStringLiteral("SELECT Cod, Sold * 0.1 + 0.2 AS Pret FROM Parteneri WHERE Cod = 'C002'"),
                     QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QCOMPARE(popup_->rowCount(), 1);
    popup_->pick(0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][2].toStringList(), (QStringList{"1", "C002", "0.21"}));
}

void TestFereastraCautare::valuesAreBoundNotPasted()
{
    popup_->Deschide(QStringLiteral("SELECT Cod FROM Parteneri WHERE Denumire = ?"), QStringLiteral("Tert Document"),
                     &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0, {QStringLiteral("O'Brien SA")});
    QCOMPARE(popup_->rowCount(), 1);
    QCOMPARE(popup_->cells(0), (QStringList{"1", "F001"}));
}

void TestFereastraCautare::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("empty: every row") << "" << QList<int>{0, 1, 2, 3};
    QTest::newRow("start of any cell, any case") << "c0" << QList<int>{0, 1};
    QTest::newRow("start of another column") << "beta" << QList<int>{1};
    QTest::newRow("not the middle of a cell") << "SRL" << QList<int>{};
    QTest::newRow("/ stands for any run") << "/SRL" << QList<int>{0, 1, 3};
    QTest::newRow("/ inside the text") << "a/s" << QList<int>{0};
    QTest::newRow("regular expression characters are plain") << ".*" << QList<int>{};
    QTest::newRow("a number column") << "12" << QList<int>{0};
}

void TestFereastraCautare::filter()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    popup_->Deschide(Parteneri, QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1,
                     0, 0);
    popup_->setFilterText(text);
    QCOMPARE(popup_->visibleRows(), rows);
    QCOMPARE(popup_->currentRow(), rows.isEmpty() ? -1 : rows.first());
    QCOMPARE(popup_->rowCount(), 4);
}

void TestFereastraCautare::filterBoxRefusesApostropheAndSemicolon()
{
    popup_->Deschide(Parteneri, QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1,
                     0, 0);
    auto *box = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("o'b;r"));
    QCOMPARE(box->text(), QStringLiteral("obr"));
    box->clear();
    box->insert(QStringLiteral("O'B"));   // as a paste would
    QCOMPARE(popup_->filterText(), QStringLiteral("OB"));
}

// Enter picks the row under the cursor (the arrows move it while the filter box keeps the
// focus), Insert asks for a new entry, Escape and the close box leave; Inchide raises nothing.
void TestFereastraCautare::keys()
{
    QSignalSpy picked(popup_.get(), &FereastraCautare::ApasaGrid);
    QSignalSpy nou(popup_.get(), &FereastraCautare::CevaNou);
    QSignalSpy escape(popup_.get(), &FereastraCautare::ApasaEscape);
    popup_->Deschide(Parteneri, QStringLiteral("Agenti"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    auto *box = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));

    QTest::keyClicks(box, QStringLiteral("/srl"));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][2].toStringList().value(1), QStringLiteral("C002"));

    QTest::keyClick(box, Qt::Key_Insert);
    QCOMPARE(nou.count(), 1);
    QCOMPARE(nou[0][0].toString(), QStringLiteral("Agenti"));
    // Enter on "Nou" asks for a new entry as its click does, and picks no row.
    auto *cmdNou = popup_->findChild<QPushButton *>(QStringLiteral("cmdNou"));
    cmdNou->setFocus();
    QTest::keyClick(cmdNou, Qt::Key_Return);
    QCOMPARE(nou.count(), 2);
    QCOMPARE(picked.count(), 1);
    box->setFocus();

    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(escape.count(), 1);
    popup_->close();
    QCOMPARE(escape.count(), 2);
    QVERIFY(popup_->isVisible());   // only the handler closes it

    popup_->Inchide();
    QVERIFY(!popup_->isVisible());
    QCOMPARE(escape.count(), 2);
    QCOMPARE(picked.count(), 1);
}

// A user who went down into the rows and types goes on narrowing them: the text lands in the
// filter box (a refused character included), and Enter then picks from what is left.
void TestFereastraCautare::textTypedInTheRowsNarrowsThem()
{
    QSignalSpy picked(popup_.get(), &FereastraCautare::ApasaGrid);
    popup_->Deschide(Parteneri, QStringLiteral("Agenti"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    popup_->show();
    QVERIFY(QTest::qWaitForWindowActive(popup_.get()));
    auto *box = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    QTest::keyClicks(box, QStringLiteral("/s"));
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("r';x"));
    QCOMPARE(box->text(), QStringLiteral("/srx"));
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Backspace);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("/s"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rl"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][2].toStringList().value(1), QStringLiteral("C001"));
}

void TestFereastraCautare::failingStatement()
{
    QList<QPair<double, QString>> erori;
    connect(popup_.get(), &FereastraCautare::MesajDeEroare, this,
            [&](double numar, QString &descriere) { erori.append({numar, descriere}); });
    popup_->Deschide(QStringLiteral("SELECT Cod FROM NuExista"), QStringLiteral("Agenti"), &legatura_, 0, 0,
                     QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QCOMPARE(erori.size(), 1);
    QCOMPARE(erori[0].first, double(platform::err::EroareSql));
    // The user reads a sentence of ours; the engine's words (the table's name) stay in the log.
    QVERIFY2(!erori[0].second.isEmpty() && !erori[0].second.contains(QLatin1String("NuExista")),
             qPrintable(erori[0].second));
    QCOMPARE(popup_->rowCount(), 0);
}

// After a lookup closes, the next one is made while the user is idle: a window never shown,
// styled and laid out, with nothing of the last lookup (its filter, its rows, its title). One
// made for another frame is not taken.
void TestFereastraCautare::theNextPopupIsMadeReadyWhileIdle()
{
    auto cadru = std::make_unique<platform::forms::FereastraMdi>();
    std::unique_ptr<FereastraCautare> prima(FereastraCautare::create());
    prima->Deschide(Parteneri, QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1,
                    0, 0);
    prima->setFilterText(QStringLiteral("gama"));
    QCOMPARE(prima->rowCount(), 4);
    prima->Inchide();
    QCoreApplication::processEvents();

    std::unique_ptr<FereastraCautare> aDoua(FereastraCautare::create());
    QVERIFY(aDoua.get() != prima.get());
    QVERIFY(!aDoua->isVisible());
    QVERIFY(aDoua->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(aDoua->parentWidget(), cadru.get());
    QCOMPARE(aDoua->filterText(), QString());
    QCOMPARE(aDoua->rowCount(), 0);
    aDoua->Deschide(QStringLiteral("SELECT CodC, Denumire FROM yC2 ORDER BY CodC"), QStringLiteral("Gestiuni"), &legatura_,
                    0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QVERIFY(aDoua->isVisible());
    QCOMPARE(aDoua->windowTitle(), QStringLiteral("Gestiuni"));
    QCOMPARE(aDoua->columnNames(), (QStringList{QStringLiteral("CodC"), QStringLiteral("Denumire")}));
    QCOMPARE(aDoua->rowCount(), 2);
    aDoua->Inchide();
    QCoreApplication::processEvents();

    // A company changed meanwhile: a new frame, the popup made for the old one is dropped.
    QPointer<FereastraCautare> pregatita(aDoua->parentWidget()->findChildren<FereastraCautare *>().last());
    QVERIFY(pregatita && pregatita != aDoua.get() && !pregatita->isVisible());
    auto alt = std::make_unique<platform::forms::FereastraMdi>();
    std::unique_ptr<FereastraCautare> aTreia(FereastraCautare::create());
    QVERIFY(!pregatita);
    QCOMPARE(aTreia->parentWidget(), alt.get());
    aTreia.reset();
    aDoua.reset();
    prima.reset();
    alt.reset();
    QCoreApplication::processEvents();   // the popup made ready for the new frame goes with it
}

// On a database file the statement runs on a worker: the popup shows at once with its wait
// frame and the rows follow; Escape while it waits stops the statement and reports Escape.
void TestFereastraCautare::onAFileTheStatementRunsOnTheWorker()
{
    QTemporaryDir dir;
    Legatura fisier;
    deschideFisier(dir, fisier);
    fisier.Execute(QStringLiteral("CREATE TABLE P (Cod TEXT, Denumire TEXT)"));
    fisier.Execute(QStringLiteral("INSERT INTO P VALUES ('B', 'Beta'), ('A', 'Alfa')"));
    QSignalSpy escape(popup_.get(), &FereastraCautare::ApasaEscape);
    QSignalSpy alese(popup_.get(), &FereastraCautare::ApasaGrid);

    popup_->Deschide(QStringLiteral("SELECT Cod, Denumire FROM P ORDER BY Cod"), QStringLiteral("Produse"), &fisier, 0,
                     0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    auto *asteapta = popup_->findChild<QLabel *>(QStringLiteral("frmAsteapta"));
    QVERIFY(asteapta);
    QVERIFY(!asteapta->isHidden());
    QVERIFY(popup_->isVisible());
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    QTRY_COMPARE(grid->model()->rowCount(), 2);
    QVERIFY(asteapta->isHidden());
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(alese.size(), 1);
    QCOMPARE(alese.at(0).at(1).toString(), QStringLiteral("1;A;Alfa"));

    // Nothing comes before the end of this one: only Escape ends the wait.
    popup_->Deschide(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n"),
                     QStringLiteral("Produse"), &fisier, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QVERIFY(!asteapta->isHidden());
    QCOMPARE(grid->model()->rowCount(), 0);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(escape.size(), 1);
    QVERIFY(asteapta->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(platform::db::detail::runningAsyncQueries(), 0, 5000);
}

// A column the statement names keeps its name; a computed one it does not name has no title,
// never the text of its expression.
// A user typing fast (code, Enter, the next field) before the rows are in: the Enter picks what
// the code filters once the rows are shown, and the keys after it reach the next field, not the
// filter box. With nothing to pick, the popup stays and those keys go on filtering; Escape
// drops a waiting Enter.
void TestFereastraCautare::enterBeforeTheRowsActsOnThem()
{
    QTemporaryDir dir;
    Legatura fisier;
    deschideFisier(dir, fisier);
    fisier.Execute(QStringLiteral("CREATE TABLE P (Cod TEXT, Denumire TEXT)"));
    fisier.Execute(QStringLiteral("INSERT INTO P VALUES ('B', 'Beta'), ('A', 'Alfa'), ('C', 'Gama')"));
    const QString sql = QStringLiteral("SELECT Cod, Denumire FROM P ORDER BY Cod");
    QSignalSpy alese(popup_.get(), &FereastraCautare::ApasaGrid);
    QSignalSpy escape(popup_.get(), &FereastraCautare::ApasaEscape);
    auto *box = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));

    // The screen's next field, where its handler puts the focus after a pick.
    QWidget ecran;
    auto *urmatorul = new QLineEdit(&ecran);
    auto alegere = connect(popup_.get(), &FereastraCautare::ApasaGrid, this, [&] {
        popup_->Inchide();
        ecran.show();
        QApplication::setActiveWindow(&ecran);
        urmatorul->setFocus();
    });
    auto deconecteaza = qScopeGuard([&] { disconnect(alegere); });

    popup_->Deschide(sql, QStringLiteral("Produse"), &fisier, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QCOMPARE(grid->model()->rowCount(), 0);
    QTest::keyClicks(box, QStringLiteral("b"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("12"));
    QCOMPARE(alese.size(), 0);
    QCOMPARE(box->text(), QStringLiteral("b"));
    QTRY_COMPARE(alese.size(), 1);
    QCOMPARE(alese.at(0).at(1).toString(), QStringLiteral("2;B;Beta"));
    QTRY_COMPARE(urmatorul->text(), QStringLiteral("12"));
    QCOMPARE(box->text(), QStringLiteral("b"));

    // Nothing fits the code: no pick, the popup stays, the keys filter on.
    ecran.hide();
    popup_->Deschide(sql, QStringLiteral("Produse"), &fisier, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QTest::keyClicks(box, QStringLiteral("z"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("q"));
    QTRY_COMPARE(grid->model()->rowCount(), 0);
    QTRY_COMPARE(box->text(), QStringLiteral("zq"));
    QCOMPARE(alese.size(), 1);
    QVERIFY(popup_->isVisible());

    // Escape after the Enter: no pick when the rows would have come.
    popup_->Deschide(sql, QStringLiteral("Produse"), &fisier, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(escape.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(platform::db::detail::runningAsyncQueries(), 0, 5000);
    QTest::qWait(50);
    QCOMPARE(alese.size(), 1);

    // Once the rows are in, Enter picks at once, as always.
    popup_->Deschide(sql, QStringLiteral("Produse"), &fisier, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QTRY_COMPARE(grid->model()->rowCount(), 3);
    QTest::keyClicks(box, QStringLiteral("c"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(alese.size(), 2);
    QCOMPARE(alese.at(1).at(1).toString(), QStringLiteral("3;C;Gama"));
}

// What is typed after an early Enter reaches the screen's next field as if typed there: the
// characters go in through its refusals, and an underlined letter presses its button.
void TestFereastraCautare::keysAfterAnEarlyEnterActOnTheScreen()
{
    QTemporaryDir dir;
    Legatura fisier;
    deschideFisier(dir, fisier);
    fisier.Execute(QStringLiteral("CREATE TABLE P (Cod TEXT, Denumire TEXT)"));
    fisier.Execute(QStringLiteral("INSERT INTO P VALUES ('A', 'Alfa'), ('B', 'Beta')"));
    auto *box = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));

    EcranUrmator ecran;
    ecran.Load();
    auto descarca = qScopeGuard([&] { ecran.Unload(); });
    QSignalSpy alese(popup_.get(), &FereastraCautare::ApasaGrid);
    auto alegere = connect(popup_.get(), &FereastraCautare::ApasaGrid, this, [&] {
        popup_->Inchide();
        QVERIFY(platform::forms::showActive(ecran.host()));
        ecran.txtCantitate->SetFocus();
    });
    auto deconecteaza = qScopeGuard([&] { disconnect(alegere); });

    popup_->Deschide(QStringLiteral("SELECT Cod, Denumire FROM P ORDER BY Cod"), QStringLiteral("Produse"), &fisier, 0,
                     0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    QTest::keyClicks(box, QStringLiteral("b"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(box->text(), QStringLiteral("b"));
    QTRY_COMPARE(alese.size(), 1);
    QCOMPARE(alese.at(0).at(1).toString(), QStringLiteral("2;B;Beta"));
    QTRY_COMPARE(ecran.salvari, 1);
    QCOMPARE(ecran.txtCantitate->Text(), QStringLiteral("12"));
}

void TestFereastraCautare::columnTitles_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("expressions without a name")
        << "SELECT Cod, CASE WHEN Agent IS NULL THEN 0 ELSE Agent END, 'Lei', Sold * 2 FROM Parteneri"
        << QStringList{"Cod", "", "", ""};
    QTest::newRow("named expressions")
        << "SELECT Sold * 2 AS Dublu, 'Lei' AS [Valuta Document], count(*) \"Numar\" FROM Parteneri"
        << QStringList{"Dublu", "Valuta Document", "Numar"};
    QTest::newRow("bracketed columns") << "SELECT [Cod], Denumire FROM Parteneri" << QStringList{"Cod", "Denumire"};
}

void TestFereastraCautare::columnTitles()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, titles);
    popup_->Deschide(sql, QStringLiteral("Produse"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    const QAbstractItemModel *m = popup_->findChild<QTableView *>(QStringLiteral("grid"))->model();
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c)
        shown << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(shown, titles);
}

// The same on the engine the run chose, which names an unnamed column its own way: PostgreSQL
// after its function or CASE ("coalesce", "case") or the column a CASE ends on ("agent"), a name
// the statement never wrote as a title.
void TestFereastraCautare::columnTitlesOnTheServer()
{
    dbtest::TempServer server;
    server.create(QStringLiteral("T"),
                  {QStringLiteral("CREATE TABLE Parteneri (Cod TEXT, Denumire TEXT, Agent INTEGER, Sold REAL)"),
                   QStringLiteral("INSERT INTO Parteneri VALUES ('C001', 'Alfa', 5, 1234.5)")});
    Legatura legatura;
    legatura.Open(server.connectionString(QStringLiteral("T")));
    popup_->Deschide(QStringLiteral("SELECT Cod, CASE WHEN Agent IS NULL THEN 0 ELSE 1 END, COALESCE(Sold, 0),"
                                    " Sold * 2 AS Dublu, 'Lei', CASE WHEN Agent IS NULL THEN 0 ELSE Agent END"
                                    " FROM Parteneri"),
                     QStringLiteral("Produse"), &legatura, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    const auto inchide = qScopeGuard([this] { popup_->Inchide(); });
    const QAbstractItemModel *m = popup_->findChild<QTableView *>(QStringLiteral("grid"))->model();
    const auto shown = [m] {
        QStringList t;
        for (int c = 0; c < m->columnCount(); ++c)
            t << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return t;
    };
    QTRY_COMPARE(shown(), (QStringList{"Cod", "", "", "Dublu", "", ""}));
}

// A long list on a file comes in blocks; the count the popup shows is the whole list's once it
// has come.
void TestFereastraCautare::theCountFollowsTheRowsStillComing()
{
    QTemporaryDir dir;
    Legatura fisier;
    deschideFisier(dir, fisier);
    fisier.Execute(QStringLiteral("CREATE TABLE P (Cod INTEGER)"));
    fisier.Execute(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) INSERT INTO P SELECT x FROM n"));

    popup_->Deschide(QStringLiteral("SELECT Cod FROM P ORDER BY Cod"), QStringLiteral("Produse"), &fisier, 0, 0,
                     QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    QTRY_COMPARE(grid->model()->rowCount(), 20000);
    auto *rezumat = popup_->findChild<QLabel *>(QStringLiteral("lblRezumat"));
    QCOMPARE(rezumat->text(), QStringLiteral("20000 randuri"));
    // The count is the rows the filter box leaves shown, down to none.
    popup_->setFilterText(QStringLiteral("1999"));
    QCOMPARE(rezumat->text(), QStringLiteral("11 randuri"));
    popup_->setFilterText(QStringLiteral("x"));
    QCOMPARE(rezumat->text(), QStringLiteral("0 randuri"));
    popup_->setFilterText(QString());
    QCOMPARE(rezumat->text(), QStringLiteral("20000 randuri"));
}

// A chart of accounts opens on its short synthetic accounts; the four-digit ones further down
// and the analytic ones still show whole in the code column, whether the rows come at once or
// in blocks from a worker; so does a code of wide letters among many as long.
void TestFereastraCautare::everyCodeShowsWhole_data()
{
    QTest::addColumn<bool>("peFisier");
    QTest::addColumn<QStringList>("umple");
    QTest::addColumn<int>("randuri");
    QTest::addColumn<QStringList>("coduri");
    // Short codes first, then x % 1000 written with three digits.
    const QStringList conturi{
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 6000)"
                       " INSERT INTO Conturi (Cont, Denumire) SELECT CASE WHEN x < 100 THEN '1' || CAST(x % 10 AS TEXT)"
                       " WHEN x % 1000 < 10 THEN '00' || CAST(x % 1000 AS TEXT)"
                       " WHEN x % 1000 < 100 THEN '0' || CAST(x % 1000 AS TEXT) ELSE CAST(x % 1000 AS TEXT) END,"
                       " 'Cont ' || CAST(x AS TEXT) FROM n"),
        QStringLiteral("INSERT INTO Conturi (Cont, Denumire) VALUES ('2813', 'Amortizare'), ('4111.01', 'Clienti interni')")};
    // Among many codes of as many characters, the one of wide letters comes last.
    const QStringList laFelDeLungi{
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 500)"
                       " INSERT INTO Conturi (Cont, Denumire) SELECT 'ili.' || CAST(100 + x % 900 AS TEXT), 'Cont' FROM n"),
        QStringLiteral("INSERT INTO Conturi (Cont, Denumire) VALUES ('WMW.WMW', 'Lat')")};
    QTest::newRow("at once") << false << conturi << 6002 << QStringList{"2813", "4111.01"};
    QTest::newRow("in blocks") << true << conturi << 6002 << QStringList{"2813", "4111.01"};
    QTest::newRow("the widest of many as long, at once") << false << laFelDeLungi << 501 << QStringList{"WMW.WMW"};
    QTest::newRow("the widest of many as long, in blocks") << true << laFelDeLungi << 501 << QStringList{"WMW.WMW"};
    // A few rows, the longest first: the first text read is measured as well as the others.
    const QStringList cateva{QStringLiteral("INSERT INTO Conturi (Cont, Denumire) VALUES ('Plus la inventar', 'Bon'),"
                                            " ('Bon de intrare', 'Bon')")};
    QTest::newRow("a few, the longest first, at once") << false << cateva << 2 << QStringList{"Plus la inventar"};
    QTest::newRow("a few, the longest first, in blocks") << true << cateva << 2 << QStringList{"Plus la inventar"};
}

void TestFereastraCautare::everyCodeShowsWhole()
{
    QFETCH(bool, peFisier);
    QFETCH(QStringList, umple);
    QFETCH(int, randuri);
    QFETCH(QStringList, coduri);
    QTemporaryDir dir;
    Legatura fisier;
    Legatura *conn = &legatura_;
    if (peFisier) {
        deschideFisier(dir, fisier);
        conn = &fisier;
    }
    conn->Execute(QStringLiteral("DROP TABLE IF EXISTS Conturi"));
    conn->Execute(QStringLiteral("CREATE TABLE Conturi (Id INTEGER PRIMARY KEY, Cont TEXT, Denumire TEXT)"));
    for (const QString &sql : umple)
        conn->Execute(sql);
    // At this size a text is laid out a pixel wider than its rounded advance.
    QFont litere = popup_->font();
    litere.setPointSizeF(9.75);
    popup_->setFont(litere);
    popup_->Deschide(QStringLiteral("SELECT Cont, Denumire FROM Conturi ORDER BY Id"), QStringLiteral("Conturi"),
                     conn, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0, 0);
    popup_->show();
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    QTRY_COMPARE(grid->model()->rowCount(), randuri);
    // As a cell draws it: the text laid out at its fractional width, within the cell less the
    // grid line and the margins.
    const int loc = grid->columnWidth(0) - (grid->showGrid() ? 1 : 0) -
                    2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (const QString &cod : coduri) {
        QStaticText text(cod);
        text.prepare(QTransform(), grid->font());
        QVERIFY2(qCeil(text.size().width()) <= loc, qPrintable(cod));
    }
}

// A column as wide as its widest text shows that text whole, not cut to "...": the text's width
// has a fraction the whole pixels of a plain measure leave out (an allocation's class "11" or
// balance "69.76" showed as "..." and "69....").
void TestFereastraCautare::shortCellsShowWhole()
{
    popup_->Deschide(QStringLiteral("SELECT 'FC 11' AS Document, '15/01/2026' AS [Data Document], 11 AS Ec,"
                                    " 69.76 AS Valoare, 1 AS Curs, 69.76 AS Sold, 'RO200200' AS CF"),
                     QStringLiteral("Alocare Retur Client"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 7.085, 1,
                     QDate(2026, 12, 14), 10);
    popup_->show();
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    QCOMPARE(grid->model()->rowCount(), 1);
    const QFontMetrics fm(grid->font());
    const int margini = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString text = grid->model()->index(0, c).data().toString();
        QCOMPARE(fm.elidedText(text, Qt::ElideRight, grid->columnWidth(c) - margini), text);
    }
}

// Assistive technology finds every popup among the program's windows, named by its list, and
// reads the frame under it as disabled while it is up, enabled again once it is gone.
void TestFereastraCautare::accessibility()
{
    platform::forms::FereastraMdi cadru;
    cadru.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cadru));
    QAccessibleInterface *aplicatie = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&cadru);
    QVERIFY(aplicatie && frame);
    const QString liste[] = {QStringLiteral("Tert Document"), QStringLiteral("Produse"), QStringLiteral("Agenti"),
                             QStringLiteral("Alocare Retur Client")};
    for (int runda = 0; runda < 2; ++runda) {
        for (const QString &lista : liste) {
            cadru.setEnabled(false);
            auto popup = std::make_unique<FereastraCautare>();
            popup->Deschide(FereastraCautare::isAllocationList(lista) ? Documente : Parteneri, lista, &legatura_, 0,
                            0, QStringLiteral("ROL"), nullptr, 100, 1, 0, 0);
            QAccessibleInterface *p = QAccessible::queryAccessibleInterface(popup.get());
            QVERIFY2(p && aplicatie->indexOfChild(p) >= 0, qPrintable(lista));
            QCOMPARE(p->parent(), aplicatie);
            QCOMPARE(p->text(QAccessible::Name), lista);
            QVERIFY(!p->state().invisible);
            QVERIFY(frame->state().disabled);
            popup->Inchide();
            popup.reset();
            cadru.setEnabled(true);
            QVERIFY(!frame->state().disabled);
        }
    }
}

QTEST_MAIN(TestFereastraCautare)
#include "tst_fereastracautare.moc"
