#include "shell/asteptareblocare.h"

#include "platform/db/renuntare.h"
#include "platform/forms/fereastramdi.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace shell {

AsteptareBlocare &AsteptareBlocare::instance()
{
    static AsteptareBlocare *a = new AsteptareBlocare;
    return *a;
}

AsteptareBlocare::AsteptareBlocare()
{
    sfarsit_.setSingleShot(true);
    connect(&sfarsit_, &QTimer::timeout, this, [this] { termina(); });
}

QWidget *AsteptareBlocare::fereastra() const
{
    return activa_ && fereastra_ && fereastra_->isVisible() ? fereastra_.data() : nullptr;
}

QString AsteptareBlocare::textAltCalculator()
{
    return QStringLiteral("Baza de date este folosita de alt calculator.\nSe asteapta eliberarea ei...");
}

QString AsteptareBlocare::textServerLucreaza()
{
    return QStringLiteral("Serverul lucreaza. Asteptati...");
}

QString AsteptareBlocare::textIncheiere()
{
    return QStringLiteral("Serverul incheie operatia; ea nu mai poate fi oprita.\nAsteptati...");
}

bool AsteptareBlocare::pas(int msAsteptate, bool altCalculator)
{
    if (inPas_)
        return !anulata_;   // a wait inside the pumped events: it does not pump again
    // A program being terminated waits for nobody: the statement fails and its save rolls back.
    // One that has not been answered for a moment only (on a server a slow answer looks the
    // same as a wait) is let finish, so what the program releases as it ends is not cut short.
    if (platform::forms::FereastraMdi::terminationRequested()) {
        if (!activa_ && msAsteptate < PragTerminareMs)
            return true;
        if (activa_)
            termina();
        return false;
    }
    if (msAsteptate < PragAfisareMs && !activa_)
        return true;
    if (!activa_)
        incepe(altCalculator);
    else if (desenat_.isValid() && !desenat_.hasExpired(PasDesenareMs))
        return true;   // drawn a moment ago: the connection asks for its lock again at once
    else
        spune(altCalculator);
    inPas_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, FelieDesenareMs);
    inPas_ = false;
    desenat_.start();
    if (!platform::db::asteptareaPoateFiAbandonata())
        anulata_ = false;   // a commit's wait: the button is hidden, Escape is not taken
    if (anulata_ || platform::forms::FereastraMdi::terminationRequested()) {
        termina();
        return false;
    }
    sfarsit_.start(200);
    return true;
}

void AsteptareBlocare::incepe(bool altCalculator)
{
    activa_ = true;
    anulata_ = false;
    if (!fereastra_) {
        fereastra_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        fereastra_->setObjectName(QStringLiteral("frmAsteaptaBlocare"));
        auto *strat = new QVBoxLayout(fereastra_);
        text_ = new QLabel(fereastra_);
        text_->setObjectName(QStringLiteral("lblAsteaptaBlocare"));
        strat->addWidget(text_);
        renunta_ = new QPushButton(QStringLiteral("Renunta (Esc)"), fereastra_);
        renunta_->setObjectName(QStringLiteral("cmdRenuntaAsteptare"));
        strat->addWidget(renunta_);
        connect(renunta_, &QPushButton::clicked, this, [this] { anulata_ = true; });
    }
    qApp->installEventFilter(this);
    text_->clear();
    spune(altCalculator);
    if (QWidget *activa = QApplication::activeWindow()) {
        const QPoint centru = activa->geometry().center();
        fereastra_->move(centru - QPoint(fereastra_->width() / 2, fereastra_->height() / 2));
    }
    fereastra_->show();
    fereastra_->raise();
}

void AsteptareBlocare::spune(bool altCalculator)
{
    const bool poateRenunta = platform::db::asteptareaPoateFiAbandonata();
    const QString text = !poateRenunta ? textIncheiere() : altCalculator ? textAltCalculator() : textServerLucreaza();
    if (!text_ || (text_->text() == text && renunta_->isVisibleTo(fereastra_) == poateRenunta))
        return;
    text_->setText(text);
    renunta_->setVisible(poateRenunta);
    fereastra_->adjustSize();
}

void AsteptareBlocare::termina()
{
    sfarsit_.stop();
    if (!activa_)
        return;
    activa_ = false;
    qApp->removeEventFilter(this);
    if (fereastra_)
        fereastra_->hide();
}

bool AsteptareBlocare::inFereastra(QObject *o) const
{
    for (; o; o = o->parent())
        if (o == fereastra_)
            return true;
    return false;
}

bool AsteptareBlocare::eventFilter(QObject *watched, QEvent *event)
{
    if (!activa_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            anulata_ = true;
            return true;
        }
        [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        // Only the wait window takes input while the connection waits.
        return !inFereastra(watched);
    default:
        return false;
    }
}

}  // namespace shell
