// The stock-document screen on a fixture server: the header's date check and start, the lines
// moving the depot's live stock at once, the save (and the save that has nothing to write),
// and the stored document loaded, refused as validated, missing or empty.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/components/componentfactory.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "stock/osbonconsum.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "platform/reports/raportdocumente.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QScopeGuard>
#include <algorithm>
#include "server/demo.h"

using platform::components::CutieMesaj;
using platform::linegrids::LineGridDriver;
using stock::OsBonConsum;

// The cases drive one stock-document screen against a fixture server built once in initTestCase.
// deschide opens the screen for a document class and porneste goes on to start a document;
// LineGridDriver then works the lines, Salveaza stores them, and plain SQL reads back what reached
// the tables. All cases share the same database, and cleanup does not remove stored headers or put
// stock back. A case that stores a document therefore has to delete it, because later cases expect
// document numbers to begin at 1 and count rows without a WHERE.
class TestOsBonConsum : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void ecranNegruSiFocusGri();
    void antetulPastreazaFocusul();
    void depoziteleInOrdine();
    void f2DeschideInstrumentele();
    void dataValidarii_data();
    void dataValidarii();
    void pornire_data();
    void pornire();
    void numarTastatGol();
    void dupaRefuzPornesteCuDataDinAntet_data();
    void dupaRefuzPornesteCuDataDinAntet();
    void limitaSerie_data();
    void limitaSerie();
    void primitorLung_data();
    void primitorLung();
    void liniiMiscaStocul();
    void salvare();
    void salvareFaraSchimbari();
    void transferulMutaDestinatia();
    void incarcare_data();
    void incarcare();
    void tiparireNota_data();
    void tiparireNota();
    void tiparireAviz_data();
    void tiparireAviz();
    void demonstratia();

private:
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    OsBonConsum &ecran() { return platform::forms::instance<OsBonConsum>(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Reads depot 1 only, since each depot keeps its stock in a table named by its number; depot 2
    // is read from [2] where a case needs it. An unknown product reads as 0.
    double stoc(const QString &cod) { return valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(); }
    // Counts the locks of all computers, not just this one's, so a lock planted for another
    // computer counts too.
    int blocari() { return valoare(QStringLiteral("SELECT count(*) FROM Lockup")).toInt(); }
    // The screen of class `ec` loaded, depot 1 picked and the date passed.
    OsBonConsum &deschide(int ec);
    // A started document of class `ec` with type `tip`.
    OsBonConsum &porneste(int ec, int tip, const QString &descriere);

    // Owns the client and its server connection. mesaj(), legatura() and the SQL helpers go
    // through it, so none of them may be called before initTestCase has made it.
    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

void TestOsBonConsum::initTestCase()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    stock::inregistreazaEcranele();
    // Ec is the document class: 2 a receipt, 3 an issue, 4 a transfer. Types 902 to 904 are
    // numbered 900 + class, and tiparireNota counts on that to find its row. The print forms of
    // 905 and 906 differ only in the case of their first letter, which is enough to make them
    // behave differently.
    legatura().Execute(QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec)"
                                      " VALUES (902, 'Intrare diversa', 'Bon Consum', '371', 2),"
                                      " (903, 'Consum', 'Bon Consum', '601', 3), (904, 'Transfer', 'Nota', '371', 4),"
                                      " (905, 'Aviz intrare', 'aviz', '371', 2), (906, 'Aviz iesire', 'Aviz', '371', 3)"));
}

// Qt Test runs this after each case and each data row, also when one fails. It undoes what the
// screen leaves in the process and in the locks, but not document headers, lines or stock.
void TestOsBonConsum::cleanup()
{
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    ModulSubrutine::ElibereazaDocument();
    // A lookup opened by a case leaves its grid set and the main window disabled; both are put
    // back so the next case can open a list and take input.
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
    // A validation date left behind would make later cases fail, because deschide dates its
    // documents 15 March 2009 and a start checks that date against this column.
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = NULL"));
    // A failed case may leave its lock behind; the next case starts with none.
    legatura().Execute(QStringLiteral("DELETE FROM Lockup"));
}

// Brings the screen to the point where the date has been passed, without pressing a key in the
// date box. The header's date check is therefore not exercised here; dataValidarii sends the key
// itself.
OsBonConsum &TestOsBonConsum::deschide(int ec)
{
    // The whole context is replaced first and the class set after it, before Load; in the other
    // order the class would be wiped again.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = quint8(ec);
    OsBonConsum &e = ecran();
    e.Load();
    e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
    e.DataInv->setValue(QDate(2009, 3, 15));
    // The session keeps its own copy of the date beside the one in the box. Both are set to the
    // same day here, as if the user had confirmed it.
    ModulSubrutine::Context().DataDocCurent = QDate(2009, 3, 15);
    ModulSubrutine::Context().DataPlatiiCurenta = QDate(2009, 3, 15);
    return e;
}

// Returns the screen whether or not the document started: dupaRefuzPornesteCuDataDinAntet uses it
// to provoke a refusal. A case that needs a running document should check DocumentPornit.
OsBonConsum &TestOsBonConsum::porneste(int ec, int tip, const QString &descriere)
{
    OsBonConsum &e = deschide(ec);
    // A transfer needs its destination before the type is picked, because picking the type is what
    // starts the document and writes the header with both depots.
    if (ec == 4)
        e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
    // The picked row carries the description, print form, account and type number in that order.
    // The form passed is "Bon Consum" whatever the type's stored row says, so type 904 starts here
    // without its own form 'Nota'.
    e.aleTipul({QStringLiteral("1"), descriere, QStringLiteral("Bon Consum"), QStringLiteral("371"), QString::number(tip)});
    return e;
}

// The document is dated 15 March, and its date must be later than the depot's last validation: a
// validation on the 15th refuses it, one on the 14th lets it pass, and so does an empty column.
void TestOsBonConsum::dataValidarii_data()
{
    QTest::addColumn<QVariant>("validare");
    QTest::addColumn<bool>("trece");
    QTest::newRow("never validated") << QVariant() << true;
    QTest::newRow("same day") << QVariant(QStringLiteral("2009-03-15")) << false;
    QTest::newRow("the day before") << QVariant(QStringLiteral("2009-03-14")) << true;
}

void TestOsBonConsum::dataValidarii()
{
    QFETCH(QVariant, validare);
    QFETCH(bool, trece);
    // The invalid QVariant of the first row is bound as NULL, which stands for a depot that was
    // never validated.
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = ? WHERE Depozit = 1"), {validare});
    OsBonConsum &e = deschide(3);
    int tasta = platform::forms::vbKey::Return;
    // Emitting the signal directly runs the date check without showing the window or giving the
    // box the focus.
    Q_EMIT e.DataInv->KeyDown(tasta, 0);
    if (trece) {
        QVERIFY(mesaj().calls().isEmpty());
        return;
    }
    QCOMPARE(mesaj().last().title, QStringLiteral("DATA GRESITA"));
    // Only the beginning of the message is compared. The dates in it are written day first, so the
    // stored 2009-03-15 has to appear as 15/03/2009.
    QVERIFY(mesaj().last().text.startsWith(
        QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                       "Data ultimei validari : 15/03/2009\r\nData document introdus : 15/03/2009")));
}

// Receipts and issues share a table and a key prefix, while transfers have their own. The number 1
// holds only while the table has no earlier header, so a case that leaves one behind breaks these
// rows. dupaRefuzPornesteCuDataDinAntet uses the same rows.
void TestOsBonConsum::pornire_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("tabel");
    QTest::newRow("receipt") << 2 << 902 << "INTRARI/IESIRI 1" << "CapBonConsum";
    QTest::newRow("issue") << 3 << 903 << "INTRARI/IESIRI 1" << "CapBonConsum";
    QTest::newRow("transfer") << 4 << 904 << "TRANSFER 1" << "CapTransF";
}

void TestOsBonConsum::pornire()
{
    QFETCH(int, ec);
    QFETCH(int, tip);
    QFETCH(QString, cheie);
    QFETCH(QString, tabel);
    OsBonConsum &e = porneste(ec, tip, QStringLiteral("Tip"));
    QCOMPARE((*e.txt)(3)->text(), cheie);
    QVERIFY(e.DocumentPornit());
    QVERIFY(!e.frmAntet->isEnabled());
    // 200 is the line limit of a document that is not numbered from a series; limitaSerie covers
    // the smaller ones. The single line present is the blank one waiting for input.
    QCOMPARE(e.LiniiBon->NrLiniiDoc(), 200);
    QCOMPARE(e.LiniiBon->Linii()->NumarElemente(), 1);
    // The captions above the lines are the only column heading, each over its own column.
    LineGridDriver linii(*e.LiniiBon);
    QVERIFY(!linii.ownHeading());
    QCOMPARE(linii.captionsAbove(), (QStringList{QStringLiteral("Cod Produs"), QStringLiteral("Denumire Produs"),
                                                 QStringLiteral("Cantitate"), QStringLiteral("Pret "),
                                                 QStringLiteral("Valoare Neta")}));
    QCOMPARE(blocari(), 1);
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // test's own constants; the key is still bound as a value.
    const QString col = ec == 4 ? QStringLiteral("IdTransfer") : QStringLiteral("IdBonConsum");
    QCOMPARE(valoare(QStringLiteral("SELECT Depozit FROM %1 WHERE %2 = ?").arg(tabel, col), {cheie}).toInt(), 1);
    if (ec == 4)
        QCOMPARE(valoare(QStringLiteral("SELECT CatreDepozit FROM CapTransF WHERE IdTransfer = ?"), {cheie}).toInt(), 2);
    // Left without a save: the lock goes, the header started on the server stays for the browser.
    ModulSubrutine::ElibereazaDocument();
    // Releasing the document drops only the lock. Without this delete the next start would not be
    // given number 1.
    legatura().Execute(QStringLiteral("DELETE FROM %1").arg(tabel));
}

// An issue numbered from a delivery-note series takes as many lines as its paper holds: 31 on
// "A4" exactly, 6 on any other paper, "a4" included; the stored document opens with the same limit.
void TestOsBonConsum::limitaSerie_data()
{
    // Each row has its own series number because the series stay in the table after the case; a
    // repeated IdSerie would meet the row inserted before it.
    QTest::addColumn<int>("serie");
    QTest::addColumn<QString>("hartie");
    QTest::addColumn<int>("limita");
    QTest::newRow("A4") << 61 << "A4" << 31;
    QTest::newRow("a4") << 62 << "a4" << 6;
    QTest::newRow("A5") << 63 << "A5" << 6;
}

// Checks the limit twice: first on a document started from the series, then on the same document
// opened again from the tables, where it has to be worked out anew from what was stored.
void TestOsBonConsum::limitaSerie()
{
    QFETCH(int, serie);
    QFETCH(QString, hartie);
    QFETCH(int, limita);
    const QString cod = QStringLiteral("S%1").arg(serie);
    legatura().Execute(QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc,"
                                      " TipHartie, TipFactura, NumarCopii) VALUES (?, 'Avize', ?, 'A', 1, 100, ?, 'Normal', 1)"),
                       {serie, cod, hartie});
    OsBonConsum &e = deschide(3);
    (*e.txt)(1)->setText(QStringLiteral("Partener"));
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Aviz iesire"), QStringLiteral("Aviz"), QStringLiteral("371"),
                QStringLiteral("906")});
    e.aleSeria({QStringLiteral("1"), QStringLiteral("Avize"), cod, QString(), QStringLiteral("100"), QString(), hartie,
                QString::number(serie)});
    QVERIFY2(e.DocumentPornit(), qPrintable(mesaj().calls().isEmpty() ? QString() : mesaj().last().text));
    QCOMPARE(e.LiniiBon->NrLiniiDoc(), limita);
    const QString cheie = ModulSubrutine::Context().DocumentCurent;
    // The key is the series code, a blank and the number, so series 61 gives a key beginning with
    // "S61 ". The code is what ties the stored document back to its series.
    QVERIFY(cheie.startsWith(cod + u' '));
    // The line is written straight into the table, so no stock moves. It is needed because a
    // stored document without lines is refused at loading, as incarcare shows.
    legatura().Execute(QStringLiteral("INSERT INTO LiniiBonC VALUES (?, 'P1', 'Lapte', 1, 5, 1)"), {cheie});
    ModulSubrutine::ElibereazaDocument();
    e.Unload();

    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 3;
    ModulSubrutine::Context().DocumentCurent = cheie;
    // Operation 10 opens a stored document under this computer's lock and gives 0 when it
    // succeeds. Class and key must already be in the context, and the lock of the first half must
    // have been released.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.LiniiBon->NrLiniiDoc(), limita);
    ModulSubrutine::ElibereazaDocument();
    e.Unload();
    legatura().Execute(QStringLiteral("DELETE FROM LiniiBonC WHERE Document = ?"), {cheie});
    legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum WHERE IdBonConsum = ?"), {cheie});
}

// A receiver typed past its column's 50 characters is stopped at the box: the document starts,
// with the receiver as typed up to 50 characters.
void TestOsBonConsum::primitorLung_data()
{
    // Only receipts and issues are tried: in a transfer box 1 picks the destination depot, as
    // depoziteleInOrdine shows, and holds no receiver.
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("tabel");
    QTest::newRow("other receipt") << 2 << 902 << QStringLiteral("CapBonConsum");
    QTest::newRow("other issue") << 3 << 903 << QStringLiteral("CapBonConsum");
}

void TestOsBonConsum::primitorLung()
{
    QFETCH(int, ec);
    QFETCH(int, tip);
    QFETCH(QString, tabel);
    OsBonConsum &e = deschide(ec);
    // Sixty characters go in one key at a time and the box keeps the first fifty.
    QTest::keyClicks((*e.txt)(1), QString(60, QLatin1Char('R')));
    QCOMPARE((*e.txt)(1)->text(), QString(50, QLatin1Char('R')));
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Tip"), QStringLiteral("Bon Consum"), QStringLiteral("371"),
                QString::number(tip)});
    QVERIFY(e.DocumentPornit());
    // The query has no WHERE and reads the first row, so it relies on the table holding just the
    // header started here.
    QCOMPARE(valoare(QStringLiteral("SELECT Primitor FROM %1").arg(tabel)).toString(), QString(50, QLatin1Char('R')));
    ModulSubrutine::ElibereazaDocument();
    legatura().Execute(QStringLiteral("DELETE FROM %1").arg(tabel));
}

// A receipt whose print form is "aviz" carries the number of the paper that came with the goods.
// Picking its type therefore does not start it; Return in box 3 does, once a number has been
// typed.
void TestOsBonConsum::numarTastatGol()
{
    OsBonConsum &e = deschide(2);
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Aviz intrare"), QStringLiteral("aviz"), QStringLiteral("371"),
                QStringLiteral("905")});
    QVERIFY(!e.DocumentPornit());
    int tasta = platform::forms::vbKey::Return;
    (*e.txt)(3)->setText(QStringLiteral("   "));
    // Three blanks count as no number: the message comes and no header is written, so the same
    // screen can go on to the second try.
    Q_EMIT(*e.txt)(3)->KeyDown(tasta, 0);
    QCOMPARE(mesaj().last().text, QStringLiteral("Introduceti un document valid!"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Document Gresit"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapBonConsum")).toInt(), 0);
    // A pasted quote is a key like any other.
    (*e.txt)(3)->setText(QStringLiteral("x' OR '1'='1"));
    tasta = platform::forms::vbKey::Return;
    Q_EMIT(*e.txt)(3)->KeyDown(tasta, 0);
    QVERIFY(e.DocumentPornit());
    // The text has to come back character for character, quotes included, which shows that the key
    // reached the table as a value and not as part of a statement.
    QCOMPARE(valoare(QStringLiteral("SELECT IdBonConsum FROM CapBonConsum")).toString(), QStringLiteral("x' OR '1'='1"));
    ModulSubrutine::ElibereazaDocument();
    legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum"));
}

// A refused Start sends the header back to be entered again and clears the session's date; the
// type picked again before the date was passed again still starts with the date in its box,
// checked, never without one. The refusal here is the key the server would give, held by
// another live computer until the header is entered again.
void TestOsBonConsum::dupaRefuzPornesteCuDataDinAntet_data()
{
    // The three classes as the first start takes them.
    pornire_data();
}

// Goes through three starts of the same header: refused for a key that is held, refused for the
// date, and accepted. None of the later picks touches the date box, so the accepted start can only
// have taken its date from there.
void TestOsBonConsum::dupaRefuzPornesteCuDataDinAntet()
{
    QFETCH(int, ec);
    QFETCH(int, tip);
    QFETCH(QString, cheie);
    QFETCH(QString, tabel);
    // The Crashed row carries the current time, so that ALTUL counts as a computer still at work
    // and its lock on the key is respected.
    legatura().Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('ALTUL', GETUTCDATE())"));
    legatura().Execute(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, 'ALTUL')"), {cheie});
    // A failed check returns from the case at once, and cleanup removes neither the Crashed row
    // nor the header. The guard does so on every way out, releasing the document before its header
    // is deleted.
    const auto curata = qScopeGuard([&] {
        ModulSubrutine::ElibereazaDocument();
        legatura().Execute(QStringLiteral("DELETE FROM Crashed WHERE ComputerName = 'ALTUL'"));
        legatura().Execute(QStringLiteral("DELETE FROM %1").arg(tabel));
    });
    // The rest of the header after the date, as the user enters it again.
    const auto restulAntetului = [&](OsBonConsum &e) {
        e.aleDepozitPlecare({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Central")});
        if (ec == 4)
            e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
        e.aleTipul({QStringLiteral("1"), QStringLiteral("Tip"), QStringLiteral("Bon Consum"), QStringLiteral("371"),
                    QString::number(tip)});
    };
    OsBonConsum &e = porneste(ec, tip, QStringLiteral("Tip"));
    QVERIFY(!e.DocumentPornit());
    // This is the state that matters: after a refusal the session has no date, although the box
    // still shows one.
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, DataZero);
    legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE ComputerName = 'ALTUL'"));
    mesaj().clear();

    // The box still shows the 15th: a validation on the 20th refuses it, one before lets it pass.
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = '2009-03-20' WHERE Depozit = 1"));
    // The box says 15 March and the validation is on the 20th, so the start is refused. Were the
    // date not checked again at the start, a header would be written and the count below would be
    // 1.
    restulAntetului(e);
    QVERIFY(!e.DocumentPornit());
    QVERIFY2(!mesaj().calls().isEmpty() && mesaj().last().title == QLatin1String("DATA GRESITA"),
             qPrintable(mesaj().calls().isEmpty() ? QString() : mesaj().last().text));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM %1").arg(tabel)).toInt(), 0);

    mesaj().clear();
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = '2009-03-01' WHERE Depozit = 1"));
    restulAntetului(e);
    QVERIFY2(mesaj().calls().isEmpty(), qPrintable(mesaj().calls().isEmpty() ? QString() : mesaj().last().text));
    QVERIFY(e.DocumentPornit());
    // The key is the one refused at first: the two failed starts have used up no number.
    QCOMPARE((*e.txt)(3)->text(), cheie);
    const QString col = ec == 4 ? QStringLiteral("IdTransfer") : QStringLiteral("IdBonConsum");
    // Only the first ten characters are compared, so a time part stored with the date does not
    // matter.
    QCOMPARE(valoare(QStringLiteral("SELECT Data FROM %1 WHERE %2 = ?").arg(tabel, col), {cheie}).toString().left(10),
             QStringLiteral("2009-03-15"));
}

// Follows P1 through one line with 10 in stock and 2 reserved: asking 5 leaves 5, asking 20 grants
// 8 and leaves 2, lowering to 3 leaves 7. The stock moves when a quantity is entered, not at the
// save.
void TestOsBonConsum::liniiMiscaStocul()
{
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 2 WHERE COD = 'P1'"));
    OsBonConsum &e = porneste(3, 903, QStringLiteral("Consum"));
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Lapte"), QStringLiteral("2.5")});
    d.setQuantity(1, 5);
    QCOMPARE(stoc(QStringLiteral("P1")), 5.0);
    // More than the free stock (10 - 2 reserved) is cut down to it.
    d.setQuantity(1, 20);
    // The line's own 5 count as available again: 5 held plus the 3 still free (5 in stock less 2
    // reserved) make 8.
    QCOMPARE(d.lines().at(0).Cantitate(), 8.0);
    QCOMPARE(stoc(QStringLiteral("P1")), 2.0);
    // The total follows the quantity granted, 8 × 2.5 = 20, not the 20 pieces asked for.
    QCOMPARE(e.txtVAlNET->Valoare(), 20.0);
    // Lowered: the difference goes back.
    d.setQuantity(1, 3);
    QCOMPARE(stoc(QStringLiteral("P1")), 7.0);
    // Nothing free of P2 (2 in stock, 2 reserved).
    d.setCell(2, 0, QString());
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine"), QStringLiteral("1")});
    d.setQuantity(2, 4);
    QCOMPARE(d.lines().at(1).Cantitate(), 0.0);
    QCOMPARE(mesaj().last().text, QStringLiteral("Pentru produsul P2\r\n Nu Exista Marfa In Stoc !"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Lipsa Marfa"));
    d.escape();
    e.Salveaza();
    // The save stores the lines but must not take the stock a second time: 7 before, 7 after.
    QCOMPARE(stoc(QStringLiteral("P1")), 7.0);
    legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum"));
    // Only the stock is put back and the reserved 2 stay, so a later case that depends on R has to
    // set it, as transferulMutaDestinatia does.
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10 WHERE COD = 'P1'"));
}

// Saves a receipt with a product line and a text line, then loads it again and compares both lines
// by code and text, in order.
void TestOsBonConsum::salvare()
{
    OsBonConsum &e = porneste(2, 902, QStringLiteral("Intrare"));
    const QString cheie = (*e.txt)(3)->text();
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Lapte"), QStringLiteral("2")});
    d.setQuantity(1, 4);
    d.setCell(2, 0, QString());
    d.textLine(QStringLiteral("livrat de 'x'"));
    d.escape();
    // Leaving the lines with Escape brings up frmTrans, from which the document is saved.
    QVERIFY(e.frmTrans->isVisibleTo(e.host()));
    QStringList inainte;
    for (const auto &r : d.lines())
        inainte << r.CodProdus() + u'|' + r.Text();
    e.Salveaza();
    // The form is unloaded but the object lives on, so the reference is still good for the Load
    // further down.
    QVERIFY(!e.isLoaded());
    QCOMPARE(blocari(), 0);
    // The header's value is worked out from the lines: 4 pieces at 2 make 8.
    QCOMPARE(valoare(QStringLiteral("SELECT Valoare FROM CapBonConsum WHERE IdBonConsum = ?"), {cheie}).toDouble(), 8.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ?"), {cheie}).toDouble(), 4.0);
    QCOMPARE(valoare(QStringLiteral("SELECT [Text] FROM [Linii_Text] WHERE Document = ?"), {cheie}).toString(),
             QStringLiteral("livrat de 'x'"));
    // Reloaded: the text line comes back in its place.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 2;
    ModulSubrutine::Context().DocumentCurent = cheie;
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QStringList dupa;
    for (const auto &r : LineGridDriver(*e.LiniiBon).lines())
        dupa << r.CodProdus() + u'|' + r.Text();
    // Before the save the grid also held its blank entry line, which gives a bare "|". It is not
    // stored, so it is dropped before the two lists are compared.
    inainte.removeAll(QStringLiteral("|"));
    QCOMPARE(dupa, inainte);
    QCOMPARE(dupa.size(), 2);
    e.Salveaza();
    legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum"));
    legatura().Execute(QStringLiteral("DELETE FROM [Linii_Text]"));
    // The receipt brought 4 pieces into depot 1; the stock goes back to the 10 the other cases
    // start from.
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10 WHERE COD = 'P1'"));
}

// The stored header says 99 although its only line is worth 1 × 5 = 5. The mismatch is deliberate:
// a save that wrote the header again from the lines would turn 99 into 5 and give itself away.
void TestOsBonConsum::salvareFaraSchimbari()
{
    legatura().Execute(QStringLiteral("INSERT INTO CapBonConsum (IdBonConsum, Data, Depozit, [Tip Bon Consum], Valoare, Ec)"
                                      " VALUES ('S 1', '2009-03-10', 1, 903, 99, 3)"));
    legatura().Execute(QStringLiteral("INSERT INTO LiniiBonC VALUES ('S 1', 'P1', 'Lapte', 1, 5, 1)"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("S 1");
    ModulSubrutine::Context().EcCurent = 3;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    OsBonConsum &e = ecran();
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.txtVAlNET->Valoare(), 99.0);
    e.Salveaza();
    QCOMPARE(valoare(QStringLiteral("SELECT Valoare FROM CapBonConsum WHERE IdBonConsum = 'S 1'")).toDouble(), 99.0);
    // The lock has to go even when the save had nothing to write, or the document would stay
    // closed to other computers.
    QCOMPARE(blocari(), 0);
    legatura().Execute(QStringLiteral("DELETE FROM CapBonConsum"));
}

// The client moves only the source depot; the destination follows the stored lines, and the
// browser's delete (Start 11) gives both back.
void TestOsBonConsum::transferulMutaDestinatia()
{
    // Both depots begin from known figures, nothing reserved: 10 in the source and 1 in the
    // destination. The insert for depot 2 also handles a row that is already there.
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 0 WHERE COD = 'P1'"));
    legatura().Execute(QStringLiteral("INSERT INTO [2] (COD, Stoc) VALUES ('P1', 1)"
                                      " ON CONFLICT (COD) DO UPDATE SET Stoc = excluded.Stoc, R = 0, C = 0"));
    const auto curata = qScopeGuard([this] { legatura().Execute(QStringLiteral("DELETE FROM CapTransF")); });
    const auto stoc2 = [this] { return valoare(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'")).toDouble(); };
    OsBonConsum &e = porneste(4, 904, QStringLiteral("Transfer"));
    const QString cheie = (*e.txt)(3)->text();
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Lapte"), QStringLiteral("2")});
    d.setQuantity(1, 4);
    QCOMPARE(stoc2(), 1.0);  // nothing arrives before the save
    d.escape();
    e.Salveaza();
    // The source gave its 4 when the line was entered (10 - 4 = 6); the destination receives them
    // with the save (1 + 4 = 5).
    QCOMPARE(stoc(QStringLiteral("P1")), 6.0);
    QCOMPARE(stoc2(), 5.0);
    // Re-saved with 3: the destination keeps only what the lines say.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 4;
    ModulSubrutine::Context().DocumentCurent = cheie;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    LineGridDriver(*e.LiniiBon).setQuantity(1, 3);
    e.Salveaza();
    // Going from 4 to 3 returns one piece to the source (6 + 1 = 7) and takes one from the
    // destination (5 - 1 = 4).
    QCOMPARE(stoc(QStringLiteral("P1")), 7.0);
    QCOMPARE(stoc2(), 4.0);

    // The destination issues 3 of them. Lowering the line to 1 would take 2 back from the 1 left
    // there: the save is refused whole, and so is the delete.
    legatura().Execute(QStringLiteral("UPDATE [2] SET Stoc = 1 WHERE COD = 'P1'"));
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 4;
    ModulSubrutine::Context().DocumentCurent = cheie;
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    LineGridDriver(*e.LiniiBon).setQuantity(1, 1);
    mesaj().clear();
    e.Salveaza();
    QCOMPARE(mesaj().last().title, QStringLiteral("Lipsa Marfa"));
    QCOMPARE(mesaj().last().text, QStringLiteral("Pentru produsul P1\r\n Nu Exista Marfa In Stoc !"));
    // After a refusal the form stays loaded and the stored line still says 3, so the user can
    // correct the quantity and save again.
    QVERIFY(e.isLoaded());
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiTransfer WHERE Document = ?"), {cheie}).toDouble(), 3.0);
    QCOMPARE(stoc2(), 1.0);
    // Back to the lines and to 3: the save goes through and the destination keeps its 1.
    e.RevinoLaDocument();
    // With 3 again equal to the stored quantity, nothing has to be taken from the destination, so
    // its single piece is no obstacle. The source ends at 7 as before.
    LineGridDriver(*e.LiniiBon).setQuantity(1, 3);
    e.Salveaza();
    QVERIFY(!e.isLoaded());
    QCOMPARE(stoc(QStringLiteral("P1")), 7.0);
    QCOMPARE(stoc2(), 1.0);
    ModulSubrutine::Context().DocumentCurent = cheie;
    ModulSubrutine::Context().EcCurent = 4;
    // Operation 11 deletes the document and gives 7 when the destination no longer holds the
    // goods: 3 would have to come back and only 1 is there. The line must still be stored
    // afterwards.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 11, .Client = QStringLiteral("nueclient")}), 7);
    ModulSubrutine::ElibereazaDocument();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiTransfer")).toInt(), 1);
    legatura().Execute(QStringLiteral("UPDATE [2] SET Stoc = 4 WHERE COD = 'P1'"));   // the goods came back

    ModulSubrutine::Context().DocumentCurent = cheie;
    ModulSubrutine::Context().EcCurent = 4;
    // Now the destination holds 4, so the delete can take its 3 back (4 - 3 = 1) and return them
    // to the source (7 + 3 = 10), the figures the case began with.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 11, .Client = QStringLiteral("nueclient")}), 0);
    ModulSubrutine::ElibereazaDocument();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiTransfer")).toInt(), 0);
    QCOMPARE(stoc(QStringLiteral("P1")), 10.0);
    QCOMPARE(stoc2(), 1.0);
}

// Three states of a stored transfer, each with its own message: no header, a header without lines,
// and a validated document. Only the last one leaves the screen open, for viewing.
void TestOsBonConsum::incarcare_data()
{
    QTest::addColumn<bool>("antet");
    QTest::addColumn<bool>("linie");
    QTest::addColumn<bool>("validat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ramaneDeschis");
    QTest::newRow("deleted") << false << false << false << "Acest document a fost sters!!" << false;
    QTest::newRow("no lines") << true << false << false << "Acest document nu contine linii!!" << false;
    QTest::newRow("validated") << true << true << true << "Acest Document nu poate fi modificat !" << true;
}

void TestOsBonConsum::incarcare()
{
    QFETCH(bool, antet);
    QFETCH(bool, linie);
    QFETCH(bool, validat);
    QFETCH(QString, text);
    QFETCH(bool, ramaneDeschis);
    if (antet)
        legatura().Execute(QStringLiteral("INSERT INTO CapTransF (IdTransfer, Data, Depozit, TipTransfer, CatreDepozit,"
                                          " Valoare, Validat) VALUES ('T 1', '2009-03-10', 1, 904, 2, 5, ?)"),
                           {validat ? 1 : 0});
    if (linie)
        legatura().Execute(QStringLiteral("INSERT INTO LiniiTransfer VALUES ('T 1', 'P1', 'Lapte', 1, 5, 1)"));
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("T 1");
    ModulSubrutine::Context().EcCurent = 4;
    // The start succeeds in all three states, even with no header stored. The refusal comes from
    // the load that follows, which also has to give back the lock.
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    OsBonConsum &e = ecran();
    e.Load();
    e.IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(mesaj().last().text, text);
    QCOMPARE(blocari(), 0);
    QCOMPARE(e.isLoaded(), ramaneDeschis);
    if (ramaneDeschis) {
        // The validated document is shown read-only, and a save from that state must leave its
        // line as it was.
        QVERIFY(e.LiniiBon->vizualizeaza());
        e.Salveaza();
        QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiTransfer")).toInt(), 1);
    }
    // The header of a document without lines is kept.
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapTransF")).toInt(), antet ? 1 : 0);
    legatura().Execute(QStringLiteral("DELETE FROM CapTransF"));
}

// The print form picks the component: only "Bon Consum" exactly is a voucher, only "Aviz"
// exactly a delivery note; every other spelling is an accounting note.
void TestOsBonConsum::tiparireNota_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("clasa");
    QTest::addColumn<QString>("fel");
    // The document type's account, and the accounts the accounting note debits and credits
    // (the product's type holds 371): a receipt debits the stock, an issue credits it, as the
    // voucher of the same document says.
    QTest::addColumn<QString>("cont");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::newRow("AVIZ, receipt") << 2 << "AVIZ" << "RaportMonografie" << "INTRARE" << "758" << "371" << "758";
    QTest::newRow("aviz, issue") << 3 << "aviz" << "RaportMonografie" << "IESIRE" << "601" << "601" << "371";
    QTest::newRow("Aviz with a blank, transfer") << 4 << "Aviz " << "RaportMonografie" << "IESIRE" << "371" << "371"
                                                 << "371";
    QTest::newRow("empty, issue") << 3 << "" << "RaportMonografie" << "IESIRE" << "602" << "602" << "371";
    // The voucher row leaves debit and credit empty because those two columns are compared only
    // for the accounting note.
    QTest::newRow("voucher, transfer") << 4 << "Bon Consum" << "RaportEliberareMateriale" << "BonConsum" << "371"
                                       << "" << "";
}

void TestOsBonConsum::tiparireNota()
{
    QFETCH(int, ec);
    QFETCH(QString, forma);
    QFETCH(QString, clasa);
    QFETCH(QString, fel);
    QFETCH(QString, cont);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    legatura().Execute(QStringLiteral("UPDATE TipuriProduse SET Cont = '371' WHERE [Tip Produs] = 'MARFA'"));
    // The account is changed on a type that other cases use too, so the old value is kept and the
    // guard restores it even when a check fails.
    const QVariant contVechi =
        valoare(QStringLiteral("SELECT Cont FROM TipuriBonConsum WHERE NumarBonConsum = ?"), {900 + ec});
    legatura().Execute(QStringLiteral("UPDATE TipuriBonConsum SET Cont = ? WHERE NumarBonConsum = ?"), {cont, 900 + ec});
    const auto inapoi = qScopeGuard([&] {
        legatura().Execute(QStringLiteral("UPDATE TipuriBonConsum SET Cont = ? WHERE NumarBonConsum = ?"),
                           {contVechi, 900 + ec});
    });
    ModulSubrutine::Sesiune().IdSocietate = mediu_->client->server().IdSocietate;
    platform::reports::registerRaportDocumente();
    platform::reports::RecordingReportFactory inregistrare;
    // No document is started here. The tags of boxes 0 and 1 hold the print form and the type
    // number that a pick would have left there, and the lines are put straight into the grid, so
    // no header or lock is involved.
    OsBonConsum &e = deschide(ec);
    if (ec == 4)
        e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
    (*e.txt)(0)->setTag(forma);
    (*e.txt)(1)->setTag(QString::number(900 + ec));
    (*e.txt)(2)->setText(QStringLiteral("Descriere"));
    e.DataInv->setValue(QDate(2009, 3, 5));
    e.LiniiBon->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 2, 1.5, true);
    e.LiniiBon->PuneLinie(QStringLiteral("nota"), QStringLiteral(";"), 0, 0, true);
    e.PrinteazaDocumentStoc(false);
    QVERIFY2(mesaj().calls().isEmpty(), qPrintable(mesaj().calls().isEmpty() ? QString() : mesaj().last().text));
    QCOMPARE(inregistrare.apeluri.size(), 1);
    const auto &apel = inregistrare.apeluri.first();
    QCOMPARE(apel.clasa, clasa);
    // The two reports take their arguments in opposite order: the accounting note has the
    // recordset first and the kind second, the voucher the kind first and the recordset second.
    const int pozitieRs = clasa == QLatin1String("RaportMonografie") ? 0 : 1;
    QCOMPARE(apel.argumente.value(clasa == QLatin1String("RaportMonografie") ? 1 : 0).toString(), fel);
    const auto &rs = apel.recordseturi.value(pozitieRs);
    QCOMPARE(rs.randuri.size(), 1);   // the text line is left out
    const QVariantList &r = rs.randuri.first();
    if (pozitieRs == 0) {
        QCOMPARE(rs.campuri, (QStringList{"DataOper", "NrDoc", "Explicatie", "Debit", "Credit", "Suma"}));
        QCOMPARE(r.at(0).toString().trimmed(), QStringLiteral("05/03/2009"));
        QCOMPARE(r.at(3).toString().trimmed(), debit);
        QCOMPARE(r.at(4).toString().trimmed(), credit);
        // The amount is quantity times price, 2 × 1.5 = 3.
        QCOMPARE(r.at(5).toDouble(), 3.0);
    } else {
        QCOMPARE(rs.campuri.size(), 17);
        QCOMPARE(r.at(2).toString(), QStringLiteral("05"));
        QCOMPARE(r.at(3).toString(), QStringLiteral("03"));
        QCOMPARE(r.at(6).toString().trimmed(), QStringLiteral("Magazin"));   // the destination hands over
        QCOMPARE(r.at(7).toString().trimmed(), QStringLiteral("Central"));
        QCOMPARE(r.at(10).toString(), QStringLiteral(" ").leftJustified(50));   // a transfer has no accounts
        QCOMPARE(apel.argumente.value(4).value<quint8>(), quint8(4));
    }
}

// The paper argument follows the document's line limit: 6 lines give 8, while 31 and 200 give 39.
// The copies come from the series, which asks for 2; a receipt has no series and prints one.
void TestOsBonConsum::tiparireAviz_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<int>("limita");
    QTest::addColumn<int>("hartie");
    QTest::addColumn<int>("copii");
    QTest::newRow("receipt") << 2 << 200 << 39 << 1;
    QTest::newRow("issue on A4") << 3 << 31 << 39 << 2;
    QTest::newRow("issue on A5") << 3 << 6 << 8 << 2;
}

void TestOsBonConsum::tiparireAviz()
{
    QFETCH(int, ec);
    QFETCH(int, limita);
    QFETCH(int, hartie);
    QFETCH(int, copii);
    // The series is inserted only if it is not there yet, because the case runs once per data row
    // and never removes it. Its paper is A4 in all rows, so the A5 row shows that the line limit
    // decides the paper.
    legatura().Execute(QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc,"
                                      " TipHartie, TipFactura, NumarCopii) SELECT 50, 'Avize', 'AVT', 'A', 1, 100, 'A4', 'Normal', 2"
                                      " WHERE NOT EXISTS (SELECT 1 FROM SeriiDocumente WHERE IdSerie = 50)"));
    ModulSubrutine::Sesiune().IdSocietate = mediu_->client->server().IdSocietate;
    platform::reports::registerRaportDocumente();
    platform::reports::RecordingReportFactory inregistrare;
    OsBonConsum &e = deschide(ec);
    (*e.txt)(0)->setTag(QStringLiteral("Aviz"));
    (*e.txt)(1)->setText(QStringLiteral("Partener"));
    (*e.txt)(3)->setText(ec == 2 ? QStringLiteral("A-17") : QStringLiteral("AVT 5"));
    e.LiniiBon->setNrLiniiDoc(limita);
    e.LiniiBon->PuneLinie(QStringLiteral("P1"), QStringLiteral("Lapte"), 1, 1234.5, true);
    e.LiniiBon->PuneLinie(QStringLiteral("P2"), QStringLiteral("Paine"), 1, 1235.5, true);
    e.PrinteazaDocumentStoc(false);
    QVERIFY2(mesaj().calls().isEmpty(), qPrintable(mesaj().calls().isEmpty() ? QString() : mesaj().last().text));
    QCOMPARE(inregistrare.apeluri.size(), 1);
    const auto &apel = inregistrare.apeluri.first();
    QCOMPARE(apel.clasa, QStringLiteral("RaportInsotire"));
    QCOMPARE(apel.argumente.value(3).toInt(), ec == 2 ? 59 : 9);
    QCOMPARE(apel.argumente.value(4).toInt(), hartie);
    QCOMPARE(apel.argumente.value(5).toInt(), copii);
    const auto antet = apel.recordseturi.value(1).randuri.first();
    QCOMPARE(antet.at(18).toString(), QStringLiteral(":::::"));
    // The partner's place in the header record depends on the class: field 0 for a receipt, field
    // 8 for an issue.
    QCOMPARE(antet.at(ec == 2 ? 0 : 8).toString(), QStringLiteral("Partener"));
    const auto &linii = apel.recordseturi.value(2).randuri;
    // Whole numbers, halves to the even neighbour, grouped.
    QCOMPARE(linii.at(0).at(4).toString(), QStringLiteral("1,234"));
    QCOMPARE(linii.at(1).at(4).toString(), QStringLiteral("1,236"));
    QCOMPARE(linii.at(0).at(2).toString(), QStringLiteral("BUC"));
}

// Runs an ordinary issue on a freshly created demo database instead of the fixture, to show that
// the demo data can be worked with as it stands.
void TestOsBonConsum::demonstratia()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const int an = 2009;
    server::createDemo(dir.nume(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.nume()).arg(an));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    // The guard is declared after the folder and so runs before the folder is destroyed: the forms
    // are unloaded and the client is connected to the fixture server again while the demo still
    // exists.
    const auto inapoi = qScopeGuard([this] {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            f->Unload();
        clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
        legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });
    // Every month offers the depot's products to the lookup.
    QVERIFY(valoare(QStringLiteral("SELECT count(*) FROM StatisticaProduse WHERE IdDepozit = 1 AND Luna = 12"))
                .toInt() > 0);
    // The demo's stock documents are stored: the opening receipts, the production material's
    // receipt, an issue, a transfer and a stock-taking, which the transfer's destination and the
    // stock-taking's differences follow (depot 2 less the 50 its invoice sold).
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM CapBonConsum WHERE Ec = 2")).toInt(), 3);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM LiniiTransfer")).toInt(), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Stoc FROM [2] WHERE COD = 'P1'")).toDouble(), 59.0);
    const double inainte = stoc(QStringLiteral("P1"));
    OsBonConsum &e = porneste(3, 12, QStringLiteral("Bon de consum"));
    const QString cheie = (*e.txt)(3)->text();
    QCOMPARE(cheie, QStringLiteral("INTRARI/IESIRI 3"));   // after the demo's stored vouchers
    LineGridDriver d(*e.LiniiBon);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("Produs"), QStringLiteral("5")});
    d.setQuantity(1, 2);
    d.escape();
    e.Salveaza();
    // Compared with the stock read before the start, not with a fixed figure, so the demo's
    // opening quantity for depot 1 may change without breaking this.
    QCOMPARE(stoc(QStringLiteral("P1")), inainte - 2);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ?"), {cheie}).toDouble(), 2.0);
    QCOMPARE(blocari(), 0);
}

// Black like every document screen, its captions and boxes green; the header box that holds the
// focus is dark grey, black again when the focus moves on (it stayed white, its text unseen after).
// The header is entered only in its order: Tab, Shift+Tab or a click never leave a box, so a
// depot, type or number cannot be skipped without its pick.
void TestOsBonConsum::antetulPastreazaFocusul()
{
    OsBonConsum &e = deschide(2);
    QWidget *h = e.host();
    h->show();
    // Focus and key events reach the boxes only in an active window, so the case waits for it
    // before it tries anything.
    QVERIFY(QTest::qWaitForWindowActive(h->window()));
    QList<QWidget *> casete{e.DataInv};
    for (auto *t : e.txt->elements())
        casete << t;
    // Clicks are tried on the captions as well as on the boxes, as a caption could pass the focus
    // on to the box it belongs to.
    QList<QWidget *> tinte = casete;
    for (auto *l : e.frmAntet->findChildren<platform::controls::Label *>())
        tinte << l;
    for (QWidget *c : casete) {
        c->setFocus();
        QCOMPARE(QApplication::focusWidget(), c);
        QTest::keyClick(c, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c);
        QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), c);
        // A click goes to the window as a real one does, so the window's own refusal is what is
        // tried; neither a box nor a caption takes the focus.
        for (QWidget *alta : tinte) {
            QTest::mouseClick(h->window()->windowHandle(), Qt::LeftButton, {}, alta->mapTo(h->window(), QPoint(5, 5)));
            QWidget *acum = QApplication::focusWidget();
            // The focus may also sit in a child of the box, as in a composite one; what counts is
            // that it has not left the box.
            QVERIFY2(acum == c || (acum && c->isAncestorOf(acum)),
                     qPrintable(c->objectName() + QStringLiteral(" -> ") + alta->property("text").toString()));
        }
    }
}

// The depot lists come ordered by the depot's number, whatever order the rows were stored in.
void TestOsBonConsum::depoziteleInOrdine()
{
    // Depot 9 is inserted before depot 5, so a list in the order of storage would come out
    // unsorted and fail.
    legatura().Execute(QStringLiteral("INSERT INTO Depozite (Depozit, [Denumire Depozit], Custodie) VALUES"
                                      " (9, 'Depozit noua', 0), (5, 'Depozit cinci', 0)"));
    const auto sterge = qScopeGuard([this] { legatura().Execute(QStringLiteral("DELETE FROM Depozite WHERE Depozit IN (5, 9)")); });
    OsBonConsum &e = deschide(4);
    for (int camp : {0, 1}) {
        (*e.txt)(camp)->setText(QString());   // an empty box lists every depot
        int tasta = platform::forms::vbKey::Return;
        Q_EMIT(*e.txt)(camp)->KeyDown(tasta, 0);
        const auto &d = platform::components::FakeFereastraCautare::last()->openings().last();
        // The first list leaves the main window disabled, so it is closed here before the second
        // box is tried.
        aMdiAlba::instance().GridFiltru.reset();
        aMdiAlba::instance().setEnabled(true);
        QList<int> numere;
        for (auto rs = legatura().Execute(d.sql, d.valori); !rs->Eof(); rs->MoveNext())
            numere << rs->Fields(0).Value().toInt();
        // At least three rows, the two added and one of the fixture's: an empty or single-row list
        // would pass as sorted and prove nothing.
        QVERIFY2(numere.size() >= 3, qPrintable(d.numeLista));
        QVERIFY2(std::is_sorted(numere.begin(), numere.end()), qPrintable(d.numeLista));
    }
}

// F2 in any field of the screen opens the utilities window, the main window staying usable.
void TestOsBonConsum::f2DeschideInstrumentele()
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    // A plain QObject takes the place of the utilities window. setCreator gives back the previous
    // creator, which the guard restores after dropping the object made by this one.
    const auto inainte = fabrica.setCreator(QStringLiteral("FereastraInstrumente"), [] { return new QObject; });
    const auto reface = qScopeGuard([&] {
        aMdiAlba::instance().fh.reset();
        fabrica.setCreator(QStringLiteral("FereastraInstrumente"), inainte);
    });
    OsBonConsum &e = deschide(3);
    QWidget *h = e.host();
    h->show();
    QVERIFY(QTest::qWaitForWindowActive(h->window()));
    for (QWidget *c : std::initializer_list<QWidget *>{(*e.txt)(1), e.DataInv}) {
        // Cleared before each box, so that the window opened from the first box cannot pass for
        // the second one's.
        aMdiAlba::instance().fh.reset();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        QVERIFY2(!aMdiAlba::instance().fh.isNull(), qPrintable(c->objectName()));
        QVERIFY(aMdiAlba::instance().isEnabled());
    }
}

void TestOsBonConsum::ecranNegruSiFocusGri()
{
    OsBonConsum &e = deschide(4);
    QWidget *h = e.host();
    h->show();
    QVERIFY(QTest::qWaitForWindowActive(h->window()));
    QCOMPARE(h->palette().color(h->backgroundRole()), QColor(Qt::black));
    // Captions that are hidden or empty, or that contain "Asteptati", are left out of the colour
    // check.
    for (const auto *l : h->findChildren<platform::controls::Label *>())
        if (l->isVisibleTo(h) && !l->text().isEmpty() && !l->text().contains(QLatin1String("Asteptati")))
            QVERIFY2(l->palette().color(l->foregroundRole()) == QColor(Qt::green), qPrintable(l->text()));
    const auto fond = [](const QWidget *w) { return w->palette().color(w->backgroundRole()); };
    (*e.txt)(1)->SetFocus();
    QCOMPARE(fond((*e.txt)(1)), QColor(0x40, 0x40, 0x40));
    (*e.txt)(2)->SetFocus();
    QCOMPARE(fond((*e.txt)(1)), QColor(Qt::black));
    QCOMPARE((*e.txt)(1)->palette().color((*e.txt)(1)->foregroundRole()), QColor(Qt::green));
    // The header closes as the lines start, the pick made in a list opened from the box: the box
    // that held the focus is black again.
    e.aleDepozitDestinatie({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Magazin")});
    QCOMPARE(fond((*e.txt)(2)), QColor(0x40, 0x40, 0x40));
    // Imitates a pick made while a list is open, when the main window is disabled. The box must
    // turn black again on this path too, where the focus is not moved by the user.
    aMdiAlba::instance().setEnabled(false);
    e.aleTipul({QStringLiteral("1"), QStringLiteral("Transfer"), QStringLiteral("Nota"), QStringLiteral("371"),
                QStringLiteral("904")});
    aMdiAlba::instance().setEnabled(true);
    QVERIFY(!e.frmAntet->isEnabled());
    for (const auto *t : e.txt->elements())
        QVERIFY2(fond(t) == QColor(Qt::black), qPrintable(t->objectName()));
    ModulSubrutine::ElibereazaDocument();
    legatura().Execute(QStringLiteral("DELETE FROM CapTransF"));
}

QTEST_MAIN(TestOsBonConsum)
#include "tst_osbonconsum.moc"
