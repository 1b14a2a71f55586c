// The stored fixed asset on a fixture server: shown, walked and changed, and the history rows
// against the closed months.
#include "mftestsupport.h"

class TestMFIstoric : public QObject, private FixturaMF {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void cleanup() { dupaCaz(); }

    void vizualizareSiModificare();
    void istoric();
    void istoricLungColoaneIntregi();
    void randRefuzatSiSters_data();
    void randRefuzatSiSters();
};

void TestMFIstoric::vizualizareSiModificare()
{
    deschideRand(1);   // A1, A2
    MF &c = card();
    QVERIFY(c.isLoaded());
    QVERIFY(!platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A1"));
    QCOMPARE(c.lblLuna->Caption(), QStringLiteral("Mai"));
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, QDate(2009, 5, 31));
    QCOMPARE((*c.cmb)(2)->ListCount(), 2);
    QCOMPARE((*c.cmb)(2)->List(1), QStringLiteral("Casat"));
    QVERIFY((*c.cmb)(1)->Locked());
    QVERIFY(c.txtCodProdus->Locked());
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(0)));

    c.cmdAction_Click(2);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe prima inregistrare !"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Mijloace Fixe"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(3)));
    c.cmdAction_Click(3);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));
    QCOMPARE(c.lblLuna->Caption(), QString());
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, QDate(2008, 12, 31));
    QCOMPARE((*c.cmb)(2)->ListCount(), 1);
    QCOMPARE((*c.cmb)(2)->Text(), QStringLiteral("Amortizat integral"));
    QCOMPARE(c.lblX->Valoare(), 0.0);   // every plan month is closed
    c.cmdAction_Click(3);
    QCOMPARE(mesaj().last().text, QStringLiteral("Sunteti deja pe ultima inregistrare !"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.cmdAction)(2)));

    // View mode: PageDown walks the pages; in modify mode neither it nor the arrow does.
    platform::forms::sendKey((*c.cmdAction)(2), vbKey::PageDown);
    QVERIFY(c.fraGruparari->isVisibleTo(c.host()));
    platform::forms::sendKey((*c.cmdAction)(2), vbKey::PageUp);
    QVERIFY(c.fraInfGenerale->isVisibleTo(c.host()));
    c.cmdAction_Click(1);
    QCOMPARE(c.ModFisa, Mod::Modificare);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(0)));
    platform::forms::sendKey((*c.txt)(0), vbKey::PageDown);
    c.imgPaginaInainte_Click();
    QVERIFY(c.fraInfGenerale->isVisibleTo(c.host()));
    QVERIFY(!c.fraGruparari->isEnabled());

    // A change: the name keeps its blanks, the inventory number is trimmed, a picked group is
    // shown only.
    (*c.txt)(0)->setText(QStringLiteral("  Freza mare "));
    (*c.txt)(1)->setText(QStringLiteral("  INV 2 "));
    (*c.txt)(4)->setText(QStringLiteral("ALTA"));
    (*c.txt)(4)->setDataChanged(false);
    c.cmdAccepta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    auto rs = legatura().Execute(QStringLiteral("SELECT Descriere, NrInventar, Grupa FROM mf_Coduri WHERE Cod = 'A2'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("  Freza mare "));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("INV 2"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("G5"));

    // A change over an asset deleted meanwhile says so and stays in modify mode.
    legatura().Execute(QStringLiteral("UPDATE mf_Coduri SET Cod = 'A2X' WHERE Cod = 'A2'"));
    c.cmdAction_Click(1);
    c.cmdAccepta_Click();
    QCOMPARE(mesaj().last().text, QStringLiteral("Codul A2 a fost deja sters"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Inregistrare Stearsa"));
    QCOMPARE(c.ModFisa, Mod::Modificare);
    legatura().Execute(QStringLiteral("UPDATE mf_Coduri SET Cod = 'A2' WHERE Cod = 'A2X'"));

    // Closing the main window closes only the card: the fixed-asset list comes back.
    QVERIFY(!aMdiAlba::instance().close());
    QVERIFY(!c.isLoaded());
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    deschideRand(2);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));

    // Leaving: the list of fixed assets again, the work dates cleared.
    mesaj().script(CutieMesaj::Da, QStringLiteral("renuntati"));
    c.cmdRenunta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);
    mesaj().script(CutieMesaj::Da, QStringLiteral("parasiti"));
    c.cmdRenunta_Click();
    QVERIFY(!c.isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    QCOMPARE(ModulSubrutine::Context().DataPlatiiCurenta, DataZero);
}

void TestMFIstoric::istoric()
{
    deschideRand(1);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A1"));
    // June to December 2009 are open: 7 x 100.
    QCOMPARE(c.lblX->Valoare(), 700.0);
    QCOMPARE(c.GridA->RecordCount(), 12L);
    QCOMPARE(c.GridA->CellText(1, 3), QStringLiteral("31-01-2009"));
    QCOMPARE(c.GridA->CellText(1, 4), QStringLiteral("100.00"));
    QCOMPARE(c.GridR->RecordCount(), 1L);

    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 5, 31), 1.1, 5));
    QCOMPARE(mesaj().last().text, QStringLiteral("Data Invalida ! "));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
    QCOMPARE(mesaj().last().icon, 16);
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), QStringLiteral("x"), 5));
    QCOMPARE(mesaj().last().text, QStringLiteral("Coeficient Invalid! "));
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, QStringLiteral("abc")));
    QCOMPARE(mesaj().last().text, QStringLiteral("Valoare Invalida! "));
    // An adjustment never typed is left to the table, which wants it.
    QVERIFY(!c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, QVariant()));
    QCOMPARE(mesaj().last().text, QStringLiteral("Inregistrare Incompleta"));
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eroanate"));
    QVERIFY(c.AdaugaReevaluare(QDate(2009, 6, 1), 1.1, 50));
    QCOMPARE(c.GridR->RecordCount(), 2L);

    MF::RandTranzactie t = c.TranzactieNoua();
    QVERIFY(t.Tip);
    t.Document = QStringLiteral("FF 9");
    t.ContD = QStringLiteral("2131");
    t.ContC = QStringLiteral("401");
    t.Valoare = 300;
    t.Data = QDate(2010, 2, 1);
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text,
             QStringLiteral("Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar "));
    t.Data = QStringLiteral("31/31/2009");
    mesaj().clear();
    QVERIFY(!c.AdaugaTranzactie(t));
    QVERIFY(mesaj().calls().isEmpty());
    t.Data = QDate(2010, 1, 31);
    QVERIFY(c.AdaugaTranzactie(t));
    auto rs = legatura().Execute(QStringLiteral("SELECT Cod, Tip, Data FROM mf_tranzactii WHERE Document = 'FF 9'"));
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("A1"));
    QCOMPARE(rs->Fields(1).Value().toInt(), 1);
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2010-01-31"));
    QCOMPARE(c.GridT->RecordCount(), 1L);
    t.Data = QDate(2009, 7, 1);
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text, QStringLiteral("Document deja existent in baza de date "));
    QCOMPARE(mesaj().last().icon, 64);
    QCOMPARE(mesaj().last().title, QStringLiteral("Date Eroanate"));
    t.Document = QStringLiteral("  ");
    QVERIFY(!c.AdaugaTranzactie(t));
    QCOMPARE(mesaj().last().text, QStringLiteral("Document Invalid "));

    // Deleting: a row of the closed May is refused, the June one goes.
    c.GridR->setRow(1);
    QCOMPARE(c.GridR->Value(3).toString(), QStringLiteral("2009-05-10"));
    QVERIFY(!c.StergeRandCurent(c.GridR));
    QCOMPARE(mesaj().last().text, QStringLiteral("Perioada Validata ! "));
    c.GridR->setRow(2);
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    QVERIFY(c.StergeRandCurent(c.GridR));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1'")), 1);
    c.GridT->setRow(1);
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    QVERIFY(c.StergeRandCurent(c.GridT));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_tranzactii")), 0);
    QCOMPARE(c.lblX->Valoare(), 700.0);

    // In the grids: stored rows take no edit, Insert offers a new row, leaving it writes it
    // through the checks; a refused row comes back without its date.
    platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    QVERIFY(focus() == c.GridA || c.GridA->isAncestorOf(focus()));
    QVERIFY(!c.GridR->editCell(1, 4, 2.0));
    platform::forms::focusOn(c.GridR);
    platform::forms::sendKey(c.GridR->view(), vbKey::Insert);
    int r = c.GridR->Row();
    QCOMPARE(c.GridR->RecordCount(), 2L);
    QCOMPARE(c.GridR->Value(2).toString(), QStringLiteral("A1"));
    QVERIFY(c.GridR->editCell(r, 3, QStringLiteral("15/05/2009")));
    QVERIFY(c.GridR->editCell(r, 4, QStringLiteral("1.2")));
    QVERIFY(c.GridR->editCell(r, 5, QStringLiteral("30")));
    QVERIFY(!c.GridR->leaveRow());
    QCOMPARE(mesaj().last().text, QStringLiteral("Data Invalida ! "));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1'")), 1);
    QTRY_COMPARE(c.GridR->RecordCount(), 2L);
    r = c.GridR->Row();
    QVERIFY(c.GridR->Value(3).isNull());
    QCOMPARE(c.GridR->Value(4).toDouble(), 1.2);
    QVERIFY(c.GridR->editCell(r, 3, QStringLiteral("15/06/2009")));
    c.GridR->leaveRow();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1' AND Data = '2009-06-15'")), 1);
    QCOMPARE(c.GridR->RecordCount(), 2L);
    // Delete on a grid row asks first; No keeps it.
    c.GridR->setRow(2);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("Stergerea"));
    platform::forms::sendKey(c.GridR->view(), vbKey::Delete);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Stergerea Inregistrarii ?"));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_reevaluari WHERE Cod = 'A1' AND Data = '2009-06-15'")), 1);
    // The transaction grid: accounts from the chart as "Cont - Titlu Cont", Vi+ ticked.
    platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    QVERIFY(focus() == c.GridT || c.GridT->isAncestorOf(focus()));
    QVERIFY(c.GridT->Columns(4).ValueList().items().size() >= 8);
    QVERIFY(c.GridT->addNewRow());
    r = c.GridT->Row();
    QCOMPARE(c.GridT->Value(1).toString(), QStringLiteral("A1"));
    QCOMPARE(c.GridT->Value(7).toInt(), 1);
    // Vi+ shows a tick, not "1"; Space on it clears it and the row is stored with 0.
    const QModelIndex vi = c.GridT->view()->model()->index(r - 1, 6);
    QCOMPARE(vi.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(vi.data().isNull());
    QVERIFY(c.GridT->editCell(r, 2, QStringLiteral("FF 77")));
    QVERIFY(c.GridT->editCell(r, 3, QStringLiteral("2009-08-01")));
    QVERIFY(c.GridT->editCell(r, 4, QStringLiteral("2131")));
    QVERIFY(c.GridT->editCell(r, 5, QStringLiteral("401")));
    QVERIFY(c.GridT->editCell(r, 6, QStringLiteral("250")));
    c.GridT->view()->setCurrentIndex(vi);
    platform::forms::sendKey(c.GridT->view(), vbKey::Space);
    QCOMPARE(vi.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    c.GridT->leaveRow();
    rs = legatura().Execute(QStringLiteral("SELECT ContD, ContC, Valoare, Tip FROM mf_tranzactii WHERE Document = 'FF 77'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("401"));
    QCOMPARE(rs->Fields(2).Value().toDouble(), 250.0);
    QCOMPARE(rs->Fields(3).Value().toInt(), 0);
    legatura().Execute(QStringLiteral("DELETE FROM mf_tranzactii"));
    legatura().Execute(QStringLiteral("DELETE FROM mf_reevaluari WHERE Data = '2009-06-15'"));
    // The plan and the revaluations side by side show their columns whole, with no scrolling
    // across (the revaluations' last column was cut).
    c.ArataPagina(1);
    c.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.host()));
    QCOMPARE(c.GridA->view()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(c.GridR->view()->horizontalScrollBar()->maximum(), 0);

    // A word typed into a number cell is refused with the card's word for that field, not the
    // grid's own.
    const struct {
        QPointer<ListGrid> MF::*grid;
        int coloana;
        const char *mesaj;
    } numere[] = {{&MF::GridR, 4, "Coeficient Invalid! "}, {&MF::GridR, 5, "Valoare Invalida! "}, {&MF::GridT, 6, "Valoare Invalida! "}};
    for (const auto &n : numere) {
        deschideRand(1);
        card().ArataPagina(n.grid == &MF::GridR ? 1 : 2);
        ListGrid *g = card().*n.grid;
        QVERIFY(g->addNewRow());
        QTableView *v = g->view();
        v->setCurrentIndex(v->model()->index(g->Row() - 1, n.coloana - 1));
        v->edit(v->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(v->currentIndex()));
        QVERIFY(editor);
        editor->setText(QStringLiteral("abc"));
        Q_EMIT v->itemDelegate()->commitData(editor);   // as the editor closes
        QCOMPARE(mesaj().last().text, QString::fromLatin1(n.mesaj));
        QCOMPARE(mesaj().last().title, QStringLiteral("Date Eronate"));
        QCOMPARE(mesaj().last().icon, 16);
    }
}

// A long plan and a dozen revaluations bring the grids' vertical scroll bars: their columns stay
// whole beside them, with no scrolling across.
void TestMFIstoric::istoricLungColoaneIntregi()
{
    auto &l = legatura();
    const auto sterge = qScopeGuard([&l] {
        l.Execute(QStringLiteral("DELETE FROM mf_amortizari WHERE Cod = 'A2' AND Data < '2008-01-01'"));
        l.Execute(QStringLiteral("DELETE FROM mf_reevaluari WHERE Cod = 'A2'"));
    });
    for (int luna = 0; luna < 48; ++luna)
        l.Execute(QStringLiteral("INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES ('A2', ?, 1234567.89)"),
                  {QDate(2004, 1, 1).addMonths(luna + 1).addDays(-1).toString(Qt::ISODate)});
    for (int r = 1; r <= 14; ++r)
        l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES ('A2', ?, 1.25, 1234567.89)"),
                  {QDate(2008, 1, r).toString(Qt::ISODate)});
    deschideRand(2);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("A2"));
    QCOMPARE(c.GridR->RecordCount(), 14L);
    c.ArataPagina(1);
    c.host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.host()));
    for (ListGrid *g : {c.GridA.data(), c.GridR.data()}) {
        QTRY_VERIFY2(g->view()->verticalScrollBar()->isVisible(), qPrintable(g->objectName()));
        QVERIFY2(g->view()->horizontalScrollBar()->maximum() == 0, qPrintable(g->objectName()));
    }
    // Loaded again, the card widens as much as the first time, no more and no less: its
    // frames are new, its width is the form's.
    const double latime = c.Width(), grila = c.GridT->Width();
    QVERIFY(grila > 9000);
    c.Unload();
    deschideRand(2);
    QCOMPARE(card().Width(), latime);
    QCOMPARE(card().GridT->Width(), grila);
}

// A new history row refused and brought back: losing the focus does not refuse it again, and
// once changed and deleted (Yes) leaving the grid writes nothing, least of all a stored row a
// second time.
void TestMFIstoric::randRefuzatSiSters_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QStringList>("celule");   // the new row's cells from column 2 on
    QTest::addColumn<QString>("refuz");
    QTest::newRow("revaluation in a closed month")
        << 1 << QStringList{QString(), "15/05/2009", "1.2", "30"} << "Data Invalida ! ";
    QTest::newRow("transaction after the year")
        << 2 << QStringList{"FF 88", "2010-02-01", "2131", "401", "10"}
        << "Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar ";
}

void TestMFIstoric::randRefuzatSiSters()
{
    QFETCH(int, pagina);
    QFETCH(QStringList, celule);
    QFETCH(QString, refuz);
    // Each grid holds a stored row.
    legatura().Execute(QStringLiteral("INSERT INTO mf_tranzactii (Cod, Document, Data, ContD, ContC, Valoare)"
                                      " VALUES ('A1', 'FF 5', '2009-07-01', '2131', '401', 40)"));
    const auto curata = qScopeGuard([this] { legatura().Execute(QStringLiteral("DELETE FROM mf_tranzactii")); });
    const QString randuri = QStringLiteral("SELECT (SELECT COUNT(*) FROM mf_reevaluari) * 100 + COUNT(*) FROM mf_tranzactii");
    const int inainte = numar(randuri);
    deschideRand(1);
    MF &c = card();
    for (int i = 0; i < pagina; ++i)
        platform::forms::sendKey((*c.cmdAction)(0), vbKey::PageDown);
    platform::controls::ListGrid *g = pagina == 1 ? c.GridR.data() : c.GridT.data();
    const long stocate = g->RecordCount();
    QVERIFY(platform::forms::focusOn(g->view()));
    QVERIFY(g->addNewRow());
    for (int i = 0; i < celule.size(); ++i)
        if (!celule[i].isNull())
            QVERIFY(g->editCell(g->Row(), i + 2, celule[i]));
    mesaj().clear();
    QVERIFY(!g->leaveRow());
    QCOMPARE(mesaj().calls().size(), 1);
    QCOMPARE(mesaj().last().text, refuz);
    QTRY_COMPARE(g->RecordCount(), stocate + 1);
    // Out of the grid and back, unchanged: not refused again.
    QVERIFY(platform::forms::focusOn((*c.cmdAction)(0)));
    QCOMPARE(mesaj().calls().size(), 1);
    QVERIFY(platform::forms::focusOn(g->view()));
    // Corrected a little, then given up: deleted.
    QVERIFY(g->editCell(g->Row(), pagina == 1 ? 4 : 6, QStringLiteral("7")));
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    platform::forms::sendKey(g->view(), vbKey::Delete);
    QCOMPARE(mesaj().last().text, QStringLiteral("Doriti Stergerea Inregistrarii ?"));
    QCOMPARE(g->RecordCount(), stocate);
    mesaj().clear();
    QVERIFY(platform::forms::focusOn((*c.cmdAction)(0)));
    QVERIFY(mesaj().calls().isEmpty());
    QCOMPARE(numar(randuri), inainte);
}

QTEST_MAIN(TestMFIstoric)
#include "tst_mf_istoric.moc"
