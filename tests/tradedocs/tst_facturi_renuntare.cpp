// A new trade document made from a stored one (an invoice from an order or a delivery note, a
// reversal), given up on the way back from the transport frame: everything the reservation of
// its number took comes back, the origin included (the order's header and lines, the delivery
// note's lock); No, or Return on the question, keeps the document as it is. A computer cleared
// while it holds such a document gives back the same. An origin another computer took, changed
// or deleted after the list was read is refused with the number, nothing of it reserved.
#include "tradedocstestsupport.h"

#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/comanda.h"
#include "server/blocare.h"
#include "shell/contracte.h"
#include "shell/numeecrane.h"
#include "tests/fixtures/refuzserver.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <optional>

using namespace tradedocstest;
using platform::components::CutieMesaj;

namespace {

// How the question ends: answered Yes or No, or not asked at all because the computer was
// cleared (its heartbeat lost) while the document was open.
enum class Final { Da, Nu, CalculatorCuratat };

// The document browser as an editor finds it when it goes back: whether it was asked to read its
// list again, and for which class.
class ListaDeTest : public platform::forms::Forma, public shell::ListaDocumente {
public:
    ListaDeTest() : Forma(QStringLiteral("aDocGrid")) {}
    QWidget *cadruAsteptare() const override { return nullptr; }
    QWidget *grilaDocumente() const override { return nullptr; }
    void RecitesteLista() override { recitiri << ModulSubrutine::Context().EcCurent; }
    QList<int> recitiri;
};

}  // namespace

Q_DECLARE_METATYPE(Final)

class TestFacturiRenuntare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { m->inainte(); }
    void cleanup() { m->dupa(); }
    void cleanupTestCase() { m.reset(); }

    void renuntareDocumentDinOrigine_data();
    void renuntareDocumentDinOrigine();
    void returnPastreazaDocumentul();
    void origineSchimbataDupaCitireaListei_data();
    void origineSchimbataDupaCitireaListei();
    void liniileComenziiNepreluateDauComandaInapoi();

private:
    // The rows that must be as they were once the document is given up: the order's header and
    // lines, the origins' headers and lines, every lock and open move, the series, the stock.
    QStringList stare()
    {
        QStringList s;
        const auto randuri = [&](const QString &eticheta, const QString &sql) {
            auto rs = m->legatura().Execute(sql);
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList r;
                for (int i = 0; i < rs->Fields().Count(); ++i)
                    r << rs->Fields(i).Value().toString();
                s << eticheta + QLatin1Char(':') + r.join(QLatin1Char('|'));
            }
        };
        randuri(QStringLiteral("CC"), QStringLiteral("SELECT Document, Depozit, Data, Tert, Denumire, Ec, Valoare, Agent,"
                                                     " DenumireA, Sold, LP, Data2, Valuta FROM CC ORDER BY Document"));
        randuri(QStringLiteral("CL"), QStringLiteral("SELECT Document, Crt, Cod, Denumire, Pret, Cantitate, C FROM CL"
                                                     " ORDER BY Document, Crt"));
        randuri(QStringLiteral("CAP_IESIRI"), QStringLiteral("SELECT Document, EC, [Valoare Neta] FROM CAP_IESIRI"
                                                             " ORDER BY Document"));
        randuri(QStringLiteral("CapDocInt"), QStringLiteral("SELECT Document, EC, [Valoare Neta] FROM CapDocInt"
                                                            " ORDER BY Document"));
        randuri(QStringLiteral("Linii_IESIRI"), QStringLiteral("SELECT Document, Crt, [Cod Produs], Cantitatea FROM Linii_IESIRI"
                                                               " ORDER BY Document, Crt"));
        randuri(QStringLiteral("Lockup"), QStringLiteral("SELECT Document, ComputerName FROM Lockup ORDER BY Document"));
        randuri(QStringLiteral("MiscariDeschise"), QStringLiteral("SELECT Document, Cod, Cantitate FROM MiscariDeschise"
                                                                  " ORDER BY Document, Cod"));
        randuri(QStringLiteral("ComenziPreluate"), QStringLiteral("SELECT Document FROM ComenziPreluate ORDER BY Document"));
        randuri(QStringLiteral("Serie"), QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE IdSerie = 1"));
        randuri(QStringLiteral("Stoc"), QStringLiteral("SELECT COD, Stoc FROM [1] ORDER BY COD"));
        return s;
    }

    // The editor of class `ec` handed the stored document `origine` as the browser hands it over
    // (an order, a delivery note or a document to reverse), its number then reserved by a series
    // pick (client) or a typed number (supplier): its lines are the origin's.
    Facturi &preia(const QString &fel, int ec, const QString &origine, std::optional<double> valoareListei = {})
    {
        ContextDocument &c = ModulSubrutine::Context();
        const bool client = tradedocs::clasaClient(ec);
        Facturi &f = m->deschide(ec);
        c.DepozitCurent = 1;
        if (fel == QLatin1String("aviz")) {
            // As the browser hands a note over: its lines first, then the mode.
            c.DocumentCurent = origine;
            c.DataDocCurent = QDate(2009, 3, 5);
            f.IncarcaLiniiFactura();
            f.bolAvizTransferat = true;
            c.DocumentCurent.clear();
        }
        c.InModificare = true;
        c.DataDocCurent = QDate(2009, 3, 15);
        c.DataPlatiiCurenta = QDate(2009, 4, 14);
        f.EsteStorno = fel == QLatin1String("aviz") ? 1 : fel.startsWith(QLatin1String("comanda")) ? 3 : 2;
        f.DinAviz = origine;
        // An order's value as the browser's list read it (here, unless a case says otherwise).
        f.ValoareOrigine = valoareListei.value_or(
            m->valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = ?"), {origine}).toDouble());
        f.txtTert->setText(client ? QStringLiteral("C1") : QStringLiteral("F1"));
        f.txtAgent->setTag(QStringLiteral("5"));
        if (client) {
            f.SerieAleasa(1, QStringLiteral("A4"));
        } else {
            // The supplier's own number: the order's.
            f.txtSerie->setText(QStringLiteral("FF"));
            f.txtDocument->setText(origine.section(QLatin1Char(' '), 1));
            apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
        }
        return f;
    }

    // From the lines to the transport frame, then Escape there: the way back to the lines, which
    // for a new document asks whether to give it up.
    static void inapoiDinTransport(Facturi &f)
    {
        bool refuz = false;
        f.SfarsitLinii(refuz);
        QVERIFY(!refuz);
        QVERIFY(f.frmTrans->isVisibleTo(f.host()));
        platform::forms::sendKey((*f.cmd)(1), vbKey::Escape);
    }

    // Another computer (a connection of its own) makes an invoice from the order `comanda`, as
    // its own list showed it: its Start takes the order for its invoice, not saved yet.
    void preiaPeAltCalculator(const QString &comanda, bool client)
    {
        platform::db::Legatura alta;
        alta.Open(m->client->connectionString());
        platform::db::Comanda cmd(&alta);
        cmd.setCommandText(QStringLiteral("Start"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        auto &p = cmd.Parameters();
        using namespace platform::db;
        p.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
        const QVariantList valori{QStringLiteral("PC-ALT"), client ? QString() : QStringLiteral("FF 900"), 1,
                                  client ? 0 : 5, client ? 9 : 59, client ? 1 : 0, QDate(2009, 3, 15), QDate(2009, 4, 14),
                                  5, QStringLiteral("Mihai"), client ? QStringLiteral("C1") : QStringLiteral("F1"),
                                  QStringLiteral("Partener"), 0.0,
                                  m->valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = ?"), {comanda}),
                                  QString(), 0.0, comanda, 0, QString(), 0, QString(), QString()};
        const int tipuri[] = {adVarWChar, adVarWChar, adInteger, adInteger, adUnsignedTinyInt, adInteger, adDBTimeStamp,
                              adDBTimeStamp, adInteger, adVarWChar, adVarWChar, adVarWChar, adDouble, adDouble,
                              adVarWChar, adDouble, adVarWChar, adInteger, adVarWChar, adInteger, adVarWChar, adVarWChar};
        const char *nume[] = {"Name", "Document", "Dep", "Operatiune", "ec", "IdTop", "DataDoc", "DataPlatii", "Agent",
                              "DenumireAgent", "Client", "DenumireClient", "DebitMaxim", "SoldTotal", "TipV", "CursV",
                              "DocTransferat", "TipBon", "DescriereDepozit", "CatreDep", "DesDepozit", "Primitor"};
        for (int i = 0; i < valori.size(); ++i)
            cmd.AdaugaIntrare(QString::fromLatin1(nume[i]), tipuri[i], tipuri[i] == adVarWChar ? 50 : 0, valori.at(i));
        p.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), adVarWChar, adParamOutput, 50));
        cmd.Execute();
        QCOMPARE(p.Item(0).Value().toInt(), 0);
    }

    std::unique_ptr<Mediu> m;
    ListaDeTest lista_;
};

void TestFacturiRenuntare::initTestCase()
{
    m = std::make_unique<Mediu>();
    for (const char *sql : {
             // Client orders (one per case), a supplier order, in lei.
             "INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Agent, DenumireA, Valoare, Sold, LP, Valuta)"
             " VALUES ('CMD 51', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 58, 0, 'LP', 'ROL'),"
             " ('CMD 52', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 58, 0, 'LP', 'ROL'),"
             " ('CMD 53', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 58, 0, 'LP', 'ROL'),"
             " ('CMD 61', 160, '2009-03-10', '2009-03-30', 1, 'F1', 'Beta SA', 5, 'Mihai', 40, 0, 'LP', 'ROL'),"
             " ('CMD 62', 160, '2009-03-10', '2009-03-30', 1, 'F1', 'Beta SA', 5, 'Mihai', 40, 0, 'LP', 'ROL'),"
             " ('CMD 63', 160, '2009-03-10', '2009-03-30', 1, 'F1', 'Beta SA', 5, 'Mihai', 40, 0, 'LP', 'ROL')",
             "INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES"
             " ('CMD 51', 1, 'P3', 'Unt', 9, 4, 1), ('CMD 51', 2, '', 'livrare la sediu', 0, 0, 0),"
             " ('CMD 51', 3, 'S5', 'Transport', 22, 1, 0),"
             " ('CMD 52', 1, 'P3', 'Unt', 9, 4, 1), ('CMD 52', 2, '', 'livrare la sediu', 0, 0, 0),"
             " ('CMD 52', 3, 'S5', 'Transport', 22, 1, 0),"
             " ('CMD 53', 1, 'P3', 'Unt', 9, 4, 1), ('CMD 53', 2, '', 'livrare la sediu', 0, 0, 0),"
             " ('CMD 53', 3, 'S5', 'Transport', 22, 1, 0),"
             " ('CMD 61', 1, 'P1', 'Lapte', 4, 10, 0), ('CMD 62', 1, 'P1', 'Lapte', 4, 10, 0),"
             " ('CMD 63', 1, 'P1', 'Lapte', 4, 10, 0)",
             // Delivery notes to invoice and invoices to reverse, one per case.
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent, Client,"
             " [Denumire Client], [Valoare Neta], [Valoare TVA], Accize) VALUES"
             " ('AV 71', 5, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 50, 9.5, 0),"
             " ('AV 72', 5, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 50, 9.5, 0),"
             " ('AV 73', 5, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 50, 9.5, 0),"
             " ('FO 81', 9, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 30, 5.7, 0),"
             " ('FO 82', 9, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 30, 5.7, 0),"
             " ('FO 83', 9, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 30, 5.7, 0)",
             "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA,"
             " Accize, PretAchizitie) VALUES"
             " ('AV 71', 1, 'P1', 'Lapte', 5, 10, 0, 19, 0, 6), ('AV 72', 1, 'P1', 'Lapte', 5, 10, 0, 19, 0, 6),"
             " ('AV 73', 1, 'P1', 'Lapte', 5, 10, 0, 19, 0, 6), ('FO 81', 1, 'P2', 'Paine', 3, 10, 0, 19, 0, 2),"
             " ('FO 82', 1, 'P2', 'Paine', 3, 10, 0, 19, 0, 2), ('FO 83', 1, 'P2', 'Paine', 3, 10, 0, 19, 0, 2)",
             "UPDATE [1] SET Stoc = 20, R = 0 WHERE COD IN ('P1', 'P2', 'P3')",
             // The origins another computer takes, changes or deletes after the list was read.
             "INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Agent, DenumireA, Valoare, Sold, LP, Valuta)"
             " VALUES ('CMD 55', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 36, 0, 'LP', 'ROL'),"
             " ('CMD 56', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 36, 0, 'LP', 'ROL'),"
             " ('CMD 57', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 5, 'Mihai', 36, 0, 'LP', 'ROL'),"
             " ('CMD 64', 160, '2009-03-10', '2009-03-30', 1, 'F1', 'Beta SA', 5, 'Mihai', 40, 0, 'LP', 'ROL')",
             "INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate, C) VALUES ('CMD 55', 1, 'P3', 'Unt', 9, 4, 1),"
             " ('CMD 56', 1, 'P3', 'Unt', 9, 4, 1), ('CMD 57', 1, 'P3', 'Unt', 9, 4, 1), ('CMD 64', 1, 'P1', 'Lapte', 4, 10, 0)",
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Agent, Client,"
             " [Denumire Client], [Valoare Neta], [Valoare TVA], Accize) VALUES"
             " ('AV 74', 5, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 50, 9.5, 0),"
             " ('FO 84', 9, 1, '2009-03-05', '2009-03-05', 5, 'C1', 'Alfa SRL', 30, 5.7, 0)",
             "INSERT INTO Linii_IESIRI (Document, Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA,"
             " Accize, PretAchizitie) VALUES ('AV 74', 1, 'P1', 'Lapte', 5, 10, 0, 19, 0, 6),"
             " ('FO 84', 1, 'P2', 'Paine', 3, 10, 0, 19, 0, 2)",
         })
        m->executa(QString::fromLatin1(sql));
}

void TestFacturiRenuntare::renuntareDocumentDinOrigine_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("origine");
    QTest::addColumn<QString>("intrebare");   // the question's line naming the origin
    QTest::addColumn<Final>("final");
    const struct {
        const char *fel;
        int ec;
        const char *prefix;
        const char *intrebare;
    } feluri[] = {
        {"comanda client", 9, "CMD 5", "Comanda %1 din care provine revine cum era, cu liniile ei."},
        {"comanda furnizor", 59, "CMD 6", "Comanda %1 din care provine revine cum era, cu liniile ei."},
        {"aviz", 11, "AV 7", "Avizul %1 din care provine este eliberat, neschimbat."},
        {"storno", 10, "FO 8", "Documentul stornat %1 ramane neschimbat."},
    };
    const std::pair<const char *, Final> finaluri[] = {
        {"Yes", Final::Da}, {"No", Final::Nu}, {"computer cleared", Final::CalculatorCuratat}};
    for (const auto &f : feluri) {
        for (int i = 0; i < 3; ++i) {
            const QString origine = QLatin1String(f.prefix) + QString::number(i + 1);
            QTest::addRow("%s, %s", f.fel, finaluri[i].first)
                << QString::fromLatin1(f.fel) << f.ec << origine
                << QString::fromLatin1(f.intrebare).arg(origine) << finaluri[i].second;
        }
    }
}

void TestFacturiRenuntare::renuntareDocumentDinOrigine()
{
    QFETCH(QString, fel);
    QFETCH(int, ec);
    QFETCH(QString, origine);
    QFETCH(QString, intrebare);
    QFETCH(Final, final);
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const QStringList inainte = stare();

    Facturi &f = preia(fel, ec, origine);
    QVERIFY2(f.DocumentPornit(), qPrintable(m->mesaj().calls().isEmpty() ? QString() : m->ultimulMesaj()));
    const QString cheie = f.documentDeschis().cheie;
    QVERIFY(!cheie.isEmpty());
    // What the reservation took: the order is gone from the lists, the note is locked here.
    if (fel.startsWith(QLatin1String("comanda")))
        QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CC WHERE Document = ?"), {origine}).toInt(), 0);
    if (fel == QLatin1String("aviz"))
        QCOMPARE(m->valoare(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = ?"), {origine}).toString(),
                 calculator);
    m->mesaj().clear();

    if (final == Final::CalculatorCuratat) {
        // Its heartbeat lost, this computer is cleared (by another computer, a stock rebuild or
        // the administrator): the same rows come back, and the way back leaves the document
        // without a question.
        server::curataCalculatorul(m->legatura(), calculator);
        QCOMPARE(stare(), inainte);
        inapoiDinTransport(f);
        QVERIFY(m->mesaj().calls().isEmpty());
        QVERIFY(!f.isLoaded());
        QCOMPARE(stare(), inainte);
        return;
    }

    const QStringList deschis = stare();
    m->mesaj().script(final == Final::Da ? CutieMesaj::Da : CutieMesaj::Nu, QStringLiteral("Renuntati la document?"));
    inapoiDinTransport(f);
    QCOMPARE(m->mesaj().calls().size(), 1);
    const platform::components::ApelMesaj q = m->mesaj().last();
    QVERIFY2(q.text.startsWith(QLatin1String("Renuntati la document?")), qPrintable(q.text));
    QVERIFY2(q.text.endsWith(QStringLiteral("\r\n") + intrebare), qPrintable(q.text));
    QCOMPARE(q.buttons, int(CutieMesaj::DaNuImplicitNu));
    if (final == Final::Nu) {
        // Kept: back on its lines, nothing given back.
        QVERIFY(f.isLoaded());
        QVERIFY(f.DocumentPornit());
        QVERIFY(!f.frmTrans->isVisibleTo(f.host()));
        QCOMPARE(stare(), deschis);
        m->mesaj().clear();
        m->mesaj().script(CutieMesaj::Da, QStringLiteral("Renuntati la document?"));
        inapoiDinTransport(f);
    }
    // Given up: the editor left, the document's header, number, lock and stock moves gone, and
    // the origin as it was: the order back with its lines, the note free.
    QVERIFY(!f.isLoaded());
    QCOMPARE(m->valoare(QStringLiteral("SELECT count(*) FROM CAP_IESIRI WHERE Document = ?"), {cheie}).toInt()
                 + m->valoare(QStringLiteral("SELECT count(*) FROM CapDocInt WHERE Document = ?"), {cheie}).toInt(),
             0);
    QCOMPARE(stare(), inainte);
    QVERIFY(!m->legatura().inTransaction());
}

// Return on the question is the default button's answer, No: the document stays, its lines
// and what its reservation took with it. Escape on the box answers No as well.
void TestFacturiRenuntare::returnPastreazaDocumentul()
{
    m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Valuta) VALUES"
                              " ('CMD 54', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 'ROL')"));
    m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                              " ('CMD 54', 1, 'P3', 'Unt', 9, 2)"));
    const QStringList inainte = stare();
    Facturi &f = preia(QStringLiteral("comanda client"), 9, QStringLiteral("CMD 54"));
    QVERIFY(f.DocumentPornit());
    const QStringList deschis = stare();

    // The program's own message box, answered by the keys.
    CutieMesaj cutie;
    ModulSubrutine::setObjMesaj(&cutie);
    const auto fals = qScopeGuard([this] { ModulSubrutine::setObjMesaj(&m->mesaj()); });
    for (const Qt::Key tasta : {Qt::Key_Return, Qt::Key_Escape}) {
        QString intrebare;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            intrebare = box->findChild<QLabel *>(QStringLiteral("text"))->text();
            QTest::keyClick(box, tasta);
        });
        inapoiDinTransport(f);
        QVERIFY2(intrebare.startsWith(QLatin1String("Renuntati la document?")), qPrintable(intrebare));
        QVERIFY(f.isLoaded());
        QVERIFY(f.DocumentPornit());
        QCOMPARE(f.LiniiFacturi->Linii()->NumarElemente(), 2);
        QCOMPARE(stare(), deschis);
    }

    ModulSubrutine::setObjMesaj(&m->mesaj());
    m->mesaj().script(CutieMesaj::Da, QStringLiteral("Renuntati la document?"));
    inapoiDinTransport(f);
    QVERIFY(!f.isLoaded());
    QCOMPARE(stare(), inainte);
}

// The browser's list was read, then another computer took the origin into a document of its
// own, changed it or deleted it. Making the document from the list's row is refused when its
// number is asked for: nothing is reserved (no number, header, lock or order taken), the message
// names the origin, and the editor goes back to the list, read again.
void TestFacturiRenuntare::origineSchimbataDupaCitireaListei_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<int>("ec");
    QTest::addColumn<QString>("origine");
    QTest::addColumn<QString>("schimbare");   // what happened to it after the list was read
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<int>("lista");   // the browser's class the editor goes back to
    QTest::newRow("client order taken by another computer's invoice")
        << "comanda client" << 9 << "CMD 55" << "preluata" << "Comanda CMD 55 a fost preluata de alt document." << 161;
    QTest::newRow("supplier order taken by another computer's invoice")
        << "comanda furnizor" << 59 << "CMD 64" << "preluata" << "Comanda CMD 64 a fost preluata de alt document."
        << 160;
    QTest::newRow("order invoiced and saved, or deleted")
        << "comanda client" << 9 << "CMD 56" << "stearsa" << "Comanda CMD 56 nu mai exista." << 161;
    QTest::newRow("order changed") << "comanda client" << 9 << "CMD 57" << "modificata"
                                   << "Comanda CMD 57 a fost modificata intre timp." << 161;
    QTest::newRow("delivery note invoiced") << "aviz" << 11 << "AV 74" << "facturat"
                                            << "Avizul AV 74 a fost preluat de alt document." << 5;
    QTest::newRow("document to reverse deleted") << "storno" << 10 << "FO 84" << "sters"
                                                 << "Documentul FO 84 nu mai exista." << 9;
}

void TestFacturiRenuntare::origineSchimbataDupaCitireaListei()
{
    QFETCH(QString, fel);
    QFETCH(int, ec);
    QFETCH(QString, origine);
    QFETCH(QString, schimbare);
    QFETCH(QString, mesaj);
    QFETCH(int, lista);
    const double valoareListei = m->valoare(QStringLiteral("SELECT Valoare FROM CC WHERE Document = ?"), {origine}).toDouble();
    if (schimbare == QLatin1String("preluata")) {
        preiaPeAltCalculator(origine, ec == 9);
    } else if (schimbare == QLatin1String("stearsa")) {
        m->executa(QStringLiteral("DELETE FROM CL WHERE Document = ?"), {origine});
        m->executa(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {origine});
    } else if (schimbare == QLatin1String("modificata")) {
        m->executa(QStringLiteral("UPDATE CL SET Cantitate = Cantitate + 1 WHERE Document = ? AND Crt = 1"), {origine});
        m->executa(QStringLiteral("UPDATE CC SET Valoare = Valoare + 9 WHERE Document = ?"), {origine});
    } else if (schimbare == QLatin1String("facturat")) {
        m->executa(QStringLiteral("UPDATE CAP_IESIRI SET EC = 7 WHERE Document = ?"), {origine});
    } else {
        m->executa(QStringLiteral("DELETE FROM Linii_IESIRI WHERE Document = ?"), {origine});
        m->executa(QStringLiteral("DELETE FROM CAP_IESIRI WHERE Document = ?"), {origine});
    }
    const QStringList inainte = stare();
    m->mesaj().clear();
    shell::inregistreazaEcran(shell::numeecrane::aDocGrid, [this]() -> platform::forms::Forma & { return lista_; });
    lista_.recitiri.clear();

    Facturi &f = preia(fel, ec, origine, valoareListei);
    QCOMPARE(m->mesaj().calls().size(), 1);
    QCOMPARE(m->mesaj().last().text, mesaj);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Cerere Respinsa!"));
    QVERIFY(!f.isLoaded());
    QCOMPARE(stare(), inainte);
    QVERIFY(!m->legatura().inTransaction());
    // Back in the list the row came from, read again.
    QCoreApplication::processEvents();
    QVERIFY(lista_.isLoaded());
    QCOMPARE(lista_.recitiri, QList<int>{lista});
    lista_.Unload();
}

// Start took the order with the invoice's number, and then its lines could not be taken (the
// server refused their stock move): the invoice is given up with its number and the order comes
// back as it was, rather than an invoice without the order's lines that would keep it.
void TestFacturiRenuntare::liniileComenziiNepreluateDauComandaInapoi()
{
    m->executa(QStringLiteral("INSERT INTO CC (Document, Ec, Data, Data2, Depozit, Tert, Denumire, Valoare, Valuta) VALUES"
                              " ('CMD 58', 161, '2009-03-10', '2009-03-30', 1, 'C1', 'Alfa SRL', 18, 'ROL')"));
    m->executa(QStringLiteral("INSERT INTO CL (Document, Crt, Cod, Denumire, Pret, Cantitate) VALUES"
                              " ('CMD 58', 1, 'P3', 'Unt', 9, 2)"));
    const QStringList inainte = stare();
    const fixtures::RefuzServer refuz = fixtures::refuzPrinTriger(m->legatura().motor(), QStringLiteral("INSERT"),
                                                                  QStringLiteral("MiscariDeschise"), {},
                                                                  QStringLiteral("miscare refuzata"));
    fixtures::executaToate(m->legatura(), refuz.pune);
    const auto scoate = qScopeGuard([&] { fixtures::executaToate(m->legatura(), refuz.scoate); });
    m->mesaj().clear();

    Facturi &f = preia(QStringLiteral("comanda client"), 9, QStringLiteral("CMD 58"));
    QVERIFY(!f.isLoaded());
    QCOMPARE(m->mesaj().calls().size(), 1);
    QCOMPARE(m->mesaj().last().title, QStringLiteral("Eroare"));
    QCOMPARE(stare(), inainte);
}

QTEST_MAIN(TestFacturiRenuntare)
#include "tst_facturi_renuntare.moc"
