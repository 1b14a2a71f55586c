// The currency editor on several computers at once: one supplier number typed on two, receipt
// notes saved together on one depot, one product taken by eight, one expense invoice attached twice.
#include "currencydocstestsupport.h"
#include "tests/fixtures/copil.h"

using namespace currencytest;
using platform::linegrids::ColectieRanduri;

namespace {

// A computer of its own (VELMORA_COMPUTER names it) starting the supplier's typed number `numar`
// on the server folder; prints Start's answer and keeps its lock until stdin closes.
int calculator(const QString &folder, const QString &numar)
{
    // The parent passes a different VELMORA_COMPUTER to each child, so the server sees separate
    // computers although all of them run on one machine.
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    ModulSubrutine::setObjMesaj(mesaj);
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 87;
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 3, 30);
    c.DocumentCurent = numar;
    // Operation 9 starts a new document under the typed number. The answer is 0 when the number is
    // obtained and 6 when another computer got it first.
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = 9, .Client = QStringLiteral("F1"),
        .DenumireClient = QStringLiteral("Beta SA"), .Agent = 5, .DenumireAgent = QStringLiteral("Mihai"),
        .TipV = QStringLiteral("EUR"), .CursV = 4});
    std::printf("%d\n", r);
    // Stdout is a pipe here and so is fully buffered. Without the flush the parent would wait for
    // an answer while this process waits on stdin.
    std::fflush(stdout);
    char linie[16];
    // Input is read and thrown away; the loop ends at end of file, when the parent closes the
    // write channel. Until then the process stays alive and keeps its lock, so the other computer
    // really meets it.
    while (std::fgets(linie, sizeof linie, stdin)) {
    }
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// A computer of its own saving an import invoice `cheie` with its receipt note and, when `factura`
// is set, the lei expense invoice "FS-C" attached (picked: 100 lei, VAT 19); prints
// "<saved> <last message>".
int atasare(const QString &folder, const QString &cheie, int idUtilizator, int idSocietate, bool factura)
{
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    // 6 is the Yes answer, so the save's question about generating the receipt note is accepted.
    mesaj->setDefaultAnswer(6);
    ModulSubrutine::setObjMesaj(mesaj);
    DateSesiune &s = ModulSubrutine::Sesiune();
    s.AnLucru = 2009;
    s.DataLucru = QDate(2009, 3, 15);
    s.IdUtilizator = idUtilizator;
    s.IdSocietate = idSocietate;
    currencydocs::inregistreazaEcranele();
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 63;
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    f.Load();
    // The header is filled directly in the controls and the session. The Return sent to
    // txtDocument further down then starts the document, so these values must be in place before
    // it.
    f.txtTert->setText(QStringLiteral("F1"));
    f.txtClient->setCaption(QStringLiteral("Beta SA"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.cmbValuta->setText(QStringLiteral("EUR"));
    f.txtX->setValoare(4);
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 3, 30);
    f.txtDocument->setText(cheie);
    // The key handler takes the key by reference, so it needs a variable and not the constant
    // itself.
    int k = vbKey::Return;
    f.txtDocument_KeyDown(k, 0);
    f.LiniiFacturi->PuneLinie(QStringLiteral("V1"), QStringLiteral("Motor"), 1, 20, 0, 0, 19, 0, false);
    // A document with untouched lines is not written by the save, so the line put in by code is
    // marked as a change.
    f.LiniiFacturi->LiniiDocument()->setModificat(true);
    // The steps inside end by clearing the changed mark on txt(9). This makes the number count as
    // picked from the list; one left as merely typed is detached when the note is made.
    if (factura) {
        (*f.txt)(9)->setText(QStringLiteral("FS-C"));
        f.ValServ->setValoare(100);
        f.TvaServicii = 19;
        (*f.txt)(9)->setDataChanged(false);
    }
    // If the number was not obtained the save is not tried, and the output starts with 0 in both
    // kinds of failure.
    const bool salvat = f.DocumentPornit() && f.SalveazaTOT();
    std::printf("%d %s\n", salvat ? 1 : 0, qPrintable(mesaj->last().text));
    std::fflush(stdout);
    f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// A computer of its own taking product P1 one unit at a time (20 changes of a currency client
// invoice's line) and then giving 2 back; prints "<held> <returned>".
int stoc(const QString &folder)
{
    clienttest::conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"));
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    ModulSubrutine::setObjMesaj(mesaj);
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 77;
    FurnizoriEFacturi &f = platform::forms::instance<FurnizoriEFacturi>();
    f.Load();
    c.DepozitCurent = 1;
    double tinut = 0;
    // The call takes the wanted quantity in a variable, and what it leaves there counts as held.
    // Holding 11, the loop asks for 12; if the depot cannot give it, the value left in the
    // variable is carried into the next turn.
    for (int i = 0; i < 20; ++i) {
        double cantitate = tinut + 1;
        f.SchimbareCantitate(false, QStringLiteral("P1"), tinut, cantitate, 1);
        tinut = cantitate;
    }
    double returnat = 0;
    // Two units go back only when at least two are held, so the returned quantity cannot exceed
    // the held one. With 12 held, the call gets 2 as the old quantity and 10 as what remains.
    if (tinut >= 2) {
        double ramas = tinut - 2;
        f.SchimbareCantitate(true, QStringLiteral("P1"), 2, ramas, 1);
        returnat = 2;
    }
    std::printf("%g %g\n", tinut, returnat);
    std::fflush(stdout);
    f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

}  // namespace

// Runs each race with real processes: the test starts copies of its own executable, main sends
// each copy to one of the functions above, and the cases compare the printed answers with the
// tables. The database and the client come from FixturaValuta through m.
class TestFurnizoriEFacturiConcurenta : public QObject, private FixturaValuta {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void acelasiNumarDinDouaCalculatoare();
    void oFacturaDeCheltuieliLaDouaNir();
    void noteDeodataPeUnDepozit();
    void cantitatiDinOptCalculatoare();

private:
    // Kept outside the test slots so that Qt Test does not run it as a case of its own.
    QStringList salveazaDinCalculatoare(const QString &prefix, int cate, bool factura);
};

// Two computers typing the same supplier number at once: one gets it, the other answer 6.
void TestFurnizoriEFacturiConcurenta::acelasiNumarDinDouaCalculatoare()
{
    // QProcess can be neither copied nor moved, so the vector holds pointers. They also keep the
    // children alive until the end of the case.
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The children create a QApplication too, and the offscreen platform lets them run without
        // a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        fixtures::pornesteCopil(*p, {QStringLiteral("--calculator"), m->client->server().dir(), QStringLiteral("DUBLU 1")},
                                QStringLiteral("PC-%1").arg(i + 2), env);
        QVERIFY(p->waitForStarted());
        procese.push_back(std::move(p));
    }
    QStringList raspunsuri;
    for (auto &p : procese) {
        QByteArray iesire;
        // The child does not end by itself, so its answer is read up to the newline instead of
        // waiting for it to finish. Each wait is limited to 60 seconds.
        while (!iesire.contains('\n') && p->waitForReadyRead(60000))
            iesire += p->readAll();
        raspunsuri << QString::fromUtf8(iesire).trimmed();
    }
    // The inputs are closed only after both answers are in. Closing the first one earlier could
    // release its lock and let the second computer obtain the number as well.
    for (auto &p : procese) {
        p->closeWriteChannel();
        QVERIFY2(fixtures::aIncheiatBine(*p, 60000), qPrintable(fixtures::despreCopil(*p)));
    }
    // Either computer may win, so the answers are sorted before they are compared.
    raspunsuri.sort();
    QCOMPARE(raspunsuri, (QStringList{QStringLiteral("0"), QStringLiteral("6")}));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CapDocIntE WHERE Document = 'DUBLU 1'")).toInt(), 1);
}

// Two computers saving receipt notes that attach the same lei expense invoice at once: one takes
// it ('R'), the other is refused and writes nothing.
// Runs `cate` computers saving the import invoices `prefix` 0, 1, ... at once; their outputs, sorted.
QStringList TestFurnizoriEFacturiConcurenta::salveazaDinCalculatoare(const QString &prefix, int cate, bool factura)
{
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < cate; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Six arguments follow the program name, which gives the argc of 7 that main expects for
        // this mode. The computers are named from the prefix's first letter and the index, such as
        // PC-S0 and PC-S1 for SIM.
        fixtures::pornesteCopil(*p, {QStringLiteral("--atasare"), m->client->server().dir(), QStringLiteral("%1 %2").arg(prefix).arg(i),
                  QString::number(m->client->server().IdUtilizator), QString::number(m->client->server().IdSocietate),
                  factura ? QStringLiteral("1") : QStringLiteral("0")},
                                QStringLiteral("PC-%1%2").arg(prefix.left(1)).arg(i), env);
        // QVERIFY cannot be used in a function that returns a value. A child that did not start is
        // reported by the check in the loop below.
        p->waitForStarted();
        procese.push_back(std::move(p));
    }
    QStringList iesiri;
    for (auto &p : procese) {
        const bool bine = fixtures::aIncheiatBine(*p, 60000);
        // A failed child has its description added to its output, so the caller's comparison fails
        // and shows the reason.
        iesiri << QString::fromUtf8(p->readAll()).trimmed() + (bine ? QString() : u' ' + fixtures::despreCopil(*p));
    }
    iesiri.sort();
    return iesiri;
}

// Four computers save goods for depot 1 at the same moment and each must get its own note number.
// Two notes sharing a number would bring the distinct count below 4.
void TestFurnizoriEFacturiConcurenta::noteDeodataPeUnDepozit()
{
    const QStringList iesiri = salveazaDinCalculatoare(QStringLiteral("SIM"), 4, false);
    // The question about the note must be the last message on each computer, so an error shown
    // after it would fail the comparison.
    QCOMPARE(iesiri, QStringList(4, QStringLiteral("1 Doriti generarea NIR-ului ?")));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(DISTINCT Document) FROM [Cap INTRARI]"
                                       " WHERE IdDocument LIKE 'SIM %' AND Depozit = 1"))
                 .toInt(),
             4);
}

// Eight computers taking one product at once: the depot gives what it has above the reserved
// quantity and no more; stock = initial - held + returned.
void TestFurnizoriEFacturiConcurenta::cantitatiDinOptCalculatoare()
{
    // The upsert sets the same starting point whether or not P1 is already in the depot: 100 in
    // stock, 10 of them reserved, so 90 can be taken.
    m->executa(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', 100, 10)"
                              " ON CONFLICT (COD) DO UPDATE SET Stoc = excluded.Stoc, R = excluded.R, C = 0"));
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        fixtures::pornesteCopil(*p, {QStringLiteral("--stoc"), m->client->server().dir()},
                                QStringLiteral("PC-Q%1").arg(i), env);
        QVERIFY(p->waitForStarted());
        procese.push_back(std::move(p));
    }
    double tinut = 0, returnat = 0;
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 120000), qPrintable(fixtures::despreCopil(*p)));
        const QStringList v = QString::fromUtf8(p->readAll()).trimmed().split(u' ');
        QCOMPARE(v.size(), 2);
        tinut += v.at(0).toDouble();
        returnat += v.at(1).toDouble();
    }
    // 160 asked, 90 above the reserved 10, plus what the first to finish gave back.
    QVERIFY(tinut <= 90 + returnat);
    // Eight computers ask for 20 each, 160 in all, so the 90 available must be used up. Each gives
    // back at most 2, so with the bound above the total held lies between 90 and 106.
    QVERIFY(tinut >= 90);
    const double ramas = m->valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble();
    // For example, 96 held and 16 returned must leave 100 - 96 + 16 = 20.
    QCOMPARE(ramas, 100 - tinut + returnat);
    QVERIFY(ramas >= 10);
}

// Both computers attach 'FS-C', seeded with status 'S'. The winner turns it to 'R' and gets its
// note, while the loser keeps its started header but gets no note.
void TestFurnizoriEFacturiConcurenta::oFacturaDeCheltuieliLaDouaNir()
{
    m->executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                              " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat)"
                              " VALUES ('FS-C', 59, 1, '2009-03-02', 'F1', 'Beta SA', 100, 19, 'S') ON CONFLICT DO NOTHING"));
    const QStringList iesiri = salveazaDinCalculatoare(QStringLiteral("CONC"), 2, true);
    QCOMPARE(iesiri.size(), 2);
    // The outputs are sorted, so the refused one, starting with 0, comes first whichever computer
    // lost.
    QVERIFY2(iesiri.at(0).startsWith(QLatin1String("0 Factura de servicii interne ")), qPrintable(iesiri.join(u'|')));
    QVERIFY2(iesiri.at(1).startsWith(QLatin1String("1 ")), qPrintable(iesiri.join(u'|')));
    QCOMPARE(m->valoare(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'FS-C'")).toString(),
             QStringLiteral("R"));
    QStringList transferate;
    for (auto rs = m->legatura().Execute(QStringLiteral("SELECT Transferat FROM CapDocIntE WHERE Document LIKE 'CONC %'"
                                                        " ORDER BY Transferat"));
         !rs->Eof(); rs->MoveNext())
        transferate << rs->Fields(0).Value().toString();
    // Read in order of status, the two headers give "NT": 'N' for the refused document and 'T' for
    // the one that went into a note.
    QCOMPARE(transferate.join(QString()), QStringLiteral("NT"));
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument LIKE 'CONC %'")).toInt(), 1);
    // Neither the winner nor the refused computer may leave a lock on the expense invoice.
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = 'FS-C'")).toInt(), 0);
}

// The same executable is both the test and its children. A mode is chosen only when the flag and
// the argument count agree; anything else goes to Qt Test with its usual arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--stoc")
        return fixtures::caCopil([&] { return stoc(QString::fromLocal8Bit(argv[2])); });
    if (argc == 7 && QByteArray(argv[1]) == "--atasare")
        return fixtures::caCopil([&] {
            return atasare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(),
                           QByteArray(argv[5]).toInt(), QByteArray(argv[6]) == "1");
        });
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    TestFurnizoriEFacturiConcurenta test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_furnizoriefacturi_concurenta.moc"
