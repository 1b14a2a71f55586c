// The flex grid: cells addressed with the fixed row and column counted, a recordset copied in
// with its field names as captions, FormatString (captions, alignment, widths, row labels by
// position), a hidden column that stays readable, and the current cell and selection as grid
// coordinates with RowColChange on every move.
#include "platform/controls/flexgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/twips.h"
#include "platform/os/eroare.h"

#include <QSignalSpy>
#include <QTest>

using namespace platform::controls;
using namespace platform::forms;

class TstFlexGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::db::Legatura> db;

    std::shared_ptr<platform::db::Recordset> societati(int rows) {
        QStringList selects;
        for (int i = 1; i <= rows; ++i)
            selects << QStringLiteral("SELECT 'SOC%1' AS Societate, %2 AS Exercitiu, %3 AS ID").arg(i).arg(2000 + i).arg(i * 10);
        return db->Execute(selects.join(QStringLiteral(" UNION ALL ")));
    }

private Q_SLOTS:
    void init() {
        db = std::make_unique<platform::db::Legatura>();
        db->Open(QStringLiteral("Data Source=:memory:"));
    }
    void cleanup() { db.reset(); }

    // The login's grid: three fields copied in, captions and alignment from FormatString, the
    // id column hidden by a zero width and still read by TextMatrix; the rows stay after the
    // recordset closes.
    void boundRecordsetWithLoginFormat() {
        FlexGrid grid;
        grid.setFixedCols(0);
        auto rs = societati(3);
        grid.setDataSource(rs);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("Societate"));   // field names until captions are set

        grid.setFormatString(QStringLiteral("<Numele Societatii|>Exercitiu|>Id;"));
        grid.setColWidth(0, 3500);
        grid.setColWidth(1, 1000);
        grid.setColWidth(2, 0);
        rs->Close();

        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("Numele Societatii"));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Exercitiu"));
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Id"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("SOC2"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("2002"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("30"));
        QCOMPARE(grid.ColAlignment(0), int(FlexGrid::Stanga));
        QCOMPARE(grid.ColAlignment(1), int(FlexGrid::Dreapta));
        QCOMPARE(grid.ColWidth(0), 3500.0);
        QCOMPARE(grid.ColWidth(2), 0.0);
        QVERIFY(grid.isColumnHidden(2));
        QVERIFY(!grid.isColumnHidden(1));
        QVERIFY(grid.item(0, 1)->textAlignment() & Qt::AlignRight);
    }

    // Row labels after ";" go to the rows by position (the first one is the fixed row's), the
    // fixed column counts in TextMatrix, and a column is as wide as its caption with its blanks.
    void formatStringRowLabels() {
        FlexGrid grid;   // one fixed row and one fixed column, as the grid starts
        grid.setDataSource(societati(2));
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("SOC1"));
        grid.setFormatString(QStringLiteral(" |>Stoc   |>Pret|>Id; |Ianuarie|Februarie|Martie"));
        QCOMPARE(grid.Rows(), 4);   // grown to the labels
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("Ianuarie"));
        QCOMPARE(grid.TextMatrix(3, 0), QStringLiteral("Martie"));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Stoc   "));
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("SOC1"));   // the data stays where it was
        QVERIFY(grid.ColWidth(1) > grid.ColWidth(2));               // "Stoc   " is wider than "Pret"
        // The label column takes its widest label, though its caption is one blank.
        const double februarie = platform::forms::pixelsToTwipsX(grid.fontMetrics().horizontalAdvance(QStringLiteral("Februarie")));
        QVERIFY2(grid.ColWidth(0) >= februarie, qPrintable(QString::number(grid.ColWidth(0))));
    }

    // Row, Col, RowSel, ColSel: set by code they select the block; a move by the user or by code
    // raises RowColChange; a cell outside the data area raises 3001.
    void currentCellAndSelection() {
        FlexGrid grid;
        grid.setFixedCols(0);
        grid.setSelectionMode(FlexGrid::SelectieRanduri);
        grid.setDataSource(societati(3));
        QVERIFY(showActive(&grid));
        QSignalSpy moves(&grid, &FlexGrid::RowColChange);

        grid.setRow(2);
        grid.setCol(0);
        grid.setRowSel(2);
        grid.setColSel(2);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.RowSel(), 2);
        QCOMPARE(grid.ColSel(), 2);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(grid.selectedItems().size(), 3);
        QVERIFY(grid.item(1, 2)->isSelected());

        QVERIFY(focusOn(&grid));
        sendKey(&grid, vbKey::Down);
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(moves.count(), 2);

        QVERIFY_THROWS_EXCEPTION(platform::Eroare, grid.setRow(0));   // the fixed row
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, grid.setRow(4));
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, grid.TextMatrix(1, 3));
    }

    // Clear empties every cell, captions included, and keeps the grid's size.
    void clearKeepsSize() {
        FlexGrid grid;
        grid.setFixedCols(0);
        grid.setDataSource(societati(2));
        grid.Clear();
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 0), QString());
        QCOMPARE(grid.TextMatrix(2, 1), QString());
    }
};

QTEST_MAIN(TstFlexGrid)
#include "tst_flexgrid.moc"
