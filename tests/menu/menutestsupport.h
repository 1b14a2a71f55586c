#pragma once
// The menu as its tests need it: a screen 15360 twips wide, the main window shown, a message
// box that records, an End that only counts, and a connection whose rights check (Vezi) the
// test scripts.
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/butonnavigare.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/db/fakes/fakeprocedureregistry.h"
#include "platform/db/legatura.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/os/program.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace menutest {

using platform::controls::ButonNavigare;

inline frmBackground &meniu() { return platform::forms::instance<frmBackground>(); }
inline aMdiAlba &main() { return aMdiAlba::instance(); }

class Mediu {
public:
    Mediu() {
        os = std::make_unique<platform::os::FakeOs>();
        os->setScreenMetrics({15360, 11520, 15, 15});
        platform::os::setEndProgramHook([this] { ++sfarsituri; });
        vezi = std::make_unique<platform::db::FakeProcedureRegistry>();
        vezi->scriptReturn(QStringLiteral("Vezi"), 0);
        auto legatura = std::make_unique<platform::db::Legatura>();
        legatura->Open(QStringLiteral("Data Source=:memory:"));
        main().setLegatura(std::move(legatura));
        mesaj = new platform::components::FakeCutieMesaj(&main());
        ModulSubrutine::setObjMesaj(mesaj);
        main().setCaption(QStringLiteral("ALFA"));
        menu::inregistreazaEcranele();
        main().showMaximized();
        [this] { QVERIFY(platform::forms::showActive(&main())); }();
    }
    ~Mediu() {
        meniu().Unload();
        main().elibereazaLegatura();
        ModulSubrutine::setObjMesaj(nullptr);
        delete mesaj;
    }

    // The menu shown afresh, nothing highlighted, nothing recorded.
    void arataMeniul(const QString &tipGestiune = QStringLiteral("FIFO")) {
        meniu().Unload();
        meniu().TipGestiune = tipGestiune;
        meniu().Load();
        mesaj->clear();
        vezi->clearCalls();
        sfarsituri = 0;
    }

    // The rights check's calls as "code/letter".
    QStringList apeluriVezi() const {
        QStringList out;
        for (const auto &c : vezi->calls())
            out << c.values.value(1).toString() + QLatin1Char('/') + c.values.value(2).toString();
        return out;
    }

    std::unique_ptr<platform::os::FakeOs> os;
    std::unique_ptr<platform::db::FakeProcedureRegistry> vezi;
    platform::components::FakeCutieMesaj *mesaj = nullptr;
    int sfarsituri = 0;
};

// The key goes to the control that has the focus, as a user's key would.
inline void apasa(int KeyCode) {
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    platform::forms::sendKey(w, KeyCode);
}

inline ButonNavigare *optiune(int i) { return meniu().mnuOptiune->at(i); }

// The codes of the loaded option controls, by index from 1.
inline QStringList coduriIncarcate() {
    QStringList out;
    for (int i : meniu().mnuOptiune->indexes()) {
        ButonNavigare *o = optiune(i);
        out << (o->isHidden() ? QStringLiteral("-") : o->Tag());
    }
    return out;
}

// The code of the option that has the focus, or the name of the control that has it.
inline QString focus() {
    QWidget *w = QApplication::focusWidget();
    if (auto *o = qobject_cast<ButonNavigare *>(w))
        return o->Tag();
    if (auto *b = qobject_cast<platform::controls::CommandButton *>(w))
        return QStringLiteral("cmd(%1)").arg(b->Index());
    return w ? w->objectName() : QString();
}

// The codes of the highlighted options (fore colour red), in index order.
inline QStringList evidentiate() {
    QStringList out;
    for (int i : meniu().mnuOptiune->indexes()) {
        if (optiune(i)->ForeColor() == 0xFF && !optiune(i)->isHidden())
            out << optiune(i)->Tag();
    }
    return out;
}

// Opens a section from the keyboard, as Down on its button does.
inline void deschideSectiunea(int buton) {
    (*meniu().cmd)(buton)->SetFocus();
    QTRY_VERIFY((*meniu().cmd)(buton)->hasFocus());
    apasa(platform::forms::vbKey::Down);
}

}  // namespace menutest
