// A document editor saves the document it has open, whatever the session's current document
// says by then: another window may have pointed the session at another document meanwhile (a
// lookup, a list, a second editor). For each family a stored document of the demo company is
// opened for change as its list opens it, changed, the session pointed at another stored
// document of the family, and saved; the opened document holds the change and its lock is gone,
// the other document is untouched row for row, and the saved one opens again with the change.
// The same run on the folder engine and on PostgreSQL (VELMORA_TEST_ENGINE=postgresql).
#include "accounting/znoteconta.h"
#include "orders/ko.h"
#include "orders/oslp.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "production/osproductie.h"
#include "shell/amdialba.h"
#include "shell/controaleeditor.h"
#include "shell/contracte.h"
#include "shell/documentdeschis.h"
#include "shell/documentlock.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "tests/app/ecranetestsupport.h"
#include "tradedocs/nir.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using platform::forms::instance;

namespace {

constexpr int An = 2009;

platform::db::Legatura &legatura()
{
    return aMdiAlba::instance().Legatura();
}

QVariant valoare(const QString &sql, const QVariantList &v = {})
{
    auto rs = legatura().Execute(sql, v);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// Every row `sql` gives for `cheie`, every column, as text: a document's rows to compare.
QStringList randuri(const QString &sql, const QString &cheie)
{
    QStringList out;
    for (auto rs = legatura().Execute(sql, {cheie}); !rs->Eof(); rs->MoveNext()) {
        QStringList campuri;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            campuri << rs->Fields(i).Value().toString();
        out << campuri.join(QLatin1Char('|'));
    }
    return out;
}

// The first column of every row `sql` gives.
QSet<QString> cheile(const QString &sql)
{
    QSet<QString> out;
    for (auto rs = legatura().Execute(sql); !rs->Eof(); rs->MoveNext())
        out.insert(rs->Fields(0).Value().toString());
    return out;
}

// One family: its editor, two stored documents of the demo (the one opened, the other the
// session is pointed at), the statements of a document's rows, the change made in the editor
// and what the saved document shows of it, and the save as the user gives it.
struct Familie {
    QString editor;
    shell::DocumentDeschis deschis;
    shell::DocumentDeschis altul;
    QStringList randuriDocument;   // statements with the key bound once
    std::function<void(platform::forms::Forma &)> schimba;
    QString schimbat;              // the changed value, as text
    std::function<QString(platform::forms::Forma &)> schimbarea;   // as the reopened editor shows it
    QString schimbareaScrisa;      // the statement that reads the change back for the key
    std::function<void(platform::forms::Forma &)> salveaza;
    QStringList pregatire = {};    // statements that store the other document where the demo has none
    bool blocat = true;            // its list locks it through Start before the editor opens it
    QVariantMap moduri = {};       // the modes its list sets on the editor before it loads
    QString intrebare = {};        // the question its save always asks, answered No
    // Where its save stores the document again under a new key: the statement of every key of
    // the family, the new one being the one not there before the save.
    QString cheile = {};
    bool predatDupaIncarcare = false;   // its list names it to the editor after the load, which empties the session
};

shell::DocumentDeschis document(const QString &cheie, int clasa, int depozit, const QDate &data)
{
    shell::DocumentDeschis d;
    d.cheie = cheie;
    d.clasa = clasa;
    d.depozit = depozit;
    d.data = data;
    d.dataPlatii = data;
    return d;
}

const QString Delegat = QStringLiteral("Popa Dan");

// The trade and currency editors: the delegate typed in the transport box txt(2), which the
// header keeps first in DateFactura; saved by the save command.
Familie comerciala(const QString &editor, const shell::DocumentDeschis &deschis, const shell::DocumentDeschis &altul,
                   const QString &antet, const QString &linii)
{
    const auto caseta = [](platform::forms::Forma &f) {
        return (*dynamic_cast<shell::comert::ControaleEditor &>(f).txt)(2);
    };
    return {editor,
            deschis,
            altul,
            {QStringLiteral("SELECT * FROM %1 WHERE Document = ?").arg(antet),
             QStringLiteral("SELECT * FROM %1 WHERE Document = ? ORDER BY Crt").arg(linii)},
            [caseta](platform::forms::Forma &f) {
                caseta(f)->setText(Delegat);
                caseta(f)->setDataChanged(true);
            },
            Delegat,
            [caseta](platform::forms::Forma &f) { return caseta(f)->Text(); },
            QStringLiteral("SELECT DateFactura FROM %1 WHERE Document = ?").arg(antet),
            [](platform::forms::Forma &f) { (*dynamic_cast<shell::comert::ControaleEditor &>(f).cmd)(1)->click(); }};
}

Familie comercial()
{
    return comerciala(shell::numeecrane::Facturi, document(QStringLiteral("FC 2"), 9, 2, QDate(An, 2, 3)),
                      document(QStringLiteral("AV 1"), 5, 1, QDate(An, 1, 10)), QStringLiteral("CAP_IESIRI"),
                      QStringLiteral("Linii_IESIRI"));
}

Familie valuta()
{
    return comerciala(shell::numeecrane::FurnizoriEFacturi, document(QStringLiteral("VAL 1"), 13, 1, QDate(An, 3, 3)),
                      document(QStringLiteral("VAL 2"), 77, 1, QDate(An, 3, 3)), QStringLiteral("CapDocIntE"),
                      QStringLiteral("[Linii DocIntE]"));
}

// A stock issue: its first line lowered from 4 to 3 (the one given back to the depot at once),
// saved by the save command.
Familie stoc()
{
    return {shell::numeecrane::OsBonConsum,
            document(QStringLiteral("INTRARI/IESIRI 1"), 3, 1, QDate(An, 2, 5)),
            document(QStringLiteral("INTRARI/IESIRI 2"), 2, 1, QDate(An, 1, 2)),
            {QStringLiteral("SELECT * FROM CapBonConsum WHERE IdBonConsum = ?"),
             QStringLiteral("SELECT * FROM LiniiBonC WHERE Document = ? ORDER BY Crt")},
            [](platform::forms::Forma &f) {
                platform::linegrids::LineGridDriver(*static_cast<stock::OsBonConsum &>(f).LiniiBon).setQuantity(1, 3);
            },
            QStringLiteral("3"),
            [](platform::forms::Forma &f) {
                return QString::number(static_cast<stock::OsBonConsum &>(f).LiniiBon->Linii()->Element(1)->Cantitate());
            },
            QStringLiteral("SELECT Cantitatea FROM LiniiBonC WHERE Document = ? AND Crt = 1"),
            [](platform::forms::Forma &f) { static_cast<stock::OsBonConsum &>(f).Salveaza(); }};
}

// A stock-taking: its storekeeper typed again, saved by the save command. The demo has one; the
// other is a second one of depot 1, stored here.
Familie inventar()
{
    const auto gestionar = [](platform::forms::Forma &f) { return (*static_cast<stock::OSInventar &>(f).txt)(0); };
    return {shell::numeecrane::OSInventar,
            document(QStringLiteral("INVENTAR 0"), 1, 2, QDate(An, 2, 1)),
            document(QStringLiteral("INVENTAR 7"), 1, 1, QDate(An, 3, 1)),
            {QStringLiteral("SELECT * FROM CapInventar WHERE IdInventar = ?"),
             QStringLiteral("SELECT * FROM LiniiInv WHERE Document = ? ORDER BY Crt")},
            [gestionar](platform::forms::Forma &f) {
                gestionar(f)->setText(Delegat);
                gestionar(f)->setDataChanged(true);
            },
            Delegat,
            [gestionar](platform::forms::Forma &f) { return gestionar(f)->Text(); },
            QStringLiteral("SELECT Gestionar FROM CapInventar WHERE IdInventar = ?"),
            [](platform::forms::Forma &f) { static_cast<stock::OSInventar &>(f).SalveazaDocument(); },
            {QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                            " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                            " [Diferente Minus]) SELECT 'INVENTAR 7', '%1-03-01', 1, 1, 'Central', 'Ene Ion', '', '', 0, 0, 0"
                            " WHERE NOT EXISTS (SELECT 1 FROM CapInventar WHERE IdInventar = 'INVENTAR 7')")
                 .arg(An),
             QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret, [Stoc Scriptic], Crt,"
                            " Diferente) SELECT 'INVENTAR 7', 'P1', 'Lapte 1L', 6.5, 10, 1, 0"
                            " WHERE NOT EXISTS (SELECT 1 FROM LiniiInv WHERE Document = 'INVENTAR 7')")}};
}

// A client order: its delivery date moved, saved by the save menu's command. The list opens an
// order without a lock.
Familie comanda()
{
    const QDate livrare(An, 11, 30);
    const auto data = [](platform::forms::Forma &f) { return (*static_cast<orders::KO &>(f).Data)(1); };
    return {shell::numeecrane::KO,
            document(QStringLiteral("COMANDA 3"), 161, 1, QDate(An, 3, 2)),
            document(QStringLiteral("COMANDA 4"), 160, 1, QDate(An, 3, 3)),
            {QStringLiteral("SELECT * FROM CC WHERE Document = ?"),
             QStringLiteral("SELECT * FROM CL WHERE Document = ? ORDER BY Crt")},
            [data, livrare](platform::forms::Forma &f) { data(f)->setValue(livrare); },
            livrare.toString(Qt::ISODate),
            [data](platform::forms::Forma &f) { return data(f)->Value().date().toString(Qt::ISODate); },
            QStringLiteral("SELECT Data2 FROM CC WHERE Document = ?"),
            [](platform::forms::Forma &f) { static_cast<orders::KO &>(f).Comanda(2); },
            {},
            false};
}

// A production note: its first line, the dough the cakes take, lowered from 1.6 to 1.5 (the
// rest given back to the depot at once), saved by the save button; the save stores only the
// lines. The list opens it in its note mode, locked. The demo has one; the other, one more cake
// of the same sheet, is stored here.
Familie productie()
{
    const auto linii = [](platform::forms::Forma &f) { return static_cast<production::OsProductie &>(f).LiniiNp; };
    return {shell::numeecrane::OsProductie,
            document(QStringLiteral("PRODUCTIE 1"), 90, 1, QDate(An, 2, 16)),
            document(QStringLiteral("PRODUCTIE 2"), 90, 1, QDate(An, 3, 10)),
            {QStringLiteral("SELECT * FROM pNp WHERE Id = ?"), QStringLiteral("SELECT * FROM pNpL WHERE Id = ? ORDER BY Crt")},
            [linii](platform::forms::Forma &f) { platform::linegrids::LineGridDriver(*linii(f)).setQuantity(1, 1.5); },
            QStringLiteral("1.5"),
            [linii](platform::forms::Forma &f) { return QString::number(linii(f)->Linii()->Element(1)->Cantitate()); },
            QStringLiteral("SELECT Cantitate FROM pNpL WHERE Id = ? AND Crt = 1"),
            [](platform::forms::Forma &f) { static_cast<production::OsProductie &>(f).ApasaButon(2); },
            {QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Denumire, Cantitate, Dep, Intocmit, pc, V, Ec)"
                            " SELECT 'PRODUCTIE 2', '%1-03-10', 'PF1', 'Cozonac', 1, 1, 'Demo', NULL, 0, 90"
                            " WHERE NOT EXISTS (SELECT 1 FROM pNp WHERE Id = 'PRODUCTIE 2')")
                 .arg(An),
             QStringLiteral("INSERT INTO pNpL (Crt, Cod, Denumire, Cantitate, Pret, Scriptic, PretScriptic, Tip, Id)"
                            " SELECT Crt, Cod, Denumire, Cantitate, Pret, Cantitate, Pret, Tip, 'PRODUCTIE 2' FROM pLFT"
                            " WHERE CodP = 'PF1' AND NOT EXISTS (SELECT 1 FROM pNpL WHERE Id = 'PRODUCTIE 2')")},
            true,
            {{shell::numeecrane::FisaTEhnologica, false}}};
}

// The column of a line grid that shows `camp`.
int coloana(const platform::linegrids::GrilaLiniiBaza &grila, platform::linegrids::GrilaLiniiBaza::Camp camp)
{
    for (int c = 0; c < grila.NumarColoane(); ++c)
        if (grila.coloana(c).camp == camp)
            return c;
    return -1;
}

// A receipt note: its line's selling price typed again, saved by the save command, the
// question of the products' prices answered No. The list opens a note without a lock, by the
// key of the supplier document it comes from.
Familie receptie()
{
    const auto linii = [](platform::forms::Forma &f) { return static_cast<NIR &>(f).LiniiNir.data(); };
    return {shell::numeecrane::NIR,
            document(QStringLiteral("F-102"), 64, 1, QDate(An, 2, 1)),
            document(QStringLiteral("F-100"), 64, 1, QDate(An, 1, 5)),
            {QStringLiteral("SELECT * FROM [Cap INTRARI] WHERE IdDocument = ?"),
             QStringLiteral("SELECT * FROM [Linii Intrari] WHERE IdDocument = ? ORDER BY Crt")},
            [linii](platform::forms::Forma &f) {
                auto *g = linii(f);
                platform::linegrids::LineGridDriver(*g).setCell(
                    1, coloana(*g, platform::linegrids::GrilaLiniiBaza::Camp::Accize), QStringLiteral("27.5"));
            },
            QStringLiteral("27.5"),
            [linii](platform::forms::Forma &f) { return QString::number(linii(f)->Linii()->Element(1)->Accize()); },
            QStringLiteral("SELECT PretV FROM [Linii Intrari] WHERE IdDocument = ? AND Crt = 1"),
            [](platform::forms::Forma &f) { static_cast<NIR &>(f).cmd_Click(0); },
            {},
            false,
            {},
            QStringLiteral("Doriti actualizarea preturilor ?")};
}

// An accounting note of the general journal: its explanation typed again, saved by the save
// button. A note saved again takes a new key, its old header and lines going; the journal's
// list opens it without a lock.
Familie notaContabila()
{
    const QString explicatie = QStringLiteral("Salarii februarie rectificate");
    const auto caseta = [](platform::forms::Forma &f) { return (*static_cast<zNoteConta &>(f).txt)(1); };
    return {shell::numeecrane::zNoteConta,
            document(QStringLiteral("NOTA CONTABILA 6"), 150, 0, QDate(An, 2, 28)),
            document(QStringLiteral("NOTA CONTABILA 5"), 150, 0, QDate(An, 1, 31)),
            {QStringLiteral("SELECT * FROM zConta_CapInregistrari WHERE IdDocument = ?"),
             QStringLiteral("SELECT * FROM zContaLinii_I WHERE Document = ? ORDER BY Crt")},
            [caseta, explicatie](platform::forms::Forma &f) {
                caseta(f)->setText(explicatie);
                caseta(f)->setDataChanged(true);
            },
            explicatie,
            [caseta](platform::forms::Forma &f) { return caseta(f)->Text(); },
            QStringLiteral("SELECT ExplicatieDoc FROM zConta_CapInregistrari WHERE IdDocument = ?"),
            [](platform::forms::Forma &f) { static_cast<zNoteConta &>(f).cmd_Click(2); },
            {},
            false,
            {{shell::numeecrane::TipNotabil, QStringLiteral("OD")}},
            {},
            QStringLiteral("SELECT IdDocument FROM zConta_CapInregistrari"),
            true};
}

// A price list: its description typed again, saved by the closing frame's save. Price lists
// take no lock; the list of price lists names it to the editor after the load.
Familie listaPreturi()
{
    const QString denumire = QStringLiteral("Preturi Alimentara Nord rectificate");
    const auto caseta = [](platform::forms::Forma &f) { return static_cast<orders::OsLp &>(f).txt; };
    return {shell::numeecrane::OsLp,
            document(QStringLiteral("LP 1"), 0, 0, QDate(An, 1, 1)),
            document(QStringLiteral("LP 0"), 0, 0, QDate(An, 1, 1)),
            {QStringLiteral("SELECT * FROM LP WHERE Lp = ?"), QStringLiteral("SELECT * FROM LPL WHERE Lp = ? ORDER BY Crt")},
            [caseta, denumire](platform::forms::Forma &f) {
                caseta(f)->setText(denumire);
                caseta(f)->setDataChanged(true);
            },
            denumire,
            [caseta](platform::forms::Forma &f) { return caseta(f)->Text(); },
            QStringLiteral("SELECT Denumire FROM LP WHERE Lp = ?"),
            [](platform::forms::Forma &f) { (*static_cast<orders::OsLp &>(f).cmd)(2)->click(); },
            {},
            false,
            {},
            {},
            {},
            true};
}

}  // namespace

class TestDocumentDeschis : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;

    QString mesaje() const
    {
        QStringList t;
        for (const auto &c : mesaj_->calls())
            t << c.text;
        return t.join(QStringLiteral(" | "));
    }

    // The stored document opened for change as its list opens it: the session takes it, Start
    // locks it, the editor loads it. Null when any step fails or says anything.
    platform::forms::Forma *deschide(const Familie &f)
    {
        ecranetest::descarcaTot();
        f.deschis.activeaza();
        if ((f.blocat && ModulSubrutine::IncepeDocument({.Operatiune = 10}) != 0) ||
            !shell::DeschideEcran(f.editor, f.moduri))
            return nullptr;
        platform::forms::Forma *editor = shell::ecran(f.editor);
        shell::DocumentDeschis document = shell::DocumentDeschis::dinSesiune();
        if (f.predatDupaIncarcare) {
            document.cheie = f.deschis.cheie;
            document.inModificare = true;
        }
        if (auto *aviz = dynamic_cast<shell::IncarcaAvizul *>(editor))
            aviz->IncarcaAviz(document);
        else if (auto *doc = dynamic_cast<shell::IncarcaDocument *>(editor))
            doc->Incarca(document);
        else if (auto *nota = dynamic_cast<shell::IncarcaNotaReceptie *>(editor))
            nota->IncarcaNIR(document);
        else
            return nullptr;
        return mesaj_->calls().isEmpty() ? editor : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        mesaj_ = ecranetest::pornesteDemo(dir_.path(), An);
    }
    void cleanupTestCase() { ecranetest::opresteDemo(mesaj_); }
    void init() { mesaj_->clear(); }
    void cleanup() { ecranetest::descarcaTot(); }

    void salveazaDocumentulDeschis_data()
    {
        QTest::addColumn<int>("familie");
        QTest::newRow("trade document") << 0;
        QTest::newRow("currency document") << 1;
        QTest::newRow("stock document") << 2;
        QTest::newRow("stock-taking") << 3;
        QTest::newRow("order") << 4;
        QTest::newRow("production note") << 5;
        QTest::newRow("receipt note") << 6;
        QTest::newRow("accounting note") << 7;
        QTest::newRow("price list") << 8;
    }

    void salveazaDocumentulDeschis()
    {
        QFETCH(int, familie);
        const std::function<Familie()> familii[] = {comercial, valuta, stoc, inventar, comanda, productie, receptie, notaContabila, listaPreturi};
        const Familie f = familii[familie]();
        for (const QString &sql : f.pregatire)
            legatura().Execute(sql);
        const auto toateRandurile = [&f](const QString &cheie) {
            QStringList r;
            for (const QString &sql : f.randuriDocument)
                r << randuri(sql, cheie);
            return r;
        };
        const QStringList altulInainte = toateRandurile(f.altul.cheie);
        QVERIFY(!altulInainte.isEmpty());

        const QSet<QString> cheileInainte = f.cheile.isEmpty() ? QSet<QString>() : cheile(f.cheile);

        platform::forms::Forma *editor = deschide(f);
        QVERIFY2(editor, qPrintable(mesaje()));
        f.schimba(*editor);
        // Another window points the session at another document of the family.
        f.altul.activeaza();
        f.salveaza(*editor);
        if (!f.intrebare.isEmpty()) {
            QVERIFY2(mesaj_->calls().size() == 1 && mesaj_->calls().first().text.contains(f.intrebare),
                     qPrintable(mesaje()));
            mesaj_->clear();
        }
        QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));

        Familie salvat = f;
        if (!f.cheile.isEmpty()) {
            const QSet<QString> noi = cheile(f.cheile) - cheileInainte;
            QCOMPARE(noi.size(), 1);
            salvat.deschis.cheie = *noi.begin();
            QVERIFY(toateRandurile(f.deschis.cheie).isEmpty());
        }
        QVERIFY(valoare(f.schimbareaScrisa, {salvat.deschis.cheie}).toString().contains(f.schimbat));
        QCOMPARE(toateRandurile(f.altul.cheie), altulInainte);
        QCOMPARE(valoare(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ?"), {f.deschis.cheie}).toInt(), 0);

        editor = deschide(salvat);
        QVERIFY2(editor, qPrintable(mesaje()));
        QCOMPARE(f.schimbarea(*editor), f.schimbat);
    }
};

QTEST_MAIN(TestDocumentDeschis)
#include "tst_documentdeschis.moc"
