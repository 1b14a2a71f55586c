#include "platform/controls/commandbutton.h"

#include <QKeyEvent>

namespace platform::controls {

CommandButton::CommandButton(QWidget *parent) : CommandButton(QString(), parent) {}

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent), ControlEvents<CommandButton>(this, ClickSource::Own) {
    setAutoDefault(false);
    // Every way of pressing the button (mouse, Space, Enter, accelerator, click() from code)
    // ends in clicked(); Click follows it unless the button is locked.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!locked_)
            Q_EMIT Click();
    });
}

void CommandButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace platform::controls
