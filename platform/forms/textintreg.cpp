#include "platform/forms/textintreg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

namespace platform::forms {

namespace {

QString textul(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        // The accelerator's mark is not drawn. The expression is compiled once: every form's
        // load measures its buttons.
        static const QRegularExpression marcaj(QStringLiteral("&(?!&)"));
        QString text = b->text();
        return text.contains(u'&') ? text.remove(marcaj) : text;
    }
    return w->property("Caption").toString();   // a frame's title
}

// Measuring a text lays it out, the dearest step of a form's load; a screen loaded again (a
// receipt note after every save) measures the same texts in the same fonts, so each measure is
// kept by font, screen density, text and the width a wrapped text is laid in (-1: one line).
struct Masura {
    QFont font;
    qreal densitate;
    QString text;
    int latime;
    bool operator==(const Masura &o) const
    {
        return latime == o.latime && densitate == o.densitate && text == o.text && font == o.font;
    }
};
size_t qHash(const Masura &m, size_t seed = 0) { return qHashMulti(seed, m.font, m.text, m.latime); }

int masura(const QFont &font, const QString &text, int latimeImpachetata)
{
    static QHash<Masura, int> masuri;
    const QScreen *ecran = QGuiApplication::primaryScreen();
    Masura cheie{font, ecran ? ecran->logicalDotsPerInchY() : 0.0, text, latimeImpachetata};
    if (const auto gasita = masuri.constFind(cheie); gasita != masuri.cend())
        return *gasita;
    const QFontMetrics fm(font);
    const int m = latimeImpachetata < 0
                      ? fm.horizontalAdvance(text)
                      : fm.boundingRect(QRect(0, 0, latimeImpachetata, 100000), Qt::TextWordWrap, text).height();
    if (masuri.size() > 4096)
        masuri.clear();
    masuri.insert(std::move(cheie), m);
    return m;
}

// The width the text needs on one line.
// One pixel more: a wrapped text laid in exactly its advance may still break.
int latimeaTextului(const QWidget *w) { return masura(w->font(), textul(w), -1) + 1; }

bool poateCreste(const QWidget *w)
{
    // Only plain labels and push buttons grow: every other control of the form (boxes, frames,
    // grids and their parts) is passed over before its text is looked up by property.
    if (w->isHidden() || !w->parentWidget())
        return false;
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (!l->pixmap().isNull() || l->textFormat() != Qt::PlainText)
            return false;
    } else if (!qobject_cast<const QPushButton *>(w)) {
        return false;
    }
    return !textul(w).trimmed().isEmpty();
}

// Whether `rect` in the parent of `w` stays in the parent and covers no sibling the control did
// not already lie over; a sibling hidden for now counts, as it may show later.
bool locLiber(const QWidget *w, const QRect &rect)
{
    const QWidget *parinte = w->parentWidget();
    if (!parinte->rect().contains(rect))
        return false;
    for (const QObject *o : parinte->children()) {
        const auto *vecin = qobject_cast<const QWidget *>(o);
        if (!vecin || vecin == w || vecin->isHidden() || vecin->isWindow())
            continue;
        const QRect g = vecin->geometry();
        if (g.intersects(rect) && !g.intersects(w->geometry()))
            return false;
    }
    return true;
}

}  // namespace

int locPentruText(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return b->width() - 12 - icon;
    }
    if (qobject_cast<const QLineEdit *>(w))
        return w->contentsRect().width() - 4;
    if (qobject_cast<const QComboBox *>(w))
        return w->width() - 28;
    return w->contentsRect().width();
}

bool textulIncape(const QWidget *w)
{
    const auto *eticheta = qobject_cast<const QLabel *>(w);
    if (eticheta && eticheta->wordWrap())
        return masura(w->font(), eticheta->text(), locPentruText(w)) <= w->contentsRect().height();
    return latimeaTextului(w) <= locPentruText(w);
}

void lasaTexteleIntregi(QWidget *host)
{
    for (QWidget *w : host->findChildren<QWidget *>()) {
        if (!poateCreste(w) || textulIncape(w))
            continue;
        const int lipsa = latimeaTextului(w) - locPentruText(w);
        if (lipsa <= 0)
            continue;
        // Where the alignment wants the room first, then the other ways.
        const QRect g = w->geometry();
        const QRect dreapta = g.adjusted(0, 0, lipsa, 0), stanga = g.adjusted(-lipsa, 0, 0, 0),
                    ambele = g.adjusted(-(lipsa / 2), 0, lipsa - lipsa / 2, 0);
        const auto *eticheta = qobject_cast<const QLabel *>(w);
        const Qt::Alignment a = eticheta ? eticheta->alignment() : Qt::AlignHCenter;
        const QRect ordine[3][3] = {{dreapta, stanga, ambele}, {stanga, dreapta, ambele}, {ambele, dreapta, stanga}};
        const int fel = (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0;
        for (const QRect &r : ordine[fel])
            if (locLiber(w, r)) {
                w->setGeometry(r);
                break;
            }
    }
}

}  // namespace platform::forms
