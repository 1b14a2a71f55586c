#include "server/blocare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/structura.h"
#include "platform/os/computer.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare_antete.h"
#include "server/depozite.h"
#include "server/proc_start_numerotare.h"
#include "server/proc_start_stoc.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <atomic>

namespace server {

namespace {

std::atomic<int> prag{PragBlocareImplicit};

// The owner of a lock row, or an empty text when the key is free.
QString proprietar(platform::db::Legatura &legatura, const QString &document)
{
    auto rs = legatura.Execute(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ? FOR UPDATE"), {document});
    if (rs->State() != platform::db::adStateOpen || rs->Eof())
        return {};
    return rs->Fields(0).Value().toString();
}

QVariant textSauNul(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The number a key carries after its last blank, and the text before it with that blank;
// false when it carries none.
bool numarulCheii(const QString &cheie, QString &prefix, qint64 &numar)
{
    const qsizetype blanc = cheie.lastIndexOf(QLatin1Char(' '));
    if (blanc <= 0)
        return false;
    bool ok = false;
    numar = cheie.mid(blanc + 1).toLongLong(&ok);
    prefix = cheie.left(blanc + 1);
    return ok;
}

// The order the document `cheie` took at the reservation of its number (ComenziPreluate) goes
// back as it was, header and lines, so that it can be invoiced again; its copy goes.
void redaComandaPreluata(platform::db::Legatura &legatura, const QString &cheie)
{
    // An order written meanwhile under the taken one's number (by hand, on the server) keeps its
    // place: the purge stops, naming the order, rather than saying only that a code exists.
    auto ocupata = legatura.Execute(QStringLiteral("SELECT c.Document FROM ComenziPreluate c WHERE c.DocumentNou = ?"
                                                   " AND EXISTS (SELECT 1 FROM CC WHERE CC.Document = c.Document)"),
                                    {cheie});
    if (!ocupata->Eof())
        throw platform::Eroare(platform::err::IncalcareIntegritate,
                               QStringLiteral("comanda %1, pe care a preluat-o, nu poate fi pusa inapoi: codul %1 exista"
                                              " deja printre comenzi")
                                   .arg(ocupata->Fields(0).Value().toString().trimmed()),
                               QStringLiteral("Blocare"));
    ocupata->Close();
    legatura.Execute(QStringLiteral("INSERT INTO CC (Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA,"
                                    " Sold, LP, Data2, Valuta)"
                                    " SELECT Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent, DenumireA, Sold, LP,"
                                    " Data2, Valuta FROM ComenziPreluate WHERE DocumentNou = ?"),
                     {cheie});
    legatura.Execute(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C)"
                                    " SELECT l.Document, l.Crt, l.Cod, l.Denumire, l.Pret, l.Cantitate, l.C"
                                    " FROM LiniiComenziPreluate l WHERE l.Document IN"
                                    " (SELECT c.Document FROM ComenziPreluate c WHERE c.DocumentNou = ?)"),
                     {cheie});
    legatura.Execute(QStringLiteral("DELETE FROM LiniiComenziPreluate WHERE Document IN"
                                    " (SELECT Document FROM ComenziPreluate WHERE DocumentNou = ?)"),
                     {cheie});
    legatura.Execute(QStringLiteral("DELETE FROM ComenziPreluate WHERE DocumentNou = ?"), {cheie});
}

// Deletes one header never saved. A number still the last its numbering gave goes back to it, as
// when a stored document's last number is deleted: its series steps back (daSeriaInapoi), or,
// numbered after the largest key of its prefix (urmatorul), no key is kept for it. A number with
// later ones after it stays used (CheiRetrase), so it is never given again out of order.
void stergeAntetulNesalvat(platform::db::Legatura &legatura, const AntetNumerotat &a, const QString &cheie,
                           bool cuComenzi)
{
    const QString antet = QLatin1String(a.antet);
    const QString coloana = QLatin1String(a.cheie);
    NumarDinSerie serie;
    if (a.dinSerie)
        serie = serieaDocumentului(legatura, antet, coloana, cheie);
    bool ultimul = false;
    QString prefix;
    qint64 numar = 0;
    if (serie.idSerie != 0) {
        // Read under the series row's lock: a number another computer gives meanwhile waits, and
        // one it gave before is seen.
        ultimul = serie.curent == serie.numar;
    } else if (numarulCheii(cheie, prefix, numar))
        ultimul = urmatorul(legatura, antet, coloana, prefix) <= numar + 1;
    if (!ultimul)
        legatura.Execute(QStringLiteral("INSERT INTO CheiRetrase (Tabel, Cheie) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                         {antet, cheie});
    // The table's name is one of the constants above, never data.
    legatura.Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(antet, coloana), {cheie});
    if (ultimul && serie.idSerie != 0)
        daSeriaInapoi(legatura, serie);
    if (cuComenzi)
        redaComandaPreluata(legatura, cheie);
}

}  // namespace

// The headers' delete triggers take back what their start moved (the product of a production
// note). A header the server still refuses to delete stops the purge, named with its computer:
// the caller's transaction is undone and whoever asked is told which document holds it.
void stergeAnteteleNesalvate(platform::db::Legatura &legatura, const QString &calculator, const QString &document)
{
    // A server without the marks knows no header as never saved.
    if (!platform::db::tabelExista(legatura, QStringLiteral("AnteteNesalvate")))
        return;
    // The computer's lock rows first, in key order, as a save holds its own until it ends: a save
    // under way ends before the marks are read, and the document it saved is read as saved.
    QVariantList blocate{calculator};
    if (!document.isEmpty())
        blocate << document;
    legatura.Execute(QStringLiteral("SELECT Document FROM Lockup WHERE ComputerName = ?%1 ORDER BY Document FOR UPDATE")
                         .arg(document.isEmpty() ? QString() : QStringLiteral(" AND Document = ?")),
                     blocate);
    const bool cuComenzi = platform::db::tabelExista(legatura, QStringLiteral("ComenziPreluate"));
    for (const AntetNumerotat &a : AnteteNumerotate) {
        const QString antet = QLatin1String(a.antet);
        if (!platform::db::tabelExista(legatura, antet))
            continue;
        QVariantList valori{calculator, calculator};
        QString nesalvate =
            QStringLiteral("SELECT h.[%2] FROM [%1] h WHERE h.[%2] IN (SELECT k.Document FROM Lockup k WHERE k.ComputerName = ?"
                           " UNION SELECT m.Document FROM MiscariDeschise m WHERE m.ComputerName = ?) AND ")
                .arg(antet, QLatin1String(a.cheie)) +
            antetNesalvat(antet, QStringLiteral("h"));
        if (!document.isEmpty()) {
            nesalvate += QStringLiteral(" AND h.[%1] = ?").arg(QLatin1String(a.cheie));
            valori << document;
        }
        QList<std::pair<QString, qint64>> chei;
        for (auto rs = legatura.Execute(nesalvate, valori); !rs->Eof(); rs->MoveNext()) {
            const QString cheie = rs->Fields(0).Value().toString().trimmed();
            QString prefix;
            qint64 numar = 0;
            numarulCheii(cheie, prefix, numar);
            chei.append({cheie, numar});
        }
        // The last number first: two unsaved documents at the end of one numbering both go back.
        std::sort(chei.begin(), chei.end(), [](const auto &x, const auto &y) { return x.second > y.second; });
        for (const auto &c : chei) {
            try {
                stergeAntetulNesalvat(legatura, a, c.first, cuComenzi);
            } catch (const platform::Eroare &e) {
                throw platform::Eroare(EroareAntetNesalvat,
                                       QStringLiteral("Documentul %1, nesalvat, al calculatorului %2 nu poate fi sters:\r\n%3")
                                           .arg(c.first, calculator, e.Descriere),
                                       e.Sursa);
            }
        }
    }
}

QString antetNesalvat(const QString &antet, const QString &rand)
{
    for (const AntetNumerotat &a : AnteteNumerotate) {
        if (antet.compare(QLatin1String(a.antet), Qt::CaseInsensitive) != 0)
            continue;
        // The table's name is one of AnteteNumerotate's constants, never data.
        return QStringLiteral("EXISTS (SELECT 1 FROM AnteteNesalvate n WHERE n.Document = %1.[%2] AND n.Tabel = '%3')")
            .arg(rand, QLatin1String(a.cheie), QLatin1String(a.antet));
    }
    return {};
}

void marcheazaAntetNesalvat(platform::db::Legatura &legatura, const QString &antet, const QString &cheie)
{
    // Written before the header: the marks' own trigger refuses a key that is already a header.
    // A mark no header holds any more is the new header's.
    legatura.Execute(QStringLiteral("INSERT INTO AnteteNesalvate (Document, Tabel) VALUES (?, ?)"
                                    " ON CONFLICT (Document) DO UPDATE SET Tabel = excluded.Tabel"),
                     {cheie, antet});
}

int pragBlocareSecunde()
{
    return prag.load();
}

void setPragBlocareSecunde(int secunde)
{
    prag.store(secunde > 0 ? secunde : PragBlocareImplicit);
}

namespace {

// The oldest heartbeat that still counts, from the server's clock: the computers' own clocks may
// disagree with it and with each other.
QDateTime celMaiVechiViu(platform::db::Legatura &legatura)
{
    const QString acum = legatura.Execute(QStringLiteral("SELECT GETUTCDATE()"))->Fields(0).Value().toString();
    // Read as the UTC time it is: read in local time, a reading in the hour the clocks skip in
    // spring was no time at all, and every lock check failed for that hour.
    QString iso = acum.trimmed();
    if (iso.size() > 10)
        iso[10] = QLatin1Char('T');
    const QDateTime ceasServer = QDateTime::fromString(iso + QLatin1Char('Z'), Qt::ISODate);
    if (!ceasServer.isValid())
        throw platform::Eroare(platform::err::TipNepotrivit,
                               QStringLiteral("Ora serverului nu se poate citi: %1").arg(acum), QStringLiteral("Blocare"));
    return ceasServer.addSecs(-pragBlocareSecunde());
}

}  // namespace

bool calculatorActiv(platform::db::Legatura &legatura, const QString &calculator)
{
    auto rs = legatura.Execute(QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = ? AND Data >= ?"),
                               {calculator, celMaiVechiViu(legatura)});
    return rs->Fields(0).Value().toInt() > 0;
}

bool conectatDinAltProgram(platform::db::Legatura &legatura, const QString &calculator)
{
    // Asked before every lock: the usual answer (no row, or this program's own) costs one read,
    // and the server's clock is read only for another program's row.
    auto rs = legatura.Execute(QStringLiteral("SELECT Instanta FROM Crashed WHERE ComputerName = ? AND Instanta IS NOT NULL"),
                               {calculator});
    if (rs->Eof())
        return false;
    const QString instanta = rs->Fields(0).Value().toString();
    rs->Close();
    if (instanta == platform::os::programInstance() || platform::os::programEnded(instanta))
        return false;
    return legatura.Execute(QStringLiteral("SELECT count(*) FROM Crashed WHERE ComputerName = ? AND Data >= ?"),
                            {calculator, celMaiVechiViu(legatura)})
               ->Fields(0).Value().toInt() > 0;
}

platform::Eroare eroareCalculatorConectat(const QString &calculator, const QString &sursa)
{
    return platform::Eroare(EroareCalculatorConectat,
                            QStringLiteral("Calculatorul %1 este deja conectat la server din alt program.\r\n"
                                           "Dati fiecarui calculator un nume propriu (VELMORA_COMPUTER).\r\n"
                                           "Daca programul s-a oprit fortat pe alt calculator, incercati din nou"
                                           " peste %2 minute.")
                                .arg(calculator)
                                .arg((pragBlocareSecunde() + 59) / 60),
                            sursa);
}

bool blocatDeUnCalculatorActiv(platform::db::Legatura &legatura, const QString &document)
{
    const QString detinator = proprietar(legatura, document);
    if (detinator.isEmpty())
        return false;
    if (calculatorActiv(legatura, detinator))
        return true;
    curataCalculatorul(legatura, detinator);
    return false;
}

void restituieMiscarileDeschise(platform::db::Legatura &legatura, const QString &calculator, const QString &document)
{
    // The rows of the computer, or of its one document: the same condition and values in every
    // statement below.
    const QString alDocumentului = document.isEmpty() ? QString() : QStringLiteral(" AND m.Document = ?");
    QVariantList ale{calculator};
    if (!document.isEmpty())
        ale << document;
    QList<int> depozite;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT DISTINCT m.Depozit FROM MiscariDeschise m"
                                                   " WHERE m.ComputerName = ?") + alDocumentului,
                                    ale);
         !rs->Eof(); rs->MoveNext())
        depozite << rs->Fields(0).Value().toInt();
    for (int depozit : depozite) {
        if (!depozitValid(depozit))
            continue;
        const QString stoc = numeTabelStocDepozit(depozit);
        QVariantList valori = ale;
        valori << depozit;
        valori += valori;
        // The moves made the rows, so every product recorded has one.
        legatura.Execute(QStringLiteral("UPDATE %1 SET Stoc = Stoc - (SELECT sum(m.Cantitate) FROM MiscariDeschise m"
                                        " WHERE m.ComputerName = ?%2 AND m.Depozit = ? AND m.Cod = %1.COD)"
                                        " WHERE COD IN (SELECT m.Cod FROM MiscariDeschise m"
                                        " WHERE m.ComputerName = ?%2 AND m.Depozit = ?)")
                             .arg(stoc, alDocumentului),
                         valori);
    }
    legatura.Execute(QStringLiteral("DELETE FROM MiscariDeschise WHERE ComputerName = ?") +
                         QString(alDocumentului).replace(QStringLiteral("m."), QString()),
                     ale);
}

void curataCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    stergeAnteteleNesalvate(legatura, calculator);
    restituieMiscarileDeschise(legatura, calculator);
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = ?"), {calculator});
    legatura.Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = ?"), {calculator});
}

namespace {

// The computers other than `calculator` holding moves of a document they hold no lock row of,
// each judged live or not in the same statement (calculatoareJudecate).
QList<std::pair<QString, bool>> calculatoareCuMiscariOrfane(platform::db::Legatura &legatura, const QString &calculator)
{
    return calculatoareJudecate(
        legatura,
        QStringLiteral("SELECT m.ComputerName FROM MiscariDeschise m WHERE m.ComputerName <> ? AND NOT EXISTS"
                       " (SELECT 1 FROM Lockup k WHERE k.Document = m.Document AND k.ComputerName = m.ComputerName)"),
        {calculator});
}

void curataCalculatoareleMoarte(platform::db::Legatura &legatura, const QList<std::pair<QString, bool>> &calculatoare)
{
    for (const auto &[c, activ] : calculatoare)
        if (!activ)
            curataCalculatorul(legatura, c);
}

}  // namespace

void curataMiscarileOrfane(platform::db::Legatura &legatura, const QString &calculator)
{
    curataCalculatoareleMoarte(legatura, calculatoareCuMiscariOrfane(legatura, calculator));
}

QList<std::pair<QString, bool>> calculatoareJudecate(platform::db::Legatura &legatura, const QString &calculatoare,
                                                     const QVariantList &valori)
{
    QList<std::pair<QString, bool>> judecate;
    for (auto rs = legatura.Execute(QStringLiteral("SELECT DISTINCT x.ComputerName, CASE WHEN EXISTS (SELECT 1 FROM Crashed c"
                                                   " WHERE c.ComputerName = x.ComputerName AND c.Data >= ?) THEN 1 ELSE 0 END"
                                                   " FROM (%1) x")
                                        .arg(calculatoare),
                                    QVariantList{celMaiVechiViu(legatura)} + valori);
         !rs->Eof(); rs->MoveNext())
        judecate.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toInt() != 0});
    return judecate;
}

void inregistreazaCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    legatura.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data, Instanta) VALUES (?, GETUTCDATE(), ?)"
                                    " ON CONFLICT (ComputerName) DO UPDATE SET Data = excluded.Data,"
                                    " Instanta = excluded.Instanta"),
                     {calculator, platform::os::programInstance()});
}

CalculatorVerificat verificaCalculatorul(platform::db::Legatura &legatura, const QString &calculator)
{
    CalculatorVerificat v{calculatoareCuMiscariOrfane(legatura, calculator)};
    if (conectatDinAltProgram(legatura, calculator))
        throw eroareCalculatorConectat(calculator, QStringLiteral("Blocare"));
    return v;
}

RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator)
{
    return blocheaza(legatura, document, depozit, tert, calculator, verificaCalculatorul(legatura, calculator));
}

RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator, const CalculatorVerificat &verificat)
{
    curataCalculatoareleMoarte(legatura, verificat.cuMiscariOrfane);
    const QString detinator = proprietar(legatura, document);
    if (detinator.isEmpty()) {
        legatura.Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, Tert, ComputerName)"
                                        " VALUES (?, ?, ?, ?)"),
                         {document, depozit, textSauNul(tert), calculator});
    } else if (detinator.compare(calculator, Qt::CaseInsensitive) == 0) {
        legatura.Execute(QStringLiteral("UPDATE Lockup SET DataBlocare = GETUTCDATE(), Tert = COALESCE(?, Tert)"
                                        " WHERE Document = ?"),
                         {textSauNul(tert), document});
    } else if (calculatorActiv(legatura, detinator)) {
        return RezultatBlocare::Ocupata;
    } else {
        curataCalculatorul(legatura, detinator);
        return RezultatBlocare::Expirata;
    }
    inregistreazaCalculatorul(legatura, calculator);
    return RezultatBlocare::Acordata;
}

}  // namespace server
