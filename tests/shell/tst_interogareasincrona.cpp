// The asynchronous list protocol with a small list window built the way the five list windows
// are: a wait frame, a grid, a cancel button whose Tag is "rssql" while a query may run, and a
// Filtreaza that the main window calls when the awaited query completes. Completions are held
// until the test delivers them, so "still running" is a state the test can look at.
#include "platform/forms/fakes/numaratorpicturi.h"
#include "clienttestsupport.h"
#include "platform/db/asyncquery.h"
#include "platform/db/recordset.h"
#include "platform/forms/forma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridmodel.h"
#include "platform/db/rowstore.h"
#include "shell/documentlock.h"
#include "shell/fereastralista.h"
#include "shell/interogareasincrona.h"

#include <QFrame>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>

using shell::InterogareAsincrona;

namespace {

class FereastraLista : public platform::forms::Forma {
public:
    FereastraLista() : Forma(QStringLiteral("FereastraLista")) {}

    // The window's filter: the query's rows are the codes greater than `dela`.
    bool Filtru(const QString &sql, const QVariantList &valori = {})
    {
        return lista.Deschide(sql, valori, [this] {
            tagAnulare = QStringLiteral("rssql");
            frmAsteapta->show();
            frmAsteapta->repaint();
            cmdCAncelrs->setFocus();
            txtFiltru->setEnabled(false);
        });
    }

    void cmdCAncelrs_Click()
    {
        if (lista.Anuleaza(tagAnulare))
            restaureaza();
    }

    void Filtreaza()
    {
        ++filtrari;
        if (lista.AreRanduri()) {
            randuriAratate = lista.recordset()->RecordCount();
            lista.recordset()->setActiveConnection(nullptr);
            grid->show();
        } else {
            randuriAratate = 0;
            grid->hide();
        }
        restaureaza();
    }

    InterogareAsincrona lista{shell::ListaAsincrona::aaGrid, *this, [this] { Filtreaza(); }};
    QString tagAnulare;
    int filtrari = 0;
    long randuriAratate = -1;
    QPointer<QFrame> frmAsteapta;
    QPointer<QWidget> grid;
    QPointer<QPushButton> cmdCAncelrs;
    QPointer<QLineEdit> txtFiltru;

protected:
    void createControls(QWidget *host) override
    {
        txtFiltru = new QLineEdit(host);
        frmAsteapta = new QFrame(host);
        frmAsteapta->hide();
        grid = new QWidget(host);
        grid->hide();
        cmdCAncelrs = new QPushButton(QStringLiteral("Renunta"), frmAsteapta);
    }

private:
    void restaureaza()
    {
        tagAnulare.clear();
        frmAsteapta->hide();
        txtFiltru->setEnabled(true);
    }
};

const QString Toate = QStringLiteral("SELECT COD FROM [1] WHERE COD > ? ORDER BY COD");

}  // namespace

class TestInterogareAsincrona : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rowsAreShown_data();
    void rowsAreShown();
    void cancel();
    void filteringAgainWhileRunning_data();
    void filteringAgainWhileRunning();
    void otherStatementsNeverEndTheWait();
    void unloadedWindowIsNeverCalled();
    void theListReplacedIsFreedOffTheGuiThread();
    void theWaitingGridPaintsAgainOnceEnabled_data();
    void theWaitingGridPaintsAgainOnceEnabled();
    void anEmptyListLeavesNoRowsOnTheWindow();
    void anAnswerInAtOnceIsNotWaitedFor();

private:
    int ceAsincron() const { return aMdiAlba::instance().CeAsincron; }

    std::unique_ptr<clienttest::Client> client_;
    std::unique_ptr<FereastraLista> fereastra_;
};

void TestInterogareAsincrona::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
}

void TestInterogareAsincrona::init()
{
    client_->mesaj().clear();
    aMdiAlba::instance().CeAsincron = 0;
    fereastra_ = std::make_unique<FereastraLista>();
    fereastra_->Load();
}

void TestInterogareAsincrona::cleanup()
{
    client_->legatura().deliverCompletions();
    fereastra_->Unload();
    fereastra_.reset();
}

// While the query runs the wait frame shows and the filters are off; its completion reaches
// Filtreaza once, which shows the rows or, for an empty result, hides the grid and the frame.
void TestInterogareAsincrona::rowsAreShown_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<long>("rows");
    QTest::newRow("rows") << "P1" << 2L;
    QTest::newRow("empty result") << "P9" << 0L;
}

void TestInterogareAsincrona::rowsAreShown()
{
    QFETCH(QString, after);
    QFETCH(long, rows);

    QVERIFY(fereastra_->Filtru(Toate, {after}));
    QCOMPARE(ceAsincron(), shell::ListaAsincrona::aaGrid);
    QCOMPARE(fereastra_->lista.recordset()->State(), platform::db::adStateExecuting);
    QVERIFY(fereastra_->frmAsteapta->isVisibleTo(fereastra_->host()));
    QVERIFY(!fereastra_->txtFiltru->isEnabled());
    QCOMPARE(fereastra_->filtrari, 0);

    client_->legatura().deliverCompletions();
    QCOMPARE(fereastra_->filtrari, 1);
    QCOMPARE(fereastra_->randuriAratate, rows);
    QCOMPARE(fereastra_->grid->isVisibleTo(fereastra_->host()), rows > 0);
    QVERIFY(!fereastra_->frmAsteapta->isVisibleTo(fereastra_->host()));
    QVERIFY(fereastra_->txtFiltru->isEnabled());
    QCOMPARE(ceAsincron(), 0);
}

// Cancel: CeAsincron is 0 at once, the filters come back, and the cancelled query's completion
// calls no Filtreaza.
void TestInterogareAsincrona::cancel()
{
    QVERIFY(fereastra_->Filtru(Toate, {QStringLiteral("")}));
    fereastra_->cmdCAncelrs_Click();
    QCOMPARE(ceAsincron(), 0);
    QCOMPARE(fereastra_->lista.recordset()->State(), platform::db::adStateClosed);
    QVERIFY(fereastra_->txtFiltru->isEnabled());
    client_->legatura().deliverCompletions();
    QCOMPARE(fereastra_->filtrari, 0);

    // With no query, the button only resets CeAsincron.
    aMdiAlba::instance().CeAsincron = 4;
    fereastra_->cmdCAncelrs_Click();
    QCOMPARE(ceAsincron(), 0);
}

// Filtering again while the query runs asks first: No keeps the running query as it was; Yes
// cancels it and runs the new one, whose completion alone reaches Filtreaza.
void TestInterogareAsincrona::filteringAgainWhileRunning_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<long>("rows");
    QTest::newRow("No") << int(platform::components::CutieMesaj::Nu) << 3L;
    QTest::newRow("Yes") << int(platform::components::CutieMesaj::Da) << 1L;
}

void TestInterogareAsincrona::filteringAgainWhileRunning()
{
    QFETCH(int, answer);
    QFETCH(long, rows);

    QVERIFY(fereastra_->Filtru(Toate, {QStringLiteral("")}));
    auto *primul = fereastra_->lista.recordset().get();
    client_->mesaj().script(answer);
    QCOMPARE(fereastra_->Filtru(Toate, {QStringLiteral("P2")}), answer == platform::components::CutieMesaj::Da);

    const auto intrebare = client_->mesaj().last();
    QCOMPARE(intrebare.text, QStringLiteral("Doriti intreruperea executie curente   \r\nSi interogarea bazei cu noile filtrari ? "));
    QCOMPARE(intrebare.icon, 32);
    QCOMPARE(intrebare.buttons, 4);
    QCOMPARE(intrebare.title, QStringLiteral("Executie in progres"));
    QCOMPARE(intrebare.x, 0);
    QCOMPARE(intrebare.y, 0);
    QCOMPARE(ceAsincron(), shell::ListaAsincrona::aaGrid);
    QCOMPARE(fereastra_->lista.recordset()->State(), platform::db::adStateExecuting);
    QCOMPARE(fereastra_->lista.recordset().get(), primul);

    client_->legatura().deliverCompletions();
    QCOMPARE(fereastra_->filtrari, 1);
    QCOMPARE(fereastra_->randuriAratate, rows);
}

// The heartbeat, a lookup's statement, a stored procedure: each completes on the connection
// while the list waits, and none of them ends the wait.
void TestInterogareAsincrona::otherStatementsNeverEndTheWait()
{
    QVERIFY(fereastra_->Filtru(Toate, {QStringLiteral("")}));
    ModulSubrutine::ReimprospateazaSesiunea();
    client_->legatura().Execute(QStringLiteral("SELECT COUNT(*) FROM [1]"));
    platform::db::Recordset altul;
    altul.Open(QStringLiteral("SELECT 1"), &client_->legatura());
    QCOMPARE(fereastra_->filtrari, 0);
    QCOMPARE(ceAsincron(), shell::ListaAsincrona::aaGrid);

    client_->legatura().deliverCompletions();
    QCOMPARE(fereastra_->filtrari, 1);
    QCOMPARE(fereastra_->randuriAratate, 3L);

    // With nobody waiting, a completion only leaves CeAsincron at 0.
    client_->legatura().Execute(QStringLiteral("SELECT 1"));
    QCOMPARE(ceAsincron(), 0);
    QCOMPARE(fereastra_->filtrari, 1);
}

void TestInterogareAsincrona::unloadedWindowIsNeverCalled()
{
    QVERIFY(fereastra_->Filtru(Toate, {QStringLiteral("")}));
    QVERIFY(fereastra_->Unload());
    client_->legatura().deliverCompletions();
    QCOMPARE(fereastra_->filtrari, 0);
    QCOMPARE(ceAsincron(), 0);
}

// A list shown in place of another lets the old one go on a worker thread: freed on the GUI
// thread (a million rows: up to 10 ms) it held the new page's paint back.
void TestInterogareAsincrona::theListReplacedIsFreedOffTheGuiThread()
{
    auto *grid = new platform::controls::ListGrid(fereastra_->host());
    auto *asteptare = new platform::controls::Frame(fereastra_->host());
    const auto leaga = [&] {
        QVERIFY(fereastra_->Filtru(Toate, {QStringLiteral("")}));
        client_->legatura().deliverCompletions();
        QVERIFY(shell::LegaLista(fereastra_->lista, *grid, *asteptare, [] {}, nullptr, true));
    };
    leaga();
    std::weak_ptr<platform::db::RowStore> vechi =
        static_cast<platform::controls::ListGridModel *>(grid->view()->model())->store();
    QVERIFY(!vechi.expired());
    leaga();
    QCOMPARE(grid->RowCount(), 3);
    // No turn of the event loop meanwhile.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(vechi.expired());
}

// While its new list is awaited the grid keeps its old page unpainted (greyed, then emptied, it
// would be painted twice for nothing), and it paints again once the window enables it, whichever
// way the wait ends; a window that leaves the grid enabled keeps it painting. Twice in a row, as
// a user filters again.
void TestInterogareAsincrona::theWaitingGridPaintsAgainOnceEnabled_data()
{
    QTest::addColumn<QString>("sfarsit");
    QTest::newRow("rows bound") << "randuri";
    QTest::newRow("empty list") << "gol";
    QTest::newRow("cancelled") << "anulat";
    QTest::newRow("grid left enabled") << "activa";
}

void TestInterogareAsincrona::theWaitingGridPaintsAgainOnceEnabled()
{
    QFETCH(QString, sfarsit);
    auto *grid = new platform::controls::ListGrid(fereastra_->host());
    auto *asteptare = new platform::controls::Frame(fereastra_->host());
    auto *renunta = new platform::controls::CommandButton(QStringLiteral("Renunta"), asteptare);
    const bool dezactiveaza = sfarsit != QLatin1String("activa");
    const auto pregateste = shell::PregatesteAsteptarea(asteptare, renunta, grid, [&] {
        if (dezactiveaza)
            grid->setEnabled(false);
    });
    for (int runda = 0; runda < 2; ++runda) {
        const QString dupa = sfarsit == QLatin1String("gol") ? QStringLiteral("P9") : QString();
        QVERIFY(fereastra_->lista.Deschide(Toate, {dupa}, pregateste));
        QCOMPARE(grid->updatesEnabled(), !dezactiveaza);
        if (sfarsit == QLatin1String("anulat")) {
            QVERIFY(fereastra_->lista.Anuleaza(QStringLiteral("rssql")));
            grid->setEnabled(true);
        } else {
            client_->legatura().deliverCompletions();
            QCOMPARE(shell::LegaLista(fereastra_->lista, *grid, *asteptare, [&] { grid->setEnabled(true); }, nullptr,
                                      true),
                     sfarsit != QLatin1String("gol"));
            if (sfarsit != QLatin1String("gol"))
                grid->setEnabled(true);   // the window's own controls back after its layout
        }
        QVERIFY(grid->isEnabled());
        QVERIFY(grid->updatesEnabled());
        QVERIFY(grid->view()->viewport()->updatesEnabled());
    }
}

// A list filtered again into an empty one goes from the window as it is drawn: the grid, still
// awaiting its list when it is hidden, left its old rows painted where it stood, a list the user
// could no longer open.
void TestInterogareAsincrona::anEmptyListLeavesNoRowsOnTheWindow()
{
    QWidget fereastra;
    fereastra.setAutoFillBackground(true);
    QPalette negru = fereastra.palette();
    negru.setColor(QPalette::Window, Qt::black);
    fereastra.setPalette(negru);
    fereastra.resize(400, 300);
    auto *grid = new platform::controls::ListGrid(&fereastra);
    grid->setGeometry(0, 0, 400, 200);
    auto *asteptare = new platform::controls::Frame(&fereastra);
    asteptare->hide();
    auto *renunta = new platform::controls::CommandButton(QStringLiteral("Renunta"), asteptare);
    const auto pregateste = shell::PregatesteAsteptarea(asteptare, renunta, grid, [&] { grid->setEnabled(false); });
    const auto cere = [&](const QString &dupa) {
        QVERIFY(fereastra_->lista.Deschide(Toate, {dupa}, pregateste));
        client_->legatura().deliverCompletions();
        shell::LegaLista(fereastra_->lista, *grid, *asteptare, [&] { grid->setEnabled(true); }, nullptr, true);
        grid->setEnabled(true);
        QCoreApplication::processEvents();
    };
    fereastra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
    cere(QString());
    QVERIFY(grid->isVisible());

    cere(QStringLiteral("P9"));
    QVERIFY(!grid->isVisible());
    const QImage desenat = fereastra.screen()->grabWindow(fereastra.winId(), 0, 0, 400, 200).toImage();
    QVERIFY(!desenat.isNull());
    for (int y = 0; y < desenat.height(); y += 4)
        for (int x = 0; x < desenat.width(); x += 4)
            QVERIFY2(QColor(desenat.pixel(x, y)) == QColor(Qt::black), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// As in the program, the completion comes on the event loop's next turn. A list whose first block
// is read before Open returns completes before anything is painted: the window is not made to
// wait (its controls closed and opened again would all paint again with the new page, though
// nothing about them changed). A late answer is waited for, as the tests above show.
void TestInterogareAsincrona::anAnswerInAtOnceIsNotWaitedFor()
{
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Deferred);
    platform::db::detail::setFirstBlockWait(60000);   // read where opened, however loaded the machine
    const auto inapoi = qScopeGuard([this] {
        platform::db::detail::setFirstBlockWait(-1);
        client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });
    // On a kept session: the last list's given back, or the one made ready as the connection opened.
    QTRY_COMPARE(platform::db::detail::runningAsyncQueries(), 0);
    fereastra_->grid->setGeometry(0, 100, 200, 100);   // the rows apart from the filter
    QWidget *ecran = fereastra_->host()->window();
    ecran->show();
    QVERIFY(QTest::qWaitForWindowExposed(ecran));
    QCoreApplication::processEvents();
    const platform::forms::fakes::NumaratorPicturi picturi(fereastra_->txtFiltru);

    QVERIFY(fereastra_->Filtru(Toate, {QString()}));
    QVERIFY(!fereastra_->frmAsteapta->isVisibleTo(fereastra_->host()));
    QVERIFY(fereastra_->txtFiltru->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(fereastra_->filtrari, 1, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(fereastra_->randuriAratate, 3L);
    QCOMPARE(picturi.picturi(), 0);
}

QTEST_MAIN(TestInterogareAsincrona)
#include "tst_interogareasincrona.moc"
