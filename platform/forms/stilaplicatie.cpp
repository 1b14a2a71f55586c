#include "platform/forms/stilaplicatie.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPainter>
#include <QHash>
#include <QPixmapCache>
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

// The colours of a palette, as a header's key holds them (empty for a palette with gradients or
// pictures). A palette is looked at once, by its identity: a grid's header paints its sections
// with its own palette, page after page, and reading every role's colour for each section cost
// a tenth of a page's paint. Each look gets a number of its own, which the keys carry.
int numarPaleta(const QPalette &paleta) {
    struct Vazute {
        QHash<qint64, int> dupaIdentitate;
        QHash<QByteArray, int> dupaCulori;
        int urmatorul = 1;
    };
    static Vazute vazute;   // the style paints on the GUI thread only
    const auto gasita = vazute.dupaIdentitate.constFind(paleta.cacheKey());
    if (gasita != vazute.dupaIdentitate.cend())
        return *gasita;
    QByteArray culori;
    culori.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles) * 8);
    const auto adauga = [&culori](quint32 v) { culori.append(reinterpret_cast<const char *>(&v), sizeof v); };
    int numar = 0;
    for (int g = 0; g < QPalette::NColorGroups && !culori.isNull(); ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QBrush &b = paleta.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush) {
                culori = QByteArray();
                break;
            }
            adauga(b.color().rgba());
            adauga(quint32(b.style()));
        }
    if (!culori.isNull()) {
        // Cleared now and then (windows made anew resolve new palettes); numbers are never
        // given twice, so a key made before never stands for other colours.
        if (vazute.dupaCulori.size() >= 256)
            vazute.dupaCulori.clear();
        auto it = vazute.dupaCulori.find(culori);
        if (it == vazute.dupaCulori.end())
            it = vazute.dupaCulori.insert(culori, vazute.urmatorul++);
        numar = *it;
    }
    if (vazute.dupaIdentitate.size() >= 256)
        vazute.dupaIdentitate.clear();
    vazute.dupaIdentitate.insert(paleta.cacheKey(), numar);
    return numar;
}

// The key of a header section as the base style draws it: everything its drawing depends on,
// the palette by its colours. The base style keeps its sections by the palette's identity, and
// every window made anew (a list window opened again, each time its list is shown) resolves its
// palettes anew with the same colours: each section was drawn again at the window's first
// page, its lines pixel by pixel. Empty for a palette with gradients or pictures.
QString cheieAntet(const QStyleOptionHeader &antet, qreal raport) {
    const int paleta = numarPaleta(antet.palette);
    if (paleta == 0)
        return {};
    const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(&antet);
    QString cheie = QStringLiteral("velmora-antet");
    cheie.reserve(96);
    for (const qint64 v : {qint64(antet.state), qint64(antet.direction), qint64(antet.rect.width()),
                           qint64(antet.rect.height()), qint64(antet.position), qint64(antet.orientation),
                           qint64(v2 && v2->isSectionDragTarget ? 1 : 0), qint64(qRound(raport * 1000)), qint64(paleta)}) {
        cheie += QLatin1Char('-');
        cheie += QString::number(v, 16);
    }
    return cheie;
}

// The key of a scroll bar as the base style draws it: the places of its parts (not the numbers
// behind them: a list growing by a block at a time changes its range at every block, while its
// slider, already at its shortest, stays where it was), its state and its colours, the base
// colour of the list it scrolls included (the base style reads it to choose the slider's fill).
// Empty for a palette with gradients or pictures.
QString cheieBara(const QStyle *stil, const QStyleOptionSlider &bara, const QWidget *widget, qreal raport) {
    const int paleta = numarPaleta(bara.palette);
    if (paleta == 0)
        return {};
    QRgb fond = bara.palette.color(QPalette::Base).rgba();
    if (widget && widget->parentWidget() && qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()->parentWidget()))
        fond = widget->parentWidget()->parentWidget()->palette().color(QPalette::Base).rgba();
    QString cheie = QStringLiteral("velmora-bara");
    cheie.reserve(160);
    const auto adauga = [&cheie](qint64 v) {
        cheie += QLatin1Char('-');
        cheie += QString::number(v, 16);
    };
    for (const qint64 v : {qint64(bara.state), qint64(bara.direction), qint64(bara.rect.width()), qint64(bara.rect.height()),
                           qint64(bara.orientation), qint64(bara.subControls), qint64(bara.activeSubControls),
                           qint64(bara.upsideDown), qint64(qRound(raport * 1000)), qint64(paleta), qint64(fond)})
        adauga(v);
    for (const QStyle::SubControl parte : {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarAddLine,
                                           QStyle::SC_ScrollBarSubLine}) {
        const QRect r = stil->subControlRect(QStyle::CC_ScrollBar, &bara, parte, widget).translated(-bara.rect.topLeft());
        for (const int v : {r.x(), r.y(), r.width(), r.height()})
            adauga(v);
    }
    return cheie;
}

}  // namespace

StilAplicatie::StilAplicatie(QStyle *baza) : QProxyStyle(baza) {
    stilFusion_ = baseStyle() && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// A header section of the base style, drawn once for its look and kept by it (see cheieAntet).
// The base style draws a section into a transparent picture of its own and lays that over the
// header: the kept picture holds the very same pixels.
bool StilAplicatie::sectiuneAntetPastrata(const QStyleOption *option, QPainter *painter, const QWidget *widget) const {
    const auto *antet = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (!stilFusion_ || !antet || !painter || !painter->device() || antet->rect.isEmpty())
        return false;
    const qreal raport = painter->device()->devicePixelRatio();
    const QString cheie = cheieAntet(*antet, raport);
    if (cheie.isEmpty())
        return false;
    QPixmap sectiune;
    if (!QPixmapCache::find(cheie, &sectiune)) {
        sectiune = QPixmap(antet->rect.size() * raport);
        sectiune.setDevicePixelRatio(raport);
        sectiune.fill(Qt::transparent);
        QPainter p(&sectiune);
        if (const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option)) {
            QStyleOptionHeaderV2 copie = *v2;
            copie.rect = QRect(QPoint(0, 0), antet->rect.size());
            QProxyStyle::drawControl(CE_HeaderSection, &copie, &p, widget);
        } else {
            QStyleOptionHeader copie = *antet;
            copie.rect = QRect(QPoint(0, 0), antet->rect.size());
            QProxyStyle::drawControl(CE_HeaderSection, &copie, &p, widget);
        }
        p.end();
        QPixmapCache::insert(cheie, sectiune);
    }
    painter->drawPixmap(antet->rect.topLeft(), sectiune);
    return true;
}

// A scroll bar of the base style, drawn once for its look and kept by it (see cheieBara). A
// list's scroll bars are painted whenever the list is (a new list bound, its window's controls
// turned on again after the reading) though they mostly look as they did; the base style fills
// them with gradients, a tall one shared out to the GUI's thread pool line by line and waited
// for, on a busy computer longer than the page's own cells take.
bool StilAplicatie::baraPastrata(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const {
    const auto *bara = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!stilFusion_ || !bara || !painter || !painter->device() || bara->rect.isEmpty() ||
        styleHint(SH_ScrollBar_Transient, option, widget))
        return false;
    QStyleOptionSlider copie = *bara;
    copie.rect = QRect(QPoint(0, 0), bara->rect.size());
    const qreal raport = painter->device()->devicePixelRatio();
    const QString cheie = cheieBara(this, copie, widget, raport);
    if (cheie.isEmpty())
        return false;
    QPixmap imagine;
    if (!QPixmapCache::find(cheie, &imagine)) {
        // A look met once is drawn as it is: a list still being read changes its bar at every
        // block, looks that never come back and would only push the kept ones out.
        if (bareVazute_.size() >= 256)
            bareVazute_.clear();
        if (!bareVazute_.contains(cheie)) {
            bareVazute_.insert(cheie);
            return false;
        }
        imagine = QPixmap(copie.rect.size() * raport);
        imagine.setDevicePixelRatio(raport);
        imagine.fill(Qt::transparent);
        QPainter p(&imagine);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &copie, &p, widget);
        p.end();
        QPixmapCache::insert(cheie, imagine);
    }
    painter->drawPixmap(bara->rect.topLeft(), imagine);
    return true;
}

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
    case PE_PanelItemViewRow:
    case PE_PanelItemViewItem:
        // An item view asks for a row's panel and a cell's panel under every cell it paints.
        // The base style shows only a selection, an alternate row or a cell's own background
        // there, yet works out its frame colours on every call first: a quarter of a list
        // page's painting went on panels with nothing to draw.
        if (const auto *vedere = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            vedere && !(vedere->state & State_Selected) &&
            !(element == PE_PanelItemViewRow ? bool(vedere->features & QStyleOptionViewItem::Alternate)
                                             : vedere->backgroundBrush.style() != Qt::NoBrush))
            return;
        break;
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
    if (element == CE_HeaderSection && sectiuneAntetPastrata(option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
    // The base style marks a button's focus only in its own blue (taken off above), and only
    // after Tab; the screens move the focus by code on their own keys. So the dotted frame is
    // drawn here whenever the button has the focus: the keyboard alone must see which button
    // Enter presses.
    if (element != CE_PushButton || !option || !(option->state & State_HasFocus))
        return;
    if (const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(option)) {
        QStyleOptionFocusRect cadru;
        cadru.QStyleOption::operator=(*buton);
        cadru.rect = buton->rect.adjusted(3, 3, -3, -3);   // inside the face, clear of its border
        drawPrimitive(PE_FrameFocusRect, &cadru, painter, widget);
    }
}

void StilAplicatie::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const {
    if (control == CC_ComboBox || control == CC_SpinBox) {
        const FaraFocus fara(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (control == CC_ScrollBar && baraPastrata(option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace platform::forms
