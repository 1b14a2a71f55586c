#include "server/proc_start_stoc.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/perioade.h"
#include "server/proc_start_numerotare.h"


namespace server {

CitireCheiCuPrefix cheiCuPrefix(const QString &tabel, const QString &coloana, const QString &prefix)
{
    // The keys from the prefix up to the prefix with its last character's successor are those
    // that begin with it, in either case (keys compare without case on both engines). The LIKE
    // alone would read the whole table on PostgreSQL, where the case-blind key is matched by
    // ILIKE, which no index serves; it stays beside the range, which the index serves.
    QString panaLa = prefix;
    if (!panaLa.isEmpty())
        panaLa.back() = QChar(panaLa.back().unicode() + 1);
    return {QStringLiteral("SELECT [%1] FROM [%2] WHERE [%1] >= ? AND [%1] < ? AND [%1] LIKE ?").arg(coloana, tabel),
            {prefix, panaLa, prefix + u'%'}};
}

// 1 + the largest whole number after "prefix " among the keys of the table and those it gave
// to documents never saved (CheiRetrase), 1 when none. On a server two computers numbering
// the same table and prefix at once wait for each other here, so the number stays free until
// the caller's transaction writes it.
qint64 urmatorul(platform::db::Legatura &l, const QString &tabel, const QString &coloana, const QString &prefix)
{
    platform::db::blocheazaNumerotarea(l, tabel + QLatin1Char(' ') + prefix);
    CitireCheiCuPrefix retrase = cheiCuPrefix(QStringLiteral("CheiRetrase"), QStringLiteral("Cheie"), prefix);
    retrase.sql += QStringLiteral(" AND Tabel = ?");
    retrase.valori << tabel;
    qint64 maxim = 0;
    const int n = prefix.size();
    for (const CitireCheiCuPrefix &citire : {cheiCuPrefix(tabel, coloana, prefix), retrase})
        for (auto rs = l.Execute(citire.sql, citire.valori); !rs->Eof(); rs->MoveNext()) {
            bool ok = false;
            const qint64 v = rs->Fields(0).Value().toString().mid(n).trimmed().toLongLong(&ok);
            if (ok && v > maxim)
                maxim = v;
        }
    return maxim + 1;
}

bool pornesteDocumentStoc(platform::db::Legatura &l, ApelProcedura &apel, const QString &calculator, int operatie,
                          int &raspuns)
{
    const int ec = apel.intreg(QStringLiteral("ec"));
    const bool transfer = ec == 4;
    const bool serie = operatie == 2 || operatie == 3;
    if (!((operatie == 7 && (ec == 2 || ec == 3)) || (operatie == 8 && transfer) || (operatie == 2 && ec == 3) ||
          (operatie == 3 && transfer)))
        return false;
    const QString tabel = transfer ? QStringLiteral("CapTransF") : QStringLiteral("CapBonConsum");
    const QString coloana = transfer ? QStringLiteral("IdTransfer") : QStringLiteral("IdBonConsum");
    // The note's period before its series or numbering (server/perioade.h).
    schema::blocheazaPerioadaDocumentului(l, transfer ? "CapTransF" : "CapBonConsum",
                                          {{QStringLiteral("Depozit"), apel.intreg(QStringLiteral("Dep"))}});

    QString cheie;
    QVariant idSerie;
    if (serie) {
        auto s = l.Execute(QStringLiteral("SELECT Serie, FirstDoc, LastDoc, CurrentDoc FROM SeriiDocumente"
                                          " WHERE IdSerie = ? AND Tip = 'A' FOR UPDATE"),
                           {apel.intreg(QStringLiteral("IdTop"))});
        if (s->Eof()) {
            raspuns = 4;
            return true;
        }
        const qint64 prim = s->Fields(1).Value().toLongLong();
        const qint64 ultim = s->Fields(2).Value().toLongLong();
        const QVariant curent = s->Fields(3).Value();
        const qint64 numar = curent.isNull() ? prim : curent.toLongLong() + 1;
        if (numar > ultim) {
            raspuns = 4;
            return true;
        }
        cheie = s->Fields(0).Value().toString().trimmed() + u' ' + QString::number(numar);
        if (cheieFolosita(l, cheie)) {
            raspuns = 6;
            return true;
        }
        l.Execute(QStringLiteral("UPDATE SeriiDocumente SET CurrentDoc = ? WHERE IdSerie = ?"),
                  {numar, apel.intreg(QStringLiteral("IdTop"))});
        idSerie = apel.intreg(QStringLiteral("IdTop"));
    } else {
        cheie = apel.cheie(QStringLiteral("Document"));
        if (cheie.isEmpty()) {
            const QString prefix = transfer ? QStringLiteral("TRANSFER ") : QStringLiteral("INTRARI/IESIRI ");
            cheie = prefix + QString::number(urmatorul(l, tabel, coloana, prefix));
        } else if (cheieFolosita(l, cheie)) {
            raspuns = 6;
            return true;
        }
    }

    const int depozit = apel.intreg(QStringLiteral("Dep"));
    switch (blocheaza(l, cheie, depozit, QString(), calculator)) {
    case RezultatBlocare::Acordata: break;
    case RezultatBlocare::Ocupata: raspuns = 2; return true;
    case RezultatBlocare::Expirata: raspuns = 1; return true;
    }
    marcheazaAntetNesalvat(l, transfer ? QStringLiteral("CapTransF") : QStringLiteral("CapBonConsum"), cheie);
    if (transfer)
        l.Execute(QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, [Descriere Depozit], TipTransfer,"
                                 " CatreDepozit, DesDepozitPrimit, Valoare, Printat, Validat, IdSerie)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
                  {cheie, apel.data(QStringLiteral("DataDoc")), depozit, apel.text(QStringLiteral("DescriereDepozit")),
                   apel.intreg(QStringLiteral("TipBon")), apel.intreg(QStringLiteral("CatreDep")),
                   apel.text(QStringLiteral("DesDepozit")), idSerie});
    else
        l.Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Descriere Depozit],"
                                 " [Tip Bon Consum], Primitor, Valoare, Printat, Validat, Ec, IdSerie)"
                                 " VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)"),
                  {cheie, apel.data(QStringLiteral("DataDoc")), depozit, apel.text(QStringLiteral("DescriereDepozit")),
                   apel.intreg(QStringLiteral("TipBon")), apel.text(QStringLiteral("Primitor")), ec, idSerie});
    apel.puneIesire(QStringLiteral("IntoarceDocument"), cheie);
    raspuns = 0;
    return true;
}

}  // namespace server
