#include "platform/controls/checkbox.h"

namespace platform::controls {

CheckBox::CheckBox(QWidget *parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), ControlEvents<CheckBox>(this, ClickSource::Own) {
    connect(this, &QAbstractButton::toggled, this, [this] { Q_EMIT Click(); });
}

void CheckBox::nextCheckState() {
    // The user's click or Space; code writing Value does not come here.
    if (!locked_)
        QCheckBox::nextCheckState();
}

}  // namespace platform::controls
