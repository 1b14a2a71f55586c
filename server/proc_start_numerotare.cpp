#include "server/proc_start_numerotare.h"

#include <QDate>

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/scriere.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/perioade.h"
#include "server/proc_start_origine.h"

namespace server {

namespace {

const QString NumeProcedura = QStringLiteral("Start");
inline constexpr int EroareFaraData = 50014;   // a numbered document needs its date

// Locks the delivery note an invoice is being made from (operations 1 and 6). Returns 0 when
// granted, else the answer; `luataAcum` tells whether the lock is new, so a later refusal can
// give it back.
int blocheazaDocumentulSursa(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                             const CalculatorVerificat &verificat, bool &luataAcum)
{
    const QString sursa = apel.cheie(QStringLiteral("DocTransferat"));
    if (sursa.isEmpty())
        refuzaCheieLipsa(NumeProcedura, QStringLiteral("DocTransferat"));
    auto rs = legatura.Execute(QStringLiteral("SELECT count(*) FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                               {sursa, calculator});
    luataAcum = rs->Fields(0).Value().toInt() == 0;
    rs->Close();
    switch (blocheaza(legatura, sursa, apel.intreg(QStringLiteral("Dep")), QString(), calculator, verificat)) {
    case RezultatBlocare::Acordata:
        return 0;
    case RezultatBlocare::Ocupata:
        return 5;
    case RezultatBlocare::Expirata:
        return 1;
    }
    return 5;
}

// The next key of series IdTop, or the refusal: 8 no such series, 4 the range is used up, 3 the
// date is before that of the series' last document.
int cheieDinSerie(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &data, QString &cheie,
                  qint64 &numar)
{
    auto rs = legatura.Execute(QStringLiteral("SELECT Serie, FirstDoc, LastDoc, CurrentDoc, DataDoc FROM SeriiDocumente"
                                              " WHERE IdSerie = ? FOR UPDATE"),
                               {apel.intreg(QStringLiteral("IdTop"))});
    if (rs->Eof())
        return 8;
    const QString serie = rs->Fields(0).Value().toString().trimmed();
    const qint64 primul = rs->Fields(1).Value().toLongLong();
    const qint64 ultimul = rs->Fields(2).Value().toLongLong();
    const QVariant curent = rs->Fields(3).Value();
    const QString dataSeriei = rs->Fields(4).Value().toString();
    rs->Close();
    numar = curent.isNull() ? primul : curent.toLongLong() + 1;
    if (numar > ultimul)
        return 4;
    // Both dates are 'yyyy-MM-dd', so text order is date order.
    if (!dataSeriei.isEmpty() && data < dataSeriei)
        return 3;
    cheie = serie + QLatin1Char(' ') + QString::number(numar);
    return 0;
}

QVariant textSauNul(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

namespace {
// Every table holding document headers, with its key column: keys share one namespace, so a key
// already used in any of them cannot be given again.
struct AntetCuCheie {
    const char *tabel;
    const char *cheie;
};
constexpr AntetCuCheie Antete[] = {
    {"CAP_IESIRI", "Document"},    {"CapDocInt", "Document"},     {"CapDocIntE", "Document"},
    {"CapBonConsum", "IdBonConsum"}, {"CapTransF", "IdTransfer"}, {"CapInventar", "IdInventar"},
};

}  // namespace

bool cheieFolosita(platform::db::Legatura &legatura, const QString &document)
{
    // The answer decides whether this computer writes the key: on a server, a second computer
    // asking for the same key waits here until the first one's transaction ends, then sees it.
    platform::db::blocheazaNumerotarea(legatura, QStringLiteral("cheie ") + document);
    QString sql = QStringLiteral("SELECT ");
    QVariantList valori;
    bool primul = true;
    for (const AntetCuCheie &a : Antete) {
        if (!primul)
            sql += QStringLiteral(" OR ");
        primul = false;
        sql += QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(QLatin1String(a.tabel), QLatin1String(a.cheie));
        valori << document;
    }
    return legatura.Execute(sql, valori)->Fields(0).Value().toInt() != 0;
}


int numeroteazaDocument(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                        int operatie)
{
    const QVariant data = apel.data(QStringLiteral("DataDoc"));
    if (data.isNull())
        throw platform::Eroare(EroareFaraData, QStringLiteral("Start: documentul nu are data"), NumeProcedura);
    const bool dinSerie = operatie == 0 || operatie == 1 || operatie == 4;
    const bool valuta = operatie == 4 || operatie == 9;
    const int ec = apel.intreg(QStringLiteral("ec"));
    // The header goes to the table of the class's side: a class of the other side would make a
    // document no list and no deletion finds.
    const bool clasaClient = valuta ? (ec == 13 || (ec >= 77 && ec <= 79))
                                    : (ec >= 5 && ec <= 12) || (ec >= 70 && ec <= 76);
    const bool clasaFurnizor = valuta ? (ec == 63 || (ec >= 87 && ec <= 89))
                                      : (ec >= 55 && ec <= 62) || (ec >= 80 && ec <= 86);
    if (dinSerie ? !clasaClient : !clasaFurnizor)
        refuzaParametri(NumeProcedura,
                        QStringLiteral("clasa %1 nu se numeroteaza prin operatiunea %2").arg(ec).arg(operatie));

    // Every computer numbering in one series waits on its row, held from its locked read to the
    // end of the transaction: what does not depend on the number is asked before it (the
    // computer's own checks), and the statements run without a savepoint each. Nothing here
    // catches a failed statement and goes on: a failure ends the whole call, and the procedure's
    // own savepoint (Start) undoes it for a caller whose transaction goes on.
    const platform::db::Legatura::ScriereInSerie faraPuncte(legatura);
    // The header's period before the series row: a validation of it holds this computer here,
    // holding nothing another depot's document of the series needs.
    schema::blocheazaPerioadaDocumentului(legatura, valuta ? "CapDocIntE" : dinSerie ? "CAP_IESIRI" : "CapDocInt",
                                          {{QStringLiteral("EC"), ec},
                                           {QStringLiteral("Depozit"), apel.intreg(QStringLiteral("Dep"))}});
    const CalculatorVerificat verificat = verificaCalculatorul(legatura, calculator);

    // The note an invoice takes over is locked before anything is decided: while another
    // computer holds it, nothing else is looked at. The numbering it will take is locked before
    // the note, though, as every save locks a series before a document, so that a computer
    // numbering in this series and one taking this note never hold what the other waits for.
    bool sursaNoua = false;
    QString sursa;
    if (operatie == 1 || operatie == 6) {
        if (!dinSerie)
            platform::db::blocheazaNumerotarea(legatura, QStringLiteral("cheie ") + apel.cheie(QStringLiteral("Document")));
        else if (legatura.motor() == platform::db::Motor::PostgreSQL)
            legatura.Execute(QStringLiteral("SELECT 1 FROM SeriiDocumente WHERE IdSerie = ? FOR UPDATE"),
                             {apel.intreg(QStringLiteral("IdTop"))});
        if (const int r = blocheazaDocumentulSursa(legatura, apel, calculator, verificat, sursaNoua); r != 0)
            return r;
        sursa = apel.cheie(QStringLiteral("DocTransferat"));
    }
    // A refusal from here on gives back a note lock taken by this call.
    auto refuza = [&](int raspuns) {
        if (sursaNoua)
            legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                             {sursa, calculator});
        return raspuns;
    };
    QString cheie;
    qint64 numar = 0;
    if (dinSerie) {
        if (const int r = cheieDinSerie(legatura, apel, data.toString(), cheie, numar); r != 0)
            return refuza(r);
    } else {
        cheie = apel.cheie(QStringLiteral("Document"));
        if (cheie.isEmpty())
            refuzaCheieLipsa(NumeProcedura, QStringLiteral("Document"));
    }
    // The origin, after the series row: the list the request came from may be older than another
    // computer's document made from it, a change or a deletion (server/proc_start_origine.h).
    const OrigineCeruta origine = originea(apel, operatie, ec);
    if (const int r = verificaOriginea(legatura, apel, origine); r != 0)
        return refuza(r);
    if (cheieFolosita(legatura, cheie))
        return refuza(6);

    // The key itself: a lock row without a header is a key another computer is still deciding
    // about (a stale one is purged and refused once, as everywhere).
    switch (blocheaza(legatura, cheie, apel.intreg(QStringLiteral("Dep")), apel.cheie(QStringLiteral("Client")),
                      calculator, verificat)) {
    case RezultatBlocare::Acordata:
        break;
    case RezultatBlocare::Ocupata:
        return refuza(6);
    case RezultatBlocare::Expirata:
        return refuza(1);
    }

    const QVariantList comune{
        cheie,
        ec,
        apel.intreg(QStringLiteral("Dep")),
        data,
        apel.data(QStringLiteral("DataPlatii")),
        apel.intreg(QStringLiteral("Agent")),
        apel.text(QStringLiteral("DenumireAgent")),
        textSauNul(apel.cheie(QStringLiteral("Client"))),
        apel.text(QStringLiteral("DenumireClient")),
        apel.real(QStringLiteral("DebitMaxim")),
    };
    if (valuta) {
        // A currency document: partner in Furnizor on both sides, its currency and rate (a rate
        // that is no positive number is the editor's to refuse; the table's check keeps it out).
        marcheazaAntetNesalvat(legatura, QStringLiteral("CapDocIntE"), cheie);
        legatura.Execute(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                        " Agent, [Denumire Agent], Furnizor, [Denumire Furnizor], [Debit Maxim],"
                                        " [Tip Valuta], [Curs Valutar], Transferat, IdSerie)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         comune + QVariantList{apel.cheie(QStringLiteral("TipV")), apel.real(QStringLiteral("CursV")),
                                               dinSerie ? QStringLiteral("F") : QStringLiteral("N"),
                                               dinSerie ? QVariant(apel.intreg(QStringLiteral("IdTop"))) : QVariant()});
        if (dinSerie)
            legatura.Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = ?, DataDoc = ? WHERE IdSerie = ?"),
                             {numar, data, apel.intreg(QStringLiteral("IdTop"))});
    } else if (dinSerie) {
        const int idSerie = apel.intreg(QStringLiteral("IdTop"));
        // Custody notes and their returns name the custody depot.
        const int depCust = (ec == 70 || ec == 71) ? apel.intreg(QStringLiteral("CatreDep")) : 0;
        marcheazaAntetNesalvat(legatura, QStringLiteral("CAP_IESIRI"), cheie);
        legatura.Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                        " Agent, [Denumire Agent], Client, [Denumire Client], [Debit Maxim], DepCust,"
                                        " IdSerie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         comune + QVariantList{depCust, idSerie});
        legatura.Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = ?, DataDoc = ? WHERE IdSerie = ?"),
                         {numar, data, idSerie});
    } else {
        marcheazaAntetNesalvat(legatura, QStringLiteral("CapDocInt"), cheie);
        legatura.Execute(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                        " Agent, [Denumire Agent], Furnizor, [Denumire Furnizor], [Debit Maxim],"
                                        " Transferat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                         comune);
    }
    preiaOriginea(legatura, origine, cheie);
    apel.puneIesire(QStringLiteral("IntoarceDocument"), cheie);
    return 0;
}

NumarDinSerie serieaDocumentului(platform::db::Legatura &legatura, const QString &antet, const QString &cheieAntet,
                                 const QString &document)
{
    NumarDinSerie s;
    const qsizetype blanc = document.lastIndexOf(QLatin1Char(' '));
    if (blanc <= 0)
        return s;
    bool ok = false;
    const qint64 numar = document.mid(blanc + 1).toLongLong(&ok);
    if (!ok)
        return s;
    const QString serie = document.left(blanc).trimmed();

    // The series row the header names; a header written before the row was kept falls back on
    // the series whose text and range the key fits.
    auto rs = legatura.Execute(
        QStringLiteral("SELECT s.IdSerie, s.CurrentDoc, s.FirstDoc FROM SeriiDocumente s"
                       " WHERE s.IdSerie = (SELECT IdSerie FROM %1 WHERE %2 = ?) AND s.Serie = ?"
                       " UNION ALL"
                       " SELECT s.IdSerie, s.CurrentDoc, s.FirstDoc FROM SeriiDocumente s"
                       " WHERE (SELECT IdSerie FROM %1 WHERE %2 = ?) IS NULL AND s.Serie = ? AND ? BETWEEN s.FirstDoc AND s.LastDoc"
                       " LIMIT 1")
            .arg(antet, cheieAntet),
        {document, serie, document, serie, numar});
    if (rs->Eof())
        return s;
    const int idSerie = rs->Fields(0).Value().toInt();
    rs->Close();
    // Its last number is read under the row's lock, held to the end of the transaction: what the
    // caller decides from it (whether this is the last number, the step back) holds against a
    // number another computer gives meanwhile, which waits for this transaction and sees its end.
    auto rand = legatura.Execute(QStringLiteral("SELECT CurrentDoc, FirstDoc FROM SeriiDocumente WHERE IdSerie = ? FOR UPDATE"),
                                 {idSerie});
    if (rand->Eof())
        return s;
    s.idSerie = idSerie;
    s.curent = rand->Fields(0).Value().toLongLong();
    s.primul = rand->Fields(1).Value().toLongLong();
    s.numar = numar;
    return s;
}

void daSeriaInapoi(platform::db::Legatura &legatura, const NumarDinSerie &serie)
{
    const QVariant id = serie.idSerie;
    auto rs = legatura.Execute(QStringLiteral("SELECT Serie, FirstDoc, CurrentDoc FROM SeriiDocumente WHERE IdSerie = ? FOR UPDATE"),
                               {id});
    if (rs->Eof())
        return;
    const QString textSerie = rs->Fields(0).Value().toString().trimmed();
    const qint64 primul = rs->Fields(1).Value().toLongLong();
    // Only from the number it still stands at: a series that gave a later number meanwhile keeps
    // it, or its next number would be one already given.
    const bool ultimul = !rs->Fields(2).Value().isNull() && rs->Fields(2).Value().toLongLong() == serie.numar;
    rs->Close();
    if (!ultimul)
        return;
    const qint64 curent = serie.numar - 1;
    if (serie.numar <= primul) {
        legatura.Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = NULL, DataDoc = NULL WHERE IdSerie = ?"),
                         {id});
        return;
    }

    // The series' remaining documents: those that name it, and those written before the series
    // row was kept (no IdSerie) whose key is the series' text and a number of its range given so
    // far. Their latest date is the one a new document may not precede.
    struct AntetDatat {
        const char *tabel;
        const char *cheie;
        const char *data;
    };
    static constexpr AntetDatat Antete[] = {
        {"CAP_IESIRI", "Document", "[Data Documentului]"},
        {"CapDocIntE", "Document", "[Data Documentului]"},
        {"CapBonConsum", "IdBonConsum", "Data"},
        {"CapTransF", "IdTransfer", "Data"},
    };
    const QString prefix = textSerie + QLatin1Char(' ');
    QDate ultima;
    for (const AntetDatat &a : Antete) {
        auto d = legatura.Execute(QStringLiteral("SELECT %1, %2, IdSerie FROM %3 WHERE IdSerie = ?"
                                                 " OR (IdSerie IS NULL AND %1 LIKE ?)")
                                      .arg(QLatin1String(a.cheie), QLatin1String(a.data), QLatin1String(a.tabel)),
                                  {id, prefix + QLatin1Char('%')});
        for (; !d->Eof(); d->MoveNext()) {
            if (d->Fields(2).Value().isNull()) {
                const QString cheie = d->Fields(0).Value().toString().trimmed();
                bool ok = false;
                const qint64 numar = cheie.mid(prefix.size()).toLongLong(&ok);
                if (!cheie.startsWith(prefix, Qt::CaseInsensitive) || !ok || numar < primul || numar > curent)
                    continue;
            }
            const QVariant v = d->Fields(1).Value();
            const QDate data = v.typeId() == QMetaType::QString ? QDate::fromString(v.toString().left(10), Qt::ISODate)
                                                                 : v.toDate();
            if (data.isValid() && (!ultima.isValid() || data > ultima))
                ultima = data;
        }
    }
    legatura.Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = ?, DataDoc = ? WHERE IdSerie = ?"),
                     {curent, ultima.isValid() ? QVariant(ultima.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(),
                      id});
}

}  // namespace server
