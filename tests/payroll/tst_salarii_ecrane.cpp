// The payroll window and the employee card on a fixture server: the window's opening month,
// its query over the nine filters and the month with the computed columns and totals, the
// commands and edit checks; the card's checks, save and load, and its dependants.
#include "tests/masterdata/masterdatatestsupport.h"
#include "tests/fixtures/focuscamp.h"
#include "tests/fixtures/planinterogare.h"

#include "payroll/interogaresalarii.h"
#include "payroll/sal_grid.h"
#include "payroll/sal_pers.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTableView>

using platform::components::CutieMesaj;
using platform::controls::ListGridDriver;
namespace vbKey = platform::forms::vbKey;

namespace {

// Rows of sal_sal: (code, name, first name, month, work group, locality); amounts per code.
void randuriSalarii(platform::db::Legatura &l)
{
    for (const char *sql : {
             "DELETE FROM sal_sal", "DELETE FROM sal_para",
             "INSERT INTO sal_sal (Luna, Cod, Nume, Prenume, T, GrupaMunca, Localitatea, TipContract, Functie, Meserie,"
             " Departament, SI, SalariuRealizat, SN, INDCIC, CASS, Impozit, AVANS, Retineri) VALUES"
             " ('Martie', 'A1', 'Pop', 'Ion', 3, 'TESA', 'Brasov', 'Fix', 'Sef', 'Ing', 'Adm', 1000, 1000, 100, 50, 100, 90, 200, 10),"
             " ('Martie', 'A2', 'Albu', 'Ana', 3, 'PROD', 'Cluj', 'Fix', 'Op', 'Lac', 'Fab', 2000, 2000, 0, 0, 200, 180, 0, 0),"
             " ('Martie', 'B1', 'Albu', 'Dan', 3, 'PROD', 'Sibiu', 'Fix', 'Op', 'Lac', 'Fab', 500, 500, 0, 0, 50, 45, 0, 0),"
             " ('Aprilie', 'A1', 'Pop', 'Ion', 4, 'TESA', 'Brasov', 'Fix', 'Sef', 'Ing', 'Adm', 1000, 1000, 0, 0, 100, 90, 0, 0)",
             // A null amount empties its computed cells.
             "INSERT INTO sal_sal (Luna, Cod, Nume, Prenume, T, GrupaMunca, Localitatea, TipContract, Functie, Meserie,"
             " Departament, SI, SalariuRealizat, AVANS) VALUES"
             " ('Martie', 'N1', 'Zet', 'Ilie', 3, 'PROD', 'Arad', 'Fix', 'Op', 'Lac', 'Fab', 300, NULL, 30)",
         })
        l.Execute(QString::fromLatin1(sql));
}

}  // namespace

class TestSalariiEcrane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openingMonth_data();
    void openingMonth();
    void query_data();
    void query();
    void queryFailureAndSorting();
    void listReadAsynchronously();
    void headerClickWhileTheListFills();
    void headerSortsStreamTheirFirstPage_data();
    void headerSortsStreamTheirFirstPage();
    void keys();
    void calculation();
    void validationAndDeletion();
    void editChecks();
    void aNoteAsLongAsTheGridTakes();
    void cardChecks();
    void fieldsShowTheFocus();
    void cardSaveAndLoad();
    void dependants();
    void cardPageSwitch();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    sal_Grid &fereastra();
    // The list's completion, then that of the totals it starts.
    void livreaza()
    {
        legatura().deliverCompletions();
        legatura().deliverCompletions();
    }
    void filtreaza(sal_Grid &w)
    {
        w.cmdFiltreaza_Click();
        livreaza();
    }
    QStringList coduri(sal_Grid &w);
    QVariant scalar(const QString &sql) { auto rs = legatura().Execute(sql); return rs->Eof() ? QVariant() : rs->Fields(0).Value(); }
    int apeluri(const QString &procedura)
    {
        int n = 0;
        for (const auto &a : mediu_->registru.apeluri)
            n += a.nume == procedura;
        return n;
    }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestSalariiEcrane::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    payroll::inregistreazaEcranele();
    shell::inregistreazaEcran(QStringLiteral("frmBackground"), []() -> platform::forms::Forma & {
        static platform::forms::Forma meniu(QStringLiteral("frmBackground"));
        return meniu;
    });
    legatura().Execute(QStringLiteral("INSERT INTO sal_parametri (Id, CotaCASS, CotaSomaj, CotaPensie, CotaImpozit,"
                                      " DeducerePersonala, SporNoapte, SporOreSup) VALUES (1, 10, 0.5, 25, 10, 0, 25, 75)"
                                      " ON CONFLICT (Id) DO UPDATE SET CotaCASS = excluded.CotaCASS,"
                                      " CotaSomaj = excluded.CotaSomaj, CotaPensie = excluded.CotaPensie,"
                                      " CotaImpozit = excluded.CotaImpozit, DeducerePersonala = excluded.DeducerePersonala,"
                                      " SporNoapte = excluded.SporNoapte, SporOreSup = excluded.SporOreSup"));
    legatura().Execute(QStringLiteral("INSERT INTO sal_grupe (Grupe) VALUES ('TESA'), ('PROD')"));
    legatura().Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('427', 'Retineri', '41')"));
}

void TestSalariiEcrane::init()
{
    randuriSalarii(legatura());
    mediu_->registru.apeluri.clear();
    mesaj().clear();
    mesaj().setDefaultAnswer(CutieMesaj::Da);
}

void TestSalariiEcrane::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    legatura().deliverCompletions();
    aMdiAlba::instance().setEnabled(true);
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
}

sal_Grid &TestSalariiEcrane::fereastra()
{
    shell::DeschideEcran(QStringLiteral("sal_Grid"));
    return platform::forms::instance<sal_Grid>();
}

QStringList TestSalariiEcrane::coduri(sal_Grid &w)
{
    if (w.Grid->isHidden())
        return {};
    return ListGridDriver(*w.Grid).columnAsShown(3);
}

void TestSalariiEcrane::openingMonth_data()
{
    QTest::addColumn<QDate>("lucru");
    QTest::addColumn<QString>("luna");
    QTest::newRow("January of the next year") << QDate(2010, 1, 15) << QStringLiteral("Decembrie");
    QTest::newRow("March") << QDate(2009, 3, 10) << QStringLiteral("Martie");
}

void TestSalariiEcrane::openingMonth()
{
    QFETCH(QDate, lucru);
    QFETCH(QString, luna);
    ModulSubrutine::Sesiune().DataLucru = lucru;
    auto &w = fereastra();
    QCOMPARE(w.cmbLuna->Text(), luna);
    QCOMPARE(w.cmbLuna->ListCount(), 13);
    QVERIFY(w.Grid->isHidden());   // no query at opening
    QCOMPARE(w.Caption(), QStringLiteral("Salarii"));
}

void TestSalariiEcrane::query_data()
{
    QTest::addColumn<QStringList>("casete");
    QTest::addColumn<int>("luna");
    QTest::addColumn<QStringList>("asteptat");
    QTest::addColumn<QList<double>>("totaluri");
    // SI; gross + CIC; net; advance; rest. N1's null amount counts only in SI and the advance.
    const QList<double> martie{3800, 3650, 2985, 230, 2775};
    QTest::newRow("all blank, every month") << QStringList{} << 0 << QStringList{"A2", "B1", "A1", "N1", "A1"}
                                            << QList<double>{4800, 4650, 3795, 230, 3585};
    QTest::newRow("blanks only in a box") << QStringList{"   "} << 3 << QStringList{"A2", "B1", "A1", "N1"} << martie;
    QTest::newRow("equals") << QStringList{"", "Albu"} << 3 << QStringList{"A2", "B1"}
                            << QList<double>{2500, 2500, 2025, 0, 2025};
    QTest::newRow("begins") << QStringList{"A/"} << 0 << QStringList{"A2", "A1", "A1"}
                            << QList<double>{4000, 4150, 3390, 200, 3180};
    QTest::newRow("ends") << QStringList{"/1"} << 3 << QStringList{"B1", "A1", "N1"}
                          << QList<double>{1800, 1650, 1365, 230, 1155};
    QTest::newRow("contains") << QStringList{"", "", "", "", "/ib/"} << 0 << QStringList{"B1"}
                              << QList<double>{500, 500, 405, 0, 405};
    QTest::newRow("a typed % is a wildcard") << QStringList{"%2"} << 0 << QStringList{"A2"}
                                             << QList<double>{2000, 2000, 1620, 0, 1620};
    QTest::newRow("an apostrophe is only a character") << QStringList{"A'1"} << 0 << QStringList{}
                                                       << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("month 4 only") << QStringList{} << 4 << QStringList{"A1"} << QList<double>{1000, 1000, 810, 0, 810};
}

void TestSalariiEcrane::query()
{
    QFETCH(QStringList, casete);
    QFETCH(int, luna);
    QFETCH(QStringList, asteptat);
    QFETCH(QList<double>, totaluri);
    auto &w = fereastra();
    for (int i = 0; i < 9; ++i)
        (*w.txt)(i)->setText(casete.value(i));
    w.cmbLuna->setListIndex(luna);
    filtreaza(w);
    QCOMPARE(coduri(w), asteptat);
    for (int i = 0; i < 5; ++i)
        QCOMPARE((*w.lblX)(i)->Valoare(), totaluri[i]);
    if (asteptat.isEmpty()) {
        QCOMPARE(focus(), static_cast<QWidget *>(w.cmbLuna));
        return;
    }
    QCOMPARE(focus(), static_cast<QWidget *>(w.Grid->view()));
    QCOMPARE(w.Grid->Columns().Count(), 48);
    QVERIFY(!w.Grid->AllowEdit());
    // The computed columns of a row with a null amount are empty.
    ListGridDriver d(*w.Grid);
    const int rand = int(asteptat.indexOf(QStringLiteral("N1"))) + 1;
    if (rand > 0) {
        QCOMPARE(d.cell(rand, 25), QString());
        QCOMPARE(d.cell(rand, 34), QString());
        QCOMPARE(d.cell(rand, 36), QString());
        QCOMPARE(d.cell(rand, 14), QStringLiteral("300.00"));
    }
    // Each account once in both lists, "code - title".
    QCOMPARE(w.Grid->Columns(38).ValueList().Count(), int(scalar(QStringLiteral("SELECT COUNT(*) FROM zConta_Plan")).toInt()));
    QCOMPARE(w.Grid->Columns(40).ValueList().textOf(QStringLiteral("427")), QStringLiteral("427 - Retineri"));
}

void TestSalariiEcrane::queryFailureAndSorting()
{
    auto &w = fereastra();
    w.cmbLuna->setListIndex(3);
    filtreaza(w);
    ListGridDriver d(*w.Grid);
    // Each click's rows come with the completion of the list asked again in that order.
    d.clickHeader(14);
    legatura().deliverCompletions();
    QCOMPARE(d.columnAsShown(3), (QStringList{"N1", "B1", "A1", "A2"}));
    d.clickHeader(14);
    legatura().deliverCompletions();
    QCOMPARE(d.columnAsShown(3), (QStringList{"A2", "A1", "B1", "N1"}));
    d.clickHeader(14);
    legatura().deliverCompletions();
    QCOMPARE(d.columnAsShown(3), (QStringList{"N1", "B1", "A1", "A2"}));

    legatura().Execute(QStringLiteral("ALTER TABLE sal_sal RENAME TO sal_sal_vechi"));
    filtreaza(w);
    legatura().Execute(QStringLiteral("ALTER TABLE sal_sal_vechi RENAME TO sal_sal"));
    QCOMPARE(mesaj().last().text, QStringLiteral("Reincercati serverul este ocupat"));
    QCOMPARE(mesaj().last().icon, 48);
    QCOMPARE(mesaj().last().title, QString());
    QVERIFY(w.Grid->isHidden());
    QVERIFY(w.cmdFiltreaza->isEnabled() && (*w.cmdAction)(0)->isEnabled());
    QCOMPARE(focus(), static_cast<QWidget *>(w.cmbLuna));
}

void TestSalariiEcrane::listReadAsynchronously()
{
    auto &w = fereastra();
    w.cmbLuna->setListIndex(3);
    filtreaza(w);
    // Ok gives control back before the list is read: the wait frame, its cancel button in focus.
    w.cmdFiltreaza_Click();
    QCOMPARE(w.rsSalarii->State(), int(platform::db::adStateExecuting));
    QVERIFY(!w.frmAsteapta->isHidden());
    QCOMPARE(focus(), static_cast<QWidget *>(w.cmdCAncelrs));
    QVERIFY(!w.cmdFiltreaza->isEnabled() && !w.Grid->isEnabled());
    // Cancelled: the window is as before a filter, the late completion shows nothing.
    w.cmdCAncelrs_Click();
    legatura().deliverCompletions();
    QVERIFY(w.frmAsteapta->isHidden());
    QVERIFY(w.Grid->isHidden());
    QVERIFY(w.cmdFiltreaza->isEnabled() && (*w.cmdAction)(0)->isEnabled() && w.cmbLuna->isEnabled());
    QVERIFY(mesaj().calls().isEmpty());
    filtreaza(w);
    QCOMPARE(coduri(w), (QStringList{"A2", "B1", "A1", "N1"}));
    QCOMPARE((*w.lblX)(0)->Valoare(), 3800.0);
}

// A header click while the year's list is still being read stops that read and shows the sorted
// first page as soon as the list asked in that order gives its first block, again and again;
// the totals stay those of the filter, read once.
void TestSalariiEcrane::headerClickWhileTheListFills()
{
    // A year of rows: each goes into every sort index of the table, seconds of work that a loaded
    // machine stretches past the connection's time limit. The rows are put in and taken out
    // again without it (the next test's own rows are written under it).
    const auto faraLimita = [this](const QString &sql) {
        const int limita = legatura().CommandTimeout();
        legatura().setCommandTimeout(0);
        const auto reda = qScopeGuard([this, limita] { legatura().setCommandTimeout(limita); });
        legatura().Execute(sql);
    };
    faraLimita(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 29999)"
                              " INSERT INTO sal_sal (Luna, Cod, Nume, Prenume, T, SI, SalariuRealizat)"
                              " SELECT 'Ianuarie', 'X' || x, 'Nume' || x, 'P', 1 + x % 12, 600 + x, 600 FROM n"));
    const auto sterge = qScopeGuard([this, faraLimita] {
        cleanup();   // the window lets go of the list first
        faraLimita(QStringLiteral("DELETE FROM sal_sal"));
    });
    legatura().setAsyncBlockRows(5);
    const auto reface = qScopeGuard([this] { legatura().setAsyncBlockRows(0); });
    auto &w = fereastra();
    w.cmbLuna->setListIndex(0);
    w.cmdFiltreaza_Click();
    legatura().deliverCompletions();   // the first block only
    QVERIFY2(w.rsSalarii->filling(), "the year's list should still be read");
    const auto primele = [&w] {
        QStringList m;
        for (int r = 1; r <= 3; ++r)
            m << w.Grid->ValueAt(r, 3).toString();
        return m;
    };
    const struct {
        int coloana;
        QStringList primele;
        int ordine;
    } clicuri[] = {{14, {"N1", "B1", "X0"}, 1}, {14, {"X29999", "X29998", "X29997"}, -1}, {3, {"A1", "A1", "A2"}, 1}};
    for (const auto &c : clicuri) {
        Q_EMIT w.Grid->ColumnHeaderClick(c.coloana);
        legatura().deliverCompletions();
        QVERIFY(w.rsSalarii->filling());
        QCOMPARE(primele(), c.primele);
        QCOMPARE(w.Grid->Columns(c.coloana).SortOrder(), c.ordine);
        QVERIFY(w.Grid->isEnabled() && w.frmAsteapta->isHidden());
    }
    legatura().deliverCompletions();
    QCOMPARE((*w.lblX)(0)->Valoare(), 4800.0 + 30000 * 600.0 + 29999.0 * 30000 / 2);
    QVERIFY(mesaj().calls().isEmpty());
}

// Every column's order on a header click, either way, comes from an index read over the year's
// list: nothing is sorted, so the first page never waits for a year of rows to be sorted.
void TestSalariiEcrane::headerSortsStreamTheirFirstPage_data()
{
    QTest::addColumn<int>("coloana");
    QTest::addColumn<int>("ordine");
    for (int coloana = 2; coloana <= 47; ++coloana)
        for (int ordine : {1, -1})
            QTest::addRow("column %d %s", coloana, ordine > 0 ? "ascending" : "descending") << coloana << ordine;
}

void TestSalariiEcrane::headerSortsStreamTheirFirstPage()
{
    QFETCH(int, coloana);
    QFETCH(int, ordine);
    payroll::FiltruSalarii f;
    f.coloanaSortare = coloana;
    f.ordineSortare = ordine;
    const auto lista = payroll::listaSalarii(f);
    const QString plan = fixtures::planul(legatura(), lista.sql, lista.valori);
    QVERIFY2(fixtures::nuSorteaza(plan), qPrintable(plan));
}

void TestSalariiEcrane::keys()
{
    auto &w = fereastra();
    // Tab in a filter field moves on with or without Shift, as Enter does.
    for (const int shift : {0, int(platform::forms::ShiftMask)}) {
        platform::forms::focusOn((*w.txt)(3));
        platform::forms::sendKey((*w.txt)(3), vbKey::Tab, shift);
        QCOMPARE(focus(), static_cast<QWidget *>((*w.txt)(4)));
        platform::forms::focusOn((*w.txt)(8));
        platform::forms::sendKey((*w.txt)(8), vbKey::Tab, shift);
        QCOMPARE(focus(), static_cast<QWidget *>(w.cmdFiltreaza));
    }
    // Left on "Modifica Salarii": the month list while the grid is hidden, the grid once shown.
    platform::forms::focusOn((*w.cmdAction)(1));
    platform::forms::sendKey((*w.cmdAction)(1), vbKey::Left);
    QCOMPARE(focus(), static_cast<QWidget *>(w.cmbLuna));
    w.cmbLuna->setListIndex(3);
    // Alt+O filters from anywhere in the window, as in the other list windows.
    QVERIFY(w.Grid->isHidden());
    QTest::keyClick(focus(), Qt::Key_O, Qt::AltModifier);
    livreaza();
    QVERIFY(!w.Grid->isHidden());
    platform::forms::focusOn((*w.cmdAction)(1));
    platform::forms::sendKey((*w.cmdAction)(1), vbKey::Left);
    QCOMPARE(focus(), static_cast<QWidget *>(w.Grid->view()));
    // Escape answered No stays; closing the main window shows the menu.
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Parasiti"));
    platform::forms::sendKey((*w.txt)(2), vbKey::Escape);
    QVERIFY(w.isLoaded());
    QCOMPARE(focus(), static_cast<QWidget *>((*w.txt)(0)));
    QVERIFY(!w.queryUnload(platform::forms::UnloadMode::MdiFrameClosing));
    QVERIFY(!w.isLoaded());
    QVERIFY(shell::ecran(QStringLiteral("frmBackground"))->isLoaded());
}

void TestSalariiEcrane::calculation()
{
    auto &w = fereastra();
    legatura().Execute(QStringLiteral("INSERT INTO sal_pers (Cod, Nume, Prenume, GrupaMunca, Salariu, Timp, DataAngajarii)"
                                      " VALUES ('P1', 'Pop', 'Ion', 'TESA', 4000, 8, '2008-01-01')"));
    w.cmbLuna->setListIndex(0);
    w.cmdAction_Click(0);
    QCOMPARE(mesaj().last().text, QStringLiteral("Alegeti o luna valida!"));
    QCOMPARE(focus(), static_cast<QWidget *>(w.cmbLuna));
    w.cmbLuna->setListIndex(3);
    w.cmdAction_Click(0);
    QCOMPARE(mesaj().last().text, QStringLiteral("Salarii deja calculate!"));
    QCOMPARE(apeluri(QStringLiteral("sal_calc")), 0);

    // The company's first calculation: the notice, then No calls nothing.
    legatura().Execute(QStringLiteral("DELETE FROM sal_sal"));
    mesaj().clear();
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Doriti calcularea"));
    w.cmdAction_Click(0);
    QCOMPARE(mesaj().calls().first().text,
             QStringLiteral("Acesta este primul calcul al salariilor din aceasta societate \r\n"
                            "Luna de redeschidere a salariilor este data de casuta de filtrare din forma!"));
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti calcularea  salariilor pentru luna Martie?"));
    QCOMPARE(apeluri(QStringLiteral("sal_calc")), 0);

    // Unvalidated piece-work: answer 2, and the query still runs.
    legatura().Execute(QStringLiteral("INSERT INTO sal_acord (Data, V) VALUES ('2009-03-02', 0)"));
    w.cmdAction_Click(0);
    livreaza();
    QCOMPARE(mesaj().last().text, QStringLiteral("Salarii in acord nevalidate pana la sfarsitul lunii "));
    QCOMPARE(mesaj().last().icon, 16);
    QCOMPARE(apeluri(QStringLiteral("sal_calc")), 1);
    QVERIFY(w.Grid->isHidden());
    QCOMPARE((*w.lblX)(0)->Valoare(), 0.0);   // the totals came from the query that ran
    // The month lists nothing: the focus still goes back to "Calculeaza Salarii".
    QCOMPARE(focus(), static_cast<QWidget *>((*w.cmdAction)(0)));
    legatura().Execute(QStringLiteral("DELETE FROM sal_acord"));

    w.cmdAction_Click(0);
    livreaza();
    QCOMPARE(mesaj().last().text, QStringLiteral("Operatiune executata cu succes"));
    QCOMPARE(coduri(w), QStringList{QStringLiteral("P1")});
    QCOMPARE(focus(), static_cast<QWidget *>((*w.cmdAction)(0)));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(w.frmAsteapta->isHidden());
    legatura().Execute(QStringLiteral("DELETE FROM sal_pers"));
}

void TestSalariiEcrane::validationAndDeletion()
{
    auto &w = fereastra();
    w.cmbLuna->setListIndex(0);
    w.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Alegeti o luna valida in casuta de filtrare din forma ! "));
    w.cmdAction_Click(4);   // the grid is hidden: nothing
    QCOMPARE(mesaj().calls().size(), 1);

    // Deleting with a filter narrowed to one employee deletes the whole month.
    w.cmbLuna->setListIndex(3);
    (*w.txt)(0)->setText(QStringLiteral("A1"));
    filtreaza(w);
    w.cmbLuna->setListIndex(0);
    w.cmdAction_Click(4);
    QCOMPARE(mesaj().last().text, QStringLiteral("Alegeti o luna valida in casuta de filtrare din forma ! "));
    w.cmbLuna->setListIndex(3);
    // A validated work group of the month refuses the deletion, even when the first row is not.
    legatura().Execute(QStringLiteral("INSERT INTO sal_para (T, Luna, Grupa, V) VALUES (3, 'Martie', 'A', 0), (3, 'Martie', 'PROD', 1)"));
    w.cmdAction_Click(4);
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada Validata !!"));
    legatura().Execute(QStringLiteral("DELETE FROM sal_para"));
    w.cmdAction_Click(4);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti sigur ca doriti stergerea salariilor pentru luna Martie ! "));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 3")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 4")).toInt(), 1);
    QVERIFY(w.Grid->isHidden());
    QCOMPARE(focus(), static_cast<QWidget *>(w.cmbLuna));

    w.cmbLuna->setListIndex(4);
    w.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Operatiune executata cu succes"));
    QCOMPARE(apeluri(QStringLiteral("sal_vali")), 1);
    w.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada deja validata ! "));
}

void TestSalariiEcrane::editChecks()
{
    auto &w = fereastra();
    w.cmbLuna->setListIndex(3);
    filtreaza(w);
    ListGridDriver d(*w.Grid);
    const int a1 = int(d.columnAsShown(3).indexOf(QStringLiteral("A1"))) + 1;
    QVERIFY(!w.Grid->editCell(a1, 6, 100));   // read-only until "Modifica Salarii"
    w.cmdAction_Click(1);
    QVERIFY(w.Grid->AllowEdit());
    QCOMPARE(w.Grid->EditMode(), 1);
    QVERIFY(!w.Grid->editCell(a1, 14, 5));    // "Salariu Incadrare" stays read-only
    QVERIFY(w.Grid->editCell(a1, 6, 88));
    QVERIFY(w.Grid->leaveRow());
    QCOMPARE(scalar(QStringLiteral("SELECT OreLucrate FROM sal_sal WHERE Cod = 'A1' AND T = 3")).toDouble(), 88.0);
    QCOMPARE(apeluri(QStringLiteral("sal_modi")), 1);
    QCOMPARE(mediu_->registru.apeluri.last().valori, (QVariantList{QStringLiteral("A1"), 3}));

    // A recomputation that fails takes the row's write back with it, and says why.
    mediu_->registru.refuzata = QStringLiteral("sal_modi");
    QVERIFY(w.Grid->editCell(a1, 6, 77));
    QVERIFY(!w.Grid->leaveRow());
    mediu_->registru.refuzata.clear();
    QCOMPARE(mesaj().last().text, QStringLiteral("Procedura sal_modi a esuat"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Eroare"));
    QCOMPARE(scalar(QStringLiteral("SELECT OreLucrate FROM sal_sal WHERE Cod = 'A1' AND T = 3")).toDouble(), 88.0);

    // A validated month and group: refused, nothing written, no recalculation.
    legatura().Execute(QStringLiteral("INSERT INTO sal_para (T, Luna, Grupa, V) VALUES (3, 'Martie', 'TESA', 1)"));
    QVERIFY(!w.Grid->editCell(a1, 6, 10));
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada validata nu se pot face modificari !"));
    QCOMPARE(apeluri(QStringLiteral("sal_modi")), 2);
    legatura().Execute(QStringLiteral("DELETE FROM sal_para"));

    // Validated by another computer while the row was being typed: refused as it is written.
    QVERIFY(w.Grid->editCell(a1, 6, 10));
    legatura().Execute(QStringLiteral("INSERT INTO sal_para (T, Luna, Grupa, V) VALUES (3, 'Martie', 'TESA', 1)"));
    QVERIFY(!w.Grid->leaveRow());
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada validata nu se pot face modificari !"));
    QCOMPARE(scalar(QStringLiteral("SELECT OreLucrate FROM sal_sal WHERE Cod = 'A1' AND T = 3")).toDouble(), 88.0);
    QCOMPARE(apeluri(QStringLiteral("sal_modi")), 2);
    legatura().Execute(QStringLiteral("DELETE FROM sal_para"));

    // The sick-leave editor writes the row and recomputes it.
    w.Grid->setRow(a1);
    w.cmdAction_Click(2);
    auto *cm = w.editorAbsente();
    QVERIFY(cm);
    QVERIFY(!aMdiAlba::instance().Enabled());
    QVERIFY(cm->Salveaza(3, 150, 50));
    auto absente = legatura().Execute(QStringLiteral("SELECT ZileCM, IndCMF, INDCMS FROM sal_sal WHERE Cod = 'A1' AND T = 3"));
    QVERIFY(!absente->Eof());
    QCOMPARE(absente->Fields(0).Value().toDouble(), 3.0);
    QCOMPARE(absente->Fields(1).Value().toDouble(), 150.0);
    QCOMPARE(absente->Fields(2).Value().toDouble(), 50.0);
    QCOMPARE(apeluri(QStringLiteral("sal_modi")), 3);
    cm->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!w.editorAbsente());
}

// A note of the 1,111 characters the grid takes, of letters 3 bytes long that do not compress,
// is written whole, and a header click on the notes still gives the list.
void TestSalariiEcrane::aNoteAsLongAsTheGridTakes()
{
    auto &w = fereastra();
    w.cmbLuna->setListIndex(3);
    filtreaza(w);
    ListGridDriver d(*w.Grid);
    const int a1 = int(d.columnAsShown(3).indexOf(QStringLiteral("A1"))) + 1;
    w.cmdAction_Click(1);
    QRandomGenerator litere(7);
    QString nota;
    while (nota.size() < 1111)
        nota += QChar(char16_t(0x4E00 + litere.bounded(0x5000)));
    QVERIFY(w.Grid->editCell(a1, 41, nota));
    QVERIFY(w.Grid->leaveRow());
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT Obs FROM sal_sal WHERE Cod = 'A1' AND T = 3")).toString(), nota);
    d.clickHeader(41);
    legatura().deliverCompletions();
    QCOMPARE(d.columnAsShown(3).first(), QStringLiteral("A1"));
}

// The card's and the payroll window's boxes and lists turn dark grey while they have the focus
// and black when they lose it, or when they are disabled under it (the payroll window disables
// its controls while its list is read, and the box with the focus hears no focus loss).
void TestSalariiEcrane::fieldsShowTheFocus()
{
    const auto fond = fixtures::fondCamp;
    const auto focus = fixtures::focusCamp;
    const auto verifica = [&](const QList<QWidget *> &campuri) {
        for (QWidget *camp : campuri) {
            focus(camp, true);
            QVERIFY2(fond(camp) == 0x404040u, qPrintable(camp->objectName()));
            focus(camp, false);
            QVERIFY2(fond(camp) == 0x000000u, qPrintable(camp->objectName()));
        }
    };
    auto &c = platform::forms::instance<Sal_pers>();
    c.Load();
    c.AdaugaProdus();
    QList<QWidget *> campuri{c.txtCodProdus};
    for (auto *t : c.txt->elements())
        campuri << t;
    for (auto *l : c.cmb->elements())
        campuri << l;
    verifica(campuri);
    if (QTest::currentTestFailed())
        return;
    c.Unload();
    auto &w = fereastra();
    campuri = {w.cmbLuna};
    for (auto *t : w.txt->elements())
        campuri << t;
    verifica(campuri);
    if (QTest::currentTestFailed())
        return;
    for (QWidget *camp : {static_cast<QWidget *>(w.cmbLuna), static_cast<QWidget *>((*w.txt)(4))}) {
        focus(camp, true);
        w.DezactiveazaControalele();
        QVERIFY2(fond(camp) == 0x000000u, qPrintable(camp->objectName()));
        w.ActiveazaControalele();
    }
}

void TestSalariiEcrane::cardChecks()
{
    auto &c = platform::forms::instance<Sal_pers>();
    c.Load();
    c.AdaugaProdus();
    QCOMPARE(c.Caption(), QStringLiteral("Date Personale Angajat"));
    QCOMPARE((*c.Data)(0)->Value().date(), QDate(2009, 3, 15));
    QCOMPARE((*c.Data)(3)->Value().date(), QDate(2001, 12, 13));
    QCOMPARE((*c.Data)(4)->Value().date(), QDate(2001, 12, 13));
    // The code box never moves back.
    platform::forms::focusOn(c.txtCodProdus);
    for (int k : {int(vbKey::Left), int(vbKey::Up)}) {
        platform::forms::sendKey(c.txtCodProdus, k);
        QCOMPARE(focus(), static_cast<QWidget *>(c.txtCodProdus));
    }
    platform::forms::sendKey(c.txtCodProdus, vbKey::Tab, platform::forms::ShiftMask);
    QCOMPARE(focus(), static_cast<QWidget *>(c.txtCodProdus));

    struct Caz {
        QString cod;
        bool grupaAleasa;
        double salariu;
        QString mesaj;
        int pagina;
    };
    const Caz cazuri[] = {
        {QStringLiteral("  "), true, 100, QStringLiteral("Codul  este obligatoriu!!"), 0},
        {QStringLiteral("E1"), false, 100, QStringLiteral("Introduceti o valoare corecta!"), 1},
        {QStringLiteral("E1"), true, 0, QStringLiteral("Introduceti o valoare corecta!"), 1},
    };
    for (const Caz &k : cazuri) {
        c.AdaugaProdus();
        c.txtCodProdus->setText(k.cod);
        (*c.txt)(20)->setText(QStringLiteral("TESA"));
        (*c.txt)(20)->setDataChanged(!k.grupaAleasa);
        (*c.txtX)(1)->setValoare(k.salariu);
        c.cmdAccepta_Click();
        QCOMPARE(mesaj().last().text, k.mesaj);
        QCOMPARE(c.paginaAratata(), k.pagina);
        QCOMPARE(c.ModFisa, masterdata::Mod::Nou);
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_pers")).toInt(), 0);
}

void TestSalariiEcrane::cardSaveAndLoad()
{
    auto &c = platform::forms::instance<Sal_pers>();
    c.Load();
    c.AdaugaProdus();
    c.txtCodProdus->setText(QStringLiteral("E7"));
    (*c.txt)(0)->setText(QStringLiteral(" O'Brien "));
    (*c.txt)(13)->setText(QStringLiteral("Brasov"));
    (*c.cmb)(1)->setListIndex(2);
    (*c.opt)(1)->setValue(true);
    c.chk->setValue(1);
    (*c.txtX)(1)->setValoare(3210.5);
    // The work group through the lookup.
    platform::forms::focusOn((*c.txt)(20));
    platform::forms::sendKey((*c.txt)(20), vbKey::Return);
    auto *popup = platform::components::FakeFereastraCautare::last();
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Grupe De Munca"));
    QVERIFY(popup->pickWhere(QStringLiteral("Grupe"), QStringLiteral("PROD")));
    QCOMPARE((*c.txt)(20)->Text(), QStringLiteral("PROD"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmb)(1)));
    mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT Nume, Sex, Inactiv, Invaliditate, Salariu, GrupaMunca, DataAngajarii,"
                                                " Localitate FROM sal_pers WHERE Cod = 'E7'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("O'Brien"));
    QCOMPARE(rs->Fields(1).Value().toInt(), 1);
    QCOMPARE(rs->Fields(2).Value().toInt(), 1);
    QCOMPARE(rs->Fields(3).Value().toInt(), 2);
    QCOMPARE(rs->Fields(4).Value().toDouble(), 3210.5);
    QCOMPARE(rs->Fields(5).Value().toString(), QStringLiteral("PROD"));
    QCOMPARE(rs->Fields(6).Value().toString(), QStringLiteral("2001-12-13"));
    // Yes to another: texts and numbers empty, sex and "Inactiv" kept.
    QCOMPARE((*c.txt)(0)->Text(), QString());
    QCOMPARE((*c.txtX)(1)->Valoare(), 0.0);
    QVERIFY((*c.opt)(1)->Value());
    QCOMPARE(c.chk->Value(), 1);

    // A duplicate code: the error, nothing written, the values kept, focus on the code.
    c.txtCodProdus->setText(QStringLiteral("E7"));
    (*c.txt)(0)->setText(QStringLiteral("Alt"));
    (*c.txt)(20)->setText(QStringLiteral("TESA"));
    (*c.txt)(20)->setDataChanged(false);
    (*c.txtX)(1)->setValoare(1);
    c.cmdAccepta_Click();
    QVERIFY(mesaj().last().text.startsWith(QStringLiteral("Au aparut erori la salvare !!")));
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Alt"));
    QCOMPARE(c.ModFisa, masterdata::Mod::Nou);
    QCOMPARE(focus(), static_cast<QWidget *>(c.txtCodProdus));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_pers")).toInt(), 1);

    // Loading from the list's recordset; a code it lacks is an error and new mode.
    auto lista = legatura().Execute(QStringLiteral("SELECT Cod, Nume, Prenume, Telefon, Localitate, Departament, Functie FROM sal_pers"));
    c.PreiaCampuri(lista, QStringLiteral("E7"));
    QCOMPARE(c.ModFisa, masterdata::Mod::Vizualizare);
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("O'Brien"));
    QVERIFY((*c.opt)(1)->Value());
    QVERIFY(!(*c.txt)(20)->DataChanged());
    QVERIFY(c.txtCodProdus->Locked());

    // A date the row leaves empty: the picker still shows a date, but a change saved without
    // touching it leaves the row's date empty; a date the user sets is written.
    legatura().Execute(QStringLiteral("UPDATE sal_pers SET LaData = NULL, DataC = NULL WHERE Cod = 'E7'"));
    c.PreiaCampuri(lista, QStringLiteral("E7"));
    // "Inactiv" from the keyboard: Alt+T ticks it only while the card is edited, and the focus
    // stays in its field.
    QCOMPARE(c.chk->Value(), 1);
    QTest::keyClick(focus(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(c.chk->Value(), 1);
    c.cmdAction_Click(1);
    QCOMPARE(c.ModFisa, masterdata::Mod::Modificare);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(0)));
    QTest::keyClick(focus(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(c.chk->Value(), 0);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(0)));
    (*c.Data)(4)->setValue(QDate(2020, 5, 6));
    c.cmdAccepta_Click();
    QCOMPARE(scalar(QStringLiteral("SELECT Inactiv FROM sal_pers WHERE Cod = 'E7'")).toInt(), 0);
    QVERIFY(scalar(QStringLiteral("SELECT LaData FROM sal_pers WHERE Cod = 'E7'")).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT DataC FROM sal_pers WHERE Cod = 'E7'")).toString(), QStringLiteral("2020-05-06"));
    QCOMPARE(scalar(QStringLiteral("SELECT DataAngajarii FROM sal_pers WHERE Cod = 'E7'")).toString(),
             QStringLiteral("2001-12-13"));
    c.PreiaCampuri(lista, QStringLiteral("NU"));
    QCOMPARE(mesaj().last().text, QStringLiteral("A aparut o eroare"));
    QCOMPARE(c.ModFisa, masterdata::Mod::Nou);
    legatura().Execute(QStringLiteral("DELETE FROM sal_pers"));
}

void TestSalariiEcrane::dependants()
{
    auto &c = platform::forms::instance<Sal_pers>();
    c.Load();
    c.AdaugaProdus();
    c.txtCodProdus->setText(QStringLiteral("D1"));
    (*c.txtX)(1)->setValoare(1000);
    c.ArataPagina(1);
    ListGridDriver d(*c.Grid);
    auto randNou = [&] {
        QVERIFY(c.Grid->addNewRow());
        QVERIFY(c.Grid->editCell(c.Grid->Row(), 2, QStringLiteral("Copil")));
        QVERIFY(c.Grid->editCell(c.Grid->Row(), 5, QStringLiteral("Copii > 2")));
    };
    // Insert in the grid adds a row, as the keyboard alone does it.
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Inregistrare nesalvata"));
    d.key(vbKey::Insert);
    QCOMPARE(c.Grid->RowCount(), 1);
    QVERIFY(!c.Grid->leaveRow());
    QCOMPARE(c.Grid->RowCount(), 0);
    // No: no row. Yes with the work group never picked: refused, no row.
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Inregistrare nesalvata"));
    randNou();
    QVERIFY(!c.Grid->leaveRow());
    QCOMPARE(c.Grid->RowCount(), 0);
    randNou();
    QVERIFY(!c.Grid->leaveRow());
    QCOMPARE(mesaj().last().text, QStringLiteral("Introduceti o valoare corecta!"));
    QCOMPARE(c.Grid->RowCount(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_pers")).toInt(), 0);

    // Yes on a valid card: the employee, then the dependant; then Accepta changes.
    (*c.txt)(20)->setText(QStringLiteral("TESA"));
    (*c.txt)(20)->setDataChanged(false);
    c.ArataPagina(1);
    randNou();
    QVERIFY(c.Grid->leaveRow());
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Nesalvate"));
    QCOMPARE(c.ModFisa, masterdata::Mod::Modificare);
    QCOMPARE(scalar(QStringLiteral("SELECT Cod || ':' || Calitate FROM sal_intretinere")).toString(),
             QStringLiteral("D1:Copii > 2"));
    QCOMPARE(d.cell(1, 5), QStringLiteral("Copii >2"));
    // The disability degree is stored as a number but shown as its text: it lines up as text.
    QCOMPARE(d.cell(1, 6), QStringLiteral("Fara Handicap"));
    QCOMPARE(c.Grid->view()->model()->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignLeft));
    // A stored dependant goes at once with its row, so Delete asks first: No keeps it.
    const QString dependanti = QStringLiteral("SELECT COUNT(*) FROM sal_intretinere");
    randNou();
    QVERIFY(c.Grid->leaveRow());
    QCOMPARE(scalar(dependanti).toInt(), 2);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Doriti Stergerea"));
    d.key(vbKey::Delete);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Stergerea Inregistrarii ?"));
    QCOMPARE(c.Grid->RowCount(), 2);
    QCOMPARE(scalar(dependanti).toInt(), 2);
    d.key(vbKey::Delete);
    QCOMPARE(c.Grid->RowCount(), 1);
    QCOMPARE(scalar(dependanti).toInt(), 1);
    // Giving up a change (here on page 2) shows the stored employee again, on page 1.
    (*c.txt)(0)->setText(QStringLiteral("Renuntat"));
    mesaj().script(CutieMesaj::Da, QStringLiteral("renuntati"));
    c.cmdRenunta_Click();
    QCOMPARE(c.ModFisa, masterdata::Mod::Vizualizare);
    QCOMPARE((*c.txt)(0)->Text(), QString());
    QCOMPARE(c.lblPaginaNumar->Caption(), QStringLiteral("Pagina 1"));
    QVERIFY(!c.fraInfGenerale->isHidden() && c.fraGruparari->isHidden());
    c.cmdAction_Click(1);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(0)));
    (*c.txt)(0)->setText(QStringLiteral("Nou"));
    c.cmdAccepta_Click();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) || MAX(Nume) FROM sal_pers")).toString(), QStringLiteral("1Nou"));
    QCOMPARE(c.ModFisa, masterdata::Mod::Vizualizare);

    // Deleting the employee from the list takes its dependants.
    c.Unload();
    auto &g = platform::forms::instance<aaGrid>();
    QVERIFY(g.isLoaded());
    QCOMPARE(g.TipGrid, 8);
    g.cmdFiltreaza_Click();
    legatura().deliverCompletions();
    g.Grid->setRow(1);
    g.cmdAction_Click(2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_pers")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sal_intretinere")).toInt(), 0);
}

PLATFORM_APPLICATION_TEST_MAIN(TestSalariiEcrane)
// The employee card's page switch is an arrow to the other page with that page's name under
// it; a click on the arrow shows the page it names.
void TestSalariiEcrane::cardPageSwitch()
{
    auto &c = platform::forms::instance<Sal_pers>();
    c.Load();
    c.AdaugaProdus();
    auto *sageata = c.control<platform::controls::Image>(QStringLiteral("imgPaginaInapoi"));
    QVERIFY(sageata);
    const auto poza = [](const char *cheie) {
        return platform::forms::vizor().ListImages(QString::fromLatin1(cheie)).pixmap(32, 32).toImage();
    };
    QCOMPARE(sageata->Picture().toImage(), poza("paginainainte"));
    QTest::mouseClick(sageata, Qt::LeftButton);
    QCOMPARE(c.paginaAratata(), 1);
    QCOMPARE(c.lblPaginaInapoi->Caption(), QStringLiteral("Pagina 1"));
    QCOMPARE(sageata->Picture().toImage(), poza("paginainapoi"));
    QTest::mouseClick(sageata, Qt::LeftButton);
    QCOMPARE(c.paginaAratata(), 0);
    QCOMPARE(sageata->Picture().toImage(), poza("paginainainte"));

    // PageDown from a field of page 1 gives the keyboard to page 2, and Tab walks its fields.
    QVERIFY(platform::forms::focusOn((*c.txt)(3)));
    platform::forms::sendKey((*c.txt)(3), platform::forms::vbKey::PageDown);
    QCOMPARE(c.paginaAratata(), 1);
    for (int pas = 0; pas < 2; ++pas) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f && c.fraGruparari->isAncestorOf(f));
        platform::forms::sendKey(f, platform::forms::vbKey::Tab);
    }
}

#include "tst_salarii_ecrane.moc"
