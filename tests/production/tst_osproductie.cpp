// The production screen on the demo company: the header and its lookups, a note started from
// a sheet, the lines (price proposal, phases, totals, stock of a note line), the two saves,
// the load and the two prints, and the master-data preview of the demo sheet.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/components/componentfactory.h"
#include "platform/components/editoareproductie.h"
#include "platform/components/editorajustari.h"
#include "platform/components/editordecontaridiverse.h"
#include "platform/components/editorlucrubucata.h"
#include "platform/components/executorproceduri.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "production/osproductie.h"
#include "production/productie_comun.h"
#include "server/demo.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <memory>
#include <vector>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::LineGridDriver;
using production::OsProductie;
namespace vbKey = platform::forms::vbKey;

// Stands in for the note's report component where the printing library is not linked.
class BonFabricatieDeTest : public platform::reports::ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportBonFabricatie"); }
    QVariant call(const QString &, QVariantList &) override { return {}; }
};

class TestOsProductie : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void antet();
    void antetulPastreazaFocusul();
    void f2DeschideInstrumentele();
    void ecranNegruSiFocusGri();
    void listeAntet();
    void pornire_data();
    void pornire();
    void pornireStocRezervat();
    void autorLung();
    void propunerePret_data();
    void propunerePret();
    void copiereFisa();
    void etape();
    void liniiFisa();
    void editorEtape();
    void cantitateNota_data();
    void cantitateNota();
    void salvareFisa();
    void fisaCuMulteLinii();
    void fisaRefuzata_data();
    void fisaRefuzata();
    void fisaStocataCirculara();
    void notaSalvataReincarcata();
    void incarcareTotaluri();
    void tiparire();
    void previzualizareaRedaFocusulButonului();
    void previzualizareNomenclator();
    void cantitateComandaCuPunct();
    void comandaDinTastatura();
    void tabPrinDate_data();
    void tabPrinDate();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    OsProductie &ecran() { return platform::forms::instance<OsProductie>(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    double stoc(const QString &cod) { return valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(); }
    // The rows of the popup's last statement, first column only.
    QStringList randuriCautare();
    void tasta(platform::controls::TextBox *t, int k, int shift = 0) { Q_EMIT t->KeyDown(k, shift); }
    OsProductie &deschide(bool fisa);
    // A note of `produs` for `cantitate` started on depot 1.
    OsProductie &pornesteNota(const QString &produs, double cantitate);
    void fisaDeTest(const QString &cod, double cantitate, const QList<QStringList> &linii);

    std::unique_ptr<masterdatatest::Mediu> mediu_;
    fixtures::ServerGol model_;   // the demo, as made
    std::unique_ptr<fixtures::ServerGol> demo_;   // the case's copy of it
};

void TestOsProductie::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    production::inregistreazaEcranele();
    server::createDemo(model_.nume(), 2009);
}

void TestOsProductie::cleanupTestCase()
{
    clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
}

void TestOsProductie::init()
{
    // Every case on a fresh copy of the demo server (a folder, or a PostgreSQL database).
    aMdiAlba::instance().elibereazaLegatura();
    demo_ = std::make_unique<fixtures::ServerGol>(fixtures::ServerGol::CopieDupa{model_});
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(demo_->nume()));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
}

void TestOsProductie::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
}

QStringList TestOsProductie::randuriCautare()
{
    auto *p = FakeFereastraCautare::last();
    if (!p || p->openings().isEmpty())
        return {};
    const auto &d = p->openings().last();
    auto rs = legatura().Execute(d.sql, d.valori);
    QStringList r;
    for (; !rs->Eof(); rs->MoveNext())
        r << rs->Fields(0).Value().toString();
    // The popup is let go, as a pick or an Escape would.
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    return r;
}

OsProductie &TestOsProductie::deschide(bool fisa)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 90;
    OsProductie &e = ecran();
    e.setFisaTEhnologica(fisa);
    e.Load();
    return e;
}

OsProductie &TestOsProductie::pornesteNota(const QString &produs, double cantitate)
{
    OsProductie &e = deschide(false);
    e.aleProdusul({QStringLiteral("1"), produs, produs});
    e.Data->setValue(QDate(2009, 3, 16));
    e.txtX->setValoare(cantitate);
    e.IntroduCantitatea();
    return e;
}

void TestOsProductie::fisaDeTest(const QString &cod, double cantitate, const QList<QStringList> &linii)
{
    legatura().Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep) VALUES (?, ?, ?, 0, 1)"),
                       {cod, cod, cantitate});
    int crt = 0;
    for (const QStringList &l : linii)
        legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                          " VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                           {cod, ++crt, l.value(1), l.value(1), l.value(2).toDouble(), l.value(3).toDouble(), l.value(0)});
}

// The header gives up the focus only to its own keys: Tab, Shift+Tab or a click do not leave a
// field, so a product or an order cannot stay typed without its pick.
void TestOsProductie::antetulPastreazaFocusul()
{
    for (const bool fisa : {true, false}) {
        OsProductie &e = deschide(fisa);
        e.aleProdusul({QStringLiteral("1"), QStringLiteral("PF1"), QStringLiteral("Cozonac")});
        QList<QWidget *> cutii{(*e.txt)(0), (*e.txt)(1), (*e.txt)(2)};
        if (!fisa)
            cutii << (*e.txt)(3);
        // Tab is the text fields' own forward key; every other field has none.
        QList<QWidget *> siTab{e.cmb, e.txtX};
        if (fisa)
            siTab << static_cast<QWidget *>(e.chkInactiv);
        for (QWidget *c : cutii + siTab) {
            c->setFocus();
            QCOMPARE(QApplication::focusWidget(), c);
            QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == c, qPrintable(c->objectName()));
            if (siTab.contains(c)) {
                QTest::keyClick(c, Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget() == c, qPrintable(c->objectName()));
            }
        }
        e.Unload();
    }
}

// F2 in a header field or in the lines opens the utilities window, the main window staying usable.
void TestOsProductie::f2DeschideInstrumentele()
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    const auto inainte = fabrica.setCreator(QStringLiteral("FereastraInstrumente"), [] { return new QObject; });
    const auto reface = qScopeGuard([&] {
        aMdiAlba::instance().fh.reset();
        fabrica.setCreator(QStringLiteral("FereastraInstrumente"), inainte);
    });
    OsProductie &e = deschide(false);
    for (QWidget *c : std::initializer_list<QWidget *>{(*e.txt)(2), e.txtX}) {
        aMdiAlba::instance().fh.reset();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        QVERIFY2(!aMdiAlba::instance().fh.isNull(), qPrintable(c->objectName()));
        QVERIFY(aMdiAlba::instance().isEnabled());
    }
}

void TestOsProductie::antet()
{
    OsProductie &e = deschide(true);
    QCOMPARE(e.Caption(), QStringLiteral("Fisa Tehnologica"));
    // Empty code and name move between each other and open no list.
    const int inainte = FakeFereastraCautare::created();
    tasta((*e.txt)(0), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(1)));
    tasta((*e.txt)(1), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(0)));
    QCOMPARE(FakeFereastraCautare::created(), inainte);
    // Typed characters that would end a statement or a pattern are refused.
    for (int c : {int('\''), int(';'), int('%'), int(',')}) {
        int a = c;
        Q_EMIT(*e.txt)(2)->KeyPress(a);
        QCOMPARE(a, 0);
    }
    // Closing the main window on a sheet asks, and Yes goes back to the sheet list.
    mesaj().script(CutieMesaj::Da);
    bool cancel = false;
    e.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
    QVERIFY(cancel);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti sa iesiti fara salvare ?"));
    QTRY_VERIFY(!e.isLoaded());
    QVERIFY(shell::ecran(QStringLiteral("aaGrid"))->isLoaded());
    // On a note nothing happens.
    OsProductie &n = deschide(false);
    mesaj().clear();
    cancel = false;
    n.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
    QVERIFY(cancel);
    QVERIFY(mesaj().calls().isEmpty());
    // The one hint under a note's lines is how to end them; a note's lines have no phases, and
    // no hint names a key for them.
    QStringList indicii;
    for (const QLabel *l : n.host()->findChildren<QLabel *>())
        if (l->text().contains(QLatin1String("apasati")) || l->text().contains(QLatin1String("Alt")))
            indicii << l->text();
    QCOMPARE(indicii, QStringList{QStringLiteral(" Pentru terminare apasati tasta ESC")});
    // Shift alone in the date goes back to the order.
    int k = vbKey::Shift;
    Q_EMIT n.Data->KeyDown(k, platform::forms::ShiftMask);
    QCOMPARE(k, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.txt)(3)));
}

void TestOsProductie::listeAntet()
{
    OsProductie &f = deschide(true);
    tasta((*f.txt)(0), vbKey::Return);
    (*f.txt)(0)->setText(QStringLiteral("/"));
    tasta((*f.txt)(0), vbKey::Return);
    // Sheet mode: kinds 0, 3, 4, 8 without a sheet (the demo's cake and dough have one; its
    // returnable packaging is of kind 8).
    QCOMPARE(randuriCautare(), (QStringList{"AB1", "AB2", "K1", "P1", "P2"}));
    f.Unload();
    OsProductie &n = deschide(false);
    (*n.txt)(0)->setText(QStringLiteral("/"));
    tasta((*n.txt)(0), vbKey::Return);
    QCOMPARE(randuriCautare(), (QStringList{"PF1", "SF1"}));
    // Orders: the cake's own, and for the dough its parent's; notes of the cake that reach the
    // order's quantity hide it from the cake only.
    auto comenzi = [&](const QString &produs) {
        n.aleProdusul({QStringLiteral("1"), produs, produs});
        tasta((*n.txt)(3), vbKey::Return);
        return randuriCautare();
    };
    QCOMPARE(comenzi(QStringLiteral("PF1")).size(), 1);
    legatura().Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Cantitate, Dep, pc) VALUES"
                                      " ('N-SF', '2009-03-01', 'SF1', 50, 1, 'OP 1')"));
    QCOMPARE(comenzi(QStringLiteral("SF1")).size(), 1);
    legatura().Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Cantitate, Dep, pc) VALUES"
                                      " ('N-PF', '2009-03-01', 'PF1', 10, 1, 'OP 1')"));
    QCOMPARE(comenzi(QStringLiteral("PF1")).size(), 0);
}

void TestOsProductie::pornire_data()
{
    QTest::addColumn<double>("cantitate");
    QTest::addColumn<QString>("altele");
    QTest::addColumn<QString>("mesajAsteptat");
    QTest::addColumn<bool>("nota");
    QTest::newRow("zero") << 0.0 << QString() << QStringLiteral("Valoare Gresita!!") << false;
    QTest::newRow("below zero passes") << -1.0 << QString() << QString() << true;
    QTest::newRow("on the validation date") << 1.0 << QStringLiteral("2009-03-16") << QStringLiteral("DATA GRESITA") << false;
    QTest::newRow("the day after") << 1.0 << QStringLiteral("2009-03-15") << QString() << true;
}

void TestOsProductie::pornire()
{
    QFETCH(double, cantitate);
    QFETCH(QString, altele);
    QFETCH(QString, mesajAsteptat);
    QFETCH(bool, nota);
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = ? WHERE Depozit = 1"),
                       {altele.isEmpty() ? QVariant() : QVariant(altele)});
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    OsProductie &e = pornesteNota(QStringLiteral("PF1"), cantitate);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note + (nota ? 1 : 0));
    if (!mesajAsteptat.isEmpty()) {
        const auto m = mesaj().calls().first();
        QVERIFY2(m.text.contains(mesajAsteptat) || m.title == mesajAsteptat, qPrintable(m.text));
        QCOMPARE(m.icon, 48);
        return;
    }
    // Planned quantities follow the quantity; the residue and the operation are laid down too.
    auto linii = e.LiniiNp->Linii();
    QCOMPARE(linii->NumarElemente(), 4);
    QCOMPARE(linii->Element(2)->Discount(), 0.5 * cantitate);
    QCOMPARE(linii->Element(3)->Text(), QStringLiteral("R"));
    ModulSubrutine::ElibereazaDocument();
}

// An author typed past the 50 characters of its column is stopped at the box, so the note
// starts instead of being refused by the server.
void TestOsProductie::autorLung()
{
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    OsProductie &e = deschide(false);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("PF1"), QStringLiteral("PF1")});
    QTest::keyClicks((*e.txt)(2), QString(60, QLatin1Char('A')));
    QCOMPARE((*e.txt)(2)->text(), QString(50, QLatin1Char('A')));
    e.Data->setValue(QDate(2009, 3, 16));
    e.txtX->setValoare(1);
    e.IntroduCantitatea();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note + 1);
    ModulSubrutine::ElibereazaDocument();
}

void TestOsProductie::pornireStocRezervat()
{
    // Stock 10, reserved 2, planned 12: the line gets 8, the depot keeps its reserved 2, the
    // materials total counts the planned 12; the residue enters the depot.
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", "6", "2"}, {"R", "R1", "0.5", "1"}, {"O", "CUPT", "1", "3"}});
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 2 WHERE COD = 'M1'"));
    const double rezidu = stoc(QStringLiteral("R1"));
    OsProductie &e = pornesteNota(QStringLiteral("P2"), 2);
    QCOMPARE(e.LiniiNp->Linii()->Element(1)->Cantitate(), 8.0);
    QCOMPARE(stoc(QStringLiteral("M1")), 2.0);
    QCOMPARE(stoc(QStringLiteral("R1")), rezidu + 1);
    QCOMPARE(e.lblProd->Valoare(), 24.0);
    QCOMPARE(e.lblOp->Valoare(), 6.0);
    QCOMPARE(e.lblTot->Valoare(), 30.0);
    QCOMPARE(mesaj().calls().size(), 0);
    ModulSubrutine::ElibereazaDocument();
    e.Unload();
    // A sheet without lines starts nothing.
    fisaDeTest(QStringLiteral("P1"), 1, {});
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    pornesteNota(QStringLiteral("P1"), 1);
    QCOMPARE(mesaj().last().text, QStringLiteral("Fisa Tehnologica Gresita!!"));
    QCOMPARE(mesaj().last().title, QStringLiteral("EROARE"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note);
}

void TestOsProductie::propunerePret_data()
{
    QTest::addColumn<QString>("nru");
    QTest::addColumn<QString>("pump");
    QTest::addColumn<bool>("receptii");
    QTest::addColumn<double>("pret");
    QTest::newRow("own sheet, nru 1") << "1" << "0" << false << 4.0;
    QTest::newRow("own sheet, nru 0") << "0" << "0" << false << 1.0;
    QTest::newRow("no sheet, pump") << "" << "7.5" << true << 7.5;
    QTest::newRow("no sheet, receipts") << "" << "0" << true << 3.5;
    QTest::newRow("no sheet, nothing") << "" << "0" << false << 0.0;
}

void TestOsProductie::propunerePret()
{
    QFETCH(QString, nru);
    QFETCH(QString, pump);
    QFETCH(bool, receptii);
    QFETCH(double, pret);
    legatura().Execute(QStringLiteral("UPDATE StatisticaProduse SET Pump = ? WHERE [Cod Produs] = 'P2' AND Luna = 13"), {pump});
    if (!nru.isEmpty()) {
        legatura().Execute(QStringLiteral("INSERT INTO pOFT (Cod, Denumire, nru) VALUES ('OPX', 'x', ?)"), {nru.toInt()});
        fisaDeTest(QStringLiteral("P2"), 10, {{"P", "M1", "5", "2"}, {"O", "OPX", "10", "3"}, {"R", "R1", "4", "1"}});
    }
    legatura().Execute(QStringLiteral("DELETE FROM [Linii Intrari] WHERE [Cod Produs] = 'P2'"));
    if (receptii) {
        legatura().Execute(QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, [Data Documentului], Depozit,"
                                          " [Data Intrare Gestiune]) VALUES ('NIR-T', 'F-T', '2009-03-01', 1, '2009-03-01')"));
        legatura().Execute(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs],"
                                          " [Pret Achizitie], Cantitatea) VALUES ('NIR-T', 1, 'P2', 'x', 2, 10),"
                                          " ('NIR-T', 2, 'P2', 'x', 4, 30)"));
    }
    const auto q = production::interogareProduseLinie({true, QStringLiteral("P2")}, QStringLiteral("P"),
                                                      QStringLiteral("PF1"), {});
    auto rs = legatura().Execute(q.sql, q.valori);
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(3).Value().toDouble(), pret);
    // The sheet's own product and the products already on it are never offered.
    const auto propriu = production::interogareProduseLinie({true, QStringLiteral("%")}, QStringLiteral("P"),
                                                            QStringLiteral("PF1"), {QStringLiteral("P1")});
    QStringList coduri;
    for (auto r = legatura().Execute(propriu.sql, propriu.valori); !r->Eof(); r->MoveNext())
        coduri << r->Fields(0).Value().toString();
    QVERIFY(!coduri.contains(QStringLiteral("PF1")) && !coduri.contains(QStringLiteral("P1")));
    QVERIFY(coduri.contains(QStringLiteral("M1")));
}

void TestOsProductie::copiereFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Da);
    e.IntroduCantitatea();
    QVERIFY(e.frmCAuta->isVisibleTo(e.frmCAuta->parentWidget()));
    e.aleFisa({QStringLiteral("1"), QStringLiteral("PF1")});
    auto linii = e.LiniiFt->Linii();
    QStringList tipuri;
    for (int i = 1; i <= linii->NumarElemente(); ++i)
        tipuri << linii->Element(i)->Text() + linii->Element(i)->Cod();
    QCOMPARE(tipuri, (QStringList{"PSF1", "PP1", "RR1", "OCUPT"}));
    QCOMPARE(e.LiniiEtape->NumarElemente(), 0);
    e.Unload();
    // A sheet without lines gives one empty material line.
    fisaDeTest(QStringLiteral("K1"), 1, {});
    OsProductie &g = deschide(true);
    g.aleFisa({QStringLiteral("1"), QStringLiteral("K1")});
    QCOMPARE(g.LiniiFt->Linii()->NumarElemente(), 1);
    QCOMPARE(g.LiniiFt->Linii()->Element(1)->Text(), QStringLiteral("P"));
}

void TestOsProductie::etape()
{
    ColectieRanduri etape, linii;
    linii.Adauga(1, QStringLiteral("O"), QStringLiteral("CUPT"), QString(), 1, 1, 0, 0, 1, 0, QString());
    linii.Adauga(2, QStringLiteral("O"), QStringLiteral("ASAMB"), QString(), 1, 1, 0, 0, 1, 0, QString());
    production::adaugaEtapa(etape, 1, QStringLiteral("CUPT"), QStringLiteral("A01"), 1, 1, 5);
    production::adaugaEtapa(etape, 2, QStringLiteral("ASAMB"), QStringLiteral("A02"), 1, 1, 5);
    production::adaugaEtapa(etape, 1, QStringLiteral("CUPT"), QStringLiteral("A02"), 2, 1, 5);
    ColectieRanduri intoarse;
    for (const char *c : {"A01", "A02", "A03"})
        intoarse.Adauga(intoarse.NumarElemente() + 1, QString(), QString::fromLatin1(c), QString(), 0, 3, 0, 0, 1, 7, QString());
    production::inlocuiesteEtapele(etape, linii, 1, &intoarse);
    int aleLiniei = 0;
    for (int i = 1; i <= etape.NumarElemente(); ++i)
        aleLiniei += etape.Element(i)->Tva() == 1.0 ? 1 : 0;
    QCOMPARE(aleLiniei, 3);
    QCOMPARE(etape.NumarElemente(), 4);
    production::inlocuiesteEtapele(etape, linii, 1, nullptr);
    QCOMPARE(etape.NumarElemente(), 1);
    QCOMPARE(etape.Element(1)->Cod(), QStringLiteral("A02"));
}

void TestOsProductie::liniiFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    LineGridDriver d(*e.LiniiFt);
    // The blank first line is a material: its kind shows "P", and Enter takes it to the code.
    QCOMPARE(e.LiniiFt->LinieCurenta(), 1);
    QCOMPARE(e.LiniiFt->ColoanaCurenta(), 0);
    QCOMPARE(e.LiniiFt->textEditor(), QStringLiteral("P"));
    d.key(vbKey::Return);
    QCOMPARE(e.LiniiFt->ColoanaCurenta(), 1);
    QCOMPARE(e.LiniiFt->Linii()->Element(1)->Text(), QStringLiteral("P"));
    // One empty line at the end of the lines asks whether to cancel; No keeps the screen.
    mesaj().script(CutieMesaj::Nu);
    d.escape();
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Anularea Operatiunii Curente ?"));
    QVERIFY(e.isLoaded());
    // An operation line looks its code up among the production operations.
    e.LiniiFt->mergiLa(1, 0);
    e.LiniiFt->Linii()->Element(1)->setText(QStringLiteral("O"));
    d.typeCode(QStringLiteral("CU"));
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista,
             QStringLiteral("Centre De Productie - Productie Linii"));
    QCOMPARE(randuriCautare(), QStringList{QStringLiteral("CUPT")});
    // Totals 100, 40, 15 give "Total" 140.
    e.LiniiFt->PuneLinie(QStringLiteral("P"), QStringLiteral("M1"), QStringLiteral("x"), 10, 10, 0, true);
    e.LiniiFt->PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("x"), 4, 10, 0, true);
    e.LiniiFt->PuneLinie(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("x"), 3, 5, 0, true);
    QCOMPARE(e.lblProd->Valoare(), 100.0);
    QCOMPARE(e.lblOp->Valoare(), 40.0);
    QCOMPARE(e.lblRez->Valoare(), 15.0);
    QCOMPARE(e.lblTot->Valoare(), 140.0);
    // A new sheet asked from the sheet search is refused.
    aMdiAlba::instance().GridFiltru_CevaNou(QStringLiteral("Cautare Fise Tehnologice"));
    QCOMPARE(mesaj().last().text, QStringLiteral("De aici nu se pot introduce fise noi ! "));
}

void TestOsProductie::editorEtape()
{
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca();
    QCOMPARE(e.LiniiEtape->NumarElemente(), 2);
    Q_EMIT e.LiniiFt->CereEtape(4);
    platform::components::EditorEtape *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<platform::components::EditorEtape *>(w); x && x->isVisible())
            editor = x;
    QVERIFY(editor);
    QVERIFY(!aMdiAlba::instance().Enabled());
    // The line's two phases came in; a third added, an unknown code refused.
    QCOMPARE(editor->NumarRanduri(), 2);
    editor->AdaugaRand(QStringLiteral("ZZ"), 3, 5);
    QVERIFY(!editor->Accepta());
    editor->StergeRand(2);
    // Typed in another case: the phase keeps the piece-work list's own spelling of the code.
    editor->AdaugaRand(QStringLiteral("a03"), 3, 5);
    QVERIFY(editor->Accepta());
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(e.LiniiEtape->NumarElemente(), 3);
    QCOMPARE(e.LiniiEtape->Element(3)->Cod(), QStringLiteral("A03"));
    QCOMPARE(e.LiniiEtape->Element(3)->Denumire(), QStringLiteral("CUPT"));
    // Saved again, the sheet keeps exactly those phases.
    mesaj().script(CutieMesaj::Nu);
    e.ApasaButon(2);
    QStringList coduri;
    for (auto rs = legatura().Execute(QStringLiteral("SELECT s.Cod FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL"
                                                     " WHERE l.CodP = 'PF1' ORDER BY s.Cod"));
         !rs->Eof(); rs->MoveNext())
        coduri << rs->Fields(0).Value().toString();
    QCOMPARE(coduri.join(QLatin1Char(',')), QStringLiteral("A01,A02,A03"));
}

void TestOsProductie::cantitateNota_data()
{
    QTest::addColumn<double>("veche");
    QTest::addColumn<double>("noua");
    QTest::addColumn<double>("acordata");
    QTest::addColumn<double>("stocDupa");
    QTest::newRow("5 to 8 with 2 free") << 5.0 << 8.0 << 7.0 << 0.0;
    QTest::newRow("8 to 3 gives back 5") << 8.0 << 3.0 << 3.0 << 7.0;
}

void TestOsProductie::cantitateNota()
{
    QFETCH(double, veche);
    QFETCH(double, noua);
    QFETCH(double, acordata);
    QFETCH(double, stocDupa);
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", QString::number(veche), "1"}});
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = ?, R = 0 WHERE COD = 'M1'"), {veche + 2});
    OsProductie &e = pornesteNota(QStringLiteral("P2"), 1);
    QCOMPARE(stoc(QStringLiteral("M1")), 2.0);
    LineGridDriver d(*e.LiniiNp);
    d.setQuantity(1, noua);
    QCOMPARE(e.LiniiNp->Linii()->Element(1)->Cantitate(), acordata);
    QCOMPARE(stoc(QStringLiteral("M1")), stocDupa);
    ModulSubrutine::ElibereazaDocument();
}

void TestOsProductie::salvareFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    (*e.txt)(2)->setText(QStringLiteral("O'Brien"));
    e.txtX->setValoare(3);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    e.LiniiFt->mergiLa(1, 0);
    e.aleLinia({QStringLiteral("1"), QStringLiteral("M1"), QStringLiteral("Faina"), QStringLiteral("P"), QStringLiteral("50")});
    LineGridDriver d(*e.LiniiFt);
    d.setQuantity(1, 3);
    QCOMPARE(e.lblTot->Valoare(), 150.0);
    e.ApasaButon(2);
    QVERIFY(!e.isLoaded());
    QCOMPARE(valoare(QStringLiteral("SELECT Pret FROM pFT WHERE Cod = 'P2'")).toDouble(), 50.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Intocmit FROM pFT WHERE Cod = 'P2'")).toString(), QStringLiteral("O'Brien"));
    // Reopened from the list: the same line, and a re-save with Yes sends Da with every line.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &r = ecran();
    r.setFisaTEhnologica(true);
    r.Load();
    r.Incarca();
    QCOMPARE(r.LiniiFt->Linii()->NumarElemente(), 1);
    QVERIFY((*r.txt)(0)->Locked());
    mediu_->registru.apeluri.clear();
    mesaj().script(CutieMesaj::Da);
    r.ApasaButon(2);
    int cuDa = 0;
    for (const auto &a : mediu_->registru.apeluri)
        if (a.nume == QLatin1String("LiniiFt"))
            cuDa += a.valori.value(8).toBool() ? 1 : 0;
    QCOMPARE(cuDa, 1);
}

// A long sheet, an operation line with its phases every third line, is stored whole, comes back
// the same from the list, and its re-save (old lines deleted, each line stored anew with Da)
// leaves exactly one set of lines and phases under the new line identities.
void TestOsProductie::fisaCuMulteLinii()
{
    constexpr int linii = 120;
    const auto codLinie = [](int i) { return QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')); };
    const auto tipLinie = [](int i) { return i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("P"); };
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    e.txtX->setValoare(4);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    // The empty line the start gave is taken by the first line; the rest follow it.
    e.LiniiFt->Linii()->Elimina(1);
    for (int i = 1; i <= linii; ++i) {
        e.LiniiFt->PuneLinie(tipLinie(i), codLinie(i), QStringLiteral("Linia %1").arg(i), i, 0.5, i % 4, true);
        if (tipLinie(i) == QLatin1String("O"))
            for (int f = 1; f <= 2; ++f)
                production::adaugaEtapa(*e.LiniiEtape, i, codLinie(i), QStringLiteral("A0%1").arg(f), f, f, 10 * f);
    }
    QCOMPARE(e.LiniiFt->Linii()->NumarElemente(), linii);
    e.ApasaButon(2);
    QVERIFY(!e.isLoaded());
    const auto stocate = [this] {
        return QList<qlonglong>{
            valoare(QStringLiteral("SELECT COUNT(*) FROM pLFT WHERE CodP = 'P2'")).toLongLong(),
            valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL WHERE l.CodP = 'P2'"))
                .toLongLong(),
            valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT")).toLongLong() -
                valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL")).toLongLong()};
    };
    const QList<qlonglong> asteptat{linii, 2 * linii / 3, 0};
    QCOMPARE(stocate(), asteptat);
    QCOMPARE(valoare(QStringLiteral("SELECT Cod FROM pLFT WHERE CodP = 'P2' AND Crt = ?"), {linii}).toString(), codLinie(linii));
    QCOMPARE(valoare(QStringLiteral("SELECT Faza FROM pLFT WHERE CodP = 'P2' AND Crt = 7")).toInt(), 3);

    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &r = ecran();
    r.setFisaTEhnologica(true);
    r.Load();
    r.Incarca();
    QCOMPARE(r.LiniiFt->Linii()->NumarElemente(), linii);
    QCOMPARE(r.LiniiEtape->NumarElemente(), 2 * linii / 3);
    QCOMPARE(r.LiniiFt->Linii()->Element(linii)->Cod(), codLinie(linii));
    mesaj().script(CutieMesaj::Da);
    r.ApasaButon(2);
    QVERIFY(!r.isLoaded());
    QCOMPARE(stocate(), asteptat);
}

void TestOsProductie::fisaRefuzata_data()
{
    QTest::addColumn<QString>("produs");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("mesajAsteptat");
    QTest::newRow("a second sheet") << "SF1" << "M1" << "Acest cod are deja o fisa tehnologica!!";
    QTest::newRow("a material that holds it") << "P2" << "SF1" << "Referinte circulare!";
}

void TestOsProductie::fisaRefuzata()
{
    QFETCH(QString, produs);
    QFETCH(QString, material);
    QFETCH(QString, mesajAsteptat);
    // The dough holds the product (for the circular case).
    legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                      " VALUES ('SF1', 9, 'P2', 'x', 1, 1, 0, 'P')"));
    const int fise = valoare(QStringLiteral("SELECT count(*) FROM pFT")).toInt();
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), produs, produs});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    e.LiniiFt->mergiLa(1, 0);
    e.aleLinia({QStringLiteral("1"), material, material, QStringLiteral("P"), QStringLiteral("1")});
    LineGridDriver(*e.LiniiFt).setQuantity(1, 1);
    e.ApasaButon(2);
    QVERIFY(e.isLoaded());
    QVERIFY(mesaj().last().text.startsWith(mesajAsteptat));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pFT")).toInt(), fise);
    QVERIFY(e.frmAntet->isEnabled());
    QVERIFY((*e.txt)(0)->DataChanged());
}

// A stored sheet made circular through another sheet (the dough takes the bread, whose sheet
// takes the cake, whose sheet takes the dough) is refused and stays as stored; its product,
// locked, stays confirmed, so Enter goes on through the header to the lines, where the line can
// be taken out (the product lookup never lists a product that has a sheet).
void TestOsProductie::fisaStocataCirculara()
{
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "PF1", "1", "1"}});
    const int linii = valoare(QStringLiteral("SELECT count(*) FROM pLFT WHERE CodP = 'SF1'")).toInt();
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("SF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca();
    e.LiniiFt->PuneLinie(QStringLiteral("P"), QStringLiteral("P2"), QStringLiteral("Paine"), 1, 1, 0, true);
    mesaj().script(CutieMesaj::Nu);
    e.ApasaButon(2);
    QVERIFY(e.isLoaded());
    QVERIFY(mesaj().last().text.startsWith(QLatin1String("Referinte circulare!")));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pLFT WHERE CodP = 'SF1'")).toInt(), linii);
    QVERIFY(e.frmAntet->isEnabled());
    QVERIFY(!(*e.txt)(0)->DataChanged());
    QVERIFY(!(*e.txt)(1)->DataChanged());
    const int popupuri = FakeFereastraCautare::created();
    tasta((*e.txt)(0), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(1)));
    QCOMPARE(FakeFereastraCautare::created(), popupuri);
    e.IntroduCantitatea();
    QVERIFY(!e.frmAntet->isEnabled());
    QVERIFY(e.LiniiFt->activ());
}

void TestOsProductie::notaSalvataReincarcata()
{
    const double produs = stoc(QStringLiteral("PF1"));
    OsProductie &e = pornesteNota(QStringLiteral("PF1"), 2);
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY(cheie.startsWith(QLatin1String("PRODUCTIE ")));
    QCOMPARE(stoc(QStringLiteral("PF1")), produs + 2);
    e.ApasaButon(2);
    QVERIFY(!e.isLoaded());
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNpL WHERE Id = ?"), {cheie}).toInt(), 4);
    QCOMPARE(valoare(QStringLiteral("SELECT Scriptic FROM pNpL WHERE Id = ? AND Crt = 2"), {cheie}).toDouble(), 1.0);
    // Opened from the browser: the lines come back; a validated note is only shown.
    ModulSubrutine::Context().DocumentCurent = cheie;
    OsProductie &r = ecran();
    r.setFisaTEhnologica(false);
    r.Load();
    r.Incarca();
    QCOMPARE(r.LiniiNp->Linii()->NumarElemente(), 4);
    QVERIFY(!r.frmAntet->isEnabled());
    r.Unload();
    legatura().Execute(QStringLiteral("UPDATE pNp SET V = 1 WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    r.Load();
    r.Incarca();
    QVERIFY(r.LiniiNp->vizualizeaza());
    mediu_->registru.apeluri.clear();
    r.ApasaButon(2);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNpL WHERE Id = ?"), {cheie}).toInt(), 4);
    // A validated note without lines keeps its header.
    legatura().Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    r.Load();
    r.Incarca();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp WHERE Id = ?"), {cheie}).toInt(), 1);
    legatura().Execute(QStringLiteral("UPDATE pNp SET V = 0 WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    r.Load();
    r.Incarca();
    QCOMPARE(mesaj().last().text, QStringLiteral("Acest document nu contine linii!!"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp WHERE Id = ?"), {cheie}).toInt(), 0);
}

void TestOsProductie::incarcareTotaluri()
{
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", "2", "10"}, {"R", "R1", "1", "5"}, {"O", "CUPT", "3", "4"}});
    legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                      " VALUES ('P2', 4, 'ASAMB', 'x', 1, 7, 0, 'T')"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca();
    QCOMPARE(e.lblProd->Valoare(), 20.0);
    QCOMPARE(e.lblRez->Valoare(), 5.0);
    QCOMPARE(e.lblOp->Valoare(), 12.0);
    QCOMPARE(e.lblTot->Valoare(), 39.0);
    e.Unload();
    // A sheet without lines keeps its header.
    legatura().Execute(QStringLiteral("DELETE FROM pLFT WHERE CodP = 'P2'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    e.Load();
    e.Incarca();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pFT WHERE Cod = 'P2'")).toInt(), 1);
}

void TestOsProductie::tiparire()
{
    platform::reports::RecordingReportFactory fabrica;
    legatura().Execute(QStringLiteral("UPDATE Sal_AcordCod SET Descriere = NULL WHERE Cod = 'A02'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca();
    e.PrinteazaDocumentul(false);
    QCOMPARE(fabrica.apeluri.size(), 1);
    QCOMPARE(fabrica.apeluri[0].clasa, QStringLiteral("RaportReteta"));
    const auto &fisa = fabrica.apeluri[0].recordseturi.value(1);
    QCOMPARE(fisa.campuri.size(), 20);
    // Three plain lines and the operation's two phases.
    QCOMPARE(fisa.randuri.size(), 5);
    const auto &op1 = fisa.randuri[3];
    const auto &op2 = fisa.randuri[4];
    QCOMPARE(op1.value(5).toString().trimmed(), QStringLiteral("M"));   // nru 1
    QCOMPARE(op1.value(14).toString().trimmed(), QString());
    QCOMPARE(op1.value(19).toDouble(), 4.0);
    QCOMPARE(op2.value(19).toDouble(), 4.0);
    QVERIFY(!op2.value(16).isNull() && op2.value(16).toString().trimmed().isEmpty());
    QCOMPARE(fisa.randuri[0].value(14).toString().trimmed(), QStringLiteral("KG"));
    QCOMPARE(fisa.randuri[0].value(12).toDouble(), 10.0);   // the working month's overhead
    QVERIFY(fisa.randuri[0].value(15).isNull());
    e.Unload();
    // A note line: sheet 2 by 3, note 4 by 5; a month without overhead gives 0 and "".
    if (!platform::reports::ReportFactory::program().has(QStringLiteral("RaportBonFabricatie")))
        platform::reports::ReportFactory::program().setCreator(QStringLiteral("RaportBonFabricatie"),
                                                               [] { return std::make_unique<BonFabricatieDeTest>(); });
    legatura().Execute(QStringLiteral("DELETE FROM pRegie WHERE T = 3"));
    fabrica.goleste();
    OsProductie &n = deschide(false);
    n.Data->setValue(QDate(2009, 3, 16));
    n.LiniiNp->PuneLinie(QStringLiteral("P"), QStringLiteral("M1"), QStringLiteral("Faina"), 4, 5, 3, 2);
    n.PrinteazaDocumentul(true);
    const auto &nota = fabrica.apeluri.value(0).recordseturi.value(1);
    QCOMPARE(fabrica.apeluri.value(0).clasa, QStringLiteral("RaportBonFabricatie"));
    QCOMPARE(nota.randuri.value(0).value(13).toDouble(), 6.0);
    QCOMPARE(nota.randuri.value(0).value(16).toDouble(), 20.0);
    QCOMPARE(nota.randuri.value(0).value(17).toDouble(), 0.0);
    QCOMPARE(nota.randuri.value(0).value(18).toString().trimmed(), QString());
    QCOMPARE(nota.randuri.value(0).value(1).toString(), QStringLiteral("16/03/2009"));
    QVERIFY(fabrica.apeluri.value(0).argumente.value(0).toBool());
}

// Back from a preview, the button that asked for it has the focus again: the keys go on from
// where they were (they went nowhere, the screen having been disabled before the main window).
// The production screen's command frame, and the technical-sheet list.
void TestOsProductie::previzualizareaRedaFocusulButonului()
{
    platform::reports::RecordingReportFactory fabrica;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca();
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    e.frmTip->show();
    QWidget *previzualizeaza = (*e.cmd)(1);
    previzualizeaza->setFocus();
    QCOMPARE(QApplication::focusWidget(), previzualizeaza);
    e.ApasaButon(1);
    QCOMPARE(fabrica.apeluri.size(), 1);
    QVERIFY(e.Enabled());
    QCOMPARE(QApplication::focusWidget(), previzualizeaza);
    e.Unload();

    auto &lista = platform::forms::instance<aaGrid>();
    lista.setProperty("TipGrid", 6);
    lista.Load();
    lista.host()->show();
    QWidget *butonLista = (*lista.cmdAction)(1);
    butonLista->setFocus();
    QCOMPARE(QApplication::focusWidget(), butonLista);
    mesaj().script(CutieMesaj::Nu);
    lista.TiparesteFisaTehnologicaPentru(QStringLiteral("PF1"));
    QCOMPARE(fabrica.apeluri.size(), 2);
    QCOMPARE(QApplication::focusWidget(), butonLista);
}

void TestOsProductie::previzualizareNomenclator()
{
    platform::reports::RecordingReportFactory fabrica;
    auto &lista = platform::forms::instance<aaGrid>();
    lista.setProperty("TipGrid", 6);
    lista.Load();
    for (int consolidata : {CutieMesaj::Nu, CutieMesaj::Da}) {
        fabrica.goleste();
        mesaj().script(consolidata);
        lista.TiparesteFisaTehnologicaPentru(QStringLiteral("PF1"));
        QCOMPARE(fabrica.apeluri.size(), 1);
        QCOMPARE(fabrica.apeluri[0].clasa, QStringLiteral("RaportReteta"));
        QVERIFY(fabrica.apeluri[0].recordseturi.value(1).randuri.size() >= 4);
        QCOMPARE(fabrica.apeluri[0].argumente.size(), consolidata == CutieMesaj::Da ? 4 : 3);
    }
}

// Black like every document screen, its captions green; a header field or the depot list is dark
// grey while it holds the focus and black again after (they stayed white).
void TestOsProductie::ecranNegruSiFocusGri()
{
    OsProductie &e = deschide(false);
    QWidget *h = e.host();
    h->show();
    QVERIFY(QTest::qWaitForWindowActive(h->window()));
    QCOMPARE(h->palette().color(h->backgroundRole()), QColor(Qt::black));
    const auto fond = [](const QWidget *w) { return w->palette().color(w->backgroundRole()); };
    const QColor gri(0x40, 0x40, 0x40);
    for (QWidget *w : std::initializer_list<QWidget *>{(*e.txt)(2), e.cmb}) {
        w->setFocus();
        QCOMPARE(fond(w), gri);
        (*e.txt)(3)->setFocus();
        QCOMPARE(fond(w), QColor(Qt::black));
        QCOMPARE(w->palette().color(w->foregroundRole()), QColor(Qt::green));
    }
    // The search of a sheet to copy colours its box the same way.
    e.frmCAuta->show();
    e.txtCautare->setFocus();
    QCOMPARE(fond(e.txtCautare), gri);
    (*e.txt)(3)->setFocus();
    QCOMPARE(fond(e.txtCautare), QColor(Qt::black));
}

// A production order's quantity reads with "." for decimals on a computer set to Romanian, whose
// own decimal sign is ",".
void TestOsProductie::cantitateComandaCuPunct()
{
    const QLocale inainte;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    {
        platform::components::EditorOrdinLucru editor(nullptr);
        editor.txtCantitate->setValue(1234.5);
        QLocale::setDefault(inainte);
        QCOMPARE(editor.txtCantitate->text(), QStringLiteral("1234.500"));
    }
    QLocale::setDefault(inainte);
}

// A production order is entered and saved by the keyboard alone: Enter goes from field to
// field, over the dates at once, and on the save button saves (Enter did nothing in the order
// editor, and its buttons took only the space bar).
void TestOsProductie::comandaDinTastatura()
{
    platform::components::EditorOrdinLucru editor(nullptr);
    QSignalSpy iesire(&editor, &platform::components::EditorOrdinLucru::FaUnload);
    editor.Deschide(legatura(), 2009, QDate(2009, 3, 2), false, QString());
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    const auto tasteaza = [](const QString &text) {
        if (!text.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    QCOMPARE(QApplication::focusWidget(), editor.txtId);
    tasteaza(QStringLiteral("OP TASTE"));
    QCOMPARE(QApplication::focusWidget(), editor.dtData);
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.dtLimita);
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.txtCod);
    // Typed in another case: the order keeps the catalogue's own spelling of the code.
    tasteaza(QStringLiteral("pf1"));
    QCOMPARE(QApplication::focusWidget(), editor.txtCantitate);
    editor.txtCantitate->selectAll();
    tasteaza(QStringLiteral("4"));
    tasteaza(QStringLiteral("Ana"));
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.cmdSalveaza);
    QCOMPARE(iesire.count(), 0);
    tasteaza({});
    QCOMPARE(iesire.count(), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitate FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toDouble(), 4.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Intocmit FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toString(),
             QStringLiteral("Ana"));
    QCOMPARE(valoare(QStringLiteral("SELECT Cod FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toString(),
             QStringLiteral("PF1"));
}

namespace {

// The outside windows with a date box: the window, its date box and the field after it.
struct CasetaDataInFereastra {
    const char *nume;
    std::function<std::unique_ptr<QWidget>(QWidget *&data, QWidget *&urmatorul)> fa;
};

const std::vector<CasetaDataInFereastra> &caseteData()
{
    using namespace platform::components;
    static const std::vector<CasetaDataInFereastra> ferestre{
        {"production order date",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorOrdinLucru>(nullptr);
             data = e->dtData;
             urmatorul = e->dtLimita;
             return e;
         }},
        {"production order deadline",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorOrdinLucru>(nullptr);
             data = e->dtLimita;
             urmatorul = e->txtCod;
             return e;
         }},
        {"balance adjustment",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorAjustari>();
             data = e->dtData;
             urmatorul = e->cmbSens;
             return e;
         }},
        {"sundry settlement",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorDecontariDiverse>();
             data = e->dtData;
             urmatorul = e->cmbClasa;
             return e;
         }},
        {"piecework",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorLucruBucata>();
             data = e->dtData;
             urmatorul = e->txtComanda;
             return e;
         }},
        {"procedure run",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<ExecutorProceduri>();
             data = e->dataValidare;
             urmatorul = e->cmdExecuta;
             return e;
         }},
    };
    return ferestre;
}

}  // namespace

void TestOsProductie::tabPrinDate_data()
{
    QTest::addColumn<int>("rand");
    for (int i = 0; i < int(caseteData().size()); ++i)
        QTest::newRow(caseteData()[i].nume) << i;
}

// Tab walks an outside window's fields one by one: a date box is left at once, not after its
// day, month and year (the product code typed after two Tabs went into the order's year). Come
// back by Shift+Tab, the box stands on its year, and Shift+Tab leaves it at once too.
void TestOsProductie::tabPrinDate()
{
    QFETCH(int, rand);
    QWidget *data = nullptr;
    QWidget *urmatorul = nullptr;
    const std::unique_ptr<QWidget> fereastra = caseteData()[rand].fa(data, urmatorul);
    fereastra->show();
    QApplication::setActiveWindow(fereastra.get());
    QVERIFY(QTest::qWaitForWindowActive(fereastra.get()));
    data->setFocus();
    QCOMPARE(QApplication::focusWidget(), data);
    QTest::keyClick(data, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), urmatorul);
    QTest::keyClick(urmatorul, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), data);
    QTest::keyClick(data, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != data);
}

QTEST_MAIN(TestOsProductie)
#include "tst_osproductie.moc"
