// A list of 1,000,000 rows filling under a shown grid, as a list window shows it: the grid is
// bound at the completion (the first block) and the rest comes in while nothing on screen
// changes. Measured until the last row is in:
//  - the GUI thread's share of a core (its CPU time over the filling's wall time), printed as
//    the milliseconds of GUI-thread time per second of filling (50 ms is 5% of a core);
//  - input answered: an event posted to the GUI thread every 10 ms, the 99th percentile of
//    the time until it is handled.
// Raw SQLite steps the same statement to its last row on its own read-only connection; the
// ratio on both closing lines is of the filling's wall time over raw SQLite's.
#include "bench/comparatiebruta.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// VELMORA_BENCH_RANDURI sets a smaller list on a shared machine.
const int kRanduri = qEnvironmentVariableIsSet("VELMORA_BENCH_RANDURI")
                         ? qMax(10000, qEnvironmentVariableIntValue("VELMORA_BENCH_RANDURI"))
                         : 1000000;

const QString kLista = QStringLiteral("SELECT Document, Data, Tert, Denumire, Valoare, Validat FROM Documente ORDER BY Id");

double cpuFirMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Notes how late each posted event is handled.
class Sonda : public QObject {
public:
    std::vector<double> intarzieri;
    QElapsedTimer ceas;

    Sonda() { ceas.start(); }
    void posteaza() { QCoreApplication::postEvent(this, new Eveniment(bench::msDe(ceas))); }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != tip())
            return QObject::event(e);
        intarzieri.push_back(bench::msDe(ceas) - static_cast<Eveniment *>(e)->trimis);
        return true;
    }

private:
    static QEvent::Type tip()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    struct Eveniment : QEvent {
        explicit Eveniment(double ms) : QEvent(tip()), trimis(ms) {}
        double trimis;
    };
};

double percentila(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString cale = QDir(folder.path()).filePath(QStringLiteral("BENCH_2024.sqlite"));
    {
        sqlite3 *db = bench::deschideScriere(cale);
        const QByteArray sql = QStringLiteral(
            "CREATE TABLE Documente (Id INTEGER PRIMARY KEY, Document TEXT, Data TEXT, Tert TEXT, Denumire TEXT,"
            " Valoare REAL, Validat INTEGER);"
            "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
            " INSERT INTO Documente SELECT x, 'F-' || (1000000 + (7919 * x) % 1000000),"
            " date('2024-01-01', '+' || (x % 365) || ' days'), 'T' || (x % 5000),"
            " 'Client de test ' || ((x * 31) % 5000) || ' SRL', 1.25 * ((x * 13) % 100000), x % 2 FROM n;")
                                   .arg(kRanduri - 1)
                                   .toUtf8();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const double brut = bench::brutPanaLa(cale, kLista, {}, kRanduri);

    platform::db::Legatura legatura;
    legatura.Open(QStringLiteral("Data Source=%1;Initial Catalog=BENCH_2024").arg(folder.path()));
    legatura.setCommandTimeout(0);

    QWidget fereastra;
    fereastra.resize(1280, 800);
    auto *grid = new platform::controls::ListGrid(&fereastra);
    grid->setGeometry(0, 0, 1280, 800);
    fereastra.show();
    QApplication::processEvents();

    Sonda sonda;
    QTimer puls;
    puls.setInterval(10);
    QObject::connect(&puls, &QTimer::timeout, &sonda, [&] { sonda.posteaza(); });

    auto rs = std::make_shared<platform::db::Recordset>();
    QElapsedTimer t;
    t.start();
    rs->Open(kLista, &legatura, platform::db::adOpenStatic, platform::db::adLockReadOnly, platform::db::adAsyncExecute);
    while (rs->State() == platform::db::adStateExecuting)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    grid->setDataSource(rs);
    QCoreApplication::processEvents();

    // From here the page stays as it is while the rest comes in.
    const double cpuInainte = cpuFirMs();
    const double umplereInainte = bench::msDe(t);
    puls.start();
    QEventLoop bucla;
    QTimer verifica;
    QObject::connect(&verifica, &QTimer::timeout, &bucla, [&] {
        if (grid->RowCount() >= kRanduri || t.elapsed() > 600000)
            bucla.quit();
    });
    verifica.start(20);
    bucla.exec();
    verifica.stop();
    puls.stop();
    const double umplere = bench::msDe(t);
    const double cpu = cpuFirMs() - cpuInainte;
    if (grid->RowCount() != kRanduri) {
        std::printf("the list did not fill: %d rows of %d\n", grid->RowCount(), kRanduri);
        return 1;
    }

    const double perSecunda = cpu * 1000.0 / std::max(umplere - umplereInainte, 1.0);
    const double p99 = percentila(sonda.intarzieri, 0.99);
    std::printf("list of %d rows filled in %.0f ms (raw sqlite %.0f ms); GUI thread %.0f ms of CPU over %.0f ms,"
                " %zu events posted, answered within %.1f ms at p99, %.1f ms at most\n",
                kRanduri, umplere, brut, cpu, umplere - umplereInainte, sonda.intarzieri.size(), p99,
                percentila(sonda.intarzieri, 1.0));
    std::printf("list filling, GUI thread ms per second : raw sqlite = %.2f, %.0f ms\n", umplere / std::max(brut, 1e-6),
                perSecunda);
    std::printf("list filling, input answered p99 : raw sqlite = %.2f, %.0f ms\n", umplere / std::max(brut, 1e-6), p99);
    grid->setDataSource(nullptr);
    rs.reset();
    return 0;
}
