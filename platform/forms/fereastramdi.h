#pragma once
#include <functional>
// The main frame: a window with an MDI area that shows the screens (Forma MDI children)
// maximised and frameless, one in front at a time.
//
// Enabled is a logical flag: while the frame is disabled no user input reaches its screens, its
// MDI area or its menu, yet they keep their look and the focus stays on the screen's control;
// the outside windows (lookup popup, editors, message box), which are top-level windows kept
// above the frame, stay usable; a click or a key on the frame brings the outside window back to
// the front instead.
#include <QList>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace platform::forms {

class Forma;
class ImageList;

class FereastraMdi : public QMainWindow {
    Q_OBJECT
public:
    explicit FereastraMdi(QWidget *parent = nullptr);
    ~FereastraMdi() override;

    // The frame of the process (the last one made), or nullptr.
    static FereastraMdi *current();

    bool Enabled() const { return enabled_; }
    // Hides QWidget::setEnabled on purpose: the frame's own window and its screens never get
    // disabled for Qt (isEnabled() stays true).
    void setEnabled(bool enabled);

    // The form of the front visible child; hidden children never count.
    Forma *ActiveForm() const;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 bbggrr);
    double Width() const;    // twips
    double Height() const;   // twips
    void setWidth(double twips);
    void setHeight(double twips);
    QWidget *hWnd() { return this; }

    ImageList &vizor() const;
    QMdiArea *mdiArea() const { return mdi_; }

    // Asks every loaded child Form_QueryUnload(Cancel, unloadMode); one refusal stops it all.
    // Otherwise each child raises Form_Unload and is unloaded. True when all are gone.
    bool closeChildren(int unloadMode);

    // Brings back the outside window that is up while the frame is disabled.
    void raiseOutsideWindow();

    // Lets a SIGTERM, SIGINT or SIGHUP end the program in any state, as closing its window does:
    // a write under way ends first (rolled back), the screens are asked as the task manager
    // would (UnloadMode 3), the termination hook runs and the event loops end, whatever the
    // screens answer (a screen that brings the menu back when the frame is closed does not keep
    // a terminated program alive). Called once by the program's main.
    static void handleTerminationSignal();
    // What a termination does before the program ends (release this computer's locks).
    static void setTerminationHook(std::function<void()> hook);
    // Whether a write transaction is open: the termination waits until it is not.
    static void setWriteInProgress(std::function<bool()> busy);
    // True from the signal on: waits give up, message boxes answer as dismissed without showing,
    // and no event loop runs any more.
    static bool terminationRequested();

    // Lays a child's window out in its area (used by the area when the frame resizes it).
    static void placeFormHost(Forma *form);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintWithFrameColour(QMdiSubWindow *sub) const;
    friend class Forma;
    void bringToFront(Forma *form);
    void sendToBack(Forma *form);
    void detach(Forma *form, QMdiSubWindow *sub);
    QMdiSubWindow *subFereastraNoua();
    void pregatesteSubFereastra();
    void updateActiveForm();
    bool belongsToFrame(QObject *object) const;
    void giveBackActivation(QWidget *closing);
    void tineIntregPeEcran();

    QMdiArea *mdi_ = nullptr;
    bool enabled_ = true;
    quint32 backColor_ = 0x404040;
    QList<QPointer<Forma>> order_;   // the children, the one in front last
    QPointer<Forma> activeForm_;
    QPointer<QWidget> lastOutsideWindow_;
    QPointer<QWidget> lastActivated_;   // the window that was activated last, ours
    QPointer<QMdiSubWindow> subFereastraPregatita_;   // made at rest, for the next child shown
    bool pregatireCeruta_ = false;
    bool dupaRestaurare_ = false;   // the frame has just been restored from maximised
};

}  // namespace platform::forms
