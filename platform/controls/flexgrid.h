#pragma once
// The flex grid: a display-only grid of text cells addressed as the system addresses them,
// fixed rows and columns included: TextMatrix(0, c) is the caption of column c when there is a
// fixed row, and data rows start at row FixedRows. The fixed row and column stay in view while
// the rows scroll.
//
// Filled either cell by cell (Rows, Cols, TextMatrix) or bound to a recordset (setDataSource),
// which copies the recordset's rows and takes its field names as column captions; the grid keeps
// what it shows after the recordset is closed. FormatString then sets captions, alignment and
// widths in one text: "<Numele Societatii|>Exercitiu|>Id;" ("<" left, "^" centre, ">" right;
// "|" between columns; after ";" the captions of the fixed column's rows, "|" between them).
//
// Row, Col (the current cell) and RowSel, ColSel (the other corner of the selection) are grid
// coordinates; moving the current cell, by the user or by code, raises RowColChange.
#include "platform/controls/controlbase.h"

#include <QList>
#include <QTableWidget>
#include <memory>

namespace platform::db { class Recordset; }

namespace platform::controls {

class FlexGrid : public QTableWidget, public ControlEvents<FlexGrid> {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int Row READ Row WRITE setRow STORED false)
    Q_PROPERTY(int Col READ Col WRITE setCol STORED false)
    Q_PROPERTY(QString FormatString READ FormatString WRITE setFormatString)
    Q_PROPERTY(int SelectionMode READ SelectionMode WRITE setSelectionMode)

public:
    // ColAlignment values, as the system numbers them.
    enum Aliniere { StangaSus = 0, Stanga = 1, StangaJos = 2, CentruSus = 3, Centru = 4, CentruJos = 5,
                    DreaptaSus = 6, Dreapta = 7, DreaptaJos = 8, General = 9 };
    // SelectionMode: 0 free (cells), 1 whole rows, 2 whole columns.
    enum ModSelectie { SelectieLibera = 0, SelectieRanduri = 1, SelectieColoane = 2 };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Counts include the fixed row and column. Fixed rows and columns are 0 or 1.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // The text of any cell, fixed ones included. A row or column outside the grid raises 3001.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Column width in twips, read back as written; 0 hides the column (its cells stay readable).
    double ColWidth(int col) const;
    void setColWidth(int col, double twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // The current cell (a cell outside the data area raises 3001) and the selection's far corner.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);

    QString FormatString() const { return formatString_; }
    void setFormatString(const QString &format);

    int SelectionMode() const { return selectionMode_; }
    void setSelectionMode(int mode);

    // Empties every cell, fixed ones included; rows and columns stay.
    void Clear();

    // Copies the recordset's rows: one data row per record, one column per field, the field
    // names as captions in the fixed row. nullptr empties the data rows.
    void setDataSource(const std::shared_ptr<platform::db::Recordset> &recordset);

Q_SIGNALS:
    void RowColChange();
    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    // The cells live in the viewport: its mouse events are the control's.
    bool viewportEvent(QEvent *event) override;

private:
    void checkCell(int row, int col) const;
    QTableWidgetItem *cellItem(int row, int col, bool create);
    const QTableWidgetItem *cellItem(int row, int col) const;
    void applyAlignment(int col);
    void applyWidth(int col);
    void applySelection();
    void onCurrentCellChanged(int row, int col, int previousRow, int previousCol);
    static Qt::Alignment qtAlignment(int alignment);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    QString corner_;                 // the cell where the fixed row and column meet
    QList<double> widths_;           // twips per grid column; negative = not set
    QList<int> alignments_;          // per grid column
    int rowSel_ = 0;
    int colSel_ = 0;
    QString formatString_;
    int selectionMode_ = SelectieLibera;
    bool settingCell_ = false;
};

}  // namespace platform::controls
