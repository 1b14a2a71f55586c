// Demo rows of the treasury: exchange rates of two currencies, open invoices in euro of both
// sides, and documents in every mode of the treasury window (a payment and a receipt with
// their allocations, a validated payment in lei, forecasts, an instalment forecast, balance
// corrections and other payments and receipts), so each list shows rows on "Ok" and a new
// payment or receipt finds invoices still open.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void treasury(const QSqlDatabase &db, int an)
{
    const auto zi = [an](int luna, int ziua) {
        return QStringLiteral("%1-%2-%3").arg(an).arg(luna, 2, 10, QLatin1Char('0')).arg(ziua, 2, 10, QLatin1Char('0'));
    };

    executa(db, QStringLiteral("INSERT INTO [Curs Valutar] (Data, Sursa, EUR, USD) VALUES"
                               " (?, 'BNR', 4.95, 4.55), (?, 'BNR', 4.97, 4.56), (?, 'BNR', 4.98, 4.52)"
                               " ON CONFLICT DO NOTHING"),
            {zi(1, 2), zi(2, 1), zi(3, 1)});

    // Invoices in euro (amounts in lei at the invoice's rate): 200 EUR from a supplier, 100 EUR
    // to a client, numbered in its series (the series, a blank, the number; the series row 23
    // is the prints' demo's). Each stored as the editor saves it: the transfer state a new
    // document gets ('N' with a typed number, 'F' from a series), the series it was numbered
    // in, the partner's credit, the payment and VAT dates and the empty transport pieces.
    executa(db,
            QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent,"
                           " Furnizor, [Denumire Furnizor], [Denumire Agent], [Debit Maxim], [Valoare Neta],"
                           " [Valoare Taxe], [Valoare TVA], DateFactura, DinData, NrEx, [Tip Valuta], [Curs Valutar],"
                           " Validat, Transferat, IdSerie) VALUES"
                           " ('FE-1', 87, 1, ?, ?, 1, 'F100', 'Lacta SA', 'Ionescu Andrei', 0, 990, 0, 0, ':::::::::', ?, 0,"
                           "  'EUR', 4.95, 0, 'N', NULL),"
                           " ('FEC 1', 77, 1, ?, ?, 1, 'C100', 'Magazinul Central SRL', 'Ionescu Andrei', 10000, 497, 0, 0,"
                           "  '::::::', ?, 0, 'EUR', 4.97, 0, 'F', 23)"),
            {zi(1, 8), zi(2, 7), zi(1, 8), zi(2, 2), zi(3, 4), zi(2, 2)});
    // Their lines, in lei as the headers are: the supplier's goods, not yet taken into stock
    // (the invoice opens, and its receipt note can still be made), and the client's service.
    executa(db, QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea,"
                               " Pret, Discount, TVA, [Codul Marfurilor], ValoareTaxe) VALUES"
                               " ('FE-1', 1, 'P1', 'Lapte 1L', 200, 4.95, 0, 0, '04011010', 0),"
                               " ('FEC 1', 1, 'S1', 'Transport', 1, 497, 0, 0, '', 0)"));

    // Payments (header columns by position, as the treasury writes them).
    const QString plata = QStringLiteral(
        "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Agent, DenumireAgent, Valoare, Banca, DenumireBanca,"
        " Validat, DenumireTert, Tert, TipValuta, CursValutar, DataPreviziune, Contat, ValIni, ValutaIni)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ROL', 1, ?, 0, ?, 'ROL')");
    executa(db, plata, {QStringLiteral("PLATA 01201"), QStringLiteral("CH 101"), zi(1, 20), 101, 1,
                        QStringLiteral("Ionescu Andrei"), 300, 1, QStringLiteral("Casieria centrala"), 0,
                        QStringLiteral("Lacta SA"), QStringLiteral("F100"), zi(1, 20), 300});
    executa(db, plata, {QStringLiteral("PLATA 01251"), QStringLiteral("OP 7"), zi(1, 25), 102, 2,
                        QStringLiteral("Marin Elena"), 100, 1, QStringLiteral("Banca Demo"), 1,
                        QStringLiteral("Panif SRL"), QStringLiteral("F200"), zi(1, 25), 100});
    executa(db, plata, {QStringLiteral("PLATA 02101"), QStringLiteral("OP 9"), zi(2, 10), 107, 1,
                        QStringLiteral("Ionescu Andrei"), 100, 1, QStringLiteral("Banca Demo"), 0,
                        QStringLiteral("Lacta SA"), QStringLiteral("F100"), zi(2, 10), 100});
    executa(db, plata, {QStringLiteral("PLATA 03011"), QStringLiteral("RATA 1"), zi(3, 1), 121, 2,
                        QStringLiteral("Marin Elena"), 50, 1, QStringLiteral("Banca Demo"), 0,
                        QStringLiteral("Panif SRL"), QStringLiteral("F200"), zi(3, 1), 50});
    const QString alocarePlata = QStringLiteral(
        "INSERT INTO PlatiDefalcate (Furnizor, NrDocumentPlata, DataP, EcP, ValIniP, CursP, NrDocumentPlatit, DataF, EcF,"
        " ValIniF, CursF, Suma, TipV) VALUES (?, ?, ?, ?, ?, 1, ?, ?, 59, ?, 1, ?, 'ROL')");
    executa(db, alocarePlata, {QStringLiteral("F100"), QStringLiteral("PLATA 01201"), zi(1, 20), 101, 300,
                               QStringLiteral("F-100"), zi(1, 5), 545, 300});
    executa(db, alocarePlata, {QStringLiteral("F200"), QStringLiteral("PLATA 01251"), zi(1, 25), 102, 100,
                               QStringLiteral("F-101"), zi(2, 7), 272.5, 100});
    executa(db, alocarePlata, {QStringLiteral("F100"), QStringLiteral("PLATA 02101"), zi(2, 10), 107, 100,
                               QStringLiteral("S-1"), zi(1, 5), 47.6, 47.6});

    // Receipts: one allocated to a client invoice, one forecast.
    const QString incasare = QStringLiteral(
        "INSERT INTO CapIncasari (Document, DocumentTert, DataDoc, EC, Agent, DenumireAgent, Valoare, Banca, DenumireBanca,"
        " Validat, DenumireTert, Tert, TipValuta, CursValutar, DataPreviziune, Contat, ValIni, ValutaIni)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 'ROL', 1, ?, 0, ?, 'ROL')");
    executa(db, incasare, {QStringLiteral("INCASARE 02101"), QStringLiteral("CH 55"), zi(2, 10), 111, 1,
                           QStringLiteral("Ionescu Andrei"), 200, 1, QStringLiteral("Casieria centrala"),
                           QStringLiteral("Magazinul Central SRL"), QStringLiteral("C100"), zi(2, 10), 200});
    executa(db, incasare, {QStringLiteral("INCASARE 02151"), QStringLiteral("OP 12"), zi(2, 15), 117, 2,
                           QStringLiteral("Marin Elena"), 69.76, 1, QStringLiteral("Banca Demo"),
                           QStringLiteral("Alimentara Nord SRL"), QStringLiteral("C200"), zi(2, 15), 69.76});
    executa(db,
            QStringLiteral("INSERT INTO IncasariDefalcate (Magazin, NrDocumentIncasare, DataI, EcI, ValIniI, CursI,"
                           " NrDocumentIncasat, DataF, EcF, ValIniF, CursF, Suma, TipV)"
                           " VALUES ('C100', 'INCASARE 02101', ?, 111, 200, 1, 'FC 2', ?, 9, 354.25, 1, 200, 'ROL')"),
            {zi(2, 10), zi(2, 3)});

    // Balance corrections of both sides, and other payments and receipts.
    executa(db,
            QStringLiteral("INSERT INTO LiniiCorectii (Document, Data, EC, [Cod Tert], DenumireTert, [Tip Valuta],"
                           " [Curs Valutar], Valoare, Validat) VALUES"
                           " ('COR 1', ?, 202, 'F100', 'Lacta SA', 'ROL', 1, 12.5, 0),"
                           " ('COR 2', ?, 200, 'C200', 'Alimentara Nord SRL', 'ROL', 1, 8, 0)"),
            {zi(2, 12), zi(2, 14)});
    executa(db,
            QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, Banca, DenumireBanca, Tert, Valoare,"
                           " DinCAreTVA, TipValuta, CursValutar, ContOp, Validat) VALUES"
                           " ('API 1', 'BF 31', ?, 101, 1, 'Casieria centrala', 'Posta Romana', 38, 6.07, 'ROL', 1, '626', 0),"
                           " ('API 2', 'CH 9', ?, 111, 1, 'Casieria centrala', 'Chirias Ion', 500, 0, 'ROL', 1, '706', 0)"),
            {zi(2, 5), zi(2, 6)});
}

}  // namespace server::demo
