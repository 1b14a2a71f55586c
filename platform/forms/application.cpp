#include "platform/forms/application.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/forms/fereastramdi.h"
#include "platform/forms/keyboardmodel.h"

namespace platform::forms {

namespace {
Application::ErrorReporter &reporter() {
    static Application::ErrorReporter r;
    return r;
}

// The style reads its standard icons from image files each time one is asked for, and a
// calendar asks for its arrows whenever one is made (every receipt note that opens has one).
// An icon asked for without options is the same each time, so the first one read is kept.
class StyleCuIconeRetinute : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override {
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

private:
    mutable QHash<int, QIcon> icone_;
};
}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    KeyboardModel::ensureInstalled();
    // The style the platform (or -style) chose, with its icons kept.
    if (QStyle *ales = QStyleFactory::create(style()->name()))
        setStyle(new StyleCuIconeRetinute(ales));
}

int Application::exec() {
    if (FereastraMdi::terminationRequested())
        return 0;
    return QApplication::exec();
}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Eroare &error) {
        reportError(error);
        return false;
    }
}

Application::ErrorReporter Application::setErrorReporter(ErrorReporter r) {
    return std::exchange(reporter(), std::move(r));
}

void Application::reportError(const Eroare &error) {
    qWarning("Eroare neprinsa: %s (sursa: %s)", qPrintable(errorText(error)), qPrintable(error.Sursa));
    if (reporter()) {
        // The reporter shows a box (a nested event loop); a failure inside it must not recurse.
        static bool reporting = false;
        if (reporting)
            return;
        reporting = true;
        try {
            reporter()(error);
        } catch (const Eroare &inner) {
            qWarning("Eroare la raportare: %s", qPrintable(errorText(inner)));
        }
        reporting = false;
    }
}

QString errorText(const Eroare &error) {
    return error.Descriere + QStringLiteral("   --   ") + QString::number(error.Numar);
}

void Application::useFormFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

}  // namespace platform::forms
