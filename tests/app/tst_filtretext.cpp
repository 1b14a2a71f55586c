// A filter box's text gives the same rows on both engines, through the lists' own statements:
// the user's "%" and "_" stay wildcards, a "\" means itself (PostgreSQL's LIKE would take it for
// an escape: "a\b" found "ab", a text ending in "\" was refused), a quote is only text.
#include "browser/interogarelista.h"
#include "masterdata/interogarelista.h"
#include "masterdata/tipnomenclator.h"
#include "payroll/interogaresalarii.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "tests/fixtures/fixtures.h"

#include <QTest>

#include <functional>
#include <memory>

using platform::db::Legatura;

namespace {

// The names the rows carry, each once in every list.
const QStringList Nume{QStringLiteral("\\"), QStringLiteral("a\\b"), QStringLiteral("ab"), QStringLiteral("a\\"),
                       QStringLiteral("a%b"), QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("o'b"),
                       QStringLiteral("plain")};

// One list under test: how to build its query from a filter text and where to read the name in its
// rows. The three builders take different filter types, so each lambda reduces its own to SQL plus
// bound values and the test body can treat them alike.
struct Lista {
    const char *nume;
    // The list's statement with `text` typed in its name box.
    std::function<std::pair<QString, QVariantList>(const QString &)> interogare;
    // Differs per list, so the test looks the field up by this title in the result.
    const char *coloana;   // the name column it lists
};

const Lista Liste[] = {
    {"products",
     [](const QString &text) {
         const auto q = masterdata::interogareLista(masterdata::TipNomenclator::Produse, {}, text, {}, true);
         return std::pair{q.sql, q.valori};
     },
     "Denumire Produs"},
    {"payroll",
     [](const QString &text) {
         payroll::FiltruSalarii f;
         // Nine boxes taken by position; the name box is the second, and the others stay empty.
         f.casete = QStringList{{}, text, {}, {}, {}, {}, {}, {}, {}};
         const auto q = payroll::listaSalarii(f);
         return std::pair{q.sql, q.valori};
     },
     "Nume"},
    {"document browser",
     [](const QString &text) {
         browser::FiltreLista f;
         // Same EC and year as the CAP_IESIRI rows that initTestCase inserts.
         f.ec = 9;
         f.anLucru = 2009;
         f.txt1 = text;
         const auto q = browser::construiesteInterogarea(f);
         return std::pair{q.sql, q.valori};
     },
     "Denumire Client"},
};

}  // namespace

// Loads the same nine names into the tables behind the three lists, then runs each filter text
// through every list and compares the names found with one expected set. The rows are inserted
// once and only read afterwards, so the data rows do not depend on each other.
class TestFiltreText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        server_ = std::make_unique<fixtures::ServerDeTest>();
        l_ = std::make_unique<Legatura>();
        l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
        // Parents first: the products below name type MARFA and subgroup S, and S names group G.
        for (const char *sql : {"INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0)",
                                "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G')",
                                "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('S', 'G')"})
            l_->Execute(QString::fromLatin1(sql));
        for (int i = 0; i < Nume.size(); ++i) {
            const QString cod = QStringLiteral("F%1").arg(i);
            // Names are bound as parameters, so quotes and backslashes are stored exactly as
            // written in Nume.
            l_->Execute(QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs],"
                                       " [Subgrupa Produs], TVA) VALUES (?, ?, 'MARFA', 'S', 19)"),
                        {cod, Nume.at(i)});
            l_->Execute(QStringLiteral("INSERT INTO sal_sal (Luna, Cod, Nume, Prenume, T, GrupaMunca, Localitatea,"
                                       " TipContract, Functie, Meserie, Departament) VALUES"
                                       " ('Martie', ?, ?, 'Ion', 3, 'TESA', 'Brasov', 'Fix', 'Sef', 'Ing', 'Adm')"),
                        {cod, Nume.at(i)});
            l_->Execute(QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client,"
                                       " [Denumire Client]) VALUES (?, 9, 1, '2009-03-01', 'C1', ?)"),
                        {QStringLiteral("FF %1").arg(i), Nume.at(i)});
        }
    }
    void cleanupTestCase()
    {
        // The connection closes before the server it was opened on goes away.
        l_.reset();
        server_.reset();
    }

    // A run has one connection, so engines are not compared with each other: each must give these
    // fixed lists.
    void sameRowsOnBothEngines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("gasite");
        QTest::newRow("backslash alone") << "\\" << QStringList{"\\"};
        QTest::newRow("backslash inside") << "a\\b" << QStringList{"a\\b"};
        QTest::newRow("backslash at the end") << "a\\" << QStringList{"a\\"};
        // The slash matches any run of characters, even an empty one: "a\" and "a\b" fit, "ab"
        // lacks the backslash.
        QTest::newRow("backslash then any text") << "a\\/" << QStringList{"a\\", "a\\b"};
        QTest::newRow("the user's percent") << "%" << Nume;
        // "%" also matches nothing, hence "ab"; "o'b" fails on its first letter.
        QTest::newRow("percent inside") << "a%b" << QStringList{"a%b", "a\\b", "a_b", "ab", "axb"};
        // The filter covers the whole name, so one "_" finds only the single one-character name.
        QTest::newRow("the user's underscore") << "_" << QStringList{"\\"};
        QTest::newRow("underscore inside") << "a_b" << QStringList{"a%b", "a\\b", "a_b", "axb"};
        // No name is just a quote, so the statement must run and return no rows.
        QTest::newRow("quote alone") << "'" << QStringList{};
        QTest::newRow("quote inside") << "o'b" << QStringList{"o'b"};
        QTest::newRow("plain, any case") << "PLAIN" << QStringList{"plain"};
    }
    void sameRowsOnBothEngines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, gasite);
        // Both sides are sorted because row order is not under test; duplicates stay, so a name
        // listed twice fails.
        gasite.sort();
        for (const Lista &lista : Liste) {
            const auto [sql, valori] = lista.interogare(text);
            QStringList gasit;
            for (auto rs = l_->Execute(sql, valori); !rs->Eof(); rs->MoveNext()) {
                const QString nume = rs->Fields(QString::fromLatin1(lista.coloana)).Value().toString();
                // Rows with other names are skipped, so "%" can be compared with exactly Nume.
                if (Nume.contains(nume))
                    gasit << nume;
            }
            gasit.sort();
            // A mismatch ends this data row at once, leaving later lists unchecked; the message
            // names the list and what it found.
            QVERIFY2(gasit == gasite, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(lista.nume), gasit.join(u' '))));
        }
    }

private:
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

QTEST_GUILESS_MAIN(TestFiltreText)
#include "tst_filtretext.moc"
