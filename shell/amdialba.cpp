#include "shell/amdialba.h"

#include <QScreen>

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/casetasuma.h"
#include "platform/forms/forma.h"
#include "platform/forms/msgbox.h"
#include "platform/os/computer.h"
#include "platform/os/windowtimer.h"
#include "shell/asteptareblocare.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"

#include <QCoreApplication>
#include <QPointer>

using platform::forms::Forma;

namespace {

QPointer<aMdiAlba> &unic() {
    static QPointer<aMdiAlba> window;
    return window;
}

constexpr quint32 GriInchis = 0x404040;

// As the system's SetFocus: the control's window comes to the front with it.
void daFocus(QWidget *control) {
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace

aMdiAlba::aMdiAlba() {
    setObjectName(QStringLiteral("aMdiAlba"));
    setCaption(QStringLiteral("Velmora"));
    setBackColor(GriInchis);
    // A terminated program (a logout, a shutdown) leaves no lock of this computer behind, and
    // gives back the stock its open document's lines had taken, as the server does for a
    // computer found dead: only releasing the lock would forget those moves, and the stock
    // would stay taken by lines that were never saved.
    platform::forms::FereastraMdi::setTerminationHook([] {
        if (!ModulSubrutine::SesiuneActiva())
            return;
        platform::os::WindowTimer::stop(&instance(), ModulSubrutine::IdTimerSesiune);
        ModulSubrutine::CurataLocurileRamase();
    });
    // A save under way when the program is terminated ends (rolled back) before the locks go, and
    // so does a statement waiting for another computer (its wait gives up at once).
    platform::forms::FereastraMdi::setWriteInProgress([] {
        return aMdiAlba::exists() && instance().legatura_ &&
               (instance().legatura_->inTransaction() || instance().legatura_->asteaptaBlocarea());
    });
}

aMdiAlba::~aMdiAlba() = default;

aMdiAlba &aMdiAlba::instance() {
    if (!unic()) {
        static bool cleanupRegistered = false;
        unic() = new aMdiAlba;
        unic()->Form_Initialize();
        if (!cleanupRegistered) {
            // The window goes before the application object, with the other widgets.
            qAddPostRoutine(&aMdiAlba::distruge);
            cleanupRegistered = true;
        }
    }
    return *unic();
}

bool aMdiAlba::exists() { return !unic().isNull(); }

void aMdiAlba::distruge() { delete unic().data(); }

void aMdiAlba::Form_Initialize() {
    auto *mesaj = platform::components::ComponentFactory::instance().create<platform::components::CutieMesaj>(
        QStringLiteral("CutieMesaj"));
    mesaj->setFrame(this);
    ModulSubrutine::setObjMesaj(mesaj);
}

void aMdiAlba::Form_Load() {
    if (platform::os::anotherInstanceRunning()) {
        ModulSubrutine::objMesaj().Arata(
            QStringLiteral("Mai aveti o instanta lansata !! Executia aceasta nu poate continua!"), 16, 0, Caption(),
            0, 0);
        platform::forms::End();
        return;
    }
    // Without a window manager (a bare X server) maximising does nothing: take the whole
    // screen first, so the frame is full size either way.
    if (QScreen *ecran = screen())
        setGeometry(ecran->availableGeometry());
    showMaximized();
    // The keyboard comes to the program as its window shows: without a window manager nothing
    // else gives it the activation, and the login would never hear it (no focus colour or caret
    // in the user box, keys going wherever the pointer is).
    activateWindow();
    platform::forms::instance<ufrmLogin>().Show();
}

// ---- The connection ---------------------------------------------------------------------------

platform::db::Legatura &aMdiAlba::Legatura() const {
    if (!legatura_)
        throw platform::Eroare(platform::err::ObiectInchis, QStringLiteral("Nu exista o conexiune la baza de date."),
                               QStringLiteral("aMdiAlba"));
    return *legatura_;
}

void aMdiAlba::setLegatura(std::unique_ptr<platform::db::Legatura> legatura) {
    legatura_ = std::move(legatura);
    if (legatura_) {
        // A wait for another computer's lock keeps the program alive and can be given up.
        legatura_->setAsteptareBlocare(
            [](int ms, bool altCalculator) { return shell::AsteptareBlocare::instance().pas(ms, altCalculator); });
        conecteazaServiciile();
    }
}

void aMdiAlba::elibereazaLegatura() { legatura_.reset(); }

// ---- Exit events of the outside windows ----------------------------------------------------
// With no screen in front, or a screen whose controls never had the focus, the focus is left
// where it is.

void aMdiAlba::focusControlulActiv() const {
    if (Forma *form = ActiveForm()) {
        if (QWidget *control = form->ActiveControl())
            daFocus(control);
    }
}

void aMdiAlba::curS_FaUnload() {
    // The picker stays held: the next opening replaces it.
    setEnabled(true);
    focusControlulActiv();
}

void aMdiAlba::curS_IesireCuCurs(double cursVal) {
    // Meant for the screen's rate box; any other control (or none) is left alone.
    try {
        Forma *form = ActiveForm();
        if (auto *caseta = qobject_cast<platform::controls::CasetaSuma *>(form ? form->ActiveControl() : nullptr))
            caseta->setValoare(cursVal);
    } catch (const std::exception &) {
    }
}

void aMdiAlba::fh_Iesire() {
    // While another outside window holds the main window disabled, the utilities window stays
    // held and the focus stays where it is; the next F2 replaces it.
    if (!Enabled())
        return;
    focusControlulActiv();
    fh.reset();
}

void aMdiAlba::objParametraj_Iesire() {
    setEnabled(true);
    focusControlulActiv();
    objParametraj.reset();
}

void aMdiAlba::objOperSpec_Iesire() {
    setEnabled(true);
    focusControlulActiv();
    objOperSpec.reset();
}

void aMdiAlba::objConta_FaUnload() {
    objConta.reset();
    setEnabled(true);
    focusControlulActiv();
}

void aMdiAlba::Contite_FaUnload() {
    setEnabled(true);
    // The accounting note in front goes back to its line grid; any other screen to its control.
    auto *nota = dynamic_cast<shell::RevenireLaLinii *>(ActiveForm());
    if (!nota || !nota->RevinoLaLinii())
        focusControlulActiv();
    Contite.reset();
}

void aMdiAlba::pcc_FaUnload() {
    setEnabled(true);
    // The production note's order field takes the focus back; without that screen loaded, the
    // control that had it does.
    QWidget *comanda = nullptr;
    for (Forma *form : Forma::loadedForms()) {
        if (const auto *nota = dynamic_cast<const shell::CampComanda *>(form))
            comanda = nota->CampComandaProductie();
    }
    if (comanda)
        daFocus(comanda);
    else
        focusControlulActiv();
    pcc.reset();
}

// ---- IaECPI -------------------------------------------------------------------------------------

qint16 aMdiAlba::IaECPI(int tipGrid, int indexInstrument) {
    // Balance corrections have one class whatever instrument is chosen.
    if (tipGrid == 6)
        return 201;
    if (tipGrid == 5)
        return 202;
    int primul = 0;      // class of cash (index 0); indexes 1 to 4 follow it
    int rata = 0;        // class of the instalment (index 5), 0 where there is none
    switch (tipGrid) {
    case 2: primul = 101; break;               // supplier payments
    case 1: primul = 106; rata = 121; break;   // payment forecasts
    case 4: primul = 111; break;               // customer receipts
    case 3: primul = 116; rata = 122; break;   // receipt forecasts
    default: return 0;
    }
    if (indexInstrument < 0 || indexInstrument > 5)
        return 0;
    return qint16(indexInstrument == 5 ? rata : primul + indexInstrument);
}

qint16 aMdiAlba::IaECPI() const {
    if (!sursaPic_)
        return 0;
    const SelectiePic s = sursaPic_();
    return IaECPI(s.TipGrid, s.IndexInstrument);
}
