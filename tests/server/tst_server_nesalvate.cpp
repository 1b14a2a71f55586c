// Whether a header was ever saved is recorded, not read from what it holds. A client invoice
// saved with every line deleted and a production note saved with no line hold no value, no line
// and no text line, as a header Start numbered and no save wrote; a computer that opened one again
// for change and died leaves its lock on it. Every purge of that computer (the administrator's
// clear-locks, its next start, a stock rebuild, another computer meeting the lock) keeps the
// saved document, validated or not, and its number, and ends the lock. A header no save wrote
// still goes with its computer's give-up, and, on a server made before the marks, with its
// purge once `maintain` brought the server up to date. A purge that cannot put back the order a
// never-saved invoice took names that order.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/blocare.h"
#include "server/conexiune.h"
#include "server/demo.h"
#include "server/executie.h"
#include "server/linie_comanda.h"
#include "server/proc_start_stoc.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "server/schema.h"
#include "shell/salvare.h"
#include "tests/fixtures/refuzserver.h"
#include "tests/fixtures/servergol.h"

#include <QMap>
#include <QtTest>

using namespace platform::db;

namespace {

const QDate Inchisa(2009, 12, 29);   // in the period the validation closes (to that day)
const QDate Deschisa(2009, 12, 30);
const QString Salveaza = QStringLiteral("SALVEAZA");   // the live computer that saves them
const QString Altul = QStringLiteral("ALTUL");         // a computer that comes later

// Start as the editors send it: a client invoice on the FC series (20) or a production note.
std::pair<int, QString> start(Legatura &l, bool factura, const QDate &data, const QString &calculator)
{
    Comanda cmd(&l);
    cmd.setCommandText(QStringLiteral("Start"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    const auto text = [&](const char *nume, int marime, const QString &v = {}) {
        p.Append(cmd.CreateParameter(QLatin1String(nume), adVarWChar, adParamInput, marime, v));
    };
    const auto intreg = [&](const char *nume, int v) {
        p.Append(cmd.CreateParameter(QLatin1String(nume), adInteger, adParamInput, 0, v));
    };
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    text("Name", 50, calculator);
    text("Document", 50);
    intreg("Dep", 1);
    intreg("Operatiune", factura ? 0 : 20);
    p.Append(cmd.CreateParameter(QStringLiteral("ec"), adUnsignedTinyInt, adParamInput, 0, factura ? 5 : 90));
    intreg("IdTop", factura ? 20 : 0);
    p.Append(cmd.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, data));
    p.Append(cmd.CreateParameter(QStringLiteral("DataPlatii"), adDBTimeStamp, adParamInput, 0, data));
    intreg("Agent", 0);
    text("DenumireAgent", 50);
    text("Client", 12, factura ? QString() : QStringLiteral("P2"));
    text("DenumireClient", 50);
    p.Append(cmd.CreateParameter(QStringLiteral("DebitMaxim"), adDouble, adParamInput, 0, 0.0));
    p.Append(cmd.CreateParameter(QStringLiteral("SoldTotal"), adDouble, adParamInput, 0, factura ? 0.0 : 1.0));
    text("TipV", 50);
    p.Append(cmd.CreateParameter(QStringLiteral("CursV"), adDouble, adParamInput, 0, 0.0));
    text("DocTransferat", 50);
    intreg("TipBon", 0);
    text("DescriereDepozit", 50);
    intreg("CatreDep", 0);
    text("DesDepozit", 50);
    text("Primitor", 50);
    p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    Tranzactie t(l);
    cmd.Execute();
    t.commit();
    return {p.Item(0).Value().toInt(), p.Item(p.Count() - 1).Value().toString().trimmed()};
}

QString antet(bool factura) { return factura ? QStringLiteral("CAP_IESIRI") : QStringLiteral("pNp"); }
QString cheieAntet(bool factura) { return factura ? QStringLiteral("Document") : QStringLiteral("Id"); }

// "familie, period, end" of a row, and its keys.
QString rand(bool factura, bool inchisa, const QString &sfarsit)
{
    return QStringLiteral("%1, %2, %3")
        .arg(factura ? QStringLiteral("client invoice") : QStringLiteral("production note"),
             inchisa ? QStringLiteral("period closed") : QStringLiteral("period open"), sfarsit);
}

const QStringList Sfarsituri{QStringLiteral("clear-locks"), QStringLiteral("next login"), QStringLiteral("stock rebuild"),
                             QStringLiteral("takeover")};

}  // namespace

class TestNesalvate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aSavedDocumentOutlivesItsComputer_data();
    void aSavedDocumentOutlivesItsComputer();
    void aNeverSavedDocumentGoesAndItsMarkCannotBeForged();
    void aPurgeNamesTheOrderItCannotPutBack();
    void anUpgradedServerMarksItsOpenNewDocuments();

private:
    int numar(const QString &sql, const QVariantList &valori = {})
    {
        return l_->Execute(sql, valori)->Fields(0).Value().toInt();
    }
    QString incearca(const QString &sql, const QVariantList &valori = {}) { return fixtures::raspunsServer(*l_, sql, valori); }
    // The computer's lock on `cheie`, as an editor opening the document for change takes it,
    // then the computer dies: its heartbeat is long gone.
    void deschideSiMori(const QString &cheie, const QString &calculator)
    {
        {
            Tranzactie t(*l_);
            QCOMPARE(server::blocheaza(*l_, cheie, 1, QString(), calculator), server::RezultatBlocare::Acordata);
            t.commit();
        }
        l_->Execute(QStringLiteral("UPDATE Crashed SET Data = '2001-01-01 00:00:00' WHERE ComputerName = ?"), {calculator});
    }
    // Ends the dead computer as `sfarsit` says.
    void curata(const QString &sfarsit, const QString &cheie, const QString &calculator)
    {
        if (sfarsit == QLatin1String("clear-locks")) {
            QCOMPARE(server::executaLinieComanda({QStringLiteral("clear-locks"), server_->nume(), calculator}), 0);
        } else if (sfarsit == QLatin1String("next login")) {
            QCOMPARE(incearca(QStringLiteral("exec PornesteCalculatorul '%1'").arg(calculator)), QString());
        } else if (sfarsit == QLatin1String("stock rebuild")) {
            QCOMPARE(incearca(QStringLiteral("exec RecalculeazaStocuri 0")), QString());
        } else {
            Tranzactie t(*l_);
            QCOMPARE(server::blocheaza(*l_, cheie, 1, QString(), Altul), server::RezultatBlocare::Expirata);
            t.commit();
        }
    }

    std::unique_ptr<fixtures::ServerGol> server_;
    std::unique_ptr<Legatura> l_;
    QMap<QString, QString> chei_;   // the saved document of each row
};

void TestNesalvate::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerGol>();
    server::createDemo(server_->nume(), 2009);
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(server_->nume()));
    // Each row's document numbered, then saved as it stands, empty: the family's save in its one
    // transaction, the lock released with it. The closed period's first: a series' dates only go
    // forward.
    for (bool inchisa : {true, false})
        for (bool factura : {true, false})
            for (const QString &sfarsit : Sfarsituri) {
                const auto [raspuns, cheie] = start(*l_, factura, inchisa ? Inchisa : Deschisa, Salveaza);
                QCOMPARE(raspuns, 0);
                QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM AnteteNesalvate WHERE Document = ?"), {cheie}), 1);
                Tranzactie t(*l_);
                shell::DocumentSalvat(*l_, cheie);
                l_->Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ?"), {cheie});
                t.commit();
                chei_.insert(rand(factura, inchisa, sfarsit), cheie);
            }
    l_->Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {Salveaza});
    // Another user's "validare" closes the period: the saved documents in it are validated.
    Comanda cmd(l_.get());
    cmd.setCommandText(QStringLiteral("Validare"));
    cmd.setCommandType(adCmdStoredProc);
    cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Data"), adDBTimeStamp, adParamInput, 0, Inchisa));
    Tranzactie t(*l_);
    cmd.Execute(nullptr, adExecuteNoRecords);
    t.commit();
}

void TestNesalvate::cleanupTestCase()
{
    l_.reset();
    server_.reset();
}

void TestNesalvate::aSavedDocumentOutlivesItsComputer_data()
{
    QTest::addColumn<bool>("factura");
    QTest::addColumn<bool>("inchisa");
    QTest::addColumn<QString>("sfarsit");
    for (bool factura : {true, false})
        for (bool inchisa : {false, true})
            for (const QString &sfarsit : Sfarsituri)
                QTest::newRow(qPrintable(rand(factura, inchisa, sfarsit))) << factura << inchisa << sfarsit;
}

void TestNesalvate::aSavedDocumentOutlivesItsComputer()
{
    QFETCH(bool, factura);
    QFETCH(bool, inchisa);
    QFETCH(QString, sfarsit);
    const QString cheie = chei_.value(rand(factura, inchisa, sfarsit));
    QVERIFY(!cheie.isEmpty());
    const QString tabel = antet(factura);
    const QString coloana = cheieAntet(factura);
    const QString marca = factura ? QStringLiteral("Validat") : QStringLiteral("V");
    QCOMPARE(numar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(marca, tabel, coloana), {cheie}), inchisa ? 1 : 0);
    static int calculatoare = 0;
    const QString mort = QStringLiteral("MORT%1").arg(++calculatoare);
    deschideSiMori(cheie, mort);
    const int serie = numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20"));

    curata(sfarsit, cheie, mort);

    // Kept, with its number; its lock and its computer's rows gone.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabel, coloana), {cheie}), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ? OR ComputerName = ?"), {cheie, mort}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = ?"), {mort}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20")), serie);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CheiRetrase WHERE Cheie = ?"), {cheie}), 0);
    // The next document of its numbering gets another number; given up, it goes (never saved).
    const auto [raspuns, urmatoarea] = start(*l_, factura, Deschisa, Altul);
    QCOMPARE(raspuns, 0);
    QVERIFY2(urmatoarea != cheie, qPrintable(urmatoarea));
    QCOMPARE(incearca(QStringLiteral("exec RenuntaLaDocument '%1', '%2'").arg(Altul, urmatoarea)), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabel, coloana), {urmatoarea}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabel, coloana), {cheie}), 1);
}

// A header Start numbered and no save wrote goes with its computer whatever its period, and no
// mark can make a saved document look like one.
void TestNesalvate::aNeverSavedDocumentGoesAndItsMarkCannotBeForged()
{
    const int serie = numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20"));
    const auto [raspuns, cheie] = start(*l_, true, Deschisa, QStringLiteral("PC NOU"));
    QCOMPARE(raspuns, 0);
    l_->Execute(QStringLiteral("UPDATE Crashed SET Data = '2001-01-01 00:00:00' WHERE ComputerName = 'PC NOU'"));
    QCOMPARE(incearca(QStringLiteral("exec PornesteCalculatorul 'PC NOU'")), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM AnteteNesalvate WHERE Document = ?"), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20")), serie);

    // A saved, validated invoice of the closed period: no mark may be written for it, by hand
    // either, so it keeps its place.
    const QString salvata = chei_.value(rand(true, true, Sfarsituri.first()));
    for (const QString &sql : {QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) VALUES (?, 'CAP_IESIRI')"),
                               QStringLiteral("UPDATE AnteteNesalvate SET Document = ? WHERE Document IN"
                                              " (SELECT Document FROM AnteteNesalvate)")}) {
        l_->Execute(QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) VALUES ('FC 999999', 'CAP_IESIRI')"));
        QVERIFY2(incearca(sql, {salvata}).contains(QLatin1String(server::schema::MesajAntetSalvat)), qPrintable(sql));
        l_->Execute(QStringLiteral("DELETE FROM AnteteNesalvate WHERE Document = 'FC 999999'"));
    }
    QVERIFY(incearca(QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = ?"), {salvata})
                .contains(QLatin1String(server::schema::MesajPerioadaValidata)));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {salvata}), 1);
}

// An invoice never saved took an order at the reservation of its number; an order written since
// under that order's number keeps it from going back: the purge stops, naming the order.
void TestNesalvate::aPurgeNamesTheOrderItCannotPutBack()
{
    const QString pc = QStringLiteral("PC COMANDA");
    const auto [raspuns, cheie] = start(*l_, true, Deschisa, pc);
    QCOMPARE(raspuns, 0);
    const QString comanda = QStringLiteral("COMANDA 77");
    const QString scrieComanda = QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Ec, Valuta) VALUES (?, 1, '2009-12-01', 160, 'ROL')");
    l_->Execute(scrieComanda, {comanda});
    l_->Execute(QStringLiteral("INSERT INTO ComenziPreluate (Document, DocumentNou, Depozit, Data, Ec, Valuta)"
                               " SELECT Document, ?, Depozit, Data, Ec, Valuta FROM CC WHERE Document = ?"),
                {cheie, comanda});
    l_->Execute(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {comanda});
    l_->Execute(scrieComanda, {comanda});
    l_->Execute(QStringLiteral("UPDATE Crashed SET Data = '2001-01-01 00:00:00' WHERE ComputerName = ?"), {pc});

    const QString eroare = incearca(QStringLiteral("exec PornesteCalculatorul '%1'").arg(pc));
    QVERIFY2(eroare.startsWith(QStringLiteral("Documentul %1, nesalvat, al calculatorului %2 nu poate fi sters").arg(cheie, pc)),
             qPrintable(eroare));
    QVERIFY2(eroare.contains(QStringLiteral("comanda %1").arg(comanda)), qPrintable(eroare));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {cheie}), 1);

    // The order written by hand goes: the purge puts the taken one back.
    l_->Execute(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {comanda});
    QCOMPARE(incearca(QStringLiteral("exec PornesteCalculatorul '%1'").arg(pc)), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC WHERE Document = ?"), {comanda}), 1);
    l_->Execute(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {comanda});
}

// A server of the version before the marks: its new documents open (held, empty) were told by
// what they held. `maintain` marks those, and only those: the open new one still goes with its
// computer, a saved one held for change stays. Last: the server is taken back a version.
void TestNesalvate::anUpgradedServerMarksItsOpenNewDocuments()
{
    const QString pc = QStringLiteral("PC VECHI");
    const int serie = numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20"));
    const QString nou = QStringLiteral("FC %1").arg(serie + 1);
    const QString salvata = chei_.value(rand(true, false, Sfarsituri.first()));
    const QString goala = chei_.value(rand(true, false, Sfarsituri.last()));
    l_.reset();
    {
        // The shape of the earlier version: no marks, no triggers of theirs, its version number.
        server::ConexiuneFisier soc(server::caleBazaSocietate(server_->nume(), QStringLiteral("DEMO"), 2009));
        QStringList sql;
        for (const char *t : {"CAP_IESIRI", "CapDocInt", "CapDocIntE", "CapBonConsum", "CapTransF", "pNp"})
            sql << QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_nesalvat_ad").arg(QLatin1String(t));
        sql << QStringLiteral("DROP TRIGGER IF EXISTS trg_AnteteNesalvate_i") << QStringLiteral("DROP TRIGGER IF EXISTS trg_AnteteNesalvate_u")
            << QStringLiteral("DROP TABLE AnteteNesalvate");
        server::TranzactieScriere t(soc.db());
        server::executaToate(soc.db(), sql);
        server::puneVersiuneSchema(soc.db(), 19);
        t.commit();
    }
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(server_->nume()));
    // What that version's Start left of a new invoice: its header, the series moved, its lock.
    l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], IdSerie)"
                               " VALUES (?, 5, 1, '2009-12-30', '2009-12-30', 20)"),
                {nou});
    l_->Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = ? WHERE IdSerie = 20"), {serie + 1});
    l_->Execute(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, 1, 'M1', 1)"),
                {salvata});
    for (const QString &k : {nou, salvata})
        l_->Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, ?)"), {k, pc});
    l_->Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES (?, '2001-01-01 00:00:00')"), {pc});
    l_.reset();

    QCOMPARE(server::executaLinieComanda({QStringLiteral("maintain"), server_->nume()}), 0);
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(server_->nume()));
    QStringList marcate;
    for (auto rs = l_->Execute(QStringLiteral("SELECT Document FROM AnteteNesalvate ORDER BY Document")); !rs->Eof(); rs->MoveNext())
        marcate << rs->Fields(0).Value().toString();
    // The empty saved invoice no computer holds was none of them then either.
    QCOMPARE(marcate, QStringList{nou});
    QVERIFY(!marcate.contains(goala));

    QCOMPARE(incearca(QStringLiteral("exec PornesteCalculatorul '%1'").arg(pc)), QString());
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {nou}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {salvata}), 1);
    QCOMPARE(numar(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 20")), serie);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM Lockup WHERE ComputerName = ?"), {pc}), 0);
}

QTEST_GUILESS_MAIN(TestNesalvate)
#include "tst_server_nesalvate.moc"
