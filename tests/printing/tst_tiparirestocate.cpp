// The browser's previews of stored documents on a fixture server, through the recording sink:
// a deleted invoice's message, an invoice made from two delivery notes, currency amounts in
// either mode, filler rows, a goods receipt note's mark-up and line count, an other receipt's
// voucher by side, a transfer's delivery-note layout, a production order without its order.
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "printing/tiparire.h"
#include "shell/tiparire.h"
#include "tests/tradedocs/tradedocstestsupport.h"

#include <QtTest>

using namespace tradedocstest;
using platform::reports::RecordingReportFactory;

// Previews documents already stored in the database and checks what would have reached the report
// component. A test makes the recording sink, calls shell::Tipareste with a procedure, a document
// key and its class number, then reads the recorded call: component class, plain arguments by
// position, and record sets by argument, row and field position. Since nothing passes the sink
// along, it has to exist before the call. The documents come mostly from initTestCase; the later
// tests add their own rows first. Questions the preview asks are answered by a script laid down
// beforehand.
class TestTiparireStocate : public QObject {
    Q_OBJECT

private:
    // One fixture serves the whole class. init and cleanup use it around each test, so it has to
    // live from initTestCase to cleanupTestCase.
    std::unique_ptr<Mediu> m;

    // The stock-taking and production-note columns their own screens add (their schema comes
    // with those screens); added here when missing, so the prints read them as they will be.
    void coloaneNoi()
    {
        // Each column has a statement of its own, so one that is already there doesn't keep the
        // others from being added.
        for (const char *sql : {"ALTER TABLE CapInventar ADD COLUMN [Comisie Inventariere] TEXT",
                                "ALTER TABLE CapInventar ADD COLUMN Contabilitate TEXT",
                                "ALTER TABLE LiniiInv ADD COLUMN [Denumire Produs] TEXT",
                                "ALTER TABLE LiniiInv ADD COLUMN [Stoc Scriptic] REAL",
                                "ALTER TABLE LiniiInv ADD COLUMN Pret REAL",
                                "ALTER TABLE pNpL ADD COLUMN Denumire TEXT", "ALTER TABLE pNpL ADD COLUMN Pret REAL",
                                "ALTER TABLE pNpL ADD COLUMN Scriptic REAL",
                                "ALTER TABLE pNpL ADD COLUMN PretScriptic REAL"}) {
            // An error here is taken to mean that the column exists, which lets stockTaking,
            // productionNote and linesInTheirOrder each call this method, in any order or alone. A
            // real lack of a column shows up later, when their INSERT names it.
            try {
                m->executa(QString::fromLatin1(sql));
            } catch (const platform::Eroare &) {
                // Already there.
            }
        }
    }


private Q_SLOTS:
    void initTestCase()
    {
        m = std::make_unique<Mediu>();
        // shell::Tipareste is handed only an id, so the printing procedures have to be registered
        // before the first test calls it.
        printing::inregistreazaTiparirile();
        for (const char *sql : {
                 "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Client,"
                 " [Valoare Neta], [Valoare TVA], Accize, DateFactura) VALUES"
                 " ('FC 8', 9, 1, '2009-03-10', '2009-04-10', 'C1', 100, 19, 0, 'Ion:AB:1:::')",
                 "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount,"
                 " TVA, Accize) VALUES ('FC 8', 1, 'P1', 'Lapte', 10, 10, 0, 19, 0)",
                 "INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES ('FC 8', 2, 'Livrare la sediu')",
                 "INSERT INTO RelatedF (DocP, DocT) VALUES ('AV 1', 'FC 8'), ('AV 2', 'FC 8')",
                 "INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                 " [Valoare Taxe], [Valoare TVA], [Tip Valuta], [Curs Valutar]) VALUES"
                 " ('FE 1', 77, 1, '2009-03-11', 'C1', 1000, 0, 190, 'EUR', 3)",
                 "INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                 " [Valoare Taxe], [Valoare TVA], [Tip Valuta], [Curs Valutar]) VALUES"
                 " ('FE 2', 13, 1, '2009-03-12', 'C1', 300, 6, 0, 'EUR', 3)",
                 "INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount,"
                 " TVA, ValoareTaxe) VALUES ('FE 2', 1, 'P1', 'Lapte', 10, 30, 0, 19, 0.6)",
                 "INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES ('FE 2', 2, 'Export')",
                 "INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, [Data Documentului], Depozit,"
                 " Furnizor, [Denumire Furnizor], [Data Intrare Gestiune]) VALUES"
                 " ('FE', 'IMP 5', '17', '2009-03-01', 1, 'F1', 'Beta SA', '2009-03-02')",
                 "INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs], [Pret Achizitie],"
                 " Cantitatea, PretV, TVA) VALUES ('IMP 5', 1, 'P1', 'Lapte', 0, 1, 5, 19),"
                 " ('IMP 5', 2, 'P2', 'Paine', 10, 2, 12.5, 19), ('IMP 5', 3, 'NU', 'Lipsa', 1, 1, 1, 19)",
                 "INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec) VALUES"
                 " (1, 'Donatie', 'Bon Consum', '7588', 2), (2, 'Transfer', 'AVIZ', '', 4)",
                 "INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, TipHartie, TipFactura)"
                 " VALUES (20, 'Export', 'FE', 'F', 1, 10, 'A4', 'Normal')",
                 "UPDATE TipuriProduse SET Cont = '371' WHERE [Tip Produs] = 'PF'",
                 "INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Descriere Depozit], [Tip Bon Consum], Primitor, Ec)"
                 " VALUES ('BC 1', '2009-03-05', 1, 'Central', 1, 'Tert Gama', 2)",
                 "INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt) VALUES"
                 " ('BC 1', 'P1', 'Lapte', 4, 2.5, 1)",
                 "INSERT INTO CapTransF (IdTransfer, Data, Depozit, [Descriere Depozit], TipTransfer, CatreDepozit,"
                 " DesDepozitPrimit) VALUES ('TR 1', '2009-03-06', 1, 'Central', 2, 2, 'Magazin')",
                 "INSERT INTO LiniiTransfer (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt) VALUES"
                 " ('TR 1', 'P2', 'Paine', 3, 2, 1)",
                 "INSERT INTO LpVal (Valuta, Curs) VALUES ('EUR', 4.5) ON CONFLICT DO NOTHING",
                 "INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Denumire, Valuta) VALUES"
                 " ('CF 3', 160, '2009-03-07', 1, 'F1', 'Beta SA', 'EUR')",
                 "INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES ('CF 3', 1, 'P1', 'Lapte', 2, 5)",
                 "INSERT INTO pC (Id, DataDoc, DataLimita, Cod, Denumire, Cantitate, Intocmit, IdSup) VALUES"
                 " ('7', '2009-03-01', '2009-03-09', 'P1', 'Lapte', 20, 'Ana', 'NICIUNA')",
             })
            m->executa(QString::fromLatin1(sql));
    }
    void init() { m->inainte(); }
    void cleanup() { m->dupa(); }
    void cleanupTestCase() { m.reset(); }

    void deletedInvoice()
    {
        RecordingReportFactory sink;
        // No row has the key FC 99, so the preview must end with one message and no call to the
        // component.
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaFactura, {QStringLiteral("FC 99"), 9});
        QVERIFY(sink.apeluri.isEmpty());
        QCOMPARE(m->mesaj().calls().size(), 1);
        QCOMPARE(m->mesaj().calls().first().text, QStringLiteral("Acest document a fost sters!!"));
        QCOMPARE(m->mesaj().calls().first().icon, 16);
        QCOMPARE(m->mesaj().calls().first().title, QStringLiteral("Inregistrare Stearsa"));
        // The main window must be usable again on this early way out too, not just after a printed
        // report.
        QVERIFY(aMdiAlba::instance().Enabled());
    }

    // Made from two delivery notes: two header rows, one DocX each; the text line by CRT.
    void invoiceFromTwoNotes()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaFactura, {QStringLiteral("FC 8"), 9});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        // The header is joined with RelatedF, so it comes once for each delivery note, with the
        // note's number in field 19 and the rest repeated. A third note would give a third row.
        const auto &h = a.recordseturi.value(1).randuri;
        QCOMPARE(h.size(), 2);
        QCOMPARE(QStringList({h.at(0).value(19).toString(), h.at(1).value(19).toString()}),
                 QStringList({"AV 1", "AV 2"}));
        // FC 8 stores only the client code C1; the name is looked up through it.
        QCOMPARE(h.at(0).value(8).toString(), QStringLiteral("Alfa SRL"));
        // Stored as 2009-03-10, handed over as text with the day first.
        QCOMPARE(h.at(0).value(17).toString(), QStringLiteral("10/03/2009"));
        // Net 100 + VAT 19 + excise 0.
        QCOMPARE(h.at(0).value(25).toDouble(), 119.0);
        const auto &l = a.recordseturi.value(2).randuri;
        // Quantity 10 x price 10, with no discount.
        QCOMPARE(l.at(0).value(7).toDouble(), 100.0);
        // Products and texts are stored in two tables and merged by Crt: the product has 1 and the
        // text 2. "T" in field 1 marks the text line, whose words stand in field 9.
        QCOMPARE(l.at(1).value(1).toString(), QStringLiteral("T"));
        QCOMPARE(l.at(1).value(9).toString(), QStringLiteral("Livrare la sediu"));
        QCOMPARE(a.argumente.at(4).toBool(), true);   // series FC: A4
    }

    // A lei invoice's amounts reach the component as numbers, as the database computes them,
    // not as the texts of those numbers (a text "5.760000000000001" printed whole).
    void leiInvoiceAmountsAreNumbers()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaFactura, {QStringLiteral("FC 8"), 9});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        const QVariantList h = a.recordseturi.value(1).randuri.value(0);
        for (int i : {21, 23, 25})
            QCOMPARE(h.value(i).typeId(), int(QMetaType::Double));
        const QVariantList l = a.recordseturi.value(2).randuri.value(0);
        for (int i : {6, 7, 8, 10})
            QCOMPARE(l.value(i).typeId(), int(QMetaType::Double));
        // 19 % of the line's 100.
        QCOMPARE(l.value(8).toDouble(), 19.0);
    }

    void currencyInvoice_data()
    {
        QTest::addColumn<int>("raspuns");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("valuta");
        // Yes divides the stored lei by the invoice's own rate: 1000 / 3 = 333.33. No leaves the
        // 1000 as stored and names ROL as the currency.
        QTest::newRow("in the currency") << int(platform::components::CutieMesaj::Da) << "333.33 EUR" << "EUR";
        QTest::newRow("in lei") << int(platform::components::CutieMesaj::Nu) << "1000.00" << "ROL";
    }
    void currencyInvoice()
    {
        QFETCH(int, raspuns);
        QFETCH(QString, net);
        QFETCH(QString, valuta);
        RecordingReportFactory sink;
        // The question comes up inside Tipareste, so its answer must be waiting before the call.
        m->mesaj().script(raspuns, QStringLiteral("Preturi in valuta?"));
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaFactura, {QStringLiteral("FE 1"), 77});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        const QVariantList h = a.recordseturi.value(1).randuri.value(0);
        QCOMPARE(h.value(23).toString(), net);
        QCOMPARE(h.value(22).toString(), valuta);
        // The rate is printed whichever way the question was answered.
        QCOMPARE(h.value(28).toString(), QStringLiteral("1 EUR = 3 ROL"));
    }

    // An export invoice prints no VAT and no excise: "0", followed by the code in currency
    // mode; the total is the net value; a text line's amounts are a plain "0".
    void exportInvoiceWithoutVat_data()
    {
        QTest::addColumn<int>("raspuns");
        QTest::addColumn<QString>("zero");
        QTest::addColumn<QString>("net");
        // The stored net is 300 lei, at a rate of 3: 100.00 EUR on Yes, 300.00 on No. Zeros follow
        // the same choice, with or without the code.
        QTest::newRow("in the currency") << int(platform::components::CutieMesaj::Da) << "0 EUR" << "100.00 EUR";
        QTest::newRow("in lei") << int(platform::components::CutieMesaj::Nu) << "0" << "300.00";
    }
    void exportInvoiceWithoutVat()
    {
        QFETCH(int, raspuns);
        QFETCH(QString, zero);
        QFETCH(QString, net);
        RecordingReportFactory sink;
        m->mesaj().script(raspuns, QStringLiteral("Preturi in valuta?"));
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaFactura, {QStringLiteral("FE 2"), 13});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        const QVariantList h = a.recordseturi.value(1).randuri.value(0);
        // The stored header carries taxes of 6 and the line a VAT rate of 19, so these zeros come
        // from the kind of invoice and not from empty data.
        QCOMPARE(h.value(21).toString(), zero);
        QCOMPARE(h.value(24).toString(), zero);
        QCOMPARE(h.value(23).toString(), net);
        // The total repeats the net value: 300 and not 306, since the stored taxes are left out.
        QCOMPARE(h.value(25).toString(), net);
        const auto &l = a.recordseturi.value(2).randuri;
        // 10 x 30 = 300 lei, or 100.00 EUR at the rate of 3.
        QCOMPARE(l.at(0).value(7).toString(), net);
        // The line stores VAT 19 and taxes of 0.6, and still prints zeros in both places.
        QCOMPARE(l.at(0).value(8).toString(), zero);
        QCOMPARE(l.at(0).value(10).toString(), zero);
        QCOMPARE(l.at(1).value(1).toString(), QStringLiteral("T"));
        // Even in currency mode a text line's zeros carry no code, unlike those of a product line.
        for (int i : {6, 7, 8})
            QCOMPARE(l.at(1).value(i).toString(), QStringLiteral("0"));
    }

    // Mark-up 100 on a zero purchase price, 25 on 10 -> 12.5; the line count counts every line.
    void receiptNote()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaNIR, {QStringLiteral("IMP 5"), 64});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportReceptie"));
        const auto &r = a.recordseturi.value(1).randuri;
        // Three lines are stored, but the third has the product code NU, which is not in the
        // catalogue, and gets no row.
        QCOMPARE(r.size(), 2);
        // A mark-up on a purchase price of 0 would divide by zero; 100 is given in its place.
        QCOMPARE(r.at(0).value(19).toDouble(), 100.0);
        // Sold at 12.5 and bought at 10: 2.5 / 10 = 25 %.
        QCOMPARE(r.at(1).value(19).toDouble(), 25.0);
        // The count comes from the stored lines, so it is 3 although only two rows are printed.
        QCOMPARE(r.at(0).value(23).toInt(), 3);
        // The stored document type FE is turned into words.
        QCOMPARE(r.at(0).value(8).toString(), QStringLiteral("Factura Externa Nr."));
        // The key IdDocument and the number in Document are handed over apart, in fields 9 and 12;
        // swapping them would print "IMP 5" where "17" belongs.
        QCOMPARE(r.at(0).value(9).toString(), QStringLiteral("IMP 5"));
        QCOMPARE(r.at(0).value(12).toString(), QStringLiteral("17"));
    }

    // An other receipt: the third party gives, the depot receives; debit the product type's account.
    void otherReceiptVoucher()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaBonConsum, {QStringLiteral("BC 1"), 2});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportEliberareMateriale"));
        QCOMPARE(a.argumente.at(4).toInt(), 2);
        const QVariantList r = a.recordseturi.value(1).randuri.value(0);
        // The Primitor column holds the third party, yet on a receipt that name goes to the giving
        // side, field 6, and the depot to the receiving side, field 7.
        QCOMPARE(r.value(6).toString(), QStringLiteral("Tert Gama"));
        // The depot is written as its number, a comma and its name.
        QCOMPARE(r.value(7).toString(), QStringLiteral("1, Central"));
        // The two accounts come from different tables: 371 from the product type, set in
        // initTestCase, and 7588 from the voucher type with number 1.
        QCOMPARE(r.value(10).toString(), QStringLiteral("371"));
        QCOMPARE(r.value(11).toString(), QStringLiteral("7588"));
        QCOMPARE(r.value(2).toInt(), 5);
    }

    // A transfer in delivery-note layout names only the two depots; transport five colons.
    void transferDeliveryNote()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaTransferAviz, {QStringLiteral("TR 1"), 4});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportInsotire"));
        // The component gets 9 here, although the preview was called with 4.
        QCOMPARE(a.argumente.at(3).toInt(), 9);
        const QVariantList h = a.recordseturi.value(1).randuri.value(0);
        // The sending depot stands where an invoice has the issuer, and the receiving one where it
        // has the client. The first party's next field stays empty, because a depot is given by
        // name only.
        QCOMPARE(h.value(0).toString(), QStringLiteral("Central"));
        QCOMPARE(h.value(8).toString(), QStringLiteral("Magazin"));
        QCOMPARE(h.value(1).toString(), QString());
        QCOMPARE(h.value(18).toString(), QStringLiteral(":::::"));
        // Quantity 3 x price 2.
        QCOMPARE(a.recordseturi.value(2).randuri.value(0).value(5).toDouble(), 6.0);
    }

    // A supplier order: the supplier delivers; the eighth argument is the order's currency.
    void supplierOrder()
    {
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaComanda, {QStringLiteral("CF 3"), 160});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.argumente.size(), 8);
        QCOMPARE(a.argumente.at(7).toString(), QStringLiteral("EUR"));
        QCOMPARE(a.argumente.at(3).toInt(), 160);
        const QVariantList h = a.recordseturi.value(1).randuri.value(0);
        // On a supplier order the partner takes the issuer's place, field 0.
        QCOMPARE(h.value(0).toString(), QStringLiteral("Beta SA"));
        QCOMPARE(h.value(16).toString(), QStringLiteral("CF 3"));
        // Price 2 x quantity 5.
        QCOMPARE(a.recordseturi.value(2).randuri.value(0).value(5).toDouble(), 10.0);
    }

    // An order's text line (no product code, its text where the name stands) is previewed as the
    // order screen prints it: its text, no name, no unit; a goods line whose product left the
    // catalogue is still left out.
    void orderTextLines()
    {
        // The four lines cover the cases side by side: two goods lines in the catalogue, a text
        // line with an empty code, and a goods line with the unknown code NU. An empty code and an
        // unknown one must not be treated alike.
        m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Depozit, Tert, Denumire, Valuta) VALUES"
                                  " ('CC 4', 161, '2009-03-08', 1, 'C1', 'Alfa SRL', 'ROL')"));
        m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                                  " ('CC 4', 1, 'P1', 'Lapte', 2, 5), ('CC 4', 2, '', 'Livrare la sediu', 0, 0),"
                                  " ('CC 4', 3, 'NU', 'Lipsa', 1, 1), ('CC 4', 4, 'P2', 'Paine', 3, 1)"));
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaComanda, {QStringLiteral("CC 4"), 161});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &r = sink.apeluri.first().recordseturi.value(2).randuri;
        QCOMPARE(r.size(), 3);
        const struct {
            int crt;
            const char *denumire, *unitate, *text;
            double valoare;
        } asteptate[] = {{1, "Lapte", "", "", 10}, {2, "", "", "Livrare la sediu", 0}, {4, "Paine", "", "", 3}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.at(i).value(0).toInt(), asteptate[i].crt);
            QCOMPARE(r.at(i).value(1).toString(), QString::fromLatin1(asteptate[i].denumire));
            QCOMPARE(r.at(i).value(2).toString(), QString::fromLatin1(asteptate[i].unitate));
            QCOMPARE(r.at(i).value(5).toDouble(), asteptate[i].valoare);
            // The text was stored in the name column; it has to move to field 6 and leave the name
            // in field 1 empty.
            QCOMPARE(r.at(i).value(6).toString(), QString::fromLatin1(asteptate[i].text));
            QCOMPARE(r.at(i).value(7).toString(), QStringLiteral("CC 4"));
        }
    }

    // A difference of -3: surplus 0, shortage 3; +2: surplus 2; counted = book + difference.
    void stockTaking()
    {
        // The columns must be there first, since both INSERT statements below name them.
        coloaneNoi();
        m->executa(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit], Gestionar,"
                                  " [Comisie Inventariere], Contabilitate) VALUES"
                                  " ('INV 1', '2009-03-31', 1, 'Central', 'Ion', 'Comisia X', 'Maria')"));
        m->executa(QStringLiteral("INSERT INTO LiniiInv (Document, Crt, [Cod Produs], [Denumire Produs], [Stoc Scriptic],"
                                  " Diferente, Pret) VALUES ('INV 1', 1, 'P1', 'Lapte', 10, -3, 2), ('INV 1', 2, 'P2', 'Paine', 5, 2, 1)"));
        RecordingReportFactory sink;
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaInventar, {QStringLiteral("INV 1"), 1});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        QCOMPARE(a.clasa, QStringLiteral("RaportNumaratoare"));
        QCOMPARE(a.argumente.size(), 2);
        QCOMPARE(a.argumente.at(1).toString(), QStringLiteral("Plin"));
        // The record set is the first argument here, while the other previews in this class have
        // theirs from the second one on.
        const auto &r = a.recordseturi.value(0).randuri;
        QCOMPARE(r.size(), 2);
        // Book stock 10 and a difference of -3 give 7 counted.
        QCOMPARE(r.at(0).value(6).toDouble(), 7.0);
        // One signed difference is split over two fields, surplus in 8 and shortage in 9. The
        // shortage is written without its minus, and the field that doesn't apply holds 0, not
        // null.
        QCOMPARE(r.at(0).value(8).toDouble(), 0.0);
        QCOMPARE(r.at(0).value(9).toDouble(), 3.0);
        QCOMPARE(r.at(1).value(8).toDouble(), 2.0);
        QCOMPARE(r.at(1).value(9).toDouble(), 0.0);
        QCOMPARE(r.at(0).value(1).toString(), QStringLiteral("31/03/2009"));
        QCOMPARE(r.at(0).value(11).toString(), QStringLiteral("Comisia X"));
    }

    // The month's overhead row joins the note; without it the note reads as deleted.
    void productionNote()
    {
        coloaneNoi();
        m->executa(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Denumire, Dep, Cantitate, Intocmit) VALUES"
                                  " ('NP 1', '2009-03-04', 'P1', 'Lapte', 1, 10, 'Ana')"));
        m->executa(QStringLiteral("INSERT INTO pNpL (Id, Crt, Tip, Cod, Cantitate, Denumire, Pret, Scriptic, PretScriptic)"
                                  " VALUES ('NP 1', 1, 'P', 'M0', 2.5, 'Tabla', 3, 2, 3)"));
        RecordingReportFactory sink;
        // This first call needs pRegie to have no row for T = 3, the month of the note's date.
        // linesInTheirOrder stores such a row too, but it is declared later, and Qt Test runs the
        // slots in the order of their declaration.
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaNotaProductie, {QStringLiteral("NP 1"), 90});
        QVERIFY(sink.apeluri.isEmpty());
        QCOMPARE(m->mesaj().calls().size(), 1);
        // This wording has a single exclamation mark, unlike the invoice's message with two, so
        // the texts can't be shared.
        QCOMPARE(m->mesaj().calls().first().text, QStringLiteral("Acest document a fost sters!"));
        m->mesaj().clear();
        // The update on conflict makes regie and luna certain whether or not the month already has
        // a row; the check on "Martie" below depends on it.
        m->executa(QStringLiteral("INSERT INTO pRegie (T, regie, luna) VALUES (3, 12, 'Martie')"
                                  " ON CONFLICT (T) DO UPDATE SET regie = excluded.regie, luna = excluded.luna"));
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaNotaProductie, {QStringLiteral("NP 1"), 90});
        QCOMPARE(sink.apeluri.size(), 1);
        const QVariantList r = sink.apeluri.first().recordseturi.value(1).randuri.value(0);
        // Planned value: Scriptic 2 x PretScriptic 3.
        QCOMPARE(r.value(13).toDouble(), 6.0);
        // Actual value: quantity 2.5 x price 3.
        QCOMPARE(r.value(16).toDouble(), 7.5);
        // The month's name is read from the overhead row's luna column, not made from the note's
        // date.
        QCOMPARE(r.value(18).toString(), QStringLiteral("Martie"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("04/03/2009"));
    }

    // A stored voucher, stock-taking or production note prints its lines in their order, however
    // the database happens to return them: here each document's second line was stored first.
    void linesInTheirOrder()
    {
        coloaneNoi();
        // In each of the three documents the line with Crt 2 is inserted before the one with Crt
        // 1, so a query without an order would be likely to return them reversed. The pRegie row
        // is needed for the production note to be found at all; its values aren't checked here, so
        // a row already present will do.
        for (const char *sql : {
                 "INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Descriere Depozit], [Tip Bon Consum], Primitor, Ec)"
                 " VALUES ('BC 9', '2009-03-05', 1, 'Central', 1, 'Tert', 2)",
                 "INSERT INTO LiniiBonC (Document, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Crt) VALUES"
                 " ('BC 9', 'P2', 'Paine', 1, 1, 2), ('BC 9', 'P1', 'Lapte', 1, 1, 1)",
                 "INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit]) VALUES"
                 " ('INV 9', '2009-03-31', 1, 'Central')",
                 "INSERT INTO LiniiInv (Document, Crt, [Cod Produs], [Denumire Produs], [Stoc Scriptic], Diferente, Pret)"
                 " VALUES ('INV 9', 2, 'P2', 'Paine', 1, 0, 1), ('INV 9', 1, 'P1', 'Lapte', 1, 0, 1)",
                 "INSERT INTO pNp (Id, Data, Cod, Denumire, Dep, Cantitate, Intocmit) VALUES"
                 " ('NP 9', '2009-03-04', 'P1', 'Lapte', 1, 10, 'Ana')",
                 "INSERT INTO pNpL (Id, Crt, Tip, Cod, Cantitate, Denumire, Pret, Scriptic, PretScriptic) VALUES"
                 " ('NP 9', 2, 'P', 'P2', 1, 'Paine', 1, 1, 1), ('NP 9', 1, 'P', 'P1', 1, 'Lapte', 1, 1, 1)",
                 "INSERT INTO pRegie (T, regie, luna) VALUES (3, 12, 'Martie') ON CONFLICT (T) DO NOTHING",
             })
            m->executa(QString::fromLatin1(sql));
        // One row of the table drives a preview: its procedure, the document's key and class
        // number, which argument holds the lines, and which field of a line holds the product
        // code.
        struct Caz {
            shell::IdTiparire procedura;
            const char *cheie;
            int clasa, recordset, coloanaCod;
        };
        // The positions differ with each report: the code is field 12 of the voucher, 4 of the
        // stock-taking and 9 of the production note, and only the stock-taking passes its lines as
        // argument 0.
        for (const Caz &c : {Caz{shell::IdTiparire::aDocGrid_VizualizeazaBonConsum, "BC 9", 2, 1, 12},
                             Caz{shell::IdTiparire::aDocGrid_VizualizeazaInventar, "INV 9", 1, 0, 4},
                             Caz{shell::IdTiparire::aDocGrid_VizualizeazaNotaProductie, "NP 9", 90, 1, 9}}) {
            // A new sink for each pass, so that the first recorded call is the one just made and
            // the count of 1 holds.
            RecordingReportFactory sink;
            shell::Tipareste(c.procedura, {QString::fromLatin1(c.cheie), c.clasa});
            QCOMPARE(sink.apeluri.size(), 1);
            const auto &r = sink.apeluri.first().recordseturi.value(c.recordset).randuri;
            QCOMPARE(r.size(), 2);
            // Blanks around the code are dropped before comparing, as only the order matters here.
            QCOMPARE(r.at(0).value(c.coloanaCod).toString().trimmed(), QStringLiteral("P1"));
            QCOMPARE(r.at(1).value(c.coloanaCod).toString().trimmed(), QStringLiteral("P2"));
        }
    }

    void productionOrderWithoutClientOrder()
    {
        RecordingReportFactory sink;
        // Order 7 has 'NICIUNA' as its parent, which matches no stored order; the preview must
        // still produce its row and not treat it as deleted.
        shell::Tipareste(shell::IdTiparire::aDocGrid_VizualizeazaComandaProductie, {QStringLiteral("7"), 91});
        QCOMPARE(sink.apeluri.size(), 1);
        const auto &a = sink.apeluri.first();
        const QVariantList r = a.recordseturi.value(1).randuri.value(0);
        // The client order's field is null, not an empty text, when there is no such order; field
        // 8 then reads "productie".
        QVERIFY(r.value(7).isNull());
        QCOMPARE(r.value(8).toString(), QStringLiteral("productie"));
        // This is DataLimita, 9 March; the order's own date is 1 March, so a mix-up of the two
        // would show.
        QCOMPARE(r.value(6).toString(), QStringLiteral("09/03/2009"));
    }
};

// The macro creates the application object before the test object and runs the slots under it; the
// fixture is built only in initTestCase, when that object already exists.
QTEST_MAIN(TestTiparireStocate)
#include "tst_tiparirestocate.moc"
