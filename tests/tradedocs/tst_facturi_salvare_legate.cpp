// What the trade editor's save writes beside the document: the cash receipt, the attached service
// invoice, return allocations, the commands, and several computers (separate processes) numbering
// notes and receipts and locking one service invoice at once.
#include "facturisalvaretestsupport.h"
#include "tests/fixtures/copil.h"

using namespace tradedocstest;
using platform::components::CutieMesaj;

namespace {

// Another computer (VELMORA_COMPUTER) on the same folder: waits for "go", then does `ce` once
// and prints its result.
int alDoileaCalculator(const QString &folder, const QString &ce)
{
    // The name has to be known before connecting, because the connection and the lock rows are
    // made under it.
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    // Printed only once the connection is open, so connecting is not part of the race. The flush
    // matters because stdout is a pipe here and is fully buffered: without it the parent would
    // wait for the line until its timeout.
    std::printf("ready\n");
    std::fflush(stdout);
    char linie[64];
    // A closed pipe or a parent that is gone gives a null result, and the child leaves without
    // writing anything.
    if (!std::fgets(linie, sizeof linie, stdin))
        return 1;
    QString rezultat;
    try {
        if (ce == QLatin1String("nir")) {
            // The next number is read and the note stored inside one transaction. Split in two,
            // another process could read the same number between the steps.
            platform::db::Tranzactie t(l);
            shell::AntetNir a;
            a.tipDocument = QStringLiteral("F");
            // The source document differs for each computer, and the parent later finds the four
            // notes by the prefix "SURSA PCX".
            a.idDocument = QStringLiteral("SURSA ") + eu;
            a.numar = shell::numarNirUrmator(l, 1);
            a.dataDocument = QDate(2009, 3, 5);
            a.depozit = 1;
            shell::scrieNir(l, a, {{QStringLiteral("P3"), QStringLiteral("Unt"), 2, 1, 19}});
            t.commit();
            rezultat = a.numar;
        } else if (ce == QLatin1String("incasare")) {
            platform::db::Tranzactie t(l);
            shell::IncasareFactura i;
            i.numar = eu;
            i.data = QDate(2009, 3, 5);
            i.valoare = 10;
            i.tert = QStringLiteral("C1");
            // Each computer pays its own invoice, so the receipts can collide only on their
            // number.
            i.factura = QStringLiteral("FACT ") + eu;
            i.ecFactura = 9;
            rezultat = shell::scrieIncasarea(l, i);
            t.commit();
        } else {
            // No outer transaction here, unlike the two branches above. 100 and 19 are the value
            // and VAT with which the attached service invoice is accepted in facturaServicii.
            const auto r = shell::blocheazaFacturaServicii(l, QStringLiteral("FS 1"), 100, 19, eu);
            rezultat = r == shell::FacturaServicii::Blocata ? QStringLiteral("blocata") : QStringLiteral("ocupata");
        }
    } catch (const platform::Eroare &e) {
        // An error is sent back as an ordinary result with exit code 0, so it is the parent's
        // checks on the results or on the stored rows that fail.
        rezultat = QStringLiteral("eroare ") + e.Descriere;
    }
    std::printf("%s\n", qPrintable(rezultat));
    std::fflush(stdout);
    return 0;
}

}  // namespace

// Qt Test runs the private slots in the order declared. init and cleanup surround each test
// function, and each row of the ones that have a _data slot, while the initTestCase and
// cleanupTestCase pair runs once for the whole class.
class TestFacturiSalvareLegate : public QObject, private FixturaSalvare {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void chitanta();
    void chitantaIanuarieSiFaraNumar();
    void chitantaNumarTinutDeOCheieCuLitereMici();
    void facturaServicii_data();
    void facturaServicii();
    void retururi();
    void returPesteSold_data();
    void returPesteSold();
    void comenziSiTiparire();
    void calculatoareDiferite();
};

// ---- cash receipt ----------------------------------------------------------------------------

namespace {
// Only fills the receipt fields of an open document. The caller then calls puneChitanta, with an
// empty key for a new receipt or the stored key for one to be replaced, and only after that saves.
void cuChitanta(Facturi &f, const QString &numar, double valoare)
{
    // As the end of lines leaves it for a series "Cu chitante".
    f.strCasierieId = QStringLiteral("1");
    f.txtNumar->setText(numar);
    f.txtValoare->setValoare(valoare);
    f.txtCasierie->setText(QStringLiteral("Casa 1"));
}
}  // namespace

// Saves an invoice with a receipt, then reopens it and saves it with a smaller receipt. The second
// half depends on the rows and the key left by the first.
void TestFacturiSalvareLegate::chitanta()
{
    Facturi &f = document(9, QStringLiteral("FCH 1"), {{QStringLiteral("P1"), {}, 10, 10, 3}});
    cuChitanta(f, QStringLiteral("77"), 119);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    const QString cheie = text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 1'"));
    // The key is the month, the day and then a number within the day: 5 March and the first
    // receipt give 03 05 1.
    QCOMPARE(cheie, QStringLiteral("INCASARE 03051"));
    QCOMPARE(randul(QStringLiteral("SELECT DocumentTert, EC, Valoare, Tert FROM CapIncasari WHERE Document = ?"), {cheie}),
             QStringLiteral("77|111|119|C1"));
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = ?"),
                  {cheie}),
             QStringLiteral("FCH 1|119"));

    // Saved again: the stored receipt and its allocation are replaced, the payment counted once.
    Facturi &g = document(9, QStringLiteral("FCH 2"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    m->executa(QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = 'FCH 2'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FCH 1");
    // Both context fields must be set before PreiaDocumentul, whose argument is built from the
    // session: they say which document to load and that it is a stored one being modified.
    ModulSubrutine::Context().InModificare = true;
    g.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    // The editor was opened on FCH 2, so the lock on FCH 1 is written by hand under this
    // computer's name, as for a document it holds.
    m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FCH 1', 1, ?)"),
               {ModulSubrutine::Sesiune().NumeCalculator});
    // The amount differs from the first 119 on purpose: a replaced allocation sums to 100, one
    // added beside the old would give 219.
    cuChitanta(g, QStringLiteral("77"), 100);
    g.puneChitanta(true, cheie);
    QVERIFY(g.SalveazaTOT());
    // Counts by day and not by key, so a second receipt stored under a new number would be noticed
    // as well.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CapIncasari WHERE DataDoc = '2009-03-05'")), 1);
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Suma) FROM IncasariDefalcate WHERE NrDocumentIncasat = 'FCH 1'")).toDouble(),
             100.0);
}

// Receipt numbers at their limits: first a day whose keys are partly used by another year, then a
// day with no number left.
void TestFacturiSalvareLegate::chitantaIanuarieSiFaraNumar()
{
    // 15 January: the numbers of 15 January 2010 (same keys) are taken too.
    m->executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Valoare, Validat, Tert,"
                              " TipValuta, CursValutar, Contat) VALUES"
                              " ('INCASARE 01151', 'A', '2009-01-15', 111, 1, 0, 'C2', 'ROL', 1, 0),"
                              " ('INCASARE 01152', 'B', '2010-01-15', 111, 1, 0, 'C2', 'ROL', 1, 0)"));
    Facturi &f = document(9, QStringLiteral("FCH 3"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 1, 15));
    cuChitanta(f, QStringLiteral("5"), 11.9);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    // The key carries no year, so 01151 from 2009 and 01152 from 2010 both count as used and the
    // first free one is 01153.
    QCOMPARE(text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 3'")), QStringLiteral("INCASARE 01153"));

    // No number left for the day: a message after the rollback, nothing written, still locked.
    m->executa(QStringLiteral("CREATE TEMP TABLE nr_pastrat AS SELECT M FROM NR"));
    m->executa(QStringLiteral("DELETE FROM NR WHERE CAST(M AS INTEGER) > 3"));
    Facturi &g = document(9, QStringLiteral("FCH 4"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 1, 15));
    cuChitanta(g, QStringLiteral("6"), 11.9);
    g.puneChitanta(true, QString());
    QVERIFY(!g.SalveazaTOT());
    // Put back before the remaining checks, because a failing check returns at once and would
    // leave later cases with three numbers. Numbers 1 to 3 are still there, hence DO NOTHING.
    // "WHERE true" keeps the SQLite parser from reading ON CONFLICT as the ON of a join.
    m->executa(QStringLiteral("INSERT INTO NR (M) SELECT M FROM nr_pastrat WHERE true ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("DROP TABLE nr_pastrat"));
    QVERIFY(m->ultimulMesaj().startsWith(QStringLiteral("Nu mai exista numere libere")));
    // The lines of the document must be gone as well, not just the receipt: document and receipt
    // are written or refused together.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FCH 4'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FCH 4'")), 1);
    // The editor stays open with its partner and the main window is usable again, so the user can
    // go on from the same document.
    QVERIFY(g.isLoaded());
    QCOMPARE(g.txtTert->Text(), QStringLiteral("C1"));
    QVERIFY(aMdiAlba::instance().Enabled());
}

// Keys compare without case: a number held by a key in small letters (entered on another day)
// is not free.
void TestFacturiSalvareLegate::chitantaNumarTinutDeOCheieCuLitereMici()
{
    // The row is dated 4 March while its key says 03 06. A search by date would miss it, and so
    // would an exact comparison of the key; only a comparison of keys that ignores case finds
    // number 1 taken and gives 03062.
    m->executa(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Valoare, Validat, Tert,"
                              " TipValuta, CursValutar, Contat) VALUES"
                              " ('incasare 03061', 'A', '2009-03-04', 111, 1, 0, 'C2', 'ROL', 1, 0)"));
    Facturi &f = document(9, QStringLiteral("FCH 5"), {{QStringLiteral("P1"), {}, 1, 10, 3}}, QDate(2009, 3, 6));
    cuChitanta(f, QStringLiteral("8"), 11.9);
    f.puneChitanta(true, QString());
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(text(QStringLiteral("SELECT ChitantaId FROM CAP_IESIRI WHERE Document = 'FCH 5'")), QStringLiteral("INCASARE 03062"));
}

// ---- the attached service invoice ------------------------------------------------------------

void TestFacturiSalvareLegate::facturaServicii_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<bool>("salvat");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("transport");   // the note's [Document Transport]
    // Expected Transferat of the service invoice after the save. Every row starts from S, so S
    // means it was left alone and R that this note took it.
    QTest::addColumn<QString>("stareFS");
    QTest::newRow("picked and free") << "liber" << true << "" << "FS 1" << "R";
    // A number typed by hand is no attachment: the save succeeds, but the note keeps no transport
    // document and FS 1 stays available.
    QTest::newRow("typed by hand") << "tastat" << true << "" << "" << "S";
    QTest::newRow("held elsewhere") << "blocat" << false << "Factura de servicii se modifica!\r\nReveniti!" << "" << "S";
    // Its holder's heartbeat is older than the limit: that computer is gone, its lock with it.
    QTest::newRow("held by a dead computer") << "mort" << true << "" << "FS 1" << "R";
    // The editor remembers the VAT from when the invoice was picked. If it no longer matches the
    // stored one, the save is refused.
    QTest::newRow("VAT changed") << "tva" << false << "Factura de servicii a fost modificata.Reselectati documentul!" << ""
                                 << "S";
}

// One save of a note with a service invoice in field 9. The lock, the heartbeat, the VAT and the
// changed flag are set according to the row, then the common results are checked, then those of a
// saved or a refused note.
void TestFacturiSalvareLegate::facturaServicii()
{
    QFETCH(QString, caz);
    QFETCH(bool, salvat);
    QFETCH(QString, mesaj);
    QFETCH(QString, transport);
    QFETCH(QString, stareFS);
    // An earlier row may have left the invoice at R, so it is made available again first.
    m->executa(QStringLiteral("UPDATE CapDocInt SET Transferat = 'S' WHERE Document = 'FS 1'"));
    const QString cheie = QStringLiteral("FSV ") + caz;
    Facturi &f = document(55, cheie, {{QStringLiteral("M0"), {}, 2, 50, 0}});
    (*f.txt)(9)->setText(QStringLiteral("FS 1"));
    (*f.txt)(9)->setDataChanged(caz == QLatin1String("tastat"));
    f.ValServ->setValoare(100);
    // 19 passes in the other rows, so 20 is the value that disagrees with the stored invoice.
    f.TvaServicii = caz == QLatin1String("tva") ? 20 : 19;
    if (caz == QLatin1String("blocat") || caz == QLatin1String("mort")) {
        m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FS 1', 0, 'PC2')"));
        // One minute past the limit makes the holder count as gone, while 0 gives a heartbeat from
        // this moment. The time is written in UTC, so the age does not depend on the time zone of
        // the machine.
        const int secunde = caz == QLatin1String("mort") ? server::PragBlocareImplicit + 60 : 0;
        m->executa(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"),
                   {QDateTime::currentDateTimeUtc().addSecs(-secunde).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    m->mesaj().script(CutieMesaj::Da, QStringLiteral("NIR"));
    QVERIFY2(f.SalveazaTOT() == salvat, qPrintable(m->mesaj().calls().isEmpty() ? QString() : m->mesaj().last().text));
    QCOMPARE(text(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS 1'")), stareFS);
    // Holds for every row: PC1 must not keep a lock on the service invoice, whether the save went
    // through or not. In the "blocat" row the lock that remains belongs to PC2.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 1' AND ComputerName = 'PC1'")), 0);
    if (caz == QLatin1String("mort"))
        QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = 'PC2'")), 0);
    // Removed before the two outcomes part, because the saved branch returns early.
    m->executa(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = 'PC2'"));
    if (salvat) {
        QCOMPARE(text(QStringLiteral("SELECT [Document Transport] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}), transport);
        // Net value of the note: goods 100 + the service 100 when attached.
        QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toDouble(),
                 transport.isEmpty() ? 100.0 : 200.0);
        return;
    }
    QCOMPARE(m->mesaj().last().text, mesaj);
    QCOMPARE(m->mesaj().last().icon, 16);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Modificare Document"));
    // A refused save empties the field, so the service invoice has to be picked again before the
    // next attempt.
    QCOMPARE((*f.txt)(9)->Text(), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}), 0);
    // The note itself was not written, but its own lock is kept because the document is still
    // open.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(aMdiAlba::instance().Enabled());
    // In the "blocat" row PC2's lock is still there and would block any later use of FS 1.
    m->executa(QStringLiteral("DELETE FROM Lockup WHERE Document = 'FS 1'"));
}

// ---- returns ---------------------------------------------------------------------------------

void TestFacturiSalvareLegate::returPesteSold_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QString>("alocari");   // table; partner, payer and paid columns; payer's column letter
    QTest::addColumn<QStringList>("coloane");
    QTest::newRow("client return") << 10 << "FC 1" << "IncasariDefalcate"
                                   << QStringList{"Magazin", "NrDocumentIncasare", "NrDocumentIncasat", "I"};
    QTest::newRow("supplier return") << 60 << "FS 1" << "PlatiDefalcate"
                                     << QStringList{"Furnizor", "NrDocumentPlata", "NrDocumentPlatit", "P"};
}

// Two computers allocate returns against one invoice at once: both popups offered its whole
// balance; the one that saves second is refused whole, its document still locked and open, and
// no popup left.
void TestFacturiSalvareLegate::returPesteSold()
{
    QFETCH(int, ec);
    QFETCH(QString, factura);
    QFETCH(QString, alocari);
    QFETCH(QStringList, coloane);
    const bool client = ec == 10;
    const QString cheie = client ? QStringLiteral("RC 70") : QStringLiteral("RF 70");
    const QString tert = client ? QStringLiteral("C1") : QStringLiteral("F1");
    const QString sursa = client ? QStringLiteral("repRetCust") : QStringLiteral("repRetSup");
    // The balance comes from the same source that the popup of a return queries (see retururi), so
    // it is the amount the user would be offered.
    const double sold =
        m->valoare(QStringLiteral("SELECT Sold FROM %1(?, 2009, ?) WHERE Document = ?").arg(sursa), {tert, cheie, factura})
            .toDouble();
    // The other computer will take sold - 10 and this one asks for sold. Together that is 2 * sold
    // - 10, which exceeds the balance only when sold is above 10.
    QVERIFY(sold > 10);
    Facturi &f = document(ec, cheie, {{QStringLiteral("P1"), {}, 1, 500, 3}});
    f.txtVAlTOT->setValoare(500);
    // The click returns with the popup still open. The save is completed or refused later, inside
    // allocate, which leaves room for the other computer's row in between.
    f.cmd_Click(1);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p && aMdiAlba::instance().GridFiltru);
    // Meanwhile the other computer's return takes all but 10 of the invoice's balance.
    m->executa(QStringLiteral("INSERT INTO %1 (%2, %3, Data%5, Ec%5, ValIni%5, Curs%5, %4, DataF, EcF, ValIniF, CursF, Suma,"
                              " TipV) VALUES (?, 'ALT 1', '2009-03-05', ?, 0, 1, ?, '2009-03-01', 9, 0, 1, ?, 'ROL')")
                   .arg(alocari, coloane.at(0), coloane.at(1), coloane.at(2), coloane.at(3)),
               {tert, ec, factura, sold - 10});
    // Asks for the whole balance as it was when the popup opened. With a balance of 119, for
    // example, 109 is already taken, 10 is left and 119 is refused.
    p->allocate({{factura, sold}});
    QCOMPARE(m->mesaj().last().text, QStringLiteral("Suma repartizata depaseste soldul documentului %1 !").arg(factura));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Repartizare Incorecta"));
    // Refused whole: the 10 still available is not allocated as a part.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(alocari, coloane.at(1)), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}), 1);
    QVERIFY(f.isLoaded());
    QVERIFY(!aMdiAlba::instance().GridFiltru);
    QVERIFY(aMdiAlba::instance().Enabled());
    // The other computer's allocation would otherwise lower the balance seen by later cases.
    m->executa(QStringLiteral("DELETE FROM %1 WHERE %2 = 'ALT 1'").arg(alocari, coloane.at(1)));
}

// Walks the returns through their different ends: total zero, allocated, abandoned, a stored one
// reopened, and a kind that needs no allocation.
void TestFacturiSalvareLegate::retururi()
{
    const QString eu = ModulSubrutine::Sesiune().NumeCalculator;
    // A return of total 0: one unallocated row of 0, no popup.
    const int popupuri = FakeFereastraCautare::created();
    Facturi &f = document(10, QStringLiteral("RC 1"), {{QStringLiteral("P1"), {}, 1, 0, 3}});
    f.txtVAlTOT->setValoare(0);
    f.cmd_Click(1);
    QCOMPARE(FakeFereastraCautare::created(), popupuri);
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = 'RC 1'")),
             QStringLiteral("NEREPARTIZAT|0"));

    // A new return of 30: its lock names the partner and the popup lists the client's open documents.
    Facturi &g = document(10, QStringLiteral("RC 2"), {{QStringLiteral("P1"), {}, 1, 30, 3}});
    g.txtVAlTOT->setValoare(30);
    // An old allocation of 30 is planted for the same return, so that replacing it can be told
    // from adding to it.
    m->executa(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI,"
                              " NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                              " VALUES ('C1', 'RC 2', '2009-03-05', 10, 30, 1, 'FC 1', '2009-03-01', 9, 119, 1, 30, 'ROL')"));
    g.cmd_Click(1);
    QCOMPARE(text(QStringLiteral("SELECT Tert FROM Lockup WHERE Document = 'RC 2'")), QStringLiteral("C1"));
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p && aMdiAlba::instance().GridFiltru);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Alocare Retur Client"));
    QVERIFY(p->openings().last().sql.contains(QStringLiteral("repRetCust")));
    // A new return brings no earlier allocations to the popup, so the pointer is null. The
    // reopened return further down does bring a list.
    QVERIFY(!p->openings().last().alocari);
    QCOMPARE(p->openings().last().suma, 30.0);
    // The main window stays disabled while the popup is open, and whichever way the popup ends
    // must enable it again.
    QVERIFY(!aMdiAlba::instance().Enabled());
    // Two rows allocated: they replace the old one; the new return stays for the next document.
    p->allocate({{QStringLiteral("FC 1"), 20}, {QStringLiteral("FC 2"), 10}});
    QStringList alocate;
    // Ordered by Id to compare the rows in the order they were written. A surviving old row would
    // show up as FC 1:30.
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate"
                                                        " WHERE NrDocumentIncasare = 'RC 2' ORDER BY Id"));
         !rs->Eof(); rs->MoveNext())
        alocate << rs->Fields(0).Value().toString() + QLatin1Char(':') + QString::number(rs->Fields(1).Value().toDouble());
    QCOMPARE(alocate.join(QLatin1Char(',')), QStringLiteral("FC 1:20,FC 2:10"));
    QVERIFY(!aMdiAlba::instance().GridFiltru);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup")), 0);
    QVERIFY(g.isLoaded());
    // After a saved return the editor moves on to the ordinary document type, here from 10 to 9.
    // The delivery-note return at the end goes from 6 to 5 in the same way.
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);

    // Escape in the popup: nothing saved, the lock given back.
    Facturi &h = document(10, QStringLiteral("RC 3"), {{QStringLiteral("P1"), {}, 1, 30, 3}});
    h.txtVAlTOT->setValoare(30);
    h.cmd_Click(1);
    // Unlike a refused allocation, which keeps the lock, leaving the popup with Escape releases it
    // although the editor stays open.
    FakeFereastraCautare::last()->escape();
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'RC 3'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'RC 3' AND ComputerName = ?"), {eu}), 0);
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(h.isLoaded());

    // A supplier return (86) writes payment allocations; a stored one reopened closes after it.
    Facturi &k = document(86, QStringLiteral("RF 1"), {{QStringLiteral("P1"), {}, 1, 5, 3}});
    k.txtVAlTOT->setValoare(5);
    // Set before PreiaDocumentul so that the return is loaded as a stored one. This is what makes
    // the editor close after the save instead of staying for the next document.
    ModulSubrutine::Context().InModificare = true;
    k.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    k.cmd_Click(1);
    p = FakeFereastraCautare::last();
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Alocare Retur Furnizor"));
    QVERIFY(p->openings().last().sql.contains(QStringLiteral("repRetSup")));
    QCOMPARE(p->openings().last().alocari->NumarElemente(), 1);   // no stored row: one unallocated row
    // Nothing is chosen, so the full 5 is stored in a single row marked NEREPARTIZAT.
    p->allocate({});
    QCOMPARE(randul(QStringLiteral("SELECT NrDocumentPlatit, Suma FROM PlatiDefalcate WHERE NrDocumentPlata = 'RF 1'")),
             QStringLiteral("NEREPARTIZAT|5"));
    QVERIFY(!k.isLoaded());
    // Lets the events queued by the closing editor run before another document is opened.
    QApplication::processEvents();

    // A delivery-note return saves without any allocation.
    Facturi &n = document(6, QStringLiteral("AR 1"), {{QStringLiteral("P1"), {}, 1, 5, 3}});
    n.cmd_Click(1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = 'AR 1'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AR 1'")), 1);
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 5);
}

// ---- commands --------------------------------------------------------------------------------

void TestFacturiSalvareLegate::comenziSiTiparire()
{
    // No print routine registered: neither printed nor marked, and the save goes on.
    Facturi &f = document(9, QStringLiteral("FC 140"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    f.cmd_Click(0);
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'FC 140'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 140'")), 1);

    // The routines registered below hold a reference to this list, so they must be replaced or
    // removed before the function ends. The later registrations under the same ids do that.
    QStringList apeluri;
    for (shell::IdTiparire id : {shell::IdTiparire::Facturi_PrinteazaAviz, shell::IdTiparire::Facturi_PrinteazaFactura})
        shell::inregistreazaTiparire(id, [&apeluri, id](const QVariantList &a) {
            // Records the routine's name and its first argument, which is false for a print
            // without saving and true for one that goes with a save.
            apeluri << shell::numeTiparire(id) + QLatin1Char(' ') + a.value(0).toString();
            return QVariant();
        });
    Facturi &g = document(5, QStringLiteral("AV 141"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    g.cmd_Click(2);
    // The print alone wrote no lines; they appear only after the click on 0.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AV 141'")), 0);
    g.cmd_Click(0);
    const QString aviz = shell::numeTiparire(shell::IdTiparire::Facturi_PrinteazaAviz);
    QCOMPARE(apeluri, (QStringList{aviz + QStringLiteral(" false"), aviz + QStringLiteral(" true")}));
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'AV 141'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'AV 141'")), 1);
    // A supplier invoice goes to the invoice routine and marks nothing.
    Facturi &h = document(59, QStringLiteral("FF 142"), {{QStringLiteral("S5"), {}, 1, 10, 5}});
    h.cmd_Click(0);
    QCOMPARE(apeluri.last(), shell::numeTiparire(shell::IdTiparire::Facturi_PrinteazaFactura) + QStringLiteral(" true"));
    // A print no printer took: saved, and marked printed all the same.
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::FaraImprimanta);
    for (shell::IdTiparire id : {shell::IdTiparire::Facturi_PrinteazaAviz, shell::IdTiparire::Facturi_PrinteazaFactura})
        shell::inregistreazaTiparire(id, [](const QVariantList &a) {
            platform::reports::DocumentRaport d;
            return QVariant(platform::reports::Randare::arata(d, QStringLiteral("RaportDocumentFiscal"), a.value(0).toBool()));
        });
    Facturi &r = document(9, QStringLiteral("FC 144"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    r.cmd_Click(0);
    platform::reports::Randare::setDestinatie(platform::reports::Destinatie::Automat);
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CAP_IESIRI WHERE Document = 'FC 144'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'FC 144'")), 1);
    // An empty function takes the routine out again, which restores the state the first step of
    // this case relied on.
    for (shell::IdTiparire id : {shell::IdTiparire::Facturi_PrinteazaAviz, shell::IdTiparire::Facturi_PrinteazaFactura})
        shell::inregistreazaTiparire(id, {});
    // "Revino la document" hides the frame and gives the lines back.
    Facturi &k = document(9, QStringLiteral("FC 143"), {{QStringLiteral("P1"), {}, 1, 10, 3}});
    k.frmTrans->show();
    k.cmd_Click(3);
    QVERIFY(!k.frmTrans->isVisible());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FC 143'")), 1);
}

// ---- several computers -----------------------------------------------------------------------

void TestFacturiSalvareLegate::calculatoareDiferite()
{
    // FS 1 must be available and unlocked at the start, or none of the four computers could win
    // it.
    m->executa(QStringLiteral("UPDATE CapDocInt SET Transferat = 'S' WHERE Document = 'FS 1'"));
    m->executa(QStringLiteral("DELETE FROM Lockup"));
    const QString dosar = m->client->server().dir();
    for (const char *ce : {"nir", "incasare", "servicii"}) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers. Its destructor
        // kills a child that is still running, so a check that fails midway leaves no processes
        // behind.
        std::vector<std::unique_ptr<QProcess>> procese;
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // With the program name these make the four arguments that main expects. The children
            // are named PCX0 to PCX3.
            fixtures::pornesteCopil(*p, {QStringLiteral("--calculator"), dosar, QString::fromLatin1(ce)},
                                    QStringLiteral("PCX%1").arg(i), env);
            QVERIFY(p->waitForStarted());
            procese.push_back(std::move(p));
        }
        // Waits for every child before releasing any. Otherwise the first could finish before the
        // last had connected, and nothing would be contested.
        for (auto &p : procese) {
            const QString esec = fixtures::asteaptaLinia(*p, "ready", 30000);
            QVERIFY2(esec.isEmpty(), qPrintable(esec));
        }
        for (auto &p : procese)
            p->write("go\n");
        QStringList rezultate;
        for (auto &p : procese) {
            QVERIFY2(fixtures::aIncheiatBine(*p, 60000), qPrintable(fixtures::despreCopil(*p)));
            rezultate << QString::fromUtf8(p->readAllStandardOutput().trimmed());
        }
        rezultate.sort();
        if (QLatin1String(ce) == QLatin1String("nir")) {
            // Consecutive, none twice.
            QStringList numere;
            // Sorted by the number and not as text, where "NIR 10" would come before "NIR 9".
            // substr counts from 1 and mid from 0, so 5 here and 4 below both skip "NIR ".
            auto rs = m->legatura().Execute(QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE IdDocument LIKE 'SURSA PCX%'"
                                                           " ORDER BY CAST(substr(Document, 5) AS INTEGER)"));
            for (; !rs->Eof(); rs->MoveNext())
                numere << rs->Fields(0).Value().toString();
            QCOMPARE(numere.size(), 4);
            // Earlier cases may have stored notes, so the series can start anywhere. If the first
            // is NIR 7, the others must be 8, 9 and 10.
            const int primul = numere.first().mid(4).toInt();
            for (int i = 0; i < 4; ++i)
                QCOMPARE(numere[i], QStringLiteral("NIR %1").arg(primul + i));
        } else if (QLatin1String(ce) == QLatin1String("incasare")) {
            // A set drops duplicates, so a size of 4 means that no two computers were given the
            // same key.
            QCOMPARE(QSet<QString>(rezultate.begin(), rezultate.end()).size(), 4);
            // All four receipts are of 5 March, hence the common prefix. An error text sent by a
            // child fails here and is shown in the message.
            for (const QString &r : rezultate)
                QVERIFY2(r.startsWith(QStringLiteral("INCASARE 0305")), qPrintable(r));
        } else {
            QCOMPARE(rezultate.count(QStringLiteral("blocata")), 1);
            QCOMPARE(rezultate.count(QStringLiteral("ocupata")), 3);
            // The winner's lock outlives its process, since the child ends without releasing it. A
            // second row would mean that two computers had taken the invoice.
            QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 1'")), 1);
        }
    }
    m->executa(QStringLiteral("DELETE FROM Lockup"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The same executable is also the second computer. This must be decided before qExec, which
    // would try to read these arguments as its own.
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return alDoileaCalculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    TestFacturiSalvareLegate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_facturi_salvare_legate.moc"
