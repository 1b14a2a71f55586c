// The one save runner of the document editors: how a save ends (committed, refused, failed on a
// statement), what the user is shown, and that what the save holds outside its transaction (a
// partner's lock) is let go before any message of its failure; a document another computer took
// over while this one held it (its heartbeat lost) is not written.
#include "clienttestsupport.h"
#include "platform/os/eroare.h"
#include "shell/documentlock.h"
#include "shell/salvare.h"

#include <QWidget>

class TestSalvare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sfarsitulSalvarii_data();
    void sfarsitulSalvarii();
    void esecFaraSalvare();
    void documentPreluat_data();
    void documentPreluat();

private:
    std::unique_ptr<clienttest::Client> client_;
    int randuri();
};

void TestSalvare::init()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SalvareProba (Document TEXT)"));
}

void TestSalvare::cleanup() { client_.reset(); }

int TestSalvare::randuri()
{
    return client_->legatura().Execute(QStringLiteral("SELECT COUNT(*) FROM SalvareProba"))->Fields(0).Value().toInt();
}

void TestSalvare::sfarsitulSalvarii_data()
{
    QTest::addColumn<QString>("sfarsit");
    QTest::addColumn<bool>("scris");
    QTest::addColumn<int>("randuri");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("titlu");
    QTest::newRow("committed") << "commit" << true << 1 << QString() << 0 << QString();
    QTest::newRow("refused") << "refuz" << false << 0 << "Suma repartizata depaseste soldul" << 48
                             << "Repartizare Incorecta";
    QTest::newRow("statement failed") << "eroare" << false << 0 << "Operatia nu a putut fi facuta" << 16 << "Eroare";
}

void TestSalvare::sfarsitulSalvarii()
{
    QFETCH(QString, sfarsit);
    QFETCH(bool, scris);
    QFETCH(int, randuri);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, titlu);
    QWidget cadru;
    QString cheieScrisa;
    int eliberari = 0;
    qsizetype mesajeLaEliberare = -1;
    bool scrieRezultat = false;
    {
        shell::SalvareDocument salvare(&cadru);
        QVERIFY(!aMdiAlba::instance().Enabled());
        QVERIFY(cadru.isVisible());
        salvare.laIncheiere([&] {
            ++eliberari;
            mesajeLaEliberare = client_->mesaj().calls().size();
        });
        scrieRezultat = salvare.scrie(QStringLiteral("DOC 7"), [&](shell::ScriereDocument &s) {
            cheieScrisa = s.cheie;
            s.legatura.Execute(QStringLiteral("INSERT INTO SalvareProba (Document) VALUES (?)"), {s.cheie});
            if (sfarsit == QLatin1String("refuz"))
                throw shell::RefuzSalvare{QStringLiteral("Suma repartizata depaseste soldul FA1 !"), 48,
                                          QStringLiteral("Repartizare Incorecta")};
            if (sfarsit == QLatin1String("eroare"))
                s.legatura.Execute(QStringLiteral("INSERT INTO TabelInexistent VALUES (1)"));
        });
        QCOMPARE(scrieRezultat, scris);
        // A commit leaves the frame up until the editor ends the save.
        QCOMPARE(cadru.isVisible(), scris);
        QCOMPARE(eliberari, scris ? 0 : 1);
    }
    QCOMPARE(cheieScrisa, QStringLiteral("DOC 7"));
    QCOMPARE(this->randuri(), randuri);
    QVERIFY(!client_->legatura().inTransaction());
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!cadru.isVisible());
    // The lock is let go once, before anything is shown.
    QCOMPARE(eliberari, 1);
    QCOMPARE(mesajeLaEliberare, qsizetype(0));
    QCOMPARE(client_->mesaj().calls().size(), qsizetype(text.isEmpty() ? 0 : 1));
    if (!text.isEmpty()) {
        QVERIFY2(client_->mesaj().last().text.contains(text), qPrintable(client_->mesaj().last().text));
        QCOMPARE(client_->mesaj().last().icon, icon);
        QCOMPARE(client_->mesaj().last().title, titlu);
    }
}

void TestSalvare::esecFaraSalvare()
{
    // A read behind the wait frame fails: the same ending without any save.
    QWidget cadru;
    cadru.show();
    aMdiAlba::instance().setEnabled(false);
    shell::EsecInAsteptare(&cadru, QStringLiteral("database is locked"));
    QVERIFY(!cadru.isVisible());
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(client_->mesaj().calls().size(), qsizetype(1));
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("database is locked"));
    QCOMPARE(client_->mesaj().last().icon, 16);
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
}

void TestSalvare::documentPreluat_data()
{
    QTest::addColumn<QString>("cheie");       // the key the save names ("" a new payment's)
    QTest::addColumn<QString>("detinator");   // who holds DOC 7's lock row ("" none)
    QTest::addColumn<bool>("puls");            // this computer's heartbeat runs (it holds a lock)
    QTest::addColumn<bool>("randPuls");        // its heartbeat row is on the server
    QTest::addColumn<bool>("scris");
    const QString doc = QStringLiteral("doc 7 ");
    QTest::newRow("held by this computer") << doc << "PC1" << true << true << true;
    QTest::newRow("taken over by another") << doc << "PC2" << true << true << false;
    QTest::newRow("opened without a lock") << doc << "PC2" << false << false << true;
    QTest::newRow("lock given back, document kept open") << doc << QString() << true << true << true;
    QTest::newRow("this computer's locks cleared") << doc << QString() << true << false << false;
    QTest::newRow("no key, heartbeat row kept") << QString() << QString() << true << true << true;
    QTest::newRow("no key, locks cleared") << QString() << QString() << true << false << false;
}

void TestSalvare::documentPreluat()
{
    QFETCH(QString, cheie);
    QFETCH(QString, detinator);
    QFETCH(bool, puls);
    QFETCH(bool, randPuls);
    QFETCH(bool, scris);
    platform::db::Legatura &l = client_->legatura();
    if (!detinator.isEmpty())
        l.Execute(QStringLiteral("INSERT INTO Lockup (Document, ComputerName) VALUES ('DOC 7', ?)"), {detinator});
    if (randPuls)
        l.Execute(QStringLiteral("INSERT INTO Crashed (ComputerName, Data) VALUES ('PC1', GETUTCDATE())"));
    if (puls)
        ModulSubrutine::ReiaSesiunea();
    {
        shell::SalvareDocument salvare(nullptr);
        QCOMPARE(salvare.scrie(cheie, [&](shell::ScriereDocument &s) {
            s.legatura.Execute(QStringLiteral("INSERT INTO SalvareProba (Document) VALUES (?)"), {s.cheie});
        }), scris);
    }
    QCOMPARE(randuri(), scris ? 1 : 0);
    if (!scris) {
        QCOMPARE(client_->mesaj().calls().size(), qsizetype(1));
        QCOMPARE(client_->mesaj().last().text,
                 QStringLiteral("Documentul a fost preluat: serverul nu il mai tine blocat pentru acest calculator.\r\n"
                                "Nu s-a salvat nimic. Iesiti din document si reluati-l."));
        QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
    }
    // The other computer's lock stays whatever this one did.
    if (!detinator.isEmpty())
        QCOMPARE(l.Execute(QStringLiteral("SELECT ComputerName FROM Lockup WHERE Document = 'DOC 7'"))
                     ->Fields(0).Value().toString(),
                 detinator);
}

QTEST_MAIN(TestSalvare)
#include "tst_salvare.moc"
