// The previews of stored documents the document browser asks for by name: stock documents
// (voucher or delivery-note layout, stock-taking sheet), production notes and orders, goods
// receipt notes. Each reads the document with bound values, gives the deleted-document message
// when nothing is found, and hands what it read to the document's report component.
#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/reports/reportfactory.h"
#include "printing/ecraneditor.h"
#include "printing/recordseturi.h"
#include "printing/sume.h"
#include "printing/tiparire.h"
#include "shell/amdialba.h"
#include "shell/liniicomanda.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/tiparire.h"

namespace printing {

using platform::Eroare;
using platform::db::Legatura;

namespace {

const QString Sters = QStringLiteral("Acest document a fost sters!");
// Used by the voucher preview alone; the other previews answer with the shorter text above.
const QString StersAnulat = QStringLiteral("Acest document a fost sters sau este anulat!");

// Both flags are true together only for a recordset without rows. The test therefore does not
// depend on the current position and does not move it.
bool gol(const Set &rs) { return rs->Bof() && rs->Eof(); }

QVariant set(const Set &rs) { return QVariant::fromValue(rs); }

// The arguments are taken by value so that callers can write a braced list in place, while
// createAndCall still receives a named list of its own. Errors from the report are not caught
// here.
void apeleaza(const QString &clasa, const QString &metoda, QVariantList args)
{
    platform::reports::ReportFactory::standard().createAndCall(clasa, metoda, args);
}

// The paper code of a stored document's series: 39 for "A4", 8 otherwise (no row: 8).
int codHartie(Legatura &l, const QString &document)
{
    const SerieNumar sn = separaSerie(document);
    auto rs = l.Execute(QStringLiteral("SELECT CASE WHEN TipHartie = 'A4' THEN 39 ELSE 8 END FROM SeriiDocumente"
                                       " WHERE FirstDoc <= ? AND LastDoc >= ? AND trim(Serie) = ?"),
                        {sn.numar, sn.numar, sn.serie});
    // A null paper type falls into the ELSE branch of the query, so it gives 8 just like a missing
    // series row.
    return rs->Eof() ? 8 : rs->Fields(0).Value().toInt();
}

// Carries one placeholder, the company's ID. It stands first in the voucher's select list, so that
// ID must also be the first value bound.
const QString Unitatea = QStringLiteral("(SELECT DenumireS FROM AdmTessel.Societati WHERE ID = ?)");

// The voucher: 17 fields a line. Transfers give depot to depot; an other receipt (2) has the
// third party give and the depot receive, the product type's account debited; an issue (3) swaps.
QString voucherSql(int clasa)
{
    // Class 4 reads the transfer tables; all other classes read CapBonConsum. Within those, 2 is
    // the receipt and every remaining value is treated as an issue.
    const bool transfer = clasa == 4;
    // Gives code and description as one text, for example "3, Central". The coalesce is needed
    // because joining a null description would make the whole text null.
    const QString depozit = QStringLiteral("CAST(C.Depozit AS TEXT) || ', ' || coalesce(C.[Descriere Depozit], '')");
    const QString predator = transfer ? depozit : clasa == 2 ? QStringLiteral("C.Primitor") : depozit;
    const QString primitor = transfer ? QStringLiteral("CAST(C.CatreDepozit AS TEXT) || ', ' || coalesce(C.DesDepozitPrimit, '')")
                             : clasa == 2 ? depozit
                                          : QStringLiteral("C.Primitor");
    // Receipt and issue use the same two accounts with the sides exchanged: TP.Cont belongs to the
    // product's type and T.Cont to the voucher's type. A transfer shows a blank on both sides,
    // which is why it needs neither of the two type tables joined below.
    const QString debit = transfer ? QStringLiteral("' '") : clasa == 2 ? QStringLiteral("TP.Cont") : QStringLiteral("T.Cont");
    const QString credit = transfer ? QStringLiteral("' '") : clasa == 2 ? QStringLiteral("T.Cont") : QStringLiteral("TP.Cont");
    // The placeholders come in this order: company ID, printed document number, document key. The
    // inner joins drop a line whose product is no longer in CoduriProdus, so a voucher with no
    // matching line gives an empty result. The required and the released quantity are the same
    // stored column.
    return QStringLiteral("SELECT %1 AS Unitatea, ? AS NumarDoc, DAY(C.Data) AS Zi,"
                          " MONTH(C.Data) AS Luna, YEAR(C.Data) AS An,"
                          " ' ' AS Comanda, %2 AS Predator, %3 AS Primitor, ' ' AS NrComanda,"
                          " L.[Denumire Produs] AS DenProdus, %4 AS Debitor, %5 AS Creditor, L.[Cod Produs] AS CodProdus,"
                          " P.[Unitate De Vanzare] AS UM, L.Cantitatea AS CantNecesar, L.Cantitatea AS CantElib, L.Pret AS Pret"
                          " FROM %6 C INNER JOIN %7 L ON L.Document = C.%8"
                          " INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs]%9"
                          " WHERE C.%8 = ? ORDER BY L.Crt")
        .arg(Unitatea, predator, primitor, debit, credit,
             transfer ? QStringLiteral("CapTransF") : QStringLiteral("CapBonConsum"),
             transfer ? QStringLiteral("LiniiTransfer") : QStringLiteral("LiniiBonC"),
             transfer ? QStringLiteral("IdTransfer") : QStringLiteral("IdBonConsum"),
             transfer ? QString()
                      : QStringLiteral(" INNER JOIN TipuriBonConsum T ON T.NumarBonConsum = C.[Tip Bon Consum]"
                                       " INNER JOIN TipuriProduse TP ON TP.[Tip Produs] = P.[Tip Produs]"));
}

// A party takes eight positions in the note's header. After a name alone, these seven blanks fill
// the rest, so the fields that follow keep their places.
QString gol7() { return QStringLiteral("'', '', '', '', '', '', ''"); }

// The delivery-note layout of a stock document: the header's 19 positions by class.
QString antetAvizSql(int clasa)
{
    // The order expected of the issuing party, with the address right after the name. The
    // receiving order below starts with name, registration and fiscal code, so the two strings
    // cannot be exchanged.
    const QString societate = QStringLiteral("A.DenumireS, A.Adresa, A.Judetul, A.CodFiscal, A.J, A.Banca, A.ContBanca");
    const QString societatePrimeste = QStringLiteral("A.DenumireS, A.J, A.CodFiscal, A.Adresa, A.Judetul, A.ContBanca, A.Banca");
    QString parti, din;
    if (clasa == 4) {
        // A transfer stays inside the company, so both parties are just depot names followed by
        // blanks and the company table is not read.
        parti = QStringLiteral("C.[Descriere Depozit], ") + gol7() + QStringLiteral(", C.DesDepozitPrimit, ") + gol7();
        din = QStringLiteral("CapTransF C WHERE C.IdTransfer = ?");
    } else {
        // A receipt puts the outside party first and the company second, an issue the other way
        // round. In each case the company's seven columns get one extra blank to make eight.
        parti = clasa == 2 ? QStringLiteral("C.Primitor, ") + gol7() + QStringLiteral(", ") + societatePrimeste + QStringLiteral(", ''")
                           : societate + QStringLiteral(", '', C.Primitor, ") + gol7();
        // Reading the company table adds a placeholder between the document number and the
        // document key, which makes three values instead of the two a transfer takes.
        // VizualizeazaAvizStoc builds its value list to match.
        din = QStringLiteral("CapBonConsum C, AdmTessel.Societati A WHERE A.ID = ? AND C.IdBonConsum = ?");
    }
    return QStringLiteral("SELECT %1, ?, %2, ':::::' AS Delegat FROM %3").arg(parti, data103(QStringLiteral("C.Data")), din);
}

QString liniiAvizSql(int clasa)
{
    const QString linii = clasa == 4 ? QStringLiteral("LiniiTransfer") : QStringLiteral("LiniiBonC");
    // Goods lines and free text lines are merged and sorted together by Crt, so a text appears at
    // its own place among the goods. Both halves must keep the same eight columns in the same
    // order. The document key is bound four times, as the shown column and as the filter in each
    // half.
    return QStringLiteral("SELECT L.Crt AS CRT, L.[Denumire Produs] AS DenProdus, P.[Unitate De Vanzare] AS UM,"
                          " L.Cantitatea AS CantElib, L.Pret AS Pret, L.Cantitatea * L.Pret, '' AS Text, ? AS Document"
                          " FROM %1 L INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs] WHERE L.Document = ?"
                          " UNION ALL SELECT T.Crt, '', '', 0, 0, 0, T.[Text], ? FROM [Linii_Text] T WHERE T.Document = ?"
                          " ORDER BY CRT")
        .arg(linii);
}

}  // namespace

// Like the other previews here, it hands previzualizare a function that returns the message to
// show, or an empty text once the report has been called. The class chooses the tables and sides
// in voucherSql and is passed on to the report as well.
void VizualizeazaVoucher(const QString &cheie, int clasa)
{
    previzualizare([&](Legatura &l) -> QString {
        // The key is bound twice, once as the number printed on the voucher and once as the
        // filter.
        Set rs = l.Execute(voucherSql(clasa), {ModulSubrutine::Sesiune().IdSocietate, cheie, cheie});
        if (gol(rs))
            return StersAnulat;
        apeleaza(QStringLiteral("RaportEliberareMateriale"), QStringLiteral("Apel"),
                 {QStringLiteral("BonConsum"), set(rs), ModulSubrutine::Sesiune().DataLucru.toString(QStringLiteral("dd/MM/yyyy")),
                  false, clasa});
        return {};
    });
}

// Shows the same stored documents as VizualizeazaVoucher, but as a delivery note, which takes a
// header recordset and a lines recordset instead of one joined result.
void VizualizeazaAvizStoc(const QString &cheie, int clasa)
{
    previzualizare([&](Legatura &l) -> QString {
        // The number and order of values depend on antetAvizSql: a transfer has no company ID in
        // its query, the other classes need it in the middle.
        const QVariantList valori = clasa == 4 ? QVariantList{cheie, cheie}
                                               : QVariantList{cheie, ModulSubrutine::Sesiune().IdSocietate, cheie};
        Set antet = l.Execute(antetAvizSql(clasa), valori);
        Set linii = l.Execute(liniiAvizSql(clasa), {cheie, cheie, cheie, cheie});
        // Only the header decides whether the document exists. A note without lines still opens,
        // unlike the voucher, where no lines means no result.
        if (gol(antet))
            return Sters;
        // A receipt gets paper code 39 without its series being looked up. The other classes take
        // the code from the series the key belongs to.
        const int hartie = clasa == 2 ? 39 : codHartie(l, cheie);
        // The arguments keep the order PrinteazaAvizEditor uses for the same report, with false in
        // the place of tipareste. The optional ones after the program folder are left out.
        apeleaza(QStringLiteral("RaportInsotire"), QStringLiteral("AvizView"),
                 {false, set(antet), set(linii), 9, hartie, 1, platform::os::programFolder()});
        return {};
    });
}

void VizualizeazaInventar(const QString &cheie)
{
    previzualizare([&](Legatura &l) -> QString {
        // The counted stock is the recorded stock plus the difference, and the difference is then
        // split into two columns that are never negative. With a recorded stock of 10 and a
        // difference of -3, the row shows 7, 10, 0 and 3. The company is not joined to the
        // document; the ID filter picks its row, which is repeated on each line.
        Set rs = l.Execute(
            QStringLiteral("SELECT A.DenumireS, %1, C.[Denumire Depozit], L.[Denumire Produs], L.[Cod Produs],"
                           " P.[Unitate De Vanzare] AS UM, L.[Stoc Scriptic] + L.Diferente, L.[Stoc Scriptic],"
                           " CASE WHEN L.Diferente > 0 THEN L.Diferente ELSE 0 END,"
                           " CASE WHEN L.Diferente < 0 THEN -L.Diferente ELSE 0 END, L.Pret,"
                           " C.[Comisie Inventariere], C.Gestionar, C.Contabilitate"
                           " FROM CapInventar C INNER JOIN LiniiInv L ON L.Document = C.IdInventar"
                           " INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs], AdmTessel.Societati A"
                           " WHERE A.ID = ? AND C.IdInventar = ? ORDER BY L.Crt")
                .arg(data103(QStringLiteral("C.[Data Inventar]"))),
            {ModulSubrutine::Sesiune().IdSocietate, cheie});
        // Header and lines come from one inner join, so a stock-taking without any matching line
        // also ends in this message.
        if (gol(rs))
            return Sters;
        apeleaza(QStringLiteral("RaportNumaratoare"), QStringLiteral("Apel"), {set(rs), QStringLiteral("Plin")});
        return {};
    });
}

void VizualizeazaNotaProductie(const QString &cheie)
{
    previzualizare([&](Legatura &l) -> QString {
        // pRegie is matched by the month number of the note's date alone, without the year. A
        // month with no row there empties the whole result, and several rows for one month would
        // repeat each line, so the table must hold one row per month. ValoareFT multiplies
        // Scriptic by PretScriptic, while ValoareNP multiplies the line's own quantity and price.
        Set rs = l.Execute(
            QStringLiteral("SELECT pNp.Id AS NrDoc, %1 AS Data, pNp.pc AS Comanda, pNp.Cod AS CodP, pNp.Denumire AS DenP,"
                           " pNp.Intocmit AS Intocmit, pNp.Dep AS Depozit, pNp.Cantitate AS Cantitate, pNpL.Tip AS Tip,"
                           " pNpL.Cod AS Cod, pNpL.Denumire AS Denumire, pNpL.Scriptic AS TimpFT, pNpL.PretScriptic AS PretFT,"
                           " pNpL.Scriptic * pNpL.PretScriptic AS ValoareFT, pNpL.Cantitate AS TimpNP, pNpL.Pret AS PretNP,"
                           " pNpL.Pret * pNpL.Cantitate AS ValoareNP, pRegie.regie AS regie, pRegie.luna AS luna"
                           " FROM pNp INNER JOIN pNpL ON pNpL.Id = pNp.Id"
                           " INNER JOIN pRegie ON pRegie.T = MONTH(pNp.Data)"
                           " WHERE pNp.Id = ? ORDER BY pNpL.Crt")
                .arg(data103(QStringLiteral("pNp.Data"))),
            {cheie});
        if (gol(rs))
            return Sters;
        apeleaza(QStringLiteral("RaportBonFabricatie"), QStringLiteral("AvizView"), {false, set(rs), platform::os::programFolder()});
        return {};
    });
}

void VizualizeazaComandaProductie(const QString &cheie)
{
    previzualizare([&](Legatura &l) -> QString {
        // The outer join keeps an order whose IdSup has no match in CC. Its ComSup is then null,
        // because joining a null into a text gives null, but the order is still shown.
        Set rs = l.Execute(QStringLiteral("SELECT pc.Id AS Comanda, pc.Cod AS CodP, pc.Denumire AS DenP, pc.Intocmit AS Intocmit,"
                                          " pc.Cantitate AS Cantitate, %1 AS DataE, %2 AS DataL,"
                                          " pc.IdSup || ', ' || cc.Tert || ' ' || cc.Denumire AS ComSup,"
                                          " 'productie' AS ProdusFinit"
                                          " FROM pC pc LEFT OUTER JOIN CC cc ON pc.IdSup = cc.Document WHERE pc.Id = ?")
                               .arg(data103(QStringLiteral("pc.DataDoc")), data103(QStringLiteral("pc.DataLimita"))),
                           {cheie});
        if (gol(rs))
            return Sters;
        apeleaza(QStringLiteral("RaportOrdinLucru"), QStringLiteral("AvizView"), {false, set(rs), platform::os::programFolder()});
        return {};
    });
}

void VizualizeazaNIR(const QString &cheie)
{
    previzualizare([&](Legatura &l) -> QString {
        // The markup is computed from the purchase and sale prices: 50 and 150 give (150 / 50 - 1)
        // * 100 = 200 percent. A null or zero purchase price gives 100 and avoids dividing by
        // zero. Many columns have no alias, so their order counts. The last one repeats on each
        // row the number of lines stored for the document, including those the product join leaves
        // out.
        Set rs = l.Execute(
            QStringLiteral("SELECT A.DenumireS, A.CodFiscal, A.J, A.Banca, A.ContBanca, %1, C.[Denumire Furnizor],"
                           " F.[Cod Fiscal], CASE C.[Tip Document] WHEN 'F' THEN 'Factura Nr.'"
                           " WHEN 'FE' THEN 'Factura Externa Nr.' ELSE 'Aviz Nr.' END, C.IdDocument, %2,"
                           " C.[Nr Masina Transport], C.Document, L.Crt, L.[Cod Produs], L.[Denumire Produs],"
                           " P.[Unitate De Vanzare], L.Cantitatea, L.[Pret Achizitie],"
                           " CASE WHEN coalesce(L.[Pret Achizitie], 0) = 0 THEN 100"
                           " ELSE (L.PretV / L.[Pret Achizitie] - 1) * 100 END, L.TVA, L.PretV,"
                           " L.Cantitatea * L.[Pret Achizitie],"
                           " (SELECT count(*) FROM [Linii Intrari] N WHERE N.IdDocument = C.IdDocument)"
                           " FROM [Cap INTRARI] C INNER JOIN [Linii Intrari] L ON L.IdDocument = C.IdDocument"
                           " INNER JOIN Furnizori F ON F.Furnizor = C.Furnizor"
                           " INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs], AdmTessel.Societati A"
                           " WHERE A.ID = ? AND C.IdDocument = ? ORDER BY L.Crt")
                .arg(data103(QStringLiteral("C.[Data Intrare Gestiune]")), data103(QStringLiteral("C.[Data Documentului]"))),
            {ModulSubrutine::Sesiune().IdSocietate, cheie});
        if (gol(rs))
            return Sters;
        // The type is spelled out so that the variant holds exactly a QWidget pointer. Without it
        // the variant would take the type grilaBrowser returns, and a receiver asking for another
        // type might not find it.
        apeleaza(QStringLiteral("RaportReceptie"), QStringLiteral("NrView"),
                 {false, set(rs), QVariant::fromValue<QWidget *>(grilaBrowser())});
        return {};
    });
}

// A supplier order (160): the supplier delivers to the company; a client order (161): the company
// delivers to the client. The eighth argument is the order's currency.
void VizualizeazaComanda(const QString &cheie, int clasa)
{
    previzualizare([&](Legatura &l) -> QString {
        // Any class other than 160 is handled as a client order, although the original class value
        // is what reaches the report.
        const bool furnizor = clasa == 160;
        // As in antetAvizSql, each party has eight fields and an issuing and a receiving order.
        // Four strings are needed because company and partner can each stand on either side.
        const QString societate = QStringLiteral("A.DenumireS, A.Adresa, A.Judetul, A.CodFiscal, A.J, A.Banca, A.ContBanca, ''");
        const QString societatePrimeste = QStringLiteral("A.DenumireS, A.J, A.CodFiscal, A.Adresa, A.Judetul, A.ContBanca, A.Banca, ''");
        // The partner's name comes from the order itself, the remaining details from the partner
        // table as they are now.
        const QString partener = QStringLiteral("C.Denumire, F.[Adresa Facturare], F.Judet, F.[Cod Fiscal],"
                                                " F.[Nr de imatriculare in RC], F.DenumireBanca, F.[Cont Bancar], ''");
        const QString partenerPrimeste = QStringLiteral("C.Denumire, F.[Nr de imatriculare in RC], F.[Cod Fiscal],"
                                                        " F.[Adresa Facturare], F.Judet, F.[Cont Bancar], F.DenumireBanca, ''");
        // The first pair of strings is the issuer, the second the receiver. Since the partner is
        // inner joined, an order whose partner is no longer in its table gives an empty header and
        // ends in the deleted-document message.
        Set antet = l.Execute(QStringLiteral("SELECT %1, %2, ? AS Document, %3 AS DataDoc, ':::::' AS Delegat"
                                             " FROM CC C INNER JOIN %4 F ON F.%5 = C.Tert, AdmTessel.Societati A"
                                             " WHERE A.ID = ? AND C.Document = ?")
                                  .arg(furnizor ? partener : societate, furnizor ? societatePrimeste : partenerPrimeste,
                                       data103(QStringLiteral("C.Data")),
                                       furnizor ? QStringLiteral("Furnizori") : QStringLiteral("Magazine"),
                                       furnizor ? QStringLiteral("Furnizor") : QStringLiteral("Magazin")),
                              {cheie, ModulSubrutine::Sesiune().IdSocietate, cheie});
        // The goods lines whose product is still in the catalogue, and the order's text lines,
        // laid out as the order screen's own print lays a text line: its text, no name, no unit.
        Set linii = l.Execute(QStringLiteral("SELECT L.Crt AS CRT,"
                                             " CASE WHEN P.[Cod Produs] IS NULL THEN '' ELSE L.Denumire END AS DenumireProdus,"
                                             " CASE WHEN P.[Cod Produs] IS NULL THEN '' ELSE P.[Unitate De Vanzare] END AS UnitV,"
                                             " L.Cantitate AS Cantitatea, L.Pret AS Pret, L.Cantitate * L.Pret AS ValNet,"
                                             " CASE WHEN P.[Cod Produs] IS NULL THEN L.Denumire ELSE '' END AS Text,"
                                             " ? AS Document FROM CL L"
                                             " LEFT JOIN CoduriProdus P ON P.[Cod Produs] = L.Cod WHERE L.Document = ?"
                                             " AND (P.[Cod Produs] IS NOT NULL OR (%1)) ORDER BY L.Crt")
                                  .arg(shell::ConditieLinieTextComanda(QStringLiteral("L"))),
                              {cheie, cheie});
        if (gol(antet))
            return Sters;
        // The currency is read separately because the header recordset has a fixed layout with no
        // place for it. If there is no row, the report gets an empty text.
        auto valuta = l.Execute(QStringLiteral("SELECT Valuta FROM CC WHERE Document = ?"), {cheie});
        const QString moneda = valuta->Eof() ? QString() : valuta->Fields(0).Value().toString();
        apeleaza(QStringLiteral("RaportInsotire"), QStringLiteral("AvizView"),
                 {false, set(antet), set(linii), clasa, 39, 1, platform::os::programFolder(), moneda});
        return {};
    });
}

// Links each preview name the document browser uses to its function, so it has to run before the
// browser asks for one. Each handler receives a plain list: the document key first and, where
// needed, the class second. A missing entry is read as an empty key or class 0.
void inregistreazaTiparirileStocate()
{
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaComanda, [](const QVariantList &a) {
        VizualizeazaComanda(a.value(0).toString().trimmed(), a.value(1).toInt());
        return QVariant();
    });
    // Trims the key before it is compared in SQL. This helper and the next are captured by copy in
    // the handlers, since those are called after this function has returned and its locals are
    // gone.
    auto cheie = [](const QVariantList &a) { return a.value(0).toString().trimmed(); };
    auto clasa = [](const QVariantList &a) { return a.value(1).toInt(); };
    // The class is fixed at 4 for transfers, so a second argument from the caller would be
    // ignored. The same holds for the delivery-note form of a transfer below.
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaTransferBon, [=](const QVariantList &a) {
        VizualizeazaVoucher(cheie(a), 4);
        return QVariant();
    });
    // Receipts and issues share this entry, so the caller must send the class: 2 selects a
    // receipt, while any value other than 2 and 4 gives an issue.
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaBonConsum, [=](const QVariantList &a) {
        VizualizeazaVoucher(cheie(a), clasa(a));
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaTransferAviz, [=](const QVariantList &a) {
        VizualizeazaAvizStoc(cheie(a), 4);
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaBonConsumAviz, [=](const QVariantList &a) {
        VizualizeazaAvizStoc(cheie(a), clasa(a));
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaInventar, [=](const QVariantList &a) {
        VizualizeazaInventar(cheie(a));
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaNotaProductie, [=](const QVariantList &a) {
        VizualizeazaNotaProductie(cheie(a));
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaComandaProductie, [=](const QVariantList &a) {
        VizualizeazaComandaProductie(cheie(a));
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaNIR, [=](const QVariantList &a) {
        VizualizeazaNIR(cheie(a));
        return QVariant();
    });
}

}  // namespace printing
