// A document whose period another user's validation closes while it is open in its editor: its
// save is refused, and the user still leaves it, a new one with everything its Start took given
// back, a stored one as it was stored with what its change took given back.
#include "familiisalvaretestsupport.h"
#include "server/linie_comanda.h"

namespace {

// The demo's headers a validation marks, with their key column and mark.
struct AntetMarcat {
    const char *tabel;
    const char *cheie;
    const char *marca;
};
const AntetMarcat AnteteMarcate[] = {
    {"CAP_IESIRI", "Document", "Validat"},     {"CapDocInt", "Document", "Validat"},
    {"CapDocIntE", "Document", "Validat"},     {"Cap INTRARI", "IdDocument", "Validat"},
    {"CapBonConsum", "IdBonConsum", "Validat"}, {"CapTransF", "IdTransfer", "Validat"},
    {"CapInventar", "IdInventar", "Validat"},   {"pNp", "Id", "V"}};

}  // namespace

int TestFamiliiSalvare::inchidePerioada(const QString &perioada)
{
    for (const QString &p : perioada.split(QLatin1Char(',')))
        if (const int rc = server::executaLinieComanda({QStringLiteral("validate"), server_->nume(),
                                                        QString::number(demo_.IdSocietate), p,
                                                        QDate(An, 12, 10).toString(Qt::ISODate), QStringLiteral("1")}))
            return rc;
    return 0;
}

std::function<void()> TestFamiliiSalvare::perioadaRedeschisa(const QString &perioada)
{
    QMap<QString, QStringList> marcate;
    for (const AntetMarcat &a : AnteteMarcate)
        marcate[QLatin1String(a.tabel)] = chei(QStringLiteral("SELECT %1 FROM [%2] WHERE %3 <> 0")
                                                   .arg(QLatin1String(a.cheie), QLatin1String(a.tabel), QLatin1String(a.marca)));
    return [this, perioada, marcate] {
        for (const QString &p : perioada.split(QLatin1Char(',')))
            legatura().Execute(QStringLiteral("UPDATE Depozite SET %1 = NULL").arg(p));
        for (const AntetMarcat &a : AnteteMarcate) {
            const QString t = QLatin1String(a.tabel);
            const QString m = QLatin1String(a.marca);
            legatura().Execute(QStringLiteral("UPDATE [%1] SET %2 = 0 WHERE %2 <> 0").arg(t, m));
            for (const QString &cheie : marcate.value(t))
                legatura().Execute(QStringLiteral("UPDATE [%1] SET %2 = 1 WHERE %3 = ?").arg(t, m, QLatin1String(a.cheie)),
                                   {cheie});
        }
    };
}

QStringList TestFamiliiSalvare::randuri(const QString &tabel, const QString &coloana, const QString &cheie)
{
    QStringList out;
    for (auto rs = legatura().Execute(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(tabel, coloana), {cheie});
         !rs->Eof(); rs->MoveNext()) {
        QStringList rand;
        for (int i = 0; i < rs->Fields().Count(); ++i) {
            const QString nume = rs->Fields(i).Name();
            // The marks are the validation's, not the change's.
            if (nume.compare(QLatin1String("Validat"), Qt::CaseInsensitive) != 0 && nume.compare(QLatin1String("V"), Qt::CaseInsensitive) != 0)
                rand << nume + QLatin1Char('=') + rs->Fields(i).Value().toString();
        }
        out << rand.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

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
    const auto redeschide = qScopeGuard(perioadaRedeschisa(perioada));
    const QMap<QString, double> inainte = stocuri();
    const QVariant serieInainte = valoare(QStringLiteral("SELECT CurrentDoc FROM SeriiDocumente WHERE Serie = 'DMF'"));

    const DocumentInEditor d = incepeDocument(familie, QStringLiteral("FX 81"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ModulSubrutine::SesiuneActiva());

    QCOMPARE(inchidePerioada(perioada), 0);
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

void TestFamiliiSalvare::renuntareLaModificariInPerioadaInchisa_data()
{
    QTest::addColumn<QString>("familie");
    QTest::addColumn<int>("clasa");          // the class its list opens it as, and its editor
    QTest::addColumn<QString>("ecran");
    QTest::addColumn<bool>("blocat");        // its list locks it before it opens
    QTest::addColumn<QString>("tabel");      // its header and line tables, by their key columns
    QTest::addColumn<QString>("coloana");
    QTest::addColumn<QString>("linii");
    QTest::addColumn<QString>("coloanaLinii");
    QTest::addColumn<QString>("perioada");   // depot 1's periods that close it
    QTest::addColumn<double>("cantitate");   // the change: line 1's new quantity, 0 for line 1 deleted
    QTest::newRow("trade document") << QStringLiteral("factura") << 9 << QStringLiteral("Facturi") << true
                                    << QStringLiteral("CAP_IESIRI") << QStringLiteral("Document")
                                    << QStringLiteral("Linii_IESIRI") << QStringLiteral("Document") << QStringLiteral("Clienti")
                                    << 0.0;
    QTest::newRow("currency document") << QStringLiteral("factura valuta") << 87 << QStringLiteral("FurnizoriEFacturi") << true
                                       << QStringLiteral("CapDocIntE") << QStringLiteral("Document")
                                       << QStringLiteral("Linii DocIntE") << QStringLiteral("Document")
                                       << QStringLiteral("Furnizori") << 0.0;
    QTest::newRow("stock document") << QStringLiteral("bon") << 3 << QStringLiteral("OsBonConsum") << true
                                    << QStringLiteral("CapBonConsum") << QStringLiteral("IdBonConsum")
                                    << QStringLiteral("LiniiBonC") << QStringLiteral("Document") << QStringLiteral("Altele") << 0.0;
    QTest::newRow("production note") << QStringLiteral("productie") << 90 << QStringLiteral("OsProductie") << false
                                     << QStringLiteral("pNp") << QStringLiteral("Id") << QStringLiteral("pNpL")
                                     << QStringLiteral("Id") << QStringLiteral("Altele") << 3.0;
    // Its count moves no stock before its save; its day closes once all three periods reach it.
    QTest::newRow("stock-taking") << QStringLiteral("inventar") << 1 << QStringLiteral("OSInventar") << true
                                  << QStringLiteral("CapInventar") << QStringLiteral("IdInventar") << QStringLiteral("LiniiInv")
                                  << QStringLiteral("Document") << QStringLiteral("Clienti,Furnizori,Altele") << 2.0;
}

// A stored document opened again for change, its line deleted in the grid or its quantity
// changed (the stock moved meanwhile), then its period closed by the administrator's validate: its save is
// refused, rightly. The way back from the save frame then asks whether to drop the changes:
// Return (No) keeps the user in the document; Yes leaves it as it was stored, its header, lines
// and the live stock, with the change's stock moves and its lock given back.
void TestFamiliiSalvare::renuntareLaModificariInPerioadaInchisa()
{
    QFETCH(QString, familie);
    QFETCH(int, clasa);
    QFETCH(QString, ecran);
    QFETCH(bool, blocat);
    QFETCH(QString, tabel);
    QFETCH(QString, coloana);
    QFETCH(QString, linii);
    QFETCH(QString, coloanaLinii);
    QFETCH(QString, perioada);
    QFETCH(double, cantitate);
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const auto redeschidePerioada = qScopeGuard(perioadaRedeschisa(perioada));

    const bool inventar = familie == QLatin1String("inventar");
    QString cheie;
    {
        const QStringList inventare = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
        const DocumentInEditor nou = incepeDocument(familie, QStringLiteral("FX 85"));
        if (QTest::currentTestFailed())
            return;
        nou.salveaza();
        cheie = nou.cheie;
        // A stock-taking's key is made by its save: the one new.
        if (inventar) {
            QStringList noi = chei(QStringLiteral("SELECT IdInventar FROM CapInventar"));
            for (const QString &k : inventare)
                noi.removeOne(k);
            QCOMPARE(noi.size(), 1);
            cheie = noi.first();
        }
    }
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(linii, coloanaLinii), {cheie}) > 0, true);
    QCOMPARE(blocari(cheie), 0);
    const QStringList antet = randuri(tabel, coloana, cheie);
    const QStringList liniiSalvate = randuri(linii, coloanaLinii, cheie);
    const QMap<QString, double> salvat = stocuri();

    mesaj_->clear();
    const QVariantMap moduri = familie == QLatin1String("productie") ? QVariantMap{{QStringLiteral("FisaTEhnologica"), false}}
                                                                     : QVariantMap{};
    QVERIFY2(redeschide(clasa, cheie, ecran, blocat, moduri), qPrintable(mesaje()));
    const DocumentInEditor d = editorul(familie);
    // An editor that opens a stored document on its save frame goes back to the lines first.
    if ((*d.butoane)(1)->isVisible())
        platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    if (inventar)
        LineGridDriver(*d.linii).setPrice(1, cantitate);   // its count
    else if (cantitate <= 0)
        LineGridDriver(*d.linii).deleteLine(1);
    else
        LineGridDriver(*d.linii).setQuantity(1, cantitate);
    // A client's or a stock line moves its stock at once; a supplier's or a count none before
    // its save.
    QVERIFY(stocuri() != salvat || familie == QLatin1String("factura valuta") || inventar);
    d.sfarsitLinii();
    QVERIFY2((*d.butoane)(1)->isVisible(), qPrintable(mesaje()));

    QCOMPARE(inchidePerioada(perioada), 0);
    mesaj_->setDefaultAnswer(CutieMesaj::OK);
    d.salveaza();
    mesaj_->setDefaultAnswer(CutieMesaj::Nu);
    QVERIFY2(!mesaj_->calls().isEmpty(), "a change saved into a closed period");
    QVERIFY2(mesaje().contains(QLatin1String("ultimei validari")) || mesaje().contains(QLatin1String("validat")),
             qPrintable(mesaje()));
    QVERIFY(d.editor->isLoaded());
    QCOMPARE(randuri(linii, coloanaLinii, cheie), liniiSalvate);

    // The save frame is up again, or the refused save went back to the lines, whose end leads to it.
    const auto inapoi = [&] {
        if (!(*d.butoane)(1)->isVisible())
            d.sfarsitLinii();
        platform::forms::sendKey((*d.butoane)(1), vbKey::Escape);
    };
    // Return: the question's default, No, keeps the user in the document.
    mesaj_->clear();
    inapoi();
    QCOMPARE(mesaj_->calls().size(), 1);
    QVERIFY2(mesaj_->last().text.startsWith(QLatin1String("Renuntati la modificari?")), qPrintable(mesaje()));
    QCOMPARE(mesaj_->last().buttons, int(CutieMesaj::DaNuImplicitNu));
    QVERIFY(d.editor->isLoaded());
    QCOMPARE(blocari(cheie), blocat ? 1 : 0);

    // Yes: the stored document as stored, what the change took given back.
    mesaj_->clear();
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Renuntati la modificari?"));
    inapoi();
    QVERIFY2(!d.editor->isLoaded(), qPrintable(QStringLiteral("the document in change could not be left: ") + mesaje()));
    QCOMPARE(mesaj_->calls().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    QVERIFY(!ModulSubrutine::SesiuneActiva());
    QCOMPARE(randuri(tabel, coloana, cheie), antet);
    QCOMPARE(randuri(linii, coloanaLinii, cheie), liniiSalvate);
    QCOMPARE(stocuri(), salvat);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM MiscariDeschise WHERE ComputerName = ?"), {calculator}), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM Crashed WHERE ComputerName = ?"), {calculator}), 0);
}

// A stored receipt note opened again for its selling prices, one typed, then its period closed by
// the administrator's validate: the save is refused, rightly, and the note holds neither lock nor
// stock for the way back to give back. The way back from the save frame asks whether to drop the
// prices typed: Return (No) keeps the user in the note; Yes leaves it as stored.
void TestFamiliiSalvare::preturiNirInPerioadaInchisa()
{
    const auto redeschidePerioada = qScopeGuard(perioadaRedeschisa(QStringLiteral("Furnizori")));
    const QStringList note = chei(QStringLiteral("SELECT IdDocument FROM [Cap INTRARI] WHERE Validat = 0 AND Depozit = 1"
                                                 " AND IdDocument IN (SELECT IdDocument FROM [Linii Intrari])"
                                                 " ORDER BY IdDocument"));
    QVERIFY(!note.isEmpty());
    const QString cheie = note.first();
    const QStringList liniiSalvate = randuri(QStringLiteral("Linii Intrari"), QStringLiteral("IdDocument"), cheie);

    descarcaTot();
    ContextDocument &c = ModulSubrutine::Context();
    c.EcCurent = 64;
    c.DocumentCurent = cheie;
    c.DepozitCurent = 1;
    QVERIFY(shell::DeschideEcran(QStringLiteral("NIR")));
    NIR &nota = instance<NIR>();
    nota.IncarcaNIR(shell::DocumentDeschis::dinSesiune());
    QVERIFY2(mesaj_->calls().isEmpty(), qPrintable(mesaje()));
    LineGridDriver linii(*nota.LiniiNir);
    linii.setCell(1, 5, QStringLiteral("123.45"));
    linii.escape();
    QVERIFY2((*nota.cmd)(0)->isVisible(), qPrintable(mesaje()));

    QCOMPARE(inchidePerioada(QStringLiteral("Furnizori")), 0);
    mesaj_->setDefaultAnswer(CutieMesaj::OK);
    (*nota.cmd)(0)->click();
    mesaj_->setDefaultAnswer(CutieMesaj::Nu);
    QVERIFY2(mesaje().contains(QLatin1String("ultimei validari")) || mesaje().contains(QLatin1String("validat")),
             qPrintable(mesaje()));
    QVERIFY(nota.isLoaded());
    QCOMPARE(randuri(QStringLiteral("Linii Intrari"), QStringLiteral("IdDocument"), cheie), liniiSalvate);

    const auto inapoi = [&] {
        if (!(*nota.cmd)(0)->isVisible())
            linii.escape();
        platform::forms::sendKey((*nota.cmd)(0), vbKey::Escape);
    };
    mesaj_->clear();
    inapoi();
    QCOMPARE(mesaj_->calls().size(), 1);
    QVERIFY2(mesaj_->last().text.startsWith(QLatin1String("Renuntati la modificari?")), qPrintable(mesaje()));
    QCOMPARE(mesaj_->last().buttons, int(CutieMesaj::DaNuImplicitNu));
    QVERIFY(nota.isLoaded());

    mesaj_->clear();
    mesaj_->script(CutieMesaj::Da, QStringLiteral("Renuntati la modificari?"));
    inapoi();
    QVERIFY2(!nota.isLoaded(), qPrintable(QStringLiteral("the note could not be left: ") + mesaje()));
    QCOMPARE(mesaj_->calls().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(instance<aDocGrid>().isLoaded(), 2000);
    QCOMPARE(randuri(QStringLiteral("Linii Intrari"), QStringLiteral("IdDocument"), cheie), liniiSalvate);
}
