// The list grid: binding in select order, a list still being read, column layout and formats as
// shown, and rows that outlive their recordset.
#include "listgridtestsupport.h"

class TstListGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A list bound from its first block grows as the rest comes in; sorting it waits for every
    // row; a list cut short shows nothing rather than a part.
    void aListStillBeingReadGrowsUnderTheGrid() {
        dbtest::TempServer server;
        server.create(QStringLiteral("LISTA_2024"));
        auto legatura = server.open(QStringLiteral("LISTA_2024"));
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        const QString rows = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2500)"
            " SELECT x, (WITH RECURSIVE m(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM m WHERE y < 3000)"
            " SELECT count(*) FROM m) AS Greu FROM n");
        auto rs = std::make_shared<Recordset>();
        rs->Open(rows, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        ListGrid grid;
        grid.setDataSource(rs);
        QVERIFY(grid.RowCount() >= 10);
        QVERIFY(grid.RowCount() < 2500);
        QTRY_COMPARE_WITH_TIMEOUT(grid.RowCount(), 2500, 20000);
        QCOMPARE(grid.ValueAt(2500, 1).toLongLong(), 2500LL);

        rs->Close();
        rs->Open(rows, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        grid.setDataSource(rs);
        grid.SortKeys().Add(1, -1, 0);
        grid.applyPendingOrder();
        QCOMPARE(grid.RowCount(), 2500);
        QCOMPARE(grid.ValueAt(1, 1).toLongLong(), 2500LL);

        rs->Close();
        rs->Open(rows, legatura.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
        legatura->deliverCompletions();
        grid.prepareBinding();
        grid.setDataSource(rs);
        QVERIFY(grid.RowCount() > 0);
        rs->Close();
        QCOMPARE(grid.RowCount(), 0);
    }

    // While a list is still being read the page is painted for the rows that land on it, and
    // no more once it is full: the blocks arriving below it change only the scroll range.
    void aFullPageIsNotRepaintedWhileTheListFills() {
        dbtest::TempServer server;
        server.create(QStringLiteral("LISTA_2024"));
        auto legatura = server.open(QStringLiteral("LISTA_2024"));
        legatura->setAsyncBlockRows(10);
        legatura->setAsyncMode(AsyncMode::Manual);
        auto rs = slowRows(*legatura);

        ListWindow w;
        std::vector<int> rowsAtPaint;
        PaintWatch watch(w.Grid->view()->viewport(), [&] { rowsAtPaint.push_back(w.Grid->RowCount()); });
        w.Grid->setDataSource(rs);
        w.QWidget::show();
        QTRY_COMPARE_WITH_TIMEOUT(w.Grid->RowCount(), 600, 60000);
        QCoreApplication::processEvents();

        const int page = w.Grid->view()->viewport()->height() / w.Grid->view()->rowHeight(0);
        QVERIFY(page > 10 && page < 100);
        QVERIFY(!rowsAtPaint.empty());
        QVERIFY2(*std::max_element(rowsAtPaint.begin(), rowsAtPaint.end()) >= page, "the rows of the page were shown");
        // The first paint of a full page may come late on a busy machine (the window's first
        // paint waits its turn behind the arriving blocks); after it, the page is not painted
        // again while rows keep arriving below it.
        const auto plina = std::find_if(rowsAtPaint.begin(), rowsAtPaint.end(), [page](int rows) { return rows >= page; });
        for (auto it = plina; it != rowsAtPaint.end(); ++it)
            QVERIFY2(*it < std::max(*plina, page) + 100, qPrintable(QStringLiteral("painted again at %1 rows").arg(*it)));
    }

    // Rows arriving below a full page wait before the table hears of them (it keeps storage per
    // row, grown at every block otherwise) while its scroll range counts them all along; a
    // scroll to the end or Ctrl+End reach the last row read.
    void rowsBelowAFullPageWaitUntilTheTableNeedsThem() {
        dbtest::TempServer server;
        server.create(QStringLiteral("LISTA_2024"));
        auto legatura = server.open(QStringLiteral("LISTA_2024"));
        legatura->setAsyncBlockRows(40);   // the first block fills the page
        legatura->setAsyncMode(AsyncMode::Manual);
        for (const bool byKey : {false, true}) {
            auto rs = slowRows(*legatura);
            ListWindow w;
            w.Grid->setDataSource(rs);
            QVERIFY(forms::showActive(&w));
            QTRY_COMPARE_WITH_TIMEOUT(w.Grid->RowCount(), 600, 60000);
            QCoreApplication::processEvents();

            QTableView *view = w.Grid->view();
            const int page = view->viewport()->height() / view->rowHeight(0);
            QVERIFY(page > 10 && page < 100);
            QVERIFY2(view->model()->rowCount() < 600, "the table heard of every block as it came");
            QScrollBar *bar = view->verticalScrollBar();
            QCOMPARE(bar->maximum(), 600 - page);
            if (byKey) {
                w.Grid->SetFocus();
                ListGridDriver(*w.Grid).key(forms::vbKey::End, forms::CtrlMask);
                QCOMPARE(w.Grid->Row(), 600);
            } else {
                bar->setValue(bar->maximum());
            }
            QCOMPARE(view->model()->rowCount(), 600);
            QCOMPARE(view->rowAt(page * view->rowHeight(0) - 1), 599);
            QCOMPARE(bar->maximum(), 600 - page);
        }
    }

    // A query's columns come in the order of its select list, captioned with the field names;
    // the rows stay shown (and sortable) after the recordset is closed, re-opened for another
    // query, or let go by the window.
    void bindingFollowsTheSelectListAndOutlivesTheRecordset() {
        dbtest::TempServer server;
        server.create(QStringLiteral("LISTA_2024"),
                      {QStringLiteral("CREATE TABLE Docs (Document TEXT, Data DATE, Valoare REAL)"),
                       QStringLiteral("INSERT INTO Docs VALUES ('F-2', '2024-02-20', 10), ('F-1', '2024-01-10', 1234.5)")});
        auto legatura = server.open(QStringLiteral("LISTA_2024"));
        auto rs = std::make_shared<Recordset>();
        rs->Open(QStringLiteral("SELECT Valoare, Document, Data FROM Docs ORDER BY Document DESC"), legatura.get(),
                 adOpenStatic, adLockReadOnly);

        ListWindow w;
        w.Grid->clearColumns();
        w.Grid->setDataSource(rs);
        QCOMPARE(w.Grid->Columns().Count(), 3);
        QStringList captions;
        for (const ListGridColumn &c : w.Grid->Columns())
            captions << QString::number(c.Index()) + ":" + c.Caption();
        QCOMPARE(captions, (QStringList{"1:Valoare", "2:Document", "3:Data"}));
        QCOMPARE(w.Grid->Row(), 1);   // binding makes the first row current
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-2"));

        rs->Close();
        rs->Open(QStringLiteral("SELECT Document FROM Docs WHERE 1 = 0"), legatura.get(), adOpenStatic, adLockReadOnly);
        rs.reset();
        ListGridDriver driver(*w.Grid);
        QCOMPARE(w.Grid->RowCount(), 2);
        QCOMPARE(driver.cell(2, 3), QString("10/01/2024"));   // a date column without a format
        driver.clickHeader(2);
        QCOMPARE(driver.columnAsShown(2), (QStringList{"F-1", "F-2"}));
        QCOMPARE(w.Grid->Value(1).toDouble(), 10.0);   // the current record followed the sort

        // Unbinding empties the grid; reading a cell then is no error.
        w.Grid->setDataSource(nullptr);
        QCOMPARE(w.Grid->RowCount(), 0);
        QCOMPARE(w.Grid->Row(), 0);
        QVERIFY(!w.Grid->Value(1).isValid());
    }

    // Discarding the columns before the next binding lets the rows shown go with them: the
    // view is not laid out once more over the old list (a million lines) just before the new
    // one replaces it, and a list nobody else holds is freed.
    void clearingTheColumnsLetsTheOldRowsGo() {
        ListWindow w;
        auto rs = documents();
        std::weak_ptr<platform::db::RowStore> vechi = rs->rows();
        w.show(rs);
        rs->Close();   // the rows stay shown, held by the grid alone
        QCOMPARE(w.Grid->RowCount(), 4);
        w.Grid->clearColumns();
        QCOMPARE(w.Grid->view()->model()->rowCount(), 0);
        QCOMPARE(w.Grid->view()->verticalHeader()->count(), 0);
        QVERIFY(vechi.expired());
    }

    // Binding a new list in place of the one shown resets the view once: the columns are made
    // afresh from the new fields (the old layout, sort keys and groups go), the old rows are let go,
    // and the new ones are shown from the first.
    void bindingAnewResetsTheViewOnce() {
        ListWindow w;
        auto rs = documents();
        std::weak_ptr<platform::db::RowStore> vechi = rs->rows();
        w.show(rs);
        rs->Close();
        w.Grid->Columns(2).setCaption(QStringLiteral("Nr. Document"));
        w.Grid->Columns(2).setWidth(1900);
        w.Grid->SortKeys().Add(4, -1);
        w.Grid->Groups().Add(3, 1);
        QCoreApplication::processEvents();
        QSignalSpy resets(w.Grid->view()->model(), &QAbstractItemModel::modelAboutToBeReset);
        w.Grid->bindAnew(documents());
        QCOMPARE(resets.count(), 1);
        QVERIFY(vechi.expired());
        QCOMPARE(w.Grid->Columns().Count(), 4);
        QCOMPARE(w.Grid->Columns(2).Caption(), QString("Document"));
        QVERIFY(w.Grid->Columns(2).Width() != 1900.0);
        QCOMPARE(w.Grid->SortKeys().Count(), 0);
        QCOMPARE(w.Grid->Groups().Count(), 0);
        QCOMPARE(w.Grid->RowCount(), 4);
        QCOMPARE(w.Grid->Row(), 1);
        QCOMPARE(w.Grid->Value(2).toString(), QString("F-3"));   // the source's order, unsorted
        QCoreApplication::processEvents();
        QCOMPARE(resets.count(), 1);
    }

    // The header keeps its captions' sizes from list to list, and measures as Qt's own header
    // does after a caption, its font or the list changes.
    void theHeaderMeasuresEachCaptionAsShown() {
        ListWindow w;
        w.show(documents());
        QHeaderView *header = w.Grid->view()->horizontalHeader();
        QHeaderView plain(Qt::Horizontal);
        plain.setModel(w.Grid->view()->model());
        plain.setSortIndicatorShown(true);
        const auto measuresAsPlain = [&](const char *after) {
            plain.setFont(header->font());
            for (int i = 0; i < header->count(); ++i) {
                if (header->sectionSizeHint(i) != plain.sectionSizeHint(i))
                    QFAIL(qPrintable(QStringLiteral("section %1 after %2").arg(i).arg(QLatin1String(after))));
            }
            if (header->sizeHint().height() != plain.sizeHint().height())
                QFAIL(qPrintable(QStringLiteral("height %1 against %2 after %3")
                                     .arg(header->sizeHint().height())
                                     .arg(plain.sizeHint().height())
                                     .arg(QLatin1String(after))));
        };
        measuresAsPlain("binding");
        w.Grid->Columns(2).setCaption(QStringLiteral("Numarul documentului din registru"));
        measuresAsPlain("a longer caption");
        QFont larger = header->font();
        larger.setPointSize(larger.pointSize() * 2);
        w.Grid->setHeaderFont(larger);
        measuresAsPlain("a larger font");
        w.Grid->bindAnew(documents());
        measuresAsPlain("binding anew");
    }

    // A grid showing its source's order (the server sorts a header click's list) only marks the
    // clicked column: the view is not laid out again over the lines it shows, on the old list at
    // the click nor on the new one just bound.
    void markingTheSourcesOrderLaysNothingOutAgain() {
        ListWindow w;
        w.Grid->setSortedBySource(true);
        w.show(documents());
        QCoreApplication::processEvents();
        QSignalSpy resets(w.Grid->view()->model(), &QAbstractItemModel::modelAboutToBeReset);
        w.Grid->SortKeys().Clear();
        w.Grid->SortKeys().Add(2, -1, 0);
        QCoreApplication::processEvents();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(w.Grid->Columns(2).SortOrder(), -1);
        QCOMPARE(w.Grid->view()->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(w.Grid->ValueAt(1, 2).toString(), QString("F-3"));
    }

    // The columns shown reach as far as their widths in twips add up to: a column's edges are
    // rounded, not its width alone (four columns of 67.67 pixels each took 68, a pixel too many,
    // and a layout that fills the grid showed a horizontal scroll bar). Each column still reports
    // the width written; one the user dragged keeps its pixels when another is laid out again.
    void columnsReachAsFarAsTheirTwips() {
        ListWindow w;
        w.show(documents());
        QHeaderView *header = w.Grid->view()->horizontalHeader();
        for (int c = 1; c <= 4; ++c)
            w.Grid->Columns(c).setWidth(1015);
        QCOMPARE(header->length(), forms::twipsToPixelsX(4 * 1015));
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(w.Grid->Columns(c).Width(), 1015.0);

        header->resizeSection(2, 120);   // the user drags column 3 wider
        QCOMPARE(w.Grid->Columns(3).Width(), forms::pixelsToTwipsX(120));
        w.Grid->Columns(1).setWidth(1500);
        QCOMPARE(header->sectionSize(2), 120);
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1), forms::twipsToPixelsX(1500 + 1015));

        // A hidden column takes no room: the columns after it are laid out from where it stood.
        w.Grid->Columns(1).setVisible(false);
        QCOMPARE(header->sectionSize(1), forms::twipsToPixelsX(1015));
        QCOMPARE(header->sectionSize(3), forms::twipsToPixelsX(1015));
        w.Grid->Columns(1).setVisible(true);
        QCOMPARE(header->sectionSize(0), forms::twipsToPixelsX(1500));
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1), forms::twipsToPixelsX(1500 + 1015));
    }

    // Binding again without discarding the columns keeps the layout of the fields still there.
    void rebindingKeepsTheLayoutOfKeptFields() {
        ListWindow w;
        w.show(documents());
        w.Grid->Columns(2).setCaption(QStringLiteral("Nr. Document"));
        w.Grid->Columns(2).setWidth(1900);
        w.Grid->SortKeys().Add(4, -1);
        w.Grid->setDataSource(documents());
        QCOMPARE(w.Grid->Columns(2).Caption(), QString("Nr. Document"));
        QCOMPARE(w.Grid->Columns(2).Width(), 1900.0);
        QCOMPARE(w.Grid->Columns(4).SortOrder(), -1);
        QCOMPARE(w.Grid->Columns(1).Format(), QString("dd-mm-yyyy"));
        w.Grid->prepareBinding();
        QCOMPARE(w.Grid->SortKeys().Count(), 0);
        QCOMPARE(w.Grid->Columns(4).SortOrder(), 0);
    }

    void cellFormats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("fieldType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped, two decimals") << "#,##0.00" << adDouble << QVariant(1234.5) << "1,234.50";
        QTest::newRow("with the unit") << "#,##0.00 Lei" << adDouble << QVariant(1234.5) << "1,234.50 Lei";
        QTest::newRow("two integer digits") << "#,#00.00" << adDouble << QVariant(5.0) << "05.00";
        QTest::newRow("Standard") << "Standard" << adDouble << QVariant(1234567.891) << "1,234,567.89";
        QTest::newRow("half away from zero") << "#,##0.00" << adDouble << QVariant(0.125) << "0.13";
        QTest::newRow("negative") << "#,##0.00 Lei" << adDouble << QVariant(-1234.5) << "-1,234.50 Lei";
        QTest::newRow("whole number") << "#,##0.00" << adInteger << QVariant(qlonglong(7)) << "7.00";
        QTest::newRow("number read as text") << "#,##0.00" << adVarWChar << QVariant("2500") << "2,500.00";
        QTest::newRow("text under a number format") << "#,##0.00" << adVarWChar << QVariant("n/a") << "n/a";
        QTest::newRow("null") << "#,##0.00" << adDouble << QVariant() << "";
        QTest::newRow("date as stored") << "dd-mm-yyyy" << adDBTimeStamp << QVariant("2024-03-05") << "05-03-2024";
        QTest::newRow("date-time as stored") << "dd-mm-yyyy" << adDBTimeStamp << QVariant("2024-03-05 10:11:12")
                                             << "05-03-2024";
        QTest::newRow("date in memory") << "dd-mm-yyyy" << adDate << QVariant(QDate(2024, 12, 31)) << "31-12-2024";
        QTest::newRow("date without a format") << "" << adDBTimeStamp << QVariant("2024-03-05") << "05/03/2024";
        QTest::newRow("time without a format") << "" << adDBTimeStamp << QVariant("2024-03-05 10:11:12")
                                               << "05/03/2024 10:11:12";
        // Shown as stored, on a computer whose clocks go forward that night (run in Bucharest's zone).
        QTest::newRow("time in the hour the clocks skip") << "" << adDBTimeStamp << QVariant("2009-03-29 03:30:00")
                                                         << "29/03/2009 03:30:00";
        QTest::newRow("number without a format") << "" << adDouble << QVariant(1234.5) << "1234.5";
        QTest::newRow("text kept as it is") << "" << adVarWChar << QVariant("  F-1 ") << "  F-1 ";
    }
    void cellFormats() {
        QFETCH(QString, format);
        QFETCH(int, fieldType);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Bucharest");
        tzset();
        const QString text = listGridCellText(value, format, fieldType);
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(text, shown);
    }

    // The column's format reaches what the grid shows, in its cells and in its group rows.
    void formatsAreWhatTheGridShows() {
        ListWindow w;
        w.show(documents());
        ListGridDriver driver(*w.Grid);
        QCOMPARE(driver.rowsAsShown().first(), QString("05-03-2024 | F-3 | BETA | 1,234.50"));
        w.Grid->Columns(4).setFormat(QStringLiteral("#,##0.00 Lei"));
        QCOMPARE(driver.cell(2, 4), QString("99.99 Lei"));
        w.Grid->Columns(3).setVisible(false);
        QCOMPARE(driver.rowsAsShown().at(1), QString("10-01-2024 | F-1 | 99.99 Lei"));
        QVERIFY(w.Grid->view()->isColumnHidden(2));
        w.Grid->Groups().Add(1);
        QCOMPARE(driver.rowsAsShown().first(), QString("+ Data Documentului: 10-01-2024 (2)"));
    }

    // The order of one field's values, as store rows: texts longer than the characters
    // compared at once, texts beyond Latin-1, nulls, numbers and dates, ties.
    void orderOfValues_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("rows");
        const QVariantList texts{"abcdefghij", "abcdefgh", "ABCDEFGHI", "abc", ""};
        QTest::newRow("texts sharing long prefixes") << texts << 1 << QList<int>{4, 3, 1, 2, 0};
        QTest::newRow("the same, descending") << texts << -1 << QList<int>{0, 2, 1, 3, 4};
        const QVariantList mixed{QVariant(), 5.0, "b", qlonglong(2), QVariant(), "A"};
        QTest::newRow("nulls, numbers, texts") << mixed << 1 << QList<int>{0, 4, 3, 1, 5, 2};
        QTest::newRow("descending puts nulls last") << mixed << -1 << QList<int>{2, 5, 1, 3, 0, 4};
        QTest::newRow("beyond Latin-1") << QVariantList{QString::fromUtf8("Ștefan"), "stefan", QString::fromUtf8("știri"), "Sorin"}
                                        << 1 << QList<int>{3, 1, 0, 2};
        QTest::newRow("ties keep the store's order") << QVariantList{1.0, 2.0, 1.0, 2.0} << -1 << QList<int>{1, 3, 0, 2};
        QTest::newRow("dates") << QVariantList{QDate(2024, 3, 1), QDate(2023, 12, 31), QDate(2024, 1, 1)} << 1
                               << QList<int>{1, 2, 0};
    }
    void orderOfValues() {
        QFETCH(QVariantList, values);
        QFETCH(int, order);
        QFETCH(QList<int>, rows);
        ColumnInfo column;
        column.name = QStringLiteral("V");
        RowStore store({column});
        for (const QVariant &v : values)
            store.setValue(store.appendRow(), 0, v);
        ListGridOrder ordered;
        ordered.build(&store, {}, {{0, order}});
        QCOMPARE(QList<int>(ordered.ordered().begin(), ordered.ordered().end()), rows);
    }
};

QTEST_MAIN(TstListGrid)
#include "tst_listgrid.moc"
