// The server's RecalculeazaStocuri: the live stock of every depot rebuilt from a small set of
// stored documents equals what those documents add up to; supplier orders still to come fill
// the ordered quantity; reservations stay; another live computer's open document stops it, a dead one's does not. Production
// notes, saved and deleted as the program does, leave the live stock where the rebuild puts it.
// On a fresh
// demo server the live stock already agrees with the demo's documents, so it changes nothing.
// The full recomputation also fills the product card's monthly quantities, month by month.
// On a company with moves of every kind, codes typed in another case or with blanks around,
// moves before the year and after December, it writes every figure the product-by-product
// pass it replaced wrote (kept below as the measure).
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/demo.h"
#include "server/depozite.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "server/proceduri.h"
#include "platform/db/structura.h"
#include "tests/fixtures/fixtures.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace platform::db;

namespace {

// The rebuild as it ran product by product: one correlated sum per row of the depot table, the
// monthly figures gathered in the program and written one statement per product and period.
namespace perProdus {

void depozit(Legatura &legatura, int depozit)
{
    const QString stoc = server::numeTabelStocDepozit(depozit);
    QVariantList valori;
    const QString miscari = server::miscariDepozit(legatura, depozit, valori);
    if (!miscari.isEmpty()) {
        legatura.Execute(QStringLiteral("INSERT INTO %1 (COD) SELECT DISTINCT m.COD FROM (%2) m"
                                        " WHERE m.COD IS NOT NULL AND m.COD = trim(m.COD) ON CONFLICT DO NOTHING")
                             .arg(stoc, miscari),
                         valori);
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = coalesce((SELECT sum(m.Q) FROM (%2) m WHERE m.COD = %1.COD), 0)")
                             .arg(stoc, miscari),
                         valori);
    } else {
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = 0").arg(stoc));
    }
    legatura.Execute(QStringLiteral("UPDATE %1 SET C = coalesce((SELECT sum(l.Cantitate) FROM CC h"
                                    " INNER JOIN CL l ON l.Document = h.Document"
                                    " WHERE h.Ec = 160 AND h.Depozit = ? AND h.Data2 >= ? AND l.Cod = %1.COD), 0)")
                         .arg(stoc),
                     {depozit, QDate::currentDate().toString(Qt::ISODate)});
}

int perioada(const QString &luna, int an)
{
    const int anul = luna.left(4).toInt();
    if (luna.size() < 7 || anul < an)
        return 0;
    if (anul > an)
        return 13;
    return std::clamp(luna.mid(5, 2).toInt(), 1, 12);
}

void statistica(Legatura &legatura, int depozit, int an)
{
    legatura.Execute(QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = 0, [Stoc Cantitativ] = 0"
                                    " WHERE IdDepozit = ?"),
                     {depozit});
    QVariantList valori;
    const QString miscari = server::miscariDepozit(legatura, depozit, valori);
    if (miscari.isEmpty())
        return;
    struct Produs {
        QString cod;
        std::array<double, 14> net{};
    };
    QHash<QString, Produs> produse;
    QStringList ordine;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT m.COD, substr(m.D, 1, 7), sum(m.Q) FROM (%1) m"
                                                   " WHERE m.COD IS NOT NULL AND m.COD = trim(m.COD)"
                                                   " GROUP BY m.COD, substr(m.D, 1, 7)")
                                        .arg(miscari),
                                    valori);
         !rs->Eof(); rs->MoveNext()) {
        const QString cod = rs->Fields(0).Value().toString();
        const QString cheie = cod.toUpper();
        if (!produse.contains(cheie)) {
            produse.insert(cheie, Produs{cod, {}});
            ordine << cheie;
        }
        produse[cheie].net[perioada(rs->Fields(1).Value().toString(), an)] += rs->Fields(2).Value().toDouble();
    }
    auto curat = [](double x) { return std::round(x * 1e6) / 1e6 + 0.0; };
    const QString scrie = QStringLiteral(
        "INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ], [Stoc Cantitativ],"
        " PretDescarcare, Pump) VALUES (?, ?, ?, ?, ?, 0, 0)"
        " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET"
        " [SI Luna Cantitativ] = excluded.[SI Luna Cantitativ], [Stoc Cantitativ] = excluded.[Stoc Cantitativ]");
    for (const QString &cheie : ordine) {
        const Produs &p = produse[cheie];
        double stoc = p.net[0];
        for (int luna = 1; luna <= 13; ++luna) {
            const double initial = stoc;
            stoc += p.net[luna];
            legatura.Execute(scrie, {p.cod, luna, depozit, curat(initial), curat(stoc)});
        }
    }
}

void recalculeaza(Legatura &legatura, int tip)
{
    QList<int> depozite;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT Depozit FROM Depozite ORDER BY Depozit")); !rs->Eof(); rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    for (int d : depozite) {
        if (tabelExista(legatura, QString::number(d)))
            depozit(legatura, d);
        if (tip == 1)
            statistica(legatura, d, server::anulBazei(legatura));
    }
}

}  // namespace perProdus

}  // namespace

class TestRecalculeaza : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rebuildsFromTheDocuments_data();
    void rebuildsFromTheDocuments();
    void refusedWhileAnotherComputerHasADocumentOpen();
    void deadComputersLocksDoNotStopIt_data();
    void deadComputersLocksDoNotStopIt();
    void anOpenMoveMetAtItsDepotsTurn_data();
    void anOpenMoveMetAtItsDepotsTurn();
    void unknownKindRefused();
    void monthlyQuantitiesFollowTheMoves();
    void sameFiguresAsThePerProductPass_data();
    void sameFiguresAsThePerProductPass();
    void productionNotesAgreeWithTheLiveStock_data();
    void productionNotesAgreeWithTheLiveStock();
    void demoStockAgreesWithItsDocuments();

private:
    void adaugaMiscariDeToateFelurile();
    // Every row of the depot tables and of the monthly figures, codes in capitals (a code a move
    // brings in another case may be spelled either way), numbers to the last bit.
    QStringList figuri();

    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

void TestRecalculeaza::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestRecalculeaza::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    l_->BeginTrans();   // every case starts from the same rows; the procedure runs inside it
    const QString viitor = QDate::currentDate().addDays(10).toString(Qt::ISODate);
    for (const QString &sql : {
             QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0), ('MATERII', 1), ('SERVICII', 2)"),
             QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G')"),
             QStringLiteral("INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G')"),
             QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA) VALUES"
                            " ('P1', 'Faina', 'MATERII', 'S', 19), ('P2', 'Paine', 'MARFA', 'S', 19),"
                            " ('P3', 'Lapte', 'MARFA', 'S', 19), ('S1', 'Transport', 'SERVICII', 'S', 19)"),
             // Supplier invoice: the material enters with it, the goods through the receipt note.
             QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului]) VALUES ('FF 1', 55, 1, '2009-01-10')"),
             QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('FF 1', 1, 'P1', 5), ('FF 1', 2, 'P2', 7), ('FF 1', 3, 'S1', 1)"),
             QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Intrare Gestiune]) VALUES"
                            " ('NIR 1', 'FF 1', 1, '2009-01-10')"),
             QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES ('NIR 1', 1, 'P2', 7)"),
             // A sale from depot 1 and a client return into depot 2.
             QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                            " ('FC 1', 5, 1, '2009-01-12', 'C1'), ('FC 2', 6, 2, '2009-01-13', 'C1')"),
             QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('FC 1', 1, 'P1', 2), ('FC 1', 2, 'P2', 3), ('FC 1', 3, 'S1', 1), ('FC 2', 1, 'P1', 1)"),
             // Custody: 2 of P2 from depot 1 into the custody depot 2, 1 of them given back.
             QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, DepCust) VALUES"
                            " ('CU 1', 70, 1, '2009-01-14', 'C1', 2), ('CU 2', 71, 1, '2009-01-15', 'C1', 2)"),
             QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('CU 1', 1, 'P2', 2), ('CU 2', 1, 'P2', 1)"),
             // The client is invoiced 1 of it from the custody depot, and returns 1 on the invoice:
             // the return books against the custody alone and gives the depot nothing.
             QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                            " ('CI 1', 72, 2, '2009-01-16', 'C1'), ('CR 1', 73, 2, '2009-01-17', 'C1')"),
             QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('CI 1', 1, 'P2', 1), ('CR 1', 1, 'P2', 1)"),
             // Supplier orders: one still to come, one whose date has passed.
             QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit) VALUES"
                            " ('CF 1', 160, '2009-01-05', '%1', 1), ('CF 2', 160, '2009-01-05', '2009-01-06', 1)").arg(viitor),
             QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Cantitate) VALUES ('CF 1', 1, 'P3', 4), ('CF 2', 1, 'P3', 9)"),
             // The live tables out of step: wrong figures and a row for a product without lines.
             QStringLiteral("UPDATE [1] SET Stoc = 99, C = 50"),
         })
        l_->Execute(sql);
}

void TestRecalculeaza::cleanup()
{
    if (l_->inTransaction())
        l_->RollbackTrans();
    l_.reset();
}

void TestRecalculeaza::rebuildsFromTheDocuments_data()
{
    QTest::addColumn<QString>("comanda");
    QTest::newRow("temporary stock") << "exec RecalculeazaStocuri 0";
    QTest::newRow("stock") << "exec RecalculeazaStocuri 1";
}

void TestRecalculeaza::rebuildsFromTheDocuments()
{
    QFETCH(QString, comanda);
    l_->Execute(comanda);
    auto stoc = [this](int depozit, const char *cod) {
        auto rs = l_->Execute(QStringLiteral("SELECT Stoc, R, C FROM [%1] WHERE COD = ?").arg(depozit), {QString::fromLatin1(cod)});
        return rs->Eof() ? QVariantList{} : QVariantList{rs->Fields(0).Value().toDouble(), rs->Fields(1).Value().toDouble(),
                                                         rs->Fields(2).Value().toDouble()};
    };
    // Depot 1: P1 5 in - 2 out; P2 7 in by the note - 3 out - 2 into custody + 1 back; P3 no
    // lines (its reservation of 0 and the 4 still on order).
    QCOMPARE(stoc(1, "P1"), (QVariantList{3.0, 2.0, 0.0}));   // R = 2 stays as it was
    QCOMPARE(stoc(1, "P2"), (QVariantList{3.0, 2.0, 0.0}));
    QCOMPARE(stoc(1, "P3"), (QVariantList{0.0, 0.0, 4.0}));
    QCOMPARE(stoc(1, "S1"), (QVariantList{0.0, 0.0, 0.0}));   // a service holds no stock: its row stays at 0
    // Depot 2 gets the returned P1, with a row made for it.
    QCOMPARE(stoc(2, "P1"), (QVariantList{1.0, 0.0, 0.0}));
    // and what is in custody there, less what the custody invoice took (its return gave nothing).
    QCOMPARE(stoc(2, "P2"), (QVariantList{0.0, 0.0, 0.0}));
}

void TestRecalculeaza::refusedWhileAnotherComputerHasADocumentOpen()
{
    // The other computer is live: its heartbeat is fresh.
    l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 9', 1, ?)"),
                {platform::os::computerName() + QStringLiteral("-ALT")});
    l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, GETUTCDATE())"),
                {platform::os::computerName() + QStringLiteral("-ALT")});
    try {
        l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
        QFAIL("the rebuild ran under another computer's open document");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, server::EroareDocumenteDeschise);
        QCOMPARE(e.Descriere, QStringLiteral("Exista documente deschise pe alte calculatoare. Reveniti dupa inchiderea lor!"));
    }
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 99.0);
    // This computer's own lock does not stop it.
    l_->Execute(QStringLiteral("UPDATE Lockup SET ComputerName = ?"), {platform::os::computerName()});
    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 3.0);
}

void TestRecalculeaza::deadComputersLocksDoNotStopIt_data()
{
    QTest::addColumn<int>("bataie");   // seconds since the dead computer's last heartbeat, -1 none left
    QTest::newRow("no heartbeat row") << -1;
    QTest::newRow("heartbeat past the expiry") << server::PragBlocareImplicit + 5;
}

// A computer that died with a document open: its lock, the P1 it had taken for it (4 of the 99
// left in the table) and its heartbeat row, if any. The rebuild runs, and the leftovers are gone.
void TestRecalculeaza::deadComputersLocksDoNotStopIt()
{
    QFETCH(int, bataie);
    const QString mort = platform::os::computerName() + QStringLiteral("-MORT");
    l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('FC 9', 1, ?)"), {mort});
    l_->Execute(QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                               " VALUES (?, 'FC 9', 1, 'P1', -4)"),
                {mort});
    if (bataie >= 0)
        l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, ?)"),
                    {mort, QDateTime::currentDateTimeUtc().addSecs(-bataie).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 3.0);
    for (const char *tabel : {"Lockup", "Crashed", "MiscariDeschise"})
        QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM %1 WHERE ComputerName = ?").arg(QLatin1String(tabel)),
                             {mort})
                     ->Fields(0).Value().toInt(),
                 0);
}

void TestRecalculeaza::anOpenMoveMetAtItsDepotsTurn_data()
{
    QTest::addColumn<bool>("viu");
    QTest::addColumn<double>("p1Depozit2");   // depot 2's P1 afterwards: the book's 1, or 1 + the open 4
    QTest::newRow("live computer: refused at depot 2, its move kept") << true << 5.0;
    QTest::newRow("dead computer: its move given back, depot 2 rebuilt") << false << 1.0;
}

// After the first check, before depot 2's turn, another computer's open document brings 4 of P1
// into depot 2 (its lock, its move recorded, the live stock raised). Depot 1 is rebuilt either
// way; depot 2 is rebuilt only when that computer is dead, its leftovers cleared first.
void TestRecalculeaza::anOpenMoveMetAtItsDepotsTurn()
{
    QFETCH(bool, viu);
    QFETCH(double, p1Depozit2);
    const QString altul = platform::os::computerName() + QStringLiteral("-ALT");
    server::inainteDeDepozit() = [&](int depozit) {
        if (depozit != 2)
            return;
        l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('BC 9', 2, ?)"), {altul});
        l_->Execute(QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                                   " VALUES (?, 'BC 9', 2, 'P1', 4)"),
                    {altul});
        // What its stored documents give (1) and the open 4.
        l_->Execute(QStringLiteral("INSERT INTO [2] (COD, Stoc) VALUES ('P1', 5) ON CONFLICT (COD) DO UPDATE SET Stoc = 5"));
        if (viu)
            l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, GETUTCDATE())"), {altul});
    };
    int refuz = 0;
    try {
        l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    } catch (const platform::Eroare &e) {
        refuz = e.Numar;
    }
    server::inainteDeDepozit() = nullptr;
    QCOMPARE(refuz, viu ? server::EroareDocumenteDeschise : 0);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 3.0);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), p1Depozit2);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM MiscariDeschise"))->Fields(0).Value().toInt(), viu ? 1 : 0);
}

void TestRecalculeaza::unknownKindRefused()
{
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, l_->Execute(QStringLiteral("exec RecalculeazaStocuri 2")));
}

// P1 in depot 1: 2 bought before the year, 5 in and 2 out in January (the common rows), 1.5
// sold in February, 0.5 sold after December; 1 returned into depot 2 in January. The card reads
// the sums per month for one depot or for all of them.
void TestRecalculeaza::monthlyQuantitiesFollowTheMoves()
{
    for (const QString &sql : {
             QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului]) VALUES ('FF 0', 55, 1, '2008-12-20')"),
             QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES ('FF 0', 1, 'P1', 2)"),
             QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                            " ('FC 3', 5, 1, '2009-02-05', 'C1'), ('FC 4', 5, 1, '2010-01-04', 'C1')"),
             QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('FC 3', 1, 'p1', 1.5), ('FC 4', 1, 'P1', 0.5)"),
             // Stale figures: a service that holds no stock, and a valuation price that must stay.
             QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = 9, [Stoc Cantitativ] = 9"
                            " WHERE [Cod Produs] = 'S1'"),
             QStringLiteral("UPDATE StatisticaProduse SET Pump = 4.5, PretDescarcare = 4 WHERE [Cod Produs] = 'P1' AND Luna = 2"),
         })
        l_->Execute(sql);
    // Per month, as the card's page shows it: opening and closing quantity.
    auto luni = [this](const QString &cod, int depozit) {
        QList<QVariantList> r;
        auto rs = l_->Execute(QStringLiteral("SELECT Luna, sum([SI Luna Cantitativ]), sum([Stoc Cantitativ])"
                                             " FROM StatisticaProduse WHERE [Cod Produs] = ? AND (? = 0 OR IdDepozit = ?)"
                                             " GROUP BY Luna ORDER BY Luna"),
                              {cod, depozit, depozit});
        for (; !rs->Eof(); rs->MoveNext())
            r << QVariantList{rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toDouble(),
                              rs->Fields(2).Value().toDouble()};
        return r;
    };
    auto an = [](double ian, double ianS, double feb, double rest, double dupa) {
        QList<QVariantList> r{{1, ian, ianS}, {2, ianS, feb}};
        for (int luna = 3; luna <= 12; ++luna)
            r << QVariantList{luna, feb, feb};
        r << QVariantList{13, rest, dupa};
        return r;
    };
    const QList<QVariantList> inainte = luni(QStringLiteral("S1"), 1);

    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));   // the temporary stock only
    QCOMPARE(luni(QStringLiteral("S1"), 1), inainte);

    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 1"));
    QCOMPARE(luni(QStringLiteral("P1"), 1), an(2, 5, 3.5, 3.5, 3));
    QCOMPARE(luni(QStringLiteral("P1"), 2), an(0, 1, 1, 1, 1));
    QCOMPARE(luni(QStringLiteral("P1"), 0), an(2, 6, 4.5, 4.5, 4));   // "Toate Depozitele"
    QCOMPARE(luni(QStringLiteral("S1"), 1), an(0, 0, 0, 0, 0));
    // The last period closes with the live stock.
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 3.0);
    auto pret = l_->Execute(QStringLiteral("SELECT Pump, PretDescarcare FROM StatisticaProduse"
                                           " WHERE [Cod Produs] = 'P1' AND IdDepozit = 1 AND Luna = 2"));
    QCOMPARE(pret->Fields(0).Value().toDouble(), 4.5);
    QCOMPARE(pret->Fields(1).Value().toDouble(), 4.0);
}

// On top of the common rows: a product without any move (P4), a transfer, other receipts and
// issues, a stock-taking, production notes, moves before the year and after December, codes
// typed in another case, codes with blanks around (no row can hold them: they count nowhere),
// a code no product has (X9, in two cases), a line without quantity, an order of depot 2, and
// stale figures everywhere. Quantities are exact in binary, so any order of summing gives the
// same bits.
void TestRecalculeaza::adaugaMiscariDeToateFelurile()
{
    const QString viitor = QDate::currentDate().addDays(10).toString(Qt::ISODate);
    for (const QString &sql : {
             QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA)"
                            " VALUES ('P4', 'Sare', 'MARFA', 'S', 19)"),
             QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec) VALUES"
                            " (2, 'Bon', 'Bon Consum', 2), (4, 'Transfer', 'Bon Consum', 4) ON CONFLICT DO NOTHING"),
             QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit) VALUES"
                            " ('TR 1', '2009-03-02', 1, 4, 2)"),
             QStringLiteral("INSERT INTO LiniiTransfer (Document, [Cod Produs], Cantitatea, Crt) VALUES"
                            " ('TR 1', 'P2', 1.5, 1), ('TR 1', 'p1', 0.25, 2)"),
             QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES"
                            " ('BC 1', '2009-04-03', 2, 2, 2), ('BC 2', '2009-04-04', 1, 2, 3)"),
             QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], Cantitatea, Crt) VALUES"
                            " ('BC 1', 'P3', 6, 1), ('BC 1', 'X9', 2, 2), ('BC 2', 'P3', 0.5, 1), ('BC 2', 'x9', 0.75, 2)"),
             QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES ('INV 1', '2009-06-30', 1)"),
             QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], Crt, Diferente) VALUES"
                            " ('INV 1', 'P1', 1, -0.5), ('INV 1', 'p2', 2, 1.25), ('INV 1', 'P3', 3, NULL)"),
             QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Dep, Cantitate) VALUES"
                            " ('NP 1', '2009-05-05', 'P2', 2, 2), ('NP 2', '2009-05-06', NULL, 2, 4)"),
             QStringLiteral("INSERT INTO pNpL (Id, Crt, Tip, Cod, Cantitate) VALUES ('NP 1', 1, 'P', 'P3', 1.5),"
                            " ('NP 1', 2, 'r', 'p1', 0.5), ('NP 1', 3, 'O', 'S1', 1), ('NP 1', 4, 'P', '', 3)"),
             QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului]) VALUES ('FF 0', 55, 1, '2008-12-20')"),
             QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('FF 0', 1, 'P1', 2), ('FF 0', 2, 'p1', 1), ('FF 0', 3, 'P1 ', 4), ('FF 0', 4, ' P1', 8)"),
             QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                            " ('FC 3', 5, 1, '2009-02-05', 'C1'), ('FC 4', 5, 2, '2010-01-04', 'C1'),"
                            " ('FC 5', 5, 1, '2009-12-31', 'C1')"),
             QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                            " ('FC 3', 1, 'p2', 1.5), ('FC 3', 2, 'P1', NULL), ('FC 4', 1, 'X9', 0.25), ('FC 5', 1, 'P2', 0.125)"),
             QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit) VALUES ('CF 3', 160, '2009-01-05', '%1', 2)").arg(viitor),
             QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Cantitate) VALUES ('CF 3', 1, 'p3', 2.5), ('CF 3', 2, 'P3', 1)"),
             QStringLiteral("UPDATE [2] SET Stoc = 7, C = 3"),
             QStringLiteral("UPDATE StatisticaProduse SET [SI Luna Cantitativ] = 9, [Stoc Cantitativ] = NULL"
                            " WHERE [Cod Produs] IN ('P4', 'S1')"),
             QStringLiteral("UPDATE StatisticaProduse SET [Stoc Cantitativ] = 5, Pump = 4.5 WHERE [Cod Produs] = 'P2' AND Luna = 3"),
         })
        l_->Execute(sql);
}

QStringList TestRecalculeaza::figuri()
{
    auto numar = [](const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'g', 17); };
    QStringList r;
    for (int d : {1, 2})
        for (auto rs = l_->Execute(QStringLiteral("SELECT COD, Stoc, R, C FROM [%1]").arg(d)); !rs->Eof(); rs->MoveNext())
            r << QStringLiteral("[%1] %2: %3 %4 %5")
                     .arg(d)
                     .arg(rs->Fields(0).Value().toString().toUpper(), numar(rs->Fields(1).Value()),
                          numar(rs->Fields(2).Value()), numar(rs->Fields(3).Value()));
    for (auto rs = l_->Execute(QStringLiteral("SELECT [Cod Produs], IdDepozit, Luna, [SI Luna Cantitativ], [Stoc Cantitativ],"
                                              " PretDescarcare, Pump FROM StatisticaProduse"));
         !rs->Eof(); rs->MoveNext())
        r << QStringLiteral("%1 %2 %3: %4 %5 %6 %7")
                 .arg(rs->Fields(0).Value().toString().toUpper())
                 .arg(rs->Fields(1).Value().toInt())
                 .arg(rs->Fields(2).Value().toInt(), 2)
                 .arg(numar(rs->Fields(3).Value()), numar(rs->Fields(4).Value()), numar(rs->Fields(5).Value()),
                      numar(rs->Fields(6).Value()));
    r.sort();
    return r;
}

void TestRecalculeaza::sameFiguresAsThePerProductPass_data()
{
    QTest::addColumn<int>("tip");
    QTest::newRow("temporary stock") << 0;
    QTest::newRow("stock") << 1;
}

void TestRecalculeaza::sameFiguresAsThePerProductPass()
{
    QFETCH(int, tip);
    adaugaMiscariDeToateFelurile();
    const QStringList inainte = figuri();
    perProdus::recalculeaza(*l_, tip);
    const QStringList asteptate = figuri();
    QVERIFY(asteptate != inainte);

    cleanup();
    init();
    adaugaMiscariDeToateFelurile();
    l_->Execute(QStringLiteral("exec RecalculeazaStocuri %1").arg(tip));
    QCOMPARE(figuri(), asteptate);
    // The code no product has, typed in two cases, is one row per depot; the untrimmed ones none.
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM [2] WHERE COD = 'x9'"))->Fields(0).Value().toInt(), 1);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'X9'"))->Fields(0).Value().toDouble(), 1.75);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM [1] WHERE COD <> trim(COD)"))->Fields(0).Value().toInt(), 0);
}

void TestRecalculeaza::productionNotesAgreeWithTheLiveStock_data()
{
    QTest::addColumn<QStringList>("sterse");   // notes deleted after their save
    QTest::addColumn<QVariantList>("depozit1");   // P1, P2, P3 in depot 1 afterwards
    QTest::addColumn<QVariantList>("depozit2");   // P1, P2 in depot 2 afterwards
    // Before the notes: depot 1 P1 3, P2 3, P3 0; depot 2 P1 1, P2 0.
    QTest::newRow("both kept") << QStringList{} << QVariantList{1.0, 6.0, 1.0} << QVariantList{0.5, 1.0};
    QTest::newRow("one deleted") << QStringList{QStringLiteral("PRODUCTIE 1")} << QVariantList{3.0, 3.0, 0.0}
                                 << QVariantList{0.5, 1.0};
    QTest::newRow("both deleted") << QStringList{QStringLiteral("PRODUCTIE 1"), QStringLiteral("PRODUCTIE 2")}
                                  << QVariantList{3.0, 3.0, 0.0} << QVariantList{1.0, 0.0};
}

void TestRecalculeaza::productionNotesAgreeWithTheLiveStock()
{
    QFETCH(QStringList, sterse);
    QFETCH(QVariantList, depozit1);
    QFETCH(QVariantList, depozit2);
    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));   // the live tables in step first
    // A note as its screen makes it: Start 20 brings the product into the depot; the materials
    // leave it and the residues come in as the client moves them; the save stores the lines
    // (an operation line moves nothing); the lock is released.
    struct Linie {
        const char *tip;
        const char *cod;
        double cantitate;
    };
    auto nota = [this](int depozit, const char *produs, double cantitate, const QList<Linie> &linii) {
        const QString cheie = QStringLiteral("PRODUCTIE %1").arg(
            l_->Execute(QStringLiteral("SELECT count(*) + 1 FROM pNp"))->Fields(0).Value().toInt());
        l_->Execute(QStringLiteral("exec Start ?, '', ?, 20, 90, 0, '2009-02-01', '2009-02-01', 0, '', ?, 'Produs', 0, ?,"
                                   " '', 0, '', 0, '', 0, '', 'Ion', ''"),
                    {platform::os::computerName(), depozit, QString::fromLatin1(produs), cantitate});
        int crt = 0;
        for (const Linie &x : linii) {
            const double semn = QByteArray(x.tip) == "P" ? -1 : QByteArray(x.tip) == "R" ? 1 : 0;
            l_->Execute(QStringLiteral("UPDATE [%1] SET Stoc = Stoc + ? WHERE COD = ?").arg(depozit),
                        {semn * x.cantitate, QString::fromLatin1(x.cod)});
            l_->Execute(QStringLiteral("INSERT INTO pNpL (Id, Crt, Tip, Cod, Cantitate) VALUES (?, ?, ?, ?, ?)"),
                        {cheie, ++crt, QString::fromLatin1(x.tip), QString::fromLatin1(x.cod), x.cantitate});
        }
        l_->Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ?"), {cheie});
        return cheie;
    };
    QCOMPARE(nota(1, "P2", 3, {{"P", "P1", 2}, {"R", "P3", 1}, {"O", "S1", 1}}), QStringLiteral("PRODUCTIE 1"));
    QCOMPARE(nota(2, "P2", 1, {{"P", "P1", 0.5}}), QStringLiteral("PRODUCTIE 2"));
    // Deleted from the browser: marked, lines, header; the depot's triggers undo its moves.
    for (const QString &cheie : sterse) {
        l_->Execute(QStringLiteral("UPDATE pNp SET Ec = 255 WHERE Id = ?"), {cheie});
        l_->Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {cheie});
        l_->Execute(QStringLiteral("DELETE FROM pNp WHERE Id = ?"), {cheie});
    }
    auto stocuri = [this] {
        QVariantList s;
        for (const char *dc : {"1 P1", "1 P2", "1 P3", "2 P1", "2 P2"}) {
            const QStringList p = QString::fromLatin1(dc).split(u' ');
            auto rs = l_->Execute(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(p[0]), {p[1]});
            s << (rs->Eof() ? 0.0 : rs->Fields(0).Value().toDouble());
        }
        return s;
    };
    const QVariantList viu = stocuri();
    QCOMPARE(viu, depozit1 + depozit2);
    l_->Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    QCOMPARE(stocuri(), viu);
}

void TestRecalculeaza::demoStockAgreesWithItsDocuments()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    server::createDemo(dir.path(), 2009);
    Legatura demo;
    demo.Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(dir.path()));
    // Every depot's live stock, product by product ("depot product" -> quantity).
    auto stocuri = [&demo] {
        QMap<QString, double> s;
        QList<int> depozite;
        for (auto rs = demo.Execute(QStringLiteral("SELECT Depozit FROM Depozite ORDER BY Depozit")); !rs->Eof(); rs->MoveNext())
            depozite << rs->Fields(0).Value().toInt();
        for (int d : depozite) {
            for (auto rs = demo.Execute(QStringLiteral("SELECT COD, Stoc FROM [%1] WHERE Stoc <> 0").arg(d)); !rs->Eof();
                 rs->MoveNext())
                s.insert(QStringLiteral("%1 %2").arg(d).arg(rs->Fields(0).Value().toString()),
                         rs->Fields(1).Value().toDouble());
        }
        return s;
    };
    const QMap<QString, double> inainte = stocuri();
    QVERIFY(inainte.value(QStringLiteral("1 P1")) > 0);
    demo.BeginTrans();
    demo.Execute(QStringLiteral("exec RecalculeazaStocuri 0"));
    const QMap<QString, double> dupa = stocuri();
    demo.RollbackTrans();
    QCOMPARE(dupa, inainte);
}

QTEST_MAIN(TestRecalculeaza)
#include "tst_server_recalculeaza.moc"
