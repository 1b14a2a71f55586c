#include "shell/documentlock.h"
#include "shell/salvare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "platform/os/windowtimer.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

#include <QtDebug>
#include <functional>
#include <optional>

namespace ModulSubrutine {

namespace {

using platform::db::adDouble;
using platform::db::adInteger;
using platform::db::adParamInput;
using platform::db::adParamOutput;
using platform::db::adParamReturnValue;
using platform::db::adUnsignedTinyInt;
using platform::db::adVarWChar;
using platform::db::adDBTimeStamp;

const QString CRLF = QStringLiteral("\r\n");

// The heartbeat row goes by the computer's name; a program touches it only while it is its own
// (or names no program), never while another running program of the same name beats in it.
// The server's answer when another running program beats under this computer's name
// (server/apelprocedura.h, reached only through the connection).
constexpr int EroareCalculatorConectat = 50020;
// The server's answer when a header this computer left unsaved cannot be deleted by its purge
// (server/blocare.h), naming the document and the computer.
constexpr int EroareAntetNesalvat = 50024;

const QString AlAcestuiProgram = QStringLiteral("(Crashed.Instanta IS NULL OR Crashed.Instanta = ?)");

struct MesajRaspuns {
    int raspuns;
    QString text;
    int icon;
    QString titlu;
    int x;
    int y;
};

// Start's refusals, each with its own message, exactly as the users know them (title
// spellings included).
const std::vector<MesajRaspuns> &mesajeStart()
{
    static const std::vector<MesajRaspuns> mesaje{
        {1,
         QStringLiteral("Unul dintre utilizatori a parasit aplicatia intr-un mod nepermis!") + CRLF +
             QStringLiteral("Pentru a putea continua trebuie ca toate documentele in lucru sa fie terminate") + CRLF +
             QStringLiteral("Reveniti!"),
         16, QStringLiteral("Cerere respinsa!"), 3000, 4500},
        {2, QStringLiteral("Momentan acest document nu este disponibil!") + CRLF + CRLF + QStringLiteral("Reveniti!"), 16,
         QStringLiteral("Cerere respinisa!"), 0, 0},
        {3,
         QStringLiteral("Data documentului introdus nu poate fi mai mica decit data documentului precedent!") + CRLF +
             QStringLiteral("Alegeti alta data!"),
         48, QStringLiteral("DATA GRESITA!"), 3000, 4500},
        {4,
         QStringLiteral("Nu mai puteti folosi aceasta serie de documente !") + CRLF +
             QStringLiteral("Deja s-au epuizat documentele pentru aceasta serie de documente !"),
         16, QStringLiteral("Serie Epuizata!"), 3000, 4500},
        {5, QStringLiteral("Avizul transferat este in curs de modificare! Reveniti!"), 16,
         QStringLiteral("Document Modificat"), 3000, 4500},
        {6, QStringLiteral("Acest document a fost introdus deja!"), 16, QStringLiteral("Document Introdus!"), 3000, 4500},
        {7, QStringLiteral("Momentan acest document nu poate fi modificat!") + CRLF + QStringLiteral("Reveniti!"), 16,
         QStringLiteral("Cerere Respinsa!"), 3000, 4500},
        {8, QStringLiteral("Acest top de facturi a fost sters !"), 16, QStringLiteral("Cerere Respinsa!"), 3000, 4500},
        {9, QStringLiteral("Acest document nu se poate sterge deoarece nu este ultimul!"), 16,
         QStringLiteral("Document Introdus!"), 3000, 4500},
        {11, QStringLiteral("Acest document nu se poate sterge deoarece are incasari/plati/retururi repartizate !"), 16,
         QStringLiteral("Cerere Respinsa!"), 3000, 4500},
    };
    return mesaje;
}

std::optional<MesajRaspuns> mesajPentru(int raspuns)
{
    for (const MesajRaspuns &m : mesajeStart())
        if (m.raspuns == raspuns)
            return m;
    return std::nullopt;
}

// Inside a caller's write transaction that holds messages (shell::TranzactieStoc), the answer
// waits for its end: no message box may wait for the user while the file is locked.
void arata(const MesajRaspuns &m)
{
    if (shell::TranzactieStoc *t = shell::TranzactieStoc::curenta()) {
        t->amanaMesaj({m.text, m.icon, m.titlu, m.x, m.y});
        return;
    }
    objMesaj().Arata(m.text, m.icon, 0, m.titlu, m.x, m.y);
}

void arataEroarea(const platform::Eroare &e)
{
    arata({0, e.Descriere, 16, QStringLiteral("Eroare"), 0, 0});
}

QObject *proprietarTimer()
{
    return &aMdiAlba::instance();
}

// The beat that found the database held waits its turn on the heartbeat's own timer, at a short
// period, until a beat goes through.
bool bataieAmanata = false;

void pornesteSesiunea()
{
    // Starting it again replaces the running timer: there is only ever one heartbeat.
    bataieAmanata = false;
    platform::os::WindowTimer::start(proprietarTimer(), IdTimerSesiune, PerioadaSesiuneMs, ReimprospateazaSesiunea);
}

// The beat comes again shortly, unless the heartbeat was stopped meanwhile (a beat put off
// behind a statement's wait that ended with the lock's release).
void amanaBataia()
{
    if (bataieAmanata || !SesiuneActiva())
        return;
    bataieAmanata = true;
    platform::os::WindowTimer::start(proprietarTimer(), IdTimerSesiune, PerioadaReincercareMs, ReimprospateazaSesiunea);
}

}  // namespace

namespace {

// Start's arguments besides the computer and the operation, in the system's order.
struct ArgumenteStart {
    QString document;
    int dep = 0;
    int ec = 0;
    int idTop = 0;
    QDate dataDoc = DataZero;
    QDate dataPlatii = DataZero;
    int agent = 0;
    QString denumireAgent;
    QString client;
    QString denumireClient;
    double debitMaxim = 0;
    double soldTotal = 0;
    QString tipV;
    double cursV = 0;
    QString docTransferat;
    int tipBon = 0;
    QString descriereDepozit;
    int catreDep = 0;
    QString desDepozit;
    QString primitor;
};

// One call of Start on `legatura` for the computer `calculator`: its answer, and the key it
// returned in `cheie`. Raises when the call fails.
int apeleazaStart(platform::db::Legatura &legatura, const QString &calculator, int operatiune, const ArgumenteStart &a,
                  QString &cheie)
{
    platform::db::Comanda cmdStart(&legatura);
    cmdStart.setCommandText(QStringLiteral("Start"));
    cmdStart.setCommandType(platform::db::adCmdStoredProc);
    auto &p = cmdStart.Parameters();
    p.Append(cmdStart.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    cmdStart.AdaugaIntrare(QStringLiteral("Name"), adVarWChar, 50, calculator);
    cmdStart.AdaugaIntrare(QStringLiteral("Document"), adVarWChar, 50, a.document);
    cmdStart.AdaugaIntrare(QStringLiteral("Dep"), adInteger, 0, a.dep);
    cmdStart.AdaugaIntrare(QStringLiteral("Operatiune"), adInteger, 0, operatiune);
    cmdStart.AdaugaIntrare(QStringLiteral("ec"), adUnsignedTinyInt, 0, a.ec);
    cmdStart.AdaugaIntrare(QStringLiteral("IdTop"), adInteger, 0, a.idTop);
    cmdStart.AdaugaIntrare(QStringLiteral("DataDoc"), adDBTimeStamp, 0, a.dataDoc);
    cmdStart.AdaugaIntrare(QStringLiteral("DataPlatii"), adDBTimeStamp, 0, a.dataPlatii);
    cmdStart.AdaugaIntrare(QStringLiteral("Agent"), adInteger, 0, a.agent);
    cmdStart.AdaugaIntrare(QStringLiteral("DenumireAgent"), adVarWChar, 50, a.denumireAgent);
    cmdStart.AdaugaIntrare(QStringLiteral("Client"), adVarWChar, 12, a.client);
    cmdStart.AdaugaIntrare(QStringLiteral("DenumireClient"), adVarWChar, 50, a.denumireClient);
    cmdStart.AdaugaIntrare(QStringLiteral("DebitMaxim"), adDouble, 0, a.debitMaxim);
    cmdStart.AdaugaIntrare(QStringLiteral("SoldTotal"), adDouble, 0, a.soldTotal);
    cmdStart.AdaugaIntrare(QStringLiteral("TipV"), adVarWChar, 50, a.tipV);
    cmdStart.AdaugaIntrare(QStringLiteral("CursV"), adDouble, 0, a.cursV);
    cmdStart.AdaugaIntrare(QStringLiteral("DocTransferat"), adVarWChar, 50, a.docTransferat);
    cmdStart.AdaugaIntrare(QStringLiteral("TipBon"), adInteger, 0, a.tipBon);
    cmdStart.AdaugaIntrare(QStringLiteral("DescriereDepozit"), adVarWChar, 50, a.descriereDepozit);
    cmdStart.AdaugaIntrare(QStringLiteral("CatreDep"), adInteger, 0, a.catreDep);
    cmdStart.AdaugaIntrare(QStringLiteral("DesDepozit"), adVarWChar, 50, a.desDepozit);
    cmdStart.AdaugaIntrare(QStringLiteral("Primitor"), adVarWChar, 50, a.primitor);
    p.Append(cmdStart.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));

    cmdStart.Execute();
    cheie = p.Item(QStringLiteral("IntoarceDocument")).Value().toString();
    return p.Item(0).Value().toInt();
}

}  // namespace

int IncepeDocument(shell::DocumentDeschis &document, const CerereStart &r)
{
    int raspuns = 1;
    QString cheie;
    try {
        raspuns = apeleazaStart(aMdiAlba::instance().Legatura(), Sesiune().NumeCalculator, r.Operatiune,
                                {document.cheie, document.depozit, document.clasa, r.IdTop, document.data,
                                 document.dataPlatii, r.Agent, r.DenumireAgent, r.Client, r.DenumireClient,
                                 r.DebitMaxim, r.SoldTotal, r.TipV, r.CursV, r.DocTransferat, r.TipBon,
                                 r.DescriereDepozit, r.CatreDep, r.DesDepozit, r.Primitor},
                                cheie);
    } catch (const platform::Eroare &e) {
        // The key is another program's (it runs under this computer's name): leaving the editor
        // must not release it.
        if (e.Numar == EroareCalculatorConectat) {
            document.cheie.clear();
            Context().DocumentCurent.clear();
        }
        arataEroarea(e);
        return 1;
    }

    ContextDocument &c = Context();
    if (raspuns == 0) {
        document.cheie = cheie.trimmed();
        c.DocumentCurent = document.cheie;
        pornesteSesiunea();
        return 0;
    }
    // A refused key is not this computer's: nothing may later act on it as if it were.
    document.cheie.clear();
    c.DocumentCurent.clear();
    if (const auto m = mesajPentru(raspuns))
        arata(*m);
    return raspuns;
}

int IncepeDocument(const CerereStart &cerere)
{
    shell::DocumentDeschis document = shell::DocumentDeschis::dinSesiune();
    return IncepeDocument(document, cerere);
}

bool BlocheazaCheia(platform::db::Legatura &legatura, const QString &cheie, const QString &calculator)
{
    ArgumenteStart a;
    a.document = cheie;
    QString blocata;
    // Answer 1: the key's owner was no longer live and its rows are gone; the next call locks.
    int raspuns = apeleazaStart(legatura, calculator, 10, a, blocata);
    if (raspuns == 1)
        raspuns = apeleazaStart(legatura, calculator, 10, a, blocata);
    return raspuns == 0;
}

bool BlocheazaTertul(const QString &Tert)
{
    ContextDocument &c = Context();
    int raspuns = 1;
    try {
        platform::db::Legatura &legatura = aMdiAlba::instance().Legatura();
        if (!c.InModificare)
            c.DocumentCurent = legatura.Execute(QStringLiteral("SELECT NEWID()"))->Fields(0).Value().toString();

        platform::db::Comanda cmd(&legatura);
        cmd.setCommandText(QStringLiteral("AlteDoc"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        auto &p = cmd.Parameters();
        p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
        p.Append(cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, Sesiune().NumeCalculator));
        p.Append(cmd.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, c.DocumentCurent));
        p.Append(cmd.CreateParameter(QStringLiteral("Tert"), adVarWChar, adParamInput, 12, Tert));
        cmd.Execute();
        raspuns = p.Item(0).Value().toInt();
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        return false;
    }
    if (raspuns == 1) {
        MesajRaspuns m = *mesajPentru(1);
        m.titlu = QStringLiteral("Cerere respinsa!");
        arata(m);
        return false;
    }
    pornesteSesiunea();
    return true;
}

bool ElibereazaDocument()
{
    return ElibereazaDocument(Context().DocumentCurent);
}

namespace {

// Stops the session's heartbeat and runs `lucru` on the connection: inside the caller's own save
// it is part of it, and so is a failure (the caller's guard rolls back and reports); otherwise in
// a transaction of its own, whose failure is shown once it has rolled back.
bool inTranzactie(const std::function<void(platform::db::Legatura &)> &lucru)
{
    platform::os::WindowTimer::stop(proprietarTimer(), IdTimerSesiune);
    platform::db::Legatura *legatura = nullptr;
    try {
        legatura = &aMdiAlba::instance().Legatura();
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        return false;
    }
    if (legatura->inTransaction()) {
        lucru(*legatura);
        return true;
    }
    try {
        platform::db::repetaScrierea(*legatura, platform::db::FelScriere::Blocare, [&] {
            platform::db::Tranzactie tranzactie(*legatura, platform::db::FelScriere::Blocare);
            lucru(*legatura);
            tranzactie.commit();
        });
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        return false;
    }
    return true;
}

// The release itself. `pastreazaMiscarile`: the document stays open in its editor, whose lines
// still hold the stock they moved, so the record of those moves outlives the lock row (whose
// deletion clears it on the server) and is given back if this program ends before the document
// is saved or left. Without it (a save), the document's record goes even when no lock row was
// left to clear it: its lines now explain the moves.
//
// While such a record stays, this computer keeps its Crashed row and its heartbeat: it is how
// the other computers tell a live computer's open document from a dead one's, whose moves they
// give back once its heartbeat is older than the server's limit (server/blocare.h).
bool elibereaza(const QString &cheie, bool pastreazaMiscarile)
{
    const QString calculator = Sesiune().NumeCalculator;
    const QString document = cheie.trimmed();
    bool miscariRamase = false;
    const bool eliberat = inTranzactie([&](platform::db::Legatura &legatura) {
        // No savepoint per statement: any failure here ends the whole transaction (the caller's
        // save or the release's own), and the lock row is deleted at the level the save's check
        // locked it (shell/salvare.cpp).
        const platform::db::Legatura::ScriereInSerie faraPuncte(legatura);
        QList<QVariantList> miscari;
        if (pastreazaMiscarile && !document.isEmpty()) {
            for (auto rs = legatura.Execute(QStringLiteral("SELECT Depozit, Cod, Cantitate FROM MiscariDeschise"
                                                           " WHERE ComputerName = ? AND Document = ?"),
                                            {calculator, document});
                 !rs->Eof(); rs->MoveNext())
                miscari << QVariantList{rs->Fields(0).Value(), rs->Fields(1).Value(), rs->Fields(2).Value()};
        }
        legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                         {document, calculator});
        if (!pastreazaMiscarile && !document.isEmpty())
            legatura.Execute(QStringLiteral("DELETE FROM MiscariDeschise WHERE ComputerName = ? AND Document = ?"),
                             {calculator, document});
        for (const QVariantList &m : miscari)
            legatura.Execute(QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                                            " VALUES (?, ?, ?, ?, ?) ON CONFLICT (ComputerName, Document, Depozit, Cod)"
                                            " DO UPDATE SET Cantitate = excluded.Cantitate"),
                             {calculator, document, m.at(0), m.at(1), m.at(2)});
        // Asked as "is there one", not counted: the table's rows come and go with every save, and
        // a count reads every one left behind since the server last cleaned it up.
        miscariRamase =
            legatura.Execute(QStringLiteral("SELECT EXISTS (SELECT 1 FROM MiscariDeschise WHERE ComputerName = ?)"),
                             {calculator})
                ->Fields(0).Value().toInt() > 0;
        if (miscariRamase)
            legatura.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data, Instanta) VALUES (?, GETUTCDATE(), ?)"
                                            " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data,"
                                            " Instanta = excluded.Instanta WHERE ") + AlAcestuiProgram,
                             {calculator, platform::os::programInstance(), platform::os::programInstance()});
        else
            legatura.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ? AND ") + AlAcestuiProgram,
                             {calculator, platform::os::programInstance()});
    });
    if (eliberat && miscariRamase)
        pornesteSesiunea();
    return eliberat;
}

}  // namespace

bool ElibereazaDocument(const QString &cheie)
{
    return elibereaza(cheie, false);
}

bool ElibereazaDocumentDeschis()
{
    return elibereaza(Context().DocumentCurent, true);
}

namespace {

// DocumentCurent left through the server's procedure `procedura` (ParasesteDocumentul or
// RenuntaLaDocument), as ElibereazaDocument releases it; with it this computer's lock of
// `blocareOrigine`, when given.
bool lasaDocumentul(const QString &procedura, const QString &blocareOrigine = QString())
{
    const QString cheie = Context().DocumentCurent.trimmed();
    return inTranzactie([&](platform::db::Legatura &l) {
        platform::db::Legatura *legatura = &l;
        // No key, no lock and no recorded moves: only this computer's Crashed row can be left.
        if (cheie.isEmpty()) {
            legatura->Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ? AND ") + AlAcestuiProgram,
                              {Sesiune().NumeCalculator, platform::os::programInstance()});
            return;
        }
        platform::db::Comanda cmd(legatura);
        cmd.setCommandText(procedura);
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(
            cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, Sesiune().NumeCalculator));
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("Document"), adVarWChar, adParamInput, 50, cheie));
        cmd.Execute();
        if (!blocareOrigine.trimmed().isEmpty())
            legatura->Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                              {blocareOrigine.trimmed(), Sesiune().NumeCalculator});
    });
}

}  // namespace

bool ParasesteDocumentul()
{
    return lasaDocumentul(QStringLiteral("ParasesteDocumentul"));
}

bool RenuntaLaDocument(const QString &blocareOrigine)
{
    return lasaDocumentul(QStringLiteral("RenuntaLaDocument"), blocareOrigine);
}

void ReiaSesiunea()
{
    pornesteSesiunea();
}

void ReimprospateazaSesiunea()
{
    const auto bate = [] {
        try {
            platform::db::Legatura &legatura = aMdiAlba::instance().Legatura();
            // Inside the user's own work (long work that lets the timers run): the beat is not
            // that work's, to be rolled back with it or to wait as it waits.
            if (legatura.inTransaction()) {
                amanaBataia();
                return;
            }
            const platform::db::Legatura::FaraAsteptare faraAsteptare(legatura);
            legatura.Execute(
                QStringLiteral("UPDATE Crashed SET Data = GETUTCDATE() WHERE ComputerName = ? AND ") + AlAcestuiProgram,
                {Sesiune().NumeCalculator, platform::os::programInstance()});
        } catch (const platform::Eroare &e) {
            if (platform::db::Legatura::FaraAsteptare::ocupata(e)) {
                amanaBataia();
                return;
            }
            qWarning("Heartbeat skipped: %s", qPrintable(e.Descriere));
        }
        // Gone through, or failed otherwise (the next beat is a whole period away then: a
        // server that cannot be reached is not asked every few seconds).
        if (bataieAmanata && SesiuneActiva())
            pornesteSesiunea();
    };
    // A beat that falls due while a statement of the connection waits for the file (its wait
    // window lets the timers run) goes once that statement has ended, never inside its wait;
    // beats due meanwhile make one.
    static const char bataie = 0;
    if (aMdiAlba::instance().areLegatura())
        aMdiAlba::instance().Legatura().candEsteLibera(bate, &bataie);
    else
        bate();   // says the beat is skipped
}

bool SesiuneActiva()
{
    return platform::os::WindowTimer::isActive(proprietarTimer(), IdTimerSesiune);
}

// The server refuses a computer name another running program beats under (two machines of one
// host name, server/proc_pornire.h): said as any failure, so the login stops there and nothing of
// the other program's is touched.
bool CurataLocurileRamase()
{
    // Nothing of this computer's is left on the server afterwards: no heartbeat either.
    platform::os::WindowTimer::stop(proprietarTimer(), IdTimerSesiune);
    try {
        platform::db::Comanda cmd(&aMdiAlba::instance().Legatura());
        cmd.setCommandText(QStringLiteral("PornesteCalculatorul"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(
            cmd.CreateParameter(QStringLiteral("Name"), adVarWChar, adParamInput, 50, Sesiune().NumeCalculator));
        cmd.Execute();
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        // What this computer left stays as it was (the message names the document that holds
        // it), but is no reason to keep the user out of the company-year.
        return e.Numar == EroareAntetNesalvat;
    }
    return true;
}

}  // namespace ModulSubrutine
