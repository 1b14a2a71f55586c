// Two computers (two processes, VELMORA_COMPUTER PC1 and PC2) on one server folder at once:
// each takes the same product line by line from depot 1, saves issues and transfers of another
// product from the stock-document screen (each line raised, then lowered) and saves
// stock-takings of depot 1. The takes never go below the reserved stock and add up to what left
// the depot; the depot keeps what the saved lines leave it, the transfers' destination holds
// what they carry; every document gets a key of its own; the file stays sound.
//
// The stock rebuild among them: a document opened after its check, whose lines move a depot it
// has not reached yet, stops it there rather than see its move undone; a line's move on a depot
// being rebuilt waits for that depot's end, a product without a row too; computers saving while
// another rebuilds again and again leave every depot's live stock equal to what its stored
// documents add up to. Computers starting stock documents at once, a rebuild among them, each
// get the next key of its kind, none twice.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/forms/application.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/screen.h"
#include "platform/db/tranzactie.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/fixtures.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <iostream>
#include <string>

namespace {

constexpr int Luari = 30;
constexpr int Inventare = 5;
constexpr int Documente = 8;   // issues and transfers, alternately

const QDate Ziua(2009, 3, 1);

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder); }

// This process as the computer VELMORA_COMPUTER names, on the main window's connection, in
// depot `depozit`; the message box records.
platform::components::FakeCutieMesaj *conecteaza(const QString &folder, int depozit)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    server::inregistreazaProceduri();
    auto l = std::make_unique<platform::db::Legatura>();
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
    ModulSubrutine::Sesiune().NumeCalculator = qEnvironmentVariable("VELMORA_COMPUTER");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = Ziua;
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().DepozitCurent = depozit;
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    stock::inregistreazaEcranele();
    return mesaje;
}

// The screen of an issue (class 3) or a transfer (class 4) loaded, depot 1 picked and the date
// passed.
stock::OsBonConsum &ecranStoc(bool transfer)
{
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = transfer ? 4 : 3;
    auto &e = platform::forms::instance<stock::OsBonConsum>();
    e.Load();
    e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.DataInv->setValue(Ziua);
    ModulSubrutine::Context().DataDocCurent = Ziua;
    ModulSubrutine::Context().DataPlatiiCurenta = Ziua;
    return e;
}

// The rest of the header: a transfer's destination, depot 2, then the type, whose pick starts
// the document.
void alegeTipul(stock::OsBonConsum &e, bool transfer)
{
    if (transfer)
        e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
    e.aleTipul({QStringLiteral("1"), transfer ? QStringLiteral("Transfer") : QStringLiteral("Consum"),
                QStringLiteral("Bon Consum"), QStringLiteral("371"), transfer ? QStringLiteral("904") : QStringLiteral("903")});
}

// One stock document of depot 1 from the screen, as a user enters it: an issue (class 3) or a
// transfer to depot 2 (class 4), one line of P1 raised to 10, then lowered to 4, saved. Prints
// the kind, the key and the quantity its line was saved with ("esec" when the save failed).
void documentStoc(bool transfer)
{
    auto &e = ecranStoc(transfer);
    alegeTipul(e, transfer);
    const QString cheie = (*e.txt)(3)->text();
    platform::linegrids::LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Lapte"), QStringLiteral("2")});
    d.setQuantity(1, 10);
    d.setQuantity(1, 4);
    const double cantitate = d.lines().value(0).Cantitate();
    d.escape();
    e.Salveaza();
    if (e.isLoaded()) {
        std::printf("esec %s\n", qPrintable(cheie));
        e.Unload();
        ModulSubrutine::ElibereazaDocument();
        return;
    }
    std::printf("%s %s;%g\n", transfer ? "transfer" : "bon", qPrintable(cheie), cantitate);
}

// One computer: `Luari` takes of one P3 each on one line, then `Documente` issues and transfers
// of P1, then `Inventare` stock-takings; prints the quantity its line ended with, each
// document's key and quantity and each stock-taking's key. A message other than the lack of
// stock is printed too, and fails the test.
int calculator(const QString &folder)
{
    auto *mesaje = conecteaza(folder, 1);
    double linie = 0;
    for (int i = 0; i < Luari; ++i) {
        double cantitate = linie + 1;
        shell::TranzactieStoc t;
        ModulSubrutine::MiscaStocul(false, QStringLiteral("P3"), linie, cantitate);
        t.commit();
        linie = cantitate;
    }
    std::printf("luat %g\n", linie);
    for (int i = 0; i < Documente; ++i)
        documentStoc(i % 2 == 1);
    for (int i = 0; i < Inventare; ++i) {
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = 1;
        ModulSubrutine::Context().DepozitCurent = 1;
        ModulSubrutine::Context().DataDocCurent = Ziua;
        auto &e = platform::forms::instance<stock::OSInventar>();
        e.Load();
        e.LiniiInv->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 10, 2, 10);
        e.LiniiInv->IncheieIncarcarea();
        const bool scris = e.SalveazaInventarul() == stock::OSInventar::Salvare::Scrisa;
        std::printf("%s %s\n", scris ? "inventar" : "esec", qPrintable(ModulSubrutine::Context().DocumentCurent));
        e.Unload();
    }
    for (const auto &m : mesaje->calls())
        if (m.title != QLatin1String("Lipsa Marfa"))
            std::printf("mesaj %s: %s\n", qPrintable(m.title), qPrintable(m.text));
    std::fflush(stdout);
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}


// ---- computers of the rebuild and start cases ----------------------------------------------

void spune(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The test's next line on stdin ("" once it is closed).
QString asculta()
{
    std::string linie;
    if (!std::getline(std::cin, linie))
        return {};
    return QString::fromStdString(linie).trimmed();
}

// Starts a stock document of depot DepozitCurent as its screen does: an issue (class 3), another
// receipt (class 2), or a transfer to depot 2 (class 4); its key, or "" when Start refused or
// failed.
QString pornesteDocument(bool transfer, bool intrare = false)
{
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent.clear();
    c.EcCurent = transfer ? 4 : intrare ? 2 : 3;
    c.DataDocCurent = Ziua;
    c.DataPlatiiCurenta = Ziua;
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = transfer ? 8 : 7, .DescriereDepozit = QStringLiteral("Central"),
                                                  .Primitor = transfer ? QString() : QStringLiteral("Atelier"),
                                                  .CatreDep = transfer ? 2 : 0,
                                                  .DesDepozit = transfer ? QStringLiteral("Magazin") : QString(),
                                                  .TipBon = transfer ? 904 : intrare ? 902 : 903});
    return r == 0 ? c.DocumentCurent : QString();
}

// The rebuild, paused where `pauze` says ("i<n>" before depot n's transaction, "d<n>" once depot
// n is rebuilt, its transaction still open): it says where it is and waits for the test's line.
// Ends with "gata", or "refuz <n>" with the depot it was refused at (0 at the first check).
int recalculeazaCuPauze(const QString &folder, const QStringList &pauze)
{
    conecteaza(folder, 1);
    int unde = 0;
    server::inainteDeDepozit() = [&](int depozit) {
        unde = depozit;
        if (pauze.contains(QStringLiteral("i%1").arg(depozit))) {
            spune(QStringLiteral("inainte %1").arg(depozit));
            asculta();
        }
    };
    server::dupaDepozit() = [&](int depozit) {
        if (pauze.contains(QStringLiteral("d%1").arg(depozit))) {
            spune(QStringLiteral("dupa %1").arg(depozit));
            asculta();
        }
    };
    try {
        server::recalculeazaStocurile(aMdiAlba::instance().Legatura(), 0);
    } catch (const platform::Eroare &e) {
        spune(QStringLiteral("refuz %1 %2").arg(unde).arg(e.Numar));
        return 0;
    }
    spune(QStringLiteral("gata"));
    return 0;
}

// A user at a stock document of depot `depozit`, one step per line of the test: "porneste"
// (an issue) or "porneste-intrare" (another receipt), "ia <cod> <cantitate>" (the line
// takes that much more), "primeste <cod> <cantitate>" (the receipt's line brings that much), "salveaza" (its lines stored, the lock and
// the record of its moves released, in one transaction). Each step says what it did.
int documentPasCuPas(const QString &folder, int depozit)
{
    conecteaza(folder, depozit);
    QMap<QString, double> linii;
    for (QString pas = asculta(); !pas.isEmpty(); pas = asculta()) {
        const QStringList p = pas.split(u' ');
        if (p[0] == QLatin1String("porneste")) {
            spune(QStringLiteral("cheie ") + pornesteDocument(false));
        } else if (p[0] == QLatin1String("porneste-intrare")) {
            spune(QStringLiteral("cheie ") + pornesteDocument(false, true));
        } else if (p[0] == QLatin1String("ia") || p[0] == QLatin1String("primeste")) {
            spune(QStringLiteral("incep"));
            double cantitate = linii.value(p[1]) + p[2].toDouble();
            shell::TranzactieStoc t;
            if (p[0] == QLatin1String("ia")) {
                ModulSubrutine::MiscaStocul(false, p[1], linii.value(p[1]), cantitate);
            } else {
                double neschimbata = 0;
                ModulSubrutine::MiscaStocul(true, p[1], p[2].toDouble(), neschimbata);
            }
            t.commit();
            linii[p[1]] = cantitate;
            spune(QStringLiteral("linie %1").arg(cantitate));
        } else if (p[0] == QLatin1String("salveaza")) {
            platform::db::Legatura &l = aMdiAlba::instance().Legatura();
            const QString cheie = ModulSubrutine::Context().DocumentCurent;
            platform::db::Tranzactie t(l);
            for (auto i = linii.cbegin(); i != linii.cend(); ++i)
                l.Execute(QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                                         " VALUES (?, ?, ?, ?, 1, 1)"),
                          {cheie, i.key(), i.key(), i.value()});
            ModulSubrutine::ElibereazaDocument(cheie);
            t.commit();
            spune(QStringLiteral("salvat"));
        }
    }
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// Rebuilds again and again until the file `stop` exists; says how many ran and were refused.
int recalculeazaInBucla(const QString &folder, const QString &stop)
{
    conecteaza(folder, 1);
    int rulate = 0, refuzate = 0;
    while (!QFile::exists(stop)) {
        try {
            server::recalculeazaStocurile(aMdiAlba::instance().Legatura(), 0);
            ++rulate;
        } catch (const platform::Eroare &e) {
            if (e.Numar != server::EroareDocumenteDeschise) {
                spune(QStringLiteral("eroare ") + e.Descriere);
                return 1;
            }
            ++refuzate;
        }
    }
    spune(QStringLiteral("rulate %1 refuzate %2").arg(rulate).arg(refuzate));
    return 0;
}

// `cate` stock documents of depot 1 from the screen, issues and transfers alternately, as
// documentStoc enters them; any message but the lack of stock is printed too.
int documenteInSir(const QString &folder, int cate)
{
    auto *mesaje = conecteaza(folder, 1);
    for (int i = 0; i < cate; ++i)
        documentStoc(i % 2 == 1);
    for (const auto &m : mesaje->calls())
        if (m.title != QLatin1String("Lipsa Marfa"))
            spune(QStringLiteral("mesaj %1: %2").arg(m.title, m.text));
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// Starts a stock document of depot 1 from its screen as the user enters the header: an issue,
// or a transfer to depot 2. A refused start sends the header back to be entered again: depot,
// destination and type are picked again (the date box keeps its date), up to `incercari` times;
// after the first refusal it says "refuzat" and waits for the test's line. The key, or "" when
// every try was refused; the screen is left with its document locked.
QString pornesteDinEcran(bool transfer, int incercari)
{
    auto &e = ecranStoc(transfer);
    for (int i = 0; i < incercari && !e.DocumentPornit(); ++i) {
        if (i == 1) {
            spune(QStringLiteral("refuzat"));
            asculta();
        }
        if (i > 0)
            e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
        alegeTipul(e, transfer);
    }
    const QString cheie = e.DocumentPornit() ? (*e.txt)(3)->text() : QString();
    e.Unload();
    return cheie;
}

// `cate` starts of stock documents of depot 1 from the screen, issues and transfers alternately,
// each key kept locked, on a short wait for a busy file (one second) so that a held file refuses
// a start: prints each key ("" for a start that gave none) and every message shown.
int pornesteInSir(const QString &folder, int cate)
{
    auto *mesaje = conecteaza(folder, 1);
    aMdiAlba::instance().Legatura().setCommandTimeout(1);
    for (int i = 0; i < cate; ++i)
        spune(QStringLiteral("cheie ") + pornesteDinEcran(i % 2 == 1, 20));
    for (const auto &m : mesaje->calls())
        spune(QStringLiteral("mesaj %1: %2").arg(m.title, m.text));
    return 0;
}

// A user at the stored transfer `cheie` (depot 1 to depot 2): reopened from the list, its first
// line lowered to 3; says "gata", and saves once told to, then says whether it saved.
int resalveazaTransferul(const QString &folder, const QString &cheie)
{
    conecteaza(folder, 1);
    ModulSubrutine::Context().EcCurent = 4;
    ModulSubrutine::Context().DocumentCurent = cheie;
    if (ModulSubrutine::IncepeDocument({.Operatiune = 10}) != 0)
        return 1;
    auto &e = platform::forms::instance<stock::OsBonConsum>();
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    platform::linegrids::LineGridDriver d(*e.LiniiBon);
    d.setQuantity(1, 3);
    d.escape();
    spune(QStringLiteral("gata"));
    asculta();
    e.Salveaza();
    spune(e.isLoaded() ? QStringLiteral("esec") : QStringLiteral("salvat"));
    aMdiAlba::instance().elibereazaLegatura();
    return 0;
}

// What the stored documents of depot `depozit` add up to, per product, beside its live stock:
// the products where the two differ, "cod live/book" each ("" when none does).
QString stocDiferitDeDocumente(platform::db::Legatura &l, int depozit)
{
    QVariantList valori;
    const QString miscari = server::miscariDepozit(l, depozit, valori);
    QStringList diferite;
    for (auto rs = l.Execute(QStringLiteral("SELECT s.COD, s.Stoc, coalesce((SELECT sum(m.Q) FROM (%1) m WHERE m.COD = s.COD), 0)"
                                            " FROM [%2] s ORDER BY s.COD")
                                 .arg(miscari)
                                 .arg(depozit),
                             valori);
         !rs->Eof(); rs->MoveNext())
        if (qAbs(rs->Fields(1).Value().toDouble() - rs->Fields(2).Value().toDouble()) > 1e-9)
            diferite << QStringLiteral("%1 %2/%3").arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                                       rs->Fields(2).Value().toString());
    return diferite.join(QStringLiteral(", "));
}

}  // namespace

class TestStocConcurent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void douaCalculatoare();
    void documentDeschisDupaVerificareOpresteRecalcularea();
    void miscareaAsteaptaDepozitulInRecalculare();
    void salvariInTimpulRecalcularilorRepetate();
    void pornirileSimultaneIauCheiConsecutive();
    void transferulAsteaptaPerioadaFaraStoculDestinatiei();

private:
    // Stock types 902 (another receipt), 903 (issue), 904 (transfer); stored receipts giving
    // depot 1 1000 of P1 ("INTRARI/IESIRI 1") and depot 2 10 of P1 ("INTRARI/IESIRI 2"); the live
    // stock rebuilt from them (P1's reserved 2 in depot 1 stays).
    void pregateste();
    std::unique_ptr<QProcess> porneste(const QString &calculator, const QStringList &argumente);
    std::unique_ptr<fixtures::ServerDeTest> server_;
};

void TestStocConcurent::pregateste()
{
    server_ = std::make_unique<fixtures::ServerDeTest>();
    platform::db::Legatura l;
    l.Open(conexiune(server_->dir()));
    l.Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                             " VALUES (902, 'Receptie', 'Bon Consum', '371', 2), (903, 'Consum', 'Bon Consum', '601', 3),"
                             " (904, 'Transfer', 'Bon Consum', '371', 4)"));
    for (const auto &[depozit, cantitate] : {std::pair{1, 1000}, std::pair{2, 10}}) {
        const QString cheie = QStringLiteral("INTRARI/IESIRI %1").arg(depozit);
        l.Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Valoare, Validat, Ec)"
                                 " VALUES (?, ?, ?, 902, 0, 0, 2)"),
                  {cheie, Ziua, depozit});
        l.Execute(QStringLiteral("INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                                 " VALUES (?, 'P1', 'Lapte', ?, 1, 1)"),
                  {cheie, cantitate});
    }
    server::recalculeazaStocurile(l, 0);
    QCOMPARE(l.Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 10.0);
}

std::unique_ptr<QProcess> TestStocConcurent::porneste(const QString &calculator, const QStringList &argumente)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    fixtures::pornesteCopil(*p, argumente, calculator, env);
    p->waitForStarted();
    return p;
}

namespace {

using fixtures::urmatoareaLinie;

void scrie(QProcess &p, const QString &linie)
{
    p.write((linie + u'\n').toUtf8());
    p.waitForBytesWritten(10000);
}

// How many sessions of the test's PostgreSQL database wait for a lock another holds.
int inAsteptare(platform::db::Legatura &l)
{
    return l.Execute(QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                    " WHERE datname = current_database() AND wait_event_type = 'Lock'"))
        ->Fields(0).Value().toInt();
}

}  // namespace

// The rebuild checked for open documents and did depot 1; before depot 2's turn PC2 opened an
// issue there and took 3 of P1. Depot 2 is not rebuilt under that move (which would give the 3
// back to the live stock while the issue, once saved, takes them from the book one): the
// rebuild stops there, depot 1 stays rebuilt, and after the save both depots agree with their
// documents.
void TestStocConcurent::documentDeschisDupaVerificareOpresteRecalcularea()
{
    pregateste();
    auto recalculare = porneste(QStringLiteral("PCR"), {QStringLiteral("--recalculeaza"), server_->dir(), QStringLiteral("i2")});
    QCOMPARE(urmatoareaLinie(*recalculare), QStringLiteral("inainte 2"));
    auto pc2 = porneste(QStringLiteral("PC2"), {QStringLiteral("--document"), server_->dir(), QStringLiteral("2")});
    scrie(*pc2, QStringLiteral("porneste"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("cheie INTRARI/IESIRI 3"));
    scrie(*pc2, QStringLiteral("ia P1 3"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("incep"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("linie 3"));

    scrie(*recalculare, QStringLiteral("continua"));
    QCOMPARE(urmatoareaLinie(*recalculare), QStringLiteral("refuz 2 %1").arg(server::EroareDocumenteDeschise));
    QVERIFY2(recalculare->waitForFinished(60000), qPrintable(fixtures::despreCopil(*recalculare)));

    platform::db::Legatura l;
    l.Open(conexiune(server_->dir()));
    QCOMPARE(l.Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 7.0);
    scrie(*pc2, QStringLiteral("salveaza"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("salvat"));
    pc2->closeWriteChannel();
    QVERIFY2(pc2->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc2)));
    QCOMPARE(stocDiferitDeDocumente(l, 1), QString());
    QCOMPARE(stocDiferitDeDocumente(l, 2), QString());
    QCOMPARE(l.Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'"))->Fields(0).Value().toDouble(), 7.0);
}

// PC2 opened another receipt of depot 2 before the rebuild reached it. While depot 2 is being
// rebuilt, its line brings 5 of P2, which depot 2 has no row for yet: the move waits for the
// rebuild's end there (on a server the depot's table is held, not only its rows), then goes
// through; saved, depot 2 holds what its documents say.
void TestStocConcurent::miscareaAsteaptaDepozitulInRecalculare()
{
    pregateste();
    auto recalculare = porneste(QStringLiteral("PCR"),
                                {QStringLiteral("--recalculeaza"), server_->dir(), QStringLiteral("i2,d2")});
    QCOMPARE(urmatoareaLinie(*recalculare), QStringLiteral("inainte 2"));
    auto pc2 = porneste(QStringLiteral("PC2"), {QStringLiteral("--document"), server_->dir(), QStringLiteral("2")});
    scrie(*pc2, QStringLiteral("porneste-intrare"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("cheie INTRARI/IESIRI 3"));
    scrie(*recalculare, QStringLiteral("continua"));
    QCOMPARE(urmatoareaLinie(*recalculare), QStringLiteral("dupa 2"));

    platform::db::Legatura l;
    l.Open(conexiune(server_->dir()));
    scrie(*pc2, QStringLiteral("primeste P2 5"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("incep"));
    if (server_->estePostgres())
        QTRY_COMPARE_WITH_TIMEOUT(inAsteptare(l), 1, 60000);
    QVERIFY(!pc2->canReadLine());
    scrie(*recalculare, QStringLiteral("continua"));
    QCOMPARE(urmatoareaLinie(*recalculare), QStringLiteral("gata"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("linie 5"));
    scrie(*pc2, QStringLiteral("salveaza"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("salvat"));
    pc2->closeWriteChannel();
    QVERIFY2(pc2->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc2)));
    QVERIFY2(recalculare->waitForFinished(60000), qPrintable(fixtures::despreCopil(*recalculare)));
    QCOMPARE(l.Execute(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P2'"))->Fields(0).Value().toDouble(), 5.0);
    QCOMPARE(stocDiferitDeDocumente(l, 1), QString());
    QCOMPARE(stocDiferitDeDocumente(l, 2), QString());
}

// Four computers save issues and transfers of depot 1 from the screen (each line raised, then
// lowered) while a fifth rebuilds again and again: once all are saved, both depots hold what
// their documents add up to.
void TestStocConcurent::salvariInTimpulRecalcularilorRepetate()
{
    pregateste();
    QTemporaryDir dosar;
    const QString stop = dosar.filePath(QStringLiteral("stop"));
    auto recalculare = porneste(QStringLiteral("PCR"), {QStringLiteral("--bucla"), server_->dir(), stop});
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 1; i <= 4; ++i)
        procese.push_back(porneste(QStringLiteral("PC%1").arg(i), {QStringLiteral("--documente"), server_->dir(), QStringLiteral("30")}));
    int salvate = 0;
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 300000), qPrintable(fixtures::despreCopil(*p)));
        for (const QString &linie : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(linie.startsWith(QLatin1String("bon ")) || linie.startsWith(QLatin1String("transfer ")), qPrintable(linie));
            ++salvate;
        }
    }
    QCOMPARE(salvate, 4 * 30);
    QFile(stop).open(QIODevice::WriteOnly);
    const QString rulate = urmatoareaLinie(*recalculare);
    QVERIFY2(rulate.startsWith(QLatin1String("rulate ")), qPrintable(rulate));
    qInfo("%s", qPrintable(rulate));
    QVERIFY2(recalculare->waitForFinished(60000), qPrintable(fixtures::despreCopil(*recalculare)));
    platform::db::Legatura l;
    l.Open(conexiune(server_->dir()));
    QCOMPARE(stocDiferitDeDocumente(l, 1), QString());
    QCOMPARE(stocDiferitDeDocumente(l, 2), QString());
}

// Four computers start stock documents of depot 1 at once from the screen, issues and transfers
// alternately, while a fifth rebuilds again and again: every start gets its key, each kind
// numbered on from the largest stored one without gap, none twice. Their first starts meet the
// file held by another writer and are refused (a busy file, the only message shown); each then
// enters the header again and picks the type, and that start gets its key like the others.
void TestStocConcurent::pornirileSimultaneIauCheiConsecutive()
{
    constexpr int Calculatoare = 4;
    constexpr int Fiecare = 20;
    pregateste();
    QTemporaryDir dosar;
    const QString stop = dosar.filePath(QStringLiteral("stop"));
    const bool fisierTinut = !server_->estePostgres();
    std::vector<std::unique_ptr<QProcess>> procese;
    {
        // On the embedded server a writer holds the whole file: every first start waits for it
        // and is refused once its wait runs out.
        platform::db::Legatura l;
        l.Open(conexiune(server_->dir()));
        std::optional<platform::db::Tranzactie> tinut;
        if (fisierTinut)
            tinut.emplace(l);
        for (int i = 1; i <= Calculatoare; ++i)
            procese.push_back(porneste(QStringLiteral("PC%1").arg(i),
                                       {QStringLiteral("--porneste"), server_->dir(), QString::number(Fiecare)}));
        if (fisierTinut)
            for (auto &p : procese)
                QCOMPARE(urmatoareaLinie(*p), QStringLiteral("refuzat"));
    }
    auto recalculare = porneste(QStringLiteral("PCR"), {QStringLiteral("--bucla"), server_->dir(), stop});
    const auto opreste = qScopeGuard([&] {
        QFile(stop).open(QIODevice::WriteOnly);
        recalculare->waitForFinished(60000);
    });
    for (auto &p : procese)
        p->closeWriteChannel();
    QStringList chei;
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 300000), qPrintable(fixtures::despreCopil(*p)));
        const QStringList linii = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The messages come last; a refusal of another kind explains a start without a key.
        for (const QString &linie : linii)
            if (linie.startsWith(QLatin1String("mesaj ")))
                QVERIFY2(linie.startsWith(QLatin1String("mesaj Eroare: Timpul de asteptare a expirat")), qPrintable(linie));
        for (const QString &linie : linii) {
            if (linie == QLatin1String("refuzat") || linie.startsWith(QLatin1String("mesaj ")))
                continue;
            QVERIFY2(linie.startsWith(QLatin1String("cheie ")) && linie.size() > 6, qPrintable(linie));
            chei << linie.mid(6);
        }
    }
    QStringList asteptate;
    for (int n = 1; n <= Calculatoare * Fiecare / 2; ++n)
        asteptate << QStringLiteral("INTRARI/IESIRI %1").arg(n + 2) << QStringLiteral("TRANSFER %1").arg(n);
    chei.sort();
    asteptate.sort();
    QCOMPARE(chei, asteptate);
}

void TestStocConcurent::douaCalculatoare()
{
    fixtures::ServerDeTest server;
    {
        platform::db::Legatura l;
        l.Open(conexiune(server.dir()));
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 50, R = 5 WHERE COD = 'P3'"));
        // 56 of P1 free: the lines (4 each, raised to 10 first) ask for more than that in all.
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 60, R = 4 WHERE COD = 'P1'"));
        l.Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                                 " VALUES (903, 'Consum', 'Bon Consum', '601', 3), (904, 'Transfer', 'Bon Consum', '371', 4)"));
    }
    std::vector<std::unique_ptr<QProcess>> procese;
    for (const char *nume : {"PC1", "PC2"})
        procese.push_back(porneste(QLatin1String(nume), {QStringLiteral("--calculator"), server.dir()}));
    double luat = 0;
    QStringList chei;
    // Key -> quantity saved, per kind.
    QMap<QString, double> bonuri, transferuri;
    const auto document = [](QMap<QString, double> &m, const QString &text) {
        const qsizetype punct = text.lastIndexOf(u';');
        QVERIFY(!m.contains(text.left(punct)));
        m.insert(text.left(punct), text.mid(punct + 1).toDouble());
    };
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 120000), qPrintable(fixtures::despreCopil(*p)));
        for (const QString &linie : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (linie.startsWith(QLatin1String("luat ")))
                luat += linie.mid(5).toDouble();
            else if (linie.startsWith(QLatin1String("inventar ")))
                chei << linie.mid(9);
            else if (linie.startsWith(QLatin1String("bon ")))
                document(bonuri, linie.mid(4));
            else if (linie.startsWith(QLatin1String("transfer ")))
                document(transferuri, linie.mid(9));
            else
                QFAIL(qPrintable(linie));
        }
    }
    platform::db::Legatura l;
    l.Open(conexiune(server.dir()));
    auto valoare = [&l](const QString &sql) { return l.Execute(sql)->Fields(0).Value(); };
    // 45 free: both lines together got exactly that, and the reserved 5 stayed.
    QCOMPARE(luat, 45.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 5.0);
    QCOMPARE(chei.size(), 2 * Inventare);
    QCOMPARE(QSet<QString>(chei.begin(), chei.end()).size(), 2 * Inventare);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapInventar")).toInt(), 2 * Inventare);
    // Every issue and transfer stored with its own key and the quantity its screen showed; depot 1
    // lost exactly what they hold (the rest of each raise came back), never more than was free;
    // depot 2 received what the transfers hold.
    QCOMPARE(bonuri.size() + transferuri.size(), 2 * Documente);
    double scos = 0, primit = 0;
    for (auto [m, tabel] : {std::pair{&bonuri, QStringLiteral("LiniiBonC")}, std::pair{&transferuri, QStringLiteral("LiniiTransfer")}}) {
        QCOMPARE(valoare(QStringLiteral("SELECT count(DISTINCT Document) FROM %1").arg(tabel)).toInt(), int(m->size()));
        for (auto i = m->cbegin(); i != m->cend(); ++i) {
            auto rs = l.Execute(QStringLiteral("SELECT Cantitatea FROM %1 WHERE Document = ? AND [Cod Produs] = 'P1'").arg(tabel),
                                {i.key()});
            QVERIFY2(!rs->Eof(), qPrintable(i.key()));
            QCOMPARE(rs->Fields(0).Value().toDouble(), i.value());
            scos += i.value();
            if (m == &transferuri)
                primit += i.value();
        }
    }
    QVERIFY(scos > 0 && scos <= 56);
    QVERIFY(primit > 0);
    const double stocP1 = valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble();
    QCOMPARE(stocP1, 60 - scos);
    QVERIFY(stocP1 >= 4);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'")).toDouble(), primit);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(), 0);
    QCOMPARE(platform::db::verificaIntegritatea(l), QStringLiteral("ok"));
}

// A stored transfer from depot 1 to depot 2 saved again while depot 1's stock documents are
// being closed: it waits for the validation before it holds anything of depot 2, whose documents
// take its products meanwhile.
void TestStocConcurent::transferulAsteaptaPerioadaFaraStoculDestinatiei()
{
    pregateste();
    if (!server_->estePostgres())
        QSKIP("a server folder holds one write transaction at a time");
    platform::db::Legatura l;
    l.Open(conexiune(server_->dir()));
    l.Execute(QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit, Valoare, Printat,"
                             " Validat) VALUES ('TRANSFER 1', ?, 1, 904, 2, 0, 0, 0)"),
              {Ziua});
    l.Execute(QStringLiteral("INSERT INTO LiniiTransfer (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt)"
                             " VALUES ('TRANSFER 1', 'P1', 'Lapte', 4, 1, 1)"));
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("--resalveaza"), server_->dir(), QStringLiteral("TRANSFER 1")});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("gata"));

    platform::db::Legatura validare;
    validare.Open(conexiune(server_->dir()));
    std::optional<platform::db::Tranzactie> tinuta(std::in_place, validare);
    validare.Execute(QStringLiteral("UPDATE Depozite SET Altele = '2009-02-28' WHERE Depozit = 1"));
    scrie(*pc1, QStringLiteral("salveaza"));
    QTRY_COMPARE_WITH_TIMEOUT(inAsteptare(l), 1, 60000);
    QString ocupat;
    {
        platform::db::Tranzactie t(l);
        try {
            l.Execute(QStringLiteral("SELECT COD FROM [2] WHERE COD = 'P1' FOR UPDATE NOWAIT"));
        } catch (const platform::Eroare &e) {
            ocupat = e.Descriere;
        }
    }
    QVERIFY2(ocupat.isEmpty(), qPrintable(ocupat));
    tinuta->commit();
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("salvat"));
    QVERIFY2(pc1->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc1)));
    QCOMPARE(l.Execute(QStringLiteral("SELECT Cantitatea FROM LiniiTransfer WHERE Document = 'TRANSFER 1'"))
                 ->Fields(0).Value().toDouble(),
             3.0);
}

int main(int argc, char **argv)
{
    platform::forms::Application app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return calculator(QString::fromLocal8Bit(argv[2])); });
    const QByteArray rol = argc == 4 ? QByteArray(argv[1]) : QByteArray();
    if (rol == "--recalculeaza" || rol == "--document" || rol == "--bucla" || rol == "--documente" ||
        rol == "--porneste" || rol == "--resalveaza")
        return fixtures::caCopil([&] {
            const QString folder = QString::fromLocal8Bit(argv[2]);
            const QString argument = QString::fromLocal8Bit(argv[3]);
            if (rol == "--recalculeaza")
                return recalculeazaCuPauze(folder, argument.split(u','));
            if (rol == "--document")
                return documentPasCuPas(folder, argument.toInt());
            if (rol == "--bucla")
                return recalculeazaInBucla(folder, argument);
            if (rol == "--documente")
                return documenteInSir(folder, argument.toInt());
            if (rol == "--porneste")
                return pornesteInSir(folder, argument.toInt());
            return resalveazaTransferul(folder, argument);
        });
    TestStocConcurent test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stoc_concurent.moc"
