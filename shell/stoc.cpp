#include "shell/stoc.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"

#include <algorithm>
#include <utility>

namespace shell {

namespace {
thread_local TranzactieStoc *deschisa = nullptr;
}

TranzactieStoc::TranzactieStoc()
{
    deschide(aMdiAlba::instance().Legatura(), platform::db::FelScriere::MiscareStoc);
}

TranzactieStoc::TranzactieStoc(platform::db::Legatura &legatura, platform::db::FelScriere fel)
{
    deschide(legatura, fel);
}

void TranzactieStoc::deschide(platform::db::Legatura &legatura, platform::db::FelScriere fel)
{
    legatura.IncepeScriere(fel);
    legatura_ = &legatura;
    deschisa_ = true;
    exterioara_ = deschisa;
    deschisa = this;
}

TranzactieStoc::~TranzactieStoc()
{
    if (deschisa == this)
        deschisa = exterioara_;
    if (!deschisa_)
        return;
    try {
        if (legatura_->inTransaction())
            legatura_->RollbackTrans();
    } catch (...) {
        // A destructor must not throw; the transaction ends with the connection anyway.
    }
}

void TranzactieStoc::commit()
{
    legatura_->CommitTrans();
    deschisa_ = false;
    if (deschisa == this)
        deschisa = exterioara_;
    const QList<Mesaj> mesaje = std::exchange(mesaje_, {});
    for (const Mesaj &m : mesaje)
        ModulSubrutine::objMesaj().Arata(m.text, m.icon, 0, m.titlu, m.x, m.y);
}

TranzactieStoc *TranzactieStoc::curenta()
{
    return deschisa;
}

QString tabelStoc(int depozit)
{
    return QStringLiteral("[%1]").arg(depozit);
}

void BlocheazaStocul(platform::db::Legatura &legatura, int depozit, const QStringList &coduri)
{
    if (depozit < 1 || depozit > 255)
        return;
    QStringList semne;
    QVariantList valori;
    for (const QString &cod : coduri) {
        if (cod.trimmed().isEmpty())
            continue;
        semne << QStringLiteral("?");
        valori << cod.trimmed();
    }
    if (valori.isEmpty())
        return;
    // Locked as the sort hands the rows over: by code, without case, as the column compares. A
    // folder's write transaction already holds its whole file, so there the lock is a plain read.
    legatura.Execute(QStringLiteral("SELECT COD FROM %1 WHERE COD IN (%2) ORDER BY COD FOR UPDATE")
                         .arg(tabelStoc(depozit), semne.join(u',')),
                     valori);
}

namespace {

// The failure of a line change refused for a document taken from this computer.
const QString SursaLiniePreluata = QStringLiteral("MiscaLinia");

// The document whose takeover a line change has said; a change that finds its document still
// this computer's forgets it, so a document taken again later is said again.
QString preluareSpusa;

}  // namespace

void MiscaLinia(const std::function<void()> &schimbare)
{
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    bool preluat = false;
    platform::db::repetaScrierea(l, platform::db::FelScriere::MiscareStoc, [&] {
        TranzactieStoc tranzactie(l);
        const platform::db::Legatura::ScriereInSerie faraPuncte(l);
        preluat = DocumentPreluat(l);
        if (preluat)
            return;   // rolled back: nothing of the change is written
        schimbare();
        tranzactie.commit();
    });
    const QString cheie = ModulSubrutine::Context().DocumentCurent.trimmed();
    if (!preluat) {
        preluareSpusa.clear();
        return;
    }
    const QString mesaj = MesajDocumentPreluat();
    if (preluareSpusa != cheie) {
        preluareSpusa = cheie;
        ModulSubrutine::objMesaj().Arata(mesaj, 16, 0, QStringLiteral("Eroare"), 0, 0);
    }
    throw platform::Eroare(platform::err::OperatieAnulata, mesaj, SursaLiniePreluata);
}

bool LiniePreluata(const platform::Eroare &e)
{
    return e.Numar == platform::err::OperatieAnulata && e.Sursa == SursaLiniePreluata;
}

TranzactieStoc::Mesaj MesajLipsaMarfa(const QString &cod)
{
    return {QStringLiteral("Pentru produsul ") + cod + QStringLiteral("\r\n Nu Exista Marfa In Stoc !"), 48,
            QStringLiteral("Lipsa Marfa"), 3000, 3000};
}

QString RetragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QList<CantitateRetrasa> &retras)
{
    if (depozit < 1 || depozit > 255)
        return {};
    QList<CantitateRetrasa> produse;   // per product, in the order of its first line
    for (const CantitateRetrasa &r : retras) {
        const QString cod = r.cod.trimmed();
        auto it = std::find_if(produse.begin(), produse.end(), [&](const CantitateRetrasa &p) {
            return p.cod.compare(cod, Qt::CaseInsensitive) == 0;
        });
        if (it == produse.end())
            produse.append({cod, r.cantitate});
        else
            it->cantitate += r.cantitate;
    }
    QStringList retrase;
    for (const CantitateRetrasa &p : produse)
        if (p.cantitate > 0)
            retrase << p.cod;
    BlocheazaStocul(legatura, depozit, retrase);
    for (const CantitateRetrasa &p : produse) {
        if (p.cantitate <= 0)
            continue;
        platform::db::Comanda cmd(&legatura);
        cmd.setCommandText(QStringLiteral("RetragereStoc"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), platform::db::adInteger,
                                                    platform::db::adParamReturnValue));
        cmd.AdaugaIntrare(QStringLiteral("Dep"), platform::db::adInteger, 0, depozit);
        cmd.AdaugaIntrare(QStringLiteral("Cod"), platform::db::adVarWChar, 50, p.cod);
        cmd.AdaugaIntrare(QStringLiteral("Cantitate"), platform::db::adDouble, 0, p.cantitate);
        cmd.Execute();
        if (cmd.Parameters().Item(0).Value().toInt() != 0)
            return p.cod;
    }
    return {};
}

QString RetragereNeacoperita(platform::db::Legatura &legatura, int depozit, const QString &linii,
                             const QVariantList &parametri)
{
    QList<CantitateRetrasa> retras;
    for (auto rs = legatura.Execute(linii, parametri); !rs->Eof(); rs->MoveNext())
        retras.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble()});
    return RetragereNeacoperita(legatura, depozit, retras);
}

}  // namespace shell

namespace ModulSubrutine {

namespace {

// The current depot's number, checked to be one: its table's name is built from it.
int depozitCurent()
{
    const int depozit = Context().DepozitCurent;
    if (depozit < 1 || depozit > 255)
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Depozitul curent (%1) nu este un depozit.").arg(depozit),
                               QStringLiteral("MiscaStocul"));
    return depozit;
}

// Records what the open document has added to the product's live stock (negative when taken),
// in the move's own transaction, so that a computer that dies before the save has it given
// back (server/blocare.h). The save's release of the lock clears the record.
void noteaza(platform::db::Legatura &l, int depozit, const QString &cod, double adaugat)
{
    const QString document = Context().DocumentCurent.trimmed();
    // No document open, no lock that could be found dead: nothing to give back for.
    if (document.isEmpty() || adaugat == 0)
        return;
    l.Execute(QStringLiteral("INSERT INTO MiscariDeschise (ComputerName, Document, Depozit, Cod, Cantitate)"
                             " VALUES (?, ?, ?, ?, ?) ON CONFLICT (ComputerName, Document, Depozit, Cod)"
                             " DO UPDATE SET Cantitate = MiscariDeschise.Cantitate + excluded.Cantitate"),
              {Sesiune().NumeCalculator, document, depozit, cod, adaugat});
}

// Adds to the product's stock (a negative quantity takes); a product the depot's table does
// not list yet gets its row.
void adaugaLaStoc(platform::db::Legatura &l, int depozit, const QString &cod, double cantitate)
{
    // A difference of quantities (0.3 - 0.1) goes as the number the system writes (0.2), not as
    // the double's 0.19999999999999998 that would leave the stock off by its last digits.
    cantitate = NumarStocat(cantitate);
    const QString tabel = shell::tabelStoc(depozit);
    long randuri = 0;
    l.Execute(QStringLiteral("UPDATE %1 SET Stoc = Stoc + ? WHERE COD = ?").arg(tabel), {cantitate, cod}, &randuri);
    // A row another computer adds meanwhile (it had none for either) takes the quantity too.
    if (randuri == 0)
        l.Execute(QStringLiteral("INSERT INTO %1 (COD, Stoc) VALUES (?, ?)"
                                 " ON CONFLICT (COD) DO UPDATE SET Stoc = %1.Stoc + excluded.Stoc").arg(tabel),
                  {cod, cantitate});
    noteaza(l, depozit, cod, cantitate);
}

void misca(platform::db::Legatura &l, bool restituie, const QString &codAfisat, double vechi, double &cantitate,
           shell::TranzactieStoc *tranzactie)
{
    const int depozit = depozitCurent();
    const QString tabel = shell::tabelStoc(depozit);
    const QString cod = codAfisat.trimmed();
    if (restituie) {
        adaugaLaStoc(l, depozit, cod, vechi);
        return;
    }

    auto rs = l.Execute(QStringLiteral("SELECT Stoc - R FROM %1 WHERE COD = ? FOR UPDATE").arg(tabel), {cod});
    const bool areRand = rs->State() == platform::db::adStateOpen && !rs->Eof() && !rs->Fields(0).IsNull();
    const double liber = areRand ? rs->Fields(0).Value().toDouble() : 0.0;
    const double disponibil = liber + vechi;

    if (disponibil <= 0) {
        if (vechi > 0)
            adaugaLaStoc(l, depozit, cod, vechi);
        cantitate = 0;
        const shell::TranzactieStoc::Mesaj lipsa = shell::MesajLipsaMarfa(codAfisat);
        if (tranzactie)
            tranzactie->amanaMesaj(lipsa);
        else
            objMesaj().Arata(lipsa.text, lipsa.icon, 0, lipsa.titlu, lipsa.x, lipsa.y);
        return;
    }
    if (disponibil <= cantitate) {
        // Everything but the reserved quantity goes to the line.
        if (areRand) {
            l.Execute(QStringLiteral("UPDATE %1 SET Stoc = R WHERE COD = ?").arg(tabel), {cod});
            noteaza(l, depozit, cod, -liber);
        }
        cantitate = disponibil;
        return;
    }
    adaugaLaStoc(l, depozit, cod, vechi - cantitate);
}

}  // namespace

void MiscaStocul(bool Restituie, const QString &Cod, double CantitateVeche, double &Cantitate)
{
    if (shell::TranzactieStoc *t = shell::TranzactieStoc::curenta()) {
        misca(t->legatura(), Restituie, Cod, CantitateVeche, Cantitate, t);
        return;
    }
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    if (l.inTransaction()) {
        // The caller's own transaction, without the guard that holds messages: the message
        // cannot wait for an end it will not see.
        misca(l, Restituie, Cod, CantitateVeche, Cantitate, nullptr);
        return;
    }
    // No transaction at all: the read and the write must still be one step for the others, a
    // line change of their own: the quantity asked for goes again on each run.
    const double ceruta = Cantitate;
    shell::MiscaLinia([&] {
        Cantitate = ceruta;
        misca(l, Restituie, Cod, CantitateVeche, Cantitate, shell::TranzactieStoc::curenta());
    });
}

QString SchimbaCantitatea(bool Restituie, const QString &Cod, double CantitateVeche, double &Cantitate)
{
    double cerut = Cantitate;
    try {
        MiscaStocul(Restituie, Cod, CantitateVeche, cerut);
    } catch (const platform::Eroare &e) {
        if (!Restituie)
            Cantitate = CantitateVeche;
        return shell::LiniePreluata(e) ? QString() : e.Descriere;
    }
    if (!Restituie)
        Cantitate = cerut;
    return QString();
}

}  // namespace ModulSubrutine
