// The option tree as data: its size, the rule that a code is its parent's code followed by its
// position, the column of every parent, the level sizes the arrow keys wrap on, the caption of
// the stock calculation option, and the dispatcher's table of codes.
#include "menu/actiuni.h"
#include "menu/optiuni.h"

#include <QSet>
#include <QTest>

class TstOptiuni : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 199 options, 162 leaves, 37 submenus; with the six sections, 43 parents, each with a
    // column, and no parent without options.
    void treeShape() {
        const auto &optiuni = menu::toateOptiunile();
        QCOMPARE(optiuni.size(), 199);
        int frunze = 0;
        QSet<QString> coduri;
        QSet<QString> parinti{"7", "1", "2", "3", "4", "5"};
        for (const auto &o : optiuni) {
            QVERIFY2(!coduri.contains(o.cod), qPrintable(o.cod));
            coduri.insert(o.cod);
            if (o.areSubMeniu)
                parinti.insert(o.cod);
            else
                ++frunze;
        }
        QCOMPARE(frunze, 162);
        QCOMPARE(parinti.size(), 43);
        QCOMPARE(menu::toateColoanele().size(), 43);
        for (const QString &p : parinti) {
            QVERIFY2(menu::coloana(p), qPrintable(p));
            QVERIFY2(!menu::optiuniNivel(p).isEmpty(), qPrintable(p));
        }
        // The k-th option of a parent is the parent's code followed by k, and no level has
        // more than nine options.
        for (const auto &c : menu::toateColoanele()) {
            const auto nivel = menu::optiuniNivel(c.parinte);
            QVERIFY(nivel.size() <= 9);
            for (int k = 0; k < nivel.size(); ++k)
                QCOMPARE(nivel[k].cod, c.parinte + QString::number(k + 1));
        }
        QVERIFY(!menu::coloana("111"));
        QVERIFY(!menu::coloana("6"));
    }

    void numarOptiuniNivel_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("numar");
        QTest::newRow("2315") << "2315" << 5;
        QTest::newRow("2415") << "2415" << 5;
        QTest::newRow("4328") << "4328" << 8;
        QTest::newRow("29") << "29" << 9;
        QTest::newRow("213") << "213" << 9;
        QTest::newRow("731") << "731" << 2;
        QTest::newRow("732") << "732" << 2;
        QTest::newRow("52") << "52" << 2;
        QTest::newRow("1337") << "1337" << 7;
        QTest::newRow("no such parent") << "6" << 0;
        QTest::newRow("leaf has no level below") << "1111" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void numarOptiuniNivel() {
        QFETCH(QString, cod);
        QFETCH(int, numar);
        QCOMPARE(menu::NumarOptiuniNivel(cod), numar);
    }

    // Compared exactly: only the three upper-case methods name the option.
    void captionOf3311_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("text");
        QTest::newRow("FIFO") << "FIFO" << "Calcul FIFO";
        QTest::newRow("LIFO") << "LIFO" << "Calcul LIFO";
        QTest::newRow("CUMP") << "CUMP" << "Calcul C.M.P";
        QTest::newRow("fifo") << "fifo" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank after") << "CUMP " << "";
    }
    void captionOf3311() {
        QFETCH(QString, tip);
        QFETCH(QString, text);
        QCOMPARE(menu::textCalculStocuri(tip), text);
    }

    // 167 codes: every leaf of the tree but none of the captionless extras is missing; the
    // five codes with no option are known; section letters as the rights check wants them.
    void dispatcherCodes() {
        const QStringList coduri = menu::coduriCunoscute();
        QCOMPARE(coduri.size(), 167);
        const QSet<QString> cunoscute(coduri.cbegin(), coduri.cend());
        QSet<QString> frunze;
        for (const auto &o : menu::toateOptiunile()) {
            if (!o.areSubMeniu)
                frunze.insert(o.cod);
        }
        QCOMPARE(cunoscute - frunze, (QSet<QString>{"146", "2316", "2416", "3323", "3324"}));
        QCOMPARE(frunze - cunoscute, QSet<QString>{});
        int ecrane = 0;
        for (const QString &c : coduri)
            ecrane += menu::ecranOptiune(c).has_value();
        QCOMPARE(ecrane, 50);
        QCOMPARE(menu::literaDrept("2411"), QStringLiteral("V"));
        QCOMPARE(menu::literaDrept("1431"), QStringLiteral("B"));
        QCOMPARE(menu::literaDrept("3311"), QStringLiteral("B"));
        QCOMPARE(menu::literaDrept("421"), QStringLiteral("B"));
        QCOMPARE(menu::literaDrept("71"), QStringLiteral("B"));
        QCOMPARE(menu::literaDrept("51"), QString());
        QVERIFY(!menu::felOptiune("99"));
        QVERIFY(!menu::felOptiune("6"));
        QVERIFY(!menu::felOptiune(""));
        QVERIFY(!menu::felOptiune("13"));   // a submenu is never run
    }

    // The mode numbers of the treasury corrections run opposite to the option order; two
    // captions "Facturi Diverse" open the journal browser in two modes.
    void screenTable_data() {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("ecran");
        QTest::addColumn<int>("valoare");
        QTest::newRow("161") << "161" << "Pic" << 6;
        QTest::newRow("162") << "162" << "Pic" << 5;
        QTest::newRow("721") << "721" << "zInregistrari" << 1;
        QTest::newRow("731") << "731" << "zInregistrari" << 2;
        QTest::newRow("131") << "131" << "aDocGrid" << 160;
        QTest::newRow("141") << "141" << "aDocGrid" << 161;
        QTest::newRow("45") << "45" << "Buget" << 0;
        QTest::newRow("762") << "762" << "sal_Grid" << 0;
    }
    void screenTable() {
        QFETCH(QString, cod);
        QFETCH(QString, ecran);
        QFETCH(int, valoare);
        const auto e = menu::ecranOptiune(cod);
        QVERIFY(e);
        QCOMPARE(e->ecran, ecran);
        QCOMPARE(e->valoare, valoare);
    }
};

QTEST_GUILESS_MAIN(TstOptiuni)
#include "tst_optiuni.moc"
