// A save that meets what another program holds - a folder's file, a server's row - as the user
// sees it: the wait window is drawn, its text and its button, within a second of showing, and
// drawn again while it waits; Escape or its button gives the wait up at once (on a server the
// statement is cancelled there), and the save writes nothing. Left alone, the wait ends, busy,
// at the command time-out, on a folder as on a server, also with the login's connection
// time-out of 300 s.
//
// The other program is this test started again with "--tine SERVER": it writes document FC 77 in
// a transaction (on a folder: holding the whole file), says "tine" and holds it until it reads a
// line, 40 s at most.
#include "clienttestsupport.h"

#include "platform/db/asyncquery.h"
#include "platform/db/tranzactie.h"
#include "shell/asteptareblocare.h"
#include "shell/salvare.h"
#include "tests/fixtures/copil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <csignal>
#include <thread>
#include <cstdio>
#include <poll.h>

namespace {

int tine(const QString &dir)
{
    platform::db::Legatura l;
    l.Open(clienttest::connectionString(dir));
    platform::db::Tranzactie t(l);
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 77', 'ALTUL')"));
    std::puts("tine");
    std::fflush(stdout);
    pollfd intrare{0, POLLIN, 0};
    ::poll(&intrare, 1, 40000);
    t.rollback();
    return 0;
}

// The other program, holding FC 77 while it lives.
class AltProgram {
public:
    explicit AltProgram(const QString &dir)
    {
        fixtures::pornesteCopil(p_, {QStringLiteral("--tine"), dir});
        esec_ = fixtures::asteaptaLinia(p_, "tine", 30000);
    }
    ~AltProgram() { elibereaza(); }
    // Empty when it holds FC 77; else why not.
    const QString &esec() const { return esec_; }
    void elibereaza()
    {
        p_.write("\n");
        p_.waitForFinished(30000);
    }

private:
    QProcess p_;
    QString esec_;
};

// The save of FC 77 by this computer, as an editor saves (`inainte` first, in its transaction);
// whether it was saved.
bool salveaza(const QString &inainte = {})
{
    shell::SalvareDocument salvare(nullptr);
    const bool salvat = salvare.scrie(QString(), [&](shell::ScriereDocument &s) {
        if (!inainte.isEmpty())
            s.legatura.Execute(inainte);
        s.legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 77', 'PC1')"));
    });
    salvare.incheie();
    return salvat;
}

// When the wait window showed and its text and button were first painted (ms on `ceas`), and
// how many times they were painted.
struct Picturi : QObject {
    QElapsedTimer ceas;
    qint64 aratata = -1;
    qint64 text = -1;
    qint64 buton = -1;
    int numar = 0;
    Picturi()
    {
        ceas.start();
        qApp->installEventFilter(this);
    }
    ~Picturi() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmAsteaptaBlocare") && aratata < 0)
            aratata = ceas.elapsed();
        if (e->type() == QEvent::Paint && aratata >= 0) {
            if (o->objectName() == QLatin1String("lblAsteaptaBlocare")) {
                ++numar;
                if (text < 0)
                    text = ceas.elapsed();
            } else if (o->objectName() == QLatin1String("cmdRenuntaAsteptare") && buton < 0) {
                buton = ceas.elapsed();
            }
        }
        return false;
    }
};

}  // namespace

class TestAsteptareBlocare : public QObject {
    Q_OBJECT

    std::unique_ptr<clienttest::Client> client_;

    // The server sessions this computer holds on its company's database, by the name its
    // sessions give the server (the test's own look goes on a session of its own, unnamed).
    int sesiuniCalculator()
    {
        if (numeSesiuni_.isEmpty()) {
            auto eu = client_->legatura().Execute(
                QStringLiteral("SELECT current_database(), current_setting('application_name')"));
            bazaSesiuni_ = eu->Fields(0).Value().toString();
            numeSesiuni_ = eu->Fields(1).Value().toString();
        }
        return fixtures::executaPeServerPostgres(
                   QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = '%1' AND application_name = '%2'")
                       .arg(bazaSesiuni_, QString(numeSesiuni_).replace(QLatin1Char('\''), QStringLiteral("''"))))
            .toInt();
    }
    QString bazaSesiuni_;
    QString numeSesiuni_;

    int randuriPC1()
    {
        return client_->legatura()
            .Execute(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = 'PC1'"))
            ->Fields(0)
            .Value()
            .toInt();
    }

private Q_SLOTS:
    void init()
    {
        client_ = std::make_unique<clienttest::Client>();
        numeSesiuni_.clear();
    }
    void cleanup() { client_.reset(); }

    void ferestraDesenataSiRenuntata_data()
    {
        QTest::addColumn<bool>("cuEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Renunta (Esc)") << false;
    }

    void ferestraDesenataSiRenuntata()
    {
        QFETCH(bool, cuEscape);
        // A wait that is never given up ends here.
        client_->legatura().setCommandTimeout(10);
        AltProgram altul(client_->server().dir());
        QVERIFY2(altul.esec().isEmpty(), qPrintable(altul.esec()));

        Picturi picturi;
        int picturiInainte = -1;
        qint64 renuntat = -1;
        QTimer pas;
        pas.setInterval(50);
        connect(&pas, &QTimer::timeout, this, [&] {
            QWidget *w = shell::AsteptareBlocare::instance().fereastra();
            if (!w || renuntat >= 0)
                return;
            const qint64 deLaAratare = picturi.ceas.elapsed() - picturi.aratata;
            if (picturiInainte < 0 && deLaAratare >= 1200) {
                picturiInainte = picturi.numar;
                w->update();
            } else if (picturiInainte >= 0 && deLaAratare >= 1700) {
                renuntat = picturi.ceas.elapsed();
                if (cuEscape)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    QTest::mouseClick(shell::AsteptareBlocare::instance().butonRenunta(), Qt::LeftButton);
            }
        });
        pas.start();
        const bool salvat = salveaza();
        const qint64 sfarsit = picturi.ceas.elapsed();
        pas.stop();

        QVERIFY2(picturi.aratata >= 0, "no wait window");
        QVERIFY2(picturi.text >= 0 && picturi.text - picturi.aratata <= 1000, "its text not drawn within a second");
        QVERIFY2(picturi.buton >= 0 && picturi.buton - picturi.aratata <= 1000, "its button not drawn within a second");
        QVERIFY2(picturi.numar > picturiInainte, "not drawn again while it waits");
        QVERIFY(renuntat >= 0);
        QVERIFY(!salvat);
        QVERIFY2(sfarsit - renuntat < 1000, "the wait went on after it was given up");
        QVERIFY(!shell::AsteptareBlocare::instance().fereastra());
        altul.elibereaza();
        QCOMPARE(randuriPC1(), 0);
    }

    // While the window shows, the connection still asks for what it waits for at its own pace:
    // the window's events (here a program busy with its timers, 3 ms a turn) are pumped now
    // and then for a short slice, not at every ask, so a waiter with the window up is not the
    // last to find the file free. The window is still drawn again and answers meanwhile.
    void intrebariInRitmulLor()
    {
        client_->legatura().setCommandTimeout(2);
        AltProgram altul(client_->server().dir());
        QVERIFY2(altul.esec().isEmpty(), qPrintable(altul.esec()));
        QTimer ocupat;
        ocupat.setInterval(0);
        connect(&ocupat, &QTimer::timeout, this, [] { QThread::usleep(3000); });
        ocupat.start();
        Picturi picturi;
        int intrebari = 0;
        int picturiLaJumatate = -1;
        aMdiAlba::instance().Legatura().setAsteptareBlocare([&](int ms, bool altCalculator) {
            // Counted over one second of the window's life.
            const qint64 deLaAratare = picturi.aratata < 0 ? -1 : picturi.ceas.elapsed() - picturi.aratata;
            if (deLaAratare >= 200 && deLaAratare < 1200)
                ++intrebari;
            if (deLaAratare >= 600 && picturiLaJumatate < 0) {
                picturiLaJumatate = picturi.numar;
                if (QWidget *w = shell::AsteptareBlocare::instance().fereastra())
                    w->update();
            }
            return shell::AsteptareBlocare::instance().pas(ms, altCalculator);
        });
        const bool salvat = salveaza();
        ocupat.stop();
        altul.elibereaza();

        QVERIFY(!salvat);   // busy at the command time-out
        QVERIFY2(picturi.aratata >= 0, "no wait window");
        QVERIFY2(picturi.numar > picturiLaJumatate, "not drawn again while it waits");
        // The engine asks every 10 ms on a folder and a server; pumping 20 ms at each ask made it
        // about 30 times a second.
        QVERIFY2(intrebari >= 60, qPrintable(QStringLiteral("%1 asks in a second").arg(intrebari)));
        QCOMPARE(randuriPC1(), 0);
    }

    void textulFerestrei_data()
    {
        QTest::addColumn<bool>("altulTine");
        QTest::newRow("a slow statement of its own") << false;
        QTest::newRow("a row another session holds") << true;
    }

    // On a server a statement is late either because another session holds what it needs or
    // because the server is still working on it: the window names another computer only in the
    // first case, as the server tells it, and offers its cancel in both.
    void textulFerestrei()
    {
        QFETCH(bool, altulTine);
        if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
            QSKIP("a server's late answers; on a folder the window comes only for another program's lock");
        client_->legatura().setCommandTimeout(10);
        // The question of who holds what is asked on the session this computer keeps for its
        // lists: no session is left beside its own two once the save has ended.
        sesiuniCalculator();
        std::unique_ptr<AltProgram> altul;
        if (altulTine) {
            altul = std::make_unique<AltProgram>(client_->server().dir());
            QVERIFY2(altul->esec().isEmpty(), qPrintable(altul->esec()));
        }
        QStringList texte;   // the window's texts, in the order shown
        bool butonVazut = false;
        bool renuntat = false;
        QElapsedTimer ceas;
        QTimer pas;
        pas.setInterval(50);
        connect(&pas, &QTimer::timeout, this, [&] {
            QWidget *w = shell::AsteptareBlocare::instance().fereastra();
            if (!w)
                return;
            if (!ceas.isValid())
                ceas.start();
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblAsteaptaBlocare")); l && texte.value(texte.size() - 1) != l->text())
                texte << l->text();
            QPushButton *b = shell::AsteptareBlocare::instance().butonRenunta();
            butonVazut = butonVazut || (b && b->isVisible());
            // Held by another: given up once seen a while; its own statement ends by itself.
            if (altulTine && !renuntat && ceas.elapsed() >= 2800) {
                renuntat = true;
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        pas.start();
        const bool salvat = salveaza(altulTine ? QString() : QStringLiteral("SELECT CAST(pg_sleep(1.5) AS TEXT)"));
        pas.stop();
        if (altul)
            altul->elibereaza();

        QVERIFY2(!texte.isEmpty(), "no wait window");
        QVERIFY(butonVazut);
        const QString asteptat = altulTine ? QStringLiteral("Baza de date este folosita de alt calculator.\n"
                                                            "Se asteapta eliberarea ei...")
                                           : QStringLiteral("Serverul lucreaza. Asteptati...");
        // Held by another: said once the server has told (its first moment may still read as
        // the server working); its own statement is never blamed on another computer. On a busy
        // machine the commit after the slow statement may itself be late: the window then says
        // the server is ending the operation.
        if (altulTine) {
            QCOMPARE(texte.last(), asteptat);
        } else {
            QCOMPARE(texte.first(), asteptat);
            for (const QString &t : texte)
                QVERIFY2(t == asteptat || t == shell::AsteptareBlocare::textIncheiere(), qPrintable(t));
        }
        QCOMPARE(salvat, !altulTine);
        QCOMPARE(randuriPC1(), altulTine ? 0 : 1);
        QTRY_COMPARE_WITH_TIMEOUT(sesiuniCalculator(), 2, 5000);
    }

    // The server sessions this computer holds, by the name its sessions give the server: its own
    // and the one its lists read on, once it has opened the company-year; still those two after
    // a list (the list's session back, none opened for a next one that a short list does not
    // need) and while a save waits long enough to ask the server who holds what (asked on the
    // lists' session). Every one of them takes one of the server's connection slots.
    void sesiunileUnuiCalculator()
    {
        if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
            QSKIP("a server's sessions");
        platform::db::Legatura &l = client_->legatura();
        const auto sesiuni = [this] { return sesiuniCalculator(); };
        // Once the lists are read and a spare would have been opened.
        const auto asezate = [&] {
            QElapsedTimer ceas;
            ceas.start();
            while (platform::db::detail::runningAsyncQueries() > 0 && ceas.elapsed() < 5000)
                QTest::qWait(10);
            QTest::qWait(300);
            return sesiuni();
        };
        QTRY_COMPARE(sesiuni(), 2);
        QCOMPARE(asezate(), 2);

        platform::db::Recordset lista;
        lista.Open(QStringLiteral("SELECT Document, ComputerName FROM Lockup ORDER BY Document"), &l,
                   platform::db::adOpenStatic, platform::db::adLockReadOnly, platform::db::adAsyncExecute);
        QTRY_VERIFY(lista.State() == platform::db::adStateOpen);
        lista.Close();
        QCOMPARE(asezate(), 2);

        // Another computer holds FC 77 (its sessions named as its own): this one's save waits.
        l.setCommandTimeout(10);
        platform::db::Legatura altul;
        altul.Open(clienttest::connectionString(client_->server().dir() + QStringLiteral("?application_name=altul")));
        platform::db::Tranzactie t(altul);
        altul.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 77', 'ALTUL')"));
        int inAsteptare = -1;
        bool altCalculator = false;
        QElapsedTimer ceas;
        QTimer pas;
        pas.setInterval(50);
        connect(&pas, &QTimer::timeout, this, [&] {
            QWidget *w = shell::AsteptareBlocare::instance().fereastra();
            if (!w || inAsteptare >= 0)
                return;
            if (!ceas.isValid())
                ceas.start();
            // Past the moment the question is asked, once the server has answered it.
            auto *text = w->findChild<QLabel *>(QStringLiteral("lblAsteaptaBlocare"));
            altCalculator = text && text->text() == shell::AsteptareBlocare::textAltCalculator();
            if (ceas.elapsed() < 2500 || (!altCalculator && ceas.elapsed() < 6000))
                return;
            inAsteptare = sesiuni();
            QTest::mouseClick(shell::AsteptareBlocare::instance().butonRenunta(), Qt::LeftButton);
        });
        pas.start();
        QVERIFY(!salveaza());
        pas.stop();
        t.rollback();
        QVERIFY(altCalculator);
        QCOMPARE(inAsteptare, 2);
        QCOMPARE(asezate(), 2);
    }

    // A server that stops answering this computer's session (its server process stopped, as a
    // machine that hangs or a network that drops its packets): every wait is drawn. The save's
    // transaction start shows the window and its cancel; the cancel, which the silent server
    // never answers, ends the wait at once, the save writes nothing and says it was cancelled,
    // and the next save works on a new session. Its commit shows the window without a cancel
    // (Escape is not taken: a commit cancelled half-way may still have been made), and the save
    // ends saved once the server answers again.
    void serverulTacut_data()
    {
        QTest::addColumn<bool>("laIncheiere");
        QTest::newRow("its transaction's start") << false;
        QTest::newRow("its commit") << true;
    }

    void serverulTacut()
    {
        if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
            QSKIP("a server's session; a folder has no server to stop");
        QFETCH(bool, laIncheiere);
        platform::db::Legatura &l = client_->legatura();
        const pid_t proces = pid_t(l.Execute(QStringLiteral("SELECT pg_backend_pid()"))->Fields(0).Value().toInt());
        QVERIFY(proces > 0);
        // A wait that is never drawn blocks this thread: the server answers again after 10 s,
        // whatever happens here, so such a wait ends and fails below.
        std::atomic<bool> gata{false};
        std::thread garda([&] {
            for (int i = 0; i < 200 && !gata; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(proces, SIGCONT);
        });
        const auto porneste = qScopeGuard([&] {
            gata = true;
            garda.join();
        });
        if (!laIncheiere)
            QCOMPARE(::kill(proces, SIGSTOP), 0);

        QString text;
        bool butonVazut = false;
        qint64 renuntat = -1;
        QElapsedTimer ceas;
        QTimer pas;
        pas.setInterval(50);
        connect(&pas, &QTimer::timeout, this, [&] {
            QWidget *w = shell::AsteptareBlocare::instance().fereastra();
            if (!w)
                return;
            if (!ceas.isValid())
                ceas.start();
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblAsteaptaBlocare")))
                text = l->text();
            QPushButton *b = shell::AsteptareBlocare::instance().butonRenunta();
            butonVazut = butonVazut || (b && b->isVisible());
            if (renuntat < 0 && ceas.elapsed() >= 800) {
                renuntat = ceas.elapsed();
                if (laIncheiere)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            if (laIncheiere && ceas.elapsed() >= 1600)
                ::kill(proces, SIGCONT);
        });
        pas.start();
        shell::SalvareDocument salvare(nullptr);
        const bool salvat = salvare.scrie(QString(), [&](shell::ScriereDocument &s) {
            s.legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 77', 'PC1')"));
            if (laIncheiere)
                ::kill(proces, SIGSTOP);
        });
        salvare.incheie();
        const qint64 sfarsit = ceas.isValid() ? ceas.elapsed() : -1;
        pas.stop();
        ::kill(proces, SIGCONT);

        QVERIFY2(renuntat >= 0, "no wait window");
        QCOMPARE(salvat, laIncheiere);
        if (laIncheiere) {
            QCOMPARE(text, shell::AsteptareBlocare::textIncheiere());
            QVERIFY2(!butonVazut, "a commit's wait offered its cancel");
            QVERIFY2(sfarsit >= 1600, "the commit's wait was given up");
            QCOMPARE(randuriPC1(), 1);
            return;
        }
        QCOMPARE(text, shell::AsteptareBlocare::textServerLucreaza());
        QVERIFY(butonVazut);
        QVERIFY2(sfarsit - renuntat < 1500, qPrintable(QString::number(sfarsit - renuntat)));
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Operatia a fost anulata."));
        QCOMPARE(randuriPC1(), 0);
        QVERIFY(salveaza());
        QCOMPARE(randuriPC1(), 1);
    }

    // The login's connection time-out (300 s) raises the time a statement may run, not the wait
    // for another computer: the save behind a file held 40 s says it is busy once, at 30 s, the
    // command time-out a command gets when nobody set one (no shorter one can be given here
    // without setting the command time-out, which bounds the wait already). On a server the
    // same wait is tst_scrieri_concurente's.
    void asteptareaInDosarSeIncheieLaTermen()
    {
        if (qEnvironmentVariable("VELMORA_TEST_ENGINE") == QLatin1String("postgresql"))
            QSKIP("a folder's file; a server's rows are tst_scrieri_concurente's");
        auto l = std::make_unique<platform::db::Legatura>();
        l->setConnectionTimeout(300);
        l->Open(client_->connectionString());
        aMdiAlba::instance().setLegatura(std::move(l));
        AltProgram altul(client_->server().dir());
        QVERIFY2(altul.esec().isEmpty(), qPrintable(altul.esec()));

        QElapsedTimer ceas;
        ceas.start();
        const bool salvat = salveaza();
        const qint64 ms = ceas.elapsed();
        QVERIFY(!salvat);
        QVERIFY2(ms >= 29000 && ms < 34000, qPrintable(QString::number(ms)));
        QCOMPARE(client_->mesaj().calls().size(), 1);
        QCOMPARE(client_->mesaj().last().text,
                 QStringLiteral("Timpul de asteptare a expirat: baza de date este folosita de alt calculator. "
                                "Asteptati putin si incercati din nou."));
        altul.elibereaza();
        QCOMPARE(randuriPC1(), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--tine")
        return fixtures::caCopil([&] { return tine(QString::fromLocal8Bit(argv[2])); });
    TestAsteptareBlocare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_asteptareblocare.moc"
