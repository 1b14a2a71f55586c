// The treasury window on a fixture server: its modes and family combo, the list's filters and
// columns, the panel's labels and the rate check, and the checks before the allocation.
#include "pictestsupport.h"

// QObject has to be the first base for moc; the fixture is no QObject, so its four steps are
// reached through the slots below. Qt Test runs the slots in the order declared, and calls init
// and cleanup around each data row, not just around each function.
class TestPic : public QObject, private FixturaPic {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void modes_data();
    void modes();
    void refusedFamilyPickHidesTheList();
    void listFilters_data();
    void listFilters();
    void columnWidthsFollowTheGrid();
    void panelLabelsAndCurrency();
    void focusColours();
    void opensWithItsFirstBoxInTheFocusColour_data();
    void opensWithItsFirstBoxInTheFocusColour();
    void lookupKeysAndPicks();
    void ratePicker();
    void rateCheck_data();
    void rateCheck();
    void badInputRefusedInOrder_data();
    void badInputRefusedInOrder();
    void headerClickSortsThroughSql();
    void panelKeepsItsDocumentThroughListOperations_data();
    void panelKeepsItsDocumentThroughListOperations();
};

void TestPic::modes_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QDate>("dataLucru");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("familie");   // "" when the combo is hidden
    QTest::addColumn<bool>("tipDocument");
    QTest::addColumn<bool>("transfera");
    QTest::addColumn<int>("luna");
    QTest::newRow("136") << 2 << QDate(2009, 3, 10) << "Plati Furnizori" << "Plati" << true << false << 3;
    QTest::newRow("162") << 5 << QDate(2009, 3, 10) << "Corectii Furnizori" << "" << false << false << 3;
    // The month index counts on from the working year 2009: January 2010 is 12 + 1 = 13, while
    // July 2009 in the next row is simply 7.
    QTest::newRow("135, January after the year") << 1 << QDate(2010, 1, 5) << "Previziuni Plati Furnizor"
                                                  << "Prev. Plati" << true << true << 13;
    QTest::newRow("732") << 8 << QDate(2009, 7, 1) << "Alte Incasari" << "Alte Incasari" << true << false << 7;
}

void TestPic::modes()
{
    QFETCH(int, mod);
    QFETCH(QDate, dataLucru);
    QFETCH(QString, titlu);
    QFETCH(QString, familie);
    QFETCH(bool, tipDocument);
    QFETCH(bool, transfera);
    QFETCH(int, luna);
    Pic &f = deschide(mod, dataLucru);
    QCOMPARE(f.Caption(), titlu);
    // isVisibleTo asks whether the control would show once its host is shown, so the check does
    // not depend on the window being on screen. The label y(10) has to come and go with the family
    // combo.
    QCOMPARE((*f.cmb)(4)->isVisibleTo(f.host()), !familie.isEmpty());
    QCOMPARE((*f.y)(10)->isVisibleTo(f.host()), !familie.isEmpty());
    if (!familie.isEmpty())
        QCOMPARE((*f.cmb)(4)->Text(), familie);
    QCOMPARE((*f.cmb)(3)->isVisibleTo(f.host()), tipDocument);
    QCOMPARE((*f.y)(26)->isVisibleTo(f.host()), tipDocument);
    QCOMPARE((*f.cmdAction)(3)->isVisibleTo(f.host()), transfera);
    // The month is preset from the working date, but the list stays hidden until the user asks for
    // it.
    QCOMPARE((*f.cmb)(2)->ListIndex(), luna);
    QVERIFY(!f.gridVizibil());
    // Every caption whole on one line.
    QList<const platform::controls::Label *> etichete{f.lblData.data()};
    // The date label stands outside the y array, so the list starts with it and the array's labels
    // are added here.
    for (const auto *l : f.y->elements())
        etichete << l;
    for (const auto *l : etichete)
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
                     l->fontMetrics().height() <= l->contentsRect().height(),
                 qPrintable(l->text()));
}

// A refused pick keeps the mode, shows its entry again and hides the list; an allowed one
// switches the mode in place, filters kept.
void TestPic::refusedFamilyPickHidesTheList()
{
    // Refuses the right with code 145, the one behind the pick of \"Incasari\" below. dupaCaz
    // deletes rows with Permis = 0, so later cases get the family back.
    executa(QStringLiteral("INSERT INTO Drepturi (IdUtilizator, IdSocietate, Cod, Tip, Permis) VALUES (?, ?, '145', 'B', 0)"),
            {client_->server().IdUtilizator, client_->server().IdSocietate});
    Pic &f = deschide(2);
    filtreaza(QStringLiteral("AB/"));
    // The list has to be visible at this point, or finding it hidden after the refusal would prove
    // nothing.
    QVERIFY(f.gridVizibil());
    (*f.cmb)(4)->setText(QStringLiteral("Incasari"));
    QCOMPARE(f.TipGrid(), 2);
    QCOMPARE((*f.cmb)(4)->Text(), QStringLiteral("Plati"));
    QVERIFY(!f.gridVizibil());
    // The refusal speaks once. Putting the old entry back into the combo must not count as another
    // pick with a message of its own.
    QCOMPARE(client_->mesaj().calls().size(), 1);
    (*f.cmb)(4)->setText(QStringLiteral("Prev. Plati"));
    QCOMPARE(f.TipGrid(), 1);
    QCOMPARE(f.Caption(), QStringLiteral("Previziuni Plati Furnizor"));
    QCOMPARE((*f.txt)(0)->Text(), QStringLiteral("AB/"));
}

void TestPic::listFilters_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("denumire");
    QTest::addColumn<int>("luna");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("pina");
    QTest::addColumn<QStringList>("chei");
    // Blanks alone count as no name filter, yet P3 is missing because its name is null. The keys
    // come in date order: 2, 5, 12 and 21 March.
    QTest::newRow("blank: every named row of the period") << 2 << "  " << 3 << "" << "" << QStringList{"P1", "P8", "P2", "P4"};
    QTest::newRow("exact name") << 2 << "AB" << 3 << "" << "" << QStringList{"P1", "P8"};
    // The closing slash turns the exact name into a prefix: AB/ finds AB and ABC but not XAB,
    // which has AB only at its end.
    QTest::newRow("name starting so") << 2 << "AB/" << 3 << "" << "" << QStringList{"P1", "P8", "P2"};
    // Month 0 lifts the period altogether, so P5 of January 2010 joins the two rows of March 2009.
    QTest::newRow("every period") << 2 << "AB" << 0 << "" << "" << QStringList{"P1", "P8", "P5"};
    QTest::newRow("the next year") << 2 << "" << 13 << "" << "" << QStringList{"P5"};
    // Both ends are included: P8 is dated on the 5th and P2 on the 12th.
    QTest::newRow("days") << 2 << "" << 3 << "05" << "12" << QStringList{"P8", "P2"};
    // The days are not swapped round: from 10 to 5 finds nothing.
    QTest::newRow("days inverted") << 2 << "" << 3 << "10" << "05" << QStringList{};
    QTest::newRow("forecasts with instalments") << 1 << "" << 3 << "" << "" << QStringList{"P6", "P7"};
}

void TestPic::listFilters()
{
    QFETCH(int, mod);
    QFETCH(QString, denumire);
    QFETCH(int, luna);
    QFETCH(QString, de);
    QFETCH(QString, pina);
    QFETCH(QStringList, chei);
    Pic &f = deschide(mod);
    filtreaza(denumire, luna, de, pina);
    QCOMPARE(coloana(9), chei);
    // An empty result is answered by moving the focus back to the name filter, without a message.
    if (chei.isEmpty()) {
        QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.txt)(0)));
        QVERIFY(client_->mesaj().calls().isEmpty());
    }
    // Column 7 tells the two kinds of forecast apart: P6, stored with EC 106, reads Cash and P7,
    // with EC 121, reads RATE.
    if (mod == 1)
        QCOMPARE(coloana(7), (QStringList{"Cash", "RATE"}));
}

void TestPic::columnWidthsFollowTheGrid()
{
    Pic &f = deschide(2);
    filtreaza();
    // The grid takes the whole width of the screen set in pregatesteMediul, and the column widths
    // below belong to that width; changing one means working out the others again.
    QCOMPARE(f.Grid->Width(), 15360.0);
    QCOMPARE(f.Grid->Columns(4).Width(), 4086.0);
    QCOMPARE(f.Grid->Columns(5).Width(), 2167.0);
    QCOMPARE(f.Grid->Columns(4).Caption(), QStringLiteral("Denumire Furnzizor"));
    // Column 9 carries the document key. It is hidden from the user but still readable, and
    // coloana and selecteaza rely on it.
    QVERIFY(!f.Grid->Columns(9).Visible());
    // A header click sorts by that column alone, then the other way (the rows come with the
    // completion of the statement asked again in that order).
    Q_EMIT f.Grid->ColumnHeaderClick(2);
    client_->legatura().deliverCompletions();
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 1);
    Q_EMIT f.Grid->ColumnHeaderClick(2);
    client_->legatura().deliverCompletions();
    QCOMPARE(f.Grid->Columns(2).SortOrder(), -1);
    // Descending by number, N8 comes first, although its payment is not the latest by date.
    QCOMPARE(f.Grid->ValueAt(1, 2).toString(), QStringLiteral("N8"));
}

void TestPic::panelLabelsAndCurrency()
{
    Pic &f = deschide(4);
    f.cmdAction_Click(0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    // Cash is the instrument a new panel starts with, so box 1 asks for a cash desk.
    QCOMPARE((*f.lblP)(3)->Caption(), QStringLiteral("Caserie"));
    (*f.txtPI)(1)->setText(QStringLiteral("x"));
    (*f.cmbP)(0)->setListIndex(1);
    QCOMPARE((*f.lblP)(3)->Caption(), QStringLiteral("Banca"));
    // The text is dropped with the change of instrument, since a cash desk chosen earlier would
    // not be a bank.
    QVERIFY((*f.txtPI)(1)->Text().isEmpty());
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    QCOMPARE((*f.lblP)(7)->Caption(), QStringLiteral("Curs EUR la data incasarii:"));
    QCOMPARE((*f.lblP)(8)->Caption(), QStringLiteral("Valoare in EUR"));
    // Choosing a foreign currency resets the amounts: the value goes to 0, the rate and the
    // initial value to 1, and the initial currency follows the one chosen.
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 0.0);
    QCOMPARE((*f.txtXPI)(0)->Valoare(), 1.0);
    QCOMPARE((*f.txtXPI)(0)->text(), QStringLiteral("1.0000 Lei"));   // the rate says its unit
    QCOMPARE((*f.txtXPI)(2)->Valoare(), 1.0);
    QCOMPARE((*f.cmbP)(2)->Text(), QStringLiteral("EUR"));
    QVERIFY((*f.txtXPI)(0)->isVisibleTo(f.host()));
    (*f.cmbP)(1)->setText(QStringLiteral("ROL"));
    // Lei need no rate, so the rate box goes away together with its label.
    QVERIFY(!(*f.txtXPI)(0)->isVisibleTo(f.host()));
    QVERIFY(!(*f.lblP)(7)->isVisibleTo(f.host()));
    // Cleared for the next document, cash and lei are chosen again.
    f.GolesteCampurile();
    QCOMPARE((*f.cmbP)(0)->Text(), QStringLiteral("Numerar"));
    QCOMPARE((*f.cmbP)(1)->Text(), QStringLiteral("ROL"));
}

// Each box and list of the panel is dark grey while it has the focus and black again once the
// keys move it on.
// Opened, the window's first filter ("De La") has the focus in the focus colour, as by Tab.
void TestPic::opensWithItsFirstBoxInTheFocusColour_data()
{
    QTest::addColumn<int>("mod");
    QTest::newRow("payments list") << 2;
    QTest::newRow("receipts panel") << 4;
    QTest::newRow("corrections") << 5;
}

void TestPic::opensWithItsFirstBoxInTheFocusColour()
{
    QFETCH(int, mod);
    Pic &f = deschide(mod);
    // Keyboard focus needs an active window, so the main window is shown and activated before the
    // focus is looked at.
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    // Focus can arrive through the event loop, hence the check that retries instead of a single
    // look.
    QTRY_VERIFY((*f.cmb)(0)->hasFocus());
    QCOMPARE((*f.cmb)(0)->BackColor(), 0x404040u);
    // The neighbouring box stays black, which shows that the colour follows the focus and is not
    // set on both filters.
    QCOMPARE((*f.cmb)(1)->BackColor(), 0u);
}

void TestPic::focusColours()
{
    using platform::forms::focusOn;
    using platform::forms::sendKey;
    Pic &f = deschide(4);
    QVERIFY(platform::forms::showActive(&aMdiAlba::instance()));
    f.cmdAction_Click(0);
    (*f.cmbP)(1)->setText(QStringLiteral("ROL"));
    // With ROL chosen the rate box is hidden, so Enter goes from the currency straight to the
    // value. With a foreign currency the rate box would be visible and this path would not
    // describe the panel.
    QVERIFY(focusOn((*f.txtPI)(3)));
    // The agent box, its list of currencies, the value and the initial currency, by Enter.
    QWidget *drum[] = {(*f.txtPI)(3), (*f.cmbP)(1), (*f.txtXPI)(1), (*f.cmbP)(2)};
    // The path mixes boxes and lists, and a plain QWidget has no BackColor, so each control is
    // cast to its own type before its colour is read.
    for (QWidget *w : drum) {
        QTRY_VERIFY2(w->hasFocus(), qPrintable(w->objectName()));
        if (auto *c = qobject_cast<platform::controls::ComboBox *>(w))
            QCOMPARE(c->BackColor(), 0x404040u);
        if (auto *t = qobject_cast<platform::controls::TextBox *>(w))
            QCOMPARE(t->BackColor(), 0x404040u);
        sendKey(w, vbKey::Return);
    }
    QTRY_VERIFY((*f.txtXPI)(2)->hasFocus());
    // The colours are read again at the end, when the focus has left these controls: a control
    // that failed to go back to black would show here.
    QCOMPARE((*f.txtPI)(3)->BackColor(), 0u);
    QCOMPARE((*f.cmbP)(1)->BackColor(), 0u);
    QCOMPARE((*f.cmbP)(2)->BackColor(), 0u);
}

// Enter in an emptied partner box moves on; a typed one opens the suppliers' lookup with the
// typed text as a bound pattern; a pick fills partner and agent, confirmed.
void TestPic::lookupKeysAndPicks()
{
    Pic &f = deschide(2);
    f.cmdAction_Click(0);
    // The counter of the popup double is not reset between cases, so only the difference from this
    // starting value is compared.
    const int inainte = FakeFereastraCautare::created();
    int k = vbKey::Return;
    f.txtPI_KeyDown(2, k, 0);
    QCOMPARE(FakeFereastraCautare::created(), inainte);
    (*f.txtPI)(2)->setText(QStringLiteral("La/"));
    // The handler takes the key by reference and may set it to 0, as ratePicker shows, so it is
    // given afresh before each call.
    k = vbKey::Return;
    f.txtPI_KeyDown(2, k, 0);
    QCOMPARE(FakeFereastraCautare::created(), inainte + 1);
    const auto o = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(o.numeLista, QStringLiteral("Furnizori Plati"));
    // The slash the user types becomes the SQL wildcard: La/ is passed as La%, in the list of
    // values and not in the statement's text.
    QCOMPARE(o.valori, QVariantList{QStringLiteral("La%")});
    FakeFereastraCautare::last()->escape();
    // Runs the handler registered for this list with a row made by hand, in place of a pick in the
    // popup. Fields 1 and 2, F1 and Lacta, go to the partner's tag and text; fields 4 and 5, 2 and
    // Marin, go to the agent's.
    shell::ramuraCautare(QStringLiteral("Furnizori Plati"))(
        shell::RandAles{QStringLiteral("Furnizori Plati"), QString(),
                        QStringList{"1", "F1", "Lacta", "RO1", "2", "Marin"}, &f});
    QCOMPARE((*f.txtPI)(2)->Tag(), QStringLiteral("F1"));
    QCOMPARE((*f.txtPI)(2)->Text(), QStringLiteral("Lacta"));
    QCOMPARE((*f.txtPI)(3)->Tag(), QStringLiteral("2"));
    QCOMPARE((*f.txtPI)(3)->Text(), QStringLiteral("Marin"));
    QVERIFY(!(*f.txtPI)(2)->DataChanged());
    QVERIFY(!(*f.txtPI)(3)->DataChanged());
    // The bank's box was emptied by the instrument: its Enter asks for a pick.
    k = vbKey::Return;
    f.txtPI_KeyDown(1, k, 0);
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista, QStringLiteral("Casierii"));
    FakeFereastraCautare::last()->escape();
}

// V in the rate box opens the picker on the invoice currency and the panel's date; its rate
// lands in the rate box, and its closing gives the main window back.
void TestPic::ratePicker()
{
    // Together with the seeded rate of 5 January this makes the three quotations counted below,
    // one of them later than the panel's date of 5 March.
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-03-01', 4.2), ('2009-03-09', 4.3)"));
    Pic &f = deschide(2);
    completeaza(f);
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*f.txtXPI)(0)->SetFocus();
    int k = vbKey::A + ('V' - 'A');
    f.txtXPI_KeyDown(0, k, 0);
    // The key is used up, so the letter V is not typed into the rate box.
    QCOMPARE(k, 0);
    auto *picker = qobject_cast<shell::SelectorCotatie *>(aMdiAlba::instance().curS.get());
    QVERIFY(picker);
    // The main window is disabled while the picker is open; accepting has to enable it again, or
    // the user could not go on working.
    QVERIFY(!aMdiAlba::instance().Enabled());
    QCOMPARE(picker->cotatii().size(), 3);
    // The rate of 9 March is nearer the end of the list but lies after the document's date, so 4.2
    // is offered and not 4.3.
    QCOMPARE(picker->cotatii().at(picker->randAles()).first, QDate(2009, 3, 1));   // the last rate on or before 5 March
    picker->accepta();
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE((*f.txtXPI)(0)->Valoare(), 4.2);
    // Only the two rates added here go; the seeded one of January stays for the cases that follow.
    executa(QStringLiteral("DELETE FROM [Curs Valutar] WHERE Data >= '2009-03-01'"));
}

void TestPic::rateCheck_data()
{
    QTest::addColumn<double>("curs");
    QTest::addColumn<bool>("intreaba");
    // The limit is 4 x 1.1 = 4.4: 4.41 passes it and asks, while 4.4 itself is accepted in
    // silence. Ten percent over the seeded 4.46 would be 4.906, which neither value reaches.
    QTest::newRow("4.41 over 4 + 10%") << 4.41 << true;
    QTest::newRow("4.4") << 4.4 << false;
}

void TestPic::rateCheck()
{
    QFETCH(double, curs);
    QFETCH(bool, intreaba);
    Pic &f = deschide(4);
    f.cmdAction_Click(0);
    (*f.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*f.txtXPI)(0)->setValoare(curs);
    // The answer is scripted before the key is sent, because the question is put and answered
    // inside the handler.
    client_->mesaj().script(CutieMesaj::Nu);
    int k = vbKey::Return;
    f.txtXPI_KeyDown(0, k, 0);
    QCOMPARE(client_->mesaj().calls().size(), intreaba ? 1 : 0);
    if (intreaba)
        QCOMPARE(client_->mesaj().last().text,
                 QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\r\n"
                                "Sunteri de acord cu acest lucru ?"));
    client_->mesaj().clear();
}

void TestPic::badInputRefusedInOrder_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("titlu");
    // The document bears the very day of the last validation and is refused: the day itself is
    // closed, not only the days before it.
    QTest::newRow("validation day") << "data" << "Data documentului introdus nu poate fi mai mica decit data ultimei "
                                                "validari \r\nData ultimei validari : 05/03/2009\r\nData document "
                                                "introdus : 05/03/2009\r\nAlegeti alta data !"
                                    << "DATA GRESITA";
    QTest::newRow("number") << "numar" << "Introduceti un numar de document!!" << "Nr. document gresit";
    QTest::newRow("typed partner") << "tert" << "Introduceti un tert corect!!" << "Date Gresite";
    // 0.009 is above zero and still refused, so the check is more than a test for an empty rate.
    QTest::newRow("rate 0.009") << "curs" << "Introduceti un curs valutar corect!!" << "Date Gresite";
    QTest::newRow("initial value 0") << "initiala" << "Introduceti o valoare  corecta!!" << "Date Gresite";
}

void TestPic::badInputRefusedInOrder()
{
    QFETCH(QString, caz);
    QFETCH(QString, text);
    QFETCH(QString, titlu);
    Pic &f = deschide(2);
    // Starts from a complete panel and then spoils it from the tested check onwards. The
    // validation case also has a blank number, a typed partner and a zero initial value; the last
    // case has the zero value alone. The rate is spoiled only in its own case.
    completeaza(f);
    // Every later check would fail too: the first one in order speaks.
    if (caz == QLatin1String("data"))
        puneValidarea(QStringLiteral("2009-03-05"));
    if (caz == QLatin1String("numar") || caz == QLatin1String("data"))
        (*f.txtPI)(0)->setText(QStringLiteral("  "));
    if (caz != QLatin1String("curs") && caz != QLatin1String("initiala"))
        (*f.txtPI)(2)->setText(QStringLiteral("typed"));
    (*f.txtXPI)(0)->setValoare(caz == QLatin1String("curs") ? 0.009 : 1);
    (*f.txtXPI)(2)->setValoare(0);
    f.cmdPI_Click(0);
    // Checking stops at the first fault, so there is one message, however many fields are wrong.
    QCOMPARE(client_->mesaj().calls().size(), 1);
    QCOMPARE(client_->mesaj().last().text, text);
    QCOMPARE(client_->mesaj().last().title, titlu);
    QCOMPARE(client_->mesaj().last().icon, 48);
    // A refused document leaves no lock behind and opens no allocation window: the checks come
    // before both.
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    // last() is null while no popup has been created, and that counts as no openings.
    QCOMPARE(FakeFereastraCautare::last() ? FakeFereastraCautare::last()->openings().size() : 0, 0);
    if (caz == QLatin1String("data")) {
        // The day after passes this check.
        (*f.dtaP)(0)->setValue(QDate(2009, 3, 6));
        client_->mesaj().clear();
        f.cmdPI_Click(0);
        // With the date accepted, the number left blank above is the next to be refused, which
        // confirms the order of the two checks.
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti un numar de document!!"));
    }
}

// A header click asks SQL again in the column's order (ascending, descending, ascending) with
// the filters of the list shown; the grid only marks the column. A new Ok is the mode's order.
void TestPic::headerClickSortsThroughSql()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 3);
    // The mode's own order is by date: N8 of 5 March stands before N2 of 12 March.
    QCOMPARE(coloana(2), (QStringList{"N1", "N8", "N2", "N4"}));
    // The signal stands in for the user's click, and the rows are delivered before the column is
    // read; otherwise the old order would be returned.
    const auto clic = [&](int c) {
        Q_EMIT f.Grid->ColumnHeaderClick(c);
        client_->legatura().deliverCompletions();
        return coloana(c);
    };
    QCOMPARE(clic(2), (QStringList{"N1", "N2", "N4", "N8"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 1);
    // The grid must leave the rows as the source gives them; sorting them itself as well would
    // hide a wrong ORDER BY.
    QVERIFY(f.Grid->SortedBySource());
    QCOMPARE(clic(2), (QStringList{"N8", "N4", "N2", "N1"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), -1);
    // The 2 is the position of the column in the SELECT, and the document key after it settles the
    // order of rows with equal values.
    QVERIFY(f.lista().recordset()->Source().contains(QStringLiteral("ORDER BY 2 DESC, CapPlati.Document")));
    QCOMPARE(clic(2), (QStringList{"N1", "N2", "N4", "N8"}));
    // Three clicks on one header still leave one sort key: a click replaces the key and does not
    // add another.
    QCOMPARE(f.Grid->SortKeys().Count(), 1);
    filtreaza(QString(), 3);
    QCOMPARE(coloana(2), (QStringList{"N1", "N8", "N2", "N4"}));
    QCOMPARE(f.Grid->Columns(2).SortOrder(), 0);
}

// A stored forecast open in the panel while another listed one is transferred or deleted: the
// panel's save still changes the document it shows, never the other one nor a new copy.
void TestPic::panelKeepsItsDocumentThroughListOperations_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::newRow("another forecast transferred") << true;
    QTest::newRow("another forecast deleted") << false;
}

void TestPic::panelKeepsItsDocumentThroughListOperations()
{
    QFETCH(bool, transfer);
    // Clears a P9 left by an earlier run of this case that stopped before its end, so the insert
    // below starts clean.
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'P9'"));
    executa(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Valoare, DenumireTert, Tert,"
                           " TipValuta, CursValutar, DataPreviziune, ValIni, ValutaIni, Validat)"
                           " VALUES ('P9', 'N9', '2009-03-06', 107, 20, 'AB', 'F1', 'ROL', 1, '2009-03-06', 20, 'ROL', 0)"));
    Pic &f = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    // From here the panel holds P6. The new number N6B marks whatever document its save writes, so
    // that it can be found afterwards.
    f.ModificaDocumentul();
    (*f.txtPI)(0)->setText(QStringLiteral("N6B"));
    puneCasaSiAgentul(f);

    // The current row of the list moves to P9 while the panel still shows P6; the save must go by
    // the panel's document and not by this row.
    QVERIFY(selecteaza(9, QStringLiteral("P9")));
    client_->mesaj().script(CutieMesaj::Da);
    if (transfer) {
        f.cmdAction_Click(3);
        f.dtaTrans->setValue(QDate(2009, 3, 16));
        f.cmdT_Click(0);
        // The transfer keeps the key and changes the family in place: EC goes from 107 to 102.
        QCOMPARE(numara(QStringLiteral("SELECT EC FROM CapPlati WHERE Document = 'P9'")), 102);
    } else {
        f.cmdAction_Click(2);
        QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE Document = 'P9'")), 0);
    }

    // The save ends by asking whether to enter further documents; No is prepared for that question
    // by its text.
    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("Introduceti si alte documente"));
    f.cmdPI_Click(0);
    // Confirms the allocation with nothing allocated, which lets the save that cmdPI_Click began
    // run to its end.
    FakeFereastraCautare::last()->allocate({});
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Document Nou"));
    auto rs = client_->legatura().Execute(QStringLiteral("SELECT Document FROM CapPlati WHERE DocumentTert = 'N6B'"));
    QVERIFY(!rs->Eof());
    // One row bears N6B and its key is P6: the save made no new copy and did not write over P9.
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("P6"));
    rs->MoveNext();
    QVERIFY(rs->Eof());
    if (transfer)
        QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE Document = 'P9' AND DocumentTert = 'N9'"
                                       " AND EC = 102")),
                 1);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'P9'"));
    executa(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'P6'"));
    // Puts P6 back as it was seeded, with the bank and agent fields that the save filled emptied
    // too, because the next data row opens the same payment.
    executa(QStringLiteral("UPDATE CapPlati SET DocumentTert = 'N6', EC = 106, DataDoc = '2009-03-03', Valoare = 10,"
                           " ValIni = 10, Banca = 0, DenumireBanca = NULL, Agent = 0, DenumireAgent = NULL"
                           " WHERE Document = 'P6'"));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestPic)
#include "tst_pic.moc"
