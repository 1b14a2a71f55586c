#include "platform/controls/optionbutton.h"

namespace platform::controls {

OptionButton::OptionButton(QWidget *parent) : OptionButton(QString(), parent) {}

OptionButton::OptionButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent), ControlEvents<OptionButton>(this, ClickSource::Own) {
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT Click();
    });
}

void OptionButton::setValue(bool on) {
    if (on || !autoExclusive()) {
        setChecked(on);
        return;
    }
    // Turning the only checked button of a group off: Qt's exclusive group would refuse.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

}  // namespace platform::controls
