// The treasury window's documents: the popup's source and its outcomes, stored and validated
// documents, the correction and other-payments editors, the journal, deleting corrections and
// transferring forecasts.
#include "pictestsupport.h"

// Stands for the journal browser, which lives in another library: the treasury reaches it by
// name only.
class JurnalDeTest : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(int TipGrid MEMBER TipGrid)
public:
    // Carries the same name the journal case registers with shell::inregistreazaEcran, because the
    // treasury finds this form by that string and never by its type.
    JurnalDeTest() : Forma(QStringLiteral("zInregistrari")) {}
    int TipGrid = 0;
};

// Private inheritance from the fixture brings in deschide, filtreaza, selecteaza, executa, numara
// and client_. Cases that insert or change rows mostly delete or restore them at the end, since
// later cases count rows in the same tables and select documents such as P6 by key.
class TestPicDocumente : public QObject, private FixturaPic {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    // Qt Test runs init and cleanup around each row of a data-driven case as well as around a
    // plain one, while the two TestCase slots run once for the whole class.
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void popupSourceAndOutcomes();
    void secondDocumentInTheSamePanel();
    void storedDocuments();
    void validatedDocumentKeysReachTheButtons();
    // Qt Test pairs a case with its rows by this name: the slot called like the case plus "_data"
    // runs first and fills the table that QFETCH reads.
    void correctionEditorOpensAndClosing_data();
    void correctionEditorOpensAndClosing();
    void otherPaymentsEditorOpens_data();
    void otherPaymentsEditorOpens();
    void otherPaymentsViewOpensTheRow_data();
    void otherPaymentsViewOpensTheRow();
    void journalFamiliesOpenTheJournalBrowser_data();
    void journalFamiliesOpenTheJournalBrowser();
    void correctionDeletionRefusals_data();
    void correctionDeletionRefusals();
    void forecastTransfer();
};

// The popup's source per family and currency; Escape gives the lock back and keeps the
// panel; "Accepta" saves, and "Introduceti si alte documente ?" keeps or closes the panel.
void TestPicDocumente::popupSourceAndOutcomes()
{
    Pic &f = deschide(2);
    completeaza(f);
    // Button 0 of the panel does not write anything itself here: it takes the lock and opens the
    // allocation popup. The save follows only when the popup is accepted.
    f.cmdPI_Click(0);
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    // Copied, so the checks below keep reading this opening whatever the popup records later.
    const auto o = popup->openings().last();
    QCOMPARE(o.numeLista, QStringLiteral("Alocare Plata Furnizor"));
    QVERIFY(o.sql.contains(QStringLiteral("repRetSup")));
    // Only the partner and the year are compared. repRetSup takes a third value, the key of the
    // document being paid, which this check leaves out.
    QCOMPARE(o.valori.mid(0, 2), (QVariantList{"F1", 2009}));
    // A new document brings no earlier allocations to the popup; a stored one does, as
    // storedDocuments shows.
    QVERIFY(!o.alocari);
    // While the popup is open exactly one lock row exists and the main window is disabled. Both
    // must be undone on every way out, by Escape here and by accepting further down.
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 1);
    QVERIFY(!aMdiAlba::instance().Enabled());
    popup->escape();
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    QCOMPARE((*f.txtPI)(0)->Text(), QStringLiteral("OP 1"));

    // Again, allocated and accepted: saved, lock gone; Yes keeps the panel open and empty.
    f.cmdPI_Click(0);
    popup = FakeFereastraCautare::last();
    // The answer has to be scripted before allocate(), because accepting the popup saves and asks
    // the question inside that same call.
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Introduceti si alte documente ?"));
    popup->allocate({{QStringLiteral("FA1"), 60}});
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti si alte documente ?"));
    // The key is built from the day and a running number: PLATA, month 03, day 05, then 1 as the
    // lowest number free that day. One allocation is passed in, yet two rows are expected, so the
    // save writes a row beyond the one for FA1.
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM PlatiDefalcate WHERE NrDocumentPlata = 'PLATA 03051'")), 2);
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    QVERIFY(f.frmPI->isVisibleTo(f.host()));
    QVERIFY((*f.txtPI)(0)->Text().isEmpty());
    QVERIFY(aMdiAlba::instance().Enabled());

    // The same number for the same partner and day: refused, the panel stays.
    completeaza(f);
    f.cmdPI_Click(0);
    // Earlier messages are dropped first, so the text checked next can only come from this
    // attempt.
    client_->mesaj().clear();
    FakeFereastraCautare::last()->allocate({});
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Numarul documentului trebuie sa fie unic pentru acelasi tert in aceeasi zi!"));
    QVERIFY(f.frmPI->isVisibleTo(f.host()));

    // A receipt in euro reads the client's invoices in that currency; No closes panel and list.
    executa(QStringLiteral("DELETE FROM CapPlati WHERE Document = 'PLATA 03051'"));
    Pic &g = deschide(4);
    // The list is filled before the receipt is entered, so that its disappearance after the answer
    // No can be observed.
    filtreaza();
    completeaza(g, QStringLiteral("C1"));
    (*g.cmbP)(1)->setText(QStringLiteral("EUR"));
    (*g.txtXPI)(0)->setValoare(4.5);
    (*g.txtXPI)(1)->setValoare(100);
    (*g.txtXPI)(2)->setValoare(100);
    g.cmdPI_Click(0);
    const auto e = FakeFereastraCautare::last()->openings().last();
    QCOMPARE(e.numeLista, QStringLiteral("Alocare Incasare Client"));
    QVERIFY(e.sql.contains(QStringLiteral("IncasariValuta")));
    // The currency sources take four values, partner, year, document key and currency, so the
    // currency is the last one.
    QCOMPARE(e.valori.last().toString(), QStringLiteral("EUR"));
    QCOMPARE(e.valuta, QStringLiteral("EUR"));
    client_->mesaj().script(CutieMesaj::Nu, QStringLiteral("Introduceti si alte documente ?"));
    FakeFereastraCautare::last()->allocate({{QStringLiteral("FEC1"), 100}});
    // The header keeps its value in lei: 100 EUR at the rate 4.5 set above gives 450.
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapIncasari WHERE Valoare = 450")), 1);
    QVERIFY(!g.frmPI->isVisibleTo(g.host()));
    QVERIFY(!g.gridVizibil());
    executa(QStringLiteral("DELETE FROM CapIncasari"));
}

// Yes to "Introduceti si alte documente ?" keeps the panel for the next document: empty, the
// date focused, and that document is stored as one of its own.
void TestPicDocumente::secondDocumentInTheSamePanel()
{
    Pic &f = deschide(2);
    // Action button 0 is "Introduce Nou". It is pressed once, before the loop, so the second
    // document depends on the panel having stayed open after the first.
    f.cmdAction_Click(0);
    // The numbers must differ, because the same number for the same partner and day is refused.
    for (const QString &numar : {QStringLiteral("OP 21"), QStringLiteral("OP 22")}) {
        umple(f, QStringLiteral("F1"), numar);
        f.cmdPI_Click(0);
        client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Introduceti si alte documente ?"));
        // An empty allocation list is still an acceptance, not a cancellation: the document is
        // saved.
        FakeFereastraCautare::last()->allocate({});
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Introduceti si alte documente ?"));
        QVERIFY(aMdiAlba::instance().Enabled());
        QVERIFY(f.frmPI->isVisibleTo(f.host()));
        QVERIFY((*f.txtPI)(0)->Text().isEmpty());
        // QCOMPARE needs the same type on both sides, hence the cast of the date control to
        // QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*f.dtaP)(0)));
    }
    // Two headers prove that the second save made a new document; had the panel kept the first
    // one's key, it would have overwritten it and left one.
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapPlati WHERE DocumentTert IN ('OP 21', 'OP 22')")), 2);
    executa(QStringLiteral("DELETE FROM CapPlati WHERE DocumentTert IN ('OP 21', 'OP 22')"));
}

void TestPicDocumente::storedDocuments()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 0);
    // A validated payment in euro: view only, "Salveaza " only closes.
    QVERIFY(selecteaza(9, QStringLiteral("P8")));
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat. Modificare imposibila!"));
    QCOMPARE((*f.txtXPI)(1)->Valoare(), 100.0);   // 450 at 4.5
    QVERIFY((*f.txtPI)(0)->Locked());
    // A validated payment in lei: its allocations may change.
    QVERIFY(selecteaza(9, QStringLiteral("P4")));
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Acest document este validat. Este posibila doar modificarea repartitiilor!"));
    // For a validated payment in lei the panel still leads to a save, but only the allocations may
    // change; the euro payment above is locked completely.
    QVERIFY(f.doarRepartitii());
    // A stored payment without rows offers one "NEREPARTIZAT" row of its value.
    QVERIFY(selecteaza(9, QStringLiteral("P1")));
    f.ModificaDocumentul();
    QVERIFY(!f.doarVizualizare());
    QCOMPARE((*f.cmbP)(0)->Text(), QStringLiteral("Numerar"));
    puneCasaSiAgentul(f);
    f.cmdPI_Click(0);
    const auto o = FakeFereastraCautare::last()->openings().last();
    QVERIFY(o.alocari);
    // The popup's allocation list is numbered from 1, so the single row is Element(1), not
    // Element(0).
    QCOMPARE(o.alocari->NumarElemente(), 1);
    QCOMPARE(o.alocari->Element(1)->NrDocumentAlocat, QStringLiteral("NEREPARTIZAT"));
    // Nothing of this payment has been allocated, so the one offered row carries its whole value
    // of 100.
    QCOMPARE(o.alocari->Element(1)->SumaAlocata, 100.0);
    // Leaves by Escape, so P1 stays as stored and its lock is given back before the next form is
    // opened.
    FakeFereastraCautare::last()->escape();
    // An instalment forecast shows "Rata"; a row deleted meanwhile says so.
    Pic &g = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P7")));
    g.ModificaDocumentul();
    QCOMPARE((*g.cmbP)(0)->Text(), QStringLiteral("Rata"));
    // 121 is the class of an instalment forecast, the one forecastTransfer expects to be refused.
    QCOMPARE(aMdiAlba::instance().IaECPI(), qint16(121));
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    // The rename comes after the selection on purpose: the list still shows P6 while the table no
    // longer has that key, which is what a deletion from another computer looks like. Renaming
    // instead of deleting lets the row be put back below.
    executa(QStringLiteral("UPDATE CapPlati SET Document = 'P6X' WHERE Document = 'P6'"));
    g.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document a fost sters!!"));
    executa(QStringLiteral("UPDATE CapPlati SET Document = 'P6' WHERE Document = 'P6X'"));
}

// "Introduce Nou" in supplier corrections opens the corrections editor over the disabled main
// window; its closing enables it again and drops the list.
// A validated payment opens with the focus on its date, not left in the list behind the panel;
// from there Enter leads through the locked fields to "Salveaza ", and Tab on to "Renunta".
void TestPicDocumente::validatedDocumentKeysReachTheButtons()
{
    Pic &f = deschide(2);
    filtreaza(QString(), 0);
    QVERIFY(selecteaza(9, QStringLiteral("P8")));
    // The focus is put in the list first; otherwise the later check could pass without
    // ModificaDocumentul having moved it.
    f.Grid->SetFocus();
    f.ModificaDocumentul();
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat. Modificare imposibila!"));
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.dtaP)(0)));
    const QDate data = (*f.dtaP)(0)->Value().date();
    QTest::keyClick((*f.dtaP)(0), Qt::Key_Up);   // locked: the date stays
    QCOMPARE((*f.dtaP)(0)->Value().date(), data);
    // Scripted before the walk, since the question about the rate may come up between two key
    // presses and the loop has no place to answer it.
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Valoarea cursului este cu 10% mai mare"));
    // The limit of 20 steps turns a broken focus order into a failed comparison below instead of
    // an endless loop.
    for (int pas = 0; pas < 20 && f.ActiveControl() != (*f.cmdPI)(0); ++pas)
        QTest::keyClick(f.ActiveControl(), Qt::Key_Return);
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.cmdPI)(0)));
    QTest::keyClick(f.ActiveControl(), Qt::Key_Tab);
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.cmdPI)(1)));
    // Enter on button 1 presses it, so the validated document is left without a save and the panel
    // closes.
    QTest::keyClick(f.ActiveControl(), Qt::Key_Return);
    QVERIFY(!f.frmPI->isVisibleTo(f.host()));
}

void TestPicDocumente::correctionEditorOpensAndClosing_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<QString>("familie");
    // The third column is the name of the validation column in Societati for that side: supplier
    // corrections close with Plati, client corrections with Incasari.
    QTest::newRow("suppliers") << 5 << "F1" << "Plati";
    QTest::newRow("clients") << 6 << "C1" << "Incasari";
}

void TestPicDocumente::correctionEditorOpensAndClosing()
{
    QFETCH(int, mod);
    QFETCH(QString, tert);
    QFETCH(QString, familie);
    Pic &f = deschide(mod);
    f.cmdAction_Click(0);
    shell::EditorAjustari *editor = nullptr;
    // The editor is a window of its own and cmdAction_Click returns no handle to it, so it is
    // looked up among the top-level widgets. The visibility test skips an editor that an earlier
    // row closed but that still exists.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<shell::EditorAjustari *>(w); e && e->isVisible())
            editor = e;
    QVERIFY(editor);
    // The editor numbers the sides 1 for suppliers and 2 for clients, whatever the treasury mode;
    // the other-payments editor follows the same scheme for modes 7 and 8.
    QCOMPARE(editor->tip(), quint8(mod == 5 ? 1 : 2));
    QVERIFY(!aMdiAlba::instance().Enabled());
    // A correction closes with its side's payments or receipts: nothing is written on the last
    // validation day of that side, the day after is; the other side's closing does not count.
    executa(QStringLiteral("INSERT INTO Magazine (Magazin, [Denumire Magazin]) VALUES ('C1', 'Client Unu')"
                           " ON CONFLICT DO NOTHING"));
    executa(QStringLiteral("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor]) VALUES ('F1', 'Furnizor Unu')"
                           " ON CONFLICT DO NOTHING"));
    {
        // The inner block ends the query and then the catalogue handle before the editor saves, so
        // neither is still open when the save reads the date.
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        // A column name cannot be a bound value, so it is placed into the text from the test's own
        // rows; the company's ID is bound. Only this side's column is set, which shows that the
        // refusal comes from it.
        q.prepare(QStringLiteral("UPDATE Societati SET %1 = '2009-03-15' WHERE ID = ?").arg(familie));
        q.addBindValue(client_->server().IdSocietate);
        QVERIFY(q.exec());
    }
    // The validation day itself is closed: with 15 March set, a correction of the 15th is refused
    // and one of the 16th is written.
    QVERIFY(!editor->Salveaza(tert, QDate(2009, 3, 15), true, 10));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 0);
    QVERIFY2(editor->Salveaza(tert, QDate(2009, 3, 16), true, 10), qPrintable(editor->mesaj()));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 1);
    // A null value removes the validation day, so the closed period does not reach the next row or
    // case.
    puneValidarea(QVariant());
    executa(QStringLiteral("DELETE FROM LiniiCorectii"));
    // Closing the editor, not saving in it, is what enables the main window and drops the list;
    // until here the window stays disabled.
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.gridVizibil());
}

void TestPicDocumente::otherPaymentsEditorOpens_data()
{
    QTest::addColumn<int>("mod");
    QTest::newRow("payments") << 7;
    QTest::newRow("receipts") << 8;
}

void TestPicDocumente::otherPaymentsEditorOpens()
{
    QFETCH(int, mod);
    // Returns the visible editor or null, so the case can tell "not opened" from "opened with the
    // wrong type".
    const auto deschis = [] {
        shell::EditorDecontariDiverse *editor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<shell::EditorDecontariDiverse *>(w); e && e->isVisible())
                editor = e;
        return editor;
    };
    Pic &f = deschide(mod);
    f.cmdAction_Click(0);
    auto *editor = deschis();
    QVERIFY(editor);
    QCOMPARE(editor->tip(), quint8(mod == 7 ? 1 : 2));
    // An empty key marks a new document; opening a selected row hands over its key instead, as
    // otherPaymentsViewOpensTheRow checks.
    QVERIFY(editor->cheie().isEmpty());
    QVERIFY(!aMdiAlba::instance().Enabled());
    // They close with the company's payments and receipts: nothing is written on the last
    // validation day, the day after is.
    puneValidarea(QStringLiteral("2009-03-15"));
    // The cash desk with code 91 is the one the document names in d.banca below.
    executa(QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES (91, 'Casa 91')"
                           " ON CONFLICT DO NOTHING"));
    // The account it is booked against, from the chart.
    executa(QStringLiteral("INSERT INTO zContaGrupa (Grupa, Denumire) VALUES ('6', 'Cheltuieli') ON CONFLICT DO NOTHING"));
    // The chart is filled from the top down, because each row names its parent: account 628
    // belongs to subgroup 62, which belongs to group 6.
    executa(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa, Denumire) VALUES ('62', '6', 'Servicii')"
                           " ON CONFLICT DO NOTHING"));
    executa(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('628', 'Alte servicii', '62')"
                           " ON CONFLICT DO NOTHING"));
    shell::EditorDecontariDiverse::Document d;
    d.cont = QStringLiteral("628");
    d.documentTert = QStringLiteral("DT1");
    d.data = QDate(2009, 3, 15);
    d.valoare = 10;
    d.banca = 91;
    QVERIFY(!editor->Salveaza(d));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM CapApi")), 0);
    // Only the date changes between the two attempts, so the refusal can have no other cause than
    // the closed day.
    d.data = QDate(2009, 3, 16);
    QVERIFY2(editor->Salveaza(d), qPrintable(editor->mesaj()));
    puneValidarea(QVariant());
    executa(QStringLiteral("DELETE FROM CapApi"));
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.gridVizibil());
}

// "  Vizualizeaza" in modes 7 and 8 hands the editor the selected row's key (the list's 11th
// column), view-only when the row is validated.
void TestPicDocumente::otherPaymentsViewOpensTheRow_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<bool>("validat");
    QTest::newRow("payment") << 7 << "API 11" << false;
    QTest::newRow("validated payment") << 7 << "API 12" << true;
    QTest::newRow("receipt") << 8 << "API 13" << false;
}

void TestPicDocumente::otherPaymentsViewOpensTheRow()
{
    QFETCH(int, mod);
    QFETCH(QString, cheie);
    QFETCH(bool, validat);
    const QString api = QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, Tert, Valoare, DinCAreTVA,"
                                       " ContOp, Validat) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)");
    // All three documents are inserted for each row of the case, so the right one has to be found
    // among others. Classes 101 and 102 are payments, listed in mode 7, and 111 is a receipt,
    // listed in mode 8.
    executa(api, {QStringLiteral("API 11"), QStringLiteral("DT11"), QStringLiteral("2009-03-02"), 102,
                  QStringLiteral("Tert A"), 50, QStringLiteral("628"), 0});
    executa(api, {QStringLiteral("API 12"), QStringLiteral("DT12"), QStringLiteral("2009-03-03"), 101,
                  QStringLiteral("Tert B"), 60, QStringLiteral("627"), 1});
    executa(api, {QStringLiteral("API 13"), QStringLiteral("DT13"), QStringLiteral("2009-03-04"), 111,
                  QStringLiteral("Tert C"), 70, QStringLiteral("758"), 0});
    Pic &f = deschide(mod);
    filtreaza();
    QVERIFY(selecteaza(11, cheie));
    f.cmdAction_Click(1);
    shell::EditorDecontariDiverse *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<shell::EditorDecontariDiverse *>(w); e && e->isVisible())
            editor = e;
    QVERIFY(editor);
    QCOMPARE(editor->cheie(), cheie);
    // The partner's number is derived from the key: "API 11" without its first four characters is
    // "11", which gives "DT11". This shows that the editor loaded the row and did not merely
    // receive its key.
    QCOMPARE(editor->txtDocumentTert->text(), QStringLiteral("DT") + cheie.mid(4));
    QCOMPARE(editor->doarCitire(), validat);
    if (validat)
        QCOMPARE(client_->mesaj().last().text, QStringLiteral("Acest document este validat.Modificare imposibila!"));
    QVERIFY(!aMdiAlba::instance().Enabled());
    editor->Iesire_();
    QVERIFY(aMdiAlba::instance().Enabled());
    // API 12 is validated, and the treasury guards validated records: the allocations of a
    // validated payment, for one, cannot be deleted. The mark is therefore cleared before the rows
    // are removed.
    executa(QStringLiteral("UPDATE CapApi SET Validat = 0"));
    executa(QStringLiteral("DELETE FROM CapApi"));
}

// The family combo's journals leave the treasury for the journal browser, by name, in the
// journal's mode.
void TestPicDocumente::journalFamiliesOpenTheJournalBrowser_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<int>("tipJurnal");
    // The journal's number does not follow the order of the combo's texts: JV is 2, JC is 1 and OD
    // is 3.
    QTest::newRow("JV") << "JV" << 2;
    QTest::newRow("JC") << "JC" << 1;
    QTest::newRow("OD") << "OD" << 3;
}

void TestPicDocumente::journalFamiliesOpenTheJournalBrowser()
{
    QFETCH(QString, familie);
    QFETCH(int, tipJurnal);
    // Static, so the form is made and registered once and serves all three rows. It also lets the
    // lambda below use the pointer without capturing it.
    static JurnalDeTest *jurnal = nullptr;
    if (!jurnal) {
        jurnal = new JurnalDeTest;
        shell::inregistreazaEcran(QStringLiteral("zInregistrari"), [] () -> platform::forms::Forma & { return *jurnal; });
    }
    Pic &f = deschide(2);
    (*f.cmb)(4)->setText(familie);
    // Choosing a journal unloads the treasury form as well as loading the browser. The reference f
    // can still be asked, since unloading does not destroy the form.
    QVERIFY(!f.isLoaded());
    QVERIFY(jurnal->isLoaded());
    QCOMPARE(jurnal->TipGrid, tipJurnal);
    // Unloaded so that the next row's isLoaded() check shows a fresh opening and not this one.
    jurnal->Unload();
}

void TestPicDocumente::correctionDeletionRefusals_data()
{
    QTest::addColumn<QString>("caz");
    QTest::addColumn<QString>("text");
    QTest::newRow("in use") << "lock" << "Momentan acest document nu poate fi modificat ! Reveniti mai tarziu!";
    QTest::newRow("allocated") << "alocat" << "Acest document nu se poate sterge deoarece are incasari/plati/retururi repartizate !";
}

void TestPicDocumente::correctionDeletionRefusals()
{
    QFETCH(QString, caz);
    QFETCH(QString, text);
    executa(QStringLiteral("INSERT INTO LiniiCorectii (Document, Data, EC, [Cod Tert], DenumireTert, Valoare)"
                           " VALUES ('COR 1', '2009-03-02', 202, 'F1', 'Furn', 5)"));
    // A lock counts only while its computer is alive, so the lock row needs a fresh heartbeat in
    // Crashed, written in UTC. Without it the lock would be taken for a dead computer's and the
    // correction would be deleted.
    if (caz == QLatin1String("lock")) {
        // PC2 has it open and is alive.
        executa(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('COR 1', 'PC2')"));
        executa(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"),
                {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    } else
        executa(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, NrDocumentPlatit, Suma, TipV)"
                               " VALUES ('F1', 'COR 1', 'FA1', 5, 'ROL')"));
    Pic &f = deschide(5);
    filtreaza();
    // Corrections show their document in column 2 of the list, while payments have their key in
    // column 9 and other payments in column 11.
    QVERIFY(selecteaza(2, QStringLiteral("COR 1")));
    // The user agrees to the deletion, so what stops it is the check made afterwards, and its
    // refusal is the last message.
    client_->mesaj().script(CutieMesaj::Da, QStringLiteral("Doriti sa stergeti"));
    f.cmdAction_Click(2);
    QCOMPARE(client_->mesaj().last().text, text);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Document Introdus"));
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM LiniiCorectii")), 1);
    // A refused deletion must leave the form usable, with its action buttons enabled again.
    QVERIFY((*f.cmdAction)(0)->isEnabled());
    executa(QStringLiteral("DELETE FROM LiniiCorectii"));
    executa(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = 'COR 1'"));
}

// The validation day is refused, the next accepted after the question; 106 becomes 101.
void TestPicDocumente::forecastTransfer()
{
    puneValidarea(QStringLiteral("2009-03-15"));
    Pic &f = deschide(1);
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P6")));
    f.cmdAction_Click(3);
    QVERIFY(f.fraData->isVisibleTo(f.host()));
    // The first attempt uses the validation day itself. Its refusal keeps the date panel open, so
    // the second attempt only changes the date and presses the same button.
    f.dtaTrans->setValue(QDate(2009, 3, 15));
    f.cmdT_Click(0);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("DATA GRESITA"));
    QVERIFY(f.fraData->isVisibleTo(f.host()));
    f.dtaTrans->setValue(QDate(2009, 3, 16));
    client_->mesaj().script(CutieMesaj::Da);
    f.cmdT_Click(0);
    // The question shows the day as dd-MM-yyyy, while the table read below keeps it as yyyy-MM-dd.
    QCOMPARE(client_->mesaj().last().text,
             QStringLiteral("Doriti  transformarea previziunii  \r\n La data de : 16-03-2009?"));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Transferari "));
    // The class goes from 106 to 101 and the document's date moves to the 16th, but DataPreviziune
    // keeps 3 March, so the day first planned is not lost.
    auto rs = client_->legatura().Execute(QStringLiteral("SELECT EC, DataDoc, DataPreviziune FROM CapPlati WHERE Document = 'P6'"));
    QCOMPARE(rs->Fields(0).Value().toInt(), 101);
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("2009-03-16"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2009-03-03"));
    QVERIFY(!f.fraData->isVisibleTo(f.host()));
    QVERIFY(!f.gridVizibil());
    QCOMPARE(numara(QStringLiteral("SELECT COUNT(*) FROM Lockup")), 0);
    // P6 is made a forecast of 3 March again, as the list and the other cases expect it.
    executa(QStringLiteral("UPDATE CapPlati SET EC = 106, DataDoc = '2009-03-03' WHERE Document = 'P6'"));
    // An instalment forecast is refused.
    filtreaza();
    QVERIFY(selecteaza(9, QStringLiteral("P7")));
    f.cmdAction_Click(3);
    // 20 March is an open day, so this refusal comes from the forecast's type and not from its
    // date.
    f.dtaTrans->setValue(QDate(2009, 3, 20));
    client_->mesaj().script(CutieMesaj::Da);
    f.cmdT_Click(0);
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Previziunile de tip RATE nu se pot transfera !"));
    // numara returns the first value of the query as a number, so here it reads the class itself:
    // still 121, unchanged by the refused transfer.
    QCOMPARE(numara(QStringLiteral("SELECT EC FROM CapPlati WHERE Document = 'P7'")), 121);
}

// The cases need a QApplication for their widgets and focus, which QTEST_MAIN creates. The moc
// output is included below because the Q_OBJECT classes are defined in this source and not in a
// header.
QTEST_MAIN(TestPicDocumente)
#include "tst_pic_documente.moc"
