// The trade editor: per-class layout, life cycle, header entry (partner, depot, dates, series
// and number), stock moves of quantity changes, product picks, totals and the end-of-lines
// checks with their frames.
#include "tradedocstestsupport.h"

#include <QApplication>

#include "platform/components/fakes/fakedialoguri.h"
#include "platform/linegrids/fakes/linegriddriver.h"

using namespace tradedocstest;
using platform::components::FakeFereastraCautare;

class TestFacturi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void clase_data();
    void clase();
    void inchidereSiResetare_data();
    void inchidereSiResetare();
    void inchidereRefuzataCuNir();
    void faraDepozitObisnuit();
    void cautareTert_data();
    void cautareTert();
    void alegereTert();
    void antetulPeTaste_data();
    void antetulPeTaste();
    void apostrofInTert();
    void dataValidarii();
    void propuneriDataPlatii_data();
    void propuneriDataPlatii();
    void dataPlatiiInainteaDocumentului();
    void rateSiExercitii();
    void exercitiiCorectateDinCadru();
    void returAvansTreceDeTermen();
    void primaRataTastata();
    void serieRefuzata_data();
    void serieRefuzata();
    void caractereNumar();
    void stoc_data();
    void stoc();
    void returCustodieRenumeroteaza();
    void alegereProdus();
    void totaluri();
    void sfarsitLinii_data();
    void sfarsitLinii();
    void chitanta();
    void casierie_data();
    void casierie();
    void tvaLinie();
    void centreUrmeazaLiniile_data();
    void centreUrmeazaLiniile();
    void dialogCentre();
    void corectiiTerti_data();
    void corectiiTerti();
    void alegeriCadruTransport();
    void cadruTransportTaste();
    void unClicOSinguraComanda();
    void cheileDeJosSeCitesc();
    void dataAsteptataSeVede();
    void totaluriDupaRetur();
    void cadrulTransportuluiCuprindeComenzile_data();
    void cadrulTransportuluiCuprindeComenzile();
    void tabInCadrulTransportului();

private:
    Facturi &f() { return Mediu::editor(); }
    std::unique_ptr<Mediu> m;
};

void TestFacturi::initTestCase() { m = std::make_unique<Mediu>(); }

void TestFacturi::cleanupTestCase() { m.reset(); }

void TestFacturi::init() { m->inainte(); }

void TestFacturi::cleanup() { m->dupa(); }

// ---- classes ---------------------------------------------------------------------------------

void TestFacturi::clase_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("z12");
    QTest::addColumn<bool>("rosu");
    QTest::addColumn<QString>("z16");
    QTest::addColumn<QString>("z28");
    QTest::addColumn<QString>("z29");
    QTest::addColumn<bool>("dataInv");
    QTest::addColumn<bool>("serie");
    QTest::newRow("10 client return") << 10 << "Retur Clienti" << "Cod Client:" << true << "Data Platii:"
                                      << "Data Platii:" << "Termen Plata:" << false << false;
    QTest::newRow("56 supplier note return") << 56 << "Retur Aviz Furnizori" << "Cod Furnizor:" << true
                                             << "Data Transfer :" << "Data Transfer :" << "Nr Zile Transfer:" << false
                                             << true;
    QTest::newRow("74 instalments") << 74 << "Factura Clienti" << "Cod Client:" << false << "Data Ultimei Rate:"
                                    << "Data Primei Rate:" << "Nr. Rate:" << true << false;
    QTest::newRow("75 advance income") << 75 << "Factura Clienti" << "Cod Client:" << false << "Data Platii:"
                                       << "Venit din data:" << "Nr. Exercitii:" << true << false;
    QTest::newRow("86 advance expense return") << 86 << "Retur Furnizori" << "Cod Furnizor:" << true
                                               << "Data Platii:" << "Data Platii:" << "Termen Plata:" << false << true;
}

void TestFacturi::clase()
{
    QFETCH(int, ec);
    QFETCH(QString, titlu);
    QFETCH(QString, z12);
    QFETCH(bool, rosu);
    QFETCH(QString, z16);
    QFETCH(QString, z28);
    QFETCH(QString, z29);
    QFETCH(bool, dataInv);
    QFETCH(bool, serie);
    Facturi &e = m->deschide(ec);
    QCOMPARE(e.Caption(), titlu);
    QCOMPARE((*e.z)(12)->Caption(), z12);
    QCOMPARE(e.txtVAlTOT->Storno(), rosu);
    QCOMPARE(e.Rosu->isVisibleTo(e.host()), rosu);
    QCOMPARE(e.lblValTOT->ForeColor(), rosu ? quint32(0x0000FF) : quint32(0x00FF00));
    QCOMPARE((*e.z)(16)->Caption(), z16);
    QCOMPARE((*e.z)(28)->Caption(), z28);
    QCOMPARE((*e.z)(29)->Caption(), z29);
    QCOMPARE(e.DataInv->isEnabled(), dataInv);
    QCOMPARE(e.txtSerie->isVisibleTo(e.host()), serie);
    // The captions above the lines are the only column heading, each over its own column.
    platform::linegrids::LineGridDriver linii(*e.LiniiFacturi);
    QVERIFY(!linii.ownHeading());
    QCOMPARE(linii.captionsAbove(), (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                                                 QStringLiteral("Cantitate"), QStringLiteral("Pret"),
                                                 QStringLiteral("%"), QStringLiteral("Valoare Neta"),
                                                 QStringLiteral("TVA")}));
}

// ---- life cycle ------------------------------------------------------------------------------

void TestFacturi::inchidereSiResetare_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("dinAviz");
    QTest::addColumn<int>("laInchidere");
    QTest::addColumn<int>("dupaResetare");
    QTest::newRow("12 from return notes") << 12 << "AV 3" << 5 << 9;
    QTest::newRow("12 plain") << 12 << "" << 9 << 9;
    QTest::newRow("11 plain") << 11 << "" << 9 << 11;
    QTest::newRow("61 from notes") << 61 << "AF 1" << 55 << 61;
    QTest::newRow("73 custody return") << 73 << "" << 72 << 72;
    QTest::newRow("7 taken note") << 7 << "" << 5 << 7;
}

void TestFacturi::inchidereSiResetare()
{
    QFETCH(int, ec);
    QFETCH(QString, dinAviz);
    QFETCH(int, laInchidere);
    QFETCH(int, dupaResetare);
    ContextDocument &c = ModulSubrutine::Context();

    Facturi &e = m->deschide(ec);
    e.DinAviz = dinAviz;
    // Escape on the depot resets the header for a new document of the family.
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Escape);
    QCOMPARE(int(c.EcCurent), dupaResetare);
    QCOMPARE(e.Lp, QStringLiteral("LP"));

    c.EcCurent = quint8(ec);
    e.DinAviz = dinAviz;
    // Escape on the partner closes the editor for the browser's list.
    apasa([&](int &k, int s) { e.txtTert_KeyDown(k, s); }, vbKey::Escape);
    QVERIFY(!e.isLoaded());
    QCOMPARE(int(c.EcCurent), laInchidere);
    QCOMPARE(e.EsteStorno, quint8(1));
}

void TestFacturi::inchidereRefuzataCuNir()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().EcCurent = 64;
    QVERIFY(!e.Unload());
    QVERIFY(e.isLoaded());
    ModulSubrutine::Context().EcCurent = 9;
    QVERIFY(e.Unload());
}

// ---- partner, agent, depot -------------------------------------------------------------------

void TestFacturi::faraDepozitObisnuit()
{
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 1"));
    Facturi &e = m->deschide(5);
    m->executa(QStringLiteral("UPDATE Depozite SET Custodie = 0 WHERE Depozit IN (1, 2)"));
    QCOMPARE((*e.cmbDepozit)(0)->ListCount(), 1);
    QCOMPARE((*e.cmbDepozit)(0)->Text(), QStringLiteral("Fara Dep."));
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nu exista depozite valide!"));
    QCOMPARE(int(ModulSubrutine::Context().DepozitCurent), 0);

    // With ordinary depots the first one is proposed and Enter takes it.
    Facturi &d = m->deschide(5);
    QCOMPARE((*d.cmbDepozit)(0)->Text(), QStringLiteral("1-Central"));
    apasa([&](int &k, int s) { d.cmbDepozit_KeyDown(0, k, s); }, vbKey::Return);
    QCOMPARE(int(ModulSubrutine::Context().DepozitCurent), 1);
}

void TestFacturi::cautareTert_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QStringList>("coduri");
    // Inactive partners and partners whose agent is gone are never offered; names sort.
    QTest::newRow("empty lists all") << "" << QStringList{"C1", "C5", "C2"};
    QTest::newRow("fragment between slashes") << "/lf/" << QStringList{"C1", "C5", "C2"};
    QTest::newRow("plain name matches itself") << "Alfa SRL" << QStringList{"C1"};
    QTest::newRow("prefix with slash") << "Alfa/" << QStringList{"C1", "C5"};
}

void TestFacturi::cautareTert()
{
    QFETCH(QString, tastat);
    QFETCH(QStringList, coduri);
    Facturi &e = m->deschide(9);
    e.txtTert->setText(tastat);
    platform::forms::sendKey(e.txtTert, vbKey::Return);
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Tert Document"));
    QCOMPARE(m->coloanaPopup(), coduri);
}

void TestFacturi::alegereTert()
{
    Facturi &e = m->deschide(9);
    e.Lp = QStringLiteral("X");
    int k = vbKey::Return;
    e.txtTert_KeyDown(k, 0);
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Cod Client"), QStringLiteral("C1")));
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(e.txtTert->Text(), QStringLiteral("C1"));
    QCOMPARE(e.txtClient->Caption(), QStringLiteral("Alfa SRL"));
    QCOMPARE(e.txtCodFiscal->Caption(), QStringLiteral("RO1"));
    QCOMPARE(e.txtTert->Tag(), QStringLiteral("30"));
    QCOMPARE(e.txtAgent->Text(), QStringLiteral("Mihai"));
    QCOMPARE(e.txtAgent->Tag(), QStringLiteral("5"));
    QCOMPARE(e.txtCredit->Valoare(), 1000.0);
    QCOMPARE(ModulSubrutine::Context().DiscountTert, 3.0);
    QCOMPARE(e.Lp, QStringLiteral("LP"));
    QVERIFY(!e.txtAgent->DataChanged());

    // The agent came with the partner: Enter goes on to the depot without a lookup.
    const int deschise = FakeFereastraCautare::created();
    k = vbKey::Return;
    e.txtAgent_KeyDown(k, 0);
    QCOMPARE(FakeFereastraCautare::created(), deschise);
    QVERIFY(aMdiAlba::instance().Enabled());
}

// The header walked by keys as a user walks it, twice in one session (the second document after
// Escape gave the first one up): after every key, and after the pause a user takes before the
// next one, the focus is in the field the header's order names, never back in an earlier one.
void TestFacturi::antetulPeTaste_data()
{
    QTest::addColumn<int>("ec");
    for (int ec : {5, 9, 55, 59, 70, 74})
        QTest::addRow("%d", ec) << ec;
}

void TestFacturi::antetulPeTaste()
{
    QFETCH(int, ec);
    const bool client = tradedocs::clasaClient(ec);
    Facturi &e = m->deschide(ec);
    // The user's window is in front, whatever window an earlier case left active.
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    const auto areFocus = [](QWidget *camp) {
        QWidget *w = QApplication::focusWidget();
        return w && (w == camp || camp->isAncestorOf(w));
    };
    const auto tasta = [] {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_Return);
        QTest::qWait(60);
    };
    QList<QWidget *> pasi = {(*e.cmbDepozit)(0)};
    if ((*e.cmbDepozit)(1)->isVisible())
        pasi << (*e.cmbDepozit)(1);
    pasi << e.Calendar << e.Calendar << (client ? static_cast<QWidget *>(e.txtDocument) : e.txtSerie);
    for (int runda = 0; runda < 2; ++runda) {
        QTest::qWait(60);
        QVERIFY(areFocus(e.txtTert));
        tasta();
        QVERIFY(FakeFereastraCautare::last()->pickWhere(client ? QStringLiteral("Cod Client")
                                                               : QStringLiteral("Cod Furnizor"),
                                                        client ? QStringLiteral("C1") : QStringLiteral("F1")));
        QTest::qWait(60);
        QVERIFY(areFocus(e.txtAgent));
        for (int i = 0; i < pasi.size(); ++i) {
            tasta();
            QVERIFY2(areFocus(pasi[i]), qPrintable(QStringLiteral("step %1").arg(i)));
        }
        QVERIFY(!e.lblDataPlata->Caption().isEmpty());
        QTest::qWait(300);
        QVERIFY(areFocus(pasi.last()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QVERIFY(m->mesaj().calls().isEmpty());
}

void TestFacturi::apostrofInTert()
{
    Facturi &e = m->deschide(9);
    e.txtTert->setText(QStringLiteral("O'Brien/"));
    int k = vbKey::Return;
    e.txtTert_KeyDown(k, 0);
    QCOMPARE(m->coloanaPopup(), QStringList{});
    for (const auto &apel : m->mesaj().calls())
        QVERIFY2(!apel.text.contains(QStringLiteral("Caractere nepermise")), qPrintable(apel.text));
    QVERIFY(!aMdiAlba::instance().Enabled());
}

// ---- dates -----------------------------------------------------------------------------------

void TestFacturi::dataValidarii()
{
    m->executa(QStringLiteral("UPDATE Depozite SET Clienti = '2009-03-10' WHERE Depozit = 1"));
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 10));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(m->ultimulMesaj().startsWith(
        QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                       "Data ultimei validari : 10/03/2009\r\nData document introdus : 10/03/2009")));
    QCOMPARE(e.lblDataDocument->Caption(), QString());
    e.Calendar->setValue(QDate(2009, 3, 11));
    e.Calendar_DateClick(QDate(2009, 3, 11));
    QCOMPARE(e.lblDataDocument->Caption(), QStringLiteral("11/03/2009"));
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, QDate(2009, 3, 11));
    m->executa(QStringLiteral("UPDATE Depozite SET Clienti = NULL"));
}

// The date still to choose shows its box dark grey; a chosen one is black.
void TestFacturi::dataAsteptataSeVede()
{
    Facturi &e = m->deschide(9);
    e.host()->show();
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 11));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataPlata), QColor(0x40, 0x40, 0x40));
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataDocument), QColor(Qt::black));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(clienttest::culoareaCasetei(e.lblDataPlata), QColor(Qt::black));
}

// A return shows its totals in red; the invoice the editor goes on with after it (its reset, as
// after a save) shows them green again, never black on the black form.
void TestFacturi::totaluriDupaRetur()
{
    Facturi &e = m->deschide(10);
    QCOMPARE(e.txtVAlTOT->ForeColor(), quint32(0x0000FF));
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Escape);
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);
    for (platform::controls::AfisajSuma *a : {e.txtVAlNet.data(), e.txtTVA1.data(), e.txtAccizeJos.data(), e.txtVAlTOT.data()})
        QCOMPARE(a->ForeColor(), quint32(0x00FF00));
}

void TestFacturi::propuneriDataPlatii_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("termen");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("propusa");
    QTest::newRow("invoice capped at the calendar's end") << 9 << "30" << QDate(2010, 1, 20) << QDate(2010, 1, 31);
    QTest::newRow("invoice with its term") << 9 << "30" << QDate(2009, 3, 1) << QDate(2009, 3, 31);
    QTest::newRow("term that is no number") << 59 << "abc" << QDate(2009, 3, 1) << QDate(2009, 3, 1);
    QTest::newRow("note three days") << 5 << "0" << QDate(2009, 3, 1) << QDate(2009, 3, 4);
    QTest::newRow("custody note April") << 70 << "0" << QDate(2009, 4, 15) << QDate(2009, 5, 1);
    QTest::newRow("return stays") << 10 << "30" << QDate(2009, 4, 15) << QDate(2009, 4, 15);
}

void TestFacturi::propuneriDataPlatii()
{
    QFETCH(int, ec);
    QFETCH(QString, termen);
    QFETCH(QDate, data);
    QFETCH(QDate, propusa);
    Facturi &e = m->deschide(ec);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.txtTert->setTag(termen);
    e.Calendar->setValue(data);
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(e.Calendar->Value(), propusa);
    // The next Enter accepts it, and the transport frame's date and count follow.
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, propusa);
    QCOMPARE((*e.txt)(1)->Text(), QString::number(data.daysTo(propusa)));
}

void TestFacturi::dataPlatiiInainteaDocumentului()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 11));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 3, 10));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Platii  nu poate fi mai mica decit cea a documentului !\r\n"
                                               "Alegeti alta data !"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Filtrare Gresita"));
    QCOMPARE(e.lblDataPlata->Caption(), QString());
    // The same day as the document is accepted.
    e.Calendar->setValue(QDate(2009, 3, 11));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(e.lblDataPlata->Caption(), QStringLiteral("11/03/2009"));
}

void TestFacturi::rateSiExercitii()
{
    Facturi &e = m->deschide(74);
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 15));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 6, 14));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("4"));
    QCOMPARE(e.DataInv->Value().date(), QDate(2009, 3, 15));
    e.DataInv->setValue(QDate(2009, 7, 1));
    bool refuz = false;
    e.DataInv_Validate(refuz);
    QVERIFY(refuz);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Invalida!!"));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("0"));

    Facturi &a = m->deschide(75);
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
    (*a.txt)(1)->setText(QString());
    refuz = false;
    a.DataInv_Validate(refuz);
    QVERIFY(refuz);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    (*a.txt)(1)->setText(QStringLiteral("2"));
    refuz = false;
    a.DataInv_Validate(refuz);
    QVERIFY(!refuz);
}

// An advance's date accepted with a count of 0: the refusal sends the keys to the count, which
// keeps them until it is a number of years; a date before the document's stays to be corrected
// in the date box.
void TestFacturi::exercitiiCorectateDinCadru()
{
    Facturi &a = m->deschide(85);
    a.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(a.host()->window()));
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
    a.frmTrans->show();
    a.DataInv->setValue(QDate(2009, 3, 15));
    (*a.txt)(1)->setText(QStringLiteral("0"));
    a.DataInv->SetFocus();
    const auto dinData = [&](int tasta) { apasa([&](int &k, int s) { Q_EMIT a.DataInv->KeyDown(k, s); }, tasta); };
    const auto dinNumar = [&](int tasta) { apasa([&](int &k, int s) { a.txt_KeyDown(1, k, s); }, tasta); };
    dinData(vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*a.txt)(1)));
    m->mesaj().clear();
    dinNumar(vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*a.txt)(1)));
    (*a.txt)(1)->setText(QStringLiteral("2"));
    m->mesaj().clear();
    dinNumar(vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(a.txtX));

    a.DataInv->setValue(QDate(2009, 2, 20));
    a.DataInv->SetFocus();
    dinData(vbKey::Tab);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Nr De Exercitii Invalid!!"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(a.DataInv));
}

// The return of an advance shows the payment term in the count's box, its date box shut: the
// keys go on to the buttons whatever the term, where the advance itself would be refused.
void TestFacturi::returAvansTreceDeTermen()
{
    for (const int ec : {76, 86}) {
        Facturi &r = m->deschide(ec);
        r.host()->show();
        QVERIFY(QTest::qWaitForWindowActive(r.host()->window()));
        QVERIFY(!r.DataInv->isEnabled());
        ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 1);
        r.frmTrans->show();
        (*r.txt)(1)->setText(QStringLiteral("0"));
        (*r.txt)(1)->SetFocus();
        m->mesaj().clear();
        apasa([&](int &k, int s) { r.txt_KeyDown(1, k, s); }, vbKey::Tab);
        QVERIFY2(m->mesaj().calls().isEmpty(), qPrintable(QString::number(ec)));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r.txtX));
    }
}

// The first instalment date typed over the shown one and entered: the check and the count of
// instalments use the typed date.
void TestFacturi::primaRataTastata()
{
    Facturi &e = m->deschide(74);
    e.host()->show();
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    ModulSubrutine::Context().DepozitCurent = 1;
    e.Calendar->setValue(QDate(2009, 3, 15));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.Calendar->setValue(QDate(2009, 6, 14));
    apasa([&](int &k, int s) { e.Calendar_KeyDown(k, s); }, vbKey::Return);
    e.frmTrans->show();
    e.DataInv->setValue(QDate(2009, 3, 15));
    e.DataInv->SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.DataInv));
    m->mesaj().clear();
    platform::forms::typeText(e.DataInv, QStringLiteral("01/05/09"));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());
    QCOMPARE(e.DataInv->Value().date(), QDate(2009, 5, 1));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("2"));
    // A typed date after the last instalment is refused by the check, not let through.
    e.DataInv->SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.DataInv));
    platform::forms::typeText(e.DataInv, QStringLiteral("01/07/09"));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Data Invalida!!"));
    QCOMPARE((*e.txt)(1)->Text(), QStringLiteral("0"));
}

// ---- series and number -----------------------------------------------------------------------

void TestFacturi::serieRefuzata_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("refuzata");
    QTest::newRow("nir7") << "nir7" << true;
    QTest::newRow("xCorectie") << "xCorectie" << true;
    QTest::newRow("part of a word") << "NI" << false;
    QTest::newRow("plain") << "FF" << false;
}

void TestFacturi::serieRefuzata()
{
    QFETCH(QString, serie);
    QFETCH(bool, refuzata);
    Facturi &e = m->deschide(59);
    e.txtSerie->setText(serie);
    apasa([&](int &k, int s) { e.txtSerie_KeyDown(k, s); }, vbKey::Return);
    const bool mesaj = !m->mesaj().calls().isEmpty() &&
                       m->ultimulMesaj() == QLatin1String("Documentul nu poate contine seria specificata !");
    QCOMPARE(mesaj, refuzata);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocInt")).toInt(), 0);
}

void TestFacturi::caractereNumar()
{
    Facturi &e = m->deschide(59);
    for (int c : {int('\''), int(';'), int('%')}) {
        int a = c;
        e.txtSerie_KeyPress(a);
        QCOMPARE(a, 0);
    }
    int a = 'A';
    e.txtSerie_KeyPress(a);
    QCOMPARE(a, int('A'));
    // A supplier's number is digits only.
    a = 'x';
    e.txtDocument_KeyPress(a);
    QCOMPARE(a, 0);
    a = '7';
    e.txtDocument_KeyPress(a);
    QCOMPARE(a, int('7'));
    // An empty series sends Enter on the number back to the series, without a message.
    e.txtDocument->setText(QStringLiteral("12"));
    apasa([&](int &k, int s) { e.txtDocument_KeyDown(k, s); }, vbKey::Return);
    QVERIFY(m->mesaj().calls().isEmpty());

    Facturi &c = m->deschide(9);
    a = 'x';
    c.txtDocument_KeyPress(a);
    QCOMPARE(a, int('x'));
    a = ' ';
    c.txtDocument_KeyPress(a);
    QCOMPARE(a, 0);
}

// ---- stock -----------------------------------------------------------------------------------

void TestFacturi::stoc_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<double>("stoc");
    QTest::addColumn<double>("rezervat");
    QTest::addColumn<bool>("restituie");
    QTest::addColumn<double>("veche");
    QTest::addColumn<double>("ceruta");
    QTest::addColumn<double>("acordata");
    QTest::addColumn<double>("stocDupa");
    QTest::addColumn<QString>("mesaj");
    // Stock after the line took its old quantity.
    QTest::newRow("invoice 5 to 8 takes 3") << 9 << "P3" << 5.0 << 0.0 << false << 5.0 << 8.0 << 8.0 << 2.0 << "";
    QTest::newRow("invoice 8 to 2 gives back 6") << 9 << "P3" << 2.0 << 0.0 << true << 6.0 << 2.0 << 2.0 << 8.0 << "";
    QTest::newRow("4 available of 10") << 9 << "P3" << 4.0 << 0.0 << false << 0.0 << 10.0 << 4.0 << 0.0 << "";
    QTest::newRow("all reserved") << 9 << "P2" << 2.0 << 2.0 << false << 0.0 << 5.0 << 0.0 << 2.0
                                  << "Pentru produsul P2\r\n Nu Exista Marfa In Stoc !";
    QTest::newRow("supplier return takes") << 56 << "P3" << 10.0 << 0.0 << false << 0.0 << 3.0 << 3.0 << 7.0 << "";
    QTest::newRow("client return gives") << 6 << "P3" << 10.0 << 0.0 << true << 4.0 << 0.0 << 0.0 << 14.0 << "";
}

void TestFacturi::stoc()
{
    QFETCH(int, ec);
    QFETCH(QString, cod);
    QFETCH(double, stoc);
    QFETCH(double, rezervat);
    QFETCH(bool, restituie);
    QFETCH(double, veche);
    QFETCH(double, ceruta);
    QFETCH(double, acordata);
    QFETCH(double, stocDupa);
    QFETCH(QString, mesaj);
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = ?, R = ? WHERE COD = ?"), {stoc, rezervat, cod});
    Facturi &e = m->deschide(ec);
    ModulSubrutine::Context().DepozitCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 1");
    double cantitate = ceruta;
    e.SchimbareCantitate(restituie, cod, veche, cantitate, 1);
    QCOMPARE(cantitate, acordata);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(), stocDupa);
    if (mesaj.isEmpty()) {
        QVERIFY(m->mesaj().calls().isEmpty());
    } else {
        QCOMPARE(m->ultimulMesaj(), mesaj);
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Lipsa Marfa"));
    }
    QVERIFY(!m->legatura().inTransaction());
}

void TestFacturi::returCustodieRenumeroteaza()
{
    m->executa(QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Ec, Dep, TipC, Cantitate) VALUES"
                              " ('FC 9', 2, 'C1', 'P1', 73, 3, 0, 1), ('FC 9', 3, 'C1', 'P2', 73, 3, 0, 2),"
                              " ('FC 9', 4, 'C1', 'P3', 73, 3, 0, 3), ('FC 9', 5, 'C1', 'P1', 73, 3, 0, 4),"
                              " ('FC 8', 4, 'C1', 'P1', 73, 3, 0, 9)"));
    const double stoc = m->valoare(QStringLiteral("SELECT sum(Stoc) FROM [1]")).toDouble();
    Facturi &e = m->deschide(73);
    ModulSubrutine::Context().DepozitCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 9");
    double cantitate = 0;
    e.SchimbareCantitate(true, QStringLiteral("P2"), 2, cantitate, 3);
    QStringList randuri;
    auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, Cantitate FROM Prod WHERE Document = 'FC 9' ORDER BY Crt"));
    for (; !rs->Eof(); rs->MoveNext())
        randuri << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
    QCOMPARE(randuri, (QStringList{"2=1", "3=3", "4=4"}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Crt FROM Prod WHERE Document = 'FC 8'")).toInt(), 4);
    // A custody return books through the server alone: the depot's stock stays.
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Stoc) FROM [1]")).toDouble(), stoc);
    m->executa(QStringLiteral("DELETE FROM Prod"));
}

void TestFacturi::alegereProdus()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().DiscountTert = 3;
    const shell::RamuraCautare ramura = shell::ramuraCautare(QStringLiteral("Coduri Produse - Iesiri"));
    QVERIFY(bool(ramura));
    const QStringList celule{"1", "P1", "Lapte", "10", "10", "0", "19", "10.50", "3", "Lei", "5"};
    ramura(shell::RandAles{QStringLiteral("Coduri Produse - Iesiri"), celule.join(QLatin1Char(';')), celule, &e});
    const auto linii = e.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 1);
    const auto *r = linii->Element(1);
    QCOMPARE(r->CodProdus(), QStringLiteral("P1"));
    QCOMPARE(r->Cantitate(), 0.0);
    QCOMPARE(r->Pret(), 10.5);
    QCOMPARE(r->Discount(), 8.0);
    QCOMPARE(r->Tva(), 19.0);
    QCOMPARE(int(r->Fel()), 3);
}

// ---- totals and the end of the lines ---------------------------------------------------------

void TestFacturi::totaluri()
{
    Facturi &e = m->deschide(9);
    e.Totaluri(1000, 50, 190);
    QCOMPARE(e.txtVAlNet->Valoare(), 1000.0);
    QCOMPARE(e.txtAccizeJos->Valoare(), 50.0);
    QCOMPARE(e.txtTVA1->Valoare(), 190.0);
    QCOMPARE(e.txtVAlTOT->Valoare(), 1190.0);
}

void TestFacturi::sfarsitLinii_data()
{
    QTest::addColumn<QList<double>>("centre");
    QTest::addColumn<double>("pret");
    QTest::addColumn<QString>("produs");
    QTest::addColumn<QString>("refuz");
    QTest::newRow("split off by 1") << QList<double>{60, 41} << 100.0 << "P1" << "Repartizare pe centre incorecta !!";
    QTest::newRow("split off by 0.40") << QList<double>{60, 40.4} << 100.0 << "P1" << "";
    QTest::newRow("split off by 0.5") << QList<double>{60, 40.5} << 100.0 << "P1" << "";
    QTest::newRow("split off by 1.5") << QList<double>{60, 41.5} << 100.0 << "P1" << "Repartizare pe centre incorecta !!";
    QTest::newRow("stocked at -0.01") << QList<double>{} << -0.01 << "M0" << "Produsele stocate nu pot avea preturi negative !!";
    QTest::newRow("service at -50") << QList<double>{} << -50.0 << "S5" << "";
    QTest::newRow("centres checked first") << QList<double>{60, 41} << -0.01 << "M0" << "Repartizare pe centre incorecta !!";
}

void TestFacturi::sfarsitLinii()
{
    QFETCH(QList<double>, centre);
    QFETCH(double, pret);
    QFETCH(QString, produs);
    QFETCH(QString, refuz);
    Facturi &e = m->deschide(9);
    const int fel = m->valoare(QStringLiteral("SELECT t.Fel FROM CoduriProdus p JOIN TipuriProduse t"
                                              " ON t.[Tip Produs] = p.[Tip Produs] WHERE p.[Cod Produs] = ?"),
                               {produs})
                        .toInt();
    e.LiniiFacturi->PuneLinie(produs, QStringLiteral("x"), 1, pret, 0, 0, 19, quint8(fel), true);
    for (int i = 0; i < centre.size(); ++i)
        e.liniiCentre().Adauga(i + 1, QString(), QStringLiteral("CC%1").arg(i), QString(), i + 1, centre.at(i), 0, 0, 1,
                               1, QString());
    bool r = false;
    e.SfarsitLinii(r);
    QCOMPARE(r, !refuz.isEmpty());
    if (r) {
        QCOMPARE(m->ultimulMesaj(), refuz);
        QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    } else {
        QVERIFY(m->mesaj().calls().isEmpty());
        QVERIFY(e.frmTrans->isVisibleTo(e.host()));
        QCOMPARE(e.txtX->Valoare(), pret * 0.19);
    }
}

void TestFacturi::chitanta()
{
    Facturi &e = m->deschide(9);
    e.txtDocument->setText(QStringLiteral("FCH 5"));
    e.Totaluri(100, 0, 19);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(!r);
    QVERIFY(e.cuChitanta());
    QVERIFY(e.fmeChitante->isVisibleTo(e.host()));
    QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    QCOMPARE(e.txtValoare->Valoare(), 119.0);
    e.cmdOk_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Numarul chitantei su poate sa fie vid !"));
    e.txtNumar->setText(QStringLiteral("12"));
    e.txtCasierie->setText(QStringLiteral("Casa"));
    e.txtCasierie->setTag(QStringLiteral("1"));
    e.cmdOk_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Campul casierie a fost modificat dupa realizarea selectiei !"));
    e.txtCasierie->setTag(QStringLiteral("0"));
    e.cmdOk_Click();
    QVERIFY(!e.fmeChitante->isVisibleTo(e.host()));
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));

    // A series of another kind goes straight to the transport frame.
    Facturi &n = m->deschide(9);
    n.txtDocument->setText(QStringLiteral("FC 5"));
    r = false;
    n.SfarsitLinii(r);
    QVERIFY(!n.cuChitanta());
    QVERIFY(n.frmTrans->isVisibleTo(n.host()));
}

void TestFacturi::casierie_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QStringList>("denumiri");
    QTest::newRow("empty lists every desk") << "" << QStringList{"Casa Mare", "Casa Mica", "Magazin"};
    QTest::newRow("name and slash") << "Casa/" << QStringList{"Casa Mare", "Casa Mica"};
    QTest::newRow("name alone") << "Casa" << QStringList{};
}

void TestFacturi::casierie()
{
    QFETCH(QString, tastat);
    QFETCH(QStringList, denumiri);
    m->executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES"
                              " (1, 'Casa Mica'), (2, 'Magazin'), (3, 'Casa Mare') ON CONFLICT DO NOTHING"));
    Facturi &e = m->deschide(9);
    e.txtCasierie->setText(tastat);
    e.txtCasierie->setTag(QStringLiteral("1"));
    apasa([&](int &k, int s) { e.txtCasierie_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Casierie"));
    QCOMPARE(m->coloanaPopup(1), denumiri);
    if (denumiri.isEmpty())
        return;
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Denumire Casierie"), QStringLiteral("Casa Mare")));
    QCOMPARE(e.strCasierieId, QStringLiteral("3"));
    QCOMPARE(e.txtCasierie->Text(), QStringLiteral("Casa Mare"));
    QCOMPARE(e.txtCasierie->Tag(), QStringLiteral("0"));
    // Tab walks on to OK, as the frame's order has it, and changes nothing in the box; a key
    // typed after the pick marks the desk as changed.
    apasa([&](int &k, int s) { e.txtCasierie_KeyDown(k, s); }, vbKey::Tab);
    QCOMPARE(e.txtCasierie->Tag(), QStringLiteral("0"));
    apasa([&](int &k, int s) { e.txtCasierie_KeyDown(k, s); }, vbKey::A);
    QCOMPARE(e.txtCasierie->Tag(), QStringLiteral("1"));
}

void TestFacturi::tvaLinie()
{
    Facturi &e = m->deschide(9);
    e.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 100, 0, 0, 9, 3, true);
    e.LiniiFacturi->Foc(0);
    e.CereTaxe(200, 38, QString(), false);
    QVERIFY(e.frmAccize->isVisibleTo(e.host()));
    QCOMPARE((*e.z)(1)->Caption(), QStringLiteral("Valoare TVA:"));
    e.cmdAcA_Click();
    QVERIFY(!e.frmAccize->isVisibleTo(e.host()));
    QCOMPARE(e.LiniiFacturi->Linii()->Element(1)->Tva(), 19.0);
    // An excise above the net value is refused and nothing is written.
    e.CereTaxe(200, 250, QString(), true);
    e.cmdAcA_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Valoarea nu poate fi mai mare decat valoarea neta ! "));
    QVERIFY(e.frmAccize->isVisibleTo(e.host()));
    QCOMPARE(e.LiniiFacturi->Linii()->Element(1)->Accize(), 0.0);
    e.cmdRac_Click();
    // A line with excise (100 net, 10 excise): Alt+M shows the VAT charged on 90, and accepting
    // it as shown keeps the line's 9 %.
    e.LiniiFacturi->PuneLinie(QStringLiteral("P2"), QStringLiteral("Vin"), 4, 25, 0, 2.5, 9, 3, true);
    platform::linegrids::LineGridDriver(*e.LiniiFacturi).altKey('M', 2);
    QVERIFY(e.frmAccize->isVisibleTo(e.host()));
    QCOMPARE(e.txtAccize->Valoare(), 90 * 9 / 100.0);
    e.cmdAcA_Click();
    QVERIFY(!e.frmAccize->isVisibleTo(e.host()));
    QVERIFY(qAbs(e.LiniiFacturi->Linii()->Element(2)->Tva() - 9) < 1e-9);
    QVERIFY(qAbs(e.txtTVA1->Valoare() - (200 * 19 / 100.0 + 90 * 9 / 100.0)) < 1e-9);
}

// ---- cost centres ----------------------------------------------------------------------------

void TestFacturi::centreUrmeazaLiniile_data()
{
    QTest::addColumn<double>("suma");
    QTest::addColumn<int>("crt");
    QTest::addColumn<QList<int>>("dupa");
    QTest::newRow("line 2 deleted") << -1.0 << 2 << QList<int>{1, 3};
    QTest::newRow("line inserted at 2") << -2.0 << 2 << QList<int>{1, 3, 3, 5};
    QTest::newRow("other negative") << -3.0 << 2 << QList<int>{1, 2, 2, 4};
    QTest::newRow("split asked on a note") << 100.0 << 2 << QList<int>{1, 2, 2, 4};
}

void TestFacturi::centreUrmeazaLiniile()
{
    QFETCH(double, suma);
    QFETCH(int, crt);
    QFETCH(QList<int>, dupa);
    Facturi &e = m->deschide(5);   // a delivery note: a split request does nothing
    for (int linie : {1, 2, 2, 4})
        e.liniiCentre().Adauga(e.liniiCentre().NumarElemente() + 1, QString(), QStringLiteral("C"), QString(), 1, 10, 0,
                               0, 1, linie, QString());
    e.ModificaLinii(suma, crt);
    QList<int> linii;
    for (int i = 1; i <= e.liniiCentre().NumarElemente(); ++i)
        linii << int(e.liniiCentre().Element(i)->Accize());
    QCOMPARE(linii, dupa);
    QVERIFY(aMdiAlba::instance().Enabled());
}

void TestFacturi::dialogCentre()
{
    using platform::components::FakeDialogCentre;
    using platform::linegrids::ColectieRanduri;
    FakeDialogCentre::installInFactory();
    Facturi &e = m->deschide(9);
    for (int linie : {1, 2, 2})
        e.liniiCentre().Adauga(e.liniiCentre().NumarElemente() + 1, QString(), QStringLiteral("V%1").arg(linie),
                               QStringLiteral("X"), e.liniiCentre().NumarElemente() + 1, 10, 0, 0, 1, linie, QString());
    e.ModificaLinii(100, 2);
    QVERIFY(!aMdiAlba::instance().Enabled());
    FakeDialogCentre *d = FakeDialogCentre::last();
    QVERIFY(d);
    QCOMPARE(d->openings().last().suma, 100.0);
    QCOMPARE(d->openings().last().randuri->NumarElemente(), 2);
    auto noi = std::make_shared<ColectieRanduri>();
    noi->Adauga(1, QString(), QStringLiteral("G1"), QStringLiteral("CV1"), 0, 70, 0, 0, 1, 0, QString());
    noi->Adauga(2, QString(), QStringLiteral("G1"), QStringLiteral("CV2"), 0, 30, 0, 0, 1, 0, QString());
    d->raiseFaUnload(noi);
    QVERIFY(aMdiAlba::instance().Enabled());
    QStringList randuri;
    for (int i = 1; i <= e.liniiCentre().NumarElemente(); ++i) {
        const auto *r = e.liniiCentre().Element(i);
        randuri << QStringLiteral("%1:%2/%3=%4").arg(int(r->Accize())).arg(r->DenumireProdus()).arg(r->Cantitate()).arg(r->Pret());
    }
    QCOMPARE(randuri, (QStringList{"1:X/1=10", "2:CV1/1=70", "2:CV2/2=30"}));
    FakeDialogCentre::uninstallFromFactory();
}

void TestFacturi::corectiiTerti_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("tip");
    QTest::newRow("client") << 10 << 2;
    QTest::newRow("supplier") << 84 << 1;
}

void TestFacturi::corectiiTerti()
{
    using platform::components::FakeEditorAjustari;
    QFETCH(int, ec);
    QFETCH(int, tip);
    FakeEditorAjustari::installInFactory();
    Facturi &e = m->deschide(ec);
    int k = 'Z';
    static_cast<platform::forms::Forma &>(e).Form_KeyDown(k, platform::forms::AltMask);
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(int(FakeEditorAjustari::last()->openings().last().tip), tip);
    QCOMPARE(FakeEditorAjustari::last()->openings().last().editare, 0);
    FakeEditorAjustari::last()->raiseFaUnload();
    QVERIFY(aMdiAlba::instance().Enabled());
    FakeEditorAjustari::uninstallFromFactory();
}

// ---- the transport frame ---------------------------------------------------------------------

void TestFacturi::alegeriCadruTransport()
{
    Facturi &e = m->deschide(59);
    const auto alege = [&](const char *lista, const QStringList &celule) {
        shell::ramuraCautare(QString::fromLatin1(lista))(
            shell::RandAles{QString::fromLatin1(lista), celule.join(QLatin1Char(';')), celule, &e});
    };
    alege("Angajati", {"1", "Pop", "Ion", "AB", "123", "SPCEP", "Auto", "B 1 XYZ"});
    QCOMPARE((*e.txt)(2)->Text(), QStringLiteral("Pop Ion"));
    QVERIFY(!(*e.txt)(2)->DataChanged());
    QCOMPARE((*e.txt)(7)->Text(), QStringLiteral("B 1 XYZ"));
    QCOMPARE((*e.lbl)(5)->Caption(), QStringLiteral("B 1 XYZ"));
    alege("Facturi Cheltuieli", {"1", "01/03/2009", "FF 3", "Beta SA", "12,345.67", "2345.68"});
    QCOMPARE((*e.txt)(9)->Text(), QStringLiteral("FF 3"));
    QCOMPARE(e.ValServ->Valoare(), 12345.67);
    QCOMPARE(e.TvaServicii, 2345.68);
    QVERIFY(!(*e.txt)(9)->DataChanged());
    // The list shows the invoices' net values as money text, grouped by thousands.
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat)"
                              " VALUES ('FS 12', 59, 1, '2009-03-02', 'F1', 'Beta SA', 12345.6, 19, 'S')"));
    (*e.txt)(9)->setText(QStringLiteral("Beta/"));
    apasa([&](int &k, int s) { e.txt_KeyDown(9, k, s); }, vbKey::Return);
    const auto &lista = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(lista.numeLista, QStringLiteral("Facturi Cheltuieli"));
    QString aratat;
    for (auto rs = m->legatura().Execute(lista.sql, lista.valori); !rs->Eof(); rs->MoveNext())
        if (rs->Fields(1).Value().toString() == QLatin1String("FS 12"))
            aratat = rs->Fields(3).Value().toString();
    QCOMPARE(aratat, QStringLiteral("12,345.60"));
    m->executa(QStringLiteral("DELETE FROM CapDocInt WHERE Document = 'FS 12'"));
}

// The editor is loaded anew for each document: a press of a command runs it once however many
// times the editor was loaded before (a second run printed and saved the document again).
void TestFacturi::unClicOSinguraComanda()
{
    for (int incarcare = 1; incarcare <= 3; ++incarcare) {
        Facturi &e = m->deschide(9);
        m->mesaj().clear();
        double fara = 0;
        e.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), fara, 6, 0, 0, 19, 3, true);
        bool r = false;
        e.SfarsitLinii(r);
        (*e.cmd)(1)->click();   // "Salveaza document": refused once, for the line without a quantity
        QCOMPARE(m->mesaj().calls().size(), 1);
    }
}

void TestFacturi::cadruTransportTaste()
{
    Facturi &e = m->deschide(9);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    (*e.txt)(6)->setText(QStringLiteral("Duba"));
    // No storekeeper on a client invoice: from the vehicle number straight to the first command.
    (*e.txt)(7)->setText(QStringLiteral("B 2"));
    apasa([&](int &k, int s) { e.txt_KeyDown(7, k, s); }, vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.cmd)(0)));
    // Escape closes the frame and keeps what was typed; the foot labels keep showing it.
    apasa([&](int &k, int s) { e.txt_KeyDown(6, k, s); }, vbKey::Escape);
    QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    QCOMPARE((*e.txt)(6)->Text(), QStringLiteral("Duba"));
    QCOMPARE((*e.lbl)(4)->Caption(), QStringLiteral("Duba"));
    // "Salveaza document" does nothing to a document open for change.
    e.SfarsitLinii(r);
    e.cmd_Click(1);
    QVERIFY(e.isLoaded());
    e.cmd_Click(3);
    QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
}

// The key hints along the bottom each read whole, none under its neighbour's background.
void TestFacturi::cheileDeJosSeCitesc()
{
    Facturi &e = m->deschide(9);
    e.host()->show();
    const QString necitit = randNecitit(e.host(), (*e.z)(34));
    QVERIFY2(necitit.isEmpty(), qPrintable(necitit));
}

// The transport frame holds its four commands whole, with the storekeeper's rows (a supplier
// invoice) and without them (a client invoice).
void TestFacturi::cadrulTransportuluiCuprindeComenzile_data()
{
    QTest::addColumn<int>("ec");
    QTest::newRow("9 client invoice") << 9;
    QTest::newRow("59 supplier invoice") << 59;
}

void TestFacturi::cadrulTransportuluiCuprindeComenzile()
{
    QFETCH(int, ec);
    Facturi &e = m->deschide(ec);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    for (int i = 0; i < 4; ++i) {
        const QRect buton = (*e.cmd)(i)->geometry();
        QVERIFY2(e.frmTrans->contentsRect().contains(buton),
                 qPrintable(QStringLiteral("cmd(%1) at %2..%3 in a frame %4 high")
                                .arg(i).arg(buton.top()).arg(buton.bottom()).arg(e.frmTrans->height())));
    }
    // Print-and-save beside preview, save under print-and-save, back under preview.
    const auto sus = [&](int i) { return (*e.cmd)(i)->geometry().top(); };
    const auto stanga = [&](int i) { return (*e.cmd)(i)->geometry().left(); };
    QCOMPARE(sus(2), sus(0));
    QCOMPARE(sus(3), sus(1));
    QVERIFY(sus(1) > sus(0));
    QCOMPARE(stanga(1), stanga(0));
    QVERIFY(stanga(2) > stanga(0));
}

// Tab past the transport frame's last command goes round the frame, never into the lines the
// frame hides, where keys would change lines the user cannot see; back to the lines, the grid
// takes the keys again.
void TestFacturi::tabInCadrulTransportului()
{
    Facturi &e = m->deschide(9);
    e.host()->show();
    incepeDocumentul(e, 9, 1);
    QApplication::setActiveWindow(e.host()->window());
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    (*e.cmd)(3)->setFocus();
    for (int i = 0; i < 12; ++i) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QVERIFY2(!e.LiniiFacturi->isAncestorOf(f), qPrintable(QStringLiteral("Tab %1 went into the lines").arg(i)));
        QTest::keyClick(f, Qt::Key_Tab);
    }
    e.cmd_Click(3);
    QVERIFY(e.LiniiFacturi->isAncestorOf(QApplication::focusWidget()));
}

QTEST_MAIN(TestFacturi)
#include "tst_facturi.moc"
