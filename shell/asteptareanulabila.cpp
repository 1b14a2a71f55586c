#include "shell/asteptareanulabila.h"

#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/progressbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace shell {

AsteptareAnulabila::AsteptareAnulabila(platform::controls::Frame *cadru, platform::controls::ProgressBar *bara,
                                       platform::controls::Label *eticheta)
    : bara_(bara), eticheta_(eticheta)
{
    if (eticheta_)
        textEticheta_ = eticheta_->Caption();
    // Under the frame, beside it on its screen: the frame's own layout is left as it is.
    if (cadru && cadru->parentWidget()) {
        buton_ = new QPushButton(QStringLiteral("Renunta"), cadru->parentWidget());
        buton_->setObjectName(QStringLiteral("cmdRenuntaAsteptarea"));
        buton_->setFocusPolicy(Qt::NoFocus);
        const QRect r = cadru->geometry();
        const QSize s = buton_->sizeHint();
        buton_->setGeometry(r.center().x() - s.width() / 2, r.bottom() + 4, s.width(), s.height());
        buton_->setVisible(cadru->isVisible());
        buton_->raise();
    }
    qApp->installEventFilter(this);
}

AsteptareAnulabila::~AsteptareAnulabila()
{
    qApp->removeEventFilter(this);
    delete buton_;
    if (eticheta_)
        eticheta_->setCaption(textEticheta_);
}

bool AsteptareAnulabila::continua(int facute, int total)
{
    if (total <= 0) {
        // nothing counted: only the events
    } else if (bara_) {
        bara_->setMax(total);
        bara_->setValue(facute);
    } else if (eticheta_) {
        eticheta_->setCaption(QStringLiteral("%1 %2 / %3").arg(textEticheta_).arg(facute).arg(total));
    }
    QCoreApplication::processEvents();
    return !anulata_;
}

platform::Eroare AsteptareAnulabila::Anulare()
{
    return platform::Eroare(platform::err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."),
                            QStringLiteral("Velmora"));
}

// Only the user's stop of this wait: a lock wait given up or a statement cancelled by the engine
// is a failure its caller reports.
bool AsteptareAnulabila::esteAnulare(const platform::Eroare &e)
{
    return e.Numar == platform::err::OperatieAnulata && e.Sursa == Anulare().Sursa;
}

AnulareInComenzi::AnulareInComenzi(platform::db::Legatura &legatura, AsteptareAnulabila &asteptare)
    : legatura_(legatura), asteptare_(asteptare)
{
    legatura_.addStatementObserver(this);
}

AnulareInComenzi::~AnulareInComenzi() { legatura_.removeStatementObserver(this); }

void AnulareInComenzi::beforeStatement(const QString &, const QVariantList &)
{
    if (ultimaTura_.isValid() && ultimaTura_.elapsed() < 100)
        return;
    ultimaTura_.restart();
    if (!asteptare_.continua(0, 0))
        throw AsteptareAnulabila::Anulare();
}

bool AsteptareAnulabila::eventFilter(QObject *obiect, QEvent *eveniment)
{
    switch (eveniment->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(eveniment)->key() == Qt::Key_Escape)
            anulata_ = true;
        return true;
    case QEvent::MouseButtonPress:
        // The main window is disabled while the work runs; the click is taken here.
        if (buton_ && obiect == buton_.data())
            anulata_ = true;
        return true;
    case QEvent::ShortcutOverride:
        // Taken as a plain key, so no shortcut of the screen runs and Escape arrives above.
        eveniment->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

}  // namespace shell
