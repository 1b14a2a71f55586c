#pragma once
// The program's style: the platform's own (or -style's), with these changes.
// - Its standard icons are kept: the style reads them from image files each time one is asked
//   for, and a calendar asks for its arrows whenever one is made.
// - A header section is kept by its look (its colours, size and state), so a list window opened
//   anew does not draw every section of its grid's header again; a scroll bar too, so a list
//   bound again does not fill its bars' gradients again.
// - The focus is the screens' to show (the black forms colour the box that has it dark grey,
//   shell::ColoreazaFocusul): no box, list, date or check box draws the platform's coloured
//   focus frame. A button or a choice shows the focus as a dotted frame in its own ink, the
//   system's mark of the control that takes Enter or Space; the default button of a question
//   box has a dark frame, not the platform's blue.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QSet>

namespace platform::forms {

class StilAplicatie : public QProxyStyle {
public:
    explicit StilAplicatie(QStyle *baza);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;

private:
    bool sectiuneAntetPastrata(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    bool baraPastrata(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    mutable QHash<int, QIcon> icone_;
    mutable QSet<QString> bareVazute_;   // scroll bar looks drawn once, kept when met again
    // The base style's header sections and scroll bars are drawn the same wherever they go.
    bool stilFusion_ = false;
};

}  // namespace platform::forms
