// The currency editor's save: the status and receipt note, lines with no quantity, the customs
// boxes, the attached expense invoices, the commands, the returns, and the load of a stored document.
#include "currencydocstestsupport.h"

using namespace currencytest;
using platform::linegrids::ColectieRanduri;

// Drives the editor form directly, by setting its controls and calling its key and command
// handlers, and then checks the tables, the messages and the form's state. FixturaValuta supplies
// m, the message box that answers questions with a set default, and tiparite, where print requests
// are collected.
class TestFurnizoriEFacturiSalvare : public QObject, private FixturaValuta {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    // Qt Test pairs each slot ending in _data with the slot of the same name and runs the case
    // once for each row.
    void salvare_data();
    void salvare();
    void salvareNeatinsaSiVizualizare();
    void liniiFaraCantitate_data();
    void liniiFaraCantitate();
    void caseteLaLungimeaColoanei_data();
    void caseteLaLungimeaColoanei();
    void cursCuVirgula();
    void salvareSiIncarcare();
    void nir_data();
    void nir();
    void facturiCheltuieliAtasate();
    void facturaExternaAlesaDinLista_data();
    void facturaExternaAlesaDinLista();
    void comenzi();
    void returFaraAlocare();
    void returCuAlocareNecitita();
    void incarcare_data();
    void incarcare();
    void resetareCaProaspat_data();
    void resetareCaProaspat();
    void stoculDocumentelorFurnizor_data();
    void stoculDocumentelorFurnizor();
};

// ---- save ------------------------------------------------------------------------------------

void TestFurnizoriEFacturiSalvare::salvare_data()
{
    // raspuns is the answer given to the receipt note question, 6 for yes and 7 for no. The
    // remaining columns are what must be found after the save: the status, whether the expense
    // invoice number is kept, and whether a note exists.
    QTest::addColumn<QStringList>("produse");
    QTest::addColumn<int>("raspuns");
    QTest::addColumn<QString>("stare");
    QTest::addColumn<bool>("atasariPastrate");
    QTest::addColumn<bool>("nir");
    // The status depends on the kinds of products and on the answer: services alone give 'S',
    // goods without a note 'N', goods with a note 'T', and a document with only kind 2 gives 'F'.
    QTest::newRow("services only") << QStringList{"S5"} << 0 << "S" << false << false;
    QTest::newRow("goods, no note") << QStringList{"S5", "V1"} << 7 << "N" << true << false;
    // The typed number was never picked: the note takes no expense invoice and it is detached.
    QTest::newRow("goods, note") << QStringList{"S5", "V1"} << 6 << "T" << false << true;
    QTest::newRow("only kind 2") << QStringList{"N2"} << 0 << "F" << false << false;
}

void TestFurnizoriEFacturiSalvare::salvare()
{
    QFETCH(QStringList, produse);
    QFETCH(int, raspuns);
    QFETCH(QString, stare);
    QFETCH(bool, atasariPastrate);
    QFETCH(bool, nir);
    // The function runs once for each row, so a static counter gives each run a document number of
    // its own.
    static int n = 0;
    const QString cheie = QStringLiteral("IMP S%1").arg(++n);
    FurnizoriEFacturi &f = m->document(63, cheie);
    QVERIFY(f.DocumentPornit());
    for (const QString &p : produse) {
        // The line's kind is read from the product tables and not written in the row, so the grid
        // and the database agree on what is a service and what is goods.
        const int fel = m->valoare(QStringLiteral("SELECT t.Fel FROM CoduriProdus p JOIN TipuriProduse t"
                                                  " ON t.[Tip Produs] = p.[Tip Produs] WHERE p.[Cod Produs] = ?"),
                                   {p})
                            .toInt();
        f.LiniiFacturi->PuneLinie(p, p, 2, 10, 0, 0, 19, quint8(fel), false);
    }
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    (*f.txt)(2)->setText(QStringLiteral("Ion O'Neil"));
    (*f.txt)(9)->setText(QStringLiteral("FS 1"));
    m->mesaj().setDefaultAnswer(raspuns);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             stare);
    const QString dateFactura =
        m->valoare(QStringLiteral("SELECT DateFactura FROM CapDocIntE WHERE Document = ?"), {cheie}).toString();
    // The apostrophe must pass through the save unharmed. The text boxes are stored together in
    // DateFactura, separated by colons, with txt(2) first.
    QVERIFY(dateFactura.startsWith(QStringLiteral("Ion O'Neil:")));
    QCOMPARE(dateFactura.contains(QStringLiteral("FS 1")), atasariPastrate);
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toInt(),
             nir ? 1 : 0);
    // The invoice keeps its service lines even when a note is made from its goods; only the note
    // leaves them out.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(),
             int(produse.size()));
    // Values are stored in lei. Each line is 2 x 10 = 20 in the currency, 80 at the rate of 4, so
    // the rows with two products expect 160.
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM CapDocIntE WHERE Document = ?"), {cheie}).toDouble(),
             4.0 * 20 * produse.size());
    // After a save with a note, the note's form is open and the session has moved to class 64,
    // while EcV keeps 63, the class of the invoice it came from.
    if (nir) {
        NIR &note = platform::forms::instance<NIR>();
        QVERIFY(note.isLoaded());
        QCOMPARE(int(ModulSubrutine::Context().EcCurent), 64);
        QCOMPARE(note.lblTipDoc->Caption(), QStringLiteral("Factura Externa Nr:"));
        QCOMPARE(int(note.EcV), 63);
    }
}

// Checks the two cases in which a save reports success without writing: lines that were not
// touched, and a document opened only for viewing.
void TestFurnizoriEFacturiSalvare::salvareNeatinsaSiVizualizare()
{
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("NEATINS 1"));
    QVERIFY(f.DocumentPornit());
    // The stored value is changed behind the editor's back. If the save wrote the header it would
    // replace 77, so finding 77 afterwards proves that nothing was written.
    m->executa(QStringLiteral("UPDATE CapDocIntE SET [Valoare Neta] = 77 WHERE Document = 'NEATINS 1'"));
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Valoare Neta] FROM CapDocIntE WHERE Document = 'NEATINS 1'")).toDouble(),
             77.0);
    // The main window must be usable again after a save, including one that had nothing to do.
    QVERIFY(aMdiAlba::instance().Enabled());
    // Only shown: nothing written whatever the lines say.
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->setVizualizeaza(true);
    QVERIFY(f.SalveazaTOT());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = 'NEATINS 1'")).toInt(), 0);
}

// A quantity of 0 is a quantity like any other: picked products and none with a quantity are
// saved as entered, without a word (a number that cannot be read is refused by its cell as it is
// typed). A return of such a line, its net value 0, is saved by "Salveaza document" at once with
// one "NEREPARTIZAT" allocation of 0, no popup, and the editor closes.
void TestFurnizoriEFacturiSalvare::liniiFaraCantitate_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QList<double>>("cantitati");
    // The number of lines equals the number of quantities listed. Class 88 is the return, which
    // takes the other path through the case below.
    QTest::newRow("supplier pick alone") << 87 << QList<double>{0};
    QTest::newRow("none with quantity") << 63 << QList<double>{0, 0};
    QTest::newRow("one with quantity") << 87 << QList<double>{0, 2};
    QTest::newRow("supplier return of nothing") << 88 << QList<double>{0};
}

void TestFurnizoriEFacturiSalvare::liniiFaraCantitate()
{
    QFETCH(int, clasa);
    QFETCH(QList<double>, cantitati);
    static int n = 0;
    FurnizoriEFacturi &f = m->document(clasa, QStringLiteral("FARA %1").arg(++n));
    // The number is read back from the session, so the queries below use the one the document was
    // really started under.
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    for (double c : cantitati)
        f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), c, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    m->mesaj().clear();
    // The popup counter is not reset here, so the check compares it with its value before the
    // save.
    const int popupuri = FakeFereastraCautare::created();
    // The return goes through the save command, because the allocation row and the closing of the
    // editor belong to that path. The other classes call SalveazaTOT directly, which leaves the
    // editor open.
    if (clasa == 88) {
        f.cmd_Click(1);
        QVERIFY(!f.isLoaded());
        QCOMPARE(FakeFereastraCautare::created(), popupuri);
        QCOMPARE(m->valoare(QStringLiteral("SELECT NrDocumentPlatit FROM PlatiDefalcate WHERE NrDocumentPlata = ?"), {cheie})
                     .toString(),
                 QStringLiteral("NEREPARTIZAT"));
        QCOMPARE(m->valoare(QStringLiteral("SELECT Suma FROM PlatiDefalcate WHERE NrDocumentPlata = ?"), {cheie}).toDouble(),
                 0.0);
        // Closing after the save must also give up the lock on the document.
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 0);
    } else {
        QVERIFY(f.SalveazaTOT());
    }
    // Other messages are allowed, such as the question about the note; only one that speaks of the
    // quantity fails the case. The list is tested first because it may be empty.
    QVERIFY2(m->mesaj().calls().isEmpty() || !m->ultimulMesaj().contains(QStringLiteral("cantitate")),
             qPrintable(m->ultimulMesaj()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(),
             int(cantitati.size()));
    QVERIFY(aMdiAlba::instance().Enabled());
}

// The header boxes of both trade editors take no more than the columns (and the numbering's
// parameters) they go to, so an over-long text is refused as typed.
void TestFurnizoriEFacturiSalvare::caseteLaLungimeaColoanei_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<int>("lungime");
    // The limits differ between the editors: txtDocument takes 48 characters in class 9 but 50 in
    // class 87, so each row names its class as well as its box.
    const struct { int clasa; const char *caseta; int lungime; } randuri[] = {
        {9, "txtTert", 12}, {9, "txtAgent", 50}, {9, "txtDocument", 48}, {9, "txt(9)", 50},
        {59, "txtSerie", 48},
        {87, "txtTert", 12}, {87, "txtAgent", 50}, {87, "txtDocument", 50}, {87, "txt(9)", 50}, {87, "txt(10)", 50},
        {87, "txtCod", 50},
    };
    for (const auto &r : randuri)
        QTest::addRow("%d %s", r.clasa, r.caseta) << r.clasa << QString::fromLatin1(r.caseta) << r.lungime;
}

void TestFurnizoriEFacturiSalvare::caseteLaLungimeaColoanei()
{
    QFETCH(int, clasa);
    QFETCH(QString, caseta);
    QFETCH(int, lungime);
    // The lambda is generic because the two editors are different types with boxes of the same
    // names. The return type is written out because the branches, with nullptr among them, would
    // not deduce to a single type.
    const auto alege = [&](auto &f) -> platform::controls::TextBox * {
        if (caseta == QLatin1String("txtTert"))
            return f.txtTert;
        if (caseta == QLatin1String("txtAgent"))
            return f.txtAgent;
        if (caseta == QLatin1String("txtDocument"))
            return f.txtDocument;
        // For "txt(10)", mid(4) leaves "10)" and chopped(1) leaves "10", which is the index in the
        // control array.
        if (caseta.startsWith(QLatin1String("txt(")))
            return (*f.txt)(caseta.mid(4).chopped(1).toInt());
        return nullptr;
    };
    platform::controls::TextBox *t = nullptr;
    Facturi &lei = platform::forms::instance<Facturi>();
    // A failed check returns from the function at once, so the lei editor is unloaded by a guard
    // and not by a last line that might be skipped.
    const auto inchide = qScopeGuard([&] {
        if (lei.isLoaded())
            lei.Unload();
    });
    // Currency classes open the currency editor through the fixture. The others need the session
    // set up by hand, with the class in place before the lei editor loads.
    if (currencydocs::clasaValuta(clasa)) {
        FurnizoriEFacturi &f = m->deschide(clasa);
        t = caseta == QLatin1String("txtCod") ? f.txtCod.data() : alege(f);
    } else {
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = quint8(clasa);
        lei.Lp = QStringLiteral("LP");
        lei.Load();
        t = caseta == QLatin1String("txtSerie") ? lei.txtSerie.data() : alege(lei);
    }
    // A box name that the lambda does not know gives a null pointer, and this stops the case
    // before it is used.
    QVERIFY(t);
    // Ten characters too many are sent as key presses. For a limit of 12, 22 letters are typed and
    // exactly 12 must remain.
    QTest::keyClicks(t, QString(lungime + 10, QLatin1Char('A')));
    QCOMPARE(t->text(), QString(lungime, QLatin1Char('A')));
}

// Romanian writes decimals with a comma. A rate or price put into a statement as locale text would
// read 4,1234 and be rejected or cut, so the save runs under that locale with a rate that has
// decimals.
void TestFurnizoriEFacturiSalvare::cursCuVirgula()
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale inainte;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("VIRGULA 1"), 4.1234);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 10, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    const bool salvat = f.SalveazaTOT();
    // The locale is restored before the first check, since a failed QVERIFY leaves the function
    // and would pass the Romanian locale on to the cases after it.
    QLocale::setDefault(inainte);
    QVERIFY(salvat);
    QCOMPARE(m->valoare(QStringLiteral("SELECT [Curs Valutar] FROM CapDocIntE WHERE Document = 'VIRGULA 1'")).toDouble(),
             4.1234);
    // The price goes to the table in lei: 10 x 4.1234 = 41.234.
    QCOMPARE(m->valoare(QStringLiteral("SELECT Pret FROM [Linii DocIntE] WHERE Document = 'VIRGULA 1'")).toDouble(),
             41.234);
}

// Save, load, save again, load: lines and text lines in order, centre rows once, the transport
// text, values back in the currency, VAT in lei.
void TestFurnizoriEFacturiSalvare::salvareSiIncarcare()
{
    m->executa(QStringLiteral("INSERT INTO [Categorie Furnizor] ([Categorie Furnizor], Cont) VALUES ('CF', '401')"
                              " ON CONFLICT DO NOTHING"));
    // With no WHERE, the update puts each supplier into category CF, so F1 is tied to the account
    // inserted above.
    m->executa(QStringLiteral("UPDATE Furnizori SET [Categorie Furnizor] = 'CF'"));
    FurnizoriEFacturi &f = m->document(87, QStringLiteral("DUS 1"), 5);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 0, 19, 3, false);
    // A text line is entered with its text as the first argument and ";" as the second, with all
    // amounts 0. The quotes inside check that the text is stored and read back unchanged.
    f.LiniiFacturi->PuneLinie(QStringLiteral("livrare 'partiala'"), QStringLiteral(";"), 0, 0, 0, 0, 0, 0, true);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 30, 0, 0, 19, 5, true);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    f.liniiCentre().Adauga(1, QString(), QStringLiteral("CC1"), QStringLiteral("X1"), 1, 20, 0, 0, 1, 1, QString());
    (*f.txt)(2)->setText(QStringLiteral("Ion"));
    (*f.txt)(7)->setText(QStringLiteral("B 12 ABC"));
    // The net total is 2 x 10 + 1 x 30 = 50 in the currency; the text line adds nothing.
    f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
    bool r = false;
    // The handler refuses by setting its argument to true, so false means the lines were accepted.
    // It also works out the VAT in lei: 50 x 5 x 0.19 = 47.5.
    f.SfarsitLinii(r);
    QVERIFY(!r);
    QCOMPARE(f.txtXtva->Valoare(), 5 * 0.19 * 50);
    QVERIFY(f.SalveazaTOT());
    // The first pass reads what the first save wrote. The second reads what the save at the end of
    // the first pass wrote, so a loss or doubling caused by saving a loaded document shows up
    // there.
    for (int trecere = 0; trecere < 2; ++trecere) {
        // The document is released and the editor unloaded before each load, so the values checked
        // come from the database and not from controls still filled.
        ModulSubrutine::ElibereazaDocument();
        f.Unload();
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = QStringLiteral("DUS 1");
        c.DepozitCurent = 1;
        c.EcCurent = 87;
        // Operation 10 opens a document that is already stored, and 0 means it was obtained. The
        // number, depot and class must be in the session before the call.
        QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
                 0);
        f.Load();
        f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
        QVERIFY(f.isLoaded());
        QVERIFY(!f.LiniiFacturi->vizualizeaza());
        const auto L = f.LiniiFacturi->LiniiDocument();
        QCOMPARE(L->NumarElemente(), 3);
        QCOMPARE(L->Element(1)->CodProdus(), QStringLiteral("P1"));
        // The stored price is 50 lei; loading divides it by the rate of 5 and gives back 10. If
        // the division were missed, each pass would multiply the price again.
        QCOMPARE(L->Element(1)->Pret(), 10.0);
        QCOMPARE(L->Element(2)->Text(), QStringLiteral("livrare 'partiala'"));
        QCOMPARE(L->Element(3)->CodProdus(), QStringLiteral("S5"));
        QCOMPARE(f.txtVAlNet->Valoare(), 50.0);
        QCOMPARE(f.txtX->Valoare(), 5.0);
        QCOMPARE(f.txtXtva->Valoare(), 5 * 0.19 * 50);
        QCOMPARE(f.cmbValuta->Text(), QStringLiteral("EUR"));
        QCOMPARE((*f.txt)(2)->Text(), QStringLiteral("Ion"));
        QCOMPARE((*f.txt)(7)->Text(), QStringLiteral("B 12 ABC"));
        QCOMPARE(f.liniiCentre().NumarElemente(), 1);
        QCOMPARE(f.liniiCentre().Element(1)->Pret(), 20.0);
        QCOMPARE(f.liniiCentre().Element(1)->DenumireProdus(), QStringLiteral("X1"));
        // A second save of the stored document rewrites, never doubles.
        L->setModificat(true);
        QVERIFY(f.SalveazaTOT());
        // The count of 2 must be the same after each pass, which shows that the rows of the
        // earlier save are replaced and not added to.
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM YCR WHERE Document = 'DUS 1'")).toInt(), 2);
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii_Text] WHERE Document = 'DUS 1'")).toInt(), 1);
        // The centre row is worth 20 in the currency, stored as 20 x 5 = 100 lei.
        QCOMPARE(m->valoare(QStringLiteral("SELECT Valoare FROM YCR WHERE Document = 'DUS 1' AND Tip = 0")).toDouble(),
                 100.0);
    }
}

// ---- receipt note ----------------------------------------------------------------------------

void TestFurnizoriEFacturiSalvare::nir_data()
{
    QTest::addColumn<int>("depozit");
    QTest::addColumn<QStringList>("existente");
    QTest::addColumn<QString>("numar");
    QTest::newRow("first") << 2 << QStringList{} << "NIR 1";
    // Compared as text, "NIR 7" is greater than "NIR 12" and the next number would be 8. Expecting
    // 13 shows that the numeric part is compared as a number.
    QTest::newRow("after 7 and 12") << 1 << QStringList{"NIR 7", "NIR 12"} << "NIR 13";
}

void TestFurnizoriEFacturiSalvare::nir()
{
    QFETCH(int, depozit);
    QFETCH(QStringList, existente);
    QFETCH(QString, numar);
    // Notes left by other cases would shift the numbering, so the table is emptied before the
    // row's own notes are inserted.
    m->executa(QStringLiteral("DELETE FROM [Cap INTRARI]"));
    int k = 0;
    for (const QString &e : existente)
        m->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC,"
                                  " [Data Documentului], Depozit, [Data Intrare Gestiune]) VALUES ('F', ?, ?, 64,"
                                  " '2009-03-01', ?, '2009-03-01')"),
                   {QStringLiteral("SURSA %1").arg(++k), e, depozit});
    static int n = 0;
    const QString cheie = QStringLiteral("REC %1").arg(++n);
    FurnizoriEFacturi &f = m->document(87, cheie);
    QVERIFY(f.DocumentPornit());
    ModulSubrutine::Context().DepozitCurent = quint8(depozit);
    // The depot was changed after the start, so the editor has to take over the session again and
    // the stored header is updated below. Otherwise the session, the editor and the table would
    // disagree about which depot numbers the note.
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    m->executa(QStringLiteral("UPDATE CapDocIntE SET Depozit = ? WHERE Document = ?"), {depozit, cheie});
    // The service is put first on purpose: when it is left out of the note, the goods after it
    // must be numbered from 1 again.
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 10, 0, 0, 19, 5, false);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 30, 0, 0, 19, 3, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    m->mesaj().setDefaultAnswer(6);
    QVERIFY2(f.SalveazaTOT(), qPrintable(m->ultimulMesaj()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie}).toString(),
             numar);
    // The rows are joined as "number:product". The expected "1:V1,2:P1" checks in one comparison
    // that S5 is missing, that the order is kept and that the numbering has no gap.
    QStringList liniiScrise;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Crt, [Cod Produs] FROM [Linii Intrari] WHERE IdDocument = ?"
                                                        " ORDER BY Crt"),
                                         {cheie});
         !rs->Eof(); rs->MoveNext())
        liniiScrise << rs->Fields(0).Value().toString() + QLatin1Char(':') + rs->Fields(1).Value().toString();
    QCOMPARE(liniiScrise.join(QLatin1Char(',')), QStringLiteral("1:V1,2:P1"));
    const auto L = f.LiniiFacturi->LiniiDocument();
    // After the save the editor's own collection is also down to the two goods lines.
    QCOMPARE(L->NumarElemente(), 2);
    NIR &note = platform::forms::instance<NIR>();
    QCOMPARE(note.lblNIR->Caption(), numar);
    // The note carries the name of the form that opened it.
    QCOMPARE(note.Tag(), QStringLiteral("FurnizoriEFacturi"));
    // The caller's unload leaves the note in front, with no browser.
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    // Unloading the caller must not take the session back from the note: the current class stays
    // 64.
    QCOMPARE(int(ModulSubrutine::Context().EcCurent), 64);
    QVERIFY(note.isLoaded());
}

// Attached: 100 lei and 50 units at 4.5; the note's expense invoices show 325. A second
// document attaching the same lei invoice after it went into the first note is refused.
void TestFurnizoriEFacturiSalvare::facturiCheltuieliAtasate()
{
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat)"
                              " VALUES ('FS 9', 59, 1, '2009-03-02', 'F1', 'Beta SA', 100, 19, 'S') ON CONFLICT DO NOTHING"));
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar], Transferat)"
                              " VALUES ('FSE 9', 63, 1, '2009-03-02', 'F1', 'Beta SA', 225, 0, 'EUR', 4.5, 'S')"
                              " ON CONFLICT DO NOTHING"));
    // Both rounds attach the same two expense invoices. The first save turns them to 'R', and this
    // is the state the second round runs into.
    for (int runda = 0; runda < 2; ++runda) {
        const QString cheie = QStringLiteral("ATAS %1").arg(runda + 1);
        FurnizoriEFacturi &f = m->document(63, cheie);
        f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
        f.LiniiFacturi->LiniiDocument()->setModificat(true);
        (*f.txt)(9)->setText(QStringLiteral("FS 9"));
        f.ValServ->setValoare(100);
        f.TvaServicii = 19;
        (*f.txt)(9)->setDataChanged(false);
        (*f.txt)(10)->setText(QStringLiteral("FSE 9"));
        // The external invoice is held in its own currency, with its rate in the Tag: 50 x 4.5 =
        // 225 lei. Added to the 100 lei of the internal one, it gives the 325 shown on the note.
        f.lblExtern->setValoare(50);
        f.lblExtern->setTag(QStringLiteral("4.5"));
        (*f.txt)(10)->setDataChanged(false);
        m->mesaj().setDefaultAnswer(6);
        m->mesaj().clear();
        m->mesaj().setDefaultAnswer(6);
        const bool salvat = f.SalveazaTOT();
        if (runda == 0) {
            QVERIFY(salvat);
            QCOMPARE(platform::forms::instance<NIR>().txt->operator()(2)->Valoare(), 325.0);
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS 9'")).toString(),
                     QStringLiteral("R"));
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = 'FSE 9'")).toString(),
                     QStringLiteral("R"));
            // Once the note is made, the locks on both attached invoices must be gone.
            QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document IN ('FS 9', 'FSE 9')")).toInt(), 0);
            // The document is released and both forms are unloaded, so that the second round
            // begins with nothing open.
            ModulSubrutine::ElibereazaDocument();
            f.Unload();
            platform::forms::instance<NIR>().Unload();
        } else {
            // The refused save clears the internal number so that it must be picked again, leaves
            // the header at the 'N' it had since the start, keeps no lock on the invoice and gives
            // the main window back.
            QVERIFY(!salvat);
            QCOMPARE(m->ultimulMesaj(), QStringLiteral("Factura de servicii interne a fost modificata.Reselectati documentul!"));
            QVERIFY((*f.txt)(9)->Text().isEmpty());
            QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
                     QStringLiteral("N"));
            QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS 9'")).toInt(), 0);
            QVERIFY(aMdiAlba::instance().Enabled());
        }
    }
}

// An import expense invoice picked from its list shows its net value in its currency to the
// cent: one whose value in lei does not divide to whole cents at its rate (20.926 EUR at 4.97,
// shown as 20.93) is still the invoice as picked, and the save takes it into the note.
void TestFurnizoriEFacturiSalvare::facturaExternaAlesaDinLista_data()
{
    QTest::addColumn<double>("netaValuta");
    QTest::addColumn<double>("curs");
    QTest::addColumn<QString>("afisat");   // the list's value in the currency, as money text
    // The stored value is 20.926 x 4.97 = 104.00222 lei, while the shown 20.93 x 4.97 gives
    // 104.0221. A strict comparison in lei would take the invoice for a changed one, so the
    // rounding has to be allowed for.
    QTest::newRow("rotunjita in sus") << 20.926 << 4.97 << "20.93";
    QTest::newRow("rotunjita in jos") << 20.924 << 4.97 << "20.92";
    QTest::newRow("la ban") << 50.0 << 4.97 << "50.00";
    // The list shows money as text with a thousands comma, and the pick must still turn 1,234.50
    // into the number 1234.5.
    QTest::newRow("mii") << 1234.5 << 4.97 << "1,234.50";
}

void TestFurnizoriEFacturiSalvare::facturaExternaAlesaDinLista()
{
    QFETCH(double, netaValuta);
    QFETCH(double, curs);
    QFETCH(QString, afisat);
    // The row's tag is part of both document numbers, so the rows do not meet each other's
    // invoices.
    const QString externa = QStringLiteral("FSE %1").arg(QTest::currentDataTag());
    // The net value is stored in lei, as the product of the currency value and the rate, without
    // rounding to cents.
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar], Transferat)"
                              " VALUES (?, 63, 1, '2009-03-02', 'F1', 'Beta SA', ?, 0, 'EUR', ?, 'S')"),
               {externa, netaValuta * curs, curs});
    FurnizoriEFacturi &f = m->document(63, QStringLiteral("EXT %1").arg(QTest::currentDataTag()));
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    (*f.txt)(10)->setText(QStringLiteral("Beta/"));
    // Return on the text "Beta/" opens the search popup. A fake stands in for it, keeping the
    // query and the values it was opened with.
    apasa([&](int &k, int s) { f.txt_KeyDown(10, k, s); }, vbKey::Return);
    FakeFereastraCautare *p = FakeFereastraCautare::last();
    QVERIFY(p);
    QCOMPARE(p->openings().last().numeLista, QStringLiteral("Facturi Cheltuieli Externe"));
    QString aratat;
    // The popup's own query is run again to see what the user would see: column 1 holds the
    // document number and column 3 the formatted value. aratat stays empty if the invoice is not
    // listed, which fails the comparison.
    for (auto rs = m->legatura().Execute(p->openings().last().sql, p->openings().last().valori); !rs->Eof(); rs->MoveNext())
        if (rs->Fields(1).Value().toString() == externa)
            aratat = rs->Fields(3).Value().toString();
    QCOMPARE(aratat, afisat);
    // Picking through the popup and not setting the boxes by hand makes the editor fill lblExtern
    // itself, with the currency as its format.
    QVERIFY(p->pickWhere(QStringLiteral("Document"), externa));
    QCOMPARE(f.lblExtern->Formatare(), QStringLiteral("EUR"));
    // For 20.926 this is round(2092.6) / 100 = 20.93, so the label holds the rounded value and not
    // the stored one.
    QCOMPARE(f.lblExtern->Valoare(), std::round(netaValuta * 100) / 100);
    m->mesaj().clear();
    m->mesaj().setDefaultAnswer(6);
    QVERIFY(f.SalveazaTOT());
    // The status 'R' proves that the invoice was still recognised as the one picked and went into
    // the note.
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {externa}).toString(),
             QStringLiteral("R"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {externa}).toInt(), 0);
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    platform::forms::instance<NIR>().Unload();
}

// ---- commands --------------------------------------------------------------------------------

void TestFurnizoriEFacturiSalvare::comenzi()
{
    // The document is started with an empty number and one is assigned to it, so the number is
    // read from the session afterwards.
    FurnizoriEFacturi &f = m->document(13, QString());
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY(!cheie.isEmpty());
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 10, 0, 0, 19, 5, false);
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    m->mesaj().setDefaultAnswer(6);
    // Command 2 is the preview. The request is recorded as two flags: the first is false for a
    // preview and true for a print, and the second follows the answer to the currency question,
    // here yes.
    f.cmd_Click(2);
    QCOMPARE(tiparite.size(), 1);
    QCOMPARE(tiparite.last(), (QVariantList{false, true}));
    // The print questions stand at 0, 0, the preview's as the print's.
    const auto intrebarea = [this] {
        const auto &a = m->mesaj().last();
        return QStringList{a.text, a.title, QString::number(a.x), QString::number(a.y)};
    };
    QCOMPARE(intrebarea(), (QStringList{"Preturile in valuta?", "Modalitate tiparire", "0", "0"}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("F"));
    // Print and save: the mark is written even when the save then fails.
    const fixtures::RefuzServer refuz = fixtures::refuzPrinTriger(m->legatura().motor(), QStringLiteral("INSERT"),
                                                                  QStringLiteral("[Linii DocIntE]"), QString(),
                                                                  QStringLiteral("disc plin"));
    fixtures::executaToate(m->legatura(), refuz.pune);
    // The answer is now 7, No, so the second flag of the print request must be false.
    m->mesaj().setDefaultAnswer(7);
    m->mesaj().clear();
    f.cmd_Click(0);
    // The trigger is removed before the checks. A failed check would otherwise leave it in the
    // database, and the save at the end of this case needs the table writable.
    fixtures::executaToate(m->legatura(), refuz.scoate);
    QCOMPARE(m->mesaj().calls().first().text, QStringLiteral("Preturi in valuta?"));
    QCOMPARE(m->mesaj().calls().first().x, 0);
    QCOMPARE(tiparite.last(), (QVariantList{true, false}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("D"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(f.isLoaded());
    QVERIFY(aMdiAlba::instance().Enabled());
    // isVisibleTo tells whether the waiting frame would be seen if its host were shown, so the
    // check holds even when the window itself is not on screen.
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    // The editor is still open after the failed save, so the document must stay locked for this
    // computer.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 1);
    // Saved: the export keeps its 'D', the lock goes and the editor closes.
    f.cmd_Click(1);
    QVERIFY(!f.isLoaded());
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("D"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 0);
}

void TestFurnizoriEFacturiSalvare::returFaraAlocare()
{
    // Net 0: saved at once with one unallocated row of 0 at rate 1.
    FurnizoriEFacturi &f = m->document(88, QStringLiteral("RET 0"), 4);
    // One unit at price 0 makes the net value 0, so there is nothing to allocate and the save
    // command does not need the popup.
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 0, 0, 0, 19, 5, false);
    f.cmd_Click(1);
    QVERIFY(!f.isLoaded());
    auto ret0 = m->legatura().Execute(QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF FROM PlatiDefalcate"
                                                     " WHERE NrDocumentPlata = 'RET 0'"));
    QVERIFY(!ret0->Eof());
    QCOMPARE(ret0->Fields(0).Value().toString(), QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(ret0->Fields(1).Value().toDouble(), 0.0);
    // The row is written with rate 1 although the return itself has rate 4.
    QCOMPARE(ret0->Fields(2).Value().toDouble(), 1.0);
    // Without an allocation: the paying side VAT / rate + net, the paid side the same, in currency.
    FurnizoriEFacturi &g = m->document(88, QStringLiteral("RET 1"), 4);
    g.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 100, 0, 0, 19, 5, false);
    g.LiniiFacturi->LiniiDocument()->setModificat(true);
    // The totals are passed in as the grid would report them: 100 net, no taxes, 19 VAT.
    g.TotalLinii(100, 0, 19);
    QVERIFY(g.SalveazaTOT());
    auto rs = m->legatura().Execute(QStringLiteral("SELECT ValIniP, CursP, NrDocumentPlatit, ValIniF, Suma, CursF"
                                                   " FROM PlatiDefalcate WHERE NrDocumentPlata = 'RET 1'"));
    QVERIFY(!rs->Eof());
    // 100 net and 19 VAT make 119 in the currency, found on the paying side, on the paid side and
    // as the allocated sum.
    QCOMPARE(rs->Fields(0).Value().toDouble(), 119.0);
    QCOMPARE(rs->Fields(1).Value().toDouble(), 4.0);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("NEREPARTIZAT"));
    QCOMPARE(rs->Fields(3).Value().toDouble(), 119.0);
    QCOMPARE(rs->Fields(4).Value().toDouble(), 119.0);
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document = 'RET 1'")).toString(),
             QStringLiteral("F"));
    // Allocated: each row keeps the settled document's own rate. The settled invoice is open
    // for the supplier in the return's currency (200 EUR at 4.5), as the popup would list it.
    m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                              " [Valoare Taxe], [Valoare TVA], [Curs Valutar], [Tip Valuta])"
                              " VALUES ('FE-9', 87, 1, '2009-02-01', 'F1', 900, 0, 0, 4.5, 'EUR')"));
    auto lista = std::make_shared<platform::components::ListaAlocari>();
    // 50 of the 200 EUR open on FE-9 are allocated. The number, rate, date and class agree with
    // the invoice inserted above, which was stored as 200 x 4.5 = 900 lei.
    lista->Adauga(1, QStringLiteral("FE-9"), 50, 4.5, 200, QDate(2009, 2, 1), 87, QString());
    g.SetRepart(lista);
    QVERIFY(g.SalveazaTOT());
    // The same return is saved a second time, and its row now names FE-9 where it said
    // NEREPARTIZAT before.
    rs = m->legatura().Execute(QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF, CursP FROM PlatiDefalcate"
                                              " WHERE NrDocumentPlata = 'RET 1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("FE-9"));
    QCOMPARE(rs->Fields(1).Value().toDouble(), 50.0);
    // The two rates must not be mixed: CursF is the 4.5 of the settled invoice and CursP the 4 of
    // the return.
    QCOMPARE(rs->Fields(2).Value().toDouble(), 4.5);
    QCOMPARE(rs->Fields(3).Value().toDouble(), 4.0);
}

// A stored return whose allocation cannot be read: the failure is told, nothing is saved and the
// editor stays open with the main window usable.
void TestFurnizoriEFacturiSalvare::returCuAlocareNecitita()
{
    FurnizoriEFacturi &f = m->document(88, QStringLiteral("RET 2"), 4);
    f.LiniiFacturi->PuneLinie(QStringLiteral("S5"), QStringLiteral("Transport"), 1, 100, 0, 0, 19, 5, false);
    f.TotalLinii(100, 0, 19);
    // The session is marked as changing a stored document and handed to the editor again, which
    // makes the save command read the existing allocation first.
    ModulSubrutine::Context().InModificare = true;
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    {
        // The fault lives only inside this block. The count at the end also reads from
        // PlatiDefalcate and would fail itself if the fault were still active.
        platform::db::FaultInjection defect(m->legatura());
        defect.failWhenContains(QStringLiteral("FROM PlatiDefalcate"), platform::err::TimpExpirat, QStringLiteral("Ocupat"));
        f.cmd_Click(1);
        // Exactly one failure shows that the read was really attempted and that it was not
        // repeated.
        QCOMPARE(defect.failuresRaised(), 1);
    }
    QCOMPARE(m->mesaj().last().text, QStringLiteral("Ocupat"));
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QVERIFY(f.isLoaded());
    QVERIFY(aMdiAlba::instance().isEnabled());
    // No allocation list may remain after the failed read, or a later save could take it for the
    // real one.
    QVERIFY(!f.alocariRetur());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM PlatiDefalcate WHERE NrDocumentPlata = 'RET 2'")).toInt(), 0);
}

// ---- load ------------------------------------------------------------------------------------

void TestFurnizoriEFacturiSalvare::incarcare_data()
{
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<int>("validat");
    QTest::addColumn<QString>("transferat");
    QTest::addColumn<bool>("linii");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("incarcat");
    QTest::addColumn<bool>("blocat");
    const QString nu = QStringLiteral("Acest Document nu poate fi modificat !");
    // validat is written to the header, and -1 means that no header is inserted at all. transferat
    // is the stored status, linii tells whether the document has a line, and the last three
    // columns are the expected message, whether the editor stays open and whether the lock is
    // kept.
    QTest::newRow("validated") << "INC V" << 1 << "N" << true << nu << true << false;
    QTest::newRow("T") << "INC T" << 0 << "T" << true << nu << true << false;
    QTest::newRow("R") << "INC R" << 0 << "R" << true << nu << true << false;
    // These four statuses can still be edited when the document is not validated: no message is
    // shown and the lock is kept.
    for (const char *t : {"S", "N", "F", "D"})
        QTest::addRow("%s editable", t) << QStringLiteral("INC %1").arg(QLatin1String(t)) << 0 << QString::fromLatin1(t)
                                        << true << "" << true << true;
    QTest::newRow("no header") << "INC NONE" << -1 << "" << false << "Acest document a fost sters!!" << false << false;
    QTest::newRow("no lines") << "INC GOL" << 0 << "N" << false << "Acest document nu contine linii!!" << false << false;
}

void TestFurnizoriEFacturiSalvare::incarcare()
{
    QFETCH(QString, cheie);
    QFETCH(int, validat);
    QFETCH(QString, transferat);
    QFETCH(bool, linii);
    QFETCH(QString, mesaj);
    QFETCH(bool, incarcat);
    QFETCH(bool, blocat);
    if (validat >= 0) {
        // The upsert puts all the header fields back to known values, so the row gives the same
        // result even if the document number is already in the table.
        m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                  " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar],"
                                  " Transferat, Validat, DateFactura) VALUES (?, 87, 1, '2009-03-02', 'F1', 'Beta SA', 80,"
                                  " 15.2, 'EUR', 4, ?, ?, 'Ion:AB:1:Pol:Auto:B1:Gest:::')"
                                  " ON CONFLICT (Document) DO UPDATE SET EC = excluded.EC, Depozit = excluded.Depozit,"
                                  " [Data Documentului] = excluded.[Data Documentului], Furnizor = excluded.Furnizor,"
                                  " [Denumire Furnizor] = excluded.[Denumire Furnizor],"
                                  " [Valoare Neta] = excluded.[Valoare Neta], [Valoare TVA] = excluded.[Valoare TVA],"
                                  " [Tip Valuta] = excluded.[Tip Valuta], [Curs Valutar] = excluded.[Curs Valutar],"
                                  " Transferat = excluded.Transferat, Validat = excluded.Validat,"
                                  " DateFactura = excluded.DateFactura"),
                   {cheie, transferat, validat});
        // Leaving the line out gives a header with no lines, the state behind the second
        // deletion-like refusal, in which the editor closes.
        if (linii)
            m->executa(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs],"
                                      " Cantitatea, Pret, Discount, TVA, [Codul Marfurilor], ValoareTaxe)"
                                      " VALUES (?, 1, 'P1', 'Lapte', 2, 40, 0, 19, '', 0)"
                                      " ON CONFLICT (Document, Crt) DO UPDATE SET [Cod Produs] = excluded.[Cod Produs],"
                                      " [Denumire Produs] = excluded.[Denumire Produs], Cantitatea = excluded.Cantitatea,"
                                      " Pret = excluded.Pret, Discount = excluded.Discount, TVA = excluded.TVA,"
                                      " [Codul Marfurilor] = excluded.[Codul Marfurilor], ValoareTaxe = excluded.ValoareTaxe"),
                       {cheie});
    }
    FurnizoriEFacturi &f = m->deschide(87);
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    // Opening answers 0 in all the rows, even for a number with no header. The missing header or
    // missing lines are found only by the load that follows.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
             0);
    f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    // For the editable rows the expected text is empty, so the same check also proves that no
    // message was shown.
    QCOMPARE(m->ultimulMesaj(), mesaj);
    QCOMPARE(f.isLoaded(), incarcat);
    // The lock is kept only by a document open for editing. A view-only one, or one whose load
    // failed, must leave it free for other computers.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(),
             blocat ? 1 : 0);
    if (incarcat) {
        // View-only and locked are opposites here: what can be changed is locked, and what is only
        // shown is not.
        QCOMPARE(f.LiniiFacturi->vizualizeaza(), !blocat);
        // The stored 40 lei at rate 4 come back as 10, and two units make the net 20. The VAT is
        // not converted and stays at 15.2 lei.
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->Element(1)->Pret(), 10.0);
        QCOMPARE(f.txtVAlNet->Valoare(), 20.0);
        QCOMPARE(f.txtXtva->Valoare(), 15.2);
        // "Gest" is the seventh part of the colon-separated DateFactura and belongs in txt(8). The
        // parts after it are empty, so txt(9) must be empty too.
        QCOMPARE((*f.txt)(8)->Text(), QStringLiteral("Gest"));
        QVERIFY((*f.txt)(9)->Text().isEmpty());
        QCOMPARE(ModulSubrutine::Context().InModificare, true);
    }
}

// After an Escape in the header, or once a document is saved or a stored one left and the editor
// opened again, the editor looks as freshly opened: every control, the frames shown later
// included, and the focus on the partner.
void TestFurnizoriEFacturiSalvare::resetareCaProaspat_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("iesire");
    // Both a supplier and a client class are run through the fields in the order in which the
    // header is filled, since the partner and the document number are entered differently for
    // them.
    for (int ec : {87, 77}) {
        const QString parte = ec == 87 ? QStringLiteral("supplier") : QStringLiteral("client");
        for (const char *camp : {"txtAgent", "cmbValuta", "txtX", "Calendar", "cmbDepozit", "txtDocument"})
            QTest::newRow(qPrintable(parte + QStringLiteral(": Escape on ") + QLatin1String(camp)))
                << ec << QString::fromLatin1(camp);
    }
    QTest::newRow("import invoice: Escape on the number") << 63 << "txtDocument";
    QTest::newRow("import invoice saved, opened again") << 63 << "save";
    QTest::newRow("stored view-only invoice left, opened again") << 87 << "stored";
}

void TestFurnizoriEFacturiSalvare::resetareCaProaspat()
{
    QFETCH(int, ec);
    QFETCH(QString, iesire);
    FurnizoriEFacturi &f = m->deschide(ec);
    // The state of the controls is taken before anything is touched. It is the pattern for the
    // comparison at the end, so no list of expected values has to be kept up to date.
    const QMap<QString, QString> proaspat = fixtures::stareaControalelor(f.host(), true);
    const QString focusProaspat = fixtures::focus();
    QCOMPARE(focusProaspat, QStringLiteral("txtTert"));
    const bool client = currencydocs::clasaClientValuta(ec);

    // The stored invoice is validated, so it opens for viewing only and must be left without a
    // save. The grid has to lose its view-only state when the editor is opened again.
    if (iesire == QLatin1String("stored")) {
        m->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                  " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], [Tip Valuta], [Curs Valutar],"
                                  " Transferat, Validat, DateFactura) VALUES ('VAL 9', 87, 1, '2009-03-02', 'F1',"
                                  " 'Beta SA', 80, 15.2, 'USD', 4, 'N', 1, 'Ion:AB:1:Pol:Auto:B1:Gest:::')"));
        m->executa(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs],"
                                  " Cantitatea, Pret, Discount, TVA, [Codul Marfurilor], ValoareTaxe)"
                                  " VALUES ('VAL 9', 1, 'P1', 'Lapte', 2, 40, 0, 19, '', 0)"));
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = QStringLiteral("VAL 9");
        c.DepozitCurent = 1;
        QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}),
                 0);
        f.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
        QVERIFY(f.LiniiFacturi->vizualizeaza());
        // The argument is needed by the handler, but its result is not checked, because nothing is
        // going to be saved on this path.
        bool refuz = false;
        f.SfarsitLinii(refuz);
        f.cmd_Click(3);
        f.txtTert->SetFocus();
        apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        QVERIFY(!f.isLoaded());
        // The checks at the end go on using f, which still names the editor after it is opened
        // again.
        m->deschide(ec);
    } else if (iesire == QLatin1String("save")) {
        m->document(ec, QStringLiteral("RES 1"), 4);
        QVERIFY(f.DocumentPornit());
        f.LiniiFacturi->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 10, 0, 0, 19, 3, false);
        f.LiniiFacturi->LiniiDocument()->setModificat(true);
        f.TotalLinii(f.LiniiFacturi->LiniiDocument()->TotalNet(), 0, 0);
        // Answering No keeps the receipt note from being made, so its form does not take the focus
        // or the session from the editor.
        m->mesaj().setDefaultAnswer(7);
        bool refuz = false;
        f.SfarsitLinii(refuz);
        QVERIFY(!refuz);
        f.Dvi_TaxeConfirmate(nullptr);
        f.cmd_Click(1);
        QVERIFY(!f.isLoaded());
        m->deschide(ec);
    } else {
        // The header entered by its keys as far as the field named, then given up there.
        f.txtTert->setText(client ? QStringLiteral("C1") : QStringLiteral("F1"));
        f.txtTert->setTag(QStringLiteral("15"));
        f.txtClient->setCaption(client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA"));
        // The credit and the partner's tag are filled although no key is sent for them, so the
        // comparison also catches a reset that forgets them.
        f.txtCredit->setValoare(500);
        f.txtAgent->setTag(QStringLiteral("5"));
        f.txtAgent->setText(QStringLiteral("Mihai"));
        // The changed mark is cleared so that the agent counts as picked and Return moves on to
        // the next field.
        f.txtAgent->setDataChanged(false);
        f.txtAgent->SetFocus();
        // Sends Escape when the field is the one the row names and Return otherwise. The result
        // tells whether to go on, so the header is filled exactly as far as that field.
        const auto pas = [&](const QString &camp, const std::function<void(int &, int)> &taste) {
            apasa(taste, iesire == camp ? vbKey::Escape : vbKey::Return);
            return iesire != camp;
        };
        // The steps are in a lambda called on the spot, so a return ends the sequence after the
        // Escape but not the test function, whose checks must still run.
        [&] {
            if (!pas(QStringLiteral("txtAgent"), [&](int &k, int s) { f.txtAgent_KeyDown(k, s); }))
                return;
            // The last currency in the list is chosen, so that the reset has a selection to undo.
            f.cmbValuta->setListIndex(f.cmbValuta->ListCount() - 1);
            if (!pas(QStringLiteral("cmbValuta"), [&](int &k, int s) { f.cmbValuta_KeyDown(k, s); }))
                return;
            f.txtX->setValoare(4);
            if (!pas(QStringLiteral("txtX"), [&](int &k, int s) { f.txtX_KeyDown(k, s); }))
                return;
            // The document date; then the payment date or the Escape.
            apasa([&](int &k, int s) { f.Calendar_KeyDown(k, s); }, vbKey::Return);
            if (!pas(QStringLiteral("Calendar"), [&](int &k, int s) { f.Calendar_KeyDown(k, s); }))
                return;
            if (!pas(QStringLiteral("cmbDepozit"), [&](int &k, int s) { f.cmbDepozit_KeyDown(k, s); }))
                return;
            // No row stops before this point unless its Escape was already sent, so the last field
            // gets Escape directly instead of going through pas.
            f.txtDocument->setText(client ? QStringLiteral("Z/") : QStringLiteral("RES 2"));
            apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Escape);
        }();
    }
    QVERIFY(f.isLoaded());
    // A reset that clears the boxes but leaves the focus where Escape was pressed would not look
    // freshly opened.
    QCOMPARE(fixtures::focus(), focusProaspat);
    QVERIFY(!f.LiniiFacturi->vizualizeaza());
    QCOMPARE(f.LiniiFacturi->LiniiDocument()->NumarElemente(), 0);
    // The result is a text naming the controls that differ. It must be empty, and otherwise it is
    // printed as the failure message.
    const QString d = fixtures::deosebiri(proaspat, fixtures::stareaControalelor(f.host(), true));
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

// ---- the depot's live stock of a supplier document -------------------------------------------

// A line of 4 entered through the grid moves the depot's stock once: an invoice or import
// through its receipt note's rows (nothing at line entry, nothing without a note), a return at
// line entry. A currency invoice's kind-1 goods have no note and stay out of the depot's stock,
// as they stay out of its book stock. Deleted (its note first), and left unsaved, the stock is
// back where it started.
void TestFurnizoriEFacturiSalvare::stoculDocumentelorFurnizor_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("fel");
    QTest::addColumn<int>("nir");           // the answer to "Doriti generarea NIR-ului ?", 0: not asked
    // laIntroducere and salvat are changes from the starting stock, not stock levels: -4 means
    // that four units have left the depot.
    QTest::addColumn<double>("laIntroducere");
    QTest::addColumn<double>("salvat");
    QTest::newRow("87 kind 0 with its note") << 87 << "V1" << 0 << 6 << 0.0 << 4.0;
    QTest::newRow("87 kind 0 without a note") << 87 << "V1" << 0 << 7 << 0.0 << 0.0;
    QTest::newRow("63 kind 8 with its note") << 63 << "D8" << 8 << 6 << 0.0 << 4.0;
    QTest::newRow("87 kind 1") << 87 << "M1" << 1 << 0 << 0.0 << 0.0;
    // The return moves the stock when the line is entered, and the save must not move it again, so
    // both values are -4.
    QTest::newRow("88 return kind 0") << 88 << "V1" << 0 << 0 << -4.0 << -4.0;
}

void TestFurnizoriEFacturiSalvare::stoculDocumentelorFurnizor()
{
    QFETCH(int, ec);
    QFETCH(QString, cod);
    QFETCH(int, fel);
    QFETCH(int, nir);
    QFETCH(double, laIntroducere);
    QFETCH(double, salvat);
    // A fixed start of 10 with nothing reserved leaves enough for the return to take 4.
    m->executa(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = ?"), {cod});
    // Gives the change since the start. A stock of 14 reads as 4 and one of 6 as -4, the form used
    // in the data rows.
    const auto stoc = [&] {
        return m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble() - 10;
    };
    // The document is entered twice for each row, so the counter is advanced on each entry and not
    // once for each run.
    static int urmatorul = 0;
    // The reference in the return type is needed: without it the lambda would return the form by
    // value.
    const auto introdu = [&]() -> FurnizoriEFacturi & {
        FurnizoriEFacturi &f = m->document(ec, QStringLiteral("STOC %1").arg(++urmatorul));
        // The line is put in with quantity 0 and then raised to 4 through the grid, so that the
        // change goes by the path that adjusts the stock during entry.
        f.LiniiFacturi->PuneLinie(cod, QStringLiteral("Produs"), 0, 10, 0, 0, 19, quint8(fel), false);
        platform::linegrids::LineGridDriver(*f.LiniiFacturi).setQuantity(1, 4);
        return f;
    };

    // Left unsaved: the stock its line moved goes back.
    {
        FurnizoriEFacturi &f = introdu();
        QVERIFY(f.DocumentPornit());
        QCOMPARE(f.LiniiFacturi->LiniiDocument()->Element(1)->Cantitate(), 4.0);
        QCOMPARE(stoc(), laIntroducere);
        // Escape on the partner gives up the document, and what the line had moved must come back
        // at once, without a save.
        apasa([&](int &k, int s) { f.txtTert_KeyDown(k, s); }, vbKey::Escape);
        QCOMPARE(stoc(), 0.0);
    }

    FurnizoriEFacturi &f = introdu();
    QVERIFY(f.DocumentPornit());
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QCOMPARE(stoc(), laIntroducere);
    m->mesaj().clear();
    // A row with 0 expects no question, so the default answer does not matter there and is simply
    // set to yes.
    m->mesaj().setDefaultAnswer(nir ? nir : 6);
    QVERIFY2(f.SalveazaTOT(), qPrintable(m->mesaj().calls().isEmpty() ? QString() : m->ultimulMesaj()));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Linii DocIntE] WHERE Document = ?"), {cheie}).toInt(), 1);
    // With a note the 4 units enter the depot at this point: from 10 to 14 for the kind 0 invoice.
    // Without a note the stock stays at 10.
    QCOMPARE(stoc(), salvat);
    ModulSubrutine::ElibereazaDocument();
    f.Unload();
    // An answer of 6 leaves the receipt note open, so it is closed before the document is deleted.
    if (platform::forms::instance<NIR>().isLoaded()) {
        platform::forms::instance<NIR>().setTag(QStringLiteral("FurnizoriEFacturi"));
        platform::forms::instance<NIR>().Unload();
    }

    // Deleted: the receipt note first, as the browser refuses the document while it has one,
    // then the document itself through the server.
    if (nir == 6) {
        // The note's lines go before its header, and the invoice is set back to 'N' because a
        // document with status 'T' cannot be changed.
        m->executa(QStringLiteral("DELETE FROM [Linii Intrari] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = ?"), {cheie});
        m->executa(QStringLiteral("UPDATE CapDocIntE SET Transferat = 'N' WHERE Document = ?"), {cheie});
    }
    // Unloading the forms may have changed the session, so the number, class and depot are filled
    // in again before the deletion.
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = cheie;
    c.EcCurent = quint8(ec);
    c.DepozitCurent = 1;
    // Operation 11 deletes the stored document, and 0 means that the server accepted it.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 11, .Client = QStringLiteral("F1")}), 0);
    ModulSubrutine::ElibereazaDocument();
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocIntE WHERE Document = ?"), {cheie}).toInt(), 0);
    // Whatever path the stock took, it must end at the starting 10. For the return this means that
    // the deletion gives back the 4 units taken at entry.
    QCOMPARE(stoc(), 0.0);
}

// QApplication must exist before the forms and their controls are created, so it is built before
// the test object.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFurnizoriEFacturiSalvare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_furnizoriefacturi_salvare.moc"
