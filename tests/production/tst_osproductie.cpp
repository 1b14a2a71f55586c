// The production screen on the demo company: the header and its lookups, a note started from
// a sheet, the lines (price proposal, phases, totals, stock of a note line) and the keys.
#include "osproductietestsupport.h"

class TestOsProductie : public QObject, private FixturaOsProductie {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }
    void cleanupTestCase() { inchideMediul(); }

    void antet();
    void antetulPastreazaFocusul();
    void f2DeschideInstrumentele();
    void ecranNegruSiFocusGri();
    void listeAntet();
    void pornire_data();
    void pornire();
    void pornireStocRezervat();
    void autorLung();
    void propunerePret_data();
    void propunerePret();
    void copiereFisa();
    void etape();
    void liniiFisa();
    void editorEtape();
    void cantitateNota_data();
    void cantitateNota();
    void cantitateComandaCuPunct();
    void comandaDinTastatura();
    void tabPrinDate_data();
    void tabPrinDate();
};

// The header gives up the focus only to its own keys: Tab, Shift+Tab or a click do not leave a
// field by the window's tab order, so a product or an order cannot stay typed without its pick. In
// the text fields Tab is a forward key with or without Shift.
void TestOsProductie::antetulPastreazaFocusul()
{
    for (const bool fisa : {true, false}) {
        OsProductie &e = deschide(fisa);
        e.aleProdusul({QStringLiteral("1"), QStringLiteral("PF1"), QStringLiteral("Cozonac")});
        QList<QWidget *> cutii{(*e.txt)(0), (*e.txt)(1), (*e.txt)(2)};
        if (!fisa)
            cutii << (*e.txt)(3);
        // Tab is the text fields' own forward key; every other field has none.
        QList<QWidget *> siTab{e.cmb, e.txtX};
        if (fisa)
            siTab << static_cast<QWidget *>(e.chkInactiv);
        for (QWidget *c : cutii) {
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Tab);
            QWidget *dupaTab = QApplication::focusWidget();
            c->setFocus();
            QCOMPARE(QApplication::focusWidget(), c);
            QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == dupaTab, qPrintable(c->objectName()));
        }
        for (QWidget *c : siTab) {
            c->setFocus();
            QCOMPARE(QApplication::focusWidget(), c);
            QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == c, qPrintable(c->objectName()));
            QTest::keyClick(c, Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == c, qPrintable(c->objectName()));
        }
        e.Unload();
    }
}

// F2 in a header field or in the lines opens the utilities window, the main window staying usable.
void TestOsProductie::f2DeschideInstrumentele()
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    const auto inainte = fabrica.setCreator(QStringLiteral("FereastraInstrumente"), [] { return new QObject; });
    const auto reface = qScopeGuard([&] {
        aMdiAlba::instance().fh.reset();
        fabrica.setCreator(QStringLiteral("FereastraInstrumente"), inainte);
    });
    OsProductie &e = deschide(false);
    for (QWidget *c : std::initializer_list<QWidget *>{(*e.txt)(2), e.txtX}) {
        aMdiAlba::instance().fh.reset();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        QVERIFY2(!aMdiAlba::instance().fh.isNull(), qPrintable(c->objectName()));
        QVERIFY(aMdiAlba::instance().isEnabled());
    }
}

void TestOsProductie::antet()
{
    OsProductie &e = deschide(true);
    QCOMPARE(e.Caption(), QStringLiteral("Fisa Tehnologica"));
    // Empty code and name move between each other and open no list.
    const int inainte = FakeFereastraCautare::created();
    tasta((*e.txt)(0), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(1)));
    tasta((*e.txt)(1), vbKey::Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*e.txt)(0)));
    QCOMPARE(FakeFereastraCautare::created(), inainte);
    // Typed characters that would end a statement or a pattern are refused.
    for (int c : {int('\''), int(';'), int('%'), int(',')}) {
        int a = c;
        Q_EMIT(*e.txt)(2)->KeyPress(a);
        QCOMPARE(a, 0);
    }
    // Closing the main window on a sheet asks, and Yes goes back to the sheet list.
    mesaj().script(CutieMesaj::Da);
    bool cancel = false;
    e.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
    QVERIFY(cancel);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti sa iesiti fara salvare ?"));
    QTRY_VERIFY(!e.isLoaded());
    QVERIFY(shell::ecran(QStringLiteral("aaGrid"))->isLoaded());
    // On a note nothing happens.
    OsProductie &n = deschide(false);
    mesaj().clear();
    cancel = false;
    n.Form_QueryUnload(cancel, platform::forms::UnloadMode::MdiFrameClosing);
    QVERIFY(cancel);
    QVERIFY(mesaj().calls().isEmpty());
    // The one hint under a note's lines is how to end them; a note's lines have no phases, and
    // no hint names a key for them.
    QStringList indicii;
    for (const QLabel *l : n.host()->findChildren<QLabel *>())
        if (l->text().contains(QLatin1String("apasati")) || l->text().contains(QLatin1String("Alt")))
            indicii << l->text();
    QCOMPARE(indicii, QStringList{QStringLiteral(" Pentru terminare apasati tasta ESC")});
    // Shift alone in the date goes back to the order.
    int k = vbKey::Shift;
    Q_EMIT n.Data->KeyDown(k, platform::forms::ShiftMask);
    QCOMPARE(k, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>((*n.txt)(3)));
}

void TestOsProductie::listeAntet()
{
    OsProductie &f = deschide(true);
    tasta((*f.txt)(0), vbKey::Return);
    (*f.txt)(0)->setText(QStringLiteral("/"));
    tasta((*f.txt)(0), vbKey::Return);
    // Sheet mode: kinds 0, 3, 4, 8 without a sheet (the demo's cake and dough have one; its
    // returnable packaging is of kind 8).
    QCOMPARE(randuriCautare(), (QStringList{"AB1", "AB2", "K1", "P1", "P2"}));
    f.Unload();
    OsProductie &n = deschide(false);
    (*n.txt)(0)->setText(QStringLiteral("/"));
    tasta((*n.txt)(0), vbKey::Return);
    QCOMPARE(randuriCautare(), (QStringList{"PF1", "SF1"}));
    // Orders: the cake's own, and for the dough its parent's; notes of the cake that reach the
    // order's quantity hide it from the cake only.
    auto comenzi = [&](const QString &produs) {
        n.aleProdusul({QStringLiteral("1"), produs, produs});
        tasta((*n.txt)(3), vbKey::Return);
        return randuriCautare();
    };
    QCOMPARE(comenzi(QStringLiteral("PF1")).size(), 1);
    legatura().Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Cantitate, Dep, pc) VALUES"
                                      " ('N-SF', '2009-03-01', 'SF1', 50, 1, 'OP 1')"));
    QCOMPARE(comenzi(QStringLiteral("SF1")).size(), 1);
    legatura().Execute(QStringLiteral("INSERT INTO pNp (Id, Data, Cod, Cantitate, Dep, pc) VALUES"
                                      " ('N-PF', '2009-03-01', 'PF1', 10, 1, 'OP 1')"));
    QCOMPARE(comenzi(QStringLiteral("PF1")).size(), 0);
}

void TestOsProductie::pornire_data()
{
    QTest::addColumn<double>("cantitate");
    QTest::addColumn<QString>("altele");
    QTest::addColumn<QString>("mesajAsteptat");
    QTest::addColumn<bool>("nota");
    QTest::newRow("zero") << 0.0 << QString() << QStringLiteral("Valoare Gresita!!") << false;
    QTest::newRow("below zero passes") << -1.0 << QString() << QString() << true;
    QTest::newRow("on the validation date") << 1.0 << QStringLiteral("2009-03-16") << QStringLiteral("DATA GRESITA") << false;
    QTest::newRow("the day after") << 1.0 << QStringLiteral("2009-03-15") << QString() << true;
}

void TestOsProductie::pornire()
{
    QFETCH(double, cantitate);
    QFETCH(QString, altele);
    QFETCH(QString, mesajAsteptat);
    QFETCH(bool, nota);
    legatura().Execute(QStringLiteral("UPDATE Depozite SET Altele = ? WHERE Depozit = 1"),
                       {altele.isEmpty() ? QVariant() : QVariant(altele)});
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    OsProductie &e = pornesteNota(QStringLiteral("PF1"), cantitate);
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note + (nota ? 1 : 0));
    if (!mesajAsteptat.isEmpty()) {
        const auto m = mesaj().calls().first();
        QVERIFY2(m.text.contains(mesajAsteptat) || m.title == mesajAsteptat, qPrintable(m.text));
        QCOMPARE(m.icon, 48);
        return;
    }
    // Planned quantities follow the quantity; the residue and the operation are laid down too.
    auto linii = e.LiniiNp->Linii();
    QCOMPARE(linii->NumarElemente(), 4);
    QCOMPARE(linii->Element(2)->Discount(), 0.5 * cantitate);
    QCOMPARE(linii->Element(3)->Text(), QStringLiteral("R"));
    ModulSubrutine::ElibereazaDocument();
}

// An author typed past the 50 characters of its column is stopped at the box, so the note
// starts instead of being refused by the server.
void TestOsProductie::autorLung()
{
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    OsProductie &e = deschide(false);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("PF1"), QStringLiteral("PF1")});
    QTest::keyClicks((*e.txt)(2), QString(60, QLatin1Char('A')));
    QCOMPARE((*e.txt)(2)->text(), QString(50, QLatin1Char('A')));
    e.Data->setValue(QDate(2009, 3, 16));
    e.txtX->setValoare(1);
    e.IntroduCantitatea();
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note + 1);
    ModulSubrutine::ElibereazaDocument();
}

void TestOsProductie::pornireStocRezervat()
{
    // Stock 10, reserved 2, planned 12: the line gets 8, the depot keeps its reserved 2, the
    // materials total counts the planned 12; the residue enters the depot.
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", "6", "2"}, {"R", "R1", "0.5", "1"}, {"O", "CUPT", "1", "3"}});
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = 10, R = 2 WHERE COD = 'M1'"));
    const double rezidu = stoc(QStringLiteral("R1"));
    OsProductie &e = pornesteNota(QStringLiteral("P2"), 2);
    QCOMPARE(e.LiniiNp->Linii()->Element(1)->Cantitate(), 8.0);
    QCOMPARE(stoc(QStringLiteral("M1")), 2.0);
    QCOMPARE(stoc(QStringLiteral("R1")), rezidu + 1);
    QCOMPARE(e.lblProd->Valoare(), 24.0);
    QCOMPARE(e.lblOp->Valoare(), 6.0);
    QCOMPARE(e.lblTot->Valoare(), 30.0);
    QCOMPARE(mesaj().calls().size(), 0);
    ModulSubrutine::ElibereazaDocument();
    e.Unload();
    // A sheet without lines starts nothing.
    fisaDeTest(QStringLiteral("P1"), 1, {});
    const int note = valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt();
    pornesteNota(QStringLiteral("P1"), 1);
    QCOMPARE(mesaj().last().text, QStringLiteral("Fisa Tehnologica Gresita!!"));
    QCOMPARE(mesaj().last().title, QStringLiteral("EROARE"));
    QCOMPARE(valoare(QStringLiteral("SELECT count(*) FROM pNp")).toInt(), note);
}

void TestOsProductie::propunerePret_data()
{
    QTest::addColumn<QString>("nru");
    QTest::addColumn<QString>("pump");
    QTest::addColumn<bool>("receptii");
    QTest::addColumn<double>("pret");
    QTest::newRow("own sheet, nru 1") << "1" << "0" << false << 4.0;
    QTest::newRow("own sheet, nru 0") << "0" << "0" << false << 1.0;
    QTest::newRow("no sheet, pump") << "" << "7.5" << true << 7.5;
    QTest::newRow("no sheet, receipts") << "" << "0" << true << 3.5;
    QTest::newRow("no sheet, nothing") << "" << "0" << false << 0.0;
}

void TestOsProductie::propunerePret()
{
    QFETCH(QString, nru);
    QFETCH(QString, pump);
    QFETCH(bool, receptii);
    QFETCH(double, pret);
    legatura().Execute(QStringLiteral("UPDATE StatisticaProduse SET Pump = ? WHERE [Cod Produs] = 'P2' AND Luna = 13"), {pump});
    if (!nru.isEmpty()) {
        legatura().Execute(QStringLiteral("INSERT INTO pOFT (Cod, Denumire, nru) VALUES ('OPX', 'x', ?)"), {nru.toInt()});
        fisaDeTest(QStringLiteral("P2"), 10, {{"P", "M1", "5", "2"}, {"O", "OPX", "10", "3"}, {"R", "R1", "4", "1"}});
    }
    legatura().Execute(QStringLiteral("DELETE FROM [Linii Intrari] WHERE [Cod Produs] = 'P2'"));
    if (receptii) {
        legatura().Execute(QStringLiteral("INSERT INTO [Cap INTRARI] (IdDocument, Document, [Data Documentului], Depozit,"
                                          " [Data Intrare Gestiune]) VALUES ('NIR-T', 'F-T', '2009-03-01', 1, '2009-03-01')"));
        legatura().Execute(QStringLiteral("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], [Denumire Produs],"
                                          " [Pret Achizitie], Cantitatea) VALUES ('NIR-T', 1, 'P2', 'x', 2, 10),"
                                          " ('NIR-T', 2, 'P2', 'x', 4, 30)"));
    }
    const auto q = production::interogareProduseLinie({true, QStringLiteral("P2")}, QStringLiteral("P"),
                                                      QStringLiteral("PF1"), {});
    auto rs = legatura().Execute(q.sql, q.valori);
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(3).Value().toDouble(), pret);
    // The sheet's own product and the products already on it are never offered.
    const auto propriu = production::interogareProduseLinie({true, QStringLiteral("%")}, QStringLiteral("P"),
                                                            QStringLiteral("PF1"), {QStringLiteral("P1")});
    QStringList coduri;
    for (auto r = legatura().Execute(propriu.sql, propriu.valori); !r->Eof(); r->MoveNext())
        coduri << r->Fields(0).Value().toString();
    QVERIFY(!coduri.contains(QStringLiteral("PF1")) && !coduri.contains(QStringLiteral("P1")));
    QVERIFY(coduri.contains(QStringLiteral("M1")));
}

void TestOsProductie::copiereFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Da);
    e.IntroduCantitatea();
    QVERIFY(e.frmCAuta->isVisibleTo(e.frmCAuta->parentWidget()));
    e.aleFisa({QStringLiteral("1"), QStringLiteral("PF1")});
    auto linii = e.LiniiFt->Linii();
    QStringList tipuri;
    for (int i = 1; i <= linii->NumarElemente(); ++i)
        tipuri << linii->Element(i)->Text() + linii->Element(i)->Cod();
    QCOMPARE(tipuri, (QStringList{"PSF1", "PP1", "RR1", "OCUPT"}));
    QCOMPARE(e.LiniiEtape->NumarElemente(), 0);
    e.Unload();
    // A sheet without lines gives one empty material line.
    fisaDeTest(QStringLiteral("K1"), 1, {});
    OsProductie &g = deschide(true);
    g.aleFisa({QStringLiteral("1"), QStringLiteral("K1")});
    QCOMPARE(g.LiniiFt->Linii()->NumarElemente(), 1);
    QCOMPARE(g.LiniiFt->Linii()->Element(1)->Text(), QStringLiteral("P"));
}

void TestOsProductie::etape()
{
    ColectieRanduri etape, linii;
    linii.Adauga(1, QStringLiteral("O"), QStringLiteral("CUPT"), QString(), 1, 1, 0, 0, 1, 0, QString());
    linii.Adauga(2, QStringLiteral("O"), QStringLiteral("ASAMB"), QString(), 1, 1, 0, 0, 1, 0, QString());
    production::adaugaEtapa(etape, 1, QStringLiteral("CUPT"), QStringLiteral("A01"), 1, 1, 5);
    production::adaugaEtapa(etape, 2, QStringLiteral("ASAMB"), QStringLiteral("A02"), 1, 1, 5);
    production::adaugaEtapa(etape, 1, QStringLiteral("CUPT"), QStringLiteral("A02"), 2, 1, 5);
    ColectieRanduri intoarse;
    for (const char *c : {"A01", "A02", "A03"})
        intoarse.Adauga(intoarse.NumarElemente() + 1, QString(), QString::fromLatin1(c), QString(), 0, 3, 0, 0, 1, 7, QString());
    production::inlocuiesteEtapele(etape, linii, 1, &intoarse);
    int aleLiniei = 0;
    for (int i = 1; i <= etape.NumarElemente(); ++i)
        aleLiniei += etape.Element(i)->Tva() == 1.0 ? 1 : 0;
    QCOMPARE(aleLiniei, 3);
    QCOMPARE(etape.NumarElemente(), 4);
    production::inlocuiesteEtapele(etape, linii, 1, nullptr);
    QCOMPARE(etape.NumarElemente(), 1);
    QCOMPARE(etape.Element(1)->Cod(), QStringLiteral("A02"));
}

void TestOsProductie::liniiFisa()
{
    OsProductie &e = deschide(true);
    e.aleProdusul({QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("Paine")});
    e.txtX->setValoare(1);
    mesaj().script(CutieMesaj::Nu);
    e.IntroduCantitatea();
    LineGridDriver d(*e.LiniiFt);
    // The blank first line is a material: its kind shows "P", and Enter takes it to the code.
    QCOMPARE(e.LiniiFt->LinieCurenta(), 1);
    QCOMPARE(e.LiniiFt->ColoanaCurenta(), 0);
    QCOMPARE(e.LiniiFt->textEditor(), QStringLiteral("P"));
    d.key(vbKey::Return);
    QCOMPARE(e.LiniiFt->ColoanaCurenta(), 1);
    QCOMPARE(e.LiniiFt->Linii()->Element(1)->Text(), QStringLiteral("P"));
    // One empty line at the end of the lines asks whether to cancel; No keeps the screen.
    mesaj().script(CutieMesaj::Nu);
    d.escape();
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Anularea Operatiunii Curente ?"));
    QVERIFY(e.isLoaded());
    // An operation line looks its code up among the production operations.
    e.LiniiFt->mergiLa(1, 0);
    e.LiniiFt->Linii()->Element(1)->setText(QStringLiteral("O"));
    d.typeCode(QStringLiteral("CU"));
    QCOMPARE(FakeFereastraCautare::last()->openings().last().numeLista,
             QStringLiteral("Centre De Productie - Productie Linii"));
    QCOMPARE(randuriCautare(), QStringList{QStringLiteral("CUPT")});
    // Totals 100, 40, 15 give "Total" 140.
    e.LiniiFt->PuneLinie(QStringLiteral("P"), QStringLiteral("M1"), QStringLiteral("x"), 10, 10, 0, true);
    e.LiniiFt->PuneLinie(QStringLiteral("O"), QStringLiteral("CUPT"), QStringLiteral("x"), 4, 10, 0, true);
    e.LiniiFt->PuneLinie(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("x"), 3, 5, 0, true);
    QCOMPARE(e.lblProd->Valoare(), 100.0);
    QCOMPARE(e.lblOp->Valoare(), 40.0);
    QCOMPARE(e.lblRez->Valoare(), 15.0);
    QCOMPARE(e.lblTot->Valoare(), 140.0);
    // A new sheet asked from the sheet search is refused.
    aMdiAlba::instance().GridFiltru_CevaNou(QStringLiteral("Cautare Fise Tehnologice"));
    QCOMPARE(mesaj().last().text, QStringLiteral("De aici nu se pot introduce fise noi ! "));
}

void TestOsProductie::editorEtape()
{
    ModulSubrutine::Context().DocumentCurent = QStringLiteral("PF1");
    OsProductie &e = ecran();
    e.setFisaTEhnologica(true);
    e.Load();
    e.Incarca(shell::DocumentDeschis::dinSesiune());
    QCOMPARE(e.LiniiEtape->NumarElemente(), 2);
    Q_EMIT e.LiniiFt->CereEtape(4);
    production::EditorEtape *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<production::EditorEtape *>(w); x && x->isVisible())
            editor = x;
    QVERIFY(editor);
    QVERIFY(!aMdiAlba::instance().Enabled());
    // The line's two phases came in; a third added, an unknown code refused.
    QCOMPARE(editor->NumarRanduri(), 2);
    editor->AdaugaRand(QStringLiteral("ZZ"), 3, 5);
    QVERIFY(!editor->Accepta());
    editor->StergeRand(2);
    // Typed in another case: the phase keeps the piece-work list's own spelling of the code.
    editor->AdaugaRand(QStringLiteral("a03"), 3, 5);
    QVERIFY(editor->Accepta());
    QVERIFY(aMdiAlba::instance().Enabled());
    QCOMPARE(e.LiniiEtape->NumarElemente(), 3);
    QCOMPARE(e.LiniiEtape->Element(3)->Cod(), QStringLiteral("A03"));
    QCOMPARE(e.LiniiEtape->Element(3)->Denumire(), QStringLiteral("CUPT"));
    // Saved again, the sheet keeps exactly those phases.
    mesaj().script(CutieMesaj::Nu);
    e.ApasaButon(2);
    QStringList coduri;
    for (auto rs = legatura().Execute(QStringLiteral("SELECT s.Cod FROM sal_liniiFT s JOIN pLFT l ON l.IdL = s.IdL"
                                                     " WHERE l.CodP = 'PF1' ORDER BY s.Cod"));
         !rs->Eof(); rs->MoveNext())
        coduri << rs->Fields(0).Value().toString();
    QCOMPARE(coduri.join(QLatin1Char(',')), QStringLiteral("A01,A02,A03"));
}

void TestOsProductie::cantitateNota_data()
{
    QTest::addColumn<double>("veche");
    QTest::addColumn<double>("noua");
    QTest::addColumn<double>("acordata");
    QTest::addColumn<double>("stocDupa");
    QTest::newRow("5 to 8 with 2 free") << 5.0 << 8.0 << 7.0 << 0.0;
    QTest::newRow("8 to 3 gives back 5") << 8.0 << 3.0 << 3.0 << 7.0;
}

void TestOsProductie::cantitateNota()
{
    QFETCH(double, veche);
    QFETCH(double, noua);
    QFETCH(double, acordata);
    QFETCH(double, stocDupa);
    fisaDeTest(QStringLiteral("P2"), 1, {{"P", "M1", QString::number(veche), "1"}});
    legatura().Execute(QStringLiteral("UPDATE [1] SET Stoc = ?, R = 0 WHERE COD = 'M1'"), {veche + 2});
    OsProductie &e = pornesteNota(QStringLiteral("P2"), 1);
    QCOMPARE(stoc(QStringLiteral("M1")), 2.0);
    LineGridDriver d(*e.LiniiNp);
    d.setQuantity(1, noua);
    QCOMPARE(e.LiniiNp->Linii()->Element(1)->Cantitate(), acordata);
    QCOMPARE(stoc(QStringLiteral("M1")), stocDupa);
    ModulSubrutine::ElibereazaDocument();
}

// Black like every document screen, its captions green; a header field or the depot list is dark
// grey while it holds the focus and black again after (they stayed white).
void TestOsProductie::ecranNegruSiFocusGri()
{
    OsProductie &e = deschide(false);
    QWidget *h = e.host();
    h->show();
    QVERIFY(QTest::qWaitForWindowActive(h->window()));
    QCOMPARE(h->palette().color(h->backgroundRole()), QColor(Qt::black));
    const auto fond = [](const QWidget *w) { return w->palette().color(w->backgroundRole()); };
    const QColor gri(0x40, 0x40, 0x40);
    for (QWidget *w : std::initializer_list<QWidget *>{(*e.txt)(2), e.cmb}) {
        w->setFocus();
        QCOMPARE(fond(w), gri);
        (*e.txt)(3)->setFocus();
        QCOMPARE(fond(w), QColor(Qt::black));
        QCOMPARE(w->palette().color(w->foregroundRole()), QColor(Qt::green));
    }
    // The search of a sheet to copy colours its box the same way.
    e.frmCAuta->show();
    e.txtCautare->setFocus();
    QCOMPARE(fond(e.txtCautare), gri);
    (*e.txt)(3)->setFocus();
    QCOMPARE(fond(e.txtCautare), QColor(Qt::black));
}

// A production order's quantity reads with "." for decimals on a computer set to Romanian, whose
// own decimal sign is ",".
void TestOsProductie::cantitateComandaCuPunct()
{
    const QLocale inainte;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    {
        production::EditorOrdinLucru editor(nullptr);
        editor.txtCantitate->setValue(1234.5);
        QLocale::setDefault(inainte);
        QCOMPARE(editor.txtCantitate->text(), QStringLiteral("1234.500"));
    }
    QLocale::setDefault(inainte);
}

// A production order is entered and saved by the keyboard alone: Enter goes from field to
// field, over the dates at once, and on the save button saves (Enter did nothing in the order
// editor, and its buttons took only the space bar).
void TestOsProductie::comandaDinTastatura()
{
    production::EditorOrdinLucru editor(nullptr);
    QSignalSpy iesire(&editor, &production::EditorOrdinLucru::FaUnload);
    editor.Deschide(legatura(), 2009, QDate(2009, 3, 2), false, QString());
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    const auto tasteaza = [](const QString &text) {
        if (!text.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    QCOMPARE(QApplication::focusWidget(), editor.txtId);
    tasteaza(QStringLiteral("OP TASTE"));
    QCOMPARE(QApplication::focusWidget(), editor.dtData);
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.dtLimita);
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.txtCod);
    // Typed in another case: the order keeps the catalogue's own spelling of the code.
    tasteaza(QStringLiteral("pf1"));
    QCOMPARE(QApplication::focusWidget(), editor.txtCantitate);
    editor.txtCantitate->selectAll();
    tasteaza(QStringLiteral("4"));
    tasteaza(QStringLiteral("Ana"));
    tasteaza({});
    QCOMPARE(QApplication::focusWidget(), editor.cmdSalveaza);
    QCOMPARE(iesire.count(), 0);
    tasteaza({});
    QCOMPARE(iesire.count(), 1);
    QCOMPARE(valoare(QStringLiteral("SELECT Cantitate FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toDouble(), 4.0);
    QCOMPARE(valoare(QStringLiteral("SELECT Intocmit FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toString(),
             QStringLiteral("Ana"));
    QCOMPARE(valoare(QStringLiteral("SELECT Cod FROM pC WHERE Id = ?"), {QStringLiteral("OP TASTE")}).toString(),
             QStringLiteral("PF1"));
}

namespace {

// The outside windows with a date box: the window, its date box and the field after it.
struct CasetaDataInFereastra {
    const char *nume;
    std::function<std::unique_ptr<QWidget>(QWidget *&data, QWidget *&urmatorul)> fa;
};

const std::vector<CasetaDataInFereastra> &caseteData()
{
    using namespace platform::components;
    using accounting::EditorLucruBucata;
    using menu::ExecutorProceduri;
    using production::EditorOrdinLucru;
    using shell::EditorAjustari;
    using shell::EditorDecontariDiverse;
    static const std::vector<CasetaDataInFereastra> ferestre{
        {"production order date",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorOrdinLucru>(nullptr);
             data = e->dtData;
             urmatorul = e->dtLimita;
             return e;
         }},
        {"production order deadline",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorOrdinLucru>(nullptr);
             data = e->dtLimita;
             urmatorul = e->txtCod;
             return e;
         }},
        {"balance adjustment",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorAjustari>();
             data = e->dtData;
             urmatorul = e->cmbSens;
             return e;
         }},
        {"sundry settlement",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorDecontariDiverse>();
             data = e->dtData;
             urmatorul = e->cmbClasa;
             return e;
         }},
        {"piecework",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<EditorLucruBucata>();
             data = e->dtData;
             urmatorul = e->txtComanda;
             return e;
         }},
        {"procedure run",
         [](QWidget *&data, QWidget *&urmatorul) -> std::unique_ptr<QWidget> {
             auto e = std::make_unique<ExecutorProceduri>();
             data = e->dataValidare;
             urmatorul = e->cmdExecuta;
             return e;
         }},
    };
    return ferestre;
}

}  // namespace

void TestOsProductie::tabPrinDate_data()
{
    QTest::addColumn<int>("rand");
    for (int i = 0; i < int(caseteData().size()); ++i)
        QTest::newRow(caseteData()[i].nume) << i;
}

// Tab walks an outside window's fields one by one: a date box is left at once, not after its
// day, month and year (the product code typed after two Tabs went into the order's year). Come
// back by Shift+Tab, the box stands on its year, and Shift+Tab leaves it at once too.
void TestOsProductie::tabPrinDate()
{
    QFETCH(int, rand);
    QWidget *data = nullptr;
    QWidget *urmatorul = nullptr;
    const std::unique_ptr<QWidget> fereastra = caseteData()[rand].fa(data, urmatorul);
    fereastra->show();
    QApplication::setActiveWindow(fereastra.get());
    QVERIFY(QTest::qWaitForWindowActive(fereastra.get()));
    data->setFocus();
    QCOMPARE(QApplication::focusWidget(), data);
    QTest::keyClick(data, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), urmatorul);
    QTest::keyClick(urmatorul, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), data);
    QTest::keyClick(data, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != data);
}

QTEST_MAIN(TestOsProductie)
#include "tst_osproductie.moc"
