// Load: many computers entering and saving client invoices on one server at once.
//
// Each simulated computer is a process of its own with its own connection and computer name. In
// a loop until the time is up it numbers a client invoice from one series (Start, as the browser
// asks it), enters 20 lines over a shared set of products - every line moving the depot's live
// stock as the line grid does when a quantity is typed - and saves it through the trade editor
// (SalveazaTOT), timing the save. As a clerk does, it enters every invoice in the one editor,
// which its save resets for the next. At the end the server is checked: the series' numbers are
// consecutive, none twice, one header and no lock left per number; every product's live stock
// moved exactly as much as the book stock rebuilt from the saved documents; no lock and no open
// stock move is left. Prints saves per second, the median and the 99th percentile of the save.
//
//   incarcare [--calculatoare N] [--secunde S] [--produse P] [--reporneste "<command>"]
//
// --reporneste runs the command (e.g. "pg_ctlcluster 15 main restart") halfway through: every
// computer must meet the lost connection, report it, and go on at its next action - the line's
// stock move typed again, the save pressed again - with nothing half-written, so the checks at
// the end hold as without it. The actions that met the loss are counted and printed.
//
// The server is a fresh test server (tests/fixtures): a folder, or with
// VELMORA_TEST_ENGINE=postgresql a database on the PG* server. Without arguments it runs the
// folder with 8 computers, and, when VELMORA_TEST_ENGINE=postgresql is set, first the PostgreSQL
// server with 50. On each engine the raw side then runs with as many computers on a fresh server
// of its own: the sqlite3 API on the folder's file, raw libpq on PostgreSQL, replaying every
// statement the program sent for an invoice, under the same locks (bench/incarcarebruta.h), and
// checked as the program's run is. Each engine's lines end with the program's saves a second
// against the raw side's, and the bench line
// "invoice save among N computers : raw sqlite|postgresql = <ratio of the median saves>, <median> ms".
// Not run by the tests or by scripts/bench.sh: it takes minutes.
#include "bench/ceasblocare.h"
#include "bench/faraecran.h"
#include "bench/incarcarebruta.h"

#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/application.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/screen.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "server/proceduri.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/modulsubrutine.h"
#include "tests/fixtures/fixtures.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/facturi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int LiniiPeFactura = 20;
const QDate Ziua(2009, 3, 15);
platform::components::FakeCutieMesaj *mesaj = nullptr;   // this computer's message box

QString conexiune(const QString &server) { return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server); }

QString codProdus(int i) { return QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')); }

// ---- one simulated computer ------------------------------------------------------------------

struct Calculator {
    QString server;
    QString nume;
    int idSocietate = 0;
    int idUtilizator = 0;
    int secunde = 60;
    int produse = 1000;
};

void pregatesteClientul(const Calculator &c)
{
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    m.heightTwips = 11520;
    platform::os::setScreenMetricsOverride(m);
    server::inregistreazaProceduri();
    auto legatura = std::make_unique<platform::db::Legatura>();
    legatura->Open(conexiune(c.server));
    aMdiAlba::instance().setLegatura(std::move(legatura));
    mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    mesaj->setDefaultAnswer(platform::components::CutieMesaj::Nu);
    ModulSubrutine::setObjMesaj(mesaj);
    DateSesiune &s = ModulSubrutine::Sesiune();
    s.NumeCalculator = c.nume;
    s.AnLucru = 2009;
    s.DataLucru = Ziua;
    s.IdUtilizator = c.idUtilizator;
    s.IdSocietate = c.idSocietate;
    tradedocs::inregistreazaEcranele();
    platform::forms::showActive(&aMdiAlba::instance());
}

int intreruperi = 0;   // this computer's actions that met a lost connection to the server
int ocupari = 0;       // and those refused because another computer held the database too long
QDeadlineTimer renunta;   // a server away longer than this ends the invoice as refused

// Whether the message the last action showed says the connection to the server was lost: the
// user then does the same again once the server is back (counted; the wait is short).
bool legaturaPierduta()
{
    if (mesaj->calls().isEmpty() || !mesaj->last().text.contains(QLatin1String("s-a pierdut")) || renunta.hasExpired())
        return false;
    ++intreruperi;
    mesaj->clear();
    QThread::msleep(200);
    return true;
}

// An action the server refused because another computer held the database past the wait: its
// message asks the user to wait a little and try again, and the computer does, as a user would.
bool serverOcupat()
{
    if (mesaj->calls().isEmpty() || !mesaj->last().text.contains(QLatin1String("folosita de alt calculator")) ||
        renunta.hasExpired())
        return false;
    ++ocupari;
    mesaj->clear();
    QThread::msleep(50);
    return true;
}

// Whether the refused action is one its user would simply do again.
bool incearcaDinNou() { return legaturaPierduta() || serverOcupat(); }

// The refused invoice's editor is closed, its document given back: the next one opens it anew.
void inchideEditorul()
{
    Facturi &f = platform::forms::instance<Facturi>();
    if (f.isLoaded()) {
        ModulSubrutine::Context().EcCurent = 9;
        f.Unload();
    }
}

// One invoice: numbered, 20 lines entered (each moving the stock), saved. Returns the save's
// milliseconds, or a negative number when any step was refused (printed on stderr). A step that
// meets a lost connection or a busy server is done again, as its user would. The lines take
// `coduri` when given, else products picked at random; `laSalvare` runs as Save is pressed.
double oFactura(QRandomGenerator &aleator, int produse, const QStringList &coduri = {},
                const std::function<void()> &laSalvare = {})
{
    mesaj->clear();
    renunta = QDeadlineTimer(180000);
    Facturi &f = platform::forms::instance<Facturi>();
    ContextDocument &c = ModulSubrutine::Context();
    // Between one invoice and the next the program is back in its event loop, as after any
    // action of its user: what the last one posted is done and a closed window is deleted.
    // Without it the posts of every invoice pile up, and Qt, which looks through the waiting
    // ones at each new post, slows down the longer the computer runs.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The clerk enters invoice after invoice in one editor: its save resets it for the next
    // one. It is opened at the first invoice, and again after one that was refused (closed
    // with Escape, back to the browser).
    if (!f.isLoaded()) {
        c = ContextDocument{};
        c.EcCurent = 9;
        f.Lp = QStringLiteral("LP");
        // Opening the editor reads the server: one that met a lost connection is opened again.
        for (;;) {
            try {
                f.Load();
                break;
            } catch (const platform::Eroare &e) {
                if (!e.Descriere.contains(QLatin1String("s-a pierdut")) || renunta.hasExpired())
                    throw;
                ++intreruperi;
                QThread::msleep(200);
            }
        }
    }
    c.DepozitCurent = 1;
    c.DataDocCurent = Ziua;
    c.DataPlatiiCurenta = Ziua;
    int raspuns = 1;
    do {
        raspuns = ModulSubrutine::IncepeDocument({.Operatiune = 0, .IdTop = 1, .Client = QStringLiteral("C1"),
            .DenumireClient = QStringLiteral("Alfa SRL"), .Agent = 5, .DenumireAgent = QStringLiteral("Mihai")});
    } while (raspuns != 0 && incearcaDinNou());
    if (raspuns != 0) {
        std::fprintf(stderr, "Start answered %d\n", raspuns);
        inchideEditorul();
        return -1;
    }
    f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    f.txtTert->setText(QStringLiteral("C1"));
    f.txtClient->setCaption(QStringLiteral("Alfa SRL"));
    f.txtAgent->setText(QStringLiteral("Mihai"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.lblDataDocument->setCaption(Ziua.toString(QStringLiteral("dd/MM/yyyy")));
    auto linii = f.LiniiFacturi->Linii();
    linii->Goleste();
    double net = 0;
    for (int crt = 1; crt <= LiniiPeFactura; ++crt) {
        const QString cod = coduri.isEmpty() ? codProdus(1 + int(aleator.bounded(produse))) : coduri.at(crt - 1);
        const double tastata = 1 + aleator.bounded(3);
        double cantitate = tastata;
        f.SchimbareCantitate(false, cod, 0, cantitate, crt);   // what the grid does on a typed quantity
        while (cantitate == 0 && incearcaDinNou()) {
            cantitate = tastata;
            f.SchimbareCantitate(false, cod, 0, cantitate, crt);
        }
        linii->Adauga(crt, {}, cod, QStringLiteral("Produs ") + cod, cantitate, 10, 0, 19, 3, 0, {});
        net += cantitate * 10;
    }
    linii->setModificat(true);
    f.txtVAlNet->setValoare(net);
    f.txtX->setValoare(net * 0.19);
    f.txtVAlTOT->setValoare(net * 1.19);
    // The user presses Save from the event loop, which has drawn the editor and its lines by
    // then: the save's own redraw of its wait frame would otherwise draw the whole new editor,
    // timed as the save's.
    QCoreApplication::processEvents();
    if (laSalvare)
        laSalvare();
    QElapsedTimer t;
    t.start();
    bool salvat = f.SalveazaTOT();
    while (!salvat && incearcaDinNou()) {
        t.start();   // the save that counts is the one that went through
        salvat = f.SalveazaTOT();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!salvat) {
        std::fprintf(stderr, "save refused: %s\n", qPrintable(mesaj->last().text));
        inchideEditorul();
        return -1;
    }
    return ms;
}

// The offscreen platform's notes about window calls it cannot honour, 50 computers over,
// would bury the tool's own lines.
void faraNoteDePlatforma(QtMsgType tip, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")) || text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tip, context, text)));
}

// Says this computer is ready and waits for the word to start, so that every computer starts
// at once; false when the run was ended instead.
bool laStart()
{
    std::printf("gata\n");
    std::fflush(stdout);
    char linie[16];
    return std::fgets(linie, sizeof linie, stdin) != nullptr;
}

// Products for one invoice's lines, each once, picked at random.
QStringList produseDistincte(QRandomGenerator &aleator, int produse)
{
    QStringList coduri;
    while (coduri.size() < std::min(LiniiPeFactura, produse)) {
        const QString cod = codProdus(1 + int(aleator.bounded(produse)));
        if (!coduri.contains(cod))
            coduri << cod;
    }
    return coduri;
}

// The raw side's computer: an invoice through the program with every statement recorded, then
// the whole record replayed on a raw session until the time is up (bench/incarcarebruta.h), each
// invoice with the series' next number and products picked anew.
int ruleazaCalculatorBrut(const Calculator &c, const QString &adresa, const QString &catalog)
{
    pregatesteClientul(c);
    QRandomGenerator aleator(quint32(qHash(c.nume)));
    // The first invoice opens the editor and reads what only a clerk's first one reads: entered
    // unrecorded. The record is of the next one, as every later invoice runs; its products are
    // distinct, so that each code names one line. A record holding a failed statement would
    // not replay: another invoice is recorded instead.
    if (oFactura(aleator, c.produse) < 0)
        return 3;
    QList<bench::PasInregistrat> pasi;
    qsizetype inceputSalvare = -1;
    QStringList coduriVechi;
    for (int incercare = 1; pasi.isEmpty(); ++incercare) {
        coduriVechi = produseDistincte(aleator, c.produse);
        bench::Inregistrare inregistrare(aMdiAlba::instance().Legatura());
        if (oFactura(aleator, c.produse, coduriVechi, [&] { inceputSalvare = inregistrare.pasi.size(); }) < 0)
            return 3;
        if (inregistrare.esecuri.isEmpty())
            pasi = inregistrare.pasi;
        else if (incercare == 5) {
            std::fprintf(stderr, "raw side: every recorded invoice held a failed statement: %s\n",
                         qPrintable(inregistrare.esecuri.join(QStringLiteral("; "))));
            return 3;
        }
    }
    // The numbering: the step that moves the series, its number taken from the series' locked
    // read before it.
    qsizetype pasNumerotare = -1, citireSerie = -1, mutareSerie = -1;
    for (qsizetype p = 0; p < pasi.size() && pasNumerotare < 0; ++p)
        for (qsizetype i = 0; i < pasi.at(p).instructiuni.size(); ++i) {
            const QString &sql = pasi.at(p).instructiuni.at(i).sql;
            if (citireSerie < 0 && sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("FROM SeriiDocumente")))
                citireSerie = i;
            if (citireSerie >= 0 && sql.startsWith(QLatin1String("UPDATE SeriiDocumente"))) {
                pasNumerotare = p;
                mutareSerie = i;
                break;
            }
            if (i + 1 == pasi.at(p).instructiuni.size())
                citireSerie = -1;
        }
    const qint64 numarVechi =
        pasNumerotare < 0 ? 0 : pasi.at(pasNumerotare).instructiuni.at(mutareSerie).valori.value(0).toLongLong();
    if (numarVechi == 0 || inceputSalvare < 0 || inceputSalvare >= pasi.size()) {
        std::fprintf(stderr, "raw side: the recorded invoice (%d steps) holds no numbering or no save\n", int(pasi.size()));
        return 3;
    }
    // Its key and its products, wherever its statements name them.
    const bench::LocuriNume locuri(pasi, QStringList{QStringLiteral("FC %1").arg(numarVechi)} + coduriVechi);
    if (!locuri.lipsa.isEmpty()) {
        std::fprintf(stderr, "raw side: no recorded statement names %s\n", qPrintable(locuri.lipsa.join(QStringLiteral(", "))));
        return 3;
    }
    Facturi &f = platform::forms::instance<Facturi>();
    if (f.isLoaded())
        f.Unload();
    aMdiAlba::instance().elibereazaLegatura();

    bench::RedareBruta redare(adresa, catalog);
    if (!laStart())
        return 1;
    const QDeadlineTimer sfarsit(qint64(c.secunde) * 1000);
    QElapsedTimer bucla;
    bucla.start();
    while (!sfarsit.hasExpired()) {
        // The key first, once the numbering has read it; the lines' products as the program's
        // computers pick them.
        QStringList noi{QString()};
        for (int l = 0; l < LiniiPeFactura; ++l)
            noi << codProdus(1 + int(aleator.bounded(c.produse)));
        qint64 numar = 0;
        const auto citesteNumarul = [&](qsizetype i, const bench::PrimulRand &rand) {
            if (i != citireSerie)
                return;
            numar = rand(3).isNull() ? rand(1).toLongLong() : rand(3).toLongLong() + 1;
            noi[0] = QStringLiteral("FC %1").arg(numar);
        };
        QElapsedTimer t;
        for (qsizetype p = 0; p < pasi.size(); ++p) {
            if (p == inceputSalvare)
                t.start();
            redare.ruleaza(
                pasi.at(p),
                [&](qsizetype i, QVariantList &valori) {
                    locuri.aplica(p, i, valori, noi);
                    if (p == pasNumerotare && i == mutareSerie)
                        valori[0] = numar;
                },
                p == pasNumerotare ? std::function<void(qsizetype, const bench::PrimulRand &)>(citesteNumarul) : nullptr);
        }
        std::printf("%.3f\n", double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("durata %lld\n", bucla.elapsed());
    std::fflush(stdout);
    return 0;
}

int ruleazaCalculator(const Calculator &c)
{
    pregatesteClientul(c);
    QRandomGenerator aleator(quint32(qHash(c.nume)));
    std::optional<bench::CeasBlocareProgram> ceas;
    if (bench::masoaraBlocarea())
        ceas.emplace(aMdiAlba::instance().Legatura());
    if (!laStart())
        return 1;
    const QDeadlineTimer sfarsit(qint64(c.secunde) * 1000);
    QElapsedTimer bucla;
    bucla.start();
    int refuzuri = 0;
    while (!sfarsit.hasExpired()) {
        const double ms = oFactura(aleator, c.produse);
        if (ms < 0)
            ++refuzuri;
        else
            std::printf("%.3f\n", ms);
    }
    std::printf("intreruperi %d\n", intreruperi);
    std::printf("ocupari %d\n", ocupari);
    std::printf("durata %lld\n", bucla.elapsed());
    std::fflush(stdout);
    ceas.reset();
    Facturi &f = platform::forms::instance<Facturi>();
    if (f.isLoaded())
        f.Unload();
    aMdiAlba::instance().elibereazaLegatura();
    return refuzuri == 0 ? 0 : 3;
}

// ---- the server and the run ------------------------------------------------------------------

void pregatesteServerul(const fixtures::ServerDeTest &s, int produse)
{
    platform::db::Legatura l;
    l.Open(conexiune(s.dir()));
    platform::db::Tranzactie t(l);
    // The fixture may already hold some of these rows: they are added when missing.
    for (const char *sql : {
             "INSERT INTO Agenti (Agent, [Denumire Agent], Inactiv) VALUES (5, 'Mihai', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('PF', 3) ON CONFLICT DO NOTHING",
             "INSERT INTO GrupeProdus ([Grupa Produs], Discount) VALUES ('G1', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG1', 'G1') ON CONFLICT DO NOTHING",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin], [Cod Fiscal], Discount, Credit, [Termen De Plata],"
             " Agent, Inactiv, Lp) VALUES ('C1', 'Alfa SRL', 'RO1', 0, 0, 30, 5, 0, 'LP - Normal') ON CONFLICT DO NOTHING",
             "INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc, TipHartie,"
             " TipFactura) VALUES (1, 'Facturi', 'FC', 'F', 1, 99999999, NULL, 'A4', 'Normal') ON CONFLICT DO NOTHING",
         })
        l.Execute(QString::fromLatin1(sql));
    for (int i = 1; i <= produse; ++i) {
        l.Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs],"
                                 " TVA, [Pret Vanzare], Inactiv) VALUES (?, ?, 'PF', 'SG1', 19, 10, 0)"),
                  {codProdus(i), QStringLiteral("Produs ") + codProdus(i)});
        // A new product may already have its depot rows (made with it).
        long schimbate = 0;
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 1000000, R = 0 WHERE COD = ?"), {codProdus(i)}, &schimbate);
        if (schimbate == 0)
            l.Execute(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES (?, 1000000, 0)"), {codProdus(i)});
    }
    t.commit();
}

QHash<QString, double> stocul(platform::db::Legatura &l)
{
    QHash<QString, double> s;
    for (auto rs = l.Execute(QStringLiteral("SELECT COD, Stoc FROM [1]")); !rs->Eof(); rs->MoveNext())
        s.insert(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble());
    return s;
}

// The book stock as the rebuild from the saved documents gives it, nothing kept.
QHash<QString, double> stoculScriptic(platform::db::Legatura &l)
{
    platform::db::Tranzactie t(l);
    server::recalculeazaStocurile(l, 0);
    QHash<QString, double> s = stocul(l);
    t.rollback();
    return s;
}

qint64 numar(platform::db::Legatura &l, const QString &sql)
{
    auto rs = l.Execute(sql);
    return rs->Eof() ? 0 : rs->Fields(0).Value().toLongLong();
}

struct Rezultat {
    int salvari = 0;
    int intreruperi = 0;      // actions that met the lost connection, all computers
    int calculatoareIntrerupte = 0;
    int ocupari = 0;          // actions refused as busy and done again, all computers
    QString repornire;        // when the server was restarted, and how that ended
    double secunde = 0;
    double mediana = 0;
    double p99 = 0;
    QString blocare;          // the write lock's hold and hand-over (VELMORA_INCARCARE_BLOCARE)
    QStringList greseli;
};

Rezultat ruleaza(int calculatoare, int secunde, int produse, const QString &reporneste = {}, bool brut = false)
{
    Rezultat r;
    fixtures::ServerDeTest s;
    pregatesteServerul(s, produse);
    platform::db::Legatura l;
    l.Open(conexiune(s.dir()));
    const QHash<QString, double> viuInainte = stocul(l);
    const QHash<QString, double> scripticInainte = stoculScriptic(l);

    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < calculatoare; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_COMPUTER"), QStringLiteral("INC%1").arg(i));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--calculator"), s.dir(), QStringLiteral("INC%1").arg(i), QString::number(s.IdSocietate),
                  QString::number(s.IdUtilizator), QString::number(secunde), QString::number(produse),
                  brut ? s.caleSocietate() : QString(), brut && !bench::pePostgres() ? s.caleCatalog() : QString()});
        procese.push_back(std::move(p));
    }
    for (auto &p : procese)
        if (!p->waitForReadyRead(120000) || p->readLine().trimmed() != "gata")
            r.greseli << QStringLiteral("a computer did not start");
    for (auto &p : procese)
        p->write("start\n");
    for (auto &p : procese)   // written now, not when the event loop next runs
        p->waitForBytesWritten(10000);
    if (!reporneste.isEmpty()) {
        // Halfway through, while every computer is busy.
        QElapsedTimer ceas;
        ceas.start();
        QThread::msleep(ulong(secunde) * 500);
        const qint64 inceput = ceas.elapsed();
        const int cod = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), reporneste});
        r.repornire = QStringLiteral("server restarted at %1 s: \"%2\" ended with %3 after %4 s")
                          .arg(double(inceput) / 1000, 0, 'f', 1)
                          .arg(reporneste)
                          .arg(cod)
                          .arg(double(ceas.elapsed() - inceput) / 1000, 0, 'f', 1);
    }
    std::vector<double> timpi;
    bench::NoteBlocare note;
    for (std::size_t calculator = 0; calculator < procese.size(); ++calculator) {
        auto &p = procese[calculator];
        p->waitForFinished(qint64(secunde) * 1000 + 300000);
        if (p->exitCode() != 0)
            r.greseli << QStringLiteral("a computer ended with %1").arg(p->exitCode());
        for (const QByteArray &linie : p->readAllStandardOutput().split('\n')) {
            if (linie.startsWith("intreruperi ")) {
                r.intreruperi += linie.mid(12).toInt();
                r.calculatoareIntrerupte += linie.mid(12).toInt() > 0 ? 1 : 0;
            } else if (note.citeste(linie, int(calculator))) {
            } else if (linie.startsWith("ocupari ")) {
                r.ocupari += linie.mid(8).toInt();
            } else if (linie.startsWith("durata "))
                r.secunde = std::max(r.secunde, linie.mid(7).toDouble() / 1000);
            else if (!linie.trimmed().isEmpty())
                timpi.push_back(linie.toDouble());
        }
    }
    if (!reporneste.isEmpty()) {
        // This connection too was idle through the restart: its first statement meets the loss.
        try {
            l.Execute(QStringLiteral("SELECT 1"));
        } catch (const platform::Eroare &) {
        }
    }
    r.salvari = int(timpi.size());
    r.blocare = note.rezumat();
    std::sort(timpi.begin(), timpi.end());
    if (!timpi.empty()) {
        r.mediana = timpi[timpi.size() / 2];
        r.p99 = timpi[std::min(timpi.size() - 1, timpi.size() * 99 / 100)];
    }

    // The checks refuse to rebuild the book stock while a document is left open: said, not thrown.
    try {
        // The numbers: FC 1 .. FC n, each once, each a saved invoice, none locked.
        const qint64 facturi = numar(l, QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE EC = 9"));
        const qint64 distincte = numar(l, QStringLiteral("SELECT count(DISTINCT Document) FROM CAP_IESIRI WHERE EC = 9"));
        const qint64 ultimul = numar(l, QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 1"));
        const qint64 maxim = numar(l, QStringLiteral("SELECT max(CAST(substr(Document, 4) AS INTEGER)) FROM CAP_IESIRI WHERE EC = 9"));
        if (facturi != distincte || facturi != ultimul || maxim != ultimul)
            r.greseli << QStringLiteral("numbers: %1 headers, %2 distinct, series at %3, highest %4")
                             .arg(facturi).arg(distincte).arg(ultimul).arg(maxim);
        if (facturi < r.salvari)
            r.greseli << QStringLiteral("%1 saves but %2 headers").arg(r.salvari).arg(facturi);
        const qint64 blocari = numar(l, QStringLiteral("SELECT count(*) FROM Lockup"));
        const qint64 deschise = numar(l, QStringLiteral("SELECT count(*) FROM MiscariDeschise"));
        if (blocari || deschise)
            r.greseli << QStringLiteral("%1 locks and %2 open stock moves left").arg(blocari).arg(deschise);

        // Every product's live stock moved exactly as its book stock did.
        const QHash<QString, double> viu = stocul(l);
        const QHash<QString, double> scriptic = stoculScriptic(l);
        int diferite = 0;
        for (auto it = viu.cbegin(); it != viu.cend(); ++it) {
            const double miscareVie = it.value() - viuInainte.value(it.key());
            const double miscareScriptica = scriptic.value(it.key()) - scripticInainte.value(it.key());
            if (qAbs(miscareVie - miscareScriptica) > 1e-6)
                ++diferite;
        }
        if (diferite)
            r.greseli << QStringLiteral("%1 products whose live stock differs from the book stock").arg(diferite);
    } catch (const platform::Eroare &e) {
        r.greseli << e.Descriere;
    }
    return r;
}

void tipareste(const char *motor, int calculatoare, const Rezultat &r)
{
    std::printf("%s, %d computers: %d saves in %.1f s = %.1f saves/s, save median %.1f ms, p99 %.1f ms, %d actions "
                "refused as busy and done again; %s\n",
                motor, calculatoare, r.salvari, r.secunde, r.secunde > 0 ? r.salvari / r.secunde : 0.0, r.mediana, r.p99,
                r.ocupari,
                r.greseli.isEmpty() ? "numbers, stock and locks exact" : qPrintable(r.greseli.join(QStringLiteral("; "))));
    if (!r.blocare.isEmpty())
        std::printf("  %s\n", qPrintable(r.blocare));
    if (!r.repornire.isEmpty())
        std::printf("  %s; %d of %d computers met the lost connection (%d actions reported it and were done "
                    "again)\n",
                    qPrintable(r.repornire), r.calculatoareIntrerupte, calculatoare, r.intreruperi);
    std::fflush(stdout);
}

// The program's run and the raw side's on the same engine, one after the other, each line with its
// checks, then the program's saves a second against the raw side's and the bench line
// "invoice save among N computers : raw <engine> = <ratio of the median saves>, <median> ms".
// False when either run's checks failed.
bool compara(const char *motor, const char *brut, const char *api, int n, int secunde, int produse)
{
    const Rezultat program = ruleaza(n, secunde, produse);
    tipareste(motor, n, program);
    const Rezultat bruta = ruleaza(n, secunde, produse, {}, true);
    tipareste(brut, n, bruta);
    const double pe = program.secunde > 0 ? program.salvari / program.secunde : 0;
    const double brutPe = bruta.secunde > 0 ? bruta.salvari / bruta.secunde : 0;
    std::printf("%s saves/s against %s: %.1f / %.1f = %.2f\n", motor, api, pe, brutPe, brutPe > 0 ? pe / brutPe : 0.0);
    std::printf("invoice save among %d computers : %s = %.2f, %.0f ms\n", n, bench::pePostgres() ? "raw postgresql" : "raw sqlite",
                bruta.mediana > 0 ? program.mediana / bruta.mediana : 0.0, program.mediana);
    std::fflush(stdout);
    return program.greseli.isEmpty() && bruta.greseli.isEmpty();
}

int argument(const QStringList &a, const QString &nume, int implicit)
{
    const int i = a.indexOf(nume);
    return i >= 0 && i + 1 < a.size() ? a.at(i + 1).toInt() : implicit;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::desenFaraEcran();
    qInstallMessageHandler(faraNoteDePlatforma);
    platform::forms::Application app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 8 && a.at(1) == QLatin1String("--calculator")) {
        Calculator c{a.at(2), a.at(3), a.at(4).toInt(), a.at(5).toInt(), a.at(6).toInt(), a.at(7).toInt()};
        if (a.size() >= 10 && !a.at(8).isEmpty())
            return ruleazaCalculatorBrut(c, a.at(8), a.at(9));
        return ruleazaCalculator(c);
    }
    const int secunde = argument(a, QStringLiteral("--secunde"), 60);
    const int produse = argument(a, QStringLiteral("--produse"), 1000);
    const int ales = argument(a, QStringLiteral("--calculatoare"), 0);
    const qsizetype r = a.indexOf(QStringLiteral("--reporneste"));
    const QString reporneste = r >= 0 && r + 1 < a.size() ? a.at(r + 1) : QString();
    bool bun = true;
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") == QLatin1String("postgresql")) {
        const int n = ales > 0 ? ales : 50;
        if (reporneste.isEmpty())
            bun = compara("postgresql", "raw postgresql", "raw libpq's", n, secunde, produse);
        else {
            const Rezultat rezultat = ruleaza(n, secunde, produse, reporneste);
            tipareste("postgresql", n, rezultat);
            return rezultat.greseli.isEmpty() ? 0 : 1;   // the restart is the PostgreSQL server's: no folder run
        }
        qunsetenv("VELMORA_TEST_ENGINE");
    }
    bun = compara("sqlite folder", "raw sqlite", "raw sqlite3's", ales > 0 ? ales : 8, secunde, produse) && bun;
    return bun ? 0 : 1;
}
