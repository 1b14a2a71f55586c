#pragma once
// The list query of each kind of master data, built from the three filter boxes and the
// inactive toggle. Every filter is a bound value: the boxes' patterns go to "LIKE ?", the
// agent code to "Agent = ?" as a number. The select lists are a contract: the grid lays its
// columns out by position and the actions read the current row by position.
#include <QString>
#include <QVariantList>

namespace masterdata {


struct InterogareLista {
    QString sql;          // empty for a kind outside 1 to 8
    QVariantList valori;  // bound to the "?" in order
};

// `inactiveIncluse`: the toggle is on (inactive records, or scrapped fixed assets, listed too).
// `coloanaSortare` (1-based, in select order) and `ordineSortare` (1 or -1): a header click's
// sort, asked of SQL in place of the list's own order, ties following the record's key.
InterogareLista interogareLista(int tipGrid, const QString &txt0, const QString &txt1, const QString &txt2,
                                bool inactiveIncluse, int coloanaSortare = 0, int ordineSortare = 1);

}  // namespace masterdata
