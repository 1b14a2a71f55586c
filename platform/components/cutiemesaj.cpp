#include "platform/components/cutiemesaj.h"

#include "platform/forms/fereastramdi.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace platform::components {

namespace {

// The dialog behind `Arata`: Escape answers No on a question and OK on a plain message.
class DialogMesaj : public QDialog {
public:
    DialogMesaj(int escapeAnswer, QWidget *parent) : QDialog(parent), escapeAnswer_(escapeAnswer) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setObjectName(QStringLiteral("CutieMesaj"));
    }
    void reject() override { done(escapeAnswer_); }

private:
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

}  // namespace

QString textMesaj(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

CutieMesaj::CutieMesaj(QObject *parent) : QObject(parent) {}

int CutieMesaj::Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y) {
    const bool question = buttons == DaNu;
    // A program being terminated asks nobody: the box answers as dismissed.
    if (platform::forms::FereastraMdi::terminationRequested())
        return question ? Nu : OK;
    DialogMesaj dialog(question ? Nu : OK, frame_ ? frame_->window() : nullptr);
    dialog.setWindowTitle(title);

    auto *iconLabel = new QLabel(&dialog);
    const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    iconLabel->setPixmap(dialog.style()->standardIcon(pixmapFor(icon)).pixmap(side, side));
    iconLabel->setAlignment(Qt::AlignTop);

    auto *textLabel = new QLabel(&dialog);
    textLabel->setObjectName(QStringLiteral("text"));
    textLabel->setTextFormat(Qt::PlainText);   // never read as HTML: "<" and blanks stay as written
    textLabel->setText(textMesaj(text));
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel);
    body->addWidget(textLabel, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *first;
    if (question) {
        first = addButton(&dialog, row, QStringLiteral("&Da"), QStringLiteral("btnDa"), Da);
        addButton(&dialog, row, QStringLiteral("&Nu"), QStringLiteral("btnNu"), Nu);
    } else {
        first = addButton(&dialog, row, QStringLiteral("OK"), QStringLiteral("btnOK"), OK);
    }
    row->addStretch(1);
    first->setDefault(true);
    first->setFocus();
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(body);
    layout->addLayout(row);
    dialog.adjustSize();

    QWidget *anchor = frame_ ? frame_->window() : nullptr;
    if (x == 0 && y == 0) {
        const QRect area = anchor ? anchor->frameGeometry()
                                  : QGuiApplication::primaryScreen()->availableGeometry();
        dialog.move(area.center() - dialog.rect().center());
    } else {
        const QPoint origin = anchor ? anchor->geometry().topLeft() : QPoint();
        dialog.move(origin + QPoint(platform::forms::twipsToPixelsX(x), platform::forms::twipsToPixelsY(y)));
    }
    const int answer = dialog.exec();
    // A box whose loop was ended from outside (a termination signal) was answered by nobody.
    return answer == 0 ? (question ? Nu : OK) : answer;
}

}  // namespace platform::components
