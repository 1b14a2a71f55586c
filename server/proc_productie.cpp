#include "server/proc_productie.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/apelprocedura.h"
#include "server/blocare.h"
#include "server/depozite.h"
#include "server/perioade.h"
#include "server/proc_start_stoc.h"

#include <optional>

namespace server {

int pornesteNotaProductie(platform::db::Legatura &l, ApelProcedura &apel, const QString &calculator)
{
    const int depozit = apel.intreg(QStringLiteral("Dep"));
    const QString stoc = numeTabelStocDepozit(depozit);
    const QString prefix = QStringLiteral("PRODUCTIE ");
    // The note's period before its numbering and the depot's stock row (server/perioade.h).
    schema::blocheazaPerioadaDocumentului(l, "pNp", {{QStringLiteral("Dep"), depozit}});
    const QString cheie = prefix + QString::number(urmatorul(l, QStringLiteral("pNp"), QStringLiteral("Id"), prefix));
    switch (blocheaza(l, cheie, depozit, QString(), calculator)) {
    case RezultatBlocare::Acordata: break;
    case RezultatBlocare::Ocupata: return 2;
    case RezultatBlocare::Expirata: return 1;
    }
    const QString comanda = apel.cheie(QStringLiteral("DescriereDepozit"));
    const QString produs = apel.cheie(QStringLiteral("Client"));
    const double cantitate = apel.real(QStringLiteral("SoldTotal"));
    marcheazaAntetNesalvat(l, QStringLiteral("pNp"), cheie);
    l.Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Denumire, Cantitate, Dep, Intocmit, pc, V, Ec)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 90)"),
              {cheie, apel.data(QStringLiteral("DataDoc")), produs, apel.text(QStringLiteral("DenumireClient")),
               cantitate, depozit, apel.text(QStringLiteral("Primitor")),
               comanda.isEmpty() ? QVariant() : QVariant(comanda)});
    // The product made enters the depot with the note (its book stock counts from the start).
    l.Execute(QStringLiteral("INSERT INTO %1 (COD) VALUES (?) ON CONFLICT DO NOTHING").arg(stoc), {produs});
    l.Execute(QStringLiteral("UPDATE %1 SET Stoc = Stoc + ? WHERE COD = ?").arg(stoc), {cantitate, produs});
    apel.puneIesire(QStringLiteral("IntoarceDocument"), cheie);
    return 0;
}

void LiniiFt(platform::db::Legatura &l, platform::db::Parametri &parametri)
{
    using T = TipParametru;
    ApelProcedura apel(QStringLiteral("LiniiFt"),
                       {{QStringLiteral("Key"), T::Intreg},
                        {QStringLiteral("CodProdus"), T::Text, 50},
                        {QStringLiteral("Denumire"), T::Text, 50},
                        {QStringLiteral("Cantiate"), T::Real},
                        {QStringLiteral("Pret"), T::Real},
                        {QStringLiteral("Accize"), T::Intreg},
                        {QStringLiteral("tText"), T::Text, 1},
                        {QStringLiteral("CodP"), T::Text, 50},
                        {QStringLiteral("Da"), T::Intreg},
                        {QStringLiteral("NrLinie"), T::Intreg64, 0, true}},
                       parametri);
    // With Da the line and the notes' refresh are two writes that stand or fall together;
    // without it the one insert is all or nothing by itself.
    const bool da = apel.intreg(QStringLiteral("Da")) != 0;
    std::optional<PunctSalvare> punct;
    if (da)
        punct.emplace(l);
    const QString fisa = apel.cheie(QStringLiteral("CodP"));
    const QString cod = apel.cheie(QStringLiteral("CodProdus"));
    const QString tip = apel.text(QStringLiteral("tText")).toUpper();
    const double cantitate = apel.real(QStringLiteral("Cantiate"));
    const double pret = apel.real(QStringLiteral("Pret"));
    // The row's own IdL comes back with the insert, whatever the triggers it fires insert.
    const qint64 id = l.Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING IdL"),
                                {fisa, apel.intreg(QStringLiteral("Key")), cod, apel.text(QStringLiteral("Denumire")),
                                 cantitate, pret, apel.intreg(QStringLiteral("Accize")), tip})
                          ->Fields(0)
                          .Value()
                          .toLongLong();
    if (da) {
        // A zero sheet quantity cannot be stored (pFT checks it); the guard keeps a NULL out.
        l.Execute(QStringLiteral("UPDATE pNpL SET PretScriptic = ?,"
                                 " Scriptic = (SELECT n.Cantitate * ? / f.Cantitate FROM pNp n JOIN pFT f ON f.Cod = n.Cod"
                                 "             WHERE n.Id = pNpL.Id AND f.Cantitate <> 0)"
                                 " WHERE Cod = ? AND upper(Tip) = ?"
                                 " AND Id IN (SELECT Id FROM pNp WHERE Cod = ? AND V = 0)"),
                  {pret, cantitate, cod, tip, fisa});
    }
    apel.puneIesire(QStringLiteral("NrLinie"), id);
    if (punct)
        punct->elibereaza();
}

}  // namespace server
