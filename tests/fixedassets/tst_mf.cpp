// The fixed-asset card on a fixture server: its checks and messages, a new asset stored with
// its plan or not at all, the inventory-object layout, the lookups and new-entry requests, and two
// computers storing one code.
#include "mftestsupport.h"
#include "tests/fixtures/copil.h"

namespace {

// Another computer (VELMORA_COMPUTER) with the card filled for `cod`: it accepts when told "go"
// on its input and says whether the asset was saved.
int alDoileaCalculator(const QString &folder, const QString &cod)
{
    // The name must be looked up before the connection is opened, because conecteaza() registers
    // this process under Sesiune().NumeCalculator. Two children given different names therefore
    // count as two computers on the same server folder.
    ModulSubrutine::AflaNumeCalculator();
    clienttest::conecteaza(folder, ModulSubrutine::Sesiune().NumeCalculator);
    platform::components::FakeCutieMesaj mesaj;
    // No answers are scripted in this process, so questions get No, including the one about
    // further entries that follows a successful save. A box waiting for a person would hang the
    // child and then its parent.
    mesaj.setDefaultAnswer(CutieMesaj::Nu);
    ModulSubrutine::setObjMesaj(&mesaj);
    // This is a separate process, so the working year and date set in the parent do not carry over
    // and have to be set again before the card loads.
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
    MF &c = platform::forms::instance<MF>();
    c.Load();
    c.AdaugaProdus();
    umpleValid(c, cod);
    // The card is already filled at this point, so what remains after the go-ahead is the save
    // itself, which makes the two saves overlap as closely as possible. Output to a pipe is
    // buffered, so without the flush the parent would wait for a line that had not left this
    // process.
    std::printf("ready\n");
    std::fflush(stdout);
    char linie[64];
    // Blocks until the parent writes a line. The text of that line is not looked at; if the input
    // ends instead, the child stops with code 1 and saves nothing.
    if (!std::fgets(linie, sizeof linie, stdin))
        return 1;
    c.cmdAccepta_Click();
    bool eroare = false;
    // cmdAccepta_Click() returns nothing, so the outcome is read from the messages shown. The test
    // is on the beginning of the text because the reason for the failure is appended to it.
    for (const auto &apel : mesaj.calls())
        eroare = eroare || apel.text.startsWith(QLatin1String("Au aparut erori la salvare !!"));
    std::printf("%s\n", eroare ? "eroare" : "salvat");
    std::fflush(stdout);
    // The fake box is a local of this function, so the shared pointer to it is cleared before it
    // is destroyed.
    ModulSubrutine::setObjMesaj(nullptr);
    return 0;
}

}  // namespace

// The cases share one database, and cleanup() runs after each data row as well as after each plain
// test. A test that stores an asset deletes it by code at its end, since later rows reuse codes
// such as V1 and others compare counts of whole tables.
class TestMF : public QObject, private FixturaMF {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void cleanup() { dupaCaz(); }

    void validare_data();
    void validare();
    void salvareNouaCuPlan();
    void salvareEsuata_data();
    void salvareEsuata();
    void obiectDeInventar();
    void listeleIncapElementele();
    void campurileArataFocusul();
    void cautari_data();
    void cautari();
    void alegeriSiCereriNoi();
    void douaCalculatoareAcelasiCod();
    void demonstratia();
};

void TestMF::validare_data()
{
    // An empty mesaj marks a row that must be saved; otherwise mesaj is the exact text expected
    // and camp names the field that must receive the focus.
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("camp");
    QTest::newRow("blank code") << "Codul  este obligatoriu!!" << "txtCodProdus";
    QTest::newRow("blank name") << "Descrierea  este obligatorie !" << "txt0";
    QTest::newRow("life 0") << "Introduceti o valoare corecta!" << "txtX2";
    // The valid card has a life of 60 months and this row sets the moral wear to 60 too, so the
    // limit itself is refused: the wear has to stay below the life.
    QTest::newRow("moral wear equal to the life") << "Introduceti o valoare corecta!" << "txtX3";
    // validare() gives this row and the next a life of exactly 12, so for these two methods 12
    // months is already too short.
    QTest::newRow("accelerated over 12 months") << "Introduceti o valoare corecta!" << "txtX2";
    QTest::newRow("degressive over 12 months") << "Introduceti o valoare corecta!" << "txtX2";
    // 120000 months are 10000 years, so a plan starting in 2005 would end in 12005, beyond a
    // four-digit year.
    QTest::newRow("plan past the year 9999") << "Introduceti o valoare corecta!" << "txtX2";
    // Group, account and location count as valid when picked from a lookup, not when typed.
    // setText() alone leaves the box unconfirmed, which is why S2 is refused here although the
    // fixture has that location; tests that want a picked value follow setText() with
    // setDataChanged(false).
    QTest::newRow("typed group") << "Introduceti o grupa valaida !" << "txt4";
    QTest::newRow("account typed over a pick") << "Introduceti un cont valid!" << "txt6";
    QTest::newRow("typed location") << "Introduceti o locatie valida!" << "txt9";
    // The valid card enters service on 2005-03-15 and this row puts the acquisition on 2005-03-16,
    // one day too late.
    QTest::newRow("acquired after entering service") << "Data achizitiei mai mica ca data intrarii in functiune !"
                                                     << "Data0";
    QTest::newRow("moral wear 0 passes") << "" << "";
    // validare() has no branch for this tag, so the card goes through exactly as cardValid() fills
    // it.
    QTest::newRow("acquired the same day passes") << "" << "";
}

void TestMF::validare()
{
    QFETCH(QString, mesaj);
    QFETCH(QString, camp);
    // The row's tag selects the change below. A tag renamed in validare_data() but not here
    // matches no branch, and the card stays valid.
    const QString caz = QString::fromLatin1(QTest::currentDataTag());
    MF &c = cardValid(QStringLiteral("V1"));
    if (caz == QLatin1String("blank code"))
        c.txtCodProdus->setText(QStringLiteral("   "));
    else if (caz == QLatin1String("blank name"))
        (*c.txt)(0)->setText(QStringLiteral("  "));
    else if (caz == QLatin1String("life 0"))
        (*c.txtX)(2)->setValoare(0);
    else if (caz == QLatin1String("moral wear equal to the life"))
        (*c.txtX)(3)->setValoare(60);
    else if (caz == QLatin1String("accelerated over 12 months")) {
        (*c.cmb)(1)->setListIndex(3);
        (*c.txtX)(2)->setValoare(12);
    } else if (caz == QLatin1String("degressive over 12 months")) {
        (*c.cmb)(1)->setListIndex(1);
        (*c.txtX)(2)->setValoare(12);
    } else if (caz == QLatin1String("plan past the year 9999"))
        (*c.txtX)(2)->setValoare(120000);
    else if (caz == QLatin1String("typed group"))
        (*c.txt)(4)->setText(QStringLiteral("G"));
    else if (caz == QLatin1String("account typed over a pick"))
        (*c.txt)(6)->setText(QStringLiteral("281"));
    else if (caz == QLatin1String("typed location"))
        (*c.txt)(9)->setText(QStringLiteral("S2"));
    else if (caz == QLatin1String("acquired after entering service"))
        (*c.Data)(0)->setValue(QDate(2005, 3, 16));
    else if (caz == QLatin1String("moral wear 0 passes"))
        (*c.txtX)(3)->setValoare(0);
    // The local string mesaj hides the fixture's method of the same name, hence this->. The
    // scripted Yes is used by the rows that pass, since the question about further entries comes
    // after a save.
    this->mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    if (mesaj.isEmpty()) {
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'V1'")), 1);
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'V1'")), 60);
        // The DELETE names just the asset table; the count after it shows that the 60 plan rows go
        // with their asset. It also frees V1 for the next row.
        legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'V1'"));
        QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'V1'")), 0);   // cascade
        return;
    }
    const auto m = this->mesaj().last();
    QCOMPARE(m.text, mesaj);
    QCOMPARE(m.icon, 16);
    QCOMPARE(m.buttons, 0);
    QCOMPARE(m.title, QStringLiteral("Mijloace Fixe"));
    QVERIFY(focus());
    // The focus is translated into the names used in the data table by comparing pointers, because
    // members of a control array are told apart by position.
    QString numeFocus = focus()->objectName();
    for (auto *t : c.txt->elements())
        if (t == focus())
            numeFocus = QStringLiteral("txt%1").arg(c.txt->elements().indexOf(t));
    for (int i = 0; i < 4; ++i)
        if ((*c.txtX)(i) == focus())
            numeFocus = QStringLiteral("txtX%1").arg(i);
    // A date field may hand the focus to a child widget, so a focused descendant counts as the
    // field itself.
    if ((*c.Data)(0) == focus() || (*c.Data)(0)->isAncestorOf(focus()))
        numeFocus = QStringLiteral("Data0");
    if (c.txtCodProdus == focus())
        numeFocus = QStringLiteral("txtCodProdus");
    QCOMPARE(numeFocus, camp);
    // A refused card must leave no trace in the database and stay in new mode, ready to be
    // corrected.
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'V1'")), 0);
    QCOMPARE(c.ModFisa, Mod::Nou);
}

void TestMF::salvareNouaCuPlan()
{
    // The apostrophe in the name would break a statement built by pasting text between quotes. The
    // outer blanks show two different rules: the name is stored as typed, while the inventory
    // number is trimmed to "INV 7".
    MF &c = cardValid(QStringLiteral("N1"));
    (*c.txt)(0)->setText(QStringLiteral(" Strung O'Hara "));
    (*c.txt)(1)->setText(QStringLiteral("  INV 7  "));
    mesaj().script(CutieMesaj::Da, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    auto rs = legatura().Execute(QStringLiteral("SELECT Descriere, NrInventar, TipMF, TipAmo, Stare, Ani, DataInt, ContAm, ContC,"
                                                " ContR, LastClose FROM mf_Coduri WHERE Cod = 'N1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral(" Strung O'Hara "));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("INV 7"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("Mijloc Fix"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("Liniara"));
    QCOMPARE(rs->Fields(4).Value().toString(), QStringLiteral("In curs de amortizare"));
    QCOMPARE(rs->Fields(5).Value().toDouble(), 60.0);
    QCOMPARE(rs->Fields(6).Value().toString(), QStringLiteral("2005-03-15"));
    QCOMPARE(rs->Fields(7).Value().toString(), QStringLiteral("2813"));
    QCOMPARE(rs->Fields(8).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(9).Value().toString(), QStringLiteral("105"));
    // A new asset has no closed month yet, so the column holds null and not a zero date.
    QVERIFY(rs->Fields(10).Value().isNull());
    // The asset enters service on 2005-03-15 and its plan begins the month after: month ends from
    // 2005-04-30 to 2010-03-31 make 60 rows. 12000 / 60 = 200, and a minimum equal to the maximum
    // proves that no month differs from the others.
    auto plan = legatura().Execute(QStringLiteral("SELECT COUNT(*), MIN(Data), MAX(Data), SUM(ValoareA), MIN(ValoareA),"
                                                  " MAX(ValoareA) FROM mf_amortizari WHERE Cod = 'N1'"));
    QCOMPARE(plan->Fields(0).Value().toInt(), 60);
    QCOMPARE(plan->Fields(1).Value().toString(), QStringLiteral("2005-04-30"));
    QCOMPARE(plan->Fields(2).Value().toString(), QStringLiteral("2010-03-31"));
    QCOMPARE(plan->Fields(3).Value().toDouble(), 12000.0);
    QCOMPARE(plan->Fields(4).Value().toDouble(), 200.0);
    QCOMPARE(plan->Fields(5).Value().toDouble(), 200.0);
    // Yes: another asset; the running plan date stays on the last month written.
    QCOMPARE(c.ModFisa, Mod::Nou);
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, QDate(2010, 3, 31));
    QVERIFY(c.txtCodProdus->Text().isEmpty());
    // The main window has to accept input again after the save; left disabled, it would lock the
    // user out.
    QVERIFY(aMdiAlba::instance().Enabled());

    // No: the card closes, the work dates are cleared and the fixed-asset list comes back.
    MF &d = cardValid(QStringLiteral("N2"));
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    d.cmdAccepta_Click();
    QVERIFY(!d.isLoaded());
    QCOMPARE(ModulSubrutine::Context().DataDocCurent, DataZero);
    QVERIFY(platform::forms::instance<aaGrid>().isLoaded());
    QCOMPARE(platform::forms::instance<aaGrid>().TipGrid, 7);
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod IN ('N1', 'N2')"));
}

void TestMF::salvareEsuata_data()
{
    QTest::addColumn<QString>("cod");
    QTest::addColumn<int>("metoda");
    QTest::addColumn<double>("vi");
    // The fixture holds A1, so the lower-case a1 must collide with it: codes are compared without
    // regard to case.
    QTest::newRow("duplicate code") << "a1" << 0 << 12000.0;
    // This card passes the checks and fails only while being saved, which shows that a failure at
    // that stage leaves neither the asset nor part of its plan behind.
    QTest::newRow("degressive with entry value 0") << "Z9" << 1 << 0.0;
}

void TestMF::salvareEsuata()
{
    QFETCH(QString, cod);
    QFETCH(int, metoda);
    QFETCH(double, vi);
    // Whole tables are counted, not rows of one code, so a stray row would show up under whatever
    // code it was written.
    const int active = numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri"));
    const int randuri = numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari"));
    MF &c = cardValid(cod);
    (*c.cmb)(1)->setListIndex(metoda);
    (*c.txtX)(1)->setValoare(vi);
    c.cmdAccepta_Click();
    QVERIFY(mesaj().last().text.startsWith(QStringLiteral("Au aparut erori la salvare !!")));
    // The message must go beyond its fixed beginning, so that the user is told a reason.
    QVERIFY(mesaj().last().text.size() > QStringLiteral("Au aparut erori la salvare !!").size());
    QCOMPARE(mesaj().last().icon, 16);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri")), active);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari")), randuri);
    // After a failed save the card keeps what was typed and stays in new mode, so the user can
    // change the code and accept again. The focus returns to the code even when the entry value
    // was at fault.
    QCOMPARE(c.ModFisa, Mod::Nou);
    QCOMPARE((*c.txt)(0)->Text(), QStringLiteral("Masina noua"));
    QCOMPARE(c.txtCodProdus->Text(), cod);
    QCOMPARE(focus(), static_cast<QWidget *>(c.txtCodProdus));
    QVERIFY(aMdiAlba::instance().Enabled());
    QVERIFY(!c.frmAsteapta->isVisible());
}

void TestMF::obiectDeInventar()
{
    MF &c = cardValid(QStringLiteral("OI1"));
    (*c.txt)(7)->setText(QStringLiteral("x"));   // typed, then hidden: no longer asked for
    (*c.cmb)(0)->setListIndex(1);
    QVERIFY(!(*c.txt)(7)->isVisibleTo(c.host()));
    QVERIFY(!(*c.txt)(8)->isVisibleTo(c.host()));
    // For an inventory object txt(6) changes meaning: it takes the expense account in place of the
    // depreciation account, and its caption follows. txt(7) and txt(8) are hidden.
    QCOMPARE((*c.lbl)(6)->Caption(), QStringLiteral("Cont Cheltuiala:"));
    (*c.cmb)(0)->setListIndex(0);
    QVERIFY((*c.txt)(7)->isVisibleTo(c.host()));
    // Switching the type back shows the box again without its unconfirmed mark, so the "x" typed
    // earlier no longer blocks the save.
    QVERIFY(!(*c.txt)(7)->DataChanged());
    (*c.cmb)(0)->setListIndex(1);
    (*c.txt)(6)->setText(QStringLiteral("6811"));
    (*c.txt)(6)->setDataChanged(false);
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    // Two boxes fill four columns here: txt(5) with 2131 goes to ContA and ContAm, and txt(6) with
    // 6811 goes to ContC and ContR.
    auto rs = legatura().Execute(QStringLiteral("SELECT TipMF, ContA, ContAm, ContC, ContR FROM mf_Coduri WHERE Cod = 'OI1'"));
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("Obiect De Inventar"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("2131"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(4).Value().toString(), QStringLiteral("6811"));

    // Shown: txt(6) holds the expense account; a change writes the pairs again; no revaluation.
    auto lista = legatura().Execute(QStringLiteral("SELECT Cod, Descriere, VA, Sectie, TipMF, Stare FROM mf_Coduri ORDER BY Cod"));
    MF &d = card();
    d.Load();
    d.PreiaCampuri(lista, QStringLiteral("OI1"));
    QCOMPARE((*d.txt)(6)->Text(), QStringLiteral("6811"));
    d.cmdAction_Click(1);
    (*d.txt)(5)->setText(QStringLiteral("105"));
    (*d.txt)(5)->setDataChanged(false);
    d.cmdAccepta_Click();
    QCOMPARE(d.ModFisa, Mod::Vizualizare);
    rs = legatura().Execute(QStringLiteral("SELECT ContA, ContAm, ContC, ContR FROM mf_Coduri WHERE Cod = 'OI1'"));
    QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("105"));
    QCOMPARE(rs->Fields(2).Value().toString(), QStringLiteral("6811"));
    QCOMPARE(rs->Fields(3).Value().toString(), QStringLiteral("6811"));
    // The date, coefficient and adjustment are of valid kinds, so the refusal comes from the type
    // of the asset; the text checked next confirms it.
    QVERIFY(!d.AdaugaReevaluare(QDate(2009, 6, 30), 1.2, 10));
    QCOMPARE(mesaj().last().text, QStringLiteral("Obiectele de inventar nu au reevaluari! "));
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'OI1'"));
}

// Every list of the card shows its longest item whole ("In curs de amortizare" in the state), and
// still leaves its caption readable.
void TestMF::listeleIncapElementele()
{
    MF &c = card();
    c.Load();
    for (int i = 0; i < 3; ++i) {
        platform::controls::ComboBox *lista = (*c.cmb)(i);
        QStyleOptionComboBox optiuni;
        // initFrom() copies the list's rectangle and font data into the option. From these the
        // style works out the edit field, which is the width left for text once the frame and
        // arrow are taken off.
        optiuni.initFrom(lista);
        const QRect camp = lista->style()->subControlRect(QStyle::CC_ComboBox, &optiuni,
                                                          QStyle::SC_ComboBoxEditField, lista);
        for (int k = 0; k < lista->count(); ++k)
            QVERIFY2(lista->fontMetrics().horizontalAdvance(lista->itemText(k)) <= camp.width(),
                     qPrintable(lista->itemText(k)));
        QVERIFY2(lista->geometry().right() <= (*c.cmb)(i)->parentWidget()->width(), qPrintable(lista->itemText(0)));
        for (auto *eticheta : lista->parentWidget()->findChildren<platform::controls::Label *>()) {
            // A label belongs to this list when its vertical centre lies within the list's height
            // and it starts to the left of the list; the others are passed over.
            if (eticheta->geometry().center().y() < lista->geometry().top() ||
                eticheta->geometry().center().y() > lista->geometry().bottom() || eticheta->x() >= lista->x())
                continue;
            // The caption on the list's row ends before the list and shows its whole text.
            QVERIFY2(eticheta->geometry().right() < lista->x(), qPrintable(eticheta->Caption()));
            QVERIFY2(eticheta->fontMetrics().horizontalAdvance(eticheta->Caption()) <= eticheta->width(),
                     qPrintable(eticheta->Caption()));
        }
    }
}

// A box or list of the card turns dark grey while it has the focus and black when it loses it,
// and black too when the page closes under it (a list left with the focus when the card turns to
// view mode hears no focus loss).
void TestMF::campurileArataFocusul()
{
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    // The code box is not a member of the txt array, so it is added by hand.
    QList<QWidget *> campuri{c.txtCodProdus};
    for (auto *t : c.txt->elements())
        campuri << t;
    for (auto *l : c.cmb->elements())
        campuri << l;
    const auto fond = fixtures::fondCamp;
    const auto focus = fixtures::focusCamp;
    for (QWidget *w : campuri) {
        focus(w, true);
        QCOMPARE(fond(w), 0x404040u);
        focus(w, false);
        QCOMPARE(fond(w), 0x000000u);
    }
    // The focus is deliberately not taken away before editing is switched off, so the colour must
    // be reset by PermiteEditarea() itself.
    focus((*c.cmb)(2), true);
    c.PermiteEditarea(false);
    QCOMPARE(fond((*c.cmb)(2)), 0x000000u);
}

void TestMF::cautari_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("tipar");
    QTest::addColumn<QStringList>("gasite");
    // Without a slash the text is searched as it stands, so 411 does not bring 4111. In the next
    // row the slash becomes the SQL wildcard: "411/" turns into "411%" and finds both.
    QTest::newRow("account typed exactly") << 5 << "411" << "Conturi Imobilizari" << "411" << QStringList{"411"};
    QTest::newRow("account with slash") << 5 << "411/" << "Conturi Imobilizari" << "411%"
                                        << QStringList{"411", "4111"};
    QTest::newRow("empty account") << 8 << "" << "Conturi Reevaluare" << "%"
                                   << QStringList{"105", "2131", "2813", "401", "411", "4111", "6811", "999"};
    // Blanks alone count as empty and become "%", which lists both locations.
    QTest::newRow("empty location") << 9 << "  " << "Locatii" << "%" << QStringList{"S1", "S2"};
    // The typed text is matched against the description too, while the row found is identified by
    // its code, G5.
    QTest::newRow("group by its description") << 4 << "Util/" << "Grupe Amortizari" << "Util%" << QStringList{"G5"};
}

void TestMF::cautari()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, lista);
    QFETCH(QString, tipar);
    QFETCH(QStringList, gasite);
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    auto *t = (*c.txt)(index);
    t->setText(text);
    // Enter opens the lookup for a box marked as changed; the end of this test shows the same key
    // on a confirmed box moving the focus instead.
    t->setDataChanged(true);
    platform::forms::focusOn(t);
    platform::forms::sendKey(t, vbKey::Return);
    auto *popup = FakeFereastraCautare::last();
    QVERIFY(popup);
    QCOMPARE(popup->openings().last().numeLista, lista);
    QCOMPARE(popup->openings().last().valori, QVariantList{tipar});
    // The pattern must travel as a bound value and not appear in the statement, so typed text
    // cannot alter the SQL.
    QVERIFY(!popup->openings().last().sql.contains(tipar));
    QStringList rand;
    for (int i = 0; i < popup->rowCount(); ++i)
        rand << popup->cells(i).value(1);
    // Both sides are compared in text order, so the order in which the lookup lists its rows is
    // not tested here.
    rand.sort();
    QCOMPARE(rand, gasite);
    // The main window is disabled while the lookup is open. Escape has to enable it again and
    // leave the typed text untouched.
    QVERIFY(!aMdiAlba::instance().Enabled());
    popup->escape();
    QCOMPARE(t->Text(), text);
    QVERIFY(aMdiAlba::instance().Enabled());

    // A confirmed box moves on with Enter instead.
    t->setDataChanged(false);
    platform::forms::focusOn(t);
    platform::forms::sendKey(t, vbKey::Return);
    // The same pointer as before means that no second lookup was opened.
    QCOMPARE(FakeFereastraCautare::last(), popup);
    QVERIFY(focus() != t);
}

void TestMF::alegeriSiCereriNoi()
{
    MF &c = card();
    c.Load();
    c.AdaugaProdus();
    // Types into a box, presses Enter and returns the newest lookup, so the caller can pick a row
    // or ask for a new entry.
    auto deschide = [&](int i, const QString &text) {
        (*c.txt)(i)->setText(text);
        platform::forms::focusOn((*c.txt)(i));
        platform::forms::sendKey((*c.txt)(i), vbKey::Return);
        return FakeFereastraCautare::last();
    };
    // The group's years become months.
    QVERIFY(deschide(4, QStringLiteral("/"))->pickWhere(QStringLiteral("Cod"), QStringLiteral("G5")));
    QCOMPARE((*c.txt)(4)->Text(), QStringLiteral("G5"));
    QVERIFY(!(*c.txt)(4)->DataChanged());
    // Five years in the group give 5 x 12 = 60 months. The focus then lands on this box, where the
    // life can still be adjusted.
    QCOMPARE((*c.txtX)(2)->Valoare(), 60.0);
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txtX)(2)));
    QVERIFY(aMdiAlba::instance().Enabled());

    // With the expense account hidden, the depreciation account's pick moves to the location.
    (*c.cmb)(0)->setListIndex(1);
    QVERIFY(deschide(6, QStringLiteral("6/"))->pickWhere(QStringLiteral("Cont"), QStringLiteral("6811")));
    QCOMPARE((*c.txt)(6)->Text(), QStringLiteral("6811"));
    QCOMPARE(focus(), static_cast<QWidget *>((*c.txt)(9)));
    QVERIFY(deschide(9, QString())->pickWhere(QStringLiteral("Sectie"), QStringLiteral("S2")));
    QCOMPARE(focus(), static_cast<QWidget *>(c.cmdAccepta.data()));

    // New entries open the outside editors and write nothing into the card.
    auto &main = aMdiAlba::instance();
    (*c.txt)(9)->setText(QStringLiteral("NOU"));
    deschide(9, QStringLiteral("NOU"))->askNew();
    QVERIFY(qobject_cast<shell::EditorSetari *>(main.objParametraj.get()));
    QVERIFY(!main.Enabled());
    QVERIFY(!main.GridFiltru);
    // Stands for the editor being closed; the main window stays disabled until this handler runs.
    main.objParametraj_Iesire();
    QVERIFY(main.Enabled());
    QCOMPARE((*c.txt)(9)->Text(), QStringLiteral("NOU"));
    (*c.cmb)(0)->setListIndex(0);
    // The type was switched back just above because txt(7) is hidden for an inventory object and
    // could not take the focus.
    deschide(7, QStringLiteral("7"))->askNew();
    auto *plan = qobject_cast<accounting::EditorPlanGeneral *>(main.Contite.get());
    QVERIFY(plan);
    // The chart editor must open for adding an account, not for changing one.
    QVERIFY(!plan->modifica());
    QVERIFY(!main.Enabled());
    main.Contite_FaUnload();
    QVERIFY(main.Enabled());
    QCOMPARE((*c.txt)(7)->Text(), QStringLiteral("7"));
}

// Two computers create the same code at once: one asset with exactly its plan, the other told
// the save failed, and no plan row of its own.
void TestMF::douaCalculatoareAcelasiCod()
{
    // QProcess can be neither copied nor moved, so the vector holds pointers. If a check fails and
    // the function returns early, their destructors kill the children still running.
    std::vector<std::unique_ptr<QProcess>> calculatoare;
    for (const char *nume : {"PC-A", "PC-B"}) {
        auto p = std::make_unique<QProcess>();
        fixtures::pornesteCopil(*p, {QStringLiteral("--calculator"), mediu_->client->server().dir(), QStringLiteral("C1")},
                                QString::fromLatin1(nume));
        QVERIFY(p->waitForStarted());
        // The child prints its line once the card is filled, so reading it here guarantees that
        // both are waiting at the same point before either is released below.
        QVERIFY2(p->waitForReadyRead(20000), qPrintable(fixtures::despreCopil(*p)));
        QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        calculatoare.push_back(std::move(p));
    }
    for (auto &p : calculatoare)
        p->write("go\n");
    QStringList raspunsuri;
    for (auto &p : calculatoare) {
        // The answer may already be buffered while the other process was being waited for. Without
        // canReadLine() first, waitForReadyRead() would wait for further output and could time
        // out.
        QVERIFY2(p->canReadLine() || p->waitForReadyRead(40000), qPrintable(fixtures::despreCopil(*p)));
        raspunsuri << QString::fromUtf8(p->readLine().trimmed());
        QVERIFY2(fixtures::aIncheiatBine(*p, 20000), qPrintable(fixtures::despreCopil(*p)));
    }
    // Either computer may win, so the answers are sorted before they are compared.
    raspunsuri.sort();
    QCOMPARE(raspunsuri, (QStringList{QStringLiteral("eroare"), QStringLiteral("salvat")}));
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'C1'")), 1);
    // A loser that left its plan behind would give 120 rows and a sum of 24000 instead of 60 and
    // 12000.
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'C1'")), 60);
    QCOMPARE(legatura().Execute(QStringLiteral("SELECT SUM(ValoareA) FROM mf_amortizari WHERE Cod = 'C1'"))
                 ->Fields(0).Value().toDouble(),
             12000.0);
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod = 'C1'"));
}

// The demo as a new user finds it: the fixed-asset list, an asset with its plan and closed
// month, a change, and a new asset of the demo's group, location and accounts.
void TestMF::demonstratia()
{
    fixtures::ServerGol dir;   // a folder, or a PostgreSQL database
    const int an = 2009;
    server::createDemo(dir.nume(), an);
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_%2").arg(dir.nume()).arg(an));
    // In manual mode the results of asynchronous queries arrive when the test calls
    // deliverCompletions(), which fixes the moment at which the list fills.
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
    // Runs on a failed check as well, since those return early. Loaded forms are closed first
    // because they work on the demo connection, and the fixture's connection is then restored for
    // later tests. Being declared after dir, the guard runs before the demo's storage is removed.
    const auto inapoi = qScopeGuard([this] {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            f->Unload();
        clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
        legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    });

    deschideRand(1);
    MF &c = card();
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF001"));
    QCOMPARE(c.lblLuna->Caption(), QStringLiteral("Mai"));
    QCOMPARE(c.GridA->RecordCount(), 60L);
    QCOMPARE(c.GridR->RecordCount(), 1L);
    QCOMPARE(c.GridT->RecordCount(), 1L);
    // Plan from April of the year before, 200 a month: June to the end of the plan are open.
    QCOMPARE(c.lblX->Valoare(), 200.0 * (60 - 14));
    c.cmdAction_Click(3);
    QCOMPARE(c.txtCodProdus->Text(), QStringLiteral("MF002"));
    QCOMPARE((*c.cmb)(1)->Text(), QStringLiteral("Degresiva fara uzura"));
    c.cmdAction_Click(1);
    (*c.txt)(3)->setText(QStringLiteral("Utilaje Noi SA"));
    c.cmdAccepta_Click();
    QCOMPARE(c.ModFisa, Mod::Vizualizare);

    c.cmdAction_Click(0);
    QCOMPARE(c.ModFisa, Mod::Nou);
    umpleValid(c, QStringLiteral("MF010"));
    // The index is the number of the txt box, so the first four places are unused and the loop
    // starts at 4. The values replace the fixture's codes with ones from the demo and are then
    // marked as picked.
    const char *valori[] = {nullptr, nullptr, nullptr, nullptr, "2.1.24", "2131", "2813", "6811", "105", "ATELIER"};
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i]));
        (*c.txt)(i)->setDataChanged(false);
    }
    mesaj().script(CutieMesaj::Nu, QStringLiteral("alte inregistrari"));
    c.cmdAccepta_Click();
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF010'")), 60);
    // The supplier changed on MF002 must be stored once, unaffected by the new asset saved after
    // it.
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Furnizor = 'Utilaje Noi SA'")), 1);
    auto &lista = platform::forms::instance<aaGrid>();
    QVERIFY(lista.isLoaded());

    // Deleting from the list: the asset goes with its plan; one with a closed month stays.
    lista.cmdFiltreaza_Click();
    // The filter's query is asynchronous, so the grid has no result to search until the completion
    // is delivered.
    legatura().deliverCompletions();
    // Grid rows count from 1. Breaking out leaves the wanted row current, which is the row the
    // delete button acts on; the check after the loop is needed because a failed search would end
    // on the last row.
    for (int rand = 1; rand <= lista.Grid->RowCount(); ++rand) {
        lista.Grid->setRow(rand);
        if (lista.Grid->Value(1).toString() == QLatin1String("MF003"))
            break;
    }
    QCOMPARE(lista.Grid->Value(1).toString(), QStringLiteral("MF003"));
    mesaj().script(CutieMesaj::Da, QStringLiteral("Stergerea"));
    lista.cmdAction_Click(2);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_Coduri WHERE Cod = 'MF003'")), 0);
    QCOMPARE(numar(QStringLiteral("SELECT COUNT(*) FROM mf_amortizari WHERE Cod = 'MF003'")), 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The same executable plays both parts: started with --calculator, a folder and a code, it
    // acts as the other computer; otherwise it runs the tests. The QApplication comes first
    // because both parts create widgets.
    if (argc == 4 && QByteArray(argv[1]) == "--calculator")
        return fixtures::caCopil([&] { return alDoileaCalculator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])); });
    TestMF test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mf.moc"
