// Start numbering trade documents (operations 0, 1, 5, 6) and op 12's series rule: a table of
// answers with what each leaves behind, and several computers (processes of their own) numbering
// in one series and in two series at once, or taking one order into their invoices.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/fakes/statementlog.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/administrare.h"
#include "server/proc_start_stoc.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/planinterogare.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <map>

using namespace platform::db;

namespace {

struct Cerere {
    int operatie = 0;
    int ec = 9;
    int idTop = 0;
    QString document;
    QDate data{2009, 3, 10};
    QString transferat;
    QString calculator = QStringLiteral("PC1");
    int catreDep = 0;
    double soldTotal = 0;
};

// Start as the client's IncepeDocument sends it; the answer and the key it hands back.
std::pair<int, QString> apelStart(Legatura &l, const Cerere &c)
{
    Comanda cmd(&l);
    cmd.setCommandText(QStringLiteral("Start"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    p.Append(cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, c.calculator));
    p.Append(cmd.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, c.document));
    p.Append(cmd.CreateParameter(QStringLiteral("Dep"), adInteger, adParamInput, 0, 1));
    p.Append(cmd.CreateParameter(QStringLiteral("Operatiune"), adInteger, adParamInput, 0, c.operatie));
    p.Append(cmd.CreateParameter(QStringLiteral("ec"), adUnsignedTinyInt, adParamInput, 0, c.ec));
    p.Append(cmd.CreateParameter(QStringLiteral("IdTop"), adInteger, adParamInput, 0, c.idTop));
    p.Append(cmd.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, c.data));
    p.Append(cmd.CreateParameter(QStringLiteral("DataPlatii"), adDBTimeStamp, adParamInput, 0, c.data.addDays(30)));
    p.Append(cmd.CreateParameter(QStringLiteral("Agent"), adInteger, adParamInput, 0, 1));
    p.Append(cmd.CreateParameter(QStringLiteral("DenumireAgent"), adVarWChar, adParamInput, 50, QStringLiteral("Ion Pop")));
    p.Append(cmd.CreateParameter(QStringLiteral("Client"), adVarWChar, adParamInput, 12, QStringLiteral("C1")));
    p.Append(cmd.CreateParameter(QStringLiteral("DenumireClient"), adVarWChar, adParamInput, 50, QStringLiteral("O'Brien SRL")));
    p.Append(cmd.CreateParameter(QStringLiteral("DebitMaxim"), adDouble, adParamInput, 0, 1000.0));
    p.Append(cmd.CreateParameter(QStringLiteral("SoldTotal"), adDouble, adParamInput, 0, c.soldTotal));
    p.Append(cmd.CreateParameter(QStringLiteral("TipV"), adVarWChar, adParamInput, 50, QString()));
    p.Append(cmd.CreateParameter(QStringLiteral("CursV"), adDouble, adParamInput, 0, 0.0));
    p.Append(cmd.CreateParameter(QStringLiteral("DocTransferat"), adVarWChar, adParamInput, 50, c.transferat));
    p.Append(cmd.CreateParameter(QStringLiteral("TipBon"), adInteger, adParamInput, 0, 0));
    p.Append(cmd.CreateParameter(QStringLiteral("DescriereDepozit"), adVarWChar, adParamInput, 50, QString()));
    p.Append(cmd.CreateParameter(QStringLiteral("CatreDep"), adInteger, adParamInput, 0, c.catreDep));
    p.Append(cmd.CreateParameter(QStringLiteral("DesDepozit"), adVarWChar, adParamInput, 50, QString()));
    p.Append(cmd.CreateParameter(QStringLiteral("Primitor"), adVarWChar, adParamInput, 50, QString()));
    p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    cmd.Execute();
    return {p.Item(0).Value().toInt(), p.Item(p.Count() - 1).Value().toString().trimmed()};
}

QString conexiune(const QString &folder)
{
    return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder);
}

// A computer of its own (VELMORA_COMPUTER names it) numbering `cate` documents, one call each,
// alternating over the series given; it prints each key and keeps every lock until stdin closes.
// `timeout` (seconds, when given) bounds each call's wait for another computer's lock.
int calculator(const QString &folder, const QStringList &serii, int cate, int timeout)
{
    server::inregistreazaProceduri();
    const QString nume = qEnvironmentVariable("VELMORA_COMPUTER");
    Legatura l;
    l.Open(conexiune(folder));
    if (timeout > 0)
        l.setCommandTimeout(timeout);
    for (int i = 0; i < cate; ++i) {
        Cerere c;
        c.idTop = serii[i % serii.size()].toInt();
        c.calculator = nume;
        const auto [raspuns, cheie] = apelStart(l, c);
        std::printf("%d %s\n", raspuns, qPrintable(cheie));
        std::fflush(stdout);
    }
    std::printf("done\n");
    std::fflush(stdout);
    char linie[16];
    while (std::fgets(linie, sizeof linie, stdin)) {
    }
    return 0;
}

// A computer of its own deleting `document` (an invoice, operation 12): prints the answer.
int stergator(const QString &folder, const QString &document)
{
    server::inregistreazaProceduri();
    Legatura l;
    l.Open(conexiune(folder));
    Cerere c;
    c.operatie = 12;
    c.document = document;
    c.calculator = qEnvironmentVariable("VELMORA_COMPUTER");
    std::printf("%d\ndone\n", apelStart(l, c).first);
    std::fflush(stdout);
    return 0;
}

// A computer of its own making an invoice from `comanda` (its value as listed: 58) in series
// `idTop`: prints the answer.
int preiaComanda(const QString &folder, const QString &comanda, int idTop)
{
    server::inregistreazaProceduri();
    Legatura l;
    l.Open(conexiune(folder));
    Cerere c;
    c.idTop = idTop;
    c.transferat = comanda;
    c.soldTotal = 58;
    c.calculator = qEnvironmentVariable("VELMORA_COMPUTER");
    std::printf("%d\ndone\n", apelStart(l, c).first);
    std::fflush(stdout);
    return 0;
}

// Starts this program as computer `nume` with the child's arguments.
bool porneste(QProcess &p, const QString &nume, const QStringList &argumente)
{
    fixtures::pornesteCopil(p, argumente, nume);
    return p.waitForStarted();
}

// Reads what a numbering computer gives until it is done: its `cate` keys, each accepted, added
// to `chei`. On a failure, what failed and why the computer ended; empty when all went well.
QString numereleCalculatorului(QProcess &p, int cate, QStringList &chei)
{
    QByteArray iesire;
    while (!iesire.contains("done\n") && p.waitForReadyRead(60000))
        iesire += p.readAll();
    const QStringList linii = QString::fromUtf8(iesire).split(u'\n', Qt::SkipEmptyParts);
    if (linii.size() != cate + 1 || linii.last() != QLatin1String("done"))
        return QStringLiteral("%1 lines of %2 numbers, then %3").arg(linii.size()).arg(cate).arg(fixtures::despreCopil(p));
    for (const QString &linie : linii.mid(0, cate)) {
        if (!linie.startsWith(QLatin1String("0 ")))
            return QStringLiteral("refused: %1, by %2").arg(linie, fixtures::despreCopil(p));
        chei << linie.mid(2);
    }
    return {};
}

}  // namespace

class TestStartNumerotare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void answers_data();
    void answers();
    void deletingTheLastNumberStepsTheSeriesBack_data();
    void deletingTheLastNumberStepsTheSeriesBack();
    void computersNumberWithoutGapOrDuplicate_data();
    void computersNumberWithoutGapOrDuplicate();
    void aComputersErrorIsNamedInTheParentsFailure();
    void deletingTheLastNumberWhileAnotherComputerNumbers();
    void aDeadComputersUnsavedNumberGoesBackWhenLast_data();
    void aDeadComputersUnsavedNumberGoesBackWhenLast();
    void serverKeysFollowTheLargestNumberAfterThePrefix_data();
    void serverKeysFollowTheLargestNumberAfterThePrefix();
    void anOlderServerTakesTheCodeOrderAtItsUpgrade();
    void aStartAloneHoldsTheSeriesWithoutASavepoint();
    void anOrderIsTakenOnlyAsTheListShowedIt_data();
    void anOrderIsTakenOnlyAsTheListShowedIt();
    void twoComputersTakingOneOrder();

private:
    QString text(const QString &sql) { return l_->Execute(sql)->Fields(0).Value().toString(); }
    int numara(const QString &sql) { return l_->Execute(sql)->Fields(0).Value().toInt(); }

    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
    // Servers made with another collation, by their locale, made once for the cases that use them.
    std::map<QString, std::unique_ptr<fixtures::ServerDeTest>> serverePeLocalizare_;
};

void TestStartNumerotare::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

// Series: 11 FA 1-3 never used; 12 FB 1-5 used up; 13 FD 1-100 at 7 on 10 March; 14 FE at 1,
// whose 2 was typed elsewhere as a currency document's key. INVENTAR 4 is a stock-taking.
void TestStartNumerotare::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(conexiune(server_->dir()));
    for (const char *t : {"Lockup", "Crashed", "Linii_IESIRI", "CAP_IESIRI", "CapDocInt", "CapDocIntE", "SeriiDocumente",
                          "CapInventar", "CL", "CC", "LiniiComenziPreluate", "ComenziPreluate"})
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    l_->Execute(QStringLiteral(
        "INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc, DataDoc, TipHartie)"
        " VALUES (11, 'A', 'FA', 'F', 1, 3, NULL, NULL, 'A4'), (12, 'B', 'FB', 'F', 1, 5, 5, '2009-03-01', 'A4'),"
        " (13, 'D', 'FD', 'F', 1, 100, 7, '2009-03-10', 'A4'), (14, 'E', 'FE', 'F', 1, 100, 1, NULL, 'A4')"));
    l_->Execute(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], [Tip Valuta],"
                               " [Curs Valutar]) VALUES ('FE 2', 13, 1, '2009-03-01', 'EUR', 4.9)"));
    l_->Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului]) VALUES"
                               " ('F-7', 59, 1, '2009-03-01'), ('AV-1', 55, 1, '2009-03-01'), ('AV-2', 57, 1, '2009-03-01')"));
    // AVZ 2 and AV-2 are notes an invoice already took in; AVZ 3 is free.
    l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului]) VALUES"
                               " ('AVZ 1', 5, 1, '2009-03-01'), ('AVZ 2', 7, 1, '2009-03-01'), ('AVZ 3', 5, 1, '2009-03-01')"));
    l_->Execute(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES ('INVENTAR 4', '2009-03-01', 1)"));
    // Orders: CMD 1 a client order of 58, CMD 3 a supplier order of 40, CMD 2 taken by an invoice
    // not saved yet (FX 1).
    l_->Execute(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Valoare, Valuta) VALUES"
                               " ('CMD 1', 161, '2009-03-05', 1, 'C1', 58, 'ROL'), ('CMD 3', 160, '2009-03-05', 1, 'F1', 40, 'ROL')"));
    l_->Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                               " ('CMD 1', 1, 'P1', 'Lapte', 9, 4, 0), ('CMD 1', 2, '', 'livrare', 0, 0, 0),"
                               " ('CMD 3', 1, 'P1', 'Lapte', 4, 10, 0)"));
    l_->Execute(QStringLiteral("INSERT INTO ComenziPreluate (Document, DocumentNou, Ec, Data, Depozit, Tert, Valoare, Valuta)"
                               " VALUES ('CMD 2', 'FX 1', 161, '2009-03-05', 1, 'C1', 30, 'ROL')"));
    // Another live computer holds both delivery notes.
    l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('AV-1', 'PC2'), ('AVZ 1', 'PC2')"));
    l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', GETUTCDATE())"));
}

void TestStartNumerotare::answers_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("idTop");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("transferred");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("key");
    // What the call left: the series' CurrentDoc/DataDoc and the keys of this computer's locks.
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("locks");

    const QDate d(2009, 3, 10);
    QTest::newRow("first number of a new series") << 0 << 9 << 11 << "" << d << "" << 0 << "FA 1" << "1 2009-03-10"
                                                  << "FA 1";
    QTest::newRow("next number") << 0 << 9 << 13 << "" << d << "" << 0 << "FD 8" << "8 2009-03-10" << "FD 8";
    QTest::newRow("series used up") << 0 << 9 << 12 << "" << d << "" << 4 << "" << "5 2009-03-01" << "";
    QTest::newRow("date before the series' last") << 0 << 9 << 13 << "" << d.addDays(-1) << "" << 3 << ""
                                                  << "7 2009-03-10" << "";
    QTest::newRow("no such series") << 0 << 9 << 99 << "" << d << "" << 8 << "" << "" << "";
    QTest::newRow("computed key already a document") << 0 << 9 << 14 << "" << d << "" << 6 << "" << "1 " << "";
    QTest::newRow("invoice from a note held elsewhere") << 1 << 11 << 13 << "" << d << "AVZ 1" << 5 << ""
                                                        << "7 2009-03-10" << "";
    QTest::newRow("invoice from a free note") << 1 << 11 << 13 << "" << d << "AVZ 3" << 0 << "FD 8" << "8 2009-03-10"
                                              << "AVZ 3,FD 8";
    // A browser's list may be older than the note: the note another computer took into an
    // invoice meanwhile, or deleted, is no longer there to take.
    QTest::newRow("invoice from a note already taken into one") << 1 << 11 << 13 << "" << d << "AVZ 2" << 12 << ""
                                                                << "7 2009-03-10" << "";
    QTest::newRow("invoice from a note no longer stored") << 1 << 11 << 13 << "" << d << "AVZ 9" << 13 << ""
                                                          << "7 2009-03-10" << "";
    // A reversal takes nothing of the document it reverses, but needs it there.
    QTest::newRow("reversal of a stored note") << 0 << 6 << 13 << "" << d << "AVZ 3" << 0 << "FD 8" << "8 2009-03-10"
                                               << "FD 8";
    QTest::newRow("reversal of a document no longer stored") << 0 << 10 << 13 << "" << d << "FO 9" << 13 << ""
                                                             << "7 2009-03-10" << "";
    QTest::newRow("supplier reversal of a stored invoice") << 5 << 60 << 0 << "F-9" << d << "F-7" << 0 << "F-9" << ""
                                                           << "F-9";
    QTest::newRow("supplier reversal of a document no longer stored") << 5 << 60 << 0 << "F-9" << d << "F-99" << 13
                                                                      << "" << "" << "";
    QTest::newRow("supplier number typed") << 5 << 55 << 0 << "  F-8 " << d << "" << 0 << "F-8" << "" << "F-8";
    QTest::newRow("supplier number already a document") << 5 << 55 << 0 << "f-7" << d << "" << 6 << "" << "" << "";
    QTest::newRow("supplier number used by a series document") << 5 << 59 << 0 << "FE 2" << d << "" << 6 << "" << ""
                                                               << "";
    // A stock-taking's key is a document key like any other: its lock would be this one's.
    QTest::newRow("supplier number used by a stock-taking") << 5 << 55 << 0 << "inventar 4" << d << "" << 6 << "" << ""
                                                             << "";
    QTest::newRow("supplier invoice from a note held elsewhere") << 6 << 61 << 0 << "F-9" << d << "AV-1" << 5 << ""
                                                                 << "" << "";
    QTest::newRow("supplier invoice from a note already taken into one") << 6 << 61 << 0 << "F-9" << d << "AV-2" << 12
                                                                         << "" << "" << "";
}

void TestStartNumerotare::answers()
{
    QFETCH(int, operation);
    QFETCH(int, ec);
    QFETCH(int, idTop);
    QFETCH(QString, document);
    QFETCH(QDate, date);
    QFETCH(QString, transferred);
    QFETCH(int, answer);
    QFETCH(QString, key);
    QFETCH(QString, series);
    QFETCH(QString, locks);

    Cerere c;
    c.operatie = operation;
    c.ec = ec;
    c.idTop = idTop;
    c.document = document;
    c.data = date;
    c.transferat = transferred;
    const auto [raspuns, cheie] = apelStart(*l_, c);
    QCOMPARE(raspuns, answer);
    if (answer == 0)
        QCOMPARE(cheie, key);
    if (idTop != 0)
        QCOMPARE(text(QStringLiteral("SELECT coalesce((SELECT coalesce(CAST(CurrentDoc AS TEXT), '') || ' ' || coalesce(DataDoc, '')"
                                     " FROM SeriiDocumente WHERE IdSerie = %1), '')").arg(idTop)),
                 series);
    QStringList blocate;
    for (auto rs = l_->Execute(QStringLiteral("SELECT Document FROM Lockup WHERE ComputerName = 'PC1' ORDER BY Document"));
         !rs->Eof(); rs->MoveNext())
        blocate << rs->Fields(0).Value().toString();
    QCOMPARE(blocate.join(QLatin1Char(',')), locks);
    // Exactly one header per accepted call, in the table of its side, with what Start was given;
    // a refusal writes none.
    const QString antet = operation >= 5 ? QStringLiteral("CapDocInt") : QStringLiteral("CAP_IESIRI");
    const QString partener = operation >= 5 ? QStringLiteral("Furnizor") : QStringLiteral("Client");
    const int inainte = 3;
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM %1").arg(antet)), inainte + (answer == 0 ? 1 : 0));
    if (answer == 0) {
        auto rs = l_->Execute(QStringLiteral("SELECT EC, [Data Documentului], [Data Platii], %1, [Denumire %1], [Debit Maxim]"
                                             " FROM %2 WHERE Document = ?")
                                  .arg(partener, antet),
                              {key});
        QVERIFY(!rs->Eof());
        QStringList campuri;
        for (int i = 0; i < 5; ++i)
            campuri << rs->Fields(i).Value().toString();
        campuri << QString::number(rs->Fields(5).Value().toDouble(), 'f', 1);
        QCOMPARE(campuri.join(QLatin1Char('|')), QStringLiteral("%1|2009-03-10|2009-04-09|C1|O'Brien SRL|1000.0").arg(ec));
    }
}

// Op 12: only the series' last number may go; the series then steps back and takes the date of
// its latest remaining document.
void TestStartNumerotare::deletingTheLastNumberStepsTheSeriesBack_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("headersLeft");
    QTest::addColumn<bool>("firstWithoutSeries");   // FA 1 stored before its series row was kept
    QTest::newRow("not the last number") << "FA 1" << 9 << "2 2009-03-12" << 2 << false;
    QTest::newRow("the last number") << "FA 2" << 0 << "1 2009-03-10" << 1 << false;
    QTest::newRow("the last number, the one before without series") << "FA 2" << 0 << "1 2009-03-10" << 0 << true;
}

void TestStartNumerotare::deletingTheLastNumberStepsTheSeriesBack()
{
    QFETCH(QString, document);
    QFETCH(int, answer);
    QFETCH(QString, series);
    QFETCH(int, headersLeft);
    QFETCH(bool, firstWithoutSeries);
    for (const QDate &d : {QDate(2009, 3, 10), QDate(2009, 3, 12)}) {
        Cerere c;
        c.idTop = 11;
        c.data = d;
        QCOMPARE(apelStart(*l_, c).first, 0);
    }
    if (firstWithoutSeries) {
        l_->Execute(QStringLiteral("UPDATE CAP_IESIRI SET IdSerie = NULL WHERE Document = 'FA 1'"));
        // A key that is no number of the series and one past its new last number do not count.
        l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
                                   " VALUES ('FA 1B', 9, 1, '2009-03-20', 'C1'), ('FA 7', 9, 1, '2009-03-25', 'C1')"));
    }
    l_->Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = 'PC1'"));
    Cerere sterge;
    sterge.operatie = 12;
    sterge.document = document;
    QCOMPARE(apelStart(*l_, sterge).first, answer);
    QCOMPARE(text(QStringLiteral("SELECT coalesce(CAST(CurrentDoc AS TEXT), '') || ' ' || coalesce(DataDoc, '') FROM SeriiDocumente"
                                 " WHERE IdSerie = 11")),
             series);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE IdSerie = 11")), headersLeft);
    if (answer == 0) {
        // Down to none: the next number is the first again.
        sterge.document = QStringLiteral("FA 1");
        QCOMPARE(apelStart(*l_, sterge).first, 0);
        QCOMPARE(text(QStringLiteral("SELECT coalesce(CAST(CurrentDoc AS TEXT), 'none') || coalesce(DataDoc, '') FROM SeriiDocumente"
                                     " WHERE IdSerie = 11")),
                 QStringLiteral("none"));
        Cerere c;
        c.idTop = 11;
        QCOMPARE(apelStart(*l_, c).second, QStringLiteral("FA 1"));
    }
}

void TestStartNumerotare::computersNumberWithoutGapOrDuplicate_data()
{
    QTest::addColumn<QStringList>("series");
    QTest::newRow("one series") << QStringList{QStringLiteral("13")};
    QTest::newRow("two series at once") << QStringList{QStringLiteral("13"), QStringLiteral("11")};
}

// Eight computers number at once while this one holds a document open (its lock, and a read in
// progress): every series runs on from where it was, without gap or duplicate, with one header
// and one lock per number, and nobody waits on the open document.
void TestStartNumerotare::computersNumberWithoutGapOrDuplicate()
{
    QFETCH(QStringList, series);
    constexpr int Calculatoare = 8;
    constexpr int Fiecare = 12;
    l_->Execute(QStringLiteral("UPDATE SeriiDocumente SET LastDoc = 1000 WHERE IdSerie IN (11, 13)"));
    Cerere deschis;
    deschis.idTop = 13;
    QCOMPARE(apelStart(*l_, deschis).second, QStringLiteral("FD 8"));
    auto citire = l_->Execute(QStringLiteral("SELECT * FROM CAP_IESIRI"));   // left open on purpose

    std::vector<std::unique_ptr<QProcess>> procese;
    QElapsedTimer ceas;
    ceas.start();
    for (int i = 0; i < Calculatoare; ++i) {
        auto p = std::make_unique<QProcess>();
        QVERIFY(porneste(*p, QStringLiteral("PC-%1").arg(i),
                         {QStringLiteral("--calculator"), server_->dir(), series.join(u','), QString::number(Fiecare)}));
        procese.push_back(std::move(p));
    }
    QStringList chei;
    for (auto &p : procese) {
        const QString esec = numereleCalculatorului(*p, Fiecare, chei);
        QVERIFY2(esec.isEmpty(), qPrintable(esec));
    }
    const qint64 durata = ceas.elapsed();
    citire->Close();

    // Each series from where it stood: FD after this computer's 8, FA from its first number.
    QStringList asteptate{QStringLiteral("FD 8")};
    const int total = Calculatoare * Fiecare;
    const int peSerie = total / int(series.size());
    for (int n = 0; n < peSerie; ++n) {
        asteptate << QStringLiteral("FD %1").arg(9 + n);
        if (series.size() == 2)
            asteptate << QStringLiteral("FA %1").arg(1 + n);
    }
    chei << QStringLiteral("FD 8");
    chei.sort();
    asteptate.sort();
    QCOMPARE(chei, asteptate);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE IdSerie IN (11, 13)")), total + 1);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName LIKE 'PC%' AND Document IN"
                                   " (SELECT Document FROM CAP_IESIRI WHERE IdSerie IN (11, 13))")),
             total + 1);
    QCOMPARE(numara(QStringLiteral("SELECT count(DISTINCT ComputerName) FROM Lockup WHERE ComputerName LIKE 'PC-%'")),
             Calculatoare);
    QCOMPARE(numara(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 13")), 8 + peSerie);
    qInfo("%d numbers by %d computers in %lld ms", total, Calculatoare, durata);

    for (auto &p : procese) {
        p->closeWriteChannel();
        QVERIFY2(fixtures::aIncheiatBine(*p),
                 qPrintable(fixtures::despreCopil(*p)));
    }
}

// A computer that an error ends says why, and so does the failure of the test that waits on it:
// one whose Start waits out its time-out on the series this computer holds prints the error and
// ends with a code of its own, and what the parent reads of it names the computer and the error.
void TestStartNumerotare::aComputersErrorIsNamedInTheParentsFailure()
{
    l_->BeginTrans();
    l_->Execute(QStringLiteral("UPDATE SeriiDocumente SET Descriere = 'D2' WHERE IdSerie = 13"));   // held
    QProcess p;
    QVERIFY(porneste(p, QStringLiteral("PC-T"),
                     {QStringLiteral("--calculator"), server_->dir(), QStringLiteral("13"), QStringLiteral("2"),
                      QStringLiteral("1")}));
    QStringList chei;
    const QString esec = numereleCalculatorului(p, 2, chei);
    l_->RollbackTrans();
    QVERIFY2(chei.isEmpty(), qPrintable(chei.join(u',')));
    QVERIFY2(esec.startsWith(QStringLiteral("0 lines of 2 numbers, then child PC-T (exit code %1), its standard error: ")
                                 .arg(fixtures::CopilInEroare)),
             qPrintable(esec));
    QVERIFY2(esec.contains(QStringLiteral("child error %1: Timpul de asteptare a expirat").arg(platform::err::TimpExpirat)),
             qPrintable(esec));
}

// Computer A deletes FD 7, its series' last number, while computer B numbers in the series (each
// a process of its own). A's delete is held on the stock row its line gives back (this test holds
// it) after it has begun, long enough for B's Start to run: B waits for A and takes the number A
// freed, and the series goes on numbering after both, without a gap or a number given twice.
void TestStartNumerotare::deletingTheLastNumberWhileAnotherComputerNumbers()
{
    if (!fixtures::pePostgres())
        QSKIP("a server folder holds one write transaction at a time");
    l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, IdSerie)"
                               " VALUES ('FD 7', 9, 1, '2009-03-10', 'C1', 13)"));
    l_->Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES ('FD 7', 1, 'P1', 1)"));
    Legatura privitor;
    privitor.Open(conexiune(server_->dir()));
    const auto inAsteptare = [&] {
        return privitor.Execute(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                               " AND wait_event_type = 'Lock'"))
            ->Fields(0).Value().toInt();
    };
    // Reads the child's output until it is done or `opreste` says enough.
    const auto citeste = [](QProcess &p, QByteArray &iesire, const std::function<bool()> &opreste) {
        QElapsedTimer ceas;
        ceas.start();
        while (!iesire.contains("done\n") && !opreste() && ceas.elapsed() < 30000) {
            p.waitForReadyRead(50);
            iesire += p.readAll();
        }
    };

    l_->BeginTrans();
    l_->Execute(QStringLiteral("UPDATE [1] SET Stoc = Stoc WHERE COD = 'P1'"));
    QProcess a;
    QVERIFY(porneste(a, QStringLiteral("PC-A"), {QStringLiteral("--sterge"), server_->dir(), QStringLiteral("FD 7")}));
    QByteArray deLaA;
    citeste(a, deLaA, [&] { return inAsteptare() >= 1; });
    QVERIFY2(deLaA.isEmpty() && inAsteptare() == 1, qPrintable(QString::fromUtf8(deLaA) + u' ' + fixtures::despreCopil(a)));
    QProcess b;
    QVERIFY(porneste(b, QStringLiteral("PC-B"),
                     {QStringLiteral("--calculator"), server_->dir(), QStringLiteral("13"), QStringLiteral("1")}));
    QByteArray deLaB;
    citeste(b, deLaB, [&] { return inAsteptare() >= 2; });
    l_->RollbackTrans();
    citeste(a, deLaA, [] { return false; });
    citeste(b, deLaB, [] { return false; });
    QVERIFY2(deLaA == "0\ndone\n", qPrintable(QString::fromUtf8(deLaA) + u' ' + fixtures::despreCopil(a)));
    QVERIFY2(deLaB.startsWith("0 ") && deLaB.endsWith("\ndone\n"), qPrintable(QString::fromUtf8(deLaB) + u' ' + fixtures::despreCopil(b)));

    // The series goes on: every further number is given, and the numbers run without a gap.
    QStringList chei{QString::fromUtf8(deLaB.mid(2).chopped(6))};
    Cerere c;
    c.idTop = 13;
    for (int i = 0; i < 2; ++i) {
        const auto [raspuns, cheie] = apelStart(*l_, c);
        QCOMPARE(raspuns, 0);
        chei << cheie;
    }
    QCOMPARE(chei, (QStringList{"FD 7", "FD 8", "FD 9"}));
    QCOMPARE(numara(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 13")), 9);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'FD 7' AND Client = 'C1'")), 1);
    b.closeWriteChannel();
    for (QProcess *p : {&a, &b})
        QVERIFY2(fixtures::aIncheiatBine(*p),
                 qPrintable(fixtures::despreCopil(*p)));
}

void TestStartNumerotare::aDeadComputersUnsavedNumberGoesBackWhenLast_data()
{
    QTest::addColumn<bool>("clearLocks");   // else another computer takes the document over
    QTest::addColumn<bool>("laterNumber");  // another computer numbered after it meanwhile
    QTest::addColumn<QString>("series");    // CurrentDoc afterwards
    QTest::addColumn<QString>("next");      // the next number the series gives
    QTest::newRow("cleared, the last number") << true << false << "7" << "FD 8";
    QTest::newRow("cleared, a later number given") << true << true << "9" << "FD 10";
    QTest::newRow("taken over, the last number") << false << false << "7" << "FD 8";
    QTest::newRow("taken over, a later number given") << false << true << "9" << "FD 10";
}

// A computer (a process of its own) starts FD 8 and never saves it; the administrator clears its
// locks, or its heartbeat lapses and another computer asks for the document. Its header goes; its
// number goes back to the series while still the last one given, and stays used otherwise.
void TestStartNumerotare::aDeadComputersUnsavedNumberGoesBackWhenLast()
{
    QFETCH(bool, clearLocks);
    QFETCH(bool, laterNumber);
    QFETCH(QString, series);
    QFETCH(QString, next);
    l_->Execute(QStringLiteral("DELETE FROM CheiRetrase"));

    QProcess a;
    QVERIFY(porneste(a, QStringLiteral("PC-A"),
                     {QStringLiteral("--calculator"), server_->dir(), QStringLiteral("13"), QStringLiteral("1")}));
    QByteArray iesire;
    while (!iesire.contains("done\n") && a.waitForReadyRead(60000))
        iesire += a.readAll();
    QVERIFY2(iesire == "0 FD 8\ndone\n", qPrintable(QString::fromUtf8(iesire) + u' ' + fixtures::despreCopil(a)));

    Cerere b;
    b.idTop = 13;
    b.calculator = QStringLiteral("PC-B");
    if (laterNumber)
        QCOMPARE(apelStart(*l_, b), std::make_pair(0, QStringLiteral("FD 9")));
    if (clearLocks) {
        QCOMPARE(server::clearLocks(server_->dir(), QStringLiteral("PC-A")), QStringList{QStringLiteral("ALFA_2009")});
    } else {
        l_->Execute(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC-A'"));
        Cerere preia = b;
        preia.operatie = 10;
        preia.document = QStringLiteral("FD 8");
        QCOMPARE(apelStart(*l_, preia).first, 1);   // told once that a user left improperly
    }
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'FD 8'")), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = 'PC-A'")), 0);
    QCOMPARE(text(QStringLiteral("SELECT CAST(CurrentDoc AS TEXT) FROM SeriiDocumente WHERE IdSerie = 13")), series);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CheiRetrase WHERE Cheie = 'FD 8'")), laterNumber ? 1 : 0);
    QCOMPARE(apelStart(*l_, b), std::make_pair(0, next));

    a.closeWriteChannel();
    QVERIFY2(fixtures::aIncheiatBine(a),
             qPrintable(fixtures::despreCopil(a)));
}

// The next "NOTA CONTABILA n": the keys that begin with the prefix in any case count, by their
// number (10 after 9), and no key beside them: one a character short, one whose prefix goes on
// ("CONTABILAX"), one after the prefix's range ("!"), one with text after its number. The keys
// are read from the key's index on both engines, and alike on a PostgreSQL server made with a
// language collation: Romanian, and one that skips blanks and signs when it compares (there
// "NOTA CONTABILA 5" sorts after "NOTA CONTABILA!", the end of the prefix's range).
void TestStartNumerotare::serverKeysFollowTheLargestNumberAfterThePrefix_data()
{
    QTest::addColumn<QString>("localizare");
    QTest::addColumn<QStringList>("chei");
    QTest::addColumn<qint64>("urmatorul");
    QStringList localizari{QString()};
    if (fixtures::pePostgres())
        localizari << QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'ro' LOCALE 'C.UTF-8'")
                   << QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'ro-u-ka-shifted' LOCALE 'C.UTF-8'");
    for (const QString &loc : localizari) {
        const QByteArray pe = loc.isEmpty() ? QByteArray() : " / " + loc.section(u'\'', 1, 1).toLatin1();
        QTest::newRow("none" + pe) << loc << QStringList{} << qint64(1);
        QTest::newRow("any case" + pe) << loc << QStringList{"NOTA CONTABILA 4", "nota contabila 9", "Nota Contabila 7"}
                                       << qint64(10);
        QTest::newRow("by number" + pe) << loc << QStringList{"NOTA CONTABILA 9", "NOTA CONTABILA 10", "NOTA CONTABILA 2"}
                                        << qint64(11);
        QTest::newRow("beside the prefix" + pe)
            << loc
            << QStringList{"NOTA CONTABILA 3", "NOTA CONTABIL 60", "NOTA CONTABILAX 50", "NOTA CONTABILA!70",
                           "XNOTA CONTABILA 80", "NOTA CONTABILA 90X", "NOTA CONTABILA"}
            << qint64(4);
    }
}

void TestStartNumerotare::serverKeysFollowTheLargestNumberAfterThePrefix()
{
    QFETCH(QString, localizare);
    QFETCH(QStringList, chei);
    QFETCH(qint64, urmatorul);
    Legatura *l = l_.get();
    std::unique_ptr<Legatura> peLocalizare;
    if (!localizare.isEmpty()) {
        auto &server = serverePeLocalizare_[localizare];
        if (!server)
            server = std::make_unique<fixtures::ServerDeTest>(fixtures::ServerGol::CuLocalizare{localizare});
        peLocalizare = std::make_unique<Legatura>();
        peLocalizare->Open(conexiune(server->dir()));
        l = peLocalizare.get();
    }
    l->Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
    for (const QString &cheie : chei)
        l->Execute(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs)"
                                   " VALUES (?, 'OD', '2009-03-10', 1)"),
                    {cheie});
    const QString tabel = QStringLiteral("zConta_CapInregistrari"), coloana = QStringLiteral("IdDocument"),
                  prefix = QStringLiteral("NOTA CONTABILA ");
    QCOMPARE(server::urmatorul(*l, tabel, coloana, prefix), urmatorul);
    const server::CitireCheiCuPrefix citire = server::cheiCuPrefix(tabel, coloana, prefix);
    const QString plan = fixtures::planul(*l, citire.sql, citire.valori);
    // A search of the index by the key's range, not a walk over the whole table or index.
    QVERIFY2(plan.startsWith(QLatin1String("SEARCH ")) || plan.contains(QLatin1String("Index Cond: ")), qPrintable(plan));
}

// A company made before its text columns took the code order keeps the database's collation; the
// server tool's upgrade brings every text column to the code order (also one a trigger watches
// and one a view reads), makes its triggers and views again, and the numbering is right again.
void TestStartNumerotare::anOlderServerTakesTheCodeOrderAtItsUpgrade()
{
    if (!fixtures::pePostgres())
        QSKIP("the folder's columns order by codes whatever the machine");
    const QString localizare = QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'ro-u-ka-shifted' LOCALE 'C.UTF-8'");
    auto &server = serverePeLocalizare_[localizare];
    if (!server)
        server = std::make_unique<fixtures::ServerDeTest>(fixtures::ServerGol::CuLocalizare{localizare});
    const QString baza = QUrl(server->dir()).path().mid(1);
    const auto valoare = [&](const QString &sql) { return fixtures::executaPeServerPostgres(sql, baza); };
    const QString coloaneText = QStringLiteral(
        " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = 'alfa_2009'::regnamespace"
        " AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"
        " AND format_type(a.atttypid, a.atttypmod) IN ('text', 'citext')");
    const QString cuAltaOrdine = QStringLiteral("SELECT count(*)") + coloaneText +
                                 QStringLiteral(" AND a.attcollation <> 'pg_catalog.\"C\"'::regcollation");
    const QString declansatoare =
        QStringLiteral("SELECT count(*) FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid"
                       " WHERE NOT g.tgisinternal AND c.relnamespace = 'alfa_2009'::regnamespace");
    QCOMPARE(valoare(cuAltaOrdine).toInt(), 0);
    const int cateDeclansatoare = valoare(declansatoare).toInt();

    // As an older version left it: the key, a column a trigger watches and one a view reads in
    // the database's collation (the trigger and the view made again around the change).
    const QString urmarita = valoare(
        QStringLiteral("SELECT c.relname || '.' || a.attname || '.' || format_type(a.atttypid, a.atttypmod)") + coloaneText +
        QStringLiteral(" AND EXISTS (SELECT 1 FROM pg_depend d JOIN pg_trigger g ON g.oid = d.objid"
                       " WHERE d.classid = 'pg_trigger'::regclass AND d.refobjid = c.oid AND d.refobjsubid = a.attnum)"
                       " ORDER BY 1 LIMIT 1")).toString();
    QVERIFY2(!urmarita.isEmpty(), "no text column watched by a trigger");
    const auto inapoi = [](const QString &tabelColoana) {
        return QStringLiteral("ALTER TABLE alfa_2009.\"%1\" ALTER COLUMN \"%2\" TYPE %3 COLLATE \"default\";")
            .arg(tabelColoana.section(u'.', 0, 0), tabelColoana.section(u'.', 1, 1), tabelColoana.section(u'.', 2, 2));
    };
    QString vechi = QStringLiteral(
        "CREATE TEMP TABLE tr AS SELECT pg_get_triggerdef(g.oid) AS d, g.tgname, c.relname FROM pg_trigger g"
        " JOIN pg_class c ON c.oid = g.tgrelid WHERE NOT g.tgisinternal AND c.relnamespace = 'alfa_2009'::regnamespace;"
        " DO $x$ DECLARE r record; BEGIN FOR r IN SELECT * FROM tr LOOP"
        " EXECUTE format('DROP TRIGGER %I ON alfa_2009.%I', r.tgname, r.relname); END LOOP; END $x$;"
        " CREATE TEMP TABLE vw AS SELECT viewname, definition FROM pg_views WHERE schemaname = 'alfa_2009';"
        " DROP VIEW alfa_2009.lastprice, alfa_2009.custodie, alfa_2009.consign;");
    vechi += inapoi(QStringLiteral("zconta_capinregistrari.iddocument.citext")) + inapoi(urmarita) +
             inapoi(QStringLiteral("cap_iesiri.document.citext"));
    vechi += QStringLiteral(" DO $x$ DECLARE r record; BEGIN FOR r IN SELECT * FROM tr LOOP EXECUTE r.d; END LOOP;"
                            " FOR r IN SELECT * FROM vw LOOP"
                            " EXECUTE format('CREATE VIEW alfa_2009.%I AS %s', r.viewname, r.definition); END LOOP; END $x$;");
    fixtures::executaPeServerPostgres(vechi, baza);
    QVERIFY(valoare(cuAltaOrdine).toInt() >= 2);

    server::actualizeazaSocietatile(server->dir());
    QCOMPARE(valoare(cuAltaOrdine).toInt(), 0);
    QCOMPARE(valoare(declansatoare).toInt(), cateDeclansatoare);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = 'alfa_2009'"
                                    " AND viewname IN ('lastprice', 'custodie', 'consign')")).toInt(), 3);
    Legatura l;
    l.Open(conexiune(server->dir()));
    l.Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari"));
    for (const char *cheie : {"NOTA CONTABILA 9", "NOTA CONTABILA 10", "NOTA CONTABILA 2"})
        l.Execute(QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs)"
                                 " VALUES (?, 'OD', '2009-03-10', 1)"),
                  {QString::fromLatin1(cheie)});
    QCOMPARE(server::urmatorul(l, QStringLiteral("zConta_CapInregistrari"), QStringLiteral("IdDocument"),
                               QStringLiteral("NOTA CONTABILA ")),
             qint64(11));
}

// A Start the command layer runs alone commits or rolls back whole, so it takes no savepoint of
// its own (its release would hold the series row one more round trip); inside a caller's
// transaction it does, so a failure undoes only the procedure's part.
void TestStartNumerotare::aStartAloneHoldsTheSeriesWithoutASavepoint()
{
    const auto savepoints = [](const StatementLog &log) {
        return log.texts().filter(QStringLiteral("procedura")).size();
    };
    Cerere c;
    c.idTop = 13;
    {
        StatementLog log(*l_);
        QCOMPARE(apelStart(*l_, c), std::make_pair(0, QStringLiteral("FD 8")));
        QCOMPARE(savepoints(log), 0);
    }
    {
        StatementLog log(*l_);
        l_->BeginTrans();
        l_->Execute(QStringLiteral("UPDATE SeriiDocumente SET Descriere = 'D2' WHERE IdSerie = 13"));
        QCOMPARE(apelStart(*l_, c), std::make_pair(0, QStringLiteral("FD 9")));
        Cerere necunoscuta;
        necunoscuta.operatie = 99;
        QVERIFY_THROWS_EXCEPTION(platform::Eroare, apelStart(*l_, necunoscuta));
        l_->CommitTrans();
        QCOMPARE(savepoints(log), 5);   // both taken; the first released, the second rolled back to and released
    }
    QCOMPARE(text(QStringLiteral("SELECT Descriere || ' ' || CAST(CurrentDoc AS TEXT) FROM SeriiDocumente WHERE IdSerie = 13")),
             QStringLiteral("D2 9"));
}

// An invoice made from an order (the browser's list row: the order and its value then) takes the
// order with its number, in one decision: the order's rows move to the copy kept for the invoice.
// An order another document took, deleted, or changed since the list was read is refused before
// anything is written: no number, no header, no lock, nothing kept.
void TestStartNumerotare::anOrderIsTakenOnlyAsTheListShowedIt_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("idTop");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("order");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("key");
    QTest::newRow("client order as listed") << 0 << 9 << 13 << "" << "CMD 1" << 58.0 << 0 << "FD 8";
    QTest::newRow("supplier order as listed") << 5 << 59 << 0 << "F-9" << "cmd 3 " << 40.0 << 0 << "F-9";
    QTest::newRow("order taken by another invoice") << 0 << 9 << 13 << "" << "CMD 2" << 30.0 << 12 << "";
    QTest::newRow("order invoiced and saved, or deleted") << 0 << 9 << 13 << "" << "CMD 9" << 58.0 << 13 << "";
    QTest::newRow("client order changed since the list") << 0 << 9 << 13 << "" << "CMD 1" << 57.0 << 14 << "";
    QTest::newRow("supplier order changed since the list") << 5 << 59 << 0 << "F-9" << "CMD 3" << 41.0 << 14 << "";
    QTest::newRow("a supplier order is no client order") << 0 << 9 << 13 << "" << "CMD 3" << 40.0 << 13 << "";
}

void TestStartNumerotare::anOrderIsTakenOnlyAsTheListShowedIt()
{
    QFETCH(int, operation);
    QFETCH(int, ec);
    QFETCH(int, idTop);
    QFETCH(QString, document);
    QFETCH(QString, order);
    QFETCH(double, value);
    QFETCH(int, answer);
    QFETCH(QString, key);
    const auto stare = [this] {
        QStringList s;
        for (const QString &sql : {QStringLiteral("SELECT Document || ':' || coalesce(DocumentNou, '') FROM"
                                                  " (SELECT Document, NULL AS DocumentNou FROM CC UNION ALL"
                                                  " SELECT Document, DocumentNou FROM ComenziPreluate) t ORDER BY 1"),
                                   QStringLiteral("SELECT Document || ':' || CAST(Crt AS TEXT) FROM CL ORDER BY 1"),
                                   QStringLiteral("SELECT Document || ':' || CAST(Crt AS TEXT) FROM LiniiComenziPreluate"
                                                  " ORDER BY 1"),
                                   QStringLiteral("SELECT Document FROM Lockup WHERE ComputerName = 'PC1' ORDER BY 1"),
                                   QStringLiteral("SELECT Document FROM CAP_IESIRI UNION ALL SELECT Document FROM CapDocInt"
                                                  " ORDER BY 1"),
                                   QStringLiteral("SELECT CAST(CurrentDoc AS TEXT) FROM SeriiDocumente WHERE IdSerie = 13")})
            for (auto rs = l_->Execute(sql); !rs->Eof(); rs->MoveNext())
                s << rs->Fields(0).Value().toString();
        return s;
    };
    const QStringList inainte = stare();

    const auto [raspuns, cheie] = apelStart(*l_, {.operatie = operation, .ec = ec, .idTop = idTop, .document = document,
                                                  .transferat = order, .soldTotal = value});
    QCOMPARE(raspuns, answer);
    if (answer != 0) {
        QCOMPARE(stare(), inainte);
        return;
    }
    QCOMPARE(cheie, key);
    const QString comanda = order.trimmed().toUpper();
    // Gone from the orders, kept whole for the invoice, which holds its number and lock.
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CC WHERE Document = '%1'").arg(comanda)), 0);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM CL WHERE Document = '%1'").arg(comanda)), 0);
    QCOMPARE(text(QStringLiteral("SELECT DocumentNou FROM ComenziPreluate WHERE Document = '%1'").arg(comanda)), key);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM LiniiComenziPreluate WHERE Document = '%1'").arg(comanda)),
             comanda == QLatin1String("CMD 1") ? 2 : 1);
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = 'PC1' AND Document = '%1'").arg(key)),
             1);
}

// Two computers make an invoice from one order at once, each in a series of its own: this one
// takes it and, before it commits, the other asks (a process of its own, which waits for this
// transaction). Exactly one invoice has the order; the other is refused with nothing reserved.
void TestStartNumerotare::twoComputersTakingOneOrder()
{
    l_->BeginTrans();
    Cerere c;
    c.idTop = 13;
    c.transferat = QStringLiteral("CMD 1");
    c.soldTotal = 58;
    QCOMPARE(apelStart(*l_, c), std::make_pair(0, QStringLiteral("FD 8")));
    QProcess altul;
    QVERIFY(porneste(altul, QStringLiteral("PC-B"), {QStringLiteral("--comanda"), server_->dir(), QStringLiteral("CMD 1"),
                                                     QStringLiteral("11")}));
    // Long enough for the other computer to reach the order's row and wait on it.
    QTest::qWait(1500);
    l_->CommitTrans();
    QByteArray iesire;
    while (!iesire.contains("done\n") && altul.waitForReadyRead(60000))
        iesire += altul.readAll();
    QVERIFY2(altul.waitForFinished(10000) && iesire == "12\ndone\n",
             qPrintable(QString::fromUtf8(iesire) + fixtures::despreCopil(altul)));
    QCOMPARE(text(QStringLiteral("SELECT DocumentNou FROM ComenziPreluate WHERE Document = 'CMD 1'")),
             QStringLiteral("FD 8"));
    QCOMPARE(text(QStringLiteral("SELECT coalesce(CAST(CurrentDoc AS TEXT), '-') FROM SeriiDocumente WHERE IdSerie = 11")),
             QStringLiteral("-"));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = 'PC-B'")), 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if ((argc == 5 || argc == 6) && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] {
            return calculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).split(u','),
                              QByteArray(argv[4]).toInt(), argc == 6 ? QByteArray(argv[5]).toInt() : 0);
        });
    if (argc == 5 && QByteArray(argv[1]) == "--comanda")
        return fixtures::caCopil([&] {
            return preiaComanda(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                QByteArray(argv[4]).toInt());
        });
    if (argc == 4 && QByteArray(argv[1]) == "--sterge")
        return fixtures::caCopil([&] { return stergator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    TestStartNumerotare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_start_numerotare.moc"
