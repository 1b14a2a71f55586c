// The order screen on a fixture server: numbering, pricing by kind of order, list and currency,
// the header's lists and lookups, the end of the lines and the save menu, the save and the load
// with their refusals, and the print handed to the delivery-note component.
#include "tests/orders/orderstestsupport.h"

#include "orders/numerotare.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniitarif.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "server/conexiune.h"
#include "server/demo.h"
#include "server/executie.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/refuzserver.h"

#include <QScopeGuard>
#include <QtTest>

using platform::components::FakeFereastraCautare;
using platform::linegrids::GrilaLiniiBaza;
using platform::linegrids::LineGridDriver;
using orders::KO;
namespace vbKey = platform::forms::vbKey;

class TestKO : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void numerotare_data();
    void numerotare();
    void salvareaEsuataNuLasaNimic();
    void aDouaComandaInAcelasiEcran_data();
    void aDouaComandaInAcelasiEcran();
    void pret_data();
    void pret();
    void faraCurs();
    void pretConvertitCaInComandaSalvata();
    void farDepozit();
    void listeDePreturi();
    void intervaleDeDate();
    void cautareaTertului_data();
    void cautareaTertului();
    void apostrof();
    void caseteLaLungimeaColoanei_data();
    void caseteLaLungimeaColoanei();
    void sfarsitulLiniilor_data();
    void sfarsitulLiniilor();
    void meniul();
    void ceSeTasteazaSeSalveaza();
    void escapeInAntet();
    void greenOnBlackWhereverTheFocusIs();
    void antetInchisNegru_data();
    void antetInchisNegru();
    void incarcareRefuzata_data();
    void incarcareRefuzata();
    void listaDisparutaSiLinieStearsa();
    void comandaCuListaValabila();
    void comandaStearsaInAltaParte();
    void inchidereaFerestreiPrincipale();
    void tiparire_data();
    void tiparire();
    void tiparireFaraComponenta();
    void demonstratia();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    KO &ecran() { return platform::forms::instance<KO>(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int numar(const QString &sql, const QVariantList &v = {}) { return valoare(sql, v).toInt(); }
    KO &deschide(int ec);
    // A client or supplier order with a partner, in lines, with the given products and quantities.
    KO &comanda(int ec, const QList<QPair<QString, double>> &linii);
    // The partner, the currency and the lines of an order on the open screen.
    void completeaza(KO &e, int ec, const QList<QPair<QString, double>> &linii);
    void alegeProdus(KO &e, const QString &cod);
    bool mesajAratat(const QString &text) const
    {
        for (const auto &c : mediu_->client->mesaj().calls())
            if (c.text == text)
                return true;
        return false;
    }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
    // A server made with a Romanian collation, for the numbering's cases there.
    std::unique_ptr<fixtures::ServerDeTest> serverRo_;
};

void TestKO::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    orders::inregistreazaEcranele();
    orderstest::adaugaRanduri(legatura());
    platform::reports::ReportFactory::program().setCreator(QStringLiteral("RaportInsotire"), [] {
        return std::make_unique<orderstest::RaportInsotireDeTest>();
    });
}

void TestKO::init()
{
    legatura().Execute(QStringLiteral("DELETE FROM CC"));
    legatura().Execute(QStringLiteral("DELETE FROM LpVal WHERE Valuta <> 'ROL'"));
}

void TestKO::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
}

KO &TestKO::deschide(int ec)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = quint8(ec);
    KO &e = ecran();
    e.Load();
    return e;
}

void TestKO::alegeProdus(KO &e, const QString &cod)
{
    e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), cod));
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QVERIFY(popup->pickWhere(QStringLiteral("Cod Produs"), cod));
}

KO &TestKO::comanda(int ec, const QList<QPair<QString, double>> &linii)
{
    KO &e = deschide(ec);
    completeaza(e, ec, linii);
    return e;
}

void TestKO::completeaza(KO &e, int ec, const QList<QPair<QString, double>> &linii)
{
    if (ec == 161)
        e.aleTertul({QStringLiteral("1"), QStringLiteral("C100"), QStringLiteral("RO1"), QStringLiteral("Client Unu"),
                     QStringLiteral("5"), QStringLiteral("Mihai")});
    else
        e.aleTertul({QStringLiteral("1"), QStringLiteral("F1"), QStringLiteral("RO77"), QStringLiteral("Furnizor Unu"),
                     QStringLiteral("5"), QStringLiteral("Mihai")});
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    LineGridDriver d(*e.LiniiCo);
    for (int i = 0; i < linii.size(); ++i) {
        alegeProdus(e, linii[i].first);
        d.setQuantity(i + 1, linii[i].second);
        if (i + 1 < linii.size() && e.LiniiCo->Linii()->NumarElemente() < i + 2)
            e.LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
        e.LiniiCo->mergiLa(i + 2, 0);
    }
}

// ---- numbering ----------------------------------------------------------------------------

// The same table on a PostgreSQL server made with a Romanian collation, where ":" (the end of
// the digits' range) sorts before the digits and a text order of keys is not their codes' order.
void TestKO::numerotare_data()
{
    QTest::addColumn<QString>("localizare");
    QTest::addColumn<QString>("tabel");
    QTest::addColumn<QStringList>("chei");
    QTest::addColumn<qint64>("urmator");
    struct Caz {
        const char *nume;
        QString tabel;
        QStringList chei;
        qint64 urmator;
    };
    const Caz cazuri[] = {
        {"no order", "CC", {}, 0},
        {"after 0", "CC", {"COMANDA 0"}, 1},
        {"10 follows 9, as numbers", "CC", {"COMANDA 9", "COMANDA 2"}, 10},
        {"other suffixes ignored", "CC", {"COMANDA X", "COMANDA 3a", "COMANDA 4"}, 5},
        {"gaps: after the greatest", "CC", {"COMANDA 1", "COMANDA 40", "COMANDA 5"}, 41},
        {"one length: the greatest in text order", "CC", {"COMANDA 19", "COMANDA 91", "COMANDA 55"}, 92},
        {"longer keys of other series and tails", "CC",
         {"COMANDA 7", "COMANDA X 123456", "COMENZI 99999", "LP 5000", "COMANDA 12 BIS", "XCOMANDA 80"}, 8},
        {"a longer key with leading zeros is smaller", "CC", {"COMANDA 0", "COMANDA 0005", "COMANDA 98"}, 99},
        {"leading zeros count as their number", "CC", {"COMANDA 0", "COMANDA 00123", "COMANDA 98"}, 124},
        {"the prefix in lower case is the same series", "CC", {"comanda 30", "COMANDA 4"}, 31},
        {"over 18 digits is not a number", "CC",
         {"COMANDA 1234567890123456789", "COMANDA 00000000000000000009", "COMANDA 6"}, 7},
        {"18 digits are", "CC", {"COMANDA 6", "COMANDA 100000000000000000"}, 100000000000000001LL},
        {"no list", "LP", {}, 0},
        {"list after 9", "LP", {"LP 9", "LP 1"}, 10},
        {"lists: other keys ignored", "LP", {"LP 9", "LP 10 - vechi", "LPX 77", "LP 011"}, 12},
    };
    QStringList localizari{QString()};
    if (fixtures::pePostgres())
        localizari << QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'ro' LOCALE 'C.UTF-8'");
    for (const QString &loc : localizari)
        for (const Caz &c : cazuri)
            QTest::newRow((QByteArray(c.nume) + (loc.isEmpty() ? "" : " / ro")).constData())
                << loc << c.tabel << c.chei << c.urmator;
}

void TestKO::numerotare()
{
    QFETCH(QString, localizare);
    QFETCH(QString, tabel);
    QFETCH(QStringList, chei);
    QFETCH(qint64, urmator);
    platform::db::Legatura *l = &legatura();
    platform::db::Legatura peLocalizare;
    if (!localizare.isEmpty()) {
        if (!serverRo_)
            serverRo_ = std::make_unique<fixtures::ServerDeTest>(fixtures::ServerGol::CuLocalizare{localizare});
        peLocalizare.Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(serverRo_->dir()));
        l = &peLocalizare;
    }
    l->BeginTrans();
    l->Execute(QStringLiteral("DELETE FROM %1").arg(tabel));
    for (const QString &c : chei) {
        if (tabel == QLatin1String("CC"))
            l->Execute(QStringLiteral("INSERT INTO CC (Document, Data, Ec) VALUES (?, '2009-03-01', 161)"), {c});
        else
            l->Execute(QStringLiteral("INSERT INTO LP (Lp) VALUES (?)"), {c});
    }
    const qint64 n = orders::numarUrmator(*l, tabel, tabel == QLatin1String("CC") ? "Document" : "Lp",
                                          tabel == QLatin1String("CC") ? "COMANDA " : "LP ");
    l->RollbackTrans();
    QCOMPARE(n, urmator);

    if (tabel != QLatin1String("CC") || !chei.isEmpty() || !localizare.isEmpty())
        return;
    // Through the screen: the first order of an empty table is 0, the next, of the other class, 1.
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}});
    e.Comanda(2);
    QCOMPARE(valoare(QStringLiteral("SELECT Document FROM CC")).toString(), QStringLiteral("COMANDA 0"));
    e.Unload();
    KO &f = comanda(160, {{QStringLiteral("P3"), 1}});
    f.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC WHERE Document = 'COMANDA 1' AND Ec = 160")), 1);
}

// A new order saved leaves the screen open for the next one: it starts from an empty grid with
// the date box focused, and is saved as an order of its own.
void TestKO::aDouaComandaInAcelasiEcran_data()
{
    QTest::addColumn<int>("ec");
    QTest::newRow("client orders") << 161;
    QTest::newRow("supplier orders") << 160;
}

void TestKO::aDouaComandaInAcelasiEcran()
{
    QFETCH(int, ec);
    KO &e = comanda(ec, {{QStringLiteral("P3"), 2}});
    e.Comanda(2);
    QVERIFY(e.isLoaded());
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 0);
    QVERIFY(e.frmAntet->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.Data)(0)));
    completeaza(e, ec, {{QStringLiteral("P4"), 1}});
    e.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC WHERE Ec = ?"), {ec}), 2);
    QStringList coduri;
    for (auto rs = legatura().Execute(QStringLiteral("SELECT Cod FROM CL WHERE Document = (SELECT max(Document) FROM CC)"));
         !rs->Eof(); rs->MoveNext())
        coduri << rs->Fields(0).Value().toString();
    QCOMPARE(coduri, QStringList{QStringLiteral("P4")});
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.Data)(0)));
}

void TestKO::salvareaEsuataNuLasaNimic()
{
    const fixtures::RefuzServer refuz =
        fixtures::refuzPrinTriger(legatura().motor(), QStringLiteral("INSERT"), QStringLiteral("CL"),
                                  QStringLiteral("new.Crt = 2"), QStringLiteral("linie refuzata"));
    fixtures::executaToate(legatura(), refuz.pune);
    const auto scoate = qScopeGuard([&] { fixtures::executaToate(legatura(), refuz.scoate); });
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}, {QStringLiteral("P4"), 1}});
    e.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL")), 0);
    QVERIFY(!mesaj().calls().isEmpty());
    QCOMPARE(mesaj().calls().last().title, QStringLiteral("Eroare"));
    QVERIFY(mesaj().calls().last().text.contains(QStringLiteral("linie refuzata")));
    // Shown after the rollback, with the main window usable and the input kept.
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 2);
    QVERIFY(ModulSubrutine::Context().DocumentCurent.isEmpty());
}

// ---- pricing ------------------------------------------------------------------------------

void TestKO::pret_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QDate>("livrare");
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<bool>("oferit");
    QTest::addColumn<double>("pret");
    const QDate martie(2009, 3, 15), aprilie(2009, 4, 10);
    QTest::newRow("client, sale price") << 161 << "LP - Normal" << martie << "ROL" << "P3" << true << 10.0;
    QTest::newRow("client, a service is offered") << 161 << "LP - Normal" << martie << "ROL" << "S1" << true << 100.0;
    QTest::newRow("client, kind 0 is not") << 161 << "LP - Normal" << martie << "ROL" << "P1" << false << 0.0;
    QTest::newRow("client, list price") << 161 << "LP 0 - Anual" << martie << "ROL" << "S1" << true << 30.0;
    QTest::newRow("client, list ends before delivery") << 161 << "LP 1 - Martie" << aprilie << "ROL" << "P3" << true << 0.0;
    // Both days of a list's validity count; the day after it does not.
    QTest::newRow("client, delivery on the list's first day")
        << 161 << "LP 1 - Martie" << QDate(2009, 3, 1) << "ROL" << "P3" << true << 6.0;
    QTest::newRow("client, delivery on the list's last day")
        << 161 << "LP 1 - Martie" << QDate(2009, 3, 20) << "ROL" << "P3" << true << 6.0;
    QTest::newRow("client, delivery the day after")
        << 161 << "LP 1 - Martie" << QDate(2009, 3, 21) << "ROL" << "P3" << true << 0.0;
    QTest::newRow("client, product not in list") << 161 << "LP 0 - Anual" << martie << "ROL" << "P4" << true << 0.0;
    QTest::newRow("supplier, higher price of the last date") << 160 << "LP - Normal" << martie << "ROL" << "P3" << true << 9.0;
    QTest::newRow("supplier, never bought") << 160 << "LP - Normal" << martie << "ROL" << "P4" << true << 0.0;
    QTest::newRow("supplier, every kind") << 160 << "LP - Normal" << martie << "ROL" << "P1" << true << 0.0;
    QTest::newRow("inactive never") << 160 << "LP - Normal" << martie << "ROL" << "K3" << false << 0.0;
    QTest::newRow("EUR at 4 turns 100 into 25") << 161 << "LP - Normal" << martie << "EUR" << "S1" << true << 25.0;
}

void TestKO::pret()
{
    QFETCH(int, ec);
    QFETCH(QString, lista);
    QFETCH(QDate, livrare);
    QFETCH(QString, valuta);
    QFETCH(QString, cod);
    QFETCH(bool, oferit);
    QFETCH(double, pret);
    legatura().Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4)"));
    KO &e = deschide(ec);
    (*e.cmb)(1)->Clear();
    (*e.cmb)(1)->AddItem(lista);
    (*e.cmb)(1)->setListIndex(0);
    (*e.Data)(1)->setValue(livrare);
    (*e.cmb)(2)->setText(valuta);
    e.LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
    e.LiniiCo->Foc(0);
    e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), cod.left(1)));
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, QStringLiteral("Coduri Produse - Comenzi"));
    QCOMPARE(popup->pickWhere(QStringLiteral("Cod Produs"), cod), oferit);
    if (!oferit)
        return;
    const auto *r = e.LiniiCo->Linii()->Element(1);
    QCOMPARE(r->CodProdus(), cod);
    QCOMPARE(r->Pret(), pret);
    // A pick enters with quantity 0 and the focus on the quantity.
    QCOMPARE(r->Cantitate(), 0.0);
    QCOMPARE(e.LiniiCo->ColoanaCurenta(), 2);
}

void TestKO::faraCurs()
{
    // USD is among the rate columns but has no rate of the price lists: the pick is refused.
    KO &e = deschide(161);
    (*e.cmb)(2)->setText(QStringLiteral("USD"));
    e.LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
    e.LiniiCo->Foc(0);
    alegeProdus(e, QStringLiteral("P3"));
    QCOMPARE(mesaj().calls().size(), 1);
    QVERIFY(mesaj().calls().first().text.contains(QStringLiteral("USD")));
    QVERIFY(e.LiniiCo->Linii()->Element(1)->CodProdus().isEmpty());
}

// A price converted into the order's currency is the one the order stores: 27.335 lei at 4.97
// is 5.5 euro, so 3 pieces are worth 16.5 and print as 16 (a half goes to the even neighbour),
// as the saved order prints; the division's 5.500000000000001 printed 17.
void TestKO::pretConvertitCaInComandaSalvata()
{
    legatura().Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.97)"));
    KO &e = deschide(161);
    (*e.cmb)(2)->setText(QStringLiteral("EUR"));
    completeaza(e, 161, {});
    e.aleProdusul({QString(), QStringLiteral("P3"), QStringLiteral("Surub"), QStringLiteral("27.335")});
    LineGridDriver(*e.LiniiCo).setQuantity(1, 3);
    const auto *r = e.LiniiCo->Linii()->Element(1);
    QVERIFY2(r->Pret() == 5.5, qPrintable(QString::number(r->Pret(), 'g', 17)));
    platform::reports::RecordingReportFactory raport;
    e.PrinteazaComanda(false);
    QCOMPARE(raport.apeluri.size(), 1);
    const auto randuri = raport.apeluri.first().recordseturi.value(2);
    const QVariantList &linie = randuri.randuri.first();
    QCOMPARE(linie.at(randuri.campuri.indexOf(QStringLiteral("Pret"))).toString(), QStringLiteral("6"));
    QCOMPARE(linie.at(randuri.campuri.indexOf(QStringLiteral("ValNet"))).toString(), QStringLiteral("16"));
}

// ---- header -------------------------------------------------------------------------------

void TestKO::farDepozit()
{
    // Without depots the only item is "Fara Dep."; such an order saves without one and
    // comes back with it.
    legatura().BeginTrans();
    legatura().Execute(QStringLiteral("DELETE FROM Depozite"));
    KO &e = deschide(161);
    const QStringList depozite{(*e.cmb)(0)->List(0)};
    const int numarDepozite = (*e.cmb)(0)->ListCount();
    e.Unload();
    legatura().RollbackTrans();
    QCOMPARE(numarDepozite, 1);
    QCOMPARE(depozite.first(), QStringLiteral("Fara Dep."));

    KO &f = comanda(161, {{QStringLiteral("P3"), 2}});
    (*f.cmb)(0)->AddItem(QStringLiteral("Fara Dep."));
    (*f.cmb)(0)->setListIndex((*f.cmb)(0)->ListCount() - 1);
    f.Comanda(2);
    QVERIFY(valoare(QStringLiteral("SELECT Depozit FROM CC WHERE Document = 'COMANDA 0'")).isNull());
    f.Unload();
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 0");
    KO &g = ecran();
    g.Incarca();
    QCOMPARE((*g.cmb)(0)->Text(), QStringLiteral("Fara Dep."));
}

void TestKO::listeDePreturi()
{
    // A supplier order: "LP - Normal" alone, locked, and passing the depot keeps it.
    KO &e = deschide(160);
    QCOMPARE((*e.cmb)(1)->ListCount(), 1);
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP - Normal"));
    QVERIFY((*e.cmb)(1)->Locked());
    (*e.txt)(1)->setDataChanged(false);
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    QCOMPARE((*e.cmb)(1)->ListCount(), 1);
    e.Unload();

    // A client order: the lists valid on the order date, "LP - Normal" selected.
    KO &f = deschide(161);
    (*f.Data)(0)->setValue(QDate(2009, 3, 10));
    platform::forms::sendKey((*f.cmb)(0), vbKey::Return);
    QCOMPARE((*f.cmb)(1)->ListCount(), 3);
    QCOMPARE((*f.cmb)(1)->List(1), QStringLiteral("LP 0 - Anual"));
    QCOMPARE((*f.cmb)(1)->Text(), QStringLiteral("LP - Normal"));
    // An order date in no list's validity leaves "LP - Normal" alone.
    (*f.Data)(0)->setValue(QDate(2010, 1, 15));
    platform::forms::sendKey((*f.cmb)(0), vbKey::Return);
    QCOMPARE((*f.cmb)(1)->ListCount(), 1);
}

void TestKO::intervaleDeDate()
{
    KO &e = deschide(161);
    QVERIFY_THROWS_EXCEPTION(platform::Eroare, (*e.Data)(0)->setValue(QDate(2010, 2, 1)));
    (*e.Data)(0)->setValue(QDate(2010, 1, 31));
    QCOMPARE((*e.Data)(0)->Value().date(), QDate(2010, 1, 31));
    (*e.Data)(1)->setValue(QDate(2010, 12, 31));
    QCOMPARE((*e.Data)(1)->Value().date(), QDate(2010, 12, 31));
}

void TestKO::cautareaTertului_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("randuri");
    QTest::newRow("empty: everything") << "" << "%" << 2;
    QTest::newRow("fragment/ : names beginning with it") << "Client/" << "Client%" << 2;
    QTest::newRow("bare fragment: the equal name only") << "Client" << "Client" << 0;
    QTest::newRow("the whole name") << "Client Unu" << "Client Unu" << 1;
}

void TestKO::cautareaTertului()
{
    QFETCH(QString, tastat);
    QFETCH(QString, model);
    QFETCH(int, randuri);
    KO &e = deschide(161);
    (*e.txt)(0)->setText(tastat);
    platform::forms::sendKey((*e.txt)(0), vbKey::Return);
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    const auto &d = popup->openings().last();
    QCOMPARE(d.numeLista, QStringLiteral("Tert Comanda"));
    QCOMPARE(d.valori, QVariantList{model});
    auto rs = legatura().Execute(d.sql, d.valori);
    QCOMPARE(int(rs->RecordCount()), randuri);
}

void TestKO::apostrof()
{
    KO &e = deschide(161);
    (*e.txt)(1)->setFocus();
    platform::forms::typeText((*e.txt)(1), QStringLiteral("Ana'"));
    QCOMPARE((*e.txt)(1)->text(), QStringLiteral("Ana"));
    // A partner whose name holds an apostrophe saves and comes back intact.
    e.Unload();
    KO &f = comanda(161, {{QStringLiteral("P3"), 1}});
    f.aleTertul({QStringLiteral("1"), QStringLiteral("C100"), QString(), QStringLiteral("O'Neil"), QStringLiteral("5"),
                 QStringLiteral("Mihai")});
    f.Comanda(2);
    f.Unload();
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 0");
    ecran().Incarca();
    QCOMPARE(ecran().lbl->Caption(), QStringLiteral("O'Neil"));
}

// The partner's code and the agent's name take no more than the order's columns.
void TestKO::caseteLaLungimeaColoanei_data()
{
    QTest::addColumn<int>("caseta");
    QTest::addColumn<int>("lungime");
    QTest::newRow("partner code") << 0 << 12;
    QTest::newRow("agent") << 1 << 50;
}

void TestKO::caseteLaLungimeaColoanei()
{
    QFETCH(int, caseta);
    QFETCH(int, lungime);
    KO &e = deschide(161);
    QTest::keyClicks((*e.txt)(caseta), QString(lungime + 10, QLatin1Char('A')));
    QCOMPARE((*e.txt)(caseta)->text(), QString(lungime, QLatin1Char('A')));
}

// ---- lines and menu -----------------------------------------------------------------------

void TestKO::sfarsitulLiniilor_data()
{
    QTest::addColumn<QList<double>>("cantitati");   // -1: an empty line
    QTest::addColumn<bool>("intrebare");
    QTest::newRow("one empty line") << QList<double>{-1} << true;
    QTest::newRow("one line, quantity 0") << QList<double>{0} << true;
    QTest::newRow("two lines, the first empty") << QList<double>{-1, 3} << false;
    QTest::newRow("one filled line") << QList<double>{2} << false;
}

void TestKO::sfarsitulLiniilor()
{
    QFETCH(QList<double>, cantitati);
    QFETCH(bool, intrebare);
    KO &e = deschide(161);
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    for (int i = 0; i < cantitati.size(); ++i) {
        if (i > 0)
            e.LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
        e.LiniiCo->mergiLa(i + 1, 0);
        if (cantitati[i] >= 0) {
            alegeProdus(e, QStringLiteral("P3"));
            LineGridDriver(*e.LiniiCo).setQuantity(i + 1, cantitati[i]);
        }
    }
    mesaj().script(platform::components::CutieMesaj::Nu);
    e.LiniiCo->golesteApeluri();
    LineGridDriver(*e.LiniiCo).escape();
    QCOMPARE(mesajAratat(QStringLiteral("Doriti Anularea Operatiunii Curente ?")), intrebare);
    QCOMPARE(e.frmTip->isVisible(), !intrebare);
    if (intrebare) {
        QVERIFY(e.isLoaded());
        QCOMPARE(e.LiniiCo->apeluri().last().nume, QStringLiteral("Foc"));
        QCOMPARE(e.LiniiCo->apeluri().last().argumente, QVariantList{0});
        QVERIFY(e.LiniiCo->Linii()->NumarElemente() >= 1);
    }
}

void TestKO::meniul()
{
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}});
    LineGridDriver(*e.LiniiCo).escape();
    QVERIFY(e.frmTip->isVisible());
    // Escape on a button returns to the grid.
    platform::forms::sendKey((*e.cmd)(1), vbKey::Escape);
    QVERIFY(!e.frmTip->isVisible());
    QVERIFY(e.LiniiCo->activ());
    // " Vizualizeaza" writes nothing and the menu stays.
    LineGridDriver(*e.LiniiCo).escape();
    platform::reports::RecordingReportFactory raport;
    e.Comanda(1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC")), 0);
    QVERIFY(e.frmTip->isVisible());
    QCOMPARE(raport.apeluri.size(), 1);
    // "Salveaza si tipareste": the new number printed, then an empty form.
    raport.goleste();
    e.Comanda(0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'COMANDA 0'")), 1);
    QCOMPARE(raport.apeluri.size(), 1);
    QCOMPARE(raport.apeluri.first().recordseturi.value(1).randuri.first().at(16).toString(), QStringLiteral("COMANDA 0"));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 0);
    QVERIFY((*e.txt)(0)->text().isEmpty());
    QVERIFY(!e.frmTip->isVisible());
    QVERIFY(ModulSubrutine::Context().DocumentCurent.isEmpty());
}

// Whatever a line's cells take from the keyboard is stored: a stored order comes back with the
// values and the total it was saved with (a typed discount priced the order on screen and was
// gone after the save).
void TestKO::ceSeTasteazaSeSalveaza()
{
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}, {QStringLiteral("P4"), 3}});
    auto *g = e.LiniiCo;
    QStringList titluri;
    for (int col = 0; col < g->NumarColoane(); ++col)
        titluri << g->coloana(col).titlu;
    QCOMPARE(titluri, (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                                   QStringLiteral("Cantitate"), QStringLiteral("Pret"), QStringLiteral("Valoare"),
                                   QStringLiteral("R")}));
    LineGridDriver d(*g);
    d.setPrice(1, 12.5);
    for (int col = 0; col < g->NumarColoane(); ++col)
        if (g->coloana(col).camp == GrilaLiniiBaza::Camp::FlagC)
            d.setCell(2, col, QStringLiteral("1"));
    d.escape();
    QList<double> valori;
    for (int i = 1; i <= g->Linii()->NumarElemente(); ++i)
        valori << g->Linii()->Element(i)->Valoare();
    const double total = g->Linii()->TotalNet();
    e.Comanda(2);
    e.Unload();
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 0");
    KO &f = ecran();
    f.Incarca();
    QCOMPARE(f.LiniiCo->Linii()->NumarElemente(), valori.size());
    for (int i = 1; i <= valori.size(); ++i)
        QCOMPARE(f.LiniiCo->Linii()->Element(i)->Valoare(), valori.at(i - 1));
    QCOMPARE(f.LiniiCo->Linii()->Element(2)->FlagC() != 0, true);
    QCOMPARE(f.lblTot->Valoare(), total);
    // Stored as the number the system writes: 2 x 12.5 + 3 x 1234.4 is 3728.2, not the double's
    // 3728.2000000000003 (PostgreSQL kept those digits).
    QVERIFY(valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = 'COMANDA 0'")).toDouble() == 3728.2);
}

void TestKO::escapeInAntet()
{
    KO &e = deschide(161);
    (*e.txt)(0)->setText(QStringLiteral("ceva"));
    platform::forms::sendKey((*e.txt)(0), vbKey::Escape);
    QVERIFY((*e.txt)(0)->text().isEmpty());
    QVERIFY(!e.frmTip->isVisible());
    e.Unload();

    KO &f = comanda(161, {{QStringLiteral("P3"), 2}});
    f.Comanda(2);
    f.Unload();
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 0");
    KO &g = ecran();
    g.Incarca();
    platform::forms::sendKey((*g.txt)(0), vbKey::Escape);
    QVERIFY(g.frmTip->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*g.cmd)(2)));
}

// The window is black with green captions, and a header box stays readable while it has the
// focus and after it was left.
void TestKO::greenOnBlackWhereverTheFocusIs()
{
    KO &e = deschide(161);
    QCOMPARE(e.BackColor(), quint32(0x000000));
    for (auto *l : e.host()->findChildren<platform::controls::Label *>())
        QVERIFY2(l->ForeColor() != e.BackColor(), qPrintable(l->Caption()));
    for (auto *t : e.txt->elements()) {
        Q_EMIT t->GotFocus();
        QVERIFY2(t->ForeColor() != t->BackColor(), qPrintable(t->Name()));
        Q_EMIT t->LostFocus();
        QVERIFY2(t->ForeColor() != t->BackColor(), qPrintable(t->Name()));
    }
    // The captions above the lines are the only column heading, each over its own column.
    LineGridDriver linii(*e.LiniiCo);
    const QStringList titluri{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                              QStringLiteral("Cantitate"),  QStringLiteral("Pret"),
                              QStringLiteral("Valoare"),    QStringLiteral("R")};
    QVERIFY(!linii.ownHeading());
    QCOMPARE(linii.captionsAbove(), titluri);
}

// A header box that held the focus while a list was open over the window hears no LostFocus when
// the header closes: it is black again all the same (it stayed dark grey).
void TestKO::antetInchisNegru_data()
{
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<int>("index");
    QTest::newRow("number") << "txt" << 0;
    QTest::newRow("partner") << "txt" << 1;
    QTest::newRow("depot") << "cmb" << 0;
    QTest::newRow("agent") << "cmb" << 1;
    QTest::newRow("currency") << "cmb" << 2;
}

void TestKO::antetInchisNegru()
{
    QFETCH(QString, caseta);
    QFETCH(int, index);
    KO &e = deschide(161);
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    QWidget *w = caseta == QLatin1String("txt") ? static_cast<QWidget *>((*e.txt)(index)) : (*e.cmb)(index);
    const auto fond = [](const QWidget *c) { return c->palette().color(c->backgroundRole()); };
    w->setFocus();
    QTRY_COMPARE(fond(w), QColor(0x40, 0x40, 0x40));
    aMdiAlba::instance().setEnabled(false);
    e.frmAntet->setEnabled(false);
    aMdiAlba::instance().setEnabled(true);
    QCOMPARE(fond(w), QColor(Qt::black));
    e.Unload();
}

// ---- load and bad input -------------------------------------------------------------------

void TestKO::incarcareRefuzata_data()
{
    QTest::addColumn<bool>("antet");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown number") << false << "Acest document a fost sters!!";
    QTest::newRow("no lines") << true << "Acest document nu contine linii!!";
}

void TestKO::incarcareRefuzata()
{
    QFETCH(bool, antet);
    QFETCH(QString, text);
    if (antet)
        legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Ec) VALUES ('COMANDA 7', '2009-03-01', 161)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 7");
    ecran().Incarca();
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().calls().first().text, text);
    QCOMPARE(mesaj().calls().first().icon, 16);
    QCOMPARE(mesaj().calls().first().title, QStringLiteral("Inregistrare Stearsa"));
    QVERIFY(!ecran().isLoaded());
    auto *browser = shell::ecran(QStringLiteral("aDocGrid"));
    QVERIFY(!browser || browser->isLoaded());
}

void TestKO::listaDisparutaSiLinieStearsa()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Data2, Ec, Depozit, Tert, Denumire, LP, Valuta)"
                                      " VALUES ('COMANDA 3', '2009-03-01', '2009-03-20', 161, 2, 'C100', 'Client Unu',"
                                      " 'LP 9', 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                                      " ('COMANDA 3', 1, 'P3', 'Surub', 10, 2, 1), ('COMANDA 3', 2, 'S1', 'Transport', 100, 1, 0)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 3");
    KO &e = ecran();
    e.Incarca();
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP - Normal"));
    QCOMPARE((*e.cmb)(0)->Text(), QStringLiteral("2-Magazin"));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 2);
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->FlagC(), 1.0);
    QCOMPARE(e.lblTot->Valoare(), 120.0);
    e.LiniiCo->mergiLa(2, 0);
    LineGridDriver(*e.LiniiCo).deleteLine(2);
    e.Comanda(2);
    QVERIFY(!e.isLoaded());
    QCOMPARE(valoare(QStringLiteral("SELECT LP FROM CC WHERE Document = 'COMANDA 3'")).toString(), QStringLiteral("LP"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'COMANDA 3'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT C FROM CL WHERE Document = 'COMANDA 3'")), 1);
}

// A stored client order of a list still valid: the load shows that list alone; passing the depot
// offers every list valid on the order date with "LP - Normal" chosen, so the lines are priced
// from the catalogue until the list is chosen again. Either way the lookup offers only the kinds
// a client order sells: a product of kind 0 is not offered even when the list holds it.
void TestKO::comandaCuListaValabila()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Data2, Ec, Depozit, Tert, Denumire, LP, Valuta)"
                                      " VALUES ('COMANDA 5', '2009-03-10', '2009-03-15', 161, 1, 'C100', 'Client Unu',"
                                      " 'LP 0', 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                                      " ('COMANDA 5', 1, 'P3', 'Surub', 5, 2, 0)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 5");
    KO &e = ecran();
    e.Incarca();
    QCOMPARE((*e.cmb)(1)->ListCount(), 1);
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP 0 - Anual"));
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    QCOMPARE((*e.cmb)(1)->ListCount(), 3);
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP - Normal"));

    const auto oferite = [&](const QString &tastat) {
        e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), tastat));
        auto *popup = FakeFereastraCautare::last();
        QStringList coduri;
        for (int i = 0; i < popup->rowCount(); ++i)
            coduri << popup->cells(i).value(1) + u'=' + popup->cells(i).value(3);
        popup->escape();
        return coduri;
    };
    QCOMPARE(oferite(QStringLiteral("P")), (QStringList{QStringLiteral("P4=1234.4"), QStringLiteral("P3=10")}));
    (*e.cmb)(1)->setListIndex(1);
    QCOMPARE(oferite(QStringLiteral("P")), (QStringList{QStringLiteral("P4=0"), QStringLiteral("P3=5")}));
    QCOMPARE(oferite(QStringLiteral("P1")), QStringList{});
}

void TestKO::comandaStearsaInAltaParte()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Ec, Valuta) VALUES ('COMANDA 4', '2009-03-01', 161, 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Pret, Cantitate) VALUES ('COMANDA 4', 1, 'P3', 1, 1)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 4");
    KO &e = ecran();
    e.Incarca();
    legatura().Execute(QStringLiteral("DELETE FROM CC WHERE Document = 'COMANDA 4'"));
    e.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL")), 0);
    QVERIFY(mesajAratat(QStringLiteral("Acest document a fost sters!!")));
    QVERIFY(!e.isLoaded());
}

void TestKO::inchidereaFerestreiPrincipale()
{
    KO &e = deschide(161);
    for (int raspuns : {int(platform::components::CutieMesaj::Nu), int(platform::components::CutieMesaj::Da)}) {
        mesaj().clear();
        mesaj().script(raspuns);
        bool cancel = false;
        e.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
        QVERIFY(cancel);
        QCOMPARE(mesaj().calls().size(), 1);
        QCOMPARE(mesaj().calls().first().text, QStringLiteral("Doriti sa iesiti fara salvare ?"));
        QCoreApplication::processEvents();
        QCOMPARE(e.isLoaded(), raspuns == platform::components::CutieMesaj::Nu);
    }
}

// ---- print --------------------------------------------------------------------------------

void TestKO::tiparire_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("denSoc");
    QTest::addColumn<QString>("cont");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<QString>("bancaT");
    QTest::newRow("client order") << 161 << "ALFA SRL" << "RO01ALFA" << "Client Unu" << "Banca C";
    QTest::newRow("supplier order") << 160 << "Furnizor Unu" << "RO99F" << "ALFA SRL" << "Banca A";
}

void TestKO::tiparire()
{
    QFETCH(int, ec);
    QFETCH(QString, denSoc);
    QFETCH(QString, cont);
    QFETCH(QString, tert);
    QFETCH(QString, bancaT);
    {
        server::ConexiuneFisier catalog(mediu_->client->server().caleCatalog());
        server::executa(catalog.db(), QStringLiteral("UPDATE Societati SET DenumireS = 'ALFA SRL', Banca = 'Banca A',"
                                                     " ContBanca = 'RO01ALFA' WHERE ID = ?"),
                        {ModulSubrutine::Sesiune().IdSocietate});
    }
    legatura().Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 1)"));
    KO &e = comanda(ec, {{QStringLiteral("P4"), 1}, {QStringLiteral("P3"), 2}, {QStringLiteral("P3"), 1}});
    (*e.cmb)(2)->setText(QStringLiteral("EUR"));
    auto linii = e.LiniiCo->Linii();
    linii->Element(1)->setPret(1234.4);
    linii->Element(1)->setDiscount(10);
    linii->Element(2)->setPret(2.5);
    linii->Element(3)->setPret(3.5);
    e.LiniiCo->PuneLinie(QStringLiteral("Livrare dimineata"), QStringLiteral(";"), 0, true, 0, false);
    platform::reports::RecordingReportFactory raport;
    e.PrinteazaComanda(false);
    QCOMPARE(raport.apeluri.size(), 1);
    const auto &a = raport.apeluri.first();
    QCOMPARE(a.clasa, QStringLiteral("RaportInsotire"));
    QCOMPARE(a.metoda, QStringLiteral("AvizView"));
    QCOMPARE(a.argumente.size(), 9);
    QCOMPARE(a.argumente.at(0).toBool(), false);
    QCOMPARE(a.argumente.at(3).toInt(), ec);
    QCOMPARE(a.argumente.at(4).toInt(), 39);
    QCOMPARE(a.argumente.at(5).toInt(), 1);
    QCOMPARE(a.argumente.at(6).toString(), QCoreApplication::applicationDirPath());
    QCOMPARE(a.argumente.at(7).toString(), QStringLiteral("EUR"));
    // The total is the order's (1110.96 + 5 + 3.5), not the sum of the rounded line values
    // (1,111 + 5 + 4).
    QCOMPARE(a.argumente.at(8).toDouble(), linii->TotalNet());
    QVERIFY(qAbs(a.argumente.at(8).toDouble() - 1119.46) < 1e-9);
    const auto antet = a.recordseturi.value(1);
    QCOMPARE(antet.campuri.size(), 19);
    const QVariantList &h = antet.randuri.first();
    auto camp = [&](const QString &nume) { return h.at(antet.campuri.indexOf(nume)).toString(); };
    QCOMPARE(camp(QStringLiteral("DenSoc")), denSoc);
    QCOMPARE(camp(QStringLiteral("Cont")), cont);
    QCOMPARE(camp(QStringLiteral("Tert")), tert);
    QCOMPARE(camp(QStringLiteral("BancaT")), bancaT);
    QCOMPARE(camp(QStringLiteral("Aut")), QString());
    QCOMPARE(camp(QStringLiteral("AutT")), QString());
    QCOMPARE(camp(QStringLiteral("Delegat")), QStringLiteral(":::::"));
    QCOMPARE(camp(QStringLiteral("Document")), QString());   // never saved
    QCOMPARE(camp(QStringLiteral("DataDoc")), QStringLiteral("15/03/2009"));
    const auto randuri = a.recordseturi.value(2);
    QCOMPARE(randuri.randuri.size(), 4);
    auto celula = [&](int rand, const QString &nume) { return randuri.randuri.at(rand).at(randuri.campuri.indexOf(nume)); };
    QCOMPARE(celula(0, QStringLiteral("Pret")).toString(), QStringLiteral("1,111"));
    QCOMPARE(celula(0, QStringLiteral("ValNet")).toString(), QStringLiteral("1,111"));
    QCOMPARE(celula(0, QStringLiteral("UnitV")).toString(), QStringLiteral("BUC"));
    QCOMPARE(celula(1, QStringLiteral("Pret")).toString(), QStringLiteral("2"));
    QCOMPARE(celula(2, QStringLiteral("Pret")).toString(), QStringLiteral("4"));
    QCOMPARE(celula(3, QStringLiteral("UnitV")).toString(), QString());
    QCOMPARE(celula(3, QStringLiteral("Text")).toString(), QStringLiteral("Livrare dimineata"));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
}

void TestKO::tiparireFaraComponenta()
{
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}});
    platform::reports::ReportFactory gol;
    platform::reports::ReportFactory::setStandard(&gol);
    auto inapoi = qScopeGuard([] { platform::reports::ReportFactory::setStandard(nullptr); });
    e.Comanda(1);
    QVERIFY(mesaj().calls().isEmpty());
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
}

// The demo as a new user finds it: a client order on the year's list in euro, priced, saved
// and printed; the supplier order loaded; a price list added.
void TestKO::demonstratia()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const int an = QDate::currentDate().year();
    server::createDemo(dir.nume(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.nume()).arg(an));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    const auto sesiune = ModulSubrutine::Sesiune();
    ModulSubrutine::Sesiune().AnLucru = qint16(an);
    ModulSubrutine::Sesiune().DataLucru = QDate(an, 3, 15);
    const auto inapoi = qScopeGuard([this, sesiune] {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            f->Unload();
        ModulSubrutine::Sesiune() = sesiune;
        clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
        legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });
    // Its orders, of both classes, are numbered as the screen numbers a new one: from 0, in the
    // order they were entered.
    QStringList chei;
    for (auto rs = legatura().Execute(QStringLiteral("SELECT Document FROM CC ORDER BY Data, Document")); !rs->Eof();
         rs->MoveNext())
        chei << rs->Fields(0).Value().toString();
    QStringList asteptate;
    for (int i = 0; i < chei.size(); ++i)
        asteptate << QStringLiteral("COMANDA %1").arg(i);
    QVERIFY(chei.size() >= 2);
    QCOMPARE(chei, asteptate);
    KO &e = deschide(161);
    QVERIFY((*e.cmb)(2)->ListCount() >= 2);
    platform::forms::sendKey((*e.Data)(0), vbKey::Return);
    platform::forms::sendKey((*e.Data)(1), vbKey::Return);
    (*e.txt)(0)->setText(QStringLiteral("Alimentara/"));
    platform::forms::sendKey((*e.txt)(0), vbKey::Return);
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Cod Client"), QStringLiteral("C200")));
    QCOMPARE((*e.txt)(0)->text(), QStringLiteral("C200"));
    platform::forms::sendKey((*e.txt)(1), vbKey::Return);
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    QCOMPARE((*e.cmb)(1)->List(1), QStringLiteral("LP 0 - Lista standard"));
    (*e.cmb)(1)->setListIndex(1);
    platform::forms::sendKey((*e.cmb)(1), vbKey::Return);
    (*e.cmb)(2)->setText(QStringLiteral("EUR"));
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    alegeProdus(e, QStringLiteral("PF1"));
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->Pret(), 5.5);
    LineGridDriver(*e.LiniiCo).setQuantity(1, 2);
    LineGridDriver(*e.LiniiCo).escape();
    QVERIFY(e.frmTip->isVisible());
    platform::reports::RecordingReportFactory raport;
    e.Comanda(0);
    QCOMPARE(raport.apeluri.size(), 1);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'COMANDA 5' AND Cod = 'PF1'")), 1);
    e.Unload();

    ModulSubrutine::Context().EcCurent = 160;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 4");
    KO &f = ecran();
    f.Incarca();
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(f.lbl->Caption(), QStringLiteral("Panif SRL"));
    QCOMPARE(f.LiniiCo->Linii()->NumarElemente(), 1);
    f.Unload();

    ModulSubrutine::Context() = ContextDocument{};
    auto &lp = platform::forms::instance<orders::OsLp>();
    lp.Load();
    lp.LiniiLp->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte 1L"), 7, true, QStringLiteral("ROL"));
    // Its price lists are numbered from 0 too: a new one follows them.
    const int liste = numar(QStringLiteral("SELECT count(*) FROM LP"));
    QVERIFY(lp.SalveazaListaPreturi());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("LP %1").arg(liste));
}

QTEST_MAIN(TestKO)
#include "tst_ko.moc"
