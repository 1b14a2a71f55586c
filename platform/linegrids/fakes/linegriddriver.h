#pragma once
// Drives a line grid as a user would, for tests: every action goes through the grid's own key
// path (the cell editor's text and the key), so it raises exactly the events a user would.
// Lines are addressed by their 1-based number, columns by the grid's column index.
#include "platform/linegrids/grilaliniibaza.h"

#include <QList>

namespace platform::linegrids {

class GrilaLiniiFactura;

class LineGridDriver {
public:
    explicit LineGridDriver(GrilaLiniiBaza &grila);
    // The grid outlives most drivers (a driver made inside a helper, a temporary): the totals
    // stop reaching a driver that is gone.
    ~LineGridDriver();
    LineGridDriver(const LineGridDriver &) = delete;
    LineGridDriver &operator=(const LineGridDriver &) = delete;

    // Types `text` into cell (crt, col) and presses Enter.
    void setCell(int crt, int col, const QString &text);
    void setQuantity(int crt, double q);
    void setPrice(int crt, double p);
    // Types into the code / name column of the current line and presses Enter.
    void typeCode(const QString &text);
    void typeName(const QString &text);
    void insertLine(int crt);
    void deleteLine(int crt);
    void textLine(const QString &text);
    void escape();
    // Alt+letter on the current line; `crt` > 0 moves there first.
    void altKey(char litera, int crt = 0);
    // A key with the system's key code and shift mask on the current cell.
    bool key(int keyCode, int shift = 0);

    // The screen's label standing just above the grid at each column's left edge, left to right
    // ("" where none does): the caption a user reads over the column.
    QStringList captionsAbove() const;
    // Whether the grid draws a column heading of its own.
    bool ownHeading() const;

    // The lines as values, in order.
    QList<RandDocument> lines() const;
    const QList<GrilaLiniiBaza::Apel> &calls() const { return grila_.apeluri(); }

    // The last Totaluri of a GrilaLiniiFactura (connected when the driver is made on one).
    bool haveTotals() const { return haveTotals_; }
    double totalNet() const { return net_; }
    double totalAccize() const { return accize_; }
    double totalTva() const { return tva_; }

private:
    GrilaLiniiBaza &grila_;
    QMetaObject::Connection totaluri_;
    bool haveTotals_ = false;
    double net_ = 0, accize_ = 0, tva_ = 0;
};

}  // namespace platform::linegrids
