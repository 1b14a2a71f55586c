// The order screen's save menu, the save and the load with their refusals, the main window closing
// over an order, the print handed to the delivery-note component, and the demo company's orders.
#include "kotestsupport.h"

// Drives the order screen through a fixture server and checks each outcome twice: in the CC and CL
// rows and in what the screen still shows. An order reaches the screen either by building it with
// comanda or deschide, or by putting EcCurent and DocumentCurent in the shared context and calling
// Incarca, which reads the document from there. Comanda then runs one of three menu choices: 0
// saves and prints, 1 prints alone, 2 saves alone. Message boxes and reports land in recorders, so
// a case must read or clear them before the next action adds to them.
class TestKOSalvare : public QObject, private FixturaKO {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    // Qt Test runs init and cleanup around each data row as well as each plain case, so the rows
    // of incarcareRefuzata and tiparire do not build on one another.
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    void salvareaEsuataNuLasaNimic();
    void meniul();
    void ceSeTasteazaSeSalveaza();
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
};

// The server refuses the second line, not the first, so the failure comes in the middle of the
// order. Zero rows in both CC and CL then show that the save is one transaction.
void TestKOSalvare::salvareaEsuataNuLasaNimic()
{
    // The trigger is built for the engine behind the connection. It fires on new.Crt = 2, which is
    // the P4 line of the order below; P3, with Crt 1, would be accepted.
    const fixtures::RefuzServer refuz =
        fixtures::refuzPrinTriger(legatura().motor(), QStringLiteral("INSERT"), QStringLiteral("CL"),
                                  QStringLiteral("new.Crt = 2"), QStringLiteral("linie refuzata"));
    fixtures::executaToate(legatura(), refuz.pune);
    // A failed QCOMPARE returns from the function at once. The guard still removes the trigger
    // then, which would otherwise go on refusing second lines.
    const auto scoate = qScopeGuard([&] { fixtures::executaToate(legatura(), refuz.scoate); });
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}, {QStringLiteral("P4"), 1}});
    e.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL")), 0);
    // Checked first because last() on an empty list is not allowed.
    QVERIFY(!mesaj().calls().isEmpty());
    QCOMPARE(mesaj().calls().last().title, QStringLiteral("Eroare"));
    QVERIFY(mesaj().calls().last().text.contains(QStringLiteral("linie refuzata")));
    // Shown after the rollback, with the main window usable and the input kept.
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 2);
    // A number left here would name an order that was not stored, and a later load from the
    // session would look for it.
    QVERIFY(ModulSubrutine::Context().DocumentCurent.isEmpty());
}

// One order goes through the whole menu, and the order of steps matters: the print alone must
// leave CC empty, so that the save after it takes the first number, COMANDA 0.
void TestKOSalvare::meniul()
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
    // Constructing the recorder is enough to catch the prints; nothing else hands it to the
    // screen. It has to exist before Comanda prints.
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
    // Record set 1 is the report's header row, the same one tiparire reads by field name. Finding
    // the new number in it shows that the save had given the order its number before the report
    // was filled.
    QCOMPARE(raport.apeluri.first().recordseturi.value(1).randuri.first().at(16).toString(), QStringLiteral("COMANDA 0"));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 0);
    QVERIFY((*e.txt)(0)->text().isEmpty());
    QVERIFY(!e.frmTip->isVisible());
    QVERIFY(ModulSubrutine::Context().DocumentCurent.isEmpty());
}

// Whatever a line's cells take from the keyboard is stored: a stored order comes back with the
// values and the total it was saved with (a typed discount priced the order on screen and was
// gone after the save).
void TestKOSalvare::ceSeTasteazaSeSalveaza()
{
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}, {QStringLiteral("P4"), 3}});
    auto *g = e.LiniiCo;
    QStringList titluri;
    for (int col = 0; col < g->NumarColoane(); ++col)
        titluri << g->coloana(col).titlu;
    // Fixes the exact set of columns, because only price and flag are typed below. A column added
    // to the grid fails here, which is the sign to check that its value is stored too. The extra
    // parentheses keep the commas of the braces from splitting the macro's arguments.
    QCOMPARE(titluri, (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                                   QStringLiteral("Cantitate"), QStringLiteral("Pret"), QStringLiteral("Valoare"),
                                   QStringLiteral("R")}));
    LineGridDriver d(*g);
    d.setPrice(1, 12.5);
    // The flag column is found by its field, so moving it in the grid does not send the "1" into
    // another cell.
    for (int col = 0; col < g->NumarColoane(); ++col)
        if (g->coloana(col).camp == GrilaLiniiBaza::Camp::FlagC)
            d.setCell(2, col, QStringLiteral("1"));
    d.escape();
    // The values and the total are copied out now, since the order is unloaded before it is read
    // back. Lines count from 1 and this list from 0, hence at(i - 1) further down.
    QList<double> valori;
    for (int i = 1; i <= g->Linii()->NumarElemente(); ++i)
        valori << g->Linii()->Element(i)->Valoare();
    const double total = g->Linii()->TotalNet();
    e.Comanda(2);
    e.Unload();
    // Class and number must both be in the context before Incarca, since dinSesiune passes no
    // document of its own here.
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 0");
    KO &f = ecran();
    f.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(f.LiniiCo->Linii()->NumarElemente(), valori.size());
    for (int i = 1; i <= valori.size(); ++i)
        QCOMPARE(f.LiniiCo->Linii()->Element(i)->Valoare(), valori.at(i - 1));
    QCOMPARE(f.LiniiCo->Linii()->Element(2)->FlagC() != 0, true);
    QCOMPARE(f.lblTot->Valoare(), total);
    // Stored as the number the system writes: 2 x 12.5 + 3 x 1234.4 is 3728.2, not the double's
    // 3728.2000000000003 (PostgreSQL kept those digits).
    QVERIFY(valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = 'COMANDA 0'")).toDouble() == 3728.2);
}

// ---- load and bad input -------------------------------------------------------------------

void TestKOSalvare::incarcareRefuzata_data()
{
    // antet says whether the CC row exists. Neither row of the table gets CL lines, so the two
    // messages tell a missing order from an empty one.
    QTest::addColumn<bool>("antet");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown number") << false << "Acest document a fost sters!!";
    QTest::newRow("no lines") << true << "Acest document nu contine linii!!";
}

void TestKOSalvare::incarcareRefuzata()
{
    QFETCH(bool, antet);
    QFETCH(QString, text);
    if (antet)
        legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Ec) VALUES ('COMANDA 7', '2009-03-01', 161)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 7");
    ecran().Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().calls().first().text, text);
    QCOMPARE(mesaj().calls().first().icon, 16);
    QCOMPARE(mesaj().calls().first().title, QStringLiteral("Inregistrare Stearsa"));
    QVERIFY(!ecran().isLoaded());
    // The shell may have no such screen, which passes. If it has one, it must be loaded, so that
    // the refusal leaves the user a screen to return to.
    auto *browser = shell::ecran(QStringLiteral("aDocGrid"));
    QVERIFY(!browser || browser->isLoaded());
}

// The order names list LP 9, which the screen cannot offer, so it falls back to "LP - Normal".
// Saving makes the fallback permanent: the header then holds LP, the part before the dash.
void TestKOSalvare::listaDisparutaSiLinieStearsa()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Data2, Ec, Depozit, Tert, Denumire, LP, Valuta)"
                                      " VALUES ('COMANDA 3', '2009-03-01', '2009-03-20', 161, 2, 'C100', 'Client Unu',"
                                      " 'LP 9', 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                                      " ('COMANDA 3', 1, 'P3', 'Surub', 10, 2, 1), ('COMANDA 3', 2, 'S1', 'Transport', 100, 1, 0)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 3");
    KO &e = ecran();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP - Normal"));
    QCOMPARE((*e.cmb)(0)->Text(), QStringLiteral("2-Magazin"));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 2);
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->FlagC(), 1.0);
    // 2 x 10 for P3 plus 1 x 100 for S1.
    QCOMPARE(e.lblTot->Valoare(), 120.0);
    // The grid's current line is moved to the one about to be deleted.
    e.LiniiCo->mergiLa(2, 0);
    LineGridDriver(*e.LiniiCo).deleteLine(2);
    e.Comanda(2);
    QVERIFY(!e.isLoaded());
    QCOMPARE(valoare(QStringLiteral("SELECT LP FROM CC WHERE Document = 'COMANDA 3'")).toString(), QStringLiteral("LP"));
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'COMANDA 3'")), 1);
    // The one line left is P3, and its flag of 1 has come through both the load and the save.
    QCOMPARE(numar(QStringLiteral("SELECT C FROM CL WHERE Document = 'COMANDA 3'")), 1);
}

// A stored client order of a list still valid: the load shows that list alone; passing the depot
// offers every list valid on the order date with "LP - Normal" chosen, so the lines are priced
// from the catalogue until the list is chosen again. Either way the lookup offers only the kinds
// a client order sells: a product of kind 0 is not offered even when the list holds it.
void TestKOSalvare::comandaCuListaValabila()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Data2, Ec, Depozit, Tert, Denumire, LP, Valuta)"
                                      " VALUES ('COMANDA 5', '2009-03-10', '2009-03-15', 161, 1, 'C100', 'Client Unu',"
                                      " 'LP 0', 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
                                      " ('COMANDA 5', 1, 'P3', 'Surub', 5, 2, 0)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 5");
    KO &e = ecran();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE((*e.cmb)(1)->ListCount(), 1);
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP 0 - Anual"));
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    QCOMPARE((*e.cmb)(1)->ListCount(), 3);
    QCOMPARE((*e.cmb)(1)->Text(), QStringLiteral("LP - Normal"));

    // Runs a product lookup and returns its rows as "code=price", from cells 1 and 3. Escape
    // closes the popup without a pick, so the order's lines stay as they were and the lookup can
    // be repeated under another list.
    const auto oferite = [&](const QString &tastat) {
        e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), tastat));
        auto *popup = FakeFereastraCautare::last();
        QStringList coduri;
        for (int i = 0; i < popup->rowCount(); ++i)
            coduri << popup->cells(i).value(1) + u'=' + popup->cells(i).value(3);
        popup->escape();
        return coduri;
    };
    // The catalogue prices. The text "P" matches P1 as well, so its absence here already shows the
    // filter on kind.
    QCOMPARE(oferite(QStringLiteral("P")), (QStringList{QStringLiteral("P4=1234.4"), QStringLiteral("P3=10")}));
    (*e.cmb)(1)->setListIndex(1);
    // With the list chosen the same products come back at its prices: P3 drops from 10 to 5, and
    // P4 is still offered but at 0 instead of its catalogue price.
    QCOMPARE(oferite(QStringLiteral("P")), (QStringList{QStringLiteral("P4=0"), QStringLiteral("P3=5")}));
    QCOMPARE(oferite(QStringLiteral("P1")), QStringList{});
}

// The order is deleted between load and save. The save must not bring it back, and unlike the save
// refused by the server it closes the screen, as there is no stored order left to save into.
void TestKOSalvare::comandaStearsaInAltaParte()
{
    legatura().Execute(QStringLiteral("INSERT INTO CC (Document, Data, Ec, Valuta) VALUES ('COMANDA 4', '2009-03-01', 161, 'ROL')"));
    legatura().Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Pret, Cantitate) VALUES ('COMANDA 4', 1, 'P3', 1, 1)"));
    ModulSubrutine::Context().EcCurent = 161;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 4");
    KO &e = ecran();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    // Only the header is deleted by name, yet CL must be empty at the end as well.
    legatura().Execute(QStringLiteral("DELETE FROM CC WHERE Document = 'COMANDA 4'"));
    e.Comanda(2);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CC")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL")), 0);
    QVERIFY(mesajAratat(QStringLiteral("Acest document a fost sters!!")));
    QVERIFY(!e.isLoaded());
}

// Closing the main window over an open order is cancelled whichever answer is given; the answer
// decides only whether the order screen goes.
void TestKOSalvare::inchidereaFerestreiPrincipale()
{
    KO &e = deschide(161);
    // Nu comes first because it leaves the screen loaded for the second pass; Da unloads it.
    for (int raspuns : {int(platform::components::CutieMesaj::Nu), int(platform::components::CutieMesaj::Da)}) {
        // Cleared on each pass, so that the single call expected below belongs to this answer.
        mesaj().clear();
        mesaj().script(raspuns);
        bool cancel = false;
        e.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
        QVERIFY(cancel);
        QCOMPARE(mesaj().calls().size(), 1);
        QCOMPARE(mesaj().calls().first().text, QStringLiteral("Doriti sa iesiti fara salvare ?"));
        // Lets an unload left to the event loop happen before isLoaded is read; after Nu the
        // screen must survive it.
        QCoreApplication::processEvents();
        QCOMPARE(e.isLoaded(), raspuns == platform::components::CutieMesaj::Nu);
    }
}

// ---- print --------------------------------------------------------------------------------

void TestKOSalvare::tiparire_data()
{
    // The two classes swap the parties. On a client order (161) the company itself is DenSoc and
    // the client is Tert; on a supplier order (160) the supplier is DenSoc and the company is
    // Tert.
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("denSoc");
    QTest::addColumn<QString>("cont");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<QString>("bancaT");
    QTest::newRow("client order") << 161 << "ALFA SRL" << "RO01ALFA" << "Client Unu" << "Banca C";
    QTest::newRow("supplier order") << 160 << "Furnizor Unu" << "RO99F" << "ALFA SRL" << "Banca A";
}

void TestKOSalvare::tiparire()
{
    QFETCH(int, ec);
    QFETCH(QString, denSoc);
    QFETCH(QString, cont);
    QFETCH(QString, tert);
    QFETCH(QString, bancaT);
    {
        // The company's name and bank are in the server's catalogue, not in the working database,
        // so they need a connection of their own. The block closes it before the order is opened.
        server::ConexiuneFisier catalog(mediu_->client->server().caleCatalog());
        server::executa(catalog.db(), QStringLiteral("UPDATE Societati SET DenumireS = 'ALFA SRL', Banca = 'Banca A',"
                                                     " ContBanca = 'RO01ALFA' WHERE ID = ?"),
                        {ModulSubrutine::Sesiune().IdSocietate});
    }
    // A rate of 1 keeps the amounts the same even where a price is multiplied by its currency's
    // rate.
    legatura().Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 1)"));
    KO &e = comanda(ec, {{QStringLiteral("P4"), 1}, {QStringLiteral("P3"), 2}, {QStringLiteral("P3"), 1}});
    (*e.cmb)(2)->setText(QStringLiteral("EUR"));
    // Prices are set directly on the lines after the currency is chosen, so they replace whatever
    // the lookup filled in. The first line comes to 1234.4 less 10%, that is 1110.96.
    auto linii = e.LiniiCo->Linii();
    linii->Element(1)->setPret(1234.4);
    linii->Element(1)->setDiscount(10);
    linii->Element(2)->setPret(2.5);
    linii->Element(3)->setPret(3.5);
    // A line of text without a product: it adds nothing to the total but must still be printed, as
    // the fourth row.
    e.LiniiCo->PuneLinie(QStringLiteral("Livrare dimineata"), QStringLiteral(";"), 0, true, 0, false);
    platform::reports::RecordingReportFactory raport;
    e.PrinteazaComanda(false);
    QCOMPARE(raport.apeluri.size(), 1);
    const auto &a = raport.apeluri.first();
    QCOMPARE(a.clasa, QStringLiteral("RaportInsotire"));
    QCOMPARE(a.metoda, QStringLiteral("AvizView"));
    // Positions 1 and 2 are not compared here; they are the keys under which the header and the
    // lines are read further down.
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
    // The line above compares two results of the program, which could be wrong together; this one
    // fixes the number itself.
    QVERIFY(qAbs(a.argumente.at(8).toDouble() - 1119.46) < 1e-9);
    const auto antet = a.recordseturi.value(1);
    QCOMPARE(antet.campuri.size(), 19);
    const QVariantList &h = antet.randuri.first();
    // Fields are read by name, so their order may change. A name missing from campuri gives index
    // -1, which at() does not accept.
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
    // The printed price is the one after the discount, rounded to a whole number with a comma for
    // thousands: 1110.96 becomes 1,111.
    QCOMPARE(celula(0, QStringLiteral("Pret")).toString(), QStringLiteral("1,111"));
    QCOMPARE(celula(0, QStringLiteral("ValNet")).toString(), QStringLiteral("1,111"));
    QCOMPARE(celula(0, QStringLiteral("UnitV")).toString(), QStringLiteral("BUC"));
    // A half is rounded to the even neighbour: 2.5 prints as 2, and 3.5 in the next row prints as
    // 4.
    QCOMPARE(celula(1, QStringLiteral("Pret")).toString(), QStringLiteral("2"));
    QCOMPARE(celula(2, QStringLiteral("Pret")).toString(), QStringLiteral("4"));
    QCOMPARE(celula(3, QStringLiteral("UnitV")).toString(), QString());
    QCOMPARE(celula(3, QStringLiteral("Text")).toString(), QStringLiteral("Livrare dimineata"));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
}

// With a factory that knows no report component the print does nothing, without a message, and
// must still release the main window and hide the wait frame.
void TestKOSalvare::tiparireFaraComponenta()
{
    KO &e = comanda(161, {{QStringLiteral("P3"), 2}});
    platform::reports::ReportFactory gol;
    platform::reports::ReportFactory::setStandard(&gol);
    // Declared after gol, so it runs before gol is destroyed and the standard factory does not
    // point at a dead object.
    auto inapoi = qScopeGuard([] { platform::reports::ReportFactory::setStandard(nullptr); });
    e.Comanda(1);
    QVERIFY(mesaj().calls().isEmpty());
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!e.frmAsteapta->isVisible());
}

// The demo as a new user finds it: a client order on the year's list in euro, priced, saved
// and printed; the supplier order loaded; a price list added.
void TestKOSalvare::demonstratia()
{
    // Declared first and so destroyed last: the guard below has left the demo database by the time
    // the folder or database goes.
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const int an = QDate::currentDate().year();
    server::createDemo(dir.nume(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.nume()).arg(an));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    // A copy, not a reference, so the changes to the year and the date below can be undone.
    const auto sesiune = ModulSubrutine::Sesiune();
    ModulSubrutine::Sesiune().AnLucru = qint16(an);
    ModulSubrutine::Sesiune().DataLucru = QDate(an, 3, 15);
    // The order counts: the screens are unloaded while their demo connection is still there, then
    // the session is put back, and only then is the fixture's own database connected again.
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
    // Document only settles ties within one date, and it sorts as text, so COMANDA 10 would come
    // before COMANDA 2 there.
    for (auto rs = legatura().Execute(QStringLiteral("SELECT Document FROM CC ORDER BY Data, Document")); !rs->Eof();
         rs->MoveNext())
        chei << rs->Fields(0).Value().toString();
    QStringList asteptate;
    for (int i = 0; i < chei.size(); ++i)
        asteptate << QStringLiteral("COMANDA %1").arg(i);
    // Without it an empty demo would pass, as two empty lists are equal.
    QVERIFY(chei.size() >= 2);
    QCOMPARE(chei, asteptate);
    KO &e = deschide(161);
    QVERIFY((*e.cmb)(2)->ListCount() >= 2);
    // Return walks the header field by field, as a user would. Some steps fill the next ones: the
    // price lists are there to choose from after the depot is passed.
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
    // The price comes with the pick of the product, which is why list and currency are chosen
    // before it.
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->Pret(), 5.5);
    LineGridDriver(*e.LiniiCo).setQuantity(1, 2);
    LineGridDriver(*e.LiniiCo).escape();
    QVERIFY(e.frmTip->isVisible());
    platform::reports::RecordingReportFactory raport;
    e.Comanda(0);
    QCOMPARE(raport.apeluri.size(), 1);
    // The demo's orders are COMANDA 0 to 4, so the new one is 5. Adding an order to the demo
    // changes this number and may change which one is the supplier order loaded below.
    QCOMPARE(numar(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'COMANDA 5' AND Cod = 'PF1'")), 1);
    e.Unload();

    ModulSubrutine::Context().EcCurent = 160;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("COMANDA 4");
    KO &f = ecran();
    f.Incarca(shell::DocumentDeschis::dinSesiune());
    // No message has been cleared since the case began, so this covers the save and the print
    // above as well as this load.
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(f.lbl->Caption(), QStringLiteral("Panif SRL"));
    QCOMPARE(f.LiniiCo->Linii()->NumarElemente(), 1);
    f.Unload();

    // Drops COMANDA 4 from the context, so that the price-list screen starts a new list instead of
    // taking a stored document.
    ModulSubrutine::Context() = ContextDocument{};
    auto &lp = platform::forms::instance<orders::OsLp>();
    lp.Load();
    lp.LiniiLp->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte 1L"), 7, true, QStringLiteral("ROL"));
    // Its price lists are numbered from 0 too: a new one follows them.
    const int liste = numar(QStringLiteral("SELECT count(*) FROM LP"));
    QVERIFY(lp.SalveazaListaPreturi());
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("LP %1").arg(liste));
}

QTEST_MAIN(TestKOSalvare)
#include "tst_ko_salvare.moc"
