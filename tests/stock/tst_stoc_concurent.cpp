// Two computers (two processes, VELMORA_COMPUTER PC1 and PC2) on one server folder at once:
// each takes the same product line by line from depot 1 and saves stock-takings of depot 1.
// The takes never go below the reserved stock and add up to what left the depot; every
// stock-taking gets a key of its own; the file stays sound.
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/screen.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "tests/fixtures/fixtures.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>

namespace {

constexpr int Luari = 30;
constexpr int Inventare = 5;

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder); }

// One computer: `Luari` takes of one P3 each on one line, then `Inventare` stock-takings; prints
// the quantity its line ended with and each stock-taking's key.
int calculator(const QString &folder)
{
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
    ModulSubrutine::Sesiune().NumeCalculator = qEnvironmentVariable("VELMORA_COMPUTER");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 1);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    stock::inregistreazaEcranele();
    ModulSubrutine::Context().DepozitCurent = 1;
    double linie = 0;
    for (int i = 0; i < Luari; ++i) {
        double cantitate = linie + 1;
        shell::TranzactieStoc t;
        ModulSubrutine::MiscaStocul(false, QStringLiteral("P3"), linie, cantitate);
        t.commit();
        linie = cantitate;
    }
    std::printf("luat %g\n", linie);
    for (int i = 0; i < Inventare; ++i) {
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = 1;
        ModulSubrutine::Context().DepozitCurent = 1;
        ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
        auto &e = platform::forms::instance<stock::OSInventar>();
        e.Load();
        e.LiniiInv->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 2, 10);
        e.LiniiInv->IncheieIncarcarea();
        const bool scris = e.SalveazaInventarul() == stock::OSInventar::Salvare::Scrisa;
        std::printf("%s %s\n", scris ? "inventar" : "esec", qPrintable(ModulSubrutine::Context().DocumentCurent));
        e.Unload();
    }
    std::fflush(stdout);
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

}  // namespace

class TestStocConcurent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void douaCalculatoare();
};

void TestStocConcurent::douaCalculatoare()
{
    fixtures::ServerDeTest server;
    {
        platform::db::Legatura l;
        l.Open(conexiune(server.dir()));
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 50, R = 5 WHERE COD = 'P3'"));
    }
    std::vector<std::unique_ptr<QProcess>> procese;
    for (const char *nume : {"PC1", "PC2"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QLatin1String(nume));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--calculator"), server.dir()});
        QVERIFY(p->waitForStarted());
        procese.push_back(std::move(p));
    }
    double luat = 0;
    QStringList chei;
    for (auto &p : procese) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        for (const QString &linie : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (linie.startsWith(QLatin1String("luat ")))
                luat += linie.mid(5).toDouble();
            else if (linie.startsWith(QLatin1String("inventar ")))
                chei << linie.mid(9);
            else
                QFAIL(qPrintable(linie));
        }
    }
    platform::db::Legatura l;
    l.Open(conexiune(server.dir()));
    auto valoare = [&l](const QString &sql) { return l.Execute(sql)->Fields(0).Value(); };
    // 45 free: both lines together got exactly that, and the reserved 5 stayed.
    QCOMPARE(luat, 45.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 5.0);
    QCOMPARE(chei.size(), 2 * Inventare);
    QCOMPARE(QSet<QString>(chei.begin(), chei.end()).size(), 2 * Inventare);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar")).toInt(), 2 * Inventare);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(valoare(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    platform::forms::Application app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--calculator")
        return calculator(QString::fromLocal8Bit(argv[2]));
    TestStocConcurent test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stoc_concurent.moc"
