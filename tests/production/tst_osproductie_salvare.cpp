// The production screen's saves on the demo company: a sheet and a note saved, refused and loaded
// again with its totals, the prints, and the master-data preview of the demo sheet.
#include "osproductietestsupport.h"

// Stands in for the note's report component where the printing library is not linked.
class BonFabricatieDeTest : public platform::reports::ReportComponent {
public:
    // The name matches the one tiparire registers it under and later expects in the recorded
    // print.
    QString className() const override { return QStringLiteral("RaportBonFabricatie"); }
    // Takes whatever method and arguments it is given and returns an invalid QVariant, so a print
    // can run to its end without producing a page.
    QVariant call(const QString &, QVariantList &) override { return {}; }
};

// Most cases drive the screen as a user would, with ApasaButon(2) as the save, and then judge the
// result from the database through valoare rather than from the screen. A stored document is
// reopened in one way: its key goes into DocumentCurent, the screen is loaded, and Incarca takes
// the document that dinSesiune reads from the session. The fixture is inherited privately because
// only its helpers are wanted here.
class TestOsProductieSalvare : public QObject, private FixturaOsProductie {
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these four slots by name: the two TestCase slots run once around the whole
    // class, init and cleanup around each case and each data row.
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void salvareFisa();
    void fisaCuMulteLinii();
    // QtTest pairs this with fisaRefuzata by the _data ending; renaming one without the other
    // would leave the case without its rows.
    void fisaRefuzata_data();
    void fisaRefuzata();
    void fisaStocataCirculara();
    void notaSalvataReincarcata();
    void incarcareTotaluri();
    void tiparire();
    void previzualizareaRedaFocusulButonului();
    void previzualizareNomenclator();
};

// Stores a new one-line sheet, then reopens and saves it again. The sheet is for a quantity of 3
// and its line is 3 at 50, so the total is 150 and the stored Pret is 150 / 3 = 50.
void TestOsProductieSalvare::salvareFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    (*e.txt)(2)->setText(QStringLiteral("O'Brien"));
    e.txtX->setValoare(3);
    // The answer has to be queued before IntroduCantitatea, which asks whether to copy another
    // sheet. No leads straight to one blank line; Yes would open the sheet search, as copiereFisa
    // shows.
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
    // setText puts the apostrophe in without passing the key filter that refuses it when typed, so
    // this checks that the save itself stores it unchanged.
    QCOMPARE(valoare(QStringLiteral("SELECT Intocmit FROM pFT WHERE Cod = 'P2'")).toString(), QStringLiteral("O'Brien"));
    // Reopened from the list: the same line, and a re-save with Yes sends Da with every line.
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &r = ecran();
    r.setFisaTEhnologica(true);
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(r.LiniiFt->Linii()->NumarElemente(), 1);
    // The product code of a stored sheet can no longer be edited.
    QVERIFY((*r.txt)(0)->Locked());
    // The log already holds the calls of the first save; without clearing it the count below would
    // not be about the re-save alone.
    mediu_->registru.apeluri.clear();
    mesaj().script(CutieMesaj::Da);
    r.ApasaButon(2);
    int cuDa = 0;
    // Position 8 of a LiniiFt call carries the Da flag. The sheet has one line, so exactly one
    // call may have it set.
    for (const auto &a : mediu_->registru.apeluri)
        if (a.nume == QLatin1String("LiniiFt"))
            cuDa += a.valori.value(8).toBool() ? 1 : 0;
    QCOMPARE(cuDa, 1);
}

// A long sheet, an operation line with its phases every third line, is stored whole, comes back
// the same from the list, and its re-save (old lines deleted, each line stored anew with Da)
// leaves exactly one set of lines and phases under the new line identities.
void TestOsProductieSalvare::fisaCuMulteLinii()
{
    constexpr int linii = 120;
    // Pads the number with zeros to three digits: 7 gives L007 and 120 gives L120.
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
    // Gives three counts: the lines of P2, the phases that join to those lines, and the phases
    // that join to no line of any sheet. The last one is all phases minus the joined ones, and it
    // catches phases left behind under deleted line identities.
    const auto stocate = [this] {
        return QList<qlonglong>{
            valoare(QStringLiteral("SELECT COUNT(*) FROM pLFT WHERE CodP = 'P2'")).toLongLong(),
            valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL WHERE l.CodP = 'P2'"))
                .toLongLong(),
            valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT")).toLongLong() -
                valoare(QStringLiteral("SELECT COUNT(*) FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL")).toLongLong()};
    };
    // 120 lines and 40 operations with two phases each, so 80 phases and no orphans. Keep linii
    // divisible by 3: with 122 the formula would give 81 while the loop still makes 80.
    const QList<qlonglong> asteptat{linii, 2 * linii / 3, 0};
    QCOMPARE(stocate(), asteptat);
    QCOMPARE(valoare(QStringLiteral("SELECT Cod FROM pLFT WHERE CodP = 'P2' AND Crt = ?"), {linii}).toString(), codLinie(linii));
    QCOMPARE(valoare(QStringLiteral("SELECT Faza FROM pLFT WHERE CodP = 'P2' AND Crt = 7")).toInt(), 3);

    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &r = ecran();
    r.setFisaTEhnologica(true);
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(r.LiniiFt->Linii()->NumarElemente(), linii);
    QCOMPARE(r.LiniiEtape->NumarElemente(), 2 * linii / 3);
    QCOMPARE(r.LiniiFt->Linii()->Element(linii)->Cod(), codLinie(linii));
    // Yes makes the re-save send Da with the lines. The counts must then equal those of the first
    // save: doubled lines would show in the first number, stale phases in the third.
    mesaj().script(CutieMesaj::Da);
    r.ApasaButon(2);
    QVERIFY(!r.isLoaded());
    QCOMPARE(stocate(), asteptat);
}

void TestOsProductieSalvare::fisaRefuzata_data()
{
    QTest::addColumn<QString>("produs");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("mesajAsteptat");
    // SF1 already has a sheet in the demo data, so a new one for it must be refused whatever its
    // material is.
    QTest::newRow("a second sheet") << "SF1" << "M1" << "Acest cod are deja o fisa tehnologica!!";
    // P2 has no sheet, but the line added at the start of the case puts P2 inside SF1. Taking SF1
    // as its material would then close the loop P2, SF1, P2.
    QTest::newRow("a material that holds it") << "P2" << "SF1" << "Referinte circulare!";
}

void TestOsProductieSalvare::fisaRefuzata()
{
    QFETCH(QString, produs);
    QFETCH(QString, material);
    QFETCH(QString, mesajAsteptat);
    // The dough holds the product (for the circular case).
    legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                      " VALUES ('SF1', 9, 'P2', 'x', 1, 1, 0, 'P')"));
    // Counts sheet headers, not lines, so the line inserted above does not disturb it. The same
    // number at the end proves that the refused save left no header behind.
    const int fise = valoare(QStringLiteral("SELECT count(*) FROM pFT")).toInt();
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), produs, produs});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    e.LiniiFt->mergiLa(1, 0);
    e.aleLinia({QStringLiteral("1"), material, material, QStringLiteral("P"), QStringLiteral("1")});
    // The driver is a temporary that lives only for this statement, which is enough for a single
    // quantity.
    LineGridDriver(*e.LiniiFt).setQuantity(1, 1);
    e.ApasaButon(2);
    QVERIFY(e.isLoaded());
    // Only the beginning is compared, so further text after the expected words is accepted.
    QVERIFY(mesaj().last().text.startsWith(mesajAsteptat));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pFT")).toInt(), fise);
    // After the refusal the header is open again and the product code counts as changed, so it has
    // to be picked anew. A stored sheet behaves otherwise: see fisaStocataCirculara.
    QVERIFY(e.frmAntet->isEnabled());
    QVERIFY((*e.txt)(0)->DataChanged());
}

// A stored sheet made circular through another sheet (the dough takes the bread, whose sheet
// takes the cake, whose sheet takes the dough) is refused and stays as stored; its product,
// locked, stays confirmed, so Enter goes on through the header to the lines, where the line can
// be taken out (the product lookup never lists a product that has a sheet).
void TestOsProductieSalvare::fisaStocataCirculara()
{
    // Only the link from P2 to PF1 is added here. The one from PF1 to SF1 is in the demo data, and
    // the one from SF1 to P2 is put in the grid below, which closes the loop.
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "PF1", "1", "1"}});
    const int linii = valoare(QStringLiteral("SELECT count(*) FROM pLFT WHERE CodP = 'SF1'")).toInt();
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("SF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    e.LiniiFt->PuneLinie(QStringLiteral("P"), QStringLiteral("P2"), QStringLiteral("Paine"), 1, 1, 0, true);
    mesaj().script(CutieMesaj::Nu);
    e.ApasaButon(2);
    QVERIFY(e.isLoaded());
    QVERIFY(mesaj().last().text.startsWith(QLatin1String("Referinte circulare!")));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pLFT WHERE CodP = 'SF1'")).toInt(), linii);
    QVERIFY(e.frmAntet->isEnabled());
    QVERIFY(!(*e.txt)(0)->DataChanged());
    QVERIFY(!(*e.txt)(1)->DataChanged());
    // Enter on a confirmed code must move on to the name without opening a lookup, so the number
    // of search windows has to stay the same.
    const int popupuri = FakeFereastraCautare::created();
    tasta((*e.txt)(0), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(1)));
    QCOMPARE(FakeFereastraCautare::created(), popupuri);
    // Goes from the header to the lines: the header is disabled and the grid becomes active, ready
    // for the offending line to be removed.
    e.IntroduCantitatea();
    QVERIFY(!e.frmAntet->isEnabled());
    QVERIFY(e.LiniiFt->activ());
}

// Follows one note through its life: started, saved, reopened, validated, and then opened without
// lines in both states. V is set directly in the table, and its value alone decides whether an
// empty note is kept or deleted.
void TestOsProductieSalvare::notaSalvataReincarcata()
{
    const double produs = stoc(QStringLiteral("PF1"));
    OsProductie &e = pornesteNota(QStringLiteral("PF1"), 2);
    // Starting the note gives it its key and leaves it in the session. It is copied here because
    // every later query and reopening needs it.
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    QVERIFY(cheie.startsWith(QLatin1String("PRODUCTIE ")));
    // The finished product enters the stock when the note is started, before any save.
    QCOMPARE(stoc(QStringLiteral("PF1")), produs + 2);
    e.ApasaButon(2);
    QVERIFY(!e.isLoaded());
    // Saving must also release the document's entry in Lockup.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ?"), {cheie}).toInt(), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNpL WHERE Id = ?"), {cheie}).toInt(), 4);
    QCOMPARE(valoare(QStringLiteral("SELECT Scriptic FROM pNpL WHERE Id = ? AND Crt = 2"), {cheie}).toDouble(), 1.0);
    // Opened from the browser: the lines come back; a validated note is only shown.
    ModulSubrutine::Context().DocumentCurent = cheie;
    OsProductie &r = ecran();
    r.setFisaTEhnologica(false);
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(r.LiniiNp->Linii()->NumarElemente(), 4);
    QVERIFY(!r.frmAntet->isEnabled());
    r.Unload();
    legatura().Execute(QStringLiteral("UPDATE pNp SET V = 1 WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    // The mode is not set again after Unload, so this relies on the form object keeping it from
    // the first opening.
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QVERIFY(r.LiniiNp->vizualizeaza());
    mediu_->registru.apeluri.clear();
    r.ApasaButon(2);
    // The save button on a validated note must leave its four stored lines as they are.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNpL WHERE Id = ?"), {cheie}).toInt(), 4);
    // A validated note without lines keeps its header.
    legatura().Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp WHERE Id = ?"), {cheie}).toInt(), 1);
    // The same empty note, no longer validated: opening it now reports the missing lines and
    // deletes the header.
    legatura().Execute(QStringLiteral("UPDATE pNp SET V = 0 WHERE Id = ?"), {cheie});
    ModulSubrutine::Context().DocumentCurent = cheie;
    r.Load();
    r.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(mesaj().last().text, QStringLiteral("Acest document nu contine linii!!"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp WHERE Id = ?"), {cheie}).toInt(), 0);
}

// The lines give 2 x 10 = 20 for materials, 1 x 5 = 5 for residue, 3 x 4 = 12 for operations and 1
// x 7 = 7 for the line of kind T. The total is 20 + 12 + 7 = 39: kind T is counted in it, the
// residue is not.
void TestOsProductieSalvare::incarcareTotaluri()
{
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", "2", "10"}, {"R", "R1", "1", "5"}, {"O", "CUPT", "3", "4"}});
    legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                      " VALUES ('P2', 4, 'ASAMB', 'x', 1, 7, 0, 'T')"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.lblProd->Valoare(), 20.0);
    QCOMPARE(e.lblRez->Valoare(), 5.0);
    QCOMPARE(e.lblOp->Valoare(), 12.0);
    QCOMPARE(e.lblTot->Valoare(), 39.0);
    e.Unload();
    // A sheet without lines keeps its header.
    legatura().Execute(QStringLiteral("DELETE FROM pLFT WHERE CodP = 'P2'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("P2");
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    // Unlike a note that is not validated, a sheet opened without lines is not deleted.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pFT WHERE Cod = 'P2'")).toInt(), 1);
}

void TestOsProductieSalvare::tiparire()
{
    // The recorder keeps each print's report class, arguments and recordsets for the checks, so it
    // has to exist before anything is printed.
    platform::reports::RecordingReportFactory fabrica;
    // Field 16 of the second phase should come from this description; a NULL there must reach the
    // report as an empty text, not as NULL.
    legatura().Execute(QStringLiteral("UPDATE Sal_AcordCod SET Descriere = NULL WHERE Cod = 'A02'"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    e.PrinteazaDocumentul(false);
    QCOMPARE(fabrica.apeluri.size(), 1);
    QCOMPARE(fabrica.apeluri[0].clasa, QStringLiteral("RaportReteta"));
    const auto &fisa = fabrica.apeluri[0].recordseturi.value(1);
    QCOMPARE(fisa.campuri.size(), 20);
    // Three plain lines and the operation's two phases.
    QCOMPARE(fisa.randuri.size(), 5);
    // The phase rows follow the three plain lines, hence positions 3 and 4.
    const auto &op1 = fisa.randuri[3];
    const auto &op2 = fisa.randuri[4];
    QCOMPARE(op1.value(5).toString().trimmed(), QStringLiteral("M"));   // nru 1
    // Field 14 holds the unit for a material, KG in the first row, and stays blank for an
    // operation.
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
    // T = 3 is the month of the note's date, 16 March, so the print finds no overhead row for it.
    legatura().Execute(QStringLiteral("DELETE FROM pRegie WHERE T = 3"));
    // Drops the sheet's print, so that entry 0 below is the note's.
    fabrica.goleste();
    OsProductie &n = deschide(false);
    n.Data->setValue(QDate(2009, 3, 16));
    // The quantity and price of the note come first, then those of the sheet: 4 x 5 = 20 is
    // expected in field 16 and 3 x 2 = 6 in field 13.
    n.LiniiNp->PuneLinie(QStringLiteral("P"), QStringLiteral("M1"), QStringLiteral("Faina"), 4, 5, 3, 2);
    n.PrinteazaDocumentul(true);
    // value(0) returns an empty entry when nothing was recorded, so the checks fail normally
    // instead of reading past the end of the list.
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
void TestOsProductieSalvare::previzualizareaRedaFocusulButonului()
{
    platform::reports::RecordingReportFactory fabrica;
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    e.host()->show();
    // Qt reports a focus widget only for the active window, so the focus checks mean nothing
    // before this.
    QVERIFY(QTest::qWaitForWindowActive(e.host()->window()));
    // A hidden widget cannot take the focus, so the command frame is shown before its button is
    // focused.
    e.frmTip->show();
    QWidget *previzualizeaza = (*e.cmd)(1);
    previzualizeaza->setFocus();
    // Proves that the button had the focus before the preview; otherwise the same check afterwards
    // could not show that it was given back.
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
    // The recorder was not emptied in between, so the list's print is the second one.
    QCOMPARE(fabrica.apeluri.size(), 2);
    QCOMPARE(QApplication::focusWidget(), butonLista);
}

// Prints the same sheet from the list twice, once for each answer to the question. Yes sends the
// report one argument more than No, 4 against 3, and both must deliver at least four rows.
void TestOsProductieSalvare::previzualizareNomenclator()
{
    platform::reports::RecordingReportFactory fabrica;
    auto &lista = platform::forms::instance<aaGrid>();
    lista.setProperty("TipGrid", 6);
    lista.Load();
    for (int consolidata : {CutieMesaj::Nu, CutieMesaj::Da}) {
        // Emptied on each pass, so that one print and index 0 always refer to the current answer.
        fabrica.goleste();
        mesaj().script(consolidata);
        lista.TiparesteFisaTehnologicaPentru(QStringLiteral("PF1"));
        QCOMPARE(fabrica.apeluri.size(), 1);
        QCOMPARE(fabrica.apeluri[0].clasa, QStringLiteral("RaportReteta"));
        QVERIFY(fabrica.apeluri[0].recordseturi.value(1).randuri.size() >= 4);
        QCOMPARE(fabrica.apeluri[0].argumente.size(), consolidata == CutieMesaj::Da ? 4 : 3);
    }
}

// Supplies main with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestOsProductieSalvare)
#include "tst_osproductie_salvare.moc"
