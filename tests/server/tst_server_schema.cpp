// The schema of the catalogue and of a company-year: the column orders readers rely on, the
// constraints that keep keys comparable as on the old server, and the triggers of the treasury
// and header tables.
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>

namespace {

// Runs a statement that gives one number. An empty or non-numeric result becomes 0 through
// toInt(), so a test expecting 0 should use COUNT, which returns a row in any case.
int numar(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {})
{
    return server::valoareScalara(db, sql, valori).toInt();
}

// Whether the statement is taken. A refused one undoes only itself, as on SQLite, so the test's
// transaction goes on (PostgreSQL would otherwise abort it whole).
bool reuseste(const QSqlDatabase &db, const QString &sql, const QVariantList &valori = {})
{
    // The savepoint needs a surrounding transaction on PostgreSQL; init() opens one on both
    // connections, and a test that opens a connection of its own must do the same. An accepted
    // statement keeps its effect inside that transaction, so later checks in the same test see it.
    server::executa(db, QStringLiteral("SAVEPOINT incercare"));
    try {
        server::executa(db, sql, valori);
        server::executa(db, QStringLiteral("RELEASE SAVEPOINT incercare"));
        return true;
    } catch (const platform::Eroare &) {
        // Rolling back to a savepoint undoes the work but keeps the savepoint itself. That is
        // harmless here: the next call sets a newer one with the same name, and the end of the
        // transaction clears them all.
        server::executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT incercare"));
        return false;
    }
}

// A payment or receipt header, with the columns the tests care about.
void antetTrezorerie(const QSqlDatabase &db, const QString &tabel, const QString &document, int validat)
{
    // The table's name is filled in with arg() because a name cannot be bound as a value. The
    // document's number is used for the partner's number too, so two headers of the same partner
    // and day do not collide on it; constraints() replaces it where a collision is wanted.
    server::executa(db,
                    QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Validat, Tert, TipValuta,"
                                   " CursValutar, ValutaIni) VALUES (?, ?, '2009-03-05', 101, ?, 'F001', 'ROL', 1, 'ROL')")
                        .arg(tabel),
                    {document, document, validat});
}

}  // namespace

// soc_ is the company-year's database and cat_ the catalogue, both opened anew for each test and
// each data row. The tests write to them freely inside the open transactions, and the rows that
// several tests insert under the same keys never meet.
class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void versions();
    void columnOrder_data();
    void columnOrder();
    void constraints_data();
    void constraints();
    void rowsEveryCompanyHolds();
    void exchangeDifference_data();
    void exchangeDifference();
    void deletingAPaymentOrReceipt_data();
    void deletingAPaymentOrReceipt();
    void deletingAHeaderRemovesItsBookings();
    void companyConnectionReadsTheCatalogueOnly();
    void aPriceLineLeftWithoutCurrencyIsInLei();
    void noIndexRepeatsTheLeadOfAnother();
    void aClosedPeriodKeepsItsLines();

private:
    // Declared first and so destroyed last, after the two connections to its databases.
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<server::ConexiuneFisier> soc_;
    std::unique_ptr<server::ConexiuneFisier> cat_;
};

void TestSchema::initTestCase()
{
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

// Each test works inside a transaction that is rolled back, so the fixture stays as built.
void TestSchema::init()
{
    // BEGIN is sent as plain SQL on both connections. A connection a test opens itself is not
    // covered by these transactions and does not see their uncommitted rows.
    soc_ = std::make_unique<server::ConexiuneFisier>(server_->caleSocietate());
    cat_ = server_->deschideCatalog();
    server::executa(soc_->db(), QStringLiteral("BEGIN"));
    server::executa(cat_->db(), QStringLiteral("BEGIN"));
}

void TestSchema::cleanup()
{
    // Qt Test runs cleanup() after a failed check as well, so the rollback also happens when a
    // test stops halfway. It comes before the connections are closed.
    server::executa(soc_->db(), QStringLiteral("ROLLBACK"));
    server::executa(cat_->db(), QStringLiteral("ROLLBACK"));
    soc_.reset();
    cat_.reset();
}

void TestSchema::versions()
{
    // The version stored in each new database has to equal the constant the program was built
    // with. The catalogue and the company-year are numbered separately.
    QCOMPARE(server::versiuneSchema(cat_->db()), server::VersiuneSchemaCatalog);
    QCOMPARE(server::versiuneSchema(soc_->db()), server::VersiuneSchemaSocietate);
}

// Readers take these columns by position (SELECT *, inserts without a column list), so the
// declared order is part of the contract.
void TestSchema::columnOrder_data()
{
    // catalog chooses the connection on which the table is looked up, and columns is the full list
    // in declared order. A column added to one of these tables must be added here at its own
    // place.
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("Societati") << true << "Societati"
                               << QStringList{"ID",     "Societate", "Exercitiu", "ModalitateCalcul", "DenumireS",
                                              "Adresa", "Orasul",    "Judetul",   "CodFiscal",        "J",
                                              "Banca",  "ContBanca", "Alcool",    "Cafea",            "Tigari",
                                              "Plati",  "Incasari",  "JC",        "JV",               "OD"};
    QTest::newRow("Useri") << true << "Useri"
                           << QStringList{"Id", "UserName", "Password", "IdSocietate", "nume", "prenume", "cnp",
                                          "Administrator"};
    QTest::newRow("Drepturi") << false << "Drepturi"
                              << QStringList{"IdUtilizator", "IdSocietate", "Cod", "Tip", "Permis"};
    QTest::newRow("Lockup") << false << "Lockup"
                            << QStringList{"Document", "Depozit", "Tert", "ComputerName", "DataBlocare"};
    // A depot's stock is kept in a table named by the depot's number, so the name here is the
    // digit 1 itself.
    QTest::newRow("stock table of depot 1") << false << "1" << QStringList{"COD", "Stoc", "R", "C"};
    QTest::newRow("CAP_IESIRI: client 7th, its name 8th")
        << false << "CAP_IESIRI"
        << QStringList{"Document",    "EC",          "Depozit",       "Data Documentului", "Data Platii",
                       "Agent",       "Client",      "Denumire Client", "Denumire Agent",  "Debit Maxim",
                       "Valoare Neta", "Valoare TVA", "Accize",        "DateFactura",       "DinData",
                       "NrEx",        "DepCust",     "ChitantaId",    "Printat",           "Validat",
                       "IdSerie"};
    QTest::newRow("CapBonConsum: first six") << false << "CapBonConsum"
                                             << QStringList{"IdBonConsum", "Data", "Depozit", "Descriere Depozit",
                                                            "Tip Bon Consum", "Primitor", "Valoare", "Printat",
                                                            "Validat", "Ec", "IdSerie"};
    QTest::newRow("CapTransF: first seven") << false << "CapTransF"
                                            << QStringList{"IdTransfer", "Data", "Depozit", "Descriere Depozit",
                                                           "TipTransfer", "CatreDepozit", "DesDepozitPrimit",
                                                           "Valoare", "Printat", "Validat", "IdSerie"};
    // Payments and receipts share one layout, so one list serves both rows. A column added to just
    // one of the two tables fails the other's row or its own.
    const QStringList trezorerie{"Document",    "DocumentTert", "DataDoc",  "EC",       "Agent",    "DenumireAgent",
                                 "Valoare",     "Banca",        "DenumireBanca", "Validat", "DenumireTert", "Tert",
                                 "TipValuta",   "CursValutar",  "DataPreviziune", "Contat", "ValIni",   "ValutaIni"};
    QTest::newRow("CapPlati: 18 inserted by position") << false << "CapPlati" << trezorerie;
    QTest::newRow("CapIncasari: 18 inserted by position") << false << "CapIncasari" << trezorerie;
    // The two allocation tables mirror each other position by position, with different names for
    // the partner, the paying document and its rate. The trigger tests below use the same pairs of
    // names.
    QTest::newRow("PlatiDefalcate") << false << "PlatiDefalcate"
                                    << QStringList{"Id",     "Furnizor", "NrDocumentPlata", "DataP",   "EcP",
                                                   "ValIniP", "CursP",   "NrDocumentPlatit", "DataF",  "EcF",
                                                   "ValIniF", "CursF",   "Suma",             "TipV",   "DifCurs"};
    QTest::newRow("IncasariDefalcate") << false << "IncasariDefalcate"
                                       << QStringList{"Id",      "Magazin", "NrDocumentIncasare", "DataI", "EcI",
                                                      "ValIniI", "CursI",   "NrDocumentIncasat",  "DataF", "EcF",
                                                      "ValIniF", "CursF",   "Suma",               "TipV",  "DifCurs"};
    QTest::newRow("Depozite: Custodie 8th") << false << "Depozite"
                                            << QStringList{"Depozit", "Denumire Depozit", "AdresaDepozitului",
                                                           "Gestionar", "Clienti", "Furnizori", "Altele", "Custodie"};
}

void TestSchema::columnOrder()
{
    QFETCH(bool, catalog);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    const QSqlDatabase &db = catalog ? cat_->db() : soc_->db();
    // PostgreSQL keeps every name in lower case; the order is what readers rely on.
    if (server::estePostgres(db))
        for (QString &c : columns)
            c = c.toLower();
    // The comparison covers the whole list, so a missing, extra or moved column fails, not just a
    // change among the first ones.
    QCOMPARE(server::coloaneTabel(db, table), columns);
}

// Keys are stored trimmed and compared without case, as the old server compared them; dates
// are plain ISO dates; the short name stays safe for a file name.
void TestSchema::constraints_data()
{
    // Each row is one statement with its values and whether the database must take it. The rows
    // that expect a refusal as a duplicate collide with what constraints() inserts beforehand or
    // with the fixture's own company, so those rows and these cases have to be changed together.
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("accepted");

    // The existing lock is on 'FC 1'. 'FC 2' is free, while 'fc 1' is the same key in another case
    // and is refused even from a different computer, which is what keeps a document with one
    // holder.
    const QString lock = QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES (?, ?)");
    QTest::newRow("lock of a free key") << false << lock << QVariantList{"FC 2", "PC1"} << true;
    QTest::newRow("second lock on a key, other case") << false << lock << QVariantList{"fc 1", "PC2"} << false;
    QTest::newRow("key with a trailing blank") << false << lock << QVariantList{"FC 3 ", "PC1"} << false;
    QTest::newRow("key of 51 characters") << false << lock << QVariantList{QString(51, 'K'), "PC1"} << false;
    // An empty QVariant binds NULL, so this is a lock with no owner named, not one with an empty
    // name.
    QTest::newRow("lock without its computer") << false << lock << QVariantList{"FC 4", QVariant()} << false;

    // Just the date and the client vary, and the other columns hold values the first case shows to
    // be accepted. A refusal further down therefore comes from the value under test.
    const QString header = QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
                                          " VALUES ('FC 9', 5, 1, ?, ?)");
    QTest::newRow("header date") << false << header << QVariantList{"2009-03-05", "C001"} << true;
    QTest::newRow("header date with a time") << false << header << QVariantList{"2009-03-05 10:00:00", "C001"}
                                             << false;
    // Dates kept as text sort and compare rightly only when padded: as text '2009-3-5' would come
    // after '2009-12-31'.
    QTest::newRow("header date not padded") << false << header << QVariantList{"2009-3-5", "C001"} << false;
    QTest::newRow("header date that does not exist") << false << header << QVariantList{"2009-02-30", "C001"}
                                                     << false;
    // The calendar's and the clock's edges, the same on both engines: a header's date, and a
    // computer's heartbeat (a date and time).
    const QString inima = QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC9', ?)");
    // cuOra chooses the target: with a time the value goes to the heartbeat, without one to the
    // document header. The leap year cases follow the calendar: 2000 divides by 400 and has a 29
    // February, 1900 divides by 100 only and has none. The heartbeat refuses a bare date, and a
    // time without seconds too.
    const struct {
        const char *caz, *valoare;
        bool cuOra, primita;
    } calendar[] = {
        {"leap day", "2008-02-29", false, true},
        {"leap day of a year divisible by 400", "2000-02-29", false, true},
        {"29 February of a year not leap", "2009-02-29", false, false},
        {"29 February of a century not leap", "1900-02-29", false, false},
        {"31 April", "2009-04-31", false, false},
        {"31 December", "2009-12-31", false, true},
        {"month 00", "2009-00-10", false, false},
        {"month 13", "2009-13-01", false, false},
        {"day 00", "2009-03-00", false, false},
        {"day 32", "2009-01-32", false, false},
        {"letters for digits", "2009-0a-01", false, false},
        {"last second of a day", "2009-03-05 23:59:59", true, true},
        {"hour 24", "2009-03-05 24:00:00", true, false},
        {"second 60", "2009-03-05 23:59:60", true, false},
        {"minute 60", "2009-03-05 23:60:00", true, false},
        {"day that does not exist", "2009-02-29 10:00:00", true, false},
        {"no seconds", "2009-03-05 10:00", true, false},
        {"date alone", "2009-03-05", true, false},
    };
    // Builds names such as "heartbeat: hour 24" and the matching values: the heartbeat statement
    // has one placeholder, the header statement two, so the client is added just for the header.
    for (const auto &c : calendar)
        QTest::addRow("%s: %s", c.cuOra ? "heartbeat" : "header date", c.caz)
            << false << (c.cuOra ? inima : header)
            << (c.cuOra ? QVariantList{c.valoare} : QVariantList{c.valoare, "C001"}) << c.primita;
    QTest::newRow("partner code of 13 characters") << false << header
                                                   << QVariantList{"2009-03-05", QString(13, 'C')} << false;

    // Document, partner's number, date and partner vary. The row to collide with is 'PLATA 03051',
    // number 'OP 1', dated 2009-03-05, partner 'F001'.
    const QString payment = QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta,"
                                           " CursValutar) VALUES (?, ?, ?, 101, ?, 'ROL', 1)");
    QTest::newRow("payment") << false << payment << QVariantList{"PLATA 03052", "OP 2", "2009-03-05", "F001"} << true;
    // The document's own key differs from the existing one, so the refusal comes from the
    // partner's number. 'op 1' and 'f001' show that both are compared without regard to case.
    QTest::newRow("same partner number on the same day")
        << false << payment << QVariantList{"PLATA 03052", "op 1", "2009-03-05", "f001"} << false;
    // The same number and partner are taken a day later, so the date is part of what must be
    // unique.
    QTest::newRow("same partner number another day")
        << false << payment << QVariantList{"PLATA 03062", "OP 1", "2009-03-06", "F001"} << true;

    // A key is read back as its series up to the first blank, then the number; every kind of
    // document shares the keys, so a series with a blank, or named as another kind's numbering
    // word, would make keys that read back wrong or collide with that kind's.
    const QString series = QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Serie, Tip, FirstDoc, LastDoc)"
                                          " VALUES (902, ?, 'F', 1, 10)");
    QTest::newRow("series") << false << series << QVariantList{"FZ"} << true;
    QTest::newRow("series with a blank") << false << series << QVariantList{"A B"} << false;
    // The numbering words are barred as whole names, not as beginnings: 'NIRA' is allowed although
    // 'NIR' is not.
    QTest::newRow("series beginning with a numbering word") << false << series << QVariantList{"NIRA"} << true;
    // The words come in mixed case on purpose, since the refusal must not depend on how the series
    // is typed.
    for (const char *cuvant : {"nir", "Corectie", "PLATA", "INCASARE", "api", "INTRARI/IESIRI", "TRANSFER", "inventar",
                               "COMANDA", "PRODUCTIE", "LP", "NOTA CONTABILA"})
        QTest::addRow("series named %s", cuvant) << false << series << QVariantList{cuvant} << false;
    // Works on series 901, which constraints() inserts. Without that row the UPDATE would change
    // nothing and be accepted, and the two refusals expected below would not come.
    const QString renamed = QStringLiteral("UPDATE SeriiDocumente SET Serie = ? WHERE IdSerie = 901");
    QTest::newRow("series renamed") << false << renamed << QVariantList{"FY"} << true;
    QTest::newRow("series renamed with a blank") << false << renamed << QVariantList{"F Y"} << false;
    QTest::newRow("series renamed as orders") << false << renamed << QVariantList{"Comanda"} << false;

    // The fixture already holds 1 to 999, so 1000 is the first free number. '01' must be refused
    // because as text it differs from '1' and would stand for the same day number a second time.
    const QString nr = QStringLiteral("INSERT INTO NR (M) VALUES (?)");
    QTest::newRow("day number 1000") << false << nr << QVariantList{"1000"} << true;
    QTest::newRow("day number with a leading zero") << false << nr << QVariantList{"01"} << false;
    QTest::newRow("day number zero") << false << nr << QVariantList{"0"} << false;
    QTest::newRow("day number not a number") << false << nr << QVariantList{"1a"} << false;
    // The table already has its single row, so a further one is refused even with the same cleared
    // value.
    QTest::newRow("second flag row") << false << QStringLiteral("INSERT INTO an (camp) VALUES (0)") << QVariantList{}
                                     << false;

    // A company-year is unique by name and year together, without regard to case. The fixture has
    // ALFA for 2009, so 'alfa' is taken for 2010 and refused for 2009, though the valuation method
    // is given as LIFO in both.
    const QString company = QStringLiteral("INSERT INTO Societati (Societate, Exercitiu, ModalitateCalcul)"
                                           " VALUES (?, ?, ?)");
    QTest::newRow("company") << true << company << QVariantList{"GAMA_1", 2011, "FIFO"} << true;
    QTest::newRow("company name with a blank") << true << company << QVariantList{"a b", 2011, "FIFO"} << false;
    QTest::newRow("company name with a semicolon") << true << company << QVariantList{"x;drop", 2011, "FIFO"}
                                                   << false;
    QTest::newRow("unknown valuation method") << true << company << QVariantList{"GAMA", 2011, "MEDIU"} << false;
    QTest::newRow("next year of a company") << true << company << QVariantList{"alfa", 2010, "LIFO"} << true;
    QTest::newRow("same company-year, other case") << true << company << QVariantList{"alfa", 2009, "LIFO"} << false;

    // The existing right is user 12, company 7, code 14, kind B, granted. The same code with kind
    // A is a different right and is taken, while 'b' is the same one again and is refused even
    // though it says 0 instead of 1.
    const QString right = QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis)"
                                         " VALUES (12, 7, ?, ?, ?)");
    QTest::newRow("right") << false << right << QVariantList{"14", "A", 1} << true;
    QTest::newRow("right of an unknown kind") << false << right << QVariantList{"14", "X", 1} << false;
    QTest::newRow("right neither granted nor denied") << false << right << QVariantList{"14", "A", 2} << false;
    QTest::newRow("right on a code with blanks") << false << right << QVariantList{" 14", "A", 1} << false;
    QTest::newRow("same right again, other case") << false << right << QVariantList{"14", "b", 0} << false;
}

void TestSchema::constraints()
{
    QFETCH(bool, catalog);
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(bool, accepted);

    // Rows the cases collide with.
    server::executa(soc_->db(), QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('FC 1', 'PC1')"));
    server::executa(soc_->db(), QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis)"
                                               " VALUES (12, 7, '14', 'B', 1)"));
    // The helper gives the partner's number the document's own value, so the next statement sets
    // it to 'OP 1', the number that the payment cases repeat.
    antetTrezorerie(soc_->db(), QStringLiteral("CapPlati"), QStringLiteral("PLATA 03051"), 0);
    server::executa(soc_->db(), QStringLiteral("UPDATE CapPlati SET DocumentTert = 'OP 1' WHERE Document = 'PLATA 03051'"));
    server::executa(soc_->db(), QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Serie, Tip, FirstDoc, LastDoc)"
                                               " VALUES (901, 'FX', 'F', 1, 10)"));

    // The statement runs on the database the case names, though the colliding rows above are all
    // in the company-year. Whatever is accepted goes away with the rollback, so cases can share a
    // key such as 'FC 9' or series 902.
    QCOMPARE(reuseste(catalog ? cat_->db() : soc_->db(), sql, values), accepted);
}

void TestSchema::rowsEveryCompanyHolds()
{
    // Day numbers 1 to 999, taken in numeric order.
    QCOMPARE(numar(soc_->db(), QStringLiteral("SELECT COUNT(*) FROM NR")), 999);
    // The column holds text, so it is cast before comparing. A count of 999 between 1 and 999
    // leaves no gap as long as no number is repeated.
    QCOMPARE(numar(soc_->db(), QStringLiteral("SELECT MIN(CAST(M AS INTEGER)) FROM NR")), 1);
    QCOMPARE(numar(soc_->db(), QStringLiteral("SELECT MAX(CAST(M AS INTEGER)) FROM NR")), 999);
    // The flag row, cleared.
    QCOMPARE(numar(soc_->db(), QStringLiteral("SELECT COUNT(*) FROM an WHERE camp = 0")), 1);
    // Together with the line above this means one row in all, and that row cleared. A second row
    // with the flag raised would pass the first check alone.
    QCOMPARE(numar(soc_->db(), QStringLiteral("SELECT COUNT(*) FROM an")), 1);
}

// The server keeps DifCurs of every allocation row up to date: on insert, on a change of
// amount, rate or currency, and on an UPDATE that sets Suma to itself.
void TestSchema::exchangeDifference_data()
{
    // The expected value is the amount times the payer's rate less the paid document's rate,
    // rounded to two decimals. The same cases run for payments and for receipts, since each table
    // must keep its own DifCurs.
    QTest::addColumn<bool>("receipts");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<double>("payerRate");
    QTest::addColumn<double>("paidRate");
    QTest::addColumn<double>("difference");

    for (bool incasari : {false, true}) {
        const char *s = incasari ? "receipts: " : "payments: ";
        // 100 x (4.9 - 4.8) = 10: the payer's document has the higher rate, and the difference is
        // positive.
        QTest::addRow("%sEUR, payer's rate higher", s) << incasari << "EUR" << "F-1" << QVariant(100.0) << 4.9 << 4.8
                                                       << 10.0;
        // 50 x (4.7 - 4.9) = -10, so the sign follows the rates and is not dropped.
        QTest::addRow("%sEUR, payer's rate lower", s) << incasari << "EUR" << "F-1" << QVariant(50.0) << 4.7 << 4.9
                                                      << -10.0;
        // 3 x (4.5 - 4.4963) = 0.0111, stored as 0.01.
        QTest::addRow("%sEUR, rounded to 2 decimals", s) << incasari << "EUR" << "F-1" << QVariant(3.0) << 4.5 << 4.4963
                                                         << 0.01;
        // In lei there is no exchange difference, even when the two rates in the row differ as
        // they do here. The next case shows that the currency's case does not matter.
        QTest::addRow("%slei", s) << incasari << "ROL" << "F-1" << QVariant(100.0) << 4.9 << 4.8 << 0.0;
        QTest::addRow("%slei written in lower case", s) << incasari << "rol" << "F-1" << QVariant(100.0) << 4.9 << 4.8
                                                        << 0.0;
        // The word in place of a paid document's number marks money not yet matched to one, so the
        // rate in the row counts for nothing.
        QTest::addRow("%snot yet allocated", s) << incasari << "EUR" << "NEREPARTIZAT" << QVariant(100.0) << 4.9 << 4.8
                                                << 0.0;
        QTest::addRow("%sno amount", s) << incasari << "EUR" << "F-1" << QVariant() << 4.9 << 4.8 << 0.0;
    }
}

void TestSchema::exchangeDifference()
{
    QFETCH(bool, receipts);
    QFETCH(QString, currency);
    QFETCH(QString, paid);
    QFETCH(QVariant, amount);
    QFETCH(double, payerRate);
    QFETCH(double, paidRate);
    QFETCH(double, difference);

    // The statements below are written once and filled with the names of one table or the other.
    // The paying document's rate is CursI or CursP, while the paid document's rate is CursF in
    // both.
    const QString tabel = receipts ? QStringLiteral("IncasariDefalcate") : QStringLiteral("PlatiDefalcate");
    const QString partener = receipts ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
    const QString platitor = receipts ? QStringLiteral("NrDocumentIncasare") : QStringLiteral("NrDocumentPlata");
    const QString platit = receipts ? QStringLiteral("NrDocumentIncasat") : QStringLiteral("NrDocumentPlatit");
    const QString curs = receipts ? QStringLiteral("CursI") : QStringLiteral("CursP");
    // Reads without a WHERE, and the updates below have none either, so the test counts on the row
    // it inserts being the table's only one.
    auto difCurs = [&] { return server::valoareScalara(soc_->db(), QStringLiteral("SELECT DifCurs FROM %1").arg(tabel)).toDouble(); };

    server::executa(soc_->db(),
                    QStringLiteral("INSERT INTO %1 (%2, %3, %4, Suma, %5, CursF, TipV) VALUES ('P1', 'DOC 1', ?, ?, ?, ?, ?)")
                        .arg(tabel, partener, platitor, platit, curs),
                    {paid, amount, payerRate, paidRate, currency});
    // The insert did not give DifCurs, so the value found here was worked out by the database
    // itself.
    QCOMPARE(difCurs(), difference);

    // A value left stale by hand is brought up to date by "SET Suma = Suma".
    server::executa(soc_->db(), QStringLiteral("UPDATE %1 SET DifCurs = 999").arg(tabel));
    // The amount does not change, yet the difference must be worked out again: 999 has to become,
    // for instance, 10 in the first case. A trigger that skipped updates leaving the amount equal
    // would fail here.
    server::executa(soc_->db(), QStringLiteral("UPDATE %1 SET Suma = Suma").arg(tabel));
    QCOMPARE(difCurs(), difference);

    // A changed rate of the paid document is followed.
    server::executa(soc_->db(), QStringLiteral("UPDATE %1 SET CursF = %2").arg(tabel, curs));
    QCOMPARE(difCurs(), 0.0);
}

// A payment or receipt takes its allocation rows with it; a validated one stays whole unless
// the treasury save raises the an.camp flag while it re-writes the allocations.
void TestSchema::deletingAPaymentOrReceipt_data()
{
    // The same course is run for payments and receipts, with the names that differ between them.
    // The last stage, with the flag raised, is where the two must behave differently.
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("allocations");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("partner");

    QTest::newRow("payment") << "CapPlati" << "PlatiDefalcate" << "NrDocumentPlata" << "Furnizor";
    QTest::newRow("receipt") << "CapIncasari" << "IncasariDefalcate" << "NrDocumentIncasare" << "Magazin";
}

void TestSchema::deletingAPaymentOrReceipt()
{
    QFETCH(QString, header);
    QFETCH(QString, allocations);
    QFETCH(QString, payer);
    QFETCH(QString, partner);
    const QSqlDatabase &db = soc_->db();

    // Both documents start open so that their allocation rows can be written first; the second one
    // is validated after that.
    antetTrezorerie(db, header, QStringLiteral("DOC DESCHIS"), 0);
    antetTrezorerie(db, header, QStringLiteral("DOC VALIDAT"), 0);
    const QString aloca = QStringLiteral("INSERT INTO %1 (%2, %3, %4, Suma, TipV) VALUES ('F001', ?, ?, 10, 'ROL')")
                              .arg(allocations, partner, payer,
                                   header == QLatin1String("CapPlati") ? QStringLiteral("NrDocumentPlatit")
                                                                      : QStringLiteral("NrDocumentIncasat"));
    // Two payers with two paid documents each give four allocation rows, two per payer, which are
    // the counts checked below.
    for (const char *platitor : {"DOC DESCHIS", "DOC VALIDAT"})
        for (const char *platit : {"F-1", "F-2"})
            server::executa(db, aloca, {QString::fromLatin1(platitor), QString::fromLatin1(platit)});
    // Validated with its allocations, as the validation finds it.
    server::executa(db, QStringLiteral("UPDATE %1 SET Validat = 1 WHERE Document = 'DOC VALIDAT'").arg(header));
    // Counts the allocation rows a payer has left, which is how each step below shows what the
    // database removed or kept.
    auto randuri = [&](const char *platitor) {
        return numar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(allocations, payer),
                     {QString::fromLatin1(platitor)});
    };

    // The open document goes with its allocation rows, and only with its own.
    QVERIFY(reuseste(db, QStringLiteral("DELETE FROM %1 WHERE Document = 'doc deschis'").arg(header)));
    // The delete above names the document in lower case, so the match ignores case here too, and
    // the rows stored as 'DOC DESCHIS' go with it.
    QCOMPARE(randuri("DOC DESCHIS"), 0);
    QCOMPARE(randuri("DOC VALIDAT"), 2);

    // The validated document cannot be deleted, nor its allocations changed...
    QVERIFY(!reuseste(db, QStringLiteral("DELETE FROM %1 WHERE Document = 'DOC VALIDAT'").arg(header)));
    QVERIFY(!reuseste(db, QStringLiteral("DELETE FROM %1 WHERE %2 = 'DOC VALIDAT'").arg(allocations, payer)));
    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(header)), 1);
    // The refusal reaches the user as the trigger's own words.
    server::executa(db, QStringLiteral("SAVEPOINT refuz"));
    try {
        server::executa(db, QStringLiteral("DELETE FROM %1 WHERE Document = 'DOC VALIDAT'").arg(header));
        QFAIL("the validated document was deleted");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Descriere, QStringLiteral("Document validat, stergere imposibila !"));
        // The trigger's refusal must carry the number of an integrity violation, with the
        // trigger's text unchanged in Descriere.
        QCOMPARE(e.Numar, platform::err::IncalcareIntegritate);
    }
    // On PostgreSQL the failed delete leaves the transaction refusing further statements until
    // this rollback, and the test still has checks to make in it.
    server::executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT refuz"));
    QCOMPARE(randuri("DOC VALIDAT"), 2);

    // ...except, for a supplier payment in lei, while its save raises the flag to write them
    // again; a receipt's stay.
    server::executa(db, QStringLiteral("UPDATE an SET camp = 1"));
    const bool plata = header == QLatin1String("CapPlati");
    // The same statement was refused a few steps earlier, so the flag is the only thing that
    // changed. It opens the way for the payment, whose count drops to 0, while the receipt keeps
    // its 2 rows.
    QCOMPARE(reuseste(db, QStringLiteral("DELETE FROM %1 WHERE %2 = 'DOC VALIDAT'").arg(allocations, payer)), plata);
    QCOMPARE(randuri("DOC VALIDAT"), plata ? 0 : 2);
}

// Deleting a client document removes its custody bookings and the allocations it made as a
// payer (a return); a currency document likewise removes the allocations it made.
void TestSchema::deletingAHeaderRemovesItsBookings()
{
    const QSqlDatabase &db = soc_->db();
    // Two documents get identical bookings and just 'FC 1' is deleted afterwards. 'FC 2' is there
    // to show that the triggers remove rows by document and do not empty the tables.
    for (const char *doc : {"FC 1", "FC 2"}) {
        server::executa(db, QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului])"
                                           " VALUES (?, 72, 1, '2009-03-05')"),
                        {QString::fromLatin1(doc)});
        server::executa(db, QStringLiteral("INSERT INTO Prod (Document, Crt, [Cod Produs], Ec, TipC, Cantitate)"
                                           " VALUES (?, 1, 'P1', 72, 0, 5)"),
                        {QString::fromLatin1(doc)});
        // The client document stands as the payer with a negative amount, the way a return is set
        // against an earlier invoice, here 'FC 0'.
        server::executa(db, QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare,"
                                           " NrDocumentIncasat, Suma) VALUES ('C001', ?, 'FC 0', -5)"),
                        {QString::fromLatin1(doc)});
    }
    // A currency document is the payer in the payments' allocation table, the counterpart of the
    // returns above in the receipts' table.
    server::executa(db, QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului],"
                                       " [Tip Valuta], [Curs Valutar]) VALUES ('EX 1', 13, 1, '2009-03-05', 'EUR', 4.9)"));
    server::executa(db, QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma)"
                                       " VALUES ('F001', 'EX 1', 'F-9', 10)"));

    server::executa(db, QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = 'FC 1'"));
    server::executa(db, QStringLiteral("DELETE FROM CapDocIntE WHERE Document = 'EX 1'"));

    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM Prod WHERE Document = 'FC 1'")), 0);
    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = 'FC 1'")), 0);
    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM Prod WHERE Document = 'FC 2'")), 1);
    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM IncasariDefalcate WHERE NrDocumentIncasare = 'FC 2'")), 1);
    // Counts the table whole, which works because the row for 'EX 1' was the only one in it.
    QCOMPARE(numar(db, QStringLiteral("SELECT COUNT(*) FROM PlatiDefalcate")), 0);
}

// The company connection sees the users through AdmTessel and cannot change them; the rights
// of its users are its own rows.
void TestSchema::companyConnectionReadsTheCatalogueOnly()
{
    // A new connection, opened as the program would open it and outside the transactions of
    // init(). It sees what the fixture has committed.
    auto soc = server_->deschideSocietate();
    QCOMPARE(numar(soc->db(), QStringLiteral("SELECT COUNT(*) FROM AdmTessel.Useri WHERE Id = ?"),
                   {server_->IdUtilizator}),
             1);
    // A folder's company connection attaches the catalogue file read-only; on PostgreSQL the
    // roles the administrator grants decide who writes it.
    if (!server::estePostgres(soc->db())) {
        // This connection has no transaction yet, so one is opened around the attempt. Should the
        // delete ever be let through, the rollback keeps the fixture's users for the tests that
        // follow.
        server::executa(soc->db(), QStringLiteral("BEGIN"));
        QVERIFY(!reuseste(soc->db(), QStringLiteral("DELETE FROM AdmTessel.Useri")));
        server::executa(soc->db(), QStringLiteral("ROLLBACK"));
    }
    QCOMPARE(numar(soc->db(), QStringLiteral("SELECT COUNT(*) FROM Drepturi WHERE IdUtilizator = ? AND IdSocietate = ?"),
                   {server_->IdUtilizator, server_->IdSocietate}),
             2);
    // The rights table does not exist in the catalogue, so even a plain SELECT on it must fail
    // there. reuseste() keeps that failure from spoiling the transaction.
    QVERIFY(!reuseste(cat_->db(), QStringLiteral("SELECT COUNT(*) FROM Drepturi")));
}

// A price-list line an older screen stored without a currency found no rate, and orders and
// invoices offered its product at 0: the schema's upkeep gives it lei, a currency set stays.
void TestSchema::aPriceLineLeftWithoutCurrencyIsInLei()
{
    const QSqlDatabase db = soc_->db();
    // The currency may already be in the list, and either case is fine: what matters is that EUR
    // exists for the second price line.
    server::executa(db, QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.9) ON CONFLICT DO NOTHING"));
    server::executa(db, QStringLiteral("INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 7', 'Veche', '2009-01-01', '2009-12-31')"));
    server::executa(db, QStringLiteral("INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES"
                                       " ('LP 7', 'P1', 'Lapte', 5, NULL, 1), ('LP 7', 'P2', 'Paine', 2, 'EUR', 2)"));
    // Runs the upkeep again on a database that already has this schema, so the step must be
    // repeatable as well as mend the line. The lines were inserted before it on purpose.
    server::schema::tradedocs(db);
    // The join checks more than the line's new currency: ROL must also have its row in the
    // currency list, since without it the line would still find no rate.
    QCOMPARE(numar(db, QStringLiteral("SELECT count(*) FROM LPL l INNER JOIN LpVal v ON v.Valuta = l.Valuta"
                                      " WHERE l.Lp = 'LP 7' AND l.Cod = 'P1' AND v.Valuta = 'ROL'")),
             1);
    QCOMPARE(numar(db, QStringLiteral("SELECT count(*) FROM LPL WHERE Lp = 'LP 7' AND Cod = 'P2' AND Valuta = 'EUR'")), 1);
}

// Every index costs every save a write. One whose columns lead another index of the same table,
// in the same directions, serves no reading the longer one does not serve as well.
void TestSchema::noIndexRepeatsTheLeadOfAnother()
{
    // The answer is gathered as pairs "short < long", so a failure names the indexes to look at.
    // The two engines describe their indexes differently, and each branch fills the same list.
    const QSqlDatabase &db = soc_->db();
    QStringList repetate;
    // Both branches follow the same rules. Unique indexes are left out as the shorter one, since
    // they enforce a constraint besides serving reads, and partial indexes are left out altogether
    // because they cover some rows only. In the PostgreSQL statement the slices run from 0, as
    // these catalogue vectors do, and count key columns only, without included ones.
    if (server::estePostgres(db)) {
        // Untranslated: the array slices are not bracketed names.
        QSqlQuery q = server::executaNetradus(
            db, QStringLiteral("SELECT a.indexrelid::regclass::text || ' < ' || b.indexrelid::regclass::text"
                               " FROM pg_index a JOIN pg_index b ON b.indrelid = a.indrelid AND b.indexrelid <> a.indexrelid"
                               " JOIN pg_class t ON t.oid = a.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
                               " WHERE n.nspname = current_schema() AND NOT a.indisunique AND a.indexprs IS NULL"
                               " AND a.indpred IS NULL AND b.indpred IS NULL AND a.indnkeyatts < b.indnkeyatts"
                               " AND (b.indkey::int2[])[0:a.indnkeyatts - 1] = (a.indkey::int2[])[0:a.indnkeyatts - 1]"
                               " AND (b.indoption::int2[])[0:a.indnkeyatts - 1] = (a.indoption::int2[])[0:a.indnkeyatts - 1]"));
        while (q.next())
            repetate << q.value(0).toString();
    } else {
        struct Index {
            QString nume;
            QStringList chei;   // column and direction; an expression never matches
            // Keeps a unique index from being reported as the shorter one. It can still be the
            // longer one that makes another needless.
            bool unic;
        };
        // Grouped by table, because indexes with the same column names on different tables have
        // nothing to do with each other.
        QMap<QString, QList<Index>> peTabel;
        QSqlQuery q = server::executa(
            db, QStringLiteral("SELECT l.name, m.tbl_name, l.\"unique\", l.partial FROM sqlite_master m, pragma_index_list(m.tbl_name) l"
                               " WHERE m.type = 'table'"));
        while (q.next()) {
            // The fourth column is the partial flag. Such an index is skipped both as the shorter
            // and as the longer one.
            if (q.value(3).toInt())
                continue;
            Index ix{q.value(0).toString(), {}, q.value(2).toInt() != 0};
            // The condition key = 1 leaves out the row identifier that SQLite appends to an index,
            // and seqno gives the columns in index order, which the comparison below depends on.
            QSqlQuery c = server::executa(db, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                                          {ix.nume});
            // A column becomes text such as "Document 0", with 1 for descending, so direction
            // takes part in the comparison. An expression has no column name; putting the index's
            // own name in its place makes it differ from the entries of other indexes.
            while (c.next())
                ix.chei << (c.value(0).isNull() ? QStringLiteral("(expr %1)").arg(ix.nume)
                                                : c.value(0).toString() + QLatin1Char(' ') + c.value(1).toString());
            peTabel[q.value(1).toString()] << ix;
        }
        // Compares each pair within a table. With [Document] beside [Document, Crt] the first is
        // reported, while [Crt] is not, as it does not lead. The length test is strict, which also
        // keeps an index from matching itself.
        for (const QList<Index> &indexuri : std::as_const(peTabel))
            for (const Index &a : indexuri)
                for (const Index &b : indexuri)
                    if (!a.unic && a.chei.size() < b.chei.size() && b.chei.mid(0, a.chei.size()) == a.chei)
                        repetate << a.nume + QStringLiteral(" < ") + b.nume;
    }
    QVERIFY2(repetate.isEmpty(), qPrintable(repetate.join(QStringLiteral(", "))));
}

// A sale or purchase dated in its depot's closed period keeps its lines as they were validated,
// whoever writes (the server refuses, not the program); one dated after the period changes
// freely.
void TestSchema::aClosedPeriodKeepsItsLines()
{
    const QSqlDatabase &db = soc_->db();
    // The order is needed: the closing dates are set last, because afterwards the lines of 'FC 31'
    // and 'FF 31' could no longer be inserted. With the period closed up to 2009-03-31, the
    // documents of 5 March fall inside it and those of 5 April outside.
    for (const char *sql : {
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
             " VALUES ('FC 31', 5, 1, '2009-03-05', 'C001'), ('FC 41', 5, 1, '2009-04-05', 'C001')",
             "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea)"
             " VALUES ('FC 31', 1, 'P1', 1), ('FC 41', 1, 'P1', 1)",
             "INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Tip Valuta], [Curs Valutar])"
             " VALUES ('FF 31', 59, 1, '2009-03-05', 'F001', 'ROL', 1), ('FF 41', 59, 1, '2009-04-05', 'F001', 'ROL', 1)",
             "INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea)"
             " VALUES ('FF 31', 1, 'P1', 1), ('FF 41', 1, 'P1', 1)",
             "UPDATE Depozite SET Clienti = '2009-03-31', Furnizori = '2009-03-31' WHERE Depozit = 1",
         })
        server::executa(db, QString::fromLatin1(sql));
    // The lines table and the series for a sale and for a purchase. The second name contains a
    // blank, so it carries its brackets with it into the statements.
    const struct {
        const char *linii, *serie;
    } documente[] = {{"Linii_IESIRI", "FC"}, {"[Linii DocIntE]", "FF"}};
    for (const auto &d : documente) {
        for (const bool inchis : {true, false}) {
            // The numbers 31 and 41 stand for the month inside and the month after the closed
            // period, giving for example 'FC 31' and 'FC 41'.
            const QString document = QStringLiteral("%1 %2").arg(QLatin1String(d.serie)).arg(inchis ? 31 : 41);
            // Insert, update and delete in this order. The delete has to come last: once it has
            // emptied the open document's lines, an update would find no row and pass without
            // testing anything.
            for (const char *sql : {"INSERT INTO %1 (Document, Crt, [Cod Produs], Cantitatea) VALUES (?, 2, 'P1', 1)",
                                    "UPDATE %1 SET Cantitatea = 5 WHERE Document = ?", "DELETE FROM %1 WHERE Document = ?"}) {
                const QString text = QString::fromLatin1(sql).arg(QLatin1String(d.linii));
                // Accepted must mean exactly not closed, so both a missing refusal and an unwanted
                // one fail, and the message names the document and the statement.
                QVERIFY2(reuseste(db, text, {document}) == !inchis, qPrintable(document + QStringLiteral(": ") + text));
            }
        }
    }
}

// Supplies main() with a QCoreApplication, so the program runs without a display. The moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_server_schema.moc"
