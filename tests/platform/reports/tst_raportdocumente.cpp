// The document report components: each call checked (method, arity with its optional trailing
// arguments), and each document drawn headless to PDF and read back with pdftotext: both
// parties, number and date on page 1, column headers on every page, totals only on the last,
// "Pagina N din N", filler rows undrawn.
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"
#include "platform/reports/raportmonografie.h"
#include "platform/reports/raportreteta.h"
#include "platform/reports/reportfactory.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::reports;
using namespace platform::db;
using platform::Eroare;
namespace err = platform::err;

namespace {

// An in-memory set: fields "name:kind" (t text, i integer, d double, D date), rows by position,
// handed over on its last row as the print routines do.
std::shared_ptr<Recordset> set(const QStringList &campuri, const QList<QVariantList> &randuri)
{
    auto rs = std::make_shared<Recordset>();
    for (const QString &c : campuri) {
        const QString nume = c.section(QLatin1Char(':'), 0, 0);
        const QString tip = c.section(QLatin1Char(':'), 1, 1);
        rs->Fields().Append(nume, tip == QLatin1String("i")   ? adInteger
                                  : tip == QLatin1String("d") ? adDouble
                                  : tip == QLatin1String("D") ? adDate
                                                              : adVarChar,
                            tip == QLatin1String("t") || tip.isEmpty() ? 200 : 0);
    }
    rs->Open();
    for (const QVariantList &r : randuri) {
        rs->AddNew();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).isValid())
                rs->Fields(i).setValue(r.at(i));
        rs->Update();
    }
    return rs;
}

QStringList campuriText(const QStringList &nume)
{
    QStringList r;
    for (const QString &n : nume)
        r << n + QStringLiteral(":t");
    return r;
}

const QStringList &campuriAntetFactura()
{
    static const QStringList c = [] {
        QStringList r = campuriText({"DenSoc", "Sediul", "Judetul", "CodF", "NrReg", "Banca", "Cont", "Aut", "Tert",
                                     "NrRegT", "CodFT", "SediulT", "JudetulT", "ContT", "BancaT", "AutT", "Document",
                                     "DataDoc", "Delegat", "DocX", "DataP", "TotTVA", "Valuta", "TotValNet",
                                     "TotAccize", "TotTot"});
        r << QStringLiteral("Retur:i") << QStringLiteral("Utilizator:t") << QStringLiteral("CursValutar:t");
        return r;
    }();
    return c;
}

QVariantList antetFactura(const QString &moneda)
{
    const QString m = moneda.isEmpty() ? QString() : QStringLiteral(" ") + moneda;
    return {"Velmora Demo SRL", "Str. Lunga 1", "Cluj", "RO111", "J12/1/2000", "Banca Alfa", "RO01ALFA", "",
            "Client Beta SA", "J40/2/2001", "RO222", "Bd. Larg 2", "Bucuresti", "RO02BETA", "Banca Beta", "",
            "FV 000123", "15/03/2009", "Ion Pop:AB:123456:SPCEP:auto:CJ-01-ABC", "", "25/03/2009",
            "1,900" + m, moneda.isEmpty() ? "ROL" : moneda, "10,000" + m, "", "11,900" + m, 0, "demo",
            moneda.isEmpty() ? "" : "1 " + moneda + " = 4.5 ROL"};
}

// The stock voucher's record: header, parties, one line's accounts and quantities.
QStringList campuriBon()
{
    return {"Unitatea:t", "NumarDoc:t", "Zi:i", "Luna:i", "An:i", "Comanda:t", "Predator:t", "Primitor:t",
            "NrComanda:t", "DenProdus:t", "Debitor:t", "Creditor:t", "CodProdus:t", "UM:t",
            "CantNecesar:d", "CantElib:d", "Pret:d"};
}

QStringList campuriLiniiFactura()
{
    return {"CRT:i", "TipProdus:t", "CodProdus:t", "DenumireProdus:t", "UnitV:t", "Cantitatea:d", "Pret:t",
            "ValNet:t", "ValTVA:t", "Text:t", "Accize:t", "Document:t"};
}

// `n` lines then filler rows up to `total`.
QList<QVariantList> liniiFactura(int n, int total, const QString &moneda = QString())
{
    const QString m = moneda.isEmpty() ? QString() : QStringLiteral(" ") + moneda;
    QList<QVariantList> r;
    for (int i = 1; i <= n; ++i)
        r.append({i, "P", QStringLiteral("P%1").arg(i), QStringLiteral("Produs %1").arg(i), "buc", 2.0, "5" + m,
                  "10" + m, "2" + m, "", "", "FV 000123"});
    for (int i = n + 1; i <= total; ++i)
        r.append({i, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "FV 000123"});
    return r;
}

QStringList pagini(const QString &cale)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList r = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    while (!r.isEmpty() && r.last().trimmed().isEmpty())
        r.removeLast();
    return r;
}

QVariant omis() { return QVariant::fromValue(Omitted{}); }

}  // namespace

class TestRaportDocumente : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    ReportFactory registru_;

    QStringList deseneaza(const QString &clasa, const QString &metoda, QVariantList args)
    {
        registru_.createAndCall(clasa, metoda, args);
        const QString cale = Randare::ultimulFisier();
        [&] { QVERIFY2(!cale.isEmpty(), qPrintable(clasa)); }();
        return pagini(cale);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        registerRaportDocumente(registru_);
        registerRaportReteta(registru_);
        registerRaportMonografie(registru_);
        Randare::setDestinatie(Destinatie::Pdf);
        Randare::setFolderIesire(folder_.path());
    }
    void cleanupTestCase() { Randare::setDestinatie(Destinatie::Automat); }

    void everyClassRegistered()
    {
        for (const char *c : {"RaportDocumentFiscal", "RaportInsotire", "RaportEliberareMateriale", "RaportNumaratoare",
                              "RaportReceptie", "RaportBonFabricatie", "RaportOrdinLucru"})
            QVERIFY2(registru_.has(QString::fromLatin1(c)), c);
    }

    void callChecks_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("metoda");
        QTest::addColumn<int>("argumente");
        QTest::addColumn<int>("eroare");
        QTest::newRow("invoice wrong method") << "RaportDocumentFiscal" << "Apel" << 9 << int(err::MetodaInexistenta);
        QTest::newRow("invoice 6 arguments") << "RaportDocumentFiscal" << "AvizView" << 6 << int(err::NumarArgumenteGresit);
        QTest::newRow("invoice 10 arguments") << "RaportDocumentFiscal" << "AvizView" << 10 << int(err::NumarArgumenteGresit);
        QTest::newRow("note 10 arguments") << "RaportInsotire" << "AvizView" << 10 << int(err::NumarArgumenteGresit);
        QTest::newRow("stock-taking 1 argument") << "RaportNumaratoare" << "Apel" << 1 << int(err::NumarArgumenteGresit);
    }
    void callChecks()
    {
        QFETCH(QString, clasa);
        QFETCH(QString, metoda);
        QFETCH(int, argumente);
        QFETCH(int, eroare);
        QVariantList args;
        for (int i = 0; i < argumente; ++i)
            args << false;
        try {
            registru_.createAndCall(clasa, metoda, args);
            QFAIL("no error raised");
        } catch (const Eroare &e) {
            QCOMPARE(e.Numar, eroare);
        }
    }

    // Seven arguments (the currency print) and nine draw alike; a non-recordset is refused.
    void invoiceOptionalArguments()
    {
        auto antet = set(campuriAntetFactura(), {antetFactura(QString())});
        auto linii = set(campuriLiniiFactura(), liniiFactura(1, 1));
        QVariantList sapte{false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, true, 1, "/tmp"};
        QVERIFY(pagini((registru_.createAndCall("RaportDocumentFiscal", "AvizView", sapte), Randare::ultimulFisier()))
                    .join("").contains("Produs 1"));
        QVariantList noua = sapte;
        noua << omis() << false;
        registru_.createAndCall("RaportDocumentFiscal", "AvizView", noua);
        QVariantList gresit = sapte;
        gresit[1] = QStringLiteral("nu e recordset");
        try {
            registru_.createAndCall("RaportDocumentFiscal", "AvizView", gresit);
            QFAIL("no error raised");
        } catch (const Eroare &e) {
            QCOMPARE(e.Numar, int(err::TipNepotrivit));
        }
    }

    // A three-page invoice: parties, fiscal codes, number and date on page 1; column headers on
    // every page; totals and the last "Pagina N din N" only on the last; filler rows not drawn.
    void threePageInvoiceLayout()
    {
        auto antet = set(campuriAntetFactura(), {antetFactura(QString())});
        QList<QVariantList> randuri = liniiFactura(110, 124);
        // A text line's free text runs on over the empty cells of its row (it was cut at the
        // name column: "Acesta Factura Provine din COMAN...").
        randuri[1] = {2, "T", "", "", "", {}, "", "", "", "Acesta Factura  Provine din   COMANDA 3 a clientului Beta", "",
                      "FV 000123"};
        auto linii = set(campuriLiniiFactura(), randuri);
        const QStringList p = deseneaza("RaportDocumentFiscal", "AvizView",
                                        {false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, true, 1,
                                         "/tmp", QVariant::fromValue(set({"a:t"}, {})), false});
        QCOMPARE(p.size(), 3);
        for (const char *s : {"Velmora Demo SRL", "Client Beta SA", "RO111", "RO222", "FV 000123", "15/03/2009",
                              "Ion Pop", "CJ-01-ABC"})
            QVERIFY2(p.at(0).contains(QString::fromLatin1(s)), s);
        for (int i = 0; i < p.size(); ++i) {
            QVERIFY(p.at(i).contains("Pret unitar"));
            QVERIFY(p.at(i).contains(QStringLiteral("Pagina %1 din 3").arg(i + 1)));
            QCOMPARE(p.at(i).contains("Total de plata"), i == 2);
        }
        QVERIFY(p.at(2).contains("11,900"));
        QVERIFY(p.join("").contains("Produs 110"));
        QVERIFY2(p.at(0).contains("Provine din COMANDA 3 a clientului Beta"), qPrintable(p.at(0)));
        // The filler rows' numbers never appear as lines.
        QVERIFY(!QRegularExpression(QStringLiteral("(^|\\n)\\s*11[1-9]\\s*(\\n|$)")).match(p.join("\n")).hasMatch());
    }

    void currencyInvoice()
    {
        auto antet = set(campuriAntetFactura(), {antetFactura("EUR")});
        auto linii = set(campuriLiniiFactura(), liniiFactura(2, 2, "EUR"));
        const QString t = deseneaza("RaportDocumentFiscal", "AvizView",
                                    {false, QVariant::fromValue(antet), QVariant::fromValue(linii), true, false, 2, "/tmp"})
                              .join("\n");
        for (const char *s : {"10,000 EUR", "11,900 EUR", "1 EUR = 4.5 ROL", "RETUR"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
    }

    // A stored lei invoice hands its amounts as the database's numbers, unrounded: they print
    // with two decimals, in the lines and in the totals (3.2 x 20 at 9% VAT gave "5.760000000...").
    void storedInvoiceAmountsAsNumbers()
    {
        QStringList campuri = campuriAntetFactura();
        for (const char *n : {"TotTVA", "TotValNet", "TotAccize", "TotTot"})
            campuri[campuri.indexOf(QString::fromLatin1(n) + ":t")] = QString::fromLatin1(n) + ":d";
        QVariantList h = antetFactura(QString());
        h[21] = 3.2 * 9 / 100 * 20;
        h[23] = 64.0;
        h[24] = QVariant();
        h[25] = 64.0 + 3.2 * 9 / 100 * 20;
        auto antet = set(campuri, {h});
        auto linii = set({"CRT:i", "TipProdus:t", "CodProdus:t", "DenumireProdus:t", "UnitV:t", "Cantitatea:d", "Pret:d",
                          "ValNet:d", "ValTVA:d", "Text:t", "Accize:d", "Document:t"},
                         {{1, "P", "P2", "Paine alba", "BUC", 20.0, 3.2, 64.0, (3.2 - 0.0) * 9 / 100 * 20, "", 0.0,
                           "FV 000123"}});
        const QString t = deseneaza("RaportDocumentFiscal", "AvizView",
                                    {false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, true, 1, "/tmp"})
                              .join("\n");
        for (const char *s : {" 3.20", " 64.00", " 5.76", " 69.76"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        QVERIFY2(!t.contains(QStringLiteral("5.7600")), qPrintable(t));
    }

    void deliveryNote()
    {
        QStringList campuri = campuriAntetFactura().mid(0, 19);
        auto antet = set(campuri, {antetFactura(QString()).mid(0, 19)});
        auto linii = set({"CRT:i", "DenumireProdus:t", "UnitV:t", "Cantitatea:d", "Pret:t", "ValNet:t", "Text:t", "Document:t"},
                         {{1, "Lapte", "l", 3.0, "1,234", "3,702", "", "FV 000123"},
                          {2, "", "", 0.0, "0", "0", "Text liber", "FV 000123"},
                          {3, "Paine", "buc", 1.5, 2.0, 3.0, "", "FV 000123"}});
        const QString t = deseneaza("RaportInsotire", "AvizView",
                                    {false, QVariant::fromValue(antet), QVariant::fromValue(linii), 160, 39, 1, "/tmp", "EUR"})
                              .join("\n");
        for (const char *s : {"COMANDA", "Velmora Demo SRL", "Client Beta SA", "Lapte", "Text liber", "1,234",
                              "3,705.00 EUR", "Pagina 1 din 1"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);

        // An editor hands the lines rounded and the document's own total: that total is printed,
        // not the sum of the rounded values.
        const QString cuTotal = deseneaza("RaportInsotire", "AvizView",
                                          {false, QVariant::fromValue(antet), QVariant::fromValue(linii), 160, 39, 1,
                                           "/tmp", "EUR", 3704.67})
                                    .join("\n");
        QVERIFY(cuTotal.contains(QStringLiteral("3,704.67 EUR")));
        QVERIFY(!cuTotal.contains(QStringLiteral("3,705.00")));
    }

    void voucher()
    {
        auto rs = set(campuriBon(),
                      {{"Velmora Demo SRL", "12", 5, 3, 2009, " ", "Tert Gama", "1, Depozit central", " ", "Faina",
                        "301", "601", "F1", "kg", 4.0, 4.0, 2.125}});
        const QString t = deseneaza("RaportEliberareMateriale", "Apel",
                                    {"BonConsum", QVariant::fromValue(rs), "20/03/2009", false, 2})
                              .join("\n");
        // The unit price keeps its decimals beside the value it gives: 2.125, not 2.13.
        for (const char *s : {"BON DE PRIMIRE", "Tert Gama", "Depozit central", "05/03/2009", "Faina", "301", "601",
                              " 2.125", "8.50"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        QVERIFY(!t.contains(QStringLiteral("2.13")));
    }

    // A heading longer than its column's share of the page shows whole, the room taken from the
    // wide columns: the voucher's quantities ("Cant. necesara", "Cant. eliberata" were cut to
    // "Cant. nece...") and a table whose narrow share holds a long heading beside a long name.
    void textsShowWhole()
    {
        auto rs = set(campuriBon(),
                      {{"Velmora Demo SRL", "12", 5, 3, 2009, " ", "Tert Gama", "1-Central", " ", "Paine alba",
                        "371", "371", "P2", "BUC", 5.0, 5.0, 3.2}});
        // The voucher's footer tells the day it was printed, not the document's date it is handed.
        const auto ceas = platform::os::setClockSource([] { return QDateTime(QDate(2009, 3, 2), QTime(10, 0)); });
        QString t = deseneaza("RaportEliberareMateriale", "Apel",
                              {"BonConsum", QVariant::fromValue(rs), "05/03/2009", false, 2})
                        .join("\n");
        platform::os::setClockSource(ceas);
        for (const char *s : {"Cant. necesara", "Cant. eliberata", "Denumire material", "Paine alba", "16.00",
                              "Data 05/03/2009", "Tiparit la 02/03/2009"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        // A receipt's giver is the third party typed on it, under a plain name, and the company
        // stands on its own line at the head of the paper, above the title and the parties.
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Predator\\s+Primitor\\s+Denumire\\s+Tert Gama\\s+Denumire\\s+1-Central"))),
                 qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Unitatea\\s+Velmora Demo SRL"))), qPrintable(t));
        QVERIFY2(t.indexOf(QStringLiteral("Unitatea")) < t.indexOf(QStringLiteral("BON DE PRIMIRE")), qPrintable(t));

        DocumentRaport doc;
        doc.titlu = QStringLiteral("PROBA");
        doc.coloana(QStringLiteral("Nr"), 1);
        doc.coloana(QStringLiteral("Denumirea completa a produsului"), 30);
        doc.coloana(QStringLiteral("Cantitatea receptionata"), 1, Qt::AlignRight);
        doc.linii.append({QStringLiteral("1"), QStringLiteral("Faina alba de grau tip 000"), QStringLiteral("12.50")});
        const QString cale = folder_.filePath(QStringLiteral("titluri.pdf"));
        Randare::scriePdf(doc, cale);
        t = pagini(cale).join("\n");
        for (const char *s : {"Cantitatea receptionata", "Denumirea completa a produsului", "Faina alba de grau tip 000"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);

        // The two parties' values on an A5 delivery note: labels take what they need, so the
        // issuer's account shows whole (it was cut to "RO00DEMO000000000000...").
        DocumentRaport aviz;
        aviz.titlu = QStringLiteral("AVIZ DE INSOTIRE A MARFII");
        aviz.a5 = true;
        aviz.emitent = {QStringLiteral("Expeditor"),
                        {{QStringLiteral("Nr. Reg. Com."), QStringLiteral("J08/1/2000")},
                         {QStringLiteral("Cont"), QStringLiteral("RO00DEMO0000000000000001")}}};
        aviz.primitor = {QStringLiteral("Primitor"), {{QStringLiteral("Denumire"), QStringLiteral("Client")}}};
        const QString caleAviz = folder_.filePath(QStringLiteral("parti.pdf"));
        Randare::scriePdf(aviz, caleAviz);
        t = pagini(caleAviz).join("\n");
        for (const char *s : {"RO00DEMO0000000000000001", "J08/1/2000", "Nr. Reg. Com."})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        // The receiver's side, narrowed by the issuer's account, keeps its short label whole
        // beside its value (the label was cut to a third and the value drawn over it).
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Denumire +Client"))), qPrintable(t));

        // A receiver whose rows need as much: the two sides no longer fit side by side on A5, so
        // the receiver stands under the issuer, every label and value whole (the account was cut
        // and "Nr. Reg. Com." drawn over its value).
        aviz.primitor = {QStringLiteral("Primitor"),
                         {{QStringLiteral("Denumire"), QStringLiteral("Magazinul Central SRL")},
                          {QStringLiteral("Nr. Reg. Com."), QStringLiteral("J08/100/2001")}}};
        Randare::scriePdf(aviz, caleAviz);
        t = pagini(caleAviz).join("\n");
        for (const char *s : {"Nr\\. Reg\\. Com\\. +J08/1/2000", "Cont +RO00DEMO0000000000000001",
                              "Denumire +Magazinul Central SRL", "Nr\\. Reg\\. Com\\. +J08/100/2001"})
            QVERIFY2(t.contains(QRegularExpression(QString::fromLatin1(s))), qPrintable(QString::fromLatin1(s) + u'\n' + t));
        QVERIFY2(t.indexOf(QStringLiteral("RO00DEMO")) < t.indexOf(QStringLiteral("Magazinul")), qPrintable(t));
    }

    // A free line that holds a line break (the user's name, then his personal number) takes two
    // rows under the totals: drawn in one, its first line stood over the last total.
    void aFreeLineOfTwoLinesTakesTwoRows()
    {
        DocumentRaport doc;
        doc.titlu = QStringLiteral("PROBA");
        doc.coloana(QStringLiteral("Nr"), 1);
        doc.linii.append({QStringLiteral("1")});
        doc.totaluri = {{QStringLiteral("Total"), QStringLiteral("18")}, {QStringLiteral("Moneda"), QStringLiteral("EUR")}};
        doc.subsol = {QStringLiteral("Intocmit de: Pop Ana\r\n1234567890123")};
        const QString cale = folder_.filePath(QStringLiteral("subsol.pdf"));
        Randare::scriePdf(doc, cale);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), cale, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const auto sus = [&](const QString &cuvant, const char *margine) {
            const QRegularExpression re(QStringLiteral("<word [^>]*%1=\"([0-9.]+)\"[^>]*>%2</word>")
                                            .arg(QLatin1String(margine), QRegularExpression::escape(cuvant)));
            const auto m = re.match(html);
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        const double moneda = sus(QStringLiteral("Moneda"), "yMax");
        const double intocmit = sus(QStringLiteral("Intocmit"), "yMin");
        const double cnp = sus(QStringLiteral("1234567890123"), "yMin");
        QVERIFY2(moneda > 0 && intocmit > 0 && cnp > 0, qPrintable(html));
        QVERIFY2(intocmit >= moneda, qPrintable(QStringLiteral("%1 over %2").arg(intocmit).arg(moneda)));
        QVERIFY2(cnp >= sus(QStringLiteral("Intocmit"), "yMax"), qPrintable(html));
    }

    // The shortage is printed as its absolute value, handed negative or not; no print flag. The
    // company heads the list and the depot is its one header line: a count has no two parties.
    void stockTaking()
    {
        auto rs = set({"a:t", "b:t", "c:t", "d:t", "e:t", "UM:t", "f:d", "g:d", "h:d", "i:d", "j:d", "k:t", "l:t", "m:t"},
                      {{"Velmora Demo SRL", "31/12/2009", "Depozit central", "Zahar", "Z1", "kg", 7.0, 10.0, 0.0,
                        -3.0, 2.125, "Comisia X", "Ion", "Maria"}});
        const QString t = deseneaza("RaportNumaratoare", "Apel", {QVariant::fromValue(rs), "Plin"}).join("\n");
        for (const char *s : {"LISTA DE INVENTARIERE", "Zahar", "Depozit central", "Comisia X", " 2.125", "6.38"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        QVERIFY(!t.contains("-3"));
        QVERIFY(!t.contains(QStringLiteral("2.13")));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Unitatea\\s+Velmora Demo SRL"))), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Gestiunea\\s+Depozit central"))), qPrintable(t));
        QVERIFY2(!t.contains(QRegularExpression(QStringLiteral("Denumire\\s+Velmora"))), qPrintable(t));
    }

    void productionNoteAndOrder()
    {
        auto nota = set({"NrDoc:i", "Data:D", "Comanda:i", "CodP:t", "DenP:t", "Intocmit:t", "Depozit:i", "Cantitate:d",
                         "Tip:t", "Cod:t", "Denumire:t", "TimpFT:d", "PretFT:d", "ValoareFT:d", "TimpNP:d", "PretNP:d",
                         "ValoareNP:d", "regie:d", "luna:t"},
                        {{7, QDate(2009, 3, 2), 3, "PF1", "Cozonac", "Ana", 1, 10.0, "P", "F1", "Faina", 2.0, 3.0,
                          6.0, 2.5, 3.0, 7.5, 12.0, "Martie"},
                         {7, QDate(2009, 3, 2), 3, "PF1", "Cozonac", "Ana", 1, 10.0, "P", "D1", "Drojdie", 0.0, 0.0,
                          0.0, 2.0, 1.125, 2.25, 12.0, "Martie"},
                         {7, QDate(2009, 3, 2), 3, "PF1", "Cozonac", "Ana", 1, 10.0, "O", "CUPT", "Coacere", 1.0, 4.0,
                          4.0, 1.0, 4.0, 4.0, 12.0, "Martie"},
                         {7, QDate(2009, 3, 2), 3, "PF1", "Cozonac", "Ana", 1, 10.0, "R", "R1", "Tarate", 0.5, 2.0,
                          1.0, 0.25, 2.0, 0.5, 12.0, "Martie"}});
        QString t = deseneaza("RaportBonFabricatie", "AvizView", {false, QVariant::fromValue(nota), "/tmp"}).join("\n");
        for (const char *s : {"NOTA DE PRODUCTIE", "Cozonac", "Faina", "02/03/2009", "7.50", "Martie", " 1.125"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
        QVERIFY(!t.contains(QStringLiteral("1.13")));
        // The totals are materials and operations, as the screen's; the residues stand apart.
        const auto totalul = [&t](const QString &eticheta) {
            const QRegularExpression r(QRegularExpression::escape(eticheta) + QStringLiteral("\\s+([0-9.,]+)"));
            return r.match(t).captured(1);
        };
        QCOMPARE(totalul(QStringLiteral("Total fisa tehnologica")), QStringLiteral("10.00"));
        QCOMPARE(totalul(QStringLiteral("Total nota de productie")), QStringLiteral("13.75"));
        QCOMPARE(totalul(QStringLiteral("Reziduri fisa tehnologica")), QStringLiteral("1.00"));
        QCOMPARE(totalul(QStringLiteral("Reziduri nota de productie")), QStringLiteral("0.50"));
        auto ordin = set({"Comanda:i", "CodP:t", "DenP:t", "Intocmit:t", "Cantitate:d", "DataE:D", "DataL:D", "ComSup:t",
                          "ProdusFinit:t"},
                         {{5, "PF1", "Cozonac", "Ana", 20.0, QDate(2009, 3, 1), QDate(2009, 3, 9), {}, "productie"}});
        t = deseneaza("RaportOrdinLucru", "AvizView", {false, QVariant::fromValue(ordin), "/tmp"}).join("\n");
        for (const char *s : {"ORDIN DE LUCRU", "Cozonac", "09/03/2009", "productie", "20.00"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
    }

    // A column heading wider than its column goes on over a second row instead of being cut
    // ("Denumirea produselor sau a serv...", "Explicatie contrapar..."); nothing is elided, on
    // an A5 invoice either (there "Cantitate", "Accize" and the unit "BUC" were cut to "...").
    void tableHeadingsShowWhole_data()
    {
        QTest::addColumn<bool>("a4");
        QTest::newRow("A4") << true;
        QTest::newRow("A5") << false;
    }
    void tableHeadingsShowWhole()
    {
        QFETCH(bool, a4);
        auto antet = set(campuriAntetFactura(), {antetFactura("EUR")});
        auto linii = set(campuriLiniiFactura(), liniiFactura(2, 2, "EUR"));
        const QString factura = deseneaza("RaportDocumentFiscal", "AvizView",
                                          {false, QVariant::fromValue(antet), QVariant::fromValue(linii), false, a4, 1,
                                           "/tmp"})
                                    .join("\n");
        // The note window's entries: the date as its text, then the number, the explanations,
        // the accounts and the amount.
        auto nota = set({"DataOper:t", "NrDoc:t", "Explicatie:t", "Debit:t", "Credit:t", "Suma:d", "Expl:t"},
                        {{"14-12-2026", "NC7 - Nota proba", "Clienti", "5311", "4111", 100.56, "Casa"}});
        const QString notaContabila =
            deseneaza("RaportMonografie", "Apel", {QVariant::fromValue(nota), "INTRARE", false}).join("\n");
        for (const QString &t : {factura, notaContabila})
            QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
        QVERIFY2(factura.contains("serviciilor"), qPrintable(factura));
        QVERIFY2(factura.contains("Pret unitar"), qPrintable(factura));
        for (const char *s : {"Cantitate", "Accize", "buc"})
            QVERIFY2(factura.contains(QString::fromLatin1(s)), qPrintable(factura));
        QVERIFY2(notaContabila.contains("contrapartida"), qPrintable(notaContabila));
        QVERIFY2(notaContabila.contains("14-12-2026"), qPrintable(notaContabila));
    }

    // The technical sheet's thirteen columns on a page: every heading and the line's texts show
    // whole (with equal columns the long ones were cut: "Cantit...", "Faza A...", "Aluat c...").
    void technicalSheetColumnsShowWhole()
    {
        auto fisa = set({"CodP:t", "DenP:t", "Intocmit:t", "Depozit:t", "Cantitate:d", "Tip:t", "Faza:i", "Cod:t",
                         "Denumire:t", "Timp:d", "Pret:d", "Valoare:d", "Regie:d", "Luna:t", "UM:t", "CodOP:t",
                         "DenOP:t", "Minute:d", "f:d", "CRT:d"},
                        {{"PF1", "Cozonac", "Demo", "1-Central", 1.0, "P", 1, "SF1", "Aluat cozonac", 0.8, 2.5, 2.0,
                          10.0, "Decembrie", "KG", {}, {}, {}, {}, 1.0},
                         {"PF1", "Cozonac", "Demo", "1-Central", 1.0, "M", 2, "CUPT", "Coacere cuptor", 0.75, 20.0,
                          15.0, 10.0, "Decembrie", "", "A01", "Framantare", 10.0, 1.0, 2.0}});
        const QString t =
            deseneaza("RaportReteta", "AvizView", {false, QVariant::fromValue(fisa), "/tmp"}).join("\n");
        for (const char *s : {"Cantitate / Timp", "Cod Acord", "Operatie", "Minute", "Faza Acord", "Denumire",
                              "Aluat cozonac", "Coacere cuptor", "Framantare"})
            QVERIFY2(t.contains(QString::fromLatin1(s)), s);
    }
};

QTEST_MAIN(TestRaportDocumente)
#include "tst_raportdocumente.moc"
