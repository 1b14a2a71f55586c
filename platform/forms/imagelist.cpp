/*
 * Keeps the button pictures as data, a symbol and a colour for each key, and draws a picture when
 * it is first asked for. The constructor only fills the table and the key order, so building the
 * list needs no GUI. ListImages checks the key, then the cache, and only then draws; vizor hands
 * out one shared instance, built on its first call.
 */
#include "platform/forms/imagelist.h"

#include "platform/forms/twips.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

namespace platform::forms {

namespace {
// Colours by purpose; the "1" keys are the lit variants of their buttons.
constexpr quint32 Blue = RGB(40, 90, 170);
constexpr quint32 LightBlue = RGB(80, 140, 220);
constexpr quint32 Green = RGB(30, 130, 60);
constexpr quint32 LightGreen = RGB(70, 180, 100);
constexpr quint32 Red = RGB(180, 40, 40);
constexpr quint32 Grey = RGB(90, 90, 90);
constexpr quint32 Orange = RGB(200, 120, 20);
constexpr quint32 LightOrange = RGB(235, 160, 60);
}  // namespace

// Keys must be unique: a repeated one would stand twice in order_, while pictures_ would keep only
// the later picture. Lookup is case-sensitive.
ImageList::ImageList() {
    const struct {
        const char *key;
        const char *symbol;
        quint32 color;
    } list[] = {
        {"printeaza", "P", Blue},          {"salveaza", "S", Green},
        {"vizualizeaza", "V", Blue},       {"accepta", "\u2713", Green},
        {"adauga", "+", Green},            {"ajutor1", "?", LightBlue},
        {"ajutor", "?", Blue},             {"configurare1", "C", LightOrange},
        {"configurare", "C", Orange},      {"contabilitate1", "Ct", LightBlue},
        {"contabilitate", "Ct", Blue},     {"cosmare", "Co", Orange},
        {"gestiune1", "G", LightGreen},    {"gestiune", "G", Green},
        {"ics", "i", Grey},                {"inainte", ">", Blue},
        {"inapoi", "<", Blue},             {"modifica", "M", Orange},
        {"modificamare", "M", Orange},     {"newmare", "N", Green},
        {"operspec1", "O", LightOrange},   {"operspec", "O", Orange},
        {"paginainainte", ">>", Blue},     {"paginainapoi", "<<", Blue},
        {"renunta", "X", Red},             {"statistica1", "%", LightBlue},
        {"statistica", "%", Blue},         {"sterge", "\u2212", Red},
        {"transferate", "T", Grey},        {"utilitare1", "U", LightOrange},
        {"utilitare", "U", Orange},        {"vazut", "\u2713", Grey},
        {"vazutico", "v", Grey},           {"lt", "<", Grey},
        {"x", "\u2715", Red},              {"A", "A", Blue},
        {"N", "N", Green},                 {"T", "T", Grey},
        {"S", "S", Orange},                {"R", "R", Red},
        {"F", "F", Blue},
    };
    for (const auto &p : list) {
        const QString key = QString::fromLatin1(p.key);
        order_.append(key);
        // Some symbols lie outside ASCII, so they are decoded as UTF-8; the check mark becomes one
        // QChar, which the font size in ListImages relies on.
        pictures_.insert(key, Picture{QString::fromUtf8(p.symbol), p.color});
    }
}

QIcon ImageList::ListImages(const QString &key) const {
    const auto it = pictures_.constFind(key);
    // Tested before the cache and the GUI check, so an unknown key is logged on each call, even in
    // a headless tool.
    if (it == pictures_.constEnd()) {
        qWarning("vizor: no picture with the key \"%s\"", qPrintable(key));
        return {};
    }
    if (const auto cached = cache_.constFind(key); cached != cache_.constEnd())
        return *cached;
    // This empty icon is not cached, so the key can still be drawn once a GUI application exists.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};   // pictures need the GUI; a headless tool gets none
    // A symbol on a coloured square: the pictures are ours to draw, kept simple and legible.
    constexpr int size = 32;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fromVbColor(it->color));
    // The one-pixel margin leaves a 30 by 30 square with its antialiased edge inside the pixmap.
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 5, 5);
    QFont font = painter.font();
    font.setBold(true);
    // Two characters need the smaller font: "Ct" is drawn at 13 pixels, "P" at 18.
    font.setPixelSize(it->symbol.size() > 1 ? 13 : 18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, it->symbol);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    const QIcon icon(pixmap);
    cache_.insert(key, icon);
    return icon;
}

bool ImageList::contains(const QString &key) const { return pictures_.contains(key); }

QStringList ImageList::keys() const { return order_; }

ImageList &vizor() {
    static ImageList list;
    return list;
}

}  // namespace platform::forms
