#pragma once
// The client as the tests of the shared services need it: a fresh server on the run's engine
// (company-year ALFA 2009 of tests/fixtures) with the server's procedures registered, the main window holding
// a connection to it, a message box that records, and window timers the test fires by hand.
// Also what a second computer needs when a test starts this same program again as another
// process.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/os/windowtimer.h"
#include "server/demo.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace clienttest {

inline QString connectionString(const QString &folder)
{
    return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder);
}

// The main window's connection on `folder`, and this computer's name.
inline void conecteaza(const QString &folder, const QString &calculator)
{
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(connectionString(folder));
    aMdiAlba::instance().setLegatura(std::move(legatura));
    ModulSubrutine::Sesiune().NumeCalculator = calculator;
}

// The main window's connection on the demo company-year `an` made in `folder`, its completions
// delivered when the test asks, and the demo user's session on 10 December of that year.
inline void conecteazaDemo(const QString &folder, int an, const server::DemoCreat &demo)
{
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(folder).arg(an));
    legatura->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(legatura));
    DateSesiune &s = ModulSubrutine::Sesiune();
    s.IdUtilizator = demo.IdUtilizator;
    s.IdSocietate = demo.IdSocietate;
    s.NumeCalculator = QStringLiteral("PC1");
    s.NumeUtilizator = QStringLiteral("Demo");
    s.AnLucru = an;
    s.DataLucru = QDate(an, 12, 10);
}

class Client {
public:
    explicit Client(const QString &calculator = QStringLiteral("PC1"))
        : Client(std::make_unique<fixtures::ServerDeTest>(), calculator)
    {
    }
    // On a fixture server another process made and removes (a test that starts this program
    // again keeps the server, so the program's end is not the server's removal): its name and
    // ALFA's user.
    Client(const QString &dir, int idSocietate, int idUtilizator, const QString &calculator = QStringLiteral("PC1"))
        : dir_(dir), timers_(std::make_unique<platform::os::FakeWindowTimers>())
    {
        porneste(calculator, idSocietate, idUtilizator);
    }
    ~Client()
    {
        aMdiAlba::instance().elibereazaLegatura();
        ModulSubrutine::setObjMesaj(nullptr);
        delete mesaj_;
    }

    fixtures::ServerDeTest &server() { return *server_; }
    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    platform::components::FakeCutieMesaj &mesaj() { return *mesaj_; }
    platform::os::FakeWindowTimers &timers() { return *timers_; }
    QString connectionString() const { return clienttest::connectionString(dir_); }

    // Lock rows as "document=computer", in key order.
    QStringList blocari()
    {
        QStringList out;
        auto rs = legatura().Execute(QStringLiteral("SELECT Document, ComputerName FROM Lockup ORDER BY Document"));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
        return out;
    }
    QStringList calculatoareCuPuls()
    {
        QStringList out;
        auto rs = legatura().Execute(QStringLiteral("SELECT ComputerName FROM Crashed ORDER BY ComputerName"));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }

private:
    Client(std::unique_ptr<fixtures::ServerDeTest> server, const QString &calculator)
        : server_(std::move(server)), dir_(server_->dir()), timers_(std::make_unique<platform::os::FakeWindowTimers>())
    {
        porneste(calculator, server_->IdSocietate, server_->IdUtilizator);
    }
    void porneste(const QString &calculator, int idSocietate, int idUtilizator)
    {
        conecteaza(dir_, calculator);
        // The program's start registers the shell's outside editors (a double put in first stays).
        shell::inregistreazaComponentele();
        mesaj_ = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
        ModulSubrutine::setObjMesaj(mesaj_);
        ModulSubrutine::Sesiune().IdUtilizator = idUtilizator;
        ModulSubrutine::Sesiune().IdSocietate = idSocietate;
        ModulSubrutine::Context() = ContextDocument{};
    }

    std::unique_ptr<fixtures::ServerDeTest> server_;   // null on another's server
    QString dir_;
    std::unique_ptr<platform::os::FakeWindowTimers> timers_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;
};

// Window timers that run by themselves, `factor` times faster: a second computer's heartbeat
// of 30 seconds beats every few hundred milliseconds, so a test of staleness takes seconds.
class TimereRapide : public platform::os::WindowTimer::Backend {
public:
    explicit TimereRapide(int factor) : factor_(factor) { previous_ = platform::os::WindowTimer::setBackend(this); }
    ~TimereRapide() override
    {
        platform::os::WindowTimer::setBackend(previous_);
        qDeleteAll(timers_);
    }
    void start(QObject *owner, int id, int ms, platform::os::WindowTimer::Callback fn) override
    {
        stop(owner, id);
        auto *t = new QTimer;
        t->setInterval(std::max(1, ms / factor_));
        QObject::connect(t, &QTimer::timeout, [fn = std::move(fn)] { fn(); });
        t->start();
        timers_.insert({owner, id}, t);
    }
    void stop(QObject *owner, int id) override
    {
        if (QTimer *t = timers_.take({owner, id}))
            t->deleteLater();   // the callback that stops it may be running
    }
    bool isActive(QObject *owner, int id) const override { return timers_.contains({owner, id}); }

private:
    int factor_;
    QHash<QPair<QObject *, int>, QTimer *> timers_;
    platform::os::WindowTimer::Backend *previous_ = nullptr;
};

// The colour a box shows, as its parent draws it: at the box's right end, past its text.
inline QColor culoareaCasetei(QWidget *caseta)
{
    const QImage imagine = caseta->parentWidget()->grab().toImage();
    const QRect r = caseta->geometry();
    return imagine.pixelColor(r.right() - 2, r.center().y());
}

// The background a box is given (its own palette, whatever its parent draws over it).
inline QColor fondulCasetei(const QWidget *caseta) { return caseta->palette().color(caseta->backgroundRole()); }

// Closes a header as a pick or a question over the window does: the main window disabled
// meanwhile, so a box of the header that held the focus hears no LostFocus.
inline void inchideAntetulSubFereastra(QWidget *antet)
{
    aMdiAlba::instance().setEnabled(false);
    antet->setEnabled(false);
    aMdiAlba::instance().setEnabled(true);
}

// A wait notice stands in the middle of its window as shown, whatever size the window had while
// its load laid it out (it is maximised after), and stays there when the main window grows.
inline bool ramaneCentrata(const QWidget *notita, const QWidget *fereastra)
{
    QWidget &principala = aMdiAlba::instance();
    const QSize inainte = principala.size();
    bool centrata = true;
    for (const QSize marime : {inainte, inainte + QSize(240, 120)}) {
        principala.resize(marime);
        QCoreApplication::processEvents();
        centrata = centrata && (notita->geometry().center() - fereastra->rect().center()).manhattanLength() <= 2;
    }
    principala.resize(inainte);
    QCoreApplication::processEvents();
    return centrata;
}

}  // namespace clienttest
