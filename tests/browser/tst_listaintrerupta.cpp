// A list whose read does not end with its rows: another session holds the table the list reads,
// or the read is long, and it runs out of time, is cancelled on the server, or is given up by the
// user with Escape on the wait frame. The browser and the lookup popup say why
// (the error as a save says it: the busy message for a time-out) and show no list for it, never
// an empty one as if there were no documents; the user's own cancel ends the wait at once.
#include "browsertestsupport.h"

#include "platform/components/fereastracautare.h"
#include "platform/db/asyncquery.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/interogareasincrona.h"

#include <QTest>

namespace {

// A read that runs until something stops it.
const QString CitireLunga = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) SELECT MAX(i) FROM n");
const QString ListaIesiri = QStringLiteral("SELECT Document, Client FROM CAP_IESIRI ORDER BY Document");

// Another server session holding the browser's table (ACCESS EXCLUSIVE, as the owner's
// maintenance takes it). A folder's readers never wait for a writer.
class TineTabela {
public:
    explicit TineTabela(clienttest::Client &client)
    {
        legatura_.Open(client.connectionString());
        tranzactie_ = std::make_unique<platform::db::Tranzactie>(legatura_);
        legatura_.Execute(QStringLiteral("LOCK TABLE CAP_IESIRI IN ACCESS EXCLUSIVE MODE"));
    }
    ~TineTabela() { elibereaza(); }
    void elibereaza()
    {
        if (tranzactie_)
            tranzactie_->rollback();
        tranzactie_.reset();
    }

private:
    platform::db::Legatura legatura_;
    std::unique_ptr<platform::db::Tranzactie> tranzactie_;
};

// A list window as the program's are (the shared list query): Filtreaza shows the rows, or
// nothing.
class FereastraLista : public platform::forms::Forma {
public:
    FereastraLista() : Forma(QStringLiteral("FereastraLista")) {}
    shell::InterogareAsincrona lista{shell::ListaAsincrona::aaGrid, *this, [this] { Filtreaza(); }};
    long randuriAratate = -1;   // -1: no list shown

private:
    void Filtreaza() { randuriAratate = lista.AreRanduri() ? lista.recordset()->RecordCount() : -1; }
};

// The texts a read that ran out of time ends with: the busy message (the wait for another
// session's lock ended) or the command's time-out (a read that ran too long, or a server that
// stops the statement before its lock wait ends).
bool esteMesajDeTimp(const QString &text)
{
    return text == QStringLiteral("Timpul de asteptare a expirat: baza de date este folosita de alt calculator. "
                                  "Asteptati putin si incercati din nou.") ||
           text == QStringLiteral("Timpul de executie al comenzii a expirat.");
}

// The server session running a statement whose text holds `semn`, 0 while there is none.
int sesiuneaCare(const QString &baza, const QString &semn)
{
    return fixtures::executaPeServerPostgres(
               QStringLiteral("SELECT COALESCE(MIN(pid), 0) FROM pg_stat_activity WHERE state = 'active'"
                              " AND pid <> pg_backend_pid() AND query LIKE '%%1%'")
                   .arg(semn),
               baza)
        .toInt();
}

}  // namespace

class TestListaIntrerupta : public QObject {
    Q_OBJECT

    std::unique_ptr<browsertest::Browser> b_;
    QString baza_;

private Q_SLOTS:
    void init()
    {
        b_ = std::make_unique<browsertest::Browser>();
        b_->executa(QStringLiteral(
            "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client, [Denumire Client],"
            " [Valoare Neta], [Valoare TVA], Validat, Printat) VALUES"
            " ('FC 1', 9, 1, '2024-12-02', 'C1', 'Alfa', 100, 19, 0, 0),"
            " ('FC 2', 9, 1, '2024-12-03', 'C1', 'Alfa', 10, 1.9, 0, 0)"));
        if (fixtures::pePostgres())
            baza_ = b_->legatura().Execute(QStringLiteral("SELECT current_database()"))->Fields(0).Value().toString();
    }
    void cleanup()
    {
        aMdiAlba::instance().GridFiltru.reset();
        platform::db::detail::setFirstBlockWait(-1);
        b_.reset();
    }

    void citireaIntreruptaSpuneDeCe_data()
    {
        QTest::addColumn<QString>("actiune");   // "browser" its Ok, "lista" a list window, "cautare" a lookup
        QTest::addColumn<bool>("tabelaTinuta");  // CAP_IESIRI held by another session, else a long read
        QTest::addColumn<QString>("sfarsit");   // "timp" the command time-out, "server" a cancel there
        QTest::newRow("browser, table held, time-out") << "browser" << true << "timp";
        QTest::newRow("browser, table held, cancelled on the server") << "browser" << true << "server";
        QTest::newRow("list window, long read, time-out") << "lista" << false << "timp";
        QTest::newRow("lookup, long read, time-out") << "cautare" << false << "timp";
        QTest::newRow("lookup, table held, time-out") << "cautare" << true << "timp";
        QTest::newRow("lookup, long read, cancelled on the server") << "cautare" << false << "server";
    }

    // The read ends without rows: the error is said, under "Eroare", once; no list is shown for
    // it (the browser hides its grid and gives its controls back, the lookup's popup is gone).
    void citireaIntreruptaSpuneDeCe()
    {
        QFETCH(QString, actiune);
        QFETCH(bool, tabelaTinuta);
        QFETCH(QString, sfarsit);
        if ((tabelaTinuta || sfarsit == QLatin1String("server")) && !fixtures::pePostgres())
            QSKIP("a server's locks and cancels; on a folder readers never wait and a read ends by time-out");
        aDocGrid &f = b_->deschide(9);
        b_->filtreaza({}, {}, 0);
        QCOMPARE(b_->coloana(2).size(), 2);
        b_->legatura().setCommandTimeout(sfarsit == QLatin1String("timp") ? 1 : 20);
        std::unique_ptr<TineTabela> tine;
        if (tabelaTinuta)
            tine = std::make_unique<TineTabela>(b_->client());

        aMdiAlba &principala = aMdiAlba::instance();
        FereastraLista fereastra;
        fereastra.Load();
        const QString sql = tabelaTinuta ? ListaIesiri : CitireLunga;
        if (actiune == QLatin1String("browser"))
            f.cmdFiltreaza_Click();
        else if (actiune == QLatin1String("lista"))
            fereastra.lista.Deschide(sql, {}, {});
        else
            shell::DeschideCautarea(sql, QStringLiteral("Agenti"));
        if (sfarsit == QLatin1String("server")) {
            const QString semn = QStringLiteral("velmora_lista");
            int pid = 0;
            QTRY_VERIFY_WITH_TIMEOUT((pid = sesiuneaCare(baza_, semn)) != 0, 10000);
            QVERIFY(fixtures::executaPeServerPostgres(QStringLiteral("SELECT pg_cancel_backend(%1)").arg(pid), baza_)
                        .toBool());
        }
        b_->legatura().deliverCompletions();
        tine.reset();

        const auto &mesaj = b_->mesaj();
        QCOMPARE(mesaj.calls().size(), qsizetype(1));
        QCOMPARE(mesaj.last().title, QStringLiteral("Eroare"));
        if (sfarsit == QLatin1String("timp"))
            QVERIFY2(esteMesajDeTimp(mesaj.last().text), qPrintable(mesaj.last().text));
        else
            QCOMPARE(mesaj.last().text, QStringLiteral("Operatia a fost anulata."));
        QVERIFY(principala.Enabled());
        if (actiune == QLatin1String("cautare")) {
            QVERIFY(!principala.GridFiltru);
        } else if (actiune == QLatin1String("lista")) {
            QCOMPARE(fereastra.randuriAratate, -1L);
        } else {
            QVERIFY2(!f.Grid->isVisibleTo(f.host()), "a list that was not read is shown");
            QVERIFY(!f.frmAsteapta->isVisibleTo(f.host()));
            QVERIFY((*f.txt)(0)->isEnabled());
            QVERIFY(f.cmdFiltreaza->isEnabled());
        }
    }

    // Escape on the wait frame gives the list up at once, as its "Renunta" does: the frame goes,
    // the controls come back, the reading stops, nothing is said and no list is shown for it.
    void escapeRenuntaLaLista()
    {
        aDocGrid &f = b_->deschide(9);
        f.host()->activateWindow();
        // The answer is left to the worker, so the window waits for it.
        platform::db::detail::setFirstBlockWait(0);
        std::unique_ptr<TineTabela> tine;
        if (fixtures::pePostgres())
            tine = std::make_unique<TineTabela>(b_->client());
        f.cmdFiltreaza_Click();
        QVERIFY(f.frmAsteapta->isVisibleTo(f.host()));
        QVERIFY(!(*f.txt)(0)->isEnabled());
        QCOMPARE(f.cmdCAncelrs->Tag(), QStringLiteral("rssql"));

        QTest::keyClick(f.cmdCAncelrs, Qt::Key_Escape);
        QVERIFY2(!f.frmAsteapta->isVisibleTo(f.host()), "Escape left the wait frame up");
        QVERIFY((*f.txt)(0)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(platform::db::detail::runningAsyncQueries(), 0, 5000);
        b_->legatura().deliverCompletions();
        tine.reset();
        QVERIFY(b_->mesaj().calls().isEmpty());
        QVERIFY(!f.Grid->isVisibleTo(f.host()));
        // The browser is its own again: Ok lists.
        b_->filtreaza({}, {}, 0);
        QCOMPARE(b_->coloana(2).size(), 2);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestListaIntrerupta test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listaintrerupta.moc"
