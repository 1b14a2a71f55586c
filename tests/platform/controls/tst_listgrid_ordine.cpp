// The list grid's order and input: sort keys and groups driven by a window that follows the list
// windows' header rules, the keys and clicks the windows handle, and what is painted when.
#include "listgridtestsupport.h"

class TstListGridOrdine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three clicks on one header sort ascending, descending, ascending; a click on another
    // column replaces the sort. Equal values keep the recordset's order.
    void headerClicksSortThroughTheSortKeys() {
        ListWindow w;
        w.show(documents());
        ListGridDriver driver(*w.Grid);
        QSignalSpy clicks(w.Grid, &ListGrid::ColumnHeaderClick);

        driver.clickHeader(4);
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 4);
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-2", "F-1", "F-3", "F-4"}));
        QCOMPARE(w.Grid->Columns(4).SortOrder(), 1);
        driver.clickHeader(4);
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-3", "F-4", "F-1", "F-2"}));
        QCOMPARE(w.Grid->Columns(4).SortOrder(), -1);
        driver.clickHeader(4);
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-2", "F-1", "F-3", "F-4"}));

        driver.clickHeader(1);   // dates compare as dates, not as the text shown
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-1", "F-4", "F-2", "F-3"}));
        QCOMPARE(w.Grid->Columns(4).SortOrder(), 0);
        QCOMPARE(w.Grid->SortKeys().Count(), 1);
        QCOMPARE(w.Grid->SortKeys().Item(1).ColumnIndex, 1);
        QCOMPARE(w.Grid->view()->horizontalHeader()->sortIndicatorSection(), 0);

        driver.clickHeader(3);   // texts compare without regard to case
        QCOMPARE(driver.columnAsShown(3), (QStringList{"ALFA", "ALFA", "BETA", "beta"}));
    }

    // A large list sorted on a worker: the click's order is asked for and the window has
    // control back before the rows are in it; whatever reads the grid by row then gets the
    // order the grid would have given at once (ties in the store's order). An order computed
    // for rows the grid no longer shows is dropped.
    void aLargeListSortsOnAWorker() {
        ListWindow w;
        w.Grid->setSortInBackground(true);
        w.show(manyDocuments(60000));
        const auto model = [&] { return static_cast<const ListGridModel *>(w.Grid->view()->model()); };
        for (int column : {3, 4}) {
            for (int clicks = 0; clicks < 2; ++clicks) {
                ListGridDriver(*w.Grid).clickHeader(column);
                w.Grid->applyPendingOrder();
                QVERIFY(w.Grid->Sorting());
                const int order = w.Grid->Columns(column).SortOrder();
                ListGridOrder atOnce;
                atOnce.build(model()->store().get(), {}, {{column - 1, order}});
                QCOMPARE(w.Grid->RecordCount(), 60000L);   // waits for the worker's order
                QVERIFY(!w.Grid->Sorting());
                QVERIFY(model()->order().ordered() == atOnce.ordered());
            }
        }

        ListGridDriver(*w.Grid).clickHeader(2);
        w.Grid->applyPendingOrder();
        QVERIFY(w.Grid->Sorting());
        w.show(documents());
        QTRY_VERIFY(!w.Grid->Sorting());
        QCOMPARE(ListGridDriver(*w.Grid).columnAsShown(2), (QStringList{"F-3", "F-1", "F-2", "F-4"}));
    }

    // Grouping by a column shows group rows with their records; a click on the group in the
    // box, or on the grouped column's header, reverses the group and leaves the sort keys.
    void groupingAndGroupReversal() {
        ListWindow w;
        w.show(documents());
        ListGridDriver driver(*w.Grid);
        w.Grid->SortKeys().Add(2, -1);
        QCOMPARE(w.Grid->GroupByBoxPrompt(), QString("Trageti coloana pentru grupare"));

        driver.dragHeaderToGroupBox(3);
        QVERIFY(w.Grid->Columns(3).IsGrouped());
        QCOMPARE(w.Grid->Groups().Count(), 1);
        const QStringList ascending{"+ Tert: ALFA (2)", "10-01-2024 | F-4 | ALFA | 1,234.50",
                                    "10-01-2024 | F-1 | ALFA | 99.99", "+ Tert: BETA (2)",
                                    "05-03-2024 | F-3 | BETA | 1,234.50", "20-02-2024 | F-2 | beta | 10.00"};
        QCOMPARE(driver.rowsAsShown(), ascending);
        QVERIFY(w.Grid->IsGroupRow(1));
        QVERIFY(!w.Grid->ValueAt(1, 2).isValid());   // a group row has no cells

        QSignalSpy groupClicks(w.Grid, &ListGrid::GroupByBoxHeaderClick);
        driver.clickGroup(1);
        QCOMPARE(groupClicks.count(), 1);
        QCOMPARE(groupClicks.first().at(0).toInt(), 1);
        QCOMPARE(w.Grid->Groups()(1).SortOrder(), -1);
        QCOMPARE(driver.rowsAsShown().first(), QString("+ Tert: BETA (2)"));

        driver.clickHeader(3);   // the grouped column: reversed back
        QCOMPARE(driver.rowsAsShown(), ascending);
        QCOMPARE(w.Grid->SortKeys().Count(), 1);
        QCOMPARE(w.Grid->SortKeys().Item(1).ColumnIndex, 2);

        // Nested groups, and a closed group hides its records.
        w.Grid->Groups().Add(1, 1);
        QCOMPARE(driver.rowsAsShown().mid(0, 3),
                 (QStringList{"+ Tert: ALFA (2)", "  + Data Documentului: 10-01-2024 (2)",
                              "10-01-2024 | F-4 | ALFA | 1,234.50"}));
        w.Grid->setGroupExpanded(1, false);
        // A group shows its first record's value: here "beta", the earlier date.
        QCOMPARE(driver.rowsAsShown().mid(0, 2), (QStringList{"+ Tert: ALFA (2)", "+ Tert: beta (2)"}));
        driver.doubleClickRow(1);   // a double click on a group row opens it
        QCOMPARE(w.Grid->RowCount(), 9);

        w.Grid->Groups().Clear();
        QVERIFY(!w.Grid->Columns(3).IsGrouped());
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-4", "F-3", "F-2", "F-1"}));
    }

    // A selected group row is painted over the columns only, where an ordinary row's cells
    // reach: the view repaints a row cell by cell when the selection moves (Down), so a band
    // painted past the last column stayed behind as a strip of highlight.
    void aGroupRowPaintsNothingPastTheLastColumn() {
        ListWindow w;
        w.show(documents());
        w.Grid->Groups().Add(3);
        w.Grid->show();
        QTableView *view = w.Grid->view();
        QVERIFY(w.Grid->IsGroupRow(1));
        view->selectRow(0);
        QVERIFY(view->selectionModel()->isRowSelected(0, QModelIndex()));
        const int past = view->horizontalHeader()->length() + 20;
        QVERIFY(past < view->viewport()->width());
        const QImage shot = view->viewport()->grab().toImage();
        const auto at = [&](int row) { return shot.pixelColor(past, view->rowViewportPosition(row) + 3); };
        QVERIFY(!w.Grid->IsGroupRow(2));
        QCOMPARE(at(0), at(1));
        QCOMPARE(at(0).rgb(), view->viewport()->palette().color(QPalette::Base).rgb());
    }

    // On a dark form the header past the last column is the sections' colour, not the form's
    // black, also when the palette comes after the grid was made.
    void theHeaderPastTheLastColumnIsNotTheFormsGround() {
        ListWindow w;
        w.show(documents());
        QPalette dark = w.palette();
        dark.setColor(QPalette::Window, Qt::black);
        w.setPalette(dark);
        w.resize(1600, 400);
        w.Grid->setGeometry(0, 0, 1600, 400);   // wider than its columns
        w.QWidget::show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *header = w.Grid->view()->horizontalHeader();
        const int past = header->length() + 20;
        QVERIFY(past < header->viewport()->width());
        const QImage shot = header->viewport()->grab().toImage();
        QVERIFY(shot.pixelColor(past, header->height() / 2) != QColor(Qt::black));
        QCOMPARE(header->palette().color(QPalette::Window), header->palette().color(QPalette::Button));
    }

    // Several changes in a row cost one ordering, applied before the grid is read.
    void sortKeysAndGroupsTakeEffectBeforeTheNextRead() {
        ListWindow w;
        w.show(documents());
        w.Grid->setRow(3);   // F-2
        w.Grid->SortKeys().Clear();
        w.Grid->SortKeys().Add(2, 1, 0);
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-2"));   // the same record, now row 2
        QCOMPARE(w.Grid->Row(), 2);
        QCOMPARE(w.Grid->AbsolutePosition(), 3L);                 // its place in the recordset

        QCOMPARE(errorNumberOf([&] { w.Grid->SortKeys().Add(9, 1); }), int(err::IndiceInAfaraDomeniului));
        QCOMPARE(errorNumberOf([&] { w.Grid->SortKeys().Add(1, 2); }), int(err::ArgumentGresit));
        QCOMPARE(errorNumberOf([&] { w.Grid->Value(5); }), int(err::IndiceInAfaraDomeniului));
        QCOMPARE(errorNumberOf([&] { w.Grid->Groups()(1); }), int(err::IndiceInAfaraDomeniului));
    }

    // Keys reach KeyDown first; a handler that sets the code to 0 keeps the grid from acting.
    void keyDownCanSwallow() {
        ListWindow w;
        w.show(documents());
        QVERIFY(forms::showActive(&w));
        w.Grid->SetFocus();
        ListGridDriver driver(*w.Grid);
        QList<QPair<int, int>> seen;
        bool swallow = true;
        QObject::connect(w.Grid, &ListGrid::KeyDown, w.Grid, [&](int &KeyCode, int Shift) {
            if (KeyCode != forms::vbKey::Shift)   // the Shift key itself, pressed before Delete
                seen.append({KeyCode, Shift});
            if (swallow)
                KeyCode = 0;
        });
        driver.key(Down);
        QCOMPARE(w.Grid->Row(), 1);
        swallow = false;
        driver.key(Down);
        QCOMPARE(w.Grid->Row(), 2);
        driver.key(Delete, forms::ShiftMask);
        driver.key(Return);
        QCOMPARE(seen, (QList<QPair<int, int>>{{Down, 0}, {Down, 0}, {Delete, 1}, {Return, 0}}));
    }

    // Home and End, with or without Ctrl, take a list to its first and last row in the column
    // the user is in (a wide list does not scroll away from its first columns); in a grid whose
    // cells are edited they move along the row and the row stays.
    void homeAndEndGoToTheFirstAndLastRow() {
        ListWindow w;
        w.show(documents());
        QVERIFY(forms::showActive(&w));
        w.Grid->SetFocus();
        ListGridDriver driver(*w.Grid);
        QVERIFY(w.Grid->RowCount() > 2);
        QVERIFY(w.Grid->Columns().Count() > 1);
        driver.key(Down);
        QTableView *view = w.Grid->view();
        view->setCurrentIndex(view->currentIndex().siblingAtColumn(1));
        const int column = 1;
        for (const int shift : {0, int(forms::CtrlMask)}) {
            driver.key(forms::vbKey::End, shift);
            QCOMPARE(w.Grid->Row(), w.Grid->RowCount());
            QCOMPARE(view->currentIndex().column(), column);
            driver.key(forms::vbKey::Home, shift);
            QCOMPARE(w.Grid->Row(), 1);
            QCOMPARE(view->currentIndex().column(), column);
        }
        w.Grid->setAllowEdit(true);
        driver.key(Down);
        const int row = w.Grid->Row();
        driver.key(forms::vbKey::End);
        QCOMPARE(w.Grid->Row(), row);
    }

    // A double click on a record row raises DblClick with that row current.
    void doubleClickOpensTheRowClicked() {
        ListWindow w;
        w.show(documents());
        ListGridDriver driver(*w.Grid);
        QSignalSpy dbl(w.Grid, &ListGrid::DblClick);
        driver.doubleClickRow(3);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-2"));
    }

    // Binding the next list (columns cleared first, as the windows do) leaves the group box
    // unpainted while its groups stay as they were; a change of groups is painted.
    void theGroupBoxIsPaintedOnlyWhenItsGroupsChange() {
        ListWindow w;
        w.show(documents());
        QVERIFY(forms::showActive(&w));
        QCoreApplication::processEvents();
        int paints = 0;
        PaintWatch watch(w.Grid->groupByBox(), [&] { ++paints; });
        w.show(documents());
        QCoreApplication::processEvents();
        QCOMPARE(paints, 0);
        w.Grid->Groups().Add(3, 1);
        QCoreApplication::processEvents();
        QVERIFY(paints > 0);
    }

    // A window's list shown for the first time (the grid shown, bound, its columns laid out by
    // the window, while a frame is already due for the window's own changes) paints its page
    // once: the grid's parts just shown, the scroll bar its rows bring and the widths the window
    // sets are all in that frame, none painted again in a frame of their own.
    void aFirstListIsPaintedInOneFrame() {
        QWidget w;
        w.resize(900, 400);
        auto *grid = new ListGrid(&w);
        grid->setGeometry(0, 0, 900, 360);
        grid->hide();
        QVERIFY(forms::showActive(&w));
        QCoreApplication::processEvents();
        int paints = 0;
        PaintWatch watch(grid->view()->viewport(), [&] { ++paints; });
        w.update();   // the wait state's changes
        grid->clearColumns();
        grid->show();
        grid->bindAnew(manyDocuments(200));
        grid->Columns(3).setWidth(3000);
        grid->Columns(4).setWidth(1500);
        grid->layOutPage();
        QTest::qWait(100);
        QCOMPARE(paints, 1);
        QVERIFY(grid->view()->verticalScrollBar()->isVisible());
        QCOMPARE(grid->view()->horizontalHeader()->sectionSize(2), forms::twipsToPixelsX(3000));
        QCOMPARE(grid->view()->rowAt(0), 0);
    }

    // A list bound in place of another, on a shown grid, is painted from its first row with that
    // row selected: nothing of the old list's current row (further down, scrolled to) stays.
    void aListBoundAnewIsPaintedFromItsSelectedFirstRow() {
        QWidget w;
        w.resize(900, 400);
        auto *grid = new ListGrid(&w);
        grid->setGeometry(0, 0, 900, 360);
        QVERIFY(forms::showActive(&w));
        grid->bindAnew(manyDocuments(200));
        grid->setRow(150);
        grid->layOutPage();
        QCoreApplication::processEvents();
        QTableView *view = grid->view();
        QVERIFY(view->rowAt(0) > 0);

        grid->bindAnew(manyDocuments(200));
        grid->Columns(3).setWidth(3000);
        grid->layOutPage();
        QCoreApplication::processEvents();
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(view->rowAt(0), 0);
        const QImage page = view->viewport()->grab().toImage();
        const auto selected = [&](int row) {
            const QColor c = page.pixelColor(view->columnViewportPosition(2) + 2, view->rowViewportPosition(row) + 2);
            return c == view->palette().color(QPalette::Active, QPalette::Highlight) ||
                   c == view->palette().color(QPalette::Inactive, QPalette::Highlight);
        };
        QVERIFY(selected(0));
        for (int row = 1; row <= view->rowAt(view->viewport()->height() - 1); ++row)
            QVERIFY2(!selected(row), qPrintable(QString::number(row)));
    }

    // With MultiSelect the selected rows come in the grid's order and survive a sort.
    void multiSelect() {
        ListWindow w;
        w.show(documents());
        w.Grid->setMultiSelect(true);
        ListGridDriver driver(*w.Grid);
        QSignalSpy changes(w.Grid, &ListGrid::SelectionChanged);
        driver.select({4, 2});
        QVERIFY(changes.count() >= 2);
        QCOMPARE(w.Grid->SelectedItems(), (QList<int>{2, 4}));
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-1"));   // the row clicked last is current
        driver.clickHeader(2);                                      // F-1, F-2, F-3, F-4
        QCOMPARE(w.Grid->SelectedItems(), (QList<int>{1, 4}));
        w.Grid->setRow(w.Grid->SelectedItems().first());
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-1"));
        QCOMPARE(w.Grid->SelectedItems().size(), 2);
    }

    // Rows a recordset adds to the store it shares with the grid appear at refresh().
    void refreshTakesInRowsAddedToTheSharedStore() {
        auto rs = documents();
        ListWindow w;
        w.show(rs);
        w.Grid->SortKeys().Add(2, -1);
        rs->AddNew();
        rs->Fields(1).setValue(QStringLiteral("F-9"));
        rs->Update();
        w.Grid->refresh();
        QCOMPARE(w.Grid->RecordCount(), 5L);
        QCOMPARE(ListGridDriver(*w.Grid).columnAsShown(2).first(), QString("F-9"));
    }

    // The grid draws its own grid lines; they land on the very pixels the table's would, with
    // the page full or short of rows, scrolled across or not, and a column hidden: the same
    // model shown by the grid's view and by a plain table gives the same picture.
    void gridLinesAreTheTablesOwn() {
        QStandardItemModel model(40, 5);
        const auto configure = [&](QTableView &v) {
            v.setModel(&model);
            v.setAlternatingRowColors(true);
            v.setSelectionBehavior(QAbstractItemView::SelectRows);
            v.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            v.verticalHeader()->hide();
            v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            v.verticalHeader()->setDefaultSectionSize(19);
            v.horizontalHeader()->setMinimumSectionSize(0);
            for (int c = 0; c < 5; ++c)
                v.setColumnWidth(c, 60 + 35 * c);
            v.resize(420, 300);
            v.show();
        };
        ListGridView grid;
        QTableView table;
        configure(grid);
        configure(table);
        const auto same = [&](const char *what) {
            QCoreApplication::processEvents();
            QCOMPARE(grid.viewport()->size(), table.viewport()->size());
            QVERIFY2(grid.viewport()->grab().toImage() == table.viewport()->grab().toImage(), what);
        };
        same("a full page");
        for (QTableView *v : {static_cast<QTableView *>(&grid), &table}) {
            v->horizontalScrollBar()->setValue(70);
            v->selectRow(3);
        }
        same("scrolled across, a row selected");
        model.removeRows(6, 34);
        for (QTableView *v : {static_cast<QTableView *>(&grid), &table}) {
            v->horizontalScrollBar()->setValue(0);
            v->setColumnHidden(2, true);
        }
        same("rows short of the page, a column hidden");
    }
};

QTEST_MAIN(TstListGridOrdine)
#include "tst_listgrid_ordine.moc"
