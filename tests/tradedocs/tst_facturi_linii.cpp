// The trade editor's lines: stock moves of quantity changes, product picks, totals, the end-of-lines
// checks with their frames (receipt, cash desk, centres, corrections, transport) and the commands.
#include "tradedocstestsupport.h"

using namespace tradedocstest;
using platform::components::FakeFereastraCautare;

// Drives the trade editor's form by calling its handlers, commands and keys, then checks what that
// leaves in the controls, the line and centre collections, the database and the message box's
// recorded calls. Tests get their form from the shared fixture through m->deschide, whose number
// picks the kind of document. Where depot, document or discount matter, they are set in the global
// context before the step under test. The end-of-lines check is the hub: SfarsitLinii either
// refuses through its flag or opens the receipt or transport frame, and the frame tests go on from
// there. Fakes for the search window and the dialogs record how they were opened and let a test
// play the user's answer.
class TestFacturiLinii : public QObject, private FixturaFacturi {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    // Qt Test runs init and cleanup around each data row, not once for a whole data-driven test,
    // while initTestCase and cleanupTestCase run once for the class.
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    // Qt Test pairs a slot ending in _data with the slot of the same name without the ending and
    // runs that slot once for each row. Renaming one of the two means renaming the other.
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
    void casierieAtinsaDupaAlegere_data();
    void casierieAtinsaDupaAlegere();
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
    void totaluriDupaRetur();
    void cadrulTransportuluiCuprindeComenzile_data();
    void cadrulTransportuluiCuprindeComenzile();
    void tabInCadrulTransportului();
};

// A return shows its totals in red; the invoice the editor goes on with after it (its reset, as
// after a save) shows them green again, never black on the black form.
void TestFacturiLinii::totaluriDupaRetur()
{
    // ForeColor holds its bytes in the order blue, green, red, so 0x0000FF is the red of a return
    // and not blue.
    Facturi &e = m->deschide(10);
    QCOMPARE(e.txtVAlTOT->ForeColor(), quint32(0x0000FF));
    // Escape in the depot box is what sets off the reset here. EcCurent going from 10 to 9 shows
    // that the reset has happened, so the colours read next belong to the new invoice.
    apasa([&](int &k, int s) { e.cmbDepozit_KeyDown(0, k, s); }, vbKey::Escape);
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 9);
    for (platform::controls::AfisajSuma *a : {e.txtVAlNet.data(), e.txtTVA1.data(), e.txtAccizeJos.data(), e.txtVAlTOT.data()})
        QCOMPARE(a->ForeColor(), quint32(0x00FF00));
}

// ---- stock -----------------------------------------------------------------------------------

void TestFacturiLinii::stoc_data()
{
    // When restituie is false, veche is the line's old quantity and only the difference is taken.
    // When it is true, veche is already the amount to give back. acordata is what the editor
    // grants out of ceruta, and stocDupa is the depot's stock afterwards.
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
    // Going from 8 to 2 arrives as a give-back of 6, so the stock goes from 2 to 8 and the asked
    // quantity of 2 is granted as it stands.
    QTest::newRow("invoice 8 to 2 gives back 6") << 9 << "P3" << 2.0 << 0.0 << true << 6.0 << 2.0 << 2.0 << 8.0 << "";
    // A request above the stock is cut down without a message as long as something can be granted:
    // 10 asked with 4 in stock gives 4 and leaves 0.
    QTest::newRow("4 available of 10") << 9 << "P3" << 4.0 << 0.0 << false << 0.0 << 10.0 << 4.0 << 0.0 << "";
    // Reserved goods don't count as available: 2 in stock less 2 reserved leaves nothing to grant.
    // The quantity comes back as 0, the stock stays at 2 and the user is told.
    QTest::newRow("all reserved") << 9 << "P2" << 2.0 << 2.0 << false << 0.0 << 5.0 << 0.0 << 2.0
                                  << "Pentru produsul P2\r\n Nu Exista Marfa In Stoc !";
    QTest::newRow("supplier return takes") << 56 << "P3" << 10.0 << 0.0 << false << 0.0 << 3.0 << 3.0 << 7.0 << "";
    QTest::newRow("client return gives") << 6 << "P3" << 10.0 << 0.0 << true << 4.0 << 0.0 << 0.0 << 14.0 << "";
}

void TestFacturiLinii::stoc()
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
    // Each row sets the stock and the reservation itself, so a row doesn't depend on what the rows
    // before it took or gave back. The table named 1 is the stock of depot 1, the one made current
    // below.
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = ?, R = ? WHERE COD = ?"), {stoc, rezervat, cod});
    Facturi &e = m->deschide(ec);
    ModulSubrutine::Context().DepozitCurent = 1;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 1");
    double cantitate = ceruta;
    // The quantity goes in as the amount asked for and comes back as the amount granted, so it has
    // to be a variable and is compared after the call.
    e.SchimbareCantitate(restituie, cod, veche, cantitate, 1);
    QCOMPARE(cantitate, acordata);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(), stocDupa);
    if (mesaj.isEmpty()) {
        QVERIFY(m->mesaj().calls().isEmpty());
    } else {
        QCOMPARE(m->ultimulMesaj(), mesaj);
        QCOMPARE(m->mesaj().last().title, QStringLiteral("Lipsa Marfa"));
    }
    // The stock move must close its transaction on every path, the refused one with its message
    // included.
    QVERIFY(!m->legatura().inTransaction());
}

void TestFacturiLinii::returCustodieRenumeroteaza()
{
    m->executa(QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Ec, Dep, TipC, Cantitate) VALUES"
                              " ('FC 9', 2, 'C1', 'P1', 73, 3, 0, 1), ('FC 9', 3, 'C1', 'P2', 73, 3, 0, 2),"
                              " ('FC 9', 4, 'C1', 'P3', 73, 3, 0, 3), ('FC 9', 5, 'C1', 'P1', 73, 3, 0, 4),"
                              " ('FC 8', 4, 'C1', 'P1', 73, 3, 0, 9)"));
    // The sum runs over the whole depot, so a move booked on any product by mistake would show.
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
    // This line number is above the removed 3, so a renumbering that didn't keep to the current
    // document would turn it into 3.
    QCOMPARE(m->valoare(QStringLiteral("SELECT Crt FROM Prod WHERE Document = 'FC 8'")).toInt(), 4);
    // A custody return books through the server alone: the depot's stock stays.
    QCOMPARE(m->valoare(QStringLiteral("SELECT sum(Stoc) FROM [1]")).toDouble(), stoc);
    m->executa(QStringLiteral("DELETE FROM Prod"));
}

void TestFacturiLinii::alegereProdus()
{
    Facturi &e = m->deschide(9);
    ModulSubrutine::Context().DiscountTert = 3;
    // What happens on a pick is looked up by the list's name. A name with no handler gives an
    // empty function, hence the check before the call.
    const shell::RamuraCautare ramura = shell::ramuraCautare(QStringLiteral("Coduri Produse - Iesiri"));
    QVERIFY(bool(ramura));
    const QStringList celule{"1", "P1", "Lapte", "10", "10", "0", "19", "10.50", "3", "Lei", "5"};
    // Plays the pick without opening the search window: the handler gets the list's name, the row
    // as joined text, its cells and the form that asked for it.
    ramura(shell::RandAles{QStringLiteral("Coduri Produse - Iesiri"), celule.join(QLatin1Char(';')), celule, &e});
    const auto linii = e.LiniiFacturi->Linii();
    QCOMPARE(linii->NumarElemente(), 1);
    const auto *r = linii->Element(1);
    QCOMPARE(r->CodProdus(), QStringLiteral("P1"));
    // The pick leaves the quantity at 0 for the user to fill in; neither of the 10s in the row is
    // taken as a quantity.
    QCOMPARE(r->Cantitate(), 0.0);
    QCOMPARE(r->Pret(), 10.5);
    // The discounts add up: 5 from the row's last cell and 3 from DiscountTert give 8.
    QCOMPARE(r->Discount(), 8.0);
    QCOMPARE(r->Tva(), 19.0);
    QCOMPARE(int(r->Fel()), 3);
}

// ---- totals and the end of the lines ---------------------------------------------------------

void TestFacturiLinii::totaluri()
{
    Facturi &e = m->deschide(9);
    // The arguments are net value, excise and VAT. The excise is part of the net value, so it has
    // its own box but isn't added again: the total is 1000 + 190 = 1190, not 1240.
    e.Totaluri(1000, 50, 190);
    QCOMPARE(e.txtVAlNet->Valoare(), 1000.0);
    QCOMPARE(e.txtAccizeJos->Valoare(), 50.0);
    QCOMPARE(e.txtTVA1->Valoare(), 190.0);
    QCOMPARE(e.txtVAlTOT->Valoare(), 1190.0);
}

void TestFacturiLinii::sfarsitLinii_data()
{
    QTest::addColumn<QList<double>>("centre");
    QTest::addColumn<double>("pret");
    QTest::addColumn<QString>("produs");
    QTest::addColumn<QString>("refuz");
    // The split is compared with a line worth 100. The rows fix the tolerance: sums of 100.4 and
    // 100.5 pass, while 101 and 101.5 are refused.
    QTest::newRow("split off by 1") << QList<double>{60, 41} << 100.0 << "P1" << "Repartizare pe centre incorecta !!";
    QTest::newRow("split off by 0.40") << QList<double>{60, 40.4} << 100.0 << "P1" << "";
    QTest::newRow("split off by 0.5") << QList<double>{60, 40.5} << 100.0 << "P1" << "";
    QTest::newRow("split off by 1.5") << QList<double>{60, 41.5} << 100.0 << "P1" << "Repartizare pe centre incorecta !!";
    // With no centre rows at all the split isn't questioned, so this row and the next one test the
    // price rule alone. One hundredth below zero is enough to refuse a stocked product, while a
    // service may go to -50.
    QTest::newRow("stocked at -0.01") << QList<double>{} << -0.01 << "M0" << "Produsele stocate nu pot avea preturi negative !!";
    QTest::newRow("service at -50") << QList<double>{} << -50.0 << "S5" << "";
    // Both rules are broken here, and the message tells which one is checked first.
    QTest::newRow("centres checked first") << QList<double>{60, 41} << -0.01 << "M0" << "Repartizare pe centre incorecta !!";
}

void TestFacturiLinii::sfarsitLinii()
{
    QFETCH(QList<double>, centre);
    QFETCH(double, pret);
    QFETCH(QString, produs);
    QFETCH(QString, refuz);
    Facturi &e = m->deschide(9);
    // The kind is read through the product's type, so the line is added with the kind the database
    // gives that product and not with one fixed in the test.
    const int fel = m->valoare(QStringLiteral("SELECT t.Fel FROM CoduriProdus p JOIN TipuriProduse t"
                                              " ON t.[Tip Produs] = p.[Tip Produs] WHERE p.[Cod Produs] = ?"),
                               {produs})
                        .toInt();
    e.LiniiFacturi->PuneLinie(produs, QStringLiteral("x"), 1, pret, 0, 0, 19, quint8(fel), true);
    for (int i = 0; i < centre.size(); ++i)
        e.liniiCentre().Adauga(i + 1, QString(), QStringLiteral("CC%1").arg(i), QString(), i + 1, centre.at(i), 0, 0, 1,
                               1, QString());
    bool r = false;
    // The flag comes back true when the lines are refused, which must keep the user in the lines
    // with the transport frame still hidden.
    e.SfarsitLinii(r);
    QCOMPARE(r, !refuz.isEmpty());
    if (r) {
        QCOMPARE(m->ultimulMesaj(), refuz);
        // isVisibleTo asks whether the frame would show if the host did, so the answer doesn't
        // depend on the host window being on screen.
        QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    } else {
        QVERIFY(m->mesaj().calls().isEmpty());
        QVERIFY(e.frmTrans->isVisibleTo(e.host()));
        // One piece at 19 % VAT gives 19 for a price of 100 and -9.5 for the service at -50.
        QCOMPARE(e.txtX->Valoare(), pret * 0.19);
    }
}

void TestFacturiLinii::chitanta()
{
    Facturi &e = m->deschide(9);
    // The series at the start of the document's number decides the way: FCH asks for a receipt
    // before the transport frame.
    e.txtDocument->setText(QStringLiteral("FCH 5"));
    e.Totaluri(100, 0, 19);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(!r);
    QVERIFY(e.cuChitanta());
    QVERIFY(e.fmeChitante->isVisibleTo(e.host()));
    QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    // The receipt is proposed for the whole total, 100 net plus 19 VAT.
    QCOMPARE(e.txtValoare->Valoare(), 119.0);
    e.cmdOk_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Numarul chitantei su poate sa fie vid !"));
    e.txtNumar->setText(QStringLiteral("12"));
    e.txtCasierie->setText(QStringLiteral("Casa"));
    // The tag tells whether the desk's box was touched since the last pick: "1" means touched, "0"
    // picked. A name in the box is not enough for OK while the tag is "1".
    e.txtCasierie->setTag(QStringLiteral("1"));
    e.cmdOk_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Campul casierie a fost modificat dupa realizarea selectiei !"));
    // This puts the tag in the state a pick leaves it in, and only then does OK close the receipt
    // and go on to the transport frame.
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

void TestFacturiLinii::casierie_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QStringList>("denumiri");
    // The desks are expected sorted by name, although they are inserted in another order.
    QTest::newRow("empty lists every desk") << "" << QStringList{"Casa Mare", "Casa Mica", "Magazin"};
    // A slash after the text searches for names that begin with it. Without the slash the text
    // must be the whole name, so "Casa" alone finds nothing.
    QTest::newRow("name and slash") << "Casa/" << QStringList{"Casa Mare", "Casa Mica"};
    QTest::newRow("name alone") << "Casa" << QStringList{};
}

void TestFacturiLinii::casierie()
{
    QFETCH(QString, tastat);
    QFETCH(QStringList, denumiri);
    // The desks stay in the table from one row to the next and are shared with the test below, so
    // inserting them again must not fail on the existing codes.
    m->executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES"
                              " (1, 'Casa Mica'), (2, 'Magazin'), (3, 'Casa Mare') ON CONFLICT DO NOTHING"));
    Facturi &e = m->deschide(9);
    e.txtCasierie->setText(tastat);
    // The box starts as touched, so the "0" checked at the end can only come from the pick.
    e.txtCasierie->setTag(QStringLiteral("1"));
    apasa([&](int &k, int s) { e.txtCasierie_KeyDown(k, s); }, vbKey::Return);
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Casierie"));
    QCOMPARE(m->coloanaPopup(1), denumiri);
    if (denumiri.isEmpty())
        return;
    QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Denumire Casierie"), QStringLiteral("Casa Mare")));
    // The desk's code is kept apart from the box, which shows only the name. "Casa Mare" was
    // inserted with code 3.
    QCOMPARE(e.strCasierieId, QStringLiteral("3"));
    QCOMPARE(e.txtCasierie->Text(), QStringLiteral("Casa Mare"));
    QCOMPARE(e.txtCasierie->Tag(), QStringLiteral("0"));
}

// After a pick any key pressed in the desk's box, whether it changes the text or not, counts
// as a change: OK refuses until the desk is picked again.
void TestFacturiLinii::casierieAtinsaDupaAlegere_data()
{
    QTest::addColumn<int>("tasta");
    // Tab and the arrow leave the text as it is, so they show that the key press itself marks the
    // box, and not a change of its text.
    QTest::newRow("Tab") << int(vbKey::Tab);
    QTest::newRow("arrow") << int(vbKey::Right);
    QTest::newRow("letter") << int(vbKey::A);
}

void TestFacturiLinii::casierieAtinsaDupaAlegere()
{
    QFETCH(int, tasta);
    m->executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES"
                              " (1, 'Casa Mica'), (2, 'Magazin'), (3, 'Casa Mare') ON CONFLICT DO NOTHING"));
    Facturi &e = m->deschide(9);
    e.txtDocument->setText(QStringLiteral("FCH 5"));
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.fmeChitante->isVisibleTo(e.host()));
    e.txtNumar->setText(QStringLiteral("12"));
    // Picks the desk the way a user does, with the full name typed and Return sent to the focused
    // box, so the link from the key to its handler is tested as well. It is used twice, for the
    // first pick and for the repair.
    auto alege = [&] {
        QVERIFY(platform::forms::focusOn(e.txtCasierie));
        e.txtCasierie->setText(QStringLiteral("Casa Mare"));
        platform::forms::sendKey(e.txtCasierie, vbKey::Return);
        QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Denumire Casierie"), QStringLiteral("Casa Mare")));
    };
    alege();
    // The focus is put back in the box so that the next key reaches it wherever the pick left the
    // focus.
    QVERIFY(platform::forms::focusOn(e.txtCasierie));
    platform::forms::sendKey(e.txtCasierie, tasta);
    QCOMPARE(e.txtCasierie->Tag(), QStringLiteral("1"));
    // With older messages cleared, the text checked next must come from this press of OK.
    m->mesaj().clear();
    e.cmdOk_Click();
    QCOMPARE(m->ultimulMesaj(), QStringLiteral("Campul casierie a fost modificat dupa realizarea selectiei !"));
    QVERIFY(e.fmeChitante->isVisibleTo(e.host()));
    QVERIFY(!e.frmTrans->isVisibleTo(e.host()));
    // Picked again, the desk goes through.
    alege();
    e.cmdOk_Click();
    QVERIFY(!e.fmeChitante->isVisibleTo(e.host()));
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
}

void TestFacturiLinii::tvaLinie()
{
    Facturi &e = m->deschide(9);
    e.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 100, 0, 0, 9, 3, true);
    e.LiniiFacturi->Foc(0);
    // The last argument chooses the tax: false asks for the VAT, true for the excise. The first
    // two are the net value and the amount shown.
    e.CereTaxe(200, 38, QString(), false);
    QVERIFY(e.frmAccize->isVisibleTo(e.host()));
    QCOMPARE((*e.z)(1)->Caption(), QStringLiteral("Valoare TVA:"));
    e.cmdAcA_Click();
    QVERIFY(!e.frmAccize->isVisibleTo(e.host()));
    // The frame takes an amount but the line stores a rate: 38 on 200 net gives 19 %, replacing
    // the 9 % the line began with.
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
    // 4 pieces at 25 make 100 net, and 4 times 2.5 make the excise of 10, so the VAT is 9 % of 90,
    // that is 8.1.
    QCOMPARE(e.txtAccize->Valoare(), 90 * 9 / 100.0);
    e.cmdAcA_Click();
    QVERIFY(!e.frmAccize->isVisibleTo(e.host()));
    // The amount must be turned back into a rate on the same base of 90; 8.1 over the full 100
    // would lower the rate to 8.1 %. The tolerance allows for the division.
    QVERIFY(qAbs(e.LiniiFacturi->Linii()->Element(2)->Tva() - 9) < 1e-9);
    // The VAT total adds both lines, 38 + 8.1 = 46.1.
    QVERIFY(qAbs(e.txtTVA1->Valoare() - (200 * 19 / 100.0 + 90 * 9 / 100.0)) < 1e-9);
}

// ---- cost centres ----------------------------------------------------------------------------

void TestFacturiLinii::centreUrmeazaLiniile_data()
{
    // A negative sum is a signal and not an amount: -1 says that line crt was deleted, -2 that a
    // line was inserted at crt, and other negatives change nothing. A positive sum asks for that
    // amount to be split on centres.
    QTest::addColumn<double>("suma");
    QTest::addColumn<int>("crt");
    QTest::addColumn<QList<int>>("dupa");
    QTest::newRow("line 2 deleted") << -1.0 << 2 << QList<int>{1, 3};
    QTest::newRow("line inserted at 2") << -2.0 << 2 << QList<int>{1, 3, 3, 5};
    QTest::newRow("other negative") << -3.0 << 2 << QList<int>{1, 2, 2, 4};
    QTest::newRow("split asked on a note") << 100.0 << 2 << QList<int>{1, 2, 2, 4};
}

void TestFacturiLinii::centreUrmeazaLiniile()
{
    QFETCH(double, suma);
    QFETCH(int, crt);
    QFETCH(QList<int>, dupa);
    Facturi &e = m->deschide(5);   // a delivery note: a split request does nothing
    for (int linie : {1, 2, 2, 4})
        e.liniiCentre().Adauga(e.liniiCentre().NumarElemente() + 1, QString(), QStringLiteral("C"), QString(), 1, 10, 0,
                               0, 1, linie, QString());
    e.ModificaLinii(suma, crt);
    // Accize is where a centre row keeps its line number, so this reads the lines and not a tax.
    QList<int> linii;
    for (int i = 1; i <= e.liniiCentre().NumarElemente(); ++i)
        linii << int(e.liniiCentre().Element(i)->Accize());
    QCOMPARE(linii, dupa);
    // Opening the split dialog disables the main window, so an enabled window shows that no dialog
    // was opened.
    QVERIFY(aMdiAlba::instance().Enabled());
}

void TestFacturiLinii::dialogCentre()
{
    using shell::FakeDialogCentre;
    using platform::linegrids::ColectieRanduri;
    // The fake must be in the factory before the split is asked for, because the editor opens its
    // dialog from there. It is taken out at the end so that later tests don't get it.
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
    // The dialog gets only the rows of the line being split, 2 of the 3.
    QCOMPARE(d->openings().last().randuri->NumarElemente(), 2);
    // The new rows carry no line number and no order (both 0); the editor has to fill these in
    // when it takes them over.
    auto noi = std::make_shared<ColectieRanduri>();
    noi->Adauga(1, QString(), QStringLiteral("G1"), QStringLiteral("CV1"), 0, 70, 0, 0, 1, 0, QString());
    noi->Adauga(2, QString(), QStringLiteral("G1"), QStringLiteral("CV2"), 0, 30, 0, 0, 1, 0, QString());
    // Closing the dialog hands over the new split, and this is also what enables the main window
    // again.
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

void TestFacturiLinii::corectiiTerti_data()
{
    // The same key opens the corrections for clients or for suppliers, depending on the document:
    // tip 2 for the first, 1 for the second.
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("tip");
    QTest::newRow("client") << 10 << 2;
    QTest::newRow("supplier") << 84 << 1;
}

void TestFacturiLinii::corectiiTerti()
{
    using shell::FakeEditorAjustari;
    QFETCH(int, ec);
    QFETCH(int, tip);
    FakeEditorAjustari::installInFactory();
    Facturi &e = m->deschide(ec);
    int k = 'Z';
    static_cast<platform::forms::Forma &>(e).Form_KeyDown(k, platform::forms::AltMask);
    // The main window stays disabled while the corrections are open and is enabled by their
    // closing signal.
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(int(FakeEditorAjustari::last()->openings().last().tip), tip);
    QCOMPARE(FakeEditorAjustari::last()->openings().last().editare, 0);
    FakeEditorAjustari::last()->raiseFaUnload();
    QVERIFY(aMdiAlba::instance().Enabled());
    FakeEditorAjustari::uninstallFromFactory();
}

// ---- the transport frame ---------------------------------------------------------------------

void TestFacturiLinii::alegeriCadruTransport()
{
    Facturi &e = m->deschide(59);
    // Runs a list's pick handler directly on a row of cells, without the search window.
    const auto alege = [&](const char *lista, const QStringList &celule) {
        shell::ramuraCautare(QString::fromLatin1(lista))(
            shell::RandAles{QString::fromLatin1(lista), celule.join(QLatin1Char(';')), celule, &e});
    };
    alege("Angajati", {"1", "Pop", "Ion", "AB", "123", "SPCEP", "Auto", "B 1 XYZ"});
    QCOMPARE((*e.txt)(2)->Text(), QStringLiteral("Pop Ion"));
    // A value filled in by a pick must not count as typed by the user.
    QVERIFY(!(*e.txt)(2)->DataChanged());
    QCOMPARE((*e.txt)(7)->Text(), QStringLiteral("B 1 XYZ"));
    QCOMPARE((*e.lbl)(5)->Caption(), QStringLiteral("B 1 XYZ"));
    alege("Facturi Cheltuieli", {"1", "01/03/2009", "FF 3", "Beta SA", "12,345.67", "2345.68"});
    QCOMPARE((*e.txt)(9)->Text(), QStringLiteral("FF 3"));
    // The cell is money text with a comma between thousands, and it must be read as 12345.67 and
    // not cut at the comma.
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
    // The query the editor gave to the search window is run again with its recorded values, and
    // the row is looked for by its document number because other invoices may match as well.
    QString aratat;
    for (auto rs = m->legatura().Execute(lista.sql, lista.valori); !rs->Eof(); rs->MoveNext())
        if (rs->Fields(1).Value().toString() == QLatin1String("FS 12"))
            aratat = rs->Fields(3).Value().toString();
    QCOMPARE(aratat, QStringLiteral("12,345.60"));
    m->executa(QStringLiteral("DELETE FROM CapDocInt WHERE Document = 'FS 12'"));
}

// The editor is loaded anew for each document: a press of a command runs it once however many
// times the editor was loaded before (a second run printed and saved the document again).
void TestFacturiLinii::unClicOSinguraComanda()
{
    // If each load connected the commands once more, the third pass would show three messages for
    // one press. This is why click() is used, which goes through the button's connections, and not
    // a direct call of cmd_Click.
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

void TestFacturiLinii::cadruTransportTaste()
{
    Facturi &e = m->deschide(9);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    (*e.txt)(6)->setText(QStringLiteral("Duba"));
    // No storekeeper on a client invoice: from the vehicle number straight to the first command.
    (*e.txt)(7)->setText(QStringLiteral("B 2"));
    apasa([&](int &k, int s) { e.txt_KeyDown(7, k, s); }, vbKey::Return);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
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
void TestFacturiLinii::cheileDeJosSeCitesc()
{
    Facturi &e = m->deschide(9);
    // The host is shown so that the hints have their real places and sizes before they are
    // checked.
    e.host()->show();
    // The helper returns an empty text when all is readable, and otherwise the text that the
    // failure prints.
    const QString necitit = randNecitit(e.host(), (*e.z)(34));
    QVERIFY2(necitit.isEmpty(), qPrintable(necitit));
}

// The transport frame holds its four commands whole, with the storekeeper's rows (a supplier
// invoice) and without them (a client invoice).
void TestFacturiLinii::cadrulTransportuluiCuprindeComenzile_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<double>("linie");   // the divider above the commands
    QTest::newRow("9 client invoice") << 9 << 3210.0;
    QTest::newRow("59 supplier invoice") << 59 << 4290.0;
}

void TestFacturiLinii::cadrulTransportuluiCuprindeComenzile()
{
    QFETCH(int, ec);
    Facturi &e = m->deschide(ec);
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    for (int i = 0; i < 4; ++i) {
        // contentsRect leaves out the frame's border, so a command that runs onto the border fails
        // as well as one cut off by it.
        const QRect buton = (*e.cmd)(i)->geometry();
        QVERIFY2(e.frmTrans->contentsRect().contains(buton),
                 qPrintable(QStringLiteral("cmd(%1) at %2..%3 in a frame %4 high")
                                .arg(i).arg(buton.top()).arg(buton.bottom()).arg(e.frmTrans->height())));
    }
    // Print-and-save beside preview, save under print-and-save, back under preview.
    const auto sus = [&](int i) { return (*e.cmd)(i)->geometry().top(); };
    const auto stanga = [&](int i) { return (*e.cmd)(i)->geometry().left(); };
    // Commands 0 and 2 make the upper row, 1 and 3 the lower one: 0 is print-and-save, 1 save, 2
    // preview and 3 back.
    QCOMPARE(sus(2), sus(0));
    QCOMPARE(sus(3), sus(1));
    QVERIFY(sus(1) > sus(0));
    QCOMPARE(stanga(1), stanga(0));
    QVERIFY(stanga(2) > stanga(0));
    // The divider runs between the last row shown and the commands.
    QFETCH(double, linie);
    // Equal Y1 and Y2 make the divider level. These are the form's own units, while the geometry
    // compared below is in pixels.
    QCOMPARE((*e.Line1)(9)->Y1(), linie);
    QCOMPARE((*e.Line1)(9)->Y2(), linie);
    QVERIFY((*e.Line1)(9)->geometry().bottom() < sus(0));
    // The last row shown is box 7, the vehicle number, on the client invoice, and box 9, the
    // services invoice, on the supplier one.
    QVERIFY((*e.Line1)(9)->geometry().top() > (*e.txt)(ec == 9 ? 7 : 9)->geometry().bottom());
}

// Tab past the transport frame's last command goes round the frame, never into the lines the
// frame hides, where keys would change lines the user cannot see; back to the lines, the grid
// takes the keys again.
void TestFacturiLinii::tabInCadrulTransportului()
{
    Facturi &e = m->deschide(9);
    e.host()->show();
    incepeDocumentul(e, 9, 1);
    // focusWidget returns null while no window of the application is active, so the window is
    // activated before the focus is followed.
    QApplication::setActiveWindow(e.host()->window());
    bool r = false;
    e.SfarsitLinii(r);
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    (*e.cmd)(3)->setFocus();
    for (int i = 0; i < 12; ++i) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QVERIFY2(!e.LiniiFacturi->isAncestorOf(f), qPrintable(QStringLiteral("Tab %1 went into the lines").arg(i)));
        // Each Tab goes to the widget that has the focus at that moment, so the loop follows the
        // real focus order step by step.
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // The new document may be abandoned on the way back: kept, the lines take the focus.
    m->mesaj().script(platform::components::CutieMesaj::Nu, QStringLiteral("Renuntati la document?"));
    e.cmd_Click(3);
    QVERIFY(e.LiniiFacturi->isAncestorOf(QApplication::focusWidget()));
}

// Makes the main function that creates the application and runs the slots. The moc file is
// included below it because a class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestFacturiLinii)
#include "tst_facturi_linii.moc"
