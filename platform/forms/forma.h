#pragma once
// A screen of the system. Each screen class has one default instance for the whole process
// (instance<T>()); loading builds its window and controls, unloading destroys them, and the
// members of the class (the form-level values) survive. Creating the instance does not load it,
// so a late completion that reaches an unloaded screen must check isLoaded() and never brings
// a window back by itself.
//
// A subclass builds its controls in createControls(host) and answers the form events by
// overriding the Form_* functions. Members that point to controls become invalid at Unload;
// hold them as QPointer where code may run after an unload.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QMdiSubWindow;

namespace platform::forms {

class FereastraMdi;
class KeyboardModel;

// Why a form is asked to unload (the UnloadMode of Form_QueryUnload).
namespace UnloadMode {
inline constexpr int ControlMenu = 0;      // the window's close box (children have none)
inline constexpr int Code = 1;             // Forma::Unload()
inline constexpr int SessionEnding = 2;    // the desktop session ends
inline constexpr int TaskManager = 3;      // the process is asked to terminate (SIGTERM)
inline constexpr int MdiFrameClosing = 4;  // the main frame closes
inline constexpr int OwnerClosing = 5;     // not produced: there are no owned forms
}  // namespace UnloadMode

class Forma : public QObject {
    Q_OBJECT
public:
    explicit Forma(const QString &name, QObject *parent = nullptr);
    ~Forma() override;

    QString Name() const { return name_; }

    // Life cycle.
    void Load();      // builds the controls, raises Form_Load; an MDI child is then shown in the frame
    bool Unload();    // Form_QueryUnload(Cancel, 1), Form_Unload; false when either cancelled
    void Show();      // loads first if needed
    void Hide();      // keeps everything loaded
    // Builds the window and controls of this unloaded form once control is back in the event
    // loop, so that a later Load only raises Form_Load and shows it: for a screen opened inside
    // an action the user waits for (the receipt note after a save). The controls are new and
    // untouched, as at any Load; nothing is raised until that Load.
    void PregatesteLaRepaus();
    bool Visible() const;
    bool isLoaded() const { return loaded_; }

    // Properties. They live in the form object, so a value written while unloaded is used at
    // the next load; geometry is in twips, colours as &HBBGGRR.
    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    QString Tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    quint32 BackColor() const;
    void setBackColor(quint32 bbggrr);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, double top = -1, double width = -1, double height = -1);
    int WindowState() const { return windowState_; }   // 0 normal, 1 minimised, 2 maximised
    void setWindowState(int state);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    // The control that last had the focus in this form; kept while the focus is elsewhere
    // (another window, or the frame disabled).
    QWidget *ActiveControl() const { return activeControl_; }

    // Keeps a frame (a wait notice) centred on the window as it is shown: a list window is
    // maximised after its load lays it out, so a place worked out at load would be off-centre.
    // Holds until the form unloads.
    void centreazaMereu(QWidget *frame);

    void Refresh();                 // repaints now
    void ZOrder(int position = 0);  // 0 to the front, 1 to the back

    // Every control of the loaded form, and one by name (and index within a control array).
    QList<QWidget *> Controls() const;
    QWidget *control(const QString &name, int index = -1) const;
    template <class T> T *control(const QString &name, int index = -1) const {
        return qobject_cast<T *>(control(name, index));
    }

    // The window of the loaded form (nullptr while unloaded).
    QWidget *host() const { return host_; }
    // MDI children live in the frame; other forms are windows of their own.
    virtual bool isMdiChild() const { return true; }
    // An MDI child fills the frame, unless it keeps the size and place its Left, Top, Width and
    // Height give it (a card over the frame's colour); set before the form loads.
    void setKeepsOwnGeometry(bool keeps) { keepsOwnGeometry_ = keeps; }
    bool keepsOwnGeometry() const { return keepsOwnGeometry_; }

    // The form whose window holds the widget, if any.
    static Forma *containing(const QWidget *widget);
    static QList<Forma *> loadedForms();

    // Used by the frame when it closes: asks Form_QueryUnload(Cancel, mode) and reports whether
    // the form agrees; then completeUnload() raises Form_Unload and destroys the controls.
    bool queryUnload(int unloadMode);
    bool completeUnload();

    // The form events, as the system names them.
    virtual void Form_Initialize() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(bool &Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(bool &Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyPress(int &KeyAscii) { (void)KeyAscii; }

protected:
    // Builds the controls on the form's window: the screen's design, made at every load.
    virtual void createControls(QWidget *host) { (void)host; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FereastraMdi;
    friend class KeyboardModel;

    void centreazaCadrele();
    QWidget *creeazaFereastra() const;
    void applyProperties();
    void coloreazaFereastra(QWidget *host) const;
    // Lays the form's window out in the MDI child's area: the whole area, or its own place.
    void placeHost();
    void destroyWindow();
    void setActiveControl(QWidget *control) { activeControl_ = control; }
    void focusFirstControl();

    QString name_;
    bool loaded_ = false;
    bool visible_ = false;
    bool keepsOwnGeometry_ = false;
    QPointer<QWidget> host_;
    QPointer<QWidget> pregatita_;   // a window built ahead, taken by the next Load
    bool pregatireCeruta_ = false;
    const QWidget *loadedHost_ = nullptr;   // identity only: the window of the current load
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QWidget> activeControl_;
    QList<QPointer<QWidget>> centrate_;   // frames kept centred on the window (centreazaMereu)

    QString caption_;
    QString tag_;
    bool enabled_ = true;
    QPointer<QWidget> focusWhileDisabled_;   // the control that had the focus when the form was disabled
    std::optional<quint32> backColor_;
    std::optional<double> left_, top_, width_, height_;
    int windowState_ = 0;
    bool keyPreview_ = false;
};

// The default instance of a screen class: made (and Form_Initialize raised) on first use,
// never destroyed, not loaded by being made.
template <class T> T &instance() {
    static T *const form = [] {
        T *f = new T;
        f->Form_Initialize();
        return f;
    }();
    return *form;
}

}  // namespace platform::forms
