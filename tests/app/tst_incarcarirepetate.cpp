// Every screen of the program opened three times on the demo company (opened, let go, opened
// again), as the menu and the lists open them: a control array keeps the handlers joined to it
// for its elements to come, so a screen that joins them again at each load without making its
// arrays anew runs each handler once more per load (a second print for one press of a button,
// Enter moving two fields). No array of any screen then loaded holds more, or fewer, handlers
// at one opening than at the one before.
#include "app/ecraneprogram.h"
#include "tests/app/ecranetestsupport.h"
#include "menu/actiuni.h"
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/db/legatura.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/os/screen.h"
#include "server/demo.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "tests/shell/clienttestsupport.h"

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using platform::forms::ControlArrayBase;
using platform::forms::Forma;

namespace {

constexpr int An = 2009;

// The handlers of every array of every loaded screen, by screen and array.
QMap<QString, int> manere()
{
    QMap<QString, int> m;
    for (Forma *f : Forma::loadedForms())
        for (ControlArrayBase *a : f->findChildren<ControlArrayBase *>())
            m[QStringLiteral("%1.%2").arg(f->Name(), a->Name())] += a->handlerCount();
    return m;
}

QStringList diferente(const QMap<QString, int> &inainte, const QMap<QString, int> &acum, int deschidere)
{
    QStringList probleme;
    for (auto it = acum.cbegin(); it != acum.cend(); ++it)
        if (inainte.contains(it.key()) && inainte.value(it.key()) != it.value())
            probleme << QStringLiteral("%1: %2 handlers at opening %3, %4 at opening %5")
                            .arg(it.key())
                            .arg(inainte.value(it.key()))
                            .arg(deschidere - 1)
                            .arg(it.value())
                            .arg(deschidere);
    return probleme;
}

}  // namespace

class TestIncarcariRepetate : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;

    static Forma *inFata() { return aMdiAlba::instance().ActiveForm(); }

    // Opens the screen three times with `deschide` (everything let go before each) and
    // compares its arrays' handlers from one opening to the next.
    static void deTreiOri(const std::function<bool()> &deschide)
    {
        QMap<QString, int> inainte;
        QStringList probleme;
        for (int deschidere = 1; deschidere <= 3; ++deschidere) {
            ecranetest::descarcaTot();
            if (!deschide())
                return;
            const QMap<QString, int> acum = manere();
            if (deschidere > 1)
                probleme << diferente(inainte, acum, deschidere);
            inainte = acum;
        }
        ecranetest::descarcaTot();
        for (const QString &p : probleme)
            qWarning("%s", qPrintable(p));
        QVERIFY2(probleme.isEmpty(), qPrintable(QStringLiteral("%1 arrays, listed above").arg(probleme.size())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        mesaj_ = ecranetest::pornesteDemo(dir_.path(), An);
    }

    void cleanupTestCase()
    {
        ecranetest::opresteDemo(mesaj_);
    }

    // Every menu option that opens a screen; for a list, also the editor or card its first
    // command ("Adauga") opens.
    void fromTheMenu_data()
    {
        ecranetest::randuriOptiuniEcran();
    }

    void fromTheMenu()
    {
        QFETCH(QString, cod);
        QFETCH(bool, adauga);
        deTreiOri([&] {
            shell::ArataMeniul(QStringLiteral("FIFO"));
            platform::forms::instance<frmBackground>().ExecutaOptiunea(cod);
            aMdiAlba::instance().Legatura().deliverCompletions();
            Forma *f = inFata();
            if (!f || f->Name() == QLatin1String("frmBackground"))
                return false;
            if (adauga) {
                auto *comanda = f->control<platform::controls::CommandButton>(QStringLiteral("cmdAction"), 0);
                if (!comanda)
                    return false;
                comanda->click();
                aMdiAlba::instance().Legatura().deliverCompletions();
            }
            return true;
        });
    }

    // The screens opened from inside others (the receipt note, the stock take, the price list,
    // the accounting note), opened here by name.
    void openedByOthers_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<int>("clasa");
        QTest::newRow("NIR") << "NIR" << 5;
        QTest::newRow("OSInventar") << "OSInventar" << 4;
        QTest::newRow("OsLp") << "OsLp" << 0;
        QTest::newRow("zNoteConta") << "zNoteConta" << 0;
    }

    void openedByOthers()
    {
        QFETCH(QString, nume);
        QFETCH(int, clasa);
        deTreiOri([&] {
            ModulSubrutine::Context().EcCurent = quint8(clasa);
            if (!shell::DeschideEcran(nume))
                return false;
            aMdiAlba::instance().Legatura().deliverCompletions();
            return shell::ecran(nume) && shell::ecran(nume)->isLoaded();
        });
    }
};

QTEST_MAIN(TestIncarcariRepetate)
#include "tst_incarcarirepetate.moc"
