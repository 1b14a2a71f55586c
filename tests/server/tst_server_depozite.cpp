// The depots' own stock triggers: receipt-note lines enter their note's depot and leave it when
// the note is deleted; custody notes (70) put their goods into the custody depot they name and
// their returns (71) take them out, also when the depot is named after the lines were written;
// a depot made by AdaugaDepozit has them and StergeDepozit takes them away; a depot made before
// them gets them when the schema is applied. A product, added before or after a depot, has a
// live stock row in it and a statistics row for each of its 13 periods. A currency added by
// AdaugaValuta is a new rate column and its price-list rate; a code that is not three letters
// never reaches the statement.
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/dialect.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/apelprocedura.h"
#include "server/proc_valuta.h"
#include "server/proceduri.h"
#include "server/schema.h"
#include "tests/fixtures/fixtures.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace platform::db;

class TestDepozite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void miscari_data();
    void miscari();
    void depozitNouSiSters();
    void depozitVechiLaAplicareaSchemei();
    void produsNouInFiecareDepozit();
    void valutaNoua_data();
    void valutaNoua();

private:
    int numara(const QString &sql, const QVariantList &valori = {})
    {
        return l_->Execute(sql, valori)->Fields(0).Value().toInt();
    }
    // Statistics rows of the product in the depot, and how many of them are not all zeros.
    std::pair<int, int> statistici(const QString &cod, int depozit)
    {
        const QString sql = QStringLiteral("SELECT count(*), coalesce(sum(CASE WHEN [SI Luna Cantitativ] <> 0"
                                           " OR [Stoc Cantitativ] <> 0 OR PretDescarcare <> 0 OR Pump <> 0 THEN 1 ELSE 0 END), 0), count(DISTINCT Luna)"
                                           " FROM StatisticaProduse WHERE [Cod Produs] = ? AND IdDepozit = ?");
        auto rs = l_->Execute(sql, {cod, depozit});
        return {rs->Fields(0).Value().toInt() == rs->Fields(2).Value().toInt() ? rs->Fields(0).Value().toInt() : -1,
                rs->Fields(1).Value().toInt()};
    }
    double stoc(int depozit, const QString &cod)
    {
        auto rs = l_->Execute(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod});
        return rs->Eof() ? 0 : rs->Fields(0).Value().toDouble();
    }
    bool pePostgres() const { return l_->motor() == Motor::PostgreSQL; }
    // The company's triggers whose names match a wildcard model.
    int declansatoare(const QString &model)
    {
        const InterogareStructura q = l_->dialect().triggere();
        QStringList toate;
        for (auto rs = l_->Execute(q.sql, q.valori); !rs->Eof(); rs->MoveNext())
            toate << rs->Fields(0).Value().toString();
        const QRegularExpression potrivire(QRegularExpression::wildcardToRegularExpression(model),
                                           QRegularExpression::CaseInsensitiveOption);
        return int(toate.filter(potrivire).size());
    }
    bool tabelExista(const QString &tabel) { return platform::db::tabelExista(*l_, tabel); }

    // The rate table's columns, named as the engine keeps them (lower case on PostgreSQL).
    QStringList coloaneCurs() { return coloaneTabel(*l_, QStringLiteral("Curs Valutar")); }

    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

void TestDepozite::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
}

void TestDepozite::init()
{
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    l_->BeginTrans();   // every case starts from the fixture's rows
    for (const char *sql : {
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0), ('SERV', 5)",
             "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G')",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G')",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA) VALUES"
             " ('P2', 'Paine', 'MARFA', 'S', 19), ('X9', 'Nou', 'MARFA', 'S', 19), ('S1', 'Transport', 'SERV', 'S', 19)",
         })
        l_->Execute(QString::fromLatin1(sql));
}

void TestDepozite::cleanup()
{
    if (l_ && l_->inTransaction())
        l_->RollbackTrans();
    l_.reset();
}

// Each case: statements, then the stock of P2 (and X9) in depots 1 and 2. The fixture starts
// depot 1 with P2 at 2 and depot 2 without P2.
void TestDepozite::miscari_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<double>("p2in1");
    QTest::addColumn<double>("p2in2");
    QTest::addColumn<double>("x9in2");
    const QString nota = QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Intrare Gestiune])"
                                        " VALUES ('FF 1', 'NIR 1', %1, '2009-03-01')");
    const QString liniiNota = QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES"
                                             " ('FF 1', 1, 'P2', 7), ('FF 1', 2, 'X9', 3)");
    QTest::newRow("note lines enter their depot") << QStringList{nota.arg(2), liniiNota} << 2.0 << 7.0 << 3.0;
    QTest::newRow("note deleted: they leave")
        << QStringList{nota.arg(2), liniiNota, QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = 'FF 1'")} << 2.0
        << 0.0 << 0.0;
    QTest::newRow("other depot untouched") << QStringList{nota.arg(1), liniiNota} << 9.0 << 0.0 << 0.0;

    const QString aviz = QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, DepCust)"
                                        " VALUES ('%1', %2, 1, '2009-03-01', 'C1', %3)");
    const QString linie = QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea) VALUES"
                                         " ('%1', 1, 'P2', %2), ('%1', 2, 'S1', 1)");
    QTest::newRow("custody note into its depot") << QStringList{aviz.arg("CU 1").arg(70).arg(2), linie.arg("CU 1").arg(5)}
                                                 << 2.0 << 5.0 << 0.0;
    QTest::newRow("custody return out of it")
        << QStringList{aviz.arg("CU 1").arg(70).arg(2), linie.arg("CU 1").arg(5), aviz.arg("CU 2").arg(71).arg(2),
                       linie.arg("CU 2").arg(2)}
        << 2.0 << 3.0 << 0.0;
    QTest::newRow("depot named after the lines, as the save writes them")
        << QStringList{aviz.arg("CU 1").arg(70).arg(0), linie.arg("CU 1").arg(5),
                       QStringLiteral("UPDATE CAP_IESIRI SET DepCust = 2 WHERE Document = 'CU 1'")}
        << 2.0 << 5.0 << 0.0;
    QTest::newRow("lines re-written by a save move only the difference")
        << QStringList{aviz.arg("CU 1").arg(70).arg(2), linie.arg("CU 1").arg(5),
                       QStringLiteral("DELETE FROM Linii_IESIRI WHERE Document = 'CU 1'"), linie.arg("CU 1").arg(4),
                       QStringLiteral("UPDATE CAP_IESIRI SET DepCust = 2 WHERE Document = 'CU 1'")}
        << 2.0 << 4.0 << 0.0;
    QTest::newRow("custody note deleted")
        << QStringList{aviz.arg("CU 1").arg(70).arg(2), linie.arg("CU 1").arg(5),
                       QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = 'CU 1'")}
        << 2.0 << 0.0 << 0.0;
    QTest::newRow("a sale moves nothing here") << QStringList{aviz.arg("FC 1").arg(9).arg(2), linie.arg("FC 1").arg(5)}
                                               << 2.0 << 0.0 << 0.0;
}

void TestDepozite::miscari()
{
    QFETCH(QStringList, sql);
    QFETCH(double, p2in1);
    QFETCH(double, p2in2);
    QFETCH(double, x9in2);
    for (const QString &s : sql)
        l_->Execute(s);
    QCOMPARE(stoc(1, QStringLiteral("P2")), p2in1);
    QCOMPARE(stoc(2, QStringLiteral("P2")), p2in2);
    QCOMPARE(stoc(2, QStringLiteral("X9")), x9in2);
    QCOMPARE(stoc(2, QStringLiteral("S1")), 0.0);
}

void TestDepozite::depozitNouSiSters()
{
    l_->Execute(QStringLiteral("exec AdaugaDepozit 7, 'Sud', 0"));
    // Its own of every subsystem: new products (1), receipt notes and custody (5), transfers and
    // stock-takings (4), production notes (2).
    QCOMPARE(declansatoare(QStringLiteral("trg_*_7_*")), 12);
    l_->Execute(QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Intrare Gestiune])"
                               " VALUES ('FF 7', 'NIR 1', 7, '2009-03-01')"));
    l_->Execute(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES ('FF 7', 1, 'P2', 4)"));
    QCOMPARE(stoc(7, QStringLiteral("P2")), 4.0);
    l_->Execute(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = 'FF 7'"));
    QCOMPARE(stoc(7, QStringLiteral("P2")), 0.0);
    l_->Execute(QStringLiteral("exec StergeDepozit 7"));
    QCOMPARE(declansatoare(QStringLiteral("trg_*_7_*")), 0);
    // With the depot gone, note lines of any other depot still save.
    l_->Execute(QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, Depozit, [Data Intrare Gestiune])"
                               " VALUES ('FF 8', 'NIR 2', 1, '2009-03-01')"));
    l_->Execute(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES ('FF 8', 1, 'P2', 1)"));
    QCOMPARE(stoc(1, QStringLiteral("P2")), 3.0);
}

void TestDepozite::depozitVechiLaAplicareaSchemei()
{
    l_->RollbackTrans();
    l_.reset();
    {
        server::ConexiuneFisier soc(server_->caleSocietate());
        for (const char *sql : {"DROP TRIGGER trg_nir_2_ai", "DROP TRIGGER trg_cust_2_au"})
            server::executa(soc.db(), QString::fromLatin1(sql));
        server::creeazaSchemaSocietate(soc.db());
    }
    init();
    QCOMPARE(declansatoare(QStringLiteral("trg_*_2_*")), 12);
}

void TestDepozite::produsNouInFiecareDepozit()
{
    // Products inserted by the fixture (init) into depots 1 and 2: zero rows, 13 periods each;
    // the live stock depot 1 already held for P2 keeps its figure.
    const QStringList produse{QStringLiteral("P2"), QStringLiteral("X9"), QStringLiteral("S1")};
    for (const QString &cod : produse)
        for (int d : {1, 2}) {
            QCOMPARE(statistici(cod, d), std::make_pair(13, 0));
            QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM [%1] WHERE COD = ?").arg(d), {cod}), 1);
        }
    QCOMPARE(stoc(1, QStringLiteral("P2")), 2.0);

    // A depot added later gets rows for the products already there; a product added after it,
    // rows in all three.
    l_->Execute(QStringLiteral("exec AdaugaDepozit 7, 'Sud', 0"));
    for (const QString &cod : produse) {
        QCOMPARE(statistici(cod, 7), std::make_pair(13, 0));
        QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM [7] WHERE COD = ? AND Stoc = 0"), {cod}), 1);
    }
    l_->Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA)"
                               " VALUES ('N1', 'Nou', 'MARFA', 'S', 19)"));
    for (int d : {1, 2, 7}) {
        QCOMPARE(statistici(QStringLiteral("N1"), d), std::make_pair(13, 0));
        QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM [%1] WHERE COD = 'N1'").arg(d)), 1);
    }

    // The depot still goes, rows and trigger with it, and products are still added after.
    l_->Execute(QStringLiteral("exec StergeDepozit 7"));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM StatisticaProduse WHERE IdDepozit = 7")), 0);
    QVERIFY(!tabelExista(QStringLiteral("7")));
    l_->Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA)"
                               " VALUES ('N2', 'Alt nou', 'MARFA', 'S', 19)"));
    QCOMPARE(numara(QStringLiteral("SELECT count(*) FROM StatisticaProduse WHERE [Cod Produs] = 'N2'")), 26);

    // A file whose products came before the triggers gets their missing rows when the schema is
    // applied; rows with figures stay as they are.
    l_->Execute(QStringLiteral("DELETE FROM StatisticaProduse WHERE [Cod Produs] = 'X9' AND Luna > 6"));
    l_->Execute(QStringLiteral("DELETE FROM [2] WHERE COD = 'X9'"));
    l_->Execute(QStringLiteral("UPDATE StatisticaProduse SET Pump = 4 WHERE [Cod Produs] = 'X9' AND Luna = 1"));
    l_->CommitTrans();
    l_.reset();
    {
        server::ConexiuneFisier soc(server_->caleSocietate());
        server::creeazaSchemaSocietate(soc.db());
        QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT count(*) FROM StatisticaProduse"
                                                                 " WHERE [Cod Produs] = 'X9'")).toInt(), 26);
        QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT count(*) FROM [2] WHERE COD = 'X9'")).toInt(), 1);
        QCOMPARE(server::valoareScalara(soc.db(), QStringLiteral("SELECT sum(Pump) FROM StatisticaProduse"
                                                                 " WHERE [Cod Produs] = 'X9'")).toDouble(), 8.0);
        // Back to the fixture's rows for the other cases.
        for (const char *sql : {"DELETE FROM StatisticaProduse", "DELETE FROM CoduriProdus", "DELETE FROM Subgrupeprodus",
                                "DELETE FROM GrupeProdus", "DELETE FROM TipuriProduse",
                                "DELETE FROM [1] WHERE COD NOT IN ('P1', 'P2', 'P3')", "DELETE FROM [2]"})
            server::executa(soc.db(), QString::fromLatin1(sql));
    }
    init();
}

void TestDepozite::valutaNoua_data()
{
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("eroare");      // 0: added
    QTest::addColumn<QString>("coloana");
    QTest::newRow("litere mici") << QStringLiteral("gbp") << 0 << QStringLiteral("GBP");
    QTest::newRow("cu blancuri") << QStringLiteral(" chf ") << 0 << QStringLiteral("CHF");
    QTest::newRow("existenta") << QStringLiteral("EUR") << int(server::EroareValutaExistenta) << QString();
    QTest::newRow("existenta, alt caz") << QStringLiteral("usd") << int(server::EroareValutaExistenta) << QString();
    QTest::newRow("lei") << QStringLiteral("ROL") << int(server::EroareCodValuta) << QString();
    QTest::newRow("goala") << QString() << int(server::EroareCodValuta) << QString();
    QTest::newRow("doua litere") << QStringLiteral("EU") << int(server::EroareCodValuta) << QString();
    QTest::newRow("patru litere") << QStringLiteral("EURO") << int(server::EroareCodValuta) << QString();
    QTest::newRow("cifra") << QStringLiteral("E1R") << int(server::EroareCodValuta) << QString();
    QTest::newRow("diacritic") << QStringLiteral("\u0102BC") << int(server::EroareCodValuta) << QString();
    QTest::newRow("paranteza") << QStringLiteral("X]Y") << int(server::EroareCodValuta) << QString();
    QTest::newRow("instructiune") << QStringLiteral("A;DROP") << int(server::EroareCodValuta) << QString();
    QTest::newRow("prea lunga") << QStringLiteral("GBP REAL, X") << int(server::EroareParametri) << QString();
}

void TestDepozite::valutaNoua()
{
    QFETCH(QString, cod);
    QFETCH(int, eroare);
    QFETCH(QString, coloana);
    // A price-list rate typed before the column existed stays as it was.
    l_->Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('CHF', 4.5)"));
    const QStringList inainte = coloaneCurs();
    int primita = 0;
    try {
        Comanda c(l_.get());
        c.setCommandText(QStringLiteral("AdaugaValuta"));
        c.setCommandType(adCmdStoredProc);
        c.Parameters().Append(c.CreateParameter(QStringLiteral("Valuta"), adVarWChar, adParamInput, 10, cod));
        c.Execute();
    } catch (const platform::Eroare &e) {
        primita = e.Numar;
    }
    QCOMPARE(primita, eroare);
    if (eroare != 0) {
        QCOMPARE(coloaneCurs(), inainte);
        return;
    }
    QCOMPARE(coloaneCurs(), inainte + QStringList{pePostgres() ? coloana.toLower() : coloana});
    const double curs = l_->Execute(QStringLiteral("SELECT Curs FROM LpVal WHERE Valuta = ?"), {coloana})
                            ->Fields(0).Value().toDouble();
    QCOMPARE(curs, coloana == QLatin1String("CHF") ? 4.5 : 1.0);
    // The new column takes a rate for a day, as the table's own currencies do, and refuses 0.
    l_->Execute(QStringLiteral("INSERT INTO [Curs Valutar] (Data, %1) VALUES ('2009-03-02', 5.25)").arg(coloana));
    QVERIFY_THROWS_EXCEPTION(platform::Eroare,
                             l_->Execute(QStringLiteral("INSERT INTO [Curs Valutar] (Data, %1) VALUES ('2009-03-03', 0)")
                                             .arg(coloana)));
}

QTEST_MAIN(TestDepozite)
#include "tst_server_depozite.moc"
