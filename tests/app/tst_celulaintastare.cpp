// A value still being typed in a grid cell (no Enter, no Tab), then a key that acts elsewhere on
// the screen: the value is taken as if the cell had been left first, on every screen whose grid
// is typed in place, before the key's command reads the rows again, saves or leaves. Each case
// opens its screen on the demo company as the user does, brings a cell into editing with the
// keys, types and presses the key; the value is then in the database.
#include "accounting/buget.h"
#include "payroll/sal_grid.h"
#include "payroll/sal_pers.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/listgrid.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "tests/app/ecranetestsupport.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

constexpr int An = 2026;

using CuCelula = std::function<platform::controls::ListGrid *()>;

// The column of the grid titled `titlu`, 0-based as the view counts; -1 when none is.
int coloana(const platform::controls::ListGrid &g, const QString &titlu)
{
    auto *model = g.view()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == titlu)
            return c;
    return -1;
}

}  // namespace

Q_DECLARE_METATYPE(CuCelula)

class TestCelulaInTastare : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;

    static platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    // The stored value as the user typed it: a number without the decimals it does not have.
    static QString stocat(const QString &sql)
    {
        auto rs = legatura().Execute(sql);
        if (rs->Eof())
            return {};
        const QVariant v = rs->Fields(0).Value();
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        mesaj_ = ecranetest::pornesteDemo(dir_.path(), An);
    }
    void cleanupTestCase() { ecranetest::opresteDemo(mesaj_); }
    void cleanup() { ecranetest::descarcaTot(); }

    void theValueTypedIsTakenByTheKey_data()
    {
        QTest::addColumn<CuCelula>("deschide");     // opens the screen, returns the grid to type in
        QTest::addColumn<QString>("titlu");         // the column typed in, on the first row that takes it
        QTest::addColumn<int>("cheie");             // the grid's column (from 1) holding the row's key
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<int>("tasta");             // pressed with Alt
        QTest::addColumn<QString>("citire");        // the value as stored

        // Alt+O runs the query again: the hours typed were dropped with the rows read again.
        QTest::newRow("payroll window, Alt+O") << CuCelula([] {
            auto &w = *static_cast<sal_Grid *>(ecranetest::deschideOptiunea(QStringLiteral("762"), false));
            w.cmbLuna->setListIndex(2);
            w.cmdFiltreaza->click();
            legatura().deliverCompletions();
            legatura().deliverCompletions();
            (*w.cmdAction)(1)->click();   // "Modifica Salarii"
            return w.Grid.data();
        }) << QStringLiteral("Ore Sup") << 3 << QStringLiteral("12") << int(Qt::Key_O)
            << QStringLiteral("SELECT OreS FROM sal_sal WHERE T = 2 AND Cod = '%1'");
        // Alt+C accepts the card changed, on its page of dependants.
        QTest::newRow("employee card, dependants, Alt+C") << CuCelula([] {
            auto &c = platform::forms::instance<Sal_pers>();
            c.Load();
            c.Show();
            c.PreiaCampuri(legatura().Execute(QStringLiteral("SELECT Cod, Nume, Prenume, Telefon, Localitate,"
                                                             " Departament, Functie FROM sal_pers")),
                           QStringLiteral("M2"));
            c.cmdAction_Click(1);   // " Modifica"
            c.ArataPagina(1);
            return c.Grid.data();
        }) << QStringLiteral("Prenume") << 7 << QStringLiteral("Radu") << int(Qt::Key_C)
            << QStringLiteral("SELECT Prenume FROM sal_intretinere WHERE Cod = '%1'");
        // Alt+A reads the budgets again, Alt+E leaves for the menu.
        const CuCelula buget([] {
            auto &b = *static_cast<Buget *>(ecranetest::deschideOptiunea(QStringLiteral("45"), false));
            (*b.cmb)(1)->setListIndex(1);
            b.cmdAction_Click(0);
            legatura().deliverCompletions();
            return b.jBuget.data();
        });
        const QString vanzari = QStringLiteral("SELECT V FROM yCB WHERE Idcb = %1");
        QTest::newRow("budgets, Alt+A") << buget << QStringLiteral("Buget Vanzari") << 1 << QStringLiteral("321")
                                        << int(Qt::Key_A) << vanzari;
        QTest::newRow("budgets, Alt+E") << buget << QStringLiteral("Buget Vanzari") << 1 << QStringLiteral("654")
                                        << int(Qt::Key_E) << vanzari;
    }

    void theValueTypedIsTakenByTheKey()
    {
        QFETCH(CuCelula, deschide);
        QFETCH(QString, titlu);
        QFETCH(int, cheie);
        QFETCH(QString, tastat);
        QFETCH(int, tasta);
        QFETCH(QString, citire);
        mesaj_->setDefaultAnswer(platform::components::CutieMesaj::Nu);
        platform::controls::ListGrid *g = deschide();
        QVERIFY(g && g->isVisible() && g->RowCount() > 0);
        const int c = coloana(*g, titlu);
        QVERIFY2(c >= 0, qPrintable(titlu));
        QVERIFY(platform::forms::focusOn(g->view()));
        // The first line whose cell takes typing (a grouped list begins with its group lines).
        auto *model = g->view()->model();
        int rand = 0;
        while (rand < model->rowCount() && !(model->flags(model->index(rand, c)) & Qt::ItemIsEditable))
            ++rand;
        QVERIFY(rand < model->rowCount());
        g->view()->setCurrentIndex(model->index(rand, c));
        const QString codRand = g->Value(cheie).toString();
        QVERIFY(!codRand.isEmpty());
        // The first key opens the cell's editor, which takes the others.
        for (const QChar ch : tastat)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QVERIFY(g->view()->viewport()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasta), Qt::AltModifier);
        legatura().deliverCompletions();
        legatura().deliverCompletions();
        QCOMPARE(stocat(citire.arg(codRand)), tastat);
    }
};

QTEST_MAIN(TestCelulaInTastare)
#include "tst_celulaintastare.moc"
