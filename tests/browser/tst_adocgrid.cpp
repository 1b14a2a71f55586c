// The browser window, its list query and its grid: the set-up per class, the filters (bound
// values, "/" as wildcard), the toggles, the column layout from the grid's width, the empty
// result, a query already running, and sorting and grouping by header clicks.
#include "browsertestsupport.h"
#include "browser/asezarecoloane.h"
#include "browser/interogarelista.h"
#include "shell/filtru.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/image.h"
#include "platform/db/recordset.h"
#include "platform/forms/twips.h"
#include "platform/forms/fakes/testmain.h"
#include "tests/fixtures/planinterogare.h"

#include <QSqlDatabase>
#include <algorithm>
#include <utility>
#include <QSqlError>
#include <QSqlQuery>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>

using browsertest::Browser;

class TestADocGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setupPerClass_data();
    void setupPerClass();
    void filters_data();
    void filters();
    void pastedQuoteIsOnlyAValue();
    void stockToggleCyclesAndNullIsNeverListed();
    void invoiceToggleChoosesClasses();
    void layoutWidthsFromTheGridWidth_data();
    void layoutWidthsFromTheGridWidth();
    void layoutOfReceiptNotesAndOrders();
    void currencyListsFitBesideTheScrollBar();
    void flagsShowAsTickBoxes_data();
    void flagsShowAsTickBoxes();
    void partnerCodeHeadedByThePartner_data();
    void partnerCodeHeadedByThePartner();
    void emptyResultHidesTheGrid();
    void okWhileAQueryRuns();
    void headerClicksSortAndReverseGroups();
    void headerSortPutsEmptyValuesAlikeOnEitherEngine();
    void listStatementsStreamInTheirOrder_data();
    void listStatementsStreamInTheirOrder();
    void headerSortsStreamTheirFirstPage_data();
    void headerSortsStreamTheirFirstPage();

private:
    std::unique_ptr<Browser> b_;
};

void TestADocGrid::initTestCase()
{
    b_ = std::make_unique<Browser>();
    // Client documents of December 2024 and of the next year.
    b_->executa(QStringLiteral(
        "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Denumire Client], [Valoare Neta],"
        " [Valoare TVA], Validat, Printat) VALUES"
        " ('AB', 9, 1, '2024-12-02', 'C1', 'Alfa', 100, 19, 0, 0),"
        " ('AB1', 9, 1, '2024-12-03', 'C1', 'Alfa', 10, 1.9, 0, 0),"
        " ('XAB', 10, 1, '2024-12-04', 'C2', 'Beta', 20, 3.8, 0, 0),"
        " ('ZZ', 9, 1, '2024-11-05', 'C2', 'Beta', 30, 5.7, 0, 0),"
        " ('NEXT', 9, 1, '2025-02-01', 'C3', 'Gama', 40, 7.6, 0, 0),"
        " ('AV 5', 5, 1, '2024-12-06', 'C1', 'Alfa', 40, 7.6, 0, 0)"));
    b_->executa(QStringLiteral(
        "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Denumire Furnizor], [Valoare Neta],"
        " [Valoare TVA], Transferat, Validat) VALUES"
        " ('N1', 55, 1, '2024-12-02', 'F1', 'Furn', 1, 0, 'N', 0),"
        " ('N2', 57, 1, '2024-12-02', 'F1', 'Furn', 1, 0, 'T', 0),"
        " ('N3', 56, 1, '2024-12-03', 'F1', 'Furn', 1, 0, 'T', 0)"));
}

void TestADocGrid::init()
{
    b_->mesaj().clear();
}

void TestADocGrid::cleanupTestCase()
{
    b_.reset();
}

// Caption, buttons, month preset and filter captions per class.
void TestADocGrid::setupPerClass_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("an");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("button3");
    QTest::addColumn<QString>("button4");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("lbl1");

    QTest::newRow("9, working date in the next year") << 9 << 2024 << QDate(2025, 1, 10) << "Facturi Clienti"
                                                      << "0,1,2,3,5" << "Storneaza Document" << "" << 12
                                                      << "Denumire Client";
    QTest::newRow("64") << 64 << 2024 << QDate(2024, 3, 10) << "N.I.R.-uri" << "1,2,5" << "" << "" << 3
                        << "Denumire Client";
    QTest::newRow("160") << 160 << 2024 << QDate(2024, 6, 1) << "Comenzi Furnziori" << "0,1,2,3,4,5"
                         << "Transfera in factura" << "Sterge Comenzi Exp." << 6 << "Denumire Tert";
    QTest::newRow("55, fiscal year later than the date") << 55 << 2025 << QDate(2024, 12, 1) << "Avize Furnizori"
                                                         << "0,1,2,3,4,5" << "" << "" << 13 << "Denumire Furnizor";
}

void TestADocGrid::setupPerClass()
{
    QFETCH(int, ec);
    QFETCH(int, an);
    QFETCH(QDate, data);
    QFETCH(QString, caption);
    QFETCH(QString, buttons);
    QFETCH(QString, button3);
    QFETCH(QString, button4);
    QFETCH(int, month);
    QFETCH(QString, lbl1);

    aDocGrid &f = b_->deschide(ec, an, data);
    QCOMPARE(f.Caption(), caption);
    QStringList vizibile;
    for (int i = 0; i < 6; ++i)
        if ((*f.cmdAction)(i)->isVisibleTo(f.host()))
            vizibile << QString::number(i);
    QCOMPARE(vizibile.join(u','), buttons);
    if (!button3.isEmpty())
        QCOMPARE((*f.cmdAction)(3)->Caption().remove(u'&'), button3);
    if (!button4.isEmpty())
        QCOMPARE((*f.cmdAction)(4)->Caption().remove(u'&'), button4);
    QCOMPARE(f.cmbLuna->ListIndex(), month);
    QCOMPARE(f.cmbLuna->Text(), QString::fromLatin1(
                                    std::array{"Toate Perioadele", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai",
                                               "Iunie", "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie",
                                               "Decembrie", "Alta Perioada"}[std::size_t(month)]));
    QCOMPARE((*f.lbl)(1)->Caption(), lbl1);
    // Every filter caption on one line, whole.
    for (int i = 0; i < 2; ++i) {
        const auto *l = (*f.lbl)(i);
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
                     l->fontMetrics().height() <= l->contentsRect().height(),
                 qPrintable(l->text()));
    }
    if (ec == 64) {
        // Modify and Delete close up to the left edge.
        QCOMPARE((*f.cmdAction)(1)->Left(), 180.0);
        QCOMPARE((*f.cmdAction)(2)->Left(), 2640.0);
    }
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
}

// The number box: "/" is the wildcard, no wildcard is added, blanks mean all; the period.
void TestADocGrid::filters_data()
{
    QTest::addColumn<QString>("txt0");
    QTest::addColumn<QString>("txt1");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("documents");

    QTest::newRow("AB/ begins with") << "AB/" << "" << 12 << QStringList{"AB", "AB1"};
    QTest::newRow("AB only AB") << "AB" << "" << 12 << QStringList{"AB"};
    QTest::newRow("/AB/ contains") << "/AB/" << "" << 12 << QStringList{"AB", "AB1", "XAB"};
    QTest::newRow("blanks mean all, all periods") << "   " << "  " << 0 << QStringList{"ZZ", "AB", "AB1", "XAB", "NEXT"};
    QTest::newRow("partner name") << "" << "Be/" << 0 << QStringList{"ZZ", "XAB"};
    QTest::newRow("a month of the fiscal year") << "" << "" << 11 << QStringList{"ZZ"};
    QTest::newRow("Alta Perioada: the next year") << "" << "" << 13 << QStringList{"NEXT"};
}

void TestADocGrid::filters()
{
    QFETCH(QString, txt0);
    QFETCH(QString, txt1);
    QFETCH(int, month);
    QFETCH(QStringList, documents);

    b_->deschide(9);
    b_->filtreaza(txt0, txt1, month);
    QCOMPARE(b_->coloana(2), documents);
    QCOMPARE(b_->mesaj().calls().size(), 0);
    // The boxes' texts travel as bound values, never inside the statement; a blank box binds none.
    const auto valori = b_->fereastra().lista().recordset()->SourceValues();
    QStringList tipare;
    for (const QString &text : {txt0, txt1}) {
        if (!text.trimmed().isEmpty())
            tipare << shell::TiparFiltru(text);
    }
    for (int i = 0; i < tipare.size(); ++i)
        QCOMPARE(valori.value(i).toString(), tipare.at(i));
    QVERIFY(!b_->fereastra().lista().recordset()->Source().contains(QStringLiteral("AB")));
}

// A quote that reaches a box by pasting is only part of the pattern.
void TestADocGrid::pastedQuoteIsOnlyAValue()
{
    b_->deschide(9);
    b_->filtreaza(QStringLiteral("x' OR '1'='1"), QString(), 0);
    QCOMPARE(b_->coloana(2), QStringList{});
    QCOMPARE(b_->mesaj().calls().size(), 0);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI")), 6);
}

// Six clicks bring the stock toggle back; the state filters without running a query; a NULL
// state never matches, even with "Toate Documentele".
void TestADocGrid::stockToggleCyclesAndNullIsNeverListed()
{
    aDocGrid &f = b_->deschide(55);
    const QStringList asteptate{"Documente netransferate in gestiune", "Documente transferate in gestiune",
                                "Facturi Servicii", "Facturi Servicii Repartizate", "Alte Facturi", "Toate Documentele"};
    const QStringList taguri{"N", "T", "S", "R", "F", "%"};
    for (int i = 0; i < 6; ++i) {
        f.imgTransfGestiune_MouseDown();
        QCOMPARE(f.lblTransfGestiune->Caption(), asteptate[i]);
        QCOMPARE(f.lblTransfGestiune->Tag(), taguri[i]);
        // Whole, on one line, before its toggle's picture.
        const platform::controls::Label *l = f.lblTransfGestiune;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
                     l->fontMetrics().height() <= l->contentsRect().height() &&
                     l->geometry().right() < f.imgTransfGestiune->geometry().left(),
                 qPrintable(l->text()));
    }
    QCOMPARE(aMdiAlba::instance().CeAsincron, 0);

    f.imgTransfGestiune_MouseDown();   // "N"
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(b_->coloana(2), QStringList{"N1"});

    // The stored headers never hold NULL (the schema refuses it); the statement itself leaves
    // such a row out too.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nul"));
    {
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                      " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Validat, Transferat)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO CapDocInt VALUES ('A', 59, 1, '2024-12-01', 'F', 'F', 1, 1, 0, NULL),"
                                      " ('B', 59, 1, '2024-12-01', 'F', 'F', 1, 1, 0, 'N')")));
        browser::FiltreLista filtre;
        filtre.ec = 59;
        filtre.anLucru = 2024;
        const auto i = browser::construiesteInterogarea(filtre);
        QVERIFY(q.prepare(i.sql));
        for (const QVariant &v : i.valori)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList gasite;
        while (q.next())
            gasite << q.value(1).toString();
        QCOMPARE(gasite, QStringList{"B"});
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("nul"));
}

void TestADocGrid::invoiceToggleChoosesClasses()
{
    aDocGrid &f = b_->deschide(55);
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(b_->coloana(2), (QStringList{"N1", "N2", "N3"}));
    f.imgTransfFactura_MouseDown();
    QCOMPARE(f.lblTRansferaFactura->Caption(), QStringLiteral("Documente transferate in factura"));
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(b_->coloana(2), QStringList{"N2"});
    f.imgTransfFactura_MouseDown();
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(b_->coloana(2), (QStringList{"N1", "N3"}));
    f.imgTransfFactura_MouseDown();
    QCOMPARE(f.lblTRansferaFactura->Caption(), QStringLiteral("Documente transferate/nu in factura"));
    // Each state's caption whole, on one line, before its toggle's picture.
    for (int i = 0; i < 3; ++i) {
        const platform::controls::Label *l = f.lblTRansferaFactura;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
                     l->fontMetrics().height() <= l->contentsRect().height() &&
                     l->geometry().right() < f.imgTransfFactura->geometry().left(),
                 qPrintable(l->text()));
        f.imgTransfFactura_MouseDown();
    }
}

// Shared widths are a share of the grid's width less K, rounded half to even.
void TestADocGrid::layoutWidthsFromTheGridWidth_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("width");
    QTest::newRow("64 column 7") << 64 << 7 << 3848.0;
    QTest::newRow("64 column 9") << 64 << 9 << 3340.0;
    QTest::newRow("9 column 5") << 9 << 5 << 4598.0;
    QTest::newRow("9 column 7") << 9 << 7 << 3530.0;
    QTest::newRow("89 column 5") << 89 << 5 << 4038.0;
    QTest::newRow("89 column 7") << 89 << 7 << 3100.0;
    QTest::newRow("13 fixed") << 13 << 5 << 4000.0;
}

void TestADocGrid::layoutWidthsFromTheGridWidth()
{
    QFETCH(int, ec);
    QFETCH(int, column);
    QFETCH(double, width);
    const browser::Asezare a = browser::asezareColoane(ec, QStringLiteral("Document:"), QStringLiteral("Denumire Client"));
    for (const browser::Coloana &c : a.coloane)
        if (c.pozitie == column)
            QCOMPARE(browser::latimeColoana(a, c, 15360), width);
}

// The printed and validated flags are tick boxes; the transfer state, a letter, stays text.
void TestADocGrid::flagsShowAsTickBoxes_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("bife");   // "position caption" of each tick-box column
    QTest::newRow("receipt notes") << 64 << "10 P,11 V";
    QTest::newRow("stock-takings") << 1 << "7 V,8 P";
    QTest::newRow("other issues") << 2 << "8 P,9 V";
    QTest::newRow("transfers") << 4 << "8 P,9 V";
    QTest::newRow("production notes") << 90 << "9 V";
    QTest::newRow("production orders") << 91 << "";
    QTest::newRow("client invoices") << 9 << "8 V,9 P";
    QTest::newRow("supplier invoices") << 59 << "8 V";
    QTest::newRow("currency client") << 79 << "9 V";
    QTest::newRow("currency supplier") << 89 << "9 V";
    QTest::newRow("import") << 63 << "9 V";
    QTest::newRow("orders") << 161 << "";
}

void TestADocGrid::flagsShowAsTickBoxes()
{
    QFETCH(int, ec);
    QFETCH(QString, bife);
    QStringList gasite;
    for (const browser::Coloana &c : browser::asezareColoane(ec, QStringLiteral("Document:"), QStringLiteral("Denumire")).coloane)
        if (c.bifa)
            gasite << QStringLiteral("%1 %2").arg(c.pozitie).arg(c.titlu);
    QCOMPARE(gasite.join(QLatin1Char(',')), bife);
}

// The trade lists head the partner's code by the partner, not by the number box's "Document:".
void TestADocGrid::partnerCodeHeadedByThePartner_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("lbl1");
    QTest::addColumn<QString>("cod");
    QTest::newRow("client invoices") << 9 << "Denumire Client" << "Cod Client";
    QTest::newRow("supplier invoices") << 59 << "Denumire Furnizor" << "Cod Furnizor";
    QTest::newRow("temporary import") << 89 << "Denumire Furnizor" << "Cod Furnizor";
}

void TestADocGrid::partnerCodeHeadedByThePartner()
{
    QFETCH(int, ec);
    QFETCH(QString, lbl1);
    QFETCH(QString, cod);
    aDocGrid &f = b_->deschide(ec);
    QCOMPARE((*f.lbl)(0)->Caption(), QStringLiteral("Document:"));
    QCOMPARE((*f.lbl)(1)->Caption(), lbl1);
    const browser::Asezare a = browser::asezareColoane(ec, (*f.lbl)(0)->Caption(), (*f.lbl)(1)->Caption());
    QStringList titluri;
    for (const browser::Coloana &c : a.coloane)
        if (c.pozitie == 4 || c.pozitie == 5)
            titluri << c.titlu;
    QCOMPARE(titluri, (QStringList{cod, lbl1}));
}

// On the window: class 64's eleven columns, class 161's name caption and amount format.
void TestADocGrid::layoutOfReceiptNotesAndOrders()
{
    b_->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, Depozit, Furnizor,"
                               " [Denumire Furnizor], [Valoare Neta], [Data Intrare Gestiune])"
                               " VALUES ('F', 'FX-1', 'NIR 1', 1, 'F1', 'Furn', 10, '2024-12-01')"));
    b_->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, DenumireA, Valoare, Valuta)"
                               " VALUES ('CO-1', 161, '2024-12-01', '2024-12-20', 1, 'C1', 'Alfa', 'Ag', 12.5, 'ROL')"));
    aDocGrid &f = b_->deschide(64);
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(f.Grid->Columns().Count(), 11);
    QCOMPARE(f.Grid->Width(), 15360.0);
    QStringList titluri;
    for (int i = 1; i <= 11; ++i)
        titluri << f.Grid->Columns(i).Caption();
    QCOMPARE(titluri, (QStringList{"Data Document", "Numar NIR", "Tip", "Nr. Document", "EC", "Cod Furnizor",
                                   "Denumire Furnizor", "Dep", "Valoare Document", "P", "V"}));
    QCOMPARE(f.Grid->Columns(7).Width(), 3848.0);
    QCOMPARE(f.Grid->Columns(9).Width(), 3340.0);
    // The eleven columns fill the grid short of its scroll bar, to the pixel their twips come to
    // (15,038 twips: rounded a column at a time they came to a pixel more than the page).
    double twips = 0;
    for (int i = 1; i <= 11; ++i)
        twips += f.Grid->Columns(i).Width();
    QCOMPARE(f.Grid->view()->horizontalHeader()->length(), platform::forms::twipsToPixelsX(twips));

    b_->deschide(161);
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(f.Grid->Columns(6).Caption(), QStringLiteral("Denumire Client"));
    QCOMPARE(f.Grid->Columns(8).Format(), QStringLiteral("#,##0.00"));
    QCOMPARE(b_->coloana(3), QStringList{"CO-1"});
}

// The currency lists' rate column, which no layout sizes, ends short of the vertical scroll bar
// on a 1024-pixel screen: a page of rows scrolls down, not sideways. Where the laid-out columns
// leave no room for it (the temporary export and import lists), it keeps a readable width and
// the list scrolls sideways to it. Where the grid has room the column keeps binding's width.
void TestADocGrid::currencyListsFitBesideTheScrollBar()
{
    QStringList randuri;
    for (int i = 1; i <= 40; ++i)
        for (int ec : {63, 89})
            randuri << QStringLiteral("('R%1-%2', %1, 1, '2024-12-05', 'F1', 'Furn', 100, 0, 'EUR', 4.97, 'F', 0)").arg(ec).arg(i);
    b_->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                               " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar],"
                               " Transferat, Validat) VALUES ") + randuri.join(QLatin1Char(',')));
    for (int ec : {63, 89}) {
        aDocGrid &f = b_->deschide(ec);
        f.host()->activateWindow();
        b_->filtreaza(QString(), QString(), 12);
        QTableView *v = f.Grid->view();
        QCOMPARE(f.Grid->Columns().Count(), 11);
        QCOMPARE(f.Grid->Columns(11).Caption(), QStringLiteral("Curs Valutar"));
        QVERIFY2(v->verticalScrollBar()->isVisible(), "a page of rows shows the vertical scroll bar");
        if (ec == 89) {
            QCOMPARE(f.Grid->Columns(11).Width(), 900.0);
            QCOMPARE(f.Grid->Columns(5).Width(), 4038.0);
            continue;
        }
        QVERIFY2(v->horizontalHeader()->length() <= v->viewport()->width(),
                 qPrintable(QStringLiteral("class %1: %2 pixels of columns on %3")
                                .arg(ec)
                                .arg(v->horizontalHeader()->length())
                                .arg(v->viewport()->width())));
        QCoreApplication::processEvents();   // the scroll bars follow the layout on the next pass
        QVERIFY(!v->horizontalScrollBar()->isVisible());
        // The widths the layout gives stay as they are.
        QCOMPARE(f.Grid->Columns(5).Width(), 4000.0);
    }
    // On a wider screen the rate keeps binding's width.
    aDocGrid &f = b_->deschide(63);
    f.Grid->setWidth(19200);
    b_->filtreaza(QString(), QString(), 12);
    QCOMPARE(f.Grid->Columns(11).Width(), platform::controls::ListGridColumns::DefaultWidth);
    b_->executa(QStringLiteral("DELETE FROM CapDocIntE WHERE Document LIKE 'R%'"));
}

// No rows: the grid hides, no message, the month list has the focus.
void TestADocGrid::emptyResultHidesTheGrid()
{
    aDocGrid &f = b_->deschide(9);
    f.host()->activateWindow();
    b_->filtreaza(QStringLiteral("AB"), QString(), 12);
    QVERIFY(f.Grid->isVisibleTo(f.host()));
    b_->filtreaza(QStringLiteral("NIMIC"), QString(), 12);
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    QCOMPARE(b_->mesaj().calls().size(), 0);
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>(f.cmbLuna.data()));
}

// Ok while the list query still runs asks first; No leaves it running.
void TestADocGrid::okWhileAQueryRuns()
{
    aDocGrid &f = b_->deschide(9);
    (*f.txt)(0)->setText(QStringLiteral("AB/"));
    f.cmdFiltreaza_Click();
    QVERIFY(f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(!f.cmdFiltreaza->isEnabled());
    QCOMPARE(aMdiAlba::instance().CeAsincron, shell::ListaAsincrona::aDocGrid);

    b_->mesaj().script(platform::components::CutieMesaj::Nu);
    (*f.txt)(0)->setText(QStringLiteral("ZZ"));
    f.cmdFiltreaza_Click();
    const auto intrebare = b_->mesaj().last();
    QCOMPARE(intrebare.text,
             QStringLiteral("Doriti intreruperea executie curente   \r\nSi interogarea bazei cu noile filtrari ? "));
    QCOMPARE(intrebare.title, QStringLiteral("Executie in progres"));
    QCOMPARE(intrebare.icon, 32);
    QCOMPARE(intrebare.buttons, 4);
    QCOMPARE(f.lista().recordset()->State(), platform::db::adStateExecuting);

    b_->legatura().deliverCompletions();
    QCOMPARE(b_->coloana(2), (QStringList{"AB", "AB1"}));

    // Cancel: the wait ends and the late completion changes nothing.
    f.cmdFiltreaza_Click();
    f.cmdCAncelrs_Click();
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
    b_->legatura().deliverCompletions();
}

// Three clicks: ascending, descending, ascending; on a grouped column the group reverses and
// the sort keys stay.
void TestADocGrid::headerClicksSortAndReverseGroups()
{
    aDocGrid &f = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 0);
    platform::controls::ListGridDriver grid(*f.Grid);
    const int asteptat[] = {1, -1, 1};
    for (int ordine : asteptat) {
        grid.clickHeader(2);
        // The order is asked of SQL: the window has control at once, the rows come with the
        // completion, and the mark stays on the column.
        QVERIFY(!f.frmAsteapta->isHidden());
        b_->legatura().deliverCompletions();
        f.Grid->applyPendingOrder();
        QCOMPARE(f.Grid->SortKeys().Count(), 1);
        QCOMPARE(f.Grid->SortKeys().Item(1).ColumnIndex, 2);
        QCOMPARE(f.Grid->SortKeys().Item(1).SortOrder, ordine);
        QCOMPARE(f.Grid->Columns(2).SortOrder(), ordine);
        QStringList sus = {"AB", "AB1", "NEXT", "XAB", "ZZ"};
        if (ordine < 0)
            std::reverse(sus.begin(), sus.end());
        QCOMPARE(b_->coloana(2), sus);
    }

    grid.dragHeaderToGroupBox(5);
    QCOMPARE(f.Grid->Groups().Count(), 1);
    QCOMPARE(f.Grid->Groups()(1).SortOrder(), 1);
    grid.clickHeader(5);
    QCOMPARE(f.Grid->Groups()(1).SortOrder(), -1);
    QCOMPARE(f.Grid->SortKeys().Item(1).ColumnIndex, 2);

    // A click on another column sorts within the groups: the grouping, reversed as it was, stays
    // (the list asked again in the new order came back ungrouped).
    grid.clickHeader(2);
    b_->legatura().deliverCompletions();
    f.Grid->applyPendingOrder();
    QCOMPARE(f.Grid->SortKeys().Item(1).ColumnIndex, 2);
    QCOMPARE(f.Grid->SortKeys().Item(1).SortOrder, -1);
    QCOMPARE(f.Grid->Groups().Count(), 1);
    QCOMPARE(f.Grid->Groups()(1).ColumnIndex(), 5);
    QCOMPARE(f.Grid->Groups()(1).SortOrder(), -1);
    QVERIFY(f.Grid->IsGroupRow(1));
    // A new list from the Ok button starts ungrouped, its columns laid out afresh.
    b_->filtreaza(QString(), QString(), 0);
    QCOMPARE(f.Grid->Groups().Count(), 0);
}

// A header click puts the documents without a value last ascending and first descending, on
// either engine.
void TestADocGrid::headerSortPutsEmptyValuesAlikeOnEitherEngine()
{
    b_->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client,"
                               " [Denumire Client], Validat, Printat) VALUES ('GOL', 9, 1, '2024-12-08', NULL, 'Delta', 0, 0)"));
    aDocGrid &f = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 0);
    platform::controls::ListGridDriver grid(*f.Grid);
    // The client's code, then the document's value: ascending, descending.
    for (int coloana : {4, 7}) {
        for (int ordine : {1, -1}) {
            grid.clickHeader(coloana);
            b_->legatura().deliverCompletions();
            QCOMPARE(f.Grid->Columns(coloana).SortOrder(), ordine);
            const QStringList documente = b_->coloana(2);
            QCOMPARE(ordine > 0 ? documente.last() : documente.first(), QStringLiteral("GOL"));
        }
    }
    b_->executa(QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = 'GOL'"));
}

// The statements' orders are served by an index, so the engine hands the first rows over without
// sorting the whole set first (no temporary sort in the plan), for all periods and a month.
void TestADocGrid::listStatementsStreamInTheirOrder_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("luna");
    for (int ec : {9, 55, 13, 64, 2, 4, 160, 1, 90, 91}) {
        QTest::addRow("class %d, all periods", ec) << ec << 0;
        QTest::addRow("class %d, one month", ec) << ec << 3;
    }
}

void TestADocGrid::listStatementsStreamInTheirOrder()
{
    QFETCH(int, ec);
    QFETCH(int, luna);
    browser::FiltreLista f;
    f.ec = ec;
    f.anLucru = 2009;
    f.luna = luna;
    const browser::InterogareLista q = browser::construiesteInterogarea(f);
    const QString plan = fixtures::planul(b_->legatura(), q.sql, q.valori);
    QVERIFY2(fixtures::nuSorteaza(plan), qPrintable(plan));
}

// A header click's order on each column of every class the browser lists comes from an index: ascending sorts nothing, descending at most the ties of one value as they come, so the
// first page never waits for the whole list to be sorted.
void TestADocGrid::headerSortsStreamTheirFirstPage_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<int>("ordine");
    // 9 and 59 show the total value, 5 and 55 the net one; 77 the total in currency, 13 the
    // net; 2 and 3 share one table.
    const std::pair<int, int> clase[] = {{9, 9},  {5, 9},  {55, 9}, {59, 9},  {13, 11},  {77, 11},
                                         {64, 11}, {1, 8}, {2, 9},  {3, 9},   {4, 9},    {160, 9},
                                         {90, 9},  {91, 7}};
    for (const auto &[ec, coloane] : clase)
        for (int coloana = 1; coloana <= coloane; ++coloana)
            for (int ordine : {1, -1})
                QTest::addRow("class %d, column %d %s", ec, coloana, ordine > 0 ? "ascending" : "descending")
                    << ec << coloana << ordine;
}

void TestADocGrid::headerSortsStreamTheirFirstPage()
{
    QFETCH(int, ec);
    QFETCH(int, coloana);
    QFETCH(int, ordine);
    browser::FiltreLista f;
    f.ec = ec;
    f.anLucru = 2009;
    f.coloanaSortare = coloana;
    f.ordineSortare = ordine;
    const browser::InterogareLista q = browser::construiesteInterogarea(f);
    const QString plan = fixtures::planul(b_->legatura(), q.sql, q.valori);
    QVERIFY2(fixtures::sortareaCurge(plan, ordine), qPrintable(plan));
}

PLATFORM_APPLICATION_TEST_MAIN(TestADocGrid)
#include "tst_adocgrid.moc"
