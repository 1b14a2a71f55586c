// The stock-taking screen's book stock stopped by the user: Escape pressed while the list is
// being built leaves the screen as it was (the filter shown, no line, no message, no working
// table), and the list is built in full when accepted again.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/controls/frame.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"

#include <QKeyEvent>

using stock::OSInventar;

class TestOSInventarOprire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listaOpritaCuEscape();

private:
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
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

QTEST_MAIN(TestOSInventarOprire)
#include "tst_osinventar_oprire.moc"
