// The main window's handlers of the lookup popup: the branch by list name, the popup closed
// and the main window enabled whatever happens, the filter-error message, the cancel that
// releases the lock only when no document is in progress, and TextInNumar.
#include "clienttestsupport.h"
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"

#include <QPushButton>

using platform::components::FakeFereastraCautare;

namespace {

// The screen in front; it may hold a started document.
class Ecran : public platform::forms::Forma, public shell::EcranDocument {
public:
    Ecran() : Forma(QStringLiteral("Ecran")) {}
    bool DocumentPornit() const override { return pornit; }
    bool pornit = false;
};

const QString Sql = QStringLiteral("SELECT COD, Stoc FROM [1] ORDER BY COD");

}  // namespace

class TestCautare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void branchByExactName_data();
    void branchByExactName();
    void branchThatFails();
    void filterError();
    void statementThatFailsAtOpening();
    void escapeReleasesTheLock_data();
    void escapeReleasesTheLock();
    void newEntry();
    void reactivate();
    void textInNumar_data();
    void textInNumar();

private:
    aMdiAlba &principala() { return aMdiAlba::instance(); }

    std::unique_ptr<clienttest::Client> client_;
    Ecran ecran_;
    QList<shell::RandAles> alese_;
    QList<bool> activaInRamura_;
};

void TestCautare::initTestCase()
{
    client_ = std::make_unique<clienttest::Client>();
    FakeFereastraCautare::installInFactory();
    ecran_.Load();
    shell::inregistreazaRamuraCautare(QStringLiteral("Documente de iesire"), [this](const shell::RandAles &r) {
        alese_ << r;
        activaInRamura_ << (principala().Enabled() && principala().GridFiltru && FakeFereastraCautare::last() &&
                            FakeFereastraCautare::last()->closings() == 0);
    });
}

void TestCautare::init()
{
    alese_.clear();
    activaInRamura_.clear();
    client_->mesaj().clear();
    ecran_.pornit = false;
    ModulSubrutine::Context() = ContextDocument{};
}

void TestCautare::cleanup()
{
    principala().GridFiltru.reset();
    principala().setEnabled(true);
}

// The branch of exactly the picked list name runs, over an enabled main window and with the
// popup still open; any other name runs none. Either way the popup closes afterwards.
void TestCautare::branchByExactName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("branch");
    QTest::newRow("the registered name") << "Documente de iesire" << true;
    QTest::newRow("in other capitals") << "documente de iesire" << false;
    QTest::newRow("with a trailing blank") << "Documente de iesire " << false;
    QTest::newRow("a name nobody registered") << "Depozite" << false;
}

void TestCautare::branchByExactName()
{
    QFETCH(QString, name);
    QFETCH(bool, branch);

    shell::DeschideCautarea(Sql, name);
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QVERIFY(!principala().Enabled());
    QCOMPARE(popup->openings().size(), 1);
    QCOMPARE(popup->openings()[0].conn, &client_->legatura());
    QCOMPARE(popup->openings()[0].valuta, QStringLiteral("ROL"));
    QCOMPARE(popup->openings()[0].curs, 1.0);

    popup->pickRow(1);
    QCOMPARE(alese_.size(), branch ? 1 : 0);
    if (branch) {
        QCOMPARE(alese_[0].celule, (QStringList{"2", "P2", "2"}));
        QCOMPARE(alese_[0].TextulTrimis, QStringLiteral("2;P2;2"));
        QCOMPARE(alese_[0].ecran, &ecran_);
        QCOMPARE(activaInRamura_, QList<bool>{true});
    }
    QVERIFY(principala().Enabled());
    QCOMPARE(popup->closings(), 1);
    QVERIFY(!principala().GridFiltru);
    QCOMPARE(client_->mesaj().calls().size(), 0);
}

// A branch that fails still leaves the popup closed and the main window usable; the error is
// told after.
void TestCautare::branchThatFails()
{
    shell::inregistreazaRamuraCautare(QStringLiteral("Agenti"), [](const shell::RandAles &) {
        throw platform::Eroare(platform::err::FaraInregistrareCurenta, QStringLiteral("Nu exista randul"));
    });
    shell::DeschideCautarea(Sql, QStringLiteral("Agenti"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    popup->pickRow(0);
    QVERIFY(principala().Enabled());
    QCOMPARE(popup->closings(), 1);
    QVERIFY(!principala().GridFiltru);
    QCOMPARE(client_->mesaj().last().text, QStringLiteral("Nu exista randul"));
    QCOMPARE(client_->mesaj().last().title, QStringLiteral("Eroare"));
    shell::inregistreazaRamuraCautare(QStringLiteral("Agenti"), {});
}

// The filter error: the message, then the main window enabled and the popup closed; a lock
// this computer holds stays held.
void TestCautare::filterError()
{
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    shell::DeschideCautarea(Sql, QStringLiteral("Agenti"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    popup->fail(platform::err::EroareSql, QStringLiteral("near \"x\": syntax error"));

    QCOMPARE(client_->mesaj().calls().size(), 1);
    const auto m = client_->mesaj().last();
    QCOMPARE(m.text, QStringLiteral("Caractere nepermise la filtrare !\r\n-2147217900 - near \"x\": syntax error"));
    QCOMPARE(m.icon, 16);
    QCOMPARE(m.buttons, 0);
    QCOMPARE(m.title, QStringLiteral("Velmora"));
    QCOMPARE(m.x, 3000);
    QCOMPARE(m.y, 4000);
    QVERIFY(principala().Enabled());
    QCOMPARE(popup->closings(), 1);
    QVERIFY(!principala().GridFiltru);
    QVERIFY(ModulSubrutine::SesiuneActiva());
    QCOMPARE(client_->blocari(), QStringList{"FC 12=PC1"});
    QVERIFY(ModulSubrutine::ElibereazaDocument());
}

// A statement that does not run comes back through the same handler before the opening returns.
void TestCautare::statementThatFailsAtOpening()
{
    shell::DeschideCautarea(QStringLiteral("SELECT Cod FROM NuExista WHERE Cod = ?"), QStringLiteral("Agenti"),
                            {QStringLiteral("x")});
    QVERIFY(principala().Enabled());
    QVERIFY(!principala().GridFiltru);
    QVERIFY(client_->mesaj().last().text.startsWith(QLatin1String("Caractere nepermise la filtrare !\r\n-2147217900 - ")));
}

// Escape releases this computer's lock, whatever the lookup was for, unless the screen in front
// is in the middle of a document.
void TestCautare::escapeReleasesTheLock_data()
{
    QTest::addColumn<bool>("documentInProgress");
    QTest::newRow("no document in progress") << false;
    QTest::newRow("a document in progress") << true;
}

void TestCautare::escapeReleasesTheLock()
{
    QFETCH(bool, documentInProgress);
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("FC 12");
    QCOMPARE(ModulSubrutine::IncepeDocument({.Operatiune = 10}), 0);
    ecran_.pornit = documentInProgress;

    shell::DeschideCautarea(Sql, QStringLiteral("Documente de iesire"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    popup->escape();
    QVERIFY(principala().Enabled());
    QCOMPARE(popup->closings(), 1);
    QVERIFY(!principala().GridFiltru);
    QVERIFY(alese_.isEmpty());
    QCOMPARE(ModulSubrutine::SesiuneActiva(), documentInProgress);
    QCOMPARE(client_->blocari(), documentInProgress ? QStringList{"FC 12=PC1"} : QStringList{});
    ModulSubrutine::ElibereazaDocument();
}

// A new-entry request runs the branch of its name over an enabled main window; a name without
// one leaves the popup open and held.
void TestCautare::newEntry()
{
    QStringList cerute;
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Agenti"), [&](const QString &deunde, platform::forms::Forma *f) {
        cerute << deunde;
        QCOMPARE(f, &ecran_);
        QVERIFY(principala().Enabled());
        principala().GridFiltru->Inchide();
        principala().GridFiltru.reset();
    });

    // A list with nothing to create offers no "Nou", and Insert asks for nothing; a request
    // that comes all the same only enables the main window.
    shell::DeschideCautarea(Sql, QStringLiteral("Casierie"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QSignalSpy ceruteCasierie(popup, &FakeFereastraCautare::CevaNou);
    QVERIFY(!popup->newEntryOffered());
    QVERIFY(popup->findChild<QPushButton *>(QStringLiteral("cmdNou"))->isHidden());
    QTest::keyClick(popup, Qt::Key_Insert);
    QCOMPARE(ceruteCasierie.size(), 0);
    QVERIFY(!principala().Enabled());
    popup->askNew();
    QVERIFY(principala().Enabled());
    QCOMPARE(popup->closings(), 0);
    QVERIFY(principala().GridFiltru);

    shell::DeschideCautarea(Sql, QStringLiteral("Agenti"));
    popup = FakeFereastraCautare::last();
    QVERIFY(popup->newEntryOffered());
    QVERIFY(!popup->findChild<QPushButton *>(QStringLiteral("cmdNou"))->isHidden());
    QTest::keyClick(popup, Qt::Key_Insert);
    QCOMPARE(cerute, QStringList{"Agenti"});
    QVERIFY(!principala().GridFiltru);
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Agenti"), {});
}

// While the main window is disabled and a popup is held, a lookup key brings it back.
void TestCautare::reactivate()
{
    QVERIFY(!shell::ReactiveazaCautarea());
    shell::DeschideCautarea(Sql, QStringLiteral("Agenti"));
    FakeFereastraCautare *popup = FakeFereastraCautare::last();
    QVERIFY(shell::ReactiveazaCautarea());
    QCOMPARE(popup->reactivations(), 1);
    const int facute = FakeFereastraCautare::created();
    principala().setEnabled(true);
    QVERIFY(!shell::ReactiveazaCautarea());
    QCOMPARE(FakeFereastraCautare::created(), facute);
}

void TestCautare::textInNumar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("grouped money") << "1,234.56" << 1234.56;
    QTest::newRow("fraction") << "0.5" << 0.5;
    QTest::newRow("negative") << "-1,000.25" << -1000.25;
}

void TestCautare::textInNumar()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(aMdiAlba::TextInNumar(text), number);
}

QTEST_MAIN(TestCautare)
#include "tst_cautare.moc"
