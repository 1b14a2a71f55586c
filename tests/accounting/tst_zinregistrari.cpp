// The journal browser on a fixture server: the set-up per mode, the filters (bound values, "/"
// as wildcard, month and day bounds), a journal switch that keeps the rows, the empty result,
// the new-document chooser, the open question, and the delete of the selected notes with their
// lines and centre rows (a validated note refuses the whole delete, here and on the server).
#include "platform/forms/fakes/numaratorpicturi.h"
#include "accounting/buget.h"
#include "accounting/zinregistrari.h"
#include "accounting/znoteconta.h"
#include "platform/controls/afisajsuma.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "accounting/editorlucrubucata.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "server/demo.h"
#include "tests/fixtures/planinterogare.h"
#include "server/executie.h"
#include "server/provisioning.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"
#include "tests/shell/clienttestsupport.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

using platform::components::CutieMesaj;

class TestZInregistrari : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setupPerMode_data();
    void setupPerMode();
    void filters_data();
    void filters();
    void journalSwitchKeepsTheRows();
    void emptyResultHidesTheGrid();
    void headerClickSortsThroughSql();
    void listIsReadInItsOrder_data();
    void headerSortsStreamTheirFirstPage_data();
    void headerSortsStreamTheirFirstPage();
    void priceAndPieceWorkListsStream_data();
    void priceAndPieceWorkListsStream();
    void listIsReadInItsOrder();
    void olderFileGainsTheListIndex();
    void chooserPerJournal();
    void keysMoveTheFocus_data();
    void keysMoveTheFocus();
    void escapeAsksToLeaveFromEveryBox_data();
    void escapeAsksToLeaveFromEveryBox();
    void exitTakesAltE();
    void openAsksForViewOnly();
    void unreadableNoteBringsTheListBack_data();
    void unreadableNoteBringsTheListBack();
    void deleteOneAndSeveral();
    void validatedNoteRefusesTheDelete();
    void serverRefusesAValidatedDelete();
    void demoListsEveryJournal();
    void pieceWorkEditor();
    void priceListRates();
    void waitFrameIsPaintedOnlyWhenTheAnswerIsLate();

private:
    zInregistrari &deschide(int mod);
    void filtreaza(const QString &text = {}, int luna = 0, const QString &deLa = {}, const QString &panaLa = {});
    QStringList coloana(int n);
    int numara(const QString &sql) { return client_->legatura().Execute(sql)->Fields(0).Value().toInt(); }
    void executa(const QString &sql) { client_->legatura().Execute(sql); }
    void puneNotele();
    // The plan of a mode's list over all periods (0) or one month of 2009, in its own order.
    QString planulListei(int mod, int luna)
    {
        accounting::FiltreJurnal filtre;
        filtre.mod = mod;
        filtre.anLucru = 2009;
        filtre.luna = luna;
        const auto q = accounting::construiesteInterogarea(filtre);
        return fixtures::planul(client_->legatura(), q.sql, q.valori);
    }

    std::unique_ptr<clienttest::Client> client_;
};

void TestZInregistrari::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    accounting::inregistreazaEcranele();
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
}

void TestZInregistrari::puneNotele()
{
    executa(QStringLiteral("DELETE FROM yC3"));
    executa(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 0"));
    executa(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
    executa(QStringLiteral(
        "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument, ExplicatieDoc, TipValuta,"
        " RataCurs, Validat) VALUES"
        " ('C1', 'JC', '1', '2009-03-05', 'Alfa*RO1', 'ROL', 1, 0),"
        " ('C2', 'JC', '2', '2009-03-20', 'Beta Alfa*RO2', 'ROL', 1, 0),"
        " ('C3', 'JC', '3', '2009-04-05', 'Alfa', 'EUR', 4.5, 0),"
        " ('C4', 'JC', '4', '2010-01-15', 'Gama', 'ROL', 1, 0),"
        " ('V1', 'JV', '1', '2009-03-06', 'Client', 'ROL', 1, 0),"
        " ('O1', 'OD', '1', '2009-03-31', 'Inchidere', 'ROL', 1, 0)"));
    executa(QStringLiteral("INSERT INTO zContaLinii_I (Document, Crt, Cont, TitluCont, Debit, Credit) VALUES"
                           " ('C1', 1, '371', 'Marfuri', 10, 0), ('C1', 2, '401', 'Furnizori', 0, 10),"
                           " ('C2', 1, '628', 'Servicii', 5, 0), ('C3', 1, '628', 'Servicii', 5, 0)"));
    executa(QStringLiteral("INSERT INTO yC3 (Document, Ec, Cont) VALUES ('C1', 153, '371'), ('C2', 153, '628')"));
    executa(QStringLiteral("INSERT INTO YCR (Document, CrtD, Crt, CodC, Valoare, Tip) VALUES"
                           " ('C1', 1, 1, 'A', 6, 0), ('C1', 1, 2, 'B', 4, 0), ('C2', 1, 1, 'A', 5, 0)"));
    // C3 is validated with its line: a validated note's lines are kept as it is.
    executa(QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 1 WHERE IdDocument = 'C3'"));
}

void TestZInregistrari::init()
{
    client_->mesaj().clear();
    puneNotele();
}

void TestZInregistrari::cleanupTestCase()
{
    auto &f = platform::forms::instance<zInregistrari>();
    if (f.isLoaded())
        f.Unload();
    platform::os::setScreenMetricsOverride(std::nullopt);
    client_.reset();
}

zInregistrari &TestZInregistrari::deschide(int mod)
{
    auto &f = platform::forms::instance<zInregistrari>();
    if (f.isLoaded())
        f.Unload();
    aMdiAlba::instance().CeAsincron = 0;
    ModulSubrutine::Sesiune().AnLucru = 2009;
    f.TipGrid = mod;
    f.Load();
    return f;
}

void TestZInregistrari::filtreaza(const QString &text, int luna, const QString &deLa, const QString &panaLa)
{
    auto &f = platform::forms::instance<zInregistrari>();
    f.txt->setText(text);
    (*f.cmb)(3)->setListIndex(luna);
    (*f.cmb)(1)->setText(deLa);
    (*f.cmb)(2)->setText(panaLa);
    f.cmdFiltreaza_Click();
    client_->legatura().deliverCompletions();
}

QStringList TestZInregistrari::coloana(int n)
{
    QStringList out;
    auto &f = platform::forms::instance<zInregistrari>();
    if (!f.Grid->isVisibleTo(f.host()))
        return out;
    for (int r = 1; r <= f.Grid->RowCount(); ++r)
        out << f.Grid->ValueAt(r, n).toString();
    return out;
}

void TestZInregistrari::setupPerMode_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("familie");   // the family combo's text, empty when hidden
    QTest::addColumn<bool>("cursValutar");
    QTest::addColumn<QString>("eticheta");  // over the month combo

    QTest::newRow("1") << 1 << "Facturi Furnizori" << "JC" << false << "Luna";
    QTest::newRow("2") << 2 << "Facturi Clienti" << "JV" << false << "Luna";
    QTest::newRow("3") << 3 << "Note Contabile" << "OD" << false << "Luna";
    QTest::newRow("4") << 4 << "Liste Preturi" << "" << true << "Valabila pana in luna:";
    QTest::newRow("5") << 5 << "Plata In Acord" << "" << false << "Luna";
}

void TestZInregistrari::setupPerMode()
{
    QFETCH(int, mod);
    QFETCH(QString, caption);
    QFETCH(QString, familie);
    QFETCH(bool, cursValutar);
    QFETCH(QString, eticheta);

    zInregistrari &f = deschide(mod);
    QCOMPARE(f.Caption(), caption);
    QCOMPARE((*f.cmb)(4)->isVisibleTo(f.host()), !familie.isEmpty());
    if (!familie.isEmpty())
        QCOMPARE((*f.cmb)(4)->Text(), familie);
    QCOMPARE((*f.cmdAction)(4)->isVisibleTo(f.host()), cursValutar);
    QCOMPARE((*f.Label1)(4)->Caption(), eticheta);
    QCOMPARE((*f.cmb)(3)->Text(), QStringLiteral("Toate Perioadele"));
    QCOMPARE((*f.cmb)(1)->ListCount(), 32);
    QCOMPARE((*f.cmb)(1)->List(5), QStringLiteral("05"));
    // No query at load: the first "Ok" lists.
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    QCOMPARE(aMdiAlba::instance().CeAsincron, 0);
}

void TestZInregistrari::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("luna");
    QTest::addColumn<QString>("deLa");
    QTest::addColumn<QString>("panaLa");
    QTest::addColumn<QStringList>("chei");

    QTest::newRow("blanks: all, every period") << "  " << 0 << "" << "" << QStringList{"C1", "C2", "C3", "C4"};
    QTest::newRow("Alfa only the whole field") << "Alfa" << 0 << "" << "" << QStringList{"C3"};
    QTest::newRow("/Alfa/ anywhere") << "/Alfa/" << 0 << "" << "" << QStringList{"C1", "C2", "C3"};
    QTest::newRow("a month of the year") << "" << 3 << "" << "" << QStringList{"C1", "C2"};
    QTest::newRow("13: the next year") << "" << 13 << "" << "" << QStringList{"C4"};
    QTest::newRow("days alone, any month") << "" << 0 << "05" << "05" << QStringList{"C1", "C3"};
    QTest::newRow("days within a month") << "" << 3 << "10" << "" << QStringList{"C2"};
    QTest::newRow("a quote is only a value") << "x' OR '1'='1" << 0 << "" << "" << QStringList{};
}

void TestZInregistrari::filters()
{
    QFETCH(QString, text);
    QFETCH(int, luna);
    QFETCH(QString, deLa);
    QFETCH(QString, panaLa);
    QFETCH(QStringList, chei);

    deschide(1);
    filtreaza(text, luna, deLa, panaLa);
    QCOMPARE(coloana(3), chei);
    QCOMPARE(client_->mesaj().calls().size(), 0);
    QVERIFY(!platform::forms::instance<zInregistrari>().lista()->Source().contains(QStringLiteral("Alfa")));
}

void TestZInregistrari::journalSwitchKeepsTheRows()
{
    zInregistrari &f = deschide(1);
    filtreaza();
    QCOMPARE(coloana(3).size(), 4);
    (*f.cmb)(4)->setListIndex(0);   // "JV"
    QCOMPARE(f.TipGrid, 2);
    QCOMPARE(f.Caption(), QStringLiteral("Facturi Clienti"));
    QCOMPARE(coloana(3).size(), 4);
    QCOMPARE(f.Grid->Columns(5).Caption(), QStringLiteral("Denumire Furnizor"));
    filtreaza();
    QCOMPARE(coloana(3), QStringList{"V1"});
    QCOMPARE(f.Grid->Columns(5).Caption(), QStringLiteral("Denumire Client"));
    QCOMPARE(f.Grid->Columns(5).Width(), std::round((15360 - 4550) * 54 / 100.0));
}

void TestZInregistrari::emptyResultHidesTheGrid()
{
    zInregistrari &f = deschide(3);
    filtreaza(QStringLiteral("nimic"));
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    QVERIFY(clienttest::ramaneCentrata(f.frmAsteapta, f.host()));
}

// A header click asks SQL again in the column's order (ascending, descending, ascending) with
// the filters of the list shown, also after a journal switch that kept the rows.
void TestZInregistrari::headerClickSortsThroughSql()
{
    zInregistrari &f = deschide(1);
    filtreaza(QString(), 3);
    QCOMPARE(coloana(3), (QStringList{"C1", "C2"}));
    const auto clic = [&](int c) {
        Q_EMIT f.Grid->ColumnHeaderClick(c);
        client_->legatura().deliverCompletions();
        return coloana(3);
    };
    QCOMPARE(clic(5), (QStringList{"C1", "C2"}));   // "Alfa*RO1" < "Beta Alfa*RO2"
    QCOMPARE(f.Grid->Columns(5).SortOrder(), 1);
    QCOMPARE(clic(5), (QStringList{"C2", "C1"}));
    QCOMPARE(f.Grid->Columns(5).SortOrder(), -1);
    QVERIFY(f.Grid->SortedBySource());
    (*f.cmb)(4)->setListIndex(0);   // "JV": the JC rows stay, and so does their statement
    QCOMPARE(clic(5), (QStringList{"C1", "C2"}));
    QCOMPARE(f.Grid->Columns(5).Caption(), QStringLiteral("Denumire Furnizor"));
    QCOMPARE(f.Grid->SortKeys().Count(), 1);
}

// A header click's order on each column of a journal comes from an index within the journal:
// ascending sorts nothing, descending at most the ties of one value as they come, so the first
// page never waits for the journal's notes to be sorted. The price lists and the piece-work
// records alike; the piece-work list's product is the joined order's, read product by product,
// so either way it sorts at most one product's records (by their key) as they come.
void TestZInregistrari::headerSortsStreamTheirFirstPage_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<int>("ordine");
    const int coloane[][2] = {{accounting::TipInregistrari::JC, 8},
                              {accounting::TipInregistrari::ListePreturi, 4},
                              {accounting::TipInregistrari::Acord, 7}};
    for (const auto &[mod, numar] : coloane)
        for (int coloana = 1; coloana <= numar; ++coloana)
            for (int ordine : {1, -1})
                QTest::addRow("mode %d, column %d %s", mod, coloana, ordine > 0 ? "ascending" : "descending")
                    << mod << coloana << ordine;
}

void TestZInregistrari::headerSortsStreamTheirFirstPage()
{
    QFETCH(int, mod);
    QFETCH(int, coloana);
    QFETCH(int, ordine);
    accounting::FiltreJurnal filtre;
    filtre.mod = mod;
    filtre.anLucru = 2009;
    filtre.coloanaSortare = coloana;
    filtre.ordineSortare = ordine;
    const auto q = accounting::construiesteInterogarea(filtre);
    const QString plan = fixtures::planul(client_->legatura(), q.sql, q.valori);
    const bool produsulComenzii = mod == accounting::TipInregistrari::Acord && coloana == 3;
    QVERIFY2(produsulComenzii ? !fixtures::sorteazaTot(plan) : fixtures::sortareaCurge(plan, ordine), qPrintable(plan));
}

// The price lists and the piece-work records come in their order from an index too: the price
// lists sort nothing; the piece-work list, ordered by date then by the joined order's product,
// sorts at most one day's records as they come, never every record before the first.
void TestZInregistrari::priceAndPieceWorkListsStream_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<int>("luna");
    for (int mod : {accounting::TipInregistrari::ListePreturi, accounting::TipInregistrari::Acord}) {
        QTest::addRow("mode %d, all periods", mod) << mod << 0;
        QTest::addRow("mode %d, one month", mod) << mod << 3;
    }
}

void TestZInregistrari::priceAndPieceWorkListsStream()
{
    QFETCH(int, mod);
    QFETCH(int, luna);
    const QString plan = planulListei(mod, luna);
    if (mod == accounting::TipInregistrari::ListePreturi)
        QVERIFY2(fixtures::nuSorteaza(plan), qPrintable(plan));
    else
        QVERIFY2(!fixtures::sorteazaTot(plan), qPrintable(plan));
}

// The journal's list comes in its order straight from an index (the plan sorts nothing, so the
// first rows never wait for a day's or a month's notes to be sorted), and its rows are those
// of the order asked over the whole table: by date, then document number, equal ones by their
// key.
void TestZInregistrari::listIsReadInItsOrder_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<int>("luna");
    for (int mod : {1, 2, 3}) {
        QTest::addRow("journal %d, all periods", mod) << mod << 0;
        QTest::addRow("journal %d, one month", mod) << mod << 3;
    }
}

void TestZInregistrari::listIsReadInItsOrder()
{
    QFETCH(int, mod);
    QFETCH(int, luna);
    // Entered out of key order: equal dates and numbers, a number missing, numbers as text.
    executa(QStringLiteral(
        "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument, DataDocument, ExplicatieDoc, TipValuta,"
        " RataCurs) VALUES"
        " ('T3', 'JC', '7', '2009-03-10', 'x', 'ROL', 1), ('T1', 'JC', '7', '2009-03-10', 'x', 'ROL', 1),"
        " ('T2', 'JC', '5', '2009-03-10', 'x', 'ROL', 1), ('T5', 'JC', '10', '2009-03-10', 'x', 'ROL', 1),"
        " ('T4', 'JC', NULL, '2009-03-10', 'x', 'ROL', 1), ('T6', 'JC', '7', '2009-03-02', 'x', 'ROL', 1),"
        " ('T9', 'JV', '2', '2009-03-06', 'x', 'ROL', 1), ('T8', 'JV', '2', '2009-03-06', 'x', 'ROL', 1),"
        " ('T7', 'OD', '1', '2009-03-31', 'x', 'ROL', 1), ('T0', 'OD', '1', '2009-01-31', 'x', 'ROL', 1)"));

    const bool pePostgres = client_->legatura().motor() == platform::db::Motor::PostgreSQL;
    // PostgreSQL weighs an incremental sort over the date index against the index that gives the
    // whole order by the table's statistics, which autovacuum may or may not have gathered on
    // these few rows yet: priced out, the plan shows a sort only where no index gives the order.
    if (pePostgres)
        executa(QStringLiteral("SET enable_incremental_sort = off"));
    const QString plan = planulListei(mod, luna);
    if (pePostgres)
        executa(QStringLiteral("RESET enable_incremental_sort"));
    QVERIFY2(fixtures::nuSorteaza(plan), qPrintable(plan));

    // Rows equal in date and number follow their key on either engine (the order of entry would
    // be SQLite's rowid, which PostgreSQL does not keep).
    QString toate = pePostgres ? QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE Jurnal = ?")
                               : QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari NOT INDEXED WHERE Jurnal = ?");
    QVariantList valori{accounting::codJurnal(mod)};
    if (luna) {
        toate += QStringLiteral(" AND DataDocument >= ? AND DataDocument < ?");
        valori << QStringLiteral("2009-03-01") << QStringLiteral("2009-04-01");
    }
    toate += QStringLiteral(" ORDER BY DataDocument, NumarDocument, IdDocument");
    QStringList asteptate;
    for (auto rs = client_->legatura().Execute(toate, valori); !rs->Eof(); rs->MoveNext())
        asteptate << rs->Fields(0).Value().toString();
    QVERIFY(asteptate.size() >= 2);

    deschide(mod);
    filtreaza(QString(), luna);
    QCOMPARE(coloana(3), asteptate);
}

// A company-year file of the version before the list's index gains it when the server updates
// the folder.
void TestZInregistrari::olderFileGainsTheListIndex()
{
    fixtures::ServerDeTest folder;
    const QString index = QStringLiteral("zConta_CapInregistrari_Ordine");
    {
        server::ConexiuneFisier f(folder.caleSocietate());
        server::executa(f.db(), QStringLiteral("DROP INDEX zConta_CapInregistrari_Ordine"));
        server::puneVersiuneSchema(f.db(), 10);
        QVERIFY(!server::indexExista(f.db(), index));
    }
    server::actualizeazaSocietatile(folder.dir());
    server::ConexiuneFisier f(folder.caleSocietate());
    QVERIFY(server::indexExista(f.db(), index));
    QCOMPARE(server::versiuneSchema(f.db()), server::VersiuneSchemaSocietate);
}

void TestZInregistrari::chooserPerJournal()
{
    for (int mod : {1, 3}) {
        zInregistrari &f = deschide(mod);
        f.cmdAction_Click(0);
        QVERIFY(f.frmTip->isVisibleTo(f.host()));
        QCOMPARE(f.cmdFActura->Caption().remove(u'&'), mod == 3 ? QStringLiteral("Nota ") : QStringLiteral("Factura"));
        QVERIFY(!(*f.cmdAction)(0)->isEnabled());
        int esc = platform::forms::vbKey::Escape;
        Q_EMIT f.cmdFActura->KeyDown(esc, 0);
        QVERIFY(!f.frmTip->isVisibleTo(f.host()));
        QVERIFY((*f.cmdAction)(0)->isEnabled());
        QVERIFY(f.cmdFiltreaza->isEnabled());
    }
}

// The keys on the filters, the five buttons and the chooser's two: Tab moves as Right arrow (back
// on the chooser), with or without Shift, and as Enter in the filters; Left goes back; Up, and
// Left on the first button, go to the list or to the first filter; any other key leaves the focus
// where it is. Only the list takes Shift+Tab back, to the first filter.
void TestZInregistrari::keysMoveTheFocus_data()
{
    using namespace platform::forms;
    QTest::addColumn<int>("mod");
    QTest::addColumn<bool>("lista");
    QTest::addColumn<QString>("buton");
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("focus");
    struct Rand {
        const char *nume;
        int mod;
        bool lista;
        const char *buton;
        int tasta, shift;
        const char *focus;
    };
    const Rand randuri[] = {
        {"0 Right", 1, false, "cmdAction0", vbKey::Right, 0, "cmdAction1"},
        {"0 Tab", 1, false, "cmdAction0", vbKey::Tab, 0, "cmdAction1"},
        {"0 Shift+Tab", 1, false, "cmdAction0", vbKey::Tab, ShiftMask, "cmdAction1"},
        {"1 Shift+Tab", 1, false, "cmdAction1", vbKey::Tab, ShiftMask, "cmdAction2"},
        {"2 Tab, journal", 1, false, "cmdAction2", vbKey::Tab, 0, "cmdAction3"},
        {"2 Shift+Tab, journal", 1, false, "cmdAction2", vbKey::Tab, ShiftMask, "cmdAction3"},
        {"2 Right, price lists", 4, false, "cmdAction2", vbKey::Right, 0, "cmdAction4"},
        {"2 Shift+Tab, price lists", 4, false, "cmdAction2", vbKey::Tab, ShiftMask, "cmdAction4"},
        {"4 Tab", 4, false, "cmdAction4", vbKey::Tab, 0, "cmdAction3"},
        {"4 Shift+Tab", 4, false, "cmdAction4", vbKey::Tab, ShiftMask, "cmdAction3"},
        {"3 Tab", 1, false, "cmdAction3", vbKey::Tab, 0, "cmb1"},
        {"3 Shift+Tab", 1, false, "cmdAction3", vbKey::Tab, ShiftMask, "cmb1"},
        {"3 Left, journal", 1, false, "cmdAction3", vbKey::Left, 0, "cmdAction2"},
        {"3 Left, price lists", 4, false, "cmdAction3", vbKey::Left, 0, "cmdAction4"},
        {"4 Left", 4, false, "cmdAction4", vbKey::Left, 0, "cmdAction2"},
        {"1 Left", 1, false, "cmdAction1", vbKey::Left, 0, "cmdAction0"},
        {"0 Left, no list", 1, false, "cmdAction0", vbKey::Left, 0, "cmb1"},
        {"0 Left, list", 1, true, "cmdAction0", vbKey::Left, 0, "Grid"},
        {"2 Up, list", 1, true, "cmdAction2", vbKey::Up, 0, "Grid"},
        {"1 Down swallowed", 1, false, "cmdAction1", vbKey::Down, 0, "cmdAction1"},
        {"chooser note Right", 1, false, "cmdFActura", vbKey::Right, 0, "cmdREtur"},
        {"chooser note Tab", 1, false, "cmdFActura", vbKey::Tab, 0, "cmdREtur"},
        {"chooser note Shift+Tab", 3, false, "cmdFActura", vbKey::Tab, ShiftMask, "cmdREtur"},
        {"chooser reversal Left", 1, false, "cmdREtur", vbKey::Left, 0, "cmdFActura"},
        {"chooser reversal Tab", 3, false, "cmdREtur", vbKey::Tab, 0, "cmdFActura"},
        {"chooser reversal Shift+Tab", 1, false, "cmdREtur", vbKey::Tab, ShiftMask, "cmdFActura"},
        {"cmb1 Tab", 1, false, "cmb1", vbKey::Tab, 0, "cmb2"},
        {"cmb1 Shift+Tab", 1, false, "cmb1", vbKey::Tab, ShiftMask, "cmb2"},
        {"cmb2 Enter", 1, false, "cmb2", vbKey::Return, 0, "cmb3"},
        {"cmb2 Shift+Tab", 1, true, "cmb2", vbKey::Tab, ShiftMask, "cmb3"},
        {"cmb3 Right", 1, false, "cmb3", vbKey::Right, 0, "txt"},
        {"cmb3 Shift+Tab", 1, false, "cmb3", vbKey::Tab, ShiftMask, "txt"},
        {"cmb2 Left", 1, false, "cmb2", vbKey::Left, 0, "cmb1"},
        {"cmb4 Tab, no list", 1, false, "cmb4", vbKey::Tab, 0, "cmdAction0"},
        {"cmb4 Shift+Tab, no list", 2, false, "cmb4", vbKey::Tab, ShiftMask, "cmdAction0"},
        {"cmb4 Shift+Tab, list", 1, true, "cmb4", vbKey::Tab, ShiftMask, "Grid"},
        {"cmb4 Left", 1, false, "cmb4", vbKey::Left, 0, "cmdFiltreaza"},
        {"txt Tab", 1, false, "txt", vbKey::Tab, 0, "cmdFiltreaza"},
        {"txt Shift+Tab", 1, false, "txt", vbKey::Tab, ShiftMask, "cmdFiltreaza"},
        {"txt Enter", 3, false, "txt", vbKey::Return, 0, "cmdFiltreaza"},
        {"txt Right", 1, false, "txt", vbKey::Right, 0, "cmdFiltreaza"},
        {"txt Left", 1, false, "txt", vbKey::Left, 0, "cmb3"},
        {"cmdFiltreaza Tab", 1, false, "cmdFiltreaza", vbKey::Tab, 0, "cmb4"},
        {"cmdFiltreaza Shift+Tab", 1, false, "cmdFiltreaza", vbKey::Tab, ShiftMask, "cmb4"},
        {"cmdFiltreaza Left", 1, false, "cmdFiltreaza", vbKey::Left, 0, "txt"},
        {"Grid Tab", 1, true, "Grid", vbKey::Tab, 0, "cmdAction0"},
        {"Grid Shift+Tab", 1, true, "Grid", vbKey::Tab, ShiftMask, "cmb1"},
    };
    for (const Rand &r : randuri)
        QTest::newRow(r.nume) << r.mod << r.lista << QString::fromLatin1(r.buton) << r.tasta << r.shift
                              << QString::fromLatin1(r.focus);
}

void TestZInregistrari::keysMoveTheFocus()
{
    QFETCH(int, mod);
    QFETCH(bool, lista);
    QFETCH(QString, buton);
    QFETCH(int, tasta);
    QFETCH(int, shift);
    QFETCH(QString, focus);
    zInregistrari &f = deschide(mod);
    if (lista) {
        filtreaza();
        QVERIFY(f.Grid->isVisibleTo(f.host()));
    }
    if (buton == QLatin1String("cmdFActura") || buton == QLatin1String("cmdREtur")) {
        f.cmdAction_Click(0);
        QVERIFY(f.frmTip->isVisibleTo(f.host()));
    }
    auto control = [&f](const QString &nume) -> QWidget * {
        if (nume.startsWith(QLatin1String("cmdAction")))
            return (*f.cmdAction)(nume.back().digitValue());
        if (nume == QLatin1String("cmdFActura"))
            return f.cmdFActura;
        if (nume == QLatin1String("cmdREtur"))
            return f.cmdREtur;
        if (nume.startsWith(QLatin1String("cmb")))
            return (*f.cmb)(nume.back().digitValue());
        if (nume == QLatin1String("txt"))
            return f.txt;
        if (nume == QLatin1String("cmdFiltreaza"))
            return f.cmdFiltreaza;
        return f.Grid;
    };
    QWidget *pornire = control(buton);
    pornire->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == pornire || pornire->isAncestorOf(QApplication::focusWidget()));
    platform::forms::sendKey(QApplication::focusWidget(), tasta, shift);
    QWidget *acum = QApplication::focusWidget();
    QWidget *asteptat = control(focus);
    QVERIFY2(acum == asteptat || asteptat->isAncestorOf(acum),
             qPrintable(QStringLiteral("focus on %1").arg(acum ? acum->objectName() : QStringLiteral("nothing"))));
}

// Escape from a filter, a button or the list asks to leave, as in every other list window: No
// stays, Yes goes back to the menu.
void TestZInregistrari::escapeAsksToLeaveFromEveryBox_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("caseta");
    for (int mod : {1, 4}) {
        const QByteArray m = mod == 4 ? "price lists, " : "supplier invoices, ";
        QTest::newRow(m + "month list") << mod << QStringLiteral("cmb1");
        QTest::newRow(m + "text filter") << mod << QStringLiteral("txt");
        QTest::newRow(m + "filter button") << mod << QStringLiteral("cmdFiltreaza");
        QTest::newRow(m + "new document") << mod << QStringLiteral("cmdAction0");
        QTest::newRow(m + "list") << mod << QStringLiteral("Grid");
    }
}

void TestZInregistrari::escapeAsksToLeaveFromEveryBox()
{
    QFETCH(int, mod);
    QFETCH(QString, caseta);
    zInregistrari &f = deschide(mod);
    filtreaza();
    QWidget *w = caseta == QLatin1String("cmb1")           ? static_cast<QWidget *>((*f.cmb)(1))
                 : caseta == QLatin1String("txt")          ? static_cast<QWidget *>(f.txt.data())
                 : caseta == QLatin1String("cmdFiltreaza") ? static_cast<QWidget *>(f.cmdFiltreaza.data())
                 : caseta == QLatin1String("cmdAction0")   ? static_cast<QWidget *>((*f.cmdAction)(0))
                                                           : static_cast<QWidget *>(f.Grid.data());
    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("Parasiti aceasta forma ?"));
    platform::forms::sendKey(w, platform::forms::vbKey::Escape);
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Iesire"));
    QVERIFY(f.isLoaded() && f.Visible());
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Parasiti aceasta forma ?"));
    platform::forms::sendKey(w, platform::forms::vbKey::Escape);
    QVERIFY(!f.isLoaded());
}

// Alt+E leaves the browser for the menu, as the exit of the document and treasury browsers
// ("  Iesire" took Alt+I here).
void TestZInregistrari::exitTakesAltE()
{
    zInregistrari &f = deschide(1);
    filtreaza();
    f.Grid->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.host(), Qt::Key_I, Qt::AltModifier);
    QVERIFY(f.isLoaded());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.host(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!f.isLoaded());
}

void TestZInregistrari::openAsksForViewOnly()
{
    zInregistrari &f = deschide(1);
    filtreaza();
    client_->mesaj().script(CutieMesaj::Da);
    f.DeschideDocumentul();
    const auto intrebare = client_->mesaj().calls().value(0);
    QCOMPARE(intrebare.text, QStringLiteral("Doriti doar vizualizarea documentului?"));
    QCOMPARE(intrebare.title, QStringLiteral("Vizualizare NC"));
    QCOMPARE(intrebare.buttons, 4);
    QVERIFY(f.isLoaded());
}

// A note deleted, or left without lines, after the list was read: the note window says so and
// closes, and the browser it hid comes back on screen with the rows it showed.
void TestZInregistrari::unreadableNoteBringsTheListBack_data()
{
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("sterge");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("header deleted") << "C1" << "DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'C1'"
                                    << "Acest document a fost sters!!";
    QTest::newRow("no lines") << "C4" << QString() << "Acest document nu contine linii!!";
}

void TestZInregistrari::unreadableNoteBringsTheListBack()
{
    QFETCH(QString, cheie);
    QFETCH(QString, sterge);
    QFETCH(QString, mesaj);
    zInregistrari &f = deschide(1);
    filtreaza();
    const QStringList randuri = coloana(3);
    const int rand = randuri.indexOf(cheie) + 1;
    QVERIFY(rand > 0);
    if (!sterge.isEmpty())
        executa(sterge);
    f.Grid->selectRows({rand});
    client_->mesaj().script(CutieMesaj::Nu);   // not only a preview: open it
    f.DeschideDocumentul();
    QCOMPARE(client_->mesaj().last().text, mesaj);
    QVERIFY(!platform::forms::instance<zNoteConta>().isLoaded());
    QVERIFY(f.isLoaded());
    QVERIFY(f.Visible());
    QCOMPARE(coloana(3), randuri);
    // And it lists again: a filter that finds nothing empties it.
    filtreaza(QStringLiteral("nimic"));
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
}

void TestZInregistrari::deleteOneAndSeveral()
{
    zInregistrari &f = deschide(1);
    filtreaza(QString(), 3);
    QCOMPARE(coloana(3), (QStringList{"C1", "C2"}));

    // One row, answered No: nothing goes.
    f.Grid->selectRows({1});
    client_->mesaj().script(CutieMesaj::Nu);
    f.StergeDocumentele();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Doriti sa stergeti documentului selectat? "));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari")), 6);

    // Both: one statement takes the headers with their lines and centre rows.
    f.Grid->selectRows({1, 2});
    client_->mesaj().script(CutieMesaj::Da);
    f.StergeDocumentele();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Doriti sa stergeti documentelor selectate? "));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("STERGERE DOCUMENTE"));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari WHERE IdDocument IN ('C1','C2')")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zContaLinii_I WHERE Document IN ('C1','C2')")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM YCR")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM yC3")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zContaLinii_I")), 1);
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
}

void TestZInregistrari::validatedNoteRefusesTheDelete()
{
    zInregistrari &f = deschide(1);
    filtreaza();
    f.Grid->selectRows({1, 3});   // C1 and the validated C3
    f.StergeDocumentele();
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Document validat stergere imposibila! "));
    QCOMPARE(client_->mesaj().last().icon, 48);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zConta_CapInregistrari")), 6);
    QVERIFY(f.Grid->isVisibleTo(f.host()));
}

// A note validated after the list was read stays, whoever sends the delete.
void TestZInregistrari::serverRefusesAValidatedDelete()
{
    bool refuzat = false;
    try {
        executa(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'C3'"));
    } catch (const platform::Eroare &e) {
        refuzat = e.Descriere.contains(QStringLiteral("Document validat"));
    }
    QVERIFY(refuzat);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM zContaLinii_I WHERE Document = 'C3'")), 1);
}

// The demo as a new user finds it: each journal and the price lists list rows.
void TestZInregistrari::demoListsEveryJournal()
{
    QTemporaryDir dir;
    const int an = 2009;
    const server::DemoCreat creat = server::createDemo(dir.path(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.path()).arg(an));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    auto &sesiune = ModulSubrutine::Sesiune();
    const auto vechi = std::make_pair(sesiune.IdUtilizator, sesiune.IdSocietate);
    sesiune.IdUtilizator = creat.IdUtilizator;
    sesiune.IdSocietate = creat.IdSocietate;
    const auto inapoi = qScopeGuard([&] {
        auto &f = platform::forms::instance<zInregistrari>();
        if (f.isLoaded())
            f.Unload();
        sesiune.IdUtilizator = vechi.first;
        sesiune.IdSocietate = vechi.second;
        clienttest::conecteaza(client_->server().dir(), QStringLiteral("PC1"));
        client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });

    for (int mod : {1, 2, 3, 4, 5}) {
        deschide(mod);
        filtreaza();
        QVERIFY2(!coloana(1).isEmpty(), qPrintable(QString::number(mod)));
    }
    // The budgets window lists the demo centre's twelve months with their figures.
    platform::forms::instance<zInregistrari>().Unload();
    auto &buget = platform::forms::instance<Buget>();
    buget.Load();
    buget.cmdAction_Click(0);
    aMdiAlba::instance().Legatura().deliverCompletions();
    QVERIFY(buget.jBuget->isVisibleTo(buget.host()));
    QCOMPARE(buget.ListaBugete()->RecordCount(), 12L);
    QVERIFY((*buget.lblTotal)(1)->Valoare() > 0);
    buget.Unload();
    // A stored note of the demo opens in the note window with its lines and centre rows.
    deschide(1);
    filtreaza();
    auto &f = platform::forms::instance<zInregistrari>();
    const int rand = coloana(3).indexOf(QStringLiteral("NOTA CONTABILA 2")) + 1;
    QVERIFY(rand > 0);
    f.Grid->selectRows({rand});
    client_->mesaj().script(CutieMesaj::Nu);
    f.DeschideDocumentul();
    auto &nota = platform::forms::instance<zNoteConta>();
    QVERIFY(nota.isLoaded());
    QCOMPARE(nota.LiniiConta->Linii()->NumarElemente(), 2);
    QCOMPARE(nota.RanduriCentre->NumarElemente(), 1);
    nota.Unload();
    QCOMPARE(client_->mesaj().calls().size(), 1);
}

void TestZInregistrari::pieceWorkEditor()
{
    using accounting::EditorLucruBucata;
    executa(QStringLiteral("DELETE FROM sal_acord"));
    executa(QStringLiteral("INSERT INTO PC (ID, cod) VALUES (7, 'CP 7') ON CONFLICT DO NOTHING"));
    zInregistrari &f = deschide(5);
    f.cmdAction_Click(0);
    auto *editor = qobject_cast<EditorLucruBucata *>(f.TeArzi.data());
    QVERIFY(editor);
    QVERIFY(!aMdiAlba::instance().Enabled());
    EditorLucruBucata::Inregistrare r{QDate(2009, 3, 2), QStringLiteral("7"), QStringLiteral("TAIERE"), 0,
                                     QStringLiteral("10")};
    QVERIFY(!editor->Salveaza(r));   // no quantity
    r.cantitate = 12.5;
    // An order that does not exist: the list would never show the record again.
    r.comanda = QStringLiteral("8");
    QVERIFY(!editor->Salveaza(r));
    QCOMPARE(editor->mesaj(), QStringLiteral("Comanda de productie inexistenta!"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM sal_acord")), 0);
    r.comanda = QStringLiteral("7");
    QVERIFY(editor->Salveaza(r));
    const QString cheie = editor->cheie();
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.TeArzi);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM sal_acord WHERE Cant = 12.5 AND Marca = '10'")), 1);

    // Opened from the list: the stored record, changed in place; validated, only shown.
    filtreaza();
    QCOMPARE(coloana(1), QStringList{cheie});
    f.Grid->selectRows({1});
    f.DeschideDocumentul();
    editor = qobject_cast<EditorLucruBucata *>(f.TeArzi.data());
    QVERIFY(editor);
    QCOMPARE(editor->txtCantitate->text(), QStringLiteral("12.5"));
    r.cantitate = 20;
    QVERIFY(editor->Salveaza(r));
    QCOMPARE(editor->cheie(), cheie);
    editor->Iesire_();
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    executa(QStringLiteral("UPDATE sal_acord SET V = 1"));
    filtreaza();
    f.Grid->selectRows({1});
    f.DeschideDocumentul();
    editor = qobject_cast<EditorLucruBucata *>(f.TeArzi.data());
    QVERIFY(editor->doarCitire());
    QVERIFY(!editor->Salveaza(r));
    editor->Iesire_();
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM sal_acord WHERE Cant = 20")), 1);

    // An order typed in another case is stored as the orders write it.
    executa(QStringLiteral("INSERT INTO PC (ID, cod) VALUES ('OP 9', 'CP 9') ON CONFLICT DO NOTHING"));
    f.cmdAction_Click(0);
    editor = qobject_cast<EditorLucruBucata *>(f.TeArzi.data());
    QVERIFY(editor);
    r.comanda = QStringLiteral("op 9");
    r.cantitate = 3;
    QVERIFY(editor->Salveaza(r));
    editor->Iesire_();
    QCOMPARE(client_->legatura()
                 .Execute(QStringLiteral("SELECT Comanda FROM sal_acord WHERE Cant = 3"))
                 ->Fields(0)
                 .Value()
                 .toString(),
             QStringLiteral("OP 9"));
}

void TestZInregistrari::priceListRates()
{
    executa(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.9), ('USD', 4.1)"
                           " ON CONFLICT (Valuta) DO UPDATE SET Curs = excluded.Curs"));
    zInregistrari &f = deschide(4);
    f.cmdAction_Click(4);
    QVERIFY(f.frmC && f.frmC->isVisibleTo(f.host()));
    QVERIFY(!(*f.cmdAction)(0)->isEnabled());
    // Across the middle of the screen, its exit button with the exit picture of the others.
    QCOMPARE(f.frmC->Left() + f.frmC->Width() / 2, platform::os::screenWidthTwips() / 2);
    QVERIFY(!f.cmdC->Picture().isNull());
    // Titled as the table names its columns, on either engine.
    QCOMPARE(f.GridEX1->Columns().Count(), 2);
    QCOMPARE(f.GridEX1->Columns(1).Caption(), QStringLiteral("Valuta"));
    QCOMPARE(f.GridEX1->Columns(2).Caption(), QStringLiteral("Curs"));
    auto rs = f.GridEX1->DataSource();
    QStringList valute;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        valute << rs->Fields(0).Value().toString();
    QCOMPARE(valute, (QStringList{"EUR", "USD"}));
    // A rate edited reaches LpVal when the row is written.
    rs->MoveFirst();
    rs->Fields(1).setValue(5.05);
    rs->Update();
    QCOMPARE(client_->legatura().Execute(QStringLiteral("SELECT Curs FROM LpVal WHERE Valuta = 'EUR'"))->Fields(0).Value().toDouble(),
             5.05);
    int k = platform::forms::vbKey::Escape;
    f.GridEX1->raiseKeyDown(k, 0);
    QVERIFY(!f.frmC->isVisibleTo(f.host()));
    QVERIFY((*f.cmdAction)(0)->isEnabled());
    // Its "Iesire" takes Alt+I.
    f.cmdAction_Click(4);
    QVERIFY(f.frmC->isVisibleTo(f.host()));
    f.GridEX1->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.host(), Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(!f.frmC->isVisibleTo(f.host()));
}

// The wait frame of a list whose answer comes at once is never painted, only to be painted over
// by the rows; kept waiting, the user sees it (and it is shown at once either way).
void TestZInregistrari::waitFrameIsPaintedOnlyWhenTheAnswerIsLate()
{
    zInregistrari &f = deschide(accounting::TipInregistrari::JC);
    f.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.host()));
    const platform::forms::fakes::NumaratorPicturi picturi(f.frmAsteapta);

    f.cmdFiltreaza_Click();
    QVERIFY(f.frmAsteapta->isVisibleTo(f.host()));
    QCoreApplication::processEvents();
    client_->legatura().deliverCompletions();
    QCoreApplication::processEvents();
    QCOMPARE(picturi.picturi(), 0);

    f.cmdFiltreaza_Click();
    QTRY_VERIFY_WITH_TIMEOUT(picturi.picturi() > 0, 2000);
    client_->legatura().deliverCompletions();
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
}

PLATFORM_APPLICATION_TEST_MAIN(TestZInregistrari)
#include "tst_zinregistrari.moc"
