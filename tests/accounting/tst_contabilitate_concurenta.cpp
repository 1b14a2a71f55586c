// Two computers (processes with VELMORA_COMPUTER PC1 and PC2) on one server, a folder or a
// PostgreSQL database: both list the same budget row and change it, the first write stays and
// the second is refused as a row changed by another user; both save accounting notes at once,
// every note under its own key with exactly its own lines, and the database is sound afterwards.
#include "tests/fixtures/copil.h"
#include "tests/shell/clienttestsupport.h"

#include "accounting/buget.h"
#include "accounting/notacontabila.h"
#include "accounting/zinregistrari.h"
#include "platform/controls/combobox.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"

#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int Note = 8;

QByteArray citesteLinie()
{
    char linie[64];
    return std::fgets(linie, sizeof linie, stdin) ? QByteArray(linie).trimmed() : QByteArray();
}

void spune(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// One computer. "buget": lists February's row of group 6A, says "ready", and on "go" writes
// its value (from the computer name: PC1 77, PC2 88), answering "scris" or the refusal's number.
// "note": on "go" saves its notes, every line naming this computer, and prints their keys.
int calculator(const QString &mod, const QString &folder)
{
    ModulSubrutine::AflaNumeCalculator();
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    clienttest::conecteaza(folder, calculator);
    platform::components::FakeCutieMesaj mesaj;
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 10);
    auto &legatura = aMdiAlba::instance().Legatura();
    int rezultat = 0;
    if (mod == QLatin1String("buget")) {
        legatura.setAsyncMode(platform::db::AsyncMode::Manual);
        accounting::inregistreazaEcranele();
        aMdiAlba::instance().show();
        auto &f = platform::forms::instance<Buget>();
        aMdiAlba::instance().CeAsincron = 0;
        f.Load();
        (*f.cmb)(0)->setListIndex(0);
        (*f.cmb)(1)->setListIndex(2);
        (*f.txt)(0)->setText(QStringLiteral("6A"));
        f.cmdAction_Click(0);
        legatura.deliverCompletions();
        auto rs = f.ListaBugete();
        if (!rs || rs->RecordCount() != 1)
            return 2;
        rs->MoveFirst();
        spune("ready");
        if (citesteLinie() != "go")
            return 1;
        rs->Fields(6).setValue(calculator == QLatin1String("PC1") ? 77.0 : 88.0);
        try {
            rs->Update();
            spune("scris");
        } catch (const platform::Eroare &e) {
            std::printf("%d\n", e.Numar);
            std::fflush(stdout);
        }
        f.Unload();
    } else {
        spune("ready");
        if (citesteLinie() != "go")
            return 1;
        for (int i = 0; i < Note; ++i) {
            accounting::NotaDeSalvat nota;
            nota.jurnal = QStringLiteral("OD");
            nota.data = QDate(2009, 3, 12);
            nota.explicatie = calculator;
            for (int l = 1; l <= i + 1; ++l)
                nota.linii << accounting::LinieNota{l, QStringLiteral("60%1").arg(i), calculator, 1, 1};
            const QString cheie = accounting::SalveazaNota(legatura, nota);
            std::printf("%s=%d\n", qPrintable(cheie), i + 1);
        }
        spune("gata");
    }
    for (const auto &apel : mesaj.calls())
        rezultat += apel.title == QLatin1String("Eroare");
    ModulSubrutine::setObjMesaj(nullptr);
    return rezultat;
}

}  // namespace

class TestContabilitateConcurenta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bugetScrisDeDouaCalculatoare();
    void noteSalvateDeodata();

private:
    // PC1 and PC2 started in `mod` on `folder`, each past its "ready"; else why not.
    QString porneste(const QString &mod, const QString &folder, std::unique_ptr<QProcess> (&procese)[2]);
};

QString TestContabilitateConcurenta::porneste(const QString &mod, const QString &folder,
                                             std::unique_ptr<QProcess> (&procese)[2])
{
    for (int i = 0; i < 2; ++i) {
        auto &p = procese[i];
        p = std::make_unique<QProcess>();
        fixtures::pornesteCopil(*p, {QStringLiteral("--calculator"), mod, folder}, QStringLiteral("PC%1").arg(i + 1));
        if (const QString esec = fixtures::asteaptaLinia(*p, "ready", 30000); !esec.isEmpty())
            return esec;
    }
    return {};
}

void TestContabilitateConcurenta::bugetScrisDeDouaCalculatoare()
{
    fixtures::ServerDeTest server;
    {
        auto db = server.deschideSocietate();
        server::executa(db->db(), QStringLiteral("INSERT INTO yC1 (Cod, Tip) VALUES ('6A', 0)"));
        // The centre gets its twelve months from the server's trigger.
        server::executa(db->db(), QStringLiteral("INSERT INTO yC2 (CodC, Cod, Denumire) VALUES ('61', '6A', 'Unu')"));
    }
    std::unique_ptr<QProcess> procese[2];
    const QString esec = porneste(QStringLiteral("buget"), server.dir(), procese);
    QVERIFY2(esec.isEmpty(), qPrintable(esec));
    // Both listed the row; PC1 writes first, then PC2 writes over a row changed since it listed it.
    const QByteArray asteptat[2] = {"scris", "-2147217864"};
    for (int i = 0; i < 2; ++i) {
        procese[i]->write("go\n");
        const QString raspuns = fixtures::asteaptaLinia(*procese[i], asteptat[i], 30000);
        QVERIFY2(raspuns.isEmpty(), qPrintable(raspuns));
        QVERIFY2(fixtures::aIncheiatBine(*procese[i], 30000), qPrintable(fixtures::despreCopil(*procese[i])));
    }
    auto db = server.deschideSocietate();
    // One row was written, with the first computer's value.
    QSqlQuery q = server::executa(db->db(), QStringLiteral("SELECT V FROM yCB WHERE V IN (77, 88)"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 77.0);
    QVERIFY(!q.next());
}

void TestContabilitateConcurenta::noteSalvateDeodata()
{
    fixtures::ServerDeTest server;
    std::unique_ptr<QProcess> procese[2];
    const QString esec = porneste(QStringLiteral("note"), server.dir(), procese);
    QVERIFY2(esec.isEmpty(), qPrintable(esec));
    for (auto &p : procese)
        p->write("go\n");
    // key -> (computer, lines) as each computer saved it.
    QMap<QString, QPair<QString, int>> salvate;
    for (int i = 0; i < 2; ++i) {
        auto &p = procese[i];
        QVERIFY2(fixtures::aIncheiatBine(*p, 120000), qPrintable(fixtures::despreCopil(*p)));
        const QList<QByteArray> linii = p->readAllStandardOutput().split('\n');
        QVERIFY(linii.contains("gata"));
        for (const QByteArray &l : linii) {
            const qsizetype egal = l.lastIndexOf('=');
            if (egal < 0)
                continue;
            const QString cheie = QString::fromUtf8(l.left(egal));
            QVERIFY2(!salvate.contains(cheie), qPrintable(cheie));
            salvate.insert(cheie, {QStringLiteral("PC%1").arg(i + 1), l.mid(egal + 1).toInt()});
        }
    }
    QCOMPARE(salvate.size(), 2 * Note);
    auto db = server.deschideSocietate();
    for (auto it = salvate.cbegin(); it != salvate.cend(); ++it) {
        QSqlQuery q = server::executa(db->db(),
                                      QStringLiteral("SELECT count(*), COALESCE(SUM(CASE WHEN TitluCont <> ? THEN 1 ELSE 0 END), 0)"
                                                     " FROM zContaLinii_I WHERE Document = ?"),
                                      {it.value().first, it.key()});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), it.value().second);
        QCOMPARE(q.value(1).toInt(), 0);
    }
    QCOMPARE(server::verificaIntegritatea(db->db()), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    TestContabilitateConcurenta test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contabilitate_concurenta.moc"
