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

#include "platform/db/tranzactie.h"
#include "shell/asteptareblocare.h"
#include "shell/salvare.h"
#include "tests/fixtures/copil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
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

    int randuriPC1()
    {
        return client_->legatura()
            .Execute(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = 'PC1'"))
            ->Fields(0)
            .Value()
            .toInt();
    }

private Q_SLOTS:
    void init() { client_ = std::make_unique<clienttest::Client>(); }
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
        // The question of who holds what is asked on a session of its own, which goes with the
        // wait: none is left once the save has ended.
        const auto intrebari = [this] {
            return client_->legatura()
                .Execute(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                        " AND pid <> pg_backend_pid() AND query LIKE '%pg_blocking_pids%'"))
                ->Fields(0)
                .Value()
                .toInt();
        };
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
        // the server working); its own statement is never blamed on another computer.
        if (altulTine)
            QCOMPARE(texte.last(), asteptat);
        else
            QCOMPARE(texte, QStringList{asteptat});
        QCOMPARE(salvat, !altulTine);
        QCOMPARE(randuriPC1(), altulTine ? 0 : 1);
        QTRY_COMPARE_WITH_TIMEOUT(intrebari(), 0, 5000);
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
