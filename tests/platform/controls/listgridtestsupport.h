#pragma once
// What the tests of the list grid run on: recordsets of documents (none, four, many, slow to come),
// a list window answering the grid's clicks as the screens do, and a watch on its paints.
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

namespace listgridtest {

// An open list of documents without rows: date, number, partner, amount.
inline std::shared_ptr<Recordset> noDocuments() {
    auto rs = std::make_shared<Recordset>();
    rs->Fields().Append(QStringLiteral("Data Documentului"), adDate);
    rs->Fields().Append(QStringLiteral("Document"), adVarWChar, 20);
    rs->Fields().Append(QStringLiteral("Tert"), adVarWChar, 20);
    rs->Fields().Append(QStringLiteral("Valoare"), adDouble);
    rs->Open();
    return rs;
}

// Four documents, in the order a query returned them; "BETA" and "beta" are one partner.
inline std::shared_ptr<Recordset> documents() {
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
inline std::shared_ptr<Recordset> manyDocuments(int count) {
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
inline std::shared_ptr<Recordset> slowRows(Legatura &legatura) {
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

inline int errorNumberOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const Eroare &e) {
        return e.Numar;
    }
    return 0;
}

}  // namespace listgridtest

using namespace listgridtest;
