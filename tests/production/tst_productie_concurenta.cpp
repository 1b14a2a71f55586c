// Two computers (two processes, VELMORA_COMPUTER PC1 and PC2) start notes of one sheet in one
// depot at the same moment, as the production screen starts them: the sheet read, Start 20,
// then the materials taken and the residues given in one transaction, then the lines stored.
// Afterwards the keys differ, each material stands at its initial stock less what was
// granted and never below its reserved part, the product rose by both quantities; deleting a
// note as the browser does puts everything back.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "tests/fixtures/copil.h"
#include "platform/db/tranzactie.h"
#include "production/productie_comun.h"
#include "server/demo.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

namespace {

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(folder); }

// One computer starting one note of P2 for `cantitate`; prints its key and the granted
// quantity of each line, then stores the lines and releases the note.
int calculator(const QString &folder, double cantitate)
{
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::AflaNumeCalculator();
    auto &ctx = ModulSubrutine::Context();
    ctx.EcCurent = 90;
    ctx.DepozitCurent = 1;
    ctx.DataDocCurent = QDate(2009, 3, 16);
    ctx.DataPlatiiCurenta = ctx.DataDocCurent;
    auto linii = production::citesteFisaPlanificata(production::legatura(), QStringLiteral("P2"), cantitate);
    if (ModulSubrutine::IncepeDocument({.Operatiune = 20, .Client = QStringLiteral("P2"),
        .DenumireClient = QStringLiteral("Paine"), .SoldTotal = cantitate}) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(mesaj.last().text));
        return 2;
    }
    {
        shell::TranzactieStoc t;
        production::miscaStoculLaPornire(linii);
        t.commit();
    }
    {
        platform::db::Tranzactie t(production::legatura());
        int crt = 0;
        for (const auto &x : linii)
            production::legatura().Execute(QStringLiteral("INSERT INTO pNpL (Id, Crt, Cod, Denumire, Cantitate, Pret, Scriptic,"
                                                          " PretScriptic, Tip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                           {ctx.DocumentCurent, ++crt, x.cod, x.denumire, x.cantitate, x.pret,
                                            x.planificata, x.pret, x.tip});
        t.commit();
    }
    std::printf("%s", qPrintable(ctx.DocumentCurent));
    for (const auto &x : linii)
        std::printf(";%g", x.cantitate);
    std::printf("\n");
    std::fflush(stdout);
    ModulSubrutine::ElibereazaDocument();
    ModulSubrutine::setObjMesaj(nullptr);
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

}  // namespace

class TestProductieConcurenta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void douaCalculatoare();
};

void TestProductieConcurenta::douaCalculatoare()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    server::createDemo(dir.nume(), 2009);
    platform::db::Legatura l;
    l.Open(conexiune(dir.nume()));
    auto valoare = [&](const QString &sql, const QVariantList &v = {}) { return l.Execute(sql, v)->Fields(0).Value(); };
    // P2 from M1 (taken, 6 a piece) and R1 (given back, 1 a piece); 20 wanted, 10 free.
    l.Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep) VALUES ('P2', 'Paine', 1, 0, 1)"));
    l.Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip) VALUES"
                             " ('P2', 1, 'M1', 'Faina', 5, 2, 0, 'P'), ('P2', 2, 'R1', 'Tarate', 1, 1, 0, 'R')"));
    l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 12, R = 2 WHERE COD = 'M1'"));
    const double produs = valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P2'")).toDouble();
    const double rezidu = valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'R1'")).toDouble();

    std::vector<std::unique_ptr<QProcess>> procese;
    for (const char *nume : {"PC1", "PC2"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        fixtures::pornesteCopil(*p, {QStringLiteral("--nota"), dir.nume(), QStringLiteral("2")}, QString::fromLatin1(nume), env);
        procese.push_back(std::move(p));
    }
    QStringList chei;
    double acordat = 0;
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 60000), qPrintable(fixtures::despreCopil(*p)));
        const QStringList campuri = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u';');
        QCOMPARE(campuri.size(), 3);
        chei << campuri[0];
        acordat += campuri[1].toDouble();
    }
    QVERIFY(chei[0] != chei[1]);
    QVERIFY(chei[0].startsWith(QLatin1String("PRODUCTIE ")));
    const double material = valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'M1'")).toDouble();
    QCOMPARE(material, 12 - acordat);
    QVERIFY(material >= 2);
    QCOMPARE(acordat, 10.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P2'")).toDouble(), produs + 4);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'R1'")).toDouble(), rezidu + 4);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);

    // Deleted from the browser (marked 255, lines, header): materials back, residue and product out.
    for (const QString &cheie : chei) {
        platform::db::Tranzactie t(l);
        l.Execute(QStringLiteral("UPDATE pNp SET Ec = 255 WHERE Id = ?"), {cheie});
        l.Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {cheie});
        l.Execute(QStringLiteral("DELETE FROM pNp WHERE Id = ?"), {cheie});
        t.commit();
    }
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'M1'")).toDouble(), 12.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P2'")).toDouble(), produs);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'R1'")).toDouble(), rezidu);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--nota")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toDouble()); });
    TestProductieConcurenta test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_productie_concurenta.moc"
