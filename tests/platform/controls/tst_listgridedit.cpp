// Editing through the list grid: a cell edit goes into the bound recordset and is written when
// the row is left; BeforeColEdit and BeforeUpdate may refuse (nothing is written); a write the
// database refuses raises Error and drops the change; new rows take the columns' defaults,
// deleted rows go; a value list shows its texts and a cell refuses edits while the grid does.
// A row edited under one binding is never written through the next one; a refused row brought
// back is not sent again each time the grid loses the focus; a button pressed by its access key
// while a cell is typed finds the row written. A yes/no column kept as a number
// shows a tick box that Space and a click turn, writing 1 or 0.
#include "platform/controls/commandbutton.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/listgrid.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "tests/platform/db/dbtestsupport.h"
#include "tests/fixtures/numerenecitite.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::controls;
using namespace platform::db;

class TstListGridEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<dbtest::TempServer> server_;
    std::unique_ptr<Legatura> l_;

    QString valori() {
        QStringList randuri;
        for (auto rs = l_->Execute(QStringLiteral("SELECT Nume, Ore, Tip FROM Pers ORDER BY Id")); !rs->Eof(); rs->MoveNext())
            randuri << QStringList{rs->Fields(0).Value().toString(),
                                   QString::number(rs->Fields(1).Value().toDouble(), 'f', 1),   // hours in tenths
                                   rs->Fields(2).Value().toString()}
                           .join(QLatin1Char(':'));
        return randuri.join(QLatin1Char(','));
    }
    std::shared_ptr<Recordset> deschide(ListGrid &g) {
        auto rs = std::make_shared<Recordset>();
        rs->Open(QStringLiteral("SELECT Id, Nume, Ore, Tip FROM Pers ORDER BY Id"), l_.get(), adOpenStatic, adLockOptimistic);
        g.clearColumns();
        g.setDataSource(rs);
        g.Columns(2).setEditType(ListGridColumn::EditTextBox);
        g.Columns(3).setEditType(ListGridColumn::EditTextBox);
        g.Columns(4).setEditType(ListGridColumn::EditDropDown);
        g.Columns(4).ValueList().Add(QStringLiteral("C > 2"), QStringLiteral("C >2"));
        g.Columns(4).ValueList().Add(QStringLiteral("S"), QStringLiteral("Sot"));
        g.Columns(4).setHasValueList(true);
        return rs;
    }

    // An editable grid beside a box that can take the focus from it, in one window.
    struct CuFocus {
        QWidget window;
        ListGrid *g = new ListGrid;
        QLineEdit *other = new QLineEdit;
        CuFocus() {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(g);
            layout->addWidget(other);
            g->setAllowEdit(true);
            g->setAllowAddNew(true);
        }
    };

private Q_SLOTS:
    // One server for the program (a PostgreSQL database takes seconds to make); each test
    // starts from the table made again.
    void initTestCase() {
        server_ = std::make_unique<dbtest::TempServer>();
        server_->create(QStringLiteral("E_2024"));
    }
    void init() {
        l_ = server_->open(QStringLiteral("E_2024"));
        for (const char *sql : {"DROP TABLE IF EXISTS Pers",
                                "CREATE TABLE Pers (Id INTEGER PRIMARY KEY, Nume TEXT NOT NULL, Ore REAL, Tip TEXT)",
                                // The keys are the table's own (1 and 2), so the grid's new rows take the next.
                                "INSERT INTO Pers (Nume, Ore, Tip) VALUES ('Ana', 8, 'S'), ('Dan', 4, 'C > 2')"})
            l_->Execute(QString::fromLatin1(sql));
        forms::setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    }
    void cleanup() {
        forms::setMsgBoxHandler({});
        l_.reset();
    }
    void cleanupTestCase() { server_.reset(); }

    void editsAreWrittenWhenTheRowIsLeft() {
        ListGrid g;
        auto rs = deschide(g);
        ListGridDriver d(g);
        QCOMPARE(d.cell(2, 4), QStringLiteral("C >2"));   // the value list's text
        QVERIFY(!g.editCell(1, 3, 9));                    // the grid does not allow editing yet
        g.setAllowEdit(true);
        QVERIFY(!g.editCell(1, 1, 5));                    // a column without an edit type
        QSignalSpy dupa(&g, &ListGrid::AfterUpdate);
        QVERIFY(g.editCell(1, 3, QStringLiteral("7,5")));
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));   // not yet: the row is still edited
        QVERIFY(g.leaveRow());
        QCOMPARE(valori(), QStringLiteral("Ana:7.5:S,Dan:4.0:C > 2"));
        QCOMPARE(dupa.count(), 1);
        // Moving to another row writes the row left.
        QVERIFY(g.editCell(2, 4, QStringLiteral("S")));
        g.setRow(1);
        QCOMPARE(valori(), QStringLiteral("Ana:7.5:S,Dan:4.0:S"));
    }

    // A coded column shows its value list's texts, so it lines up as text; a plain number column
    // stays on the right, and an alignment the screen chose is kept.
    void valueListColumnsAlignAsText() {
        ListGrid g;
        auto rs = deschide(g);
        auto aliniere = [&](int coloana) {
            return g.view()->model()->index(0, coloana - 1).data(Qt::TextAlignmentRole).toInt() &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(aliniere(3), int(Qt::AlignRight));   // hours: a number
        g.Columns(3).ValueList().Add(8, QStringLiteral("Norma intreaga"));
        g.Columns(3).setHasValueList(true);
        QCOMPARE(aliniere(3), int(Qt::AlignLeft));
        QCOMPARE(ListGridDriver(g).cell(1, 3), QStringLiteral("Norma intreaga"));
        g.Columns(3).setHasValueList(false);
        QCOMPARE(aliniere(3), int(Qt::AlignRight));
        g.Columns(3).setTextAlignment(ListGridColumn::AlignCenter);
        g.Columns(3).setHasValueList(true);
        QCOMPARE(aliniere(3), int(Qt::AlignHCenter));
        QCOMPARE(aliniere(4), int(Qt::AlignLeft));    // a text column with its list
    }

    void refusalsWriteNothing() {
        ListGrid g;
        auto rs = deschide(g);
        g.setAllowEdit(true);
        bool refuzaColoana = true, refuzaRandul = false;
        connect(&g, &ListGrid::BeforeColEdit, this, [&](int, bool &cancel) { cancel = refuzaColoana; });
        connect(&g, &ListGrid::BeforeUpdate, this, [&](bool &cancel) { cancel = refuzaRandul; });
        QVERIFY(!g.editCell(1, 2, QStringLiteral("X")));
        refuzaColoana = false;
        refuzaRandul = true;
        QVERIFY(g.editCell(1, 2, QStringLiteral("X")));
        QVERIFY(!g.leaveRow());
        QCOMPARE(ListGridDriver(g).cell(1, 2), QStringLiteral("Ana"));   // the change is dropped
        // The database refuses: Error, and the change is dropped too.
        refuzaRandul = false;
        int erori = 0;
        connect(&g, &ListGrid::Error, this, [&](int, bool &) { ++erori; });
        QVERIFY(g.editCell(1, 2, QVariant()));
        QVERIFY(!g.leaveRow());
        QCOMPARE(erori, 1);
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));
        QCOMPARE(ListGridDriver(g).cell(1, 2), QStringLiteral("Ana"));
    }

    // A number the column cannot read exactly is refused aloud; the cell keeps its value.
    void unreadableNumbersAreRefused_data() {
        QTest::addColumn<QString>("typed");
        for (const auto &[nume, text] : fixtures::numereNecitite())
            QTest::newRow(nume.constData()) << text;
    }
    void unreadableNumbersAreRefused() {
        QFETCH(QString, typed);
        ListGrid g;
        auto rs = deschide(g);
        g.setAllowEdit(true);
        QStringList shown;
        forms::setMsgBoxHandler([&](const QString &text, int, const QString &) { shown << text; return 1; });
        QVERIFY(!g.editCell(1, 3, typed));
        QVERIFY(g.leaveRow());
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QLatin1String("cel mult 15 cifre")), qPrintable(shown.first()));
    }

    void newAndDeletedRows() {
        ListGrid g;
        auto rs = deschide(g);
        g.Columns(4).setDefaultValue(QStringLiteral("S"));
        g.setAllowEdit(true);
        g.setAllowAddNew(true);
        g.setAllowDelete(true);
        QVERIFY(g.addNewRow());
        QCOMPARE(g.RowCount(), 3);
        QCOMPARE(g.Row(), 3);
        QVERIFY(g.editCell(3, 2, QStringLiteral("Ion")));
        QVERIFY(g.editCell(3, 3, 2));
        QVERIFY(g.leaveRow());
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2,Ion:2.0:S"));
        g.setRow(1);
        QVERIFY(g.deleteRow());
        QCOMPARE(valori(), QStringLiteral("Dan:4.0:C > 2,Ion:2.0:S"));
        QCOMPARE(g.RowCount(), 2);
    }

    // By keys alone: a screen hides the key column right after binding, and Down still moves
    // from row to row; past the last row (or in an empty grid) it opens the new row, once, and
    // only where the grid takes new rows.
    void downWalksTheRowsIntoTheNewRow() {
        CuFocus f;
        ListGrid *g = f.g;
        auto rs = deschide(*g);
        g->Columns(1).setVisible(false);
        QVERIFY(forms::showActive(g));
        QVERIFY(forms::focusOn(g->view()));
        QCOMPARE(g->Row(), 1);
        forms::sendKey(g->view(), forms::vbKey::Down);
        QCOMPARE(g->Row(), 2);
        forms::sendKey(g->view(), forms::vbKey::Down);
        QCOMPARE(g->RowCount(), 3);
        QCOMPARE(g->Row(), 3);
        forms::sendKey(g->view(), forms::vbKey::Down);   // the new row is still being typed
        QCOMPARE(g->RowCount(), 3);

        l_->Execute(QStringLiteral("DELETE FROM Pers"));
        rs = deschide(*g);
        g->Columns(1).setVisible(false);
        g->setAllowAddNew(false);
        QVERIFY(forms::focusOn(g->view()));
        forms::sendKey(g->view(), forms::vbKey::Down);
        QCOMPARE(g->RowCount(), 0);
        g->setAllowAddNew(true);
        forms::sendKey(g->view(), forms::vbKey::Down);
        QCOMPARE(g->RowCount(), 1);
        QCOMPARE(g->Row(), 1);
    }

    // A row is being edited (a new one, or a stored one changed); then the grid's binding goes
    // under it. Leaving the grid afterwards must neither raise BeforeUpdate nor write anything.
    void anEditDoesNotOutliveItsBinding_data() {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("then");
        QTest::newRow("new row, delete refused, bound again") << true << "refused delete";
        QTest::newRow("stored row, delete refused, bound again") << false << "refused delete";
        QTest::newRow("new row, bound again") << true << "bind";
        QTest::newRow("stored row, unbound and bound again") << false << "unbind";
        QTest::newRow("stored row, recordset opened again") << false << "reopen";
    }
    void anEditDoesNotOutliveItsBinding() {
        QFETCH(bool, newRow);
        QFETCH(QString, then);
        CuFocus f;
        ListGrid *g = f.g;
        QLineEdit *other = f.other;
        auto rs = deschide(*g);
        g->setAllowDelete(true);
        QVERIFY(forms::showActive(g));
        QVERIFY(forms::focusOn(g->view()));
        int inainte = 0;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &) { ++inainte; });
        // The screen's own delete: it refuses the grid's, and shows the rows again.
        auto incarca = [&] {
            auto nou = std::make_shared<Recordset>();
            nou->Open(QStringLiteral("SELECT Id, Nume, Ore, Tip FROM Pers ORDER BY Id"), l_.get(), adOpenStatic,
                      adLockOptimistic);
            g->setDataSource(nou);
            return nou;
        };
        std::shared_ptr<Recordset> legat;
        connect(g, &ListGrid::BeforeDelete, this, [&](bool &cancel) {
            cancel = true;
            legat = incarca();
        });
        if (newRow) {
            QVERIFY(g->addNewRow());
            QVERIFY(g->editCell(g->Row(), 2, QStringLiteral("Ion")));
        } else {
            QVERIFY(g->editCell(1, 2, QStringLiteral("Ioana")));
        }
        if (then == QLatin1String("refused delete")) {
            QVERIFY(!g->deleteRow());
        } else if (then == QLatin1String("bind")) {
            legat = incarca();
        } else if (then == QLatin1String("unbind")) {
            g->setDataSource(nullptr);
            legat = incarca();
        } else {
            rs->Close();
            rs->Open(QStringLiteral("SELECT Id, Nume, Ore, Tip FROM Pers ORDER BY Id"), l_.get(), adOpenStatic,
                     adLockOptimistic);
        }
        QVERIFY(forms::focusOn(other));
        QVERIFY(g->leaveRow());
        QCOMPARE(inainte, 0);
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));
        // The rows edited under the old binding were given up there too.
        if (then != QLatin1String("reopen"))
            QCOMPARE(rs->EditMode(), int(adEditNone));
    }

    // Tab from an open cell editor takes the focus out of the grid from the editor: the typed
    // value and its row are written as when the grid itself loses the focus, through the
    // screen's BeforeUpdate.
    void aCellEditorLeftForAnotherControlWritesItsRow() {
        CuFocus f;
        ListGrid *g = f.g;
        auto rs = deschide(*g);
        QVERIFY(forms::showActive(g));
        int inainte = 0;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &) { ++inainte; });
        QVERIFY(forms::focusOn(g->view()));
        QVERIFY(g->addNewRow());
        g->view()->setCurrentIndex(g->view()->model()->index(g->Row() - 1, 1));
        g->view()->edit(g->view()->currentIndex());
        auto *editor = g->view()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QVERIFY(forms::focusOn(editor));
        editor->setText(QStringLiteral("Ion"));
        QVERIFY(forms::focusOn(f.other));
        QTRY_COMPARE(inainte, 1);
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2,Ion:0.0:"));
    }

    // A button's access key pressed while a cell is being typed (no Enter, no Tab) acts on the
    // row as typed: the value is taken and the row written, through the screen's BeforeUpdate,
    // before the click (a re-read or an exit there dropped it). A key no button carries leaves
    // the cell as it is. A value refused keeps the user on the grid: the button is not pressed.
    void anAccessKeyPressesItsButtonOnTheRowWritten_data() {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<int>("tasta");
        QTest::addColumn<QString>("laApasare");   // the rows when the button acts; empty: not pressed
        QTest::addColumn<QString>("inCelula");    // the editor's text afterwards; empty: closed
        QTest::newRow("the button's letter") << "6.5" << int(Qt::Key_S) << QStringLiteral("Ana:6.5:S,Dan:4.0:C > 2")
                                             << QString();
        QTest::newRow("a letter of no button") << "6.5" << int(Qt::Key_Q) << QString() << QStringLiteral("6.5");
        QTest::newRow("a value refused") << "6x" << int(Qt::Key_S) << QString() << QString();
    }
    void anAccessKeyPressesItsButtonOnTheRowWritten() {
        QFETCH(QString, tastat);
        QFETCH(int, tasta);
        QFETCH(QString, laApasare);
        QFETCH(QString, inCelula);
        CuFocus f;
        ListGrid *g = f.g;
        auto *salveaza = new CommandButton(QStringLiteral("&Salveaza"));
        f.window.layout()->addWidget(salveaza);
        auto rs = deschide(*g);
        QVERIFY(forms::showActive(g));
        int inainte = 0;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &) { ++inainte; });
        QString apasat;
        connect(salveaza, &CommandButton::Click, this, [&] { apasat = valori(); });
        QVERIFY(forms::focusOn(g->view()));
        g->view()->setCurrentIndex(g->view()->model()->index(0, 2));
        // The first digit opens the cell's editor, which takes the others.
        for (const QChar c : tastat)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        auto *editor = g->view()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->hasFocus());
        QTest::keyClick(editor, Qt::Key(tasta), Qt::AltModifier);
        QCOMPARE(apasat, laApasare);
        QCOMPARE(inainte, laApasare.isEmpty() ? 0 : 1);
        editor = g->view()->viewport()->findChild<QLineEdit *>();
        QCOMPARE(editor && editor->isVisible() ? editor->text() : QString(), inCelula);
        if (laApasare.isEmpty()) {
            QVERIFY(g->isAncestorOf(f.window.focusWidget()));
            QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));
        }
    }

    // The screen asks a question (another window) while a cell is typed and, before its window
    // is active again, puts the focus on another control: coming back there leaves the row, so
    // the typed value is checked and written rather than shown and kept unwritten.
    void aRowLeftWhileAnotherWindowHeldTheFocusIsWrittenOnReturn() {
        CuFocus f;
        ListGrid *g = f.g;
        auto rs = deschide(*g);
        QVERIFY(forms::showActive(g));
        int inainte = 0;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &) { ++inainte; });
        QVERIFY(forms::focusOn(g->view()));
        g->setRow(1);
        QVERIFY(g->editCell(1, 3, 5));
        QWidget intrebare;
        QVERIFY(forms::showActive(&intrebare));
        f.other->setFocus();
        QCOMPARE(inainte, 0);
        QVERIFY(forms::showActive(&f.window));
        QTRY_COMPARE(inainte, 1);
        QCOMPARE(valori(), QStringLiteral("Ana:5.0:S,Dan:4.0:C > 2"));
    }

    // A row the screen refused and brought back: the focus comes back to it from the control
    // it had left for; losing the focus does not send it again until the user changes it;
    // leaving it for another row does.
    void aRefusedRowWaitsForAChange() {
        CuFocus f;
        ListGrid *g = f.g;
        QLineEdit *other = f.other;
        auto rs = deschide(*g);
        QVERIFY(forms::showActive(g));
        int inainte = 0;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &cancel) {
            ++inainte;
            cancel = true;
            const QVariant nume = rs->Fields(1).Value();
            QTimer::singleShot(0, g, [g, nume] { g->restoreRow({{2, nume}}); });
        });
        QVERIFY(forms::focusOn(g->view()));
        QVERIFY(g->addNewRow());
        QVERIFY(g->editCell(g->Row(), 2, QStringLiteral("Ion")));
        QVERIFY(forms::focusOn(other));
        QCOMPARE(inainte, 1);
        QTRY_COMPARE(g->RecordCount(), 3L);
        QCOMPARE(g->Value(2).toString(), QStringLiteral("Ion"));
        QVERIFY(g->view()->hasFocus());
        // Back into the grid and out again, unchanged: nothing is sent.
        QVERIFY(forms::focusOn(g->view()));
        QVERIFY(forms::focusOn(other));
        QCOMPARE(inainte, 1);
        // Changed, it is sent when the focus leaves.
        QVERIFY(forms::focusOn(g->view()));
        QVERIFY(g->editCell(g->Row(), 3, 2));
        QVERIFY(forms::focusOn(other));
        QCOMPARE(inainte, 2);
        QTRY_COMPARE(g->RecordCount(), 3L);
        // Unchanged, it is sent when left for another row.
        QVERIFY(forms::focusOn(g->view()));
        g->setRow(1);
        QCOMPARE(inainte, 3);
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2"));
    }

    // Insert on a row the screen refuses keeps the user on that row, brought back once: it
    // opens no second new row, which the screen's restore would leave and refuse in its turn,
    // asking again without end. A screen that stores the row itself and binds the grid to its
    // rows read again lets Insert open the new row on those.
    void insertOnARefusedRowAsksOnce() {
        CuFocus f;
        ListGrid *g = f.g;
        auto rs = deschide(*g);
        QVERIFY(forms::showActive(g));
        int inainte = 0;
        bool refuza = true;
        connect(g, &ListGrid::BeforeUpdate, this, [&](bool &cancel) {
            ++inainte;
            cancel = true;
            const QVariant nume = g->DataSource()->Fields(1).Value();
            if (refuza) {
                QTimer::singleShot(0, g, [g, nume] { g->restoreRow({{2, nume}}); });
                return;
            }
            l_->Execute(QStringLiteral("INSERT INTO Pers (Nume) VALUES (?)"), {nume});
            rs = deschide(*g);
        });
        QVERIFY(forms::focusOn(g->view()));
        QVERIFY(g->addNewRow());
        QVERIFY(g->editCell(g->Row(), 2, QStringLiteral("Ion")));
        forms::sendKey(g->view(), forms::vbKey::Insert);
        QCOMPARE(inainte, 1);
        QTRY_COMPARE(g->RecordCount(), 3L);
        QTest::qWait(50);
        QCOMPARE(inainte, 1);
        QCOMPARE(g->RecordCount(), 3L);
        QCOMPARE(g->Value(2).toString(), QStringLiteral("Ion"));

        refuza = false;
        forms::sendKey(g->view(), forms::vbKey::Insert);
        QCOMPARE(inainte, 2);
        QCOMPARE(valori(), QStringLiteral("Ana:8.0:S,Dan:4.0:C > 2,Ion:0.0:"));
        QCOMPARE(g->RecordCount(), 4L);
        QCOMPARE(g->Row(), 4);
    }

    // A yes/no column stored as a number shows a tick box, not "1", once marked so; Space and a
    // click on the current cell turn it (1 or 0 reaches the table), typing opens no text box,
    // and a refusal of BeforeColEdit leaves it as it was.
    void aYesNoNumberColumnIsATickBox() {
        for (const char *sql : {"DROP TABLE IF EXISTS Tr",
                                "CREATE TABLE Tr (Id INTEGER PRIMARY KEY, Doc TEXT NOT NULL, Tip INTEGER NOT NULL DEFAULT 1)",
                                "INSERT INTO Tr (Doc, Tip) VALUES ('F1', 1), ('F2', 0)"})
            l_->Execute(QString::fromLatin1(sql));
        const auto tipuri = [this] {
            QStringList t;
            for (auto rs = l_->Execute(QStringLiteral("SELECT Tip FROM Tr ORDER BY Id")); !rs->Eof(); rs->MoveNext())
                t << rs->Fields(0).Value().toString();
            return t.join(QLatin1Char(','));
        };
        CuFocus f;
        ListGrid *g = f.g;
        auto rs = std::make_shared<Recordset>();
        rs->Open(QStringLiteral("SELECT Id, Doc, Tip FROM Tr ORDER BY Id"), l_.get(), adOpenStatic, adLockOptimistic);
        g->setDataSource(rs);
        g->Columns(3).setEditType(ListGridColumn::EditTextBox);
        ListGridDriver d(*g);
        QAbstractItemModel *m = g->view()->model();
        const auto bifa = [m](int row) { return m->index(row - 1, 2).data(Qt::CheckStateRole); };
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1"));   // unmarked, the number shows as text
        QVERIFY(!bifa(1).isValid());
        g->Columns(3).setColumnType(ListGridColumn::ColumnCheckBox);
        QVERIFY(m->index(0, 2).data().isNull());
        QCOMPARE(bifa(1).toInt(), int(Qt::Checked));
        QCOMPARE(bifa(2).toInt(), int(Qt::Unchecked));

        QVERIFY(forms::showActive(&f.window));
        QVERIFY(forms::focusOn(g->view()));
        g->view()->setCurrentIndex(m->index(1, 2));
        d.key(forms::vbKey::Space);
        QCOMPARE(bifa(2).toInt(), int(Qt::Checked));
        d.key(forms::vbKey::A);
        QVERIFY(!g->view()->findChild<QLineEdit *>());   // no text box over a tick box
        QVERIFY(g->leaveRow());
        QCOMPARE(tipuri(), QStringLiteral("1,1"));

        const QRect celula = g->view()->visualRect(m->index(0, 2));
        g->view()->setCurrentIndex(m->index(0, 2));
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(bifa(1).toInt(), int(Qt::Unchecked));
        QVERIFY(g->leaveRow());
        QCOMPARE(tipuri(), QStringLiteral("0,1"));

        connect(g, &ListGrid::BeforeColEdit, this, [](int, bool &cancel) { cancel = true; });
        d.key(forms::vbKey::Space);
        QCOMPARE(bifa(1).toInt(), int(Qt::Unchecked));
        QCOMPARE(tipuri(), QStringLiteral("0,1"));
    }
};

QTEST_MAIN(TstListGridEdit)
#include "tst_listgridedit.moc"
