// The stock-taking screen's long work stopped by the user: Escape pressed while the list is
// being built or put into the grid leaves the screen as it was (the filter shown, no line, no
// message, no working table), and the list is built in full when accepted again; a stored
// stock-taking stopped while it loads is left as stored, its lock given back; a print stopped
// while its lines are read prints nothing and marks nothing.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/controls/frame.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/controls/afisajsuma.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"

#include <QKeyEvent>

using stock::OSInventar;

class TestOSInventarOprire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listaOpritaCuEscape();
    void oprireInUmplereSiTiparire_data();
    void oprireInUmplereSiTiparire();

private:
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    QVariant valoare(const QString &sql)
    {
        auto rs = legatura().Execute(sql);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestOSInventarOprire::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    stock::inregistreazaEcranele();
    for (const char *cod : {"P1", "P2"})
        legatura().Execute(QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, Pump)"
                                          " VALUES (?, 3, 1, 2)"
                                          " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET Pump = excluded.Pump,"
                                          " [SI Luna Cantitativ] = NULL, [Stoc Cantitativ] = NULL, PretDescarcare = NULL"),
                           {QString::fromLatin1(cod)});
}

void TestOSInventarOprire::listaOpritaCuEscape()
{
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-02-28', Furnizori = '2009-03-10',"
                                      " Altele = '2009-03-31' WHERE Depozit = 1"));
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 1;
    OSInventar &e = platform::forms::instance<OSInventar>();
    e.Load();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    QVERIFY(!e.frmFiltru->isHidden());
    auto &mesaj = mediu_->client->mesaj();
    mesaj.clear();

    // Pressed while the first source is summed, it reaches the window between two sources.
    QCoreApplication::postEvent(e.frmAsteapta, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    e.Accepta();
    QVERIFY(!e.frmFiltru->isHidden());
    QVERIFY(e.frmAsteapta->isHidden());
    QCOMPARE(e.LiniiInv->Linii()->NumarElemente(), 0);
    QVERIFY(mesaj.calls().isEmpty());
    QVERIFY(e.isLoaded());
    QVERIFY(!platform::db::tabelTemporarExista(legatura(), QStringLiteral("InvTemp")));

    e.Accepta();
    QVERIFY(e.frmFiltru->isHidden());
    QVERIFY(e.LiniiInv->Linii()->NumarElemente() > 0);
    e.Unload();
}

namespace {

class Numaratoare : public platform::reports::ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportNumaratoare"); }
    QVariant call(const QString &, QVariantList &) override { return {}; }
};

enum Faza { UmplereListaNoua, IncarcareSalvat, Previzualizare, SalvareSiTiparire };

void apasaEscape()
{
    QCoreApplication::postEvent(&aMdiAlba::instance(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

}  // namespace

void TestOSInventarOprire::oprireInUmplereSiTiparire_data()
{
    QTest::addColumn<int>("faza");
    QTest::newRow("a reopening's list going into the grid") << int(UmplereListaNoua);
    QTest::newRow("a stored stock-taking loading") << int(IncarcareSalvat);
    QTest::newRow("a preview reading its lines") << int(Previzualizare);
    QTest::newRow("the print after the save") << int(SalvareSiTiparire);
}

void TestOSInventarOprire::oprireInUmplereSiTiparire()
{
    QFETCH(int, faza);
    platform::reports::ReportFactory reala;
    reala.setCreator(QStringLiteral("RaportNumaratoare"), [] { return std::make_unique<Numaratoare>(); });
    platform::reports::RecordingReportFactory tiparite(reala);
    legatura().Execute(QStringLiteral("DELETE FROM CapInventar"));
    legatura().Execute(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                                      " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                                      " [Diferente Minus]) VALUES ('INVENTAR 0', '2009-03-01', 1, 1, 'Central', 'G', 'C',"
                                      " 'K', 4, 0, 0)"));
    legatura().Execute(QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret,"
                                      " [Stoc Scriptic], Crt, Diferente) VALUES ('INVENTAR 0', 'P1', 'Produs 1', 2, 2, 1, 0),"
                                      " ('INVENTAR 0', 'P2', 'Produs 2', 2, 0, 2, 1)"));
    const QString inventare = QStringLiteral("SELECT count(*) || '/' || coalesce(sum(Printat), 0) FROM CapInventar");
    // The lines, and the live stock their differences reach.
    const QString linii = QStringLiteral("SELECT count(*) || '/' || sum(Diferente) || '/' ||"
                                         " (SELECT coalesce(sum(Stoc), 0) FROM [1]) FROM LiniiInv");
    const QString inainte = valoare(inventare).toString() + valoare(linii).toString();
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 1;
    OSInventar &e = platform::forms::instance<OSInventar>();
    auto &mesaj = mediu_->client->mesaj();

    if (faza == UmplereListaNoua) {
        // No validated period: a reopening, whose list is read in one statement and whose
        // first turn of the wait comes while its lines go into the grid.
        legatura().Execute(QStringLiteral("UPDATE Depozite SET Clienti = NULL, Furnizori = NULL, Altele = NULL"
                                          " WHERE Depozit = 1"));
        e.Load();
        e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
        mesaj.clear();
        apasaEscape();
        e.Accepta();
        QVERIFY(!e.frmFiltru->isHidden());
        QVERIFY(e.frmAsteapta->isHidden());
        QCOMPARE(e.LiniiInv->Linii()->NumarElemente(), 0);
        QCOMPARE(e.lblValStoc->Valoare(), 0.0);
        QVERIFY(mesaj.calls().isEmpty());
        e.Accepta();
        QVERIFY(e.frmFiltru->isHidden());
        QVERIFY(e.LiniiInv->Linii()->NumarElemente() > 0);
        e.Unload();
    } else {
        ModulSubrutine::Context().DocumentCurent = QStringLiteral("INVENTAR 0");
        QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
        e.Load();
        mesaj.clear();
        if (faza == IncarcareSalvat)
            apasaEscape();
        e.Incarca(shell::DocumentDeschis::dinSesiune());
        if (faza == IncarcareSalvat) {
            QVERIFY(!e.isLoaded());
        } else {
            QCOMPARE(e.LiniiInv->Linii()->NumarElemente(), 2);
            apasaEscape();
            if (faza == Previzualizare) {
                e.Vizualizeaza();
                QVERIFY(e.isLoaded());
                QVERIFY(e.frmAsteapta->isHidden());
                QVERIFY(aMdiAlba::instance().Enabled());
                e.SalveazaDocument();   // nothing changed: the lock goes, nothing is written
            } else {
                // Nothing changed, so nothing is saved; the print stopped marks nothing.
                e.SalveazaSiTipareste();
                QVERIFY(!e.isLoaded());
            }
        }
        QVERIFY(mesaj.calls().isEmpty());
        QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    }
    QVERIFY(tiparite.apeluri.isEmpty());
    QCOMPARE(valoare(inventare).toString() + valoare(linii).toString(), inainte);
}

QTEST_MAIN(TestOSInventarOprire)
#include "tst_osinventar_oprire.moc"
