// The boxes of the agent, client and product cards: their checks on every path, readable, in their
// captioned frames, showing the focus, the lookups' column titles, and the buttons' keys.
#include "fisetestsupport.h"

// Qt Test finds the private slots by name and runs a function once for each row of its _data()
// partner. The fixture is inherited privately, so its helpers, such as legatura(), mesaj() and
// focus(), are called here without a prefix.
class TestFiseCasete : public QObject, private FixturaFise {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    // Runs after each data row as well as after each plain test, even when a failed check has made
    // the test body return early.
    void cleanup() { dupaCaz(); }

    void boxChecksOnEveryPath_data();
    void boxChecksOnEveryPath();
    void leftBoxesStayReadable();
    void fieldsStandInTheirCaptionedFrames_data();
    void fieldsStandInTheirCaptionedFrames();
    void everyBoxShowsItHasTheFocus();
    void lookupsTitleTheirColumnsAsTheTablesDo_data();
    void lookupsTitleTheirColumnsAsTheTablesDo();
    void buttonKeys();
};

// A box's check runs on the accept path too, whatever moved the focus: the value is refused with
// the card's message for that box and nothing is written; the bounds themselves are accepted.
void TestFiseCasete::boxChecksOnEveryPath_data()
{
    // Each row streams its values in this order and with these types. Whole amounts are therefore
    // written 150.0, since an int would not match the double column.
    QTest::addColumn<QString>("fisa");
    QTest::addColumn<int>("caseta");
    QTest::addColumn<double>("valoare");
    QTest::addColumn<bool>("cuTaste");
    QTest::addColumn<QString>("refuz");   // "" : saved
    const QString comision = QStringLiteral("Comisionul trebuie sa fie <=100%");
    const QString discount = QStringLiteral("Discount-ul nu poate fi > 99.99% !");
    // The three commission boxes share one message, so a negative value is expected to be refused
    // with the "<=100%" text too.
    QTest::newRow("agent 150 mouse") << "agent" << 0 << 150.0 << false << comision;
    QTest::newRow("agent 150 keys") << "agent" << 0 << 150.0 << true << comision;
    QTest::newRow("agent -50 mouse") << "agent" << 2 << -50.0 << false << comision;
    QTest::newRow("agent -50 keys") << "agent" << 1 << -50.0 << true << comision;
    QTest::newRow("agent 100") << "agent" << 0 << 100.0 << false << "";
    QTest::newRow("agent 0 keys") << "agent" << 2 << 0.0 << true << "";
    QTest::newRow("client 150 mouse") << "client" << 0 << 150.0 << false << discount;
    QTest::newRow("client 150 keys") << "client" << 0 << 150.0 << true << discount;
    // A negative discount is likewise refused with the text about the upper limit, while the
    // credit and the payment term each have a message of their own.
    QTest::newRow("client -20 mouse") << "client" << 0 << -20.0 << false << discount;
    QTest::newRow("client -50 keys") << "client" << 0 << -50.0 << true << discount;
    QTest::newRow("client credit -1000") << "client" << 1 << -1000.0 << false
                                         << "Creditul maxim nu poate fi negativ !";
    QTest::newRow("client term -1 keys") << "client" << 2 << -1.0 << true << "Termenul de plata nu poate fi negativ !";
    QTest::newRow("client 99.99") << "client" << 0 << 99.99 << false << "";
    QTest::newRow("client 99.99 keys") << "client" << 0 << 99.99 << true << "";
}

void TestFiseCasete::boxChecksOnEveryPath()
{
    QFETCH(QString, fisa);
    QFETCH(int, caseta);
    QFETCH(double, valoare);
    QFETCH(bool, cuTaste);
    QFETCH(QString, refuz);
    const bool agent = fisa == QLatin1String("agent");
    const QString numara = QStringLiteral("SELECT COUNT(*) FROM ") + (agent ? QStringLiteral("Agenti") : QStringLiteral("Magazine"));
    // Only the difference from this count is checked later, so the rows already in the table do
    // not matter.
    const int inainte = legatura().Execute(numara)->Fields(0).Value().toInt();

    platform::controls::CasetaSuma *camp = nullptr;
    masterdata::FisaMasterData *card = nullptr;
    QWidget *altCamp = nullptr;
    if (agent) {
        auto &a = platform::forms::instance<Agenti>();
        a.Load();
        a.AdaugaProdus();
        (*a.txt)(0)->setText(QStringLiteral("Agent Verificat"));
        camp = (*a.txtX)(caseta);
        altCamp = (*a.txt)(0);
        card = &a;
    } else {
        auto &t = platform::forms::instance<Terti>();
        t.TipForma = 0;
        t.Load();
        t.AdaugaProdus();
        // This code is also the key of the DELETE at the end, just as the agent's name is on the
        // other branch. Change both places together, or the saved row stays in the table.
        t.txtCodProdus->setText(QStringLiteral("C777"));
        (*t.txt)(0)->setText(QStringLiteral("Client Verificat"));
        (*t.txt)(2)->setText(QStringLiteral("RO77"));
        pick(QStringLiteral("Tipuri de clienti"), {QStringLiteral("1"), QStringLiteral("EN")});
        pick(QStringLiteral("Categorii de clienti"), {QStringLiteral("1"), QStringLiteral("CAT1")});
        pick(QStringLiteral("Agenti Terti"), {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("Ana")});
        // The three picks must have left their boxes confirmed, with the changed flag down, before
        // the amounts are tried. Otherwise a later refusal could come from a lookup and not from
        // the box under test.
        QVERIFY(!(*t.txt)(14)->DataChanged() && !(*t.txt)(15)->DataChanged() && !(*t.txt)(19)->DataChanged());
        // The page is switched before any focus is moved, because Qt gives the keyboard focus only
        // to visible widgets.
        t.ArataPagina(2);
        camp = (*t.txtX)(caseta);
        altCamp = (*t.txt)(16);
        card = &t;
    }
    // Drops whatever was shown while the card was being filled, so the count after Return covers
    // this box alone.
    mesaj().clear();
    if (cuTaste) {
        QVERIFY(platform::forms::focusOn(camp));
        camp->setValoare(valoare);
        platform::forms::sendKey(camp, vbKey::Return);
        // Return must give exactly one message for a refused value and none for an accepted one.
        // The focus follows the same split: 150 keeps it in the box, 100 lets it move on.
        QCOMPARE(mesaj().calls().size(), refuz.isEmpty() ? 0 : 1);
        QCOMPARE(focus() == camp, !refuz.isEmpty());
    } else {
        // Typed, then the mouse goes elsewhere and on "Accepta": the box is never left by key.
        camp->setValoare(valoare);
        platform::forms::focusOn(altCamp);
    }
    // The answer is set before the click because the click runs to its end before the next line.
    // The card's question is recognised by a piece of its text, which differs between agents and
    // the other partners.
    mesaj().script(CutieMesaj::Nu, agent ? QStringLiteral("alti agenti") : QStringLiteral("alte inregistrari"));
    card->cmdAccepta_Click();
    const int dupa = legatura().Execute(numara)->Fields(0).Value().toInt();
    if (!refuz.isEmpty()) {
        // The last message is compared, not the number of messages: on the key rows the same
        // refusal was already shown once at Return.
        QCOMPARE(mesaj().last().text, refuz);
        // On the mouse rows the focus had been sent to another box, so this shows that the card
        // brings the user back to the refused one. The cast gives both sides the same type, which
        // QCOMPARE needs.
        QCOMPARE(focus(), static_cast<QWidget *>(camp));
        QCOMPARE(dupa, inainte);   // nothing written
        return;
    }
    QCOMPARE(dupa, inainte + 1);
    // Removes the saved row, so the next rows and tests find the table as it was.
    if (agent)
        legatura().Execute(QStringLiteral("DELETE FROM Agenti WHERE [Denumire Agent] = 'Agent Verificat'"));
    else
        legatura().Execute(QStringLiteral("DELETE FROM Magazine WHERE Magazin = 'C777'"));
}

// The three cards (agent, client, product), the partner card showing clients.
static QList<masterdata::FisaMasterData *> treiFise()
{
    // The order is part of the contract: the frame test picks a card by its position, 0 agent, 1
    // client, 2 product. Nothing is loaded here; callers load and unload each card, and TipForma
    // is already set by then.
    auto &terti = platform::forms::instance<Terti>();
    terti.TipForma = 0;
    return {&platform::forms::instance<Agenti>(), &terti, &platform::forms::instance<StocuriDetaliu>()};
}

// Every text box of every card keeps its text readable: its text colour differs from its
// background while it has the focus and after the user left it.
void TestFiseCasete::leftBoxesStayReadable()
{
    for (masterdata::FisaMasterData *card : treiFise()) {
        card->Load();
        card->AdaugaProdusFrame();
        const auto casete = card->host()->findChildren<platform::controls::TextBox *>();
        // Guards against an empty or nearly empty search, with which the loop below would pass
        // without checking much.
        QVERIFY(casete.size() >= 8);
        for (platform::controls::TextBox *t : casete) {
            const QString nume = card->Name() + QLatin1Char('.') + t->Name();
            // The focus signals are emitted directly, so boxes on pages that are not showing are
            // checked too and no window has to be active.
            Q_EMIT t->GotFocus();
            QVERIFY2(t->ForeColor() != t->BackColor(), qPrintable(nume));
            Q_EMIT t->LostFocus();
            QVERIFY2(t->ForeColor() != t->BackColor(), qPrintable(nume));
        }
        // Amount boxes are compared through their Qt palette, and only as they stand, without the
        // focus signals.
        for (auto *c : card->host()->findChildren<platform::controls::CasetaSuma *>())
            QVERIFY2(c->palette().color(QPalette::Text) != c->palette().color(QPalette::Base), qPrintable(card->Name()));
        card->Unload();
    }
}

// A card groups its fields in frames with captions: each field stands whole inside the frame
// named for it, and the caption shows whole on the frame's border.
void TestFiseCasete::fieldsStandInTheirCaptionedFrames_data()
{
    QTest::addColumn<int>("card");   // 0 agent, 1 client, 2 product
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QStringList>("campuri");   // "txt 3": a text box; "txtX 0": an amount box
    // The caption is matched whole, so the agent's longer title and the partner's "Posibilitati de
    // Contactare" are not interchangeable.
    QTest::newRow("agent contact") << 0 << "Posibilitati de Contactare - Localizare"
                                   << QStringList{"txt 1", "txt 2", "txt 3", "txt 4", "txt 5", "txt 6"};
    QTest::newRow("agent commissions") << 0 << "Comisioane" << QStringList{"txtX 0", "txtX 1", "txtX 2"};
    QTest::newRow("partner authorisations") << 1 << "Autorizatii" << QStringList{"txt 3", "txt 4", "txt 5"};
    QTest::newRow("partner contact") << 1 << "Posibilitati de Contactare"
                                     << QStringList{"txt 6", "txt 7", "txt 8", "txt 9", "txt 10", "txt 11"};
    QTest::newRow("partner addresses") << 1 << "Adrese" << QStringList{"txt 12", "txt 13"};
    QTest::newRow("partner groupings") << 1 << "Grupari Terti" << QStringList{"txt 14", "txt 15"};
    QTest::newRow("partner bank") << 1 << "Banca" << QStringList{"txt 16", "txt 17"};
    QTest::newRow("partner finance") << 1 << "Detalii Financiare"
                                     << QStringList{"txtX 0", "txtX 1", "txtX 2", "txt 18", "txt 21"};
    QTest::newRow("partner agent") << 1 << "Agent" << QStringList{"txt 19"};
    QTest::newRow("product bar codes") << 2 << "Cod Bare" << QStringList{"txt 1", "txt 2", "txt 3"};
}

void TestFiseCasete::fieldsStandInTheirCaptionedFrames()
{
    QFETCH(int, card);
    QFETCH(QString, titlu);
    QFETCH(QStringList, campuri);
    masterdata::FisaMasterData *fisa = treiFise().at(card);
    fisa->Load();
    fisa->AdaugaProdusFrame();
    // The card is shown before anything is measured, as Qt may leave the sizes of widgets that
    // were never shown unsettled.
    fisa->Show();
    platform::controls::Frame *cadru = nullptr;
    for (auto *f : fisa->host()->findChildren<platform::controls::Frame *>())
        if (f->Caption() == titlu)
            cadru = f;
    QVERIFY2(cadru, qPrintable(titlu));
    // The caption needs its own width in the frame's font plus 16 pixels: a text 200 pixels wide
    // asks for a frame of at least 216.
    QVERIFY(QFontMetrics(cadru->font()).horizontalAdvance(titlu) + 16 <= cadru->width());
    for (const QString &c : campuri) {
        // "txt 3" splits into the object name "txt" and the index 3. Boxes of one array share the
        // name, so the index has to tell them apart.
        const QStringList parti = c.split(QLatin1Char(' '));
        QWidget *camp = nullptr;
        for (auto *w : fisa->host()->findChildren<QWidget *>(parti[0])) {
            // A widget that is not a Control gives null here and is passed over.
            auto *control = dynamic_cast<platform::forms::Control *>(w);
            if (control && control->Index() == parti[1].toInt())
                camp = w;
        }
        QVERIFY2(camp, qPrintable(c));
        // Must come before the mapping below, since mapTo() requires the frame to be a parent of
        // the field.
        QVERIFY2(cadru->isAncestorOf(camp), qPrintable(c));
        const QRect loc(camp->mapTo(cadru, QPoint(0, 0)), camp->size());
        // The whole rectangle has to fit, not just its corner: in a frame 300 wide, a field 60
        // wide starting at 250 fails.
        QVERIFY2(cadru->rect().contains(loc), qPrintable(c));
    }
    fisa->Unload();
}

// A text box a card's field flow reaches, the code box among them, turns dark grey with its whole
// text selected while it has the focus, and black again when it is left.
void TestFiseCasete::everyBoxShowsItHasTheFocus()
{
    for (masterdata::FisaMasterData *card : treiFise()) {
        card->Load();
        card->AdaugaProdusFrame();
        for (auto *t : card->host()->findChildren<platform::controls::TextBox *>()) {
            // Enabled is judged only up to the card's host, so a disabled frame in between rules a
            // box out but the state of the host itself does not.
            if (!t->isEnabledTo(card->host()) || t->Locked())
                continue;
            const QString nume = card->Name() + QLatin1Char('.') + t->Name();
            // A known text of three characters makes the selection measurable: all of it selected
            // means a length of 3, whereas an empty box could prove nothing.
            t->setText(QStringLiteral("ABC"));
            Q_EMIT t->GotFocus();
            QVERIFY2(t->BackColor() == 0x404040, qPrintable(nume));
            QVERIFY2(t->SelLength() == 3, qPrintable(nume));
            Q_EMIT t->LostFocus();
            QVERIFY2(t->BackColor() == 0x000000, qPrintable(nume));
        }
        card->Unload();
    }
}

// The popup of a card's lookup titles its columns as the table names them, on either engine.
void TestFiseCasete::lookupsTitleTheirColumnsAsTheTablesDo_data()
{
    QTest::addColumn<int>("card");   // 0 client, 1 supplier, 2 product
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("coloane");
    QTest::newRow("client type") << 0 << 14 << QStringList{"Tip Client", "Descriere"};
    QTest::newRow("client category") << 0 << 15 << QStringList{"Categorie Client", "Cont"};
    QTest::newRow("supplier type") << 1 << 14 << QStringList{"Tip Furnizor", "Descriere"};
    QTest::newRow("supplier category") << 1 << 15 << QStringList{"Categorie Furnizor", "Cont"};
    QTest::newRow("customs code") << 2 << 8 << QStringList{"Cod Vamal", "Descriere"};
    QTest::newRow("product group") << 2 << 9 << QStringList{"Grupa Produs", "Discount"};
    QTest::newRow("product subgroup") << 2 << 10 << QStringList{"Subgrupa Produs", "Grupa Produs"};
    QTest::newRow("sales unit") << 2 << 12 << QStringList{"Unitate De Vanzare"};
    QTest::newRow("price list") << 0 << 18 << QStringList{"Lista", "Denumire"};
}

void TestFiseCasete::lookupsTitleTheirColumnsAsTheTablesDo()
{
    QFETCH(int, card);
    QFETCH(int, index);
    QFETCH(QStringList, coloane);
    masterdata::FisaMasterData *fisa = nullptr;
    platform::controls::TextBox *caseta = nullptr;
    if (card < 2) {
        auto &t = platform::forms::instance<Terti>();
        // For the first two kinds the card column is passed straight on as TipForma, and it has to
        // be set before Load().
        t.TipForma = card;
        t.Load();
        t.AdaugaProdus();
        fisa = &t;
        caseta = (*t.txt)(index);
        caseta->setDataChanged(true);   // the price list starts confirmed on "LP - Normal"
    } else {
        auto &p = platform::forms::instance<StocuriDetaliu>();
        p.Load();
        p.AdaugaProdus();
        // The text goes in first and the flag is cleared after it, so the group ends up confirmed
        // whatever setText() does to the flag.
        if (index == 10) {   // a subgroup is looked up within a picked group
            (*p.txt)(9)->setText(QStringLiteral("G1"));
            (*p.txt)(9)->setDataChanged(false);
        }
        fisa = &p;
        caseta = (*p.txt)(index);
    }
    // The count of search windows is compared as a difference, so windows created by earlier rows
    // do not disturb it. Return must create exactly one.
    const int inainte = FakeFereastraCautare::created();
    platform::forms::focusOn(caseta);
    platform::forms::sendKey(caseta, vbKey::Return);
    QCOMPARE(FakeFereastraCautare::created(), inainte + 1);
    const auto deschidere = FakeFereastraCautare::last()->openings().last();
    // The search window is a fake that records what it was opened with. The test runs the recorded
    // query and its values itself and reads the column names from the result, so names, number and
    // order must all match, while the rows found play no part.
    auto rs = legatura().Execute(deschidere.sql, deschidere.valori);
    QStringList titluri;
    for (int i = 0; i < rs->Fields().Count(); ++i)
        titluri << rs->Fields(i).Name();
    QCOMPARE(titluri, coloane);
    fisa->Unload();
}

// The card's buttons answer their underlined letters: Alt+A, M, N, U, C and I.
void TestFiseCasete::buttonKeys()
{
    auto &card = platform::forms::instance<Agenti>();
    card.Load();
    const QList<QPair<platform::controls::CommandButton *, Qt::Key>> butoane{
        {(*card.cmdAction)(0), Qt::Key_A}, {(*card.cmdAction)(1), Qt::Key_M}, {(*card.cmdAction)(2), Qt::Key_N},
        {(*card.cmdAction)(3), Qt::Key_U}, {card.cmdAccepta, Qt::Key_C},      {card.cmdRenunta, Qt::Key_I}};
    // The key is read from the caption: an ampersand before M yields Alt+M, and a caption without
    // one yields an empty sequence, which fails. The buttons are not pressed.
    for (const auto &[buton, tasta] : butoane)
        QCOMPARE(QKeySequence::mnemonic(buton->Caption()), QKeySequence(Qt::ALT | tasta));
    card.Unload();
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not in a header.
PLATFORM_APPLICATION_TEST_MAIN(TestFiseCasete)
#include "tst_fise_casete.moc"
