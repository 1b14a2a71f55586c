#include "platform/forms/fereastramdi.h"

#include "platform/forms/forma.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSessionManager>
#include <QSocketNotifier>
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
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(mdi_);
    setBackColor(backColor_);
    currentFrame() = this;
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
}

FereastraMdi *FereastraMdi::current() { return currentFrame(); }

void FereastraMdi::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The screen's control keeps the focus for the screen's sake: disabling takes it away from
    // Qt's point of view, but it is no LostFocus (the screen gives it back with SetFocus).
    KeyboardModel::parkFocusWhile(this, [&] { mdi_->setEnabled(enabled); });
    if (QWidget *menu = menuWidget())
        menu->setEnabled(enabled);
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
        QMdiSubWindow *sub = mdi_->addSubWindow(area, Qt::FramelessWindowHint);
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

bool FereastraMdi::belongsToFrame(QObject *object) const {
    if (object->isWidgetType())
        return static_cast<QWidget *>(object)->window() == this;
    if (object->isWindowType())
        return object == static_cast<QObject *>(windowHandle());
    return false;
}

bool FereastraMdi::eventFilter(QObject *watched, QEvent *event) {
    if (!enabled_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (belongsToFrame(watched)) {
                raiseOutsideWindow();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- SIGTERM ----------------------------------------------------------------------------------

namespace {
int terminationPipe[2] = {-1, -1};

std::function<void()> &terminationHook() {
    static std::function<void()> hook;
    return hook;
}

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[0], &byte, 1);
}
}  // namespace

void FereastraMdi::setTerminationHook(std::function<void()> hook) { terminationHook() = std::move(hook); }

void FereastraMdi::handleTerminationSignal() {
    if (terminationPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    // The signal handler only writes a byte; the screens are asked on the GUI thread.
    auto *notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const auto read = ::read(terminationPipe[1], &byte, 1);
        if (FereastraMdi *frame = current())
            frame->closeChildren(UnloadMode::TaskManager);
        if (terminationHook())
            terminationHook()();
        // exit, not quit: quit asks the windows to close, and the frame refuses while a list is
        // shown. exit ends every event loop, a modal one's too.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform::forms
