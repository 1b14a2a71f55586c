// What every line grid shares: the line-number column and its heading, the editor over the
// current cell.
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/linegrids/grilaliniitarif.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace platform::linegrids;

using FacereGrila = std::function<GrilaLiniiBaza *()>;
Q_DECLARE_METATYPE(FacereGrila)
using Taste = std::function<void(GrilaLiniiBaza &, LineGridDriver &)>;
Q_DECLARE_METATYPE(Taste)
Q_DECLARE_METATYPE(GrilaLiniiBaza::Camp)

class TestGrilaLiniiBaza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLineNumbersHaveTheirHeading_data();
    void theLineNumbersHaveTheirHeading();
    void theCurrentCellIsAlignedAsItsColumn();
    void upAndDownKeepTheCurrentCellMarked_data();
    void upAndDownKeepTheCurrentCellMarked();
    void aBlankLineIsEnteredFromItsFirstTypedCell_data();
    void aBlankLineIsEnteredFromItsFirstTypedCell();
    void anAltKeyNoGridTakesTypesNothing_data();
    void anAltKeyNoGridTakesTypesNothing();
    void anAmountBeingTypedCountsForTheCentres_data();
    void aValueBeingTypedStaysWithItsLineMovedDown_data();
    void aValueBeingTypedStaysWithItsLineMovedDown();
    void anAmountBeingTypedCountsForTheCentres();
    void focusTwoAfterAPickIsTheQuantity_data();
    void focusTwoAfterAPickIsTheQuantity();
    void aSheetLineTakesTheKindsItCanBeSavedWith_data();
    void aSheetLineTakesTheKindsItCanBeSavedWith();
    void theSheetsBlankLastLineHoldsNobody();
    void aLineValueIsWrittenAsTheTotals_data();
    void aLineValueIsWrittenAsTheTotals();
    void aNumberPassedWithoutTypingKeepsItsValue_data();
    void aNumberPassedWithoutTypingKeepsItsValue();
    void aPriceListCurrencyIsOneOffered_data();
    void aPriceListCurrencyIsOneOffered();
    void anAccountingEntryEndsOnlyBalanced_data();
    void anAccountingEntryEndsOnlyBalanced();
    void anEntryLeftWithoutLinesTakesTypingAgain();
    void aStoppedGridKeepsItsLookAndTakesNoKeys_data();
    void aStoppedGridKeepsItsLookAndTakesNoKeys();
};

// The documents' line grids head their line-number column "Crt", in the corner above the
// numbers and wide enough for it, before the first column's heading.
void TestGrilaLiniiBaza::theLineNumbersHaveTheirHeading_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::newRow("accounting note") << FacereGrila([] { return new GrilaLiniiInregistrari; });
    QTest::newRow("invoice") << FacereGrila([] { return new GrilaLiniiFactura; });
    QTest::newRow("receipt") << FacereGrila([] { return new GrilaLiniiReceptie; });
    QTest::newRow("stock document") << FacereGrila([] { return new GrilaLiniiMiscare; });
    QTest::newRow("stock-taking") << FacereGrila([] { return new GrilaLiniiNumarare; });
    QTest::newRow("order") << FacereGrila([] { return new GrilaLiniiComanda; });
    QTest::newRow("price list") << FacereGrila([] { return new GrilaLiniiTarif; });
}

void TestGrilaLiniiBaza::theLineNumbersHaveTheirHeading()
{
    QFETCH(FacereGrila, fa);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->resize(900, 300);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    QTableView *view = g->vedere();
    auto *colt = view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(colt && colt->isVisible());
    QCOMPARE(colt->text(), QStringLiteral("Crt"));
    QVERIFY(view->verticalHeader()->width() >= view->fontMetrics().horizontalAdvance(QStringLiteral("Crt")));
    QCOMPARE(colt->width(), view->verticalHeader()->width());
}

// The editor laid over the current cell writes its text where the column's other cells do
// (numbers to the right), while the cell is typed into and after Escape ends the lines.
void TestGrilaLiniiBaza::theCurrentCellIsAlignedAsItsColumn()
{
    GrilaLiniiFactura g;
    g.setClasaDoc(59);
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
    g.resize(900, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const auto orizontal = [](Qt::Alignment a) { return a & Qt::AlignHorizontal_Mask; };
    const auto aliniereaColoanei = [&](int col) {
        const QModelIndex index = g.vedere()->model()->index(0, col);
        return orizontal(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    };
    int cantitate = -1;
    for (int col = 0; col < g.NumarColoane(); ++col) {
        g.mergiLa(1, col);
        QVERIFY(g.editor()->isVisible());
        QCOMPARE(orizontal(g.editor()->alignment()), aliniereaColoanei(col));
        if (g.coloana(col).camp == GrilaLiniiBaza::Camp::Cantitate)
            cantitate = col;
    }
    QCOMPARE(aliniereaColoanei(cantitate), Qt::AlignRight);
    g.mergiLa(1, cantitate);
    g.setTextEditor(QStringLiteral("3"));
    LineGridDriver(g).escape();
    QCOMPARE(g.ColoanaCurenta(), cantitate);
    QCOMPARE(orizontal(g.editor()->alignment()), Qt::AlignRight);
}

// A cell that takes no typing (a production line's kind, a filled line's code) shows it is the
// current one by its selected text alone. Up on the first line and Down on the last move
// nowhere: the cell stays current and stays marked, as after a move.
void TestGrilaLiniiBaza::upAndDownKeepTheCurrentCellMarked_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::addColumn<int>("tasta");
    const FacereGrila productie([] {
        auto *g = new GrilaLiniiFabricatie;
        g->PuneLinie(QStringLiteral("P"), QStringLiteral("M1"), QStringLiteral("Faina"), 1, 2, 2, 1);
        g->PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("Coacere"), 1, 20, 20, 1);
        return g;
    });
    const FacereGrila factura([] {
        auto *g = new GrilaLiniiFactura;
        g->setClasaDoc(59);
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
        g->PuneLinie(QStringLiteral("P2"), QStringLiteral("Alta"), 1, 3, 0, 0, 19, 0, true);
        return g;
    });
    namespace vbKey = platform::forms::vbKey;
    QTest::newRow("production kind, Down on the last line") << productie << int(vbKey::Down);
    QTest::newRow("production kind, Up on the first line") << productie << int(vbKey::Up);
    QTest::newRow("invoice code, Down on the last line") << factura << int(vbKey::Down);
    QTest::newRow("invoice code, Up on the first line") << factura << int(vbKey::Up);
}

void TestGrilaLiniiBaza::upAndDownKeepTheCurrentCellMarked()
{
    QFETCH(FacereGrila, fa);
    QFETCH(int, tasta);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->resize(900, 300);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    const int capat = tasta == platform::forms::vbKey::Down ? 2 : 1;
    g->mergiLa(3 - capat, 0);
    LineGridDriver driver(*g);
    driver.key(tasta);
    QCOMPARE(g->LinieCurenta(), capat);
    QVERIFY(g->editor()->isReadOnly());
    QVERIFY(!g->editor()->text().isEmpty());
    QCOMPARE(g->editor()->selectedText(), g->editor()->text());
    driver.key(tasta);   // nowhere to go
    QCOMPARE(g->LinieCurenta(), capat);
    QVERIFY(g->editor()->isVisible());
    QCOMPARE(g->editor()->geometry(), g->vedere()->visualRect(g->vedere()->model()->index(capat - 1, 0)));
    QCOMPARE(g->editor()->selectedText(), g->editor()->text());
}

// A blank line takes only its code or name, a text line only its text: reached on a price
// column (the column the user was on), the empty cell would show no caret and take no typing,
// and on the blank last line Enter would find nowhere to go.
void TestGrilaLiniiBaza::aBlankLineIsEnteredFromItsFirstTypedCell_data()
{
    QTest::addColumn<Taste>("taste");
    QTest::addColumn<GrilaLiniiBaza::Camp>("camp");
    const auto cod = GrilaLiniiBaza::Camp::Cod;
    constexpr int pret = 3;
    namespace vbKey = platform::forms::vbKey;
    QTest::newRow("the only line deleted") << Taste([](GrilaLiniiBaza &g, LineGridDriver &d) {
        g.mergiLa(2, pret);
        d.key(vbKey::Delete, platform::forms::CtrlMask);
        g.mergiLa(1, pret);
        d.key(vbKey::Delete, platform::forms::CtrlMask);
    }) << cod;
    QTest::newRow("Up onto an inserted line") << Taste([](GrilaLiniiBaza &g, LineGridDriver &d) {
        d.insertLine(1);
        g.mergiLa(2, pret);
        d.key(vbKey::Up);
    }) << cod;
    QTest::newRow("Down onto an inserted line") << Taste([](GrilaLiniiBaza &g, LineGridDriver &d) {
        d.insertLine(2);
        g.mergiLa(1, pret);
        d.key(vbKey::Down);
    }) << cod;
    QTest::newRow("Enter on the blank last line's price") << Taste([](GrilaLiniiBaza &g, LineGridDriver &d) {
        g.mergiLa(2, pret + 1);
        d.key(vbKey::Return);   // past the last column of a filled line: a blank line
        QCOMPARE(g.Linii()->NumarElemente(), 3);
        g.mergiLa(3, pret);
        d.key(vbKey::Return);
    }) << cod;
    QTest::newRow("Up onto a text line") << Taste([](GrilaLiniiBaza &g, LineGridDriver &d) {
        g.mergiLa(1, 0);
        d.textLine(QStringLiteral("Nota"));
        g.mergiLa(2, pret);
        d.key(vbKey::Up);
    }) << GrilaLiniiBaza::Camp::Denumire;
}

void TestGrilaLiniiBaza::aBlankLineIsEnteredFromItsFirstTypedCell()
{
    QFETCH(Taste, taste);
    QFETCH(GrilaLiniiBaza::Camp, camp);
    GrilaLiniiFactura g;
    g.setClasaDoc(59);
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
    g.PuneLinie(QStringLiteral("P2"), QStringLiteral("Alta"), 1, 3, 0, 0, 19, 0, true);
    QCOMPARE(g.coloana(3).camp, GrilaLiniiBaza::Camp::Pret);
    LineGridDriver driver(g);
    taste(g, driver);
    const RandDocument *rand = g.Linii()->Element(g.LinieCurenta());
    QVERIFY(rand->CodProdus().isEmpty());
    QCOMPARE(g.coloana(g.ColoanaCurenta()).camp, camp);
    QVERIFY(!g.editor()->isReadOnly());
}

// Alt and a letter is a command: one the grid has no use for (the production note has no phases,
// which the sheet opens with Alt+E) leaves the cell as it was, not with the letter typed in.
void TestGrilaLiniiBaza::anAltKeyNoGridTakesTypesNothing_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::addColumn<int>("coloana");
    QTest::newRow("production note, quantity") << FacereGrila([] {
        auto *g = new GrilaLiniiFabricatie;
        g->PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("Coacere"), 1, 20, 20, 1);
        return g;
    }) << 3;
    QTest::newRow("invoice, price") << FacereGrila([] {
        auto *g = new GrilaLiniiFactura;
        g->setClasaDoc(59);
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
        return g;
    }) << 3;
}

void TestGrilaLiniiBaza::anAltKeyNoGridTakesTypesNothing()
{
    QFETCH(FacereGrila, fa);
    QFETCH(int, coloana);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    g->mergiLa(1, coloana);
    const QString inainte = g->editor()->text();
    QVERIFY(!g->editor()->isReadOnly());
    QTest::keyClick(g->editor(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(g->editor(), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(g->editor()->text(), inainte);
}

// Alt+C spreads the line's amount over the cost centres: an amount still being typed counts as
// after Enter (the dialog got the line's old amount while the cell showed the new one).
void TestGrilaLiniiBaza::anAmountBeingTypedCountsForTheCentres_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<double>("suma");
    QTest::newRow("accounting note, debit") << FacereGrila([] {
        auto *g = new GrilaLiniiInregistrari;
        g->PuneLinie(QStringLiteral("628"), QStringLiteral("Servicii"), 0, 0, true);
        return g;
    }) << 2 << QStringLiteral("100.10") << 100.10;
    QTest::newRow("invoice, price") << FacereGrila([] {
        auto *g = new GrilaLiniiFactura;
        g->setClasaDoc(59);
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
        return g;
    }) << 3 << QStringLiteral("7") << 14.0;
}

void TestGrilaLiniiBaza::anAmountBeingTypedCountsForTheCentres()
{
    QFETCH(FacereGrila, fa);
    QFETCH(int, coloana);
    QFETCH(QString, tastat);
    QFETCH(double, suma);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    // Each grid declares its own ModificaLinii: the spy finds it by its signature.
    QSignalSpy centre(g.get(), SIGNAL(ModificaLinii(double, int)));
    QVERIFY(centre.isValid());
    g->mergiLa(1, coloana);
    g->editor()->selectAll();
    QTest::keyClicks(g->editor(), tastat);
    QTest::keyClick(g->editor(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(centre.size(), 1);
    QCOMPARE(centre[0][0].toDouble(), suma);
    QCOMPARE(centre[0][1].toInt(), 1);
}

// Ctrl+Insert, or Alt+T on a filled line, puts a line before the current one: a price or
// quantity typed there and not yet entered goes down with its line (it was dropped with the
// editor's move to the new line).
void TestGrilaLiniiBaza::aValueBeingTypedStaysWithItsLineMovedDown_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::addColumn<GrilaLiniiBaza::Camp>("camp");
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("shift");
    const FacereGrila factura([] {
        auto *g = new GrilaLiniiFactura;
        g->setClasaDoc(59);
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, 0, 0, 19, 0, true);
        return g;
    });
    namespace vbKey = platform::forms::vbKey;
    using platform::forms::AltMask;
    using platform::forms::CtrlMask;
    QTest::newRow("invoice price, Ctrl+Insert") << factura << GrilaLiniiBaza::Camp::Pret << int(vbKey::Insert) << int(CtrlMask);
    QTest::newRow("invoice quantity, Alt+T") << factura << GrilaLiniiBaza::Camp::Cantitate << int(vbKey::A + 19) << int(AltMask);
    QTest::newRow("stock move quantity, Ctrl+Insert") << FacereGrila([] {
        auto *g = new GrilaLiniiMiscare;
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, 5, true);
        return g;
    }) << GrilaLiniiBaza::Camp::Cantitate << int(vbKey::Insert) << int(CtrlMask);
    QTest::newRow("price list price, Ctrl+Insert") << FacereGrila([] {
        auto *g = new GrilaLiniiTarif;
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 5, true, QStringLiteral("ROL"));
        return g;
    }) << GrilaLiniiBaza::Camp::Pret << int(vbKey::Insert) << int(CtrlMask);
}

void TestGrilaLiniiBaza::aValueBeingTypedStaysWithItsLineMovedDown()
{
    QFETCH(FacereGrila, fa);
    QFETCH(GrilaLiniiBaza::Camp, camp);
    QFETCH(int, tasta);
    QFETCH(int, shift);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    int col = -1;
    for (int i = 0; i < g->NumarColoane(); ++i)
        if (g->coloana(i).camp == camp)
            col = i;
    QVERIFY(col >= 0);
    g->mergiLa(1, col);
    g->setTextEditor(QStringLiteral("7"));
    LineGridDriver(*g).key(tasta, shift);
    QCOMPARE(g->Linii()->NumarElemente(), 2);
    const RandDocument *mutat = g->Linii()->Element(2);
    QCOMPARE(mutat->CodProdus(), QStringLiteral("P1"));
    QCOMPARE(camp == GrilaLiniiBaza::Camp::Pret ? mutat->Pret() : mutat->Cantitate(), 7.0);
    QCOMPARE(g->LinieCurenta(), 1);
}

// The screens call Foc(2) after a lookup pick, for the quantity: on the technical sheet, whose
// kind column comes first, too (not the name, which a filled line does not take).
void TestGrilaLiniiBaza::focusTwoAfterAPickIsTheQuantity_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::newRow("technical sheet") << FacereGrila([] {
        auto *g = new GrilaLiniiReteta;
        g->PuneLinie(QStringLiteral("P"), QString(), QString(), 0, 0, 0, true);
        g->PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("Coacere"), 0, 0, 0, false);
        return g;
    });
    QTest::newRow("stock document") << FacereGrila([] {
        auto *g = new GrilaLiniiMiscare;
        g->PuneLinie(QString(), QString(), 0, 0, true);
        g->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 0, 5, false);
        return g;
    });
}

void TestGrilaLiniiBaza::focusTwoAfterAPickIsTheQuantity()
{
    QFETCH(FacereGrila, fa);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->Foc(0);
    g->Foc(2);
    QCOMPARE(g->coloana(g->ColoanaCurenta()).camp, GrilaLiniiBaza::Camp::Cantitate);
    QVERIFY(!g->editor()->isReadOnly());
}

// A technical-sheet line is a material, a residue or an operation: the kind typed on a blank
// line is one of those letters (lower case taken as upper), and any other is refused there, as
// the save would refuse it later.
void TestGrilaLiniiBaza::aSheetLineTakesTheKindsItCanBeSavedWith_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("coloana");
    QTest::newRow("operation") << "o" << "O" << 1;
    QTest::newRow("residue") << "R" << "R" << 1;
    QTest::newRow("another letter") << "M" << "P" << 0;
    QTest::newRow("a digit") << "1" << "P" << 0;
}

void TestGrilaLiniiBaza::aSheetLineTakesTheKindsItCanBeSavedWith()
{
    QFETCH(QString, tastat);
    QFETCH(QString, tip);
    QFETCH(int, coloana);
    GrilaLiniiReteta g;
    g.PuneLinie(QStringLiteral("P"), QString(), QString(), 0, 0, 0, true);
    g.Foc(0);
    LineGridDriver(g).setCell(1, 0, tastat);
    QCOMPARE(g.Linii()->Element(1)->Text(), tip);
    QCOMPARE(g.ColoanaCurenta(), coloana);
}

// The blank line the keys append after a sheet's last line has no kind yet: Up leaves it, Enter
// goes on to its code, and its phases are not asked for (they would belong to no line).
void TestGrilaLiniiBaza::theSheetsBlankLastLineHoldsNobody()
{
    namespace vbKey = platform::forms::vbKey;
    GrilaLiniiReteta g;
    QSignalSpy etape(&g, &GrilaLiniiReteta::CereEtape);
    g.PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("Coacere"), 1, 20, 0, true);
    LineGridDriver d(g);
    g.mergiLa(1, g.NumarColoane() - 1);
    d.key(vbKey::Return);
    QCOMPARE(g.Linii()->NumarElemente(), 2);
    QCOMPARE(g.LinieCurenta(), 2);
    QCOMPARE(g.ColoanaCurenta(), 0);
    QVERIFY(g.Linii()->Element(2)->Text().isEmpty());

    d.altKey('E');
    QCOMPARE(etape.size(), 0);
    d.key(vbKey::Return);
    QCOMPARE(g.LinieCurenta(), 2);
    QCOMPARE(g.coloana(g.ColoanaCurenta()).camp, GrilaLiniiBaza::Camp::Cod);
    d.key(vbKey::Up);
    QCOMPARE(g.LinieCurenta(), 1);
    d.altKey('E');
    QCOMPARE(etape.size(), 1);
    QCOMPARE(etape[0][0].toInt(), 1);
}

// A line's value reads like the total beside the grid: "24,000.00", not "24000.00".
void TestGrilaLiniiBaza::aLineValueIsWrittenAsTheTotals_data()
{
    QTest::addColumn<FacereGrila>("facere");
    QTest::addColumn<double>("pret");
    QTest::addColumn<QString>("valoare");
    const FacereGrila factura = [] {
        auto *g = new GrilaLiniiFactura;
        g->setClasaDoc(59);
        return g;
    };
    const FacereGrila miscare = [] { return new GrilaLiniiMiscare; };
    QTest::newRow("invoice, thousands") << factura << 12000.0 << "24,000.00";
    QTest::newRow("invoice, millions") << factura << 617283.945 << "1,234,567.89";
    QTest::newRow("invoice, under a thousand") << factura << 0.25 << "0.50";
    QTest::newRow("stock move, thousands") << miscare << 12000.0 << "24,000.00";
}

void TestGrilaLiniiBaza::aLineValueIsWrittenAsTheTotals()
{
    QFETCH(FacereGrila, facere);
    QFETCH(double, pret);
    QFETCH(QString, valoare);
    std::unique_ptr<GrilaLiniiBaza> g(facere());
    if (auto *f = qobject_cast<GrilaLiniiFactura *>(g.get()))
        f->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, pret, 0, 0, 19, 0, false);
    else
        static_cast<GrilaLiniiMiscare *>(g.get())->PuneLinie(QStringLiteral("P1"), QStringLiteral("Marfa"), 2, pret, false);
    int col = 0;
    while (g->coloana(col).camp != GrilaLiniiBaza::Camp::Valoare)
        ++col;
    QCOMPARE(g->vedere()->model()->index(0, col).data().toString(), valoare);
}


// Enter on a number the user did not touch leaves it as it was, though the cell shows fewer
// decimals than it holds; a number typed over is still read as typed.
void TestGrilaLiniiBaza::aNumberPassedWithoutTypingKeepsItsValue_data()
{
    QTest::addColumn<FacereGrila>("fa");
    QTest::addColumn<QString>("tastat");   // empty: the cell's own text, untouched
    QTest::addColumn<double>("pret");
    const double convertit = 6.2 / 4.97;   // 1.24748..., shown as 1.2475
    const FacereGrila comanda([] { return new GrilaLiniiComanda; });
    QTest::newRow("order price passed") << comanda << QString() << convertit;
    QTest::newRow("order price typed") << comanda << QStringLiteral("1.25") << 1.25;
    QTest::newRow("price list price passed") << FacereGrila([] { return new GrilaLiniiTarif; }) << QString() << convertit;
}

void TestGrilaLiniiBaza::aNumberPassedWithoutTypingKeepsItsValue()
{
    QFETCH(FacereGrila, fa);
    QFETCH(QString, tastat);
    QFETCH(double, pret);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    if (auto *c = qobject_cast<GrilaLiniiComanda *>(g.get()))
        c->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 6.2 / 4.97, true, 10, false);
    else
        static_cast<GrilaLiniiTarif *>(g.get())->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 6.2 / 4.97, true,
                                                             QStringLiteral("EUR"));
    int col = -1;
    for (int i = 0; i < g->NumarColoane(); ++i)
        if (g->coloana(i).camp == GrilaLiniiBaza::Camp::Pret)
            col = i;
    QVERIFY(col >= 0);
    g->mergiLa(1, col);
    QCOMPARE(g->editor()->text(), QStringLiteral("1.2475"));
    LineGridDriver(*g).setCell(1, col, tastat.isEmpty() ? g->editor()->text() : tastat);
    QVERIFY2(g->Linii()->Element(1)->Pret() == pret, qPrintable(QString::number(g->Linii()->Element(1)->Pret(), 'g', 17)));
}

// A price-list line takes only a currency offered (in any case; an erased one goes back to the
// first offered); any other code is refused with a message, the line keeping its currency and
// the cell its focus.
void TestGrilaLiniiBaza::aPriceListCurrencyIsOneOffered_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<bool>("refuzat");
    QTest::newRow("offered") << "EUR" << "EUR" << false;
    QTest::newRow("offered, lower case") << "eur" << "EUR" << false;
    QTest::newRow("erased") << "" << "ROL" << false;
    QTest::newRow("unknown") << "XYZ" << "USD" << true;
    QTest::newRow("part of one") << "EU" << "USD" << true;
}

void TestGrilaLiniiBaza::aPriceListCurrencyIsOneOffered()
{
    QFETCH(QString, tastat);
    QFETCH(QString, valuta);
    QFETCH(bool, refuzat);
    GrilaLiniiTarif g;
    g.resize(700, 300);
    g.show();
    QStringList mesaje;
    platform::forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { mesaje << text; return 1; });
    const auto inapoi = qScopeGuard([] { platform::forms::setMsgBoxHandler({}); });
    g.PuneValute({QStringLiteral("ROL"), QStringLiteral("EUR"), QStringLiteral("USD")});
    g.PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 5, true, QStringLiteral("USD"));
    int col = -1;
    for (int i = 0; i < g.NumarColoane(); ++i)
        if (g.coloana(i).camp == GrilaLiniiBaza::Camp::Valuta)
            col = i;
    QVERIFY(col >= 0);
    g.mergiLa(1, col);
    g.editor()->setText(tastat);
    QTest::keyClick(g.editor(), Qt::Key_Return);
    QCOMPARE(g.Linii()->Element(1)->Text(), valuta);
    QCOMPARE(mesaje, refuzat ? QStringList{QStringLiteral("Cod valuta incorect!")} : QStringList());
    if (refuzat) {
        QCOMPARE(g.ColoanaCurenta(), col);
        QCOMPARE(g.editor()->text(), QStringLiteral("USD"));
    }
}

// Escape ends the lines of an accounting entry only when its debits equal its credits; an
// entry without any credit goes on to the window, which offers to leave it, and so does one
// only being viewed.
void TestGrilaLiniiBaza::anAccountingEntryEndsOnlyBalanced_data()
{
    QTest::addColumn<QList<double>>("sume");   // debit, credit of each line
    QTest::addColumn<bool>("doarVizualizare");
    QTest::addColumn<bool>("sfarseste");
    QTest::newRow("balanced") << QList<double>{500, 0, 0, 300, 0, 200} << false << true;
    QTest::newRow("within half a ban") << QList<double>{100, 0, 0, 100.004} << false << true;
    QTest::newRow("debit over credit") << QList<double>{500, 0, 0, 300} << false << false;
    QTest::newRow("credit over debit") << QList<double>{0, 300, 299.99, 0} << false << false;
    QTest::newRow("no credit at all") << QList<double>{500, 0} << false << true;
    QTest::newRow("viewed only") << QList<double>{500, 0, 0, 300} << true << true;
}

void TestGrilaLiniiBaza::anAccountingEntryEndsOnlyBalanced()
{
    QFETCH(QList<double>, sume);
    QFETCH(bool, doarVizualizare);
    QFETCH(bool, sfarseste);
    GrilaLiniiInregistrari g;
    for (int i = 0; i + 1 < sume.size(); i += 2)
        g.PuneLinie(QStringLiteral("60%1").arg(i), QStringLiteral("L"), sume[i + 1], sume[i], true);
    if (doarVizualizare)
        g.PregatesteVizualizarea();
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy sfarsit(&g, &GrilaLiniiInregistrari::SfarsitLinii);
    QSignalSpy mesaj(&g, &GrilaLiniiInregistrari::CereMesaj);
    g.Foc(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(sfarsit.size(), sfarseste ? 1 : 0);
    QCOMPARE(mesaj.size(), sfarseste ? 0 : 1);
    if (!sfarseste)
        QVERIFY(mesaj[0][0].toString().startsWith(QLatin1String("Inregistrarea nu este echilibrata!")));
}

// Escape with nothing entered asks to drop the entry; answered No, the window sends the focus
// back to the lines, where the digits typed start a line again.
void TestGrilaLiniiBaza::anEntryLeftWithoutLinesTakesTypingAgain()
{
    GrilaLiniiInregistrari g;
    connect(&g, &GrilaLiniiInregistrari::CereMesaj, &g, [&g](const QString &) { g.Foc(0); });
    g.PuneLinie(QString(), QString(), 0, 0, true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.Foc(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(g.Linii()->NumarElemente(), 1);
    QVERIFY(g.editor()->hasFocus());
    QTest::keyClicks(g.editor(), QStringLiteral("6022"));
    QCOMPARE(g.editor()->text(), QStringLiteral("6022"));
}

// A grid whose line work is stopped (a new document, a side frame up) looks as it does freshly
// made, its lines on the same background, and takes neither the focus nor typed text until its
// work is given back.
void TestGrilaLiniiBaza::aStoppedGridKeepsItsLookAndTakesNoKeys_data()
{
    // The grids whose lines are typed from their code (a receipt's and a stock-taking's are not).
    QTest::addColumn<FacereGrila>("fa");
    QTest::newRow("accounting note") << FacereGrila([] { return new GrilaLiniiInregistrari; });
    QTest::newRow("invoice") << FacereGrila([] { return new GrilaLiniiFactura; });
    QTest::newRow("stock document") << FacereGrila([] { return new GrilaLiniiMiscare; });
    QTest::newRow("order") << FacereGrila([] { return new GrilaLiniiComanda; });
    QTest::newRow("price list") << FacereGrila([] { return new GrilaLiniiTarif; });
}

void TestGrilaLiniiBaza::aStoppedGridKeepsItsLookAndTakesNoKeys()
{
    QFETCH(FacereGrila, fa);
    std::unique_ptr<GrilaLiniiBaza> g(fa());
    g->resize(900, 300);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    g->Linii()->Adauga(1, QString(), QString(), QString(), 0, 0, 0, 0, 3, 0, QString());
    g->Foc(0);
    QVERIFY(g->editor()->isVisible());
    QVERIFY(!g->editor()->isReadOnly());
    const auto fond = [&] { return g->vedere()->viewport()->palette().color(QPalette::Base); };
    const QColor proaspat = fond();

    g->Activeaza(false);
    QCOMPARE(fond(), proaspat);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->editor()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!g->editor()->hasFocus());
    const QString inainte = g->textEditor();
    QTest::keyClicks(g->editor(), QStringLiteral("9"));
    QCOMPARE(g->textEditor(), inainte);
    QCOMPARE(g->Linii()->NumarElemente(), 1);

    g->Activeaza(true);
    QCOMPARE(fond(), proaspat);
    QCOMPARE(g->editor()->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!g->editor()->isReadOnly());
    QTest::keyClicks(g->editor(), QStringLiteral("9"));
    QVERIFY(g->textEditor() != inainte);
}

QTEST_MAIN(TestGrilaLiniiBaza)
#include "tst_grilaliniibaza.moc"
