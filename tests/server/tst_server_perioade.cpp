// Closed periods on the server: each family of documents is closed by its own validation date
// (its depot's Clienti, Furnizori or Altele, the company's Plati, Incasari or its journal's),
// headers, lines and allocations alike, whoever writes; the marks the program sets stay free.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/linie_comanda.h"
#include "server/provisioning.h"
#include "server/proceduri.h"
#include "server/roluri.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/refuzserver.h"

#include <QtTest>

using namespace platform::db;

namespace {

const QString Inchisa = QStringLiteral("2009-03-31");
const QString Deschisa = QStringLiteral("2009-04-01");

// One family: how its header and its lines (or allocations) are written. A header statement
// binds the key and the date, a line statement the header's key and a line number.
struct Familie {
    const char *nume;
    const char *antet;        // the header table and its key column
    const char *cheie;
    const char *data;         // the header's date column
    const char *scrieAntet;
    const char *schimbaAntet; // a change of what the document is
    const char *marca;        // a mark the program sets (1, then back to 0)
    const char *linii;        // the lines' table and the column naming the header
    const char *legatura;
    const char *scrieLinie;
    const char *schimbaLinie;
    // Closes the family on Inchisa; the other families' dates, which must not count, go later.
    QList<const char *> inchide;
};

const Familie Familii[] = {
    {"client invoice", "CAP_IESIRI", "Document", "[Data Documentului]",
     "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES (?, 9, 1, ?, 'C001')",
     "UPDATE CAP_IESIRI SET [Valoare Neta] = 5", "Printat", "Linii_IESIRI", "Document",
     "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE Linii_IESIRI SET Cantitatea = 5",
     {"UPDATE Depozite SET Clienti = '2009-03-31', Furnizori = '2009-12-31' WHERE Depozit = 1",
      "UPDATE PerioadeValidate SET JV = '2009-12-31'"}},
    {"supplier invoice", "CapDocInt", "Document", "[Data Documentului]",
     "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor) VALUES (?, 59, 1, ?, 'F001')",
     "UPDATE CapDocInt SET Furnizor = 'F002'", "NC", "[Linii DocInt]", "Document",
     "INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE [Linii DocInt] SET Pret = 5",
     {"UPDATE Depozite SET Furnizori = '2009-03-31', Clienti = '2009-12-31' WHERE Depozit = 1",
      "UPDATE PerioadeValidate SET JC = '2009-12-31'"}},
    {"client currency invoice", "CapDocIntE", "Document", "[Data Documentului]",
     "INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Tip Valuta], [Curs Valutar])"
     " VALUES (?, 77, 1, ?, 'C001', 'EUR', 5)",
     "UPDATE CapDocIntE SET [Valoare Taxe] = 5", "Validat", "[Linii DocIntE]", "Document",
     "INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE [Linii DocIntE] SET ValoareTaxe = 5",
     {"UPDATE Depozite SET Clienti = '2009-03-31', Furnizori = '2009-12-31' WHERE Depozit = 1",
      "UPDATE PerioadeValidate SET JC = '2009-12-31', JV = '2009-12-31'"}},
    {"supplier currency invoice", "CapDocIntE", "Document", "[Data Documentului]",
     "INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Tip Valuta], [Curs Valutar])"
     " VALUES (?, 87, 1, ?, 'F001', 'EUR', 5)",
     "UPDATE CapDocIntE SET [Curs Valutar] = 6", "Validat", "[Linii DocIntE]", "Document",
     "INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE [Linii DocIntE] SET Cantitatea = 5",
     {"UPDATE Depozite SET Furnizori = '2009-03-31', Clienti = '2009-12-31' WHERE Depozit = 1",
      "UPDATE PerioadeValidate SET JC = '2009-12-31'"}},
    {"receipt note", "[Cap INTRARI]", "IdDocument", "[Data Intrare Gestiune]",
     "INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Documentului], [Data Intrare Gestiune])"
     " SELECT k, k, 1, d, d FROM (SELECT CAST(? AS TEXT) AS k, CAST(? AS TEXT) AS d) x",
     "UPDATE [Cap INTRARI] SET [Valoare Transport] = 5", "Printat", "[Linii Intrari]", "IdDocument",
     "INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE [Linii Intrari] SET Cantitatea = 5",
     {"UPDATE Depozite SET Furnizori = '2009-03-31', Clienti = '2009-12-31', Altele = '2009-12-31' WHERE Depozit = 1"}},
    {"consumption note", "CapBonConsum", "IdBonConsum", "Data",
     "INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES (?, ?, 1, 2, 2)",
     "UPDATE CapBonConsum SET Valoare = 5", "Printat", "LiniiBonC", "Document",
     "INSERT INTO LiniiBonC (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE LiniiBonC SET Pret = 5",
     {"UPDATE Depozite SET Altele = '2009-03-31', Clienti = '2009-12-31', Furnizori = '2009-12-31' WHERE Depozit = 1"}},
    // By its source depot; the receiving depot's date does not close it.
    {"transfer", "CapTransF", "IdTransfer", "Data",
     "INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit) VALUES (?, ?, 1, 4, 2)",
     "UPDATE CapTransF SET CatreDepozit = 2, Valoare = 5", "Printat", "LiniiTransfer", "Document",
     "INSERT INTO LiniiTransfer (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, ?, 'P1', 1)",
     "UPDATE LiniiTransfer SET Cantitatea = 5",
     {"UPDATE Depozite SET Altele = '2009-03-31', Clienti = '2009-12-31' WHERE Depozit = 1",
      "UPDATE Depozite SET Altele = '2009-12-31' WHERE Depozit = 2"}},
    // Dated the day after the earliest of its depot's three dates.
    {"stock-taking", "CapInventar", "IdInventar", "[Data Inventar]",
     "INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit) VALUES (?, ?, 1)",
     "UPDATE CapInventar SET [Total Stoc] = 5", "Printat", "LiniiInv", "Document",
     "INSERT INTO LiniiInv (Document, Crt, [Cod Produs], Diferente) VALUES (?, ?, 'P1', 1)",
     "UPDATE LiniiInv SET Diferente = 5",
     {"UPDATE Depozite SET Altele = '2009-12-31', Clienti = '2009-12-31', Furnizori = '2009-03-31' WHERE Depozit = 1"}},
    {"production note", "pNp", "Id", "Data",
     "INSERT INTO pNp (Id, Data, Cod, Dep, Cantitate) VALUES (?, ?, 'P2', 1, 1)",
     "UPDATE pNp SET Cantitate = 5", "V", "pNpL", "Id",
     "INSERT INTO pNpL (Id, Crt, Tip, Cod, Cantitate) VALUES (?, ?, 'P', 'P3', 1)",
     "UPDATE pNpL SET Cantitate = 5",
     {"UPDATE Depozite SET Altele = '2009-03-31', Clienti = '2009-12-31', Furnizori = '2009-12-31' WHERE Depozit = 1"}},
    {"payment and its allocations", "CapPlati", "Document", "DataDoc",
     "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
     " SELECT k, k, d, 101, 'F001', 'ROL', 1 FROM (SELECT CAST(? AS TEXT) AS k, CAST(? AS TEXT) AS d) x",
     "UPDATE CapPlati SET Valoare = 5", "Contat", "PlatiDefalcate", "NrDocumentPlata",
     "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV) VALUES ('F001', ?, 'FF 9', ?, 'ROL')",
     "UPDATE PlatiDefalcate SET Suma = 5",
     {"UPDATE PerioadeValidate SET Plati = '2009-03-31', Incasari = '2009-12-31', JC = '2009-12-31'",
      "UPDATE Depozite SET Furnizori = '2009-12-31'"}},
    {"receipt and its allocations", "CapIncasari", "Document", "DataDoc",
     "INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
     " SELECT k, k, d, 111, 'C001', 'ROL', 1 FROM (SELECT CAST(? AS TEXT) AS k, CAST(? AS TEXT) AS d) x",
     "UPDATE CapIncasari SET Tert = 'C002'", "Contat", "IncasariDefalcate", "NrDocumentIncasare",
     "INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, NrDocumentIncasat, Suma, TipV)"
     " VALUES ('C001', ?, 'FC 9', ?, 'ROL')",
     "UPDATE IncasariDefalcate SET DataF = '2009-03-01'",
     {"UPDATE PerioadeValidate SET Incasari = '2009-03-31', Plati = '2009-12-31', JV = '2009-12-31'",
      "UPDATE Depozite SET Clienti = '2009-12-31'"}},
    {"note of JC", "zConta_CapInregistrari", "IdDocument", "DataDocument",
     "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs) VALUES (?, 'JC', ?, 1)",
     "UPDATE zConta_CapInregistrari SET ExplicatieDoc = 'x'", "Validat", "zContaLinii_I", "Document",
     "INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit) VALUES (?, ?, '401', 1)",
     "UPDATE zContaLinii_I SET Debit = 5",
     {"UPDATE PerioadeValidate SET JC = '2009-03-31', JV = '2009-12-31', OD = '2009-12-31'",
      "UPDATE Depozite SET Furnizori = '2009-12-31'"}},
    {"note of JV", "zConta_CapInregistrari", "IdDocument", "DataDocument",
     "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs) VALUES (?, 'jv', ?, 1)",
     "UPDATE zConta_CapInregistrari SET NumarDocument = '7'", "Validat", "zContaLinii_I", "Document",
     "INSERT INTO zContaLinii_I (Document, Crt, Cont, Credit) VALUES (?, ?, '707', 1)",
     "UPDATE zContaLinii_I SET Cont = '708'",
     {"UPDATE PerioadeValidate SET JV = '2009-03-31', JC = '2009-12-31', OD = '2009-12-31'",
      "UPDATE Depozite SET Clienti = '2009-12-31'"}},
    {"note of OD", "zConta_CapInregistrari", "IdDocument", "DataDocument",
     "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs) VALUES (?, 'OD', ?, 1)",
     "UPDATE zConta_CapInregistrari SET RataCurs = 2", "Validat", "zContaLinii_I", "Document",
     "INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit) VALUES (?, ?, '471', 1)",
     "UPDATE zContaLinii_I SET Credit = 5",
     {"UPDATE PerioadeValidate SET OD = '2009-03-31', JC = '2009-12-31', JV = '2009-12-31'"}},
};

const Familie &familie(const char *nume)
{
    for (const Familie &f : Familii)
        if (qstrcmp(f.nume, nume) == 0)
            return f;
    Q_UNREACHABLE();
}

// A row that belongs to a document of a family (its header written by the family's statement),
// or is dated itself (no family: `inchide` closes it). `scrie` binds the document's key and
// its date; `pregateste`, run for each document before the row, too.
struct Atasat {
    const char *nume;
    const char *familie;
    const char *tabel;
    const char *legatura;   // the column naming the document
    const char *scrie;
    const char *schimba;
    const char *pregateste;
    QList<const char *> inchide;
};

const Atasat Atasate[] = {
    {"text line of a client invoice", "client invoice", "[Linii_Text]", "Document",
     "INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, 90, ?)", "UPDATE [Linii_Text] SET [Text] = 'x'", nullptr, {}},
    {"text line of a transfer", "transfer", "[Linii_Text]", "Document",
     "INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, 90, ?)", "UPDATE [Linii_Text] SET Crt = 91", nullptr, {}},
    {"cost centres of a supplier invoice", "supplier invoice", "yC3", "Document",
     "INSERT INTO yC3 (Document, Data, Ec) VALUES (?, ?, 59)", "UPDATE yC3 SET Cod = 'CC2'", nullptr, {}},
    {"cost-centre amount of a production note", "production note", "YCR", "Document",
     "INSERT INTO YCR (Document, CrtD, Crt, CodC, Valoare) VALUES (?, 1, 1, ?, 5)", "UPDATE YCR SET Valoare = 7",
     "INSERT INTO yC3 (Document, Data, Ec) VALUES (?, ?, 90)", {}},
    {"delivery note of an invoice", "client invoice", "RelatedF", "DocT",
     "INSERT INTO RelatedF (DocT, DocP) VALUES (?, 'AVZ ' || CAST(? AS TEXT))", "UPDATE RelatedF SET DocP = 'AVZ 0'", nullptr, {}},
    {"allocation of a currency invoice", "client currency invoice", "IncasariDefalcate", "NrDocumentIncasare",
     "INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI, NrDocumentIncasat, Suma, TipV)"
     " VALUES ('C001', ?, ?, 'FC 9', 1, 'ROL')",
     "UPDATE IncasariDefalcate SET Suma = 2", nullptr, {}},
    {"allocation of a supplier document", "supplier invoice", "PlatiDefalcate", "NrDocumentPlata",
     "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, DataP, NrDocumentPlatit, Suma, TipV)"
     " VALUES ('F001', ?, ?, 'FF 9', 1, 'ROL')",
     "UPDATE PlatiDefalcate SET NrDocumentPlatit = 'FF 8'", nullptr, {}},
    {"other payment", nullptr, "CapApi", "Document",
     "INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC) SELECT k, k, d, 102"
     " FROM (SELECT CAST(? AS TEXT) AS k, CAST(? AS TEXT) AS d) x",
     "UPDATE CapApi SET Tert = 'Posta'", nullptr,
     {"UPDATE PerioadeValidate SET Plati = '2009-03-31', Incasari = '2009-12-31'"}},
    {"other receipt", nullptr, "CapApi", "Document",
     "INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC) SELECT k, k, d, 112"
     " FROM (SELECT CAST(? AS TEXT) AS k, CAST(? AS TEXT) AS d) x",
     "UPDATE CapApi SET Valoare = 5", nullptr,
     {"UPDATE PerioadeValidate SET Incasari = '2009-03-31', Plati = '2009-12-31'"}},
    {"client balance correction", nullptr, "LiniiCorectii", "Document",
     "INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], Valoare, EC) VALUES (?, 1, ?, 'C001', 5, 200)",
     "UPDATE LiniiCorectii SET DenumireTert = 'x'", nullptr,
     {"UPDATE PerioadeValidate SET Incasari = '2009-03-31', Plati = '2009-12-31'"}},
    {"supplier balance correction", nullptr, "LiniiCorectii", "Document",
     "INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], Valoare, EC) VALUES (?, 1, ?, 'F001', 5, 203)",
     "UPDATE LiniiCorectii SET Valoare = 6", nullptr,
     {"UPDATE PerioadeValidate SET Plati = '2009-03-31', Incasari = '2009-12-31'"}},
};

const Atasat &atasat(const char *nume)
{
    for (const Atasat &a : Atasate)
        if (qstrcmp(a.nume, nume) == 0)
            return a;
    Q_UNREACHABLE();
}

// Payments, receipts and notes are kept as their screens keep them: by the validation's mark.
// One the validation left unmarked is still deleted whatever its date (its new date, when it is
// saved again, must be open).
bool stearsaNemarcata(const Familie &f)
{
    return QLatin1String(f.antet) == QLatin1String("CapPlati") || QLatin1String(f.antet) == QLatin1String("CapIncasari") ||
           QLatin1String(f.antet) == QLatin1String("zConta_CapInregistrari");
}

QString conexiune(const QString &folder)
{
    return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder);
}

// The program's "validare", as its window runs it: the procedure Validare in a transaction.
void valideaza(Legatura &l, const QDate &pana)
{
    Tranzactie t(l);
    Comanda cmd(&l);
    cmd.setCommandText(QStringLiteral("Validare"));
    cmd.setCommandType(adCmdStoredProc);
    cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Data"), adDBTimeStamp, adParamInput, 0, pana));
    cmd.Execute(nullptr, adExecuteNoRecords);
    t.commit();
}

}  // namespace

class TestPerioade : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void eachFamilyByItsOwnDate_data();
    void eachFamilyByItsOwnDate();
    void aValidatedPaymentRewritesItsAllocations();
    void paymentsReceiptsAndNotesAsTheirScreensKeepThem_data();
    void paymentsReceiptsAndNotesAsTheirScreensKeepThem();
    void validateClosesAPeriodAsValidareDoes();
    void aReceiptNoteTakesItsEntryDateOnce();
    void aClientInvoiceIsNumberedOnADepotNeverValidated();
    void whatHangsOnAClosedDocumentIsKept_data();
    void whatHangsOnAClosedDocumentIsKept();
    void aClosedHeaderKeepsAllButItsMarks_data();
    void aClosedHeaderKeepsAllButItsMarks();
    void onlyTheOwnerReopensAPeriod();
    void theOfficeMarksNoForecast_data();
    void theOfficeMarksNoForecast();
    void validareClosesTheCompanysPeriodsToo();
    void whatHangsOnAMarkedDocumentIsKept_data();
    void whatHangsOnAMarkedDocumentIsKept();
    void aNewDocumentIsNoneOfAClosedPeriod_data();
    void aNewDocumentIsNoneOfAClosedPeriod();

private:
    // What the server answers: empty when the statement is taken, else its error.
    QString incearca(const QString &sql, const QVariantList &valori = {}) { return fixtures::raspunsServer(*l_, sql, valori); }
    // Whether it was taken; a refusal must be the closed period's.
    bool luat(const QString &sql, const QVariantList &valori = {})
    {
        const QString raspuns = incearca(sql, valori);
        if (!raspuns.isEmpty() && !raspuns.contains(QLatin1String(server::schema::MesajPerioadaValidata)))
            qWarning("%s: %s", qPrintable(sql), qPrintable(raspuns));
        return raspuns.isEmpty();
    }
    std::pair<int, QString> start(int operatie, int ec, const QString &transferat, const QDate &data);
    // The company's five dates, in the catalogue and in the company-year, "|"-joined.
    QString dateSocietate()
    {
        QStringList date;
        for (const QString &sql : {QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM AdmTessel.Societati WHERE ID = %1")
                                       .arg(server_->IdSocietate),
                                   QStringLiteral("SELECT Plati, Incasari, JC, JV, OD FROM PerioadeValidate")}) {
            auto rs = l_->Execute(sql);
            QStringList rand;
            for (int i = 0; i < 5; ++i)
                rand << rs->Fields(i).Value().toString().left(10);
            date << rand.join(QLatin1Char(' '));
        }
        return date.join(QLatin1Char('|'));
    }

    // A connection as the office's role, a client role as grant-role makes it (made once, on
    // PostgreSQL only).
    std::unique_ptr<Legatura> birou();

    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
    QString rolBirou_;
};

void TestPerioade::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestPerioade::cleanupTestCase()
{
    if (rolBirou_.isEmpty())
        return;
    fixtures::executaPeServerPostgres(QStringLiteral("DROP OWNED BY %1").arg(rolBirou_), server_->dir().section(QLatin1Char('/'), -1));
    fixtures::executaPeServerPostgres(QStringLiteral("DROP ROLE %1").arg(rolBirou_));
}

std::unique_ptr<Legatura> TestPerioade::birou()
{
    if (rolBirou_.isEmpty()) {
        rolBirou_ = QStringLiteral("velmora_t_birou_%1").arg(QCoreApplication::applicationPid());
        fixtures::executaPeServerPostgres(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rolBirou_));
        server::acordaRolClient(server_->dir(), rolBirou_);
    }
    auto l = std::make_unique<Legatura>();
    l->Open(QStringLiteral("Data Source=%1?options=-c%20role%3D%2;Initial Catalog=ALFA_2009").arg(server_->dir(), rolBirou_));
    return l;
}

// Every period open again, then no document left of any family.
void TestPerioade::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(conexiune(server_->dir()));
    for (const char *sql :
         {"UPDATE Depozite SET Clienti = NULL, Furnizori = NULL, Altele = NULL",
          "UPDATE PerioadeValidate SET Plati = NULL, Incasari = NULL, JC = NULL, JV = NULL, OD = NULL", "UPDATE an SET camp = 0",
          "UPDATE CapPlati SET Validat = 0", "UPDATE CapIncasari SET Validat = 0",
          "UPDATE zConta_CapInregistrari SET Validat = 0", "UPDATE CapApi SET Validat = 0", "UPDATE LiniiCorectii SET Validat = 0", "UPDATE pNp SET V = 0", "DELETE FROM CapApi",
          "DELETE FROM LiniiCorectii", "DELETE FROM Lockup", "DELETE FROM RelatedF", "DELETE FROM SeriiDocumente",
          "INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
          " VALUES (2, 'Bon', 'Bon Consum', 2), (4, 'Transfer', 'Bon Consum', 4) ON CONFLICT DO NOTHING"})
        l_->Execute(QString::fromLatin1(sql));
    for (const Familie &f : Familii)
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(f.antet)));
}

void TestPerioade::eachFamilyByItsOwnDate_data()
{
    QTest::addColumn<int>("family");
    for (int i = 0; i < int(std::size(Familii)); ++i)
        QTest::newRow(Familii[i].nume) << i;
}

// A document dated on the closed day is refused in every way, its lines and allocations too
// (but for the delete of an unmarked payment, receipt or note); the next day's changes freely;
// a mark is free on both; no document moves into the period.
void TestPerioade::eachFamilyByItsOwnDate()
{
    QFETCH(int, family);
    const Familie &f = Familii[family];
    const QString antet = QLatin1String(f.antet);
    const QString cheie = QLatin1String(f.cheie);
    const QString linii = QLatin1String(f.linii);
    const QString legatura = QLatin1String(f.legatura);
    const auto unde = [](const char *sql, const char *coloana) {
        return QStringLiteral("%1 WHERE %2 = ?").arg(QLatin1String(sql), QLatin1String(coloana));
    };
    for (const QString &data : {Inchisa, Deschisa}) {
        const QString document = QStringLiteral("D %1").arg(data);
        l_->Execute(QLatin1String(f.scrieAntet), {document, data});
        l_->Execute(QLatin1String(f.scrieLinie), {document, 1});
    }
    for (const char *sql : f.inchide)
        l_->Execute(QLatin1String(sql));

    for (const QString &data : {Inchisa, Deschisa}) {
        const bool deschis = data == Deschisa;
        const QString document = QStringLiteral("D %1").arg(data);
        QCOMPARE(luat(QLatin1String(f.scrieAntet), {QStringLiteral("N %1").arg(data), data}), deschis);
        QCOMPARE(luat(unde(f.schimbaAntet, f.cheie), {document}), deschis);
        QCOMPARE(luat(QLatin1String(f.scrieLinie), {document, 2}), deschis);
        QCOMPARE(luat(unde(f.schimbaLinie, f.legatura), {document}), deschis);
        QCOMPARE(luat(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(linii, legatura), {document}), deschis);
        for (const int marca : {1, 0})
            QVERIFY(luat(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = ?").arg(antet, QLatin1String(f.marca)).arg(marca).arg(cheie),
                         {document}));
        if (deschis)
            QVERIFY(!luat(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(antet, QLatin1String(f.data), cheie),
                          {Inchisa, document}));
        QCOMPARE(luat(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(antet, cheie), {document}),
                 deschis || stearsaNemarcata(f));
    }
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM %1").arg(antet))->Fields(0).Value().toInt(),
             stearsaNemarcata(f) ? 1 : 2);
}

// A validated payment keeps its header while its save writes its allocations again (the delete
// under an.camp = 1, then the inserts); a changed allocation or a validated receipt's new one is
// still refused, a row written back unchanged is not.
void TestPerioade::aValidatedPaymentRewritesItsAllocations()
{
    for (const char *sql :
         {"INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar, Validat)"
          " VALUES ('PLATA 1', 'OP 1', '2009-03-31', 101, 'F001', 'ROL', 1, 1)",
          "INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar, Validat)"
          " VALUES ('INCASARE 1', 'CH 1', '2009-03-31', 111, 'C001', 'ROL', 1, 1)",
          "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
          " VALUES ('F001', 'PLATA 1', 'FF 1', 10, 'ROL')",
          "UPDATE PerioadeValidate SET Plati = '2009-03-31', Incasari = '2009-03-31'"})
        l_->Execute(QLatin1String(sql));
    QVERIFY(!luat(QStringLiteral("UPDATE CapPlati SET Valoare = 5 WHERE Document = 'PLATA 1'")));
    QVERIFY(!luat(QStringLiteral("UPDATE PlatiDefalcate SET Suma = 5 WHERE NrDocumentPlata = 'PLATA 1'")));
    // The exchange differences' recomputation writes the rows back as they are.
    QVERIFY(luat(QStringLiteral("UPDATE PlatiDefalcate SET Suma = Suma WHERE NrDocumentPlata = 'PLATA 1'")));
    l_->Execute(QStringLiteral("UPDATE an SET camp = 1"));
    QVERIFY(luat(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'PLATA 1'")));
    l_->Execute(QStringLiteral("UPDATE an SET camp = 0"));
    QVERIFY(luat(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                                " VALUES ('F001', 'PLATA 1', 'FF 2', 7, 'ROL')")));
    QVERIFY(!luat(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, NrDocumentIncasat, Suma, TipV)"
                                 " VALUES ('C001', 'INCASARE 1', 'FC 1', 7, 'ROL')")));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT NrDocumentPlatit FROM PlatiDefalcate"))->Fields(0).Value().toString(),
             QStringLiteral("FF 2"));
}

void TestPerioade::paymentsReceiptsAndNotesAsTheirScreensKeepThem_data()
{
    QTest::addColumn<QString>("document");   // its columns' values, closed on 31 March
    QTest::addColumn<QString>("schimbare");
    QTest::addColumn<bool>("luata");
    const QString plata = QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar,"
                                         " Validat) VALUES ('D', 'OP 1', '2009-03-31', %1, 'F001', 'ROL', 1, %2)");
    const QString incasare = QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta,"
                                            " CursValutar, Validat) VALUES ('D', 'CH 1', '2009-03-31', %1, 'C001', 'ROL', 1, %2)");
    const QString nota = QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs, Validat)"
                                        " VALUES ('D', 'JC', '2009-03-31', 1, %1)");
    const QString transfer = QStringLiteral("UPDATE CapPlati SET DataDoc = '2009-04-01', EC = 102 WHERE Document = 'D'");
    // A forecast planned before the money moved is transferred on an open day, marked or not.
    QTest::newRow("payment forecast to the next day") << plata.arg(107).arg(0) << transfer << true;
    QTest::newRow("marked payment forecast to the next day") << plata.arg(107).arg(1) << transfer << true;
    QTest::newRow("marked receipt forecast to the next day")
        << incasare.arg(117).arg(1) << "UPDATE CapIncasari SET DataDoc = '2009-04-01', EC = 112 WHERE Document = 'D'" << true;
    QTest::newRow("forecast on the closed day itself")
        << plata.arg(107).arg(1) << "UPDATE CapPlati SET EC = 102 WHERE Document = 'D'" << false;
    QTest::newRow("forecast to another instrument")
        << plata.arg(107).arg(1) << "UPDATE CapPlati SET DataDoc = '2009-04-01', EC = 101 WHERE Document = 'D'" << false;
    QTest::newRow("forecast transferred with another amount")
        << plata.arg(107).arg(1) << "UPDATE CapPlati SET DataDoc = '2009-04-01', EC = 102, Valoare = 5 WHERE Document = 'D'"
        << false;
    // A marked document is shown, never changed nor deleted; an unmarked one is saved again with
    // an open date or deleted, as its screen lets it.
    QTest::newRow("marked payment to an open day")
        << plata.arg(102).arg(1) << "UPDATE CapPlati SET DataDoc = '2009-04-01' WHERE Document = 'D'" << false;
    QTest::newRow("unmarked payment saved with an open day")
        << plata.arg(102).arg(0) << "UPDATE CapPlati SET DataDoc = '2009-04-01', Valoare = 5 WHERE Document = 'D'" << true;
    QTest::newRow("unmarked payment deleted") << plata.arg(102).arg(0) << "DELETE FROM CapPlati WHERE Document = 'D'" << true;
    QTest::newRow("marked payment deleted") << plata.arg(102).arg(1) << "DELETE FROM CapPlati WHERE Document = 'D'" << false;
    // Every column of a marked one is kept, its marks aside.
    QTest::newRow("marked payment's partner name, bank and agent")
        << plata.arg(102).arg(1) << "UPDATE CapPlati SET DenumireTert = 'x', Banca = 2, Agent = 3 WHERE Document = 'D'"
        << false;
    QTest::newRow("marked forecast's planned day and initial value")
        << plata.arg(107).arg(1) << "UPDATE CapPlati SET DataPreviziune = '2009-05-01', ValIni = 9 WHERE Document = 'D'"
        << false;
    QTest::newRow("marked forecast transferred with another partner name")
        << plata.arg(107).arg(1) << "UPDATE CapPlati SET DataDoc = '2009-04-01', EC = 102, DenumireTert = 'x' WHERE Document = 'D'"
        << false;
    QTest::newRow("marked payment taken into the accounts")
        << plata.arg(102).arg(1) << "UPDATE CapPlati SET Contat = 1 WHERE Document = 'D'" << true;
    QTest::newRow("marked receipt to an open day")
        << incasare.arg(112).arg(1) << "UPDATE CapIncasari SET DataDoc = '2009-04-01' WHERE Document = 'D'" << false;
    QTest::newRow("marked receipt's partner name")
        << incasare.arg(112).arg(1) << "UPDATE CapIncasari SET DenumireTert = 'x' WHERE Document = 'D'" << false;
    QTest::newRow("unmarked receipt's partner name, the day still closed")
        << incasare.arg(112).arg(0) << "UPDATE CapIncasari SET DenumireTert = 'x' WHERE Document = 'D'" << false;
    QTest::newRow("unmarked receipt saved with an open day")
        << incasare.arg(112).arg(0) << "UPDATE CapIncasari SET DataDoc = '2009-04-01', Tert = 'C002' WHERE Document = 'D'"
        << true;
    QTest::newRow("unmarked note saved again") << nota.arg(0) << "DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'D'"
                                               << true;
    QTest::newRow("unmarked note to an open day")
        << nota.arg(0) << "UPDATE zConta_CapInregistrari SET DataDocument = '2009-04-01' WHERE IdDocument = 'D'" << true;
    QTest::newRow("marked note deleted") << nota.arg(1) << "DELETE FROM zConta_CapInregistrari WHERE IdDocument = 'D'"
                                         << false;
    QTest::newRow("marked note to an open day")
        << nota.arg(1) << "UPDATE zConta_CapInregistrari SET DataDocument = '2009-04-01' WHERE IdDocument = 'D'" << false;
}

// The treasury's and the journals' screens keep a stored document by its validated mark and
// check only the date it is saved with; the server refuses what they refuse, no more.
void TestPerioade::paymentsReceiptsAndNotesAsTheirScreensKeepThem()
{
    QFETCH(QString, document);
    QFETCH(QString, schimbare);
    QFETCH(bool, luata);
    l_->Execute(document);
    l_->Execute(QStringLiteral("UPDATE PerioadeValidate SET Plati = '2009-03-31', Incasari = '2009-03-31', JC = '2009-03-31'"));
    const QString raspuns = incearca(schimbare);
    QVERIFY2(raspuns.isEmpty() == luata, qPrintable(raspuns));
}

// velmora-server's validate closes one period as "validare" closes them all: a depot's date
// moves forward only, and the period's documents up to it are marked, those of other depots,
// other periods and later days left as they were, and forecasts (a plan, not yet a payment).
void TestPerioade::validateClosesAPeriodAsValidareDoes()
{
    for (const char *sql :
         {"INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES ('FC 1', 9, 1, '2009-03-31', 'C001'),"
          " ('FC 2', 9, 2, '2009-03-31', 'C001'), ('FC 3', 9, 1, '2009-04-01', 'C001'), ('FA 1', 59, 1, '2009-03-31', 'F001')",
          "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar) VALUES"
          " ('PLATA 1', 'OP 1', '2009-03-31', 102, 'F001', 'ROL', 1), ('PLATA 2', 'OP 2', '2009-04-01', 102, 'F001', 'ROL', 1),"
          " ('PLATA 3', 'OP 3', '2009-03-31', 107, 'F001', 'ROL', 1)",
          "INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar) VALUES"
          " ('INCASARE 1', 'CH 1', '2009-03-31', 112, 'C001', 'ROL', 1)",
          "INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs) VALUES ('NOTA 1', 'JC', '2009-03-31', 1)"})
        l_->Execute(QLatin1String(sql));
    const QString dir = server_->dir();
    const QString id = QString::number(server_->IdSocietate);
    const auto valideaza = [&](QStringList argumente) {
        return server::executaLinieComanda(QStringList{QStringLiteral("validate"), dir, id} + argumente);
    };
    const auto marcate = [&](const QString &tabel, const QString &cheie) {
        QStringList chei;
        for (auto rs = l_->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE Validat <> 0 ORDER BY %1").arg(cheie, tabel));
             !rs->Eof(); rs->MoveNext())
            chei << rs->Fields(0).Value().toString();
        return chei;
    };
    const auto dataDepozit = [&](const QString &coloana, int depozit) {
        return l_->Execute(QStringLiteral("SELECT %1 FROM Depozite WHERE Depozit = ?").arg(coloana), {depozit})
            ->Fields(0).Value().toString().left(10);
    };

    QCOMPARE(valideaza({"Clienti", "2009-03-31", "1"}), 0);
    QCOMPARE(dataDepozit(QStringLiteral("Clienti"), 1), QStringLiteral("2009-03-31"));
    QCOMPARE(dataDepozit(QStringLiteral("Clienti"), 2), QString());
    QCOMPARE(dataDepozit(QStringLiteral("Furnizori"), 1), QString());
    QCOMPARE(marcate(QStringLiteral("CAP_IESIRI"), QStringLiteral("Document")), QStringList{"FC 1"});
    QVERIFY(!luat(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
                                 " VALUES ('FC 4', 9, 1, '2009-03-31', 'C001')")));
    // A period once closed stays closed.
    QCOMPARE(valideaza({"Clienti", "2009-03-01", "1"}), 0);
    QCOMPARE(dataDepozit(QStringLiteral("Clienti"), 1), QStringLiteral("2009-03-31"));

    QCOMPARE(valideaza({"Plati", "2009-03-31"}), 0);
    QCOMPARE(marcate(QStringLiteral("CapPlati"), QStringLiteral("Document")), QStringList{"PLATA 1"});
    QCOMPARE(marcate(QStringLiteral("CapIncasari"), QStringLiteral("Document")), QStringList{});
    QCOMPARE(marcate(QStringLiteral("zConta_CapInregistrari"), QStringLiteral("IdDocument")), QStringList{});
    QCOMPARE(valideaza({"JC", "2009-03-31"}), 0);
    QCOMPARE(marcate(QStringLiteral("zConta_CapInregistrari"), QStringLiteral("IdDocument")), QStringList{"NOTA 1"});

    // A depot's period names its depot, an existing one; a company's names none.
    QCOMPARE(valideaza({"Furnizori", "2009-03-31"}), 1);
    QCOMPARE(valideaza({"Furnizori", "2009-03-31", "99"}), 1);
    QCOMPARE(valideaza({"Incasari", "2009-03-31", "1"}), 1);
    QCOMPARE(marcate(QStringLiteral("CapIncasari"), QStringLiteral("Document")), QStringList{});
    QCOMPARE(dataDepozit(QStringLiteral("Furnizori"), 1), QString());
}

// A receipt note takes its entry date on its screen once, after the supplier document wrote it
// with that document's date, within that date's month and not before it: a validation between
// the two leaves that first choice free. A closed date chosen before, or a move to another
// month, stays refused, so a closed note cannot be moved out of its period to be changed.
void TestPerioade::aReceiptNoteTakesItsEntryDateOnce()
{
    const QString nota = QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Documentului],"
                                        " [Data Intrare Gestiune]) VALUES (?, ?, 1, '2009-03-10', ?)");
    for (const auto &[cheie, intrare] : {std::pair{"NIR 1", "2009-03-10"}, {"NIR 2", "2009-03-12"}, {"NIR 3", "2009-03-10"}})
        l_->Execute(nota, {QLatin1String(cheie), QLatin1String(cheie), QLatin1String(intrare)});
    l_->Execute(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES ('NIR 2', 1, 'P1', 1)"));
    l_->Execute(QStringLiteral("UPDATE Depozite SET Furnizori = '2009-03-15' WHERE Depozit = 1"));
    const QString muta = QStringLiteral("UPDATE [Cap INTRARI] SET [Data Intrare Gestiune] = ? WHERE IdDocument = ?");
    QVERIFY(!luat(muta, {QStringLiteral("2009-03-15"), QStringLiteral("NIR 1")}));   // still closed
    QVERIFY(luat(muta, {QStringLiteral("2009-03-16"), QStringLiteral("NIR 1")}));    // the first choice
    QVERIFY(!luat(muta, {QStringLiteral("2009-03-20"), QStringLiteral("NIR 2")}));   // chosen before
    QVERIFY(!luat(QStringLiteral("DELETE FROM [Linii Intrari] WHERE IdDocument = 'NIR 2'")));
    QVERIFY(!luat(muta, {QStringLiteral("2009-04-20"), QStringLiteral("NIR 3")}));   // another month
}

// Start as the trade editor's IncepeDocument sends it, on series 13 of depot 1.
std::pair<int, QString> TestPerioade::start(int operatie, int ec, const QString &transferat, const QDate &data)
{
    Comanda cmd(l_.get());
    cmd.setCommandText(QStringLiteral("Start"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    const QVariantList valori{QStringLiteral("PC1"), QString(), 1, operatie, ec, 13, data, data.addDays(30), 1,
                              QStringLiteral("Ion Pop"), QStringLiteral("C001"), QStringLiteral("Client"), 1000.0, 0.0,
                              QString(), 0.0, transferat, 0, QString(), 0, QString(), QString()};
    const struct {
        const char *nume;
        int tip;
        int marime;
    } parametri[] = {{"Name", adVarWChar, 50},          {"Document", adVarWChar, 50},
                     {"Dep", adInteger, 0},             {"Operatiune", adInteger, 0},
                     {"ec", adUnsignedTinyInt, 0},      {"IdTop", adInteger, 0},
                     {"DataDoc", adDBTimeStamp, 0},     {"DataPlatii", adDBTimeStamp, 0},
                     {"Agent", adInteger, 0},           {"DenumireAgent", adVarWChar, 50},
                     {"Client", adVarWChar, 12},        {"DenumireClient", adVarWChar, 50},
                     {"DebitMaxim", adDouble, 0},       {"SoldTotal", adDouble, 0},
                     {"TipV", adVarWChar, 50},          {"CursV", adDouble, 0},
                     {"DocTransferat", adVarWChar, 50}, {"TipBon", adInteger, 0},
                     {"DescriereDepozit", adVarWChar, 50}, {"CatreDep", adInteger, 0},
                     {"DesDepozit", adVarWChar, 50},    {"Primitor", adVarWChar, 50}};
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    for (int i = 0; i < int(std::size(parametri)); ++i)
        p.Append(cmd.CreateParameter(QLatin1String(parametri[i].nume), parametri[i].tip, adParamInput, parametri[i].marime,
                                     valori.at(i)));
    p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    cmd.Execute();
    return {p.Item(0).Value().toInt(), p.Item(p.Count() - 1).Value().toString().trimmed()};
}

// The journal of client invoices closed to 31 March does not close depot 1, never validated:
// an invoice of 5 March is numbered and saved, and a delivery note of 1 March is invoiced. Once
// the depot's client documents are closed to 2 March, the note still takes its "invoiced" class,
// though not a change of what it is.
void TestPerioade::aClientInvoiceIsNumberedOnADepotNeverValidated()
{
    for (const char *sql :
         {"INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc, DataDoc, TipHartie)"
          " VALUES (13, 'D', 'FD', 'F', 1, 100, 7, '2009-03-01', 'A4')",
          "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES ('AVZ 1', 5, 1, '2009-03-01', 'C001')",
          "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES ('AVZ 1', 1, 'P1', 1)",
          "UPDATE PerioadeValidate SET JV = '2009-03-31'"})
        l_->Execute(QLatin1String(sql));

    const auto [raspuns, factura] = start(0, 9, QString(), QDate(2009, 3, 5));
    QCOMPARE(raspuns, 0);
    QCOMPARE(factura, QStringLiteral("FD 8"));
    QVERIFY(luat(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, 1, 'P1', 2)"),
                 {factura}));
    QVERIFY(luat(QStringLiteral("UPDATE CAP_IESIRI SET [Valoare Neta] = 20 WHERE Document = ?"), {factura}));

    l_->Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-03-02' WHERE Depozit = 1"));
    const auto [dinAviz, cheie] = start(1, 11, QStringLiteral("AVZ 1"), QDate(2009, 3, 5));
    QCOMPARE(dinAviz, 0);
    QCOMPARE(cheie, QStringLiteral("FD 9"));
    QVERIFY(luat(QStringLiteral("UPDATE CAP_IESIRI SET EC = 7 WHERE Document = 'AVZ 1'")));
    QVERIFY(luat(QStringLiteral("INSERT INTO RelatedF (DocP, DocT) VALUES ('AVZ 1', ?)"), {cheie}));
    QVERIFY(!luat(QStringLiteral("UPDATE CAP_IESIRI SET EC = 9 WHERE Document = 'AVZ 1'")));
    QVERIFY(!luat(QStringLiteral("UPDATE Linii_IESIRI SET Cantitatea = 3 WHERE Document = 'AVZ 1'")));
}

void TestPerioade::whatHangsOnAClosedDocumentIsKept_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Atasate)); ++i)
        QTest::newRow(Atasate[i].nume) << i;
}

// A row that belongs to a document dated on the closed day, or is itself dated on it, cannot be
// changed or deleted, nor can such a document get a new one; the next day's can.
void TestPerioade::whatHangsOnAClosedDocumentIsKept()
{
    QFETCH(int, row);
    const Atasat &a = Atasate[row];
    const Familie *f = a.familie ? &familie(a.familie) : nullptr;
    const auto document = [](const char *fel, const QString &data) { return QStringLiteral("%1 %2").arg(QLatin1String(fel), data); };
    for (const QString &data : {Inchisa, Deschisa}) {
        // D has the row already; N gets it once the period is closed.
        for (const char *fel : {"D", "N"}) {
            if (f)
                l_->Execute(QLatin1String(f->scrieAntet), {document(fel, data), data});
            if (a.pregateste)
                l_->Execute(QLatin1String(a.pregateste), {document(fel, data), data});
        }
        l_->Execute(QLatin1String(a.scrie), {document("D", data), data});
    }
    for (const char *sql : f ? f->inchide : a.inchide)
        l_->Execute(QLatin1String(sql));

    const QString unde = QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(a.legatura));
    for (const QString &data : {Inchisa, Deschisa}) {
        const bool deschis = data == Deschisa;
        QCOMPARE(luat(QLatin1String(a.schimba) + unde, {document("D", data)}), deschis);
        QCOMPARE(luat(QStringLiteral("DELETE FROM %1").arg(QLatin1String(a.tabel)) + unde, {document("D", data)}), deschis);
        QCOMPARE(luat(QLatin1String(a.scrie), {document("N", data), data}), deschis);
    }
}

void TestPerioade::aClosedHeaderKeepsAllButItsMarks_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("free");
    const struct {
        const char *familie;
        const char *sql;
        bool liber;
    } cazuri[] = {
        {"client invoice", "UPDATE CAP_IESIRI SET [Denumire Client] = 'Alt client'", false},
        {"client invoice", "UPDATE CAP_IESIRI SET [Data Platii] = '2009-06-30'", false},
        {"client invoice", "UPDATE CAP_IESIRI SET Agent = 7", false},
        {"supplier invoice", "UPDATE CapDocInt SET DateFactura = 'Ion Pop:AB 1'", false},
        {"client currency invoice", "UPDATE CapDocIntE SET [Denumire Agent] = 'Alt agent'", false},
        {"receipt note", "UPDATE [Cap INTRARI] SET Delegat = 'Ion Pop'", false},
        {"consumption note", "UPDATE CapBonConsum SET [Descriere Depozit] = 'Atelier'", false},
        {"stock-taking", "UPDATE CapInventar SET [Denumire Depozit] = 'Atelier'", false},
        {"production note", "UPDATE pNp SET Intocmit = 'Ion Pop'", false},
        // The marks the program sets afterwards: a receipt note taking a supplier document, an
        // export invoice printed.
        {"supplier invoice", "UPDATE CapDocInt SET Transferat = 'T'", true},
        {"supplier currency invoice", "UPDATE CapDocIntE SET Transferat = 'D'", true},
    };
    for (const auto &c : cazuri)
        QTest::newRow(c.sql) << QString::fromLatin1(c.familie) << QString::fromLatin1(c.sql) << c.liber;
}

// A closed document's header keeps every column (names, terms, agent, delegate), not only what
// it is; the marks the program sets stay free.
void TestPerioade::aClosedHeaderKeepsAllButItsMarks()
{
    QFETCH(QString, family);
    QFETCH(QString, sql);
    QFETCH(bool, free);
    const Familie &f = familie(qPrintable(family));
    for (const QString &data : {Inchisa, Deschisa})
        l_->Execute(QLatin1String(f.scrieAntet), {QStringLiteral("D %1").arg(data), data});
    for (const char *inchide : f.inchide)
        l_->Execute(QLatin1String(inchide));
    for (const QString &data : {Inchisa, Deschisa})
        QCOMPARE(luat(sql + QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(f.cheie)), {QStringLiteral("D %1").arg(data)}),
                 free || data == Deschisa);
}

// On a server the office's role closes periods and nothing else: it moves a depot's date
// forward and sets validated marks, but does not move a date back or clear it, renumber or
// delete a depot that has documents, or clear a validated mark. The owner still may.
void TestPerioade::onlyTheOwnerReopensAPeriod()
{
    if (!fixtures::pePostgres())
        QSKIP("PostgreSQL only: a folder has no roles");
    for (const char *nume : {"client invoice", "payment and its allocations", "production note"}) {
        const Familie &f = familie(nume);
        l_->Execute(QLatin1String(f.scrieAntet), {QStringLiteral("V 1"), Inchisa});
        l_->Execute(QLatin1String(f.scrieAntet), {QStringLiteral("N 1"), Deschisa});
    }
    for (const char *sql : {"UPDATE CAP_IESIRI SET Validat = 1 WHERE Document = 'V 1'",
                            "UPDATE CapPlati SET Validat = 1 WHERE Document = 'V 1'", "UPDATE pNp SET V = 1 WHERE Id = 'V 1'",
                            "UPDATE Depozite SET Clienti = '2009-03-31', Furnizori = '2009-03-31', Altele = '2009-03-31'"
                            " WHERE Depozit = 1",
                            "UPDATE PerioadeValidate SET Plati = '2009-03-31', JC = '2009-03-31'"})
        l_->Execute(QLatin1String(sql));
    const QString societate = QStringLiteral("UPDATE AdmTessel.Societati SET %1 WHERE ID = %2")
                                  .arg(QStringLiteral("%1"), QString::number(server_->IdSocietate));
    l_->Execute(societate.arg("Plati = '2009-03-31', JC = '2009-03-31', Incasari = NULL"));

    // The computers' connection, as the client role.
    std::unique_ptr<Legatura> birou = this->birou();
    QCOMPARE(birou->Execute(QStringLiteral("SELECT current_user"))->Fields(0).Value().toString(), rolBirou_);
    const auto raspuns = [&](const QString &sql) {
        try {
            birou->Execute(sql);
        } catch (const platform::Eroare &e) {
            return e.Descriere;
        }
        return QString();
    };
    for (const char *sql : {"UPDATE Depozite SET Clienti = '2009-03-30' WHERE Depozit = 1",
                            "UPDATE Depozite SET Furnizori = NULL WHERE Depozit = 1",
                            "UPDATE Depozite SET Depozit = 99 WHERE Depozit = 1", "DELETE FROM Depozite WHERE Depozit = 1",
                            "UPDATE CAP_IESIRI SET Validat = 0 WHERE Document = 'V 1'",
                            "UPDATE CapPlati SET Validat = 0 WHERE Document = 'V 1'", "UPDATE pNp SET V = 0 WHERE Id = 'V 1'",
                            "UPDATE PerioadeValidate SET Plati = '2009-03-30'", "UPDATE PerioadeValidate SET JC = NULL"})
        QVERIFY2(raspuns(QLatin1String(sql)).contains(QLatin1String(server::schema::MesajRedeschidere)), sql);
    for (const QString &sql : {societate.arg("Plati = '2009-03-30'"), societate.arg("JC = NULL")})
        QVERIFY2(raspuns(sql).contains(QLatin1String(server::schema::MesajRedeschidere)), qPrintable(sql));
    for (const QString &sql : {QStringLiteral("UPDATE Depozite SET Clienti = '2009-04-30', Altele = '2009-04-30' WHERE Depozit = 1"),
                               QStringLiteral("UPDATE Depozite SET Furnizori = '2009-01-31' WHERE Depozit = 2"),
                               QStringLiteral("UPDATE CAP_IESIRI SET Validat = 1 WHERE Document = 'N 1'"),
                               QStringLiteral("UPDATE pNp SET V = 1 WHERE Id = 'N 1'"),
                               QStringLiteral("UPDATE Depozite SET AdresaDepozitului = 'Str. Noua 1' WHERE Depozit = 1"),
                               QStringLiteral("UPDATE PerioadeValidate SET JC = '2009-04-30', Incasari = '2009-01-31'"),
                               societate.arg("JC = '2009-04-30', Incasari = '2009-01-31'")})
        QVERIFY2(raspuns(sql).isEmpty(), qPrintable(sql));
    QCOMPARE(birou->Execute(QStringLiteral("SELECT Clienti || Furnizori || Altele FROM Depozite WHERE Depozit = 1"))
                 ->Fields(0).Value().toString(),
             QStringLiteral("2009-04-302009-03-312009-04-30"));
    // The program's "validare" runs as the office's role: the company's dates move forward with
    // the depots', in the catalogue and the company-year, never back.
    valideaza(*birou, QDate(2009, 4, 15));
    std::swap(l_, birou);
    const QString date = dateSocietate();
    std::swap(l_, birou);
    QCOMPARE(date, QStringLiteral("2009-04-15 2009-04-15 2009-04-30 2009-04-15 2009-04-15|"
                                  "2009-04-15 2009-04-15 2009-04-30 2009-04-15 2009-04-15"));

    // The owner undoes a validation.
    QVERIFY(luat(QStringLiteral("UPDATE CAP_IESIRI SET Validat = 0 WHERE Document = 'V 1'")));
    QVERIFY(luat(QStringLiteral("UPDATE Depozite SET Clienti = NULL WHERE Depozit = 1")));
}

void TestPerioade::theOfficeMarksNoForecast_data()
{
    QTest::addColumn<int>("ec");              // of the unmarked payment or receipt written first
    QTest::addColumn<QString>("change");      // "" writes it marked instead
    QTest::addColumn<bool>("office");         // else the owner makes the change
    QTest::addColumn<bool>("refused");
    const QString marcheaza = QStringLiteral("UPDATE %1 SET Validat = 1");
    QTest::newRow("payment forecast marked") << 107 << marcheaza << true << true;
    QTest::newRow("receipt forecast marked") << 117 << marcheaza << true << true;
    QTest::newRow("payment forecast written marked") << 106 << QString() << true << true;
    QTest::newRow("receipt forecast written marked") << 120 << QString() << true << true;
    QTest::newRow("payment made a marked forecast") << 102 << QStringLiteral("UPDATE %1 SET EC = 107, Validat = 1") << true
                                                    << true;
    QTest::newRow("payment marked") << 102 << marcheaza << true << false;
    QTest::newRow("receipt marked") << 112 << marcheaza << true << false;
    QTest::newRow("forecast transferred") << 110 << QStringLiteral("UPDATE %1 SET EC = 105") << true << false;
    QTest::newRow("payment forecast marked by the owner") << 107 << marcheaza << false << false;
}

// On a server the office's role marks payments and receipts validated, as the program's
// validation does, but never a forecast, which the validation leaves for the real document it
// becomes: a forecast marked by it could never be unmarked but by the owner.
void TestPerioade::theOfficeMarksNoForecast()
{
    QFETCH(int, ec);
    QFETCH(QString, change);
    QFETCH(bool, office);
    QFETCH(bool, refused);
    if (!fixtures::pePostgres())
        QSKIP("PostgreSQL only: a folder has no roles, and the program marks no forecast");
    const bool plata = ec < 111;
    const QString tabel = plata ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
    const QString scrie = QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar,"
                                         " ValutaIni, Validat) VALUES ('D', 'OP 1', '2009-03-31', %2, '%3', 'ROL', 1, 'ROL', %4)")
                              .arg(tabel)
                              .arg(ec)
                              .arg(plata ? QStringLiteral("F001") : QStringLiteral("C001"));
    if (!change.isEmpty())
        l_->Execute(scrie.arg(0));
    std::unique_ptr<Legatura> birou;
    if (office)
        birou = this->birou();
    Legatura &cine = office ? *birou : *l_;
    QString raspuns;
    try {
        cine.Execute(change.isEmpty() ? scrie.arg(1) : change.arg(tabel));
    } catch (const platform::Eroare &e) {
        raspuns = e.Descriere;
    }
    if (!refused) {
        QVERIFY2(raspuns.isEmpty(), qPrintable(raspuns));
        return;
    }
    QVERIFY2(raspuns.contains(QLatin1String(server::schema::MesajPrevizioneMarcata)), qPrintable(raspuns));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM %1 WHERE Validat <> 0").arg(tabel))->Fields(0).Value().toInt(), 0);
}

// "validare" closes the whole period: the company's payments, receipts and journals too, their
// dates moved forward (never back) in the catalogue, where the screens read them, and in the
// company-year, where its triggers do; then nothing of theirs takes the closed day, the next
// day all.
void TestPerioade::validareClosesTheCompanysPeriodsToo()
{
    {
        server::ConexiuneFisier catalog(server::caleCatalog(server_->dir()));
        server::executa(catalog.db(), QStringLiteral("UPDATE Societati SET Plati = NULL, Incasari = NULL, JC = NULL, JV = NULL,"
                                                     " OD = NULL WHERE ID = ?"),
                        {server_->IdSocietate});
    }
    const QString id = QString::number(server_->IdSocietate);
    QCOMPARE(server::executaLinieComanda({"validate", server_->dir(), id, "JV", "2009-06-30"}), 0);
    valideaza(*l_, QDate(2009, 3, 31));
    const QString inchise = QStringLiteral("2009-03-31 2009-03-31 2009-03-31 2009-06-30 2009-03-31");
    QCOMPARE(dateSocietate(), inchise + QLatin1Char('|') + inchise);
    valideaza(*l_, QDate(2009, 2, 28));
    QCOMPARE(dateSocietate(), inchise + QLatin1Char('|') + inchise);

    const struct {
        const char *nume;
        const char *scrie;   // binds a key and a date
    } documente[] = {
        {"payment", familie("payment and its allocations").scrieAntet},
        {"receipt", familie("receipt and its allocations").scrieAntet},
        {"other payment", atasat("other payment").scrie},
        {"other receipt", atasat("other receipt").scrie},
        {"supplier balance correction", atasat("supplier balance correction").scrie},
        {"client balance correction", atasat("client balance correction").scrie},
        {"note of JC", familie("note of JC").scrieAntet},
        {"note of OD", familie("note of OD").scrieAntet},
    };
    for (const auto &d : documente)
        for (const QString &data : {Inchisa, Deschisa})
            QVERIFY2(luat(QLatin1String(d.scrie), {QStringLiteral("V %1 %2").arg(&d - documente).arg(data), data}) ==
                         (data == Deschisa),
                     qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(d.nume), data)));
}

void TestPerioade::whatHangsOnAMarkedDocumentIsKept_data()
{
    QTest::addColumn<QString>("document");      // written unmarked, with its rows, then marked
    QTest::addColumn<QStringList>("randuri");
    QTest::addColumn<QStringList>("schimbare");
    QTest::addColumn<bool>("luata");
    // Every period is open: the mark alone keeps them.
    const QString plata = QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar,"
                                         " ValutaIni) VALUES ('D', 'OP 1', '2009-03-31', %1, 'F001', '%2', 1, '%2')");
    const QString incasare = QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta,"
                                            " CursValutar, ValutaIni) VALUES ('D', 'CH 1', '2009-03-31', 112, 'C001', 'ROL', 1, 'ROL')");
    const QString nota = QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, DataDocument, RataCurs)"
                                        " VALUES ('D', 'JC', '2009-03-31', 1)");
    const QString alocarePlata = QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                                                " VALUES ('F001', 'D', '%1', 10, 'ROL')");
    // The treasury save's own rewrite of a validated payment's allocations.
    const QString alocareIncasare = QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare,"
                                                   " NrDocumentIncasat, Suma, TipV) VALUES ('C001', 'D', '%1', 10, 'ROL')");
    const QString linie = QStringLiteral("INSERT INTO zContaLinii_I (Document, Crt, Cont, Debit) VALUES ('D', %1, '401', 1)");
    const QString centru = QStringLiteral("INSERT INTO yC3 (Document, Data, Ec) VALUES ('D', '2009-03-31', %1)");
    const QString suma = QStringLiteral("INSERT INTO YCR (Document, CrtD, Crt, CodC, Valoare) VALUES ('D', 1, %1, 'CC1', 5)");
    const QStringList rescriere{"UPDATE an SET camp = 1", "DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'D'",
                                "UPDATE an SET camp = 0", alocarePlata.arg("FF 2")};
    const QStringList sume{centru.arg(1), suma.arg(1)};
    const struct {
        const char *nume;
        QString document;
        QStringList randuri;   // the rows it has
        QString schimbare;     // ";" between statements
        bool luata;
    } cazuri[] = {
        {"receipt: an allocation added", incasare, {alocareIncasare.arg("FC 1")}, alocareIncasare.arg("FC 2"), false},
        {"receipt: an allocation changed", incasare, {alocareIncasare.arg("FC 1")}, "UPDATE IncasariDefalcate SET Suma = 1",
         false},
        {"receipt: an allocation deleted", incasare, {alocareIncasare.arg("FC 1")}, "DELETE FROM IncasariDefalcate", false},
        {"payment in euro: an allocation added", plata.arg(102).arg("EUR"), {alocarePlata.arg("FF 1")},
         alocarePlata.arg("FF 2"), false},
        {"payment in lei: an allocation changed", plata.arg(102).arg("ROL"), {alocarePlata.arg("FF 1")},
         "UPDATE PlatiDefalcate SET Suma = 1", false},
        {"payment in lei: an allocation deleted outside its save", plata.arg(102).arg("ROL"), {alocarePlata.arg("FF 1")},
         "DELETE FROM PlatiDefalcate", false},
        {"payment in euro: its allocations written again", plata.arg(102).arg("EUR"), {alocarePlata.arg("FF 1")},
         rescriere.join(';'), false},
        {"payment forecast in lei: its allocations written again", plata.arg(107).arg("ROL"), {alocarePlata.arg("FF 1")},
         rescriere.join(';'), false},
        {"payment in lei: its allocations written again", plata.arg(102).arg("ROL"), {alocarePlata.arg("FF 1")},
         rescriere.join(';'), true},
        {"payment: its header changed", plata.arg(102).arg("ROL"), {}, "UPDATE CapPlati SET Valoare = 0", false},
        {"other payment changed", "INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC) VALUES ('D', 'API 1', '2009-03-31', 102)",
         {}, "UPDATE CapApi SET Valoare = 7", false},
        {"balance correction changed",
         "INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], Valoare, EC) VALUES ('D', 1, '2009-03-31', 'F001', 5, 203)",
         {}, "UPDATE LiniiCorectii SET Valoare = 1005", false},
        {"note: a line added", nota, {linie.arg(1)}, linie.arg(2), false},
        {"note: a line changed", nota, {linie.arg(1)}, "UPDATE zContaLinii_I SET Debit = 7", false},
        {"note: a line deleted", nota, {linie.arg(1)}, "DELETE FROM zContaLinii_I", false},
        {"note: a cost-centre row added", nota, {}, centru.arg(2), false},
        {"note: a cost-centre row changed", nota, {centru.arg(1)}, "UPDATE yC3 SET Cod = 'CC2'", false},
        {"note: a cost-centre row deleted", nota, {centru.arg(1)}, "DELETE FROM yC3", false},
        {"note: a cost-centre amount changed", nota, sume, "UPDATE YCR SET Valoare = 7", false},
        {"note: a cost-centre amount deleted", nota, sume, "DELETE FROM YCR", false},
    };
    for (const auto &c : cazuri)
        QTest::newRow(c.nume) << c.document << c.randuri << c.schimbare.split(QLatin1Char(';')) << c.luata;
}

// The rows of a payment, receipt or note that a validation marked are kept as it is, whatever
// the dates say, and the refusal says it is validated; only a supplier payment in lei has its
// allocations written again by its save. A marked other payment or correction, a row of its
// own, is kept alike.
void TestPerioade::whatHangsOnAMarkedDocumentIsKept()
{
    QFETCH(QString, document);
    QFETCH(QStringList, randuri);
    QFETCH(QStringList, schimbare);
    QFETCH(bool, luata);
    for (const char *sql : {"DELETE FROM PlatiDefalcate", "DELETE FROM IncasariDefalcate", "DELETE FROM zContaLinii_I",
                            "DELETE FROM YCR", "DELETE FROM yC3"})
        l_->Execute(QLatin1String(sql));
    l_->Execute(document);
    for (const QString &sql : randuri)
        l_->Execute(sql);
    const QString tabel = document.section(QLatin1Char(' '), 2, 2);
    l_->Execute(QStringLiteral("UPDATE %1 SET Validat = 1").arg(tabel));
    QString raspuns;
    for (const QString &sql : schimbare)
        if (raspuns.isEmpty())
            raspuns = incearca(sql);
    QVERIFY2(raspuns.isEmpty() == luata, qPrintable(raspuns));
    if (!luata)
        QVERIFY2(raspuns.contains(QLatin1String("validat"), Qt::CaseInsensitive) &&
                     !raspuns.contains(QLatin1String(server::schema::MesajPerioadaValidata)),
                 qPrintable(raspuns));
}

void TestPerioade::aNewDocumentIsNoneOfAClosedPeriod_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("marked");   // marked validated while it was open, as validations once did
    for (const char *f : {"client invoice", "supplier invoice", "client currency invoice", "consumption note", "transfer",
                          "production note"})
        QTest::addRow("%s", f) << QString::fromLatin1(f) << false;
    QTest::addRow("client invoice, marked while open") << QStringLiteral("client invoice") << true;
    QTest::addRow("production note, marked while open") << QStringLiteral("production note") << true;
}

// A header Start numbered and no save wrote, while a computer holds it (its lock row, or only
// the stock moves of its lines), is no document of the period a validation closes meanwhile:
// the validation leaves it unmarked, and it goes with its computer's give-up or purge whatever
// its date, its lock and moves with it. What is a document of the period stays: a saved one
// (a line), though a computer holds it for a change, and an empty header no computer holds.
void TestPerioade::aNewDocumentIsNoneOfAClosedPeriod()
{
    QFETCH(QString, family);
    QFETCH(bool, marked);
    const Familie &f = familie(qPrintable(family));
    const QString antet = QLatin1String(f.antet);
    const QString cheie = QLatin1String(f.cheie);
    const QString marca = antet == QLatin1String("pNp") ? QStringLiteral("V") : QStringLiteral("Validat");
    l_->Execute(QStringLiteral("DELETE FROM MiscariDeschise"));
    l_->Execute(QStringLiteral("DELETE FROM Crashed"));
    // N 1 and M 1 numbered by Start and never saved: marked so before their headers, as Start does.
    l_->Execute(QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) VALUES ('N 1', ?), ('M 1', ?)"), {antet, antet});
    for (const char *k : {"N 1", "M 1", "S 1", "G 1"})
        l_->Execute(QLatin1String(f.scrieAntet), {QLatin1String(k), Inchisa});
    l_->Execute(QLatin1String(f.scrieLinie), {QStringLiteral("S 1"), 1});
    const double stoc = l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble();
    for (const char *sql : {"INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES ('N 1', 1, 'PC1'), ('S 1', 1, 'PC1')",
                            "INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate) VALUES"
                            " ('PC1', 'N 1', 1, 'P1', -2), ('PC2', 'M 1', 1, 'P1', -3)",
                            "UPDATE [1] SET Stoc = Stoc - 5 WHERE COD = 'P1'",
                            "INSERT INTO Crashed (ComputerName, Data) VALUES ('PC1', GETUTCDATE()), ('PC2', GETUTCDATE())"})
        l_->Execute(QLatin1String(sql));
    if (marked)
        l_->Execute(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 IN ('N 1', 'M 1')").arg(antet, marca, cheie));
    valideaza(*l_, QDate(2009, 3, 31));
    QStringList marcate;
    for (auto rs = l_->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> 0 ORDER BY %1").arg(cheie, antet, marca)); !rs->Eof();
         rs->MoveNext())
        marcate << rs->Fields(0).Value().toString();
    QCOMPARE(marcate, (marked ? QStringList{"G 1", "M 1", "N 1", "S 1"} : QStringList{"G 1", "S 1"}));

    // PC1 gives its new document up; PC2's is purged (clear-locks, its next start, a stock
    // rebuild and another computer meeting it all end a computer so).
    QCOMPARE(incearca(QStringLiteral("exec RenuntaLaDocument 'PC1', 'N 1'")), QString());
    QCOMPARE(incearca(QStringLiteral("exec PornesteCalculatorul 'PC2'")), QString());
    QStringList ramase;
    for (auto rs = l_->Execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(cheie, antet)); !rs->Eof(); rs->MoveNext())
        ramase << rs->Fields(0).Value().toString();
    QCOMPARE(ramase, (QStringList{"G 1", "S 1"}));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Document || '=' || ComputerName FROM Lockup"))->Fields(0).Value().toString(),
             QStringLiteral("S 1=PC1"));
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM MiscariDeschise"))->Fields(0).Value().toInt(), 0);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), stoc);
    QCOMPARE(l_->Execute(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = 'PC2'"))->Fields(0).Value().toInt(), 0);

    // A document of the period keeps its place: neither a held saved one nor an empty one no
    // computer holds may be deleted.
    for (const char *k : {"S 1", "G 1"})
        QVERIFY2(!luat(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(antet, cheie), {QLatin1String(k)}), k);
}

QTEST_GUILESS_MAIN(TestPerioade)
#include "tst_server_perioade.moc"
