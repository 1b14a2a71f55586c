// The treasury window on a fixture server: its modes and family combo, the list's filters and
// columns, the panel's labels and the rate check, the checks before the allocation, the popup's
// source and its outcomes, stored documents, deleting corrections and transferring forecasts.
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/components/editorajustari.h"
#include "platform/components/editordecontaridiverse.h"
#include "platform/components/listaalocari.h"
#include "platform/components/selectorcotatie.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/os/screen.h"
#include "shell/cautare.h"
#include "tests/shell/clienttestsupport.h"
#include "treasury/pic.h"

#include <QSqlQuery>

#include "platform/forms/forma.h"
#include "shell/ecrane.h"

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
namespace vbKey = platform::forms::vbKey;

// Stands for the journal browser, which lives in another library: the treasury reaches it by
// name only.
class JurnalDeTest : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(int TipGrid MEMBER TipGrid)
public:
    JurnalDeTest() : Forma(QStringLiteral("zInregistrari")) {}
    int TipGrid = 0;
};

class TestPic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void modes_data();
    void modes();
    void refusedFamilyPickHidesTheList();
    void listFilters_data();
    void listFilters();
    void columnWidthsFollowTheGrid();
    void panelLabelsAndCurrency();
    void focusColours();
    void opensWithItsFirstBoxInTheFocusColour_data();
    void opensWithItsFirstBoxInTheFocusColour();
    void lookupKeysAndPicks();
    void ratePicker();
    void rateCheck_data();
    void rateCheck();
    void badInputRefusedInOrder_data();
    void badInputRefusedInOrder();
    void popupSourceAndOutcomes();
    void secondDocumentInTheSamePanel();
    void storedDocuments();
    void validatedDocumentKeysReachTheButtons();
    void correctionEditorOpensAndClosing_data();
    void correctionEditorOpensAndClosing();
    void otherPaymentsEditorOpens_data();
    void otherPaymentsEditorOpens();
    void otherPaymentsViewOpensTheRow_data();
    void otherPaymentsViewOpensTheRow();
    void journalFamiliesOpenTheJournalBrowser_data();
    void journalFamiliesOpenTheJournalBrowser();
    void headerClickSortsThroughSql();
    void correctionDeletionRefusals_data();
    void correctionDeletionRefusals();
    void forecastTransfer();
    void panelKeepsItsDocumentThroughListOperations_data();
    void panelKeepsItsDocumentThroughListOperations();

private:
    static Pic &pic() { return platform::forms::instance<Pic>(); }
    Pic &deschide(int mod, QDate dataLucru = QDate(2009, 3, 10))
    {
        if (pic().isLoaded())
            pic().Unload();
        aMdiAlba::instance().CeAsincron = 0;
        aMdiAlba::instance().setEnabled(true);
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().DataLucru = dataLucru;
        ModulSubrutine::Context() = ContextDocument{};
        pic().setTipGrid(mod);
        pic().Load();
        return pic();
    }
    void filtreaza(const QString &denumire = {}, int luna = 0, const QString &de = {}, const QString &pina = {})
    {
        Pic &f = pic();
        (*f.txt)(0)->setText(denumire);
        (*f.cmb)(2)->setListIndex(luna);
        (*f.cmb)(0)->setText(de);
        (*f.cmb)(1)->setText(pina);
        f.cmdFiltreaza_Click();
        client_->legatura().deliverCompletions();
    }
    QStringList coloana(int n)
    {
        QStringList out;
        Pic &f = pic();
        if (!f.gridVizibil())
            return out;
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            out << f.Grid->ValueAt(r, n).toString();
        return out;
    }
    bool selecteaza(int n, const QString &valoare)
    {
        Pic &f = pic();
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            if (f.Grid->ValueAt(r, n).toString() == valoare) {
                f.Grid->setRow(r);
                return true;
            }
        return false;
    }
    // A panel filled as after the lookups' picks.
    void completeaza(Pic &f, const QString &tert = QStringLiteral("F1"))
    {
        f.cmdAction_Click(0);
        umple(f, tert, QStringLiteral("OP 1"));
    }
    // The panel's boxes, as the user fills them for one document.
    void umple(Pic &f, const QString &tert, const QString &numar)
    {
        (*f.dtaP)(0)->setValue(QDate(2009, 3, 5));
        (*f.txtPI)(0)->setText(numar);
        const auto pune = [](platform::controls::TextBox *t, const QString &cod, const QString &text) {
            t->setTag(cod);
            t->setText(text);
            t->setDataChanged(false);
        };
        pune((*f.txtPI)(1), QStringLiteral("1"), QStringLiteral("Casieria"));
        pune((*f.txtPI)(2), tert, QStringLiteral("Furnizorul"));
        pune((*f.txtPI)(3), QStringLiteral("1"), QStringLiteral("Agentul"));
        (*f.txtXPI)(1)->setValoare(100);
        (*f.txtXPI)(2)->setValoare(100);
    }
    // A stored document's cash desk and agent, which the fixture's rows lack, as picked.
    static void puneCasaSiAgentul(Pic &f)
    {
        (*f.txtPI)(1)->setTag(QStringLiteral("1"));
        (*f.txtPI)(1)->setText(QStringLiteral("Casa"));
        (*f.txtPI)(3)->setTag(QStringLiteral("1"));
        (*f.txtPI)(3)->setText(QStringLiteral("Agent"));
        for (int i = 0; i < 4; ++i)
            (*f.txtPI)(i)->setDataChanged(false);
    }
    void executa(const QString &sql, const QVariantList &v = {}) { client_->legatura().Execute(sql, v); }
    int numara(const QString &sql) { return client_->legatura().Execute(sql)->Fields(0).Value().toInt(); }
    void puneValidarea(const QVariant &data)
    {
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        q.prepare(QStringLiteral("UPDATE Societati SET Plati = ?, Incasari = ? WHERE ID = ?"));
        q.addBindValue(data);
        q.addBindValue(data);
        q.addBindValue(client_->server().IdSocietate);
        QVERIFY(q.exec());
    }

    std::unique_ptr<clienttest::Client> client_;
};

void TestPic::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    treasury::inregistreazaEcranele();
    FakeFereastraCautare::installInFactory();
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
    executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare TVA]) VALUES ('FA1', 59, 1, '2009-01-10', 'F1', 100, 19)"));
    executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare Taxe], [Valoare TVA], [Tip Valuta], [Curs Valutar]) VALUES"
                           " ('FEC1', 77, 1, '2009-01-12', 'C1', 450, 0, 0, 'EUR', 4.5)"));
    const QString plata = QStringLiteral(
        "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Valoare, DenumireTert, Tert, TipValuta, CursValutar,"
        " DataPreviziune, ValIni, ValutaIni, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const struct {
        const char *cheie, *numar, *data;
        int ec;
        QVariant denumire;
        double valoare;
        const char *valuta;
        double curs;
        int validat;
    } randuri[] = {
        {"P1", "N1", "2009-03-02", 101, "AB", 100, "ROL", 1, 0},
        {"P2", "N2", "2009-03-12", 102, "ABC", 450, "EUR", 4.5, 0},
        {"P3", "N3", "2009-03-20", 103, QVariant(), 10, "ROL", 1, 0},
        {"P4", "N4", "2009-03-21", 104, "XAB", 10, "ROL", 1, 1},
        {"P5", "N5", "2010-01-10", 101, "AB", 10, "ROL", 1, 0},
        {"P6", "N6", "2009-03-03", 106, "AB", 10, "ROL", 1, 0},
        {"P7", "N7", "2009-03-04", 121, "AB", 10, "ROL", 1, 0},
        {"P8", "N8", "2009-03-05", 102, "AB", 450, "EUR", 4.5, 1},
    };
    for (const auto &r : randuri)
        executa(plata, {r.cheie, r.numar, r.data, r.ec, r.valoare, r.denumire, QStringLiteral("F1"), r.valuta, r.curs,
                        r.data, r.valoare / r.curs, r.valuta, r.validat});
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-01-05', 4.46)"));
}

void TestPic::init()
{
    client_->mesaj().clear();
    puneValidarea(QVariant());
}

void TestPic::cleanup()
{
    if (pic().isLoaded())
        pic().Unload();
    executa(QStringLiteral("DELETE FROM Lockup"));
    executa(QStringLiteral("DELETE FROM Drepturi WHERE Permis = 0"));
}

void TestPic::cleanupTestCase()
{
    FakeFereastraCautare::uninstallFromFactory();
    platform::os::setScreenMetricsOverride(std::nullopt);
    client_.reset();
}

void TestPic::modes_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QDate>("dataLucru");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("familie");   // "" when the combo is hidden
    QTest::addColumn<bool>("tipDocument");
    QTest::addColumn<bool>("transfera");
    QTest::addColumn<int>("luna");
    QTest::newRow("136") << 2 << QDate(2009, 3, 10) << "Plati Furnizori" << "Plati" << true << false << 3;
    QTest::newRow("162") << 5 << QDate(2009, 3, 10) << "Corectii Furnizori" << "" << false << false << 3;
    QTest::newRow("135, January after the year") << 1 << QDate(2010, 1, 5) << "Previziuni Plati Furnizor"
                                                  << "Prev. Plati" << true << true << 13;
    QTest::newRow("732") << 8 << QDate(2009, 7, 1) << "Alte Incasari" << "Alte Incasari" << true << false << 7;
}

void TestPic::modes()
{
    QFETCH(int, mod);
    QFETCH(QDate, dataLucru);
    QFETCH(QString, titlu);
    QFETCH(QString, familie);
    QFETCH(bool, tipDocument);
    QFETCH(bool, transfera);
    QFETCH(int, luna);
    Pic &f = deschide(mod, dataLucru);
    QCOMPARE(f.Caption(), titlu);
    QCOMPARE((*f.cmb)(4)->isVisibleTo(f.host()), !familie.isEmpty());
    QCOMPARE((*f.y)(10)->isVisibleTo(f.host()), !familie.isEmpty());
    if (!familie.isEmpty())
        QCOMPARE((*f.cmb)(4)->Text(), familie);
    QCOMPARE((*f.cmb)(3)->isVisibleTo(f.host()), tipDocument);
    QCOMPARE((*f.y)(26)->isVisibleTo(f.host()), tipDocument);
    QCOMPARE((*f.cmdAction)(3)->isVisibleTo(f.host()), transfera);
    QCOMPARE((*f.cmb)(2)->ListIndex(), luna);
    QVERIFY(!f.gridVizibil());
    // Every caption whole on one line.
    QList<const platform::controls::Label *> etichete{f.lblData.data()};
    for (const auto *l : f.y->elements())
        etichete << l;
    for (const auto *l : etichete)
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
                     l->fontMetrics().height() <= l->contentsRect().height(),
                 qPrintable(l->text()));
}

// A refused pick keeps the mode, shows its entry again and hides the list; an allowed one
// switches the mode in place, filters kept.
void TestPic::refusedFamilyPickHidesTheList()
{
    executa(QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis) VALUES (?, ?, '145', 'B', 0)"),
            {client_->server().IdUtilizator, client_->server().IdSocietate});
    Pic &f = deschide(2);
    filtreaza(QStringLiteral("AB/"));
    QVERIFY(f.gridVizibil());
    (*f.cmb)(4)->setText(QStringLiteral("Incasari"));
    QCOMPARE(f.TipGrid(), 2);
    QCOMPARE((*f.cmb)(4)->Text(), QStringLiteral("Plati"));
    QVERIFY(!f.gridVizibil());
    QCOMPARE(client_->mesaj().calls().size(), 1);
    (*f.cmb)(4)->setText(QStringLiteral("Prev. Plati"));
    QCOMPARE(f.TipGrid(), 1);
    QCOMPARE(f.Caption(), QStringLiteral("Previziuni Plati Furnizor"));
    QCOMPARE((*f.txt)(0)->Text(), QStringLiteral("AB/"));
}

void TestPic::listFilters_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("denumire");
    QTest::addColumn<int>("luna");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("pina");
    QTest::addColumn<QStringList>("chei");
    QTest::newRow("blank: every named row of the period") << 2 << "  " << 3 << "" << "" << QStringList{"P1", "P8", "P2", "P4"};
    QTest::newRow("exact name") << 2 << "AB" << 3 << "" << "" << QStringList{"P1", "P8"};
    QTest::newRow("name starting so") << 2 << "AB/" << 3 << "" << "" << QStringList{"P1", "P8", "P2"};
    QTest::newRow("every period") << 2 << "AB" << 0 << "" << "" << QStringList{"P1", "P8", "P5"};
    QTest::newRow("the next year") << 2 << "" << 13 << "" << "" << QStringList{"P5"};
    QTest::newRow("days") << 2 << "" << 3 << "05" << "12" << QStringList{"P8", "P2"};
    QTest::newRow("days inverted") << 2 << "" << 3 << "10" << "05" << QStringList{};
    QTest::newRow("forecasts with instalments") << 1 << "" << 3 << "" << "" << QStringList{"P6", "P7"};
}

void TestPic::listFilters()
{
    QFETCH(int, mod);
    QFETCH(QString, denumire);
    QFETCH(int, luna);
    QFETCH(QString, de);
    QFETCH(QString, pina);
    QFETCH(QStringList, chei);
    Pic &f = deschide(mod);
    filtreaza(denumire, luna, de, pina);
    QCOMPARE(coloana(9), chei);
    if (chei.isEmpty()) {
        QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.txt)(0)));
        QVERIFY(client_->mesaj().calls().isEmpty());
    }
    if (mod == 1)
        QCOMPARE(coloana(7), (QStringList{"Cash", "RATE"}));
}

void TestPic::columnWidthsFollowTheGrid()
{
    Pic &f = deschide(2);
    filtreaza();
    QCOMPARE(f.Grid->Width(), 15360.0);
    QCOMPARE(f.Grid->Columns(4).Width(), 4086.0);
    QCOMPARE(f.Grid->Columns(5).Width(), 2167.0);
    QCOMPARE(f.Grid->Columns(4).Caption(), QStringLiteral("Denumire Furnzizor"));
    QVERIFY(!f.Grid->Columns(9).Visible());
    // A header click sorts by that column alone, then the other way (the rows come with the
    // completion of the statement asked again in that order).
    Q_EMIT f.Grid->ColumnHeaderClick(2);
    client_->legatura().deliverCompletions();
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 1);
    Q_EMIT f.Grid->ColumnHeaderClick(2);
    client_->legatura().deliverCompletions();
    QCOMPARE(f.Grid->Columns(2).SortOrder(), -1);
    QCOMPARE(f.Grid->ValueAt(1, 2).toString(), QStringLiteral("N8"));
}

void TestPic::panelLabelsAndCurrency()
{
    Pic &f = deschide(4);
    f.cmdAction_Click(0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    QCOMPARE((*f.lblP)(3)->Caption(), QStringLiteral("Caserie"));
    (*f.txtPI)(1)->setText(QStringLiteral("x"));
    (*f.cmbP)(0)->setListIndex(1);
    QCOMPARE((*f.lblP)(3)->Caption(), QStringLiteral("Banca"));
    QVERIFY((*f.txtPI)(1)->Text().isEmpty());
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    QCOMPARE((*f.lblP)(7)->Caption(), QStringLiteral("Curs EUR la data incasarii:"));
    QCOMPARE((*f.lblP)(8)->Caption(), QStringLiteral("Valoare in EUR"));
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 0.0);
    QCOMPARE((*f.txtXPI)(0)->Valoare(), 1.0);
    QCOMPARE((*f.txtXPI)(0)->text(), QStringLiteral("1.0000 Lei"));   // the rate says its unit
    QCOMPARE((*f.txtXPI)(2)->Valoare(), 1.0);
    QCOMPARE((*f.cmbP)(2)->Text(), QStringLiteral("EUR"));
    QVERIFY((*f.txtXPI)(0)->isVisibleTo(f.host()));
    (*f.cmbP)(1)->setText(QStringLiteral("ROL"));
    QVERIFY(!(*f.txtXPI)(0)->isVisibleTo(f.host()));
    QVERIFY(!(*f.lblP)(7)->isVisibleTo(f.host()));
    // Cleared for the next document, cash and lei are chosen again.
    f.GolesteCampurile();
    QCOMPARE((*f.cmbP)(0)->Text(), QStringLiteral("Numerar"));
    QCOMPARE((*f.cmbP)(1)->Text(), QStringLiteral("ROL"));
}

// Each box and list of the panel is dark grey while it has the focus and black again once the
// keys move it on.
// Opened, the window's first filter ("De La") has the focus in the focus colour, as by Tab.
void TestPic::opensWithItsFirstBoxInTheFocusColour_data()
{
    QTest::addColumn<int>("mod");
    QTest::newRow("payments list") << 2;
    QTest::newRow("receipts panel") << 4;
    QTest::newRow("corrections") << 5;
}

void TestPic::opensWithItsFirstBoxInTheFocusColour()
{
    QFETCH(int, mod);
    Pic &f = deschide(mod);
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    QTRY_VERIFY((*f.cmb)(0)->hasFocus());
    QCOMPARE((*f.cmb)(0)->BackColor(), 0x404040u);
    QCOMPARE((*f.cmb)(1)->BackColor(), 0u);
}

void TestPic::focusColours()
{
    using platform::forms::focusOn;
    using platform::forms::sendKey;
    Pic &f = deschide(4);
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    f.cmdAction_Click(0);
    (*f.cmbP)(1)->setText(QStringLiteral("ROL"));
    QVERIFY(focusOn((*f.txtPI)(3)));
    // The agent box, its list of currencies, the value and the initial currency, by Enter.
    QWidget *drum[] = {(*f.txtPI)(3), (*f.cmbP)(1), (*f.txtXPI)(1), (*f.cmbP)(2)};
    for (QWidget *w : drum) {
        QTRY_VERIFY2(w->hasFocus(), qPrintable(w->objectName()));
        if (auto *c = qobject_cast<platform::controls::ComboBox *>(w))
            QCOMPARE(c->BackColor(), 0x404040u);
        if (auto *t = qobject_cast<platform::controls::TextBox *>(w))
            QCOMPARE(t->BackColor(), 0x404040u);
        sendKey(w, vbKey::Return);
    }
    QTRY_VERIFY((*f.txtXPI)(2)->hasFocus());
    QCOMPARE((*f.txtPI)(3)->BackColor(), 0u);
    QCOMPARE((*f.cmbP)(1)->BackColor(), 0u);
    QCOMPARE((*f.cmbP)(2)->BackColor(), 0u);
}

// Enter in an emptied partner box moves on; a typed one opens the suppliers' lookup with the
// typed text as a bound pattern; a pick fills partner and agent, confirmed.
void TestPic::lookupKeysAndPicks()
{
    Pic &f = deschide(2);
    f.cmdAction_Click(0);
    const int inainte = FakeFereastraCautare::created();
    int k = vbKey::Return;
    f.txtPI_KeyDown(2, k, 0);
    QCOMPARE(FakeFereastraCautare::created(), inainte);
    (*f.txtPI)(2)->setText(QStringLiteral("La/"));
    k = vbKey::Return;
    f.txtPI_KeyDown(2, k, 0);
    QCOMPARE(FakeFereastraCautare::created(), inainte + 1);
    const auto o = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(o.numeLista, QStringLiteral("Furnizori Plati"));
    QCOMPARE(o.valori, QVariantList{QStringLiteral("La%")});
    FakeFereastraCautare::last()->escape();
    shell::ramuraCautare(QStringLiteral("Furnizori Plati"))(
        shell::RandAles{QStringLiteral("Furnizori Plati"), QString(),
                        QStringList{"1", "F1", "Lacta", "RO1", "2", "Marin"}, &f});
    QCOMPARE((*f.txtPI)(2)->Tag(), QStringLiteral("F1"));
    QCOMPARE((*f.txtPI)(2)->Text(), QStringLiteral("Lacta"));
    QCOMPARE((*f.txtPI)(3)->Tag(), QStringLiteral("2"));
    QCOMPARE((*f.txtPI)(3)->Text(), QStringLiteral("Marin"));
    QVERIFY(!(*f.txtPI)(2)->DataChanged());
    QVERIFY(!(*f.txtPI)(3)->DataChanged());
    // The bank's box was emptied by the instrument: its Enter asks for a pick.
    k = vbKey::Return;
    f.txtPI_KeyDown(1, k, 0);
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Casierii"));
    FakeFereastraCautare::last()->escape();
}

// V in the rate box opens the picker on the invoice currency and the panel's date; its rate
// lands in the rate box, and its closing gives the main window back.
void TestPic::ratePicker()
{
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-03-01', 4.2), ('2009-03-09', 4.3)"));
    Pic &f = deschide(2);
    completeaza(f);
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*f.txtXPI)(0)->SetFocus();
    int k = vbKey::A + ('V' - 'A');
    f.txtXPI_KeyDown(0, k, 0);
    QCOMPARE(k, 0);
    auto *picker = qobject_cast<platform::components::SelectorCotatie *>(aMdiAlba::instance().curS.get());
    QVERIFY(picker);
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(picker->cotatii().size(), 3);
    QCOMPARE(picker->cotatii().at(picker->randAles()).first, QDate(2009, 3, 1));   // the last rate on or before 5 March
    picker->accepta();
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE((*f.txtXPI)(0)->Valoare(), 4.2);
    executa(QStringLiteral("DELETE FROM [Curs Valutar] WHERE Data >= '2009-03-01'"));
}

void TestPic::rateCheck_data()
{
    QTest::addColumn<double>("curs");
    QTest::addColumn<bool>("intreaba");
    QTest::newRow("4.41 over 4 + 10%") << 4.41 << true;
    QTest::newRow("4.4") << 4.4 << false;
}

void TestPic::rateCheck()
{
    QFETCH(double, curs);
    QFETCH(bool, intreaba);
    Pic &f = deschide(4);
    f.cmdAction_Click(0);
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*f.txtXPI)(0)->setValoare(curs);
    client_->mesaj().script(CutieMesaj::Nu);
    int k = vbKey::Return;
    f.txtXPI_KeyDown(0, k, 0);
    QCOMPARE(client_->mesaj().calls().size(), intreaba ? 1 : 0);
    if (intreaba)
        QCOMPARE(client_->mesaj().last().text,
                 QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\r\n"
                                "Sunteri de acord cu acest lucru ?"));
    client_->mesaj().clear();
}

void TestPic::badInputRefusedInOrder_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("titlu");
    QTest::newRow("validation day") << "data" << "Data documentului introdus nu poate fi mai mica decit data ultimei "
                                                "validari \r\nData ultimei validari : 05/03/2009\r\nData document "
                                                "introdus : 05/03/2009\r\nAlegeti alta data !"
                                    << "DATA GRESITA";
    QTest::newRow("number") << "numar" << "Introduceti un numar de document!!" << "Nr. document gresit";
    QTest::newRow("typed partner") << "tert" << "Introduceti un tert corect!!" << "Date Gresite";
    QTest::newRow("rate 0.009") << "curs" << "Introduceti un curs valutar corect!!" << "Date Gresite";
    QTest::newRow("initial value 0") << "initiala" << "Introduceti o valoare  corecta!!" << "Date Gresite";
}

void TestPic::badInputRefusedInOrder()
{
    QFETCH(QString, caz);
    QFETCH(QString, text);
    QFETCH(QString, titlu);
    Pic &f = deschide(2);
    completeaza(f);
    // Every later check would fail too: the first one in order speaks.
    if (caz == QLatin1String("data"))
        puneValidarea(QStringLiteral("2009-03-05"));
    if (caz == QLatin1String("numar") || caz == QLatin1String("data"))
        (*f.txtPI)(0)->setText(QStringLiteral("  "));
    if (caz != QLatin1String("curs") && caz != QLatin1String("initiala"))
        (*f.txtPI)(2)->setText(QStringLiteral("typed"));
    (*f.txtXPI)(0)->setValoare(caz == QLatin1String("curs") ? 0.009 : 1);
    (*f.txtXPI)(2)->setValoare(0);
    f.cmdPI_Click(0);
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().text, text);
    QCOMPARE(client_->mesaj().last().title, titlu);
    QCOMPARE(client_->mesaj().last().icon, 48);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    QCOMPARE(FakeFereastraCautare::last() ? FakeFereastraCautare::last()->openings().size() : 0, 0);
    if (caz == QLatin1String("data")) {
        // The day after passes this check.
        (*f.dtaP)(0)->setValue(QDate(2009, 3, 6));
        client_->mesaj().clear();
        f.cmdPI_Click(0);
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti un numar de document!!"));
    }
}

// The popup's source per family and currency; Escape gives the lock back and keeps the
// panel; "Accepta" saves, and "Introduceti si alte documente ?" keeps or closes the panel.
void TestPic::popupSourceAndOutcomes()
{
    Pic &f = deschide(2);
    completeaza(f);
    f.cmdPI_Click(0);
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    const auto o = popup->openings().last();
    QCOMPARE(o.numeLista, QStringLiteral("Alocare Plata Furnizor"));
    QVERIFY(o.sql.contains(QStringLiteral("repRetSup")));
    QCOMPARE(o.valori.mid(0, 2), (QVariantList{"F1", 2009}));
    QVERIFY(!o.alocari);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 1);
    QVERIFY(!aMdiAlba::instance().Enabled());
    popup->escape();
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    QCOMPARE((*f.txtPI)(0)->Text(), QStringLiteral("OP 1"));

    // Again, allocated and accepted: saved, lock gone; Yes keeps the panel open and empty.
    f.cmdPI_Click(0);
    popup = FakeFereastraCautare::last();
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Introduceti si alte documente ?"));
    popup->allocate({{QStringLiteral("FA1"), 60}});
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti si alte documente ?"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM PlatiDefalcate WHERE NrDocumentPlata = 'PLATA 03051'")), 2);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    QVERIFY((*f.txtPI)(0)->Text().isEmpty());
    QVERIFY(aMdiAlba::instance().Enabled());

    // The same number for the same partner and day: refused, the panel stays.
    completeaza(f);
    f.cmdPI_Click(0);
    client_->mesaj().clear();
    FakeFereastraCautare::last()->allocate({});
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Numarul documentului trebuie sa fie unic pentru acelasi tert in aceeasi zi!"));
    QVERIFY(f.frmPI->isVisibleTo(f.host()));

    // A receipt in euro reads the client's invoices in that currency; No closes panel and list.
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'PLATA 03051'"));
    Pic &g = deschide(4);
    filtreaza();
    completeaza(g, QStringLiteral("C1"));
    (*g.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*g.txtXPI)(0)->setValoare(4.5);
    (*g.txtXPI)(1)->setValoare(100);
    (*g.txtXPI)(2)->setValoare(100);
    g.cmdPI_Click(0);
    const auto e = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(e.numeLista, QStringLiteral("Alocare Incasare Client"));
    QVERIFY(e.sql.contains(QStringLiteral("IncasariValuta")));
    QCOMPARE(e.valori.last().toString(), QStringLiteral("EUR"));
    QCOMPARE(e.valuta, QStringLiteral("EUR"));
    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("Introduceti si alte documente ?"));
    FakeFereastraCautare::last()->allocate({{QStringLiteral("FEC1"), 100}});
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapIncasari WHERE Valoare = 450")), 1);
    QVERIFY(!g.frmPI->isVisibleTo(g.host()));
    QVERIFY(!g.gridVizibil());
    executa(QStringLiteral("DELETE FROM CapIncasari"));
}

// Yes to "Introduceti si alte documente ?" keeps the panel for the next document: empty, the
// date focused, and that document is stored as one of its own.
void TestPic::secondDocumentInTheSamePanel()
{
    Pic &f = deschide(2);
    f.cmdAction_Click(0);
    for (const QString &numar : {QStringLiteral("OP 21"), QStringLiteral("OP 22")}) {
        umple(f, QStringLiteral("F1"), numar);
        f.cmdPI_Click(0);
        client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Introduceti si alte documente ?"));
        FakeFereastraCautare::last()->allocate({});
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti si alte documente ?"));
        QVERIFY(aMdiAlba::instance().Enabled());
        QVERIFY(f.frmPI->isVisibleTo(f.host()));
        QVERIFY((*f.txtPI)(0)->Text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*f.dtaP)(0)));
    }
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE DocumentTert IN ('OP 21', 'OP 22')")), 2);
    executa(QStringLiteral("DELETE FROM CapPlati WHERE DocumentTert IN ('OP 21', 'OP 22')"));
}

void TestPic::storedDocuments()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 0);
    // A validated payment in euro: view only, "Salveaza " only closes.
    QVERIFY(selecteaza(9, QStringLiteral("P8")));
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat. Modificare imposibila!"));
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 100.0);   // 450 at 4.5
    QVERIFY((*f.txtPI)(0)->Locked());
    // A validated payment in lei: its allocations may change.
    QVERIFY(selecteaza(9, QStringLiteral("P4")));
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Acest document este validat. Este posibila doar modificarea repartitiilor!"));
    QVERIFY(f.doarRepartitii());
    // A stored payment without rows offers one "NEREPARTIZAT" row of its value.
    QVERIFY(selecteaza(9, QStringLiteral("P1")));
    f.ModificaDocumentul();
    QVERIFY(!f.doarVizualizare());
    QCOMPARE((*f.cmbP)(0)->Text(), QStringLiteral("Numerar"));
    puneCasaSiAgentul(f);
    f.cmdPI_Click(0);
    const auto o = FakeFereastraCautare::last()->openings().last();
    QVERIFY(o.alocari);
    QCOMPARE(o.alocari->NumarElemente(), 1);
    QCOMPARE(o.alocari->Element(1)->NrDocumentAlocat, QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(o.alocari->Element(1)->SumaAlocata, 100.0);
    FakeFereastraCautare::last()->escape();
    // An instalment forecast shows "Rata"; a row deleted meanwhile says so.
    Pic &g = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P7")));
    g.ModificaDocumentul();
    QCOMPARE((*g.cmbP)(0)->Text(), QStringLiteral("Rata"));
    QCOMPARE(aMdiAlba::instance().IaECPI(), qint16(121));
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    executa(QStringLiteral("UPDATE CapPlati SET Document = 'P6X' WHERE Document = 'P6'"));
    g.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document a fost sters!!"));
    executa(QStringLiteral("UPDATE CapPlati SET Document = 'P6' WHERE Document = 'P6X'"));
}

// "Introduce Nou" in supplier corrections opens the corrections editor over the disabled main
// window; its closing enables it again and drops the list.
// A validated payment opens with the focus on its date, not left in the list behind the panel;
// from there Enter leads through the locked fields to "Salveaza ", and Tab on to "Renunta".
void TestPic::validatedDocumentKeysReachTheButtons()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 0);
    QVERIFY(selecteaza(9, QStringLiteral("P8")));
    f.Grid->SetFocus();
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat. Modificare imposibila!"));
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.dtaP)(0)));
    const QDate data = (*f.dtaP)(0)->Value().date();
    QTest::keyClick((*f.dtaP)(0), Qt::Key_Up);   // locked: the date stays
    QCOMPARE((*f.dtaP)(0)->Value().date(), data);
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Valoarea cursului este cu 10% mai mare"));
    for (int pas = 0; pas < 20 && f.ActiveControl() != (*f.cmdPI)(0); ++pas)
        QTest::keyClick(f.ActiveControl(), Qt::Key_Return);
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.cmdPI)(0)));
    QTest::keyClick(f.ActiveControl(), Qt::Key_Tab);
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.cmdPI)(1)));
    QTest::keyClick(f.ActiveControl(), Qt::Key_Return);
    QVERIFY(!f.frmPI->isVisibleTo(f.host()));
}

void TestPic::correctionEditorOpensAndClosing_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<QString>("familie");
    QTest::newRow("suppliers") << 5 << "F1" << "Plati";
    QTest::newRow("clients") << 6 << "C1" << "Incasari";
}

void TestPic::correctionEditorOpensAndClosing()
{
    QFETCH(int, mod);
    QFETCH(QString, tert);
    QFETCH(QString, familie);
    Pic &f = deschide(mod);
    f.cmdAction_Click(0);
    platform::components::EditorAjustari *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<platform::components::EditorAjustari *>(w); e && e->isVisible())
            editor = e;
    QVERIFY(editor);
    QCOMPARE(editor->tip(), quint8(mod == 5 ? 1 : 2));
    QVERIFY(!aMdiAlba::instance().Enabled());
    // A correction closes with its side's payments or receipts: nothing is written on the last
    // validation day of that side, the day after is; the other side's closing does not count.
    executa(QStringLiteral("INSERT INTO Magazine (Magazin, [Denumire Magazin]) VALUES ('C1', 'Client Unu')"
                           " ON CONFLICT DO NOTHING"));
    executa(QStringLiteral("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor]) VALUES ('F1', 'Furnizor Unu')"
                           " ON CONFLICT DO NOTHING"));
    {
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        q.prepare(QStringLiteral("UPDATE Societati SET %1 = '2009-03-15' WHERE ID = ?").arg(familie));
        q.addBindValue(client_->server().IdSocietate);
        QVERIFY(q.exec());
    }
    QVERIFY(!editor->Salveaza(tert, QDate(2009, 3, 15), true, 10));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 0);
    QVERIFY2(editor->Salveaza(tert, QDate(2009, 3, 16), true, 10), qPrintable(editor->mesaj()));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 1);
    puneValidarea(QVariant());
    executa(QStringLiteral("DELETE FROM LiniiCorectii"));
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.gridVizibil());
}

void TestPic::otherPaymentsEditorOpens_data()
{
    QTest::addColumn<int>("mod");
    QTest::newRow("payments") << 7;
    QTest::newRow("receipts") << 8;
}

void TestPic::otherPaymentsEditorOpens()
{
    QFETCH(int, mod);
    const auto deschis = [] {
        platform::components::EditorDecontariDiverse *editor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<platform::components::EditorDecontariDiverse *>(w); e && e->isVisible())
                editor = e;
        return editor;
    };
    Pic &f = deschide(mod);
    f.cmdAction_Click(0);
    auto *editor = deschis();
    QVERIFY(editor);
    QCOMPARE(editor->tip(), quint8(mod == 7 ? 1 : 2));
    QVERIFY(editor->cheie().isEmpty());
    QVERIFY(!aMdiAlba::instance().Enabled());
    // They close with the company's payments and receipts: nothing is written on the last
    // validation day, the day after is.
    puneValidarea(QStringLiteral("2009-03-15"));
    executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES (91, 'Casa 91')"
                           " ON CONFLICT DO NOTHING"));
    // The account it is booked against, from the chart.
    executa(QStringLiteral("INSERT INTO zContaGrupa (Grupa, Denumire) VALUES ('6', 'Cheltuieli') ON CONFLICT DO NOTHING"));
    executa(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa, Denumire) VALUES ('62', '6', 'Servicii')"
                           " ON CONFLICT DO NOTHING"));
    executa(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('628', 'Alte servicii', '62')"
                           " ON CONFLICT DO NOTHING"));
    platform::components::EditorDecontariDiverse::Document d;
    d.cont = QStringLiteral("628");
    d.documentTert = QStringLiteral("DT1");
    d.data = QDate(2009, 3, 15);
    d.valoare = 10;
    d.banca = 91;
    QVERIFY(!editor->Salveaza(d));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapApi")), 0);
    d.data = QDate(2009, 3, 16);
    QVERIFY2(editor->Salveaza(d), qPrintable(editor->mesaj()));
    puneValidarea(QVariant());
    executa(QStringLiteral("DELETE FROM CapApi"));
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.gridVizibil());
}

// "  Vizualizeaza" in modes 7 and 8 hands the editor the selected row's key (the list's 11th
// column), view-only when the row is validated.
void TestPic::otherPaymentsViewOpensTheRow_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<bool>("validat");
    QTest::newRow("payment") << 7 << "API 11" << false;
    QTest::newRow("validated payment") << 7 << "API 12" << true;
    QTest::newRow("receipt") << 8 << "API 13" << false;
}

void TestPic::otherPaymentsViewOpensTheRow()
{
    QFETCH(int, mod);
    QFETCH(QString, cheie);
    QFETCH(bool, validat);
    const QString api = QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, Tert, Valoare, DinCAreTVA,"
                                       " ContOp, Validat) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)");
    executa(api, {QStringLiteral("API 11"), QStringLiteral("DT11"), QStringLiteral("2009-03-02"), 102,
                  QStringLiteral("Tert A"), 50, QStringLiteral("628"), 0});
    executa(api, {QStringLiteral("API 12"), QStringLiteral("DT12"), QStringLiteral("2009-03-03"), 101,
                  QStringLiteral("Tert B"), 60, QStringLiteral("627"), 1});
    executa(api, {QStringLiteral("API 13"), QStringLiteral("DT13"), QStringLiteral("2009-03-04"), 111,
                  QStringLiteral("Tert C"), 70, QStringLiteral("758"), 0});
    Pic &f = deschide(mod);
    filtreaza();
    QVERIFY(selecteaza(11, cheie));
    f.cmdAction_Click(1);
    platform::components::EditorDecontariDiverse *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<platform::components::EditorDecontariDiverse *>(w); e && e->isVisible())
            editor = e;
    QVERIFY(editor);
    QCOMPARE(editor->cheie(), cheie);
    QCOMPARE(editor->txtDocumentTert->text(), QStringLiteral("DT") + cheie.mid(4));
    QCOMPARE(editor->doarCitire(), validat);
    if (validat)
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat.Modificare imposibila!"));
    QVERIFY(!aMdiAlba::instance().Enabled());
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    executa(QStringLiteral("UPDATE CapApi SET Validat = 0"));
    executa(QStringLiteral("DELETE FROM CapApi"));
}

// The family combo's journals leave the treasury for the journal browser, by name, in the
// journal's mode.
void TestPic::journalFamiliesOpenTheJournalBrowser_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<int>("tipJurnal");
    QTest::newRow("JV") << "JV" << 2;
    QTest::newRow("JC") << "JC" << 1;
    QTest::newRow("OD") << "OD" << 3;
}

void TestPic::journalFamiliesOpenTheJournalBrowser()
{
    QFETCH(QString, familie);
    QFETCH(int, tipJurnal);
    static JurnalDeTest *jurnal = nullptr;
    if (!jurnal) {
        jurnal = new JurnalDeTest;
        shell::inregistreazaEcran(QStringLiteral("zInregistrari"), [] () -> platform::forms::Forma & { return *jurnal; });
    }
    Pic &f = deschide(2);
    (*f.cmb)(4)->setText(familie);
    QVERIFY(!f.isLoaded());
    QVERIFY(jurnal->isLoaded());
    QCOMPARE(jurnal->TipGrid, tipJurnal);
    jurnal->Unload();
}

// A header click asks SQL again in the column's order (ascending, descending, ascending) with
// the filters of the list shown; the grid only marks the column. A new Ok is the mode's order.
void TestPic::headerClickSortsThroughSql()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 3);
    QCOMPARE(coloana(2), (QStringList{"N1", "N8", "N2", "N4"}));
    const auto clic = [&](int c) {
        Q_EMIT f.Grid->ColumnHeaderClick(c);
        client_->legatura().deliverCompletions();
        return coloana(c);
    };
    QCOMPARE(clic(2), (QStringList{"N1", "N2", "N4", "N8"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 1);
    QVERIFY(f.Grid->SortedBySource());
    QCOMPARE(clic(2), (QStringList{"N8", "N4", "N2", "N1"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), -1);
    QVERIFY(f.lista().recordset()->Source().contains(QStringLiteral("ORDER BY 2 DESC, CapPlati.Document")));
    QCOMPARE(clic(2), (QStringList{"N1", "N2", "N4", "N8"}));
    QCOMPARE(f.Grid->SortKeys().Count(), 1);
    filtreaza(QString(), 3);
    QCOMPARE(coloana(2), (QStringList{"N1", "N8", "N2", "N4"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 0);
}

void TestPic::correctionDeletionRefusals_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<QString>("text");
    QTest::newRow("in use") << "lock" << "Momentan acest document nu poate fi modificat ! Reveniti mai tarziu!";
    QTest::newRow("allocated") << "alocat" << "Acest document nu se poate sterge deoarece are incasari/plati/retururi repartizate !";
}

void TestPic::correctionDeletionRefusals()
{
    QFETCH(QString, caz);
    QFETCH(QString, text);
    executa(QStringLiteral("INSERT INTO LiniiCorectii (Document, Data, EC, [Cod Tert], DenumireTert, Valoare)"
                           " VALUES ('COR 1', '2009-03-02', 202, 'F1', 'Furn', 5)"));
    if (caz == QLatin1String("lock")) {
        // PC2 has it open and is alive.
        executa(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('COR 1', 'PC2')"));
        executa(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"),
                {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    } else
        executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                               " VALUES ('F1', 'COR 1', 'FA1', 5, 'ROL')"));
    Pic &f = deschide(5);
    filtreaza();
    QVERIFY(selecteaza(2, QStringLiteral("COR 1")));
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti sa stergeti"));
    f.cmdAction_Click(2);
    QCOMPARE(client_->mesaj().last().text, text);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Document Introdus"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 1);
    QVERIFY((*f.cmdAction)(0)->isEnabled());
    executa(QStringLiteral("DELETE FROM LiniiCorectii"));
    executa(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'COR 1'"));
}

// The validation day is refused, the next accepted after the question; 106 becomes 101.
void TestPic::forecastTransfer()
{
    puneValidarea(QStringLiteral("2009-03-15"));
    Pic &f = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    f.cmdAction_Click(3);
    QVERIFY(f.fraData->isVisibleTo(f.host()));
    f.dtaTrans->setValue(QDate(2009, 3, 15));
    f.cmdT_Click(0);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(f.fraData->isVisibleTo(f.host()));
    f.dtaTrans->setValue(QDate(2009, 3, 16));
    client_->mesaj().script(CutieMesaj::Da);
    f.cmdT_Click(0);
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Doriti  transformarea previziunii  \r\n La data de : 16-03-2009?"));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Transferari "));
    auto rs = client_->legatura().Execute(QStringLiteral("SELECT EC, DataDoc, DataPreviziune FROM CapPlati WHERE Document = 'P6'"));
    QCOMPARE(rs->Fields(0).Value().toInt(), 101);
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("2009-03-16"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2009-03-03"));
    QVERIFY(!f.fraData->isVisibleTo(f.host()));
    QVERIFY(!f.gridVizibil());
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    executa(QStringLiteral("UPDATE CapPlati SET EC = 106, DataDoc = '2009-03-03' WHERE Document = 'P6'"));
    // An instalment forecast is refused.
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P7")));
    f.cmdAction_Click(3);
    f.dtaTrans->setValue(QDate(2009, 3, 20));
    client_->mesaj().script(CutieMesaj::Da);
    f.cmdT_Click(0);
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Previziunile de tip RATE nu se pot transfera !"));
    QCOMPARE(numara(QStringLiteral("SELECT EC FROM CapPlati WHERE Document = 'P7'")), 121);
}

// A stored forecast open in the panel while another listed one is transferred or deleted: the
// panel's save still changes the document it shows, never the other one nor a new copy.
void TestPic::panelKeepsItsDocumentThroughListOperations_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::newRow("another forecast transferred") << true;
    QTest::newRow("another forecast deleted") << false;
}

void TestPic::panelKeepsItsDocumentThroughListOperations()
{
    QFETCH(bool, transfer);
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'P9'"));
    executa(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Valoare, DenumireTert, Tert,"
                           " TipValuta, CursValutar, DataPreviziune, ValIni, ValutaIni, Validat)"
                           " VALUES ('P9', 'N9', '2009-03-06', 107, 20, 'AB', 'F1', 'ROL', 1, '2009-03-06', 20, 'ROL', 0)"));
    Pic &f = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    f.ModificaDocumentul();
    (*f.txtPI)(0)->setText(QStringLiteral("N6B"));
    puneCasaSiAgentul(f);

    QVERIFY(selecteaza(9, QStringLiteral("P9")));
    client_->mesaj().script(CutieMesaj::Da);
    if (transfer) {
        f.cmdAction_Click(3);
        f.dtaTrans->setValue(QDate(2009, 3, 16));
        f.cmdT_Click(0);
        QCOMPARE(numara(QStringLiteral("SELECT EC FROM CapPlati WHERE Document = 'P9'")), 102);
    } else {
        f.cmdAction_Click(2);
        QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE Document = 'P9'")), 0);
    }

    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("Introduceti si alte documente"));
    f.cmdPI_Click(0);
    FakeFereastraCautare::last()->allocate({});
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Document Nou"));
    auto rs = client_->legatura().Execute(QStringLiteral("SELECT Document FROM CapPlati WHERE DocumentTert = 'N6B'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("P6"));
    rs->MoveNext();
    QVERIFY(rs->Eof());
    if (transfer)
        QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE Document = 'P9' AND DocumentTert = 'N9'"
                                       " AND EC = 102")),
                 1);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'P9'"));
    executa(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'P6'"));
    executa(QStringLiteral("UPDATE CapPlati SET DocumentTert = 'N6', EC = 106, DataDoc = '2009-03-03', Valoare = 10,"
                           " ValIni = 10, Banca = 0, DenumireBanca = NULL, Agent = 0, DenumireAgent = NULL"
                           " WHERE Document = 'P6'"));
}

QTEST_MAIN(TestPic)
#include "tst_pic.moc"
