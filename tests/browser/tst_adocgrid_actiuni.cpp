// The browser's actions on a selected row: deleting (refusals, the question, the server's
// deletion, receipt notes, expired orders, production orders in use) and handing documents over
// to the invoice editor, with a small "Facturi" screen standing in for the trade editor.
#include "browsertestsupport.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/listbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"
#include "shell/ecrane.h"
#include "shell/tiparire.h"

using browsertest::Browser;
using platform::components::CutieMesaj;

namespace {

// The trade editor as the browser sees it: its public members, what it offers the browser and its
// header controls. Its load unloads the browser and starts a new document, as the editor does.
class FacturiDeTest : public platform::forms::Forma, public shell::IncarcaAvizul, public shell::FacturaPredata {
    Q_OBJECT
    Q_PROPERTY(int EsteStorno MEMBER EsteStorno)
    Q_PROPERTY(QString DinAviz MEMBER DinAviz)
    Q_PROPERTY(bool bolAvizTransferat MEMBER bolAvizTransferat)
    Q_PROPERTY(QString Lp MEMBER Lp)
public:
    // Only the empty control array is made here. Its element 0 is added in createControls, so
    // PunePartenerul can reach cmbDepozit(0) only once that has run.
    FacturiDeTest() : Forma(QStringLiteral("Facturi"))
    {
        cmbDepozit = new platform::forms::ControlArray<platform::controls::ComboBox>(QStringLiteral("cmbDepozit"), this);
    }
    // The tests see three values: 1 for a returned note turned into an invoice, 3 for an order and
    // 2 for the reversal of an invoice. Form_Load puts it back to 1, so the other two must be set
    // after the load.
    int EsteStorno = 1;
    QString DinAviz;
    // Form_Load does not reset this one, so it keeps the value of the last hand-over until
    // setValoareOrigine is called again.
    double ValoareOrigine = 0;
    bool bolAvizTransferat = false;
    QString Lp;
    // The document class that was current when the form loaded. It is an int so that -1 can mean
    // no load has happened yet, which no quint8 class can be mistaken for.
    int ecLaIncarcare = -1;
    // The current document at the moment the lines were asked for. It is kept apart from DinAviz
    // because it proves the order of steps: the browser must set DocumentCurent before it calls
    // IncarcaLiniiFactura.
    QString documentLaLinii;
    // The names of the two loading calls, in the order they came. A load does not empty it, so a
    // test that compares the whole list clears it first.
    QStringList apeluri;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmbDepozit;

    void IncarcaAviz(const shell::DocumentDeschis &) override { apeluri << QStringLiteral("IncarcaAviz"); }
    // Loads no lines. It notes the call and copies the context's current document, which later
    // steps could change before the test gets to look at it.
    void IncarcaLiniiFactura() override
    {
        apeluri << QStringLiteral("IncarcaLiniiFactura");
        documentLaLinii = ModulSubrutine::Context().DocumentCurent;
    }
    void setEsteStorno(int v) override { EsteStorno = v; }
    void setDinAviz(const QString &document) override { DinAviz = document; }
    void setValoareOrigine(double valoare) override { ValoareOrigine = valoare; }
    void setAvizTransferat(bool transferat) override { bolAvizTransferat = transferat; }
    // Spreads the partner's data over the header controls by their object names, so a test can
    // read back what the browser handed over. The same fields serve clients and suppliers:
    // p.credit carries 1500 for client C1 and 700 for supplier F1.
    void PunePartenerul(const shell::PartenerPredat &p) override
    {
        control<platform::controls::TextBox>(QStringLiteral("txtTert"))->setText(p.cod);
        control<platform::controls::Label>(QStringLiteral("txtClient"))->setCaption(p.denumire);
        auto *cmb = (*cmbDepozit)(0);
        cmb->AddItem(p.depozit);
        // The depot just added is the last item, so its index is the count less one: with one
        // item, 1 - 1 = 0. This selects the new depot even if the box already held others.
        cmb->setListIndex(cmb->ListCount() - 1);
        if (p.depozitBlocat)
            cmb->setLocked(true);
        control<platform::controls::Label>(QStringLiteral("txtCodFiscal"))->setCaption(p.codFiscal);
        control<platform::controls::AfisajSuma>(QStringLiteral("txtCredit"))->setValoare(p.credit);
        auto *agent = control<platform::controls::TextBox>(QStringLiteral("txtAgent"));
        // The tag keeps the agent's code and the text shows the name, as "3" and "Ion Pop" in the
        // test data.
        agent->setTag(p.agent);
        agent->setText(p.numeAgent);
        // Must follow setText: the name was put in by the program, and the box should not report
        // it as an edit by the user.
        agent->setDataChanged(false);
    }

protected:
    // The object names set here are the ones that PunePartenerul and the tests look the controls
    // up by. A changed name has to be changed in those lookups too.
    void createControls(QWidget *host) override
    {
        auto *t = new platform::controls::TextBox(host);
        t->setObjectName(QStringLiteral("txtTert"));
        auto *c = new platform::controls::Label(host);
        c->setObjectName(QStringLiteral("txtClient"));
        cmbDepozit->add(0, new platform::controls::ComboBox(host));
        auto *f = new platform::controls::Label(host);
        f->setObjectName(QStringLiteral("txtCodFiscal"));
        auto *s = new platform::controls::AfisajSuma(host);
        s->setObjectName(QStringLiteral("txtCredit"));
        auto *a = new platform::controls::TextBox(host);
        a->setObjectName(QStringLiteral("txtAgent"));
    }
    // Fixes the order a hand-over must keep. The class has to be in EcCurent before the load,
    // since it is recorded here, while DinAviz, EsteStorno, the transferred flag and InModificare
    // have to be set after it, since they are reset here. A caller that set them earlier would
    // lose them.
    void Form_Load() override
    {
        platform::forms::instance<aDocGrid>().Unload();
        ModulSubrutine::Context().InModificare = false;
        DinAviz.clear();
        EsteStorno = 1;
        bolAvizTransferat = false;
        ecLaIncarcare = ModulSubrutine::Context().EcCurent;
    }
};

// Gives the form's single instance without loading it, so a test may ask isLoaded() on it and read
// its members after an unload.
FacturiDeTest &facturi() { return platform::forms::instance<FacturiDeTest>(); }

}  // namespace

// Runs the browser's delete, hand-over, view, modify, new and leave actions against one shared
// Browser. Before each test, init empties the main tables, puts the same rows back through date()
// and resets messages and context, so tests can count rows and messages exactly. Qt Test runs the
// slots in the order they are declared, and the editor is registered at the end of
// handOverWithoutTheEditorChangesNothing, so tests that open the editor must stay below it.
class TestADocGridActiuni : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void deleteRefusals_data();
    void deleteRefusals();
    void deleteAnsweredNoDeletesNothing();
    void deleteThroughTheServer();
    void deleteReceiptNoteRestoresTheInvoice();
    void deleteCurrencyReceiptNote();
    void expiredOrders();
    void productionOrderInUse();
    void deleteTakesBackOnlyStockStillThere_data();
    void deleteTakesBackOnlyStockStillThere();
    void handOverWithoutTheEditorChangesNothing();
    void handOverRefusals_data();
    void handOverRefusals();
    void returnedNoteIntoReturnInvoice();
    void orderIntoInvoiceAndReversal();
    void aRefusedHandOverReadsTheListAgain();
    void modifyLocksAndOpensInTheRowsClass();
    void viewCallsThePrintOfTheClass_data();
    void viewCallsThePrintOfTheClass();
    void chooserStartsInvoiceOrReturn();
    void escapeAsksBeforeLeaving();
    void tabLeavesTheGridOneStep();

private:
    void date();
    // Made once in initTestCase and kept for the whole run. What one test leaves in it is undone
    // by init and cleanup, not by a new object.
    std::unique_ptr<Browser> b_;
};

void TestADocGridActiuni::initTestCase()
{
    b_ = std::make_unique<Browser>();
}

void TestADocGridActiuni::init()
{
    // Tables outside this list keep their rows from one test to the next: the currency documents,
    // the inventory counts and the depot stock table [1]. The tests that use those empty or
    // overwrite them themselves.
    for (const char *tabel : {"RelatedF", "Linii_IESIRI", "CAP_IESIRI", "[Linii DocInt]", "CapDocInt", "[Linii Intrari]",
                              "[Cap INTRARI]", "CL", "CC", "pNp", "pC", "Lockup", "Crashed", "Magazine", "Furnizori",
                              "Agenti"})
        b_->executa(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabel)));
    // Comes after the deletes, because the rows have fixed keys and would otherwise be added a
    // second time.
    date();
    // With the record of messages empty, calls().size() in a test counts that test's own messages.
    b_->mesaj().clear();
    // A fresh context keeps the class, document and edit flag of the previous test from deciding
    // what this one does.
    ModulSubrutine::Context() = ContextDocument{};
}

// Qt Test calls this after a failed test too, so an editor left open by a check that stopped
// halfway does not make the next test's "editor not loaded" check fail.
void TestADocGridActiuni::cleanup()
{
    if (facturi().isLoaded())
        facturi().Unload();
}

// The common rows, chosen so that each action has one document it accepts and one it refuses. The
// tests rely on exact numbers of rows here, so a row added to a table can break a count elsewhere.
void TestADocGridActiuni::date()
{
    // F-1 is the plain invoice that can be deleted and reversed, F-2 is validated, and F-3 is a
    // return (12) shown among the invoices of class 9. AV-1 (7) and AV-2 (6) are both listed under
    // class 5, the first already invoiced and the second a returned note.
    b_->executa(QStringLiteral(
        "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Denumire Client], [Valoare Neta],"
        " [Valoare TVA], Validat, Printat) VALUES"
        " ('F-1', 9, 1, '2024-12-02', 'C1', 'Alfa', 100, 19, 0, 0),"
        " ('F-2', 9, 1, '2024-12-03', 'C1', 'Alfa', 10, 1.9, 1, 0),"
        " ('F-3', 12, 1, '2024-12-04', 'C1', 'Alfa', 10, 1.9, 0, 0),"
        " ('AV-1', 7, 2, '2024-12-05', 'C1', 'Alfa', 10, 1.9, 0, 0),"
        " ('AV-2', 6, 2, '2024-12-06', 'C1', 'Alfa', 10, 1.9, 0, 0)"));
    b_->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret) VALUES"
                               " ('F-1', 1, 'P1', 4, 2)"));
    // DateFactura is a list split by colons and counted from 0, so in 'a:b:c:d:e:f:g:S-9' field 7
    // is S-9. F-200 is in stock ('T') and names S-9, whose value was distributed ('R'). F-201 has
    // an empty list and so no field 7.
    b_->executa(QStringLiteral(
        "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Denumire Furnizor], [Valoare Neta],"
        " [Valoare TVA], Transferat, Validat, DateFactura) VALUES"
        " ('F-200', 59, 1, '2024-12-02', 'F1', 'Furn', 100, 19, 'T', 0, 'a:b:c:d:e:f:g:S-9'),"
        " ('S-9', 59, 1, '2024-12-02', 'F1', 'Furn', 10, 1.9, 'R', 0, ''),"
        " ('F-201', 59, 1, '2024-12-03', 'F1', 'Furn', 100, 19, 'N', 0, '')"));
    b_->executa(QStringLiteral("INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret,"
                               " Discount, TVA, Accize) VALUES ('F-200', 1, 'P1', 'Lapte', 5, 2, 0, 9, 0.5),"
                               " ('F-200', 2, 'P2', 'Paine', 7, 1, 0, 9, 0)"));
    // The receipt note carries the key of its source invoice in IdDocument, which is how deleting
    // the note finds the invoice to restore.
    b_->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, Depozit, Furnizor,"
                               " [Denumire Furnizor], [Valoare Neta], [Data Intrare Gestiune], Validat)"
                               " VALUES ('F', 'F-200', 'NIR 1', 1, 'F1', 'Furn', 10, '2024-12-02', 0)"));
    b_->executa(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea) VALUES"
                               " ('F-200', 1, 'P1', 5)"));
    // The delivery dates stand around 10 December: CO-1 is a day before it, CO-2 on it, and CO-3
    // long before it but in class 160, not 161.
    b_->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, DenumireA, Valoare)"
                               " VALUES ('CO-1', 161, '2024-12-01', '2024-12-09', 2, 'C1', 'Alfa', 'Ag', 1),"
                               " ('CO-2', 161, '2024-12-01', '2024-12-10', 1, 'C1', 'Alfa', 'Ag', 1),"
                               " ('CO-3', 160, '2024-12-01', '2024-12-01', 1, 'F1', 'Furn', 'Ag', 1)"));
    b_->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod) VALUES ('CO-1', 1, 'P1'), ('CO-2', 1, 'P1'),"
                               " ('CO-3', 1, 'P1')"));
    b_->executa(QStringLiteral("INSERT INTO pC (Id, DataDoc, DataLimita, Cod, Cantitate, Intocmit) VALUES"
                               " ('OP 1', '2024-12-01', '2024-12-31', 'P1', 10, 'Ana'),"
                               " ('OP 2', '2024-12-01', '2024-12-31', 'P1', 5, 'Ana')"));
    // This note names OP 1 in its pc column, so that order is in use. OP 2 is named by no note and
    // can be deleted.
    b_->executa(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Dep, Cantitate, pc) VALUES ('PRODUCTIE 1', '2024-12-02', 'P1',"
                               " 1, 1, 'OP 1')"));
    b_->executa(QStringLiteral("INSERT INTO Agenti (Agent, [Denumire Agent]) VALUES (3, 'Ion Pop')"));
    b_->executa(QStringLiteral("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Cod Fiscal], Credit, Agent)"
                               " VALUES ('C1', 'Alfa', 'RO1', 1500, 3)"));
    b_->executa(QStringLiteral("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Cod Fiscal], Debit, Agent)"
                               " VALUES ('F1', 'Furn', 'RO2', 700, 3)"));
}

// Refusals before the question: the message under the list's title, nothing deleted.
void TestADocGridActiuni::deleteRefusals_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("text");
    // Each row trips a different condition of the data: Validat = 1 for F-2, class 7 for AV-1,
    // Transferat 'T' for F-200 and 'R' for S-9.
    QTest::newRow("validated") << 9 << "F-2" << "Document validat, stergere imposibila !";
    QTest::newRow("class 5 row of class 7") << 5 << "AV-1" << "Aviz facturat - operatie imposibila !";
    QTest::newRow("supplier invoice in stock") << 59 << "F-200" << "Document Transferat In Gestiune , operatie imposibila !";
    QTest::newRow("service invoice distributed")
        << 59 << "S-9" << "Valoarea acestui document a fost repartizata in NIR-uri\r\nStergere imposibila in contextul dat!";
}

void TestADocGridActiuni::deleteRefusals()
{
    QFETCH(int, ec);
    QFETCH(QString, document);
    QFETCH(QString, text);
    // Opens the browser in the class of the list, which need not be the class of the row: AV-1 is
    // of class 7 and is reached through the class 5 list.
    aDocGrid &f = b_->deschide(ec);
    // The last argument is the index in the month box. With 12 the December rows of the test data
    // are listed, and the two filter texts are left empty so that nothing else narrows the list.
    b_->filtreaza(QString(), QString(), 12);
    // The first argument is the grid column that holds the key, and it differs by list: 2 for
    // invoices and delivery notes, 3 for orders and 4 for receipt notes.
    QVERIFY(b_->selecteaza(2, document));
    f.cmdAction_Click(2);
    // One message in all means the refusal came in place of the question, not after it.
    QCOMPARE(b_->mesaj().calls().size(), 1);
    QCOMPARE(b_->mesaj().last().text, text);
    QCOMPARE(b_->mesaj().last().icon, 16);
    QCOMPARE(b_->mesaj().last().title, f.Caption());
    // The list stays on screen after a refusal. After a delete that went through it is hidden,
    // which the other tests check.
    QVERIFY(f.Grid->isVisibleTo(f.host()));
    // Both head tables are counted whatever the class: 5 rows in CAP_IESIRI and 3 in CapDocInt
    // make 8, so a delete in the wrong table would show as well.
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI")) +
                 b_->numara(QStringLiteral("SELECT count(*) FROM CapDocInt")),
             8);
}

// No to the question: nothing deleted; only this computer's lock rows are released.
void TestADocGridActiuni::deleteAnsweredNoDeletesNothing()
{
    // The lock belongs to PC2, while this computer is PC1. It has to survive the answer No, which
    // shows that the release goes by computer and not by document alone.
    b_->executa(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('F-1', 'PC2')"));
    aDocGrid &f = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("F-1")));
    // The answer is queued before the click, because the question is asked and answered inside
    // cmdAction_Click.
    b_->mesaj().script(CutieMesaj::Nu);
    f.cmdAction_Click(2);
    QCOMPARE(b_->mesaj().last().text, QStringLiteral("Doriti sa stergeti documentul cu numarul F-1?"));
    QCOMPARE(b_->mesaj().last().title, QStringLiteral("STERGERE DOCUMENTE"));
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'F-1'")), 1);
    QCOMPARE(b_->client().blocari(), QStringList{"F-1=PC2"});
    QVERIFY(f.Grid->isVisibleTo(f.host()));
}

// Yes: the server deletes the document with its lines; the list is dropped and the window usable.
void TestADocGridActiuni::deleteThroughTheServer()
{
    aDocGrid &f = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("F-1")));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'F-1'")), 0);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM Linii_IESIRI WHERE Document = 'F-1'")), 0);
    // The rows on screen would still show the deleted document, so the list is hidden until it is
    // filtered again.
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    // The delete must leave the browser in its own class, so that the next filter reads the same
    // kind of documents.
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(9));
    QCOMPARE(b_->client().blocari(), QStringList{});
}

// The note made from invoice F-200 goes; the invoice is again not in stock, its lines are back
// with the same values, and the service invoice of its field 7 is a plain service invoice.
void TestADocGridActiuni::deleteReceiptNoteRestoresTheInvoice()
{
    // The invoice's lines, each as "Crt:Cod Produs:Cantitatea:Accize", in line order.
    const auto linii = [this] {
        // One text per line, such as "1:P1:5:0.5", lets a single comparison cover number, product,
        // quantity and excise. The ORDER BY matters, since without it the rows could come back in
        // another order and fail the comparison with equal data.
        QStringList out;
        auto rs = b_->legatura().Execute(QStringLiteral("SELECT Crt, [Cod Produs], Cantitatea, Accize FROM [Linii DocInt]"
                                                        " WHERE Document = 'F-200' ORDER BY Crt"));
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringList{rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                               rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString()}
                       .join(QLatin1Char(':'));
        return out;
    };
    // Has to be read before the delete, as it is the state the invoice's lines are compared with
    // afterwards.
    const QStringList inainte = linii();
    aDocGrid &f = b_->deschide(64);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(4, QStringLiteral("F-200")));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    // The one message is the question. A second would be an error report.
    QCOMPARE(b_->mesaj().calls().size(), 1);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM [Cap INTRARI]")), 0);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM [Linii Intrari]")), 0);
    QCOMPARE(b_->legatura().Execute(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'F-200'"))
                 ->Fields(0).Value().toString(),
             QStringLiteral("N"));
    // S-9 goes from 'R' back to 'S': once the note is gone its value is no longer distributed.
    QCOMPARE(b_->legatura().Execute(QStringLiteral("SELECT Transferat FROM CapDocInt WHERE Document = 'S-9'"))
                 ->Fields(0).Value().toString(),
             QStringLiteral("S"));
    QCOMPARE(linii(), inainte);
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
    QCOMPARE(b_->client().blocari(), QStringList{});

    // A source whose DateFactura has no field 7 fails: rolled back, the description shown.
    b_->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, Depozit,"
                               " [Denumire Furnizor], [Data Intrare Gestiune])"
                               " VALUES ('F', 'F-201', 'NIR 2', 1, 'Furn', '2024-12-03')"));
    // The delete before this hid the list, so it is read again, now with the note of F-201 in it.
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(4, QStringLiteral("F-201")));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    QCOMPARE(b_->mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    // The note is still there, so what the failed delete had done was taken back.
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = 'F-201'")), 1);
    QVERIFY(f.cmdFiltreaza->isEnabled());
    // A transaction left open here would swallow the work of later tests on the same connection.
    QVERIFY(!aMdiAlba::instance().Legatura().inTransaction());
}

// A note made from a foreign-currency document: that document is again not in stock, and the
// service invoices of fields 7 (lei) and 8 (currency) are plain service invoices again.
void TestADocGridActiuni::deleteCurrencyReceiptNote()
{
    // init does not empty the two currency tables, so rows of an earlier run of this test would
    // otherwise clash or be counted.
    b_->executa(QStringLiteral("DELETE FROM [Linii DocIntE]"));
    b_->executa(QStringLiteral("DELETE FROM CapDocIntE"));
    // Each of the first seven fields holds its own index, which makes the count easy to follow:
    // field 7 is S-9, a row of date() in the lei table, and field 8 is SE-1, a row of the currency
    // table. The two service invoices therefore have to be found in different tables.
    b_->executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor,"
                               " [Denumire Furnizor], [Tip Valuta], [Curs Valutar], Transferat, DateFactura) VALUES"
                               " ('IMP-1', 63, 1, '2024-12-02', 'F1', 'Furn', 'EUR', 4.9, 'T', '0:1:2:3:4:5:6:S-9:SE-1'),"
                               " ('SE-1', 63, 1, '2024-12-02', 'F1', 'Furn', 'EUR', 4.9, 'R', '')"));
    b_->executa(QStringLiteral("INSERT INTO [Linii DocIntE] (Document, Crt, [Cod Produs], Cantitatea, Pret,"
                               " [Codul Marfurilor], ValoareTaxe) VALUES ('IMP-1', 1, 'P1', 3, 10, '0401', 2.5)"));
    // The type 'FE' marks a note made from a currency document, where the note of F-200 has 'F'.
    b_->executa(QStringLiteral("INSERT INTO [Cap INTRARI] ([Tip Document], IdDocument, Document, Depozit,"
                               " [Denumire Furnizor], [Data Intrare Gestiune])"
                               " VALUES ('FE', 'IMP-1', 'NIR 3', 2, 'Furn', '2024-12-02')"));
    aDocGrid &f = b_->deschide(64);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(4, QStringLiteral("IMP-1")));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    // Gives the first column of the first row as text, so each query passed in must find at least
    // one row.
    const auto stare = [this](const char *sql) {
        return b_->legatura().Execute(QLatin1String(sql))->Fields(0).Value().toString();
    };
    QCOMPARE(stare("SELECT Transferat FROM CapDocIntE WHERE Document = 'IMP-1'"), QStringLiteral("N"));
    QCOMPARE(stare("SELECT Transferat FROM CapDocIntE WHERE Document = 'SE-1'"), QStringLiteral("S"));
    QCOMPARE(stare("SELECT Transferat FROM CapDocInt WHERE Document = 'S-9'"), QStringLiteral("S"));
    // The table was emptied and given one line, so the query needs no WHERE. The code comes back
    // as 0401, with its leading zero, which would be lost if it were copied as a number.
    QCOMPARE(stare("SELECT Crt || ':' || [Codul Marfurilor] || ':' || ValoareTaxe FROM [Linii DocIntE]"),
             QStringLiteral("1:0401:2.5"));
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM [Cap INTRARI] WHERE IdDocument = 'IMP-1'")), 0);
}

// Orders of the class with a delivery date before the working date go with their lines.
void TestADocGridActiuni::expiredOrders()
{
    // The third argument is the working date that the delivery dates are compared with, so the
    // test does not depend on the day it is run.
    aDocGrid &f = b_->deschide(161, 2024, QDate(2024, 12, 10));
    b_->filtreaza(QString(), QString(), 12);
    b_->mesaj().script(CutieMesaj::Da);
    // What a button does depends on the class: number 4 deletes expired orders here, and in the
    // delivery-note list it hands the note over to an invoice.
    f.cmdAction_Click(4);
    QCOMPARE(b_->mesaj().last().text, QStringLiteral("Doriti stergerea comezilor expirate pana la data 10-12-2024 ?"));
    QStringList comenzi;
    for (auto rs = b_->legatura().Execute(QStringLiteral("SELECT Document FROM CC ORDER BY Document")); !rs->Eof();
         rs->MoveNext())
        comenzi << rs->Fields(0).Value().toString();
    // CO-1, due on the 9th, is gone. CO-2 is due on the working date itself and stays, because the
    // comparison is strict. CO-3 was due on the 1st but belongs to class 160, and the delete stays
    // within the browser's own class.
    QCOMPARE(comenzi, (QStringList{QStringLiteral("CO-2"), QStringLiteral("CO-3")}));
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM CL WHERE Document = 'CO-1'")), 0);
    // The main window must accept input again once the orders are deleted.
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!f.Grid->isVisibleTo(f.host()));
}

// A production order that a note uses: refused with the message, nothing changes.
void TestADocGridActiuni::productionOrderInUse()
{
    aDocGrid &f = b_->deschide(91);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(3, QStringLiteral("OP 1")));
    // The question is answered Yes, so the order stays because a note uses it, not because the
    // user declined.
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    QCOMPARE(b_->mesaj().last().text,
             QStringLiteral("Aceasta comanda nu poate fi stearsa !! Exista note de productie care o utilizeaza"));
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM pC")), 2);
    QVERIFY(f.Grid->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());

    // Works without filtering again because the refusal kept the list. This second delete shows
    // that the first refusal did not block the browser, and takes the count from 2 to 1.
    QVERIFY(b_->selecteaza(3, QStringLiteral("OP 2")));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(2);
    QCOMPARE(b_->numara(QStringLiteral("SELECT count(*) FROM pC")), 1);
}

// What a document brought into depot 1 (a client return's or a receipt note's goods, a
// production note's product, a surplus a count found), sold or issued since, is not taken back: the delete fails whole, in
// the words of the path that deletes, and the stock stays. Still there, it goes.
void TestADocGridActiuni::deleteTakesBackOnlyStockStillThere_data()
{
    QTest::addColumn<int>("clasa");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<double>("adus");     // what the document brought into the depot
    QTest::addColumn<double>("ramas");    // P1's stock when the delete runs
    // The rows come in pairs for each path of deletion: once with the stock equal to what was
    // brought, the smallest amount that still allows the delete, and once below it.
    QTest::newRow("client return, goods still there") << 10 << "RC-1" << 3.0 << 3.0;
    QTest::newRow("client return, goods sold since") << 10 << "RC-1" << 3.0 << 2.5;
    QTest::newRow("receipt note, goods still there") << 64 << "F-200" << 5.0 << 5.0;
    QTest::newRow("receipt note, goods sold since") << 64 << "F-200" << 5.0 << 4.0;
    QTest::newRow("note, product still there") << 90 << "PRODUCTIE 1" << 1.0 << 1.0;
    QTest::newRow("note, product sold since") << 90 << "PRODUCTIE 1" << 1.0 << 0.0;
    QTest::newRow("count, surplus still there") << 1 << "INV 1" << 3.0 << 3.0;
    QTest::newRow("count, surplus issued since") << 1 << "INV 1" << 3.0 << 2.0;
}

void TestADocGridActiuni::deleteTakesBackOnlyStockStillThere()
{
    QFETCH(int, clasa);
    QFETCH(QString, cheie);
    QFETCH(double, adus);
    QFETCH(double, ramas);
    // init leaves the inventory tables alone, and the head count for class 1 below expects one row
    // in CapInventar.
    b_->executa(QStringLiteral("DELETE FROM LiniiInv"));
    b_->executa(QStringLiteral("DELETE FROM CapInventar"));
    if (clasa == 1) {
        b_->executa(QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], Depozit, [Denumire Depozit],"
                                   " Gestionar) VALUES ('INV 1', '2024-12-05', 1, 'Central', 'Ion')"));
        b_->executa(QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], Crt, Diferente)"
                                   " VALUES ('INV 1', 'P1', 1, 3)"));
    } else if (clasa == 10) {
        b_->executa(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client,"
                                   " [Denumire Client], [Valoare Neta], [Valoare TVA], Validat, Printat)"
                                   " VALUES ('RC-1', 10, 1, '2024-12-07', 'C1', 'Alfa', 6, 1.14, 0, 0)"));
        // The return brings 2 + 1 = 3 of one product, with its code written once as P1 and once as
        // p1. Against a stock of 2.5 each line alone would pass, so the refusal is right only if
        // the two lines are taken together and the case of the code is ignored.
        b_->executa(QStringLiteral("INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], Cantitatea, Pret)"
                                   " VALUES ('RC-1', 1, 'P1', 2, 2), ('RC-1', 2, 'p1', 1, 2)"));
    }
    b_->executa(QStringLiteral("UPDATE pNp SET Intocmit = 'Ana'"));
    // Sets P1's stock in table [1], the stock of depot 1, to the row's value. It inserts or
    // overwrites, because the table is not emptied between tests and P1 may already be in it.
    b_->executa(QStringLiteral("INSERT INTO [1] (COD, Stoc, R) VALUES ('P1', ?, 0)"
                               " ON CONFLICT (COD) DO UPDATE SET Stoc = excluded.Stoc, R = 0"),
                {ramas});
    // Counts the head rows of the document under test, so the result is 1 before the delete and 0
    // after it. Only CAP_IESIRI needs a WHERE, since it holds the invoices of date() as well.
    const QString antet = clasa == 1    ? QStringLiteral("SELECT count(*) FROM CapInventar")
                          : clasa == 10 ? QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = 'RC-1'")
                          : clasa == 64 ? QStringLiteral("SELECT count(*) FROM [Cap INTRARI]")
                                        : QStringLiteral("SELECT count(*) FROM pNp");
    // Client returns are listed with the client invoices.
    aDocGrid &f = b_->deschide(clasa == 10 ? 9 : clasa);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(clasa == 64 ? 4 : 2, cheie));
    b_->mesaj().script(CutieMesaj::Da);
    // Every statement the delete runs, in order.
    struct Jurnal : platform::db::StatementObserver {
        // Holds the statements that succeeded. A failed one is left out, so finding a delete here
        // means it really ran.
        QStringList instructiuni;
        void afterStatement(const QString &sql, const QVariantList &, long, const platform::Eroare *eroare) override
        {
            if (!eroare)
                instructiuni << sql.simplified();
        }
    } jurnal;
    // Attached just before the click and removed right after it, so the log holds neither the
    // preparation nor the checks. The removal is also needed because jurnal is a local object and
    // the connection lives on.
    b_->legatura().addStatementObserver(&jurnal);
    f.cmdAction_Click(2);
    b_->legatura().removeStatementObserver(&jurnal);
    // Equality counts as still there: 3 left of 3 brought is deleted, while 2.5 left of 3 is
    // refused.
    const bool sters = ramas >= adus;
    QCOMPARE(b_->numara(antet), sters ? 0 : 1);
    if (sters) {
        // The lock goes in the delete's own commit: a program that ends right after it leaves no
        // lock on a document that is gone.
        const QString stergeAntet = clasa == 1    ? QStringLiteral("DELETE FROM CapInventar ")
                                    : clasa == 10 ? QStringLiteral("DELETE FROM CAP_IESIRI ")
                                    : clasa == 64 ? QStringLiteral("DELETE FROM [Cap INTRARI] ")
                                                  : QStringLiteral("DELETE FROM pNp ");
        const QStringList &i = jurnal.instructiuni;
        // Finds the delete of the head row. The table names searched for end in a space, so a
        // longer name that begins the same way is not taken for it.
        qsizetype k = 0;
        while (k < i.size() && !i.at(k).startsWith(stergeAntet))
            ++k;
        QVERIFY2(k < i.size(), qPrintable(i.join(QLatin1Char('\n'))));
        // Looks for the lock's delete between the head's delete and the next COMMIT. With the head
        // at position 4, the lock at 5 and COMMIT at 6, the loop stops at 6 with eliberat true. A
        // lock released after the commit would leave it false.
        bool eliberat = false;
        for (; k < i.size() && i.at(k) != QLatin1String("COMMIT"); ++k)
            eliberat = eliberat || i.at(k).startsWith(QLatin1String("DELETE FROM Lockup "));
        // The second condition makes sure that the loop stopped at a COMMIT and did not just run
        // off the end of the log. On failure the whole log is printed.
        QVERIFY2(eliberat && k < i.size(), qPrintable(i.join(QLatin1Char('\n'))));
    }
    const double stoc = b_->legatura().Execute(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = 'P1'"))
                            ->Fields(0).Value().toDouble();
    // A delete takes back exactly what was brought, such as 5 - 5 = 0, and a refused one leaves
    // the stock as it was, such as 4.
    QCOMPARE(stoc, sters ? ramas - adus : ramas);
    if (!sters && clasa == 10) {
        // The server refuses it as a document in use.
        QCOMPARE(b_->mesaj().last().text, QStringLiteral("Momentan acest document nu poate fi modificat!\r\nReveniti!"));
        QCOMPARE(b_->mesaj().last().title, QStringLiteral("Cerere Respinsa!"));
    } else if (!sters && clasa == 64) {
        // A receipt note's delete shows what stopped it.
        QCOMPARE(b_->mesaj().last().text, QStringLiteral("Marfa documentului a iesit deja din depozit."));
        QCOMPARE(b_->mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    } else if (!sters) {
        // Production notes and inventory counts take this branch, which gives a general error text
        // without the reason.
        QCOMPARE(b_->mesaj().last().text, QStringLiteral("A aparut o eroare !!"));
        QCOMPARE(b_->mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    }
    // Checked for both outcomes: a refused delete must give its lock back too, or the document
    // would stay closed to other computers.
    QCOMPARE(b_->client().blocari(), QStringList{});
    QVERIFY(f.cmdFiltreaza->isEnabled());
}

// Before the trade editor is registered, a hand-over does nothing and changes nothing.
void TestADocGridActiuni::handOverWithoutTheEditorChangesNothing()
{
    aDocGrid &f = b_->deschide(5);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("AV-2")));
    f.cmdAction_Click(4);
    // Had the editor been opened, its load would have unloaded the browser.
    QVERIFY(f.isLoaded());
    QVERIFY(f.cmdFiltreaza->isEnabled());
    // A hand-over of this note moves the class to 12, so 5 here shows that the context was not
    // touched before the editor was looked for.
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(5));
    QCOMPARE(b_->mesaj().calls().size(), 0);

    // Done last on purpose, after the checks that need the editor to be unknown. From here on the
    // name "Facturi" leads to the test form, and the tests below depend on it.
    shell::inregistreazaEcran(QStringLiteral("Facturi"), []() -> platform::forms::Forma & { return facturi(); });
}

void TestADocGridActiuni::handOverRefusals_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The three refusals rest on different data: AV-1 is of class 7, F-3 is a return of class 12
    // in the invoice list, and F-201 has no row in [Cap INTRARI].
    QTest::newRow("note already invoiced") << 5 << "AV-1" << 4 << "Aviz Deja Transferat !!";
    QTest::newRow("a return is not reversed") << 9 << "F-3" << 3 << "Retururile nu se pot storna !";
    QTest::newRow("invoice without a receipt note") << 59 << "F-201" << 3 << "Aceste facturi nu au NIR";
}

void TestADocGridActiuni::handOverRefusals()
{
    QFETCH(int, ec);
    QFETCH(QString, document);
    QFETCH(int, button);
    QFETCH(QString, text);
    aDocGrid &f = b_->deschide(ec);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, document));
    f.cmdAction_Click(button);
    QCOMPARE(b_->mesaj().last().text, text);
    QCOMPARE(b_->mesaj().last().title, f.Caption());
    // A refusal has to come before the editor is loaded, as that load would close the browser and
    // lose the list.
    QVERIFY(f.isLoaded());
    QVERIFY(!facturi().isLoaded());
}

// A returned delivery note (class 6) in the class 5 list becomes a return invoice (12).
void TestADocGridActiuni::returnedNoteIntoReturnInvoice()
{
    aDocGrid &f = b_->deschide(5);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("AV-2")));
    f.cmdAction_Click(4);
    // The reference stays usable after the unload, because the form object is the shared instance
    // and is not destroyed with its window.
    QVERIFY(!f.isLoaded());
    QVERIFY(facturi().isLoaded());
    // Recorded during the load, so it shows that the browser switched to class 12 before opening
    // the editor. The check of EcCurent after it shows that the class stays so.
    QCOMPARE(facturi().ecLaIncarcare, 12);
    QCOMPARE(ModulSubrutine::Context().EcCurent, quint8(12));
    QCOMPARE(facturi().EsteStorno, 1);
    QVERIFY(facturi().bolAvizTransferat);
    QCOMPARE(facturi().DinAviz, QStringLiteral("AV-2"));
    QCOMPARE(facturi().documentLaLinii, QStringLiteral("AV-2"));
    // The editor's load sets this flag to false, so finding it true means the browser set it after
    // the load.
    QVERIFY(ModulSubrutine::Context().InModificare);
    auto *cmb = (*facturi().cmbDepozit)(0);
    // The note was issued from depot 2, and the invoice must keep that depot, so the box is locked
    // as well.
    QCOMPARE(cmb->Text(), QStringLiteral("2-Nr. Depozit"));
    QVERIFY(cmb->Locked());
    QCOMPARE(facturi().control<platform::controls::TextBox>(QStringLiteral("txtTert"))->Text(), QStringLiteral("C1"));
    QCOMPARE(facturi().control<platform::controls::AfisajSuma>(QStringLiteral("txtCredit"))->Valoare(), 1500.0);
    auto *agent = facturi().control<platform::controls::TextBox>(QStringLiteral("txtAgent"));
    QCOMPARE(agent->Tag(), QStringLiteral("3"));
    QCOMPARE(agent->Text(), QStringLiteral("Ion Pop"));
}

void TestADocGridActiuni::orderIntoInvoiceAndReversal()
{
    // The form instance and its list of calls outlive the tests, so calls noted earlier are
    // removed before this test looks at them.
    facturi().apeluri.clear();
    aDocGrid &f = b_->deschide(160);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(3, QStringLiteral("CO-3")));
    f.cmdAction_Click(3);
    // A supplier order of class 160 becomes an invoice of class 59. Below, a client invoice of
    // class 9 becomes a reversal of class 10.
    QCOMPARE(facturi().ecLaIncarcare, 59);
    QCOMPARE(facturi().EsteStorno, 3);
    // The order's value as the list read it goes along: Start refuses the order changed since.
    QCOMPARE(facturi().ValoareOrigine, 1.0);
    QVERIFY(!facturi().bolAvizTransferat);
    // For a supplier the amount comes from the Debit column of Furnizori and is shown in the same
    // box as a client's credit.
    QCOMPARE(facturi().control<platform::controls::AfisajSuma>(QStringLiteral("txtCredit"))->Valoare(), 700.0);
    // For an order the browser does not ask for the lines, while for the reversal further down it
    // does so exactly once.
    QVERIFY(!facturi().apeluri.contains(QStringLiteral("IncarcaLiniiFactura")));
    // Unloaded between the two halves so that the second hand-over loads the form again and
    // Form_Load records the new class.
    facturi().Unload();
    facturi().apeluri.clear();

    b_->deschide(9);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("F-1")));
    b_->fereastra().cmdAction_Click(3);
    QCOMPARE(facturi().ecLaIncarcare, 10);
    QCOMPARE(facturi().EsteStorno, 2);
    QCOMPARE(facturi().DinAviz, QStringLiteral("F-1"));
    // Here the depot can still be changed, unlike with a delivery note, where the box is locked.
    QCOMPARE((*facturi().cmbDepozit)(0)->Text(), QStringLiteral("1-Depozit"));
    QVERIFY(!(*facturi().cmbDepozit)(0)->Locked());
    QCOMPARE(facturi().apeluri, QStringList{"IncarcaLiniiFactura"});
}

// The editor refused the order it was handed (another computer took it after the list was
// read): back in the browser, the list is read again with the filters it was read with, and the
// order is no longer in it.
void TestADocGridActiuni::aRefusedHandOverReadsTheListAgain()
{
    // Both orders are dated in November, so the filter on index 11 keeps them apart from CO-1 and
    // CO-2, which have the same class and client but are dated in December.
    b_->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, DenumireA, Valoare)"
                               " VALUES ('CO-8', 161, '2024-11-21', '2024-12-20', 1, 'C1', 'Alfa', 'Ag', 3),"
                               " ('CO-9', 161, '2024-11-20', '2024-12-20', 1, 'C1', 'Alfa', 'Ag', 5)"));
    aDocGrid &f = b_->deschide(161);
    b_->filtreaza(QStringLiteral("C1"), QString(), 11);
    QVERIFY(b_->selecteaza(3, QStringLiteral("CO-9")));
    f.cmdAction_Click(3);
    QVERIFY(facturi().isLoaded());
    QCOMPARE(facturi().ValoareOrigine, 5.0);
    // Plays the part of the other computer: the order disappears after its value was read and
    // handed over.
    b_->executa(QStringLiteral("DELETE FROM CC WHERE Document = 'CO-9'"));
    facturi().Unload();

    // Opening the browser again does not show the old list. That takes the call to RecitesteLista.
    aDocGrid &inapoi = b_->deschide(161);
    QVERIFY(!inapoi.Grid->isVisibleTo(inapoi.host()));
    inapoi.RecitesteLista();
    // The list is read in the background, so its result has to be delivered here before the grid
    // and the filters can be checked.
    b_->legatura().deliverCompletions();
    QCOMPARE((*inapoi.txt)(0)->Text(), QStringLiteral("C1"));
    QCOMPARE(inapoi.cmbLuna->ListIndex(), 11);
    QVERIFY(inapoi.Grid->isVisibleTo(inapoi.host()));
    // CO-9 is gone and CO-8 is still there, which shows that the list was really read again and
    // not merely emptied.
    QCOMPARE(b_->coloana(3), QStringList{QStringLiteral("CO-8")});
    b_->executa(QStringLiteral("DELETE FROM CC WHERE Document = 'CO-8'"));
}

// Yes to "view only": the print of the browser's class is called by id with the key and the
// row's own class (a return in the delivery-note list prints as a return); afterwards the
// browser is usable again and the price-list list reset.
void TestADocGridActiuni::viewCallsThePrintOfTheClass_data()
{
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("tiparire");
    QTest::addColumn<int>("clasaRand");
    // The list is of class 5 and the row of class 6. The expected argument is 6, so passing the
    // browser's class by mistake would fail here, which the invoice row with 9 and 9 could not
    // show.
    QTest::newRow("returned delivery note") << 5 << "AV-2" << shell::numeTiparire(shell::IdTiparire::aDocGrid_VizualizeazaAviz) << 6;
    QTest::newRow("invoice") << 9 << "F-1" << shell::numeTiparire(shell::IdTiparire::aDocGrid_VizualizeazaFactura) << 9;
}
void TestADocGridActiuni::viewCallsThePrintOfTheClass()
{
    QFETCH(int, ec);
    QFETCH(QString, cheie);
    QFETCH(QString, tiparire);
    QFETCH(int, clasaRand);
    QList<QPair<QString, QVariantList>> apeluri;
    // Both prints are registered whichever one is expected, so a call to the wrong one is recorded
    // under its own name. The id is captured by value because the loop variable ends with each
    // round.
    for (shell::IdTiparire id : {shell::IdTiparire::aDocGrid_VizualizeazaAviz, shell::IdTiparire::aDocGrid_VizualizeazaFactura})
        shell::inregistreazaTiparire(id, [&apeluri, id](const QVariantList &a) {
            apeluri.append({shell::numeTiparire(id), a});
            return QVariant();
        });
    aDocGrid &f = b_->deschide(ec);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, cheie));
    b_->mesaj().script(CutieMesaj::Da);
    f.cmdAction_Click(1);
    QCOMPARE(apeluri.size(), 1);
    QCOMPARE(apeluri.first().first, tiparire);
    QCOMPARE(apeluri.first().second, (QVariantList{cheie, clasaRand}));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
    QCOMPARE(f.lstLp->ListCount(), 1);
    QCOMPARE(f.lstLp->List(0), QStringLiteral("LP - Implicit"));
    // The handlers above refer to the local list apeluri, which ends with this function. They are
    // replaced with ones that do nothing, so a later print cannot write to it.
    for (shell::IdTiparire id : {shell::IdTiparire::aDocGrid_VizualizeazaAviz, shell::IdTiparire::aDocGrid_VizualizeazaFactura})
        shell::inregistreazaTiparire(id, [](const QVariantList &) { return QVariant(); });
}

// No to "view only": the document is locked for this computer (Start 10, asked with the
// browser's class) and opened in the editor in the row's own class.
void TestADocGridActiuni::modifyLocksAndOpensInTheRowsClass()
{
    // Form_Load does not empty the list, and the check below expects IncarcaAviz as its single
    // entry.
    facturi().apeluri.clear();
    aDocGrid &f = b_->deschide(5);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("AV-2")));
    b_->mesaj().script(CutieMesaj::Nu);
    f.cmdAction_Click(1);
    QCOMPARE(b_->mesaj().last().text, QStringLiteral("Doriti doar vizualizarea documentului?"));
    QCOMPARE(b_->mesaj().last().title, QStringLiteral("Vizualizare-Modificare"));
    QCOMPARE(b_->client().blocari(), QStringList{"AV-2=PC1"});
    // The class 5 list opens the note in class 6, the class of its own row.
    QCOMPARE(facturi().ecLaIncarcare, 6);
    QCOMPARE(facturi().apeluri, QStringList{"IncarcaAviz"});
    // The editor is told which document to open through the shared context, so number, depot and
    // date must all be those of the AV-2 row.
    QCOMPARE(ModulSubrutine::Context().DocumentCurent, QStringLiteral("AV-2"));
    QCOMPARE(ModulSubrutine::Context().DepozitCurent, quint8(2));
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, QDate(2024, 12, 6));
    // The note is locked for this computer after a successful opening. It is released here because
    // the test form does not do it.
    ModulSubrutine::ElibereazaDocument();

    // A lock held by another live computer: refused, the browser usable again, no editor.
    facturi().Unload();
    b_->executa(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('F-1', 'PC2')"));
    // The current time, in UTC, is what makes PC2 count as a running computer, so its lock is
    // respected.
    b_->executa(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC2', ?)"),
                {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    aDocGrid &g = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(b_->selecteaza(2, QStringLiteral("F-1")));
    b_->mesaj().script(CutieMesaj::Nu);
    // The scripted No answers the question about viewing. The messages that come after it, such as
    // the refusal, get OK.
    b_->mesaj().setDefaultAnswer(CutieMesaj::OK);
    g.cmdAction_Click(1);
    QVERIFY(g.isLoaded());
    QVERIFY(!facturi().isLoaded());
    QVERIFY(g.cmdFiltreaza->isEnabled());
    QVERIFY(!g.frmAsteapta->isVisibleTo(g.host()));
}

// New in a class with returns shows the chooser ("Aviz" for delivery notes); "Factura" opens
// the editor in the browser's class with the price list, "Retur" in the return class.
void TestADocGridActiuni::chooserStartsInvoiceOrReturn()
{
    aDocGrid &f = b_->deschide(5);
    f.cmdAction_Click(0);
    QVERIFY(f.frmTip->isVisibleTo(f.host()));
    // The caption may hold an ampersand for the access key, which is taken out before comparing.
    QCOMPARE(f.cmdFActura->Caption().remove(u'&'), QStringLiteral("Aviz"));
    QVERIFY(!f.cmdFiltreaza->isEnabled());
    // Green ink on a black face for the button without the focus, like the window's texts.
    for (platform::controls::CommandButton *b : {f.cmdFActura.data(), f.cmdREtur.data()})
        QCOMPARE(b->BackColor(), 0x000000u);
    QCOMPARE(f.cmdREtur->ForeColor(), 0x00FF00u);
    // The key is passed by reference, so it has to be a variable: the handler sets it to 0 to say
    // that it used the key up.
    int esc = platform::forms::vbKey::Escape;
    Q_EMIT f.cmdFActura->KeyDown(esc, 0);
    QCOMPARE(esc, 0);
    QVERIFY(!f.frmTip->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());
    // The same by the keyboard, through the window's own keys first: Right moves to Retur, and
    // Escape there closes the chooser (the window's Escape swallowed it, and the chooser stayed
    // with every command of the window disabled).
    f.cmdAction_Click(0);
    QTest::keyClick(f.cmdFActura, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.cmdREtur));
    QTest::keyClick(f.cmdREtur, Qt::Key_Escape);
    QVERIFY(f.isLoaded());
    QVERIFY(!f.frmTip->isVisibleTo(f.host()));
    QVERIFY(f.cmdFiltreaza->isEnabled());

    // The chooser was closed by Escape, so it is opened again before the choice is made.
    f.cmdAction_Click(0);
    f.cmdFActura_Click();
    QCOMPARE(facturi().ecLaIncarcare, 5);
    QCOMPARE(facturi().Lp, QStringLiteral("LP"));
    facturi().Unload();
    // Form_Load does not reset Lp, so without this the check at the end would see the "LP" of the
    // first half.
    facturi().Lp.clear();

    aDocGrid &g = b_->deschide(9);
    g.cmdAction_Click(0);
    QCOMPARE(g.cmdFActura->Caption().remove(u'&'), QStringLiteral("Factura"));
    g.cmdREtur_Click();
    // The return class depends on the list: 10 for invoices. The price list is not handed over for
    // a return.
    QCOMPARE(facturi().ecLaIncarcare, 10);
    QVERIFY(facturi().Lp.isEmpty());
}

// Escape asks first; No gives the number box the focus and stays; Yes leaves the window.
void TestADocGridActiuni::escapeAsksBeforeLeaving()
{
    aDocGrid &f = b_->deschide(9);
    b_->mesaj().script(CutieMesaj::Nu);
    int tasta = platform::forms::vbKey::Escape;
    // A key set to 0 on return means the form handled Escape and nothing else should react to it.
    static_cast<platform::forms::Forma &>(f).Form_KeyDown(tasta, 0);
    QCOMPARE(tasta, 0);
    QCOMPARE(b_->mesaj().last().text, QStringLiteral("Parasiti aceasta forma ?"));
    QCOMPARE(b_->mesaj().last().title, QStringLiteral("Iesire"));
    QVERIFY(f.isLoaded());
    QCOMPARE(f.ActiveControl(), static_cast<QWidget *>((*f.txt)(0)));

    // While busy, Escape does nothing.
    f.DezactiveazaComenzile();
    // The number of messages is kept so that the next check can show that no question was asked at
    // all.
    const int apeluri = int(b_->mesaj().calls().size());
    tasta = platform::forms::vbKey::Escape;
    static_cast<platform::forms::Forma &>(f).Form_KeyDown(tasta, 0);
    QCOMPARE(int(b_->mesaj().calls().size()), apeluri);
    // The commands must be enabled again first, or the last Escape would be ignored as well and
    // the window would stay open.
    f.ActiveazaComenzile();

    b_->mesaj().script(CutieMesaj::Da);
    tasta = platform::forms::vbKey::Escape;
    static_cast<platform::forms::Forma &>(f).Form_KeyDown(tasta, 0);
    QVERIFY(!f.isLoaded());
}

// Tab in the list goes to the first action button and Shift+Tab to the partner box, one
// step each: not on to the button or the box after them.
void TestADocGridActiuni::tabLeavesTheGridOneStep()
{
    aDocGrid &f = b_->deschide(9);
    b_->filtreaza(QString(), QString(), 12);
    QVERIFY(!f.Grid->isHidden());
    // Each pair gives the shift state and the control that should get the focus: the first action
    // button for Tab alone and the second text box for Shift+Tab.
    const std::pair<int, QWidget *> cazuri[] = {{0, (*f.cmdAction)(0)}, {platform::forms::ShiftMask, (*f.txt)(1)}};
    for (const auto &[shift, tinta] : cazuri) {
        // The focus is put back in the grid each round, because the key of the round before moved
        // it away.
        QVERIFY(platform::forms::focusOn(f.Grid));
        platform::controls::ListGridDriver(*f.Grid).key(platform::forms::vbKey::Tab, shift);
        // Compares with the exact control, so a Tab handled twice, once by the grid and once by
        // Qt, would fail by landing one control further on.
        QCOMPARE(QApplication::focusWidget(), tinta);
    }
}

PLATFORM_APPLICATION_TEST_MAIN(TestADocGridActiuni)
#include "tst_adocgrid_actiuni.moc"
