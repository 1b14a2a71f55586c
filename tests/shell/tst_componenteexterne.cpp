// The outside components the menu opens: the settings editor over every list it knows, the
// special-operations runner's period validation, the utilities window's calculator and the
// predefined-entries editor. Each works on a small company file made by the server's schema.
#include "componenteexternetestsupport.h"

// Drives each window as a user or caller would, through its public boxes, buttons and methods,
// then checks the outcome twice: in the window (mesaj(), row counts, focus, signals) and by SQL on
// the connection it was given. The private base supplies that connection, l_, and the preparation
// and clearing that run around the cases. A window is built first, then given a message-box fake
// and signal spies where a case needs them, and then opened with Deschide, which must come before
// the actions under test. Slots ending in _data feed rows to the slot of the same name, which runs
// once for each row.
class TestComponenteExterne : public QObject, private FixturaComponente {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these four by name among the slots, so the private base cannot be called
    // without them. initTestCase and cleanupTestCase run once for the class; init and cleanup run
    // around each case, and again for each data row.
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void everyMenuListOpens_data();
    void everyMenuListOpens();
    void addChangeDeleteWithKeyChecks();
    void valuesOnlyAsTheStoreKeepsThem_data();
    void valuesOnlyAsTheStoreKeepsThem();
    void depotAddedWithItsStockTable();
    void fixedKindOfStockDocuments();
    void leavingRaisesIesireOnce();
    void validationClosesThePeriod();
    void aDateTypedAsWrittenIsTheDateKept_data();
    void aDateTypedAsWrittenIsTheDateKept();
    void otherOperationsAreNotAvailable_data();
    void otherOperationsAreNotAvailable();
    void calculator_data();
    void calculator();
    void predefinedEntries();
    void deleteButtonAsksFirst();
    void utilitiesWindowAddsACurrency();
    void utilitiesWindowReopenedOnAnotherCompany();
    void leavingWithTypingNotSavedAsksFirst();
    void editorsOpenBlankForANewRecord();
};

// Each string is both the row's label in the test report and the key handed to listaSetari, so a
// list renamed in the program has to be renamed here too.
void TestComponenteExterne::everyMenuListOpens_data()
{
    QTest::addColumn<QString>("lista");
    for (const char *nume :
         {"Parametrii societate", "Grupe Amortizari", "Locatii", "Salarii", "Norme Productie", "Banci", "Casierii",
          "Incasari", "Plati", "Tipuri de produse", "Rate TVA", "Grupe de produse", "Subgrupe de produse",
          "Unitati de vinzare", "Depozite", "Coduri vamale", "Producatori", "Tipuri de clienti", "Categorii de clienti",
          "Tipuri de furnizori", "Categorii de furnizori", "Angajati", "Documente de iesire", "Alte Documente Intrare",
          "Alte Documente Iesire", "Documente de Transfer", "Documente Corectie Terti", "Grupe Centre",
          "Subgrupe Centre", "Centre de productie"})
        QTest::newRow(nume) << QString::fromLatin1(nume);
}

// Opens one list and compares the window with the definition it was built from, then checks that
// definition's key usages against the database's real columns.
void TestComponenteExterne::everyMenuListOpens()
{
    QFETCH(QString, lista);
    // The definition is fetched apart from the window so the two can be compared. The check for
    // null comes next because the later lines read through the pointer.
    const ListaSetari *def = listaSetari(lista);
    QVERIFY(def);
    // Built by its name through the factory, not by its constructor, so the case also fails if the
    // editor is no longer registered under that name. The unique_ptr owns the window.
    std::unique_ptr<EditorSetari> e(ComponentFactory::instance().create<EditorSetari>(QStringLiteral("EditorSetari")));
    e->Deschide(*l_, lista, comun_->IdSocietate, comun_->IdUtilizator);
    QVERIFY(e->isVisible());
    // A menu option opens a list the user can edit, never an empty window.
    QVERIFY(!def->tabel.isEmpty());
    QVERIFY2(e->mesaj().isEmpty(), qPrintable(e->mesaj()));
    // One box for the key and one for each further column. Rate TVA, whose rows are given below as
    // rate, name and account, has two columns beside its key and so three boxes.
    QCOMPARE(e->campuri.size(), 1 + def->coloane.size());
    // Every place the key is looked up must name a real column once its table exists.
    for (const FolosireCheie &f : def->folosiri) {
        // Definitions may carry names in square brackets, as SQL text needs them, while
        // tabelExista and coloanaExista are given the bare name: [Tip Produs] becomes Tip Produs.
        QString tabel = f.tabel;
        tabel.remove(u'[').remove(u']');
        if (!platform::db::tabelExista(*l_, tabel))
            continue;
        QString coloana = f.coloana;
        coloana.remove(u'[').remove(u']');
        QVERIFY2(platform::db::coloanaExista(*l_, tabel, coloana),
                 qPrintable(f.tabel + QLatin1Char('.') + f.coloana));
    }
}

// Walks one list through its whole life: two rates added, three refusals, a change, a refused key
// change, then one refused and one accepted deletion. The steps build on each other, so their
// order matters.
void TestComponenteExterne::addChangeDeleteWithKeyChecks()
{
    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    // Values go in the order of the boxes, key first, and as text: "19" is parsed by the editor
    // before it is stored as a number.
    QVERIFY(e.Adauga({QStringLiteral("19"), QStringLiteral("Normala"), QStringLiteral("4426")}));
    QVERIFY(e.Adauga({QStringLiteral("9"), QStringLiteral("Redusa"), QString()}));
    QCOMPARE(e.NumarRanduri(), 2);

    // Refusals leave the table as it was.
    QVERIFY(!e.Adauga({QStringLiteral("19"), QStringLiteral("Dubla"), QString()}));
    // mesaj() gives the reason of the latest refusal, so it has to be read before the next call to
    // the editor.
    QVERIFY(e.mesaj().contains(QStringLiteral("Exista deja")));
    QVERIFY(!e.Adauga({QStringLiteral("x"), QStringLiteral("Text"), QString()}));
    QVERIFY(e.mesaj().contains(QStringLiteral("numeric")));
    QVERIFY(!e.Adauga({QString(), QStringLiteral("Fara cota"), QString()}));
    QCOMPARE(e.NumarRanduri(), 2);

    // IndexRand turns a key value into a row position. Modifica and Sterge take the position, not
    // the key, so it is looked up instead of assuming that rows stay in the order they were added.
    const int r19 = e.IndexRand(19);
    QVERIFY(e.Modifica(r19, {QStringLiteral("19"), QStringLiteral("Standard"), QStringLiteral("4426")}));
    // Read back by SQL and not from the grid, which proves the new name reached the table.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT DenumireTVA FROM TVA WHERE TVA = 19")).toString(), QStringLiteral("Standard"));
    QVERIFY(!e.Modifica(r19, {QStringLiteral("24"), QStringLiteral("Standard"), QString()}));   // keys never change

    // A rate a product uses stays.
    l_->Execute(QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0)"));
    l_->Execute(QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G')"));
    l_->Execute(QStringLiteral("INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G')"));
    l_->Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA)"
                               " VALUES ('P1', 'Paine', 'MARFA', 'S', 19)"));
    // Product P1 refers to rate 19 and nothing refers to rate 9, so the first deletion is refused
    // and the second succeeds. Of the two rates added, one is left.
    QVERIFY(!e.Sterge(e.IndexRand(19)));
    QVERIFY(e.mesaj().contains(QStringLiteral("folosit")));
    QVERIFY(e.Sterge(e.IndexRand(9)));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM TVA")).toInt(), 1);
}

// The one number reader and the columns' bounds and lengths: an unreadable, infinite, over-long
// or out-of-range value is refused with a message naming the field, and nothing is written.
void TestComponenteExterne::valuesOnlyAsTheStoreKeepsThem_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QString>("mesaj");   // "" : written
    const QString numeric = QStringLiteral("\"Cota TVA\" trebuie sa fie numeric");
    QTest::newRow("nan") << "Rate TVA" << QStringList{"nan", "X", ""} << numeric;
    QTest::newRow("inf") << "Rate TVA" << QStringList{"inf", "X", ""} << numeric;
    // Past the largest double, about 1.8e308, so it can only be read as infinity or as an
    // overflow.
    QTest::newRow("1e400") << "Rate TVA" << QStringList{"1e400", "X", ""} << numeric;
    // This one does fit in a double, yet the message expected is the one for a value that is not
    // numeric, not the one for the range: it is turned away before the bounds 0 to 100 are looked
    // at.
    QTest::newRow("1e308") << "Rate TVA" << QStringList{"1e308", "X", ""} << numeric;
    QTest::newRow("400 digits") << "Rate TVA" << QStringList{QString(400, QLatin1Char('9')), "X", ""} << numeric;
    // A readable number outside the bounds gets the range message. 100.5 sits just above the upper
    // end, so a check that dropped the decimals and compared 100 would let it through.
    QTest::newRow("-5") << "Rate TVA" << QStringList{"-5", "X", ""} << "\"Cota TVA\" trebuie sa fie intre 0 si 100";
    QTest::newRow("100.5") << "Rate TVA" << QStringList{"100.5", "X", ""} << "\"Cota TVA\" trebuie sa fie intre 0 si 100";
    QTest::newRow("19") << "Rate TVA" << QStringList{"19", "Normala", ""} << "";
    // A decimal comma is accepted as well as a point; the test itself turns it into 5.5 to find
    // the row again.
    QTest::newRow("5,5") << "Rate TVA" << QStringList{"5,5", "Redusa", ""} << "";
    QTest::newRow("key of 10,000") << "Unitati de vinzare" << QStringList{QString(10000, QLatin1Char('U'))}
                                   << "\"Unitate\" are cel mult 30 caractere";
    // One character over the limit of 50, which pins the exact edge; the key of 10,000 above is
    // far beyond its own limit of 30.
    QTest::newRow("text of 51") << "Coduri vamale" << QStringList{"CV9", QString(51, QLatin1Char('d'))}
                                << "\"Descriere\" are cel mult 50 caractere";
    QTest::newRow("other receipt kind") << "Incasari" << QStringList{"CHIRII", "Chirii incasate", "706"} << "";
    // The expected text is just the quoted field name, so this row fixes which field is blamed but
    // not the rest of the wording.
    QTest::newRow("other payment kind without name") << "Plati" << QStringList{"AMENZI", "", ""}
                                                     << "\"Descriere\"";
    // A document's key is its series, a blank and its number: a series with a blank, or named as
    // another kind of document numbers, is the server's to refuse, and its words are the message.
    const QString serie = QStringLiteral("Seria nu poate contine spatii");
    // The key, first in the list, is left blank on purpose. The expected message concerns the
    // series, which shows that the blank key is not what stops the row.
    QTest::newRow("series with a blank") << "Documente de iesire"
                                         << QStringList{"", "Facturi", "A B", "F", "1", "100", "A4", "Normal", "0", "1"}
                                         << serie;
    // The series nir has no blank in it, yet the refusal uses the same words. This list is also
    // not among the names everyMenuListOpens goes through.
    QTest::newRow("delivery-note series named as receipt notes")
        << "Serii Avize" << QStringList{"", "Avize", "nir", "1", "100", "A4", "Normal", "1"} << serie;
    // Twenty sevens are about 7.8e19, more than a 64-bit integer holds (about 1.8e19 even without
    // a sign), so a key made of digits alone is still refused as not numeric.
    QTest::newRow("whole number of 20 digits") << "Banci" << QStringList{QString(20, QLatin1Char('7')), "B", ""}
                                               << "\"Cod banca\" trebuie sa fie numeric";
}

// Adds one row and branches on the expected message: a refusal must leave both the grid and the
// table untouched, while an accepted row must be found again by its key.
void TestComponenteExterne::valuesOnlyAsTheStoreKeepsThem()
{
    QFETCH(QString, lista);
    QFETCH(QStringList, valori);
    QFETCH(QString, mesaj);
    EditorSetari e;
    e.Deschide(*l_, lista, 1, 1);
    // The list may already hold rows, so the later checks compare with this count and not with
    // fixed numbers.
    const int inainte = e.NumarRanduri();
    QVariantList v;
    for (const QString &t : valori)
        v << t;
    // An empty expected message means the row must be accepted, so the expected result of Adauga
    // follows from that column and needs none of its own.
    QCOMPARE(e.Adauga(v), mesaj.isEmpty());
    if (!mesaj.isEmpty()) {
        QVERIFY2(e.mesaj().contains(mesaj), qPrintable(e.mesaj()));
        QCOMPARE(e.NumarRanduri(), inainte);
        // This counts the whole table while inainte counts the rows the list shows. A new refusal
        // row therefore fits here when its list hides no row of that table.
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM %1").arg(e.lista()->tabel)).toInt(), inainte);
        return;
    }
    QCOMPARE(e.NumarRanduri(), inainte + 1);
    // A text key finds its row as typed, and the whole row must come back equal to what went in.
    // Numeric keys cannot be compared so, since 5,5 is stored as a number and need not come back
    // in the typed form.
    if (e.lista()->cheie.fel == FelColoana::Text) {
        const int rand = e.IndexRand(valori.first());
        QVERIFY(rand >= 0);
        QCOMPARE(e.Rand(rand), v);
        return;
    }
    const int rand = e.IndexRand(valori.first().replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    QVERIFY(rand >= 0);
    QVERIFY(std::isfinite(e.Rand(rand).at(0).toDouble()));
}

// A depot is a row in Depozite plus a table named by its number. Both must appear together, both
// must go together, and a refused depot must leave no table behind.
void TestComponenteExterne::depotAddedWithItsStockTable()
{
    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Depozite"), 1, 1);
    const int inainte = e.NumarRanduri();
    // The values are number, name, address, keeper and custody flag, the order in which the query
    // below reads the last four.
    QVERIFY2(e.Adauga({QStringLiteral("7"), QStringLiteral("Depozit Nord"), QStringLiteral("Str. Nord 1"),
                       QStringLiteral("Ion"), QStringLiteral("0")}),
             qPrintable(e.mesaj()));
    QCOMPARE(e.NumarRanduri(), inainte + 1);
    // The other screens see it: the row with every column, and its stock table.
    auto rs = l_->Execute(QStringLiteral("SELECT [Denumire Depozit], AdresaDepozitului, Gestionar, Custodie FROM Depozite"
                                         " WHERE Depozit = 7"));
    QVERIFY(!rs->Eof());
    // Fields are counted from 0, so index 1 is the second column selected, the address.
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("Str. Nord 1"));
    QVERIFY(tabelExista(*l_, QStringLiteral("7")));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM [7]")).toInt(), 0);

    // Number 7 is taken, so this is the duplicate check. 300 has no depot here, so the next line
    // is refused for the number itself, and no table named 300 may appear.
    QVERIFY(!e.Adauga({QStringLiteral("7"), QStringLiteral("Alt nume"), QString(), QString(), QString()}));
    QVERIFY(!e.Adauga({QStringLiteral("300"), QStringLiteral("Prea mare"), QString(), QString(), QString()}));
    QVERIFY(!tabelExista(*l_, QStringLiteral("300")));

    // Depot 1 holds stock: it stays. The new, empty one goes with its table.
    QVERIFY(!e.Sterge(e.IndexRand(1)));
    QVERIFY(tabelExista(*l_, QStringLiteral("1")));
    QVERIFY(e.Sterge(e.IndexRand(7)));
    QVERIFY(!tabelExista(*l_, QStringLiteral("7")));
}

// Two lists share the table TipuriBonConsum and tell their rows apart by the column Ec, which the
// user does not type.
void TestComponenteExterne::fixedKindOfStockDocuments()
{
    EditorSetari iesiri;
    iesiri.Deschide(*l_, QStringLiteral("Alte Documente Iesire"), 1, 1);
    // The blank first value is the key. Here the row must be accepted without one, unlike Rate
    // TVA, where a missing key is refused.
    QVERIFY2(iesiri.Adauga({QString(), QStringLiteral("Consum"), QStringLiteral("Bon"), QStringLiteral("602")}),
             qPrintable(iesiri.mesaj()));
    EditorSetari intrari;
    intrari.Deschide(*l_, QStringLiteral("Alte Documente Intrare"), 1, 1);
    QCOMPARE(intrari.NumarRanduri(), 0);   // each list shows only its own kind
    // None of the four values given was the kind, so the 3 stored in Ec can only have been filled
    // in for the list itself.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Ec FROM TipuriBonConsum WHERE Descriere = 'Consum'")).toInt(), 3);
}

// The window that opened an editor waits for one signal to carry on, so leaving by the button and
// then closing must not raise it twice.
void TestComponenteExterne::leavingRaisesIesireOnce()
{
    EditorSetari e;
    // The spy is attached before Deschide so that a signal raised too early, while opening, would
    // be counted too.
    QSignalSpy iesire(&e, &EditorSetari::Iesire);
    e.Deschide(*l_, QStringLiteral("Casierii"), 1, 1);
    e.cmdIesire->click();
    e.close();
    QCOMPARE(iesire.count(), 1);

    EditorSabloane s;
    QSignalSpy faUnload(&s, &EditorSabloane::FaUnload);
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    s.close();
    QCOMPARE(faUnload.count(), 1);
}

// Runs the period close up to 31 January 2009 over pairs of records, one dated on that day and one
// on 1 February, so both sides of the limit are tested and the closing day itself counts as
// inside.
void TestComponenteExterne::validationClosesThePeriod()
{
    l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
                               " ('FC 1', 5, 1, '2009-01-31', 'C1'), ('FC 2', 5, 1, '2009-02-01', 'C1')"));
    // Depot 2 is already closed to 31 March, later than the date about to be run, which prepares
    // the check further down that a close never moves backwards.
    l_->Execute(QStringLiteral("UPDATE Depozite SET Clienti = '2009-03-31' WHERE Depozit = 2"));
    // Beside the documents, every other record a period closes: the other payments, the notes of
    // the journals and the piece-work records (the payroll of their month waits for them).
    struct Inchis {
        const char *tabel;
        const char *cheie;
        // The column that carries the closed mark; its name differs between the tables (Validat,
        // or V in sal_acord).
        const char *marca;
        // The key of the record inside the period, written as an SQL literal: with quotes where
        // the key is text, as 'API 1', and bare where it is a number, as 1.
        const char *primul;
        // What follows the table name in the INSERT: the column list and two rows, the one inside
        // the period first.
        const char *randuri;
    };
    const Inchis inchise[] = {
        {"CapApi", "Document", "Validat", "'API 1'",
         "(Document, DocumentTert, DataDoc, EC) VALUES ('API 1', 'c1', '2009-01-31', 101), ('API 2', 'c2', '2009-02-01', 111)"},
        {"zConta_CapInregistrari", "IdDocument", "Validat", "'JC 1'",
         "(IdDocument, Jurnal, DataDocument) VALUES ('JC 1', 'JC', '2009-01-31'), ('OD 2', 'OD', '2009-02-01')"},
        {"sal_acord", "IDA", "V", "1", "(IDA, Data) VALUES (1, '2009-01-31'), (2, '2009-02-01')"},
    };
    for (const Inchis &i : inchise)
        l_->Execute(QStringLiteral("INSERT INTO %1 %2").arg(QLatin1String(i.tabel), QLatin1String(i.randuri)));
    ExecutorProceduri x;
    QSignalSpy iesire(&x, &ExecutorProceduri::Iesire);
    x.Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 2, 15), 1);
    QVERIFY(x.disponibila());
    // The window was opened for a working date of 15 February; the close runs to the date in this
    // box instead, which is why FC 2 of 1 February must stay open.
    x.dataValidare->setDate(QDate(2009, 1, 31));
    // By the keyboard alone: Enter leaves the date for the run button, and Enter presses it.
    x.show();
    // Keyboard focus exists only in an active window. Without this wait focusWidget() could be
    // null and the key presses would prove nothing.
    QApplication::setActiveWindow(&x);
    QVERIFY(QTest::qWaitForWindowActive(&x));
    x.dataValidare->setFocus();
    QTest::keyClick(x.dataValidare, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), x.cmdExecuta);
    QTest::keyClick(x.cmdExecuta, Qt::Key_Return);
    QCOMPARE(x.mesaj(), QStringLiteral("Operatiune incheiata cu succes!"));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Validat FROM CAP_IESIRI WHERE Document = 'FC 1'")).toInt(), 1);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Validat FROM CAP_IESIRI WHERE Document = 'FC 2'")).toInt(), 0);
    // The first record of each kind lies in the closed period, the second after it: 1 when only
    // the first was marked (10 more for the second, 1 less for the first left open).
    for (const Inchis &i : inchise)
        QVERIFY2(scalar(*l_, QStringLiteral("SELECT SUM(CASE WHEN %3 = %4 THEN %1 ELSE 10 * %1 END) FROM %2")
                                 .arg(QLatin1String(i.marca), QLatin1String(i.tabel), QLatin1String(i.cheie),
                                      QLatin1String(i.primul)))
                         .toInt() == 1,
                 i.tabel);
    // The three dates are joined into one text so that a single comparison covers them. In SQL a
    // NULL in any of them makes the whole NULL, so a date left unset fails as well.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Clienti || Furnizori || Altele FROM Depozite WHERE Depozit = 1")).toString(),
             QStringLiteral("2009-01-312009-01-312009-01-31"));
    // A later close already made is not moved back.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Clienti FROM Depozite WHERE Depozit = 2")).toString(), QStringLiteral("2009-03-31"));
    x.cmdIesire->click();
    QCOMPARE(iesire.count(), 1);
}

// A date typed with its separators stays in the box whole: the "/" after a part the box
// completed by itself is no second step, and no "/" leaves the box.
void TestComponenteExterne::aDateTypedAsWrittenIsTheDateKept_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QDate>("data");
    // Both parts have two digits, so the box has already moved on when each "/" arrives; a second
    // step there would send the month's digits to the wrong part.
    QTest::newRow("both parts full") << "31/03/2009" << QDate(2009, 3, 31);
    // No day of two digits starts with 5 and no month of two digits with 3, so each part is
    // complete after one digit, before its separator is typed.
    QTest::newRow("short day and month") << "5/3/2009" << QDate(2009, 3, 5);
    // A 1 could still become 10 to 19, so here it is the "/" that ends the day. Ignoring every
    // separator would therefore break this row.
    QTest::newRow("short day, full month") << "1/10/2009" << QDate(2009, 10, 1);
    QTest::newRow("no separators") << "28022009" << QDate(2009, 2, 28);
}

// Types the text key by key into the date box, checks the date and the focus, then leaves by Tab.
void TestComponenteExterne::aDateTypedAsWrittenIsTheDateKept()
{
    QFETCH(QString, tastat);
    QFETCH(QDate, data);
    ExecutorProceduri x;
    // The opening date differs from all the expected ones, so a box that ignored the typing would
    // fail. December also has 31 days, so a typed 31 is a valid day before the month is given.
    x.Deschide(*l_, QStringLiteral("validare"), 2009, QDate(2009, 12, 15), 1);
    QApplication::setActiveWindow(&x);
    QVERIFY(QTest::qWaitForWindowActive(&x));
    x.dataValidare->setFocus();
    // Typing goes to the selected part of the date, so the start has to be fixed at the day.
    x.dataValidare->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(x.dataValidare, tastat);
    QCOMPARE(QApplication::focusWidget(), x.dataValidare);
    QCOMPARE(x.dataValidare->date(), data);
    // After the last digit the box is on the year, its last part, so a single Tab must reach the
    // run button.
    QTest::keyClick(x.dataValidare, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), x.cmdExecuta);
    x.Iesire_();
}

void TestComponenteExterne::otherOperationsAreNotAvailable_data()
{
    QTest::addColumn<QString>("operatie");
    for (const char *o : {"tr-JC", "FIFO", "LIFO", "CUMP", "tr-tva", "tr-121"})
        QTest::newRow(o) << QString::fromLatin1(o);
}

// An operation the window does not offer still opens it, with a text that names the operation, but
// there must be no way to run it.
void TestComponenteExterne::otherOperationsAreNotAvailable()
{
    QFETCH(QString, operatie);
    ExecutorProceduri x;
    x.Deschide(*l_, operatie, 2009, QDate(2009, 2, 15), 1);
    QVERIFY(!x.disponibila());
    QCOMPARE(x.lblOperatie->text(),
             QStringLiteral("Operatiunea \"%1\" nu este disponibila in aceasta versiune.").arg(operatie));
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false
    // merely because its window was not on screen.
    QVERIFY(x.cmdExecuta->isHidden());
    // Called directly, past the hidden button: the refusal has to be in Executa too.
    QVERIFY(!x.Executa());
}

// The failing rows give 0.0 as a filler, since the result is compared only when the expression is
// expected to be valid.
void TestComponenteExterne::calculator_data()
{
    QTest::addColumn<QString>("expresie");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("rezultat");
    // Multiplication binds first: 3*4 = 12, plus 2 is 14. Working from left to right would give
    // 20.
    QTest::newRow("precedence") << "2+3*4" << true << 14.0;
    // Blanks and a decimal comma are both allowed: 150 times 1.19 is 178.5.
    QTest::newRow("parentheses, comma decimals") << "(120 + 30) * 1,19" << true << 178.5;
    // The second minus follows an operator and so is a sign, not a subtraction: -4 divided by -2
    // is 2.
    QTest::newRow("unary minus") << "-4/-2" << true << 2.0;
    // Floating-point division would give infinity here, but the calculator must report failure.
    QTest::newRow("division by zero") << "1/0" << false << 0.0;
    QTest::newRow("unbalanced") << "(1+2" << false << 0.0;
    // The 2 alone would be readable, so this checks that text left over after a number fails the
    // whole expression.
    QTest::newRow("letters") << "2a" << false << 0.0;
}

// Checks the calculation without a window, then the window's opening state. The second part does
// not depend on the row and simply repeats for each.
void TestComponenteExterne::calculator()
{
    QFETCH(QString, expresie);
    QFETCH(bool, ok);
    QFETCH(double, rezultat);
    double r = 0;
    // calculeaza is called without an object: it returns whether the expression was valid and puts
    // the value in r.
    QCOMPARE(FereastraInstrumente::calculeaza(expresie, r), ok);
    // QCOMPARE on doubles allows a tiny relative difference, which a product such as 150 * 1.19
    // needs.
    if (ok)
        QCOMPARE(r, rezultat);

    FereastraInstrumente f;
    QSignalSpy iesire(&f, &FereastraInstrumente::Iesire);
    f.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    QVERIFY(f.lblSesiune->text().contains(QStringLiteral("15/02/2009")));
    // The calendar opens on the working date and, like every text, reads in Romanian.
    QCOMPARE(f.calendar->selectedDate(), QDate(2009, 2, 15));
    QCOMPARE(f.calendar->title(), QStringLiteral("februarie 2009"));
    // The first day name also fixes that the week starts on Monday.
    QCOMPARE(f.calendar->dayNames().first(), QStringLiteral("lun"));
    f.cmdInchide->click();
    QCOMPARE(iesire.count(), 1);
}

// Covers the editor first through its methods and then by keys. The account groups and the chart
// come first because a save is checked against the chart.
void TestComponenteExterne::predefinedEntries()
{
    l_->Execute(QStringLiteral("INSERT INTO zContaGrupa (Grupa) VALUES ('5')"));
    l_->Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('53', '5')"));
    l_->Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('5311', 'Casa', '53'),"
                               " ('4111', 'Clienti', '53')"));
    EditorSabloane s;
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    // Salveaza with 0 makes a new entry and returns its number, above 0; with an existing number
    // it rewrites that entry and returns the same number; a refusal returns 0.
    const int n = s.Salveaza(0, QStringLiteral("Incasare"), {{QStringLiteral("5311"), QStringLiteral("Casa")},
                                                            {QStringLiteral("4111"), QStringLiteral("Clienti")}});
    QVERIFY2(n > 0, qPrintable(s.mesaj()));
    QCOMPARE(s.Sabloane().size(), 1);
    // A re-save rewrites the lines, in their new order.
    QCOMPARE(s.Salveaza(n, QStringLiteral("Incasare numerar"), {{QStringLiteral("4111"), QStringLiteral("Clienti")}}), n);
    // Two lines were stored and one was given, so a single line left means the old ones were
    // replaced and not added to.
    QCOMPARE(s.Linii(n), (QList<EditorSabloane::Linie>{{QStringLiteral("4111"), QStringLiteral("Clienti")}}));
    // An account missing from the chart is refused and nothing changes.
    QCOMPARE(s.Salveaza(n, QStringLiteral("Gresit"), {{QStringLiteral("9999"), QString()}}), 0);
    QVERIFY(s.mesaj().contains(QStringLiteral("9999")));
    // The refused save also carried a new name, Gresit. The old name still standing shows that
    // nothing of it was written, not just that the line was left out.
    QCOMPARE(s.Sabloane().first().second, QStringLiteral("Incasare numerar"));
    QVERIFY(s.Sterge(n));
    // Deleting an entry takes its lines along; otherwise they would stay in the table with no
    // entry to belong to.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM ZConta_LiniiDef")).toInt(), 0);

    // By keys: Nou leaves the focus in the name; a refused save puts it on what it names, the
    // unknown account of the second line (a blank row above it) or the name left empty.
    QVERIFY(QTest::qWaitForWindowActive(&s));
    // The key goes to whatever has the focus, as from a real keyboard, and the button is reached
    // through its Alt shortcut.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // Qt presses a button reached by shortcut with a short animation and reports the click only
    // when it ends, hence the waiting forms of the checks after each Alt key.
    QTRY_COMPARE(QApplication::focusWidget(), s.txtDenumire);
    QTest::keyClicks(s.txtDenumire, QStringLiteral("Plata"));
    s.grilaLinii->setItem(0, 0, new QTableWidgetItem(QStringLiteral("5311")));
    // The lines are in grid rows 0 and 2, with row 1 left blank. The editor must translate the
    // second line back to row 2; counting only the filled lines would put the cursor on row 1. The
    // grid takes ownership of the items.
    s.grilaLinii->setItem(2, 0, new QTableWidgetItem(QStringLiteral("8888")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(s.mesaj().contains(QStringLiteral("8888")));
    QCOMPARE(QApplication::focusWidget(), s.grilaLinii);
    QCOMPARE(s.grilaLinii->currentRow(), 2);
    QCOMPARE(s.grilaLinii->currentColumn(), 0);
    // The unknown account 8888 is still in the grid, so the message about the name shows that the
    // name is checked before the accounts.
    s.txtDenumire->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(s.mesaj().contains(QStringLiteral("denumirea")));
    QCOMPARE(QApplication::focusWidget(), s.txtDenumire);
    QVERIFY(s.Sabloane().isEmpty());
}

// The delete buttons of the editors ask as every delete of a record asks; No keeps the record.
void TestComponenteExterne::deleteButtonAsksFirst()
{
    // Stands in for the message box: it records each question and gives the scripted answer, so no
    // real dialog stops the test. It is declared before the editors, which are given its address,
    // so that it outlives them.
    FakeCutieMesaj mesaj;
    const auto intrebat = [&mesaj] {
        const ApelMesaj a = mesaj.last();
        return a.text == QLatin1String("Doriti Stergerea Inregistrarii ?") && a.icon == 32 && a.buttons == 4 &&
               a.title == QLatin1String("Stergere Inregistrare");
    };

    EditorSetari e;
    e.setCutieMesaj(&mesaj);
    e.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    QVERIFY(e.Adauga({QStringLiteral("9"), QStringLiteral("Redusa"), QString()}));
    // The delete button acts on the current row, so the rate has to be selected first.
    e.grila->setCurrentCell(e.IndexRand(9), 0);
    // No comes first because it must leave the record in place for the Yes round to delete. The
    // second number of each pair is how many records must remain: 1, then 0.
    for (const auto &[raspuns, ramane] : {std::pair{int(CutieMesaj::Nu), 1}, std::pair{int(CutieMesaj::Da), 0}}) {
        mesaj.clear();
        mesaj.script(raspuns);
        e.cmdSterge->click();
        QVERIFY(intrebat());
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM TVA WHERE TVA = 9")).toInt(), ramane);
    }

    l_->Execute(QStringLiteral("INSERT INTO zContaGrupa (Grupa) VALUES ('5')"));
    l_->Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('53', '5')"));
    l_->Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('5311', 'Casa', '53')"));
    EditorSabloane s;
    s.setCutieMesaj(&mesaj);
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    const int n = s.Salveaza(0, QStringLiteral("Incasare"), {{QStringLiteral("5311"), QStringLiteral("Casa")}});
    QVERIFY2(n > 0, qPrintable(s.mesaj()));
    // Saving through the method does not have to select the entry in the list, so it is chosen
    // here for the button to act on.
    s.lstSabloane->setCurrentRow(0);
    for (const auto &[raspuns, ramane] : {std::pair{int(CutieMesaj::Nu), 1}, std::pair{int(CutieMesaj::Da), 0}}) {
        mesaj.clear();
        mesaj.script(raspuns);
        s.cmdSterge->click();
        QVERIFY(intrebat());
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM zConta_IDef")).toInt(), ramane);
    }
}

// Opened again while it is up (the user changed company): the window works on the new
// connection; while the one it had is gone, adding says so instead of doing nothing.
void TestComponenteExterne::utilitiesWindowReopenedOnAnotherCompany()
{
    FereastraInstrumente f;
    {
        // This connection ends with the inner block while the window lives on, which is the state
        // the first half needs: the window still holds on to a connection that no longer exists.
        auto plecata = std::make_unique<Legatura>();
        plecata->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
        f.Deschide(*plecata, QDate(2009, 2, 15), 2009, 7);
    }
    f.txtValuta->setText(QStringLiteral("GBP"));
    QVERIFY(!f.AdaugaValuta());
    QCOMPARE(f.lblValuta->text(), QStringLiteral("Nu exista o conexiune la baza de date."));

    Legatura beta;
    beta.Open(QStringLiteral("Data Source=%1;Initial Catalog=BETA_2010").arg(server_->dir()));
    f.Deschide(beta, QDate(2010, 3, 1), 2010, server_->IdSocietateBeta);
    // The error shown for the lost connection must not survive the reopening.
    QVERIFY(f.lblValuta->text().isEmpty());
    QVERIFY(f.lblSesiune->text().contains(QStringLiteral("BETA_2010"), Qt::CaseInsensitive));
    QVERIFY(f.lblSesiune->text().contains(QStringLiteral("Societate: %1").arg(server_->IdSocietateBeta)));
    f.txtValuta->setText(QStringLiteral("GBP"));
    QVERIFY(f.AdaugaValuta());
    // A new currency starts with a rate of 1.
    QCOMPARE(scalar(beta, QStringLiteral("SELECT Curs FROM LpVal WHERE Valuta = 'GBP'")).toDouble(), 1.0);
    // The fixture's own connection must not have received the currency, which shows the window
    // wrote to the company it was last opened on.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM LpVal WHERE Valuta = 'GBP'")).toInt(), 0);
}

// Adds a currency by the Enter key, then tries two refusals, one by the button and one by calling
// the method, so the three ways in are each used once.
void TestComponenteExterne::utilitiesWindowAddsACurrency()
{
    FereastraInstrumente f;
    f.Deschide(*l_, QDate(2009, 2, 15), 2009, 7);
    // Typed in lower case on purpose; the message below must show it in capitals.
    f.txtValuta->setText(QStringLiteral("gbp"));
    QTest::keyClick(f.txtValuta, Qt::Key_Return);
    QCOMPARE(f.lblValuta->text(), QStringLiteral("Valuta GBP a fost adaugata."));
    QVERIFY(f.txtValuta->text().isEmpty());
    // Committed: the rate table has the column and the price lists the rate.
    // The column is named as the engine keeps names (lower case on PostgreSQL).
    const bool pePostgres = l_->motor() == platform::db::Motor::PostgreSQL;
    // The count must be exactly 1: 0 would mean the column was not added. The name is compared
    // letter by letter, hence the choice by engine.
    QCOMPARE(platform::db::coloaneTabel(*l_, QStringLiteral("Curs Valutar")).count(pePostgres ? "gbp" : "GBP"), 1);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Curs FROM LpVal WHERE Valuta = 'GBP'")).toDouble(), 1.0);
    // The server's refusal shows, and nothing is left open.
    f.txtValuta->setText(QStringLiteral("GBP"));
    f.cmdAdaugaValuta->click();
    QCOMPARE(f.lblValuta->text(), QStringLiteral("Valuta exista deja!"));
    // Three letters were accepted above; a code with a digit must be refused as malformed, which
    // is a different message from the one for a duplicate.
    f.txtValuta->setText(QStringLiteral("G1"));
    QVERIFY(!f.AdaugaValuta());
    QCOMPARE(f.lblValuta->text(), QStringLiteral("Cod valuta incorect!"));
    // A transaction left open by a refusal would take in whatever the connection runs next, so
    // both failures must have ended theirs.
    QVERIFY(!l_->inTransaction());
}

// Leaving an editor with something typed and not saved asks first: No keeps the window and
// what was typed, Yes leaves without writing. A save, or values the editor shows itself, leave
// nothing to ask about.
void TestComponenteExterne::leavingWithTypingNotSavedAsksFirst()
{
    FakeCutieMesaj mesaj;
    // One exit check shared by the editors with plain boxes: type, press Escape and answer No,
    // then press Escape again and answer Yes. A failed QVERIFY in a lambda leaves just the lambda,
    // so the remaining editors are still tried; nume tells which one failed.
    const auto intreabaLaIesire = [&mesaj](QWidget &fereastra, QLineEdit *camp, QSignalSpy &iesire, const char *nume) {
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        // Some boxes open with a value in them; selecting it makes the 7 replace it instead of
        // being added to it.
        camp->selectAll();
        QTest::keyClicks(camp, QStringLiteral("7"));
        // Read back instead of assumed to be 7, because a box may show typed text in its own form.
        // What matters is that it is unchanged after the No.
        const QString scris = camp->text();
        mesaj.clear();
        mesaj.script(CutieMesaj::Nu);
        QTest::keyClick(camp, Qt::Key_Escape);
        // Exactly one question: asking twice for a single Escape would be as wrong as not asking.
        QVERIFY2(mesaj.calls().size() == 1, nume);
        const ApelMesaj a = mesaj.last();
        QVERIFY2(a.text == QLatin1String("Doriti sa iesiti fara salvare ?") && a.icon == 32 &&
                     a.buttons == CutieMesaj::DaNuImplicitNu &&
                     a.title == fereastra.windowTitle(),
                 nume);
        QVERIFY2(fereastra.isVisible() && iesire.isEmpty(), nume);
        QCOMPARE(camp->text(), scris);
        mesaj.script(CutieMesaj::Da);
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY2(fereastra.isHidden(), nume);
        QCOMPARE(iesire.count(), 1);
    };

    // A count of the stored rates before and after the exit shows that answering Yes wrote
    // nothing.
    const auto rate = [this] { return scalar(*l_, QStringLiteral("SELECT count(*) FROM TVA")).toInt(); };
    const int rateInainte = rate();
    EditorSetari setari;
    setari.setCutieMesaj(&mesaj);
    QSignalSpy setariIesire(&setari, &EditorSetari::Iesire);
    setari.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    intreabaLaIesire(setari, setari.campuri.at(0), setariIesire, "EditorSetari");
    QCOMPARE(rate(), rateInainte);

    EditorSabloane sabloane;
    sabloane.setCutieMesaj(&mesaj);
    QSignalSpy sabloaneIesire(&sabloane, &EditorSabloane::FaUnload);
    sabloane.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    intreabaLaIesire(sabloane, sabloane.txtDenumire, sabloaneIesire, "EditorSabloane");

    EditorAjustari ajustari;
    ajustari.setCutieMesaj(&mesaj);
    QSignalSpy ajustariIesire(&ajustari, &EditorAjustari::FaUnload);
    ajustari.Deschide(*l_, 2009, QDate(2009, 3, 1), 1, 2, 0, 0, {}, 1);
    intreabaLaIesire(ajustari, ajustari.txtValoare, ajustariIesire, "EditorAjustari");

    EditorAbsente absente;
    absente.setCutieMesaj(&mesaj);
    QSignalSpy absenteIesire(&absente, &EditorAbsente::FaUnload);
    absente.Deschide(*l_, QStringLiteral("Pop"), QStringLiteral("Ion"), QStringLiteral("1"), 1, QStringLiteral("G"));
    // The helper types into a line edit, and txtZile is not one itself, so the one inside it is
    // looked up.
    intreabaLaIesire(absente, absente.txtZile->findChild<QLineEdit *>(), absenteIesire, "EditorAbsente");

    // The main window's own: a new account asked for by a lookup, a production order.
    const auto conturi = [this] { return scalar(*l_, QStringLiteral("SELECT count(*) FROM zConta_Plan")).toInt(); };
    const int conturiInainte = conturi();
    accounting::EditorPlanGeneral plan;
    plan.setCutieMesaj(&mesaj);
    QSignalSpy planIesire(&plan, &accounting::EditorPlanGeneral::FaUnload);
    plan.Deschide(*l_, QDate(2009, 1, 31), false, 1, 1, {}, {}, {}, {}, {}, false, {});
    intreabaLaIesire(plan, plan.txtCont, planIesire, "EditorPlanGeneral");
    QCOMPARE(conturi(), conturiInainte);

    EditorOrdinLucru ordin;
    ordin.setCutieMesaj(&mesaj);
    QSignalSpy ordinIesire(&ordin, &EditorOrdinLucru::FaUnload);
    ordin.Deschide(*l_, 2009, QDate(2009, 1, 31), false, QString());
    intreabaLaIesire(ordin, ordin.txtCod, ordinIesire, "EditorOrdinLucru");

    // The windows whose rows are typed in a grid (the phases of an operation, the cost centres
    // of a line, the lines of a predefined entry): stepping through the cells without typing
    // asks nothing; a cell typed and still open when the exit button is pressed by its Alt key
    // counts, and stays typed on a No. Each round has a window of its own, as each opening does.
    const auto intreabaLaIesireGrila = [&mesaj]<class F>(QTableWidget *F::*grilaF, int coloana, Qt::Key tastaIesire,
                                                         auto &&deschide, const char *nume) {
        // Sent to the focused widget and not to the window: while a cell is open its editor has
        // the focus, and the shortcut must work from there.
        const auto alt = [tastaIesire] { QTest::keyClick(QApplication::focusWidget(), tastaIesire, Qt::AltModifier); };
        {
            // First round, nothing typed: one step right and one back end on the starting cell.
            // The block destroys this window before the second one is opened.
            F pasi;
            pasi.setCutieMesaj(&mesaj);
            QSignalSpy iesire(&pasi, &F::FaUnload);
            mesaj.clear();
            deschide(pasi);
            QVERIFY(QTest::qWaitForWindowActive(&pasi));
            QTableWidget *grila = pasi.*grilaF;
            grila->setFocus();
            grila->setCurrentCell(0, coloana);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            alt();
            QTRY_VERIFY2(pasi.isHidden(), nume);
            QVERIFY2(mesaj.calls().isEmpty() && iesire.count() == 1, nume);
        }
        F fereastra;
        fereastra.setCutieMesaj(&mesaj);
        QSignalSpy iesire(&fereastra, &F::FaUnload);
        deschide(fereastra);
        QVERIFY(QTest::qWaitForWindowActive(&fereastra));
        QTableWidget *grila = fereastra.*grilaF;
        grila->setFocus();
        grila->setCurrentCell(0, coloana);
        // If making the cell current has already opened its editor, the old content is selected so
        // that the 7 replaces it. Otherwise a 1 in the cell could become 17 or 71.
        if (auto *celula = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            celula->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // Makes sure the cell is still being edited when the exit key comes; had it closed
        // already, the round would not test an unfinished entry.
        QVERIFY2(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nume);
        mesaj.script(CutieMesaj::Nu);
        alt();
        // The first round asked nothing after the fake was cleared, so this is the first question
        // counted, and the total at the end must be 2.
        QTRY_VERIFY2(mesaj.calls().size() == 1, nume);
        const ApelMesaj a = mesaj.last();
        QVERIFY2(a.text == QLatin1String("Doriti sa iesiti fara salvare ?") && a.icon == 32 &&
                     a.buttons == CutieMesaj::DaNuImplicitNu &&
                     a.title == fereastra.windowTitle(),
                 nume);
        QVERIFY2(fereastra.isVisible() && iesire.isEmpty(), nume);
        // Compared as a number because the grid may format it: 7 and 7.00 both pass.
        QVERIFY2(grila->item(0, coloana)->text().toDouble() == 7, qPrintable(grila->item(0, coloana)->text()));
        mesaj.script(CutieMesaj::Da);
        // The focus goes back to the grid first, because Escape in an open cell editor cancels
        // that cell's edit instead of leaving the window.
        grila->setFocus();
        QTest::keyClick(grila, Qt::Key_Escape);
        QTRY_VERIFY2(fereastra.isHidden(), nume);
        QCOMPARE(iesire.count(), 1);
        QCOMPARE(mesaj.calls().size(), 2);
    };

    // Shared ownership lets both rounds open their window on the same collection. It needs one
    // row, or there would be no cell to type in.
    auto faze = std::make_shared<platform::linegrids::ColectieRanduri>();
    faze->Adauga(1, QString(), QStringLiteral("OP1"), QString(), 0, 1, 0, 0, 1, 30, QString());
    intreabaLaIesireGrila(&EditorEtape::grila, 2, Qt::Key_R, [&](EditorEtape &e) { e.Deschide(*l_, faze, 1, 1); },
                          "EditorEtape");

    // The kind of centre VANZ and the centre MAG1 are stored first because the row handed to the
    // dialog names them.
    l_->Execute(QStringLiteral("INSERT INTO yC1 (Cod, Tip, Denumire) VALUES ('VANZ', 0, 'Vanzari')"));
    l_->Execute(QStringLiteral("INSERT INTO yC2 (CodC, Cod, Denumire) VALUES ('MAG1', 'VANZ', 'Magazinul 1')"));
    auto centre = std::make_shared<platform::linegrids::ColectieRanduri>();
    centre->Adauga(1, QString(), QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 100, 0, 0, 1, 0, QString());
    intreabaLaIesireGrila(&DialogCentre::grila, 2, Qt::Key_R,
                          [&](DialogCentre &d) { d.Deschide(*l_, centre, 100, false, 1, 1); }, "DialogCentre");

    intreabaLaIesireGrila(&EditorSabloane::grilaLinii, 1, Qt::Key_I,
                          [&](EditorSabloane &e) { e.Deschide(*l_, QDate(2009, 1, 31), 1, 1); }, "EditorSabloane");

    // Typed and written: nothing is lost, nothing is asked.
    EditorSetari scris;
    // The fake has no answer scripted for this part, and the empty call list at the end shows that
    // none was needed.
    scris.setCutieMesaj(&mesaj);
    scris.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    QTest::keyClicks(scris.campuri.at(0), QStringLiteral("9"));
    QTest::keyClicks(scris.campuri.at(1), QStringLiteral("Redusa"));
    scris.cmdAdauga->click();
    QVERIFY2(scris.mesaj().isEmpty(), qPrintable(scris.mesaj()));
    mesaj.clear();
    QTest::keyClick(scris.grila, Qt::Key_Escape);
    QVERIFY(scris.isHidden());
    QVERIFY(mesaj.calls().isEmpty());
}

// The settings and predefined-entries editors open as a lookup's "new" needs them: the boxes
// blank and the focus in the first one to type, even with rows stored; choosing a row shows it.
void TestComponenteExterne::editorsOpenBlankForANewRecord()
{
    l_->Execute(QStringLiteral("INSERT INTO TVA (TVA, DenumireTVA) VALUES (7, 'Redusa 7')"));
    l_->Execute(QStringLiteral("INSERT INTO zConta_IDef (Descriere) VALUES ('Incasare')"));

    EditorSetari e;
    e.Deschide(*l_, QStringLiteral("Rate TVA"), 1, 1);
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QVERIFY(e.NumarRanduri() >= 1);
    QCOMPARE(QApplication::focusWidget(), e.campuri.at(0));
    // std::as_const keeps the range loop from detaching, and so copying, the shared Qt container.
    for (QLineEdit *camp : std::as_const(e.campuri))
        QVERIFY2(camp->text().isEmpty(), qPrintable(camp->objectName()));
    // Choosing the row must fill the boxes that were blank on opening; the second box is the name.
    e.grila->setCurrentCell(e.IndexRand(7), 0);
    QCOMPARE(e.campuri.at(1)->text(), QStringLiteral("Redusa 7"));
    e.close();

    EditorSabloane s;
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QVERIFY(!s.Sabloane().isEmpty());
    QCOMPARE(QApplication::focusWidget(), s.txtDenumire);
    QVERIFY(s.txtDenumire->text().isEmpty());
    // The last position is the count minus one: with one entry stored that is row 0.
    s.lstSabloane->setCurrentRow(int(s.Sabloane().size()) - 1);
    QCOMPARE(s.txtDenumire->text(), QStringLiteral("Incasare"));
}

QTEST_MAIN(TestComponenteExterne)
#include "tst_componenteexterne.moc"
