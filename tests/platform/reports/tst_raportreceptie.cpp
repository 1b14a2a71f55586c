// The receipt note's report component: its call checked (method, arity, kinds), and the note it
// draws from a 24-field record set handed over on its last row, read back from the PDF.
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportreceptie.h"
#include "platform/reports/reportfactory.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::reports;
using namespace platform::db;

namespace {

// Fields 0 to 12 hold the note's heading and 13 to 23 one product line. The values are filled in
// by position, so the order of the Append calls must match antet and linii; a field added in the
// middle shifts everything after it.
std::shared_ptr<Recordset> nota()
{
    auto rs = std::make_shared<Recordset>();
    const char *text[] = {"DenSoc", "CodF", "NrReg", "Banca", "Cont"};
    for (const char *c : text)
        rs->Fields().Append(QString::fromLatin1(c), adChar, 50);
    rs->Fields().Append(QStringLiteral("DataNir"), adDate);
    for (const char *c : {"Furnizor", "CodFF", "TipDoc", "Document"})
        rs->Fields().Append(QString::fromLatin1(c), adChar, 50);
    rs->Fields().Append(QStringLiteral("DataDoc"), adDate);
    rs->Fields().Append(QStringLiteral("NrMasina"), adChar, 50);
    rs->Fields().Append(QStringLiteral("NrNIR"), adChar, 50);
    rs->Fields().Append(QStringLiteral("CRT"), adInteger);
    for (const char *c : {"CodProdus", "DenumireProdus", "UnitV"})
        rs->Fields().Append(QString::fromLatin1(c), adChar, 50);
    for (const char *c : {"Cantitatea", "PretA", "Adaos", "TVA", "Pret", "ValNet"})
        rs->Fields().Append(QString::fromLatin1(c), adDouble);
    rs->Fields().Append(QStringLiteral("Max"), adInteger);
    rs->Open();
    const QVariantList antet{"Demo SRL", "RO1", "J1", "Banca X", "RO49", QDate(2009, 3, 15), "Lacta SA", "RO2",
                             "Factura", "F 10", QDate(2009, 3, 10), "B-01-ABC", "NIR 7"};
    // In both lines ValNet is Cantitatea times PretA: 10 x 4.125 = 41.25 and 3 x 2 = 6. The last
    // value, Max, is 2 in both rows, the highest CRT.
    const QList<QVariantList> linii{{1, "P1", "Lapte", "buc", 10.0, 4.125, 21.21, 9.0, 5.0, 41.25, 2},
                                    {2, "P2", "Paine", "kg", 3.0, 2.0, 50.0, 19.0, 3.0, 6.0, 2}};
    // Each row repeats the whole heading before its own line. Value i of a line goes to field 13 +
    // i, so 10.0 at index 4 lands in field 17, Cantitatea.
    for (const QVariantList &l : linii) {
        rs->AddNew();
        for (int i = 0; i < antet.size(); ++i)
            rs->Fields(i).setValue(antet.at(i));
        for (int i = 0; i < l.size(); ++i)
            rs->Fields(13 + i).setValue(l.at(i));
        rs->Update();
    }
    return rs;   // on its last row, as an in-memory set is handed over
}

// The final "-" sends the text to standard output, read once the process has ended. If pdftotext
// cannot start, the result is empty and the searches for expected words fail.
QString textPdf(const QString &cale)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestRaportReceptie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void apelGresit_data();
    void apelGresit();
    void notaDesenata();
};

void TestRaportReceptie::apelGresit_data()
{
    QTest::addColumn<QString>("metoda");
    QTest::addColumn<QVariantList>("argumente");
    QTest::addColumn<int>("numar");
    // Each row breaks one thing: a method name that is not known (438), two arguments where three
    // go (450), and the right count with a text in the record set's place (13).
    QTest::newRow("unknown method") << "AvizView" << QVariantList{false, QVariant::fromValue(nota()), QVariant()} << 438;
    QTest::newRow("two arguments") << "NrView" << QVariantList{false, QVariant::fromValue(nota())} << 450;
    QTest::newRow("no record set") << "NrView" << QVariantList{false, QStringLiteral("x"), QVariant()} << 13;
}

void TestRaportReceptie::apelGresit()
{
    QFETCH(QString, metoda);
    QFETCH(QVariantList, argumente);
    QFETCH(int, numar);
    RaportReceptie r;
    try {
        r.call(metoda, argumente);
        // QFAIL records the failure and leaves the method, so a call that raises nothing cannot
        // pass.
        QFAIL("no error raised");
    } catch (const platform::Eroare &e) {
        QCOMPARE(e.Numar, numar);
    }
}

void TestRaportReceptie::notaDesenata()
{
    // The folder is deleted at the end of this method, so the PDF has to be read before then.
    QTemporaryDir folder;
    Randare::setDestinatie(Destinatie::Pdf);
    Randare::setFolderIesire(folder.path());
    ReportFactory registru;
    registerRaportReceptie(registru);
    QVariantList args{false, QVariant::fromValue(nota()), QVariant::fromValue<QWidget *>(nullptr)};
    registru.createAndCall(QStringLiteral("RaportReceptie"), QStringLiteral("NrView"), args);
    // The destination is a static setting, put back before the checks because a failed check
    // leaves the method at once.
    Randare::setDestinatie(Destinatie::Automat);
    const QString text = textPdf(Randare::ultimulFisier());
    // 59.00 is not in the record set: it is the total at the sale price, 10 x 5 + 3 x 3. Dates are
    // expected day first.
    for (const char *s : {"NIR 7", "Lacta SA", "Factura", "F 10", "15/03/2009", "10/03/2009", "Lapte", "Paine", "buc",
                          "41.25", "Valoare vanzare", "59.00"})
        QVERIFY2(text.contains(QString::fromLatin1(s)), s);
    // A unit price shows the decimals it has, not rounded to the cent.
    QVERIFY2(text.contains(QStringLiteral(" 4.125 ")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("4.13")), qPrintable(text));
}

QTEST_MAIN(TestRaportReceptie)
#include "tst_raportreceptie.moc"
