// The printing subsystem's pure parts: the amount texts, the record sets with their filler
// rows, the fiscal receipt's lines, its file written whole or not at all (also by two processes
// at once), and the start of the cash-register program only from the allow-list.
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/os/program.h"
#include "printing/bonfiscal.h"
#include "printing/recordseturi.h"
#include "printing/sume.h"
#include "tests/fixtures/copil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace printing;

namespace {

// A file that can't be opened reads the same as an empty one. twoProcessesOneFile relies on this
// to pass over the time before the first receipt exists; receiptBadInput first compares the
// content with exact bytes, so an empty result can't slip through there.
QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The free text stays empty, so the line counts as a product line. The default code P1 is the one
// receiptLines' lookup turns into "Lapte".
LinieBon linie(double pret, double discount, double tva, double cantitate, const QString &cod = QStringLiteral("P1"))
{
    return {QString(), cod, pret, discount, tva, cantitate};
}

// A whole receipt: "1", product lines, the total line; every line CR LF.
bool bonIntreg(const QByteArray &b)
{
    // The start and the end show that nothing was cut off; the single "T;" shows that two receipts
    // were not run together. The underscore written after a product's text keeps a name ending in
    // T from counting as a second total.
    return b.startsWith("1\r\n") && b.endsWith(";CASH;;;;;;;;;;;\r\n") && b.count("T;") == 1;
}

}  // namespace

// Checks the printing functions directly, without a report component or a database. Each slot
// ending in _data fills a table, and Qt Test runs the slot of the same name once for each row of
// it. The tests share no fields; what they change for the whole process, the start hook and the
// working folder, they set back themselves. twoProcessesOneFile also needs main below, whose other
// branch is the receipt writer run by the child processes.
class TestPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amountTexts_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<double>("valoare");
        QTest::addColumn<QString>("text");
        // sumaIntreaga takes a half to the even neighbour: 1234.5 gives 1,234 and 2.5 gives 2, but
        // 3.5 gives 4.
        QTest::newRow("whole 1234.5") << "intreg" << 1234.5 << "1,234";
        QTest::newRow("whole 2.5") << "intreg" << 2.5 << "2";
        QTest::newRow("whole 3.5") << "intreg" << 3.5 << "4";
        // A lei amount that rounds to zero prints as an empty text, 0.4 as well as 0. A zero in
        // currency is written out, as "0.00 EUR".
        QTest::newRow("lei 0") << "lei" << 0.0 << "";
        QTest::newRow("lei 0.4") << "lei" << 0.4 << "";
        // The same 1234.5 goes up here and down in sumaIntreaga, so the two functions can't stand
        // in for each other.
        QTest::newRow("lei 1234.5") << "lei" << 1234.5 << "1,235";
        QTest::newRow("currency 0") << "valuta" << 0.0 << "0.00 EUR";
        // 0.125 is exact in binary and so a true tie between 0.12 and 0.13; the even digit wins.
        QTest::newRow("currency 0.125") << "valuta" << 0.125 << "0.12 EUR";
        QTest::newRow("currency 1000/3") << "valuta" << 1000.0 / 3 << "333.33 EUR";
        QTest::newRow("currency 1000") << "valuta" << 1000.0 << "1,000.00 EUR";
    }
    void amountTexts()
    {
        QFETCH(QString, mod);
        QFETCH(double, valoare);
        QFETCH(QString, text);
        QCOMPARE(mod == QLatin1String("intreg") ? sumaIntreaga(valoare)
                                                : sumaFactura(valoare, mod == QLatin1String("valuta"), QStringLiteral("EUR")),
                 text);
    }

    // A whole rate prints without decimals. The series is what stands before the space and is
    // empty when there is none; the number comes back as a double, so the zeros of "000123" are
    // gone.
    void rateAndSeries()
    {
        QCOMPARE(cursValutar(QStringLiteral("EUR"), 3), QStringLiteral("1 EUR = 3 ROL"));
        QCOMPARE(cursValutar(QStringLiteral("EUR"), 4.5), QStringLiteral("1 EUR = 4.5 ROL"));
        QCOMPARE(separaSerie(QStringLiteral("AB 000123")).serie, QStringLiteral("AB"));
        QCOMPARE(separaSerie(QStringLiteral("AB 000123")).numar, 123.0);
        QCOMPARE(separaSerie(QStringLiteral("456")).serie, QString());
        QCOMPARE(separaSerie(QStringLiteral("456")).numar, 456.0);
        // With no delegate data the separators are still written, five for the delivery note and
        // six for the invoice.
        QCOMPARE(delegatAviz({}), QStringLiteral(":::::"));
        QCOMPARE(delegatFactura({}), QStringLiteral("::::::"));
    }

    void fillerRows_data()
    {
        QTest::addColumn<int>("linii");
        QTest::addColumn<int>("pePagina");
        QTest::addColumn<int>("randuri");
        // Filler brings the set up to full pages: 31 lines fill one page exactly and get none, 32
        // lines need a second page and become 62, 45 lines at 20 a page become 60.
        QTest::newRow("31 lines, 31 a page") << 31 << 31 << 31;
        QTest::newRow("32 lines, 31 a page") << 32 << 31 << 62;
        QTest::newRow("no lines") << 0 << 31 << 0;
        QTest::newRow("45 lines, 20 a page") << 45 << 20 << 60;
        // A page size of zero must not be divided by; the set simply keeps its 45 rows.
        QTest::newRow("0 lines a page") << 45 << 0 << 45;
    }
    void fillerRows()
    {
        QFETCH(int, linii);
        QFETCH(int, pePagina);
        QFETCH(int, randuri);
        Set rs = liniiFactura();
        for (int i = 1; i <= linii; ++i)
            adaugaRand(*rs, {i, "P", "P1", "Lapte", "l", 1.0, "5", "5", "1", "", "", "FC 1"});
        adaugaUmplutura(*rs, pePagina, QStringLiteral("FC 1"), 12);
        QCOMPARE(int(rs->RecordCount()), randuri);
        if (randuri == 0)
            return;
        // Handed over on the last row; a filler row has its position and the document only.
        QCOMPARE(rs->Fields(0).Value().toInt(), randuri);
        if (randuri > linii) {
            QCOMPARE(rs->Fields(11).Value().toString(), QStringLiteral("FC 1"));
            for (int i = 1; i <= 10; ++i)
                QVERIFY2(rs->Fields(i).Value().isNull(), qPrintable(QString::number(i)));
            // Move counts from the current row, so the set goes back to its first row before the
            // step. With 32 lines it lands on the 33rd row, the first filler, whose number must
            // follow on from the last real line.
            rs->MoveFirst();
            rs->Move(linii);
            QCOMPARE(rs->Fields(0).Value().toInt(), linii + 1);
        }
    }

    void layouts()
    {
        // These sets are read by field position, so a field put in or taken out can shift the ones
        // after it. The counts make such a change show up here first.
        QCOMPARE(antetFactura()->Fields().Count(), 29);
        QCOMPARE(liniiFactura()->Fields().Count(), 12);
        QCOMPARE(antetAviz()->Fields().Count(), 19);
        QCOMPARE(liniiAviz()->Fields().Count(), 8);
        Set a = chitantaGoala();
        QCOMPARE(a->Fields().Count(), 1);
        QCOMPARE(a->Fields(0).Name(), QStringLiteral("a"));
        QCOMPARE(int(a->RecordCount()), 0);
    }

    void receiptLines_data()
    {
        QTest::addColumn<QList<LinieBon>>("linii");
        QTest::addColumn<QStringList>("asteptat");
        // The unit price takes the discount, then VAT, and is rounded to a whole number before it
        // is multiplied: 10 x 1.19 = 11.9, written as 12.
        QTest::newRow("VAT 19") << QList<LinieBon>{linie(10, 0, 19, 1)}
                                << QStringList{"1", "S;Lapte_;12;1;01;", "T;12;CASH;;;;;;;;;;;"};
        // 10 less 10 % is 9, and 9 x 1.25 = 11.25, written as 11.
        QTest::newRow("discount 10, VAT 25") << QList<LinieBon>{linie(10, 10, 25, 1)}
                                             << QStringList{"1", "S;Lapte_;11;1;01;", "T;11;CASH;;;;;;;;;;;"};
        QTest::newRow("12.5 to even") << QList<LinieBon>{linie(12.5, 0, 0, 1)}
                                      << QStringList{"1", "S;Lapte_;12;1;01;", "T;12;CASH;;;;;;;;;;;"};
        QTest::newRow("13.5 to even") << QList<LinieBon>{linie(13.5, 0, 0, 1)}
                                      << QStringList{"1", "S;Lapte_;14;1;01;", "T;14;CASH;;;;;;;;;;;"};
        // T is rounded line by line: 1.5 -> 2, then 2 + 1.5 = 3.5 -> 4.
        QTest::newRow("running total") << QList<LinieBon>{linie(3, 0, 0, 0.5), linie(3, 0, 0, 0.5)}
                                       << QStringList{"1", "S;Lapte_;3;0.5;01;", "S;Lapte_;3;0.5;01;", "T;4;CASH;;;;;;;;;;;"};
        // A text line gives no S line, and its price of 5 stays out of the total. The total line
        // is written even at 0.
        QTest::newRow("text lines only") << QList<LinieBon>{{QStringLiteral("Multumim"), QString(), 5, 0, 19, 1}}
                                         << QStringList{"1", "T;0;CASH;;;;;;;;;;;"};
        // "Branza telem" is the first 12 characters, the space included. FARA is unknown to the
        // lookup, so its name is empty, yet its line and amount stay: 1.5 -> 2, then 2 + 2 = 4.
        QTest::newRow("receipt text cut to 12, none")
            << QList<LinieBon>{linie(1, 0, 0, 1.5, QStringLiteral("LUNG")), linie(1, 0, 0, 2, QStringLiteral("FARA"))}
            << QStringList{"1", "S;Branza telem_;1;1.5;01;", "S;_;1;2;01;", "T;4;CASH;;;;;;;;;;;"};
        // The sign stays on the quantity and the price remains positive; only the total turns
        // negative, 10 x -2 = -20.
        QTest::newRow("negative quantity") << QList<LinieBon>{linie(10, 0, 0, -2)}
                                           << QStringList{"1", "S;Lapte_;10;-2;01;", "T;-20;CASH;;;;;;;;;;;"};
    }
    void receiptLines()
    {
        QFETCH(QList<LinieBon>, linii);
        QFETCH(QStringList, asteptat);
        QHash<QString, QString> texte{{"P1", "Lapte"}, {"LUNG", "Branza telemea de vaca"}};
        QString mesaj;
        const auto r = liniiBon(linii, [&](const QString &cod) { return texte.value(cod); }, &mesaj);
        QVERIFY(r.has_value());
        QCOMPARE(*r, asteptat);
        QVERIFY(mesaj.isEmpty());
    }

    // Beyond 32 bits, or an unwritable folder: a clear message, the previous file intact.
    void receiptBadInput()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(QStringLiteral("casa.bon"));
        QString mesaj;
        QVERIFY(scrieBon(cale, {"1", "T;0;CASH;;;;;;;;;;;"}, &mesaj));
        const QByteArray inainte = citeste(cale);
        QCOMPARE(inainte, QByteArray("1\r\nT;0;CASH;;;;;;;;;;;\r\n"));
        // Each line passes the signed 32-bit limit of 2,147,483,647 at another step: 3e9 as a
        // price, 2e9 x 2 as a line amount, and 1e9 x 1.5 only once it is added to the 1e9 of the
        // line before it.
        for (const LinieBon &l : {linie(3e9, 0, 0, 1), linie(2e9, 0, 0, 2), linie(1e9, 0, 0, 1.5)}) {
            mesaj.clear();
            QVERIFY(!liniiBon({linie(1e9, 0, 0, 1), l}, {}, &mesaj).has_value());
            QVERIFY(mesaj.contains(QStringLiteral("Bonul fiscal nu poate fi scris")));
        }
        mesaj.clear();
        QVERIFY(!scrieBon(dir.filePath(QStringLiteral("lipsa/casa.bon")), {"1"}, &mesaj));
        QVERIFY(mesaj.contains(QStringLiteral("nu poate fi scris")));
        // Without write permission on the folder no file can be created in it or renamed into
        // place. The permission is given back before the result is looked at, so that the
        // temporary folder can be removed whatever the outcome.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool scris = scrieBon(cale, {"1", "T;5;CASH;;;;;;;;;;;"}, &mesaj);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // An account such as root writes in spite of the folder's permissions; the case then
        // proves nothing and is skipped.
        if (scris)
            QSKIP("running with rights over every folder");
        QCOMPARE(citeste(cale), inainte);
    }

    // Only a program named in the allow-list starts, without a shell, in its own folder.
    void programAllowList()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("casa.sh"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The program exists and may be executed, so the refusals below can't come from a missing
        // or unusable file.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        QStringList pornite;
        auto anterior = platform::os::setStartProgramHook([&](const QString &p, const QString &) { pornite << p; });
        // An empty allow-list lets nothing start.
        QVERIFY(!pornesteProgramCasa(dir.path(), QStringLiteral("casa.sh"), {}));
        QVERIFY(!pornesteProgramCasa(dir.path(), QStringLiteral("casa.sh; rm -rf x"), {program}));
        QVERIFY(!pornesteProgramCasa(dir.path(), QStringLiteral("../casa.sh"), {program}));
        // An entry that is not a full path names nothing, whatever the working folder.
        const QString lucru = QDir::currentPath();
        // From inside this folder both relative entries would resolve to the very program asked
        // for, so a refusal can only come from the form of the entry.
        QVERIFY(QDir::setCurrent(dir.path()));
        for (const QString &relativ : {QStringLiteral("casa.sh"), QStringLiteral("./casa.sh")})
            QVERIFY2(!pornesteProgramCasa(dir.path(), QStringLiteral("casa.sh"), {relativ}), qPrintable(relativ));
        QDir::setCurrent(lucru);
        QVERIFY(pornesteProgramCasa(dir.path(), QStringLiteral("casa.sh"), {program}));
        platform::os::setStartProgramHook(anterior);
        QCOMPARE(pornite, QStringList{program});
    }

    // Two processes writing receipts to one file at once: a reader always finds one whole receipt.
    void twoProcessesOneFile()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(QStringLiteral("casa.bon"));
        QList<QProcess *> procese;
        for (const char *calculator : {"CASA1", "CASA2"}) {
            auto *p = new QProcess(this);
            fixtures::pornesteCopil(*p, {QStringLiteral("--scrie-bonuri"), cale}, QString::fromLatin1(calculator));
            procese << p;
        }
        int citiri = 0;
        // The file is read over and over while either child is starting or running, to catch it in
        // the middle of a replacement.
        while (std::any_of(procese.begin(), procese.end(), [](QProcess *p) { return p->state() != QProcess::NotRunning; })) {
            const QByteArray b = citeste(cale);
            if (!b.isEmpty()) {
                ++citiri;
                QVERIFY2(bonIntreg(b), b.constData());
            }
            // QProcess learns of a child's end through the event loop; without this call the
            // states would not change and the loop would not finish.
            QCoreApplication::processEvents();
        }
        for (QProcess *p : procese)
            QVERIFY2(fixtures::aIncheiatBine(*p, 30000), qPrintable(fixtures::despreCopil(*p)));
        // At least one receipt must have been read while the children wrote, or the checks in the
        // loop never ran.
        QVERIFY(citiri > 0);
        QVERIFY(bonIntreg(citeste(cale)));
    }
};

// The writer of the concurrency case: many receipts of many lines, as fast as it can.
static int scrieBonuri(const QString &cale)
{
    const QString calculator = qEnvironmentVariable("VELMORA_COMPUTER");
    for (int i = 0; i < 200; ++i) {
        QList<LinieBon> linii;
        for (int j = 0; j < 50; ++j)
            linii << linie(j + 1, 0, 19, 1, calculator);
        // The computer's name serves as product code and, through this lookup, as product text, so
        // each writer's lines carry its own name.
        const auto r = liniiBon(linii, [](const QString &c) { return c; }, nullptr);
        // No message is asked for; a failure reaches the parent through the exit code.
        if (!r || !scrieBon(cale, *r, nullptr))
            return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    // This is looked at before Qt Test sees the arguments, as it would reject an option it doesn't
    // know.
    if (argc == 3 && QByteArray(argv[1]) == "--scrie-bonuri") {
        QCoreApplication app(argc, argv);
        return fixtures::caCopil([&] { return scrieBonuri(QString::fromLocal8Bit(argv[2])); });
    }
    QCoreApplication app(argc, argv);
    TestPrinting t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_printing.moc"
