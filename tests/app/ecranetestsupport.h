#pragma once
// What the tests of the whole program share: every screen let go between cases, as the user
// leaves them, the lookup first.
#include "app/ecraneprogram.h"
#include "menu/actiuni.h"
#include "menu/frmbackground.h"
#include "platform/controls/commandbutton.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/components/fereastracautare.h"
#include "platform/forms/forma.h"
#include "platform/os/screen.h"
#include "server/demo.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "tests/shell/clienttestsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>
#include <algorithm>

namespace ecranetest {

// Unloads every screen but `pastrat` (nullptr: none), the main window usable again, the
// document context empty.
inline void descarcaTot(const platform::forms::Forma *pastrat = nullptr)
{
    aMdiAlba &principala = aMdiAlba::instance();
    if (principala.GridFiltru)
        principala.GridFiltru->Inchide();
    principala.GridFiltru.reset();
    // An editor brings its list back once it is gone, which goes too.
    for (int runda = 0; runda < 3; ++runda) {
        for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
            if (f != pastrat && !f->Unload())
                f->completeUnload();
        QCoreApplication::processEvents();
    }
    principala.setEnabled(true);
    ModulSubrutine::Context() = ContextDocument{};
}

// The whole program on the demo data of `an` in `dir`, logged in, its main window shown on a
// screen of `ecran` pixels (1280 x 1024 unless told) less a task bar; the returned message box
// answers "Nu" unless told otherwise.
inline platform::components::FakeCutieMesaj *pornesteDemo(const QString &dir, int an,
                                                          QSize ecran = QSize(1280, 1024))
{
    // The offscreen platform's notes on every window raised would bury the faults.
    static const QtMessageHandler urmatorul = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType tip, const QMessageLogContext &context, const QString &text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            urmatorul(tip, context, text);
    });
    const server::DemoCreat demo = server::createDemo(dir, an);
    platform::os::ScreenMetrics m;
    m.widthTwips = ecran.width() * m.twipsPerPixelX;
    m.heightTwips = ecran.height() * m.twipsPerPixelY;
    platform::os::setScreenMetricsOverride(m);
    inregistreazaProgramul();
    clienttest::conecteazaDemo(dir, an, demo);
    auto *mesaj = new platform::components::FakeCutieMesaj(&aMdiAlba::instance());
    mesaj->setDefaultAnswer(platform::components::CutieMesaj::Nu);
    ModulSubrutine::setObjMesaj(mesaj);
    aMdiAlba::instance().resize(ecran.width(), ecran.height() - 24);
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
    return mesaj;
}

// Every screen let go, the connection released, the message box gone.
inline void opresteDemo(platform::components::FakeCutieMesaj *&mesaj)
{
    descarcaTot();
    aMdiAlba::instance().elibereazaLegatura();
    ModulSubrutine::setObjMesaj(nullptr);
    delete mesaj;
    mesaj = nullptr;
    platform::os::setScreenMetricsOverride(std::nullopt);
}

// One row per menu option that opens a screen ("cod", "adauga" false); for a list, one more
// for the editor or card its first command ("Adauga") opens ("adauga" true).
inline void randuriOptiuniEcran()
{
    QTest::addColumn<QString>("cod");
    QTest::addColumn<bool>("adauga");
    QStringList coduri;
    for (const QString &cod : menu::coduriCunoscute())
        if (menu::felOptiune(cod) == menu::FelOptiune::Ecran)
            coduri << cod;
    std::sort(coduri.begin(), coduri.end());
    for (const QString &cod : coduri) {
        const auto ecran = menu::ecranOptiune(cod);
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(cod, ecran->ecran))) << cod << false;
        if (ecran->ecran == QLatin1String("aDocGrid") || ecran->ecran == QLatin1String("aaGrid"))
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 Adauga").arg(cod, ecran->ecran))) << cod << true;
    }
}

// Opens the menu option `cod` as the user does; with `adauga`, then the first command of the
// list it opened ("Adauga"). Returns the screen in front, or nullptr when the list has no such
// command or it opens no screen of its own (the list stays in front).
inline platform::forms::Forma *deschideOptiunea(const QString &cod, bool adauga)
{
    shell::ArataMeniul(QStringLiteral("FIFO"));
    platform::forms::instance<frmBackground>().ExecutaOptiunea(cod);
    aMdiAlba::instance().Legatura().deliverCompletions();
    platform::forms::Forma *f = aMdiAlba::instance().ActiveForm();
    if (!f || !adauga)
        return f;
    auto *comanda = f->control<platform::controls::CommandButton>(QStringLiteral("cmdAction"), 0);
    if (!comanda)
        return nullptr;
    comanda->click();
    aMdiAlba::instance().Legatura().deliverCompletions();
    platform::forms::Forma *editor = aMdiAlba::instance().ActiveForm();
    return editor == f ? nullptr : editor;
}

}  // namespace ecranetest
