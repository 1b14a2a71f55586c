// The families of tst_familiisalvare: each enters its document from its list's "Adauga", saves it,
// and checks the rows written and the document opened again.
#include "familiisalvaretestsupport.h"

// A client's invoice from the invoice list's chooser: partner, depot, dates and series in the
// header, one product line (its stock taken at entry), saved by the save command.
void TestFamiliiSalvare::introduFactura(QString &cheie)
{
    // The helper is void and hands the key back through `cheie`, because QVERIFY and QCOMPARE
    // leave a function with a bare return when they fail. A failure here therefore ends only the
    // entry, not the test that called it.
    Facturi &e = instance<Facturi>();
    QVERIFY(antetFactura(QStringLiteral("1431"), QStringLiteral("Cod Client"), QStringLiteral("C100")));
    platform::forms::sendKey(e.txtDocument, vbKey::Return);
    ALEGE(QStringLiteral("Serie"), QStringLiteral("DMF"));
    // The key is read from the shared document context, which means something only once the
    // document has started, so this check has to come before the read.
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
    cheie = ModulSubrutine::Context().DocumentCurent;
    // The series' next number, taken.
    QCOMPARE(cheie, QStringLiteral("DMF %1").arg(valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'")).toInt()));
    LineGridDriver d(*e.LiniiFacturi);
    // The product is typed as a code and then picked in the lookup. The driver's first argument is
    // the row, counted from 1, so setQuantity(1, 1) puts quantity 1 on the first line.
    d.typeCode(QStringLiteral("PF1"));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("PF1"));
    d.setQuantity(1, 1);
    d.escape();
}

// Enters an invoice, saves it with button 1, then follows it three ways: the header and line rows
// under its key, the stock, and the screen filled again from those rows.
void TestFamiliiSalvare::facturaClient()
{
    // Read before the entry, since the line takes its stock as soon as it is entered. Read later,
    // the figure would already be reduced and the comparison after the save would be off by one.
    const double inainte = stoc(1, QStringLiteral("PF1"));
    Facturi &e = instance<Facturi>();
    QString cheie;
    introduFactura(cheie);
    // A failed check inside introduFactura returned only from there. Without this test the case
    // would go on to save a half-entered document under a key that may be empty.
    if (QTest::currentTestFailed())
        return;
    (*e.cmd)(1)->click();
    // The message box is a fake that records its calls, so any warning or question raised by the
    // save fails here, with the recorded texts as the reason.
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CAP_IESIRI WHERE Document = ? AND Client = 'C100'"), {cheie}), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM Linii_IESIRI WHERE Document = ? AND [Cod Produs] = 'PF1'"),
                     {cheie})
                 .toDouble(),
             1.0);
    // The unit taken at entry must not be taken again by the save: a stock of 50 goes to 49 when
    // the line is entered and is still 49 here, not 48.
    QCOMPARE(stoc(1, QStringLiteral("PF1")), inainte - 1);
    QCOMPARE(blocari(cheie), 0);

    // `e` is the one instance of the screen, so after the reopening the same reference shows the
    // document as loaded. Elements count from 1, hence Element(1) for the only line.
    QVERIFY2(redeschide(9, cheie, QStringLiteral("Facturi"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiFacturi->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiFacturi->Linii()->Element(1)->Cantitate(), 1.0);
}

// An invoice in euro from the currency invoices' chooser: partner, currency and rate, dates and
// depot in the header, one product line. A supplier's (its goods enter with a receipt note made
// later) under the supplier's own number `numar`; without a number, a client's on the next
// number of series DMF, its line taking its stock at entry.
void TestFamiliiSalvare::introduFacturaValuta(const QString &numar, QString &cheie)
{
    // This one flag decides the menu option, the partner lookup, where the number comes from, and
    // the product and quantity of the line. A change to one branch usually needs its counterpart
    // in the checks of the calling test.
    const bool client = numar.isEmpty();
    QCOMPARE(adaugaDinMeniu(client ? QStringLiteral("1432") : QStringLiteral("1332")), &instance<aDocGrid>());
    instance<aDocGrid>().cmdFActura->click();
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<FurnizoriEFacturi>());
    FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
    // From here each Return confirms one field of the header, in the order partner, agent,
    // currency, rate, two dates, depot, number. The document counts as started only after the last
    // of them, so the order matters.
    platform::forms::sendKey(e.txtTert, vbKey::Return);
    if (client)
        ALEGE(QStringLiteral("Cod Client"), QStringLiteral("C100"));
    else
        ALEGE(QStringLiteral("Cod Furnizor"), QStringLiteral("F100"));
    platform::forms::sendKey(e.txtAgent, vbKey::Return);
    e.cmbValuta->setText(QStringLiteral("EUR"));
    platform::forms::sendKey(e.cmbValuta, vbKey::Return);
    e.txtX->setValoare(4.97);
    platform::forms::sendKey(e.txtX, vbKey::Return);
    // One calendar serves both dates. Its value is set once and confirmed twice, so 10 December is
    // given for the document and for the payment.
    e.Calendar->setValue(QDate(An, 12, 10));
    platform::forms::sendKey(e.Calendar, vbKey::Return);   // the document's date
    platform::forms::sendKey(e.Calendar, vbKey::Return);   // the payment's
    // The depot is found by the start of its text. The dash is part of the match, so "1-" does not
    // also take an entry such as "10-". List positions count from 0, and with no match the
    // selection stays as it was.
    for (int i = 0; i < e.cmbDepozit->ListCount(); ++i)
        if (e.cmbDepozit->List(i).startsWith(QLatin1String("1-")))
            e.cmbDepozit->setListIndex(i);
    platform::forms::sendKey(e.cmbDepozit, vbKey::Return);
    if (client) {
        // The client's number comes from the series picked in the lookup, so the key is known only
        // from the context afterwards.
        platform::forms::sendKey(e.txtDocument, vbKey::Return);
        ALEGE(QStringLiteral("Serie"), QStringLiteral("DMF"));
        QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
        cheie = ModulSubrutine::Context().DocumentCurent;
    } else {
        // The supplier's number is typed and is itself the whole key, so here the context is
        // checked against it instead of being read for it.
        e.txtDocument->setText(numar);
        platform::forms::sendKey(e.txtDocument, vbKey::Return);
        QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
        cheie = numar;
        QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    }
    LineGridDriver d(*e.LiniiFacturi);
    // A client's line is 1 of PF1, a supplier's 10 of P1, both at price 2. The tests look for
    // these very codes and quantities in the tables.
    const QString produs = client ? QStringLiteral("PF1") : QStringLiteral("P1");
    d.typeCode(produs);
    ALEGE(QStringLiteral("Cod Produs"), produs);
    d.setQuantity(1, client ? 1 : 10);
    d.setPrice(1, 2);
    d.escape();
}

// Saves the supplier's side of introduFacturaValuta while refusing the receipt note, then checks
// the euro header, the line of 10 and the reopened document.
void TestFamiliiSalvare::facturaValuta()
{
    FurnizoriEFacturi &e = instance<FurnizoriEFacturi>();
    QString cheie;
    introduFacturaValuta(QStringLiteral("FX 77"), cheie);
    if (QTest::currentTestFailed())
        return;
    // No receipt note now: the goods enter with the note made later.
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("Doriti generarea NIR-ului ?"));
    (*e.cmd)(1)->click();
    // Exactly one call proves that the note was offered once and that nothing else was reported.
    // The text is trimmed because only its wording matters, not the spaces around it.
    QCOMPARE(mesaj_->calls().size(), 1);
    QCOMPARE(mesaj_->last().text.trimmed(), QStringLiteral("Doriti generarea NIR-ului ?"));
    // Forgets the expected question, so that the steps after it start with no recorded calls.
    mesaj_->clear();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapDocIntE WHERE Document = ? AND Furnizor = 'F100'"
                                  " AND [Tip Valuta] = 'EUR'"),
                   {cheie}),
             1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM [Linii DocIntE] WHERE Document = ? AND [Cod Produs] = 'P1'"),
                     {cheie})
                 .toDouble(),
             10.0);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(87, cheie, QStringLiteral("FurnizoriEFacturi"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiFacturi->LiniiDocument()->NumarElemente(), 1);
    QCOMPARE(e.LiniiFacturi->LiniiDocument()->Element(1)->Cantitate(), 10.0);
}

// A supplier's invoice whose goods enter at once: the note offered at the invoice's save is
// accepted, its entry date chosen in its calendar and the note saved; the goods are in stock.
void TestFamiliiSalvare::notaReceptie()
{
    // P2 is the product received below. Its stock is taken before anything is entered, so the
    // final comparison covers the invoice and the note together.
    const double inainte = stoc(1, QStringLiteral("P2"));
    Facturi &e = instance<Facturi>();
    QVERIFY(antetFactura(QStringLiteral("1331"), QStringLiteral("Cod Furnizor"), QStringLiteral("F200")));
    e.txtSerie->setText(QStringLiteral("PN"));
    platform::forms::sendKey(e.txtSerie, vbKey::Return);
    e.txtDocument->setText(QStringLiteral("880"));
    platform::forms::sendKey(e.txtDocument, vbKey::Return);
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaje()));
    // The key is the series and the number joined by a space: "PN" and "880" give "PN 880". The
    // comparison with the context confirms that the program built the same one.
    const QString cheie = QStringLiteral("PN 880");
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, cheie);
    LineGridDriver d(*e.LiniiFacturi);
    d.typeCode(QStringLiteral("P2"));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("P2"));
    d.setQuantity(1, 20);
    d.setPrice(1, 2);
    d.escape();
    // The answer has to be scripted before the click, because the question comes up while the save
    // is running. Accepting it is what opens the NIR screen checked next.
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Doriti generarea NIR-ului ?"));
    (*e.cmd)(1)->click();
    NIR &nota = instance<NIR>();
    QVERIFY2(nota.isLoaded(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &nota);
    QCOMPARE(nota.LiniiNir->Linii()->NumarElemente(), 1);
    // The date is set first and VerificaDataIntrarii called after it, so that the check works on
    // 10 December and not on the date the calendar opened with.
    nota.Calendar->setSelectedDate(QDate(An, 12, 10));
    nota.VerificaDataIntrarii();
    mesaj_->clear();
    (*nota.cmd)(0)->click();
    // The note's screen closes itself once its save has gone through, so a screen still loaded
    // here means that the save stopped on the way.
    QVERIFY(!nota.isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapDocInt WHERE Document = ? AND Furnizor = 'F200'"), {cheie}), 1);
    // The receipt is stored under the invoice's own key, in the column IdDocument, which is why
    // `cheie` finds the rows of both. The date is compared as text, year first, as in
    // "2024-12-10".
    QCOMPARE(valoare(QStringLiteral("SELECT [Data Intrare Gestiune] FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie})
                 .toString(),
             QStringLiteral("%1-12-10").arg(An));
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM [Linii Intrari] WHERE IdDocument = ? AND [Cod Produs] = 'P2'"),
                     {cheie})
                 .toDouble(),
             20.0);
    // The quantity enters once, through the note: a stock of 5 must now be 25. A rise of 40 would
    // mean that the invoice and the note had both added it.
    QCOMPARE(stoc(1, QStringLiteral("P2")), inainte + 20);
    QCOMPARE(blocari(cheie), 0);
}

// A payment to a supplier from the payments' panel: the cash desk, the partner and the agent as
// their lookups give them, the amount allocated to an invoice still open (its one line).
// A payment of 100 to supplier F100 from cash desk 1, its supplier's number `numar`, entered up
// to the allocation popup its "Accepta" opens.
void TestFamiliiSalvare::introduPlata(const QString &numar)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("136")), &instance<Pic>());
    Pic &f = instance<Pic>();
    // isVisibleTo asks whether the panel would show if its host did, so the check does not depend
    // on the host window being on screen at that moment.
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    (*f.dtaP)(0)->setValue(QDate(An, 12, 10));
    (*f.txtPI)(0)->setText(numar);
    // Fills a box as if a lookup had done it: the code goes in the tag, the readable name in the
    // text. The changed mark is cleared last, so that the text set just before does not leave the
    // box looking typed in.
    const auto pune = [](platform::controls::TextBox *t, const QString &cod, const QString &text) {
        t->setTag(cod);
        t->setText(text);
        t->setDataChanged(false);
    };
    pune((*f.txtPI)(1), QStringLiteral("1"), QStringLiteral("Casieria"));
    pune((*f.txtPI)(2), QStringLiteral("F100"), QStringLiteral("Lacta SA"));
    pune((*f.txtPI)(3), QStringLiteral("1"), QStringLiteral("Agentul"));
    (*f.txtXPI)(1)->setValoare(100);
    (*f.txtXPI)(2)->setValoare(100);
    // Calls the handler of the first command directly. A missing or refused field would show as a
    // recorded message, which the next check turns into a failure with its text.
    f.cmdPI_Click(0);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
}

// Completes the payment in the allocation popup, checks the amount stored against the invoice
// chosen there, then finds the payment in the list and opens it for change.
void TestFamiliiSalvare::plata()
{
    introduPlata(QStringLiteral("OP 77"));
    if (QTest::currentTestFailed())
        return;
    Pic &f = instance<Pic>();
    // The allocation lists the supplier's invoices still open; the payment goes to the first.
    FakeFereastraCautare *alocare = FakeFereastraCautare::last();
    // Row 0 is read next, so the popup must have at least one open invoice. The document number is
    // trimmed, as it is used again as a key for the allocation and in the query.
    QVERIFY(alocare->rowCount() > 0);
    const QString factura = alocare->value(0, QStringLiteral("Document")).toString().trimmed();
    alocare->allocate({{factura, 100}});
    QCOMPARE(mesaj_->calls().size(), 1);   // "Introduceti si alte documente ?": No
    QCOMPARE(mesaj_->last().text, QStringLiteral("Introduceti si alte documente ?"));
    mesaj_->clear();
    // The program makes the payment's key itself, so it is looked up by the supplier's number and
    // the partner typed at entry.
    const QString cheie =
        valoare(QStringLiteral("SELECT Document FROM CapPlati WHERE DocumentTert = 'OP 77' AND Tert = 'F100'")).toString();
    QVERIFY2(cheie.startsWith(QLatin1String("PLATA 1210")), qPrintable(cheie));
    // The whole 100 went to one invoice, so the amounts stored for this pair of payment and
    // invoice must add up to exactly 100.
    QCOMPARE(valoare(QStringLiteral("SELECT SUM(Suma) FROM PlatiDefalcate WHERE NrDocumentPlata = ? AND NrDocumentPlatit = ?"),
                     {cheie, factura})
                 .toDouble(),
             100.0);
    QCOMPARE(blocari(cheie), 0);

    // Opened again from the list.
    f.cmdFiltreaza_Click();
    // Delivers the answers still waiting on the connection, so that the grid holds its rows before
    // it is searched.
    legatura().deliverCompletions();
    // Grid rows and columns count from 1, which leaves 0 free to mean not found. Every cell is
    // compared, so the place of the key's column does not matter, and `!rand` ends both loops at
    // the first match.
    int rand = 0;
    for (int r = 1; r <= f.Grid->RowCount() && !rand; ++r)
        for (int c = 1; c <= f.Grid->Columns().Count() && !rand; ++c)
            if (f.Grid->ValueAt(r, c).toString() == cheie)
                rand = r;
    QVERIFY(rand > 0);
    // ModificaDocumentul is given no argument, so the row has to be made current first.
    f.Grid->setRow(rand);
    f.ModificaDocumentul();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE((*f.txtPI)(0)->Text(), QStringLiteral("OP 77"));
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 100.0);
}

// An accounting note of the general journal: one entry, a debit line and its credit line.
void TestFamiliiSalvare::notaContabila()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("74")), &instance<zInregistrari>());
    instance<zInregistrari>().cmdFActura->click();   // "Nota"
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<zNoteConta>());
    zNoteConta &n = instance<zNoteConta>();
    (*n.txt)(0)->setText(QStringLiteral("NC 77"));
    (*n.txt)(1)->setText(QStringLiteral("Marfa primita"));
    // Each line has 250 on one side and 0 on the other, so the two sides balance. That is why the
    // sum of Debit over both stored rows is 250 and not 500.
    n.LiniiConta->PuneLinie(QStringLiteral("371"), QStringLiteral("Marfuri"), 0, 250, true);
    n.LiniiConta->PuneLinie(QStringLiteral("401"), QStringLiteral("Furnizori"), 250, 0, true);
    n.cmd_Click(2);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    // The number typed is not the key: "NC 77" leads to a generated IdDocument, and the lines are
    // stored under that one.
    const QString cheie =
        valoare(QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari WHERE NumarDocument = 'NC 77'")).toString();
    QVERIFY2(cheie.startsWith(QLatin1String("NOTA CONTABILA ")), qPrintable(cheie));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM zContaLinii_I WHERE Document = ?"), {cheie}), 2);
    QCOMPARE(valoare(QStringLiteral("SELECT SUM(Debit) FROM zContaLinii_I WHERE Document = ?"), {cheie}).toDouble(), 250.0);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(0, cheie, QStringLiteral("zNoteConta"), false), qPrintable(mesaje()));
    QCOMPARE(n.LiniiConta->Linii()->NumarElemente(), 2);
}

// An issue voucher of depot 1: its line takes the stock at entry, the save keeps it taken.
void TestFamiliiSalvare::introduBon(QString &cheie)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("154")), &instance<stock::OsBonConsum>());
    stock::OsBonConsum &e = instance<stock::OsBonConsum>();
    // The ale... methods are handed the values of a chosen row directly, with no lookup opened.
    // Depot and date come before the type, and the voucher's key is read only after all three.
    e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.DataInv->setValue(QDate(An, 12, 10));
    platform::forms::sendKey(e.DataInv, vbKey::Return);
    platform::forms::sendKey((*e.txt)(1), vbKey::Return);
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Bon de consum"), QStringLiteral("Bon Consum"), QStringLiteral("602"),
                QStringLiteral("12")});
    // Here the key is taken from the screen's own box, not from the document context. The failure
    // text joins it with the messages, so an empty key still explains itself.
    cheie = (*e.txt)(3)->text();
    QVERIFY2(cheie.startsWith(QLatin1String("INTRARI/IESIRI ")), qPrintable(cheie + mesaje()));
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Produs"), QStringLiteral("5")});
    d.setQuantity(1, 2);
    d.escape();
}

// Saves the voucher and checks that the 2 units taken at entry stay taken: with 100 in stock the
// entry leaves 98, and the save must leave it there.
void TestFamiliiSalvare::bonDeConsum()
{
    const double inainte = stoc(1, QStringLiteral("P1"));
    stock::OsBonConsum &e = instance<stock::OsBonConsum>();
    QString cheie;
    introduBon(cheie);
    if (QTest::currentTestFailed())
        return;
    e.Salveaza();
    // Saved in the turn it opened in (no event between): the browser it hid is in front again.
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CapBonConsum WHERE IdBonConsum = ?"), {cheie}), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ?"), {cheie}).toDouble(), 2.0);
    QCOMPARE(stoc(1, QStringLiteral("P1")), inainte - 2);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(3, cheie, QStringLiteral("OsBonConsum"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiBon->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiBon->Linii()->Element(1)->Cantitate(), 2.0);
}

// The same voucher by "save and print": stored, printed, then marked printed.
void TestFamiliiSalvare::bonTiparit()
{
    stock::OsBonConsum &e = instance<stock::OsBonConsum>();
    QString cheie;
    introduBon(cheie);
    if (QTest::currentTestFailed())
        return;
    // Created before the command so that it is in place when the voucher is printed, and kept
    // alive until the end of the test.
    platform::reports::RecordingReportFactory raport;
    e.SalveazaSiTipareste();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ?"), {cheie}).toDouble(), 2.0);
    // Printat must be 1 for this key, which shows that the save, the printing and the marking all
    // reached the same voucher.
    QCOMPARE(numar(QStringLiteral("SELECT Printat FROM CapBonConsum WHERE IdBonConsum = ?"), {cheie}), 1);
    QCOMPARE(blocari(cheie), 0);
}

// A production note of the demo's dough: its one line, the product, brings the sheet's
// materials out of stock and the product in.
void TestFamiliiSalvare::introduNotaProductie(QString &cheie)
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("156")), &instance<production::OsProductie>());
    production::OsProductie &e = instance<production::OsProductie>();
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("SF1"), QStringLiteral("SF1")});
    e.Data->setValue(QDate(An, 12, 10));
    e.txtX->setValoare(2);
    // The quantity is what starts the note: the key is read from the context only after this call,
    // and the stock has already moved by the time the helper returns.
    e.IntroduCantitatea();
    cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY2(cheie.startsWith(QLatin1String("PRODUCTIE ")), qPrintable(cheie + mesaje()));
}

// Checks the product's stock twice, before and after the save, to show that the save stores the
// note without producing the quantity again: 10 becomes 12 at entry and stays 12.
void TestFamiliiSalvare::notaProductie()
{
    const double produs = stoc(1, QStringLiteral("SF1"));
    production::OsProductie &e = instance<production::OsProductie>();
    QString cheie;
    introduNotaProductie(cheie);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stoc(1, QStringLiteral("SF1")), produs + 2);
    // The number of lines comes from the product's sheet, so it is counted on the screen and not
    // written as a constant. The stored rows and the reopened note must both match it.
    const int linii = e.LiniiNp->Linii()->NumarElemente();
    QVERIFY(linii > 0);
    e.ApasaButon(2);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM pNp WHERE Id = ?"), {cheie}), 1);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM pNpL WHERE Id = ?"), {cheie}), linii);
    QCOMPARE(stoc(1, QStringLiteral("SF1")), produs + 2);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(90, cheie, QStringLiteral("OsProductie"), false, {{QStringLiteral("FisaTEhnologica"), false}}),
             qPrintable(mesaje()));
    QCOMPARE(e.LiniiNp->Linii()->NumarElemente(), linii);
}

void TestFamiliiSalvare::introduInventar()
{
    // Opening the option itself asks about the date, so the answer must be ready before
    // adaugaDinMeniu. The clear below leaves only the messages of Accepta to be counted.
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Data inventarului"));
    QCOMPARE(adaugaDinMeniu(QStringLiteral("151")), &instance<stock::OSInventar>());
    stock::OSInventar &e = instance<stock::OSInventar>();
    mesaj_->clear();
    e.aleDepozitul({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.Accepta();
    // The demo's depot has no validated period: the program says so and goes on.
    QVERIFY2(mesaj_->calls().size() <= 1, qPrintable(mesaje()));
    mesaj_->clear();
    LineGridDriver d(*e.LiniiInv);
    // The lines are not typed: they are there once the depot has been accepted, and an empty list
    // would leave no first row to count.
    QVERIFY(!d.lines().isEmpty());
    // In this grid the price cell of the line carries the counted difference. The 1 set here is
    // stored as Diferente and comes back as Pret() when the document is reopened.
    d.setPrice(1, 1);
    d.escape();
}

// The stock-taking of depot 1: the first product counted one more than its book stock.
void TestFamiliiSalvare::inventar()
{
    // The new key is not known in advance, so the keys present before are removed from those
    // present after. With A and B before and A, B and C after, C is the document just saved.
    const QStringList vechi = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
    stock::OSInventar &e = instance<stock::OSInventar>();
    introduInventar();
    if (QTest::currentTestFailed())
        return;
    // Which product stands first depends on the depot's list, so its code is read from the line.
    // Its stock is taken after the entry, unlike in the other tests, because here the save is what
    // moves it.
    const QString cod = e.LiniiInv->Linii()->Element(1)->Cod();
    const double inainte = stoc(1, cod);
    e.SalveazaDocument();
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<aDocGrid>());
    QStringList noi = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
    for (const QString &k : vechi)
        noi.removeOne(k);
    QCOMPARE(noi.size(), 1);
    const QString cheie = noi.first();
    QVERIFY(cheie.startsWith(QLatin1String("INVENTAR ")));
    QCOMPARE(valoare(QStringLiteral("SELECT Diferente FROM LiniiInv WHERE Document = ? AND [Cod Produs] = ?"),
                     {cheie, cod})
                 .toDouble(),
             1.0);
    QCOMPARE(stoc(1, cod), inainte + 1);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(1, cheie, QStringLiteral("OSInventar"), true), qPrintable(mesaje()));
    QCOMPARE(e.LiniiInv->Linii()->Element(1)->Pret(), 1.0);
}

// A client's order: the partner from the lookup, one product, saved by its command.
void TestFamiliiSalvare::comandaClient()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("141")), &instance<orders::KO>());
    orders::KO &e = instance<orders::KO>();
    // The count also predicts the new key: with 3 orders stored the next one is "COMANDA 3", and
    // the count becomes 4.
    const int inainte = numar(QStringLiteral("SELECT COUNT(*) FROM CC"));
    platform::forms::sendKey((*e.Data)(0), vbKey::Return);
    platform::forms::sendKey((*e.Data)(1), vbKey::Return);
    (*e.txt)(0)->setText(QStringLiteral("Alimentara/"));
    platform::forms::sendKey((*e.txt)(0), vbKey::Return);
    ALEGE(QStringLiteral("Cod Client"), QStringLiteral("C200"));
    platform::forms::sendKey((*e.txt)(1), vbKey::Return);
    platform::forms::sendKey((*e.cmb)(0), vbKey::Return);
    (*e.cmb)(1)->setListIndex(1);
    platform::forms::sendKey((*e.cmb)(1), vbKey::Return);
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    // The search is given a ready condition on the product's code, and the lookup it opens still
    // has to be answered by the choice on the next line.
    e.cautaProdusul(platform::linegrids::GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), QStringLiteral("PF1")));
    ALEGE(QStringLiteral("Cod Produs"), QStringLiteral("PF1"));
    // Each driver lives for one call only. The quantity stays in the order's grid, so a second
    // driver over the same grid carries on from there.
    LineGridDriver(*e.LiniiCo).setQuantity(1, 2);
    LineGridDriver(*e.LiniiCo).escape();
    platform::reports::RecordingReportFactory raport;
    e.Comanda(0);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CC")), inainte + 1);
    // The key is found through the line, by product and quantity, and then used to check that the
    // header belongs to client C200.
    const QString cheie = valoare(QStringLiteral("SELECT Document FROM CL WHERE Cod = 'PF1' AND Cantitate = 2")).toString();
    QCOMPARE(cheie, QStringLiteral("COMANDA %1").arg(inainte));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CC WHERE Document = ? AND Tert = 'C200'"), {cheie}), 1);
    QCOMPARE(blocari(cheie), 0);

    QVERIFY2(redeschide(161, cheie, QStringLiteral("KO"), false), qPrintable(mesaje()));
    QCOMPARE(e.LiniiCo->Linii()->NumarElemente(), 1);
    QCOMPARE(e.LiniiCo->Linii()->Element(1)->Cod(), QStringLiteral("PF1"));
}

// A fixed asset's card: its one line is the asset, its depreciation plan written with it.
void TestFamiliiSalvare::mijlocFix()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("75")), &instance<MF>());
    MF &c = instance<MF>();
    // The card must have opened for a new asset, since the fields below are filled as if nothing
    // had been loaded into them.
    QCOMPARE(c.ModFisa, Mod::Nou);
    c.txtCodProdus->setText(QStringLiteral("MF020"));
    (*c.txt)(0)->setText(QStringLiteral("Masina noua"));
    (*c.cmb)(0)->setListIndex(0);
    (*c.cmb)(1)->setListIndex(0);
    (*c.Data)(0)->setValue(QDate(An, 3, 15));
    (*c.Data)(1)->setValue(QDate(An, 3, 15));
    (*c.txtX)(0)->setValoare(12000);
    (*c.txtX)(1)->setValoare(12000);
    (*c.txtX)(2)->setValoare(60);
    (*c.txtX)(3)->setValoare(0);
    const char *valori[] = {"2.1.24", "2131", "2813", "6811", "105", "ATELIER"};
    // Boxes 4 to 9 take the six values in order, so box 4 gets valori[0] and box 9 gets valori[5].
    // The bounds and the array must change together. Clearing the changed mark makes each value
    // look chosen, not typed.
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i - 4]));
        (*c.txt)(i)->setDataChanged(false);
    }
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'MF020'")), 1);
    // The plan has one row for each unit of the duration: 60 was entered in the third numeric box,
    // so 60 rows are expected here and again in the card's grid.
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF020'")), 60);
    QVERIFY2(mesaj_->calls().size() == 1, qPrintable(mesaje()));   // "alte inregistrari ?": No
    mesaj_->clear();

    QVERIFY(deschideDinLista(QStringLiteral("MF020")));
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF020"));
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Masina noua"));
    QCOMPARE(c.GridA->RecordCount(), 60L);
}

// The payroll: an employee's card saved from the staff list, then December's calculation, which
// writes the month's row of every employee, the new one too; the month's list shows them.
void TestFamiliiSalvare::salarii()
{
    QCOMPARE(adaugaDinMeniu(QStringLiteral("761")), &instance<Sal_pers>());
    Sal_pers &c = instance<Sal_pers>();
    c.txtCodProdus->setText(QStringLiteral("M9"));
    (*c.txt)(0)->setText(QStringLiteral("Avram"));
    (*c.txtX)(1)->setValoare(4200);
    // The box is given the focus before it receives Return, which opens the lookup of groups
    // answered on the next line.
    platform::forms::focusOn((*c.txt)(20));
    platform::forms::sendKey((*c.txt)(20), vbKey::Return);
    ALEGE(QStringLiteral("Grupe"), QStringLiteral("TESA"));
    mesaj_->script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_pers WHERE Cod = 'M9' AND Salariu = 4200")), 1);
    QVERIFY2(mesaj_->calls().size() == 1, qPrintable(mesaje()));   // "alte inregistrari ?": No
    mesaj_->clear();
    QVERIFY(deschideDinLista(QStringLiteral("M9")));
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Avram"));
    QCOMPARE((*c.txtX)(1)->Valoare(), 4200.0);

    // Lets go of the staff list and the card, so that the payroll option opens on an empty main
    // window and its list is the one in front.
    descarcaTot();
    // The option is run directly and not through adaugaDinMeniu, because the list itself is wanted
    // here and its first command is the calculation.
    instance<frmBackground>().ExecutaOptiunea(QStringLiteral("762"));
    legatura().deliverCompletions();
    QCOMPARE(aMdiAlba::instance().ActiveForm(), &instance<sal_Grid>());
    sal_Grid &w = instance<sal_Grid>();
    // Counted after the new card was saved, so M9 is included: 8 active employees before it make 9
    // rows expected for the month.
    const int angajati = numar(QStringLiteral("SELECT COUNT(*) FROM sal_pers WHERE Inactiv = 0"));
    // The index in this list is the number of the month, so 12 is December and matches T = 12 in
    // the queries below.
    w.cmbLuna->setListIndex(12);
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Doriti calcularea"));
    (*w.cmdAction)(0)->click();
    legatura().deliverCompletions();
    // The confirming question is recorded too, so the last message is checked here and not the
    // number of calls.
    QVERIFY2(mesaj_->last().text == QLatin1String("Operatiune executata cu succes"), qPrintable(mesaje()));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 12")), angajati);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM sal_sal WHERE T = 12 AND Cod = 'M9'")), 1);
    QCOMPARE(w.Grid->RecordCount(), long(angajati));
}
