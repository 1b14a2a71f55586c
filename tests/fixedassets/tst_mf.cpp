// The fixed-asset card on a fixture server: its checks and messages, a new asset stored with
// its plan or not at all, the inventory-object layout, the lookups and new-entry requests, the
// stored asset shown, walked and changed, and the history rows against the closed months.
#include "tests/masterdata/masterdatatestsupport.h"
#include "tests/fixtures/focuscamp.h"

#include "fixedassets/ecrane.h"
#include "fixedassets/mf.h"
#include "fixedassets/planamortizare.h"
#include "platform/components/editorplangeneral.h"
#include "platform/components/editorsetari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "server/demo.h"
#include "tests/fixtures/servergol.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QTableView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::controls::ListGrid;
using platform::controls::ListGridDriver;
namespace vbKey = platform::forms::vbKey;
namespace Mod = masterdata::Mod;

namespace {

// A new asset that passes every check: linear 12000 over 60 months from 15 March 2005, its
// lookup boxes filled as picks leave them.
void umpleValid(MF &c, const QString &cod)
{
    c.txtCodProdus->setText(cod);
    (*c.txt)(0)->setText(QStringLiteral("Masina noua"));
    (*c.cmb)(0)->setListIndex(0);
    (*c.cmb)(1)->setListIndex(0);
    (*c.Data)(0)->setValue(QDate(2005, 3, 15));
    (*c.Data)(1)->setValue(QDate(2005, 3, 15));
    (*c.txtX)(0)->setValoare(12000);
    (*c.txtX)(1)->setValoare(12000);
    (*c.txtX)(2)->setValoare(60);
    (*c.txtX)(3)->setValoare(0);
    const char *valori[] = {nullptr, nullptr, nullptr, nullptr, "G5", "2131", "2813", "6811", "105", "S1"};
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i]));
        (*c.txt)(i)->setDataChanged(false);
    }
}

// Another computer (VELMORA_COMPUTER) with the card filled for `cod`: it accepts when told "go"
// on its input and says whether the asset was saved.
int alDoileaCalculator(const QString &folder, const QString &cod)
{
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::components::FakeCutieMesaj mesaj;
    mesaj.setDefaultAnswer(CutieMesaj::Nu);
    ModulSubrutine::setObjMesaj(&mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    MF &c = platform::forms::instance<MF>();
    c.Load();
    c.AdaugaProdus();
    umpleValid(c, cod);
    std::printf("ready\n");
    std::fflush(stdout);
    char linie[64];
    if (!std::fgets(linie, sizeof linie, stdin))
        return 1;
    c.cmdAccepta_Click();
    bool eroare = false;
    for (const auto &apel : mesaj.calls())
        eroare = eroare || apel.text.startsWith(QLatin1String("Au aparut erori la salvare !!"));
    std::printf("%s\n", eroare ? "eroare" : "salvat");
    std::fflush(stdout);
    ModulSubrutine::setObjMesaj(nullptr);
    return 0;
}

}  // namespace

class TestMF : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void validare_data();
    void validare();
    void salvareNouaCuPlan();
    void salvareEsuata_data();
    void salvareEsuata();
    void obiectDeInventar();
    void listeleIncapElementele();
    void campurileArataFocusul();
    void cautari_data();
    void cautari();
    void alegeriSiCereriNoi();
    void vizualizareSiModificare();
    void istoric();
    void istoricLungColoaneIntregi();
    void randRefuzatSiSters_data();
    void randRefuzatSiSters();
    void douaCalculatoareAcelasiCod();
    void demonstratia();

private:
    QWidget *focus() const { return QApplication::focusWidget(); }
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    MF &card() { return platform::forms::instance<MF>(); }
    MF &cardValid(const QString &cod);
    // The fixed-asset list filtered with blank boxes, and the row `rand` opened with Enter.
    void deschideRand(int rand);
    int numar(const QString &sql, const QVariantList &v = {})
    {
        return legatura().Execute(sql, v)->Fields(0).Value().toInt();
    }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestMF::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    fixedassets::inregistreazaEcranele();
    auto &l = legatura();
    l.Execute(QStringLiteral("INSERT INTO mf_Grupe (Cod, Descriere, Amortizare) VALUES ('G5', 'Utilaje', 5)"));
    l.Execute(QStringLiteral("INSERT INTO mf_SECTII (Sectie, Descriere) VALUES ('S1', 'Sectia 1'), ('S2', 'Sectia 2')"));
    l.Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, SubGrupa) VALUES"
                             " ('411', 'Clienti', '', '41'), ('2131', 'Echipamente', '', '41'), ('2813', 'Amortizare', '', '41'),"
                             " ('6811', 'Cheltuieli', '', '41'), ('105', 'Rezerve', '', '41')"));
    const QString insert = QStringLiteral(
        "INSERT INTO mf_Coduri (Cod, NrInventar, Descriere, TipMF, Grupa, Ani, DataInt, DataA, VA, VI, Invoice, Furnizor,"
        " TipAmo, Stare, Sectie, ContA, ContAm, ContC, ContR, Functionare, LastClose)"
        " VALUES (?, 'I', ?, ?, 'G5', ?, ?, ?, ?, ?, 'F1', 'Furn', 'Liniara', ?, 'S1', '2131', '2813', '6811', '105', 0, ?)");
    // A1: plan of 2009 at 100 a month, May 2009 closed. A2: written off, plan all in 2008.
    l.Execute(insert, {QStringLiteral("A1"), QStringLiteral("Strung"), QStringLiteral("Mijloc Fix"), 12, "2008-12-15",
                       "2008-12-15", 1200, 1200, QStringLiteral("In curs de amortizare"), "2009-05-31"});
    l.Execute(insert, {QStringLiteral("A2"), QStringLiteral("Freza"), QStringLiteral("Mijloc Fix"), 12, "2007-12-15",
                       "2007-12-15", 1200, 1200, QStringLiteral("Amortizat integral"), QVariant()});
    fixedassets::ScriePlan(l, QStringLiteral("A1"), fixedassets::CalculeazaPlan(0, 1200, 12, 0, QDate(2008, 12, 15)));
    fixedassets::ScriePlan(l, QStringLiteral("A2"), fixedassets::CalculeazaPlan(0, 1200, 12, 0, QDate(2007, 12, 15)));
    l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES ('A1', '2009-05-10', 1.1, 10)"));
}

void TestMF::cleanup()
{
    mesaj().setDefaultAnswer(CutieMesaj::Da);
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    legatura().deliverCompletions();
    aMdiAlba::instance().CeAsincron = 0;
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().objParametraj.reset();
    aMdiAlba::instance().Contite.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod IN ('V1', 'N1', 'N2', 'OI1', 'C1')"));
}

MF &TestMF::cardValid(const QString &cod)
{
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    umpleValid(c, cod);
    return c;
}

void TestMF::deschideRand(int rand)
{
    shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), 7}});
    auto &g = platform::forms::instance<aaGrid>();
    g.cmdFiltreaza_Click();
    legatura().deliverCompletions();
    g.Grid->setRow(rand);
    ListGridDriver(*g.Grid).key(vbKey::Return);
}

void TestMF::validare_data()
{
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("camp");
    QTest::newRow("blank code") << "Codul  este obligatoriu!!" << "txtCodProdus";
    QTest::newRow("blank name") << "Descrierea  este obligatorie !" << "txt0";
    QTest::newRow("life 0") << "Introduceti o valoare corecta!" << "txtX2";
    QTest::newRow("moral wear equal to the life") << "Introduceti o valoare corecta!" << "txtX3";
    QTest::newRow("accelerated over 12 months") << "Introduceti o valoare corecta!" << "txtX2";
    QTest::newRow("degressive over 12 months") << "Introduceti o valoare corecta!" << "txtX2";
    QTest::newRow("plan past the year 9999") << "Introduceti o valoare corecta!" << "txtX2";
    QTest::newRow("typed group") << "Introduceti o grupa valaida !" << "txt4";
    QTest::newRow("account typed over a pick") << "Introduceti un cont valid!" << "txt6";
    QTest::newRow("typed location") << "Introduceti o locatie valida!" << "txt9";
    QTest::newRow("acquired after entering service") << "Data achizitiei mai mica ca data intrarii in functiune !"
                                                     << "Data0";
    QTest::newRow("moral wear 0 passes") << "" << "";
    QTest::newRow("acquired the same day passes") << "" << "";
}

void TestMF::validare()
{
    QFETCH(QString, mesaj);
    QFETCH(QString, camp);
    const QString caz = QString::fromLatin1(QTest::currentDataTag());
    MF &c = cardValid(QStringLiteral("V1"));
    if (caz == QLatin1String("blank code"))
        c.txtCodProdus->setText(QStringLiteral("   "));
    else if (caz == QLatin1String("blank name"))
        (*c.txt)(0)->setText(QStringLiteral("  "));
    else if (caz == QLatin1String("life 0"))
        (*c.txtX)(2)->setValoare(0);
    else if (caz == QLatin1String("moral wear equal to the life"))
        (*c.txtX)(3)->setValoare(60);
    else if (caz == QLatin1String("accelerated over 12 months")) {
        (*c.cmb)(1)->setListIndex(3);
        (*c.txtX)(2)->setValoare(12);
    } else if (caz == QLatin1String("degressive over 12 months")) {
        (*c.cmb)(1)->setListIndex(1);
        (*c.txtX)(2)->setValoare(12);
    } else if (caz == QLatin1String("plan past the year 9999"))
        (*c.txtX)(2)->setValoare(120000);
    else if (caz == QLatin1String("typed group"))
        (*c.txt)(4)->setText(QStringLiteral("G"));
    else if (caz == QLatin1String("account typed over a pick"))
        (*c.txt)(6)->setText(QStringLiteral("281"));
    else if (caz == QLatin1String("typed location"))
        (*c.txt)(9)->setText(QStringLiteral("S2"));
    else if (caz == QLatin1String("acquired after entering service"))
        (*c.Data)(0)->setValue(QDate(2005, 3, 16));
    else if (caz == QLatin1String("moral wear 0 passes"))
        (*c.txtX)(3)->setValoare(0);
    this->mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    if (mesaj.isEmpty()) {
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'V1'")), 1);
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'V1'")), 60);
        legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'V1'"));
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'V1'")), 0);   // cascade
        return;
    }
    const auto m = this->mesaj().last();
    QCOMPARE(m.text, mesaj);
    QCOMPARE(m.icon, 16);
    QCOMPARE(m.buttons, 0);
    QCOMPARE(m.title, QStringLiteral("Mijloace Fixe"));
    QVERIFY(focus());
    QString numeFocus = focus()->objectName();
    for (auto *t : c.txt->elements())
        if (t == focus())
            numeFocus = QStringLiteral("txt%1").arg(c.txt->elements().indexOf(t));
    for (int i = 0; i < 4; ++i)
        if ((*c.txtX)(i) == focus())
            numeFocus = QStringLiteral("txtX%1").arg(i);
    if ((*c.Data)(0) == focus() || (*c.Data)(0)->isAncestorOf(focus()))
        numeFocus = QStringLiteral("Data0");
    if (c.txtCodProdus == focus())
        numeFocus = QStringLiteral("txtCodProdus");
    QCOMPARE(numeFocus, camp);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'V1'")), 0);
    QCOMPARE(c.ModFisa, Mod::Nou);
}

void TestMF::salvareNouaCuPlan()
{
    MF &c = cardValid(QStringLiteral("N1"));
    (*c.txt)(0)->setText(QStringLiteral(" Strung O'Hara "));
    (*c.txt)(1)->setText(QStringLiteral("  INV 7  "));
    mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT Descriere, NrInventar, TipMF, TipAmo, Stare, Ani, DataInt, ContAm, ContC,"
                                                " ContR, LastClose FROM mf_Coduri WHERE Cod = 'N1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral(" Strung O'Hara "));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("INV 7"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("Mijloc Fix"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("Liniara"));
    QCOMPARE(rs->Fields(4).Value().toString(), QStringLiteral("In curs de amortizare"));
    QCOMPARE(rs->Fields(5).Value().toDouble(), 60.0);
    QCOMPARE(rs->Fields(6).Value().toString(), QStringLiteral("2005-03-15"));
    QCOMPARE(rs->Fields(7).Value().toString(), QStringLiteral("2813"));
    QCOMPARE(rs->Fields(8).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(9).Value().toString(), QStringLiteral("105"));
    QVERIFY(rs->Fields(10).Value().isNull());
    auto plan = legatura().Execute(QStringLiteral("SELECT COUNT(*), MIN(Data), MAX(Data), SUM(ValoareA), MIN(ValoareA),"
                                                  " MAX(ValoareA) FROM mf_amortizari WHERE Cod = 'N1'"));
    QCOMPARE(plan->Fields(0).Value().toInt(), 60);
    QCOMPARE(plan->Fields(1).Value().toString(), QStringLiteral("2005-04-30"));
    QCOMPARE(plan->Fields(2).Value().toString(), QStringLiteral("2010-03-31"));
    QCOMPARE(plan->Fields(3).Value().toDouble(), 12000.0);
    QCOMPARE(plan->Fields(4).Value().toDouble(), 200.0);
    QCOMPARE(plan->Fields(5).Value().toDouble(), 200.0);
    // Yes: another asset; the running plan date stays on the last month written.
    QCOMPARE(c.ModFisa, Mod::Nou);
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, QDate(2010, 3, 31));
    QVERIFY(c.txtCodProdus->Text().isEmpty());
    QVERIFY(aMdiAlba::instance().Enabled());

    // No: the card closes, the work dates are cleared and the fixed-asset list comes back.
    MF &d = cardValid(QStringLiteral("N2"));
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    d.cmdAccepta_Click();
    QVERIFY(!d.isLoaded());
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, DataZero);
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod IN ('N1', 'N2')"));
}

void TestMF::salvareEsuata_data()
{
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("metoda");
    QTest::addColumn<double>("vi");
    QTest::newRow("duplicate code") << "a1" << 0 << 12000.0;
    QTest::newRow("degressive with entry value 0") << "Z9" << 1 << 0.0;
}

void TestMF::salvareEsuata()
{
    QFETCH(QString, cod);
    QFETCH(int, metoda);
    QFETCH(double, vi);
    const int active = numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri"));
    const int randuri = numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari"));
    MF &c = cardValid(cod);
    (*c.cmb)(1)->setListIndex(metoda);
    (*c.txtX)(1)->setValoare(vi);
    c.cmdAccepta_Click();
    QVERIFY(mesaj().last().text.startsWith(QStringLiteral("Au aparut erori la salvare !!")));
    QVERIFY(mesaj().last().text.size() > QStringLiteral("Au aparut erori la salvare !!").size());
    QCOMPARE(mesaj().last().icon, 16);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri")), active);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari")), randuri);
    QCOMPARE(c.ModFisa, Mod::Nou);
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Masina noua"));
    QCOMPARE(c.txtCodProdus->Text(), cod);
    QCOMPARE(focus(), static_cast<QWidget *>(c.txtCodProdus));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!c.frmAsteapta->isVisible());
}

void TestMF::obiectDeInventar()
{
    MF &c = cardValid(QStringLiteral("OI1"));
    (*c.txt)(7)->setText(QStringLiteral("x"));   // typed, then hidden: no longer asked for
    (*c.cmb)(0)->setListIndex(1);
    QVERIFY(!(*c.txt)(7)->isVisibleTo(c.host()));
    QVERIFY(!(*c.txt)(8)->isVisibleTo(c.host()));
    QCOMPARE((*c.lbl)(6)->Caption(), QStringLiteral("Cont Cheltuiala:"));
    (*c.cmb)(0)->setListIndex(0);
    QVERIFY((*c.txt)(7)->isVisibleTo(c.host()));
    QVERIFY(!(*c.txt)(7)->DataChanged());
    (*c.cmb)(0)->setListIndex(1);
    (*c.txt)(6)->setText(QStringLiteral("6811"));
    (*c.txt)(6)->setDataChanged(false);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT TipMF, ContA, ContAm, ContC, ContR FROM mf_Coduri WHERE Cod = 'OI1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("Obiect De Inventar"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(4).Value().toString(), QStringLiteral("6811"));

    // Shown: txt(6) holds the expense account; a change writes the pairs again; no revaluation.
    auto lista = legatura().Execute(QStringLiteral("SELECT Cod, Descriere, VA, Sectie, TipMF, Stare FROM mf_Coduri ORDER BY Cod"));
    MF &d = card();
    d.Load();
    d.PreiaCampuri(lista, QStringLiteral("OI1"));
    QCOMPARE((*d.txt)(6)->Text(), QStringLiteral("6811"));
    d.cmdAction_Click(1);
    (*d.txt)(5)->setText(QStringLiteral("105"));
    (*d.txt)(5)->setDataChanged(false);
    d.cmdAccepta_Click();
    QCOMPARE(d.ModFisa, Mod::Vizualizare);
    rs = legatura().Execute(QStringLiteral("SELECT ContA, ContAm, ContC, ContR FROM mf_Coduri WHERE Cod = 'OI1'"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("105"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("6811"));
    QVERIFY(!d.AdaugaReevaluare(QDate(2009, 6, 30), 1.2, 10));
    QCOMPARE(mesaj().last().text, QStringLiteral("Obiectele de inventar nu au reevaluari! "));
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'OI1'"));
}

// Every list of the card shows its longest item whole ("In curs de amortizare" in the state), and
// still leaves its caption readable.
void TestMF::listeleIncapElementele()
{
    MF &c = card();
    c.Load();
    for (int i = 0; i < 3; ++i) {
        platform::controls::ComboBox *lista = (*c.cmb)(i);
        QStyleOptionComboBox optiuni;
        optiuni.initFrom(lista);
        const QRect camp = lista->style()->subControlRect(QStyle::CC_ComboBox, &optiuni,
                                                          QStyle::SC_ComboBoxEditField, lista);
        for (int k = 0; k < lista->count(); ++k)
            QVERIFY2(lista->fontMetrics().horizontalAdvance(lista->itemText(k)) <= camp.width(),
                     qPrintable(lista->itemText(k)));
        QVERIFY2(lista->geometry().right() <= (*c.cmb)(i)->parentWidget()->width(), qPrintable(lista->itemText(0)));
        for (auto *eticheta : lista->parentWidget()->findChildren<platform::controls::Label *>()) {
            if (eticheta->geometry().center().y() < lista->geometry().top() ||
                eticheta->geometry().center().y() > lista->geometry().bottom() || eticheta->x() >= lista->x())
                continue;
            // The caption on the list's row ends before the list and shows its whole text.
            QVERIFY2(eticheta->geometry().right() < lista->x(), qPrintable(eticheta->Caption()));
            QVERIFY2(eticheta->fontMetrics().horizontalAdvance(eticheta->Caption()) <= eticheta->width(),
                     qPrintable(eticheta->Caption()));
        }
    }
}

// A box or list of the card turns dark grey while it has the focus and black when it loses it,
// and black too when the page closes under it (a list left with the focus when the card turns to
// view mode hears no focus loss).
void TestMF::campurileArataFocusul()
{
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    QList<QWidget *> campuri{c.txtCodProdus};
    for (auto *t : c.txt->elements())
        campuri << t;
    for (auto *l : c.cmb->elements())
        campuri << l;
    const auto fond = fixtures::fondCamp;
    const auto focus = fixtures::focusCamp;
    for (QWidget *w : campuri) {
        focus(w, true);
        QCOMPARE(fond(w), 0x404040u);
        focus(w, false);
        QCOMPARE(fond(w), 0x000000u);
    }
    focus((*c.cmb)(2), true);
    c.PermiteEditarea(false);
    QCOMPARE(fond((*c.cmb)(2)), 0x000000u);
}

void TestMF::cautari_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("tipar");
    QTest::addColumn<QStringList>("gasite");
    QTest::newRow("account typed exactly") << 5 << "411" << "Conturi Imobilizari" << "411" << QStringList{"411"};
    QTest::newRow("account with slash") << 5 << "411/" << "Conturi Imobilizari" << "411%"
                                        << QStringList{"411", "4111"};
    QTest::newRow("empty account") << 8 << "" << "Conturi Reevaluare" << "%"
                                   << QStringList{"105", "2131", "2813", "401", "411", "4111", "6811", "999"};
    QTest::newRow("empty location") << 9 << "  " << "Locatii" << "%" << QStringList{"S1", "S2"};
    QTest::newRow("group by its description") << 4 << "Util/" << "Grupe Amortizari" << "Util%" << QStringList{"G5"};
}

void TestMF::cautari()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, lista);
    QFETCH(QString, tipar);
    QFETCH(QStringList, gasite);
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    auto *t = (*c.txt)(index);
    t->setText(text);
    t->setDataChanged(true);
    platform::forms::focusOn(t);
    platform::forms::sendKey(t, vbKey::Return);
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, lista);
    QCOMPARE(popup->openings().last().valori, QVariantList{tipar});
    QVERIFY(!popup->openings().last().sql.contains(tipar));
    QStringList rand;
    for (int i = 0; i < popup->rowCount(); ++i)
        rand << popup->cells(i).value(1);
    rand.sort();
    QCOMPARE(rand, gasite);
    QVERIFY(!aMdiAlba::instance().Enabled());
    popup->escape();
    QCOMPARE(t->Text(), text);
    QVERIFY(aMdiAlba::instance().Enabled());

    // A confirmed box moves on with Enter instead.
    t->setDataChanged(false);
    platform::forms::focusOn(t);
    platform::forms::sendKey(t, vbKey::Return);
    QCOMPARE(FakeFereastraCautare::last(), popup);
    QVERIFY(focus() != t);
}

void TestMF::alegeriSiCereriNoi()
{
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    auto deschide = [&](int i, const QString &text) {
        (*c.txt)(i)->setText(text);
        platform::forms::focusOn((*c.txt)(i));
        platform::forms::sendKey((*c.txt)(i), vbKey::Return);
        return FakeFereastraCautare::last();
    };
    // The group's years become months.
    QVERIFY(deschide(4, QStringLiteral("/"))->pickWhere(QStringLiteral("Cod"), QStringLiteral("G5")));
    QCOMPARE((*c.txt)(4)->Text(), QStringLiteral("G5"));
    QVERIFY(!(*c.txt)(4)->DataChanged());
    QCOMPARE((*c.txtX)(2)->Valoare(), 60.0);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txtX)(2)));
    QVERIFY(aMdiAlba::instance().Enabled());

    // With the expense account hidden, the depreciation account's pick moves to the location.
    (*c.cmb)(0)->setListIndex(1);
    QVERIFY(deschide(6, QStringLiteral("6/"))->pickWhere(QStringLiteral("Cont"), QStringLiteral("6811")));
    QCOMPARE((*c.txt)(6)->Text(), QStringLiteral("6811"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(9)));
    QVERIFY(deschide(9, QString())->pickWhere(QStringLiteral("Sectie"), QStringLiteral("S2")));
    QCOMPARE(focus(), static_cast<QWidget *>(c.cmdAccepta.data()));

    // New entries open the outside editors and write nothing into the card.
    auto &main = aMdiAlba::instance();
    (*c.txt)(9)->setText(QStringLiteral("NOU"));
    deschide(9, QStringLiteral("NOU"))->askNew();
    QVERIFY(qobject_cast<platform::components::EditorSetari *>(main.objParametraj.get()));
    QVERIFY(!main.Enabled());
    QVERIFY(!main.GridFiltru);
    main.objParametraj_Iesire();
    QVERIFY(main.Enabled());
    QCOMPARE((*c.txt)(9)->Text(), QStringLiteral("NOU"));
    (*c.cmb)(0)->setListIndex(0);
    deschide(7, QStringLiteral("7"))->askNew();
    auto *plan = qobject_cast<platform::components::EditorPlanGeneral *>(main.Contite.get());
    QVERIFY(plan);
    QVERIFY(!plan->modifica());
    QVERIFY(!main.Enabled());
    main.Contite_FaUnload();
    QVERIFY(main.Enabled());
    QCOMPARE((*c.txt)(7)->Text(), QStringLiteral("7"));
}

void TestMF::vizualizareSiModificare()
{
    deschideRand(1);   // A1, A2
    MF &c = card();
    QVERIFY(c.isLoaded());
    QVERIFY(!platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A1"));
    QCOMPARE(c.lblLuna->Caption(), QStringLiteral("Mai"));
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, QDate(2009, 5, 31));
    QCOMPARE((*c.cmb)(2)->ListCount(), 2);
    QCOMPARE((*c.cmb)(2)->List(1), QStringLiteral("Casat"));
    QVERIFY((*c.cmb)(1)->Locked());
    QVERIFY(c.txtCodProdus->Locked());
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(0)));

    c.cmdAction_Click(2);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe prima inregistrare !"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Mijloace Fixe"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(3)));
    c.cmdAction_Click(3);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));
    QCOMPARE(c.lblLuna->Caption(), QString());
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, QDate(2008, 12, 31));
    QCOMPARE((*c.cmb)(2)->ListCount(), 1);
    QCOMPARE((*c.cmb)(2)->Text(), QStringLiteral("Amortizat integral"));
    QCOMPARE(c.lblX->Valoare(), 0.0);   // every plan month is closed
    c.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe ultima inregistrare !"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(2)));

    // View mode: PageDown walks the pages; in modify mode neither it nor the arrow does.
    platform::forms::sendKey((*c.cmdAction)(2), vbKey::PageDown);
    QVERIFY(c.fraGruparari->isVisibleTo(c.host()));
    platform::forms::sendKey((*c.cmdAction)(2), vbKey::PageUp);
    QVERIFY(c.fraInfGenerale->isVisibleTo(c.host()));
    c.cmdAction_Click(1);
    QCOMPARE(c.ModFisa, Mod::Modificare);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(0)));
    platform::forms::sendKey((*c.txt)(0), vbKey::PageDown);
    c.imgPaginaInainte_Click();
    QVERIFY(c.fraInfGenerale->isVisibleTo(c.host()));
    QVERIFY(!c.fraGruparari->isEnabled());

    // A change: the name keeps its blanks, the inventory number is trimmed, a picked group is
    // shown only.
    (*c.txt)(0)->setText(QStringLiteral("  Freza mare "));
    (*c.txt)(1)->setText(QStringLiteral("  INV 2 "));
    (*c.txt)(4)->setText(QStringLiteral("ALTA"));
    (*c.txt)(4)->setDataChanged(false);
    c.cmdAccepta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    auto rs = legatura().Execute(QStringLiteral("SELECT Descriere, NrInventar, Grupa FROM mf_Coduri WHERE Cod = 'A2'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("  Freza mare "));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("INV 2"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("G5"));

    // A change over an asset deleted meanwhile says so and stays in modify mode.
    legatura().Execute(QStringLiteral("UPDATE mf_Coduri SET Cod = 'A2X' WHERE Cod = 'A2'"));
    c.cmdAction_Click(1);
    c.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Codul A2 a fost deja sters"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    QCOMPARE(c.ModFisa, Mod::Modificare);
    legatura().Execute(QStringLiteral("UPDATE mf_Coduri SET Cod = 'A2' WHERE Cod = 'A2X'"));

    // Closing the main window closes only the card: the fixed-asset list comes back.
    QVERIFY(!aMdiAlba::instance().close());
    QVERIFY(!c.isLoaded());
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    deschideRand(2);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));

    // Leaving: the list of fixed assets again, the work dates cleared.
    mesaj().script(CutieMesaj::Da, QStringLiteral("renuntati"));
    c.cmdRenunta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    mesaj().script(CutieMesaj::Da, QStringLiteral("parasiti"));
    c.cmdRenunta_Click();
    QVERIFY(!c.isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, DataZero);
}

void TestMF::istoric()
{
    deschideRand(1);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A1"));
    // June to December 2009 are open: 7 x 100.
    QCOMPARE(c.lblX->Valoare(), 700.0);
    QCOMPARE(c.GridA->RecordCount(), 12L);
    QCOMPARE(c.GridA->CellText(1, 3), QStringLiteral("31-01-2009"));
    QCOMPARE(c.GridA->CellText(1, 4), QStringLiteral("100.00"));
    QCOMPARE(c.GridR->RecordCount(), 1L);

    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 5, 31), 1.1, 5));
    QCOMPARE(mesaj().last().text, QStringLiteral("Data Invalida ! "));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
    QCOMPARE(mesaj().last().icon, 16);
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), QStringLiteral("x"), 5));
    QCOMPARE(mesaj().last().text, QStringLiteral("Coeficient Invalid! "));
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, QStringLiteral("abc")));
    QCOMPARE(mesaj().last().text, QStringLiteral("Valoare Invalida! "));
    // An adjustment never typed is left to the table, which wants it.
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, QVariant()));
    QCOMPARE(mesaj().last().text, QStringLiteral("Inregistrare Incompleta"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eroanate"));
    QVERIFY(c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, 50));
    QCOMPARE(c.GridR->RecordCount(), 2L);

    MF::RandTranzactie t = c.TranzactieNoua();
    QVERIFY(t.Tip);
    t.Document = QStringLiteral("FF 9");
    t.ContD = QStringLiteral("2131");
    t.ContC = QStringLiteral("401");
    t.Valoare = 300;
    t.Data = QDate(2010, 2, 1);
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text,
             QStringLiteral("Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar "));
    t.Data = QStringLiteral("31/31/2009");
    mesaj().clear();
    QVERIFY(!c.AdaugaTranzactie(t));
    QVERIFY(mesaj().calls().isEmpty());
    t.Data = QDate(2010, 1, 31);
    QVERIFY(c.AdaugaTranzactie(t));
    auto rs = legatura().Execute(QStringLiteral("SELECT Cod, Tip, Data FROM mf_tranzactii WHERE Document = 'FF 9'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("A1"));
    QCOMPARE(rs->Fields(1).Value().toInt(), 1);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2010-01-31"));
    QCOMPARE(c.GridT->RecordCount(), 1L);
    t.Data = QDate(2009, 7, 1);
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text, QStringLiteral("Document deja existent in baza de date "));
    QCOMPARE(mesaj().last().icon, 64);
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eroanate"));
    t.Document = QStringLiteral("  ");
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text, QStringLiteral("Document Invalid "));

    // Deleting: a row of the closed May is refused, the June one goes.
    c.GridR->setRow(1);
    QCOMPARE(c.GridR->Value(3).toString(), QStringLiteral("2009-05-10"));
    QVERIFY(!c.StergeRandCurent(c.GridR));
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada Validata ! "));
    c.GridR->setRow(2);
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    QVERIFY(c.StergeRandCurent(c.GridR));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1'")), 1);
    c.GridT->setRow(1);
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    QVERIFY(c.StergeRandCurent(c.GridT));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_tranzactii")), 0);
    QCOMPARE(c.lblX->Valoare(), 700.0);

    // In the grids: stored rows take no edit, Insert offers a new row, leaving it writes it
    // through the checks; a refused row comes back without its date.
    platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    QVERIFY(focus() == c.GridA || c.GridA->isAncestorOf(focus()));
    QVERIFY(!c.GridR->editCell(1, 4, 2.0));
    platform::forms::focusOn(c.GridR);
    platform::forms::sendKey(c.GridR->view(), vbKey::Insert);
    int r = c.GridR->Row();
    QCOMPARE(c.GridR->RecordCount(), 2L);
    QCOMPARE(c.GridR->Value(2).toString(), QStringLiteral("A1"));
    QVERIFY(c.GridR->editCell(r, 3, QStringLiteral("15/05/2009")));
    QVERIFY(c.GridR->editCell(r, 4, QStringLiteral("1.2")));
    QVERIFY(c.GridR->editCell(r, 5, QStringLiteral("30")));
    QVERIFY(!c.GridR->leaveRow());
    QCOMPARE(mesaj().last().text, QStringLiteral("Data Invalida ! "));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1'")), 1);
    QTRY_COMPARE(c.GridR->RecordCount(), 2L);
    r = c.GridR->Row();
    QVERIFY(c.GridR->Value(3).isNull());
    QCOMPARE(c.GridR->Value(4).toDouble(), 1.2);
    QVERIFY(c.GridR->editCell(r, 3, QStringLiteral("15/06/2009")));
    c.GridR->leaveRow();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1' AND Data = '2009-06-15'")), 1);
    QCOMPARE(c.GridR->RecordCount(), 2L);
    // Delete on a grid row asks first; No keeps it.
    c.GridR->setRow(2);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Stergerea"));
    platform::forms::sendKey(c.GridR->view(), vbKey::Delete);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Stergerea Inregistrarii ?"));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1' AND Data = '2009-06-15'")), 1);
    // The transaction grid: accounts from the chart as "Cont - Titlu Cont", Vi+ ticked.
    platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    QVERIFY(focus() == c.GridT || c.GridT->isAncestorOf(focus()));
    QVERIFY(c.GridT->Columns(4).ValueList().items().size() >= 8);
    QVERIFY(c.GridT->addNewRow());
    r = c.GridT->Row();
    QCOMPARE(c.GridT->Value(1).toString(), QStringLiteral("A1"));
    QCOMPARE(c.GridT->Value(7).toInt(), 1);
    // Vi+ shows a tick, not "1"; Space on it clears it and the row is stored with 0.
    const QModelIndex vi = c.GridT->view()->model()->index(r - 1, 6);
    QCOMPARE(vi.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(vi.data().isNull());
    QVERIFY(c.GridT->editCell(r, 2, QStringLiteral("FF 77")));
    QVERIFY(c.GridT->editCell(r, 3, QStringLiteral("2009-08-01")));
    QVERIFY(c.GridT->editCell(r, 4, QStringLiteral("2131")));
    QVERIFY(c.GridT->editCell(r, 5, QStringLiteral("401")));
    QVERIFY(c.GridT->editCell(r, 6, QStringLiteral("250")));
    c.GridT->view()->setCurrentIndex(vi);
    platform::forms::sendKey(c.GridT->view(), vbKey::Space);
    QCOMPARE(vi.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    c.GridT->leaveRow();
    rs = legatura().Execute(QStringLiteral("SELECT ContD, ContC, Valoare, Tip FROM mf_tranzactii WHERE Document = 'FF 77'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("401"));
    QCOMPARE(rs->Fields(2).Value().toDouble(), 250.0);
    QCOMPARE(rs->Fields(3).Value().toInt(), 0);
    legatura().Execute(QStringLiteral("DELETE FROM mf_tranzactii"));
    legatura().Execute(QStringLiteral("DELETE FROM mf_reevaluari WHERE Data = '2009-06-15'"));
    // The plan and the revaluations side by side show their columns whole, with no scrolling
    // across (the revaluations' last column was cut).
    c.ArataPagina(1);
    c.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.host()));
    QCOMPARE(c.GridA->view()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(c.GridR->view()->horizontalScrollBar()->maximum(), 0);

    // A word typed into a number cell is refused with the card's word for that field, not the
    // grid's own.
    const struct {
        QPointer<ListGrid> MF::*grid;
        int coloana;
        const char *mesaj;
    } numere[] = {{&MF::GridR, 4, "Coeficient Invalid! "}, {&MF::GridR, 5, "Valoare Invalida! "}, {&MF::GridT, 6, "Valoare Invalida! "}};
    for (const auto &n : numere) {
        deschideRand(1);
        card().ArataPagina(n.grid == &MF::GridR ? 1 : 2);
        ListGrid *g = card().*n.grid;
        QVERIFY(g->addNewRow());
        QTableView *v = g->view();
        v->setCurrentIndex(v->model()->index(g->Row() - 1, n.coloana - 1));
        v->edit(v->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(v->currentIndex()));
        QVERIFY(editor);
        editor->setText(QStringLiteral("abc"));
        Q_EMIT v->itemDelegate()->commitData(editor);   // as the editor closes
        QCOMPARE(mesaj().last().text, QString::fromLatin1(n.mesaj));
        QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
        QCOMPARE(mesaj().last().icon, 16);
    }
}

// A long plan and a dozen revaluations bring the grids' vertical scroll bars: their columns stay
// whole beside them, with no scrolling across.
void TestMF::istoricLungColoaneIntregi()
{
    auto &l = legatura();
    const auto sterge = qScopeGuard([&l] {
        l.Execute(QStringLiteral("DELETE FROM mf_amortizari WHERE Cod = 'A2' AND Data < '2008-01-01'"));
        l.Execute(QStringLiteral("DELETE FROM mf_reevaluari WHERE Cod = 'A2'"));
    });
    for (int luna = 0; luna < 48; ++luna)
        l.Execute(QStringLiteral("INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES ('A2', ?, 1234567.89)"),
                  {QDate(2004, 1, 1).addMonths(luna + 1).addDays(-1).toString(Qt::ISODate)});
    for (int r = 1; r <= 14; ++r)
        l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES ('A2', ?, 1.25, 1234567.89)"),
                  {QDate(2008, 1, r).toString(Qt::ISODate)});
    deschideRand(2);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));
    QCOMPARE(c.GridR->RecordCount(), 14L);
    c.ArataPagina(1);
    c.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.host()));
    for (ListGrid *g : {c.GridA.data(), c.GridR.data()}) {
        QTRY_VERIFY2(g->view()->verticalScrollBar()->isVisible(), qPrintable(g->objectName()));
        QVERIFY2(g->view()->horizontalScrollBar()->maximum() == 0, qPrintable(g->objectName()));
    }
    // Loaded again, the card widens as much as the first time, no more and no less: its
    // frames are new, its width is the form's.
    const double latime = c.Width(), grila = c.GridT->Width();
    QVERIFY(grila > 9000);
    c.Unload();
    deschideRand(2);
    QCOMPARE(card().Width(), latime);
    QCOMPARE(card().GridT->Width(), grila);
}

// A new history row refused and brought back: losing the focus does not refuse it again, and
// once changed and deleted (Yes) leaving the grid writes nothing, least of all a stored row a
// second time.
void TestMF::randRefuzatSiSters_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QStringList>("celule");   // the new row's cells from column 2 on
    QTest::addColumn<QString>("refuz");
    QTest::newRow("revaluation in a closed month")
        << 1 << QStringList{QString(), "15/05/2009", "1.2", "30"} << "Data Invalida ! ";
    QTest::newRow("transaction after the year")
        << 2 << QStringList{"FF 88", "2010-02-01", "2131", "401", "10"}
        << "Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar ";
}

void TestMF::randRefuzatSiSters()
{
    QFETCH(int, pagina);
    QFETCH(QStringList, celule);
    QFETCH(QString, refuz);
    // Each grid holds a stored row.
    legatura().Execute(QStringLiteral("INSERT INTO mf_tranzactii (Cod, Document, Data, ContD, ContC, Valoare)"
                                      " VALUES ('A1', 'FF 5', '2009-07-01', '2131', '401', 40)"));
    const auto curata = qScopeGuard([this] { legatura().Execute(QStringLiteral("DELETE FROM mf_tranzactii")); });
    const QString randuri = QStringLiteral("SELECT (SELECT COUNT(*) FROM mf_reevaluari) * 100 + COUNT(*) FROM mf_tranzactii");
    const int inainte = numar(randuri);
    deschideRand(1);
    MF &c = card();
    for (int i = 0; i < pagina; ++i)
        platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    platform::controls::ListGrid *g = pagina == 1 ? c.GridR.data() : c.GridT.data();
    const long stocate = g->RecordCount();
    QVERIFY(platform::forms::focusOn(g->view()));
    QVERIFY(g->addNewRow());
    for (int i = 0; i < celule.size(); ++i)
        if (!celule[i].isNull())
            QVERIFY(g->editCell(g->Row(), i + 2, celule[i]));
    mesaj().clear();
    QVERIFY(!g->leaveRow());
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().last().text, refuz);
    QTRY_COMPARE(g->RecordCount(), stocate + 1);
    // Out of the grid and back, unchanged: not refused again.
    QVERIFY(platform::forms::focusOn((*c.cmdAction)(0)));
    QCOMPARE(mesaj().calls().size(), 1);
    QVERIFY(platform::forms::focusOn(g->view()));
    // Corrected a little, then given up: deleted.
    QVERIFY(g->editCell(g->Row(), pagina == 1 ? 4 : 6, QStringLiteral("7")));
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    platform::forms::sendKey(g->view(), vbKey::Delete);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Stergerea Inregistrarii ?"));
    QCOMPARE(g->RecordCount(), stocate);
    mesaj().clear();
    QVERIFY(platform::forms::focusOn((*c.cmdAction)(0)));
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(numar(randuri), inainte);
}

// Two computers create the same code at once: one asset with exactly its plan, the other told
// the save failed, and no plan row of its own.
void TestMF::douaCalculatoareAcelasiCod()
{
    std::vector<std::unique_ptr<QProcess>> calculatoare;
    for (const char *nume : {"PC-A", "PC-B"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QString::fromLatin1(nume));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--calculator"), mediu_->client->server().dir(), QStringLiteral("C1")});
        QVERIFY(p->waitForStarted());
        QVERIFY(p->waitForReadyRead(20000));
        QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        calculatoare.push_back(std::move(p));
    }
    for (auto &p : calculatoare)
        p->write("go\n");
    QStringList raspunsuri;
    for (auto &p : calculatoare) {
        QVERIFY(p->waitForReadyRead(40000));
        raspunsuri << QString::fromUtf8(p->readLine().trimmed());
        QVERIFY(p->waitForFinished(20000));
    }
    raspunsuri.sort();
    QCOMPARE(raspunsuri, (QStringList{QStringLiteral("eroare"), QStringLiteral("salvat")}));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'C1'")), 1);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'C1'")), 60);
    QCOMPARE(legatura().Execute(QStringLiteral("SELECT SUM(ValoareA) FROM mf_amortizari WHERE Cod = 'C1'"))
                 ->Fields(0).Value().toDouble(),
             12000.0);
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'C1'"));
}

// The demo as a new user finds it: the fixed-asset list, an asset with its plan and closed
// month, a change, and a new asset of the demo's group, location and accounts.
void TestMF::demonstratia()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const int an = 2009;
    server::createDemo(dir.nume(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.nume()).arg(an));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    const auto inapoi = qScopeGuard([this] {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            f->Unload();
        clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
        legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });

    deschideRand(1);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF001"));
    QCOMPARE(c.lblLuna->Caption(), QStringLiteral("Mai"));
    QCOMPARE(c.GridA->RecordCount(), 60L);
    QCOMPARE(c.GridR->RecordCount(), 1L);
    QCOMPARE(c.GridT->RecordCount(), 1L);
    // Plan from April of the year before, 200 a month: June to the end of the plan are open.
    QCOMPARE(c.lblX->Valoare(), 200.0 * (60 - 14));
    c.cmdAction_Click(3);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF002"));
    QCOMPARE((*c.cmb)(1)->Text(), QStringLiteral("Degresiva fara uzura"));
    c.cmdAction_Click(1);
    (*c.txt)(3)->setText(QStringLiteral("Utilaje Noi SA"));
    c.cmdAccepta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);

    c.cmdAction_Click(0);
    QCOMPARE(c.ModFisa, Mod::Nou);
    umpleValid(c, QStringLiteral("MF010"));
    const char *valori[] = {nullptr, nullptr, nullptr, nullptr, "2.1.24", "2131", "2813", "6811", "105", "ATELIER"};
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i]));
        (*c.txt)(i)->setDataChanged(false);
    }
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF010'")), 60);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Furnizor = 'Utilaje Noi SA'")), 1);
    auto &lista = platform::forms::instance<aaGrid>();
    QVERIFY(lista.isLoaded());

    // Deleting from the list: the asset goes with its plan; one with a closed month stays.
    lista.cmdFiltreaza_Click();
    legatura().deliverCompletions();
    for (int rand = 1; rand <= lista.Grid->RowCount(); ++rand) {
        lista.Grid->setRow(rand);
        if (lista.Grid->Value(1).toString() == QLatin1String("MF003"))
            break;
    }
    QCOMPARE(lista.Grid->Value(1).toString(), QStringLiteral("MF003"));
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    lista.cmdAction_Click(2);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'MF003'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF003'")), 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return alDoileaCalculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestMF test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mf.moc"
