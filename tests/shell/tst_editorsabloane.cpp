// The predefined-entries editor drops a typed, unsaved entry only when the user says so: by
// "Nou" and by choosing another entry in its list, as by leaving it.
#include "shell/editorsabloane.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/db/legatura.h"
#include "server/proceduri.h"
#include "tests/fixtures/fixtures.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using platform::components::ApelMesaj;
using platform::components::CutieMesaj;
using shell::EditorSabloane;
using platform::components::FakeCutieMesaj;
using platform::db::Legatura;

class TestEditorSabloane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typedEntryIsDroppedOnlyWhenTheUserSaysSo_data();
    void typedEntryIsDroppedOnlyWhenTheUserSaysSo();

private:
    std::unique_ptr<fixtures::ServerDeTest> server_;
    std::unique_ptr<Legatura> l_;
};

void TestEditorSabloane::initTestCase()
{
    server::inregistreazaProceduri();
    server_ = std::make_unique<fixtures::ServerDeTest>();
    l_ = std::make_unique<Legatura>();
    l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg(server_->dir()));
    l_->Execute(QStringLiteral("INSERT INTO zContaGrupa (Grupa) VALUES ('5')"));
    l_->Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('53', '5')"));
    l_->Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa) VALUES ('5311', 'Casa', '53')"));
}

void TestEditorSabloane::cleanupTestCase()
{
    l_.reset();
    server_.reset();
}

void TestEditorSabloane::typedEntryIsDroppedOnlyWhenTheUserSaysSo_data()
{
    QTest::addColumn<bool>("nou");   // "Nou", else another entry chosen in the list
    QTest::addColumn<bool>("existent");   // typing over a stored entry, else a new one
    QTest::newRow("Nou over a new entry") << true << false;
    QTest::newRow("Nou over a stored entry") << true << true;
    QTest::newRow("another entry over a new entry") << false << false;
    QTest::newRow("another entry over a stored entry") << false << true;
}

void TestEditorSabloane::typedEntryIsDroppedOnlyWhenTheUserSaysSo()
{
    QFETCH(bool, nou);
    QFETCH(bool, existent);
    FakeCutieMesaj mesaj;
    EditorSabloane s;
    s.setCutieMesaj(&mesaj);
    s.Deschide(*l_, QDate(2009, 1, 31), 1, 1);
    if (s.Sabloane().isEmpty()) {
        QVERIFY(s.Salveaza(0, QStringLiteral("Incasare"), {{QStringLiteral("5311"), QStringLiteral("Casa")}}) > 0);
        QVERIFY(s.Salveaza(0, QStringLiteral("Plata"), {{QStringLiteral("5311"), QStringLiteral("Casa")}}) > 0);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    if (existent)
        s.lstSabloane->setCurrentRow(0);
    QVERIFY(mesaj.calls().isEmpty());   // nothing typed yet: shown without a question
    s.txtDenumire->setFocus();
    s.txtDenumire->selectAll();
    QTest::keyClicks(s.txtDenumire, QStringLiteral("Chirie"));
    const auto renunta = [&] {
        if (nou)
            s.cmdNou->click();
        else
            s.lstSabloane->setCurrentRow(1);
    };

    mesaj.script(CutieMesaj::Nu);
    renunta();
    QCOMPARE(mesaj.calls().size(), 1);
    const ApelMesaj a = mesaj.last();
    QCOMPARE(a.text, QStringLiteral("Doriti sa iesiti fara salvare ?"));
    QCOMPARE(a.icon, 32);
    // Yes throws the typing away: No is the default, so a stray Return keeps it.
    QCOMPARE(a.buttons, static_cast<int>(CutieMesaj::DaNuImplicitNu));
    QCOMPARE(a.title, s.windowTitle());
    // No: what was typed stays, on the entry it was typed over.
    QCOMPARE(s.txtDenumire->text(), QStringLiteral("Chirie"));
    QCOMPARE(s.lstSabloane->currentRow(), existent ? 0 : -1);

    mesaj.script(CutieMesaj::Da);
    renunta();
    QCOMPARE(mesaj.calls().size(), 2);
    QCOMPARE(s.txtDenumire->text(), nou ? QString() : QStringLiteral("Plata"));
    // Dropped, it is no longer asked about: leaving goes without a question.
    s.cmdIesire->click();
    QCOMPARE(mesaj.calls().size(), 2);
    QVERIFY(s.isHidden());
    QCOMPARE(s.Sabloane().size(), 2);
}

QTEST_MAIN(TestEditorSabloane)
#include "tst_editorsabloane.moc"
