#include "platform/forms/stilaplicatie.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOption>

namespace platform::forms {

namespace {

// The option as the base style should see it: without the focus. The widget's own option is
// lent for the one drawing and given back as it was.
class FaraFocus {
public:
    explicit FaraFocus(const QStyleOption *option)
        : option_(const_cast<QStyleOption *>(option)), inainte_(option ? option->state : QStyle::State()) {
        if (option_)
            option_->state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    }
    ~FaraFocus() {
        if (option_)
            option_->state = inainte_;
    }
    FaraFocus(const FaraFocus &) = delete;
    FaraFocus &operator=(const FaraFocus &) = delete;

private:
    QStyleOption *option_;
    QStyle::State inainte_;
};

}  // namespace

StilAplicatie::StilAplicatie(QStyle *baza) : QProxyStyle(baza) {}

QIcon StilAplicatie::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const {
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const int cheie = int(icon) * 2 + (QGuiApplication::isRightToLeft() ? 1 : 0);
    const auto gasit = icone_.constFind(cheie);
    if (gasit != icone_.cend())
        return gasit.value();
    const QIcon citit = QProxyStyle::standardIcon(icon, option, widget);
    icone_.insert(cheie, citit);
    return citit;
}

void StilAplicatie::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const {
    switch (element) {
    case PE_FrameFocusRect:
        if (qobject_cast<const QAbstractButton *>(widget)) {
            painter->save();
            painter->setPen(QPen(widget->palette().color(widget->foregroundRole()), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        break;
    case PE_PanelButtonCommand:
        // The platform marks the default button (the one Enter presses in a question box) in
        // the same blue: the system marks it with a dark frame round the button.
        if (const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(option);
            buton && (buton->features & QStyleOptionButton::DefaultButton)) {
            QStyleOptionButton fara = *buton;
            fara.features &= ~QStyleOptionButton::DefaultButton;
            fara.state &= ~(State_HasFocus | State_KeyboardFocusChange);
            QProxyStyle::drawPrimitive(element, &fara, painter, widget);
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        [[fallthrough]];
    case PE_FrameLineEdit:
    case PE_PanelLineEdit:
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
    case PE_PanelButtonBevel:
    case PE_FrameButtonBevel: {
        const FaraFocus fara(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void StilAplicatie::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion marks a focused button only with the blue of its panel, taken away above: without
    // the frame drawn here the button that Enter would press shows nothing.
    if (element == CE_PushButton && option && (option->state & State_HasFocus)) {
        if (const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionFocusRect cadru;
            cadru.QStyleOption::operator=(*buton);
            cadru.rect = subElementRect(SE_PushButtonFocusRect, buton, widget);
            drawPrimitive(PE_FrameFocusRect, &cadru, painter, widget);
        }
    }
}

void StilAplicatie::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const {
    if (control == CC_ComboBox || control == CC_SpinBox) {
        const FaraFocus fara(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace platform::forms
