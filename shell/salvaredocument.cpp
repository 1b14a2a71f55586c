/*
 * Writes the parts of a trade document's save as SQL statements on a connection the caller passes
 * in. Values are converted first (dates to ISO text or NULL, amounts through one rounding helper),
 * and multi-row writes are then sent as one statement with a list of value rows. Where a document
 * is saved again, its stored rows are deleted before the new ones go in, so the order of
 * statements inside each routine matters. Numbers for receipts and notes, and the balances that
 * returns spend, are read only after a named lock is taken. An attached service invoice is locked
 * and checked before the save, then marked and unlocked by a separate call within it.
 */
#include "shell/salvaredocument.h"

#include <functional>

#include "platform/components/listaalocari.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"
#include "platform/db/tranzactie.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// An invalid date becomes a null QVariant, so the column receives NULL and not an empty text. A
// valid one is bound as text such as 2024-03-05, whose alphabetical order is also its date order.
QVariant dataSql(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35. It
// prepares values for comparison in a query; amounts to be stored go through suma instead.
double laBani(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Amounts are stored as the number text the system writes (15 significant digits): a total or
// a price in lei computed here (77.90475 as the double 77.90474999999999) is stored as written,
// on both engines, not as the double's last digits.
QVariant suma(double v)
{
    return ModulSubrutine::NumarStocat(v);
}

// The same for the family's own values, whatever they hold: only fractional numbers change.
QVariantList sume(QVariantList valori)
{
    // The list was taken by value, so changing its elements through the reference leaves the
    // caller's list alone. Integers, texts and nulls keep their type.
    for (QVariant &v : valori)
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            v = suma(v.toDouble());
    return valori;
}

// Reads the first field of the first row as a whole number. No row gives 0, and so does a NULL,
// because the conversion of a null value yields 0.
long numar(platform::db::Legatura &legatura, const QString &sql, const QVariantList &valori)
{
    auto rs = legatura.Execute(sql, valori);
    return rs->Eof() ? 0 : rs->Fields(0).Value().toLongLong();
}

}  // namespace

void insereazaRanduri(platform::db::Legatura &legatura, const QString &inceput, const QList<QVariantList> &randuri)
{
    // The placeholder count comes from the first row, so an empty list has to leave before first()
    // is called. It also lets callers pass a document without lines.
    if (randuri.isEmpty())
        return;
    // One placeholder per value of the first row: three values give "(?, ?, ?)". The other rows
    // are bound to the same statement, so they need the same number of values in the same column
    // order.
    QStringList semne;
    for (qsizetype k = 0; k < randuri.first().size(); ++k)
        semne << QStringLiteral("?");
    const QString sql = inceput + QLatin1Char('(') + semne.join(QStringLiteral(", ")) + QLatin1Char(')');
    // A named local, so that it stays alive until the function ends and covers the call below; an
    // unnamed temporary would be destroyed before the rows are run.
    const platform::db::Legatura::ScriereInSerie serie(legatura);
    legatura.ExecuteRanduri(sql, randuri);
}

// ---- header and lines of a trade document ------------------------------------------------------

void scrieLiniiComerciale(platform::db::Legatura &legatura, const TabeleComerciale &t, const QString &document,
                          bool rescrie, const QString &stare, const QList<LinieComerciala> &linii)
{
    // Without this a second save would leave the old lines next to the new ones. A first save
    // passes false and skips a pointless delete.
    if (rescrie)
        legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE Document = ?").arg(t.linii), {document});
    // An empty state leaves Transferat as it is stored.
    if (!stare.isEmpty())
        legatura.Execute(QStringLiteral("UPDATE %1 SET Transferat = ? WHERE Document = ?").arg(t.antet), {stare, document});
    // The order of these names is the order of the values built for each line further down; a
    // column added or moved here has to be added or moved there too.
    QStringList coloane{QStringLiteral("Document"), QStringLiteral("[Cod Produs]"), QStringLiteral("[Denumire Produs]"),
                        QStringLiteral("Cantitatea"), QStringLiteral("Pret"), QStringLiteral("Crt"), QStringLiteral("TVA"),
                        QStringLiteral("Discount")};
    // The family's columns come last, so each line's `alte` must hold one value for each of them,
    // in the same order.
    coloane += t.alteColoaneLinii;
    QList<QVariantList> randuri;
    randuri.reserve(linii.size());
    for (const LinieComerciala &r : linii)
        randuri.append(QVariantList{document, r.cod, r.denumire, suma(r.cantitate), suma(r.pret), r.crt, suma(r.tva),
                                   suma(r.discount)} +
                       sume(r.alte));
    insereazaRanduri(legatura,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t.linii, coloane.join(QStringLiteral(", "))),
                     randuri);
}

void scrieAntetComercial(platform::db::Legatura &legatura, const TabeleComerciale &t, const QString &document,
                         const AntetComercial &a)
{
    // This changes a header row that must already exist; with no row for the document, nothing is
    // written. %3 is replaced in both places, so "Client" gives "Client = ?, [Denumire Client] =
    // ?". The values below follow the placeholders from left to right.
    QString sql = QStringLiteral("UPDATE %1 SET [Valoare Neta] = ?, %2 = ?, [Valoare TVA] = ?, DateFactura = ?, DinData = ?,"
                                 " NrEx = ?, Agent = ?, [Denumire Agent] = ?, %3 = ?, [Denumire %3] = ?")
                      .arg(t.antet, t.coloanaTaxe, t.coloanaTert);
    QVariantList valori{suma(a.valoareNeta), suma(a.taxe), suma(a.valoareTva), a.dateFactura, dataSql(a.dinData),
                        a.nrEx, a.agent, a.denumireAgent, a.tert, a.denumireTert};
    // A column name cannot be bound, so it goes into the statement's text and only its value is a
    // parameter. Each pass adds one placeholder and one value, which keeps the two in step.
    for (const auto &[coloana, valoare] : a.alteColoane) {
        sql += QStringLiteral(", %1 = ?").arg(coloana);
        // The value passes through sume as a list of one, so a fractional number is stored in the
        // same form as those of the lines and anything else is left unchanged.
        valori << sume({valoare}).constFirst();
    }
    // The document key is appended last because the WHERE placeholder is the last one in the
    // statement.
    legatura.Execute(sql + QStringLiteral(" WHERE Document = ?"), valori << document);
}

// ---- cash receipt ------------------------------------------------------------------------------

QString prefixIncasare(const QDate &data)
{
    // For 5 March this gives "INCASARE 0305": nine characters and four digits. The query in
    // cheieIncasareLibera relies on that length of 13 when it takes the number from position 14.
    // The year is not part of the prefix.
    return QStringLiteral("INCASARE ") + data.toString(QStringLiteral("MMdd"));
}

QString cheieIncasareLibera(platform::db::Legatura &legatura, const QDate &data)
{
    const QString prefix = prefixIncasare(data);
    // On a server two computers saving at once would both find the same free key: the day's
    // receipt keys are held until this save's transaction ends.
    platform::db::blocheazaNumerotarea(legatura, QStringLiteral("CapIncasari ") + prefix);
    // In January the same day of the next year makes the same keys (the company-year runs to
    // the end of January of the next year). The candidate key is compared as the key column's
    // own type (citext on PostgreSQL, where a plain text would compare case-sensitively and
    // without the key's index).
    const QDate d1 = data.month() == 1 ? data.addYears(1) : data;
    // For 15 January 2025 the two dates are 15 January 2025 and 2026; outside January both
    // parameters hold the same date. If the day's receipts use 1, 2 and 4, the result is 3, since
    // gaps are filled. The second condition tests the whole key, which also excludes one held by a
    // receipt stored under some other date. The cast in ORDER BY puts 10 after 9, where text order
    // would put it after 1.
    auto rs = legatura.Execute(QStringLiteral("SELECT M FROM NR WHERE M NOT IN"
                                              " (SELECT substr(c.Document, 14) FROM CapIncasari c"
                                              "   WHERE c.DataDoc = ? OR c.DataDoc = ?)"
                                              " AND NOT EXISTS (SELECT 1 FROM CapIncasari k"
                                              "   WHERE k.Document = CAST(? || NR.M AS CITEXT))"
                                              " ORDER BY CAST(M AS INTEGER) LIMIT 1"),
                               {dataSql(data), dataSql(d1), prefix});
    if (rs->Eof())
        return {};
    return prefix + rs->Fields(0).Value().toString();
}

QString scrieIncasarea(platform::db::Legatura &legatura, const IncasareFactura &i)
{
    // The old receipt goes first so that its number counts as free in the search below. Saving
    // again on the same day can then give the receipt the same key.
    if (!i.cheieVeche.trimmed().isEmpty())
        legatura.Execute(QStringLiteral("DELETE FROM CapIncasari WHERE Document = ?"), {i.cheieVeche.trimmed()});
    const QString cheie = cheieIncasareLibera(legatura, i.data);
    // The old receipt is already deleted at this point, so a caller that gets an empty key has to
    // roll back or that receipt is lost.
    if (cheie.isEmpty())
        return {};
    // Valoare takes the amount received and ValIni the invoice's total; the two differ for a part
    // payment. The partner's name comes before its code in this column list, unlike the agent and
    // the cash desk, and the values follow that order.
    legatura.Execute(QStringLiteral("INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Agent, DenumireAgent,"
                                    " Valoare, Banca, DenumireBanca, Validat, DenumireTert, Tert, TipValuta, CursValutar,"
                                    " DataPreviziune, Contat, ValIni, ValutaIni)"
                                    " VALUES (?, ?, ?, 111, ?, ?, ?, ?, ?, 0, ?, ?, 'ROL', 1, ?, 0, ?, 'ROL')"),
                     {cheie, i.numar, dataSql(i.data), i.agent, i.denumireAgent, suma(i.valoare), i.casierie,
                      i.denumireCasierie, i.denumireTert, i.tert, dataSql(i.data), suma(i.totalFactura)});
    // The receipt's value is written twice, as its own value and as the sum allocated. A receipt
    // of 100 for an invoice of 250 gives ValIniI 100, ValIniF 250 and Suma 100. The invoice side
    // takes the same date as the receipt, since both share one field.
    legatura.Execute(QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI,"
                                    " NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                                    " VALUES (?, ?, ?, 111, ?, 1, ?, ?, ?, ?, 1, ?, 'ROL')"),
                     {i.tert, cheie, dataSql(i.data), suma(i.valoare), i.factura, dataSql(i.data), i.ecFactura,
                      suma(i.totalFactura), suma(i.valoare)});
    return cheie;
}

// ---- goods receipt note ------------------------------------------------------------------------

QString numarNirUrmator(platform::db::Legatura &legatura, int depozit)
{
    // Held until the save's transaction ends, so that two computers do not take the same number.
    platform::db::blocheazaNumerotarea(legatura, QStringLiteral("NIR %1").arg(depozit));
    // Only keys of the form "NIR n" count; the number is parsed here, not by the engine's
    // lenient text-to-number conversion.
    auto rs = legatura.Execute(QStringLiteral("SELECT Document FROM [Cap INTRARI] WHERE Depozit = ?"
                                              " AND Document GLOB 'NIR [0-9]*'"),
                               {depozit});
    // Starting from 0 makes the first note of a depot number 1.
    qint64 maxim = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        bool ok = false;
        // The first four characters are "NIR ". A key such as "NIR 12A" passes the pattern but
        // does not parse, so it is skipped. Comparing numbers and not texts matters: with "NIR 9",
        // "NIR 10" and "NIR 12A" stored, the highest is 10 and the next note is "NIR 11". Gaps
        // left by deleted notes are not filled.
        const qint64 n = rs->Fields(0).Value().toString().mid(4).trimmed().toLongLong(&ok);
        if (ok && n > maxim)
            maxim = n;
    }
    return QStringLiteral("NIR %1").arg(maxim + 1);
}

void scrieNir(platform::db::Legatura &legatura, const AntetNir &a, const QList<LinieNir> &linii)
{
    // The note is tied to its lines by IdDocument, the source document's key, and not by the "NIR
    // n" number. The single document date fills both the document date and the stock entry date.
    legatura.Execute(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, EC,"
                                    " [Data Documentului], Depozit, Furnizor, [Denumire Furnizor], Gestionar, Delegat,"
                                    " [Nr Masina Transport], [Document Transport], [Valoare Neta], [Data Intrare Gestiune],"
                                    " [Valoare TVA], [Valoare Transport], Printat, [Valoare Taxe Vamale])"
                                    " VALUES (?, ?, ?, 64, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                     {a.tipDocument, a.idDocument, a.numar, dataSql(a.dataDocument), a.depozit, a.furnizor,
                      a.denumireFurnizor, a.gestionar, a.delegat, a.nrMasina, a.documentTransport, suma(a.valoareNeta),
                      dataSql(a.dataDocument), suma(a.valoareTva), suma(a.valoareTransport), suma(a.taxeVamale)});
    QList<QVariantList> randuri;
    // Line numbers come from the position in the list and start at 1, because the counter is
    // raised before it is used.
    int crt = 0;
    for (const LinieNir &l : linii)
        randuri.append({a.idDocument, l.cod, l.denumire, suma(l.pretAchizitie), suma(l.cantitate), ++crt, 0, suma(l.tva)});
    insereazaRanduri(legatura,
                     QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, [Cod Produs], [Denumire Produs],"
                                    " [Pret Achizitie], Cantitatea, Crt, PretV, TVA) VALUES "),
                     randuri);
}

// ---- return allocation -------------------------------------------------------------------------

void scrieAlocareRetur(platform::db::Legatura &legatura, const Retur &r, const platform::components::ListaAlocari *alocari)
{
    // Client and supplier returns share the statements below and differ only in table and column
    // names. The letter in `s` completes four of the names: "Data%4" becomes DataI for a client
    // and DataP for a supplier.
    const QString tabel = r.client ? QStringLiteral("IncasariDefalcate") : QStringLiteral("PlatiDefalcate");
    const QString partener = r.client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
    const QString platitor = r.client ? QStringLiteral("NrDocumentIncasare") : QStringLiteral("NrDocumentPlata");
    const QString platit = r.client ? QStringLiteral("NrDocumentIncasat") : QStringLiteral("NrDocumentPlatit");
    const QString s = r.client ? QStringLiteral("I") : QStringLiteral("P");
    // This has to come before the balance check: the return's former rows would otherwise still
    // count as spent, and saving the same allocation again could be refused.
    legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(tabel, platitor, partener),
                     {r.document, r.tert});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, Data%4, Ec%4, ValIni%4, Curs%4, %5, DataF, EcF, ValIniF,"
                                          " CursF, Suma, TipV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(tabel, partener, platitor, s, platit);
    // The six values of the paying side, the same in each row. Every insert adds seven more for
    // the settled side, which makes up the 13 placeholders.
    const QVariantList cap{r.tert, r.document, dataSql(r.data), r.clasa, suma(r.total), suma(r.curs)};
    if (alocari && alocari->NumarElemente() > 0) {
        // This local list hides the helper function of the same name within the block. Elements of
        // the allocation list are numbered from 1, so the loops run up to and including the count.
        QList<SumaAlocata> sume;
        for (int i = 1; i <= alocari->NumarElemente(); ++i)
            sume.append({alocari->Element(i)->NrDocument(), alocari->Element(i)->Suma()});
        const QString peste = documentPesteSold(legatura, r.client, r.tert, r.data.year(), r.document, r.valuta, sume);
        // The old rows are already deleted when this is thrown; only the rollback of the caller's
        // transaction brings them back.
        if (!peste.isEmpty())
            throw refuzPesteSold(peste);
    }
    if (!alocari || alocari->NumarElemente() == 0) {
        // With nothing allocated, the settled side repeats the return's own date, class, total and
        // rate, so the return still has a row holding its full amount.
        legatura.Execute(insert, cap + QVariantList{QStringLiteral("NEREPARTIZAT"), dataSql(r.data), r.clasa, suma(r.total),
                                                    suma(r.curs), suma(r.total), r.valuta});
        return;
    }
    for (int i = 1; i <= alocari->NumarElemente(); ++i) {
        const auto *a = alocari->Element(i);
        // A currency return at 4.97 that settles a document taken at 4.90 writes 4.97 as its own
        // rate and 4.90 as CursF. For a lei return the list's rate is ignored.
        const double cursF = r.valuta.compare(QStringLiteral("ROL"), Qt::CaseInsensitive) == 0 ? r.curs : a->CursF();
        // Every element of the list gets a row here, including those with a zero amount, which the
        // balance check passes over.
        legatura.Execute(insert, cap + QVariantList{a->NrDocument().trimmed(), dataSql(a->DataF()), a->EcF(),
                                                    suma(a->ValIniF()), suma(cursF), suma(a->Suma()), r.valuta});
    }
}

// ---- balances of the documents an allocation settles ------------------------------------------

QString documentPesteSold(platform::db::Legatura &legatura, bool client, const QString &tert, int an,
                          const QString &platitor, const QString &valuta, const QList<SumaAlocata> &sume)
{
    // Totals are keyed by the upper-case number, so "F 12" with 60 and "f 12" with 50 count as 110
    // against one document. The separate list keeps the spelling and order in which documents
    // first appear, since a hash has no fixed order and the reported document should be the first
    // one in the list.
    QHash<QString, double> deAlocat;
    QStringList ordine;
    for (const SumaAlocata &a : sume) {
        const QString nr = a.document.trimmed();
        if (a.suma == 0 || nr.compare(QLatin1String("NEREPARTIZAT"), Qt::CaseInsensitive) == 0)
            continue;
        if (!deAlocat.contains(nr.toUpper()))
            ordine << nr;
        deAlocat[nr.toUpper()] += a.suma;
    }
    // Nothing to settle means no balance to protect, so the lock and the query are skipped.
    if (ordine.isEmpty())
        return {};
    // The partner's balances are read, and spent, by one computer at a time: on a server, a
    // second one settling the same documents waits here, then reads the first one's rows.
    platform::db::blocheazaNumele(legatura, QStringLiteral("sold %1:").arg(client ? u'C' : u'F') + tert.trimmed().toLower());
    const bool lei = valuta.compare(QLatin1String("ROL"), Qt::CaseInsensitive) == 0;
    QString sql;
    if (client)
        sql = lei ? QStringLiteral("SELECT Document, Sold FROM repRetCust(?, ?, ?)")
                  : QStringLiteral("SELECT Document, Sold FROM IncasariValuta(?, ?, ?, ?)");
    else
        sql = lei ? QStringLiteral("SELECT Document, Sold FROM repRetSup(?, ?, ?)")
                  : QStringLiteral("SELECT Document, Sold FROM PlatiValuta(?, ?, ?, ?)");
    // The lei functions take three parameters and the currency ones a fourth, the currency, so the
    // list must grow together with the statement chosen above.
    QVariantList valori{tert, an, platitor};
    if (!lei)
        valori << valuta;
    // Keys are trimmed and put in upper case as above, so both sides match whatever their case. If
    // a document comes back in more than one row, the last row's balance is the one used.
    QHash<QString, double> sold;
    for (auto rs = legatura.Execute(sql, valori); !rs->Eof(); rs->MoveNext())
        sold.insert(rs->Fields(0).Value().toString().trimmed().toUpper(), rs->Fields(1).Value().toDouble());
    for (const QString &nr : ordine) {
        // The sum is rounded first, so that adding many doubles does not leave a stray fraction.
        const double suma = std::round(deAlocat.value(nr.toUpper()) * 100.0) / 100.0;
        // Half a cent of tolerance absorbs inexact balances: 100.00 against 99.996 passes, while
        // 100.01 against 100.00 is refused. A document that the query does not return has a
        // balance of 0, so a cent set against it is already too much.
        if (suma > sold.value(nr.toUpper(), 0.0) + 0.005)
            return nr;
    }
    return {};
}

// Only builds the refusal, naming the document; throwing it is left to the caller, as
// scrieAlocareRetur does.
RefuzSalvare refuzPesteSold(const QString &document)
{
    return {QStringLiteral("Suma repartizata depaseste soldul documentului ") + document + QStringLiteral(" !"), 48,
            QStringLiteral("Repartizare Incorecta")};
}

// ---- attached service invoice ------------------------------------------------------------------

namespace {
// Takes this computer's lock row of an attached invoice (depot 0) in a short transaction of its
// own, as any document is locked (a holder judged by its heartbeat: a dead computer's lock does
// not refuse the save), then asks `libera` whether it is still free as picked; an invoice changed
// meanwhile, or a failing check, leaves no lock of ours.
FacturaServicii blocheazaSiVerifica(platform::db::Legatura &legatura, const QString &cheie, const QString &calculator,
                                    const std::function<bool()> &libera)
{
    {
        // The inner block ends this transaction before the check runs, so the lock row is already
        // committed, and other computers can see it, while the invoice is examined. When the key
        // is held elsewhere, the function returns without committing.
        platform::db::Tranzactie tranzactie(legatura, platform::db::FelScriere::Blocare);
        if (!ModulSubrutine::BlocheazaCheia(legatura, cheie, calculator))
            return FacturaServicii::Ocupata;
        tranzactie.commit();
    }
    bool ok = false;
    try {
        ok = libera();
    } catch (...) {
        // The lock was committed on its own, so no rollback would remove it. It is deleted here,
        // and the same exception then continues to the caller.
        legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, calculator});
        throw;
    }
    if (ok)
        return FacturaServicii::Blocata;
    // Both conditions are needed: the key alone could also match a row that belongs to another
    // computer.
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, calculator});
    return FacturaServicii::Modificata;
}
}  // namespace

FacturaServicii blocheazaFacturaServicii(platform::db::Legatura &legatura, const QString &cheie, double valoareNeta,
                                         double tva, const QString &calculator)
{
    // The check is passed as a function so that it runs after the lock is taken; done earlier, the
    // invoice could change between the check and the lock. It is called before this function
    // returns, so capturing by reference is enough.
    return blocheazaSiVerifica(legatura, cheie, calculator, [&] {
        // A missing VAT counts as 0, but a missing net value matches nothing and reports the
        // invoice as changed. The casts are there because PostgreSQL rounds to a number of
        // decimals only for NUMERIC.
        return numar(legatura,
                     QStringLiteral("SELECT COUNT(*) FROM CapDocInt WHERE Document = ? AND Transferat = 'S'"
                                    " AND round(CAST([Valoare Neta] AS NUMERIC), 2) = ?"
                                    " AND round(CAST(COALESCE([Valoare TVA], 0) AS NUMERIC), 2) = ?"),
                     {cheie, laBani(valoareNeta), laBani(tva)}) > 0;
    });
}

FacturaServicii blocheazaFacturaServiciiValuta(platform::db::Legatura &legatura, const QString &cheie,
                                               double valoareValuta, double curs, const QString &calculator)
{
    // The list shows the value in the currency to the cent: the invoice is unchanged when its
    // rate is the one picked and its value in lei, at that rate, rounds to the value shown.
    return blocheazaSiVerifica(legatura, cheie, calculator, [&] {
        // A value of 497.03 lei at 4.97 is about 100.006, shown as 100.01; the difference of 0.004
        // is within the limit. That limit is half a cent plus a little for inexact division.
        // NULLIF turns a zero rate into NULL, so such a row fails to match and no division by zero
        // occurs.
        return numar(legatura,
                     QStringLiteral("SELECT COUNT(*) FROM CapDocIntE WHERE Document = ? AND Transferat = 'S'"
                                    " AND abs([Curs Valutar] - ?) < 0.0000001"
                                    " AND abs([Valoare Neta] / NULLIF([Curs Valutar], 0) - ?) < 0.00501"),
                     {cheie, curs, laBani(valoareValuta)}) > 0;
    });
}

void elibereazaFacturaServiciiValuta(platform::db::Legatura &legatura, const QString &cheie, bool inNir,
                                     const QString &calculator)
{
    // After 'R' the invoice no longer passes the 'S' test of blocheazaFacturaServiciiValuta, so it
    // cannot be attached a second time. Without a note its state stays as it was.
    if (inNir)
        legatura.Execute(QStringLiteral("UPDATE CapDocIntE SET Transferat = 'R' WHERE Document = ?"), {cheie});
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, calculator});
}

void elibereazaFacturaServicii(platform::db::Legatura &legatura, const QString &cheie, bool inNir,
                               const QString &calculator)
{
    // The same step for the invoices kept in CapDocInt; each pair of lock and release routines
    // works on one table, so a key locked through one must be released through its partner.
    if (inNir)
        legatura.Execute(QStringLiteral("UPDATE CapDocInt SET Transferat = 'R' WHERE Document = ?"), {cheie});
    // This delete belongs to the save's transaction: if the save is rolled back, the lock row is
    // there again.
    legatura.Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"), {cheie, calculator});
}

// ---- cost centres and text lines ---------------------------------------------------------------

QString contCategoriePartener(platform::db::Legatura &legatura, bool client, const QString &tert)
{
    // The category links the partner to the account, with one table pair for clients and another
    // for suppliers. An unknown partner, a missing category and an empty account all give an empty
    // text, so the caller cannot tell them apart.
    auto rs = legatura.Execute(
        client ? QStringLiteral("SELECT [Categorie Client].Cont FROM [Categorie Client] INNER JOIN Magazine"
                                " ON [Categorie Client].[Categorie Client] = Magazine.[Categorie Client]"
                                " WHERE Magazine.Magazin = ?")
               : QStringLiteral("SELECT [Categorie Furnizor].Cont FROM [Categorie Furnizor] INNER JOIN Furnizori"
                                " ON [Categorie Furnizor].[Categorie Furnizor] = Furnizori.[Categorie Furnizor]"
                                " WHERE Furnizori.Furnizor = ?"),
        {tert});
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

void scrieCentre(platform::db::Legatura &legatura, bool rescrie, const AntetCentre &a, const QList<RandCentru> &randuri)
{
    if (rescrie)
        legatura.Execute(QStringLiteral("DELETE FROM yC3 WHERE Document = ?"), {a.document});
    // Leaving only after the delete means that a document saved again with no centre rows loses
    // its stored ones, and no yC3 row is written without YCR rows.
    if (randuri.isEmpty())
        return;
    legatura.Execute(QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES (?, ?, ?, ?, ?, ?)"),
                     {a.document, dataSql(a.data), a.cod, a.denumire, a.ec, a.cont});
    const QString sql = QStringLiteral("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Tip)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QList<QVariantList> valori;
    valori.reserve(randuri.size() * 2);
    for (const RandCentru &r : randuri) {
        valori.append({a.document, r.crtLinie, r.codLinie, r.denumireLinie, r.crt, r.codCentru, suma(r.valoare), 0});
        valori.append({a.document, r.crtLinie, r.codLinie, r.denumireLinie, r.crt, r.codCentru2, suma(r.valoare), 1});
    }
    const platform::db::Legatura::ScriereInSerie serie(legatura);
    legatura.ExecuteRanduri(sql, valori);
}

void scrieLiniiText(platform::db::Legatura &legatura, const QString &document, const QList<LinieText> &linii)
{
    // The delete is unconditional, so an empty list clears the document's texts; insereazaRanduri
    // then returns without writing.
    legatura.Execute(QStringLiteral("DELETE FROM [Linii_Text] WHERE Document = ?"), {document});
    QList<QVariantList> randuri;
    for (const LinieText &l : linii)
        randuri.append({document, l.crt, l.text});
    insereazaRanduri(legatura, QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES "), randuri);
}

}  // namespace shell
