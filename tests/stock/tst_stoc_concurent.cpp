// Two computers (two processes, VELMORA_COMPUTER PC1 and PC2) on one server folder at once:
// each takes the same product line by line from depot 1, saves issues and transfers of another
// product from the stock-document screen (each line raised, then lowered) and saves
// stock-takings of depot 1. The takes never go below the reserved stock and add up to what left
// the depot; the depot keeps what the saved lines leave it, the transfers' destination holds
// what they carry; every document gets a key of its own; the file stays sound.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/forms/application.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniimiscare.h"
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
constexpr int Documente = 8;   // issues and transfers, alternately

const QDate Ziua(2009, 3, 1);

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder); }

// One stock document of depot 1 from the screen, as a user enters it: an issue (class 3) or a
// transfer to depot 2 (class 4), one line of P1 raised to 10, then lowered to 4, saved. Prints
// the kind, the key and the quantity its line was saved with ("esec" when the save failed).
void documentStoc(bool transfer)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = transfer ? 4 : 3;
    auto &e = platform::forms::instance<stock::OsBonConsum>();
    e.Load();
    e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.DataInv->setValue(Ziua);
    ModulSubrutine::Context().DataDocCurent = Ziua;
    ModulSubrutine::Context().DataPlatiiCurenta = Ziua;
    if (transfer)
        e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
    e.aleTipul({QStringLiteral("1"), transfer ? QStringLiteral("Transfer") : QStringLiteral("Consum"),
                QStringLiteral("Bon Consum"), QStringLiteral("371"), transfer ? QStringLiteral("904") : QStringLiteral("903")});
    const QString cheie = (*e.txt)(3)->text();
    platform::linegrids::LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Lapte"), QStringLiteral("2")});
    d.setQuantity(1, 10);
    d.setQuantity(1, 4);
    const double cantitate = d.lines().value(0).Cantitate();
    d.escape();
    e.Salveaza();
    if (e.isLoaded()) {
        std::printf("esec %s\n", qPrintable(cheie));
        e.Unload();
        ModulSubrutine::ElibereazaDocument();
        return;
    }
    std::printf("%s %s;%g\n", transfer ? "transfer" : "bon", qPrintable(cheie), cantitate);
}

// One computer: `Luari` takes of one P3 each on one line, then `Documente` issues and transfers
// of P1, then `Inventare` stock-takings; prints the quantity its line ended with, each
// document's key and quantity and each stock-taking's key. A message other than the lack of
// stock is printed too, and fails the test.
int calculator(const QString &folder)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
    ModulSubrutine::Sesiune().NumeCalculator = qEnvironmentVariable("VELMORA_COMPUTER");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = Ziua;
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
    for (int i = 0; i < Documente; ++i)
        documentStoc(i % 2 == 1);
    for (int i = 0; i < Inventare; ++i) {
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = 1;
        ModulSubrutine::Context().DepozitCurent = 1;
        ModulSubrutine::Context().DataDocCurent = Ziua;
        auto &e = platform::forms::instance<stock::OSInventar>();
        e.Load();
        e.LiniiInv->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 2, 10);
        e.LiniiInv->IncheieIncarcarea();
        const bool scris = e.SalveazaInventarul() == stock::OSInventar::Salvare::Scrisa;
        std::printf("%s %s\n", scris ? "inventar" : "esec", qPrintable(ModulSubrutine::Context().DocumentCurent));
        e.Unload();
    }
    for (const auto &m : mesaje->calls())
        if (m.title != QLatin1String("Lipsa Marfa"))
            std::printf("mesaj %s: %s\n", qPrintable(m.title), qPrintable(m.text));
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
        // 56 of P1 free: the lines (4 each, raised to 10 first) ask for more than that in all.
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 60, R = 4 WHERE COD = 'P1'"));
        l.Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                                 " VALUES (903, 'Consum', 'Bon Consum', '601', 3), (904, 'Transfer', 'Bon Consum', '371', 4)"));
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
    // Key -> quantity saved, per kind.
    QMap<QString, double> bonuri, transferuri;
    const auto document = [](QMap<QString, double> &m, const QString &text) {
        const qsizetype punct = text.lastIndexOf(u';');
        QVERIFY(!m.contains(text.left(punct)));
        m.insert(text.left(punct), text.mid(punct + 1).toDouble());
    };
    for (auto &p : procese) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        for (const QString &linie : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (linie.startsWith(QLatin1String("luat ")))
                luat += linie.mid(5).toDouble();
            else if (linie.startsWith(QLatin1String("inventar ")))
                chei << linie.mid(9);
            else if (linie.startsWith(QLatin1String("bon ")))
                document(bonuri, linie.mid(4));
            else if (linie.startsWith(QLatin1String("transfer ")))
                document(transferuri, linie.mid(9));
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
    // Every issue and transfer stored with its own key and the quantity its screen showed; depot 1
    // lost exactly what they hold (the rest of each raise came back), never more than was free;
    // depot 2 received what the transfers hold.
    QCOMPARE(bonuri.size() + transferuri.size(), 2 * Documente);
    double scos = 0, primit = 0;
    for (auto [m, tabel] : {std::pair{&bonuri, QStringLiteral("LiniiBonC")}, std::pair{&transferuri, QStringLiteral("LiniiTransfer")}}) {
        QCOMPARE(valoare(QStringLiteral("SELECT count(DISTINCT Document) FROM %1").arg(tabel)).toInt(), int(m->size()));
        for (auto i = m->cbegin(); i != m->cend(); ++i) {
            auto rs = l.Execute(QStringLiteral("SELECT Cantitatea FROM %1 WHERE Document = ? AND [Cod Produs] = 'P1'").arg(tabel),
                                {i.key()});
            QVERIFY2(!rs->Eof(), qPrintable(i.key()));
            QCOMPARE(rs->Fields(0).Value().toDouble(), i.value());
            scos += i.value();
            if (m == &transferuri)
                primit += i.value();
        }
    }
    QVERIFY(scos > 0 && scos <= 56);
    QVERIFY(primit > 0);
    const double stocP1 = valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble();
    QCOMPARE(stocP1, 60 - scos);
    QVERIFY(stocP1 >= 4);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'")).toDouble(), primit);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(platform::db::verificaIntegritatea(l), QStringLiteral("ok"));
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
