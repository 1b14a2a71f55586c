// A computer killed (SIGKILL) while a document whose lines move stock at entry is open: a trade
// invoice with lines entered, a production note just started (materials taken, residues given),
// a consumption note with a line; or just after saving the invoice. Its lock is then found dead by another computer once the
// heartbeat has expired, or the dead computer starts again. A program terminated instead
// (SIGTERM: a logout, a shutdown) ends by itself with the same open document. Afterwards nothing of it is left
// (no lock, no recorded move), the stock rebuild runs, and the live stock it finds equals the
// book stock it computes, for every product of every depot. The header it numbered for the open
// document goes too, its number still counted as used. So it does when a validation closed the
// open document's period before the computer died: the header was never saved, so it is no
// document of that period, and clear-locks, the computer's next start, a stock rebuild and
// another computer asking for the document all end it.
// A document left unsaved by its editor gives back, with its lock, what its lines moved as far as
// the server still counts it as this computer's: nothing twice when another computer took the
// document over meanwhile (this computer's heartbeat lost), its save refused. A lookup's Escape
// that gave the lock back while the document stayed open keeps what its lines moved to be given
// back when the document is left, or when the program ends or dies first (found by the other
// computers once its heartbeat is older than the limit, though no lock row leads to it); a save
// after it keeps that stock taken, at the next start too.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/fereastramdi.h"
#include "production/productie_comun.h"
#include "server/blocare.h"
#include "server/demo.h"
#include "server/linie_comanda.h"
#include "server/proc_start_stoc.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/stoc.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <cstdio>

namespace {

const QString Mort = QStringLiteral("PRABUSIT");
const QDate Ziua(2009, 12, 30);

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(folder); }

platform::components::FakeCutieMesaj *conecteaza(const QString &folder)
{
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
    static platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::AflaNumeCalculator();
    return &mesaj;
}

// Start as the editors ask it; a production note's DescriereDepozit names its order (none here).
int incepe(int operatie, int idTop, const QString &client, double cantitate, int tipBon)
{
    const QString descriere = operatie == 20 ? QString() : QStringLiteral("Central");
    return ModulSubrutine::IncepeDocument({.Operatiune = operatie, .IdTop = idTop, .Client = client,
        .SoldTotal = cantitate, .DescriereDepozit = descriere, .TipBon = tipBon});
}

void ia(const QString &cod, double vechi, double cantitate)
{
    shell::TranzactieStoc t;
    ModulSubrutine::MiscaStocul(false, cod, vechi, cantitate);
    t.commit();
}

// The computer that dies: opens a document of `familie` in depot 1, moves its stock as the
// editor does, prints the key and waits to be killed.
int deschideSiAsteapta(const QString &folder, const QString &familie)
{
    auto *mesaj = conecteaza(folder);
    const auto refuzat = [mesaj] {
        std::fprintf(stderr, "refused: %s\n", qPrintable(mesaj->last().text));
        return 2;
    };
    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 1;
    c.DataDocCurent = Ziua;
    c.DataPlatiiCurenta = Ziua;
    if (familie.startsWith(QLatin1String("factura"))) {
        c.EcCurent = 5;   // a client invoice on the FC series: its lines take stock
        if (incepe(0, 20, QString(), 0, 0) != 0)
            return refuzat();
        ia(QStringLiteral("M1"), 0, 3);
        ia(QStringLiteral("M1"), 3, 5);   // the quantity raised on the same line
        ia(QStringLiteral("P2"), 0, 2);
        // A lookup cancelled with no document screen in front gives the lock back; the
        // document's lines still hold their stock.
        if (familie.endsWith(QLatin1String("escape")))
            aMdiAlba::instance().GridFiltru_ApasaEscape();
        if (familie.endsWith(QLatin1String("salvata"))) {
            // Saved: its lines now explain the moves, and the lock goes with the save.
            platform::db::Legatura &l = aMdiAlba::instance().Legatura();
            platform::db::Tranzactie t(l);
            l.Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea)"
                                     " VALUES (?, 1, 'M1', 5), (?, 2, 'P2', 2)"),
                      {c.DocumentCurent, c.DocumentCurent});
            ModulSubrutine::ElibereazaDocument();
            t.commit();
        }
    } else if (familie == QLatin1String("productie")) {
        c.EcCurent = 90;
        auto linii = production::citesteFisaPlanificata(production::legatura(), QStringLiteral("P2"), 2);
        if (incepe(20, 0, QStringLiteral("P2"), 2, 0) != 0)
            return refuzat();
        shell::TranzactieStoc t;
        production::miscaStoculLaPornire(linii);
        t.commit();
    } else {
        c.EcCurent = 3;   // another issue: its lines take stock
        if (incepe(7, 0, QString(), 0, 1) != 0)
            return refuzat();
        ia(QStringLiteral("M1"), 0, 4);
    }
    // Waits as the program does, in its event loop, ending on a termination signal as it does
    // (heard from before the key is told, so a signal sent at once is not missed).
    platform::forms::FereastraMdi::handleTerminationSignal();
    std::printf("%s\n", qPrintable(c.DocumentCurent));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The dead computer's next start on the same company-year.
int reporneste(const QString &folder)
{
    auto *mesaj = conecteaza(folder);
    return ModulSubrutine::CurataLocurileRamase() && mesaj->calls().isEmpty() ? 0 : 1;
}

QProcess *porneste(QObject *parinte, const QStringList &argumente)
{
    auto *p = new QProcess(parinte);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    fixtures::pornesteCopil(*p, argumente, Mort, env);
    return p;
}

// "depot/product" -> live stock, for every depot.
QMap<QString, double> stocViu(platform::db::Legatura &l)
{
    QMap<QString, double> stoc;
    QList<int> depozite;
    for (auto rs = l.Execute(QStringLiteral("SELECT Depozit FROM Depozite")); !rs->Eof(); rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    for (int d : depozite)
        for (auto rs = l.Execute(QStringLiteral("SELECT COD, Stoc FROM [%1]").arg(d)); !rs->Eof(); rs->MoveNext())
            stoc.insert(QStringLiteral("%1/%2").arg(d).arg(rs->Fields(0).Value().toString()),
                        rs->Fields(1).Value().toDouble());
    return stoc;
}

}  // namespace

class TestStocPrabusire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // One case a row, each on a copy of the demo company; the rows are shared among three
    // functions so that none runs for long on a busy PostgreSQL server.
    void stocReintorsDupaPrabusire_data();
    void stocReintorsDupaPrabusire() { prabusire(); }
    void stocReintorsDinProductieSiBon_data();
    void stocReintorsDinProductieSiBon() { prabusire(); }
    void stocReintorsInPerioadaInchisa_data();
    void stocReintorsInPerioadaInchisa() { prabusire(); }
    void documentParasit_data();
    void documentParasit();

private:
    static void coloane();
    void prabusire();

    // The demo company, made once: each case works on a copy of it.
    std::unique_ptr<fixtures::ServerGol> model_;
};

void TestStocPrabusire::initTestCase()
{
    server::inregistreazaProceduri();
    model_ = std::make_unique<fixtures::ServerGol>();
    server::createDemo(model_->nume(), 2009);
}

void TestStocPrabusire::coloane()
{
    QTest::addColumn<QString>("familie");
    // How its end is met: "expirat" another computer finds the heartbeat expired, "repornit" the
    // dead computer starts again, "terminat" the program is terminated and ends by itself.
    // "clear-locks" the administrator's velmora-server clear-locks, "recalculat" a stock rebuild
    // once the heartbeat has expired.
    QTest::addColumn<QString>("sfarsit");
    // Another user's "validare" closed the open document's period before the computer died.
    QTest::addColumn<bool>("validat");
}

namespace {
void fiecareSfarsit(std::initializer_list<const char *> familii)
{
    for (const char *familie : familii) {
        QTest::addRow("%s, lock expired", familie) << QString::fromLatin1(familie) << QStringLiteral("expirat") << false;
        QTest::addRow("%s, computer restarted", familie) << QString::fromLatin1(familie) << QStringLiteral("repornit") << false;
        QTest::addRow("%s, program terminated", familie) << QString::fromLatin1(familie) << QStringLiteral("terminat") << false;
    }
}
}  // namespace

void TestStocPrabusire::stocReintorsDupaPrabusire_data()
{
    coloane();
    fiecareSfarsit({"factura", "factura escape"});
    // Killed after the save, before anything else: nothing may be given back.
    QTest::addRow("factura salvata, computer restarted") << QStringLiteral("factura salvata") << QStringLiteral("repornit")
                                                         << false;
}

void TestStocPrabusire::stocReintorsDinProductieSiBon_data()
{
    coloane();
    fiecareSfarsit({"productie", "bon"});
}

void TestStocPrabusire::stocReintorsInPerioadaInchisa_data()
{
    coloane();
    for (const char *sfarsit : {"expirat", "repornit", "terminat", "clear-locks", "recalculat"})
        QTest::addRow("factura, period closed, %s", sfarsit) << QStringLiteral("factura") << QString::fromLatin1(sfarsit) << true;
    QTest::addRow("productie, period closed, repornit") << QStringLiteral("productie") << QStringLiteral("repornit") << true;
    QTest::addRow("bon, period closed, repornit") << QStringLiteral("bon") << QStringLiteral("repornit") << true;
}

void TestStocPrabusire::prabusire()
{
    QFETCH(QString, familie);
    QFETCH(QString, sfarsit);
    QFETCH(bool, validat);
    fixtures::ServerGol dir(fixtures::ServerGol::CopieDupa{*model_});   // a folder, or a PostgreSQL database
    platform::db::Legatura l;
    l.Open(conexiune(dir.nume()));
    auto numar = [&](const QString &sql) { return l.Execute(sql, {Mort})->Fields(0).Value().toInt(); };
    // P2 is made from M1 (taken) and gives R1 (a residue, given).
    l.Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep) VALUES ('P2', 'Paine', 1, 0, 1)"));
    l.Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip) VALUES"
                             " ('P2', 1, 'M1', 'Faina', 2, 2, 0, 'P'), ('P2', 2, 'R1', 'Tarate', 1, 1, 0, 'R')"));
    const QMap<QString, double> inainte = stocViu(l);

    QProcess *mort = porneste(this, {QStringLiteral("--deschide"), dir.nume(), familie});
    if (!mort->waitForReadyRead(60000))
        QFAIL(qPrintable(QStringLiteral("the computer ended before its document was open: ") + fixtures::despreCopil(*mort)));
    const QString cheie = QString::fromUtf8(mort->readLine()).trimmed();
    QVERIFY2(!cheie.isEmpty(), "the document was not started");
    QVERIFY2(stocViu(l).value(QStringLiteral("1/M1")) < inainte.value(QStringLiteral("1/M1")), "no stock was taken");
    const QString altul = QStringLiteral("ALT") + Mort;
    if (familie.endsWith(QLatin1String("escape"))) {
        // No lock row is left, only the record of the moves; while the computer lives, another
        // computer taking a lock leaves that record alone.
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?")), 0);
        const int miscari = numar(QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?"));
        QVERIFY(miscari > 0);
        platform::db::Tranzactie t(l);   // rolled back
        QCOMPARE(server::blocheaza(l, QStringLiteral("ALT 1"), 1, QString(), altul), server::RezultatBlocare::Acordata);
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?")), miscari);
    }
    if (validat) {
        // The program's "validare" up to the document's day, as another user runs it.
        platform::db::Tranzactie t(l);
        platform::db::Comanda cmd(&l);
        cmd.setCommandText(QStringLiteral("Validare"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Data"), platform::db::adDBTimeStamp, platform::db::adParamInput, 0, Ziua));
        cmd.Execute(nullptr, platform::db::adExecuteNoRecords);
        t.commit();
        QCOMPARE(l.Execute(QStringLiteral("SELECT (SELECT count(*) FROM CAP_IESIRI WHERE Document = ? AND Validat <> 0)"
                                          " + (SELECT count(*) FROM CapBonConsum WHERE IdBonConsum = ? AND Validat <> 0)"
                                          " + (SELECT count(*) FROM pNp WHERE Id = ? AND V <> 0)"),
                           {cheie, cheie, cheie})
                     ->Fields(0).Value().toInt(),
                 0);
    }
    if (sfarsit == QLatin1String("terminat")) {
        mort->terminate();
        QVERIFY2(mort->waitForFinished(30000) && mort->exitStatus() == QProcess::NormalExit,   // it ended itself
                 qPrintable(fixtures::despreCopil(*mort)));
    } else {
        mort->kill();
        QVERIFY(mort->waitForFinished(10000));
    }

    if (sfarsit == QLatin1String("repornit")) {
        QProcess *din = porneste(this, {QStringLiteral("--reporneste"), dir.nume()});
        QVERIFY2(fixtures::aIncheiatBine(*din, 60000), qPrintable(fixtures::despreCopil(*din)));
    } else if (sfarsit == QLatin1String("clear-locks")) {
        QCOMPARE(server::executaLinieComanda({QStringLiteral("clear-locks"), dir.nume(), Mort}), 0);
    } else if (sfarsit == QLatin1String("recalculat")) {
        // The rebuild ends the computers found dead before it counts.
        server::setPragBlocareSecunde(1);
        QThread::msleep(2200);
        l.Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
        server::setPragBlocareSecunde(server::PragBlocareImplicit);
    } else if (sfarsit == QLatin1String("expirat")) {
        // Another computer meets the lock once the heartbeat has expired.
        server::setPragBlocareSecunde(1);
        QThread::msleep(2200);
        if (familie.endsWith(QLatin1String("escape"))) {
            // No lock of it to meet: any lock another computer takes finds it.
            platform::db::Tranzactie t(l);
            QCOMPARE(server::blocheaza(l, QStringLiteral("ALT 1"), 1, QString(), altul),
                     server::RezultatBlocare::Acordata);
            l.Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {altul});
            l.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {altul});
            t.commit();
        } else {
            QCOMPARE(server::blocheaza(l, cheie, 1, QString(), altul), server::RezultatBlocare::Expirata);
        }
        server::setPragBlocareSecunde(server::PragBlocareImplicit);
    }
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = ?")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?")), 0);

    // The header it numbered and never saved went with it (a saved one stays); the number it
    // took, still the last one given, goes back: the series steps back, and the server's own
    // numbering (the largest number of its keys, plus one) gives it again.
    const int numarCheie = cheie.section(QLatin1Char(' '), -1).toInt();
    QVERIFY(numarCheie > 0);
    const bool salvata = familie.endsWith(QLatin1String("salvata"));
    QCOMPARE(l.Execute(QStringLiteral("SELECT (SELECT count(*) FROM CAP_IESIRI WHERE Document = ?)"
                                      " + (SELECT count(*) FROM CapBonConsum WHERE IdBonConsum = ?)"
                                      " + (SELECT count(*) FROM pNp WHERE Id = ?)"),
                       {cheie, cheie, cheie})
                 ->Fields(0).Value().toInt(),
             salvata ? 1 : 0);
    if (familie.startsWith(QLatin1String("factura")))
        QCOMPARE(l.Execute(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20"))->Fields(0).Value().toInt(),
                 salvata ? numarCheie : numarCheie - 1);
    else if (familie == QLatin1String("productie"))
        QCOMPARE(server::urmatorul(l, QStringLiteral("pNp"), QStringLiteral("Id"), QStringLiteral("PRODUCTIE ")),
                 qint64(numarCheie));
    else
        QCOMPARE(server::urmatorul(l, QStringLiteral("CapBonConsum"), QStringLiteral("IdBonConsum"),
                                   QStringLiteral("INTRARI/IESIRI ")),
                 qint64(numarCheie));

    const QMap<QString, double> viu = stocViu(l);
    l.Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    const QMap<QString, double> scriptic = stocViu(l);
    QCOMPARE(viu.keys(), scriptic.keys());
    for (auto it = scriptic.cbegin(); it != scriptic.cend(); ++it)
        QVERIFY2(qFuzzyCompare(1 + viu.value(it.key()), 1 + it.value()),
                 qPrintable(QStringLiteral("%1: live %2, book %3").arg(it.key()).arg(viu.value(it.key())).arg(it.value())));
}

void TestStocPrabusire::documentParasit_data()
{
    QTest::addColumn<bool>("preluat");        // another computer took the document over first
    QTest::addColumn<bool>("linieStearsa");   // a line deleted after that (its stock given back)
    QTest::addColumn<bool>("escape");         // a lookup's Escape gave the lock back meanwhile
    // How the document ends: "parasit" left unsaved, "terminat" the program ends instead,
    // "salvat" saved (its lines keep the stock), then the program starts again.
    QTest::addColumn<QString>("sfarsit");
    const QString parasit = QStringLiteral("parasit");
    QTest::newRow("left unsaved") << false << false << false << parasit;
    QTest::newRow("taken over, then left") << true << false << false << parasit;
    QTest::newRow("taken over, a line deleted, then left") << true << true << false << parasit;
    QTest::newRow("lookup Escape, then left") << false << false << true << parasit;
    QTest::newRow("lookup Escape, then program ended") << false << false << true << QStringLiteral("terminat");
    QTest::newRow("lookup Escape, then saved and started again") << false << false << true << QStringLiteral("salvat");
}

void TestStocPrabusire::documentParasit()
{
    QFETCH(bool, preluat);
    QFETCH(bool, linieStearsa);
    QFETCH(bool, escape);
    QFETCH(QString, sfarsit);
    const QString altul = QStringLiteral("ALT") + Mort;
    fixtures::ServerGol dir(fixtures::ServerGol::CopieDupa{*model_});
    qputenv("VELMORA_COMPUTER", Mort.toLatin1());
    auto *mesaj = conecteaza(dir.nume());
    mesaj->clear();
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QMap<QString, double> inainte = stocViu(l);

    ContextDocument &c = ModulSubrutine::Context();
    c.DepozitCurent = 1;
    c.DataDocCurent = Ziua;
    c.DataPlatiiCurenta = Ziua;
    c.EcCurent = 5;
    QCOMPARE(incepe(0, 20, QString(), 0, 0), 0);
    const QString cheie = c.DocumentCurent;
    ia(QStringLiteral("M1"), 0, 3);
    ia(QStringLiteral("P2"), 0, 2);
    QCOMPARE(stocViu(l).value(QStringLiteral("1/M1")), inainte.value(QStringLiteral("1/M1")) - 3);
    const QMap<QString, double> luat = stocViu(l);
    // The editor's save: its lines, then the lock released with them.
    const auto salveaza = [&] {
        return shell::SalvareDocument(nullptr).scrie(cheie, [](shell::ScriereDocument &s) {
            s.legatura.Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea)"
                                              " VALUES (?, 1, 'M1', 3), (?, 2, 'P2', 2)"),
                               {s.cheie, s.cheie});
            ModulSubrutine::ElibereazaDocument(s.cheie);
        });
    };

    if (preluat) {
        // This computer's heartbeat does not reach the server: the other one is handed the
        // document (refused once, as after a computer left improperly, then granted).
        server::setPragBlocareSecunde(1);
        QThread::msleep(2200);
        QCOMPARE(server::blocheaza(l, cheie, 1, QString(), altul), server::RezultatBlocare::Expirata);
        server::setPragBlocareSecunde(server::PragBlocareImplicit);
        QCOMPARE(server::blocheaza(l, cheie, 1, QString(), altul), server::RezultatBlocare::Acordata);
        QCOMPARE(stocViu(l), inainte);
        QVERIFY(!salveaza());
        QVERIFY(mesaj->last().text.startsWith(QStringLiteral("Documentul a fost preluat:")));
    }
    if (linieStearsa) {
        double c0 = 0;
        shell::TranzactieStoc t;
        ModulSubrutine::MiscaStocul(true, QStringLiteral("M1"), 3, c0);
        t.commit();
    }

    auto numar = [&](const QString &sql, const QString &calculator) {
        return l.Execute(sql, {calculator})->Fields(0).Value().toInt();
    };
    if (escape) {
        aMdiAlba::instance().GridFiltru_ApasaEscape();
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?"), Mort), 0);
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?"), Mort), 2);
        // Still beating, so the other computers know the document is open.
        QVERIFY(ModulSubrutine::SesiuneActiva());
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = ?"), Mort), 1);
    }
    if (sfarsit == QLatin1String("salvat")) {
        QVERIFY(salveaza());
        QVERIFY(!ModulSubrutine::SesiuneActiva());
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = ?"), Mort), 0);
    }
    // Ended as the termination hook and the next start end it, or as the editor's exit.
    QVERIFY(sfarsit == QLatin1String("parasit") ? ModulSubrutine::ParasesteDocumentul()
                                                : ModulSubrutine::CurataLocurileRamase());
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(mesaj->calls().size(), qsizetype(preluat ? 1 : 0));
    // Saved, the lines keep what they took; else everything is back.
    QCOMPARE(stocViu(l), sfarsit == QLatin1String("salvat") ? luat : inainte);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM MiscariDeschise WHERE ComputerName = ?"), Mort), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?"), Mort), 0);
    // The other computer's lock stays.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?"), altul), preluat ? 1 : 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--deschide")
        return fixtures::caCopil([&] { return deschideSiAsteapta(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    if (argc == 3 && QByteArray(argv[1]) == "--reporneste")
        return fixtures::caCopil([&] { return reporneste(QString::fromLocal8Bit(argv[2])); });
    TestStocPrabusire test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stoc_prabusire.moc"
