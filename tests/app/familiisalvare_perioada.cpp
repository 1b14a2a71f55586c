// A new document whose period another user's validation closes while it is open in its editor:
// its save is refused, and the user still leaves it, everything its Start took given back.
#include "familiisalvaretestsupport.h"
#include "server/linie_comanda.h"

void TestFamiliiSalvare::renuntareInPerioadaInchisa_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<QString>("tabel");      // its header table and key column, for what is left of it
    QTest::addColumn<QString>("coloana");
    QTest::addColumn<QString>("perioada");   // depot 1's period that closes it
    QTest::newRow("trade document") << QStringLiteral("factura") << QStringLiteral("CAP_IESIRI") << QStringLiteral("Document")
                                    << QStringLiteral("Clienti");
    QTest::newRow("currency document") << QStringLiteral("factura valuta") << QStringLiteral("CapDocIntE")
                                       << QStringLiteral("Document") << QStringLiteral("Furnizori");
    QTest::newRow("stock document") << QStringLiteral("bon") << QStringLiteral("CapBonConsum") << QStringLiteral("IdBonConsum")
                                    << QStringLiteral("Altele");
    QTest::newRow("production note") << QStringLiteral("productie") << QStringLiteral("pNp") << QStringLiteral("Id")
                                     << QStringLiteral("Altele");
}

// The administrator's validate closes the period of the document's day while the document is
// in its save frame: the validation leaves the header unmarked, the save is refused and keeps
// it; the way back asks whether to abandon it, and Yes leaves the editor with its stock, header,
// lock and number given back, as for any new document.
void TestFamiliiSalvare::renuntareInPerioadaInchisa()
{
    QFETCH(QString, familie);
    QFETCH(QString, tabel);
    QFETCH(QString, coloana);
    QFETCH(QString, perioada);
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const QString marca = tabel == QLatin1String("pNp") ? QStringLiteral("V") : QStringLiteral("Validat");
    // The demo's own documents the validation marks are unmarked again and the period reopened
    // afterwards (by the owner), so the cases after this one find the demo as it was.
    const std::pair<const char *, const char *> marci[] = {
        {"CAP_IESIRI", "Document"}, {"CapDocInt", "Document"}, {"CapDocIntE", "Document"}, {"Cap INTRARI", "IdDocument"},
        {"CapBonConsum", "IdBonConsum"}, {"CapTransF", "IdTransfer"}, {"CapInventar", "IdInventar"}, {"pNp", "Id"}};
    const auto marcaTabelului = [](const QString &t) { return t == QLatin1String("pNp") ? "V" : "Validat"; };
    QMap<QString, QStringList> marcate;
    for (const auto &[t, k] : marci)
        marcate[QLatin1String(t)] =
            chei(QStringLiteral("SELECT %1 FROM [%2] WHERE %3 <> 0").arg(QLatin1String(k), QLatin1String(t), marcaTabelului(t)));
    const auto redeschide = qScopeGuard([&] {
        legatura().Execute(QStringLiteral("UPDATE Depozite SET %1 = NULL").arg(perioada));
        for (const auto &[t, k] : marci) {
            const QString m = QLatin1String(marcaTabelului(t));
            legatura().Execute(QStringLiteral("UPDATE [%1] SET %2 = 0 WHERE %2 <> 0").arg(QLatin1String(t), m));
            for (const QString &cheie : marcate.value(QLatin1String(t)))
                legatura().Execute(QStringLiteral("UPDATE [%1] SET %2 = 1 WHERE %3 = ?").arg(QLatin1String(t), m, QLatin1String(k)),
                                   {cheie});
        }
    });
    const QMap<QString, double> inainte = stocuri();
    const QVariant serieInainte = valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'"));

    const DocumentInEditor d = incepeDocument(familie, QStringLiteral("FX 81"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());

    QCOMPARE(server::executaLinieComanda({QStringLiteral("validate"), server_->nume(), QString::number(demo_.IdSocietate),
                                          perioada, QDate(An, 12, 10).toString(Qt::ISODate), QStringLiteral("1")}),
             0);
    QCOMPARE(numar(QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ?").arg(marca, tabel, coloana), {d.cheie}), 0);

    mesaj_->setDefaultAnswer(CutieMesaj::OK);
    d.salveaza();
    mesaj_->setDefaultAnswer(CutieMesaj::Nu);
    QVERIFY2(!mesaj_->calls().isEmpty(), "a save into a closed period went through");
    QVERIFY(d.editor->isLoaded());
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {d.cheie}), 1);

    mesaj_->clear();
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Renuntati la document?"));
    platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    if (d.editor->isLoaded() && mesaj_->calls().isEmpty()) {
        // The refused save went back to the lines: their end leads to the save frame's way back.
        d.sfarsitLinii();
        platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    }
    QVERIFY2(!d.editor->isLoaded(), qPrintable(QStringLiteral("the document could not be left: ") + mesaje()));
    QVERIFY2(mesaj_->calls().size() == 1, qPrintable(mesaje()));
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(stocuri(), inainte);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {d.cheie}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'")), serieInainte);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM CheiRetrase WHERE Cheie = ?"), {d.cheie}), 0);
}
