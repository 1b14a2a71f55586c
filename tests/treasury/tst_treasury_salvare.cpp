// The treasury's writes and its server side, without the window: the open documents the popup
// lists, the numbering of a new payment, a re-save, a validated payment, the refusals (no free
// number, the same number twice, more than an invoice's balance), the forecast transfer, the
// deletion of corrections, the validation date, and two computers paying one invoice.
#include "platform/components/listaalocari.h"
#include "platform/db/comanda.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "shell/documentlock.h"
#include "shell/validare.h"
#include "tests/fixtures/planinterogare.h"
#include "tests/shell/clienttestsupport.h"
#include "treasury/moduri.h"
#include "treasury/interogare.h"
#include "treasury/salvare.h"
#include "server/demo.h"
#include "server/linie_comanda.h"
#include "server/schema.h"

#include <QSqlQuery>

using platform::components::ListaAlocari;
using treasury::Rezultat;

class TestTreasurySalvare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void openDocumentsPerSource_data();
    void openDocumentsPerSource();
    void newPaymentTakesTheLowestFreeNumberInNumericOrder();
    void aDaysNumberWrittenInAnotherCaseIsTaken();
    void leiValueIsStoredAsWritten();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void reSaveKeepsOneSetOfRows();
    void validatedRolPaymentChangesOnlyItsAllocations();
    void transfer_data();
    void transfer();
    void forecastOfAClosedDay_data();
    void forecastOfAClosedDay();
    void paymentOfAClosedPeriodSavedAsItsScreenLetsIt();
    void correctionDeletionAnswers_data();
    void correctionDeletionAnswers();
    void validationDate_data();
    void validationDate();
    void twoComputersPayingOneInvoice();
    void demoListsEveryModeAndValidateClosesAPeriod();
    void listsStreamTheirFirstPage_data();
    void listsStreamTheirFirstPage();
    void rowsEqualInTheListsOrderFollowTheirKey_data();
    void rowsEqualInTheListsOrderFollowTheirKey();

private:
    platform::db::Legatura &db() { return client_->legatura(); }
    void executa(const QString &sql, const QVariantList &v = {}) { db().Execute(sql, v); }
    QVariant scalar(const QString &sql, const QVariantList &v = {})
    {
        return db().Execute(sql, v)->Fields(0).Value();
    }
    static treasury::DocumentPanou plata(const QString &numar = QStringLiteral("OP 1"))
    {
        treasury::DocumentPanou d;
        d.tipGrid = 2;
        d.numar = numar;
        d.data = QDate(2009, 3, 5);
        d.clasa = 102;
        d.agent = 1;
        d.denumireAgent = QStringLiteral("Agent");
        d.banca = 1;
        d.denumireBanca = QStringLiteral("Banca");
        d.tert = QStringLiteral("F1");
        d.denumireTert = QStringLiteral("D'Or");
        d.valoare = 100;
        d.valoareInitiala = 100;
        return d;
    }
    static ListaAlocari lista(const QList<QPair<QString, double>> &sume)
    {
        ListaAlocari l;
        int i = 0;
        for (const auto &[nr, suma] : sume)
            l.Adauga(++i, nr, suma, 1, 0, QDate(2009, 1, 10), 59, QString());
        return l;
    }
    QStringList randuri(const QString &cheie)
    {
        QStringList out;
        auto rs = db().Execute(QStringLiteral("SELECT NrDocumentPlatit, Suma FROM PlatiDefalcate WHERE NrDocumentPlata = ?"
                                              " ORDER BY Id"),
                               {cheie});
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + QLatin1Char('=') + QString::number(rs->Fields(1).Value().toDouble());
        return out;
    }

    std::unique_ptr<clienttest::Client> client_;
    QString serverPentru_;   // the test the server was made for
};

// The rows of a test that only reads (the list plans, the open documents, the validation date
// set whole by each row) share one server; every other test starts on a fresh one. A PostgreSQL
// server's test database takes seconds to make and to drop.
static bool randurileImpartServerul(const QString &test)
{
    return test == QLatin1String("listsStreamTheirFirstPage") || test == QLatin1String("openDocumentsPerSource") ||
           test == QLatin1String("validationDate");
}

void TestTreasurySalvare::init()
{
    const QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (client_ && serverPentru_ == test && randurileImpartServerul(test)) {
        client_->mesaj().clear();
        return;
    }
    client_.reset();
    serverPentru_ = test;
    client_ = std::make_unique<clienttest::Client>();
    // Supplier F1: FA1 of 119 and FA2 of 500 lei, FE1 of 100 EUR (450 lei at 4.5) and its return
    // RE1; client C1: FC1 of 238 lei; client C2: FC2 of 44.9625 lei, paid 44.96, and FC3 of 7.085.
    // Supplier F3 and client C3: an invoice made from a delivery note, the note it took in, and
    // a return of the invoice.
    executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare TVA]) VALUES ('FA1', 59, 1, '2009-01-10', 'F1', 100, 19),"
                           " ('FA2', 59, 1, '2009-02-10', 'F1', 500, 0), ('FX', 59, 1, '2009-02-10', 'F2', 70, 0),"
                           " ('AN1', 57, 1, '2009-01-05', 'F3', 60, 0), ('FN1', 61, 1, '2009-01-06', 'F3', 60, 0),"
                           " ('RN1', 60, 1, '2009-01-07', 'F3', 10, 0)"));
    executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare Taxe], [Valoare TVA], [Tip Valuta], [Curs Valutar]) VALUES"
                           " ('FE1', 87, 1, '2009-01-12', 'F1', 450, 0, 0, 'EUR', 4.5),"
                           " ('FU1', 87, 1, '2009-01-12', 'F1', 300, 0, 0, 'USD', 3),"
                           " ('RE1', 88, 1, '2009-01-20', 'F1', 45, 0, 0, 'EUR', 4.5)"));
    executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Valoare Neta],"
                           " [Valoare TVA]) VALUES ('FC1', 9, 1, '2009-01-15', 'C1', 200, 38),"
                           " ('FC2', 9, 1, '2009-01-16', 'C2', 41.25, 3.7125), ('FC3', 9, 1, '2009-01-17', 'C2', 6.5, 0.585),"
                           " ('AD1', 7, 1, '2009-01-05', 'C3', 80, 0), ('FD1', 11, 1, '2009-01-06', 'C3', 80, 0),"
                           " ('RD1', 10, 1, '2009-01-07', 'C3', 20, 0)"));
    executa(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, NrDocumentIncasat, Suma, TipV)"
                           " VALUES ('C2', 'INCASARE X', 'FC2', 44.96, 'ROL')"));
}

void TestTreasurySalvare::cleanup()
{
    if (!randurileImpartServerul(serverPentru_))
        client_.reset();
}

void TestTreasurySalvare::cleanupTestCase()
{
    client_.reset();
}

// What the popup reads: the source per side and currency, the balance after other payers, and
// a document's own allocation counted as still open when its key is given.
void TestTreasurySalvare::openDocumentsPerSource_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valori");
    QTest::addColumn<QStringList>("asteptat");   // Document/Data Document/Valoare/Curs/Sold
    QTest::newRow("supplier in lei, FA1 partly paid by another")
        << QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso") << QVariantList{"F1", 2009, "PLATA X"}
        << QStringList{"FA1/10/01/2009/119/1/100", "FA2/10/02/2009/500/1/500"};
    QTest::newRow("the paying document's own rows count as open")
        << QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso") << QVariantList{"F1", 2009, "PLATA 0"}
        << QStringList{"FA1/10/01/2009/119/1/119", "FA2/10/02/2009/500/1/500"};
    QTest::newRow("supplier in euro, its return not offered") << QStringLiteral("SELECT * FROM PlatiValuta(?, ?, ?, ?)")
                                      << QVariantList{"F1", 2009, "", "EUR"} << QStringList{"FE1/12/01/2009/100/4.5/100"};
    QTest::newRow("the document allocated is not offered to itself")
        << QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso") << QVariantList{"F1", 2009, "FA2"}
        << QStringList{"FA1/10/01/2009/119/1/100"};
    QTest::newRow("client in lei") << QStringLiteral("SELECT * FROM repRetCust(?, ?, ?)")
                                   << QVariantList{"C1", 2009, ""} << QStringList{"FC1/15/01/2009/238/1/238"};
    QTest::newRow("client in lei, past the cents: a half cent left open is settled, a value is not rounded")
        << QStringLiteral("SELECT * FROM repRetCust(?, ?, ?)") << QVariantList{"C2", 2009, ""}
        << QStringList{"FC3/17/01/2009/7.085/1/7.085"};
    // An invoice made from delivery notes is an invoice to pay like any other; the note it took
    // in and a return are not.
    QTest::newRow("supplier invoice made from a delivery note")
        << QStringLiteral("SELECT * FROM repRetSup(?, ?, ?)") << QVariantList{"F3", 2009, "RN1"}
        << QStringList{"FN1/06/01/2009/60/1/60"};
    QTest::newRow("client invoice made from a delivery note")
        << QStringLiteral("SELECT * FROM repRetCust(?, ?, ?)") << QVariantList{"C3", 2009, "RD1"}
        << QStringList{"FD1/06/01/2009/80/1/80"};
    QTest::newRow("client in euro: none") << QStringLiteral("SELECT * FROM IncasariValuta(?, ?, ?, ?)")
                                          << QVariantList{"C1", 2009, "", "EUR"} << QStringList{};
}

void TestTreasurySalvare::openDocumentsPerSource()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, valori);
    QFETCH(QStringList, asteptat);
    executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                           " SELECT 'F1', 'PLATA 0', 'FA1', 19, 'ROL'"
                           " WHERE NOT EXISTS (SELECT 1 FROM PlatiDefalcate WHERE NrDocumentPlata = 'PLATA 0')"));
    QStringList gasit;
    auto rs = db().Execute(sql, valori);
    // The popup lists what SELECT * gives: the six columns, not the date it orders by.
    QStringList coloane;
    for (int i = 0; i < rs->Fields().Count(); ++i)
        coloane << rs->Fields(i).Name();
    QCOMPARE(coloane, (QStringList{"Document", "Data Document", "Ec", "Valoare", "Curs", "Sold"}));
    for (; !rs->Eof(); rs->MoveNext())
        gasit << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(rs->Fields(QStringLiteral("Document")).Value().toString(),
                          rs->Fields(QStringLiteral("Data Document")).Value().toString(),
                          QString::number(rs->Fields(QStringLiteral("Valoare")).Value().toDouble()),
                          QString::number(rs->Fields(QStringLiteral("Curs")).Value().toDouble()),
                          QString::number(rs->Fields(QStringLiteral("Sold")).Value().toDouble()));
    QCOMPARE(gasit, asteptat);
}

// Payments of 5 March numbered 1 and 3: the next takes 2, then 4; the value is stored in lei;
// rows without an amount are not written; an apostrophe in a name is only a value.
void TestTreasurySalvare::newPaymentTakesTheLowestFreeNumberInNumericOrder()
{
    executa(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                           " VALUES ('PLATA 03051', 'A', '2009-03-05', 101, 'F9', 'ROL', 1),"
                           " ('PLATA 03053', 'B', '2009-03-05', 101, 'F9', 'ROL', 1)"));
    treasury::DocumentPanou d = plata();
    d.curs = 4.5;
    Rezultat r = treasury::SalveazaDocumentul(db(), d, lista({{"FA1", 50}, {"FA2", 0}, {"NEREPARTIZAT", 50}}), {});
    QCOMPARE(r.stare, Rezultat::Reusit);
    QCOMPARE(r.cheie, QStringLiteral("PLATA 03052"));
    QCOMPARE(scalar(QStringLiteral("SELECT Valoare FROM CapPlati WHERE Document = ?"), {r.cheie}).toDouble(), 450.0);
    QCOMPARE(scalar(QStringLiteral("SELECT DenumireTert FROM CapPlati WHERE Document = ?"), {r.cheie}).toString(),
             QStringLiteral("D'Or"));
    QCOMPARE(randuri(r.cheie), (QStringList{"FA1=50", "NEREPARTIZAT=50"}));
    r = treasury::SalveazaDocumentul(db(), plata(QStringLiteral("OP 2")), lista({}), {});
    QCOMPARE(r.cheie, QStringLiteral("PLATA 03054"));
    // Text order would have given "PLATA 030510" before "PLATA 03052".
    executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                           " VALUES ('INCASARE 12011', 'A', '2009-12-01', 111, 'C1', 'ROL', 1)"));
    treasury::DocumentPanou i = plata();
    i.tipGrid = 4;
    i.clasa = 111;
    i.data = QDate(2009, 12, 1);
    i.tert = QStringLiteral("C1");
    QCOMPARE(treasury::SalveazaDocumentul(db(), i, lista({{"FC1", 38}}), {}).cheie, QStringLiteral("INCASARE 12012"));
}

// The value in lei is the amount times the rate as the statements have always written it: 100 at
// 4.98 is 498 (the double product is 498.00000000000006).
void TestTreasurySalvare::leiValueIsStoredAsWritten()
{
    treasury::DocumentPanou d = plata();
    d.valuta = QStringLiteral("EUR");
    d.curs = 4.98;
    const Rezultat r = treasury::SalveazaDocumentul(db(), d, lista({{"NEREPARTIZAT", 100}}), {});
    QCOMPARE(r.stare, Rezultat::Reusit);
    QCOMPARE(scalar(QStringLiteral("SELECT Valoare FROM CapPlati WHERE Document = ?"), {r.cheie}).toString(),
             QStringLiteral("498"));

    // Reopened, the panel shows the lei divided by the rate: 100.33 at 4.9731 comes back as
    // 100.33000000000001. Saved again, the value, the initial value and the rows keep 100.33.
    d.curs = 4.9731;
    d.valoare = 498.951123 / d.curs;
    d.valoareInitiala = d.valoare;
    QVERIFY(d.valoare != 100.33);
    ListaAlocari alocari;
    alocari.Adauga(1, QStringLiteral("NEREPARTIZAT"), d.valoare, d.curs, d.valoare, d.data, 102, QString());
    QCOMPARE(treasury::SalveazaDocumentul(db(), d, alocari, r.cheie).stare, Rezultat::Reusit);
    // Exact comparisons: QCOMPARE's fuzzy one would let the noise through.
    const auto stocat = [this](const QString &coloana, const QString &tabel, const QString &cheie, double asteptat) {
        const double v = scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(coloana, tabel, tabel == QLatin1String("CapPlati") ? QStringLiteral("Document")
                                                                                            : QStringLiteral("NrDocumentPlata")),
                                {cheie})
                             .toDouble();
        QVERIFY2(v == asteptat, qPrintable(coloana + QLatin1String(" = ") + QString::number(v, 'g', 17)));
    };
    stocat(QStringLiteral("Valoare"), QStringLiteral("CapPlati"), r.cheie, 498.951123);
    stocat(QStringLiteral("ValIni"), QStringLiteral("CapPlati"), r.cheie, 100.33);
    stocat(QStringLiteral("CursValutar"), QStringLiteral("CapPlati"), r.cheie, 4.9731);
    for (const char *coloana : {"ValIniP", "ValIniF", "Suma"})
        stocat(QLatin1String(coloana), QStringLiteral("PlatiDefalcate"), r.cheie, 100.33);
}

// Keys compare without case: a day's number held by a key written in small letters is not free.
void TestTreasurySalvare::aDaysNumberWrittenInAnotherCaseIsTaken()
{
    executa(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                           " VALUES ('plata 03051', 'A', '2009-03-05', 101, 'F9', 'ROL', 1)"));
    const Rezultat r = treasury::SalveazaDocumentul(db(), plata(), lista({}), {});
    QCOMPARE(r.stare, Rezultat::Reusit);
    QCOMPARE(r.cheie, QStringLiteral("PLATA 03052"));
}

void TestTreasurySalvare::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<int>("stare");
    QTest::addColumn<QString>("descriere");
    QTest::newRow("no free number") << "nr" << int(Rezultat::Disparut) << QString();
    QTest::newRow("same number, partner and day") << "dublu" << int(Rezultat::NumarDublu) << QString();
    QTest::newRow("more than an invoice's balance") << "depasire" << int(Rezultat::Depasire) << QStringLiteral("FA1");
    QTest::newRow("stored document gone") << "disparut" << int(Rezultat::Disparut) << QString();
}

void TestTreasurySalvare::refusalsWriteNothing()
{
    QFETCH(QString, caz);
    QFETCH(int, stare);
    QFETCH(QString, descriere);
    executa(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                           " VALUES ('PLATA 03051', 'OP 1', '2009-03-05', 102, 'F1', 'ROL', 1)"));
    QString cheie;
    // The second allocation row would fit; the first does not, and nothing is written at all.
    ListaAlocari l = lista({{"FA2", 10}, {"FA1", caz == QLatin1String("depasire") ? 119.02 : 10}});
    treasury::DocumentPanou d = plata(caz == QLatin1String("dublu") ? QStringLiteral("OP 1") : QStringLiteral("OP 2"));
    if (caz == QLatin1String("nr"))
        executa(QStringLiteral("DELETE FROM NR WHERE CAST(M AS INTEGER) > 1"));
    if (caz == QLatin1String("disparut"))
        cheie = QStringLiteral("PLATA 09099");
    const Rezultat r = treasury::SalveazaDocumentul(db(), d, l, cheie);
    QCOMPARE(int(r.stare), stare);
    QCOMPARE(r.descriere.isEmpty() ? QString() : (descriere.isEmpty() ? QString() : r.descriere), descriere);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CapPlati")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM PlatiDefalcate")).toInt(), 0);
    QVERIFY(!db().inTransaction());
}

void TestTreasurySalvare::reSaveKeepsOneSetOfRows()
{
    const Rezultat r = treasury::SalveazaDocumentul(db(), plata(), lista({{"FA1", 60}, {"NEREPARTIZAT", 40}}), {});
    treasury::DocumentPanou d = plata();
    d.valoare = 200;
    // Its own 60 on FA1 is open again for its re-save: 119 may go to FA1 now.
    const Rezultat r2 = treasury::SalveazaDocumentul(db(), d, lista({{"FA1", 119}, {"FA2", 81}}), r.cheie);
    QCOMPARE(r2.stare, Rezultat::Reusit);
    QCOMPARE(randuri(r.cheie), (QStringList{"FA1=119", "FA2=81"}));
    QCOMPARE(scalar(QStringLiteral("SELECT Valoare FROM CapPlati WHERE Document = ?"), {r.cheie}).toDouble(), 200.0);
}

void TestTreasurySalvare::validatedRolPaymentChangesOnlyItsAllocations()
{
    const Rezultat r = treasury::SalveazaDocumentul(db(), plata(), lista({{"FA1", 100}}), {});
    executa(QStringLiteral("UPDATE CapPlati SET Validat = 1 WHERE Document = ?"), {r.cheie});
    treasury::DocumentPanou d = plata(QStringLiteral("ALTUL"));
    const Rezultat r2 = treasury::SalveazaDocumentul(db(), d, lista({{"FA1", 19}, {"FA2", 81}}), r.cheie);
    QCOMPARE(r2.stare, Rezultat::Reusit);
    QCOMPARE(scalar(QStringLiteral("SELECT DocumentTert FROM CapPlati WHERE Document = ?"), {r.cheie}).toString(),
             QStringLiteral("OP 1"));
    QCOMPARE(randuri(r.cheie), (QStringList{"FA1=19", "FA2=81"}));
    QCOMPARE(scalar(QStringLiteral("SELECT camp FROM an")).toInt(), 0);
    // Outside the save the guard holds: the rows of a validated payment are not deleted.
    QVERIFY_THROWS_EXCEPTION(platform::Eroare,
                             executa(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = ?"), {r.cheie}));
}

void TestTreasurySalvare::transfer_data()
{
    QTest::addColumn<int>("tipGrid");
    QTest::addColumn<int>("clasa");
    QTest::addColumn<int>("stare");
    QTest::addColumn<int>("clasaDupa");
    QTest::newRow("cash payment forecast") << 1 << 106 << int(Rezultat::Reusit) << 101;
    QTest::newRow("compensation receipt forecast") << 3 << 120 << int(Rezultat::Reusit) << 115;
    QTest::newRow("instalment forecast") << 1 << 121 << int(Rezultat::Refuzat) << 121;
    QTest::newRow("already a payment") << 1 << 101 << int(Rezultat::Disparut) << 101;
}

void TestTreasurySalvare::transfer()
{
    QFETCH(int, tipGrid);
    QFETCH(int, clasa);
    QFETCH(int, stare);
    QFETCH(int, clasaDupa);
    const QString tabel = tipGrid == 1 ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
    executa(QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar,"
                           " DataPreviziune) VALUES ('P1', 'N', '2009-03-05', ?, 'F1', 'ROL', 1, '2009-03-05')")
                .arg(tabel),
            {clasa});
    executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                           " VALUES ('F1', 'P1', 'FA1', 19, 'ROL')"));
    const Rezultat r = treasury::TransferaPrevizionarea(db(), tipGrid, QStringLiteral("P1"), QDate(2009, 3, 20));
    QCOMPARE(int(r.stare), stare);
    if (clasa == 121)
        QCOMPARE(r.descriere, QStringLiteral("Previziunile de tip RATE nu se pot transfera !"));
    auto rs = db().Execute(QStringLiteral("SELECT EC, DataDoc, DataPreviziune FROM %1").arg(tabel));
    QCOMPARE(rs->Fields(0).Value().toInt(), clasaDupa);
    QCOMPARE(rs->Fields(1).Value().toString(),
             stare == int(Rezultat::Reusit) ? QStringLiteral("2009-03-20") : QStringLiteral("2009-03-05"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2009-03-05"));
    QCOMPARE(randuri(QStringLiteral("P1")), QStringList{"FA1=19"});
}

void TestTreasurySalvare::forecastOfAClosedDay_data()
{
    QTest::addColumn<int>("tipGrid");
    QTest::addColumn<int>("clasa");
    QTest::addColumn<int>("reala");
    QTest::addColumn<bool>("validare");   // closed by the program's "validare", else by velmora-server's validate
    QTest::newRow("payment forecast") << 1 << 107 << 102 << false;
    QTest::newRow("receipt forecast") << 3 << 117 << 112 << false;
    QTest::newRow("payment forecast closed by validare") << 1 << 106 << 101 << true;
    QTest::newRow("receipt forecast closed by validare") << 3 << 120 << 115 << true;
}

// A forecast is planned before the money moves, so its own day is often in a period closed
// meanwhile (by velmora-server's validate, as README says, or by the program's "validare"): it
// is still transferred to an open day, its date and class alone changing; the closed day itself
// is refused. The validation did not mark it: it is a plan, validated as the payment or receipt
// it becomes, which is then an ordinary one of its open day.
void TestTreasurySalvare::forecastOfAClosedDay()
{
    QFETCH(int, tipGrid);
    QFETCH(int, clasa);
    QFETCH(int, reala);
    QFETCH(bool, validare);
    const QString tabel = tipGrid == 1 ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
    executa(QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar,"
                           " DataPreviziune) VALUES ('P1', 'N', '2009-03-31', ?, 'F1', 'ROL', 1, '2009-03-31')")
                .arg(tabel),
            {clasa});
    executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                           " VALUES ('F1', 'P1', 'FA1', 19, 'ROL')"));
    if (validare) {
        platform::db::Tranzactie t(db());
        platform::db::Comanda cmd(&db());
        cmd.setCommandText(QStringLiteral("Validare"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Data"), platform::db::adDBTimeStamp,
                                                    platform::db::adParamInput, 0, QDate(2009, 3, 31)));
        cmd.Execute(nullptr, platform::db::adExecuteNoRecords);
        t.commit();
    } else {
        QCOMPARE(server::executaLinieComanda({"validate", client_->server().dir(),
                                              QString::number(client_->server().IdSocietate),
                                              tipGrid == 1 ? "Plati" : "Incasari", "2009-03-31"}),
                 0);
    }
    QCOMPARE(shell::DataUltimeiValidari(db(), client_->server().IdSocietate, tipGrid == 1 ? "Plati" : "Incasari"),
             QDate(2009, 3, 31));
    const auto antetul = [&] {
        auto rs = db().Execute(QStringLiteral("SELECT EC, DataDoc, DataPreviziune FROM %1").arg(tabel));
        return QStringLiteral("%1 %2 %3").arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                              rs->Fields(2).Value().toString());
    };

    const Rezultat inchisa = treasury::TransferaPrevizionarea(db(), tipGrid, QStringLiteral("P1"), QDate(2009, 3, 31));
    QCOMPARE(int(inchisa.stare), int(Rezultat::Refuzat));
    QVERIFY2(inchisa.descriere.contains(QLatin1String(server::schema::MesajPerioadaValidata)), qPrintable(inchisa.descriere));
    QCOMPARE(antetul(), QStringLiteral("%1 2009-03-31 2009-03-31").arg(clasa));

    const Rezultat r = treasury::TransferaPrevizionarea(db(), tipGrid, QStringLiteral("P1"), QDate(2009, 4, 1));
    QVERIFY2(r.stare == Rezultat::Reusit, qPrintable(r.descriere));
    QCOMPARE(antetul(), QStringLiteral("%1 2009-04-01 2009-03-31").arg(reala));
    QCOMPARE(randuri(QStringLiteral("P1")), QStringList{"FA1=19"});
    QCOMPARE(scalar(QStringLiteral("SELECT Validat FROM %1 WHERE Document = 'P1'").arg(tabel)).toInt(), 0);
    executa(QStringLiteral("UPDATE %1 SET Valoare = 5 WHERE Document = 'P1'").arg(tabel));
    QCOMPARE(scalar(QStringLiteral("SELECT Valoare FROM %1 WHERE Document = 'P1'").arg(tabel)).toDouble(), 5.0);
}

// After a period is closed a payment is saved as its screen lets it: one the validation left
// unmarked (closed by the dates alone, as an earlier validate did) is saved again with an open
// date; one velmora-server's validate marked keeps its header, and in lei its allocations are
// written again.
void TestTreasurySalvare::paymentOfAClosedPeriodSavedAsItsScreenLetsIt()
{
    treasury::DocumentPanou d = plata();
    d.data = QDate(2009, 3, 31);
    const Rezultat nemarcata = treasury::SalveazaDocumentul(db(), d, lista({{"FA1", 100}}), {});
    executa(QStringLiteral("UPDATE PerioadeValidate SET Plati = '2009-03-31'"));
    d.data = QDate(2009, 4, 1);
    d.valoare = 119;
    const Rezultat r = treasury::SalveazaDocumentul(db(), d, lista({{"FA1", 119}}), nemarcata.cheie);
    QVERIFY2(r.stare == Rezultat::Reusit, qPrintable(r.descriere));
    QCOMPARE(scalar(QStringLiteral("SELECT DataDoc FROM CapPlati WHERE Document = ?"), {nemarcata.cheie}).toString(),
             QStringLiteral("2009-04-01"));

    executa(QStringLiteral("UPDATE PerioadeValidate SET Plati = NULL"));
    d = plata(QStringLiteral("OP 2"));
    d.data = QDate(2009, 3, 31);
    const Rezultat marcata = treasury::SalveazaDocumentul(db(), d, lista({{"FA2", 100}}), {});
    QCOMPARE(server::executaLinieComanda({"validate", client_->server().dir(), QString::number(client_->server().IdSocietate),
                                          "Plati", "2009-03-31"}),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT Validat FROM CapPlati WHERE Document = ?"), {marcata.cheie}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT Validat FROM CapPlati WHERE Document = ?"), {nemarcata.cheie}).toInt(), 0);
    const Rezultat repartizata = treasury::SalveazaDocumentul(db(), d, lista({{"FA2", 60}, {"NEREPARTIZAT", 40}}), marcata.cheie);
    QVERIFY2(repartizata.stare == Rezultat::Reusit, qPrintable(repartizata.descriere));
    QCOMPARE(randuri(marcata.cheie), (QStringList{"FA2=60", "NEREPARTIZAT=40"}));
}

void TestTreasurySalvare::correctionDeletionAnswers_data()
{
    QTest::addColumn<QString>("stare");
    QTest::addColumn<int>("raspuns");
    QTest::addColumn<int>("liniiRamase");
    QTest::newRow("free") << "" << 0 << 0;
    QTest::newRow("held by a lock") << "lock" << 1 << 2;
    QTest::newRow("held by a dead computer's lock") << "lock mort" << 0 << 0;
    QTest::newRow("allocated") << "alocat" << 2 << 2;
}

void TestTreasurySalvare::correctionDeletionAnswers()
{
    QFETCH(QString, stare);
    QFETCH(int, raspuns);
    QFETCH(int, liniiRamase);
    executa(QStringLiteral("INSERT INTO LiniiCorectii (Document, Data, EC, [Cod Tert], Valoare) VALUES"
                           " ('COR 1', '2009-02-01', 202, 'F1', 5), ('COR 1', '2009-02-01', 202, 'F1', 6)"));
    if (stare.startsWith(QLatin1String("lock")))
        executa(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('COR 1', 'PC2')"));
    // PC2's heartbeat: fresh while it lives, none left after it died.
    if (stare == QLatin1String("lock"))
        executa(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"),
                {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    if (stare == QLatin1String("alocat"))
        executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                               " VALUES ('F1', 'COR 1', 'FA1', 5, 'ROL')"));
    platform::db::Comanda cmd(&db());
    cmd.setCommandText(QStringLiteral("CorectiiDel"));
    cmd.setCommandType(platform::db::adCmdStoredProc);
    auto &p = cmd.Parameters();
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), platform::db::adInteger, platform::db::adParamReturnValue));
    p.Append(cmd.CreateParameter(QStringLiteral("Document"), platform::db::adVarWChar, platform::db::adParamInput, 50,
                                 QStringLiteral("COR 1")));
    p.Append(cmd.CreateParameter(QStringLiteral("ec"), platform::db::adInteger, platform::db::adParamInput, 0, 202));
    p.Append(cmd.CreateParameter(QStringLiteral("Tert"), platform::db::adVarWChar, platform::db::adParamInput, 50,
                                 QStringLiteral("F1")));
    cmd.Execute();
    QCOMPARE(p.Item(0).Value().toInt(), raspuns);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")).toInt(), liniiRamase);
}

void TestTreasurySalvare::validationDate_data()
{
    QTest::addColumn<QString>("validare");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("trece");
    QTest::newRow("the validation day") << "2009-03-31" << QDate(2009, 3, 31) << false;
    QTest::newRow("the day after") << "2009-03-31" << QDate(2009, 4, 1) << true;
    QTest::newRow("none set") << "" << QDate(2009, 1, 1) << true;
}

void TestTreasurySalvare::validationDate()
{
    QFETCH(QString, validare);
    QFETCH(QDate, data);
    QFETCH(bool, trece);
    {
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        q.prepare(QStringLiteral("UPDATE Societati SET Plati = ? WHERE ID = ?"));
        q.addBindValue(validare.isEmpty() ? QVariant() : QVariant(validare));
        q.addBindValue(client_->server().IdSocietate);
        QVERIFY(q.exec());
    }
    QCOMPARE(shell::VerificaDataValidare(db(), client_->server().IdSocietate, QStringLiteral("Plati"), data), trece);
    if (!trece) {
        QCOMPARE(client_->mesaj().calls().size(), 1);
        QCOMPARE(client_->mesaj().calls().first().title, QStringLiteral("DATA GRESITA"));
        QVERIFY(client_->mesaj().calls().first().text.contains(QStringLiteral("Data ultimei validari : 31/03/2009")));
        QVERIFY(client_->mesaj().calls().first().text.contains(QStringLiteral("Data document introdus : 31/03/2009")));
    }
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, shell::DataUltimeiValidari(db(), 1, QStringLiteral("Plati; --")));
}

// PC1 and PC2 pay supplier invoice FA2 (500 lei) by rounds of lock, allocate, save, release.
// While one holds the partner the other is refused; the invoice's total never passes its
// value; a late save after a stale lock, when the other paid the rest, is refused whole.
void TestTreasurySalvare::twoComputersPayingOneInvoice()
{
    auto &sesiune = ModulSubrutine::Sesiune();
    auto &ctx = ModulSubrutine::Context();
    const auto blocheaza = [&](const QString &pc) {
        sesiune.NumeCalculator = pc;
        ctx = ContextDocument{};
        return ModulSubrutine::BlocheazaTertul(QStringLiteral("F1"));
    };
    const auto sold = [&] {
        return db().Execute(QStringLiteral("SELECT Sold FROM repRetSup('F1', 2009, '') WHERE Document = 'FA2'"))->Eof()
                   ? 0.0
                   : scalar(QStringLiteral("SELECT Sold FROM repRetSup('F1', 2009, '') WHERE Document = 'FA2'")).toDouble();
    };
    QStringList salvate;
    for (int runda = 0; runda < 6; ++runda) {
        const QString a = runda % 2 ? QStringLiteral("PC2") : QStringLiteral("PC1");
        const QString b = runda % 2 ? QStringLiteral("PC1") : QStringLiteral("PC2");
        QVERIFY(blocheaza(a));
        const QString cheieA = ctx.DocumentCurent;
        QVERIFY(!blocheaza(b));   // refused while a holds the partner
        sesiune.NumeCalculator = a;
        ctx.DocumentCurent = cheieA;
        const double suma = std::min(120.0, sold());
        const Rezultat r = treasury::SalveazaDocumentul(db(), plata(QStringLiteral("OP %1").arg(runda)),
                                                         lista({{"FA2", suma}, {"NEREPARTIZAT", 100 - std::min(100.0, suma)}}), {});
        QVERIFY(r.stare == Rezultat::Reusit || suma == 0);
        if (r.stare == Rezultat::Reusit)
            salvate << r.cheie;
        ModulSubrutine::ElibereazaDocument();
        QVERIFY(scalar(QStringLiteral("SELECT COALESCE(SUM(Suma), 0) FROM PlatiDefalcate WHERE NrDocumentPlatit = 'FA2'"))
                    .toDouble() <= 500.0 + 1e-9);
    }
    for (const QString &cheie : salvate)
        QVERIFY(!randuri(cheie).isEmpty());

    // A late save: PC1 read 80 open on FA3, its lock went stale, PC2 took the partner and paid
    // all of FA3; PC1's save of 80 is refused whole.
    executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare TVA]) VALUES ('FA3', 59, 1, '2009-02-20', 'F1', 80, 0)"));
    QVERIFY(blocheaza(QStringLiteral("PC1")));
    const QString cheiePC1 = ctx.DocumentCurent;
    executa(QStringLiteral("UPDATE Crashed SET Data = '2000-01-01 00:00:00' WHERE ComputerName = 'PC1'"));
    // The first request finds PC1 silent and purges its lock (answering 1 once); the next wins.
    QVERIFY(!blocheaza(QStringLiteral("PC2")));
    QVERIFY(blocheaza(QStringLiteral("PC2")));
    QCOMPARE(treasury::SalveazaDocumentul(db(), plata(QStringLiteral("PC2 FA3")), lista({{"FA3", 80}}), {}).stare,
             Rezultat::Reusit);
    ModulSubrutine::ElibereazaDocument();
    sesiune.NumeCalculator = QStringLiteral("PC1");
    ctx.DocumentCurent = cheiePC1;
    const int inainte = scalar(QStringLiteral("SELECT COUNT(*) FROM CapPlati")).toInt();
    const Rezultat tarziu = treasury::SalveazaDocumentul(db(), plata(QStringLiteral("PC1 FA3")),
                                                         lista({{"FA3", 80}}), {});
    QCOMPARE(tarziu.stare, Rezultat::Depasire);
    QCOMPARE(tarziu.descriere, QStringLiteral("FA3"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CapPlati")).toInt(), inainte);
    QCOMPARE(scalar(QStringLiteral("SELECT SUM(Suma) FROM PlatiDefalcate WHERE NrDocumentPlatit = 'FA3'")).toDouble(), 80.0);
}

// The demo as a new user meets it: every mode lists rows for the whole year, open invoices
// of both sides and both currencies wait for payments; `validate` then closes a period.
void TestTreasurySalvare::demoListsEveryModeAndValidateClosesAPeriod()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const server::DemoCreat demo = server::createDemo(dir.nume(), 2009);
    platform::db::Legatura l;
    l.Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(dir.nume()));
    for (int mod = 1; mod <= 8; ++mod) {
        treasury::Filtre f;
        f.tipGrid = mod;
        f.anLucru = 2009;
        const treasury::Interogare q = treasury::interogareLista(f);
        QVERIFY2(!l.Execute(q.sql, q.valori)->Eof(), qPrintable(QStringLiteral("mode %1").arg(mod)));
    }
    const auto deschise = [&](const QString &sql, const QVariantList &v) { return !l.Execute(sql, v)->Eof(); };
    QVERIFY(deschise(QStringLiteral("SELECT * FROM repRetSup(?, 2009, '')"), {"F100"}));
    QVERIFY(deschise(QStringLiteral("SELECT * FROM repRetCust(?, 2009, '')"), {"C100"}));
    QVERIFY(deschise(QStringLiteral("SELECT * FROM PlatiValuta(?, 2009, '', 'EUR')"), {"F100"}));
    QVERIFY(deschise(QStringLiteral("SELECT * FROM IncasariValuta(?, 2009, '', 'EUR')"), {"C100"}));

    const QString id = QString::number(demo.IdSocietate);
    QCOMPARE(server::executaLinieComanda({"validate", dir.nume(), id, "Plati", "2009-03-31"}), 0);
    QCOMPARE(shell::DataUltimeiValidari(l, demo.IdSocietate, QStringLiteral("Plati")), QDate(2009, 3, 31));
    QCOMPARE(server::executaLinieComanda({"validate", dir.nume(), id, "Plati = NULL --", "2009-03-31"}), 1);
    QCOMPARE(server::executaLinieComanda({"validate", dir.nume(), id, "Incasari", "31/03/2009"}), 1);
    QVERIFY(!shell::DataUltimeiValidari(l, demo.IdSocietate, QStringLiteral("Incasari")).isValid());
}

// Every mode's list in its own order, and a header click's order on each column of the
// payments' and receipts' lists, come from an index: the first page never waits for the whole
// list to be sorted. The list's own order and an ascending column sort nothing at all; a
// descending column at most the ties of one value, as they come. A mode's own order reads its
// rows from the index alone, never from the table's pages.
void TestTreasurySalvare::listsStreamTheirFirstPage_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<int>("luna");
    QTest::addColumn<int>("coloana");
    QTest::addColumn<int>("ordine");
    for (int mod = 1; mod <= 8; ++mod) {
        QTest::addRow("mode %d, all periods", mod) << mod << 0 << 0 << 1;
        QTest::addRow("mode %d, one month", mod) << mod << 3 << 0 << 1;
    }
    // Column 7, the instrument's name, is computed from the class: its order too comes from an
    // index, on the same expression.
    for (int mod : {1, 2, 3, 4})
        for (int coloana = 1; coloana <= 10; ++coloana)
            for (int ordine : {1, -1})
                QTest::addRow("mode %d, column %d %s", mod, coloana, ordine > 0 ? "ascending" : "descending")
                    << mod << 0 << coloana << ordine;
}

void TestTreasurySalvare::listsStreamTheirFirstPage()
{
    QFETCH(int, mod);
    QFETCH(int, luna);
    QFETCH(int, coloana);
    QFETCH(int, ordine);
    treasury::Filtre f;
    f.tipGrid = mod;
    f.anLucru = 2009;
    f.luna = luna;
    f.coloanaSortare = coloana;
    f.ordineSortare = ordine;
    const treasury::Interogare q = treasury::interogareLista(f);
    const QString plan = fixtures::planul(db(), q.sql, q.valori);
    QVERIFY2(fixtures::sortareaCurge(plan, ordine), qPrintable(plan));
    if (coloana == 0)
        QVERIFY2(fixtures::doarDinIndex(plan), qPrintable(plan));
}

// Rows equal in everything a mode's own order names (date and partner, date and bank), or a
// header click's, come by their key, entered in whatever order: the same list on either engine,
// at every reading.
void TestTreasurySalvare::rowsEqualInTheListsOrderFollowTheirKey_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("insereaza");   // %1: the row's key number
    QTest::addColumn<int>("coloanaCheii");    // where the select list shows the key
    QTest::addColumn<int>("coloanaSortare");  // a header click's column, 0 for the mode's order
    QTest::addRow("payments") << 2
                              << QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, DenumireTert,"
                                                " TipValuta, CursValutar) VALUES ('K%1', 'OP %1', '2009-03-05', 102, 'F9',"
                                                " 'Furnizor', 'ROL', 1)")
                              << 8 << 0;
    QTest::addRow("supplier corrections")
        << 5
        << QStringLiteral("INSERT INTO LiniiCorectii (Id, Document, Crt, Data, [Cod Tert], DenumireTert, EC) VALUES (%1,"
                          " 'K%1', 1, '2009-03-05', 'F9', 'Furnizor', 202)")
        << 1 << 0;
    // The lines of one correction, equal in the partner clicked: by their own key.
    QTest::addRow("one correction's lines by partner")
        << 5
        << QStringLiteral("INSERT INTO LiniiCorectii (Id, Document, Crt, Data, [Cod Tert], DenumireTert, EC) VALUES (%1,"
                          " 'KD', %1, '2009-03-05', 'F9', 'K%1', 202)")
        << 3 << 3;
    QTest::addRow("other payments") << 7
                                    << QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, DenumireBanca,"
                                                      " Tert, TipValuta, CursValutar) VALUES ('K%1', 'CH', '2009-03-05',"
                                                      " 101, 'Banca', 'Beneficiar', 'ROL', 1)")
                                    << 10 << 0;
}

void TestTreasurySalvare::rowsEqualInTheListsOrderFollowTheirKey()
{
    QFETCH(int, mod);
    QFETCH(QString, insereaza);
    QFETCH(int, coloanaCheii);
    QFETCH(int, coloanaSortare);
    QStringList asteptate;
    for (int k = 10; k < 30; ++k)
        asteptate << QStringLiteral("K%1").arg(k);
    for (int k = 29; k >= 10; --k)
        executa(insereaza.arg(k));
    treasury::Filtre f;
    f.tipGrid = mod;
    f.anLucru = 2009;
    f.coloanaSortare = coloanaSortare;
    const treasury::Interogare q = treasury::interogareLista(f);
    QStringList citite;
    for (auto rs = db().Execute(q.sql, q.valori); !rs->Eof(); rs->MoveNext())
        if (rs->Fields(coloanaCheii).Value().toString().startsWith(u'K'))
            citite << rs->Fields(coloanaCheii).Value().toString();
    QCOMPARE(citite, asteptate);
}

QTEST_MAIN(TestTreasurySalvare)
#include "tst_treasury_salvare.moc"
