#include "menu/frmbackground.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/twips.h"
#include "platform/os/vbruntime.h"
#include "shell/ecrane.h"

#include <QFont>
#include <QWidget>

using platform::controls::CommandButton;
using platform::controls::Label;

namespace {

struct Sectiune {
    const char *eticheta;    // the label's name
    const char *text;        // its caption
    const char *imagine;     // the button's picture in vizor
};

// Button index 0 to 5, left to right.
const Sectiune Sectiuni[] = {
    {"lblContabilitate", "Contabilitate", "contabilitate"},
    {"lblGestiune", "Gestiune", "gestiune"},
    {"lblStatistica", "Raportari", "statistica"},
    {"lblOperatiuniSpeciale", "Operatiuni Speciale", "operspec"},
    {"lblConfigurare", "Configurare", "configurare"},
    {"lblUtilitare", "Utilitare", "utilitare"},
};

constexpr double LatimeButon = 1830;    // twips
constexpr double InaltimeButon = 2340;
constexpr double SusButon = 315;
constexpr quint32 Verde = 0x00C000;

}  // namespace

frmBackground::frmBackground() : Forma(QStringLiteral("frmBackground")) {
    setBackColor(0x000000);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
}

void frmBackground::createControls(QWidget *host) {
    etichete_.clear();
    for (int i = 0; i < 6; ++i) {
        auto *buton = cmd->add(i, new CommandButton(host));
        buton->setPicture(platform::forms::vizor().ListImages(QString::fromLatin1(Sectiuni[i].imagine)));
        buton->setIconSize(QSize(64, 64));
        buton->Move(0, SusButon, LatimeButon, InaltimeButon);
        auto *eticheta = new Label(QString::fromLatin1(Sectiuni[i].text), host);
        eticheta->setObjectName(QString::fromLatin1(Sectiuni[i].eticheta));
        eticheta->setFont(QFont(QStringLiteral("Verdana"), 12));
        eticheta->setForeColor(Verde);
        eticheta->setTextAlignment(2);
        eticheta->Move(0, SusButon + InaltimeButon + 60, LatimeButon, i == 3 ? 615 : 270);
        etichete_.append(eticheta);
    }
}

void frmBackground::Form_Resize() {
    if (!host() || etichete_.size() != 6)
        return;
    // Seven equal gaps: before the first button, between the buttons and after the last.
    const double latime = platform::forms::pixelsToTwipsX(host()->width());
    const double spatiu = platform::os::roundVB((latime - 6 * LatimeButon) / 7);
    double stanga = spatiu;
    for (int i = 0; i < 6; ++i) {
        CommandButton *buton = (*cmd)(i);
        buton->setLeft(stanga);
        Label *eticheta = etichete_[i];
        eticheta->setLeft(stanga + (LatimeButon - eticheta->Width()) / 2);
        stanga += LatimeButon + spatiu;
    }
}

namespace menu {

void inregistreazaEcranele() {
    shell::inregistreazaEcran(QStringLiteral("frmBackground"),
                              []() -> platform::forms::Forma & { return platform::forms::instance<frmBackground>(); });
}

}  // namespace menu
