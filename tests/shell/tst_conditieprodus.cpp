// The product lookup's condition, as every screen with a product lookup takes it apart.
#include "shell/conditieprodus.h"

#include <QTest>

using shell::ColoaneCautare;

class TstConditieProdus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditia_data()
    {
        QTest::addColumn<QString>("filtru");
        QTest::addColumn<int>("coloane");
        QTest::addColumn<bool>("acceptata");
        QTest::addColumn<QString>("coloana");
        QTest::addColumn<QString>("model");
        const int produse = int(ColoaneCautare::Produse);
        const int operatii = int(ColoaneCautare::ProduseSiOperatii);
        for (int c : {produse, operatii}) {
            const char *ecran = c == produse ? "products" : "sheet lines";
            QTest::addRow("%s: code", ecran) << "[Cod Produs] LIKE 'A1%'" << c << true << "[Cod Produs]" << "A1%";
            QTest::addRow("%s: name", ecran) << "[Denumire Produs] LIKE 'mas%a%'" << c << true << "[Denumire Produs]"
                                             << "mas%a%";
            QTest::addRow("%s: name in other case", ecran)
                << "[denumire produs] like 'x%'" << c << true << "[Denumire Produs]" << "x%";
            QTest::addRow("%s: pasted statement", ecran)
                << "[Cod Produs] LIKE 'a' OR 1=1 --'" << c << false << "" << "";
            QTest::addRow("%s: other column", ecran) << "Parola LIKE 'a%'" << c << false << "" << "";
        }
        // The operations' short columns: the sheet's lines look operations up by them; a product
        // table has no such column, so a product screen opens no list (never the other column).
        QTest::addRow("sheet lines: operation code") << "[Cod] LIKE 'OP%'" << operatii << true << "[Cod Produs]" << "OP%";
        QTest::addRow("sheet lines: operation name")
            << "[Denumire] LIKE 'Taiere%'" << operatii << true << "[Denumire Produs]" << "Taiere%";
        QTest::addRow("products: operation code") << "[Cod] LIKE 'OP%'" << produse << false << "" << "";
        QTest::addRow("products: operation name") << "[Denumire] LIKE 'Taiere%'" << produse << false << "" << "";
    }

    void conditia()
    {
        QFETCH(QString, filtru);
        QFETCH(int, coloane);
        QFETCH(bool, acceptata);
        QFETCH(QString, coloana);
        QFETCH(QString, model);
        if (ColoaneCautare(coloane) == ColoaneCautare::Produse) {
            // The product screens' form: the column's name and the pattern.
            QString col, mod;
            QCOMPARE(shell::ConditieProdus(filtru, col, mod), acceptata);
            if (acceptata) {
                QCOMPARE(col, coloana);
                QCOMPARE(mod, model);
            }
        }
        const auto c = shell::ConditieProdus(filtru, ColoaneCautare(coloane));
        QCOMPARE(c.has_value(), acceptata);
        if (!c)
            return;
        QCOMPARE(c->coloana(), coloana);
        QCOMPARE(c->model, model);
    }
};

QTEST_GUILESS_MAIN(TstConditieProdus)
#include "tst_conditieprodus.moc"
