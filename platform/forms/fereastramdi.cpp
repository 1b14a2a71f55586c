#include "platform/forms/fereastramdi.h"

#include "platform/forms/accesibilitate.h"
#include "platform/forms/forma.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/larepaus.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::forms {

namespace {

// The area of one MDI child: the form's window sits in it, filling it or at its own place,
// laid out again whenever the frame resizes it.
class LocForma : public QWidget {
public:
    explicit LocForma(Forma *form) : form_(form) {}

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        if (form_)
            FereastraMdi::placeFormHost(form_);
    }

private:
    QPointer<Forma> form_;
};

QPointer<FereastraMdi> &currentFrame() {
    static QPointer<FereastraMdi> frame;
    return frame;
}
}  // namespace

FereastraMdi::FereastraMdi(QWidget *parent) : QMainWindow(parent) {
    KeyboardModel::ensureInstalled();
    instaleazaAccesibilitatea();
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(mdi_);
    setBackColor(backColor_);
    currentFrame() = this;
    pregatesteSubFereastra();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() != this)
            lastOutsideWindow_ = now->window();
    });
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!closeChildren(UnloadMode::SessionEnding))
            manager.cancel();
    });
#endif
}

FereastraMdi::~FereastraMdi() {
    if (qApp)
        qApp->removeEventFilter(this);
    delete subFereastraPregatita_;
    setEnabled(true);   // a frozen focus is keyed by this window
}

FereastraMdi *FereastraMdi::current() { return currentFrame(); }

// Disabling the frame is a logical block (see eventFilter), not QWidget::setEnabled on the MDI
// area: that would visit every widget of every loaded screen (an EnabledChange, a greyed repaint
// and an accessibility interface each), twice per save. The controls keep their look; they just
// get no input. The menu bar is only a few widgets and is disabled for real, which also stops
// its actions' shortcuts.
void FereastraMdi::setEnabled(bool enabled) {
    if (QWidget *menu = menuWidget())
        menu->setEnabled(enabled);
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    anuntaBlocarea(this);
    // The screen's control keeps the focus: a focus moved by code meanwhile is undone, as Qt
    // ignores SetFocus on a disabled control, unless that control's screen is no longer in front.
    if (!enabled) {
        KeyboardModel::freezeFocus(this);
        return;
    }
    Forma *front = ActiveForm();
    KeyboardModel::thawFocus(this, front ? front->host() : static_cast<QWidget *>(this));
}

Forma *FereastraMdi::ActiveForm() const {
    for (auto it = order_.crbegin(); it != order_.crend(); ++it) {
        if (*it && (*it)->Visible())
            return *it;
    }
    return nullptr;
}

void FereastraMdi::setBackColor(quint32 bbggrr) {
    backColor_ = bbggrr;
    mdi_->setBackground(fromVbColor(bbggrr));
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        paintWithFrameColour(sub);
}

// A child screen is shown maximised, but the form itself may be smaller (the login): around it
// the frame's own colour shows, as around a child window of the frame.
void FereastraMdi::paintWithFrameColour(QMdiSubWindow *sub) const {
    QPalette palette = sub->palette();
    palette.setColor(QPalette::Window, fromVbColor(backColor_));
    sub->setPalette(palette);
    sub->setAutoFillBackground(true);
}

// The frame opens over the whole screen, so that it is full size even where nothing maximises
// it; a window manager that restores it then gives back that size with its title bar and borders
// around it, the title bar above the top of the screen: the user could neither see the frame's
// caption nor reach the button that maximises it again. Restored, the frame is kept whole on its
// screen, borders and title bar included; the screens inside still have the room they were laid
// out for, less those borders.
void FereastraMdi::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *schimbare = static_cast<QWindowStateChangeEvent *>(event);
    const Qt::WindowStates marite = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(schimbare->oldState() & marite) || (windowState() & (marite | Qt::WindowMinimized)))
        return;
    // The window manager's new size and place may come in after the state: they are looked at
    // as they come, for a moment, and no longer (a frame the user moves later stays where put).
    dupaRestaurare_ = true;
    QTimer::singleShot(0, this, &FereastraMdi::tineIntregPeEcran);
    QTimer::singleShot(1000, this, [this] { dupaRestaurare_ = false; });
}

void FereastraMdi::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    if (dupaRestaurare_)
        tineIntregPeEcran();
}

void FereastraMdi::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    if (dupaRestaurare_)
        tineIntregPeEcran();
}

void FereastraMdi::tineIntregPeEcran() {
    if (windowState() != Qt::WindowNoState || !isVisible() || !screen())
        return;
    const QRect zona = screen()->availableGeometry();
    const QRect cadru = frameGeometry();
    if (zona.contains(cadru))
        return;
    const QRect interior = geometry();
    const QMargins margini(interior.left() - cadru.left(), interior.top() - cadru.top(),
                           cadru.right() - interior.right(), cadru.bottom() - interior.bottom());
    setGeometry(zona.marginsRemoved(margini));
}

double FereastraMdi::Width() const { return pixelsToTwipsX(frameGeometry().width()); }
double FereastraMdi::Height() const { return pixelsToTwipsY(frameGeometry().height()); }
void FereastraMdi::setWidth(double twips) { resize(twipsToPixelsX(twips), height()); }
void FereastraMdi::setHeight(double twips) { resize(width(), twipsToPixelsY(twips)); }

ImageList &FereastraMdi::vizor() const { return forms::vizor(); }

void FereastraMdi::bringToFront(Forma *form) {
    QWidget *host = form->host();
    if (!host)
        return;
    if (!form->subWindow_) {
        auto *area = new LocForma(form);
        area->setObjectName(form->Name() + QStringLiteral("_loc"));
        host->setParent(area);
        host->show();
        QMdiSubWindow *sub = subFereastraNoua();
        sub->setWidget(area);
        mdi_->addSubWindow(sub, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setObjectName(form->Name());
        paintWithFrameColour(sub);
        form->subWindow_ = sub;
    }
    order_.removeAll(form);
    order_.append(form);
    form->visible_ = true;
    form->subWindow_->showMaximized();
    form->placeHost();
    form->subWindow_->raise();
    mdi_->setActiveSubWindow(form->subWindow_);
    updateActiveForm();
}

// A sub-window takes about half a millisecond to make (its system menu, actions and icons), as
// long as the rest of a prepared screen's opening: the one the next child shown takes is made
// ahead, when the program rests, and another after each one taken.
QMdiSubWindow *FereastraMdi::subFereastraNoua() {
    QMdiSubWindow *sub = subFereastraPregatita_;
    subFereastraPregatita_ = nullptr;
    if (!sub)
        sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    pregatesteSubFereastra();
    return sub;
}

void FereastraMdi::pregatesteSubFereastra() {
    if (subFereastraPregatita_)
        return;
    odataLaRepaus(this, pregatireCeruta_, [this] {
        if (!subFereastraPregatita_)
            subFereastraPregatita_ = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    });
}

void FereastraMdi::placeFormHost(Forma *form) { form->placeHost(); }

void FereastraMdi::sendToBack(Forma *form) {
    order_.removeAll(form);
    order_.prepend(form);
    if (form->subWindow_)
        form->subWindow_->lower();
    if (Forma *front = ActiveForm(); front && front->subWindow_) {
        front->subWindow_->raise();
        mdi_->setActiveSubWindow(front->subWindow_);
    }
    updateActiveForm();
}

void FereastraMdi::detach(Forma *form, QMdiSubWindow *sub) {
    order_.removeAll(form);
    if (sub)
        mdi_->removeSubWindow(sub);
    if (Forma *front = ActiveForm(); front && front->subWindow_)
        mdi_->setActiveSubWindow(front->subWindow_);
    updateActiveForm();
}

// Form_Activate follows the form in front, whatever moved it there (show, hide, unload).
void FereastraMdi::updateActiveForm() {
    Forma *front = ActiveForm();
    if (front == activeForm_)
        return;
    QPointer<Forma> previous = activeForm_;
    activeForm_ = front;
    if (previous && previous->isLoaded())
        previous->Form_Deactivate();
    if (front)
        front->Form_Activate();
}

bool FereastraMdi::closeChildren(int unloadMode) {
    QList<QPointer<Forma>> children;
    for (const QPointer<Forma> &f : order_) {
        if (f && f->isLoaded())
            children.append(f);
    }
    for (const QPointer<Forma> &f : children) {
        if (f && !f->queryUnload(unloadMode))
            return false;
    }
    for (const QPointer<Forma> &f : children) {
        if (f && !f->completeUnload())
            return false;
    }
    return true;
}

void FereastraMdi::closeEvent(QCloseEvent *event) {
    if (!closeChildren(UnloadMode::MdiFrameClosing)) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();   // the process ends when the frame unloads
}

void FereastraMdi::raiseOutsideWindow() {
    QWidget *target = lastOutsideWindow_ && lastOutsideWindow_->isVisible() ? lastOutsideWindow_.data() : nullptr;
    if (!target) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w != this && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
                target = w;
        }
    }
    if (target) {
        target->raise();
        target->activateWindow();
    }
}

// An outside window that closes while active hands the activation to the window under it (the
// one that opened it, else the frame). A bare X server (no window manager) gives it to no window:
// the frame, inactive, would hear nothing of its controls' focus, its active control would stay
// the one of the last window opened, and the next Escape or return of the focus would land there.
// A modal dialog is no longer the active window when its hide is heard, hence the last window
// activated, kept as it was activated. A window closing right after a message box gave it the
// activation back (a lookup's pick that asks something first) goes before that activation is
// heard: the last window activated is then the box, gone, and the closing window hands on too.
void FereastraMdi::giveBackActivation(QWidget *closing) {
    if (closing == this || !closing->isWindow())
        return;
    if (closing != lastActivated_ && lastActivated_ && lastActivated_->isVisible())
        return;
    QWidget *active = QApplication::activeWindow();
    if (active && active != closing)
        return;
    const Qt::WindowType type = closing->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return;
    QWidget *under = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    if (!under || !under->isVisible())
        under = this;
    if (under->isVisible())
        under->activateWindow();
}

bool FereastraMdi::belongsToFrame(QObject *object) const {
    if (object->isWindowType())
        return object == static_cast<QObject *>(windowHandle());
    // A shortcut or an action belongs where the widget that owns it does.
    while (object && !object->isWidgetType())
        object = object->parent();
    return object && static_cast<QWidget *>(object)->window() == this;
}

namespace {

// What the disabled frame does with an event of one of its own windows or widgets.
enum class Input { Passes, Blocked, BringsOutsideWindow };

Input inputWhileDisabled(const QObject *watched, const QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return Input::BringsOutsideWindow;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The window keeps its own state in step (the pressed button, the widget under the
        // mouse, the cursor); none of its widgets sees them (a control's MouseMove may act).
        return watched->isWidgetType() ? Input::Blocked : Input::Passes;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return Input::Blocked;
    default:
        return Input::Passes;
    }
}

bool isDrag(const QEvent *event) {
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop;
}

}  // namespace

// While the frame is disabled no user input reaches its widgets (the screens, the MDI area, the
// menu), and a click or a key on it brings the outside window back instead; the outside windows
// (top-level windows of their own) are not the frame's and stay usable. This sees every event
// of the application: the cheap tests go first.
bool FereastraMdi::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        lastActivated_ = static_cast<QWidget *>(watched);
    else if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
        giveBackActivation(static_cast<QWidget *>(watched));
    if (!enabled_) {
        const Input input = inputWhileDisabled(watched, event);
        if (input != Input::Passes && belongsToFrame(watched)) {
            if (input == Input::BringsOutsideWindow)
                raiseOutsideWindow();
            // Taken, so Qt neither passes it on to the parents nor tries it as a shortcut; a
            // drag is refused instead, so nothing is dropped.
            event->setAccepted(!isDrag(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Termination signals ------------------------------------------------------------------

namespace {
int terminationPipe[2] = {-1, -1};
bool terminationAsked = false;

std::function<void()> &terminationHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<bool()> &writeInProgress() {
    static std::function<bool()> busy;
    return busy;
}

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[0], &byte, 1);
}

// Ends the program once no write is under way: a save that was running gives up its waits and
// rolls back first (see terminationRequested), then the screens are asked, this computer's
// locks go and every event loop ends.
void endAfterWrites() {
    if (writeInProgress() && writeInProgress()()) {
        QTimer::singleShot(10, qApp, endAfterWrites);
        return;
    }
    if (FereastraMdi *frame = FereastraMdi::current())
        frame->closeChildren(UnloadMode::TaskManager);
    if (terminationHook())
        terminationHook()();
    // exit, not quit: quit asks the windows to close, and the frame refuses while a list is
    // shown. exit ends every event loop, a modal one's too; one that would start afterwards
    // (the program's own, when the signal came during its start-up message) ends at once.
    QCoreApplication::exit(0);
}
}  // namespace

void FereastraMdi::setTerminationHook(std::function<void()> hook) { terminationHook() = std::move(hook); }

void FereastraMdi::setWriteInProgress(std::function<bool()> busy) { writeInProgress() = std::move(busy); }

bool FereastraMdi::terminationRequested() { return terminationAsked; }

void FereastraMdi::handleTerminationSignal() {
    if (terminationPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    // The signal handler only writes a byte; the program ends on the GUI thread.
    auto *notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const auto read = ::read(terminationPipe[1], &byte, 1);
        if (terminationAsked)
            return;
        terminationAsked = true;
        endAfterWrites();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A logout or shutdown (TERM), Ctrl+C in the terminal that started it (INT), that terminal
    // closing (HUP): each ends the program as closing its window does.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace platform::forms
