#include "menu/frmbackground.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/butonnavigare.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/twips.h"
#include "platform/os/screen.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPixmap>

using platform::controls::ButonNavigare;
using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Image;
using platform::controls::Label;
namespace vbKey = platform::forms::vbKey;

namespace {

// Hands the utilities window's exit event to the main window, which releases the window.

struct Sectiune {
    const char *cod;         // first digit of every option code of the section
    const char *eticheta;    // the label's name
    const char *text;        // its caption
    const char *imagine;     // the button's picture in vizor; highlighted: the same key + "1"
};

// Button index 0 to 5, left to right.
const Sectiune Sectiuni[] = {
    {"7", "lblContabilitate", "Contabilitate", "contabilitate"},
    {"1", "lblGestiune", "Gestiune", "gestiune"},
    {"2", "lblStatistica", "Raportari", "statistica"},
    {"3", "lblOperatiuniSpeciale", "Operatiuni Speciale", "operspec"},
    {"4", "lblConfigurare", "Configurare", "configurare"},
    {"5", "lblUtilitare", "Utilitare", "utilitare"},
};

constexpr double LatimeButon = 1830;    // twips
constexpr double InaltimeButon = 2340;
constexpr double SusButon = 315;
constexpr double InaltimeEticheta = 330;   // one line of the 12-point face
constexpr double InaltimeEticheta3 = 615;   // "Operatiuni Speciale" takes two lines
constexpr double LatimeTitlu = 6000;
constexpr double InaltimeTitlu = 1455;

constexpr quint32 Negru = 0x000000;
constexpr quint32 Verde = 0x00C000;
constexpr quint32 Rosu = 0x0000FF;
constexpr quint32 GriInchis = 0x404040;

// Where every key and every section move parks the mouse pointer, so it never sits over an
// option and moves the highlight by itself.
void mutaCursorul() { platform::os::setCursorPos(0, 100); }

QIcon imagineSectiune(int k, bool evidentiata) {
    QString cheie = QString::fromLatin1(Sectiuni[k].imagine);
    if (evidentiata)
        cheie += QLatin1Char('1');
    return platform::forms::vizor().ListImages(cheie);
}

// The title picture: the program's name on the menu's black.
QPixmap imagineTitlu() {
    QPixmap p(platform::forms::twipsToPixelsX(LatimeTitlu), platform::forms::twipsToPixelsY(InaltimeTitlu));
    p.fill(Qt::black);
    QPainter painter(&p);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(p.height() / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(platform::forms::fromVbColor(Verde));
    painter.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Velmora"));
    return p;
}

}  // namespace

frmBackground::frmBackground() : Forma(QStringLiteral("frmBackground")) {
    setBackColor(Negru);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    mnuOptiune = new platform::forms::ControlArray<ButonNavigare>(QStringLiteral("mnuOptiune"), this);

    const auto direct = Qt::DirectConnection;
    connect(cmd, &platform::forms::ControlArrayBase::GotFocus, this, [this](int i) { cmd_GotFocus(i); }, direct);
    connect(cmd, &platform::forms::ControlArrayBase::MouseDown, this,
            [this](int i, int, int, double, double) { cmd_MouseDown(i); }, direct);
    connect(cmd, &platform::forms::ControlArrayBase::MouseMove, this,
            [this](int i, int, int, double, double) { cmd_MouseMove(i); }, direct);
    connect(cmd, &platform::forms::ControlArrayBase::KeyDown, this,
            [this](int i, int &k, int s) { cmd_KeyDown(i, k, s); }, direct);
    connect(mnuOptiune, &platform::forms::ControlArrayBase::KeyDown, this,
            [this](int i, int &k, int s) { mnuOptiune_KeyDown(i, k, s); }, direct);
    connect(mnuOptiune, &platform::forms::ControlArrayBase::MouseDown, this,
            [this](int i, int, int, double, double) { mnuOptiune_MouseDown(i); }, direct);
    connect(mnuOptiune, &platform::forms::ControlArrayBase::MouseMove, this,
            [this](int i, int, int, double, double) { mnuOptiune_MouseMove(i); }, direct);
}

Label *frmBackground::eticheta(int sectiune) const {
    return control<Label>(QString::fromLatin1(Sectiuni[sectiune].eticheta));
}

void frmBackground::createControls(QWidget *host) {
    for (int i = 0; i < 6; ++i) {
        auto *buton = cmd->add(i, new CommandButton(host));
        buton->setFlat(true);
        buton->setIconSize(QSize(platform::forms::twipsToPixelsX(LatimeButon) - 8,
                                 platform::forms::twipsToPixelsY(InaltimeButon) - 8));
        buton->Move(0, SusButon, LatimeButon, InaltimeButon);

        auto *e = new Label(QString::fromLatin1(Sectiuni[i].text), host);
        e->setObjectName(QString::fromLatin1(Sectiuni[i].eticheta));
        e->setFont(QFont(QStringLiteral("Verdana"), 12));
        e->setBackStyle(0);
        e->setForeColor(Verde);
        e->setTextAlignment(2);
        e->Move(0, SusButon, LatimeButon, i == 3 ? InaltimeEticheta3 : InaltimeEticheta);
        // The pointer and the mouse act on the button beneath.
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    imgTitlu = new Image(host);
    imgTitlu->setObjectName(QStringLiteral("imgTitlu"));
    imgTitlu->setStretch(true);
    imgTitlu->setPicture(imagineTitlu());
    imgTitlu->Move(0, 0, LatimeTitlu, InaltimeTitlu);
    connect(imgTitlu.data(), &Image::MouseDown, this, [this](int, int, double, double) {
        if (optiuniAfisate())
            DistrugeToateOptiunile();
    });

    // Element 1 of the options exists from the design, hidden; the others are loaded from it.
    auto *optiune = mnuOptiune->add(1, new ButonNavigare(host));
    optiune->setVisible(false);
    optiune->Move(120, 3210, 2085);

    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->setBorderStyle(0);
    frmAsteapta->setBackColor(Negru);
    frmAsteapta->setAutoFillBackground(true);
    frmAsteapta->Move(4440, 3000, 4725, 600);
    Label5 = new Label(QStringLiteral("Recalculez Stocurile. Asteptati Va Rog ..."), frmAsteapta);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setForeColor(Rosu);
    Label5->setTextAlignment(2);
    Label5->Move(0, 180, 4725, 300);
    frmAsteapta->setVisible(false);
}

void frmBackground::Form_Load() {
    aMdiAlba::instance().setBackColor(Negru);
    // Nearly the whole screen: the row of buttons is laid out on this width.
    Move(0, 0, platform::os::screenWidthTwips() - 80,
         platform::os::screenHeightTwips() - (*cmd)(1)->Height() / 1.7);
    // Every button its picture now: the one the focus would light may not get the focus while
    // the screen that took the menu's place is still in front.
    for (int i = 0; i < 6; ++i)
        (*cmd)(i)->setPicture(imagineSectiune(i, false));
    imgTitlu->setVisible(false);
    Aseaza();
}

void frmBackground::Form_Activate() {
    if (imgTitlu)
        imgTitlu->setVisible(true);
    mutaCursorul();
}

void frmBackground::Form_Resize() { Aseaza(); }

void frmBackground::Form_QueryUnload(bool &Cancel, int UnloadMode) {
    (void)Cancel;
    (void)UnloadMode;
    DistrugeToateOptiunile();
}

void frmBackground::Form_Unload(bool &Cancel) {
    (void)Cancel;
    if (aMdiAlba::exists())
        aMdiAlba::instance().setBackColor(GriInchis);
}

bool frmBackground::eventFilter(QObject *watched, QEvent *event) {
    // A press on the free area of the screen closes the options; highlight and focus stay.
    if (watched == host() && event->type() == QEvent::MouseButtonPress && optiuniAfisate())
        DistrugeToateOptiunile();
    return Forma::eventFilter(watched, event);
}

// Seven equal gaps on the row of buttons: before the first, between them, and after the last.
void frmBackground::Aseaza() {
    if (!isLoaded() || !imgTitlu || cmd->Count() != 6)
        return;
    double latimi = 0;
    for (int i = 0; i < 6; ++i)
        latimi += (*cmd)(i)->Width();
    const double spatiu = platform::os::roundVB((Width() - latimi) / 7);
    double stanga = spatiu;
    for (int i = 0; i < 6; ++i) {
        CommandButton *b = (*cmd)(i);
        b->setLeft(stanga);
        stanga += b->Width() + spatiu;
    }
    CommandButton *b3 = (*cmd)(3);
    const double susEtichete = b3->Top() + b3->Height() - eticheta(3)->Height();
    for (int i = 0; i < 6; ++i) {
        CommandButton *b = (*cmd)(i);
        Label *e = eticheta(i);
        e->Move(b->Left() + (b->Width() - e->Width()) / 2, susEtichete);
    }
    CommandButton *b1 = (*cmd)(1);
    const double josButoane = b1->Top() + b1->Height();
    imgTitlu->Move((aMdiAlba::instance().Width() - imgTitlu->Width()) / 2,
                   (Height() - josButoane - imgTitlu->Height()) / 2 + josButoane);
}

bool frmBackground::optiuniAfisate() const {
    ButonNavigare *primul = mnuOptiune->at(1);
    return primul && !primul->isHidden();
}

void frmBackground::EvidentiazaSectiunea(int k) {
    if (!isLoaded())
        return;
    for (int i = 0; i < 6; ++i)
        eticheta(i)->setForeColor(i == k ? Rosu : Verde);
    for (int i = 0; i < 6; ++i)
        (*cmd)(i)->setPicture(imagineSectiune(i, i == k));
}

void frmBackground::FocusSectiune() {
    if (!isLoaded())
        return;
    for (int i : {1, 2, 3, 4, 5, 0}) {
        if (eticheta(i)->ForeColor() == Rosu) {
            (*cmd)(i)->SetFocus();
            return;
        }
    }
}

// A section's first level, with its first option as the current one.
void frmBackground::deschideSectiunea(int k) {
    AfiseazaMeniul(QString::fromLatin1(Sectiuni[k].cod));
    evidentiaza(1);
}

void frmBackground::cmd_GotFocus(int Index) {
    if (!optiuniAfisate())
        EvidentiazaSectiunea(Index);
}

void frmBackground::cmd_MouseMove(int Index) {
    if (optiuniAfisate())
        return;
    EvidentiazaSectiunea(Index);
    (*cmd)(Index)->SetFocus();
}

void frmBackground::cmd_MouseDown(int Index) {
    if (optiuniAfisate())
        DistrugeToateOptiunile();
    deschideSectiunea(Index);
    EvidentiazaSectiunea(Index);
}

void frmBackground::cmd_KeyDown(int Index, int &KeyCode, int Shift) {
    (void)Shift;
    const int tasta = KeyCode;
    // The section buttons act on their own keys only: every key stops here.
    KeyCode = 0;
    if (tasta == vbKey::F2) {
        aMdiAlba::instance().DeschideFereastraInstrumente();
        return;
    }
    if (optiuniAfisate())
        return;
    switch (tasta) {
    case vbKey::Return:
    case vbKey::Space:
    case vbKey::Down:
        deschideSectiunea(Index);
        (*mnuOptiune)(1)->SetFocus();
        break;
    case vbKey::Escape:
        intreabaDeIesire();
        break;
    case vbKey::Left:
        mutaCursorul();
        if (Index > 0)
            (*cmd)(Index - 1)->SetFocus();
        break;
    case vbKey::Right:
        mutaCursorul();
        if (Index < 5)
            (*cmd)(Index + 1)->SetFocus();
        break;
    default:
        break;
    }
}

void frmBackground::intreabaDeIesire() {
    aMdiAlba &main = aMdiAlba::instance();
    const int raspuns = ModulSubrutine::objMesaj().Arata(
        QStringLiteral("Sunteti sigur(a) ca vreti sa parasiti aplicatia ?"), 32, 4, main.Caption(), 0, 0);
    if (raspuns == platform::components::CutieMesaj::Da) {
        // Unloading the main window ends the program.
        platform::forms::End();
        return;
    }
    FocusSectiune();
}

namespace menu {

void inregistreazaEcranele() {
    shell::inregistreazaEcran(shell::numeecrane::frmBackground,
                              []() -> platform::forms::Forma & { return platform::forms::instance<frmBackground>(); });
}

}  // namespace menu
