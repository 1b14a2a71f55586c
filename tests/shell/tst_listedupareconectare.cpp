// The first action after the server ended every session of the program (a restart, an
// administrator), whether a lookup or a list window, each reading on a session of its own: one
// the server ended while idle is replaced by a new one and the list reads; while the server takes
// no new session yet, the action says the connection was lost, with the program's message, and
// shows no list empty for it; once the server takes sessions again the same action reads.
#include "clienttestsupport.h"
#include "platform/components/fereastracautare.h"
#include "platform/db/asyncquery.h"
#include "platform/db/recordset.h"
#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/interogareasincrona.h"

#include <QApplication>

namespace {

const QString Stocuri = QStringLiteral("SELECT COD, Stoc FROM [1] WHERE Stoc > ? ORDER BY COD");

// A list window as the program's are: Filtreaza shows the rows, or nothing.
class FereastraLista : public platform::forms::Forma {
public:
    FereastraLista() : Forma(QStringLiteral("FereastraLista")) {}
    shell::InterogareAsincrona lista{shell::ListaAsincrona::aaGrid, *this, [this] { Filtreaza(); }};
    int filtrari = 0;
    long randuriAratate = -1;

private:
    void Filtreaza()
    {
        ++filtrari;
        randuriAratate = lista.AreRanduri() ? lista.recordset()->RecordCount() : 0;
    }
};

}  // namespace

class TestListeDupaReconectare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!fixtures::pePostgres())
            QSKIP("PostgreSQL only: server sessions that end under the client");
        client_ = std::make_unique<clienttest::Client>();
        baza_ = client_->legatura().Execute(QStringLiteral("SELECT current_database()"))->Fields(0).Value().toString();
    }
    void cleanup()
    {
        if (!baza_.isEmpty())
            primesteSesiuni(true);
        aMdiAlba::instance().GridFiltru.reset();
        client_.reset();
    }

    void primaActiune_data()
    {
        QTest::addColumn<QString>("actiune");   // "cautare" a lookup, "lista" a list window
        QTest::addColumn<bool>("primeste");      // the server takes new sessions already
        QTest::newRow("lookup, server back") << "cautare" << true;
        QTest::newRow("lookup, server not taking sessions yet") << "cautare" << false;
        QTest::newRow("list window, server back") << "lista" << true;
        QTest::newRow("list window, server not taking sessions yet") << "lista" << false;
    }

    // The action reads its list (the rows shown, no message), or says the connection was lost.
    void primaActiune()
    {
        QFETCH(QString, actiune);
        QFETCH(bool, primeste);
        auto &mesaj = client_->mesaj();
        aMdiAlba &principala = aMdiAlba::instance();
        FereastraLista fereastra;
        fereastra.Load();
        // How many rows the action showed, -1 none: the lookup's popup once its wait ended,
        // the list window's grid at its Filtreaza.
        const auto actioneaza = [&]() -> long {
            if (actiune == QLatin1String("cautare")) {
                shell::DeschideCautarea(Stocuri, QStringLiteral("Agenti"), {-1000});
                [&] { QTRY_VERIFY_WITH_TIMEOUT(!principala.GridFiltru || principala.GridFiltru->rowCount() > 0, 20000); }();
                if (!principala.GridFiltru)
                    return -1;
                // Closed as a pick closes it: an Escape would also release this computer's locks
                // on the program's own connection, which meets the loss by itself.
                const long randuri = principala.GridFiltru->rowCount();
                principala.GridFiltru->Inchide();
                principala.GridFiltru.reset();
                principala.setEnabled(true);
                return randuri;
            }
            const int filtrari = fereastra.filtrari;
            fereastra.lista.Deschide(Stocuri, {-1000}, {});
            [&] { QTRY_VERIFY_WITH_TIMEOUT(fereastra.filtrari > filtrari, 20000); }();
            return fereastra.randuriAratate > 0 ? fereastra.randuriAratate : -1;
        };
        // A first list: its session is kept for the next.
        const long toate = actioneaza();
        QVERIFY(toate > 0);
        QVERIFY(mesaj.calls().isEmpty());
        QTRY_COMPARE(platform::db::detail::runningAsyncQueries(), 0);

        // The restart: every session ended, the server taking new ones again or not yet.
        if (!primeste)
            primesteSesiuni(false);
        QVERIFY(fixtures::executaPeServerPostgres(
                    QStringLiteral("SELECT COUNT(*) FROM (SELECT pg_terminate_backend(pid, 10000) AS t FROM pg_stat_activity"
                                   " WHERE datname = '%1' AND pid <> pg_backend_pid()) AS s WHERE s.t")
                        .arg(baza_))
                    .toInt() > 1);

        mesaj.clear();
        const long aratate = actioneaza();
        QVERIFY(principala.Enabled());
        if (primeste) {
            QCOMPARE(aratate, toate);
            QVERIFY(mesaj.calls().isEmpty());
            return;
        }
        QCOMPARE(aratate, -1L);
        QCOMPARE(mesaj.calls().size(), qsizetype(1));
        QVERIFY2(mesaj.last().text.startsWith(QStringLiteral("Legatura cu serverul ")) &&
                     mesaj.last().text.contains(QStringLiteral(" s-a pierdut. Ce nu a fost salvat nu s-a scris")),
                 qPrintable(mesaj.last().text));
        QCOMPARE(mesaj.last().title, QStringLiteral("Eroare"));

        // Back: the same action reads.
        primesteSesiuni(true);
        mesaj.clear();
        QCOMPARE(actioneaza(), toate);
        QVERIFY(mesaj.calls().isEmpty());
    }

private:
    // Whether the server lets new sessions into the program's database.
    void primesteSesiuni(bool da)
    {
        fixtures::executaPeServerPostgres(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2")
                                              .arg(baza_, da ? QStringLiteral("true") : QStringLiteral("false")));
    }

    std::unique_ptr<clienttest::Client> client_;
    QString baza_;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestListeDupaReconectare test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listedupareconectare.moc"
