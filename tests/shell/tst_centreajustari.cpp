// The cost-centre dialog of a document line and the partner corrections editor, on a small
// company file made by the server's schema.
#include "platform/components/componentfactory.h"
#include "shell/dialogcentre.h"
#include "shell/editoareexterne.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"
#include "accounting/editorlucrubucata.h"
#include "platform/components/fereastracautare.h"
#include "shell/fakes/fakedialoguri.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using namespace platform::components;
using namespace shell;
using accounting::EditorLucruBucata;
using platform::db::Legatura;
using platform::linegrids::ColectieRanduri;

namespace {
QVariant scalar(Legatura &l, const QString &sql, const QVariantList &valori = {})
{
    auto rs = l.Execute(sql, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}
}  // namespace

class TestCentreAjustari : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void centresHandBackCodesAndAmounts();
    void leavingKeepsTheSplitItCameWith_data();
    void leavingKeepsTheSplitItCameWith();
    void readOnlyChangesNothing();
    void matchingSplitShowsNoNegativeZero();
    void correctionsNumberAndClass_data();
    void correctionsNumberAndClass();
    void validatedCorrectionIsOnlyShown();
    void doublesRecordAndExitOnce();
    void otherPaymentSavesOneRowOrNothing();
    void otherPaymentIsEnteredByKeys();
    void otherPaymentAccountFollowsItsKind_data();
    void otherPaymentAccountFollowsItsKind();
    void amountsTheyCannotReadAreRefused_data();
    void amountsTheyCannotReadAreRefused();

private:
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

// One server for the whole program: a company's schema takes seconds to make on PostgreSQL, and
// the windows only read its partners and centres. What a test writes (corrections, other
// payments, whose numbers follow the rows present) goes before the next one.
void TestCentreAjustari::initTestCase()
{
    server::inregistreazaProceduri();
    shell::inregistreazaComponentele();
    server_ = std::make_unique<fixtures::ServerDeTest>();
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    for (const char *sql :
         {"INSERT INTO yC1 (Cod, Tip, Denumire) VALUES ('VANZ', 0, 'Vanzari'), ('ADM', 1, 'Administrativ')",
          "INSERT INTO yC2 (CodC, Cod, Denumire) VALUES ('MAG1', 'VANZ', 'Magazinul 1'), ('BIR', 'ADM', 'Birou')",
          "INSERT INTO Magazine (Magazin, [Denumire Magazin]) VALUES ('C1', 'Client Unu')",
          "INSERT INTO Furnizori (Furnizor, [Denumire Furnizor]) VALUES ('F1', 'Furnizor Unu')",
          // Cash desk 1 and bank 1 share a code: only the instrument tells them apart.
          "INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie]) VALUES (1, 'Casieria mare')",
          "INSERT INTO Banci ([Cod Banca], Descriere) VALUES (1, 'Banca Unu'), (2, 'Banca Doi')",
          // A chart with the rent accounts; the postal kind names an account the chart lacks.
          "INSERT INTO zContaGrupa (Grupa, Denumire) VALUES ('6', 'Cheltuieli'), ('7', 'Venituri')",
          "INSERT INTO zContaSubGrupa (SubGrupa, Grupa, Denumire) VALUES ('61', '6', 'Servicii'), ('70', '7', 'Cifra')",
          "INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('612', 'Chirii', '61'),"
          " ('706', 'Venituri din chirii', '70')",
          "INSERT INTO AltePlati (Cod, Descriere, Cont) VALUES ('CHIRIE', 'Chirie sediu', '612'),"
          " ('POSTA', 'Taxe postale', '626')",
          "INSERT INTO AlteIncasari (Cod, Descriere, Cont) VALUES ('CHIRII', 'Chirii incasate', '706'),"
          " ('AVANS', 'Avans chirie', '706')",
          // The trade documents' schema brings this table; a plain company file may not have it yet.
          "CREATE TABLE IF NOT EXISTS LiniiCorectii (Id INTEGER PRIMARY KEY, Document TEXT NOT NULL COLLATE NOCASE,"
          " Crt INTEGER, Data TEXT, [Cod Tert] TEXT COLLATE NOCASE, DenumireTert TEXT, Valoare REAL NOT NULL DEFAULT 0,"
          " [Curs Valutar] REAL NOT NULL DEFAULT 1, [Tip Valuta] TEXT, EC INTEGER, Validat INTEGER NOT NULL DEFAULT 0,"
          " Cont TEXT)"})
        l_->Execute(QString::fromLatin1(sql));
}

void TestCentreAjustari::init()
{
    // Validated rows are never deleted: the guard lets them go once unvalidated.
    for (const char *tabel : {"LiniiCorectii", "CapApi"}) {
        l_->Execute(QStringLiteral("UPDATE %1 SET Validat = 0").arg(QLatin1String(tabel)));
        l_->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabel)));
    }
}

void TestCentreAjustari::cleanupTestCase()
{
    l_.reset();
    server_.reset();
}

void TestCentreAjustari::centresHandBackCodesAndAmounts()
{
    std::unique_ptr<DialogCentre> d(ComponentFactory::instance().create<DialogCentre>(QStringLiteral("DialogCentre")));
    QList<std::shared_ptr<ColectieRanduri>> iesiri;
    int unloads = 0;
    connect(d.get(), &DialogCentre::FaUnload, this, [&](std::shared_ptr<ColectieRanduri> c) {
        ++unloads;
        iesiri << c;
    });
    d->Deschide(*l_, nullptr, 100, false, server_->IdUtilizator, server_->IdSocietate);
    QVERIFY(d->isVisible());
    QCOMPARE(d->centre().size(), 2);
    QVERIFY(!d->AdaugaRand(QStringLiteral("NIMIC"), 10));
    QVERIFY(!d->mesaj().isEmpty());
    QVERIFY(d->AdaugaRand(QStringLiteral("mag1"), 60));
    QVERIFY(d->AdaugaRand(QStringLiteral("BIR"), 40.40));
    QVERIFY(qAbs(d->Diferenta() + 0.40) < 1e-9);
    d->Accepta();
    d->Renunta();   // a second exit raises nothing
    QCOMPARE(unloads, 1);
    const auto c = iesiri[0];
    QVERIFY(c);
    QCOMPARE(c->NumarElemente(), 2);
    QCOMPARE(c->Element(1)->Crt(), 1);
    QCOMPARE(c->Element(1)->CodProdus(), QStringLiteral("VANZ"));
    QCOMPARE(c->Element(1)->DenumireProdus(), QStringLiteral("MAG1"));   // the centre's code, not its name
    QCOMPARE(c->Element(1)->Pret(), 60.0);
    QCOMPARE(c->Element(2)->Crt(), 2);
    QCOMPARE(c->Element(2)->Cod(), QStringLiteral("ADM"));
    QCOMPARE(c->Element(2)->Pret(), 40.40);
}

void TestCentreAjustari::leavingKeepsTheSplitItCameWith_data()
{
    QTest::addColumn<int>("cum");   // 0 Renunta, 1 Escape, 2 closing the window
    QTest::newRow("Renunta") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window closed") << 2;
}

void TestCentreAjustari::leavingKeepsTheSplitItCameWith()
{
    QFETCH(int, cum);
    auto primite = std::make_shared<ColectieRanduri>();
    primite->Adauga(1, {}, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 70, 0, 0, 1, 0, {});
    DialogCentre d;
    std::shared_ptr<ColectieRanduri> iesire;
    int unloads = 0;
    connect(&d, &DialogCentre::FaUnload, this, [&](std::shared_ptr<ColectieRanduri> c) {
        ++unloads;
        iesire = c;
    });
    d.Deschide(*l_, primite, 70, false, 0, 0);
    QCOMPARE(d.randuri().size(), 1);
    d.AdaugaRand(QStringLiteral("BIR"), 5);
    if (cum == 0)
        d.Renunta();
    else if (cum == 1)
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    QCOMPARE(unloads, 1);
    QVERIFY(iesire);
    QVERIFY(iesire != primite);   // a copy: the editor clears its own rows first
    QCOMPARE(iesire->NumarElemente(), 1);
    QCOMPARE(iesire->Element(1)->DenumireProdus(), QStringLiteral("MAG1"));
    QCOMPARE(iesire->Element(1)->Pret(), 70.0);
}

void TestCentreAjustari::readOnlyChangesNothing()
{
    auto primite = std::make_shared<ColectieRanduri>();
    primite->Adauga(1, {}, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 70, 0, 0, 1, 0, {});
    DialogCentre d;
    std::shared_ptr<ColectieRanduri> iesire;
    connect(&d, &DialogCentre::FaUnload, this, [&](std::shared_ptr<ColectieRanduri> c) { iesire = c; });
    d.Deschide(*l_, primite, 70, true, 0, 0);
    QVERIFY(!d.AdaugaRand(QStringLiteral("BIR"), 5));
    d.StergeRand(0);
    QVERIFY(!d.cmdAccepta->isEnabled());
    d.Accepta();
    QVERIFY(iesire);
    QCOMPARE(iesire->NumarElemente(), 1);
}

// A stored split read back at another rate (48.96 lei / 5.1 for a line of 9.60) matches the
// line only up to the last binary digit: the difference reads 0.00, not -0.00.
void TestCentreAjustari::matchingSplitShowsNoNegativeZero()
{
    auto primite = std::make_shared<ColectieRanduri>();
    primite->Adauga(1, {}, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 48.96 / 5.1, 0, 0, 1, 0, {});
    DialogCentre d;
    d.Deschide(*l_, primite, 9.6, true, 0, 0);
    QVERIFY(d.Diferenta() < 0);
    QCOMPARE(d.lblDiferenta->text(), QStringLiteral("Diferenta: 0.00"));
    QCOMPARE(d.findChild<QTableWidget *>(QStringLiteral("grila"))->item(0, 2)->text(), QStringLiteral("9.60"));
}

void TestCentreAjustari::correctionsNumberAndClass_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("tert");
    QTest::addColumn<bool>("debit");
    QTest::addColumn<int>("ec");
    QTest::newRow("client debit") << 2 << "C1" << true << 200;
    QTest::newRow("client credit") << 2 << "c1" << false << 201;
    QTest::newRow("supplier debit") << 1 << "F1" << true << 202;
    QTest::newRow("supplier credit") << 1 << "F1" << false << 203;
}

void TestCentreAjustari::correctionsNumberAndClass()
{
    QFETCH(int, tip);
    QFETCH(QString, tert);
    QFETCH(bool, debit);
    QFETCH(int, ec);
    std::unique_ptr<EditorAjustari> e(ComponentFactory::instance().create<EditorAjustari>(QStringLiteral("EditorAjustari")));
    int unloads = 0;
    connect(e.get(), &EditorAjustari::FaUnload, this, [&] { ++unloads; });
    const QDate data(2009, 3, 4);
    e->Deschide(*l_, 2009, data, server_->IdSocietate, quint8(tip), 0, 0, {}, server_->IdUtilizator);
    // A partner of the other side, or an apostrophe, is simply not found.
    QVERIFY(!e->Salveaza(tip == 2 ? QStringLiteral("F1") : QStringLiteral("C1"), data, debit, 10));
    QVERIFY(!e->Salveaza(QStringLiteral("C1' OR '1'='1"), data, debit, 10));
    QVERIFY(!e->Salveaza(tert, data, debit, 0));
    // An account may be left out; one given is the chart's.
    QVERIFY(!e->Salveaza(tert, data, debit, 125.5, QStringLiteral("999")));
    QCOMPARE(e->mesaj(), QStringLiteral("Contul 999 nu exista in planul de conturi."));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM LiniiCorectii")).toInt(), 0);
    QVERIFY(e->Salveaza(tert, data, debit, 125.5, QStringLiteral("612")));
    QCOMPARE(e->cheie(), QStringLiteral("CORECTIE 1"));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT EC FROM LiniiCorectii WHERE Document = 'CORECTIE 1'")).toInt(), ec);
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Data FROM LiniiCorectii WHERE Document = 'CORECTIE 1'")).toString(),
             QStringLiteral("2009-03-04"));
    // Saved again: the same key, one line.
    QVERIFY(e->Salveaza(tert, data, debit, 130));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM LiniiCorectii")).toInt(), 1);
    // A new one takes the next number.
    EditorAjustari doi;
    doi.Deschide(*l_, 2009, data, 1, quint8(tip), 0, 0, {}, 1);
    QVERIFY(doi.Salveaza(tert, data, !debit, 1));
    QCOMPARE(doi.cheie(), QStringLiteral("CORECTIE 2"));
    e->Iesire_();
    e->close();
    QCOMPARE(unloads, 1);
}

void TestCentreAjustari::validatedCorrectionIsOnlyShown()
{
    l_->Execute(QStringLiteral("INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], DenumireTert, Valoare, EC, Validat)"
                               " VALUES ('CORECTIE 7', 1, '2009-02-01', 'C1', 'Client Unu', 50, 201, 1)"));
    EditorAjustari e;
    e.Deschide(*l_, 2009, QDate(2009, 3, 1), 1, 2, 0, -1, QStringLiteral("CORECTIE 7"), 1);
    QVERIFY(e.doarCitire());
    QCOMPARE(e.txtTert->text(), QStringLiteral("C1"));
    QCOMPARE(e.cmbSens->currentIndex(), 1);
    QVERIFY(!e.Salveaza(QStringLiteral("C1"), QDate(2009, 3, 1), true, 10));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Valoare FROM LiniiCorectii WHERE Document = 'CORECTIE 7'")).toDouble(), 50.0);
    // View only, whatever the row says.
    EditorAjustari v;
    v.Deschide(*l_, 2009, QDate(2009, 3, 1), 1, 2, -1, 0, {}, 1);
    QVERIFY(v.doarCitire());
    QVERIFY(!v.Salveaza(QStringLiteral("C1"), QDate(2009, 3, 1), true, 10));
}

void TestCentreAjustari::doublesRecordAndExitOnce()
{
    FakeDialogCentre::installInFactory();
    std::unique_ptr<DialogCentre> d(ComponentFactory::instance().create<DialogCentre>(QStringLiteral("DialogCentre")));
    FakeDialogCentre::uninstallFromFactory();
    QCOMPARE(FakeDialogCentre::last(), d.get());
    int unloads = 0;
    connect(d.get(), &DialogCentre::FaUnload, this, [&](std::shared_ptr<ColectieRanduri>) { ++unloads; });
    d->Deschide(*l_, nullptr, 12.5, true, 3, 4);
    QCOMPARE(FakeDialogCentre::last()->openings().size(), 1);
    QCOMPARE(FakeDialogCentre::last()->openings()[0].suma, 12.5);
    FakeDialogCentre::last()->raiseFaUnload(nullptr);
    FakeDialogCentre::last()->raiseFaUnload(nullptr);
    QCOMPARE(unloads, 1);
    std::unique_ptr<DialogCentre> real(ComponentFactory::instance().create<DialogCentre>(QStringLiteral("DialogCentre")));
    QVERIFY(!qobject_cast<FakeDialogCentre *>(real.get()));

    FakeEditorAjustari::installInFactory();
    std::unique_ptr<EditorAjustari> e(ComponentFactory::instance().create<EditorAjustari>(QStringLiteral("EditorAjustari")));
    FakeEditorAjustari::uninstallFromFactory();
    int iesiri = 0;
    connect(e.get(), &EditorAjustari::FaUnload, this, [&] { ++iesiri; });
    e->Deschide(*l_, 2009, QDate(2009, 1, 2), 1, 2, 0, 0, {}, 5);
    QCOMPARE(FakeEditorAjustari::last()->openings()[0].tip, quint8(2));
    FakeEditorAjustari::last()->raiseFaUnload();
    FakeEditorAjustari::last()->raiseFaUnload();
    QCOMPARE(iesiri, 1);
}

void TestCentreAjustari::otherPaymentSavesOneRowOrNothing()
{
    std::unique_ptr<EditorDecontariDiverse> e(
        ComponentFactory::instance().create<EditorDecontariDiverse>(QStringLiteral("EditorDecontariDiverse")));
    int unloads = 0;
    connect(e.get(), &EditorDecontariDiverse::FaUnload, this, [&] { ++unloads; });
    const QDate data(2009, 3, 4);
    e->Deschide(*l_, 2009, data, server_->IdSocietate, 2, 0, 0, {}, server_->IdUtilizator);
    EditorDecontariDiverse::Document d{QStringLiteral("CH 1"), data, 2, QStringLiteral("Chirias' Ion"), 500, 0,
                                       QStringLiteral("706"), 2};
    // Refused: nothing written.
    auto gresit = d;
    gresit.valoare = 0;
    QVERIFY(!e->Salveaza(gresit));
    gresit = d;
    gresit.tva = 600;
    QVERIFY(!e->Salveaza(gresit));
    for (int banca : {0, 9}) {
        gresit = d;
        gresit.banca = banca;
        QVERIFY(!e->Salveaza(gresit));
        QCOMPARE(e->mesaj(), QStringLiteral("Introduceti o banca/caserie corecta!!"));
    }
    // The account is one of the chart's, compared as codes are.
    const QList<QPair<QString, QString>> conturi{{QStringLiteral("  "), QStringLiteral("Contul este obligatoriu !")},
                                                 {QStringLiteral("626"),
                                                  QStringLiteral("Contul 626 nu exista in planul de conturi.")},
                                                 {QStringLiteral("706' OR '1'='1"),
                                                  QStringLiteral("Contul 706' OR '1'='1 nu exista in planul de conturi.")}};
    for (const auto &[cont, motiv] : conturi) {
        gresit = d;
        gresit.cont = cont;
        QVERIFY(!e->Salveaza(gresit));
        QCOMPARE(e->mesaj(), motiv);
    }
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM CapApi")).toInt(), 0);
    d.cont = QStringLiteral("706 ");
    QVERIFY(e->Salveaza(d));
    QCOMPARE(e->cheie(), QStringLiteral("API 1"));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT ContOp FROM CapApi")).toString(), QStringLiteral("706"));
    auto rs = l_->Execute(QStringLiteral("SELECT EC, Tert, Banca, DenumireBanca FROM CapApi WHERE Document = 'API 1'"));
    QCOMPARE(rs->Fields(0).Value().toInt(), 113);
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("Chirias' Ion"));
    QCOMPARE(rs->Fields(2).Value().toInt(), 2);
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("Banca Doi"));
    // Changed to cash: code 1 is then the cash desk, not bank 1.
    d.valoare = 450;
    d.clasa = 0;
    d.banca = 1;
    QVERIFY(e->Salveaza(d));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM CapApi")).toInt(), 1);
    rs = l_->Execute(QStringLiteral("SELECT Valoare, EC, Banca, DenumireBanca FROM CapApi"));
    QCOMPARE(rs->Fields(0).Value().toDouble(), 450.0);
    QCOMPARE(rs->Fields(1).Value().toInt(), 111);
    QCOMPARE(rs->Fields(2).Value().toInt(), 1);
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("Casieria mare"));
    // Validated since it was opened: the change is refused and the row kept.
    l_->Execute(QStringLiteral("UPDATE CapApi SET Validat = 1"));
    d.valoare = 1;
    QVERIFY(!e->Salveaza(d));
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT Valoare FROM CapApi")).toDouble(), 450.0);
    // A stored one is shown with its instrument and its cash desk.
    EditorDecontariDiverse v;
    v.Deschide(*l_, 2009, data, 1, 2, 0, -1, QStringLiteral("API 1"), 1);
    QVERIFY(v.doarCitire());
    QCOMPARE(v.txtDocumentTert->text(), QStringLiteral("CH 1"));
    QCOMPARE(v.cmbClasa->currentText(), QStringLiteral("Numerar"));
    QCOMPARE(v.cmbBanca->currentText(), QStringLiteral("Casieria mare"));
    // A payment takes the payment classes and the next number; the form's own choices (the
    // first bank of an order) are what the Save button writes.
    EditorDecontariDiverse p;
    p.Deschide(*l_, 2009, data, 1, 1, 0, 0, {}, 1);
    QCOMPARE(p.lblBanca->text(), QStringLiteral("Caserie:"));
    p.cmbClasa->setCurrentIndex(1);
    QCOMPARE(p.lblBanca->text(), QStringLiteral("Banca:"));
    QCOMPARE(p.cmbBanca->count(), 2);
    p.cmbBanca->setCurrentIndex(p.cmbBanca->findText(QStringLiteral("Banca Unu")));
    p.txtDocumentTert->setText(QStringLiteral("BF 2"));
    p.txtValoare->setText(QStringLiteral("10"));
    p.txtTva->setText(QStringLiteral("1"));
    p.txtCont->setText(QStringLiteral("612"));
    p.cmdSalveaza->click();
    QCOMPARE(p.cheie(), QStringLiteral("API 2"));
    rs = l_->Execute(QStringLiteral("SELECT EC, Banca, DenumireBanca FROM CapApi WHERE Document = 'API 2'"));
    QCOMPARE(rs->Fields(0).Value().toInt(), 102);
    QCOMPARE(rs->Fields(1).Value().toInt(), 1);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("Banca Unu"));
    // Written without a party, it is still found by the list's name pattern.
    QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM CapApi WHERE Tert LIKE ?"), {QStringLiteral("%")}).toInt(),
             2);
    e->Iesire_();
    e->close();
    QCOMPARE(unloads, 1);
}

// A newcomer's road through the editor: Enter from field to field, the instrument and the bank
// chosen with the arrows, Enter on Save writes the document.
void TestCentreAjustari::otherPaymentIsEnteredByKeys()
{
    EditorDecontariDiverse e;
    e.Deschide(*l_, 2009, QDate(2009, 3, 4), server_->IdSocietate, 1, 0, 0, {}, server_->IdUtilizator);
    QApplication::setActiveWindow(&e);
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QCOMPARE(QApplication::focusWidget(), e.txtDocumentTert);
    const auto tasta = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    QTest::keyClicks(e.txtDocumentTert, QStringLiteral("OP 9"));
    tasta(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.dtData));
    tasta(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.cmbClasa);
    tasta(Qt::Key_Down);
    tasta(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.cmbBanca);
    QCOMPARE(e.lblBanca->text(), QStringLiteral("Banca:"));
    tasta(Qt::Key_Down);
    tasta(Qt::Key_Return);
    // The kind: a few letters and Enter open its lookup, Enter there picks; the account follows.
    QCOMPARE(QApplication::focusWidget(), e.txtFel);
    QTest::keyClicks(e.txtFel, QStringLiteral("chi"));
    tasta(Qt::Key_Return);
    QVERIFY(e.cautare());
    QTRY_COMPARE(e.cautare()->rowCount(), 1);
    QApplication::setActiveWindow(e.cautare());
    QVERIFY(QTest::qWaitForWindowActive(e.cautare()));
    tasta(Qt::Key_Return);
    QTRY_VERIFY(!e.cautare());
    QCOMPARE(e.lblFel->text(), QStringLiteral("Chirie sediu"));
    QCOMPARE(e.txtCont->text(), QStringLiteral("612"));
    QTRY_COMPARE(QApplication::focusWidget(), e.txtTert);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Furnizor Doi"));
    tasta(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    tasta(Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), e.txtTva);
    tasta(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.txtCont);
    tasta(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.cmdSalveaza);
    tasta(Qt::Key_Return);
    QVERIFY2(!e.cheie().isEmpty(), qPrintable(e.mesaj()));
    auto rs = l_->Execute(QStringLiteral("SELECT DocumentTert, EC, Banca, Tert, Valoare, ContOp FROM CapApi"
                                         " WHERE Document = ?"),
                          {e.cheie()});
    QCOMPARE(rs->Fields(5).Value().toString(), QStringLiteral("612"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("OP 9"));
    QCOMPARE(rs->Fields(1).Value().toInt(), 102);
    QCOMPARE(rs->Fields(2).Value().toInt(), 1);   // the second bank by name: "Banca Unu"
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("Furnizor Doi"));
    QCOMPARE(rs->Fields(4).Value().toDouble(), 20.0);
}

// The kinds offered are those of the editor's side, narrowed by the box ("/" any run of
// characters, an apostrophe only text); a pick fills the account, which the save then checks
// against the chart; a stored document shows its kind when one kind alone has its account.
void TestCentreAjustari::otherPaymentAccountFollowsItsKind_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QStringList>("coduri");   // offered, by description
    QTest::addColumn<QString>("salvat");       // the save's message once the first is picked
    QTest::newRow("payments, all") << 1 << "" << QStringList{"CHIRIE", "POSTA"} << "Salvat: API 1";
    QTest::newRow("payments, by code") << 1 << "chi" << QStringList{"CHIRIE"} << "Salvat: API 1";
    QTest::newRow("payments, account not in the chart")
        << 1 << "taxe" << QStringList{"POSTA"} << "Contul 626 nu exista in planul de conturi.";
    QTest::newRow("payments, wildcard") << 1 << "/sediu" << QStringList{"CHIRIE"} << "Salvat: API 1";
    QTest::newRow("payments, apostrophe") << 1 << "' OR '1'='1" << QStringList{} << QString();
    QTest::newRow("receipts") << 2 << "" << QStringList{"AVANS", "CHIRII"} << "Salvat: API 1";
}

void TestCentreAjustari::otherPaymentAccountFollowsItsKind()
{
    QFETCH(int, tip);
    QFETCH(QString, tastat);
    QFETCH(QStringList, coduri);
    QFETCH(QString, salvat);
    EditorDecontariDiverse e;
    e.Deschide(*l_, 2009, QDate(2009, 3, 4), server_->IdSocietate, quint8(tip), 0, 0, {}, server_->IdUtilizator);
    e.txtDocumentTert->setText(QStringLiteral("D 1"));
    e.txtValoare->setText(QStringLiteral("100"));
    e.txtFel->setFocus();
    QTest::keyClicks(e.txtFel, tastat);
    QTest::keyClick(e.txtFel, Qt::Key_Return);
    QVERIFY(e.cautare());
    QVERIFY(!e.isEnabled());   // the editor waits for the lookup
    QCOMPARE(e.cautare()->listName(), tip == 2 ? QStringLiteral("Alte Incasari") : QStringLiteral("Alte Plati"));
    QVERIFY(!e.cautare()->newEntryOffered());
    QTRY_COMPARE(e.cautare()->rowCount(), int(coduri.size()));
    for (int r = 0; r < coduri.size(); ++r)
        QCOMPARE(e.cautare()->value(r, QStringLiteral("Cod")).toString(), coduri.at(r));
    if (coduri.isEmpty()) {
        // Nothing fits: Escape leaves the typed text in the box, with no account.
        QTest::keyClick(e.cautare(), Qt::Key_Escape);
        QTRY_VERIFY(!e.cautare());
        QVERIFY(e.isEnabled());
        QCOMPARE(e.txtFel->text(), tastat);
        QVERIFY(e.txtCont->text().isEmpty());
        return;
    }
    const QString cont = e.cautare()->value(0, QStringLiteral("Cont")).toString();
    e.cautare()->pick(0);
    QTRY_VERIFY(!e.cautare());
    QVERIFY(e.isEnabled());
    QCOMPARE(e.txtFel->text(), coduri.first());
    QCOMPARE(e.txtCont->text(), cont);
    e.cmdSalveaza->click();
    QCOMPARE(e.mesaj(), salvat);
    if (e.cheie().isEmpty())
        return;
    // Opened again: the kind comes back from the account, unless two kinds share it.
    EditorDecontariDiverse v;
    v.Deschide(*l_, 2009, QDate(2009, 3, 4), 1, quint8(tip), 0, -1, e.cheie(), 1);
    QCOMPARE(v.txtCont->text(), cont);
    QCOMPARE(v.txtFel->text(), tip == 2 ? QString() : coduri.first());
}

QTEST_MAIN(TestCentreAjustari)

// Every amount these windows take is read as the number boxes read it: "nan", an exponent or
// more digits than a number keeps is refused with a message saying what a number may hold,
// and nothing is taken.
void TestCentreAjustari::amountsTheyCannotReadAreRefused_data()
{
    QTest::addColumn<int>("fereastra");   // 0 cost-centre cell, 1 partner correction, 2 piece work,
                                          // 3 other payment's VAT
    QTest::addColumn<QString>("tastat");
    const char *ferestre[] = {"cost-centre amount", "correction value", "piece-work quantity", "other payment VAT"};
    for (int f = 0; f < 4; ++f) {
        QTest::newRow(QByteArray(ferestre[f]) + ", nan") << f << "nan";
        QTest::newRow(QByteArray(ferestre[f]) + ", 1e3") << f << "1e3";
        QTest::newRow(QByteArray(ferestre[f]) + ", 16 digits") << f << QString(16, QLatin1Char('1'));
    }
}

void TestCentreAjustari::amountsTheyCannotReadAreRefused()
{
    QFETCH(int, fereastra);
    QFETCH(QString, tastat);
    QString mesaj;
    if (fereastra == 0) {
        auto primite = std::make_shared<ColectieRanduri>();
        primite->Adauga(1, {}, QStringLiteral("VANZ"), QStringLiteral("MAG1"), 0, 70, 0, 0, 1, 0, {});
        DialogCentre d;
        d.Deschide(*l_, primite, 70, false, 0, 0);
        d.grila->item(0, 2)->setText(tastat);
        QCOMPARE(d.randuri().first().suma, 70.0);
        mesaj = d.mesaj();
    } else if (fereastra == 1) {
        EditorAjustari e;
        e.Deschide(*l_, 2009, QDate(2009, 3, 4), server_->IdSocietate, 1, 0, 0, {}, server_->IdUtilizator);
        e.txtTert->setText(QStringLiteral("C1"));
        e.txtValoare->setText(tastat);
        e.cmdSalveaza->click();
        mesaj = e.mesaj();
    } else if (fereastra == 3) {
        EditorDecontariDiverse e;
        e.Deschide(*l_, 2009, QDate(2009, 3, 4), server_->IdSocietate, 1, 0, 0, {}, server_->IdUtilizator);
        e.txtDocumentTert->setText(QStringLiteral("BF 1"));
        e.txtValoare->setText(QStringLiteral("100"));
        e.txtTva->setText(tastat);
        e.cmdSalveaza->click();
        mesaj = e.mesaj();
        QCOMPARE(scalar(*l_, QStringLiteral("SELECT count(*) FROM CapApi")).toInt(), 0);
    } else {
        EditorLucruBucata e;
        e.Deschide(*l_, 2009, QDate(2009, 3, 4), 0, {}, server_->IdSocietate);
        e.txtCantitate->setText(tastat);
        e.cmdSalveaza->click();
        mesaj = e.mesaj();
    }
    QVERIFY2(mesaj.contains(QLatin1String("cel mult 15 cifre")), qPrintable(mesaj));
}

#include "tst_centreajustari.moc"
