#include "platform/forms/forma.h"
#include "platform/forms/textintreg.h"

#include "platform/forms/control.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/larepaus.h"
#include "platform/forms/twips.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QWidget>

namespace platform::forms {

namespace {

// Dark enough for green ink and for a box to count as already dark: the focus grey the black
// screens give a box while it has the focus (&H404040, lightness just over a quarter) is dark.
// Taken for light, a box the screen focused at load lost that grey to the form's black.
bool intunecat(const QColor &c) { return c.lightnessF() < 0.3; }

// On a black form the system writes green. A box or list the screen left light gets the
// form's black (the focus colouring turns it black anyway once it is left), and every text
// the screen left in the default black ink on a black ground takes green ink: a label, an
// amount, a frame's caption, a choice, a box, a date. Buttons keep their own face and ink.
void scrieVerdePeNegru(QWidget *host) {
    for (QWidget *w : host->findChildren<QWidget *>()) {
        if (!Control::of(w))
            continue;
        // A date picker paints its date in the edit inside it, on that edit's ground and ink.
        const bool data = qobject_cast<QAbstractSpinBox *>(w);
        const bool caseta =
            data || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w);
        if (!caseta && qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w) &&
            !qobject_cast<QRadioButton *>(w))
            continue;
        const QPalette::ColorRole rolSpate = data ? QPalette::Base : w->backgroundRole();
        const QPalette::ColorRole rolCerneala = data ? QPalette::Text : w->foregroundRole();
        QPalette palette = w->palette();
        bool schimbata = false;
        if (caseta && !intunecat(palette.color(rolSpate))) {
            palette.setColor(rolSpate, Qt::black);
            schimbata = true;
        }
        // The ground under a text: the control's own when it paints one (a month calendar's
        // light face), else the first parent that fills its ground.
        const QWidget *fundal = w;
        while (!caseta && fundal->parentWidget() && !fundal->autoFillBackground() &&
               !fundal->testAttribute(Qt::WA_OpaquePaintEvent) && fundal != host)
            fundal = fundal->parentWidget();
        const QColor spate = caseta ? palette.color(rolSpate) : fundal->palette().color(fundal->backgroundRole());
        // The ink the screen left is the active one: a control disabled at load reads its
        // disabled grey, which is no ink of the screen's.
        if (palette.color(QPalette::Active, rolCerneala) == QColor(Qt::black) && intunecat(spate)) {
            palette.setColor(rolCerneala, fromVbColor(0x00FF00));
            schimbata = true;
        }
        // The control's own palette given back unchanged would change nothing (the same roles
        // stay its own), but would resolve it against its parent's all the same: a black
        // form's load has dozens of controls already in their colours.
        if (schimbata)
            w->setPalette(palette);
    }
}

// The window of every loaded form, to find the form of a widget.
QHash<const QWidget *, Forma *> &hosts() {
    static QHash<const QWidget *, Forma *> map;
    return map;
}
}  // namespace

Forma::Forma(const QString &name, QObject *parent) : QObject(parent), name_(name) {
    setObjectName(name);
    KeyboardModel::ensureInstalled();
}

Forma::~Forma() {
    destroyWindow();
    delete pregatita_;
}

Forma *Forma::containing(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (Forma *f = hosts().value(w))
            return f;
    }
    return nullptr;
}

QList<Forma *> Forma::loadedForms() { return hosts().values(); }

void Forma::Load() {
    if (loaded_)
        return;
    KeyboardModel::ensureInstalled();
    QWidget *host = pregatita_;
    pregatita_ = nullptr;
    const bool construita = host != nullptr;
    if (!construita)
        host = creeazaFereastra();
    host->installEventFilter(this);
    host_ = host;
    hosts().insert(host, this);
    // A window destroyed from outside (the frame going away with its children) unloads the form.
    connect(host, &QObject::destroyed, this, [this, host] {
        hosts().remove(host);
        if (loadedHost_ == host) {
            loadedHost_ = nullptr;
            loaded_ = visible_ = false;
            activeControl_ = nullptr;
        }
    });
    loadedHost_ = host;
    loaded_ = true;
    visible_ = false;
    activeControl_ = nullptr;
    // A child that fills the frame has the frame's size from the start: a screen that places
    // its controls from its own width or height at load places them for the size it shows at,
    // not for a window that has not been put in the frame yet.
    if (isMdiChild() && !keepsOwnGeometry_)
        if (FereastraMdi *frame = FereastraMdi::current())
            host->resize(frame->mdiArea()->viewport()->size());

    // A load that fails (the server lost while Form_Load fills its lists) leaves the form
    // unloaded, its window gone without Form_Unload, and the error goes on to the caller: the
    // next opening builds it and raises Form_Load again, instead of finding a form marked loaded
    // with half its controls filled.
    try {
        if (!construita)
            createControls(host);
        applyProperties();
        Form_Load();
    } catch (...) {
        if (loadedHost_ == host)
            destroyWindow();
        throw;
    }
    if (!loaded_)
        return;   // Form_Load unloaded the form itself
    lasaTexteleIntregi(host);
    if (backColor_ && *backColor_ == 0)
        scrieVerdePeNegru(host);
    if (isMdiChild())
        Show();   // loading an MDI child shows it
}

// An MDI child goes into the frame when it is shown; without a frame (tools, tests) it is a
// window of its own. Other forms are windows kept above the frame.
QWidget *Forma::creeazaFereastra() const {
    auto *host = new QWidget;
    if (!isMdiChild() && FereastraMdi::current())
        host->setParent(FereastraMdi::current(), Qt::Window);
    host->setObjectName(name_);
    return host;
}

void Forma::PregatesteLaRepaus() {
    // Asked while loaded (from Form_Unload), it is done once the window is gone.
    if (pregatita_)
        return;
    odataLaRepaus(this, pregatireCeruta_, [this] {
        if (loaded_ || pregatita_)
            return;
        QWidget *host = creeazaFereastra();
        createControls(host);
        coloreazaFereastra(host);
        pregatita_ = host;
    });
}

bool Forma::Unload() {
    if (!loaded_)
        return true;
    return queryUnload(UnloadMode::Code) && completeUnload();
}

bool Forma::queryUnload(int unloadMode) {
    if (!loaded_)
        return true;
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    return !cancel;
}

bool Forma::completeUnload() {
    if (!loaded_)
        return true;
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    destroyWindow();
    return true;
}

void Forma::destroyWindow() {
    if (!host_)
        return;
    QWidget *host = host_;
    QMdiSubWindow *sub = subWindow_;
    hosts().remove(host);
    loadedHost_ = nullptr;
    loaded_ = false;
    visible_ = false;
    activeControl_ = nullptr;
    centrate_.clear();
    host_ = nullptr;
    subWindow_ = nullptr;
    host->removeEventFilter(this);
    // The controls go silent at once: an unloaded screen raises no more events (no LostFocus
    // while its window goes away, no late signals). They are deleted when control returns to
    // the event loop, since Unload is often called from one of their own event handlers.
    for (QObject *child : host->findChildren<QObject *>())
        child->blockSignals(true);
    QWidget *window = sub ? static_cast<QWidget *>(sub) : host;
    window->hide();
    if (FereastraMdi *frame = FereastraMdi::current())
        frame->detach(this, sub);
    window->deleteLater();
}

void Forma::Show() {
    if (!loaded_) {
        Load();   // an MDI child shows itself at the end of Load
        if (!loaded_ || isMdiChild())
            return;
    }
    visible_ = true;
    FereastraMdi *frame = isMdiChild() ? FereastraMdi::current() : nullptr;
    if (frame) {
        frame->bringToFront(this);
    } else {
        if (windowState_ == 2)
            host_->showMaximized();
        else if (windowState_ == 1)
            host_->showMinimized();
        else
            host_->show();
        host_->raise();
        host_->activateWindow();
    }
    focusFirstControl();
}

// A screen shown for the first time with none of its controls focused gives the focus to its
// first control in tab order, so the keyboard works from the start. Qt's own choice may be a
// control the screen hid or disabled while loading (a grid shown only with rows), which leaves
// no visible focus at all.
void Forma::focusFirstControl() {
    if (!host_ || activeControl_)
        return;
    QWidget *focus = host_->window()->focusWidget();
    if (focus && host_->isAncestorOf(focus) && focus->isVisibleTo(host_) && focus->isEnabled())
        return;
    if (QWidget *first = KeyboardModel::firstTabStop(host_))
        first->setFocus(Qt::OtherFocusReason);
}

void Forma::Hide() {
    if (!loaded_)
        return;
    visible_ = false;
    if (subWindow_)
        subWindow_->hide();
    else
        host_->hide();
    if (FereastraMdi *frame = FereastraMdi::current())
        frame->updateActiveForm();
}

bool Forma::Visible() const { return loaded_ && visible_; }

void Forma::setCaption(const QString &caption) {
    caption_ = caption;
    if (host_)
        host_->setWindowTitle(caption);
}

// A form disabled for a while (a print, a save) keeps its control with the focus: disabling
// takes the focus away from it for good, and the keys would go nowhere once the form is enabled
// again (a preview's window closed over it gives the activation back to a focus outside it).
void Forma::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!host_)
        return;
    QWidget *focus = host_->window()->focusWidget();
    const bool focusInside = focus && host_->isAncestorOf(focus);
    if (!enabled && host_->isEnabled() && focusInside)
        focusWhileDisabled_ = focus;
    host_->setEnabled(enabled);
    if (!enabled)
        return;
    QPointer<QWidget> control = focusWhileDisabled_;
    focusWhileDisabled_.clear();
    focus = host_->window()->focusWidget();
    if (control && !(focus && host_->isAncestorOf(focus)) && control->isVisibleTo(host_) && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

quint32 Forma::BackColor() const {
    if (backColor_)
        return *backColor_;
    return toVbColor(host_ ? host_->palette().color(QPalette::Window) : QPalette().color(QPalette::Window));
}

void Forma::setBackColor(quint32 bbggrr) {
    backColor_ = bbggrr;
    applyProperties();
}

double Forma::Left() const { return left_ ? *left_ : (host_ ? pixelsToTwipsX(host_->x()) : 0); }
double Forma::Top() const { return top_ ? *top_ : (host_ ? pixelsToTwipsY(host_->y()) : 0); }
double Forma::Width() const { return width_ ? *width_ : (host_ ? pixelsToTwipsX(host_->width()) : 0); }
double Forma::Height() const { return height_ ? *height_ : (host_ ? pixelsToTwipsY(host_->height()) : 0); }

void Forma::setLeft(double twips) { Move(twips, Top(), Width(), Height()); }
void Forma::setTop(double twips) { Move(Left(), twips, Width(), Height()); }
void Forma::setWidth(double twips) { Move(Left(), Top(), twips, Height()); }
void Forma::setHeight(double twips) { Move(Left(), Top(), Width(), twips); }

void Forma::Move(double left, double top, double width, double height) {
    left_ = left;
    if (top >= 0)
        top_ = top;
    if (width >= 0)
        width_ = width;
    if (height >= 0)
        height_ = height;
    applyProperties();
}

void Forma::setWindowState(int state) {
    windowState_ = state;
    if (host_ && !subWindow_ && visible_)
        Show();
}

void Forma::applyProperties() {
    if (!host_)
        return;
    host_->setWindowTitle(caption_);
    host_->setEnabled(enabled_);
    coloreazaFereastra(host_);
    // An MDI child fills the frame (or keeps its own place in it); only a window of its own
    // takes the geometry as a window.
    if (isMdiChild() && FereastraMdi::current()) {
        placeHost();
    } else {
        const QRect r = twipsToPixels(Left(), Top(), Width(), Height());
        if (width_ && height_)
            host_->resize(r.size());
        if (left_ && top_)
            host_->move(r.topLeft());
    }
}

// A form without a colour of its own shows the system's form colour, not the frame's dark grey
// around it, on which its default black texts could not be read. The colour passes down to every
// control of the window (a fifth of a millisecond on a full screen): a window built ahead takes it
// then, and its Load gives it the same colour again, which costs nothing.
void Forma::coloreazaFereastra(QWidget *host) const {
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, backColor_ ? fromVbColor(*backColor_)
                                                  : QApplication::palette().color(QPalette::Window));
    host->setPalette(palette);
    host->setAutoFillBackground(true);
}

void Forma::placeHost() {
    QWidget *area = host_ ? host_->parentWidget() : nullptr;
    if (!area || !subWindow_)
        return;
    if (keepsOwnGeometry_ && width_ && height_)
        host_->setGeometry(twipsToPixels(Left(), Top(), Width(), Height()));
    else
        host_->setGeometry(area->rect());
}

void Forma::Refresh() {
    if (host_)
        host_->repaint();
}

void Forma::ZOrder(int position) {
    if (!host_)
        return;
    FereastraMdi *frame = FereastraMdi::current();
    if (subWindow_ && frame) {
        if (position == 0)
            frame->bringToFront(this);
        else
            frame->sendToBack(this);
        return;
    }
    if (position == 0)
        host_->raise();
    else
        host_->lower();
}

QList<QWidget *> Forma::Controls() const {
    QList<QWidget *> list;
    if (!host_)
        return list;
    for (QWidget *w : host_->findChildren<QWidget *>()) {
        if (Control::of(w))
            list.append(w);
    }
    return list;
}

QWidget *Forma::control(const QString &name, int index) const {
    if (!host_)
        return nullptr;
    for (QWidget *w : host_->findChildren<QWidget *>(name)) {
        Control *c = Control::of(w);
        if (!c)
            continue;
        if (c->Index() == index)
            return w;
    }
    return nullptr;
}

void Forma::centreazaMereu(QWidget *frame) {
    if (!frame || centrate_.contains(frame))
        return;
    centrate_.append(frame);
    centreazaCadrele();
}

void Forma::centreazaCadrele() {
    for (const QPointer<QWidget> &cadru : std::as_const(centrate_)) {
        const QWidget *in = cadru ? cadru->parentWidget() : nullptr;
        if (in)
            cadru->move((in->width() - cadru->width()) / 2, (in->height() - cadru->height()) / 2);
    }
}

bool Forma::eventFilter(QObject *watched, QEvent *event) {
    if (watched == host_) {
        switch (event->type()) {
        case QEvent::Resize:
            centreazaCadrele();
            Form_Resize();
            if (host_)
                lasaTexteleIntregi(host_);
            break;
        case QEvent::WindowActivate:
            if (!subWindow_)
                Form_Activate();
            break;
        case QEvent::WindowDeactivate:
            if (!subWindow_)
                Form_Deactivate();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::forms
