// The prints of the local-currency trade editor: the invoice (through RaportDocumentFiscal) and,
// for a client invoice whose series is bound to a cash desk, the fiscal receipt file instead.
#include "printing/tiparire.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/forms/forma.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/reportfactory.h"
#include "printing/bonfiscal.h"
#include "printing/ecraneditor.h"
#include "printing/recordseturi.h"
#include "printing/sume.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/setari.h"

#include <QWidget>

namespace printing {

using platform::Eroare;

using platform::db::Legatura;

namespace {

// Both ends of a pair count as inside, so {10, 10} matches the single code 10. An empty list
// matches nothing.
bool intre(int c, std::initializer_list<std::pair<int, int>> intervale)
{
    for (const auto &[a, b] : intervale)
        if (c >= a && c <= b)
            return true;
    return false;
}

// A read of one row by bound values; the row's values by position, empty when there is none.
// `tacut`: a failing statement is passed over as if it found no row (the delivery note's way).
QVariantList unRand(Legatura &l, const QString &sql, const QVariantList &valori, bool tacut = false)
{
    // The quiet mode calls the function again with the flag off and turns an Eroare into an empty
    // row, so both modes share one reading path. Other exception types still go through.
    if (tacut) {
        try {
            return unRand(l, sql, valori, false);
        } catch (const Eroare &) {
            return {};
        }
    }
    // Only the first row is read. An empty list means no row was found, while a row of nulls still
    // gives one entry per column; citesteSeria relies on that difference.
    auto rs = l.Execute(sql, valori);
    QVariantList r;
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            r << rs->Fields(i).Value();
    rs->Close();
    return r;
}

// Gives an empty text for a position past the end as well as for a null, so callers can pick
// fields from a row that was not found without testing it first. The index must not be negative.
QString t(const QVariantList &rand, int i) { return i < rand.size() && !rand.at(i).isNull() ? rand.at(i).toString() : QString(); }

// The document's excise: its lines' excise, as the lines printed under it show it. The editor's
// amount box (`txtAccize`) is no total: it keeps the last amount typed for one line (an excise,
// a VAT value or a purchase price), so an invoice without excise printed "din care accize 5".
double accizeLinii(const shell::DocumentTiparit &d)
{
    double total = 0;
    // The collection may be null, which gives 0, and its elements are numbered from 1. Accize() is
    // per unit: 10 pieces at 0.5 and 4 at 2 add up to 5 + 8 = 13.
    if (const auto &colectie = d.linii)
        for (int i = 1; i <= colectie->NumarElemente(); ++i)
            total += colectie->Element(i)->Cantitate() * colectie->Element(i)->Accize();
    return total;
}

}  // namespace

// These codes are a subset of esteDocumentClient. The remaining client codes there, 5 to 8 and 70
// to 71, are the ones PrinteazaAvizEditor prints as client delivery notes.
bool esteFacturaClient(int c) { return intre(c, {{9, 12}, {72, 76}}); }
// The supplier counterpart of esteFacturaClient. The two sets do not overlap, so a code sets at
// most one of the client and furnizor flags in PrinteazaFacturaEditor.
bool esteFacturaFurnizor(int c) { return intre(c, {{59, 62}, {82, 86}}); }
// Covers client delivery notes and client invoices together. It guards the packaging flag and the
// receipt data, which depend on the series kind as well.
bool esteDocumentClient(int c) { return intre(c, {{5, 12}, {70, 76}}); }

// Splits the document into series and number, then takes the series row whose range holds the
// number, both ends included. With 1 to 500 stored for a series, number 500 still matches and 501
// does not. Callers must test gasit before using the layout fields, because without a row only the
// defaults come back.
RandSerie citesteSeria(Legatura &l, const QString &document, bool tacut)
{
    const SerieNumar sn = separaSerie(document);
    const QVariantList r = unRand(l, QStringLiteral("SELECT TipFactura, Casierie, nrlinfactura, NumarCopii, TipHartie"
                                                    " FROM SeriiDocumente WHERE FirstDoc <= ? AND LastDoc >= ?"
                                                    " AND trim(Serie) = ?"),
                                  {sn.numar, sn.numar, sn.serie}, tacut);
    RandSerie s;
    if (r.isEmpty())
        return s;
    s.gasit = true;
    s.tipFactura = t(r, 0).trimmed();
    // A null cash desk becomes 0, which PrinteazaFacturaEditor takes as "no cash desk" and so
    // prints an invoice.
    s.casierie = r.at(1).toInt();
    s.liniiPePagina = r.at(2).isNull() ? 0 : r.at(2).toInt();
    // Only a null count becomes one copy here. A stored 0 passes through, and the invoice prints
    // raise it to 1 themselves with qMax.
    s.copii = r.at(3).isNull() ? 1 : r.at(3).toInt();
    s.tipHartie = t(r, 4);
    return s;
}

// The company's and the partner's authorisation column of a series kind; none for the others.
QString coloanaAutorizatie(const QString &tip, bool client)
{
    // The result is placed in the SQL text as a column name, which cannot be a bound value, so it
    // has to come from this fixed list. The match is exact: "Alcool" gives [Aut Alcool] for the
    // partner and Alcool for the company.
    for (const char *k : {"Alcool", "Cafea", "Tigari"})
        if (tip == QLatin1String(k))
            return client ? QStringLiteral("[Aut %1]").arg(QLatin1String(k)) : QString::fromLatin1(k);
    return {};
}

// partiDocument reads this row by position: 0 county, 1 name, 2 address, 3 fiscal code, 4 J, 5
// bank, 6 account, 7 authorisation. Without an authorisation column a constant takes its place, so
// the row keeps eight positions. Changing the column order here means changing the indices there.
QVariantList randSocietate(Legatura &l, const QString &coloanaAut, bool tacut = false)
{
    return unRand(l, QStringLiteral("SELECT Judetul, DenumireS, Adresa, CodFiscal, J, Banca, ContBanca, %1"
                                    " FROM AdmTessel.Societati WHERE ID = ?")
                         .arg(coloanaAut.isEmpty() ? QStringLiteral("''") : coloanaAut),
                  {ModulSubrutine::Sesiune().IdSocietate}, tacut);
}

// The flag picks both the table and its key column, and the partner code itself is bound.
// Positions read by partiDocument: 0 registration number, 1 billing address, 2 county, 3 account,
// 4 bank, 5 authorisation.
QVariantList randPartener(Legatura &l, bool client, const QString &cod, const QString &coloanaAut, bool tacut = false)
{
    return unRand(l, QStringLiteral("SELECT [Nr de imatriculare in RC], [Adresa Facturare], Judet, [Cont Bancar],"
                                    " DenumireBanca, %1 FROM %2 WHERE %3 = ?")
                         .arg(coloanaAut.isEmpty() ? QStringLiteral("''") : coloanaAut,
                              client ? QStringLiteral("Magazine") : QStringLiteral("Furnizori"),
                              client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor")),
                  {cod}, tacut);
}

// Runs one query for each goods line. A product missing from the catalogue gives an empty unit,
// and the line is still printed.
QString unitateVanzare(Legatura &l, const QString &cod, bool tacut = false)
{
    return t(unRand(l, QStringLiteral("SELECT [Unitate De Vanzare] FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod}, tacut), 0);
}

// Fields 1-16 of the header: who issues (the company to a client, the supplier to the company)
// and who receives, from the company row, the partner row and the editor's name and fiscal code.
QVariantList partiDocument(Legatura &l, const shell::DocumentTiparit &d, bool client, const QString &tip, bool tacut)
{
    // Authorisations are read only when the company sells to a client. On a supplier's document
    // both authorisation fields stay empty.
    const QVariantList soc = randSocietate(l, client ? coloanaAutorizatie(tip, false) : QString(), tacut);
    const QVariantList part = randPartener(l, client, d.tert, client ? coloanaAutorizatie(tip, true) : QString(), tacut);
    const QString &nume = d.numeTert, &cf = d.codFiscal;
    // Eight fields for the issuer, then eight for the receiver, and the two halves are ordered
    // differently. The issuer goes name, address, county, fiscal code, registration, bank,
    // account, authorisation; the receiver goes name, registration, fiscal code, address, county,
    // account, bank, authorisation. The partner's fiscal code therefore lands at index 10 here and
    // at index 3 in the supplier case, the two places PrinteazaFacturaValuta overwrites.
    if (client)
        return {t(soc, 1), t(soc, 2), t(soc, 0), t(soc, 3), t(soc, 4), t(soc, 5), t(soc, 6), t(soc, 7),
                nume, t(part, 0), cf, t(part, 1), t(part, 2), t(part, 3), t(part, 4), t(part, 5)};
    return {nume, t(part, 1), t(part, 2), cf, t(part, 0), t(part, 4), t(part, 3), QString(),
            t(soc, 1), t(soc, 4), t(soc, 3), t(soc, 2), t(soc, 0), t(soc, 6), t(soc, 5), QString()};
}

// A product counts as packaging when the account of its product type is one of the accounts tied
// to the document's series in conturiambalaje. A missing series, product or account gives false.
// There is no quiet mode, so a failing statement raises an Eroare that the caller has to handle.
bool esteAmbalaj(Legatura &l, const QString &document, const QString &cod)
{
    const SerieNumar sn = separaSerie(document);
    const QVariantList r = unRand(
        l, QStringLiteral("SELECT coalesce(a.cont, '') FROM SeriiDocumente s"
                          " INNER JOIN conturiambalaje a ON a.idseriid = s.IdSerie"
                          " INNER JOIN CoduriProdus p ON p.[Cod Produs] = ?"
                          " INNER JOIN TipuriProduse tp ON tp.[Tip Produs] = p.[Tip Produs] AND tp.Cont = a.cont"
                          " WHERE s.FirstDoc <= ? AND s.LastDoc >= ? AND trim(s.Serie) = ?"),
        {cod, sn.numar, sn.numar, sn.serie});
    return !t(r, 0).isEmpty();
}

// The fiscal receipt of the editor's invoice: the file whole, then the cash-register program.
// Returns the message to show ("" when all went well or no program was started).
QString PrinteazaBon(const shell::DocumentTiparit &d)
{
    Legatura &l = aMdiAlba::instance().Legatura();
    const QString document = ModulSubrutine::Context().DocumentCurent;
    QString mesaj;
    // The callback lets liniiBon look up a product's Ad through this connection without knowing
    // the database. The result can be empty, which is why it is tested before being dereferenced
    // below.
    const auto linii = liniiBon(
        liniiPentruBon(d.linii.get()),
        [&l](const QString &cod) { return t(unRand(l, QStringLiteral("SELECT Ad FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod}), 0); },
        &mesaj);
    // The order matters: the file is written only from valid lines, and the cash-register program
    // is reached only after scrieBon reports success. Either failure returns the message left in
    // mesaj.
    if (!linii || !scrieBon(Setari::FisierBon(), *linii, &mesaj))
        return mesaj;
    const SerieNumar sn = separaSerie(document);
    // The program belongs to the cash desk, and the desk is found through the series whose range
    // holds the document number. When no row matches, the receipt file stays written and no
    // program is started.
    const QVariantList program = unRand(l, QStringLiteral("SELECT c.CaleProgram, c.NumeProgram FROM Casierii c"
                                                          " INNER JOIN SeriiDocumente s ON c.[Cod Casierie] = s.Casierie"
                                                          " WHERE s.FirstDoc <= ? AND s.LastDoc >= ? AND trim(s.Serie) = ?"),
                                        {sn.numar, sn.numar, sn.serie});
    if (!program.isEmpty())
        pornesteProgramCasa(t(program, 0), t(program, 1), Setari::ProgrameCasaPermise());
    return {};
}

// Gathers the header, the lines and the page layout into recordsets and hands them to the report,
// with tipareste as its first argument. An Eroare raised inside the try block ends the print and
// is turned into one message at the end.
void PrinteazaFacturaEditor(bool tipareste)
{
    const EditorDeschis ed = editorDeschis(shell::numeecrane::Facturi);
    if (!ed)
        return;
    const shell::DocumentTiparit d = ed.editor->documentTiparit();
    QString mesaj;
    {
    // The extra pair of braces limits the life of this guard: it is destroyed before the message
    // box below opens. Moving the message inside would show it while the guard still holds the
    // form.
    GardaTiparire garda(ed.forma, ed.editor->cadruAsteptare());
    try {
        Legatura &l = aMdiAlba::instance().Legatura();
        const int ec = ModulSubrutine::Context().EcCurent;
        const QString &txtDocument = d.document;
        const bool client = esteFacturaClient(ec);
        const bool furnizor = esteFacturaFurnizor(ec);
        // A client's document is used as it stands in the editor, while a supplier's is built from
        // two fields: series "AB" and number "12" give "AB 12".
        const QString document = client ? txtDocument : d.serie + QStringLiteral(" ") + txtDocument;
        RandSerie serie;
        if (client) {
            serie = citesteSeria(l, txtDocument, false);
            // A series tied to a cash desk replaces the invoice by a receipt, so this must be
            // decided before any recordset is filled.
            if (serie.casierie != 0) {
                mesaj = PrinteazaBon(d);
                // Error number 0 is used as a jump out of the block, past the report call. The
                // handler ignores number 0, so mesaj keeps what PrinteazaBon returned, and an
                // empty one shows nothing.
                throw Eroare(0, QString());
            }
        }
        const QString tip = serie.tipFactura.isEmpty() ? QStringLiteral("Normal") : serie.tipFactura;
        const bool ambalaje = tip == QLatin1String("Cu ambalaje") && esteDocumentClient(ec);
        Set antet = antetFactura(), linii = liniiFactura();
        if (client || furnizor) {
            QVariantList rand = partiDocument(l, d, client, tip, false);
            // Marks return documents of both kinds for the header field. The separate returClient
            // further down covers the client codes alone, because the report takes that one as its
            // own argument.
            const bool retur = client ? intre(ec, {{10, 10}, {12, 12}, {73, 73}, {76, 76}})
                                      : intre(ec, {{60, 60}, {62, 62}, {83, 83}, {86, 86}});
            // These 13 values follow the 16 from partiDocument, giving a header row of 29. They
            // are matched by position to the recordset from antetFactura, so a new field must be
            // added in the same place there and in PrinteazaFacturaValuta.
            rand << document << d.dataDocument << delegatFactura(d.eticheteTransport) << d.dinAviz << d.dataPlata
                 << sumaIntreaga(d.tva) << QStringLiteral("ROL") << sumaIntreaga(d.net) << sumaIntreaga(accizeLinii(d))
                 << sumaIntreaga(d.total) << (retur ? 1 : 0)
                 << ModulSubrutine::Sesiune().NumeUtilizator << QString();
            adaugaRand(*antet, rand);
            const auto &colectie = d.linii;
            const int n = colectie ? colectie->NumarElemente() : 0;
            for (int i = 1; i <= n; ++i) {
                const auto *e = colectie->Element(i);
                const bool text = !e->Text().isEmpty();
                // T is a text line, A is packaging and P is any other product. The conditions are
                // ordered so that the packaging query runs only for goods lines of a client
                // invoice in a "Cu ambalaje" series.
                const QString tipProdus = text ? QStringLiteral("T")
                                          : client && tip == QLatin1String("Cu ambalaje") && esteAmbalaj(l, txtDocument, e->CodProdus())
                                              ? QStringLiteral("A")
                                              : QStringLiteral("P");
                // Valoare() includes the excise, so it is taken out before VAT is computed. For a
                // value of 120, a quantity of 10, an excise of 2 and a rate of 20, VAT is (120 -
                // 20) * 20 / 100 = 20. Discount() is a percentage taken off the unit price.
                adaugaRand(*linii, {e->Crt(), tipProdus, e->CodProdus(), e->DenumireProdus(),
                                    text ? QString() : unitateVanzare(l, e->CodProdus()), e->Cantitate(),
                                    sumaIntreaga(e->Pret() * (1 - e->Discount() / 100)), sumaIntreaga(e->Valoare()),
                                    sumaIntreaga((e->Valoare() - e->Cantitate() * e->Accize()) * e->Tva() / 100), e->Text(),
                                    sumaIntreaga(e->Accize() * e->Cantitate()), document});
            }
        }
        // The client's series row was already read above and is reused. A supplier's is looked up
        // only now, by the number without d.serie in front, and serves for the layout alone.
        const RandSerie asezare = client ? serie : citesteSeria(l, txtDocument, false);
        // Without a series row the invoice falls back to 31 lines a page, one copy and A4. With a
        // row, anything other than exactly "A4" counts as not A4.
        const int liniiPePagina = asezare.gasit ? asezare.liniiPePagina : 31;
        const int copii = asezare.gasit ? qMax(1, asezare.copii) : 1;
        const bool a4 = !asezare.gasit || asezare.tipHartie == QLatin1String("A4");
        adaugaUmplutura(*linii, liniiPePagina, client ? txtDocument : document, 12);

        Set chitanta = chitantaGoala();
        // Other series keep the recordset from chitantaGoala, so the report gets a recordset in
        // this argument either way.
        if (esteDocumentClient(ec) && tip == QLatin1String("Cu chitante")) {
            // The seven values follow the order of the placeholders: four in the select list, then
            // the keys of the cash desk, the client and the company. The three tables are not
            // joined to each other, each is narrowed by its own key, so if one of them has no
            // match the whole result is empty.
            chitanta = l.Execute(QStringLiteral("SELECT ? AS NrChitanta, ? AS Suma, ? AS Banca, c.Casier,"
                                                " m.[Adresa Facturare] || ' ' || coalesce(m.Oras, '') AS AdresaClient,"
                                                " s.Adresa || ' ' || coalesce(s.Orasul, '') AS Adresa, ? AS Document"
                                                " FROM Casierii c, Magazine m, AdmTessel.Societati s"
                                                " WHERE c.[Cod Casierie] = ? AND m.Magazin = ? AND s.ID = ?"),
                                 QVariantList{d.numarChitanta, platform::os::cstrVB(d.valoareChitanta), d.casierie, txtDocument,
                                              d.idCasierie, d.tert, QVariant(ModulSubrutine::Sesiune().IdSocietate)});
        }
        const bool returClient = intre(ec, {{10, 10}, {12, 12}, {73, 73}, {76, 76}});
        // The report reads these by position, so the order is part of the call's contract.
        // PrinteazaFacturaValuta passes the first seven in the same order and leaves out the
        // receipt data and the packaging flag.
        QVariantList args{tipareste, QVariant::fromValue(antet), QVariant::fromValue(linii), returClient, a4, copii,
                          platform::os::programFolder(), QVariant::fromValue(chitanta), ambalaje};
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportDocumentFiscal"),
                                                                   QStringLiteral("AvizView"), args);
    } catch (const Eroare &e) {
        // Number 0 is the receipt branch's way out and must not overwrite its message. For a real
        // error without a description the number is shown instead, for example "Eroare 94".
        if (e.Numar != 0)
            mesaj = e.Descriere.isEmpty() ? QStringLiteral("Eroare %1").arg(e.Numar) : e.Descriere;
    }
    }
    // Shown once the screen is given back; the invoice (or its receipt) did not go out.
    if (!mesaj.isEmpty())
        ModulSubrutine::objMesaj().Arata(mesaj, 16, 0, QStringLiteral("Eroare"), 0, 0);
}

// The currency editor's invoice: amounts in lei (converted at the document's rate) or in the
// currency, as the user chose; every failing statement is passed over.
void PrinteazaFacturaValuta(bool tipareste, bool inValuta)
{
    const EditorDeschis ed = editorDeschis(shell::numeecrane::FurnizoriEFacturi);
    if (!ed)
        return;
    const shell::DocumentTiparit d = ed.editor->documentTiparit();
    GardaTiparire garda(ed.forma, ed.editor->cadruAsteptare());
    ed.forma->setEnabled(false);
    const int ec = ModulSubrutine::Context().EcCurent;
    const bool client = ec == 13 || (ec >= 77 && ec <= 79);
    const bool furnizor = ec == 63 || (ec >= 87 && ec <= 89);
    // Both codes are client ones. For them VAT and excise are forced to 0 in the header and on
    // each line, whatever the document holds.
    const bool faraTva = ec == 13 || ec == 79;
    Legatura &l = aMdiAlba::instance().Legatura();
    const QString &document = d.document;
    const QString cod = d.moneda.trimmed();
    const double curs = d.curs;
    // Net, prices and excise are held in the document's currency, so they are multiplied by the
    // rate to get lei and left alone otherwise.
    const double factor = inValuta ? 1.0 : curs;
    auto at = [&](double v) { return sumaFactura(v, inValuta, cod); };
    Set antet = antetFactura(), linii = liniiFactura();
    const RandSerie serie = citesteSeria(l, document, true);
    if (client || furnizor) {
        const QString tip = client && !serie.tipFactura.isEmpty() ? serie.tipFactura : QStringLiteral("Normal");
        QVariantList rand = partiDocument(l, d, client, tip, true);
        // The partner's fiscal code is not on this editor's screen: one blank, as the invoice had it.
        rand[client ? 10 : 3] = QStringLiteral(" ");
        // Unlike the net, the document's VAT is already in lei, so it is divided only when
        // printing in currency. At rate 4 with net 100 and VAT 76, lei gives 400 + 76 = 476 and
        // currency gives 100 + 19 = 119. A rate of 0 skips the division.
        const double tva = faraTva ? 0.0 : (inValuta && curs != 0 ? d.tva / curs : d.tva);
        const double net = d.net * factor;
        rand << document << d.dataDocument << delegatAviz(d.caseteTransport) << QString() << d.dataPlata << at(tva)
             << (inValuta ? cod : QStringLiteral("ROL")) << at(net)
             << at(faraTva ? 0.0 : accizeLinii(d) * factor) << at(net + tva) << ((ec == 78 || ec == 88) ? 1 : 0)
             << ModulSubrutine::Sesiune().NumeUtilizator << cursValutar(cod, curs);
        adaugaRand(*antet, rand);
        const auto &colectie = d.linii;
        const int n = colectie ? colectie->NumarElemente() : 0;
        for (int i = 1; i <= n; ++i) {
            const auto *e = colectie->Element(i);
            const bool text = !e->Text().isEmpty();
            bool ambalaj = false;
            // esteAmbalaj raises its errors, so they are caught here for each line. After a
            // failure the line is printed as an ordinary product, P.
            if (!text && client && tip == QLatin1String("Cu ambalaje")) {
                try {
                    ambalaj = esteAmbalaj(l, document, e->CodProdus());
                } catch (const Eroare &) {
                }
            }
            const double accize = faraTva ? 0.0 : e->Cantitate() * e->Accize() * factor;
            // On a client invoice only the part before the first space is kept, so a text such as
            // "12.50 EUR" would become "12.50". Supplier invoices keep the whole text.
            const QString textAccize = client ? at(accize).section(QLatin1Char(' '), 0, 0) : at(accize);
            // Uses the same twelve positions as the lines of PrinteazaFacturaEditor. Line VAT
            // starts from currency values and so takes the factor, unlike the header's VAT: a
            // value of 100 without excise at 19 percent and rate 4 gives 76 lei.
            adaugaRand(*linii, {e->Crt(), text ? QStringLiteral("T") : ambalaj ? QStringLiteral("A") : QStringLiteral("P"),
                                e->CodProdus(), e->DenumireProdus(), text ? QString() : unitateVanzare(l, e->CodProdus(), true),
                                e->Cantitate(), at((1 - e->Discount() / 100) * e->Pret() * factor), at(e->Valoare() * factor),
                                at(faraTva ? 0.0 : (e->Valoare() - e->Accize() * e->Cantitate()) * e->Tva() / 100 * factor),
                                e->Text(), textAccize, document});
        }
    }
    adaugaUmplutura(*linii, serie.gasit ? serie.liniiPePagina : 31, document, 12);
    QVariantList args{tipareste, QVariant::fromValue(antet), QVariant::fromValue(linii), ec == 78 || ec == 88,
                      !serie.gasit || serie.tipHartie == QLatin1String("A4"), serie.gasit ? qMax(1, serie.copii) : 1,
                      platform::os::programFolder()};
    try {
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportDocumentFiscal"),
                                                                   QStringLiteral("AvizView"), args);
    } catch (const Eroare &) {
        // Nothing is shown, as for every failing step of this print.
    }
}

void PrinteazaAvizEditor(bool tipareste)
{
    const EditorDeschis ed = editorDeschis(shell::numeecrane::Facturi);
    if (!ed)
        return;
    // Any answer other than 7 prints prices and values as 0. The question is asked before the
    // document is read and before the guard takes hold of the form.
    const bool faraPreturi = ModulSubrutine::objMesaj().Arata(QStringLiteral("Preturi 0 la tiparire ? "), 32, 4,
                                                              QStringLiteral("Tiparire"), 3500, 3500) != 7;
    const shell::DocumentTiparit d = ed.editor->documentTiparit();
    const auto &colectie = d.linii;
    Set antet = antetAviz(), linii = liniiAviz();
    GardaTiparire garda(ed.forma, ed.editor->cadruAsteptare());
    const int ec = ModulSubrutine::Context().EcCurent;
    // Client and supplier notes have their own code ranges, and with any other code the print ends
    // here without a message.
    const bool client = intre(ec, {{5, 8}, {70, 71}});
    if (!client && !intre(ec, {{55, 58}, {80, 81}}))
        return;
    // Every statement here is passed over when it fails: what depends on it stays empty.
    Legatura &l = aMdiAlba::instance().Legatura();
    const QString &txtDocument = d.document;
    const QString document = client ? txtDocument : d.serie + QStringLiteral(" ") + txtDocument;
    const RandSerie serie = client ? citesteSeria(l, txtDocument, true) : RandSerie{};
    const QString tip = serie.tipFactura.isEmpty() ? QStringLiteral("Normal") : serie.tipFactura;
    // The 16 party fields plus the three added below make the 19 positions of the note's header,
    // the same number antetAvizSql builds for stored stock documents.
    QVariantList rand = partiDocument(l, d, client, tip, true);
    rand << document << d.dataDocument << delegatAviz(client ? d.caseteTransport : d.eticheteTransport);
    adaugaRand(*antet, rand);
    const int n = colectie ? colectie->NumarElemente() : 0;
    for (int i = 1; i <= n; ++i) {
        const auto *e = colectie->Element(i);
        const bool text = !e->Text().isEmpty();
        adaugaRand(*linii, {e->Crt(), e->DenumireProdus(), text ? QString() : unitateVanzare(l, e->CodProdus(), true),
                            e->Cantitate(), faraPreturi ? QStringLiteral("0") : sumaIntreaga(e->Pret() * (1 - e->Discount() / 100)),
                            faraPreturi ? QStringLiteral("0") : sumaIntreaga(e->Valoare()), e->Text(), document});
    }
    // A client note whose series row is missing is not printed.
    if (client && !serie.gasit)
        return;
    // Only a client note in a series whose paper is not "A4" gets paper code 8; the others get 39.
    // The copy count also comes from the series for clients and is 1 for suppliers. With prices
    // hidden the total is sent as 0 too, in keeping with the lines.
    QVariantList args{tipareste, QVariant::fromValue(antet), QVariant::fromValue(linii), ec,
                      client && serie.tipHartie != QLatin1String("A4") ? 8 : 39, client ? serie.copii : 1,
                      platform::os::programFolder(), QString(),
                      // The lines' values travel rounded; the total is the note's own.
                      faraPreturi ? 0.0 : (colectie ? colectie->TotalNet() : 0.0)};
    try {
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportInsotire"), QStringLiteral("AvizView"), args);
    } catch (const Eroare &) {
        // Passed over as every failing step of this print.
    }
}

}  // namespace printing
