// The order screen on a fixture server: numbering, pricing by kind of order, list and currency,
// the header's lists and lookups and the end of the lines.
#include "kotestsupport.h"

class TestKO : public QObject, private FixturaKO {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    void numerotare_data();
    void numerotare();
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
    void escapeInAntet();
    void greenOnBlackWhereverTheFocusIs();
    void antetInchisNegru_data();
    void antetInchisNegru();
    void antetulPastreazaFocusul();
};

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
    g.Incarca(shell::DocumentDeschis::dinSesiune());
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
    ecran().Incarca(shell::DocumentDeschis::dinSesiune());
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
    g.Incarca(shell::DocumentDeschis::dinSesiune());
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

// The header is entered only in its order, by its keys (Tab among them, as a forward key): a
// click on another field or on a caption never leaves a field (a click on "Cod Tert:" took the
// focus from the order date).
void TestKO::antetulPastreazaFocusul()
{
    KO &e = deschide(161);
    QWidget *h = e.host();
    h->show();
    // An earlier case may leave the main window inactive: it is made active again, so the
    // clicks reach it as a user's do.
    QTest::qWait(50);
    h->window()->windowHandle()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(h->window()->windowHandle()));
    QList<QWidget *> campuri;
    for (auto *d : e.Data->elements())
        campuri << d;
    for (auto *t : e.txt->elements())
        campuri << t;
    for (auto *c : e.cmb->elements())
        campuri << c;
    QList<QWidget *> tinte = campuri;
    for (auto *l : e.frmAntet->findChildren<platform::controls::Label *>())
        tinte << l;
    const auto ramane = [](QWidget *c) {
        QWidget *acum = QApplication::focusWidget();
        return acum == c || (acum && c->isAncestorOf(acum));
    };
    for (QWidget *c : campuri) {
        c->setFocus();
        QVERIFY(ramane(c));
        // A click goes to the window as a real one does, so the window's own refusal is tried.
        for (QWidget *alta : tinte) {
            if (alta == c)
                continue;
            QTest::mouseClick(h->window()->windowHandle(), Qt::LeftButton, {}, alta->mapTo(h->window(), QPoint(5, 5)));
            QVERIFY2(ramane(c), qPrintable(c->objectName() + QStringLiteral(" -> ") + alta->objectName() +
                                           QLatin1Char(' ') + alta->property("text").toString()));
        }
    }
    // The keys still move it.
    (*e.Data)(0)->setFocus();
    platform::forms::sendKey((*e.Data)(0), vbKey::Return);
    QVERIFY(ramane((*e.Data)(1)));
    e.Unload();
}

QTEST_MAIN(TestKO)
#include "tst_ko.moc"
