// The list grid: binding in select order, column formats as shown, sort keys and groups driven
// by a window that follows the list windows' header rules, rows that outlive their recordset,
// and the keys and clicks the windows handle.
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridformat.h"
#include "platform/controls/listgridgroupbox.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/listgridorder.h"
#include "platform/controls/listgridview.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"
#include "tests/platform/db/dbtestsupport.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace platform;
using namespace platform::controls;
using namespace platform::db;
using forms::vbKey::Delete;
using forms::vbKey::Down;
using forms::vbKey::Return;

namespace {

// An open list of documents without rows: date, number, partner, amount.
std::shared_ptr<Recordset> noDocuments() {
    auto rs = std::make_shared<Recordset>();
    rs->Fields().Append(QStringLiteral("Data Documentului"), adDate);
    rs->Fields().Append(QStringLiteral("Document"), adVarWChar, 20);
    rs->Fields().Append(QStringLiteral("Tert"), adVarWChar, 20);
    rs->Fields().Append(QStringLiteral("Valoare"), adDouble);
    rs->Open();
    return rs;
}

// Four documents, in the order a query returned them; "BETA" and "beta" are one partner.
std::shared_ptr<Recordset> documents() {
    auto rs = noDocuments();
    const struct {
        const char *data, *document, *tert;
        double valoare;
    } rows[] = {{"2024-03-05", "F-3", "BETA", 1234.5},
                {"2024-01-10", "F-1", "ALFA", 99.99},
                {"2024-02-20", "F-2", "beta", 10},
                {"2024-01-10", "F-4", "ALFA", 1234.5}};
    for (const auto &r : rows) {
        rs->AddNew();
        rs->Fields(0).setValue(QString::fromLatin1(r.data));
        rs->Fields(1).setValue(QString::fromLatin1(r.document));
        rs->Fields(2).setValue(QString::fromLatin1(r.tert));
        rs->Fields(3).setValue(r.valoare);
        rs->Update();
    }
    return rs;
}

// Documents enough for the grid to order them on a worker: amounts and partners repeating, in
// no order.
std::shared_ptr<Recordset> manyDocuments(int count) {
    auto rs = noDocuments();
    const char *terti[] = {"BETA", "alfa", "Gama", "beta", "ALFA"};
    for (int i = 0; i < count; ++i) {
        rs->AddNew();
        rs->Fields(0).setValue(QDate(2024, 1, 1).addDays(i % 300));
        rs->Fields(1).setValue(QStringLiteral("F-%1").arg(i));
        rs->Fields(2).setValue(QString::fromLatin1(terti[(i * 7) % 5]));
        rs->Fields(3).setValue(double((i * 7919) % 1000));
        rs->Update();
    }
    return rs;
}

// 600 rows read asynchronously, slow enough to come in many turns of the event loop, completed.
std::shared_ptr<Recordset> slowRows(Legatura &legatura) {
    auto rs = std::make_shared<Recordset>();
    rs->Open(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 600)"
                            " SELECT x, (WITH RECURSIVE m(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM m WHERE y < 5000 + x)"
                            " SELECT count(*) FROM m) AS Greu FROM n"),
             &legatura, adOpenStatic, adLockReadOnly, adAsyncExecute);
    legatura.deliverCompletions();
    return rs;
}

// A list window as the screens build it: it lays the grid out after binding and answers the
// grid's clicks with the list windows' rules (one sort key; first click ascending, then
// alternating; a click on a grouped column or on a group reverses the group).
class ListWindow : public QWidget {
public:
    ListGrid *Grid = new ListGrid(this);

    ListWindow() {
        resize(900, 400);
        Grid->setGeometry(0, 0, 900, 400);
        QObject::connect(Grid, &ListGrid::ColumnHeaderClick, Grid, [this](int column) {
            const ListGridColumn &c = Grid->Columns(column);
            if (c.IsGrouped()) {
                for (ListGridGroup &g : Grid->Groups()) {
                    if (g.ColumnIndex() == c.Index())
                        reverse(g);
                }
                return;
            }
            const int order = c.SortOrder() == 0 ? 1 : (c.SortOrder() == 1 ? -1 : 1);
            Grid->SortKeys().Clear();
            Grid->SortKeys().Add(c.Index(), order, 0);
        });
        QObject::connect(Grid, &ListGrid::GroupByBoxHeaderClick, Grid,
                         [this](int group) { reverse(Grid->Groups()(group)); });
    }

    void show(std::shared_ptr<Recordset> rs) {
        Grid->clearColumns();
        Grid->setDataSource(std::move(rs));
        Grid->Columns(1).setFormat(QStringLiteral("dd-mm-yyyy"));
        Grid->Columns(4).setFormat(QStringLiteral("#,##0.00"));
    }

private:
    void reverse(ListGridGroup &g) {
        g.setSortOrder(-g.SortOrder());
        Grid->regroup();
    }
};

// Calls `painted` at every paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *widget, std::function<void()> painted) : painted_(std::move(painted)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted_();
        return false;
    }

private:
    std::function<void()> painted_;
};

int errorNumberOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const Eroare &e) {
        return e.Numar;
    }
    return 0;
}

}  // namespace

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

QTEST_MAIN(TstListGrid)
#include "tst_listgrid.moc"
