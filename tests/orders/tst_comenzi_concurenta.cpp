// Four computers (processes with their own VELMORA_COMPUTER) saving new orders and price lists
// on one server, a folder or a PostgreSQL database, at once: every number is taken once and the
// numbers follow one another, every header has all its lines, and the database is sound
// afterwards.
#include "tests/fixtures/copil.h"
#include "tests/shell/clienttestsupport.h"

#include "orders/ko.h"
#include "orders/oslp.h"
#include "platform/controls/combobox.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniitarif.h"

#include "server/conexiune.h"
#include "server/executie.h"

#include <QApplication>
#include <QSqlQuery>
#include <QProcess>
#include <cstdio>

namespace {

// With DeFiecare this fixes the expected numbers: 4 computers saving 5 each make 20 orders and 20
// lists, numbered 0 to 19.
constexpr int Calculatoare = 4;
constexpr int DeFiecare = 5;
// The line counts are used both when saving and in the final query, so a header that lost a line
// is found.
constexpr int LiniiComanda = 3;
constexpr int LiniiLista = 2;

// One computer: waits for "go", then saves its orders and lists one after the other.
int calculator(const QString &folder)
{
    // The computer's name has to be known before connecting, since the connection is made under
    // it.
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    orders::inregistreazaEcranele();
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks; without the flush the parent would wait for "ready"
    // until its time ran out.
    std::fflush(stdout);
    char linie[64];
    // Blocks until the parent writes. The text itself is not compared; a closed input ends the
    // process before it saves anything.
    if (!std::fgets(linie, sizeof linie, stdin))
        return 1;
    int erori = 0;
    for (int i = 0; i < DeFiecare; ++i) {
        ModulSubrutine::Context() = ContextDocument{};
        // Even turns save client orders and odd ones supplier orders, so i = 0 to 4 gives 161,
        // 160, 161, 160, 161. Both kinds draw numbers from the one series in CC.
        ModulSubrutine::Context().EcCurent = quint8(i % 2 ? 160 : 161);
        auto &ko = platform::forms::instance<orders::KO>();
        ko.Load();
        (*ko.txt)(0)->setText(ModulSubrutine::Sesiune().NumeCalculator);
        ko.lbl->setCaption(QStringLiteral("Partener"));
        for (int l = 1; l <= LiniiComanda; ++l)
            ko.LiniiCo->PuneLinie(QStringLiteral("P%1").arg(l), QStringLiteral("Produs"), l, true, l, false);
        ko.Comanda(2);
        ko.Unload();

        ModulSubrutine::Context() = ContextDocument{};
        auto &lp = platform::forms::instance<orders::OsLp>();
        lp.Load();
        for (int l = 1; l <= LiniiLista; ++l)
            lp.LiniiLp->PuneLinie(QStringLiteral("P%1").arg(l), QStringLiteral("Produs"), l, true, QStringLiteral("ROL"));
        if (!lp.SalveazaListaPreturi())
            ++erori;
        lp.Unload();
    }
    // Nothing is read back from Comanda above, so a failed order is noticed by its message. A list
    // may be counted twice, once by its result and once here, which does no harm: only zero or not
    // zero matters.
    for (const auto &apel : mesaj.calls())
        if (apel.title == QLatin1String("Eroare")) {
            ++erori;
            std::fprintf(stderr, "Eroare: %s\n", qPrintable(apel.text));   // for the parent's failure
        }
    // The outcome travels in this word, because the function returns 0 even after errors.
    std::printf("%s\n", erori ? "eroare" : "gata");
    std::fflush(stdout);
    // mesaj is a local object, so the shared pointer to it is cleared before it goes out of scope.
    ModulSubrutine::setObjMesaj(nullptr);
    return 0;
}

}  // namespace

class TestComenziConcurenta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void patruCalculatoare();
};

void TestComenziConcurenta::patruCalculatoare()
{
    fixtures::ServerDeTest server;
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < Calculatoare; ++i) {
        auto p = std::make_unique<QProcess>();
        fixtures::pornesteCopil(*p, {QStringLiteral("--calculator"), server.dir()}, QStringLiteral("PC-%1").arg(i));
        QVERIFY(p->waitForStarted());
        // Each computer is awaited until it has connected and registered its screens, so slow
        // starts do not count as part of the contest.
        const QString esec = fixtures::asteaptaLinia(*p, "ready", 30000);
        QVERIFY2(esec.isEmpty(), qPrintable(esec));
        procese.push_back(std::move(p));
    }
    // Released in a loop of its own, after all four are ready; otherwise the first could finish
    // saving before the last had started.
    for (auto &p : procese)
        p->write("go\n");
    // Waiting in order costs nothing, as the other processes go on saving meanwhile. An empty esec
    // means the line arrived.
    for (auto &p : procese) {
        const QString esec = fixtures::asteaptaLinia(*p, "gata", 120000);
        QVERIFY2(esec.isEmpty(), qPrintable(esec));
        QVERIFY2(fixtures::aIncheiatBine(*p, 30000), qPrintable(fixtures::despreCopil(*p)));
    }

    // The database is read after every process has ended, so the checks see the final state.
    auto db = server.deschideSocietate();
    // Collects the first column of each row as a number. A UNION ALL query therefore gives one
    // entry per branch, even when both are 0.
    auto numere = [&](const QString &sql) {
        QList<int> r;
        QSqlQuery q = server::executa(db->db(), sql);
        while (q.next())
            r << q.value(0).toInt();
        return r;
    };
    QList<int> asteptat;
    // Comparing with the full run 0 to 19 catches a number taken twice as well as a gap.
    for (int i = 0; i < Calculatoare * DeFiecare; ++i)
        asteptat << i;
    // substr counts from 1 and "COMANDA " has 8 characters, so "COMANDA 12" yields "12". The cast
    // makes 9 sort before 10, which text order would not.
    QCOMPARE(numere(QStringLiteral("SELECT CAST(substr(Document, 9) AS INTEGER) AS n FROM CC ORDER BY n")), asteptat);
    QCOMPARE(numere(QStringLiteral("SELECT CAST(substr(Lp, 4) AS INTEGER) AS n FROM LP ORDER BY n")), asteptat);
    // Every header with all its lines.
    QCOMPARE(numere(QStringLiteral("SELECT count(*) FROM CC WHERE (SELECT count(*) FROM CL WHERE CL.Document = CC.Document) <> %1"
                                   " UNION ALL SELECT count(*) FROM LP WHERE (SELECT count(*) FROM LPL WHERE LPL.Lp = LP.Lp) <> %2")
                        .arg(LiniiComanda)
                        .arg(LiniiLista)),
             (QList<int>{0, 0}));
    QCOMPARE(server::verificaIntegritatea(db->db()), QStringLiteral("ok"));
}

// The same program plays both parts: started with exactly "--calculator" and a folder it is one
// computer, otherwise its arguments go to the test runner. The QApplication comes first because
// both parts may need it, the child for its screens.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2])); });
    TestComenziConcurenta test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comenzi_concurenta.moc"
