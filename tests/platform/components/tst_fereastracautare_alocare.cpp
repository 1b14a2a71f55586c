// The allocation a treasury or return document gets back from the popup: the spread over the
// documents shown, its limits, amounts typed in the grid, and the keys between its cells.
#include "fereastracautaretestsupport.h"

using namespace platform::components;
using platform::db::Legatura;
using namespace cautaretest;

class TestFereastraCautareAlocare : public QObject, private FixturaCautare {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    void allocation();
    void spreadOverTheShownDocuments();
    void allocationLimits_data();
    void allocationLimits();
    void allocationWithoutItsColumns();
    void aSpreadKeepsTheWholeValue_data();
    void aSpreadKeepsTheWholeValue();
    void allocationAcceptedFromTheGrid();
    void anAmountTypedOnReachingTheGridIsAllocated();
    void aSpreadWhileAnAmountIsTypedIsWhatIsAccepted();
    void arrowsGoFromCellToCell_data();
    void arrowsGoFromCellToCell();
    void doubleRecordsAndActs();
};

// The amounts are pre-filled from the list the document already has, spread with F5, and
// handed back in the same list object, with what is left as "NEREPARTIZAT".
void TestFereastraCautareAlocare::allocation()
{
    auto lista = std::make_shared<ListaAlocari>();
    lista->Adauga(1, QStringLiteral("fc 2 "), 20, 1, 50, QDate(2009, 3, 6), 5, QString());
    lista->Adauga(2, QStringLiteral("NEREPARTIZAT"), 10, 1, 30, QDate(2009, 3, 10), 111, QString());
    QSignalSpy nou(popup_.get(), &FereastraCautare::CevaNou);

    popup_->Deschide(Documente, QStringLiteral("Alocare Incasare Client"), &legatura_, 0, 0, QStringLiteral("ROL"),
                     lista, 130, 1, QDate(2009, 3, 10), 111);
    QVERIFY(popup_->allocationMode());
    QCOMPARE(popup_->allocatedAmount(1), 20.0);
    QCOMPARE(popup_->totalAllocated(), 20.0);

    QTest::keyClick(popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru")), Qt::Key_F5);
    QCOMPARE(popup_->allocatedAmount(0), 60.0);
    QCOMPARE(popup_->allocatedAmount(1), 50.0);
    QCOMPARE(popup_->allocatedAmount(2), 20.0);

    popup_->setAllocatedAmount(2, 0);
    auto *accepta = popup_->findChild<QPushButton *>(QStringLiteral("cmdAccepta"));
    accepta->setFocus();
    QTest::keyClick(accepta, Qt::Key_Return);
    QCOMPARE(nou.count(), 1);
    QCOMPARE(nou[0][0].toString(), QStringLiteral("Alocare Incasare Client"));

    QCOMPARE(popup_->Alocari(), lista);
    QCOMPARE(lista->NumarElemente(), 3);
    const RandAlocare *a = lista->Element(1);
    QCOMPARE(a->Pozitie, 1);
    QCOMPARE(a->NrDocumentAlocat, QStringLiteral("FC 1"));
    QCOMPARE(a->SumaAlocata, 60.0);
    QCOMPARE(a->ValoareDocumentAlocat, 100.0);
    QCOMPARE(a->CursDocumentAlocat, 1.0);
    QCOMPARE(a->DataDocumentAlocat, QDate(2009, 3, 5));
    QCOMPARE(a->EcDocumentAlocat, 5);
    QCOMPARE(lista->Element(2)->NrDocumentAlocat, QStringLiteral("FC 2"));
    const RandAlocare *rest = lista->Element(3);
    QCOMPARE(rest->NrDocumentAlocat, QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(rest->SumaAlocata, 20.0);
    QCOMPARE(rest->ValoareDocumentAlocat, 130.0);
    QCOMPARE(rest->CursDocumentAlocat, 1.0);
    QCOMPARE(rest->DataDocumentAlocat, QDate(2009, 3, 10));
    QCOMPARE(rest->EcDocumentAlocat, 111);
}

// F5 with the list narrowed to one document gives the amount to that document, not to the
// older ones the filter hides; a hidden row keeps what was typed on it.
void TestFereastraCautareAlocare::spreadOverTheShownDocuments()
{
    popup_->Deschide(Documente, QStringLiteral("Alocare Retur Client"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr,
                     100, 1, QDate(2009, 3, 10), 10);
    popup_->setAllocatedAmount(1, 15);
    auto *filtru = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));
    popup_->setFilterText(QStringLiteral("FC 3"));
    QCOMPARE(popup_->visibleRows(), QList<int>{2});
    QTest::keyClick(filtru, Qt::Key_F5);
    QCOMPARE(popup_->allocatedAmount(0), 0.0);
    QCOMPARE(popup_->allocatedAmount(1), 15.0);
    QCOMPARE(popup_->allocatedAmount(2), 80.0);
}

// A row's amount stays between 0 and its open amount, and the total within the amount to
// allocate.
void TestFereastraCautareAlocare::allocationLimits_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("kept");
    QTest::addColumn<bool>("remainder");

    QTest::newRow("within every limit") << 100.0 << 0 << 25.5 << 25.5 << true;
    QTest::newRow("above the row's open amount") << 100.0 << 1 << 70.0 << 50.0 << true;
    QTest::newRow("below zero") << 100.0 << 0 << -5.0 << 0.0 << true;
    QTest::newRow("above what is left to allocate") << 40.0 << 2 << 80.0 << 30.0 << false;
    QTest::newRow("all of it") << 10.0 << 0 << 10.0 << 10.0 << false;
}

void TestFereastraCautareAlocare::allocationLimits()
{
    QFETCH(double, amount);
    QFETCH(int, row);
    QFETCH(double, typed);
    QFETCH(double, kept);
    QFETCH(bool, remainder);

    popup_->Deschide(Documente, QStringLiteral("Alocare Plata Furnizor"), &legatura_, 0, 0, QStringLiteral("EUR"),
                     nullptr, amount, 4.9, QDate(2009, 3, 10), 101);
    if (row == 2)
        popup_->setAllocatedAmount(0, 10);
    popup_->setAllocatedAmount(row, typed);
    QCOMPARE(popup_->allocatedAmount(row), kept);
    QVERIFY(popup_->totalAllocated() <= amount);

    popup_->accept();
    auto lista = popup_->Alocari();
    QVERIFY(lista);
    const RandAlocare *ultimul = lista->NumarElemente() ? lista->Element(lista->NumarElemente()) : nullptr;
    QCOMPARE(ultimul && ultimul->NrDocumentAlocat == QLatin1String("NEREPARTIZAT"), remainder);
    if (remainder)
        QCOMPARE(ultimul->CursDocumentAlocat, 4.9);
}

// A document's value may carry more than the cents (a return of 7.085): the rows take exactly
// that value, never a rounded one above or below it, and only a true remainder is left unallocated.
void TestFereastraCautareAlocare::aSpreadKeepsTheWholeValue_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QList<double>>("rows");   // the list as accepted, its remainder last

    QTest::newRow("a half cent rounds neither up") << 7.085 << QList<double>{7.085};
    QTest::newRow("nor down") << 6.73075 << QList<double>{6.73075};
    QTest::newRow("over two documents") << 60.005 << QList<double>{60, 0.005};
    QTest::newRow("more than is open") << 190.125 << QList<double>{60, 50, 80, 0.125};
}

void TestFereastraCautareAlocare::aSpreadKeepsTheWholeValue()
{
    QFETCH(double, amount);
    QFETCH(QList<double>, rows);

    popup_->Deschide(Documente, QStringLiteral("Alocare Retur Client"), &legatura_, 0, 0, QStringLiteral("ROL"),
                     nullptr, amount, 1, QDate(2009, 3, 10), 10);
    QTest::keyClick(popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru")), Qt::Key_F5);
    QVERIFY(popup_->totalAllocated() <= amount);
    popup_->accept();
    auto lista = popup_->Alocari();
    QCOMPARE(lista->NumarElemente(), rows.size());
    double total = 0;
    for (int i = 1; i <= lista->NumarElemente(); ++i) {
        QVERIFY2(qAbs(lista->Element(i)->SumaAlocata - rows[i - 1]) < 1e-9,
                 qPrintable(QString::number(lista->Element(i)->SumaAlocata, 'g', 17)));
        total += lista->Element(i)->SumaAlocata;
    }
    QVERIFY(qAbs(total - amount) < 1e-9);
    const bool rest = amount > 190;
    QCOMPARE(lista->Element(lista->NumarElemente())->NrDocumentAlocat == QLatin1String("NEREPARTIZAT"), rest);
    // What the window shows is the value itself, not a rounded one.
    const QString rezumat = popup_->findChild<QLabel *>(QStringLiteral("lblRezumat"))->text();
    QVERIFY2(rezumat.startsWith(QStringLiteral("De repartizat: ") + QString::number(amount, 'f', 5).remove(QRegularExpression(QStringLiteral("0+$")))),
             qPrintable(rezumat));
}

void TestFereastraCautareAlocare::allocationWithoutItsColumns()
{
    QList<double> erori;
    connect(popup_.get(), &FereastraCautare::MesajDeEroare, this, [&](double numar, QString &) { erori << numar; });
    popup_->Deschide(Parteneri, QStringLiteral("Alocare Retur Client"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr,
                     10, 1, 0, 5);
    QCOMPARE(erori, QList<double>{double(platform::err::CampNecunoscut)});
}

// The double stands in through the factory, records the opening and acts as the user.
void TestFereastraCautareAlocare::doubleRecordsAndActs()
{
    FakeFereastraCautare::installInFactory();
    std::unique_ptr<FereastraCautare> p(FereastraCautare::create());
    FakeFereastraCautare *fake = FakeFereastraCautare::last();
    QCOMPARE(static_cast<FereastraCautare *>(fake), p.get());

    QSignalSpy picked(p.get(), &FereastraCautare::ApasaGrid);
    fake->Deschide(Parteneri, QStringLiteral("Tert Document"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr, 0, 1, 0,
                   0);
    QCOMPARE(fake->openings().size(), 1);
    QCOMPARE(fake->openings()[0].numeLista, QStringLiteral("Tert Document"));
    QCOMPARE(fake->openings()[0].curs, 1.0);
    QVERIFY(fake->pickWhere(QStringLiteral("Denumire"), QStringLiteral("gama srl")));
    QCOMPARE(picked[0][1].toString(), QStringLiteral("4;F002;Gama SRL;8;1000000"));
    QVERIFY(!fake->pickWhere(QStringLiteral("Cod"), QStringLiteral("X")));
    fake->Reactiveaza();
    fake->Inchide();
    QCOMPARE(fake->reactivations(), 1);
    QCOMPARE(fake->closings(), 1);

    QSignalSpy nou(p.get(), &FereastraCautare::CevaNou);
    fake->Deschide(Documente, QStringLiteral("Alocare Retur Furnizor"), &legatura_, 0, 0, QStringLiteral("ROL"), nullptr,
                   70, 1, QDate(2009, 3, 1), 56);
    fake->allocate({{QStringLiteral("FC 3"), 15}, {QStringLiteral("FC 1"), 500}});
    QCOMPARE(nou.count(), 1);
    auto lista = fake->Alocari();
    QCOMPARE(lista->NumarElemente(), 2);
    QCOMPARE(lista->Element(1)->NrDocumentAlocat, QStringLiteral("FC 1"));
    QCOMPARE(lista->Element(1)->SumaAlocata, 55.0);
    QCOMPARE(lista->Element(2)->NrDocumentAlocat, QStringLiteral("FC 3"));
    QCOMPARE(lista->Element(2)->SumaAlocata, 15.0);
    FakeFereastraCautare::uninstallFromFactory();
}

namespace {

// The cell being typed in a grid: its editor, opened on (rand, coloana) with its text selected.
QWidget *editeaza(QTableView *grid, int rand, int coloana)
{
    grid->setFocus();
    const QModelIndex index = grid->model()->index(rand, coloana);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QWidget *editor = grid->indexWidget(index);
    if (auto *numar = qobject_cast<QAbstractSpinBox *>(editor))
        numar->selectAll();
    else if (auto *text = qobject_cast<QLineEdit *>(editor))
        text->selectAll();
    return editor;
}

}  // namespace

// With an amount being typed in the grid, Alt+A (the underlined letter of "Accepta") accepts
// the allocation, the typed amount counted; Down keeps an amount and goes to the next row, and
// Tab leaves the grid for the buttons.
void TestFereastraCautareAlocare::allocationAcceptedFromTheGrid()
{
    QSignalSpy nou(popup_.get(), &FereastraCautare::CevaNou);
    popup_->Deschide(Documente, QStringLiteral("Alocare Incasare Client"), &legatura_, 0, 0, QStringLiteral("ROL"),
                     nullptr, 130, 1, QDate(2009, 3, 10), 111);
    popup_->show();
    QVERIFY(QTest::qWaitForWindowActive(popup_.get()));
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    const int alocat = grid->model()->columnCount() - 1;
    QCOMPARE(popup_->findChild<QPushButton *>(QStringLiteral("cmdAccepta"))->text(), QStringLiteral("&Accepta"));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));

    QTest::keyClicks(editeaza(grid, 0, alocat), QStringLiteral("25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(popup_->allocatedAmount(0), 25.0);
    QCOMPARE(grid->currentIndex().row(), 1);

    QTest::keyClicks(editeaza(grid, 1, alocat), QStringLiteral("30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(nou.count(), 1);
    auto lista = popup_->Alocari();
    QCOMPARE(lista->NumarElemente(), 3);
    QCOMPARE(lista->Element(1)->SumaAlocata, 25.0);
    QCOMPARE(lista->Element(2)->SumaAlocata, 30.0);
    QCOMPARE(lista->Element(3)->NrDocumentAlocat, QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(lista->Element(3)->SumaAlocata, 75.0);
}

// By the keyboard alone: from the filter box down into the rows and Tab into the grid, the
// digits typed go into the amount of the document the cursor is on.
void TestFereastraCautareAlocare::anAmountTypedOnReachingTheGridIsAllocated()
{
    popup_->Deschide(Documente, QStringLiteral("Alocare Incasare Client"), &legatura_, 0, 0, QStringLiteral("ROL"),
                     nullptr, 130, 1, QDate(2009, 3, 10), 111);
    popup_->show();
    QVERIFY(QTest::qWaitForWindowActive(popup_.get()));
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    auto *filtru = popup_->findChild<QLineEdit *>(QStringLiteral("txtFiltru"));
    filtru->setFocus();
    QTest::keyClick(filtru, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    grid->setFocus();
    // Each key goes where the focus is, as the user's do: the first one opens the cell.
    const auto tasteaza = [](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    tasteaza(QStringLiteral("40"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(popup_->allocatedAmount(1), 40.0);
    tasteaza(QStringLiteral("15"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(popup_->allocatedAmount(0), 15.0);
}

// F5 pressed while an amount is still being typed spreads the whole amount as the window then
// shows it, and Accepta hands over that spread: the amount typed no longer comes back from the
// cell at the accept to replace the spread one on its row.
void TestFereastraCautareAlocare::aSpreadWhileAnAmountIsTypedIsWhatIsAccepted()
{
    popup_->Deschide(Documente, QStringLiteral("Alocare Incasare Client"), &legatura_, 0, 0, QStringLiteral("ROL"),
                     nullptr, 100, 1, QDate(2009, 3, 10), 111);
    popup_->show();
    QVERIFY(QTest::qWaitForWindowActive(popup_.get()));
    auto *grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    grid->setFocus();
    QCOMPARE(grid->currentIndex().row(), 0);
    for (const char c : {'1', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QVERIFY(grid->indexWidget(grid->currentIndex()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    const QList<double> spread{60, 40, 0};
    for (int r = 0; r < 3; ++r)
        QCOMPARE(popup_->allocatedAmount(r), spread[r]);
    popup_->findChild<QPushButton *>(QStringLiteral("cmdAccepta"))->click();
    auto lista = popup_->Alocari();
    QCOMPARE(lista->NumarElemente(), 2);
    QCOMPARE(lista->Element(1)->SumaAlocata, 60.0);
    QCOMPARE(lista->Element(2)->SumaAlocata, 40.0);
}

// In the cell being typed the arrows go to the next cell, in the grids of the outside windows,
// instead of moving the caret or stepping the number inside the cell.
void TestFereastraCautareAlocare::arrowsGoFromCellToCell_data()
{
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("rand");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("randDupa");
    QTest::addColumn<int>("coloanaDupa");
    QTest::newRow("cost centres: Right") << true << 0 << 0 << int(Qt::Key_Right) << 0 << 1;
    QTest::newRow("cost centres: Left") << true << 0 << 2 << int(Qt::Key_Left) << 0 << 1;
    QTest::newRow("cost centres: Up") << true << 1 << 2 << int(Qt::Key_Up) << 0 << 2;
    QTest::newRow("allocation: Down") << false << 0 << 7 << int(Qt::Key_Down) << 1 << 7;
    QTest::newRow("allocation: Up") << false << 1 << 7 << int(Qt::Key_Up) << 0 << 7;
}

void TestFereastraCautareAlocare::arrowsGoFromCellToCell()
{
    QFETCH(bool, centre);
    QFETCH(int, rand);
    QFETCH(int, coloana);
    QFETCH(int, tasta);
    QFETCH(int, randDupa);
    QFETCH(int, coloanaDupa);
    shell::DialogCentre dialog;
    QTableView *grid = nullptr;
    if (centre) {
        auto randuri = std::make_shared<platform::linegrids::ColectieRanduri>();
        randuri->Adauga(1, {}, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 70, 0, 0, 1, 0, {});
        dialog.Deschide(legatura_, randuri, 100, false, 0, 0);
        grid = dialog.grila;
    } else {
        popup_->Deschide(Documente, QStringLiteral("Alocare Plata Furnizor"), &legatura_, 0, 0,
                         QStringLiteral("ROL"), nullptr, 100, 1, QDate(2009, 3, 10), 101);
        popup_->show();
        grid = popup_->findChild<QTableView *>(QStringLiteral("grid"));
    }
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    QWidget *editor = editeaza(grid, rand, coloana);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key(tasta));
    QCOMPARE(grid->currentIndex().row(), randDupa);
    QCOMPARE(grid->currentIndex().column(), coloanaDupa);
}

QTEST_MAIN(TestFereastraCautareAlocare)
#include "tst_fereastracautare_alocare.moc"
