// Stock take and return: the cases of a line's quantity change, the shortage message held until
// the transaction ends, and eight computers (processes) moving the same products at once.
//
// A computer of the last test is this same program started with "--miscari": it changes the
// quantities of a few lines at random for a while and reports what it took and gave back.
#include "clienttestsupport.h"
#include "platform/db/fakes/faultinjection.h"
#include "platform/db/fakes/statementlog.h"
#include "platform/db/structura.h"
#include "platform/db/tranzactie.h"
#include "shell/stoc.h"
#include "tests/fixtures/copil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>

using ModulSubrutine::Context;
using ModulSubrutine::MiscaStocul;

namespace {

// Records whether a write transaction was open when a message was shown.
class MesajInTranzactie : public platform::components::FakeCutieMesaj {
public:
    int Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y) override
    {
        inTranzactie << aMdiAlba::instance().Legatura().inTransaction();
        return FakeCutieMesaj::Arata(text, icon, buttons, title, x, y);
    }
    QList<bool> inTranzactie;
};

struct Rand {
    double stoc;
    double rezervat;
};

std::optional<Rand> randul(platform::db::Legatura &l, const QString &cod)
{
    auto rs = l.Execute(QStringLiteral("SELECT Stoc, R FROM [1] WHERE COD = ?"), {cod});
    if (rs->Eof())
        return std::nullopt;
    return Rand{rs->Fields(0).Value().toDouble(), rs->Fields(1).Value().toDouble()};
}

// One of the eight computers: random line changes on depot 1 for `ms` milliseconds.
int computer(const QString &folder, quint32 seed, int ms)
{
    clienttest::conecteaza(folder, QStringLiteral("PC%1").arg(seed));
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    Context().DepozitCurent = 1;
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();

    QRandomGenerator aleator(seed);
    const QStringList coduri{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    QHash<QString, double> tinut, luat, dat;
    int incalcari = 0;
    QElapsedTimer ceas;
    ceas.start();
    try {
        while (ceas.elapsed() < ms) {
            const QString cod = coduri[int(aleator.bounded(3))];
            const double vechi = tinut.value(cod);
            shell::TranzactieStoc tranzactie;
            if (aleator.bounded(5) == 0) {
                double neschimbat = vechi;
                MiscaStocul(true, cod, vechi, neschimbat);
                dat[cod] += vechi;
                tinut[cod] = 0;
            } else {
                double cantitate = double(aleator.bounded(9));
                MiscaStocul(false, cod, vechi, cantitate);
                if (cantitate > vechi)
                    luat[cod] += cantitate - vechi;
                else
                    dat[cod] += vechi - cantitate;
                tinut[cod] = cantitate;
            }
            incalcari += l.Execute(QStringLiteral("SELECT COUNT(*) FROM [1] WHERE Stoc < R"))->Fields(0).Value().toInt();
            tranzactie.commit();
        }
    } catch (const platform::Eroare &e) {
        std::printf("error %d %s\n", e.Numar, qPrintable(e.Descriere));
        return 1;
    }
    for (const QString &cod : coduri)
        std::printf("%s %.0f %.0f\n", qPrintable(cod), luat.value(cod), dat.value(cod));
    std::printf("violations %d\n", incalcari);
    ModulSubrutine::setObjMesaj(nullptr);
    return 0;
}

}  // namespace

class TestStoc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void lineChange_data();
    void lineChange();
    void shortageIsShownAfterTheTransaction();
    void failureUndoesTheMove();
    void withoutATransactionOfTheCaller();
    void depotMustBeADepot();
    void takeBack_data();
    void takeBack();
    void eightComputers();

private:
    std::unique_ptr<clienttest::Client> client_;
    MesajInTranzactie *mesaj_ = nullptr;
};

void TestStoc::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    mesaj_ = new MesajInTranzactie;
    ModulSubrutine::setObjMesaj(mesaj_);
}

void TestStoc::init()
{
    mesaj_->clear();
    mesaj_->inTranzactie.clear();
    Context().DepozitCurent = 1;
    client_->legatura().Execute(QStringLiteral("DELETE FROM [1]"));
}

// (Stoc, R) of P1 before, the line's old quantity, the quantity wanted; then Stoc after, the
// quantity granted and whether the shortage message came. A row that is missing is Stoc -1.
void TestStoc::lineChange_data()
{
    QTest::addColumn<bool>("giveBack");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("reserved");
    QTest::addColumn<double>("old");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<double>("stockAfter");
    QTest::addColumn<double>("granted");
    QTest::addColumn<bool>("shortage");

    QTest::newRow("take part of what is free") << false << "P1" << 10.0 << 2.0 << 0.0 << 5.0 << 5.0 << 5.0 << false;
    QTest::newRow("take exactly what is free") << false << "P1" << 10.0 << 2.0 << 0.0 << 8.0 << 2.0 << 8.0 << false;
    QTest::newRow("more than is free, old counts") << false << "P1" << 10.0 << 2.0 << 3.0 << 20.0 << 2.0 << 11.0 << false;
    QTest::newRow("nothing free") << false << "P1" << 2.0 << 2.0 << 0.0 << 1.0 << 2.0 << 0.0 << true;
    QTest::newRow("less than before gives back") << false << "P1" << 10.0 << 0.0 << 4.0 << 1.0 << 13.0 << 1.0 << false;
    QTest::newRow("give back whatever R is") << true << "P1" << 10.0 << 9.0 << 4.0 << 7.0 << 14.0 << 7.0 << false;
    QTest::newRow("code in other case, blanks") << false << " p1 " << 10.0 << 2.0 << 0.0 << 5.0 << 5.0 << 5.0 << false;
    QTest::newRow("no row: nothing free") << false << "P1" << -1.0 << 0.0 << 0.0 << 3.0 << -1.0 << 0.0 << true;
    QTest::newRow("no row: give back makes it") << true << "P1" << -1.0 << 0.0 << 4.0 << 4.0 << 4.0 << 4.0 << false;
    QTest::newRow("no row: keeping less gives back") << false << "P1" << -1.0 << 0.0 << 3.0 << 1.0 << 2.0 << 1.0 << false;
    QTest::newRow("stock below reserved: old goes back") << false << "P1" << 0.0 << 2.0 << 1.0 << 5.0 << 1.0 << 0.0
                                                         << true;
    // 0.1 - 2.3 is the double -2.1999999999999997: the stock keeps 2.8, not 2.8000000000000003.
    QTest::newRow("fractional difference as written") << false << "P1" << 5.0 << 0.0 << 0.1 << 2.3 << 2.8 << 2.3
                                                       << false;
}

void TestStoc::lineChange()
{
    QFETCH(bool, giveBack);
    QFETCH(QString, code);
    QFETCH(double, stock);
    QFETCH(double, reserved);
    QFETCH(double, old);
    QFETCH(double, wanted);
    QFETCH(double, stockAfter);
    QFETCH(double, granted);
    QFETCH(bool, shortage);

    auto &l = client_->legatura();
    if (stock >= 0)
        l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', ?, ?)"), {stock, reserved});
    double cantitate = wanted;
    {
        shell::TranzactieStoc tranzactie;
        MiscaStocul(giveBack, code, old, cantitate);
        tranzactie.commit();
    }
    QCOMPARE(cantitate, granted);
    const auto dupa = randul(l, QStringLiteral("P1"));
    // Exactly: a stock off in its last digits is a fault (a fuzzy compare would let it pass).
    const double stocDupa = dupa ? dupa->stoc : -1.0;
    QVERIFY2(stocDupa == stockAfter, qPrintable(QString::number(stocDupa, 'g', 17)));
    if (dupa)
        QCOMPARE(dupa->rezervat, stock >= 0 ? reserved : 0.0);
    QCOMPARE(mesaj_->calls().size(), shortage ? 1 : 0);
    if (shortage) {
        const auto m = mesaj_->last();
        QCOMPARE(m.text, QStringLiteral("Pentru produsul ") + code + QStringLiteral("\r\n Nu Exista Marfa In Stoc !"));
        QCOMPARE(m.icon, 48);
        QCOMPARE(m.buttons, 0);
        QCOMPARE(m.title, QStringLiteral("Lipsa Marfa"));
        QCOMPARE(m.x, 3000);
        QCOMPARE(m.y, 3000);
    }
}

// SQLite locks the whole file while a write transaction is open: the message waits for the
// commit, and is shown once per shortage, in order.
void TestStoc::shortageIsShownAfterTheTransaction()
{
    client_->legatura().Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', 2, 2), ('P2', 0, 0)"));
    shell::TranzactieStoc tranzactie;
    double a = 1, b = 3;
    MiscaStocul(false, QStringLiteral("P1"), 0, a);
    MiscaStocul(false, QStringLiteral("P2"), 0, b);
    QCOMPARE(mesaj_->calls().size(), 0);
    QCOMPARE(tranzactie.mesajeAmanate().size(), 2);
    tranzactie.commit();
    QCOMPARE(mesaj_->calls().size(), 2);
    QCOMPARE(mesaj_->inTranzactie, (QList<bool>{false, false}));
    QVERIFY(mesaj_->calls()[0].text.contains(QLatin1String("P1")));
    QVERIFY(mesaj_->calls()[1].text.contains(QLatin1String("P2")));
}

// A failure later in the line's change takes the move back; the shortage it spoke of goes
// with it.
void TestStoc::failureUndoesTheMove()
{
    auto &l = client_->legatura();
    l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', 10, 2), ('P2', 0, 0)"));
    platform::db::FaultInjection defect(l);
    defect.failWhenContains(QStringLiteral("Linii"), platform::err::EroareSql, QStringLiteral("linia nu se scrie"));
    try {
        shell::TranzactieStoc tranzactie;
        double a = 5, b = 1;
        MiscaStocul(false, QStringLiteral("P1"), 0, a);
        MiscaStocul(false, QStringLiteral("P2"), 0, b);
        l.Execute(QStringLiteral("INSERT INTO Linii VALUES (1)"));
        tranzactie.commit();
        QFAIL("the line's write should have failed");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Descriere, QStringLiteral("linia nu se scrie"));
    }
    QVERIFY(!l.inTransaction());
    QCOMPARE(randul(l, QStringLiteral("P1"))->stoc, 10.0);
    QCOMPARE(mesaj_->calls().size(), 0);
}

// Called with no transaction at all, the read and the write still go together, and the
// message follows them.
void TestStoc::withoutATransactionOfTheCaller()
{
    auto &l = client_->legatura();
    l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', 10, 2), ('P2', 1, 1)"));
    platform::db::StatementLog jurnal(l);
    double a = 5, b = 1;
    MiscaStocul(false, QStringLiteral("P1"), 0, a);
    MiscaStocul(false, QStringLiteral("P2"), 0, b);
    QCOMPARE(jurnal.texts().first(), QStringLiteral("BEGIN IMMEDIATE"));
    QVERIFY(!l.inTransaction());
    QCOMPARE(randul(l, QStringLiteral("P1"))->stoc, 5.0);
    QCOMPARE(mesaj_->inTranzactie, QList<bool>{false});
}

void TestStoc::depotMustBeADepot()
{
    Context().DepozitCurent = 0;
    double q = 1;
    try {
        shell::TranzactieStoc tranzactie;
        MiscaStocul(false, QStringLiteral("P1"), 0, q);
        QFAIL("depot 0 has no table");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, platform::err::ArgumentGresit);
    }
}

// Taking back what a stored document brought into depot 1 (a delete, or a line lowered at a
// re-save): lines "code:quantity" of the take-back, summed per product; P1's (Stoc, R) before
// (P2 has no row); the product refused, "" when the depot holds all of it free. Nothing moves.
void TestStoc::takeBack_data()
{
    QTest::addColumn<int>("depot");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("reserved");
    QTest::addColumn<QString>("refused");

    QTest::newRow("still all there") << 1 << "P1:4" << 10.0 << 0.0 << "";
    QTest::newRow("exactly what is free") << 1 << "P1:4" << 6.0 << 2.0 << "";
    QTest::newRow("reserved is not free") << 1 << "P1:4" << 5.0 << 2.0 << "P1";
    QTest::newRow("issued since, below nothing") << 1 << "P1:4" << -1.0 << 0.0 << "P1";
    QTest::newRow("lines of one product add up, any case") << 1 << "P1:3, p1 :2" << 4.0 << 0.0 << "P1";
    QTest::newRow("a re-save putting more in offsets") << 1 << "P1:5,P1:-3" << 2.0 << 0.0 << "";
    QTest::newRow("a re-save raising it takes nothing") << 1 << "P1:2,P1:-3" << -5.0 << 0.0 << "";
    QTest::newRow("no row holds nothing") << 1 << "P2:1,P1:1" << 10.0 << 0.0 << "P2";
    QTest::newRow("not a depot: nothing was moved there") << 0 << "P1:4" << 0.0 << 0.0 << "";
}

void TestStoc::takeBack()
{
    QFETCH(int, depot);
    QFETCH(QString, lines);
    QFETCH(double, stock);
    QFETCH(double, reserved);
    QFETCH(QString, refused);

    auto &l = client_->legatura();
    l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', ?, ?)"), {stock, reserved});
    QList<shell::CantitateRetrasa> retras;
    for (const QString &linie : lines.split(u','))
        retras.append({linie.section(u':', 0, 0), linie.section(u':', 1).toDouble()});
    shell::TranzactieStoc tranzactie;
    QCOMPARE(shell::RetragereNeacoperita(l, depot, retras), refused);
    tranzactie.commit();
    QCOMPARE(randul(l, QStringLiteral("P1"))->stoc, stock);
    QVERIFY(!randul(l, QStringLiteral("P2")));
}


// Eight computers change lines of the same three products at once for two seconds. Afterwards
// every product holds its opening stock less what was granted plus what was given back, never
// went below its reserved quantity, and the file is sound.
void TestStoc::eightComputers()
{
    auto &l = client_->legatura();
    const QHash<QString, Rand> inceput{{QStringLiteral("P1"), {300, 20}},
                                       {QStringLiteral("P2"), {40, 40}},
                                       {QStringLiteral("P3"), {25, 0}}};
    for (auto it = inceput.cbegin(); it != inceput.cend(); ++it)
        l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES (?, ?, ?)"),
                  {it.key(), it->stoc, it->rezervat});

    std::vector<std::unique_ptr<QProcess>> calculatoare;
    for (int i = 1; i <= 8; ++i) {
        auto p = std::make_unique<QProcess>();
        fixtures::pornesteCopil(*p, {QStringLiteral("--miscari"), client_->server().dir(), QString::number(i),
                                     QStringLiteral("2000")});
        QVERIFY(p->waitForStarted());
        calculatoare.push_back(std::move(p));
    }
    QHash<QString, double> luat, dat;
    for (auto &p : calculatoare) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 60000), qPrintable(fixtures::despreCopil(*p)));
        const QList<QByteArray> randuri = p->readAllStandardOutput().trimmed().split('\n');
        for (const QByteArray &r : randuri) {
            const QList<QByteArray> c = r.split(' ');
            if (c[0] == "violations") {
                QCOMPARE(c[1].toInt(), 0);
            } else {
                luat[QString::fromLatin1(c[0])] += c[1].toDouble();
                dat[QString::fromLatin1(c[0])] += c[2].toDouble();
            }
        }
    }
    for (auto it = inceput.cbegin(); it != inceput.cend(); ++it) {
        const auto dupa = randul(l, it.key());
        QVERIFY(dupa);
        QCOMPARE(dupa->stoc, it->stoc - luat.value(it.key()) + dat.value(it.key()));
        QVERIFY(dupa->stoc >= dupa->rezervat);
    }
    QVERIFY(luat.value(QStringLiteral("P1")) > 0);   // the computers did move stock
    QCOMPARE(luat.value(QStringLiteral("P2")), 0.0);    // nothing of P2 is free
    QCOMPARE(platform::db::verificaIntegritatea(l), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--miscari")
        return fixtures::caCopil([&] {
            return computer(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt(), QByteArray(argv[4]).toInt());
        });
    TestStoc test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stoc.moc"
