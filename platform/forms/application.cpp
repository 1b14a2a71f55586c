#include "platform/forms/application.h"

#include <QCalendarWidget>
#include <QFont>
#include <QLocale>
#include <QStyleFactory>

#include "platform/forms/fereastramdi.h"
#include "platform/forms/keyboardmodel.h"
#include "platform/forms/stilaplicatie.h"
#include "platform/os/vbruntime.h"

namespace platform::forms {

namespace {
Application::ErrorReporter &reporter() {
    static Application::ErrorReporter r;
    return r;
}
}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    // Every widget and QLocale() without a locale of its own takes the default: spin boxes, date
    // boxes, item views and "%L" then write "." and "," as the rest of the program does, and read
    // what the user types the same way, on a Romanian or German machine too.
    QLocale::setDefault(os::regional::numberLocale());
    KeyboardModel::ensureInstalled();
    // The style the platform (or -style) chose, with the program's changes.
    if (QStyle *ales = QStyleFactory::create(style()->name()))
        setStyle(new StilAplicatie(ales));
}

int Application::exec() {
    if (FereastraMdi::terminationRequested())
        return 0;
    return QApplication::exec();
}

bool Application::notify(QObject *receiver, QEvent *event) {
    // A calendar names its months and days in Romanian whatever the machine's language; the
    // default locale above would name them in English. Polish comes once, before the first show.
    if (event->type() == QEvent::Polish)
        if (auto *calendar = qobject_cast<QCalendarWidget *>(receiver))
            calendar->setLocale(os::regional::calendarLocale());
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
