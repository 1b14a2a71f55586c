// The document lock and its heartbeat as the screens use them: what IncepeDocument sends and
// shows for every answer of Start, the one heartbeat, the release that touches only this
// computer's rows, the treasury lock, and two computers (two processes) on one server.
//
// The second computer is this same program started with "--calculator": it holds or releases
// a document on command (one line on its standard input each) and answers on its output.
#include "clienttestsupport.h"
#include "platform/db/fakes/fakeprocedureregistry.h"
#include "platform/db/fakes/faultinjection.h"
#include "platform/os/computer.h"
#include "server/blocare.h"
#include "server/executie.h"
#include "shell/asteptareblocare.h"
#include "shell/documentlock.h"
#include "shell/salvare.h"
#include "tests/fixtures/copil.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <ctime>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

using ModulSubrutine::Context;
using ModulSubrutine::IncepeDocument;

namespace {

// A heartbeat time as the liveness rows hold it: UTC text, `secunde` from now.
QString ceasUtc(int secunde = 0)
{
    return QDateTime::currentDateTimeUtc().addSecs(secunde).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QString CRLF = QStringLiteral("\r\n");

// IncepeDocument for a stored document (operation 10), the other arguments empty.
int blocheazaDocumentul()
{
    return IncepeDocument({.Operatiune = 10});
}

void oprestePulsul()
{
    platform::os::WindowTimer::stop(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune);
}

// The second computer: VELMORA_COMPUTER names it; commands "lock <key>", "release", "hold
// <computer>" (a write transaction left open that holds the file on a folder, and that
// computer's heartbeat row on a server) and "free" (its end).
int alDoileaCalculator(const QString &folder)
{
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    clienttest::TimereRapide timere(120);   // a beat every 250 ms

    QSocketNotifier intrare(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&intrare, &QSocketNotifier::activated, [&] {
        char linie[256];
        if (!std::fgets(linie, sizeof linie, stdin)) {
            QCoreApplication::exit(0);
            return;
        }
        const QString comanda = QString::fromUtf8(linie).trimmed();
        if (comanda.startsWith(QLatin1String("lock "))) {
            Context().DocumentCurent = comanda.mid(5);
            std::printf("answer %d\n", blocheazaDocumentul());
        } else if (comanda == QLatin1String("release")) {
            std::printf("released %d\n", ModulSubrutine::ElibereazaDocument() ? 1 : 0);
        } else if (comanda.startsWith(QLatin1String("hold "))) {
            platform::db::Legatura &l = aMdiAlba::instance().Legatura();
            l.BeginTrans();
            l.Execute(QStringLiteral("UPDATE Crashed SET Data = Data WHERE ComputerName = ?"), {comanda.mid(5)});
            std::printf("held\n");
        } else if (comanda == QLatin1String("free")) {
            aMdiAlba::instance().Legatura().RollbackTrans();
            std::printf("freed\n");
        }
        std::fflush(stdout);
    });
    const int cod = QCoreApplication::exec();
    ModulSubrutine::setObjMesaj(nullptr);
    return cod;
}

// Starts the second computer (alDoileaCalculator) under `nume` on the server `folder`.
bool porneste(QProcess &altul, const QString &nume, const QString &folder)
{
    fixtures::pornesteCopil(altul, {QStringLiteral("--calculator"), folder}, nume);
    return altul.waitForStarted();
}

// One command to the second computer and its answer.
QByteArray ceAltuia(QProcess &altul, const QByteArray &text)
{
    altul.write(text + '\n');
    QByteArray raspuns;
    const QString esec = fixtures::citesteLinia(altul, 10000, raspuns);
    return esec.isEmpty() ? raspuns : esec.toUtf8();
}

}  // namespace

class TestDocumentLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void startAnswers_data();
    void startAnswers();
    void startSendsItsArgumentsInStartsOrder();
    void lockHeartbeatAndRelease();
    void releaseTouchesOnlyThisComputersRows();
    void releaseThatFailsRollsBack();
    void heartbeatThatFailsIsSkipped();
    void treasuryLock();
    void twoComputers();
    void twoProgramsOfOneName();
    void twoProgramsOfOneNameBothLoggedIn();
    void aStartThatCannotEndAHeaderNamesIt();
    void saveHoldsItsLockAgainstATakeover();
    void aSaveDeletesItsLockAsItsOnlyWriter();
    void heartbeatDueInAWaitRunsAfterTheStatement_data();
    void heartbeatDueInAWaitRunsAfterTheStatement();
    void heartbeatBehindAnotherComputersWriteTriesAgainUnseen();

private:
    std::unique_ptr<clienttest::Client> client_;
};

void TestDocumentLock::initTestCase()
{
    // A computer far from UTC: whether a computer is live must not depend on its time zone
    // (the heartbeat, the lock rows and the liveness check read one UTC clock).
    qputenv("TZ", "Pacific/Auckland");
    tzset();
    client_ = std::make_unique<clienttest::Client>();
}

void TestDocumentLock::init()
{
    oprestePulsul();
    client_->legatura().Execute(QStringLiteral("DELETE FROM Lockup; DELETE FROM Crashed"));
    client_->mesaj().clear();
    Context() = ContextDocument{};
    Context().DepozitCurent = 1;
    Context().EcCurent = 9;
    Context().DataDocCurent = QDate(2009, 3, 5);
}

// Every answer of Start: its message exactly (text, icon, title, place), what it returns, the
// key it leaves and whether the heartbeat runs.
void TestDocumentLock::startAnswers_data()
{
    QTest::addColumn<QVariant>("answer");   // invalid: the call fails
    QTest::addColumn<QString>("returnedKey");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("documentAfter");
    QTest::addColumn<bool>("heartbeat");

    const QString reveniti = QStringLiteral("Reveniti!");
    QTest::newRow("0, key with blanks") << QVariant(0) << "  FC 12 " << 0 << "" << 0 << "" << 0 << 0 << "FC 12" << true;
    QTest::newRow("1") << QVariant(1) << "" << 1
                       << "Unul dintre utilizatori a parasit aplicatia intr-un mod nepermis!" + CRLF +
                              "Pentru a putea continua trebuie ca toate documentele in lucru sa fie terminate" + CRLF +
                              reveniti
                       << 16 << "Cerere respinsa!" << 3000 << 4500 << "" << false;
    QTest::newRow("2") << QVariant(2) << "" << 2 << "Momentan acest document nu este disponibil!" + CRLF + CRLF + reveniti
                       << 16 << "Cerere respinisa!" << 0 << 0 << "" << false;
    QTest::newRow("3") << QVariant(3) << "" << 3
                       << "Data documentului introdus nu poate fi mai mica decit data documentului precedent!" + CRLF +
                              "Alegeti alta data!"
                       << 48 << "DATA GRESITA!" << 3000 << 4500 << "" << false;
    QTest::newRow("4") << QVariant(4) << "" << 4
                       << "Nu mai puteti folosi aceasta serie de documente !" + CRLF +
                              "Deja s-au epuizat documentele pentru aceasta serie de documente !"
                       << 16 << "Serie Epuizata!" << 3000 << 4500 << "" << false;
    QTest::newRow("5") << QVariant(5) << "" << 5 << "Avizul transferat este in curs de modificare! Reveniti!" << 16
                       << "Document Modificat" << 3000 << 4500 << "" << false;
    QTest::newRow("6") << QVariant(6) << "" << 6 << "Acest document a fost introdus deja!" << 16 << "Document Introdus!"
                       << 3000 << 4500 << "" << false;
    QTest::newRow("7") << QVariant(7) << "" << 7 << "Momentan acest document nu poate fi modificat!" + CRLF + reveniti << 16
                       << "Cerere Respinsa!" << 3000 << 4500 << "" << false;
    QTest::newRow("8") << QVariant(8) << "" << 8 << "Acest top de facturi a fost sters !" << 16 << "Cerere Respinsa!"
                       << 3000 << 4500 << "" << false;
    QTest::newRow("9") << QVariant(9) << "" << 9 << "Acest document nu se poate sterge deoarece nu este ultimul!" << 16
                       << "Document Introdus!" << 3000 << 4500 << "" << false;
    QTest::newRow("10: silent") << QVariant(10) << "" << 10 << "" << 0 << "" << 0 << 0 << "" << false;
    QTest::newRow("11") << QVariant(11) << "" << 11
                        << "Acest document nu se poate sterge deoarece are incasari/plati/retururi repartizate !" << 16
                        << "Cerere Respinsa!" << 3000 << 4500 << "" << false;
    QTest::newRow("12: silent") << QVariant(12) << "" << 12 << "" << 0 << "" << 0 << 0 << "" << false;
    QTest::newRow("database error") << QVariant() << "" << 1 << "Tabela Lockup lipseste" << 16 << "Eroare" << 0 << 0
                                    << "FC 5" << false;
}

void TestDocumentLock::startAnswers()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, returnedKey);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, documentAfter);
    QFETCH(bool, heartbeat);

    platform::db::FakeProcedureRegistry start;
    if (answer.isValid()) {
        start.scriptReturn(QStringLiteral("Start"), answer);
        start.scriptOutput(QStringLiteral("Start"), QStringLiteral("IntoarceDocument"), returnedKey);
    } else {
        start.scriptThrow(QStringLiteral("Start"), platform::err::EroareSql, QStringLiteral("Tabela Lockup lipseste"));
    }
    Context().DocumentCurent = QStringLiteral("FC 5");

    QCOMPARE(blocheazaDocumentul(), result);
    QCOMPARE(start.calls().size(), 1);
    if (text.isEmpty()) {
        QCOMPARE(client_->mesaj().calls().size(), 0);
    } else {
        QCOMPARE(client_->mesaj().calls().size(), 1);
        const platform::components::ApelMesaj m = client_->mesaj().last();
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, icon);
        QCOMPARE(m.buttons, 0);
        QCOMPARE(m.title, title);
        QCOMPARE(m.x, x);
        QCOMPARE(m.y, y);
    }
    QCOMPARE(Context().DocumentCurent, documentAfter);
    QCOMPARE(ModulSubrutine::SesiuneActiva(), heartbeat);
}

// The 16 arguments reach Start at their places, with the context and this computer's name.
void TestDocumentLock::startSendsItsArgumentsInStartsOrder()
{
    platform::db::FakeProcedureRegistry start;
    start.scriptReturn(QStringLiteral("Start"), 10);
    Context().DocumentCurent = QStringLiteral("FC 5");
    Context().DataPlatiiCurenta = QDate(2009, 4, 4);

    IncepeDocument({.Operatiune = 7, .IdTop = 8, .Client = QStringLiteral("C001"),
        .DenumireClient = QStringLiteral("Alfa SRL"), .Agent = 3, .DenumireAgent = QStringLiteral("Ion Pop"),
        .DebitMaxim = 1000.5, .SoldTotal = 12.25, .TipV = QStringLiteral("EUR"), .CursV = 4.97,
        .DocTransferat = QStringLiteral("AV 3"), .DescriereDepozit = QStringLiteral("Central"),
        .Primitor = QStringLiteral("Popescu"), .CatreDep = 2, .DesDepozit = QStringLiteral("Magazin"), .TipBon = 4});
    QCOMPARE(start.calls().size(), 1);
    const auto &apel = start.calls().first();
    QCOMPARE(apel.name, QStringLiteral("Start"));
    QCOMPARE(apel.parameterNames,
             (QStringList{"RETURN_VALUE", "Name", "Document", "Dep", "Operatiune", "ec", "IdTop", "DataDoc", "DataPlatii",
                          "Agent", "DenumireAgent", "Client", "DenumireClient", "DebitMaxim", "SoldTotal", "TipV", "CursV",
                          "DocTransferat", "TipBon", "DescriereDepozit", "CatreDep", "DesDepozit", "Primitor",
                          "IntoarceDocument"}));
    QStringList valori;
    for (const QVariant &v : apel.values)
        valori << v.toString();
    QCOMPARE(valori, (QStringList{"", "PC1", "FC 5", "1", "7", "9", "8", "2009-03-05", "2009-04-04", "3", "Ion Pop",
                                  "C001", "Alfa SRL", "1000.5", "12.25", "EUR", "4.97", "AV 3", "4", "Central", "2",
                                  "Magazin", "Popescu", ""}));
}

// Against the server: two accepted calls leave one heartbeat, which keeps this computer's row
// fresh; the release stops it and deletes this computer's rows only.
void TestDocumentLock::lockHeartbeatAndRelease()
{
    auto &l = client_->legatura();
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 13', 'PC2')"));
    l.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"), {ceasUtc()});
    const int porniri = client_->timers().startCount();

    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    QCOMPARE(blocheazaDocumentul(), 0);
    QCOMPARE(client_->timers().startCount() - porniri, 2);
    QCOMPARE(client_->timers().activeCount(), 1);
    QCOMPARE(client_->timers().interval(&aMdiAlba::instance(), 0), 30000);
    QCOMPARE(client_->blocari(), (QStringList{"FC 12=PC1", "FC 13=PC2"}));

    l.Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));
    QVERIFY(client_->timers().fire(&aMdiAlba::instance(), 0));
    QVERIFY(l.Execute(QStringLiteral("SELECT Data >= ? FROM Crashed WHERE ComputerName = 'PC1'"), {ceasUtc(-5)})
                ->Fields(0).Value().toBool());

    QVERIFY(ModulSubrutine::ElibereazaDocument());
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(client_->blocari(), QStringList{"FC 13=PC2"});
    QCOMPARE(client_->calculatoareCuPuls(), QStringList{"PC2"});
    QCOMPARE(Context().DocumentCurent, QStringLiteral("FC 12"));
    QCOMPARE(client_->mesaj().calls().size(), 0);
}

// A key that another computer holds stays held, whatever DocumentCurent says; with no key at
// all the release still drops this computer's heartbeat row.
void TestDocumentLock::releaseTouchesOnlyThisComputersRows()
{
    auto &l = client_->legatura();
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 7', 'PC2'), ('FC 8', 'PC1')"));
    l.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?), ('PC1', ?)"),
              {ceasUtc(), ceasUtc()});
    Context().DocumentCurent = QStringLiteral("fc 7 ");
    QVERIFY(ModulSubrutine::ElibereazaDocument());
    QCOMPARE(client_->blocari(), (QStringList{"FC 7=PC2", "FC 8=PC1"}));
    QCOMPARE(client_->calculatoareCuPuls(), QStringList{"PC2"});

    Context().DocumentCurent.clear();
    QVERIFY(ModulSubrutine::ElibereazaDocument());
    Context().DocumentCurent = QStringLiteral(" fc 8");
    QVERIFY(ModulSubrutine::ElibereazaDocument());
    QCOMPARE(client_->blocari(), QStringList{"FC 7=PC2"});

    // A save releases the key it wrote, whatever the session's document names meanwhile.
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 9', 'PC1')"));
    Context().DocumentCurent = QStringLiteral("FC 7");
    QVERIFY(ModulSubrutine::ElibereazaDocument(QStringLiteral("fc 9 ")));
    QCOMPARE(client_->blocari(), QStringList{"FC 7=PC2"});
    QCOMPARE(Context().DocumentCurent, QStringLiteral("FC 7"));
}

void TestDocumentLock::releaseThatFailsRollsBack()
{
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    platform::db::FaultInjection defect(client_->legatura());
    defect.failWhenContains(QStringLiteral("DELETE FROM Lockup"), platform::err::TimpExpirat, QStringLiteral("Ocupat"));

    QVERIFY(!ModulSubrutine::ElibereazaDocument());
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QVERIFY(!client_->legatura().inTransaction());
    QCOMPARE(client_->calculatoareCuPuls(), QStringList{"PC1"});   // the first delete was rolled back
    QCOMPARE(client_->blocari(), QStringList{"FC 12=PC1"});
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Ocupat"));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
}

void TestDocumentLock::heartbeatThatFailsIsSkipped()
{
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    platform::db::FaultInjection defect(client_->legatura());
    defect.failWhenContains(QStringLiteral("UPDATE Crashed"), platform::err::TimpExpirat, QStringLiteral("Ocupat"));
    QTest::ignoreMessage(QtWarningMsg, "Heartbeat skipped: Ocupat");
    QVERIFY(client_->timers().fire(&aMdiAlba::instance(), 0));
    QCOMPARE(defect.failuresRaised(), 1);
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QCOMPARE(client_->mesaj().calls().size(), 0);
}

// A new treasury document gets a fresh key at every call; a stored one keeps its own; another
// live computer settling the same partner refuses with answer 1's message.
void TestDocumentLock::treasuryLock()
{
    Context().InModificare = false;
    QVERIFY(ModulSubrutine::BlocheazaTertul(QStringLiteral("F001")));
    const QString primul = Context().DocumentCurent;
    QVERIFY(ModulSubrutine::BlocheazaTertul(QStringLiteral("F001")));
    const QString alDoilea = Context().DocumentCurent;
    QCOMPARE(primul.size(), 36);
    QVERIFY(primul != alDoilea);
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QCOMPARE(client_->blocari().size(), 2);

    Context().InModificare = true;
    Context().DocumentCurent = QStringLiteral("PLATA 03051");
    QVERIFY(ModulSubrutine::BlocheazaTertul(QStringLiteral("F003")));
    QCOMPARE(Context().DocumentCurent, QStringLiteral("PLATA 03051"));
    QVERIFY(client_->blocari().contains(QStringLiteral("PLATA 03051=PC1")));

    oprestePulsul();
    client_->legatura().Execute(QStringLiteral("INSERT INTO Lockup (Document, Tert, ComputerName) VALUES ('FC 9', 'F002', 'PC2')"));
    client_->legatura().Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"), {ceasUtc()});
    Context().InModificare = false;
    QVERIFY(!ModulSubrutine::BlocheazaTertul(QStringLiteral("F002")));
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(client_->mesaj().calls().size(), 1);
    const auto m = client_->mesaj().last();
    QCOMPARE(m.text, QStringLiteral("Unul dintre utilizatori a parasit aplicatia intr-un mod nepermis!") + CRLF +
                         QStringLiteral("Pentru a putea continua trebuie ca toate documentele in lucru sa fie terminate") +
                         CRLF + QStringLiteral("Reveniti!"));
    QCOMPARE(m.icon, 16);
    QCOMPARE(m.title, QStringLiteral("Cerere respinsa!"));
    QCOMPARE(m.x, 3000);
    QCOMPARE(m.y, 4500);
}

// Two computers on one server: the first holds a document, the second is refused (2) while the
// first beats, served after the first releases, and after the first dies refused once (1) as
// soon as its silence passes the server's limit, then served.
void TestDocumentLock::twoComputers()
{
    server::setPragBlocareSecunde(2);
    Context().DocumentCurent = QStringLiteral("FC 12");
    QProcess altul;
    QVERIFY(porneste(altul, QStringLiteral("PC-A"), client_->server().dir()));
    auto comanda = [&](const QByteArray &text) { return ceAltuia(altul, text); };
    auto cere = [&] {
        client_->mesaj().clear();
        Context().DocumentCurent = QStringLiteral("FC 12");
        return blocheazaDocumentul();
    };

    QCOMPARE(comanda("lock FC 12"), QByteArray("answer 0"));
    QCOMPARE(cere(), 2);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Cerere respinisa!"));
    // Longer than the limit: the other computer's heartbeat keeps its lock.
    QThread::msleep(2600);
    QCOMPARE(cere(), 2);

    QCOMPARE(comanda("release"), QByteArray("released 1"));
    QCOMPARE(cere(), 0);
    QVERIFY(ModulSubrutine::ElibereazaDocument());

    QCOMPARE(comanda("lock FC 12"), QByteArray("answer 0"));
    altul.kill();
    QVERIFY2(altul.waitForFinished(5000), qPrintable(fixtures::despreCopil(altul)));
    QCOMPARE(cere(), 2);
    QElapsedTimer ceas;
    ceas.start();
    int raspuns = 2;
    while (raspuns == 2 && ceas.elapsed() < 6000) {
        QThread::msleep(200);
        raspuns = cere();
    }
    QCOMPARE(raspuns, 1);
    QVERIFY(client_->mesaj().last().text.startsWith(QLatin1String("Unul dintre utilizatori")));
    QCOMPARE(cere(), 0);
    QCOMPARE(client_->blocari(), QStringList{"FC 12=PC1"});
    QCOMPARE(client_->calculatoareCuPuls(), QStringList{"PC1"});
    server::setPragBlocareSecunde(server::PragBlocareImplicit);
}

// Two programs under one computer name (two machines of one host name): the second one's start
// is refused while the first beats, naming the computer, and deletes nothing of the first's. The
// same name starting again after its program ended is let in at once on the machine it ran on
// (the process is gone), and after the heartbeat's limit when it ran on another machine.
// A header this computer left unsaved that the server still will not delete stops the clearing
// at its start: the message names the document and the computer, what it left stays as it was,
// and the user is let in all the same. Once the server takes it, the next start clears it.
void TestDocumentLock::aStartThatCannotEndAHeaderNamesIt()
{
    auto &l = client_->legatura();
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    // Numbered by Start and never saved: marked so before its header, as Start does.
    l.Execute(QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) VALUES ('FC 7', 'CAP_IESIRI')"));
    l.Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
                             " VALUES ('FC 7', 9, 1, '2009-03-05', 'C001')"));
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 7', 1, ?)"), {eu});
    const auto declansator = [this](const QStringList &sql) {
        auto societate = client_->server().deschideSocietate();
        server::executaToate(societate->db(), QStringList{QStringLiteral("DROP TRIGGER IF EXISTS trg_test_pastrat")} + sql);
    };
    declansator({QStringLiteral("CREATE TRIGGER trg_test_pastrat BEFORE DELETE ON CAP_IESIRI WHEN old.Document = 'FC 7'"
                                " BEGIN SELECT RAISE(ABORT, 'Pastrat de test'); END")});
    const auto fara = qScopeGuard([&] { declansator({}); });

    QVERIFY(ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
    const QString text = client_->mesaj().last().text;
    QVERIFY2(text.contains(QLatin1String("FC 7")) && text.contains(eu) && text.contains(QLatin1String("Pastrat de test")),
             qPrintable(text));
    QCOMPARE(client_->blocari(), QStringList{"FC 7=" + eu});

    declansator({});
    client_->mesaj().clear();
    QVERIFY(ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->mesaj().calls().size(), 0);
    QCOMPARE(client_->blocari(), QStringList{});
    QCOMPARE(l.Execute(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'FC 7'"))->Fields(0).Value().toInt(), 0);
}

void TestDocumentLock::twoProgramsOfOneName()
{
    auto &l = client_->legatura();
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    QProcess altul;
    QVERIFY(porneste(altul, eu, client_->server().dir()));
    QCOMPARE(ceAltuia(altul, "lock FC 12"), QByteArray("answer 0"));
    l.Execute(QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                             " VALUES (?, 'FC 12', 1, 'P1', -2)"),
              {eu});
    auto ale = [&](const QString &tabel) {
        return l.Execute(QStringLiteral("SELECT count(*) FROM %1 WHERE ComputerName = ?").arg(tabel), {eu})
            ->Fields(0).Value().toInt();
    };

    QVERIFY(!ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY2(client_->mesaj().last().text.startsWith(
                 QStringLiteral("Calculatorul %1 este deja conectat la server din alt program.").arg(eu)),
             qPrintable(client_->mesaj().last().text));
    QVERIFY(client_->mesaj().last().text.contains(QLatin1String("VELMORA_COMPUTER")));
    QCOMPARE(client_->blocari(), QStringList{"FC 12=" + eu});
    QCOMPARE(ale(QStringLiteral("Crashed")), 1);
    QCOMPARE(ale(QStringLiteral("MiscariDeschise")), 1);

    // Its program killed on this machine: the same name starts again at once, and clears it.
    altul.kill();
    QVERIFY2(altul.waitForFinished(5000), qPrintable(fixtures::despreCopil(altul)));
    client_->mesaj().clear();
    QVERIFY(ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->mesaj().calls().size(), 0);
    QCOMPARE(client_->blocari(), QStringList{});
    QCOMPARE(ale(QStringLiteral("Crashed")), 0);
    QCOMPARE(ale(QStringLiteral("MiscariDeschise")), 0);

    // A program of another machine: refused while its heartbeat is live, let in once it is not.
    l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 14', ?)"), {eu});
    l.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data, Instanta) VALUES (?, ?, 'alta-masina/1/2/3')"),
              {eu, ceasUtc()});
    QVERIFY(!ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->blocari(), QStringList{"FC 14=" + eu});
    l.Execute(QStringLiteral("UPDATE Crashed SET Data = ? WHERE ComputerName = ?"), {ceasUtc(-600), eu});
    client_->mesaj().clear();
    QVERIFY(ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->mesaj().calls().size(), 0);
    QCOMPARE(client_->blocari(), QStringList{});

    // This program's own heartbeat never refuses it (a second login of the same run).
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    oprestePulsul();
    QVERIFY(ModulSubrutine::CurataLocurileRamase());
    QCOMPARE(client_->blocari(), QStringList{});
}

// Both programs of one name got past the login while neither held a document, so neither beat
// then. Once the other one holds a document, this one takes neither that document (the lock
// row names the same computer) nor any other (its heartbeat row would then name this program,
// and the other's locks with it), and nothing of the other's heartbeat row changes.
void TestDocumentLock::twoProgramsOfOneNameBothLoggedIn()
{
    auto &l = client_->legatura();
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    QProcess altul;
    QVERIFY(porneste(altul, eu, client_->server().dir()));
    auto comanda = [&](const QByteArray &text) { return ceAltuia(altul, text); };
    auto instanta = [&] {
        return l.Execute(QStringLiteral("SELECT Instanta FROM Crashed WHERE ComputerName = ?"), {eu})
            ->Fields(0).Value().toString();
    };

    QCOMPARE(comanda("lock FC 12"), QByteArray("answer 0"));
    const QString aCeluilalt = instanta();
    QVERIFY(!aCeluilalt.isEmpty());
    QVERIFY(aCeluilalt != platform::os::programInstance());
    for (const QString &cheie : {QStringLiteral("FC 12"), QStringLiteral("FC 13")}) {
        client_->mesaj().clear();
        Context().DocumentCurent = cheie;
        QCOMPARE(blocheazaDocumentul(), 1);
        QVERIFY2(client_->mesaj().last().text.startsWith(
                     QStringLiteral("Calculatorul %1 este deja conectat la server din alt program.").arg(eu)),
                 qPrintable(client_->mesaj().last().text));
        QVERIFY(Context().DocumentCurent.isEmpty());
    }
    // Leaving without a document touches nothing of the other's either.
    QVERIFY(ModulSubrutine::ParasesteDocumentul());
    QCOMPARE(client_->blocari(), QStringList{"FC 12=" + eu});
    QCOMPARE(instanta(), aCeluilalt);

    // The other one gone from the server: this one works on.
    QCOMPARE(comanda("release"), QByteArray("released 1"));
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    altul.closeWriteChannel();
    QVERIFY2(altul.waitForFinished(5000), qPrintable(fixtures::despreCopil(altul)));
    QVERIFY(ModulSubrutine::ElibereazaDocument());
    QCOMPARE(client_->blocari(), QStringList{});
}

// A computer whose heartbeat looks dead saves: another computer asking for the document while
// the save runs (past its check that the lock is still this computer's) waits for the save's end,
// then finds the lock given back by it, rather than taking the document over while the save
// writes it. The order of events is checked, not a time: the other computer is seen waiting on
// the server for the lock row.
void TestDocumentLock::saveHoldsItsLockAgainstATakeover()
{
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
        QSKIP("a server folder holds one write transaction at a time");
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    auto &l = client_->legatura();
    // Its heartbeat stopped reaching the server long ago (a sleeping laptop).
    l.Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));
    QProcess altul;
    QVERIFY(porneste(altul, QStringLiteral("PC-A"), client_->server().dir()));
    platform::db::Legatura privitor;
    privitor.Open(client_->connectionString());
    const auto asteaptaBlocarea = [&] {
        return privitor.Execute(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                               " AND wait_event_type = 'Lock'"))
                   ->Fields(0).Value().toInt() > 0;
    };

    QString vazut;
    shell::SalvareDocument salvare(nullptr);
    const bool salvat = salvare.scrie(QStringLiteral("FC 12"), [&](shell::ScriereDocument &) {
        altul.write("lock FC 12\n");
        altul.waitForBytesWritten(10000);
        QElapsedTimer ceas;
        ceas.start();
        while (!asteaptaBlocarea() && !altul.canReadLine() && ceas.elapsed() < 30000)
            altul.waitForReadyRead(50);
        vazut = altul.canReadLine() ? QString::fromUtf8(altul.readLine()).trimmed()
                                    : asteaptaBlocarea() ? QStringLiteral("waits") : QStringLiteral("nothing");
        QVERIFY(ModulSubrutine::ElibereazaDocument(QStringLiteral("FC 12")));
    });
    salvare.incheie();
    QVERIFY(salvat);
    QCOMPARE(vazut, QStringLiteral("waits"));
    // Once the save committed, the other computer finds the document free.
    QVERIFY2(altul.waitForReadyRead(30000), qPrintable(fixtures::despreCopil(altul)));
    QCOMPARE(altul.readLine().trimmed(), QByteArray("answer 0"));
    QCOMPARE(client_->blocari(), QStringList{"FC 12=PC-A"});
    altul.closeWriteChannel();
    QVERIFY2(altul.waitForFinished(5000), qPrintable(fixtures::despreCopil(altul)));
}

// A save locks its document's lock row and deletes it at one level of its transaction: locked
// inside one statement's savepoint and deleted inside another's, the row's deletion would name a
// shared owner record on the server, which every later scan of the lock table looks up.
void TestDocumentLock::aSaveDeletesItsLockAsItsOnlyWriter()
{
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
        QSKIP("only PostgreSQL keeps shared owner records of a row");
    const QString baza = QUrl(client_->server().dir()).path().mid(1);
    const QString schema = client_->legatura().Execute(QStringLiteral("SELECT current_schema()"))->Fields(0).Value().toString();
    fixtures::executaPeServerPostgres(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pageinspect"), baza);
    // Rows of the lock table whose deletion or lock names such a record (HEAP_XMAX_IS_MULTI).
    const auto cuProprietariMultipli = [&] {
        return fixtures::executaPeServerPostgres(
                   QStringLiteral("SELECT count(*) FROM generate_series(0, pg_relation_size('%1.lockup') / 8192 - 1) p,"
                                  " heap_page_items(get_raw_page('%1.lockup', p::int)) WHERE t_infomask & 4096 <> 0")
                       .arg(schema),
                   baza)
            .toInt();
    };
    const int inainte = cuProprietariMultipli();
    Context().DocumentCurent = QStringLiteral("FC 14");
    QCOMPARE(blocheazaDocumentul(), 0);
    shell::SalvareDocument salvare(nullptr);
    QVERIFY(salvare.scrie(QStringLiteral("FC 14"), [&](shell::ScriereDocument &) {
        QVERIFY(ModulSubrutine::ElibereazaDocument(QStringLiteral("FC 14")));
    }));
    salvare.incheie();
    QCOMPARE(client_->blocari(), QStringList{});
    QCOMPARE(cuProprietariMultipli(), inainte);
}

void TestDocumentLock::heartbeatDueInAWaitRunsAfterTheStatement_data()
{
    QTest::addColumn<bool>("renunta");
    QTest::newRow("the other computer ends its write") << false;
    QTest::newRow("the user gives the wait up") << true;
}

// The heartbeat falls due while a statement waits for the file another connection holds: the
// wait window shows, repaints and can be given up as ever, and the beat runs once the statement
// has ended, never inside its wait (where it would wait for the same lock on the same connection).
void TestDocumentLock::heartbeatDueInAWaitRunsAfterTheStatement()
{
    QFETCH(bool, renunta);
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") == QLatin1String("postgresql"))
        QSKIP("a server's other computer holds no lock on the whole company");
    auto &l = client_->legatura();
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    l.Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));
    const int timpInainte = l.CommandTimeout();
    l.setCommandTimeout(3);

    // The writes as they begin and end on the main window's connection.
    struct Ordine : platform::db::StatementObserver {
        QStringList pasi;
        void pas(const char *cand, const QString &sql)
        {
            if (!sql.startsWith(QLatin1String("SELECT")))
                pasi << QLatin1String(cand) + sql.section(QLatin1Char(' '), 0, 1);
        }
        void beforeStatement(const QString &sql, const QVariantList &) override { pas("incepe ", sql); }
        void afterStatement(const QString &sql, const QVariantList &, long, const platform::Eroare *) override
        {
            pas("termina ", sql);
        }
    } ordine;
    // Paint events of the wait window.
    struct Picturi : QObject {
        int numar = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            numar += e->type() == QEvent::Paint;
            return false;
        }
    } picturi;

    platform::db::Legatura alta;
    alta.Open(client_->connectionString());
    alta.BeginTrans();   // BEGIN IMMEDIATE: the other computer's write lock
    bool fereastraVazuta = false;
    int picturiLaBataie = -1;
    QTimer::singleShot(shell::AsteptareBlocare::PragAfisareMs + 100, this, [&] {
        if (QWidget *w = shell::AsteptareBlocare::instance().fereastra()) {
            fereastraVazuta = true;
            w->installEventFilter(&picturi);
            QVERIFY(client_->timers().fire(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune));
            picturiLaBataie = picturi.numar;
            w->update();
        }
    });
    int picturiLaSfarsit = -1;
    QTimer::singleShot(shell::AsteptareBlocare::PragAfisareMs + 400, this, [&] {
        picturiLaSfarsit = picturi.numar;
        if (!renunta)
            alta.CommitTrans();
        else if (QPushButton *b = shell::AsteptareBlocare::instance().butonRenunta())
            QTest::mouseClick(b, Qt::LeftButton);
    });
    l.addStatementObserver(&ordine);
    int eroare = 0;
    try {
        l.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = 'FC 99'"));
    } catch (const platform::Eroare &e) {
        eroare = e.Numar;
    }
    const QStringList dupaInstructiune = ordine.pasi;
    if (alta.inTransaction())
        alta.RollbackTrans();
    const QString proaspat = QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = 'PC1' AND Data >= ?");
    QTRY_COMPARE(l.Execute(proaspat, {ceasUtc(-60)})->Fields(0).Value().toInt(), 1);
    l.removeStatementObserver(&ordine);
    l.setCommandTimeout(timpInainte);

    QVERIFY(fereastraVazuta);
    QVERIFY2(picturiLaSfarsit > picturiLaBataie, "the wait window did not repaint");
    QCOMPARE(eroare, renunta ? platform::err::OperatieAnulata : 0);
    QCOMPARE(dupaInstructiune, (QStringList{"incepe DELETE FROM", "termina DELETE FROM"}));
    QCOMPARE(ordine.pasi.mid(0, 4), (QStringList{"incepe DELETE FROM", "termina DELETE FROM", "incepe UPDATE Crashed",
                                                 "termina UPDATE Crashed"}));
    QCOMPARE(ordine.pasi.count(QStringLiteral("incepe UPDATE Crashed")), 1);
    QTRY_VERIFY(!shell::AsteptareBlocare::instance().fereastra());
}

// The heartbeat falls due, an editor open and idle, while another computer holds what the beat
// writes (the file on a folder, this computer's heartbeat row on a server): the beat neither
// waits nor shows the wait window, the keys typed meanwhile reach the focused box, and the beat
// goes through once the other computer has ended its write.
void TestDocumentLock::heartbeatBehindAnotherComputersWriteTriesAgainUnseen()
{
    auto &l = client_->legatura();
    Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(blocheazaDocumentul(), 0);
    l.Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));
    const QString proaspat = QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = 'PC1' AND Data >= ?");
    QProcess altul;
    QVERIFY(porneste(altul, QStringLiteral("PC-A"), client_->server().dir()));
    QCOMPARE(ceAltuia(altul, "hold PC1"), QByteArray("held"));

    QWidget editor;
    auto *caseta = new QLineEdit(QStringLiteral("2.25"), &editor);
    editor.show();
    caseta->setFocus();
    caseta->selectAll();
    // The user types while the beat is due (inside its wait, had it one).
    bool fereastraVazuta = false;
    QTimer::singleShot(shell::AsteptareBlocare::PragAfisareMs + 200, this, [&] {
        fereastraVazuta = shell::AsteptareBlocare::instance().fereastra() != nullptr;
        QTest::keyClicks(caseta, QStringLiteral("77"));
    });
    // On a server, how long the session's other statements wait for another's rows.
    const QString asteptareSesiune = QStringLiteral("SELECT current_setting('lock_timeout')");
    const QString asteptareInainte = fixtures::pePostgres() ? l.Execute(asteptareSesiune)->Fields(0).Value().toString() : QString();
    QElapsedTimer ceas;
    ceas.start();
    QVERIFY(client_->timers().fire(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune));
    const qint64 bataie = ceas.elapsed();
    QTest::qWait(shell::AsteptareBlocare::PragAfisareMs + 400);

    QVERIFY2(bataie < 2000, qPrintable(QStringLiteral("the beat held the screen %1 ms").arg(bataie)));
    QVERIFY(!fereastraVazuta);
    QCOMPARE(caseta->text(), QStringLiteral("77"));
    QCOMPARE(l.Execute(proaspat, {ceasUtc(-60)})->Fields(0).Value().toInt(), 0);
    if (fixtures::pePostgres())
        QCOMPARE(l.Execute(asteptareSesiune)->Fields(0).Value().toString(), asteptareInainte);
    // It tries again shortly, not a whole period later.
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QVERIFY(client_->timers().interval(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune) <
            ModulSubrutine::PerioadaSesiuneMs);

    QCOMPARE(ceAltuia(altul, "free"), QByteArray("freed"));
    QVERIFY(client_->timers().fire(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune));
    QCOMPARE(l.Execute(proaspat, {ceasUtc(-60)})->Fields(0).Value().toInt(), 1);
    QCOMPARE(client_->timers().interval(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune),
             ModulSubrutine::PerioadaSesiuneMs);
    QCOMPARE(client_->blocari(), QStringList{"FC 12=PC1"});
    QCOMPARE(client_->mesaj().calls().size(), 0);
    altul.closeWriteChannel();
    QVERIFY2(altul.waitForFinished(5000), qPrintable(fixtures::despreCopil(altul)));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return alDoileaCalculator(QString::fromLocal8Bit(argv[2])); });
    TestDocumentLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentlock.moc"
