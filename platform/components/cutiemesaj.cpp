#include "platform/components/cutiemesaj.h"

#include "platform/components/fereastraexterna.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace platform::components {

namespace {

// The keys still held when a box closed on a key press (the letter and Alt of Alt+N, Enter,
// Escape): their releases belong to the box, and are dropped instead of reaching the window
// below, whose screen would take them for keys of its own. It ends at the last of them, at any
// other key pressed, or after a second.
class TasteRamase : public QObject {
public:
    explicit TasteRamase(QSet<int> keys) : QObject(qApp), keys_(std::move(keys)) {
        qApp->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
            event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!keys_.contains(key->key())) {
            if (event->type() == QEvent::KeyPress)
                deleteLater();   // a new key: the user has gone on
            return false;
        }
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            keys_.remove(key->key());
            if (keys_.isEmpty())
                deleteLater();
        }
        event->accept();
        return true;   // the held key's repeats and release: the box's, dropped
    }

private:
    QSet<int> keys_;
};

// The dialog behind `Arata`: Escape answers No on a question and OK on a plain message; Alt and a
// button's underlined letter answer as that button, on the key press.
class DialogMesaj : public QDialog {
public:
    DialogMesaj(int escapeAnswer, QWidget *parent) : QDialog(parent), escapeAnswer_(escapeAnswer) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setObjectName(QStringLiteral("CutieMesaj"));
        // Placed on a screen, the box is still no part of it: the screen hears none of its keys.
        platform::forms::KeyboardModel::keepKeysOwn(this);
    }
    void reject() override { done(escapeAnswer_); }

protected:
    bool event(QEvent *e) override {
        // Alt+letter as a key press (not Qt's delayed button shortcut), so the box closes on it.
        if (e->type() == QEvent::ShortcutOverride && butonPentru(static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
        return QDialog::event(e);
    }

    void keyPressEvent(QKeyEvent *e) override {
        if (QPushButton *button = butonPentru(e))
            button->click();
        else
            QDialog::keyPressEvent(e);
        if (isVisible() || e->isAutoRepeat())
            return;
        QSet<int> held{e->key()};
        if (e->modifiers() & Qt::AltModifier)
            held << Qt::Key_Alt;
        if (e->modifiers() & Qt::ShiftModifier)
            held << Qt::Key_Shift;
        if (e->modifiers() & Qt::ControlModifier)
            held << Qt::Key_Control;
        new TasteRamase(held);
    }

private:
    // The enabled button whose underlined letter is the key pressed with Alt.
    QPushButton *butonPentru(const QKeyEvent *e) const {
        if (!(e->modifiers() & Qt::AltModifier) || (e->modifiers() & Qt::ControlModifier))
            return nullptr;
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(e->key())));
        for (QPushButton *button : findChildren<QPushButton *>()) {
            if (button->isEnabled() && QKeySequence::mnemonic(button->text()) == wanted)
                return button;
        }
        return nullptr;
    }

    int escapeAnswer_;
};

QStyle::StandardPixmap pixmapFor(int icon) {
    switch (icon) {
    case CutieMesaj::Stop: return QStyle::SP_MessageBoxCritical;
    case CutieMesaj::Intrebare: return QStyle::SP_MessageBoxQuestion;
    case CutieMesaj::Atentie: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

QPushButton *addButton(QDialog *dialog, QHBoxLayout *row, const QString &caption,
                       const QString &name, int answer) {
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer] { dialog->done(answer); });
    row->addWidget(button);
    return button;
}

// A window manager writes the title in its own bar, across the box's width less its icon and
// buttons, and cuts a longer one short ("Vizualizar...Modificare"): the box is made wide enough
// for its whole title, measured in the bold title face of the desktop (or the box's own, when
// larger), with ten lines' height of room for the bar's icon, buttons and margins.
void latestePentruTitlu(QWidget &box) {
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (bold.pointSizeF() < box.font().pointSizeF())
        bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int wanted = metrics.horizontalAdvance(box.windowTitle()) + 10 * metrics.height();
    if (const QScreen *screen = box.screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    if (box.width() < wanted)
        box.resize(wanted, box.height());
}

// A line longer than half the screen's width (a server's own refusal with its remedy,
// say) would make the box wider than a small screen and cut the end of the line off: such a
// text is wrapped at its blanks instead, the box as wide as that.
void intindeTextul(QLabel &text, const QWidget &box) {
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int most = screen ? std::max(400, screen->availableGeometry().width() / 2) : 600;
    if (text.sizeHint().width() <= most)
        return;
    text.setWordWrap(true);
    text.setFixedWidth(most);
    text.setMinimumHeight(text.heightForWidth(most));
}

}  // namespace

QString textMesaj(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

CutieMesaj::CutieMesaj(QObject *parent) : QObject(parent) {}

int CutieMesaj::Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y) {
    const bool question = esteIntrebare(buttons);
    // A program being terminated asks nobody: the box answers as dismissed.
    if (platform::forms::FereastraMdi::terminationRequested())
        return question ? Nu : OK;
    // The box belongs to the window the user was typing in: a window manager keeps a dialog and
    // the window it belongs to together, so a box owned by the frame while an editor asks would
    // raise the frame over that editor, which would vanish behind it until the answer.
    QPointer<QWidget> activa = QApplication::activeWindow();
    QWidget *anchor = frame_ ? frame_->window() : nullptr;
    QWidget *owner = anchor;
    if (activa && activa->isVisible()) {
        const Qt::WindowType type = activa->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            owner = activa;
    }
    // Held by a guard, not on the stack: a window closed while the box is up takes its child box
    // with it.
    QPointer<DialogMesaj> dialog = new DialogMesaj(question ? Nu : OK, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(title);

    auto *iconLabel = new QLabel(dialog);
    const int side = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    iconLabel->setPixmap(dialog->style()->standardIcon(pixmapFor(icon)).pixmap(side, side));
    iconLabel->setAlignment(Qt::AlignTop);

    auto *textLabel = new QLabel(dialog);
    textLabel->setObjectName(QStringLiteral("text"));
    textLabel->setTextFormat(Qt::PlainText);   // never read as HTML: "<" and blanks stay as written
    textLabel->setText(textMesaj(text));
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    intindeTextul(*textLabel, *dialog);

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel);
    body->addWidget(textLabel, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *implicit;
    if (question) {
        implicit = addButton(dialog, row, QStringLiteral("&Da"), QStringLiteral("btnDa"), Da);
        QPushButton *nu = addButton(dialog, row, QStringLiteral("&Nu"), QStringLiteral("btnNu"), Nu);
        if (buttons & ImplicitNu)
            implicit = nu;
    } else {
        implicit = addButton(dialog, row, QStringLiteral("OK"), QStringLiteral("btnOK"), OK);
    }
    row->addStretch(1);
    // Return presses the default button, and the focused one is that button too: focus on the
    // other would make Return answer it instead.
    implicit->setDefault(true);
    implicit->setFocus();
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addLayout(row);
    dialog->adjustSize();
    latestePentruTitlu(*dialog);

    if (x == 0 && y == 0) {
        // Over the screen that asks, as the outside windows open.
        const auto *cadru = qobject_cast<const platform::forms::FereastraMdi *>(anchor);
        const QRect area = cadru ? zonaDeLucru(*cadru)
                           : anchor ? anchor->frameGeometry()
                                    : QGuiApplication::primaryScreen()->availableGeometry();
        dialog->move(area.center() - dialog->rect().center());
    } else {
        const QPoint origin = anchor ? anchor->geometry().topLeft() : QPoint();
        dialog->move(origin + QPoint(platform::forms::twipsToPixelsX(x), platform::forms::twipsToPixelsY(y)));
    }
    const int answer = dialog->exec();
    delete dialog.data();
    // The window the user was typing in takes the keyboard again once the box is gone: with no
    // window manager to hand it back, the keys after a "No" went nowhere.
    if (activa && activa->isVisible())
        activa->activateWindow();
    // A box whose loop was ended from outside (a termination signal) was answered by nobody.
    return answer == 0 ? (question ? Nu : OK) : answer;
}

bool esteIntrebare(int buttons)
{
    return (buttons & ~CutieMesaj::ImplicitNu) == CutieMesaj::DaNu;
}

bool confirmaStergerea(CutieMesaj &cutie)
{
    return cutie.Arata(QStringLiteral("Doriti Stergerea Inregistrarii ?"), CutieMesaj::Intrebare, CutieMesaj::DaNu,
                        QStringLiteral("Stergere Inregistrare"), 0, 0) != CutieMesaj::Nu;
}

bool confirmaIesireaFaraSalvare(CutieMesaj &cutie, const QString &titlu)
{
    return cutie.Arata(QStringLiteral("Doriti sa iesiti fara salvare ?"), CutieMesaj::Intrebare,
                       CutieMesaj::DaNuImplicitNu, titlu, 0, 0) != CutieMesaj::Nu;
}

}  // namespace platform::components
