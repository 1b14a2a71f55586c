// The previews of stored trade documents the browser asks for: the invoice (local currency,
// client or supplier; currency, client or supplier) through RaportDocumentFiscal and the
// delivery note through RaportInsotire, read by SQL with bound values. The positions are those
// of the editor's prints; the amounts of local-currency documents travel as the numbers the
// database gives, those of currency documents as texts (in lei, or divided by the rate and
// followed by the currency code when the user asks for the currency).
#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/reportfactory.h"
#include "printing/ecraneditor.h"
#include "printing/recordseturi.h"
#include "printing/sume.h"
#include "printing/tiparire.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/tiparire.h"

#include <QDate>

namespace printing {

using platform::Eroare;
using platform::db::Legatura;

namespace {

// What one kind of document needs for its queries: the header and line tables, the partner table,
// the header column joined to it and the partner's name column. These texts are put into the SQL
// itself by arg(), so they must stay fixed identifiers; the document text and the ids travel as
// bound values.
struct Caz {
    bool client;
    bool valuta;
    QString antet, linii, partener, coloanaPartener, denumirePartener;
};

// Chooses the tables by document kind. The local-currency tests come first, so a code they accept
// never reaches the currency ranges below. A code that matches nothing gives nullopt, and the
// invoice preview then ends without a message.
std::optional<Caz> cazFactura(int ec)
{
    if (esteFacturaClient(ec))
        return Caz{true, false, "CAP_IESIRI", "Linii_IESIRI", "Magazine", "Client", "[Denumire Magazin]"};
    if (esteFacturaFurnizor(ec))
        return Caz{false, false, "CapDocInt", "[Linii DocInt]", "Furnizori", "Furnizor", "[Denumire Furnizor]"};
    // Currency documents of both sides share the same header and line tables, and the partner sits
    // in the column Furnizor even for a client; only the joined partner table differs.
    if (ec == 13 || (ec >= 77 && ec <= 79))
        return Caz{true, true, "CapDocIntE", "[Linii DocIntE]", "Magazine", "Furnizor", "[Denumire Magazin]"};
    if (ec == 63 || (ec >= 87 && ec <= 89))
        return Caz{false, true, "CapDocIntE", "[Linii DocIntE]", "Furnizori", "Furnizor", "[Denumire Furnizor]"};
    return std::nullopt;
}

// Positions 1-16: the company and the partner by side; the authorisations by the series kind.
QString partiSql(const Caz &c, const QString &tip)
{
    const QString aut = coloanaAutorizatie(tip, false);
    const QString autT = coloanaAutorizatie(tip, true);
    // Each branch gives exactly one SQL expression: the authorisation column if the series kind
    // has one, an empty text for "Normal" and "Cu ambalaje", NULL for other kinds. A branch that
    // gave no column would shift every position after it.
    const QString autSoc = !aut.isEmpty() ? QStringLiteral("A.") + aut
                           : tip == QLatin1String("Normal") || tip == QLatin1String("Cu ambalaje") ? QStringLiteral("''")
                                                                                                  : QStringLiteral("NULL");
    const QString autPart = !autT.isEmpty() ? QStringLiteral("M.") + autT
                            : tip == QLatin1String("Normal") || tip == QLatin1String("Cu ambalaje") ? QStringLiteral("''")
                                                                                                   : QStringLiteral("NULL");
    // The company sells here, so its row A fills the seller's fields 1-8 and the partner M the
    // buyer's 9-16. The two halves follow different orders (the seller's bank comes before its
    // account, the buyer's after), as the header layout asks.
    if (c.client)
        return QStringLiteral("A.DenumireS, A.Adresa, A.Judetul, A.CodFiscal, A.J, A.Banca, A.ContBanca, %1,"
                              " M.%2, M.[Nr de imatriculare in RC], M.[Cod Fiscal], M.[Adresa Facturare], M.Judet,"
                              " M.[Cont Bancar], M.DenumireBanca, %3")
            .arg(autSoc, c.denumirePartener, autPart);
    // The roles are reversed: the partner is the seller and the company the buyer. Both
    // authorisations are fixed texts here, so the two expressions worked out above serve only
    // client documents.
    return QStringLiteral("M.%1, M.[Adresa Facturare], M.Judet, M.[Cod Fiscal], M.[Nr de imatriculare in RC],"
                          " M.DenumireBanca, M.[Cont Bancar], 'Normal', A.DenumireS, A.J, A.CodFiscal, A.Adresa,"
                          " A.Judetul, A.ContBanca, A.Banca, ''")
        .arg(c.denumirePartener);
}

// The amount text of a currency document: x / rate (or x) with two decimals, no grouping, and
// the code in currency mode.
QString sumaValuta(double x, double curs, bool inValuta, const QString &cod)
{
    // A zero rate leaves the amount undivided, which avoids a division by zero. With x = 100 and a
    // rate of 4, currency mode gives "25.00 EUR" for the code EUR, and lei mode gives "100.00".
    const double v = inValuta && curs != 0 ? x / curs : x;
    return platform::os::formatVB(platform::os::roundVB(v, 4), QStringLiteral("0.00")) +
           (inValuta ? QStringLiteral(" ") + cod : QString());
}

// The "0" of a class printed without VAT (and of its excise), with the code in currency mode.
QString zeroValuta(bool inValuta, const QString &cod)
{
    return inValuta ? QStringLiteral("0 ") + cod : QStringLiteral("0");
}

// Runs a query and copies the whole result into a list of rows, each a QVariantList in column
// order. Callers therefore read by index, and the order of the SELECT list is part of their code.
// No rows gives an empty list.
QVariantList randuri(Legatura &l, const QString &sql, const QVariantList &valori, int *coloane = nullptr)
{
    auto rs = l.Execute(sql, valori);
    QVariantList r;
    // Set before the loop, so the column count is known even when the query finds no rows.
    if (coloane)
        *coloane = rs->Fields().Count();
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList rand;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            rand << rs->Fields(i).Value();
        r << QVariant(rand);
    }
    return r;
}

}  // namespace

// Previews a stored invoice in one pass: the kind gives the tables, the series row gives the paper
// settings, then header, lines, page filler and receipt are put into record sets and handed to
// RaportDocumentFiscal. The text returned by the inner function is the message previzualizare
// shows once the screen is free.
void VizualizeazaFacturaStocata(const QString &document, int ec)
{
    const auto caz = cazFactura(ec);
    if (!caz)
        return;
    bool inValuta = false;
    // Asked before previzualizare starts, because that disables the main window and shows the wait
    // frame. Local-currency documents skip the question and stay in lei.
    if (caz->valuta)
        inValuta = ModulSubrutine::objMesaj().Arata(QStringLiteral("Preturi in valuta?"), 32, 4,
                                                    QStringLiteral("Selectare moneda"), 0, 0) ==
                   platform::components::CutieMesaj::Da;
    previzualizare([&](Legatura &l) -> QString {
        const RandSerie serie = citesteSeria(l, document, false);
        const QString tip = serie.tipFactura;
        // Kinds whose VAT and excise are printed as zero. All four are currency kinds, so the
        // local-currency branches below need no such test.
        const bool faraTva = ec == 13 || ec == 79 || ec == 63 || ec == 89;
        const bool returCaz = QList<int>{10, 12, 73, 76, 60, 62, 83, 86, 78, 88}.contains(ec);
        // A client document is found only while its series row still matches its number.
        if (caz->client && !serie.gasit)
            return QStringLiteral("Acest document a fost sters!!");
        // Local-currency tables are read with a constant rate of 1 and the code 'ROL', so both
        // families return the same columns and the indexes below hold for either.
        const QString taxe = caz->valuta ? QStringLiteral("H.[Valoare Taxe]") : QStringLiteral("H.Accize");
        const QString curs = caz->valuta ? QStringLiteral("H.[Curs Valutar]") : QStringLiteral("1");
        const QString cod = caz->valuta ? QStringLiteral("H.[Tip Valuta]") : QStringLiteral("'ROL'");
        // The bound values follow the question marks from left to right: the return flag, the user
        // name, the company id, the document. The code expression %4 is used twice, as the
        // currency at index 22 and again as the last column, 29. The company table has no join
        // condition; the filter on A.ID keeps it to one row.
        const QString antetSql =
            QStringLiteral("SELECT %1, H.Document, %2, H.DateFactura, coalesce(R.DocP, ''), %3,"
                           " H.[Valoare TVA], %4, H.[Valoare Neta], %5, H.[Valoare TVA] + H.[Valoare Neta],"
                           " CASE WHEN ? THEN 1 ELSE 0 END, ?, %6, %4"
                           " FROM %7 H INNER JOIN %8 M ON M.%9 = H.%10"
                           " LEFT JOIN RelatedF R ON R.DocT = H.Document, AdmTessel.Societati A"
                           " WHERE A.ID = ? AND H.Document = ?")
                .arg(partiSql(*caz, tip.isEmpty() ? QStringLiteral("Normal") : tip), data103(QStringLiteral("H.[Data Documentului]")),
                     data103(QStringLiteral("H.[Data Platii]")), cod, taxe, curs,
                     caz->antet, caz->partener, caz->partener == QLatin1String("Magazine") ? QStringLiteral("Magazin") : QStringLiteral("Furnizor"),
                     caz->coloanaPartener);
        int n = 0;
        const QVariantList antete = randuri(l, antetSql, {returCaz, ModulSubrutine::Sesiune().NumeUtilizator,
                                                          ModulSubrutine::Sesiune().IdSocietate, document}, &n);
        // The inner joins drop a header whose partner is no longer there, so that case also gives
        // this message.
        if (antete.isEmpty())
            return QStringLiteral("Acest document a fost sters!!");
        // Numeric amount fields for local currency, text fields for the rest; the two branches
        // below must add the matching kind of value.
        Set antet = antetFactura(!caz->valuta);
        // One header row is added for each row read, and a document with two RelatedF rows gives
        // two.
        for (const QVariant &r : antete) {
            QVariantList v = r.toList();
            // v: 0-15 parties, 16 Document, 17 date, 18 transport, 19 DocX, 20 due date, 21 VAT,
            // 22 currency code, 23 net, 24 excise, 25 total, 26 return, 27 user, 28 rate, 29 code.
            const double cursV = v.value(28).toDouble();
            const QString codV = v.value(29).toString();
            // Indexes 0-20 go over unchanged, up to the due date; the eight values added below
            // complete the 29 fields.
            QVariantList rand = v.mid(0, 21);
            if (caz->valuta) {
                auto s = [&](double x) { return sumaValuta(x, cursV, inValuta, codV); };
                const QString zero = zeroValuta(inValuta, codV);
                // In the order TotTVA, Valuta, TotValNet, TotAccize, TotTot, Retur, Utilizator,
                // CursValutar. Without VAT the total is the net value alone: a net of 200 with a
                // VAT of 38 prints 200, not 238.
                rand << (faraTva ? zero : s(v.value(21).toDouble())) << (inValuta ? codV : QStringLiteral("ROL"))
                     << s(v.value(23).toDouble()) << (faraTva ? zero : s(v.value(24).toDouble()))
                     << (faraTva ? s(v.value(23).toDouble()) : s(v.value(25).toDouble())) << v.value(26) << v.value(27)
                     << cursValutar(codV, cursV);
            } else {
                // The closing empty text is the exchange rate field, which has no meaning for a
                // document in lei.
                rand << v.value(21) << QStringLiteral("ROL") << v.value(23) << v.value(24) << v.value(25) << v.value(26)
                     << v.value(27) << QString();
            }
            adaugaRand(*antet, rand);
        }
        const QString docAntet = antete.first().toList().value(16).toString();

        // Lines: goods (product and type found) and text lines, by CRT.
        const QString accize = caz->valuta ? QStringLiteral("L.ValoareTaxe") : QStringLiteral("L.Accize");
        const bool ambalajCaz = caz->client;
        // Both halves of the UNION must give the same ten columns: 0 CRT, 1 type, 2 code, 3 name,
        // 4 unit, 5 quantity, 6 price after discount, 7 excise, 8 VAT percent, 9 text. Free text
        // lines are marked 'T' and take their place among the goods through CRT.
        const QString liniiSql =
            QStringLiteral("SELECT L.Crt AS CRT, %1 AS TipProdus, L.[Cod Produs], L.[Denumire Produs], P.[Unitate De Vanzare],"
                           " L.Cantitatea, L.Pret * (1 - coalesce(L.Discount, 0) / 100.0) AS PretD,"
                           " %2 AS Accize, coalesce(L.TVA, 0) AS TVA, '' AS Text"
                           " FROM %3 L INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs]"
                           " INNER JOIN TipuriProduse TP ON TP.[Tip Produs] = P.[Tip Produs] WHERE L.Document = ?"
                           " UNION ALL SELECT T.Crt, 'T', '', '', '', 0, 0, 0, 0, T.[Text] FROM [Linii_Text] T"
                           " WHERE T.Document = ? ORDER BY CRT")
                .arg(ambalajCaz ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM conturiambalaje a WHERE a.idseriid = ?"
                                                 " AND a.cont = TP.Cont) AND ? = 'Cu ambalaje' THEN 'A' ELSE 'P' END")
                                : QStringLiteral("'P'"),
                     accize, caz->linii);
        // Filled in the order of the question marks: the type expression stands in the SELECT
        // list, so its two values come before the two document texts of the WHERE clauses. For
        // suppliers that expression is the constant 'P' and takes no value.
        QVariantList valori;
        if (ambalajCaz) {
            // For "AB 000123" this looks for the series AB with FirstDoc <= 123 <= LastDoc. The id
            // found decides which accounts count as packaging, type 'A'.
            const QVariantList id = randuri(l, QStringLiteral("SELECT IdSerie FROM SeriiDocumente WHERE FirstDoc <= ?"
                                                              " AND LastDoc >= ? AND trim(Serie) = ?"),
                                            {separaSerie(document).numar, separaSerie(document).numar, separaSerie(document).serie});
            valori << (id.isEmpty() ? QVariant() : id.first().toList().value(0)) << tip;
        }
        valori << document << document;
        Set linii = liniiFactura(!caz->valuta);
        // The lines use the rate and the code of the first header row, so they are converted as
        // the totals were.
        const double cursL = antete.first().toList().value(28).toDouble();
        const QString codL = antete.first().toList().value(29).toString();
        for (const QVariant &r : randuri(l, liniiSql, valori)) {
            const QVariantList v = r.toList();
            const bool text = v.value(1).toString() == QLatin1String("T");
            const double q = v.value(5).toDouble(), pret = v.value(6).toDouble(), acc = v.value(7).toDouble(),
                         tva = v.value(8).toDouble();
            // The price already holds the discount, and VAT is taken on the price less excise.
            // With q = 2, price 100, excise 10 and VAT 19 percent, the net value is 200 and the
            // VAT is 90 * 19 / 100 * 2 = 34.2.
            const double valNet = q * pret, valTva = (pret - acc) * tva / 100 * q;
            QVariantList rand = v.mid(0, 6);
            if (caz->valuta) {
                auto s = [&](double x) { return sumaValuta(x, cursL, inValuta, codL); };
                const QString zero = zeroValuta(inValuta, codL);
                // A text line gets a bare "0" in its amounts, without the currency code, and an
                // empty excise.
                if (text)
                    rand << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << v.value(9) << QString();
                else
                    rand << s(pret) << s(valNet) << (faraTva ? zero : s(valTva)) << v.value(9) << (faraTva ? zero : s(acc));
            } else {
                rand << (text ? 0.0 : pret) << (text ? 0.0 : valNet) << (text ? 0.0 : valTva) << v.value(9)
                     << (text ? QVariant(QString()) : QVariant(acc));
            }
            if (text)
                rand[2] = rand[3] = rand[4] = QString();
            // The twelfth value; the filler rows below name the same position, 12.
            rand << docAntet;
            adaugaRand(*linii, rand);
        }
        const int liniiPePagina = serie.gasit ? serie.liniiPePagina : 31;
        // Called after the last real line, since it counts the rows already there, text lines
        // included.
        adaugaUmplutura(*linii, liniiPePagina, docAntet, 12);

        Set chitanta = chitantaGoala();
        // Only a local-currency client invoice of this series kind can carry a receipt. The query
        // reaches it through the header's ChitantaId, and the column aliases give the fields of
        // the set. All other invoices keep the empty set.
        if (esteFacturaClient(ec) && !caz->valuta && tip == QLatin1String("Cu chitante"))
            chitanta = l.Execute(QStringLiteral("SELECT CI.DocumentTert AS NrChitanta, D.suma AS Suma, CI.DenumireBanca AS Banca,"
                                                " K.Casier AS Casier, M.[Adresa Facturare] || ' ' || coalesce(M.Oras, '') AS AdresaClient,"
                                                " A.Adresa || ' ' || coalesce(A.Orasul, '') AS Adresa, H.Document AS Document"
                                                " FROM CAP_IESIRI H INNER JOIN Magazine M ON M.Magazin = H.Client"
                                                " INNER JOIN CapIncasari CI ON CI.Document = H.ChitantaId"
                                                " INNER JOIN IncasariDefalcate D ON D.NrDocumentIncasare = CI.Document"
                                                " INNER JOIN Casierii K ON K.[Cod Casierie] = CI.Banca,"
                                                " AdmTessel.Societati A WHERE A.ID = ? AND H.Document = ?"),
                                 {ModulSubrutine::Sesiune().IdSocietate, document});
        // Narrower than the return list above: supplier and currency returns are marked in the
        // header's Retur field but pass false here.
        const bool returClient = QList<int>{10, 12, 73, 76}.contains(ec);
        // Without a series row the print falls back to A4 and, below, to a single copy; a stored
        // count under 1 is raised to 1.
        const bool a4 = !serie.gasit || serie.tipHartie == QLatin1String("A4");
        QVariantList args{false, QVariant::fromValue(antet), QVariant::fromValue(linii), returClient, a4,
                          serie.gasit ? qMax(1, serie.copii) : 1, platform::os::programFolder(), QVariant::fromValue(chitanta),
                          caz->client && tip == QLatin1String("Cu ambalaje")};
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportDocumentFiscal"),
                                                                   QStringLiteral("AvizView"), args);
        // An empty text means there is nothing to report.
        return {};
    });
}

// Previews a stored delivery note. Unlike the invoice, the results of the two queries go to the
// component directly, so their SELECT lists must follow antetAviz and liniiAviz column by column.
// No filler rows are added.
void VizualizeazaAvizStocat(const QString &document, int ec)
{
    const bool client = (ec >= 5 && ec <= 8) || ec == 70 || ec == 71;
    if (!client && !((ec >= 55 && ec <= 58) || ec == 80 || ec == 81))
        return;
    // Any answer other than 7 prints zero prices. The question comes before the guard, while the
    // main window can still be used.
    const bool faraPreturi = ModulSubrutine::objMesaj().Arata(QStringLiteral("Preturi 0 la tiparire ? "), 32, 4,
                                                              QStringLiteral("Tiparire"), 3500, 3500) != 7;
    // Created outside the try block, so the window and the wait frame are given back after an
    // error and after the early return alike.
    GardaTiparire garda(nullptr, asteptareBrowser());
    // As the editor's delivery note: a failing statement is passed over.
    try {
        Legatura &l = aMdiAlba::instance().Legatura();
        // Only client documents look up a series. A supplier document keeps the defaults of
        // RandSerie: an empty kind, read as "Normal" below, and one copy.
        const RandSerie serie = client ? citesteSeria(l, document, true) : RandSerie{};
        if (client && !serie.gasit)
            return;
        const Caz caz = client ? Caz{true, false, "CAP_IESIRI", "Linii_IESIRI", "Magazine", "Client", "[Denumire Magazin]"}
                               : Caz{false, false, "CapDocInt", "[Linii DocInt]", "Furnizori", "Furnizor", "[Denumire Furnizor]"};
        const QString tip = serie.tipFactura.isEmpty() ? QStringLiteral("Normal") : serie.tipFactura;
        Set antet = l.Execute(QStringLiteral("SELECT %1, H.Document AS Document, %2 AS DataDoc, H.DateFactura AS Delegat"
                                             " FROM %3 H INNER JOIN %4 M ON M.%5 = H.%6, AdmTessel.Societati A"
                                             " WHERE A.ID = ? AND H.Document = ?")
                                  .arg(partiSql(caz, tip), data103(QStringLiteral("H.[Data Documentului]")), caz.antet,
                                       caz.partener, client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor"),
                                       caz.coloanaPartener),
                              {ModulSubrutine::Sesiune().IdSocietate, document});
        // This expression is used again inside the line value. It is a plain product, so
        // "L.Cantitatea * " can be put in front without brackets: 3 pieces at 50 less 10 percent
        // give 45 each and 135 in all.
        const QString pret = faraPreturi ? QStringLiteral("0") : QStringLiteral("L.Pret * (1 - coalesce(L.Discount, 0) / 100.0)");
        Set linii = l.Execute(QStringLiteral("SELECT L.Crt AS CRT, L.[Denumire Produs] AS DenumireProdus,"
                                             " P.[Unitate De Vanzare] AS UnitV, L.Cantitatea AS Cantitatea, %1 AS Pret,"
                                             " %2 AS ValNet, '' AS Text, L.Document AS Document"
                                             " FROM %3 L INNER JOIN CoduriProdus P ON P.[Cod Produs] = L.[Cod Produs]"
                                             " WHERE L.Document = ?"
                                             " UNION ALL SELECT T.Crt, '', '', 0, 0, 0, T.[Text], T.Document FROM [Linii_Text] T"
                                             " WHERE T.Document = ? ORDER BY CRT")
                                  .arg(pret, faraPreturi ? QStringLiteral("0") : QStringLiteral("L.Cantitatea * ") + pret, caz.linii),
                              {document, document});
        // The fifth value is 8 only for a client series on paper other than A4; supplier documents
        // always pass 39.
        QVariantList args{false, QVariant::fromValue(antet), QVariant::fromValue(linii), ec,
                          client && serie.tipHartie != QLatin1String("A4") ? 8 : 39, client ? serie.copii : 1,
                          platform::os::programFolder()};
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportInsotire"), QStringLiteral("AvizView"), args);
    } catch (const Eroare &) {
    }
}

// The browser passes the document text and its kind, in that order. The text is trimmed because
// the queries compare it for equality. A missing kind reads as 0, which lies outside every
// delivery note range.
void inregistreazaTiparirileComerciale()
{
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaFactura, [](const QVariantList &a) {
        VizualizeazaFacturaStocata(a.value(0).toString().trimmed(), a.value(1).toInt());
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::aDocGrid_VizualizeazaAviz, [](const QVariantList &a) {
        VizualizeazaAvizStocat(a.value(0).toString().trimmed(), a.value(1).toInt());
        return QVariant();
    });
}

}  // namespace printing
