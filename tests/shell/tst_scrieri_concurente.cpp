// Several computers (processes of their own, VELMORA_COMPUTER naming each) writing on one
// PostgreSQL server at once: a write locks only the rows it decides on, so a transaction held
// open on one series and depot keeps no save of another series and depot waiting, and neither
// does a stock rebuild held open; two saves taking the same products in opposite orders both
// commit (the server ends one for the deadlock and it runs again, unseen), and so do two line
// changes as the editors run them; eight computers taking one product never take more than its
// free stock; closing a period waits for the saves of that period already under way, and
// refuses those after it. The order of events is what is
// checked, never a time: a computer that holds its transaction waits for a line on its input.
//
// On a server folder one write transaction holds the whole file, as it always has: these
// cases are the server's.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/application.h"
#include "platform/os/windowtimer.h"
#include "server/proc_recalculeaza_stocuri.h"
#include "server/proceduri.h"
#include "server/provisioning.h"
#include "server/schema.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/salvaredocument.h"
#include "shell/stoc.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/copil.h"
#include "tests/fixtures/servergol.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

using namespace platform::db;

namespace {

const QDate Ziua(2009, 3, 10);

QString conexiune(const QString &folder) { return QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(folder); }

// This process as computer `nume`: the main window's connection, the depot it works in.
void conecteaza(const QString &folder, const QString &nume, int depozit)
{
    server::inregistreazaProceduri();
    auto l = std::make_unique<Legatura>();
    l->Open(conexiune(folder));
    // A wait for another computer's rows that should not happen ends the case as busy.
    l->setCommandTimeout(20);
    aMdiAlba::instance().setLegatura(std::move(l));
    ModulSubrutine::Sesiune().NumeCalculator = nume;
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = Ziua;
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().DepozitCurent = depozit;
}

// The main window's connection opened again as the login opens the company-year's: a
// connection time-out of 300 s and no command time-out of its own.
void laTimpiiLoginului(const QString &folder)
{
    auto l = std::make_unique<Legatura>();
    l->setConnectionTimeout(300);
    l->Open(conexiune(folder));
    aMdiAlba::instance().setLegatura(std::move(l));
}

// A client invoice numbered from series `idSerie` for depot `depozit` (Start, operation 0), as
// the browser asks it; the key handed back, or "refuz <answer>".
QString numeroteaza(int idSerie, int depozit)
{
    Comanda cmd(&aMdiAlba::instance().Legatura());
    cmd.setCommandText(QStringLiteral("Start"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    cmd.AdaugaIntrare(QStringLiteral("Name"), adVarWChar, 50, ModulSubrutine::Sesiune().NumeCalculator);
    cmd.AdaugaIntrare(QStringLiteral("Document"), adVarWChar, 50, QString());
    cmd.AdaugaIntrare(QStringLiteral("Dep"), adInteger, 0, depozit);
    cmd.AdaugaIntrare(QStringLiteral("Operatiune"), adInteger, 0, 0);
    cmd.AdaugaIntrare(QStringLiteral("ec"), adUnsignedTinyInt, 0, 9);
    cmd.AdaugaIntrare(QStringLiteral("IdTop"), adInteger, 0, idSerie);
    cmd.AdaugaIntrare(QStringLiteral("DataDoc"), adDBTimeStamp, 0, Ziua);
    cmd.AdaugaIntrare(QStringLiteral("DataPlatii"), adDBTimeStamp, 0, Ziua);
    cmd.AdaugaIntrare(QStringLiteral("Agent"), adInteger, 0, 5);
    cmd.AdaugaIntrare(QStringLiteral("DenumireAgent"), adVarWChar, 50, QStringLiteral("Mihai"));
    cmd.AdaugaIntrare(QStringLiteral("Client"), adVarWChar, 12, QStringLiteral("C1"));
    cmd.AdaugaIntrare(QStringLiteral("DenumireClient"), adVarWChar, 50, QStringLiteral("Alfa SRL"));
    cmd.AdaugaIntrare(QStringLiteral("DebitMaxim"), adDouble, 0, 0.0);
    cmd.AdaugaIntrare(QStringLiteral("SoldTotal"), adDouble, 0, 0.0);
    cmd.AdaugaIntrare(QStringLiteral("TipV"), adVarWChar, 50, QString());
    cmd.AdaugaIntrare(QStringLiteral("CursV"), adDouble, 0, 0.0);
    cmd.AdaugaIntrare(QStringLiteral("DocTransferat"), adVarWChar, 50, QString());
    cmd.AdaugaIntrare(QStringLiteral("TipBon"), adInteger, 0, 0);
    cmd.AdaugaIntrare(QStringLiteral("DescriereDepozit"), adVarWChar, 50, QString());
    cmd.AdaugaIntrare(QStringLiteral("CatreDep"), adInteger, 0, 0);
    cmd.AdaugaIntrare(QStringLiteral("DesDepozit"), adVarWChar, 50, QString());
    cmd.AdaugaIntrare(QStringLiteral("Primitor"), adVarWChar, 50, QString());
    p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
    cmd.Execute();
    const int raspuns = p.Item(0).Value().toInt();
    return raspuns == 0 ? p.Item(p.Count() - 1).Value().toString().trimmed() : QStringLiteral("refuz %1").arg(raspuns);
}

// Takes `cantitate` of `cod` on a new line of the current depot, as the line grid does.
double ia(const QString &cod, double cantitate)
{
    double c = cantitate;
    ModulSubrutine::MiscaStocul(false, cod, 0, c);
    return c;
}

void spune(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Waits for the test's line on stdin: the moment the test has seen what it waits for.
void asteapta()
{
    std::string linie;
    std::getline(std::cin, linie);
}

// ---- the computers ----------------------------------------------------------------------------

// Holds a save open on series 1, depot 1 (numbered, P1 taken) until told to commit.
int tineSalvarea(const QString &folder)
{
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    Legatura &l = aMdiAlba::instance().Legatura();
    Tranzactie t(l);
    const QString cheie = numeroteaza(1, 1);
    const double luat = ia(QStringLiteral("P1"), 2);
    spune(QStringLiteral("tine %1;%2").arg(cheie).arg(luat));
    asteapta();
    t.commit();
    spune(QStringLiteral("gata"));
    return 0;
}

// Holds a stock rebuild open (depot 1's stock rewritten) until told to commit.
int tineRecalcularea(const QString &folder)
{
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    Legatura &l = aMdiAlba::instance().Legatura();
    // Each of the first two depots rebuilt, its transaction still open.
    server::dupaDepozit() = [](int depozit) {
        if (depozit > 2)
            return;
        spune(QStringLiteral("tine %1").arg(depozit));
        asteapta();
    };
    server::recalculeazaStocurile(l, 0);
    spune(QStringLiteral("gata"));
    return 0;
}

// Takes `primul` then `alDoilea` (one each); between the two, on the first run, says so and
// waits for the test.
void iaInOrdine(int &rulari, const QString &primul, const QString &alDoilea)
{
    ia(primul, 1);
    if (++rulari == 1) {
        spune(QStringLiteral("unu"));
        asteapta();
    }
    ia(alDoilea, 1);
}

// One save taking `primul` then `alDoilea` (one each), through the editors' save; between the
// two, the first time, it says so and waits for the test. Prints whether it saved and how many
// times the writing ran.
int salveazaInOrdine(const QString &folder, const QString &primul, const QString &alDoilea)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    ModulSubrutine::setObjMesaj(mesaje);
    int rulari = 0;
    shell::SalvareDocument salvare(nullptr);
    const bool salvat = salvare.scrie(QString(), [&](shell::ScriereDocument &) { iaInOrdine(rulari, primul, alDoilea); });
    salvare.incheie();
    spune(QStringLiteral("salvat %1 %2").arg(salvat ? 1 : 0).arg(rulari));
    for (const auto &m : mesaje->calls())
        spune(QStringLiteral("mesaj %1").arg(m.text));
    return 0;
}

// One line change as the editors run it (shell::MiscaLinia): P9, which the depot does not hold
// (a shortage message), then `primul` and `alDoilea` as above. Prints whether it went through and
// how many times it ran, then the titles of the messages shown.
int miscaLiniaInOrdine(const QString &folder, const QString &primul, const QString &alDoilea)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    ModulSubrutine::setObjMesaj(mesaje);
    int rulari = 0;
    QString eroare;
    try {
        shell::MiscaLinia([&] {
            ia(QStringLiteral("P9"), 1);
            iaInOrdine(rulari, primul, alDoilea);
        });
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    spune(QStringLiteral("mutat %1 %2 %3").arg(eroare.isEmpty() ? 1 : 0).arg(rulari).arg(eroare).trimmed());
    for (const auto &m : mesaje->calls())
        spune(QStringLiteral("mesaj %1").arg(m.title));
    return 0;
}

// Takes P3 one at a time on one line, as a quantity typed up and up, `de` times.
int iaPeRand(const QString &folder, int de)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    ModulSubrutine::setObjMesaj(mesaje);
    double linie = 0;
    for (int i = 0; i < de; ++i) {
        double cantitate = linie + 1;
        ModulSubrutine::MiscaStocul(false, QStringLiteral("P3"), linie, cantitate);
        linie = cantitate;
    }
    spune(QStringLiteral("luat %1").arg(linie));
    for (const auto &m : mesaje->calls())
        if (m.title != QLatin1String("Lipsa Marfa"))
            spune(QStringLiteral("mesaj %1").arg(m.text));
    return 0;
}

// One transaction over depot 1 moving one of each product, in the order the lines list them:
// taken back as a deletion takes it ("retrage"), or taken as a note's lines loaded into an
// invoice ("ia": the rows locked first, then moved line by line). With "tine" it then holds the
// transaction until told to commit. Prints the product short, if any.
int ruleazaLiniile(const QString &folder, const QString &cum, const QStringList &coduri, bool tine)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    ModulSubrutine::setObjMesaj(mesaje);
    Legatura &l = aMdiAlba::instance().Legatura();
    shell::TranzactieStoc t(l, FelScriere::Salvare);
    QString lipsa;
    if (cum == QLatin1String("retrage")) {
        QList<shell::CantitateRetrasa> linii;
        for (const QString &cod : coduri)
            linii.append({cod, 1});
        lipsa = shell::RetragereNeacoperita(l, 1, linii);
    } else {
        shell::BlocheazaStocul(l, 1, coduri);
        for (const QString &cod : coduri)
            ia(cod, 1);
    }
    if (tine) {
        spune(QStringLiteral("tine"));
        asteapta();
    }
    t.commit();
    spune(QStringLiteral("gata %1").arg(lipsa).trimmed());
    return 0;
}

// A payment to supplier F1 settling 80 lei of its invoice FA9, as a save checks and writes it;
// with "tine" it then holds the save open until told to commit. Prints the document it would
// take past its balance, or "platit".
int plateste(const QString &folder, bool tine)
{
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    Legatura &l = aMdiAlba::instance().Legatura();
    const QString plata = QStringLiteral("PLATA 0305%1").arg(tine ? 1 : 2);
    Tranzactie t(l);
    const QString peste = shell::documentPesteSold(l, false, QStringLiteral("F1"), 2009, plata, QStringLiteral("ROL"),
                                                   {{QStringLiteral("FA9"), 80}});
    if (peste.isEmpty())
        l.Execute(QStringLiteral("INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, DataP, EcP, ValIniP, CursP,"
                                 " NrDocumentPlatit, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                                 " VALUES ('F1', ?, '2009-03-05', 101, 80, 1, 'FA9', '2009-02-20', 59, 100, 1, 80, 'ROL')"),
                  {plata});
    if (tine) {
        spune(QStringLiteral("tine"));
        asteapta();
    }
    t.commit();
    spune(peste.isEmpty() ? QStringLiteral("platit") : QStringLiteral("peste ") + peste);
    return 0;
}

// A payment of `data` (yyyy-MM-dd), numbered `document`, written by `l`.
void scriePlata(Legatura &l, const QString &document, const QString &data)
{
    l.Execute(QStringLiteral("INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                             " VALUES (?, ?, ?, 101, 'F1', 'ROL', 1)"),
              {document, document.right(2), data});
}

// A consumption note of depot `depozit`, dated `data` (yyyy-MM-dd), numbered `document`.
void scrieBon(Legatura &l, const QString &document, int depozit, const QString &data)
{
    l.Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Ec) VALUES (?, ?, ?, 2, 2)"),
              {document, data, depozit});
}

// Holds a save of 10 March open until told to commit: a payment, or a consumption note of
// depot 1 (`ce` "bon").
int tineScrierea(const QString &folder, const QString &ce)
{
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    Legatura &l = aMdiAlba::instance().Legatura();
    Tranzactie t(l);
    if (ce == QLatin1String("bon"))
        scrieBon(l, QStringLiteral("BC 1"), 1, QStringLiteral("2009-03-10"));
    else
        scriePlata(l, QStringLiteral("PLATA 03101"), QStringLiteral("2009-03-10"));
    spune(QStringLiteral("tine"));
    asteapta();
    t.commit();
    spune(QStringLiteral("gata"));
    return 0;
}

// The administrator closing the payments up to `data` with velmora-server's validate.
int valideaza(const QString &folder, int idSocietate, const QString &data)
{
    server::setValidationDate(folder, idSocietate, QStringLiteral("Plati"), data);
    spune(QStringLiteral("validat"));
    return 0;
}

// The validation closing depot 1's stock documents (`coloana` "Altele") or client documents
// ("Clienti") up to `data`, as the special operation moves a depot's date; with `tine` it says
// so once the date is moved and holds its transaction until told to commit.
int valideazaDepozitul(const QString &folder, const QString &coloana, const QString &data, bool tine)
{
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), 1);
    Legatura &l = aMdiAlba::instance().Legatura();
    Tranzactie t(l);
    // The column is one of the two names the test gives, never data.
    l.Execute(QStringLiteral("UPDATE Depozite SET %1 = ? WHERE Depozit = 1 AND (%1 IS NULL OR %1 < ?)").arg(coloana),
              {data, data});
    if (tine) {
        spune(QStringLiteral("tine"));
        asteapta();
    }
    t.commit();
    spune(QStringLiteral("validat"));
    return 0;
}

// A document of depot `depozit` started as its editor starts it: a client invoice from series 1
// ("factura") or a consumption note ("bon"). Answers Start's answer; the key is in `document`.
int incepe(const QString &fel, int depozit, shell::DocumentDeschis &document)
{
    document.depozit = depozit;
    document.data = Ziua;
    document.dataPlatii = Ziua;
    if (fel == QLatin1String("bon")) {
        document.clasa = 2;
        return ModulSubrutine::IncepeDocument(document, {.Operatiune = 7, .TipBon = 2});
    }
    document.clasa = 9;
    return ModulSubrutine::IncepeDocument(document, {.IdTop = 1,
                                                     .Client = QStringLiteral("C1"),
                                                     .DenumireClient = QStringLiteral("Alfa SRL"),
                                                     .Agent = 5,
                                                     .DenumireAgent = QStringLiteral("Mihai")});
}

// Starts a document of kind `fel` (see incepe) with a command time-out of `timpComanda` s. Says
// when it starts, then prints the answer, the key, how long the start took (ms) and the
// messages shown.
int pornesteDocumentul(const QString &folder, const QString &fel, int depozit, int timpComanda)
{
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(folder, qEnvironmentVariable("VELMORA_COMPUTER"), depozit);
    ModulSubrutine::setObjMesaj(mesaje);
    aMdiAlba::instance().Legatura().setCommandTimeout(timpComanda);
    shell::DocumentDeschis document;
    spune(QStringLiteral("pornit"));
    QElapsedTimer ceas;
    ceas.start();
    const int raspuns = incepe(fel, depozit, document);
    spune(QStringLiteral("raspuns %1 %2;%3").arg(raspuns).arg(document.cheie).arg(ceas.elapsed()));
    for (const auto &m : mesaje->calls())
        spune(QStringLiteral("mesaj %1").arg(m.text));
    return 0;
}

// ---- the test's side --------------------------------------------------------------------------

std::unique_ptr<QProcess> porneste(const QString &calculator, const QStringList &argumente)
{
    auto p = std::make_unique<QProcess>();
    fixtures::pornesteCopil(*p, QStringList{QStringLiteral("--calculator")} + argumente, calculator);
    return p;
}

using fixtures::urmatoareaLinie;

void continua(QProcess &p)
{
    p.write("continua\n");
    p.waitForBytesWritten(10000);
}

QVariant valoare(Legatura &l, const QString &sql, const QVariantList &valori = {})
{
    auto rs = l.Execute(sql, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// The held save commits, then the validation that waited for it ends well.
bool validareaSeIncheieDupaSalvare(QProcess &salvare, QProcess &validare)
{
    continua(salvare);
    return urmatoareaLinie(salvare) == QLatin1String("gata") && urmatoareaLinie(validare) == QLatin1String("validat") &&
           validare.waitForFinished(60000) && validare.exitCode() == 0;
}

// The error a write ends with ("" when it is taken).
template <typename F>
QString refuzul(F scrie)
{
    try {
        scrie();
    } catch (const platform::Eroare &e) {
        return e.Descriere;
    }
    return {};
}

// How many sessions of the test's database wait for a lock another one holds: a computer has
// reached its wait when the count goes up.
int enAsteptare(Legatura &l)
{
    return valoare(l, QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                     " WHERE datname = current_database() AND wait_event_type = 'Lock'"))
        .toInt();
}

}  // namespace

class TestScrieriConcurente : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void altaSerieSiAltDepozitNuAsteapta();
    void altDepozitNuAsteaptaRecalcularea();
    void ordineInversaSeSalveazaAmandoua_data();
    void ordineInversaSeSalveazaAmandoua();
    void optCalculatoareNuTrecDeRezerva();
    void asteptareaAdministratoruluiEsteRespectata();
    void randurileSeBlocheazaInOrdineaCodurilor_data();
    void randurileSeBlocheazaInOrdineaCodurilor();
    void validareaAsteaptaSalvarilePerioadei();
    void validareaDepozituluiAsteaptaDoarSalvarileLui();
    void validareaUnuiDepozitNuOpresteSeriaAltuia_data();
    void validareaUnuiDepozitNuOpresteSeriaAltuia();
    void soldulUneiFacturiNuSeCheltuieDeDouaOri();
    void asteptareaSeIncheieLaTermen_data();
    void asteptareaSeIncheieLaTermen();
    void startulAsteaptaCelMultTimpulComenzii_data();
    void startulAsteaptaCelMultTimpulComenzii();
    void pulsulNuAsteaptaCuMinutele();

private:
    std::unique_ptr<fixtures::ServerDeTest> server_;
};

void TestScrieriConcurente::init()
{
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != QLatin1String("postgresql"))
        QSKIP("a server folder holds one write transaction at a time");
    server_ = std::make_unique<fixtures::ServerDeTest>();
    Legatura l;
    l.Open(conexiune(server_->dir()));
    for (const char *sql : {
             "INSERT INTO Agenti (Agent, [Denumire Agent], Inactiv) VALUES (5, 'Mihai', 0) ON CONFLICT DO NOTHING",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin], [Cod Fiscal], Discount, Credit, [Termen De Plata],"
             " Agent, Inactiv, Lp) VALUES ('C1', 'Alfa SRL', 'RO1', 0, 0, 30, 5, 0, 'LP - Normal') ON CONFLICT DO NOTHING",
             "INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc, TipHartie,"
             " TipFactura) VALUES (1, 'Facturi', 'FA', 'F', 1, 999, NULL, 'A4', 'Normal'),"
             " (2, 'Facturi magazin', 'FB', 'F', 1, 999, NULL, 'A4', 'Normal')",
         })
        l.Execute(QString::fromLatin1(sql));
}

void TestScrieriConcurente::cleanup()
{
    // A case that locked a document in this process leaves its heartbeat beating; the next case
    // is another computer on another server, whose saves would read that heartbeat's row.
    platform::os::WindowTimer::stop(&aMdiAlba::instance(), ModulSubrutine::IdTimerSesiune);
    if (aMdiAlba::instance().areLegatura())
        aMdiAlba::instance().elibereazaLegatura();
    server_.reset();
}

void TestScrieriConcurente::altaSerieSiAltDepozitNuAsteapta()
{
    {
        Legatura l;
        l.Open(conexiune(server_->dir()));
        l.Execute(QStringLiteral("INSERT INTO [2] (COD, Stoc, R) VALUES ('P1', 10, 0)"));
    }
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("tine-salvarea"), server_->dir()});
    // PC1 has numbered FA 1 and taken P1 of depot 1, and holds its transaction open.
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine FA 1;2"));

    conecteaza(server_->dir(), QStringLiteral("PC2"), 2);
    Legatura &l = aMdiAlba::instance().Legatura();
    {
        Tranzactie t(l);
        QCOMPARE(numeroteaza(2, 2), QStringLiteral("FB 1"));
        QCOMPARE(ia(QStringLiteral("P1"), 3), 3.0);
        t.commit();
    }
    // Committed while PC1's transaction is still open: PC1 has printed nothing more.
    QVERIFY(!pc1->canReadLine());
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'")).toDouble(), 7.0);
    continua(*pc1);
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("gata"));
    QVERIFY2(fixtures::aIncheiatBine(*pc1, 60000), qPrintable(fixtures::despreCopil(*pc1)));
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 8.0);
    QCOMPARE(valoare(l, QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document IN ('FA 1', 'FB 1')")).toInt(), 2);
}

// The rebuild holds a depot's stock rows only while it rebuilds that depot: a save on a depot it
// has not reached yet, and one on a depot it is done with, both commit while it goes on.
void TestScrieriConcurente::altDepozitNuAsteaptaRecalcularea()
{
    {
        Legatura l;
        l.Open(conexiune(server_->dir()));
        l.Execute(QStringLiteral("INSERT INTO [2] (COD, Stoc, R) VALUES ('P2', 10, 0)"));
    }
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("tine-recalcularea"), server_->dir()});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine 1"));

    conecteaza(server_->dir(), QStringLiteral("PC2"), 2);
    Legatura &l = aMdiAlba::instance().Legatura();
    auto primeste = [&](int depozit, const QString &cod, double cantitate) {
        ModulSubrutine::Context().DepozitCurent = depozit;
        Tranzactie t(l);
        if (depozit == 2)
            QCOMPARE(numeroteaza(2, 2), QStringLiteral("FB 1"));
        double c = 0;
        ModulSubrutine::MiscaStocul(true, cod, cantitate, c);
        t.commit();
    };
    // Depot 1 is being rebuilt: a receipt of P2 into depot 2, on a row of its own, numbered.
    primeste(2, QStringLiteral("P2"), 4);
    QVERIFY(!pc1->canReadLine());
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P2'")).toDouble(), 14.0);
    continua(*pc1);

    // Depot 1 done, depot 2 being rebuilt: a receipt of P1 into depot 1.
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine 2"));
    primeste(1, QStringLiteral("P1"), 3);
    QVERIFY(!pc1->canReadLine());
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 3.0);
    continua(*pc1);
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("gata"));
    QVERIFY2(pc1->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc1)));
    // Depot 1 keeps the receipt made after its rebuild; depot 2 was rebuilt after the one made
    // there, from its stored documents (none).
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 3.0);
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P2'")).toDouble(), 0.0);
}

// Two writes taking the same two products in opposite orders: the server ends one for the
// deadlock and it runs again, whole, unseen. A save shows nothing; a line change, as the editors
// run it, shows the shortage message its line met once, though the run the server ended had met
// it too. Each computer took each product once.
void TestScrieriConcurente::ordineInversaSeSalveazaAmandoua_data()
{
    QTest::addColumn<QString>("rol");
    QTest::addColumn<QString>("reusit");
    QTest::addColumn<QString>("aratat");
    QTest::newRow("a save") << QStringLiteral("in-ordine") << QStringLiteral("salvat 1 ") << QString();
    QTest::newRow("a line change") << QStringLiteral("linie-in-ordine") << QStringLiteral("mutat 1 ")
                                   << QStringLiteral("mesaj Lipsa Marfa");
}

void TestScrieriConcurente::ordineInversaSeSalveazaAmandoua()
{
    QFETCH(QString, rol);
    QFETCH(QString, reusit);
    QFETCH(QString, aratat);
    auto pc1 = porneste(QStringLiteral("PC1"), {rol, server_->dir(), QStringLiteral("P1"), QStringLiteral("P3")});
    auto pc2 = porneste(QStringLiteral("PC2"), {rol, server_->dir(), QStringLiteral("P3"), QStringLiteral("P1")});
    // Each holds its first product; told to go on, each asks for the other's: a deadlock.
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("unu"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("unu"));
    continua(*pc1);
    continua(*pc2);
    int rulari = 0;
    for (QProcess *p : {pc1.get(), pc2.get()}) {
        const QString linie = urmatoareaLinie(*p);
        QVERIFY2(linie.startsWith(reusit), qPrintable(linie));
        rulari += linie.section(u' ', 2, 2).toInt();
        QVERIFY2(p->waitForFinished(60000), qPrintable(fixtures::despreCopil(*p)));
        QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), aratat);
    }
    // The server ended one of them, which ran again.
    QVERIFY2(rulari >= 3, qPrintable(QString::number(rulari)));
    Legatura l;
    l.Open(conexiune(server_->dir()));
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'")).toDouble(), 8.0);
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 8.0);
}

void TestScrieriConcurente::optCalculatoareNuTrecDeRezerva()
{
    constexpr int Calculatoare = 8;
    constexpr int Luari = 5;
    {
        Legatura l;
        l.Open(conexiune(server_->dir()));
        // 15 free, 40 asked for in all.
        l.Execute(QStringLiteral("UPDATE [1] SET Stoc = 20, R = 5 WHERE COD = 'P3'"));
    }
    std::vector<std::unique_ptr<QProcess>> procese;
    for (int i = 0; i < Calculatoare; ++i)
        procese.push_back(porneste(QStringLiteral("PC%1").arg(i + 1),
                                   {QStringLiteral("ia"), server_->dir(), QString::number(Luari)}));
    double luat = 0;
    for (auto &p : procese) {
        QVERIFY2(fixtures::aIncheiatBine(*p, 120000), qPrintable(fixtures::despreCopil(*p)));
        for (const QString &linie : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(linie.startsWith(QLatin1String("luat ")), qPrintable(linie));
            luat += linie.mid(5).toDouble();
        }
    }
    Legatura l;
    l.Open(conexiune(server_->dir()));
    QCOMPARE(luat, 15.0);
    QCOMPARE(valoare(l, QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P3'")).toDouble(), 5.0);
}

void TestScrieriConcurente::asteptareaAdministratoruluiEsteRespectata()
{
    // The administrator allows a wait for another session's rows of 300 ms on this database.
    {
        Legatura l;
        l.Open(conexiune(server_->dir()));
        const QString baza = valoare(l, QStringLiteral("SELECT current_database()")).toString();
        fixtures::executaPeServerPostgres(QStringLiteral("ALTER DATABASE \"%1\" SET lock_timeout = 300").arg(baza));
    }
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("tine-salvarea"), server_->dir()});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine FA 1;2"));
    // The program's own wait would be a minute; the series held by PC1 is refused as busy
    // long before.
    conecteaza(server_->dir(), QStringLiteral("PC2"), 1);
    aMdiAlba::instance().Legatura().setCommandTimeout(60);
    QElapsedTimer ceas;
    ceas.start();
    QString refuz;
    try {
        numeroteaza(1, 1);
    } catch (const platform::Eroare &e) {
        refuz = e.Descriere;
    }
    QVERIFY2(refuz.contains(QLatin1String("folosita de alt calculator")), qPrintable(refuz));
    QVERIFY2(ceas.elapsed() < 30000, qPrintable(QString::number(ceas.elapsed())));
    continua(*pc1);
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("gata"));
    QVERIFY2(pc1->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc1)));
    // Free again, the series goes on.
    QCOMPARE(numeroteaza(1, 1), QStringLiteral("FA 2"));
}

void TestScrieriConcurente::randurileSeBlocheazaInOrdineaCodurilor_data()
{
    QTest::addColumn<QString>("cum");
    QTest::newRow("a deletion taking stock back") << QStringLiteral("retrage");
    QTest::newRow("a note's lines taken into an invoice") << QStringLiteral("ia");
}

void TestScrieriConcurente::randurileSeBlocheazaInOrdineaCodurilor()
{
    QFETCH(QString, cum);
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("linii-tine"), server_->dir(), cum, QStringLiteral("P1")});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine"));
    // PC2's lines list P3 before P1, which PC1 holds: it waits for P1 ...
    auto pc2 = porneste(QStringLiteral("PC2"), {QStringLiteral("linii"), server_->dir(), cum, QStringLiteral("P3,p1")});
    Legatura l;
    l.Open(conexiune(server_->dir()));
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(l) == 1, 60000);
    // ... holding nothing yet: P3 is free, so a computer that locks P1 after P3 cannot meet it
    // in a deadlock.
    QString ocupat;
    {
        Tranzactie t(l);
        try {
            l.Execute(QStringLiteral("SELECT COD FROM [1] WHERE COD = 'P3' FOR UPDATE NOWAIT"));
        } catch (const platform::Eroare &e) {
            ocupat = e.Descriere;
        }
    }
    QVERIFY2(ocupat.isEmpty(), qPrintable(ocupat));
    continua(*pc1);
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("gata"));
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("gata"));
}

void TestScrieriConcurente::validareaAsteaptaSalvarilePerioadei()
{
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("tine-plata"), server_->dir()});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine"));
    // The payments are closed up to 31 March while PC1's payment of 10 March is being saved.
    auto admin = porneste(QStringLiteral("ADMIN"), {QStringLiteral("valideaza"), server_->dir(),
                                                    QString::number(server_->IdSocietate), QStringLiteral("2009-03-31")});
    Legatura l;
    l.Open(conexiune(server_->dir()));
    // The validation waits for that save: its wait shows on the server, and it has not ended.
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(l) == 1, 60000);
    QVERIFY(!admin->canReadLine());
    // Meanwhile a receipt of the same day, another period, is saved.
    l.Execute(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Tert, TipValuta, CursValutar)"
                             " VALUES ('INCASARE 03101', 'CH 1', '2009-03-10', 111, 'C1', 'ROL', 1)"));
    QVERIFY(!admin->canReadLine());
    QVERIFY(validareaSeIncheieDupaSalvare(*pc1, *admin));

    // Closed now: a payment of 20 March is refused, one of 1 April goes on.
    const QString refuz = refuzul([&] { scriePlata(l, QStringLiteral("PLATA 03201"), QStringLiteral("2009-03-20")); });
    QVERIFY2(refuz.contains(QLatin1String(server::schema::MesajPerioadaValidata)), qPrintable(refuz));
    scriePlata(l, QStringLiteral("PLATA 04011"), QStringLiteral("2009-04-01"));
    QCOMPARE(valoare(l, QStringLiteral("SELECT count(*) FROM CapPlati")).toInt(), 2);
}

// A depot's date is a period of its own: its validation waits for the stock document of that
// depot being saved, not for another depot's nor for a client document of the same depot.
void TestScrieriConcurente::validareaDepozituluiAsteaptaDoarSalvarileLui()
{
    Legatura l;
    l.Open(conexiune(server_->dir()));
    l.Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
                             " VALUES (2, 'Bon', 'Bon Consum', 2) ON CONFLICT DO NOTHING"));
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("tine-bon"), server_->dir()});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine"));
    auto admin = porneste(QStringLiteral("ADMIN"), {QStringLiteral("valideaza-depozitul"), server_->dir(),
                                                    QStringLiteral("Altele"), QStringLiteral("2009-03-31")});
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(l) == 1, 60000);
    QVERIFY(!admin->canReadLine());
    scrieBon(l, QStringLiteral("BC 2"), 2, QStringLiteral("2009-03-10"));
    l.Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client)"
                             " VALUES ('AVZ 1', 5, 1, '2009-03-10', 'C1')"));
    QVERIFY(!admin->canReadLine());
    QVERIFY(validareaSeIncheieDupaSalvare(*pc1, *admin));

    const QString refuz = refuzul([&] { scrieBon(l, QStringLiteral("BC 3"), 1, QStringLiteral("2009-03-20")); });
    QVERIFY2(refuz.contains(QLatin1String(server::schema::MesajPerioadaValidata)), qPrintable(refuz));
    scrieBon(l, QStringLiteral("BC 4"), 1, QStringLiteral("2009-04-01"));
    QCOMPARE(valoare(l, QStringLiteral("SELECT count(*) FROM CapBonConsum")).toInt(), 3);
}

// While one period of depot 1 is being closed, a computer starting a document of depot 1 in it
// waits for the validation holding nothing: a document of depot 2 numbered the same way (the same
// series, the same numbering) is started meanwhile, and the first one gets the next number once
// the validation ends.
void TestScrieriConcurente::validareaUnuiDepozitNuOpresteSeriaAltuia_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("perioada");
    QTest::addColumn<QString>("cheie2");
    QTest::addColumn<QString>("cheie1");
    QTest::newRow("an invoice from a series") << QStringLiteral("factura") << QStringLiteral("Clienti")
                                              << QStringLiteral("FA 1") << QStringLiteral("FA 2");
    QTest::newRow("a consumption note") << QStringLiteral("bon") << QStringLiteral("Altele")
                                        << QStringLiteral("INTRARI/IESIRI 1") << QStringLiteral("INTRARI/IESIRI 2");
}

void TestScrieriConcurente::validareaUnuiDepozitNuOpresteSeriaAltuia()
{
    QFETCH(QString, fel);
    QFETCH(QString, perioada);
    QFETCH(QString, cheie2);
    QFETCH(QString, cheie1);
    Legatura l;
    l.Open(conexiune(server_->dir()));
    l.Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Ec)"
                             " VALUES (2, 'Bon', 'Bon Consum', 2) ON CONFLICT DO NOTHING"));
    auto admin = porneste(QStringLiteral("ADMIN"), {QStringLiteral("tine-validarea-depozitului"), server_->dir(), perioada,
                                                    QStringLiteral("2009-02-28")});
    QCOMPARE(urmatoareaLinie(*admin), QStringLiteral("tine"));
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("porneste"), server_->dir(), fel, QStringLiteral("1"),
                                                QStringLiteral("20")});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("pornit"));
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(l) == 1, 60000);

    // A wait here would end the start as busy after 3 s.
    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(server_->dir(), QStringLiteral("PC2"), 2);
    ModulSubrutine::setObjMesaj(mesaje);
    aMdiAlba::instance().Legatura().setCommandTimeout(3);
    shell::DocumentDeschis document;
    QCOMPARE(incepe(fel, 2, document), 0);
    QCOMPARE(document.cheie, cheie2);
    QVERIFY(!pc1->canReadLine());
    QVERIFY(!admin->canReadLine());

    continua(*admin);
    QCOMPARE(urmatoareaLinie(*admin), QStringLiteral("validat"));
    QCOMPARE(urmatoareaLinie(*pc1).section(u';', 0, 0), QStringLiteral("raspuns 0 ") + cheie1);
    QVERIFY2(pc1->waitForFinished(60000), qPrintable(fixtures::despreCopil(*pc1)));
    QVERIFY2(admin->waitForFinished(60000), qPrintable(fixtures::despreCopil(*admin)));
    QCOMPARE(QString::fromUtf8(pc1->readAllStandardOutput()).trimmed(), QString());
}

void TestScrieriConcurente::soldulUneiFacturiNuSeCheltuieDeDouaOri()
{
    {
        Legatura l;
        l.Open(conexiune(server_->dir()));
        l.Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor,"
                                 " [Valoare Neta], [Valoare TVA]) VALUES ('FA9', 59, 1, '2009-02-20', 'F1', 100, 0)"));
    }
    auto pc1 = porneste(QStringLiteral("PC1"), {QStringLiteral("plateste-tine"), server_->dir()});
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("tine"));
    // PC2 pays 80 of FA9 too while PC1's payment of 80 is being saved: it waits for it ...
    auto pc2 = porneste(QStringLiteral("PC2"), {QStringLiteral("plateste"), server_->dir()});
    Legatura l;
    l.Open(conexiune(server_->dir()));
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(l) == 1, 60000);
    QVERIFY(!pc2->canReadLine());
    continua(*pc1);
    QCOMPARE(urmatoareaLinie(*pc1), QStringLiteral("platit"));
    // ... and then finds 20 left: refused.
    QCOMPARE(urmatoareaLinie(*pc2), QStringLiteral("peste FA9"));
    QCOMPARE(valoare(l, QStringLiteral("SELECT sum(Suma) FROM PlatiDefalcate WHERE NrDocumentPlatit = 'FA9'")).toDouble(),
             80.0);
}

// ---- waits that end ---------------------------------------------------------------------------

void TestScrieriConcurente::asteptareaSeIncheieLaTermen_data()
{
    // What another session holds (as a psql session or a computer that hangs mid-save holds it),
    // in a transaction left open; the save that meets it; the command time-out (-1: as the
    // login leaves it, a connection time-out of 300 s and no command time-out); a setting of
    // the database's own; what the message says besides the busy text; and how long it may wait.
    QTest::addColumn<QString>("tine");
    QTest::addColumn<QString>("salvare");
    QTest::addColumn<int>("timpComanda");
    QTest::addColumn<QString>("setare");
    QTest::addColumn<QString>("spune");
    QTest::addColumn<int>("panaLaMs");
    // The lock a payment's save takes for its period, held alone, as a validation takes it.
    const QString perioada =
        QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext('velmora perioada:plati:' || current_schema()))) p");
    QTest::newRow("the period of a payment") << perioada << QStringLiteral("plata") << 2 << QString() << QString() << 10000;
    // A series' last number read FOR UPDATE.
    QTest::newRow("a series' row") << QStringLiteral("SELECT IdSerie FROM SeriiDocumente WHERE IdSerie = 1 FOR UPDATE")
                                   << QStringLiteral("numar") << 2 << QString() << QString() << 10000;
    // A numbering held by name (blocheazaNumerotarea), as a save of the same numbering holds it.
    QTest::newRow("a numbering held by name") << QStringLiteral("numerotare") << QStringLiteral("numerotare") << 2
                                              << QString() << QString() << 10000;
    // The login's connection time-out raises the time a statement may run, not the wait for
    // another session's rows: that ends at the default command time-out, 30 s, not at 300 s.
    QTest::newRow("the period, at the login's time-outs") << perioada << QStringLiteral("plata") << -1 << QString()
                                                          << QString() << 45000;
    // A lock_timeout of the database's own, far below the program's, is named.
    QTest::newRow("the database's own lock_timeout") << perioada << QStringLiteral("plata") << 20
                                                     << QStringLiteral("lock_timeout = 300") << QStringLiteral("lock_timeout")
                                                     << 10000;
}

void TestScrieriConcurente::asteptareaSeIncheieLaTermen()
{
    QFETCH(QString, tine);
    QFETCH(QString, salvare);
    QFETCH(int, timpComanda);
    QFETCH(QString, setare);
    QFETCH(QString, spune);
    QFETCH(int, panaLaMs);
    Legatura altul;
    altul.Open(conexiune(server_->dir()));
    if (!setare.isEmpty())
        fixtures::executaPeServerPostgres(QStringLiteral("ALTER DATABASE \"%1\" SET %2")
                                              .arg(valoare(altul, QStringLiteral("SELECT current_database()")).toString(), setare));
    Tranzactie tinuta(altul);
    if (tine == QLatin1String("numerotare"))
        blocheazaNumerotarea(altul, QStringLiteral("CapPlati:PLATA"));
    else
        altul.Execute(tine);

    auto *mesaje = platform::components::FakeCutieMesaj::installInFactory();
    conecteaza(server_->dir(), QStringLiteral("PC2"), 1);
    ModulSubrutine::setObjMesaj(mesaje);
    if (timpComanda >= 0)
        aMdiAlba::instance().Legatura().setCommandTimeout(timpComanda);
    else
        laTimpiiLoginului(server_->dir());
    QElapsedTimer ceas;
    ceas.start();
    shell::SalvareDocument salvareDocument(nullptr);
    const bool salvat = salvareDocument.scrie(QString(), [&](shell::ScriereDocument &s) {
        if (salvare == QLatin1String("numar"))
            numeroteaza(1, 1);
        else if (salvare == QLatin1String("numerotare"))
            blocheazaNumerotarea(s.legatura, QStringLiteral("CapPlati:PLATA"));
        scriePlata(s.legatura, QStringLiteral("PLATA 03109"), QStringLiteral("2009-03-10"));
    });
    salvareDocument.incheie();
    const qint64 ms = ceas.elapsed();
    QVERIFY(!salvat);
    QVERIFY(!mesaje->calls().isEmpty());
    const QString text = mesaje->last().text;
    QVERIFY2(text.contains(QLatin1String("folosita de alt calculator")) && text.contains(spune), qPrintable(text));
    QVERIFY2(ms < panaLaMs, qPrintable(QString::number(ms)));
    // Nothing of it was written; the holder's session goes on as it was.
    tinuta.commit();
    QCOMPARE(valoare(altul, QStringLiteral("SELECT count(*) FROM CapPlati")).toInt(), 0);
}

// A start of an invoice of depot 1 while that depot's client documents are being closed, with a
// command time-out of 3 s: however many locks it meets one after another, it shows the busy
// message once, when it has waited the command time-out in all, and writes nothing.
void TestScrieriConcurente::startulAsteaptaCelMultTimpulComenzii_data()
{
    // How many computers start at once; whether the validation ends after a while (1.5 s) while
    // a session (the test's, as a psql session would) holds the series' row, so that the start
    // meets a second lock after waiting for the first.
    QTest::addColumn<int>("calculatoare");
    QTest::addColumn<bool>("seriaTinuta");
    QTest::newRow("two computers behind a validation held") << 2 << false;
    QTest::newRow("the validation, then the series' row") << 1 << true;
}

void TestScrieriConcurente::startulAsteaptaCelMultTimpulComenzii()
{
    QFETCH(int, calculatoare);
    QFETCH(bool, seriaTinuta);
    constexpr int TimpComanda = 3;
    auto admin = porneste(QStringLiteral("ADMIN"), {QStringLiteral("tine-validarea-depozitului"), server_->dir(),
                                                    QStringLiteral("Clienti"), QStringLiteral("2009-02-28")});
    QCOMPARE(urmatoareaLinie(*admin), QStringLiteral("tine"));
    Legatura l;
    l.Open(conexiune(server_->dir()));
    std::optional<Tranzactie> serie;
    if (seriaTinuta) {
        serie.emplace(l);
        l.Execute(QStringLiteral("SELECT IdSerie FROM SeriiDocumente WHERE IdSerie = 1 FOR UPDATE"));
    }
    Legatura martor;
    martor.Open(conexiune(server_->dir()));
    std::vector<std::unique_ptr<QProcess>> pc;
    for (int i = 0; i < calculatoare; ++i) {
        pc.push_back(porneste(QStringLiteral("PC%1").arg(i + 1),
                              {QStringLiteral("porneste"), server_->dir(), QStringLiteral("factura"), QStringLiteral("1"),
                               QString::number(TimpComanda)}));
        QCOMPARE(urmatoareaLinie(*pc.back()), QStringLiteral("pornit"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(enAsteptare(martor) == calculatoare, 60000);
    if (seriaTinuta) {
        QTest::qWait(1500);
        continua(*admin);
        QCOMPARE(urmatoareaLinie(*admin), QStringLiteral("validat"));
    }
    for (auto &p : pc) {
        const QString raspuns = urmatoareaLinie(*p);
        QVERIFY2(raspuns.startsWith(QLatin1String("raspuns 1 ;")), qPrintable(raspuns));
        const int ms = raspuns.section(u';', 1).toInt();
        QVERIFY2(ms > TimpComanda * 1000 - 500 && ms < TimpComanda * 1000 + 500, qPrintable(raspuns));
        QVERIFY2(p->waitForFinished(60000), qPrintable(fixtures::despreCopil(*p)));
        const QStringList mesaje = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(mesaje.size(), 1);
        QVERIFY2(mesaje.first().contains(QLatin1String("folosita de alt calculator")), qPrintable(mesaje.first()));
    }
    if (serie)
        serie->commit();
    if (!seriaTinuta) {
        continua(*admin);
        QCOMPARE(urmatoareaLinie(*admin), QStringLiteral("validat"));
    }
    QVERIFY2(admin->waitForFinished(60000), qPrintable(fixtures::despreCopil(*admin)));
    QCOMPARE(valoare(martor, QStringLiteral("SELECT count(*) FROM CAP_IESIRI")).toInt(), 0);
    QVERIFY(valoare(martor, QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 1")).isNull());
}

// The heartbeat, outside any transaction, meets its computer's row held by another session:
// under the login's time-outs too it gives up at once (to try again shortly), not after 300 s
// with the window frozen, and the connection goes on.
void TestScrieriConcurente::pulsulNuAsteaptaCuMinutele()
{
    Legatura altul;
    altul.Open(conexiune(server_->dir()));
    altul.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', '2009-03-05 10:00:00')"));
    Tranzactie tinuta(altul);
    altul.Execute(QStringLiteral("SELECT ComputerName FROM Crashed WHERE ComputerName = 'PC2' FOR UPDATE"));
    conecteaza(server_->dir(), QStringLiteral("PC2"), 1);
    laTimpiiLoginului(server_->dir());
    QElapsedTimer ceas;
    ceas.start();
    ModulSubrutine::ReimprospateazaSesiunea();
    QVERIFY2(ceas.elapsed() < 45000, qPrintable(QString::number(ceas.elapsed())));
    tinuta.commit();
    QCOMPARE(valoare(aMdiAlba::instance().Legatura(), QStringLiteral("SELECT count(*) FROM Crashed")).toInt(), 1);
}

int main(int argc, char **argv)
{
    platform::forms::Application app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 4 && a.at(1) == QLatin1String("--calculator"))
        return fixtures::caCopil([&a] {
            const QString &rol = a.at(2);
            if (rol == QLatin1String("tine-salvarea"))
                return tineSalvarea(a.at(3));
            if (rol == QLatin1String("tine-recalcularea"))
                return tineRecalcularea(a.at(3));
            if (rol == QLatin1String("in-ordine") && a.size() >= 6)
                return salveazaInOrdine(a.at(3), a.at(4), a.at(5));
            if (rol == QLatin1String("linie-in-ordine") && a.size() >= 6)
                return miscaLiniaInOrdine(a.at(3), a.at(4), a.at(5));
            if (rol == QLatin1String("ia") && a.size() >= 5)
                return iaPeRand(a.at(3), a.at(4).toInt());
            if ((rol == QLatin1String("linii") || rol == QLatin1String("linii-tine")) && a.size() >= 6)
                return ruleazaLiniile(a.at(3), a.at(4), a.at(5).split(u','), rol == QLatin1String("linii-tine"));
            if (rol == QLatin1String("plateste") || rol == QLatin1String("plateste-tine"))
                return plateste(a.at(3), rol == QLatin1String("plateste-tine"));
            if (rol == QLatin1String("tine-plata") || rol == QLatin1String("tine-bon"))
                return tineScrierea(a.at(3), rol.mid(5));
            if ((rol == QLatin1String("valideaza-depozitul") || rol == QLatin1String("tine-validarea-depozitului")) &&
                a.size() >= 6)
                return valideazaDepozitul(a.at(3), a.at(4), a.at(5), rol.startsWith(QLatin1String("tine")));
            if (rol == QLatin1String("porneste") && a.size() >= 7)
                return pornesteDocumentul(a.at(3), a.at(4), a.at(5).toInt(), a.at(6).toInt());
            if (rol == QLatin1String("valideaza") && a.size() >= 6)
                return valideaza(a.at(3), a.at(4).toInt(), a.at(5));
            return 2;
        });
    TestScrieriConcurente test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scrieri_concurente.moc"
